// The real library unloaded from a running process (FreeLibrary) while another thread is inside
// one of its replacements: the unload waits for that call before the library goes, and leaves
// every patched entry as it was before the load. The probe runs in a process of its own, so an
// unload that pulls the library from under the call fails this test instead of ending it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "unload_probe.h"

namespace {

#ifndef TCHK_BUILD_TIME_SCALE
#define TCHK_BUILD_TIME_SCALE 1
#endif

std::wstring besideTests(const wchar_t* name) {
    wchar_t exe[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

TEST(Unloading, AnUnloadWhileTheProcessRunsWaitsForACallInTheLibrary) {
    const std::wstring probe = besideTests(L"tchk_unload_probe.exe");
    ASSERT_NE(GetFileAttributesW(probe.c_str()), INVALID_FILE_ATTRIBUTES)
        << "tchk_unload_probe.exe is missing beside the tests (target tchk_unload_probe)";
    ASSERT_NE(GetFileAttributesW(besideTests(L"tchk.dll").c_str()), INVALID_FILE_ATTRIBUTES)
        << "tchk.dll is missing beside the tests (target tchk)";
    std::wstring line = L"\"" + probe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(probe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    const DWORD waited = WaitForSingleObject(pi.hProcess, 60000 * TCHK_BUILD_TIME_SCALE);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(pi.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the probe did not end";
    EXPECT_EQ(code, static_cast<DWORD>(tchk_test::kUnloadSafe))
        << code << " (0x" << std::hex << code << "): " << tchk_test::unloadProbeMeaning(code);
}

}  // namespace
