/*
 * Answers the non-client messages of a skinned frame or dialog from a design taken once from the
 * definition at construction. onNcCalcSize shrinks the proposed window rectangle by the skin's
 * borders and, for a frame with a menu bar, by the bar's height, and records where the bar lies.
 * hitTest lays the pieces out for the current window size and uses that recorded bar rectangle, so
 * its menu answers depend on an earlier WM_NCCALCSIZE. onGetMinMaxInfo works out limits from the
 * MDI parent's client area or the monitor's work area and merges them with the window procedure's
 * own answer.
 */
#include "frame_nonclient.h"

#include "minimised_caption.h"

namespace {

// Without a definition every piece is an empty rectangle, so all borders are zero and the client
// takes the whole window.
FramePieces piecesOf(const BorderedDefinition *definition)
{
    if (definition) return designPieces(*definition);
    FramePieces none;
    none.fill(SkinRect{0, 0, 0, 0});
    return none;
}

SkinRect toSkin(const RECT &r) { return SkinRect{r.left, r.top, r.right, r.bottom}; }

// The monitor's work area nearest the window.
SkinRect workAreaOf(HWND window)
{
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    // Falls back to the work area from SystemParametersInfo when the monitor information cannot be
    // read.
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &mi)) return toSkin(mi.rcWork);
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return toSkin(r);
}

}  // namespace

SkinPoint frameWindowPoint(HWND window, POINT screen)
{
    RECT r{};
    // A minimised frame that shows through its stand-in caption is where the caption stands.
    HWND shown = static_cast<HWND>(GetPropW(window, kMinimisedCaptionProp));
    GetWindowRect(shown != nullptr && IsWindow(shown) ? shown : window, &r);
    SkinPoint p{screen.x - r.left, screen.y - r.top};
    // Example: in a window 200 wide, a point 10 from the left edge becomes 200 - 1 - 10 = 189,
    // counted from the right.
    if (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) p.x = (r.right - r.left) - 1 - p.x;
    return p;
}

FrameNonClient::FrameNonClient(HWND window, const BorderedDefinition *definition, MenuBarModel *menuBar, Kind kind,
                               uint32_t realStyle)
    : window_(window), definition_(definition), menuBar_(menuBar), kind_(kind), realStyle_(realStyle),
      design_(piecesOf(definition))
{
}

bool FrameNonClient::rightToLeft() const { return (GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

SkinSize FrameNonClient::windowSize() const
{
    RECT r{};
    GetWindowRect(window_, &r);
    return SkinSize{r.right - r.left, r.bottom - r.top};
}

FramePieces FrameNonClient::currentPieces() const
{
    const SkinSize size = windowSize();
    return layoutFramePieces(design_, size.width, size.height);
}

LRESULT FrameNonClient::onNcCalcSize(LPARAM lp)
{
    // Only rgrc[0] is read and rewritten: the proposed window rectangle on entry, the client
    // rectangle on return.
    RECT &proposed = reinterpret_cast<NCCALCSIZE_PARAMS *>(lp)->rgrc[0];
    const SkinRect window = toSkin(proposed);
    // The client borders follow the window's mirroring, while the bar layout below uses
    // left-to-right borders.
    const FrameBorders borders = frameBorders(design_, rightToLeft());
    std::function<int32_t(int32_t)> menuHeight;
    // Asked once here so the height query and the bar layout agree on whether the MDI buttons are
    // shown.
    const bool mdiButtons = mdiButtons_ && mdiButtons_();
    // Dialogs never get a menu height, even with a bar model; an empty function reserves no bar
    // space.
    if (menuBar_ && kind_ == Kind::Frame) {
        menuHeight = [this, mdiButtons](int32_t width) { return menuBar_->heightForWidth(width, mdiButtons); };
    }
    const SkinRect client = frameClientRect(window, borders, menuHeight);
    // The old bar height is kept so a change in rows can be reported through
    // takeMenuBarHeightChange.
    const int32_t barHeight = menuBarRect_.height();
    menuBarRect_ = SkinRect{0, 0, 0, 0};
    // The bar is laid out only when the client starts below the top border, that is when
    // frameClientRect reserved height for it; otherwise the bar rectangle stays empty.
    if (menuBar_ && kind_ == Kind::Frame && client.top > window.top + borders.top) {
        // In window coordinates, and in the layout's own left-to-right terms: a right-to-left
        // window's points are mirrored before they reach the bar.
        const FrameBorders ltr = frameBorders(design_, false);
        // The bar spans from the left border to the window width less the right border, in window
        // coordinates, not the parent's.
        menuBarRect_ = menuBar_->layout(ltr.left, ltr.top, window.width() - ltr.right, mdiButtons);
    }
    if (menuBarRect_.height() != barHeight) menuBarHeightChanged_ = true;
    proposed = RECT{client.left, client.top, client.right, client.bottom};
    return 0;
}

int32_t FrameNonClient::hitTest(POINT screen, int32_t partAnswer) const
{
    RECT r{};
    GetWindowRect(window_, &r);
    const SkinPoint p = frameWindowPoint(window_, screen);
    // Uses the window's current rectangle, while the menu bar rectangle is the one recorded by the
    // last onNcCalcSize.
    const FramePieces pieces = layoutFramePieces(design_, r.right - r.left, r.bottom - r.top);
    // Resizability comes from the real style kept at attach time, not from the style the default
    // procedure is shown.
    const FrameHitState state{IsZoomed(window_) != FALSE, isResizableStyle(realStyle_)};
    if (kind_ == Kind::Dialog) return dialogHitTest(pieces, p, partAnswer, state);
    return frameHitTest(pieces, p, menuBarRect_, partAnswer, state);
}

void FrameNonClient::onGetMinMaxInfo(MINMAXINFO &info, const std::function<void(MINMAXINFO &)> &ownProcedure) const
{
    FrameMinMax ours;
    HWND parent = GetParent(window_);
    // An MDI child is limited by its parent's client size; any other window by the work area of
    // the nearest monitor.
    if ((GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_MDICHILD) && parent) {
        RECT client{};
        GetClientRect(parent, &client);
        ours = mdiChildMinMax(design_, SkinSize{client.right, client.bottom});
    } else {
        ours = frameMinMax(design_, workAreaOf(window_));
    }
    // The own procedure sees the system's values first; its answer and ours then go through
    // mergeMinMax, and the merged result overwrites all four fields.
    if (ownProcedure) ownProcedure(info);
    const FrameMinMax theirs{SkinSize{info.ptMaxSize.x, info.ptMaxSize.y}, SkinPoint{info.ptMaxPosition.x, info.ptMaxPosition.y},
                             SkinSize{info.ptMinTrackSize.x, info.ptMinTrackSize.y},
                             SkinSize{info.ptMaxTrackSize.x, info.ptMaxTrackSize.y}};
    const FrameMinMax merged = mergeMinMax(ours, theirs);
    info.ptMaxSize = POINT{merged.maxSize.width, merged.maxSize.height};
    info.ptMaxPosition = POINT{merged.maxPosition.x, merged.maxPosition.y};
    info.ptMinTrackSize = POINT{merged.minTrack.width, merged.minTrack.height};
    info.ptMaxTrackSize = POINT{merged.maxTrack.width, merged.maxTrack.height};
}
