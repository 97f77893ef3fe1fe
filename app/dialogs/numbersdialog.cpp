/*
 * Runs the numbers dialog. The digit box is subclassed so that typed characters other than digits
 * and Backspace are dropped. Each change to the box or the language combo rewrites the number in
 * words through LXNumberTranslator. refresh reloads the localized captions and the language list.
 * Closing and Cancel only hide the window, so show brings the same dialog back.
 */
#include "numbersdialog.h"
#include "dialogsupport.h"
#include "settings.h"
#include "lxnumbertranslator.h"

namespace {
enum NumbersString { kTitleString = 12500, kInstructionsString = 12510 };
constexpr wchar_t kBackspace = 8, kCtrlV = 22;
}  // namespace

LRESULT CDigitEdit::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHAR) {
        wchar_t c = static_cast<wchar_t>(wp);
        // Ctrl+V arrives as character 22, which the filter below would drop, so it is turned into
        // WM_PASTE instead.
        if (c == kCtrlV) return SendMessageW(hwnd_, WM_PASTE, 0, 0);
        // Every other character outside '0'..'9' except Backspace is swallowed by returning 0
        // before the edit sees it.
        if (c != kBackspace && (c < L'0' || c > L'9')) return 0;
    }
    return FwWindow::handleMessage(msg, wp, lp);
}

CNumbersDialog::CNumbersDialog(int language, LXDataManager* dm) : FwDialog(kNumbersDialog), language_(language), dm_(dm) {}

CNumbersDialog::~CNumbersDialog() { digits_.detach(); }

bool CNumbersDialog::onInitDialog() {
    digits_.subclass(GetDlgItem(hwnd_, kNumberInput));
    // Typed input is capped at kMaxNumberDigits characters.
    SendDlgItemMessageW(hwnd_, kNumberInput, EM_LIMITTEXT, kMaxNumberDigits, 0);
    refresh();
    return false;
}

void CNumbersDialog::refresh() {
    if (!hwnd_) return;
    SetWindowTextW(hwnd_, loadLocalizedString(kTitleString).c_str());
    setControlString(hwnd_, kNumberInstructions, kInstructionsString);
    int chosen = fillConjugationLanguages(GetDlgItem(hwnd_, kNumberLanguage), dm_, language_);
    // 0 means the combo is empty, and then the previous language is kept.
    if (chosen) language_ = chosen;
    translate();
    // Focusing a control of the hidden window would make it the active window, and the keys
    // would go nowhere; opening it focuses the number.
    if (IsWindowVisible(hwnd_)) SetFocus(GetDlgItem(hwnd_, kNumberInput));
}

void CNumbersDialog::show() { showModeless(hwnd_, kNumberInput, placed_); }

void CNumbersDialog::translate() {
    // The box is filtered again because a paste can bring in anything; with no digits an empty
    // string goes to the translator.
    std::wstring input = controlText(hwnd_, kNumberInput), digits;
    for (wchar_t c : input)
        if (c >= L'0' && c <= L'9') digits += c;
    lxstring in, out;
    toEngineString(digits, in);
    toEngineString(L"", out);
    LXNumberTranslator::numberToText(in, out, static_cast<LXLanguage>(language_));
    setControlText(hwnd_, kNumberWords, fromEngineString(out));
    fitEditScrollBar(GetDlgItem(hwnd_, kNumberWords));
}

bool CNumbersDialog::onCommand(int id, int code, HWND control) {
    switch (id) {
    case kNumberInput:
        if (code == EN_CHANGE) translate();
        return true;
    case kNumberLanguage:
        if (code == CBN_SELCHANGE) {
            // With nothing selected the current language stays.
            language_ = static_cast<int>(selectedComboCode(control, language_));
            translate();
        }
        return true;
    // Enter is swallowed: it neither closes nor hides the dialog.
    case IDOK:
        return true;
    case IDCANCEL:
        ShowWindow(hwnd_, SW_HIDE);
        return true;
    }
    return false;
}

bool CNumbersDialog::onClose() {
    ShowWindow(hwnd_, SW_HIDE);
    return true;
}
