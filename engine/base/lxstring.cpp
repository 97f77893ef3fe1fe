// lxstring: storage, re-encoding, editing, searching, collation and streams.
//
// Every walk over the content is bounded by the byte length, so malformed text
// (a UTF-8 sequence cut short at the end, 0xFE/0xFF, stray continuation bytes, a
// partial unit left by append) never makes a read leave the content bytes.
#include "base/lxstring.h"

#include "base/lxdropcount.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <utility>

namespace {

// Upper bound on a buffer's size in bytes; doubling capacities from 32 stops at or below 2^30
// without overflowing int32_t, and larger requests are refused as drops.
const int32_t kMaxCapacity = int32_t(1) << 30;

// Encodings outside 0..3 are stored as given but read and written one byte per
// character, like encoding 3.
int normEncoding(int e)
{
    return (e >= LXEncodingUtf8 && e <= LXEncodingBytes) ? e : LXEncodingBytes;
}

int unitOf(int e)
{
    // Bytes per code unit: 2 for encoding 1, 4 for encoding 2, 1 for UTF-8, bytes and any
    // out-of-range value; it is also the width of the zero terminator after the content.
    return e == 1 ? 2 : e == 2 ? 4 : 1;
}

inline bool isCont(unsigned char b)
{
    // Continuation bytes have the form 10xxxxxx; every walk skips or stops at them to find where a
    // code point starts.
    return b >= 0x80 && b <= 0xBF;
}

int32_t utf8Length(uint32_t cp)
{
    // Length in the extended UTF-8 form of up to six bytes: 0xE9 needs 2, 0x20AC needs 3, anything
    // above 0x3FFFFFF takes 6.
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp <= 0xFFFF) return 3;
    if (cp <= 0x1FFFFF) return 4;
    if (cp <= 0x3FFFFFF) return 5;
    return 6;
}

int32_t encodedLength(uint32_t cp, int e)
{
    // Only UTF-8 varies with the code point; the unit encodings cost their fixed width, and
    // encodeCp keeps just the low bytes of a wider value.
    switch (normEncoding(e)) {
    case LXEncodingUtf8: return utf8Length(cp);
    case LXEncodingUnits16: return 2;
    case LXEncodingUnits32: return 4;
    default: return 1;
    }
}

// Writes cp at p (room for 6 bytes); answers the bytes written.
int32_t encodeCp(unsigned char *p, uint32_t cp, int e, int order)
{
    switch (normEncoding(e)) {
    case LXEncodingUtf8: {
        int32_t n = utf8Length(cp);
        if (n == 1) {
            p[0] = static_cast<unsigned char>(cp);
            return 1;
        }
        // Lead markers indexed by sequence length n, 2 to 6; slots 0 and 1 go unused because n ==
        // 1 has already returned.
        static const unsigned char leads[7] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
        // Fills the continuation bytes from the last one backwards, six payload bits each: for
        // 0xE9 (n = 2) p[1] = 0x80 | 0x29 = 0xA9 and cp becomes 3.
        for (int32_t k = n - 1; k > 0; --k) {
            p[k] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            cp >>= 6;
        }
        // Six-byte form: one payload bit in the lead; bit 31 cannot be written.
        uint32_t leadBits = n == 6 ? (cp & 0x01) : cp;
        // The remaining high bits go into the lead's free bits: for 0xE9 that is leads[2] | 3.
        p[0] = static_cast<unsigned char>(leads[n] | leadBits);
        return n;
    }
    case LXEncodingUnits16:
        // Byte order decides which end of the unit comes first; only the low 16 bits of cp survive
        // in this encoding.
        if (order == LXLeastSignificantFirst) {
            p[0] = static_cast<unsigned char>(cp);
            p[1] = static_cast<unsigned char>(cp >> 8);
        } else {
            p[0] = static_cast<unsigned char>(cp >> 8);
            p[1] = static_cast<unsigned char>(cp);
        }
        return 2;
    case LXEncodingUnits32:
        if (order == LXLeastSignificantFirst) {
            p[0] = static_cast<unsigned char>(cp);
            p[1] = static_cast<unsigned char>(cp >> 8);
            p[2] = static_cast<unsigned char>(cp >> 16);
            p[3] = static_cast<unsigned char>(cp >> 24);
        } else {
            p[0] = static_cast<unsigned char>(cp >> 24);
            p[1] = static_cast<unsigned char>(cp >> 16);
            p[2] = static_cast<unsigned char>(cp >> 8);
            p[3] = static_cast<unsigned char>(cp);
        }
        return 4;
    default:
        // Encoding 3 and out-of-range encodings keep only the low byte of cp.
        p[0] = static_cast<unsigned char>(cp);
        return 1;
    }
}

// Sequence length and payload bits of a UTF-8 lead byte. A stray continuation byte
// reads as a two-byte lead; 0xFE and 0xFF stand alone for code point 0 (n = 0).
int utf8Lead(unsigned char b, uint32_t &bits)
{
    // The five- and six-byte leads match the forms encodeCp writes, so those values decode again.
    if (b < 0x80) { bits = b; return 1; }
    if (b < 0xE0) { bits = b & 0x1F; return 2; }
    if (b < 0xF0) { bits = b & 0x0F; return 3; }
    if (b < 0xF8) { bits = b & 0x07; return 4; }
    if (b < 0xFC) { bits = b & 0x03; return 5; }
    if (b < 0xFE) { bits = b & 0x01; return 6; }
    // Length 0 makes decodeCp skip its continuation loop and answer 0.
    bits = 0;
    return 0;
}

// Decodes the code point at p with avail content bytes from p on (avail >= 1). A UTF-8
// sequence ends early at the content end or at a byte that is no continuation byte (the
// start of the next code point, which the iteration visits anyway); the missing
// payload reads as zero bits. So every byte belongs to one code point only.
uint32_t decodeCp(const unsigned char *p, int32_t avail, int e, int order)
{
    switch (normEncoding(e)) {
    case LXEncodingUtf8: {
        uint32_t cp;
        int n = utf8Lead(p[0], cp);
        bool cut = false;
        for (int k = 1; k < n; ++k) {
            // Once cut, the flag stays set, so every later shift adds zero bits: E2 82 then the
            // content end gives (2 << 12) | (2 << 6).
            cut = cut || k >= avail || !isCont(p[k]);
            cp = (cp << 6) | (cut ? 0u : (p[k] & 0x3Fu));
        }
        return cp;
    }
    case LXEncodingUnits16:
        // A unit cut short by the content end reads as 0 instead of reading past it.
        if (avail < 2) return 0;
        return order == LXLeastSignificantFirst ? (uint32_t(p[0]) | uint32_t(p[1]) << 8)
                          : (uint32_t(p[0]) << 8 | uint32_t(p[1]));
    case LXEncodingUnits32:
        if (avail < 4) return 0;
        return order == LXLeastSignificantFirst ? (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                             uint32_t(p[3]) << 24)
                          : (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 |
                             uint32_t(p[3]));
    default:
        return p[0];
    }
}

// Code points in n content bytes: non-continuation bytes in UTF-8, whole units otherwise.
int32_t countChars(const unsigned char *p, int32_t n, int e)
{
    switch (normEncoding(e)) {
    case LXEncodingUtf8: {
        int32_t c = 0;
        // Stray continuation bytes are not counted, just as firstIndex and nextIndex skip them.
        for (int32_t i = 0; i < n; ++i)
            if (!isCont(p[i])) ++c;
        return c;
    }
    // A trailing partial unit is not counted: 5 bytes in encoding 1 are 2 code points.
    case LXEncodingUnits16: return n / 2;
    case LXEncodingUnits32: return n / 4;
    default: return n;
    }
}

// Bytes of raw text up to its terminator (a zero unit of the encoding).
int32_t measureRaw(const char *bytes, int e)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
    int u = unitOf(e);
    int32_t n = 0;
    for (;;) {
        bool zero = true;
        // The terminator must be a whole zero unit at a unit boundary, so in encoding 1 the bytes
        // 41 00 are a character and not the end.
        for (int k = 0; k < u; ++k)
            if (p[n + k] != 0) { zero = false; break; }
        if (zero) return n;
        n += u;
    }
}

