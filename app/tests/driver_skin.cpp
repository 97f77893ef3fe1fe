// The driver's phases for the skin of a running wordmere.exe, read from the screen: the result
// list's scroll bar (the skin's own bar where the platform class gives skinned bars, the
// system's bar elsewhere) following the keys and the wheel, the search box's edit and drop
// list in the skin's colours, and the main window's skinned system menu and minimised caption. The expected bar comes from the skin's scroll picture (the BMP file
// the build draws), at places computed from the windows' rectangles.
#include "driver_skin.h"
#include "driver_check.h"
#include "driver_time.h"
#include "driver_pixels.h"
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {
const int kViewId = 0xE900, kSearchCombo = 1001, kGoButton = 1003, kMainList = 1012;
const int kStandardSearch = 11400;
// The text colour that no picture holds (skin/default/skin.txt): the combo box's and the list
// box's.
const COLORREF kSkinFieldText = RGB(0x1E, 0x2A, 0x36);
// The scroll picture's cells (skin/default/draw_pictures.sh): 16 x 16, the normal row first;
// the vertical bar's up arrow, down arrow, track and thumb columns.
const int kCell = 16, kUpArrowX = 64, kDownArrowX = 80, kTrackX = 96, kThumbX = 112;
// The property by which the skin engine keeps a window's skinned scroll bars.
const wchar_t kSkinnedBarsProp[] = L"SkinSBSubclassPtr";
const wchar_t kAppDefaultsKey[] = L"Software\\Wine\\AppDefaults\\wordmere.exe";
const wchar_t kProgramKey[] = L"Software\\Wordmere";

LRESULT send(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return sendWithin(20000, w, msg, wp, lp); }

std::wstring colourText(COLORREF c) {
    wchar_t b[16];
    swprintf(b, 16, L"#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return b;
}

std::wstring num(long v) { return std::to_wstring(v); }

HWND frameWindow() { return FindWindowW(L"WordmereFrame", L"Wordmere"); }

RECT windowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

// winversion MODE: the Windows version Wine reports to the next start of wordmere.exe
// (AppDefaults); "default" removes the program's own setting.
int phaseWinVersion(const std::wstring& mode) {
    if (mode == L"default") {
        const LONG rc = RegDeleteKeyW(HKEY_CURRENT_USER, kAppDefaultsKey);
        check(rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND, L"wordmere.exe runs under Wine's own version");
        return failures;
    }
    HKEY k = nullptr;
    bool ok = RegCreateKeyExW(HKEY_CURRENT_USER, kAppDefaultsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) == ERROR_SUCCESS;
    if (ok) {
        ok = RegSetValueExW(k, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(mode.c_str()),
                            static_cast<DWORD>((mode.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        RegCloseKey(k);
    }
    check(ok, L"wordmere.exe is given Windows version " + mode);
    return failures;
}

// forget: the program starts as on a new machine, without stored settings.
int phaseForget() {
    const LONG rc = RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
    check(rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND, L"the program's settings are removed");
    return failures;
}

// The list's vertical bar on the screen: right of its client area, as high as it.
RECT barOf(HWND list, int thickness) {
    RECT c{};
    GetClientRect(list, &c);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&c), 2);
    return RECT{c.right, c.top, c.right + thickness, c.bottom};
}

// The rows of the bar's middle column between its arrows that are not the track: the thumb.
struct Span {
    int first = -1, last = -1;
    bool whole = true;  // one run, no other non-track pixel
};
Span thumbIn(const ScreenPixels& s, const RECT& bar, COLORREF track) {
    Span t;
    const int x = bar.left + kCell / 2;
    for (int y = bar.top + kCell; y < bar.bottom - kCell; ++y) {
        if (s.onScreen(x, y) == track) continue;
        if (t.first < 0) t.first = y;
        else if (y != t.last + 1) t.whole = false;
        t.last = y;
    }
    return t;
}

// Pixels of a 16 x 16 square of the screen that differ from a picture's cell.
int cellMismatch(const ScreenPixels& s, int left, int top, const BmpPixels& p, int cellX, int cellY) {
    int n = 0;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) n += s.onScreen(left + x, top + y) != p.at(cellX + x, cellY + y);
    return n;
}

std::wstring listText(HWND list) {
    std::vector<wchar_t> buf(65536);
    DWORD_PTR r = 0;
    SendMessageTimeoutW(list, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()), SMTO_ABORTIFHUNG, scaledMs(10000), &r);
    return buf.data();
}

// The fixture's entries are STEM01, STEM02, ...; each takes a line and is followed by an empty
// one. The index (from 0) of the entry that holds the list's top line, -1 when none is seen.
int entryAtTop(const std::wstring& text, const std::wstring& stem) {
    size_t at = 0;
    bool blankFirst = false;
    while (at < text.size() && text[at] == L'\n') {
        blankFirst = true;
        ++at;
    }
    if (text.compare(at, stem.size(), stem) != 0) return -1;
    const int number = _wtoi(text.c_str() + at + stem.size());
    return number > 0 ? number - 1 - (blankFirst ? 1 : 0) : -1;
}

std::wstring firstLine(const std::wstring& text) {
    const size_t at = text.find_first_not_of(L'\n');
    return at == std::wstring::npos ? std::wstring() : text.substr(at, text.find(L'\n', at) - at);
}

// A key posted to the list (through the program's message loop, as typed) and time to paint.
void postKey(HWND list, WORD vk) {
    PostMessageW(list, WM_KEYDOWN, vk, 1);
    PostMessageW(list, WM_KEYUP, vk, 0xC0000001);
    Sleep(scaledMs(400));
}

void wheelDown(HWND list, int notches) {
    for (int i = 0; i < notches; ++i) send(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    Sleep(scaledMs(400));
}

// resultbars skinned|system WORD ENTRIES PICTURES SHOT: the main list over a dictionary of
// ENTRIES entries named like WORD (see entryAtTop), filled by a standard search for WORD, is
// scrolled by Home, the wheel, Page Down and End. With the skin's bar every step shows the
// skin's arrows at the bar's ends, the track elsewhere and one thumb where the entry at the
// list's top puts it: the list's range is 0 to ENTRIES (one past the last entry's position) with
// a page of one, so the thumb's offset in the space it moves in is the entry's share of ENTRIES.
// With the system's bar the window carries no skinned bar, the skin's arrows are not there, and
// the bar still moves between Home and End.
int phaseResultBars(const std::wstring& kind, const std::wstring& word, int entries, const std::wstring& pictures,
                    const std::wstring& shot) {
    const bool skinned = kind == L"skinned";
    BmpPixels scroll;
    check(scroll.read(pictures + L"\\scroll.bmp"), L"the skin's scroll picture is read");
    HWND frame = frameWindow(), view = frame ? GetDlgItem(frame, kViewId) : nullptr;
    HWND list = view ? GetDlgItem(view, kMainList) : nullptr;
    check(list != nullptr, L"the main list found");
    if (!list || scroll.bytes.empty()) return failures;
    SetForegroundWindow(frame);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 4, GetSystemMetrics(SM_CYSCREEN) - 4);  // no hot part
    send(frame, WM_COMMAND, kStandardSearch, 0);
    HWND combo = GetDlgItem(view, kSearchCombo);
    send(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(word.c_str()));
    send(view, WM_COMMAND, MAKEWPARAM(kGoButton, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(view, kGoButton)));
    Sleep(scaledMs(500));
    check(skinned == (GetPropW(list, kSkinnedBarsProp) != nullptr),
          skinned ? L"the list has the skin's bar" : L"the list keeps the system's bar");

    const int thickness = skinned ? kCell : GetSystemMetrics(SM_CXVSCROLL);
    const RECT bar = barOf(list, thickness);
    const RECT win = windowRect(list);
    check(bar.right <= win.right && bar.bottom - bar.top > 6 * kCell,
          L"the bar stands right of the list's client area: " + num(bar.left) + L"," + num(bar.top) + L" to " +
              num(bar.right) + L"," + num(bar.bottom));
    const COLORREF track = scroll.at(kTrackX + kCell / 2, kCell / 2), thumbFill = scroll.at(kThumbX + kCell / 2, kCell / 2);
    // The thumb's geometry for the list's range: a page of one over ENTRIES + 1 positions gives
    // the skin's minimum thumb (its picture's length) in any bar this test makes.
    const std::wstring stem = word.substr(0, word.find_last_not_of(L"0123456789") + 1);
    const int space = (bar.bottom - bar.top) - 2 * kCell;
    const int thumbLength = std::max(MulDiv(1, space, entries + 1), kCell);
    const auto thumbRowFor = [&](int entry) { return kCell + MulDiv(entry, space - thumbLength, entries); };

    struct Step {
        const wchar_t* name;
        Span thumb;
        std::wstring text;
        int entry;
        std::vector<COLORREF> column;
    };
    std::vector<Step> steps;
    const auto look = [&](const wchar_t* name) {
        const ScreenPixels s(bar);
        const std::wstring text = listText(list);
        Step step{name, thumbIn(s, bar, track), text, entryAtTop(text, stem), {}};
        for (int y = bar.top; y < bar.bottom; ++y) step.column.push_back(s.onScreen(bar.left + thickness / 2, y));
        if (skinned) {
            const int up = cellMismatch(s, bar.left, bar.top, scroll, kUpArrowX, 0);
            const int down = cellMismatch(s, bar.left, bar.bottom - kCell, scroll, kDownArrowX, 0);
            check(up == 0 && down == 0, std::wstring(name) + L": the skin's arrows at the bar's ends (" + num(up) + L" and " +
                                            num(down) + L" pixels differ)");
            const Span& t = step.thumb;
            const COLORREF middle = s.onScreen(bar.left + kCell / 2, (t.first + t.last) / 2);
            check(t.first >= 0 && t.whole && t.last - t.first + 1 == thumbLength && middle == thumbFill,
                  std::wstring(name) + L": one thumb on the track, rows " + num(t.first - bar.top) + L" to " +
                      num(t.last - bar.top) + L", its middle " + colourText(middle));
            check(step.entry >= 0 && t.first - bar.top == thumbRowFor(step.entry),
                  std::wstring(name) + L": entry " + num(step.entry) + L" of " + num(entries) + L" at the top (" +
                      firstLine(text) + L") puts the thumb at row " + num(thumbRowFor(step.entry)) + L": row " +
                      num(t.first - bar.top));
        }
        steps.push_back(step);
        return steps.back();
    };

    postKey(list, VK_HOME);
    const Step home = look(L"Home");
    const ScreenPixels whole(windowRect(frame));
    check(whole.save(shot), L"screenshot " + shot);
    wheelDown(list, 3);
    const Step wheel = look(L"three notches of the wheel");
    postKey(list, VK_NEXT);
    const Step page = look(L"Page Down");
    postKey(list, VK_END);
    const Step end = look(L"End");
    check(wheel.text != home.text && page.text != wheel.text && end.text != page.text,
          L"the list moved at every step: " + firstLine(home.text) + L" / " + firstLine(wheel.text) + L" / " +
              firstLine(page.text) + L" / " + firstLine(end.text));
    if (skinned) {
        check(home.entry == 0 && home.thumb.first == bar.top + kCell,
              L"at Home the first entry and the thumb right below the up arrow");
        check(wheel.entry > home.entry && page.entry > wheel.entry && end.entry == entries - 1,
              L"the wheel and Page Down move on, End shows the last entry: entries " + num(wheel.entry) + L", " +
                  num(page.entry) + L", " + num(end.entry));
    } else {
        const ScreenPixels s(bar);
        const int up = cellMismatch(s, bar.left, bar.top, scroll, kUpArrowX, 0);
        check(up > kCell * kCell / 4, L"the skin's up arrow is not there: " + num(up) + L" pixels differ");
        check(home.column != end.column, L"the system's bar shows Home and End apart");
        int thumbPixels = 0;
        for (COLORREF c : home.column) thumbPixels += c == thumbFill;
        check(thumbPixels == 0, L"no pixel of the skin's thumb in the bar: " + num(thumbPixels));
    }
    postKey(list, VK_HOME);
    return failures;
}

// The visible drop list of a process's combo box.
struct DropSearch {
    DWORD pid;
    HWND found;
};
BOOL CALLBACK findDropList(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<DropSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[16] = L"";
    GetClassNameW(w, cls, 16);
    if (pid == s->pid && lstrcmpW(cls, L"ComboLBox") == 0 && IsWindowVisible(w)) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

// fields SHOT: the search box's edit shows its text in the skin's text colour and nothing in
// the system's, and so do the items of its drop list (the looked-up words), opened.
int phaseFields(const std::wstring& shot) {
    HWND frame = frameWindow(), view = frame ? GetDlgItem(frame, kViewId) : nullptr;
    HWND combo = view ? GetDlgItem(view, kSearchCombo) : nullptr;
    HWND edit = combo ? FindWindowExW(combo, nullptr, L"Edit", nullptr) : nullptr;
    check(edit != nullptr, L"the search box's edit found");
    if (!edit) return failures;
    SetForegroundWindow(frame);
    send(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"WWW house"));
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Sleep(scaledMs(500));
    RECT c{};
    GetClientRect(edit, &c);
    MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&c), 2);
    const ScreenPixels text(c);
    const int ours = text.count(kSkinFieldText), black = text.count(GetSysColor(COLOR_WINDOWTEXT));
    check(ours > 20 && black == 0, L"the edit's text in the skin's colour " + colourText(kSkinFieldText) + L": " + num(ours) +
                                       L" pixels, " + num(black) + L" in the system's " + colourText(GetSysColor(COLOR_WINDOWTEXT)));

    DWORD pid = 0;
    GetWindowThreadProcessId(frame, &pid);
    send(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Sleep(scaledMs(800));
    DropSearch drop{pid, nullptr};
    EnumWindows(findDropList, reinterpret_cast<LPARAM>(&drop));
    check(drop.found != nullptr, L"the search box's drop list is open");
    if (drop.found) {
        RedrawWindow(drop.found, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Sleep(scaledMs(300));
        RECT inside{};
        GetClientRect(drop.found, &inside);
        MapWindowPoints(drop.found, nullptr, reinterpret_cast<POINT*>(&inside), 2);
        const ScreenPixels items(inside);
        const int inSkin = items.count(kSkinFieldText), inSystem = items.count(GetSysColor(COLOR_WINDOWTEXT));
        check(inSkin > 10 && inSystem == 0, L"the drop list's items in the skin's colour: " + num(inSkin) + L" pixels, " +
                                                num(inSystem) + L" in the system's");
        const ScreenPixels all(windowRect(frame));
        check(all.save(shot), L"screenshot " + shot);
    }
    send(combo, CB_SHOWDROPDOWN, FALSE, 0);
    send(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    return failures;
}

// The system menu's item positions: the program leaves its system menu as the system makes it,
// so a window of the driver's own has the same items in the same order.
struct SystemMenuItems {
    int count = 0, restore = -1, minimise = -1, close = -1;
};

SystemMenuItems systemMenuItems() {
    SystemMenuItems items;
    HWND own = CreateWindowExW(0, L"Static", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    HMENU menu = GetSystemMenu(own, FALSE);
    items.count = GetMenuItemCount(menu);
    for (int i = 0; i < items.count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        if (id == SC_RESTORE) items.restore = i;
        if (id == SC_MINIMIZE) items.minimise = i;
        if (id == SC_CLOSE) items.close = i;
    }
    DestroyWindow(own);
    return items;
}

void clickAt(POINT p) {
    SetCursorPos(p.x, p.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof in[0]);
}

struct ProcessWindow {
    DWORD pid;
    const wchar_t* cls;
    HWND found;
};

BOOL CALLBACK findProcessWindowOf(HWND w, LPARAM lp) {
    auto* f = reinterpret_cast<ProcessWindow*>(lp);
    DWORD pid = 0;
    wchar_t cls[64] = L"";
    GetWindowThreadProcessId(w, &pid);
    GetClassNameW(w, cls, 64);
    if (pid != f->pid || !IsWindowVisible(w) || lstrcmpW(cls, f->cls) != 0) return TRUE;
    f->found = w;
    return FALSE;
}

// A visible top-level window of the process with that class, now.
HWND processWindow(DWORD pid, const wchar_t* cls) {
    ProcessWindow f{pid, cls, nullptr};
    EnumWindows(findProcessWindowOf, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// The skinned menu's frame picture (menus.bmp, a 2-pixel border in the default skin's
// PopupMenu) and its items' text colours (skin/default/skin.txt).
const int kMenuBorder = 2;
const COLORREF kMenuText = RGB(0x1E, 0x2A, 0x36), kMenuDisabledText = RGB(0x8A, 0x97, 0xA6);
// The caption text of the frame (skin/default/skin.txt, the MainFrame's "Caption").
const COLORREF kCaptionText = RGB(0xFF, 0xFF, 0xFF);

struct ShownMenu {
    RECT rect{};
    int itemHeight = 0;
    bool ok = false;
    RECT row(int position) const {
        const int top = rect.top + kMenuBorder + itemHeight * position;
        return RECT{rect.left + kMenuBorder, top, rect.right - kMenuBorder, top + itemHeight};
    }
    POINT centreOf(int position) const {
        const RECT r = row(position);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

// Waits for the skinned menu of the process, checks its frame against the picture and answers
// its rows.
ShownMenu shownSystemMenu(DWORD pid, int count, const BmpPixels& frame, const std::wstring& what) {
    ShownMenu shown;
    HWND menu = nullptr;
    waitFor([&] { return (menu = processWindow(pid, L"GlossvanePopupMenuWnd")) != nullptr; }, 5000);
    check(menu != nullptr, what + L" opens the skinned system menu (GlossvanePopupMenuWnd)");
    if (!menu) return shown;
    shown.rect = windowRect(menu);
    shown.itemHeight = (shown.rect.bottom - shown.rect.top - 2 * kMenuBorder) / std::max(count, 1);
    const int w = shown.rect.right - shown.rect.left, h = shown.rect.bottom - shown.rect.top;
    // The frame picture: its corners at the menu's corners, its edges along the menu's sides.
    const bool framed = waitFor([&] {
        const ScreenPixels s(shown.rect);
        return s.at(0, 0) == frame.at(0, 0) && s.at(w - 1, h - 1) == frame.at(19, 19) &&
               s.at(w - 1, h / 2) == frame.at(19, 10) && s.at(0, h / 2) == frame.at(0, 10);
    }, 5000);
    const ScreenPixels s(shown.rect);
    check(framed, L"the menu's frame from the skin's picture: corner " + colourText(s.at(0, 0)) + L" (picture " +
                      colourText(frame.at(0, 0)) + L")");
    shown.ok = framed && shown.itemHeight > 0;
    return shown;
}

// Pixels of the colour in the menu's row.
int rowPixels(const ShownMenu& menu, int position, COLORREF colour) {
    return ScreenPixels(menu.row(position)).count(colour);
}

// Where the minimised frame shows on the screen: itself where the system placed it on a monitor,
// else the minimised caption that stands in for it.
bool minimisedShownAt(HWND frame, DWORD pid, RECT& shown) {
    if (!IsIconic(frame)) return false;
    shown = windowRect(frame);
    if (MonitorFromRect(&shown, MONITOR_DEFAULTTONULL) != nullptr) return true;
    HWND standIn = processWindow(pid, L"GlossvaneMinimisedCaption");
    if (standIn) shown = windowRect(standIn);
    return standIn != nullptr;
}

// systemmenu ICON_X ICON_Y CAPTION_X PICTURES SHOT: the window icon at the main window's caption
// (at ICON_X, ICON_Y of the window) opens the skinned system menu, checked on the screen (the
// skin's frame picture, Restore drawn disabled and Minimise enabled); Minimise minimises the
// window, whose minimised caption stays on the screen at the work area's bottom-left corner; a
// click on that caption (CAPTION_X from its left) opens the menu again, now with Restore
// enabled, and Restore brings the window back at its place; Close ends the program.
int phaseSystemMenu(int iconX, int iconY, int captionX, const std::wstring& pictures, const std::wstring& shot) {
    HWND frame = frameWindow();
    if (!frame) return check(false, L"main window found"), failures;
    BmpPixels menuFrame;
    if (!menuFrame.read(pictures + L"\\menus.bmp") || menuFrame.width < 20 || menuFrame.height < 20) {
        check(false, L"the skin's menu picture " + pictures + L"\\menus.bmp");
        return failures;
    }
    const SystemMenuItems items = systemMenuItems();
    check(items.restore >= 0 && items.minimise >= 0 && items.close >= 0, L"the system menu's items");
    if (failures) return failures;
    DWORD pid = 0;
    GetWindowThreadProcessId(frame, &pid);
    SetForegroundWindow(frame);
    waitFor([&] { return GetForegroundWindow() == frame; }, 3000);
    const RECT normal = windowRect(frame);
    const POINT icon{normal.left + iconX, normal.top + iconY};

    clickAt(icon);
    ShownMenu menu = shownSystemMenu(pid, items.count, menuFrame, L"a click on the window icon");
    if (!menu.ok) return failures;
    check(std::abs(menu.rect.left - (icon.x + 2)) <= 2, L"the menu at the pointer, 2 pixels right: left " +
                                                            num(menu.rect.left) + L", pointer " + num(icon.x));
    const int restoreDisabled = rowPixels(menu, items.restore, kMenuDisabledText),
              restoreEnabled = rowPixels(menu, items.restore, kMenuText),
              minimiseEnabled = rowPixels(menu, items.minimise, kMenuText);
    check(restoreDisabled > 10 && restoreEnabled == 0, L"Restore drawn disabled: " + num(restoreDisabled) +
                                                           L" pixels in the disabled colour, " + num(restoreEnabled) +
                                                           L" in the text colour");
    check(minimiseEnabled > 10, L"Minimize drawn enabled: " + num(minimiseEnabled) + L" pixels in the text colour");
    ScreenPixels(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}).save(shot);
    clickAt(menu.centreOf(items.minimise));
    check(waitFor([&] { return IsIconic(frame) != FALSE; }, 10000), L"Minimize minimises the window");

    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT shown{};
    const bool reachable = waitFor([&] { return minimisedShownAt(frame, pid, shown); }, 10000);
    check(reachable, L"the minimised window shows on the screen");
    if (!reachable) return failures;
    check(shown.left == work.left && shown.bottom == work.bottom,
          L"the minimised caption at the work area's bottom-left corner: " + num(shown.left) + L"," + num(shown.bottom));
    const bool captionText = waitFor([&] { return ScreenPixels(shown).count(kCaptionText) > 20; }, 5000);
    check(captionText, L"the minimised caption shows the window's text in the skin's caption colour");

    clickAt(POINT{shown.left + captionX, (shown.top + shown.bottom) / 2});
    menu = shownSystemMenu(pid, items.count, menuFrame, L"a click on the minimised caption");
    if (!menu.ok) return failures;
    const int restoreNow = rowPixels(menu, items.restore, kMenuText);
    check(restoreNow > 10, L"Restore drawn enabled for the minimised window: " + num(restoreNow) + L" pixels");
    clickAt(menu.centreOf(items.restore));
    check(waitFor([&] { return !IsIconic(frame); }, 10000), L"Restore restores the window");
    check(waitFor([&] {
              const RECT now = windowRect(frame);
              return EqualRect(&normal, &now) != FALSE;
          }, 10000),
          L"at its place");
    check(waitFor([&] { return processWindow(pid, L"GlossvaneMinimisedCaption") == nullptr; }, 10000),
          L"and the minimised caption goes");

    SetForegroundWindow(frame);
    waitFor([&] { return GetForegroundWindow() == frame; }, 3000);
    clickAt(POINT{windowRect(frame).left + iconX, windowRect(frame).top + iconY});
    menu = shownSystemMenu(pid, items.count, menuFrame, L"the window icon again");
    if (!menu.ok) return failures;
    clickAt(menu.centreOf(items.close));
    check(waitFor([&] { return !IsWindow(frame); }, 10000), L"Close closes the main window");
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    check(process == nullptr || WaitForSingleObject(process, scaledMs(10000)) == WAIT_OBJECT_0, L"and the program ends");
    if (process) CloseHandle(process);
    return failures;
}

}  // namespace

int skinPhase(int argc, wchar_t** argv, bool& known) {
    known = true;
    const std::wstring phase = argc > 1 ? argv[1] : L"";
    if (phase == L"forget") return phaseForget();
    if (phase == L"winversion" && argc > 2) return phaseWinVersion(argv[2]);
    if (phase == L"resultbars" && argc > 6) return phaseResultBars(argv[2], argv[3], _wtoi(argv[4]), argv[5], argv[6]);
    if (phase == L"fields" && argc > 2) return phaseFields(argv[2]);
    if (phase == L"systemmenu" && argc > 6)
        return phaseSystemMenu(_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), argv[5], argv[6]);
    known = false;
    return 0;
}
