// Under Wine: the skinned popup menu's own loop on a real owner window. Keys posted before
// the call drive it: arrows and Enter choose (TPM_RETURNCMD answers the id and posts nothing,
// otherwise WM_COMMAND reaches the owner); Escape in a submenu closes only the submenu; "&&"
// is no mnemonic and "&x" chooses with X; a menu taller than the screen shows whole items and
// its arrow areas scroll by one; a WM_QUIT met by the loop ends it and is posted again. Checks
// that need the open menu run from messages the owner gets while the loop runs; the open
// menu's screenshot is kept and its hot item is probed for the skin picture's colour. While a
// menu is shown, its owner's top-level window keeps its active caption. A right-to-left owner's
// menu is mirrored, frame and columns, while its text still reads as written. Every item's text
// is shown whole, its ink on the screen that of the text drawn unclipped. Image lists handed
// to a menu put the commands' pictures in the left column, from the list of each item's state,
// in the menu and its submenu.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "control_factory.h"
#include "popup_menu.h"
#include "screenshot_win.h"
#include "skin_definitions.h"
#include "skin_draw.h"
#include "skin_interface.h"
#include "skin_manager.h"
#include "skin_repository.h"
#include "skin_test_support.h"
#include "win_test_support.h"
#include "window_skinner.h"
#include "wine_waits.h"

namespace {

constexpr UINT kProbe = WM_APP + 51;
constexpr UINT kProbeAgain = WM_APP + 52;

struct Owner {
    std::vector<WPARAM> commands;
    int initPopups = 0;
    int ncDeactivations = 0;
    // The closing WM_MENUSELECT, the key relay and the menu's end, in the order they came.
    std::vector<UINT> closing;
    std::function<void(UINT)> probe;
};
Owner *gOwner = nullptr;

LRESULT CALLBACK ownerProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (gOwner != nullptr) {
        if (m == WM_COMMAND) gOwner->commands.push_back(wp);
        if (m == WM_INITMENUPOPUP) ++gOwner->initPopups;
        if (m == WM_NCACTIVATE && wp == FALSE) ++gOwner->ncDeactivations;
        if ((m == WM_MENUSELECT && wp == 0xFFFF0000 && lp == 0) || m == WM_SKIN_MENU_RELAY || m == WM_SKIN_END_POPUP_MENU)
            gOwner->closing.push_back(m);
        if ((m == kProbe || m == kProbeAgain) && gOwner->probe) gOwner->probe(m);
    }
    return DefWindowProcW(w, m, wp, lp);
}

class PopupMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        skinInstallControls();
        ASSERT_TRUE(startWithDefaultSkin());
        WNDCLASSW wc{};
        wc.lpfnWndProc = ownerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PopupMenuTestOwner";
        RegisterClassW(&wc);
        gOwner = &owner_;
        window_ = CreateWindowExW(0, L"PopupMenuTestOwner", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        pump();
    }
    void TearDown() override
    {
        for (HMENU m : menus_) DestroyMenu(m);
        DestroyWindow(window_);
        gOwner = nullptr;
        while (skinIsStarted()) skinShutdown();
    }
    HMENU menu(std::initializer_list<std::pair<UINT, const wchar_t *>> items)
    {
        HMENU m = CreatePopupMenu();
        for (const auto &i : items) {
            AppendMenuW(m, i.first == 0 ? MF_SEPARATOR : MF_STRING, i.first, i.second);
        }
        menus_.push_back(m);
        return m;
    }
    void keys(std::initializer_list<WPARAM> vks)
    {
        for (WPARAM vk : vks) {
            PostMessageW(window_, WM_KEYDOWN, vk, 1);
            PostMessageW(window_, WM_KEYUP, vk, 0xC0000001);
        }
    }
    int show(HMENU m, UINT flags) { return skinShowPopupMenu(m, flags, 100, 100, window_); }

    Owner owner_;
    HWND window_ = nullptr;
    std::vector<HMENU> menus_;
};

