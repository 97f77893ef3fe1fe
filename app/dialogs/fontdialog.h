// The system's font dialog for the result lists' font, with its sample shown under the skin.
#pragma once
#include <windows.h>

// Shows the font dialog over `owner`, starting from `font`. True when the user chose a font:
// `font` then holds it and `tenthsOfPoint` its size.
bool chooseListFont(HWND owner, LOGFONTW& font, int& tenthsOfPoint);
