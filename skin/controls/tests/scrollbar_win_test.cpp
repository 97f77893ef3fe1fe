// Skinned scroll bars and the interception on real windows, in the three ways the platform
// class makes them work: this program runs the default class itself and runs copies of itself
// that Wine reports as Windows XP (entry patching) and Windows 98 (import patching), each
// copy's version set by its own AppDefaults key.
#include <windows.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "control_factory.h"
#include "fwsubclass.h"
#include "harness_dialog.h"
#include "interception.h"
#include "scroll_model.h"
#include "skin_manager.h"
#include "window_skinner.h"
#include "skin_interface.h"
#include "skin_platform.h"
#include "skin_scrollbar.h"
#include "win_test_support.h"
#include "version_copy_win.h"

namespace {

// Name of the environment variable that sets the mode; runCopy also hands this name to
// runCopyUnderWindowsVersion along with the version it asks for.
const char kModeVariable[] = "WORDMERE_BARS_MODE";

// An unset variable reads as "default", and only that value lets FlatBars and BarsInOtherModes
// run.
std::string mode()
{
    const char *m = std::getenv(kModeVariable);
    return m ? m : "default";
}

// "winxp" and "win98" each expect their own class, and any other value, "default" or a misspelling
// alike, expects kPlatformOtherNt.
int32_t expectedClass()
{
    std::string m = mode();
    return m == "winxp" ? kPlatformWinXp : m == "win98" ? kPlatformWin98 : kPlatformOtherNt;
}

// Scales the timing waits. An unset, non-numeric, zero or negative value gives 1, so "3" turns the
// 700 ms hold into 2100 ms.
int timeScale()
{
    const char *s = std::getenv("WORDMERE_TEST_TIME_SCALE");
    int v = s ? std::atoi(s) : 1;
    return v > 0 ? v : 1;
}

// ---- a window that scrolls as the result list does: keys and the wheel move its bar
// through the platform's functions, and it records the scroll requests it receives.

struct Request {
    // Request code from the low word of wParam; position is the high word read as a signed short,
    // and at is the tick count on arrival, used to time the repeats.
    int code;
    int position;
    DWORD at;
};
// Grows across tests; every test that reads it clears it before its presses.
std::vector<Request> requests;
// Set: the window really scrolls, answering each line and page request by moving its bar.
bool answerByScrolling = false;

// Reads the whole bar but writes back only the position, and leaves the clamping to SetScrollInfo:
// with makeList's 0..99 range and page of 10, a move past the end is expected to stop at 90.
void moveBy(HWND w, int delta)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(w, SB_VERT, &si);
    si.fMask = SIF_POS;
    si.nPos += delta;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
}

// Subclass callback that counts WM_NCPAINT into the int that data points to. It passes every
// message on, so the window behaves as it did without it.
LRESULT countFramePaints(HWND w, UINT msg, WPARAM wp, LPARAM lp, void *data)
{
    if (msg == WM_NCPAINT) {
        ++*static_cast<int *>(data);
    }
    return fwDefSubclassProc(w, msg, wp, lp);
}

LRESULT CALLBACK listProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_VSCROLL: {
        requests.push_back(Request{LOWORD(wp), static_cast<short>(HIWORD(wp)), GetTickCount()});
        // Indexed by request code: SB_LINEUP 0, SB_LINEDOWN 1, SB_PAGEUP 2, SB_PAGEDOWN 3. A line
        // is one item and a page is ten, the same as makeList's nPage.
        const int steps[] = {-1, 1, -10, 10};
        // The code check keeps thumb, top, bottom and end requests (codes 4 and up) out of the
        // four-entry array; those are only recorded.
        if (answerByScrolling && LOWORD(wp) <= SB_PAGEDOWN) {
            moveBy(w, steps[LOWORD(wp)]);
        }
        return 0;
    }
    case WM_KEYDOWN:
        // Keys go through the platform's scroll functions, so the test sees what the interception
        // makes of them. Page Down moves 10, Down moves 1, and every other key is swallowed.
        if (wp == VK_NEXT) {
            moveBy(w, 10);
        } else if (wp == VK_DOWN) {
            moveBy(w, 1);
        }
        return 0;
    case WM_MOUSEWHEEL:
        // Only the sign of the wheel delta counts: one notch down from position 10 gives 13,
        // whatever its size.
        moveBy(w, GET_WHEEL_DELTA_WPARAM(wp) > 0 ? -3 : 3);
        return 0;
    default:
        return DefWindowProcW(w, msg, wp, lp);
    }
}

HWND makeList()
{
    // Registered once per process. If RegisterClassW fails, the flag stays false and the next call
    // tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = listProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"WordmereBarsTestList";
        registered = RegisterClassW(&wc) != 0;
    }
    // A visible popup at a fixed screen place, so the screen pixel checks can read its bar.
    HWND w = CreateWindowExW(0, L"WordmereBarsTestList", L"bars", WS_POPUP | WS_BORDER | WS_VSCROLL | WS_VISIBLE, 40, 40,
                             240, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Range 0..99 with a page of 10 gives positions 0..90; the thumb checks below divide by that
    // 90 and take the thumb's share as 10 in 100.
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    return w;
}

