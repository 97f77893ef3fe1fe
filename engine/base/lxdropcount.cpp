/*
 * Keeps the two per-thread loss counters of lxdropcount.h; each thread's start at zero and only
 * grow.
 */
#include "base/lxdropcount.h"

namespace {

thread_local uint64_t drops = 0;
thread_local uint64_t damages = 0;

} // namespace

uint64_t lx_dropCount()
{
    return drops;
}

void lx_noteDrop()
{
    ++drops;
}

uint64_t lx_damageCount()
{
    return damages;
}

void lx_noteDamage()
{
    ++damages;
}