const unsigned char kEmpty[4] = {0, 0, 0, 0};

// The buffers are the engine's own no-throw allocations, like its containers' nodes.
unsigned char *allocateBytes(size_t n)
{
    // Answers null instead of throwing; each caller decides whether to count the failure as a
    // drop.
    return new (std::nothrow) unsigned char[n];
}

void releaseBytes(unsigned char *p)
{
    delete[] p;
}

// A scratch block of raw bytes, released on scope exit. Used when a raw argument
// points into the string's own buffer, which a growth would free.
struct ScratchCopy {
    unsigned char *p = nullptr;
    // Frees p when spliceBytes returns, on every path including the early false returns.
    ~ScratchCopy() { releaseBytes(p); }
};

// Turns firstDifference's outcome into -1, 0 or 1: a string that ended first sorts before the
// other, two that both ended are equal, else lx_rank orders the keys.
int rankDecision(bool thisDone, bool otherDone, uint32_t a, uint32_t b, LXLanguage lang)
{
    if (!thisDone && otherDone) return 1;
    if (thisDone) return otherDone ? 0 : -1;
    uint32_t r1 = lx_rank(a, lang), r2 = lx_rank(b, lang);
    return r1 > r2 ? 1 : (r1 == r2 ? 0 : -1);
}

} // namespace

// Delivers the code points of a string in order with the ligatures Æ æ ß Œ œ split in
// two: the walk of the collation and the hash, kept apart from the iterators for speed.
class lxstring_reader {
public:
    // Starts at the first code point start (-1 when there is none), with the encoding normalized
    // so unknown encodings walk one byte at a time.
    explicit lxstring_reader(const lxstring &s)
        : p(s.buffer), len(s.byteLength), pos(s.firstIndex()), enc(normEncoding(s.enc)),
          order(s.order)
    {
    }

    // False once pos is -1; a pending second half is delivered before the walk moves on, so a
    // split ligature takes two calls.
    bool next(uint32_t &c)
    {
        if (pending) {
            c = pending;
            pending = 0;
            return true;
        }
        if (pos < 0) return false;
        uint32_t cp;
        if (enc == LXEncodingUtf8) {
            // ASCII bytes are taken directly; the skip over continuation bytes matches nextIndex,
            // and running off the content sets pos to -1.
            cp = p[pos] < 0x80 ? p[pos] : decodeCp(p + pos, len - pos, 0, 0);
            ++pos;
            while (pos < len && isCont(p[pos])) ++pos;
            if (pos >= len) pos = -1;
        } else {
            int u = unitOf(enc);
            cp = decodeCp(p + pos, len - pos, enc, order);
            pos += u;
            // pos becomes -1 when no whole unit remains, so a trailing partial unit is never read.
            if (pos + u > len) pos = -1;
        }
        uint32_t second;
        // Values below 198 skip the lx_splitLigature call.
        if (cp >= 198 && lx_splitLigature(cp, c, second))
            pending = second;
        else
            c = cp;
        return true;
    }

private:
    const unsigned char *p;
    int32_t len;
    int32_t pos;
    int enc;
    int order;
    // Second half of a split ligature still to deliver; 0 means nothing is pending.
    uint32_t pending = 0;
};

// ---------------------------------------------------------------------------
// Iterators

template <class Iterator>
Iterator &lxstring_position<Iterator>::operator+=(int32_t n)
{
    // Moves one code point per step, so a jump of n costs n walks; a negative n steps back.
    Iterator &it = static_cast<Iterator &>(*this);
    for (; n > 0; --n) ++it;
    for (; n < 0; ++n) --it;
    return it;
}

template <class Iterator>
Iterator &lxstring_position<Iterator>::operator-=(int32_t n)
{
    // Mirror of +=: a positive n steps back.
    Iterator &it = static_cast<Iterator &>(*this);
    for (; n > 0; --n) --it;
    for (; n < 0; ++n) ++it;
    return it;
}

template <class Iterator>
uint32_t lxstring_position<Iterator>::operator*() const
{
    // The end position and a default iterator read as 0.
    if (!str || charIdx == -1) return 0;
    return str->decodeAt(byteIdx);
}

template <class Iterator>
int32_t lxstring_position<Iterator>::getCharIndex() const
{
    // At the end the index is the stored count, one past the last code point.
    if (charIdx == -1) return str ? str->charCount : 0;
    return charIdx;
}

template <class Iterator>
int32_t lxstring_position<Iterator>::getByteIndex() const
{
    // At the end the byte index is the content length.
    if (charIdx == -1) return str ? str->byteLength : 0;
    return byteIdx;
}

template <class Iterator>
bool lxstring_position<Iterator>::isAtEnd() const
{
    return !str || charIdx == -1;
}

template <class Iterator>
void lxstring_position<Iterator>::moveToEnd()
{
    // Both indexes at -1 is the sentinel that end() and rend() build, so an iterator moved here
    // compares equal to them.
    byteIdx = charIdx = -1;
}

template <class Iterator>
bool lxstring_position<Iterator>::operator==(const Iterator &o) const
{
    // Equality needs the same string, so iterators of two strings never compare equal, whatever
    // their indexes.
    return byteIdx == o.byteIdx && charIdx == o.charIdx && str == o.str;
}

template <class Iterator>
bool lxstring_position<Iterator>::operator!=(const Iterator &o) const
{
    return !(*this == o);
}

template <class Iterator>
bool lxstring_position<Iterator>::stepForward()
{
    // False when no next code point start exists; each caller decides what that means.
    const int32_t n = str->nextIndex(byteIdx);
    if (n < 0) return false;
    byteIdx = n;
    ++charIdx;
    return true;
}

template <class Iterator>
bool lxstring_position<Iterator>::stepBack()
{
    const int32_t p = str->prevIndex(byteIdx);
    if (p < 0) return false;
    byteIdx = p;
    // The char index cannot go negative when the byte walk and the stored count disagree.
    if (charIdx > 0) --charIdx;
    return true;
}

// Explicit instantiations, since the template members are defined only in this file.
template class lxstring_position<lxstring_iterator>;
template class lxstring_position<lxstring_reverse_iterator>;

// Default iterator: no string and end indexes, so it reads 0 and neither ++ nor -- moves it.
lxstring_iterator::lxstring_iterator() : lxstring_position(nullptr, -1, -1) {}

lxstring_iterator::lxstring_iterator(const lxstring *s, int32_t byteIndex, int32_t charIndex)
    : lxstring_position(s, byteIndex, charIndex)
{
}

lxstring_iterator &lxstring_iterator::operator++()
{
    if (!str || charIdx == -1) return *this;
    // Walking off the last code point turns into the end sentinel; ++ at the end stays there.
    if (!stepForward()) byteIdx = charIdx = -1;
    return *this;
}

lxstring_iterator lxstring_iterator::operator++(int)
{
    lxstring_iterator old = *this;
    ++*this;
    return old;
}

lxstring_iterator &lxstring_iterator::operator--()
{
    if (!str) return *this;
    // From the end, -- lands on the last code point, its char index taken from the stored count;
    // an empty string keeps it at the end.
    if (charIdx == -1) {
        int32_t last = str->lastIndex();
        if (last >= 0) {
            byteIdx = last;
            charIdx = str->charCount > 0 ? str->charCount - 1 : 0;
        }
        return *this;
    }
    // At the first code point stepBack fails and the iterator stays where it is.
    stepBack();
    return *this;
}

lxstring_iterator lxstring_iterator::operator--(int)
{
    lxstring_iterator old = *this;
    --*this;
    return old;
}

bool lxstring_iterator::isAtBeginning() const
{
    // An end iterator of an empty string counts as at the beginning, since begin() of an empty
    // string is end().
    return !str || charIdx == 0 || (charIdx == -1 && str->empty());
}

void lxstring_iterator::moveToBeginning()
{
    if (str) *this = str->begin();
}

