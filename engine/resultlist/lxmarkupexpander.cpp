/*
 * Expands one merged dictionary term into the result list's display markup in two passes. expand
 * first writes an intermediate form, where "\M" plus a code character opens a code and "\m" plus
 * the same character closes it, through an LXMarkupWriter. convert then swaps each such code for
 * the opening or closing markup of the table that init builds from kCodeRows, and turns braces
 * into "\SI"/"\sI". All work is done on UTF-32 code points (Text), and the result becomes a UTF-8
 * lxstring only at the end. getDisplayText looks at the neighbouring terms to tell expand whether
 * the term starts or ends its headword's block, and every public entry point answers empty text on
 * bad_alloc.
 */
#include "resultlist/lxmarkupexpander.h"

#include <initializer_list>
#include <new>
#include <string>

#include "base/lxchar.h"
#include "base/lxutilities.h"
#include "resultlist/lxlistlayout.h"
#include "search/lxdmiterator.h"

namespace {

// One table row: the inclusive range first..last of code characters it fills, their opening and
// closing markup as UTF-8, and whether expand may pick those codes as a definition's code (see
// isDisplayCode).
struct CodeRow {
    uint32_t first;
    uint32_t last;
    const char *opening;
    const char *closing;
    bool display;
};

// Opening and closing markup of the codes (UTF-8); rows cover code ranges.
const CodeRow kCodeRows[] = {
    {1, 1, "\\SB\\Sb\\SS", "\\sS\\sb\\sB", false},
    {2, 2, "\\sS\\SL", "\\sL\\SS", false},
    {4, 4, "\\SP\\Sy\\S<", "\\s<\\sy\\sP", false},
    {5, 5, "\\SP\\SI\\Sy\\S<", "\\s<\\sy\\sI\\sP", false},
    {6, 6, "\\Sp\\ST", "\\sT\\sp", false},
    {8, 8, "\\Sk\\ST", "\\sT\\sk", false},
    {13, 13, " \\S-\\Sy\\SU/", "/\\sU\\sy\\s-", false},
    {14, 14, "\\Sk[", "]\\sk", false},
    {15, 15, "\\Sy[", "]\\sy", false},
    {17, 17, "\\SkSYN:\\sk \\Sb", "\\sb", false},
    {32, 32, "\\Sx", "\\Sx", false},
    {34, 34, "\\Sk,\\sk \\SB\\Sb\\SS", "\\sS\\sb\\sB", true},
    {36, 36, "\\Sk", "\\sk", false},
    {39, 39, "\\Sk,\\sk \\SB\\Sb\\SS", "\\sS\\sb\\sB", false},
    {40, 40, " \\Sb", "\\sb", false},
    {43, 48, "\\SI", "\\sI", false},
    {49, 49, "+ \\SI", "\\sI", false},
    {50, 51, "\\SI", "\\sI", false},
    {52, 52, "\\SIalso:\\sI\\SB", "\\sB", false},
    {53, 58, "\\SI", "\\sI", false},
    {59, 59, "", "\\Sy\xC2\xAE\\sy", false},
    {75, 75, "\\Sk(\\SB=", "\\sB)\\sk", true},
    {76, 76, "\\SU\xE2\x89\x88\\sU", "", true},
    {77, 77, "\\SI", "\\sI", true},
    {78, 78, "\\Sk= \\SB", "\\sB\\sk", true},
    {79, 81, "\\Sk\\SU\xE2\x86\x92\\sU \\SB", "\\sB\\sk", true},
    {85, 85, "\\Sb", "\\sb", false},
    {86, 86, "\\Sy\\SI", "\\sI\\sy", true},
    {87, 87, "\\Sk;\\sk \\Sy\\SIlike\\sI\\sy ", "", true},
    {89, 89, "\\SIAlso:\\sI \\SB", "\\sB", true},
    {92, 92, "\\SIAlso called:\\sI \\SB", "\\sB", true},
    {98, 98, "\\Sk\\SL\\ST", "\\sT\\sL\\sk", true},
    {99, 99, "\\SkOPPOSITES\\sk \\SL", "\\sL", true},
    {103, 103, "\\Sb\\SL", "\\sL\\sb\n", true},
    {105, 105, "\\Sy\\SU\xE2\x8B\x84\\sU\\sy ", ":\\sk", true},
    {106, 106, "\\Sy\\SU\xE2\x8B\x84\\sU\\sy \\SkSee note at \\SB", "\\sB\\sk", true},
    {107, 107, "\\SB", "\\sB", true},
    {108, 108, "\\SU\xE2\x86\x92\\sU \\SB", "\\sB \\Sy\\SIetc\\sI\\sy", true},
    {111, 111, "\\TE\\Sy\\SU\xE2\x8B\x84\\sU\\sy \\Sb", "\\sb", true},
    {113, 113, " / ", "", true},
    {116, 116, "\\SP\\Sy\\S-(\\SI", "\\sI)\\s-\\sy\\sP", false},
    {117, 117, "\\SP\\Sy(\\SI", "\\sI)\\sy\\sP", false},
};

// Markup codes of the expander's own, beside the feature codes (which wrap their features).
enum MarkupCode : uint32_t {
    // These values index the same table as the feature codes. Their rows (1, 4, 5, 6 and 8) all
    // have display false, so a definition's features can never select them.
    kCodeHeadword = 1,
    kCodePartOfSpeechFirst = 4,     // at the first term of a headword
    kCodePartOfSpeech = 5,          // at the further terms
    kCodeUserDefinition = 6,        // a definition the user added, without a flagged feature
    kCodeDefinition = 8             // a published one
};

const char kDiamond[] = "\\SU\xE2\x8B\x84\\sU";   // the usage mark
// Written before the headword of a block forced by the HeadwordBlock flag.
const char kArrow[] = "\\SU\xE2\x86\x92\\sU";

// Code points, so each index is one character, and an intermediate code such as "\M" plus its code
// character takes exactly three elements.
typedef std::u32string Text;

// Appends UTF-8 text (the markup literals of this file).
void appendUtf8(Text &out, const char *s)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    while (*p) {
        uint32_t c = *p++;
        // The lead byte gives the count of continuation bytes that follow: three from 0xF0, two
        // from 0xE0, one from 0xC0. A stray continuation byte used as a lead has none and passes
        // through as its own value.
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask keeps the lead's payload bits: 0x1F for one continuation, 0x0F for two, 0x07
        // for three. For example, bytes 0xC3 0x80 give (0x03 << 6) | 0x00 = 0xC0.
        if (more)
            c &= 0x3F >> more;
        // Stops at the first byte that is not a continuation, so a truncated sequence yields the
        // bits gathered so far and the scan resumes at that byte.
        for (; more > 0 && (*p & 0xC0) == 0x80; --more)
            c = (c << 6) | (*p++ & 0x3F);
        out += static_cast<char32_t>(c);
    }
}

