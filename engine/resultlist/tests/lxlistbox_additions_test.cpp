// The result list's delete command on the user's own entries: a translation the user added,
// clicked in the list, is deleted from the additions file in both directions; a published
// translation or no selection deletes nothing and leaves the file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "format/lxd.h"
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

// Replaces every occurrence of each word by its stand-in.
std::string swapped(std::string s, const std::vector<std::pair<std::string, std::string>> &words)
{
    for (const auto &w : words) {
        for (size_t at = s.find(w.first); at != std::string::npos; at = s.find(w.first, at + w.second.size()))
            s.replace(at, w.first.size(), w.second);
    }
    return s;
}

// The terms the additions file holds under the key, one line each: "headword [part of
// speech]" and the translations.
std::string storedUnder(const std::string &path, const std::string &key, LXCompressor *compressor,
                        LXTokenizer *tokenizer)
{
    LXD module(compressor, tokenizer);
    if (!module.validate(u8(path)) || !module.open())
        return "no module";
    LXList<LXTerm> terms;
    module.readAllTerms(terms);
    std::string out;
    for (LXList<LXTerm>::const_iterator t = terms.begin(); !t.isAtEnd(); ++t) {
        if (text(t->getSearchKey()) != key)
            continue;
        out += text(t->getHeadword()) + " [" + text(t->getPartOfSpeechName()) + "]";
        for (LXList<LXDefinition>::const_iterator d = t->getDefinitions().begin(); !d.isAtEnd(); ++d)
            out += " " + text(d->getText());
        out += "\n";
    }
    return out;
}

// The user's own entries look alike whichever change wrote the file last. An addition gives a
// headword the dictionaries lack a bare entry (the headword on a line of its own, the entry
// under it); a deletion's rewrite used to drop those of every other headword, which were then
// drawn on one line with small-caps labels, also after a restart. It keeps them now beside
// the headword's other terms, and lets one go with the last of them.
TEST_F(ListBoxDeletesUserEntries, OwnEntriesAreDrawnAlikeAfterAnAdditionAndAfterADeletion)
{
    auto add = [&](const char *word, const char *translation) {
        return dm->addTerm(u8(word), u8("n"), 2, u8(translation), u8("n"), 2, LXEnglish, LXFrench, 10, dir());
    };
    // The lines of the word's own headword (near words follow it in the list).
    auto drawn = [](LXDataManager &manager, const char *word, LXLanguage language) {
        TestRenderer l(&manager, LXLRectangle(0, 0, 400, 300));
        l.setLanguages(language, language == LXEnglish ? LXFrench : LXEnglish, 10, false);
        l.setSearchType(LXListBox::StemSearch);
        l.find(u8(word), language);
        std::string own;
        for (const std::string &line : l.lines()) {
            if (!own.empty() && line.rfind("4:", 0) == 0)
                break;   // the next headword
            own += line + "\n";
        }
        return own;
    };
    ASSERT_TRUE(add("zorbleflip", "Zorbelflapp"));
    const std::string flip = drawn(*dm, "zorbleflip", LXEnglish), flapp = drawn(*dm, "Zorbelflapp", LXFrench);
    ASSERT_NE(flip.find("zorbleflip\n"), std::string::npos) << "the headword on a line of its own:\n" << flip;
    const std::string storedFlip = storedUnder(additions, "zorbleflip", dm->getCompressor(), dm->getTokenizer());
    EXPECT_EQ(storedFlip, "zorbleflip []\nzorbleflip [n] Zorbelflapp\n");

    // The deletion of another entry rewrites the file.
    ASSERT_TRUE(click("teapot", "théière")) << list->text();
    ASSERT_TRUE(list->deleteSelectedDefinition());
    EXPECT_EQ(storedUnder(additions, "zorbleflip", dm->getCompressor(), dm->getTokenizer()), storedFlip);
    EXPECT_EQ(drawn(*dm, "zorbleflip", LXEnglish), flip);
    EXPECT_EQ(drawn(*dm, "Zorbelflapp", LXFrench), flapp);
    // An entry added after it is drawn as it is.
    ASSERT_TRUE(add("zorbleflop", "Zorbelflopp"));
    const std::vector<std::pair<std::string, std::string>> flopToFlip = {{"zorbleflop", "zorbleflip"},
                                                                          {"Zorbelflopp", "Zorbelflapp"}};
    EXPECT_EQ(swapped(drawn(*dm, "zorbleflop", LXEnglish), flopToFlip), flip);
    EXPECT_EQ(swapped(drawn(*dm, "Zorbelflopp", LXFrench), flopToFlip), flapp);
    list.reset();
    std::unique_ptr<LXDataManager> again = restart();
    EXPECT_EQ(drawn(*again, "zorbleflip", LXEnglish), flip);
    EXPECT_EQ(drawn(*again, "Zorbelflapp", LXFrench), flapp);
    EXPECT_EQ(swapped(drawn(*again, "zorbleflop", LXEnglish), flopToFlip), flip);

    // Deleting its one translation takes the headword's bare entry with it, in both directions.
    EXPECT_TRUE(deleteUserDefinition(*again, "zorbleflip", LXEnglish, LXFrench));
    EXPECT_EQ(storedUnder(additions, "zorbleflip", again->getCompressor(), again->getTokenizer()), "");
    EXPECT_EQ(storedUnder(additions, "zorbelflapp", again->getCompressor(), again->getTokenizer()), "");
    EXPECT_EQ(swapped(drawn(*again, "zorbleflop", LXEnglish), flopToFlip), flip);
}

} // namespace

