// Skinned frames and dialogs on real windows under Wine in Xvfb (no window manager, so every
// pixel of a frame is ours): screenshots of a skinned main window and of a message box in the
// active and the inactive look, with pixel probes at places computed from the window rectangle
// and the skin's pieces (caption, border, menu bar, client, a corner outside the region showing
// what was on the screen before); hit tests through the window's own WM_NCHITTEST; the caption
// buttons clicked with SendInput; the caption dragged; the menu bar opening its submenu.
// The caption drag and the maximised hit tests run first in a process of their own each (see
// skin/core/CMakeLists.txt): under Wine a move loop or a maximise in a
// process that has made and destroyed windows before is often ended by the X11 driver with a
// BadWindow error from X_UnmapWindow.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frame_part_objects.h"
#include "frame_skinner.h"
#include "skin_definitions.h"
#include "skin_interface.h"
#include "skin_manager.h"
#include "input_script_win.h"
#include "screenshot_win.h"
#include "skin_test_support.h"

namespace {

// The default skin's colours (skin/default/draw_pictures.sh).
constexpr COLORREF kCaption = RGB(0x2F, 0x5D, 0x8C);
constexpr COLORREF kCaptionInactive = RGB(0x8A, 0x97, 0xA6);
constexpr COLORREF kMenuFace = RGB(0xE9, 0xED, 0xF2);
constexpr COLORREF kDialogClient = RGB(0xF4, 0xF6, 0xF8);
constexpr COLORREF kKey = RGB(0xFF, 0x00, 0xFF);
// The test window's own background: no colour of the skin.
constexpr COLORREF kOwnClient = RGB(0x20, 0xC0, 0x40);

constexpr wchar_t kFrameClass[] = L"WordmereSkinnedFrameTest";
constexpr UINT kToggleCommand = 4101;

using input_script::button;
using input_script::click;
using input_script::dragBy;
using input_script::InputScript;
using input_script::key;
using input_script::pollFor;
using input_script::pump;
using input_script::timeScale;
using input_script::waitFor;

struct FrameState {
    std::atomic<int> commands{0};
    std::atomic<UINT> lastCommand{0};
    std::atomic<int> initMenuPopups{0};
    std::atomic<int> systemCommands{0};
    std::atomic<int> maximisedSizes{0};
    // The first system commands the window procedure saw, for the failure messages.
    UINT seen[8] = {};
    std::string systemCommandsSeen() const
    {
        std::string out;
        for (int i = 0; i < systemCommands && i < 8; ++i) {
            char one[16];
            std::snprintf(one, sizeof one, " %04X", seen[i]);
            out += one;
        }
        return out;
    }
};

LRESULT CALLBACK frameProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    auto *state = reinterpret_cast<FrameState *>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (state) {
        if (m == WM_COMMAND) {
            ++state->commands;
            state->lastCommand = LOWORD(wp);
        }
        if (m == WM_INITMENUPOPUP) ++state->initMenuPopups;
        if (m == WM_SIZE && wp == SIZE_MAXIMIZED) ++state->maximisedSizes;
        if (m == WM_SYSCOMMAND) {
            if (state->systemCommands < 8) state->seen[state->systemCommands] = static_cast<UINT>(wp & 0xFFF0);
            ++state->systemCommands;
        }
    }
    return DefWindowProcW(w, m, wp, lp);
}

HMENU makeMenu()
{
    HMENU bar = CreateMenu();
    const wchar_t *names[] = {L"&File", L"&View", L"&Help"};
    UINT id = 4100;
    for (const wchar_t *name : names) {
        HMENU sub = CreatePopupMenu();
        AppendMenuW(sub, MF_STRING, ++id, L"&Toggle");
        AppendMenuW(sub, MF_STRING, id + 100, L"&Other");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), name);
    }
    return bar;
}

HWND makeFrame(FrameState *state, int x, int y, int width, int height, DWORD style = WS_OVERLAPPEDWINDOW)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = frameProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = CreateSolidBrush(kOwnClient);
        wc.lpszClassName = kFrameClass;
        RegisterClassW(&wc);
        registered = true;
    }
    HWND w = CreateWindowExW(0, kFrameClass, L"Wordmere", style, x, y, width, height, nullptr, makeMenu(),
                             GetModuleHandleW(nullptr), nullptr);
    if (w) SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    return w;
}

const FrameWndDefinition &skinFrame(const char *name)
{
    auto *d = dynamic_cast<FrameWndDefinition *>(SkinManager::instance().findObject(name));
    if (d == nullptr) {
        ADD_FAILURE() << "the default skin has no " << name;
        static FrameWndDefinition none;
        return none;
    }
    return *d;
}

// Window-relative points to screen points.
POINT at(HWND w, int x, int y)
{
    RECT r{};
    GetWindowRect(w, &r);
    return POINT{r.left + x, r.top + y};
}

SIZE sizeOf(HWND w)
{
    RECT r{};
    GetWindowRect(w, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

LRESULT hitAt(HWND w, int x, int y)
{
    const POINT p = at(w, x, y);
    return SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
}

// A caption button's centre for the window's current width (anchored to the right edge).
POINT buttonCentre(HWND w, const FrameWndDefinition &d, const char *name)
{
    const auto *b = dynamic_cast<const AreaDefinition *>(d.findChild(name));
    if (b == nullptr) {
        ADD_FAILURE() << "no caption button " << name;
        return POINT{0, 0};
    }
    const int dx = sizeOf(w).cx - d.referenceWidth();
    return at(w, (b->rect.left + b->rect.right) / 2 + dx, (b->rect.top + b->rect.bottom) / 2);
}

// A plain window that takes the activation away from the one under test.
HWND makeOther()
{
    HWND w = CreateWindowExW(0, L"Static", L"other", WS_POPUP | WS_VISIBLE | WS_BORDER, 700, 600, 120, 80, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    return w;
}

void activate(HWND w)
{
    SetForegroundWindow(w);
    SetActiveWindow(w);
    waitFor([&] { return GetActiveWindow() == w; }, 3000);
    pump(300);
}

class SkinnedFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Everything the test says reaches the log even if the process ends abruptly.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        ASSERT_EQ(skinStartup(GetModuleHandleW(nullptr)), 1);
        const std::string path = defaultSkinPath("skin.gvf");
        ASSERT_EQ(skinOpenFile(std::wstring(path.begin(), path.end()).c_str()), 1);
    }
    void TearDown() override
    {
        for (HWND w : windows_) {
            if (IsWindow(w)) DestroyWindow(w);
        }
        pump(100);
        while (skinIsStarted()) skinShutdown();
    }
    HWND keep(HWND w)
    {
        windows_.push_back(w);
        return w;
    }
    // A frame skinned with the main window's skin, shown and active.
    HWND skinnedFrame(FrameState *state, int x, int y, int width, int height)
    {
        HWND frame = keep(makeFrame(state, x, y, width, height));
        EXPECT_EQ(skinApplyToFrame(frame, L"MainFrame"), 1);
        ShowWindow(frame, SW_SHOW);
        activate(frame);
        return frame;
    }
    std::vector<HWND> windows_;
};

TEST_F(SkinnedFrame, CaptionDragMovesTheWindow)
{
    const FrameWndDefinition &d = skinFrame("MainFrame");
    FrameState state;
    HWND frame = skinnedFrame(&state, 100, 80, 400, 300);
    ASSERT_NE(GetPropW(frame, L"OBJECT"), nullptr);

    // Dragging the caption moves the window by as much as the pointer moved.
    RECT before{};
    GetWindowRect(frame, &before);
    const POINT grip = at(frame, 60, d.pieces[kPieceTopLeft].height() / 2);
    InputScript drag([&] { dragBy(grip, 40, 32); });
    ASSERT_TRUE(drag.finish());
    EXPECT_TRUE(waitFor([&] {
        RECT r{};
        GetWindowRect(frame, &r);
        return r.left == before.left + 40 && r.top == before.top + 32;
    })) << "the caption drag did not move the window by 40,32";
}

TEST_F(SkinnedFrame, MainWindowActiveAndInactiveLooks)
{
    const FrameWndDefinition &d = skinFrame("MainFrame");
    const SkinRect *pieces = d.pieces;
    const int left = 120, top = 90, width = 420, height = 300;
    const COLORREF rootAtCorner = Screenshot().at(left, top);
    FrameState state;
    HWND frame = keep(makeFrame(&state, left, top, width, height));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(skinApplyToFrame(frame, L"MainFrame"), 1);
    ShowWindow(frame, SW_SHOW);
    activate(frame);
    EXPECT_EQ(GetMenu(frame), nullptr) << "the skinned bar draws the menu";

    // The client area lies under the skin's borders and the menu bar.
    RECT client{};
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, width - pieces[kPieceLeft].width() - pieces[kPieceRight].width());
    const int barTop = pieces[kPieceTopLeft].height();
    const int bottomBorder = pieces[kPieceBottomLeft].height();
    const int barHeight = height - barTop - bottomBorder - client.bottom;
    EXPECT_GT(barHeight, 10) << "one row of menu items";
    EXPECT_LT(barHeight, 40);

    const int mid = width / 2;
    const int sideY = barTop + barHeight + client.bottom / 2;
    struct Probe {
        const char *what;
        int x, y;
        COLORREF active, inactive;
    } probes[] = {
        {"caption", mid, 3, kCaption, kCaptionInactive},
        {"left border", 1, sideY, kCaption, kCaptionInactive},
        {"right border", width - 2, sideY, kCaption, kCaptionInactive},
        {"bottom border", mid, height - 2, kCaption, kCaptionInactive},
        {"menu bar", width - pieces[kPieceRight].width() - 8, barTop + barHeight / 2, kMenuFace, kMenuFace},
        {"client", mid, barTop + barHeight + client.bottom / 2, kOwnClient, kOwnClient},
        {"corner outside the region", 0, 0, rootAtCorner, rootAtCorner},
    };
    const auto check = [&](const Screenshot &shot, bool active) {
        for (const Probe &p : probes) {
            const COLORREF seen = shot.at(left + p.x, top + p.y);
            EXPECT_EQ(hex(seen), hex(active ? p.active : p.inactive))
                << p.what << " at " << p.x << "," << p.y << (active ? " (active)" : " (inactive)");
        }
        EXPECT_NE(shot.at(left, top), kKey) << "the key colour is never shown";
    };
    ASSERT_TRUE(waitFor([&] { return Screenshot().at(left + mid, top + 3) == kCaption; }))
        << "the caption never showed the active colour";
    Screenshot activeShot;
    activeShot.save(WORDMERE_FRAME_ARTIFACTS, "main-active");
    check(activeShot, true);

    HWND other = keep(makeOther());
    activate(other);
    ASSERT_TRUE(waitFor([&] { return Screenshot().at(left + mid, top + 3) == kCaptionInactive; }))
        << "the caption never showed the inactive colour";
    Screenshot inactiveShot;
    inactiveShot.save(WORDMERE_FRAME_ARTIFACTS, "main-inactive");
    check(inactiveShot, false);
}

