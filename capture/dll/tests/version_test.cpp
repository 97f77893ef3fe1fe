// The library's version resource as a release check reads it: a build whose waits are
// stretched for emulated test runs is marked as a test build; any other build is not.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct VersionInfo {
    std::vector<BYTE> block;
    bool found = false;

    explicit VersionInfo(const wchar_t* file) {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
        if (!size) return;
        block.resize(size);
        found = GetFileVersionInfoW(file, 0, size, block.data()) != 0;
    }
    DWORD flags() {
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT n = 0;
        if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &n) || !fixed) return 0xFFFFFFFF;
        return fixed->dwFileFlags & fixed->dwFileFlagsMask;
    }
    std::wstring text(const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT n = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &n) || !value) return L"";
        return value;
    }
};

TEST(Version, ATestBuildIsMarkedAndAShippingBuildIsNot) {
    wchar_t exe[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dll(exe);
    dll.resize(dll.find_last_of(L"\\/") + 1);
    dll += L"tchk.dll";
    VersionInfo v(dll.c_str());
    ASSERT_TRUE(v.found) << "tchk.dll carries no version resource";
    EXPECT_EQ(v.text(L"OriginalFilename"), L"tchk.dll");
    EXPECT_EQ(v.text(L"ProductName"), L"Wordmere");
    const DWORD testFlags = VS_FF_PRIVATEBUILD | VS_FF_SPECIALBUILD;
    if (TCHK_BUILD_TIME_SCALE > 1) {
        EXPECT_EQ(v.flags() & testFlags, testFlags);
        EXPECT_NE(v.text(L"FileDescription").find(L"(test build)"), std::wstring::npos);
        EXPECT_EQ(v.text(L"PrivateBuild"), L"test build, not for release");
        EXPECT_EQ(v.text(L"SpecialBuild"), L"waits stretched " + std::to_wstring(TCHK_BUILD_TIME_SCALE) + L" times");
    } else {
        EXPECT_EQ(v.flags() & testFlags, 0u);
        EXPECT_EQ(v.text(L"FileDescription"), L"Wordmere word capture library");
        EXPECT_EQ(v.text(L"PrivateBuild"), L"");
        EXPECT_EQ(v.text(L"SpecialBuild"), L"");
    }
}

}  // namespace
