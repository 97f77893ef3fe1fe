/*
 * Holds the operations on the plain value types: feature lookup and merging, definition and term
 * upkeep, term ordering and equality, and a debug printout. Features are (code, text) pairs kept
 * in the order they were added, and lookups scan linearly and take the first match. Merging a term
 * adds the other term's features unless one with the same code and text is already there. A
 * definition with the same text and part-of-speech name takes the other's features; any other
 * definition is inserted by ascending origin. Equality and merging compare texts code point by
 * code point through lx_sameText, while the ordering collates in the first term's language.
 */
#include "model/lxterm.h"

#include <iostream>

#include "base/lxutilities.h"

namespace {

// Indexed by feature code. lx_featureTag guards the index with the same bound of 30, so the array
// size and that guard must change together.
const char *const featureTags[30] = {
    "!",     "?",    "??",       "???",  "????",  "ord",  "def",  "ind",  "type", "keyw",
    "categ", "pron", "usage",    "etym", "hom",   "syn",  "ant",  "altspell", "form", "dform",
    "prep",  "dprep", "con",     "dcon", "ton",   "dton", "dom",  "ddom", "dia",  "ddia",
};

// For each feature of from, scans all of into for one with the same code and identical text, and
// appends only when there is none. Features appended earlier in the loop are scanned too, so
// repeats within from are added once: into {(17,"a")} and from {(17,"a"),(17,"b"),(17,"b")} leave
// into as {(17,"a"),(17,"b")}. The cost is quadratic in the list lengths.
void mergeFeatureLists(LXFeatureList &into, const LXFeatureList &from)
{
    for (LXFeatureList::const_iterator f = from.begin(); !f.isAtEnd(); ++f) {
        bool present = false;
        for (LXFeatureList::const_iterator g = into.begin(); !g.isAtEnd() && !present; ++g)
            present = g->first == f->first && lx_sameText(g->second, f->second);
        if (!present)
            into.push_back(*f);
    }
}

// The first feature with the code wins, even when later ones share it. With no match the text is
// cleared, so a caller never reads what the string held before.
bool findFeature(const LXFeatureList &list, uint32_t code, lxstring &text)
{
    for (LXFeatureList::const_iterator f = list.begin(); !f.isAtEnd(); ++f) {
        if (f->first == code) {
            text = f->second;
            return true;
        }
    }
    text.clear();
    return false;
}

void printFeatures(std::ostream &os, const LXFeatureList &list)
{
    for (LXFeatureList::const_iterator f = list.begin(); !f.isAtEnd(); ++f) {
        // Works on a copy, so re-encoding to UTF-8 for the stream leaves the stored feature text
        // unchanged.
        lxstring t(f->second);
        t.setEncoding(LXEncodingUtf8);
        os << " (" << lx_featureTag(f->first) << ": " << t << ")";
    }
}

// A three-way comparison rather than a subtraction: a - b on unsigned values would wrap, for
// example 1 - 2.
int compareNumbers(uint32_t a, uint32_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// The term order, as -1, 0 or 1.
int compareTerms(const LXTerm &a, const LXTerm &b)
{
    // The keys in order are language, translation language, search key, blank in the headword,
    // part-of-speech code, headword and part-of-speech name. The first key that differs decides.
    // Language enums are compared as their unsigned values.
    int c = compareNumbers(static_cast<uint32_t>(a.getLanguage()), static_cast<uint32_t>(b.getLanguage()));
    if (c)
        return c;
    c = compareNumbers(static_cast<uint32_t>(a.getTranslationLanguage()),
                       static_cast<uint32_t>(b.getTranslationLanguage()));
    if (c)
        return c;
    // Only reached when both languages are equal, so collating both terms in a's language treats
    // them alike.
    LXLanguage lang = a.getLanguage();
    c = a.getSearchKey().compare(b.getSearchKey(), lang);
    if (c)
        return c;
    // A headword with a blank counts as an expression. Under the search key "dog", the terms "dog"
    // and "dog star" compare here as -1, so "dog" comes first whatever their part-of-speech codes
    // are.
    bool ea = hasBlank(a.getHeadword()), eb = hasBlank(b.getHeadword());
    if (ea != eb)
        return ea ? 1 : -1;   // single words before expressions
    c = compareNumbers(a.getPartOfSpeechCode(), b.getPartOfSpeechCode());
    if (c)
        return c;
    c = a.getHeadword().compare(b.getHeadword(), lang);
    if (c)
        return c;
    return a.getPartOfSpeechName().compare(b.getPartOfSpeechName(), lang);
}

} // namespace

const char *lx_featureTag(uint32_t code)
{
    // A code of 30 or above, including a label code such as 46, prints as "?!".
    return code < 30 ? featureTags[code] : "?!";
}

// Different lengths decide at once. Otherwise the two strings are walked in step and compared code
// point by code point, so equal text in different encodings still counts as the same. The last
// check requires both iterators to end together.
bool lx_sameText(const lxstring &a, const lxstring &b)
{
    if (a.length() != b.length())
        return false;
    lxstring_iterator i = a.begin(), j = b.begin();
    for (; !i.isAtEnd() && !j.isAtEnd(); ++i, ++j) {
        if (*i != *j)
            return false;
    }
    return i.isAtEnd() && j.isAtEnd();
}

// ---- LXDefinition

LXDefinition::LXDefinition() : m_posCode(LXPartOfSpeechAny), m_origin(LXOriginDefault) {}

// Leaves the definition as the constructor makes it: part-of-speech code Any (0) and origin
// Default (1).
void LXDefinition::clear()
{
    m_text.clear();
    m_posName.clear();
    m_posCode = LXPartOfSpeechAny;
    m_origin = LXOriginDefault;
    m_features.clear();
}

void LXDefinition::addFeature(uint32_t code, const lxstring &text)
{
    // No duplicate check is made. A second feature with the same code is kept, but getFeature only
    // ever returns the first.
    m_features.push_back(LXFeature(code, text));
}

bool LXDefinition::getFeature(uint32_t code, lxstring &text) const
{
    return findFeature(m_features, code, text);
}

bool LXDefinition::hasFeature(uint32_t code) const
{
    for (LXFeatureList::const_iterator f = m_features.begin(); !f.isAtEnd(); ++f) {
        if (f->first == code)
            return true;
    }
    return false;
}

// Delegates to mergeFeatureLists, so a feature whose code and text are both already here is
// skipped.
void LXDefinition::mergeFeatures(const LXFeatureList &other)
{
    mergeFeatureLists(m_features, other);
}

// ---- LXTerm

LXTerm::LXTerm() : m_language(LXLanguageNone), m_translationLanguage(LXLanguageNone), m_posCode(LXPartOfSpeechNone) {}

void LXTerm::clear()
{
    m_language = LXLanguageNone;
    m_translationLanguage = LXLanguageNone;
    m_searchKey.clear();
    m_headword.clear();
    m_posName.clear();
    m_posCode = LXPartOfSpeechNone;
    m_features.clear();
    m_definitions.clear();
}

void LXTerm::addFeature(uint32_t code, const lxstring &text)
{
    m_features.push_back(LXFeature(code, text));
}

bool LXTerm::getFeature(uint32_t code, lxstring &text) const
{
    return findFeature(m_features, code, text);
}

// Same scan as getFeature, without copying the text.
bool LXTerm::hasFeature(uint32_t code) const
{
    for (LXFeatureList::const_iterator f = m_features.begin(); !f.isAtEnd(); ++f) {
        if (f->first == code)
            return true;
    }
    return false;
}

// Compares the same fields as operator==. The part-of-speech code, the features and the
// definitions play no part, so two terms that differ only in those can be merged.
bool LXTerm::canBeMergedWith(const LXTerm &o) const
{
    return m_language == o.m_language && m_translationLanguage == o.m_translationLanguage &&
           lx_sameText(m_headword, o.m_headword) && lx_sameText(m_searchKey, o.m_searchKey) &&
           lx_sameText(m_posName, o.m_posName);
}

// The other's features are merged first. Then each of its definitions either merges its features
// into one of ours with the same text and part-of-speech name, or is inserted by origin.
// Definitions inserted earlier in this loop are searched as ours too, so a repeated pair within
// other ends up as one definition.
void LXTerm::merge(const LXTerm &other)
{
    mergeFeatureLists(m_features, other.m_features);
    for (LXList<LXDefinition>::const_iterator d = other.m_definitions.begin(); !d.isAtEnd(); ++d) {
        LXList<LXDefinition>::iterator mine = m_definitions.begin();
        for (; !mine.isAtEnd(); ++mine) {
            if (lx_sameText(mine->getText(), d->getText()) &&
                lx_sameText(mine->getPartOfSpeechName(), d->getPartOfSpeechName()))
                break;
        }
        if (!mine.isAtEnd()) {
            mine->mergeFeatures(d->getFeatures());
            continue;
        }
        // Before the first definition of a greater origin: lowest priority number first.
        LXList<LXDefinition>::iterator at = m_definitions.begin();
        // The test is <= rather than <, so a new definition goes after those of equal origin. With
        // origins [1,1,100] and a new one of origin 1, it is inserted at index 2, before the 100.
        while (!at.isAtEnd() && at->getOriginNumber() <= d->getOriginNumber())
            ++at;
        m_definitions.insert(at, *d);
    }
}

void LXTerm::print() const
{
    print(std::cout);
}

void LXTerm::print(std::ostream &os) const
{
    // Language abbreviations come from LXUtilities. Texts are copied and set to UTF-8 so the
    // stream receives one encoding without the term changing.
    lxstring a, b;
    LXUtilities::languageToAbbreviation(m_language, a);
    LXUtilities::languageToAbbreviation(m_translationLanguage, b);
    lxstring h(m_headword), k(m_searchKey), p(m_posName);
    h.setEncoding(LXEncodingUtf8);
    k.setEncoding(LXEncodingUtf8);
    p.setEncoding(LXEncodingUtf8);
    // Layout: "[source-->target] headword <key> [posname:code]", then each feature as " (tag:
    // text)" and a newline. Each definition follows on its own indented line in the same style.
    os << "[" << a << "-->" << b << "] " << h << " <" << k << ">" << " [" << p << ":" << m_posCode << "]";
    printFeatures(os, m_features);
    os << "\n";
    for (LXList<LXDefinition>::const_iterator d = m_definitions.begin(); !d.isAtEnd(); ++d) {
        lxstring t(d->getText()), n(d->getPartOfSpeechName());
        t.setEncoding(LXEncodingUtf8);
        n.setEncoding(LXEncodingUtf8);
        os << "    " << t << " [" << n << ":" << d->getPartOfSpeechCode() << "]";
        printFeatures(os, d->getFeatures());
        os << "\n";
    }
}

// Exact text comparison on languages, search key, headword and part-of-speech name. The code, the
// features and the definitions are not compared.
bool operator==(const LXTerm &a, const LXTerm &b)
{
    return a.getLanguage() == b.getLanguage() && a.getTranslationLanguage() == b.getTranslationLanguage() &&
           lx_sameText(a.getSearchKey(), b.getSearchKey()) && lx_sameText(a.getHeadword(), b.getHeadword()) &&
           lx_sameText(a.getPartOfSpeechName(), b.getPartOfSpeechName());
}

bool operator!=(const LXTerm &a, const LXTerm &b)
{
    return !(a == b);
}

bool operator<(const LXTerm &a, const LXTerm &b)
{
    // Ordering goes through compareTerms, which collates in the term's language and also weighs
    // the blank test and the part-of-speech code. It is therefore a different test from
    // operator==.
    return compareTerms(a, b) < 0;
}

bool operator<=(const LXTerm &a, const LXTerm &b)
{
    // Defined as "b is not less than a", so any pair that compareTerms ranks as 0 satisfies <= in
    // both directions.
    return !(b < a);
}

// ---- LXModuleType

LXModuleType::LXModuleType()
    : language1(LXLanguageNone), language2(LXLanguageNone), product(0), versionWord(0), moduleVersion(0)
{
}

bool operator==(const LXModuleType &a, const LXModuleType &b)
{
    // Only the language pair and the product are compared. The version words and the path are
    // ignored, so two files of the same module type compare equal.
    return a.language1 == b.language1 && a.language2 == b.language2 && a.product == b.product;
}

bool operator!=(const LXModuleType &a, const LXModuleType &b)
{
    return !(a == b);
}
