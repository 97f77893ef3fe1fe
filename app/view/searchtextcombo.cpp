#include "searchtextcombo.h"

bool LXSearchTextEdit::onKillFocus(HWND) {
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    return false;  // the edit's own handling follows
}

LRESULT LXSearchTextComboBox::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CTLCOLOREDIT && !edit_.hwnd() && lp) edit_.subclass(reinterpret_cast<HWND>(lp));
    return FwWindow::handleMessage(msg, wp, lp);
}

void LXSearchTextComboBox::onDestroy() {
    edit_.detach();
    list_ = nullptr;
}

// Found once: the list lives as long as the box.
HWND LXSearchTextComboBox::list() {
    if (!list_ && hwnd_) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(hwnd_, &info) && info.hwndList != hwnd_) list_ = info.hwndList;
    }
    return list_;
}

int LXSearchTextComboBox::selectedEntry() {
    if (HWND l = list()) return static_cast<int>(SendMessageW(l, LB_GETCURSEL, 0, 0));
    return hwnd_ ? static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0)) : CB_ERR;
}

LPARAM LXSearchTextComboBox::entryData(int index) {
    if (HWND l = list()) return SendMessageW(l, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return hwnd_ ? SendMessageW(hwnd_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) : CB_ERR;
}

bool LXSearchTextComboBox::insertEntry(int index, const std::wstring& text, LPARAM data) {
    HWND l = list();
    const UINT insert = l ? LB_INSERTSTRING : CB_INSERTSTRING, setData = l ? LB_SETITEMDATA : CB_SETITEMDATA;
    HWND to = l ? l : hwnd_;
    if (!to) return false;
    const LRESULT at = SendMessageW(to, insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    if (at < 0) return false;
    if (data != 0) SendMessageW(to, setData, static_cast<WPARAM>(at), data);  // a new entry's is 0
    return true;
}

void LXSearchTextComboBox::deleteEntry(int index) {
    if (HWND l = list())
        SendMessageW(l, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    else if (hwnd_)
        SendMessageW(hwnd_, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void LXSearchTextComboBox::selectEntryKeepingText(int index) {
    HWND l = list();
    if (l && !IsWindowVisible(l)) {
        SendMessageW(l, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        return;
    }
    if (!hwnd_) return;
    const std::wstring keep = fwWindowText(hwnd_);
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (fwWindowText(hwnd_) != keep) SetWindowTextW(hwnd_, keep.c_str());
}
