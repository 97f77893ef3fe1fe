// Under Wine: a caption part tells its window of the mouse (3025 to 3030) and asks it for its
// tooltip text (3032) with SendMessage, and the window's handler may change the skin (every
// part is made anew) or take the skinner off, from inside the notification. Nothing freed in
// the meantime may be touched afterwards: while a case runs, every block given back to the heap
// is filled with a pattern and held instead of freed, and the case fails when a held block was
// written to or a read through one faulted.
#include <windows.h>
#include <malloc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "frame_skinner.h"
#include "skin_definitions.h"
#include "skin_interface.h"
#include "skin_manager.h"
#include "skin_test_support.h"
#include "window_skinner.h"

namespace {

// The held blocks of an armed check.
constexpr unsigned char kFreedFill = 0xDD;
constexpr size_t kMaxHeld = 1 << 16;
struct HeldBlock {
    void *at;
    size_t size;
};
HeldBlock gHeld[kMaxHeld];
size_t gHeldCount = 0;
std::atomic<bool> gArmed{false};
std::atomic_flag gHeldLock = ATOMIC_FLAG_INIT;

void giveBack(void *p)
{
    if (p == nullptr) return;
    if (gArmed.load()) {
        while (gHeldLock.test_and_set(std::memory_order_acquire)) {
        }
        if (gHeldCount < kMaxHeld) {
            const size_t size = _msize(p);
            std::memset(p, kFreedFill, size);
            gHeld[gHeldCount++] = HeldBlock{p, size};
            gHeldLock.clear(std::memory_order_release);
            return;
        }
        gHeldLock.clear(std::memory_order_release);
    }
    std::free(p);
}

void *take(size_t size)
{
    if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Faults while armed: a read through a pointer found in a held block faults, and the system
// may swallow a fault inside a window procedure, so they are counted before anything else.
std::atomic<int> gFaults{0};
void *gFaultHandler = nullptr;
LONG CALLBACK countFault(EXCEPTION_POINTERS *e)
{
    if (e->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) ++gFaults;
    return EXCEPTION_CONTINUE_SEARCH;
}

// From here on, blocks given back are filled and held, and faults counted.
void arm()
{
    gFaults = 0;
    gFaultHandler = AddVectoredExceptionHandler(1, &countFault);
    gArmed = true;
}

// Frees the held blocks; answers how many were written to after they were given back, and
// adds the faults.
size_t disarm()
{
    gArmed = false;
    if (gFaultHandler != nullptr) RemoveVectoredExceptionHandler(gFaultHandler);
    gFaultHandler = nullptr;
    size_t touched = static_cast<size_t>(gFaults.load());
    for (size_t i = 0; i < gHeldCount; ++i) {
        const auto *bytes = static_cast<const unsigned char *>(gHeld[i].at);
        for (size_t j = 0; j < gHeld[i].size; ++j) {
            if (bytes[j] != kFreedFill) {
                ++touched;
                break;
            }
        }
        std::free(gHeld[i].at);
    }
    gHeldCount = 0;
    return touched;
}

}  // namespace

void *operator new(size_t size) { return take(size); }
void *operator new[](size_t size) { return take(size); }
void operator delete(void *p) noexcept { giveBack(p); }
void operator delete[](void *p) noexcept { giveBack(p); }
void operator delete(void *p, size_t) noexcept { giveBack(p); }
void operator delete[](void *p, size_t) noexcept { giveBack(p); }

namespace {

constexpr wchar_t kFrameClass[] = L"WordmerePartNotificationTest";
// The default skin's Close button (skin/default/skin.txt).
constexpr WPARAM kCloseButtonId = 1001;

std::wstring skinPath(const char *file)
{
    const std::string path = defaultSkinPath(file);
    return std::wstring(path.begin(), path.end());
}

// What the window does when a notification comes.
enum class Reaction { ChangeSkin, Detach };
struct Handler {
    UINT notification = 0;
    Reaction reaction = Reaction::ChangeSkin;
    int reacted = 0;
    WPARAM part = 0;  // the id of the part that told
};
Handler gHandler;
bool gVariantNext = true;

LRESULT CALLBACK frameProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == gHandler.notification && gHandler.reacted == 0) {
        ++gHandler.reacted;
        gHandler.part = wp;
        if (gHandler.reaction == Reaction::ChangeSkin) {
            skinOpenFile(skinPath(gVariantNext ? "variant.gvf" : "skin.gvf").c_str());
            gVariantNext = !gVariantNext;
        } else {
            skinDetachWindow(w);
        }
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

HWND makeFrame()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = frameProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kFrameClass;
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, kFrameClass, L"Wordmere", WS_OVERLAPPEDWINDOW, 100, 80, 400, 300, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// The screen point at the middle of the frame's caption button of that name.
POINT buttonOnScreen(HWND frame, const char *name)
{
    const auto *d = dynamic_cast<const FrameWndDefinition *>(SkinManager::instance().findObject("MainFrame"));
    const auto *b = d ? dynamic_cast<const AreaDefinition *>(d->findChild(name)) : nullptr;
    if (b == nullptr) {
        ADD_FAILURE() << "the default skin's main frame has no " << name;
        return POINT{0, 0};
    }
    RECT r{};
    GetWindowRect(frame, &r);
    const int dx = (r.right - r.left) - d->referenceWidth();
    return POINT{r.left + (b->rect.left + b->rect.right) / 2 + dx, r.top + (b->rect.top + b->rect.bottom) / 2};
}

class PartNotification : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(skinStartup(GetModuleHandleW(nullptr)), 1);
        ASSERT_EQ(skinOpenFile(skinPath("skin.gvf").c_str()), 1);
        gVariantNext = true;
        frame_ = makeFrame();
        ASSERT_NE(frame_, nullptr);
        ASSERT_EQ(skinApplyToFrame(frame_, L"MainFrame"), 1);
        ShowWindow(frame_, SW_SHOW);
        SetForegroundWindow(frame_);
        SetActiveWindow(frame_);
        pump();
        // The frame paints itself active once it knows it is.
        SendMessageW(frame_, WM_NCACTIVATE, TRUE, 0);
    }
    void TearDown() override
    {
        gHandler = Handler();
        if (GetCapture() == frame_) ReleaseCapture();
        if (IsWindow(frame_)) DestroyWindow(frame_);
        pump();
        while (skinIsStarted()) skinShutdown();
    }
    HWND frame_ = nullptr;
};

