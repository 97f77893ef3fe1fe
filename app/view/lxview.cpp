/*
 * Runs the main search view: a dialog form with the search box, Go and mode buttons, the language
 * radios, the dictionary and conjugation buttons, and one or two result lists with a splitter
 * between them. createView makes the form and registers a drop target; initialUpdate picks the
 * dictionary, builds the lists and dialogs, and then applies the stored mode. A search reads the
 * box, takes its type from the mode (or from browseOnce_ for a single browse), passes it to the
 * main list and records it in the history. Each history entry is a SearchHistoryItem held both in
 * historyEntries_ (newest first) and as the item data of the matching combo entry; clearHistory
 * frees them. The advanced search advances through the worker's WM_REGEX_SEARCH_STEP and
 * WM_REGEX_SEARCH_DONE messages, and menu commands reach onRoutedCommand either directly or
 * through the host.
 */
#include "lxview.h"
#include "addentriesdialog.h"
#include "conjugationdialog.h"
#include "dialogsupport.h"
#include "fontdialog.h"
#include "numbersdialog.h"
#include "webexamplesdialog.h"
#include "oletext.h"
#include "framework/fwcom.h"
#include "capturelibrary.h"
#include "lxapp.h"
#include "options.h"
#include "resource.h"
#include "settings.h"
#include "skin_interface.h"
#include "themeapi.h"
#include "resultlist/lxlistbox.h"
#include "search/lxdatamanager.h"
#include "search/lxdmiterator.h"
#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>
#include <algorithm>

namespace {
// The ids of the form's controls, which GetDlgItem looks up on the IDD_MAINVIEW dialog; kMainList,
// kReverseList and kSplitter are given to the windows that initialUpdate creates as children of
// the form.
enum {
    kSearchCombo = 1001,
    kSearchEdit = 1002,
    kGo = 1003,
    kCancel = 1004,
    kModeButton = 1005,
    kLeftLanguage = 1006,
    kDictionaryButton = 1007,
    kRightLanguage = 1008,
    kConjugation = 1009,
    kOptionsButton = 1010,
    kWildcardButton = 1011,
    kMainList = 1012,
    kReverseList = 1013,
    kProgress = 1014,
    kHotKeyLine = 1015,
    kSplitter = 998,
    kViewId = 0xE900,  // the frame's first pane, as the class library numbers it
};
// The wildcards by their place after ID_WILDCARD_FIRST.
enum Wildcard { kWildcardLineStart, kWildcardLineEnd, kWildcardQuestionMark, kWildcardStar, kWildcardPlus,
                // The order must match kWildcardTexts, because insertWildcard indexes that array
                // with the command id minus ID_WILDCARD_FIRST.
                kWildcardWordEdge, kWildcardNotWordEdge };
// One text per Wildcard value, in the same order; showWildcardMenu offers only the question mark,
// the star and the plus, but any command in the wildcard range inserts its text.
const wchar_t* const kWildcardTexts[] = {L"^", L"$", L"?", L"*", L"+", L"\\b", L"\\B"};
// The product a list is emptied with: no module has it.
constexpr uint32_t kNoProduct = 1;
// A polling timer: while another copy's pop-up window exists, onTimer checks again every 250 ms
// and builds this view's pop-up once that window has gone.
constexpr UINT_PTR kWaitTimer = 3;
constexpr UINT kWaitTimerMs = 250;
// How to delete an added translation; a deletion that could not be saved; a change refused
// because the additions file "<FILE>" is damaged.
enum DeleteMessage { kHowToDeleteMessage = 13010, kNotDeletedMessage = 17210, kAdditionsDamagedMessage = 17230 };

// The message of a change to the user's entries, with the additions file named as Windows
// names it.
void showAdditionsMessage(int id, const std::wstring& file) {
    // The path's forward slashes become backslashes before it replaces <FILE>; for example
    // "data/add.dat" is shown as "data\add.dat".
    std::wstring shown = file;
    std::replace(shown.begin(), shown.end(), L'/', L'\\');
    showMessage(replaceAll(loadLocalizedString(id), L"<FILE>", shown));
}

// The form's dialog procedure returns TRUE only for WM_INITDIALOG and FALSE for everything else,
// so the dialog manager does its default work and the subclass that createView installs handles
// the messages.
INT_PTR CALLBACK formProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

// SW_SHOWNA shows a control without activating it. A null handle is ignored, so callers may pass
// GetDlgItem results for controls that the form does not have.
void show(HWND w, bool on) {
    if (w) ShowWindow(w, on ? SW_SHOWNA : SW_HIDE);
}
}  // namespace

// ----- small rules -------------------------------------------------------------------------

namespace {
// A dictionary command's digits: the languages in base 13, the thesaurus language as 12.
constexpr int kLanguageRadix = 13;
// The digit that stands for the thesaurus as the second language, which keeps every digit within
// 0..12 of the radix.
constexpr int kThesaurusDigit = 12;
// The product sits above two language digits: 13 * 13 = 169 per product step.
constexpr int kProductWeight = kLanguageRadix * kLanguageRadix;
}  // namespace

// Example: language1 2, language2 5 and product 3 give kDictionaryCommandFirst + 2 + 13*5 + 169*3,
// an offset of 574. decodeDictionaryCommand recovers the values only while both languages stay
// within 0..12 once the thesaurus is mapped to 12.
int dictionaryCommandId(int language1, int language2, int product) {
    return kDictionaryCommandFirst + language1 + kLanguageRadix * (language2 == LXSynonyms ? kThesaurusDigit : language2) +
           kProductWeight * product;
}

// Reverses dictionaryCommandId. Ids outside the command range return false and leave the outputs
// untouched. Example: offset 574 gives 574 % 13 = 2, (574 / 13) % 13 = 44 % 13 = 5 and 574 / 169 =
// 3. Offset 0 decodes to 0, 0, 0, the value chooseDictionaryCommand takes as the download item.
bool decodeDictionaryCommand(int id, int& language1, int& language2, int& product) {
    if (id < kDictionaryCommandFirst || id > kDictionaryCommandLast) return false;
    int n = id - kDictionaryCommandFirst;
    language1 = n % kLanguageRadix;
    language2 = (n / kLanguageRadix) % kLanguageRadix;
    // Maps digit 12 back to LXSynonyms, so a thesaurus command decodes to the same pair that built
    // it.
    if (language2 == kThesaurusDigit) language2 = LXSynonyms;
    product = n / kProductWeight;
    return true;
}

// Reduces a selected entry to its headword. It keeps the first line, drops a leading arrow, cuts
// at the first tab, bracket, comma, semicolon or slash, and trims spaces. Example: "→ run (v),
// ran" loses the arrow, is cut at "(" to " run ", and becomes "run". Text made only of spaces
// gives an empty string.
std::wstring bareHeadword(const std::wstring& selected) {
    std::wstring word = selected.substr(0, selected.find_first_of(L"\r\n"));
    // The arrow is dropped only when it is the very first character; a space before it keeps it.
    if (!word.empty() && word[0] == L'\u2192') word.erase(0, 1);
    word = word.substr(0, word.find_first_of(L"\t([{,;/"));
    size_t first = word.find_first_not_of(L' ');
    if (first == std::wstring::npos) return std::wstring();
    return word.substr(first, word.find_last_not_of(L' ') - first + 1);
}

// Outside a stem search the selected text supplies the verb. In a stem search the picked headword
// does, but only as a single word: "take off" has a space and gives an empty string, so
// openConjugation falls back to the search box.
std::wstring verbOfSelection(bool stemSearch, const std::wstring& picked, const std::wstring& selected) {
    if (!stemSearch) return bareHeadword(selected);
    std::wstring word = bareHeadword(picked);
    // Both an ordinary space and a no-break space count as a word break.
    return word.find_first_of(L" \u00A0") == std::wstring::npos ? word : std::wstring();
}

// True when one string is the other plus one trailing character, in either order. For example "ab"
// and "abc" give true, "abc" and "ab" true, "" and "a" true, "ab" and "ab" false, and "ab" and
// "ac" false.
bool differsByLastCharacter(const std::wstring& a, const std::wstring& b) {
    const std::wstring& shorter = a.size() < b.size() ? a : b;
    const std::wstring& longer = a.size() < b.size() ? b : a;
    return longer.size() == shorter.size() + 1 && longer.compare(0, shorter.size(), shorter) == 0;
}

// Picks the context-menu resource by interface language, with English for any language not listed,
// and returns the loaded menu whose first sub-menu is the pop-up. The caller destroys it. A menu
// without that sub-menu is returned as loaded.
HMENU contextMenuFor(int lang, uint32_t options) {
    int id = IDR_CONTEXT_ENGLISH;
    switch (lang) {
    case LXFrench: id = IDR_CONTEXT_FRENCH; break;
    case LXSpanish: id = IDR_CONTEXT_SPANISH; break;
    case LXGerman: id = IDR_CONTEXT_GERMAN; break;
    case LXItalian: id = IDR_CONTEXT_ITALIAN; break;
    case LXPortuguese: id = IDR_CONTEXT_PORTUGUESE; break;
    case LXDutch: id = IDR_CONTEXT_OTHER; break;
    }
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!popup) return menu;
    // All six interface languages are offered, as in the options dialog, unless the language
    // is fixed: then the sub-menu and the separator before it go.
    if (options & kOptFixedInterfaceLanguage) {
        // Walking from the last item backwards finds the last sub-menu. It is removed along with a
        // separator directly above it (an item whose id is 0), and the loop stops after that one
        // sub-menu.
        for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
            if (GetSubMenu(popup, i)) {
                DeleteMenu(popup, i, MF_BYPOSITION);
                if (i > 0 && GetMenuItemID(popup, i - 1) == 0) DeleteMenu(popup, i - 1, MF_BYPOSITION);
                break;
            }
        }
    }
    return menu;
}

// Interface-language commands are spaced ID_LANG_STEP apart from ID_LANG_ENGLISH. For example
// ID_LANG_ENGLISH + 2 * ID_LANG_STEP maps to LXEnglish + 2.
int interfaceLanguageOfCommand(int id) { return (id - ID_LANG_ENGLISH) / ID_LANG_STEP + LXEnglish; }

// Products match when they are equal, or when both are one of the two basic product values, so a
// stored basic dictionary still matches a module of the other basic value.
bool sameProduct(uint32_t a, uint32_t b) {
    auto basic = [](uint32_t p) { return p == LXProductBasic || p == LXProductBasicToo; };
    return a == b || (basic(a) && basic(b));
}

// A stored 0 means no split was saved yet and gives 65. Any other value is clamped to 10..90, so 5
// gives 10, 95 gives 90 and 40 stays 40.
int clampedMainListPercent(int stored) {
    constexpr int kUnset = 65, kLeast = 10, kMost = 90;
    if (stored == 0) return kUnset;
    return std::max(kLeast, std::min(stored, kMost));
}

// ----- drop target -------------------------------------------------------------------------

class LXViewDropTarget : public FwComObject<IDropTarget> {
public:
    // Keeps a plain pointer to the view. The view calls detach before releasing its reference, so
    // drag calls that arrive later see no view and refuse the drag.
    explicit LXViewDropTarget(LXView* view) : FwComObject(IID_IDropTarget), view_(view) {}
    // The dragged text is read once, on entry. accepted_ then gates every later DragOver and Drop,
    // so a drag without text shows no-drop across the whole view.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override {
        accepted_ = view_ && view_->dragEnter(textOf(data));
        return over(pt, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL pt, DWORD* effect) override { return over(pt, effect); }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        if (view_) view_->dragLeave();
        accepted_ = false;
        return S_OK;
    }
    // The effect is worked out again at the drop point. The view drops only when the drag was
    // accepted and the point is over a target; otherwise it is treated as a leave, so the status
    // line returns to its idle prompt.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL pt, DWORD* effect) override {
        HRESULT r = over(pt, effect);
        if (accepted_ && *effect != DROPEFFECT_NONE && view_) view_->drop(POINT{pt.x, pt.y});
        else if (view_) view_->dragLeave();
        accepted_ = false;
        return r;
    }
    void detach() { view_ = nullptr; }

