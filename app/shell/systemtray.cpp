/*
 * Keeps one notification-area icon on a hidden popup window that receives the icon's callback
 * messages. create fills a single NOTIFYICONDATAW in data_, and every later add, modify or delete
 * reuses it. A right click loads the menu resource whose id equals the icon id and tracks its
 * first popup for the target window; a double click posts the default command. The flags hidden_,
 * removed_ and readdPending_ record whether the icon is shown and whether an add is still owed
 * after the taskbar is recreated or the work area changes. The static helpers measure the taskbar
 * to find where the minimize animation ends, and park the main window under a hidden window while
 * it is in the tray.
 */
#include "systemtray.h"
#include "framework/fwapp.h"
#include "settings.h"
#include <algorithm>

namespace {
const wchar_t kTrayWindowClass[] = L"WordmereTrayIcon";
constexpr int kClockMargin = 5;
// Fallback sizes in pixels: a band from 100 to 16 pixels before the taskbar's end, else a 150 by
// 30 box in the work area's corner.
constexpr int kTaskbarEndOffset = 100, kTaskbarEndInset = 16, kCornerWidth = 150, kCornerHeight = 30;

// A failing query counts as no animation, so only an explicit force animates then.
bool systemAnimates() {
    ANIMATIONINFO info{};
    info.cbSize = sizeof info;
    return SystemParametersInfoW(SPI_GETANIMATION, sizeof info, &info, 0) && info.iMinAnimate != 0;
}

template <size_t N>
void copyText(wchar_t (&dst)[N], const std::wstring& text, size_t limit) {
    // At most the text, the field's limit or the buffer less one, so the terminator always fits; a
    // 200-character tip with limit 127 into a 128-unit buffer copies 127 units and writes the
    // terminator at index 127.
    size_t n = std::min({text.size(), limit, N - 1});
    std::copy(text.begin(), text.begin() + static_cast<ptrdiff_t>(n), dst);
    dst[n] = L'\0';
}
}  // namespace

// The shell broadcasts this registered message when the taskbar is recreated, and handleMessage
// re-adds the icon on it; a zero result is never matched there.
CSystemTray::CSystemTray() { taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated"); }

CSystemTray::~CSystemTray() {
    // The icon is deleted while its window still exists, then the window is destroyed.
    removeIcon();
    destroy();
}

HWND CSystemTray::target() const {
    if (target_) return target_;
    FwApp* app = FwApp::instance();
    return app ? app->mainWindow() : nullptr;
}

bool CSystemTray::create(HWND target, UINT callbackMessage, const std::wstring& tip, int iconId, int menuId,
                         bool hidden, const std::wstring& balloonText, const std::wstring& balloonTitle,
                         DWORD balloonIconFlags, UINT balloonSeconds) {
    // The low byte of the low word is the major version; below 4 there is no notification area, so
    // create stops before making any window.
    DWORD version = GetVersion();
    enabled_ = LOBYTE(LOWORD(version)) >= 4;
    if (!enabled_) return false;
    OSVERSIONINFOW vi{};
    vi.dwOSVersionInfoSize = sizeof vi;
    // Balloon fields and the hidden state are only used on the NT family above major version 4.
    balloonCapable_ = GetVersionExW(&vi) && vi.dwPlatformId == VER_PLATFORM_WIN32_NT && vi.dwMajorVersion > 4;
    target_ = target;
    callback_ = callbackMessage;
    // The hidden window is made once; a second create only refills the icon data.
    if (!hwnd_) {
        FwCreateParams p;
        p.className = kTrayWindowClass;
        p.style = WS_POPUP;
        if (!FwWindow::create(p)) return false;
    }
    // Cleared so fields from an earlier create do not linger; cbSize uses the version-5 layout
    // size.
    data_ = NOTIFYICONDATAW{};
    data_.cbSize = kNotifyIconDataSize;
    // The icon's messages come to the hidden window, which hands the commands to the target.
    data_.hWnd = hwnd_;
    // The menu id doubles as the icon id: onIconMessage matches wParam against it and loads the
    // menu by it.
    data_.uID = static_cast<UINT>(menuId);
    data_.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconId));
    data_.uCallbackMessage = callbackMessage;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    copyText(data_.szTip, tip, 127);
    if (balloonCapable_ && !balloonText.empty()) {
        data_.uFlags |= NIF_INFO;
        copyText(data_.szInfo, balloonText, 255);
        copyText(data_.szInfoTitle, balloonTitle, 63);
        // The timeout is given in milliseconds, so 10 seconds becomes 10000.
        data_.uTimeout = balloonSeconds * 1000;
        data_.dwInfoFlags = balloonIconFlags;
    }
    if (balloonCapable_ && hidden) {
        data_.uFlags |= NIF_STATE;
        data_.dwState = NIS_HIDDEN;
        data_.dwStateMask = NIS_HIDDEN;
    }
    // Without hidden-state support, a hidden icon is not added at all and counts as removed, yet
    // create still reports success.
    if (hidden && !balloonCapable_) {
        hidden_ = removed_ = true;
        return true;
    }
    bool ok = add();
    // A failed add marks the icon hidden, removed and pending so the taskbar's announcement
    // retries it. A successful hidden add gives removed_ false but hidden_ true.
    hidden_ = removed_ = readdPending_ = !ok;
    if (ok && hidden) hidden_ = true;
    return ok;
}