void pumpFor(DWORD ms)
{
    // The wait is checked as a signed difference of tick counts, so it still ends when the tick
    // count wraps. At least one pass always runs, even for 0 ms.
    DWORD end = GetTickCount() + ms;
    do {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        Sleep(5);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

// The vertical bar's rectangle on the screen: the client area's right neighbour.
RECT barOnScreen(HWND w)
{
    // The bar's left edge is the client's right edge in screen coordinates. Its height is the
    // client's, so for these lists, which have no sideways bar, it spans both arrows and the
    // track.
    RECT client;
    GetClientRect(w, &client);
    POINT tl{client.right, 0};
    POINT br{client.right, client.bottom};
    ClientToScreen(w, &tl);
    ClientToScreen(w, &br);
    RECT window;
    GetWindowRect(w, &window);
    return RECT{tl.x, tl.y, window.right - 1, br.y};  // inside the one-pixel border
}

COLORREF screenPixel(int x, int y)
{
    // Reads the screen itself, so the pixel shows only what is visible there; a window on top
    // would be read instead.
    HDC dc = GetDC(nullptr);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
}

// The first bytes of each intercepted function's code, before anything is patched.
struct Entries {
    // bytes[i] holds the 16 bytes at at[i], or stays empty when skinInterceptedEntry gives null
    // for kNames[i]. Both vectors follow kNames' order.
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<const uint8_t *> at;
};
// The ten intercepted functions. The entry-patching checks expect skinPatchedEntryCount to equal
// this count while started.
const char *const kNames[] = {"EnableScrollBar", "GetScrollInfo", "GetScrollPos",   "GetScrollRange", "SetScrollInfo",
                              "SetScrollPos",    "SetScrollRange", "ShowScrollBar", "GetSysColor",    "GetSysColorBrush"};

// Copies the bytes rather than keeping pointers, so a snapshot taken before a shutdown can be
// compared with one taken after.
Entries readEntries()
{
    Entries e;
    for (const char *name : kNames) {
        const auto *p = static_cast<const uint8_t *>(skinInterceptedEntry(name));
        e.at.push_back(p);
        e.bytes.push_back(p ? std::vector<uint8_t>(p, p + 16) : std::vector<uint8_t>());
    }
    return e;
}

// A crash in a window or patch test says where it happened before the process goes.
LONG WINAPI reportCrash(EXCEPTION_POINTERS *e)
{
    // Prints the exception code, the faulting address and the program's own base address, so the
    // fault can be placed relative to the module.
    std::fprintf(stderr, "crash %08lx at %p (module %p):", e->ExceptionRecord->ExceptionCode,
                 e->ExceptionRecord->ExceptionAddress, static_cast<void *>(GetModuleHandleW(nullptr)));
    MEMORY_BASIC_INFORMATION info{};
    const auto *code = static_cast<const uint8_t *>(e->ExceptionRecord->ExceptionAddress);
    // The faulting bytes are read only when the address lies in committed memory, so a jump to an
    // unmapped address does not fault again inside the filter.
    if (VirtualQuery(code, &info, sizeof info) == sizeof info && info.State == MEM_COMMIT) {
        for (int i = 0; i < 16; ++i) {
            std::fprintf(stderr, " %02x", code[i]);
        }
    }
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    // Reports only: the search goes on to the default handling, which ends the process as it would
    // without this filter.
    return EXCEPTION_CONTINUE_SEARCH;
}

class BarsInMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUnhandledExceptionFilter(&reportCrash);
        // Each line out at once, so a run that dies still says how far it came.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        // The variable's value becomes the prefix of each traced line.
        if (const char *trace = std::getenv("WORDMERE_BARS_TRACE")) {
            // The entries as the platform has them, before anything is patched.
            HMODULE user = GetModuleHandleW(L"user32.dll");
            for (const char *name : {"GetSysColor", "GetScrollPos", "ShowScrollBar"}) {
                const auto *p = reinterpret_cast<const uint8_t *>(GetProcAddress(user, name));
                std::fprintf(stderr, "%s %s %p:", trace, name, static_cast<const void *>(p));
                for (int i = 0; p && i < 16; ++i) {
                    std::fprintf(stderr, " %02x", p[i]);
                }
                std::fprintf(stderr, "\n");
            }
        }
        skinControlsUseScrollBars();
        user32_ = GetModuleHandleW(L"user32.dll");
        // Read before the skin starts, so it holds the platform's own GetScrollPos. The import
        // checks expect GetProcAddress to give something else while started, and this address
        // again after a shutdown.
        exportedBefore_ = reinterpret_cast<void *>(GetProcAddress(user32_, "GetScrollPos"));
        ASSERT_TRUE(startWithDefaultSkin());
    }
    // Every test ends with a shutdown, so the tests that stop the skin on purpose start it again
    // before they return.
    void TearDown() override { skinShutdown(); }

    HMODULE user32_ = nullptr;
    void *exportedBefore_ = nullptr;
};

TEST_F(BarsInMode, ThePlatformClassIsTheOneTheVersionGives)
{
    EXPECT_EQ(skinEnginePlatformClass(), expectedClass()) << mode();
}

TEST_F(BarsInMode, SystemColoursComeFromTheSkinsTableWhereIntercepted)
{
    bool intercepted = skinInterceptionFor(skinEnginePlatformClass()) != kInterceptNone;
    COLORREF table1 = skinSystemColor(COLOR_ACTIVECAPTION);  // the table's answer
    // The default skin's table value for the active caption, compared against the platform's own
    // colour in both branches.
    EXPECT_EQ(table1, RGB(0x2F, 0x5D, 0x8C));
    if (intercepted) {
        EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), table1);
        EXPECT_EQ(GetSysColor(40), RGB(0xE9, 0xED, 0xF2)) << "an index out of range answers entry 0";
        // The brush must also come from the table: its logical colour equals the table's entry.
        HBRUSH brush = GetSysColorBrush(COLOR_ACTIVECAPTION);
        LOGBRUSH lb{};
        ASSERT_TRUE(GetObjectW(brush, sizeof lb, &lb));
        EXPECT_EQ(lb.lbColor, table1);
    } else {
        // Without interception, the platform's colour must differ from the table's for this check
        // to mean anything.
        EXPECT_NE(GetSysColor(COLOR_ACTIVECAPTION), table1) << "the platform's own colours stay";
    }
}

