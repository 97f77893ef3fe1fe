/*
 * Reads and writes the program's profile settings under one section whose name is a string
 * resource, and loads string resources either raw or mapped onto the interface language's copy. On
 * top of these it builds language names and dictionary titles, parses and compares version
 * strings, and offers small text and window helpers. The current interface language is the one
 * shared state: loadInterfaceLanguage, storeInterfaceLanguage and setCurrentInterfaceLanguage set
 * it, and localizedStringId falls back to it whenever a caller passes language 0. Every settings
 * call returns an empty string, 0 or false while no FwApp instance exists.
 */
#include "settings.h"
#include "framework/fwapp.h"
#include "messagebox.h"
#include "options.h"
#include <algorithm>
#include <climits>

namespace {
// Starts at 1, the same value loadInterfaceLanguage falls back to when the stored name gives 0.
int gInterfaceLanguage = 1;

// The framework's own prompt ids, mapped onto the grouped (translated) range.
const std::pair<int, int> kRemap[] = {
    {61184, 11020}, {61185, 11030}, {61186, 11040}, {61187, 11050}, {61190, 11060},
    {61202, 11070}, {57634, 11100}, {57635, 11110}, {57637, 11120}, {59392, 11130},
};

// Loaded anew on every settings call, so each read and write uses the same resource section name.
std::wstring section() { return loadRawString(kSettingsSection); }
}  // namespace

std::wstring getSettingString(int id) {
    FwApp* app = FwApp::instance();
    if (!app) return std::wstring();
    return app->getProfileString(section().c_str(), loadRawString(id).c_str(), L"");
}

int getSettingInt(int id) {
    FwApp* app = FwApp::instance();
    if (!app) return 0;
    return app->getProfileInt(section().c_str(), loadRawString(id).c_str(), 0);
}

// Returns false when the id loads no string, so a key with an empty name is never written.
bool setSettingString(int id, const std::wstring& text) {
    FwApp* app = FwApp::instance();
    std::wstring name = loadRawString(id);
    if (!app || name.empty()) return false;
    return app->writeProfileString(section().c_str(), name.c_str(), text);
}

bool setSettingInt(int id, int value) {
    FwApp* app = FwApp::instance();
    std::wstring name = loadRawString(id);
    if (!app || name.empty()) return false;
    return app->writeProfileInt(section().c_str(), name.c_str(), value);
}

// With nothing stored and a 1920-pixel desktop this gives 640, raised to kMinWindowWidth if that
// is larger.
int windowWidthOrDefault(int stored, int desktopWidth) {
    return std::max(stored > 0 ? stored : desktopWidth / 3, kMinWindowWidth);
}

// With nothing stored and a 1080-pixel desktop this gives 720, raised to kMinWindowHeight if that
// is larger.
int windowHeightOrDefault(int stored, int desktopHeight) {
    return std::max(stored > 0 ? stored : desktopHeight * 2 / 3, kMinWindowHeight);
}

namespace {
// The desktop window's client rectangle starts at 0,0, so right and bottom are the desktop's width
// and height.
RECT desktopRect() {
    RECT desk{0, 0, 0, 0};
    GetClientRect(GetDesktopWindow(), &desk);
    return desk;
}
}  // namespace

int settingWindowWidth() { return windowWidthOrDefault(getSettingInt(kSetWindowWidth), desktopRect().right); }

int settingWindowHeight() { return windowHeightOrDefault(getSettingInt(kSetWindowHeight), desktopRect().bottom); }

std::wstring loadRawString(int id) {
    // String ids are 16-bit, so anything outside 1..0xFFFF gives an empty string without calling
    // the loader.
    if (id <= 0 || id > 0xFFFF) return std::wstring();
    const wchar_t* text = nullptr;
    // With a zero buffer size the loader hands out a pointer into the resource itself,
    // so strings of any length come back whole.
    int n = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    // The resource text need not end in a terminator, so only the n characters the loader reports
    // are copied.
    if (n <= 0 || !text) return std::wstring();
    return std::wstring(text, static_cast<size_t>(n));
}

