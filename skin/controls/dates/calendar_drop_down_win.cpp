/*
 * Drops a month-calendar popup under a date-time picker and runs it until the user chooses a day,
 * clicks elsewhere or the program quits. dropDownCalendar creates the popup, seeds it with the
 * picker's date, sends DTN_DROPDOWN, then sizes and shows it. It then hands a CalendarMessages
 * wrapper of the thread's queue to runPickerLoop. Afterwards it reads the selection while the
 * popup still exists and destroys the popup. Only for a chosen day does it send DTN_CLOSEUP and
 * store that day, at midnight, in the picker. *openPopup mirrors the popup's life: set before the
 * loop, cleared after it is destroyed.
 */
#include "calendar_drop_down.h"

#include <commctrl.h>

const wchar_t kCalendarPopupTitle[] = L"MonthCal32";

namespace {

constexpr DWORD kPopupStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER;

void notifyParent(HWND picker, UINT code)
{
    // Without a parent no notice is sent at all.
    HWND parent = GetParent(picker);
    if (!parent)
        return;
    NMHDR header{};
    header.hwndFrom = picker;
    // The notice carries the picker's control ID both as wParam and in the header.
    header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(picker, GWLP_ID));
    header.code = code;
    SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// The thread's messages while the popup is open.
class CalendarMessages : public PickerMessageSource {
public:
    explicit CalendarMessages(HWND popup) : popup_(popup) {}

    int32_t next(bool *forPopup) override
    {
        // A popup destroyed by someone else ends the loop as a click elsewhere would.
        if (!IsWindow(popup_)) {
            *forPopup = false;
            return kPickerButtonDown;
        }
        // A null window filter takes every message of the thread, so the popup's modal loop also
        // keeps the rest of the program's windows running.
        BOOL got = GetMessageW(&msg_, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // GetMessage answers 0 for WM_QUIT, whose wParam is the exit code kept for repostQuit;
            // -1 also ends the loop as a quit, with code 0.
            quitCode_ = got == 0 ? static_cast<int>(msg_.wParam) : 0;
            return kPickerQuit;
        }
        *forPopup = msg_.hwnd == popup_ || IsChild(popup_, msg_.hwnd);
        // The message counts as the popup's when it targets the popup or any of its child windows.
        switch (msg_.message) {
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN: return kPickerButtonDown;
        case WM_LBUTTONUP: return kPickerButtonUp;
        default: return kPickerOtherMessage;
        }
    }

    void dispatch() override
    {
        TranslateMessage(&msg_);
        DispatchMessageW(&msg_);
    }

    // At the point of the button-up (the pointer's place when it was released).
    uint32_t hitTestAtPointer() override
    {
        if (!IsWindow(popup_))
            return kCalendarHitNowhere;
        // Mouse lParam holds signed 16-bit client coordinates of msg_.hwnd; the short casts keep
        // negative values negative.
        POINT at{static_cast<short>(LOWORD(msg_.lParam)), static_cast<short>(HIWORD(msg_.lParam))};
        // MCM_HITTEST expects the popup's client coordinates, so the point is moved from the
        // target window's.
        MapWindowPoints(msg_.hwnd, popup_, &at, 1);
        MCHITTESTINFO hit{};
        hit.cbSize = MCHITTESTINFO_V1_SIZE;
        hit.pt = at;
        SendMessageW(popup_, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        return hit.uHit;
    }

    // Reposts the exit code captured by next, so the caller's own loop sees the same quit.
    void repostQuit() override { PostQuitMessage(quitCode_); }

private:
    HWND popup_;
    MSG msg_{};
    int quitCode_ = 0;
};

// Sizes the popup to the calendar's smallest whole size and shows it under the picker.
void placeUnder(HWND popup, HWND picker)
{
    RECT picked;
    GetWindowRect(picker, &picked);
    RECT need{};
    // MCM_GETMINREQRECT gives the smallest client size that shows a whole month.
    SendMessageW(popup, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    // Grows that size by the border of kPopupStyle so the client area still fits it.
    AdjustWindowRectEx(&need, kPopupStyle, FALSE, 0);
    // Screen coordinates: the popup's top-left sits at the picker's bottom-left; SWP_NOACTIVATE
    // leaves activation where it was.
    SetWindowPos(popup, HWND_TOP, picked.left, picked.bottom, need.right - need.left, need.bottom - need.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

}  // namespace

int32_t dropDownCalendar(HWND picker, HINSTANCE module, HWND *openPopup)
{
    RECT picked;
    GetWindowRect(picker, &picked);
    // Made hidden and shown once sized, without taking the activation from the picker's window.
    HWND popup = CreateWindowExW(0, MONTHCAL_CLASSW, kCalendarPopupTitle, kPopupStyle, picked.left, picked.bottom, 0,
                                 0, GetParent(picker), nullptr, module, nullptr);
    // Creation failure returns before any notice, leaving *openPopup untouched.
    if (!popup)
        return kPickerClosed;
    if (openPopup)
        *openPopup = popup;
    SYSTEMTIME date{};
    SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    notifyParent(picker, DTN_DROPDOWN);
    SendMessageW(popup, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&date));
    placeUnder(popup, picker);

    CalendarMessages messages(popup);
    int32_t outcome = runPickerLoop(messages);
    SYSTEMTIME chosen{};
    // The selection must be read before DestroyWindow below, after which the popup cannot answer.
    if (outcome == kPickerDateChosen)
        SendMessageW(popup, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen));
    // The popup may already be gone if another party destroyed it during the loop.
    if (IsWindow(popup))
        DestroyWindow(popup);
    if (openPopup)
        *openPopup = nullptr;
    if (outcome == kPickerDateChosen) {
        // Only the day is kept; the time part is cleared, so the picker gets the chosen date at
        // 00:00:00.000.
        chosen.wHour = chosen.wMinute = chosen.wSecond = chosen.wMilliseconds = 0;
        notifyParent(picker, DTN_CLOSEUP);
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&chosen));
        InvalidateRect(picker, nullptr, TRUE);
    }
    return outcome;
}
