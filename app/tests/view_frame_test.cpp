// The main view inside its frame: the frame's size from the settings when the search mode
// changes (the stored size, or its defaults and minimums); a language pair set by another
// program (WM_SET_LANGUAGE_PAIR): the language buttons' labels and one search; the pop-up
// look-up window beside it: one history shared with the view, the view's result font, a
// failed capture start remembered (at start-up and from Preferences), Escape, and its pair
// following the view's by every path, each path searching the main list once.
#include "capturelibrary.h"
#include "hotkeywnd.h"
#include "lxapp.h"
#include "lxframe.h"
#include "lxwinlistbox.h"
#include "messagebox.h"
#include "search/lxdatamanager.h"
#include "lxview.h"
#include "options.h"
#include "resource.h"
#include "settings.h"
#include "test_app.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each case passes one stored value and one desktop extent to both functions, so the defaults come
// from that single number: stored 0 on 1024 gives 1024/3 = 341 wide and 1024*2/3 = 682 high. A
// stored -5 counts as none, like 0. Stored values below 200 wide or 220 high are raised to those
// minimums (150 gives 200 and 220). A default below the minimum is raised too: 300/3 = 100 becomes
// 200. Stored 219 stays 219 wide but becomes 220 high.
TEST(WindowSize, DefaultsAndMinimums) {
    struct {
        int stored, desktop, width, height;
    } cases[] = {
        {0, 1024, 341, 682},  {-5, 1024, 341, 682}, {150, 1024, 200, 220}, {100, 768, 200, 220},
        {0, 768, 256, 512},   {0, 300, 200, 220},   {640, 1024, 640, 640}, {219, 768, 219, 220},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", desktop " << c.desktop);
        // Width and height are checked separately, because one stored value can keep the width and
        // still be raised for the height, as 219 shows.
        EXPECT_EQ(windowWidthOrDefault(c.stored, c.desktop), c.width);
        EXPECT_EQ(windowHeightOrDefault(c.stored, c.desktop), c.height);
    }
}

// A frame with its view over `dm` (none: no dictionaries), initial update done.
void openViewInFrame(LXFrame& frame, LXView& view, LXDataManager* dm) {
    // The common control classes are registered first, so the frame and the view can create their
    // controls from them.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    ASSERT_TRUE(frame.createMainFrame());
    ASSERT_TRUE(view.createView(frame.hwnd(), dm));
    // The view is put into the frame before the initial update runs, in the order the fixtures and
    // the capture tests all rely on.
    frame.setView(view.hwnd());
    view.initialUpdate();
}

// A frame with a view that has no dictionaries, built on cleared settings so sizes and modes start
// from their defaults.
class ViewInFrame : public ::testing::Test {
protected:
    void SetUp() override {
        clearTestSettings();
        openViewInFrame(frame_, view_, nullptr);
    }
    void TearDown() override {
        // The frame is destroyed before the settings are cleared, so nothing it stores while
        // closing reaches the next test.
        frame_.destroy();
        clearTestSettings();
    }
    // The outer window rectangle, borders included, because the stored size is compared with it.
    SIZE frameSize() const {
        RECT r{};
        GetWindowRect(frame_.hwnd(), &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
    // Text longer than 127 characters would be cut off, which is enough for the language button
    // labels.
    std::wstring buttonText(int id) const {
        wchar_t text[128] = L"";
        GetDlgItemTextW(view_.hwnd(), id, text, 128);
        return text;
    }
    LXFrame frame_;
    LXView view_;
};

// Reads at most 255 characters; longer text is cut off, which is enough for the boxes and captions
// compared here.
std::wstring windowText(HWND w) {
    wchar_t text[256] = L"";
    GetWindowTextW(w, text, 256);
    return text;
}

TEST_F(ViewInFrame, ModeChangeSizesTheFrameFromTheSettings) {
    // The desktop's client rectangle starts at 0,0, so right and bottom are its width and height.
    RECT desk{};
    GetClientRect(GetDesktopWindow(), &desk);
    // A fresh settings key: a third of the desktop's width, two thirds of its height
    // (341 by 512 on a 1024 by 768 desktop).
    clearTestSettings();
    // The mode change makes the frame take its size from the settings, which are empty at this
    // point.
    view_.setSearchMode(SearchMode::Advanced);
    SIZE s = frameSize();
    EXPECT_EQ(s.cx, desk.right / 3);
    EXPECT_EQ(s.cy, desk.bottom * 2 / 3);
    // The exact numbers are checked only on a 1024 by 768 desktop; on any other desktop only the
    // formula applies.
    if (desk.right == 1024 && desk.bottom == 768) {
        EXPECT_EQ(s.cx, 341);
        EXPECT_EQ(s.cy, 512);
    }

    // A stored size below the minimum gives the minimum; left and top are taken as stored.
    setSettingInt(kSetWindowLeft, 30);
    setSettingInt(kSetWindowTop, 40);
    // 150 by 100 is below both minimums of 200 wide and 220 high.
    setSettingInt(kSetWindowWidth, 150);
    setSettingInt(kSetWindowHeight, 100);
    view_.setSearchMode(SearchMode::Standard);
    RECT r{};
    GetWindowRect(frame_.hwnd(), &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    // 150 is raised to 200 and 100 to 220, while left and top stay at 30 and 40 as stored.
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 220);
    // The mode change is stored as well: after the switch to Standard the display mode setting
    // reads 1.
    EXPECT_EQ(getSettingInt(kSetDisplayMode), 1);

    // A stored size above the minimum is kept.
    setSettingInt(kSetWindowWidth, 480);
    setSettingInt(kSetWindowHeight, 360);
    // 480 by 360 is above both minimums, so both values are used as stored.
    view_.setSearchMode(SearchMode::Advanced);
    s = frameSize();
    EXPECT_EQ(s.cx, 480);
    EXPECT_EQ(s.cy, 360);
}

// The pair {3, 1} is sent twice, so repeating the current pair must still run exactly one search
// and relabel the buttons. Every pair is tried in both search modes.
TEST_F(ViewInFrame, LanguagePairFromAnotherProgramRelabelsAndSearchesOnce) {
    struct {
        int s, t;
        bool right;  // the search language is the pair's higher code
    } pairs[] = {{3, 1, true}, {3, 1, true}, {1, 4, false}, {4, 1, true}};
    for (SearchMode mode : {SearchMode::Standard, SearchMode::Advanced}) {
        view_.setSearchMode(mode);
        for (const auto& p : pairs) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", pair " << p.s << "->" << p.t);
            const int before = view_.searchesRun();
            // The frame answers 1 for an accepted pair. The out-of-range pair below shows that it
            // answers 0 otherwise.
            EXPECT_EQ(SendMessageW(frame_.hwnd(), WM_SET_LANGUAGE_PAIR, p.s, p.t), 1);
            EXPECT_EQ(view_.searchesRun(), before + 1);
            // The search and translation languages are taken in the order they were sent, not
            // sorted.
            EXPECT_EQ(view_.searchLanguage(), p.s);
            EXPECT_EQ(view_.translationLanguage(), p.t);
            auto halves = splitDictionaryTitle(p.s, p.t, LXProductDefault);
            EXPECT_EQ(buttonText(1006), halves.first);
            EXPECT_EQ(buttonText(1008), halves.second);
            // The left half is always the language with the lower code: for {3, 1} the left button
            // shows language 1.
            EXPECT_EQ(halves.first, languageDisplayName(std::min(p.s, p.t), 0));
            // The right button is checked when the search language is the higher code, as in {3,
            // 1} and {4, 1}, and the left button is checked otherwise.
            EXPECT_EQ(IsDlgButtonChecked(view_.hwnd(), 1008) == BST_CHECKED, p.right);
            EXPECT_EQ(IsDlgButtonChecked(view_.hwnd(), 1006) == BST_CHECKED, !p.right);
        }
    }
    // A pair out of range changes nothing and searches nothing.
    const int before = view_.searchesRun();
    // Language 12 is out of range, so the pair is refused.
    EXPECT_EQ(SendMessageW(frame_.hwnd(), WM_SET_LANGUAGE_PAIR, 12, 1), 0);
    EXPECT_EQ(view_.searchesRun(), before);
    // 4 is the search language left by the last pair, {4, 1}, in the Advanced loop.
    EXPECT_EQ(view_.searchLanguage(), 4);
}

