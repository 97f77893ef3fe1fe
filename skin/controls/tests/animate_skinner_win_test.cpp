// Under Wine: the harness dialog's animation control skinned with the default skin plays the
// test program's three-frame "AVI" resource itself: start and stop notifications to the
// dialog, a play of repeat 1 that ends on its last frame without a stop notification (the
// frame's pixels probed on the screen against the formula the clip was written with), stops
// that answer while nothing plays, and no temporary clip file left behind, also for a clip the
// library cannot play.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "animate_skinner.h"
#include "control_factory.h"
#include "harness_dialog.h"
#include "harness_fixture.h"
#include "skin_codes.h"
#include "skin_interface.h"
#include "skin_manager.h"
#include "win_test_support.h"
#include "wine_waits.h"

namespace {

constexpr int kClipWidth = 5, kClipHeight = 3;
const wchar_t *const kGoodClip = MAKEINTRESOURCEW(1);
const wchar_t *const kBrokenClip = MAKEINTRESOURCEW(2);
// A 24-bit clip whose bitmap header claims 1 GiB, and one whose index gives each frame 4 bytes;
// 1024 x 1024 clips whose index the video library reads otherwise than a careless reader: a
// 4-byte frame coded "00wb", a first index of 4-byte frames before an honest second one, and
// an entry of a stream the clip does not have (the library stops the program on it).
const wchar_t *const kHostileClips[] = {MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(7),
                                        MAKEINTRESOURCEW(8), MAKEINTRESOURCEW(9)};

COLORREF clipPixel(int frame, int x, int y) { return RGB(50 * x + 10, 80 * y + 20, 100 * frame + 30); }

class AnimateControl : public HarnessDialogTest {
protected:
    void SetUp() override
    {
        HarnessDialogTest::SetUp();
        if (HasFatalFailure()) return;
        animation_ = item(kHarnessAnimate);
        skinner_ = dynamic_cast<AnimateSkinner *>(SkinManager::instance().findSkinner(animation_));
        ASSERT_NE(skinner_, nullptr) << "no animation skinner (is the video library missing?)";
    }
    // The animation control's notifications to the dialog so far.
    std::vector<int> notifications() const
    {
        std::vector<int> codes;
        for (const auto &n : log_.notifications)
            if (n.first == kHarnessAnimate) codes.push_back(n.second);
        return codes;
    }
    LRESULT send(UINT message, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(animation_, message, wp, lp); }
    bool waitForEnd() { return pumpUntil([&] { return !skinner_->playing(); }, 20000); }
    // Every pixel of the control's client area, row by row.
    std::vector<COLORREF> controlPixels() const
    {
        RECT client;
        GetClientRect(animation_, &client);
        std::vector<COLORREF> pixels;
        HDC dc = GetDC(animation_);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(animation_, dc);
        return pixels;
    }

    HWND animation_ = nullptr;
    AnimateSkinner *skinner_ = nullptr;
};

TEST_F(AnimateControl, ResourceClipPlaysOnceToItsLastFrameAndStopsWhenAsked)
{
    const std::set<std::wstring> before = temporaryClipFiles();
    ASSERT_EQ(send(ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)), reinterpret_cast<LPARAM>(kGoodClip)), 1);
    RECT client;
    GetClientRect(animation_, &client);
    EXPECT_EQ(client.right, kClipWidth) << "the control takes the clip's size";
    EXPECT_EQ(client.bottom, kClipHeight);

    ASSERT_EQ(send(ACM_PLAY, 1, MAKELONG(0, 2)), 1);
    EXPECT_EQ(notifications(), std::vector<int>{ACN_START});
    ASSERT_TRUE(waitForEnd()) << "the play of repeat 1 never ended";
    EXPECT_EQ(skinner_->currentFrame(), 2);
    EXPECT_EQ(notifications(), std::vector<int>{ACN_START}) << "a play that ends by itself sends no stop";
    EXPECT_EQ(send(ACM_STOP), 1);
    EXPECT_EQ(notifications(), std::vector<int>{ACN_START}) << "nothing was playing";
    // The last frame stays on the screen, also after a repaint.
    InvalidateRect(animation_, nullptr, TRUE);
    UpdateWindow(animation_);
    HDC dc = GetDC(animation_);
    for (int y = 0; y < kClipHeight; ++y)
        for (int x = 0; x < kClipWidth; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), clipPixel(2, x, y)) << x << "," << y;
    ReleaseDC(animation_, dc);
    saveShot(dialog_, "animate-last-frame.bmp");

    // A start before the clip (top bit set) is frame 0, an end beyond it the last frame.
    log_.notifications.clear();
    ASSERT_EQ(send(ACM_PLAY, 1, MAKELONG(0xFFFF, 50)), 1);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(skinner_->currentFrame(), 2);

    // Played forever and stopped: both notifications, in order.
    log_.notifications.clear();
    ASSERT_EQ(send(ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF)), 1);
    pumpFor(400);
    EXPECT_TRUE(skinner_->playing());
    EXPECT_EQ(send(ACM_STOP), 1);
    EXPECT_FALSE(skinner_->playing());
    EXPECT_EQ(notifications(), (std::vector<int>{ACN_START, ACN_STOP}));

    // Closing the clip, and a clip the library cannot play, leave no file behind.
    EXPECT_EQ(send(ACM_OPENW, 0, 0), 1);
    EXPECT_EQ(send(ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)), reinterpret_cast<LPARAM>(kBrokenClip)), 0);
    EXPECT_EQ(send(ACM_PLAY, 1, MAKELONG(0, 2)), 0) << "nothing to play";
    EXPECT_EQ(temporaryClipFiles(), before) << "a temporary clip file is left behind";
}

