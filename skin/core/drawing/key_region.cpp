/*
 * Builds a picture's shape from its key colour. keyColorRuns scans each row from the top, using
 * skinPixelColor to reverse the image's bottom-up rows and to reorder the channels as in COLORREF,
 * and adds one rectangle for each run of non-key pixels. pictureKeyMask reads a BMP or TGA header:
 * for 16-bit pixels it keeps only the channel bits the file stores, so a full 8-bit key still
 * matches.
 */
#include "key_region.h"

#include "rasterimage.h"

SkinColor skinPixelColor(const RasterImage &image, int32_t x, int32_t row)
{
    // The image packs blue low and red high; rows count from its bottom.
    const uint32_t packed = image.PixelColor(x, image.Height() - 1 - row);
    // skinRgb takes red from bits 16 to 23 and blue from the low byte.
    return skinRgb(static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed));
}

std::vector<SkinRect> keyColorRuns(const RasterImage &image, SkinColor key, SkinColor mask)
{
    std::vector<SkinRect> runs;
    if (!image.IsValid()) {
        return runs;
    }
    // The top byte is cleared, so only the three channels are compared.
    mask &= 0x00FFFFFFu;
    const SkinColor wanted = key & mask;
    runs.reserve(static_cast<size_t>(image.Height()));
    for (int32_t row = 0; row < image.Height(); ++row) {
        int32_t x = 0;
        while (x < image.Width()) {
            // Key pixels are skipped first; the next loop collects the run of non-key pixels.
            while (x < image.Width() && (skinPixelColor(image, x, row) & mask) == wanted) {
                ++x;
            }
            const int32_t start = x;
            while (x < image.Width() && (skinPixelColor(image, x, row) & mask) != wanted) {
                ++x;
            }
            // The row key, key, A, B, key, C gives the runs [2,4) and [5,6).
            if (x > start) {
                runs.push_back(makeSkinRect(start, row, x, row + 1));
            }
        }
    }
    return runs;
}

namespace {

constexpr int32_t kBmpFormat = 1;
constexpr int32_t kTgaFormat = 2;
constexpr size_t kBmpInfoAt = 14;
constexpr uint32_t kBmpBitFields = 3;
constexpr size_t kTgaDepthAt = 16;
constexpr uint32_t kRgb555[3] = {0x7C00, 0x03E0, 0x001F};

uint32_t le(const std::vector<uint8_t> &b, size_t at, int bytes)
{
    uint32_t v = 0;
    // Little-endian: the bytes 28 00 00 00 read as 40.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// The top bits of a byte that a channel mask of a 16-bit pixel keeps.
uint8_t channelBits(uint32_t mask)
{
    int bits = 0;
    for (mask &= 0xFFFF; mask != 0; mask >>= 1) bits += static_cast<int>(mask & 1);
    // A channel with no bits, or with 8 or more, is compared in full; 5 bits give 0xF8 and 6 bits
    // give 0xFC.
    if (bits == 0 || bits >= 8) return 0xFF;
    return static_cast<uint8_t>(0xFF << (8 - bits));
}

SkinColor maskOf(const uint32_t channels[3])
{
    return skinRgb(channelBits(channels[0]), channelBits(channels[1]), channelBits(channels[2]));
}

}  // namespace

SkinColor pictureKeyMask(const std::vector<uint8_t> &file, int32_t format)
{
    constexpr SkinColor kAll = 0x00FFFFFFu;
    if (format == kTgaFormat) {
        // The TGA pixel depth byte; depths 15 and 16 are both read as 5-5-5.
        const bool sixteen = file.size() > kTgaDepthAt && (file[kTgaDepthAt] == 15 || file[kTgaDepthAt] == 16);
        return sixteen ? maskOf(kRgb555) : kAll;
    }
    if (format != kBmpFormat || file.size() < kBmpInfoAt + 16 || file[0] != 'B' || file[1] != 'M') return kAll;
    const uint32_t header = le(file, kBmpInfoAt, 4);
    // An info header shorter than 40 bytes is not read further.
    if (header < 40) return kAll;
    // The bit count sits 14 bytes into the info header; only 16-bit pictures get a reduced mask.
    if (le(file, kBmpInfoAt + 14, 2) != 16) return kAll;
    const size_t masksAt = kBmpInfoAt + 40;
    // With BI_BITFIELDS compression, the three masks follow right after the 40-byte header.
    if (le(file, kBmpInfoAt + 16, 4) == kBmpBitFields && file.size() >= masksAt + 12) {
        const uint32_t channels[3] = {le(file, masksAt, 4), le(file, masksAt + 4, 4), le(file, masksAt + 8, 4)};
        return maskOf(channels);
    }
    // A plain 16-bit BMP is 5-5-5.
    return maskOf(kRgb555);
}
