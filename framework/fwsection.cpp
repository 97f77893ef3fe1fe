/*
 * Builds the 32-bit uncompressed sections declared in fwsection.h, refusing a width or height of
 * zero or less before asking for one.
 */
#include "fwsection.h"

HBITMAP fwCreateSection(HDC like, int width, int height, void** bits) {
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so the first row in memory is the image's top
    // row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kFwSectionBits;
    info.bmiHeader.biCompression = BI_RGB;
    void* first = nullptr;
    HBITMAP section = CreateDIBSection(like, &info, DIB_RGB_COLORS, &first, nullptr, 0);
    if (bits) *bits = first;
    return section;
}
