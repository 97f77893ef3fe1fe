// The minimised caption that stands in for a skinned frame nothing else shows (Windows).
#ifdef _WIN32
#include "minimised_caption.h"

#include "window_skinner.h"

namespace {

// After a release, the system menu waits this long for a second click (a double click restores).
constexpr UINT_PTR kSystemMenuTimer = 1;

POINT pointOf(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

bool registerClass()
{
    static bool registered = false;
    if (registered) return true;
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kMinimisedCaptionClass;
    registered = RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

}  // namespace

MinimisedCaption::~MinimisedCaption()
{
    if (IsWindow(frame_) && GetPropW(frame_, kMinimisedCaptionProp) == window_) RemovePropW(frame_, kMinimisedCaptionProp);
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool MinimisedCaption::show(POINT place, SIZE size)
{
    if (window_ == nullptr) {
        if (!registerClass()) return false;
        // A tool window of no owner: shown without taking the activation, in no task list, and
        // left alone by an X window manager (a bare popup that is never activated).
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMinimisedCaptionClass, nullptr, WS_POPUP,
                                  place.x, place.y, size.cx, size.cy, nullptr, nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
        if (window_ == nullptr) return false;
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MinimisedCaption::procedure));
        SetPropW(frame_, kMinimisedCaptionProp, window_);
    }
    SetWindowRgn(window_, owner_.minimisedRegion(), FALSE);
    SetWindowPos(window_, HWND_TOP, place.x, place.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    repaint();
    return true;
}

void MinimisedCaption::repaint()
{
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK MinimisedCaption::procedure(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    auto *self = reinterpret_cast<MinimisedCaption *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? self->onMessage(message, wp, lp) : DefWindowProcW(window, message, wp, lp);
}

void MinimisedCaption::onButtonDown(POINT p)
{
    KillTimer(window_, kSystemMenuTimer);
    SetCapture(window_);
    pressed_ = true;
    const std::weak_ptr<const int> life = life_;
    const bool onPart = owner_.minimisedMouse(WM_LBUTTONDOWN, p);
    if (life.expired()) return;
    partPressed_ = onPart;
    repaint();
}

void MinimisedCaption::onButtonUp(POINT p)
{
    if (!pressed_) return;
    const bool onPart = partPressed_;
    pressed_ = false;
    partPressed_ = false;
    ReleaseCapture();
    if (onPart) {
        // The button's action (a restore, say) may end this window.
        const std::weak_ptr<const int> life = life_;
        owner_.minimisedMouse(WM_LBUTTONUP, p);
        if (!life.expired()) repaint();
        return;
    }
    RECT r{};
    GetClientRect(window_, &r);
    if (PtInRect(&r, p)) SetTimer(window_, kSystemMenuTimer, GetDoubleClickTime(), nullptr);
}

LRESULT MinimisedCaption::onMessage(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT: {
        // The frame's picture may ask the frame to draw a part of it (and the frame's handler
        // may end the stand-in): nothing of this object is read after it.
        HWND window = window_;
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        owner_.paintMinimised(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
        if (!pressed_ || partPressed_) {
            const std::weak_ptr<const int> life = life_;
            owner_.minimisedMouse(WM_MOUSEMOVE, pointOf(lp));
            if (!life.expired()) repaint();
        }
        return 0;
    case WM_LBUTTONDOWN: onButtonDown(pointOf(lp)); return 0;
    case WM_LBUTTONUP: onButtonUp(pointOf(lp)); return 0;
    case WM_LBUTTONDBLCLK: {
        KillTimer(window_, kSystemMenuTimer);
        const std::weak_ptr<const int> life = life_;
        if (owner_.minimisedMouse(WM_LBUTTONDBLCLK, pointOf(lp)) || life.expired()) return 0;
        PostMessageW(frame_, WM_SYSCOMMAND, SC_RESTORE, 0);
        return 0;
    }
    case WM_RBUTTONUP:
        KillTimer(window_, kSystemMenuTimer);
        PostMessageW(frame_, WM_SKIN_SHOW_SYSTEM_MENU, 1, 0);
        return 0;
    case WM_TIMER:
        if (wp == kSystemMenuTimer) {
            KillTimer(window_, kSystemMenuTimer);
            PostMessageW(frame_, WM_SKIN_SHOW_SYSTEM_MENU, 1, 0);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        pressed_ = false;
        partPressed_ = false;
        return 0;
    default: break;
    }
    return DefWindowProcW(window_, message, wp, lp);
}

#endif
