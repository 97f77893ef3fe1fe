// The combo box skinner (Windows).
#ifdef _WIN32
#include "combo_skinner.h"

#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control_paint.h"
#include "fwwindow.h"
#include "skin_codes.h"
#include "skin_definitions.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "skin_repository.h"

namespace {

// The margin kept around the owner's drawing when paintOwnerDrawn copies it into the skinned
// frame.
constexpr int kOwnerDrawInset = 2;
// A longer selection is not read; the box then shows no text.
constexpr int kMaxSelectionChars = 1024;

RECT toRect(const SkinRect &r) { return RECT{r.left, r.top, r.right, r.bottom}; }

void replaceBrush(HBRUSH &brush, COLORREF color)
{
    if (brush) {
        DeleteObject(brush);
    }
    brush = CreateSolidBrush(color);
}

// The selected entry's text, read from the box's list where it is known, else asked of the box.
std::wstring selectionText(HWND combo, HWND list)
{
    const LRESULT index = fwComboEntries(combo, list, LB_GETCURSEL, CB_GETCURSEL, 0, 0);
    // A negative index, meaning no selection, gives empty text.
    if (index < 0) {
        return std::wstring();
    }
    const WPARAM at = static_cast<WPARAM>(index);
    const LRESULT length = fwComboEntries(combo, list, LB_GETTEXTLEN, CB_GETLBTEXTLEN, at, 0);
    if (length <= 0 || length > kMaxSelectionChars) {
        return std::wstring();
    }
    // One more character than the reported length, for the terminator.
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    const LPARAM into = reinterpret_cast<LPARAM>(text.data());
    const LRESULT copied = fwComboEntries(combo, list, LB_GETTEXT, CB_GETLBTEXT, at, into);
    // A copy count outside 1..length gives empty text; otherwise the text is cut to the count
    // copied.
    if (copied <= 0 || copied > length) {
        return std::wstring();
    }
    return std::wstring(text.data(), static_cast<size_t>(copied));
}

}  // namespace

ComboBoxSkinner::ComboBoxSkinner(WindowSkinner *container) : ControlSkinner(kSkinComboBox, container) {}

ComboBoxSkinner::~ComboBoxSkinner()
{
    // Both brushes belong to this skinner and are deleted here.
    for (HBRUSH b : {background_, disabled_}) {
        if (b) {
            DeleteObject(b);
        }
    }
}

ComboBoxDefinition *ComboBoxSkinner::comboDefinition() const { return dynamic_cast<ComboBoxDefinition *>(definition_); }

void ComboBoxSkinner::makeBrushes()
{
    ComboBoxDefinition *d = comboDefinition();
    // The colours come from the definition, or from the system colours without one. This runs at
    // attach and at every setSkin, so the brushes follow the current definition.
    replaceBrush(background_, d ? static_cast<COLORREF>(d->bgColor) : GetSysColor(COLOR_WINDOW));
    replaceBrush(disabled_, d ? static_cast<COLORREF>(d->disabledBgColor) : GetSysColor(COLOR_BTNFACE));
}

bool ComboBoxSkinner::attach(HWND window)
{
    if (window == nullptr) {
        return false;
    }
    const uint32_t style = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
    // A null window or an unskinned style is refused before the base attach.
    if (!comboIsSkinned(style)) {
        return false;
    }
    // Read only at attach; later changes to the window's style are not seen.
    ownerDrawFixed_ = (style & kComboStyleOwnerDrawFixed) != 0;
    makeBrushes();
    if (!ControlSkinner::attach(window)) {
        return false;
    }
    skinDropList();
    if (dropList_ == nullptr) {
        // With no list yet, a retry is posted; windowProc handles it once.
        PostMessageW(window, WM_SKIN_ATTACH_DROP_LIST, 0, 0);
    }
    return true;
}