TEST_F(PopupMenu, ArrowsAndEnterChooseAndReturnCommandPostsNothing)
{
    HMENU m = menu({{101, L"&Open"}, {0, L""}, {102, L"&Save\tCtrl+S"}, {103, L"E&xit"}});
    // Down twice: the separator is skipped.
    keys({VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(show(m, TPM_RETURNCMD), 102);
    pump();
    EXPECT_TRUE(owner_.commands.empty());
    EXPECT_EQ(owner_.initPopups, 1);

    keys({VK_UP, VK_RETURN});
    EXPECT_EQ(show(m, TPM_LEFTALIGN), 1);
    pump();
    ASSERT_EQ(owner_.commands.size(), 1u);
    EXPECT_EQ(LOWORD(owner_.commands[0]), 103) << "Up from none starts at the last item";
}

TEST_F(PopupMenu, EscapeInASubmenuClosesOnlyTheSubmenu)
{
    HMENU inner = menu({{201, L"&Inner"}});
    HMENU m = menu({{101, L"&Open"}});
    AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), L"&More");
    menus_.erase(std::find(menus_.begin(), menus_.end(), inner));  // destroyed with its menu
    bool submenuWasOpen = false, submenuClosed = false, topStillOpen = false;
    std::wstring className;
    owner_.probe = [&](UINT which) {
        SkinPopupMenu *open = SkinPopupMenu::current();
        if (open == nullptr) return;
        if (which == kProbe) {
            submenuWasOpen = open->submenu() != nullptr;
            wchar_t cls[64] = L"";
            GetClassNameW(open->window(), cls, 64);
            className = cls;
            PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
            PostMessageW(window_, kProbeAgain, 0, 0);
        } else {
            submenuClosed = open->submenu() == nullptr;
            topStillOpen = IsWindowVisible(open->window()) != FALSE;
            PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
        }
    };
    keys({VK_DOWN, VK_DOWN, VK_RIGHT});
    PostMessageW(window_, kProbe, 0, 0);
    EXPECT_EQ(show(m, TPM_RETURNCMD), 0);
    EXPECT_TRUE(submenuWasOpen);
    EXPECT_EQ(className, L"GlossvanePopupMenuWnd");
    EXPECT_TRUE(submenuClosed);
    EXPECT_TRUE(topStillOpen);
    EXPECT_EQ(owner_.initPopups, 2) << "the menu and its submenu";
    // Without TPM_RETURNCMD Escape also answers 0, and no command comes.
    keys({VK_ESCAPE});
    EXPECT_EQ(show(m, 0), 0);
    pump();
    EXPECT_TRUE(owner_.commands.empty());
}

// Left in the top menu: the owner first hears that the menu closes, then gets the key (a menu
// bar moves to the item on the left).
TEST_F(PopupMenu, LeftAtTheTopTellsTheOwnerTheMenuClosesBeforeItRelaysTheKey)
{
    HMENU m = menu({{101, L"&Open"}, {102, L"&Save"}});
    owner_.probe = [&](UINT) { PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1); };
    keys({VK_DOWN, VK_LEFT});
    PostMessageW(window_, kProbe, 0, 0);
    EXPECT_EQ(show(m, TPM_RETURNCMD), 0);
    pump();
    ASSERT_GE(owner_.closing.size(), 2u);
    EXPECT_EQ(owner_.closing[0], static_cast<UINT>(WM_MENUSELECT));
    EXPECT_EQ(owner_.closing[1], static_cast<UINT>(WM_SKIN_MENU_RELAY));
}

// Message 6027 to any window of the thread ends the menu's loop, without a command; an Escape
// queued behind it would end it otherwise (answering 0). An end left in the queue by an earlier
// menu reaches its window before the next menu starts and does not end that one.
TEST_F(PopupMenu, EndMessageEndsTheLoopWithoutACommand)
{
    HMENU m = menu({{101, L"&Open"}, {102, L"&Save"}});
    PostMessageW(window_, WM_SKIN_END_POPUP_MENU, 0, 0);
    owner_.probe = [&](UINT) {
        PostMessageW(window_, WM_SKIN_END_POPUP_MENU, 0, 0);
        PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
    };
    keys({VK_DOWN});
    PostMessageW(window_, kProbe, 0, 0);
    EXPECT_EQ(show(m, 0), 1) << "ended by the Escape behind the message";
    EXPECT_EQ(SkinPopupMenu::current(), nullptr);
    EXPECT_EQ(std::count(owner_.closing.begin(), owner_.closing.end(), WM_SKIN_END_POPUP_MENU), 2)
        << "the messages still reach their window";
    pump();
    EXPECT_TRUE(owner_.commands.empty());
}

// The menu window: a topmost tool popup without a frame of the system's, owned by the owner,
// shown without taking the activation from the window that has it.
TEST_F(PopupMenu, TheMenuWindowIsATopmostToolPopupThatLeavesTheActivationAlone)
{
    HMENU m = menu({{101, L"&Open"}});
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    pump();
    HWND activeBefore = GetActiveWindow();
    DWORD style = 0, exStyle = 0;
    HWND menuWindow = nullptr, owner = nullptr, activeDuring = nullptr;
    owner_.probe = [&](UINT) {
        SkinPopupMenu *open = SkinPopupMenu::current();
        if (open != nullptr) {
            menuWindow = open->window();
            style = static_cast<DWORD>(GetWindowLongW(menuWindow, GWL_STYLE));
            exStyle = static_cast<DWORD>(GetWindowLongW(menuWindow, GWL_EXSTYLE));
            owner = GetWindow(menuWindow, GW_OWNER);
            activeDuring = GetActiveWindow();
        }
        PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
    };
    PostMessageW(window_, kProbe, 0, 0);
    EXPECT_EQ(show(m, TPM_RETURNCMD), 0);
    ASSERT_NE(menuWindow, nullptr);
    EXPECT_EQ(style & (WS_POPUP | WS_CHILD | WS_CAPTION | WS_THICKFRAME), static_cast<DWORD>(WS_POPUP)) << std::hex << style;
    EXPECT_EQ(exStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), static_cast<DWORD>(WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
    EXPECT_EQ(owner, window_);
    EXPECT_EQ(activeDuring, activeBefore);
    EXPECT_EQ(GetActiveWindow(), activeBefore);
}

TEST_F(PopupMenu, TheWindowClassLivesFromTheEngineStartToItsEnd)
{
    WNDCLASSEXW info{sizeof info};
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"GlossvanePopupMenuWnd", &info)) << "registered at the start";
    EXPECT_EQ(info.style, static_cast<UINT>(CS_SAVEBITS | CS_CLASSDC));
    while (skinIsStarted()) skinShutdown();
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), L"GlossvanePopupMenuWnd", &info)) << "unregistered at the end";
    ASSERT_TRUE(startWithDefaultSkin());
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"GlossvanePopupMenuWnd", &info)) << "and again at a new start";
}

