/*
 * Runs one process-wide skinned tooltip window. A TooltipTimeline decides each step, and carryOut
 * turns its action into window calls: hide, arm the show timer, or measure, place and show. The
 * text comes from showText or, when the show timer fires, from the registered text provider at the
 * cursor. The skin's frame is non-client: WM_NCCALCSIZE shrinks the client area by the frame
 * borders, WM_NCPAINT shapes the window and draws the border pieces, and WM_PAINT draws the centre
 * picture and the rich text. registerClass should run before create, else CreateWindowExW finds no
 * class and create returns false.
 */
#include "skin_tooltip.h"

#include "frame_geometry.h"
#include "rich_text_drawer.h"
#include "skin_codes.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "skin_repository.h"
#include "window_skinner.h"

namespace {

// Property name under which the window keeps its SkinTooltip pointer, set at WM_NCCREATE and
// removed at WM_NCDESTROY.
const wchar_t kThisProperty[] = L"this";
// The module the class was registered in (the windows are made in it).
HINSTANCE gClassModule = nullptr;
constexpr UINT kTooltipClassStyles = CS_SAVEBITS | CS_CLASSDC;  // 0x840

std::wstring toWide(const std::u16string &text) { return std::wstring(text.begin(), text.end()); }
// Null gives an empty text, which the timeline answers with a hide.
std::u16string toU16(const wchar_t *text) { return text ? std::u16string(text, text + lstrlenW(text)) : std::u16string(); }

// The style sheet of a skin's Tooltip object as wide text (its bytes are 8-bit).
std::wstring styleSheetText(const TooltipDefinition &definition)
{
    const std::string &sheet = definition.styleSheet;
    if (sheet.empty())
        return {};
    // The first call, with no buffer, returns the wide length needed; the second fills a string of
    // exactly that size, so no terminator is counted.
    int length = MultiByteToWideChar(CP_ACP, 0, sheet.data(), static_cast<int>(sheet.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, sheet.data(), static_cast<int>(sheet.size()), &wide[0], length);
    return wide;
}

SkinRect monitorAreaOfPoint(POINT point)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // The area used for fitting is the whole monitor rectangle, not its work area.
    HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return makeSkinRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return toSkinRect(info.rcMonitor);
}

}  // namespace

const wchar_t SkinTooltip::kClassName[] = L"GlossvaneTooltip32";

SkinTooltip &SkinTooltip::instance()
{
    // Kept for the life of the process: windows may ask for it until the very end.
    static SkinTooltip *tooltip = new SkinTooltip();
    return *tooltip;
}

// The built-in look takes the system tooltip colours; COLOR_INFOTEXT becomes the frame fill for
// both active and inactive.
SkinTooltip::SkinTooltip() : builtIn_(std::make_unique<TooltipDefinition>()), drawer_(std::make_unique<RichTextDrawer>())
{
    builtIn_->backgroundFill = GetSysColor(COLOR_INFOBK);
    builtIn_->activeFill = GetSysColor(COLOR_INFOTEXT);
    builtIn_->inactiveFill = builtIn_->activeFill;
}

SkinTooltip::~SkinTooltip() { destroy(); }

bool SkinTooltip::registerClass(HINSTANCE module)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = kTooltipClassStyles;
    wc.lpfnWndProc = &SkinTooltip::windowProcedure;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kClassName;
    // A class that is already registered counts as success, so repeated calls or several modules
    // can share it.
    if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    gClassModule = module;
    return true;
}

void SkinTooltip::unregisterClass(HINSTANCE module) { UnregisterClassW(kClassName, module); }

bool SkinTooltip::create(HWND owner)
{
    if (window_)
        return true;
    // Without a prior registerClass, the process module is tried.
    HINSTANCE module = gClassModule ? gClassModule : GetModuleHandleW(nullptr);
    // this goes in as the creation parameter so windowProcedure can attach it at WM_NCCREATE; the
    // zero size is replaced when showNow places the window.
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"", WS_POPUP, 0, 0, 0, 0, owner, nullptr,
                              module, this);
    return window_ != nullptr;
}

void SkinTooltip::destroy()
{
    if (!window_)
        return;
    // hide runs while window_ still names the window, so its timers are killed.
    hide();
    HWND window = window_;
    // If a message during destruction sets window_ again, WM_NCDESTROY clears it.
    window_ = nullptr;
    DestroyWindow(window);
}

