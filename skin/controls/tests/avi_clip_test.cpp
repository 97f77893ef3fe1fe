#include "animation_sequence.h"
#include "avi_clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> readClip(const char *name = "three_frames.avi")
{
    std::string path = std::string(WORDMERE_CONTROLS_FIXTURES) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path << " is missing: the build writes it with skin/controls/tests/make_clip.py";
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The offset of the first occurrence of a four-character code (the chunk's id).
size_t find(const std::vector<uint8_t> &bytes, const char *fourcc)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, fourcc, 4) == 0)
            return i;
    ADD_FAILURE() << fourcc << " not in the clip";
    return 0;
}

void putU32(std::vector<uint8_t> &bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t readU32At(const std::vector<uint8_t> &bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

AviRefusal refusalOf(const std::vector<uint8_t> &bytes) { return AviClip(bytes.data(), bytes.size()).refusal(); }

TEST(AviClip, ReadsTheThreeFrameClipPixelForPixel)
{
    std::vector<uint8_t> bytes = readClip();
    AviClip clip(bytes.data(), bytes.size());
    ASSERT_TRUE(clip.readable()) << clip.refusal();
    EXPECT_EQ(clip.frameCount(), 3);
    EXPECT_EQ(clip.info().width, 5);
    EXPECT_EQ(clip.info().height, 3);
    EXPECT_EQ(clip.info().rate, 10u);
    EXPECT_EQ(clip.info().scale, 1u);
    EXPECT_EQ(clip.framePeriodMs(), 100u);
    for (int32_t k = 0; k < 3; ++k) {
        std::vector<uint32_t> pixels = clip.framePixels(k);
        ASSERT_EQ(pixels.size(), 15u);
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 5; ++x) {
                uint32_t expected = (50 * x + 10) << 16 | (80 * y + 20) << 8 | (100 * k + 30);
                EXPECT_EQ(pixels[y * 5 + x], expected) << "frame " << k << " at " << x << "," << y;
            }
    }
    EXPECT_TRUE(clip.framePixels(3).empty());
    EXPECT_TRUE(clip.framePixels(-1).empty());
}

TEST(AviClip, RefusesDamagedOrUnplayableClipsWithTheirReason)
{
    std::vector<uint8_t> good = readClip();
    ASSERT_FALSE(good.empty());
    size_t strh = find(good, "strh") + 8;
    size_t strf = find(good, "strf") + 8;
    size_t firstFrame = find(good, "00db");
    struct Case {
        const char *what;
        void (*damage)(std::vector<uint8_t> &, size_t strh, size_t strf, size_t frame);
        AviRefusal refusal;
    } cases[] = {
        {"a wave file", [](auto &b, size_t, size_t, size_t) { std::memcpy(b.data() + 8, "WAVE", 4); }, kAviNotRiffAvi},
        {"cut in the middle", [](auto &b, size_t, size_t, size_t) { b.resize(b.size() / 2); }, kAviTruncated},
        {"a chunk longer than the file",
         [](auto &b, size_t, size_t strf, size_t) { putU32(b, strf - 4, 0x7FFFFFF0u); }, kAviTruncated},
        {"an audio stream only", [](auto &b, size_t strh, size_t, size_t) { std::memcpy(b.data() + strh, "auds", 4); },
         kAviNoVideoStream},
        {"run-length compressed", [](auto &b, size_t, size_t strf, size_t) { putU32(b, strf + 16, 1); }, kAviCompressed},
        {"8 bits a pixel without a palette", [](auto &b, size_t, size_t strf, size_t) { b[strf + 14] = 8; },
         kAviBadPalette},
        {"16 bits a pixel", [](auto &b, size_t, size_t strf, size_t) { b[strf + 14] = 16; }, kAviCompressed},
        {"no width", [](auto &b, size_t, size_t strf, size_t) { putU32(b, strf + 4, 0); }, kAviBadSize},
        {"a rate of 0", [](auto &b, size_t strh, size_t, size_t) { putU32(b, strh + 24, 0); }, kAviZeroRate},
        {"frames of another stream",
         [](auto &b, size_t, size_t, size_t frame) {
             for (size_t i = frame; i + 4 <= b.size(); ++i)
                 if (std::memcmp(b.data() + i, "00db", 4) == 0)
                     b[i + 1] = '1';
         },
         kAviNoFrames},
        {"a frame one row short",
         [](auto &b, size_t, size_t strf, size_t) { putU32(b, strf + 8, 4); }, kAviShortFrame},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes, strh, strf, firstFrame);
        EXPECT_EQ(refusalOf(bytes), c.refusal) << c.what;
    }
    EXPECT_EQ(refusalOf(readClip("broken.avi")), kAviTruncated);
    for (size_t size : {0, 4, 11, 12, 20})
        EXPECT_NE(refusalOf(std::vector<uint8_t>(good.begin(), good.begin() + size)), kAviReadable) << size;
}

