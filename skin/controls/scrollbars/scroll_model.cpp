/*
 * Arithmetic and press state for skinned scroll bars, with no calls to the platform. The functions
 * store and report scroll values with their clamping rules, lay the bars out inside a window, map
 * positions to thumb geometry and back, hit-test, and split a bar into drawable pieces.
 * ScrollPress is the one stateful part. press records a Bar snapshot and the part hit, and move,
 * timer and release then turn mouse and timer events into ScrollActions for the caller to carry
 * out. Rects are half-open: right and bottom are excluded, as contains shows.
 */
#include "scroll_model.h"

#include <algorithm>
#include <limits>

namespace skinbar {

namespace {

// scrollThumb gives up on ranges wider than this (max - min) and reports a zero-length thumb.
constexpr int64_t kLargestRange = 0x7FFFFFFE;

int32_t clamp32(int64_t value, int64_t low, int64_t high)
{
    // An empty interval collapses to low, so clamping 9 to [5, 3] gives 5.
    if (high < low) {
        high = low;
    }
    return static_cast<int32_t>(std::min(std::max(value, low), high));
}

// Computed in 64 bits, so min INT32_MIN and max INT32_MAX give 2^32 without overflow.
int64_t rangeSize(const ScrollValues &v) { return static_cast<int64_t>(v.max) - v.min + 1; }

bool contains(const SkinRect &r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The coordinate along a bar.
int32_t along(int32_t kind, int32_t x, int32_t y) { return kind == kScrollHorizontal ? x : y; }

// The part of the bar from from to to along it, spanning its full thickness across.
SkinRect alongSlice(const SkinRect &bar, int32_t kind, int32_t from, int32_t to)
{
    if (kind == kScrollHorizontal) {
        return SkinRect{from, bar.top, to, bar.bottom};
    }
    return SkinRect{bar.left, from, bar.right, to};
}

}  // namespace

// Returns a*b/c rounded half away from zero, worked in 64 bits: (3, 5, 2) gives 8 and (-3, 5, 2)
// gives -8. Division by zero or a result outside int32 returns -1.
int32_t scrollMulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0) {
        return -1;
    }
    int64_t product = static_cast<int64_t>(a) * b;
    int64_t divisor = c;
    bool negative = (product < 0) != (divisor < 0);
    // Magnitudes are taken in unsigned 64 bits, so that rounding by adding d/2 works the same for
    // both signs.
    uint64_t p = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
    uint64_t d = divisor < 0 ? static_cast<uint64_t>(-divisor) : static_cast<uint64_t>(divisor);
    uint64_t q = (p + d / 2) / d;
    // A negative result may be one larger in magnitude than a positive one, to reach INT32_MIN.
    if (q > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0)) {
        return -1;
    }
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(q)) : static_cast<int32_t>(q);
}

// The highest position at which a full page still fits, never below min. A page of 0 is treated as
// 1: for 0..99, page 10 gives 90 and page 0 gives 99.
int32_t scrollPosLimit(const ScrollValues &v)
{
    int64_t page = std::max<int64_t>(v.page, 1);
    return static_cast<int32_t>(std::max<int64_t>(v.min, static_cast<int64_t>(v.max) - page + 1));
}

int32_t clampScrollPos(const ScrollValues &v, int64_t pos) { return clamp32(pos, v.min, scrollPosLimit(v)); }

// The page is capped at the range size: for 0..9, page 20 becomes 10. An inverted range caps it at
// 0.
uint32_t clampScrollPage(const ScrollValues &v, uint32_t page)
{
    int64_t size = std::max<int64_t>(rangeSize(v), 0);
    return static_cast<uint32_t>(std::min<int64_t>(page, size));
}

