// The user's additions module and the published one whose files could not be opened once
// (a file gone for a moment, memory running out while it opens) are found again at the
// next look-up, and the user's module takes additions again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "lxadditions_fixture.h"
#include "testing/lxfailing_new.h"

using namespace lxadditions;

namespace {

class ModulesOpenAgain : public AdditionsTest {
protected:
    void SetUp() override
    {
        AdditionsTest::SetUp();
        ASSERT_TRUE(dm->addTerm(u8("teapot"), u8("n"), 2, u8("théière"), u8("n"), 2, LXEnglish, LXFrench, 10, dir()));
        additionsPath = folder + "english-french-additions.lxd";
    }

    void expectBothModulesFound(const std::string &when)
    {
        EXPECT_EQ(lookUp(*dm, "teapot", LXEnglish, LXFrench), "teapot [n]: théière/100") << when;
        EXPECT_EQ(lookUp(*dm, "house", LXEnglish, LXFrench), "house [n]: maison/5") << when;
    }

    // Both modules' entries are found, and the user's module takes an addition and a deletion.
    void expectBothModulesWork(const std::string &when)
    {
        expectBothModulesFound(when);
        ASSERT_TRUE(dm->addTerm(u8("cup"), u8("n"), 2, u8("tasse"), u8("n"), 2, LXEnglish, LXFrench, 10, dir()))
            << when;
        EXPECT_EQ(lookUp(*dm, "cup", LXEnglish, LXFrench), "cup [n]: tasse/100") << when;
        ASSERT_TRUE(deleteUserDefinition(*dm, "cup", LXEnglish, LXFrench)) << when;
        EXPECT_EQ(lookUp(*dm, "teapot", LXEnglish, LXFrench), "teapot [n]: théière/100") << when;
    }

    std::string additionsPath;
};

TEST_F(ModulesOpenAgain, AFileAwayForAMomentIsFoundAgain)
{
    for (const std::string *path : {&additionsPath, &publishedPath}) {
        SCOPED_TRACE(*path);
        dm->closeAllDictionaries();
        const std::string away = *path + ".away";
        std::filesystem::rename(*path, away);
        lookUp(*dm, "teapot", LXEnglish, LXFrench);
        lookUp(*dm, "house", LXEnglish, LXFrench);
        std::filesystem::rename(away, *path);
        expectBothModulesWork("back in place");
    }
}

TEST_F(ModulesOpenAgain, RunningOutOfMemoryWhileTheyOpenLeavesThemForTheNextLookUp)
{
    // The look-ups themselves, without the test's own strings.
    const lxstring teapot = u8("teapot"), house = u8("house");
    auto lookUpBoth = [&] {
        for (const lxstring *word : {&teapot, &house}) {
            LXDMIterator it;
            dm->find(*word, LXEnglish, LXFrench, 10, it);
        }
    };
    dm->closeAllDictionaries();
    uint64_t allocations = 0;
    {
        const uint64_t far = UINT64_MAX / 2;
        lxtest::FailAllocation none(far);
        lookUpBoth();
        allocations = far - lxtest::failingNew().countdown;
    }
    ASSERT_GT(allocations, 0u);
    for (uint64_t at = 0; at < allocations; ++at) {
        dm->closeAllDictionaries();
        {
            lxtest::FailAllocation fail(at);
            EXPECT_NO_THROW(lookUpBoth()) << at;
        }
        expectBothModulesFound("after allocation " + std::to_string(at) + " failed");
    }
    expectBothModulesWork("after the failures");
}

} // namespace
