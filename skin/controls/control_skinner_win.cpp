// The control skinner base (Windows).
#ifdef _WIN32
#include <windows.h>

#include <vector>

#include "control_skinner.h"
#include "control_types.h"
#include "skin_definitions.h"
#include "skin_draw.h"
#include "skin_manager.h"

namespace {
// Starts with every hook null, so show, hide and the tooltip's point test do nothing until
// setControlTooltipHooks is called. One set is shared by every control skinner.
ControlTooltipHooks gTooltip;

// Added to the flags given to modifyStyle, so SetWindowPos neither moves, sizes, reorders nor
// activates the control; only the caller's flags (a frame change, say) take effect.
constexpr UINT kPlacementFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
// Invalidates the whole window with its frame, erases it and paints it at once. RDW_INTERNALPAINT
// makes a paint happen even when nothing is invalid.
constexpr UINT kSkinRedrawFlags = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME;

HFONT toFont(ControlFontKeeper::Handle h) { return reinterpret_cast<HFONT>(h); }
ControlFontKeeper::Handle toHandle(HFONT f) { return reinterpret_cast<ControlFontKeeper::Handle>(f); }
}  // namespace

// Copies the hooks; a later call replaces all of the earlier ones, including any left null.
void setControlTooltipHooks(const ControlTooltipHooks &hooks) { gTooltip = hooks; }

// The owner window is taken once, here. Without a container it stays null, so definitionInOwner
// and tooltipDefinition find nothing.
ControlSkinner::ControlSkinner(int32_t typeCode, WindowSkinner *container)
    : ownerWindow_(container ? container->window() : nullptr), typeCode_(typeCode)
{
}

ControlSkinner::~ControlSkinner() = default;

// Null when there is no definition, or when it is not a text-style record.
TextStyleObject *ControlSkinner::textStyle() const { return dynamic_cast<TextStyleObject *>(definition_); }

// The owner's skinner is looked up through the manager at each call, and the control id is read
// from the window, so window_ must be set. The control's own type is tried first; only if no
// object has that id and type is the fallback type tried with the same id.
SkinObject *ControlSkinner::definitionInOwner() const
{
    if (window_ == nullptr || ownerWindow_ == nullptr) {
        return nullptr;
    }
    WindowSkinner *owner = SkinManager::instance().findSkinner(ownerWindow_);
    if (owner == nullptr || owner->definition() == nullptr) {
        return nullptr;
    }
    const int32_t id = static_cast<int32_t>(GetWindowLongW(window_, GWL_ID));
    SkinObject *found = findControlObject(owner->definition(), id, typeCode_);
    const int32_t fallback = skinControlFallbackType(typeCode_);
    if (found == nullptr && fallback != kSkinNone) {
        found = findControlObject(owner->definition(), id, fallback);
    }
    return found;
}

// True only when the window was moved. On attach, the font is posted with a redraw only when no
// position is set, because MoveWindow with TRUE repaints anyway; on a skin change the font goes
// through the overridable giveFontOnSkinChange.
bool ControlSkinner::applyDefinitionPlacement(bool attaching)
{
    TextStyleObject *style = textStyle();
    if (style == nullptr) {
        return false;
    }
    if (style->hasFontSet() && style->fontHandle != nullptr) {
        if (attaching) {
            postSkinFont(static_cast<HFONT>(style->fontHandle), !style->hasPositionSet());
        } else {
            giveFontOnSkinChange(static_cast<HFONT>(style->fontHandle));
        }
    }
    if (style->hasPositionSet()) {
        const SkinRect &at = style->rect;
        MoveWindow(window_, at.left, at.top, at.width(), at.height(), TRUE);
        return true;
    }
    return false;
}

// A parent answering WM_SKIN_QUERY_EXCLUDE with nonzero keeps the control unskinned. The owner's
// definition is applied before the base attach, so definition_ is set by the time the base
// attaches.
bool ControlSkinner::attach(HWND window)
{
    if (window == nullptr || !IsWindow(window)) {
        return false;
    }
    // A combo box's drop-down list lies on the desktop, which is no window of the program's.
    HWND parent = GetParent(window);
    if (parent == GetDesktopWindow()) {
        parent = nullptr;
    }
    const WPARAM id = static_cast<WPARAM>(GetWindowLongW(window, GWL_ID));
    if (parent != nullptr && SendMessageW(parent, WM_SKIN_QUERY_EXCLUDE, id, reinterpret_cast<LPARAM>(window)) != 0) {
        return false;
    }
    // window_ is set only so that definitionInOwner can read the control id, and is cleared again
    // before the base attach is handed the window.
    window_ = window;
    SkinObject *child = definitionInOwner();
    window_ = nullptr;
    if (child != nullptr) {
        // The base's setSkin is called, not this class's override, which would look for the child
        // definition again and redraw a window not yet attached.
        WindowSkinner::setSkin(child);
    }
    if (!WindowSkinner::attach(window)) {
        return false;
    }
    if (child != nullptr) {
        applyDefinitionPlacement(true);
        return true;
    }
    // Without a child in the owner, whatever definition was already held (set before attach)
    // decides the font, which is posted with a redraw.
    TextStyleObject *style = textStyle();
    if (style != nullptr && style->hasFontSet() && style->fontHandle != nullptr) {
        postSkinFont(static_cast<HFONT>(style->fontHandle), true);
    }
    return true;
}

