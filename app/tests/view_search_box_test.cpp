// The main view over a small English-French module and the English-German sample, driven as a
// user drives it: the text that each kind of look-up puts in the search box (selected whole,
// so the next word typed replaces it), the history that clicks and double clicks in the result
// list leave (a click inside a longer headword picks all of it), the keyboard and the selected
// word after a change of interface language, copying several lines of an entry, a click on the
// border between two lines, the spacing of advanced results, "went" reaching "go", and the
// scroll bar of a list that has been emptied.
#include "framework/fwwindow.h"
#include "jlistbox.h"
#include "lxframe.h"
#include "lxview.h"
#include "lxwinlistbox.h"
#include "resource.h"
#include "search/tests/lxdm_fixture.h"
#include "model/lxstem.h"
#include "testing/lxtest_samples.h"
#include "lxconjugationadapter.h"
#include "settings.h"
#include "test_app.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::wstring textOf(HWND w) {
    wchar_t text[256] = L"";
    GetWindowTextW(w, text, 256);
    return text;
}

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// The view in its frame over the modules a derived fixture registers.
class ViewOverModules : public ::testing::Test {
protected:
    virtual void addModules() = 0;
    void SetUp() override {
        clearTestSettings();
        dm_.reset(LXDataManager::create(&LXCreateConjugationEngine));
        ASSERT_TRUE(dm_);
        addModules();
        if (HasFatalFailure() || IsSkipped()) return;
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        ASSERT_TRUE(frame_.createMainFrame());
        ASSERT_TRUE(view_.createView(frame_.hwnd(), dm_.get()));
        frame_.setView(view_.hwnd());
        view_.initialUpdate();
        MoveWindow(frame_.hwnd(), 0, 0, 600, 500, TRUE);
        frame_.recalcLayout();
        box_ = GetDlgItem(view_.hwnd(), 1001);
        edit_ = view_.searchEdit();
        list_ = view_.mainList()->hwnd();
    }
    void addModule(const std::string& path) { ASSERT_EQ(dm_->addDictionaryModule(u8(path)), 0) << path; }
    void addSample(LXSampleKind kind, const std::string& name) {
        if (kind == LXSampleConjugation) {
            std::string path;
            if (lx_findSample(kind, name, path)) ASSERT_TRUE(dm_->addStemmingModule(u8(path))) << path;
            return;
        }
        std::vector<std::string> paths;
        if (lx_findSampleModules(name, paths))
            for (const std::string& path : paths) addModule(path);
    }
    void TearDown() override {
        if (frame_.hwnd()) frame_.destroy();
        dm_.reset();
        clearTestSettings();
    }

    void typed(const wchar_t* text) {
        SetWindowTextW(box_, text);
        view_.search();
    }
    // The edit's selection as (start, end).
    std::pair<DWORD, DWORD> selection() const {
        DWORD start = 0, end = 0;
        SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // Where the list draws the first run of cells that spells `shown` (the middle of its first
    // cell); false when it shows none.
    bool placeOf(const std::wstring& shown, POINT& at, size_t cell = 0) const {
        const LXListBox& model = *view_.mainList()->model();
        std::vector<LXLCharInfo> cells;
        for (LXListConstIterator<LXLCharInfo> c = model.getScreenBuffer().begin(); !c.isAtEnd(); ++c)
            cells.push_back(*c);
        const int32_t topY = model.getTopVisibleChar().isAtEnd() ? 0 : model.getTopVisibleChar()->y;
        for (size_t i = 0; i + shown.size() <= cells.size(); ++i) {
            bool same = true;
            for (size_t k = 0; same && k < shown.size(); ++k) same = cells[i + k].codePoint == shown[k];
            if (!same) continue;
            const LXLCharInfo& c = cells[i + cell];
            at = POINT{model.getRect().left + c.x + c.width / 2, model.getRect().top + c.y - topY + c.height / 2};
            return true;
        }
        return false;
    }
    bool click(const std::wstring& shown, bool twice = false) {
        POINT at;
        if (!placeOf(shown, at)) return false;
        const LPARAM lp = MAKELPARAM(at.x, at.y);
        SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, lp);
        SendMessageW(list_, WM_LBUTTONUP, 0, lp);
        if (twice) {
            SendMessageW(list_, WM_LBUTTONDBLCLK, MK_LBUTTON, lp);
            SendMessageW(list_, WM_LBUTTONUP, 0, lp);
        }
        return true;
    }
    std::wstring listText() const { return view_.mainList()->visibleText(); }

