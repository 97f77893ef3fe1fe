#include "addentriesdialog.h"
#include "dialogsupport.h"
#include "settings.h"
#include "base/lxdropcount.h"
#include "base/lxutilities.h"
#include "search/lxdatamanager.h"
#include <algorithm>
#include <new>

namespace {
enum AddEntriesString {
    kTitleString = 12800, kAddString = 12810, kKeywordString = 12820, kDefinitionString = 12830,
    kCancelString = 12030, kDictionariesFolderString = 8009,
    kNotAddedMessage = 12840, kNoMemoryMessage = 17200, kNotSavedMessage = 17220, kDamagedMessage = 17230
};
// The part of speech of a definition in a monolingual dictionary.
constexpr uint32_t kNoPartOfSpeech = 1;

// Opens a part-of-speech list's drop-down wide enough for its longest name, measured in the
// list's font, with room for the drop-down's borders, its scroll bar and the item margins; never
// narrower than the box itself.
void fitDroppedWidth(HWND combo) {
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    HDC dc = GetDC(combo);
    if (!dc) return;
    auto font = reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        const std::wstring text = comboEntryText(combo, i);
        SIZE size{};
        if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size)) widest = std::max<int>(widest, size.cx);
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(combo, dc);
    constexpr int kItemMargins = 8;
    RECT box{};
    GetWindowRect(combo, &box);
    const int width = widest + kItemMargins + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
    SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max<int>(width, box.right - box.left)), 0);
}
}  // namespace

CAddEntriesDialog::CAddEntriesDialog(int language1, int language2, int product, LXDataManager* dm,
                                     const std::wstring& dataFolder)
    : FwDialog(kAddEntriesDialog), product_(product), dm_(dm), dataFolder_(dataFolder) {
    LXLanguage a = static_cast<LXLanguage>(language1), b = static_cast<LXLanguage>(language2);
    LXUtilities::sortLanguages(a, b);
    language1_ = a;
    language2_ = b;
}

bool CAddEntriesDialog::monolingual() const { return language1_ == language2_ || language2_ == LXSynonyms; }

int CAddEntriesDialog::refusalMessage() const {
    switch (refusal_) {
    case Refusal::OutOfMemory: return kNoMemoryMessage;
    case Refusal::NotSaved: return kNotSavedMessage;
    case Refusal::Damaged: return kDamagedMessage;
    default: return kNotAddedMessage;
    }
}

void CAddEntriesDialog::fillPartsOfSpeech(int comboId, int language, int otherLanguage) {
    HWND combo = GetDlgItem(hwnd_, comboId);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    if (!dm_) return;
    LXList<LXPair<lxstring, uint32_t>> parts;
    dm_->getAdditionsPartsOfSpeech(parts, static_cast<LXLanguage>(language), static_cast<LXLanguage>(otherLanguage),
                                   static_cast<uint32_t>(product_));
    for (auto it = parts.begin(); !it.isAtEnd(); ++it)
        addComboEntry(combo, fromEngineString(it->first), static_cast<LPARAM>(it->second));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    fitDroppedWidth(combo);
}

bool CAddEntriesDialog::onInitDialog() {
    fillPartsOfSpeech(kAddFirstPartOfSpeech, language1_, language2_);
    if (monolingual()) {
        setControlString(hwnd_, kAddFirstLabel, kKeywordString);
        setControlString(hwnd_, kAddSecondLabel, kDefinitionString);
        ShowWindow(GetDlgItem(hwnd_, kAddSecondPartOfSpeech), SW_HIDE);
    } else {
        setControlText(hwnd_, kAddFirstLabel, languageDisplayName(language1_, 0));
        setControlText(hwnd_, kAddSecondLabel, languageDisplayName(language2_, 0));
        fillPartsOfSpeech(kAddSecondPartOfSpeech, language2_, language1_);
        // Both sides open on the same part of speech where they share one: the first of the
        // first list's that the second list has by the same name.
        HWND first = GetDlgItem(hwnd_, kAddFirstPartOfSpeech), second = GetDlgItem(hwnd_, kAddSecondPartOfSpeech);
        const int count = static_cast<int>(SendMessageW(first, CB_GETCOUNT, 0, 0));
        int shared = 0;
        while (shared < count && findComboText(second, comboEntryText(first, shared)) < 0) ++shared;
        SendMessageW(first, CB_SETCURSEL, shared < count ? shared : 0, 0);
        matchSecondPartOfSpeech();
        if (SendMessageW(second, CB_GETCURSEL, 0, 0) == CB_ERR) SendMessageW(second, CB_SETCURSEL, 0, 0);
    }
    SetWindowTextW(hwnd_, loadLocalizedString(kTitleString).c_str());
    setControlString(hwnd_, IDOK, kAddString);
    setControlString(hwnd_, IDCANCEL, kCancelString);
    SetFocus(GetDlgItem(hwnd_, kAddFirstWord));
    return false;  // the focus is set
}

