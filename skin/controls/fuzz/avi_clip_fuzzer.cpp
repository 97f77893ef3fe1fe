// Feeds arbitrary bytes to the clip reader as a clip: its checks, and every frame of a clip it
// accepts (run-length frames decoded over the ones before), read within the bytes given.
#include <cstdint>
#include <vector>

#include "avi_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);  // exactly the bytes given, so overruns are caught
    AviClip clip(bytes.data(), bytes.size());
    if (!clip.readable()) {
        return 0;
    }
    const size_t pixels = static_cast<size_t>(clip.info().width) * clip.info().height;
    // A clip of a huge picture is read for its first frame only.
    const int32_t frames = pixels > (1u << 16) ? 1 : clip.frameCount();
    for (int32_t k = 0; k < frames; ++k) {
        if (clip.framePixels(k).size() != pixels) {
            __builtin_trap();
        }
    }
    return 0;
}