bool lxstring_iterator::operator<(const lxstring_iterator &o) const
{
    // Orders by byte index only; iterators of different strings are never less than one another.
    return str == o.str && byteIdx < o.byteIdx;
}

lxstring_reverse_iterator::lxstring_reverse_iterator() : lxstring_position(nullptr, -1, -1) {}

lxstring_reverse_iterator::lxstring_reverse_iterator(const lxstring *s, int32_t byteIndex,
                                                     int32_t charIndex)
    : lxstring_position(s, byteIndex, charIndex)
{
}

lxstring_reverse_iterator &lxstring_reverse_iterator::operator++()
{
    if (!str || charIdx == -1) return *this;
    // Reverse ++ moves toward the start; past the first code point it becomes the end sentinel
    // that rend() also builds.
    if (!stepBack()) byteIdx = charIdx = -1;
    return *this;
}

lxstring_reverse_iterator lxstring_reverse_iterator::operator++(int)
{
    lxstring_reverse_iterator old = *this;
    ++*this;
    return old;
}

lxstring_reverse_iterator &lxstring_reverse_iterator::operator--()
{
    if (!str) return *this;
    // From rend, -- goes to the first code point with char index 0.
    if (charIdx == -1) {
        int32_t first = str->firstIndex();
        if (first >= 0) {
            byteIdx = first;
            charIdx = 0;
        }
        return *this;
    }
    stepForward();
    return *this;
}

lxstring_reverse_iterator lxstring_reverse_iterator::operator--(int)
{
    lxstring_reverse_iterator old = *this;
    --*this;
    return old;
}

bool lxstring_reverse_iterator::isAtBeginning() const
{
    // True at the last code point, the reverse start; on an empty string charCount - 1 is -1, so
    // the end sentinel counts too.
    return !str || charIdx >= str->charCount - 1;
}

void lxstring_reverse_iterator::moveToBeginning()
{
    if (str) *this = str->rbegin();
}

lxstring_reverse_iterator::operator lxstring_iterator() const
{
    // Both indexes are kept, so the forward iterator addresses the same code point and rend
    // becomes end().
    return lxstring_iterator(str, byteIdx, charIdx);
}

bool lxstring_reverse_iterator::operator<(const lxstring_reverse_iterator &o) const
{
    // Reverse order: a larger byte index comes earlier in the walk.
    return str == o.str && byteIdx > o.byteIdx;
}

// ---------------------------------------------------------------------------
// Positions inside the content. A position is the byte index of a code point, or -1.

uint32_t lxstring::decodeAt(int32_t b) const
{
    // Out-of-range positions read as 0; decodeCp learns how many bytes remain so it stops at the
    // content end.
    if (b < 0 || b >= byteLength) return 0;
    return decodeCp(buffer + b, byteLength - b, enc, order);
}

// A code point starts at b: inside the content, a whole unit for encodings 1 and 2.
bool lxstring::validIndex(int32_t b) const
{
    // In encoding 1, byte 4 of a 5-byte string is no valid index: 4 + 2 > 5.
    return b >= 0 && b < byteLength && b + unitSize() <= byteLength;
}

int32_t lxstring::nextIndex(int32_t b) const
{
    // -1 means no next code point: b lies outside the content, or the next start is no valid
    // index.
    if (b < 0 || b >= byteLength) return -1;
    int32_t n;
    if (normEncoding(enc) == 0) {
        // Skips the lead and every continuation byte after it; the next non-continuation byte
        // starts the next code point.
        n = b + 1;
        while (n < byteLength && isCont(buffer[n])) ++n;
    } else {
        n = b + unitSize();
    }
    return validIndex(n) ? n : -1;
}

int32_t lxstring::prevIndex(int32_t b) const
{
    // b may equal byteLength, which lets lastIndex ask for the code point before the end.
    if (b <= 0 || b > byteLength) return -1;
    if (normEncoding(enc) == 0) {
        int32_t p = b - 1;
        while (p >= 0 && isCont(buffer[p])) --p;
        return p;
    }
    // Unit encodings take b to lie on a unit boundary.
    int32_t p = b - unitSize();
    return p >= 0 ? p : -1;
}

int32_t lxstring::firstIndex() const
{
    int32_t b = 0;
    // Leading stray continuation bytes are skipped, as countChars does not count them.
    if (normEncoding(enc) == 0)
        while (b < byteLength && isCont(buffer[b])) ++b;
    return validIndex(b) ? b : -1;
}

int32_t lxstring::lastIndex() const
{
    if (normEncoding(enc) == 0) return prevIndex(byteLength);
    int u = unitSize();
    // A trailing partial unit is ignored: 7 bytes in encoding 2 hold one unit, at byte 0.
    int32_t units = byteLength / u;
    return units > 0 ? (units - 1) * u : -1;
}

// Byte index of the code point with index k (0 <= k); byteLength for k at or past the
// last code point + 1 when the walk runs out exactly there, -1 beyond.
int32_t lxstring::byteIndexOfChar(int32_t k) const
{
    if (k < 0) return -1;
    if (k >= charCount) {
        if (k == charCount) return byteLength;
        return -1;
    }
    // Walks from the nearer end; if the backward walk falls off the start because count and walk
    // disagree, the walk from the front decides.
    if (k > charCount / 2) {
        // Nearer the end: walk back from the last code point.
        int32_t b = lastIndex();
        for (int32_t i = charCount - 1; i > k && b >= 0; --i) b = prevIndex(b);
        if (b >= 0) return b;
    }
    int32_t b = firstIndex();
    for (int32_t i = 0; i < k && b >= 0; ++i) b = nextIndex(b);
    return b;
}

// Byte index n code points on from position b (byteLength when the content ends first).
int32_t lxstring::advance(int32_t b, int32_t n) const
{
    // A step with no next start jumps to byteLength, so a count past the content ends the span
    // there, and a negative b also gives byteLength.
    while (n-- > 0 && b >= 0 && b < byteLength) {
        int32_t nb = nextIndex(b);
        b = nb < 0 ? byteLength : nb;
    }
    return b < 0 ? byteLength : b;
}

int lxstring::unitSize() const
{
    return unitOf(enc);
}

// ---------------------------------------------------------------------------
// Storage

// A string that cannot grow keeps what it has; what it was to take is dropped and counted
// (lxdropcount.h).
bool lxstring::ensureCapacity(int64_t space, bool keep)
{
    // Enough room already: nothing happens even when keep is false, so the old bytes stay.
    if (buffer && space <= cap) return true;
    if (space > kMaxCapacity || space < 0) {
        lx_noteDrop();
        return false;
    }
    // Capacities are powers of two from 32: a request for 100 bytes gets 128.
    int32_t newCap = 32;
    while (newCap < space) newCap *= 2;
    unsigned char *p = allocateBytes(static_cast<size_t>(newCap));
    if (!p) {
        lx_noteDrop();
        return false;
    }
    // The whole old capacity is copied, terminator included; without keep, the new bytes are left
    // as allocated.
    if (keep && buffer) std::memcpy(p, buffer, static_cast<size_t>(cap));
    // The old buffer goes only after the new one exists, so a failure leaves the string intact.
    releaseBytes(buffer);
    buffer = p;
    cap = newCap;
    return true;
}

bool lxstring::reallocate(int32_t need, bool keep)
{
    if (need < 0) return false;
    // Room for need content bytes plus one terminator unit.
    return ensureCapacity(int64_t(need) + unitSize(), keep);
}

void lxstring::terminate()
{
    // A zero unit right after the content; the edits end with it, and c_str depends on it.
    if (buffer) std::memset(buffer + byteLength, 0, static_cast<size_t>(unitSize()));
}

lxstring::lxstring() : lxstring(LXEncodingUtf8) {}

// Any nonzero byte order is stored as 1; if the 32 bytes cannot be had, the string stays without a
// buffer and no drop is counted.
lxstring::lxstring(int encoding, int byteOrder)
    : buffer(nullptr), cap(0), enc(encoding), order(byteOrder != 0 ? 1 : 0), byteLength(0),
      charCount(0)
{
    buffer = allocateBytes(32);
    if (buffer) {
        cap = 32;
        // Four zero bytes terminate the empty content for any unit width.
        std::memset(buffer, 0, 4);
    }
}

