// The tab control skinner (Windows).
#ifdef _WIN32
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "bar_layout.h"
#include "bar_skinners.h"
#include "control_paint.h"
#include "skin_codes.h"
#include "skin_draw.h"
#include "window_skinner.h"

namespace {

// Tab texts are read into a buffer of this many characters plus one for the null.
constexpr int kTabTextChars = 100;
// Used only for top and bottom tabs, through skinStyledText; vertical tabs draw with TextOutW
// instead.
constexpr UINT kTabTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
// Escapements of the text on left tabs (reading upwards) and right tabs (reading downwards).
constexpr LONG kUpwardsText = 900;
// Escapements are in tenths of a degree counter-clockwise: 900 turns the baseline 90° up, and 2700
// turns it 270°, which is 90° clockwise.
constexpr LONG kDownwardsText = 2700;

uint32_t styleOf(HWND w) { return static_cast<uint32_t>(GetWindowLongW(w, GWL_STYLE)); }

// Exactly count rectangles are returned, one per index, so tabs[i] lines up with item i; an item
// whose rectangle cannot be read gets an empty one, which paint skips.
std::vector<SkinRect> tabRects(HWND tab, int count)
{
    std::vector<SkinRect> rects;
    for (int i = 0; i < count; ++i) {
        RECT r{};
        if (SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) {
            rects.push_back(toSkinRect(r));
        } else {
            rects.push_back(makeSkinRect(0, 0, 0, 0));
        }
    }
    return rects;
}

// The control's font turned for the text of a vertical tab.
HFONT turnedFont(HWND tab, LONG escapement)
{
    // When WM_GETFONT answers null, the control uses the system font, so the description of
    // DEFAULT_GUI_FONT is turned instead.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(tab, WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    if (GetObjectW(font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf) == 0) return nullptr;
    // Setting both escapement and orientation turns the glyphs with the baseline. The caller owns
    // the new font and must delete it; null comes back when no description could be read.
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    return CreateFontIndirectW(&lf);
}

// Takes the client area less the visible windows of the chain starting at first (but skip).
void cutOutWindows(HRGN clip, HWND tab, HWND first, HWND skip)
{
    // Walks from first through each later window in z-order, taking every visible one's screen
    // rectangle into the tab's client coordinates and subtracting it from clip.
    for (HWND w = first; w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == skip || !IsWindowVisible(w)) continue;
        RECT r;
        GetWindowRect(w, &r);
        skinScreenToClient(tab, r);
        HRGN cut = CreateRectRgnIndirect(&r);
        CombineRgn(clip, clip, cut, RGN_DIFF);
        DeleteObject(cut);
    }
}

}  // namespace

TabControlSkinner::TabControlSkinner(WindowSkinner *container) : ControlSkinner(kSkinTab, container) {}

bool TabControlSkinner::attach(HWND window)
{
    // Owner-drawn tab controls are refused, so the skin never paints over their owner's drawing.
    if (window == nullptr || (styleOf(window) & kTabStyleOwnerDrawFixed) != 0) return false;
    return ControlSkinner::attach(window);
}

void TabControlSkinner::paint(HDC dc)
{
    auto *def = dynamic_cast<TabDefinition *>(definition_);
    if (def == nullptr) return;
    RECT client;
    GetClientRect(window_, &client);
    // A transparent definition copies the parent's background in, instead of filling and drawing
    // the frame image.
    if (def->transparent != 0) {
        skinPaintParentBackground(window_, dc);
    } else {
        skinFillRect(dc, client, GetSysColor(COLOR_BTNFACE));
        skinDrawNineGrid(def->owner(), dc, client, def->frame, GetSysColor(COLOR_BTNFACE), kSkinNoFill, false);
    }
    const int32_t side = tabSideOf(styleOf(window_));
    const int count = static_cast<int>(SendMessageW(window_, TCM_GETITEMCOUNT, 0, 0));
    const std::vector<SkinRect> tabs = tabRects(window_, count);
    const RECT page = toRECT(tabPageRect(toSkinRect(client), tabs, side));
    skinDrawNineGrid(def->owner(), dc, page, def->page, GetSysColor(COLOR_BTNFACE), kSkinNoFill, false);
    // The font is selected after the page is drawn but before the tabs, so paintTab measures its
    // text with the control's font.
    ControlFontSelection font(window_, dc);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < count; ++i) {
        if (!tabs[i].isEmpty()) paintTab(dc, *def, i, toRECT(tabs[i]), side);
    }
}

