/*
 * Builds a dictionary module from one or two FreeDict databases, and prints the contents of a
 * built one. buildModule gets each source's language pair from its file name, reads the verb
 * lists, then parses every article of each database. It groups articles by headword and
 * part-of-speech mark, merges each group into one LXTerm through freedictTerm, and adds the term
 * to a single LXDWriter. writeModules then writes the module, splitting it into more parts for as
 * long as the writer reports it too large, and removes files of an earlier build that are no
 * longer written. In freedictTerm, translations become definitions, and notes ride on text-less
 * carrier definitions built by carrier and addParagraphs.
 */
#include "builder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <utility>

#include "base/lxutilities.h"
#include "format/lxd.h"
#include "format/lxdwriter.h"
#include "model/lxtokenizer.h"
#include "verbmarks.h"

namespace {

// Takes the std::string as UTF-8 text.
lxstring u8(const std::string &s)
{
    return lxstring(s.c_str(), LXEncodingUtf8);
}

std::string lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values, which it does not accept.
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One database named on the command line: its path without extension, the two languages read from
// that name, and the opened database.
struct Source {
    std::string base;
    LXLanguage from = LXLanguageNone;
    LXLanguage to = LXLanguageNone;
    FreeDictDatabase db;
};

} // namespace

// "nor" and "nob" both give Norwegian; any code not in the table gives LXLanguageNone, which
// freedictLanguages then rejects.
LXLanguage freedictLanguage(const std::string &code)
{
    static const struct { const char *code; LXLanguage language; } codes[] = {
        {"eng", LXEnglish}, {"fra", LXFrench},  {"spa", LXSpanish}, {"deu", LXGerman},
        {"ita", LXItalian}, {"por", LXPortuguese}, {"nor", LXNorwegian}, {"nob", LXNorwegian},
        {"lat", LXLatin},   {"epo", LXEsperanto}, {"rus", LXRussian}, {"nld", LXDutch},
    };
    for (auto &c : codes) {
        if (code == c.code)
            return c.language;
    }
    return LXLanguageNone;
}

bool freedictLanguages(const std::string &base, LXLanguage &from, LXLanguage &to)
{
    // Only the part after the last slash or backslash counts, so "/data/freedict-eng-fra" gives
    // "freedict-eng-fra".
    std::string name = base.substr(base.find_last_of("/\\") == std::string::npos ? 0 : base.find_last_of("/\\") + 1);
    // freedict-XXX-YYY
    size_t dash2 = name.rfind('-');
    // In "freedict-eng-fra" the last dash is at 12 and the one before it at 8, so from is "eng"
    // and to is "fra". A dash at position 0 is excluded because searching from dash2 - 1 would
    // wrap around and search the whole name.
    size_t dash1 = dash2 == std::string::npos || dash2 == 0 ? std::string::npos : name.rfind('-', dash2 - 1);
    if (dash1 == std::string::npos)
        return false;
    from = freedictLanguage(name.substr(dash1 + 1, dash2 - dash1 - 1));
    to = freedictLanguage(name.substr(dash2 + 1));
    // Both codes must be known and must differ, so "freedict-nor-nob" fails because both sides map
    // to Norwegian.
    return from != LXLanguageNone && to != LXLanguageNone && from != to;
}

