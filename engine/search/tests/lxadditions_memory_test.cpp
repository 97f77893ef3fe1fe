// Running out of memory anywhere in a change to the user's entries: the change answers false
// (or is made whole), nothing escapes as an exception, and the file keeps every entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lxadditions_fixture.h"
#include "testing/lxfailing_new.h"

LXTEST_DEFINE_FAILING_NEW

using namespace lxadditions;

namespace {

// How many allocations an operation makes, by running it with a failure armed too far away
// to be reached.
template <typename Operation>
uint64_t allocationsOf(Operation operation)
{
    const uint64_t far = UINT64_MAX / 2;
    lxtest::FailAllocation none(far);
    operation();
    return far - lxtest::failingNew().countdown;
}

// Every allocation in turn (or every step-th of many) fails once.
uint64_t stepFor(uint64_t allocations)
{
    return allocations > 400 ? allocations / 400 : 1;
}

TEST_F(AdditionsTest, RunningOutOfMemoryInAnAdditionLosesNothing)
{
    ASSERT_TRUE(dm->addTerm(u8("cup"), u8("n"), 2, u8("tasse"), u8("n"), 2, LXEnglish, LXFrench, 10, dir()));
    const std::string path = folder + "english-french-additions.lxd";
    const lxstring saucer = u8("saucer"), soucoupe = u8("soucoupe"), n = u8("n"), directory = dir();
    auto add = [&] { return dm->addTerm(saucer, n, 2, soucoupe, n, 2, LXEnglish, LXFrench, 10, directory); };
    auto undo = [&] {
        std::unique_ptr<LXDataManager> other = restart();
        ASSERT_TRUE(deleteUserDefinition(*other, "saucer", LXEnglish, LXFrench));
        other->closeAllDictionaries();
    };
    const uint64_t allocations = allocationsOf(add);
    undo();
    ASSERT_GT(allocations, 10u);
    for (bool failTheRest : {false, true}) {
        for (uint64_t at = 0; at < allocations; at += stepFor(allocations)) {
            const std::string before = fileBytes(path);
            bool added = false, hit = false;
            {
                lxtest::FailAllocation fail(at, failTheRest);
                EXPECT_NO_THROW(added = add()) << at;
                hit = fail.hit();
            }
            // A failure leaves the file as it was, unless the new file was in place already
            // (memory ran out reopening it): then the change is whole.
            bool stored = added;
            if (!added) {
                EXPECT_TRUE(hit) << at;
                if (fileBytes(path) != before) {
                    std::unique_ptr<LXDataManager> other = restart();
                    EXPECT_EQ(lookUp(*other, "saucer", LXEnglish, LXFrench), "saucer [n]: soucoupe/100") << at;
                    EXPECT_EQ(lookUp(*other, "soucoupe", LXFrench, LXEnglish), "soucoupe [n]: saucer/100") << at;
                    other.reset();
                    // And the module that wrote it reads it.
                    EXPECT_EQ(lookUp(*dm, "saucer", LXEnglish, LXFrench), "saucer [n]: soucoupe/100") << at;
                    EXPECT_EQ(lookUp(*dm, "cup", LXEnglish, LXFrench), "cup [n]: tasse/100") << at;
                    stored = true;
                } else {
                    // Nothing written: the module still finds what it holds.
                    EXPECT_EQ(lookUp(*dm, "cup", LXEnglish, LXFrench), "cup [n]: tasse/100") << at;
                }
            }
            if (stored)
                undo();
        }
    }
    // The file kept its entries, and takes changes.
    ASSERT_TRUE(add());
    std::unique_ptr<LXDataManager> again = restart();
    EXPECT_EQ(lookUp(*again, "saucer", LXEnglish, LXFrench), "saucer [n]: soucoupe/100");
    EXPECT_EQ(lookUp(*again, "cup", LXEnglish, LXFrench), "cup [n]: tasse/100");
    EXPECT_EQ(lookUp(*again, "tasse", LXFrench, LXEnglish), "tasse [n]: cup/100");
}

TEST_F(AdditionsTest, RunningOutOfMemoryInADeletionLosesNothing)
{
    ASSERT_TRUE(dm->addTerm(u8("cup"), u8("n"), 2, u8("tasse"), u8("n"), 2, LXEnglish, LXFrench, 10, dir()));
    ASSERT_TRUE(dm->addTerm(u8("saucer"), u8("n"), 2, u8("soucoupe"), u8("n"), 2, LXEnglish, LXFrench, 10, dir()));
    const std::string path = folder + "english-french-additions.lxd";
    // The iterator on the user's definition of "saucer" (found with memory to spare).
    auto positioned = [&](LXDataManager &manager, LXDMIterator &it) {
        manager.find(u8("saucer"), LXEnglish, LXFrench, 10, it);
        while (!it.isAtEnd() && (*it).getDefinitions().empty())
            ++it;
        return !it.isAtEnd() && it.isDefinitionModifiable(1);
    };
    uint64_t allocations = 0;
    {
        LXDMIterator it;
        ASSERT_TRUE(positioned(*dm, it));
        allocations = allocationsOf([&] { EXPECT_TRUE(it.deleteDefinition(1)); });
    }
    ASSERT_TRUE(dm->addTerm(u8("saucer"), u8("n"), 2, u8("soucoupe"), u8("n"), 2, LXEnglish, LXFrench, 10, dir()));
    ASSERT_GT(allocations, 10u);
    for (bool failTheRest : {false, true}) {
        for (uint64_t at = 0; at < allocations; at += stepFor(allocations)) {
            const std::string before = fileBytes(path);
            std::unique_ptr<LXDataManager> manager = restart();
            LXDMIterator it;
            ASSERT_TRUE(positioned(*manager, it)) << at;
            bool deleted = false, hit = false;
            {
                lxtest::FailAllocation fail(at, failTheRest);
                EXPECT_NO_THROW(deleted = it.deleteDefinition(1)) << at;
                hit = fail.hit();
            }
            it = LXDMIterator();
            manager.reset();
            if (!deleted) {
                EXPECT_TRUE(hit) << at;
            }
            if (fileBytes(path) != before) {   // deleted, or in place before memory ran out
                std::unique_ptr<LXDataManager> other = restart();
                EXPECT_EQ(lookUp(*other, "saucer", LXEnglish, LXFrench), "") << at;
                ASSERT_TRUE(other->addTerm(u8("saucer"), u8("n"), 2, u8("soucoupe"), u8("n"), 2, LXEnglish, LXFrench,
                                           10, dir()));
                other->closeAllDictionaries();
            }
        }
    }
    std::unique_ptr<LXDataManager> again = restart();
    EXPECT_EQ(lookUp(*again, "saucer", LXEnglish, LXFrench), "saucer [n]: soucoupe/100");
    EXPECT_EQ(lookUp(*again, "soucoupe", LXFrench, LXEnglish), "soucoupe [n]: saucer/100");
    EXPECT_EQ(lookUp(*again, "cup", LXEnglish, LXFrench), "cup [n]: tasse/100");
}

// Every stored term of the pair's additions module, as a fresh manager with memory to spare
// reads the file: languages, headword, key, part of speech, features and definitions; then
// the parts of speech each language lists.
std::string contents(const std::string &folder, const lxstring &directory)
{
    std::unique_ptr<LXDataManager> reader = managerOf(folder);
    LXD *module = reader->getAdditionsLXD(LXEnglish, LXFrench, 10, directory);
    if (!module)
        return "no additions module";
    auto features = [](const LXFeatureList &list) {
        std::string out;
        for (LXFeatureList::const_iterator f = list.begin(); !f.isAtEnd(); ++f)
            out += " {" + std::to_string(f->first) + " " + text(f->second) + "}";
        return out;
    };
    std::string out;
    LXList<LXTerm> terms;
    module->readAllTerms(terms);
    for (LXList<LXTerm>::const_iterator t = terms.begin(); !t.isAtEnd(); ++t) {
        out += std::to_string(t->getLanguage()) + ">" + std::to_string(t->getTranslationLanguage()) + " " +
               text(t->getHeadword()) + " <" + text(t->getSearchKey()) + "> [" + text(t->getPartOfSpeechName()) +
               " " + std::to_string(t->getPartOfSpeechCode()) + "]" + features(t->getFeatures()) + ":";
        for (LXList<LXDefinition>::const_iterator d = t->getDefinitions().begin(); !d.isAtEnd(); ++d)
            out += " " + text(d->getText()) + " [" + text(d->getPartOfSpeechName()) + " " +
                   std::to_string(d->getPartOfSpeechCode()) + "]/" + std::to_string(d->getOriginNumber()) +
                   features(d->getFeatures()) + ";";
        out += "\n";
    }
    for (LXLanguage language : {LXEnglish, LXFrench}) {
        LXList<LXPair<lxstring, uint32_t>> parts;
        module->getPartsOfSpeech(parts, language);
        out += "parts of speech " + std::to_string(language) + ":";
        for (LXList<LXPair<lxstring, uint32_t>>::const_iterator p = parts.begin(); !p.isAtEnd(); ++p)
            out += " " + text(p->first) + "=" + std::to_string(p->second);
        out += "\n";
    }
    return out;
}

void putFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a change answered: made, or refused with the out-of-memory result (which the shell
// tells the user), or refused for another reason; and whether an allocation failed while
// it ran.
enum Outcome { Made, RefusedOutOfMemory, RefusedOtherwise };
struct Answer {
    Outcome outcome;
    bool struck;
    bool operator==(const Answer &other) const { return outcome == other.outcome; }
};

// One change to the user's entries: made ready on a manager with memory to spare (an
// iterator positioned, say), then run.
typedef std::function<std::function<Outcome()>(LXDataManager &)> Change;

Change addition(const char *headword, const char *pos, const char *translation, const char *translationPos,
                const lxstring &directory)
{
    return [=](LXDataManager &m) {
        // The texts are made before the failure is armed: they are the user's, whole.
        std::shared_ptr<const lxstring[]> texts(
            new lxstring[4]{u8(headword), u8(pos), u8(translation), u8(translationPos)});
        return std::function<Outcome()>([texts, directory, &m] {
            if (m.addTerm(texts[0], texts[1], 2, texts[2], texts[3], 2, LXEnglish, LXFrench, 10, directory))
                return Made;
            return m.getLastAdditionsResult() == LXDataManager::AdditionsOutOfMemory ? RefusedOutOfMemory
                                                                                      : RefusedOtherwise;
        });
    };
}

Change deletion(const char *headword, const lxstring &directory)
{
    return [=](LXDataManager &m) {
        std::shared_ptr<LXDMIterator> it = std::make_shared<LXDMIterator>();
        m.find(u8(headword), LXEnglish, LXFrench, 10, *it);
        while (!it->isAtEnd() && !it->isDefinitionModifiable(1))
            ++*it;
        const LXD *module = m.getAdditionsLXD(LXEnglish, LXFrench, 10, directory);
        return std::function<Outcome()>([it, module] {
            if (it->deleteDefinition(1))
                return Made;
            return module->getLastWriteError() == LXD::kOutOfMemory ? RefusedOutOfMemory : RefusedOtherwise;
        });
    };
}

struct Scenario {
    const char *name;
    std::vector<Change> changes;   // run one after another by one manager
};

TEST_F(AdditionsTest, EveryFailedAllocationOfAChangeLeavesTheOldEntriesOrTheWholeChange)
{
    const lxstring directory = dir();
    ASSERT_TRUE(dm->addTerm(u8("cup"), u8("n"), 2, u8("tasse"), u8("nf"), 2, LXEnglish, LXFrench, 10, directory));
    ASSERT_TRUE(dm->addTerm(u8("spoon"), u8("n"), 2, u8("cuill\xC3\xA8re"), u8("nf"), 2, LXEnglish, LXFrench, 10,
                            directory));
    ASSERT_TRUE(dm->addTerm(u8("to stir"), u8("v"), 3, u8("remuer"), u8("v"), 3, LXEnglish, LXFrench, 10, directory));
    dm->closeAllDictionaries();
    const std::string path = folder + "english-french-additions.lxd";
    const std::string before = fileBytes(path);
    const std::string oldContents = contents(folder, directory);
    ASSERT_NE(oldContents.find("spoon <spoon> [n 2]: cuill"), std::string::npos) << oldContents;

    const Scenario scenarios[] = {
        {"an addition after a restart", {addition("saucer", "n", "soucoupe", "nf", directory)}},
        {"two additions by one manager",
         // The second merges into what the first wrote, as the module kept it.
         {addition("saucer", "n", "soucoupe", "nf", directory), addition("saucer", "n", "sous-tasse", "nf", directory)}},
        {"a deletion", {deletion("spoon", directory)}},
    };
    const std::pair<lxtest::AllocationKind, const char *> kinds[] = {
        {lxtest::AllocationKind::NoThrow, "no-throw allocation"}, {lxtest::AllocationKind::All, "allocation"}};

    for (const Scenario &scenario : scenarios) {
        // The file after the changes that answered true, each made with memory to spare.
        std::map<std::vector<bool>, std::string> expected;
        auto expectedFor = [&](const std::vector<bool> &made) -> const std::string & {
            auto found = expected.find(made);
            if (found != expected.end())
                return found->second;
            putFileBytes(path, before);
            {
                std::unique_ptr<LXDataManager> m = managerOf(folder);
                for (size_t i = 0; i < made.size(); ++i) {
                    if (made[i]) {
                        EXPECT_EQ(scenario.changes[i](*m)(), Made) << scenario.name;
                    }
                }
            }
            return expected[made] = contents(folder, directory);
        };
        // Runs the scenario on the old file with a failure armed over its changes (none when
        // `at` is empty); what each change answered, and whether anything escaped as an
        // exception.
        auto run = [&](std::optional<uint64_t> at, bool failTheRest, lxtest::AllocationKind kind, uint64_t *counted,
                       bool &threw) {
            putFileBytes(path, before);
            std::unique_ptr<LXDataManager> m = managerOf(folder);
            std::vector<std::function<Outcome()>> ready;
            for (const Change &c : scenario.changes)
                ready.push_back(c(*m));
            std::vector<Answer> answers;
            answers.reserve(ready.size());   // nothing of the test's own allocates while armed
            threw = false;
            {
                const uint64_t far = UINT64_MAX / 2;
                lxtest::FailAllocation fail(at ? *at : far, failTheRest, kind);
                try {
                    for (std::function<Outcome()> &change : ready) {
                        const uint64_t failed = lxtest::failingNew().failed;
                        const Outcome outcome = change();
                        answers.push_back(Answer{outcome, lxtest::failingNew().failed != failed});
                    }
                } catch (...) {
                    threw = true;
                }
                if (counted)
                    *counted = far - lxtest::failingNew().countdown;
            }
            return answers;
        };
        for (const auto &kind : kinds) {
            uint64_t allocations = 0;
            bool threw = false;
            const std::vector<Answer> whole = run(std::nullopt, false, kind.first, &allocations, threw);
            ASSERT_EQ(whole, std::vector<Answer>(scenario.changes.size(), Answer{Made, false})) << scenario.name;
            ASSERT_GT(allocations, 10u) << scenario.name;
            for (bool failTheRest : {false, true}) {
                std::vector<std::string> wrong;
                for (uint64_t at = 0; at < allocations; ++at) {
                    const std::vector<Answer> answers = run(at, failTheRest, kind.first, nullptr, threw);
                    std::vector<bool> made;
                    bool otherReason = false;
                    for (const Answer &a : answers) {
                        made.push_back(a.outcome == Made);
                        otherReason = otherReason || (a.struck && a.outcome == RefusedOtherwise);
                    }
                    std::string why;
                    if (threw)
                        why = "an exception";
                    else if (otherReason)
                        why = "refused, but not for want of memory";
                    else if (made == std::vector<bool>(made.size(), false) && fileBytes(path) != before)
                        why = "answered false, the file changed";
                    else if (std::filesystem::exists(path + ".part"))
                        why = "a half-written file left";
                    else if (contents(folder, directory) != expectedFor(made))
                        why = "the file does not hold what the answers say:\n" + contents(folder, directory);
                    if (!why.empty())
                        wrong.push_back(std::to_string(at) + ": " + why);
                }
                EXPECT_TRUE(wrong.empty()) << scenario.name << ", failing " << (failTheRest ? "from " : "")
                                           << "each " << kind.second << " in turn: " << wrong.size() << " of "
                                           << allocations << " failure points left the file wrong, first "
                                           << (wrong.empty() ? "" : wrong.front());
            }
        }
    }
}

} // namespace
