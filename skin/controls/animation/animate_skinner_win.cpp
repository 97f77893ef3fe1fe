// The animation control's skinner (Windows).
#ifdef _WIN32
#include "animate_skinner.h"

#include <commctrl.h>

#include "control_paint.h"
#include "skin_codes.h"
#include "skin_definitions.h"
#include "skin_draw.h"

namespace {

constexpr ULONG_PTR kLargestResourceId = 0x10000;
// Traced through AnimationSequence::play: low word 0 gives start frame 0, and high word 0xFFFF
// read as int16 is -1, so the end becomes kToLastFrame.
constexpr uint32_t kWholeClip = 0xFFFF0000u;  // from frame 0 to the last

}  // namespace

AnimateSkinner::AnimateSkinner(WindowSkinner *container) : ControlSkinner(kSkinAnimate, container) {}

AnimateSkinner::~AnimateSkinner()
{
    // The playback thread draws through this object: it ends before anything here goes.
    playback_.close();
    dropBackground();
}

bool AnimateSkinner::attach(HWND window)
{
    if (window == nullptr || !playback_.player().available()) {
        return false;
    }
    // Style and id are read once here; open, play and drawClipFrame test the ACS_ bits against
    // this copy, so later style changes are not seen.
    style_ = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    // Only the low 16 bits reach the parent, as the low word of WM_COMMAND's wParam in
    // notifyParent.
    controlId_ = static_cast<int32_t>(GetWindowLongW(window, GWL_ID));
    return ControlSkinner::attach(window);
}

void AnimateSkinner::detach()
{
    // Stopping first lets the parent get ACN_STOP; the thread is closed before the base detach
    // because drawClipFrame reads window_.
    stop();
    playback_.close();
    ControlSkinner::detach();
}

void AnimateSkinner::notifyParent(WORD code)
{
    // SendMessageW waits for the parent; in this file it is reached only from stop and play on the
    // window's thread, never from drawClipFrame.
    HWND parent = GetParent(window_);
    if (parent != nullptr) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(controlId_), code), reinterpret_cast<LPARAM>(window_));
    }
}

void AnimateSkinner::stop()
{
    // ACN_STOP goes out only when playback_.stop() returns true.
    if (playback_.stop()) {
        notifyParent(ACN_STOP);
    }
}