TEST_F(SkinnedFrame, HitTestsOfEdgesCornersCaptionMenuAndClient)
{
    const FrameWndDefinition &d = skinFrame("MainFrame");
    FrameState state;
    HWND frame = keep(makeFrame(&state, 100, 100, 400, 300));
    ASSERT_EQ(skinApplyToFrame(frame, L"MainFrame"), 1);
    ShowWindow(frame, SW_SHOW);
    pump(200);
    const SIZE s = sizeOf(frame);
    const int captionY = d.pieces[kPieceTopLeft].height() / 2;
    const int barY = d.pieces[kPieceTopLeft].height() + 4;
    // The caption text covers the top rows from its left edge to its right one (anchored to
    // both sides); the top edge sizes the window between it and the first caption button.
    const auto *text = dynamic_cast<const AreaDefinition *>(d.findChild("Caption"));
    const auto *minimize = dynamic_cast<const AreaDefinition *>(d.findChild("Minimize"));
    ASSERT_TRUE(text && minimize);
    const int dx = s.cx - d.referenceWidth();
    const int topEdgeX = (text->rect.right + minimize->rect.left) / 2 + dx;
    ASSERT_GT(minimize->rect.left, text->rect.right + 1) << "no bare top edge in this skin";
    struct Case {
        const char *what;
        int x, y;
        LRESULT resizable, maximised;
    } cases[] = {
        {"top-left corner", 2, 2, HTTOPLEFT, HTCAPTION},
        {"top edge", topEdgeX, 1, HTTOP, HTCAPTION},
        {"top rows under the caption text", s.cx / 2, 1, HTCAPTION, HTCAPTION},
        {"top-right corner", s.cx - 3, 3, HTTOPRIGHT, HTCAPTION},
        {"caption", s.cx / 3, captionY, HTCAPTION, HTCAPTION},
        {"caption under a button", s.cx - 30, captionY, HTCAPTION, HTCAPTION},
        {"left edge", 1, s.cy / 2, HTLEFT, HTNOWHERE},
        {"right edge", s.cx - 1, s.cy / 2, HTRIGHT, HTNOWHERE},
        {"bottom edge", s.cx / 2, s.cy - 1, HTBOTTOM, HTNOWHERE},
        {"bottom-left corner", 1, s.cy - 2, HTBOTTOMLEFT, HTNOWHERE},
        {"bottom-right corner", s.cx - 4, s.cy - 4, HTBOTTOMRIGHT, HTNOWHERE},
        {"menu bar", 30, barY, HTMENU, HTMENU},
        {"client", s.cx / 2, s.cy / 2, HTCLIENT, HTCLIENT},
    };
    for (const Case &c : cases) EXPECT_EQ(hitAt(frame, c.x, c.y), c.resizable) << c.what;

    // Maximised, the frame cannot be sized: the same places, scaled to the new size.
    ShowWindow(frame, SW_MAXIMIZE);
    ASSERT_TRUE(waitFor([&] { return IsZoomed(frame) != FALSE; }, 10000))
        << "style " << std::hex << GetWindowLongW(frame, GWL_STYLE);
    const SIZE m = sizeOf(frame);
    for (const Case &c : cases) {
        // Places at the right keep their distance from the right edge, those below the middle
        // their distance from the bottom.
        const int x = c.x > s.cx / 2 ? m.cx - (s.cx - c.x) : c.x, y = c.y > s.cy / 2 ? m.cy - (s.cy - c.y) : c.y;
        EXPECT_EQ(hitAt(frame, x, y), c.maximised) << c.what << " (maximised)";
    }
    // The minimum tracking size the skin's pieces give: wider top corners + 2, top and bottom heights + 2.
    MINMAXINFO info{};
    SendMessageW(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_GE(info.ptMinTrackSize.x, d.pieces[kPieceTopLeft].width() + d.pieces[kPieceTopRight].width() + 2);
    EXPECT_GE(info.ptMinTrackSize.y, d.pieces[kPieceTopLeft].height() + d.pieces[kPieceBottomLeft].height() + 2);

    ShowWindow(frame, SW_RESTORE);
    EXPECT_TRUE(waitFor([&] { return !IsZoomed(frame); }, 10000));
    // A fixed-size frame moves by its top edge and answers nowhere on its other edges.
    HWND fixed = keep(makeFrame(&state, 150, 150, 300, 200, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU));
    ASSERT_EQ(skinApplyToFrame(fixed, L"MainFrame"), 1);
    ShowWindow(fixed, SW_SHOW);
    pump(200);
    const SIZE f = sizeOf(fixed);
    EXPECT_EQ(hitAt(fixed, 2, 2), HTCAPTION);
    EXPECT_EQ(hitAt(fixed, f.cx / 2, 1), HTCAPTION);
    EXPECT_EQ(hitAt(fixed, 1, f.cy / 2), HTNOWHERE);
    EXPECT_EQ(hitAt(fixed, f.cx - 4, f.cy - 4), HTNOWHERE);
}

TEST_F(SkinnedFrame, MenuBarOpensItsSubmenuAndRunsTheCommand)
{
    const FrameWndDefinition &d = skinFrame("MainFrame");
    FrameState state;
    HWND frame = skinnedFrame(&state, 100, 80, 400, 300);
    ASSERT_NE(GetPropW(frame, L"OBJECT"), nullptr);
    const int barY = d.pieces[kPieceTopLeft].height() + 8;
    // A click on the first item opens its submenu (the frame is asked to fill it in); Down and
    // Enter run its first command. Alt and a mnemonic open the third item; Escape closes it.
    const POINT file = at(frame, d.pieces[kPieceLeft].width() + 12, barY);
    std::atomic<bool> opened{false}, ran{false}, openedByKey{false};
    InputScript input([&] {
        click(file.x, file.y);
        opened = pollFor([&] { return state.initMenuPopups > 0; });
        if (!opened) return;
        Sleep(static_cast<DWORD>(300 * timeScale()));
        key(VK_DOWN, false);
        key(VK_DOWN, true);
        key(VK_RETURN, false);
        key(VK_RETURN, true);
        ran = pollFor([&] { return state.commands > 0; });
        const int popupsBefore = state.initMenuPopups;
        key(VK_MENU, false);
        key('H', false);
        key('H', true);
        key(VK_MENU, true);
        openedByKey = pollFor([&] { return state.initMenuPopups > popupsBefore; });
        Sleep(static_cast<DWORD>(300 * timeScale()));
        key(VK_ESCAPE, false);
        key(VK_ESCAPE, true);
    });
    ASSERT_TRUE(input.finish());
    EXPECT_TRUE(opened) << "the submenu never opened";
    EXPECT_TRUE(ran) << "Enter ran nothing";
    EXPECT_EQ(state.lastCommand, kToggleCommand);
    EXPECT_TRUE(openedByKey) << "Alt+H opened nothing";
    pump(300);
}

// Where the minimised frame shows: the frame itself where the system placed it on the screen (a
// desktop without a task bar), else the minimised caption that stands in for it.
BOOL CALLBACK findMinimisedCaption(HWND w, LPARAM lp)
{
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    if (lstrcmpW(cls, kMinimisedCaptionClass) != 0 || !IsWindowVisible(w)) return TRUE;
    GetWindowRect(w, reinterpret_cast<RECT *>(lp));
    return FALSE;
}

bool minimisedCaptionShown(RECT &shown)
{
    SetRectEmpty(&shown);
    EnumThreadWindows(GetCurrentThreadId(), findMinimisedCaption, reinterpret_cast<LPARAM>(&shown));
    return !IsRectEmpty(&shown);
}

bool minimisedShownAt(HWND frame, RECT &shown)
{
    if (!IsIconic(frame)) return false;
    GetWindowRect(frame, &shown);
    return MonitorFromRect(&shown, MONITOR_DEFAULTTONULL) != nullptr || minimisedCaptionShown(shown);
}

// Under Wine a top-level window is maximised and minimised by the X window manager; the test
// display has none, so what the X server shows is checked: maximised, the frame covers the whole
// work area (its bottom-right border at the area's corner) and stays maximised; restored, it is
// back at its place and size; minimised, nothing of it stays at its place and its minimised
// caption shows at the work area's bottom-left corner (where the system puts minimised windows
// when no task bar shows them); that caption's restore button and a double click on it restore the
// frame at its place.
TEST_F(SkinnedFrame, CaptionButtonsMinimiseMaximiseRestoreAndClose)
{
    const FrameWndDefinition &d = skinFrame("MainFrame");
    FrameState state;
    const RECT normal{100, 80, 500, 380};
    HWND frame = skinnedFrame(&state, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top);
    ASSERT_NE(GetPropW(frame, L"OBJECT"), nullptr);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);

    // Each button is clicked at its centre for the window's size at that moment.
    const auto clickButton = [&](const char *name) {
        const POINT centre = buttonCentre(frame, d, name);
        InputScript input([&] { click(centre.x, centre.y); });
        ASSERT_TRUE(input.finish());
    };
    const auto placeIs = [&](const RECT &want) {
        RECT r{};
        GetWindowRect(frame, &r);
        return EqualRect(&r, &want) != FALSE;
    };
    // The frame's caption colour a little inside its top edge, as the X server shows it.
    const auto captionShownAt = [&](const RECT &r) { return Screenshot().at(r.left + 40, r.top + 3) == kCaption; };
    // Without a window manager each change of a top-level window's size waits on the X server.
    constexpr DWORD kSizeChange = 10000;
    clickButton("Maximize");
    ASSERT_TRUE(waitFor([&] { return state.maximisedSizes > 0; }, kSizeChange))
        << "maximise; system commands seen:" << state.systemCommandsSeen();
    EXPECT_EQ(state.seen[0], static_cast<UINT>(SC_MAXIMIZE)) << "the button's command";
    ASSERT_TRUE(waitFor([&] { return placeIs(work); }, kSizeChange));
    // The maximised frame covers the work area on the screen: its caption reaches the area's
    // right part (left of the buttons), far beyond the frame's old width.
    EXPECT_TRUE(waitFor([&] { return Screenshot().at(work.right - 120, work.top + 3) == kCaption; }, kSizeChange))
        << "the caption at the maximised frame's right: " << hex(Screenshot().at(work.right - 120, work.top + 3));
    pump(1500);
    EXPECT_TRUE(IsZoomed(frame)) << "the system restored the maximised frame; system commands seen:"
                                 << state.systemCommandsSeen();
    Screenshot().save(WORDMERE_FRAME_ARTIFACTS, "frame-maximised");
    {
        // Maximised, the maximise button's place shows a restore button, since a click there
        // restores: the two-window glyph (white at 4,7 of the 20 x 18 picture, left of where the
        // maximise glyph's square begins; clear at 14,13, the square's bottom-right corner) and
        // the tooltip "Restore".
        const POINT centre = buttonCentre(frame, d, "Maximize");
        const POINT backWindow{centre.x - 10 + 4, centre.y - 9 + 7}, squareCorner{centre.x - 10 + 14, centre.y - 9 + 13};
        EXPECT_TRUE(waitFor([&] {
            const Screenshot shot;
            return shot.at(backWindow.x, backWindow.y) == RGB(0xFF, 0xFF, 0xFF) &&
                   shot.at(squareCorner.x, squareCorner.y) != RGB(0xFF, 0xFF, 0xFF);
        }, kSizeChange)) << "the maximised frame's button is drawn as the maximise button";
        auto *skinner = dynamic_cast<FrameSkinner *>(SkinManager::instance().findSkinner(frame));
        ASSERT_NE(skinner, nullptr);
        RECT r{};
        GetWindowRect(frame, &r);
        const SkinPoint inFrame{centre.x - r.left, centre.y - r.top};
        std::vector<std::wstring> tooltips;
        for (const auto &part : skinner->parts()) {
            auto *button = dynamic_cast<CaptionButtonPart *>(part.get());
            if (button != nullptr && button->hits(inFrame)) tooltips.push_back(button->tooltipText(0, 0));
        }
        EXPECT_EQ(tooltips, std::vector<std::wstring>{L"Restore"});
    }
    clickButton("Maximize");
    ASSERT_TRUE(waitFor([&] { return !IsZoomed(frame); }, kSizeChange))
        << "restore; system commands seen:" << state.systemCommandsSeen();
    EXPECT_TRUE(waitFor([&] { return placeIs(normal); }, kSizeChange)) << "restored to its place";
    EXPECT_TRUE(waitFor([&] { return captionShownAt(normal); }, kSizeChange));
    EXPECT_TRUE(waitFor([&] { return Screenshot().at(work.right - 120, work.top + 3) != kCaption; }, kSizeChange))
        << "the maximised frame's caption stays on the screen";

    // A point of the minimised frame, in window coordinates, where it shows on the screen.
    const auto minimise = [&](RECT &shown) {
        activate(frame);
        clickButton("Minimize");
        ASSERT_TRUE(waitFor([&] { return IsIconic(frame) != FALSE; }, kSizeChange))
            << "minimise; system commands seen:" << state.systemCommandsSeen();
        EXPECT_TRUE(waitFor([&] { return !captionShownAt(normal); }, kSizeChange))
            << "the frame's old picture stays on the screen";
        ASSERT_TRUE(waitFor([&] { return minimisedShownAt(frame, shown); }, kSizeChange))
            << "the minimised frame shows nowhere on the screen";
        EXPECT_EQ(shown.left, work.left) << "the minimised caption at the work area's left";
        EXPECT_EQ(shown.bottom, work.bottom) << "the minimised caption at the work area's bottom";
        EXPECT_TRUE(waitFor([&] { return captionShownAt(shown); }, kSizeChange))
            << "the minimised caption as the X server shows it: " << hex(Screenshot().at(shown.left + 40, shown.top + 3));
    };
    const auto restoredAtItsPlace = [&](const char *how) {
        ASSERT_TRUE(waitFor([&] { return !IsIconic(frame); }, kSizeChange)) << how;
        EXPECT_TRUE(placeIs(normal)) << how;
        EXPECT_TRUE(waitFor([&] { return captionShownAt(normal); }, kSizeChange)) << "restored from minimised: " << how;
        RECT gone{};
        EXPECT_TRUE(waitFor([&] { return !minimisedCaptionShown(gone); }, kSizeChange))
            << "the minimised caption stays after the restore";
    };
    RECT shown{};
    minimise(shown);
    if (HasFatalFailure()) return;
    Screenshot().save(WORDMERE_FRAME_ARTIFACTS, "frame-minimised");
    {
        // The minimised frame's minimise button restores it; the caption has the frame's
        // minimised size, so the button stands where the frame's own layout puts it. The
        // pointer resting on it keeps it in its hover look (the button's timer finds the
        // pointer on the caption, not on the parked frame).
        RECT parked{};
        GetWindowRect(frame, &parked);
        const POINT centre = buttonCentre(frame, d, "Minimize");
        const POINT onScreen{shown.left + centre.x - parked.left, shown.top + centre.y - parked.top};
        {
            // Where the frame shows its minimise button, the minimised caption shows a restore
            // button: not the minimise glyph (a bar along the button's bottom: white at 13,12 of
            // the 20 x 18 picture, which the restore glyph leaves clear) and with its own tooltip.
            const POINT glyphBar{onScreen.x - 10 + 13, onScreen.y - 9 + 12};
            EXPECT_TRUE(waitFor([&] { return Screenshot().at(glyphBar.x, glyphBar.y) != RGB(0xFF, 0xFF, 0xFF); }, kSizeChange))
                << "the minimised caption's button is drawn as the minimise button";
            auto *skinner = dynamic_cast<FrameSkinner *>(SkinManager::instance().findSkinner(frame));
            ASSERT_NE(skinner, nullptr);
            std::wstring tooltip;
            const SkinPoint inFrame{centre.x - parked.left, centre.y - parked.top};
            for (const auto &part : skinner->parts()) {
                auto *button = dynamic_cast<CaptionButtonPart *>(part.get());
                if (button != nullptr && button->hits(inFrame)) tooltip = button->tooltipText(0, 0);
            }
            EXPECT_EQ(tooltip, L"Restore");
        }
        const auto buttonPixels = [&] {
            const Screenshot shot;
            std::vector<COLORREF> pixels;
            for (int dy = -6; dy <= 6; ++dy) {
                for (int dx = -8; dx <= 8; ++dx) pixels.push_back(shot.at(onScreen.x + dx, onScreen.y + dy));
            }
            return pixels;
        };
        InputScript away([&] { input_script::moveTo(shown.right + 40, shown.top - 40); });
        ASSERT_TRUE(away.finish());
        pump(300);
        const std::vector<COLORREF> normalLook = buttonPixels();
        InputScript hover([&] { input_script::moveTo(onScreen.x, onScreen.y); });
        ASSERT_TRUE(hover.finish());
        pump(static_cast<DWORD>(600 * timeScale()));
        EXPECT_NE(buttonPixels(), normalLook) << "the minimised caption's button lost its hover look";
        InputScript input([&] { click(onScreen.x, onScreen.y); });
        ASSERT_TRUE(input.finish());
    }
    restoredAtItsPlace("the minimised caption's restore button");
    minimise(shown);
    if (HasFatalFailure()) return;
    {
        const auto *caption = dynamic_cast<const AreaDefinition *>(d.findChild("Caption"));
        ASSERT_NE(caption, nullptr);
        const POINT text{shown.left + caption->rect.left + 8, (shown.top + shown.bottom) / 2};
        InputScript input([&] {
            click(text.x, text.y);
            click(text.x, text.y);
        });
        ASSERT_TRUE(input.finish());
    }
    restoredAtItsPlace("a double click on the minimised caption");
    activate(frame);
    clickButton("Close");
    EXPECT_TRUE(waitFor([&] { return !IsWindow(frame); })) << "close; system commands seen:" << state.systemCommandsSeen();
}