// Order matters: the range first, then the page against the new range, then the position against
// both. A change of range or page re-clamps the stored values that were not given.
void storeScrollInfo(ScrollValues &v, uint32_t mask, const ScrollValues &given)
{
    if (mask & kScrollMaskRange) {
        v.min = given.min;
        v.max = given.max;
    }
    if (mask & kScrollMaskPage) {
        v.page = clampScrollPage(v, given.page);
    } else if (mask & kScrollMaskRange) {
        v.page = clampScrollPage(v, v.page);
    }
    if (mask & kScrollMaskPos) {
        v.pos = clampScrollPos(v, given.pos);
    } else if (mask & (kScrollMaskRange | kScrollMaskPage)) {
        v.pos = clampScrollPos(v, v.pos);
    }
}

// True when the mask names any of page, position, track position or range; the range is copied
// last and returns at once.
bool copyScrollInfo(const ScrollValues &v, uint32_t mask, ScrollValues &out)
{
    bool copied = false;
    if (mask & kScrollMaskPage) {
        out.page = v.page;
        copied = true;
    }
    if (mask & kScrollMaskPos) {
        out.pos = v.pos;
        copied = true;
    }
    if (mask & kScrollMaskTrackPos) {
        out.trackPos = v.trackPos;
        copied = true;
    }
    if (mask & kScrollMaskRange) {
        out.min = v.min;
        out.max = v.max;
        return true;
    }
    return copied;
}

// Disable-no-scroll in the mask, or the keep-active flag, keeps the bar shown. Otherwise it needs
// max >= page, min < max, and not both page and max zero. For example, 0..100 with page 101 is
// hidden.
bool scrollBarWantedVisible(const ScrollValues &v, uint32_t mask, uint32_t flags)
{
    if ((mask & kScrollMaskDisableNoScroll) || (flags & kScrollKeepActive)) {
        return true;
    }
    return static_cast<int64_t>(v.max) >= static_cast<int64_t>(v.page) && !(v.page == 0 && v.max == 0) &&
           v.min < v.max;
}

bool setScrollArrows(uint32_t &flags, uint32_t arrows)
{
    // Only the arrow bits are replaced, and the other flags are kept; the result says whether the
    // flags changed.
    uint32_t updated = (flags & ~kScrollArrowBits) | (arrows & kScrollArrowBits);
    bool changed = updated != flags;
    flags = updated;
    return changed;
}

bool scrollBarActive(const ScrollValues &v, uint32_t flags)
{
    // Both arrows disabled makes the bar inactive even with keep-active set; otherwise keep-active
    // wins.
    if ((flags & kScrollArrowBits) == kScrollArrowBits) {
        return false;
    }
    if (flags & kScrollKeepActive) {
        return true;
    }
    return static_cast<int64_t>(v.max) >= static_cast<int64_t>(v.page) && v.min < v.max && v.max != 0;
}

// 0 is refused even when it would lie within the bounds.
bool scrollSizeAccepted(int32_t size) { return size != 0 && size >= kScrollSizeSmallest && size <= kScrollSizeLargest; }

// A negative size counts in multiples of the system metric (-2 with a metric of 17 gives 34); a
// positive size is in pixels.
int32_t scrollSizePixels(int32_t size, int32_t systemMetric) { return size < 0 ? -size * systemMetric : size; }

ScrollLayout layoutScrollBars(const ScrollLayoutInput &in)
{
    ScrollLayout out;
    out.client = in.client;
    out.leftEdge = in.client.left;
    out.topEdge = in.client.top;
    // Edges are the non-client widths around the client rect, kept so the bars can later be placed
    // back from the window size.
    out.rightEdge = in.windowWidth - in.client.right;
    out.bottomEdge = in.windowHeight - in.client.bottom;
    // The horizontal bar goes first and must leave at least one client row: with a client height
    // of 16 and a thickness of 16, no bar is shown. The vertical bar may then take all the width
    // that remains.
    if (in.horizontalWanted && in.horizontalThickness < out.client.height()) {
        out.client.bottom -= in.horizontalThickness;
        out.horizontalShown = true;
    }
    if (in.verticalWanted && out.client.width() >= in.verticalThickness) {
        if (in.verticalOnLeft) {
            out.client.left += in.verticalThickness;
        } else {
            out.client.right -= in.verticalThickness;
        }
        out.verticalShown = true;
    }
    return out;
}

