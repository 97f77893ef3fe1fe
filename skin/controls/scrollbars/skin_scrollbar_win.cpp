// Skinned scroll bars: the per-window state, the subclass that lays out, paints and tracks
// the bars, and the twins of the platform's scroll functions.
#include "skin_scrollbar.h"

#include <windowsx.h>

#include <algorithm>

#include "fwsubclass.h"
#include "skin_definitions.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "skin_platform.h"
#include "skin_repository.h"

using namespace skinbar;

namespace {

// The property that holds each skinned window's BarState; skinScrollBarHas and stateOf both test
// for it.
const wchar_t kStateProperty[] = L"SkinSBSubclassPtr";
// Flags for SetWindowPos calls that only make the window recompute its frame (a new
// WM_NCCALCSIZE), moving, sizing and reordering nothing.
constexpr UINT kFrameChanged = SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
// These styles are hidden around the default processing of WM_NCCALCSIZE and WM_NCPAINT, so the
// platform neither reserves room for its own bars nor draws them.
constexpr LONG kBarStyles = WS_HSCROLL | WS_VSCROLL;
// A size of -1 means one times the system metric (see scrollSizePixels); as a minimum-thumb value
// it asks for the system's default.
constexpr int kDefaultSize = -1;
// A WM_NCPAINT wParam of 1 asks for the whole frame to be repainted.
constexpr WPARAM kWholeFrame = 1;
// The key colour used when the skin has no application object.
constexpr COLORREF kDefaultKeyColor = RGB(255, 0, 255);

// One bar: flags holds the arrow-disable bits and kScrollBarWanted, and shown is what the last
// layout decided. arrowLength and thickness are in the model's size units, not pixels. kind is the
// bar's own index in BarState::bars.
struct BarInfo {
    uint32_t flags;
    int32_t shown;
    ScrollValues values;
    int32_t arrowLength;
    int32_t thickness;
    int32_t kind;
    int32_t style;
    int32_t minThumb;
};

// Allocated zero-filled on install, so every field not set there starts at 0. The edges are the
// non-client insets recorded at the last WM_NCCALCSIZE, and every later bar rectangle is measured
// from them.
struct BarState {
    BarInfo bars[2];  // horizontal, vertical
    // Nonzero while a thumb is dragged on this window. During a drag the setters do not redraw the
    // bar, and SetScrollRange leaves the range alone, so the dragged thumb is not overwritten.
    int32_t thumbTracking;
    int32_t leftScrollBar;
    int32_t leftEdge, rightEdge, topEdge, bottomEdge;
    // Set while guardedStyle writes the style, so barProc swallows the style-change messages that
    // the write produces.
    int32_t styleGuard;
};

// The press and hot tracking: one bar of one window at a time, on the thread that owns it.
struct ModuleState {
    // The window the press belongs to, or null when there is none; ScrollPress itself knows only
    // the bar.
    HWND pressWindow = nullptr;
    ScrollPress press;
    // The bar under the pointer, for hot drawing. hotRect is its rectangle at the moment it became
    // hot, and the hover timer tests the pointer against it.
    HWND hotWindow = nullptr;
    int32_t hotKind = -1;
    SkinRect hotRect{};
    int32_t hotPart = kScrollPartNone;
};
// One instance for the whole module, created on first use.
ModuleState &module()
{
    static ModuleState m;
    return m;
}

// Null for a window without skinned bars.
BarState *stateOf(HWND window) { return static_cast<BarState *>(GetPropW(window, kStateProperty)); }

// True on the non-NT line (GetVersion's high bit) or when the major version is below 5; those
// systems get the larger minimum thumb.
bool oldSystem()
{
    DWORD version = GetVersion();
    return (version & 0x80000000u) != 0 || LOBYTE(LOWORD(version)) < 5;
}
int32_t systemMinThumb() { return oldSystem() ? kScrollMinThumbOldSystems : kScrollMinThumb; }
bool nonNtSystem() { return (GetVersion() & 0x80000000u) != 0; }

// The arrow length in pixels, scaled from the system's arrow metric for the bar's direction.
int32_t arrowPixels(const BarInfo &b)
{
    return scrollSizePixels(b.arrowLength, GetSystemMetrics(b.kind == kScrollHorizontal ? SM_CXHSCROLL : SM_CYVSCROLL));
}
int32_t thicknessPixels(const BarInfo &b)
{
    return scrollSizePixels(b.thickness, GetSystemMetrics(b.kind == kScrollHorizontal ? SM_CYHSCROLL : SM_CXVSCROLL));
}

// Changes the window's style without the window hearing of it.
void guardedStyle(HWND window, BarState *s, LONG style)
{
    // The guard must be raised before the write, because SetWindowLong sends WM_STYLECHANGING and
    // WM_STYLECHANGED synchronously. While it is raised, barProc answers both with 0 and the
    // left-scroll-bar bit stays as it was.
    s->styleGuard = 1;
    SetWindowLongW(window, GWL_STYLE, style);
    s->styleGuard = 0;
}

SkinRect windowRectOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return SkinRect{r.left, r.top, r.right, r.bottom};
}

bool verticalOnLeft(HWND window, const BarState *s)
{
    // The vertical bar sits on the left when exactly one of WS_EX_LEFTSCROLLBAR and right-to-left
    // layout holds, so a right-to-left window with the left-scroll-bar style has its bar back on
    // the right.
    bool rtl = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    return (s->leftScrollBar != 0) != rtl;
}

ScrollLayoutInput layoutInput(HWND window, const BarState *s, const SkinRect &windowRect, const SkinRect &client)
{
    ScrollLayoutInput in;
    in.windowWidth = windowRect.width();
    in.windowHeight = windowRect.height();
    in.client = client;
    // Whether a bar is wanted depends on its kScrollBarWanted bit alone, not on its values.
    in.horizontalWanted = (s->bars[kScrollHorizontal].flags & kScrollBarWanted) != 0;
    in.verticalWanted = (s->bars[kScrollVertical].flags & kScrollBarWanted) != 0;
    in.horizontalThickness = thicknessPixels(s->bars[kScrollHorizontal]);
    in.verticalThickness = thicknessPixels(s->bars[kScrollVertical]);
    in.verticalOnLeft = verticalOnLeft(window, s);
    return in;
}