lxstring::lxstring(const char *bytes, int encoding, int byteOrder)
    : buffer(nullptr), cap(0), enc(encoding), order(byteOrder != 0 ? 1 : 0), byteLength(0),
      charCount(0)
{
    // A null pointer gives an empty string with no buffer.
    if (!bytes) return;
    int32_t n = measureRaw(bytes, enc);
    // If the room cannot be had, the string stays empty and without a buffer; reallocate has
    // counted the drop.
    if (!reallocate(n, false)) return;
    std::memcpy(buffer, bytes, static_cast<size_t>(n));
    byteLength = n;
    charCount = countChars(buffer, n, enc);
    terminate();
}

lxstring::lxstring(const lxstring &o)
    : buffer(nullptr), cap(0), enc(o.enc), order(o.order), byteLength(0), charCount(0)
{
    if (!o.buffer) return;
    buffer = allocateBytes(static_cast<size_t>(o.cap));
    if (!buffer) {
        lx_noteDrop();
        return;
    }
    cap = o.cap;
    // Copies the content and terminator only; the rest of the buffer is left as allocated.
    std::memcpy(buffer, o.buffer, static_cast<size_t>(o.byteLength + o.unitSize()));
    byteLength = o.byteLength;
    charCount = o.charCount;
}

lxstring::lxstring(lxstring &&o) noexcept
    : buffer(o.buffer), cap(o.cap), enc(o.enc), order(o.order), byteLength(o.byteLength),
      charCount(o.charCount)
{
    o.buffer = nullptr;
    // The moved-from string keeps its encoding and order but has no buffer and no content.
    o.cap = o.byteLength = o.charCount = 0;
}

lxstring::~lxstring()
{
    releaseBytes(buffer);
}

lxstring &lxstring::operator=(const lxstring &o)
{
    if (this == &o) return *this;
    // A source without a buffer empties this one and gives it the source's encoding; this buffer
    // is kept.
    if (!o.buffer) {
        enc = o.enc;
        order = o.order;
        clear();
        return *this;
    }
    // If the room cannot be had, nothing changes, old content and encoding included.
    if (!ensureCapacity(int64_t(o.byteLength) + o.unitSize(), false)) return *this;
    // Sized by the source's unit, so the terminator fits the new encoding.
    std::memcpy(buffer, o.buffer, static_cast<size_t>(o.byteLength + o.unitSize()));
    enc = o.enc;
    order = o.order;
    byteLength = o.byteLength;
    charCount = o.charCount;
    return *this;
}

lxstring &lxstring::operator=(lxstring &&o) noexcept
{
    if (this == &o) return *this;
    releaseBytes(buffer);
    buffer = o.buffer;
    cap = o.cap;
    enc = o.enc;
    order = o.order;
    byteLength = o.byteLength;
    charCount = o.charCount;
    o.buffer = nullptr;
    o.cap = o.byteLength = o.charCount = 0;
    return *this;
}

lxstring &lxstring::operator=(const char *bytes)
{
    if (!bytes) {
        clear();
        return *this;
    }
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
    int32_t n = measureRaw(bytes, enc);
    // Replaces the whole content; the raw bytes are measured and counted in this string's
    // encoding.
    spliceBytes(0, byteLength, p, n, countChars(p, n, enc));
    return *this;
}

lxstring &lxstring::operator=(uint32_t cp)
{
    unsigned char tmp[6];
    // Six bytes is the longest form encodeCp writes.
    int32_t n = encodeCp(tmp, cp, enc, order);
    spliceBytes(0, byteLength, tmp, n, 1);
    return *this;
}

const char *lxstring::c_str() const
{
    return reinterpret_cast<const char *>(buffer ? buffer : kEmpty);
}

void lxstring::clear()
{
    // Zeros at most the first four bytes, the widest terminator; the capacity is kept.
    if (buffer) std::memset(buffer, 0, static_cast<size_t>(cap < 4 ? cap : 4));
    byteLength = 0;
    charCount = 0;
}

void lxstring::swap(lxstring &o)
{
    // Swaps every field, buffers included, without copying or allocating; mapCodePoints adopts its
    // result this way.
    std::swap(buffer, o.buffer);
    std::swap(cap, o.cap);
    std::swap(enc, o.enc);
    std::swap(order, o.order);
    std::swap(byteLength, o.byteLength);
    std::swap(charCount, o.charCount);
}

void lxstring::setEncoding(int e)
{
    // An out-of-range target or the current encoding leaves the string as it is.
    if (e < LXEncodingUtf8 || e > LXEncodingBytes || e == enc) return;

    // Walk once to size the result. The walk, not the stored count, decides, so the
    // writes below stay inside the buffer even after an append left the count behind.
    int64_t need = 0;
    int32_t chars = 0;
    for (int32_t b = firstIndex(); b >= 0; b = nextIndex(b)) {
        need += encodedLength(decodeAt(b), e);
        ++chars;
    }
    int eu = unitOf(e);
    // Plus one terminator unit of the new width.
    int64_t space = need + eu;
    if (space > kMaxCapacity) {
        lx_noteDrop();
        return;
    }

    int32_t newCap = cap;
    if (cap < space) {
        // Grows by doubling from the current capacity: cap 32 and space 70 give 128.
        newCap = cap > 0 ? cap * 2 : 32;
        while (newCap < space) newCap *= 2;
    }
    int from = normEncoding(enc);
    // In place only when the size holds and no code point grows: 16-bit units to bytes, 32-bit
    // units to 16-bit units or bytes.
    bool inPlace = buffer && newCap == cap &&
                   ((from == 1 && e == 3) || (from == 2 && (e == 1 || e == 3)));
    unsigned char *out = buffer;
    if (!inPlace) {
        out = allocateBytes(static_cast<size_t>(newCap));
        if (!out) {
            lx_noteDrop();
            return;
        }
    }
    // In place the output is narrower, so writing forwards never overtakes the reading.
    int32_t w = 0;
    // Decoding reads the buffer out may share, bounded by byteLength, which still holds the old
    // length here.
    for (int32_t b = firstIndex(); b >= 0; b = nextIndex(b))
        w += encodeCp(out + w, decodeAt(b), e, order);
    // Terminates with a zero unit of the new width.
    std::memset(out + w, 0, static_cast<size_t>(eu));
    if (!inPlace) {
        releaseBytes(buffer);
        buffer = out;
    }
    cap = newCap;
    enc = e;
    byteLength = w;
    // The walked count replaces the stored one, so afterwards the count matches the walk again.
    charCount = chars;
}

void lxstring::setByteOrder(int byteOrder)
{
    int o = byteOrder != 0 ? 1 : 0;
    if (o == order) return;
    int e = normEncoding(enc);
    // Only 16- and 32-bit units have a byte order; the other encodings just record the value.
    if (e == 1 || e == 2) {
        int u = unitOf(e);
        // Reverses each whole unit; a trailing partial unit is left as it is.
        for (int32_t b = 0; b + u <= byteLength; b += u) {
            for (int i = 0, j = u - 1; i < j; ++i, --j) {
                unsigned char t = buffer[b + i];
                buffer[b + i] = buffer[b + j];
                buffer[b + j] = t;
            }
        }
    }
    order = o;
}

