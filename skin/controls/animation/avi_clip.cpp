#include "avi_clip.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr size_t kChunkHeader = 8;
constexpr size_t kStreamHeaderUsed = 36;   // up to and including the length
constexpr size_t kBitmapHeaderUsed = 20;   // up to and including the compression
constexpr size_t kBitmapHeaderFull = 40;   // BITMAPINFOHEADER, whose colour count a palette needs
constexpr uint32_t kPlainRgb = 0;          // BI_RGB
constexpr uint32_t kRunLength8 = 1;        // BI_RLE8
constexpr uint32_t kLargestPalette = 256;
constexpr int32_t kLargestSide = 16384;
// Run-length frames are checked by drawing them: a picture of at most this many pixels.
constexpr int64_t kLargestRunLengthArea = int64_t{1} << 24;
constexpr int kDeepestList = 4;
constexpr size_t kIndexEntry = 16;  // id, flags, offset, size
constexpr size_t kMainHeaderStreams = 24;  // the main header's stream count

uint32_t readU32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t readU16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool isFourcc(const uint8_t *p, const char *fourcc) { return std::memcmp(p, fourcc, 4) == 0; }

int32_t hexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The stream a chunk or index id names in its first two characters, a hexadecimal number as
// the video library reads it; -1 when they are not two such digits.
int32_t streamOf(const uint8_t *id)
{
    const int32_t high = hexDigit(id[0]), low = hexDigit(id[1]);
    return high < 0 || low < 0 ? -1 : high << 4 | low;
}

// One chunk inside [offset, end): its id, where its data starts and how long it is.
struct Chunk {
    const uint8_t *id;
    size_t data;
    size_t size;
    size_t next;  // the next chunk, after the padding byte of an odd size
};

// False when the chunk header or its data runs past end.
bool readChunk(const uint8_t *bytes, size_t offset, size_t end, Chunk *chunk)
{
    if (end - offset < kChunkHeader)
        return false;
    size_t size = readU32(bytes + offset + 4);
    size_t data = offset + kChunkHeader;
    if (size > end - data)
        return false;
    chunk->id = bytes + offset;
    chunk->data = data;
    chunk->size = size;
    chunk->next = std::min(end, data + size + (size & 1));
    return true;
}

// Whether a LIST chunk is of the kind.
bool isList(const uint8_t *bytes, const Chunk &chunk, const char *kind)
{
    return isFourcc(chunk.id, "LIST") && chunk.size >= 4 && isFourcc(bytes + chunk.data, kind);
}

}  // namespace

uint32_t aviFramesPerSecond(uint32_t rate, uint32_t scale)
{
    if (rate == 0)
        return 0;
    return std::max<uint32_t>(1, rate / std::max<uint32_t>(1, scale));
}

uint32_t aviFramePeriodMs(uint32_t framesPerSecond)
{
    if (framesPerSecond == 0)
        return 0;
    return std::max<uint32_t>(1, 1000 / framesPerSecond);
}

AviClip::AviClip(const uint8_t *bytes, size_t size) : bytes_(bytes), size_(size)
{
    if (size < 12 || !isFourcc(bytes, "RIFF") || !isFourcc(bytes + 8, "AVI ")) {
        refusal_ = kAviNotRiffAvi;
        return;
    }
    size_t declared = readU32(bytes + 4);
    if (declared > size - kChunkHeader || declared < 4) {
        refusal_ = kAviTruncated;
        return;
    }
    size_t end = kChunkHeader + declared;
    for (size_t offset = 12; offset < end;) {
        Chunk chunk;
        if (!readChunk(bytes_, offset, end, &chunk)) {
            refusal_ = kAviTruncated;
            return;
        }
        if (isList(bytes_, chunk, "hdrl") && !readHeaderList(chunk.data + 4, chunk.data + chunk.size)) {
            refusal_ = kAviTruncated;
            return;
        }
        // The library plays from the first movie list and the first index after it.
        if (isList(bytes_, chunk, "movi") && !haveMovie_) {
            haveMovie_ = true;
            movieList_ = chunk.data;
            readMovie(chunk.data + 4, chunk.data + chunk.size);
        }
        if (isFourcc(chunk.id, "idx1") && haveMovie_ && !haveIndex_) {
            haveIndex_ = true;
            index_ = {chunk.data, chunk.size};
        }
        offset = chunk.next;
    }
    refusal_ = checkStream();
}