// The current layout from the recorded edges.
void currentLayout(HWND window, const BarState *s, ScrollLayoutInput &in, ScrollLayout &l)
{
    SkinRect w = windowRectOf(window);
    // The client rectangle is rebuilt from the recorded insets and the current window size. For
    // example, a 200×100 window with edges 2, 2, 19, 19 gives inner 2, 2, 181, 81.
    SkinRect inner{s->leftEdge, s->topEdge, w.width() - s->rightEdge, w.height() - s->bottomEdge};
    in = layoutInput(window, s, w, inner);
    l.client = inner;
    l.leftEdge = s->leftEdge;
    l.topEdge = s->topEdge;
    l.rightEdge = s->rightEdge;
    l.bottomEdge = s->bottomEdge;
    // Visibility is read from shown, not recomputed, so drawing and hit testing follow the last
    // layout.
    l.horizontalShown = s->bars[kScrollHorizontal].shown != 0;
    l.verticalShown = s->bars[kScrollVertical].shown != 0;
}

SkinRect barRect(HWND window, const BarState *s, int32_t kind)
{
    ScrollLayoutInput in;
    ScrollLayout l;
    currentLayout(window, s, in, l);
    return scrollBarRect(in, l, kind);
}

// The point of a screen position in window coordinates.
POINT toWindow(HWND window, POINT screen)
{
    // Window coordinates are relative to the window rectangle's top-left corner in screen
    // coordinates, not to the client area.
    SkinRect w = windowRectOf(window);
    return POINT{screen.x - w.left, screen.y - w.top};
}

// A right-to-left window shows its horizontal bar mirrored: its first arrow and the start of
// its range at the right. Points along such a bar are mirrored within it before the bar's
// geometry reads them, and its picture is mirrored as it is put on the window.
bool mirroredBar(HWND window, int32_t kind)
{
    return kind == kScrollHorizontal && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

POINT alongBar(HWND window, const BarState *s, int32_t kind, POINT at)
{
    if (mirroredBar(window, kind)) {
        const SkinRect r = barRect(window, s, kind);
        // Mirrors x within the bar. For example, a bar spanning 10..110 maps x = 15 to 10 + 110 -
        // 1 - 15 = 104, and the left edge maps to right - 1.
        at.x = r.left + r.right - 1 - at.x;
    }
    return at;
}

// The window DC in the unmirrored window coordinates the layout uses (a right-to-left
// window's DC is mirrored); the previous layout comes back on release.
class BarDC {
public:
    explicit BarDC(HWND window) : window_(window), dc_(GetWindowDC(window))
    {
        if (dc_ != nullptr) {
            // GetLayout reports GDI_ERROR on failure; only a real nonzero layout is cleared here
            // and restored later.
            layout_ = GetLayout(dc_);
            if (layout_ != 0 && layout_ != GDI_ERROR) SetLayout(dc_, 0);
        }
    }
    ~BarDC()
    {
        if (dc_ == nullptr) return;
        // The layout is restored before ReleaseDC, so the DC goes back as it came.
        if (layout_ != 0 && layout_ != GDI_ERROR) SetLayout(dc_, layout_);
        ReleaseDC(window_, dc_);
    }
    BarDC(const BarDC &) = delete;
    BarDC &operator=(const BarDC &) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
    DWORD layout_ = 0;
};

// ---- drawing

const ScrollBarDefinition *skinBars(const SkinRepository *&repository)
{
    // Null when no skin is loaded or when the skin has no ScrollBar object; callers then draw the
    // platform's look.
    repository = SkinManager::instance().currentSkin();
    return repository ? static_cast<const ScrollBarDefinition *>(repository->findObjectByType(kSkinScrollBar)) : nullptr;
}

int groupOf(uint32_t state)
{
    // Disabled wins over pressed, and pressed over hot, so a pressed piece of a disabled bar draws
    // from the disabled group.
    if (state & kScrollDrawDisabled) {
        return kBarDisabled;
    }
    if (state & kScrollDrawPressed) {
        return kBarPressed;
    }
    return (state & kScrollDrawHot) ? kBarHot : kBarNormal;
}

}  // namespace

void skinDrawScrollPiece(const SkinRepository *skin, const ScrollBarDefinition &def, HDC dc, int32_t kind,
                         const ScrollPiece &piece, const RECT &r)
{
    // The vertical bar draws from the horizontal groups when the skin defines no vertical ones.
    const SkinBarGroup *groups = (kind == kScrollVertical && def.hasVertical) ? def.vertical : def.horizontal;
    const SkinBarGroup &g = groups[groupOf(piece.state)];
    const SkinBarGroup &normal = groups[kBarNormal];
    // Each picture falls back to the normal group's on its own, so a group may set only some of
    // its pieces.
    auto pick = [](const SkinPicture &p, const SkinPicture &fallback) -> const SkinPicture & {
        return p.isSet() ? p : fallback;
    };
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    switch (piece.part) {
    case kScrollPartFirstArrow:
        skinDrawPicture(skin, dc, r, pick(g.firstArrow, normal.firstArrow), face, kSkinFill, false);
        break;
    case kScrollPartLastArrow:
        skinDrawPicture(skin, dc, r, pick(g.lastArrow, normal.lastArrow), face, kSkinFill, false);
        break;
    case kScrollPartThumb: {
        // The track picture is drawn first under the thumb, so it shows through the thumb's
        // margins and keyed corners.
        skinDrawPicture(skin, dc, r, pick(g.track, normal.track), face, kSkinFill, false);
        // The group's own nine-grid is used only when it names both an image and a source;
        // otherwise the normal group's thumb and margins are used.
        bool own = g.thumb.image[0] != '\0' && !g.thumb.source.isEmpty();
        const SkinNineGrid &thumb = own ? g.thumb : normal.thumb;
        const SkinRect &m = own ? g.thumbMargins : normal.thumbMargins;
        RECT inner{r.left + m.left, r.top + m.top, r.right - m.right, r.bottom - m.bottom};
        // When the margins leave nothing, only the track is drawn. For example, a 6-pixel thumb
        // with margins of 3 and 4 gives a width of -1.
        if (inner.right > inner.left && inner.bottom > inner.top) {
            // The thumb's rounded corners are the skin's key colour: the track shows there.
            const ApplicationDefinition *app = skin->application();
            skinDrawKeyedNineGrid(skin, dc, inner, thumb, app ? app->skinKeyColor() : kDefaultKeyColor);
        }
        break;
    }
    default:
        skinDrawPicture(skin, dc, r, pick(g.track, normal.track), face, kSkinFill, false);
        break;
    }
}

