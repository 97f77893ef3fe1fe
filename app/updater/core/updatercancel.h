// The user's cancel of an updater task, and the one step a cancel can no longer undo: a
// complete download being put in its place. The two exclude each other: a cancel that comes
// first wins (nothing is put in place, the task fails), and a cancel that comes while a file
// is being put in place, or once it is there, is too late for that file (it stays, the task
// stops before the next one and reports what it did). The frame cancels from its thread while
// the worker downloads.
#pragma once
#include <atomic>

class UpdaterCancel {
public:
    // From the frame: asks the task to stop. True when the cancel won, so that the frame may
    // report the task as failed at once; false when a file is being or has been put in place,
    // so that the task reports itself.
    bool request();
    // Polled by the worker between reads and between files.
    bool requested() const { return requested_.load(); }
    // From the worker, as a download of a further file begins: a cancel wins again.
    void nextFile();
    // From the worker, before it puts a complete file in place: true when no cancel came
    // first; from now on a cancel is too late for this file.
    bool beginInstall();
    void endInstall();

private:
    enum State { kRunning, kInstalling, kInstalled, kCancelled };
    std::atomic<bool> requested_{false};
    std::atomic<int> state_{kRunning};
};
