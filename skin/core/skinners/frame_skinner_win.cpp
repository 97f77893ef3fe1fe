// The frame and dialog skinners and the MDI-client skinner (Windows).
#ifdef _WIN32
#include "frame_skinner.h"

#include "frame_part_objects.h"
#include "frame_parts.h"
#include "skin_manager.h"
#include "skin_repository.h"

namespace {

// GetWindowTextW is given a buffer of kWindowTextChars + 1 wide characters, so a caption longer
// than 300 characters is drawn cut at that length.
constexpr int kWindowTextChars = 300;
// Moves, sizes, reorders and activates nothing: it only makes the system ask for the non-client
// size again (WM_NCCALCSIZE) and repaint the frame after a change of skin or style.
constexpr UINT kFrameChanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
// Used where a frame below the skin's minimum size is enlarged: it is placed and sized at once,
// with its z-order and activation left alone.
constexpr UINT kPlaceAndSize = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
// Keeps the window's place and changes only its size; keepClientArea uses it to grow or shrink the
// outer rectangle around an unchanged client area.
constexpr UINT kResizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
// Invalidates and erases the window, its frame and all children at once. RDW_INTERNALPAINT makes a
// WM_PAINT arrive even where nothing ends up invalid.
constexpr UINT kRedrawEverything =
    RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW | RDW_FRAME;
// The state bits of a style that must stay as they are while the default procedure is shown
// another style.
constexpr uint32_t kStateBits = WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE | WS_DISABLED;
// The base of shownStyle for a top-level window. It has no caption, border or system-menu bits, so
// the default procedure has no frame or buttons of its own to draw over the skin.
constexpr uint32_t kShownTopLevelStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// The order the pieces are painted in: the side edges, the top row, the bottom row.
constexpr int kSidePieces[] = {kPieceLeft, kPieceRight};
// These are painted after kSidePieces, so wherever a corner or row piece overlaps a side edge, the
// row piece is what shows.
constexpr int kRowPieces[] = {kPieceTopLeft, kPieceTop, kPieceTopRight, kPieceBottomLeft, kPieceBottom, kPieceBottomRight};
// The private message a skinned frame's NCPAINT wParam means "the whole frame".
constexpr WPARAM kWholeFrame = 1;

// Copies the four fields in the same left, top, right, bottom order.
RECT toRect(const SkinRect &r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Each half is cast through short so that negative coordinates keep their sign, as on a monitor
// left of the primary one. For example, a low word of 0xFFF6 gives an x of -10.
POINT pointOf(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

// The client rectangle in window coordinates.
RECT clientInWindow(HWND window)
{
    RECT w{}, c{};
    GetWindowRect(window, &w);
    GetClientRect(window, &c);
    // Maps the client rectangle's two corners to screen coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&c), 2);
    // Under a right-to-left layout the mapped corners come out mirrored, with left greater than
    // right; swapping them gives an ordinary rectangle again.
    if (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) std::swap(c.left, c.right);
    // Moves the result from screen to window coordinates. For example, a window at (100,50) whose
    // client starts at screen (108,80) gives a client left-top of (8,30).
    OffsetRect(&c, -w.left, -w.top);
    return c;
}

// onNcPaint uses this to set no region at all where the region would clip nothing.
bool regionIsWholeWindow(HRGN region, SkinSize size)
{
    // A temporary full-size rectangle, deleted again once the comparison is done.
    HRGN whole = CreateRectRgn(0, 0, size.width, size.height);
    const bool same = EqualRgn(region, whole) != FALSE;
    DeleteObject(whole);
    return same;
}

// Factories handed to the skin manager in skinRegisterFrameSkinners; each call makes a new skinner
// object.
WindowSkinner *makeFrameSkinner() { return new FrameSkinner(); }
WindowSkinner *makeDialogSkinner() { return new DialogSkinner(); }

}  // namespace

// ---- FramedSkinner

FramedSkinner::FramedSkinner() = default;
FramedSkinner::~FramedSkinner() = default;

// Null when there is no definition or when the definition is not bordered. Every drawing and
// sizing path checks for null and then draws nothing or passes the message on.
const BorderedDefinition *FramedSkinner::bordered() const { return dynamic_cast<const BorderedDefinition *>(definition_); }

SkinObject *FramedSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = WindowSkinner::setSkin(definition);
    // The cached client background belongs to the old skin, so it is rebuilt the next time it is
    // needed.
    dropBackground();
    // {-1,-1} never equals a real window size. The next WM_NCPAINT therefore takes its
    // size-changed path, building the region again and repainting the whole frame.
    laidOut_ = SkinSize{-1, -1};
    frameDirty_ = true;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (FramePart *part = framePart(i)) {
            // Each part's timer id is kCaptionButtonTimerBase plus its index. The WM_TIMER range
            // check in windowProc, onPartTimer and the KillTimer loop in detach all rely on this
            // mapping.
            part->timerId = kCaptionButtonTimerBase + i;
            // This runs only once a window is attached; before that, attach itself enables the
            // parts from the style it reads.
            if (window_) part->setEnabledByStyle(realStyle_);
        }
    }
    // Caption text is switched off for a style that draws none, and nothing here switches it back
    // on.
    if (window_ && !::drawsCaptionText(realStyle_)) captionText_ = false;
    return previous;
}

void FramedSkinner::rebuildNonClient(MenuBarModel *menuBar, FrameNonClient::Kind kind)
{
    // The answers are built from the current window, definition and realStyle_, so this must run
    // again after any of those change.
    nonClient_ = std::make_unique<FrameNonClient>(window_, bordered(), menuBar, kind, realStyle_);
}

// Null for a part that is not a FramePart; every caller skips such parts.
FramePart *FramedSkinner::framePart(size_t index) const { return dynamic_cast<FramePart *>(parts_[index].get()); }

// The outer size of the window, including its non-client area.
SkinSize FramedSkinner::windowSize() const
{
    RECT r{};
    GetWindowRect(window_, &r);
    return SkinSize{r.right - r.left, r.bottom - r.top};
}

void FramedSkinner::layoutParts()
{
    // With no bordered definition the parts are not placed, and they keep the places they had.
    const BorderedDefinition *d = bordered();
    if (d == nullptr) return;
    // Each part scales its design place from the size the skin was drawn at to the current window
    // size. The callers lay the parts out before every hit test, paint and mouse dispatch, so the
    // parts follow resizes.
    const SkinSize reference{d->referenceWidth(), d->referenceHeight()};
    const SkinSize size = windowSize();
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (FramePart *part = framePart(i)) part->layout(size, reference);
    }
}

int32_t FramedSkinner::partHitAnswer(SkinPoint p) const
{
    // The first part with a non-zero code wins, so where parts overlap, the earlier part in parts_
    // answers. A result of 0 leaves the decision to the non-client hit test.
    for (size_t i = 0; i < parts_.size(); ++i) {
        const FramePart *part = framePart(i);
        const int32_t code = part ? part->hitCode(p) : 0;
        if (code != 0) return code;
    }
    return 0;
}

bool FramedSkinner::partsMouse(UINT message, SkinPoint p)
{
    // A part tells the window of the mouse, and the handler may change the skin (the parts are
    // made anew) or detach this skinner: the parts as they were stay alive to the end of the
    // walk. A part let go meanwhile ends the walk, the message taken by the window's handler.
    const std::weak_ptr<const int> life = lifeToken();
    // This copy of the shared pointers keeps every part alive even if the handler replaces parts_.
    const std::vector<std::shared_ptr<SkinPart>> parts = parts_;
    bool took = false;
    for (const auto &each : parts) {
        // If the skinner has gone or been detached, the walk answers "taken" so that the caller
        // does nothing more with this object.
        if (life.expired() || window_ == nullptr) return true;
        auto *part = dynamic_cast<FramePart *>(each.get());
        if (part == nullptr) continue;
        // Every part sees the message, even after an earlier part took it, so hover states
        // elsewhere still update. Calling mouse before the || keeps that call from being skipped.
        took = part->mouse(message, p) || took;
        // A part whose owner has been cleared was let go during its own handler.
        if (part->owner == nullptr) return true;
    }
    return took;
}