namespace {

void fillChecker(HDC dc, const RECT &r, bool pressed)
{
    static const WORD pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, pattern);
    HBRUSH brush = CreatePatternBrush(bits);
    COLORREF highlight = GetSysColor(COLOR_3DHILIGHT);
    // A highlight colour that is not white but equals the window colour is replaced by the 3D face
    // colour.
    if (highlight != RGB(255, 255, 255) && highlight == GetSysColor(COLOR_WINDOW)) {
        highlight = GetSysColor(COLOR_3DFACE);
    }
    COLORREF bar = GetSysColor(COLOR_SCROLLBAR);
    // A monochrome pattern brush paints its two pixel values in the DC's text and background
    // colours, so both are set before FillRect and restored after it; pressed swaps them,
    // inverting the pattern.
    COLORREF text = SetTextColor(dc, pressed ? bar : highlight);
    COLORREF back = SetBkColor(dc, pressed ? highlight : bar);
    FillRect(dc, &r, brush);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    // The brush and its bitmap are created on every call and deleted here, the brush first.
    DeleteObject(brush);
    DeleteObject(bits);
}

// A flat arrow: its glyph, a triangle pointing the arrow's way, is drawn into a monochrome
// mask and copied through it: the glyph in the text colour on the face, in the shadow colour
// when hot, greyed when disabled, and face and glyph swapped while pressed.
void drawFlatArrow(HDC dc, RECT r, int32_t kind, int32_t part, uint32_t state)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    // An empty rectangle draws nothing; no mask bitmap could be made for it.
    if (w <= 0 || h <= 0) {
        return;
    }
    HDC maskDC = CreateCompatibleDC(dc);
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    // If either GDI object fails, whatever was made is freed and the arrow is left undrawn.
    if (!maskDC || !mask) {
        if (mask) DeleteObject(mask);
        if (maskDC) DeleteDC(maskDC);
        return;
    }
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    RECT all{0, 0, w, h};
    // The mask starts white, which becomes the face, and the triangle is filled black, which
    // becomes the glyph.
    FillRect(maskDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The glyph: half the shorter side long across the bar, centred.
    const int size = std::max(2, std::min(w, h) / 2);
    // For example, a 17×17 arrow gives size 8 and half 4. A horizontal first arrow then has its
    // tip at x 6 and its base at x 10, spanning y 8 ± 4.
    const int half = size / 2;
    const int cx = w / 2, cy = h / 2;
    const bool horizontal = kind == kScrollHorizontal;
    const bool first = part == kScrollPartFirstArrow;
    POINT tri[3];
    if (horizontal) {
        // The tip sits a quarter of the size before the centre for a first arrow (left or up) and
        // after it for a last arrow, so the triangle straddles the centre in either direction.
        const int tip = first ? cx - half / 2 : cx + half / 2, base = first ? tip + half : tip - half;
        tri[0] = {tip, cy};
        tri[1] = {base, cy - half};
        tri[2] = {base, cy + half};
    } else {
        const int tip = first ? cy - half / 2 : cy + half / 2, base = first ? tip + half : tip - half;
        tri[0] = {cx, tip};
        tri[1] = {cx - half, base};
        tri[2] = {cx + half, base};
    }
    HGDIOBJ oldBrush = SelectObject(maskDC, GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldPen = SelectObject(maskDC, GetStockObject(BLACK_PEN));
    Polygon(maskDC, tri, 3);
    SelectObject(maskDC, oldPen);
    SelectObject(maskDC, oldBrush);

    const bool pressed = state & kScrollDrawPressed, hot = state & kScrollDrawHot, disabled = state & kScrollDrawDisabled;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Disabled wins over hot in choosing the glyph's colour.
    COLORREF glyph = disabled ? GetSysColor(COLOR_GRAYTEXT) : hot ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNTEXT);
    if (pressed) {
        std::swap(face, glyph);
    }
    // From a monochrome source, black pixels take the text colour and white ones the background's.
    COLORREF oldText = SetTextColor(dc, glyph);
    COLORREF oldBack = SetBkColor(dc, face);
    BitBlt(dc, r.left, r.top, w, h, maskDC, 0, 0, SRCCOPY);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    // The mask is deselected before it and its DC are deleted.
    SelectObject(maskDC, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDC);
}

void drawSystemPiece(HDC dc, int32_t kind, int32_t style, const ScrollPiece &piece, RECT r)
{
    bool pressed = piece.state & kScrollDrawPressed;
    bool disabled = piece.state & kScrollDrawDisabled;
    // Both the flat and the hot-tracked styles count as flat, so only kSkinScroll3D reaches
    // DrawFrameControl for arrows.
    bool flat = style != kSkinScroll3D;
    switch (piece.part) {
    case kScrollPartFirstArrow:
    case kScrollPartLastArrow: {
        if (flat) {
            drawFlatArrow(dc, r, kind, piece.part, piece.state);
            break;
        }
        UINT which = kind == kScrollHorizontal ? (piece.part == kScrollPartFirstArrow ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT)
                                               : (piece.part == kScrollPartFirstArrow ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
        UINT state = which | (disabled ? DFCS_INACTIVE : 0) | (pressed ? DFCS_PUSHED | DFCS_FLAT : 0) |
                     (flat ? DFCS_FLAT : 0);
        DrawFrameControl(dc, &r, DFC_SCROLL, state);
        break;
    }
    case kScrollPartThumb: {
        // The thumb is filled with the shadow colour only when it is hot and the style is
        // hot-tracked. Otherwise it gets a raised edge, BF_ADJUST shrinks r to the inside of that
        // edge, and the face fills what remains.
        bool hot = (piece.state & kScrollDrawHot) && style == kSkinScrollHotTracked;
        if (hot) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        } else {
            DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST | (flat ? BF_FLAT : 0));
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    }
    default:
        // Tracks and any other part get the patterned fill, inverted while pressed.
        fillChecker(dc, r, pressed);
        break;
    }
}

