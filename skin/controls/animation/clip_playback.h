// ClipPlayback: an animation clip played on a thread of its own into a window, as the skinned
// animation control plays it. Clips come from a file or from an "AVI" resource; a resource is
// checked, written to a temporary file of a unique name for the video library, and that file
// is deleted as soon as the library lets it go (at once, or when the clip is closed). A stop
// waits at most a second for the playback thread; a thread still inside a frame then finishes
// that frame by itself, and nothing it draws with is touched or freed: no paint from the clip
// until it has finished that frame, no new play and no close until it has ended. Windows only.
#ifndef WORDMERE_SKIN_CONTROLS_CLIP_PLAYBACK_H
#define WORDMERE_SKIN_CONTROLS_CLIP_PLAYBACK_H

#include <windows.h>

#include <atomic>
#include <string>

#include "animation_sequence.h"
#include "avi_player.h"

// What the playback draws into: the owner draws a frame (the player's picture placed on its
// background) into a DC of the window.
class ClipPlaybackTarget {
public:
    virtual ~ClipPlaybackTarget() = default;
    virtual HWND clipWindow() = 0;
    virtual void drawClipFrame(HDC dc, int32_t frame) = 0;
};

class ClipPlayback {
public:
    explicit ClipPlayback(ClipPlaybackTarget &target);
    ~ClipPlayback();
    ClipPlayback(const ClipPlayback &) = delete;
    ClipPlayback &operator=(const ClipPlayback &) = delete;

    AviPlayer &player() { return player_; }

    // Opens a clip: name a resource id (below 0x10000) of type "AVI" in module, or a string,
    // tried first as a file path and then as the name of an "AVI" resource. Either is checked
    // (AviClip) before the video library sees it. Stops any playback
    // and closes the previous clip first. False when nothing playable was found.
    bool open(HMODULE module, const wchar_t *name);
    void close();

    // Plays the clip (see AnimationSequence::play); true when a playback thread started.
    bool play(int32_t repeat, uint32_t packedRange);
    // Stops a running playback and waits for its thread, at most kStopWaitMs; true when one
    // was running.
    static constexpr DWORD kStopWaitMs = 1000;
    bool stop();
    bool playing() const { return playing_.load(); }
    // A playback thread may still draw (playing, or finishing the frame it was in at a stop):
    // the owner then leaves the clip to it and does not draw from it. A thread that has left
    // its frame loop draws nothing more, even while it is still ending; a play that ended by
    // itself is never seen here (this turns false before playing does).
    bool threadDrawing() const { return drawing_.load(); }

    // The frame shown; read it only while not playing.
    int32_t currentFrame() const { return sequence_.currentFrame(); }
    const AnimationSequence &sequence() const { return sequence_; }
    uint32_t periodMs() const;

    // Draws a frame of the clip at 0,0 in its own size (for the owner's drawClipFrame).
    bool drawFrame(HDC dc, int32_t frame) { return player_.drawFrame(dc, frame); }

private:
    static DWORD WINAPI threadMain(void *self);
    void run();
    bool openFile(const wchar_t *path);
    bool openResource(HMODULE module, const wchar_t *name);
    // Waits for a thread that was told to stop or ended by itself and lets its handle go.
    void joinThread();
    // The same, for at most ms; false when the thread is still there.
    bool joinThreadWithin(DWORD ms);
    void deleteTemporaryFile();

    ClipPlaybackTarget &target_;
    AviPlayer player_;
    AnimationSequence sequence_;
    HANDLE stopEvent_ = nullptr;
    HANDLE thread_ = nullptr;
    std::atomic<bool> playing_{false};
    std::atomic<bool> drawing_{false};  // the thread is inside its frame loop
    std::wstring temporaryFile_;  // still to delete once the library lets it go
};

#endif
