#include "fwtooltip.h"
#include "fwsubclass.h"
#include <commctrl.h>
#include <vector>

namespace {
// Long texts wrap at this width, in pixels.
constexpr int kMaxTipWidth = 300;
// Room right of the text, in pixels, beside the control's own margin.
constexpr int kRightMargin = 2;
}  // namespace

// The mouse messages of a control with a tip go to the tooltip as they arrive. The common
// control's own relaying (TTF_SUBCLASS) would look its subclass up in a window property on
// every message the control gets, a round trip to the window server under Wine; this link
// sits in the control's chain of links instead.
LRESULT FwToolTip::relayMouse(HWND window, UINT msg, WPARAM wp, LPARAM lp, void* data) {
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        HWND tip = static_cast<FwToolTip*>(data)->hwnd_;
        if (tip && IsWindow(tip)) {
            MSG m{window, msg, wp, lp, static_cast<DWORD>(GetMessageTime()), {}};
            DWORD at = GetMessagePos();
            m.pt = POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
            SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
        }
        break;
    }
    }
    return fwDefSubclassProc(window, msg, wp, lp);
}

// The tooltip sizes itself to its text as measured, but Wine draws some texts a few pixels wider
// than it measures them, and the text's own clipping then cut the last letter ("advancec"):
// the text is drawn unclipped, into the margin right of it.
LRESULT FwToolTip::ownerNotify(HWND window, UINT msg, WPARAM wp, LPARAM lp, void* data) {
    if (msg == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lp);
        if (header->hwndFrom == static_cast<FwToolTip*>(data)->hwnd_ && header->code == NM_CUSTOMDRAW) {
            auto* draw = reinterpret_cast<NMTTCUSTOMDRAW*>(lp);
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) draw->uDrawFlags |= DT_NOCLIP;
            return CDRF_DODEFAULT;
        }
    }
    return fwDefSubclassProc(window, msg, wp, lp);
}

FwToolTip::~FwToolTip() { destroy(); }

bool FwToolTip::create(HWND owner) {
    destroy();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) return false;
    owner_ = owner;
    SendMessageW(hwnd_, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    RECT margin{0, 0, kRightMargin, 0};
    SendMessageW(hwnd_, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    fwAddSubclass(owner, &FwToolTip::ownerNotify, this);
    return true;
}

void FwToolTip::destroy() {
    for (const auto& t : texts_) fwRemoveSubclass(t.first, &FwToolTip::relayMouse, this);
    if (owner_) fwRemoveSubclass(owner_, &FwToolTip::ownerNotify, this);
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    owner_ = nullptr;
    texts_.clear();
    pressed_ = nullptr;
    typed_ = false;
    suspended_ = false;
}

TTTOOLINFOW FwToolTip::toolFor(HWND control) const {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = owner_;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    return ti;
}

bool FwToolTip::setText(HWND control, const std::wstring& text) {
    if (!hwnd_ || !control) return false;
    TTTOOLINFOW ti = toolFor(control);
    bool present = SendMessageW(hwnd_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
    ti = toolFor(control);
    if (text.empty()) {
        if (present) SendMessageW(hwnd_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        if (texts_.erase(control)) fwRemoveSubclass(control, &FwToolTip::relayMouse, this);
        return true;
    }
    texts_[control] = text;
    if (present) {
        showText(control);
        return true;
    }
    std::wstring copy = quiet(control) ? std::wstring() : text;
    ti.lpszText = &copy[0];
    if (SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != 0) {
        fwAddSubclass(control, &FwToolTip::relayMouse, this);
        return true;
    }
    texts_.erase(control);
    return false;
}

void FwToolTip::showText(HWND control) {
    auto it = texts_.find(control);
    if (!hwnd_ || it == texts_.end()) return;
    std::wstring copy = quiet(control) ? std::wstring() : it->second;
    TTTOOLINFOW ti = toolFor(control);
    ti.lpszText = &copy[0];
    SendMessageW(hwnd_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

std::wstring FwToolTip::text(HWND control) const {
    auto it = texts_.find(control);
    return it == texts_.end() ? std::wstring() : it->second;
}

int FwToolTip::toolCount() const {
    return hwnd_ ? static_cast<int>(SendMessageW(hwnd_, TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

void FwToolTip::pressed(HWND control) {
    if (!hwnd_) return;
    if (pressed_ != control) released();
    pressed_ = control;
    typed_ = false;
    SendMessageW(hwnd_, TTM_POP, 0, 0);
    showText(control);
}

void FwToolTip::typedInto(HWND control) {
    if (pressed_ == control && typed_) return;
    pressed(control);
    typed_ = true;
    GetCursorPos(&typedAt_);
}

void FwToolTip::released() {
    HWND was = pressed_;
    pressed_ = nullptr;
    typed_ = false;
    if (was) showText(was);
}

void FwToolTip::pointerOver(HWND window) {
    POINT at{};
    const bool moved = typed_ && GetCursorPos(&at) && (at.x != typedAt_.x || at.y != typedAt_.y);
    if (pressed_ && (window != pressed_ || moved)) released();
}

void FwToolTip::suspend() {
    if (!hwnd_ || suspended_) return;
    suspended_ = true;
    SendMessageW(hwnd_, TTM_POP, 0, 0);
    for (const auto& t : texts_) showText(t.first);
}

void FwToolTip::resume() {
    if (!suspended_) return;
    suspended_ = false;
    for (const auto& t : texts_) showText(t.first);
}
