// Drawing helpers of the skin engine (Windows).
#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "frame_geometry.h"
#include "fwsection.h"
#include "key_region.h"
#include "rasterimage.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "skin_gdi.h"
#include "skin_geometry.h"
#include "skin_platform.h"
#include "skin_repository.h"

// ---- text

TextConverter::TextConverter(const wchar_t *text) : wide_(text ? text : L"") {}

// Converts from the ANSI code page. A null or empty input leaves wide_ empty. The first call with
// a null buffer asks for the length, and -1 makes that count include the terminator. For "abc",
// needed is 4: the string is filled at 4 and then trimmed to 3. A failed count (0) also leaves
// wide_ empty.
TextConverter::TextConverter(const char *text)
{
    if (text == nullptr || *text == '\0') {
        return;
    }
    const int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (needed > 1) {
        wide_.resize(static_cast<size_t>(needed));
        MultiByteToWideChar(CP_ACP, 0, text, -1, &wide_[0], needed);
        // Drops the terminator the conversion wrote, so wide_.size() is the character count.
        wide_.resize(static_cast<size_t>(needed - 1));
    }
}

// Rebuilds narrow_ from wide_ on every call. The returned pointer points into the member, so it
// holds only until the next narrow() call or destruction. An empty or unconvertible wide_ gives an
// empty string.
const char *TextConverter::narrow()
{
    narrow_.clear();
    if (!wide_.empty()) {
        const int needed = WideCharToMultiByte(CP_ACP, 0, wide_.c_str(), -1, nullptr, 0, nullptr, nullptr);
        if (needed > 1) {
            narrow_.resize(static_cast<size_t>(needed));
            WideCharToMultiByte(CP_ACP, 0, wide_.c_str(), -1, &narrow_[0], needed, nullptr, nullptr);
            narrow_.resize(static_cast<size_t>(needed - 1));
        }
    }
    return narrow_.c_str();
}

// ---- memory device context

namespace {

// The bits a pixel of what the DC draws on: the selected bitmap's for a memory DC, the
// device's otherwise.
int drawnBitsPerPixel(HDC dc)
{
    // A memory DC's device caps describe the device it was made for, not its bitmap, so the
    // selected bitmap is asked instead.
    if (GetObjectType(dc) == OBJ_MEMDC) {
        BITMAP selected{};
        if (GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof selected, &selected) == 0) {
            // 0 when the selected bitmap's description cannot be read.
            return 0;
        }
        return selected.bmBitsPixel * selected.bmPlanes;
    }
    return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
}

// A bitmap in the form of what `like` draws on. On a true-colour device that is a 32-bit
// section: the same pixels as the device's own bitmap, but selecting it costs no trip to
// Wine's server, where a device bitmap costs three at its making and three at each selection.
HBITMAP compatibleBitmap(HDC like, int width, int height)
{
    // Only an exact match with kFwSectionBits takes the section path; every other depth, including
    // 0 from a failed query, gets an ordinary compatible bitmap.
    if (drawnBitsPerPixel(like) != kFwSectionBits) {
        return CreateCompatibleBitmap(like, width, height);
    }
    return fwCreateSection(like, width, height);
}

}  // namespace

// A nonpositive size or a failed DC returns early with no bitmap made or selected. A null
// `compatible` gives a DC compatible with the screen.
MemoryDC::MemoryDC(HDC compatible, int width, int height) : width_(width), height_(height)
{
    dc_ = CreateCompatibleDC(compatible);
    if (dc_ == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // A bitmap compatible with a memory DC would be monochrome: take the screen's form then.
    HDC screen = compatible ? nullptr : GetDC(nullptr);
    // The screen DC is only needed to choose the bitmap's form, so it is released as soon as the
    // bitmap exists.
    bitmap_ = compatibleBitmap(compatible ? compatible : screen, width, height);
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    if (bitmap_ != nullptr) {
        // The DC's original bitmap is kept so the destructor and releaseBitmap can put it back;
        // GDI will not delete a bitmap still selected into a DC.
        previous_ = SelectObject(dc_, bitmap_);
    }
}

// Order matters: the original bitmap is reselected first, so bitmap_ is no longer selected when it
// is deleted, and the DC goes last.
MemoryDC::~MemoryDC()
{
    if (dc_ != nullptr && previous_ != nullptr) {
        SelectObject(dc_, previous_);
    }
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
    }
    if (dc_ != nullptr) {
        DeleteDC(dc_);
    }
}

