// Under Wine: the window icon at the left of a skinned frame's caption (the default skin's
// "Icon" caption button) opens the window's system menu in the engine's skinned menu, driven by
// real input from a thread of its own while the test's thread runs the menu's loop. The menu is
// checked on the screen (its frame picture's border, the disabled and the enabled items' text
// colours in their rows), its Minimise, Restore and Close commands are chosen and seen to act
// (Restore from the menu that a click on the minimised caption opens), and the window's own
// system menu is left as it was. Move and Size chosen with the mouse hand the window to the
// system's keyboard move and size, which the arrow keys then drive.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "control_factory.h"
#include "frame_skinner.h"
#include "input_script_win.h"
#include "popup_menu.h"
#include "screenshot_win.h"
#include "skin_definitions.h"
#include "skin_manager.h"
#include "window_skinner.h"
#include "win_test_support.h"

namespace {

using input_script::click;
using input_script::InputScript;
using input_script::press;
using input_script::pollFor;
using input_script::waitFor;

constexpr wchar_t kFrameClass[] = L"WordmereSystemMenuTest";
// The default skin's menu border and text colours (skin/default/draw_pictures.sh, skin.txt).
constexpr COLORREF kMenuBorder = RGB(0x9A, 0xA8, 0xB8);
constexpr COLORREF kMenuText = RGB(0x1E, 0x2A, 0x36);
constexpr COLORREF kMenuDisabledText = RGB(0x8A, 0x97, 0xA6);
// The menu's frame picture: a 2-pixel border.
constexpr int kMenuBorderWidth = 2;

bool colourNear(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The engine's menus the thread shows now (callable from the input thread).
BOOL CALLBACK collectMenu(HWND w, LPARAM lp)
{
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    if (lstrcmpW(cls, kPopupMenuClass) == 0 && IsWindowVisible(w)) {
        RECT r{};
        GetWindowRect(w, &r);
        reinterpret_cast<std::vector<RECT> *>(lp)->push_back(r);
    }
    return TRUE;
}

std::vector<RECT> shownMenus(DWORD thread)
{
    std::vector<RECT> found;
    EnumThreadWindows(thread, collectMenu, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The state of every item of a menu, by position.
std::vector<UINT> statesOf(HMENU menu)
{
    std::vector<UINT> states;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) states.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION));
    return states;
}

// The position of the system command in the window's system menu, -1 when it has none.
int positionOf(HMENU menu, UINT command)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuItemID(menu, i) == command) return i;
    }
    return -1;
}

BOOL CALLBACK findMinimisedCaption(HWND w, LPARAM lp)
{
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    if (lstrcmpW(cls, kMinimisedCaptionClass) != 0 || !IsWindowVisible(w)) return TRUE;
    GetWindowRect(w, reinterpret_cast<RECT *>(lp));
    return FALSE;
}

// Where the minimised frame shows: itself where the system placed it on the screen, else the
// minimised caption that stands in for it.
bool minimisedShownAt(HWND frame, RECT &shown)
{
    if (!IsIconic(frame)) return false;
    GetWindowRect(frame, &shown);
    if (MonitorFromRect(&shown, MONITOR_DEFAULTTONULL) != nullptr) return true;
    SetRectEmpty(&shown);
    EnumThreadWindows(GetCurrentThreadId(), findMinimisedCaption, reinterpret_cast<LPARAM>(&shown));
    return !IsRectEmpty(&shown);
}

class SystemMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        skinInstallControls();
        ASSERT_TRUE(startWithDefaultSkin());
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kFrameClass;
        RegisterClassW(&wc);
        frame_ = CreateWindowExW(0, kFrameClass, L"Wordmere", WS_OVERLAPPEDWINDOW, 120, 90, 420, 320, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(frame_, nullptr);
        ASSERT_EQ(skinApplyToFrame(frame_, L"MainFrame"), 1);
        ShowWindow(frame_, SW_SHOW);
        SetForegroundWindow(frame_);
        SetActiveWindow(frame_);
        waitFor([&] { return GetActiveWindow() == frame_; }, 3000);
        input_script::pump(300);
        const auto *d = dynamic_cast<const FrameWndDefinition *>(SkinManager::instance().findObject("MainFrame"));
        ASSERT_NE(d, nullptr);
        const auto *icon = dynamic_cast<const AreaDefinition *>(d->findChild("Icon"));
        ASSERT_NE(icon, nullptr) << "the default skin's main frame has no window-icon button";
        iconCentre_ = POINT{(icon->rect.left + icon->rect.right) / 2, (icon->rect.top + icon->rect.bottom) / 2};
        const auto *caption = dynamic_cast<const AreaDefinition *>(d->findChild("Caption"));
        ASSERT_NE(caption, nullptr);
        captionLeft_ = caption->rect.left;
    }
    void TearDown() override
    {
        if (IsWindow(frame_)) DestroyWindow(frame_);
        pump();
        while (skinIsStarted()) skinShutdown();
    }
    POINT iconOnScreen() const
    {
        RECT w{};
        GetWindowRect(frame_, &w);
        return POINT{w.left + iconCentre_.x, w.top + iconCentre_.y};
    }

    HWND frame_ = nullptr;
    POINT iconCentre_{};
    int captionLeft_ = 0;
};

