/*
 * Integer geometry for skin drawing: nine-grid splitting, tile layout, tile pre-repeat counts,
 * keeping and mirroring rectangles, intersection and temporary-path joining. nineGridPieces clamps
 * the margins, cuts both rectangles into three spans per direction with cut, and asks
 * nineGridPieceMode for each piece's mode, which classOf and stretches decide. tileRepeat and
 * tileRects work as a pair: the first says how many times to pre-repeat a tile so that the second
 * yields at most kSkinMostTilesPerSide tiles per side. No state is shared; every function computes
 * from its arguments alone.
 */
#include "skin_geometry.h"

#include <algorithm>

namespace {

enum PieceClass { kCorner, kTopBottomEdge, kLeftRightEdge, kCentre };

// Pieces are numbered row × 3 + column. That makes 1 and 7 the top and bottom edges, 3 and 5 the
// sides, and 4 the centre; 0, 2, 6, 8 and any other number count as corners.
PieceClass classOf(int piece)
{
    switch (piece) {
    case 1:
    case 7:
        return kTopBottomEdge;
    case 3:
    case 5:
        return kLeftRightEdge;
    case 4:
        return kCentre;
    default:
        return kCorner;
    }
}

bool stretches(int32_t layout, PieceClass c)
{
    const bool edge = c == kTopBottomEdge || c == kLeftRightEdge;
    // Corners never reach this switch because nineGridPieceMode handles them first. A layout not
    // listed tiles every edge and the centre.
    switch (layout) {
    case kNineGridStretched:
    case kNineGridCornersTiled:
        return true;
    case kNineGridCentreStretched:
        return c == kCentre;
    case kNineGridEdgesStretched:
        return edge;
    case kNineGridTopBottomStretched:
        return c == kTopBottomEdge;
    case kNineGridLeftRightStretched:
        return c == kLeftRightEdge;
    case kNineGridTopBottomCentreStretched:
        return c == kTopBottomEdge || c == kCentre;
    case kNineGridLeftRightCentreStretched:
        return c == kLeftRightEdge || c == kCentre;
    default:
        return false;
    }
}

// The three spans of one direction: border, middle, border.
struct Cuts {
    int32_t at[4];
};

Cuts cut(int32_t start, int32_t end, int32_t first, int32_t last)
{
    // For example, start 0, end 100, first 10 and last 20 give spans 0–10, 10–80 and 80–100.
    return Cuts{{start, start + first, end - last, end}};
}

int32_t clampTo(int32_t value, int32_t high) { return std::max<int32_t>(0, std::min(value, high)); }

}  // namespace

int32_t nineGridPieceMode(int32_t layout, int piece)
{
    const PieceClass c = classOf(piece);
    if (c == kCorner) {
        return kSkinPictureNatural;
    }
    return stretches(layout, c) ? kSkinPictureStretched : kSkinPictureTiled;
}

std::vector<SkinGridPiece> nineGridPieces(const SkinRect &source, const SkinRect &margins, int32_t layout,
                                          const SkinRect &target)
{
    std::vector<SkinGridPiece> pieces;
    if (source.isEmpty() || target.isEmpty()) {
        return pieces;
    }
    // Each second margin is clamped to what the first leaves, so the middle span is never
    // negative. For a source 30 wide with left and right margins of 20, this gives left 20 and
    // right 10, leaving a middle of 0. The target's margins shrink the same way when the target is
    // narrower than they are.
    const int32_t left = clampTo(margins.left, source.width());
    const int32_t right = clampTo(margins.right, source.width() - left);
    const int32_t top = clampTo(margins.top, source.height());
    const int32_t bottom = clampTo(margins.bottom, source.height() - top);
    const int32_t targetLeft = std::min(left, target.width());
    const int32_t targetRight = std::min(right, target.width() - targetLeft);
    const int32_t targetTop = std::min(top, target.height());
    const int32_t targetBottom = std::min(bottom, target.height() - targetTop);

    const Cuts sx = cut(source.left, source.right, left, right);
    const Cuts sy = cut(source.top, source.bottom, top, bottom);
    const Cuts tx = cut(target.left, target.right, targetLeft, targetRight);
    const Cuts ty = cut(target.top, target.bottom, targetTop, targetBottom);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int index = row * 3 + col;
            SkinGridPiece p{index, makeSkinRect(sx.at[col], sy.at[row], sx.at[col + 1], sy.at[row + 1]),
                            makeSkinRect(tx.at[col], ty.at[row], tx.at[col + 1], ty.at[row + 1]),
                            nineGridPieceMode(layout, index)};
            // Pieces with an empty source or target are dropped, so callers may get fewer than
            // nine.
            if (!p.source.isEmpty() && !p.target.isEmpty()) {
                pieces.push_back(p);
            }
        }
    }
    return pieces;
}