void TabControlSkinner::paintTab(HDC dc, const TabDefinition &def, int index, const RECT &tab, int32_t side)
{
    wchar_t text[kTabTextChars + 1] = L"";
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
    item.dwStateMask = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
    item.pszText = text;
    item.cchTextMax = kTabTextChars + 1;
    // -1 means no image; the value is checked against the image list's count below before anything
    // is drawn.
    item.iImage = -1;
    if (!SendMessageW(window_, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return;
    const uint32_t style = styleOf(window_);
    // TCM_GETCURSEL answers -1 when no tab is selected, so in that case no index matches.
    const bool selected = SendMessageW(window_, TCM_GETCURSEL, 0, 0) == index;
    const int32_t lookIndex = tabLookFor(IsWindowEnabled(window_) != FALSE, selected, (style & kTabStyleButtons) != 0,
                                         (item.dwState & TCIS_BUTTONPRESSED) != 0,
                                         (item.dwState & TCIS_HIGHLIGHTED) != 0);
    const SkinLook &look = def.looks[lookIndex];
    // A look with no image of its own borrows the normal look's image, but its text style and
    // margins still come from look.
    const SkinNineGrid &image = look.image.isSet() ? look.image : def.looks[kTabNormal].image;
    const TabTurn turn = tabTurnFor(side);
    if (turn.degrees == 0 && !turn.flipped) {
        skinDrawKeyedNineGrid(def.owner(), dc, tab, image, keyColor_);
    } else {
        skinDrawTurnedNineGrid(def.owner(), dc, tab, image, turn.degrees, turn.flipped, true, keyColor_);
    }

    // The icon and the text, laid out along the tab as if it stood on top.
    HIMAGELIST icons = reinterpret_cast<HIMAGELIST>(SendMessageW(window_, TCM_GETIMAGELIST, 0, 0));
    int iconWidth = 0, iconHeight = 0;
    // The icon counts only when there is an image list and the index is within it; otherwise its
    // size stays 0, and tabContentLayout gives it no room and no gap.
    if (icons != nullptr && item.iImage >= 0 && item.iImage < ImageList_GetImageCount(icons)) {
        ImageList_GetIconSize(icons, &iconWidth, &iconHeight);
    }
    const int length = static_cast<int>(wcslen(text));
    SIZE extent{0, 0};
    // The extent is measured with the unturned font selected in paint; the layout frame then lays
    // that length along the tab.
    if (length > 0) GetTextExtentPoint32W(dc, text, length, &extent);
    const SkinRect tabRect = toSkinRect(tab);
    // For left and right tabs the frame is the tab's turned size from 0, 0; content is laid out
    // there and mapped back onto the control with tabFrameToControl.
    const SkinRect frame = tabLayoutFrame(tabRect, side);
    const TabContent content = tabContentLayout(frame, iconWidth, iconHeight, extent.cx, extent.cy);
    if (iconWidth > 0) {
        const SkinRect at = tabFrameToControl(content.icon, tabRect, side);
        ImageList_Draw(icons, item.iImage, dc, at.left, at.top, ILD_TRANSPARENT);
    }
    if (length == 0) return;
    // SaveDC and RestoreDC undo the clip, the text colour and the alignment, so the next tab is
    // not clipped to this one.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, tab.left, tab.top, tab.right, tab.bottom);
    if (side == kTabsLeft || side == kTabsRight) {
        const SkinRect at = tabFrameToControl(content.text, tabRect, side);
        HFONT turned = turnedFont(window_, side == kTabsLeft ? kUpwardsText : kDownwardsText);
        // If no turned font could be made, the text is drawn in the unturned font.
        HGDIOBJ old = turned != nullptr ? SelectObject(dc, turned) : nullptr;
        SetTextColor(dc, look.text.textColor());
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        // The text's own top-left corner: bottom-left on a left tab, top-right on a right tab.
        if (side == kTabsLeft) {
            TextOutW(dc, at.left, at.bottom, text, length);
        } else {
            TextOutW(dc, at.right, at.top, text, length);
        }
        // The old font is put back before the turned one is deleted, because a font selected in a
        // DC must not be deleted.
        if (old != nullptr) SelectObject(dc, old);
        if (turned != nullptr) DeleteObject(turned);
    } else {
        // The text keeps to the tab: from its start (beside the icon) to the tab's end.
        RECT room = toRECT(content.text);
        // For top and bottom tabs the frame is the tab moved to 0, 0, so the text room is offset
        // back to the tab's position.
        OffsetRect(&room, tab.left, tab.top);
        // The room is clamped inside the look's left and right margins, so long text ellipsises
        // within the tab.
        room.left = std::max(room.left, tab.left + look.margins.left);
        room.right = std::min(room.right, static_cast<LONG>(tab.right - look.margins.right));
        skinStyledText(dc, look.text, room, text, length, kTabTextFormat);
    }
    RestoreDC(dc, saved);
}

void TabControlSkinner::onPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    if (dc == nullptr) return;
    RECT client;
    GetClientRect(window_, &client);
    {
        // Scoped so the memory DC is released before EndPaint; the client origin is 0, 0, so right
        // and bottom are its size.
        MemoryDC memory(dc, client.right, client.bottom);
        if (memory.isValid()) {
            paint(memory.dc());
            // The clip starts as the whole client area and loses sibling and child windows only
            // when the control's styles ask for clipping.
            HRGN clip = CreateRectRgnIndirect(&client);
            const uint32_t style = styleOf(window_);
            HWND parent = GetParent(window_);
            if ((style & WS_CLIPSIBLINGS) != 0 && parent != nullptr) {
                // Every visible sibling is cut out, above or below the tab in z-order; the tab
                // itself is skipped.
                cutOutWindows(clip, window_, GetWindow(parent, GW_CHILD), window_);
            }
            if ((style & WS_CLIPCHILDREN) != 0) {
                cutOutWindows(clip, window_, GetWindow(window_, GW_CHILD), nullptr);
            }
            // SelectClipRgn copies the region, so clip can be deleted once the selection is
            // cleared.
            SelectClipRgn(dc, clip);
            BitBlt(dc, 0, 0, client.right, client.bottom, memory.dc(), 0, 0, SRCCOPY);
            SelectClipRgn(dc, nullptr);
            DeleteObject(clip);
        }
    }
    EndPaint(window_, &ps);
}

// The whole control is painted into a memory DC, and only the part under the child's client area
// is copied to the child's DC at its origin. Returns 1 when painted and 0 when no memory DC could
// be made.
LRESULT TabControlSkinner::paintChildBackground(HDC childDc, HWND child)
{
    RECT client;
    GetClientRect(window_, &client);
    MemoryDC memory(childDc, client.right, client.bottom);
    if (!memory.isValid()) return 0;
    paint(memory.dc());
    RECT under;
    GetClientRect(child, &under);
    // Mapping the two corner points turns the child's client rectangle into the tab's client
    // coordinates, which then serve as the source offset.
    MapWindowPoints(child, window_, reinterpret_cast<POINT *>(&under), 2);
    BitBlt(childDc, 0, 0, under.right - under.left, under.bottom - under.top, memory.dc(), under.left, under.top, SRCCOPY);
    return 1;
}

LRESULT TabControlSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // WM_SKIN_PAINT_BACKGROUND carries the child's DC in wp and the child window in lp; with
    // either missing, the base handles the message.
    if (message == WM_SKIN_PAINT_BACKGROUND && lp != 0 && wp != 0) {
        return paintChildBackground(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    }
    return ControlSkinner::windowProc(message, wp, lp);
}

#endif
