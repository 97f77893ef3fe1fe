/*
 * Reads FreeDict dictd databases and turns their articles into FreeDictArticle records for the
 * module builder. FreeDictDatabase::open loads the .index and the whole .dict data, inflated when
 * compressed, and checks each non-blank index line against that data; article() then slices one
 * entry's text. freedictParseArticle splits that text into a headword line (pronunciations,
 * alternatives, marks), sense lines, and the notes, examples and glosses indented under them. Each
 * sense line is further cut into translations with their own labels and marks, and
 * freedictJoinMarks normalises every set of marks so that equal sets give equal names. The helpers
 * are pure string functions with no shared state.
 */
#include "freedict.h"
#include <algorithm>

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

bool freedictDecodeNumber(const std::string &text, uint64_t &value)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.empty() || text.size() > 8)   // eight digits are 48 bits: far beyond any file here
        return false;
    // Digits accumulate most significant first: "BA" gives 1*64 + 0 = 64.
    uint64_t v = 0;
    for (char c : text) {
        // strchr would find the alphabet's terminator for a zero byte and yield digit 64, so a
        // zero byte is rejected before the lookup.
        const char *p = c ? std::strchr(alphabet, c) : nullptr;
        if (!p)
            return false;
        v = v * 64 + static_cast<uint64_t>(p - alphabet);
    }
    value = v;
    return true;
}

bool freedictInflate(const std::string &compressed, std::string &out, std::string &error)
{
    out.clear();
    // 18 bytes is the smallest gzip member: a 10-byte header and an 8-byte trailer, with the magic
    // 1F 8B first.
    if (compressed.size() < 18 || static_cast<unsigned char>(compressed[0]) != 0x1F ||
        static_cast<unsigned char>(compressed[1]) != 0x8B) {
        error = "not gzip data";
        return false;
    }
    z_stream z;
    std::memset(&z, 0, sizeof z);
    // A window of 15 plus 16 makes zlib expect and check a gzip header and trailer rather than a
    // zlib one.
    if (inflateInit2(&z, 15 + 16) != Z_OK) {
        error = "zlib could not start";
        return false;
    }
    const size_t total = compressed.size();
    size_t consumed = 0;
    char chunk[1 << 16];
    int rc = Z_OK;
    while (consumed < total) {
        // zlib counts in uInt; feed at most 1 GiB at a time.
        size_t feed = total - consumed;
        if (feed > (1u << 30))
            feed = 1u << 30;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data() + consumed));
        z.avail_in = static_cast<uInt>(feed);
        // The output is drained in 64 KiB chunks until zlib leaves room in the chunk, which means
        // it needs more input, or reports the end of a member.
        do {
            z.next_out = reinterpret_cast<Bytef *>(chunk);
            z.avail_out = sizeof chunk;
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                inflateEnd(&z);
                error = rc == Z_BUF_ERROR ? "compressed data cut short" : "corrupt compressed data";
                out.clear();
                return false;
            }
            out.append(chunk, sizeof chunk - z.avail_out);
        } while (z.avail_out == 0 && rc != Z_STREAM_END);
        // Only the bytes zlib actually took count as consumed; any rest of this feed is offered
        // again on the next pass.
        consumed += feed - z.avail_in;
        if (rc == Z_STREAM_END) {
            // Another member may follow (concatenated gzip); trailing zero padding is ignored.
            size_t rest = consumed;
            while (rest < total && compressed[rest] == 0)
                ++rest;
            if (rest >= total) {
                consumed = total;
                break;
            }
            consumed = rest;
            inflateReset(&z);
            rc = Z_OK;
        } else if (feed - z.avail_in == 0 && z.avail_out != 0) {
            break;   // no progress: input exhausted without the end of the stream
        }
    }
    inflateEnd(&z);
    // For example, a file that ends partway through a member leaves rc at Z_OK and is rejected
    // here, with the output cleared.
    if (rc != Z_STREAM_END) {
        error = "compressed data cut short";
        out.clear();
        return false;
    }
    return true;
}

bool freedictReadFile(const std::string &path, std::string &content)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only a read error fails the call. An empty file yields empty content.
    if (in.bad())
        return false;
    content = ss.str();
    return true;
}

