// The date-time picker skinner (Windows).
#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <map>
#include <string>

#include "calendar_drop_down.h"
#include "control_paint.h"
#include "date_link_skinners.h"
#include "skin_codes.h"
#include "skin_definitions.h"
#include "skin_draw.h"

namespace {

// Window text is read up to this many characters.
constexpr int kFieldTextChars = 100;
constexpr int kFormattedChars = 128;
constexpr int kFieldTextIndent = 3;
constexpr UINT kFieldTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// The picker's up-down part, a child window of the control.
constexpr UINT_PTR kPickerUpDownId = 1000;

// Null when the definition is absent or of another kind; paint and onPaint then leave drawing to
// the control.
DateTimeDefinition *pickerDefinition(SkinObject *definition) { return dynamic_cast<DateTimeDefinition *>(definition); }

uint32_t styleOf(HWND w) { return static_cast<uint32_t>(GetWindowLongW(w, GWL_STYLE)); }

// The calendar each picker has dropped down, while its loop runs. Kept beside the skinners, so
// a picker destroyed while its calendar is open leaves nothing behind that points at it.
std::map<HWND, HWND> &openCalendars()
{
    // One function-local map serves every picker of the process, keyed by picker window, with the
    // popup or null as the value.
    static std::map<HWND, HWND> open;
    return open;
}

// The width of the border the system draws around a control of these extended styles.
SIZE borderOf(HWND w)
{
    const LONG ex = GetWindowLongW(w, GWL_EXSTYLE);
    SIZE border{0, 0};
    if ((ex & WS_EX_CLIENTEDGE) != 0) {
        border.cx += GetSystemMetrics(SM_CXEDGE);
        border.cy += GetSystemMetrics(SM_CYEDGE);
    }
    if ((ex & WS_EX_DLGMODALFRAME) != 0) {
        border.cx += GetSystemMetrics(SM_CXDLGFRAME);
        border.cy += GetSystemMetrics(SM_CXDLGFRAME);
    }
    if ((ex & WS_EX_STATICEDGE) != 0) {
        // A static edge adds one pixel on each side.
        border.cx += 1;
        border.cy += 1;
    }
    return border;
}

}  // namespace

DateTimePickerSkinner::DateTimePickerSkinner(WindowSkinner *container) : ControlSkinner(kSkinDateTime, container) {}

bool DateTimePickerSkinner::attach(HWND window)
{
    if (!ControlSkinner::attach(window))
        return false;
    // The skinned field shows the control's text; it never lets the user type a date in.
    modifyStyle(kPickerAppCanParse, 0, 0);
    return true;
}

bool DateTimePickerSkinner::calendarOpen() const { return openCalendars().count(window_) != 0; }

HWND DateTimePickerSkinner::openCalendar() const
{
    auto found = openCalendars().find(window_);
    return found == openCalendars().end() ? nullptr : found->second;
}

std::wstring DateTimePickerSkinner::fieldText()
{
    // Window text, when present, takes precedence over formatting the date.
    std::wstring text = skinWindowText(window_, kFieldTextChars);
    if (!text.empty())
        return text;
    // A picker that keeps no window text: the date as the control formats it by its style.
    SYSTEMTIME date{};
    // Asks the control's original procedure; without a valid date the field shows nothing.
    if (callPrevious(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) != GDT_VALID)
        return text;
    wchar_t formatted[kFormattedChars] = L"";
    const uint32_t style = styleOf(window_);
    int length = 0;
    // Time format needs both bits of its mask; otherwise the long-date bit picks the long or short
    // date form.
    if ((style & kPickerTimeFormat) == kPickerTimeFormat) {
        length = GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &date, nullptr, formatted, kFormattedChars);
    } else {
        const DWORD kind = (style & kPickerLongDateFormat) != 0 ? DATE_LONGDATE : DATE_SHORTDATE;
        length = GetDateFormatW(LOCALE_USER_DEFAULT, kind, &date, nullptr, formatted, kFormattedChars);
    }
    // A length of 0 means formatting failed, and the text stays empty.
    return length > 0 ? std::wstring(formatted) : text;
}

void DateTimePickerSkinner::drawDropButton(HDC dc, const RECT &button)
{
    // Reached only from paint after its null check, so def is set here.
    DateTimeDefinition *def = pickerDefinition(definition_);
    const bool enabled = IsWindowEnabled(window_) != FALSE;
    const bool open = calendarOpen();
    const DateButtonPictures set{def->buttons[kDateButtonNormal].isSet(), def->buttons[kDateButtonPressed].isSet(),
                                 def->buttons[kDateButtonDisabled].isSet()};
    const int32_t look = pickerButtonLook(enabled, open, set);
    // No picture set: the system combo-box arrow is drawn, greyed when disabled and pushed while
    // the calendar is open.
    if (look == kDateLookNone) {
        RECT r = button;
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (!enabled) state |= DFCS_INACTIVE;
        if (open) state |= DFCS_PUSHED;
        DrawFrameControl(dc, &r, DFC_SCROLL, state);
        return;
    }
    // The look value indexes buttons directly, matching the order in which the definitions keep
    // the pictures.
    skinDrawNineGrid(def->owner(), dc, button, def->buttons[look], GetSysColor(COLOR_BTNFACE), kSkinFill, false);
}

