// Under Wine: a caption part tells its window of the mouse (3025 to 3030) and asks it for its
// tooltip text (3032) with SendMessage, and the window's handler may change the skin (every
// part is made anew), take the skinner off or destroy the window, from inside the
// notification; the minimised caption that stands in for a minimised frame passes the mouse
// on to the frame's parts the same way. Nothing freed in the meantime may be touched
// afterwards. While a fixture runs, every small block (an object) is made on a page of its own
// in a reserved arena; while a case runs, a block given back keeps its page, made
// inaccessible, so that a read or a write through a stale pointer faults: the fault is counted
// and the page opened again so that the program goes on to the end of the case, which fails.
// Larger blocks given back are filled with a pattern and held instead of freed, and the case
// fails when a held block was written to.
#include <windows.h>
#include <malloc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "frame_skinner.h"
#include "minimised_caption.h"
#include "skin_definitions.h"
#include "skin_interface.h"
#include "skin_manager.h"
#include "skin_test_support.h"
#include "window_skinner.h"

namespace {

// One lock for the arena and the held blocks (the engine's threads allocate too).
std::atomic_flag gLock = ATOMIC_FLAG_INIT;
struct Locked {
    Locked()
    {
        while (gLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Locked() { gLock.clear(std::memory_order_release); }
};

// The arena of small blocks: a page each, never used twice, so a stale pointer never reaches
// a newer block.
constexpr size_t kPage = 4096;
constexpr size_t kArenaPages = 16384;  // 64 MiB of address space; a case takes about a thousand
char *gArena = nullptr;
size_t gArenaUsed = 0;
std::atomic<bool> gGuarding{false};
// The pages given back while a case watched: inaccessible until the fixture ends.
constexpr size_t kMaxShut = 1 << 16;
size_t gShut[kMaxShut];
size_t gShutCount = 0;

bool inArena(const void *p)
{
    const auto *c = static_cast<const char *>(p);
    return gArena != nullptr && c >= gArena && c < gArena + kArenaPages * kPage;
}

char *pageOf(const void *p)
{
    const size_t index = static_cast<size_t>(static_cast<const char *>(p) - gArena) / kPage;
    return gArena + index * kPage;
}

void *takePage()
{
    Locked hold;
    if (gArena == nullptr || gArenaUsed == kArenaPages) return nullptr;
    char *page = gArena + gArenaUsed * kPage;
    if (VirtualAlloc(page, kPage, MEM_COMMIT, PAGE_READWRITE) == nullptr) return nullptr;
    ++gArenaUsed;
    return page;
}

// The held heap blocks of an armed check.
constexpr unsigned char kFreedFill = 0xDD;
constexpr size_t kMaxHeld = 1 << 16;
struct HeldBlock {
    void *at;
    size_t size;
};
HeldBlock gHeld[kMaxHeld];
size_t gHeldCount = 0;
std::atomic<bool> gArmed{false};

void giveBack(void *p)
{
    if (p == nullptr) return;
    if (inArena(p)) {
        Locked hold;
        DWORD was = 0;
        if (gArmed.load() && gShutCount < kMaxShut) {
            gShut[gShutCount++] = static_cast<size_t>(pageOf(p) - gArena) / kPage;
            VirtualProtect(pageOf(p), kPage, PAGE_NOACCESS, &was);
        } else {
            VirtualFree(pageOf(p), kPage, MEM_DECOMMIT);
        }
        return;
    }
    if (gArmed.load()) {
        Locked hold;
        if (gHeldCount < kMaxHeld) {
            const size_t size = _msize(p);
            std::memset(p, kFreedFill, size);
            gHeld[gHeldCount++] = HeldBlock{p, size};
            return;
        }
    }
    std::free(p);
}

void *take(size_t size)
{
    if (gGuarding.load() && size <= kPage) {
        if (void *p = takePage()) return p;
    }
    if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Faults while armed: a touch of a shut page, or a read through a pointer found in a held
// block. The system may swallow a fault inside a window procedure, so they are counted before
// anything else; a shut page is opened again so that the case runs on to its end.
std::atomic<int> gFaults{0};
void *gFaultHandler = nullptr;
LONG CALLBACK countFault(EXCEPTION_POINTERS *e)
{
    const EXCEPTION_RECORD *r = e->ExceptionRecord;
    if (r->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) return EXCEPTION_CONTINUE_SEARCH;
    ++gFaults;
    const auto *at = reinterpret_cast<const void *>(r->NumberParameters >= 2 ? r->ExceptionInformation[1] : 0);
    if (!inArena(at)) return EXCEPTION_CONTINUE_SEARCH;
    DWORD was = 0;
    if (VirtualProtect(pageOf(at), kPage, PAGE_READWRITE, &was)) return EXCEPTION_CONTINUE_EXECUTION;
    // A page given back outside a case: committed again (zeros) so the count is reported.
    return VirtualAlloc(pageOf(at), kPage, MEM_COMMIT, PAGE_READWRITE) != nullptr ? EXCEPTION_CONTINUE_EXECUTION
                                                                               : EXCEPTION_CONTINUE_SEARCH;
}

// From here on, small blocks are made in the arena, and faults on it are counted.
void startGuarding()
{
    if (gArena == nullptr) {
        gArena = static_cast<char *>(VirtualAlloc(nullptr, kArenaPages * kPage, MEM_RESERVE, PAGE_NOACCESS));
    }
    gFaults = 0;
    gFaultHandler = AddVectoredExceptionHandler(1, &countFault);
    gGuarding = true;
}

// Small blocks go to the heap again; the pages shut by the cases are given up. Answers the
// faults counted outside the cases (a stale pointer used after a case, in the tear-down).
int stopGuarding()
{
    gGuarding = false;
    {
        Locked hold;
        for (size_t i = 0; i < gShutCount; ++i) VirtualFree(gArena + gShut[i] * kPage, kPage, MEM_DECOMMIT);
        gShutCount = 0;
    }
    if (gFaultHandler != nullptr) RemoveVectoredExceptionHandler(gFaultHandler);
    gFaultHandler = nullptr;
    return gFaults.load();
}

// From here on, blocks given back are kept shut (arena) or filled and held (heap), and faults
// counted.
void arm()
{
    gFaults = 0;
    gArmed = true;
}

// Frees the held blocks; answers how many were written to after they were given back, and
// adds the faults.
size_t disarm()
{
    gArmed = false;
    size_t touched = static_cast<size_t>(gFaults.exchange(0));
    Locked hold;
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
enum class Reaction { ChangeSkin, Detach, Destroy };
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
        } else if (gHandler.reaction == Reaction::Detach) {
            skinDetachWindow(w);
        } else {
            DestroyWindow(w);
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

// The middle of the frame's caption button of that name, in the frame's window coordinates
// at the size the frame has.
POINT buttonInWindow(HWND frame, const char *name)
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
    return POINT{(b->rect.left + b->rect.right) / 2 + dx, (b->rect.top + b->rect.bottom) / 2};
}

// The same point on the screen.
POINT buttonOnScreen(HWND frame, const char *name)
{
    RECT r{};
    GetWindowRect(frame, &r);
    const POINT p = buttonInWindow(frame, name);
    return POINT{r.left + p.x, r.top + p.y};
}

class PartNotification : public ::testing::Test {
protected:
    void SetUp() override
    {
        startGuarding();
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
        EXPECT_EQ(stopGuarding(), 0) << "freed blocks touched outside the cases";
    }
    // A skinned frame made anew and minimised; its minimised caption, once it stands in for it
    // (the test display has no task bar), else null.
    HWND minimisedStandIn()
    {
        if (IsWindow(frame_)) DestroyWindow(frame_);
        pump();
        frame_ = makeFrame();
        if (frame_ == nullptr || skinApplyToFrame(frame_, L"MainFrame") != 1) return nullptr;
        ShowWindow(frame_, SW_SHOW);
        pump();
        ShowWindow(frame_, SW_MINIMIZE);
        const DWORD limit = GetTickCount() + 10000;
        while (static_cast<LONG>(limit - GetTickCount()) > 0) {
            pump();
            auto standIn = static_cast<HWND>(GetPropW(frame_, kMinimisedCaptionProp));
            if (standIn != nullptr && IsWindowVisible(standIn)) return standIn;
            Sleep(20);
        }
        return nullptr;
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

// The minimised caption stands in for a minimised frame where no task bar shows it and passes
// the mouse on to the frame's parts: a button down or a pointer move on its Close button tells
// the frame, whose handler takes the skinner off or destroys the frame. Either ends the
// stand-in inside the call, and the stand-in touches nothing of itself afterwards.
TEST_F(PartNotification, AMinimisedCaptionWhoseHandlerDetachesOrDestroysTouchesNothingFreed)
{
    struct Case {
        const char *what;
        UINT message;  // sent to the stand-in at the Close button
        WPARAM keys;
        UINT notification;
        Reaction reaction;
    } cases[] = {
        {"button down, skinner detached", WM_LBUTTONDOWN, MK_LBUTTON, 3026, Reaction::Detach},
        {"pointer move, skinner detached", WM_MOUSEMOVE, 0, 3025, Reaction::Detach},
        {"button down, frame destroyed", WM_LBUTTONDOWN, MK_LBUTTON, 3026, Reaction::Destroy},
        {"pointer move, frame destroyed", WM_MOUSEMOVE, 0, 3025, Reaction::Destroy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HWND standIn = minimisedStandIn();
        ASSERT_NE(standIn, nullptr) << "no minimised caption stood in for the minimised frame";
        // The stand-in has the minimised frame's size: its points are the frame's.
        const POINT at = buttonInWindow(frame_, "Close");
        gHandler = Handler{c.notification, c.reaction, 0, 0};
        arm();
        SendMessageW(standIn, c.message, c.keys, MAKELPARAM(at.x, at.y));
        const size_t touched = disarm();
        EXPECT_EQ(gHandler.reacted, 1) << "the notification never came";
        EXPECT_EQ(gHandler.part, kCloseButtonId) << "told by another part than the Close button";
        EXPECT_EQ(touched, 0u) << "freed blocks written to, or faults reading through them";
        EXPECT_FALSE(IsWindow(standIn)) << "the minimised caption stays without its frame's skinner";
        EXPECT_EQ(IsWindow(frame_) != FALSE, c.reaction == Reaction::Detach);
        if (GetCapture() != nullptr) ReleaseCapture();
        pump();
    }
}

}  // namespace