// A message box made on a (system) thread of its own: it runs its own modal loop there.
struct MessageBoxThread {
    HANDLE thread = nullptr;
    void start() { thread = CreateThread(nullptr, 0, &MessageBoxThread::run, nullptr, 0, nullptr); }
    static DWORD WINAPI run(void *)
    {
        skinStartup(GetModuleHandleW(nullptr));
        MessageBoxW(nullptr, L"Skinned message box", L"Wordmere test", MB_OK);
        skinShutdown();
        return 0;
    }
    ~MessageBoxThread()
    {
        if (thread != nullptr) {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
    }
};

TEST_F(SkinnedFrame, MessageBoxActiveAndInactiveLooks)
{
    const FrameWndDefinition &d = skinFrame("Dialog");
    ASSERT_EQ(skinSetDefaultDialog(L"Dialog"), 1);
    MessageBoxThread box;
    box.start();
    HWND dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = FindWindowW(L"#32770", L"Wordmere test")) != nullptr; }, 20000));
    ASSERT_TRUE(waitFor([&] { return GetPropW(dialog, L"OBJECT") != nullptr; })) << "the message box was not skinned";
    pump(500);
    RECT r{};
    GetWindowRect(dialog, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, width - d.pieces[kPieceLeft].width() - d.pieces[kPieceRight].width());
    EXPECT_EQ(client.bottom, height - d.pieces[kPieceTopLeft].height() - d.pieces[kPieceBottomLeft].height());
    const int clientTop = d.pieces[kPieceTopLeft].height();
    const auto probe = [&](const char *look, COLORREF caption) {
        const bool shown = waitFor([&] { return Screenshot().at(r.left + width / 2, r.top + 3) == caption; });
        Screenshot shot;
        shot.save(WORDMERE_FRAME_ARTIFACTS, std::string("messagebox-") + look);
        ASSERT_TRUE(shown) << "the caption never showed the " << look << " colour: "
                           << hex(shot.at(r.left + width / 2, r.top + 3)) << " at " << r.left << "," << r.top << " "
                           << width << "x" << height;
        EXPECT_EQ(hex(shot.at(r.left + 1, r.top + height / 2)), hex(caption)) << "left border, " << look;
        EXPECT_EQ(hex(shot.at(r.left + width / 2, r.bottom - 2)), hex(caption)) << "bottom border, " << look;
        EXPECT_EQ(hex(shot.at(r.right - 12, r.top + clientTop + 3)), hex(kDialogClient)) << "client, " << look;
        EXPECT_NE(shot.at(r.left, r.top), kKey) << "corner, " << look;
    };
    // The box is made on a thread of its own, whose activation this Wine does not always
    // report to it: it is told the active look as the system tells it.
    SetForegroundWindow(dialog);
    SendMessageW(dialog, WM_NCACTIVATE, TRUE, 0);
    probe("active", kCaption);
    HWND other = keep(makeOther());
    activate(other);
    probe("inactive", kCaptionInactive);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(dialog); }, 10000));
}