TEST_F(PopupMenu, DoubledAmpersandIsNoMnemonicAndAmpersandXChoosesWithX)
{
    HMENU m = menu({{11, L"Fish && Chips"}, {12, L"Te&xt"}});
    keys({'C', 'X'});
    EXPECT_EQ(show(m, TPM_RETURNCMD), 12);
    keys({'F', VK_ESCAPE});
    EXPECT_EQ(show(m, TPM_RETURNCMD), 0);
}

TEST_F(PopupMenu, MenuTallerThanTheScreenScrollsByOneItem)
{
    HMENU m = CreatePopupMenu();
    menus_.push_back(m);
    for (UINT i = 0; i < 120; ++i) {
        AppendMenuW(m, MF_STRING, 300 + i, (L"Item " + std::to_wstring(i)).c_str());
    }
    RECT window{};
    bool scrolling = false;
    int visible = 0, afterDown = -1, afterUp = -1, afterTwoDowns = -1;
    owner_.probe = [&](UINT) {
        SkinPopupMenu *open = SkinPopupMenu::current();
        if (open == nullptr) return;
        GetWindowRect(open->window(), &window);
        scrolling = open->band().scrolling();
        visible = open->band().visibleCount();
        RECT client;
        GetClientRect(open->window(), &client);
        const LPARAM down = MAKELPARAM(client.right / 2, client.bottom - 3);
        const LPARAM up = MAKELPARAM(client.right / 2, 3);
        SendMessageW(open->window(), WM_LBUTTONDOWN, MK_LBUTTON, up);
        afterUp = open->band().firstVisible();
        SendMessageW(open->window(), WM_LBUTTONDOWN, MK_LBUTTON, down);
        afterDown = open->band().firstVisible();
        SendMessageW(open->window(), WM_LBUTTONDOWN, MK_LBUTTON, down);
        afterTwoDowns = open->band().firstVisible();
        PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
    };
    PostMessageW(window_, kProbe, 0, 0);
    EXPECT_EQ(show(m, TPM_RETURNCMD), 0) << "clicks in the arrow areas choose nothing";
    MONITORINFO info{sizeof info};
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &info);
    EXPECT_TRUE(scrolling);
    EXPECT_GT(visible, 5);
    EXPECT_LT(visible, 120);
    EXPECT_GE(window.top, info.rcWork.top);
    EXPECT_LE(window.bottom, info.rcWork.bottom);
    EXPECT_EQ(afterUp, 0) << "the first item was shown";
    EXPECT_EQ(afterDown, 1);
    EXPECT_EQ(afterTwoDowns, 2);
}

TEST_F(PopupMenu, HotItemInTheSkinsHighlightAndScreenshot)
{
    const Bytes picture = readFileBytes(defaultSkinPath("pictures/menus.bmp"));
    ASSERT_GT(picture.size(), 54u);
    HMENU m = menu({{101, L"&Open"}, {102, L"&Close"}});
    COLORREF hot = CLR_INVALID, cold = CLR_INVALID;
    owner_.probe = [&](UINT) {
        SkinPopupMenu *open = SkinPopupMenu::current();
        if (open == nullptr) return;
        RECT client;
        GetClientRect(open->window(), &client);
        // The frame lies around the client area, which holds the items alone.
        const int itemHeight = client.bottom / 2;
        HDC dc = GetDC(open->window());
        hot = GetPixel(dc, itemHeight / 2, itemHeight / 2);
        cold = GetPixel(dc, itemHeight / 2, itemHeight + itemHeight / 2);
        ReleaseDC(open->window(), dc);
        saveShot(open->window(), "popup-menu.bmp");
        PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
    };
    keys({VK_DOWN});
    PostMessageW(window_, kProbe, 0, 0);
    EXPECT_EQ(show(m, TPM_RETURNCMD), 0);
    // The highlight picture (20 x 20 at x 20 of menus.bmp) is stretched over the hot item.
    EXPECT_EQ(hot, filePixel(picture, 30, 10));
    EXPECT_EQ(cold, RGB(0xFF, 0xFF, 0xFF)) << "the skin's background fill";
}