// A published "line" with many translations, each in a definition of its own as in the
// sample dictionaries, and translations of the user's added to it: each of the user's is
// clicked and deleted in turn, and exactly that one goes, wherever it stands among the
// definitions.
class ListBoxDeletesAmongManyDefinitions : public AdditionsTest {
protected:
    static std::string published(int n) { return "trait" + std::to_string(n); }

    // The "line" entry's definitions, as the manager finds them.
    std::string lineEntry() { return lookUp(*dm, "line", LXEnglish, LXFrench); }
};

TEST_F(ListBoxDeletesAmongManyDefinitions, EachUserTranslationClickedIsTheOneDeleted)
{
    struct Case {
        int published;
        std::vector<std::string> user;
    } cases[] = {
        {42, {"ficelle", "cordeau"}},                         // the user's are the 43rd and 44th
        {44, {"ficelle"}},                                    // the user's is the 45th
        {105, {"ficelle", "cordeau", "filin", "amarre"}},     // 109 in all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.published);
        dm.reset(LXDataManager::create());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::vector<std::string> translations;
        for (int n = 1; n <= c.published; ++n)
            translations.push_back(published(n));
        lxdm::ModuleContents contents;
        contents.terms = {lxdm::term(LXEnglish, "line", translations, "n", 2)};
        contents.terms[0].setTranslationLanguage(LXFrench);
        const std::string written =
            lxdm::writeModule(dm->getCompressor(), dm->getTokenizer(), contents, "many-definitions");
        std::filesystem::copy_file(written, folder + "english-french.lxd");
        ASSERT_EQ(dm->addDictionaryModule(u8(folder + "english-french.lxd")), 0);
        for (const std::string &u : c.user)
            ASSERT_TRUE(dm->addTerm(u8("line"), u8("n"), 2, u8(u), u8("n"), 2, LXEnglish, LXFrench, 10, dir())) << u;

        std::string expected = "line [n]:";
        for (int n = 1; n <= c.published; ++n)
            expected += std::string(n == 1 ? " " : "; ") + published(n) + "/5";
        std::vector<std::string> left = c.user;
        auto expectedNow = [&] {
            std::string e = expected;
            for (const std::string &u : left)
                e += "; " + u + "/100";
            return e;
        };
        ASSERT_EQ(lineEntry(), expectedNow());

        TestRenderer list(dm.get(), LXLRectangle(0, 0, 400, 4000));
        list.setLanguages(LXEnglish, LXFrench, 10, false);
        list.setSearchType(LXListBox::Browse);
        auto click = [&](const std::string &shown) {
            list.find(u8("line"), LXEnglish);
            int32_t x = 0, y = 0;
            if (!list.locate(shown, x, y))
                return false;
            list.onPenDown(x, y);
            list.onPenUp(x, y);
            return true;
        };
        // The published ones around and past the 43rd stay untouchable.
        for (int n : {1, 43, 44, c.published}) {
            if (n > c.published)
                continue;
            ASSERT_TRUE(click(published(n))) << list.text();
            EXPECT_FALSE(list.isSelectedDefinitionModifiable()) << published(n);
            EXPECT_FALSE(list.deleteSelectedDefinition()) << published(n);
        }
        // The last of the user's first, then from the first on.
        std::vector<std::string> order(c.user.rbegin(), c.user.rbegin() + 1);
        order.insert(order.end(), c.user.begin(), c.user.end() - 1);
        for (const std::string &u : order) {
            ASSERT_TRUE(click(u)) << list.text();
            EXPECT_TRUE(list.isSelectedDefinitionModifiable()) << u;
            ASSERT_TRUE(list.deleteSelectedDefinition()) << u;
            left.erase(std::find(left.begin(), left.end(), u));
            EXPECT_EQ(lineEntry(), expectedNow()) << "after deleting " << u;
            EXPECT_EQ(lookUp(*dm, u, LXFrench, LXEnglish), "") << u;
        }
    }
}
