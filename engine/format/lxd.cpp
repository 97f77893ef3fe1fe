/*
 * Reads a bilingual dictionary module kept in a stream container. validate() checks a path's
 * header and kind marker, and open() reopens the file for use and loads its part-of-speech table.
 * The look-ups call open() first, so a closed module reopens on demand. Headwords sit in the Index
 * stream as records made of a 4-byte number followed by a key ended by a 0, and the stream is
 * split into two directions at m_direction2Start. Published modules also carry sparse streams that
 * narrow the binary search before it reaches Index. Each index number is an offset into Terms,
 * where terms and definitions are read as part-of-speech bytes, texts and feature lists.
 */
#include "format/lxd.h"

#include <new>
#include <utility>

#include "base/lxdropcount.h"
#include "base/lxutilities.h"
#include "format/lxdadditionsterms.h"
#include "model/lxtokenizer.h"

namespace {

// The header and the kind marker only.
const int validateModes[LXD::kPublishedStreams] = {
    LXStream::WholeStream, LXStream::NotLoaded, LXStream::NotLoaded, LXStream::WholeStream,
    LXStream::NotLoaded, LXStream::NotLoaded, LXStream::NotLoaded};
// The terms through a block cache, the rest whole. The headword index is loaded block by
// block as searches touch it and its blocks stay: every look-up's binary search passes
// through the same few hundred blocks near the top of the search, so a small cache would
// inflate the same blocks again and again.
const int openModes[LXD::kPublishedStreams] = {
    LXStream::WholeStream, LXStream::WholeStream, LXStream::WholeStream, LXStream::WholeStream,
    LXStream::BlockCache, LXStream::WholeStream, LXStream::WholeStream};
const int kTermsCacheSlots = 4;
const int kDefaultSlots = LXStreamFile::kDefaultCacheSlots;
// Slot counts per stream, in stream order. Only the block-cached entry differs from the default.
const int openSlots[LXD::kPublishedStreams] = {kDefaultSlots, kDefaultSlots, kDefaultSlots, kDefaultSlots,
                                               kTermsCacheSlots, kDefaultSlots, kDefaultSlots};

// Marker of a published module: the complement of both languages packed in one word. For example,
// languages 1 and 2 give ~0x00010002 = 0xFFFEFFFD.
uint32_t publishedMarker(uint32_t l1, uint32_t l2)
{
    return ~((l1 << 16) | l2);
}

uint32_t additionsMarker(uint32_t l1, uint32_t l2)
{
    return LXD::additionsKindMarker(static_cast<LXLanguage>(l1), static_cast<LXLanguage>(l2));
}

// Compares code points from the start. The length check comes first, so i never runs past the end
// of s.
bool startsWith(const lxstring &s, const lxstring &prefix)
{
    if (prefix.length() > s.length())
        return false;
    lxstring_iterator i = s.begin(), j = prefix.begin();
    for (; !j.isAtEnd(); ++i, ++j) {
        if (*i != *j)
            return false;
    }
    return true;
}

} // namespace

LXD::LXD(LXCompressor *compressor, LXTokenizer *tokenizer)
    : m_file(compressor), m_compressor(compressor), m_tokenizer(tokenizer), m_streamCount(0), m_magic(0),
      m_moduleVersion(0), m_formatWord(0), m_language1(LXLanguageNone), m_language2(LXLanguageNone), m_count1(0),
      m_count2(0), m_direction2Start(0), m_partOfSpeechCount(0), m_priority(0), m_kindMarker(0), m_valid(false),
      m_posNames(nullptr), m_posNameCount(0), m_writeResult(Written)
{
    // Sized here as well as in loadPartsOfSpeech(), which clears it and sizes it again.
    m_posFlags.resize(kPartOfSpeechBuckets);
    // editDistance() sets row 0 and column 0 before each use. The whole table is zeroed so it
    // starts defined.
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            m_distance[i][j] = 0;
}

LXD::~LXD()
{
    close();
    // close() leaves the table in place (open() reloads it), so it is freed here.
    dropPartsOfSpeech();
}

uint32_t LXD::additionsKindMarker(LXLanguage language1, LXLanguage language2)
{
    // For example, languages 2 and 3 give 2*67 + 3*23 = 203. readHeader() accepts either this or
    // publishedMarker() as the kind marker.
    return static_cast<uint32_t>(language1) * 67 + static_cast<uint32_t>(language2) * 23;
}