// Every clip the tests carry, read here and decoded by ffmpeg: the same pixels, frame by frame.
// three_frames, rle8 (ffmpeg has no encoder of it) and palette8 are ours, the others ffmpeg's.
TEST(AviClip, ReadsEveryKindOfClipAsFfmpegDecodesIt)
{
    struct Case {
        const char *name;
        uint16_t bits;
        int32_t frames;
    } cases[] = {{"three_frames", 24, 3}, {"rle8", 8, 3},   {"palette8", 8, 3},
                 {"eight_bit", 8, 3},    {"rgb24", 24, 3}, {"rgb32", 32, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = readClip((std::string(c.name) + ".avi").c_str());
        std::vector<uint8_t> decoded = readClip((std::string(c.name) + ".rgb").c_str());
        AviClip clip(bytes.data(), bytes.size());
        ASSERT_TRUE(clip.readable()) << clip.refusal();
        EXPECT_EQ(clip.info().bitCount, c.bits);
        ASSERT_EQ(clip.frameCount(), c.frames);
        const size_t framePixels = static_cast<size_t>(clip.info().width) * clip.info().height;
        ASSERT_EQ(decoded.size(), framePixels * 3 * c.frames) << "ffmpeg's frames";
        for (int32_t k = 0; k < c.frames; ++k) {
            std::vector<uint32_t> pixels = clip.framePixels(k);
            ASSERT_EQ(pixels.size(), framePixels);
            int differing = 0;
            for (size_t i = 0; i < framePixels; ++i) {
                const uint8_t *rgb = decoded.data() + (k * framePixels + i) * 3;
                differing += pixels[i] != (static_cast<uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2]);
            }
            EXPECT_EQ(differing, 0) << "frame " << k;
        }
    }
}

// Hostile 8-bit and run-length clips: refused with their reason, never read past their bytes.
TEST(AviClip, RefusesHostilePalettesAndRunLengthCodes)
{
    std::vector<uint8_t> eight = readClip("eight_bit.avi");
    std::vector<uint8_t> rle = readClip("rle8.avi");
    ASSERT_FALSE(eight.empty());
    ASSERT_FALSE(rle.empty());
    struct Case {
        const char *what;
        bool runLength;  // damages rle8.avi, else eight_bit.avi
        void (*damage)(std::vector<uint8_t> &, size_t strh, size_t strf, size_t frame);
        AviRefusal refusal;
    } cases[] = {
        {"a palette count past the format", false,
         [](auto &b, size_t, size_t strf, size_t) { putU32(b, strf + 32, 100000); }, kAviBadPalette},
        {"257 colours", false, [](auto &b, size_t, size_t strf, size_t) { putU32(b, strf + 32, 257); }, kAviBadPalette},
        {"a header size past the format", false,
         [](auto &b, size_t, size_t strf, size_t) { putU32(b, strf, 0xFFFFFFF0u); }, kAviBadPalette},
        {"a header size too small for a palette", false,
         [](auto &b, size_t, size_t strf, size_t) { putU32(b, strf, 12); }, kAviBadPalette},
        {"more colours than the run-length format holds", true,
         [](auto &b, size_t, size_t strf, size_t) { putU32(b, strf + 32, 17); }, kAviBadPalette},
        {"a run past the row", true, [](auto &b, size_t, size_t, size_t frame) { b[frame] = 200; }, kAviBadRunLength},
        {"an absolute run past the frame", true,
         [](auto &b, size_t, size_t, size_t frame) {
             b[frame + 4] = 0;
             b[frame + 5] = 250;
         },
         kAviBadRunLength},
        {"a move past the picture", true,
         [](auto &b, size_t, size_t, size_t frame) {
             b[frame] = 0;
             b[frame + 1] = 2;
             b[frame + 2] = 1;
             b[frame + 3] = 40;
         },
         kAviBadRunLength},
        {"a run-length clip stored top-down", true,
         [](auto &b, size_t, size_t strf, size_t) { putU32(b, strf + 8, static_cast<uint32_t>(-6)); }, kAviTopDown},
        {"a rate of 0", true, [](auto &b, size_t strh, size_t, size_t) { putU32(b, strh + 24, 0); }, kAviZeroRate},
        {"a run-length picture too large to check", true,
         [](auto &b, size_t, size_t strf, size_t) {
             putU32(b, strf + 4, 16384);
             putU32(b, strf + 8, 16384);
         },
         kAviBadSize},
        {"a frame chunk cut short", true,
         [](auto &b, size_t, size_t, size_t frame) { putU32(b, frame - 4, 0x7FFF0000u); }, kAviNoFrames},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = c.runLength ? rle : eight;
        const size_t strh = find(bytes, "strh") + 8, strf = find(bytes, "strf") + 8;
        const size_t frame = find(bytes, c.runLength ? "00dc" : "00dc") + 8;
        c.damage(bytes, strh, strf, frame);
        EXPECT_EQ(refusalOf(bytes), c.refusal) << c.what;
    }
    // ffmpeg's own clips store their rows top-down, which the video library does not draw.
    for (const char *name : {"eight_bit_top_down.avi", "rgb24_top_down.avi", "rgb32_top_down.avi"})
        EXPECT_EQ(refusalOf(readClip(name)), kAviTopDown) << name;
    // Cut anywhere, the run-length clip is refused or read within its bytes.
    for (size_t size = 0; size < rle.size(); ++size) {
        std::vector<uint8_t> cut(rle.begin(), rle.begin() + size);
        AviClip clip(cut.data(), cut.size());
        if (clip.readable())
            for (int32_t k = 0; k < clip.frameCount(); ++k)
                EXPECT_EQ(clip.framePixels(k).size(), 48u);
    }
}

