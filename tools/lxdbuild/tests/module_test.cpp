// The sample modules against the FreeDict databases they were made from, and the
// builder's handling of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "builder.h"
#include "format/lxcompressor.h"
#include "format/lxd.h"
#include "freedict.h"
#include "model/lxtokenizer.h"
#include "resultlist/lxmarkupexpander.h"
#include "search/lxdatamanager.h"
#include "search/lxdmiterator.h"
#include "testing/lxtest_files.h"
#include "testing/lxtest_samples.h"
#include "testing/lxtest_text.h"
#include "verbmarks.h"

namespace {

// What the writer stores for a text: control characters as blanks.
std::string stored(const std::string &s)
{
    // Copies the text and turns each byte below 0x20 into a blank, so "a\tb" becomes "a b"; bytes
    // of multi-byte UTF-8 characters are all 0x80 or above and pass unchanged.
    std::string out = s;
    for (char &c : out) {
        // The cast matters: a plain char may be signed, and then UTF-8 bytes would read as
        // negative, pass the test and be blanked.
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    return out;
}

// The six sample dictionaries. SetUp looks each one up, and the parts-of-speech test opens every
// module of each.
const char *const kSampleNames[] = {"english-french", "english-german", "english-spanish",
                                    "english-italian", "english-portuguese", "french-german"};

// Path of a sample stored as a single file: the sample dictionary folder, then the name with
// ".lxd". Dictionaries split into several modules are found through lx_findSampleModules instead.
std::string samplePath(const char *name)
{
    return lx_sampleFolder(LXSampleDictionary) + "/" + name + ".lxd";
}

// Every module of a sample dictionary, opened (one, or the parts of a split one).
struct SampleDictionary {
    // Owns each opened module. The pointers that list() hands out stay valid only while this
    // object lives.
    std::vector<std::unique_ptr<LXD>> modules;

    // Returns false only when lx_findSampleModules finds no paths. A module that fails validate or
    // open is reported as a test failure but still kept, so modules has one entry per path. The &&
    // skips open when validate fails. Repeated calls append to modules rather than replacing them.
    bool open(const char *name, LXCompressor *compressor, LXTokenizer *tokenizer)
    {
        std::vector<std::string> paths;
        if (!lx_findSampleModules(name, paths))
            return false;
        for (const std::string &path : paths) {
            modules.emplace_back(new LXD(compressor, tokenizer));
            EXPECT_TRUE(modules.back()->validate(u8(path)) && modules.back()->open()) << path;
        }
        return true;
    }
    // Non-owning pointers in the order of modules, the form that ArticleChecker and checkDatabase
    // take.
    std::vector<LXD *> list() const
    {
        std::vector<LXD *> out;
        for (const std::unique_ptr<LXD> &m : modules)
            out.push_back(m.get());
        return out;
    }
};

// Base of a dictd database: the files are this path plus ".index", and ".dict" or ".dict.dz".
std::string freedictBase(const char *pair)
{
    return std::string(WORDMERE_FREEDICT_DIR) + "/freedict-" + pair;
}

// Modules get raw pointers to these two objects. As a fixture member, the Engine outlives every
// module that a test creates as a local.
struct Engine {
    std::unique_ptr<LXCompressor> compressor{LXCompressor::create()};
    std::unique_ptr<LXTokenizer> tokenizer{LXTokenizer::create()};
};

// Looks an article up the way a reader does: its search key through findHeadword, then
// the record of exactly that key among the collation-equal neighbours, then the term of
// its headword and part of speech in the record's run. Checks what the term holds. A
// dictionary split into several modules holds each record in one of them.
class ArticleChecker {
public:
    // The module list is copied, but the tokenizer is held by reference and must outlive the
    // checker. features chooses whether labels, explanations, notes and pronunciations are checked
    // as well as texts, marks and origin.
    ArticleChecker(const std::vector<LXD *> &modules, LXTokenizer &tokenizer, bool features)
        : m_modules(modules), m_tokenizer(tokenizer), m_features(features)
    {
    }

    ::testing::AssertionResult check(const FreeDictArticle &a, LXLanguage language)
    {
        // Tries the modules in order and stops at the first one holding the record of the exact
        // key. That module's verdict is final even when it is a failure, because a split
        // dictionary stores each record in one part only. Failures from modules without the record
        // are dropped.
        bool holds = false;
        for (LXD *module : m_modules) {
            ::testing::AssertionResult r = checkIn(*module, a, language, holds);
            if (holds)
                return r;
        }
        return ::testing::AssertionFailure() << "no record of " << a.headword << " in any module";
    }

    // Whether the term has every pronunciation of the article.
    static bool hasPronunciations(const FreeDictArticle &a, const LXTerm &term)
    {
        // An article with no pronunciations passes. Each one is compared in its stored form, with
        // control characters blanked.
        for (const std::string &p : a.pronunciations) {
            if (!hasFeature(term.getFeatures(), LXFeaturePronunciation, stored(p)))
                return false;
        }
        return true;
    }

private:
    // A code of 0 matches a feature of any code, for notes whose feature code is not fixed. The
    // text must match exactly.
    static bool hasFeature(const LXFeatureList &features, uint32_t code, const std::string &want)
    {
        for (LXFeatureList::const_iterator f = features.begin(); !f.isAtEnd(); ++f) {
            if ((code == 0 || f->first == code) && text(f->second) == want)
                return true;
        }
        return false;
    }

    // The check in one module; holds tells whether the module has the exact record.
    ::testing::AssertionResult checkIn(LXD &module, const FreeDictArticle &a, LXLanguage language, bool &holds)
    {
        holds = false;
        // The key comes from the headword as the writer stores it, so a headword holding a tab is
        // searched with a blank in its place.
        lxstring key = m_tokenizer.searchKey(u8(stored(a.headword)), language), found;
        uint32_t rs, re, h;
        // rs and re bound the records findHeadword searched, and h is the record it landed on.
        // Both walks below stay inside [rs, re).
        if (!module.findHeadword(key, language, found, rs, re, h))
            return ::testing::AssertionFailure() << "key " << text(key) << " not found";
        // Records of keys equal under the collation lie together; take the exact one.
        while (h > rs) {
            // Steps back one record at a time. indexRecordStart(h - 1, rs) gives the start of the
            // record before h, and the walk stops at the first key that differs under
            // LXLanguageNone, leaving h on the first record of the run of keys equal to this one.
            uint32_t prev = module.indexRecordStart(h - 1, rs);
            lxstring k;
            module.readIndexKey(prev, k);
            if (k.compare(key, LXLanguageNone) != 0)
                break;
            h = prev;
        }
        std::string want = text(key);
        // Then walks forward through that run comparing bytes exactly. Leaving the run means there
        // is no exact record. The next <= h test stops the loop should readIndexKey not advance.
        while (h < re) {
            lxstring k;
            uint32_t next = module.readIndexKey(h, k);
            if (text(k) == want)
                break;
            if (k.compare(key, LXLanguageNone) != 0 || next <= h)
                return ::testing::AssertionFailure() << "no record of exactly " << want;
            h = next;
        }
        // Only reached with h at re after the walk ran out of records without an exact match.
        if (h >= re)
            return ::testing::AssertionFailure() << "no record of exactly " << want;
        // From here on this module decides the result; a later failure is not retried in the other
        // modules.
        holds = true;
        std::string headword = stored(a.headword);
        // The record's terms start at its offset and run until a zero byte; readTerm returns the
        // offset of the next term. Terms under the same key with another headword or part of
        // speech are skipped, and the first term matching both is checked.
        for (uint32_t t = module.readIndexOffset(h); module.readTermsByte(t) != 0;) {
            LXTerm term;
            uint32_t next = module.readTerm(term, h, t);
            if (next <= t)
                break;
            t = next;
            if (text(term.getHeadword()) != headword || text(term.getPartOfSpeechName()) != a.partOfSpeech)
                continue;
            // A term that matches headword and part of speech but not language or key fails at
            // once instead of the search going on.
            if (term.getLanguage() != language || text(term.getSearchKey()) != want)
                return ::testing::AssertionFailure() << "languages or key of " << headword;
            return checkTerm(a, term, module.getPriority());
        }
        return ::testing::AssertionFailure() << "no term " << headword << " <" << a.partOfSpeech << "> under "
                                             << want;
    }

    // Whether the definitions from the given one on are the sense's translations, one after
    // another, each with its marks and labels; the last one carries the sense's synonyms
    // and explanations.
    bool sensesDefinitionsAt(const LXTerm &term, size_t at, const FreeDictSense &s, uint32_t priority) const
    {
        // Expects the sense as consecutive definitions from index at, one per translation. For
        // example, two translations at 3 use definitions 3 and 4, so at least 5 definitions must
        // exist.
        const LXList<LXDefinition> &defs = term.getDefinitions();
        if (at + s.translations.size() > defs.size())
            return false;
        for (size_t k = 0; k < s.translations.size(); ++k) {
            const FreeDictTranslation &t = s.translations[k];
            const LXDefinition &d = defs[static_cast<uint32_t>(at + k)];
            // Each definition must carry the translation's stored text, the translation's own mark
            // as its part-of-speech name, and the module's priority as its origin number.
            if (text(d.getText()) != stored(t.text) || text(d.getPartOfSpeechName()) != t.mark ||
                d.getOriginNumber() != priority)
                return false;
            // When features is off, the loop runs over an empty temporary vector, so labels are
            // skipped without a separate branch.
            for (const std::string &l : m_features ? t.labels : std::vector<std::string>()) {
                if (!hasFeature(d.getFeatures(), LXFeatureLabel, stored(l)))
                    return false;
            }
        }
        // With features off, or with no translations and so no last definition, nothing more is
        // checked.
        if (!m_features || s.translations.empty())
            return true;
        // Explanations and synonyms of the sense are looked for only on its last definition.
        // checkTerm looks for other note kinds on any definition.
        const LXDefinition &last = defs[static_cast<uint32_t>(at + s.translations.size() - 1)];
        for (const std::string &g : s.glosses) {
            if (!hasFeature(last.getFeatures(), LXFeatureExplanation, stored(g)))
                return false;
        }
        for (const auto &n : s.notes) {
            if (n.first == FreeDictSynonyms && !hasFeature(last.getFeatures(), LXFeatureSynonyms, stored(n.second)))
                return false;
        }
        return true;
    }

    // True when any definition of the term has a feature of that code (0 for any code) with
    // exactly that text.
    static bool anyDefinitionHas(const LXTerm &term, uint32_t code, const std::string &want)
    {
        for (LXList<LXDefinition>::const_iterator d = term.getDefinitions().begin(); !d.isAtEnd(); ++d) {
            if (hasFeature(d->getFeatures(), code, want))
                return true;
        }
        return false;
    }

    ::testing::AssertionResult checkTerm(const FreeDictArticle &a, const LXTerm &term, uint32_t priority)
    {
        // Merged articles of one headword: each translation of each sense is a definition
        // with its own marks and labels, in the sense's order; the sense's explanations and
        // synonyms are on its last translation, its other notes on the definitions after it.
        for (const FreeDictSense &s : a.senses) {
            // A sense without translations has no definitions to place and counts as found.
            // Otherwise every start index is tried, so the senses of merged articles may sit
            // anywhere in the term; their order relative to each other is not checked.
            bool found = s.translations.empty();
            for (size_t at = 0; !found && at < term.getDefinitions().size(); ++at)
                found = sensesDefinitionsAt(term, at, s, priority);
            if (!found)
                return ::testing::AssertionFailure() << a.headword << ": the sense " << s.text
                                                     << " is not there with its marks, labels and notes";
            for (const auto &n : m_features ? s.notes : FreeDictNotes()) {
                // A see-also note is expected with a "see: " prefix, so "dogs, pet dog" is looked
                // for as "see: dogs, pet dog". Synonyms are skipped here because
                // sensesDefinitionsAt already found them on the sense's last definition.
                const std::string want = (n.first == FreeDictSeeAlso ? "see: " : "") + stored(n.second);
                if (n.first != FreeDictSynonyms && !anyDefinitionHas(term, 0, want))
                    return ::testing::AssertionFailure() << a.headword << ": note " << n.second << " missing";
            }
        }
        // Pronunciations and notes at article level are checked only with features on. Article
        // notes may sit on any definition, under any feature code.
        if (m_features) {
            if (!hasPronunciations(a, term))
                return ::testing::AssertionFailure() << a.headword << ": a pronunciation is missing";
            for (const auto &n : a.notes) {
                if (!anyDefinitionHas(term, 0, stored(n.second)))
                    return ::testing::AssertionFailure() << a.headword << ": note " << n.second << " missing";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The module list is copied from the constructor argument; the tokenizer reference and the
    // features flag are fixed for the checker's life.
    std::vector<LXD *> m_modules;
    LXTokenizer &m_tokenizer;
    bool m_features;
};

// Fixture for the tests of the built sample modules. Each test opens its own modules with the
// fixture's compressor and tokenizer.
class SampleModules : public ::testing::Test {
protected:
    // Returns as soon as one sample name has no module files. Only when all six are found does it
    // assert that the compressor and tokenizer were created.
    void SetUp() override
    {
        for (const char *name : kSampleNames) {
            std::vector<std::string> paths;
            if (!lx_findSampleModules(name, paths))
                return;
        }
        ASSERT_TRUE(e.compressor && e.tokenizer);
    }

    // Checks the given index lines of a database (all when sample is 0).
    // Articles without a part of speech are expected with the verb mark when verbs lists
    // their headword, as the builder gives it.
    void checkDatabase(const std::vector<LXD *> &modules, const char *pair, bool features, size_t sample,
                       const VerbLists &verbs = VerbLists())
    {
        // Opens the database and reads its two languages from its path. It then picks index lines,
        // parses each article, applies the verb rule and checks the article against the modules in
        // the source language.
        FreeDictDatabase db;
        std::string why;
        ASSERT_TRUE(db.open(freedictBase(pair), why)) << why;
        LXLanguage from, to;
        ASSERT_TRUE(freedictLanguages(freedictBase(pair), from, to));
        std::vector<size_t> picks;
        // A sample of 0, or one at least as large as the index, checks every line in order.
        // Otherwise the indexes are drawn from a fixed-seed generator, so each run picks the same
        // lines, and a line may be drawn more than once.
        if (sample == 0 || sample >= db.lines().size()) {
            for (size_t i = 0; i < db.lines().size(); ++i)
                picks.push_back(i);
        } else {
            std::mt19937 rng(20261210);
            std::uniform_int_distribution<size_t> pick(0, db.lines().size() - 1);
            for (size_t i = 0; i < sample; ++i)
                picks.push_back(pick(rng));
        }
        ArticleChecker checker(modules, *e.tokenizer, features);
        // Only the first ten failures are reported in detail. The count covers them all and is
        // reported at the end against the number of lines checked.
        size_t failures = 0;
        for (size_t i : picks) {
            const FreeDictIndexLine &l = db.lines()[i];
            FreeDictArticle a;
            ASSERT_TRUE(freedictParseArticle(db.article(l), a)) << pair << ":" << l.line;
            // Gives articles without a part of speech the verb mark when verbs lists their
            // headword in the source language, so the expected part-of-speech name matches the
            // term the builder wrote.
            markInferredVerb(a, from, verbs);
            ::testing::AssertionResult r = checker.check(a, from);
            if (!r && ++failures <= 10)
                ADD_FAILURE() << pair << ".index:" << l.line << ": " << r.message();
        }
        EXPECT_EQ(failures, 0u) << pair << ": of " << picks.size();
    }

    // Created with each fixture instance; SetUp checks both members when all samples are found.
    Engine e;
};

TEST_F(SampleModules, EnglishFrenchHoldsEveryHeadwordOfBothIndexes)
{
    LXD module(e.compressor.get(), e.tokenizer.get());
    // The languages, product and format word are read after validate and before open, so validate
    // alone must load the header.
    ASSERT_TRUE(module.validate(u8(samplePath("english-french"))));
    EXPECT_EQ(module.getLanguage1(), LXEnglish);
    EXPECT_EQ(module.getLanguage2(), LXFrench);
    EXPECT_EQ(module.getProduct(), 10u);
    // Only the top byte of the format word is compared. The inspection test prints this module's
    // word as version 0x60, product 10.
    EXPECT_EQ(module.getFormatWord() >> 24, 0x60u);
    ASSERT_TRUE(module.open());
    // Seven streams, matching the "7 streams" that inspection prints; the index and term streams
    // must both be compressed.
    ASSERT_EQ(module.getStreamFile().getStreamCount(), 7u);
    EXPECT_TRUE(module.getStreamFile().getStream(LXD::Index)->isCompressed());
    EXPECT_TRUE(module.getStreamFile().getStream(LXD::Terms)->isCompressed());
    // The English side marks no part of speech: infinitives of the English module are verbs.
    VerbLists verbs;
    std::string lxc, why;
    // Without the English conjugation sample the test returns here, having checked only the
    // header.
    if (!lx_findSample(LXSampleConjugation, "en.lxc", lxc))
        return;
    ASSERT_TRUE(readVerbLists({lxc}, e.compressor.get(), verbs, why)) << why;
    // Both directions are checked in full (sample 0) against the one module, with every
    // annotation.
    checkDatabase({&module}, "eng-fra", true, 0, verbs);
    checkDatabase({&module}, "fra-eng", true, 0, verbs);
}

// English-German is too large for one module: complete modules of the pair, each with one
// range of each direction's headwords, the ranges in index order.
TEST_F(SampleModules, EnglishGermanIsSplitIntoCompleteModulesInHeadwordOrder)
{
    SampleDictionary de;
    // All parts of the split dictionary, opened in the order lx_findSampleModules gives.
    ASSERT_TRUE(de.open("english-german", e.compressor.get(), e.tokenizer.get()));
    // Two or more modules prove that the dictionary really is split.
    ASSERT_GE(de.modules.size(), 2u);
    uint32_t headwords = 0;
    // The last key of the previous part, for English (0) and German (1). Each part's first key
    // must not sort before it, so the parts' ranges follow index order.
    lxstring previousLast[2];
    for (size_t m = 0; m < de.modules.size(); ++m) {
        LXD &module = *de.modules[m];
        SCOPED_TRACE("part " + std::to_string(m + 1));
        EXPECT_EQ(module.getLanguage1(), LXEnglish);
        EXPECT_EQ(module.getLanguage2(), LXGerman);
        EXPECT_EQ(module.getProduct(), de.modules[0]->getProduct());
        EXPECT_EQ(module.getPriority(), de.modules[0]->getPriority());
        EXPECT_TRUE(module.getStreamFile().getStream(LXD::Terms)->isCompressed());
        // Summed over both directions of every part, and compared after the loop with a lower
        // bound.
        headwords += module.getHeadwordCount1() + module.getHeadwordCount2();
        for (int dir = 0; dir < 2; ++dir) {
            uint32_t start, end;
            // start and end bound the records of one direction. end - 1 is stepped back to its
            // record start so that the last key is read from the beginning of a record.
            module.getDirectionRange(dir ? LXGerman : LXEnglish, start, end);
            ASSERT_LT(start, end);
            lxstring first, last;
            module.readIndexKey(start, first);
            module.readIndexKey(module.indexRecordStart(end - 1, start), last);
            // Within one part, the first key must not sort after the last one.
            EXPECT_LE(first.compare(last, LXLanguageNone), 0);
            if (m > 0) {
                EXPECT_LE(previousLast[dir].compare(first, LXLanguageNone), 0)
                    << text(previousLast[dir]) << " / " << text(first);
            }
            previousLast[dir] = last;
        }
    }
    // About 460,000 and 520,000 articles, merged by headword and part of speech.
    EXPECT_GT(headwords, 300000u);
}

// Every annotation is kept: pronunciations, notes, labels and explanations, checked on a
// random sample of each direction against the FreeDict sources.
TEST_F(SampleModules, EnglishGermanHoldsEveryAnnotation)
{
    SampleDictionary de;
    ASSERT_TRUE(de.open("english-german", e.compressor.get(), e.tokenizer.get()));
    // 5000 random index lines per direction, each looked up across all parts.
    checkDatabase(de.list(), "eng-deu", true, 5000);
    checkDatabase(de.list(), "deu-eng", true, 5000);
}

// Words of each part, looked up through the data manager with every part registered, come
// with their pronunciations.
TEST_F(SampleModules, WordsOfEveryPartOfEnglishGermanShowTheirPronunciations)
{
    std::vector<std::string> paths;
    ASSERT_TRUE(lx_findSampleModules("english-german", paths));
    SampleDictionary de;
    ASSERT_TRUE(de.open("english-german", e.compressor.get(), e.tokenizer.get()));
    std::unique_ptr<LXDataManager> dm(LXDataManager::create());
    ASSERT_TRUE(dm);
    // The product of the first part is allowed for every part; each part is registered on its own
    // and must return 0.
    dm->addAllowedProduct(de.modules[0]->getProduct());
    for (const std::string &p : paths)
        ASSERT_EQ(dm->addDictionaryModule(u8(p)), 0) << p;

    FreeDictDatabase db;
    std::string why;
    ASSERT_TRUE(db.open(freedictBase("eng-deu"), why)) << why;
    const size_t wanted = 25;   // words with a pronunciation, per part
    std::vector<size_t> checked(de.modules.size(), 0);
    std::mt19937 rng(20261211);
    std::uniform_int_distribution<size_t> pick(0, db.lines().size() - 1);
    // Makes up to 200000 random draws and stops once every part has wanted words checked. Articles
    // without a pronunciation, and words of parts already full, are skipped without counting.
    for (int tries = 0; tries < 200000; ++tries) {
        if (*std::min_element(checked.begin(), checked.end()) >= wanted)
            break;
        FreeDictArticle a;
        ASSERT_TRUE(freedictParseArticle(db.article(db.lines()[pick(rng)]), a));
        if (a.pronunciations.empty())
            continue;
        // The part that holds the word.
        const lxstring key = e.tokenizer->searchKey(u8(stored(a.headword)), LXEnglish);
        // part starts at modules.size(), meaning no part yet. It is set by the first module whose
        // findHeadword lands on exactly the key, not just a collation-equal one, and that ends the
        // loop.
        size_t part = de.modules.size();
        for (size_t m = 0; m < de.modules.size() && part == de.modules.size(); ++m) {
            lxstring found;
            uint32_t rs, re, h;
            if (de.modules[m]->findHeadword(key, LXEnglish, found, rs, re, h) && text(found) == text(key))
                part = m;
        }
        ASSERT_LT(part, de.modules.size()) << a.headword << " is in no part";
        if (checked[part] >= wanted)
            continue;
        LXDMIterator it;
        // The lookup goes through the data manager across all parts. Up to 50 results are scanned
        // for one with the same stored headword and every pronunciation.
        dm->find(u8(stored(a.headword)), LXEnglish, LXGerman, de.modules[0]->getProduct(), it);
        bool shown = false;
        for (int step = 0; step < 50 && !it.isAtEnd() && !shown; ++step, ++it)
            shown = text((*it).getHeadword()) == stored(a.headword) && ArticleChecker::hasPronunciations(a, *it);
        EXPECT_TRUE(shown) << a.headword << " (part " << part + 1 << ") without its pronunciation";
        ++checked[part];
    }
    // Each part must reach exactly wanted words; one with too few pronounced words among the draws
    // fails here.
    for (size_t m = 0; m < checked.size(); ++m)
        EXPECT_EQ(checked[m], wanted) << "part " << m + 1;
}

TEST_F(SampleModules, AColdLookUpInEnglishGermanInflatesFewBlocks)
{
    // The sparse index narrows the search to about one block of the compressed headword
    // index; reading the term takes one or two blocks of the term stream.
    SampleDictionary de;
    ASSERT_TRUE(de.open("english-german", e.compressor.get(), e.tokenizer.get()));
    LXD &module = *de.modules[0];
    std::vector<std::pair<lxstring, LXLanguage>> keys;
    for (LXLanguage lang : {LXEnglish, LXGerman}) {
        uint32_t start, end;
        module.getDirectionRange(lang, start, end);
        // Collects every key of both directions by walking records from start to end with the next
        // offset that readIndexKey returns.
        for (uint32_t h = start; h < end;) {
            lxstring k;
            uint32_t next = module.readIndexKey(h, k);
            keys.emplace_back(k, lang);
            h = next;
        }
    }
    // Seed 7 fixes the 1000 keys, so the count is the same on every run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<size_t> pick(0, keys.size() - 1);
    uint64_t inflations = 0;
    const int lookups = 1000;
    for (int i = 0; i < lookups; ++i) {
        // Each lookup runs on a freshly reopened module, cold as the test name says.
        module.close();
        ASSERT_TRUE(module.open());
        const auto &k = keys[pick(rng)];
        lxstring found;
        uint32_t rs, re, h;
        ASSERT_TRUE(module.findHeadword(k.first, k.second, found, rs, re, h)) << text(k.first);
        LXTerm term;
        module.readTerm(term, h, module.readIndexOffset(h));
        EXPECT_FALSE(term.getHeadword().empty());
        for (int32_t s : {int32_t(LXD::Index), int32_t(LXD::Terms)})
            inflations += module.getStreamFile().getStream(s)->getInflateCount();
    }
    // The inflations of the index and term streams are summed over all lookups. With 1000 lookups,
    // at most 4000 in total are allowed.
    EXPECT_LE(double(inflations) / lookups, 4.0);
}

TEST_F(SampleModules, OtherPairsHoldSamplesOfBothDirections)
{
    // The Spanish, Italian and Portuguese databases mark no part of speech: their
    // headwords that are infinitives of the conjugation module are marked as verbs.
    struct { const char *name, *a, *b; LXLanguage l1, l2; const char *verbs; } samples[] = {
        {"english-spanish", "eng-spa", "spa-eng", LXEnglish, LXSpanish, "es.lxc"},
        {"english-italian", "eng-ita", "ita-eng", LXEnglish, LXItalian, "it.lxc"},
        {"english-portuguese", "eng-por", "por-eng", LXEnglish, LXPortuguese, "pt.lxc"},
        {"french-german", "fra-deu", "deu-fra", LXFrench, LXGerman, nullptr},
    };
    // Each pair is checked on 500 random lines per direction. Pairs with a conjugation file get
    // verb lists for their second language; french-german has none, so its verb lists stay empty.
    for (auto &s : samples) {
        SCOPED_TRACE(s.name);
        LXD module(e.compressor.get(), e.tokenizer.get());
        ASSERT_TRUE(module.validate(u8(samplePath(s.name))));
        EXPECT_EQ(module.getLanguage1(), s.l1);
        EXPECT_EQ(module.getLanguage2(), s.l2);
        VerbLists verbs;
        std::string lxc, why;
        if (s.verbs) {
            // A missing conjugation sample ends the whole test, so the pairs after it are not
            // checked either.
            if (!lx_findSample(LXSampleConjugation, s.verbs, lxc))
                return;
            ASSERT_TRUE(readVerbLists({lxc}, e.compressor.get(), verbs, why)) << why;
            // More than 200 infinitives are expected in the pair's second language, proof that the
            // lists were read.
            EXPECT_GT(verbs[s.l2].size(), 200u);
        }
        checkDatabase({&module}, s.a, true, 500, verbs);
        checkDatabase({&module}, s.b, true, 500, verbs);
    }
}

TEST_F(SampleModules, InfinitivesWithoutAMarkBecomeVerbsOthersStayUnmarked)
{
    // Each case pairs a headword with the mark it should carry: "v" for infinitives of the
    // conjugation lists, "" for other unmarked words.
    struct { const char *name; const char *headword; LXLanguage language; const char *mark; } cases[] = {
        {"english-spanish", "poder", LXSpanish, "v"},   {"english-spanish", "casa", LXSpanish, ""},
        {"english-portuguese", "dormir", LXPortuguese, "v"}, {"english-italian", "parlare", LXItalian, "v"},
        {"english-french", "manger", LXFrench, "v"},   {"english-french", "go", LXEnglish, "v"},
        {"english-french", "apple", LXEnglish, ""},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.headword);
        std::unique_ptr<LXDataManager> dm(LXDataManager::create());
        ASSERT_EQ(dm->addDictionaryModule(u8(samplePath(c.name))), 0);
        // English headwords are searched towards French and all others towards English, so "poder"
        // goes from Spanish to English.
        LXLanguage other = c.language == LXEnglish ? LXFrench : LXEnglish;
        LXDMIterator it;
        dm->find(u8(c.headword), c.language, other, 10, it);
        bool found = false;
        // Looks at up to 20 results. Every result with exactly this headword must have the
        // expected mark, and the code 6 that PartOfSpeechCodes expects for "v" when the mark is
        // "v".
        for (int step = 0; step < 20 && !it.isAtEnd(); ++step, ++it) {
            if (text((*it).getHeadword()) != c.headword)
                continue;
            found = true;
            EXPECT_EQ(text((*it).getPartOfSpeechName()), c.mark);
            if (std::string(c.mark) == "v")
                EXPECT_EQ((*it).getPartOfSpeechCode(), 6u);
        }
        EXPECT_TRUE(found);
    }
}

// The parts of speech offered for a user's entry are named ones: articles without a mark
// still read as having none, but the unnamed entry they refer to is no choice of either
// language. English-French's lists therefore open on a named part of speech.
TEST_F(SampleModules, PartsOfSpeechOfferedForEntriesAllHaveNames)
{
    // Every module of every sample is checked for both of its languages: no part of speech listed
    // may have an empty name.
    for (const char *name : kSampleNames) {
        SampleDictionary dictionary;
        ASSERT_TRUE(dictionary.open(name, e.compressor.get(), e.tokenizer.get())) << name;
        for (LXD *module : dictionary.list()) {
            for (LXLanguage language : {module->getLanguage1(), module->getLanguage2()}) {
                LXList<LXPair<lxstring, uint32_t>> parts;
                module->getPartsOfSpeech(parts, language);
                for (LXList<LXPair<lxstring, uint32_t>>::iterator p = parts.begin(); !p.isAtEnd(); ++p)
                    EXPECT_FALSE(p->first.empty()) << name << ", language " << language << ": code " << p->second;
            }
        }
    }

    std::unique_ptr<LXDataManager> dm(LXDataManager::create());
    ASSERT_EQ(dm->addDictionaryModule(u8(samplePath("english-french"))), 0);
    // The first entry expected in each language's additions list: "n" with code 2 for English,
    // "adj" with code 3 for French.
    const struct { LXLanguage language, other; const char *first; uint32_t code; } lists[] = {
        {LXEnglish, LXFrench, "n", 2}, {LXFrench, LXEnglish, "adj", 3},
    };
    for (auto &l : lists) {
        LXList<LXPair<lxstring, uint32_t>> parts;
        dm->getAdditionsPartsOfSpeech(parts, l.language, l.other, 10);
        ASSERT_FALSE(parts.empty()) << l.language;
        EXPECT_EQ(text(parts[0].first), l.first) << l.language;
        EXPECT_EQ(parts[0].second, l.code) << l.language;
    }
    // Still, "apple" finds a term with an empty name and code 1, the code PartOfSpeechCodes gives
    // the empty mark; that part exists for articles but is not offered as a choice.
    LXDMIterator it;
    dm->find(u8("apple"), LXEnglish, LXFrench, 10, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(text((*it).getHeadword()), "apple");
    EXPECT_EQ(text((*it).getPartOfSpeechName()), "");
    EXPECT_EQ((*it).getPartOfSpeechCode(), 1u);
}

TEST_F(SampleModules, InspectionPrintsHeaderPartsOfSpeechAndTerms)
{
    std::ostringstream out;
    std::string why;
    // Asks for the header, the parts of speech and the first 3 terms to be written to out.
    ASSERT_TRUE(inspectModule(samplePath("english-french"), e.compressor.get(), e.tokenizer.get(), 3, out, why))
        << why;
    std::string s = out.str();
    // Each of these strings must appear somewhere in the output.
    for (const char *line : {"kind published, 7 streams", "languages 1 English, 2 French",
                             "format word 0x6000000a (version 0x60, product 10)", "parts of speech of French:",
                             "[n, masc:2]", "[v:6]", "[en-->fr] a <a> [:1]", "terms:"})
        EXPECT_NE(s.find(line), std::string::npos) << line << "\n" << s;
    // Three terms: each starts a line with "[".
    size_t terms = 0;
    // Counts the lines that open with "[en-->fr]". Each search resumes one character after the
    // last match, so every match counts once.
    for (size_t p = s.find("\n[en-->fr]"); p != std::string::npos; p = s.find("\n[en-->fr]", p + 1))
        ++terms;
    EXPECT_EQ(terms, 3u);
    // A dictd index file is no module, so inspection must fail on it.
    EXPECT_FALSE(inspectModule(freedictBase("eng-fra") + ".index", e.compressor.get(), e.tokenizer.get(), 3, out,
                               why));
}

// Fixture for builds from small dictd databases written for each test.
class Builder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(e.compressor && e.tokenizer); }

    // A pair of small dictd databases in the temporary folder.
    std::string makeDatabase(const char *pair, const std::string &data, const std::string &index)
    {
        // The name ends in the language pair, since freedictLanguages reads the languages from it.
        // A .dict.dz left from an earlier case is removed, so the .dict written here is the only
        // data file.
        std::string base = testRunFolder() + "lxdbuild-freedict-" + pair;
        std::remove((base + ".dict.dz").c_str());
        writeFile(base + ".dict", data);
        writeFile(base + ".index", index);
        return base;
    }

    Engine e;
};

TEST_F(Builder, WritesAModuleFromSmallDatabasesAndMergesArticles)
{
    // The offsets and lengths are dictd base64: the first article is "A"/"i", 0 and 34 bytes; the
    // second is "i"/"f", 34 and 31; "to give up" is "BB"/"W", 65 and 22.
    std::string enfr = makeDatabase("eng-fra",
                                    "run /rʌn/ <v>\n1. courir\n2. filer\n"
                                    "run /rʌn/ <v>\ncourir, galoper\n"
                                    "to give up\nabandonner\n",
                                    "run\tA\ti\nrun\ti\tf\nto give up\tBB\tW\n00databaseinfo\tA\tB\n");
    std::string fren = makeDatabase("fra-eng", "courir /kuʁiʁ/ <v>\nrun\n", "courir\tA\tZ\n");
    BuildOptions o;
    o.output = testRunFolder() + "lxdbuild-small.lxd";
    // The sources are given as fra-eng then eng-fra, and English still becomes language 1.
    o.sources = {fren, enfr};   // either order: the pair is sorted
    o.priority = 3;
    o.product = 2;
    BuildReport r;
    std::string why;
    ASSERT_TRUE(buildModule(o, e.compressor.get(), e.tokenizer.get(), r, why)) << why;
    EXPECT_EQ(r.language1, LXEnglish);
    EXPECT_EQ(r.articles[0], 3u);   // the 00-database line is no article
    // Two English terms: the two "run <v>" articles merge into one, and "to give up" stays
    // separate.
    EXPECT_EQ(r.terms[0], 2u);      // the two "run <v>" articles merged
    EXPECT_EQ(r.terms[1], 1u);

    LXD d(e.compressor.get(), e.tokenizer.get());
    ASSERT_TRUE(d.validate(u8(o.output)));
    EXPECT_EQ(d.getProduct(), 2u);
    EXPECT_EQ(d.getPriority(), 3u);
    lxstring key;
    uint32_t rs, re, h;
    ASSERT_TRUE(d.findHeadword(u8("run"), LXEnglish, key, rs, re, h));
    LXTerm t;
    d.readTerm(t, h, d.readIndexOffset(h));
    EXPECT_EQ(text(t.getHeadword()), "run");
    EXPECT_EQ(t.getPartOfSpeechCode(), 6u);
    // Four definitions in article order: the first article's two numbered senses, then the two
    // comma-separated translations of the second.
    ASSERT_EQ(t.getDefinitions().size(), 4u);   // courir, filer, then courir and galoper
    EXPECT_EQ(text(t.getDefinitions()[2].getText()), "courir");
    EXPECT_EQ(text(t.getDefinitions()[3].getText()), "galoper");
    // Both merged articles have the same pronunciation, and the term keeps it once.
    ASSERT_EQ(t.getFeatures().size(), 1u);     // one pronunciation, not two
    // The headword "to give up" must be found through "give", and the French direction must hold
    // "courir".
    ASSERT_TRUE(d.findHeadword(u8("give"), LXEnglish, key, rs, re, h));
    ASSERT_TRUE(d.findHeadword(u8("courir"), LXFrench, key, rs, re, h));
}

// Each sense's notes follow its translations, and the expander writes them there: the
// first translation first, a sense's examples before the next sense, every gender alike.
TEST(BuilderSenses, NotesStayWithTheirSenseAndFollowItsTranslations)
{
    // Two articles of one headword: the first has two translations and a note, the second one
    // translation with a label, an example, a synonym and references.
    const char *articles[] = {
        "dog /dˈɒɡ/\nBandhaken <masc>, Reifzange <fem>\n         Note: Fassbinderei\n",
        "dog /dˈɒɡ/\nHund <masc> [zool.]\n      \"train a dog\"  - einen Hund abrichten\n"
        "   Synonym: {dawg}\n\n see: {dogs}, {pet dog}\n\n",
    };
    std::vector<FreeDictArticle> group(2);
    for (size_t i = 0; i < group.size(); ++i)
        ASSERT_TRUE(freedictParseArticle(articles[i], group[i]));
    LXTerm term;
    // Builds one term from both articles with default options.
    freedictTerm(group, LXEnglish, LXGerman, BuildOptions(), term);
    // Six definitions: Bandhaken and Reifzange, an empty-text definition for the Note, Hund, then
    // empty-text definitions for the example and the see-also references.
    ASSERT_EQ(term.getDefinitions().size(), 6u);   // two senses, a note, an example, references
    const char *texts[] = {"Bandhaken", "Reifzange", "", "Hund", "", ""};
    const char *marks[] = {"masc", "fem", "", "masc", "", ""};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(text(term.getDefinitions()[i].getText()), texts[i]) << i;
        EXPECT_EQ(text(term.getDefinitions()[i].getPartOfSpeechName()), marks[i]) << i;
    }
    // Two features on the term, one of them the sense-paragraph flag. The first definition of each
    // sense (0 and 3) is flagged as a numbered sense, and Hund, the last translation of its sense,
    // carries the synonym.
    EXPECT_TRUE(term.getFeatures().size() == 2u && term.hasFeature(LXFeatureSenseParagraphs));
    EXPECT_TRUE(term.getDefinitions()[0].hasFeature(LXFeatureNumberedSense));
    EXPECT_TRUE(term.getDefinitions()[3].hasFeature(LXFeatureNumberedSense));
    EXPECT_TRUE(term.getDefinitions()[3].hasFeature(LXFeatureSynonyms));

    const LXMarkupExpander *e = LXMarkupExpander::shared();
    ASSERT_NE(e, nullptr);
    lxstring display;
    // Expands to display text. The positions of the parts must ascend, the raw marks "<masc>" and
    // "<fem>" must not appear, and the string used for numbered paragraphs must.
    e->expandTerm(term, true, true, 0, display);
    const std::string shown = text(display);
    std::vector<size_t> at;
    for (const char *part : {"Bandhaken", "Reifzange", "Fassbinderei", "Hund", "zool.", "dawg", "train a dog",
                             "see: dogs, pet dog"}) {
        at.push_back(shown.find(part));
        ASSERT_NE(at.back(), std::string::npos) << part << " in " << shown;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << shown;
    EXPECT_EQ(shown.find("<masc>"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("<fem>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\\TP\\D"), std::string::npos) << shown;   // numbered paragraphs

    // One sense: no numbers, its example still after it.
    LXTerm one;
    // A term from the single-article overload has only one sense, so it lacks the sense-paragraph
    // flag.
    freedictTerm(group[1], LXEnglish, LXGerman, BuildOptions(), one);
    EXPECT_FALSE(one.hasFeature(LXFeatureSenseParagraphs));
    e->expandTerm(one, true, true, 0, display);
    EXPECT_LT(text(display).find("Hund"), text(display).find("train a dog"));
}

TEST_F(Builder, ReportsBadInputWithFileAndLineAndLeavesNoModule)
{
    // A valid fra-eng database: the article "courir\nrun\n" is 11 bytes, offset "A" and length
    // "L".
    std::string good = makeDatabase("fra-eng", "courir\nrun\n", "courir\tA\tL\n");
    // The bad cases: a line with no tabs; an offset "ZZ", which is 1625, far past 11 bytes of
    // data; and 2 bytes of blank lines read as an article.
    struct { const char *what; std::string data, index, message; } cases[] = {
        {"a line that does not parse", "run\ncourir\n", "run\tA\tL\nsecond line\n", ".index:2: "},
        {"an offset beyond the data", "run\ncourir\n", "run\tA\tL\nwalk\tZZ\tB\n", ".index:2: "},
        {"an article without headword", "\n\n\nrun\ncourir\n", "blank\tA\tC\n", ".index:1: "},
    };
    for (auto &c : cases) {
        std::string bad = makeDatabase("eng-fra", c.data, c.index);
        BuildOptions o;
        o.output = testRunFolder() + "lxdbuild-bad.lxd";
        // Removed before each case, so fileExists checks only this build. A failed build must
        // leave neither the module nor its ".part" file.
        std::remove(o.output.c_str());
        o.sources = {bad, good};
        BuildReport r;
        std::string why;
        EXPECT_FALSE(buildModule(o, e.compressor.get(), e.tokenizer.get(), r, why)) << c.what;
        EXPECT_NE(why.find(bad + c.message), std::string::npos) << c.what << ": " << why;
        EXPECT_FALSE(fileExists(o.output)) << c.what;
        EXPECT_FALSE(fileExists(o.output + ".part")) << c.what;
    }

    BuildOptions o;
    o.output = testRunFolder() + "lxdbuild-bad.lxd";
    BuildReport r;
    std::string why;
    // A base whose files do not exist must fail.
    o.sources = {good + "-missing"};
    EXPECT_FALSE(buildModule(o, e.compressor.get(), e.tokenizer.get(), r, why));
    // A name whose tail is no known language pair must fail, and the message must name it.
    o.sources = {testRunFolder() + "lxdbuild-freedict-fra-xyz"};
    EXPECT_FALSE(buildModule(o, e.compressor.get(), e.tokenizer.get(), r, why));
    EXPECT_NE(why.find("freedict-fra-xyz"), std::string::npos) << why;
    // The same direction twice is refused, and the message must say "opposite".
    o.sources = {good, good};   // not opposite directions
    EXPECT_FALSE(buildModule(o, e.compressor.get(), e.tokenizer.get(), r, why));
    EXPECT_NE(why.find("opposite"), std::string::npos) << why;
    EXPECT_FALSE(fileExists(o.output));
}

TEST(BuilderMarks, PartOfSpeechCodes)
{
    // The mark names that each code is expected for: "" gives 1, verb forms 6, nouns and noun
    // marks such as "sg only" 2.
    struct { const char *mark; uint32_t code; } cases[] = {
        {"", 1},         {"v", 6},        {"vt", 6},     {"v, trans", 6}, {"n", 2},
        {"n, masc", 2},  {"masc, n, sg", 2}, {"adj", 3}, {"adv", 4},      {"demonstrativePronoun", 5},
        {"prep", 7},     {"conj", 9},     {"int", 10},   {"num", 11},     {"art", 12},
        {"suffix", 13},  {"sg only", 2},  {"neut, sg only", 2},
    };
    for (auto &c : cases)
        EXPECT_EQ(freedictPartOfSpeechCode(c.mark), c.code) << c.mark;
    LXLanguage a, b;
    // The languages come from the path's last part, first then second. A single code, or one code
    // twice, is refused.
    EXPECT_TRUE(freedictLanguages("/usr/share/dictd/freedict-deu-fra", a, b));
    EXPECT_EQ(a, LXGerman);
    EXPECT_EQ(b, LXFrench);
    EXPECT_FALSE(freedictLanguages("freedict-eng", a, b));
    EXPECT_FALSE(freedictLanguages("freedict-eng-eng", a, b));
}

} // namespace
