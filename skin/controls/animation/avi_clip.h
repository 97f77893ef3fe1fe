// Reading an animation clip: a RIFF AVI file with one video stream as animation controls play
// them: uncompressed 24 or 32 bits a pixel, 8 bits a pixel with a palette, or 8-bit run-length
// encoded (BI_RLE8) with a palette, rows stored bottom-up. (Rows stored top-down, a negative
// height, are refused: the system's video library draws nothing of them.) The animation skinner
// checks a clip with it before the system's video library opens it, so a corrupt or unplayable
// clip is refused with a reason; its frames are also read here for the tests. Every length
// read from the file is checked against the bytes that are there. The frames are found as the
// video library finds them: through the first index ("idx1") after the first movie list, where
// every entry of the video stream is a frame of the entry's size, whatever its two-letter code
// (without an index, every chunk of the stream in that movie list); each must name a chunk of
// the stream there, and an entry of a stream the clip does not have is refused.
#ifndef WORDMERE_SKIN_CONTROLS_AVI_CLIP_H
#define WORDMERE_SKIN_CONTROLS_AVI_CLIP_H

#include <cstddef>
#include <cstdint>
#include <vector>

enum AviRefusal : int32_t {
    kAviReadable = 0,
    kAviNotRiffAvi = 1,      // no "RIFF" ... "AVI " header
    kAviTruncated = 2,       // a chunk runs past the end of the bytes
    kAviNoVideoStream = 3,   // no stream of type "vids" with a format
    kAviCompressed = 4,      // a compression or pixel depth other than plain 8, 24 or 32 bits or RLE8
    kAviBadSize = 5,         // a zero or oversized width or height
    kAviZeroRate = 6,        // a rate of 0: no frame period
    kAviNoFrames = 7,        // no frame data of the stream
    kAviShortFrame = 8,      // a frame with fewer bytes than its rows need
    kAviBadPalette = 9,      // an 8-bit clip whose palette is missing, too long or past its format
    kAviBadRunLength = 10,   // a run-length frame that runs past its bytes or past the picture
    kAviTopDown = 11,        // rows stored top-down (a negative height)
    kAviBadHeader = 12,      // a bitmap header size under 40 bytes or past its format chunk
    kAviBadIndex = 13,       // an index entry of the video stream that names no whole chunk of it,
                             // an entry of a stream the clip does not have, or an index of large
                             // files ("indx"), which is not checked
};

// What the clip's stream header and format say.
struct AviStreamInfo {
    uint32_t scale = 0;
    uint32_t rate = 0;
    uint32_t length = 0;  // frames, as the header says
    int32_t width = 0;
    int32_t height = 0;   // always positive; bottomUp tells the row order
    bool bottomUp = true;
    uint16_t bitCount = 0;
};

// Frames per second of a stream: rate / scale (a scale of 0 counts as 1), at least 1; 0 when
// the rate is 0, which has no period.
uint32_t aviFramesPerSecond(uint32_t rate, uint32_t scale);

// The wait between two frames in milliseconds (at least 1); 0 for 0 frames per second.
uint32_t aviFramePeriodMs(uint32_t framesPerSecond);

class AviClip {
public:
    // Reads the clip's headers and finds its frames; refusal() says why it cannot be played.
    AviClip(const uint8_t *bytes, size_t size);

    AviRefusal refusal() const { return refusal_; }
    bool readable() const { return refusal_ == kAviReadable; }
    const AviStreamInfo &info() const { return info_; }
    int32_t frameCount() const { return static_cast<int32_t>(frames_.size()); }
    uint32_t framePeriodMs() const { return aviFramePeriodMs(aviFramesPerSecond(info_.rate, info_.scale)); }

    // The pixels of a frame as 0xRRGGBB, row by row from the top; empty for a frame outside
    // the clip. Run-length frames are drawn over the frames before them, from frame 0.
    std::vector<uint32_t> framePixels(int32_t index) const;

private:
    struct Span {
        size_t offset;
        size_t size;
    };

    bool readHeaderList(size_t offset, size_t end);
    bool readStreamList(size_t offset, size_t end);
    void readMovie(size_t offset, size_t end);
    AviRefusal checkStream();
    AviRefusal checkPalette() const;
    // Takes the frames from the index; kAviBadIndex for an entry that names no chunk of the
    // video stream, or whose stream the clip does not have.
    AviRefusal readIndex();
    // Whether the four bytes are the id of a chunk of the video stream.
    bool isStreamChunk(const uint8_t *id) const;
    // Whether a chunk of the video stream in the movie list starts at header with exactly
    // size bytes.
    bool isChunkAt(size_t header, uint32_t size) const;
    size_t rowBytes() const;
    // Draws a run-length frame's palette indexes over picture (width x height, rows from the
    // bottom); false when its codes run past its bytes or past the picture.
    bool decodeRunLength(const Span &frame, std::vector<uint8_t> &picture) const;
    uint32_t paletteColor(uint8_t index) const;

    const uint8_t *bytes_;
    size_t size_;
    AviRefusal refusal_ = kAviReadable;
    bool haveVideo_ = false;
    bool haveFormat_ = false;
    uint32_t compression_ = 0;
    size_t formatSize_ = 0;     // the format chunk's size
    size_t formatOffset_ = 0;   // its data
    uint32_t headerSize_ = 0;   // the bitmap header's own size (biSize)
    uint32_t colorsUsed_ = 0;   // biClrUsed
    int32_t videoStream_ = -1;
    int32_t streamCount_ = 0;    // stream lists of the header, no more than its own count says
    AviStreamInfo info_;
    std::vector<Span> chunks_;   // the video stream's chunks in the movie list, by offset
    std::vector<Span> frames_;   // the frames the library plays, in their order
    bool haveMovie_ = false;
    size_t movieList_ = 0;       // the first movie list's "movi", where index offsets count from
    bool haveIndex_ = false;
    bool haveLargeIndex_ = false;  // the video stream's list has an "indx" chunk
    Span index_{0, 0};
};

#endif
