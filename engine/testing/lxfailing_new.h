// Allocations that fail on request, for tests that check that running out of memory inside
// the engine gives a failure answer and never an exception, and loses nothing. One source
// file of a test executable says LXTEST_DEFINE_FAILING_NEW at file scope, which replaces the
// global operator new and delete of that executable; they behave as usual until a test arms
// a failure. A failure is armed for one kind of allocation: the throwing operator new (the
// standard library's containers and strings, whose std::bad_alloc must not leave the
// engine), the no-throw one (the engine's own strings, containers and buffers, which drop
// what they cannot store), or both. Only allocations of the armed kind are counted.
#ifndef WORDMERE_ENGINE_TESTING_LXFAILING_NEW_H
#define WORDMERE_ENGINE_TESTING_LXFAILING_NEW_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace lxtest {

enum class AllocationKind { Throwing, NoThrow, All };

struct FailingNewState {
    bool armed = false;
    AllocationKind kind = AllocationKind::Throwing;
    bool failTheRest = false;   // every allocation from the chosen one on fails, not only that one
    uint64_t countdown = 0;     // allocations to let through before the failing one
    uint64_t failed = 0;        // allocations refused since the last arming
};

inline FailingNewState &failingNew()
{
    static FailingNewState state;
    return state;
}

// Arms a failure: `allowed` allocations of the kind succeed, then the next one fails (and,
// with failTheRest, all after it). Disarmed when the object goes.
class FailAllocation {
public:
    explicit FailAllocation(uint64_t allowed, bool failTheRest = false,
                            AllocationKind kind = AllocationKind::Throwing)
    {
        FailingNewState &s = failingNew();
        s.kind = kind;
        s.countdown = allowed;
        s.failTheRest = failTheRest;
        s.failed = 0;
        s.armed = true;
    }
    ~FailAllocation() { failingNew().armed = false; }
    // Whether an allocation was refused while armed.
    bool hit() const { return failingNew().failed > 0; }
    FailAllocation(const FailAllocation &) = delete;
    FailAllocation &operator=(const FailAllocation &) = delete;
};

// The allocation itself: null when an armed failure refuses it.
inline void *failingAllocate(std::size_t size, AllocationKind kind)
{
    FailingNewState &s = failingNew();
    if (s.armed && (s.kind == AllocationKind::All || s.kind == kind)) {
        if (s.countdown == 0) {
            ++s.failed;
            if (!s.failTheRest)
                s.armed = false;
            return nullptr;
        }
        --s.countdown;
    }
    return std::malloc(size ? size : 1);
}

// The release, kept out of line so that the compiler does not pair it with the operator
// new it sees.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
inline void failingRelease(void *p) noexcept
{
    std::free(p);
}

} // namespace lxtest

#define LXTEST_DEFINE_FAILING_NEW                                                                                     \
    void *operator new(std::size_t size)                                                                               \
    {                                                                                                                  \
        if (void *p = lxtest::failingAllocate(size, lxtest::AllocationKind::Throwing))                                 \
            return p;                                                                                                  \
        throw std::bad_alloc();                                                                                        \
    }                                                                                                                  \
    void *operator new[](std::size_t size) { return operator new(size); }                                              \
    void *operator new(std::size_t size, const std::nothrow_t &) noexcept                                              \
    {                                                                                                                  \
        return lxtest::failingAllocate(size, lxtest::AllocationKind::NoThrow);                                         \
    }                                                                                                                  \
    void *operator new[](std::size_t size, const std::nothrow_t &) noexcept                                            \
    {                                                                                                                  \
        return lxtest::failingAllocate(size, lxtest::AllocationKind::NoThrow);                                         \
    }                                                                                                                  \
    void operator delete(void *p) noexcept { lxtest::failingRelease(p); }                                                           \
    void operator delete[](void *p) noexcept { lxtest::failingRelease(p); }                                                         \
    void operator delete(void *p, std::size_t) noexcept { lxtest::failingRelease(p); }                                              \
    void operator delete[](void *p, std::size_t) noexcept { lxtest::failingRelease(p); }                                            \
    void operator delete(void *p, const std::nothrow_t &) noexcept { lxtest::failingRelease(p); }                                   \
    void operator delete[](void *p, const std::nothrow_t &) noexcept { lxtest::failingRelease(p); }

#endif