// A new search while an advanced search runs replaces it: the list ends with what was asked
// last, not with the older search's results.
TEST(AdvancedSearch, ANewSearchReplacesTheOneRunning) {
#ifndef WORDMERE_SAMPLE_MODULES
    // Without the configured module path this test fails instead of being skipped.
    FAIL() << "the sample modules are not configured (WORDMERE_SAMPLE_MODULES)";
#else
    clearTestSettings();
    std::unique_ptr<LXDataManager> dm(LXDataManager::create());
    ASSERT_TRUE(dm);
    lxstring path;
    // The empty wide literal next to the macro's narrow literal makes the whole concatenated path
    // a wide string.
    toEngineString(L"" WORDMERE_SAMPLE_MODULES L"/english-french.lxd", path);
    ASSERT_EQ(dm->addDictionaryModule(path), 0) << "the sample module english-french.lxd is missing";
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    LXFrame frame;
    ASSERT_TRUE(frame.createMainFrame());
    LXView view;
    ASSERT_TRUE(view.createView(frame.hwnd(), dm.get()));
    frame.setView(view.hwnd());
    view.initialUpdate();
    view.selectDictionary(LXEnglish, LXFrench, 10, false);
    // In Advanced mode search() starts a search that keeps running after the call returns, which
    // regexSearchRunning reports.
    view.setSearchMode(SearchMode::Advanced);
    HWND box = GetDlgItem(view.hwnd(), 1001);
    // Messages are dispatched until the search stops or 60000 ms pass. Unsigned subtraction of
    // tick counts stays correct even when GetTickCount wraps.
    auto pumpUntilDone = [&] {
        for (DWORD t0 = GetTickCount(); view.regexSearchRunning() && GetTickCount() - t0 < 60000;) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            Sleep(1);
        }
    };
    // The second search is a new pattern in one round and an empty box in the other.
    for (const wchar_t* second : {L"hous?", L""}) {
        SetWindowTextW(box, L"*ouse");
        view.search();
        // The first search must still be running when the second one starts, or the test would not
        // cover a replacement at all.
        ASSERT_TRUE(view.regexSearchRunning());
        SetWindowTextW(box, second);
        view.search();
        pumpUntilDone();
        EXPECT_FALSE(view.regexSearchRunning());
        std::wstring asked = fromEngineString(view.mainList()->model()->getSearchString());
        // "hous?" is what the list ends with in the first round. With an empty second box, the
        // running "*ouse" stays the search string.
        EXPECT_EQ(asked, *second ? std::wstring(second) : L"*ouse") << "the list searched " << asked;
    }
    frame.destroy();
    clearTestSettings();
#endif
}

