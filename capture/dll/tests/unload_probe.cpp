// The library unloaded from a running process while another thread is inside one of its
// replacements. The probe loads the real tchk.dll, lets it patch its own text-output functions
// (SetAllTextHooks) and calls TabbedTextOutW on a second thread. The probe has put a jump of its
// own at that function's entry before the load, so the library's replacement, calling what it
// saved there, reaches the probe's held call: that thread stays inside the replacement while the
// main thread calls FreeLibrary. The held call gives the unload time to finish before it returns
// into the library; an unload that does not wait for it has unmapped the library by then (the
// held call then ends the probe with kUnloadedUnderACall rather than return into nothing).
// Afterwards every entry must hold its bytes from before the load, and the functions must work.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "unload_probe.h"

using namespace tchk_test;

namespace {

#ifndef TCHK_BUILD_TIME_SCALE
#define TCHK_BUILD_TIME_SCALE 1
#endif

constexpr int kJumpSize = 7;
// How long the held call lets an unload that does not wait for it finish. The library waits far
// longer for a call in flight.
constexpr DWORD kGraceMs = 200 * TCHK_BUILD_TIME_SCALE;
constexpr DWORD kLimitMs = 20000 * TCHK_BUILD_TIME_SCALE;

struct Function {
    const wchar_t* module;
    const char* name;
};

// The twelve functions the library patches; BitBlt's entry is the last it restores.
const Function kFunctions[] = {
    {L"gdi32.dll", "BitBlt"},          {L"gdi32.dll", "TextOutA"},
    {L"gdi32.dll", "TextOutW"},        {L"gdi32.dll", "ExtTextOutA"},
    {L"gdi32.dll", "ExtTextOutW"},     {L"gdi32.dll", "GetCharacterPlacementW"},
    {L"gdi32.dll", "GetCharacterPlacementA"}, {L"user32.dll", "TabbedTextOutW"},
    {L"user32.dll", "DrawTextW"},      {L"user32.dll", "DrawTextExW"},
    {L"user32.dll", "DrawTextA"},      {L"user32.dll", "DrawTextExA"},
};
constexpr int kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];

struct Entry {
    const char* name = nullptr;
    BYTE* at = nullptr;
    BYTE before[kJumpSize] = {};
};
Entry g_entries[kFunctionCount];
constexpr int kBitBlt = 0;
constexpr int kTabbed = 7;

BYTE g_heldJump[kJumpSize];  // the probe's own jump at TabbedTextOutW
HANDLE g_inFlight = nullptr;
HANDLE g_freed = nullptr;

void fail(UnloadProbeResult code, const char* what) {
    std::fprintf(stderr, "unload probe: %s (%d)\n", what, code);
    std::fflush(stderr);
    ExitProcess(code);
}

bool writeCode(BYTE* at, const BYTE* bytes) {
    DWORD old = 0;
    if (!VirtualProtect(at, kJumpSize, PAGE_EXECUTE_READWRITE, &old)) return false;
    std::memcpy(at, bytes, kJumpSize);
    VirtualProtect(at, kJumpSize, old, &old);
    FlushInstructionCache(GetCurrentProcess(), at, kJumpSize);
    return true;
}

bool holds(const Entry& e, const BYTE* bytes) { return std::memcmp(e.at, bytes, kJumpSize) == 0; }

// Stands for TabbedTextOutW behind the library's replacement: the thread stays inside the
// replacement until the unload has restored the entries and then for the grace time.
LONG WINAPI heldTabbedTextOut(HDC, int, int, LPCWSTR, int, int, const INT*, int) {
    SetEvent(g_inFlight);
    const DWORD start = GetTickCount();
    while (!holds(g_entries[kBitBlt], g_entries[kBitBlt].before)) {
        if (GetTickCount() - start > kLimitMs) fail(kNeverRestored, "the unload did not restore BitBlt's entry");
        Sleep(1);
    }
    if (WaitForSingleObject(g_freed, kGraceMs) == WAIT_OBJECT_0)
        fail(kUnloadedUnderACall, "FreeLibrary returned while this call was inside the library");
    return 0;
}

DWORD WINAPI drawTabbed(void* dc) {
    TabbedTextOutW(static_cast<HDC>(dc), 0, 0, L"word", 4, 0, nullptr, 0);
    return 0;
}

std::wstring besideProbe(const wchar_t* name) {
    wchar_t exe[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

}  // namespace

int wmain() {
    for (int i = 0; i < kFunctionCount; ++i) {
        Entry& e = g_entries[i];
        e.name = kFunctions[i].name;
        e.at = reinterpret_cast<BYTE*>(GetProcAddress(GetModuleHandleW(kFunctions[i].module), e.name));
        if (!e.at) fail(kNotPatched, e.name);
    }
    Entry& tabbed = g_entries[kTabbed];
    BYTE original[kJumpSize];
    std::memcpy(original, tabbed.at, kJumpSize);
    WORD cs = 0;
    __asm__ volatile("mov %%cs, %0" : "=r"(cs));
    const DWORD target = static_cast<DWORD>(reinterpret_cast<uintptr_t>(&heldTabbedTextOut));
    g_heldJump[0] = 0xEA;
    std::memcpy(g_heldJump + 1, &target, 4);
    std::memcpy(g_heldJump + 5, &cs, 2);
    if (!writeCode(tabbed.at, g_heldJump)) fail(kNotPatched, "the probe could not write its own jump");
    for (Entry& e : g_entries) std::memcpy(e.before, e.at, kJumpSize);

    HMODULE library = LoadLibraryW(besideProbe(L"tchk.dll").c_str());
    if (!library) fail(kNoLibrary, "LoadLibrary tchk.dll");
    auto setAll = reinterpret_cast<void(WINAPI*)()>(GetProcAddress(library, "SetAllTextHooks"));
    if (!setAll) fail(kNoLibrary, "no SetAllTextHooks export");
    setAll();
    for (const Entry& e : g_entries)
        if (holds(e, e.before) || e.at[0] != 0xEA) fail(kNotPatched, e.name);

    g_inFlight = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_freed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HANDLE caller = CreateThread(nullptr, 0, drawTabbed, dc, 0, nullptr);
    if (WaitForSingleObject(g_inFlight, kLimitMs) != WAIT_OBJECT_0)
        fail(kNoCallInFlight, "TabbedTextOutW did not reach the held call through the library");

    FreeLibrary(library);
    SetEvent(g_freed);
    if (WaitForSingleObject(caller, kLimitMs) != WAIT_OBJECT_0) fail(kCallStuck, "the held call did not return");

    for (const Entry& e : g_entries)
        if (!holds(e, e.before)) fail(kEntriesNotRestored, e.name);
    writeCode(tabbed.at, original);
    RECT r{0, 0, 100, 20};
    if (!TextOutW(dc, 0, 0, L"word", 4) || !DrawTextW(dc, L"word", 4, &r, 0) ||
        !TabbedTextOutW(dc, 0, 0, L"word", 4, 0, nullptr, 0))
        fail(kFunctionsBroken, "TextOutW, DrawTextW or TabbedTextOutW");
    DeleteDC(dc);
    std::printf("unload probe: %s\n", unloadProbeMeaning(kUnloadSafe));
    return kUnloadSafe;
}