private:
    // Copy is offered only while the drag was accepted and the view reports a target under the
    // point; it never moves the data.
    HRESULT over(POINTL pt, DWORD* effect) {
        bool ok = accepted_ && view_ && view_->dragOver(POINT{pt.x, pt.y});
        *effect = ok ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    // Unicode text first, then ANSI text converted with the system code page; empty when the data
    // offers neither, or when data is null.
    static std::wstring textOf(IDataObject* data) {
        if (!data) return std::wstring();
        FORMATETC fmt{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM med{};
        std::wstring text;
        if (SUCCEEDED(data->GetData(&fmt, &med))) {
            // The block's size bounds the text, whether or not it carries its terminating null.
            text = textOfGlobal(med.hGlobal);
            ReleaseStgMedium(&med);
            return text;
        }
        // The ANSI fallback counts bytes up to the first null or the end of the block, whichever
        // comes first, so a block without a terminator is not read past its size.
        fmt.cfFormat = CF_TEXT;
        if (SUCCEEDED(data->GetData(&fmt, &med))) {
            SIZE_T bytes = GlobalSize(med.hGlobal);
            if (auto* p = static_cast<const char*>(GlobalLock(med.hGlobal))) {
                size_t n = 0;
                while (n < bytes && p[n]) ++n;
                // The first call only measures the wide length; the string is sized to it before
                // the second call converts into it.
                int w = MultiByteToWideChar(CP_ACP, 0, p, static_cast<int>(n), nullptr, 0);
                if (w > 0) {
                    text.resize(static_cast<size_t>(w));
                    MultiByteToWideChar(CP_ACP, 0, p, static_cast<int>(n), &text[0], w);
                }
                GlobalUnlock(med.hGlobal);
            }
            ReleaseStgMedium(&med);
        }
        return text;
    }
    LXView* view_;
    bool accepted_ = false;
};

// ----- creation ----------------------------------------------------------------------------

LXView::LXView() = default;

// The order matters: the timer and the advanced-search worker stop first, then the dialogs and the
// pop-up window go. The form window is destroyed next, while the lists still exist, and only then
// are the lists and the drop target released. Calling releaseDropTarget again after onDestroy does
// nothing, because it nulls the pointer.
LXView::~LXView() {
    if (waitTimer_ && hwnd_) KillTimer(hwnd_, waitTimer_);
    waitTimer_ = 0;
    if (regexRunning_) JListBox::stopWorker();
    destroyDialogs();
    hotKey_.reset();
    // The window goes while this object is whole, so its clean-up (onDestroy) runs.
    destroy();
    mainList_.reset();
    reverseList_.reset();
    releaseDropTarget();
}

// detach comes before Release, so a drop target that is still referenced elsewhere can no longer
// reach this view.
void LXView::releaseDropTarget() {
    if (!dropTarget_) return;
    dropTarget_->detach();
    dropTarget_->Release();
    dropTarget_ = nullptr;
}

// The host is the parent window's framework object, seen as an LXViewHost. It is null without a
// window or when the parent is not such an object, and the callers skip what they would tell it
// then.
LXViewHost* LXView::host() const {
    return hwnd_ ? dynamic_cast<LXViewHost*>(FwWindow::fromHandle(GetParent(hwnd_))) : nullptr;
}

// Dialogs and menus are owned by the host's window; without a host the view's own window owns
// them.
HWND LXView::ownerWindow() const {
    LXViewHost* h = host();
    return h ? h->hostWindow() : hwnd_;
}

// Creates the form as a child of the frame and gives it the frame's pane id, then subclasses it
// along with its combo and dictionary button. It returns false only when the dialog cannot be
// created.
bool LXView::createView(HWND frame, LXDataManager* dm) {
    dataManager_ = dm;
    HWND h = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MAINVIEW), frame, formProc, 0);
    if (!h) return false;
    // The class library finds the frame's first pane by this id, so the view must carry it before
    // any layout by the frame.
    SetWindowLongPtrW(h, GWLP_ID, kViewId);
    subclass(h, true);
    combo_.subclass(GetDlgItem(h, kSearchCombo));
    dictButton_.subclass(GetDlgItem(h, kDictionaryButton));
    // The combo's edit asks for its colours when first drawn; ask now so it is ours from the start.
    if (HWND edit = FindWindowExW(combo_.hwnd(), nullptr, L"Edit", nullptr)) {
        HDC dc = GetDC(edit);
        SendMessageW(combo_.hwnd(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
        ReleaseDC(edit, dc);
    }
    if (!appOption(kOptSkinningOff)) {
        skinApplyToDialog(h, L"Dialog");
        skinAttachScrollBars(h, 3);
    }
    // dropTarget_ keeps this object until releaseDropTarget, which onDestroy and the destructor
    // both call.
    dropTarget_ = new LXViewDropTarget(this);
    RegisterDragDrop(h, dropTarget_);
    ShowWindow(h, SW_SHOW);
    return true;
}

// Prefers the edit that the combo wrapper already knows, and otherwise looks for the combo's child
// of class "Edit"; null without a combo.
HWND LXView::searchEdit() const {
    if (combo_.editWindow()) return combo_.editWindow();
    return combo_.hwnd() ? FindWindowExW(combo_.hwnd(), nullptr, L"Edit", nullptr) : nullptr;
}

void LXView::initialUpdate() {
    // The stored dictionary when the data manager has it (pair in either order, the product
    // exactly or 0 and 2 as one); else the first dictionary; with none, no languages.
    int s = languageFromDisplayName(getSettingString(kSetSearchLanguage), 1);
    int t = languageFromDisplayName(getSettingString(kSetTranslationLanguage), 1);
    int p = getSettingInt(kSetProduct);
    // A stored product of 0 counts as unset and becomes the default product before the modules are
    // matched.
    if (p == 0) p = LXProductDefault;
    int chosenS = 0, chosenT = 0, chosenP = LXProductDefault;
    if (LXDataManager* dm = dataManager_) {
        LXList<LXModuleType> list;
        dm->getDictionaryList(list);
        bool found = false;
        // Takes the first module whose pair matches in either order and whose product matches
        // through sameProduct; the stored direction s to t is kept as it was.
        for (auto it = list.begin(); it != list.end(); ++it) {
            const LXModuleType& m = *it;
            bool pair = (m.language1 == s && m.language2 == t) || (m.language1 == t && m.language2 == s);
            bool prod = sameProduct(m.product, static_cast<uint32_t>(p));
            if (pair && prod) {
                chosenS = s;
                chosenT = t;
                chosenP = p;
                found = true;
                break;
            }
        }
        // No module matched, so the first module in the list is used in its own direction. With no
        // data manager or an empty list the languages stay 0 with the default product.
        if (!found && list.begin() != list.end()) {
            const LXModuleType& m = *list.begin();
            chosenS = m.language1;
            chosenT = m.language2;
            chosenP = static_cast<int>(m.product);
        }
    }
    // The lists do not exist yet, so this only stores the languages and settings (when they
    // differ) and runs no search.
    selectDictionary(chosenS, chosenT, chosenP, false);

    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_DICTMENU), IMAGE_ICON,
                                               16, 16, LR_DEFAULTCOLOR));
    SendMessageW(dictButton_.hwnd(), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    if (!appOption(kOptSkinningOff)) {
        skinApplyToControl(GetDlgItem(hwnd_, kLeftLanguage), L"LeftLanguageRadio", L"Dialog");
        skinApplyToControl(GetDlgItem(hwnd_, kRightLanguage), L"RightLanguageRadio", L"Dialog");
        skinApplyToControl(dictButton_.hwnd(), L"LanguageSelector", L"Dialog");
    }
    // The whole-words and ignore-accents flags are stored inverted, as "match fragments" and
    // "match accents"; toggleRegexOption writes them back the same way.
    matchCase_ = getSettingInt(kSetMatchCase) != 0;
    posix_ = getSettingInt(kSetUsePosix) != 0;
    wholeWords_ = getSettingInt(kSetMatchWordFragments) == 0;
    ignoreAccents_ = getSettingInt(kSetMatchAccents) == 0;

    LXDataManager* dm = dataManager_;
    // The main list shows two lines per term and offers approximate suggestions unless the option
    // turns them off. The reverse list is made only when the option allows it, so reverseList_ may
    // stay null for the view's whole life.
    mainList_.reset(new JListBox(false));
    mainList_->create(hwnd_, kMainList, dm, false);
    mainList_->setOwner(this);
    mainList_->setMaxLinesPerTerm(2);
    mainList_->enableApproximateSearch(!appOption(kOptNoApproximateSuggestions));
    if (!appOption(kOptNoReverseList)) {
        reverseList_.reset(new JListBox(false));
        reverseList_->create(hwnd_, kReverseList, dm, false);
        reverseList_->setOwner(this);
    }
    // The splitter starts with an empty rectangle; layout sizes it and gives it its two panes.
    RECT none{0, 0, 0, 0};
    splitter_.create(WS_CHILD | WS_VISIBLE | WS_CAPTION, none, hwnd_, kSplitter, true);
    splitter_.setMinPaneSize(30);

    // Missing font settings get defaults that are written back at once: the face from a string
    // resource and 90 tenths of a point, which is 9 point.
    fontFace_ = getSettingString(kSetFont);
    if (fontFace_.empty()) {
        fontFace_ = loadRawString(8002);
        setSettingString(kSetFont, fontFace_);
    }
    fontSize_ = getSettingInt(kSetFontSize);
    if (fontSize_ == 0) {
        fontSize_ = 90;
        setSettingInt(kSetFontSize, fontSize_);
    }
    mainListPercent_ = clampedMainListPercent(getSettingInt(kSetMainListPercent));
    mainList_->setFont(fontSize_, fontFace_);
    applyRegexOptions();
    // The lists are given their languages without a redraw. The reverse list starts with none and
    // finds nothing until a selection in the main list fills it.
    mainList_->setLanguages(searchLanguage_, translationLanguage_, product_, false);
    if (reverseList_) {
        reverseList_->setFont(fontSize_, fontFace_);
        reverseList_->setLanguages(LXLanguageNone, LXLanguageNone, LXProductDefault, false);
    }
    // One pop-up look-up window per session owns the capture library: a copy that finds
    // another's waits until it is gone.
    if (FindWindowW(nullptr, kHotKeyWindowTitle))
        waitTimer_ = SetTimer(hwnd_, kWaitTimer, kWaitTimerMs, nullptr);
    else
        createHotKeyWindow();

    // The order matters: the dialogs and tooltips exist before refreshCaptions and updateTooltips
    // use them. setSearchMode comes last; it searches only when the stored mode's type differs
    // from the list's, and it lays the view out.
    createDialogs();
    tooltips_.create(hwnd_);
    SetFocus(searchEdit());
    showHistoryButtons(false, false);
    refreshCaptions();
    updateControls();
    setSearchMode(searchModeOf(getSettingInt(kSetDisplayMode)));
}

// ----- searching ---------------------------------------------------------------------------

std::wstring LXView::searchText() const {
    // Read from the edit itself: the box would pass each question on to it.
    if (HWND edit = combo_.editWindow()) return fwWindowText(edit);
    // Without a known edit the combo's own text is read; without a combo the text is empty.
    return combo_.hwnd() ? fwWindowText(combo_.hwnd()) : std::wstring();
}

// Clears the box's text only; the history entries and the box's selection are left as they are.
void LXView::clearSearchText() {
    if (combo_.hwnd()) SetWindowTextW(combo_.hwnd(), L"");
}

// True when the focus is on the combo or on any of its children, which includes its edit.
bool LXView::searchBoxHasFocus() const {
    HWND f = GetFocus();
    return f && (f == combo_.hwnd() || IsChild(combo_.hwnd(), f));
}