// The mouse on a caption button: the notification's handler changes the skin or detaches the
// skinner, and the part and the frame go on safely (the window keeps running).
TEST_F(PartNotification, AHandlerThatChangesTheSkinOrDetachesTouchesNothingFreed)
{
    struct Case {
        const char *what;
        UINT message;  // sent to the frame at the Close button
        UINT notification;
        Reaction reaction;
    } cases[] = {
        {"button down, skin changed", WM_NCLBUTTONDOWN, 3026, Reaction::ChangeSkin},
        {"pointer move, skin changed", WM_NCMOUSEMOVE, 3025, Reaction::ChangeSkin},
        {"button down, skinner detached", WM_NCLBUTTONDOWN, 3026, Reaction::Detach},
        {"pointer move, skinner detached", WM_NCMOUSEMOVE, 3025, Reaction::Detach},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (SkinManager::instance().findSkinner(frame_) == nullptr) {
            ASSERT_EQ(skinApplyToFrame(frame_, L"MainFrame"), 1);
            SendMessageW(frame_, WM_NCACTIVATE, TRUE, 0);
        }
        const POINT at = buttonOnScreen(frame_, "Close");
        gHandler = Handler{c.notification, c.reaction, 0, 0};
        arm();
        SendMessageW(frame_, c.message, HTCAPTION, MAKELPARAM(at.x, at.y));
        const size_t touched = disarm();
        EXPECT_EQ(gHandler.reacted, 1) << "the notification never came";
        EXPECT_EQ(gHandler.part, kCloseButtonId) << "told by another part than the Close button";
        EXPECT_EQ(touched, 0u) << "freed blocks written to, or faults reading through them";
        if (GetCapture() == frame_) ReleaseCapture();
        pump();
        EXPECT_TRUE(IsWindow(frame_));
    }
}

// The tooltip asks a part for its text when the show delay ends; the window's answer to the
// request (3032) may change the skin and so let the part go while it asks.
TEST_F(PartNotification, ATooltipRequestWhoseHandlerChangesTheSkin)
{
    WindowSkinner *skinner = SkinManager::instance().findSkinner(frame_);
    ASSERT_NE(skinner, nullptr);
    SkinPart *close = nullptr;
    for (const auto &part : skinner->parts()) {
        if (part->definition() != nullptr && std::strcmp(part->definition()->name(), "Close") == 0) close = part.get();
    }
    ASSERT_NE(close, nullptr);
    gHandler = Handler{3032, Reaction::ChangeSkin, 0, 0};
    arm();
    const std::wstring text = close->tooltipText(0, 0);
    const size_t touched = disarm();
    EXPECT_EQ(gHandler.reacted, 1);
    EXPECT_EQ(touched, 0u) << "freed blocks written to, or faults reading through them";
    EXPECT_EQ(text, L"Close") << "the part's own text, which the window did not replace";
}

}  // namespace