// Replaces the content bytes [from, to) by n bytes, adjusting the count by the code
// points removed and added. False, with the string unchanged, when memory runs out.
bool lxstring::spliceBytes(int32_t from, int32_t to, const unsigned char *bytes, int32_t n,
                           int32_t addedChars)
{
    ScratchCopy scratch;
    uintptr_t at = reinterpret_cast<uintptr_t>(bytes), own = reinterpret_cast<uintptr_t>(buffer);
    // A source inside this buffer, such as a pointer from c_str(), is copied first: ensureCapacity
    // may free the buffer and memmove may shift it.
    if (n > 0 && buffer && at >= own && at < own + uintptr_t(cap)) {
        scratch.p = allocateBytes(static_cast<size_t>(n));
        if (!scratch.p) {
            lx_noteDrop();
            return false;
        }
        std::memcpy(scratch.p, bytes, static_cast<size_t>(n));
        bytes = scratch.p;
    }
    // Counted from the bytes about to go, before anything moves.
    int32_t removedChars = to > from ? countChars(buffer + from, to - from, enc) : 0;
    // 64 bits, so the sum cannot overflow before ensureCapacity checks it against kMaxCapacity.
    int64_t newLen = int64_t(byteLength) - (to - from) + n;
    // keep is true so the content survives a regrow; on failure only the scratch copy existed, and
    // it is freed.
    if (!ensureCapacity(newLen + unitSize(), true)) return false;
    // Shifts the tail, then fills the gap: replacing [2, 4) of "abcdef" with "XYZ" moves "ef" from
    // byte 4 to byte 5.
    std::memmove(buffer + from + n, buffer + to, static_cast<size_t>(byteLength - to));
    if (n > 0) std::memcpy(buffer + from, bytes, static_cast<size_t>(n));
    byteLength = static_cast<int32_t>(newLen);
    // The caller says how many code points came in, so append can pass 0.
    charCount += addedChars - removedChars;
    terminate();
    return true;
}

// s in this string's encoding and byte order: s itself when it already is, else the
// converted copy kept in tmp. Null when the conversion ran out of memory.
const lxstring *lxstring::inThisEncoding(const lxstring &s, lxstring &tmp) const
{
    int e = normEncoding(enc);
    // Single-byte units have no byte order, so for them only the encoding must match.
    if (normEncoding(s.enc) == e && (s.order == order || unitOf(e) == 1)) return &s;
    // Converts a copy; s itself is not touched.
    tmp = s;
    tmp.setEncoding(e);
    // The unchanged encoding is the only sign that setEncoding failed.
    if (normEncoding(tmp.enc) != e) return nullptr;   // out of memory
    tmp.setByteOrder(order);
    return &tmp;
}

void lxstring::replaceBytes(int32_t from, int32_t to, const lxstring &with)
{
    // Replacing a range with this same string does nothing.
    if (&with == this) return;
    // A null pointer makes an empty string without a buffer, which costs nothing when no
    // conversion is needed.
    lxstring tmp(nullptr, enc, order);
    const lxstring *w = inThisEncoding(with, tmp);
    if (!w) return;
    spliceBytes(from, to, w->buffer ? w->buffer : kEmpty, w->byteLength, w->charCount);
}

void lxstring::replaceBytes(int32_t from, int32_t to, const char *bytes)
{
    if (!bytes) return;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
    // The raw text is taken as already in this string's encoding and byte order.
    int32_t n = measureRaw(bytes, enc);
    spliceBytes(from, to, p, n, countChars(p, n, enc));
}

void lxstring::replaceBytes(int32_t from, int32_t to, uint32_t cp)
{
    unsigned char tmp[6];
    int32_t n = encodeCp(tmp, cp, enc, order);
    spliceBytes(from, to, tmp, n, 1);
}

// ---------------------------------------------------------------------------
// Appending and editing

lxstring &lxstring::operator+=(const char *bytes)
{
    // Appending replaces the empty range at the end.
    replaceBytes(byteLength, byteLength, bytes);
    return *this;
}

lxstring &lxstring::appendCodePoint(uint32_t cp)
{
    // When it fits the buffer the code point is written in place, without the general
    // splice.
    unsigned char tmp[6];
    const int32_t n = encodeCp(tmp, cp, enc, order);
    // Room for n bytes and a terminator unit lets the append skip spliceBytes' checks.
    if (buffer && int64_t(byteLength) + n + unitSize() <= cap) {
        std::memcpy(buffer + byteLength, tmp, static_cast<size_t>(n));
        byteLength += n;
        ++charCount;
        terminate();
        return *this;
    }
    spliceBytes(byteLength, byteLength, tmp, n, 1);
    return *this;
}

lxstring &lxstring::operator+=(const lxstring &o)
{
    // Appending a string to itself is ignored; it does not double the content.
    if (&o == this || o.byteLength == 0) return *this;
    replaceBytes(byteLength, byteLength, o);
    return *this;
}

int32_t lxstring::appendAscii(const char *bytes, int32_t n)
{
    // Answers how many bytes were taken; the run stops at the first byte outside 1..127.
    if (!bytes || n <= 0)
        return 0;
    const unsigned char *in = reinterpret_cast<const unsigned char *>(bytes);
    // The fast path is UTF-8 only and reserves room for the whole run plus a one-byte terminator.
    if (enc != LXEncodingUtf8 || !ensureCapacity(int64_t(byteLength) + n + 1, true)) {
        // Another encoding, or no room for the run at once: one by one.
        int32_t i = 0;
        // Holds only for 1..127: 0 - 1u wraps to the largest unsigned value, and 128 - 1u is 127,
        // so both fail.
        for (; i < n && in[i] - 1u < 0x7Fu; ++i)
            *this += static_cast<uint32_t>(in[i]);
        return i;
    }
    unsigned char *out = buffer + byteLength;
    int32_t i = 0;
    for (; i < n && in[i] - 1u < 0x7Fu; ++i)
        out[i] = in[i];
    byteLength += i;
    charCount += i;
    // A single byte is the whole terminator in UTF-8.
    buffer[byteLength] = 0;
    return i;
}

void lxstring::append(const char *bytes, uint32_t n)
{
    if (!bytes || n == 0) return;
    // Lengths above kMaxCapacity are refused before the cast to int32_t.
    if (n > uint32_t(kMaxCapacity)) return;
    int32_t keepCount = charCount;
    // The bytes go in uncounted: spliceBytes is told none were added and the old count is
    // restored, so only the walks see them.
    if (spliceBytes(byteLength, byteLength, reinterpret_cast<const unsigned char *>(bytes),
                    static_cast<int32_t>(n), 0))
        charCount = keepCount;
}

// Byte index for an iterator of this string: the content end for the end position,
// -2 for a foreign or broken iterator.
int32_t lxstring::positionOf(const lxstring_iterator &it) const
{
    // Callers treat any negative answer as nothing to do.
    if (it.str != this) return -2;
    // The end iterator maps to byteLength, so inserting at end() appends.
    if (it.charIdx == -1) return byteLength;
    // Rejects a byte index that no longer lies inside the content.
    return validIndex(it.byteIdx) ? it.byteIdx : -2;
}

void lxstring::insert(const lxstring_iterator &pos, const char *bytes)
{
    // Inserts before the iterator's code point; a foreign or outdated iterator inserts nothing.
    int32_t b = positionOf(pos);
    if (b >= 0) replaceBytes(b, b, bytes);
}

void lxstring::insert(const lxstring_iterator &pos, const lxstring &s)
{
    int32_t b = positionOf(pos);
    if (b >= 0) replaceBytes(b, b, s);
}

void lxstring::insert(const lxstring_iterator &pos, uint32_t cp)
{
    int32_t b = positionOf(pos);
    if (b >= 0) replaceBytes(b, b, cp);
}

void lxstring::insert(const lxstring_reverse_iterator &pos, const char *bytes)
{
    // Becomes a forward iterator on the same code point, so it inserts before it in string order.
    insert(lxstring_iterator(pos), bytes);
}

void lxstring::insert(const lxstring_reverse_iterator &pos, const lxstring &s)
{
    insert(lxstring_iterator(pos), s);
}

void lxstring::insert(const lxstring_reverse_iterator &pos, uint32_t cp)
{
    insert(lxstring_iterator(pos), cp);
}

void lxstring::erase(const lxstring_iterator &pos)
{
    erase(pos, 1);
}

void lxstring::erase(const lxstring_reverse_iterator &pos)
{
    erase(lxstring_iterator(pos), 1);
}

void lxstring::erase(const lxstring_iterator &pos, int32_t n)
{
    int32_t b = positionOf(pos);
    // At the end there is nothing to erase.
    if (b < 0 || b == byteLength || n <= 0) return;
    // advance stops at the content end, so erasing more than remain removes the rest.
    spliceBytes(b, advance(b, n), nullptr, 0, 0);
}