// An MDI frame: the MDI client, and its document windows skinned as frames themselves.
LRESULT CALLBACK mdiFrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefFrameProcW(w, FindWindowExW(w, nullptr, L"MDIClient", nullptr), m, wp, lp);
}

// The style a window procedure saw during each message on which the default procedure would draw.
std::map<UINT, LONG> gStylesSeen;

void recordStyle(HWND w, UINT m)
{
    switch (m) {
    case WM_SETCURSOR:
    case WM_SETTEXT:
    case WM_SETICON:
    case WM_ENABLE:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_NCACTIVATE: gStylesSeen[m] = GetWindowLongW(w, GWL_STYLE); break;
    default: break;
    }
}

// The styles of a document and of its top-level frame when the document's procedure got
// WM_NCLBUTTONDOWN (-1: it never did).
LONG gDocumentStyleAtClick = -1, gFrameStyleAtClick = -1;

LRESULT CALLBACK mdiChildProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    recordStyle(w, m);
    if (m == WM_NCLBUTTONDOWN) {
        gDocumentStyleAtClick = GetWindowLongW(w, GWL_STYLE);
        gFrameStyleAtClick = GetWindowLongW(GetAncestor(w, GA_ROOT), GWL_STYLE);
    }
    return DefMDIChildProcW(w, m, wp, lp);
}

struct MdiFrame {
    HWND frame = nullptr, client = nullptr;
    bool open()
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = mdiFrameProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = L"WordmereMdiFrameTest";
            RegisterClassW(&wc);
            wc.lpfnWndProc = mdiChildProc;
            wc.lpszClassName = L"WordmereMdiChildTest";
            RegisterClassW(&wc);
            registered = true;
        }
        frame = CreateWindowExW(0, L"WordmereMdiFrameTest", L"Wordmere", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 120, 100,
                                460, 340, nullptr, makeMenu(), GetModuleHandleW(nullptr), nullptr);
        CLIENTCREATESTRUCT ccs{nullptr, 50000};
        client = CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 400, 250,
                                 frame, reinterpret_cast<HMENU>(0xCAC), GetModuleHandleW(nullptr), &ccs);
        return frame && client;
    }
    HWND document(const wchar_t *title)
    {
        return CreateMDIWindowW(L"WordmereMdiChildTest", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                                client, GetModuleHandleW(nullptr), 0);
    }
    // The frame skinned and shown with one skinned document; null when something failed.
    HWND skinnedWithDocument()
    {
        if (skinApplyToFrame(frame, L"MainFrame") != 1) return nullptr;
        ShowWindow(frame, SW_SHOW);
        input_script::pump(200);
        HWND made = document(L"document");
        return made != nullptr && skinApplyToFrame(made, L"MainFrame") == 1 ? made : nullptr;
    }
};

