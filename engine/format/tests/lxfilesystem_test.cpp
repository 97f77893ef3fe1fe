#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/lxstring.h"
#include "format/lxfilesystem.h"
#include "testing/lxtest_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

lxstring pathOf(const std::string &p) { return lxstring(p.c_str(), LXEncodingUtf8); }

LXFileStamp stampOf(const std::string &path)
{
    LXFileStamp s;
    EXPECT_TRUE(LXFileSystem::stamp(pathOf(path), s)) << path;
    return s;
}

// A stamp tells a file's states apart: the same file unchanged, the file grown, and another
// file put in its place with the same size and the same time of last writing.
TEST(FileStamp, TellsChangedAndReplacedFilesApart)
{
    const std::string path = tempPath("stamped"), other = tempPath("stamped-new");
    LXFileStamp missing;
    EXPECT_FALSE(LXFileSystem::stamp(pathOf(path), missing));

    writeFile(path, std::string("twelve bytes"));
    const LXFileStamp first = stampOf(path);
    EXPECT_EQ(first.size, 12u);
    EXPECT_TRUE(first == stampOf(path));

    // Both files carry one time of last writing, a whole second (as every system keeps it).
    const std::filesystem::file_time_type when =
        std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(std::filesystem::u8path(path)));
    writeFile(path, std::string("thirteen byte"));
    std::filesystem::last_write_time(std::filesystem::u8path(path), when);
    const LXFileStamp grown = stampOf(path);
    EXPECT_EQ(grown.size, 13u);
    EXPECT_TRUE(grown != first);

    writeFile(other, std::string("other 13 byte"));
    std::filesystem::last_write_time(std::filesystem::u8path(other), when);
    ASSERT_TRUE(LXFileSystem::replace(pathOf(other), pathOf(path)));
    const LXFileStamp replaced = stampOf(path);
    EXPECT_EQ(replaced.size, grown.size);
    EXPECT_EQ(replaced.modified, grown.modified);
    EXPECT_NE(replaced.file, grown.file) << "the file put in its place has the same number";
    EXPECT_TRUE(replaced != grown);
    LXFileSystem::remove(pathOf(path));
}

#ifdef _WIN32
// The system's own answer for an open file, as an independent reading of the same stamp.
TEST(FileStamp, AgreesWithTheSystemsFileInformation)
{
    const std::string path = tempPath("compared");
    writeFile(path, std::string(70000, 'x'));
    const LXFileStamp s = stampOf(path);
    HANDLE h = CreateFileW(std::filesystem::u8path(path).wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(GetFileInformationByHandle(h, &info));
    CloseHandle(h);
    EXPECT_EQ(s.size, (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    EXPECT_EQ(s.modified, int64_t((uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime));
    EXPECT_EQ(s.file, (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
    LXFileSystem::remove(pathOf(path));
}
#endif

} // namespace
