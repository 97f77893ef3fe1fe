/*
 * Binds the system's video file and drawing libraries by name, then drives them to open a clip's
 * first video stream and draw single frames into a DC. The constructor loads both libraries and
 * resolves every entry point through bind before it starts the file library; the destructor closes
 * the clip, stops the file library and unloads both. open records whether the stream's frames are
 * uncompressed, and drawFrame relies on that through frameBytesCover to refuse frames with too few
 * bytes. A drawing handle is made on the first drawn frame and freed by close.
 */
#include "avi_player.h"

#include "avi_clip.h"

#include <vector>

namespace {

// Looks up one export and casts it through void* into the typed pointer; a missing export leaves
// the pointer null and returns false.
template <typename F>
bool findEntry(HMODULE module, const char *name, F *entry)
{
    *entry = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name)));
    return *entry != nullptr;
}

// The stream type that open asks the file library for.
constexpr DWORD kVideoStream = mmioFOURCC('v', 'i', 'd', 's');

}  // namespace

AviPlayer::AviPlayer()
{
    avifil_ = LoadLibraryW(L"avifil32.dll");
    msvfw_ = LoadLibraryW(L"msvfw32.dll");
    // bind runs only when both libraries loaded, and its && chain stops at the first missing
    // export, so available_ is true only with every pointer set.
    available_ = avifil_ && msvfw_ && bind();
    if (available_)
        fileInit_();
}

AviPlayer::~AviPlayer()
{
    close();
    // Exit is called only when Init was, so the library's start and stop stay paired.
    if (available_)
        fileExit_();
    if (msvfw_)
        FreeLibrary(msvfw_);
    if (avifil_)
        FreeLibrary(avifil_);
}

bool AviPlayer::bind()
{
    return findEntry(avifil_, "AVIFileInit", &fileInit_) && findEntry(avifil_, "AVIFileExit", &fileExit_) &&
           findEntry(avifil_, "AVIFileOpenW", &fileOpen_) && findEntry(avifil_, "AVIFileInfoW", &fileInfo_) &&
           findEntry(avifil_, "AVIFileGetStream", &getStream_) && findEntry(avifil_, "AVIFileRelease", &fileRelease_) &&
           findEntry(avifil_, "AVIStreamRelease", &streamRelease_) &&
           findEntry(avifil_, "AVIStreamStart", &streamStart_) && findEntry(avifil_, "AVIStreamLength", &streamLength_) &&
           findEntry(avifil_, "AVIStreamRead", &streamRead_) &&
           findEntry(avifil_, "AVIStreamReadFormat", &readFormat_) &&
           findEntry(avifil_, "AVIStreamGetFrameOpen", &frameOpen_) &&
           findEntry(avifil_, "AVIStreamGetFrame", &getFrame_) &&
           findEntry(avifil_, "AVIStreamGetFrameClose", &frameClose_) &&
           findEntry(msvfw_, "DrawDibOpen", &drawDibOpen_) && findEntry(msvfw_, "DrawDibDraw", &drawDibDraw_) &&
           findEntry(msvfw_, "DrawDibClose", &drawDibClose_);
}

bool AviPlayer::open(const wchar_t *path)
{
    // Closing first means a failed open leaves no earlier clip behind.
    close();
    if (!available_ || !path)
        return false;
    if (fileOpen_(&file_, path, OF_READ | OF_SHARE_DENY_WRITE, nullptr) != 0) {
        file_ = nullptr;
        return false;
    }
    // A clip at 0 frames per second, or with a zero width or height, is refused like one with no
    // video stream.
    bool ok = fileInfo_(file_, &info_, sizeof(info_)) == 0 &&
              getStream_(file_, &stream_, kVideoStream, 0) == 0 && stream_ != nullptr &&
              aviFramesPerSecond(info_.dwRate, info_.dwScale) != 0 && info_.dwWidth > 0 && info_.dwHeight > 0;
    if (ok) {
        // The stream's own format: whether its frames reach us as they were read.
        LONG formatSize = 0;
        // The first call passes no buffer and only asks the format's size; anything smaller than a
        // bitmap header cannot be read as one below.
        ok = readFormat_(stream_, streamStart_(stream_), nullptr, &formatSize) == 0 &&
             formatSize >= static_cast<LONG>(sizeof(BITMAPINFOHEADER));
        if (ok) {
            std::vector<BYTE> format(static_cast<size_t>(formatSize));
            ok = readFormat_(stream_, streamStart_(stream_), format.data(), &formatSize) == 0;
            // Only BI_RGB streams are measured in frameBytesCover; every other compression goes to
            // the library's decoder unchecked.
            plainFrames_ = ok && reinterpret_cast<const BITMAPINFOHEADER *>(format.data())->biCompression == BI_RGB;
        }
    }
    if (!ok)
        close();
    return ok;
}

