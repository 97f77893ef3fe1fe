// The shape of a picture by its key colour: the pixels that differ from the key, as one-row
// rectangles (maximal runs), rows from the top of the picture. A region made of them
// (skinCreateRegion) shapes a window by its picture.
#ifndef WORDMERE_SKIN_CORE_KEY_REGION_H
#define WORDMERE_SKIN_CORE_KEY_REGION_H

#include <vector>

#include "skin_types.h"

class RasterImage;

// The colour of the pixel at x and at `row` counted from the top, in COLORREF order.
SkinColor skinPixelColor(const RasterImage &image, int32_t x, int32_t row);
// Pixels and key are compared under `mask`: the bits of each channel that the picture's file
// kept (all of them but for pictures of 16 bits a pixel, see pictureKeyMask).
std::vector<SkinRect> keyColorRuns(const RasterImage &image, SkinColor key, SkinColor mask = 0x00FFFFFFu);
// The channel bits a picture file keeps, as a colour mask: for 16 bits a pixel the top 5, 6 or
// 5 bits of red, green and blue (a 5-6-5 picture) or 5 of each (5-5-5, the plain 16-bit BMP and
// the 15- and 16-bit TGA); every bit for any other file. A key colour is compared in that form.
SkinColor pictureKeyMask(const std::vector<uint8_t> &file, int32_t format);

#endif
