// The list's vertical bar drawn from the visual style's kept pieces against the system's own
// drawing of the same bar under Wine, pixel for pixel, and the looks it leaves to the system.
#include "themedscrollbar.h"
#include "screenshot_win.h"
#include "themeapi.h"
#include <windowsx.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr COLORREF kMarker = RGB(255, 0, 255);

// A top-level window with a vertical bar, away from the mouse.
struct BarWindow {
    HWND hwnd;
    explicit BarWindow(int height) {
        hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, L"STATIC", L"", WS_POPUP | WS_BORDER | WS_VSCROLL | WS_VISIBLE, 300, 60, 260,
                               height, nullptr, nullptr, nullptr, nullptr);
        SetCursorPos(2, 2);
        pump();
    }
    // Wine takes a while to destroy a window on a bare display: the cases share windows.
    ~BarWindow() { DestroyWindow(hwnd); }
    void pump() {
        UpdateWindow(hwnd);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    void set(int min, int max, int page, int pos, BOOL redraw) {
        SCROLLINFO si{sizeof si, SIF_ALL, min, max, static_cast<UINT>(page), pos, 0};
        SetScrollInfo(hwnd, SB_VERT, &si, redraw);
        pump();
    }
    // Moves the mouse and takes a message from the queue there, as the window takes the mouse's
    // own messages when it moves over it.
    bool moveMouseTo(POINT at) {
        SetCursorPos(at.x, at.y);
        PostMessageW(hwnd, WM_NULL, 0, 0);
        pump();
        const DWORD seen = GetMessagePos();
        return GET_X_LPARAM(seen) == at.x && GET_Y_LPARAM(seen) == at.y;
    }
    RECT bar() {
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        GetScrollBarInfo(hwnd, OBJID_VSCROLL, &info);
        RECT frame;
        GetWindowRect(hwnd, &frame);
        OffsetRect(&info.rcScrollBar, -frame.left, -frame.top);
        return info.rcScrollBar;
    }
    // The bar's pixels as the window shows them.
    std::vector<COLORREF> pixels() {
        RECT r = bar(), frame;
        GetWindowRect(hwnd, &frame);
        HDC dc = GetWindowDC(hwnd);
        Screenshot shot(dc, frame.right - frame.left, frame.bottom - frame.top);
        ReleaseDC(hwnd, dc);
        std::vector<COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(shot.at(x, y));
        return out;
    }
    void paintOver() {
        RECT r = bar();
        HDC dc = GetWindowDC(hwnd);
        HBRUSH b = CreateSolidBrush(kMarker);
        FillRect(dc, &r, b);
        DeleteObject(b);
        ReleaseDC(hwnd, dc);
    }
};

bool themed() {
    HTHEME theme = CThemeApi::instance().OpenThemeData(nullptr, L"SCROLLBAR");
    if (theme) CThemeApi::instance().CloseThemeData(theme);
    return theme != nullptr;
}

size_t differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n;
}

TEST(ThemedScrollBar, DrawsWhatTheSystemDrawsForEveryThumb) {
    struct {
        int height, min, max, page, pos;
    } cases[] = {
        {420, 0, 100, 1, 0},   {420, 0, 100, 1, 50},   {420, 0, 100, 1, 100}, {420, 0, 30000, 1, 12345},
        {420, 0, 5, 1, 2},     {420, 0, 3, 1, 1},      {420, 0, 1, 1, 0},     {420, 0, 100, 40, 37},
        {420, 0, 24, 1, 3},    {420, 0, 20, 1, 20},    {420, 0, 27, 1, 20},   {420, 0, 100, 1, 63},
        {200, 0, 1000, 1, 999}, {200, 0, 8, 1, 4},     {97, 0, 40, 1, 20},    {420, 5, 10, 2, 7},
    };
    const bool styled = themed();
    std::map<int, std::unique_ptr<BarWindow>> windows;
    for (auto& c : cases) {
        auto& window = windows[c.height];
        if (!window) window = std::make_unique<BarWindow>(c.height);
        BarWindow& w = *window;
        w.set(c.min, c.max, c.page, c.pos, TRUE);
        std::vector<COLORREF> system = w.pixels();
        w.paintOver();
        w.set(c.min, c.max, c.page, c.pos, FALSE);
        const bool drawn = drawThemedVerticalScrollBar(w.hwnd);
        if (!styled) {
            // Without a visual style the system's drawing is left to the system.
            EXPECT_FALSE(drawn);
            continue;
        }
        ASSERT_TRUE(drawn) << "height " << c.height << " pos " << c.pos << " of " << c.max;
        EXPECT_EQ(differing(w.pixels(), system), 0u) << "height " << c.height << " range " << c.min << ".." << c.max
                                                     << " page " << c.page << " pos " << c.pos;
    }
}

TEST(ThemedScrollBar, LeavesEveryOtherLookToTheSystem) {
    BarWindow w(300);
    w.set(0, 100, 1, 10, TRUE);
    EnableScrollBar(w.hwnd, SB_VERT, ESB_DISABLE_UP);
    w.pump();
    EXPECT_FALSE(drawThemedVerticalScrollBar(w.hwnd)) << "an arrow disabled";
    EnableScrollBar(w.hwnd, SB_VERT, ESB_ENABLE_BOTH);
    SetCapture(w.hwnd);
    EXPECT_FALSE(drawThemedVerticalScrollBar(w.hwnd)) << "the mouse captured";
    ReleaseCapture();
    RECT bar = w.bar();
    RECT frame;
    GetWindowRect(w.hwnd, &frame);
    ASSERT_TRUE(w.moveMouseTo({frame.left + (bar.left + bar.right) / 2, frame.top + (bar.top + bar.bottom) / 2}));
    EXPECT_FALSE(drawThemedVerticalScrollBar(w.hwnd)) << "the mouse over the bar";
    ASSERT_TRUE(w.moveMouseTo({2, 2}));
    w.set(0, 0, 0, 0, TRUE);
    EXPECT_FALSE(drawThemedVerticalScrollBar(w.hwnd)) << "the bar hidden";
    SetWindowPos(w.hwnd, nullptr, 0, 0, 260, 2 * GetSystemMetrics(SM_CYVSCROLL) + 4, SWP_NOMOVE | SWP_NOZORDER);
    w.set(0, 100, 1, 10, TRUE);
    EXPECT_FALSE(drawThemedVerticalScrollBar(w.hwnd)) << "no room for both arrows and the thumb";
}

}  // namespace