bool LXD::isAdditions() const
{
    // Additions exactly when the kind marker is the additions form for the module's own two
    // languages. Any other module that passed readHeader() carries the published marker.
    return m_kindMarker == additionsMarker(static_cast<uint32_t>(m_language1), static_cast<uint32_t>(m_language2));
}

bool LXD::readHeader()
{
    m_streamCount = m_file.getStreamCount();
    m_valid = false;
    // Streams 0 to 4 are read by every operation; a short header cannot be a module.
    if (m_streamCount < kAdditionsStreams || m_file.getStreamSize(Header) < kHeaderSize ||
        m_file.getStreamSize(Kind) < sizeof(uint32_t))
        return false;
    m_magic = m_file.readInt32(Header, kHeaderMagic);
    m_moduleVersion = m_file.readInt32(Header, kHeaderModuleVersion);
    m_formatWord = m_file.readInt32(Header, kHeaderFormatWord);
    m_language1 = static_cast<LXLanguage>(m_file.readInt16(Header, kHeaderLanguage1));
    m_language2 = static_cast<LXLanguage>(m_file.readInt16(Header, kHeaderLanguage2));
    m_count1 = m_file.readInt32(Header, kHeaderHeadwords1);
    m_count2 = m_file.readInt32(Header, kHeaderHeadwords2);
    m_direction2Start = m_file.readInt32(Header, kHeaderDirection2Start);
    m_partOfSpeechCount = m_file.readInt32(Header, kHeaderPartsOfSpeech);
    m_priority = m_file.readInt32(Header, kHeaderPriority);
    m_kindMarker = m_file.readInt32(Kind, 0);
    // The version sits in the format word's bits above kVersionShift. Any version from
    // kMinFormatVersion to kFormatVersion is accepted.
    uint32_t version = m_formatWord >> kVersionShift;
    uint32_t l1 = static_cast<uint32_t>(m_language1), l2 = static_cast<uint32_t>(m_language2);
    // The marker must match the header's own languages, so a file whose languages differ from
    // those its marker was made from fails.
    m_valid = m_magic == kMagic && version >= kMinFormatVersion && version <= kFormatVersion &&
              (m_kindMarker == publishedMarker(l1, l2) || m_kindMarker == additionsMarker(l1, l2));
    return m_valid;
}

LXD::FileCheck LXD::openAndReadHeader(const int *loadModes, const int *cacheSlots)
{
    // NotRead means nothing was learned (the file is missing, unreadable, or memory ran short), so
    // m_valid stays as it was. FoundNoModule is a firm answer and clears it.
    FileCheck found = NotRead;
    try {
        if (m_file.open(m_path, LXStreamFile::ModeRead, kPublishedStreams, loadModes, cacheSlots))
            found = readHeader() ? FoundModule : FoundNoModule;
        else if (isForeignFile())
            found = FoundNoModule;
    } catch (const std::bad_alloc &) {
        lx_noteDrop();   // not read for want of memory: tried again at the next use
        found = NotRead;
    }
    // Only a module keeps the file open, and validate() closes even that.
    if (found != FoundModule)
        m_file.close();
    if (found == FoundNoModule)
        m_valid = false;
    return found;
}

bool LXD::isForeignFile() const
{
    // Opened raw, outside the container reader, to tell a file of another kind from one that could
    // not be read. Only a readable file whose first word is not the container magic counts as
    // foreign.
    LXBinaryFile file;
    unsigned char head[4];
    return file.open(m_path, LXBinaryFile::ModeRead) && file.read(head, sizeof head) == sizeof head &&
           LXUtilities::readInt32FromBuffer(head) != LXStreamFile::kMagic;
}

bool LXD::validate(const lxstring &path)
{
    close();
    try {
        // What was known of another file says nothing of this one.
        if (!(path == m_path)) {
            m_valid = false;
            m_path = path;
        }
    } catch (const std::bad_alloc &) {
        lx_noteDrop();
        m_valid = false;
        return false;
    }
    const FileCheck found = openAndReadHeader(validateModes, nullptr);
    m_file.close();
    // A path that is not a module must not keep the previous module's part-of-speech table.
    if (found != FoundModule)
        dropPartsOfSpeech();
    return found == FoundModule;
}

