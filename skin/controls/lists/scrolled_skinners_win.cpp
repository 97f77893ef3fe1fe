// The scrolled skinners (Windows).
#ifdef _WIN32
#include "scrolled_skinners.h"

#include <commctrl.h>
#include <richedit.h>

#include <cstring>

#include "resync_rules.h"
#include "skin_codes.h"
#include "skin_definitions.h"
#include "skin_draw.h"
#include "skin_interface.h"
#include "skin_manager.h"
#include "skin_platform.h"
#include "skin_repository.h"
#include "skin_scrollbar.h"

namespace {

// List box styles meaning the owner draws the items; attach refuses a plain list box with either
// of them.
constexpr DWORD kListOwnerDrawn = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;
// Class name of a combo box's drop-down list; classIs compares it without regard to case.
const wchar_t kDropListClass[] = L"ComboLBox";

// Compares the window's class name with `name`, ignoring case; a class name longer than 63
// characters is cut by GetClassNameW before the comparison.
bool classIs(HWND window, const wchar_t *name)
{
    wchar_t cls[64] = L"";
    GetClassNameW(window, cls, 64);
    return _wcsicmp(cls, name) == 0;
}

// Reads one colour member through a pointer to member, so one helper serves any colour field; the
// fallback is used only when there is no definition.
COLORREF colorOf(const SkinObject *d, SkinColor SkinObject::*field, COLORREF fallback)
{
    return d ? static_cast<COLORREF>(d->*field) : fallback;
}

// Deletes the old brush before making the new one, so repeated setSkin calls do not pile up GDI
// brushes; the skinner owns the brush it holds.
void replaceBrush(HBRUSH &brush, COLORREF color)
{
    if (brush) {
        DeleteObject(brush);
    }
    brush = CreateSolidBrush(color);
}

// The answer to a WM_CTLCOLOR* message: sets the DC's colours and returns the brush the control
// fills its background with. The brush must outlive the message, which is why the skinners keep it
// as a member.
LRESULT answerColors(HDC dc, COLORREF back, COLORREF text, HBRUSH brush)
{
    SetBkColor(dc, back);
    SetTextColor(dc, text);
    return reinterpret_cast<LRESULT>(brush);
}

}  // namespace

// ---- the plain scrolled control

ScrolledControlSkinner::ScrolledControlSkinner(int32_t typeCode, WindowSkinner *container)
    : ControlSkinner(typeCode, container)
{
}

// The same skinner under the generic scroll-control type code.
ScrolledControlSkinner::ScrolledControlSkinner(WindowSkinner *container)
    : ControlSkinner(kSkinScrollControl, container)
{
}

// Scroll bars are not installed here: the posted WM_SKIN_APPLY_SCROLLBARS reaches windowProc only
// after the messages already queued. Nothing is posted when the base attach fails.
bool ScrolledControlSkinner::attach(HWND window)
{
    if (!ControlSkinner::attach(window)) {
        return false;
    }
    PostMessageW(window, WM_SKIN_APPLY_SCROLLBARS, 0, 0);
    return true;
}

// The skinned bars are removed while window() still names the control; the flag is reset so a
// later attach can install them again.
void ScrolledControlSkinner::detach()
{
    if (scrollBarsInstalled_ && window()) {
        skinScrollBarUninstall(window());
        scrollBarsInstalled_ = false;
    }
    ControlSkinner::detach();
}

// The bars' size comes from the current skin rather than from this definition, so it is refreshed
// only when the bars are installed.
SkinObject *ScrolledControlSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = ControlSkinner::setSkin(definition);
    if (scrollBarsInstalled_) {
        sizeScrollBars();
    }
    return previous;
}

// Sizes come from the current skin's ScrollBar object, and the button size is passed for both
// dimensions. With no such object, the sizes stay as they were.
void ScrolledControlSkinner::sizeScrollBars()
{
    SkinRepository *skin = SkinManager::instance().currentSkin();
    auto *bars = skin ? static_cast<ScrollBarDefinition *>(skin->findObjectByType(kSkinScrollBar)) : nullptr;
    if (bars) {
        skinScrollBarSetSize(window(), SB_BOTH, bars->buttonSize(), bars->buttonSize());
        skinScrollBarSetMinThumb(window(), SB_BOTH, bars->minThumbSize());
    }
}