void lxstring::erase(int32_t index, int32_t n)
{
    // A negative index counts from the end: -1 is the last code point.
    if (index < 0) index += charCount;
    if (index < 0 || index >= charCount || n <= 0) return;
    // byteIndexOfChar can still fail when the count and the walk disagree.
    int32_t b = byteIndexOfChar(index);
    if (b < 0 || b >= byteLength) return;
    spliceBytes(b, advance(b, n), nullptr, 0, 0);
}

// [from, to) of two iterators; false when either is foreign or last lies before first.
bool lxstring::rangeOf(const lxstring_iterator &first, const lxstring_iterator &last,
                       int32_t &from, int32_t &to) const
{
    from = positionOf(first);
    to = positionOf(last);
    // Equal iterators give an empty range, which a replace turns into an insertion.
    return from >= 0 && to >= 0 && to >= from;
}

// [from, to) of an index and a count; false for the cases the index forms ignore.
bool lxstring::rangeOf(int32_t index, int32_t n, int32_t &from, int32_t &to) const
{
    // index may run from -charCount to charCount; charCount maps to byteLength, so a replace there
    // appends.
    if (n <= 0 || index < -charCount || index > charCount) return false;
    if (index < 0) index += charCount;
    from = byteIndexOfChar(index);
    if (from < 0) return false;
    to = advance(from, n);
    return true;
}

// Makes the four range forms for each replacement kind (raw text, lxstring, code point), all
// reduced to replaceBytes on a byte range.
#define LX_REPLACE_FORMS(ARG)                                                               \
    void lxstring::replace(const lxstring_iterator &first, const lxstring_iterator &last,   \
                           ARG x)                                                           \
    {                                                                                       \
        int32_t from, to;                                                                   \
        if (rangeOf(first, last, from, to)) replaceBytes(from, to, x);                      \
    }                                                                                       \
    void lxstring::replace(const lxstring_reverse_iterator &first,                          \
                           const lxstring_reverse_iterator &last, ARG x)                    \
    {                                                                                       \
        replace(lxstring_iterator(first), lxstring_iterator(last), x);                      \
    }                                                                                       \
    void lxstring::replace(const lxstring_iterator &first, int32_t n, ARG x)                \
    {                                                                                       \
        int32_t from = positionOf(first);                                                   \
        if (from < 0 || n <= 0) return;                                                     \
        replaceBytes(from, advance(from, n), x);                                            \
    }                                                                                       \
    void lxstring::replace(int32_t index, int32_t n, ARG x)                                 \
    {                                                                                       \
        int32_t from, to;                                                                   \
        if (rangeOf(index, n, from, to)) replaceBytes(from, to, x);                         \
    }

LX_REPLACE_FORMS(const char *)
LX_REPLACE_FORMS(const lxstring &)
LX_REPLACE_FORMS(uint32_t)

#undef LX_REPLACE_FORMS

void lxstring::setAt(int32_t index, uint32_t cp)
{
    // The new code point may differ in byte length; spliceBytes absorbs the difference.
    if (index < 0 || index >= charCount) return;
    int32_t b = byteIndexOfChar(index);
    if (b < 0 || b >= byteLength) return;
    replaceBytes(b, advance(b, 1), cp);
}

void lxstring::setAt(const lxstring_iterator &pos, uint32_t cp)
{
    int32_t b = positionOf(pos);
    if (b < 0 || b == byteLength) return;
    replaceBytes(b, advance(b, 1), cp);
}

uint32_t lxstring::chop()
{
    int32_t b = lastIndex();
    if (b < 0) return 0;
    // Decoded before the splice removes it; an empty string answers 0 and stays empty.
    uint32_t cp = decodeAt(b);
    // Cuts from the last code point start to the end, so trailing stray bytes go with it.
    spliceBytes(b, byteLength, nullptr, 0, 0);
    return cp;
}

// ---------------------------------------------------------------------------
// Reading

uint32_t lxstring::operator[](int32_t i) const
{
    // A negative index counts from the end; out of range reads as 0.
    if (i < 0) i += charCount;
    if (i < 0 || i >= charCount) return 0;
    // Linear in the index: every call walks from the nearer end.
    return decodeAt(byteIndexOfChar(i));
}

lxstring lxstring::bytesAsString(int32_t from, int32_t to) const
{
    lxstring r(enc, order);
    // Copies the raw bytes with their code point count into a new string of the same encoding and
    // order.
    if (to > from) r.spliceBytes(0, 0, buffer + from, to - from, countChars(buffer + from, to - from, enc));
    return r;
}

lxstring lxstring::substr(const lxstring_iterator &first, const lxstring_iterator &last) const
{
    int32_t from, to;
    if (!rangeOf(first, last, from, to)) return lxstring(enc, order);
    return bytesAsString(from, to);
}

lxstring lxstring::substr(int32_t index, int32_t n) const
{
    // Unlike erase, a negative index is not counted from the end; a negative n takes everything
    // from index on.
    if (index < 0 || index >= charCount || n == 0) return lxstring(enc, order);
    int32_t from = byteIndexOfChar(index);
    if (from < 0) return lxstring(enc, order);
    int32_t to = n < 0 ? byteLength : advance(from, n);
    return bytesAsString(from, to);
}

// Does needle match at position b (code point by code point, each in its own encoding)?
bool lxstring::matchesAt(int32_t b, const lxstring &needle) const
{
    // An empty needle matches anywhere, as the loop body never runs.
    for (int32_t nb = needle.firstIndex(); nb >= 0; nb = needle.nextIndex(nb)) {
        // Running off this string first (b = -1) is a mismatch; each side decodes in its own
        // encoding, so the two may differ.
        if (b < 0 || decodeAt(b) != needle.decodeAt(nb)) return false;
        b = nextIndex(b);
    }
    return true;
}

lxstring_iterator lxstring::findFrom(lxstring_iterator it, const lxstring &needle) const
{
    // Every start tries a full match, so the cost grows as length times needle length.
    for (; !it.isAtEnd(); ++it)
        if (matchesAt(it.byteIdx, needle)) return it;
    return end();
}

lxstring_iterator lxstring::findFrom(lxstring_iterator it, uint32_t cp) const
{
    for (; !it.isAtEnd(); ++it)
        if (decodeAt(it.byteIdx) == cp) return it;
    return end();
}

lxstring_iterator lxstring::find(const lxstring &needle) const
{
    return findFrom(begin(), needle);
}

lxstring_iterator lxstring::find(uint32_t cp) const
{
    return findFrom(begin(), cp);
}

lxstring_iterator lxstring::find(const char *bytes) const
{
    if (!bytes) return end();
    // The raw needle is read in this string's encoding and byte order.
    return findFrom(begin(), lxstring(bytes, enc, order));
}

lxstring_iterator lxstring::find(const lxstring_iterator &from, const lxstring &needle) const
{
    // A foreign or outdated starting iterator finds nothing; end() is accepted.
    if (positionOf(from) < 0) return end();
    return findFrom(from, needle);
}

lxstring_iterator lxstring::find(const lxstring_iterator &from, uint32_t cp) const
{
    if (positionOf(from) < 0) return end();
    return findFrom(from, cp);
}

lxstring_iterator lxstring::find(const lxstring_iterator &from, const char *bytes) const
{
    if (!bytes || positionOf(from) < 0) return end();
    return findFrom(from, lxstring(bytes, enc, order));
}

lxstring_iterator lxstring::rfind(const lxstring &needle) const
{
    // Tries starts from the last code point back, so the match found is the one that starts
    // latest.
    for (lxstring_reverse_iterator it = rbegin(); !it.isAtEnd(); ++it)
        if (matchesAt(it.byteIdx, needle)) return lxstring_iterator(it);
    return end();
}

lxstring_iterator lxstring::rfind(uint32_t cp) const
{
    for (lxstring_reverse_iterator it = rbegin(); !it.isAtEnd(); ++it)
        if (decodeAt(it.byteIdx) == cp) return lxstring_iterator(it);
    return end();
}