uint32_t freedictPartOfSpeechCode(const std::string &mark)
{
    // An empty mark gives code 1, the same code carrier() gives its text-less definitions.
    if (mark.empty())
        return 1;
    // Only the text before the first comma counts, lowercased, with trailing spaces and dots
    // dropped: "Adj., fem" becomes "adj" and so code 3.
    std::string m = lower(mark.substr(0, mark.find(',')));
    while (!m.empty() && (m.back() == ' ' || m.back() == '.'))
        m.pop_back();
    static const struct { const char *mark; uint32_t code; } marks[] = {
        {"n", 2},      {"s", 2},        {"noun", 2},         {"masc", 2},         {"fem", 2},
        {"neut", 2},   {"pl", 2},       {"sg", 2},           {"pl only", 2},      {"sg only", 2},           {"pn", 2},           {"abbreviation", 2},
        {"adj", 3},    {"adjt", 3},     {"adjective", 3},    {"adv", 4},          {"ad", 4},
        {"adverb", 4}, {"pron", 5},     {"pronoun", 5},      {"v", 6},            {"vt", 6},
        {"vi", 6},     {"vi)", 6},      {"verb", 6},         {"prep", 7},         {"preposition", 7},
        {"postposition", 7},            {"conj", 9},         {"conjunction", 9},  {"int", 10},
        {"interj", 10}, {"interjection", 10},                {"num", 11},         {"numeral", 11},
        {"art", 12},   {"article", 12},
    };
    for (auto &e : marks) {
        if (m == e.mark)
            return e.code;
    }
    // A mark not in the table but containing "pronoun", such as "personal pronoun", still counts
    // as a pronoun.
    if (m.find("pronoun") != std::string::npos)
        return 5;
    return 13;   // known to the module, of no class the engine tells apart
}

namespace {

bool hasFeatureText(const LXFeatureList &features, uint32_t code, const lxstring &text)
{
    // Linear scan for an entry with exactly this code and this text.
    for (LXFeatureList::const_iterator f = features.begin(); !f.isAtEnd(); ++f) {
        if (f->first == code && f->second == text)
            return true;
    }
    return false;
}

void addTermFeatureOnce(LXTerm &term, uint32_t code, const std::string &text)
{
    lxstring t = u8(text);
    // Keeps a pronunciation or alternative that several merged articles repeat from appearing more
    // than once on the term.
    if (!hasFeatureText(term.getFeatures(), code, t))
        term.addFeature(code, t);
}

// A definition without text that carries features: the expander writes its features
// after the definitions before it, in their own codes. A usage starts a paragraph.
LXDefinition carrier()
{
    LXDefinition d;
    // Empty text and part-of-speech code 1 mark the definition as a carrier of features only.
    d.setText(lxstring(LXEncodingUtf8));
    d.setPartOfSpeechCode(1);
    return d;
}

// The notes of a sense that go on paragraphs of their own: its notes joined in one, each
// example in its own, its references in one, as the source lists them. A usage opens a
// paragraph only after a translation: without one each note is an example block of its own.
void addParagraphs(const FreeDictNotes &notes, bool afterTranslation, LXTerm &term)
{
    // Before any translation has been seen, notes, examples and see-also lines all go into one
    // carrier as example features. Synonyms and antonyms are left to freedictTerm.
    if (!afterTranslation) {
        LXDefinition blocks = carrier();
        for (const auto &n : notes) {
            if (n.first == FreeDictNote || n.first == FreeDictExample)
                blocks.addFeature(LXFeatureExample, u8(n.second));
            else if (n.first == FreeDictSeeAlso)
                blocks.addFeature(LXFeatureExample, u8("see: " + n.second));
        }
        // An empty carrier is not added, so a sense without such notes adds no blank definition.
        if (!blocks.getFeatures().empty())
            term.addDefinition(blocks);
        return;
    }
    LXDefinition usage = carrier();
    LXDefinition references = carrier();
    std::vector<LXDefinition> examples;
    // After a translation, the output order is fixed: joined notes first, then one carrier per
    // example, then all references together.
    for (const auto &n : notes) {
        if (n.first == FreeDictNote) {
            usage.addFeature(LXFeatureUsage, u8(n.second));
        } else if (n.first == FreeDictExample) {
            examples.push_back(carrier());
            examples.back().addFeature(LXFeatureUsage, u8(n.second));
        } else if (n.first == FreeDictSeeAlso) {
            references.addFeature(LXFeatureUsage, u8("see: " + n.second));
        }
    }
    if (!usage.getFeatures().empty())
        term.addDefinition(usage);
    for (const LXDefinition &e : examples)
        term.addDefinition(e);
    if (!references.getFeatures().empty())
        term.addDefinition(references);
}

bool hasDetails(const FreeDictSense &s)
{
    // Every kind of note counts here, synonyms and antonyms included.
    return !s.notes.empty();
}

} // namespace