Text utf8Text(const char *s)
{
    Text t;
    appendUtf8(t, s);
    return t;
}

// An lxstring in UTF-8 from code points, encoded in one go as the engine's UTF-8 does.
lxstring toLxstring(const Text &t)
{
    std::string bytes;
    // Most characters are ASCII, so the code-point count plus some slack is usually enough.
    bytes.reserve(t.size() + 8);
    for (char32_t ch : t) {
        uint32_t c = static_cast<uint32_t>(ch);
        // Zero code points are dropped, so the byte string handed over through c_str() holds no
        // embedded zero.
        if (c == 0)
            continue;
        if (c < 0x80) {
            bytes += static_cast<char>(c);
            continue;
        }
        // The byte count depends on the range: below 0x800 two bytes, below 0x10000 three, below
        // 0x200000 four, and five or six above that. For example, c = 0xE9 gives n = 2.
        int n = c < 0x800 ? 2 : c < 0x10000 ? 3 : c < 0x200000 ? 4 : c < 0x4000000 ? 5 : 6;
        static const unsigned char lead[7] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
        unsigned char buf[6];
        // Fills the continuation bytes from the end, six bits each. For 0xE9, buf[1] = 0x80 | 0x29
        // = 0xA9 and c becomes 3, so the lead below is 0xC0 | 3 = 0xC3.
        for (int k = n - 1; k > 0; --k) {
            buf[k] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            c >>= 6;
        }
        buf[0] = static_cast<unsigned char>(lead[n] | c);
        bytes.append(reinterpret_cast<char *>(buf), static_cast<size_t>(n));
    }
    return lxstring(bytes.c_str(), LXEncodingUtf8);
}

// True as soon as the definition has any one of the codes. An empty list gives false.
bool hasAny(const LXDefinition &d, std::initializer_list<uint32_t> codes)
{
    for (uint32_t c : codes) {
        if (d.hasFeature(c))
            return true;
    }
    return false;
}

// The length of the backslash code that starts at i. A trailing lone backslash counts as 1. "\S",
// "\s", "\T", "\M" and "\m" take their following character, giving 3, when one exists. Any other
// letter gives 2, so in "\F0" the digit is scanned as ordinary text.
size_t codeLength(const Text &u, size_t i)
{
    if (i + 1 >= u.size())
        return 1;
    char32_t k = u[i + 1];
    if ((k == 'S' || k == 's' || k == 'T' || k == 'M' || k == 'm') && i + 2 < u.size())
        return 3;
    return 2;
}

// Replaces every occurrence of from that begins on a code boundary (never inside a
// backslash code), scanning forwards.
void replaceCodes(Text &s, const char *from, const char *to)
{
    const Text pattern = utf8Text(from);
    // Returns early, leaving s untouched, when there is nothing to replace.
    if (pattern.empty() || s.find(pattern) == Text::npos)
        return;
    const Text with = utf8Text(to);
    Text out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    // Replacement text is copied out and never rescanned, so a replacement that contains the
    // pattern does not expand again.
    while (i < n) {
        if (s.compare(i, pattern.size(), pattern) == 0) {
            out += with;
            i += pattern.size();
            continue;
        }
        // Copies a whole code at once so that a match cannot begin inside it. Code 92's code
        // character is a backslash: in "\M\D" the "\M\" is copied whole, so the "\D" overlapping
        // it is not replaced.
        size_t len = s[i] == '\\' ? codeLength(s, i) : 1;
        out.append(s, i, len);
        i += len;
    }
    s.swap(out);
}