namespace {

std::string trim(const std::string &s)
{
    // Only blanks, tabs and carriage returns are trimmed. Newlines are left alone because callers
    // have already split on them.
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return s.substr(a, b - a);
}

// Single blanks between words.
std::string squeeze(const std::string &s)
{
    std::string out;
    bool blank = false;
    // Blanks at the start are dropped because out is still empty. Blanks at the end are dropped
    // because a blank is only written before the next visible character: "  a \t b " gives "a b".
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

bool startsWith(const std::string &s, const char *head)
{
    return s.compare(0, std::strlen(head), head) == 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "12." alone: the numbering of explanations, which carries nothing.
bool isBareNumber(const std::string &s)
{
    size_t i = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    // "12." is true, while "12", "." and "12.a" are false.
    return i > 0 && i + 1 == s.size() && s[i] == '.';
}

// "3. text": length of the "3. " prefix, else 0.
size_t numberedPrefix(const std::string &s)
{
    size_t i = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    // A character must follow the blank, so "3. " on its own gives 0, as do "3.x" and "x 3. y".
    if (i > 0 && i + 1 < s.size() && s[i] == '.' && s[i + 1] == ' ')
        return i + 2;
    return 0;
}

// The annotations after a headword: " /pron/", " <pos>" and " (ALT /pron/)" groups up
// to the end of the line. Fills the article only when the whole tail parses.
bool parseHeadwordTail(const std::string &line, size_t p, FreeDictArticle &a)
{
    // Results collect in locals so that a tail that fails to parse leaves the article as it was.
    std::vector<std::string> prons, alts, marks;
    while (p < line.size()) {
        if (line[p] == ' ') {
            ++p;
            continue;
        }
        char open = line[p];
        char close = open == '/' ? '/' : open == '<' ? '>' : open == '(' ? ')' : 0;
        if (!close)
            return false;
        size_t q = line.find(close, p + 1);
        if (q == std::string::npos)
            return false;
        std::string inner = trim(line.substr(p + 1, q - p - 1));
        if (open == '/') {
            if (!inner.empty())
                prons.push_back(inner);
        } else if (open == '<') {
            if (!inner.empty())
                marks.push_back(inner);
        } else {
            // An alternative may carry its own pronunciation: "(FA /fa/)" gives the alternative
            // "FA" and adds "fa" to the headword's pronunciations.
            size_t slash = inner.find(" /");
            std::string alt = trim(slash == std::string::npos ? inner : inner.substr(0, slash));
            if (slash != std::string::npos) {
                size_t end = inner.find('/', slash + 2);
                if (end != std::string::npos && end > slash + 2)
                    prons.push_back(trim(inner.substr(slash + 2, end - slash - 2)));
            }
            if (!alt.empty())
                alts.push_back(alt);
        }
        p = q + 1;
    }
    a.pronunciations = prons;
    a.alternatives = alts;
    a.partOfSpeech = freedictJoinMarks(marks);
    return true;
}

void parseHeadwordLine(const std::string &raw, FreeDictArticle &a)
{
    std::string line = trim(raw);
    // The headword ends at the first blank from which the rest is all annotations.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == ' ' && (line[i + 1] == '/' || line[i + 1] == '<' || line[i + 1] == '(') &&
            parseHeadwordTail(line, i, a)) {
            a.headword = trim(line.substr(0, i));
            return;
        }
    }
    a.headword = line;
}

// Removes "{" and "}" around cross-referenced words: "{a}, {b}" gives "a, b".
std::string unbrace(const std::string &s)
{
    std::string out;
    for (char c : s) {
        if (c != '{' && c != '}')
            out += c;
    }
    // The squeeze removes the double blanks and edge blanks that the removed braces can leave.
    return squeeze(out);
}

// The blank left in front of a comma or semicolon by a removed mark: "Haus <neut> , Heim".
std::string tidyPunctuation(const std::string &text)
{
    std::string tidy;
    for (size_t i = 0; i < text.size(); ++i) {
        // The text arrives already squeezed, so one blank at most stands before the comma or
        // semicolon.
        if (text[i] == ' ' && i + 1 < text.size() && (text[i + 1] == ',' || text[i + 1] == ';'))
            continue;
        tidy += text[i];
    }
    return tidy;
}

// Takes the bracketed labels out of a text, each replaced by a blank: short, not nested,
// not a bare sense reference such as [1].
std::string takeLabels(const std::string &s, std::vector<std::string> &labels)
{
    std::string rest;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '[') {
            size_t q = s.find(']', i + 1);
            // A label is 1 to 30 characters with no '[' inside. An all-digit inner text such as
            // [1] stays in the text as a sense reference. The blank put in its place keeps the
            // neighbouring words apart.
            if (q != std::string::npos && q - i - 1 <= 30 && q > i + 1) {
                std::string inner = s.substr(i + 1, q - i - 1);
                bool ok = inner.find('[') == std::string::npos;
                bool digits = true;
                for (char c : inner)
                    digits = digits && isDigit(c);
                if (ok && !digits) {
                    labels.push_back(trim(inner));
                    rest += ' ';
                    i = q + 1;
                    continue;
                }
            }
        }
        rest += s[i++];
    }
    return rest;
}

