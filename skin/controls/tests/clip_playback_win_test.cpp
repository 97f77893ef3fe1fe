// The clip playback under Wine: the video library's decode of the three-frame resource clip
// against the pixel formula it was written with, a play of frames 0 to 2 once into a real window
// (probed there afterwards), stops that wait for the thread, and no temporary file left behind.
#include "clip_playback.h"

#include <gtest/gtest.h>

#include "wine_waits.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kClipWidth = 5, kClipHeight = 3;
const wchar_t *const kGoodClip = MAKEINTRESOURCEW(1);
const wchar_t *const kBrokenClip = MAKEINTRESOURCEW(2);

COLORREF expectedPixel(int frame, int x, int y)
{
    return RGB(50 * x + 10, 80 * y + 20, 100 * frame + 30);
}

// A plain window the clip is played into; it records the frames drawn, in order.
class ClipWindow : public ClipPlaybackTarget {
public:
    ClipWindow()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = L"WordmereClipTest";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"WordmereClipTest", L"", WS_POPUP, 40, 40, 60, 40, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        UpdateWindow(window_);
    }
    ~ClipWindow() override { DestroyWindow(window_); }

    HWND clipWindow() override { return window_; }
    void drawClipFrame(HDC dc, int32_t frame) override
    {
        inDraw = true;
        if (ClipPlayback *p = playback.load())
            p->drawFrame(dc, frame);
        if (slowDrawMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(slowDrawMs.load()));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            drawn_.push_back(frame);
        }
        inDraw = false;
    }
    std::vector<int32_t> drawn()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return drawn_;
    }

    std::atomic<ClipPlayback *> playback{nullptr};
    std::atomic<int> slowDrawMs{0};  // a frame that takes this long to draw
    std::atomic<bool> inDraw{false};

private:
    HWND window_;
    std::mutex mutex_;
    std::vector<int32_t> drawn_;
};

// Pumps this thread's messages until the playback ends or the time runs out.
bool waitForEnd(ClipPlayback &playback, int seconds)
{
    return pumpUntil([&] { return !playback.playing(); }, seconds * 1000);
}

TEST(ClipPlayback, TheLibraryDecodesTheResourceClipAsItWasWritten)
{
    ClipWindow window;
    ClipPlayback playback(window);
    ASSERT_TRUE(playback.player().available()) << "avifil32 or msvfw32 missing";
    std::set<std::wstring> before = temporaryClipFiles();
    ASSERT_TRUE(playback.open(GetModuleHandleW(nullptr), kGoodClip));
    // The video library may hold the clip's file open; it is gone at the latest with the clip.
    std::printf("clip file deleted while the clip is open: %s\n", temporaryClipFiles() == before ? "yes" : "no");
    EXPECT_EQ(playback.player().frameCount(), 3);
    EXPECT_EQ(playback.player().width(), kClipWidth);
    EXPECT_EQ(playback.player().height(), kClipHeight);
    EXPECT_EQ(playback.periodMs(), 100u);

    // Each frame drawn into a 32-bit DIB, every pixel checked.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = kClipWidth;
    bi.bmiHeader.biHeight = -kClipHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(playback.drawFrame(dc, frame)) << frame;
        GdiFlush();
        const uint32_t *pixels = static_cast<const uint32_t *>(bits);
        for (int y = 0; y < kClipHeight; ++y)
            for (int x = 0; x < kClipWidth; ++x) {
                COLORREF want = expectedPixel(frame, x, y);
                uint32_t got = pixels[y * kClipWidth + x] & 0xFFFFFF;
                uint32_t wantDib = GetRValue(want) << 16 | GetGValue(want) << 8 | GetBValue(want);
                EXPECT_EQ(got, wantDib) << "frame " << frame << " at " << x << "," << y;
            }
    }
    EXPECT_FALSE(playback.drawFrame(dc, 3));
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    playback.close();
    EXPECT_EQ(temporaryClipFiles(), before) << "the clip's temporary file is left behind";
    ASSERT_TRUE(playback.open(GetModuleHandleW(nullptr), kGoodClip));
}

TEST(ClipPlayback, ReplacingOrDestroyingAClipLeavesNoTemporaryFile)
{
    ClipWindow window;
    std::set<std::wstring> before = temporaryClipFiles();
    {
        ClipPlayback playback(window);
        ASSERT_TRUE(playback.open(GetModuleHandleW(nullptr), kGoodClip));
        ASSERT_TRUE(playback.open(GetModuleHandleW(nullptr), kGoodClip));  // replaces the first
        EXPECT_LE(temporaryClipFiles().size(), before.size() + 1);
    }
    EXPECT_EQ(temporaryClipFiles(), before);
}