// Appends u to out with each word wrapped in "\S" letter ... "\s" letter. With letters as word
// characters and a blank as none, "a cat" under 'W' becomes "\SWa\sW \SWcat\sW".
void markText(const Text &u, uint32_t letter, Text &out)
{
    out.reserve(out.size() + u.size() + 8);
    const size_t n = u.size();
    bool open = false;
    size_t i = 0;
    while (i < n) {
        const uint32_t c = u[i];
        if (c == '\\') {
            // A word is closed before any backslash code, so the style never stays open across
            // markup and never splits a code.
            if (open) {
                out += U"\\s";
                out += static_cast<char32_t>(letter);
                open = false;
            }
            size_t len = codeLength(u, i);
            out.append(u, i, len);
            i += len;
            continue;
        }
        if (open && !lx_iswordchar(c)) {
            out += U"\\s";
            out += static_cast<char32_t>(letter);
            open = false;
        } else if (!open && lx_iswordchar(c) && !lx_isdigit(c) && c != '-' && c != '\'') {
            out += U"\\S";
            out += static_cast<char32_t>(letter);
            open = true;
        }
        out += static_cast<char32_t>(c);
        ++i;
    }
    // A word running to the end of the text is closed here, so the pushes and pops always balance.
    if (open) {
        out += U"\\s";
        out += static_cast<char32_t>(letter);
    }
}

Text marked(const lxstring &s, uint32_t letter, bool mark)
{
    Text u = codePoints(s);
    // Without marking, the code points are returned unchanged.
    if (!mark)
        return u;
    Text out;
    markText(u, letter, out);
    return out;
}

Text upper(const lxstring &s)
{
    lxstring u(s);
    u.toupper();
    return codePoints(u);
}

// Writes the code as its raw code point after "\M" and "\m". For example, code 8 with "tea" gives
// "\M", U+0008, "tea", "\m", U+0008, which convert later turns into row 8's "\Sk\ST" and "\sT\sk".
void wrapInto(Text &out, uint32_t code, const Text &content)
{
    if (code == 0 || code >= LXMarkupExpander::kCodeCount) {
        out += content;
        return;
    }
    out += U"\\M";
    out += static_cast<char32_t>(code);
    out += content;
    out += U"\\m";
    out += static_cast<char32_t>(code);
}

// The text with each "$$" replaced by the next comma-separated part of the part-of-speech
// name in the given code (the last "$$" takes the rest); the text between is word-marked.
Text fillPlaceholders(const lxstring &text, const lxstring &pos, uint32_t code, uint32_t letter, bool mark)
{
    const Text tx = codePoints(text);
    const Text ps = codePoints(pos);
    const size_t n = tx.size();
    size_t holes = 0;
    // Counts the holes first so that the last one can take the rest of the part-of-speech name.
    // The pairs do not overlap: "$$$" counts one hole, and its third '$' stays as text.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (tx[i] == '$' && tx[i + 1] == '$') {
            ++holes;
            ++i;
        }
    }
    Text out, segment;
    const size_t pn = ps.size();
    size_t cursor = 0, seen = 0;
    // Writes the text gathered since the last hole, marked when asked, so that no word-marking
    // spans a filled part.
    auto flush = [&]() {
        if (mark)
            markText(segment, letter, out);
        else
            out += segment;
        segment.clear();
    };
    for (size_t i = 0; i < n; ++i) {
        // For example, text "$$ or $$" with pos "noun, verb, adj": the first hole takes "noun" and
        // the cursor skips ", ". The second, being the last, takes "verb, adj".
        if (tx[i] == '$' && i + 1 < n && tx[i + 1] == '$') {
            flush();
            ++i;
            ++seen;
            Text part;
            if (seen == holes) {
                // Guards substr against a cursor that has already run past the name.
                part = ps.substr(cursor < pn ? cursor : pn);
                cursor = pn;
            } else {
                while (cursor < pn && ps[cursor] != ',')
                    part += ps[cursor++];
                // Skips the comma and any blanks after it, so the next part starts at its first
                // letter.
                while (cursor < pn && (ps[cursor] == ',' || ps[cursor] == ' '))
                    ++cursor;
            }
            // Once the name runs out, the remaining holes write nothing at all, not even an empty
            // code.
            if (!part.empty())
                wrapInto(out, code, part);
        } else {
            segment += tx[i];
        }
    }
    flush();
    return out;
}

} // namespace

// Gathers the intermediate text of one expansion. It keeps a reference to the expander (a friend)
// so that feature can look at the table's openings. It must not outlive that expander.
class LXMarkupWriter {
public:
    explicit LXMarkupWriter(const LXMarkupExpander &e) : m_e(e) { m_out.reserve(256); }

