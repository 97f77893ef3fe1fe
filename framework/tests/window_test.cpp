// Window objects under Wine: messages unpacked into typed handlers (signs, halves and
// answers), notifications reflected to the control that sent them in windows and dialogs,
// and teardown in both orders (object first, window first) for created and subclassed
// windows.
#include "fwdialog.h"
#include "fwframe.h"
#include "fwwindow.h"
#include "resource_ids.h"
#include <gtest/gtest.h>
#include <string>

namespace {

std::wstring text(const wchar_t* format, ...) {
    wchar_t buf[256];
    va_list args;
    va_start(args, format);
    vswprintf(buf, 256, format, args);
    va_end(args);
    return buf;
}

// Writes what each typed handler received.
struct Recorder : FwWindow {
    // Holds only the latest record, because note overwrites it; tests clear it before each
    // message, so an empty log means no typed handler ran.
    std::wstring log;
    // kind is the WM_SIZE wParam as it came: SIZE_MAXIMIZED is 2, giving "size 2 640x480".
    bool onSize(UINT kind, int cx, int cy) override { return note(text(L"size %u %dx%d", kind, cx, cy)); }
    // The case sends low word 0xFFE2, and it must come back as -30, so the unpacking has to
    // sign-extend each half rather than read it as unsigned.
    bool onMove(int x, int y) override { return note(text(L"move %d,%d", x, y)); }
    bool onMouseMove(POINT p, UINT keys) override { return note(text(L"mouse %ld,%ld %u", p.x, p.y, keys)); }
    bool onLButtonDown(POINT p, UINT keys) override { return note(text(L"down %ld,%ld %u", p.x, p.y, keys)); }
    bool onRButtonDown(POINT p, UINT keys) override { return note(text(L"rdown %ld,%ld %u", p.x, p.y, keys)); }
    // The delta comes from the signed high word of wParam and keys from its low word:
    // MAKEWPARAM(MK_CONTROL, -360) logs "wheel -360 8 100,200".
    bool onMouseWheel(int delta, UINT keys, POINT p) override {
        return note(text(L"wheel %d %u %ld,%ld", delta, keys, p.x, p.y));
    }
    // flags is printed in hex so the whole lParam 0x01500001 shows as 1500001.
    bool onKeyDown(UINT key, UINT flags) override { return note(text(L"key %u %x", key, flags)); }
    bool onCommand(int id, int code, HWND control) override {
        return note(text(L"command %d %d %ls", id, code, control ? L"control" : L"none"));
    }
    // Sets the answer to 7; the reflection test reads 7 back from SendMessageW, which shows that
    // result is what the sender receives.
    bool onNotify(NMHDR& h, LRESULT& result) override {
        result = 7;
        return note(text(L"notify %d", static_cast<int>(h.code)));
    }
    bool onTimer(UINT_PTR id) override { return note(text(L"timer %u", static_cast<unsigned>(id))); }
    bool onVScroll(int code, HWND bar) override { return note(text(L"vscroll %d %ls", code, bar ? L"bar" : L"own")); }
    bool onSetCursor(HWND, UINT hit, UINT mouse) override { return note(text(L"cursor %u %u", hit, mouse)); }
    // The value written to code becomes the message's answer, so the case expects DLGC_WANTARROWS
    // from SendMessageW.
    bool onGetDlgCode(LRESULT& code) override {
        code = DLGC_WANTARROWS;
        return note(L"dlgcode");
    }
    // The first case sends WA_CLICKACTIVE (2) with a nonzero high word, so the log reads "activate
    // 2 none 1".
    bool onActivate(UINT state, HWND other, bool minimized) override {
        return note(text(L"activate %u %ls %d", state, other ? L"other" : L"none", minimized ? 1 : 0));
    }
    // Always returns true, so every overridden handler reports the message as handled.
    bool note(const std::wstring& s) {
        log = s;
        return true;
    }
};

// Builds a visible-style 200x100 overlapped window of the named class and returns whatever create
// reports.
bool createTopLevel(FwWindow& w, const wchar_t* cls) {
    FwCreateParams p;
    p.className = cls;
    p.style = WS_OVERLAPPEDWINDOW;
    p.width = 200;
    p.height = 100;
    return w.create(p);
}

TEST(TypedHandlers, MessagesArriveUnpacked) {
    Recorder r;
    ASSERT_TRUE(createTopLevel(r, L"FwRecorder"));
    // answer is what SendMessageW must return: 0 for most handled messages, and the handler's own
    // value for WM_SETCURSOR and WM_GETDLGCODE.
    struct {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        const wchar_t* log;
        LRESULT answer;
    } cases[] = {
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), L"size 2 640x480", 0},
        {WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-30), 20), L"move -30,20", 0},
        // Captured mouse positions left of and above the window are negative.
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-5), static_cast<WORD>(-7)), L"mouse -5,-7 1", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(12, 34), L"down 12,34 5", 0},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 2), L"rdown 1,2 2", 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-360)), MAKELPARAM(100, 200), L"wheel -360 8 100,200", 0},
        {WM_KEYDOWN, VK_DOWN, 0x01500001, L"key 40 1500001", 0},
        {WM_COMMAND, MAKEWPARAM(11400, 1), 0, L"command 11400 1 none", 0},
        {WM_TIMER, 5, 0, L"timer 5", 0},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 300), 0, L"vscroll 5 own", 0},
        {WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), L"cursor 1 512", TRUE},
        {WM_GETDLGCODE, 0, 0, L"dlgcode", DLGC_WANTARROWS},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, L"activate 2 none 1", 0},
        {WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(GetDesktopWindow()), L"activate 0 other 0", 0},
    };
    for (auto& c : cases) {
        // Clearing first makes a case whose handler never ran fail on an empty string instead of
        // matching the previous case's record.
        r.log.clear();
        LRESULT answer = SendMessageW(r.hwnd(), c.msg, c.wp, c.lp);
        EXPECT_EQ(r.log, c.log) << c.msg;
        EXPECT_EQ(answer, c.answer) << c.msg;
    }
    r.destroy();
}