TEST_F(ViewInFrame, HistoryEntriesRunInTheirOwnModeAndTheCaptionFollowsTheMode) {
    HWND box = GetDlgItem(view_.hwnd(), 1001);
    view_.setSearchMode(SearchMode::Advanced);
    // "ho+" is searched in Advanced mode, then "house" in Standard mode, leaving two history
    // entries of different modes.
    SetWindowTextW(box, L"ho+");
    view_.search();
    view_.setSearchMode(SearchMode::Standard);
    SetWindowTextW(box, L"house");
    view_.search();
    ASSERT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 2);

    // Stepping back to "ho+" brings back Advanced mode, the regex search type and the caption
    // string paired with Advanced.
    view_.stepHistory(-1);  // back to the advanced search
    EXPECT_EQ(view_.searchMode(), SearchMode::Advanced);
    EXPECT_EQ(view_.mainList()->getSearchType(), LXListBox::RegexSearch);
    EXPECT_EQ(windowText(GetDlgItem(view_.hwnd(), 1005)), loadLocalizedString(14540));
    // Stepping forward to "house" brings back Standard mode with stem search and its caption.
    view_.stepHistory(1);  // forward to the standard one
    EXPECT_EQ(view_.searchMode(), SearchMode::Standard);
    EXPECT_EQ(view_.mainList()->getSearchType(), LXListBox::StemSearch);
    EXPECT_EQ(windowText(GetDlgItem(view_.hwnd(), 1005)), loadLocalizedString(14500));

    // Browse chosen without the browse mode on offer: the search returns to Standard, and the
    // mode button says so.
    view_.setSearchMode(SearchMode::Browse);
    // The caption changes as soon as Browse is chosen, before any search is run.
    EXPECT_EQ(windowText(GetDlgItem(view_.hwnd(), 1005)), loadLocalizedString(14520));
    // The fixture never sets the option flag that offers Browse (only
    // SearchRestoresTheEditsSelection does, and it restores it), so this search falls back to
    // Standard.
    view_.search();
    EXPECT_EQ(view_.searchMode(), SearchMode::Standard);
    EXPECT_EQ(windowText(GetDlgItem(view_.hwnd(), 1005)), loadLocalizedString(14500));
}

// Entries of 255 characters or more are left as empty strings instead of overflowing the buffer.
std::vector<std::wstring> boxEntries(HWND box) {
    std::vector<std::wstring> texts;
    int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        if (SendMessageW(box, CB_GETLBTEXTLEN, i, 0) < 255) SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// The history as searches of every kind leave it: the box's entries (newest first), the one
// selected, the text the box shows, the frame's Back and Forward, and the pop-up's copy.
TEST_F(ViewInFrame, HistoryEntriesSelectionTextAndButtonsAfterEachKindOfSearch) {
    HWND box = GetDlgItem(view_.hwnd(), 1001);
    // The pop-up's box is checked at every step, because it must mirror the view's history.
    CHotKeyWnd* popup = view_.hotKeyWindow();
    ASSERT_TRUE(popup);
    HWND popupBox = GetDlgItem(popup->hwnd(), kHotKeySearchBox);
    const auto typed = [&](const wchar_t* text) {
        SetWindowTextW(box, text);
        view_.search();
    };
    // Back and Forward are hidden rather than disabled. TB_ISBUTTONHIDDEN returns 0 for a button
    // that is shown.
    const auto shown = [&](UINT id) { return SendMessageW(frame_.toolBar().hwnd(), TB_ISBUTTONHIDDEN, id, 0) == 0; };
    using Texts = std::vector<std::wstring>;
    // Set inside the last step and checked only after the loop.
    bool listWasDown = false;
    // A selected value of -1 means no entry is selected, which is what CB_GETCURSEL returns after
    // the clearing.
    struct Step {
        const char* what;
        std::function<void()> run;
        Texts entries;
        int selected;
        const wchar_t* text;
        bool back, forward;
    } steps[] = {
        {"a typed search", [&] { typed(L"house"); }, {L"house"}, 0, L"house", false, false},
        {"another", [&] { typed(L"cat"); }, {L"cat", L"house"}, 0, L"cat", true, false},
        {"the same again", [&] { typed(L"cat"); }, {L"cat", L"house"}, 0, L"cat", true, false},
        {"Back", [&] { view_.stepHistory(-1); }, {L"cat", L"house"}, 1, L"house", false, true},
        {"searched again from there", [&] { view_.search(); }, {L"cat", L"house"}, 1, L"house", false, true},
        {"the newest's text typed over the older entry", [&] { typed(L"cat"); }, {L"cat", L"house"}, 1, L"cat", false,
         true},
        {"typed over the older entry", [&] { typed(L"dog"); }, {L"dog", L"cat", L"house"}, 0, L"dog", true, false},
        {"a word picked in a list: the box shows it", [&] { view_.onListRecordHistory(L"doggy"); },
         {L"doggy", L"dog", L"cat", L"house"}, 0, L"doggy", true, false},
        {"Back then Forward", [&] { view_.stepHistory(-1); view_.stepHistory(1); },
         {L"doggy", L"dog", L"cat", L"house"}, 0, L"doggy", true, false},
        {"the newest again in another dictionary", [&] { view_.selectDictionary(2, 1, 10, true); },
         {L"doggy", L"doggy", L"dog", L"cat", L"house"}, 0, L"doggy", true, false},
        {"a picked word equal to the newest", [&] { view_.onListRecordHistory(L"doggy"); },
         {L"doggy", L"doggy", L"dog", L"cat", L"house"}, 0, L"doggy", true, false},
        {"cleared", [&] { view_.onRoutedCommand(11470); }, {}, -1, L"doggy", false, false},
        {"a search after the clearing", [&] { typed(L"tree"); }, {L"tree"}, 0, L"tree", false, false},
        {"and one more", [&] { typed(L"trees"); }, {L"trees", L"tree"}, 0, L"trees", true, false},
        {"a search while the box's list is down", [&] {
             // The frame is shown without being activated so the combo box can drop its list.
             ShowWindow(frame_.hwnd(), SW_SHOWNOACTIVATE);
             // The list is dropped before the search, which must then run with it open.
             SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
             typed(L"stone");
             // Records whether the search left the list down. It is read after all steps have run.
             listWasDown = SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) != 0;
             // The list is closed again so it stays closed for the checks and for teardown.
             SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
         }, {L"stone", L"trees", L"tree"}, 0, L"stone", true, false},
    };
    // The steps run in order on one history, each starting from what the one before left. For
    // example, "cat" typed over the selected "house" keeps selection 1, the entries stay unchanged
    // and the box shows "cat". Picking "doggy" again in another dictionary adds a second "doggy",
    // but picking it again in the same dictionary does not.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(boxEntries(box), s.entries);
        EXPECT_EQ(boxEntries(popupBox), s.entries);
        EXPECT_EQ(static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0)), s.selected);
        // The box's text can differ from the selected entry, as in the step that types "cat" while
        // "house" is selected.
        EXPECT_EQ(windowText(box), s.text);
        // After the clearing both buttons are hidden, and the box still shows "doggy".
        EXPECT_EQ(shown(ID_HISTORY_BACK), s.back);
        EXPECT_EQ(shown(ID_HISTORY_FORWARD), s.forward);
    }
    EXPECT_TRUE(listWasDown) << "the box's list did not stay down for the search";
}