// Clips whose frames the video library would draw from far past their bytes: refused when
// opened, so nothing plays or is painted from them (the control keeps its size and every
// pixel it showed), and no temporary file stays behind.
TEST_F(AnimateControl, ClipsThatLeadThePlayerPastTheirFramesAreRefused)
{
    const std::set<std::wstring> before = temporaryClipFiles();
    RECT size;
    GetClientRect(animation_, &size);
    ASSERT_GT(size.right, 0);
    ASSERT_GT(size.bottom, 0);
    const std::vector<COLORREF> shown = controlPixels();
    for (const wchar_t *clip : kHostileClips) {
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(clip));
        EXPECT_EQ(send(ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)), reinterpret_cast<LPARAM>(clip)), 0);
        EXPECT_EQ(send(ACM_PLAY, 1, MAKELONG(0, 2)), 0) << "nothing to play";
        pumpFor(300);
        InvalidateRect(animation_, nullptr, TRUE);
        UpdateWindow(animation_);
        EXPECT_FALSE(skinner_->playing());
        RECT now;
        GetClientRect(animation_, &now);
        EXPECT_TRUE(EqualRect(&now, &size)) << "the control took the clip's size";
        EXPECT_EQ(controlPixels(), shown) << "a frame was drawn";
    }
    saveShot(dialog_, "animate-hostile-clips.bmp");
    EXPECT_EQ(temporaryClipFiles(), before) << "a temporary clip file is left behind";
}

// ffmpeg's decode of a test clip (frames of rows of R, G, B from the top), read through the
// drive Wine maps the root on.
std::vector<uint8_t> decodedClip(const char *name)
{
    std::ifstream in(std::string("Z:") + WORDMERE_CONTROLS_FIXTURES + "/" + name + ".rgb", std::ios::binary);
    EXPECT_TRUE(in) << name << ".rgb is missing: the build decodes the clip with ffmpeg";
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The 8-bit clips the system's animation control plays, run-length and plain with a palette,
// each frame played into the skinned control and probed at every pixel
// against ffmpeg's decode of the clip.
TEST_F(AnimateControl, EightBitAndRunLengthClipsPlayFrameByFrame)
{
    struct Case {
        const char *name;
        int id;
        int width, height, frames;
    } cases[] = {{"rle8", 3, 8, 6, 3}, {"palette8", 4, 8, 6, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> decoded = decodedClip(c.name);
        ASSERT_EQ(decoded.size(), static_cast<size_t>(c.width * c.height * 3 * c.frames));
        ASSERT_EQ(send(ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)),
                       reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(c.id))),
                  1);
        RECT client;
        GetClientRect(animation_, &client);
        ASSERT_EQ(client.right, c.width);
        ASSERT_EQ(client.bottom, c.height);
        for (int k = 0; k < c.frames; ++k) {
            ASSERT_EQ(send(ACM_PLAY, 1, MAKELONG(k, k)), 1);
            ASSERT_TRUE(waitForEnd());
            ASSERT_EQ(skinner_->currentFrame(), k);
            InvalidateRect(animation_, nullptr, TRUE);
            UpdateWindow(animation_);
            HDC dc = GetDC(animation_);
            int differing = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const uint8_t *rgb = decoded.data() + ((k * c.height + y) * c.width + x) * 3;
                    differing += GetPixel(dc, x, y) != RGB(rgb[0], rgb[1], rgb[2]);
                }
            ReleaseDC(animation_, dc);
            EXPECT_EQ(differing, 0) << "frame " << k;
        }
        saveShot(dialog_, std::string("animate-") + c.name + ".bmp");
    }
}

TEST_F(AnimateControl, DestroyedWhilePlayingStopsItsThreadFirst)
{
    ASSERT_EQ(send(ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)), reinterpret_cast<LPARAM>(kGoodClip)), 1);
    ASSERT_EQ(send(ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF)), 1);
    pumpFor(300);
    const std::set<std::wstring> files = temporaryClipFiles();
    DestroyWindow(dialog_);
    dialog_ = nullptr;
    pumpFor(300);
    EXPECT_EQ(SkinManager::instance().findSkinner(animation_), nullptr);
    EXPECT_LE(temporaryClipFiles().size(), files.size());
}

}  // namespace
