/*
 * Lets the frame's cancel and the worker's install race on one atomic state, changed only by
 * compare-and-swap, so that one side wins each file.
 */
#include "updatercancel.h"

bool UpdaterCancel::request() {
    requested_ = true;
    int expected = kRunning;
    if (state_.compare_exchange_strong(expected, kCancelled)) return true;
    // Cancelling again after a winning cancel still answers true.
    return expected == kCancelled;
}

void UpdaterCancel::nextFile() {
    int expected = kInstalled;
    state_.compare_exchange_strong(expected, kRunning);
}

bool UpdaterCancel::beginInstall() {
    int expected = kRunning;
    return !requested_ && state_.compare_exchange_strong(expected, kInstalling);
}

void UpdaterCancel::endInstall() {
    int expected = kInstalling;
    state_.compare_exchange_strong(expected, kInstalled);
}