// Returns without installing when the bars are already installed, the platform lacks skinned bars,
// there is no skin or ScrollBar object, or installing fails. The flag then stays false, so
// resyncs() answers false and detach uninstalls nothing.
void ScrolledControlSkinner::applyScrollBars()
{
    if (scrollBarsInstalled_ || !skinPlatformHasSkinnedScrollBars(skinPlatformClass())) {
        return;
    }
    SkinRepository *skin = SkinManager::instance().currentSkin();
    if (!skin || !skin->findObjectByType(kSkinScrollBar) || !skinScrollBarInstall(window())) {
        return;
    }
    skinScrollBarSetStyle(window(), SB_BOTH, kSkinScrollHotTracked);
    scrollBarsInstalled_ = true;
    sizeScrollBars();
}

namespace {

// The width of the border of a scrolled control, from its extended styles.
SIZE borderOf(HWND window)
{
    // Sums the border that each extended style adds. For example, WS_EX_CLIENTEDGE with 2-pixel
    // edge metrics gives {2, 2}, and adding WS_EX_STATICEDGE makes it {3, 3}.
    const DWORD ex = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    SIZE border{0, 0};
    if (ex & WS_EX_CLIENTEDGE) {
        border.cx += GetSystemMetrics(SM_CXEDGE);
        border.cy += GetSystemMetrics(SM_CYEDGE);
    }
    if (ex & WS_EX_DLGMODALFRAME) {
        border.cx += GetSystemMetrics(SM_CXDLGFRAME);
        border.cy += GetSystemMetrics(SM_CXDLGFRAME);
    }
    if (ex & WS_EX_STATICEDGE) {
        border.cx += 1;
        border.cy += 1;
    }
    return border;
}

// The region WM_NCPAINT gave (1: everything), as a region of its own.
HRGN copyOfUpdate(HRGN update, const RECT &screen)
{
    // Starts from the rectangle and intersects it with a real update region; the value 1 means the
    // whole window, so the rectangle alone is kept. The caller owns the new region and must delete
    // it, and the region passed in is never changed.
    HRGN copy = CreateRectRgnIndirect(&screen);
    if (update != nullptr && update != reinterpret_cast<HRGN>(1)) {
        CombineRgn(copy, copy, update, RGN_AND);
    }
    return copy;
}

}  // namespace

// Without a text style that has a frame, the control's own non-client painting runs unchanged.
// Otherwise the system paints only the area inside the border, and the skin's frame is drawn on
// the border ring.
void ScrolledControlSkinner::onNcPaint(HRGN update)
{
    TextStyleObject *style = textStyle();
    if (style == nullptr || !style->frame.isSet()) {
        callPrevious(WM_NCPAINT, reinterpret_cast<WPARAM>(update), 0);
        return;
    }
    const SIZE border = borderOf(window_);
    RECT screen;
    GetWindowRect(window_, &screen);
    // The inner rectangle is in screen coordinates, clamped so a window narrower than two borders
    // gives an empty rectangle rather than an inverted one. For example, a 100x50 window at (10,
    // 10) with a {2, 2} border gives (12, 12)-(108, 58).
    RECT inner{screen.left + border.cx, screen.top + border.cy, screen.right - border.cx, screen.bottom - border.cy};
    if (inner.right < inner.left) inner.right = inner.left;
    if (inner.bottom < inner.top) inner.bottom = inner.top;
    // The system paints what lies inside the border (the scroll bars and their corner).
    HRGN rest = copyOfUpdate(update, inner);
    callPrevious(WM_NCPAINT, reinterpret_cast<WPARAM>(rest), 0);
    // The copied region belongs to this method, so it is freed right after the call.
    DeleteObject(rest);
    // With no border there is nothing for the skin to draw.
    if (border.cx == 0 && border.cy == 0) {
        return;
    }
    // A window DC's origin is the window's top-left corner, which is why `whole` starts at 0,0.
    HDC dc = GetWindowDC(window_);
    if (dc == nullptr) {
        return;
    }
    const RECT whole{0, 0, screen.right - screen.left, screen.bottom - screen.top};
    // Clipping out the inside keeps the nine-grid fill on the border ring, so the scroll bars and
    // client area painted just before are not covered.
    ExcludeClipRect(dc, border.cx, border.cy, whole.right - border.cx, whole.bottom - border.cy);
    skinDrawNineGrid(style->owner(), dc, whole, style->frame, style->bgColor, kSkinFill, false);
    ReleaseDC(window_, dc);
}