SkinPoint FramedSkinner::windowPoint(LPARAM screen) const { return frameWindowPoint(window_, pointOf(screen)); }

uint32_t FramedSkinner::styleWithoutSystemMenu() const
{
    // Used for the default procedure's non-client clicks: without WS_SYSMENU it draws and presses
    // no caption buttons of its own.
    return static_cast<uint32_t>(GetWindowLongW(window_, GWL_STYLE)) & ~static_cast<uint32_t>(WS_SYSMENU);
}

uint32_t FramedSkinner::shownStyle() const
{
    const uint32_t current = static_cast<uint32_t>(GetWindowLongW(window_, GWL_STYLE));
    // An MDI document keeps its own style, with the system menu and the minimise and maximise
    // boxes removed, so the default procedure still handles its caption but draws no buttons.
    if (GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_MDICHILD) {
        return current & ~static_cast<uint32_t>(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    }
    // For a top-level or child window, the shown style is popup or child plus the clip bits and
    // the real state bits. For example, a visible maximised overlapped window is shown as WS_POPUP
    // | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE | WS_MAXIMIZE.
    const uint32_t kind = (current & WS_CHILD) ? static_cast<uint32_t>(WS_CHILD) : static_cast<uint32_t>(WS_POPUP);
    return (kShownTopLevelStyle & ~static_cast<uint32_t>(WS_POPUP)) | kind | (current & kStateBits);
}

LRESULT FramedSkinner::callWithStyle(UINT message, WPARAM wp, LPARAM lp, uint32_t style)
{
    // A local copy of the handle, because the call may detach this skinner and clear window_.
    HWND window = window_;
    const uint32_t before = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style));
    // The default procedure runs while the window holds the swapped style.
    const LRESULT result = callPrevious(message, wp, lp);
    // The call may have destroyed the window; then no style is written back.
    if (IsWindow(window)) {
        // What the call changed of the window's state (maximised, shown) stays.
        const uint32_t now = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
        // The bits other than state come from before the call, and the state bits come from after
        // it. For example, if the call maximised the window, WS_MAXIMIZE stays set while the
        // original frame bits return.
        SetWindowLongW(window, GWL_STYLE, static_cast<LONG>((before & ~kStateBits) | (now & kStateBits)));
    }
    return result;
}

void FramedSkinner::keepClientArea(SIZE client)
{
    const BorderedDefinition *d = bordered();
    if (d == nullptr || window_ == nullptr) return;
    // The borders come from the design pieces, mirrored for a right-to-left window.
    const FrameBorders b = frameBorders(designPieces(*d), skinIsRightToLeft(window_));
    MenuBarElement *bar = menuBar();
    // The menu bar's height depends on the client width, since the bar can wrap its items into
    // several rows.
    const int32_t menu = bar ? bar->model().heightForWidth(client.cx, false) : 0;
    // For example, a 400x300 client area with borders of 4, 30, 4 and 4 and a 20-pixel menu bar
    // gives a 408x354 window.
    SetWindowPos(window_, nullptr, 0, 0, client.cx + b.left + b.right, client.cy + b.top + menu + b.bottom, kResizeOnly);
}

void FramedSkinner::redrawAll()
{
    // Invalidates and redraws the window, its frame and all its children.
    RedrawWindow(window_, nullptr, nullptr, kRedrawEverything);
    // A null window here makes the system invalidate and redraw every window, so whatever lay
    // under the old frame repaints too.
    InvalidateRect(nullptr, nullptr, TRUE);
}

RECT FramedSkinner::clientMargins()
{
    const BorderedDefinition *d = bordered();
    if (d == nullptr) return RECT{0, 0, 0, 0};
    // Before attach window_ is null, and the margins are then taken as left-to-right.
    const FrameBorders b = frameBorders(designPieces(*d), window_ && skinIsRightToLeft(window_));
    return RECT{b.left, b.top, b.right, b.bottom};
}

void FramedSkinner::drawFrame(HDC dc, bool active)
{
    const BorderedDefinition *d = bordered();
    if (d == nullptr) return;
    const SkinSize size = windowSize();
    // The design pieces are stretched or placed to fit the current outer size.
    const FramePieces pieces = layoutFramePieces(designPieces(*d), size.width, size.height);
    const auto drawPiece = [&](int piece) {
        const RECT r = toRect(pieces[piece]);
        const int32_t picture = framePictureIndex(*d, piece, active);
        const COLORREF fill = framePieceFill(*d, active);
        // A piece with no picture in either look is filled flat with the look's colour.
        if (picture < 0) {
            skinFillRect(dc, r, fill);
        } else {
            // The picture is drawn over the same fill colour, for any parts of it that do not
            // cover the piece.
            skinDrawPicture(d->owner(), dc, r, d->pictures[picture], fill, kSkinFill, false);
        }
    };
    // A minimised window draws only its top and bottom rows, with no side edges.
    if (!IsIconic(window_)) {
        for (int piece : kSidePieces) drawPiece(piece);
    }
    for (int piece : kRowPieces) drawPiece(piece);
    // The caption text and then the extras are painted over the pieces, in that order.
    drawCaptionText(dc, active);
    drawExtra(dc);
}

void FramedSkinner::drawCaptionText(HDC dc, bool)
{
    const BorderedDefinition *d = bordered();
    if (d == nullptr || !captionText_ || !::drawsCaptionText(realStyle_)) return;
    // The text rectangle is worked out only when it is empty: it runs between the left and right
    // borders, across the height of the top border. attach and setSkin empty it so that it is
    // worked out again.
    if (IsRectEmpty(&textRect_)) {
        // The borders are taken as left-to-right here, whatever the window's layout is.
        const FrameBorders b = frameBorders(designPieces(*d), false);
        textRect_ = RECT{b.left, 0, windowSize().width - b.right, b.top};
    }
    wchar_t text[kWindowTextChars + 1] = {};
    // The returned length is passed to DrawTextW, so the buffer's zero end is not relied on.
    const int length = GetWindowTextW(window_, text, kWindowTextChars + 1);
    UINT format = DT_SINGLELINE | DT_VCENTER;
    const LONG exStyle = GetWindowLongW(window_, GWL_EXSTYLE);
    if (exStyle & WS_EX_RTLREADING) format |= DT_RTLREADING;
    if (exStyle & WS_EX_RIGHT) format |= DT_RIGHT;
    HFONT font = skinFontFromRecord(d->font);
    // A font is selected only when one was made from the record, and afterwards the old object is
    // selected back and the made font deleted.
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    // Transparent mode lets the frame pictures show around the letters.
    const int mode = SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, d->captionColor);
    DrawTextW(dc, text, length, &textRect_, format);
    SetBkMode(dc, mode);
    if (previous) SelectObject(dc, previous);
    if (font) DeleteObject(font);
}

HRGN FramedSkinner::windowRegion()
{
    const BorderedDefinition *d = bordered();
    // With the region flag off, or with no bordered definition, the window gets no region and
    // stays rectangular.
    if (!regionFlag_ || d == nullptr) return nullptr;
    const SkinSize size = windowSize();
    // A minimised window with its own nine-grid picture keeps the full rectangle.
    if (IsIconic(window_) && d->iconicActive.isSet()) return CreateRectRgn(0, 0, size.width, size.height);
    HRGN region = skinFrameRegion(*d, size.width, size.height);
    // The parts are placed for the current size before each one cuts into or adds to the region.
    layoutParts();
    for (size_t i = 0; i < parts_.size(); ++i) {
        // Each part combines its own region in parts_ order, so the order of the parts decides the
        // result of mixed operations.
        if (FramePart *part = framePart(i)) part->combineRegion(region);
    }
    return region;
}