std::vector<SkinRect> tileRects(int32_t tileWidth, int32_t tileHeight, const SkinRect &target)
{
    std::vector<SkinRect> tiles;
    if (tileWidth <= 0 || tileHeight <= 0 || target.isEmpty()) {
        return tiles;
    }
    // Tiles are laid row by row from the top-left, and the last row and column are clipped. A
    // 10×10 tile over a 0..25 span starts at 0, 10 and 20, and the last tile is 20..25.
    for (int32_t y = target.top; y < target.bottom; y += tileHeight) {
        for (int32_t x = target.left; x < target.right; x += tileWidth) {
            tiles.push_back(makeSkinRect(x, y, std::min(x + tileWidth, target.right), std::min(y + tileHeight, target.bottom)));
        }
    }
    return tiles;
}

namespace {
// The repetitions of a tile of `tile` pixels that cover `extent` in kSkinMostTilesPerSide.
int32_t repeatFor(int32_t tile, int64_t extent)
{
    // The multiplication is done in 64 bits so it cannot overflow. `larger` is the smallest block
    // length that covers `extent` in kSkinMostTilesPerSide blocks, and the result is the number of
    // tiles that reach at least that length.
    if (tile <= 0 || extent <= int64_t{tile} * kSkinMostTilesPerSide) {
        return 1;
    }
    const int64_t larger = (extent + kSkinMostTilesPerSide - 1) / kSkinMostTilesPerSide;
    return static_cast<int32_t>((larger + tile - 1) / tile);
}
}  // namespace

SkinTileRepeat tileRepeat(int32_t tileWidth, int32_t tileHeight, const SkinRect &target)
{
    // An empty target needs no repeat. The extents are computed in 64 bits so that wide
    // coordinates cannot overflow.
    if (target.isEmpty()) {
        return SkinTileRepeat{1, 1};
    }
    return SkinTileRepeat{repeatFor(tileWidth, int64_t{target.right} - target.left),
                          repeatFor(tileHeight, int64_t{target.bottom} - target.top)};
}

namespace {
// One direction of keepInside: [start, end) moved into [low, high).
void keepSpan(int32_t low, int32_t high, int32_t &start, int32_t &end)
{
    const int32_t size = end - start;
    // A span too large for the bounds is set to the bounds. Otherwise it keeps its size and is
    // shifted back past high, then past low. With bounds 0..100, the span 90..120 becomes 70..100.
    if (size > high - low) {
        start = low;
        end = high;
        return;
    }
    if (end > high) {
        start = high - size;
        end = high;
    }
    if (start < low) {
        start = low;
        end = low + size;
    }
}
}  // namespace

SkinRect keepInside(const SkinRect &bounds, const SkinRect &rect)
{
    SkinRect r = rect;
    keepSpan(bounds.left, bounds.right, r.left, r.right);
    keepSpan(bounds.top, bounds.bottom, r.top, r.bottom);
    return r;
}

// Reflects x about the window's centre: with a window spanning 0..100, x 30 becomes 70. mirrorRect
// swaps the mirrored edges so left stays below right, turning 10..30 into 70..90.
int32_t mirrorX(int32_t windowLeft, int32_t windowRight, int32_t x) { return windowLeft + windowRight - x; }

SkinRect mirrorRect(int32_t windowLeft, int32_t windowRight, const SkinRect &rect)
{
    return makeSkinRect(mirrorX(windowLeft, windowRight, rect.right), rect.top, mirrorX(windowLeft, windowRight, rect.left),
                        rect.bottom);
}

std::wstring joinTemporaryPath(const std::wstring &folder, const std::wstring &name, const std::wstring &extension)
{
    std::wstring path = folder;
    // A backslash is added when missing, even to an empty folder, in which case the path starts
    // with one.
    if (path.empty() || path.back() != L'\\') {
        path += L'\\';
    }
    path += name;
    return withExtension(path, extension);
}

std::wstring withExtension(const std::wstring &path, const std::wstring &extension)
{
    // An empty extension leaves the path as it is; otherwise a dot is inserted before it.
    return extension.empty() ? path : path + L"." + extension;
}

SkinRect intersectSkinRect(const SkinRect &a, const SkinRect &b)
{
    SkinRect r = makeSkinRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                              std::min(a.bottom, b.bottom));
    // When the rectangles do not overlap, the result is the all-zero rectangle rather than the raw
    // max/min coordinates.
    return r.isEmpty() ? makeSkinRect(0, 0, 0, 0) : r;
}