LRESULT ScrolledControlSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_NCPAINT:
        onNcPaint(reinterpret_cast<HRGN>(wp));
        // WM_NCPAINT is fully handled by onNcPaint.
        return 0;
    case WM_PAINT:
    case WM_ERASEBKGND:
        // The control paints its own content.
        return WindowSkinner::windowProc(message, wp, lp);
    case WM_SKIN_APPLY_SCROLLBARS:
        applyScrollBars();
        return 0;
    case WM_SKIN_RESYNC:
        resynchronise(SB_BOTH);
        return 0;
    // The control handles the size change first; the resync is posted so it runs after that
    // handling and after the messages already queued.
    case WM_SIZE: {
        const LRESULT result = ControlSkinner::windowProc(message, wp, lp);
        if (resyncs()) {
            PostMessageW(window_, WM_SKIN_RESYNC, 0, 0);
        }
        return result;
    }
    default:
        // Every other message goes through handleThenResync when resyncing applies, so the skinned
        // bars follow the control's own scroll changes.
        return resyncs() ? handleThenResync(message, wp, lp) : ControlSkinner::windowProc(message, wp, lp);
    }
}

// True only when the bars are installed, the subclass gives a resync kind of 0 or more, and the
// platform class is Win98 or WinMe.
bool ScrolledControlSkinner::resyncs() const
{
    if (!scrollBarsInstalled_ || resyncKind() < 0) {
        return false;
    }
    const int32_t platform = skinPlatformClass();
    return platform == kPlatformWin98 || platform == kPlatformWinMe;
}

LRESULT ScrolledControlSkinner::handleThenResync(UINT message, WPARAM wp, LPARAM lp)
{
    // The notification code is read only for WM_NOTIFY with a non-null NMHDR.
    int32_t notifyCode = 0;
    if (message == WM_NOTIFY && lp != 0) {
        notifyCode = static_cast<int32_t>(reinterpret_cast<const NMHDR *>(lp)->code);
    }
    bool styleChanged = false;
    // A style change counts only for GWL_STYLE or GWL_EXSTYLE and only when the value really
    // changed.
    if (message == WM_STYLECHANGED && lp != 0 &&
        (wp == static_cast<WPARAM>(GWL_STYLE) || wp == static_cast<WPARAM>(GWL_EXSTYLE))) {
        const auto *change = reinterpret_cast<const STYLESTRUCT *>(lp);
        styleChanged = change->styleOld != change->styleNew;
    }
    // The list-view type bits are read for every control kind; resyncActionFor gets them together
    // with the kind.
    const bool listStyle = (GetWindowLongW(window_, GWL_STYLE) & LVS_TYPEMASK) == LVS_LIST;
    // The action is chosen from the message as received, before the control handles it.
    const ResyncAction action = resyncActionFor(resyncKind(), message, static_cast<uint32_t>(wp), notifyCode, styleChanged,
                                                listStyle);
    // The control handles the message first, so the real scroll info already reflects its effect
    // when the bars are resynchronised.
    const LRESULT result = ControlSkinner::windowProc(message, wp, lp);
    // The message may have destroyed the window; in that case there is nothing to resynchronise.
    if (destroyed_ || window_ == nullptr) {
        return result;
    }
    switch (action) {
    // kResyncPost defers the work to a queued WM_SKIN_RESYNC; the horizontal and vertical actions
    // resynchronise one bar at once.
    case kResyncPost:
        PostMessageW(window_, WM_SKIN_RESYNC, 0, 0);
        break;
    case kResyncHorizontal:
        resynchronise(SB_HORZ);
        break;
    case kResyncVertical:
        resynchronise(SB_VERT);
        break;
    default:
        break;
    }
    return result;
}

