// The view's add and delete commands end to end: a translation the user added is looked up,
// clicked in the result list and deleted through the frame's command (Shift+Del's command
// id); it is gone from the additions file in both directions and the search box is emptied.
// Changes that cannot be made say why: a deletion that cannot be written, an addition that
// runs out of memory (the allocations of this test program fail on request).
#include "framework/fwwindow.h"
#include "lxframe.h"
#include "lxview.h"
#include "jlistbox.h"
#include "lxwinlistbox.h"
#include "resource.h"
#include "addentriesdialog.h"
#include "dialogsupport.h"
#include "format/lxd.h"
#include "search/tests/lxadditions_fixture.h"
#include "settings.h"
#include "test_app.h"
#include "testing/lxfailing_new.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The one replacement of this program's operator new: it fails only while a test arms it.
LXTEST_DEFINE_FAILING_NEW

namespace {

using namespace lxadditions;

// What the user does in the modal windows a command opens, done from a timer of the thread
// inside their modal loops: the add-entry dialog gets the two words and OK (with the
// allocations from the armed one on failing while OK runs, when armed), and every message
// box is noted and answered.
struct ModalUser {
    std::wstring first, second;
    std::optional<uint64_t> failAllocationsFrom;
    // Only this one of the engine's own (no-throw) allocations fails while OK runs.
    std::optional<uint64_t> failOneEngineAllocation;
    bool allocationFailed = false;
    std::vector<std::wstring> messages;
};
ModalUser* gUser = nullptr;

BOOL CALLBACK actOnWindow(HWND w, LPARAM) {
    wchar_t cls[32] = L"";
    GetClassNameW(w, cls, 32);
    if (!IsWindowVisible(w) || lstrcmpW(cls, L"#32770") != 0) return TRUE;
    if (GetDlgItem(w, 2101)) {
        gUser->messages.push_back(controlText(w, 2101));
        PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return FALSE;
    }
    if (GetDlgItem(w, kAddFirstWord) && GetDlgItem(w, kAddSecondWord)) {
        SetDlgItemTextW(w, kAddFirstWord, gUser->first.c_str());
        SetDlgItemTextW(w, kAddSecondWord, gUser->second.c_str());
        if (gUser->failAllocationsFrom) {
            lxtest::FailAllocation fail(*gUser->failAllocationsFrom, true);
            SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        } else if (gUser->failOneEngineAllocation) {
            lxtest::FailAllocation fail(*gUser->failOneEngineAllocation, false, lxtest::AllocationKind::NoThrow);
            SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            gUser->allocationFailed = fail.hit();
        } else {
            SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        return FALSE;
    }
    return TRUE;
}

void CALLBACK actInModalLoop(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), actOnWindow, 0); }

// Runs the frame's command with the user acting in what it opens.
void runCommand(HWND frame, int command, ModalUser& user) {
    gUser = &user;
    UINT_PTR timer = SetTimer(nullptr, 0, 10, actInModalLoop);
    SendMessageW(frame, WM_COMMAND, command, 0);
    KillTimer(nullptr, timer);
    gUser = nullptr;
}

class ViewDeletesUserEntries : public AdditionsTest {
protected:
    void SetUp() override {
        AdditionsTest::SetUp();
        clearTestSettings();
        ASSERT_TRUE(dm->addTerm(u8("teapot"), u8("n"), 2, u8("théière"), u8("n"), 2, LXEnglish, LXFrench, 10, dir()));
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        ASSERT_TRUE(frame_.createMainFrame());
        ASSERT_TRUE(view_.createView(frame_.hwnd(), dm.get()));
        frame_.setView(view_.hwnd());
        view_.initialUpdate();
        MoveWindow(frame_.hwnd(), 0, 0, 600, 500, TRUE);
        frame_.recalcLayout();
        view_.setSearchMode(SearchMode::Browse);
        view_.selectDictionary(LXEnglish, LXFrench, 10, false);
    }
    void TearDown() override {
        frame_.destroy();
        clearTestSettings();
        AdditionsTest::TearDown();
    }

