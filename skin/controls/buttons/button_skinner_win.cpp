// The push button, check box and radio button skinners (Windows).
#ifdef _WIN32
#include <windows.h>

#include <cstring>
#include <vector>

#include "button_skinners.h"
#include "rasterimage.h"
#include "control_paint.h"
#include "skin_definitions.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "skin_repository.h"

namespace {

// Longest label read for a push button, and below for a check box or radio, passed to
// skinWindowText.
constexpr int kPushTextChars = 300;
constexpr int kCheckTextChars = 200;
// Pixels between the tick box and the text.
constexpr int kTickGap = 2;
// Side used when an icon's size cannot be read.
constexpr int kDefaultIconSide = 32;
// A focused push button's dotted focus rectangle stands this far inside its edge, as the
// platform's does.
constexpr int kFocusInset = 3;

uint32_t styleOf(HWND w) { return static_cast<uint32_t>(GetWindowLongW(w, GWL_STYLE)); }

// Shrinks a rectangle by a look's margins to get the content area inside its nine-grid.
RECT inset(const RECT &r, const SkinRect &m) { return RECT{r.left + m.left, r.top + m.top, r.right - m.right, r.bottom - m.bottom}; }

// GetIconInfo hands back new bitmaps that the caller must delete; they are deleted here whether or
// not the size was read. An icon without a colour bitmap keeps the default size.
SIZE iconSize(HICON icon)
{
    SIZE size{kDefaultIconSide, kDefaultIconSide};
    ICONINFO info{};
    if (icon != nullptr && GetIconInfo(icon, &info)) {
        BITMAP bm{};
        if (info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
            size = SIZE{bm.bmWidth, bm.bmHeight};
        }
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    return size;
}

// Low word is the control ID and high word the notification, as a parent's WM_COMMAND expects.
WPARAM clickedCommand(HWND w) { return MAKEWPARAM(static_cast<WORD>(GetWindowLongW(w, GWL_ID)), BN_CLICKED); }

}  // namespace

// ---- PushButtonSkinner

bool PushButtonSkinner::attach(HWND window)
{
    // Owner-drawn buttons are refused before the base attaches, so they keep their own painting.
    if (window == nullptr || !buttonIsSkinned(styleOf(window))) {
        return false;
    }
    if (!ControlSkinner::attach(window)) {
        return false;
    }
    if (definition_ != nullptr) {
        // The window is shaped at once only when a definition is already present.
        updateRegion();
    }
    return true;
}

SkinObject *PushButtonSkinner::setSkin(SkinObject *definition)
{
    // A new skin brings a new normal image, so the region is rebuilt; before attach there is no
    // window to shape.
    SkinObject *previous = ControlSkinner::setSkin(definition);
    if (window_ != nullptr) {
        updateRegion();
    }
    return previous;
}

// Builds the window's shape from the normal look by drawing its nine-grid over the button face
// into an off-screen bitmap, then cutting away the key-coloured pixels. Returns null without a
// push definition or normal image, for an empty client area, or when the bitmap cannot be made or
// read.
HRGN PushButtonSkinner::pushRegion()
{
    ButtonDefinition *def = pushLikeDefinition();
    if (def == nullptr || !def->looks[kButtonNormal].image.isSet()) {
        return nullptr;
    }
    RECT client;
    GetClientRect(window_, &client);
    if (client.right <= 0 || client.bottom <= 0) {
        return nullptr;
    }
    HDC screen = GetDC(window_);
    MemoryDC memory(screen, client.right, client.bottom);
    // The screen DC only serves as the model for the memory DC and is released at once.
    ReleaseDC(window_, screen);
    if (!memory.isValid()) {
        return nullptr;
    }
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    skinFillRect(memory.dc(), client, face);
    skinDrawNineGrid(def->owner(), memory.dc(), client, def->looks[kButtonNormal].image, face, kSkinFill, false);
    HBITMAP bitmap = memory.releaseBitmap();
    RasterImage picture;
    const bool read = picture.CreateFromHBITMAP(bitmap, nullptr);
    // The bitmap is taken over from the memory DC and deleted once read into the picture.
    DeleteObject(bitmap);
    // A 16-bit picture's key pixels read as the key without the low bits its channels lack.
    const SkinRepository *skin = def->owner();
    const COLORREF key = skin ? keyColor_ & skin->imageKeyMask(def->looks[kButtonNormal].image.image) : keyColor_;
    return read ? skinRegionFromPicture(picture, key) : nullptr;
}

void PushButtonSkinner::updateRegion()
{
    if (window_ == nullptr || destroyed_) {
        return;
    }
    // Check boxes and radios not drawn as push buttons get no region, which clears any shape left
    // from before.
    HRGN region = drawnAsPush() ? pushRegion() : nullptr;
    // Nothing to set and nothing to clear, so SetWindowRgn is skipped.
    if (region == nullptr && region_ == nullptr) {
        return;
    }
    // The system owns what SetWindowRgn is given; the skinner keeps its own copy.
    HRGN copy = nullptr;
    if (region != nullptr) {
        copy = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(copy, region, nullptr, RGN_COPY);
    }
    if (region_ != nullptr) {
        DeleteObject(region_);
    }
    region_ = region;
    // A null copy removes the window's region.
    SetWindowRgn(window_, copy, TRUE);
}

// The current skin's object for this skinner's type code; null when no skin is current.
SkinObject *PushButtonSkinner::ownTypeDefinition()
{
    SkinRepository *skin = SkinManager::instance().currentSkin();
    return skin ? skin->findObjectByType(typeCode_) : nullptr;
}

void PushButtonSkinner::redrawNow()
{
    if (window_ == nullptr) return;
    // No erase is asked for, and UpdateWindow paints at once instead of waiting for the message
    // queue.
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
}

// Built at each paint: pushed and check come from the previous procedure, pressed and hover from
// the skinner's own flags. An indeterminate check counts as checked.
ButtonState PushButtonSkinner::buttonState()
{
    const LRESULT state = callPrevious(BM_GETSTATE, 0, 0);
    ButtonState s;
    s.enabled = IsWindowEnabled(window_) != FALSE;
    s.pushed = (state & BST_PUSHED) != 0;
    s.pressed = pressed_;
    s.hover = hover_;
    s.checked = (callPrevious(BM_GETCHECK, 0, 0) & (BST_CHECKED | BST_INDETERMINATE)) != 0;
    s.focused = GetFocus() == window_;
    // Read at each paint: the dialog manager moves the default with BM_SETSTYLE, which need not
    // announce the change.
    s.isDefault = typeCode_ == kSkinButton && (styleOf(window_) & button_style::kTypeMask) == BS_DEFPUSHBUTTON;
    return s;
}

bool PushButtonSkinner::drawnAsPush() const
{
    // Push buttons always; check boxes and radios only with the push-like style.
    return typeCode_ == kSkinButton || (styleOf(window_) & button_style::kPushLike) != 0;
}

// A push button uses its own definition. A push-like check box or radio looks, in order, for the
// button named by its check definition, then the object named PushLikeButton, then the skin's
// first button definition. A candidate that is not of button type is passed over; null when none
// fits.
ButtonDefinition *PushButtonSkinner::pushLikeDefinition()
{
    if (definition_ == nullptr) return nullptr;
    if (definition_->type() == kSkinButton) return static_cast<ButtonDefinition *>(definition_);
    SkinRepository *skin = definition_->owner();
    if (skin == nullptr) return nullptr;
    SkinObject *found = nullptr;
    if (auto *check = dynamic_cast<CheckBoxDefinition *>(definition_)) {
        // The name field need not end in a zero, so it is copied into a buffer one byte longer
        // whose last byte stays zero.
        char name[kSkinShortTextBytes + 1] = {};
        std::memcpy(name, check->pushLikeName, kSkinShortTextBytes);
        if (name[0] != '\0') found = skin->findObject(name);
    }
    if (found == nullptr || found->type() != kSkinButton) found = skin->findObject("PushLikeButton");
    if (found == nullptr || found->type() != kSkinButton) found = skin->findObjectByType(kSkinButton);
    return found != nullptr && found->type() == kSkinButton ? static_cast<ButtonDefinition *>(found) : nullptr;
}

void PushButtonSkinner::paint(HDC dc)
{
    RECT client;
    GetClientRect(window_, &client);
    if (drawnAsPush()) {
        drawPush(dc, client);
    } else {
        drawCheck(dc, client);
    }
}

// Draws an icon, a bitmap or the label, chosen in that order from the style, and only one of them.
// Each is placed at its natural size inside area by alignButtonContent. Nothing is drawn without
// an image handle or a label.
void PushButtonSkinner::drawContent(HDC dc, const RECT &area, const SkinTextEffect &text, bool pushLike, int maxChars)
{
    const uint32_t style = styleOf(window_);
    const SkinRect within = toSkinRect(area);
    if ((style & button_style::kIcon) != 0) {
        HICON icon = reinterpret_cast<HICON>(callPrevious(BM_GETIMAGE, IMAGE_ICON, 0));
        if (icon == nullptr) return;
        const SIZE size = iconSize(icon);
        const RECT at = toRECT(alignButtonContent(within, size.cx, size.cy, style, pushLike));
        // The disabled drawing follows the WS_DISABLED style bit.
        UINT flags = DST_ICON | ((style & WS_DISABLED) ? DSS_DISABLED : 0);
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, at.left, at.top, size.cx, size.cy, flags);
        return;
    }
    if ((style & button_style::kBitmap) != 0) {
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(callPrevious(BM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP bm{};
        if (bitmap == nullptr || !GetObjectW(bitmap, sizeof bm, &bm)) return;
        const RECT at = toRECT(alignButtonContent(within, bm.bmWidth, bm.bmHeight, style, pushLike));
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, bitmap);
        // The bitmap is copied at its full size.
        BitBlt(dc, at.left, at.top, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        return;
    }
    const std::wstring label = skinWindowText(window_, maxChars);
    if (label.empty()) return;
    ControlFontSelection font(window_, dc);
    // Transparent mode draws the label over the skin image without filling behind it.
    SetBkMode(dc, TRANSPARENT);
    const UINT format = buttonTextFormat(style, skinIsRightToLeft(window_));
    // Measured with the final format, so wrapped multi-line text gives the height that alignment
    // uses.
    const SIZE size = skinMeasureText(dc, label, area, format);
    const RECT at = toRECT(alignButtonContent(within, size.cx, size.cy, style, pushLike));
    skinStyledText(dc, text, at, label.c_str(), static_cast<int>(label.size()), format);
}

// The parent's background goes down first, so key-coloured pixels of the image show the parent.
// Without a definition a plain button-face fill is used. Push buttons and push-like controls pick
// their look by different rules.
void PushButtonSkinner::drawPush(HDC dc, const RECT &client)
{
    skinPaintParentBackground(window_, dc);
    ButtonDefinition *def = pushLikeDefinition();
    if (def == nullptr) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    bool has[kPushLookCount];
    for (int i = 0; i < kPushLookCount; ++i) has[i] = def->looks[i].image.isSet();
    const ButtonState s = buttonState();
    const int look = typeCode_ == kSkinButton ? pushButtonLook(s, has) : pushLikeLook(s, has);
    const SkinLook &chosen = def->looks[look];
    skinDrawKeyedNineGrid(def->owner(), dc, client, chosen.image, keyColor_);
    // pushLike true: content without alignment bits is centred within the look's margins.
    drawContent(dc, inset(client, chosen.margins), chosen.text, true, kPushTextChars);
    // The look alone may hardly differ with the focus: the keyboard's place shows as the
    // platform's buttons show it, unless the window's keyboard cues are hidden.
    const bool cuesHidden = (SendMessageW(window_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
    if (s.focused && !cuesHidden) {
        RECT mark{client.left + kFocusInset, client.top + kFocusInset, client.right - kFocusInset,
                  client.bottom - kFocusInset};
        // A button too small for the inset gets no focus mark.
        if (mark.right > mark.left && mark.bottom > mark.top) {
            // DrawFocusRect's dots take the DC's text and background colours, fixed here to black
            // and white.
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            DrawFocusRect(dc, &mark);
        }
    }
}

// The background fills the whole client, the tick box takes one side and the text the rest. A
// transparent definition paints the parent first and keys out the background; otherwise the
// background is drawn over the button face.
void PushButtonSkinner::drawCheck(HDC dc, const RECT &client)
{
    auto *def = dynamic_cast<CheckBoxDefinition *>(definition_);
    if (def == nullptr) {
        skinPaintParentBackground(window_, dc);
        return;
    }
    bool bg[kCheckLooks], tick[kCheckLooks];
    for (int i = 0; i < kCheckLooks; ++i) {
        bg[i] = def->looks[i].background.isSet();
        tick[i] = def->looks[i].tick.isSet();
    }
    const ButtonState s = buttonState();
    const CheckLookChoice choice = checkLook(s, typeCode_ == kSkinRadio, bg, tick);
    const SkinNineGrid &background = def->looks[choice.background].background;
    if (def->transparent != 0) {
        skinPaintParentBackground(window_, dc);
        skinDrawKeyedNineGrid(def->owner(), dc, client, background, keyColor_);
    } else {
        skinDrawNineGrid(def->owner(), dc, client, background, GetSysColor(COLOR_BTNFACE), kSkinFill, false);
    }
    const SkinNineGrid &mark = def->looks[choice.tick].tick;
    const uint32_t style = styleOf(window_);
    // With no tick image the box is 13 pixels each way.
    const int side = mark.isSet() ? mark.source.width() : 13;
    const int height = mark.isSet() ? mark.source.height() : 13;
    RECT box = client;
    RECT text = client;
    // kLeftText puts the text first, so the box moves to the right edge.
    if ((style & button_style::kLeftText) != 0) {
        box.left = client.right - side;
        text.right = box.left - kTickGap;
    } else {
        box.right = client.left + side;
        text.left = box.right + kTickGap;
    }
    // Only the vertical bits are passed, so the box stays at its edge horizontally; with no
    // vertical bits it is centred vertically.
    const SkinRect placed = alignButtonContent(toSkinRect(box), side, height, style & button_style::kVCenter, false);
    box = toRECT(placed);
    skinDrawKeyedNineGrid(def->owner(), dc, box, mark, keyColor_);
    // The text's look follows the tick's choice, not the background's.
    drawContent(dc, text, def->looks[choice.tick].text, false, kCheckTextChars);
}

// Runs this kind's click action and repaints, then posts BN_CLICKED, so the parent handles it
// after the new state is in place.
void PushButtonSkinner::click()
{
    clickAction();
    redrawNow();
    PostMessageW(GetParent(window_), WM_COMMAND, clickedCommand(window_), reinterpret_cast<LPARAM>(window_));
}

LRESULT PushButtonSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    // Focus changes only repaint; the previous procedure never receives them.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        redrawNow();
        return 0;
    case WM_ENABLE:
    case WM_SETTEXT:
    case BM_SETSTATE:
    case WM_UPDATEUISTATE: {  // the keyboard cues shown or hidden: the focus rectangle with them
        // These reach the previous procedure first, so the state they change is in place when the
        // skin repaints.
        const LRESULT result = callPrevious(message, wp, lp);
        redrawNow();
        return result;
    }
    // Answered by the previous procedure directly, bypassing the base.
    case BM_GETCHECK:
        return callPrevious(message, wp, lp);
    // A new size needs a region drawn at that size.
    case WM_SIZE: {
        const LRESULT result = callPrevious(message, wp, lp);
        updateRegion();
        return result;
    }
    case WM_STYLECHANGED:
        // Only a GWL_STYLE change can turn push-like drawing on or off; the message then goes on
        // to the base.
        if (wp == static_cast<WPARAM>(GWL_STYLE)) {
            updateRegion();
        }
        break;
    case BM_SETCHECK: {
        // Redraw is off around the previous procedure so its own drawing of the check stays
        // hidden; the skin repaints afterwards.
        callPrevious(WM_SETREDRAW, FALSE, 0);
        const LRESULT result = callPrevious(message, wp, lp);
        callPrevious(WM_SETREDRAW, TRUE, 0);
        redrawNow();
        return result;
    }
    // The space bar presses as the mouse does and clicks on release; other keys go on to the base.
    case WM_KEYDOWN:
        if (wp != VK_SPACE) break;
        pressed_ = true;
        redrawNow();
        return 0;
    case WM_KEYUP:
        if (wp != VK_SPACE) break;
        // A release without the press (the key went down elsewhere) is no click.
        if (pressed_) {
            pressed_ = false;
            click();
        }
        return 0;
    case WM_CHAR:
    case WM_DEADCHAR:
        // A character typed while the mouse holds the button cancels the press without a click.
        if (GetCapture() == window_) {
            ReleaseCapture();
            pressed_ = false;
            redrawNow();
        }
        break;
    case WM_MOUSEMOVE:
        // While the mouse holds the button, pressed_ follows whether the cursor is inside, so
        // dragging out shows it released. Coordinates pass through short to keep negative values
        // left of or above the client area.
        if ((wp & MK_LBUTTON) != 0 && GetCapture() == window_) {
            RECT client;
            GetClientRect(window_, &client);
            const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            const bool inside = PtInRect(&client, at) != FALSE;
            if (inside != pressed_) {
                pressed_ = inside;
                redrawNow();
            }
            return 0;
        }
        break;
    // The press is handled here in full; the previous procedure does not see it.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        hideTooltip();
        // Pressed first: the focus that the click gives is not a keyboard move into a group.
        pressed_ = true;
        SetFocus(window_);
        SetCapture(window_);
        redrawNow();
        return 0;
    case WM_LBUTTONUP:
        // A release clicks only inside the client area and only while this window holds the
        // capture taken on the press.
        if (GetCapture() == window_) {
            ReleaseCapture();
            RECT client;
            GetClientRect(window_, &client);
            const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            pressed_ = false;
            if (PtInRect(&client, at)) {
                click();
            } else {
                redrawNow();
            }
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // lp names the window taking the capture; losing it to another window drops the press, so
        // no later release can click.
        if (pressed_ && reinterpret_cast<HWND>(lp) != window_) {
            pressed_ = false;
            redrawNow();
        }
        break;
    default:
        break;
    }
    return ControlSkinner::windowProc(message, wp, lp);
}

// ---- ButtonSkinner

bool ButtonSkinner::isDefault() const
{
    return window_ != nullptr && (styleOf(window_) & button_style::kTypeMask) == BS_DEFPUSHBUTTON;
}

LRESULT ButtonSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_SETTEXT: {
        // The button's own procedure would paint the new text over the skin.
        const LONG style = GetWindowLongW(window_, GWL_STYLE);
        // Clearing WS_VISIBLE for the call keeps the previous procedure from drawing; the style is
        // restored after it, then a full repaint with erase follows.
        SetWindowLongW(window_, GWL_STYLE, style & ~WS_VISIBLE);
        const LRESULT result = callPrevious(message, wp, lp);
        SetWindowLongW(window_, GWL_STYLE, style);
        InvalidateRect(window_, nullptr, TRUE);
        UpdateWindow(window_);
        return result;
    }
    default:
        break;
    }
    return PushButtonSkinner::windowProc(message, wp, lp);
}

// ---- CheckBoxSkinner and RadioButtonSkinner

void CheckBoxSkinner::clickAction()
{
    const uint32_t style = styleOf(window_);
    const int current = static_cast<int>(callPrevious(BM_GETCHECK, 0, 0));
    // Non-auto check boxes get their current state back, so no BM_SETCHECK is sent.
    const int next = nextCheckState(style, current);
    if (next != current) {
        // Sent through the window's procedure rather than callPrevious, so the BM_SETCHECK case of
        // windowProc handles the repaint.
        SendMessageW(window_, BM_SETCHECK, static_cast<WPARAM>(next), 0);
    }
}

void RadioButtonSkinner::clickAction()
{
    // Only auto radio buttons change checks on their own.
    if ((styleOf(window_) & button_style::kTypeMask) != button_style::kAutoRadio) return;
    HWND parent = GetParent(window_);
    std::vector<HWND> windows;
    std::vector<RadioSibling> siblings;
    size_t self = 0;
    // Lists every child of the parent in window order with its WS_GROUP bit and whether it answers
    // as a radio, noting this button's place among them.
    for (HWND w = GetWindow(parent, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == window_) self = windows.size();
        windows.push_back(w);
        const bool radio = (SendMessageW(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
        siblings.push_back(RadioSibling{(GetWindowLongW(w, GWL_STYLE) & WS_GROUP) != 0, radio});
    }
    // Checks this button and unchecks every other radio in its group.
    for (const auto &check : radioGroupChecks(siblings, self)) {
        SendMessageW(windows[check.first], BM_SETCHECK, static_cast<WPARAM>(check.second), 0);
    }
}

// The left mouse button counts as up when GetKeyState's high bit is clear. Together with pressed_,
// which WM_LBUTTONDOWN sets before SetFocus, this leaves out focus gained by a mouse press.
LRESULT RadioButtonSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // The dialog manager moves the focus through a group with the arrow keys: an unchecked
    // auto radio button that gets the focus without a mouse click is chosen, as the platform's is.
    if (message == WM_SETFOCUS && !pressed_ && (GetKeyState(VK_LBUTTON) & 0x8000) == 0 &&
        (styleOf(window_) & button_style::kTypeMask) == button_style::kAutoRadio &&
        callPrevious(BM_GETCHECK, 0, 0) == BST_UNCHECKED) {
        // click() checks this button, clears the rest of its group and notifies the parent; the
        // focus message does not reach the base.
        click();
        return 0;
    }
    return PushButtonSkinner::windowProc(message, wp, lp);
}

#endif
