/*
 * The conjugation dialog, shown modeless: typing in the verb box lists matching verbs from the
 * engine, and a chosen verb fills the tense list, the conjugated forms and the verb's details.
 * CVerbEdit subclasses the verb box and, while the suggestion list is visible, sends its keys to
 * keys_, which onInitDialog points at the dialog. verbChanged fills that list and showSuggestions
 * lays it over the conjugation text. conjugate rebuilds the tense list and calls showTense, which
 * looks the verb up again from the box's text. language_ and tense_ carry the choices between
 * calls, and settingVerb_ keeps the dialog's own text changes from reopening the suggestions.
 */
#include "conjugationdialog.h"
#include "dialogsupport.h"
#include "settings.h"
#include "themeapi.h"
#include "lxconjugationrecords.h"
#include "search/lxdatamanager.h"

namespace {
enum ConjugationString { kTitleString = 12620, kGoString = 16150, kUnknownVerbString = 12630 };
// What the conjugation text shows of each form: the persons' pronouns and the forms.
constexpr uint32_t kDisplayOptions = 9;
// Tab stops of the two texts, in dialog units.
constexpr int kConjugationTabStop = 56, kDetailsTabStop = 24;
// Languages whose verbs are explained in the help manual instead: Norwegian, Latin and
// Esperanto open their verb-model pages.
constexpr int kFirstHelpLanguage = LXNorwegian, kLastHelpLanguage = LXEsperanto, kFirstModelsTopic = 9542;
}  // namespace

// ----- the verb box ----------------------------------------------------------------------

LRESULT CVerbEdit::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // keys_ is null until setKeys, so the box then behaves as a plain edit control.
    bool shown = keys_ && keys_->suggestionsShown();
    switch (msg) {
    case WM_GETDLGCODE:
        // While the list shows, the box claims every key, so the dialog manager does not treat
        // Enter as Go, Tab as the next control or Escape as Cancel.
        if (shown) return FwWindow::handleMessage(msg, wp, lp) | DLGC_WANTALLKEYS;
        break;
    case WM_KEYDOWN:
        if (!shown) break;
        switch (wp) {
        case VK_RETURN:
            keys_->takeSuggestion(false, false);
            return 0;
        case VK_TAB:
            // Tab takes the suggestion and then moves the focus on; with Shift held it moves
            // backwards.
            keys_->takeSuggestion(true, GetKeyState(VK_SHIFT) < 0);
            return 0;
        case VK_ESCAPE:
            // Escape only drops the selection; the list stays open until the box loses focus or a
            // verb is taken.
            keys_->clearSuggestionSelection();
            return 0;
        case VK_UP:
            keys_->moveSuggestion(-1);
            return 0;
        case VK_DOWN:
            keys_->moveSuggestion(1);
            return 0;
        }
        break;
    case WM_CHAR:
        // The characters of the keys above (handled at key-down) would only beep.
        if (wp == L'\r' || wp == L'\t' || wp == 27) return 0;
        break;
    }
    return FwWindow::handleMessage(msg, wp, lp);
}

bool CVerbEdit::onKillFocus(HWND next) {
    if (keys_) keys_->verbBoxLeft(next);
    return false;
}

// ----- the dialog ------------------------------------------------------------------------

CConjugationDialog::CConjugationDialog(int language, LXDataManager* dm)
    : FwDialog(kConjugationDialog), language_(language), dm_(dm) {}

CConjugationDialog::~CConjugationDialog() { verb_.detach(); }

bool CConjugationDialog::onInitDialog() {
    // The box is subclassed and given the dialog before refresh, so its keys reach the dialog from
    // the first message on.
    verb_.subclass(GetDlgItem(hwnd_, kVerbInput));
    verb_.setKeys(this);
    int conjugationStop = kConjugationTabStop, detailsStop = kDetailsTabStop;
    // With a count of 1, the single stop repeats at every multiple of its width.
    SendDlgItemMessageW(hwnd_, kConjugationText, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&conjugationStop));
    SendDlgItemMessageW(hwnd_, kVerbDetails, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&detailsStop));
    refresh();
    SetFocus(GetDlgItem(hwnd_, kVerbInput));
    return false;
}

void CConjugationDialog::refresh() {
    if (!hwnd_) return;
    SetWindowTextW(hwnd_, loadLocalizedString(kTitleString).c_str());
    setControlString(hwnd_, IDOK, kGoString);
    int chosen = fillConjugationLanguages(GetDlgItem(hwnd_, kVerbLanguage), dm_, language_);
    // A zero from the fill leaves the previous language in place.
    if (chosen) language_ = chosen;
}

void CConjugationDialog::show() { showModeless(hwnd_, kVerbInput, placed_); }