// Copies the control's real scroll state onto the requested skinned bars; `which` is SB_HORZ,
// SB_VERT or SB_BOTH.
void ScrolledControlSkinner::resynchronise(int which)
{
    if (!scrollBarsInstalled_ || window_ == nullptr || !skinScrollBarHas(window_)) {
        return;
    }
    // The real GetScrollInfo from skinRealScrollFunctions is used when the table has one;
    // otherwise GetScrollInfo is called directly.
    auto realInfo = skinRealScrollFunctions().getScrollInfo;
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (which != SB_BOTH && which != bar) {
            continue;
        }
        SCROLLINFO real{};
        real.cbSize = sizeof real;
        real.fMask = SIF_ALL;
        const BOOL known = realInfo ? realInfo(window_, bar, &real) : GetScrollInfo(window_, bar, &real);
        // A bar whose real scroll info cannot be read is left alone.
        if (!known) {
            continue;
        }
        SCROLLINFO copy{};
        copy.cbSize = sizeof copy;
        copy.fMask = SIF_ALL;
        skinSbGetScrollInfo(window_, bar, &copy);
        // The page counts with the range: a list box that grew keeps its thumb to scale.
        if (real.nMin == copy.nMin && real.nMax == copy.nMax && real.nPage == copy.nPage) {
            // When only the position differs, just the thumb is moved. For example, real range
            // 0..99 with page 10 at position 40 against the skinned bar at 30 sets position 40. A
            // page of 10 against 20 replaces the whole info instead.
            if (real.nPos != copy.nPos) {
                skinSbSetScrollPos(window_, bar, real.nPos, TRUE);
            }
        } else {
            real.fMask = SIF_ALL;
            skinSbSetScrollInfoQuiet(window_, bar, &real, TRUE);
        }
    }
}

// ---- list boxes

ListBoxSkinner::ListBoxSkinner(WindowSkinner *container) : ScrolledControlSkinner(kSkinListBox, container) {}

// Frees the brush that makeBrush created.
ListBoxSkinner::~ListBoxSkinner()
{
    if (background_) {
        DeleteObject(background_);
    }
}

// Drop lists are skinned whatever their style; other owner-drawn list boxes are refused before any
// brush is made. The brush exists before the base attach, so colour messages are answered from the
// first paint.
bool ListBoxSkinner::attach(HWND window)
{
    dropList_ = classIs(window, kDropListClass);
    if (!dropList_ && (GetWindowLongW(window, GWL_STYLE) & kListOwnerDrawn)) {
        return false;  // the owner draws its items
    }
    makeBrush();
    return ScrolledControlSkinner::attach(window);
}

int32_t ListBoxSkinner::resyncKind() const { return kResyncListBox; }

// The background falls back to the system window colour when there is no definition.
void ListBoxSkinner::makeBrush() { replaceBrush(background_, colorOf(definition(), &SkinObject::bgColor, GetSysColor(COLOR_WINDOW))); }

// The brush is remade for the new definition's colour, and replaceBrush frees the old one.
SkinObject *ListBoxSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = ScrolledControlSkinner::setSkin(definition);
    makeBrush();
    return previous;
}

// The window under the list box's area: its parent, or for a drop list the combo box's parent.
HWND ListBoxSkinner::areaHolder() const
{
    HWND list = window();
    if (!dropList_) return GetParent(list);
    HWND combo = GetParent(list);
    // When the list's parent is not a ComboBox, the list's owner window is taken as the combo box;
    // the result is null when neither exists.
    if (combo == nullptr || !classIs(combo, L"ComboBox")) combo = GetWindow(list, GW_OWNER);
    return combo != nullptr ? GetParent(combo) : nullptr;
}

