/*
 * Keeps the platform-free rules behind the frame parts. CaptionButtonModel tracks enabled, hover,
 * pressed and toggled flags and reports from each pointer or button event whether the look
 * changed, so callers repaint only then. The other functions pick a frame piece's picture for the
 * active or inactive look, split the non-client area into strips, map skin values to region
 * combine modes and time second clicks.
 */
#include "frame_parts.h"

#include <algorithm>

void CaptionButtonModel::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // Disabling drops hover and pressed, while toggled stays for when the button is enabled again.
    if (!enabled) hover_ = pressed_ = false;
}

CaptionButtonModel::Look CaptionButtonModel::look() const
{
    if (!enabled_) return Look::Disabled;
    // A toggled button looks pressed even with the pointer away; disabled wins over both.
    if (pressed_ || toggled_) return Look::Pressed;
    return hover_ ? Look::Hover : Look::Normal;
}

bool CaptionButtonModel::pointerMove(bool inside)
{
    const Look before = look();
    // A disabled button ignores the pointer, so its look cannot change here.
    if (enabled_) hover_ = inside;
    return look() != before;
}

bool CaptionButtonModel::buttonDown(bool inside)
{
    const Look before = look();
    if (enabled_ && inside) pressed_ = hover_ = true;
    return look() != before;
}

bool CaptionButtonModel::buttonUp(bool inside, bool *lookChanged)
{
    const Look before = look();
    // The press counts only if it started on the enabled button and ends inside it; a release
    // elsewhere cancels it without running.
    const bool runs = enabled_ && pressed_ && inside;
    pressed_ = false;
    // A toggle button flips its toggled state on each completed press.
    if (runs && toggle_) toggled_ = !toggled_;
    hover_ = enabled_ && inside;
    if (lookChanged) *lookChanged = look() != before;
    return runs;
}

bool CaptionButtonModel::pointerLeft()
{
    const Look before = look();
    hover_ = pressed_ = false;
    return look() != before;
}

bool CaptionButtonModel::secondPressAt(uint32_t nowMs)
{
    // Unsigned subtraction keeps the interval right across the tick counter wrapping: from
    // 0xFFFFFFF0 to 0x10 is 32.
    const bool second = pressedBefore_ && nowMs - lastPressMs_ <= kSecondPressMs;
    // A second press ends the pair: a third starts a new one.
    pressedBefore_ = !second;
    lastPressMs_ = nowMs;
    return second;
}

int32_t framePictureIndex(const BorderedDefinition &definition, int32_t piece, bool active)
{
    if (piece < 0 || piece >= kPieceCount) return -1;
    // Inactive pictures sit kInactivePictures slots after the active ones; an inactive look
    // without its own picture uses the active one, and -1 means no picture.
    const int32_t inactive = piece + kInactivePictures;
    if (!active && definition.pictures[inactive].isSet()) return inactive;
    return definition.pictures[piece].isSet() ? piece : -1;
}

SkinColor framePieceFill(const BorderedDefinition &definition, bool active)
{
    return active ? definition.activeFill : definition.inactiveFill;
}

int32_t frameBackgroundIndex(const BorderedDefinition &definition, bool active)
{
    return framePictureIndex(definition, kPieceCentre, active);
}

const SkinNineGrid &frameIconicGrid(const BorderedDefinition &definition, bool active)
{
    // The inactive iconic grid is used only when set; otherwise the active one serves both looks.
    if (!active && definition.iconicInactive.isSet()) return definition.iconicInactive;
    return definition.iconicActive;
}

std::array<SkinRect, 4> nonClientStrips(SkinSize window, const SkinRect &client)
{
    // The client is clamped into the window first, so no strip goes negative. Order is left,
    // right, bottom, top: window 100x80 with client 4,30,96,76 gives left 0,30,4,76, right
    // 96,30,100,76, bottom 0,76,100,80 and top 0,0,100,30.
    const SkinRect c{std::clamp(client.left, 0, window.width), std::clamp(client.top, 0, window.height),
                     std::clamp(client.right, 0, window.width), std::clamp(client.bottom, 0, window.height)};
    return {SkinRect{0, c.top, c.left, c.bottom}, SkinRect{c.right, c.top, window.width, c.bottom},
            SkinRect{0, c.bottom, window.width, window.height}, SkinRect{0, 0, window.width, c.top}};
}

RegionCombine regionCombineOf(int32_t value)
{
    switch (value) {
    case 0: return RegionCombine::Intersect;
    case 1: return RegionCombine::Subtract;
    case 2: return RegionCombine::Unite;
    case 3: return RegionCombine::ExclusiveOr;
    case 4: return RegionCombine::CutThenUnite;
    // Values outside 0 to 4 leave the region untouched.
    default: return RegionCombine::None;
    }
}

bool isQuickSecondClick(uint32_t previousMs, uint32_t nowMs, uint32_t doubleClickMs)
{
    // A previous time of 0 means no earlier click; the unsigned difference stays right across the
    // counter wrapping.
    return previousMs != 0 && nowMs - previousMs <= doubleClickMs;
}