// One translation: its "<mark>" groups and "[label]"s taken out.
FreeDictTranslation parseTranslation(const std::string &labelled)
{
    FreeDictTranslation t;
    const std::string piece = takeLabels(labelled, t.labels);
    std::vector<std::string> marks;
    std::string bare;
    for (size_t i = 0; i < piece.size();) {
        if (piece[i] == '<') {
            size_t q = piece.find('>', i + 1);
            // A group counts as a mark only when no other '<' opens before its '>'. Its text is
            // not trimmed here, because freedictJoinMarks trims each mark.
            if (q != std::string::npos && piece.find('<', i + 1) > q) {
                marks.push_back(piece.substr(i + 1, q - i - 1));
                bare += ' ';
                i = q + 1;
                continue;
            }
        }
        bare += piece[i++];
    }
    t.text = squeeze(bare);
    t.mark = freedictJoinMarks(marks);
    return t;
}

// A sense line (labels removed) cut into its translations at ", " and "; " outside
// brackets: "Bandhaken <masc>, Reifzange <fem>" is two translations, "etw. (a, b) tun" one.
std::vector<FreeDictTranslation> splitTranslations(const std::string &line)
{
    std::vector<FreeDictTranslation> out;
    int depth = 0;
    size_t start = 0;
    // Running one past the end turns the final position into a cut, so the last piece is parsed
    // too. Depth is never decremented below zero, so a stray closer cannot hide later cuts.
    for (size_t i = 0; i <= line.size(); ++i) {
        char c = i < line.size() ? line[i] : 0;
        if (c == '(' || c == '[' || c == '{' || c == '<')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}' || c == '>') && depth > 0)
            --depth;
        // A comma needs a following blank to cut: "1,5" stays whole, while "a, b" and "a; b"
        // split.
        bool cut = c == 0 || (depth == 0 && (c == ',' || c == ';') && i + 1 < line.size() && line[i + 1] == ' ');
        if (!cut)
            continue;
        FreeDictTranslation t = parseTranslation(line.substr(start, i - start));
        // Pieces that are empty once labels and marks are removed, such as a line ending in ", ",
        // are dropped.
        if (!t.text.empty())
            out.push_back(t);
        start = i + 1;
    }
    return out;
}

FreeDictSense parseSense(const std::string &raw)
{
    FreeDictSense sense;
    std::string s = trim(raw);
    // dictd's rendering leaves the number of the next explanation at the end: "Biene 2."
    size_t e = s.size();
    // At least three characters are needed, and the digits must follow a blank: "Biene 2." becomes
    // "Biene", while "2." alone is kept.
    if (e >= 3 && s[e - 1] == '.' && isDigit(s[e - 2])) {
        size_t d = e - 2;
        while (d > 0 && isDigit(s[d - 1]))
            --d;
        if (d > 0 && s[d - 1] == ' ')
            s = trim(s.substr(0, d - 1));
    }
    std::string rest = takeLabels(s, sense.labels);
    // Part-of-speech marks: taken out only when the whole line shares one.
    std::vector<std::string> marks;
    std::string bare;
    for (size_t i = 0; i < rest.size();) {
        if (rest[i] == '<') {
            size_t q = rest.find('>', i + 1);
            if (q != std::string::npos && rest.find('<', i + 1) > q) {
                marks.push_back(trim(rest.substr(i + 1, q - i - 1)));
                bare += ' ';
                i = q + 1;
                continue;
            }
        }
        bare += rest[i++];
    }
    // The mark is taken only if every group is the same non-empty mark. When groups differ, the
    // text keeps them, with the labels already removed.
    bool shared = !marks.empty();
    for (const std::string &m : marks)
        shared = shared && m == marks[0] && !m.empty();
    sense.text = tidyPunctuation(squeeze(shared ? bare : rest));
    if (shared)
        sense.partOfSpeech = freedictJoinMarks({marks[0]});
    // A line made only of labels and marks falls back to its squeezed original, so the sense text
    // is never empty.
    if (sense.text.empty())
        sense.text = squeeze(s);
    // The translations are cut from the line with its labels and marks still in place, because
    // parseTranslation gives each piece its own.
    sense.translations = splitTranslations(tidyPunctuation(squeeze(s)));
    if (sense.translations.empty())
        sense.translations.push_back(FreeDictTranslation{sense.text, sense.partOfSpeech, {}});
    return sense;
}

} // namespace

