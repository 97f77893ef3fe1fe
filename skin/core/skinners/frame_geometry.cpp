/*
 * Works out the non-client geometry of a skinned frame from its nine pieces. layoutFramePieces
 * stretches the design pieces to a window size, and frameBorders with frameClientRect derive the
 * client area. frameHitTest and dialogHitTest turn a point into a platform hit code: the menu bar
 * wins first, then a part's own answer, then pieceHitCode over the pieces. The style tests decide
 * resizability, and withoutSizing uses it to turn sizing answers into caption or nowhere. Minimum,
 * tracking and maximised sizes form the min/max answer, which mergeMinMax combines with the
 * window's own.
 */
#include "frame_geometry.h"

#include <algorithm>
#include <limits>

namespace {

// Added to the top corners' width and piece 0's height for the size a skin enlarges a window to.
constexpr int32_t kMinimumExtraWidth = 10;
constexpr int32_t kMinimumExtraHeight = 5;
constexpr SkinSize kMinimumWithoutSkin{10, 10};
// Added to both minimum tracking dimensions.
constexpr int32_t kTrackExtra = 2;

// Caption-text kinds as hit codes.
enum CaptionTextHit : int32_t {
    kTextCaption = 1,
    kTextLeft = 2,
    kTextTopLeft = 3,
    kTextTop = 4,
    kTextTopRight = 5,
    kTextRight = 6,
    kTextBottomRight = 7,
    kTextBottom = 8,
    kTextBottomLeft = 9,
    // Kind 10 answers exactly like kind 1 in captionTextHitCode.
    kTextCaptionToo = 10,
};

// A grip is the square of kSizingGrip pixels in the matching corner, with half-open edges; for a
// top-left piece {0,0,20,30}, (3,4) is in the grip and (3,10) is not.
bool inTopLeftGrip(const SkinRect &r, SkinPoint p) { return p.x < r.left + kSizingGrip && p.y < r.top + kSizingGrip; }
bool inTopRightGrip(const SkinRect &r, SkinPoint p) { return p.x >= r.right - kSizingGrip && p.y < r.top + kSizingGrip; }
bool inBottomLeftGrip(const SkinRect &r, SkinPoint p)
{
    return p.x < r.left + kSizingGrip && p.y >= r.bottom - kSizingGrip;
}
bool inBottomRightGrip(const SkinRect &r, SkinPoint p)
{
    return p.x >= r.right - kSizingGrip && p.y >= r.bottom - kSizingGrip;
}

// Step 3 of the frame's hit test over the pieces alone: sizing edges and corners, caption,
// client; `outside` where no piece holds the point.
int32_t pieceHitCode(const FramePieces &pieces, SkinPoint p, int32_t outside)
{
    const auto in = [&](int i) { return skinRectContains(pieces[i], p); };
    // The order decides points in overlapping pieces, since the first piece holding the point
    // answers. Below the grip, top corners and the top edge answer caption. Bottom corners outside
    // their grip answer bottom.
    if (in(kPieceTopLeft)) return inTopLeftGrip(pieces[kPieceTopLeft], p) ? kHitTopLeft : kHitCaption;
    if (in(kPieceTop)) return p.y < pieces[kPieceTop].top + kSizingGrip ? kHitTop : kHitCaption;
    if (in(kPieceTopRight)) return inTopRightGrip(pieces[kPieceTopRight], p) ? kHitTopRight : kHitCaption;
    if (in(kPieceRight)) return kHitRight;
    if (in(kPieceLeft)) return kHitLeft;
    if (in(kPieceBottomRight)) return inBottomRightGrip(pieces[kPieceBottomRight], p) ? kHitBottomRight : kHitBottom;
    if (in(kPieceBottomLeft)) return inBottomLeftGrip(pieces[kPieceBottomLeft], p) ? kHitBottomLeft : kHitBottom;
    if (in(kPieceBottom)) return kHitBottom;
    if (in(kPieceCentre)) return kHitClient;
    // The caller picks `outside`: frameHitTest passes kHitError and dialogHitTest passes
    // kHitNowhere.
    return outside;
}

// A window that cannot be sized is moved by its top edge and corners and answers nowhere on
// the other sizing places.
int32_t withoutSizing(int32_t code)
{
    switch (code) {
    case kHitTopLeft:
    case kHitTop:
    case kHitTopRight:
        return kHitCaption;
    case kHitLeft:
    case kHitRight:
    case kHitBottom:
    case kHitBottomLeft:
    case kHitBottomRight:
        return kHitNowhere;
    default:
        return code;
    }
}

bool inTopPieces(const FramePieces &pieces, SkinPoint p)
{
    return skinRectContains(pieces[kPieceTopLeft], p) || skinRectContains(pieces[kPieceTop], p) ||
           skinRectContains(pieces[kPieceTopRight], p);
}

}  // namespace