TEST_F(BarsInMode, PatchingFollowsTheMode)
{
    SkinInterceptionKind kind = skinInterceptionFor(skinEnginePlatformClass());
    void *exported = reinterpret_cast<void *>(GetProcAddress(user32_, "GetScrollPos"));
    if (kind == kInterceptEntries) {
        // All ten functions are patched in place.
        EXPECT_EQ(skinPatchedEntryCount(), 10);
        Entries patched = readEntries();
        for (size_t i = 0; i < patched.at.size(); ++i) {
            ASSERT_NE(patched.at[i], nullptr) << kNames[i];
            // 0xE9 is the x86 relative jump opcode; each entry now jumps to its replacement.
            EXPECT_EQ(patched.bytes[i][0], 0xE9) << kNames[i] << " starts with a jump";
        }
        // Shut down: every entry gets its bytes back; start again: patched again.
        skinShutdown();
        Entries restored = readEntries();
        EXPECT_EQ(skinPatchedEntryCount(), 0);
        // skinStartup returns 1 when it starts.
        ASSERT_EQ(skinStartup(GetModuleHandleW(nullptr)), 1);
        EXPECT_EQ(skinPatchedEntryCount(), 10) << "a new start patches again";
        for (size_t i = 0; i < restored.at.size(); ++i) {
            // The snapshot taken after shutdown has no jump, while a fresh read after the new
            // start does.
            EXPECT_NE(restored.bytes[i][0], 0xE9) << kNames[i];
            EXPECT_EQ(readEntries().bytes[i][0], 0xE9) << kNames[i];
        }
        skinShutdown();
        Entries again = readEntries();
        // Compares all 16 bytes of every entry across two shutdowns, so each restore puts the same
        // bytes back.
        EXPECT_EQ(again.bytes, restored.bytes) << "byte for byte, twice";
        // Started again so that TearDown's shutdown has a running skin to stop.
        ASSERT_EQ(skinStartup(GetModuleHandleW(nullptr)), 1);
    } else if (kind == kInterceptImports) {
        // Import patching answers GetProcAddress with the replacement, yet writes no entry's code.
        EXPECT_NE(exported, exportedBefore_) << "GetProcAddress answers the replacement";
        EXPECT_EQ(skinPatchedEntryCount(), 0);
        // A module loaded as a data file is left alone; loaded as a program module it is patched.
        HMODULE data = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        // Only the load as a data file is checked here; it must still succeed while patched.
        EXPECT_NE(data, nullptr);
        if (data) {
            FreeLibrary(data);
        }
        // A loader function handed out while patched is the replacement; called after the
        // shutdown it still loads.
        using LoadW = HMODULE(WINAPI *)(LPCWSTR);
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        // Fetched while patched, so it is the replacement loader; it is kept and called after the
        // shutdown.
        auto handedOut = reinterpret_cast<LoadW>(reinterpret_cast<void *>(GetProcAddress(kernel, "LoadLibraryW")));
        ASSERT_NE(handedOut, nullptr);
        skinShutdown();
        EXPECT_EQ(reinterpret_cast<void *>(GetProcAddress(user32_, "GetScrollPos")), exportedBefore_)
            << "shutdown gives the tables back";
        EXPECT_NE(reinterpret_cast<void *>(handedOut), reinterpret_cast<void *>(GetProcAddress(kernel, "LoadLibraryW")))
            << "the loader handed out while patched is the replacement";
        HMODULE loaded = handedOut(L"comctl32.dll");
        EXPECT_NE(loaded, nullptr) << "the loader handed out while patched, called after the shutdown";
        if (loaded) FreeLibrary(loaded);
        // Started again for the following check and for TearDown.
        ASSERT_EQ(skinStartup(GetModuleHandleW(nullptr)), 1);
        EXPECT_NE(reinterpret_cast<void *>(GetProcAddress(user32_, "GetScrollPos")), exportedBefore_);
    } else {
        // No interception on this class: the export is unchanged and no entry is patched.
        EXPECT_EQ(exported, exportedBefore_);
        EXPECT_EQ(skinPatchedEntryCount(), 0);
    }
}