void ComboBoxSkinner::skinDropList()
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // No list, or a "list" that is the combo box itself, leaves nothing to skin.
    if (!GetComboBoxInfo(window_, &info) || info.hwndList == nullptr || info.hwndList == window_) {
        return;
    }
    SkinManager &manager = SkinManager::instance();
    if (manager.findSkinner(info.hwndList) != nullptr) {
        // A list with its own skinner is recorded but not added to children_, so detach leaves it
        // to that skinner.
        dropList_ = info.hwndList;
        return;
    }
    SkinObject *object = nullptr;
    // The skin object is looked up by the list's control id in the owner window's definition, else
    // by list box type in the current skin. Without one the list stays unskinned and dropList_
    // stays null.
    if (WindowSkinner *owner = ownerWindow_ ? manager.findSkinner(ownerWindow_) : nullptr) {
        object = findControlObject(owner->definition(), GetDlgCtrlID(info.hwndList), kSkinListBox);
    }
    if (object == nullptr && manager.currentSkin() != nullptr) {
        object = manager.currentSkin()->findObjectByType(kSkinListBox);
    }
    if (object == nullptr) {
        return;
    }
    // The list belongs to the combo box: its colour questions come here and its going is told here.
    WindowSkinner *list = manager.makeControlSkinner(kSkinListBox, this);
    if (list == nullptr) {
        return;
    }
    if (!manager.registerSkinner(list, info.hwndList)) {
        // The manager did not take the skinner, so it is deleted here.
        delete list;
        return;
    }
    list->setSkin(object);
    list->setContainer(this);
    children_[info.hwndList] = list;
    if (!list->attach(info.hwndList)) {
        // If attach fails, the entry is removed again and the registered window is detached
        // through the manager.
        children_.erase(info.hwndList);
        manager.detachWindow(info.hwndList, false);
        return;
    }
    dropList_ = info.hwndList;
}

void ComboBoxSkinner::detach()
{
    // The drop-down list is no child window: the base's walk of the children never meets it.
    if (dropList_ != nullptr) {
        HWND list = dropList_;
        dropList_ = nullptr;
        // Only a list this skinner put in children_ is detached here.
        if (children_.erase(list) != 0) {
            SkinManager::instance().detachWindow(list, false);
        }
    }
    ControlSkinner::detach();
}

SkinObject *ComboBoxSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = ControlSkinner::setSkin(definition);
    makeBrushes();
    return previous;
}

ComboLayout ComboBoxSkinner::layout() const
{
    // Before attaching the client area is empty, so every part comes out empty.
    RECT client{0, 0, 0, 0};
    if (window_ != nullptr) {
        GetClientRect(window_, &client);
    }
    ComboBoxDefinition *d = comboDefinition();
    const SkinRect margins = d ? d->frame.margins : makeSkinRect(0, 0, 0, 0);
    // The drop button is as wide as the system's horizontal scroll bar is high.
    return comboLayout(makeSkinRect(client.left, client.top, client.right, client.bottom), margins, GetSystemMetrics(SM_CYHSCROLL));
}