// An image list of square images of one colour each, their top-left corner (kClearCorner
// pixels on each side) left out by the mask.
constexpr int kClearCorner = 6;
HIMAGELIST solidImages(int side, std::initializer_list<COLORREF> colours)
{
    HIMAGELIST list = ImageList_Create(side, side, ILC_COLOR24 | ILC_MASK, static_cast<int>(colours.size()), 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const RECT all{0, 0, side, side}, corner{0, 0, kClearCorner, kClearCorner};
    for (COLORREF colour : colours) {
        HBITMAP image = CreateCompatibleBitmap(screen, side, side);
        HBITMAP mask = CreateBitmap(side, side, 1, 1, nullptr);
        HGDIOBJ old = SelectObject(dc, image);
        HBRUSH fill = CreateSolidBrush(colour);
        FillRect(dc, &all, fill);
        DeleteObject(fill);
        // Black under the clear part, white over it in the mask.
        FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SelectObject(dc, mask);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(dc, old);
        ImageList_Add(list, image, mask);
        DeleteObject(image);
        DeleteObject(mask);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return list;
}

// The pictures of the commands in the left column: the hot item's from the highlighted list, a
// greyed one's from the disabled list, the others' from the normal list, each centred in its
// item's left square with its masked corner showing the item beneath; no picture for a command
// without an image or a checked item (its check mark stands there). Icons taller than the text
// make every item as tall as the icon, and a submenu draws from the same lists.
TEST_F(PopupMenu, CommandPicturesComeFromTheListOfEachItemsState)
{
    constexpr int kSide = 24;
    const COLORREF normal[2] = {RGB(200, 30, 30), RGB(220, 120, 20)};
    const COLORREF hot[2] = {RGB(30, 160, 40), RGB(120, 220, 60)};
    const COLORREF disabled[2] = {RGB(150, 110, 170), RGB(40, 60, 200)};
    MenuImageLists images;
    images.normal = solidImages(kSide, {normal[0], normal[1]});
    images.hot = solidImages(kSide, {hot[0], hot[1]});
    images.disabled = solidImages(kSide, {disabled[0], disabled[1]});
    ASSERT_TRUE(images.normal != nullptr && images.hot != nullptr && images.disabled != nullptr);
    ASSERT_EQ(ImageList_GetImageCount(images.normal), 2);
    images.imageOf = {{101, 1}, {102, 0}, {103, 1}, {105, 0}, {201, 0}, {202, 1}};

    HMENU inner = menu({{201, L"&Inner"}, {202, L"&Outer"}});
    HMENU m = menu({{101, L"&Open"}, {102, L"&Save"}, {103, L"&Print"}, {104, L"&Close"}, {105, L"&Fit"}});
    EnableMenuItem(m, 103, MF_BYCOMMAND | MF_GRAYED);
    CheckMenuItem(m, 105, MF_BYCOMMAND | MF_CHECKED);
    AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), L"&More");
    menus_.erase(std::find(menus_.begin(), menus_.end(), inner));  // destroyed with its menu
    constexpr int kTopItems = 6, kInnerItems = 2;

    // The item height the text alone would give, and the one the icons give.
    SkinRepository *skin = SkinManager::instance().currentSkin();
    SkinObject *object = skin ? skin->findObjectByType(kSkinPopupMenu) : nullptr;
    ASSERT_TRUE(object != nullptr && object->type() == kSkinPopupMenu) << "the default skin has no popup menu";
    const auto *definition = static_cast<PopupMenuDefinition *>(object);
    HFONT font = skinFontFromRecord(definition->font);
    ASSERT_NE(font, nullptr);
    HDC screen = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(screen, font);
    SIZE test{0, 0};
    GetTextExtentPoint32W(screen, L"TEST", 4, &test);
    SelectObject(screen, oldFont);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    ASSERT_LT(test.cy, kSide) << "the icons are to be taller than the text";
    const int margins = definition->highlight.margins.top + definition->highlight.margins.bottom;
    const int expectedHeight = kSide + margins + 2;

    // What the left square of each item shows on the screen: the colour at its centre and at
    // the icon's masked corner, and how many of its pixels have one of the pictures' colours.
    struct Square {
        COLORREF centre = CLR_INVALID, corner = CLR_INVALID;
        int pictureInk = -1;
    };
    const auto isPicture = [&](COLORREF c) {
        for (int i = 0; i < 2; ++i)
            if (c == normal[i] || c == hot[i] || c == disabled[i]) return true;
        return false;
    };
    const auto squaresOf = [&](HWND w, int count, int &itemHeight) {
        RECT client;
        GetClientRect(w, &client);
        itemHeight = client.bottom / count;
        // The display catches up with what the menu drew.
        pumpFor(300);
        const Screenshot shown;
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        const auto at = [&](int x, int y) { return shown.at(origin.x + x, origin.y + y); };
        std::vector<Square> squares(static_cast<size_t>(count));
        const int inset = (itemHeight - kSide) / 2;
        for (int i = 0; i < count; ++i) {
            const int top = i * itemHeight;
            Square &s = squares[static_cast<size_t>(i)];
            s.centre = at(itemHeight / 2, top + itemHeight / 2);
            s.corner = at(inset + 1, top + inset + 1);
            s.pictureInk = 0;
            for (int y = top; y < top + itemHeight; ++y)
                for (int x = 0; x < itemHeight; ++x) s.pictureInk += isPicture(at(x, y)) ? 1 : 0;
        }
        return squares;
    };
    std::vector<Square> top, sub;
    int topHeight = 0, subHeight = 0, topClient = 0, subClient = 0;
    bool submenuOpened = false;
    owner_.probe = [&](UINT which) {
        SkinPopupMenu *open = SkinPopupMenu::current();
        if (open == nullptr) return;
        RECT client;
        if (which == kProbe) {
            GetClientRect(open->window(), &client);
            topClient = client.bottom;
            top = squaresOf(open->window(), kTopItems, topHeight);
            saveShot(open->window(), "popup-menu-images.bmp");
            // Up from the first item wraps to "More"; Right opens it with its first item hot.
            for (WPARAM vk : {VK_UP, VK_RIGHT}) PostMessageW(window_, WM_KEYDOWN, vk, 1);
            PostMessageW(window_, kProbeAgain, 0, 0);
            return;
        }
        submenuOpened = open->submenu() != nullptr;
        if (submenuOpened) {
            HWND w = open->submenu()->window();
            GetClientRect(w, &client);
            subClient = client.bottom;
            sub = squaresOf(w, kInnerItems, subHeight);
            saveShot(w, "popup-menu-images-submenu.bmp");
        }
        PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
    };
    keys({VK_DOWN});
    PostMessageW(window_, kProbe, 0, 0);
    EXPECT_EQ(SkinPopupMenu::track(m, TPM_RETURNCMD, 100, 100, window_, false, &images), 0);
    ImageList_Destroy(images.normal);
    ImageList_Destroy(images.hot);
    ImageList_Destroy(images.disabled);

    ASSERT_EQ(top.size(), static_cast<size_t>(kTopItems)) << "the menu was not probed";
    EXPECT_EQ(topClient, kTopItems * expectedHeight) << "the items are not as tall as the icons";
    EXPECT_EQ(topHeight, expectedHeight);
    EXPECT_EQ(top[0].centre, hot[1]) << "the hot item";
    EXPECT_EQ(top[1].centre, normal[0]) << "a normal item";
    EXPECT_EQ(top[2].centre, disabled[1]) << "a greyed item";
    EXPECT_EQ(top[1].corner, RGB(0xFF, 0xFF, 0xFF)) << "the mask shows the menu's background";
    EXPECT_EQ(top[2].corner, RGB(0xFF, 0xFF, 0xFF)) << "the mask shows the menu's background";
    EXPECT_FALSE(isPicture(top[0].corner)) << "the mask shows the highlight";
    EXPECT_NE(top[0].corner, RGB(0, 0, 0)) << "the mask shows the highlight";
    EXPECT_EQ(top[3].pictureInk, 0) << "a command without an image";
    EXPECT_EQ(top[4].pictureInk, 0) << "a checked item";
    EXPECT_EQ(top[5].pictureInk, 0) << "a submenu header";

    ASSERT_TRUE(submenuOpened) << "Right did not open the submenu";
    ASSERT_EQ(sub.size(), static_cast<size_t>(kInnerItems));
    EXPECT_EQ(subClient, kInnerItems * expectedHeight) << "the submenu's items are not as tall as the icons";
    EXPECT_EQ(sub[0].centre, hot[0]) << "the submenu's hot item";
    EXPECT_EQ(sub[1].centre, normal[1]) << "the submenu's normal item";
}