LRESULT AnimateSkinner::open(HINSTANCE instance, const wchar_t *name)
{
    // A null instance means the module that owns the control window.
    if (instance == nullptr) {
        instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    }
    // A null name closes any clip and still returns 1; the control is then repainted.
    if (name == nullptr) {
        stop();
        playback_.close();
        InvalidateRect(window_, nullptr, TRUE);
        return 1;
    }
    // The running play ends before a new clip replaces the one its thread draws.
    stop();
    if (!playback_.open(instance, name)) {
        InvalidateRect(window_, nullptr, TRUE);
        return 0;
    }
    // Without ACS_CENTER the control takes the clip's size, keeping its position; with it the size
    // stays and drawClipFrame centres the frame.
    if ((style_ & ACS_CENTER) == 0) {
        SetWindowPos(window_, nullptr, 0, 0, playback_.player().width(), playback_.player().height(),
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    InvalidateRect(window_, nullptr, TRUE);
    // Autoplay loops the whole clip; its result is ignored and open still returns 1.
    if ((style_ & ACS_AUTOPLAY) != 0) {
        play(kRepeatForever, kWholeClip);
    }
    return 1;
}

LRESULT AnimateSkinner::play(int32_t repeat, uint32_t packedRange)
{
    stop();
    // The background is captured here on the window's thread, before playback starts, so the
    // thread only copies a ready bitmap.
    keepBackground();
    if (!playback_.play(repeat, packedRange)) {
        // No clip, or one without frames to show: nothing plays, and the caller is told.
        return 0;
    }
    notifyParent(ACN_START);
    return 1;
}

void AnimateSkinner::keepBackground()
{
    RECT client;
    GetClientRect(window_, &client);
    HDC windowDC = GetDC(window_);
    // Without a DC the previously kept bitmap stays in place.
    if (windowDC == nullptr) {
        return;
    }
    HBITMAP kept = nullptr;
    {
        MemoryDC canvas(windowDC, client.right, client.bottom);
        if (canvas.isValid()) {
            // With no animate definition the fill is the button-face colour and no picture is
            // drawn.
            auto *def = dynamic_cast<AnimateDefinition *>(definition_);
            if ((style_ & ACS_TRANSPARENT) != 0) {
                skinPaintParentBackground(window_, canvas.dc());
            } else {
                const COLORREF colour = def != nullptr ? static_cast<COLORREF>(def->bgColor) : GetSysColor(COLOR_BTNFACE);
                skinFillRect(canvas.dc(), client, colour);
                if (def != nullptr) {
                    skinDrawPicture(def->owner(), canvas.dc(), client, def->background, colour, kSkinFill, false);
                }
            }
            // Taking the bitmap keeps the canvas from deleting it; if the canvas failed, kept
            // stays null and drawClipFrame falls back to COLOR_BTNFACE.
            kept = canvas.releaseBitmap();
        }
    }
    ReleaseDC(window_, windowDC);
    // The lock is held only for the swap, so the playback thread never waits on the painting
    // above.
    std::lock_guard<std::mutex> lock(backgroundLock_);
    if (background_ != nullptr) {
        DeleteObject(background_);
    }
    background_ = kept;
    backgroundWidth_ = client.right;
    backgroundHeight_ = client.bottom;
}

void AnimateSkinner::dropBackground()
{
    std::lock_guard<std::mutex> lock(backgroundLock_);
    if (background_ != nullptr) {
        DeleteObject(background_);
        background_ = nullptr;
    }
}

void AnimateSkinner::drawClipFrame(HDC dc, int32_t frame)
{
    RECT client;
    GetClientRect(window_, &client);
    MemoryDC canvas(dc, client.right, client.bottom);
    const int clipWidth = playback_.player().width(), clipHeight = playback_.player().height();
    if (!canvas.isValid() || clipWidth <= 0 || clipHeight <= 0) {
        return;
    }
    {
        // Guards background_ against keepBackground replacing it on the window's thread mid-copy.
        std::lock_guard<std::mutex> lock(backgroundLock_);
        if (background_ != nullptr) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, background_);
            BitBlt(canvas.dc(), 0, 0, backgroundWidth_, backgroundHeight_, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        } else {
            skinFillRect(canvas.dc(), client, GetSysColor(COLOR_BTNFACE));
        }
    }
    MemoryDC clip(dc, clipWidth, clipHeight);
    // When the frame cannot be drawn, dc is left untouched and the previous picture stays.
    if (!clip.isValid() || !playback_.drawFrame(clip.dc(), frame)) {
        return;
    }
    // Centred clips larger than the control are cropped evenly on both sides.
    const bool centred = (style_ & ACS_CENTER) != 0;
    // Example: client 100x60, clip 120x40 centred gives x = -10 and y = 10.
    const int x = centred ? (client.right - clipWidth) / 2 : 0;
    const int y = centred ? (client.bottom - clipHeight) / 2 : 0;
    if ((style_ & ACS_TRANSPARENT) != 0) {
        // The frame's top-left pixel is taken as the colour to leave out.
        const COLORREF key = GetPixel(clip.dc(), 0, 0);
        skinTransparentBlitDC(canvas.dc(), x, y, clipWidth, clipHeight, clip.dc(), 0, 0, clipWidth, clipHeight, key);
    } else {
        BitBlt(canvas.dc(), x, y, clipWidth, clipHeight, clip.dc(), 0, 0, SRCCOPY);
    }
    // The whole composed picture reaches the window in one copy, so the background never shows
    // alone between frames.
    BitBlt(dc, 0, 0, client.right, client.bottom, canvas.dc(), 0, 0, SRCCOPY);
}

void AnimateSkinner::paint(HDC dc)
{
    // Draws only when no playback thread is drawing, so two threads never draw the control at
    // once.
    if (playback_.player().isOpen() && !playback_.threadDrawing()) {
        drawClipFrame(dc, playback_.currentFrame());
    }
}

LRESULT AnimateSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case ACM_OPENW: {
        const auto *name = reinterpret_cast<const wchar_t *>(lp);
        return open(reinterpret_cast<HINSTANCE>(wp), name);
    }
    case ACM_PLAY:
        // The repeat count comes from wParam read as int, so a -1 there becomes kRepeatForever;
        // lParam carries the packed range.
        return play(static_cast<int32_t>(static_cast<int>(wp)), static_cast<uint32_t>(lp));
    case ACM_STOP:
        stop();
        return 1;
    case WM_DESTROY:
        // Playback ends before the window is destroyed, so the thread never draws into a dead
        // window.
        stop();
        playback_.close();
        return WindowSkinner::windowProc(message, wp, lp);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        // While playing, the playback thread draws every frame itself; a thread finishing
        // its last frame after a stop keeps the clip to itself until it ends.
        if (dc != nullptr && !playback_.playing() && !playback_.threadDrawing()) {
            // Each idle paint refreshes the kept background, following size and parent changes.
            keepBackground();
            if (playback_.player().isOpen()) {
                drawClipFrame(dc, playback_.currentFrame());
            } else {
                skinPaintParentBackground(window_, dc);
            }
        }
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        skinPaintParentBackground(window_, reinterpret_cast<HDC>(wp));
        return 1;
    case WM_NCPAINT:
        // The skin border replaces default non-client painting only when the definition sets a
        // frame.
        if (auto *def = dynamic_cast<AnimateDefinition *>(definition_); def != nullptr && def->frame.isSet()) {
            skinPaintBorder(window_, def->owner(), def->frame, def->bgColor);
            return 0;
        }
        return WindowSkinner::windowProc(message, wp, lp);
    case WM_UPDATEUISTATE:
        return 0;
    case WM_NCDESTROY:
        // Unlike the other messages, WM_NCDESTROY goes to ControlSkinner's procedure.
        return ControlSkinner::windowProc(message, wp, lp);
    default:
        return WindowSkinner::windowProc(message, wp, lp);
    }
}

#endif