// Another in-process patcher that chains onto a patched entry, as instrumentation does: it
// moves the entry's first instruction (our jump) into a block of its own that counts the
// call and goes on, and writes its own jump over the entry.
class ChainedPatch {
public:
    // The block increments count, then jumps to wherever the entry's own jump went. The entry then
    // jumps to the block, so every call passes through both.
    explicit ChainedPatch(uint8_t *entry) : entry_(entry)
    {
        block_ = static_cast<uint8_t *>(VirtualAlloc(nullptr, 64, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        // With no block, or an entry that does not start with a jump, chained_ stays false, and
        // chained() reports the failure.
        if (!block_ || entry_[0] != 0xE9) {
            return;
        }
        // The five bytes, opcode and 32-bit displacement, that unchain writes back.
        std::memcpy(saved_, entry_, 5);
        int32_t rel;
        std::memcpy(&rel, entry_ + 1, 4);
        // A relative jump lands at the address after the instruction plus the displacement: an
        // entry at 0x1000 holding displacement 0x200 goes to 0x1205.
        const uint32_t target = address(entry_) + 5 + static_cast<uint32_t>(rel);
        uint8_t *p = block_;
        *p++ = 0xFF;  // inc dword ptr [count]
        *p++ = 0x05;
        put(p, address(&count));
        *p++ = 0xE9;  // the moved jump, to where it went before
        // put has moved p past the displacement's first byte, so address(p) + 4 is the end of this
        // jump, the base that its displacement counts from.
        put(p, target - (address(p) + 4));
        uint8_t jump[5] = {0xE9};
        const uint32_t toBlock = address(block_) - (address(entry_) + 5);
        std::memcpy(jump + 1, &toBlock, 4);
        // chained_ is true only if the write went through.
        chained_ = write(jump);
    }
    ~ChainedPatch()
    {
        // Unchains before freeing, so the entry never jumps into released memory.
        unchain();
        if (block_) VirtualFree(block_, 0, MEM_RELEASE);
    }
    bool chained() const { return chained_; }
    void unchain()
    {
        // If restoring fails, chained_ stays true and a later call tries again.
        if (chained_) chained_ = !write(saved_);
    }
    // Written by the block's machine code, not by C++, hence volatile.
    volatile LONG count = 0;

private:
    static uint32_t address(const volatile void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
    static void put(uint8_t *&p, uint32_t v)
    {
        std::memcpy(p, &v, 4);
        p += 4;
    }
    // Makes the five entry bytes writable, copies, puts the old protection back, and flushes the
    // instruction cache so the new jump is the one executed.
    bool write(const uint8_t *bytes)
    {
        DWORD old = 0;
        if (!VirtualProtect(entry_, 5, PAGE_EXECUTE_READWRITE, &old)) return false;
        std::memcpy(entry_, bytes, 5);
        VirtualProtect(entry_, 5, old, &old);
        FlushInstructionCache(GetCurrentProcess(), entry_, 5);
        return true;
    }
    uint8_t *entry_;
    uint8_t *block_ = nullptr;
    uint8_t saved_[5] = {};
    bool chained_ = false;
};

// A window with no scroll handling of its own, so every answer below comes from the scroll
// functions alone.
LRESULT CALLBACK plainProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, msg, wp, lp); }

TEST_F(BarsInMode, AStopAfterAnotherPatcherChainedOnLeavesEveryFunctionWorking)
{
    if (skinInterceptionFor(skinEnginePlatformClass()) != kInterceptEntries) {
        GTEST_SKIP() << "only entries are patched in place";
    }
    // Read through the real functions, and it must differ from the skin's colour so the test can
    // tell which one answered after the stop.
    const COLORREF platformCaption = skinRealScrollFunctions().getSysColor(COLOR_ACTIVECAPTION);
    ASSERT_NE(platformCaption, skinSystemColor(COLOR_ACTIVECAPTION)) << "the skin must change the colour it is read by";
    std::vector<std::unique_ptr<ChainedPatch>> chains;
    for (const char *name : kNames) {
        // Writable: ChainedPatch writes its own jump over the entry.
        auto *entry = const_cast<uint8_t *>(static_cast<const uint8_t *>(skinInterceptedEntry(name)));
        ASSERT_NE(entry, nullptr) << name;
        chains.push_back(std::make_unique<ChainedPatch>(entry));
        ASSERT_TRUE(chains.back()->chained()) << name;
    }
    skinShutdown();
    // The test expects a shutdown not to restore entries whose first bytes another patcher now
    // owns, so all ten stay counted.
    EXPECT_EQ(skinPatchedEntryCount(), 10) << "entries that another patcher chained onto stay patched";

    WNDCLASSW wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"WordmereBarsTestPlain";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, wc.lpszClassName, L"plain", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 200, nullptr,
                             nullptr, wc.hInstance, nullptr);
    ASSERT_NE(w, nullptr);
    // Every function, through the chain, the stopped replacement and the stub.
    EXPECT_TRUE(SetScrollRange(w, SB_VERT, 0, 99, FALSE));
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_PAGE;
    si.nPage = 10;
    SetScrollInfo(w, SB_VERT, &si, FALSE);
    SetScrollPos(w, SB_VERT, 30, FALSE);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 30);
    int low = -1, high = -1;
    EXPECT_TRUE(GetScrollRange(w, SB_VERT, &low, &high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 99);
    si.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(w, SB_VERT, &si));
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_EQ(si.nPos, 30);
    EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH);
    EXPECT_TRUE(ShowScrollBar(w, SB_HORZ, FALSE));
    // The bit can only clear if the call reached the platform's ShowScrollBar through the chain.
    EXPECT_EQ(GetWindowLongW(w, GWL_STYLE) & WS_HSCROLL, 0) << "the platform's ShowScrollBar ran";
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), platformCaption) << "the platform's colour once stopped";
    LOGBRUSH lb{};
    ASSERT_TRUE(GetObjectW(GetSysColorBrush(COLOR_ACTIVECAPTION), sizeof lb, &lb));
    EXPECT_EQ(lb.lbColor, platformCaption);
    DestroyWindow(w);
    for (size_t i = 0; i < chains.size(); ++i) {
        // Each count of at least one shows the call went through the other patcher's block before
        // reaching the stopped replacement.
        EXPECT_GE(chains[i]->count, 1) << kNames[i] << " went through the other patcher's block";
    }

    // Once the other patcher leaves, a new start and stop give every entry back.
    for (auto &chain : chains) {
        chain->unchain();
    }
    // With the chains gone, a new start patches the entries in place again and serves the table's
    // colour.
    ASSERT_TRUE(startWithDefaultSkin());
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0x2F, 0x5D, 0x8C)) << "served again";
    skinShutdown();
    EXPECT_EQ(skinPatchedEntryCount(), 0);
    for (const auto &bytes : readEntries().bytes) {
        EXPECT_NE(bytes[0], 0xE9);
    }
    // Started again so that TearDown's shutdown has a running skin to stop.
    ASSERT_TRUE(startWithDefaultSkin());
}