SkinRect scrollBarRect(const ScrollLayoutInput &in, const ScrollLayout &l, int32_t kind)
{
    // The bars sit just inside the non-client edges, measured back from the window's right and
    // bottom.
    int32_t right = in.windowWidth - l.rightEdge;
    int32_t bottom = in.windowHeight - l.bottomEdge;
    if (kind == kScrollHorizontal) {
        if (!l.horizontalShown) {
            // A hidden bar gives an empty rect at the origin.
            return SkinRect{0, 0, 0, 0};
        }
        int32_t left = l.leftEdge;
        if (l.verticalShown) {
            (in.verticalOnLeft ? left : right) += in.verticalOnLeft ? in.verticalThickness : -in.verticalThickness;
        }
        return SkinRect{left, bottom - in.horizontalThickness, right, bottom};
    }
    if (!l.verticalShown) {
        return SkinRect{0, 0, 0, 0};
    }
    // The vertical bar stops above the horizontal one, and the horizontal bar stops short of the
    // vertical bar's side, so the corner belongs to neither.
    if (l.horizontalShown) {
        bottom -= in.horizontalThickness;
    }
    if (in.verticalOnLeft) {
        return SkinRect{l.leftEdge, l.topEdge, l.leftEdge + in.verticalThickness, bottom};
    }
    return SkinRect{right - in.verticalThickness, l.topEdge, right, bottom};
}

SkinRect scrollCornerRect(const ScrollLayoutInput &in, const ScrollLayout &l)
{
    if (!l.horizontalShown || !l.verticalShown) {
        return SkinRect{0, 0, 0, 0};
    }
    SkinRect h = scrollBarRect(in, l, kScrollHorizontal);
    SkinRect v = scrollBarRect(in, l, kScrollVertical);
    // The square where the bars meet, taking the vertical bar's columns and the horizontal bar's
    // rows.
    return SkinRect{v.left, h.top, v.right, h.bottom};
}

ScrollBarSpan scrollSpan(const SkinRect &bar, int32_t kind, int32_t arrowLength)
{
    ScrollBarSpan s;
    s.start = kind == kScrollHorizontal ? bar.left : bar.top;
    s.length = std::max(0, kind == kScrollHorizontal ? bar.width() : bar.height());
    s.arrow = std::max(0, arrowLength);
    // Arrows shrink when two would not fit: a 30-pixel bar with 17-pixel arrows gets 15 each and
    // no track.
    if (2 * static_cast<int64_t>(s.arrow) > s.length) {
        s.arrow = s.length / 2;
    }
    return s;
}

// The thumb's length is page/(range+1) of the track, at least minThumb. pos - min is mapped over
// the positions left after a page onto the free space. Track 100, 0..99, page 10, minThumb 8:
// length 10, free space 90, 90 positions, so pos 45 gives offset 45.
ScrollThumb scrollThumb(const ScrollBarSpan &span, const ScrollValues &v, int32_t minThumb)
{
    ScrollThumb t;
    t.spaceStart = span.start + span.arrow;
    t.space = span.length - 2 * span.arrow;
    t.start = t.spaceStart;
    int64_t range = static_cast<int64_t>(v.max) - v.min;
    if (range > kLargestRange) {
        t.length = 0;
        return t;
    }
    if (v.page != 0) {
        // A page above INT32_MAX is capped so it fits scrollMulDiv's int arguments.
        int32_t page = static_cast<int32_t>(std::min<uint32_t>(v.page, std::numeric_limits<int32_t>::max()));
        t.length = std::max(scrollMulDiv(page, t.space, static_cast<int32_t>(range + 1)), minThumb);
    } else {
        // Without a page, the thumb is as long as an arrow, or minThumb if that is larger.
        t.length = std::max(span.arrow, minThumb);
    }
    int32_t freeSpace = t.space - t.length;
    int64_t positions = range - std::max<int64_t>(v.page, 1) + 1;
    int32_t offset = 0;
    // With no free space, or no room to move, the thumb stays at the track start.
    if (freeSpace > 0 && positions > 0 && positions <= std::numeric_limits<int32_t>::max()) {
        int64_t delta = static_cast<int64_t>(v.pos) - v.min;
        // A position outside the range is pinned to the nearer end.
        delta = std::min<int64_t>(std::max<int64_t>(delta, 0), positions);
        offset = clamp32(scrollMulDiv(static_cast<int32_t>(delta), freeSpace, static_cast<int32_t>(positions)), 0,
                         freeSpace);
    }
    t.start = t.spaceStart + offset;
    return t;
}

