/*
 * Conversions used across the engine: language values to and from names, small lxstring edits
 * (reverse, trim, replace all), and fixed-width big-endian integers read from and written to byte
 * buffers and streams. Every lxstring result keeps the encoding and byte order of the string it
 * replaces, except the name built by getPalmDBName, which is UTF-8. Integers are always stored
 * most significant byte first. makeSpaceInFile shifts the tail of an open file to open a gap at a
 * given position.
 */
#include "base/lxutilities.h"

#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <ostream>

#include "base/lxchar.h"

namespace {

// One row of the language table: the English name, and the short code given by
// languageToAbbreviation.
struct LanguageName {
    LXLanguage language;
    const char *name;
    const char *code;
};

// Synonyms has an empty code, so its abbreviation is the empty string.
const LanguageName kLanguages[] = {
    {LXEnglish, "English", "en"},       {LXFrench, "French", "fr"},       {LXSpanish, "Spanish", "es"},
    {LXGerman, "German", "de"},         {LXItalian, "Italian", "it"},     {LXPortuguese, "Portuguese", "po"},
    {LXNorwegian, "Norwegian", "no"},   {LXLatin, "Latin", "la"},         {LXEsperanto, "Esperanto", "esper"},
    {LXRussian, "Russian", "ru"},       {LXDutch, "Dutch", "nl"},         {LXSynonyms, "Synonyms", ""},
};

// Linear search; nullptr for a language not in the table, which its callers turn into an empty
// string.
const LanguageName *findLanguage(LXLanguage language)
{
    for (const LanguageName &l : kLanguages) {
        if (l.language == language)
            return &l;
    }
    return nullptr;
}

// Replaces out's content by UTF-8 text, keeping out's encoding and byte order.
void assignUtf8(lxstring &out, const char *text)
{
    // Built in out's encoding first, because operator= also copies the encoding and byte order of
    // its source; += converts the UTF-8 text into that encoding.
    lxstring value(out.getEncoding(), out.getByteOrder());
    value += lxstring(text, LXEncodingUtf8);
    out = value;
}

// The first prefix test that matches decides; "espe" precedes "es" so that Esperanto is
// not taken for Spanish.
struct Prefix {
    const char *prefix;
    LXLanguage language;
};

const Prefix kPrefixes[] = {
    {"en", LXEnglish},   {"fr", LXFrench},   {"espe", LXEsperanto}, {"sp", LXSpanish},   {"es", LXSpanish},
    {"ge", LXGerman},    {"de", LXGerman},   {"it", LXItalian},     {"po", LXPortuguese}, {"no", LXNorwegian},
    {"la", LXLatin},     {"ru", LXRussian},  {"nl", LXDutch},       {"dutch", LXDutch},  {"syn", LXSynonyms},
    {"thes", LXSynonyms},
};

const uint32_t kBase255Max = 255u * 255u * 255u * 255u - 1u; // 4228250624

} // namespace

LXLanguage LXUtilities::stringToLanguage(const lxstring &text)
{
    // The copy is moved to UTF-8 and lowercased so that strncmp can compare it byte by byte with
    // the ASCII prefixes. For example, "Esperanto" becomes "esperanto", which matches "espe"
    // before "es" is tried. Empty text matches no prefix and gives LXLanguageNone.
    lxstring s(text);
    s.setEncoding(LXEncodingUtf8);
    s.tolower();
    const char *bytes = s.c_str();
    for (const Prefix &p : kPrefixes) {
        if (std::strncmp(bytes, p.prefix, std::strlen(p.prefix)) == 0)
            return p.language;
    }
    return LXLanguageNone;
}

void LXUtilities::languageToEnglishString(LXLanguage language, lxstring &out)
{
    const LanguageName *l = findLanguage(language);
    assignUtf8(out, l ? l->name : "");
}

void LXUtilities::languageToAbbreviation(LXLanguage language, lxstring &out)
{
    const LanguageName *l = findLanguage(language);
    assignUtf8(out, l ? l->code : "");
}

void LXUtilities::sortLanguages(LXLanguage &a, LXLanguage &b)
{
    // Orders the pair by enum value, so afterwards a <= b.
    if (b < a) {
        LXLanguage t = a;
        a = b;
        b = t;
    }
}

void LXUtilities::reverse(lxstring &s)
{
    // Walks backwards one code point at a time into a new string with the same encoding, then
    // swaps, so multi-byte UTF-8 sequences stay whole.
    lxstring r(s.getEncoding(), s.getByteOrder());
    for (lxstring_reverse_iterator it = s.rbegin(); !it.isAtEnd(); ++it)
        r += *it;
    s.swap(r);
}