ScrollBarLook lookOf(HWND window, int32_t kind)
{
    ScrollBarLook look;
    ModuleState &m = module();
    // The pressed part shows only on the bar of the same window and kind as the press, and only
    // while the pointer is over it (drawnPressed).
    if (m.pressWindow == window && m.press.pressed() && m.press.kind() == kind) {
        look.pressedPart = m.press.drawnPressed();
    }
    if (m.hotWindow == window && m.hotKind == kind) {
        look.hotPart = m.hotPart;
    }
    return look;
}

void drawBar(HWND window, const BarState *s, HDC windowDC, int32_t kind)
{
    // The bar is drawn off-screen at its own size and then copied to the window, so each piece is
    // shifted by the bar's top-left corner.
    SkinRect bar = barRect(window, s, kind);
    if (bar.isEmpty()) {
        return;
    }
    const BarInfo &b = s->bars[kind];
    MemoryDC memory(windowDC, bar.width(), bar.height());
    if (!memory.isValid()) {
        return;
    }
    ModuleState &m = module();
    const int32_t *tracked = nullptr;
    int32_t trackedStart = 0;
    // While the thumb is dragged on this bar, its drawn start comes from the press, not from the
    // stored position.
    if (m.pressWindow == window && m.press.trackingThumb() && m.press.kind() == kind) {
        trackedStart = m.press.thumbStart();
        tracked = &trackedStart;
    }
    const SkinRepository *skin = nullptr;
    const ScrollBarDefinition *def = skinBars(skin);
    for (const ScrollPiece &piece : scrollBarPieces(bar, kind, arrowPixels(b), b.values, b.flags, b.minThumb,
                                                    lookOf(window, kind), tracked)) {
        RECT r{piece.rect.left - bar.left, piece.rect.top - bar.top, piece.rect.right - bar.left,
               piece.rect.bottom - bar.top};
        if (def) {
            skinDrawScrollPiece(skin, *def, memory.dc(), kind, piece, r);
        } else {
            drawSystemPiece(memory.dc(), kind, b.style, piece, r);
        }
    }
    if (mirroredBar(window, kind)) {
        // A negative destination width, starting at right - 1, flips the picture horizontally;
        // this matches the mirrored points alongBar feeds to the geometry.
        StretchBlt(windowDC, bar.right - 1, bar.top, -bar.width(), bar.height(), memory.dc(), 0, 0, bar.width(), bar.height(),
                   SRCCOPY);
    } else {
        BitBlt(windowDC, bar.left, bar.top, bar.width(), bar.height(), memory.dc(), 0, 0, SRCCOPY);
    }
}

void drawCorner(HWND window, const BarState *s, HDC dc)
{
    ScrollLayoutInput in;
    ScrollLayout l;
    currentLayout(window, s, in, l);
    SkinRect c = scrollCornerRect(in, l);
    if (c.isEmpty()) {
        return;
    }
    RECT r{c.left, c.top, c.right, c.bottom};
    const SkinRepository *skin = nullptr;
    if (const ScrollBarDefinition *def = skinBars(skin)) {
        // With a skin, the corner is the skin's size-box picture, whatever the window's position.
        skinDrawPicture(skin, dc, r, def->sizeBox, GetSysColor(COLOR_BTNFACE), kSkinFill, false);
        return;
    }
    HWND parent = GetParent(window);
    RECT parentClient{};
    bool atParentCorner = false;
    // Without a skin, a child window whose corner meets its parent's client bottom-right gets a
    // size grip; any other window gets plain face colour.
    if (parent && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
        GetClientRect(parent, &parentClient);
        POINT corner{parentClient.right, parentClient.bottom};
        ClientToScreen(parent, &corner);
        SkinRect w = windowRectOf(window);
        // The comparison is made in screen coordinates: the corner rectangle's bottom-right,
        // offset by the window's origin, against the parent's client corner.
        atParentCorner = corner.x == w.left + c.right && corner.y == w.top + c.bottom;
    }
    if (atParentCorner) {
        // The grip faces the other way when the vertical bar is on the left.
        DrawFrameControl(dc, &r, DFC_SCROLL, in.verticalOnLeft ? DFCS_SCROLLSIZEGRIPRIGHT : DFCS_SCROLLSIZEGRIP);
    } else {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    }
}

void redrawBar(HWND window, const BarState *s, int32_t kind)
{
    // Draws one bar outside WM_NCPAINT, straight into the window DC.
    BarDC dc(window);
    if (dc.dc()) {
        drawBar(window, s, dc.dc(), kind);
    }
}

// Sent, not posted, so the whole frame is painted before this returns.
void repaintFrame(HWND window) { SendMessageW(window, WM_NCPAINT, kWholeFrame, 0); }

// A bar whose values changed while its place did not: only the bar is drawn again, straight
// into the window; the frame, the other bar and the corner show the same as before.
void repaintBar(HWND window, const BarInfo *b)
{
    // A bar that the last layout hid has no rectangle to draw in.
    if (b->shown) {
        redrawBar(window, stateOf(window), b->kind);
    }
}

// ---- messages

LRESULT onNcCalcSize(HWND window, BarState *s, WPARAM wp, LPARAM lp)
{
    // With a nonzero wParam, the proposed client rectangle is the first rectangle of the
    // NCCALCSIZE_PARAMS; otherwise lParam points at the rectangle itself.
    RECT *proposed = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS *>(lp)->rgrc[0] : reinterpret_cast<RECT *>(lp);
    RECT before = *proposed;
    LONG style = GetWindowLongW(window, GWL_STYLE);
    // The scroll styles are hidden under the guard so the default processing computes the client
    // area without the platform's bars, then restored at once.
    guardedStyle(window, s, style & ~kBarStyles);
    LRESULT result = fwDefSubclassProc(window, WM_NCCALCSIZE, wp, lp);
    guardedStyle(window, s, style);
    // The window and the default client are made relative to the window's top-left, the layout's
    // frame; the result is made absolute again by adding before's origin.
    SkinRect w{0, 0, before.right - before.left, before.bottom - before.top};
    SkinRect client{proposed->left - before.left, proposed->top - before.top, proposed->right - before.left,
                    proposed->bottom - before.top};
    ScrollLayout l = layoutScrollBars(layoutInput(window, s, w, client));
    // The insets and shown flags recorded here drive currentLayout, and with it every later hit
    // test and draw, until the next WM_NCCALCSIZE.
    s->leftEdge = l.leftEdge;
    s->topEdge = l.topEdge;
    s->rightEdge = l.rightEdge;
    s->bottomEdge = l.bottomEdge;
    s->bars[kScrollHorizontal].shown = l.horizontalShown;
    s->bars[kScrollVertical].shown = l.verticalShown;
    proposed->left = before.left + l.client.left;
    proposed->top = before.top + l.client.top;
    proposed->right = before.left + l.client.right;
    proposed->bottom = before.top + l.client.bottom;
    return result;
}

