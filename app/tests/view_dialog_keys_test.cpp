// The conjugation and numbers windows opened from the main window with the keyboard, as a user
// does it, over the English-German sample dictionary and the English conjugations: the word the
// conjugation window starts with after a search (the search box's word unless the user picked
// one in the list), and where the keyboard is after Esc closed the window.
#include "jlistbox.h"
#include "lxapp.h"
#include "lxconjugationadapter.h"
#include "lxframe.h"
#include "lxview.h"
#include "lxwinlistbox.h"
#include "input_script_win.h"
#include "search/lxdatamanager.h"
#include "settings.h"
#include "test_app.h"
#include "testing/lxtest_samples.h"
#include "testing/lxtest_text.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kConjugationVerb = 1401, kNumberInput = 1101;

// The program's own loop for a while: pre-translation (the windows' keys, the frame's
// accelerators), then the modeless dialogs' keyboard navigation, then dispatch.
template <typename Condition>
bool programPumpUntil(Condition done, DWORD ms) {
    const DWORD until = GetTickCount() + input_script::scaled(ms);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (testApp().preTranslate(msg)) continue;
            HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
            wchar_t cls[16] = L"";
            if (root && root != testApp().mainWindow() && GetClassNameW(root, cls, 16) && lstrcmpW(cls, L"#32770") == 0 &&
                IsDialogMessageW(root, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        if (static_cast<LONG>(GetTickCount() - until) >= 0) return false;
        Sleep(10);
    }
}

void settle(DWORD ms = 300) {
    programPumpUntil([] { return false; }, ms);
}

struct KeyRun {
    std::function<void()> keys;
    std::atomic<bool> done{false};
};

DWORD WINAPI runKeys(void* p) {
    auto* r = static_cast<KeyRun*>(p);
    r->keys();
    r->done = true;
    return 0;
}

// Keys pressed on a thread of their own while the program's loop runs here.
bool type(std::function<void()> keys) {
    KeyRun run;
    run.keys = std::move(keys);
    HANDLE thread = CreateThread(nullptr, 0, runKeys, &run, 0, nullptr);
    if (!thread) return false;
    const bool finished = programPumpUntil([&] { return run.done.load(); }, 30000);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    settle();
    return finished;
}

void ctrl(WORD vk) {
    input_script::key(VK_CONTROL, false);
    input_script::press(vk);
    input_script::key(VK_CONTROL, true);
}

void typeText(const wchar_t* text) {
    for (const wchar_t* c = text; *c; ++c) input_script::press(static_cast<WORD>(towupper(*c)));
}

struct FindDialog {
    int control;
    HWND found;
};

BOOL CALLBACK findShownDialog(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<FindDialog*>(p);
    if (IsWindowVisible(w) && GetDlgItem(w, f->control)) f->found = w;
    return f->found ? FALSE : TRUE;
}

// The shown top-level window of this thread that holds the control.
HWND shownDialogWith(int control) {
    FindDialog f{control, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), findShownDialog, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

std::wstring textOf(HWND w) {
    wchar_t text[256] = L"";
    GetWindowTextW(w, text, 256);
    return text;
}

class DialogsFromTheKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        clearTestSettings();
        dm_.reset(LXDataManager::create(&LXCreateConjugationEngine));
        ASSERT_TRUE(dm_);
        std::vector<std::string> parts;
        ASSERT_TRUE(lx_findSampleModules("english-german", parts));
        for (const std::string& p : parts) ASSERT_EQ(dm_->addDictionaryModule(u8(p)), 0) << p;
        std::string conjugations;
        ASSERT_TRUE(lx_findSample(LXSampleConjugation, "en.lxc", conjugations));
        ASSERT_TRUE(dm_->addStemmingModule(u8(conjugations)));
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        ASSERT_TRUE(frame_.createMainFrame());
        ASSERT_TRUE(view_.createView(frame_.hwnd(), dm_.get()));
        frame_.setView(view_.hwnd());
        frame_.recalcLayout();
        view_.initialUpdate();
        testApp().setMainFrame(&frame_);
        SetWindowPos(frame_.hwnd(), nullptr, 40, 40, 520, 520, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(frame_.hwnd(), SW_SHOW);
        SetForegroundWindow(frame_.hwnd());
        input_script::waitFor([&] { return GetActiveWindow() == frame_.hwnd(); }, 3000);
        settle();
    }
    void TearDown() override {
        testApp().setMainFrame(nullptr);
        if (frame_.hwnd()) frame_.destroy();
        dm_.reset();
        clearTestSettings();
    }
    // Types the word into the search box and presses Enter.
    void searchFor(const wchar_t* word) {
        SetWindowTextW(GetDlgItem(view_.hwnd(), 1001), L"");
        SetFocus(view_.searchEdit());
        ASSERT_TRUE(type([&] {
            typeText(word);
            input_script::press(VK_RETURN);
        }));
        ASSERT_EQ(textOf(GetDlgItem(view_.hwnd(), 1001)), word);
    }
    std::unique_ptr<LXDataManager> dm_;
    LXFrame frame_;
    LXView view_;
};

// Ctrl+J after a search conjugates the word the list offers: the headword of the result the
// search highlighted when that is one word ("goes" finds "go"), the search box's word when the
// highlighted result is a phrase ("went" finds "I went home." first: not "I"), and the
// headword of a result the user moved to (End: the "go" block at the end of "went"'s list), the
// search box's word again when that result is a phrase too.
TEST_F(DialogsFromTheKeyboard, ConjugationStartsWithTheWordTheListOffersElseTheSearchedWord) {
    const struct {
        const wchar_t* searched;
        WORD key;  // pressed in the list before Ctrl+J, 0 for none
        const wchar_t* verb;
    } cases[] = {
        {L"went", 0, L"went"},
        {L"goes", 0, L"go"},
        {L"went", VK_END, L"go"},
        {L"went", VK_DOWN, L"went"},  // to "I went shopping.", a phrase again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "searched " << testing::PrintToString(std::wstring(c.searched)) << ", key " << c.key);
        searchFor(c.searched);
        ASSERT_EQ(GetFocus(), view_.mainList()->hwnd()) << "a search gives the list the keyboard";
        if (c.key) {
            ASSERT_TRUE(type([&] { input_script::press(c.key); }));
        }
        ASSERT_TRUE(type([] { ctrl('J'); }));
        HWND dialog = shownDialogWith(kConjugationVerb);
        ASSERT_TRUE(dialog) << "Ctrl+J opens no conjugation window";
        EXPECT_EQ(textOf(GetDlgItem(dialog, kConjugationVerb)), c.verb);
        SendMessageW(dialog, WM_CLOSE, 0, 0);
        settle();
    }
}

// Esc closes the conjugation and the numbers window and the keyboard is back where it was when
// the window opened: in the result list after a search, where Down moves in the list and does
// not run the search before from the search box's history; in the search box when it was there.
TEST_F(DialogsFromTheKeyboard, EscGivesTheKeyboardBackWhereTheWindowFoundIt) {
    const struct {
        WORD key;
        int control;
        bool fromTheBox;
    } cases[] = {
        {'J', kConjugationVerb, false},
        {'N', kNumberInput, false},
        {'J', kConjugationVerb, true},
        {'N', kNumberInput, true},
    };
    searchFor(L"goes");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Ctrl+" << static_cast<char>(c.key) << (c.fromTheBox ? " from the search box" : " from the list"));
        searchFor(L"went");
        HWND list = view_.mainList()->hwnd(), box = GetDlgItem(view_.hwnd(), 1001);
        if (c.fromTheBox) SetFocus(view_.searchEdit());
        const HWND before = GetFocus();
        ASSERT_EQ(before, c.fromTheBox ? view_.searchEdit() : list);
        ASSERT_TRUE(type([&] { ctrl(c.key); }));
        HWND dialog = shownDialogWith(c.control);
        ASSERT_TRUE(dialog) << "no window opened";
        ASSERT_EQ(GetActiveWindow(), dialog);
        ASSERT_TRUE(type([] { input_script::press(VK_ESCAPE); }));
        ASSERT_TRUE(programPumpUntil([&] { return !IsWindowVisible(dialog) && GetActiveWindow() == frame_.hwnd(); }, 5000))
            << "Esc did not close the window";
        EXPECT_EQ(GetFocus(), before) << "the keyboard went to " << GetDlgCtrlID(GetFocus());
        if (c.fromTheBox) continue;
        const int searches = view_.mainList()->searchesRun();
        ASSERT_TRUE(type([] { input_script::press(VK_DOWN); }));
        EXPECT_EQ(textOf(box), L"went") << "Down ran an older search";
        EXPECT_EQ(view_.mainList()->searchesRun(), searches);
        EXPECT_EQ(GetFocus(), list);
    }
}

}  // namespace
