// What a user sees of the main window at once, skinned as the program runs, over a small
// English-French module: where the keyboard is (after a search the result list shows a dotted
// focus rectangle and the search box no selection; back in the box, the other way round), a
// toolbar that shows every button at the first start's width (a quarter of the screen), and the
// search box's tooltip kept away while its history list is open. Probed on the screen at places
// computed from the windows; the screenshots are kept.
#include "jlistbox.h"
#include "lxapp.h"
#include "lxframe.h"
#include "lxview.h"
#include "input_script_win.h"
#include "lxconjugationadapter.h"
#include "resource.h"
#include "screenshot_win.h"
#include "search/lxdatamanager.h"
#include "search/tests/lxdm_fixture.h"
#include "settings.h"
#include "skin_interface.h"
#include "test_app.h"
#include "testing/lxtest_text.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using input_script::pump;
using input_script::waitFor;

constexpr int kSearchComboId = 1001;

RECT screenRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

RECT clientOnScreen(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class MainWindowSeen : public ::testing::Test {
protected:
    void SetUp() override {
        clearTestSettings();
        dm_.reset(LXDataManager::create(&LXCreateConjugationEngine));
        ASSERT_TRUE(dm_);
        lxdm::ModuleContents c;
        c.terms = {lxdm::term(LXEnglish, "house", {"maison"}, "n", 2), lxdm::term(LXEnglish, "housing", {"logement"}, "n", 2),
                   lxdm::term(LXEnglish, "cat", {"chat"}, "n", 2), lxdm::term(LXFrench, "maison", {"house"}, "n", 2)};
        for (LXTerm& t : c.terms) t.setTranslationLanguage(t.getLanguage() == LXEnglish ? LXFrench : LXEnglish);
        ASSERT_EQ(dm_->addDictionaryModule(u8(lxdm::writeModule(dm_->getCompressor(), dm_->getTokenizer(), c, "focus-marks"))), 0);
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        LXApp::startSkinEngine(GetModuleHandleW(nullptr));
    }
    void open(int width, int height) {
        ASSERT_TRUE(frame_.createMainFrame());
        ASSERT_TRUE(view_.createView(frame_.hwnd(), dm_.get()));
        frame_.setView(view_.hwnd());
        frame_.recalcLayout();
        view_.initialUpdate();
        LXApp::skinMainWindows(frame_.hwnd());
        SetWindowTextW(frame_.hwnd(), L"Wordmere");
        SetWindowPos(frame_.hwnd(), nullptr, 50, 50, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(frame_.hwnd(), SW_SHOW);
        SetForegroundWindow(frame_.hwnd());
        waitFor([&] { return GetActiveWindow() == frame_.hwnd(); }, 3000);
        pump(300);
    }
    void TearDown() override {
        while (skinIsStarted()) skinShutdown();
        if (frame_.hwnd()) frame_.destroy();
        dm_.reset();
        clearTestSettings();
    }
    void shot(const char* name) const { Screenshot().save(WORDMERE_SKIN_ARTIFACTS, name); }

    std::unique_ptr<LXDataManager> dm_;
    LXFrame frame_;
    LXView view_;
};

// The pixels of a row of the screen between two x (end excluded).
std::vector<COLORREF> rowOf(const Screenshot& s, int y, int from, int to) {
    std::vector<COLORREF> row;
    for (int x = from; x < to; ++x) row.push_back(s.at(x, y));
    return row;
}

// How many neighbours in a row differ: a dotted line changes at nearly every pixel.
size_t changes(const std::vector<COLORREF>& row) {
    size_t n = 0;
    for (size_t i = 1; i < row.size(); ++i) n += row[i] != row[i - 1] ? 1 : 0;
    return n;
}

// Pixels of the edit's client area drawn in the selection's colour.
int highlighted(const Screenshot& s, HWND edit) {
    const RECT r = clientOnScreen(edit);
    const COLORREF selection = GetSysColor(COLOR_HIGHLIGHT);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += s.at(x, y) == selection ? 1 : 0;
    return n;
}

// After a search the focus is in the result list: the list shows a dotted focus rectangle one
// pixel inside its edge (top and bottom sides dotted, the left side too), and the search box,
// whose text stays selected for the next word typed, shows no highlight. Back in the box, the
// box shows its selection and the list's rectangle is gone; a search from the box brings it back.
TEST_F(MainWindowSeen, TheFocusedControlShowsTheKeyboardsPlace) {
    open(500, 440);
    HWND box = GetDlgItem(view_.hwnd(), kSearchComboId), edit = view_.searchEdit();
    HWND list = view_.mainList()->hwnd();
    ASSERT_TRUE(box && edit && list);
    const auto searchFromTheBox = [&](const wchar_t* text) {
        SetFocus(edit);
        SetWindowTextW(box, text);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        view_.search();
        pump(400);
    };
    const auto listMark = [&](const Screenshot& s) {
        const RECT c = clientOnScreen(list);
        struct {
            size_t top, bottom, left, length;
        } m{changes(rowOf(s, c.top + 1, c.left + 4, c.right - 4)), changes(rowOf(s, c.bottom - 2, c.left + 4, c.right - 4)), 0,
            static_cast<size_t>(c.right - c.left - 8)};
        std::vector<COLORREF> column;
        for (int y = c.top + 4; y < c.bottom - 4; ++y) column.push_back(s.at(c.left + 1, y));
        m.left = changes(column);
        return m;
    };
    searchFromTheBox(L"house");
    ASSERT_EQ(GetFocus(), list) << "a standard search gives the list the focus";
    {
        const Screenshot s;
        s.save(WORDMERE_SKIN_ARTIFACTS, "focus-in-list");
        const auto m = listMark(s);
        EXPECT_GE(m.top, m.length - 2) << "the list's focus rectangle: its top side is not dotted";
        EXPECT_GE(m.bottom, m.length - 2) << "the list's focus rectangle: its bottom side is not dotted";
        EXPECT_GT(m.left, 20u) << "the list's focus rectangle: its left side is not dotted";
        EXPECT_EQ(highlighted(s, edit), 0) << "the search box shows a selection without the focus";
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 5u) << "the box's text stays selected for the next word typed";
    }
    SetFocus(edit);
    pump(400);
    {
        const Screenshot s;
        s.save(WORDMERE_SKIN_ARTIFACTS, "focus-in-search-box");
        EXPECT_GT(highlighted(s, edit), 20) << "the search box with the focus shows no selection";
        const auto m = listMark(s);
        EXPECT_EQ(m.top, 0u) << "the list's focus rectangle stays after the focus left";
        EXPECT_EQ(m.left, 0u) << "the list's focus rectangle stays after the focus left";
    }
    searchFromTheBox(L"cat");
    ASSERT_EQ(GetFocus(), list);
    const Screenshot s;
    const auto m = listMark(s);
    EXPECT_GE(m.top, m.length - 2) << "the focus rectangle after a second search";
    EXPECT_EQ(highlighted(s, edit), 0);
}

// At the first start's place and size (no stored placement: a quarter of the screen wide) every
// button the toolbar shows lies inside it, in as many rows as it needs, no row is left empty,
// and the view starts below the last row.
TEST_F(MainWindowSeen, TheToolbarShowsEveryButtonAtTheFirstWidth) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    setSettingInt(kSetLastUpdate, now.wYear * 10000 + now.wMonth * 100 + now.wDay);  // no update check
    open(500, 440);
    frame_.restorePlacementAndCheckUpdates();
    pump(500);
    RECT desk{};
    GetClientRect(GetDesktopWindow(), &desk);
    ASSERT_EQ(screenRect(frame_.hwnd()).right - screenRect(frame_.hwnd()).left, desk.right / 4);
    HWND bar = GetDlgItem(frame_.hwnd(), ID_TOOLBAR_BAR);
    ASSERT_TRUE(bar && IsWindowVisible(bar));
    RECT client{};
    GetClientRect(bar, &client);
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    int shown = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        if ((b.fsState & TBSTATE_HIDDEN) != 0 || (b.fsStyle & BTNS_SEP) != 0) continue;
        ++shown;
        RECT r{};
        SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        EXPECT_LE(r.right, client.right) << "button " << b.idCommand << " is cut off at the toolbar's right";
        EXPECT_LE(r.bottom, client.bottom) << "button " << b.idCommand << " lies below the toolbar";
        bottom = std::max(bottom, static_cast<int>(r.bottom));
    }
    EXPECT_GE(shown, 10);
    RECT viewRect = screenRect(view_.hwnd()), barRect = screenRect(bar);
    EXPECT_GE(viewRect.top, barRect.top + bottom) << "the view covers the toolbar's last row";
    EXPECT_LE(client.bottom, bottom + 4) << "the toolbar keeps empty space below its last row";
    shot("toolbar-first-width");
}