void freedictTerm(const FreeDictArticle &a, LXLanguage from, LXLanguage to, const BuildOptions &o, LXTerm &term)
{
    // Wraps the article in a one-element group.
    freedictTerm(std::vector<FreeDictArticle>(1, a), from, to, o, term);
}

void freedictTerm(const std::vector<FreeDictArticle> &articles, LXLanguage from, LXLanguage to,
                  const BuildOptions &o, LXTerm &term)
{
    // Cleared first, so an empty group leaves an empty term.
    term.clear();
    if (articles.empty())
        return;
    // Headword and part of speech come from the first article; buildModule groups only articles
    // whose headword and mark are equal.
    const FreeDictArticle &head = articles.front();
    term.setLanguage(from);
    term.setTranslationLanguage(to);
    term.setHeadword(u8(head.headword));
    term.setPartOfSpeechName(u8(head.partOfSpeech));
    term.setPartOfSpeechCode(freedictPartOfSpeechCode(head.partOfSpeech));

    // The senses of all articles in the source's order; notes written before any sense
    // line go with the article's first sense.
    std::vector<FreeDictSense> senses;
    for (const FreeDictArticle &a : articles) {
        if (o.pronunciations) {
            for (const std::string &p : a.pronunciations)
                addTermFeatureOnce(term, LXFeaturePronunciation, p);
        }
        for (const std::string &alt : a.alternatives)
            addTermFeatureOnce(term, LXFeatureAlternative, alt);
        // first is where this article's senses start. If the article had notes but no senses, an
        // empty sense is appended so its notes have a place. The notes are inserted at the front,
        // so they come before that sense's own notes.
        size_t first = senses.size();
        senses.insert(senses.end(), a.senses.begin(), a.senses.end());
        if (a.notes.empty())
            continue;
        // An article of examples alone ("falloir": "Il faut que ...") is a sense without translations.
        if (first == senses.size())
            senses.emplace_back();
        senses[first].notes.insert(senses[first].notes.begin(), a.notes.begin(), a.notes.end());
    }

    // Several senses with notes under them are numbered, each in a paragraph of its own,
    // so that a sense's notes never run into the next sense's translations.
    bool numbered = false;
    // Numbering needs notes switched on, more than one sense, and at least one sense with notes; a
    // single sense is never numbered.
    if (o.notes && senses.size() > 1) {
        for (const FreeDictSense &s : senses)
            numbered = numbered || hasDetails(s);
    }
    if (numbered)
        term.addFeature(LXFeatureSenseParagraphs, lxstring(LXEncodingUtf8));

    bool anyTranslation = false;
    for (const FreeDictSense &s : senses) {
        // Accumulates in sense order, so a sense that comes before the first translated one still
        // gets example blocks from addParagraphs, even when later senses have translations.
        anyTranslation = anyTranslation || !s.translations.empty();
        // Each translation is a definition with its own marks and labels; the line's
        // explanations and synonyms follow its last translation.
        for (size_t i = 0; i < s.translations.size(); ++i) {
            const FreeDictTranslation &t = s.translations[i];
            LXDefinition d;
            d.setText(u8(t.text));
            d.setPartOfSpeechName(u8(t.mark));
            d.setPartOfSpeechCode(freedictPartOfSpeechCode(t.mark));
            // Only the first translation carries the number, so a sense of three translations is
            // numbered once.
            if (i == 0 && numbered)
                d.addFeature(LXFeatureNumberedSense, lxstring(LXEncodingUtf8));
            if (o.explanations) {
                for (const std::string &l : t.labels)
                    d.addFeature(LXFeatureLabel, u8(l));
            }
            // Glosses and synonyms go on the last translation only. A sense without translations
            // skips this loop, and its synonyms go into the inline carrier below instead.
            if (i + 1 == s.translations.size()) {
                if (o.explanations) {
                    for (const std::string &g : s.glosses)
                        d.addFeature(LXFeatureExplanation, u8(g));
                }
                if (o.notes) {
                    for (const auto &n : s.notes) {
                        if (n.first == FreeDictSynonyms)
                            d.addFeature(LXFeatureSynonyms, u8(n.second));
                    }
                }
            }
            term.addDefinition(d);
        }
        // With notes off, no carrier definitions are added at all.
        if (!o.notes)
            continue;
        // Opposites (and the synonyms of a sense without translations) on its line.
        LXDefinition inlineNotes = carrier();
        for (const auto &n : s.notes) {
            if (n.first == FreeDictAntonyms)
                inlineNotes.addFeature(LXFeatureOpposites, u8(n.second));
            else if (n.first == FreeDictSynonyms && s.translations.empty())
                inlineNotes.addFeature(LXFeatureSynonyms, u8(n.second));
        }
        if (!inlineNotes.getFeatures().empty())
            term.addDefinition(inlineNotes);
        // Runs for each sense right after its translations, so the sense's paragraphs sit under
        // that sense.
        addParagraphs(s.notes, anyTranslation, term);
    }
}

