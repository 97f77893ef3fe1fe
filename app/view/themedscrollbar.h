// A window's vertical system scroll bar drawn through the visual style, as the system draws
// it. Under Wine the system's own
// drawing of a themed bar asks the server for the screen's depth at every piece it blits onto
// the window (dozens of round trips a bar), and the style's pieces are stretched again at
// every move of the thumb. Here the pieces of a bar of one size are drawn once into sections
// and kept: a move of the thumb copies the kept rows onto the window.
#pragma once
#include <windows.h>

// Draws `window`'s vertical bar as the system shows it now (place and thumb from
// GetScrollBarInfo). Draws nothing and answers false when the bar is not in its plain look,
// which only the system then draws: no visual style, the bar hidden or off screen, any part
// disabled or pressed, the mouse last seen over the bar or captured by the window, a mirrored window,
// or a bar too short for both arrows and its thumb.
bool drawThemedVerticalScrollBar(HWND window);

// Forgets the kept pieces: after a change of visual style or of the system's colours.
void forgetThemedScrollBarPieces();