bool skinRectContains(const SkinRect &rect, SkinPoint point)
{
    // Left and top edges are inside and right and bottom edges are outside, so an empty rectangle,
    // such as a menu bar of {0,0,0,0}, holds no point.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

FramePieces designPieces(const BorderedDefinition &definition)
{
    FramePieces pieces;
    std::copy(std::begin(definition.pieces), std::end(definition.pieces), pieces.begin());
    return pieces;
}

FramePieces layoutFramePieces(const FramePieces &design, int32_t width, int32_t height)
{
    FramePieces p = design;
    // The growth is the window size less the bottom-right piece's right and bottom edges; with
    // that edge at 200 and width 300, the pieces widen by 100, and they shrink when the window is
    // smaller.
    stretchFramePieces(p.data(), width - design[kPieceBottomRight].right, height - design[kPieceBottomRight].bottom);
    return p;
}

FrameBorders frameBorders(const FramePieces &design, bool rightToLeft)
{
    FrameBorders b;
    // Left and right are swapped after measuring, so a right-to-left window puts piece 5's width
    // on the left.
    b.left = design[kPieceLeft].width();
    b.right = design[kPieceRight].width();
    if (rightToLeft) std::swap(b.left, b.right);
    b.top = design[kPieceTopLeft].height();
    b.bottom = design[kPieceBottomLeft].height();
    return b;
}

SkinRect frameClientRect(const SkinRect &window, const FrameBorders &borders,
                         const std::function<int32_t(int32_t)> &menuBarHeightForWidth)
{
    SkinRect client{window.left + borders.left, window.top + borders.top, window.right - borders.right,
                    window.bottom - borders.bottom};
    // The menu bar's height depends on the width left between the side borders; an empty function
    // means no menu bar.
    if (menuBarHeightForWidth) client.top += menuBarHeightForWidth(client.width());
    // A window smaller than its borders keeps an empty client area inside its rectangle.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

bool isResizableStyle(uint32_t style)
{
    // kThickFrame|kDialogFrame is resizable, but adding kModalFrame makes it not resizable.
    if (!(style & frame_style::kThickFrame)) return false;
    return !((style & frame_style::kDialogFrame) && (style & frame_style::kModalFrame));
}

bool isFramedDialogStyle(uint32_t style)
{
    return (style & frame_style::kDialogFrame) != 0 || (style & frame_style::kModalFrame) != 0;
}

// Both bits of kCaption must be set, so kDialogFrame alone, which is one of them, draws no caption
// text.
bool drawsCaptionText(uint32_t style) { return (style & frame_style::kCaption) == frame_style::kCaption; }

int32_t frameHitTest(const FramePieces &pieces, SkinPoint point, const SkinRect &menuBar, int32_t partAnswer,
                     FrameHitState state)
{
    // The menu bar is tested before the maximised case and before any part's answer.
    if (skinRectContains(menuBar, point)) return kHitMenu;
    // A maximised window never sizes: a part's caption answer or any top piece gives caption, the
    // centre gives client, and every other answer becomes nowhere.
    if (state.maximized) {
        if (partAnswer == kHitCaption || inTopPieces(pieces, point)) return kHitCaption;
        return skinRectContains(pieces[kPieceCentre], point) ? kHitClient : kHitNowhere;
    }
    // A part's answer replaces the piece test entirely, yet it still passes through withoutSizing
    // when the window cannot be sized.
    const int32_t code = partAnswer != kHitNowhere ? partAnswer : pieceHitCode(pieces, point, kHitError);
    return state.resizable ? code : withoutSizing(code);
}

int32_t dialogHitTest(const FramePieces &pieces, SkinPoint point, int32_t partAnswer, FrameHitState state)
{
    // Any part answer other than caption is ignored, and the centre is tested before the sizing
    // places.
    if (partAnswer == kHitCaption) return kHitCaption;
    if (skinRectContains(pieces[kPieceCentre], point)) return kHitClient;
    if (!state.resizable || state.maximized) return inTopPieces(pieces, point) ? kHitCaption : kHitNowhere;
    return pieceHitCode(pieces, point, kHitNowhere);
}

SkinSize frameMinimumSize(const BorderedDefinition *definition)
{
    if (!definition) return kMinimumWithoutSkin;
    const SkinRect *p = definition->pieces;
    // A top-left piece of 20×30 and a top-right piece 20 wide give {50, 35}.
    return SkinSize{p[kPieceTopLeft].width() + p[kPieceTopRight].width() + kMinimumExtraWidth,
                    p[kPieceTopLeft].height() + kMinimumExtraHeight};
}

SkinSize frameMinimumTrackSize(const FramePieces &p)
{
    // Bottom corners 10 and 10 with top corners 20 and 20 give width 42; heights 30 and 8 give 40.
    const int32_t bottom = p[kPieceBottomLeft].width() + p[kPieceBottomRight].width();
    const int32_t top = p[kPieceTopLeft].width() + p[kPieceTopRight].width();
    return SkinSize{std::max(bottom, top) + kTrackExtra,
                    p[kPieceTopLeft].height() + p[kPieceBottomLeft].height() + kTrackExtra};
}

FrameMinMax frameMinMax(const FramePieces &design, const SkinRect &workArea)
{
    // The maximum tracking size is unbounded, so mergeMinMax's minimum keeps whatever the window
    // itself answers.
    constexpr int32_t kUnbounded = std::numeric_limits<int32_t>::max();
    return FrameMinMax{SkinSize{workArea.width(), workArea.height()}, SkinPoint{workArea.left, workArea.top},
                       frameMinimumTrackSize(design), SkinSize{kUnbounded, kUnbounded}};
}

FrameMinMax mdiChildMinMax(const FramePieces &design, SkinSize parentClient)
{
    const FrameBorders b = frameBorders(design, false);
    // A zero work area is passed only to get the tracking size; the maximised size and position
    // are replaced next.
    FrameMinMax m = frameMinMax(design, SkinRect{0, 0, 0, 0});
    // With a parent client of 800×600 and borders 4, 20, 4, 4, the maximum is 808×624 at (-4,
    // -20), so the borders lie outside the parent.
    m.maxSize = SkinSize{parentClient.width + b.left + b.right, parentClient.height + b.top + b.bottom};
    m.maxPosition = SkinPoint{-b.left, -b.top};
    return m;
}

SkinPoint minimisedSlot(const SkinRect &workArea, SkinSize size, SkinSize pitch, int32_t arrange,
                        const std::function<bool(const SkinRect &)> &taken)
{
    namespace a = minimised_arrange;
    // The pitch is at least the window size and at least 1, so the divisions below never divide by
    // zero.
    pitch.width = std::max(pitch.width, std::max<int32_t>(size.width, 1));
    pitch.height = std::max(pitch.height, std::max<int32_t>(size.height, 1));
    const bool right = (arrange & a::kRight) != 0, top = (arrange & a::kTop) != 0;
    const bool vertical = (arrange & a::kVertical) != 0;
    // At least one column and one row are kept even when the work area is smaller than one pitch.
    const int32_t columns = std::max<int32_t>(1, workArea.width() / pitch.width);
    const int32_t rows = std::max<int32_t>(1, workArea.height() / pitch.height);
    const int32_t along = vertical ? rows : columns, across = vertical ? columns : rows;
    const auto slot = [&](int32_t i) {
        // In a horizontal arrangement with 4 columns, index 5 is column 1, row 1; in a vertical
        // one the index runs down the rows first.
        const int32_t column = vertical ? i / along : i % along, row = vertical ? i % along : i / along;
        const int32_t x = right ? workArea.right - (column + 1) * pitch.width : workArea.left + column * pitch.width;
        const int32_t y = top ? workArea.top + row * pitch.height : workArea.bottom - (row + 1) * pitch.height;
        // Within its slot the window keeps to the slot's side of the starting corner.
        return SkinPoint{right ? x + pitch.width - size.width : x, top ? y : y + pitch.height - size.height};
    };
    for (int32_t i = 0; i < along * across; ++i) {
        const SkinPoint p = slot(i);
        // Without a `taken` test the first slot is always answered.
        if (!taken || !taken(SkinRect{p.x, p.y, p.x + size.width, p.y + size.height})) return p;
    }
    return slot(0);
}

FrameMinMax mergeMinMax(const FrameMinMax &ours, const FrameMinMax &theirs)
{
    // The maximised position always comes from ours.
    FrameMinMax m = ours;
    m.maxSize.width = std::min(ours.maxSize.width, theirs.maxSize.width);
    m.maxSize.height = std::min(ours.maxSize.height, theirs.maxSize.height);
    m.maxTrack.width = std::min(ours.maxTrack.width, theirs.maxTrack.width);
    m.maxTrack.height = std::min(ours.maxTrack.height, theirs.maxTrack.height);
    m.minTrack.width = std::max(ours.minTrack.width, theirs.minTrack.width);
    m.minTrack.height = std::max(ours.minTrack.height, theirs.minTrack.height);
    return m;
}

SkinRect layoutCaptionText(const CaptionStaticDefinition &part, SkinSize window, SkinSize reference)
{
    // For {10,5,60,20} with a reference width of 200 and a window width of 300, right-only
    // anchoring gives {110,5,160,20} and both sides give {10,5,160,20}; anchoring left alone or
    // neither side leaves it unchanged.
    SkinRect r = part.rect;
    const int32_t dx = window.width - reference.width;
    const int32_t dy = window.height - reference.height;
    if (part.anchorRight) {
        r.right += dx;
        if (!part.anchorLeft) r.left += dx;
    }
    if (part.anchorBottom) {
        r.bottom += dy;
        if (!part.anchorTop) r.top += dy;
    }
    return r;
}

int32_t captionTextHitCode(int32_t kind)
{
    switch (kind) {
    case kTextCaption:
    case kTextCaptionToo: return kHitCaption;
    case kTextLeft: return kHitLeft;
    case kTextTopLeft: return kHitTopLeft;
    case kTextTop: return kHitTop;
    case kTextTopRight: return kHitTopRight;
    case kTextRight: return kHitRight;
    case kTextBottomRight: return kHitBottomRight;
    case kTextBottom: return kHitBottom;
    case kTextBottomLeft: return kHitBottomLeft;
    default: return kHitNowhere;
    }
}

CaptionAction captionButtonAction(int32_t kind, bool zoomed, bool iconic)
{
    // Maximise and minimise act as restore when the window is already zoomed or iconic; any
    // unlisted kind answers Command.
    switch (kind) {
    case kCaptionClose: return CaptionAction::Close;
    case kCaptionIcon:
    case kCaptionSystemMenu: return CaptionAction::SystemMenu;
    case kCaptionMaximize: return zoomed ? CaptionAction::Restore : CaptionAction::Maximize;
    case kCaptionMinimize: return iconic ? CaptionAction::Restore : CaptionAction::Minimize;
    default: return CaptionAction::Command;
    }
}

bool captionButtonEnabled(int32_t kind, uint32_t style)
{
    // Close is tied to the system-menu bit, and unlisted kinds are always enabled.
    switch (kind) {
    case kCaptionClose:
    case kCaptionSystemMenu: return (style & frame_style::kSystemMenu) != 0;
    case kCaptionMaximize: return (style & frame_style::kMaximizeBox) != 0;
    case kCaptionMinimize: return (style & frame_style::kMinimizeBox) != 0;
    default: return true;
    }
}