bool AviClip::readHeaderList(size_t offset, size_t end)
{
    int32_t stream = 0;
    int64_t declared = INT32_MAX;  // the main header's stream count
    while (offset < end) {
        Chunk chunk;
        if (!readChunk(bytes_, offset, end, &chunk))
            return false;
        if (isFourcc(chunk.id, "avih") && chunk.size >= kMainHeaderStreams + 4)
            declared = readU32(bytes_ + chunk.data + kMainHeaderStreams);
        if (isList(bytes_, chunk, "strl")) {
            if (videoStream_ < 0) {
                if (!readStreamList(chunk.data + 4, chunk.data + chunk.size))
                    return false;
                if (haveVideo_)
                    videoStream_ = stream;
            }
            ++stream;
        }
        offset = chunk.next;
    }
    streamCount_ = static_cast<int32_t>(std::min<int64_t>(stream, declared));
    return true;
}

// Reads a stream's header and format when it is a video stream; false when a chunk is cut.
bool AviClip::readStreamList(size_t offset, size_t end)
{
    bool video = false;
    while (offset < end) {
        Chunk chunk;
        if (!readChunk(bytes_, offset, end, &chunk))
            return false;
        const uint8_t *data = bytes_ + chunk.data;
        if (isFourcc(chunk.id, "strh") && chunk.size >= kStreamHeaderUsed && isFourcc(data, "vids")) {
            video = true;
            info_.scale = readU32(data + 20);
            info_.rate = readU32(data + 24);
            info_.length = readU32(data + 32);
        } else if (video && isFourcc(chunk.id, "strf") && chunk.size >= kBitmapHeaderUsed) {
            int32_t height = static_cast<int32_t>(readU32(data + 8));
            info_.width = static_cast<int32_t>(readU32(data + 4));
            info_.bottomUp = height > 0;
            info_.height = height == INT32_MIN ? 0 : (height < 0 ? -height : height);
            info_.bitCount = readU16(data + 14);
            compression_ = readU32(data + 16);
            headerSize_ = readU32(data);
            colorsUsed_ = chunk.size >= kBitmapHeaderFull ? readU32(data + 32) : 0;
            formatOffset_ = chunk.data;
            formatSize_ = chunk.size;
            haveFormat_ = true;
        } else if (video && isFourcc(chunk.id, "indx")) {
            haveLargeIndex_ = true;
        }
        offset = chunk.next;
    }
    haveVideo_ = video;
    return true;
}

// Collects the video stream's chunks (its number, then any two letters: "NNdb", "NNdc", ...),
// also inside "rec " lists. A cut chunk ends the list: the chunks before it still count.
void AviClip::readMovie(size_t offset, size_t end)
{
    struct Level {
        size_t offset, end;
    };
    std::vector<Level> levels{{offset, end}};
    while (!levels.empty()) {
        Level &level = levels.back();
        Chunk chunk;
        if (level.offset >= level.end || !readChunk(bytes_, level.offset, level.end, &chunk)) {
            levels.pop_back();
            continue;
        }
        level.offset = chunk.next;
        if (isList(bytes_, chunk, "rec ")) {
            if (levels.size() < kDeepestList)
                levels.push_back({chunk.data + 4, chunk.data + chunk.size});
            continue;
        }
        if (isStreamChunk(chunk.id))
            chunks_.push_back({chunk.data, chunk.size});
    }
}