// Clicks the item at `position` of the menu shown at `menu` with `count` items.
void clickItem(const RECT &menu, int count, int position)
{
    const int itemHeight = (menu.bottom - menu.top - 2 * kMenuBorderWidth) / count;
    click((menu.left + menu.right) / 2, menu.top + kMenuBorderWidth + itemHeight * position + itemHeight / 2);
}

TEST_F(SystemMenu, TheIconButtonOpensTheSkinnedSystemMenuAndItsCommandsAct)
{
    const DWORD thread = GetCurrentThreadId();
    HMENU own = GetSystemMenu(frame_, FALSE);
    ASSERT_NE(own, nullptr);
    const std::vector<UINT> ownStates = statesOf(own);
    const int count = GetMenuItemCount(own);
    const int restore = positionOf(own, SC_RESTORE), minimise = positionOf(own, SC_MINIMIZE),
              close = positionOf(own, SC_CLOSE);
    ASSERT_GE(restore, 0);
    ASSERT_GE(minimise, 0);
    ASSERT_GE(close, 0);

    // Opened by the icon: the skin's frame around it, Restore drawn disabled and Minimise
    // enabled; Minimise chosen minimises the window.
    RECT shown{};
    const POINT icon = iconOnScreen();
    bool opened = false, border = false, restoreDisabled = false, minimiseEnabled = false;
    Screenshot menuShot;
    {
        InputScript input([&] {
            click(icon.x, icon.y);
            opened = pollFor([&] { return shownMenus(thread).size() == 1; });
            if (!opened) return;
            shown = shownMenus(thread)[0];
            // The pointer stands left of the menu: no item is highlighted.
            border = pollFor([&] {
                menuShot = Screenshot();
                return menuShot.at(shown.left, shown.top) == kMenuBorder &&
                       menuShot.at(shown.right - 1, (shown.top + shown.bottom) / 2) == kMenuBorder;
            });
            const int itemHeight = (shown.bottom - shown.top - 2 * kMenuBorderWidth) / count;
            const auto rowHas = [&](int position, COLORREF colour) {
                const int top = shown.top + kMenuBorderWidth + itemHeight * position;
                for (int y = top; y < top + itemHeight; ++y) {
                    for (int x = shown.left + kMenuBorderWidth; x < shown.right - kMenuBorderWidth; ++x) {
                        if (colourNear(menuShot.at(x, y), colour, 24)) return true;
                    }
                }
                return false;
            };
            restoreDisabled = rowHas(restore, kMenuDisabledText) && !rowHas(restore, kMenuText);
            minimiseEnabled = rowHas(minimise, kMenuText);
            clickItem(shown, count, minimise);
        });
        ASSERT_TRUE(input.finish());
    }
    menuShot.save(WORDMERE_GUI_ARTIFACTS, "system-menu");
    ASSERT_TRUE(opened) << "no skinned menu after a click on the window icon";
    EXPECT_NEAR(shown.left, icon.x + 2, 2) << "the menu stands at the pointer, 2 pixels right";
    EXPECT_TRUE(border) << "the menu's frame picture";
    EXPECT_TRUE(restoreDisabled) << "Restore drawn disabled for a window in its normal state";
    EXPECT_TRUE(minimiseEnabled) << "Minimise drawn enabled";
    EXPECT_TRUE(waitFor([&] { return IsIconic(frame_) != FALSE; }, 10000)) << "Minimise chosen";
    EXPECT_EQ(statesOf(own), ownStates) << "the window's own system menu changed";

    // Minimised: a click on the minimised caption (the frame where the system shows it, else the
    // caption that stands in for it) opens the menu again; Restore is offered and restores the
    // window.
    RECT minimised{};
    ASSERT_TRUE(waitFor([&] { return minimisedShownAt(frame_, minimised); }, 10000))
        << "the minimised window shows nowhere on the screen";
    bool reopened = false;
    {
        const POINT caption{minimised.left + captionLeft_ + 8, (minimised.top + minimised.bottom) / 2};
        InputScript input([&] {
            click(caption.x, caption.y);
            reopened = pollFor([&] { return shownMenus(thread).size() == 1; });
            if (reopened) clickItem(shownMenus(thread)[0], count, restore);
        });
        ASSERT_TRUE(input.finish());
    }
    ASSERT_TRUE(reopened) << "no skinned menu after a click on the minimised caption";
    EXPECT_TRUE(waitFor([&] { return !IsIconic(frame_); }, 10000)) << "Restore chosen";
    SetForegroundWindow(frame_);
    waitFor([&] { return GetActiveWindow() == frame_; }, 3000);

    // Close closes.
    {
        InputScript input([&] {
            const POINT at = iconOnScreen();
            click(at.x, at.y);
            if (pollFor([&] { return shownMenus(thread).size() == 1; })) clickItem(shownMenus(thread)[0], count, close);
        });
        ASSERT_TRUE(input.finish());
    }
    EXPECT_TRUE(waitFor([&] { return !IsWindow(frame_); }, 10000)) << "Close chosen";
}