// A control's object that takes its own clicks and one notification code.
struct Reflector : FwWindow {
    // Count only the codes this object took; any other code returns false and goes on to the
    // parent.
    int clicks = 0, draws = 0;
    // BN_SETFOCUS (6) is refused here, so it reaches the parent's onCommand as "command 100 6
    // control".
    bool onReflectedCommand(int code) override {
        if (code != BN_CLICKED) return false;
        ++clicks;
        return true;
    }
    bool onReflectedNotify(NMHDR& h, LRESULT& result) override {
        // NM_CUSTOMDRAW is a negative constant, so it is cast to UINT to compare with the unsigned
        // code.
        if (h.code != static_cast<UINT>(NM_CUSTOMDRAW)) return false;
        ++draws;
        // This value is what the parent's SendMessageW returns, since the reflected answer
        // replaces the parent's own.
        result = CDRF_SKIPDEFAULT;
        return true;
    }
};

// The child id travels in the HMENU argument, cast through INT_PTR.
HWND button(HWND parent, int id) {
    return CreateWindowW(L"BUTTON", L"b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 20, 20, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Sends the parent a notification from the control; the parent's answer.
LRESULT notify(HWND parent, HWND from, UINT code) {
    // hwndFrom, idFrom and code in field order; the id is also sent as the WPARAM, as controls
    // send it.
    NMHDR h{from, static_cast<UINT_PTR>(GetDlgCtrlID(from)), code};
    return SendMessageW(parent, WM_NOTIFY, h.idFrom, reinterpret_cast<LPARAM>(&h));
}

TEST(Reflection, AWindowOffersNotificationsToTheirSenderFirst) {
    Recorder parent;
    ASSERT_TRUE(createTopLevel(parent, L"FwReflectParent"));
    Reflector control;
    ASSERT_TRUE(control.subclass(button(parent.hwnd(), 100)));
    SendMessageW(parent.hwnd(), WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(control.hwnd()));
    EXPECT_EQ(control.clicks, 1);
    // An empty log shows the parent's onCommand never ran for a click the control took.
    EXPECT_EQ(parent.log, L"");
    SendMessageW(parent.hwnd(), WM_COMMAND, MAKEWPARAM(100, BN_SETFOCUS), reinterpret_cast<LPARAM>(control.hwnd()));
    EXPECT_EQ(parent.log, L"command 100 6 control");
    EXPECT_EQ(notify(parent.hwnd(), control.hwnd(), NM_CUSTOMDRAW), CDRF_SKIPDEFAULT);
    EXPECT_EQ(control.draws, 1);
    // NM_CLICK is refused by the control, so the parent's onNotify answers with its 7.
    EXPECT_EQ(notify(parent.hwnd(), control.hwnd(), NM_CLICK), 7);
    EXPECT_EQ(parent.log, text(L"notify %d", static_cast<int>(NM_CLICK)));
    parent.destroy();
}

struct TestDialog : FwDialog {
    TestDialog() : FwDialog(IDD_FW_TEST) {}
    Reflector control;
    int notifies = 0;
    // Subclassing happens as the dialog is initialised, so the control's object is bound before
    // any test message arrives; the dialog's init result is the subclass result.
    bool onInitDialog() override { return control.subclass(GetDlgItem(hwnd_, IDC_FW_TEST_BUTTON)); }
    bool onNotify(NMHDR&, LRESULT& result) override {
        ++notifies;
        // Answers 9 to every notification the control left, which tells its answer apart from the
        // control's.
        result = 9;
        return true;
    }
};

TEST(Reflection, ADialogOffersNotificationsToTheirSenderFirst) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.createModeless(nullptr));
    HWND control = GetDlgItem(dlg.hwnd(), IDC_FW_TEST_BUTTON);
    ASSERT_EQ(dlg.control.hwnd(), control);
    // The control's answer comes back through the dialog.
    EXPECT_EQ(notify(dlg.hwnd(), control, NM_CUSTOMDRAW), CDRF_SKIPDEFAULT);
    EXPECT_EQ(dlg.control.draws, 1);
    // Zero shows that a notification the control took never reached the dialog's own handler.
    EXPECT_EQ(dlg.notifies, 0);
    EXPECT_EQ(notify(dlg.hwnd(), control, NM_CLICK), 9);
    EXPECT_EQ(dlg.notifies, 1);
    SendMessageW(dlg.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FW_TEST_BUTTON, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    EXPECT_EQ(dlg.control.clicks, 1);
    EXPECT_TRUE(IsWindow(dlg.hwnd()));
    // IDCANCEL with lParam 0 names no control, so nothing is reflected and the dialog handles it
    // itself.
    SendMessageW(dlg.hwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(dlg.hwnd(), nullptr);  // a modeless dialog ends by its destruction
}

// Notes its clean-up and every message it sees after its own destructor began.
struct Tracked : FwWindow {
    // destroyFirst_ decides whether the destructor destroys the window itself or leaves that to
    // the base class.
    explicit Tracked(bool destroyFirst) : destroyFirst_(destroyFirst) {}
    ~Tracked() override {
        // dying is set before destroy() so that handleMessage counts anything other than
        // WM_DESTROY and WM_NCDESTROY arriving during destruction.
        dying = true;
        if (destroyFirst_) destroy();
    }
    // Shared by every Tracked; resetCounts zeroes them before each scenario so counts from one
    // case don't leak into the next.
    static inline int destroys = 0, finals = 0, afterDeath = 0;
    bool dying = false;
    LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (dying && msg != WM_DESTROY && msg != WM_NCDESTROY) ++afterDeath;
        return FwWindow::handleMessage(msg, wp, lp);
    }
    void onDestroy() override { ++destroys; }
    void onFinalDestroy() override { ++finals; }

private:
    bool destroyFirst_;
};

void resetCounts() { Tracked::destroys = Tracked::finals = Tracked::afterDeath = 0; }

int hookedTextQuestions = 0;
// For a WH_CALLWNDPROC hook, lp points to a CWPSTRUCT; every call is passed on to the next hook
// whatever its code.
LRESULT CALLBACK countTextQuestions(int code, WPARAM wp, LPARAM lp) {
    const UINT msg = reinterpret_cast<CWPSTRUCT*>(lp)->message;
    if (code == HC_ACTION && (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH)) ++hookedTextQuestions;
    return CallNextHookEx(nullptr, code, wp, lp);
}

// A window's text reads whole whatever its length, around the short buffer's end too, from
// an edit (its own WM_GETTEXT) and a plain window (its caption).
TEST(WindowText, ReadsWholeAtEveryLength) {
    // This thread's windows are read without a trip through its hooks.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, countTextQuestions, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    for (const wchar_t* cls : {L"EDIT", L"STATIC"}) {
        HWND w = CreateWindowExW(0, cls, L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(w) << cls;
        // Each length is tried in turn, with 126 to 129 on both sides of that end and 1000 far
        // past it, so a read that stops at a fixed buffer size shows up as a mismatch.
        for (size_t length : {0u, 1u, 126u, 127u, 128u, 129u, 1000u}) {
            std::wstring want;
            // The text cycles through a to z, and its last letter becomes é, so a non-ASCII
            // character sits at the very end: length 3 gives "abé".
            for (size_t i = 0; i < length; ++i) want += static_cast<wchar_t>(L'a' + i % 26);
            // Length 0 skips this step, since back() on an empty string is undefined.
            if (length) want.back() = L'\u00e9';
            SetWindowTextW(w, want.c_str());
            EXPECT_EQ(fwWindowText(w), want) << cls << " " << length;
        }
        DestroyWindow(w);
    }
    UnhookWindowsHookEx(hook);
    // Zero means fwWindowText read both window kinds without sending text messages through this
    // thread's hooks.
    EXPECT_EQ(hookedTextQuestions, 0);
    // A null window reads as an empty string.
    EXPECT_EQ(fwWindowText(nullptr), L"");
}

// A message delivered to a window of this thread reaches its subclass links and the
// window's own procedure, and no message hook; one to another thread's window is sent.
struct AppAnswerer : FwWindow {
    int seen = 0;
    DWORD answeredOn = 0;  // the thread the last answer was made on
    LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_APP + 1) {
            answeredOn = GetCurrentThreadId();
            // The comma operator increments seen, then answers 41 plus wParam: wParam 1 gives 42,
            // 2 gives 43.
            return ++seen, 41 + static_cast<LRESULT>(wp);
        }
        return FwWindow::handleMessage(msg, wp, lp);
    }
};