int32_t scrollHitTest(const SkinRect &bar, int32_t kind, int32_t arrowLength, const ScrollValues &v,
                      int32_t minThumb, int32_t x, int32_t y)
{
    if (!contains(bar, x, y)) {
        return kScrollPartNone;
    }
    ScrollBarSpan span = scrollSpan(bar, kind, arrowLength);
    int32_t at = along(kind, x, y);
    // Arrows are tested before the thumb, so on a bar whose arrows were halved to fill it, every
    // point is an arrow.
    if (at < span.start + span.arrow) {
        return kScrollPartFirstArrow;
    }
    if (at >= span.start + span.length - span.arrow) {
        return kScrollPartLastArrow;
    }
    ScrollThumb thumb = scrollThumb(span, v, minThumb);
    // When the thumb does not fit, the track between the arrows hits nothing.
    if (!thumb.fits()) {
        return kScrollPartNone;
    }
    if (at < thumb.start) {
        return kScrollPartTrackBefore;
    }
    if (at < thumb.start + thumb.length) {
        return kScrollPartThumb;
    }
    return kScrollPartTrackAfter;
}

std::vector<ScrollPiece> scrollBarPieces(const SkinRect &bar, int32_t kind, int32_t arrowLength,
                                         const ScrollValues &v, uint32_t flags, int32_t minThumb,
                                         const ScrollBarLook &look, const int32_t *trackedThumbStart)
{
    // trackedThumbStart, when given, places the thumb where a drag holds it rather than where pos
    // puts it, clamped into the track.
    bool active = scrollBarActive(v, flags);
    // Disabled beats pressed, which beats hot.
    auto stateOf = [&](int32_t part, bool disabled) -> uint32_t {
        if (disabled) {
            return kScrollDrawDisabled;
        }
        if (part == look.pressedPart) {
            return kScrollDrawPressed;
        }
        if (part == look.hotPart) {
            return kScrollDrawHot;
        }
        return kScrollDrawNormal;
    };
    // An inactive bar disables both arrows whatever the flags say.
    bool firstDisabled = !active || (flags & kScrollFirstArrowDisabled);
    bool lastDisabled = !active || (flags & kScrollLastArrowDisabled);

    std::vector<ScrollPiece> pieces;
    ScrollBarSpan span = scrollSpan(bar, kind, arrowLength);
    int32_t end = span.start + span.length;
    auto add = [&](int32_t part, int32_t from, int32_t to, bool disabled) {
        // Empty pieces are dropped. Pieces come in the order first arrow, track before, track
        // after, thumb, last arrow.
        if (to > from) {
            pieces.push_back(ScrollPiece{part, alongSlice(bar, kind, from, to), stateOf(part, disabled)});
        }
    };
    add(kScrollPartFirstArrow, span.start, span.start + span.arrow, firstDisabled);
    ScrollThumb thumb = scrollThumb(span, v, minThumb);
    if (active && thumb.fits() && thumb.space > 0) {
        int32_t start = thumb.start;
        if (trackedThumbStart) {
            start = clamp32(*trackedThumbStart, thumb.spaceStart, thumb.spaceStart + thumb.space - thumb.length);
        }
        add(kScrollPartTrackBefore, thumb.spaceStart, start, false);
        add(kScrollPartTrackAfter, start + thumb.length, thumb.spaceStart + thumb.space, false);
        add(kScrollPartThumb, start, start + thumb.length, false);
    } else {
        // Without a drawable thumb, the whole track is one piece, disabled only when the bar is
        // inactive.
        add(kScrollPartTrackBefore, thumb.spaceStart, thumb.spaceStart + thumb.space, !active);
    }
    add(kScrollPartLastArrow, end - span.arrow, end, lastDisabled);
    return pieces;
}