bool LXD::open()
{
    // Already open means already read: the header and the table are not read again until close().
    if (m_file.isOpen())
        return true;
    // validate() must have succeeded for this path first. open() never accepts a path that was not
    // validated.
    if (!m_valid || m_path.empty())
        return false;
    // The header is read again: the file may have changed since it was validated.
    if (openAndReadHeader(openModes, openSlots) != FoundModule)
        return false;
    // A module without its part-of-speech table stays closed, so the next call tries again.
    if (!loadPartsOfSpeech()) {
        m_file.close();
        return false;
    }
    return true;
}

void LXD::close()
{
    m_file.close();
}

bool LXD::isOpen() const
{
    return m_file.isOpen();
}

void LXD::dropPartsOfSpeech()
{
    delete[] m_posNames;
    m_posNames = nullptr;
    m_posNameCount = 0;
    m_posFlags.clear();
    m_posCodes.reset();
}

bool LXD::loadPartsOfSpeech()
{
    // Any earlier table is freed first, so two modules' tables never mix.
    dropPartsOfSpeech();
    const uint32_t size = m_file.getStreamSize(PartsOfSpeech);
    // A record takes at least two bytes; a count beyond that is not believed.
    uint32_t count = m_partOfSpeechCount;
    // For example, a header claiming 1000 over a 300-byte stream reads at most 150 records, and
    // never more than kMaxPartsOfSpeech.
    if (count > size / 2)
        count = size / 2;
    if (count > kMaxPartsOfSpeech)
        count = kMaxPartsOfSpeech;
    if (count == 0)
        return true;
    // Terms read without their parts of speech would lose them when the user's module is
    // written again.
    m_posNames = new (std::nothrow) lxstring[count];
    if (!m_posNames || !m_posFlags.resize(kPartOfSpeechBuckets)) {
        lx_noteDrop();   // every term would read without its part of speech
        dropPartsOfSpeech();
        return false;
    }
    // Each record is a flags byte followed by a name ended by 0. The loop stops early when the
    // stream runs out, and m_posNameCount counts only the records fully added.
    uint32_t pos = 0;
    for (uint32_t i = 0; i < count && pos < size; ++i) {
        uint8_t flags = m_file.readByte(PartsOfSpeech, pos++);
        lxstring name;
        readText(PartsOfSpeech, pos, size, 0, name, nullptr);
        m_posNames[i] = name;
        // A failed add drops the whole table and fails the open.
        if (!m_posFlags.add(name, flags)) {
            dropPartsOfSpeech();
            return false;
        }
        m_posNameCount = i + 1;
    }
    // The codes are cached when memory allows. Without them partOfSpeechOf() works out each code
    // on demand, so a null here is not an error.
    m_posCodes.reset(new (std::nothrow) uint32_t[m_posNameCount]);
    if (m_posCodes)
        for (uint32_t i = 0; i < m_posNameCount; ++i)
            m_posCodes[i] = partOfSpeechCode(m_posNames[i]);
    return true;
}

uint32_t LXD::partOfSpeechCode(const lxstring &name) const
{
    // Three outcomes: None for no name, the masked code for a name in the table, or Unknown for a
    // name absent from it.
    if (name.empty())
        return LXPartOfSpeechNone;
    uint32_t flags = 0;
    if (m_posFlags.find(name, flags))
        return flags & kPartOfSpeechCodeMask;
    return LXPartOfSpeechUnknown;
}

const lxstring &LXD::partOfSpeechOf(uint8_t byte, uint32_t &code) const
{
    // An index outside the table reads as no part of speech.
    if (byte < kFirstPartOfSpeech || static_cast<uint32_t>(byte - kFirstPartOfSpeech) >= m_posNameCount) {
        code = partOfSpeechCode(m_noPartOfSpeech);
        return m_noPartOfSpeech;
    }
    // For example, byte kFirstPartOfSpeech + 2 reads entry 2 of the table.
    const uint32_t index = byte - kFirstPartOfSpeech;
    code = m_posCodes ? m_posCodes[index] : partOfSpeechCode(m_posNames[index]);
    return m_posNames[index];
}

