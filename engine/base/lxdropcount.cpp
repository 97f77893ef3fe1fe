#include "base/lxdropcount.h"

namespace {

thread_local uint64_t drops = 0;

} // namespace

uint64_t lx_dropCount()
{
    return drops;
}

void lx_noteDrop()
{
    ++drops;
}