// The area around the bar within which a dragged thumb follows the pointer; outside it,
// trackedStart returns the thumb to where it was at press.
SkinRect scrollSnapArea(const SkinRect &bar, int32_t kind)
{
    int32_t dx = kind == kScrollHorizontal ? kScrollSnapAlong : kScrollSnapAcross;
    int32_t dy = kind == kScrollHorizontal ? kScrollSnapAcross : kScrollSnapAlong;
    return SkinRect{bar.left - dx, bar.top - dy, bar.right + dx, bar.bottom + dy};
}

void ScrollPress::reset()
{
    part_ = kScrollPartNone;
    showPressed_ = false;
    tracking_ = false;
    active_ = false;
    sentAny_ = false;
}

// Hit-tests the stored snapshot from press or from the last follow, not the live bar.
int32_t ScrollPress::partAt(int32_t x, int32_t y) const
{
    return scrollHitTest(bar_.rect, bar_.kind, bar_.arrowLength, bar_.values, bar_.minThumb, x, y);
}

ScrollActions ScrollPress::press(const Bar &bar, int32_t x, int32_t y)
{
    // A press on a disabled arrow, on nothing, or on the thumb of an inactive bar is ignored, with
    // no actions and no capture.
    reset();
    bar_ = bar;
    int32_t part = partAt(x, y);
    bool active = scrollBarActive(bar.values, bar.flags);
    if ((part == kScrollPartFirstArrow && (bar.flags & kScrollFirstArrowDisabled)) ||
        (part == kScrollPartLastArrow && (bar.flags & kScrollLastArrowDisabled)) || part == kScrollPartNone ||
        (part == kScrollPartThumb && !active)) {
        return {};
    }
    part_ = part;
    active_ = active;
    if (part == kScrollPartThumb) {
        thumb_ = scrollThumb(scrollSpan(bar.rect, bar.kind, bar.arrowLength), bar.values, bar.minThumb);
        tracking_ = true;
        showPressed_ = true;
        thumbStartAtPress_ = thumbStart_ = thumb_.start;
        // The grab offset keeps the pointer at the same place within the thumb: grabbing at 34 on
        // a thumb starting at 30 gives 4, and a move to 50 puts the thumb at 46.
        grabOffset_ = along(bar.kind, x, y) - thumb_.start;
        trackPos_ = bar.values.pos;
        return {{ScrollAction::kRedraw}, {ScrollAction::kCapture}};
    }
    ScrollActions out;
    // On an active bar, the request is sent once now and the delay timer is armed. On an inactive
    // bar, the press only captures the pointer.
    if (active) {
        showPressed_ = true;
        out.push_back({ScrollAction::kSendRequest, part});
        out.push_back({ScrollAction::kRedraw});
        out.push_back({ScrollAction::kSetTimer, 0, 0, kScrollRepeatDelayTimer, kScrollRepeatDelayMs});
    }
    out.push_back({ScrollAction::kCapture});
    return out;
}

void ScrollPress::follow(const Bar &now)
{
    // A dragged thumb keeps the geometry of the press; any other press follows the bar.
    if (!tracking_ && now.kind == bar_.kind) {
        // Only a snapshot of the same orientation is taken, so an update for the other bar is
        // ignored.
        bar_ = now;
    }
}

ScrollActions ScrollPress::timer(uint32_t id, const Bar &now, int32_t x, int32_t y)
{
    // Drags and presses on an inactive bar never repeat.
    if (!pressed() || tracking_ || !active_) {
        return {};
    }
    // The delay timer fires once and is swapped for the faster repeat timer.
    if (id == kScrollRepeatDelayTimer) {
        return {{ScrollAction::kKillTimer, 0, 0, kScrollRepeatDelayTimer},
                {ScrollAction::kSetTimer, 0, 0, kScrollRepeatTimer, kScrollRepeatIntervalMs}};
    }
    if (id != kScrollRepeatTimer) {
        return {};
    }
    // Each repeat first refreshes the bar and the pressed look through move, then sends again only
    // while the pointer is still over the pressed part.
    ScrollActions out = move(now, x, y);
    if (showPressed_) {
        out.push_back({ScrollAction::kSendRequest, part_});
    }
    return out;
}