TEST_F(BarsInMode, TheBarFollowsKeysAndTheWheelAndIsDrawnFromTheSkin)
{
    HWND w = makeList();
    ASSERT_NE(w, nullptr);
    // skinAttachScrollBars returns 1 when it attaches; whether a skinned bar is actually made
    // depends on the platform class.
    ASSERT_EQ(skinAttachScrollBars(w, SB_VERT), 1);
    bool skinned = skinPlatformHasSkinnedScrollBars(skinEnginePlatformClass());
    EXPECT_EQ(skinScrollBarHas(w), skinned) << mode();
    // Lets the window paint before keys and the wheel move its bar.
    pumpFor(300);

    SendMessageW(w, WM_KEYDOWN, VK_NEXT, 0);
    // Page Down in listProc moves by 10, from 0.
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 10);
    SendMessageW(w, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 13);
    SetScrollPos(w, SB_VERT, 200, TRUE);
    // 99 - 10 + 1 = 90, the first position of the last page.
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 90) << "the position stops at the last page";
    // A new position redraws the bar alone, not the whole frame.
    int framePaints = 0;
    ASSERT_TRUE(fwAddSubclass(w, countFramePaints, &framePaints));
    SetScrollPos(w, SB_VERT, 45, TRUE);
    // Fields in order: cbSize, fMask, nMin, nMax, nPage, nPos, nTrackPos. The range is read and
    // written back unchanged; a skinned bar is expected not to repaint the frame for it.
    SCROLLINFO range{sizeof range, SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(w, SB_VERT, &range);
    SetScrollInfo(w, SB_VERT, &range, TRUE);
    if (skinned) {
        EXPECT_EQ(framePaints, 0);
    }
    fwRemoveSubclass(w, countFramePaints, &framePaints);
    pumpFor(300);
    saveShot(w, "bar-" + mode() + ".bmp");

    if (skinned) {
        // The skin's bar: 16-pixel arrows, the track's face and the normal thumb's fill.
        RECT bar = barOnScreen(w);
        // Geometry: the track is the bar less two 16-pixel arrows, the thumb takes 10 of 100, and
        // position p puts its top p/90 of the way along. For a 296-pixel bar: space 264, thumb 26,
        // and position 45 puts the thumb 16 + 119 pixels down.
        int x = (bar.left + bar.right) / 2;
        int space = (bar.bottom - bar.top) - 32;
        int thumb = MulDiv(10, space, 100);
        int start = bar.top + 16 + MulDiv(45, space - thumb, 90);
        EXPECT_EQ(screenPixel(x, start + thumb / 2), RGB(0xB7, 0xC3, 0xD0)) << "thumb";
        EXPECT_EQ(screenPixel(x, bar.top + 16 + 3), RGB(0xF0, 0xF2, 0xF5)) << "track before the thumb";
        EXPECT_EQ(screenPixel(x, bar.bottom - 16 - 3), RGB(0xF0, 0xF2, 0xF5)) << "track after the thumb";
    }
    DestroyWindow(w);
}

