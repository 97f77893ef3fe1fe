// The tooltip control over a window's controls: texts added, changed and removed, a
// control's own subclassers untouched by the tooltip's relaying, and quiet controls (pressed,
// or all of them while a menu is open) that keep their texts but show none.
#include "fwsection.h"
#include "fwsubclass.h"
#include "fwtooltip.h"
#include "fwwindow.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

LRESULT countingLink(HWND w, UINT msg, WPARAM wp, LPARAM lp, void* data) {
    if (msg == WM_MOUSEMOVE) ++*static_cast<int*>(data);
    return fwDefSubclassProc(w, msg, wp, lp);
}

// Counts the mouse messages relayed to a tooltip, by the control they came to.
struct Relayed {
    HWND from;
    int count;
};
LRESULT relayCountingLink(HWND w, UINT msg, WPARAM wp, LPARAM lp, void* data) {
    auto* r = static_cast<Relayed*>(data);
    if (msg == TTM_RELAYEVENT && lp && reinterpret_cast<const MSG*>(lp)->hwnd == r->from) ++r->count;
    return fwDefSubclassProc(w, msg, wp, lp);
}

TEST(ToolTip, TextsPerControl) {
    FwWindow owner;
    FwCreateParams p;
    p.className = L"FwToolTipTestOwner";
    p.style = WS_OVERLAPPEDWINDOW;
    p.width = 300;
    p.height = 200;
    ASSERT_TRUE(owner.create(p));
    HWND a = CreateWindowExW(0, L"BUTTON", L"A", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, owner.hwnd(), nullptr, nullptr,
                             nullptr);
    HWND b = CreateWindowExW(0, L"BUTTON", L"B", WS_CHILD | WS_VISIBLE, 0, 30, 80, 20, owner.hwnd(), nullptr, nullptr,
                             nullptr);
    int moves = 0;
    ASSERT_TRUE(fwAddSubclass(a, countingLink, &moves));

    FwToolTip tips;
    EXPECT_FALSE(tips.setText(a, L"before creation"));
    ASSERT_TRUE(tips.create(owner.hwnd()));
    EXPECT_TRUE(tips.setText(a, L"First control"));
    EXPECT_TRUE(tips.setText(b, L"Second \u00E9l\u00E9ment"));
    EXPECT_EQ(tips.toolCount(), 2);
    EXPECT_EQ(tips.text(a), L"First control");
    EXPECT_EQ(tips.text(b), L"Second \u00E9l\u00E9ment");

    EXPECT_TRUE(tips.setText(a, L"Changed"));  // a second text replaces the first
    EXPECT_EQ(tips.toolCount(), 2);
    EXPECT_EQ(tips.text(a), L"Changed");
    EXPECT_TRUE(tips.setText(b, L""));
    EXPECT_EQ(tips.toolCount(), 1);
    EXPECT_EQ(tips.text(b), L"");

    // The control's own subclass link still sees its mouse messages, and the tooltip gets
    // them too while the control has a tip.
    Relayed relayed{a, 0}, fromB{b, 0};
    ASSERT_TRUE(fwAddSubclass(tips.hwnd(), relayCountingLink, &relayed));
    ASSERT_TRUE(fwAddSubclass(tips.hwnd(), relayCountingLink, &fromB));
    SendMessageW(a, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    SendMessageW(a, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(a, WM_SETFOCUS, 0, 0);
    SendMessageW(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(relayed.count, 2) << "a's move and press";
    EXPECT_EQ(fromB.count, 0) << "b's tip was removed";
    EXPECT_TRUE(fwRemoveSubclass(tips.hwnd(), relayCountingLink, &relayed));
    EXPECT_TRUE(fwRemoveSubclass(tips.hwnd(), relayCountingLink, &fromB));
    EXPECT_TRUE(fwRemoveSubclass(a, countingLink, &moves));
    tips.destroy();
    EXPECT_EQ(tips.toolCount(), 0);
    owner.destroy();
}

// The text the tooltip control itself holds for a control's tool (what a tip would show).
std::wstring toolText(const FwToolTip& tips, HWND owner, HWND control) {
    wchar_t buf[256] = L"";
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = owner;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    ti.lpszText = buf;
    SendMessageW(tips.hwnd(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
    return buf;
}

TEST(ToolTip, QuietControlsKeepTheirTextsButShowNone) {
    FwWindow owner;
    FwCreateParams p;
    p.className = L"FwToolTipQuietOwner";
    p.style = WS_OVERLAPPEDWINDOW;
    p.width = 300;
    p.height = 200;
    ASSERT_TRUE(owner.create(p));
    HWND a = CreateWindowExW(0, L"BUTTON", L"A", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, owner.hwnd(), nullptr, nullptr,
                             nullptr);
    HWND b = CreateWindowExW(0, L"BUTTON", L"B", WS_CHILD | WS_VISIBLE, 0, 30, 80, 20, owner.hwnd(), nullptr, nullptr,
                             nullptr);
    FwToolTip tips;
    ASSERT_TRUE(tips.create(owner.hwnd()));
    ASSERT_TRUE(tips.setText(a, L"Tip of A"));
    ASSERT_TRUE(tips.setText(b, L"Tip of B"));
    auto shown = [&](HWND c) { return toolText(tips, owner.hwnd(), c); };

    // A pressed control is quiet until the button is released or the pointer is elsewhere.
    tips.pressed(a);
    EXPECT_EQ(shown(a), L"");
    EXPECT_EQ(shown(b), L"Tip of B");
    EXPECT_EQ(tips.text(a), L"Tip of A");
    tips.pointerOver(a);
    EXPECT_EQ(shown(a), L"");
    tips.released();
    EXPECT_EQ(shown(a), L"Tip of A");
    tips.pressed(a);
    tips.pointerOver(owner.hwnd());
    EXPECT_EQ(shown(a), L"Tip of A");
    tips.pressed(a);
    tips.pressed(b);  // a press elsewhere ends the first one's quiet
    EXPECT_EQ(shown(a), L"Tip of A");
    EXPECT_EQ(shown(b), L"");
    tips.released();

    // A control typed into is quiet until the pointer moves, over it or elsewhere; a key
    // released or a message with the pointer where it was changes nothing.
    POINT at{};
    GetCursorPos(&at);
    tips.typedInto(a);
    EXPECT_EQ(shown(a), L"");
    tips.typedInto(a);
    tips.pointerOver(a);
    EXPECT_EQ(shown(a), L"");
    SetCursorPos(at.x + 3, at.y + 3);
    tips.pointerOver(a);
    EXPECT_EQ(shown(a), L"Tip of A");
    SetCursorPos(at.x, at.y);

    // While suspended every control is quiet; a text given meanwhile shows after resume.
    tips.suspend();
    EXPECT_EQ(shown(a), L"");
    EXPECT_EQ(shown(b), L"");
    EXPECT_TRUE(tips.setText(a, L"New tip of A"));
    EXPECT_EQ(shown(a), L"");
    EXPECT_EQ(tips.text(a), L"New tip of A");
    tips.pressed(b);
    tips.released();
    EXPECT_EQ(shown(b), L"");  // still suspended
    tips.resume();
    EXPECT_EQ(shown(a), L"New tip of A");
    EXPECT_EQ(shown(b), L"Tip of B");
    tips.destroy();
    owner.destroy();
}

// The columns of a bitmap's pixels (32-bit, top-down) that hold ink: a pixel darker than
// mid-grey, between rows top and bottom and columns left and right.
int inkColumns(const std::vector<DWORD>& pixels, int width, int left, int right, int top, int bottom) {
    int columns = 0;
    for (int x = left; x < right; ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y) {
            const DWORD c = pixels[static_cast<size_t>(y) * width + x];
            ink = ((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128;
        }
        columns += ink;
    }
    return columns;
}

// The pixels of a rectangle of `source` (32-bit, top-down), or of what `draw` puts on a white
// section of that size when `source` is null.
template <typename Draw>
std::vector<DWORD> pixelsOf(HDC source, const RECT& r, Draw draw) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    HDC memory = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP section = fwCreateSection(nullptr, width, height, &bits);
    HGDIOBJ old = SelectObject(memory, section);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (source)
        BitBlt(memory, 0, 0, width, height, source, r.left, r.top, SRCCOPY);
    else
        draw(memory);
    GdiFlush();
    memcpy(pixels.data(), bits, pixels.size() * sizeof(DWORD));
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    return pixels;
}

// A shown tip holds all of its text: as many columns of ink as the text drawn unclipped in the
// tip's font on white (the last letter of "advanced" was cut to a "c" under Wine).
TEST(ToolTip, ShownTextIsWhole) {
    const wchar_t text[] = L"Choose how to search: standard, browse or advanced";
    FwWindow owner;
    FwCreateParams p;
    p.className = L"FwToolTipWholeOwner";
    p.style = WS_POPUP | WS_VISIBLE;
    p.x = 100;
    p.y = 100;
    p.width = 300;
    p.height = 100;
    ASSERT_TRUE(owner.create(p));
    HWND button = CreateWindowExW(0, L"BUTTON", L"A", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, owner.hwnd(), nullptr,
                                  nullptr, nullptr);
    SetForegroundWindow(owner.hwnd());
    FwToolTip tips;
    ASSERT_TRUE(tips.create(owner.hwnd()));
    ASSERT_TRUE(tips.setText(button, text));
    // The pointer rests on the button until the tip comes up (its delay, then its painting).
    SetCursorPos(140, 110);
    SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(40, 10));
    for (int i = 0; i < 500 && !IsWindowVisible(tips.hwnd()); ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    ASSERT_TRUE(IsWindowVisible(tips.hwnd()));
    UpdateWindow(tips.hwnd());
    GdiFlush();

    // The oracle: the text in the tip's font on a white section wide enough for it.
    const int width = 600, height = 40;
    const std::vector<DWORD> drawn = pixelsOf(nullptr, RECT{0, 0, width, height}, [&](HDC dc) {
        HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tips.hwnd(), WM_GETFONT, 0, 0)));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        RECT at{10, 5, width, height};
        DrawTextW(dc, text, -1, &at, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        SelectObject(dc, oldFont);
    });
    const int expected = inkColumns(drawn, width, 0, width, 0, height);

    // The tip on the screen, inside its one-pixel border.
    RECT tip{};
    GetWindowRect(tips.hwnd(), &tip);
    HDC screen = GetDC(nullptr);
    const std::vector<DWORD> shown = pixelsOf(screen, tip, [](HDC) {});
    ReleaseDC(nullptr, screen);
    const int tipWidth = tip.right - tip.left, tipHeight = tip.bottom - tip.top;
    EXPECT_GT(expected, 100);
    EXPECT_GE(inkColumns(shown, tipWidth, 1, tipWidth - 1, 1, tipHeight - 1), expected)
        << "tip " << tipWidth << "x" << tipHeight;
    tips.destroy();
    owner.destroy();
}

}  // namespace
