/*
 * Decides, from plain state flags and style bits rather than windows, how skinned buttons and
 * static controls look and behave. The look pickers check state in a fixed order of priority and
 * fall back to another look whose image is set. checkLook picks the background and the tick
 * separately, each through a firstSet chain. The other functions turn style bits into a next check
 * state, the members of a radio group, content rectangles and DrawText format bits. Each result
 * depends only on the arguments.
 */
#include "button_rules.h"

#include <algorithm>

namespace {

// Falls back to the normal look when the wanted one has no image; the normal look is returned even
// if it too is unset.
int orNormal(int look, const bool hasImage[kPushLookCount]) { return hasImage[look] ? look : kLookNormal; }

// The first look of the chain whose image is set; the last when none is.
int firstSet(std::initializer_list<int> chain, const bool set[kCheckLooks])
{
    for (int look : chain) {
        if (set[look]) return look;
    }
    // Every call in this file passes at least two looks, so end() - 1 is a valid element.
    return *(chain.end() - 1);
}

}  // namespace

// Priority, first match wins: disabled, held down, hover (only with its own image), checked,
// default, focus. Because hover comes before checked, a checked button under the mouse shows hover
// when that image exists.
int pushButtonLook(const ButtonState &s, const bool hasImage[kPushLookCount])
{
    if (!s.enabled) {
        return orNormal(kLookDisabled, hasImage);
    }
    if (s.pushed || s.pressed) {
        return orNormal(kLookPressed, hasImage);
    }
    if (s.hover && hasImage[kLookHover]) {
        return kLookHover;
    }
    if (s.checked) {
        return orNormal(kLookPressed, hasImage);
    }
    if (s.isDefault) {
        // A focused default button prefers the focused image but falls back to the default look,
        // not the normal one.
        if (s.focused && hasImage[kLookFocused]) return kLookFocused;
        return orNormal(kLookDefault, hasImage);
    }
    return s.focused ? orNormal(kLookFocused, hasImage) : kLookNormal;
}

int pushLikeLook(const ButtonState &s, const bool hasImage[kPushLookCount])
{
    if (!s.enabled) {
        // A disabled but checked push-like control uses the default look as its disabled-checked
        // image.
        return orNormal(s.checked ? kLookDefault : kLookDisabled, hasImage);
    }
    if (s.pushed || s.pressed || s.checked) {
        return orNormal(kLookPressed, hasImage);
    }
    return s.hover && hasImage[kLookHover] ? kLookHover : kLookNormal;
}

// Each chain lists looks most specific first. Background and tick walk the same chain apart, so a
// skin may set only one of them. Example: disabled and unchecked with only the normal background
// set gives background normal; the tick also ends at normal when nothing before it is set.
CheckLookChoice checkLook(const ButtonState &s, bool radio, const bool bg[kCheckLooks], const bool tick[kCheckLooks])
{
    if (!s.enabled) {
        if (!s.checked) {
            const std::initializer_list<int> chain = {kCheckLookDisabledUnchecked, kCheckLookDisabledBase, kCheckLookNormal};
            return {firstSet(chain, bg), firstSet(chain, tick)};
        }
        if (radio) {
            const std::initializer_list<int> chain = {kCheckLookDisabledChecked, kCheckLookChecked};
            return {firstSet(chain, bg), firstSet(chain, tick)};
        }
        // A disabled checked check box falls back to the checked tick but to the normal
        // background.
        return {firstSet({kCheckLookDisabledChecked, kCheckLookDisabledBase, kCheckLookNormal}, bg),
                firstSet({kCheckLookDisabledChecked, kCheckLookDisabledBase, kCheckLookChecked}, tick)};
    }
    if (s.pushed) {
        // BST_PUSHED shows the checked tick even when no checked tick image is set.
        return {firstSet({kCheckLookChecked, kCheckLookNormal}, bg), kCheckLookChecked};
    }
    // A check box held down shows the checked look.
    const bool checked = s.checked || (!radio && s.pressed);
    // Keyboard focus and mouse hover both count as hot.
    const bool hot = s.focused || s.hover;
    if (checked) {
        if (hot) {
            return {firstSet({kCheckLookHotChecked, kCheckLookChecked, kCheckLookNormal}, bg),
                    firstSet({kCheckLookHotChecked, kCheckLookChecked}, tick)};
        }
        return {kCheckLookChecked, kCheckLookChecked};
    }
    if (hot) {
        const std::initializer_list<int> chain = {kCheckLookHotUnchecked, kCheckLookNormal};
        return {firstSet(chain, bg), firstSet(chain, tick)};
    }
    return {kCheckLookNormal, kCheckLookNormal};
}

// An auto check box toggles, and any value other than 0 goes to 0. Auto three-state cycles 0, 1,
// 2, 0, and any other value goes to 0. Example: kAuto3State with current 1 returns 2.
int nextCheckState(uint32_t style, int current)
{
    switch (style & button_style::kTypeMask) {
    case button_style::kAutoCheckBox:
        return current == 0 ? 1 : 0;
    case button_style::kAuto3State:
        return current == 0 ? 1 : current == 1 ? 2 : 0;
    default:
        return current;
    }
}