bool buildModule(const BuildOptions &options, LXCompressor *compressor, LXTokenizer *tokenizer, BuildReport &report,
                 std::string &error)
{
    report = BuildReport();
    // A second database may only be the reverse direction of the first.
    if (options.sources.empty() || options.sources.size() > 2) {
        error = "one or two FreeDict databases are needed";
        return false;
    }
    if (options.output.empty()) {
        error = "no output file";
        return false;
    }
    std::vector<Source> sources(options.sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        Source &s = sources[i];
        s.base = options.sources[i];
        if (!freedictLanguages(s.base, s.from, s.to)) {
            error = s.base + ": not a FreeDict database name of two known languages (freedict-eng-fra)";
            return false;
        }
    }
    LXLanguage l1 = sources[0].from, l2 = sources[0].to;
    // Direction 0 of the module is l1, so each source's dir below is 0 when its from-language is
    // l1.
    LXUtilities::sortLanguages(l1, l2);
    if (sources.size() == 2 && (sources[1].from != sources[0].to || sources[1].to != sources[0].from)) {
        error = sources[1].base + ": not the opposite direction of " + sources[0].base;
        return false;
    }
    report.language1 = l1;
    report.language2 = l2;

    LXDWriter writer(compressor, tokenizer, l1, l2);
    writer.setPriority(options.priority);
    writer.setProduct(options.product);
    writer.setModuleVersion(options.moduleVersion);
    writer.setSparseInterval(options.sparseInterval);

    VerbLists verbs;
    // The verb lists must be read before parsing, because markInferredVerb uses them on every
    // article.
    if (!readVerbLists(options.verbModules, compressor, verbs, error))
        return false;

    for (Source &s : sources) {
        if (!s.db.open(s.base, error))
            return false;
        int dir = s.from == l1 ? 0 : 1;
        const std::vector<FreeDictIndexLine> &lines = s.db.lines();
        report.articles[dir] += static_cast<uint32_t>(lines.size());

        // Articles of one headword and part of speech become one term: find them by
        // sorting (headword, mark) pairs, then parse each group again and merge it.
        std::vector<std::pair<std::string, uint32_t>> order;
        order.reserve(lines.size());
        for (uint32_t i = 0; i < lines.size(); ++i) {
            FreeDictArticle a;
            // This first pass only checks articles and builds keys; its parsed articles are thrown
            // away. A failure reports the index line and the data offset.
            if (!freedictParseArticle(s.db.article(lines[i]), a)) {
                error = s.db.indexPath() + ":" + std::to_string(lines[i].line) + ": the article at " +
                        std::to_string(lines[i].offset) + " in " + s.db.dataPath() + " has no headword";
                return false;
            }
            markInferredVerb(a, s.from, verbs);
            order.emplace_back(a.headword + '\x01' + a.partOfSpeech, i);
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const std::pair<std::string, uint32_t> &x, const std::pair<std::string, uint32_t> &y) {
                             return x.first < y.first;
                         });
        for (size_t i = 0; i < order.size();) {
            size_t j = i;
            std::vector<FreeDictArticle> group;
            std::vector<std::string> texts;
            // A group runs while keys stay equal.
            while (j < order.size() && order[j].first == order[i].first) {
                // The index lists some articles twice under one headword: one sense each.
                std::string text = s.db.article(lines[order[j].second]);
                // Articles of identical text are merged only once. The second parse is not
                // checked, because the first pass already accepted each of these articles.
                if (std::find(texts.begin(), texts.end(), text) == texts.end()) {
                    texts.push_back(text);
                    group.emplace_back();
                    freedictParseArticle(text, group.back());
                    markInferredVerb(group.back(), s.from, verbs);
                }
                ++j;
            }
            LXTerm term;
            freedictTerm(group, s.from, s.to, options, term);
            std::string why;
            if (!writer.addTerm(term, why)) {
                // The error points at the index line of the group's first article.
                error = s.db.indexPath() + ":" + std::to_string(lines[order[i].second].line) + ": " + why;
                return false;
            }
            ++report.terms[dir];
            i = j;
        }
    }
    // Headword and part-of-speech counts are known only once the writer has written the module.
    if (!writeModules(writer, options.output, report, error))
        return false;
    report.partsOfSpeech = writer.getPartOfSpeechCount();
    return true;
}