TEST(ClipPlayback, PlaysFramesZeroToTwoOnceAndStopsOnTheLast)
{
    ClipWindow window;
    ClipPlayback playback(window);
    window.playback = &playback;
    ASSERT_TRUE(playback.open(GetModuleHandleW(nullptr), kGoodClip));
    ASSERT_TRUE(playback.play(1, MAKELONG(0, 2)));
    ASSERT_TRUE(waitForEnd(playback, 20));
    EXPECT_EQ(window.drawn(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(playback.currentFrame(), 2);
    EXPECT_FALSE(playback.stop()) << "a play that ended by itself has nothing to stop";

    // The last frame stays in the window: probe it at each pixel of the clip.
    HDC dc = GetDC(window.clipWindow());
    for (int y = 0; y < kClipHeight; ++y)
        for (int x = 0; x < kClipWidth; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), expectedPixel(2, x, y)) << x << "," << y;
    ReleaseDC(window.clipWindow(), dc);

    // A second play counts its repetitions afresh.
    ASSERT_TRUE(playback.play(1, MAKELONG(1, 2)));
    ASSERT_TRUE(waitForEnd(playback, 20));
    EXPECT_EQ(window.drawn(), (std::vector<int32_t>{0, 1, 2, 1, 2}));
}

TEST(ClipPlayback, AStopWaitsForTheThreadSoNothingDrawsAfterIt)
{
    ClipWindow window;
    {
        ClipPlayback playback(window);
        window.playback = &playback;
        ASSERT_TRUE(playback.open(GetModuleHandleW(nullptr), kGoodClip));
        EXPECT_FALSE(playback.stop()) << "nothing playing";
        ASSERT_TRUE(playback.play(kRepeatForever, MAKELONG(0, 0xFFFF)));
        std::this_thread::sleep_for(std::chrono::milliseconds(350 * timeScale()));
        EXPECT_TRUE(playback.playing());
        EXPECT_TRUE(playback.stop());
        size_t drawnAtStop = window.drawn().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(300 * timeScale()));
        EXPECT_EQ(window.drawn().size(), drawnAtStop);
        // Destroyed while playing: the destructor waits as well.
        ASSERT_TRUE(playback.play(kRepeatForever, MAKELONG(0, 0xFFFF)));
        window.playback = nullptr;
    }
    size_t drawnAtEnd = window.drawn().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(300 * timeScale()));
    EXPECT_EQ(window.drawn().size(), drawnAtEnd);
}

// A frame that takes longer to draw than a stop waits: the stop returns after a second, the
// thread finishes that frame by itself and draws no other, and the clip is not closed under it.
TEST(ClipPlayback, AStopWaitsASecondAtMostAndTheClipOutlivesTheFrameInDrawing)
{
    ClipWindow window;
    {
        ClipPlayback playback(window);
        window.playback = &playback;
        ASSERT_TRUE(playback.open(GetModuleHandleW(nullptr), kGoodClip));
        window.slowDrawMs = 2500 * timeScale();
        ASSERT_TRUE(playback.play(kRepeatForever, MAKELONG(0, 0xFFFF)));
        ASSERT_TRUE(pumpUntil([&] { return window.inDraw.load(); }, 5000));
        const auto before = std::chrono::steady_clock::now();
        EXPECT_TRUE(playback.stop());
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
        EXPECT_GE(waited, 900);
        EXPECT_LT(waited, 1000 + 500 * timeScale()) << "the stop waits a second at most";
        EXPECT_FALSE(playback.playing());
        EXPECT_TRUE(window.inDraw.load()) << "the frame is still being drawn";
        EXPECT_TRUE(playback.threadDrawing());
        EXPECT_TRUE(playback.player().isOpen());
        // Closing waits for the frame in drawing: the player goes only after it.
        playback.close();
        EXPECT_FALSE(window.inDraw.load()) << "closed under a frame in drawing";
        EXPECT_FALSE(playback.threadDrawing());
        EXPECT_EQ(window.drawn().size(), 1u) << "no frame after the stop";
        window.slowDrawMs = 0;
        window.playback = nullptr;
    }
}