void LXUtilities::trim(lxstring &s)
{
    int32_t count = s.length();
    int32_t lead = 0;
    for (lxstring_iterator it = s.begin(); !it.isAtEnd() && lx_isspace(*it); ++it)
        ++lead;
    // Also covers the empty string, where count and lead are both 0. Returning here keeps the
    // trailing loop from counting the same blanks a second time.
    if (lead == count) {
        s.clear();
        return;
    }
    int32_t trail = 0;
    for (lxstring_reverse_iterator it = s.rbegin(); !it.isAtEnd() && lx_isspace(*it); ++it)
        ++trail;
    if (lead == 0 && trail == 0)
        return;
    // Cut by character index. For example, "  ab " gives count 5, lead 2 and trail 1, so substr(2,
    // 2) is "ab".
    lxstring kept = s.substr(lead, count - lead - trail);
    s.swap(kept);
}

void LXUtilities::replaceAll(lxstring &s, const char *from, const char *to)
{
    if (!from || !to || !*from || std::strcmp(from, to) == 0)
        return;
    // As code points, so that text beyond ASCII is replaced whole as well.
    const lxstring needle(from, LXEncodingUtf8);
    const lxstring with(to, LXEncodingUtf8);
    int32_t at = 0;
    while (at < s.length()) {
        // Rebuilt every round, because each replace invalidates the iterators of s.
        lxstring_iterator start = s.begin();
        start += at;
        lxstring_iterator hit = s.find(start, needle);
        if (hit.isAtEnd())
            break;
        int32_t index = hit.getCharIndex();
        s.replace(index, needle.length(), with);
        // The search resumes after the inserted text, so a to that contains from is never replaced
        // again. For example, with s "aaa", "a" replaced by "aa" gives "aaaaaa" in three rounds
        // and stops.
        at = index + with.length();
    }
}

bool LXUtilities::hasBlank(const lxstring &s)
{
    // Only the space code point counts; tabs and other blanks do not.
    return !s.find(static_cast<uint32_t>(' ')).isAtEnd();
}

std::u32string LXUtilities::codePoints(const lxstring &s)
{
    std::u32string out;
    out.reserve(static_cast<size_t>(s.length()));
    for (lxstring_iterator it = s.begin(); !it.isAtEnd(); ++it)
        out += static_cast<char32_t>(*it);
    return out;
}

lxstring LXUtilities::foldedKey(const lxstring &s)
{
    lxstring f(s);
    f.setEncoding(LXEncodingUtf8);
    f.tobase();
    f.toupper();
    return f;
}

// Two bytes, most significant first; a null pointer gives 21345.
uint32_t LXUtilities::readInt16FromBuffer(const unsigned char *p)
{
    if (!p)
        return 21345;
    return (uint32_t(p[0]) << 8) | p[1];
}