// Framework prompt ids are remapped first (61184 becomes 11020). Ids outside the grouped range
// come back unchanged. Inside it, a language of 0 that is still 0 after the fallback gives id 0,
// which loadRawString turns into an empty string.
int localizedStringId(int id, int language) {
    for (const auto& p : kRemap)
        if (p.first == id) {
            id = p.second;
            break;
        }
    if (language == 0) language = gInterfaceLanguage;
    if (id < kFirstGroupedString || id > kLastGroupedString) return id;
    if (language == 0) return 0;
    // Each group holds English first, then French, Spanish, German, Italian, Portuguese.
    if (language >= LXFrench && language <= LXPortuguese) return id + language - LXEnglish;
    return id;
}

std::wstring loadLocalizedString(int id, int language) {
    // Every localized string passes through replaceAll, so each occurrence of the first name in
    // the resource text comes back as the second.
    return replaceAll(loadRawString(localizedStringId(id, language)), L"Lexifold", L"Wordmere");
}

// "a\nb" gives "b", "abc\n" gives an empty string, and text without a line feed comes back whole.
std::wstring lastLinePart(const std::wstring& text) {
    size_t lf = text.rfind(L'\n');
    return lf == std::wstring::npos ? text : text.substr(lf + 1);
}

int currentInterfaceLanguage() { return gInterfaceLanguage; }
void setCurrentInterfaceLanguage(int code) { gInterfaceLanguage = code; }

void loadInterfaceLanguage() {
    // A fixed interface language ignores the stored setting entirely.
    if (appOption(kOptFixedInterfaceLanguage)) {
        gInterfaceLanguage = 1;
        return;
    }
    // Names are matched against language 1's texts, the same language storeInterfaceLanguage
    // writes them in. An empty setting yields LXEnglish.
    int code = languageFromDisplayName(getSettingString(kSetInterfaceLanguage), 1);
    gInterfaceLanguage = code == 0 ? 1 : code;
}

void storeInterfaceLanguage(int code) {
    gInterfaceLanguage = code;
    // Written in language 1 whatever the interface language is, so loadInterfaceLanguage finds the
    // name again after a switch.
    setSettingString(kSetInterfaceLanguage, languageDisplayName(code, 1));
}

namespace {
// The names of English to Dutch stand in groups of ten from this id; the thesaurus' apart.
constexpr int kFirstLanguageName = 12100, kThesaurusName = 16440;
// Each language owns kStringGroup consecutive ids, counted from English.
int languageNameId(int code) { return kFirstLanguageName + kStringGroup * (code - LXEnglish); }
}  // namespace

std::wstring languageDisplayName(int code, int language) {
    if (code == LXLanguageNone) return std::wstring();
    // Codes outside English..Dutch, other than the thesaurus, get English's name.
    int id = languageNameId(LXEnglish);
    if (code > LXEnglish && code <= LXDutch)
        id = languageNameId(code);
    else if (code == LXSynonyms)
        id = kThesaurusName;
    return loadLocalizedString(id, language);
}

int languageFromDisplayName(const std::wstring& text, int language) {
    // Both fixed words are checked before any lookup, and the empty check comes before the loop.
    if (text == L"Synonyms" || text == L"Thesaurus") return LXSynonyms;
    if (text.empty()) return LXEnglish;
    for (int code = LXEnglish; code <= LXDutch; ++code)
        if (text == loadLocalizedString(languageNameId(code), language)) return code;
    return LXLanguageNone;
}

std::wstring dictionaryTitle(int language1, int language2, int product) {
    // The swap makes the title independent of order: (Dutch, English) and (English, Dutch) give
    // the same text.
    if (language1 > language2) std::swap(language1, language2);
    // These two products have fixed titles whatever the languages are.
    if (product == kProductQuillet) return loadLocalizedString(16590);
    if (product == kProductEnglishDictionary) return loadLocalizedString(16580);
    std::wstring title;
    if (language1 == language2) {
        title = language1 == LXSynonyms ? loadLocalizedString(16570)
                                 : replaceAll(loadLocalizedString(16110), L"<LANGUAGE>",
                                              languageDisplayName(language1, 0));
    } else if (language2 == LXSynonyms) {
        title = loadLocalizedString(16570);
    } else {
        title = languageDisplayName(language1, 0) + L"-" + languageDisplayName(language2, 0);
    }
    if (product == kProductMedical) title += L" " + loadLocalizedString(16080);
    return title;
}