int hookedAppMessages = 0;
LRESULT CALLBACK countAppMessages(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && reinterpret_cast<CWPSTRUCT*>(lp)->message == WM_APP + 1) ++hookedAppMessages;
    return CallNextHookEx(nullptr, code, wp, lp);
}

struct OtherThreadWindow {
    AppAnswerer answerer;
    // A manual-reset event, signalled by the other thread once its window exists and is
    // subclassed.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

DWORD WINAPI runOtherThreadWindow(void* data) {
    auto* o = static_cast<OtherThreadWindow*>(data);
    // Created on this thread, so the window belongs to it and its messages are handled here.
    HWND w = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    o->answerer.subclass(w, true);
    SetEvent(o->ready);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    // Destroyed on its own thread, because DestroyWindow cannot destroy a window that another
    // thread created.
    o->answerer.destroy();
    return 0;
}

TEST(Deliver, ReachesTheSubclassChainWithoutTheHooks) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"hello", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit);
    AppAnswerer link;
    ASSERT_TRUE(link.subclass(edit));
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, countAppMessages, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);

    // The same message through fwDeliver leaves the hook count at 0, while SendMessageW below
    // raises it to 1; both reach the link, so seen ends at 2.
    EXPECT_EQ(fwDeliver(edit, WM_APP + 1, 1, 0), 42);
    EXPECT_EQ(hookedAppMessages, 0);
    EXPECT_EQ(SendMessageW(edit, WM_APP + 1, 2, 0), 43);
    EXPECT_EQ(hookedAppMessages, 1);
    EXPECT_EQ(link.seen, 2);
    // Under the link, the edit's own procedure answers.
    fwDeliver(edit, EM_SETSEL, 1, 3);
    DWORD from = 0, to = 0;
    // EM_GETSEL writes the selection's start and end into the two DWORDs, so 1 and 3 show the
    // earlier EM_SETSEL reached the edit's own procedure.
    fwDeliver(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 1u);
    EXPECT_EQ(to, 3u);
    UnhookWindowsHookEx(hook);

    // A window of another thread answers on that thread.
    OtherThreadWindow other;
    HANDLE thread = CreateThread(nullptr, 0, runOtherThreadWindow, &other, 0, nullptr);
    ASSERT_TRUE(thread);
    // Waits at most five seconds for the window, so a thread that never signals fails the test
    // instead of hanging it.
    ASSERT_EQ(WaitForSingleObject(other.ready, 5000), WAIT_OBJECT_0);
    ASSERT_TRUE(other.answerer.hwnd());
    EXPECT_EQ(fwDeliver(other.answerer.hwnd(), WM_APP + 1, 5, 0), 46);
    // answeredOn is recorded by whichever thread ran handleMessage, so this proves the answer was
    // made on the window's own thread.
    EXPECT_EQ(other.answerer.answeredOn, GetThreadId(thread));
    EXPECT_EQ(link.answeredOn, GetCurrentThreadId());
    // WM_QUIT ends that thread's GetMessageW loop, after which it destroys its window and returns.
    PostThreadMessageW(GetThreadId(thread), WM_QUIT, 0, 0);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(other.ready);
    DestroyWindow(edit);
}