uint32_t LXUtilities::readInt24FromBuffer(const unsigned char *p)
{
    if (!p)
        return 21345;
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

uint32_t LXUtilities::readInt32FromBuffer(const unsigned char *p)
{
    if (!p)
        return 21345;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Returns the byte just past what was written, so calls can be chained; a null pointer gives null.
unsigned char *LXUtilities::writeInt16ToBuffer(unsigned char *p, uint32_t v)
{
    if (!p)
        return nullptr;
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
    return p + 2;
}

unsigned char *LXUtilities::writeInt24ToBuffer(unsigned char *p, uint32_t v)
{
    if (!p)
        return nullptr;
    p[0] = static_cast<unsigned char>(v >> 16);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v);
    return p + 3;
}

unsigned char *LXUtilities::writeInt32ToBuffer(unsigned char *p, uint32_t v)
{
    if (!p)
        return nullptr;
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
    return p + 4;
}

// Writes s's raw bytes, then cp encoded in s's encoding as an end marker, and returns the byte
// after them. A max of 0 means no limit.
unsigned char *LXUtilities::writeStringToBuffer(unsigned char *p, const lxstring &s, uint32_t cp, uint32_t max)
{
    if (!p)
        return nullptr;
    lxstring end(s.getEncoding(), s.getByteOrder());
    end += cp;
    const uint32_t endBytes = static_cast<uint32_t>(end.size());
    uint32_t n = static_cast<uint32_t>(s.size());
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(s.c_str());
    // When truncated, n is rounded down to whole units. For example, with two-byte units, size 10,
    // marker 0 (2 bytes) and max 9: n = 7, rounded down to 6, so 8 bytes are written.
    if (max != 0 && n + endBytes > max) {
        if (max < endBytes)
            return p; // not even the terminator fits
        n = max - endBytes;
        const uint32_t unit = static_cast<uint32_t>(s.unitSize());
        n -= n % unit;
        // Never leave half a UTF-8 sequence: a reader would take the terminator as its
        // continuation and run on past the end of the text.
        if (s.getEncoding() == LXEncodingUtf8) {
            // bytes[n] is the first byte left out. For example, "aé" is 61 C3 A9; with a one-byte
            // marker and max 3, n = 2 points at A9, a continuation byte, so n drops to 1 and only
            // "a" is written.
            while (n > 0 && (bytes[n] & 0xC0) == 0x80)
                --n;
        }
    }
    std::memcpy(p, bytes, n);
    std::memcpy(p + n, end.c_str(), endBytes);
    return p + n + endBytes;
}

namespace {

bool writeBigEndian(std::ostream &os, uint32_t v, int bytes)
{
    char b[4];
    for (int i = 0; i < bytes; ++i)
        b[i] = static_cast<char>(v >> (8 * (bytes - 1 - i)));
    os.write(b, bytes);
    return static_cast<bool>(os);
}

bool readBigEndian(std::istream &is, uint32_t &v, int bytes)
{
    unsigned char b[4];
    is.read(reinterpret_cast<char *>(b), bytes);
    // A short read gives false and sets v to 0, never a partial value.
    if (!is || is.gcount() != bytes) {
        v = 0;
        return false;
    }
    v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | b[i];
    return true;
}

} // namespace

bool LXUtilities::writeInt16(std::ostream &os, uint32_t v) { return writeBigEndian(os, v, 2); }
bool LXUtilities::writeInt24(std::ostream &os, uint32_t v) { return writeBigEndian(os, v, 3); }
bool LXUtilities::writeInt32(std::ostream &os, uint32_t v) { return writeBigEndian(os, v, 4); }
bool LXUtilities::readInt16(std::istream &is, uint32_t &v) { return readBigEndian(is, v, 2); }
bool LXUtilities::readInt24(std::istream &is, uint32_t &v) { return readBigEndian(is, v, 3); }
bool LXUtilities::readInt32(std::istream &is, uint32_t &v) { return readBigEndian(is, v, 4); }

uint32_t LXUtilities::intToBase255(uint32_t n)
{
    // Above the largest representable value the digits would carry into each other;
    // saturate instead of wrapping to a small number.
    if (n > kBase255Max)
        n = kBase255Max;
    // Four base-255 digits, each stored as digit + 1 (1..255), so no byte of the result is ever
    // zero. For example, 300 has digits 0, 0, 1, 45 and gives 0x0101022E; base255ToInt reverses
    // this.
    uint32_t v = 0;
    uint32_t scale = 255u * 255u * 255u;
    for (int i = 0; i < 4; ++i) {
        v = (v << 8) | (n / scale + 1);
        n %= scale;
        scale /= 255u;
    }
    return v;
}

uint32_t LXUtilities::base255ToInt(uint32_t v)
{
    uint32_t n = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        uint32_t digit = (v >> shift) & 0xFF;
        // A zero byte is never written; read it as digit 0 rather than wrapping around.
        n = n * 255u + (digit ? digit - 1 : 0);
    }
    return n;
}

bool LXUtilities::makeSpaceInFile(std::iostream &file, int32_t gap, int32_t position)
{
    if (gap <= 0 || position < 0)
        return false;
    // Clears any eof or fail state left by earlier reads, so the seeks below take effect.
    file.clear();
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    if (end < 0 || position >= end)
        return false;
    // Moving in chunks from the end backwards gives the same file as moving gap-sized
    // blocks, without a buffer as large as the gap.
    const std::streamoff chunk = gap < 65536 ? gap : 65536;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(chunk)]);
    if (!buffer)
        return false;
    std::streamoff sourceEnd = end;
    // Copies from the end backwards, so no part of the tail is overwritten before it has been
    // read. For example, with end 10, position 4 and gap 3: bytes 7..9 move to 10..12, then 4..6
    // move to 7..9. Bytes 4..6 keep their old content and the file grows to 13 bytes.
    while (sourceEnd > position) {
        std::streamoff n = sourceEnd - position < chunk ? sourceEnd - position : chunk;
        std::streamoff from = sourceEnd - n;
        file.seekg(from);
        file.read(buffer.get(), n);
        if (file.gcount() != n)
            return false;
        file.seekp(from + gap);
        file.write(buffer.get(), n);
        if (!file)
            return false;
        sourceEnd = from;
    }
    file.flush();
    return static_cast<bool>(file);
}

void LXUtilities::getPalmDBName(lxstring &name, LXLanguage a, LXLanguage b, uint32_t flags, bool additions)
{
    // The result has the form "lxd-<a>[-<b> | -synonyms | -definitions][-medical][-addns]". For
    // example, English to French with no flags gives "lxd-english-french". A language missing from
    // the table adds an empty name.
    lxstring r(LXEncodingUtf8);
    lxstring lang(LXEncodingUtf8);
    r += "lxd-";
    languageToEnglishString(a, lang);
    lang.tolower();
    r += lang;
    if (b == LXSynonyms) {
        r += "-synonyms";
    } else if (a == b) {
        r += "-definitions";
    } else {
        languageToEnglishString(b, lang);
        lang.tolower();
        r += "-";
        r += lang;
    }
    if (flags & 0x2)
        r += "-medical";
    if (additions)
        r += "-addns";
    // name becomes UTF-8, because assignment also copies the encoding.
    name = r;
}
