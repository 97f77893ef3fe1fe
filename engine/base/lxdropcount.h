// What the engine loses on the way, per thread, in two counts.
//
// Drops for want of memory: its strings, containers and stream buffers never throw: a string
// that cannot grow stays as it was, a list node that cannot be made is not added, a stream
// byte that cannot be stored is not written, a block without room to be read into reads as
// zeros. Each such drop is counted.
//
// Damaged reads: a block of a file that cannot be read because of the file itself (bytes
// that do not inflate, or not to the block's length, a table pointing past the data, a read
// cut short) also reads as zeros. Trying again does not help there, so it is counted apart.
//
// An operation that must not pass anything on incomplete (a change written to the user's
// file) watches both, and tells the user which of the two stopped it.
#ifndef WORDMERE_ENGINE_LXDROPCOUNT_H
#define WORDMERE_ENGINE_LXDROPCOUNT_H

#include <cstdint>

// Drops for want of memory counted on this thread so far.
uint64_t lx_dropCount();
// Counts one drop for want of memory.
void lx_noteDrop();
// Damaged reads counted on this thread so far.
uint64_t lx_damageCount();
// Counts one read that a damaged or unreadable file cut short.
void lx_noteDamage();

// Watches for drops and damaged reads from its creation on.
class LXDropWatch {
public:
    LXDropWatch() : m_start(lx_dropCount()), m_damageStart(lx_damageCount()) {}
    // Something was dropped for want of memory.
    bool dropped() const { return lx_dropCount() != m_start; }
    // A file's damage cut a read short.
    bool damaged() const { return lx_damageCount() != m_damageStart; }
    // Either: what was read or made is not whole.
    bool lost() const { return dropped() || damaged(); }
    // Watches from now on.
    void restart()
    {
        m_start = lx_dropCount();
        m_damageStart = lx_damageCount();
    }

private:
    uint64_t m_start;
    uint64_t m_damageStart;
};

#endif