// A creator that hands over only the normal list: the hot and the greyed item draw from it too
// (their pictures do not vanish).
TEST_F(PopupMenu, WithOnlyANormalListEveryItemDrawsFromIt)
{
    const COLORREF normal[2] = {RGB(200, 30, 30), RGB(220, 120, 20)};
    MenuImageLists images;
    images.normal = solidImages(16, {normal[0], normal[1]});
    ASSERT_NE(images.normal, nullptr);
    images.imageOf = {{101, 0}, {102, 1}};
    HMENU m = menu({{101, L"&Open"}, {102, L"&Print"}});
    EnableMenuItem(m, 102, MF_BYCOMMAND | MF_GRAYED);
    COLORREF shown[2] = {CLR_INVALID, CLR_INVALID};
    owner_.probe = [&](UINT) {
        SkinPopupMenu *open = SkinPopupMenu::current();
        if (open == nullptr) return;
        RECT client;
        GetClientRect(open->window(), &client);
        const int itemHeight = client.bottom / 2;
        pumpFor(300);
        const Screenshot screen;
        POINT origin{0, 0};
        ClientToScreen(open->window(), &origin);
        for (int i = 0; i < 2; ++i)
            shown[i] = screen.at(origin.x + itemHeight / 2, origin.y + i * itemHeight + itemHeight / 2);
        PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
    };
    keys({VK_DOWN});
    PostMessageW(window_, kProbe, 0, 0);
    EXPECT_EQ(SkinPopupMenu::track(m, TPM_RETURNCMD, 100, 100, window_, false, &images), 0);
    ImageList_Destroy(images.normal);
    EXPECT_EQ(shown[0], normal[0]) << "the hot item";
    EXPECT_EQ(shown[1], normal[1]) << "the greyed item";
}