namespace {

// Where a mark stands in a part-of-speech name: the word class first, then what qualifies
// it, then number. Qualifiers and numbers stand in one fixed order whatever order the source
// wrote them in ("fem, masc" and "masc, fem" are one part of speech); word classes keep the
// source's order, since the first of them gives the part-of-speech code.
std::pair<int, int> markPlace(const std::string &mark)
{
    static const char *const qualifiers[] = {"masc", "fem", "neut", "trans", "intr", "refl", "tr", "pers",
                                              "rel", "inter", "poss", "dem", "indef"};
    static const char *const numbers[] = {"sg", "pl", "sg only", "pl only"};
    int i = 0;
    for (const char *n : numbers) {
        if (mark == n)
            return {2, i};
        ++i;
    }
    i = 0;
    for (const char *q : qualifiers) {
        if (mark == q)
            return {1, i};
        ++i;
    }
    // Any mark outside both lists, such as a word class, gets {0, 0}, so the stable sort below
    // keeps those marks in the source's order and before all others.
    return {0, 0};
}

} // namespace

std::string freedictJoinMarks(const std::vector<std::string> &groups)
{
    std::vector<std::string> marks;
    for (const std::string &group : groups) {
        // The loop runs to size inclusive, so a group with no comma still yields its one mark, and
        // start ends at size + 1. Repeated marks keep their first position.
        for (size_t start = 0; start <= group.size();) {
            size_t comma = group.find(',', start);
            if (comma == std::string::npos)
                comma = group.size();
            std::string mark = trim(group.substr(start, comma - start));
            if (!mark.empty() && std::find(marks.begin(), marks.end(), mark) == marks.end())
                marks.push_back(mark);
            start = comma + 1;
        }
    }
    // "sg only" says "sg" already.
    for (const char *only : {"sg", "pl"}) {
        if (std::find(marks.begin(), marks.end(), std::string(only) + " only") != marks.end())
            marks.erase(std::remove(marks.begin(), marks.end(), std::string(only)), marks.end());
    }
    std::stable_sort(marks.begin(), marks.end(),
                     [](const std::string &a, const std::string &b) { return markPlace(a) < markPlace(b); });
    std::string name;
    for (const std::string &mark : marks)
        name += (name.empty() ? "" : ", ") + mark;
    return name;
}

bool freedictParseArticle(const std::string &text, FreeDictArticle &a)
{
    // The article is reset first, so a false return leaves it empty.
    a = FreeDictArticle();
    std::vector<std::string> lines;
    {
        size_t p = 0;
        // The loop runs to size inclusive, so text ending in a newline gives a final empty line,
        // which the blank-line branch skips.
        while (p <= text.size()) {
            size_t q = text.find('\n', p);
            if (q == std::string::npos)
                q = text.size();
            lines.push_back(text.substr(p, q - p));
            p = q + 1;
        }
    }
    size_t first = 0;
    while (first < lines.size() && trim(lines[first]).empty())
        ++first;
    if (first == lines.size())
        return false;
    parseHeadwordLine(lines[first], a);
    if (a.headword.empty())
        return false;

    // What is written under a sense line belongs to that sense.
    auto notesHere = [&a]() -> FreeDictNotes & { return a.senses.empty() ? a.notes : a.senses.back().notes; };
    // A blank line or a note ends the pairing of an example with its translation line.
    bool afterExample = false;
    for (size_t i = first + 1; i < lines.size(); ++i) {
        const std::string &raw = lines[i];
        std::string s = trim(raw);
        if (s.empty()) {
            afterExample = false;
            continue;
        }
        size_t indent = raw.find_first_not_of(" \t");
        // Numbering lines on their own are skipped wherever they are indented.
        if (isBareNumber(s))
            continue;
        if (indent >= 1) {
            struct { const char *head; FreeDictNoteKind kind; } heads[] = {
                {"Synonyms:", FreeDictSynonyms}, {"Synonym:", FreeDictSynonyms},
                {"Antonyms:", FreeDictAntonyms}, {"Antonym:", FreeDictAntonyms},
                {"see:", FreeDictSeeAlso},       {"Note:", FreeDictNote},
            };
            bool done = false;
            for (auto &h : heads) {
                if (startsWith(s, h.head)) {
                    std::string body = unbrace(s.substr(std::strlen(h.head)));
                    if (!body.empty())
                        notesHere().emplace_back(h.kind, body);
                    done = true;
                    break;
                }
            }
            if (done) {
                afterExample = false;
                continue;
            }
            // An example needs an indent of at least two and must start with a quote. Other
            // indented lines fall through and are treated as glosses or senses.
            if (indent >= 2 && s[0] == '"') {
                notesHere().emplace_back(FreeDictExample, squeeze(s));
                afterExample = true;
                continue;
            }
            if (afterExample && !notesHere().empty()) {
                // The translation of an example, on the line under it.
                notesHere().back().second += " - " + squeeze(s);
                afterExample = false;
                continue;
            }
        }
        afterExample = false;
        // Only an unindented numbered line opens a new sense. Before any sense, the first content
        // line becomes one; later unnumbered lines are glosses of the last sense.
        size_t num = indent == 0 ? numberedPrefix(s) : 0;
        if (num) {
            a.senses.push_back(parseSense(s.substr(num)));
        } else if (a.senses.empty()) {
            a.senses.push_back(parseSense(s));
        } else {
            a.senses.back().glosses.push_back(squeeze(s));
        }
    }
    return true;
}