bool AviClip::isStreamChunk(const uint8_t *id) const
{
    return videoStream_ >= 0 && streamOf(id) == videoStream_;
}

bool AviClip::isChunkAt(size_t header, uint32_t size) const
{
    if (header > size_ - kChunkHeader)
        return false;
    const size_t data = header + kChunkHeader;
    auto found = std::lower_bound(chunks_.begin(), chunks_.end(), data,
                                  [](const Span &chunk, size_t at) { return chunk.offset < at; });
    return found != chunks_.end() && found->offset == data && found->size == size;
}

// Every index entry of the video stream is a frame of the entry's size, whatever its code: it
// must name a chunk of the stream in the movie list, and all of it. Offsets count from the
// start of the file while they lie past the list's "movi", as some writers have them; from the
// first one before it on, they count from that "movi". Entries of the clip's other streams are
// not read and "rec " entries are passed over; an entry of a stream the clip does not have (the
// library would stop the whole program on it) refuses the clip.
AviRefusal AviClip::readIndex()
{
    // The index of files past 1 GiB ("indx" and its "ixNN" chunks), which the library may
    // read instead, is not checked: animation clips never have one.
    if (haveLargeIndex_)
        return kAviBadIndex;
    if (!haveIndex_) {
        frames_ = chunks_;
        return kAviReadable;
    }
    bool fromFileStart = true;
    for (size_t at = index_.offset; index_.offset + index_.size - at >= kIndexEntry; at += kIndexEntry) {
        const uint8_t *entry = bytes_ + at;
        if (isFourcc(entry, "rec "))
            continue;
        const int32_t stream = streamOf(entry);
        if (stream < 0 || stream >= streamCount_)
            return kAviBadIndex;
        const uint32_t offset = readU32(entry + 8), size = readU32(entry + 12);
        fromFileStart = fromFileStart && offset >= movieList_;
        if (stream != videoStream_)
            continue;
        const size_t base = fromFileStart ? 0 : movieList_;
        if (offset > size_ - base || !isChunkAt(base + offset, size))
            return kAviBadIndex;
        frames_.push_back({base + offset + kChunkHeader, size});
    }
    return kAviReadable;
}

size_t AviClip::rowBytes() const
{
    return ((static_cast<size_t>(info_.width) * info_.bitCount + 31) / 32) * 4;
}

AviRefusal AviClip::checkPalette() const
{
    // The palette follows the bitmap header inside the format chunk: biClrUsed colours, or 256
    // when it says 0; never more than 256, never past the chunk.
    if (headerSize_ < kBitmapHeaderFull || headerSize_ > formatSize_)
        return kAviBadPalette;
    uint32_t colours = colorsUsed_ ? colorsUsed_ : kLargestPalette;
    if (colours > kLargestPalette || (formatSize_ - headerSize_) / 4 < colours)
        return kAviBadPalette;
    return kAviReadable;
}

AviRefusal AviClip::checkStream()
{
    if (videoStream_ < 0 || !haveFormat_)
        return kAviNoVideoStream;
    const bool plain = compression_ == kPlainRgb && (info_.bitCount == 8 || info_.bitCount == 24 || info_.bitCount == 32);
    const bool runLength = compression_ == kRunLength8 && info_.bitCount == 8;
    if (!plain && !runLength)
        return kAviCompressed;
    if (info_.width <= 0 || info_.height <= 0 || info_.width > kLargestSide || info_.height > kLargestSide ||
        (runLength && static_cast<int64_t>(info_.width) * info_.height > kLargestRunLengthArea))
        return kAviBadSize;
    if (!info_.bottomUp)
        return kAviTopDown;
    if (info_.rate == 0)
        return kAviZeroRate;
    if (info_.bitCount == 8) {
        if (AviRefusal palette = checkPalette(); palette != kAviReadable)
            return palette;
    }
    // The pixels follow the header (and its palette) inside the format the library hands out
    // with each frame: a header size past the format would place them anywhere.
    if (headerSize_ < kBitmapHeaderFull || headerSize_ > formatSize_)
        return kAviBadHeader;
    if (chunks_.empty())
        return kAviNoFrames;
    if (AviRefusal index = readIndex(); index != kAviReadable)
        return index;
    if (frames_.empty())
        return kAviNoFrames;
    if (runLength) {
        std::vector<uint8_t> picture(static_cast<size_t>(info_.width) * info_.height);
        for (const Span &frame : frames_)
            if (!decodeRunLength(frame, picture))
                return kAviBadRunLength;
        return kAviReadable;
    }
    size_t needed = rowBytes() * static_cast<size_t>(info_.height);
    for (const Span &frame : frames_)
        if (frame.size < needed)
            return kAviShortFrame;
    return kAviReadable;
}