// The pixels the player draws are found after the bitmap header, at its own size, and the
// frames through the index: a header size or an index entry that points anywhere but the
// frames is refused, at every depth; honest variants of both are read.
TEST(AviClip, RefusesHeaderSizesAndIndexEntriesThatLeadPastTheFrames)
{
    struct Case {
        const char *what;
        const char *clip;
        void (*damage)(std::vector<uint8_t> &, size_t strf, size_t index);
        AviRefusal refusal;
    } cases[] = {
        {"a 24-bit header of 1 GiB", "three_frames.avi",
         [](auto &b, size_t strf, size_t) { putU32(b, strf, 0x40000000u); }, kAviBadHeader},
        {"a 32-bit header of 1 GiB", "rgb32.avi", [](auto &b, size_t strf, size_t) { putU32(b, strf, 0x40000000u); },
         kAviBadHeader},
        {"a header one byte past its format", "three_frames.avi",
         [](auto &b, size_t strf, size_t) { putU32(b, strf, 41); }, kAviBadHeader},
        {"a header of 0 bytes", "rgb24.avi", [](auto &b, size_t strf, size_t) { putU32(b, strf, 0); }, kAviBadHeader},
        {"an index entry of 4 bytes", "three_frames.avi",
         [](auto &b, size_t, size_t index) { putU32(b, index + 12, 4); }, kAviBadIndex},
        {"an index entry longer than its frame", "three_frames.avi",
         [](auto &b, size_t, size_t index) { putU32(b, index + 16 + 12, 49); }, kAviBadIndex},
        {"an index entry into the pixels", "three_frames.avi",
         [](auto &b, size_t, size_t index) { putU32(b, index + 16 + 8, 4 + 8 + 8); }, kAviBadIndex},
        {"an index entry past the file", "three_frames.avi",
         [](auto &b, size_t, size_t index) { putU32(b, index + 32 + 8, 0xFFFFFFF0u); }, kAviBadIndex},
        {"an index entry of the run-length clip cut short", "rle8.avi",
         [](auto &b, size_t, size_t index) { putU32(b, index + 12, 2); }, kAviBadIndex},
        {"an index entry of a stream the clip does not have", "three_frames.avi",
         [](auto &b, size_t, size_t index) { std::memcpy(b.data() + index + 32, "01wb", 4); }, kAviBadIndex},
        {"an index entry of no stream", "three_frames.avi",
         [](auto &b, size_t, size_t index) { std::memcpy(b.data() + index + 16, "0x00", 4); }, kAviBadIndex},
        {"an index entry of a record list, passed over", "three_frames.avi",
         [](auto &b, size_t, size_t index) {
             std::memcpy(b.data() + index + 16, "rec ", 4);
             putU32(b, index + 16 + 8, 0xFFFFFFF0u);
         },
         kAviReadable},
        {"an entry of the video stream coded otherwise, naming its frame", "three_frames.avi",
         [](auto &b, size_t, size_t index) { std::memcpy(b.data() + index + 16, "00xx", 4); }, kAviReadable},
        {"no index", "three_frames.avi", [](auto &b, size_t, size_t index) { std::memcpy(b.data() + index - 8, "JUNK", 4); },
         kAviReadable},
        {"index offsets from the start of the file", "three_frames.avi",
         [](auto &b, size_t, size_t index) {
             const size_t movie = find(b, "movi");
             for (size_t at = index; at + 16 <= b.size(); at += 16)
                 putU32(b, at + 8, static_cast<uint32_t>(movie + b[at + 8] + (b[at + 9] << 8)));
         },
         kAviReadable},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = readClip(c.clip);
        ASSERT_FALSE(bytes.empty()) << c.clip;
        ASSERT_EQ(refusalOf(bytes), kAviReadable) << c.clip;
        c.damage(bytes, find(bytes, "strf") + 8, find(bytes, "idx1") + 8);
        EXPECT_EQ(refusalOf(bytes), c.refusal) << c.what;
    }
    // The index of large files, which the library may play from instead, is not checked: a
    // clip with one is refused.
    std::vector<uint8_t> large = readClip();
    const size_t strf = find(large, "strf");
    const uint8_t indx[] = {'i', 'n', 'd', 'x', 4, 0, 0, 0, 0, 0, 0, 0};
    large.insert(large.begin() + strf, std::begin(indx), std::end(indx));
    for (size_t size : {size_t{4}, find(large, "hdrl") - 4, find(large, "strl") - 4})
        putU32(large, size, large[size] + (large[size + 1] << 8) + sizeof indx);
    EXPECT_EQ(refusalOf(large), kAviBadIndex);
    std::memcpy(large.data() + strf, "JUNK", 4);
    EXPECT_EQ(refusalOf(large), kAviReadable) << "the same clip with the chunk named otherwise";

    // The same faults as whole clips of their own, the fuzzer's seeds.
    EXPECT_EQ(refusalOf(readClip("header_1gib.avi")), kAviBadHeader);
    EXPECT_EQ(refusalOf(readClip("short_index.avi")), kAviBadIndex);
}