// Selects all of the text, either through the edit wrapper or, without it, through the combo; the
// range 0..-1 selects everything.
void LXView::selectAllSearchText() {
    if (combo_.edit().hwnd())
        combo_.edit().selectAll();
    else if (combo_.hwnd())
        SendMessageW(combo_.hwnd(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

LXListBox::SearchType LXView::listSearchType() const {
    return mainList_ ? mainList_->getSearchType() : LXListBox::StemSearch;
}

// The reverse list gets no languages and a product that no module has, so its next search finds
// nothing; it is redrawn at once.
void LXView::emptyReverseList() {
    if (!reverseList_) return;
    reverseList_->setLanguages(LXLanguageNone, LXLanguageNone, kNoProduct, true);
    reverseList_->refresh();
}

// The one place where a search from the box reaches the main list and the history; searchesRun_
// counts its calls.
void LXView::search() {
    ++searchesRun_;
    // Without the browse mode on offer every search returns to Standard, its caption too.
    if (!appOption(kOptBrowseMode) && mode_ == SearchMode::Browse) showMode(SearchMode::Standard);
    std::wstring text = searchText();
    // browseOnce_ makes this one search a browse whatever the mode, and it is cleared at the end
    // of the method.
    const LXListBox::SearchType type = browseOnce_ ? LXListBox::Browse : searchTypeOfMode(mode_);
    // While the advanced search runs, a search of another type, or an advanced search with text,
    // stops it. An advanced search with an empty text leaves the worker running, and the list is
    // then not searched again below.
    if (regexRunning_ && (type != LXListBox::RegexSearch || !text.empty())) {
        // A new search replaces the advanced search that runs: its worker stops after the
        // step it is in, and the list shows what was asked last.
        JListBox::stopWorker();
        endRegexSearch();
    }
    // Skipped while an advanced search still runs (the empty-text case above); the history is
    // still recorded below.
    if (mainList_ && mainList_->model() && !regexRunning_) {
        // The progress bar is reset to 0 on a range of 0..1000, Cancel is shown and stepCounter_
        // restarts, so onRegexStep paces the bar from zero. regexRunning_ is set before the list's
        // search begins.
        if (type == 3 && !text.empty()) {
            // Shown before the worker's first step arrives.
            HWND progress = GetDlgItem(hwnd_, kProgress);
            SendMessageW(progress, PBM_SETRANGE32, 0, 1000);
            SendMessageW(progress, PBM_SETPOS, 0, 0);
            show(GetDlgItem(hwnd_, kCancel), true);
            show(progress, true);
            regexRunning_ = true;
            stepCounter_ = 0;
        }
        mainList_->search(text, type);
        // Every other type is drawn at once, and type 2 also selects its top result; the type
        // compared with 3 is drawn when the worker reports that it is done.
        if (type != 3) mainList_->refresh();
        if (type == 2) mainList_->selectTopResult();
    }
    // The reverse list is emptied unless this is a standard search and not a one-time browse,
    // since the old reverse results would no longer match.
    if (browseOnce_ || mode_ != SearchMode::Standard) emptyReverseList();
    // The history records the box's text even when the list was not searched.
    recordHistory(nullptr, text);
    browseOnce_ = false;
}

namespace {
// Both languages must be at most LXDutch; the translation side may also be the thesaurus.
bool pairInRange(int s, int t) { return s <= LXDutch && (t <= LXDutch || t == LXSynonyms); }
}  // namespace

void LXView::selectLanguagePair(int s, int t) {
    // A new pair searches already (outside advanced mode); otherwise the search is repeated
    // here, so that one search runs either way.
    if (!pairInRange(s, t)) return;
    // selectDictionary returns true only when it searched. An unchanged pair, advanced mode or a
    // missing list return false, and then the search runs here instead.
    if (!selectDictionary(s, t, LXProductDefault, true)) search();
    updateControls();
}

// The box is always cleared, but the paste happens only when the box had the focus beforehand;
// otherwise the box is simply left empty.
void LXView::pasteIntoSearchBox() {
    bool focused = searchBoxHasFocus();
    clearSearchText();
    if (focused) SendMessageW(combo_.hwnd(), WM_PASTE, 0, 0);
}

// Sets the text, moves the focus to the edit and selects the whole text, so the next word typed
// replaces it.
void LXView::putSearchText(const std::wstring& text) {
    SetWindowTextW(combo_.hwnd(), text.c_str());
    SetFocus(searchEdit());
    selectAllSearchText();
}

// In advanced mode the text is only placed in the box, unless a one-time browse is pending; Go or
// Enter starts the search.
void LXView::setSearchTextAndSearch(const std::wstring& text) {
    if (!combo_.hwnd()) return;
    putSearchText(text);
    // Outside advanced mode this always searches, even when the text is empty.
    if (mode_ != SearchMode::Advanced || browseOnce_) search();
}

// Stores a new dictionary and returns true. An unchanged triple, or a pair outside pairInRange,
// returns false and changes nothing.
bool LXView::changeDictionary(int s, int t, int product, bool radioOnly) {
    // Nothing changes when the triple is the same; the callers use false to mean that no new
    // dictionary was set.
    if (s == searchLanguage_ && t == translationLanguage_ && product == product_) return false;
    if (!pairInRange(s, t)) return false;
    searchLanguage_ = s;
    translationLanguage_ = t;
    product_ = product;
    setSettingString(kSetSearchLanguage, languageDisplayName(s, 1));
    setSettingString(kSetTranslationLanguage, languageDisplayName(t, 1));
    setSettingInt(kSetProduct, product);
    // The main list gets the new languages without a redraw; the caller's search or refresh
    // redraws it.
    if (mainList_) mainList_->setLanguages(s, t, product, false);
    // The right radio means searching from the higher language to the lower one. Example: s 5, t 2
    // gives low 2 and high 5, so right is checked. With the thesaurus, other is s itself, low
    // equals high, and the left radio is checked.
    if (radioOnly) {
        int other = t == LXSynonyms ? s : t;
        int low = std::min(s, other), high = std::max(s, other);
        bool right = s == high && s != low;
        Button_SetCheck(GetDlgItem(hwnd_, kLeftLanguage), right ? BST_UNCHECKED : BST_CHECKED);
        Button_SetCheck(GetDlgItem(hwnd_, kRightLanguage), right ? BST_CHECKED : BST_UNCHECKED);
    }
    // The pop-up looks words up in the pair the user chose last, whichever window it was
    // chosen in.
    if (hotKey_) hotKey_->followViewPair(s, t, product);
    return true;
}

// Returns true only when it ran a search with the new dictionary. In advanced mode the list is
// only refreshed, and the caller decides whether to search.
bool LXView::selectDictionary(int s, int t, int product, bool radioOnly) {
    if (!changeDictionary(s, t, product, radioOnly) || !mainList_) return false;
    // An advanced search runs only from Go or Enter, so a new pair only redraws the list here.
    if (mode_ == SearchMode::Advanced) {
        mainList_->refresh();
        return false;
    }
    search();
    if (radioOnly) InvalidateRect(mainList_->hwnd(), nullptr, TRUE);
    return true;
}

// Searches the current pair in the direction of the chosen radio. It does nothing for a missing
// language, for equal languages or for the thesaurus, and returns false when that direction is
// already the current one or when no search ran.
bool LXView::chooseLanguageButton(bool right) {
    int a = searchLanguage_, b = translationLanguage_;
    if (a == LXLanguageNone || b == LXLanguageNone || a == b || b == LXSynonyms) return false;
    int low = std::min(a, b), high = std::max(a, b);
    // Example: languages 2 and 5 with right chosen give s 5 and t 2; with left chosen they give s
    // 2 and t 5.
    int s = right ? high : low, t = right ? low : high;
    return selectDictionary(s, t, product_, true);
}

// Swaps the direction. When the search language is the lower one (a < b), the right radio makes
// the higher one the search language, and the reverse case picks the left. Returns true only when
// a search ran.
bool LXView::switchLanguages() {
    int a = searchLanguage_, b = translationLanguage_;
    if (a == LXLanguageNone || b == LXLanguageNone || a == b || b == LXSynonyms) return false;
    // Example: search 2 and translation 5 gives a < b, so the right radio selects 5 to 2.
    return chooseLanguageButton(a < b);
}

// Moves to the module after the current one and wraps to the first after the last. It also wraps
// to the first when the current dictionary is not in the list, because the search loop then ends
// at the list's end.
void LXView::nextDictionary() {
    LXDataManager* dm = dataManager_;
    if (!dm) return;
    LXList<LXModuleType> list;
    dm->getDictionaryList(list);
    if (list.begin() == list.end()) return;
    auto it = list.begin();
    // A module is compared with the current pair sorted low to high and with the exact product
    // value, not with sameProduct.
    for (; it != list.end(); ++it) {
        const LXModuleType& m = *it;
        int l1 = std::min(searchLanguage_, translationLanguage_), l2 = std::max(searchLanguage_, translationLanguage_);
        if (m.language1 == l1 && m.language2 == l2 && static_cast<int>(m.product) == product_) break;
    }
    // Steps past the match; from the last module, or from no match, the next step wraps to the
    // first.
    if (it != list.end()) ++it;
    if (it == list.end()) it = list.begin();
    // The chosen module is searched in its own direction, language1 to language2.
    const LXModuleType& m = *it;
    selectDictionary(m.language1, m.language2, static_cast<int>(m.product), true);
    updateControls();
}

// ----- history -----------------------------------------------------------------------------

void LXView::recordHistory(const std::wstring* given) { recordHistory(given, searchText()); }

// Records one search. given is a word picked in a result list, and shown is the box's text when
// given is null. The cases are a browse refinement replaced in place, a new entry inserted at the
// top, a pick repeating the newest entry, and otherwise only the box's selection and the Back and
// Forward buttons restored.
void LXView::recordHistory(const std::wstring* given, const std::wstring& shown) {
    HWND cb = combo_.hwnd();
    if (!cb) return;
    // Each message to the box is a trip through the skin's hook under Wine: what the view
    // knows already (the box's text, its entries) is not asked.
    SearchHistoryItem item;
    item.searchLanguage = searchLanguage_;
    item.translationLanguage = translationLanguage_;
    item.product = product_;
    item.text = given ? *given : shown;
    item.searchType = listSearchType();
    // Null when the history is empty; every use below checks for null or follows a test that
    // implies an entry exists.
    SearchHistoryItem* newest = historyEntries_.empty() ? nullptr : historyEntries_.front();
    auto sameDictionary = [&](const SearchHistoryItem& h) {
        return h.searchLanguage == item.searchLanguage && h.translationLanguage == item.translationLanguage &&
               h.product == item.product;
    };
    // Example: in Browse mode picking "ab" and then "abc" in the same dictionary and type
    // overwrites the newest item. Its combo entry is deleted and inserted again with the same item
    // object as its data, so ownership does not change.
    if (given && mode_ == SearchMode::Browse && newest && sameDictionary(*newest) && newest->searchType == item.searchType &&
        differsByLastCharacter(newest->text, item.text)) {
        // Picking "ab" then "abc" in Browse mode keeps one entry.
        *newest = item;
        combo_.deleteEntry(0);
        combo_.insertEntry(0, item.text, reinterpret_cast<LPARAM>(newest));
        if (hotKey_) hotKey_->newestHistoryReplaced(item.text);
        showPickedEntry(item.text);
        return;
    }
    // An entry counts as selected only while the box still shows its text; a text typed over
    // it (the box keeps its list selection then) is a new search. Which one the box selects
    // is asked only when an entry has the text shown.
    int selected = CB_ERR, listed = CB_ERR;
    bool listedKnown = false;
    if (!given && std::any_of(historyEntries_.begin(), historyEntries_.end(),
                              [&](const SearchHistoryItem* h) { return h->text == shown; })) {
        selected = listed = combo_.selectedEntry();
        listedKnown = true;
        // The box's index also indexes historyEntries_, since both hold the entries newest first.
        if (selected < 0 || selected >= static_cast<int>(historyEntries_.size()) ||
            historyEntries_[static_cast<size_t>(selected)]->text != shown)
            selected = CB_ERR;
    }
    // Inserts when there is text and this is a pick, or no entry is selected, or the selected
    // entry is the newest but for another dictionary. When selected is 0 an entry exists, so
    // newest is not null. insertHistoryItem still refuses a duplicate of the newest.
    if (!item.text.empty() && (given || selected == CB_ERR || (selected == 0 && !sameDictionary(*newest))) &&
        insertHistoryItem(item, newest)) {
        // The new entry is the newest and selected; the box keeps the text it shows.
        if (given) {
            showPickedEntry(item.text);
            return;
        }
        combo_.selectEntryKeepingText(0);
        restoreEditSelection();
        updateHistoryButtons(0);
        return;
    }
    // A pick that was not inserted repeats the newest entry, so that entry is shown selected in
    // the box.
    if (given && !item.text.empty()) {
        // The same search as the newest entry: that entry is what the list shows now.
        showPickedEntry(item.text);
        return;
    }
    // Nothing was inserted: the edit gets back its saved selection and the buttons follow the
    // box's selection, asking the box only when it was not asked above.
    restoreEditSelection();
    updateHistoryButtons(listedKnown ? listed : combo_.selectedEntry());
}

// A word picked in a result list is the newest entry, selected: the box shows it, all of it
// selected, so the next word typed replaces it.
void LXView::showPickedEntry(const std::wstring& text) {
    combo_.selectEntryKeepingText(0);
    // The text is set only when it differs, so an unchanged box keeps its edit as it is before the
    // select-all.
    if (searchText() != text) SetWindowTextW(combo_.hwnd(), text.c_str());
    selectAllSearchText();
    updateHistoryButtons(0);
}

// At the top of the history, unless `newest` (the newest entry) is the same search; false then.
bool LXView::insertHistoryItem(const SearchHistoryItem& item, const SearchHistoryItem* newest) {
    // Inserts a heap copy of item at position 0 and returns true, or returns false for no combo,
    // empty text or a duplicate of the newest.
    HWND cb = combo_.hwnd();
    if (!cb || item.text.empty()) return false;
    // A duplicate needs the same text, languages, product and search type; any difference makes a
    // new entry.
    if (newest && newest->text == item.text && newest->searchLanguage == item.searchLanguage &&
        newest->translationLanguage == item.translationLanguage && newest->product == item.product &&
        newest->searchType == item.searchType)
        return false;
    // The copy belongs to the combo entry and is also listed in historyEntries_; clearHistory
    // deletes it through the entry's item data.
    auto* copy = new SearchHistoryItem(item);
    // When the box refuses the entry the copy is freed at once, so no item exists outside the box.
    if (!combo_.insertEntry(0, copy->text, reinterpret_cast<LPARAM>(copy))) {
        delete copy;
        return false;
    }
    // Newest first, which keeps historyEntries_ in the same order as the box's entries.
    historyEntries_.push_front(copy);
    if (hotKey_) hotKey_->historyInserted(copy->text);
    return true;
}

// A search made in the pop-up window goes into the view's history with the pop-up's own dictionary
// and type, without changing the view's text or dictionary.
void LXView::recordPopupSearch(const std::wstring& text, int s, int t, int product, LXListBox::SearchType type) {
    SearchHistoryItem item;
    item.searchLanguage = s;
    item.translationLanguage = t;
    item.product = product;
    item.text = text;
    item.searchType = type;
    // The view's own box keeps its text and its selection (an inserted entry leaves the edit).
    if (insertHistoryItem(item, historyEntries_.empty() ? nullptr : historyEntries_.front()))
        updateHistoryButtons(combo_.selectedEntry());
}

// The texts in the box's order, newest first; entries without item data are skipped.
std::vector<std::wstring> LXView::historyTexts() const {
    std::vector<std::wstring> texts;
    HWND cb = combo_.hwnd();
    if (!cb) return texts;
    int count = static_cast<int>(SendMessageW(cb, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        auto* item = reinterpret_cast<SearchHistoryItem*>(SendMessageW(cb, CB_GETITEMDATA, i, 0));
        if (item && reinterpret_cast<LRESULT>(item) != CB_ERR) texts.push_back(item->text);
    }
    return texts;
}

void LXView::restoreEditSelection() { combo_.edit().restoreSelection(); }

// The frame's Back and Forward for the entry selected in the box (CB_ERR for none).
void LXView::updateHistoryButtons(int selected) {
    // Example with three entries: selection 0 gives newer false and older true; selection 2 gives
    // newer true and older false; no selection becomes -1 and gives older true whenever any entry
    // exists.
    if (selected == CB_ERR) selected = -1;
    // Older entries lie below the selected one (newest first).
    showHistoryButtons(selected > 0, selected + 1 < static_cast<int>(historyEntries_.size()));
}

// Told to the frame only when they change.
void LXView::showHistoryButtons(bool newer, bool older) {
    // newer is bit 2 and older is bit 1. The state is remembered only after a host was told, so a
    // view without a host tells the host once it has one.
    const int state = (newer ? 2 : 0) | (older ? 1 : 0);
    if (state == historyButtonsTold_) return;
    // Without a host nothing is told and historyButtonsTold_ keeps its old value.
    if (LXViewHost* h = host()) {
        h->showHistoryButtons(newer, older);
        historyButtonsTold_ = state;
    }
}

// Makes the view match an entry without searching: the dictionary changes when the languages,
// product or type differ, then the mode and the text follow. The caller's search or the posted Go
// runs the search.
void LXView::applyHistoryItem(const SearchHistoryItem& item, bool setText) {
    if (item.searchLanguage != searchLanguage_ || item.translationLanguage != translationLanguage_ ||
        item.product != product_ || item.searchType != listSearchType()) {
        // Without a search of its own: the step's search, or the pick's Go, is the one search.
        changeDictionary(item.searchLanguage, item.translationLanguage, item.product, true);
        updateControls();
    }
    // The entry runs again in the mode it was searched in: an advanced search as one, the
    // others outside advanced mode (a browse entry browsing once).
    const bool advanced = item.searchType == LXListBox::RegexSearch;
    if (advanced != (mode_ == SearchMode::Advanced)) showMode(advanced ? SearchMode::Advanced : SearchMode::Standard);
    if (setText) SetWindowTextW(combo_.hwnd(), item.text.c_str());
    selectAllSearchText();
    SetFocus(searchEdit());
    // The next search() browses once and then clears the flag, so a browse entry browses even in
    // Standard mode.
    if (item.searchType == LXListBox::Browse) browseOnce_ = true;
}

// The mode, its caption, setting and controls, without a search of its own (the caller's
// search follows).
void LXView::showMode(SearchMode mode) {
    mode_ = mode;
    setSettingInt(kSetDisplayMode, static_cast<int>(mode));
    updateControls();
    setModeCaption();
}

// delta is +1 for Forward and -1 for Back. The entry is selected in the box, applied with its text
// and searched.
void LXView::stepHistory(int delta) {
    HWND cb = combo_.hwnd();
    if (!cb) return;
    int count = static_cast<int>(SendMessageW(cb, CB_GETCOUNT, 0, 0));
    int sel = static_cast<int>(SendMessageW(cb, CB_GETCURSEL, 0, 0));
    // The toolbar's Back (-1) goes to older entries, which lie further down the list.
    int target = sel == CB_ERR ? (delta < 0 ? 0 : -1) : sel - delta;
    if (target < 0 || target >= count) return;
    SendMessageW(cb, CB_SETCURSEL, target, 0);
    auto* item = reinterpret_cast<SearchHistoryItem*>(SendMessageW(cb, CB_GETITEMDATA, target, 0));
    if (!item || reinterpret_cast<LRESULT>(item) == CB_ERR) return;
    // The entry's values are copied before they are applied, so the search works from a copy and
    // not from the box's item.
    SearchHistoryItem copy = *item;
    applyHistoryItem(copy, true);
    search();
}

// A history entry chosen in the box's list is applied without setting the text, since the box
// already shows it.
void LXView::historyPicked() {
    HWND cb = combo_.hwnd();
    int sel = static_cast<int>(SendMessageW(cb, CB_GETCURSEL, 0, 0));
    if (sel == CB_ERR) return;
    auto* item = reinterpret_cast<SearchHistoryItem*>(SendMessageW(cb, CB_GETITEMDATA, sel, 0));
    if (!item || reinterpret_cast<LRESULT>(item) == CB_ERR) return;
    SearchHistoryItem copy = *item;
    applyHistoryItem(copy, false);
    // The Go click is posted rather than handled here, so the search runs after the box has
    // finished the selection change that is under way.
    PostMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(kGo, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd_, kGo)));
}

// Frees every history item through the box's item data, empties the box and historyEntries_, and
// asks the pop-up window to refill its copy of the history. The box's current text survives.
void LXView::clearHistory() {
    HWND cb = combo_.hwnd();
    if (!cb) return;
    int count = static_cast<int>(SendMessageW(cb, CB_GETCOUNT, 0, 0));
    // Each item is deleted once, through the box; historyEntries_ holds the same pointers and is
    // only cleared.
    for (int i = 0; i < count; ++i) {
        auto* item = reinterpret_cast<SearchHistoryItem*>(SendMessageW(cb, CB_GETITEMDATA, i, 0));
        if (item && reinterpret_cast<LRESULT>(item) != CB_ERR) delete item;
    }
    // CB_RESETCONTENT also empties the edit, so the text is saved first and put back after.
    std::wstring keep = searchText();
    SendMessageW(cb, CB_RESETCONTENT, 0, 0);
    historyEntries_.clear();
    SetWindowTextW(cb, keep.c_str());
    showHistoryButtons(false, false);
    if (hotKey_) hotKey_->refillHistory();
}

// ----- modes and menus ---------------------------------------------------------------------

void LXView::setModeCaption() {
    // Indexed with mode_ - 1, so the three modes must have the values 1, 2 and 3 in that order.
    static const int ids[] = {14500, 14520, 14540};  // Standard, Browse, Advanced
    SetDlgItemTextW(hwnd_, kModeButton, loadLocalizedString(ids[static_cast<int>(mode_) - 1]).c_str());
}

// Sets and stores the mode. When the mode's type differs from the list's, any advanced search is
// cancelled, the list is searched again and the reverse list is emptied. Then the host resizes
// from its settings and the view is laid out, since advanced mode adds a row.
void LXView::setSearchMode(SearchMode mode) {
    mode_ = mode;
    LXListBox::SearchType type = searchTypeOfMode(mode);
    // The same type keeps the list as it is; only the caption, settings and controls follow.
    if (mainList_ && type != listSearchType()) {
        if (regexRunning_) cancelRegexSearch();
        // A switch into advanced mode searches an empty text, so the list shows no results until
        // Go or Enter.
        mainList_->search(type == LXListBox::RegexSearch ? std::wstring() : searchText(), type);
        mainList_->refresh();
        emptyReverseList();
    }
    setSettingInt(kSetDisplayMode, static_cast<int>(mode));
    updateControls();
    setModeCaption();
    // The host sizes itself first, so layout works with the frame's new client size.
    if (LXViewHost* h = host()) h->sizeFromSettings();
    layout();
}

void LXView::trackMenu(HMENU menu, UINT flags, int x, int y) {
    // A tip whose delay began on the button would otherwise come up over the menu's items.
    tooltips_.suspend();
    TrackPopupMenu(menu, flags, x, y, 0, hwnd_, nullptr);
    tooltips_.resume();
}

// The current mode is checked. Browse is offered only when the browse mode option is set, and the
// menu opens under the mode button.
void LXView::showModeMenu() {
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING | (mode_ == SearchMode::Standard ? MF_CHECKED : 0), ID_MODE_STANDARD,
                loadLocalizedString(14400).c_str());
    // Without this item the menu has two entries, which matches the tooltip viewTooltipString
    // chooses in that case.
    if (appOption(kOptBrowseMode))
        AppendMenuW(m, MF_STRING | (mode_ == SearchMode::Browse ? MF_CHECKED : 0), ID_MODE_BROWSE,
                    loadLocalizedString(14420).c_str());
    AppendMenuW(m, MF_STRING | (mode_ == SearchMode::Advanced ? MF_CHECKED : 0), ID_MODE_ADVANCED,
                loadLocalizedString(14440).c_str());
    RECT r;
    GetWindowRect(GetDlgItem(hwnd_, kModeButton), &r);
    trackMenu(m, TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.bottom);
    DestroyMenu(m);
}

// One check item per advanced-search option, with POSIX syntax only under its option; choosing an
// item reaches toggleRegexOption.
void LXView::showOptionsMenu() {
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING | (matchCase_ ? MF_CHECKED : 0), ID_REGEX_MATCH_CASE, loadLocalizedString(14210).c_str());
    AppendMenuW(m, MF_STRING | (wholeWords_ ? MF_CHECKED : 0), ID_REGEX_WHOLE_WORDS, loadLocalizedString(14330).c_str());
    AppendMenuW(m, MF_STRING | (ignoreAccents_ ? MF_CHECKED : 0), ID_REGEX_IGNORE_ACCENTS, loadLocalizedString(14340).c_str());
    if (appOption(kOptPosixOption))
        AppendMenuW(m, MF_STRING | (posix_ ? MF_CHECKED : 0), ID_REGEX_POSIX, loadLocalizedString(14220).c_str());
    RECT r;
    GetWindowRect(GetDlgItem(hwnd_, kOptionsButton), &r);
    trackMenu(m, TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.bottom);
    DestroyMenu(m);
}