// Hands ownership of the bitmap to the caller. It is deselected first so the caller can select it
// into another DC or delete it, and both members are cleared so the destructor neither restores
// nor deletes again.
HBITMAP MemoryDC::releaseBitmap()
{
    if (dc_ != nullptr && previous_ != nullptr) {
        SelectObject(dc_, previous_);
        previous_ = nullptr;
    }
    HBITMAP out = bitmap_;
    bitmap_ = nullptr;
    return out;
}

// ---- rectangles and coordinates

RECT toRECT(const SkinRect &r) { return RECT{r.left, r.top, r.right, r.bottom}; }
SkinRect toSkinRect(const RECT &r) { return makeSkinRect(r.left, r.top, r.right, r.bottom); }

// The brush is made and deleted per call; FillRect does not select it into the DC, so deleting it
// right away is allowed.
void skinFillRect(HDC dc, const RECT &rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The pen has the brush's colour so the outline matches the fill. Both old objects are reselected
// before deletion because GDI objects still selected into a DC cannot be deleted.
void skinTriangle(HDC dc, const POINT points[3], COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    Polygon(dc, points, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteObject(brush);
}

void skinScreenToClient(HWND window, RECT &rect)
{
    // A RECT's left/top and right/bottom pairs have the layout of two POINTs, so each cast
    // converts one corner in place.
    ScreenToClient(window, reinterpret_cast<POINT *>(&rect.left));
    ScreenToClient(window, reinterpret_cast<POINT *>(&rect.right));
}

bool skinIsRightToLeft(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

// ---- text

HFONT skinFontFromRecord(const SkinFontRecord &font) { return static_cast<HFONT>(skinCreateFont(font)); }

// Draws the shadow first, offset by shadowX/shadowY, and the text over it. Both use a transparent
// background so the shadow shows through around the glyphs. A null text draws nothing.
void skinStyledText(HDC dc, const SkinTextEffect &effect, const RECT &rect, const wchar_t *text, int length, UINT format)
{
    if (text == nullptr) {
        return;
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    if (effect.drawsShadow()) {
        // Copies are used because DrawTextW takes a writable rectangle and the caller's rect is
        // const.
        RECT shadow = rect;
        OffsetRect(&shadow, effect.shadowX, effect.shadowY);
        SetTextColor(dc, effect.shadowColorRef());
        DrawTextW(dc, text, length, &shadow, format);
    }
    RECT place = rect;
    SetTextColor(dc, effect.textColor());
    DrawTextW(dc, text, length, &place, format);
    // Only the text colour and background mode are restored; the font and alignment are left as
    // the caller set them.
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

// ---- regions

HRGN skinRegionFromPicture(const RasterImage &picture, COLORREF key)
{
    // An invalid picture gives null. Otherwise the one-row runs found by keyColorRuns for `key`
    // become the region, bounded by the picture's size.
    if (!picture.IsValid()) {
        return nullptr;
    }
    return static_cast<HRGN>(skinCreateRegion(keyColorRuns(picture, key), picture.Width(), picture.Height()));
}

// Reads the region's rectangles in two calls (size first, then contents) and rebuilds them through
// a scaling transform. The offset is applied after scaling, so x and y are in destination pixels.
// With scale 2 and offset (10,10), rectangle (1,1,3,3) becomes (2,2,6,6) and then (12,12,16,16).
// The input region is left untouched. Any failed or short read gives null, and the caller owns the
// result.
HRGN skinScaledRegion(HRGN region, float scaleX, float scaleY, int x, int y)
{
    if (region == nullptr) {
        return nullptr;
    }
    const DWORD bytes = GetRegionData(region, 0, nullptr);
    if (bytes == 0) {
        return nullptr;
    }
    std::vector<uint8_t> buffer(bytes);
    RGNDATA *data = reinterpret_cast<RGNDATA *>(buffer.data());
    if (GetRegionData(region, bytes, data) != bytes) {
        return nullptr;
    }
    XFORM transform{scaleX, 0.0f, 0.0f, scaleY, 0.0f, 0.0f};
    HRGN scaled = ExtCreateRegion(&transform, bytes, data);
    if (scaled != nullptr) {
        OffsetRgn(scaled, x, y);
    }
    return scaled;
}

namespace {

// Counts region stamps and tile draws from both region tiling and picture tiling. It is atomic so
// skinTilingOperations can read it from another thread.
std::atomic<uint32_t> gTilingOperations{0};

// tile joined with itself moved by (dx, dy), doubled `times` times over: copies every dx, dy.
void doubleRegion(HRGN tile, HRGN scratch, int32_t times, int dx, int dy)
{
    // Each pass ORs the tile with a copy of itself shifted by the current step, then doubles the
    // step, so k passes give 2^k copies. With times 4 and dx 10, the first pass makes copies at 0
    // and 10; then dx becomes 20 and the second makes 0, 10, 20 and 30; then n reaches 4 and the
    // loop stops. A times of 1 or less changes nothing, and a count that is not a power of two is
    // rounded up by the doubling.
    for (int32_t n = 1; n < times; n *= 2, dx *= 2, dy *= 2) {
        CombineRgn(scratch, tile, nullptr, RGN_COPY);
        OffsetRgn(scratch, dx, dy);
        CombineRgn(tile, tile, scratch, RGN_OR);
        ++gTilingOperations;
    }
}

}  // namespace

uint32_t skinTilingOperations() { return gTilingOperations.load(); }

// Never returns null unless the empty result region itself cannot be made; a null input region
// gives that empty region. The tile is first grown into a block of across × down copies in
// logarithmically many passes. The block is then stamped at each position tileRects yields, so the
// number of stamps per side stays within what tileRepeat allows. The caller owns the result.
HRGN skinTiledRegion(HRGN region, int tileWidth, int tileHeight, const RECT &target)
{
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    if (region == nullptr || result == nullptr) {
        return result;
    }
    const SkinRect area = toSkinRect(target);
    const SkinTileRepeat repeat = tileRepeat(tileWidth, tileHeight, area);
    HRGN tile = CreateRectRgn(0, 0, 0, 0);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(tile, region, nullptr, RGN_COPY);
    // Rounded up to powers of two so that doubleRegion fills the block exactly. For example,
    // repeat.across 3 becomes 4, making a block 4 × tileWidth wide. A larger block only lowers the
    // number of stamps.
    int across = 1, down = 1;
    while (across < repeat.across) across *= 2;
    while (down < repeat.down) down *= 2;
    doubleRegion(tile, copy, across, tileWidth, 0);
    doubleRegion(tile, copy, down, 0, tileHeight);
    for (const SkinRect &at : tileRects(tileWidth * across, tileHeight * down, area)) {
        CombineRgn(copy, tile, nullptr, RGN_COPY);
        // Each block is placed at its tile's top-left corner. tileRects clips the tile rectangles,
        // but whole blocks are stamped, so the last row and column may reach past the target.
        OffsetRgn(copy, at.left, at.top);
        CombineRgn(result, result, copy, RGN_OR);
        ++gTilingOperations;
    }
    DeleteObject(tile);
    DeleteObject(copy);
    // The final clip cuts away the parts of blocks that reach past the target's right and bottom
    // edges.
    HRGN clip = CreateRectRgnIndirect(&target);
    CombineRgn(result, result, clip, RGN_AND);
    DeleteObject(clip);
    return result;
}

// ---- pictures

namespace {

// The source rectangle of the image cut out (mirrored when asked); null when it cannot be made.
std::unique_ptr<RasterImage> cutOut(RasterImage *image, const SkinRect &source, bool mirror)
{
    // The image is never changed and the caller owns the returned piece. A null or invalid image,
    // or a source that does not overlap the image, gives null.
    if (image == nullptr || !image->IsValid()) {
        return nullptr;
    }
    // A source that lies partly outside the image is cut down to the part that overlaps.
    const SkinRect inside = intersectSkinRect(source, makeSkinRect(0, 0, image->Width(), image->Height()));
    if (inside.isEmpty()) {
        return nullptr;
    }
    auto piece = std::make_unique<RasterImage>();
    if (!image->Crop(inside.left, inside.top, inside.right, inside.bottom, piece.get())) {
        return nullptr;
    }
    if (mirror && !piece->Mirror()) {
        return nullptr;
    }
    return piece;
}

// The picture repeated across and down times, in its own form (palette, transparency, alpha);
// null when it cannot be made.
std::unique_ptr<RasterImage> repeatedPicture(const RasterImage &piece, int32_t across, int32_t down)
{
    // The larger picture is width × across by height × down, so each repeat lands on a whole-tile
    // column. For a 10×4 piece with across 3 and down 2, the result is 30×8, and row 5 is filled
    // from row 1 at x = 0, 10 and 20. Creation failing, or giving a different bit depth, yields
    // null.
    const int32_t width = piece.Width(), height = piece.Height(), bits = piece.BitCount();
    auto larger = std::make_unique<RasterImage>();
    larger->CopyInfo(piece);
    if (larger->Create(width * across, height * down, bits, piece.type) == nullptr || larger->BitCount() != bits) {
        return nullptr;
    }
    larger->CopyPalette(piece.Palette(), piece.Header().biClrUsed);
    const bool alpha = piece.HasAlpha() && larger->AlphaCreate();
    for (int32_t y = 0; y < larger->Height(); ++y) {
        const int32_t from = y % height;
        for (int32_t x = 0; x < larger->Width(); x += width) {
            // From 8 bits up, pixels are whole bytes and a row copy is one memcpy. Below 8 bits,
            // pixels share bytes, so they are copied index by index.
            if (bits >= 8) {
                std::memcpy(larger->RowPointer(y) + size_t(x) * (bits / 8), piece.RowPointer(from), size_t(width) * (bits / 8));
            } else {
                for (int32_t k = 0; k < width; ++k) larger->SetPixelIndex(x + k, y, piece.PixelIndex(k, from));
            }
            // Alpha is copied only when the piece has it and the larger picture could make an
            // alpha channel; otherwise the result has none.
            for (int32_t k = 0; alpha && k < width; ++k) larger->AlphaSet(x + k, y, piece.AlphaGet(k, from));
        }
    }
    return larger;
}

// The piece laid over target from its top-left corner; a small piece is first repeated into a
// larger one, so it is drawn at most kSkinMostTilesPerSide times across and down.
bool drawTiled(std::unique_ptr<RasterImage> piece, HDC dc, const RECT &target)
{
    // Takes ownership of the piece and may swap it for a pre-repeated one, so the later draws
    // number at most kSkinMostTilesPerSide per side. It returns false only when the enlargement
    // fails; the results of the individual Draw calls are not checked.
    const SkinRect area = toSkinRect(target);
    const SkinTileRepeat repeat = tileRepeat(piece->Width(), piece->Height(), area);
    if (repeat.across > 1 || repeat.down > 1) {
        piece = repeatedPicture(*piece, repeat.across, repeat.down);
        if (!piece) {
            return false;
        }
    }
    for (const SkinRect &tile : tileRects(piece->Width(), piece->Height(), area)) {
        const RECT clip = toRECT(tile);
        // Each tile is drawn from its top-left corner with its own rectangle as the clip, so the
        // last column and row are cut at the target's edge.
        piece->Draw(dc, tile.left, tile.top, -1, -1, &clip);
        ++gTilingOperations;
    }
    return true;
}

bool fillOr(HDC dc, const RECT &target, COLORREF color, bool fill)
{
    // Returns false whether or not it filled, so the callers report "not drawn" even when the
    // colour fallback was painted.
    if (fill) {
        skinFillRect(dc, target, color);
    }
    return false;
}

// Draws one source rectangle of an image into target in a mode.
bool drawSource(RasterImage *image, HDC dc, const RECT &target, const SkinRect &source, int32_t mode, bool mirror)
{
    // An empty target counts as drawn (true) and draws nothing. A mode other than natural or tiled
    // is stretched.
    const int width = target.right - target.left, height = target.bottom - target.top;
    if (width <= 0 || height <= 0) {
        return true;
    }
    if (mode == kSkinPictureNatural) {
        // Natural mode trims the source from its top-left corner to the target size, with no
        // scaling. For example, a 50×20 source in a 30×40 target becomes a 30×20 piece drawn at
        // the target's corner.
        SkinRect fits = source;
        fits.right = fits.left + std::min(source.width(), width);
        fits.bottom = fits.top + std::min(source.height(), height);
        auto piece = cutOut(image, fits, mirror);
        return piece && piece->Draw(dc, target.left, target.top) != 0;
    }
    auto piece = cutOut(image, source, mirror);
    if (!piece) {
        return false;
    }
    if (mode == kSkinPictureTiled) {
        return drawTiled(std::move(piece), dc, target);
    }
    // A mirrored stretch is drawn one pixel further right only when the platform class is
    // kPlatformWin2000.
    const int shift = mirror && skinPlatformClass() == kPlatformWin2000 ? 1 : 0;
    return piece->Stretch(dc, target.left + shift, target.top, width, height) != 0;
}

RasterImage *imageOf(const SkinRepository *repository, const char *name)
{
    return repository ? repository->findImage(name) : nullptr;
}

}  // namespace

bool skinDrawPicture(const SkinRepository *repository, HDC dc, const RECT &target, const SkinPicture &picture,
                     COLORREF color, int fill, bool mirror)
{
    // The fill fallback depends on why drawing failed. With no picture set, no repository, or a
    // failed draw, the rectangle is filled unless fill is kSkinNoFill. With a named image that the
    // repository lacks, it is filled only for kSkinFill. The function returns true only when the
    // picture was drawn.
    if (!picture.isSet() || repository == nullptr) {
        return fillOr(dc, target, color, fill != kSkinNoFill);
    }
    RasterImage *image = imageOf(repository, picture.image);
    if (image == nullptr) {
        return fillOr(dc, target, color, fill == kSkinFill);
    }
    if (!drawSource(image, dc, target, picture.source, picture.mode, mirror)) {
        return fillOr(dc, target, color, fill != kSkinNoFill);
    }
    return true;
}

bool skinDrawNineGrid(const SkinRepository *repository, HDC dc, const RECT &target, const SkinNineGrid &grid,
                      COLORREF color, int fill, bool mirror)
{
    // The same fallback rules as skinDrawPicture apply, but each piece is handled on its own. A
    // piece that fails fills just its own rectangle while the others are still drawn, and any
    // failure makes the result false. When nineGridPieces yields nothing (empty source or target),
    // nothing is drawn and the result is true.
    if (!grid.isSet() || repository == nullptr) {
        return fillOr(dc, target, color, fill != kSkinNoFill);
    }
    RasterImage *image = imageOf(repository, grid.image);
    if (image == nullptr) {
        return fillOr(dc, target, color, fill == kSkinFill);
    }
    bool drawn = true;
    for (const SkinGridPiece &p : nineGridPieces(grid.source, grid.margins, grid.layout, toSkinRect(target))) {
        const RECT piece = toRECT(p.target);
        if (!drawSource(image, dc, piece, p.source, p.mode, mirror)) {
            fillOr(dc, piece, color, fill != kSkinNoFill);
            drawn = false;
        }
    }
    return drawn;
}

namespace {

template <typename Draw>
void drawKeyed(HDC dc, const RECT &target, COLORREF color, Draw draw)
{
    // Draws off-screen on a background of the key colour and then blits with that colour as
    // transparent. Whatever the drawing leaves untouched, and any pixel that happens to equal the
    // key, lets the destination show through. An empty target or a failed memory DC draws nothing
    // and reports nothing.
    const int width = target.right - target.left, height = target.bottom - target.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    MemoryDC memory(dc, width, height);
    if (!memory.isValid()) {
        return;
    }
    const RECT local{0, 0, width, height};
    skinFillRect(memory.dc(), local, color);
    draw(memory.dc(), local);
    skinTransparentBlitDC(dc, target.left, target.top, width, height, memory.dc(), 0, 0, width, height, color);
}

// The key colour as the named picture's pixels show it once drawn: a 16-bit picture keeps only
// the top bits of each channel, so its key pixels read as the key with the low bits cleared.
COLORREF pictureKey(const SkinRepository *repository, const char *image, COLORREF key)
{
    // Without a repository the key is used unchanged.
    return repository != nullptr ? key & repository->imageKeyMask(image) : key;
}

}  // namespace

void skinDrawKeyedPicture(const SkinRepository *repository, HDC dc, const RECT &target, const SkinPicture &picture,
                          COLORREF color)
{
    // The key also serves as the fill colour with kSkinNoFill. A picture that cannot be drawn
    // therefore leaves the key background, which the blit makes fully transparent. Mirroring is
    // never applied here.
    const COLORREF key = pictureKey(repository, picture.image, color);
    drawKeyed(dc, target, key, [&](HDC memory, const RECT &local) {
        skinDrawPicture(repository, memory, local, picture, key, kSkinNoFill, false);
    });
}

void skinDrawKeyedNineGrid(const SkinRepository *repository, HDC dc, const RECT &target, const SkinNineGrid &grid,
                           COLORREF color, bool mirror)
{
    // Same scheme as skinDrawKeyedPicture, for a nine-grid, with mirroring passed through.
    const COLORREF key = pictureKey(repository, grid.image, color);
    drawKeyed(dc, target, key, [&](HDC memory, const RECT &local) {
        skinDrawNineGrid(repository, memory, local, grid, key, kSkinNoFill, mirror);
    });
}

// ---- transparent blits

namespace {

void realise(HDC dc, HPALETTE palette)
{
    // Only palette devices need the palette. It is selected as a foreground palette and realised
    // so the blits map colours through it.
    if (palette != nullptr && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0) {
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
}

}  // namespace

bool skinTransparentBlitDC(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                           int sourceWidth, int sourceHeight, COLORREF key, HPALETTE palette)
{
    // The source and destination sizes may differ, in which case the mask and the copy are
    // stretched together. Any nonpositive size or a null source returns false with nothing drawn.
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 || source == nullptr) {
        return false;
    }
    realise(dc, palette);
    // The mask: white where the source has the key, black elsewhere.
    HDC maskDc = CreateCompatibleDC(dc);
    HBITMAP mask = CreateBitmap(sourceWidth, sourceHeight, 1, 1, nullptr);
    MemoryDC copy(dc, sourceWidth, sourceHeight);
    if (maskDc == nullptr || mask == nullptr || !copy.isValid()) {
        if (mask) DeleteObject(mask);
        if (maskDc) DeleteDC(maskDc);
        return false;
    }
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // In a colour-to-monochrome blit, pixels equal to the source's background colour become 1
    // (white) and all others 0. The background is set to the key only for this blit and then put
    // back.
    const COLORREF oldBack = SetBkColor(source, key);
    BitBlt(maskDc, 0, 0, sourceWidth, sourceHeight, source, sourceX, sourceY, SRCCOPY);
    SetBkColor(source, oldBack);
    // The source copy blackened where the key was.
    BitBlt(copy.dc(), 0, 0, sourceWidth, sourceHeight, source, sourceX, sourceY, SRCCOPY);
    // A monochrome-to-colour blit maps 0 bits to the text colour and 1 bits to the background
    // colour. With white text and black background, ANDing keeps non-key pixels and clears key
    // pixels to black.
    const COLORREF copyText = SetTextColor(copy.dc(), RGB(255, 255, 255));
    const COLORREF copyBack = SetBkColor(copy.dc(), RGB(0, 0, 0));
    BitBlt(copy.dc(), 0, 0, sourceWidth, sourceHeight, maskDc, 0, 0, SRCAND);
    SetTextColor(copy.dc(), copyText);
    SetBkColor(copy.dc(), copyBack);
    // Destination AND mask, then OR the blackened copy.
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    // COLORONCOLOR drops rows and columns instead of blending them, so a stretched mask stays pure
    // black and white and lines up with the stretched copy.
    SetStretchBltMode(dc, COLORONCOLOR);
    if (width == sourceWidth && height == sourceHeight) {
        BitBlt(dc, x, y, width, height, maskDc, 0, 0, SRCAND);
        BitBlt(dc, x, y, width, height, copy.dc(), 0, 0, SRCPAINT);
    } else {
        StretchBlt(dc, x, y, width, height, maskDc, 0, 0, sourceWidth, sourceHeight, SRCAND);
        StretchBlt(dc, x, y, width, height, copy.dc(), 0, 0, sourceWidth, sourceHeight, SRCPAINT);
    }
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
    return true;
}

bool skinTransparentBlit(HDC dc, int x, int y, int width, int height, HBITMAP source, int sourceX, int sourceY,
                         COLORREF key, HPALETTE palette)
{
    // Source and destination sizes are the same here, so the DC version never stretches.
    if (source == nullptr) {
        return false;
    }
    HDC sourceDc = CreateCompatibleDC(dc);
    if (sourceDc == nullptr) {
        return false;
    }
    // The bitmap is selected into a temporary DC only for the blit and then deselected, so the
    // caller can keep using it elsewhere.
    HGDIOBJ old = SelectObject(sourceDc, source);
    const bool done = skinTransparentBlitDC(dc, x, y, width, height, sourceDc, sourceX, sourceY, width, height, key, palette);
    SelectObject(sourceDc, old);
    DeleteDC(sourceDc);
    return done;
}

HICON skinWindowSmallIcon(HWND window)
{
    // Tries the window's small icon, then its big icon, then the class's small icon. The handle
    // belongs to the window or class, so callers must not destroy it.
    HICON icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    if (icon == nullptr) icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    if (icon == nullptr) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
    return icon;
}

bool skinDrawWindowIcon(HWND window, HDC dc, POINT at)
{
    HICON icon = skinWindowSmallIcon(window);
    HICON extracted = nullptr;
    if (icon == nullptr) {
        // The first icon of the file of the module that made the window.
        const auto module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
        wchar_t path[MAX_PATH] = L"";
        const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
        // A length equal to MAX_PATH means the path was cut short, so it is not used.
        if (length > 0 && length < MAX_PATH) {
            extracted = ExtractIconW(GetModuleHandleW(nullptr), path, 0);
            // 1 means "not an executable file"; null, no icon in it.
            if (reinterpret_cast<UINT_PTR>(extracted) <= 1) extracted = nullptr;
        }
        icon = extracted;
    }
    if (icon == nullptr) return false;
    // Both sides are drawn at kSkinWindowIconSize, whatever the icon's own size.
    DrawIconEx(dc, at.x, at.y, icon, kSkinWindowIconSize, kSkinWindowIconSize, 0, nullptr, DI_NORMAL);
    // Only an icon extracted here is owned by this function; the window's own icons are left
    // alone.
    if (extracted != nullptr) DestroyIcon(extracted);
    return true;
}

std::wstring skinTemporaryPath(const wchar_t *folder, const wchar_t *name, const wchar_t *extension)
{
    wchar_t temporary[MAX_PATH + 1] = L"";
    // GetTempPathW returns the needed size instead of the length when the buffer is too small, so
    // a length above MAX_PATH falls back to `folder`.
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    std::wstring where = length > 0 && length <= MAX_PATH ? std::wstring(temporary, length) : std::wstring(folder ? folder : L"");
    const std::wstring ext = extension ? extension : L"";
    wchar_t unique[MAX_PATH] = L"";
    // With 0 as its number, GetTempFileNameW creates an empty file under a fresh name with the
    // "GV" prefix. The returned path is that name with the extension added, and `name` is not
    // used. With neither a temporary nor a given folder, the path is joined from an empty folder.
    if (!where.empty() && GetTempFileNameW(where.c_str(), L"GV", 0, unique) != 0) return withExtension(unique, ext);
    return joinTemporaryPath(where, name ? name : L"", ext);
}

bool skinResourceToFile(const wchar_t *path, HMODULE module, const wchar_t *type, const wchar_t *name)
{
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    // A missing resource or a null path returns false before any file is opened. Resource memory
    // from LockResource needs no freeing.
    if (bytes == nullptr || path == nullptr) return false;
    const DWORD size = SizeofResource(module, found);
    // "w+b" truncates an existing file, so any earlier contents are replaced.
    FILE *file = _wfopen(path, L"w+b");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    // fclose is checked too, because buffered bytes are written out at close and can fail there.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    // Nothing half written stays behind.
    DeleteFileW(path);
    return false;
}

namespace {

// Whether a system-menu command may be chosen in the window's state and style.
bool systemCommandAllowed(UINT command, bool zoomed, bool iconic, uint32_t style)
{
    // The low four bits of SC_ command values are used by the system, so they are masked off
    // before comparing. Commands not listed, such as close, are always allowed here; only their
    // menu item state can disable them.
    switch (command & 0xFFF0) {
    case SC_RESTORE: return zoomed || iconic;
    case SC_MOVE: return !zoomed && !iconic;
    case SC_SIZE: return !zoomed && !iconic && isResizableStyle(style);
    case SC_MINIMIZE: return !iconic && (style & WS_MINIMIZEBOX) != 0;
    case SC_MAXIMIZE: return !zoomed && (style & WS_MAXIMIZEBOX) != 0;
    default: return true;
    }
}

}  // namespace

HMENU skinCopySystemMenu(HWND window, uint32_t style)
{
    // The result is a new popup that the caller must destroy; null when the system menu or the
    // popup cannot be had.
    HMENU system = GetSystemMenu(window, FALSE);
    if (system == nullptr) return nullptr;
    HMENU copy = CreatePopupMenu();
    if (copy == nullptr) return nullptr;
    const bool zoomed = IsZoomed(window) != FALSE, iconic = IsIconic(window) != FALSE;
    const int count = GetMenuItemCount(system);
    for (int i = 0; i < count; ++i) {
        wchar_t text[kSkinMenuTextChars] = L"";
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        // Submenus are not requested, so an item with one is copied as a plain string command.
        // Text longer than the buffer is cut to kSkinMenuTextChars minus its terminator.
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = kSkinMenuTextChars;
        // Items are read by position. An item that cannot be read is left out, so the copy may
        // hold fewer items.
        if (!GetMenuItemInfoW(system, static_cast<UINT>(i), TRUE, &item)) continue;
        if (item.fType & MFT_SEPARATOR) {
            AppendMenuW(copy, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        if (item.fState & MFS_CHECKED) flags |= MF_CHECKED;
        const bool allowed = systemCommandAllowed(item.wID, zoomed, iconic, style) && !(item.fState & MFS_DISABLED);
        // An item is enabled only when both the window's state and style allow the command and the
        // original item is not disabled.
        flags |= allowed ? MF_ENABLED : (MF_DISABLED | MF_GRAYED);
        AppendMenuW(copy, flags, item.wID, text);
    }
    return copy;
}

void skinShowSystemMenu(HWND window, uint32_t style)
{
    // A copy: the window's own system menu stays as it is.
    HMENU copy = skinCopySystemMenu(window, style);
    if (copy == nullptr) return;
    POINT at{};
    GetCursorPos(&at);
    // Opened at the cursor, two pixels to its right.
    at.x += 2;
    const SkinManager::SystemMenuTracker skinned = SkinManager::instance().systemMenuTracker();
    // The skinned menu posts the chosen command itself; without it the platform's menu is shown.
    if (skinned == nullptr || skinned(copy, at.x, at.y, window) < 0) {
        const UINT command =
            static_cast<UINT>(TrackPopupMenu(copy, TPM_RETURNCMD | TPM_LEFTBUTTON, at.x, at.y, 0, window, nullptr));
        if (command != 0 && IsWindow(window)) PostMessageW(window, WM_SYSCOMMAND, command, 0);
    }
    // The copy is destroyed on every path that made one.
    DestroyMenu(copy);
}

#endif