// The skin's Tooltip object when one is set, else the built-in system-coloured one.
const TooltipDefinition &SkinTooltip::definition() const { return skin_ ? *skin_ : *builtIn_; }

SkinObject *SkinTooltip::setSkin(SkinObject *definition)
{
    SkinObject *previous = const_cast<TooltipDefinition *>(skin_);
    // Null, or an object of any other type, falls back to the built-in look.
    skin_ = definition && definition->type() == kSkinTooltip ? static_cast<TooltipDefinition *>(definition) : nullptr;
    std::wstring sheet = skin_ ? styleSheetText(*skin_) : std::wstring();
    drawer_->setCssStyles(sheet.empty() ? nullptr : sheet.c_str());
    // SWP_FRAMECHANGED sends WM_NCCALCSIZE, so the new skin's border widths apply without moving
    // or resizing.
    if (window_)
        SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                                       SWP_NOACTIVATE);
    return previous;
}

void SkinTooltip::setResourceModule(HMODULE module) { drawer_->setResourceModule(module); }

bool SkinTooltip::showText(const wchar_t *text, const POINT *at)
{
    if (at)
        anchor_ = *at;
    else
        GetCursorPos(&anchor_);
    int32_t action = timeline_.showText(toU16(text));
    carryOut(action);
    // True only for a non-empty text, which armed the show delay.
    return action == kTooltipArmShow;
}

void SkinTooltip::hide() { carryOut(timeline_.hide()); }

void SkinTooltip::carryOut(int32_t action)
{
    switch (action) {
    case kTooltipHide:
    // Arming hides any shown tooltip and restarts the show timer, so each new text waits the full
    // show delay.
    case kTooltipArmShow:
        if (window_) {
            ShowWindow(window_, SW_HIDE);
            KillTimer(window_, kTooltipShowTimer);
            KillTimer(window_, kTooltipHideTimer);
        }
        tracking_ = false;
        if (action == kTooltipArmShow && window_)
            SetTimer(window_, kTooltipShowTimer, tooltipDelayMs(definition().showDelay), nullptr);
        break;
    case kTooltipShow: showNow(); break;
    default: break;  // waiting: the show timer asks again at its next period
    }
}

void SkinTooltip::onShowTimer()
{
    // The cursor is read again, so the tooltip is placed where the pointer is when the delay ends.
    GetCursorPos(&anchor_);
    // Without a provider, the text stored by showText is shown as it is.
    if (!provider_) {
        carryOut(timeline_.showDelayEnded(nullptr));
        return;
    }
    // An empty answer leaves the timeline pending, and the repeating show timer asks again.
    std::wstring provided = provider_->tooltipTextAt(anchor_.x, anchor_.y);
    std::u16string text(provided.begin(), provided.end());
    carryOut(timeline_.showDelayEnded(&text));
}

TooltipFrame SkinTooltip::frame() const
{
    // These border widths set both the client inset in WM_NCCALCSIZE and the window size in
    // showNow.
    FrameBorders borders = frameBorders(designPieces(definition()), false);
    return TooltipFrame{borders.left, borders.top, borders.right, borders.bottom};
}

void SkinTooltip::showNow()
{
    if (!window_)
        return;
    // The show timer repeats, so it is killed here; otherwise it would fire again while the
    // tooltip is shown.
    ShowWindow(window_, SW_HIDE);
    KillTimer(window_, kTooltipShowTimer);
    KillTimer(window_, kTooltipHideTimer);
    tracking_ = false;
    std::wstring text = toWide(timeline_.text());
    HDC dc = GetDC(window_);
    // Measured on the window's own DC so that the size matches what paint draws.
    SIZE size = drawer_->measure(dc, text.c_str());
    ReleaseDC(window_, dc);
    int32_t width = 0, height = 0;
    // For example, a 100 x 20 text with 4-pixel borders on every side gives a 108 x 28 window.
    tooltipWindowSize(frame(), size.cx, size.cy, &width, &height);
    SkinRect r = placeTooltip(definition().placement, anchor_.x, anchor_.y, width, height, monitorAreaOfPoint(anchor_));
    SetWindowPos(window_, HWND_TOPMOST, r.left, r.top, r.width(), r.height(),
                 SWP_NOCOPYBITS | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, FALSE);
    // Only the hide timer runs now; when it fires, handle calls hide.
    SetTimer(window_, kTooltipHideTimer, tooltipDelayMs(definition().hideDelay), nullptr);
}