bool LXD::readText(int32_t stream, uint32_t &position, uint32_t limit, uint32_t terminator, lxstring &out,
                   const lxstring *key)
{
    // Appends the text up to terminator to out. It returns true only when the terminator is met,
    // and false at limit or at a stray 0. When key is given, each kKeyPlaceholder code point is
    // replaced by the key.
    out.clear();
    while (position < limit) {
        // Plain ASCII letters straight from the block in memory; whatever else comes (a
        // terminator, a placeholder, a longer sequence, the block's end) below.
        uint32_t start = 0, bytes = 0;
        const uint8_t *hot = m_file.hotBlock(stream, start, bytes);
        if (hot && position - start < bytes) {
            // The fast run stops at whichever comes first, the block's end or limit.
            const uint32_t end = start + bytes < limit ? start + bytes : limit;
            uint32_t run = position;
            // The bytes 0 to 2 (ends, placeholder) and the terminator go the slow way.
            while (run < end) {
                const uint32_t b = hot[run - start];
                // Unsigned wrap tests the range 3..127 in one step: b = 0x41 gives 0x3E and stays,
                // b = 0x80 gives 0x7D and breaks, and b = 1 wraps to a huge value and breaks.
                if (b - 3u >= 0x7Du || b == terminator)
                    break;
                ++run;
            }
            if (run > position) {
                out.appendAscii(reinterpret_cast<const char *>(hot + (position - start)),
                                static_cast<int32_t>(run - position));
                position = run;
            }
            if (position >= limit)
                break;
        }
        // Lead bytes 0xFE and 0xFF start no code point and are stepped over one at a time.
        if (m_file.readByte(stream, position) >= 0xFE) {
            ++position;   // no code point
            continue;
        }
        uint32_t cp = 0;
        m_file.readCodePoint(stream, position, limit, cp);
        // With terminator 0 this test comes first, so a 0 ends the text successfully instead of
        // being treated as a cut record.
        if (cp == terminator)
            return true;
        if (cp == 0)
            return false;   // a zero inside a text: the record was cut short
        if (key && cp == kKeyPlaceholder)
            out += *key;
        else
            out += cp;
    }
    return false;
}

uint32_t LXD::readKey(int32_t stream, uint32_t position, uint32_t limit, lxstring &key)
{
    // The key starts after the record's 4-byte number. The sum is checked for wrap: position
    // 0xFFFFFFFE, for example, gives p = 2, which is below position.
    uint32_t p = position + 4;
    if (p < position || p > limit) {   // no room for the number
        key.clear();
        return limit;
    }
    readText(stream, p, limit, 0, key, nullptr);
    // Returns where reading stopped, clamped to limit. When the key ended with its 0, that is the
    // start of the next record.
    return p < limit ? p : limit;
}

uint32_t LXD::recordStart(int32_t stream, uint32_t position, uint32_t floor)
{
    // Walks back to the byte after the nearest 0 below position, never going below floor. This
    // relies on a record holding no 0 except the one that ends it.
    while (position > floor) {
        // Back through the block in memory without a call per byte.
        uint32_t start = 0, bytes = 0;
        const uint8_t *hot = m_file.hotBlock(stream, start, bytes);
        // The unsigned test is false when position - 1 lies before the hot block (the difference
        // wraps), so such bytes take the byte-by-byte path.
        if (hot && position - 1 - start < bytes) {
            const uint32_t lowest = start > floor ? start : floor;
            while (position > lowest && hot[position - 1 - start] != 0)
                --position;
            if (position > lowest)
                return position;   // the byte before is the 0 that ends the previous record
            continue;              // at the floor, or on to the block before
        }
        if (m_file.readByte(stream, position - 1) == 0)
            break;
        --position;
    }
    return position;
}

bool LXD::searchRecords(int32_t stream, const lxstring &text, uint32_t lo, uint32_t end, uint32_t &found,
                        uint32_t &below, uint32_t &above, bool &hasBelow, bool &hasAbove)
{
    // Binary search over byte offsets, not record numbers: each midpoint is pulled back to the
    // start of its record. On a miss, found is the nearest record seen above the text, or end if
    // there was none. below and above are the nearest records seen on each side, for narrowing a
    // later search.
    hasBelow = hasAbove = false;
    if (lo >= end) {
        found = lo;
        return false;
    }
    uint32_t hi = end - 1;
    lxstring key;
    while (lo <= hi) {
        uint32_t mid = recordStart(stream, lo + (hi - lo) / 2, lo);
        uint32_t next = readKey(stream, mid, end, key);
        int c = text.compare(key, LXLanguageNone);
        if (c == 0) {
            found = mid;
            return true;
        }
        if (c < 0) {
            hasAbove = true;
            above = mid;
            // mid <= lo means no record lies before mid in the range, and at 0, hi = mid - 1 would
            // wrap.
            if (mid == 0 || mid <= lo)
                break;
            hi = mid - 1;
        } else {
            hasBelow = true;
            below = mid;
            // next not past mid means reading the key made no progress. next at end means mid was
            // the last record.
            if (next <= mid || next >= end) {   // no record after this one
                lo = end;
                break;
            }
            lo = next;
        }
    }
    found = hasAbove ? above : end;
    return false;
}