int32_t hitBar(HWND window, const BarState *s, POINT at)
{
    // Returns the kind of the first shown bar whose rectangle contains the point, or -1 when none
    // does.
    for (int32_t kind : {kScrollHorizontal, kScrollVertical}) {
        SkinRect r = barRect(window, s, kind);
        if (!r.isEmpty() && at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom) {
            return kind;
        }
    }
    return -1;
}

LRESULT onNcPaint(HWND window, BarState *s, WPARAM wp, LPARAM lp)
{
    {
        // The bars are drawn before the default frame painting and the corner after it; the inner
        // scope releases the first DC before the default processing runs.
        BarDC dc(window);
        if (dc.dc()) {
            for (int32_t kind : {kScrollHorizontal, kScrollVertical}) {
                if (s->bars[kind].shown) {
                    drawBar(window, s, dc.dc(), kind);
                }
            }
        }
    }
    LONG style = GetWindowLongW(window, GWL_STYLE);
    // As in WM_NCCALCSIZE, the styles are hidden so the default processing does not draw the
    // platform's own bars.
    guardedStyle(window, s, style & ~kBarStyles);
    LRESULT result = fwDefSubclassProc(window, WM_NCPAINT, wp, lp);
    guardedStyle(window, s, style);
    BarDC dc(window);
    if (dc.dc()) {
        drawCorner(window, s, dc.dc());
    }
    return result;
}

ScrollPress::Bar pressBar(HWND window, const BarState *s, int32_t kind)
{
    // A snapshot of the bar for ScrollPress: its rectangle, its arrow length in pixels and its
    // stored values as they stand now.
    ScrollPress::Bar b;
    const BarInfo &info = s->bars[kind];
    b.rect = barRect(window, s, kind);
    b.kind = kind;
    b.arrowLength = arrowPixels(info);
    b.minThumb = info.minThumb;
    b.flags = info.flags;
    b.values = info.values;
    return b;
}

void run(HWND window, BarState *s, const ScrollActions &actions)
{
    ModuleState &m = module();
    // Every action applies to the pressed bar's kind, and actions run in list order.
    int32_t kind = m.press.kind();
    UINT message = kind == kScrollHorizontal ? WM_HSCROLL : WM_VSCROLL;
    for (const ScrollAction &a : actions) {
        switch (a.kind) {
        case ScrollAction::kSendRequest:
            if (a.request == kScrollThumbTrack) {
                // A track request writes trackPos into the stored values before the message is
                // sent, so a handler that asks GetScrollInfo for the track position sees the
                // dragged one.
                s->bars[kind].values.trackPos = a.position;
            }
            // Only the low 16 bits of the position fit into wParam. For example, 70000 is sent as
            // 4464; the full value is in trackPos.
            SendMessageW(window, message, MAKEWPARAM(a.request, static_cast<WORD>(a.position)), 0);
            break;
        case ScrollAction::kSetTimer:
            SetTimer(window, a.timer, a.interval, nullptr);
            break;
        case ScrollAction::kKillTimer:
            KillTimer(window, a.timer);
            break;
        case ScrollAction::kCapture:
            SetCapture(window);
            break;
        case ScrollAction::kReleaseCapture:
            // Capture is released only while this window still holds it, so a capture taken by
            // another window is left alone.
            if (GetCapture() == window) {
                ReleaseCapture();
            }
            break;
        case ScrollAction::kRedraw:
            // Skipped when the window no longer has skinned bars.
            if (stateOf(window)) {
                redrawBar(window, s, kind);
            }
            break;
        }
    }
}

void onPress(HWND window, BarState *s, int32_t kind, POINT at)
{
    ModuleState &m = module();
    // A right-to-left horizontal bar has the point mirrored first, then the press sees the bar as
    // it is stored.
    at = alongBar(window, s, kind, at);
    m.pressWindow = window;
    ScrollActions actions = m.press.press(pressBar(window, s, kind), at.x, at.y);
    s->thumbTracking = m.press.trackingThumb() ? 1 : 0;
    if (m.press.trackingThumb()) {
        // A thumb press starts trackPos at the current position, before any drag request is sent.
        s->bars[kind].values.trackPos = s->bars[kind].values.pos;
    }
    if (!m.press.pressed()) {
        // A press that found no part leaves no press window, so later timer and mouse messages are
        // not routed to it.
        m.pressWindow = nullptr;
    }
    run(window, s, actions);
}

void endPress(HWND window, BarState *s)
{
    ModuleState &m = module();
    ScrollActions actions = m.press.release();
    // thumbTracking is cleared before the actions run, so a SetScrollPos issued by the end
    // request's handler redraws the bar.
    s->thumbTracking = 0;
    run(window, s, actions);
    m.pressWindow = nullptr;
}

POINT cursorInWindow(HWND window)
{
    POINT p;
    GetCursorPos(&p);
    return toWindow(window, p);
}