BOOL CALLBACK findShownTip(HWND w, LPARAM lp) {
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    if (lstrcmpW(cls, TOOLTIPS_CLASSW) == 0 && IsWindowVisible(w)) *reinterpret_cast<bool*>(lp) = true;
    return TRUE;
}

bool tipShown() {
    bool shown = false;
    EnumThreadWindows(GetCurrentThreadId(), findShownTip, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// The program's own pump for a while: each message goes through the pre-translation of its
// window and the windows above it, as the application's loop does.
template <typename Condition>
bool programPumpUntil(Condition done, DWORD ms) {
    const DWORD until = GetTickCount() + input_script::scaled(ms);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (testApp().preTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        if (static_cast<LONG>(GetTickCount() - until) >= 0) return false;
        Sleep(10);
    }
}

// Real pointer input on a thread of its own while the program's pump runs.
struct PointerScript {
    explicit PointerScript(std::function<void()> s) : script(std::move(s)) {
        thread = CreateThread(nullptr, 0, run, this, 0, nullptr);
    }
    ~PointerScript() {
        if (!thread) return;
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    bool finish() { return thread && programPumpUntil([this] { return done.load(); }, 30000); }
    static DWORD WINAPI run(void* self) {
        auto* p = static_cast<PointerScript*>(self);
        p->script();
        p->done = true;
        return 0;
    }
    std::function<void()> script;
    std::atomic<bool> done{false};
    HANDLE thread = nullptr;
};

// The search box's tooltip comes while the pointer rests on the box, but not while its history
// list is open, opened by a click on the drop-down arrow with the pointer resting there: the tip
// would cover the list (and its scroll bar). Run through the program's own pump, whose
// pre-translation tells the tips of clicks and keys.
TEST_F(MainWindowSeen, NoSearchBoxTipOverItsOpenList) {
    open(500, 440);
    HWND box = GetDlgItem(view_.hwnd(), kSearchComboId);
    for (const wchar_t* word : {L"house", L"cat", L"housing"}) {
        SetWindowTextW(box, word);
        view_.search();
    }
    programPumpUntil([] { return false; }, 300);
    const RECT r = screenRect(box);
    const POINT arrow{r.right - 8, (r.top + r.bottom) / 2};
    {
        PointerScript rest([&] {
            input_script::moveTo(arrow.x, arrow.y);
            input_script::moveTo(arrow.x, arrow.y + 1);
        });
        ASSERT_TRUE(rest.finish());
    }
    ASSERT_TRUE(programPumpUntil(tipShown, 4000)) << "the search box shows no tooltip at all";
    {
        PointerScript away([&] { input_script::moveTo(r.right + 200, r.bottom + 200); });
        ASSERT_TRUE(away.finish());
    }
    ASSERT_TRUE(programPumpUntil([] { return !tipShown(); }, 4000)) << "the tooltip stays after the pointer left";
    {
        // Onto the arrow and a click there at once, before the tip's delay is over.
        PointerScript drop([&] { input_script::click(arrow.x, arrow.y + 1); });
        ASSERT_TRUE(drop.finish());
    }
    ASSERT_TRUE(programPumpUntil([&] { return SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000))
        << "the list did not open";
    EXPECT_FALSE(programPumpUntil(tipShown, 2500)) << "the tooltip covers the open history list";
    shot("search-box-dropped");
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    {
        PointerScript rest([&] { input_script::moveTo(arrow.x, arrow.y); });
        ASSERT_TRUE(rest.finish());
    }
    EXPECT_TRUE(programPumpUntil(tipShown, 4000)) << "the tooltip stays away after the list closed";
}

}  // namespace