// The pointer going from one window's bar straight onto another's: the first window's hover
// timer stops with its hot state (a timer still set is killed once more by KillTimer).
TEST_F(BarsInMode, TheHoverTimerOfABarStopsWhenThePointerMovesToAnotherWindowsBar)
{
    if (!skinPlatformHasSkinnedScrollBars(skinEnginePlatformClass())) {
        GTEST_SKIP() << "the platform's own bars on this class";
    }
    HWND first = makeList();
    HWND second = makeList();
    ASSERT_TRUE(first && second);
    // Moved apart so that the two bars are separate places on the screen.
    MoveWindow(second, 320, 40, 240, 300, TRUE);
    ASSERT_EQ(skinAttachScrollBars(first, SB_VERT), 1);
    ASSERT_EQ(skinAttachScrollBars(second, SB_VERT), 1);
    pumpFor(100);
    const auto hoverOver = [](HWND w) {
        const RECT bar = barOnScreen(w);
        const POINT at{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
        SetCursorPos(at.x, at.y);
        // The move is sent directly rather than waited for as input, so the bar sees the pointer
        // at once.
        SendMessageW(w, WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(at.x, at.y));
    };
    hoverOver(first);
    hoverOver(second);
    // KillTimer fails when no such timer is set, so FALSE means the first window's timer was
    // already stopped when the pointer reached the second bar.
    EXPECT_FALSE(KillTimer(first, skinbar::kScrollHoverTimer)) << "the first bar's hover timer runs on";
    // TRUE means the bar now under the pointer still has its hover timer.
    EXPECT_TRUE(KillTimer(second, skinbar::kScrollHoverTimer)) << "the hot bar's hover timer";
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST_F(BarsInMode, ClicksSendTheRightRequestsWithRepeatAndSnapBack)
{
    if (!skinPlatformHasSkinnedScrollBars(skinEnginePlatformClass())) {
        GTEST_SKIP() << "the platform's own bars on this class";
    }
    HWND w = makeList();
    ASSERT_EQ(skinAttachScrollBars(w, SB_VERT), 1);
    // Position 45 puts the thumb mid-bar, with track on both sides of it.
    SetScrollPos(w, SB_VERT, 45, TRUE);
    pumpFor(200);
    RECT bar = barOnScreen(w);
    int x = (bar.left + bar.right) / 2;
    auto press = [&](int y) {
        requests.clear();
        SetCursorPos(x, y);
        SendMessageW(w, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, y));
    };
    auto release = [&]() { SendMessageW(w, WM_LBUTTONUP, 0, 0); };

    // Arrows send line requests; the release ends the scroll.
    press(bar.bottom - 5);
    release();
    // An immediate release gives exactly two requests, the line request and the end, with no
    // repeat.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].code, SB_LINEDOWN);
    EXPECT_EQ(requests[1].code, SB_ENDSCROLL);
    press(bar.top + 5);
    release();
    EXPECT_EQ(requests[0].code, SB_LINEUP);

    // Holding the track: one request at once, the next after the delay, then at the interval.
    press(bar.bottom - 16 - 4);
    pumpFor(700 * timeScale());
    release();
    std::vector<DWORD> pages;
    for (const Request &r : requests) {
        if (r.code == SB_PAGEDOWN) {
            pages.push_back(r.at);
        }
    }
    // 700 ms gives the first page, one more after 300 ms, then roughly seven at 55 ms.
    ASSERT_GE(pages.size(), 3u);
    EXPECT_GE(pages[1] - pages[0], 300u) << "the repeat waits 300 ms";
    // The system keeps a timer's cadence: a tick handled late is followed by one handled early,
    // so single gaps can be short while the repeats as a whole keep to the interval.
    ASSERT_GE(pages.size(), 4u);
    // The gaps are counted from the first repeat to the last; nine pages make seven gaps.
    const DWORD repeats = static_cast<DWORD>(pages.size() - 2);
    const DWORD meanGap = (pages.back() - pages[1]) / repeats;
    EXPECT_GE(meanGap, 50u) << "every 55 ms, over " << repeats << " repeats";
    EXPECT_LE(meanGap, 110u * static_cast<DWORD>(timeScale())) << "every 55 ms, over " << repeats << " repeats";
    EXPECT_EQ(requests.back().code, SB_ENDSCROLL);

    // Dragging the thumb: tracks while near the bar, snaps back far from it.
    int space = (bar.bottom - bar.top) - 32;
    int thumb = MulDiv(10, space, 100);
    int start = bar.top + 16 + MulDiv(45, space - thumb, 90);
    press(start + thumb / 2);
    // Forty pixels below, on the bar's own column: the thumb tracks, past 45.
    POINT closeBy{x, start + thumb / 2 + 40};
    ScreenToClient(w, &closeBy);
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(closeBy.x, closeBy.y));
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().code, SB_THUMBTRACK);
    EXPECT_GT(requests.back().position, 45);
    // Two hundred pixels to the side counts as far from the bar, so the thumb goes back to 45.
    POINT farAway{x + 200, start + thumb / 2 + 40};
    ScreenToClient(w, &farAway);
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(farAway.x, farAway.y));
    EXPECT_EQ(requests.back().code, SB_THUMBTRACK);
    EXPECT_EQ(requests.back().position, 45) << "the thumb went back to where it started";
    release();
    ASSERT_GE(requests.size(), 2u);
    // The release gives the final position, then the end.
    EXPECT_EQ(requests[requests.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(requests.back().code, SB_ENDSCROLL);
    DestroyWindow(w);
}

TEST_F(BarsInMode, AHeldTrackPressPagesUntilTheThumbReachesThePointer)
{
    if (!skinPlatformHasSkinnedScrollBars(skinEnginePlatformClass())) {
        GTEST_SKIP() << "the platform's own bars on this class";
    }
    HWND w = makeList();
    ASSERT_EQ(skinAttachScrollBars(w, SB_VERT), 1);
    // The list now moves its bar on each page request, so the thumb walks towards the pointer.
    answerByScrolling = true;
    // Resets the flag on any way out of the test, early assertion returns included.
    struct Quiet {
        ~Quiet() { answerByScrolling = false; }
    } quiet;
    SetScrollPos(w, SB_VERT, 0, TRUE);
    pumpFor(200);
    RECT bar = barOnScreen(w);
    const int x = (bar.left + bar.right) / 2;
    const int space = (bar.bottom - bar.top) - 32;
    const int thumb = MulDiv(10, space, 100);
    const int pointer = bar.top + 16 + space * 6 / 10;  // on the track, well above its end
    // The same geometry as the drawing checks: true when the pointer's row lies within the thumb
    // drawn at pos.
    auto thumbHolds = [&](int pos) {
        const int start = bar.top + 16 + MulDiv(pos, space - thumb, 90);
        return pointer >= start && pointer < start + thumb;
    };
    requests.clear();
    SetCursorPos(x, pointer);
    SendMessageW(w, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, pointer));
    // Long enough for every page to the end and more; it must stop on its own before.
    const DWORD until = GetTickCount() + 1500 * timeScale();
    while (!thumbHolds(GetScrollPos(w, SB_VERT)) && static_cast<int>(until - GetTickCount()) > 0) {
        pumpFor(20);
    }
    ASSERT_TRUE(thumbHolds(GetScrollPos(w, SB_VERT))) << "position " << GetScrollPos(w, SB_VERT);
    const size_t pagesAtStop = requests.size();
    pumpFor(500);  // nine more repeat periods
    EXPECT_EQ(requests.size(), pagesAtStop) << "no page once the thumb is under the pointer";
    const int stoppedAt = GetScrollPos(w, SB_VERT);
    EXPECT_LT(stoppedAt, 90) << "it did not page to the end";
    EXPECT_TRUE(thumbHolds(stoppedAt));
    // Until the release, every request is a page down; the end comes only with the release.
    for (const Request &r : requests) {
        EXPECT_EQ(r.code, SB_PAGEDOWN);
    }
    SendMessageW(w, WM_LBUTTONUP, 0, 0);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().code, SB_ENDSCROLL);
    // The release gives the mouse back.
    EXPECT_NE(GetCapture(), w);

    // Taking the bars away during a press gives the mouse back.
    SendMessageW(w, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, bar.bottom - 5));
    EXPECT_EQ(GetCapture(), w);
    // skinScrollBarUninstall returns 0 here.
    EXPECT_EQ(skinScrollBarUninstall(w), 0);
    EXPECT_NE(GetCapture(), w) << "uninstalled during a press";
    DestroyWindow(w);
}