// Offers three of the seven wildcards; their ids are ID_WILDCARD_FIRST plus the Wildcard value
// that insertWildcard indexes with.
void LXView::showWildcardMenu() {
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, ID_WILDCARD_FIRST + kWildcardQuestionMark, loadLocalizedString(14160).c_str());
    AppendMenuW(m, MF_STRING, ID_WILDCARD_FIRST + kWildcardStar, loadLocalizedString(14170).c_str());
    AppendMenuW(m, MF_STRING, ID_WILDCARD_FIRST + kWildcardPlus, loadLocalizedString(14180).c_str());
    RECT r;
    GetWindowRect(GetDlgItem(hwnd_, kWildcardButton), &r);
    trackMenu(m, TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.bottom);
    DestroyMenu(m);
}

// Lists every module of the data manager, plus the download item last unless an option removes it;
// the menu opens to the right of the dictionary button.
void LXView::showDictionaryMenu() {
    LXDataManager* dm = dataManager_;
    HMENU m = CreatePopupMenu();
    if (dm) {
        LXList<LXModuleType> list;
        dm->getDictionaryList(list);
        bool directional = appOption(kOptDirectionalDictionaryMenu);
        for (auto it = list.begin(); it != list.end(); ++it) {
            const LXModuleType& d = *it;
            int l1 = d.language1, l2 = d.language2, p = static_cast<int>(d.product);
            int cur1 = std::min(searchLanguage_, translationLanguage_), cur2 = std::max(searchLanguage_, translationLanguage_);
            // Without directional titles there is one item per module, checked when the current
            // pair, sorted low to high, and the exact product match.
            if (!directional) {
                bool current = l1 == cur1 && l2 == cur2 && p == product_;
                AppendMenuW(m, MF_STRING | (current ? MF_CHECKED : 0), dictionaryCommandId(l1, l2, p),
                            dictionaryTitle(l1, l2, p).c_str());
                continue;
            }
            // With directional titles each module gives one item per direction and the current
            // direction is checked; the thesaurus and equal languages give only the first item.
            bool current = searchLanguage_ == l1 && translationLanguage_ == l2 && p == product_;
            AppendMenuW(m, MF_STRING | (current ? MF_CHECKED : 0), dictionaryCommandId(l1, l2, p),
                        directionalTitle(l1, l2, p).c_str());
            if (l1 != l2 && l2 != LXSynonyms) {
                current = searchLanguage_ == l2 && translationLanguage_ == l1 && p == product_;
                AppendMenuW(m, MF_STRING | (current ? MF_CHECKED : 0), dictionaryCommandId(l2, l1, p),
                            directionalTitle(l2, l1, p).c_str());
            }
        }
    }
    // The download item uses offset 0 of the command range, which decodes to languages 0 and 0.
    if (!appOption(kOptNoModuleDownload) && !appOption(kOptNoOtherItem))
        AppendMenuW(m, MF_STRING, kDictionaryCommandFirst, loadLocalizedString(16100).c_str());
    RECT r;
    GetWindowRect(dictButton_.hwnd(), &r);
    trackMenu(m, TPM_LEFTALIGN | TPM_TOPALIGN, r.right, r.top);
    DestroyMenu(m);
}