// The base stores the new definition first; until the control is attached nothing more is done.
// Once attached, the owner's child for this control replaces that definition. The final redraw is
// skipped only when applyDefinitionPlacement moved the window, since MoveWindow has already
// repainted it.
SkinObject *ControlSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = WindowSkinner::setSkin(definition);
    if (window_ == nullptr) {
        return previous;
    }
    if (SkinObject *child = definitionInOwner()) {
        WindowSkinner::setSkin(child);
        if (applyDefinitionPlacement(false)) {
            return previous;
        }
    } else {
        TextStyleObject *style = textStyle();
        if (style != nullptr && style->hasFontSet() && style->fontHandle != nullptr) {
            giveFontOnSkinChange(static_cast<HFONT>(style->fontHandle));
        } else {
            // With no skin font, the control's own font is given back without a redraw, as
            // RedrawWindow follows.
            restoreOwnFont(false);
        }
    }
    RedrawWindow(window_, nullptr, nullptr, kSkinRedrawFlags);
    return previous;
}

// Does nothing for types that take no font. The first skin font posts a read of the control's own
// font ahead of the WM_SETFONT, so the queue order makes the own font get read (at
// WM_SKIN_SAVE_FONT) before the skin font replaces it.
void ControlSkinner::postSkinFont(HFONT font, bool redraw)
{
    if (window_ == nullptr || !skinControlTakesFont(typeCode_)) {
        return;
    }
    if (font_.beginSkinFont(toHandle(font))) {
        PostMessageW(window_, WM_SKIN_SAVE_FONT, 0, 0);
    }
    PostMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
}

void ControlSkinner::sendSkinFont(HFONT font)
{
    if (window_ == nullptr || !skinControlTakesFont(typeCode_)) {
        return;
    }
    // Skin fonts posted before (by the attach, say) would arrive after this one and win, maybe
    // after their skin was let go: they are taken out of the queue first.
    dropQueuedSkinFonts();
    // The control's own font is read now, also when a posted read has not arrived yet (that
    // one would find the skin's font).
    if (font_.beginSkinFont(toHandle(font)) || !font_.hasOwnFont()) {
        // The own font is asked of the control's previous procedure, not of this skinner.
        font_.onOwnFontRead(static_cast<ControlFontKeeper::Handle>(callPrevious(WM_GETFONT, 0, 0)));
    }
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// PeekMessage with window_ also removes the child windows' messages; only this window's WM_SETFONT
// messages carrying a skin font are dropped. The rest are posted again, keeping their order among
// themselves, though they now sit behind messages posted meanwhile.
void ControlSkinner::dropQueuedSkinFonts()
{
    // A window's filter also takes the messages of its child windows (a combo box's edit):
    // those are theirs, and go back in their order. The posted reads of the own font stay:
    // one that arrives after the font was read, or after it was given back, changes nothing,
    // and a child's read must stay ahead of its font.
    MSG msg;
    std::vector<MSG> others;
    while (PeekMessageW(&msg, window_, WM_SETFONT, WM_SETFONT, PM_REMOVE | PM_NOYIELD)) {
        if (msg.hwnd != window_ || !font_.isSkinFont(static_cast<ControlFontKeeper::Handle>(msg.wParam))) {
            others.push_back(msg);
        }
    }
    for (const MSG &m : others) {
        PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
    }
}

// A font is given back only if one was kept, and never to a window already destroyed; it goes
// straight to the control's previous procedure.
void ControlSkinner::restoreOwnFont(bool redraw)
{
    if (window_ == nullptr) {
        return;
    }
    // Skin fonts still in the queue would reach the control after it got its own back.
    dropQueuedSkinFonts();
    ControlFontKeeper::Handle own = 0;
    if (font_.takeOwnFont(&own) && !destroyed_) {
        callPrevious(WM_SETFONT, reinterpret_cast<WPARAM>(toFont(own)), redraw ? TRUE : FALSE);
    }
}

// The own font is given back while window_ is still set, before the base detach.
void ControlSkinner::detach()
{
    if (window_ != nullptr && skinControlTakesFont(typeCode_)) {
        restoreOwnFont(true);
    }
    WindowSkinner::detach();
}

// For example, adding a bit the style already has, with nothing removed, leaves the style
// unchanged: nothing is written and false is returned. With positionFlags zero, the style is
// written but SetWindowPos is not called.
bool ControlSkinner::modifyStyle(DWORD remove, DWORD add, UINT positionFlags)
{
    const DWORD old = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
    const DWORD changed = (old & ~remove) | add;
    if (changed == old) {
        return false;
    }
    SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(changed));
    if (positionFlags != 0) {
        SetWindowPos(window_, nullptr, 0, 0, 0, 0, positionFlags | kPlacementFlags);
    }
    return true;
}

