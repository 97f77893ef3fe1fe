// Under Wine: the caption buttons of a skinned frame show the engine's tooltip. The pointer,
// moved by real input onto a button, arms it; after the skin's show delay it shows the text the
// window gives in its answer to the tooltip text request (message 3032), or the button's own
// text from the skin when the window gives none; it is framed by the skin's Tooltip picture on
// the screen, and it goes when the pointer leaves the button.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "control_factory.h"
#include "input_script_win.h"
#include "screenshot_win.h"
#include "skin_definitions.h"
#include "skin_manager.h"
#include "skin_tooltip.h"
#include "window_skinner.h"
#include "win_test_support.h"

namespace {

using input_script::InputScript;
using input_script::moveTo;
using input_script::pollFor;
using input_script::waitFor;

constexpr wchar_t kFrameClass[] = L"WordmereCaptionTooltipTest";
constexpr wchar_t kOwnersText[] = L"Close the test window";
// The default skin's tooltip frame: a one-pixel border around its fill (draw_pictures.sh).
constexpr COLORREF kTooltipBorder = RGB(0x5A, 0x6B, 0x7D);
constexpr COLORREF kTooltipFill = RGB(0xFF, 0xFF, 0xF4);

std::atomic<int> gRequests{0};
std::atomic<UINT> gRequestedPart{0};
UINT gAnsweredPart = 0;
// What the window puts in the record's text pointer instead of filling its buffer, when set:
// values that are no text (the callback mark, a resource id without a module).
LPWSTR gAnsweredPointer = nullptr;

// Answers the text request for one part only, with its own text in the record's buffer.
LRESULT CALLBACK frameProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == kPartTooltipText) {
        ++gRequests;
        gRequestedPart = static_cast<UINT>(wp);
        auto *record = reinterpret_cast<NMTTDISPINFOW *>(lp);
        if (record != nullptr && wp == gAnsweredPart && record->hdr.code == TTN_GETDISPINFOW) {
            if (gAnsweredPointer != nullptr)
                record->lpszText = gAnsweredPointer;
            else
                lstrcpynW(record->szText, kOwnersText, 80);
        }
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

class CaptionTooltip : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        skinInstallControls();
        ASSERT_TRUE(startWithDefaultSkin());
        WNDCLASSW wc{};
        wc.lpfnWndProc = frameProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kFrameClass;
        RegisterClassW(&wc);
        frame_ = CreateWindowExW(0, kFrameClass, L"Wordmere", WS_OVERLAPPEDWINDOW, 120, 90, 420, 320, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(frame_, nullptr);
        ASSERT_EQ(skinApplyToFrame(frame_, L"MainFrame"), 1);
        ShowWindow(frame_, SW_SHOW);
        SetForegroundWindow(frame_);
        SetActiveWindow(frame_);
        waitFor([&] { return GetActiveWindow() == frame_; }, 3000);
        input_script::pump(300);
        definition_ = dynamic_cast<const FrameWndDefinition *>(SkinManager::instance().findObject("MainFrame"));
        ASSERT_NE(definition_, nullptr);
    }
    void TearDown() override
    {
        if (IsWindow(frame_)) DestroyWindow(frame_);
        pump();
        while (skinIsStarted()) skinShutdown();
    }
    const AreaDefinition *button(const char *name) const
    {
        return dynamic_cast<const AreaDefinition *>(definition_->findChild(name));
    }
    // A caption button's centre on the screen (the buttons follow the right edge).
    POINT centreOf(const AreaDefinition &b) const
    {
        RECT w{};
        GetWindowRect(frame_, &w);
        const int dx = (w.right - w.left) - definition_->referenceWidth();
        return POINT{w.left + (b.rect.left + b.rect.right) / 2 + dx, w.top + (b.rect.top + b.rect.bottom) / 2};
    }

    HWND frame_ = nullptr;
    const FrameWndDefinition *definition_ = nullptr;
};