void SkinTooltip::paint()
{
    PAINTSTRUCT ps;
    HDC target = BeginPaint(window_, &ps);
    RECT client;
    GetClientRect(window_, &client);
    // Drawing into a memory DC and copying once, together with WM_ERASEBKGND returning 1, keeps
    // the window from flickering.
    MemoryDC memory(target, client.right, client.bottom);
    const TooltipDefinition &look = definition();
    // The centre picture covers the client area; backgroundFill is used when it cannot be drawn.
    skinDrawPicture(look.owner(), memory.dc(), client, look.pictures[kPieceCentre], look.backgroundFill, kSkinFill, false);
    std::wstring text = toWide(timeline_.text());
    drawer_->draw(memory.dc(), text.c_str(), client);
    BitBlt(target, 0, 0, client.right, client.bottom, memory.dc(), 0, 0, SRCCOPY);
    EndPaint(window_, &ps);
}

// The frame drawn off-screen at the window's size, then its four border strips copied.
void SkinTooltip::paintFrame()
{
    // The window rectangle is used because the frame is non-client; GetWindowDC coordinates start
    // at the window's corner.
    RECT window;
    GetWindowRect(window_, &window);
    int w = window.right - window.left, h = window.bottom - window.top;
    if (w <= 0 || h <= 0)
        return;
    const TooltipDefinition &look = definition();
    FramePieces pieces = layoutFramePieces(designPieces(look), w, h);
    HDC target = GetWindowDC(window_);
    MemoryDC memory(target, w, h);
    // Every piece except the centre, which paint draws in the client area.
    for (int i = 0; i < kPieceCount; ++i)
        if (i != kPieceCentre)
            skinDrawPicture(look.owner(), memory.dc(), toRECT(pieces[i]), look.pictures[i], look.activeFill, kSkinFill,
                            false);
    TooltipFrame f = frame();
    // Only the border strips are copied: a 108 x 28 window with 4-pixel borders excludes (4,4) to
    // (104,24).
    ExcludeClipRect(target, f.left, f.top, w - f.right, h - f.bottom);
    BitBlt(target, 0, 0, w, h, memory.dc(), 0, 0, SRCCOPY);
    ReleaseDC(window_, target);
}

LRESULT CALLBACK SkinTooltip::windowProcedure(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lp);
        SetPropW(window, kThisProperty, create->lpCreateParams);
    }
    // Messages that arrive before WM_NCCREATE find no property and go to DefWindowProcW.
    auto *tooltip = static_cast<SkinTooltip *>(GetPropW(window, kThisProperty));
    if (!tooltip)
        return DefWindowProcW(window, message, wp, lp);
    if (message == WM_NCDESTROY) {
        RemovePropW(window, kThisProperty);
        if (tooltip->window_ == window)
            tooltip->window_ = nullptr;
        return 0;
    }
    // window_ is adopted here because CreateWindowExW has not yet returned during the creation
    // messages.
    if (!tooltip->window_)
        tooltip->window_ = window;
    return tooltip->handle(message, wp, lp);
}

LRESULT SkinTooltip::handle(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCCALCSIZE: {
        RECT *r = reinterpret_cast<RECT *>(lp);
        TooltipFrame f = frame();
        r->left += f.left;
        r->top += f.top;
        // The max keeps the client size from going negative while the window is smaller than its
        // borders, as at its first 0 x 0 size.
        r->right = std::max(r->left, r->right - f.right);
        r->bottom = std::max(r->top, r->bottom - f.bottom);
        return 0;
    }
    case WM_NCPAINT:
        // The window takes the frame's shape for its size first (the skin's key colour).
        shape_.follow(window_, &definition());
        paintFrame();
        return 0;
    case WM_TIMER:
        if (wp == kTooltipShowTimer)
            onShowTimer();
        else if (wp == kTooltipHideTimer)
            hide();
        break;
    case WM_MOUSEMOVE:
        // WM_MOUSELEAVE ends the tracking, and carryOut resets tracking_, so the next move asks
        // again.
        if (!tracking_) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
            tracking_ = TrackMouseEvent(&track) != FALSE;
        }
        break;
    case WM_MOUSELEAVE:
        hide();
        break;
    case kSkinChangedMessage: {
        // On a skin change the current skin's Tooltip object is taken, or the built-in look when
        // there is none.
        SkinRepository *skin = SkinManager::instance().currentSkin();
        setSkin(skin ? skin->findObjectByType(kSkinTooltip) : nullptr);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(window_, message, wp, lp);
}