// Walks back from index to the nearest group start, or to the first sibling, then forward until
// the next group start. Every radio in that run gets 0 except index, which gets 1; non-radio
// siblings are skipped. Example: group starts at 0 and 3 with index 4 gives the radios from 3 on,
// with 4 checked. An index past the end yields an empty list.
std::vector<std::pair<size_t, int>> radioGroupChecks(const std::vector<RadioSibling> &siblings, size_t index)
{
    std::vector<std::pair<size_t, int>> checks;
    if (index >= siblings.size()) {
        return checks;
    }
    size_t start = index;
    while (start > 0 && !siblings[start].groupStart) {
        --start;
    }
    for (size_t i = start; i < siblings.size(); ++i) {
        if (i != start && siblings[i].groupStart) break;
        if (siblings[i].isRadio) checks.emplace_back(i, i == index ? 1 : 0);
    }
    return checks;
}

SkinRect alignButtonContent(const SkinRect &area, int32_t width, int32_t height, uint32_t style, bool pushLike)
{
    using namespace button_style;
    // Content starts at the area's top-left corner. It stays there on any axis where it does not
    // fit or where the style asks for left or top.
    SkinRect r{area.left, area.top, area.left + width, area.top + height};
    const bool fitsAcross = width <= area.width();
    const uint32_t across = style & kCenter;
    // kCenter holds both horizontal bits, so across is 0, kLeft, kRight or kCenter. With no bits,
    // push-like content is centred and other content stays left.
    const bool centre = across == kCenter || (across == 0 && pushLike);
    if (fitsAcross && centre) {
        // Example: area 10..110 and width 40 give left 10 + 30 = 40.
        r.left = area.left + (area.width() - width) / 2;
    } else if (fitsAcross && across == kRight) {
        r.left = area.right - width;
    }
    r.right = r.left + width;
    const bool fitsDown = height <= area.height();
    const uint32_t down = style & kVCenter;
    // Without vertical bits, content is centred vertically for every kind of button.
    if (fitsDown && (down == kVCenter || down == 0)) {
        r.top = area.top + (area.height() - height) / 2;
    } else if (fitsDown && down == kBottom) {
        r.top = area.bottom - height;
    }
    r.bottom = r.top + height;
    return r;
}

uint32_t buttonTextFormat(uint32_t style, bool rightToLeft)
{
    // Multi-line buttons wrap words in the edit-control manner; all others get only horizontal
    // centring.
    uint32_t format = (style & button_style::kMultiLine) != 0 ? text_format::kWordBreak | text_format::kEditControl
                                                              : text_format::kCenter;
    return rightToLeft ? format | text_format::kRtlReading : format;
}

GroupBoxLayout groupBoxLayout(const SkinRect &client, int32_t textWidth, int32_t textHeight, const SkinRect &margins,
                              uint32_t style)
{
    // The caption is inset 4 from its edge and kept 2 inside the opposite edge; a centred caption
    // is not clamped. Example: client 0..200, text 50 wide, margins 5 on each side, left style:
    // caption runs 4..64.
    constexpr int32_t kInset = 4, kEdgeGap = 2;
    const int32_t width = textWidth + margins.left + margins.right;
    const int32_t height = textHeight + margins.top + margins.bottom;
    GroupBoxLayout g{};
    g.caption.top = client.top;
    g.caption.bottom = client.top + height;
    switch (style & button_style::kCenter) {
    case button_style::kCenter:
        g.caption.left = client.left + (client.width() - width) / 2;
        g.caption.right = g.caption.left + width;
        break;
    case button_style::kRight:
        g.caption.right = client.right - kInset;
        g.caption.left = std::max(g.caption.right - width, client.left + kEdgeGap);
        break;
    default:
        g.caption.left = client.left + kInset;
        g.caption.right = std::min(g.caption.left + width, client.right - kEdgeGap);
        break;
    }
    g.captionText = {g.caption.left + margins.left, g.caption.top + margins.top, g.caption.right - margins.right,
                     g.caption.bottom - margins.bottom};
    g.frame = client;
    // The frame's top edge sits at the caption's vertical middle, so the caption lies across the
    // frame line.
    g.frame.top = client.top + height / 2;
    return g;
}

// A style is left unskinned when it contains every bit of either mask.
bool staticIsSkinned(uint32_t style) { return (style & 0xB) != 0xB && (style & 0xD) != 0xD; }

bool buttonIsSkinned(uint32_t style) { return (style & button_style::kOwnerDraw) != button_style::kOwnerDraw; }

StaticKind staticKind(uint32_t style)
{
    // The tests run in this order, so a style matching both masks, such as 0xF, counts as an icon.
    if ((style & 0x3) == 0x3) return StaticKind::kIcon;
    if ((style & 0xE) == 0xE) return StaticKind::kBitmap;
    return StaticKind::kText;
}

uint32_t staticTextFormat(uint32_t style, bool rightToLeft)
{
    using namespace text_format;
    // Alignment compares the whole type field, not single bits; any other type stays left-aligned.
    const uint32_t type = style & static_style::kTypeMask;
    uint32_t format = 0;
    if (type == static_style::kCenter) format |= kCenter;
    if (type == static_style::kRight) format |= kRight;
    if ((style & static_style::kCenterImage) != 0) format |= kVCenter | kSingleLine;
    if ((style & static_style::kNoPrefix) != 0) format |= kNoPrefix;
    // Every static either stays on one line or wraps words; edit-control mode adds wrapping even
    // to the single-line type.
    format |= type == static_style::kLeftNoWordWrap ? kSingleLine : kWordBreak;
    if ((style & static_style::kEditControl) != 0) format |= kEditControl | kWordBreak;
    if (rightToLeft) format |= kRtlReading;
    return format;
}
