/*
 * Decodes window messages into calls of the typed handlers: dispatchTyped returns whether a
 * handler took the message and leaves the message's own answer in result. Unlisted messages return
 * false with result 0, so the caller runs its default processing.
 */
#include "fwmessages.h"
#include "fwwindow.h"
#include <windowsx.h>

// Signed extraction: coordinates left of or above the origin, as on other monitors, stay negative.
POINT fwPointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

bool FwMessageHandlers::dispatchTyped(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    result = 0;
    const UINT keys = static_cast<UINT>(wp);
    switch (msg) {
    case WM_PAINT:
        return onPaint();
    case WM_ERASEBKGND:
        // A handled erase answers TRUE: the background counts as erased.
        result = TRUE;
        return onEraseBackground(reinterpret_cast<HDC>(wp));
    case WM_SIZE:
        return onSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
    case WM_MOVE:
        return onMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    case WM_GETMINMAXINFO:
        // A null MINMAXINFO pointer is refused without calling the handler.
        return lp && onGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lp));
    case WM_COMMAND:
        // A control's notification is its own business first.
        if (lp && fwReflectNotification(msg, wp, lp, result)) return true;
        // Menus send code 0 and accelerators code 1, both with no control handle.
        return onCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
    case WM_NOTIFY:
        if (!lp) return false;
        if (fwReflectNotification(msg, wp, lp, result)) return true;
        return onNotify(*reinterpret_cast<NMHDR*>(lp), result);
    case WM_TIMER:
        return onTimer(static_cast<UINT_PTR>(wp));
    case WM_CLOSE:
        return onClose();
    case WM_MOUSEMOVE:
        return onMouseMove(fwPointOf(lp), keys);
    case WM_LBUTTONDOWN:
        return onLButtonDown(fwPointOf(lp), keys);
    case WM_LBUTTONUP:
        return onLButtonUp(fwPointOf(lp), keys);
    case WM_LBUTTONDBLCLK:
        return onLButtonDblClk(fwPointOf(lp), keys);
    case WM_RBUTTONDOWN:
        return onRButtonDown(fwPointOf(lp), keys);
    case WM_MOUSEWHEEL:
        // The wheel point is in screen coordinates, not client ones.
        return onMouseWheel(GET_WHEEL_DELTA_WPARAM(wp), GET_KEYSTATE_WPARAM(wp), fwPointOf(lp));
    case WM_CAPTURECHANGED:
        return onCaptureChanged(reinterpret_cast<HWND>(lp));
    case WM_SETCURSOR:
        // A handled cursor answers TRUE so the default processing does not set its own.
        result = TRUE;
        return onSetCursor(reinterpret_cast<HWND>(wp), LOWORD(lp), HIWORD(lp));
    case WM_KEYDOWN:
        return onKeyDown(static_cast<UINT>(wp), static_cast<UINT>(lp));
    case WM_SETFOCUS:
        return onSetFocus(reinterpret_cast<HWND>(wp));
    case WM_KILLFOCUS:
        return onKillFocus(reinterpret_cast<HWND>(wp));
    case WM_ACTIVATE:
        // A nonzero high word means the window is minimized.
        return onActivate(LOWORD(wp), reinterpret_cast<HWND>(lp), HIWORD(wp) != 0);
    case WM_GETDLGCODE:
        return onGetDlgCode(result);
    case WM_VSCROLL:
        return onVScroll(LOWORD(wp), reinterpret_cast<HWND>(lp));
    case WM_INITMENUPOPUP:
        return onInitMenuPopup(reinterpret_cast<HMENU>(wp), LOWORD(lp), HIWORD(lp) != 0);
    case WM_MENUSELECT:
        // The frame reads flags 0xFFFF with a null menu as the menu closing.
        return onMenuSelect(LOWORD(wp), HIWORD(wp), reinterpret_cast<HMENU>(lp));
    }
    return false;
}
