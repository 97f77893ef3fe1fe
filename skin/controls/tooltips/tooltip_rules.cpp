/*
 * Implements the tooltip rules that need no window: the rectangle for each placement code, a
 * fallback search against the monitor area, the window size from text plus frame, delay clamping,
 * and the TooltipTimeline state machine whose actions SkinTooltip carries out.
 */
#include "tooltip_rules.h"

#include <algorithm>

SkinRect tooltipRectAt(int32_t placement, int32_t anchorX, int32_t anchorY, int32_t width, int32_t height)
{
    // Default below-right: anchor (100,200) with an 80 x 20 tooltip gives (102,222) to (182,242).
    int32_t left = anchorX + kTooltipSideGap;
    int32_t top = anchorY + kTooltipBelowGap;
    switch (placement) {
    case kTooltipBelowCentred: left = anchorX - width / 2; break;
    case kTooltipBelowLeft: left = anchorX - kTooltipSideGap - width; break;
    // Beside placements centre the tooltip vertically on the anchor.
    case kTooltipBesideRight: top = anchorY - height / 2; break;
    case kTooltipBesideLeft:
        left = anchorX - kTooltipSideGap - width;
        top = anchorY - height / 2;
        break;
    // Above-right: top becomes 200 - 2 - 20 = 178.
    case kTooltipAboveRight: top = anchorY - kTooltipSideGap - height; break;
    case kTooltipAboveCentred:
        left = anchorX - width / 2;
        top = anchorY - kTooltipSideGap - height;
        break;
    case kTooltipAboveLeft:
        left = anchorX - kTooltipSideGap - width;
        top = anchorY - kTooltipSideGap - height;
        break;
    default: break;  // below, to the right
    }
    return makeSkinRect(left, top, left + width, top + height);
}

bool tooltipFits(const SkinRect &rect, const SkinRect &area)
{
    return rect.left >= area.left && rect.top >= area.top && rect.right <= area.right && rect.bottom <= area.bottom;
}

SkinRect placeTooltip(int32_t placement, int32_t anchorX, int32_t anchorY, int32_t width, int32_t height,
                      const SkinRect &monitorArea)
{
    SkinRect preferred = tooltipRectAt(placement, anchorX, anchorY, width, height);
    if (tooltipFits(preferred, monitorArea))
        return preferred;
    // The search tries codes 0 to 7 in order and takes the first that fits; if none fits, code 7
    // is returned even though it may overflow.
    for (int32_t code = 0; code < kTooltipPlacementCount; ++code) {
        SkinRect r = tooltipRectAt(code, anchorX, anchorY, width, height);
        if (tooltipFits(r, monitorArea))
            return r;
    }
    return tooltipRectAt(kTooltipAboveLeft, anchorX, anchorY, width, height);
}

void tooltipWindowSize(const TooltipFrame &frame, int32_t textWidth, int32_t textHeight, int32_t *width,
                       int32_t *height)
{
    *width = textWidth + frame.left + frame.right;
    *height = textHeight + frame.top + frame.bottom;
}

int32_t TooltipTimeline::showText(const std::u16string &text)
{
    text_ = text;
    // An empty text cancels any pending or shown tooltip.
    if (text_.empty()) {
        state_ = kTooltipHidden;
        return kTooltipHide;
    }
    state_ = kTooltipPending;
    return kTooltipArmShow;
}

int32_t TooltipTimeline::showDelayEnded(const std::u16string *providerText)
{
    // Only a pending tooltip reacts, so a timer that fires after a hide does nothing.
    if (state_ != kTooltipPending)
        return kTooltipDoNothing;
    if (providerText)
        text_ = *providerText;
    // The state stays pending, so the next timer tick asks again.
    if (text_.empty())
        return kTooltipKeepWaiting;
    state_ = kTooltipShown;
    return kTooltipShow;
}

int32_t TooltipTimeline::hide()
{
    state_ = kTooltipHidden;
    return kTooltipHide;
}

uint32_t tooltipDelayMs(int32_t fromSkin)
{
    // For example, -5 becomes 10 and 100000 becomes 60000.
    return static_cast<uint32_t>(std::min(std::max(fromSkin, kTooltipShortestDelayMs), kTooltipLongestDelayMs));
}