    // Clicks the middle of the first run of the list's cells that spells the text, as the
    // mouse would; false when the list does not show it.
    bool clickOn(const std::string& shown) {
        JListBox* list = view_.mainList();
        if (!list || !list->model()) return false;
        const LXListBox& model = *list->model();
        lxstring t = u8(shown);
        std::vector<uint32_t> want;
        for (lxstring_iterator it = t.begin(); !it.isAtEnd(); ++it) want.push_back(*it);
        std::vector<LXLCharInfo> cells;
        for (LXListConstIterator<LXLCharInfo> c = model.getScreenBuffer().begin(); !c.isAtEnd(); ++c)
            cells.push_back(*c);
        const int32_t topY = model.getTopVisibleChar().isAtEnd() ? 0 : model.getTopVisibleChar()->y;
        for (size_t i = 0; i + want.size() <= cells.size(); ++i) {
            bool same = true;
            for (size_t k = 0; same && k < want.size(); ++k) same = cells[i + k].codePoint == want[k];
            if (!same) continue;
            const LXLCharInfo& c = cells[i];
            const int x = model.getRect().left + c.x + c.width / 2;
            const int y = model.getRect().top + c.y - topY + c.height / 2;
            SendMessageW(list->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            SendMessageW(list->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            return true;
        }
        return false;
    }

    // Looks the word up, clicks the translation and gives the delete command with the focus
    // in the list (as Shift+Del does); the messages it showed. The test fails when the list
    // does not show the translation or it is not as deletable as `usersOwn` says.
    std::vector<std::wstring> deleteShown(const std::wstring& word, const std::string& shown, bool usersOwn) {
        view_.setSearchTextAndSearch(word);
        EXPECT_TRUE(clickOn(shown)) << "the list does not show " << shown;
        EXPECT_EQ(view_.mainList()->isSelectedDefinitionModifiable(), usersOwn);
        SetFocus(view_.mainList()->hwnd());
        ModalUser user;
        runCommand(frame_.hwnd(), ID_DELETE_ENTRY, user);
        return user.messages;
    }

    LXFrame frame_;
    LXView view_;
};

TEST_F(ViewDeletesUserEntries, TheDeleteCommandRemovesTheClickedUserTranslation) {
    view_.setSearchTextAndSearch(L"teapot");
    ASSERT_TRUE(clickOn("théière")) << "the list does not show the user's translation";
    ASSERT_TRUE(view_.mainList()->isSelectedDefinitionModifiable());
    SetFocus(view_.mainList()->hwnd());
    SendMessageW(frame_.hwnd(), WM_COMMAND, ID_DELETE_ENTRY, 0);
    EXPECT_EQ(view_.searchText(), L"");
    EXPECT_EQ(lookUp(*dm, "teapot", LXEnglish, LXFrench), "");
    EXPECT_EQ(lookUp(*dm, "théière", LXFrench, LXEnglish), "");
    EXPECT_EQ(lookUp(*dm, "house", LXEnglish, LXFrench), "house [n]: maison/5");
}

TEST_F(ViewDeletesUserEntries, APublishedTranslationCannotBeDeleted) {
    const std::string before = fileBytes(folder + "english-french-additions.lxd");
    // The command is disabled there; given all the same, it explains how to delete an added one.
    EXPECT_EQ(deleteShown(L"house", "maison", false), std::vector<std::wstring>{loadLocalizedString(13010)});
    EXPECT_TRUE(fileBytes(folder + "english-french-additions.lxd") == before);
    EXPECT_EQ(lookUp(*dm, "teapot", LXEnglish, LXFrench), "teapot [n]: théière/100");
}

// A folder, not empty, where a new copy of the file is written first: no change of it can be
// saved until the folder goes. Answers the folder.
std::filesystem::path blockWritesBeside(const std::string& path) {
    const std::filesystem::path blocker = path + ".part";
    std::filesystem::create_directory(blocker);
    std::ofstream(blocker / "keep") << "x";
    return blocker;
}

// The new additions file cannot be written (a folder stands where it would be written
// first): the user's translation stays, in the file and in the list, and the message says
// that the change could not be saved (not how to select one).
TEST_F(ViewDeletesUserEntries, ADeletionThatCannotBeWrittenSaysSo) {
    const std::string path = folder + "english-french-additions.lxd";
    const std::string before = fileBytes(path);
    const std::filesystem::path blocker = blockWritesBeside(path);
    EXPECT_EQ(deleteShown(L"teapot", "théière", true), std::vector<std::wstring>{loadLocalizedString(17210)});
    EXPECT_NE(loadLocalizedString(17210), loadLocalizedString(13010));
    EXPECT_TRUE(fileBytes(path) == before) << "the additions file changed";
    EXPECT_EQ(lookUp(*dm, "teapot", LXEnglish, LXFrench), "teapot [n]: théière/100");
    EXPECT_EQ(view_.searchText(), L"teapot");
    // Once it can be written, the same command deletes it.
    std::filesystem::remove_all(blocker);
    EXPECT_TRUE(deleteShown(L"teapot", "théière", true).empty());
    EXPECT_EQ(lookUp(*dm, "teapot", LXEnglish, LXFrench), "");
}

// The same for an addition: the message says that the change could not be saved, the file
// stays as it was, and once it can be written the same entry is added.
TEST_F(ViewDeletesUserEntries, AnAdditionThatCannotBeWrittenSaysSo) {
    const std::string path = folder + "english-french-additions.lxd";
    const std::string before = fileBytes(path);
    const std::filesystem::path blocker = blockWritesBeside(path);
    ModalUser user;
    user.first = L"saucer";
    user.second = L"soucoupe";
    runCommand(frame_.hwnd(), ID_ADD_ENTRY, user);
    EXPECT_EQ(dm->getLastAdditionsResult(), LXDataManager::AdditionsNotWritten);
    EXPECT_EQ(user.messages, std::vector<std::wstring>{loadLocalizedString(17220)});
    EXPECT_NE(loadLocalizedString(17220), loadLocalizedString(12840));
    EXPECT_TRUE(fileBytes(path) == before) << "the additions file changed";
    EXPECT_EQ(lookUp(*dm, "saucer", LXEnglish, LXFrench), "");

    std::filesystem::remove_all(blocker);
    ModalUser again;
    again.first = L"saucer";
    again.second = L"soucoupe";
    runCommand(frame_.hwnd(), ID_ADD_ENTRY, again);
    EXPECT_TRUE(again.messages.empty());
    EXPECT_NE(lookUp(*dm, "saucer", LXEnglish, LXFrench).find("soucoupe/100"), std::string::npos);
}

// Memory runs out while OK adds the entry: in the dialog's own work, then from the engine's
// first allocation on. Each refusal tells the user that memory ran out, and what is refused
// is not in the file; with memory enough the same entry is added.
class AddingWithFailingMemory : public ViewDeletesUserEntries {
protected:
    // Adds the entry with the allocations from `from` on failing; the engine's answer (the
    // answer for an empty entry when OK never reached it).
    LXDataManager::AdditionsResult addFailingFrom(uint64_t from) {
        EXPECT_FALSE(dm->addTerm(u8(""), u8(""), 1, u8(""), u8(""), 1, LXEnglish, LXFrench, 10, dir()));
        const std::string path = folder + "english-french-additions.lxd", before = fileBytes(path);
        ModalUser user;
        user.first = L"saucer";
        user.second = L"soucoupe";
        user.failAllocationsFrom = from;
        runCommand(frame_.hwnd(), ID_ADD_ENTRY, user);
        const LXDataManager::AdditionsResult result = dm->getLastAdditionsResult();
        if (result == LXDataManager::AdditionsAdded) {
            EXPECT_TRUE(user.messages.empty()) << from;
            return result;
        }
        const bool memory = result == LXDataManager::AdditionsOutOfMemory || result == LXDataManager::AdditionsEmptyText;
        const bool notSaved = result == LXDataManager::AdditionsNotWritten || result == LXDataManager::AdditionsCannotCreate;
        EXPECT_EQ(user.messages, std::vector<std::wstring>{loadLocalizedString(memory ? 17200 : notSaved ? 17220 : 12840)})
            << from;
        EXPECT_TRUE(fileBytes(path) == before) << from;
        EXPECT_EQ(lookUp(*dm, "saucer", LXEnglish, LXFrench), "") << from;
        return result;
    }
};

TEST_F(AddingWithFailingMemory, EveryRefusalSaysThatMemoryRanOut) {
    ASSERT_NE(loadLocalizedString(17200), loadLocalizedString(12840));
    // Each allocation of the dialog's own in turn, until the first failure that reaches the
    // engine (which then answers that memory ran out).
    uint64_t from = 0;
    LXDataManager::AdditionsResult result = LXDataManager::AdditionsEmptyText;
    for (; from < 200 && result == LXDataManager::AdditionsEmptyText; ++from) result = addFailingFrom(from);
    EXPECT_GT(from, 1u) << "the dialog's own first allocation reached the engine";
    EXPECT_EQ(result, LXDataManager::AdditionsOutOfMemory) << "the engine's first allocation failed (" << from - 1 << ")";

    ModalUser user;
    user.first = L"saucer";
    user.second = L"soucoupe";
    runCommand(frame_.hwnd(), ID_ADD_ENTRY, user);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_NE(lookUp(*dm, "saucer", LXEnglish, LXFrench).find("soucoupe/100"), std::string::npos);
}

// A term with more definitions than one field character below the backslash could number:
// the user's translations added to "line" after 42 published ones are the 43rd and 44th, and
// each one clicked is the one the delete command takes away.
TEST_F(ViewDeletesUserEntries, AmongManyDefinitionsTheClickedUserTranslationIsTheOneDeleted) {
    std::vector<std::string> published;
    for (int n = 1; n <= 42; ++n) published.push_back("trait" + std::to_string(n));
    lxdm::ModuleContents contents;
    contents.terms = {lxdm::term(LXEnglish, "line", published, "n", 2)};
    contents.terms[0].setTranslationLanguage(LXFrench);
    const std::string written = lxdm::writeModule(dm->getCompressor(), dm->getTokenizer(), contents, "view-line");
    const std::string path = folder + "english-french-line.lxd";
    ASSERT_TRUE(std::filesystem::copy_file(written, path));
    ASSERT_EQ(dm->addDictionaryModule(u8(path)), 0);
    for (const char* mine : {"ficelle", "cordeau"})
        ASSERT_TRUE(dm->addTerm(u8("line"), u8("n"), 2, u8(mine), u8("n"), 2, LXEnglish, LXFrench, 10, dir()));
    std::string expected = "line [n]:";
    for (size_t n = 0; n < published.size(); ++n) expected += (n ? "; " : " ") + published[n] + "/5";
    ASSERT_EQ(lookUp(*dm, "line", LXEnglish, LXFrench), expected + "; ficelle/100; cordeau/100");

    // The 44th first: it used to answer for the 43rd.
    for (const char* mine : {"cordeau", "ficelle"}) {
        view_.setSearchTextAndSearch(L"line");
        ASSERT_TRUE(clickOn(mine)) << mine << " is not shown";
        ASSERT_TRUE(view_.mainList()->isSelectedDefinitionModifiable()) << mine;
        SetFocus(view_.mainList()->hwnd());
        SendMessageW(frame_.hwnd(), WM_COMMAND, ID_DELETE_ENTRY, 0);
        EXPECT_EQ(lookUp(*dm, mine, LXFrench, LXEnglish), "") << mine;
        if (std::string(mine) == "cordeau")
            EXPECT_EQ(lookUp(*dm, "line", LXEnglish, LXFrench), expected + "; ficelle/100");
    }
    EXPECT_EQ(lookUp(*dm, "line", LXEnglish, LXFrench), expected);
}

// The message of a damaged additions file, naming it as Windows does.
std::wstring damagedMessage(const std::string& path) {
    std::wstring file = fromEngineString(u8(path));
    std::replace(file.begin(), file.end(), L'/', L'\\');
    return replaceAll(loadLocalizedString(17230), L"<FILE>", file);
}

// The user's additions file is damaged (the last block of its terms no longer inflates, the
// one the user's "teapot" is in still does): an addition and a deletion are both refused with
// the message that names the file and says what to do, not with the out-of-memory one,
// however often they are tried; the file stays as it was.
TEST_F(ViewDeletesUserEntries, ChangesToADamagedAdditionsFileSayThatItIsDamaged) {
    LXList<LXTerm> many;
    for (int i = 0; i < 200; ++i) many.insert(userTerm("zz" + std::to_string(1000 + i), "n", "mot" + std::to_string(i)));
    ASSERT_TRUE(dm->addTerms(many, 10, dir()));
    const std::string path = folder + "english-french-additions.lxd";
    dm->closeAllDictionaries();
    std::string bytes = fileBytes(path);
    ASSERT_GT(storedStream(bytes, LXD::Terms).length, 2048u) << "the terms fill more than two blocks";
    spoilBlock(bytes, LXD::Terms);
    writeFile(path, bytes);
    const std::wstring expected = damagedMessage(path);
    ASSERT_NE(expected, loadLocalizedString(17200));
    EXPECT_NE(expected.find(L"\\english-french-additions.lxd\""), std::wstring::npos) << expected;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ModalUser user;
        user.first = L"saucer";
        user.second = L"soucoupe";
        runCommand(frame_.hwnd(), ID_ADD_ENTRY, user);
        EXPECT_EQ(dm->getLastAdditionsResult(), LXDataManager::AdditionsDamaged) << attempt;
        EXPECT_EQ(user.messages, std::vector<std::wstring>{expected}) << attempt;
        EXPECT_TRUE(fileBytes(path) == bytes) << attempt;
        EXPECT_EQ(deleteShown(L"teapot", "théière", true), std::vector<std::wstring>{expected}) << attempt;
        EXPECT_TRUE(fileBytes(path) == bytes) << attempt;
    }
    EXPECT_EQ(lookUp(*dm, "teapot", LXEnglish, LXFrench), "teapot [n]: théière/100");
}

// The words and the folder are converted for the engine when OK is pressed: one of the
// engine's allocations failing on the way refuses the entry with the out-of-memory message or
// adds it where it belongs, and never writes the pair's first additions file into the working
// folder (the folder having come out empty) while saying that it was added.
TEST_F(ViewDeletesUserEntries, AnEntryWhoseTextsDidNotConvertIsRefusedAndNothingLandsInTheWorkingFolder) {
    const std::filesystem::path data = std::filesystem::path(folder) / "data";
    const std::filesystem::path dictionaries = data / "dictionaries", working = std::filesystem::path(folder) / "working";
    const std::filesystem::path file = dictionaries / "english-german-additions.lxd";
    std::filesystem::create_directories(working);
    wchar_t previous[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(working.wstring().c_str()));
    std::string outcomes;   // per allocation: added (+) or refused (-)
    for (uint64_t n = 0; n < 20; ++n) {   // past the conversions (a dialog takes two seconds to close here)
        std::filesystem::remove_all(dictionaries);
        std::filesystem::create_directories(dictionaries);
        std::unique_ptr<LXDataManager> fresh(LXDataManager::create());
        CAddEntriesDialog dialog(LXEnglish, LXGerman, 10, fresh.get(), data.wstring());
        ModalUser user;
        user.first = L"saucer";
        user.second = L"Untertasse";
        user.failOneEngineAllocation = n;
        gUser = &user;
        UINT_PTR timer = SetTimer(nullptr, 0, 10, actInModalLoop);
        const INT_PTR result = dialog.run(frame_.hwnd());
        KillTimer(nullptr, timer);
        gUser = nullptr;
        EXPECT_TRUE(std::filesystem::is_empty(working)) << "allocation " << n << " failing put a file in the working folder";
        if (result == kEntryAdded) {
            outcomes += '+';
            EXPECT_TRUE(std::filesystem::exists(file)) << n;
            EXPECT_EQ(lookUp(*fresh, "saucer", LXEnglish, LXGerman), "saucer: Untertasse/100") << n;
        } else {
            outcomes += '-';
            EXPECT_EQ(result, kEntryRefused) << n;
            EXPECT_TRUE(user.allocationFailed) << n;
            EXPECT_EQ(dialog.refusalMessage(), 17200) << "allocation " << n;
            EXPECT_EQ(lookUp(*fresh, "saucer", LXEnglish, LXGerman), "") << n;
        }
        std::error_code ignored;
        for (const auto& stray : std::filesystem::directory_iterator(working)) std::filesystem::remove_all(stray, ignored);
    }
    SetCurrentDirectoryW(previous);
    // The first allocations go to texts that are still empty, the engine's later on; those of
    // the conversions in between are refused.
    EXPECT_NE(outcomes.find("+-"), std::string::npos) << outcomes;
    EXPECT_NE(outcomes.find("-+"), std::string::npos) << outcomes;
}

// What the main list shows as text: one line per row of cells.
std::vector<std::string> shownLines(const LXListBox& model) {
    std::vector<std::string> out;
    int32_t y = 0;
    bool started = false;
    for (LXListConstIterator<LXLCharInfo> c = model.getScreenBuffer().begin(); !c.isAtEnd(); ++c) {
        if (c->codePoint == 0) continue;
        if (!started || c->y != y) out.emplace_back();
        started = true;
        y = c->y;
        lxstring one(LXEncodingUtf8);
        one += c->codePoint;
        out.back() += text(one);
    }
    return out;
}


// The user's own entries look the same in the program's list whichever change wrote the
// additions file last: an entry added before another one was deleted (the deletion rewrites
// the file) is drawn as it was drawn after its addition, headword on a line of its own and the
// translation's part of speech in lower case, like an entry added afterwards, and again after
// a restart. The rows and the list's pixels are compared.
TEST_F(ViewDeletesUserEntries, OwnEntriesAreDrawnAlikeAfterAnAdditionAndAfterADeletion) {
    ShowWindow(frame_.hwnd(), SW_SHOWNOACTIVATE);
    view_.setSearchMode(SearchMode::Standard);
    HWND list = view_.mainList()->hwnd();
    auto look = [&](const wchar_t* word) {
        view_.setSearchTextAndSearch(word);
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return shownLines(*view_.mainList()->model());
    };
    ASSERT_TRUE(dm->addTerm(u8("zorbleflip"), u8("n"), 2, u8("Zorbelflapp"), u8("n"), 2, LXEnglish, LXFrench, 10, dir()));
    const std::vector<std::string> added = look(L"zorbleflip");
    ASSERT_GE(added.size(), 2u);
    EXPECT_EQ(added[0], "zorbleflip") << "the headword on a line of its own";
    EXPECT_NE(added[1].find("Zorbelflapp n"), std::string::npos) << added[1];
    const std::vector<uint32_t> addedPixels = clientPixels(list);
    ASSERT_GT(std::set<uint32_t>(addedPixels.begin(), addedPixels.end()).size(), 2u) << "the list's pixels cannot be read here";

    // Another entry is deleted through the list: the file is rewritten.
    EXPECT_TRUE(deleteShown(L"teapot", "théière", true).empty());
    EXPECT_EQ(look(L"zorbleflip"), added);
    EXPECT_TRUE(clientPixels(list) == addedPixels) << "the entry is drawn otherwise after the deletion";
    // One added after the deletion is drawn the same way (the words are as long).
    ASSERT_TRUE(dm->addTerm(u8("zorbleflop"), u8("n"), 2, u8("Zorbelflopp"), u8("n"), 2, LXEnglish, LXFrench, 10, dir()));
    std::vector<std::string> later = look(L"zorbleflop");
    for (std::string& line : later) {
        for (auto [from, to] : {std::pair<std::string, std::string>{"zorbleflop", "zorbleflip"}, {"Zorbelflopp", "Zorbelflapp"}})
            for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at)) line.replace(at, from.size(), to);
    }
    EXPECT_EQ(later, added);
}

}  // namespace
