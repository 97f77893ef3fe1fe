#include "themedscrollbar.h"
#include "themeapi.h"
#include "framework/fwsection.h"
#include <vssym32.h>
#include <windowsx.h>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// The parts' places in SCROLLBARINFO's states: the bar, the up arrow, the track above the
// thumb, the thumb, the track below it, the down arrow.
constexpr int kPageUpPart = 2;
constexpr int kPageDownPart = 4;
// Track lengths at which a track drawn short must equal the ends of one drawn full length
// for the kept full-length tracks to stand for tracks of any length.
constexpr int kTrackProbeLengths[] = {1, 2, 5, 13, 40};

// The bar's place in window coordinates when it shows its plain look; false otherwise.
bool plainBar(HWND window, const SCROLLBARINFO& bar, RECT& place) {
    if (!IsWindowVisible(window) || (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) return false;
    // The bar and its parts neither hidden, off screen, unavailable nor pressed; a track of no
    // length (the thumb at an end) counts as hidden.
    for (int part = 0; part <= CCHILDREN_SCROLLBAR; ++part) {
        const bool track = part == kPageUpPart || part == kPageDownPart;
        if (bar.rgstate[part] != 0 && !(track && bar.rgstate[part] == STATE_SYSTEM_INVISIBLE)) return false;
    }
    if (GetCapture() == window) return false;
    // The system shows parts hot from the mouse messages it has handled: the place of the
    // last message taken from the queue is where it last saw the mouse (and costs no trip to
    // the window system, as asking for the mouse's place now would).
    const DWORD seen = GetMessagePos();
    const POINT cursor{GET_X_LPARAM(seen), GET_Y_LPARAM(seen)};
    if (PtInRect(&bar.rcScrollBar, cursor)) return false;
    RECT frame;
    if (!GetWindowRect(window, &frame)) return false;
    place = bar.rcScrollBar;
    OffsetRect(&place, -frame.left, -frame.top);
    return true;
}

// A 32-bit top-down section, cleared, selected into a memory DC; both go with it.
class Section {
public:
    Section(int width, int height) : width_(width), dc_(CreateCompatibleDC(nullptr)) {
        void* bits = nullptr;
        bitmap_ = dc_ ? fwCreateSection(dc_, width, height, &bits) : nullptr;
        if (bitmap_) {
            old_ = SelectObject(dc_, bitmap_);
            bits_ = static_cast<const uint32_t*>(bits);
        }
    }
    ~Section() {
        if (old_) SelectObject(dc_, old_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    bool valid() const { return bitmap_ != nullptr; }
    HDC dc() const { return dc_; }
    // Row `y`'s pixels, once the drawing into the section is flushed.
    const uint32_t* row(int y) const { return bits_ + static_cast<size_t>(y) * width_; }
    bool sameRows(int y, const Section& other, int otherY, int count) const {
        GdiFlush();
        return width_ == other.width_ && std::memcmp(row(y), other.row(otherY), sizeof(uint32_t) * width_ * count) == 0;
    }
    void copyRows(HDC to, POINT at, int y, int fromY, int count) const {
        if (count > 0) BitBlt(to, at.x, at.y + y, width_, count, dc_, 0, fromY, SRCCOPY);
    }

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    const uint32_t* bits_ = nullptr;
};

void drawPiece(HTHEME theme, HDC dc, int part, int state, int width, int top, int bottom) {
    RECT r{0, top, width, bottom};
    CThemeApi::instance().DrawThemeBackground(theme, dc, part, state, &r, nullptr);
}

// The thumb over rows top..bottom, with its gripper where the gripper fits inside the
// thumb's content.
void drawThumb(HTHEME theme, HDC dc, int width, int top, int bottom) {
    CThemeApi& api = CThemeApi::instance();
    drawPiece(theme, dc, SBP_THUMBBTNVERT, SCRBS_NORMAL, width, top, bottom);
    RECT r{0, top, width, bottom}, content{};
    SIZE gripper{};
    if (SUCCEEDED(api.GetThemePartSize(theme, dc, SBP_GRIPPERVERT, SCRBS_NORMAL, nullptr, TS_DRAW, &gripper)) &&
        SUCCEEDED(api.GetThemeBackgroundContentRect(theme, dc, SBP_THUMBBTNVERT, SCRBS_NORMAL, &r, &content)) &&
        gripper.cy <= content.bottom - content.top)
        api.DrawThemeBackground(theme, dc, SBP_GRIPPERVERT, SCRBS_NORMAL, &r, nullptr);
}

// A whole bar with one track part over the full track: the rows above a thumb come from the
// upper track's bar, the rows below it from the lower track's.
std::unique_ptr<Section> barWithTrack(HTHEME theme, int part, int width, int height, int arrow) {
    auto bar = std::make_unique<Section>(width, height);
    if (!bar->valid()) return nullptr;
    drawPiece(theme, bar->dc(), SBP_ARROWBTN, ABS_UPNORMAL, width, 0, arrow);
    drawPiece(theme, bar->dc(), SBP_ARROWBTN, ABS_DOWNNORMAL, width, height - arrow, height);
    drawPiece(theme, bar->dc(), part, SCRBS_NORMAL, width, arrow, height - arrow);
    return bar;
}

// Whether the style draws a track of any length as the matching end of the full track
// (upper tracks end at the thumb, lower ones start at it).
bool tracksCut(HTHEME theme, const Section& upper, const Section& lower, int width, int height, int arrow) {
    const int full = height - 2 * arrow;
    for (int length : kTrackProbeLengths) {
        if (length >= full) break;
        Section probe(width, length);
        if (!probe.valid()) return false;
        drawPiece(theme, probe.dc(), SBP_UPPERTRACKVERT, SCRBS_NORMAL, width, 0, length);
        if (!probe.sameRows(0, upper, arrow, length)) return false;
        drawPiece(theme, probe.dc(), SBP_LOWERTRACKVERT, SCRBS_NORMAL, width, 0, length);
        if (!probe.sameRows(0, lower, height - arrow - length, length)) return false;
    }
    return true;
}

// The style's scroll-bar data, closed with the pieces drawn from it. Under Wine every opening
// asks the window system twice for properties of the (absent) window.
struct ThemeCloser {
    void operator()(HTHEME theme) const { CThemeApi::instance().CloseThemeData(theme); }
};
using KeptTheme = std::unique_ptr<std::remove_pointer_t<HTHEME>, ThemeCloser>;

// The pieces kept for bars of one size, on the thread that drew them; a size whose tracks do
// not cut is remembered too, so that its bars go to the system without being tried again.
struct Pieces {
    DWORD thread = 0;
    int width = 0, height = 0, arrow = 0;
    bool cut = false;  // the kept tracks stand for tracks of any length
    KeptTheme theme;   // kept while the tracks cut: thumbs of new lengths are drawn from it
    std::unique_ptr<Section> upper, lower, thumb;
    int thumbLength = 0;
};

Pieces& kept() {
    static Pieces pieces;
    return pieces;
}

bool keepPieces(Pieces& p, int width, int height, int arrow) {
    if (p.thread == GetCurrentThreadId() && p.width == width && p.height == height && p.arrow == arrow) return p.cut;
    p = Pieces();
    KeptTheme theme(CThemeApi::instance().OpenThemeData(nullptr, L"SCROLLBAR"));
    if (!theme) return false;  // no style now: asked again next time
    p.upper = barWithTrack(theme.get(), SBP_UPPERTRACKVERT, width, height, arrow);
    p.lower = barWithTrack(theme.get(), SBP_LOWERTRACKVERT, width, height, arrow);
    p.cut = p.upper && p.lower && tracksCut(theme.get(), *p.upper, *p.lower, width, height, arrow);
    if (p.cut) {
        p.theme = std::move(theme);
    } else {
        p.upper.reset();
        p.lower.reset();
    }
    p.thread = GetCurrentThreadId();
    p.width = width;
    p.height = height;
    p.arrow = arrow;
    return p.cut;
}

const Section* keptThumb(Pieces& p, int length) {
    if (p.thumb && p.thumbLength == length) return p.thumb.get();
    p.thumb.reset();
    if (!p.theme) return nullptr;
    auto thumb = std::make_unique<Section>(p.width, length);
    if (thumb->valid()) {
        drawThumb(p.theme.get(), thumb->dc(), p.width, 0, length);
        p.thumb = std::move(thumb);
        p.thumbLength = length;
    }
    return p.thumb.get();
}

// The bar with its thumb over rows top..bottom, from the kept pieces, at `at`'s left and top.
void composeBar(const Pieces& p, const Section& thumb, HDC to, POINT at, int top, int bottom) {
    p.upper->copyRows(to, at, 0, 0, top);
    thumb.copyRows(to, at, top, 0, bottom - top);
    p.lower->copyRows(to, at, bottom, bottom, p.height - bottom);
}

}  // namespace

bool drawThemedVerticalScrollBar(HWND window) {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    RECT place;
    if (!GetScrollBarInfo(window, OBJID_VSCROLL, &bar) || !plainBar(window, bar, place)) return false;
    const int width = place.right - place.left, height = place.bottom - place.top;
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    // Thumb positions count from the bar's top.
    const int top = bar.xyThumbTop, bottom = bar.xyThumbBottom;
    if (width <= 0 || height < 2 * arrow || top < arrow || bottom <= top || bottom > height - arrow) return false;
    Pieces& pieces = kept();
    if (!keepPieces(pieces, width, height, arrow)) return false;
    const Section* thumb = keptThumb(pieces, bottom - top);
    HDC windowDC = thumb ? GetWindowDC(window) : nullptr;
    if (!windowDC) return false;
    // The three copies reach the screen together, when the window's drawing is next shown.
    composeBar(pieces, *thumb, windowDC, POINT{place.left, place.top}, top, bottom);
    ReleaseDC(window, windowDC);
    return true;
}

void forgetThemedScrollBarPieces() { kept() = Pieces(); }