LRESULT FramedSkinner::onNcPaint(WPARAM wp)
{
    const BorderedDefinition *d = bordered();
    if (d == nullptr) return 0;
    const SkinSize size = windowSize();
    // A new outer size first gives the window a new region and drops the stale background; only
    // then is the frame painted.
    if (!(size == laidOut_)) {
        // The size changed: the region and the background follow it, then the frame is painted.
        laidOut_ = size;
        frameDirty_ = true;
        dropBackground();
        HRGN region = windowRegion();
        // A region that covers the whole window is dropped and no region is set, since it would
        // clip nothing.
        if (region != nullptr && regionIsWholeWindow(region, size)) {
            DeleteObject(region);
            region = nullptr;
        }
        // When the new region and the old one are both absent, the window's region is left as it
        // is.
        if (region != nullptr || region_ != nullptr) {
            HRGN copy = nullptr;
            if (region != nullptr) {
                // The system owns what SetWindowRgn is given; the skinner keeps its own copy.
                copy = CreateRectRgn(0, 0, 0, 0);
                CombineRgn(copy, region, nullptr, RGN_COPY);
            }
            if (region_ != nullptr) DeleteObject(region_);
            region_ = region;
            // A null copy removes the window's region; TRUE makes the system redraw.
            SetWindowRgn(window_, copy, TRUE);
        }
        // The resent WM_NCPAINT finds the size equal to laidOut_ and paints the frame, so this
        // call paints nothing itself.
        SendMessageW(window_, WM_NCPAINT, kWholeFrame, 0);
        return 0;
    }
    (void)wp;
    layoutParts();
    // The hook runs before the copy to the screen; the frame skinner uses it to repaint its
    // minimised caption.
    onFramePaint();
    HDC windowDC = GetWindowDC(window_);
    if (windowDC == nullptr) return 0;
    MenuBarElement *bar = menuBar();
    // The bar's version changes whenever what it shows changes, and that forces a new composition.
    const uint32_t menuVersion = bar ? bar->version() : 0;
    const bool cacheFits = frameCache_ && frameCache_->isValid() && frameCache_->width() == size.width &&
                           frameCache_->height() == size.height;
    // The cached frame is reused only when nothing it shows has changed: same size, same look and
    // same menu version, with no dirty mark.
    const bool compose = frameDirty_ || !cacheFits || cachedActive_ != active_ || cachedMenuVersion_ != menuVersion;
    // A cache of the wrong size, or none at all, is replaced by a memory DC compatible with the
    // window's DC.
    if (!cacheFits) frameCache_ = std::make_unique<MemoryDC>(windowDC, size.width, size.height);
    {
        MemoryDC &frame = *frameCache_;
        // If the memory DC could not be made, nothing is copied to the window.
        if (frame.isValid()) {
            HDC dc = frame.dc();
            const bool iconicPicture = IsIconic(window_) && d->iconicActive.isSet();
            if (compose) {
                frameDirty_ = false;
                cachedActive_ = active_;
                cachedMenuVersion_ = menuVersion;
                composeFrame(dc, size, true);
            }
            const RECT client = clientInWindow(window_);
            const SkinRect clientRect{client.left, client.top, client.right, client.bottom};
            // A minimised window drawn from its nine-grid is copied whole. Otherwise only the four
            // strips around the client rectangle are copied, so the client area is never painted
            // over.
            const auto strips = iconicPicture ? std::array<SkinRect, 4>{SkinRect{0, 0, size.width, size.height}}
                                              : nonClientStrips(size, clientRect);
            for (const SkinRect &s : strips) {
                // An empty strip, such as a missing menu row, is skipped.
                if (!s.isEmpty()) BitBlt(windowDC, s.left, s.top, s.width(), s.height(), dc, s.left, s.top, SRCCOPY);
            }
        }
    }
    ReleaseDC(window_, windowDC);
    return 0;
}

void FramedSkinner::composeFrame(HDC dc, SkinSize size, bool withMenuBar)
{
    const BorderedDefinition *d = bordered();
    if (d == nullptr) return;
    const bool iconicPicture = IsIconic(window_) && d->iconicActive.isSet();
    // The minimised picture is a single nine-grid over the whole window plus the caption text,
    // with no frame pieces.
    if (iconicPicture) {
        const RECT whole{0, 0, size.width, size.height};
        skinDrawNineGrid(d->owner(), dc, whole, frameIconicGrid(*d, active_), framePieceFill(*d, active_), kSkinFill,
                         false);
        drawCaptionText(dc, active_);
    } else {
        drawFrame(dc, active_);
    }
    // The parts are painted over the frame in parts_ order, so later parts cover earlier ones.
    for (auto &part : parts_) part->paint(dc);
    MenuBarElement *bar = menuBar();
    // The menu bar is drawn only when the caller asks for it and the window is not drawn as the
    // minimised picture; paintMinimised asks without it.
    if (withMenuBar && !iconicPicture && bar) bar->paint(dc);
}

LRESULT FramedSkinner::onNcActivate(WPARAM wp, LPARAM lp)
{
    MenuBarElement *bar = menuBar();
    // While the bar's menu is open, activation changes are answered TRUE and ignored, so the frame
    // keeps its active look and the cached frame stays valid.
    if (bar && bar->model().inMenuMode()) return TRUE;
    // active_ is set before the default call so that the repaint that follows composes the new
    // look.
    active_ = wp != 0;
    frameDirty_ = true;
    // The default procedure keeps the state; -1 asks it not to paint a frame of its own.
    const LRESULT result = callPrevious(WM_NCACTIVATE, wp, static_cast<LPARAM>(-1));
    (void)lp;
    // The default call may have detached the skinner, which clears window_.
    if (window_) SendMessageW(window_, WM_NCPAINT, kWholeFrame, 0);
    return result;
}

LRESULT FramedSkinner::callThenRepaintFrame(UINT message, WPARAM wp, LPARAM lp)
{
    frameDirty_ = true;
    // The default procedure sees the shown style, so whatever it draws for the message has no
    // frame to draw into; the skin frame is then composed again.
    const LRESULT result = callWithStyle(message, wp, lp, shownStyle());
    if (window_) SendMessageW(window_, WM_NCPAINT, kWholeFrame, 0);
    return result;
}

LRESULT FramedSkinner::onNcHitTest(LPARAM lp)
{
    // Without non-client answers, such as after a failed attach, the default hit test is used.
    if (!nonClient_) return callPrevious(WM_NCHITTEST, 0, lp);
    layoutParts();
    const int32_t part = partHitAnswer(windowPoint(lp));
    // The part's code, or 0, goes with the screen point, so that the non-client hit test can
    // answer for the part over the frame piece under it.
    return nonClient_->hitTest(pointOf(lp), part);
}

LRESULT FramedSkinner::onGetMinMaxInfo(WPARAM wp, LPARAM lp)
{
    auto *info = reinterpret_cast<MINMAXINFO *>(lp);
    if (!nonClient_ || info == nullptr) return callPrevious(WM_GETMINMAXINFO, wp, lp);
    // The non-client answers first let the default procedure fill their own copy of the structure
    // through this callback, then write the skin's limits into info.
    nonClient_->onGetMinMaxInfo(*info, [&](MINMAXINFO &own) {
        callPrevious(WM_GETMINMAXINFO, wp, reinterpret_cast<LPARAM>(&own));
    });
    return 0;
}

void FramedSkinner::dropBackground() { background_.reset(); }