    Text &out() { return m_out; }
    void text(const char *s) { appendUtf8(m_out, s); }
    void text(const lxstring &s) { m_out += codePoints(s); }
    void text(const Text &s) { m_out += s; }
    void cp(uint32_t c) { m_out += static_cast<char32_t>(c); }
    bool endsInBlank() const { return !m_out.empty() && m_out.back() == ' '; }
    // Adds at most one blank in a row. On empty output it still adds one, so callers that must not
    // lead with a blank check for emptiness first, as feature does.
    void blank()
    {
        if (!endsInBlank())
            m_out += U' ';
    }

    // "\M" c content "\m" c; codes outside the table (and 0, which would end a result
    // in the layout) show their content alone.
    void wrap(uint32_t code, const Text &content) { wrapInto(m_out, code, content); }

    // A feature in its own code, set off from what precedes it by a blank unless its
    // markup starts a block or brings its own blank.
    void feature(uint32_t code, const lxstring &content)
    {
        // Without a table, or for a code beyond it, there is no opening to inspect, so a blank is
        // always added.
        const Text *open = code < LXMarkupExpander::kCodeCount && m_e.m_codes ? &m_e.m_codes[code].opening : nullptr;
        // An opening that starts with a blank (code 13's does) or with a "\T" block (code 111's
        // does) already separates the feature from what precedes it.
        bool ownSpace = open && !open->empty() && ((*open)[0] == ' ' || (open->size() > 1 && (*open)[0] == '\\' && (*open)[1] == 'T'));
        if (!ownSpace && !m_out.empty())
            blank();
        wrap(code, codePoints(content));
    }

    // Only the text before the first "\M" is wrapped as the pronunciation. Everything from that
    // code on follows after a blank, unwrapped, so the codes the text already carries do not nest
    // inside the pronunciation's code.
    void pronunciation(const lxstring &t)
    {
        const Text u = codePoints(t);
        size_t at = u.find(U"\\M");
        if (at == Text::npos) {
            wrap(LXFeaturePronunciation, u);
            return;
        }
        wrap(LXFeaturePronunciation, u.substr(0, at));
        blank();
        m_out.append(u, at, Text::npos);
    }

    // Double brackets become the note's code, single ones the given markup.
    void brackets(const lxstring &t, const char *open, const char *close)
    {
        const Text u = codePoints(t);
        const size_t n = u.size();
        // Scans left to right, so "[[[" gives the double-bracket code and then the single-bracket
        // markup. Brackets are converted one by one and are not checked for pairing.
        for (size_t i = 0; i < n; ++i) {
            uint32_t c = u[i];
            uint32_t next = i + 1 < n ? u[i + 1] : 0;
            if (c == '[' && next == '[') {
                // '(' is code character 40, whose row in the table gives " \Sb" and "\sb".
                m_out += U"\\M(";
                ++i;
            } else if (c == ']' && next == ']') {
                m_out += U"\\m(";
                ++i;
            } else if (c == '[') {
                text(open);
            } else if (c == ']') {
                text(close);
            } else {
                m_out += static_cast<char32_t>(c);
            }
        }
    }

private:
    const LXMarkupExpander &m_e;
    Text m_out;
};

// No table until init, so lookups give empty markup and false, and convert leaves "\M"/"\m" codes
// as they are.
LXMarkupExpander::LXMarkupExpander() : m_codes(nullptr) {}

LXMarkupExpander::~LXMarkupExpander()
{
    delete[] m_codes;
}

const LXMarkupExpander *LXMarkupExpander::shared()
{
    static LXMarkupExpander expander;
    // Function-local statics run once. If init fails, ready stays false and every later call
    // answers null without trying again.
    static bool ready = expander.init();
    return ready ? &expander : nullptr;
}

bool LXMarkupExpander::init()
{
    // Calling init again keeps the table already built.
    if (m_codes)
        return true;
    Code *codes = new (std::nothrow) Code[kCodeCount];
    if (!codes)
        return false;
    // The openings and closings start as empty strings, so a code without a row expands to nothing
    // and is not a display code.
    for (uint32_t i = 0; i < kCodeCount; ++i)
        codes[i].display = false;
    for (const CodeRow &row : kCodeRows) {
        // Rows are inclusive ranges clipped at kCodeCount. For example, {43, 48} fills six entries
        // with "\SI"/"\sI".
        for (uint32_t c = row.first; c <= row.last && c < kCodeCount; ++c) {
            codes[c].opening = utf8Text(row.opening);
            codes[c].closing = utf8Text(row.closing);
            codes[c].display = row.display;
        }
    }
    // The table is published only once it is fully built, so isReady and the lookups never see
    // half of it.
    m_codes = codes;
    return true;
}

lxstring LXMarkupExpander::getOpening(uint32_t code) const
{
    return m_codes && code < kCodeCount ? toLxstring(m_codes[code].opening) : lxstring();
}

lxstring LXMarkupExpander::getClosing(uint32_t code) const
{
    return m_codes && code < kCodeCount ? toLxstring(m_codes[code].closing) : lxstring();
}

bool LXMarkupExpander::isDisplayCode(uint32_t code) const
{
    return m_codes && code < kCodeCount && m_codes[code].display;
}