void onHoverTick(HWND window, BarState *s)
{
    ModuleState &m = module();
    // The hover tick runs both from the timer and from onNcMouseMove; it does nothing during a
    // thumb drag or when this window is not the hot one.
    if (s->thumbTracking || m.hotWindow != window) {
        return;
    }
    POINT at = cursorInWindow(window);
    const SkinRect &r = m.hotRect;
    // Once the pointer leaves the rectangle recorded when the bar became hot, the timer stops, the
    // hot state clears and the bar is drawn without highlight.
    if (at.x < r.left || at.x >= r.right || at.y < r.top || at.y >= r.bottom) {
        KillTimer(window, kScrollHoverTimer);
        int32_t kind = m.hotKind;
        m.hotWindow = nullptr;
        m.hotKind = -1;
        m.hotPart = kScrollPartNone;
        redrawBar(window, s, kind);
        return;
    }
    const BarInfo &b = s->bars[m.hotKind];
    // Hit-tested against the recorded rectangle after mirroring, so the hot part matches the drawn
    // pieces.
    at = alongBar(window, s, m.hotKind, at);
    int32_t part = scrollHitTest(r, m.hotKind, arrowPixels(b), b.values, b.minThumb, at.x, at.y);
    // Only a change of part redraws the bar, so a resting pointer costs one hit test per tick.
    if (part != m.hotPart) {
        m.hotPart = part;
        redrawBar(window, s, m.hotKind);
    }
}

void onNcMouseMove(HWND window, BarState *s, POINT at)
{
    ModuleState &m = module();
    int32_t kind = hitBar(window, s, at);
    // Moves within the bar that is already hot are left to the hover timer, and moves outside both
    // bars do nothing here.
    if (kind < 0 || (m.hotWindow == window && m.hotKind == kind)) {
        return;
    }
    HWND previous = m.hotWindow;
    m.hotWindow = window;
    m.hotKind = kind;
    m.hotRect = barRect(window, s, kind);
    m.hotPart = kScrollPartNone;
    // The timer then polls the pointer every 20 ms until it leaves the recorded rectangle.
    SetTimer(window, kScrollHoverTimer, kScrollHoverIntervalMs, nullptr);
    if (previous && previous != window && IsWindow(previous)) {
        // The other window's bar is no longer hot: its hover timer goes with it.
        KillTimer(previous, kScrollHoverTimer);
        repaintFrame(previous);
    }
    // An immediate tick sets the hot part now rather than after the first interval.
    onHoverTick(window, s);
    repaintFrame(window);
}

bool onOurHitCode(WPARAM wp) { return wp == HTHSCROLL || wp == HTVSCROLL; }

LRESULT barProc(HWND window, UINT msg, WPARAM wp, LPARAM lp, void *data)
{
    BarState *s = static_cast<BarState *>(data);
    ModuleState &m = module();
    switch (msg) {
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
        // Style changes that guardedStyle makes are swallowed: they reach neither the default
        // processing nor the left-scroll-bar tracking.
        if (s->styleGuard) {
            return 0;
        }
        if (msg == WM_STYLECHANGED && wp == static_cast<WPARAM>(GWL_EXSTYLE)) {
            // The left-scroll-bar setting follows the new extended style; the message still goes
            // on to the default processing.
            s->leftScrollBar = (reinterpret_cast<const STYLESTRUCT *>(lp)->styleNew & WS_EX_LEFTSCROLLBAR) ? 1 : 0;
        }
        break;
    case WM_NCDESTROY:
        // The bars' state is freed before the window's own final processing runs.
        skinScrollBarUninstall(window);
        return fwDefSubclassProc(window, msg, wp, lp);
    case WM_NCCALCSIZE:
        return onNcCalcSize(window, s, wp, lp);
    case WM_NCHITTEST: {
        // Only the bars answer from here; anywhere else the default hit test decides.
        POINT at = toWindow(window, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        int32_t kind = hitBar(window, s, at);
        if (kind == kScrollHorizontal) {
            return HTHSCROLL;
        }
        if (kind == kScrollVertical) {
            return HTVSCROLL;
        }
        break;
    }
    case WM_NCPAINT:
        return onNcPaint(window, s, wp, lp);
    case WM_NCMOUSEMOVE:
        onNcMouseMove(window, s, toWindow(window, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}));
        break;
    case WM_NCLBUTTONDOWN:
    // A double click presses like a single one.
    case WM_NCLBUTTONDBLCLK:
        if (onOurHitCode(wp)) {
            onPress(window, s, wp == HTHSCROLL ? kScrollHorizontal : kScrollVertical,
                    toWindow(window, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}));
            return 0;
        }
        break;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        // Right and middle clicks on a bar are swallowed, so the default processing never acts on
        // a bar hit code.
        if (onOurHitCode(wp)) {
            return 0;
        }
        break;
    case WM_TIMER:
        if (wp == kScrollHoverTimer) {
            onHoverTick(window, s);
            return 0;
        }
        // Repeat timers are handled only for the window that holds the press. Each tick passes the
        // current cursor and a fresh snapshot, so requests already answered have moved the thumb.
        if ((wp == kScrollRepeatDelayTimer || wp == kScrollRepeatTimer) && m.pressWindow == window) {
            POINT at = alongBar(window, s, m.press.kind(), cursorInWindow(window));
            run(window, s, m.press.timer(static_cast<uint32_t>(wp), pressBar(window, s, m.press.kind()), at.x, at.y));
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        if (m.pressWindow == window && m.press.pressed()) {
            // Client coordinates from the message go to screen coordinates and then to window
            // coordinates, the frame the bar rectangles use.
            POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            ClientToScreen(window, &at);
            at = alongBar(window, s, m.press.kind(), toWindow(window, at));
            run(window, s, m.press.move(pressBar(window, s, m.press.kind()), at.x, at.y));
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (m.pressWindow == window && m.press.pressed()) {
            endPress(window, s);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the press ends as if the button came up.
        if (m.pressWindow == window && m.press.pressed() && reinterpret_cast<HWND>(lp) != window) {
            endPress(window, s);
        }
        break;
    default:
        break;
    }
    return fwDefSubclassProc(window, msg, wp, lp);
}

bool whichBars(int which, bool &horizontal, bool &vertical)
{
    // SB_BOTH selects both bars; any value other than SB_HORZ, SB_VERT and SB_BOTH selects none.
    horizontal = which == SB_HORZ || which == SB_BOTH;
    vertical = which == SB_VERT || which == SB_BOTH;
    return horizontal || vertical;
}

BarInfo *barOf(HWND window, int which)
{
    BarState *s = stateOf(window);
    // SB_BOTH and other values give null, so the single-bar twins hand them to the real function.
    if (!s || (which != SB_HORZ && which != SB_VERT)) {
        return nullptr;
    }
    return &s->bars[which == SB_HORZ ? kScrollHorizontal : kScrollVertical];
}

ScrollValues fromInfo(LPCSCROLLINFO info)
{
    ScrollValues v;
    v.min = info->nMin;
    v.max = info->nMax;
    v.page = info->nPage;
    v.pos = info->nPos;
    v.trackPos = info->nTrackPos;
    return v;
}

// Stores SetScrollInfo's values; true when the bar's wanted visibility changed.
bool storeInfo(HWND window, BarInfo *b, LPCSCROLLINFO info, bool changeVisibility)
{
    // The values are stored even when visibility may not change; storeScrollInfo clamps the page
    // and position.
    storeScrollInfo(b->values, info->fMask, fromInfo(info));
    if (!changeVisibility) {
        return false;
    }
    bool visible = scrollBarWantedVisible(b->values, info->fMask, b->flags);
    bool wanted = (b->flags & kScrollBarWanted) != 0;
    if (visible == wanted) {
        return false;
    }
    // Goes through the skinned ShowScrollBar, so the flags and the window style follow the new
    // wish together.
    skinSbShowScrollBar(window, b->kind == kScrollHorizontal ? SB_HORZ : SB_VERT, visible);
    return true;
}

}  // namespace

SkinRealScrollFunctions &skinRealScrollFunctions()
{
    // Filled once, on first call, with the platform's functions; the interception may overwrite
    // entries through the returned reference.
    static SkinRealScrollFunctions f = [] {
        SkinRealScrollFunctions r;
        r.enableScrollBar = &EnableScrollBar;
        r.getScrollInfo = &GetScrollInfo;
        r.getScrollPos = &GetScrollPos;
        r.getScrollRange = &GetScrollRange;
        r.setScrollInfo = &SetScrollInfo;
        r.setScrollPos = &SetScrollPos;
        r.setScrollRange = &SetScrollRange;
        r.showScrollBar = &ShowScrollBar;
        r.getSysColor = &GetSysColor;
        r.getSysColorBrush = &GetSysColorBrush;
        return r;
    }();
    return f;
}

bool skinScrollBarHas(HWND window) { return window && GetPropW(window, kStateProperty) != nullptr; }

int skinScrollBarInstall(HWND window)
{
    if (!IsWindow(window) || skinScrollBarHas(window)) {
        return 0;
    }
    // Zero-filled, so the press, edge and guard fields start at 0.
    auto *s = static_cast<BarState *>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(BarState)));
    if (!s) {
        return 0;
    }
    LONG style = GetWindowLongW(window, GWL_STYLE);
    for (int32_t kind : {kScrollHorizontal, kScrollVertical}) {
        BarInfo &b = s->bars[kind];
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = kScrollMaskAll;
        // Each bar starts from the platform's own values, so scroll information set before install
        // carries over.
        if (skinRealScrollFunctions().getScrollInfo(window, kind == kScrollHorizontal ? SB_HORZ : SB_VERT, &info)) {
            b.values = fromInfo(&info);
        }
        b.kind = kind;
        // A bar is wanted when the window already has the matching scroll style.
        b.flags = (style & (kind == kScrollHorizontal ? WS_HSCROLL : WS_VSCROLL)) ? uint32_t{kScrollBarWanted} : 0u;
        b.style = kSkinScroll3D;
        b.arrowLength = b.thickness = kDefaultSize;
        b.minThumb = systemMinThumb();
    }
    s->leftScrollBar = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) ? 1 : 0;
    // If either the property or the subclass fails, the property is removed and the state freed,
    // so no window is left half installed.
    if (!SetPropW(window, kStateProperty, s) || !fwAddSubclass(window, &barProc, s)) {
        RemovePropW(window, kStateProperty);
        HeapFree(GetProcessHeap(), 0, s);
        return 0;
    }
    // Forces a WM_NCCALCSIZE so the skinned layout takes effect at once.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
    return 1;
}