// Decodes a dictionary command. Languages 0 and 0 mean the download item and are passed to the
// host; any other pair is switched to.
void LXView::chooseDictionaryCommand(int id) {
    int l1, l2, p;
    if (!decodeDictionaryCommand(id, l1, l2, p)) return;
    // Any product digit with both languages 0 counts as the download item.
    if (l1 == 0 && l2 == 0) {
        if (LXViewHost* h = host()) h->runCommand(ID_DOWNLOAD_MODULES);
        return;
    }
    switchDictionary(l1, l2, p);
}

// Called when the pop-up window chooses a pair: the view switches to it as if the pair were chosen
// from its own menu.
void LXView::followPopupPair(int s, int t, int product) { switchDictionary(s, t, product); }

void LXView::createHotKeyWindow() {
    // The capture library needs Windows 2000 or later (an NT system of version 5 on).
    const DWORD version = GetVersion();
    constexpr DWORD kNotNt = 0x80000000;
    // GetVersion sets the high bit on systems that are not NT, and its low byte is the major
    // version, so version 4 and earlier get no pop-up window.
    if (hotKey_ || (version & kNotNt) || LOBYTE(LOWORD(version)) < 5) return;
    hotKey_.reset(new CHotKeyWnd);
    auto fontOf = [](HWND w) { return w ? reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)) : nullptr; };
    // The pop-up takes the fonts of the search combo and of the left language radio. If it cannot
    // be created it is dropped, and hotKey_ stays null.
    if (!hotKey_->createPopup(hwnd_, dataManager_, captureLibrary(), fontOf(combo_.hwnd()),
                              fontOf(GetDlgItem(hwnd_, kLeftLanguage)))) {
        hotKey_.reset();
        return;
    }
    hotKey_->setListFont(fontSize_, fontFace_);
}

void LXView::switchDictionary(int l1, int l2, int p) {
    // The list's type is read before the switch, so the repeated search below keeps it.
    LXListBox::SearchType type = listSearchType();
    // A new pair has searched with the current text already; otherwise it runs here.
    if (!selectDictionary(l1, l2, p, true) && mainList_) {
        // An unchanged pair, or advanced mode, did not search, so the list is searched here with
        // the same type; an advanced search gets an empty text.
        mainList_->search(type == LXListBox::RegexSearch ? std::wstring() : searchText(), type);
        mainList_->refresh();
    }
    // The reverse list is emptied in every case, since its results belonged to the old pair or
    // direction.
    emptyReverseList();
    refreshCaptions();
    updateControls();
}

// Copies the four flags into the options struct as 1 or 0 and gives them to the main list; without
// a main list nothing is sent.
void LXView::applyRegexOptions() {
    if (!mainList_) return;
    LXDMRegexOptions o;
    o.posixSyntax = posix_ ? 1 : 0;
    o.matchCase = matchCase_ ? 1 : 0;
    o.wholeWords = wholeWords_ ? 1 : 0;
    o.ignoreAccents = ignoreAccents_ ? 1 : 0;
    mainList_->setRegexOptions(o);
}

// Flips one option and stores it, the whole-words and accents flags inverted. An unknown id
// returns before anything is applied; otherwise the list gets all four options and the focus goes
// back to the edit.
void LXView::toggleRegexOption(int id) {
    switch (id) {
    case ID_REGEX_MATCH_CASE:
        matchCase_ = !matchCase_;
        setSettingInt(kSetMatchCase, matchCase_);
        break;
    case ID_REGEX_POSIX:
        posix_ = !posix_;
        setSettingInt(kSetUsePosix, posix_);
        break;
    case ID_REGEX_WHOLE_WORDS:
        wholeWords_ = !wholeWords_;
        // Stored inverted: whole words on is written as 0 for word fragments.
        setSettingInt(kSetMatchWordFragments, !wholeWords_);
        break;
    case ID_REGEX_IGNORE_ACCENTS:
        ignoreAccents_ = !ignoreAccents_;
        setSettingInt(kSetMatchAccents, !ignoreAccents_);
        break;
    default:
        return;
    }
    applyRegexOptions();
    SetFocus(searchEdit());
}

// Ids outside the wildcard range, or a view without an edit, do nothing. Otherwise the wildcard
// replaces the edit's saved selection and the caret is placed after it.
void LXView::insertWildcard(int id) {
    if (id < ID_WILDCARD_FIRST || id > ID_WILDCARD_LAST || !searchEdit()) return;
    HWND e = searchEdit();
    SetFocus(e);
    // Focusing the edit can change its selection, so the saved one is put back before the
    // replacement.
    restoreEditSelection();
    SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kWildcardTexts[id - ID_WILDCARD_FIRST]));
    DWORD start = 0, end = 0;
    // EM_REPLACESEL leaves the caret after the inserted text; reading that end and collapsing the
    // selection there leaves the insertion point right after the wildcard.
    SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(e, EM_SETSEL, end, end);
}

// ----- advanced search pacing --------------------------------------------------------------

void LXView::onRegexStep(LRESULT& result) {
    // The answer is 0 without a list or model. Otherwise it is 1 while continueRegexSearch reports
    // more to do, and that value is this message's return value.
    result = 0;
    if (!mainList_ || !mainList_->model()) return;
    result = mainList_->continueRegexSearch() ? 1 : 0;
    // The counter reaches 201 and then restarts at 0, so the progress bar moves once every 201
    // steps; the model supplies the range and the position.
    if (++stepCounter_ > 200) {
        stepCounter_ = 0;
        uint32_t lo = 0, hi = 0, pos = 0;
        if (mainList_->regexSearchPosition(lo, hi, pos)) {
            HWND progress = GetDlgItem(hwnd_, kProgress);
            SendMessageW(progress, PBM_SETRANGE32, lo, hi);
            SendMessageW(progress, PBM_SETPOS, pos, 0);
        }
    }
}

// Clears regexRunning_ and hides the progress bar and then Cancel; the list itself is left to the
// caller.
void LXView::endRegexSearch() {
    regexRunning_ = false;
    // The progress bar first: whoever sees Cancel gone sees the search's display gone.
    show(GetDlgItem(hwnd_, kProgress), false);
    show(GetDlgItem(hwnd_, kCancel), false);
}

// Stops the worker, hides the progress display and lets the list cancel its advanced search, in
// that order.
void LXView::cancelRegexSearch() {
    JListBox::stopWorker();
    endRegexSearch();
    if (mainList_) mainList_->cancelRegexSearch();
}

// ----- layout ------------------------------------------------------------------------------

int LXView::controlHeightOfGo() {
    // The Go button's client height is measured once and cached, with 20 when there is no button
    // or its height is 0.
    if (goHeight_ == 0) {
        RECT r{};
        if (HWND go = GetDlgItem(hwnd_, kGo)) GetClientRect(go, &r);
        goHeight_ = r.bottom > 0 ? r.bottom : 20;
    }
    return goHeight_;
}

// Lays out the form in rows: the box, Go and the mode button; the language radios, the dictionary
// and conjugation buttons; the wildcard, options, progress and Cancel row; then the lists and the
// hot-key line. d is the height of the first row and e the height of the others.
void LXView::layout() {
    if (!hwnd_) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    int W = client.right, H = client.bottom;
    HWND go = GetDlgItem(hwnd_, kGo), cb = combo_.hwnd();
    int e = controlHeightOfGo();
    int d;
    if (cb) {
        RECT r;
        GetWindowRect(cb, &r);
        // The first row's height is the combo's height less 4, but never below e and never above
        // 30 (20 without Go).
        d = r.bottom - r.top - 4;
    } else {
        d = 20;
    }
    // Example: a combo 28 high and e 20 give d = 24; a combo 40 high gives 36, capped at 30.
    d = std::max(d, e);
    d = std::min(d, go ? 30 : 20);

    // The combo takes all but 156 pixels (48 without the mode button), and at least 80. Example:
    // width 400 gives 244, Go at 252 and the mode button at 300, ending at 396.
    int c = std::max(appOption(kOptNoModeButton) ? W - 48 : W - 156, 80);
    if (cb) {
        int item = static_cast<int>(SendMessageW(cb, CB_GETITEMHEIGHT, 0, 0));
        // A combo's height includes its dropped list, which here has room for ten items.
        MoveWindow(cb, 4, 5, c, d + 10 * std::max(item, 1) + 2, TRUE);
    }
    MoveWindow(go, c + 8, 5, 36, d, TRUE);
    MoveWindow(GetDlgItem(hwnd_, kModeButton), c + 56, 5, 96, d, TRUE);

    // The second row starts 4 pixels below the first.
    int y2 = d + 9;
    MoveWindow(GetDlgItem(hwnd_, kLeftLanguage), 4, y2, 85, e, TRUE);
    MoveWindow(GetDlgItem(hwnd_, kRightLanguage), 89, y2, 85, e, TRUE);
    HWND dict = dictButton_.hwnd();
    // h is the right edge of the row's left-hand controls; the conjugation button sits 100 pixels
    // from the right but never left of h + 4.
    int h = 178;
    if (dict) {
        MoveWindow(dict, 178, y2, 21, e, TRUE);
        show(dict, !appOption(kOptNoDictionaryButton));
        h = appOption(kOptNoDictionaryButton) ? 182 : 199;
    }
    HWND conj = GetDlgItem(hwnd_, kConjugation);
    MoveWindow(conj, std::max(h + 4, W - 100), y2, 96, e, TRUE);
    show(conj, !appOption(kOptNoConjugation));

    // The third row holds the advanced-search controls, which updateControls shows only in
    // advanced mode.
    int y3 = d + e + 13;
    MoveWindow(GetDlgItem(hwnd_, kWildcardButton), 4, y3, 80, e, TRUE);
    MoveWindow(GetDlgItem(hwnd_, kOptionsButton), 88, y3, 80, e, TRUE);
    // The 8-pixel bar is centred on the row and fills the space between the options button and
    // Cancel.
    MoveWindow(GetDlgItem(hwnd_, kProgress), 172, y3 + (e - 8) / 2, std::max(W - 86 - 172, 0), 8, TRUE);
    MoveWindow(GetDlgItem(hwnd_, kCancel), W - 74, y3, 70, e, TRUE);

    bool hotkeyLine = appOption(kOptShowHotkey);
    // Outside advanced mode the lists start on the third row, which is hidden then; in advanced
    // mode they start below it.
    int y0 = y3 + (mode_ == SearchMode::Advanced ? e + 2 : 0);
    // The hot-key line, when shown, takes e - 1 pixels from the bottom.
    int bottom = H - 2 - (hotkeyLine ? e - 1 : 0);
    int listHeight = std::max(bottom - y0, 0);
    // The reverse list takes part only when it exists, has a window and the setting shows it.
    bool reverse = reverseList_ && reverseList_->hwnd() && getSettingInt(kSetShowReverse) != 0;
    if (mainList_ && mainList_->hwnd()) {
        if (reverse) {
            // Example: a list height of 300 at 65% gives the main list 195, and the reverse list
            // starts 2 pixels below it with 103.
            int mainH = listHeight * mainListPercent_ / 100;
            MoveWindow(mainList_->hwnd(), 0, y0, W, mainH, TRUE);
            MoveWindow(reverseList_->hwnd(), 0, y0 + mainH + 2, W, std::max(listHeight - mainH - 2, 0), TRUE);
            show(reverseList_->hwnd(), true);
            if (splitter_.hwnd()) {
                // The splitter is given the two list windows on each layout; without a splitter
                // window the lists are still laid out.
                splitter_.setPanes(mainList_->hwnd(), reverseList_->hwnd());
                show(splitter_.hwnd(), true);
            }
        } else {
            MoveWindow(mainList_->hwnd(), 0, y0, W, listHeight, TRUE);
            if (reverseList_) show(reverseList_->hwnd(), false);
            show(splitter_.hwnd(), false);
        }
    }
    HWND line = GetDlgItem(hwnd_, kHotKeyLine);
    // Sizes are clamped at 0, so a tiny view gives empty windows rather than negative ones.
    MoveWindow(line, 4, bottom + 1, std::max(W - 8, 0), std::max(e - 3, 0), TRUE);
    show(line, hotkeyLine);
}