lxstring_iterator lxstring::rfind(const char *bytes) const
{
    if (!bytes) return end();
    return rfind(lxstring(bytes, enc, order));
}

uint32_t lxstring::hash(uint32_t n) const
{
    // Through the ligature split, like the collation, so that keys equal under ==
    // (straße and strasse) land in the same bucket.
    uint32_t h = 0, c;
    lxstring_reader r(*this);
    while (r.next(c)) h = c ^ ((h << 7) | (h >> 25));
    // n of 0 answers the full value; otherwise the value is below n, as LXHashTable expects.
    return n ? h % n : h;
}

int32_t lxstring::getIntValue() const
{
    lxstring_iterator it = begin();
    bool negative = false;
    // Only a leading '-' is a sign; '+' or a space ends the number at once, giving 0.
    if (!it.isAtEnd() && *it == '-') {
        negative = true;
        ++it;
    }
    uint32_t v = 0;   // unsigned, so overlong digit runs wrap instead of overflowing
    // Stops at the first non-digit: "12ab" gives 12.
    for (; !it.isAtEnd() && lx_isdigit(*it); ++it) v = v * 10 + (*it - '0');
    if (negative) v = 0u - v;
    return static_cast<int32_t>(v);
}

// Rebuilds the string from its code points mapped through f; unchanged when memory runs out.
void lxstring::mapCodePoints(uint32_t (*f)(uint32_t), bool (*keep)(uint32_t))
{
    lxstring r(enc, order);
    // If even the new string's first buffer cannot be had, nothing is mapped and a drop is
    // counted.
    if (!r.buffer) {
        lx_noteDrop();
        return;
    }
    // Sized to the current length; spliceBytes grows it if mapped code points need more.
    if (!r.reallocate(byteLength, false)) return;
    unsigned char tmp[6];
    for (int32_t b = firstIndex(); b >= 0; b = nextIndex(b)) {
        uint32_t c = decodeAt(b);
        // keep filters first and f maps what is kept; either may be null.
        if (keep && !keep(c)) continue;
        if (f) c = f(c);
        int32_t n = encodeCp(tmp, c, enc, order);
        // A failed append abandons r and leaves this string as it was.
        if (!r.spliceBytes(r.byteLength, r.byteLength, tmp, n, 1)) return;
    }
    // Keep the larger of the two buffers: the buffer never shrinks.
    if (r.cap < cap) {
        // This buffer is the larger, so the result is copied in and r's smaller buffer goes with
        // r.
        std::memcpy(buffer, r.buffer, static_cast<size_t>(r.byteLength + r.unitSize()));
        byteLength = r.byteLength;
        charCount = r.charCount;
    } else {
        swap(r);
    }
}

void lxstring::tolower()
{
    mapCodePoints(lx_tolower, nullptr);
}

void lxstring::toupper()
{
    mapCodePoints(lx_toupper, nullptr);
}

void lxstring::tobase()
{
    mapCodePoints(lx_base, nullptr);
}

static bool keptByStrip(uint32_t c)
{
    // Only code point 32 and what lx_iswordchar accepts survive strip.
    return c == 32 || lx_iswordchar(c);
}

void lxstring::strip()
{
    mapCodePoints(nullptr, keptByStrip);
}

void lxstring::appendFormat(const char *format, ...)
{
    if (!format) return;
    int previous = enc;
    // Works in UTF-8 so snprintf's bytes can be appended as raw text, then converts back.
    setEncoding(LXEncodingUtf8);
    if (enc != LXEncodingUtf8) return;   // out of memory: leave the string as it was
    va_list ap;
    va_start(ap, format);
    // Large enough for any %d; snprintf cuts a longer %f to fit.
    char num[512];
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(format); *p; ++p) {
        if (*p != '%') {
            *this += uint32_t(*p);
            continue;
        }
        ++p;
        if (!*p) break;   // a "%" that ends the format is dropped
        // Only c, d, f and s take arguments; any other byte after '%' is appended as is, so "%%"
        // gives "%".
        switch (*p) {
        case 'c':
            *this += static_cast<uint32_t>(va_arg(ap, int));
            break;
        case 'd':
            std::snprintf(num, sizeof num, "%d", va_arg(ap, int));
            *this += num;
            break;
        case 'f':
            std::snprintf(num, sizeof num, "%f", va_arg(ap, double));
            *this += num;
            break;
        case 's': {
            const char *s = va_arg(ap, const char *);
            // A null %s argument appends nothing but still uses up its argument.
            if (s) *this += s;
            break;
        }
        default:
            *this += uint32_t(*p);
            break;
        }
    }
    va_end(ap);
    // Back to the normalized old encoding, then an out-of-range stored value is restored; if that
    // conversion fails the string stays UTF-8.
    setEncoding(normEncoding(previous));
    if (enc == normEncoding(previous)) enc = previous;
}

// ---------------------------------------------------------------------------
// Collation

namespace {

// Reads two strings side by side up to the first pair of code points whose keys (`key`)
// order differently (`order` of the keys) or the end of either: a and b hold that pair's
// keys, xDone and yDone whether each string ended.
template <class Key, class Order>
void firstDifference(const lxstring &x, const lxstring &y, Key key, Order order, uint32_t &a,
                     uint32_t &b, bool &xDone, bool &yDone)
{
    // Goes through the reader, so both strings are compared with their ligatures split.
    lxstring_reader rx(x), ry(y);
    for (;;) {
        uint32_t cx, cy;
        // Both readers advance on each step; when either ends, a and b keep the keys of the last
        // pair read.
        xDone = !rx.next(cx);
        yDone = !ry.next(cy);
        if (xDone || yDone) return;
        a = key(cx);
        b = key(cy);
        if (order(a) != order(b)) return;
    }
}

// Identity, for the key or order a pass does not need.
uint32_t same(uint32_t c) { return c; }

} // namespace

int lxstring::compare(const lxstring &other, bool ignoreCase, bool baseOnly,
                      LXLanguage lang) const
{
    uint32_t a = 0, b = 0;
    bool thisDone, otherDone;
    // First pass on base letters, folded when ignoreCase; only if it ties and baseOnly is off does
    // a second pass on the letters themselves decide.
    firstDifference(*this, other,
                    [ignoreCase](uint32_t c) { return ignoreCase ? lx_tolower(lx_base(c)) : lx_base(c); },
                    same, a, b, thisDone, otherDone);
    if (!baseOnly && thisDone && otherDone)
        firstDifference(*this, other, [ignoreCase](uint32_t c) { return ignoreCase ? lx_tolower(c) : c; },
                        same, a, b, thisDone, otherDone);
    return rankDecision(thisDone, otherDone, a, b, lang);
}

int lxstring::compare(const lxstring &other, LXLanguage lang) const
{
    uint32_t a = 0, b = 0;
    bool thisDone, otherDone;
    // Pass one compares base letters without case; only on a tie does pass two seek the first code
    // points whose lx_rank differs, so case and accents only break ties.
    firstDifference(*this, other, [](uint32_t c) { return lx_tolower(lx_base(c)); }, same, a, b,
                    thisDone, otherDone);
    if (thisDone && otherDone)
        firstDifference(*this, other, same, [lang](uint32_t c) { return lx_rank(c, lang); }, a, b,
                        thisDone, otherDone);
    return rankDecision(thisDone, otherDone, a, b, lang);
}

int lxstring::compare(const char *bytes) const
{
    // The raw text takes this string's encoding with byte order 0 and is collated without a
    // language.
    return compare(lxstring(bytes, enc, 0), LXLanguageNone);
}

// ---------------------------------------------------------------------------
// Iterators of the string

lxstring_iterator lxstring::begin() const
{
    int32_t b = firstIndex();
    // An empty string's begin() is end(), so loops from begin() do not run.
    return b < 0 ? end() : lxstring_iterator(this, b, 0);
}

lxstring_iterator lxstring::end() const
{
    return lxstring_iterator(this, -1, -1);
}