void AviPlayer::close()
{
    if (drawDib_) {
        drawDibClose_(drawDib_);
        drawDib_ = nullptr;
    }
    if (stream_) {
        streamRelease_(stream_);
        stream_ = nullptr;
    }
    if (file_) {
        fileRelease_(file_);
        file_ = nullptr;
    }
    // Cleared so that width(), height() and framesPerSecond() report nothing once closed.
    info_ = AVIFILEINFOW{};
    plainFrames_ = false;
}

int32_t AviPlayer::frameCount() const
{
    return stream_ ? static_cast<int32_t>(streamLength_(stream_)) : -1;
}

uint32_t AviPlayer::framesPerSecond() const
{
    return stream_ ? aviFramesPerSecond(info_.dwRate, info_.dwScale) : 0;
}

bool AviPlayer::drawFrame(HDC dc, int32_t index)
{
    if (!stream_ || index < 0 || index >= frameCount())
        return false;
    // A frame getter is opened and closed around each draw, so no decoder state is kept between
    // frames.
    PGETFRAME frames = frameOpen_(stream_, nullptr);
    if (!frames)
        return false;
    bool drawn = false;
    // Indexes count from the stream's start; a start of 0 and index 3 read position 3.
    const LONG position = streamStart_(stream_) + index;
    auto *header = static_cast<BITMAPINFOHEADER *>(getFrame_(frames, position));
    if (header && frameBytesCover(position, *header)) {
        if (!drawDib_)
            drawDib_ = drawDibOpen_();
        // The library's own decoded frame: its palette follows the header, never more than the
        // depth gives.
        const DWORD most = header->biBitCount <= 8 ? 1u << header->biBitCount : 0;
        const DWORD colours = header->biClrUsed && header->biClrUsed < most ? header->biClrUsed : most;
        BYTE *bits = reinterpret_cast<BYTE *>(header) + header->biSize + colours * sizeof(RGBQUAD);
        // The whole source is given by its size: a source of -1 x -1 draws nothing under Wine.
        int w = width(), h = height();
        // A failed open of the drawing handle leaves drawDib_ null, and then nothing is drawn.
        drawn = drawDib_ && drawDibDraw_(drawDib_, dc, 0, 0, w, h, header, bits, 0, 0, w, h, 0);
    }
    // The header points into the getter's memory, so it must not be used after this call.
    frameClose_(frames);
    return drawn;
}

bool AviPlayer::frameBytesCover(LONG position, const BITMAPINFOHEADER &header) const
{
    if (!plainFrames_)
        return true;
    if (header.biWidth <= 0 || header.biBitCount == 0)
        return false;
    // The frame's size as the library reads it (no buffer: only the size is asked).
    LONG bytes = 0;
    if (streamRead_(stream_, position, 1, nullptr, 0, &bytes, nullptr) != 0 || bytes <= 0)
        return false;
    // Rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes, so 20
    // rows need 640 bytes.
    const uint64_t stride = (static_cast<uint64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    // A negative (top-down) height counts by its size.
    const uint64_t rows = header.biHeight < 0 ? 0 - static_cast<int64_t>(header.biHeight) : header.biHeight;
    return static_cast<uint64_t>(bytes) >= stride * rows;
}