// "out.lxd" with part 2 gives "out-2.lxd", and so does "out". A bare ".lxd" is not longer than the
// extension, so it gives ".lxd-2.lxd".
std::string modulePartPath(const std::string &output, uint32_t part)
{
    const std::string extension = ".lxd";
    const bool dotted = output.size() > extension.size() &&
                        output.compare(output.size() - extension.size(), extension.size(), extension) == 0;
    const std::string stem = dotted ? output.substr(0, output.size() - extension.size()) : output;
    return stem + "-" + std::to_string(part) + extension;
}

namespace {

// Removes the module files of an earlier build that this one does not write: the whole
// module when it is split, parts from the given number on.
void removeOtherModules(const std::string &output, bool keepWhole, uint32_t firstStalePart)
{
    if (!keepWhole)
        std::remove(output.c_str());
    // Stops at the first part number whose file cannot be removed, so a gap in the numbering
    // leaves later part files in place.
    for (uint32_t part = firstStalePart;; ++part) {
        const std::string path = modulePartPath(output, part);
        if (std::remove(path.c_str()) != 0)
            break;
    }
}

} // namespace

bool writeModules(LXDWriter &writer, const std::string &output, BuildReport &report, std::string &error)
{
    report.modules.clear();
    // Tries 1 part, then 2, and so on up to kMaxModuleParts. A single part is written to the
    // output path itself; with more parts the files are numbered from 1.
    for (uint32_t parts = 1; parts <= kMaxModuleParts; ++parts) {
        // Reset on each attempt and summed over that attempt's parts, so a failed attempt leaves
        // no count behind.
        report.headwords[0] = report.headwords[1] = 0;
        std::vector<std::string> written;
        bool ok = true;
        for (uint32_t part = 0; ok && part < parts; ++part) {
            const std::string path = parts == 1 ? output : modulePartPath(output, part + 1);
            ok = writer.writePart(path, part, parts, error);
            if (ok) {
                written.push_back(path);
                report.headwords[0] += writer.getHeadwordCount(0);
                report.headwords[1] += writer.getHeadwordCount(1);
            }
        }
        if (ok) {
            // With 3 parts, out.lxd and out-4.lxd onward are removed. With one part, out-1.lxd
            // onward are removed.
            removeOtherModules(output, parts == 1, parts == 1 ? 1 : parts + 1);
            report.modules = written;
            return true;
        }
        // Removes this attempt's files. Only a too-large failure leads to another try with one
        // part more; any other failure returns the error set by writePart.
        for (const std::string &path : written)
            std::remove(path.c_str());
        if (!writer.wasTooLarge())
            return false;
    }
    // Added to the error of the last too-large attempt.
    error += " (even in " + std::to_string(kMaxModuleParts) + " modules)";
    return false;
}

