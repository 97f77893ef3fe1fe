// What the engine drops when memory runs out. Its strings, containers and stream buffers
// never throw: a string that cannot grow stays as it was, a list node that cannot be made is
// not added, a stream byte that cannot be stored is not written, a block that cannot be
// loaded reads as zeros. Each such drop is counted here, per thread, so that an operation
// that must not pass anything on incomplete (a change written to the user's file) can tell
// whether anything was dropped while it ran.
#ifndef WORDMERE_ENGINE_LXDROPCOUNT_H
#define WORDMERE_ENGINE_LXDROPCOUNT_H

#include <cstdint>

// Drops counted on this thread so far.
uint64_t lx_dropCount();
// Counts one drop.
void lx_noteDrop();

// Watches for drops from its creation on.
class LXDropWatch {
public:
    LXDropWatch() : m_start(lx_dropCount()) {}
    bool dropped() const { return lx_dropCount() != m_start; }
    // Watches from now on.
    void restart() { m_start = lx_dropCount(); }

private:
    uint64_t m_start;
};

#endif
