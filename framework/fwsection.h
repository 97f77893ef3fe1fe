// 32-bit device-independent sections: pixels in the form of a true-colour screen whose
// making and selecting never ask the window system for anything (a device bitmap does, under
// Wine three server requests each time).
#pragma once
#include <windows.h>

constexpr int kFwSectionBits = 32;

// A top-down 32-bit section of the given size, in the form of `like`'s device (null for the
// screen); `bits` (optional) receives its first row. Null when it cannot be made.
HBITMAP fwCreateSection(HDC like, int width, int height, void** bits = nullptr);