// Makes the controls match the mode, the dictionary and the options, then lays the view out.
void LXView::updateControls() {
    if (!hwnd_) return;
    if (mainList_) show(mainList_->hwnd(), true);
    if (reverseList_) show(reverseList_->hwnd(), getSettingInt(kSetShowReverse) != 0);
    show(GetDlgItem(hwnd_, kWildcardButton), mode_ == SearchMode::Advanced);
    show(GetDlgItem(hwnd_, kOptionsButton), mode_ == SearchMode::Advanced);
    // While an advanced search runs, Cancel and the progress bar stay as search() and onRegexStep
    // set them.
    if (!regexRunning_) {
        show(GetDlgItem(hwnd_, kCancel), false);
        show(GetDlgItem(hwnd_, kProgress), false);
    }
    int low = std::min(searchLanguage_, translationLanguage_), high = std::max(searchLanguage_, translationLanguage_);
    // The right radio is checked when the search language is the higher of two different languages
    // and the pair is not the thesaurus; every other case checks the left.
    bool right = translationLanguage_ != LXSynonyms && searchLanguage_ == high && high != low;
    Button_SetCheck(GetDlgItem(hwnd_, kLeftLanguage), right ? BST_UNCHECKED : BST_CHECKED);
    Button_SetCheck(GetDlgItem(hwnd_, kRightLanguage), right ? BST_CHECKED : BST_UNCHECKED);
    // The two radios show the two halves of the current dictionary's title.
    auto halves = splitDictionaryTitle(searchLanguage_, translationLanguage_, product_);
    SetDlgItemTextW(hwnd_, kLeftLanguage, halves.first.c_str());
    SetDlgItemTextW(hwnd_, kRightLanguage, halves.second.c_str());
    if (appOption(kOptShowHotkey)) {
        std::wstring line = loadLocalizedString(13110) + L": " +
                            loadLocalizedString(hotKeyMethodStringId(hotKeyMethodIndex()));
        SetDlgItemTextW(hwnd_, kHotKeyLine, line.c_str());
    }
    layout();
}