void ComboBoxSkinner::paintFrame(HDC dc, const RECT &client, bool withText)
{
    ComboBoxDefinition *d = comboDefinition();
    if (d == nullptr) {
        // Without a definition only the window colour is painted.
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        return;
    }
    const bool enabled = IsWindowEnabled(window_) != FALSE;
    const bool focused = GetFocus() == window_;
    const ComboLayout l = layout();
    // The layers: frame, edit fill in the enabled or disabled brush, text area tint, selection
    // text, drop button on top.
    skinDrawNineGrid(d->owner(), dc, client, d->frame, d->bgColor, kSkinFill, false);
    const RECT edit = toRect(l.edit);
    FillRect(dc, &edit, enabled ? background_ : disabled_);
    const RECT text = toRect(l.text);
    if (!enabled) {
        skinFillRect(dc, text, d->disabledBgColor);
    } else if (focused) {
        skinFillRect(dc, text, d->focusedBgColor);
    }
    if (withText) {
        const std::wstring selection = selectionText(window_, dropList_);
        if (!selection.empty()) {
            ControlFontSelection font(window_, dc);
            SetBkMode(dc, TRANSPARENT);
            // Disabled wins over focused, and focused over normal.
            SetTextColor(dc, !enabled ? d->disabledTextColor : focused ? d->focusedTextColor : d->textColor);
            RECT at = text;
            DrawTextW(dc, selection.c_str(), static_cast<int>(selection.size()), &at,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    bool has[kComboButtonCount];
    for (int i = 0; i < kComboButtonCount; ++i) {
        has[i] = d->buttons[i].isSet();
    }
    const int32_t picture = comboButtonPicture(buttonState_, enabled, has);
    const RECT button = toRect(l.button);
    // The fallback picture may itself be unset; then no button is drawn.
    if (d->buttons[picture].isSet() && !l.button.isEmpty()) {
        skinDrawKeyedNineGrid(d->owner(), dc, button, d->buttons[picture], keyColor_);
    }
}

void ComboBoxSkinner::paint(HDC dc)
{
    RECT client;
    GetClientRect(window_, &client);
    if (ownerDrawFixed_) {
        paintOwnerDrawn(dc, client);
    } else {
        paintFrame(dc, client, true);
    }
}

void ComboBoxSkinner::paintOwnerDrawn(HDC target, const RECT &client)
{
    // Two off-screen bitmaps: one for the control's own drawing and one for the skinned frame. If
    // either cannot be made, nothing is painted.
    MemoryDC own(target, client.right, client.bottom);
    MemoryDC skinned(target, client.right, client.bottom);
    if (!own.isValid() || !skinned.isValid()) {
        return;
    }
    callPrevious(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(own.dc()), PRF_CLIENT);
    paintFrame(skinned.dc(), client, false);
    // The owner's drawing of the selection, inside the frame and before the button.
    const ComboLayout l = layout();
    const int left = kOwnerDrawInset, top = kOwnerDrawInset;
    // Example: client 120×24 with button.left 100. The owner's pixels from {2,2} to {100,22} are
    // copied over the frame, and the whole result then goes to the target in one copy.
    const int right = std::min<int>(client.right - kOwnerDrawInset, l.button.left);
    const int bottom = client.bottom - kOwnerDrawInset;
    if (right > left && bottom > top) {
        BitBlt(skinned.dc(), left, top, right - left, bottom - top, own.dc(), left, top, SRCCOPY);
    }
    BitBlt(target, 0, 0, client.right, client.bottom, skinned.dc(), 0, 0, SRCCOPY);
}

void ComboBoxSkinner::repaintNow()
{
    // No repaint after destruction. This one paints at once; repaintSoon only invalidates.
    if (window_ != nullptr && !destroyed_) {
        InvalidateRect(window_, nullptr, TRUE);
        UpdateWindow(window_);
    }
}

void ComboBoxSkinner::repaintSoon()
{
    if (window_ != nullptr && !destroyed_) {
        InvalidateRect(window_, nullptr, TRUE);
    }
}

void ComboBoxSkinner::setButtonState(int32_t state)
{
    // Repaints only when the state changes.
    if (state == buttonState_) {
        return;
    }
    buttonState_ = state;
    repaintNow();
}

LRESULT ComboBoxSkinner::onMouseLeave()
{
    // The state is reset without a repaint of its own.
    buttonState_ = kComboButtonStateNormal;
    return ControlSkinner::onMouseLeave();
}

LRESULT ComboBoxSkinner::answerEditColors(HDC dc)
{
    // Callers check that a definition exists before calling. The brush returned matches the
    // background colour set on the dc.
    ComboBoxDefinition *d = comboDefinition();
    if (IsWindowEnabled(window_)) {
        SetBkColor(dc, d->bgColor);
        SetTextColor(dc, d->textColor);
        return reinterpret_cast<LRESULT>(background_);
    }
    SetBkColor(dc, d->disabledBgColor);
    SetTextColor(dc, d->disabledTextColor);
    return reinterpret_cast<LRESULT>(disabled_);
}

LRESULT ComboBoxSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = ControlSkinner::windowProc(message, wp, lp);
        // A list made during creation can be skinned once the base has handled WM_CREATE.
        if (dropList_ == nullptr) {
            skinDropList();
        }
        return result;
    }
    case WM_SKIN_ATTACH_DROP_LIST:
        // Ignored after destruction or once a list is already skinned; the control never sees this
        // message.
        if (dropList_ == nullptr && !destroyed_) {
            skinDropList();
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_COMMAND:
    case CB_SELECTSTRING:
    case CB_SETCURSEL: {
        // Painted with the window's next paint: a search sends several of these in a row
        // (the edit's notifications, the history's selection), and one paint shows them all.
        const LRESULT result = ControlSkinner::windowProc(message, wp, lp);
        repaintSoon();
        return result;
    }
    case WM_CTLCOLOREDIT:
        if (comboDefinition() != nullptr) {
            return answerEditColors(reinterpret_cast<HDC>(wp));
        }
        break;
    case WM_CTLCOLORSTATIC:
        // Static colours are answered only while the box is disabled; otherwise the base handles
        // them.
        if (comboDefinition() != nullptr && !IsWindowEnabled(window_)) {
            return answerEditColors(reinterpret_cast<HDC>(wp));
        }
        break;
    case WM_MOUSEMOVE:
        setButtonState(comboStateAfterMove(buttonState_, layout(), GET_X_LPARAM(lp), GET_Y_LPARAM(lp), (wp & MK_LBUTTON) != 0));
        break;
    case WM_LBUTTONDOWN:
        // The pressed state is set before the base and the control handle the click.
        setButtonState(kComboButtonStatePressed);
        break;
    case WM_LBUTTONUP: {
        // The control handles the release first; the button returns to normal after.
        const LRESULT result = ControlSkinner::windowProc(message, wp, lp);
        setButtonState(kComboButtonStateNormal);
        return result;
    }
    default:
        break;
    }
    return ControlSkinner::windowProc(message, wp, lp);
}

#endif