TEST_F(SkinnedFrame, MdiButtonsOfAMaximisedDocument)
{
    MdiFrame mdi;
    ASSERT_TRUE(mdi.open());
    keep(mdi.frame);
    ASSERT_EQ(skinApplyToFrame(mdi.frame, L"MainFrame"), 1);
    auto *skinner = dynamic_cast<FrameSkinner *>(SkinManager::instance().findSkinner(mdi.frame));
    ASSERT_NE(skinner, nullptr);
    ASSERT_NE(SkinManager::instance().findSkinner(mdi.client), nullptr) << "the MDI client is skinned with its frame";
    ShowWindow(mdi.frame, SW_SHOW);
    pump(200);
    const MenuBarModel &bar = skinner->menuBar()->model();
    HWND first = mdi.document(L"first"), second = mdi.document(L"second");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(skinApplyToFrame(first, L"MainFrame"), 1);
    ASSERT_EQ(skinApplyToFrame(second, L"MainFrame"), 1);
    pump(200);
    EXPECT_FALSE(bar.mdiButtonsShown()) << "no document is maximised";
    const int barHeightWithout = bar.barRect().height();

    // A click on a button in the bar, in the frame's window coordinates.
    const auto press = [&](MdiButtonIndex b) {
        const SkinRect r = bar.mdiButtonRect(b);
        const POINT p = at(mdi.frame, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        const LPARAM lp = MAKELPARAM(p.x, p.y);
        EXPECT_EQ(SendMessageW(mdi.frame, WM_NCHITTEST, 0, lp), HTMENU);
        SendMessageW(mdi.frame, WM_NCLBUTTONDOWN, HTMENU, lp);
        SendMessageW(mdi.frame, WM_NCLBUTTONUP, HTMENU, lp);
        pump(200);
    };
    SendMessageW(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(second), 0);
    ASSERT_TRUE(waitFor([&] { return IsZoomed(second) != FALSE; }));
    ASSERT_TRUE(waitFor([&] { return bar.mdiButtonsShown(); })) << "the maximised document's buttons never showed";
    EXPECT_GE(bar.barRect().height(), barHeightWithout);
    press(kMdiRestore);
    EXPECT_FALSE(IsZoomed(second)) << "restore";
    EXPECT_TRUE(waitFor([&] { return !bar.mdiButtonsShown(); })) << "the buttons stayed after the restore";

    SendMessageW(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(second), 0);
    ASSERT_TRUE(waitFor([&] { return bar.mdiButtonsShown(); }));
    press(kMdiMinimize);
    EXPECT_TRUE(IsIconic(second)) << "minimise";

    SendMessageW(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(first), 0);
    ASSERT_TRUE(waitFor([&] { return IsZoomed(first) != FALSE && bar.mdiButtonsShown(); }));
    press(kMdiClose);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(first); })) << "close";
    EXPECT_TRUE(IsWindow(second)) << "only the active document closes";
}

LRESULT CALLBACK styleRecordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    recordStyle(w, m);
    return DefWindowProcW(w, m, wp, lp);
}