// The ink of a text drawn in black on white with a font, unclipped: the number of pixels that
// are not white.
int inkOf(const std::wstring &text, HFONT font)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 600, 60);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, 600, 60};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT at{10, 10, 590, 50};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    int ink = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 600; ++x)
            if (GetPixel(dc, x, y) != RGB(0xFF, 0xFF, 0xFF)) ++ink;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

// Every item's whole text is shown: the ink of each row on the screen is the ink of its text
// drawn unclipped in the menu's font (the widest item, with a mnemonic, a check mark column
// and no shortcut, and one with a shortcut).
TEST_F(PopupMenu, EveryItemsTextIsShownWhole)
{
    const std::vector<std::wstring> texts = {L"&Tipo de letra...", L"&Barra de ferramentas", L"&Prefer\u00eancias...",
                                             L"&Conjugar...\tCtrl+J"};
    HMENU m = CreatePopupMenu();
    for (size_t i = 0; i < texts.size(); ++i) AppendMenuW(m, MF_STRING, 101 + i, texts[i].c_str());
    menus_.push_back(m);
    SkinRepository *skin = SkinManager::instance().currentSkin();
    SkinObject *object = skin ? skin->findObjectByType(kSkinPopupMenu) : nullptr;
    ASSERT_TRUE(object != nullptr && object->type() == kSkinPopupMenu) << "the default skin has no popup menu";
    HFONT font = skinFontFromRecord(static_cast<PopupMenuDefinition *>(object)->font);
    ASSERT_NE(font, nullptr);
    std::vector<int> shown(texts.size(), -1);
    owner_.probe = [&](UINT) {
        SkinPopupMenu *open = SkinPopupMenu::current();
        if (open == nullptr) return;
        RECT client;
        GetClientRect(open->window(), &client);
        const int itemHeight = client.bottom / static_cast<int>(texts.size());
        HDC dc = GetDC(open->window());
        for (size_t i = 0; i < texts.size(); ++i) {
            int ink = 0;
            for (int y = itemHeight * static_cast<int>(i); y < itemHeight * static_cast<int>(i + 1); ++y)
                for (int x = 0; x < client.right; ++x)
                    if (GetPixel(dc, x, y) != RGB(0xFF, 0xFF, 0xFF)) ++ink;
            shown[i] = ink;
        }
        ReleaseDC(open->window(), dc);
        saveShot(open->window(), "popup-menu-texts.bmp");
        PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
    };
    PostMessageW(window_, kProbe, 0, 0);
    EXPECT_EQ(show(m, TPM_RETURNCMD), 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        std::wstring name = texts[i], shortcut;
        const size_t tab = name.find(L'\t');
        if (tab != std::wstring::npos) {
            shortcut = name.substr(tab + 1);
            name.resize(tab);
        }
        const int expected = inkOf(name, font) + (shortcut.empty() ? 0 : inkOf(shortcut, font));
        EXPECT_EQ(shown[i], expected) << "item " << i;
    }
    DeleteObject(font);
}

