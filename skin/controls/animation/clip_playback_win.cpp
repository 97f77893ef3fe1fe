#include "clip_playback.h"

#include "avi_clip.h"

#include <vector>

namespace {

constexpr ULONG_PTR kLargestResourceId = 0x10000;
const wchar_t kClipResourceType[] = L"AVI";
const wchar_t kTemporaryPrefix[] = L"GV$";
const wchar_t kTemporaryFallbackFolder[] = L"C:\\";
// A clip file larger than this is not read (animation clips are small).
constexpr LONGLONG kLargestClipFile = 64LL << 20;

// The bytes of an "AVI" resource; false when the module has none of that name.
bool resourceBytes(HMODULE module, const wchar_t *name, const uint8_t **bytes, DWORD *size)
{
    HRSRC found = FindResourceW(module, name, kClipResourceType);
    if (!found)
        return false;
    HGLOBAL loaded = LoadResource(module, found);
    *bytes = loaded ? static_cast<const uint8_t *>(LockResource(loaded)) : nullptr;
    *size = SizeofResource(module, found);
    return *bytes != nullptr && *size > 0;
}

// Writes the bytes to a new file of a unique name in the temporary folder; its name, or empty.
std::wstring writeTemporaryFile(const uint8_t *bytes, DWORD size)
{
    wchar_t folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH)
        lstrcpyW(folder, kTemporaryFallbackFolder);
    wchar_t path[MAX_PATH];
    if (GetTempFileNameW(folder, kTemporaryPrefix, 0, path) == 0)
        return {};
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    DWORD written = 0;
    bool ok = file != INVALID_HANDLE_VALUE && WriteFile(file, bytes, size, &written, nullptr) && written == size;
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!ok) {
        DeleteFileW(path);
        return {};
    }
    return path;
}

}  // namespace

ClipPlayback::ClipPlayback(ClipPlaybackTarget &target) : target_(target)
{
    stopEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

ClipPlayback::~ClipPlayback()
{
    close();
    if (stopEvent_)
        CloseHandle(stopEvent_);
}

bool ClipPlayback::open(HMODULE module, const wchar_t *name)
{
    close();
    if (!name || !player_.available())
        return false;
    bool opened;
    if (reinterpret_cast<ULONG_PTR>(name) < kLargestResourceId)
        opened = openResource(module, name);
    else
        opened = openFile(name) || openResource(module, name);
    if (!opened)
        return false;
    sequence_.open(player_.frameCount());
    return true;
}

bool ClipPlayback::openFile(const wchar_t *path)
{
    // The file is read and checked as a resource clip is; it stays open without sharing
    // writes until the library has opened it, so what was checked is what plays.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    std::vector<uint8_t> bytes;
    bool read = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kLargestClipFile;
    if (read) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size();
    }
    bool opened = read && AviClip(bytes.data(), bytes.size()).readable() && player_.open(path);
    CloseHandle(file);
    return opened;
}

bool ClipPlayback::openResource(HMODULE module, const wchar_t *name)
{
    const uint8_t *bytes = nullptr;
    DWORD size = 0;
    if (!resourceBytes(module, name, &bytes, &size))
        return false;
    // A clip the video library could not play, or could misread, never reaches it.
    if (!AviClip(bytes, size).readable())
        return false;
    temporaryFile_ = writeTemporaryFile(bytes, size);
    if (temporaryFile_.empty())
        return false;
    bool opened = player_.open(temporaryFile_.c_str());
    // The library may keep the file open: then it goes when the clip is closed.
    if (!opened || DeleteFileW(temporaryFile_.c_str()))
        deleteTemporaryFile();
    return opened;
}

void ClipPlayback::close()
{
    stop();
    joinThread();
    player_.close();
    deleteTemporaryFile();
    sequence_.open(0);
}

void ClipPlayback::deleteTemporaryFile()
{
    if (!temporaryFile_.empty())
        DeleteFileW(temporaryFile_.c_str());
    temporaryFile_.clear();
}

uint32_t ClipPlayback::periodMs() const { return aviFramePeriodMs(player_.framesPerSecond()); }

bool ClipPlayback::play(int32_t repeat, uint32_t packedRange)
{
    stop();
    joinThread();
    if (!player_.isOpen() || periodMs() == 0 || !sequence_.play(repeat, packedRange))
        return false;
    ResetEvent(stopEvent_);
    drawing_ = true;
    playing_ = true;
    thread_ = CreateThread(nullptr, 0, &ClipPlayback::threadMain, this, 0, nullptr);
    if (!thread_) {
        drawing_ = false;
        playing_ = false;
    }
    return thread_ != nullptr;
}

bool ClipPlayback::stop()
{
    if (!playing_.exchange(false))
        return false;
    SetEvent(stopEvent_);
    // A thread still inside a frame after the wait ends by itself: the event stays set for it,
    // and whatever would touch what it draws with joins it first.
    joinThreadWithin(kStopWaitMs);
    return true;
}

bool ClipPlayback::joinThreadWithin(DWORD ms)
{
    if (!thread_)
        return true;
    if (WaitForSingleObject(thread_, ms) != WAIT_OBJECT_0)
        return false;
    CloseHandle(thread_);
    thread_ = nullptr;
    return true;
}

void ClipPlayback::joinThread()
{
    // The thread was told to stop (or ended): it finishes at most the frame it is in, and it
    // never waits for this thread (it draws through its own DC), so this wait ends.
    joinThreadWithin(INFINITE);
}

DWORD WINAPI ClipPlayback::threadMain(void *self)
{
    static_cast<ClipPlayback *>(self)->run();
    return 0;
}

void ClipPlayback::run()
{
    DWORD period = periodMs();
    HWND window = target_.clipWindow();
    while (WaitForSingleObject(stopEvent_, period) == WAIT_TIMEOUT) {
        HDC dc = GetDC(window);
        if (dc) {
            target_.drawClipFrame(dc, sequence_.currentFrame());
            ReleaseDC(window, dc);
        }
        if (sequence_.advance()) {
            // Done with the clip before the end is seen: whoever sees playing turn false
            // (and repaints the last frame) never finds the thread still counted as drawing.
            drawing_ = false;
            playing_ = false;
            return;
        }
    }
    drawing_ = false;
}
