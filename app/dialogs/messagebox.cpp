/*
 * Lays out the message box when it starts. The text control is sized to its word-wrapped text, the
 * buttons with a caption are lined up right to left below it, and the window is resized to fit.
 * The window can also be centred on the mouse pointer and kept topmost. The No button ends the
 * dialog with its own id; every other command goes to FwDialog::onCommand.
 */
#include "messagebox.h"
#include <algorithm>

CYesNoMessageBox::CYesNoMessageBox(const std::wstring& yes, const std::wstring& no, const std::wstring& cancel,
                                   HWND parent, bool centreOnPointer, bool topmost)
    : FwDialog(kMessageBoxDialog), yes_(yes), no_(no), cancel_(cancel), parent_(parent), centre_(centreOnPointer),
      topmost_(topmost) {}

bool CYesNoMessageBox::onInitDialog() {
    HWND text = GetDlgItem(hwnd_, kMessageBoxText);
    HWND yes = GetDlgItem(hwnd_, IDOK);
    SetWindowTextW(text, text_.c_str());

    RECT client, textRect, button;
    GetClientRect(hwnd_, &client);
    GetWindowRect(yes, &button);
    int bw = button.right - button.left, bh = button.bottom - button.top;
    // 16 leaves an 8-pixel margin on each side; the width is at least 1 so a tiny client still
    // measures.
    int textWidth = std::max<int>(client.right - 16, 1);

    HDC dc = GetDC(text);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
    // Measure with word wrapping so the height really holds the text.
    textRect = RECT{0, 0, textWidth, 0};
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    int textHeight = textRect.bottom - textRect.top;
    // The control starts at 8,8 and gets 6 pixels more than the measured height.
    MoveWindow(text, 8, 8, textWidth, textHeight + 6, FALSE);

    // The text ends at textHeight+14 (8 + textHeight + 6), so starting the buttons at
    // textHeight+22 leaves an 8-pixel gap; x starts 8 pixels in from the right edge.
    int y = textHeight + 22, x = client.right - 8;
    struct {
        int id;
        const std::wstring* caption;
    } buttons[] = {{IDOK, &yes_}, {kMessageBoxNo, &no_}, {IDCANCEL, &cancel_}};
    // Every button takes OK's size. The first shown button, Yes, goes rightmost, then No, then
    // Cancel, with 8 pixels between them; an empty caption hides its button and leaves no gap.
    for (auto& b : buttons) {
        HWND h = GetDlgItem(hwnd_, b.id);
        if (!h) continue;
        SetWindowTextW(h, b.caption->c_str());
        if (b.caption->empty()) {
            ShowWindow(h, SW_HIDE);
            continue;
        }
        x -= bw;
        MoveWindow(h, x, y, bw, bh, FALSE);
        ShowWindow(h, SW_SHOW);
        x -= 8;
    }

    RECT win;
    GetWindowRect(hwnd_, &win);
    // The client height is the button row plus an 8-pixel bottom margin; AdjustWindowRectEx turns
    // that client size into the outer window size for the current styles.
    RECT want{0, 0, client.right, y + bh + 8};
    AdjustWindowRectEx(&want, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
    int w = want.right - want.left, h = want.bottom - want.top;
    int left = win.left, top = win.top;
    if (centre_) {
        POINT p;
        GetCursorPos(&p);
        RECT desk;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &desk, 0);
        // The window is centred on the pointer, then clamped 10 pixels inside the primary work
        // area. If the window is wider or taller than the room there, the max wins and it sits at
        // the left or top edge plus 10.
        left = std::max<int>(desk.left + 10, std::min<int>(p.x - w / 2, desk.right - 10 - w));
        top = std::max<int>(desk.top + 10, std::min<int>(p.y - h / 2, desk.bottom - 10 - h));
    }
    SetWindowPos(hwnd_, topmost_ ? HWND_TOPMOST : nullptr, left, top, w, h,
                 topmost_ ? 0 : SWP_NOZORDER);
    if (!title_.empty()) SetWindowTextW(hwnd_, title_.c_str());
    return true;
}

bool CYesNoMessageBox::onCommand(int id, int code, HWND control) {
    // The result is kMessageBoxNo (129), so runModal can tell No apart from OK and Cancel.
    if (id == kMessageBoxNo) {
        endDialog(kMessageBoxNo);
        return true;
    }
    return FwDialog::onCommand(id, code, control);
}