int skinScrollBarUninstall(HWND window)
{
    BarState *s = stateOf(window);
    if (!s) {
        return E_FAIL;
    }
    ModuleState &m = module();
    // A press on this window is dropped without its end request: its timers stop, the press state
    // resets and the capture is released if held.
    if (m.pressWindow == window) {
        KillTimer(window, kScrollRepeatDelayTimer);
        KillTimer(window, kScrollRepeatTimer);
        m.press = ScrollPress();
        m.pressWindow = nullptr;
        s->thumbTracking = 0;
        // The press ends with the bars: the mouse is the window's own again.
        if (GetCapture() == window) {
            ReleaseCapture();
        }
    }
    if (m.hotWindow == window) {
        KillTimer(window, kScrollHoverTimer);
        m.hotWindow = nullptr;
    }
    // The subclass is removed first and then the property, and only then is the memory freed.
    fwRemoveSubclass(window, &barProc, s);
    RemovePropW(window, kStateProperty);
    HeapFree(GetProcessHeap(), 0, s);
    // The frame is recomputed by the platform's own code with the styles as they stand.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
    return 0;
}

int skinScrollBarSetSize(HWND window, int which, int arrowLength, int thickness)
{
    BarState *s = stateOf(window);
    bool h, v;
    // Both sizes must be accepted or nothing changes; a value of -1 follows the system metric.
    if (!s || !whichBars(which, h, v) || !scrollSizeAccepted(arrowLength) || !scrollSizeAccepted(thickness)) {
        return 0;
    }
    for (int32_t kind : {kScrollHorizontal, kScrollVertical}) {
        if (kind == kScrollHorizontal ? h : v) {
            s->bars[kind].arrowLength = arrowLength;
            s->bars[kind].thickness = thickness;
        }
    }
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
    return 1;
}

int skinScrollBarSetStyle(HWND window, int which, int style)
{
    BarState *s = stateOf(window);
    bool h, v;
    if (!s || !whichBars(which, h, v)) {
        return 0;
    }
    if (h) {
        s->bars[kScrollHorizontal].style = style;
    }
    if (v) {
        s->bars[kScrollVertical].style = style;
    }
    repaintFrame(window);
    return 1;
}