void FramedSkinner::buildBackground()
{
    const BorderedDefinition *d = bordered();
    RECT client{};
    GetClientRect(window_, &client);
    // An existing background of the same client size is reused.
    if (background_ && background_->width() == client.right && background_->height() == client.bottom) return;
    HDC windowDC = GetDC(window_);
    background_ = std::make_unique<MemoryDC>(windowDC, client.right, client.bottom);
    ReleaseDC(window_, windowDC);
    // If the DC failed or there is no definition, background_ stays without contents, and callers
    // check isValid before copying from it.
    if (!background_->isValid() || d == nullptr) return;
    HDC dc = background_->dc();
    if (!paintsBackground()) {
        // The window's own background, for the children that ask for it.
        callPrevious(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        return;
    }
    // The fill is laid first, so that a picture that does not cover the whole client area shows
    // the third colour around it.
    skinFillRect(dc, client, d->backgroundFill);
    const int32_t picture = frameBackgroundIndex(*d, active_);
    if (picture >= 0) {
        skinDrawPicture(d->owner(), dc, client, d->pictures[picture], d->backgroundFill, kSkinFill, false);
        // Only a stretched picture on a non-empty client area asks for the one full repaint,
        // because a stretched picture changes everywhere when the size changes.
        backgroundRepaint_ = d->pictures[picture].mode == kSkinPictureStretched && client.right > 0 && client.bottom > 0;
    }
}

// The flag is not used; every erase goes through onEraseBackground.
void FramedSkinner::eraseBackground(HDC dc, int) { onEraseBackground(dc); }

LRESULT FramedSkinner::onEraseBackground(HDC dc)
{
    // Windows whose skin does not paint a background are erased by the default procedure.
    if (!paintsBackground() || bordered() == nullptr) return callPrevious(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    buildBackground();
    if (!background_ || !background_->isValid()) return callPrevious(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // The whole background is copied to the DC at its origin.
    BitBlt(dc, 0, 0, background_->width(), background_->height(), background_->dc(), 0, 0, SRCCOPY);
    repaintForStretchedBackground();
    // Returning 1 tells the system that the background has been erased.
    return 1;
}

void FramedSkinner::repaintForStretchedBackground()
{
    // A stretched picture differs everywhere at another size: the children, which copy their
    // part of it, are painted again once, all of them.
    if (!backgroundRepaint_ || window_ == nullptr) return;
    // The flag is cleared before RedrawWindow, so the erases that the redraw causes do not start a
    // second repaint.
    backgroundRepaint_ = false;
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT FramedSkinner::onPaintBackground(HDC childDC, HWND child)
{
    if (childDC == nullptr || child == nullptr || bordered() == nullptr) return 0;
    buildBackground();
    if (!background_ || !background_->isValid()) return 0;
    RECT r{};
    GetWindowRect(child, &r);
    // Converts the child's screen rectangle to the parent's client coordinates, then copies the
    // matching block of the background to the child's origin. For example, a 100x25 child at
    // client (20,40) gets the background from (20,40) to (120,65).
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT *>(&r), 2);
    BitBlt(childDC, 0, 0, r.right - r.left, r.bottom - r.top, background_->dc(), r.left, r.top, SRCCOPY);
    repaintForStretchedBackground();
    return 1;
}

LRESULT FramedSkinner::onSetText(UINT message, WPARAM wp, LPARAM lp)
{
    frameDirty_ = true;
    // The default procedure stores the text or icon while it sees the frameless shown style, so it
    // paints no caption of its own.
    const LRESULT result = callWithStyle(message, wp, lp, shownStyle());
    const BorderedDefinition *d = bordered();
    // Only the top strip is repainted, as tall as the top-left piece and as wide as the window.
    if (window_ && d) repaintNonClient(RECT{0, 0, windowSize().width, d->pieces[kPieceTopLeft].height()});
    return result;
}

LRESULT FramedSkinner::onNcLButtonDown(WPARAM wp, LPARAM lp)
{
    const SkinPoint p = windowPoint(lp);
    layoutParts();
    const std::weak_ptr<const int> life = lifeToken();
    // Parts go first, so a caption button over the caption is pressed instead of the window being
    // dragged.
    const bool took = partsMouse(WM_LBUTTONDOWN, p);
    if (life.expired()) return 0;
    if (took) {
        // The release is seen wherever it happens.
        SetCapture(window_);
        partCapture_ = true;
        return 0;
    }
    MenuBarElement *bar = menuBar();
    // A press on the menu row goes to the skinned bar and never reaches the default procedure.
    if (bar && wp == HTMENU) {
        bar->model().buttonDown(p);
        return 0;
    }
    // A press on a maximised window's frame is swallowed, so the window cannot be dragged or sized
    // by the default procedure.
    if (IsZoomed(window_)) return 0;
    // A minimised window is moved by its caption, and a click that does not move it asks for
    // the system menu (which the system then asks for with SC_MOUSEMENU).
    if (IsIconic(window_)) return callPrevious(WM_NCLBUTTONDOWN, wp, lp);
    // An MDI document's default procedure draws the caption buttons of its top-level frame too
    // (in the frame's menu bar when the document is maximised): the frame goes without
    // WS_SYSMENU for the call as well.
    HWND frame = (GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_MDICHILD) ? GetAncestor(window_, GA_ROOT) : nullptr;
    // The frame's old style is kept so that only its WS_SYSMENU bit is given back afterwards; any
    // other bits the call changed stay as they are.
    const LONG frameStyle = frame ? GetWindowLongW(frame, GWL_STYLE) : 0;
    if (frame) SetWindowLongW(frame, GWL_STYLE, frameStyle & ~static_cast<LONG>(WS_SYSMENU));
    // The window's own default handling runs with WS_SYSMENU removed, so the move or size loop
    // starts without the system's caption buttons.
    const LRESULT result = callWithStyle(WM_NCLBUTTONDOWN, wp, lp, styleWithoutSystemMenu());
    if (frame && IsWindow(frame)) {
        const LONG now = GetWindowLongW(frame, GWL_STYLE);
        // Puts back only the frame's WS_SYSMENU bit, on top of the frame's current style.
        SetWindowLongW(frame, GWL_STYLE, now | (frameStyle & static_cast<LONG>(WS_SYSMENU)));
    }
    return result;
}

bool FramedSkinner::onCapturedMouse(UINT message, LPARAM clientPoint, LRESULT &result)
{
    result = 0;
    // When capture changes the hold ends. The message is not consumed, so it still reaches the
    // rest of the window procedure.
    if (message == WM_CAPTURECHANGED) {
        partCapture_ = false;
        return false;
    }
    // Only moves and the release are taken, and only while a part holds the pointer.
    if (!partCapture_ || (message != WM_MOUSEMOVE && message != WM_LBUTTONUP)) return false;
    // Client coordinates are turned into screen coordinates and then into the window coordinates
    // that the parts use.
    POINT screen = pointOf(clientPoint);
    ClientToScreen(window_, &screen);
    const SkinPoint p = windowPoint(MAKELPARAM(screen.x, screen.y));
    layoutParts();
    if (message == WM_LBUTTONUP) {
        // Capture is released before the parts act on the release, since a part's action may close
        // or change the window.
        partCapture_ = false;
        ReleaseCapture();
    }
    partsMouse(message, p);
    // While a part holds the pointer, the move or release is consumed even if no part took it.
    return true;
}

LRESULT FramedSkinner::onNcLButtonUp(WPARAM wp, LPARAM lp)
{
    // The release can arrive here as well as in the client area, so a held capture is let go in
    // either case.
    if (partCapture_) {
        partCapture_ = false;
        ReleaseCapture();
    }
    const SkinPoint p = windowPoint(lp);
    layoutParts();
    const std::weak_ptr<const int> life = lifeToken();
    // A release that a part took, or one that ended this skinner's life, goes no further.
    if (partsMouse(WM_LBUTTONUP, p) || life.expired()) return 0;
    MenuBarElement *bar = menuBar();
    if (bar && wp == HTMENU) {
        bar->model().buttonUp(p);
        return 0;
    }
    // A maximised frame gets no double click from the system here, so two releases on it are
    // paired by hand. After a double click lastCaptionUp_ is zeroed, so the third release is
    // measured from 0 and not from the second one.
    if (IsZoomed(window_)) {
        const uint32_t now = GetTickCount();
        const bool second = isQuickSecondClick(lastCaptionUp_, now, GetDoubleClickTime());
        lastCaptionUp_ = second ? 0 : now;
        return second ? onNcLButtonDblClk(wp, lp) : 0;
    }
    // Any other release goes to the default procedure with WS_SYSMENU removed, matching the press.
    return callWithStyle(WM_NCLBUTTONUP, wp, lp, styleWithoutSystemMenu());
}

LRESULT FramedSkinner::onNcLButtonDblClk(WPARAM wp, LPARAM lp)
{
    layoutParts();
    const std::weak_ptr<const int> life = lifeToken();
    if (partsMouse(WM_LBUTTONDBLCLK, windowPoint(lp)) || life.expired()) return 0;
    // A double click on the caption restores a minimised window, and otherwise toggles maximise
    // only when the real style is resizable and has a maximise box.
    if (wp == HTCAPTION) {
        if (IsIconic(window_)) {
            SendMessageW(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
        } else if (isResizableStyle(realStyle_) && (realStyle_ & WS_MAXIMIZEBOX)) {
            SendMessageW(window_, WM_SYSCOMMAND, IsZoomed(window_) ? SC_RESTORE : SC_MAXIMIZE, 0);
        }
        return 0;
    }
    // A double click anywhere else is handled by the default procedure.
    return callPrevious(WM_NCLBUTTONDBLCLK, wp, lp);
}

LRESULT FramedSkinner::onNcMouseMove(WPARAM wp, LPARAM lp)
{
    // The default procedure sees every move first; parts and bar only add their hover on top.
    const LRESULT result = callPrevious(WM_NCMOUSEMOVE, wp, lp);
    // An inactive window's parts and bar show no hover.
    if (window_ == nullptr || !active_) return result;
    const SkinPoint p = windowPoint(lp);
    layoutParts();
    const std::weak_ptr<const int> life = lifeToken();
    partsMouse(WM_MOUSEMOVE, p);
    if (life.expired()) return result;
    if (MenuBarElement *bar = menuBar()) bar->model().pointerMove(p);
    return result;
}

LRESULT FramedSkinner::onPartTimer(WPARAM id)
{
    for (size_t i = 0; i < parts_.size(); ++i) {
        FramePart *part = framePart(i);
        // The part with this id handles the tick, and its timer stays running.
        if (part && part->timerId == id) {
            part->onTimer();
            return 0;
        }
    }
    // A tick with no matching part, such as after the skin gave fewer parts, stops that timer.
    KillTimer(window_, id);
    return 0;
}

void FramedSkinner::showSystemMenu() { skinShowSystemMenu(window_, realStyle_); }

// ---- FrameSkinner

FrameSkinner::FrameSkinner() = default;
FrameSkinner::~FrameSkinner() = default;

// An MDI document is a child window with the extended MDI-child style.
bool FrameSkinner::isMdiChild() const { return window_ && (GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_MDICHILD); }

bool FrameSkinner::paintsBackground() const
{
    // A frame paints the client background only when its definition asks for it; the dialog
    // skinner keeps the base answer, which is always true.
    const auto *frame = dynamic_cast<const FrameWndDefinition *>(definition_);
    return frame != nullptr && frame->paintBackground != 0;
}

void FrameSkinner::adoptWindowMenu()
{
    // MDI documents are skipped because their menu belongs to the top-level frame, and nothing is
    // adopted once the menu is being handed back.
    if (!menuBar_ || isMdiChild() || givingMenuBack_) return;
    HMENU given = GetMenu(window_);
    if (given == nullptr) return;
    // A menu the window was given since (a language switch): the bar takes it instead.
    menuBar_->setMenu(given);
    originalMenu_ = given;
    // With its menu removed, the system draws no menu bar; the skinned bar draws it inside the
    // frame instead.
    SetMenu(window_, nullptr);
}

bool FrameSkinner::attach(HWND window)
{
    if (window == nullptr || !IsWindow(window) || attached_) return false;
    // The style at attach time is kept as the real style, and later decisions (buttons, caption
    // text, resizing) are read from it rather than from the window's changing style.
    realStyle_ = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
    active_ = GetActiveWindow() == window;
    // The client size before skinning, so that a window that is not resizable keeps it once the
    // skin's borders replace the system's.
    RECT client{};
    GetClientRect(window, &client);
    const bool mdiChild = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
    menuBar_ = std::make_unique<MenuBarElement>(window);
    if (const auto *frame = dynamic_cast<const FrameWndDefinition *>(definition_)) menuBar_->setSkin(&frame->menuBar);
    // Only a window that is not an MDI document hands its menu to the bar.
    if (!mdiChild) {
        originalMenu_ = GetMenu(window);
        menuBar_->setMenu(originalMenu_);
        if (originalMenu_) {
            SetMenu(window, nullptr);
            DrawMenuBar(window);
        }
    }
    // window_ is set only long enough to build the non-client answers and enable the parts, then
    // cleared before WindowSkinner::attach.
    window_ = window;
    rebuildFrameNonClient();
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (FramePart *part = framePart(i)) part->setEnabledByStyle(realStyle_);
    }
    if (!::drawsCaptionText(realStyle_)) captionText_ = false;
    window_ = nullptr;
    // If the base attach fails, the window gets its menu back and the bar and non-client objects
    // are dropped, leaving the window as it was found.
    if (!WindowSkinner::attach(window)) {
        if (originalMenu_) {
            SetMenu(window, originalMenu_);
            DrawMenuBar(window);
        }
        originalMenu_ = nullptr;
        nonClient_.reset();
        menuBar_.reset();
        return false;
    }
    // The non-client answers are built again now that the base attach has run.
    rebuildFrameNonClient();
    if (!mdiChild) skinMdiClient();
    // A resizable window only has its frame recomputed, so its outer size stays the same. Any
    // other window is resized to keep its client area, and its caption rectangle is worked out
    // again.
    if (isResizableStyle(realStyle_)) {
        SetWindowPos(window_, nullptr, 0, 0, 0, 0, kFrameChanged);
    } else {
        keepClientArea(SIZE{client.right, client.bottom});
        SetRectEmpty(&textRect_);
        redrawAll();
    }
    return true;
}

void FrameSkinner::rebuildFrameNonClient()
{
    rebuildNonClient(&menuBar_->model(), FrameNonClient::Kind::Frame);
    MenuBarElement *bar = menuBar_.get();
    // The non-client answers ask the bar, through its raw pointer, whether the MDI child buttons
    // are wanted, each time they need to know.
    nonClient_->setMdiButtonsQuery([bar] { return bar->mdiButtonsWanted(); });
}

void FrameSkinner::skinMdiClient()
{
    // Only the first direct child of class MDIClient is skinned.
    HWND client = FindWindowExW(window_, nullptr, L"MDIClient", nullptr);
    if (client == nullptr) return;
    // The clip bits keep the MDI client's painting off its siblings and its document windows.
    SetWindowLongW(client, GWL_STYLE, GetWindowLongW(client, GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    auto *skinner = new MdiClientSkinner(dynamic_cast<const FrameWndDefinition *>(definition_));
    SkinManager &manager = SkinManager::instance();
    // If registration fails the skinner is deleted here. Once it is registered, removal goes
    // through the manager's detachWindow, as in the failed attach below and in detach.
    if (!manager.registerSkinner(skinner, client)) {
        delete skinner;
        return;
    }
    if (!skinner->attach(client)) {
        manager.detachWindow(client, false);
        return;
    }
    mdiClient_ = client;
    InvalidateRect(client, nullptr, TRUE);
}

void FrameSkinner::detach()
{
    HWND window = window_;
    // The bar's current menu is kept before the bar lets go of it, because that menu, not
    // originalMenu_, is the one given back.
    HMENU menu = menuBar_ ? menuBar_->menu() : nullptr;
    if (menuBar_) menuBar_->setMenu(nullptr);
    if (window) {
        // The same timer ids that setSkin handed out, one per part index.
        for (size_t i = 0; i < parts_.size(); ++i) KillTimer(window, kCaptionButtonTimerBase + i);
        KillTimer(window, kMenuBarHoverTimer);
    }
    minimisedCaption_.reset();
    if (mdiClient_ && IsWindow(mdiClient_)) SkinManager::instance().detachWindow(mdiClient_, false);
    mdiClient_ = nullptr;
    givingMenuBack_ = true;
    // Caption bits hidden while the window was maximised come back from realStyle_, unless the
    // window is being destroyed.
    if (window && captionHidden_ && !destroyed_) {
        SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | static_cast<LONG>(realStyle_ & WS_CAPTION));
    }
    captionHidden_ = false;
    WindowSkinner::detach();
    // The menu is given back only to a live window that has no menu of its own by then, and only
    // if the menu still exists.
    if (window && !destroyed_ && menu && IsMenu(menu) && GetMenu(window) == nullptr) {
        SetMenu(window, menu);
        DrawMenuBar(window);
    }
    nonClient_.reset();
}

SkinObject *FrameSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = FramedSkinner::setSkin(definition);
    const auto *frame = dynamic_cast<const FrameWndDefinition *>(definition);
    if (menuBar_) menuBar_->setSkin(frame ? &frame->menuBar : nullptr);
    // Without an attached window the new skin is only stored.
    if (window_ == nullptr || !attached_) return previous;
    rebuildFrameNonClient();
    if (mdiClient_) {
        // The MDI client's skinner is pointed at the new frame definition and repainted.
        if (auto *mdi = dynamic_cast<MdiClientSkinner *>(SkinManager::instance().findSkinner(mdiClient_))) mdi->setFrame(frame);
        InvalidateRect(mdiClient_, nullptr, TRUE);
    }
    // A minimised window is not resized; only its frame is recomputed below.
    if (!IsIconic(window_)) {
        if (isResizableStyle(realStyle_)) {
            const SkinSize least = frameMinimumSize(bordered());
            const SkinSize size = windowSize();
            // For example, with a minimum of 200x100, a 150x300 window becomes 200x300 at the same
            // top-left.
            if (size.width < least.width || size.height < least.height) {
                // Enlarged where it stands (in its parent's client coordinates for a child).
                RECT r{};
                GetWindowRect(window_, &r);
                if (HWND parent = (GetWindowLongW(window_, GWL_STYLE) & WS_CHILD) ? GetParent(window_) : nullptr) {
                    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&r), 2);
                }
                SetWindowPos(window_, nullptr, r.left, r.top, std::max(size.width, least.width),
                             std::max(size.height, least.height), kPlaceAndSize);
            }
        } else {
            RECT client{};
            GetClientRect(window_, &client);
            keepClientArea(SIZE{client.right, client.bottom});
        }
    }
    // In every case the non-client area is recomputed, then the whole window is invalidated and
    // painted at once.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0, kFrameChanged);
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
    return previous;
}

LRESULT FrameSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // With no skin the base skinner handles everything.
    if (definition_ == nullptr) return WindowSkinner::windowProc(message, wp, lp);
    LRESULT result = 0;
    // The menu bar gets the first chance at every message, then any pointer that a part holds.
    if (menuBar_ && menuBar_->onMessage(message, wp, lp, result)) return result;
    if (onCapturedMouse(message, lp, result)) return result;
    switch (message) {
    case WM_DESTROY: {
        HWND parent = GetParent(window_);
        if (isMdiChild() && parent) {
            RECT r{};
            GetWindowRect(window_, &r);
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&r), 2);
            // The rectangle is in the MDI client's coordinates; the MDI client repaints it when no
            // document is left active.
            SendMessageW(parent, WM_SKIN_MDI_CHILD_GONE, 0, reinterpret_cast<LPARAM>(&r));
        }
        minimisedCaption_.reset();
        // The window is destroyed with its menu; the bar no longer takes it.
        HMENU menu = menuBar_ ? menuBar_->menu() : nullptr;
        if (menuBar_) menuBar_->setMenu(nullptr);
        givingMenuBack_ = true;
        // The menu goes back to the window so that it is destroyed along with it.
        if (menu && IsMenu(menu) && !isMdiChild()) SetMenu(window_, menu);
        return callPrevious(message, wp, lp);
    }
    case WM_SIZE: {
        // A maximised document is put back over its MDI client before the default procedure
        // handles the size.
        if (isMdiChild() && IsZoomed(window_)) {
            const RECT r = zoomedMdiChildRect();
            SetWindowPos(window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        const bool mdiChild = isMdiChild();
        HWND window = window_;
        // The handle was kept before the call, since the call may detach the skinner.
        const LRESULT r = callPrevious(message, wp, lp);
        // Maximised or back: the MDI frame's bar shows or drops the child's buttons.
        if (mdiChild && IsWindow(window)) {
            // Recomputing the frame of the top-level window lets its bar show or drop the
            // document's buttons.
            if (HWND frame = GetAncestor(window, GA_ROOT)) SetWindowPos(frame, nullptr, 0, 0, 0, 0, kFrameChanged);
        }
        return r;
    }
    case WM_SETTEXT:
    case WM_SETICON: return onSetText(message, wp, lp);
    case WM_ERASEBKGND: return onEraseBackground(reinterpret_cast<HDC>(wp));
    case WM_GETMINMAXINFO: return onGetMinMaxInfo(wp, lp);
    // Right clicks on the frame are swallowed, so the default procedure shows no system menu of
    // its own.
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: return 0;
    case WM_WINDOWPOSCHANGING: {
        auto *pos = reinterpret_cast<WINDOWPOS *>(lp);
        if (pos != nullptr && isMdiChild() && IsZoomed(window_)) {
            // A maximised document covers its MDI client whatever it is asked.
            const RECT r = zoomedMdiChildRect();
            pos->x = r.left;
            pos->y = r.top;
            pos->cx = r.right - r.left;
            pos->cy = r.bottom - r.top;
        }
        return callPrevious(message, wp, lp);
    }
    case WM_WINDOWPOSCHANGED: {
        const LRESULT r = callPrevious(message, wp, lp);
        // The bar's rows changed (a narrower or wider frame, another language's menu): the
        // client area moved under it, so the bar and every child are painted again.
        if (nonClient_ && nonClient_->takeMenuBarHeightChange() && window_)
            RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        // A document's frame is repainted whole after every move or resize.
        if (isMdiChild() && window_) SendMessageW(window_, WM_NCPAINT, 1, 0);
        // Only top-level frames keep the system's own window in step with their state; maximising
        // may detach, so window_ is checked again.
        if (!isMdiChild() && window_ && !(GetWindowLongW(window_, GWL_STYLE) & WS_CHILD)) {
            followZoomedState();
            if (window_) followIconicState();
        }
        return r;
    }
    case WM_SYSCOMMAND:
        // A click on a minimised frame asks for its system menu.
        if ((wp & 0xFFF0) == SC_MOUSEMENU || ((wp & 0xFFF0) == SC_KEYMENU && lp == ' ')) {
            showSystemMenu();
            return 0;
        }
        return callPrevious(message, wp, lp);
    case WM_NCCALCSIZE:
        // The window's menu is adopted before the sizes are worked out, so that the bar's height
        // is counted.
        adoptWindowMenu();
        if (nonClient_ && lp) return nonClient_->onNcCalcSize(lp);
        return callPrevious(message, wp, lp);
    case WM_NCHITTEST: return onNcHitTest(lp);
    case WM_NCPAINT:
        // The menu is adopted here too, since a menu may have been given between size changes.
        adoptWindowMenu();
        return onNcPaint(wp);
    case WM_NCACTIVATE: {
        if (!isMdiChild()) return onNcActivate(wp, lp);
        // A document's caption follows its activation too: the default procedure keeps the
        // state (it draws no buttons of its own with the shown style), then the skin paints.
        active_ = wp != 0;
        frameDirty_ = true;
        const LRESULT result = callWithStyle(message, wp, lp, shownStyle());
        if (window_) SendMessageW(window_, WM_NCPAINT, kWholeFrame, 0);
        return result;
    }
    case WM_NCMOUSEMOVE: return onNcMouseMove(wp, lp);
    case WM_NCLBUTTONDOWN: return onNcLButtonDown(wp, lp);
    case WM_NCLBUTTONUP: return onNcLButtonUp(wp, lp);
    case WM_NCLBUTTONDBLCLK: return onNcLButtonDblClk(wp, lp);
    case WM_INITMENU:
    // Menu setup may make the default procedure draw, so it is run with the shown style and the
    // frame repainted afterwards.
    case WM_INITMENUPOPUP: return callThenRepaintFrame(message, wp, lp);
    case WM_CTLCOLORSTATIC: return ctlColorStatic(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    case WM_TIMER:
        // Only ids in the parts' range go to the parts; every other timer goes to the default
        // procedure.
        if (wp >= kCaptionButtonTimerBase && wp < kCaptionButtonTimerBase + parts_.size()) return onPartTimer(wp);
        return callPrevious(message, wp, lp);
    case WM_SKIN_SHOW_SYSTEM_MENU: showSystemMenu(); return 0;
    case WM_SKIN_RELAY_CLICK:
    case WM_SKIN_RELAY_CLICK_ALT: {
        POINT screen = pointOf(lp);
        POINT client = screen;
        ScreenToClient(window_, &client);
        RECT c{};
        GetClientRect(window_, &c);
        // A relayed click on the client area closes the bar's menu and arrives as an ordinary
        // client press.
        if (PtInRect(&c, client)) {
            menuBar_->model().endMenuMode();
            return SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        }
        // Clicks on the bar itself are taken by the bar.
        if (menuBar_->takeRelayedClick(screen)) return 0;
        // Any other relayed click is hit-tested and delivered as a press on the frame.
        const LRESULT hit = SendMessageW(window_, WM_NCHITTEST, 0, lp);
        return SendMessageW(window_, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), lp);
    }
    // A relayed move is handled as a move over the menu row.
    case WM_SKIN_RELAY_MOVE: return onNcMouseMove(HTMENU, lp);
    case WM_SKIN_END_POPUP_MENU:
        menuBar_->model().endMenuMode();
        return 0;
    case WM_SKIN_PAINT_BACKGROUND: return onPaintBackground(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    // The style at attach time, not the style the window holds now.
    case WM_SKIN_REAL_STYLE: return static_cast<LRESULT>(realStyle_);
    default: return WindowSkinner::windowProc(message, wp, lp);
    }
}

RECT FrameSkinner::zoomedMdiChildRect()
{
    RECT client{};
    GetClientRect(GetParent(window_), &client);
    const RECT m = clientMargins();
    // Borders lie just outside the MDI client, so only the document's client area shows. For
    // example, an 800x600 client with margins of 4, 30, 4 and 4 gives (-4,-30)-(804,604).
    return RECT{-m.left, -m.top, client.right + m.right, client.bottom + m.bottom};
}

// Under Wine a top-level window is handed to the X window manager, which is asked to minimise and
// maximise the X window; with no window manager on the display nothing does, and the X window
// keeps its size and place while the window itself is minimised or maximised (its old picture
// left on the screen, a maximised frame cut to its old size). So the frame keeps the X window in
// step itself:
// - once maximised, the X window is given the maximised size (a size that the system does not
//   pass on while the style says maximised), and the caption bits leave the style until the
//   frame is restored: the system then never takes the window for one that a window manager
//   failed to maximise (which it would restore at once);
// - minimised, the system parks the window out of sight (where a task bar or the window manager
//   would show it) and keeps it there until it is restored; the window's region is emptied, so
//   that nothing of its old picture stays on the screen. When no task bar shows on the screen,
//   the frame's minimised caption stands in for it where the system puts minimised windows
//   without one (the arrangement of minimised windows over the work area, from its bottom-left
//   corner by default), so that the user can bring the window back: its restore button, a
//   double click, or its system menu (a click or a right click).
// Under a window manager the first steps change nothing that it would not do; the minimised
// caption then stands beside the window manager's own way back.
namespace {

bool taskBarShown()
{
    // A task bar counts only when it is visible and has a non-empty rectangle.
    HWND bar = FindWindowW(L"Shell_TrayWnd", nullptr);
    RECT r{};
    return bar != nullptr && IsWindowVisible(bar) && GetWindowRect(bar, &r) && !IsRectEmpty(&r);
}

// The state of one slot search: the window to skip, the slot tested, and whether anything occupies
// it.
struct MinimisedSearch {
    HWND self;
    RECT slot;
    bool taken;
};

// Another minimised window, or another frame's minimised caption, in the slot.
BOOL CALLBACK findMinimisedAt(HWND w, LPARAM lp)
{
    auto *search = reinterpret_cast<MinimisedSearch *>(lp);
    // The window being placed and any hidden windows never occupy a slot.
    if (w == search->self || !IsWindowVisible(w)) return TRUE;
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    RECT r{}, common{};
    // A slot is taken by any minimised window, or any minimised caption of another frame, whose
    // rectangle overlaps it.
    if ((IsIconic(w) || lstrcmpW(cls, kMinimisedCaptionClass) == 0) && GetWindowRect(w, &r) &&
        IntersectRect(&common, &r, &search->slot)) {
        search->taken = true;
        // FALSE stops the enumeration at the first window found in the slot.
        return FALSE;
    }
    return TRUE;
}

// The place of a minimised window of `size` on the monitor of its restored place.
POINT minimisedPlace(HWND window, SIZE size)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The monitor of the restored rectangle, or the primary one when that rectangle lies on none.
    GetMonitorInfoW(MonitorFromRect(&placement.rcNormalPosition, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &w = monitor.rcWork;
    MINIMIZEDMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETMINIMIZEDMETRICS, sizeof metrics, &metrics, 0);
    // The step between slots is at least the system's minimised spacing and never smaller than the
    // window, so neighbouring slots do not overlap.
    const SkinSize pitch{std::max<int32_t>(GetSystemMetrics(SM_CXMINSPACING), size.cx),
                         std::max<int32_t>(GetSystemMetrics(SM_CYMINSPACING), size.cy)};
    // minimisedSlot is given the work area, the size, the step, the system's arrangement flags and
    // a test that enumerates every top-level window for each candidate slot.
    const SkinPoint at = minimisedSlot(SkinRect{w.left, w.top, w.right, w.bottom}, SkinSize{size.cx, size.cy}, pitch,
                                       metrics.iArrange, [window](const SkinRect &slot) {
                                           MinimisedSearch search{window, RECT{slot.left, slot.top, slot.right, slot.bottom},
                                                                  false};
                                           EnumWindows(findMinimisedAt, reinterpret_cast<LPARAM>(&search));
                                           return search.taken;
                                       });
    return POINT{at.x, at.y};
}

}  // namespace

void FrameSkinner::followIconicState()
{
    RECT r{};
    GetWindowRect(window_, &r);
    // A window counts as parked when it is minimised and its rectangle lies on no monitor.
    const bool parked = IsIconic(window_) && MonitorFromRect(&r, MONITOR_DEFAULTTONULL) == nullptr;
    // The region is changed only when the parked state changes.
    if (parked != regionEmptied_) {
        regionEmptied_ = parked;
        // Forces the next WM_NCPAINT to rebuild the region, which puts the skin region back once
        // the window returns to a monitor.
        laidOut_ = SkinSize{-1, -1};
        if (parked) {
            if (region_ != nullptr) DeleteObject(region_);
            region_ = CreateRectRgn(0, 0, 0, 0);
            // The system is given a separate empty region from the one kept in region_; FALSE
            // means no redraw.
            SetWindowRgn(window_, CreateRectRgn(0, 0, 0, 0), FALSE);
        }
    }
    // A hidden minimised frame (taken to the notification area, say) shows nowhere.
    if (!parked || !IsWindowVisible(window_) || taskBarShown()) {
        minimisedCaption_.reset();
        return;
    }
    // A caption already standing is left where it is.
    if (minimisedCaption_) return;
    const SIZE size{r.right - r.left, r.bottom - r.top};
    MinimisedCaptionOwner &owner = *this;
    minimisedCaption_ = std::make_unique<MinimisedCaption>(window_, owner);
    // If the caption cannot be shown it is dropped, so the next state change tries again.
    if (!minimisedCaption_->show(minimisedPlace(window_, size), size)) minimisedCaption_.reset();
}

void FrameSkinner::onFramePaint()
{
    // Each frame paint repaints the minimised caption so that it shows the same look.
    if (minimisedCaption_) minimisedCaption_->repaint();
}

void FrameSkinner::paintMinimised(HDC dc)
{
    layoutParts();
    const SkinSize size = windowSize();
    // The picture is composed off-screen without the menu bar, then copied to the caption's DC in
    // one step.
    MemoryDC picture(dc, size.width, size.height);
    if (!picture.isValid()) return;
    composeFrame(picture.dc(), size, false);
    BitBlt(dc, 0, 0, size.width, size.height, picture.dc(), 0, 0, SRCCOPY);
}

bool FrameSkinner::minimisedMouse(UINT message, POINT p)
{
    if (window_ == nullptr || definition_ == nullptr) return false;
    layoutParts();
    // Points arrive in frame coordinates, so they go straight to the parts.
    return partsMouse(message, SkinPoint{p.x, p.y});
}

HRGN FrameSkinner::minimisedRegion() { return window_ != nullptr ? windowRegion() : nullptr; }

void FrameSkinner::followZoomedState()
{
    const auto style = static_cast<uint32_t>(GetWindowLongW(window_, GWL_STYLE));
    const bool zoomed = (style & WS_MAXIMIZE) != 0;
    // Runs only on a change of state. The guard stops the WM_WINDOWPOSCHANGED that the
    // SetWindowPos below sends from entering again.
    if (followingState_ || (style & WS_CHILD) || zoomed == captionHidden_) return;
    followingState_ = true;
    captionHidden_ = zoomed;
    HWND window = window_;
    if (zoomed) {
        // WS_MAXIMIZE is cleared only around the frame change, so that the maximised size is
        // passed on; it is then set again with the caption still off.
        SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style & ~static_cast<uint32_t>(WS_CAPTION | WS_MAXIMIZE)));
        SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
        SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style & ~static_cast<uint32_t>(WS_CAPTION)));
    } else {
        // On restore, only the caption bits the real style had are given back.
        SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style | (realStyle_ & WS_CAPTION)));
    }
    followingState_ = false;
}

