// The minimised caption of a skinned frame that nothing else shows (Windows only).
//
// A minimised top-level window is parked out of sight where a task bar (or, under Wine, the X
// window manager) shows it. Where neither does (a bare X display, or a platform without a
// shell), the frame would be lost. This small window stands in for it where the system puts
// minimised windows without a task bar: it shows the frame's minimised caption as the skin
// draws it and gives the frame its mouse: the caption's buttons (restore, maximise, close) act,
// a click or a right click opens the frame's system menu, a double click restores the frame.
// It never takes the activation and goes when the frame leaves the minimised state.
#ifndef WORDMERE_SKIN_CORE_MINIMISED_CAPTION_H
#define WORDMERE_SKIN_CORE_MINIMISED_CAPTION_H

#include <windows.h>

#include <memory>

// The window class of the stand-in.
constexpr wchar_t kMinimisedCaptionClass[] = L"GlossvaneMinimisedCaption";
// The frame's property that names its stand-in while it shows: points on the screen are the
// frame's where the stand-in stands (its caption buttons follow the pointer there).
constexpr wchar_t kMinimisedCaptionProp[] = L"SkinMinimisedCaption";

// What the stand-in asks of the frame's skinner: its minimised picture and the mouse on its
// parts, in the frame's window coordinates (the stand-in has the minimised frame's size).
class MinimisedCaptionOwner {
public:
    virtual void paintMinimised(HDC dc) = 0;
    // True when a part of the caption took the message.
    virtual bool minimisedMouse(UINT message, POINT framePoint) = 0;
    // The frame's shape at its minimised size; null for a rectangle.
    virtual HRGN minimisedRegion() = 0;

protected:
    ~MinimisedCaptionOwner() = default;
};

class MinimisedCaption {
public:
    MinimisedCaption(HWND frame, MinimisedCaptionOwner &owner) : frame_(frame), owner_(owner) {}
    ~MinimisedCaption();
    MinimisedCaption(const MinimisedCaption &) = delete;
    MinimisedCaption &operator=(const MinimisedCaption &) = delete;

    // Shows the stand-in at `place` (screen coordinates) with `size`; false when it cannot be made.
    bool show(POINT place, SIZE size);
    // The frame's picture changed.
    void repaint();
    HWND window() const { return window_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wp, LPARAM lp);
    LRESULT onMessage(UINT message, WPARAM wp, LPARAM lp);
    void onButtonDown(POINT p);
    void onButtonUp(POINT p);

    HWND frame_;
    MinimisedCaptionOwner &owner_;
    // Expires when the stand-in is deleted. What the frame does with the mouse may end the
    // stand-in (a handler of the part's notification detaches the skinner or destroys the
    // frame): a caller checks it after each call into the frame before going on.
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
    HWND window_ = nullptr;
    // A caption button holds the pointer from its press to the release.
    bool partPressed_ = false;
    bool pressed_ = false;
};

#endif