HWND makeStyleRecorder(DWORD style)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = styleRecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = L"WordmereStyleRecorderTest";
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"WordmereStyleRecorderTest", L"Dialog", style, 150, 120, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// A maximised MDI document keeps covering its MDI client whatever position it is given.
TEST_F(SkinnedFrame, MaximisedMdiDocumentCoversItsClient)
{
    MdiFrame mdi;
    ASSERT_TRUE(mdi.open());
    keep(mdi.frame);
    HWND document = mdi.skinnedWithDocument();
    ASSERT_NE(document, nullptr);
    SendMessageW(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(document), 0);
    ASSERT_TRUE(waitFor([&] { return IsZoomed(document) != FALSE; }));
    const auto coversClient = [&] {
        RECT inner{}, area{};
        GetClientRect(document, &inner);
        MapWindowPoints(document, mdi.client, reinterpret_cast<POINT *>(&inner), 2);
        GetClientRect(mdi.client, &area);
        return EqualRect(&inner, &area) != FALSE;
    };
    EXPECT_TRUE(coversClient()) << "the maximised document does not cover its client";
    SetWindowPos(document, nullptr, 7, 9, 60, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(coversClient()) << "moved and sized while maximised";
    EXPECT_TRUE(IsZoomed(document));
}

// Messages on which the default procedure would draw a caption or a border of its own reach it
// with the style shown to it: a plain popup without caption or border for a top-level frame and
// a framed dialog, the document's own style without the system menu and the boxes for an MDI
// document; the real style is back afterwards, and the message did its work. An unframed
// dialog shows its WM_SETTEXT the shown style and passes the others on as they are.
TEST_F(SkinnedFrame, MessagesReachTheDefaultProcedureWithTheShownStyle)
{
    MdiFrame mdi;
    ASSERT_TRUE(mdi.open());
    keep(mdi.frame);
    ASSERT_EQ(skinApplyToFrame(mdi.frame, L"MainFrame"), 1);
    ShowWindow(mdi.frame, SW_SHOW);
    pump(200);
    HWND document = mdi.document(L"document");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(skinApplyToFrame(document, L"MainFrame"), 1);
    HWND frame = keep(makeStyleRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    HWND framed = keep(makeStyleRecorder(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
    HWND plain = keep(makeStyleRecorder(WS_POPUP | WS_BORDER | WS_VISIBLE));
    ASSERT_TRUE(frame && framed && plain);
    ASSERT_EQ(skinApplyToFrame(frame, L"MainFrame"), 1);
    ASSERT_EQ(skinApplyToDialog(framed, L"Dialog"), 1);
    ASSERT_EQ(skinApplyToDialog(plain, L"Dialog"), 1);

    HMENU menu = makeMenu();
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    enum class Shown { TopLevel, Document, Real };
    struct Case {
        const char *what;
        HWND window;
        UINT message;
        Shown shown;
    } cases[] = {
        {"frame WM_SETTEXT", frame, WM_SETTEXT, Shown::TopLevel},
        {"frame WM_SETICON", frame, WM_SETICON, Shown::TopLevel},
        {"frame WM_INITMENU", frame, WM_INITMENU, Shown::TopLevel},
        {"frame WM_INITMENUPOPUP", frame, WM_INITMENUPOPUP, Shown::TopLevel},
        {"framed dialog WM_SETTEXT", framed, WM_SETTEXT, Shown::TopLevel},
        {"framed dialog WM_SETICON", framed, WM_SETICON, Shown::TopLevel},
        {"framed dialog WM_ENABLE", framed, WM_ENABLE, Shown::TopLevel},
        {"framed dialog WM_INITMENU", framed, WM_INITMENU, Shown::TopLevel},
        {"framed dialog WM_INITMENUPOPUP", framed, WM_INITMENUPOPUP, Shown::TopLevel},
        {"framed dialog WM_SETCURSOR", framed, WM_SETCURSOR, Shown::TopLevel},
        {"unframed dialog WM_SETTEXT", plain, WM_SETTEXT, Shown::TopLevel},
        {"unframed dialog WM_SETICON", plain, WM_SETICON, Shown::Real},
        {"unframed dialog WM_ENABLE", plain, WM_ENABLE, Shown::Real},
        {"unframed dialog WM_SETCURSOR", plain, WM_SETCURSOR, Shown::Real},
        {"document WM_NCACTIVATE", document, WM_NCACTIVATE, Shown::Document},
        {"document WM_SETTEXT", document, WM_SETTEXT, Shown::Document},
        {"document WM_SETICON", document, WM_SETICON, Shown::Document},
    };
    // (The system adds WS_CLIPSIBLINGS to every top-level window.)
    const DWORD stateBits = WS_VISIBLE | WS_CLIPSIBLINGS;
    const DWORD anyFrame = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    const DWORD documentHides = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const DWORD real = static_cast<DWORD>(GetWindowLongW(c.window, GWL_STYLE));
        WPARAM wp = 0;
        LPARAM lp = 0;
        switch (c.message) {
        case WM_SETTEXT: lp = reinterpret_cast<LPARAM>(L"Renamed"); break;
        case WM_SETICON: wp = ICON_SMALL, lp = reinterpret_cast<LPARAM>(icon); break;
        case WM_ENABLE: wp = TRUE; break;
        case WM_INITMENU: wp = reinterpret_cast<WPARAM>(menu); break;
        case WM_INITMENUPOPUP: wp = reinterpret_cast<WPARAM>(GetSubMenu(menu, 0)); break;
        case WM_SETCURSOR: wp = reinterpret_cast<WPARAM>(c.window), lp = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE); break;
        case WM_NCACTIVATE: wp = TRUE; break;
        default: break;
        }
        gStylesSeen.clear();
        SendMessageW(c.window, c.message, wp, lp);
        ASSERT_EQ(gStylesSeen.count(c.message), 1u) << "the window never saw the message";
        const DWORD seen = static_cast<DWORD>(gStylesSeen[c.message]);
        switch (c.shown) {
        case Shown::TopLevel:
            EXPECT_EQ(seen & anyFrame, 0u) << std::hex << seen;
            EXPECT_EQ(seen & WS_POPUP, static_cast<DWORD>(WS_POPUP)) << std::hex << seen;
            break;
        case Shown::Document: EXPECT_EQ(seen & ~stateBits, real & ~documentHides & ~stateBits) << std::hex << seen; break;
        case Shown::Real: EXPECT_EQ(seen & ~stateBits, real & ~stateBits) << std::hex << seen; break;
        }
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(c.window, GWL_STYLE)) & ~stateBits, real & ~stateBits)
            << "the real style is not back";
        if (c.message == WM_SETTEXT) {
            wchar_t text[32] = L"";
            GetWindowTextW(c.window, text, 32);
            EXPECT_STREQ(text, L"Renamed");
        }
        if (c.message == WM_SETICON) EXPECT_EQ(SendMessageW(c.window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
    }
    DestroyMenu(menu);
}

// A click on a document's frame reaches the default procedure without WM_SYSMENU, on the
// document and on its top-level frame (where a maximised document's default procedure would
// draw its buttons); both have it back afterwards.
TEST_F(SkinnedFrame, ADocumentsClickReachesTheDefaultProcedureWithoutTheSystemMenuOfEither)
{
    MdiFrame mdi;
    ASSERT_TRUE(mdi.open());
    keep(mdi.frame);
    HWND document = mdi.skinnedWithDocument();
    ASSERT_NE(document, nullptr);
    pump(200);
    ASSERT_NE(GetWindowLongW(mdi.frame, GWL_STYLE) & WS_SYSMENU, 0);
    // A point of the document's client area, given no hit code of a frame part.
    RECT r{};
    GetWindowRect(document, &r);
    gDocumentStyleAtClick = gFrameStyleAtClick = -1;
    SendMessageW(document, WM_NCLBUTTONDOWN, HTNOWHERE, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    ASSERT_NE(gDocumentStyleAtClick, -1) << "the click never reached the document's procedure";
    EXPECT_EQ(gDocumentStyleAtClick & WS_SYSMENU, 0);
    EXPECT_EQ(gFrameStyleAtClick & WS_SYSMENU, 0);
    EXPECT_NE(GetWindowLongW(document, GWL_STYLE) & WS_SYSMENU, 0);
    EXPECT_NE(GetWindowLongW(mdi.frame, GWL_STYLE) & WS_SYSMENU, 0);
}

// WM_NCACTIVATE: a frame answers it and shows the look it asks for, painted by the skin alone
// (nothing of the system's caption shows); while the frame's menu bar has a menu open it answers
// 1 and keeps its active look; an MDI document shows its own activation in its caption.
TEST_F(SkinnedFrame, NcActivateShowsEachLookUnlessAMenuIsOpen)
{
    const FrameWndDefinition &d = skinFrame("MainFrame");
    FrameState state;
    const int width = 400;
    HWND frame = skinnedFrame(&state, 100, 80, width, 300);
    // The caption strip, left of the caption buttons, as the X server shows it.
    const auto captionIs = [&](HWND w, COLORREF colour) {
        RECT r{};
        GetWindowRect(w, &r);
        const Screenshot shot;
        for (const int x : {r.left + 40, (r.left + r.right) / 2, r.right - 100}) {
            if (shot.at(x, r.top + 3) != colour) return false;
        }
        return true;
    };
    ASSERT_TRUE(waitFor([&] { return captionIs(frame, kCaption); })) << "the active frame's caption";
    EXPECT_NE(SendMessageW(frame, WM_NCACTIVATE, FALSE, 0), 0) << "deactivation allowed";
    EXPECT_TRUE(waitFor([&] { return captionIs(frame, kCaptionInactive); })) << "the inactive look";
    EXPECT_NE(SendMessageW(frame, WM_NCACTIVATE, TRUE, 0), 0);
    EXPECT_TRUE(waitFor([&] { return captionIs(frame, kCaption); })) << "the active look again";

    // The menu bar's first menu open: a deactivation is answered 1 and changes nothing.
    const POINT file = at(frame, d.pieces[kPieceLeft].width() + 12, d.pieces[kPieceTopLeft].height() + 8);
    std::atomic<bool> opened{false}, keptActive{false};
    std::atomic<LRESULT> answer{0};
    InputScript input([&] {
        click(file.x, file.y);
        opened = pollFor([&] { return state.initMenuPopups > 0; });
        if (!opened) return;
        answer = SendMessageW(frame, WM_NCACTIVATE, FALSE, 0);
        Sleep(static_cast<DWORD>(300 * timeScale()));
        keptActive = captionIs(frame, kCaption);
        key(VK_ESCAPE, false);
        key(VK_ESCAPE, true);
    });
    ASSERT_TRUE(input.finish());
    ASSERT_TRUE(opened) << "the menu never opened";
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(keptActive) << "the caption turned inactive under the open menu";

    // Two documents side by side in a skinned MDI frame: the active one in the active look.
    MdiFrame mdi;
    ASSERT_TRUE(mdi.open());
    keep(mdi.frame);
    ASSERT_EQ(skinApplyToFrame(mdi.frame, L"MainFrame"), 1);
    ShowWindow(mdi.frame, SW_SHOW);
    activate(mdi.frame);
    HWND first = mdi.document(L"first"), second = mdi.document(L"second");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(skinApplyToFrame(first, L"MainFrame"), 1);
    ASSERT_EQ(skinApplyToFrame(second, L"MainFrame"), 1);
    SetWindowPos(first, nullptr, 0, 0, 200, 130, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(second, nullptr, 210, 100, 200, 130, SWP_NOZORDER | SWP_NOACTIVATE);
    const auto captionLook = [&](HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return Screenshot().at(r.left + 40, r.top + 3);
    };
    for (HWND active : {first, second, first}) {
        HWND other = active == first ? second : first;
        SendMessageW(mdi.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(active), 0);
        EXPECT_TRUE(waitFor([&] { return captionLook(active) == kCaption && captionLook(other) == kCaptionInactive; }))
            << "active " << (active == first ? "first" : "second") << ": " << hex(captionLook(active)) << " and "
            << hex(captionLook(other));
    }
    Screenshot().save(WORDMERE_FRAME_ARTIFACTS, "mdi-activation");
}

// A skin change enlarges a resizable window lower than the skin's least height (the top-left
// corner's height + 5; the system lets a window be as low as its own least tracking height
// before it is skinned) where it stands, to no less than the skin's least tracking height: a top-level frame at its screen place, an MDI document
// at its place in its MDI client.
TEST_F(SkinnedFrame, SkinChangeEnlargesASmallWindowWhereItStands)
{
    const FrameWndDefinition &d = skinFrame("MainFrame");
    const SIZE least{d.pieces[kPieceTopLeft].width() + d.pieces[kPieceTopRight].width() + 10,
                     d.pieces[kPieceTopLeft].height() + 5};
    MdiFrame mdi;
    ASSERT_TRUE(mdi.open());
    keep(mdi.frame);
    ASSERT_EQ(skinApplyToFrame(mdi.frame, L"MainFrame"), 1);
    ShowWindow(mdi.frame, SW_SHOW);
    pump(200);
    HWND document = mdi.document(L"document");
    ASSERT_NE(document, nullptr);
    FrameState state;
    HWND frame = keep(makeFrame(&state, 560, 420, 300, 200));
    ShowWindow(frame, SW_SHOW);
    pump(200);
    // As small as the system lets them be, then skinned.
    SetWindowPos(document, nullptr, 15, 12, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(frame, nullptr, 570, 430, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(skinApplyToFrame(document, L"MainFrame"), 1);
    ASSERT_EQ(skinApplyToFrame(frame, L"MainFrame"), 1);
    pump(200);
    const auto placeIn = [](HWND w, HWND parent) {
        RECT r{};
        GetWindowRect(w, &r);
        if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&r), 2);
        return r;
    };
    struct Case {
        const char *what;
        HWND window, parent;
        POINT place;
        RECT before;
    } cases[] = {{"MDI document", document, mdi.client, {15, 12}, {}}, {"frame", frame, nullptr, {570, 430}, {}}};
    for (Case &c : cases) {
        c.before = placeIn(c.window, c.parent);
        ASSERT_LT(c.before.bottom - c.before.top, least.cy) << c.what << ": the system's least height is the skin's";
        ASSERT_EQ(c.before.left, c.place.x) << c.what;
        ASSERT_EQ(c.before.top, c.place.y) << c.what;
    }
    ASSERT_EQ(skinOpenFile(std::wstring(L"" WORDMERE_DEFAULT_SKIN L"/variant.gvf").c_str()), 1);
    pump(200);
    for (const Case &c : cases) {
        const RECT after = placeIn(c.window, c.parent);
        EXPECT_EQ(after.left, c.place.x) << c.what;
        EXPECT_EQ(after.top, c.place.y) << c.what;
        EXPECT_EQ(after.right - after.left, std::max<LONG>(c.before.right - c.before.left, least.cx)) << c.what;
        // (The skin's least tracking height, the pieces' at top and bottom + 2, holds too.)
        const LONG track = d.pieces[kPieceTopLeft].height() + d.pieces[kPieceBottomLeft].height() + 2;
        EXPECT_EQ(after.bottom - after.top, std::max(least.cy, track)) << c.what;
    }
}

}  // namespace

namespace {

// The backdrop of the stretched-background skin (skin/default/CMakeLists.txt): four quarters.
constexpr COLORREF kBackdropTopLeft = RGB(0xC0, 0x30, 0x20);
constexpr COLORREF kBackdropTopRight = RGB(0x20, 0x60, 0xC0);
constexpr COLORREF kBackdropBottomLeft = RGB(0x20, 0xA0, 0x40);
constexpr COLORREF kBackdropBottomRight = RGB(0xE0, 0xC0, 0x20);

// The backdrop's colour at a client point when it is stretched over a client of that size.
COLORREF backdropAt(SIZE client, int x, int y)
{
    const bool right = x * 2 >= client.cx, bottom = y * 2 >= client.cy;
    if (bottom) return right ? kBackdropBottomRight : kBackdropBottomLeft;
    return right ? kBackdropTopRight : kBackdropTopLeft;
}

std::atomic<int> gBackdropChildErases{0};

// A child that paints its background from its skinned parent, as the skinned controls do.
LRESULT CALLBACK backdropChildProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_ERASEBKGND) {
        ++gBackdropChildErases;
        SendMessageW(GetParent(w), WM_SKIN_PAINT_BACKGROUND, wp, reinterpret_cast<LPARAM>(w));
        return 1;
    }
    return DefWindowProcW(w, m, wp, lp);
}

HWND makeBackdropChild(HWND parent, RECT r)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = backdropChildProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"WordmereBackdropChildTest";
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"WordmereBackdropChildTest", L"", WS_CHILD | WS_VISIBLE, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

SIZE clientSize(HWND w)
{
    RECT c{};
    GetClientRect(w, &c);
    return SIZE{c.right, c.bottom};
}

}  // namespace

// A skin whose client background is a stretched picture: after a resize the picture is
// stretched over the new client size everywhere, in the parts of the client the system kept
// from before and in a child that copies its background from the frame and did not move (both
// would keep the old stretch without the one full repaint), for a frame and a dialog; and the
// repaint happens once: once painted, nothing paints again.
TEST_F(SkinnedFrame, StretchedBackgroundIsRepaintedWholeAfterAResize)
{
    ASSERT_EQ(skinOpenFile(std::wstring(L"" WORDMERE_DEFAULT_SKIN L"/stretched.gvf").c_str()), 1)
        << "the stretched-background skin (build/.../skin/stretched.gvf) is missing";
    struct Case {
        const char *what;
        bool dialog;
    } cases[] = {{"frame", false}, {"dialog", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FrameState state;
        const int left = 80, top = 60;
        HWND frame = keep(makeFrame(&state, left, top, 300, 240, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN));
        ASSERT_NE(frame, nullptr);
        if (c.dialog) {
            HMENU menu = GetMenu(frame);
            SetMenu(frame, nullptr);
            DestroyMenu(menu);
            ASSERT_EQ(skinApplyToDialog(frame, L"Dialog"), 1);
        } else {
            ASSERT_EQ(skinApplyToFrame(frame, L"MainFrame"), 1);
        }
        const SIZE before = clientSize(frame);
        // The child lies where the bottom-right quarter is now and the top-left one will be
        // once the client is 200 pixels wider and 160 higher.
        const RECT child{before.cx / 2 + 10, before.cy / 2 + 10, before.cx / 2 + 90, before.cy / 2 + 70};
        ASSERT_NE(makeBackdropChild(frame, child), nullptr);
        ShowWindow(frame, SW_SHOW);
        activate(frame);

        POINT origin{0, 0};
        ClientToScreen(frame, &origin);
        const POINT inChild{(child.left + child.right) / 2, (child.top + child.bottom) / 2};
        // A point of the frame's own client in the band that changes quarter: top-right now,
        // top-left later.
        const POINT inFrame{before.cx / 2 + 40, 12};
        const auto seen = [&](POINT p) { return Screenshot().at(origin.x + p.x, origin.y + p.y); };
        ASSERT_TRUE(waitFor([&] { return seen(inChild) == kBackdropBottomRight; }))
            << "the child never showed the backdrop's bottom-right quarter: " << hex(seen(inChild));
        EXPECT_EQ(hex(seen(inFrame)), hex(kBackdropTopRight));

        SetWindowPos(frame, nullptr, 0, 0, sizeOf(frame).cx + 200, sizeOf(frame).cy + 160,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const SIZE after = clientSize(frame);
        ASSERT_EQ(after.cx, before.cx + 200);
        ASSERT_EQ(after.cy, before.cy + 160);
        ASSERT_EQ(backdropAt(after, inChild.x, inChild.y), kBackdropTopLeft);
        ASSERT_EQ(backdropAt(after, inFrame.x, inFrame.y), kBackdropTopLeft);
        const bool repainted = waitFor([&] { return seen(inChild) == kBackdropTopLeft && seen(inFrame) == kBackdropTopLeft; });
        Screenshot shot;
        shot.save(WORDMERE_FRAME_ARTIFACTS, std::string("stretched-") + c.what);
        EXPECT_TRUE(repainted) << "after the resize the child shows " << hex(shot.at(origin.x + inChild.x, origin.y + inChild.y))
                               << " and the frame's client " << hex(shot.at(origin.x + inFrame.x, origin.y + inFrame.y))
                               << ", not the new stretch's top-left quarter";
        // The whole client shows the new stretch: the middle of each quarter and the points
        // just inside each side of the middle lines.
        const int qx[] = {after.cx / 4, after.cx / 2 - 3, after.cx / 2 + 3, after.cx * 3 / 4};
        const int qy[] = {after.cy / 4, after.cy / 2 - 3, after.cy / 2 + 3, after.cy * 3 / 4};
        for (int x : qx) {
            for (int y : qy) {
                EXPECT_EQ(hex(shot.at(origin.x + x, origin.y + y)), hex(backdropAt(after, x, y))) << "client " << x << "," << y;
            }
        }

        // Painted once: nothing paints again by itself.
        pump(300);
        const int erases = gBackdropChildErases;
        pump(500);
        EXPECT_EQ(gBackdropChildErases, erases) << "the child keeps being painted again";
        DestroyWindow(frame);
        pump(100);
    }
}

// The caption's icon button shows the window's icon: with none of its own or of its class, the
// first icon of its module's file (a module built with one icon of a known colour); once the
// window is given a small icon (WM_SETICON, which the default procedure sees with the shown
// style), that icon, drawn at once over the skinned caption (no caption of the system's).
TEST_F(SkinnedFrame, CaptionIconButtonShowsTheWindowIcon)
{
    const FrameWndDefinition &d = skinFrame("MainFrame");
    const auto *button = dynamic_cast<const AreaDefinition *>(d.findChild("Icon"));
    ASSERT_NE(button, nullptr) << "the default skin's main frame has no icon button";
    HMODULE iconModule = LoadLibraryW(L"" WORDMERE_ICON_MODULE);
    ASSERT_NE(iconModule, nullptr) << "the icon module " WORDMERE_ICON_MODULE " is missing (built with skin_core_tests)";
    WNDCLASSW wc{};
    wc.lpfnWndProc = frameProc;
    wc.hInstance = iconModule;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = L"WordmereIconFrameTest";
    ASSERT_NE(RegisterClassW(&wc), 0);
    const int left = 140, top = 100;
    HWND frame = keep(CreateWindowExW(0, L"WordmereIconFrameTest", L"Icon", WS_OVERLAPPEDWINDOW, left, top, 360, 220,
                                      nullptr, nullptr, iconModule, nullptr));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(skinApplyToFrame(frame, L"MainFrame"), 1);
    ShowWindow(frame, SW_SHOW);
    activate(frame);
    const SkinRect r = button->rect;
    const POINT probes[] = {{r.left + 1, r.top + 1}, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, {r.left + 14, r.top + 14}};
    const auto showsIcon = [&](COLORREF colour) {
        Screenshot shot;
        for (const POINT &p : probes) {
            if (shot.at(left + p.x, top + p.y) != colour) return false;
        }
        return shot.at(left + r.left + 20, top + r.top + 8) == kCaption;
    };
    const COLORREF ofModuleFile = RGB((WORDMERE_ICON_MODULE_COLOUR >> 16) & 0xFF, (WORDMERE_ICON_MODULE_COLOUR >> 8) & 0xFF,
                                      WORDMERE_ICON_MODULE_COLOUR & 0xFF);
    EXPECT_TRUE(waitFor([&] { return showsIcon(ofModuleFile); }))
        << "the caption's icon shows " << hex(Screenshot().at(left + probes[1].x, top + probes[1].y)) << ", not the module's "
        << hex(ofModuleFile);

    // A 16 x 16 icon of one colour (blue-green, 32 bits a pixel), opaque everywhere.
    std::vector<uint32_t> colour(16 * 16, 0xFF209080);
    std::vector<uint8_t> opaque(16 * 16 / 8, 0);
    HICON own = CreateIcon(GetModuleHandleW(nullptr), 16, 16, 1, 32, opaque.data(),
                           reinterpret_cast<const BYTE *>(colour.data()));
    ASSERT_NE(own, nullptr);
    SendMessageW(frame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(own));
    const bool shown = waitFor([&] { return showsIcon(RGB(0x20, 0x90, 0x80)); });
    Screenshot shot;
    shot.save(WORDMERE_FRAME_ARTIFACTS, "caption-icon");
    EXPECT_TRUE(shown) << "after WM_SETICON the caption's icon shows " << hex(shot.at(left + probes[1].x, top + probes[1].y))
                       << " and the caption beside it " << hex(shot.at(left + r.left + 20, top + r.top + 8));
    DestroyWindow(frame);
    DestroyIcon(own);
    UnregisterClassW(L"WordmereIconFrameTest", iconModule);
    FreeLibrary(iconModule);
}

// A skin whose pictures are 16-bit (5-6-5; the default skin's pictures written again) shapes a
// frame as the same skin in 24 bits does: the key colour's pixels of its frame pictures are
// holes in the window region (the rounded top corners), and on the screen the corner shows what
// lies under the frame; the caption shows the picture's colour in 5-6-5 form, and a caption
// button, drawn keyed, shows the caption around its glyph, not the key colour.
TEST_F(SkinnedFrame, SixteenBitPicturesKeepTheirKeyColourOut)
{
    const FrameWndDefinition &d = skinFrame("MainFrame");
    const auto *close = dynamic_cast<const AreaDefinition *>(d.findChild("Close"));
    ASSERT_NE(close, nullptr);
    const int left = 200, top = 150, width = 400, height = 260;
    const COLORREF under = Screenshot().at(left, top);
    FrameState state;
    HWND frame = keep(makeFrame(&state, left, top, width, height));
    ASSERT_EQ(skinApplyToFrame(frame, L"MainFrame"), 1);
    ShowWindow(frame, SW_SHOW);
    activate(frame);
    HRGN shaped = CreateRectRgn(0, 0, 0, 0), sixteen = CreateRectRgn(0, 0, 0, 0);
    ASSERT_TRUE(waitFor([&] { return GetWindowRgn(frame, shaped) == COMPLEXREGION; })) << "the 24-bit skin shaped nothing";
    ASSERT_EQ(skinOpenFile(std::wstring(L"" WORDMERE_DEFAULT_SKIN L"/sixteen.gvf").c_str()), 1)
        << "the 16-bit skin (build/.../skin/sixteen.gvf) is missing";
    pump(300);
    EXPECT_NE(GetWindowRgn(frame, sixteen), ERROR);
    EXPECT_TRUE(EqualRgn(shaped, sixteen)) << "the 16-bit skin cuts another region than the 24-bit one";
    EXPECT_FALSE(PtInRegion(sixteen, 0, 0)) << "the key colour's corner pixel is in the region";
    EXPECT_TRUE(PtInRegion(sixteen, width / 2, 3));
    DeleteObject(shaped);
    DeleteObject(sixteen);

    // A 5-6-5 pixel is read as each channel's top bits with zeros below them.
    const COLORREF caption = kCaption & RGB(0xF8, 0xFC, 0xF8);
    const int shift = width - d.referenceWidth();
    // The close button's picture is the key colour at its (2, 2).
    const POINT aroundGlyph{close->rect.left + shift + 2, close->rect.top + 2};
    const bool looks = waitFor([&] {
        Screenshot shot;
        return shot.at(left + width / 2, top + 3) == caption && shot.at(left + aroundGlyph.x, top + aroundGlyph.y) == caption;
    });
    Screenshot shot;
    shot.save(WORDMERE_FRAME_ARTIFACTS, "sixteen-bit");
    EXPECT_TRUE(looks) << "caption " << hex(shot.at(left + width / 2, top + 3)) << ", beside the close glyph "
                       << hex(shot.at(left + aroundGlyph.x, top + aroundGlyph.y)) << ", not " << hex(caption);
    EXPECT_EQ(hex(shot.at(left, top)), hex(under)) << "the corner outside the region";
}

// A new window text shows in the skinned caption at once (the caption strip painted again after
// the default procedure took the text with the shown style, so it drew no caption of its own):
// the caption's white text reaches further right for a longer title, and the caption keeps the
// skin's colour beside it.
TEST_F(SkinnedFrame, CaptionShowsANewWindowTextAtOnce)
{
    const FrameWndDefinition &d = skinFrame("MainFrame");
    FrameState state;
    const int left = 120, top = 110, width = 460, height = 220;
    HWND frame = keep(makeFrame(&state, left, top, width, height));
    SetWindowTextW(frame, L"W");
    ASSERT_EQ(skinApplyToFrame(frame, L"MainFrame"), 1);
    ShowWindow(frame, SW_SHOW);
    activate(frame);
    const int captionHeight = d.pieces[kPieceTopLeft].height();
    // The rightmost caption column holding the caption text's white, short of the buttons.
    const int buttonsLeft = width - (d.referenceWidth() - 120);
    const auto textEnd = [&] {
        Screenshot shot;
        int end = -1;
        for (int y = 2; y < captionHeight - 2; ++y) {
            for (int x = 24; x < buttonsLeft; ++x) {
                if (shot.at(left + x, top + y) == RGB(0xFF, 0xFF, 0xFF)) end = std::max(end, x);
            }
        }
        return end;
    };
    ASSERT_TRUE(waitFor([&] { return Screenshot().at(left + width / 2, top + 3) == kCaption; }));
    const int before = textEnd();
    ASSERT_GT(before, 24) << "no caption text for the first title";
    SetWindowTextW(frame, L"Wordmere with a much longer title");
    EXPECT_TRUE(waitFor([&] { return textEnd() > before + 100; }))
        << "the caption text ends at " << textEnd() << " after the new title, at " << before << " before";
    Screenshot shot;
    shot.save(WORDMERE_FRAME_ARTIFACTS, "caption-text");
    EXPECT_EQ(hex(shot.at(left + buttonsLeft - 10, top + 3)), hex(kCaption)) << "the caption beside the text";
    EXPECT_EQ(hex(shot.at(left + width / 2, top + captionHeight - 3)), hex(kCaption)) << "the caption under the text";
}
