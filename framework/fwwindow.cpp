#include "fwwindow.h"
#include "fwsubclass.h"
#include <algorithm>
#include <unordered_map>

namespace {
// The process's windows and their objects. A table of our own rather than a window property:
// every property read is a trip to the window server, and every message reaches fromHandle.
class ObjectTable {
public:
    FwWindow* find(HWND hwnd) {
        AcquireSRWLockShared(&lock_);
        auto it = objects_.find(hwnd);
        FwWindow* found = it == objects_.end() ? nullptr : it->second;
        ReleaseSRWLockShared(&lock_);
        return found;
    }
    void put(HWND hwnd, FwWindow* object) {
        AcquireSRWLockExclusive(&lock_);
        objects_[hwnd] = object;
        ReleaseSRWLockExclusive(&lock_);
    }
    // Takes the entry out only while it is still this object's.
    void remove(HWND hwnd, FwWindow* object) {
        AcquireSRWLockExclusive(&lock_);
        auto it = objects_.find(hwnd);
        if (it != objects_.end() && it->second == object) objects_.erase(it);
        ReleaseSRWLockExclusive(&lock_);
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::unordered_map<HWND, FwWindow*> objects_;
};

ObjectTable& objectTable() {
    static ObjectTable* table = new ObjectTable;  // outlives every window object
    return *table;
}
}  // namespace

FwWindow::~FwWindow() {
    HWND window = hwnd_;
    bool owned = owned_;
    // First out of the window's way: what follows must not reach this half-destroyed object.
    detach();
    if (owned && window && IsWindow(window)) DestroyWindow(window);
}

FwWindow* FwWindow::fromHandle(HWND hwnd) {
    return hwnd ? objectTable().find(hwnd) : nullptr;
}

void FwWindow::bind(HWND hwnd) {
    hwnd_ = hwnd;
    objectTable().put(hwnd, this);
}

void FwWindow::unbind() {
    if (hwnd_) objectTable().remove(hwnd_, this);
}

bool FwWindow::create(const FwCreateParams& p) {
    if (hwnd_ || !p.className) return false;
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(inst, p.className, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.style = p.classStyle;
        wc.lpfnWndProc = &FwWindow::windowProc;
        wc.hInstance = inst;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = p.background;
        wc.lpszClassName = p.className;
        wc.hIcon = p.icon;
        wc.hIconSm = p.icon;
        if (!RegisterClassExW(&wc)) return false;
    }
    HMENU menuOrId = p.parent && (p.style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(p.controlId))
                                                       : p.menu;
    owned_ = true;
    HWND h = CreateWindowExW(p.exStyle, p.className, p.title ? p.title : L"", p.style, p.x, p.y, p.width, p.height,
                             p.parent, menuOrId, inst, this);
    if (!h) owned_ = false;
    return h != nullptr;
}

bool FwWindow::subclass(HWND hwnd, bool owned) {
    if (hwnd_ || !IsWindow(hwnd) || fromHandle(hwnd)) return false;
    if (!fwAddSubclass(hwnd, &FwWindow::subclassLink, this)) return false;
    bind(hwnd);
    subclassed_ = true;
    owned_ = owned;
    return true;
}

void FwWindow::detach() {
    if (!hwnd_) return;
    if (subclassed_) fwRemoveSubclass(hwnd_, &FwWindow::subclassLink, this);
    unbind();
    hwnd_ = nullptr;
    subclassed_ = false;
    owned_ = false;
}

void FwWindow::destroy() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    detach();
}

LRESULT FwWindow::defaultProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (subclassed_) return fwDefSubclassProc(hwnd_, msg, wp, lp);
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT FwWindow::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        LRESULT r = defaultProc(msg, wp, lp);
        if (r == -1 || !lp) return r;
        return onCreate(*reinterpret_cast<CREATESTRUCTW*>(lp));
    }
    case WM_DESTROY:
        onDestroy();
        return defaultProc(msg, wp, lp);
    }
    LRESULT r = 0;
    if (dispatchTyped(msg, wp, lp, r)) return r;
    return defaultProc(msg, wp, lp);
}

bool fwReflectNotification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg == WM_COMMAND) {
        FwWindow* obj = FwWindow::fromHandle(reinterpret_cast<HWND>(lp));
        return obj && obj->onReflectedCommand(HIWORD(wp));
    }
    if (msg != WM_NOTIFY || !lp) return false;
    auto* header = reinterpret_cast<NMHDR*>(lp);
    FwWindow* obj = FwWindow::fromHandle(header->hwndFrom);
    return obj && obj->onReflectedNotify(*header, result);
}

LRESULT FwWindow::dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r = handleMessage(msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        detach();
        onFinalDestroy();
    }
    return r;
}

LRESULT CALLBACK FwWindow::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    FwWindow* self = fromHandle(hwnd);
    if (!self && msg == WM_NCCREATE && lp) {
        self = static_cast<FwWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        if (self) self->bind(hwnd);
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->dispatch(msg, wp, lp);
}

LRESULT FwWindow::subclassLink(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* data) {
    auto* self = static_cast<FwWindow*>(data);
    if (self->hwnd_ != hwnd) return fwDefSubclassProc(hwnd, msg, wp, lp);
    return self->dispatch(msg, wp, lp);
}

namespace {
// A window of this thread (no other window's, and no handle that is not a window).
bool ofThisThread(HWND hwnd) { return GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId(); }

// The message handed to the window's procedure, subclasses included, past the thread's hooks.
LRESULT callProcedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    return proc ? CallWindowProcW(proc, hwnd, msg, wp, lp) : 0;
}

// A window of this thread is asked directly (GetWindowText would send it the same messages
// through the thread's hooks); any other as GetWindowText asks, which reads another process's
// caption without a message.
int readText(HWND hwnd, wchar_t* into, int room, bool ours) {
    if (!ours) return GetWindowTextW(hwnd, into, room);
    if (room > 0) into[0] = L'\0';
    const LRESULT n = callProcedure(hwnd, WM_GETTEXT, static_cast<WPARAM>(room), reinterpret_cast<LPARAM>(into));
    return n < 0 ? 0 : static_cast<int>(std::min<LRESULT>(n, room > 0 ? room - 1 : 0));
}

int textLength(HWND hwnd, bool ours) {
    if (!ours) return GetWindowTextLengthW(hwnd);
    const LRESULT n = callProcedure(hwnd, WM_GETTEXTLENGTH, 0, 0);
    return n < 0 ? 0 : static_cast<int>(n);
}
}  // namespace

std::wstring fwWindowText(HWND hwnd) {
    const bool ours = ofThisThread(hwnd);
    // A text that fits a short buffer is read with one message; only a longer one is
    // measured first.
    constexpr int kShort = 128;
    wchar_t shortText[kShort];
    int n = readText(hwnd, shortText, kShort, ours);
    if (n >= 0 && n < kShort - 1) return std::wstring(shortText, static_cast<size_t>(n));
    n = textLength(hwnd, ours);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    n = readText(hwnd, &s[0], n + 1, ours);
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return s;
}

LRESULT fwDeliver(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return ofThisThread(hwnd) ? callProcedure(hwnd, msg, wp, lp) : SendMessageW(hwnd, msg, wp, lp);
}

LRESULT fwComboEntries(HWND box, HWND list, UINT listMsg, UINT boxMsg, WPARAM wp, LPARAM lp) {
    if (list) return fwDeliver(list, listMsg, wp, lp);
    return box ? fwDeliver(box, boxMsg, wp, lp) : CB_ERR;
}
