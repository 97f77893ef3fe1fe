// The parts of a skinned frame (Windows).
#ifdef _WIN32
#include "frame_part_objects.h"

#include <commctrl.h>

#include "frame_nonclient.h"
#include "frame_skinner.h"
#include "skin_classes.h"
#include "skin_draw.h"
#include "skin_repository.h"

namespace {

// GetWindowTextW gets a buffer one longer than this, so a caption shows at most this many
// characters.
constexpr int kWindowTextChars = 300;
constexpr UINT kOwnerDrawStatic = 5;  // ODT_STATIC
constexpr UINT kOwnerDrawState = 0x20;
// Sent as itemID after the cast to unsigned, so it arrives as the all-ones value.
constexpr int32_t kDrawAllItems = -1;
// The text request's record: its flags, and the longest string resource it may name.
constexpr UINT kTooltipRequestFlags = 1;
// LoadStringW receives one more than this for the terminator, so a loaded string keeps at most 100
// characters.
constexpr int kTooltipResourceChars = 100;

RECT toRect(const SkinRect &r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// A null definition gives a null repository, which the draw calls receive as it is.
const SkinRepository *repositoryOf(const SkinObject *definition) { return definition ? definition->owner() : nullptr; }

// Skin value 1 picks centre and 2 right; any other value, negatives included, falls back to left.
UINT horizontalAlignment(int32_t value)
{
    switch (value) {
    case 1: return DT_CENTER;
    case 2: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

// Same mapping as the horizontal one: 1 centre, 2 bottom, anything else top.
UINT verticalAlignment(int32_t value)
{
    switch (value) {
    case 1: return DT_VCENTER;
    case 2: return DT_BOTTOM;
    default: return DT_TOP;
    }
}

// Unite and every value without its own case map to RGN_OR; CutThenUnite arrives here after
// combineRegion has cut its rectangle, so it unites too.
int combineMode(RegionCombine c)
{
    switch (c) {
    case RegionCombine::Intersect: return RGN_AND;
    case RegionCombine::Subtract: return RGN_DIFF;
    case RegionCombine::ExclusiveOr: return RGN_XOR;
    default: return RGN_OR;
    }
}

}  // namespace

HRGN fittedPictureRegion(const SkinResolvedPicture &resolved, int32_t mode, const RECT &target)
{
    HRGN source = static_cast<HRGN>(resolved.region);
    // A picture without a region or without a size covers its whole target; the size check also
    // keeps the scale factors below from dividing by zero.
    if (source == nullptr || resolved.width <= 0 || resolved.height <= 0) {
        return CreateRectRgnIndirect(&target);
    }
    // Natural mode keeps the picture's region at its own size, moves it to the target's top-left
    // corner and clips it to the target.
    if (mode == kSkinPictureNatural) {
        HRGN moved = CreateRectRgn(0, 0, 0, 0);
        // Copied first so the resolved picture's own region is not moved.
        CombineRgn(moved, source, nullptr, RGN_COPY);
        OffsetRgn(moved, target.left, target.top);
        // Only the part of the picture that fits the target is drawn.
        HRGN clip = CreateRectRgnIndirect(&target);
        CombineRgn(moved, moved, clip, RGN_AND);
        DeleteObject(clip);
        return moved;
    }
    if (mode == kSkinPictureTiled) {
        return skinTiledRegion(source, resolved.width, resolved.height, target);
    }
    // Any other mode stretches: a 20x10 picture into a 60x10 target gives sx 3 and sy 1, with the
    // scaled region placed at the target's corner.
    const float sx = static_cast<float>(target.right - target.left) / static_cast<float>(resolved.width);
    const float sy = static_cast<float>(target.bottom - target.top) / static_cast<float>(resolved.height);
    HRGN scaled = skinScaledRegion(source, sx, sy, target.left, target.top);
    // A failed scaling falls back to the whole target.
    return scaled ? scaled : CreateRectRgnIndirect(&target);
}

HRGN skinFrameRegion(const BorderedDefinition &d, int32_t width, int32_t height)
{
    // The pieces are taken from the definition on each call and laid out for the given size; only
    // the active pictures are used.
    const FramePieces pieces = layoutFramePieces(designPieces(d), width, height);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < kPieceCount; ++i) {
        const RECT r = toRect(pieces[i]);
        // A piece without a picture is taken whole as a rectangle; the shape is the union of every
        // piece, the centre included.
        const int32_t picture = framePictureIndex(d, i, true);
        HRGN piece = picture >= 0 ? fittedPictureRegion(d.resolved[picture], d.pictures[picture].mode, r)
                                  : CreateRectRgnIndirect(&r);
        CombineRgn(region, region, piece, RGN_OR);
        // Each piece region is deleted once merged; the caller owns the returned region.
        DeleteObject(piece);
    }
    return region;
}

// ---- FramePart

void FramePart::layout(SkinSize window, SkinSize reference)
{
    // A part without an area definition keeps its rectangle unchanged.
    if (area() == nullptr) return;
    // The design rectangle is placed by its anchor, relative to the reference size the definition
    // was drawn for.
    const SkinRect r = skinPlacePart(area()->rect, area()->anchor, window.width, window.height, reference.width,
                                     reference.height);
    rect = toRect(r);
}

int32_t FramePart::partId() const { return area() ? area()->partId : 0; }

bool FramePart::shown() const
{
    HWND w = window();
    // A hidden part, one without an owner window or one without a definition is never shown, so it
    // neither hits nor paints.
    if (!visible || w == nullptr || area() == nullptr) return false;
    const auto *framed = dynamic_cast<const FramedSkinner *>(owner);
    // A skinner that is not framed counts as having the active look.
    const SkinWindowState state{IsIconic(w) != FALSE, IsZoomed(w) != FALSE, framed ? framed->activeLook() : true,
                                IsWindowEnabled(w) != FALSE};
    return skinPartShown(area()->visibility, state);
}

bool FramePart::hits(SkinPoint p) const
{
    // The rectangle is in window coordinates, the same ones frameWindowPoint produces.
    return shown() && skinRectContains(SkinRect{rect.left, rect.top, rect.right, rect.bottom}, p);
}

SkinObject *FramePart::setSkin(SkinObject *definition)
{
    SkinObject *previous = SkinPart::setSkin(definition);
    const auto *a = dynamic_cast<const AreaDefinition *>(definition);
    // A definition that is not an area clears the tooltip text.
    setTooltipText(a ? TextConverter(a->tooltip).wide() : nullptr);
    return previous;
}

std::wstring FramePart::tooltipText(int, int)
{
    // Holds the part while the window answers, since the handler may drop the part's last owner.
    const std::shared_ptr<FramePart> hold = weak_from_this().lock();
    HWND w = window();
    if (w == nullptr) return tooltip_;
    // The request is shaped as a tooltip control's TTN_GETDISPINFOW notification, so the window
    // can fill it as it would for a tooltip; it goes out with the part id in wParam.
    NMTTDISPINFOW request{};
    const SkinPartTooltipHooks &hooks = skinPartTooltipHooks();
    request.hdr.hwndFrom = hooks.window ? hooks.window() : nullptr;
    request.hdr.idFrom = static_cast<UINT_PTR>(partId());
    request.hdr.code = TTN_GETDISPINFOW;
    request.uFlags = kTooltipRequestFlags;
    SendMessageW(w, kPartTooltipText, static_cast<WPARAM>(partId()), reinterpret_cast<LPARAM>(&request));
    // A module handle means lpszText carries a string resource id; a string that cannot be loaded
    // falls back to the area's own text.
    if (request.hinst != nullptr) {
        wchar_t text[kTooltipResourceChars + 1] = L"";
        const UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(request.lpszText));
        if (LoadStringW(request.hinst, id, text, kTooltipResourceChars + 1) > 0) return text;
        return tooltip_;
    }
    // LPSTR_TEXTCALLBACKW ("ask again") and a resource id without its module name no text.
    const bool pointsAtText = request.lpszText != LPSTR_TEXTCALLBACKW && !IS_INTRESOURCE(request.lpszText);
    if (pointsAtText) return request.lpszText;
    // The buffer's last element is forced to a terminator so a fill without one stays inside the
    // record.
    request.szText[sizeof request.szText / sizeof request.szText[0] - 1] = L'\0';
    // An empty buffer means the window gave nothing, and the area's own tooltip text is used.
    if (request.szText[0] != L'\0') return request.szText;
    return tooltip_;
}

void FramePart::notify(UINT message, SkinPoint p)
{
    // Keeps the part alive until SendMessageW returns; afterwards owner may be null, which callers
    // check.
    const std::shared_ptr<FramePart> hold = weak_from_this().lock();
    // The point goes out relative to the part's corner: 105,12 in a part at 100,10 is sent as 5,2.
    const LPARAM at = MAKELPARAM(p.x - rect.left, p.y - rect.top);
    SendMessageW(window(), message, static_cast<WPARAM>(partId()), at);
}

void FramePart::repaint() const
{
    // A framed skinner rebuilds its frame bitmap before the part's rectangle is repainted.
    if (auto *framed = dynamic_cast<FramedSkinner *>(owner)) framed->markFrameDirty();
    if (owner) owner->repaintNonClient(rect);
}

bool FramePart::mouse(UINT message, SkinPoint p)
{
    // Only a part that is shown and holds the point notifies the window.
    if (!hits(p)) return false;
    switch (message) {
    case WM_MOUSEMOVE: notify(kPartMouseMove, p); break;
    case WM_LBUTTONDOWN: notify(kPartLButtonDown, p); break;
    case WM_RBUTTONDOWN: notify(kPartRButtonDown, p); break;
    case WM_LBUTTONUP: notify(kPartLButtonUp, p); break;
    case WM_RBUTTONUP: notify(kPartRButtonUp, p); break;
    case WM_LBUTTONDBLCLK: notify(kPartLButtonDblClk, p); break;
    default: break;
    }
    // Always answers false: the base part reports the mouse but never takes it.
    return false;
}

// ---- AreaPart

void AreaPart::paint(HDC dc)
{
    if (!shown()) return;
    const RECT r = rect;
    skinDrawPicture(repositoryOf(definition_), dc, r, area()->picture, area()->bgColor, kSkinNoFill, false);
}

// ---- CaptionButtonPart

SkinObject *CaptionButtonPart::setSkin(SkinObject *definition)
{
    SkinObject *previous = FramePart::setSkin(definition);
    // The hit shape is resolved anew for each definition; without a button definition it stays
    // reset and the whole rectangle is the hit area.
    hitPicture_.reset();
    if (const CaptionButtonDefinition *b = button()) {
        // The model is replaced by a fresh one, toggling when the definition's toggle value is
        // nonzero.
        model_ = CaptionButtonModel(b->toggle != 0);
        // The hit shape is the hover picture, else the pressed one, else the normal picture.
        const SkinPicture &shape = b->hover.isSet() ? b->hover : b->pressed.isSet() ? b->pressed : b->picture;
        hitPicture_.resolve(b->owner(), shape);
    }
    return previous;
}

void CaptionButtonPart::setEnabledByStyle(uint32_t style)
{
    if (button()) model_.setEnabled(captionButtonEnabled(button()->kind, style));
    // state mirrors the model's enabled flag as 1 or 0; without a definition the flag keeps its
    // earlier value.
    state = model_.enabled() ? 1 : 0;
}

void CaptionButtonPart::paint(HDC dc)
{
    const CaptionButtonDefinition *b = button();
    if (b == nullptr || !shown()) return;
    const RECT r = rect;
    // The icon button draws the window's own icon at the part's top-left corner instead of a
    // picture.
    if (b->kind == kCaptionIcon) {
        skinDrawWindowIcon(window(), dc, POINT{r.left, r.top});
        return;
    }
    const SkinPicture *picture = &b->picture;
    switch (model_.look()) {
    case CaptionButtonModel::Look::Hover: picture = &b->hover; break;
    case CaptionButtonModel::Look::Pressed: picture = &b->pressed; break;
    case CaptionButtonModel::Look::Disabled: picture = &b->disabled; break;
    default: break;
    }
    // A look without its own picture falls back to the normal one.
    if (!picture->isSet()) picture = &b->picture;
    // Drawn keyed by the owner's key colour, or by the default key colour when the part has no
    // owner.
    const COLORREF key = owner ? owner->keyColor() : kSkinDefaultKeyColor;
    skinDrawKeyedPicture(repositoryOf(b), dc, r, *picture, key);
}

bool CaptionButtonPart::inHitArea(SkinPoint p) const
{
    // A disabled button has no hit area.
    if (!hits(p) || !model_.enabled()) return false;
    // The picture's region narrows the hit area only when the owner shapes its window by region;
    // the point is tested relative to the part's corner.
    if (owner && owner->usesRegion() && hitPicture_.region != nullptr) {
        return PtInRegion(static_cast<HRGN>(hitPicture_.region), p.x - rect.left, p.y - rect.top) != FALSE;
    }
    return true;
}

int32_t CaptionButtonPart::hitCode(SkinPoint p) const { return inHitArea(p) ? kHitCaption : 0; }

bool CaptionButtonPart::mouse(UINT message, SkinPoint p)
{
    // The hit is decided before the notification, whose handler may change the window.
    const bool inside = inHitArea(p);
    // Held across the notification, whose handler may let the part go.
    const std::shared_ptr<FramePart> hold = weak_from_this().lock();
    FramePart::mouse(message, p);
    // A handler that made the parts anew or detached the skinner leaves no owner, and the part
    // then stops.
    if (owner == nullptr) return false;
    bool changed = false;
    bool took = inside;
    switch (message) {
    case WM_MOUSEMOVE:
        changed = model_.pointerMove(inside);
        // The timer is restarted on each move over the button; onTimer polls the cursor to notice
        // when it has left.
        if (inside && timerId != 0) SetTimer(window(), timerId, kCaptionButtonTimerMs, nullptr);
        // The tooltip is armed once the pointer comes onto the button.
        if (inside != pointerOn_) {
            pointerOn_ = inside;
            if (inside) {
                showTooltip();
            } else {
                hideTooltip();
            }
        }
        // A move is never reported as taken.
        took = false;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (inside) hideTooltip();
        changed = model_.buttonDown(inside);
        const int32_t kind = button() ? button()->kind : kCaptionCommand;
        const bool systemMenu = kind == kCaptionIcon || kind == kCaptionSystemMenu;
        // On the icon or system-menu button a double click, or two presses within the model's
        // second-press interval, posts a close; pointerLeft clears hover and pressed so the button
        // is not left drawn pressed.
        if (inside && systemMenu && (model_.secondPressAt(GetTickCount()) || message == WM_LBUTTONDBLCLK)) {
            model_.pointerLeft();
            PostMessageW(window(), WM_SYSCOMMAND, SC_CLOSE, 0);
            changed = true;
        }
        if (inside && timerId != 0) SetTimer(window(), timerId, kCaptionButtonTimerMs, nullptr);
        break;
    }
    case WM_LBUTTONUP:
        // The action runs only when a press that began on the enabled button ends on it; buttonUp
        // reports the look change through changed.
        if (model_.buttonUp(inside, &changed)) runAction();
        break;
    case WM_RBUTTONDOWN:
        if (inside && button() && button()->kind == kCaptionSystemMenu) {
            PostMessageW(window(), WM_SKIN_SHOW_SYSTEM_MENU, 1, 0);
        }
        break;
    // Right button up and every other message are not taken.
    default: took = false; break;
    }
    // Repaints only when the look changed.
    if (changed) repaint();
    return took;
}

