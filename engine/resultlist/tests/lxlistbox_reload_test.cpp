// The result list over a module set that is cleared and loaded again (the program's module
// scan after a download or an update): the list must never read a position into a module
// that the reload freed, and shows the words of the modules loaded since. Run under
// AddressSanitizer, a stale position is a heap-use-after-free.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search/lxdatamanager.h"
#include "testing/lxtest_samples.h"
#include "testing/lxtest_text.h"
#include "testrenderer.h"

namespace {

class ListReloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm.reset(LXDataManager::create());
        ASSERT_TRUE(dm);
        if (!scan({"english-french"}))
            return;
        r.reset(new TestRenderer(dm.get(), LXLRectangle(0, 0, 300, 200)));
        r->setLanguages(LXEnglish, LXFrench, 10, false);
        r->setCaption(0, u8("Type a word"));
        r->setCaption(2, u8("No entry for <SEARCHSTRING>"));
        r->setCaption(3, u8("Did you mean <SEARCHSTRING>?"));
        r->setCaption(4, u8("Search finished"));
        r->setCaption(5, u8("Searching"));
    }

    // What the program's module scan does: the data manager cleared (every module deleted),
    // the products accepted again and the named samples' modules registered.
    bool scan(const std::vector<std::string> &names)
    {
        dm->clear();
        dm->setPlatform(3);
        for (uint32_t product : {10u, 8u, 9u})
            dm->addAllowedProduct(product);
        for (const std::string &name : names) {
            std::vector<std::string> paths;
            if (!lx_findSampleModules(name, paths))
                return false;
            for (const std::string &path : paths)
                EXPECT_EQ(dm->addDictionaryModule(u8(path)), 0) << path;
        }
        return true;
    }

    std::string visible() const { return testUtf8(r->getVisibleString()); }

    // Scrolls by lines and pages, drags the thumb, clicks and hit-tests: everything that
    // walks the result positions.
    void exercise()
    {
        for (int type : {LXLEventLineDown, LXLEventPageDown, LXLEventLineDown, LXLEventPageUp, LXLEventLineUp})
            EXPECT_TRUE(r->handleScrollEvent(type, 0));
        EXPECT_TRUE(r->handleScrollEvent(LXLEventThumb, static_cast<uint32_t>(r->getScrollBarMax() / 2)));
        r->onPenDown(40, 15);
        r->onPenMove(60, 15);
        r->onPenUp(60, 15);
        LXDMIterator position;
        int32_t definition = 0, counter = 0, kind = 0;
        LXListIterator<LXLCharInfo> cell, start;
        r->pointToCharPosition(30, 25, position, definition, cell, start, counter, kind);
        r->goDown();
        r->goUp();
        r->refresh();
    }

    std::unique_ptr<LXDataManager> dm;
    std::unique_ptr<TestRenderer> r;
};

TEST_F(ListReloadTest, BrowseListScrollsPagesAndHitTestsAfterTheModulesAreLoadedAgain)
{
    if (!r)
        return;
    r->setSearchType(LXListBox::Browse);
    r->find(u8("house"), LXEnglish);
    r->refresh();
    // Scrolled away from the word, so that the list holds positions it fetched itself.
    for (int i = 0; i < 3; ++i)
        r->handleScrollEvent(LXLEventPageDown, 0);
    r->handleScrollEvent(LXLEventPageUp, 0);
    r->handleScrollEvent(LXLEventLineDown, 0);
    const std::string before = visible();
    ASSERT_NE(before, "");
    ASSERT_EQ(before.find("house"), std::string::npos) << before;

    // As a module download does it: the modules closed and the list told, which then has
    // nothing to show; then the modules loaded again and the list told again.
    dm->clear();
    r->followModuleSet();
    r->refresh();
    ASSERT_TRUE(scan({"english-french"}));
    r->followModuleSet();
    // Painted again, the list shows the reloaded module's words where the user had scrolled
    // to, not back at the searched word.
    r->refresh();
    EXPECT_EQ(visible(), before);
    EXPECT_EQ(r->getSearchType(), LXListBox::Browse);
    exercise();
}

TEST_F(ListReloadTest, BrowseListKeepsItsPlaceWhileItsModulesAreAwayUntilTheNextSearch)
{
    if (!r)
        return;
    r->setSearchType(LXListBox::Browse);
    r->find(u8("garden"), LXEnglish);
    r->refresh();
    r->handleScrollEvent(LXLEventPageDown, 0);
    const std::string before = visible();
    ASSERT_NE(before, "");

    // Another pair's module joins: this pair's list is the same, at the same place.
    ASSERT_TRUE(scan({"english-french", "english-german"}));
    r->refresh();
    EXPECT_EQ(visible(), before);

    // This pair's modules gone: nothing of them is shown, however the list is scrolled.
    ASSERT_TRUE(scan({"english-german"}));
    r->refresh();
    EXPECT_EQ(visible().find("gasoline"), std::string::npos) << visible();
    exercise();
    // Back: the list is where the user left it.
    ASSERT_TRUE(scan({"english-french"}));
    r->refresh();
    EXPECT_EQ(visible(), before);

    // A new search forgets the place: gone and back, the list shows the new word.
    r->find(u8("garden"), LXEnglish);
    ASSERT_TRUE(scan({}));
    r->refresh();
    ASSERT_TRUE(scan({"english-french"}));
    r->refresh();
    EXPECT_EQ(visible().rfind("garden", 0), 0u) << visible();
    exercise();
}

TEST_F(ListReloadTest, EveryListTypeDropsItsPositionsWhenTheModuleSetChanges)
{
    if (!r)
        return;
    struct Case {
        LXListBox::SearchType type;
        const char *text;
    };
    const Case cases[] = {{LXListBox::Browse, "house"}, {LXListBox::StemSearch, "houses"},
                          {LXListBox::StemSearch, "hosue"}, {LXListBox::RegexSearch, "hous*"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(scan({"english-french"}));
        r->setSearchType(c.type);
        r->find(u8(c.text), LXEnglish);
        if (c.type == LXListBox::RegexSearch) {
            for (int steps = 0; steps < 200000 && r->continueRegexSearch(); ++steps) {
            }
        }
        r->refresh();
        r->handleScrollEvent(LXLEventPageDown, 0);
        ASSERT_NE(visible(), "");
        const std::string before = visible();

        // Every module gone: the list holds nothing that points into them.
        ASSERT_TRUE(scan({}));
        exercise();
        EXPECT_FALSE(r->continueRegexSearch());
        for (LXListConstIterator<LXDMIterator> p = r->getResultPositions().begin(); !p.isAtEnd(); ++p)
            EXPECT_TRUE(p->getIterators().empty());
        EXPECT_FALSE(r->isSelectedDefinitionModifiable());

        // Back again: the same search over the new modules shows words again.
        ASSERT_TRUE(scan({"english-french"}));
        exercise();
        if (c.type != LXListBox::RegexSearch) {
            EXPECT_NE(visible(), "") << before;
        }
    }
}

} // namespace