bool FreeDictDatabase::open(const std::string &base, std::string &error)
{
    // Clearing first means that a failed open leaves no lines or data from an earlier open.
    m_lines.clear();
    m_data.clear();
    m_indexPath = base + ".index";
    std::string index;
    if (!freedictReadFile(m_indexPath, index)) {
        error = m_indexPath + ": cannot be read";
        return false;
    }
    m_dataPath = base + ".dict.dz";
    std::string raw;
    // The compressed .dict.dz is preferred. The plain .dict is tried only when .dict.dz cannot be
    // read, and an error then names the .dict.dz file.
    if (freedictReadFile(m_dataPath, raw)) {
        std::string why;
        if (!freedictInflate(raw, m_data, why)) {
            error = m_dataPath + ": " + why;
            return false;
        }
    } else {
        m_dataPath = base + ".dict";
        if (!freedictReadFile(m_dataPath, m_data)) {
            error = base + ".dict.dz: cannot be read";
            return false;
        }
    }

    uint32_t lineNo = 0;
    size_t p = 0;
    while (p < index.size()) {
        size_t q = index.find('\n', p);
        if (q == std::string::npos)
            q = index.size();
        std::string line = index.substr(p, q - p);
        p = q + 1;
        // Blank lines are still counted, so the line numbers in error messages match the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        size_t t1 = line.find('\t');
        size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        FreeDictIndexLine l;
        l.line = lineNo;
        std::string where = m_indexPath + ":" + std::to_string(lineNo) + ": ";
        // A line needs exactly two tabs, and both numbers must decode. Any bad line fails the
        // whole open and empties the lines.
        if (t2 == std::string::npos || line.find('\t', t2 + 1) != std::string::npos ||
            !freedictDecodeNumber(line.substr(t1 + 1, t2 - t1 - 1), l.offset) ||
            !freedictDecodeNumber(line.substr(t2 + 1), l.length)) {
            error = where + "not a line of headword, offset and length";
            m_lines.clear();
            return false;
        }
        l.headword = line.substr(0, t1);
        // Comparing the length with the remaining bytes avoids an offset plus length that could
        // wrap.
        if (l.offset > m_data.size() || l.length > m_data.size() - l.offset) {
            error = where + "article at " + std::to_string(l.offset) + "+" + std::to_string(l.length) +
                    " lies beyond the " + std::to_string(m_data.size()) + " bytes of " + m_dataPath;
            m_lines.clear();
            return false;
        }
        // dictd's own pseudo-entries (00-database-info and the like) are no headwords.
        if (startsWith(l.headword, "00database") || startsWith(l.headword, "00-database"))
            continue;
        m_lines.push_back(l);
    }
    return true;
}

std::string FreeDictDatabase::article(const FreeDictIndexLine &line) const
{
    // An out-of-range line gives an empty string rather than a partial slice.
    if (line.offset > m_data.size() || line.length > m_data.size() - line.offset)
        return std::string();
    return m_data.substr(static_cast<size_t>(line.offset), static_cast<size_t>(line.length));
}
