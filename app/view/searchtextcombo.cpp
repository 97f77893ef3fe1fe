/*
 * Keeps the search box's edit selection out of sight while the edit lacks the focus, yet in place
 * for anything that acts on it. The box also reaches its entries through its own list window.
 * onKillFocus stores the selection and conceals it. handleMessage reveals it before any message
 * that could change it, then conceals it again if the focus is still elsewhere. While concealed,
 * EM_GETSEL answers with the kept ends. The box subclasses its edit on the first WM_CTLCOLOREDIT
 * and finds its list lazily.
 */
#include "searchtextcombo.h"
#include <algorithm>

namespace {
// Messages after which an edit's selection is what it was: questions, painting and the
// pointer passing over it without a button.
bool leavesSelection(UINT msg, WPARAM wp) {
    switch (msg) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case WM_GETDLGCODE:
    case EM_GETSEL:
    case EM_GETLINE:
    case EM_GETLINECOUNT:
    case EM_LINELENGTH:
    case EM_GETMODIFY:
    case EM_GETFIRSTVISIBLELINE:
    case EM_GETRECT:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
        return true;
    case WM_MOUSEMOVE:
        // A move with any button held can extend a drag selection, so it counts as a change.
        return (wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0;
    default:
        return false;
    }
}
}  // namespace

LRESULT LXSearchTextEdit::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // While conceal or reveal send their own messages, these pass straight through, so they cannot
    // reveal or conceal in turn.
    if (concealing_) return FwWindow::handleMessage(msg, wp, lp);
    if (msg == EM_GETSEL && concealed_) {
        if (wp) *reinterpret_cast<DWORD*>(wp) = keptStart_;
        if (lp) *reinterpret_cast<DWORD*>(lp) = keptEnd_;
        // The return value packs both ends into 16 bits each, so ends past 0xFFFF are clamped:
        // 3..70000 returns 3 and 65535.
        return MAKELRESULT(std::min<DWORD>(keptStart_, 0xFFFF), std::min<DWORD>(keptEnd_, 0xFFFF));
    }
    if (msg == WM_SETFOCUS) {
        // On gaining the focus the stored selection is no longer known to be current; the default
        // handling runs first, then the kept selection shows again.
        selectionAsStored_ = false;
        const LRESULT result = FwWindow::handleMessage(msg, wp, lp);
        reveal();
        return result;
    }
    const bool changes = !leavesSelection(msg, wp);
    if (!changes) return FwWindow::handleMessage(msg, wp, lp);
    selectionAsStored_ = false;
    // onKillFocus has already stored and concealed the selection; revealing here would undo that.
    if (msg == WM_KILLFOCUS) return FwWindow::handleMessage(msg, wp, lp);  // concealed there
    // What acts on the selection finds the edit's own; without the focus it is hidden again.
    reveal();
    const LRESULT result = FwWindow::handleMessage(msg, wp, lp);
    // Handling may have detached the window, hence the fresh hwnd_ check. A window being destroyed
    // is not concealed.
    if (hwnd_ && msg != WM_DESTROY && msg != WM_NCDESTROY && GetFocus() != hwnd_) conceal();
    return result;
}

bool LXSearchTextEdit::onKillFocus(HWND) {
    // Stores the selection held at the moment the focus leaves, for restoreSelection to give back.
    fwDeliver(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    selectionAsStored_ = true;
    conceal();
    return false;  // the edit's own handling follows
}

void LXSearchTextEdit::conceal() {
    // Once concealed, the kept ends are not read again, so a second call cannot overwrite them
    // with the caret-only selection.
    if (concealed_ || !hwnd_) return;
    concealing_ = true;
    fwDeliver(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&keptStart_), reinterpret_cast<LPARAM>(&keptEnd_));
    // The caret stays at the selection's end, so the text does not scroll.
    if (keptStart_ != keptEnd_) {
        fwDeliver(hwnd_, EM_SETSEL, keptEnd_, keptEnd_);
        concealed_ = true;
    }
    concealing_ = false;
}

void LXSearchTextEdit::reveal() {
    if (!concealed_ || !hwnd_) return;
    concealing_ = true;
    fwDeliver(hwnd_, EM_SETSEL, keptStart_, keptEnd_);
    concealing_ = false;
    // concealed_ is cleared only after EM_SETSEL, so the EM_GETSEL override stays in force until
    // the edit holds the kept ends again.
    concealed_ = false;
}

void LXSearchTextEdit::restoreSelection() {
    // Nothing is sent while the flag says the edit still holds the stored selection.
    if (!hwnd_ || selectionAsStored_) return;
    fwDeliver(hwnd_, EM_SETSEL, selStart, selEnd);
    // The edit answers EM_SETSEL with exactly these: its selection is the stored one again.
    selectionAsStored_ = true;
}

void LXSearchTextEdit::selectAll() {
    if (!hwnd_) return;
    // 0 to -1 selects everything. Reading the selection back stores real ends: five characters
    // give 0..5.
    fwDeliver(hwnd_, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    fwDeliver(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    selectionAsStored_ = true;
}

LRESULT LXSearchTextComboBox::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // lParam of WM_CTLCOLOREDIT is the edit's window. Once edit_ has a window, later messages skip
    // this.
    if (msg == WM_CTLCOLOREDIT && !edit_.hwnd() && lp) edit_.subclass(reinterpret_cast<HWND>(lp));
    return FwWindow::handleMessage(msg, wp, lp);
}

void LXSearchTextComboBox::onDestroy() {
    // Both are cleared, so a later window of the box subclasses its own edit and finds its own
    // list.
    edit_.detach();
    list_ = nullptr;
}

// Found once: the list lives as long as the box.
HWND LXSearchTextComboBox::list() {
    if (!list_ && hwnd_) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        // The handle is taken only when it differs from the box itself.
        if (GetComboBoxInfo(hwnd_, &info) && info.hwndList != hwnd_) list_ = info.hwndList;
    }
    return list_;
}

int LXSearchTextComboBox::selectedEntry() {
    return static_cast<int>(fwComboEntries(hwnd_, list(), LB_GETCURSEL, CB_GETCURSEL, 0, 0));
}

LPARAM LXSearchTextComboBox::entryData(int index) {
    return fwComboEntries(hwnd_, list(), LB_GETITEMDATA, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

bool LXSearchTextComboBox::insertEntry(int index, const std::wstring& text, LPARAM data) {
    HWND l = list();
    const LRESULT at = fwComboEntries(hwnd_, l, LB_INSERTSTRING, CB_INSERTSTRING, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(text.c_str()));
    // A negative answer such as LB_ERR or LB_ERRSPACE means the entry was not inserted.
    if (at < 0) return false;
    // A new entry's data is 0 already.
    if (data != 0) fwComboEntries(hwnd_, l, LB_SETITEMDATA, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
    return true;
}

void LXSearchTextComboBox::deleteEntry(int index) {
    fwComboEntries(hwnd_, list(), LB_DELETESTRING, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void LXSearchTextComboBox::selectEntryKeepingText(int index) {
    HWND l = list();
    // A closed list is set directly, so the box does not touch the edit's text.
    if (l && !IsWindowVisible(l)) {
        fwDeliver(l, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        return;
    }
    if (!hwnd_) return;
    const std::wstring keep = fwWindowText(hwnd_);
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // If the box put the entry's text into the edit, the caller's text is written back; it is
    // written only when it changed.
    if (fwWindowText(hwnd_) != keep) SetWindowTextW(hwnd_, keep.c_str());
}