void LXD::getDirectionRange(LXLanguage language, uint32_t &start, uint32_t &end)
{
    uint32_t size = m_file.getStreamSize(Index);
    // A m_direction2Start past the stream's end is clamped, which leaves the second direction
    // empty. Any language other than m_language1 gets the second direction.
    uint32_t split = m_direction2Start < size ? m_direction2Start : size;
    if (language == m_language1) {
        start = 0;
        end = split;
    } else {
        start = split;
        end = size;
    }
}

bool LXD::findHeadword(const lxstring &text, LXLanguage language, lxstring &key, uint32_t &rangeStart,
                       uint32_t &rangeEnd, uint32_t &position)
{
    key.clear();
    rangeStart = rangeEnd = position = 0;
    if (!open())
        return false;
    lxstring probe(text);
    probe.setEncoding(LXEncodingUtf8);
    getDirectionRange(language, rangeStart, rangeEnd);
    uint32_t lo = rangeStart, end = rangeEnd;

    if (isPublished()) {
        // The sparse stream holds records of the same form, each number an offset into Index. A
        // hit there is already an exact headword.
        int32_t sparse = language == m_language1 ? Sparse1 : Sparse2;
        uint32_t size = m_file.getStreamSize(sparse);
        uint32_t found = 0, below = 0, above = 0;
        bool hasBelow, hasAbove;
        if (searchRecords(sparse, probe, 0, size, found, below, above, hasBelow, hasAbove)) {
            uint32_t at = m_file.readBase255(sparse, found);
            if (at >= rangeStart && at < rangeEnd) {
                position = at;
                readIndexKey(position, key);
                return true;
            }
            // A sparse record pointing outside the direction: search the whole direction.
        } else {
            // On a miss, the sparse neighbours bound the index search from the record below to the
            // one above. Each bound is used only if it lies inside the direction.
            if (hasBelow) {
                uint32_t at = m_file.readBase255(sparse, below);
                if (at >= rangeStart && at <= rangeEnd)
                    lo = at;
            }
            if (hasAbove) {
                uint32_t at = m_file.readBase255(sparse, above);
                if (at >= lo && at <= rangeEnd)
                    end = at;
            }
        }
    }
    if (lo >= end) {
        position = rangeStart;   // an empty (narrowed) range
        readIndexKey(position, key);
        return false;
    }

    uint32_t found = 0, below = 0, above = 0;
    bool hasBelow, hasAbove;
    bool exact = searchRecords(Index, probe, lo, end, found, below, above, hasBelow, hasAbove);
    // On a miss, position is the first record above the text. At the stream's end there is no key
    // to read.
    position = found;
    if (position < m_file.getStreamSize(Index))
        readIndexKey(position, key);
    else
        key.clear();
    return exact;
}

uint32_t LXD::getIndexSize()
{
    return open() ? m_file.getStreamSize(Index) : 0;
}

uint32_t LXD::getTermsSize()
{
    return open() ? m_file.getStreamSize(Terms) : 0;
}

uint32_t LXD::readIndexOffset(uint32_t position)
{
    // Past the index, the Terms stream's size is returned, an offset at which no term starts.
    if (!open() || position >= m_file.getStreamSize(Index))
        return getTermsSize();
    return m_file.readBase255(Index, position);
}

uint32_t LXD::readIndexKey(uint32_t position, lxstring &key)
{
    key.clear();
    if (!open())
        return 0;
    return readKey(Index, position, m_file.getStreamSize(Index), key);
}

uint32_t LXD::indexRecordStart(uint32_t position, uint32_t floor)
{
    if (!open())
        return floor;
    return recordStart(Index, position, floor);
}

uint8_t LXD::readTermsByte(uint32_t position)
{
    return open() ? m_file.readByte(Terms, position) : 0;
}