LRESULT FrameSkinner::onMenuRelay(WPARAM wp, LPARAM lp)
{
    // The answer is 1 when the bar used the key, otherwise 0.
    return menuBar_ && menuBar_->onMenuKey(wp, lp) ? 1 : 0;
}

// ---- DialogSkinner

bool DialogSkinner::attach(HWND window)
{
    if (window == nullptr || !IsWindow(window) || attached_) return false;
    realStyle_ = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
    active_ = GetActiveWindow() == window;
    RECT client{};
    GetClientRect(window, &client);
    // Unlike a frame, a dialog is attached first and then its parts are enabled and its non-client
    // answers built.
    if (!WindowSkinner::attach(window)) return false;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (FramePart *part = framePart(i)) part->setEnabledByStyle(realStyle_);
    }
    if (!::drawsCaptionText(realStyle_)) captionText_ = false;
    rebuildNonClient(nullptr, FrameNonClient::Kind::Dialog);
    // Only a dialog with a frame is resized to keep its client area; every dialog has its frame
    // recomputed.
    if (isFramedDialogStyle(realStyle_)) keepClientArea(SIZE{client.right, client.bottom});
    SetWindowPos(window_, nullptr, 0, 0, 0, 0, kFrameChanged);
    return true;
}

SkinObject *DialogSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = FramedSkinner::setSkin(definition);
    if (window_ == nullptr || !attached_) return previous;
    rebuildNonClient(nullptr, FrameNonClient::Kind::Dialog);
    if (isFramedDialogStyle(realStyle_)) {
        RECT client{};
        GetClientRect(window_, &client);
        keepClientArea(SIZE{client.right, client.bottom});
    }
    // The caption rectangle is emptied so that drawCaptionText works it out again from the new
    // borders.
    SetRectEmpty(&textRect_);
    redrawAll();
    return previous;
}