    std::unique_ptr<LXDataManager> dm_;
    LXFrame frame_;
    LXView view_;
    HWND box_ = nullptr, edit_ = nullptr, list_ = nullptr;
};

// A small English-French module of the test's own, with the English conjugation module.
class ViewOverModule : public ViewOverModules {
protected:
    void addModules() override {
        lxdm::ModuleContents c;
        // "left" leads to two headwords (the adjective, and "leave" by its past), so its list
        // stays a stem-search list.
        c.terms = {lxdm::term(LXEnglish, "house", {"maison"}, "n", 2),
                   lxdm::term(LXEnglish, "House", {"Chambre"}, "n", 2),
                   lxdm::term(LXEnglish, "housing", {"logement"}, "n", 2),
                   lxdm::term(LXEnglish, "cat", {"chat"}, "n", 2),
                   lxdm::term(LXEnglish, "left", {"gauche"}, "adj", 3),
                   lxdm::term(LXEnglish, "leave", {"partir", "quitter"}, "v", LXPartOfSpeechVerb),
                   lxdm::term(LXFrench, "maison", {"house"}, "n", 2),
                   lxdm::term(LXFrench, "gauche", {"left"}, "adj", 3),
                   lxdm::term(LXFrench, "chat", {"cat"}, "n", 2)};
        for (LXTerm& t : c.terms) t.setTranslationLanguage(t.getLanguage() == LXEnglish ? LXFrench : LXEnglish);
        addModule(lxdm::writeModule(dm_->getCompressor(), dm_->getTokenizer(), c, "view-search-box"));
        addSample(LXSampleConjugation, "en.lxc");
    }
};

// The English-German sample dictionary, whose entries have senses on lines of their own.
class ViewOverGermanSample : public ViewOverModules {
protected:
    void addModules() override { addSample(LXSampleDictionary, "english-german"); }
};

// The same with the English conjugation module: "dog" leads to many headwords filed under it
// and stays a stem-search list.
class ViewOverGermanSampleWithStems : public ViewOverModules {
protected:
    void addModules() override {
        addSample(LXSampleDictionary, "english-german");
        addSample(LXSampleConjugation, "en.lxc");
    }
};