// The public operations answer an empty text when memory runs out on the way.
void LXMarkupExpander::markWords(const lxstring &text, uint32_t letter, lxstring &out)
{
    try {
        Text t;
        markText(codePoints(text), letter, t);
        out = toLxstring(t);
    } catch (const std::bad_alloc &) {
        out.clear();
    }
}

void LXMarkupExpander::convert(const lxstring &in, lxstring &display) const
{
    try {
        Text out;
        convert(codePoints(in), out);
        display = toLxstring(out);
    } catch (const std::bad_alloc &) {
        display.clear();
    }
}

void LXMarkupExpander::convert(const Text &cps, Text &display) const
{
    display.clear();
    // Expanded markup is usually longer than its codes, hence the doubled reservation.
    display.reserve(cps.size() * 2);
    const size_t n = cps.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = cps[i];
        if (c == '\\' && i + 1 < n) {
            const uint32_t k = cps[i + 1];
            // Only a code character below kCodeCount, and only with a table, is expanded. A
            // shorter "\M" at the end of the text, or an out-of-range code character, passes
            // through unchanged below.
            if ((k == 'M' || k == 'm') && i + 2 < n && cps[i + 2] < kCodeCount && m_codes) {
                const uint32_t code = cps[i + 2];
                if (k == 'M') {
                    // The trademark's markup is set off by a blank unless the display already ends
                    // in one.
                    if (code == LXFeatureTrademark && !(display.size() > 0 && display.back() == ' '))
                        display += U' ';
                    // Table markup is appended and never rescanned, so braces or backslashes
                    // inside it stay as written.
                    display += m_codes[code].opening;
                } else {
                    display += m_codes[code].closing;
                }
                i += 2;
                continue;
            }
            // Any other code passes unchanged; the character after "\F", "\M" or "\m"
            // (a field digit or a code character) is never a brace to convert.
            display += static_cast<char32_t>(c);
            display += static_cast<char32_t>(k);
            ++i;
            // "\F", "\M" and "\m" each own one more character, which is copied as is. Other
            // two-letter codes copy only their letter, and the next character is scanned normally.
            if ((k == 'F' || k == 'M' || k == 'm') && i + 1 < n) {
                display += cps[i + 1];
                ++i;
            }
            continue;
        }
        if (c == '{')
            display += U"\\SI";
        else if (c == '}')
            display += U"\\sI";
        else
            display += static_cast<char32_t>(c);
    }
}

void LXMarkupExpander::getDisplayText(const LXDMIterator &iterator, lxstring &text, uint32_t flags) const
{
    // Cleared first so that at the iterator's end, where displayText writes nothing, the text is
    // empty.
    text.clear();
    try {
        displayText(iterator, text, flags);
    } catch (const std::bad_alloc &) {
        text.clear();
    }
}

void LXMarkupExpander::displayText(const LXDMIterator &iterator, lxstring &text, uint32_t flags) const
{
    if (iterator.isAtEnd())
        return;
    // Terms of other headwords can share a headword record (an expression filed under
    // one of its words, a variant spelling with the same key): such a term starts a
    // headword block of its own, or nothing on the screen would name it.
    bool first = iterator.isAtFirstTermOfHeadword();
    if (!first && !iterator.isAtBeginning()) {
        // Copies are stepped so that the caller's iterator is left where it was. The isAtBeginning
        // test keeps the copy from stepping before the first term.
        LXDMIterator previous(iterator);
        --previous;
        first = previous.isAtEnd() || !lx_sameText((*previous).getHeadword(), (*iterator).getHeadword());
    }
    // Likewise a term followed by another headword's ends its headword's block, and the line
    // end after it parts it from the next block wherever it stands in the list.
    bool last = iterator.isAtLastTermOfHeadword();
    if (!last) {
        LXDMIterator next(iterator);
        ++next;
        // Past the last term there is no next headword, so the term ends its block.
        last = next.isAtEnd() || !lx_sameText((*next).getHeadword(), (*iterator).getHeadword());
    }
    expand(*iterator, first, last, flags, text);
}

void LXMarkupExpander::expandTerm(const LXTerm &term, bool first, bool last, uint32_t flags, lxstring &text) const
{
    try {
        expand(term, first, last, flags, text);
    } catch (const std::bad_alloc &) {
        text.clear();
    }
}

