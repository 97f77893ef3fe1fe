// The result list's delete command on the user's own entries: a translation the user added,
// clicked in the list, is deleted from the additions file in both directions; a published
// translation or no selection deletes nothing and leaves the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "search/tests/lxadditions_fixture.h"
#include "testrenderer.h"

using namespace lxadditions;

namespace {

class ListBoxDeletesUserEntries : public AdditionsTest {
protected:
    void SetUp() override
    {
        AdditionsTest::SetUp();
        ASSERT_TRUE(dm->addTerm(u8("teapot"), u8("n"), 2, u8("théière"), u8("n"), 2, LXEnglish, LXFrench, 10, dir()));
        additions = folder + "english-french-additions.lxd";
        list.reset(new TestRenderer(dm.get(), LXLRectangle(0, 0, 300, 200)));
        list->setLanguages(LXEnglish, LXFrench, 10, false);
        list->setSearchType(LXListBox::Browse);
    }

    // Clicks the text in the list shown for the word; false when it is not shown.
    bool click(const char *word, const char *shown)
    {
        list->find(u8(word), LXEnglish);
        int32_t x = 0, y = 0;
        if (!list->locate(shown, x, y))
            return false;
        list->onPenDown(x, y);
        list->onPenUp(x, y);
        return true;
    }

    std::string additions;
    std::unique_ptr<TestRenderer> list;
};

TEST_F(ListBoxDeletesUserEntries, TheClickedUserTranslationGoesInBothDirections)
{
    ASSERT_TRUE(click("teapot", "théière")) << list->text();
    EXPECT_TRUE(list->isSelectedDefinitionModifiable());
    ASSERT_TRUE(list->deleteSelectedDefinition());
    EXPECT_EQ(lookUp(*dm, "teapot", LXEnglish, LXFrench), "");
    EXPECT_EQ(lookUp(*dm, "théière", LXFrench, LXEnglish), "");
    // Gone from the file, not only from this manager's view of it.
    std::unique_ptr<LXDataManager> again = restart();
    EXPECT_EQ(lookUp(*again, "teapot", LXEnglish, LXFrench), "");
    EXPECT_EQ(lookUp(*again, "théière", LXFrench, LXEnglish), "");
    EXPECT_EQ(lookUp(*again, "house", LXEnglish, LXFrench), "house [n]: maison/5");
}

TEST_F(ListBoxDeletesUserEntries, APublishedTranslationOrNoSelectionDeletesNothing)
{
    const std::string before = fileBytes(additions);
    ASSERT_TRUE(click("house", "maison")) << list->text();
    EXPECT_FALSE(list->isSelectedDefinitionModifiable());
    EXPECT_FALSE(list->deleteSelectedDefinition());
    list->clearSelection();
    EXPECT_FALSE(list->isSelectedDefinitionModifiable());
    EXPECT_FALSE(list->deleteSelectedDefinition());
    EXPECT_TRUE(fileBytes(additions) == before);
    EXPECT_EQ(lookUp(*dm, "teapot", LXEnglish, LXFrench), "teapot [n]: théière/100");
}

TEST_F(ListBoxDeletesUserEntries, DeletingOneEntryKeepsEveryOtherFoundBothWays)
{
    // Entries whose headwords the published module lacks (each came with a bare headword
    // entry), one beside a published headword, one expression: after one of them is deleted,
    // and again after a restart, every other one is shown for its word in both directions, in
    // both kinds of search.
    struct Pair {
        const char *english, *french;
        bool englishHeadword, frenchHeadword;
    } pairs[] = {
        {"kettle", "bouilloire", true, true}, {"saucer", "soucoupe", true, true}, {"house", "foyer", true, true},
        {"tea bag", "sachet", false, true},   {"spoon", "petite cuiller", true, false},
    };
    for (const Pair &p : pairs)
        ASSERT_TRUE(dm->addTerm(u8(p.english), u8("n"), 2, u8(p.french), u8("n"), 2, LXEnglish, LXFrench, 10, dir()))
            << p.english;
    ASSERT_TRUE(click("teapot", "théière")) << list->text();
    ASSERT_TRUE(list->deleteSelectedDefinition());

    auto shows = [](TestRenderer &l, const char *word, LXLanguage language, const char *translation) {
        l.find(u8(word), language);
        const std::string shown = l.text();
        return shown.find(word) != std::string::npos && shown.find(translation) != std::string::npos;
    };
    auto checkAll = [&](LXDataManager &manager, const char *when) {
        for (LXListBox::SearchType type : {LXListBox::Browse, LXListBox::StemSearch}) {
            TestRenderer l(&manager, LXLRectangle(0, 0, 400, 300));
            l.setLanguages(LXEnglish, LXFrench, 10, false);
            l.setSearchType(type);
            for (const Pair &p : pairs) {
                if (p.englishHeadword) {
                    EXPECT_TRUE(shows(l, p.english, LXEnglish, p.french))
                        << when << ", search " << type << ": " << p.english << " -> " << l.text();
                }
                if (p.frenchHeadword) {
                    EXPECT_TRUE(shows(l, p.french, LXFrench, p.english))
                        << when << ", search " << type << ": " << p.french << " -> " << l.text();
                }
                const std::string forward = lookUp(manager, p.english, LXEnglish, LXFrench);
                EXPECT_EQ(forward.find(std::string(p.french) + "/100") != std::string::npos, p.englishHeadword)
                    << when << ": " << forward;
                const std::string reverse = lookUp(manager, p.french, LXFrench, LXEnglish);
                EXPECT_EQ(reverse.find(std::string(p.english) + "/100") != std::string::npos, p.frenchHeadword)
                    << when << ": " << reverse;
            }
            EXPECT_FALSE(shows(l, "teapot", LXEnglish, "théière")) << when;
        }
    };
    checkAll(*dm, "after the deletion");
    list.reset();
    std::unique_ptr<LXDataManager> again = restart();
    checkAll(*again, "after a restart");
}

} // namespace