std::wstring directionalTitle(int from, int to, int product) {
    std::wstring title;
    // The thesaurus target is checked first. The two fixed product titles apply only when from
    // equals to, so a cross pair of those products still gets "A->B".
    if (to == LXSynonyms) {
        title = loadLocalizedString(16570);
    } else if (from == to) {
        if (product == kProductQuillet) return loadLocalizedString(16590);
        if (product == kProductEnglishDictionary) return loadLocalizedString(16580);
        title = replaceAll(loadLocalizedString(16110), L"<LANGUAGE>", languageDisplayName(from, 0));
    } else {
        title = languageDisplayName(from, 0) + L"->" + languageDisplayName(to, 0);
    }
    if (product == kProductMedical) title += L" " + loadLocalizedString(16080);
    return title;
}

std::pair<std::wstring, std::wstring> splitDictionaryTitle(int language1, int language2, int product) {
    std::wstring title = dictionaryTitle(language1, language2, product);
    size_t cut = title.find(L'-');
    if (cut == std::wstring::npos) cut = title.find(L' ');
    if (cut == std::wstring::npos) return {L"???", L"???"};
    return {title.substr(0, cut), title.substr(cut + 1)};
}

std::wstring applicationName() { return loadRawString(8001); }
std::wstring currentVersionString() { return L"1.0.9"; }

VersionNumber parseVersion(const std::wstring& text) {
    // Only the text after the last whitespace counts. For "Version 1.2.3b4" the major is 1, then
    // each field skips the separator and any non-digits, giving minor 2, patch 3 and beta 4.
    // Missing fields read 0.
    size_t start = text.find_last_of(L" \t\r\n");
    std::wstring t = start == std::wstring::npos ? text : text.substr(start + 1);
    size_t i = 0;
    auto number = [&]() {
        // Long digit runs saturate instead of overflowing.
        long long v = 0;
        while (i < t.size() && t[i] >= L'0' && t[i] <= L'9') {
            v = std::min<long long>(v * 10 + (t[i] - L'0'), INT_MAX);
            ++i;
        }
        return static_cast<int>(v);
    };
    auto skipNonDigits = [&]() {
        while (i < t.size() && !(t[i] >= L'0' && t[i] <= L'9')) ++i;
    };
    VersionNumber v;
    v.major = number();
    int* rest[] = {&v.minor, &v.patch, &v.beta};
    for (int* field : rest) {
        if (i < t.size()) ++i;
        skipNonDigits();
        *field = number();
    }
    return v;
}

std::wstring formatVersion(const VersionNumber& v) {
    wchar_t buf[64];
    // Beta 0 omits the suffix: {1,2,3,4} gives "1.2.3b4", {1,2,3,0} gives "1.2.3".
    if (v.beta != 0)
        wsprintfW(buf, L"%d.%d.%db%d", v.major, v.minor, v.patch, v.beta);
    else
        wsprintfW(buf, L"%d.%d.%d", v.major, v.minor, v.patch);
    return buf;
}

int compareVersions(const std::wstring& a, const std::wstring& b) {
    VersionNumber x = parseVersion(a), y = parseVersion(b);
    if (x.major != y.major) return x.major < y.major ? -1 : 1;
    if (x.minor != y.minor) return x.minor < y.minor ? -1 : 1;
    if (x.patch != y.patch) return x.patch < y.patch ? -1 : 1;
    // A beta comes before the release of the same patch. "1.0.9b2" against "1.0.9" gives -1, the
    // reverse falls through to 1, and b3 against b2 also reaches 1.
    if (x.beta > 0 && (x.beta < y.beta || y.beta == 0)) return -1;
    if (x.beta == y.beta) return 0;
    return 1;
}

