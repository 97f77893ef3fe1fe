// Running out of memory anywhere in a change to the user's entries: the change answers false
// (or is made whole), nothing escapes as an exception, and the file keeps every entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

} // namespace