LRESULT DialogSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (definition_ == nullptr) return WindowSkinner::windowProc(message, wp, lp);
    // Only a dialog with a frame takes the skinned non-client handling.
    if (!isFramedDialogStyle(realStyle_)) {
        // A dialog without a frame keeps its own non-client area.
        switch (message) {
        case WM_SETTEXT: return onSetText(message, wp, lp);
        case WM_ERASEBKGND: return onEraseBackground(reinterpret_cast<HDC>(wp));
        // The null brush leaves the dialog's own background unpainted, since the skin's erase has
        // already painted it.
        case WM_CTLCOLORDLG: return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        case WM_CTLCOLORSTATIC: return ctlColorStatic(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
        case WM_SKIN_PAINT_BACKGROUND: return onPaintBackground(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
        case WM_NCDESTROY:
        case WM_CTLCOLOREDIT:
        // These three go to the base skinner, which has its own handling for them.
        case WM_CTLCOLORLISTBOX: return WindowSkinner::windowProc(message, wp, lp);
        // Everything else reaches the dialog's previous procedure directly, bypassing the base
        // skinner.
        default: return callPrevious(message, wp, lp);
        }
    }
    LRESULT captured = 0;
    if (onCapturedMouse(message, lp, captured)) return captured;
    switch (message) {
    case WM_NCCALCSIZE:
        if (nonClient_ && lp) return nonClient_->onNcCalcSize(lp);
        return callPrevious(message, wp, lp);
    case WM_NCHITTEST: return onNcHitTest(lp);
    case WM_NCPAINT: return onNcPaint(wp);
    case WM_NCACTIVATE: return onNcActivate(wp, lp);
    case WM_NCMOUSEMOVE: return onNcMouseMove(wp, lp);
    case WM_NCLBUTTONDOWN: return onNcLButtonDown(wp, lp);
    case WM_NCLBUTTONUP: return onNcLButtonUp(wp, lp);
    case WM_NCLBUTTONDBLCLK: return onNcLButtonDblClk(wp, lp);
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: return 0;
    case WM_GETMINMAXINFO: return onGetMinMaxInfo(wp, lp);
    case WM_ERASEBKGND: return onEraseBackground(reinterpret_cast<HDC>(wp));
    case WM_SETTEXT: return onSetText(message, wp, lp);
    case WM_CTLCOLORSTATIC: return ctlColorStatic(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    case WM_SKIN_PAINT_BACKGROUND: return onPaintBackground(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    case WM_TIMER:
        if (wp >= kCaptionButtonTimerBase && wp < kCaptionButtonTimerBase + parts_.size()) return onPartTimer(wp);
        return callPrevious(message, wp, lp);
    case WM_SKIN_SHOW_SYSTEM_MENU: showSystemMenu(); return 0;
    // The cursor handling sees the shown style, so the default procedure draws nothing of its own
    // frame while it sets the cursor.
    case WM_SETCURSOR: return callWithStyle(message, wp, lp, shownStyle());
    case WM_SETICON:
    case WM_ENABLE:
    case WM_INITMENU:
    // The default procedure may draw on these, so the frame is repainted after it runs.
    case WM_INITMENUPOPUP: return callThenRepaintFrame(message, wp, lp);
    default: return WindowSkinner::windowProc(message, wp, lp);
    }
}

// ---- MdiClientSkinner

LRESULT MdiClientSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND: {
        // With no frame definition the erase is answered 0, and the client is not painted.
        if (frame_ == nullptr) return 0;
        RECT client{};
        GetClientRect(window_, &client);
        // The MDI-client picture is drawn over the frame's background fill, across the whole
        // client area.
        skinDrawPicture(frame_->owner(), reinterpret_cast<HDC>(wp), client, frame_->mdiClient, frame_->backgroundFill,
                        kSkinFill, false);
        return 1;
    }
    case WM_MDIACTIVATE: {
        // A maximised active document is restored before the activation changes.
        BOOL maximized = FALSE;
        HWND active = reinterpret_cast<HWND>(SendMessageW(window_, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
        if (active && maximized) SendMessageW(active, WM_SYSCOMMAND, SC_RESTORE, 0);
        return callPrevious(message, wp, lp);
    }
    case WM_SKIN_MDI_CHILD_GONE:
        // The space is repainted only when no document is active any more and a rectangle was
        // given.
        if (SendMessageW(window_, WM_MDIGETACTIVE, 0, 0) == 0 && lp) {
            InvalidateRect(window_, reinterpret_cast<const RECT *>(lp), TRUE);
            UpdateWindow(window_);
        }
        return 0;
    default: return WindowSkinner::windowProc(message, wp, lp);
    }
}

void skinRegisterFrameSkinners()
{
    SkinManager &manager = SkinManager::instance();
    // The current makers are copied so that only the frame and dialog entries are replaced and the
    // others are kept.
    SkinnerMakers makers = manager.makers();
    makers.frame = &makeFrameSkinner;
    makers.dialog = &makeDialogSkinner;
    manager.setMakers(makers);
    // Frame parts are made by makeFramePart whenever a skin is loaded.
    setSkinPartMaker(&makeFramePart);
}

#endif