LRESULT ListBoxSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // Answered only for this list and only with a definition; otherwise the default colours apply.
    if (message == WM_CTLCOLORLISTBOX && reinterpret_cast<HWND>(lp) == window() && definition()) {
        return answerColors(reinterpret_cast<HDC>(wp), definition()->bgColor, definition()->textColor, background_);
    }
    if (message == WM_SETFONT) {
        // A new font can change the list's height (whole items): what lies under its area is
        // painted again at once, so nothing of the old size stays on the screen.
        const LRESULT result = ScrolledControlSkinner::windowProc(message, wp, lp);
        // The base handling runs first, so the list already has its new height.
        HWND holder = areaHolder();
        RECT area;
        if (holder != nullptr && GetWindowRect(window(), &area)) {
            // The rectangle is treated as two points and converted from screen to holder
            // coordinates.
            MapWindowPoints(nullptr, holder, reinterpret_cast<POINT *>(&area), 2);
            // Erasing, then UpdateWindow, repaints the uncovered area now instead of at the next
            // paint.
            InvalidateRect(holder, &area, TRUE);
            UpdateWindow(holder);
        }
        return result;
    }
    return ScrolledControlSkinner::windowProc(message, wp, lp);
}

// ---- edits

EditSkinner::EditSkinner(WindowSkinner *container) : ScrolledControlSkinner(kSkinRichEdit, container) {}

// Frees both brushes made by makeBrushes.
EditSkinner::~EditSkinner()
{
    for (HBRUSH b : {edit_, readOnly_}) {
        if (b) {
            DeleteObject(b);
        }
    }
}

// Returning -1 makes resyncs() false for any class other than "Edit", such as a rich edit; without
// a window, the plain edit kind is given.
int32_t EditSkinner::resyncKind() const
{
    // A rich edit keeps its bars in step through the functions themselves.
    return window_ != nullptr && !classIs(window_, L"Edit") ? -1 : kResyncEdit;
}

// The edit brush falls back to the window colour, and the read-only brush to the button-face
// colour, when there is no definition.
void EditSkinner::makeBrushes()
{
    auto *d = static_cast<ScrollControlDefinition *>(definition());
    replaceBrush(edit_, colorOf(d, &SkinObject::bgColor, GetSysColor(COLOR_WINDOW)));
    replaceBrush(readOnly_, d ? d->readOnlyBgColor() : GetSysColor(COLOR_BTNFACE));
}

// Only for a rich-edit definition; EM_SETBKGNDCOLOR with wParam 0 uses the colour passed in
// lParam.
void EditSkinner::applyRichEditBackground()
{
    if (definition() && definition()->type() == kSkinRichEdit && window()) {
        SendMessageW(window(), EM_SETBKGNDCOLOR, 0, definition()->bgColor);
    }
}

// The brushes are made before attaching; the background is applied only after the attach succeeds.
bool EditSkinner::attach(HWND window)
{
    makeBrushes();
    if (!ScrolledControlSkinner::attach(window)) {
        return false;
    }
    applyRichEditBackground();
    return true;
}

SkinObject *EditSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = ScrolledControlSkinner::setSkin(definition);
    makeBrushes();
    applyRichEditBackground();
    return previous;
}

LRESULT EditSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // The parent reflects its colour messages about this edit here.
    if ((message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) && reinterpret_cast<HWND>(lp) == window() &&
        definition()) {
        auto *d = static_cast<ScrollControlDefinition *>(definition());
        HDC dc = reinterpret_cast<HDC>(wp);
        // Edits send WM_CTLCOLORSTATIC when read-only or disabled, and these get the read-only
        // colours and brush.
        if (message == WM_CTLCOLOREDIT) {
            return answerColors(dc, d->bgColor, d->textColor, edit_);
        }
        return answerColors(dc, d->readOnlyBgColor(), d->textColor, readOnly_);
    }
    return ScrolledControlSkinner::windowProc(message, wp, lp);
}

// ---- tree views and list views

TreeViewSkinner::TreeViewSkinner(WindowSkinner *container) : ScrolledControlSkinner(kSkinTreeView, container) {}

int32_t TreeViewSkinner::resyncKind() const { return kResyncTreeView; }

// The colours are applied later, when the posted WM_SKIN_REFRESH reaches windowProc.
bool TreeViewSkinner::attach(HWND window)
{
    if (!ScrolledControlSkinner::attach(window)) {
        return false;
    }
    PostMessageW(window, WM_SKIN_REFRESH, 0, 0);
    return true;
}

SkinObject *TreeViewSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = ScrolledControlSkinner::setSkin(definition);
    if (window()) {
        PostMessageW(window(), WM_SKIN_REFRESH, 0, 0);
    }
    return previous;
}

