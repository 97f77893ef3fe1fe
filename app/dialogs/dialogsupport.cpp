/*
 * Shared Win32 helpers for the dialogs: reading and writing control texts, placing a modeless
 * dialog at its first show, and drop-down lists whose entries each carry an integer code in their
 * item data. addComboEntry attaches a code to an entry, and selectComboCode and selectedComboCode
 * find and read entries by that code. fillConjugationLanguages links these to the data manager: it
 * takes the filtered list from conjugationLanguages, adds one entry per language and returns the
 * code the combo actually ended up selecting.
 */
#include "dialogsupport.h"
#include "settings.h"
#include "search/lxdatamanager.h"
#include <algorithm>

// The buffer is sized from GetWindowTextLengthW plus one for the terminator, then cut to the count
// GetWindowTextW really copied, so no trailing nulls remain; a missing control gives an empty
// string.
std::wstring controlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return std::wstring();
    int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, &text[0], length + 1)));
    return text;
}

// Example: owner spanning x 100..500, window 300 wide, work area 0..700: 500+300 passes 700, so x
// becomes 100-300 = -200, which is left of 0, so x becomes max(0, 700-300) = 400. For the top, a
// window taller than the work area ends up at the work area's top, because the max is applied
// last.
POINT besideOwner(const RECT& owner, SIZE size, const RECT& workArea) {
    POINT at{owner.right, owner.top};
    if (at.x + size.cx > workArea.right) at.x = owner.left - size.cx;
    if (at.x < workArea.left) at.x = std::max(workArea.left, workArea.right - size.cx);
    at.y = std::max(workArea.top, std::min(at.y, workArea.bottom - size.cy));
    return at;
}

namespace {
// Beside the thread's active window (the main window, which opened the dialog), or centred
// on the work area without one. Done while the dialog is hidden, so it moves at once.
void placeBesideActiveWindow(HWND dialog) {
    HWND owner = GetActiveWindow();
    // GA_ROOTOWNER climbs from the active window to its top owner, so an owned popup being active
    // still places the dialog beside that owner.
    if (owner) owner = GetAncestor(owner, GA_ROOTOWNER);
    RECT own{}, mine{};
    GetWindowRect(dialog, &mine);
    const SIZE size{mine.right - mine.left, mine.bottom - mine.top};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // Only a visible, non-minimised owner other than the dialog itself whose rectangle can be read
    // counts. Otherwise the dialog is centred on the work area of its own monitor.
    const bool beside = owner && owner != dialog && IsWindowVisible(owner) && !IsIconic(owner) && GetWindowRect(owner, &own);
    GetMonitorInfoW(MonitorFromWindow(beside ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    // The centred position is the fallback; it is replaced when there is an owner to sit beside.
    POINT at{work.left + (work.right - work.left - size.cx) / 2, work.top + (work.bottom - work.top - size.cy) / 2};
    if (beside) at = besideOwner(own, size, work);
    // Only the position changes: size, z-order and activation are left alone.
    SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

void showModeless(HWND dialog, int focusId, bool& placed) {
    if (!dialog) return;
    // Placement happens only before the first show and only while hidden; `placed` then stays
    // true, so later hide and show cycles keep wherever the user moved it.
    if (!placed && !IsWindowVisible(dialog)) {
        placeBesideActiveWindow(dialog);
        placed = true;
    }
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    SetFocus(GetDlgItem(dialog, focusId));
}

void setControlText(HWND dialog, int id, const std::wstring& text) { SetDlgItemTextW(dialog, id, text.c_str()); }

void setControlString(HWND dialog, int id, int stringId) { setControlText(dialog, id, loadLocalizedString(stringId)); }

// An empty or all-blank text returns early. Otherwise a non-blank character exists, so
// find_last_not_of cannot return npos.
std::wstring trimmed(const std::wstring& text) {
    const wchar_t* blanks = L" \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring::npos) return std::wstring();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void addComboEntry(HWND combo, const std::wstring& text, LPARAM code) {
    // CB_ADDSTRING returns the new entry's index, which in a sorted combo need not be the last, so
    // the code is attached at that index; a negative result means no entry was added.
    LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at >= 0) SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), code);
}

bool selectComboCode(HWND combo, LPARAM code) {
    int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == code) {
            SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return true;
        }
    }
    // With no match the first entry is selected, or the selection is cleared (-1) when the list is
    // empty.
    SendMessageW(combo, CB_SETCURSEL, n > 0 ? 0 : static_cast<WPARAM>(-1), 0);
    return false;
}

LPARAM selectedComboCode(HWND combo, LPARAM none) {
    LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR) return none;
    return SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0);
}

std::wstring comboEntryText(HWND combo, int at) {
    LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
    // A zero length or CB_ERR (negative) gives an empty string without reading the entry.
    if (length <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT got = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

std::wstring selectedComboText(HWND combo) {
    LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR) return std::wstring();
    return comboEntryText(combo, static_cast<int>(at));
}

int findComboText(HWND combo, const std::wstring& text) {
    // CB_FINDSTRINGEXACT ignores letter case: "N" is not "n".
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (comboEntryText(combo, i) == text) return i;
    }
    return -1;
}

// A null manager gives an empty list. Languages that isLanguageAvailable rejects are skipped, and
// a duplicate keeps its first position, so the order follows the module list.
std::vector<int> conjugationLanguages(LXDataManager* dm) {
    std::vector<int> languages;
    if (!dm) return languages;
    LXList<LXLanguage> list;
    dm->getConjugationLanguageList(list);
    for (auto it = list.begin(); !it.isAtEnd(); ++it) {
        int code = *it;
        if (!dm->isLanguageAvailable(*it)) continue;
        if (std::find(languages.begin(), languages.end(), code) == languages.end()) languages.push_back(code);
    }
    return languages;
}

// The return reads the combo, not `preferred`: with preferred absent the first language comes
// back, and with no languages the selection is -1, so the default 0 comes back.
int fillConjugationLanguages(HWND combo, LXDataManager* dm, int preferred) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int code : conjugationLanguages(dm)) addComboEntry(combo, languageDisplayName(code, 0), code);
    selectComboCode(combo, preferred);
    return static_cast<int>(selectedComboCode(combo, 0));
}