bool AviClip::decodeRunLength(const Span &frame, std::vector<uint8_t> &picture) const
{
    const uint8_t *p = bytes_ + frame.offset;
    const size_t size = frame.size;
    const int32_t width = info_.width, height = info_.height;
    int32_t x = 0, y = 0;  // y counts rows from the bottom
    size_t at = 0;
    auto put = [&](uint8_t index) {
        if (x >= width || y >= height)
            return false;
        picture[static_cast<size_t>(y) * width + x++] = index;
        return true;
    };
    while (at + 2 <= size) {
        const uint8_t count = p[at], value = p[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                if (!put(value))
                    return false;
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of picture
            return true;
        case 2:  // move right and up
            if (at + 2 > size)
                return false;
            x += p[at];
            y += p[at + 1];
            at += 2;
            if (x > width || y > height)
                return false;
            break;
        default: {  // value indexes as they stand, padded to a whole word
            const size_t run = value;
            if (run > size - at)
                return false;
            for (size_t i = 0; i < run; ++i)
                if (!put(p[at + i]))
                    return false;
            at += run + (run & 1);
            break;
        }
        }
    }
    // A frame without its end-of-picture code ends with its bytes (an empty frame repeats
    // the one before).
    return at <= size;
}

uint32_t AviClip::paletteColor(uint8_t index) const
{
    const uint32_t colours = colorsUsed_ ? colorsUsed_ : kLargestPalette;
    if (index >= colours)
        return 0;
    const uint8_t *q = bytes_ + formatOffset_ + headerSize_ + static_cast<size_t>(index) * 4;
    return static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0];
}

std::vector<uint32_t> AviClip::framePixels(int32_t index) const
{
    std::vector<uint32_t> pixels;
    if (!readable() || index < 0 || index >= frameCount())
        return pixels;
    pixels.reserve(static_cast<size_t>(info_.width) * info_.height);
    if (compression_ == kRunLength8) {
        std::vector<uint8_t> picture(static_cast<size_t>(info_.width) * info_.height);
        for (int32_t k = 0; k <= index; ++k)
            decodeRunLength(frames_[static_cast<size_t>(k)], picture);
        for (int32_t y = 0; y < info_.height; ++y)
            for (int32_t x = 0; x < info_.width; ++x)
                pixels.push_back(paletteColor(picture[static_cast<size_t>(info_.height - 1 - y) * info_.width + x]));
        return pixels;
    }
    const uint8_t *frame = bytes_ + frames_[static_cast<size_t>(index)].offset;
    size_t stride = rowBytes();
    size_t pixelBytes = info_.bitCount / 8;
    for (int32_t y = 0; y < info_.height; ++y) {
        int32_t fileRow = info_.bottomUp ? info_.height - 1 - y : y;
        const uint8_t *row = frame + static_cast<size_t>(fileRow) * stride;
        for (int32_t x = 0; x < info_.width; ++x) {
            const uint8_t *p = row + static_cast<size_t>(x) * pixelBytes;
            if (pixelBytes == 1)
                pixels.push_back(paletteColor(*p));
            else
                pixels.push_back(static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0]);
        }
    }
    return pixels;
}