void CaptionButtonPart::onTimer()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    // While the cursor stays in the hit area the timer keeps running; once it leaves, the timer
    // stops, the tooltip hides, the look resets and kPartLeft goes out with the part id.
    if (inHitArea(frameWindowPoint(window(), cursor))) return;
    KillTimer(window(), timerId);
    pointerOn_ = false;
    hideTooltip();
    if (model_.pointerLeft()) repaint();
    SendMessageW(window(), kPartLeft, static_cast<WPARAM>(partId()), 0);
}

void CaptionButtonPart::runAction()
{
    HWND w = window();
    const int32_t kind = button() ? button()->kind : kCaptionCommand;
    // The action follows from the button kind and whether the window is maximised or minimised;
    // each is posted, so it runs after the mouse message is handled.
    switch (captionButtonAction(kind, IsZoomed(w) != FALSE, IsIconic(w) != FALSE)) {
    // A command button sends WM_COMMAND with the part id as the command id.
    case CaptionAction::Command: PostMessageW(w, WM_COMMAND, static_cast<WPARAM>(partId()), 0); break;
    case CaptionAction::Close: PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case CaptionAction::SystemMenu: PostMessageW(w, WM_SKIN_SHOW_SYSTEM_MENU, 1, 0); break;
    case CaptionAction::Maximize: PostMessageW(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0); break;
    case CaptionAction::Restore: PostMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0); break;
    case CaptionAction::Minimize: PostMessageW(w, WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
    }
}