void LXMarkupExpander::expand(const LXTerm &term, bool first, bool last, uint32_t flags, lxstring &text) const
{
    LXMarkupWriter w(*this);
    // MarkWords wraps headword, label and definition words as click targets. HeadwordBlock opens a
    // headword block, with the arrow, even for a term inside its headword.
    const bool mark = (flags & MarkWords) != 0;
    const bool forced = (flags & HeadwordBlock) != 0;
    const lxstring &pos = term.getPartOfSpeechName();
    // The first term of a headword gets code 4 for its part of speech, further terms code 5. This
    // applies inside usages and definition bodies alike.
    const uint32_t posCode = first ? kCodePartOfSpeechFirst : kCodePartOfSpeech;

    // Headword block, or the start of a further term of the headword.
    bool usedTE = false;
    if (first || forced) {
        // Field 0 holds the head of the term; the definitions take fields from 1 on.
        w.text("\\TM\\F0");
        // "\M" followed by a blank opens code 32 (blank is code point 32), whose row gives "\Sx".
        if (term.hasFeature(LXFeatureBoxedHeadword))
            w.text("\\M ");
        if (forced)
            w.text(kArrow);
        w.wrap(kCodeHeadword, marked(term.getHeadword(), 'W', mark));
    } else if (!pos.empty()) {
        // A further term with a part of speech starts a block of its own. usedTE records that, so
        // no blank is added before the part of speech.
        w.text("\\TE\\F0");
        usedTE = true;
    } else if (term.hasFeature(LXFeatureBoxedHeadword)) {
        w.text("\\TB\\F0");
    } else if (term.hasFeature(LXFeatureSubEntry)) {
        w.text("\\TC\\F0 ");
    } else {
        w.text("\\F0");
    }

    // Part of speech.
    if (!pos.empty()) {
        if (!usedTE)
            w.cp(' ');
        lxstring like;
        if (term.getFeature(LXFeatureLike, like)) {
            // Always code 4 (the same value as kCodePartOfSpeechFirst), for further terms too. For
            // example, pos "noun" with like "x" gives "(NOUN: \SIlike\sI \SBx\sB)".
            Text c = U"(" + upper(pos) + utf8Text(": \\SIlike\\sI \\SB") + codePoints(like) + U"\\sB)";
            w.wrap(4, c);
        } else {
            w.wrap(4, upper(pos));
        }
    }

    // The parenthetical, the pronunciations, the note.
    const LXFeatureList &features = term.getFeatures();
    // Three separate passes put parentheticals, pronunciations and notes in that order, whatever
    // their order in the feature list.
    for (LXFeatureList::const_iterator f = features.begin(); !f.isAtEnd(); ++f) {
        if (f->first == LXFeatureParenthetical)
            w.feature(LXFeatureParenthetical, f->second);
    }
    // Blocks forced by HeadwordBlock show no pronunciations. Any others are separated by commas.
    if (!forced) {
        bool firstPron = true;
        for (LXFeatureList::const_iterator f = features.begin(); !f.isAtEnd(); ++f) {
            if (f->first != LXFeaturePronunciation)
                continue;
            if (!firstPron)
                w.cp(',');
            w.pronunciation(f->second);
            firstPron = false;
        }
    }
    for (LXFeatureList::const_iterator f = features.begin(); !f.isAtEnd(); ++f) {
        if (f->first == LXFeatureNote)
            w.brackets(f->second, ", \\Sy\\SI", "\\sI\\sy");
    }

    // The other features of the term: inline labels in groups, usages, the rest in their codes.
    const bool synonyms = term.getTranslationLanguage() == LXSynonyms;
    bool group = false;
    uint32_t prevLabel = 0;
    bool firstUsage = true;
    // Features already written above are skipped here, as are Like (written with the part of
    // speech) and SeeEtc, which this loop never writes.
    for (LXFeatureList::const_iterator f = features.begin(); !f.isAtEnd(); ++f) {
        uint32_t c = f->first;
        if (c == LXFeaturePronunciation || c == LXFeatureNote || c == LXFeatureLike || c == LXFeatureSeeEtc ||
            c == LXFeatureParenthetical)
            continue;
        if (lx_isLabelFeature(c)) {
            // Consecutive labels share one parenthesised group only with synonyms, or when this
            // label or the one before is LabelJoined. So labels A then B give "(A) (B)", but with
            // B joined they give "(A B)".
            if (group && !(synonyms || c == LXFeatureLabelJoined || prevLabel == LXFeatureLabelJoined)) {
                w.text(")\\s-\\sy");
                group = false;
            }
            w.cp(' ');
            if (!group) {
                w.text("\\Sy\\S-(");
                group = true;
            }
            w.wrap(c, marked(f->second, 'W', mark));
            prevLabel = c;
            continue;
        }
        // Any other feature closes an open label group first, so the parentheses always balance.
        if (group) {
            w.text(")\\s-\\sy");
            group = false;
        }
        if (c == LXFeatureUsage) {
            // The first usage opens a paragraph with the usage mark, unless NoUsageMark is set.
            // Later usages are joined with commas.
            if (firstUsage) {
                w.text("\\TP\\Sy");
                if (!term.hasFeature(LXFeatureNoUsageMark))
                    w.text(kDiamond);
                w.text("\\sy ");
                firstUsage = false;
            } else {
                w.text("\\Sk,\\sk ");
            }
            w.wrap(LXFeatureUsage, fillPlaceholders(f->second, pos, posCode, 'W', mark));
            continue;
        }
        // Everything else is shown in its own code through the table's markup.
        w.feature(c, f->second);
    }
    if (group)
        w.text(")\\s-\\sy");

    // Definitions.
    const LXList<LXDefinition> &defs = term.getDefinitions();
    int32_t number = 0;
    int32_t numberedSenses = 0;
    int32_t subSenses = 0;
    bool teDone = false;
    bool anySemicolonGroup = false;
    bool prevHadText = false;
    bool prevHadGloss = false;
    bool prevHadQualifier = false;
    bool prevWroteLabel = false;
    bool anyText = false;
    // Starts true so that the first numbered sense gets no extra blank before its number.
    bool textSinceNumberedSense = true;
    const bool senseParagraphs = term.hasFeature(LXFeatureSenseParagraphs);
    for (LXList<LXDefinition>::const_iterator di = defs.begin(); !di.isAtEnd(); ++di) {
        const LXDefinition &d = *di;
        ++number;
        bool wroteLabel = false;
        bool wroteHeadingLabels = false;
        const bool hasText = !d.getText().empty();
        // A usage of this definition opens a paragraph only below an earlier definition's text.
        const bool earlierText = anyText;

        bool startsBlock = false;
        // At most one "\TE" per term, before the first definition carrying a reference, and only
        // with sense paragraphs or on the headword's last term.
        if (!teDone && (senseParagraphs || last) &&
            hasAny(d, {LXFeatureCrossReference, LXFeatureSeeAlso, LXFeatureBoxReference, LXFeatureSeeEtc})) {
            w.text("\\TE");
            teDone = true;
            startsBlock = true;
        }
        w.text("\\F");
        // Each definition gets its own field, numbered 1, 2, … through lx_fieldCharacter.
        w.cp(lx_fieldCharacter(static_cast<uint32_t>(number)));
        if (d.hasFeature(LXFeatureInlineSense))
            w.text("\\TC");
        // The semicolon goes only before a second or later semicolon-group definition, and not
        // right after a definition that wrote labels.
        if (d.hasFeature(LXFeatureSemicolonGroup) && anySemicolonGroup && !prevWroteLabel)
            w.cp(';');
        if (d.hasFeature(LXFeatureQualifier) && prevHadQualifier)
            w.cp(';');
        if (d.hasFeature(LXFeatureNumberedSense)) {
            w.text("\\SB\\Sb\\S<");
            if (!textSinceNumberedSense)
                w.cp(' ');
            // "\D" stands for the sense number. It stays only if the term has two or more numbered
            // senses (see the replacements at the end).
            w.text(senseParagraphs ? "\\TP\\D\\s<\\sb\\sB" : " \\D\\s<\\sb\\sB");
            ++numberedSenses;
            textSinceNumberedSense = false;
        }
        if (d.hasFeature(LXFeatureSubSense)) {
            // "\P" stands for a sub-sense number. At the end, " \P" becomes " \D" only when more
            // than one sub-sense is counted; otherwise it is removed.
            w.text("\\SB\\Sb\\S< \\P\\s<\\sb\\sB");
            ++subSenses;
        }
        // These labels are written here as italic headings with a colon, and the feature loop
        // below skips them.
        if (d.hasFeature(LXFeatureLabelsAsHeadings)) {
            for (LXFeatureList::const_iterator f = d.getFeatures().begin(); !f.isAtEnd(); ++f) {
                if (!lx_isLabelFeature(f->first))
                    continue;
                w.text(" \\SI\\Sy");
                w.text(f->second);
                w.text(":\\sy\\sI");
                wroteHeadingLabels = true;
            }
        }
        if (d.hasFeature(LXFeatureBoxReference)) {
            // Only the three language pairs tested write a box reference. Any other pair writes
            // nothing for it.
            LXLanguage from = term.getLanguage(), to = term.getTranslationLanguage();
            if ((from == LXFrench || from == LXSpanish) && to == LXEnglish)
                w.text("\\SU\xE2\x86\x92\\sU \\Skbox\\sk");
            else if (from == LXEnglish && to == LXFrench)
                w.text("\\SU\xE2\x86\x92\\sU \\Skencadr\xC3\xA9\\sk");
            else if (from == LXEnglish && to == LXSpanish)
                w.text("\\SU\xE2\x86\x92\\sU \\Skrecuadro\\sk");
        }

        // The text with its part of speech, in the definition's flagged code.
        uint32_t code = d.getOriginNumber() == LXOriginUserAdded ? kCodeUserDefinition : kCodeDefinition;
        for (LXFeatureList::const_iterator f = d.getFeatures().begin(); !f.isAtEnd(); ++f) {
            if (isDisplayCode(f->first)) {
                code = f->first;
                break;
            }
        }
        const lxstring &dpos = d.getPartOfSpeechName();
        Text body;
        // "$$" in the text is filled from the definition's own part of speech. In that case no
        // part of speech is appended.
        if (!d.getText().find("$$").isAtEnd()) {
            body = fillPlaceholders(d.getText(), dpos, posCode, 'X', mark);
        } else {
            body = marked(d.getText(), 'X', mark);
            // An inline sense only gets a trailing blank here, because its part of speech is
            // written after its features below.
            if (d.hasFeature(LXFeatureInlineSense)) {
                body += U' ';
            } else if (!dpos.empty()) {
                if (!body.empty())
                    body += U' ';
                // The first term's part of speech is upper-cased, a further term's is shown as
                // stored.
                wrapInto(body, posCode, first ? upper(dpos) : codePoints(dpos));
            }
        }
        if (!body.empty()) {
            // (Nor at the start of a block's line.)
            bool comma = hasText && prevHadText && !prevHadGloss && !wroteHeadingLabels && !startsBlock &&
                         !hasAny(d, {LXFeatureNumberedSense, LXFeatureSubSense, LXFeatureQualifier, LXFeatureExample,
                                     LXFeatureOpposites, LXFeatureLike, LXFeatureSemicolonGroup,
                                     LXFeatureSlashAlternative});
            if (comma)
                w.cp(',');
            if (!hasAny(d, {LXFeatureInlineSense, LXFeatureRunOn, LXFeatureLike, LXFeatureSlashAlternative}))
                w.blank();
            w.wrap(code, body);
        }
        if (hasText) {
            anyText = true;
            textSinceNumberedSense = true;
        }

        // The definition's own features.
        bool usage = false;
        bool dgroup = false;
        uint32_t dprev = 0;
        const bool labelsAsHeadings = d.hasFeature(LXFeatureLabelsAsHeadings);
        for (LXFeatureList::const_iterator f = d.getFeatures().begin(); !f.isAtEnd(); ++f) {
            uint32_t c = f->first;
            // Features with empty values are skipped, except the trademark, whose markup is
            // written even without content.
            if (f->second.empty() && c != LXFeatureTrademark)
                continue;
            if (c == LXFeatureLike || c == LXFeatureSeeEtc || c == LXFeatureParenthetical)
                continue;
            if (lx_isLabelFeature(c)) {
                if (labelsAsHeadings)
                    continue;
                if (dgroup && !(synonyms || c == LXFeatureLabelJoined || dprev == LXFeatureLabelJoined)) {
                    w.text(")\\s-\\sy");
                    dgroup = false;
                }
                w.cp(' ');
                if (!dgroup) {
                    w.text("\\Sy\\S-(");
                    dgroup = true;
                }
                w.wrap(c, marked(f->second, 'W', mark));
                dprev = c;
                wroteLabel = true;
                continue;
            }
            if (dgroup) {
                w.text(")\\s-\\sy");
                dgroup = false;
            }
            if (c == LXFeaturePronunciation) {
                w.pronunciation(f->second);
            } else if (c == LXFeatureNote) {
                w.cp(' ');
                w.brackets(f->second, "\\Sk\\SI", "\\sI\\sk");
            } else if (c == LXFeatureUsage) {
                if (!usage) {
                    // A usage starts a paragraph only if an earlier definition had text. Its text
                    // is neither placeholder-filled nor word-marked.
                    if (earlierText)
                        w.text("\\TP");
                    w.text("\\Sy");
                    if (!d.hasFeature(LXFeatureNoUsageMark))
                        w.text(kDiamond);
                    w.text("\\sy ");
                    usage = true;
                } else {
                    w.text("\\Sk,\\sk ");
                }
                w.wrap(LXFeatureUsage, codePoints(f->second));
                // Resets the count, so only the sub-senses after the last usage decide at the end
                // whether "\P" becomes a number.
                subSenses = 0;
            } else {
                w.feature(c, f->second);
            }
        }
        if (dgroup)
            w.text(")\\s-\\sy");
        if (d.hasFeature(LXFeatureInlineSense)) {
            w.cp(' ');
            // Code 5, the further-term part-of-speech code, follows an inline sense even on a
            // headword's first term.
            w.wrap(5, codePoints(dpos));
        }

        // These carry each definition's state into the next one's comma, semicolon and label
        // decisions.
        prevHadText = hasText;
        prevHadGloss = d.hasFeature(LXFeatureGloss);
        prevHadQualifier = d.hasFeature(LXFeatureQualifier);
        prevWroteLabel = wroteLabel;
        if (d.hasFeature(LXFeatureSemicolonGroup))
            anySemicolonGroup = true;
    }

    Text &t = w.out();
    // The last term of a headword ends its line, except in a forced block.
    if (last && !forced)
        t += U'\n';
    // With fewer than two numbered senses, no number is shown. A paragraph start on a number gets
    // the usage mark instead, then the number goes with its blanks. The longest pattern runs first
    // so the blanks go with it: " \D" before "\D" means "\S< \D" becomes "\S<", where the reverse
    // order would leave the blank.
    if (numberedSenses < 2) {
        replaceCodes(t, "\\TP\\D", "\\TP\\SP\\Sy\\SU\xE2\x8B\x84\\sU\\sy\\sP");
        replaceCodes(t, "  \\D", "");
        replaceCodes(t, " \\D", "");
        replaceCodes(t, "\\D", "");
    }
    replaceCodes(t, " \\P", subSenses > 1 ? " \\D" : "");
    Text display;
    // Conversion runs last, on the finished intermediate text, so the placeholder replacements
    // above see the codes and not their expanded markup.
    convert(t, display);
    text = toLxstring(display);
}