void LXD::readFeatures(uint32_t &position, uint32_t limit, LXFeatureList &features, bool &ok)
{
    lxstring text;
    while (ok && position < limit) {
        // Each feature is a code byte at or above kFirstFeatureCode, then a text ended by
        // kEndOfText. kEndOfFeatures closes the list.
        uint8_t code = m_file.readByte(Terms, position);
        if (code == kEndOfFeatures) {
            ++position;
            return;
        }
        if (code < kFirstFeatureCode) {
            ok = false;   // a structure marker where a feature or its end should be
            return;
        }
        ++position;
        ok = readText(Terms, position, limit, kEndOfText, text, nullptr);
        features.push_back(LXFeature(code, text));
    }
    // Reaching limit without kEndOfFeatures marks the record as cut short.
    ok = false;
}

uint32_t LXD::readTerm(LXTerm &term, uint32_t headwordPosition, uint32_t termPosition)
{
    term.clear();
    if (!open())
        return termPosition;
    const uint32_t limit = m_file.getStreamSize(Terms);
    if (termPosition >= limit)
        return termPosition;
    // The direction the headword's offset falls in decides the term's language and the language it
    // translates to.
    bool second = headwordPosition >= m_direction2Start;
    term.setLanguage(second ? m_language2 : m_language1);
    term.setTranslationLanguage(second ? m_language1 : m_language2);
    lxstring key;
    readIndexKey(headwordPosition, key);
    term.setSearchKey(key);

    // The layout read here: a part-of-speech byte, then the headword text with placeholders
    // replaced by the search key, then its features. Definitions follow, each with its own
    // part-of-speech byte, text and features, up to kEndOfTerm.
    uint32_t p = termPosition;
    uint8_t byte = m_file.readByte(Terms, p);
    if (byte < kFirstPartOfSpeech)
        return termPosition;   // not a term: the end of a run or a damaged record
    ++p;
    lxstring text;
    uint32_t code = LXPartOfSpeechNone;
    term.setPartOfSpeechName(partOfSpeechOf(byte, code));
    term.setPartOfSpeechCode(code);
    bool ok = readText(Terms, p, limit, kEndOfText, text, &key);
    term.setHeadword(text);
    if (ok)
        readFeatures(p, limit, term.getFeatures(), ok);
    while (ok && p < limit) {
        byte = m_file.readByte(Terms, p);
        if (byte == kEndOfTerm) {
            ++p;
            break;
        }
        if (byte < kFirstPartOfSpeech) {
            ok = false;
            break;
        }
        ++p;
        LXDefinition d;
        d.setPartOfSpeechName(partOfSpeechOf(byte, code));
        d.setPartOfSpeechCode(code);
        // Each definition is tagged with the module's priority from the header.
        d.setOriginNumber(m_priority);
        ok = readText(Terms, p, limit, kEndOfText, text, nullptr);
        d.setText(text);
        if (ok)
            readFeatures(p, limit, d.getFeatures(), ok);
        term.addDefinition(std::move(d));
    }
    // Returns the position after the term. It returns termPosition itself only when nothing was
    // read, which readAllTerms() uses as its signal to stop.
    return p;
}

void LXD::readAllTerms(LXList<LXTerm> &list)
{
    readAllTerms([&list](LXTerm &term) { list.push_back(std::move(term)); });
}

void LXD::readAllTerms(const std::function<void(LXTerm &)> &visit)
{
    if (!open())
        return;
    const uint32_t indexSize = m_file.getStreamSize(Index);
    const uint32_t termsSize = m_file.getStreamSize(Terms);
    // When the second language equals the first or is LXSynonyms, only the range
    // getDirectionRange() gives for m_language1 is walked.
    int directions = (m_language2 == m_language1 || m_language2 == LXSynonyms) ? 1 : 2;
    for (int d = 0; d < directions; ++d) {
        uint32_t start, end;
        getDirectionRange(d == 0 ? m_language1 : m_language2, start, end);
        for (uint32_t h = start; h < end;) {
            lxstring key;
            uint32_t next = readKey(Index, h, indexSize, key);
            uint32_t t = m_file.readBase255(Index, h);
            // A headword's terms follow one another until a 0 byte in Terms ends the run.
            while (t < termsSize && m_file.readByte(Terms, t) != 0) {
                LXTerm term;
                uint32_t after = readTerm(term, h, t);
                // No progress means a damaged or non-term byte, so the run is left instead of
                // looped on.
                if (after <= t)
                    break;
                visit(term);
                t = after;
            }
            if (next <= h)
                break;
            h = next;
        }
    }
}