int skinScrollBarSetMinThumb(HWND window, int which, int size)
{
    BarState *s = stateOf(window);
    bool h, v;
    if (!s || !whichBars(which, h, v)) {
        return 0;
    }
    // -1 asks for the system's minimum; any other negative value is taken as 0.
    int32_t pixels = size == kDefaultSize ? systemMinThumb() : std::max(0, size);
    if (h) {
        s->bars[kScrollHorizontal].minThumb = pixels;
    }
    if (v) {
        s->bars[kScrollVertical].minThumb = pixels;
    }
    // No relayout or repaint happens here; the new minimum shows at the next draw.
    return 1;
}

BOOL skinSbEnableScrollBar(HWND window, UINT which, UINT arrows)
{
    BarState *s = stateOf(window);
    bool h, v;
    if (!s || !whichBars(static_cast<int>(which), h, v)) {
        return skinRealScrollFunctions().enableScrollBar(window, which, arrows);
    }
    // Each bar's change is tested on its own: SB_BOTH succeeds only when both bars change, and a
    // single bar only when it does.
    bool changedH = h && setScrollArrows(s->bars[kScrollHorizontal].flags, arrows);
    bool changedV = v && setScrollArrows(s->bars[kScrollVertical].flags, arrows);
    if (h && v) {
        return changedH && changedV;
    }
    return changedH || changedV;
}

BOOL skinSbGetScrollInfo(HWND window, int which, LPSCROLLINFO info)
{
    BarInfo *b = barOf(window, which);
    if (!b) {
        return skinRealScrollFunctions().getScrollInfo(window, which, info);
    }
    if (!info) {
        return FALSE;
    }
    // out starts as a copy of the caller's structure, so fields the mask does not ask for go back
    // unchanged.
    ScrollValues out = fromInfo(info);
    bool answered = copyScrollInfo(b->values, info->fMask, out);
    info->nMin = out.min;
    info->nMax = out.max;
    info->nPage = out.page;
    info->nPos = out.pos;
    info->nTrackPos = out.trackPos;
    return answered;
}

int skinSbGetScrollPos(HWND window, int which)
{
    BarInfo *b = barOf(window, which);
    return b ? b->values.pos : skinRealScrollFunctions().getScrollPos(window, which);
}

BOOL skinSbGetScrollRange(HWND window, int which, LPINT min, LPINT max)
{
    BarInfo *b = barOf(window, which);
    if (!b) {
        return skinRealScrollFunctions().getScrollRange(window, which, min, max);
    }
    // Both pointers are required; nothing is written when either is null.
    if (!min || !max) {
        return FALSE;
    }
    *min = b->values.min;
    *max = b->values.max;
    return TRUE;
}

int skinSbSetScrollPos(HWND window, int which, int pos, BOOL redraw)
{
    BarInfo *b = barOf(window, which);
    if (!b) {
        return skinRealScrollFunctions().setScrollPos(window, which, pos, redraw);
    }
    int old = b->values.pos;
    // The position is clamped to the stored range and page, and the previous stored position is
    // returned.
    b->values.pos = clampScrollPos(b->values, pos);
    if (redraw && !stateOf(window)->thumbTracking) {
        repaintBar(window, b);
    }
    return old;
}

BOOL skinSbSetScrollRange(HWND window, int which, int min, int max, BOOL redraw)
{
    BarInfo *b = barOf(window, which);
    if (!b) {
        return skinRealScrollFunctions().setScrollRange(window, which, min, max, redraw);
    }
    // During a thumb drag the range is left unchanged, and the current position is returned in
    // place of TRUE.
    if (stateOf(window)->thumbTracking) {
        return b->values.pos;
    }
    ScrollValues range;
    range.min = min;
    range.max = max;
    storeScrollInfo(b->values, kScrollMaskRange, range);
    // A range with min equal to max hides the bar, which lays the frame out again; otherwise the
    // bar alone is redrawn when asked.
    if (min == max) {
        skinSbShowScrollBar(window, which, FALSE);
    } else if (redraw) {
        repaintBar(window, b);
    }
    return TRUE;
}

int skinSbSetScrollInfo(HWND window, int which, LPCSCROLLINFO info, BOOL redraw)
{
    BarInfo *b = barOf(window, which);
    if (!b || !info) {
        return skinRealScrollFunctions().setScrollInfo(window, which, info, redraw);
    }
    bool changed = storeInfo(window, b, info, true);
    // A change of wanted visibility needs a new layout, while other changes only redraw the bar.
    // Neither happens during a drag or without redraw.
    if (redraw && !stateOf(window)->thumbTracking) {
        if (changed) {
            SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
        } else {
            repaintBar(window, b);
        }
    }
    // Returns the position after clamping.
    return b->values.pos;
}

int skinSbSetScrollInfoQuiet(HWND window, int which, LPCSCROLLINFO info, BOOL redraw)
{
    BarInfo *b = barOf(window, which);
    if (!b || !info) {
        return skinRealScrollFunctions().setScrollInfo(window, which, info, redraw);
    }
    storeInfo(window, b, info, false);
    // Draws only when the last layout showed the bar; a thumb drag in progress does not hold it
    // back.
    if (redraw && b->shown) {
        redrawBar(window, stateOf(window), b->kind);
    }
    return b->values.pos;
}

BOOL skinSbShowScrollBar(HWND window, int which, BOOL show)
{
    BarState *s = stateOf(window);
    bool h, v;
    if (!s || !whichBars(which, h, v)) {
        return skinRealScrollFunctions().showScrollBar(window, which, show);
    }
    LONG style = GetWindowLongW(window, GWL_STYLE);
    LONG updated = style;
    bool changed = false;
    for (int32_t kind : {kScrollHorizontal, kScrollVertical}) {
        if (!(kind == kScrollHorizontal ? h : v)) {
            continue;
        }
        uint32_t &flags = s->bars[kind].flags;
        uint32_t before = flags;
        // For each selected bar, the wanted bit and the matching style bit follow show; the style
        // is then written under the guard.
        flags = show ? (flags | kScrollBarWanted) : (flags & ~kScrollBarWanted);
        changed |= flags != before;
        LONG bit = kind == kScrollHorizontal ? WS_HSCROLL : WS_VSCROLL;
        updated = show ? (updated | bit) : (updated & ~bit);
    }
    if (updated != style) {
        guardedStyle(window, s, updated);
    }
    // On non-NT systems an unchanged request returns without relayout; on others the frame is
    // always recomputed.
    if (nonNtSystem() && !changed) {
        return TRUE;
    }
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
    return TRUE;
}