// Loads every caption again in the current interface language: the buttons, the mode, the list
// captions (with caption 0 only in the main list), the dialogs, the tooltips and the pop-up
// window.
void LXView::refreshCaptions() {
    if (!hwnd_) return;
    SetDlgItemTextW(hwnd_, kConjugation, loadLocalizedString(12620).c_str());
    SetDlgItemTextW(hwnd_, kWildcardButton, loadLocalizedString(14110).c_str());
    SetDlgItemTextW(hwnd_, kOptionsButton, loadLocalizedString(14130).c_str());
    SetDlgItemTextW(hwnd_, kCancel, loadLocalizedString(12030).c_str());
    SetDlgItemTextW(hwnd_, kGo, loadLocalizedString(16150).c_str());
    setModeCaption();
    // The lists take the language as a number; the main list gets caption 0 and the reverse list
    // does not.
    int lang = currentInterfaceLanguage();
    if (mainList_) mainList_->setCaptions(lang, true);
    if (reverseList_) reverseList_->setCaptions(lang, false);
    if (conjugationDialog_) conjugationDialog_->refresh();
    if (numbersDialog_) numbersDialog_->refresh();
    updateTooltips();
    if (hotKey_) hotKey_->refreshCaptions();
    updateControls();
    // Every control again, the skinned buttons too (they keep their picture until repainted).
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ----- tooltips ------------------------------------------------------------------------------

namespace {
// The mode button's tooltip string when the browse mode is not offered.
constexpr int kModeTipWithoutBrowse = 17500;
}  // namespace

// The tooltip string of a control, or 0 for a control not in the table.
int viewTooltipString(int controlId) {
    static const struct {
        int control, text;
    } tips[] = {{kSearchCombo, 17010}, {kSearchEdit, 17010},   {kGo, 17020},           {kModeButton, 17030},
                {kLeftLanguage, 17040}, {kRightLanguage, 17040}, {kDictionaryButton, 17050}, {kConjugation, 17060},
                {kOptionsButton, 17070}, {kWildcardButton, 17080}, {kCancel, 17090},      {kHotKeyLine, 17100}};
    // Without Browse the mode button's menu offers two modes, and its tip names those.
    if (controlId == kModeButton && !appOption(kOptBrowseMode)) return kModeTipWithoutBrowse;
    // The first entry for the control wins; the combo and its edit share one text.
    for (const auto& t : tips)
        if (t.control == controlId) return t.text;
    return 0;
}

// Does nothing until the tooltip window exists. Each control gets its string in the current
// language, and the edit gets its own entry as well.
void LXView::updateTooltips() {
    if (!tooltips_.hwnd()) return;
    const int controls[] = {kSearchCombo, kGo, kModeButton, kLeftLanguage, kRightLanguage, kDictionaryButton,
                            kConjugation, kOptionsButton, kWildcardButton, kCancel, kHotKeyLine};
    for (int id : controls) tooltips_.setText(GetDlgItem(hwnd_, id), loadLocalizedString(viewTooltipString(id)));
    // The pointer rests on the combo's edit, not on the combo.
    if (HWND edit = searchEdit()) tooltips_.setText(edit, loadLocalizedString(viewTooltipString(kSearchEdit)));
}

// ----- the dialogs ---------------------------------------------------------------------------

void LXView::createDialogs() {
    // The dialogs start in the search language, or in English when no language is set yet.
    int language = searchLanguage_ ? searchLanguage_ : LXEnglish;
    if (!appOption(kOptNoConjugation)) {
        conjugationDialog_.reset(new CConjugationDialog(language, dataManager_));
        // A dialog that cannot be created is dropped, so the commands that open it do nothing.
        if (!conjugationDialog_->create()) conjugationDialog_.reset();
        else if (!appOption(kOptSkinningOff)) skinApplyToDialog(conjugationDialog_->hwnd(), L"Dialog");
    }
    // The numbers dialog is always made; only the conjugation dialog depends on an option.
    numbersDialog_.reset(new CNumbersDialog(language, dataManager_));
    if (!numbersDialog_->create()) numbersDialog_.reset();
    else if (!appOption(kOptSkinningOff)) skinApplyToDialog(numbersDialog_->hwnd(), L"Dialog");
}

// Resetting twice is harmless: onDestroy and then the destructor both call it.
void LXView::destroyDialogs() {
    conjugationDialog_.reset();
    numbersDialog_.reset();
}

void LXView::openConjugation() {
    // Does nothing when the option or reduced features hide conjugation, or when the dialog was
    // not made.
    if (appOption(kOptNoConjugation) || appOption(kOptReducedFeatures) || !conjugationDialog_) return;
    // It also does nothing without a main list, or when a reverse list should exist but was not
    // made.
    if (!mainList_ || (!reverseList_ && !appOption(kOptNoReverseList))) return;
    // The reverse list supplies the verb only while it has the focus; otherwise the main list
    // does.
    JListBox* list = reverseList_ && GetFocus() == reverseList_->hwnd() ? reverseList_.get() : mainList_.get();
    std::wstring verb = verbOfSelection(list->getSearchType() == LXListBox::StemSearch, list->getPickedText(),
                                        list->getSelectedText());
    // A verb from the selection uses the selection's language; otherwise the box's text, trimmed,
    // is conjugated in the search language.
    int language = verb.empty() ? searchLanguage_ : list->getSelectionLanguage();
    if (verb.empty()) verb = trimmed(searchText());
    conjugationDialog_->setLanguage(language);
    conjugationDialog_->setVerb(verb);
    conjugationDialog_->show();
}

void LXView::openNumbers() {
    if (appOption(kOptReducedFeatures) || !numbersDialog_) return;
    numbersDialog_->show();
}

// Needs a data manager and a search language. A refused entry shows the refusal message with the
// damaged file's name; an added entry is found at once by a one-time browse for it.
void LXView::addEntries() {
    if (!dataManager_ || !searchLanguage_) return;
    CAddEntriesDialog dialog(searchLanguage_, translationLanguage_, product_, dataManager_,
                             theApp() ? theApp()->dataFolder() : std::wstring());
    INT_PTR result = dialog.run(ownerWindow());
    // The message id comes from the dialog, and <FILE> in it is replaced by the damaged file's
    // path.
    if (result == kEntryRefused) {
        showAdditionsMessage(dialog.refusalMessage(), dialog.damagedFile());
        return;
    }
    if (result != kEntryAdded) return;
    // The new entry is found at once: the word of the search language, browsed to.
    const std::wstring& word =
        dialog.monolingual() || searchLanguage_ == dialog.language1() ? dialog.firstWord() : dialog.secondWord();
    // The box's history selection is cleared first, so the new word counts as typed text and
    // becomes a new history entry.
    SendMessageW(combo_.hwnd(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(combo_.hwnd(), word.c_str());
    selectAllSearchText();
    // A one-time browse takes the list to the new word whatever the mode, and the reverse list is
    // emptied afterwards.
    browseOnce_ = true;
    search();
    emptyReverseList();
}

// After the data manager's module set changed, every list, the pop-up's included, drops its old
// results and searches again, and the captions and controls follow.
void LXView::refreshAfterModuleChange() {
    refreshCaptions();
    // Every list drops what it found in the modules that were closed and searches again.
    for (JListBox* list : {mainList_.get(), reverseList_.get(), hotKey_ ? hotKey_->list() : nullptr})
        if (list) list->followModuleSet();
    // updateControls lays the view out again after the captions changed.
    updateControls();
}

// Invalidates both lists with their background erased; the paint happens later.
void LXView::redrawLists() {
    if (mainList_ && mainList_->hwnd()) InvalidateRect(mainList_->hwnd(), nullptr, TRUE);
    if (reverseList_ && reverseList_->hwnd()) InvalidateRect(reverseList_->hwnd(), nullptr, TRUE);
}

void LXView::relayoutLists() { layout(); }

// Applies one suspend or resume to both lists and remembers the state.
void LXView::suspendListPainting(bool suspend) {
    paintingSuspended_ = suspend;
    for (JListBox* l : {mainList_.get(), reverseList_.get()}) {
        if (!l) continue;
        if (suspend)
            l->suspendPainting();
        else
            l->resumePainting();
    }
}

// ----- list notifications ------------------------------------------------------------------

// Shown by the layout (its own style), whether or not the frame is on screen.
bool LXView::reverseShown() const {
    // Reads the WS_VISIBLE style bit rather than IsWindowVisible, so the answer holds even while
    // the frame itself is hidden.
    return reverseList_ && reverseList_->hwnd() && (GetWindowLongW(reverseList_->hwnd(), GWL_STYLE) & WS_VISIBLE);
}

void LXView::onListSelectionChanged(int controlId, const std::wstring& text, bool inTranslation) {
    // The reverse list translates the word picked in the main list back.
    if (controlId != kMainList || !reverseShown() || text.empty()) return;
    // Not in the translation: the reverse list gets (translation, search); in the translation: it
    // gets (search, translation).
    int s = inTranslation ? translationLanguage_ : searchLanguage_;
    int t = inTranslation ? searchLanguage_ : translationLanguage_;
    // A thesaurus translation side has nothing to search back in, so the reverse list keeps what
    // it shows.
    if (t == LXSynonyms) return;
    reverseList_->setLanguages(t, s, product_, false);
    reverseList_->search(text, LXListBox::StemSearch);
    reverseList_->refresh();
}

void LXView::onListContextMenu(int, POINT inOwner) {
    // The list reports its point in the view's client coordinates; the menu needs screen
    // coordinates.
    POINT screen = inOwner;
    ClientToScreen(hwnd_, &screen);
    showContextMenu(screen);
}

void LXView::onListEntryActivated(int, const std::wstring& text, bool inTranslation) {
    // The word goes into the box first: a switch of the languages searches it at once.
    SendMessageW(combo_.hwnd(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(combo_.hwnd(), text.c_str());
    selectAllSearchText();
    // A word from the translation side switches the languages, which searches it already; without
    // a switch the word is searched here, except in advanced mode, where it is only placed in the
    // box.
    const bool searched = inTranslation && switchLanguages();
    if (!searched && mode_ != SearchMode::Advanced) search();
}

// Focuses the list under the pointer so that copy and delete act on it, then sets up the checks
// and greying of the menu's items and shows it. The skin's menu is tried first, and the standard
// menu is used when skinning is off or the skin reports an error.
void LXView::showContextMenu(POINT screen) {
    POINT client = screen;
    ScreenToClient(hwnd_, &client);
    HWND under = ChildWindowFromPointEx(hwnd_, client, CWP_SKIPINVISIBLE);
    // Other controls under the pointer keep the focus where it was.
    if ((mainList_ && under == mainList_->hwnd()) || (reverseList_ && under == reverseList_->hwnd()))
        SetFocus(under);
    // contextMenuFor removes the interface-language sub-menu when the language is fixed.
    HMENU menu = contextMenuFor(currentInterfaceLanguage(), AppOptionFlags);
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    if (popup) {
        // Checks and greying as the frame's menus get them.
        for (int i = 0, n = GetMenuItemCount(popup); i < n; ++i) {
            // An item with a sub-menu has each item of that sub-menu updated; an item without one
            // is updated itself, as index i of the pop-up.
            HMENU sub = GetSubMenu(popup, i);
            HMENU m = sub ? sub : popup;
            int count = sub ? GetMenuItemCount(sub) : 1;
            for (int j = 0; j < count; ++j) {
                int index = sub ? j : i;
                int cmd = static_cast<int>(GetMenuItemID(m, index));
                // Separators (id 0) and sub-menu entries (whose id cast to int is -1) have no
                // command to update.
                if (cmd <= 0) continue;
                FwCmdUI ui(m, static_cast<UINT>(index), cmd);
                onUpdateCommandUI(ui);
            }
        }
        // The menu's commands go to the owner window, normally the host's, and come back to the
        // view through its command routing.
        HWND owner = ownerWindow();
        tooltips_.suspend();
        // A skinned menu closed without a choice also answers 0, but leaves no error code.
        if (appOption(kOptSkinningOff) ||
            (!skinShowPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner) &&
             skinLastError() != kSkinErrorNone))
            TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
        tooltips_.resume();
    }
    DestroyMenu(menu);
}

// ----- edit commands, font -----------------------------------------------------------------

void LXView::copy() {
    // Copies from whichever part has the focus: the reverse list, then the search box's edit, and
    // the main list in every other case.
    HWND f = GetFocus();
    if (reverseList_ && reverseList_->hwnd() && f == reverseList_->hwnd())
        reverseList_->copyToClipboard();
    else if (searchBoxHasFocus())
        SendMessageW(searchEdit(), WM_COPY, 0, 0);
    else if (mainList_)
        mainList_->copyToClipboard();
}

void LXView::chooseFont() {
    if (!mainList_) return;
    LOGFONTW lf{};
    HDC dc = GetDC(hwnd_);
    // Tenths of a point become a logical height: 90 at 96 dpi gives -(90 * 96 / 720) = -12. The
    // negative sign asks for the character height.
    lf.lfHeight = -MulDiv(fontSize_, GetDeviceCaps(dc, LOGPIXELSY), 720);
    ReleaseDC(hwnd_, dc);
    lstrcpynW(lf.lfFaceName, fontFace_.c_str(), LF_FACESIZE);
    int tenths = 0;
    // A cancelled dialog keeps the font as it was.
    if (!chooseListFont(ownerWindow(), lf, tenths)) return;
    setResultFont(tenths, lf.lfFaceName);
}

void LXView::setResultFont(int tenthsOfPoint, const std::wstring& face) {
    // An empty face falls back to the default face and a size of 0 or less to 90; both are stored
    // before the lists are given the font.
    fontFace_ = face.empty() ? loadRawString(8002) : face;
    fontSize_ = tenthsOfPoint > 0 ? tenthsOfPoint : 90;
    setSettingString(kSetFont, fontFace_);
    setSettingInt(kSetFontSize, fontSize_);
    applyListFont();
}

// The result font to both lists and the pop-up's, redrawn at once.
void LXView::applyListFont() {
    // The main and reverse lists and the pop-up's list all get the same font; the layout follows,
    // since the line heights change.
    if (mainList_) mainList_->setFont(fontSize_, fontFace_);
    if (reverseList_) reverseList_->setFont(fontSize_, fontFace_);
    if (hotKey_) hotKey_->setListFont(fontSize_, fontFace_);
    layout();
    redrawLists();
}

// ----- drag and drop onto the view ---------------------------------------------------------

bool LXView::dragEnter(const std::wstring& text) {
    // statusLanguage_ of -1 means that no status line has been shown for this drag, so the first
    // dragOver over a target always shows one.
    draggedText_ = text;
    statusLanguage_ = -1;
    return !text.empty();
}

int LXView::targetLanguageAt(POINT screen, bool& accepted) {
    // Maps a point to the language a drop there would search, and sets accepted to false for any
    // point that is not a drop target.
    accepted = true;
    POINT p = screen;
    ScreenToClient(hwnd_, &p);
    HWND under = ChildWindowFromPointEx(hwnd_, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    int low = std::min(searchLanguage_, translationLanguage_), high = std::max(searchLanguage_, translationLanguage_);
    bool thesaurus = translationLanguage_ == LXSynonyms;
    // With the thesaurus both radios stand for the search language; otherwise the left stands for
    // the lower language and the right for the higher.
    if (under == GetDlgItem(hwnd_, kLeftLanguage)) return thesaurus ? searchLanguage_ : low;
    if (under == GetDlgItem(hwnd_, kRightLanguage)) return thesaurus ? searchLanguage_ : high;
    // The reverse list stands for the translation language; the box and the main list for the
    // search language.
    if (reverseList_ && under == reverseList_->hwnd()) return translationLanguage_;
    if (under == combo_.hwnd() || (mainList_ && under == mainList_->hwnd())) return searchLanguage_;
    // Any other control, or the form's own background, is not a target.
    accepted = false;
    return 0;
}

bool LXView::dragOver(POINT screen) {
    bool accepted = false;
    // The status line changes only when the language under the point changes. Leaving every target
    // shows the idle prompt once and sets statusLanguage_ to 0.
    int lang = targetLanguageAt(screen, accepted);
    LXViewHost* h = host();
    if (!accepted) {
        // statusLanguage_ 0 means that the idle prompt is already showing, so moving outside the
        // targets does not repeat it.
        if (statusLanguage_ != 0 && h) h->showIdlePrompt();
        statusLanguage_ = 0;
        return false;
    }
    // <TEXT> is replaced by the dragged text and <RED> by the target language's display name.
    if (lang != statusLanguage_ && h) {
        std::wstring text = replaceAll(loadLocalizedString(16040), L"<TEXT>", draggedText_);
        text = replaceAll(text, L"<RED>", languageDisplayName(lang, 0));
        h->showStatusText(text);
    }
    statusLanguage_ = lang;
    return true;
}

// Also resets statusLanguage_ to -1, so the next drag starts afresh.
void LXView::dragLeave() {
    if (LXViewHost* h = host()) h->showIdlePrompt();
    statusLanguage_ = -1;
}

// Searches the dropped text in the language of the place it was dropped on, switching the
// languages when that place stands for the translation side.
void LXView::drop(POINT screen) {
    bool accepted = false;
    int lang = targetLanguageAt(screen, accepted);
    // Example: search 2 and translation 5. A drop on the right radio gives 5, so the text goes
    // into the box and the languages switch; a drop on the main list gives 2 and just searches.
    if (accepted && lang != searchLanguage_ && lang == translationLanguage_ && combo_.hwnd()) {
        // The text goes into the box first: the switch of the languages searches it at once.
        putSearchText(draggedText_);
        // When no switch searched, the search runs under the same rule as setSearchTextAndSearch.
        if (!switchLanguages() && (mode_ != SearchMode::Advanced || browseOnce_)) search();
    } else {
        setSearchTextAndSearch(draggedText_);
    }
    if (LXViewHost* h = host()) h->showIdlePrompt();
    statusLanguage_ = -1;
}

// ----- commands ----------------------------------------------------------------------------

void LXView::onControlCommand(int id, int code) {
    // Handles the controls' notifications; an unknown control id is ignored.
    switch (id) {
    case kSearchCombo:
    case kSearchEdit:
        if (code == CBN_EDITCHANGE) {
            // With the shipped option word typing never searches; Enter and Go do.
            if (appOption(kOptNoTypingSearch)) return;
            // Typing searches only in Browse mode or while a one-time browse is pending; in the
            // other modes Enter or Go searches.
            if (browseOnce_ || mode_ == SearchMode::Browse) search();
        } else if (code == CBN_SELCHANGE) {
            // A history entry chosen in the box's list is applied, and its search follows through
            // the posted Go.
            historyPicked();
        } else if (code == CBN_DROPDOWN) {
            // The box's tip would come up over its open history list, the pointer resting
            // on the drop-down arrow.
            tooltips_.suspend();
        } else if (code == CBN_CLOSEUP) {
            tooltips_.resume();
        }
        return;
    case kGo:
        if (code == BN_CLICKED) search();
        return;
    case kCancel:
        if (code == BN_CLICKED) cancelRegexSearch();
        return;
    case kModeButton:
        if (code == BN_CLICKED) showModeMenu();
        return;
    case kOptionsButton:
        if (code == BN_CLICKED) showOptionsMenu();
        return;
    case kWildcardButton:
        if (code == BN_CLICKED) showWildcardMenu();
        return;
    case kDictionaryButton:
        if (code == BN_CLICKED) showDictionaryMenu();
        return;
    case kLeftLanguage:
    case kRightLanguage:
        // Each radio searches the current pair in its direction; clicking the one that is already
        // on searches nothing.
        if (code == BN_CLICKED) chooseLanguageButton(id == kRightLanguage);
        return;
    case kConjugation:
        if (code == BN_CLICKED) onRoutedCommand(ID_CONJUGATE);
        return;
    case kHotKeyLine:
        // The preferences command is posted to the host's window rather than run here.
        if (code == BN_CLICKED && host()) PostMessageW(host()->hostWindow(), WM_COMMAND, ID_PREFERENCES, 0);
        return;
    }
}

// Runs a command routed to the view and returns true for each one it knows, even when an option
// turns it into a no-op; unknown ids return false for the host to handle.
bool LXView::onRoutedCommand(int id) {
    // The ranges are checked before the single ids, so an id inside a range never reaches the
    // switch.
    if (id >= kDictionaryCommandFirst && id <= kDictionaryCommandLast) {
        chooseDictionaryCommand(id);
        return true;
    }
    if (id >= ID_HELP_TOPIC_FIRST && id <= ID_HELP_TOPIC_LAST) {
        if (!appOption(kOptReducedFeatures)) openHelpTopic(id);
        return true;
    }
    if (id >= ID_WILDCARD_FIRST && id <= ID_WILDCARD_LAST) {
        insertWildcard(id);
        return true;
    }
    if (id >= ID_REGEX_MATCH_CASE && id <= ID_REGEX_OPTION_LAST) {
        toggleRegexOption(id);
        return true;
    }
    if (id >= ID_LANG_ENGLISH && id <= ID_LANG_PORTUGUESE) {
        if (LXViewHost* h = host()) h->applyInterfaceLanguage(interfaceLanguageOfCommand(id));
        return true;
    }
    // The mode commands set and store the mode through setSearchMode, which searches only when the
    // type changes.
    switch (id) {
    case ID_MODE_STANDARD:
    case ID_MODE_BROWSE:
    case ID_MODE_ADVANCED:
        setSearchMode(searchModeOfCommand(id));
        return true;
    case ID_SHOW_REVERSE:
        // The stored flag becomes true only when a reverse list exists and is hidden now; without
        // one it is stored as false.
        setSettingInt(kSetShowReverse, reverseList_ && reverseList_->hwnd() && !reverseShown());
        updateControls();
        return true;
    case ID_SWITCH_LANGUAGES:
        switchLanguages();
        return true;
    case ID_NEXT_MODULE:
        nextDictionary();
        return true;
    case ID_CLEAR_HISTORY:
        clearHistory();
        return true;
    case ID_FONT:
        chooseFont();
        return true;
    case ID_NO_ACTION:
        return true;
    case ID_CONJUGATE:
        openConjugation();
        return true;
    case ID_NUMBERS:
        openNumbers();
        return true;
    case ID_ADD_ENTRY:
        if (!appOption(kOptReducedFeatures)) addEntries();
        return true;
    case ID_DELETE_ENTRY: {
        // The reverse list is the target only while it has the focus.
        JListBox* list = reverseList_ && GetFocus() == reverseList_->hwnd() ? reverseList_.get() : mainList_.get();
        if (!list) return true;
        // Only a translation the user added can go; one that could not be deleted was
        // not written out.
        if (!list->model() || !list->isSelectedDefinitionModifiable()) {
            showMessageId(kHowToDeleteMessage);
            return true;
        }
        // A failed deletion shows the damaged-file message when the data manager reports the
        // additions file as damaged, and the general message otherwise.
        if (!list->deleteSelectedDefinition()) {
            const LXLanguage a = static_cast<LXLanguage>(searchLanguage_), b = static_cast<LXLanguage>(translationLanguage_);
            const uint32_t product = static_cast<uint32_t>(product_);
            if (dataManager_ && dataManager_->isAdditionsFileDamaged(a, b, product))
                showAdditionsMessage(kAdditionsDamagedMessage, fromEngineString(dataManager_->getAdditionsPath(a, b, product)));
            else
                showMessageId(kNotDeletedMessage);
            return true;
        }
        // After a deletion the box is cleared and searched again, so the list no longer shows the
        // deleted translation.
        setSearchTextAndSearch(std::wstring());
        return true;
    }
    case ID_WEB_EXAMPLES:
        if (!appOption(kOptReducedFeatures) && !appOption(kOptNoWebExamples)) {
            CWebExamplesDialog dialog;
            dialog.run(ownerWindow());
        }
        return true;
    case ID_WEB_TRANSLATE:
        if (!appOption(kOptReducedFeatures) && !appOption(kOptNoWebTranslation) && theApp())
            theApp()->openWithShell(loadRawString(9003));
        return true;
    case ID_MANUAL:
    case ID_HELP_TOPICS:
        openHelpTopic(ID_HELP_MANUAL_TOPIC);
        return true;
    case ID_WEBSITE:
        if (theApp()) theApp()->openWithShell(loadRawString(9002));
        return true;
    case ID_EDIT_COPY_CMD:
        copy();
        return true;
    case ID_EDIT_CUT_CMD:
        if (searchBoxHasFocus()) SendMessageW(searchEdit(), WM_CUT, 0, 0);
        return true;
    case ID_EDIT_PASTE_CMD:
        if (searchBoxHasFocus()) SendMessageW(searchEdit(), WM_PASTE, 0, 0);
        return true;
    }
    // Not a view command: the caller goes on with its own handling.
    return false;
}

// Sets the check and enabled state of view commands for the menus and returns true for each one it
// handled; the dictionary commands return false, as does any id not listed.
bool LXView::onUpdateCommandUI(FwCmdUI& ui) {
    int id = ui.id();
    if (id >= ID_LANG_ENGLISH && id <= ID_LANG_PORTUGUESE) {
        ui.setCheck(interfaceLanguageOfCommand(id) == currentInterfaceLanguage());
        return true;
    }
    // Dictionary items get their check where the menu is built, so their state is left alone here.
    if (id >= kDictionaryCommandFirst && id <= kDictionaryCommandLast) return false;
    // True when the search edit has a non-empty selection; without an edit both ends stay 0 and it
    // is false.
    auto editSelection = [&]() {
        DWORD s = 0, e = 0;
        if (HWND ed = searchEdit()) SendMessageW(ed, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        return s != e;
    };
    switch (id) {
    case ID_MODE_STANDARD:
    case ID_MODE_BROWSE:
    case ID_MODE_ADVANCED:
        ui.setCheck(mode_ == searchModeOfCommand(id));
        return true;
    case ID_SHOW_REVERSE:
        ui.enable(reverseList_ != nullptr);
        ui.setCheck(reverseShown());
        return true;
    case ID_SWITCH_LANGUAGES:
        ui.enable(searchLanguage_ && translationLanguage_ && searchLanguage_ != translationLanguage_ &&
                  translationLanguage_ != LXSynonyms);
        return true;
    case ID_EDIT_COPY_CMD:
        // Copy is always on outside the search box, since the lists copy their selection; inside
        // the box it needs selected text.
        ui.enable(!searchBoxHasFocus() || editSelection());
        return true;
    case ID_EDIT_CUT_CMD:
        ui.enable(searchBoxHasFocus() && editSelection());
        return true;
    case ID_EDIT_PASTE_CMD:
        ui.enable(searchBoxHasFocus() && IsClipboardFormatAvailable(CF_UNICODETEXT));
        return true;
    case ID_DELETE_ENTRY: {
        // Enabled only when the list that would be used can delete its selected definition.
        JListBox* list = reverseList_ && GetFocus() == reverseList_->hwnd() ? reverseList_.get() : mainList_.get();
        ui.enable(list && list->isSelectedDefinitionModifiable());
        return true;
    }
    }
    return false;
}

// ----- keys --------------------------------------------------------------------------------

bool LXView::preTranslateMessage(MSG& msg) {
    // A control's tooltip hides while a mouse button pressed on it is held.
    const UINT m = msg.message;
    // Tooltip tracking sees every mouse and key message sent to the view or its children, before
    // the key handling below.
    if (hwnd_ && (msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd))) {
        if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK)
            tooltips_.pressed(msg.hwnd);
        else if (m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP)
            tooltips_.released();
        else if (m == WM_MOUSEMOVE)
            tooltips_.pointerOver(msg.hwnd);
        else if (m == WM_KEYDOWN || m == WM_CHAR)
            tooltips_.typedInto(msg.hwnd);
    }
    // Only key presses in the view or its children are handled below; every other message passes
    // on.
    if (msg.message != WM_KEYDOWN || !hwnd_) return false;
    if (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd)) return false;
    // With Ctrl held the key passes on, so accelerators and the edit's Ctrl shortcuts work.
    if (GetKeyState(VK_CONTROL) < 0) return false;
    HWND focus = GetFocus();
    HWND edit = searchEdit();
    bool inSearch = searchBoxHasFocus();
    // Tab cycles the focus between the edit, the main list and the reverse list while it is shown.
    // Tab is always consumed, even when the focus is on another control, which then keeps it.
    if (msg.wParam == VK_TAB) {
        HWND cycle[3] = {edit, mainList_ ? mainList_->hwnd() : nullptr,
                         reverseShown() ? reverseList_->hwnd() : nullptr};
        // at is the place in the cycle of the focused window, or -1 for a window outside it.
        int at = inSearch ? 0 : (focus && focus == cycle[1]) ? 1 : (focus && focus == cycle[2]) ? 2 : -1;
        if (at >= 0) {
            bool back = GetKeyState(VK_SHIFT) < 0;
            for (int step = 1; step <= 3; ++step) {
                // Example going back from the edit (at 0): step 1 gives ((-1 % 3) + 3) % 3 = 2,
                // the reverse list. When that slot is empty, step 2 gives 1, the main list.
                int i = ((at + (back ? -step : step)) % 3 + 3) % 3;
                if (cycle[i]) {
                    SetFocus(cycle[i]);
                    if (i == 0) selectAllSearchText();
                    break;
                }
            }
        }
        // Consumed so that the dialog manager does not move the focus itself.
        return true;
    }
    if (msg.wParam == VK_RETURN) {
        // An open history list takes Enter as its choice.
        if (combo_.hwnd() && SendMessageW(combo_.hwnd(), CB_GETDROPPEDSTATE, 0, 0)) return false;
        // Enter searches from anywhere in the view, with the focus and the whole text going back
        // to the edit first.
        SetFocus(edit);
        selectAllSearchText();
        search();
        return true;
    }
    // Any other key pressed outside the box moves the focus to the edit with the whole text
    // selected, and the key goes to the edit, so typing starts a new word.
    if (!inSearch && edit) {
        SetFocus(edit);
        selectAllSearchText();
        // The message is redirected, not consumed: returning false lets it be dispatched to the
        // edit.
        msg.hwnd = edit;
    }
    return false;
}

// ----- messages ----------------------------------------------------------------------------

bool LXView::onSize(UINT, int, int) {
    // Any size change lays the whole form out again.
    layout();
    return true;
}

// The arrow is set only over the form's own background; a child's cursor request returns false and
// gets its default handling.
bool LXView::onSetCursor(HWND window, UINT, UINT) {
    if (window != hwnd_) return false;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return true;
}

// A right click on the form itself opens the same context menu as the lists do.
bool LXView::onRButtonDown(POINT p, UINT) {
    ClientToScreen(hwnd_, &p);
    showContextMenu(p);
    return true;
}

// The wait timer is one-shot in effect: it is killed and set again as long as another copy's
// pop-up window exists. When that window has gone, this view builds its own and asks the host to
// broadcast the hot-key question.
bool LXView::onTimer(UINT_PTR id) {
    if (id != kWaitTimer || !waitTimer_) return false;
    // Killing the timer before the check keeps only one timer running when it is set again.
    KillTimer(hwnd_, waitTimer_);
    waitTimer_ = 0;
    if (FindWindowW(nullptr, kHotKeyWindowTitle)) {
        waitTimer_ = SetTimer(hwnd_, kWaitTimer, kWaitTimerMs, nullptr);
        return true;
    }
    // The pop-up is built only once the other window is gone, keeping one owner of the capture
    // library.
    createHotKeyWindow();
    if (LXViewHost* h = host()) h->broadcastHotKeyQuestion();
    return true;
}

// A non-null control handle means a control notification; otherwise the command comes from one of
// the view's own pop-up menus.
bool LXView::onCommand(int id, int code, HWND control) {
    if (control) {
        onControlCommand(id, code);
        return true;
    }
    // Menu commands of the view's own pop-up menus.
    if (LXViewHost* h = host())
        h->runCommand(id);
    else
        onRoutedCommand(id);
    return true;
}

// Stores the main list's share of both lists' heights after the splitter moved.
void LXView::onSplitterMoved() {
    if (!mainList_ || !reverseList_ || !mainList_->hwnd() || !reverseList_->hwnd()) return;
    RECT a, b;
    GetWindowRect(mainList_->hwnd(), &a);
    GetWindowRect(reverseList_->hwnd(), &b);
    int total = (a.bottom - a.top) + (b.bottom - b.top);
    if (total <= 0) return;
    // Example: heights 200 and 100 give 66%. The floor of 1 keeps a tiny main list from storing 0,
    // which clampedMainListPercent would read as unset and turn into 65; 1 is clamped to 10
    // instead.
    mainListPercent_ = clampedMainListPercent(std::max<int>(1, (a.bottom - a.top) * 100 / total));
    setSettingInt(kSetMainListPercent, mainListPercent_);
}

// Releases what needs the form's window: the skin's scroll bars, the dialogs, the tooltips, the
// drop registration, then the history.
void LXView::onDestroy() {
    if (!appOption(kOptSkinningOff)) skinDetachScrollBars(hwnd_);
    destroyDialogs();
    tooltips_.destroy();
    RevokeDragDrop(hwnd_);
    releaseDropTarget();
    // The history items are freed while the combo still exists, because clearHistory reaches them
    // through the combo's item data.
    clearHistory();
}

// The worker's messages and the splitter's are handled here; every other message goes to the base
// window.
LRESULT LXView::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_REGEX_SEARCH_STEP: {
        LRESULT r = 0;
        // The step's answer (1 while more remains) is the message's result.
        onRegexStep(r);
        return r;
    }
    case WM_REGEX_SEARCH_DONE:
        // The advanced search has finished: the progress display goes and the main list is drawn
        // with its results.
        endRegexSearch();
        if (mainList_) mainList_->refresh();
        return 0;
    case WM_SPLITTER_MOVED:
        // The skin engine asks the same number whether to leave a control (lParam) unskinned:
        // the view keeps none of its controls out of the skin.
        if (lp != 0) return 0;
        onSplitterMoved();
        return 0;
    }
    // Everything not handled above falls through to the framework's dispatch, which calls the
    // on... handlers.
    return FwWindow::handleMessage(msg, wp, lp);
}
