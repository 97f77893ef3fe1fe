// The header, rebar, status-bar and control-bar skinners (Windows).
#ifdef _WIN32
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "bar_layout.h"
#include "bar_skinners.h"
#include "control_paint.h"
#include "skin_codes.h"
#include "skin_draw.h"

namespace {

// Each header item's text is read into a buffer of this many characters plus one for the
// terminating null, so a longer text comes back cut to fit.
constexpr int kHeaderTextChars = 100;
constexpr int kBandTextChars = 200;
// Header texts end in a word ellipsis and panel texts in an end ellipsis, while band texts
// (DT_NOCLIP) may draw past their room.
constexpr UINT kHeaderTextFormat = DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS;
constexpr UINT kBandTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
constexpr UINT kPanelTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
// SB_SIMPLEID addresses the single part a status bar shows in simple mode, in place of a part
// index.
constexpr WPARAM kSimplePart = SB_SIMPLEID;

#ifdef REBARBANDINFOW_V6_SIZE
// The size put in cbSize tells the rebar which layout of the band structure it is given: the
// version 6 size when the headers define it, otherwise the whole structure as compiled.
const UINT kBandInfoSize = REBARBANDINFOW_V6_SIZE;
#else
constexpr UINT kBandInfoSize = sizeof(REBARBANDINFOW);
#endif

// The background every bar starts from: its image on the button face.
void paintBarBackground(HDC dc, const TextStyleObject &def, const RECT &client, COLORREF under)
{
    // The plain fill comes first so the client area is covered wherever the frame image leaves it
    // bare.
    skinFillRect(dc, client, under);
    skinDrawNineGrid(def.owner(), dc, client, def.frame, under, kSkinNoFill, false);
}

UINT headerAlignmentFormat(int format)
{
    // Any result other than centre or right, including a format with no alignment bits, draws
    // left-aligned.
    switch (headerTextAlignment(static_cast<uint32_t>(format))) {
    case kHeaderAlignCentre: return DT_CENTER;
    case kHeaderAlignRight: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

// Starts a bar's paint: its background over the client area, the control's font, transparent
// text. The font stays selected while the selection lives.
class BarPaint {
public:
    // Members are built before the body runs, so the control's font is already selected on dc
    // while the background paints, and it stays selected until the BarPaint goes out of scope at
    // the end of the caller's paint.
    BarPaint(HWND bar, HDC dc, const TextStyleObject &def, COLORREF under) : font_(bar, dc)
    {
        GetClientRect(bar, &client);
        paintBarBackground(dc, def, client, under);
        SetBkMode(dc, TRANSPARENT);
    }
    RECT client{};

private:
    ControlFontSelection font_;
};

void drawText(HDC dc, const std::wstring &text, RECT room, COLORREF color, UINT format)
{
    // An empty text draws nothing and leaves the text colour unchanged.
    if (text.empty()) return;
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room, format);
}

}  // namespace

// ---- HeaderSkinner

HeaderSkinner::HeaderSkinner(WindowSkinner *container) : ControlSkinner(kSkinHeader, container) {}

void HeaderSkinner::paint(HDC dc)
{
    // A definition of any other type paints nothing at all, not even the background.
    auto *def = dynamic_cast<HeaderDefinition *>(definition_);
    if (def == nullptr) return;
    BarPaint start(window_, dc, *def, GetSysColor(COLOR_BTNFACE));
    const int count = static_cast<int>(SendMessageW(window_, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[kHeaderTextChars + 1] = L"";
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_FORMAT;
        item.pszText = text;
        item.cchTextMax = kHeaderTextChars + 1;
        RECT r{};
        // An item whose text and format or whose rectangle cannot be read is skipped; the other
        // items still paint.
        if (!SendMessageW(window_, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) ||
            !SendMessageW(window_, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
            continue;
        skinDrawNineGrid(def->owner(), dc, r, def->item, def->bgColor, kSkinNoFill, false);
        // Only the left and right margins are taken off; when they are wider than the item,
        // insideMargins keeps the room from inverting.
        const RECT room = toRECT(insideMargins(toSkinRect(r), def->textMargins.left, def->textMargins.right));
        drawText(dc, text, room, def->textColor, kHeaderTextFormat | headerAlignmentFormat(item.fmt));
    }
}

// ---- RebarSkinner

RebarSkinner::RebarSkinner(WindowSkinner *container) : ControlSkinner(kSkinRebar, container) {}

void RebarSkinner::paint(HDC dc)
{
    auto *def = dynamic_cast<RebarDefinition *>(definition_);
    if (def == nullptr) return;
    BarPaint start(window_, dc, *def, GetSysColor(COLOR_BTNFACE));
    const int count = static_cast<int>(SendMessageW(window_, RB_GETBANDCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT r{};
        // A band whose rectangle cannot be read is skipped entirely.
        if (!SendMessageW(window_, RB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
        skinDrawNineGrid(def->owner(), dc, r, def->band, def->bgColor, kSkinNoFill, false);
        wchar_t text[kBandTextChars + 1] = L"";
        REBARBANDINFOW band{};
        band.cbSize = kBandInfoSize;
        band.fMask = RBBIM_TEXT;
        band.lpText = text;
        band.cch = kBandTextChars + 1;
        // When the band's text cannot be read, the band keeps its image but gets no text.
        if (!SendMessageW(window_, RB_GETBANDINFOW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&band))) continue;
        const SkinRect &m = def->band.margins;
        // Unlike header items and panels, a band's text room is inset on all four sides by the
        // band image's margins.
        const RECT room{r.left + m.left, r.top + m.top, r.right - m.right, r.bottom - m.bottom};
        drawText(dc, text, room, def->textColor, kBandTextFormat);
    }
}

// ---- StatusBarSkinner

StatusBarSkinner::StatusBarSkinner(WindowSkinner *container)
    : ControlSkinner(kSkinStatusBar, container), builtIn_(std::make_unique<StatusBarDefinition>())
{
}

bool StatusBarSkinner::attach(HWND window)
{
    if (window == nullptr) return false;
    // WS_CLIPCHILDREN is added before the base attach, so painting the bar does not draw over
    // windows placed on it.
    SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | WS_CLIPCHILDREN);
    return ControlSkinner::attach(window);
}

SkinObject *StatusBarSkinner::setSkin(SkinObject *definition)
{
    // A missing or foreign definition is replaced by builtIn_, which lives as long as the skinner,
    // so the pointer handed to the base stays valid.
    if (definition == nullptr || definition->type() != kSkinStatusBar) definition = builtIn_.get();
    return ControlSkinner::setSkin(definition);
}

void StatusBarSkinner::paint(HDC dc)
{
    auto *def = dynamic_cast<StatusBarDefinition *>(definition_);
    // paint falls back to the built-in definition as well, so it always has a status-bar
    // definition to draw from.
    if (def == nullptr) def = builtIn_.get();
    // The colour under the bar's image is the definition's own background colour, not the button
    // face used for headers and rebars.
    BarPaint start(window_, dc, *def, def->bgColor);
    const RECT &client = start.client;
    const bool simple = SendMessageW(window_, SB_ISSIMPLE, 0, 0) != 0;
    // In simple mode there is one part covering the client area; otherwise SB_GETPARTS with no
    // array answers the number of parts.
    const int count = simple ? 1 : static_cast<int>(SendMessageW(window_, SB_GETPARTS, 0, 0));
    for (int i = 0; i < count; ++i) {
        const WPARAM part = simple ? kSimplePart : static_cast<WPARAM>(i);
        RECT r = client;
        // In simple mode r stays the whole client area; a part whose rectangle cannot be read is
        // skipped.
        if (!simple && !SendMessageW(window_, SB_GETRECT, part, reinterpret_cast<LPARAM>(&r))) continue;
        skinDrawNineGrid(def->owner(), dc, r, def->panel, def->bgColor, kSkinNoFill, false);
        // The low word is the text length in characters and the high word holds the drawing-type
        // flags.
        const LRESULT size = SendMessageW(window_, SB_GETTEXTLENGTHW, part, 0);
        // An owner-drawn part holds its owner's data, not a text.
        if ((HIWORD(size) & SBT_OWNERDRAW) != 0 || LOWORD(size) == 0) continue;
        // One element longer than the length for the terminating null, and zero-filled.
        std::vector<wchar_t> text(static_cast<size_t>(LOWORD(size)) + 1, L'\0');
        SendMessageW(window_, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
        const RECT room = toRECT(insideMargins(toSkinRect(r), def->panel.margins.left, def->panel.margins.right));
        drawText(dc, text.data(), room, def->textColor, kPanelTextFormat);
    }
}

LRESULT StatusBarSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (message != WM_PAINT) return ControlSkinner::windowProc(message, wp, lp);
    // The control sees its paint with nothing left to draw; the skin then paints all of it.
    ValidateRect(window_, nullptr);
    callPrevious(WM_PAINT, 0, 0);
    // The update region was emptied above, so the skin paints through GetDC over the whole client
    // area rather than through BeginPaint.
    HDC dc = GetDC(window_);
    if (dc == nullptr) return 0;
    paintThroughMemory(dc);
    ReleaseDC(window_, dc);
    return 0;
}

// ---- ControlBarSkinner

ControlBarSkinner::ControlBarSkinner(WindowSkinner *container) : ControlSkinner(kSkinControlBar, container) {}

// Only the background image is painted, over the client area and on the definition's background
// colour; no items are drawn.
void ControlBarSkinner::paint(HDC dc)
{
    auto *def = dynamic_cast<TextStyleObject *>(definition_);
    if (def == nullptr) return;
    RECT client;
    GetClientRect(window_, &client);
    paintBarBackground(dc, *def, client, def->bgColor);
}

#endif