// A search gives the search box's edit back the selection it had when it last lost the focus:
// in Standard mode the list takes the focus, and with it the selection of that moment; in
// Browse mode the focus stays in the box, whose selection goes back to the one stored before.
TEST_F(ViewInFrame, SearchRestoresTheEditsSelection) {
    // The frame is shown without being activated, so the focus changes below happen in a visible
    // window.
    ShowWindow(frame_.hwnd(), SW_SHOWNOACTIVATE);
    HWND box = GetDlgItem(view_.hwnd(), 1001), edit = view_.searchEdit();
    ASSERT_TRUE(edit);
    // AppOptionFlags is global state, so its value is saved and restored at the end for the tests
    // that run after this one.
    const uint32_t saved = AppOptionFlags;
    AppOptionFlags |= kOptBrowseMode;
    const struct {
        SearchMode mode;
        const wchar_t* text;
        DWORD start, end;
    } cases[] = {{SearchMode::Standard, L"garden", 2, 3}, {SearchMode::Browse, L"window", 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        view_.setSearchMode(c.mode);
        SetWindowTextW(box, c.text);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 1, 4);
        // Moving the focus away from the edit makes it store the selection 1 to 4.
        SetFocus(view_.mainList()->hwnd());  // the edit stores 1 to 4
        SetFocus(edit);
        // A different selection is set in the edit, so the two stored values can be told apart
        // after the search.
        SendMessageW(edit, EM_SETSEL, 2, 3);
        view_.search();
        DWORD start = 0, end = 0;
        // EM_GETSEL fills the two DWORDs through the pointers passed in wParam and lParam.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(windowText(box), c.text);
        // The searched text has become the newest history entry.
        EXPECT_EQ(boxEntries(box).front(), c.text);
    }
    AppOptionFlags = saved;
}