bool CSystemTray::add() { return Shell_NotifyIconW(NIM_ADD, &data_) != FALSE; }

bool CSystemTray::removeIcon() {
    if (!enabled_ || removed_) return true;
    // The delete is sent with no flags, so only the window and id identify the icon; on failure
    // the flags stay unchanged.
    NOTIFYICONDATAW d = data_;
    d.uFlags = 0;
    if (!Shell_NotifyIconW(NIM_DELETE, &d)) return false;
    removed_ = hidden_ = true;
    return true;
}

// The default is a command id or a position in the popup, as byPosition says; the right-click menu
// and the double click both use it.
void CSystemTray::setMenuDefaultItem(UINT item, bool byPosition) {
    if (item == defaultItem_ && byPosition == defaultByPosition_) return;
    defaultItem_ = item;
    defaultByPosition_ = byPosition;
}

UINT CSystemTray::defaultCommand(HMENU popup) const {
    if (!defaultByPosition_) return defaultItem_;
    // Without a popup the result is 0; the caller skips both 0 and the -1 that GetMenuItemID gives
    // for an item without a command id.
    return popup ? GetMenuItemID(popup, static_cast<int>(defaultItem_)) : 0;
}

void CSystemTray::onIconMessage(WPARAM id, LPARAM mouse) {
    if (id != data_.uID) return;
    HWND to = target();
    if (mouse == WM_RBUTTONUP) {
        // The menu resource is loaded fresh on each click and destroyed once tracking ends.
        HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(data_.uID));
        if (!menu) return;
        if (HMENU popup = GetSubMenu(menu, 0)) {
            SetMenuDefaultItem(popup, defaultItem_, defaultByPosition_ ? TRUE : FALSE);
            POINT at;
            GetCursorPos(&at);
            // The target is made foreground before tracking, and a WM_NULL is posted after, so
            // that a click elsewhere closes the menu; the chosen command goes to the target as the
            // menu's owner.
            SetForegroundWindow(to);
            TrackPopupMenu(popup, TPM_LEFTBUTTON, at.x, at.y, 0, to, nullptr);
            PostMessageW(to, WM_NULL, 0, 0);
        }
        DestroyMenu(menu);
    } else if (mouse == WM_LBUTTONDBLCLK) {
        // A default given by position needs the menu loaded only to turn the position into a
        // command id.
        UINT command = defaultItem_;
        if (defaultByPosition_) {
            HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(data_.uID));
            command = menu ? defaultCommand(GetSubMenu(menu, 0)) : 0;
            if (menu) DestroyMenu(menu);
        }
        SetForegroundWindow(to);
        if (command && command != static_cast<UINT>(-1)) PostMessageW(to, WM_COMMAND, command, 0);
    }
}

LRESULT CSystemTray::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // A zero callback means create never set one, so message 0 is not taken for an icon event.
    if (callback_ && msg == callback_) {
        onIconMessage(wp, lp);
        return 0;
    }
    if (taskbarCreated_ && msg == taskbarCreated_) {
        // An icon whose add failed (no notification area then) is added now; one hidden on
        // purpose stays hidden.
        bool wanted = !hidden_ || readdPending_;
        readdPending_ = true;
        if (wanted) {
            // A shell that kept the icon (Wine does) refuses a second add; the icon is there.
            bool ok = add() || Shell_NotifyIconW(NIM_MODIFY, &data_) != FALSE;
            // Success clears all three flags; failure sets them all, so the next announcement
            // tries again.
            hidden_ = readdPending_ = !ok;
            removed_ = !ok;
        }
        return 0;
    }
    if (msg == WM_SETTINGCHANGE && wp == SPI_SETWORKAREA) {
        // A failed add stays pending for the taskbar's announcement.
        if (!hidden_) {
            readdPending_ = true;
            add();
        }
        return 0;
    }
    return FwWindow::handleMessage(msg, wp, lp);
}