// The thread runs the system's loop that moves or sizes a window by the keys.
bool inMoveOrSize(DWORD thread)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) && (info.hwndMoveSize != nullptr || (info.flags & GUI_INMOVESIZE) != 0);
}

// Move and Size chosen with the mouse: the release of the click that chose them does not end
// the system's move or size before it began; the arrow keys then move or size the window and
// Enter ends it there.
TEST_F(SystemMenu, MoveAndSizeChosenWithTheMouseFollowTheArrowKeys)
{
    const DWORD thread = GetCurrentThreadId();
    HMENU own = GetSystemMenu(frame_, FALSE);
    ASSERT_NE(own, nullptr);
    const int count = GetMenuItemCount(own);
    const struct Case {
        const char *what;
        UINT command;
        bool moves;  // else it sizes (from the right edge)
    } cases[] = {{"Move", SC_MOVE, true}, {"Size", SC_SIZE, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int position = positionOf(own, c.command);
        ASSERT_GE(position, 0);
        RECT before{};
        GetWindowRect(frame_, &before);
        bool opened = false, began = false;
        {
            InputScript input([&] {
                const POINT icon = iconOnScreen();
                click(icon.x, icon.y);
                opened = pollFor([&] { return shownMenus(thread).size() == 1; });
                if (!opened) return;
                clickItem(shownMenus(thread)[0], count, position);
                pollFor([&] { return shownMenus(thread).empty(); });
                // The keys go to the system's move or size loop once it runs (on a busy machine
                // it may begin a while after the menu closed).
                began = pollFor([&] { return inMoveOrSize(thread); }, 10000);
                if (began) {
                    for (int i = 0; i < 3; ++i) press(VK_RIGHT);
                    press(VK_RETURN);
                    pollFor([&] { return !inMoveOrSize(thread); }, 3000);
                }
                // A loop the keys did not end would hold this thread's window for good.
                for (int i = 0; i < 10 && inMoveOrSize(thread); ++i) {
                    press(VK_ESCAPE);
                    Sleep(input_script::scaled(200));
                }
            });
            ASSERT_TRUE(input.finish());
        }
        ASSERT_TRUE(opened) << "no skinned menu after a click on the window icon";
        EXPECT_TRUE(began) << "no move or size loop after the menu closed";
        RECT after{};
        const bool changed = waitFor(
            [&] {
                GetWindowRect(frame_, &after);
                return c.moves ? after.left > before.left : (after.right - after.left) > (before.right - before.left);
            },
            10000);
        EXPECT_TRUE(changed) << "the window stayed at " << after.left << "," << after.top << " "
                             << after.right - after.left << "x" << after.bottom - after.top;
        if (c.moves) {
            EXPECT_EQ(after.right - after.left, before.right - before.left) << "moved, not sized";
        } else {
            EXPECT_EQ(after.left, before.left) << "sized from its right edge";
        }
        SetForegroundWindow(frame_);
        waitFor([&] { return GetActiveWindow() == frame_; }, 3000);
    }
}

}  // namespace