TEST_F(ViewInFrame, PopupSharesTheViewsHistory) {
    CHotKeyWnd* popup = view_.hotKeyWindow();
    ASSERT_TRUE(popup);
    HWND viewBox = GetDlgItem(view_.hwnd(), 1001), popupBox = GetDlgItem(popup->hwnd(), kHotKeySearchBox);
    ASSERT_TRUE(viewBox && popupBox);
    SetWindowTextW(viewBox, L"maison");
    view_.search();
    // The view's first search shows up in the pop-up's box at once.
    EXPECT_EQ(boxEntries(popupBox), std::vector<std::wstring>{L"maison"});

    // The pop-up's searches go into the view's history, newest first; the view's box keeps
    // its own text.
    popup->lookUp(L"chat", 2, 1, 10);
    SetWindowTextW(popupBox, L"chien");
    // The Enter key-down is aimed at the combo box's child edit when there is one, and at the box
    // itself otherwise. lParam 1 is a repeat count of one.
    MSG enter{GetWindow(popupBox, GW_CHILD) ? GetWindow(popupBox, GW_CHILD) : popupBox, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    // preTranslateMessage returns true for the Enter it handled, and that Enter runs a search of
    // "chien".
    EXPECT_TRUE(popup->preTranslateMessage(enter));
    const std::vector<std::wstring> expected{L"chien", L"chat", L"maison"};
    EXPECT_EQ(boxEntries(viewBox), expected);
    EXPECT_EQ(boxEntries(popupBox), expected);
    // Searches made in the pop-up do not change the text in the view's box.
    EXPECT_EQ(windowText(viewBox), L"maison");
    EXPECT_EQ(windowText(popupBox), L"chien");

    // One history, not a short list of the pop-up's own.
    for (int i = 0; i < 25; ++i) popup->lookUp(L"mot" + std::to_wstring(i), 2, 1, 10);
    // Three entries plus 25 look-ups make 28, so neither box cuts the history shorter than that.
    EXPECT_EQ(boxEntries(popupBox).size(), 28u);
    EXPECT_EQ(boxEntries(viewBox), boxEntries(popupBox));

    // A word picked in Browse mode that only lengthens the newest entry takes its place, in both.
    view_.setSearchMode(SearchMode::Browse);
    // "mai" adds a 29th entry, and "main" only lengthens it, so it takes that entry's place
    // instead of adding a 30th.
    view_.onListRecordHistory(L"mai");
    view_.onListRecordHistory(L"main");
    EXPECT_EQ(boxEntries(popupBox).size(), 29u);
    EXPECT_EQ(boxEntries(popupBox).front(), L"main");
    EXPECT_EQ(boxEntries(viewBox), boxEntries(popupBox));
    // The pop-up's box keeps the text of its last look-up.
    EXPECT_EQ(windowText(popupBox), L"mot24");
    // Standard mode is set again before the clearing, so the last check runs in the mode the
    // fixture started in.
    view_.setSearchMode(SearchMode::Standard);

    // Clearing the history clears it in both.
    view_.onRoutedCommand(11470);
    EXPECT_TRUE(boxEntries(viewBox).empty());
    EXPECT_TRUE(boxEntries(popupBox).empty());
}

TEST_F(ViewInFrame, PopupTakesTheResultFontAtOnceAndEscapeHidesIt) {
    CHotKeyWnd* popup = view_.hotKeyWindow();
    ASSERT_TRUE(popup && popup->list() && popup->list()->model());
    LXWinListBox* main = view_.mainList()->model();
    LXWinListBox* inPopup = popup->list()->model();
    // When the pop-up is created, its list already uses the main list's font size and face.
    EXPECT_EQ(inPopup->fontSize(), main->fontSize());
    EXPECT_EQ(inPopup->faceName(), main->faceName());

    // One call sets the new font on both lists and stores it in the settings.
    view_.setResultFont(140, L"Courier New");
    EXPECT_EQ(main->fontSize(), 140);
    EXPECT_EQ(inPopup->fontSize(), 140);
    EXPECT_EQ(inPopup->faceName(), L"Courier New");
    EXPECT_EQ(getSettingInt(kSetFontSize), 140);
    EXPECT_EQ(getSettingString(kSetFont), L"Courier New");

    // The pop-up is shown at a fixed place without being activated, so Escape has a visible window
    // to hide.
    SetWindowPos(popup->hwnd(), nullptr, 10, 10, 278, 325, SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOZORDER);
    ASSERT_TRUE(IsWindowVisible(popup->hwnd()));
    // The Escape is addressed to the pop-up's list. The pop-up consumes it and hides itself.
    MSG escape{popup->list()->hwnd(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
    EXPECT_TRUE(popup->preTranslateMessage(escape));
    EXPECT_FALSE(IsWindowVisible(popup->hwnd()));
}

// A capture library that cannot start.
class RefusingLibrary : public CaptureLibrary {
public:
    // Counts each start attempt and refuses every one of them.
    bool init(HWND) override {
        ++starts;
        return false;
    }
    // The remaining overrides do nothing and report nothing captured.
    void disable() override {}
    UINT_PTR begin(POINT) override { return 0; }
    bool copyCapturedText(wchar_t*, int) override { return false; }
    std::wstring processFileName() override { return L""; }
    void setActivationMethod(int, int, bool) override {}
    bool setTraceFileName(const std::wstring&) override { return true; }
    // Lets the tests check how many times the program tried to start capture.
    int starts = 0;
};

TEST(PopupStart, AFailedCaptureStartIsStoredAsCaptureOffAndFontsComeFromTheSettings) {
    clearTestSettings();
    // The font is stored before the frame exists, so the pop-up must read it from the settings
    // when it is created.
    setSettingString(kSetFont, L"Courier New");
    setSettingInt(kSetFontSize, 120);
    RefusingLibrary library;
    // The library is local to the test, so it is uninstalled before the test returns.
    setCaptureLibrary(&library);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    {
        LXFrame frame;
        ASSERT_TRUE(frame.createMainFrame());
        LXView view;
        ASSERT_TRUE(view.createView(frame.hwnd(), nullptr));
        frame.setView(view.hwnd());
        view.initialUpdate();
        ASSERT_TRUE(view.hotKeyWindow());
        // Exactly one start attempt at start-up, with nothing set to turn capture off.
        EXPECT_EQ(library.starts, 1);
        EXPECT_FALSE(view.hotKeyWindow()->captureArmed());
        // The failed start is stored as capture switched off, so it is not armed on the next run.
        EXPECT_EQ(getSettingInt(kSetHotkeyDisabled), 1);
        LXWinListBox* inPopup = view.hotKeyWindow()->list()->model();
        EXPECT_EQ(inPopup->fontSize(), 120);
        EXPECT_EQ(inPopup->faceName(), L"Courier New");
        frame.destroy();
    }
    setCaptureLibrary(nullptr);
    clearTestSettings();
}

// A capture library that starts or refuses to.
class ChoosingLibrary : public RefusingLibrary {
public:
    // Counts the attempt and starts or refuses as the test chose.
    bool init(HWND) override {
        ++starts;
        return accepts;
    }
    bool accepts = false;
};

// The text of the message box the program shows, read and closed as soon as it shows.
std::wstring gBoxText;
// Counts the boxes found and closed, so a test can check for no box or for exactly one.
int gBoxes = 0;
// The box already told to close. Enumeration can reach it again before its close message is
// handled, and it must not be counted twice.
HWND gLastBox = nullptr;
// Stops at the first visible dialog-class window of the thread, reads its message text and posts
// an OK click to it. Windows of other classes and hidden ones are passed over.
BOOL CALLBACK closeIfBox(HWND w, LPARAM) {
    wchar_t cls[16] = L"";
    GetClassNameW(w, cls, 16);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(w)) return TRUE;
    if (w == gLastBox) return FALSE;  // closing already
    gLastBox = w;
    wchar_t text[512] = L"";
    GetDlgItemTextW(w, kMessageBoxText, text, 512);
    gBoxText = text;
    ++gBoxes;
    PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return FALSE;
}
// A thread timer procedure runs from whichever message loop dispatches it, including the loop of a
// modal message box, so it can close a box the program is waiting on.
void CALLBACK closeProgramsBox(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), closeIfBox, 0); }

