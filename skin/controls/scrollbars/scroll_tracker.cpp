/*
 * Turns a scroll-bar control's mouse events into lists of actions. A press captures the mouse,
 * then either starts a thumb drag or sends one request for the pressed part and starts the repeat
 * timer. Timer ticks send the request again while the pressed part stays under the last seen
 * pointer. Moves drag the thumb, or start and stop the repeat as the pointer leaves or returns.
 * The release sends the thumb's final position and the end request. Each call takes the control's
 * current values and axis, so position changes the owner makes between events shape what follows.
 */
#include "scroll_tracker.h"

// Keeps the grab offset recorded at the press, so the thumb moves with the pointer instead of
// jumping its start to it; the thumb length comes from the current values.
int32_t ScrollControlTracker::dragPosition(const ScrollValues &values, const ScrollAxis &axis, int32_t at) const
{
    return scrollDragPosition(values, axis, scrollThumb(values, axis).length, at, offset_);
}

ScrollActions ScrollControlTracker::buttonDown(const ScrollValues &values, const ScrollAxis &axis, int32_t at)
{
    // A press outside every part is ignored: no capture and no change of state.
    int32_t part = scrollPartAt(values, axis, at);
    if (part == kScrollPartNone)
        return {};
    pressed_ = true;
    part_ = part;
    lastAt_ = at;
    ScrollActions actions{{kScrollCapture}};
    if (part == kScrollPartThumb) {
        // The offset is measured against the thumb as the current values place it; dragPosition
        // subtracts it again.
        offset_ = at - scrollThumb(values, axis).start;
        // The first track request carries the current position, not one derived from the pointer.
        actions.push_back({kScrollSend, kScrollThumbTrack, values.position});
    } else {
        actions.push_back({kScrollSend, scrollRequestForPart(part)});
        actions.push_back({kScrollStartRepeat});
        repeating_ = true;
    }
    actions.push_back({kScrollRepaint});
    return actions;
}

ScrollActions ScrollControlTracker::repeatTimer(const ScrollValues &values, const ScrollAxis &axis)
{
    // Thumb drags never repeat, and a tick arriving after the release or after repeating stopped
    // is dropped.
    if (!pressed_ || !repeating_ || part_ == kScrollPartThumb)
        return {};
    // The position may have moved since the last request, so the part under the pointer can
    // change; scrollTrackRepeats stops a track press once the thumb reaches the pointer.
    if (scrollPartAt(values, axis, lastAt_) != part_ ||
        !scrollTrackRepeats(part_, scrollThumb(values, axis), lastAt_)) {
        repeating_ = false;
        return {{kScrollStopRepeat}};
    }
    return {{kScrollSend, scrollRequestForPart(part_)}};
}

ScrollActions ScrollControlTracker::mouseMove(const ScrollValues &values, const ScrollAxis &axis, int32_t at,
                                              bool leftButtonDown)
{
    // Without a press, or with the button up, only the hot part is updated; while pressed it is
    // left as it was.
    if (!pressed_ || !leftButtonDown) {
        int32_t hot = scrollPartAt(values, axis, at);
        if (pressed_ || hot == hot_)
            return {};
        hot_ = hot;
        return {{kScrollRepaint}};
    }
    lastAt_ = at;
    if (part_ == kScrollPartThumb)
        return {{kScrollSend, kScrollThumbTrack, dragPosition(values, axis, at)}};
    // Returning over the part restarts the repeat and leaving it stops it; an unchanged state
    // sends nothing, so repeated moves do not restart the timer.
    bool over = scrollPartAt(values, axis, at) == part_;
    if (over == repeating_)
        return {};
    repeating_ = over;
    return {{over ? kScrollStartRepeat : kScrollStopRepeat}};
}

ScrollActions ScrollControlTracker::buttonUp(const ScrollValues &values, const ScrollAxis &axis, int32_t at)
{
    if (!pressed_)
        return {};
    // StopRepeat is issued even when no repeat ran, and the thumb's final position comes from the
    // release point.
    ScrollActions actions{{kScrollRelease}, {kScrollStopRepeat}};
    if (part_ == kScrollPartThumb)
        actions.push_back({kScrollSend, kScrollThumbPosition, dragPosition(values, axis, at)});
    actions.push_back({kScrollSend, kScrollEndScroll});
    actions.push_back({kScrollRepaint});
    // hot_ is kept; the next move without the button recomputes it.
    pressed_ = false;
    repeating_ = false;
    part_ = kScrollPartNone;
    return actions;
}