TEST_F(BarsInMode, ASkinnedEditsBarFollowsTypingWhereTheEditMovesItItself)
{
    skinInstallControls();
    ASSERT_EQ(skinSetDefaultDialog(L"Dialog"), 1);
    HWND dialog = createHarnessDialog(GetModuleHandleW(nullptr), nullptr, 40, 40);
    ASSERT_NE(dialog, nullptr);
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                                240, 330, 160, 60, dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The edit is made after the dialog, so it is skinned through the dialog's skinner with the
    // dialog's definition.
    WindowSkinner *dialogSkinner = SkinManager::instance().findSkinner(dialog);
    ASSERT_NE(dialogSkinner, nullptr);
    dialogSkinner->skinChild(edit, dialogSkinner->definition());
    pumpFor(300);
    const bool skinned = skinPlatformHasSkinnedScrollBars(skinEnginePlatformClass());
    EXPECT_EQ(skinScrollBarHas(edit), skinned) << mode();
    // Thirty typed lines: the edit scrolls its own bar to the caret.
    for (int line = 0; line < 30; ++line) {
        SendMessageW(edit, WM_CHAR, 'w', 1);
        SendMessageW(edit, WM_CHAR, VK_RETURN, 1);
    }
    pumpFor(300);
    SCROLLINFO real{};
    real.cbSize = sizeof real;
    real.fMask = SIF_ALL;
    // Reads through the real functions when there are any, so the answer is the platform's bar and
    // not the skin's copy.
    ASSERT_TRUE(skinRealScrollFunctions().getScrollInfo ? skinRealScrollFunctions().getScrollInfo(edit, SB_VERT, &real)
                                                        : GetScrollInfo(edit, SB_VERT, &real));
    EXPECT_GT(real.nPos, 0) << "the edit scrolled";
    // Only on the Windows 98 and ME classes is the skinned copy compared with the real bar.
    if (skinned && (skinEnginePlatformClass() == kPlatformWin98 || skinEnginePlatformClass() == kPlatformWinMe)) {
        SCROLLINFO copy{};
        copy.cbSize = sizeof copy;
        copy.fMask = SIF_ALL;
        // The skinned bar's own values, to be compared with the platform's.
        ASSERT_TRUE(skinSbGetScrollInfo(edit, SB_VERT, &copy));
        EXPECT_EQ(copy.nPos, real.nPos) << "the skinned bar follows the caret";
        EXPECT_EQ(copy.nMax, real.nMax);
        EXPECT_EQ(copy.nPage, real.nPage);
        saveShot(dialog, "edit-bar-" + mode() + ".bmp");
    }
    DestroyWindow(dialog);
}

// Codes of the WM_HSCROLL requests that sidewaysProc receives; cleared before the presses.
std::vector<int> sidewaysRequests;