// The clip with a second stream (audio, no frames) in its header, and the main header's count
// of streams raised to 2.
std::vector<uint8_t> withSecondStream(std::vector<uint8_t> bytes)
{
    const size_t hdrl = find(bytes, "hdrl");
    const size_t end = hdrl + readU32At(bytes, hdrl - 4);
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 4 + 8 + 56, 0, 0, 0, 's', 't', 'r', 'l', 's', 't', 'r', 'h', 56, 0, 0, 0};
    list.resize(list.size() + 56);
    std::memcpy(list.data() + 20, "auds", 4);
    putU32(list, 20 + 24, 1);  // a rate
    bytes.insert(bytes.begin() + end, list.begin(), list.end());
    putU32(bytes, 4, static_cast<uint32_t>(readU32At(bytes, 4) + list.size()));
    putU32(bytes, hdrl - 4, static_cast<uint32_t>(readU32At(bytes, hdrl - 4) + list.size()));
    putU32(bytes, find(bytes, "avih") + 8 + 24, 2);
    return bytes;
}

// The frames are those the video library plays: every index entry of the video stream, in the
// first index after the first movie list. Clips that lead the library to a frame shorter than
// its rows, or to a stream the clip does not have, are refused; the index entries of a stream
// the clip has but does not play from are left alone.
TEST(AviClip, TakesItsFramesFromTheIndexTheVideoLibraryReads)
{
    struct Case {
        const char *clip;
        AviRefusal refusal;
    } cases[] = {
        {"other_code.avi", kAviShortFrame},          // a 4-byte "00wb" entry is a frame too
        {"two_indexes.avi", kAviBadIndex},           // the first index gives the frame 4 bytes
        {"stream_past_count.avi", kAviBadIndex},     // an entry of stream 1 of 1
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = readClip(c.clip);
        ASSERT_FALSE(bytes.empty()) << c.clip;
        EXPECT_EQ(refusalOf(bytes), c.refusal) << c.clip;
    }

    // An entry of the clip's second stream, pointing anywhere, is not the video's.
    std::vector<uint8_t> two = withSecondStream(readClip());
    ASSERT_EQ(refusalOf(two), kAviReadable);
    const size_t index = find(two, "idx1") + 8;
    std::memcpy(two.data() + index + 32, "01wb", 4);
    putU32(two, index + 32 + 8, 0xFFFFFFF0u);
    AviClip clip(two.data(), two.size());
    EXPECT_EQ(clip.refusal(), kAviReadable);
    EXPECT_EQ(clip.frameCount(), 2) << "the entry of the other stream is no frame";

    // An index before the movie list is not the one the library reads: a short entry there
    // changes nothing, and the clip's frames come from the index after the list.
    std::vector<uint8_t> early = readClip();
    const size_t movie = find(early, "movi") - 8;
    const size_t idx1 = find(early, "idx1");
    std::vector<uint8_t> copy(early.begin() + idx1, early.end());
    putU32(copy, 8 + 12, 4);
    early.insert(early.begin() + movie, copy.begin(), copy.end());
    putU32(early, 4, static_cast<uint32_t>(readU32At(early, 4) + copy.size()));
    AviClip second(early.data(), early.size());
    EXPECT_EQ(second.refusal(), kAviReadable);
    EXPECT_EQ(second.frameCount(), 3);
}