int32_t ScrollPress::trackedStart(int32_t x, int32_t y) const
{
    // Inside the snap area, the pointer minus the grab offset is clamped to the track, worked in
    // 64 bits.
    if (!contains(scrollSnapArea(bar_.rect, bar_.kind), x, y)) {
        return thumbStartAtPress_;
    }
    return clamp32(static_cast<int64_t>(along(bar_.kind, x, y)) - grabOffset_, thumb_.spaceStart,
                   static_cast<int64_t>(thumb_.spaceStart) + thumb_.space - thumb_.length);
}

// Reverses scrollThumb's mapping by scaling the offset from the track start from free space onto
// positions. The start at press maps back to pos exactly, so a thumb dragged home sends the
// original position despite rounding.
int32_t ScrollPress::positionOfThumb(int32_t start) const
{
    const ScrollValues &v = bar_.values;
    if (start == thumbStartAtPress_) {
        return v.pos;
    }
    int32_t freeSpace = thumb_.space - thumb_.length;
    int64_t positions = static_cast<int64_t>(scrollPosLimit(v)) - v.min;
    // With nothing to scale against, each pixel counts as one position before clamping.
    if (freeSpace <= 0 || positions <= 0 || positions > std::numeric_limits<int32_t>::max()) {
        return clampScrollPos(v, static_cast<int64_t>(v.min) + (start - thumb_.spaceStart));
    }
    int32_t step = scrollMulDiv(start - thumb_.spaceStart, static_cast<int32_t>(positions), freeSpace);
    return clampScrollPos(v, static_cast<int64_t>(v.min) + step);
}

ScrollActions ScrollPress::move(const Bar &now, int32_t x, int32_t y)
{
    if (!pressed()) {
        return {};
    }
    follow(now);
    return moveTo(x, y);
}

ScrollActions ScrollPress::moveTo(int32_t x, int32_t y)
{
    if (tracking_) {
        int32_t start = trackedStart(x, y);
        int32_t position = positionOfThumb(start);
        ScrollActions out;
        // A track request goes out on the first move and then only when the position changes; a
        // redraw follows whenever the start or the position changed.
        if (!sentAny_ || position != lastSent_) {
            lastSent_ = position;
            sentAny_ = true;
            trackPos_ = position;
            out.push_back({ScrollAction::kSendRequest, kScrollThumbTrack, position});
        }
        if (start != thumbStart_ || !out.empty()) {
            thumbStart_ = start;
            out.push_back({ScrollAction::kRedraw});
        }
        return out;
    }
    if (!active_) {
        return {};
    }
    // Outside a drag, only the pressed look changes, as the pointer leaves or re-enters the
    // pressed part.
    bool over = partAt(x, y) == part_;
    if (over == showPressed_) {
        return {};
    }
    showPressed_ = over;
    return {{ScrollAction::kRedraw}};
}

ScrollActions ScrollPress::release()
{
    if (!pressed()) {
        return {};
    }
    // Capture is always released and end-scroll always sent. An active press also kills both
    // timers, and a drag first sends thumb-position with the last tracked position, or with pos if
    // it never sent one.
    ScrollActions out{{ScrollAction::kReleaseCapture}};
    if (active_) {
        out.push_back({ScrollAction::kKillTimer, 0, 0, kScrollRepeatDelayTimer});
        out.push_back({ScrollAction::kKillTimer, 0, 0, kScrollRepeatTimer});
        if (tracking_) {
            out.push_back({ScrollAction::kSendRequest, kScrollThumbPosition, sentAny_ ? lastSent_ : bar_.values.pos});
        }
    }
    out.push_back({ScrollAction::kSendRequest, kScrollEnd});
    reset();
    out.push_back({ScrollAction::kRedraw});
    return out;
}

}  // namespace skinbar