LRESULT CALLBACK sidewaysProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_HSCROLL) {
        sidewaysRequests.push_back(LOWORD(wp));
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

TEST_F(BarsInMode, ARightToLeftWindowHasItsBarOnTheLeftAndItsSidewaysBarMirrored)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = sidewaysProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"WordmereBarsTestRtl";
    RegisterClassW(&wc);
    // WS_EX_LAYOUTRTL mirrors the window, so the vertical bar belongs on the left.
    HWND w = CreateWindowExW(WS_EX_LAYOUTRTL, wc.lpszClassName, L"rtl", WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                             300, 40, 240, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(skinScrollBarInstall(w), 1);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    si.nMax = 99;
    si.nPage = 10;
    // Both bars get 0..99 with a page of 10.
    skinSbSetScrollInfo(w, SB_VERT, &si, TRUE);
    skinSbSetScrollInfo(w, SB_HORZ, &si, TRUE);
    // The pointer is moved away, so no part of either bar is drawn hot.
    SetCursorPos(5, 5);
    RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    pumpFor(300);
    saveShot(w, "bars-rtl-" + mode() + ".bmp");

    // Screen places worked out here: a one-pixel border, 16-pixel bars and arrows.
    RECT win;
    GetWindowRect(w, &win);
    const int bar = 16, arrow = 16;
    // With a 1-pixel border and 16-pixel bars, the vertical bar runs from the top down to the
    // sideways bar, and the sideways bar from the vertical bar to the right edge.
    const RECT vertical{win.left + 1, win.top + 1, win.left + 1 + bar, win.bottom - 1 - bar};
    const RECT sideways{win.left + 1 + bar, win.bottom - 1 - bar, win.right - 1, win.bottom - 1};
    const int middleY = (sideways.top + sideways.bottom) / 2;
    // Eight pixels in is the middle of the 16-pixel bar.
    EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(vertical.left + 8, (vertical.top + vertical.bottom) / 2)), HTVSCROLL);
    EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(win.right - 1 - 8, (vertical.top + vertical.bottom) / 2)), HTCLIENT)
        << "the right edge is the client's";
    EXPECT_EQ(screenPixel(vertical.left + 8, vertical.bottom - arrow - 4), RGB(0xF0, 0xF2, 0xF5)) << "the vertical track, on the left";

    // Position 0 puts the sideways thumb at the right, after the first arrow there.
    const int space = (sideways.right - sideways.left) - 2 * arrow;
    const int thumb = MulDiv(10, space, 100);
    EXPECT_EQ(screenPixel(sideways.right - 1 - arrow - thumb / 2, middleY), RGB(0xB7, 0xC3, 0xD0)) << "thumb at the right";
    EXPECT_EQ(screenPixel(sideways.left + arrow + 4, middleY), RGB(0xF0, 0xF2, 0xF5)) << "track at the left";

    // The right arrow is the first one: it asks for the line towards the start.
    sidewaysRequests.clear();
    // Each press and release gives two requests, so the line requests sit at indices 0 and 2.
    SendMessageW(w, WM_NCLBUTTONDOWN, HTHSCROLL, MAKELPARAM(sideways.right - 5, middleY));
    SendMessageW(w, WM_LBUTTONUP, 0, 0);
    SendMessageW(w, WM_NCLBUTTONDOWN, HTHSCROLL, MAKELPARAM(sideways.left + 5, middleY));
    SendMessageW(w, WM_LBUTTONUP, 0, 0);
    ASSERT_EQ(sidewaysRequests.size(), 4u);
    EXPECT_EQ(sidewaysRequests[0], SB_LINELEFT);
    EXPECT_EQ(sidewaysRequests[2], SB_LINERIGHT);
    DestroyWindow(w);
}

// Without a ScrollBar object in the skin the bars take the system's look; in the flat styles
// the arrow's glyph goes through a mask: the text colour on the face, swapped while pressed.
TEST(FlatBars, ArrowGlyphsAreDrawnThroughAMaskAndSwapWhilePressed)
{
    // Runs in the default mode only, not again in each copy.
    if (mode() != "default") {
        GTEST_SKIP() << "the default mode runs it";
    }
    HWND w = makeList();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(skinScrollBarInstall(w), 1);
    ASSERT_EQ(skinScrollBarSetStyle(w, SB_VERT, kSkinScrollFlat), 1);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    si.nMax = 99;
    si.nPage = 10;
    skinSbSetScrollInfo(w, SB_VERT, &si, TRUE);
    RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    pumpFor(200);
    const RECT bar = barOnScreen(w);
    // The arrow's size comes from the system metrics, as the system look uses them.
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const POINT glyph{(bar.left + bar.right) / 2, bar.top + arrow / 2};
    const POINT corner{bar.left + 1, bar.top + 1};
    const COLORREF text = GetSysColor(COLOR_BTNTEXT), face = GetSysColor(COLOR_BTNFACE);
    // Text and face must differ, or the swap while pressed could not be seen.
    ASSERT_NE(text, face);
    EXPECT_EQ(screenPixel(glyph.x, glyph.y), text) << "the glyph";
    EXPECT_EQ(screenPixel(corner.x, corner.y), face) << "the arrow's face";
    SetCursorPos(glyph.x, glyph.y);
    // A press on the up arrow's glyph.
    SendMessageW(w, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(glyph.x, glyph.y));
    pumpFor(100);
    EXPECT_EQ(screenPixel(glyph.x, glyph.y), face) << "pressed: the glyph in the face colour";
    EXPECT_EQ(screenPixel(corner.x, corner.y), text) << "pressed: the face in the glyph's";
    SendMessageW(w, WM_LBUTTONUP, 0, 0);
    pumpFor(100);
    EXPECT_EQ(screenPixel(glyph.x, glyph.y), text) << "released";
    saveShot(w, "bar-flat.bmp");
    DestroyWindow(w);
}

// Runs this program again under another name whose AppDefaults key gives the Windows version.
int runCopy(const std::string &version, const std::wstring &filter)
{
    // The mode variable's name goes with the version, so the copy reads the mode it was started
    // for.
    return runCopyUnderWindowsVersion(version, filter, kModeVariable);
}

TEST(BarsInOtherModes, WindowsXpPatchesEntriesAndWindows98PatchesImports)
{
    // Only the default run starts copies, so a copy never starts copies of its own.
    if (mode() != "default") {
        GTEST_SKIP() << "a copy runs only its own mode";
    }
    // A return of 0 means the copy's BarsInMode tests all passed.
    EXPECT_EQ(runCopy("winxp", L"BarsInMode.*"), 0) << "the tests failed under Windows XP";
    EXPECT_EQ(runCopy("win98", L"BarsInMode.*"), 0)
        << "the tests failed under Windows 98";
}

}  // namespace