// Returns 1 for WM_SKIN_REFRESH even when the definition is not a TreeViewDefinition and no colour
// is set.
LRESULT TreeViewSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (message != WM_SKIN_REFRESH) {
        return ScrolledControlSkinner::windowProc(message, wp, lp);
    }
    // A dynamic_cast is used because the line colour exists only on TreeViewDefinition.
    if (auto *d = dynamic_cast<TreeViewDefinition *>(definition())) {
        SendMessageW(window(), TVM_SETTEXTCOLOR, 0, d->textColor);
        SendMessageW(window(), TVM_SETBKCOLOR, 0, d->bgColor);
        SendMessageW(window(), TVM_SETLINECOLOR, 0, d->lineColor);
        InvalidateRect(window(), nullptr, TRUE);
    }
    return 1;
}

ListViewSkinner::ListViewSkinner(WindowSkinner *container) : ScrolledControlSkinner(kSkinListView, container) {}

int32_t ListViewSkinner::resyncKind() const { return kResyncListView; }

// Turns the skinned thumb's tracked position into LVM_SCROLL. For example, real position 5 and
// tracked 12 in report view scrolls 7 × 16 = 112 pixels down.
LRESULT ListViewSkinner::trackThumb(int bar, int trackedPosition)
{
    SCROLLINFO real{};
    real.cbSize = sizeof real;
    real.fMask = SIF_ALL;
    auto realInfo = skinRealScrollFunctions().getScrollInfo;
    // When the real info cannot be read, the view does not scroll.
    if (realInfo ? !realInfo(window_, bar, &real) : !GetScrollInfo(window_, bar, &real)) {
        return 0;
    }
    int distance = trackedPosition - real.nPos;
    const DWORD type = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)) & LVS_TYPEMASK;
    // Report and list views scroll vertically by items; the bar counts lines of 16 pixels.
    constexpr int kLineHeight = 16;
    if (bar == SB_VERT && (type == LVS_REPORT || type == LVS_LIST)) {
        distance *= kLineHeight;
    }
    // With a zero distance no scroll message is sent.
    if (distance != 0) {
        SendMessageW(window_, LVM_SCROLL, bar == SB_HORZ ? distance : 0, bar == SB_VERT ? distance : 0);
    }
    // After scrolling, the skinned thumb is set back to the control's real position.
    resynchronise(bar);
    return 0;
}

// Owner-drawn list views are refused; the colours are applied at once through a sent, not posted,
// refresh.
bool ListViewSkinner::attach(HWND window)
{
    if (GetWindowLongW(window, GWL_STYLE) & LVS_OWNERDRAWFIXED) {
        return false;
    }
    if (!ScrolledControlSkinner::attach(window)) {
        return false;
    }
    SendMessageW(window, WM_SKIN_REFRESH, 0, 0);
    return true;
}

SkinObject *ListViewSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = ScrolledControlSkinner::setSkin(definition);
    if (window()) {
        SendMessageW(window(), WM_SKIN_REFRESH, 0, 0);
    }
    return previous;
}

LRESULT ListViewSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // While resyncing, thumb tracking is handled here from the skinned bar's track position and is
    // not passed on to the control.
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && LOWORD(wp) == SB_THUMBTRACK && resyncs()) {
        SCROLLINFO skinned{};
        skinned.cbSize = sizeof skinned;
        skinned.fMask = SIF_TRACKPOS;
        const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
        skinSbGetScrollInfo(window_, bar, &skinned);
        return trackThumb(bar, skinned.nTrackPos);
    }
    if (message != WM_SKIN_REFRESH) {
        return ScrolledControlSkinner::windowProc(message, wp, lp);
    }
    // Both the background and the text background take bgColor.
    if (SkinObject *d = definition()) {
        SendMessageW(window(), LVM_SETBKCOLOR, 0, d->bgColor);
        SendMessageW(window(), LVM_SETTEXTBKCOLOR, 0, d->bgColor);
        SendMessageW(window(), LVM_SETTEXTCOLOR, 0, d->textColor);
        InvalidateRect(window(), nullptr, TRUE);
    }
    return 1;
}

#endif
