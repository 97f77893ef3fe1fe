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

// The library beside the test program, built at the build's time scale, and the same library
// built at the other scale in bin/other-time-scale: one of the two is a shipping build and the
// other a test build, whatever the configuration.
TEST(Version, ATestBuildIsMarkedAndAShippingBuildIsNot) {
    wchar_t exe[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    folder.resize(folder.find_last_of(L"\\/") + 1);
    const struct {
        std::wstring dll;
        int scale;
    } builds[] = {
        {folder + L"tchk.dll", TCHK_BUILD_TIME_SCALE},
        {folder + L"other-time-scale\\tchk.dll", TCHK_OTHER_TIME_SCALE},
    };
    static_assert((TCHK_BUILD_TIME_SCALE > 1) != (TCHK_OTHER_TIME_SCALE > 1), "one shipping and one test build");
    for (const auto& b : builds) {
        SCOPED_TRACE(testing::PrintToString(b.dll));
        VersionInfo v(b.dll.c_str());
        ASSERT_TRUE(v.found) << "the library carries no version resource, or is missing";
        EXPECT_EQ(v.text(L"OriginalFilename"), L"tchk.dll");
        EXPECT_EQ(v.text(L"ProductName"), L"Wordmere");
        const DWORD testFlags = VS_FF_PRIVATEBUILD | VS_FF_SPECIALBUILD;
        if (b.scale > 1) {
            EXPECT_EQ(v.flags() & testFlags, testFlags);
            EXPECT_NE(v.text(L"FileDescription").find(L"(test build)"), std::wstring::npos);
            EXPECT_EQ(v.text(L"PrivateBuild"), L"test build, not for release");
            EXPECT_EQ(v.text(L"SpecialBuild"), L"waits stretched " + std::to_wstring(b.scale) + L" times");
        } else {
            EXPECT_EQ(v.flags() & testFlags, 0u);
            EXPECT_EQ(v.text(L"FileDescription"), L"Wordmere word capture library");
            EXPECT_EQ(v.text(L"PrivateBuild"), L"");
            EXPECT_EQ(v.text(L"SpecialBuild"), L"");
        }
    }
}

}  // namespace
