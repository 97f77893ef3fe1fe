/*
 * Turns engine strings into native paths and wraps the platform calls a rewrite needs: flushing a
 * file to disk, putting one file in another's place, removing, testing existence and reading a
 * file's stamp. On POSIX, replace is a rename followed by an fsync of the target's folder; that
 * folder is cut from the target path into a fixed buffer. The path overloads of replace and remove
 * are noexcept, so a caller can prepare paths with nativePath first and call them later. On
 * Windows the stamp comes from NtQueryInformationFile looked up in ntdll, with
 * GetFileInformationByHandle used when that lookup fails.
 */
#include "format/lxfilesystem.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::filesystem::path LXFileSystem::nativePath(const lxstring &path)
{
    // The copy is converted to UTF-8 because u8path expects UTF-8 bytes; the size is passed
    // explicitly so the whole buffer is taken.
    lxstring utf8(path);
    utf8.setEncoding(LXEncodingUtf8);
    return std::filesystem::u8path(std::string(utf8.c_str(), static_cast<size_t>(utf8.size())));
}

namespace {

#ifndef _WIN32
// True only when both fsync and close succeed; the descriptor is closed even when fsync fails.
bool syncDescriptorOf(const char *path, int flags)
{
    const int fd = ::open(path, flags);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}
#endif

} // namespace

bool LXFileSystem::flushToDisk(const lxstring &path)
{
#ifdef _WIN32
    // The handle is opened for writing because FlushFileBuffers needs write access to the file.
    HANDLE h = CreateFileW(nativePath(path).wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = FlushFileBuffers(h) != 0;
    return CloseHandle(h) != 0 && ok;
#else
    return syncDescriptorOf(nativePath(path).c_str(), O_RDONLY);
#endif
}

bool LXFileSystem::replace(const lxstring &source, const lxstring &target)
{
    return replace(nativePath(source), nativePath(target));
}

bool LXFileSystem::replace(const std::filesystem::path &from, const std::filesystem::path &to) noexcept
{
#ifdef _WIN32
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return false;
    // The new name is on the disk once its folder is; a failure here no longer undoes
    // the replacement, which has happened. The folder's name is cut from the target's in
    // place: nothing is allocated.
    char folder[PATH_MAX];
    const char *name = to.c_str();
    const char *slash = std::strrchr(name, '/');
    // Example: "/data/a.lxd" gives length 5 and folder "/data"; "/a.lxd" gives length 0, so one
    // byte is copied and the folder is "/"; "a.lxd" has no slash, so "." is synced.
    const size_t length = slash ? static_cast<size_t>(slash - name) : 0;
    if (!slash) {
        std::strcpy(folder, ".");
    } else if (length < sizeof folder) {
        std::memcpy(folder, name, length ? length : 1);   // "/" for a file at the root
        folder[length ? length : 1] = '\0';
    } else {
        // A folder name too long for the buffer is not synced, but the rename has already
        // happened, so the answer is still true.
        return true;
    }
    // The result is ignored: the replacement stands whether or not the folder flush succeeds.
    syncDescriptorOf(folder, O_RDONLY | O_DIRECTORY);
    return true;
#endif
}

bool LXFileSystem::remove(const lxstring &path)
{
    return remove(nativePath(path));
}

bool LXFileSystem::remove(const std::filesystem::path &path) noexcept
{
    std::error_code error;
    // The error_code overload reports failure without throwing; a path that does not exist is no
    // error, so removing nothing answers true.
    std::filesystem::remove(path, error);
    return !error;
}

bool LXFileSystem::exists(const lxstring &path)
{
    std::error_code error;
    // Errors such as denied access read as false instead of throwing.
    return std::filesystem::exists(nativePath(path), error);
}

#ifdef _WIN32
namespace {

// What the system's file-information query answers for the three classes a stamp reads
// (their layout is the system's).
struct FileBasicInformation {
    LARGE_INTEGER creationTime, lastAccessTime, lastWriteTime, changeTime;
    ULONG fileAttributes;
};
struct FileStandardInformation {
    LARGE_INTEGER allocationSize, endOfFile;
    ULONG numberOfLinks;
    BOOLEAN deletePending, directory;
};
struct FileInternalInformation {
    LARGE_INTEGER indexNumber;
};
struct IoStatus {
    union {
        LONG status;
        void *pointer;
    };
    ULONG_PTR information;
};
enum FileInformationClass { kFileBasicInformation = 4, kFileStandardInformation = 5, kFileInternalInformation = 6 };
using QueryInformationFile = LONG(WINAPI *)(HANDLE, IoStatus *, void *, ULONG, int);

template <typename Info>
bool queryFile(QueryInformationFile query, HANDLE h, FileInformationClass kind, Info &info)
{
    IoStatus io{};
    // A negative status is a failure; zero and positive statuses count as success.
    return query(h, &io, &info, sizeof info, kind) >= 0;
}

// The stamp from the file's own information. GetFileInformationByHandle would ask for the
// volume's serial number too, which under Wine is a trip to another process on each call.
bool stampFromFile(HANDLE h, LXFileStamp &stamp)
{
    // Looked up once, on the first call; when the lookup fails, the older call below is used on
    // every call.
    static const auto query = reinterpret_cast<QueryInformationFile>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
    if (query) {
        FileInternalInformation number{};
        FileBasicInformation basic{};
        FileStandardInformation standard{};
        if (!queryFile(query, h, kFileInternalInformation, number) || !queryFile(query, h, kFileBasicInformation, basic) ||
            !queryFile(query, h, kFileStandardInformation, standard))
            return false;
        stamp.size = static_cast<uint64_t>(standard.endOfFile.QuadPart);
        // lastWriteTime is in the same 100-nanosecond ticks as the FILETIME read below, so stamps
        // from either path compare.
        stamp.modified = basic.lastWriteTime.QuadPart;
        stamp.file = static_cast<uint64_t>(number.indexNumber.QuadPart);
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info))
        return false;
    stamp.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The two FILETIME halves are joined into one 64-bit tick count.
    stamp.modified = static_cast<int64_t>((static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                          info.ftLastWriteTime.dwLowDateTime);
    stamp.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

} // namespace
#endif

bool LXFileSystem::stamp(const lxstring &path, LXFileStamp &stamp)
{
    const std::filesystem::path file = nativePath(path);
#ifdef _WIN32
    HANDLE h = CreateFileW(file.wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // Read into a local so that a failed query leaves the caller's stamp unchanged.
    LXFileStamp read;
    const bool ok = stampFromFile(h, read);
    CloseHandle(h);
    if (!ok)
        return false;
    stamp = read;
#else
    struct stat s;
    if (::stat(file.c_str(), &s) != 0)
        return false;
    const int64_t kNanoseconds = 1000000000;
    stamp.size = static_cast<uint64_t>(s.st_size);
    // Seconds and nanoseconds are joined into one nanosecond count: tv_sec 2 and tv_nsec 5 give
    // 2000000005.
    stamp.modified = static_cast<int64_t>(s.st_mtim.tv_sec) * kNanoseconds + s.st_mtim.tv_nsec;
    stamp.file = static_cast<uint64_t>(s.st_ino);
#endif
    return true;
}