void CConjugationDialog::setLanguage(int code) {
    if (!hwnd_) return;
    HWND combo = GetDlgItem(hwnd_, kVerbLanguage);
    // A code the list lacks restores the previous selection and leaves language_ unchanged.
    if (selectComboCode(combo, code))
        language_ = code;
    else
        selectComboCode(combo, language_);
}

void CConjugationDialog::setVerb(const std::wstring& text) {
    if (!hwnd_) return;
    // Setting the text raises EN_CHANGE; the flag makes verbChanged return early, so the
    // suggestions are not refilled for a verb the dialog wrote itself.
    settingVerb_ = true;
    setControlText(hwnd_, kVerbInput, text);
    settingVerb_ = false;
    showSuggestions(false);
    conjugate();
}

bool CConjugationDialog::suggestionsShown() const {
    return hwnd_ && IsWindowVisible(GetDlgItem(hwnd_, kSuggestionList));
}

void CConjugationDialog::showSuggestions(bool on) {
    HWND list = GetDlgItem(hwnd_, kSuggestionList), text = GetDlgItem(hwnd_, kConjugationText);
    // Nothing happens when the visibility already matches, so each WM_SETREDRAW FALSE meets
    // exactly one TRUE.
    if (on == (IsWindowVisible(list) != 0)) return;
    if (on) {
        // The list lies over the conjugation text, which must not paint over it meanwhile.
        SendMessageW(text, WM_SETREDRAW, FALSE, 0);
        // HWND_TOP lifts the list above the text in z-order without taking the activation.
        SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    } else {
        ShowWindow(list, SW_HIDE);
        SendMessageW(text, WM_SETREDRAW, TRUE, 0);
        // The text did not paint while it was covered, so the whole dialog is repainted.
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

void CConjugationDialog::verbChanged() {
    if (settingVerb_) return;
    std::wstring text = controlText(hwnd_, kVerbInput);
    HWND list = GetDlgItem(hwnd_, kSuggestionList);
    // The list is emptied on every change, so no suggestion from an earlier text survives.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    if (text.empty() || !dm_) {
        showSuggestions(false);
        return;
    }
    lxstring typed;
    toEngineString(text, typed);
    LXList<lxstring> verbs;
    dm_->getMatchingVerbs(static_cast<LXLanguage>(language_), typed, verbs, true, kMaxSuggestions);
    for (auto it = verbs.begin(); !it.isAtEnd(); ++it)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fromEngineString(*it).c_str()));
    showSuggestions(SendMessageW(list, LB_GETCOUNT, 0, 0) > 0);
}

void CConjugationDialog::takeSuggestion(bool tab, bool backwards) {
    HWND list = GetDlgItem(hwnd_, kSuggestionList);
    LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (at != LB_ERR) {
        LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0);
        // One extra character holds the terminator before the resize; a negative length gives an
        // empty verb.
        std::wstring verb(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&verb[0]));
        verb.resize(static_cast<size_t>(length > 0 ? length : 0));
        setVerb(verb);
    } else {
        showSuggestions(false);
        conjugate();
    }
    // The whole box is selected, so the next keystroke replaces the verb.
    SendDlgItemMessageW(hwnd_, kVerbInput, EM_SETSEL, 0, -1);
    // Tab goes to the language list, Shift+Tab to the Go button.
    if (tab) SetFocus(GetDlgItem(hwnd_, backwards ? IDOK : kVerbLanguage));
}

void CConjugationDialog::moveSuggestion(int delta) {
    HWND list = GetDlgItem(hwnd_, kSuggestionList);
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    int at = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    // With nothing selected, Up does nothing and Down selects the first entry; at 4 of 5 entries,
    // Down gives 5, clamped to 4.
    if (count <= 0 || (at < 0 && delta < 0)) return;
    int next = at < 0 ? 0 : at + delta;
    if (next < 0) next = 0;
    if (next >= count) next = count - 1;
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
}