// The tooltip's look is the Tooltip object with control id 0 among the owner's definition's
// children. With no owner skinner there is none.
SkinObject *ControlSkinner::tooltipDefinition()
{
    WindowSkinner *owner = ownerWindow_ ? SkinManager::instance().findSkinner(ownerWindow_) : nullptr;
    if (owner == nullptr) {
        return nullptr;
    }
    return findControlObject(owner->definition(), 0, kSkinTooltip);
}

void ControlSkinner::showTooltip()
{
    if (gTooltip.show != nullptr) gTooltip.show(this);
}

void ControlSkinner::hideTooltip()
{
    if (gTooltip.hide != nullptr) gTooltip.hide(this);
}

// Acts only on the first mouse move after a leave. TME_LEAVE asks for a single WM_MOUSELEAVE, so
// tracking is started again after each leave, when hover_ has been reset. The hover look is
// painted before the tooltip is shown.
void ControlSkinner::startHover()
{
    if (hover_) {
        return;
    }
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, HOVER_DEFAULT};
    TrackMouseEvent(&track);
    hover_ = true;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    showTooltip();
}

// The tooltip stays when the pointer has moved into it, as told by the tooltip's point test; with
// no such hook it is hidden.
LRESULT ControlSkinner::onMouseLeave()
{
    if (!hover_) {
        return 0;
    }
    hover_ = false;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    POINT at;
    GetCursorPos(&at);
    if (gTooltip.holdsPoint == nullptr || !gTooltip.holdsPoint(this, at)) {
        hideTooltip();
    }
    return 0;
}

void ControlSkinner::onPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    if (dc == nullptr) {
        return;
    }
    paintThroughMemory(dc);
    EndPaint(window_, &ps);
}

// The whole client area is painted, whatever part was invalid. If the off-screen DC cannot be
// made, nothing reaches the window.
void ControlSkinner::paintThroughMemory(HDC dc)
{
    RECT client;
    GetClientRect(window_, &client);
    MemoryDC memory(dc, client.right, client.bottom);
    if (memory.isValid()) {
        paint(memory.dc());
        BitBlt(dc, 0, 0, client.right, client.bottom, memory.dc(), 0, 0, SRCCOPY);
    }
}

// The owner is told only while its window still exists, before the base handles the destruction.
void ControlSkinner::onNcDestroy()
{
    if (ownerWindow_ != nullptr && IsWindow(ownerWindow_)) {
        SendMessageW(ownerWindow_, WM_SKIN_CONTROL_DESTROYED, reinterpret_cast<WPARAM>(window_), 0);
    }
    WindowSkinner::onNcDestroy();
}

// WM_PAINT and WM_ERASEBKGND never reach the control's own procedure: the skin paints all of it,
// which covers any background. WM_UPDATEUISTATE is swallowed. Key and button presses hide the
// tooltip and are then passed on.
LRESULT ControlSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_UPDATEUISTATE:
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCDESTROY:
        onNcDestroy();
        return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        hideTooltip();
        break;
    case WM_MOUSEMOVE:
        startHover();
        break;
    case WM_MOUSELEAVE:
        onMouseLeave();
        break;
    // The posted read of the own font, which arrives before the skin font posted after it.
    case WM_SKIN_SAVE_FONT:
        font_.onOwnFontRead(static_cast<ControlFontKeeper::Handle>(callPrevious(WM_GETFONT, 0, 0)));
        return 0;
    default:
        break;
    }
    return WindowSkinner::windowProc(message, wp, lp);
}

#endif