// Dispatches whatever is queued, so queued activation and focus messages are handled before the
// assertions read the focus.
void pumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

HWND edit(HWND parent, int id) {
    // Each edit sits id * 24 pixels down, so edits 1 and 2 don't overlap.
    return CreateWindowW(L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, id * 24, 100, 20, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Another window of the program comes and goes (a modeless window opened and closed): the
// frame, active again, gives the keyboard back to the control that had it, or to its view when
// that control can no longer take it.
TEST(FrameFocus, BackToTheControlThatHadItWhenTheFrameIsActiveAgain) {
    const struct {
        const char* what;
        bool hideIt;
    } cases[] = {{"the control is still there", false}, {"the control was hidden meanwhile", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FwFrameWindow frame;
        ASSERT_TRUE(frame.createFrame(L"FwFocusFrame", IDD_FW_TEST, L"Frame", WS_OVERLAPPEDWINDOW));
        HWND view = edit(frame.hwnd(), 1), second = edit(frame.hwnd(), 2);
        frame.setView(view);
        ShowWindow(frame.hwnd(), SW_SHOW);
        SetForegroundWindow(frame.hwnd());
        SetActiveWindow(frame.hwnd());
        SetFocus(second);
        pumpPending();
        ASSERT_EQ(GetFocus(), second);
        HWND other = CreateWindowW(L"STATIC", L"other", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 300, 0, 200, 100,
                                   frame.hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
        SetActiveWindow(other);
        pumpPending();
        ASSERT_EQ(GetActiveWindow(), other);
        // A hidden control can no longer take the keyboard, so the expected focus falls back to
        // the view.
        if (c.hideIt) ShowWindow(second, SW_HIDE);
        DestroyWindow(other);
        SetActiveWindow(frame.hwnd());
        pumpPending();
        ASSERT_EQ(GetActiveWindow(), frame.hwnd());
        EXPECT_EQ(GetFocus(), c.hideIt ? view : second);
        frame.destroy();
    }
}

TEST(Teardown, ObjectFirst) {
    // An object whose clean-up matters destroys its window while it is whole.
    resetCounts();
    // destroyFirst is true: the destructor destroys the window while the derived object still
    // exists, so onDestroy and onFinalDestroy each run once.
    auto* t = new Tracked(true);
    ASSERT_TRUE(createTopLevel(*t, L"FwTracked"));
    HWND w = t->hwnd();
    delete t;
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(Tracked::destroys, 1);
    EXPECT_EQ(Tracked::finals, 1);

    // One that does not: its window goes after it has let go, without calling it.
    resetCounts();
    t = new Tracked(false);
    ASSERT_TRUE(createTopLevel(*t, L"FwTracked"));
    w = t->hwnd();
    delete t;
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(Tracked::destroys, 0);
    EXPECT_EQ(Tracked::finals, 0);
    // Zero shows that no message reached handleMessage once the destructor had begun.
    EXPECT_EQ(Tracked::afterDeath, 0);

    // A window the object only subclassed stays, and keeps its own procedure.
    HWND owner = CreateWindowW(L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND b = button(owner, 5);
    // The button's own procedure is saved before subclassing, to check it is restored once the
    // object is gone.
    WNDPROC own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(b, GWLP_WNDPROC));
    t = new Tracked(false);
    ASSERT_TRUE(t->subclass(b));
    EXPECT_EQ(FwWindow::fromHandle(b), t);
    delete t;
    EXPECT_TRUE(IsWindow(b));
    EXPECT_EQ(FwWindow::fromHandle(b), nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(b, GWLP_WNDPROC)), own);
    // A text round trip shows the button still answers through its own procedure.
    SetWindowTextW(b, L"still works");
    wchar_t buf[32];
    GetWindowTextW(b, buf, 32);
    EXPECT_STREQ(buf, L"still works");
    // Destroying the owner also destroys its child button b.
    DestroyWindow(owner);
}

TEST(Teardown, WindowFirst) {
    resetCounts();
    Tracked t(false);
    ASSERT_TRUE(createTopLevel(t, L"FwTracked"));
    HWND w = t.hwnd();
    // The window is destroyed from outside the object, which must still see both handlers and let
    // go of its handle.
    DestroyWindow(w);
    EXPECT_EQ(Tracked::destroys, 1);
    EXPECT_EQ(Tracked::finals, 1);
    EXPECT_EQ(t.hwnd(), nullptr);
    EXPECT_EQ(FwWindow::fromHandle(w), nullptr);
    // The object can bind again.
    ASSERT_TRUE(createTopLevel(t, L"FwTracked"));
    t.destroy();
    // Only onDestroy is checked again: it has now run once for each of the two windows.
    EXPECT_EQ(Tracked::destroys, 2);
}

}  // namespace