TEST_F(CaptionTooltip, ShownAfterTheDelayWithTheOwnersTextAndHiddenWhenThePointerLeaves)
{
    const AreaDefinition *close = button("Close");
    const AreaDefinition *minimise = button("Minimize");
    ASSERT_TRUE(close && minimise);
    ASSERT_NE(close->partId, minimise->partId) << "the default skin's buttons share their part id";
    EXPECT_STREQ(minimise->tooltip, "Minimize");
    gAnsweredPart = static_cast<UINT>(close->partId);
    SkinTooltip &tooltip = SkinTooltip::instance();
    ASSERT_NE(tooltip.window(), nullptr);
    const HWND tip = tooltip.window();
    RECT client{};
    GetClientRect(frame_, &client);
    MapWindowPoints(frame_, nullptr, reinterpret_cast<POINT *>(&client), 2);
    const POINT inClient{(client.left + client.right) / 2, (client.top + client.bottom) / 2};

    struct Seen {
        bool shown = false, hiddenAfterLeaving = false;
        DWORD delay = 0;
        RECT place{};
        Screenshot shot;
    };
    // Onto the button, then (once shown) into the client area.
    const auto hover = [&](const AreaDefinition &b, Seen &seen) {
        InputScript input([&] {
            moveTo(inClient.x, inClient.y);
            const POINT at = centreOf(b);
            moveTo(at.x - 3, at.y);
            const DWORD start = GetTickCount();
            moveTo(at.x, at.y);
            seen.shown = pollFor([&] { return IsWindowVisible(tip) != FALSE; });
            seen.delay = GetTickCount() - start;
            if (!seen.shown) return;
            GetWindowRect(tip, &seen.place);
            pollFor([&] {
                seen.shot = Screenshot();
                return seen.shot.at(seen.place.left, seen.place.top) == kTooltipBorder;
            });
            moveTo(inClient.x, inClient.y);
            seen.hiddenAfterLeaving = pollFor([&] { return IsWindowVisible(tip) == FALSE; });
        });
        ASSERT_TRUE(input.finish());
    };

    Seen onClose;
    hover(*close, onClose);
    onClose.shot.save(WORDMERE_GUI_ARTIFACTS, "caption-tooltip");
    ASSERT_TRUE(onClose.shown) << "no tooltip over the Close button";
    EXPECT_GE(onClose.delay, static_cast<DWORD>(tooltip.definition().showDelay) - 150) << "shown before its delay";
    EXPECT_GT(gRequests.load(), 0) << "the window was not asked for the text";
    EXPECT_EQ(gRequestedPart.load(), static_cast<UINT>(close->partId));
    EXPECT_EQ(tooltip.text(), std::u16string(kOwnersText, kOwnersText + lstrlenW(kOwnersText)));
    EXPECT_EQ(onClose.shot.at(onClose.place.left, onClose.place.top), kTooltipBorder);
    EXPECT_EQ(onClose.shot.at(onClose.place.left + 1, onClose.place.top + 1), kTooltipFill);
    EXPECT_TRUE(onClose.hiddenAfterLeaving) << "the tooltip stayed after the pointer left the button";

    // No answer from the window: the button's own text from the skin.
    Seen onMinimise;
    hover(*minimise, onMinimise);
    ASSERT_TRUE(onMinimise.shown) << "no tooltip over the Minimize button";
    EXPECT_EQ(tooltip.text(), u"Minimize");
    EXPECT_TRUE(onMinimise.hiddenAfterLeaving);

    // An answer whose text pointer holds no text: the button's own text, nothing read there.
    gAnsweredPart = static_cast<UINT>(minimise->partId);
    for (LPWSTR answer : {LPSTR_TEXTCALLBACKW, MAKEINTRESOURCEW(7)}) {
        SCOPED_TRACE(reinterpret_cast<UINT_PTR>(answer));
        gAnsweredPointer = answer;
        Seen seen;
        hover(*minimise, seen);
        ASSERT_TRUE(seen.shown) << "no tooltip over the Minimize button";
        EXPECT_EQ(tooltip.text(), u"Minimize");
        EXPECT_EQ(gRequestedPart.load(), static_cast<UINT>(minimise->partId));
    }
    gAnsweredPointer = nullptr;
}

}  // namespace