void CConjugationDialog::clearSuggestionSelection() {
    SendDlgItemMessageW(hwnd_, kSuggestionList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void CConjugationDialog::verbBoxLeft(HWND next) {
    // Focus passing into the list itself, as on a click, keeps it shown; the list's own
    // LBN_KILLFOCUS hides it later.
    if (next != GetDlgItem(hwnd_, kSuggestionList)) showSuggestions(false);
}

void CConjugationDialog::languageChanged() {
    HWND combo = GetDlgItem(hwnd_, kVerbLanguage);
    int code = static_cast<int>(selectedComboCode(combo, language_));
    // Such a language opens its help page instead (the second of them opens topic 9543) and the
    // list goes back to the current language, so language_ never takes it.
    if (code >= kFirstHelpLanguage && code <= kLastHelpLanguage) {
        openHelpTopic(kFirstModelsTopic + code - kFirstHelpLanguage);
        selectComboCode(combo, language_);
        return;
    }
    language_ = code;
    // Each new language starts again from the default tense.
    tense_ = kDefaultTense;
    showSuggestions(false);
    conjugate();
}

namespace {
bool findVerb(LXDataManager* dm, int language, const std::wstring& text, LXVerb& verb) {
    if (!dm || text.empty()) return false;
    lxstring infinitive;
    toEngineString(text, infinitive);
    return dm->getVerb(static_cast<LXLanguage>(language), infinitive, verb);
}
}  // namespace

void CConjugationDialog::conjugate() {
    // The language is read from the list, falling back to language_ when nothing is selected.
    language_ = static_cast<int>(selectedComboCode(GetDlgItem(hwnd_, kVerbLanguage), language_));
    std::wstring text = trimmed(controlText(hwnd_, kVerbInput));
    HWND tenses = GetDlgItem(hwnd_, kTenseList);
    LXVerb verb;
    // The tense list belongs to the verb shown: an unknown or empty verb leaves none (not
    // the previous language's).
    SendMessageW(tenses, CB_RESETCONTENT, 0, 0);
    // An empty box clears both texts; a verb the engine does not know shows the unknown-verb
    // message.
    if (!findVerb(dm_, language_, text, verb)) {
        showTexts(text.empty() ? std::wstring() : loadLocalizedString(kUnknownVerbString), std::wstring());
        return;
    }
    LXLanguage language = static_cast<LXLanguage>(language_);
    LXList<int> codes;
    dm_->getTenses(language, verb, codes, false);
    for (auto it = codes.begin(); !it.isAtEnd(); ++it) {
        lxstring name;
        dm_->getTenseName(language, static_cast<uint32_t>(*it), name);
        addComboEntry(tenses, fromEngineString(name), *it);
    }
    // The last tense chosen is selected again where the new verb's list has it.
    selectComboCode(tenses, tense_);
    showTense();
}

void CConjugationDialog::showTense() {
    std::wstring text = trimmed(controlText(hwnd_, kVerbInput));
    LXVerb verb;
    // The verb is looked up again from the box, and when it is not found the texts are left as
    // they were.
    if (!findVerb(dm_, language_, text, verb)) return;
    LXLanguage language = static_cast<LXLanguage>(language_);
    // Storing the selection keeps the user's tense for the next verb.
    tense_ = static_cast<int>(selectedComboCode(GetDlgItem(hwnd_, kTenseList), kDefaultTense));
    std::wstring forms;
    LXList<int> persons;
    dm_->getPersons(language, verb, static_cast<uint32_t>(tense_), persons);
    for (auto it = persons.begin(); !it.isAtEnd(); ++it) {
        lxstring line;
        dm_->getConjugationDisplayText(language, verb, kDisplayOptions, static_cast<uint32_t>(tense_),
                                       static_cast<uint32_t>(*it), line);
        forms += fromEngineString(line) + L"\r\n";
    }
    lxstring details;
    dm_->getVerbDetails(language, verb, details);
    // Turning \r\n into \n first and then every \n into \r\n gives the edit control one \r\n per
    // line break, without doubling the existing ones.
    showTexts(forms, replaceAll(replaceAll(fromEngineString(details), L"\r\n", L"\n"), L"\n", L"\r\n"));
}

void CConjugationDialog::showTexts(const std::wstring& conjugation, const std::wstring& details) {
    setControlText(hwnd_, kConjugationText, conjugation);
    setControlText(hwnd_, kVerbDetails, details);
    fitEditScrollBar(GetDlgItem(hwnd_, kConjugationText));
    fitEditScrollBar(GetDlgItem(hwnd_, kVerbDetails));
}

bool CConjugationDialog::onCommand(int id, int code, HWND control) {
    switch (id) {
    case kVerbInput:
        if (code == EN_CHANGE) verbChanged();
        return true;
    case kVerbLanguage:
        if (code == CBN_SELCHANGE) languageChanged();
        return true;
    case kTenseList:
        if (code == CBN_SELCHANGE) showTense();
        return true;
    case kSuggestionList:
        if (code == LBN_DBLCLK) takeSuggestion(false, false);
        // The list closes when its focus goes anywhere but the verb box.
        if (code == LBN_KILLFOCUS && GetFocus() != verb_.hwnd()) showSuggestions(false);
        return true;
    case IDOK:
        // With the list open, Go takes the selected suggestion; with none selected, takeSuggestion
        // closes the list and conjugates.
        if (suggestionsShown())
            takeSuggestion(false, false);
        else
            conjugate();
        return true;
    case IDCANCEL:
        showSuggestions(false);
        // Cancel only hides the modeless dialog, so it keeps its state for the next show.
        ShowWindow(hwnd_, SW_HIDE);
        return true;
    }
    return false;
}

bool CConjugationDialog::onClose() {
    showSuggestions(false);
    ShowWindow(hwnd_, SW_HIDE);
    // Closing hides it the same way, and returning true marks the message handled.
    return true;
}
