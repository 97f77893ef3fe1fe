// FrameShape: keeps a skinned popup window (a menu, the tooltip) in the shape of its skin
// frame: the frame pieces' pictures cut by the skin's key colour, as frames skinned by the
// window skinner are shaped. The region is made again whenever the window's size or its
// definition changed. Windows only.
#ifndef WORDMERE_SKIN_CONTROLS_FRAME_SHAPE_H
#define WORDMERE_SKIN_CONTROLS_FRAME_SHAPE_H

#include <windows.h>

class BorderedDefinition;

class FrameShape {
public:
    // Shapes the window for its size now (before its frame is painted); a skin that keeps no
    // shapes leaves it rectangular.
    void follow(HWND window, const BorderedDefinition *definition);
    // The next follow shapes the window again (a skin change).
    void forget() { width_ = height_ = -1; }

private:
    int width_ = -1, height_ = -1;
    const BorderedDefinition *definition_ = nullptr;
    bool shaped_ = false;
};

#endif