// Preferences switch capture on: a start that fails leaves it off, stored so as at start-up,
// and the user is told once the options dialog's message has returned; a start that works
// stores it on and says nothing.
TEST(PopupStart, CaptureSwitchedOnInPreferencesIsStoredAsItStarted) {
    // The same steps run once with a library that refuses and once with one that starts.
    for (bool starts : {false, true}) {
        SCOPED_TRACE(starts ? "the library starts" : "the library refuses");
        clearTestSettings();
        // Capture starts out stored as off, so creating the view must not try to start it.
        setSettingInt(kSetHotkeyDisabled, 1);
        ChoosingLibrary library;
        library.accepts = starts;
        setCaptureLibrary(&library);
        {
            LXFrame frame;
            LXView view;
            openViewInFrame(frame, view, nullptr);
            CHotKeyWnd* popup = view.hotKeyWindow();
            ASSERT_TRUE(popup);
            EXPECT_EQ(library.starts, 0);
            // WM_HOTKEY_ENABLE with 1 stands in for switching capture on in Preferences. It
            // answers 1 and tries one start right away.
            EXPECT_EQ(SendMessageW(popup->hwnd(), WM_HOTKEY_ENABLE, 1, 0), 1);
            EXPECT_EQ(library.starts, 1);
            EXPECT_EQ(popup->captureArmed(), starts);
            // The setting already matches the outcome before any box is shown.
            EXPECT_EQ(getSettingInt(kSetHotkeyDisabled), starts ? 0 : 1);
            gBoxText.clear();
            gBoxes = 0;
            gLastBox = nullptr;
            // Every 50 ms the timer looks for a program message box and closes it.
            const UINT_PTR timer = SetTimer(nullptr, 0, 50, closeProgramsBox);
            MSG m;
            // Draining the queue lets anything the program posted after the enable message
            // returned run now, including a box, which the timer then closes.
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            KillTimer(nullptr, timer);
            // A failed start shows exactly one box, and a start that works shows none.
            EXPECT_EQ(gBoxes, starts ? 0 : 1);
            if (!starts) EXPECT_EQ(gBoxText, loadLocalizedString(17300));
            // Closing the box does not change the stored value.
            EXPECT_EQ(getSettingInt(kSetHotkeyDisabled), starts ? 0 : 1);
            frame.destroy();
        }
        setCaptureLibrary(nullptr);
    }
    clearTestSettings();
}

#ifdef WORDMERE_SAMPLE_MODULES
// The view and its pop-up over three sample dictionaries (English-French, English-German,
// French-German), a word searched in the first.
class ViewWithDictionaries : public ::testing::Test {
protected:
    void SetUp() override {
        clearTestSettings();
        dm_.reset(LXDataManager::create());
        ASSERT_TRUE(dm_);
        // Each module must load, or the steps below would look for pairs that do not exist.
        for (const wchar_t* name : {L"english-french.lxd", L"english-german-1.lxd", L"french-german.lxd"}) {
            lxstring path;
            toEngineString(std::wstring(L"" WORDMERE_SAMPLE_MODULES L"/") + name, path);
            ASSERT_EQ(dm_->addDictionaryModule(path), 0) << "the sample module is missing: " << testing::PrintToString(std::wstring(name));
        }
        LXList<LXModuleType> list;
        // The data manager's own order of modules is kept, because Ctrl+M steps through the
        // dictionaries in that order.
        dm_->getDictionaryList(list);
        for (auto it = list.begin(); it != list.end(); ++it) modules_.push_back(*it);
        ASSERT_EQ(modules_.size(), 3u);
        openViewInFrame(frame_, view_, dm_.get());
        popup_ = view_.hotKeyWindow();
        ASSERT_TRUE(popup_);
        ASSERT_TRUE(view_.mainList() && view_.mainList()->model());
    }
    void TearDown() override {
        frame_.destroy();
        clearTestSettings();
    }
    // The main list's search counter. Each step must raise it by exactly one.
    int listSearches() const { return view_.mainList()->searchesRun(); }
    std::wstring popupButton(int id) const {
        wchar_t text[128] = L"";
        GetDlgItemTextW(popup_->hwnd(), id, text, 128);
        return text;
    }
    std::unique_ptr<LXDataManager> dm_;
    std::vector<LXModuleType> modules_;
    LXFrame frame_;
    LXView view_;
    CHotKeyWnd* popup_ = nullptr;
};