void DateTimePickerSkinner::paint(HDC dc)
{
    DateTimeDefinition *def = pickerDefinition(definition_);
    if (def == nullptr)
        return;
    RECT client;
    GetClientRect(window_, &client);
    const uint32_t style = styleOf(window_);
    const bool enabled = IsWindowEnabled(window_) != FALSE;
    // Right-to-left mirroring is applied only to the field picture.
    const bool mirror = skinIsRightToLeft(window_);
    if (enabled) {
        skinDrawPicture(def->owner(), dc, client, def->field, def->bgColor, kSkinFill, mirror);
    } else {
        skinDrawPicture(def->owner(), dc, client, def->disabledField, def->disabledBgColor, kSkinFill, mirror);
    }
    const std::wstring text = fieldText();
    if (!text.empty()) {
        // Text is kept left of the drop button and indented 3 pixels from the field's left edge.
        RECT field = toRECT(pickerField(toSkinRect(client), style));
        field.left += kFieldTextIndent;
        ControlFontSelection font(window_, dc);
        SetBkMode(dc, TRANSPARENT);
        skinStyledText(dc, enabled ? def->fieldText : def->disabledFieldText, field, text.c_str(),
                       static_cast<int>(text.size()), kFieldTextFormat);
    }
    // Up-down and time-format pickers get no drop button, so only the field is painted.
    if (pickerHasDropButton(style))
        drawDropButton(dc, toRECT(pickerDropButton(toSkinRect(client), style)));
}

void DateTimePickerSkinner::onPaint()
{
    // Without a skin definition the control paints itself.
    if (pickerDefinition(definition_) == nullptr) {
        callPrevious(WM_PAINT, 0, 0);
        return;
    }
    ControlSkinner::onPaint();
}

void DateTimePickerSkinner::onNcPaint(WPARAM wp)
{
    // The original border is drawn first and the skin frame is laid over it.
    callPrevious(WM_NCPAINT, wp, 0);
    DateTimeDefinition *def = pickerDefinition(definition_);
    const SIZE border = borderOf(window_);
    // Skipped when there is no frame picture or the extended styles give no border to paint.
    if (def == nullptr || !def->frame.isSet() || (border.cx == 0 && border.cy == 0))
        return;
    RECT whole;
    GetWindowRect(window_, &whole);
    // Window-DC coordinates start at the window's top-left, so the rectangle is moved to the
    // origin.
    OffsetRect(&whole, -whole.left, -whole.top);
    HDC dc = GetWindowDC(window_);
    if (dc == nullptr)
        return;
    // The client interior is clipped out so only the border ring is painted. Example: a 2x2 border
    // on 100x24 leaves the ring outside 2..98 by 2..22.
    ExcludeClipRect(dc, border.cx, border.cy, whole.right - border.cx, whole.bottom - border.cy);
    skinDrawNineGrid(def->owner(), dc, whole, def->frame, def->bgColor, kSkinFill, false);
    ReleaseDC(window_, dc);
}

LRESULT DateTimePickerSkinner::onButtonDown(WPARAM wp, LPARAM lp)
{
    hideTooltip();
    // While a calendar is open the click is swallowed and not passed to the control.
    if (calendarOpen())
        return 1;
    RECT client;
    GetClientRect(window_, &client);
    const uint32_t style = styleOf(window_);
    const RECT button = toRECT(pickerDropButton(toSkinRect(client), style));
    const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // Clicks off the drop button, or on an unskinned picker, go to the control's own handling.
    if (pickerDefinition(definition_) == nullptr || !PtInRect(&button, at))
        return callPrevious(WM_LBUTTONDOWN, wp, lp);
    HWND picker = window_;
    if (GetFocus() != picker)
        SetFocus(picker);
    // The slot lives in the map, not in this skinner: the picker may be destroyed meanwhile.
    HWND &slot = openCalendars()[picker];
    // The map entry was created just above by operator[], so calendarOpen already answers true and
    // this repaint shows the pressed look. The reference stays valid while other pickers' entries
    // come and go.
    RedrawWindow(picker, &button, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The outcome is not used here; dropDownCalendar itself notifies the parent and sets the date.
    dropDownCalendar(picker, GetModuleHandleW(nullptr), &slot);
    // Erased by key after the loop, whether or not the picker still exists.
    openCalendars().erase(picker);
    // The picker may have been destroyed while the loop dispatched messages.
    if (IsWindow(picker))
        RedrawWindow(picker, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 0;
}

LRESULT DateTimePickerSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        return onButtonDown(wp, lp);
    case WM_NCPAINT:
        onNcPaint(wp);
        return 0;
    case DTM_GETMONTHCAL:
        // Answers this skinner's own popup, or null when none is open, rather than the control's
        // calendar.
        return reinterpret_cast<LRESULT>(openCalendar());
    case WM_NOTIFY: {
        const LRESULT result = callPrevious(message, wp, lp);
        auto *header = reinterpret_cast<const NMHDR *>(lp);
        // A notice from the up-down child means the shown value may have changed, so the field is
        // repainted.
        if (header != nullptr && header->idFrom == kPickerUpDownId)
            InvalidateRect(window_, nullptr, FALSE);
        return result;
    }
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    // Each of these changes what the field or button shows, so a repaint follows the normal
    // handling.
    case DTM_SETSYSTEMTIME: {
        const LRESULT result = ControlSkinner::windowProc(message, wp, lp);
        InvalidateRect(window_, nullptr, FALSE);
        return result;
    }
    default:
        break;
    }
    return ControlSkinner::windowProc(message, wp, lp);
}

#endif