TEST(AviClip, FramePeriodHasAtLeastOneFramePerSecondAndNoneForARateOfZero)
{
    struct Case {
        uint32_t rate, scale, fps, period;
    } cases[] = {
        {10, 1, 10, 100},   {15, 1, 15, 66},   {30000, 1001, 29, 34}, {1, 2, 1, 1000}, // below 1 fps
        {10, 0, 10, 100},   // a scale of 0 counts as 1
        {0, 1, 0, 0},       {0, 0, 0, 0},      {5000, 1, 5000, 1},    // never a period of 0 ms
    };
    for (const Case &c : cases) {
        EXPECT_EQ(aviFramesPerSecond(c.rate, c.scale), c.fps) << c.rate << "/" << c.scale;
        EXPECT_EQ(aviFramePeriodMs(aviFramesPerSecond(c.rate, c.scale)), c.period) << c.rate << "/" << c.scale;
    }
}

uint32_t range(int32_t from, int32_t to) { return (static_cast<uint32_t>(from) & 0xFFFFu) | static_cast<uint32_t>(to) << 16; }

// The frames a play shows, drawing before each advance as the playback thread does, up to limit.
std::vector<int32_t> framesShown(AnimationSequence &s, size_t limit)
{
    std::vector<int32_t> shown;
    do
        shown.push_back(s.currentFrame());
    while (!s.advance() && shown.size() < limit);
    return shown;
}

TEST(AnimationSequence, PlaysTheRangeAsOftenAsAskedAndStopsOnTheEndFrame)
{
    AnimationSequence s;
    s.open(3);
    ASSERT_TRUE(s.play(1, range(0, 2)));
    EXPECT_EQ(framesShown(s, 20), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(s.currentFrame(), 2);

    ASSERT_TRUE(s.play(2, range(1, -1)));
    EXPECT_EQ(framesShown(s, 20), (std::vector<int32_t>{1, 2, 1, 2}));

    // A second play counts its repetitions afresh.
    ASSERT_TRUE(s.play(2, range(1, -1)));
    EXPECT_EQ(framesShown(s, 20), (std::vector<int32_t>{1, 2, 1, 2}));

    ASSERT_TRUE(s.play(kRepeatForever, range(0, 1)));
    EXPECT_EQ(framesShown(s, 7), (std::vector<int32_t>{0, 1, 0, 1, 0, 1, 0}));
}

TEST(AnimationSequence, StartAndEndFramesAreKeptInsideTheClip)
{
    struct Case {
        int32_t from, to;
        std::vector<int32_t> shown;
    } cases[] = {
        {-1, 2, {0, 1, 2}},        // top bit of the start set: from 0
        {0, 40, {0, 1, 2}},        // beyond the clip: to its last frame
        {1, -5, {1, 2}},           // a negative end: to the last frame
        {7, 1, {1}},               // a start after the end: the end frame alone
        {2, 2, {2}},
    };
    for (const Case &c : cases) {
        AnimationSequence s;
        s.open(3);
        ASSERT_TRUE(s.play(1, range(c.from, c.to)));
        EXPECT_EQ(framesShown(s, 20), c.shown) << c.from << ".." << c.to;
    }
    AnimationSequence empty;
    empty.open(0);
    EXPECT_FALSE(empty.play(1, range(0, -1)));
}

}  // namespace