// Every way a look-up puts its text in the box leaves all of it selected, whatever the edit
// had selected when it last lost the focus; a word typed next replaces it.
TEST_F(ViewOverModule, TextPutInTheBoxIsSelectedWhole) {
    ShowWindow(frame_.hwnd(), SW_SHOWNOACTIVATE);
    ASSERT_TRUE(edit_);
    typed(L"housing");
    typed(L"cat");
    typed(L"housz");
    struct Step {
        const char* what;
        std::function<void()> run;
        const wchar_t* text;
    } steps[] = {
        {"Back", [&] { view_.stepHistory(-1); }, L"cat"},
        {"Back again", [&] { view_.stepHistory(-1); }, L"housing"},
        {"Forward", [&] { view_.stepHistory(1); }, L"cat"},
        {"an older entry picked from the drop-down",
         [&] {
             SendMessageW(box_, CB_SETCURSEL, 2, 0);
             SendMessageW(view_.hwnd(), WM_COMMAND, MAKEWPARAM(1001, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box_));
             pump();
         },
         L"housing"},
        {"a suggestion clicked",
         [&] {
             typed(L"housz");
             ASSERT_TRUE(click(L"house")) << "no suggestion shown: " << testing::PrintToString(listText());
         },
         L"house"},
        {"a translation double-clicked", [&] { typed(L"cat"); ASSERT_TRUE(click(L"chat", true)); }, L"chat"},
        {"a text dropped on the view", [&] { view_.setSearchTextAndSearch(L"maison"); }, L"maison"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A short selection stored by the edit as it lost the focus: none of it may come back.
        SetFocus(edit_);
        SendMessageW(edit_, EM_SETSEL, 0, 1);
        SetFocus(list_);
        s.run();
        EXPECT_EQ(textOf(box_), s.text);
        EXPECT_EQ(selection(), std::make_pair(DWORD(0), DWORD(wcslen(s.text))));
        // The next word typed replaces the text (then the box goes back to its entry).
        const LRESULT entry = SendMessageW(box_, CB_GETCURSEL, 0, 0);
        SetFocus(edit_);
        for (wchar_t ch : std::wstring(L"xyz")) SendMessageW(edit_, WM_CHAR, ch, 1);
        EXPECT_EQ(textOf(box_), L"xyz");
        if (entry >= 0)
            SendMessageW(box_, CB_SETCURSEL, entry, 0);
        else
            SetWindowTextW(box_, s.text);
    }
}

std::vector<std::wstring> entries(HWND box) {
    std::vector<std::wstring> texts;
    for (int i = 0, n = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0)); i < n; ++i) {
        wchar_t text[256] = L"";
        if (SendMessageW(box, CB_GETLBTEXTLEN, i, 0) < 255) SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// The history holds only look-ups the list has shown, each in its own direction: a click on
// a translation in a stem-search list browses to its headword, which is what is recorded; a
// double click on it looks the translation up in the other direction.
TEST_F(ViewOverModule, ClicksInTheListRecordWhatTheListShows) {
    typed(L"left");  // the adjective, and the past of "leave"
    ASSERT_EQ(view_.mainList()->getSearchType(), LXListBox::StemSearch) << testing::PrintToString(listText());
    ASSERT_TRUE(click(L"partir"));
    EXPECT_EQ(entries(box_), (std::vector<std::wstring>{L"leave", L"left"}));
    EXPECT_EQ(textOf(box_), L"leave");
    EXPECT_EQ(listText().substr(0, 5), L"leave");

    typed(L"left");
    ASSERT_TRUE(click(L"gauche", true));
    EXPECT_EQ(view_.searchLanguage(), LXFrench);
    EXPECT_EQ(textOf(box_), L"gauche");
    EXPECT_EQ(listText().substr(0, 6), L"gauche");
    EXPECT_EQ(entries(box_).front(), L"gauche");
    // Back returns to what the first click of the double click showed, in English.
    view_.stepHistory(-1);
    EXPECT_EQ(view_.searchLanguage(), LXEnglish);
    EXPECT_EQ(textOf(box_), L"left");
    EXPECT_EQ(listText().substr(0, 4), L"left");
    const std::vector<std::wstring> all = entries(box_);
    EXPECT_EQ(std::count(all.begin(), all.end(), L"gauche"), 1) << "only the look-up in French";
    EXPECT_EQ(std::count(all.begin(), all.end(), L"partir"), 0);
}

// A change of interface language, from the View menu or after Preferences, leaves the frame
// the active window and the focus where it was: keys reach the program at once.
TEST_F(ViewOverModule, InterfaceLanguageKeepsTheFrameActiveAndTheFocus) {
    ShowWindow(frame_.hwnd(), SW_SHOW);
    SetForegroundWindow(frame_.hwnd());
    SetActiveWindow(frame_.hwnd());
    for (HWND focus : {edit_, list_}) {
        for (int command : {ID_LANG_FRENCH, ID_LANG_ENGLISH}) {
            SCOPED_TRACE(testing::Message() << "command " << command << (focus == edit_ ? ", in the box" : ", in the list"));
            SetFocus(focus);
            ASSERT_EQ(GetActiveWindow(), frame_.hwnd());
            SendMessageW(frame_.hwnd(), WM_COMMAND, command, 0);
            pump();
            EXPECT_EQ(currentInterfaceLanguage(), command == ID_LANG_FRENCH ? LXFrench : LXEnglish);
            EXPECT_EQ(GetActiveWindow(), frame_.hwnd());
            EXPECT_EQ(GetFocus(), focus);
        }
    }
}

std::wstring clipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

// A selection over several lines of an entry is copied line by line, as the list shows them
// (a line wrapped at a blank goes on after that blank); a click on the word that ends a line
// selects that word alone, not the sense number that begins the next line.
TEST_F(ViewOverGermanSample, CopiedLinesAndAWordAtALinesEnd) {
    typed(L"dog");
    const std::wstring shown = listText();
    const size_t from = shown.find(L"Fassbinderei"), to = shown.find(L"Bock", from);
    ASSERT_TRUE(from != std::wstring::npos && to != std::wstring::npos) << testing::PrintToString(shown);
    std::wstring expected;
    for (wchar_t c : shown.substr(from, to + 4 - from)) {
        if (c != L'\n')
            expected += c;
        else if (expected.empty() || expected.back() != L' ')
            expected += L"\r\n";
    }
    ASSERT_NE(expected.find(L"making\r\n2. Bock"), std::wstring::npos) << testing::PrintToString(expected);

    POINT a, b;
    ASSERT_TRUE(placeOf(L"Fassbinderei", a));
    ASSERT_TRUE(placeOf(L"Bock", b, 3));
    SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    SendMessageW(list_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    SendMessageW(list_, WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    SetFocus(list_);
    SendMessageW(frame_.hwnd(), WM_COMMAND, ID_EDIT_COPY_CMD, 0);
    EXPECT_EQ(clipboardText(), expected);

    // The last letter of the line's last word, clicked; then the border below it.
    POINT end;
    ASSERT_TRUE(placeOf(L"barrel-making", end, 12));
    const int lineHeight = view_.mainList()->model()->getLineHeight();
    for (int dy : {0, lineHeight / 2 - 1}) {
        SCOPED_TRACE(dy);
        ASSERT_TRUE(click(L"Bandhaken"));  // away from the selection, which a press would drag
        SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(end.x, end.y + dy));
        SendMessageW(list_, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y + dy));
        EXPECT_EQ(view_.mainList()->getSelectedText(), L"barrel-making");
    }
}

// A click on any word of a stem-search result picks its whole headword: the list browses to
// that headword, not to another filed under the same word, shows it at the top selected whole
// (not a word of it, nor a quotation mark), and the box and the history get it; Back and
// Forward come back to it.
TEST_F(ViewOverGermanSampleWithStems, AClickInsideALongerHeadwordPicksTheWholeHeadword) {
    const struct {
        const wchar_t* shown;  // the result's first characters in the stem list
        size_t cell;           // the cell clicked among them
        const wchar_t* headword;
    } cases[] = {
        {L"Dog food bags", 4, L"Dog food bags don't make for attractive home decor."},
        {L"dog barking", 5, L"dog barking"},
        {L"\"Dog missing\"", 2, L"\"Dog missing\""},
        {L"Bandhaken", 2, L"dog"},  // a word of a translation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.headword)));
        typed(L"dog");
        ASSERT_EQ(view_.mainList()->getSearchType(), LXListBox::StemSearch) << testing::PrintToString(listText());
        POINT at;
        ASSERT_TRUE(placeOf(c.shown, at, c.cell)) << testing::PrintToString(listText());
        SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageW(list_, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        const std::wstring headword = c.headword;
        EXPECT_EQ(textOf(box_), headword);
        EXPECT_EQ(entries(box_).front(), headword);
        EXPECT_EQ(listText().substr(0, headword.size()), headword);
        EXPECT_EQ(view_.mainList()->getSelectedText(), headword);
        view_.stepHistory(-1);
        EXPECT_EQ(textOf(box_), L"dog");
        view_.stepHistory(1);
        EXPECT_EQ(textOf(box_), headword);
        EXPECT_EQ(listText().substr(0, headword.size()), headword);
    }
}

// The verb box of the shown conjugation window, into the HWND that `found` points to.
BOOL CALLBACK findVerbInput(HWND w, LPARAM found) {
    HWND edit = GetDlgItem(w, 1401);
    if (!IsWindowVisible(w) || !edit) return TRUE;
    *reinterpret_cast<HWND*>(found) = edit;
    return FALSE;
}

// A change of interface language remakes the not-found line in the new words: its selected
// word follows it, so that Conjugation opens with the word, not with the characters now at
// the word's old place.
TEST_F(ViewOverModule, TheSelectedWordFollowsANewInterfaceLanguage) {
    typed(L"housz");
    ASSERT_EQ(view_.mainList()->getSelectedText(), L"housz") << testing::PrintToString(listText());
    SendMessageW(frame_.hwnd(), WM_COMMAND, ID_LANG_FRENCH, 0);
    pump();
    const std::wstring shown = listText();
    EXPECT_NE(shown.find(L"pour housz"), std::wstring::npos) << testing::PrintToString(shown);
    EXPECT_EQ(view_.mainList()->getSelectedText(), L"housz");
    SendMessageW(frame_.hwnd(), WM_COMMAND, ID_CONJUGATE, 0);
    pump();
    HWND verb = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findVerbInput, reinterpret_cast<LPARAM>(&verb));
    ASSERT_TRUE(verb) << "no conjugation window";
    EXPECT_EQ(textOf(verb), L"housz");
    SendMessageW(frame_.hwnd(), WM_COMMAND, ID_LANG_ENGLISH, 0);
    pump();
}

// The headword's line and the first sense below it are copied as two lines, as the list shows
// them, though the headword's line ends in a blank: one line break, no blank before it.
TEST_F(ViewOverGermanSample, TheHeadwordLineAndTheFirstSenseAreCopiedAsTwoLines) {
    typed(L"dog");
    POINT a, b;
    ASSERT_TRUE(placeOf(L"dog", a));
    ASSERT_TRUE(placeOf(L"Bandhaken", b, 8)) << testing::PrintToString(listText());
    ASSERT_GT(b.y, a.y) << "the first sense begins a line of its own";
    ASSERT_TRUE(click(L"Fassbinderei"));  // away from "dog", selected by the search: a press there would drag it
    SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    SendMessageW(list_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    SendMessageW(list_, WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    SetFocus(list_);
    SendMessageW(frame_.hwnd(), WM_COMMAND, ID_EDIT_COPY_CMD, 0);
    EXPECT_EQ(clipboardText(), L"dog /d\x2C8\x252\x261/\r\n1. Bandhaken");
}

// The advanced search's results are parted as the headword blocks of browsing are: one blank
// line after each headword, none before the next term of the same headword.
TEST_F(ViewOverGermanSample, AdvancedResultsArePartedByOneBlankLineAfterEachHeadword) {
    view_.setSearchMode(SearchMode::Advanced);
    typed(L"hou?e");
    while (view_.mainList()->continueRegexSearch()) {
    }
    pump();
    const LXListBox& model = *view_.mainList()->model();
    // The row of each result's first cell and of the last cell before it.
    std::vector<int32_t> firstRows, lastRows;
    int32_t lastRow = -1;
    const int32_t lineHeight = model.getLineHeight();
    ASSERT_GT(lineHeight, 0);
    for (LXListConstIterator<LXLCharInfo> c = model.getScreenBuffer().begin(); !c.isAtEnd(); ++c) {
        if (c->flags & LXLCellFirst) {
            firstRows.push_back(c->y / lineHeight);
            lastRows.push_back(lastRow);
        }
        if (c->codePoint != 0) lastRow = c->y / lineHeight;
    }
    std::vector<std::wstring> headwords;
    for (LXListConstIterator<LXDMIterator> p = model.getResultPositions().begin(); !p.isAtEnd(); ++p)
        headwords.push_back(fromEngineString((**p).getHeadword()));
    ASSERT_GE(headwords.size(), 10u);
    ASSERT_EQ(firstRows.size(), headwords.size());
    for (size_t i = 1; i < headwords.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(headwords[i - 1] + L" / " + headwords[i]));
        EXPECT_EQ(firstRows[i] - lastRows[i] - 1, headwords[i] == headwords[i - 1] ? 0 : 1);
    }
}

// "went" lists the entries filed under "went" itself first and its verb "go" last; as the
// manual says, End selects "go" and Enter opens it.
TEST_F(ViewOverGermanSampleWithStems, WentListsGoLastWhereEndAndEnterReachIt) {
    typed(L"went");
    ASSERT_EQ(view_.mainList()->getSearchType(), LXListBox::StemSearch) << testing::PrintToString(listText());
    const LXList<LXDMIterator>& positions = view_.mainList()->model()->getResultPositions();
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(fromEngineString((**--positions.end()).getHeadword()), L"go");
    MSG end{list_, WM_KEYDOWN, VK_END, 0};
    EXPECT_TRUE(view_.mainList()->preTranslateMessage(end));
    EXPECT_EQ(view_.mainList()->getSelectedText(), L"go");
    MSG enter{list_, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(view_.mainList()->preTranslateMessage(enter));
    EXPECT_EQ(textOf(box_), L"go");
    EXPECT_EQ(listText().substr(0, 3), L"go ");
}

// A list emptied by a search for nothing (as after Delete entry) shows an empty scroll bar,
// not the thumb of the results it showed before.
TEST_F(ViewOverModule, AnEmptiedListHasNothingToScroll) {
    typed(L"housing");  // one headword: browsed to, in the middle of the dictionary
    SCROLLINFO si{sizeof si, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(list_, SB_VERT, &si));
    ASSERT_GT(si.nPos, 0) << "the thumb should start in mid-bar";
    view_.setSearchTextAndSearch(L"");
    si = SCROLLINFO{sizeof si, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(list_, SB_VERT, &si));
    EXPECT_EQ(si.nPos, 0);
    EXPECT_EQ(si.nMax, 0);
}

}  // namespace