INT_PTR CAddEntriesDialog::add() {
    refusal_ = Refusal::Other;
    damagedFile_.clear();
    try {
        return addEntry();
    } catch (const std::bad_alloc&) {
        // The texts could not even be put together: nothing reached the additions file.
        refusal_ = Refusal::OutOfMemory;
        return kEntryRefused;
    }
}

INT_PTR CAddEntriesDialog::addEntry() {
    word1_ = trimmed(controlText(hwnd_, kAddFirstWord));
    word2_ = trimmed(controlText(hwnd_, kAddSecondWord));
    if (word1_.empty() || word2_.empty()) return kEntryNotAdded;
    if (!dm_) return kEntryRefused;
    HWND first = GetDlgItem(hwnd_, kAddFirstPartOfSpeech), second = GetDlgItem(hwnd_, kAddSecondPartOfSpeech);
    uint32_t code1 = static_cast<uint32_t>(selectedComboCode(first, kNoPartOfSpeech));
    uint32_t code2 = kNoPartOfSpeech;
    std::wstring part1 = selectedComboText(first), part2;
    if (!monolingual()) {
        code2 = static_cast<uint32_t>(selectedComboCode(second, kNoPartOfSpeech));
        part2 = selectedComboText(second);
    }
    // A text that lost anything on the way (an empty folder would put a new additions file in
    // the working folder) is not handed on.
    const LXDropWatch converting;
    lxstring w1, p1, w2, p2, folder;
    toEngineString(word1_, w1);
    toEngineString(part1, p1);
    toEngineString(word2_, w2);
    toEngineString(part2, p2);
    toEngineString(dataFolder_ + L"/" + loadRawString(kDictionariesFolderString), folder);
    if (converting.dropped()) {
        refusal_ = Refusal::OutOfMemory;
        return kEntryRefused;
    }
    bool added = dm_->addTerm(w1, p1, code1, w2, p2, code2, static_cast<LXLanguage>(language1_),
                              static_cast<LXLanguage>(language2_), static_cast<uint32_t>(product_), folder);
    if (added) return kEntryAdded;
    switch (dm_->getLastAdditionsResult()) {
    case LXDataManager::AdditionsOutOfMemory: refusal_ = Refusal::OutOfMemory; break;
    // The additions file could not be made, written or put in place: the folder or the disk said no.
    case LXDataManager::AdditionsCannotCreate:
    case LXDataManager::AdditionsNotWritten: refusal_ = Refusal::NotSaved; break;
    case LXDataManager::AdditionsDamaged:
        refusal_ = Refusal::Damaged;
        damagedFile_ = fromEngineString(dm_->getAdditionsPath(static_cast<LXLanguage>(language1_),
                                                              static_cast<LXLanguage>(language2_),
                                                              static_cast<uint32_t>(product_)));
        break;
    default: refusal_ = Refusal::Other; break;
    }
    return kEntryRefused;
}

bool CAddEntriesDialog::onCommand(int id, int code, HWND control) {
    if (id == IDOK) {
        endDialog(add());
        return true;
    }
    if (id == kAddFirstPartOfSpeech && code == CBN_SELCHANGE && !monolingual()) {
        matchSecondPartOfSpeech();
        return true;
    }
    return FwDialog::onCommand(id, code, control);
}

bool CAddEntriesDialog::matchSecondPartOfSpeech() {
    // Only the same name: "neut" of one side says nothing about which noun of the other.
    HWND first = GetDlgItem(hwnd_, kAddFirstPartOfSpeech), second = GetDlgItem(hwnd_, kAddSecondPartOfSpeech);
    const int at = findComboText(second, selectedComboText(first));
    if (at < 0) return false;
    SendMessageW(second, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    return true;
}
