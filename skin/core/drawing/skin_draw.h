// The skin engine's drawing helpers on Windows: text conversion, rectangle and coordinate
// helpers with right-to-left mirroring and monitor work areas, regions (from a picture by
// key colour, scaled, tiled), pictures drawn from picture references and nine-grids, keyed
// pictures, transparent blits, styled text and a memory device context.
#ifndef WORDMERE_SKIN_CORE_SKIN_DRAW_H
#define WORDMERE_SKIN_CORE_SKIN_DRAW_H

#include <windows.h>

#include <string>

#include "skin_types.h"

class RasterImage;
class SkinRepository;

// A wide text and, on demand, its 8-bit form in the system ANSI code page. Null is empty.
class TextConverter {
public:
    explicit TextConverter(const wchar_t *text);
    explicit TextConverter(const char *text);
    const wchar_t *wide() const { return wide_.c_str(); }
    size_t length() const { return wide_.size(); }
    // The 8-bit form, made again from the wide text at each call.
    const char *narrow();

private:
    std::wstring wide_;
    std::string narrow_;
};

// A device context compatible with another, with a compatible bitmap of the given size
// selected; it restores and deletes both when it goes.
class MemoryDC {
public:
    MemoryDC(HDC compatible, int width, int height);
    ~MemoryDC();
    MemoryDC(const MemoryDC &) = delete;
    MemoryDC &operator=(const MemoryDC &) = delete;
    bool isValid() const { return dc_ != nullptr && bitmap_ != nullptr; }
    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Deselects the bitmap and hands it over (the caller deletes it); the DC keeps no bitmap.
    HBITMAP releaseBitmap();

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    int width_;
    int height_;
};

// The longest menu item text read.
constexpr int kSkinMenuTextChars = 400;

// Rectangles and coordinates.
void skinFillRect(HDC dc, const RECT &rect, COLORREF color);
void skinTriangle(HDC dc, const POINT points[3], COLORREF color);
void skinScreenToClient(HWND window, RECT &rect);
bool skinIsRightToLeft(HWND window);
RECT toRECT(const SkinRect &r);
SkinRect toSkinRect(const RECT &r);

// Text.
HFONT skinFontFromRecord(const SkinFontRecord &font);
// DrawTextW with a transparent background: the shadow first (when the effect asks for it),
// offset by the effect's offsets, then the text in the effect's colour.
void skinStyledText(HDC dc, const SkinTextEffect &effect, const RECT &rect, const wchar_t *text, int length, UINT format);

// Regions.
// The pixels of the picture that differ from key, as a region; none without a valid picture.
HRGN skinRegionFromPicture(const RasterImage &picture, COLORREF key);
// The region scaled by the factors, then moved by (x, y); a new region.
HRGN skinScaledRegion(HRGN region, float scaleX, float scaleY, int x, int y);
// Copies of the region every tile width and height from target's top-left corner, cut to
// target; a new region (empty for an empty tile or target). A small tile is first doubled
// across and down (tileRepeat), so the copies are few whatever the sizes.
HRGN skinTiledRegion(HRGN region, int tileWidth, int tileHeight, const RECT &target);
// The pictures drawn and regions joined by tiling (of pictures and regions) in this process
// so far: what a tiled piece costs, for the tests.
uint32_t skinTilingOperations();

// Pictures (a tiled one as few times as a region above). fill: 0 never fill, 1 fill with color whenever the picture cannot be drawn;
// any other non-zero value fills only for an unset reference.
enum SkinFillFlag : int { kSkinNoFill = 0, kSkinFill = 1 };
bool skinDrawPicture(const SkinRepository *repository, HDC dc, const RECT &target, const SkinPicture &picture,
                     COLORREF color, int fill, bool mirror);
bool skinDrawNineGrid(const SkinRepository *repository, HDC dc, const RECT &target, const SkinNineGrid &grid,
                      COLORREF color, int fill, bool mirror);
// Drawn into a bitmap of the target's size filled with color, then put on dc with color as
// the transparent key (in the picture's own form: a 16-bit picture's key without the low bits).
void skinDrawKeyedPicture(const SkinRepository *repository, HDC dc, const RECT &target, const SkinPicture &picture,
                          COLORREF color);
void skinDrawKeyedNineGrid(const SkinRepository *repository, HDC dc, const RECT &target, const SkinNineGrid &grid,
                           COLORREF color, bool mirror = false);
// Copies the source to dc except where it has the key colour.
bool skinTransparentBlit(HDC dc, int x, int y, int width, int height, HBITMAP source, int sourceX, int sourceY,
                         COLORREF key, HPALETTE palette = nullptr);
// The same from a device context; the source is stretched when its size differs.
bool skinTransparentBlitDC(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                           int sourceWidth, int sourceHeight, COLORREF key, HPALETTE palette = nullptr);

// The size the window icon is drawn at.
constexpr int kSkinWindowIconSize = 16;
// The window's icon: its own small one, else its own big one, else its class's small one; null
// for none (not to be destroyed).
HICON skinWindowSmallIcon(HWND window);
// That icon, else the first icon of the file of the module that made the window, drawn 16 x 16
// at the point; false when there is none.
bool skinDrawWindowIcon(HWND window, HDC dc, POINT at);
// A path for a temporary file: a unique name the system makes (and creates) with the prefix "GV"
// in its temporary folder, else in `folder`; when it cannot, the folder and `name` joined with
// one backslash. With an extension, "." and the extension follow.
std::wstring skinTemporaryPath(const wchar_t *folder, const wchar_t *name, const wchar_t *extension);
// The raw bytes of a module's resource written to a new file at path (replaced if it exists);
// false, and no file left, when the resource or the file fails.
bool skinResourceToFile(const wchar_t *path, HMODULE module, const wchar_t *type, const wchar_t *name);
// A copy of the window's system menu (the caller destroys it): the same items and checks, with
// restore, move, size, minimise and maximise enabled by the window's state and by `style` (the
// window's real style): restore only when maximised or minimised, move and size only when
// neither (size only for a resizable window), minimise not when minimised, maximise not when
// maximised. Null without a system menu.
HMENU skinCopySystemMenu(HWND window, uint32_t style);
// That copy shown at the pointer (2 pixels to its right) in the engine's skinned system menu,
// or in the platform's menu where the skinned menus are not installed; the chosen command is
// posted to the window as WM_SYSCOMMAND.
void skinShowSystemMenu(HWND window, uint32_t style);

#endif
