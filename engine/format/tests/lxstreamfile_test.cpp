/*
 * Tests the stream container file. Containers are made in two ways: through the engine's own
 * writer, and laid out by hand with zlib's compress2. A hand-made file can carry exactly the bytes
 * a test wants, including damaged ones. The tests read containers back under whole-stream and
 * block-cache load modes and check the on-disk layout, the cache's eviction order, and counts of
 * inflates and file reads. They also cover typed readers and writers, in-place rewrites of one
 * stream, refusal of malformed headers and directories, per-block damage versus memory drops, and
 * truncated files. The Containers fixture owns one compressor shared by every file object, and
 * deletes each tracked temporary path on teardown. A last test writes sample files for an outside
 * reader, only when an environment variable names the output directory.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/lxdropcount.h"
#include "base/lxstring.h"
#include "format/lxbinaryfile.h"
#include "format/lxcompressor.h"
#include "format/lxstream.h"
#include "format/lxstreamfile.h"
#include "testing/lxfailing_new.h"
#include "testing/lxtest_files.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// Wraps a std::string as a UTF-8 lxstring, the path type that open takes.
lxstring pathOf(const std::string &p) { return lxstring(p.c_str(), LXEncodingUtf8); }

// Stores v big-endian, most significant byte first: 0x01020304 at 0 gives 01 02 03 04. This is the
// byte order of the header and directory words that handContainer lays out and the tests patch.
void put32(Bytes &b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
}

// Inverse of put32: reads four bytes at `at` as a big-endian word.
uint32_t get32(const Bytes &b, size_t at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Words and runs that deflate well, mixed with stretches of noise that do not.
Bytes randomStream(size_t n, unsigned seed)
{
    // Seeded, so one seed always reproduces the same bytes; callers derive seeds from lengths or
    // indices to get distinct streams.
    std::mt19937 rng(seed);
    // Two entries are multi-byte UTF-8, so the text parts of a stream are not pure ASCII.
    static const char *const words[] = {"maison ", "house ", "Haus ", "casa ", "\xC3\xA9t\xC3\xA9 ", "\n"};
    Bytes b;
    b.reserve(n);
    while (b.size() < n) {
        // One pick in four adds a run of 0 to 299 random bytes; otherwise a whole word is added.
        // Both paths stop at n, so the result is exactly n bytes long.
        if (rng() % 4 == 0) {
            for (int i = rng() % 300; i > 0 && b.size() < n; --i)
                b.push_back(uint8_t(rng()));
        } else {
            const char *w = words[rng() % 6];
            for (const char *p = w; *p && b.size() < n; ++p)
                b.push_back(uint8_t(*p));
        }
    }
    return b;
}

// Contents of one stream, and whether writeContainer marks it compressed before writing.
struct StreamSpec {
    Bytes data;
    bool compressed;
};

class Containers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Held by the fixture, so it outlives every LXStreamFile made in a test body.
        compressor_.reset(LXCompressor::create());
        ASSERT_TRUE(compressor_);
    }
    void TearDown() override
    {
        // Removes every tracked path and ignores failures, so a test that stops at a failed
        // assertion still leaves nothing behind.
        for (const std::string &p : made_)
            std::remove(p.c_str());
    }

    // Records a path for deletion and returns it unchanged, so a call can wrap a path inline.
    std::string track(const std::string &p)
    {
        made_.push_back(p);
        return p;
    }

    // Writes through the engine's writer.
    std::string writeContainer(const std::string &name, const std::vector<StreamSpec> &streams)
    {
        // The stream count is fixed at open; each stream's bytes are then written one by one, with
        // writeByte advancing pos.
        const std::string path = track(tempPath(name));
        LXStreamFile f(compressor_.get());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only return from functions
        // that return void.
        EXPECT_TRUE(f.open(pathOf(path), LXStreamFile::ModeWrite, static_cast<int32_t>(streams.size())));
        for (size_t i = 0; i < streams.size(); ++i) {
            uint32_t pos = 0;
            for (uint8_t b : streams[i].data)
                f.writeByte(static_cast<int32_t>(i), pos, b);
            f.setCompressed(static_cast<int32_t>(i), streams[i].compressed);
        }
        // write lays out the whole file from the buffered streams and their compression flags.
        EXPECT_TRUE(f.write());
        f.close();
        return path;
    }

    // Shared by every LXStreamFile the tests create; the samples test makes its own.
    std::unique_ptr<LXCompressor> compressor_;
    // Every path handed to track, deleted in TearDown.
    std::vector<std::string> made_;
};

// ---------------------------------------------------------------------------------------
// A container laid out by hand with zlib's own compress2, independent of the engine's
// writer, so that readers can be fed exactly the bytes a test wants.

struct HandStream {
    // Plain contents of the stream.
    Bytes data;
    // When set, the data is split into blocks of blockSize, each deflated on its own.
    bool compressed = false;
    // Stored in the directory entry with the compressed flag in its top bit; 1024 is also the
    // block size the layout test expects from the engine's writer.
    uint32_t blockSize = 1024;
};

// Builds a container: a 16-byte header with a magic word at 0 and the stream count at 4, then one
// 16-byte directory entry per stream, then each stream's data in order.
Bytes handContainer(const std::vector<HandStream> &streams)
{
    const uint32_t n = static_cast<uint32_t>(streams.size());
    // Header plus n entries, zero-filled, so the last 8 header bytes stay zero.
    Bytes file(16 * (n + 1), 0);
    put32(file, 0, 0x05E9F17E);
    put32(file, 4, n);
    for (uint32_t i = 0; i < n; ++i) {
        const HandStream &s = streams[i];
        // Taken before anything is appended, so an empty stream gets the same offset as the stream
        // after it.
        const uint32_t offset = static_cast<uint32_t>(file.size());
        uint32_t stored = static_cast<uint32_t>(s.data.size());
        if (!s.compressed) {
            file.insert(file.end(), s.data.begin(), s.data.end());
        } else {
            // Ceiling division. 1025 bytes in 1024-byte blocks gives 2 blocks; 0 bytes gives no
            // blocks, an empty table and a stored size of 0.
            const size_t blocks = (s.data.size() + s.blockSize - 1) / s.blockSize;
            Bytes table, packed;
            for (size_t b = 0; b < blocks; ++b) {
                // The last block takes whatever remains: 1 byte for a 1025-byte stream.
                const size_t len = std::min<size_t>(s.blockSize, s.data.size() - b * s.blockSize);
                uLongf outLen = compressBound(static_cast<uLong>(len));
                Bytes out(outLen);
                compress2(out.data(), &outLen, s.data.data() + b * s.blockSize, static_cast<uLong>(len), 9);
                const uint32_t at = static_cast<uint32_t>(packed.size());
                // Each block's start, relative to the packed area, as three big-endian bytes. A
                // block's end is the next entry or the stored size, and offsets of 2^24 or more
                // would not fit.
                table.push_back(uint8_t(at >> 16));
                table.push_back(uint8_t(at >> 8));
                table.push_back(uint8_t(at));
                packed.insert(packed.end(), out.begin(), out.begin() + static_cast<long>(outLen));
            }
            // The stored size counts only the packed zlib bytes, not the 3-byte-per-block table in
            // front of them.
            stored = static_cast<uint32_t>(packed.size());
            file.insert(file.end(), table.begin(), table.end());
            file.insert(file.end(), packed.begin(), packed.end());
        }
        // Directory entry i sits at 16*(i+1): offset, plain length, stored size, then block size
        // with 0x80000000 marking compression.
        put32(file, 16 * (i + 1), offset);
        put32(file, 16 * (i + 1) + 4, static_cast<uint32_t>(s.data.size()));
        put32(file, 16 * (i + 1) + 8, stored);
        put32(file, 16 * (i + 1) + 12, s.blockSize | (s.compressed ? 0x80000000u : 0));
    }
    return file;
}

// Builds a HandStream in one expression for use inside a handContainer list.
HandStream hand(const Bytes &data, bool compressed, uint32_t blockSize = 1024)
{
    HandStream s;
    s.data = data;
    s.compressed = compressed;
    s.blockSize = blockSize;
    return s;
}

// Reads every byte of a stream, in the given order of positions.
void expectBytes(LXStreamFile &f, int32_t stream, const Bytes &want, const std::vector<uint32_t> &order,
                 const std::string &what)
{
    // Stops at the first wrong byte, so a broken stream yields one failure instead of millions.
    for (uint32_t p : order) {
        const uint8_t got = f.readByte(stream, p);
        if (got != want[p]) {
            ADD_FAILURE() << what << ": stream " << stream << " byte " << p << " is " << int(got) << ", wrote "
                          << int(want[p]);
            return;
        }
    }
}

// A permutation of 0..n-1, fixed by the seed, so reads skip around blocks but still cover every
// position.
std::vector<uint32_t> shuffled(size_t n, unsigned seed)
{
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = static_cast<uint32_t>(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    return order;
}

// ---------------------------------------------------------------------------------------

TEST_F(Containers, RoundTripAtScaleThroughEveryLoadMode)
{
    // Empty, one byte, both sides of a 1024-byte block boundary, and a 3 MB stream whose last
    // block is partial.
    const size_t lengths[] = {0, 1, 1023, 1024, 1025, 3 * 1024 * 1024 + 17};
    std::vector<StreamSpec> streams;
    for (size_t len : lengths) {
        for (bool compressed : {false, true})
            streams.push_back({randomStream(len, static_cast<unsigned>(len * 2 + compressed)), compressed});
    }
    const std::string path = writeContainer("scale", streams);
    const int32_t count = static_cast<int32_t>(streams.size());

    struct Config {
        int mode;
        int slots;
    };
    // Whole-stream loading, then block caching with 1, 4 and 8 slots.
    const Config configs[] = {
        {LXStream::WholeStream, 0}, {LXStream::BlockCache, 1}, {LXStream::BlockCache, 4}, {LXStream::BlockCache, 8}};
    for (const Config &c : configs) {
        // Every stream gets the same mode and slot count in this pass.
        std::vector<int> modes(streams.size(), c.mode), slots(streams.size(), c.slots);
        LXStreamFile f(compressor_.get());
        ASSERT_TRUE(f.open(pathOf(path), LXStreamFile::ModeRead, count, modes.data(), slots.data()));
        const std::string what = "mode " + std::to_string(c.mode) + " slots " + std::to_string(c.slots);
        for (int32_t i = 0; i < count; ++i) {
            const Bytes &want = streams[i].data;
            ASSERT_EQ(f.getStreamSize(i), want.size()) << what;
            // Small streams, and every stream when the mode equals 1, are read at each position in
            // shuffled order. Large streams under other modes get the walk below.
            if (want.size() <= 4096 || c.mode == 1) {
                expectBytes(f, i, want, shuffled(want.size(), static_cast<unsigned>(i)), what);
            } else {
                // A random walk over the large stream (every read a likely miss with few
                // slots), then every byte once in order.
                std::mt19937 rng(static_cast<unsigned>(i));
                std::vector<uint32_t> walk(40000);
                for (uint32_t &p : walk)
                    p = static_cast<uint32_t>(rng() % want.size());
                expectBytes(f, i, want, walk, what);
                std::vector<uint32_t> all(want.size());
                for (size_t p = 0; p < all.size(); ++p)
                    all[p] = static_cast<uint32_t>(p);
                expectBytes(f, i, want, all, what);
            }
            // Reading one position past the end must give 0 rather than touch memory beyond the
            // stream.
            EXPECT_EQ(f.readByte(i, static_cast<uint32_t>(want.size())), 0) << "past the end reads 0";
        }
    }
}

TEST_F(Containers, LayoutOfBlocksAndEmptyStreams)
{
    const Bytes b1025 = randomStream(1025, 1), b2048 = randomStream(2048, 2);
    const std::string path = writeContainer(
        "layout", {{b1025, true}, {Bytes(), true}, {b2048, true}, {Bytes(), false}, {Bytes{7}, false}});
    const std::string raw = readFile(path);
    const Bytes file(raw.begin(), raw.end());
    // 96 bytes covers the header and five directory entries.
    ASSERT_GE(file.size(), 96u);

    // A zero-length stream starts where the next one starts and stores nothing.
    EXPECT_EQ(get32(file, 32), get32(file, 48)) << "stream 1 offset equals stream 2 offset";
    // Entry 1's stored size, at 32+8, is 0 for an empty compressed stream: no table, no packed
    // bytes.
    EXPECT_EQ(get32(file, 40), 0u);
    // The same rule holds for an empty plain stream: stream 3 shares stream 4's offset and stores
    // nothing.
    EXPECT_EQ(get32(file, 64), get32(file, 80));
    EXPECT_EQ(get32(file, 72), 0u);

    LXStreamFile f(compressor_.get());
    ASSERT_TRUE(f.open(pathOf(path), LXStreamFile::ModeRead));
    // 1025 bytes: two blocks, the second holding one byte as a complete zlib stream.
    const LXStream *s0 = f.getStream(0);
    ASSERT_TRUE(s0);
    EXPECT_EQ(s0->getBlockCount(), 2u);
    // Stream 0's offset and stored size, from its entry at 16.
    const uint32_t offset = get32(file, 16), stored = get32(file, 24);
    // The table's second 3-byte entry, at offset+3, is block 1's start. The packed area begins
    // after 2 entries, hence offset+6.
    const uint32_t second = (uint32_t(file[offset + 3]) << 16) | (uint32_t(file[offset + 4]) << 8) | file[offset + 5];
    const uint8_t *packed = file.data() + offset + 6 + second;
    uLongf outLen = 16;
    uint8_t out[16];
    // Block 1 is the last one, so its bytes run to the stored size; it must inflate on its own to
    // exactly one byte.
    ASSERT_EQ(uncompress(out, &outLen, packed, stored - second), Z_OK);
    ASSERT_EQ(outLen, 1u);
    EXPECT_EQ(out[0], b1025[1024]);
    EXPECT_EQ(f.readByte(0, 1024), b1025[1024]);
    // 2048 bytes: an exact multiple, so the last block is full.
    EXPECT_EQ(f.getStream(2)->getBlockCount(), 2u);
    EXPECT_EQ(f.readByte(2, 2047), b2048[2047]);
    EXPECT_EQ(f.readByte(2, 1024), b2048[1024]);
    EXPECT_EQ(f.getStreamSize(1), 0u);
    // An empty compressed stream reads as 0.
    EXPECT_EQ(f.readByte(1, 0), 0);
    // A one-byte plain stream reads its byte.
    EXPECT_EQ(f.readByte(4, 0), 7);
}

TEST_F(Containers, CacheEvictsTheLeastRecentlyUsedBlockAndMovesHitsToTheFront)
{
    const Bytes data = randomStream(8 * 1024, 3);
    const std::string path = writeContainer("cache", {{data, true}});
    // One compressed stream of 8 blocks with 4 cache slots.
    const int modes[] = {LXStream::BlockCache}, slots[] = {4};
    LXStreamFile f(compressor_.get());
    ASSERT_TRUE(f.open(pathOf(path), LXStreamFile::ModeRead, 1, modes, slots));
    const LXStream *s = f.getStream(0);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->getSlotCount(), 4u);

    // Block number held in each slot, front first; -1 marks a slot that is still empty.
    auto order = [&] {
        std::vector<int32_t> v;
        for (uint32_t i = 0; i < 4; ++i)
            v.push_back(s->getSlotBlock(i));
        return v;
    };
    // Byte 5 of block b, so each call touches exactly one block.
    auto readBlock = [&](uint32_t b) { EXPECT_EQ(f.readByte(0, b * 1024 + 5), data[b * 1024 + 5]) << b; };

    EXPECT_EQ(order(), (std::vector<int32_t>{-1, -1, -1, -1}));
    for (uint32_t b = 0; b < 5; ++b)
        readBlock(b);
    // Slots are kept newest first. The fifth miss, on block 4, pushed out the back slot, which
    // held block 0.
    EXPECT_EQ(order(), (std::vector<int32_t>{4, 3, 2, 1})) << "block 0 was evicted";
    EXPECT_EQ(s->getInflateCount(), 5u);

    // Snapshot of the file's read count, so the hits below can be shown to read nothing.
    const uint32_t fileReads = f.getFile()->getReadCount();
    readBlock(1);
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 4, 3, 2}));
    // Stride 97 from 1024 stays inside block 1, so every read is a hit.
    for (uint32_t p = 1024; p < 2048; p += 97)
        EXPECT_EQ(f.readByte(0, p), data[p]);
    EXPECT_EQ(s->getInflateCount(), 5u) << "a hit inflates nothing";
    EXPECT_EQ(f.getFile()->getReadCount(), fileReads) << "a hit reads nothing from the file";

    // Block 0 is at the front, the hit on 1 is next, and 2 was the oldest.
    readBlock(0); // a miss again: the last slot (block 2) goes
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 4, 3}));
    EXPECT_EQ(s->getInflateCount(), 6u);
    // Six misses in all, each one block load and one inflate.
    EXPECT_EQ(s->getBlockLoadCount(), 6u);

    // Whole-stream mode: each block is inflated once, whatever the order of reads.
    const int whole[] = {LXStream::WholeStream};
    // Reopening the same object replaces the earlier load; a null slot table is accepted.
    ASSERT_TRUE(f.open(pathOf(path), LXStreamFile::ModeRead, 1, whole, nullptr));
    std::mt19937 rng(9);
    for (int i = 0; i < 5000; ++i) {
        const uint32_t p = rng() % data.size();
        ASSERT_EQ(f.readByte(0, p), data[p]);
    }
    // 8 KB is 8 blocks of 1024, so 5000 random reads inflate each block exactly once.
    EXPECT_EQ(f.getStream(0)->getInflateCount(), 8u);
}

TEST_F(Containers, BlockTableIsReadInChunksThatStay)
{
    // 600 blocks: the table spans three chunks; block 255 ends where chunk 1 begins and
    // the last block ends at the stored size.
    const uint32_t chunk = LXStream::kTableChunkEntries;
    // 599 full blocks and a last block of 724 bytes: 614100 bytes in all.
    const Bytes data = randomStream(600 * 1024 - 300, 11);
    const std::string path = writeContainer("table-chunks", {{data, true}});
    const int modes[] = {LXStream::BlockCache}, slots[] = {2};
    LXStreamFile f(compressor_.get());
    ASSERT_TRUE(f.open(pathOf(path), LXStreamFile::ModeRead, 1, modes, slots));
    ASSERT_EQ(f.getStream(0)->getBlockCount(), 600u);

    struct Case {
        uint32_t block;
        uint32_t fileReads; // a chunk not read yet costs one read more than the block's data
    } cases[] = {{10, 2}, {200, 1}, {chunk - 1, 1}, {chunk, 2}, {599, 2}, {chunk - 1, 1}, {0, 1}, {2 * chunk - 1, 1}};
    for (const Case &c : cases) {
        const uint32_t before = f.getFile()->getReadCount();
        // Last byte of the block, clipped to the stream end for block 599 (byte 614099).
        const uint32_t last = std::min<uint32_t>((c.block + 1) * 1024, uint32_t(data.size())) - 1;
        EXPECT_EQ(f.readByte(0, last), data[last]) << c.block;
        // The second read falls in the block just loaded, a hit, so each case's read count comes
        // from the first read alone.
        EXPECT_EQ(f.readByte(0, c.block * 1024), data[c.block * 1024]) << c.block;
        EXPECT_EQ(f.getFile()->getReadCount() - before, c.fileReads) << c.block;
    }

    // Every byte read back in a random order, through two slots and through the whole buffer.
    const int whole[] = {LXStream::WholeStream};
    // The same object is reopened with each mode in turn.
    for (const int *mode : {modes, whole}) {
        ASSERT_TRUE(f.open(pathOf(path), LXStreamFile::ModeRead, 1, mode, slots));
        std::mt19937 rng(5);
        for (int i = 0; i < 20000; ++i) {
            const uint32_t p = rng() % data.size();
            ASSERT_EQ(f.readByte(0, p), data[p]) << p;
        }
        EXPECT_EQ(f.readByte(0, uint32_t(data.size())), 0);
    }
}

TEST_F(Containers, TypedReaders)
{
    // Base-255 words at 0 and 4, a big-endian 0x12345678 at 8, and FF FE at 12.
    Bytes s = {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xFE};
    const size_t utf8At = s.size();
    // "a∫" 0xFE "é" then terminator 1, then "x" and the end of the stream.
    for (uint8_t b : {0x61, 0xE2, 0x88, 0xAB, 0xFE, 0xC3, 0xA9, 0x01, 0x78})
        s.push_back(b);
    // Stream 0 is plain; stream 1 holds the same bytes in 4-byte compressed blocks, so multi-byte
    // reads cross blocks. The code point at 15..17 spans blocks 3 and 4.
    writeFile(track(tempPath("typed")), handContainer({hand(s, false), hand(s, true, 4)}));
    LXStreamFile f(compressor_.get());
    // No mode or slot tables are passed, so every stream is loaded with the defaults.
    ASSERT_TRUE(f.open(pathOf(tempPath("typed")), 1));
    for (int32_t st : {0, 1}) {
        EXPECT_EQ(f.readBase255(st, 0), 0u);
        // The expected values fit each byte less one as a base-255 digit, most significant first:
        // 01 01 02 01 gives 0,0,1,0, which is 255.
        EXPECT_EQ(f.readBase255(st, 4), 255u);
        EXPECT_EQ(f.readInt16(st, 8), 0x1234u);
        EXPECT_EQ(f.readInt32(st, 8), 0x12345678u);
        EXPECT_EQ(f.readInt16(st, 12), 0xFFFEu);
        EXPECT_EQ(f.readInt16(st, static_cast<uint32_t>(s.size()) - 1), 0x7800u) << "the byte past the end is 0";

        // Starts at the E2 lead byte, just after 'a'.
        uint32_t pos = static_cast<uint32_t>(utf8At) + 1, cp = 0;
        EXPECT_TRUE(f.readCodePoint(st, pos, static_cast<uint32_t>(s.size()), cp));
        EXPECT_EQ(cp, 0x222Bu);
        EXPECT_EQ(pos, utf8At + 4);
        // An invalid lead byte fails and moves pos past that single byte.
        EXPECT_FALSE(f.readCodePoint(st, pos, 100, cp)) << "0xFE yields no code point";
        EXPECT_EQ(pos, utf8At + 5);
        // The limit stops before A9, the second byte of C3 A9, so the sequence cannot complete.
        EXPECT_FALSE(f.readCodePoint(st, pos, static_cast<uint32_t>(utf8At + 6), cp)) << "beyond the limit";
        EXPECT_EQ(cp, 0xE9u);

        // Text preset to "old" shows that readString replaces the contents rather than appending.
        lxstring text = pathOf("old");
        pos = static_cast<uint32_t>(utf8At);
        // Reads from 'a' up to the terminator byte 1; the 0xFE is dropped from the text, as the
        // expected value shows.
        f.readString(text, st, pos, 1);
        EXPECT_EQ(std::string(text.c_str()), "a\xE2\x88\xAB\xC3\xA9");
        EXPECT_EQ(pos, utf8At + 8) << "the terminator is consumed";
        f.readString(text, st, pos, 1);
        EXPECT_EQ(std::string(text.c_str()), "x") << "the end of the stream ends the text";
        EXPECT_EQ(pos, s.size());
    }
    // Streams out of range read as 0.
    EXPECT_EQ(f.readByte(2, 0), 0);
    EXPECT_EQ(f.readByte(-1, 0), 0);
    EXPECT_EQ(f.getStreamSize(7), 0u);
}

TEST_F(Containers, WritersAndInPlaceRewrite)
{
    const std::string path = track(tempPath("writers"));
    LXStreamFile f(compressor_.get());
    ASSERT_TRUE(f.open(pathOf(path), LXStreamFile::ModeWrite, 3));
    // Starting at 1000 shows a write past the current end leaves a gap.
    uint32_t pos = 1000;
    f.writeByte(0, pos, 0xAA);
    EXPECT_EQ(pos, 1001u);
    // 1001 bytes give a capacity of 1024.
    EXPECT_EQ(f.getStream(0)->getWriteCapacity(), 1024u);
    EXPECT_EQ(f.getStreamSize(0), 1001u);
    pos = 0;
    // Stream 1: two bytes, then four, then five UTF-8 bytes, then one from the wide string: pos
    // ends at 12.
    f.writeInt16(1, pos, 0xBEEF);
    f.writeInt32(1, pos, 0x01020304);
    lxstring wide = pathOf("hi");
    wide.setEncoding(LXEncodingUnits16);
    wide.setByteOrder(1); // 'h' 0 'i' 0: the bytes stop at the first zero byte
    f.writeBytes(1, pos, pathOf("\xC3\xA9t\xC3\xA9"));
    f.writeBytes(1, pos, wide);
    EXPECT_EQ(pos, 6u + 5u + 1u);
    uint32_t ignored = 0;
    // The file has streams 0 to 2, so index 3 writes nothing and leaves pos alone.
    f.writeByte(3, ignored, 1);
    EXPECT_EQ(ignored, 0u) << "a stream out of range takes nothing";
    // Set after the data is in; it takes effect at write, as the read-back shows.
    f.setCompressed(0, true);
    ASSERT_TRUE(f.write());

    // Rewrite stream 2 in place, as the additions files do with their header stream.
    pos = 0;
    // Stream 2 was empty at the first write; this second write lays the file out again with its 5
    // bytes.
    for (int i = 0; i < 5; ++i)
        f.writeByte(2, pos, uint8_t(i + 1));
    ASSERT_TRUE(f.write());
    // The position this seek reports is later compared with the final file size, to show the
    // in-place rewrite does not grow the file.
    const int32_t end = f.seek(0, 3);
    const int32_t stream2At = static_cast<int32_t>(f.getStream(2)->getEntry().offset);
    // writeStream is called with the file positioned at the stream's offset, as the samples test
    // does too.
    ASSERT_EQ(f.seek(stream2At, 1), stream2At);
    for (int i = 0; i < 5; ++i) {
        // Reset for each byte, since writeByte advances pos.
        pos = static_cast<uint32_t>(i);
        f.writeByte(2, pos, uint8_t(10 + i));
    }
    ASSERT_TRUE(f.writeStream(2));
    f.close();
    EXPECT_EQ(readFile(path).size(), static_cast<size_t>(end));

    ASSERT_TRUE(f.open(pathOf(path), LXStreamFile::ModeRead));
    EXPECT_EQ(f.readByte(0, 999), 0) << "bytes skipped over are 0";
    EXPECT_EQ(f.readByte(0, 1000), 0xAA);
    EXPECT_TRUE(f.getStream(0)->isCompressed());
    EXPECT_EQ(f.readInt16(1, 0), 0xBEEFu);
    // Bytes 2 to 5 hold the int32 written after the int16.
    EXPECT_EQ(f.readInt32(1, 2), 0x01020304u);
    EXPECT_EQ(f.readByte(1, 6), 0xC3);
    // The wide string contributed only 'h', at 11.
    EXPECT_EQ(f.readByte(1, 11), 'h');
    EXPECT_EQ(f.getStreamSize(1), 12u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.readByte(2, static_cast<uint32_t>(i)), 10 + i);
}

TEST_F(Containers, LoadModesAndTables)
{
    const Bytes a = randomStream(3000, 4), b = randomStream(10, 5);
    const std::string path = writeContainer("modes", {{a, true}, {b, false}, {a, false}});
    LXStreamFile f(compressor_.get());
    // Tables of two entries for a three-stream file.
    const int modes[] = {LXStream::NotLoaded, LXStream::BlockCache};
    const int slots[] = {3, 3};
    // Tables shorter than the stream count: the rest are loaded whole with 8 slots.
    ASSERT_TRUE(f.open(pathOf(path), LXStreamFile::ModeRead, 2, modes, slots));
    EXPECT_EQ(f.getStreamCount(), 3u);
    // A stream loaded as NotLoaded has no stream object, no size and reads 0.
    EXPECT_EQ(f.getStream(0), nullptr);
    EXPECT_EQ(f.getStreamSize(0), 0u);
    EXPECT_EQ(f.readByte(0, 1), 0);
    EXPECT_EQ(f.getStream(1)->getSlotCount(), 3u);
    EXPECT_EQ(f.readByte(1, 9), b[9]);
    EXPECT_EQ(f.readByte(2, 2999), a[2999]);
    // Stream 2, past the tables, has no cache slots.
    EXPECT_EQ(f.getStream(2)->getSlotCount(), 0u);
    EXPECT_TRUE(f.isOpen());
    f.close();
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.getStreamCount(), 0u);
    // After close, seek fails with -1.
    EXPECT_EQ(f.seek(0, 1), -1);
}

TEST_F(Containers, NamesBeyondAscii)
{
    const std::string path = track(tempPath("d\xC3\xA9j\xC3\xA0-\xE6\x97\xA5.lxd"));
    LXStreamFile f(compressor_.get());
    lxstring name = pathOf(path);
    name.setEncoding(LXEncodingUnits16); // as the shell hands paths over
    name.setByteOrder(1);
    // Written through the UTF-16 name and then reopened through it, so both directions handle the
    // non-ASCII path.
    ASSERT_TRUE(f.open(name, LXStreamFile::ModeWrite, 1));
    uint32_t pos = 0;
    f.writeByte(0, pos, 42);
    ASSERT_TRUE(f.write());
    f.close();
    ASSERT_TRUE(f.open(name, LXStreamFile::ModeRead));
    EXPECT_EQ(f.readByte(0, 0), 42);
}

// ---------------------------------------------------------------------------------------
// Bad input: every case gives a refusal to open or zero bytes; the sanitizer build and the
// fuzzer check that nothing is read or written out of bounds on the way.

TEST_F(Containers, RefusesFilesThatAreNotContainers)
{
    // Stream 0 plain (entry at 16), stream 1 compressed in 3 blocks (entry at 32); each case below
    // breaks one field of it.
    const Bytes good = handContainer({hand(randomStream(100, 6), false), hand(randomStream(3000, 7), true)});
    struct Case {
        const char *what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", Bytes()});
    // 15 bytes is one short of the 16-byte header.
    cases.push_back({"short header", Bytes(good.begin(), good.begin() + 15)});
    Bytes magic = good;
    // Flips one bit of the magic word.
    magic[3] ^= 1;
    cases.push_back({"wrong magic", magic});
    Bytes zero = good;
    put32(zero, 4, 0);
    cases.push_back({"stream count 0", zero});
    // 40 bytes cannot hold the header and two 16-byte entries (48).
    cases.push_back({"short directory", Bytes(good.begin(), good.begin() + 40)});
    Bytes huge = good;
    put32(huge, 4, 0xFFFFFFFF);
    cases.push_back({"count far beyond the file", huge});
    Bytes past = good;
    // Stream 0's offset points one byte past the end.
    put32(past, 16, static_cast<uint32_t>(good.size()) + 1);
    cases.push_back({"offset past the end", past});
    Bytes longer = good;
    // Stream 0 is plain, so its length is also its stored extent, and this one runs past the end.
    put32(longer, 20, get32(good, 20) + static_cast<uint32_t>(good.size()));
    cases.push_back({"plain length past the end", longer});
    Bytes storedLarge = good;
    // Stream 1's stored size equals the whole file, so from its offset it overruns.
    put32(storedLarge, 40, static_cast<uint32_t>(good.size()));
    cases.push_back({"stored size larger than the file", storedLarge});
    Bytes tableLarge = good;
    put32(tableLarge, 36, 0x7FFFFFFF); // 2 G: the block table alone would be 6 MB
    cases.push_back({"length whose block table is past the end", tableLarge});
    // 8 KB of one letter in a single block deflates to a few bytes; its length is then raised to
    // nearly 2 GB.
    Bytes ratio = handContainer({hand(Bytes(8 * 1024, 'x'), true, 0x7FFFFFFF)});
    put32(ratio, 20, 0x7FFFFFF0);
    cases.push_back({"length no stored bytes could inflate to", ratio});

    for (const Case &c : cases) {
        const std::string p = track(tempPath("bad"));
        writeFile(p, c.bytes);
        LXStreamFile f(compressor_.get());
        // Each bad file must fail to open, leave the object closed, and read 0.
        EXPECT_FALSE(f.open(pathOf(p), LXStreamFile::ModeRead)) << c.what;
        EXPECT_FALSE(f.isOpen()) << c.what;
        EXPECT_EQ(f.readByte(0, 0), 0) << c.what;
    }
    LXStreamFile f(compressor_.get());
    // A path that was never written fails to open.
    EXPECT_FALSE(f.open(pathOf(tempPath("missing")), 1));
    EXPECT_FALSE(f.open(pathOf(tempPath("x")), 3));
}

TEST_F(Containers, BadEntriesOfStreamsNotLoadedAreIgnored)
{
    // Stream 1's offset and length are set far beyond the file.
    Bytes file = handContainer({hand(Bytes{1, 2, 3}, false), hand(Bytes{4}, false)});
    put32(file, 32, 0xFFFFFF00);
    put32(file, 36, 0xFFFFFF00);
    const std::string p = track(tempPath("partial"));
    writeFile(p, file);
    const int modes[] = {LXStream::WholeStream, LXStream::NotLoaded};
    LXStreamFile f(compressor_.get());
    // Stream 1 is NotLoaded, so its entry is never checked and the file opens.
    ASSERT_TRUE(f.open(pathOf(p), LXStreamFile::ModeRead, 2, modes, nullptr));
    EXPECT_EQ(f.readByte(0, 2), 3);
    EXPECT_EQ(f.getStreamSize(1), 0u);
    EXPECT_FALSE(f.open(pathOf(p), LXStreamFile::ModeRead)) << "loaded, the same entry is refused";
}

TEST_F(Containers, BadBlocksReadAsZeroAndLeaveTheirNeighboursReadable)
{
    const Bytes data = randomStream(4 * 1024, 8);
    const Bytes good = handContainer({hand(data, true)});
    const uint32_t offset = get32(good, 16);
    // Reads table entry b, three big-endian bytes at offset+3b.
    auto entry = [&](const Bytes &f, uint32_t b) {
        const size_t at = offset + 3 * b;
        return (uint32_t(f[at]) << 16) | (uint32_t(f[at + 1]) << 8) | f[at + 2];
    };
    auto setEntry = [&](Bytes &f, uint32_t b, uint32_t v) {
        const size_t at = offset + 3 * b;
        f[at] = uint8_t(v >> 16);
        f[at + 1] = uint8_t(v >> 8);
        f[at + 2] = uint8_t(v);
    };
    // Four blocks give 12 table bytes, after which the packed area begins.
    const size_t dataAt = offset + 12;

    struct Case {
        const char *what;
        Bytes bytes;
        std::vector<uint32_t> badBlocks;
    };
    std::vector<Case> cases;
    {
        Bytes f = good; // entries 1 and 2 swapped: block 1 has a negative size
        const uint32_t e1 = entry(f, 1), e2 = entry(f, 2);
        setEntry(f, 1, e2);
        setEntry(f, 2, e1);
        // Each block whose start or end entry moved is bad; block 3 keeps its own start and ends
        // at the stored size.
        cases.push_back({"table not increasing", f, {0, 1, 2}});
    }
    {
        Bytes f = good; // block 1 ends where block 0 ends: no data
        setEntry(f, 1, entry(f, 2));
        // Block 0 now spans the packed data of blocks 0 and 1.
        cases.push_back({"empty block", f, {0, 1}});
    }
    {
        Bytes f = good;
        setEntry(f, 3, 0xFFFFFF);
        // 0xFFFFFF is past the stored size, breaking the end of block 2 and the start of block 3.
        cases.push_back({"last entry past the stored size", f, {2, 3}});
    }
    {
        Bytes f = good;
        // Flips bits inside block 2's deflate data, 7 bytes past its start.
        f[dataAt + entry(f, 2) + 7] ^= 0x55;
        cases.push_back({"damaged deflate data", f, {2}});
    }
    {
        // Block 1 replaced by a zlib stream of 1023 bytes, padded to its old size.
        Bytes f = good;
        const uint32_t size = entry(f, 2) - entry(f, 1);
        uLongf outLen = compressBound(1023);
        Bytes out(outLen);
        compress2(out.data(), &outLen, data.data() + 1024, 1023, 9);
        // The new stream must fit the old space; the old bytes after it stay in place.
        ASSERT_LE(outLen, size);
        std::copy(out.begin(), out.begin() + static_cast<long>(outLen), f.begin() + static_cast<long>(dataAt + entry(f, 1)));
        cases.push_back({"block inflates short", f, {1}});
    }
    {
        // Last block (1024 bytes) replaced by a zlib stream of 2000 bytes at the same place.
        Bytes f(good.begin(), good.begin() + static_cast<long>(dataAt + entry(good, 3)));
        uLongf outLen = compressBound(2000);
        Bytes out(outLen);
        Bytes longer = randomStream(2000, 11);
        compress2(out.data(), &outLen, longer.data(), 2000, 9);
        f.insert(f.end(), out.begin(), out.begin() + static_cast<long>(outLen));
        put32(f, 24, entry(good, 3) + static_cast<uint32_t>(outLen));
        cases.push_back({"block inflates long", f, {3}});
    }

    for (const Case &c : cases) {
        for (int mode : {LXStream::WholeStream, LXStream::BlockCache}) {
            const std::string p = track(tempPath("block"));
            writeFile(p, c.bytes);
            const int modes[] = {mode}, slots[] = {2};
            LXStreamFile f(compressor_.get());
            ASSERT_TRUE(f.open(pathOf(p), LXStreamFile::ModeRead, 1, modes, slots)) << c.what;
            for (int pass = 0; pass < 2; ++pass) { // a failed block is not kept as loaded
                for (uint32_t b = 0; b < 4; ++b) {
                    const bool bad = std::find(c.badBlocks.begin(), c.badBlocks.end(), b) != c.badBlocks.end();
                    // First and last byte of each block.
                    for (uint32_t p : {b * 1024, b * 1024 + 1023}) {
                        // A bad block is the file's damage, never memory running out.
                        const LXDropWatch watch;
                        // The watch sees the damage and drop reports made during this read.
                        const uint8_t got = f.readByte(0, p);
                        EXPECT_EQ(watch.damaged(), bad) << c.what << " mode " << mode << " byte " << p;
                        EXPECT_FALSE(watch.dropped()) << c.what << " mode " << mode << " byte " << p;
                        if (bad) {
                            EXPECT_EQ(got, 0) << c.what << " mode " << mode << " byte " << p;
                        } else {
                            EXPECT_EQ(got, data[p]) << c.what << " mode " << mode << " byte " << p;
                        }
                    }
                    // Under the mode numbered 2, reading a bad block leaves the front slot empty.
                    if (mode == 2 && bad) {
                        EXPECT_EQ(f.getStream(0)->getSlotBlock(0), -1) << c.what;
                    }
                }
            }
        }
    }
}

TEST_F(Containers, ABlockWithoutMemoryToBeReadIsADropAndNotDamage)
{
    const Bytes data = randomStream(4 * 1024, 9);
    const std::string p = track(tempPath("no-memory"));
    writeFile(p, handContainer({hand(data, true)}));
    for (int mode : {LXStream::WholeStream, LXStream::BlockCache}) {
        const int modes[] = {mode}, slots[] = {2};
        LXStreamFile f(compressor_.get());
        ASSERT_TRUE(f.open(pathOf(p), LXStreamFile::ModeRead, 1, modes, slots));
        {
            // The block table's first chunk cannot be had.
            const LXDropWatch watch;
            // While `fail` lives, allocations fail as its arguments direct; the first read must
            // allocate the table's first chunk.
            lxtest::FailAllocation fail(0, true, lxtest::AllocationKind::NoThrow);
            EXPECT_EQ(f.readByte(0, 1), 0) << mode;
            EXPECT_TRUE(fail.hit()) << mode;
            EXPECT_TRUE(watch.dropped()) << mode;
            EXPECT_FALSE(watch.damaged()) << mode;
        }
        // With memory, the same block reads.
        const LXDropWatch watch;
        // With `fail` gone, the same read succeeds, so the failure was not remembered as damage.
        EXPECT_EQ(f.readByte(0, 1), data[1]) << mode;
        EXPECT_FALSE(watch.lost()) << mode;
    }
}

TEST_F(Containers, BlockSizesOfZeroOrFarBeyondTheLength)
{
    const Bytes data = randomStream(5000, 12);
    Bytes zero = handContainer({hand(data, false), hand(data, true)});
    // Plain stream 0 gets block size 0.
    put32(zero, 28, 0);
    // Stream 1 gets block size 0 with the compression bit still set.
    put32(zero, 44, 0x80000000u);
    const std::string p = track(tempPath("zero"));
    writeFile(p, zero);
    LXStreamFile f(compressor_.get());
    ASSERT_TRUE(f.open(pathOf(p), LXStreamFile::ModeRead));
    for (int32_t s : {0, 1}) {
        EXPECT_EQ(f.getStreamSize(s), 0u) << "no blocks, no bytes";
        EXPECT_EQ(f.readByte(s, 0), 0);
        EXPECT_EQ(f.readByte(s, 4999), 0);
    }

    // One block of nearly 2 GB holding 5000 bytes: read whole, nothing of that size made.
    const Bytes big = handContainer({hand(data, false, 0x7FFFFFFF), hand(data, true, 0x7FFFFFFF)});
    const std::string q = track(tempPath("big"));
    writeFile(q, big);
    for (int mode : {LXStream::WholeStream, LXStream::BlockCache}) {
        const int modes[] = {mode, mode}, slots[] = {8, 8};
        ASSERT_TRUE(f.open(pathOf(q), LXStreamFile::ModeRead, 2, modes, slots));
        for (int32_t s : {0, 1}) {
            EXPECT_EQ(f.getStream(s)->getBlockCount(), 1u);
            expectBytes(f, s, data, shuffled(data.size(), 3), "huge block size");
        }
    }
}

TEST_F(Containers, TruncatedFilesRefuseOrReadZeroes)
{
    const Bytes data = randomStream(6000, 13);
    const Bytes good = handContainer({hand(data, false), hand(data, true)});
    // Every cut of the file either fails to open or reads the bytes that are there.
    for (size_t cut = 0; cut < good.size(); cut += (cut < 200 ? 1 : 331)) {
        const std::string p = track(tempPath("cut" + std::to_string(cut)));
        writeFile(p, Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
        LXStreamFile f(compressor_.get());
        if (!f.open(pathOf(p), LXStreamFile::ModeRead))
            continue;
        for (int32_t s : {0, 1}) {
            for (uint32_t pos = 0; pos < f.getStreamSize(s); pos += 500) {
                const uint8_t got = f.readByte(s, pos);
                // Any byte that is read must be 0 or the written value; nothing else is allowed.
                EXPECT_TRUE(got == 0 || got == data[pos]) << cut;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Samples for the independent reader (engine/tests/container_reader.py): written only when
// the reader asks for them through WORDMERE_CONTAINER_OUT.

TEST(ContainerSamples, WriteForTheIndependentReader)
{
    // Names the output directory; without it the test is skipped.
    const char *out = std::getenv("WORDMERE_CONTAINER_OUT");
    if (!out || !*out)
        GTEST_SKIP() << "run by container_reader.py";
    std::unique_ptr<LXCompressor> compressor(LXCompressor::create());
    ASSERT_TRUE(compressor);

    struct Sample {
        const char *name;
        std::vector<std::pair<size_t, bool>> streams;
        bool rewriteFirst;
    };
    // Edge lengths around the 1024-byte block size, large streams, and a file whose first stream
    // is rewritten in place.
    const Sample samples[] = {
        {"edges", {{0, false}, {1, true}, {1023, true}, {1024, true}, {1025, true}, {1, false}, {0, true}, {1025, false}},
         false},
        {"large", {{48, false}, {2 * 1024 * 1024 + 5, true}, {300000, false}, {777777, true}}, false},
        {"rewritten", {{48, false}, {5000, true}, {10, false}, {0, false}, {4000, true}}, true},
    };
    for (const Sample &s : samples) {
        const std::string base = std::string(out) + "/" + s.name;
        std::vector<Bytes> data;
        LXStreamFile f(compressor.get());
        ASSERT_TRUE(f.open(pathOf(base + ".lxs"), LXStreamFile::ModeWrite, static_cast<int32_t>(s.streams.size())));
        std::ofstream manifest(base + ".manifest");
        for (size_t i = 0; i < s.streams.size(); ++i) {
            data.push_back(randomStream(s.streams[i].first, static_cast<unsigned>(100 + i)));
            uint32_t pos = 0;
            for (uint8_t b : data[i])
                f.writeByte(static_cast<int32_t>(i), pos, b);
            f.setCompressed(static_cast<int32_t>(i), s.streams[i].second);
            // One manifest line per stream: index, length, and 1 if compressed.
            manifest << i << " " << data[i].size() << " " << (s.streams[i].second ? 1 : 0) << "\n";
        }
        ASSERT_TRUE(f.write());
        if (s.rewriteFirst) {
            // New contents for stream 0 in place, as the additions files rewrite their header.
            Bytes header = randomStream(48, 999);
            for (uint32_t i = 0; i < 48; ++i) {
                uint32_t pos = i;
                f.writeByte(0, pos, header[i]);
            }
            // Kept in step so the raw file below holds the rewritten contents.
            data[0] = header;
            // Stream 0's data starts after the 16-byte header and n 16-byte entries: 5 streams
            // give 96.
            ASSERT_EQ(f.seek(static_cast<int32_t>(16 * (s.streams.size() + 1)), 1),
                      static_cast<int32_t>(16 * (s.streams.size() + 1)));
            ASSERT_TRUE(f.writeStream(0));
        }
        f.close();
        for (size_t i = 0; i < data.size(); ++i)
            writeFile(base + "." + std::to_string(i) + ".raw", data[i]);
    }
}

} // namespace