// ---- CaptionTextPart

void CaptionTextPart::layout(SkinSize window, SkinSize reference)
{
    if (text() == nullptr) return;
    // Caption texts are placed by layoutCaptionText rather than by the area anchoring of
    // FramePart::layout.
    rect = toRect(layoutCaptionText(*text(), window, reference));
}

void CaptionTextPart::paint(HDC dc)
{
    const CaptionStaticDefinition *t = text();
    if (t == nullptr || !shown()) return;
    RECT r = rect;
    // An owner-drawn text is handed to the window as WM_DRAWITEM for a static control, with the
    // part id as control id, the frame DC and the part rectangle; nothing else is drawn.
    if (t->kind == CaptionStaticDefinition::kOwnerDrawn) {
        DRAWITEMSTRUCT item{};
        item.CtlType = kOwnerDrawStatic;
        item.CtlID = static_cast<UINT>(t->partId);
        item.itemID = static_cast<UINT>(kDrawAllItems);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = kOwnerDrawState;
        item.hwndItem = window();
        item.hDC = dc;
        item.rcItem = r;
        SendMessageW(window(), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return;
    }
    skinDrawPicture(repositoryOf(t), dc, r, t->picture, t->bgColor, kSkinNoFill, false);
    std::wstring caption;
    if (t->kind == CaptionStaticDefinition::kWindowText) {
        // A window without the full caption style shows no caption text.
        const auto *framed = dynamic_cast<const FramedSkinner *>(owner);
        if (framed && !drawsCaptionText(framed->realStyle())) return;
        wchar_t buffer[kWindowTextChars + 1] = {};
        // A failed read gives an empty caption rather than a negative length.
        const int length = GetWindowTextW(window(), buffer, kWindowTextChars + 1);
        caption.assign(buffer, static_cast<size_t>(length > 0 ? length : 0));
    } else {
        caption = TextConverter(t->text).wide();
    }
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | horizontalAlignment(t->alignH) |
                  verticalAlignment(t->alignV);
    // Right-to-left reading order follows the window's extended style.
    if (GetWindowLongW(window(), GWL_EXSTYLE) & WS_EX_RTLREADING) format |= DT_RTLREADING;
    // The font is made from the record on each paint, selected for the text, and the old font is
    // restored before the new one is deleted.
    HFONT font = skinFontFromRecord(t->font);
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    skinStyledText(dc, t->effect, r, caption.c_str(), static_cast<int>(caption.size()), format);
    if (previous) SelectObject(dc, previous);
    if (font) DeleteObject(font);
}

// A part without a definition never hits, so text() is dereferenced only when it is set.
int32_t CaptionTextPart::hitCode(SkinPoint p) const { return hits(p) ? captionTextHitCode(text()->kind) : 0; }

void CaptionTextPart::combineRegion(HRGN region)
{
    const CaptionStaticDefinition *t = text();
    if (t == nullptr) return;
    const RegionCombine how = regionCombineOf(t->combine);
    // A text whose combine value is none leaves the window region as it is.
    if (how == RegionCombine::None) return;
    HRGN own = fittedPictureRegion(t->resolvedPicture, t->picture.mode, rect);
    // CutThenUnite first removes the part's whole rectangle from the region and then unites the
    // text's picture shape, so inside the rectangle only that shape remains.
    if (how == RegionCombine::CutThenUnite) {
        HRGN box = CreateRectRgnIndirect(&rect);
        CombineRgn(region, region, box, RGN_DIFF);
        DeleteObject(box);
    }
    // The region passed in is changed in place; the text's own shape is deleted after use.
    CombineRgn(region, region, own, combineMode(how));
    DeleteObject(own);
}

std::shared_ptr<SkinPart> makeFramePart(WindowSkinner *, SkinObject *definition)
{
    // A definition of any other type makes no part, and null goes back to the caller.
    switch (definition->type()) {
    case kSkinCaptionButton: return std::make_shared<CaptionButtonPart>();
    case kSkinCaptionStatic: return std::make_shared<CaptionTextPart>();
    case kSkinArea: return std::make_shared<AreaPart>();
    default: return nullptr;
    }
}

#endif