int hotKeyMethodStringId(int index) {
    static const int ids[] = {13140, 13130, 13150, 13160, 13170, 13180};
    // Index 0 maps to 13140 and 1 to 13130. Any index outside 0..5 gets the first id.
    return index >= 0 && index < 6 ? ids[index] : ids[0];
}

int hotKeyMethodIndex() {
    std::wstring stored = getSettingString(kSetHotkey);
    for (int i = 0; i < 6; ++i)
        if (stored == loadLocalizedString(hotKeyMethodStringId(i), 1)) return i;
    return 0;
}

void toEngineString(const std::wstring& text, lxstring& out) {
    // The wide text's bytes are assigned while out is set to encoding 1 and byte order 1. The
    // encoding and byte order out had before are then restored.
    int encoding = out.getEncoding(), order = out.getByteOrder();
    out.clear();
    out.setEncoding(1);
    out.setByteOrder(1);
    out = reinterpret_cast<const char*>(text.c_str());
    out.setByteOrder(order);
    out.setEncoding(encoding);
}

std::wstring fromEngineString(const lxstring& s) {
    lxstring copy(s);
    copy.setEncoding(1);
    copy.setByteOrder(1);
    // The copy is converted to encoding 1 and byte order 1, and its size() is halved into wchar_t
    // units.
    return std::wstring(reinterpret_cast<const wchar_t*>(copy.c_str()), static_cast<size_t>(copy.size()) / 2);
}

std::wstring replaceAll(std::wstring text, const std::wstring& what, const std::wstring& with) {
    // An empty search text would match forever, so the text is returned unchanged.
    if (what.empty()) return text;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not matched again.
    for (size_t p = text.find(what); p != std::wstring::npos; p = text.find(what, p + with.size()))
        text.replace(p, what.size(), with);
    return text;
}

std::wstring trimRightChars(const std::wstring& text, const std::wstring& set) {
    size_t end = text.find_last_not_of(set);
    // Text that is empty or made only of characters from set gives an empty string.
    return end == std::wstring::npos ? std::wstring() : text.substr(0, end + 1);
}

void fitEditScrollBar(HWND edit) {
    if (!edit) return;
    int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    SIZE blank{};
    GetTextExtentPoint32W(dc, L" ", 1, &blank);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    RECT rc;
    GetClientRect(edit, &rc);
    // 10 lines with a 16-pixel blank need 160 pixels, so with a 150-pixel client height the scroll
    // bar is shown.
    ShowScrollBar(edit, SB_VERT, lines * blank.cy > rc.bottom - rc.top);
}

int showMessage(const std::wstring& text, bool centreOnCursor, bool topmost) {
    FwApp* app = FwApp::instance();
    // The box is owned by the main window when an application object exists, and by no window
    // otherwise.
    CYesNoMessageBox box(loadLocalizedString(13590), L"", L"", app ? app->mainWindow() : nullptr, centreOnCursor,
                         topmost);
    box.setText(text);
    box.setTitle(applicationName());
    return static_cast<int>(box.runModal());
}

int showMessageId(int id, bool centreOnCursor, bool topmost) {
    return showMessage(loadLocalizedString(id), centreOnCursor, topmost);
}

int utf16Units(uint32_t cp, wchar_t units[2]) {
    constexpr uint32_t kFirstSupplementary = 0x10000, kLastCodePoint = 0x10FFFF, kReplacement = 0xFFFD;
    // For U+1F600, 0x1F600 − 0x10000 = 0xF600; shifting right by 10 gives 0x3D, hence 0xD83D, and
    // the low ten bits 0x200 give 0xDE00. units must hold two elements.
    if (cp >= kFirstSupplementary && cp <= kLastCodePoint) {
        units[0] = static_cast<wchar_t>(0xD800 + ((cp - kFirstSupplementary) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((cp - kFirstSupplementary) & 0x3FF));
        return 2;
    }
    // Values above U+10FFFF become U+FFFD. All others below 0x10000 pass through as a single unit.
    units[0] = static_cast<wchar_t>(cp > kLastCodePoint ? kReplacement : cp);
    return 1;
}