lxstring_reverse_iterator lxstring::rbegin() const
{
    int32_t b = lastIndex();
    if (b < 0) return rend();
    // The reverse start takes the last char index from the stored count.
    return lxstring_reverse_iterator(this, b, charCount > 0 ? charCount - 1 : 0);
}

lxstring_reverse_iterator lxstring::rend() const
{
    return lxstring_reverse_iterator(this, -1, -1);
}

// ---------------------------------------------------------------------------
// Operators

lxstring operator+(const lxstring &a, const lxstring &b)
{
    lxstring r(a);
    r += b;
    return r;
}

lxstring operator+(const lxstring &a, const char *bytes)
{
    lxstring r(a);
    r += bytes;
    return r;
}

lxstring operator+(const lxstring &a, char c)
{
    lxstring r(a);
    // Read as an unsigned byte so values above 127 stay positive: char -23 becomes 233.
    r += uint32_t(static_cast<unsigned char>(c));
    return r;
}

// == is collation equality: two strings with different bytes or encodings can be equal.
bool operator<(const lxstring &a, const lxstring &b) { return a.compare(b, LXLanguageNone) < 0; }
bool operator<=(const lxstring &a, const lxstring &b) { return a.compare(b, LXLanguageNone) <= 0; }
bool operator>(const lxstring &a, const lxstring &b) { return a.compare(b, LXLanguageNone) > 0; }
bool operator>=(const lxstring &a, const lxstring &b) { return a.compare(b, LXLanguageNone) >= 0; }
bool operator==(const lxstring &a, const lxstring &b) { return a.compare(b, LXLanguageNone) == 0; }
bool operator!=(const lxstring &a, const lxstring &b) { return a.compare(b, LXLanguageNone) != 0; }

// The raw right side is read in the left string's encoding.
bool operator<(const lxstring &a, const char *b) { return a.compare(b) < 0; }
bool operator<=(const lxstring &a, const char *b) { return a.compare(b) <= 0; }
bool operator>(const lxstring &a, const char *b) { return a.compare(b) > 0; }
bool operator>=(const lxstring &a, const char *b) { return a.compare(b) >= 0; }
bool operator==(const lxstring &a, const char *b) { return a.compare(b) == 0; }
bool operator!=(const lxstring &a, const char *b) { return a.compare(b) != 0; }

static int compareText(const char *a, const lxstring &b)
{
    // The raw left side takes b's encoding and byte order 0.
    return lxstring(a, b.getEncoding(), 0).compare(b, LXLanguageNone);
}

bool operator<(const char *a, const lxstring &b) { return compareText(a, b) < 0; }
bool operator<=(const char *a, const lxstring &b) { return compareText(a, b) <= 0; }
bool operator>(const char *a, const lxstring &b) { return compareText(a, b) > 0; }
bool operator>=(const char *a, const lxstring &b) { return compareText(a, b) >= 0; }
bool operator==(const char *a, const lxstring &b) { return compareText(a, b) == 0; }
bool operator!=(const char *a, const lxstring &b) { return compareText(a, b) != 0; }

// ---------------------------------------------------------------------------
// Streams

bool lxstring::putChar(std::ostream &os, uint32_t cp, int encoding, int byteOrder)
{
    unsigned char tmp[6];
    // Encodes into a local block and writes it in one call; the answer is the stream state
    // afterwards.
    int32_t n = encodeCp(tmp, cp, encoding, byteOrder != 0 ? 1 : 0);
    os.write(reinterpret_cast<const char *>(tmp), n);
    return bool(os);
}

bool lxstring::getChar(std::istream &is, uint32_t &cp, int encoding, int byteOrder)
{
    unsigned char b[6];
    int e = normEncoding(encoding);
    // Reads one whole unit first; in UTF-8 that is the lead byte.
    int n = e == 1 ? 2 : e == 2 ? 4 : 1;
    std::streambuf *sb = is.rdbuf();
    if (!sb) return false;
    // Reads the stream buffer directly, so the end of input must set eof and fail on the stream
    // here.
    auto readByte = [&](unsigned char &out) {
        int c = sb->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            is.setstate(std::ios::eofbit | std::ios::failbit);
            return false;
        }
        out = static_cast<unsigned char>(c);
        return true;
    };
    for (int k = 0; k < n; ++k)
        if (!readByte(b[k])) return false;
    if (e == 0) {
        // Continuation bytes are taken only while they come: a byte that starts the
        // next code point is left in the stream, as in the buffer decoder.
        uint32_t bits;
        int len = utf8Lead(b[0], bits);
        int got = 1;
        for (; got < len; ++got) {
            int c = sb->sgetc();
            // The end of input inside a sequence fails the whole read, where the buffer decoder
            // would pad with zero bits.
            if (c == std::char_traits<char>::eof()) {
                is.setstate(std::ios::eofbit | std::ios::failbit);
                return false;
            }
            if (!isCont(static_cast<unsigned char>(c))) break;
            b[got] = static_cast<unsigned char>(sb->sbumpc());
        }
        // got counts the bytes taken, so missing payload reads as zero bits: C3 then 'A' gives 3
        // << 6.
        cp = decodeCp(b, got, 0, 0);
        return true;
    }
    cp = decodeCp(b, n, e, byteOrder != 0 ? 1 : 0);
    return true;
}

void lxstring::dump(std::ostream &os) const
{
    static const char hex[] = "0123456789abcdef";
    for (int32_t i = 0; i < byteLength; ++i) {
        // Each content byte as a four-character \xNN escape in lower-case hex; the terminator is
        // not written.
        char out[4] = {'\\', 'x', hex[buffer[i] >> 4], hex[buffer[i] & 15]};
        os.write(out, 4);
    }
}

// Reads code points into s until stop(cp) or the end of the stream, gathering them in a
// chunk of about 100 bytes. Answers whether anything (the stopping code point included)
// was read; the stream fails only when nothing was.
bool lxstring::readInto(std::istream &is, bool (*stop)(uint32_t, uint32_t), uint32_t arg)
{
    // noskipws is true, so leading whitespace is not skipped, and a stream already failed reads
    // nothing.
    std::istream::sentry guard(is, true);
    if (!guard) return false;
    // Flushed once it reaches 100 bytes; the last code point added brings at most 6, so 106 holds
    // it.
    unsigned char chunk[106];
    int32_t used = 0, chars = 0;
    bool any = false, ended = true;
    uint32_t cp;
    while (getChar(is, cp, enc, order)) {
        any = true;
        // The stopping code point is consumed but not stored.
        if (stop(cp, arg)) {
            ended = false;
            break;
        }
        used += encodeCp(chunk + used, cp, enc, order);
        ++chars;
        if (used >= 100) {
            // Flushed with its code point count; a failed splice loses the chunk and counts a
            // drop.
            spliceBytes(byteLength, byteLength, chunk, used, chars);
            used = chars = 0;
        }
    }
    if (used) spliceBytes(byteLength, byteLength, chunk, used, chars);
    // Like std::getline: the end of the stream fails the read only when nothing came.
    if (ended && any) is.clear(is.rdstate() & ~std::ios::failbit);
    return any;
}

static bool isDelimiter(uint32_t cp, uint32_t delimiter)
{
    return cp == delimiter;
}

static bool isBlank(uint32_t cp, uint32_t)
{
    return lx_isspace(cp);
}

std::istream &getline(std::istream &is, lxstring &s, uint32_t delimiter)
{
    s.clear();
    s.readInto(is, isDelimiter, delimiter);
    return is;
}

std::istream &getstring(std::istream &is, lxstring &s)
{
    // Reads up to a zero code point or the end of the stream.
    return getline(is, s, 0);
}

std::istream &operator>>(std::istream &is, lxstring &s)
{
    // Unlike getline, >> does not clear s; the word is appended, and whitespace at the start ends
    // the read with nothing stored.
    s.readInto(is, isBlank, 0);
    return is;
}

std::ostream &operator<<(std::ostream &os, const lxstring &s)
{
    // Writes the raw stored bytes from c_str(), in the string's own encoding and byte order.
    if (s.size() > 0) os.write(s.c_str(), s.size());
    return os;
}