TEST(ClipPlayback, RefusesDamagedAndMissingClipsWithoutLeavingFiles)
{
    ClipWindow window;
    ClipPlayback playback(window);
    std::set<std::wstring> before = temporaryClipFiles();
    EXPECT_FALSE(playback.open(GetModuleHandleW(nullptr), kBrokenClip));
    EXPECT_FALSE(playback.open(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(99)));
    EXPECT_FALSE(playback.open(GetModuleHandleW(nullptr), L"Z:\\no\\such\\clip.avi"));
    EXPECT_FALSE(playback.play(1, MAKELONG(0, 2)));
    EXPECT_EQ(temporaryClipFiles(), before);
    // A clip file opened by its path plays as the resource does.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t path[MAX_PATH];
    ASSERT_NE(GetTempFileNameW(folder, L"CLP", 0, path), 0u);
    HRSRC found = FindResourceW(nullptr, kGoodClip, L"AVI");
    ASSERT_NE(found, nullptr);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found), &written, nullptr);
    CloseHandle(file);
    EXPECT_TRUE(playback.open(GetModuleHandleW(nullptr), path));
    EXPECT_EQ(playback.player().frameCount(), 3);
    playback.close();
    EXPECT_TRUE(DeleteFileW(path)) << "a clip opened from its own file keeps that file";

    // A clip file goes through the same checks as a resource before the library sees it: an
    // 8-bit clip whose palette count runs far past its frame is refused.
    HRSRC eight = FindResourceW(nullptr, MAKEINTRESOURCEW(4), L"AVI");
    ASSERT_NE(eight, nullptr);
    const auto *source = static_cast<const uint8_t *>(LockResource(LoadResource(nullptr, eight)));
    std::vector<uint8_t> hostile(source, source + SizeofResource(nullptr, eight));
    size_t strf = 0;
    for (size_t i = 0; i + 4 <= hostile.size() && !strf; ++i)
        if (std::memcmp(hostile.data() + i, "strf", 4) == 0)
            strf = i + 8;
    ASSERT_NE(strf, 0u);
    const uint32_t colours = 100000;
    std::memcpy(hostile.data() + strf + 32, &colours, 4);
    ASSERT_NE(GetTempFileNameW(folder, L"CLP", 0, path), 0u);
    file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    WriteFile(file, hostile.data(), static_cast<DWORD>(hostile.size()), &written, nullptr);
    CloseHandle(file);
    EXPECT_FALSE(playback.open(GetModuleHandleW(nullptr), path)) << "a hostile palette count";
    EXPECT_FALSE(playback.player().isOpen());
    EXPECT_TRUE(DeleteFileW(path));
}

// A 1024 x 1024 32-bit picture filled with one colour, to draw frames into.
class FramePicture {
public:
    static constexpr int kSide = 1024;
    static constexpr uint32_t kUntouched = 0x00123456;
    FramePicture()
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = kSide;
        bi.bmiHeader.biHeight = -kSide;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        dib_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void **>(&pixels_), nullptr, 0);
        old_ = SelectObject(dc_, dib_);
    }
    ~FramePicture()
    {
        SelectObject(dc_, old_);
        DeleteObject(dib_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    void fill()
    {
        GdiFlush();
        std::fill(pixels_, pixels_ + kSide * kSide, kUntouched);
    }
    // The pixels that are not c (0xRRGGBB).
    int differing(uint32_t c) const
    {
        GdiFlush();
        return static_cast<int>(std::count_if(pixels_, pixels_ + kSide * kSide,
                                              [c](uint32_t p) { return (p & 0xFFFFFF) != c; }));
    }

private:
    HDC dc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t *pixels_ = nullptr;
};

// 1024 x 1024 24-bit clips whose index hands the video library a 4-byte frame, opened by the
// player itself (past the clip checks, which refuse them): a frame of fewer bytes than its
// rows need is not drawn, so nothing is read past the 4 bytes the library read. The whole
// frame of the first clip (3 MB of 0x80) is drawn.
TEST(AviPlayer, DrawsNoFrameOfFewerBytesThanItsRows)
{
    struct Case {
        const char *clip;
        int32_t frames;
        int32_t shortFrame, wholeFrame;  // -1: none
    } cases[] = {{"other_code.avi", 2, 0, 1}, {"two_indexes.avi", 1, 0, -1}};
    FramePicture picture;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clip);
        AviPlayer player;
        ASSERT_TRUE(player.available()) << "avifil32 or msvfw32 missing";
        const std::string path = std::string("Z:") + WORDMERE_CONTROLS_FIXTURES + "/" + c.clip;
        const std::wstring wide(path.begin(), path.end());
        ASSERT_TRUE(player.open(wide.c_str())) << path;
        ASSERT_EQ(player.frameCount(), c.frames);
        ASSERT_EQ(player.width(), FramePicture::kSide);
        picture.fill();
        EXPECT_FALSE(player.drawFrame(picture.dc(), c.shortFrame)) << "a frame of 4 bytes drawn";
        EXPECT_EQ(picture.differing(FramePicture::kUntouched), 0) << "pixels drawn from past the frame";
        if (c.wholeFrame >= 0) {
            EXPECT_TRUE(player.drawFrame(picture.dc(), c.wholeFrame));
            EXPECT_EQ(picture.differing(0x808080), 0);
        }
    }
}

}  // namespace