TrayLayout CSystemTray::trayLayout() {
    TrayLayout t;
    HWND bar = FindWindowW(L"Shell_TrayWnd", nullptr);
    // The taskbar's rectangles are filled only when it is visible; otherwise they stay empty and
    // trayRectangle passes over them.
    if (bar && IsWindowVisible(bar)) {
        GetWindowRect(bar, &t.taskbar);
        if (HWND notify = FindWindowExW(bar, nullptr, L"TrayNotifyWnd", nullptr)) {
            GetWindowRect(notify, &t.notifyArea);
            if (HWND clock = FindWindowExW(notify, nullptr, L"TrayClockWClass", nullptr))
                t.hasClock = GetWindowRect(clock, &t.clock) != FALSE;
        }
    }
    APPBARDATA appBar{};
    appBar.cbSize = sizeof appBar;
    if (SHAppBarMessage(ABM_GETTASKBARPOS, &appBar)) {
        t.hasAppBar = true;
        t.appBar = appBar.rc;
        t.appBarEdge = appBar.uEdge;
    }
    // The work area is always queried, because it is the last fallback.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &t.workArea, 0);
    return t;
}

RECT CSystemTray::trayRectangle() { return trayRectangle(trayLayout()); }

RECT CSystemTray::trayRectangle(const TrayLayout& t) {
    // The notification area, less the clock where the clock lies beside it or under it. A
    // taskbar with nothing on the screen (Wine keeps a hidden, empty one) is passed over.
    if (!IsRectEmpty(&t.taskbar)) {
        RECT r = t.taskbar;
        // Without a notification child the taskbar's own rectangle stays.
        if (!IsRectEmpty(&t.notifyArea)) {
            r = t.notifyArea;
            if (t.hasClock) {
                // A clock ending more than 5 pixels above the area's bottom sits at the top, so
                // the area below it is kept; otherwise the clock is at the side and the area is
                // cut at its left. For an area from 0 to 100 with the clock's bottom at 30, 30 <
                // 95 gives top 30.
                if (t.clock.bottom < r.bottom - kClockMargin)
                    r.top = t.clock.bottom;
                else
                    r.right = t.clock.left;
            }
        }
        if (!IsRectEmpty(&r)) return r;
    }
    // Near the end of the taskbar the shell reports.
    if (t.hasAppBar) {
        RECT r = t.appBar;
        // For a bottom taskbar whose right edge is 1920, this gives left 1820 and right 1904 at
        // the bar's full height.
        if (t.appBarEdge == ABE_LEFT || t.appBarEdge == ABE_RIGHT) {
            r.top = t.appBar.bottom - kTaskbarEndOffset;
            r.bottom = t.appBar.bottom - kTaskbarEndInset;
        } else {
            r.left = t.appBar.right - kTaskbarEndOffset;
            r.right = t.appBar.right - kTaskbarEndInset;
        }
        if (!IsRectEmpty(&r)) return r;
    }
    // The work area's bottom right corner.
    RECT r = t.workArea;
    // Always a 150 by 30 box at the work area's bottom-right.
    r.left = r.right - kCornerWidth;
    r.top = r.bottom - kCornerHeight;
    return r;
}

HWND CSystemTray::trayParking() {
    // Cached across calls and remade when the window has been destroyed; its title is application
    // name + "_tray", so restoreFromTray can find it by title.
    static HWND parking = nullptr;
    if (parking && IsWindow(parking)) return parking;
    std::wstring title = applicationName() + L"_tray";
    parking = CreateWindowExW(0, L"Static", title.c_str(), WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return parking;
}

void CSystemTray::minimizeToTray(HWND window, bool force) {
    // The animation runs from the window's rectangle to the tray before the window is moved or
    // hidden.
    if (force || systemAnimates()) {
        RECT from, to = trayRectangle();
        GetWindowRect(window, &from);
        DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
    }
    if (HWND parking = trayParking()) SetParent(window, parking);
    // The window is hidden by clearing WS_VISIBLE in its style directly.
    SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) & ~WS_VISIBLE);
}

void CSystemTray::restoreFromTray(HWND window, bool force) {
    // The parent is released before anything else, the reverse of minimizeToTray.
    SetParent(window, nullptr);
    if (force || systemAnimates()) {
        RECT from = trayRectangle(), to;
        GetWindowRect(window, &to);
        DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
    }
    SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | WS_VISIBLE);
    // Because WS_VISIBLE was set directly, the frame and all children are invalidated and painted
    // at once.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // The parking window is activated first, then the window itself, which is finally brought to
    // the foreground.
    if (HWND parking = FindWindowW(nullptr, (applicationName() + L"_tray").c_str())) SetActiveWindow(parking);
    SetActiveWindow(window);
    SetForegroundWindow(window);
}