// Every way of choosing a pair in the main window reaches the pop-up, and every user action
// runs one search in the main list.
TEST_F(ViewWithDictionaries, ThePopupFollowsEveryPairChangeAndEachActionSearchesOnce) {
    HWND box = GetDlgItem(view_.hwnd(), 1001);
    // Finds a module by its pair in either order. If there is none, it records a failure and
    // returns a default-constructed module.
    const auto module = [&](int a, int b) {
        for (const LXModuleType& m : modules_)
            if (std::min(m.language1, m.language2) == std::min(a, b) && std::max(m.language1, m.language2) == std::max(a, b))
                return m;
        ADD_FAILURE() << "no dictionary for " << a << " and " << b;
        return LXModuleType();
    };
    const LXModuleType enFr = module(LXEnglish, LXFrench), enDe = module(LXEnglish, LXGerman);
    // The position of English-German in the data manager's order.
    size_t enDeAt = 0;
    while (enDeAt < modules_.size() &&
           (modules_[enDeAt].language1 != enDe.language1 || modules_[enDeAt].language2 != enDe.language2))
        ++enDeAt;
    // The module after English-German, wrapping to the first when English-German is last.
    const LXModuleType next = modules_[(enDeAt + 1) % modules_.size()];  // Ctrl+M from English-German
    // The dictionary menu's command ID for a module.
    const auto pick = [](const LXModuleType& m) { return dictionaryCommandId(m.language1, m.language2, static_cast<int>(m.product)); };
    view_.selectDictionary(enFr.language1, enFr.language2, static_cast<int>(enFr.product), true);
    SetWindowTextW(box, L"house");
    // The starting point: "house" searched in English-French.
    view_.search();
    const auto showPopup = [&](bool shown) {
        // The pop-up is shown or hidden without being activated.
        SetWindowPos(popup_->hwnd(), nullptr, 10, 10, 278, 325,
                     SWP_NOACTIVATE | SWP_NOZORDER | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    };
    // In order: each starts from the pair the one before left.
    const struct Step {
        const char* what;
        std::function<void()> act;
        int s, t, product;
        const wchar_t* searched;  // what the main list searched last
    } steps[] = {
        {"the dictionary menu", [&] { SendMessageW(view_.hwnd(), WM_COMMAND, pick(enDe), 0); },
         enDe.language1, enDe.language2, static_cast<int>(enDe.product), L"house"},
        {"the next dictionary (Ctrl+M)", [&] { SendMessageW(frame_.hwnd(), WM_COMMAND, ID_NEXT_MODULE, 0); },
         next.language1, next.language2, static_cast<int>(next.product), L"house"},
        {"a history step back to the word in the dictionary before",
         [&] { SendMessageW(frame_.hwnd(), WM_COMMAND, ID_HISTORY_BACK, 0); },
         enDe.language1, enDe.language2, static_cast<int>(enDe.product), L"house"},
        {"another program's pair", [&] { SendMessageW(frame_.hwnd(), WM_SET_LANGUAGE_PAIR, LXGerman, LXEnglish); },
         LXGerman, LXEnglish, LXProductDefault, L"house"},
        {"a translation activated in the result list", [&] { view_.onListEntryActivated(0, L"Haus", true); },
         LXEnglish, LXGerman, LXProductDefault, L"Haus"},
        {"a dictionary picked in the pop-up's menu", [&] {
             // The pop-up is shown only while its menu command is sent, then hidden again.
             showPopup(true);
             SendMessageW(popup_->hwnd(), WM_COMMAND, pick(enFr), 0);
             showPopup(false);
         }, enFr.language1, enFr.language2, static_cast<int>(enFr.product), L"Haus"},
        {"a text dropped on the other language's button", [&] {
             RECT r;
             // GetWindowRect gives screen coordinates, so the drop point is the button's centre on
             // the screen.
             GetWindowRect(GetDlgItem(view_.hwnd(), 1008), &r);  // the right language button: French
             // The drop is accepted only if dragEnter took the text first.
             ASSERT_TRUE(view_.dragEnter(L"chat"));
             view_.drop(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
         }, LXFrench, LXEnglish, static_cast<int>(enFr.product), L"chat"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = listSearches();
        step.act();
        // Every way of choosing a pair must search the main list once, neither zero times nor
        // twice.
        EXPECT_EQ(listSearches(), before + 1) << "searches in the main list";
        EXPECT_EQ(view_.searchLanguage(), step.s);
        EXPECT_EQ(view_.translationLanguage(), step.t);
        EXPECT_EQ(popup_->searchLanguage(), step.s);
        EXPECT_EQ(popup_->translationLanguage(), step.t);
        EXPECT_EQ(popup_->product(), step.product);
        EXPECT_EQ(fromEngineString(view_.mainList()->model()->getSearchString()), step.searched);
        // With LXSynonyms as the translation language, the search language fills both halves of
        // the title.
        const int other = step.t == LXSynonyms ? step.s : step.t;
        // The title halves come in code order, no matter which of the two languages is searched.
        const auto halves = splitDictionaryTitle(std::min(step.s, other), std::max(step.s, other), step.product);
        EXPECT_EQ(popupButton(kHotKeyLeftLanguage), halves.first);
        EXPECT_EQ(popupButton(kHotKeyRightLanguage), halves.second);
        // The pop-up's right button is checked exactly when the search language is the higher code
        // of the two.
        EXPECT_EQ(IsDlgButtonChecked(popup_->hwnd(), kHotKeyRightLanguage) == BST_CHECKED, step.s > other);
    }
}

// A pop-up the user keeps open follows the main view's pair with a look-up of its own word in
// its own list; the main list still runs one search per action.
TEST_F(ViewWithDictionaries, APopupKeptOpenLooksItsWordUpInEachPairTheViewSwitchesTo) {
    const auto enFr = std::find_if(modules_.begin(), modules_.end(), [](const LXModuleType& m) {
        return std::min(m.language1, m.language2) == LXEnglish && std::max(m.language1, m.language2) == LXFrench;
    });
    ASSERT_NE(enFr, modules_.end());
    const int product = static_cast<int>(enFr->product);
    // The view starts in English-French with "dog" searched, while the pop-up looks up "house".
    view_.selectDictionary(LXEnglish, LXFrench, product, true);
    SetWindowTextW(GetDlgItem(view_.hwnd(), 1001), L"dog");
    view_.search();
    popup_->lookUp(L"house", LXEnglish, LXFrench, product);
    SetWindowPos(popup_->hwnd(), nullptr, 10, 10, 278, 325, SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
    // The pop-up's list is reached through its window wrapper. The cast gives null if that control
    // is not a JListBox.
    auto* popupList = dynamic_cast<JListBox*>(FwWindow::fromHandle(GetDlgItem(popup_->hwnd(), kHotKeyList)));
    ASSERT_TRUE(popupList && popupList->model());
    // Reads up to 65535 characters, enough for the whole text of the pop-up's list.
    const auto text = [](HWND w) {
        std::vector<wchar_t> buf(65536);
        SendMessageW(w, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
        return std::wstring(buf.data());
    };
    const struct Step {
        const char* what;
        std::function<void()> act;
        int s, t;
    } steps[] = {
        {"the right language button", [&] {
             // A BN_CLICKED notification carrying the button's handle, as the button itself sends
             // it when clicked.
             SendMessageW(view_.hwnd(), WM_COMMAND, MAKEWPARAM(1008, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(view_.hwnd(), 1008)));
         }, LXFrench, LXEnglish},
        {"the left language button", [&] {
             SendMessageW(view_.hwnd(), WM_COMMAND, MAKEWPARAM(1006, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(view_.hwnd(), 1006)));
         }, LXEnglish, LXFrench},
        {"another program's pair", [&] { SendMessageW(frame_.hwnd(), WM_SET_LANGUAGE_PAIR, LXGerman, LXEnglish); },
         LXGerman, LXEnglish},
        {"the dictionary menu", [&] { SendMessageW(view_.hwnd(), WM_COMMAND, dictionaryCommandId(LXEnglish, LXFrench, product), 0); },
         LXEnglish, LXFrench},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Both counters are read before the action, because the view and the pop-up must each
        // search once.
        const int before = listSearches(), popupBefore = popupList->searchesRun();
        step.act();
        EXPECT_EQ(listSearches(), before + 1) << "searches in the main list";
        // The main list keeps searching "dog", its own word, in the new pair.
        EXPECT_EQ(fromEngineString(view_.mainList()->model()->getSearchString()), L"dog");
        EXPECT_EQ(popup_->searchLanguage(), step.s);
        EXPECT_EQ(popup_->translationLanguage(), step.t);
        // The pop-up repeats its own word in the new pair, once per action.
        EXPECT_EQ(popupList->searchesRun(), popupBefore + 1) << "searches in the pop-up's list";
        EXPECT_EQ(fromEngineString(popupList->model()->getSearchString()), L"house");
        EXPECT_EQ(text(GetDlgItem(popup_->hwnd(), kHotKeySearchBox)), L"house");
        const std::wstring shown = text(popupList->hwnd());
        EXPECT_FALSE(shown.empty()) << "the pop-up's list is not emptied";
        if (step.s == LXEnglish) {
            // In an English search the list's text must begin with "house", after any leading
            // arrow characters.
            EXPECT_EQ(shown.find(L"house"), shown.find_first_not_of(L"\u2192")) << shown;
        }
    }
    // Hidden, the pop-up only takes the pair: no look-up nobody sees.
    ShowWindow(popup_->hwnd(), SW_HIDE);
    const int popupBefore = popupList->searchesRun();
    // A click on the right language button while the pop-up is hidden.
    SendMessageW(view_.hwnd(), WM_COMMAND, MAKEWPARAM(1008, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(view_.hwnd(), 1008)));
    EXPECT_EQ(popup_->searchLanguage(), LXFrench);
    // The pop-up takes the new pair but runs no look-up.
    EXPECT_EQ(popupList->searchesRun(), popupBefore);
}
#endif

}  // namespace

namespace {

TEST(About, NameVersionPurposeAndDictionaries) {
    std::wstring none = aboutText(nullptr);
    // rfind from position 0 returns 0 only when the text starts with the name and version line
    // followed by a blank line.
    EXPECT_EQ(none.rfind(L"Wordmere 1.0.9\n\n", 0), 0u) << none;
    EXPECT_NE(none.find(loadLocalizedString(16600)), std::wstring::npos);
    // With no dictionaries, the two localized strings follow each other, joined by a space.
    EXPECT_NE(none.find(loadLocalizedString(16610) + L" " + loadLocalizedString(16620)), std::wstring::npos) << none;
#ifdef WORDMERE_SAMPLE_MODULES
    std::unique_ptr<LXDataManager> dm(LXDataManager::create());
    ASSERT_TRUE(dm);
    lxstring path;
    toEngineString(L"" WORDMERE_SAMPLE_MODULES L"/english-french.lxd", path);
    ASSERT_EQ(dm->addDictionaryModule(path), 0) << "the sample module english-french.lxd is missing";
    std::wstring one = aboutText(dm.get());
    // With one module, the first string is followed by a line break and that module's title.
    EXPECT_NE(one.find(loadLocalizedString(16610) + L"\n" + dictionaryTitle(1, 2, 10)), std::wstring::npos) << one;
#endif
}

}  // namespace