TEST_F(PopupMenu, QuitMetByTheLoopEndsItAndIsPostedAgain)
{
    HMENU m = menu({{101, L"&Open"}});
    PostQuitMessage(7);
    EXPECT_EQ(show(m, TPM_RETURNCMD), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(SkinPopupMenu::current(), nullptr);
}

TEST_F(PopupMenu, TheOwnersTopLevelWindowKeepsItsActiveCaptionWhileTheMenuIsShown)
{
    // The owner is a child: the window that would lose its caption is its top-level parent.
    HWND child = CreateWindowExW(0, L"PopupMenuTestOwner", L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30, window_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    HMENU m = menu({{101, L"&Open"}});
    bool marked = false;
    LRESULT answered = 0;
    int reached = -1;
    owner_.probe = [&](UINT) {
        marked = GetPropW(window_, L"SKIN_WNDPROC") != nullptr;
        const int before = owner_.ncDeactivations;
        answered = SendMessageW(window_, WM_NCACTIVATE, FALSE, 0);
        reached = owner_.ncDeactivations - before;
        PostMessageW(child, WM_KEYDOWN, VK_ESCAPE, 1);
    };
    PostMessageW(child, kProbe, 0, 0);
    EXPECT_EQ(skinShowPopupMenu(m, TPM_RETURNCMD, 100, 100, child), 0);
    EXPECT_TRUE(marked);
    EXPECT_EQ(answered, TRUE);
    EXPECT_EQ(reached, 0) << "the deactivation is answered before the window's own procedure";
    // Once the menu is gone the window is told again.
    EXPECT_EQ(GetPropW(window_, L"SKIN_WNDPROC"), nullptr);
    const int before = owner_.ncDeactivations;
    SendMessageW(window_, WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(owner_.ncDeactivations - before, 1);
    DestroyWindow(child);
}

}  // namespace

namespace {

// A window's whole image (frame and client area) in unmirrored window coordinates.
Screenshot windowImage(HWND w)
{
    RECT r;
    GetWindowRect(w, &r);
    HDC dc = GetWindowDC(w);
    const DWORD layout = GetLayout(dc);
    SetLayout(dc, 0);
    Screenshot image(dc, r.right - r.left, r.bottom - r.top);
    SetLayout(dc, layout);
    ReleaseDC(w, dc);
    return image;
}

// What a shown menu of two items (a checked "Fig", and "Sub" with a submenu) looks like: its
// frame and client sizes, the pixels of its frame's middle row at both ends, where the check
// mark and the submenu arrow stand, and the ink of the first item's text column by column.
struct MenuLook {
    int frameWidth = 0, frameHeight = 0;
    COLORREF leftEdge = CLR_INVALID, rightEdge = CLR_INVALID;
    int checkInkLeft = 0, checkInkRight = 0, arrowInkLeft = 0, arrowInkRight = 0;
    int clientWidth = 0, itemHeight = 0;
    int textFirst = -1, textLast = -1;
    std::vector<int> textInk;
};
// At most this far from the check column: the item margin, the one-pixel gap and the glyph's
// own side bearing.
constexpr int kTextInset = 10;

MenuLook lookOf(HWND menu, COLORREF background)
{
    MenuLook look;
    RECT window, client;
    GetWindowRect(menu, &window);
    GetClientRect(menu, &client);
    const Screenshot image = windowImage(menu);
    look.frameWidth = (window.right - window.left) - client.right;
    look.frameHeight = (window.bottom - window.top) - client.bottom;
    // The default skin's frame is as wide on each side.
    const int left = look.frameWidth / 2, top = look.frameHeight / 2;
    const int itemHeight = client.bottom / 2;
    look.clientWidth = client.right;
    look.itemHeight = itemHeight;
    const int width = window.right - window.left, height = window.bottom - window.top;
    look.leftEdge = image.at(0, height / 2);
    look.rightEdge = image.at(width - 1, height / 2);
    const auto ink = [&](int x0, int x1, int row) {
        int n = 0;
        for (int y = top + row * itemHeight; y < top + (row + 1) * itemHeight; ++y)
            for (int x = left + x0; x < left + x1; ++x) n += image.at(x, y) != background;
        return n;
    };
    look.checkInkLeft = ink(0, itemHeight, 0);
    look.checkInkRight = ink(client.right - itemHeight, client.right, 0);
    look.arrowInkLeft = ink(0, itemHeight, 1);
    look.arrowInkRight = ink(client.right - itemHeight, client.right, 1);
    for (int x = itemHeight; x < client.right - itemHeight; ++x) {
        const int n = ink(x, x + 1, 0);
        if (n == 0) continue;
        if (look.textFirst < 0) look.textFirst = x;
        look.textLast = x;
    }
    for (int x = look.textFirst; x >= 0 && x <= look.textLast; ++x) look.textInk.push_back(ink(x, x + 1, 0));
    return look;
}

}  // namespace

// A right-to-left owner gets a mirrored menu: the frame around the client area is measured as
// the left-to-right one's, the check mark stands in the right column and the submenu arrow in
// the left one, and the text, drawn at the right, reads as it does left to right (the same
// columns of ink, not turned round).
TEST_F(PopupMenu, RightToLeftMenuIsMirroredButItsTextIsNot)
{
    HWND rtlOwner = CreateWindowExW(WS_EX_LAYOUTRTL, L"PopupMenuTestOwner", L"owner", WS_POPUP | WS_VISIBLE, 0, 300, 200,
                                    100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(rtlOwner, nullptr);
    HMENU inner = menu({{201, L"Inner"}});
    HMENU m = menu({{101, L"Fig"}});
    CheckMenuItem(m, 101, MF_BYCOMMAND | MF_CHECKED);
    AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), L"Sub");
    menus_.erase(std::find(menus_.begin(), menus_.end(), inner));  // destroyed with its menu
    MenuLook looks[2];
    bool mirroredStyle[2] = {false, false};
    int shown = 0;
    owner_.probe = [&](UINT) {
        SkinPopupMenu *open = SkinPopupMenu::current();
        if (open == nullptr) return;
        mirroredStyle[shown] = (GetWindowLongW(open->window(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        looks[shown] = lookOf(open->window(), RGB(0xFF, 0xFF, 0xFF));
        saveShot(open->window(), shown == 0 ? "popup-menu-ltr.bmp" : "popup-menu-rtl.bmp");
        PostMessageW(open->window(), WM_KEYDOWN, VK_ESCAPE, 1);
    };
    for (HWND owner : {window_, rtlOwner}) {
        PostMessageW(owner, kProbe, 0, 0);
        EXPECT_EQ(skinShowPopupMenu(m, TPM_RETURNCMD, 100, 100, owner), 0);
        ++shown;
    }
    DestroyWindow(rtlOwner);
    const MenuLook &ltr = looks[0], &rtl = looks[1];
    EXPECT_FALSE(mirroredStyle[0]);
    EXPECT_TRUE(mirroredStyle[1]);
    // The frame is in the non-client area, the default skin's 2 pixels on each side.
    EXPECT_EQ(ltr.frameWidth, 4);
    EXPECT_EQ(ltr.frameHeight, 4);
    EXPECT_EQ(rtl.frameWidth, 4);
    EXPECT_EQ(rtl.frameHeight, 4);
    const Bytes picture = readFileBytes(defaultSkinPath("pictures/menus.bmp"));
    ASSERT_GT(picture.size(), 54u);
    EXPECT_EQ(ltr.leftEdge, filePixel(picture, 0, 10));
    EXPECT_EQ(ltr.rightEdge, filePixel(picture, 19, 10));
    EXPECT_EQ(rtl.leftEdge, filePixel(picture, 19, 10));
    EXPECT_EQ(rtl.rightEdge, filePixel(picture, 0, 10));

    EXPECT_GT(ltr.checkInkLeft, 0);
    EXPECT_EQ(ltr.checkInkRight, 0);
    EXPECT_GT(ltr.arrowInkRight, 0);
    EXPECT_EQ(ltr.arrowInkLeft, 0);
    EXPECT_GT(rtl.checkInkRight, 0) << "the check mark is not in the right-hand column";
    EXPECT_EQ(rtl.checkInkLeft, 0);
    EXPECT_GT(rtl.arrowInkLeft, 0) << "the submenu arrow is not in the left-hand column";
    EXPECT_EQ(rtl.arrowInkRight, 0);

    ASSERT_FALSE(ltr.textInk.empty()) << "no text in the left-to-right menu";
    ASSERT_FALSE(rtl.textInk.empty()) << "no text in the right-to-left menu";
    EXPECT_EQ(rtl.textInk, ltr.textInk) << "the text's columns differ";
    const std::vector<int> turned(ltr.textInk.rbegin(), ltr.textInk.rend());
    ASSERT_NE(turned, ltr.textInk) << "the probe text reads the same both ways";
    // Left to right the text starts just after the check column, right to left it ends just
    // before it.
    EXPECT_LE(ltr.textFirst - ltr.itemHeight, kTextInset);
    EXPECT_LE(rtl.clientWidth - rtl.itemHeight - 1 - rtl.textLast, kTextInset) << "the text is not at the right";
}

// In a right-to-left menu the submenu opens on the left of its item, right to left itself.
TEST_F(PopupMenu, RightToLeftSubmenuOpensOnTheLeft)
{
    HWND rtlOwner = CreateWindowExW(WS_EX_LAYOUTRTL, L"PopupMenuTestOwner", L"owner", WS_POPUP | WS_VISIBLE, 300, 300,
                                    200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(rtlOwner, nullptr);
    HMENU inner = menu({{201, L"Inner"}});
    HMENU m = menu({{101, L"Fig"}});
    AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), L"Sub");
    menus_.erase(std::find(menus_.begin(), menus_.end(), inner));  // destroyed with its menu
    RECT top{}, sub{};
    bool opened = false, subMirrored = false;
    owner_.probe = [&](UINT) {
        SkinPopupMenu *open = SkinPopupMenu::current();
        if (open == nullptr) return;
        opened = open->submenu() != nullptr;
        if (opened) {
            GetWindowRect(open->window(), &top);
            GetWindowRect(open->submenu()->window(), &sub);
            subMirrored = (GetWindowLongW(open->submenu()->window(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        }
        PostMessageW(open->window(), WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(open->window(), WM_KEYDOWN, VK_ESCAPE, 1);
    };
    for (WPARAM vk : {VK_DOWN, VK_DOWN, VK_RIGHT}) PostMessageW(rtlOwner, WM_KEYDOWN, vk, 1);
    PostMessageW(rtlOwner, kProbe, 0, 0);
    // The owner's procedure is the fixture's: the probe runs there.
    EXPECT_EQ(skinShowPopupMenu(m, TPM_RETURNCMD, 600, 100, rtlOwner), 0);
    DestroyWindow(rtlOwner);
    ASSERT_TRUE(opened) << "Right did not open the submenu";
    EXPECT_TRUE(subMirrored);
    EXPECT_LT(sub.left, top.left) << "the submenu is not on the left";
    EXPECT_LE(sub.right, top.left + 4) << "the submenu lies over its menu";
    EXPECT_GE(sub.right, top.left) << "the submenu stands apart from its menu";
}