uint32_t LXD::languageBit(LXLanguage language) const
{
    // Returns 0 for a language the module lacks, so getPartsOfSpeech() then lists nothing.
    if (language == m_language1)
        return static_cast<uint32_t>(kPartOfSpeechLanguage1);
    return language == m_language2 ? static_cast<uint32_t>(kPartOfSpeechLanguage2) : 0u;
}

void LXD::getPartsOfSpeech(LXList<LXPair<lxstring, uint32_t>> &list, LXLanguage language)
{
    list.clear();
    if (!open())
        return;
    const uint32_t bit = languageBit(language);
    const uint32_t languages = kPartOfSpeechLanguage1 | kPartOfSpeechLanguage2;
    for (uint32_t i = 0; i < m_posNameCount; ++i) {
        uint32_t flags = 0;
        if (!m_posFlags.find(m_posNames[i], flags))
            continue;
        // In an additions module, a named part of speech with neither language flag counts for
        // whichever of the two languages is asked for.
        if (isAdditions() && bit && !(flags & languages) && !m_posNames[i].empty())
            flags |= bit;
        if (flags & bit)
            list.insert(LXPair<lxstring, uint32_t>(m_posNames[i], flags & kPartOfSpeechCodeMask));
    }
}

uint32_t LXD::editDistance(const lxstring &a, const lxstring &b)
{
    // Only the first 15 code points of each word are compared. That fits the 16 by 16 table, whose
    // row and column 0 hold the base cases.
    uint32_t ca[15], cb[15];
    int n = 0, m = 0;
    for (lxstring_iterator i = a.begin(); !i.isAtEnd() && n < 15; ++i)
        ca[n++] = *i;
    for (lxstring_iterator j = b.begin(); !j.isAtEnd() && m < 15; ++j)
        cb[m++] = *j;
    for (int i = 0; i <= n; ++i)
        m_distance[i][0] = static_cast<uint16_t>(i);
    for (int j = 0; j <= m; ++j)
        m_distance[0][j] = static_cast<uint16_t>(j);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            uint32_t best = m_distance[i - 1][j] + 1u;
            uint32_t left = m_distance[i][j - 1] + 1u;
            // Insertion and deletion cost 1 and a substitution 2, so a substitution is no cheaper
            // than a deletion plus an insertion. "cat" against "cut" gives 2, and "cat" against
            // "cats" gives 1.
            uint32_t diag = m_distance[i - 1][j - 1] + (ca[i - 1] == cb[j - 1] ? 0u : 2u);
            if (left < best)
                best = left;
            if (diag < best)
                best = diag;
            m_distance[i][j] = static_cast<uint16_t>(best);
        }
    }
    return m_distance[n][m];
}

void LXD::getApproximateMatches(const lxstring &word, LXLanguage language, int32_t prefixLength,
                                LXList<lxstring> &list)
{
    list.clear();
    if (!open())
        return;
    // The word and each candidate key are folded before they are compared. The unfolded key is
    // what goes into the list.
    lxstring target = LXUtilities::foldedKey(word);
    // The walk starts at the first headword at or above the prefix, which is two code points long
    // unless prefixLength gives a positive length. For example, "house" is looked up from "ho" on.
    int32_t n = prefixLength > 0 ? prefixLength : 2;
    lxstring prefix = target.substr(0, n);
    lxstring key;
    uint32_t start, end, position;
    findHeadword(prefix, language, key, start, end, position);
    LXList<LXPair<uint32_t, lxstring>> kept;
    int keptCount = 0;
    const int32_t length = target.length();
    // Keys are walked in index order until one no longer shares the prefix, the direction ends, or
    // five are kept. Only keys within one code point of the target's length and at distance 2 or
    // less are kept.
    for (uint32_t h = position; h < end && keptCount < 5;) {
        uint32_t next = readKey(Index, h, end, key);
        lxstring f = LXUtilities::foldedKey(key);
        if (!startsWith(f, prefix))
            break;
        int32_t diff = f.length() - length;
        if (diff >= -1 && diff <= 1) {
            uint32_t d = editDistance(f, target);
            // A pair is counted only when insert() reports it was added.
            if (d <= 2 && kept.insert(LXPair<uint32_t, lxstring>(d, key)))
                ++keptCount;
        }
        if (next <= h)
            break;
        h = next;
    }
    for (LXList<LXPair<uint32_t, lxstring>>::iterator it = kept.begin(); !it.isAtEnd(); ++it)
        list.push_back(it->second);
}
