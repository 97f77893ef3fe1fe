/*
 * Holds the arithmetic behind the skinned range controls, without window calls. ProgressModel
 * keeps a progress bar's range, position and step and answers each setter with the old value,
 * while progressFillLength and progressBlockCount turn those values into pixels. The scroll-bar
 * functions map the control's values and part codes onto skinbar's scroll geometry, so a control's
 * thumb and hit test agree with the window bars', and they add the drag and repeat rules. The
 * up-down functions split the client rectangle into two halves and turn pointer events into a
 * button state and a look.
 */
#include "range_models.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scroll_model.h"

namespace {

int32_t clampToInt32(int64_t value)
{
    // Saturates instead of wrapping when a 64-bit result is cut back to 32 bits.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Clamped into minimum..maximum; with the minimum above the maximum the minimum wins, as the
// later of the two limits.
int32_t clampIntoRange(int32_t value, int32_t minimum, int32_t maximum)
{
    // For example, minimum 10, maximum 5 and value 7: 7 falls to 5, then rises to 10.
    if (value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;
    return value;
}

// a * b / c rounded to the nearest, as the system's MulDiv; 0 for c = 0.
int32_t mulDiv(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    // Rounds half away from zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives (-7 - 1) /
    // 2 = -4.
    int64_t product = a * b;
    int64_t half = (c > 0 ? c : -c) / 2;
    int64_t rounded = ((product < 0) != (c < 0)) ? (product - half) / c : (product + half) / c;
    return clampToInt32(rounded);
}

uint32_t packRange(int32_t minimum, int32_t maximum)
{
    // Each limit keeps only its low 16 bits; for example, minimum 0 and maximum 100 give 100 <<
    // 16.
    return (static_cast<uint32_t>(minimum) & 0xFFFFu) | ((static_cast<uint32_t>(maximum) & 0xFFFFu) << 16);
}

}  // namespace

// ---- progress bar

void ProgressModel::takeOver(int32_t minimum, int32_t maximum, int32_t position, int32_t positionAfterOneStep)
{
    minimum_ = minimum;
    maximum_ = maximum;
    position_ = position;
    // Done in 64 bits so the difference cannot overflow. For example, minimum 0 stepped to 10
    // gives step 10, and a value of 0 gives step 1.
    int64_t step = static_cast<int64_t>(positionAfterOneStep) - minimum;
    step_ = step > 0 ? clampToInt32(step) : 1;
}

uint32_t ProgressModel::setRange(int32_t minimum, int32_t maximum)
{
    uint32_t old = packRange(minimum_, maximum_);
    minimum_ = minimum;
    maximum_ = maximum;
    // A new range pulls the position into it; with the minimum above the maximum, the position
    // becomes the minimum.
    position_ = clampIntoRange(position_, minimum_, maximum_);
    return old;
}

int32_t ProgressModel::setPosition(int32_t position)
{
    int32_t old = position_;
    position_ = clampIntoRange(position, minimum_, maximum_);
    return old;
}

int32_t ProgressModel::deltaPosition(int32_t delta)
{
    int32_t old = position_;
    // Only the maximum limits the result: position 95 with maximum 100 and delta 10 gives 100,
    // while position 5 with delta -200 gives -195 even with minimum 0.
    position_ = clampToInt32(std::min<int64_t>(static_cast<int64_t>(position_) + delta, maximum_));
    return old;
}

int32_t ProgressModel::setStep(int32_t step)
{
    int32_t old = step_;
    // Stored as given, zero and negative steps included.
    step_ = step;
    return old;
}

int32_t ProgressModel::stepIt()
{
    int32_t old = position_;
    position_ = clampToInt32(std::min<int64_t>(static_cast<int64_t>(position_) + step_, maximum_));
    return old;
}

int32_t progressFillLength(int32_t minimum, int32_t maximum, int32_t position, int32_t width)
{
    if (minimum == maximum || width <= 0)
        return 0;
    // Computed in doubles. For example, range 0..100 and width 200: position 25 gives 50, position
    // 150 gives 300 and is capped at 200. Range 100..0 with position 50 gives (50 - 100) * 200 /
    // -100 = 100.
    double filled = (static_cast<double>(position) - minimum) * width / (static_cast<double>(maximum) - minimum);
    // Written as a negated test so that zero and negative lengths both answer 0.
    if (!(filled > 0))
        return 0;
    if (filled >= width)
        return width;
    return static_cast<int32_t>(filled);
}

int32_t progressBlockCount(int32_t fillLength, int32_t blockWidth)
{
    if (blockWidth <= 0 || fillLength <= 0)
        return 0;
    // Integer division drops a partial last block.
    return fillLength / blockWidth;
}

// ---- scroll-bar control

namespace {

int32_t spaceBetweenArrows(const ScrollAxis &axis)
{
    // A negative arrow length counts as 0, and the result never falls below 0.
    return std::max(0, axis.length - 2 * std::max(0, axis.arrowLength));
}

// The positions a drag can reach beyond the minimum.
int64_t scrollPositions(const ScrollValues &values)
{
    // For example, 0..100 with page 10 gives 100 + 1 - 10 = 91, so a drag reaches 0..91; with page
    // 0 it reaches 0..100.
    int64_t n = static_cast<int64_t>(values.maximum) - values.minimum;
    if (values.page != 0)
        n += 1 - static_cast<int64_t>(values.page);
    return n;
}

}  // namespace

namespace {

skinbar::ScrollBarSpan barSpan(const ScrollAxis &axis)
{
    // The axis is laid out as a horizontal strip one pixel high, so skinbar's horizontal geometry
    // serves either orientation.
    return skinbar::scrollSpan(SkinRect{axis.start, 0, axis.start + std::max(0, axis.length), 1}, skinbar::kScrollHorizontal,
                               axis.arrowLength);
}

}  // namespace

skinbar::ScrollValues scrollBarValuesOf(const ScrollValues &values)
{
    skinbar::ScrollValues v;
    v.min = values.minimum;
    v.max = values.maximum;
    v.page = values.page;
    v.pos = values.position;
    return v;
}

// The two mappings are inverses for the five parts; every other code maps to none.
int32_t scrollBarPartOf(int32_t part)
{
    switch (part) {
    case kScrollPartFirstArrow: return skinbar::kScrollPartFirstArrow;
    case kScrollPartSecondArrow: return skinbar::kScrollPartLastArrow;
    case kScrollPartTrackBefore: return skinbar::kScrollPartTrackBefore;
    case kScrollPartTrackAfter: return skinbar::kScrollPartTrackAfter;
    case kScrollPartThumb: return skinbar::kScrollPartThumb;
    default: return skinbar::kScrollPartNone;
    }
}

int32_t scrollControlPartOf(int32_t barPart)
{
    switch (barPart) {
    case skinbar::kScrollPartFirstArrow: return kScrollPartFirstArrow;
    case skinbar::kScrollPartLastArrow: return kScrollPartSecondArrow;
    case skinbar::kScrollPartTrackBefore: return kScrollPartTrackBefore;
    case skinbar::kScrollPartTrackAfter: return kScrollPartTrackAfter;
    case skinbar::kScrollPartThumb: return kScrollPartThumb;
    default: return kScrollPartNone;
    }
}

ScrollThumb scrollThumb(const ScrollValues &values, const ScrollAxis &axis)
{
    const skinbar::ScrollThumb t = skinbar::scrollThumb(barSpan(axis), scrollBarValuesOf(values), axis.minimumThumb);
    // The length is clamped into 0..space, so it is never negative and never longer than the space
    // between the arrows.
    return {t.start, std::clamp(t.length, 0, std::max(0, t.space))};
}

int32_t scrollPartAt(const ScrollValues &values, const ScrollAxis &axis, int32_t at)
{
    // An empty axis answers none without consulting skinbar.
    if (axis.length <= 0)
        return kScrollPartNone;
    const SkinRect bar{axis.start, 0, axis.start + axis.length, 1};
    // The point is given at y 0, inside the one-pixel strip.
    return scrollControlPartOf(skinbar::scrollHitTest(bar, skinbar::kScrollHorizontal, axis.arrowLength,
                                                      scrollBarValuesOf(values), axis.minimumThumb, at, 0));
}

int32_t scrollRequestForPart(int32_t part)
{
    switch (part) {
    case kScrollPartFirstArrow: return kScrollLineUp;
    case kScrollPartSecondArrow: return kScrollLineDown;
    case kScrollPartTrackBefore: return kScrollPageUp;
    case kScrollPartTrackAfter: return kScrollPageDown;
    // The thumb sends no request here; a drag of it is turned into a position by
    // scrollDragPosition.
    default: return -1;
    }
}

int32_t scrollDragPosition(const ScrollValues &values, const ScrollAxis &axis, int32_t thumbLength, int32_t at,
                           int32_t offset)
{
    int64_t positions = scrollPositions(values);
    int64_t freeSpace = static_cast<int64_t>(spaceBetweenArrows(axis)) - thumbLength;
    if (positions <= 0 || freeSpace <= 0)
        return values.minimum;
    // For example, values 0..100 with page 10 give 91 positions. An axis with start 0, length 120
    // and arrows of 10 leaves space 100; a thumb of 20 leaves free space 80. With at 50 and offset
    // 5, moved is 50 - 0 - 5 - 10 = 35, and the position is 35 * 91 / 80 = 39.8, truncated to 39.
    double moved = static_cast<double>(at) - axis.start - offset - std::max(0, axis.arrowLength);
    double position = values.minimum + moved * static_cast<double>(positions) / static_cast<double>(freeSpace);
    double highest = static_cast<double>(values.minimum) + static_cast<double>(positions);
    position = std::clamp(position, static_cast<double>(values.minimum), highest);
    // After the clamp the value lies within minimum..minimum + positions; the cast truncates it
    // toward zero.
    return clampToInt32(static_cast<int64_t>(position));
}

bool scrollTrackRepeats(int32_t part, const ScrollThumb &thumb, int32_t at)
{
    switch (part) {
    case kScrollPartFirstArrow:
    case kScrollPartSecondArrow: return true;
    // The track before the thumb repeats while the pointer is still ahead of the thumb, and stops
    // once the thumb reaches it.
    case kScrollPartTrackBefore: return at < thumb.start;
    case kScrollPartTrackAfter: return at >= thumb.start + thumb.length;
    default: return false;
    }
}

// ---- up-down control

SkinRect upDownHalfRect(const SkinRect &client, bool horizontal, int32_t half)
{
    SkinRect r = client;
    if (horizontal) {
        // For odd sizes the second half is one pixel larger: width 9 from left 0 gives middle 4,
        // halves 0..4 and 4..9.
        int32_t middle = client.left + client.width() / 2;
        if (half == kUpDownFirst)
            r.right = middle;
        else
            r.left = middle;
    } else {
        int32_t middle = client.top + client.height() / 2;
        if (half == kUpDownFirst)
            r.bottom = middle;
        else
            r.top = middle;
    }
    return r;
}

int32_t upDownHalfAt(const SkinRect &client, bool horizontal, int32_t x, int32_t y)
{
    for (int32_t half : {kUpDownFirst, kUpDownSecond}) {
        SkinRect r = upDownHalfRect(client, horizontal, half);
        // Halves are half-open, so the middle column or row belongs only to the second half.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return half;
    }
    return kUpDownNone;
}

int32_t upDownStateOnMove(int32_t half, bool leftButtonDown)
{
    // Moving off both halves clears any hot or pressed state.
    if (half == kUpDownNone)
        return kUpDownNormal;
    return leftButtonDown ? upDownStateOnButtonDown(half) : upDownStateOnButtonUp(half);
}

int32_t upDownStateOnButtonDown(int32_t half)
{
    if (half == kUpDownFirst)
        return kUpDownFirstPressed;
    // Any other half value gives the normal state.
    return half == kUpDownSecond ? kUpDownSecondPressed : kUpDownNormal;
}

int32_t upDownStateOnButtonUp(int32_t half)
{
    if (half == kUpDownFirst)
        return kUpDownFirstHot;
    return half == kUpDownSecond ? kUpDownSecondHot : kUpDownNormal;
}

int32_t upDownLookFor(int32_t half, int32_t state, bool enabled)
{
    // A disabled control looks disabled whatever its state.
    if (!enabled)
        return kUpDownLookDisabled;
    bool first = half == kUpDownFirst;
    // Only the state of this half counts: for the second half, kUpDownFirstPressed gives the
    // normal look.
    if (state == (first ? kUpDownFirstPressed : kUpDownSecondPressed))
        return kUpDownLookPressed;
    if (state == (first ? kUpDownFirstHot : kUpDownSecondHot))
        return kUpDownLookHot;
    return kUpDownLookNormal;
}