bool inspectModule(const std::string &path, LXCompressor *compressor, LXTokenizer *tokenizer, long maxTerms,
                   std::ostream &out, std::string &error)
{
    LXD d(compressor, tokenizer);
    // maxTerms 0 prints only the header and parts of speech; a negative value prints every term.
    if (!d.validate(u8(path))) {
        error = path + ": not a valid dictionary module";
        return false;
    }
    if (!d.open()) {
        error = path + ": cannot be opened";
        return false;
    }
    lxstring n1, n2;
    LXUtilities::languageToEnglishString(d.getLanguage1(), n1);
    LXUtilities::languageToEnglishString(d.getLanguage2(), n2);
    out << "module " << path << "\n";
    out << "  kind " << (d.isAdditions() ? "user additions" : "published") << ", "
        << d.getStreamFile().getStreamCount() << " streams\n";
    out << "  languages " << d.getLanguage1() << " " << n1 << ", " << d.getLanguage2() << " " << n2 << "\n";
    // The format word is printed as 8 hex digits, with its top byte shown again as the version.
    out << "  format word 0x" << std::hex << std::setw(8) << std::setfill('0') << d.getFormatWord() << std::dec
        << std::setfill(' ') << " (version 0x" << std::hex << (d.getFormatWord() >> 24) << std::dec << ", product "
        << d.getProduct() << ")\n";
    out << "  module version " << d.getModuleVersion() << ", priority " << d.getPriority() << "\n";
    out << "  headword records " << d.getHeadwordCount1() << " + " << d.getHeadwordCount2()
        << ", direction 2 at " << d.getDirection2Start() << "\n";
    for (int32_t s = 0; s < static_cast<int32_t>(d.getStreamFile().getStreamCount()); ++s) {
        const LXStream *st = d.getStreamFile().getStream(s);
        out << "  stream " << s << ": " << d.getStreamFile().getStreamSize(s) << " bytes"
            << (st && st->isCompressed() ? ", compressed" : "") << "\n";
    }
    for (LXLanguage lang : {d.getLanguage1(), d.getLanguage2()}) {
        LXList<LXPair<lxstring, uint32_t>> pos;
        d.getPartsOfSpeech(pos, lang);
        lxstring name;
        LXUtilities::languageToEnglishString(lang, name);
        out << "parts of speech of " << name << ":";
        for (LXList<LXPair<lxstring, uint32_t>>::iterator it = pos.begin(); !it.isAtEnd(); ++it)
            out << " [" << it->first << ":" << it->second << "]";
        out << "\n";
    }
    if (maxTerms == 0)
        return true;
    out << "terms:\n";
    long shown = 0;
    // A module whose second language equals the first, or is LXSynonyms, has only one direction to
    // list.
    int directions = (d.getLanguage2() == d.getLanguage1() || d.getLanguage2() == LXSynonyms) ? 1 : 2;
    uint32_t indexSize = d.getIndexSize(), termsSize = d.getTermsSize();
    for (int dir = 0; dir < directions; ++dir) {
        uint32_t start, end;
        d.getDirectionRange(dir == 0 ? d.getLanguage1() : d.getLanguage2(), start, end);
        // Each index key read gives the position of the next record; the walk stops when that
        // position does not advance, at the direction's end, or at the term limit.
        for (uint32_t h = start; h < end && h < indexSize && (maxTerms < 0 || shown < maxTerms);) {
            lxstring key;
            uint32_t next = d.readIndexKey(h, key);
            // A headword's terms follow from its index offset until a zero byte, the end of the
            // terms data, or a read that does not advance.
            for (uint32_t t = d.readIndexOffset(h);
                 t < termsSize && d.readTermsByte(t) != 0 && (maxTerms < 0 || shown < maxTerms);) {
                LXTerm term;
                uint32_t after = d.readTerm(term, h, t);
                if (after <= t)
                    break;
                term.print(out);
                ++shown;
                t = after;
            }
            if (next <= h)
                break;
            h = next;
        }
    }
    return true;
}
