// Under Wine: a skin whose popup menu and tooltip frames have their corner pieces all in the
// key colour shapes both windows: their corner pixels on the screen show the window beneath
// (a backdrop of one colour), while the border beside a corner is the frame's.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "control_factory.h"
#include "popup_menu.h"
#include "skin_definitions.h"
#include "skin_interface.h"
#include "skin_tooltip.h"
#include "win_test_support.h"
#include "wine_waits.h"

namespace {

// The backdrop window's brush colour. Each corner probe is compared with it, and SetUp first
// checks that the screen shows it at 50,50, so a match can only come from the backdrop showing
// through.
constexpr COLORREF kBackdrop = RGB(0, 160, 0);
// A private message posted to the backdrop before the menu opens. It is only handled once the
// menu's loop pumps messages, so the probe runs while the menu is on the screen.
constexpr UINT kProbe = WM_APP + 71;

// Reads the screen, not the window's own drawing, so a pixel cut out of a window's region shows
// whatever lies beneath it.
COLORREF screenPixel(int x, int y)
{
    HDC dc = GetDC(nullptr);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
}

// What a shaped window shows at its corners and beside them.
struct Corners {
    COLORREF topLeft = CLR_INVALID, bottomRight = CLR_INVALID, besideTopLeft = CLR_INVALID;
    bool regionHasCorner = true, regionHasBorder = false;
};
// corner is the corner piece's width in pixels. For example, with corner 2 and a menu at 100,100,
// besideTopLeft is screen pixel 102,100, and the region is tested at window points 0,0 and 2,0.
// With no window region, GetWindowRgn gives ERROR and the defaults stay (corner held, border not),
// so both region expectations fail.
Corners readCorners(HWND window, int corner)
{
    Corners c;
    RECT r;
    GetWindowRect(window, &r);
    c.topLeft = screenPixel(r.left, r.top);
    c.bottomRight = screenPixel(r.right - 1, r.bottom - 1);
    c.besideTopLeft = screenPixel(r.left + corner, r.top);
    // GetWindowRgn copies into an existing region, so an empty one is made first and deleted
    // after.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(window, region) != ERROR) {
        c.regionHasCorner = PtInRegion(region, 0, 0) != FALSE;
        c.regionHasBorder = PtInRegion(region, corner, 0) != FALSE;
    }
    DeleteObject(region);
    return c;
}

LRESULT CALLBACK ownerProc(HWND w, UINT m, WPARAM wp, LPARAM lp);
Corners gMenuCorners;

// Runs inside the menu's modal loop. If no skinned menu is current, gMenuCorners keeps its
// defaults and the test's expectations fail.
LRESULT CALLBACK ownerProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == kProbe) {
        if (SkinPopupMenu *open = SkinPopupMenu::current()) {
            // Waits so the probes see the painted frame rather than a blank window.
            pumpFor(200);  // the frame painted
            gMenuCorners = readCorners(open->window(), 2);
        }
        // Escape closes the menu with no command, which ends skinShowPopupMenu; the test expects
        // it to return 0.
        PostMessageW(w, WM_KEYDOWN, VK_ESCAPE, 1);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

class FrameShapes : public ::testing::Test {
protected:
    void SetUp() override
    {
        skinInstallControls();
        const std::string path = std::string(WORDMERE_CONTROLS_FIXTURES) + "/corners.gvf";
        ASSERT_EQ(skinStartup(GetModuleHandleW(nullptr)), 1);
        ASSERT_EQ(skinOpenFile(std::wstring(path.begin(), path.end()).c_str()), 1) << path;
        WNDCLASSW wc{};
        wc.lpfnWndProc = ownerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = CreateSolidBrush(kBackdrop);
        wc.lpszClassName = L"FrameShapesBackdrop";
        RegisterClassW(&wc);
        // The backdrop under everything the test shows, and the menus' owner.
        backdrop_ = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 600, 500, nullptr, nullptr,
                                    wc.hInstance, nullptr);
        ASSERT_NE(backdrop_, nullptr);
        // Raised to the top so that the pixels under the menu and tooltip come from the backdrop.
        SetWindowPos(backdrop_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        UpdateWindow(backdrop_);
        pumpFor(300);
        ASSERT_EQ(screenPixel(50, 50), kBackdrop);
    }
    void TearDown() override
    {
        DestroyWindow(backdrop_);
        while (skinIsStarted()) skinShutdown();
    }
    HWND backdrop_ = nullptr;
};

TEST_F(FrameShapes, APopupMenuWithKeyColourCornersShowsTheWindowBeneathThere)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 101, L"&Open");
    AppendMenuW(menu, MF_STRING, 102, L"&Close");
    // Posted before the call because skinShowPopupMenu blocks until the menu closes.
    PostMessageW(backdrop_, kProbe, 0, 0);
    EXPECT_EQ(skinShowPopupMenu(menu, TPM_RETURNCMD, 100, 100, backdrop_), 0);
    DestroyMenu(menu);
    EXPECT_FALSE(gMenuCorners.regionHasCorner) << "the corner is out of the window's region";
    EXPECT_TRUE(gMenuCorners.regionHasBorder);
    EXPECT_EQ(gMenuCorners.topLeft, kBackdrop);
    EXPECT_EQ(gMenuCorners.bottomRight, kBackdrop);
    EXPECT_NE(gMenuCorners.besideTopLeft, kBackdrop) << "the top border beside the corner is the frame's";
}

TEST_F(FrameShapes, ATooltipWithKeyColourCornersShowsTheWindowBeneathThere)
{
    SkinTooltip &tooltip = SkinTooltip::instance();
    // Marks whether this test made the tooltip window, so that only a window it made is destroyed
    // and its class unregistered.
    bool own = false;
    if (tooltip.window() == nullptr) {
        ASSERT_TRUE(SkinTooltip::registerClass(GetModuleHandleW(nullptr)));
        ASSERT_TRUE(tooltip.create(backdrop_));
        own = true;
    }
    auto *look = static_cast<TooltipDefinition *>(skinFindObject(L"Tooltip"));
    ASSERT_NE(look, nullptr);
    // A short show delay lets the tooltip appear within the 5-second wait. The long hide delay
    // keeps it up while its corners are read.
    look->showDelay = 50;
    look->hideDelay = 20000;
    tooltip.setSkin(look);
    POINT at{200, 200};
    SetCursorPos(at.x, at.y);
    ASSERT_TRUE(tooltip.showText(L"Key-colour corners", &at));
    ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(tooltip.window()) != FALSE; }, 5000));
    // The extra pump lets the frame paint after the window turns visible.
    pumpFor(300);
    // The tooltip is probed with a one-pixel corner, so the border sample is at left + 1.
    const Corners c = readCorners(tooltip.window(), 1);
    tooltip.hide();
    EXPECT_FALSE(c.regionHasCorner) << "the corner is out of the window's region";
    EXPECT_TRUE(c.regionHasBorder);
    EXPECT_EQ(c.topLeft, kBackdrop);
    EXPECT_EQ(c.bottomRight, kBackdrop);
    EXPECT_NE(c.besideTopLeft, kBackdrop) << "the top border beside the corner is the frame's";
    // The skin is detached before the definition is released, so the tooltip holds no released
    // object.
    tooltip.setSkin(nullptr);
    skinReleaseObject(look);
    if (own) {
        tooltip.destroy();
        SkinTooltip::unregisterClass(GetModuleHandleW(nullptr));
    }
}

}  // namespace
