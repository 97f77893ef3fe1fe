/*
 * Checks the updater's pieces that need no server by feeding each fixed text and comparing the
 * answers. Plist reading, module-list parsing and the rows built from that list cover what the
 * updater reads. Address parsing, redirect resolution, local file names and download targets cover
 * where it fetches from and writes to. UTF-8 body and Content-Length decoding cover what comes
 * back. The last tests drive UpdaterCancel through each order of cancel and install that matters,
 * then race the two from separate threads.
 */
#include "httpaddress.h"
#include "modulelist.h"
#include "plist.h"
#include "updatercancel.h"
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// Spaces inside the key and string elements and a CRLF after the address test that names are
// matched and values returned trimmed.
const wchar_t kVersionFile[] =
    L"<?xml version=\"1.0\"?>\n<plist><dict>\n"
    L"  <key> InstallerURL </key>\n  <string> http://h/windows/setup.exe\r\n</string>\n"
    L"  <key>VersionString</key><string>1.0.10</string>\n"
    L"</dict></plist>\n";

TEST(PlistValue, ReadsTrimmedValuesOfNamedKeys) {
    std::wstring v;
    EXPECT_TRUE(readPlistValue(kVersionFile, L"InstallerURL", L"string", v));
    EXPECT_EQ(v, L"http://h/windows/setup.exe");
    EXPECT_TRUE(readPlistValue(kVersionFile, L"VersionString", L"string", v));
    EXPECT_EQ(v, L"1.0.10");
    // The output is set beforehand to show that a missing key clears it rather than leaving the
    // old value.
    v = L"stale";
    EXPECT_FALSE(readPlistValue(kVersionFile, L"Missing", L"string", v));
    EXPECT_EQ(v, L"");
}

// A key whose own element is missing or of another type must not take the element of a
// later key.
TEST(PlistValue, NeverTakesTheElementOfALaterKey) {
    // found is true once the key itself is present, even when its value is refused and comes back
    // empty. It is false when no complete key element with that exact name exists, and names match
    // with case.
    struct {
        const wchar_t* text;
        bool found;
        const wchar_t* value;
    } cases[] = {
        {L"<key>VersionString</key><key>Other</key><string>9.9</string>", true, L""},
        {L"<key>VersionString</key><integer>3</integer><key>X</key><string>9.9</string>", true, L""},
        {L"<key>VersionString</key><string>1.0<key>X</key></string>", true, L""},
        {L"<key>VersionString</key>\n<string>2.0</string><key>X</key>", true, L"2.0"},
        {L"<key>VersionString</key>", true, L""},
        {L"<key>VersionString", false, L""},
        {L"</key><key>VersionString</key><string>1</string>", true, L"1"},
        {L"<key>versionstring</key><string>1</string>", false, L""},
        {L"", false, L""},
    };
    for (auto& c : cases) {
        // v starts as "x" in every case, so an empty expected value proves the call cleared it. A
        // key followed by another key, by an element of another type, or by a string holding a key
        // gives empty; whitespace before the element is allowed.
        std::wstring v = L"x";
        EXPECT_EQ(readPlistValue(c.text, L"VersionString", L"string", v), c.found) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(PlistElement, WalksElementsAndStopsAtTheEnd) {
    std::wstring text = L"<dict>a</dict> <dict> b </dict><dict>unclosed";
    std::wstring e;
    // The first element, "<dict>a</dict>", is 14 characters, so the call returns 14, the position
    // just past its closing tag, which the next call starts from.
    int pos = readPlistElement(0, text, L"dict", e);
    EXPECT_EQ(e, L"a");
    EXPECT_EQ(pos, 14);
    pos = readPlistElement(pos, text, L"dict", e);
    // Unlike readPlistValue, the element's content keeps its surrounding spaces.
    EXPECT_EQ(e, L" b ");
    // An element with no closing tag ends the walk with -1 and an empty output.
    EXPECT_EQ(readPlistElement(pos, text, L"dict", e), -1);
    EXPECT_EQ(e, L"");
    // A start below zero or past the end also gives -1.
    EXPECT_EQ(readPlistElement(-1, text, L"dict", e), -1);
    EXPECT_EQ(readPlistElement(static_cast<int>(text.size()) + 1, text, L"dict", e), -1);
}

// Maps language names to numbers for buildModuleRows; any name not listed, the empty one included,
// gives 0.
int englishCode(const std::wstring& name) {
    static const std::map<std::wstring, int> codes = {
        {L"English", 1}, {L"French", 2}, {L"Spanish", 3}, {L"German", 4}, {L"Italian", 5}, {L"Portuguese", 6}};
    auto it = codes.find(name);
    return it == codes.end() ? 0 : it->second;
}

std::wstring entry(const std::wstring& url, const std::wstring& type, const std::wstring& l1, const std::wstring& l2,
                   const std::wstring& product, const std::wstring& size, const std::wstring& download) {
    // The sizes are placed between the integer tags as given, so a test can pass padded or
    // malformed numbers.
    return L"<dict><key>URL</key><string>" + url + L"</string><key>type</key><string>" + type +
           L"</string><key>language1</key><string>" + l1 + L"</string><key>language2</key><string>" + l2 +
           L"</string><key>product</key><integer>" + product + L"</integer><key>uncompressedsize</key><integer>" +
           size + L"</integer><key>downloadsize</key><integer>" + download + L"</integer></dict>\n";
}

TEST(ModuleList, ParsesEveryDictElement) {
    std::wstring text = L"<plist><array>\n" +
                        entry(L"http://h/m/fr-en.lxd", L"dictionary", L"French", L"English", L"10", L"1000", L"800") +
                        entry(L"http://h/m/fr.lxc", L"stemming", L"French", L"", L"10", L" 77 ", L"x9") +
                        L"</array></plist>";
    auto list = parseModuleList(text);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].url, L"http://h/m/fr-en.lxd");
    EXPECT_FALSE(list[0].isConjugation());
    EXPECT_EQ(list[0].product, 10);
    EXPECT_EQ(list[0].uncompressedSize, 1000u);
    EXPECT_EQ(list[0].downloadSize, 800u);
    EXPECT_TRUE(list[1].isConjugation());
    // " 77 " is read as 77 after trimming, while "x9" gives 0.
    EXPECT_EQ(list[1].uncompressedSize, 77u);
    EXPECT_EQ(list[1].downloadSize, 0u);  // malformed
    // A page with no dict elements gives an empty list.
    EXPECT_TRUE(parseModuleList(L"<html><body>404 Not Found</body></html>").empty());
    // parseListInteger clamps an overflowing number to UINT64_MAX and gives 0 for a negative one.
    EXPECT_EQ(parseListInteger(L"99999999999999999999999"), UINT64_MAX);
    EXPECT_EQ(parseListInteger(L"-5"), 0u);
}

// Installed sizes that add up to the served size make the row up to date; one byte less
// offers the update; an outdated conjugation module joins the rows of its language.
TEST(ModuleTable, UpToDateRuleAndConjugationMerge) {
    std::wstring text = entry(L"http://h/en-fr.lxd", L"dictionary", L"French", L"English", L"10", L"1500", L"900") +
                        entry(L"http://h/en-de.lxd", L"dictionary", L"English", L"German", L"10", L"2000", L"1000") +
                        entry(L"http://h/en-es.lxd", L"dictionary", L"English", L"Spanish", L"2", L"300", L"100") +
                        entry(L"http://h/fr.lxc", L"stemming", L"French", L"", L"10", L"50", L"40") +
                        entry(L"http://h/de.lxc", L"stemming", L"German", L"", L"10", L"60", L"30") +
                        entry(L"http://h/it.lxc", L"stemming", L"Italian", L"", L"10", L"60", L"30");
    // The two installed English-French modules add up to 1000 + 500 = 1500, the served size. The
    // served entry names French first, so the pair matches in either order. English-German is
    // installed at 1999, one byte under the served 2000.
    std::vector<InstalledModule> dicts = {{1, 2, 10, 1000}, {1, 2, 10, 500}, {1, 4, 10, 1999}, {1, 3, 0, 300}};
    // The French conjugation module matches its served 50 bytes and is not offered; the German one
    // is 61 against 60 and is offered.
    std::vector<InstalledModule> conj = {{2, 0, 10, 50}, {4, 0, 10, 61}};
    auto rows = buildModuleRows(parseModuleList(text), dicts, conj, englishCode);
    // One row per served dictionary. The Italian conjugation module has no dictionary row to join,
    // so it adds none.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].language1, 1);
    EXPECT_EQ(rows[0].language2, 2);
    EXPECT_TRUE(rows[0].installed);
    EXPECT_TRUE(rows[0].upToDate);
    EXPECT_EQ(rows[0].moduleUrl, L"");
    EXPECT_FALSE(rows[0].checkedAtFirst());

    EXPECT_TRUE(rows[1].installed);
    EXPECT_FALSE(rows[1].upToDate);
    EXPECT_TRUE(rows[1].checkedAtFirst());
    EXPECT_EQ(rows[1].moduleUrl, L"http://h/en-de.lxd");
    EXPECT_EQ(rows[1].conjugationUrl2, L"http://h/de.lxc");  // German is installed with another size
    // The row's sizes add its conjugation module to the dictionary: 1000 + 30 = 1030 to download
    // and 2000 + 60 = 2060 uncompressed.
    EXPECT_EQ(rows[1].downloadSize, 1030u);
    EXPECT_EQ(rows[1].uncompressedSize, 2060u);

    EXPECT_TRUE(rows[2].installed);  // products 0 and 2 are one product
    EXPECT_TRUE(rows[2].upToDate);

    // With every row checked, de.lxc, now on two rows, is listed once, and the empty module
    // addresses of up-to-date rows are left out.
    std::vector<bool> checked = {true, true, true};
    rows[0].conjugationUrl1 = L"http://h/de.lxc";
    EXPECT_EQ(downloadListOf(rows, checked), (std::vector<std::wstring>{L"http://h/de.lxc", L"http://h/en-de.lxd"}));
}

TEST(HttpAddressTest, ParsesHttpAndHttpsOnly) {
    // The scheme is matched without case and sets the default port, 443 for https and 80 for http.
    // With no path the object is "/", and a fragment is dropped while the query is kept. A port of
    // 0, above 65535 or with letters is refused, as are a user part, a space, another scheme or a
    // relative address.
    struct {
        const wchar_t* text;
        bool ok, secure;
        const wchar_t* host;
        int port;
        const wchar_t* object;
    } cases[] = {
        {L"http://127.0.0.1:8123/base/windows/version.xml", true, false, L"127.0.0.1", 8123, L"/base/windows/version.xml"},
        {L"HTTPS://update.example", true, true, L"update.example", 443, L"/"},
        {L"http://h?x=1#frag", true, false, L"h", 80, L"/?x=1"},
        {L"ftp://h/x", false, false, L"", 0, L""},
        {L"http://", false, false, L"", 0, L""},
        {L"http://h:0/", false, false, L"", 0, L""},
        {L"http://h:65536/", false, false, L"", 0, L""},
        {L"http://h:12a/", false, false, L"", 0, L""},
        {L"http://user@h/", false, false, L"", 0, L""},
        {L"http://h/a b", false, false, L"", 0, L""},
        {L"/relative", false, false, L"", 0, L""},
    };
    for (auto& c : cases) {
        HttpAddress a;
        ASSERT_EQ(parseHttpAddress(c.text, a), c.ok) << c.text;
        // Fields of a refused address are not checked.
        if (!c.ok) continue;
        EXPECT_EQ(a.secure, c.secure) << c.text;
        EXPECT_EQ(a.host, c.host) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
        EXPECT_EQ(a.object, c.object) << c.text;
    }
}

TEST(HttpAddressTest, ResolvesRedirectLocations) {
    // The base has a query, so the cases show which resolutions drop it.
    const std::wstring base = L"http://127.0.0.1:8123/base/windows/version.xml?x=1";
    // An absolute location comes back as it is, whatever its scheme; "//" takes the base's scheme;
    // "/" keeps host and port. A relative name replaces the last segment and drops the base query.
    // Dot segments are removed and ".." stops at the root; a query alone keeps the base path; an
    // empty location gives an empty result.
    struct {
        const wchar_t* location;
        const wchar_t* resolved;
    } cases[] = {
        {L"http://other/x", L"http://other/x"},
        {L"ftp://other/x", L"ftp://other/x"},
        {L"//other/y", L"http://other/y"},
        {L"/top.xml", L"http://127.0.0.1:8123/top.xml"},
        {L"moved.xml", L"http://127.0.0.1:8123/base/windows/moved.xml"},
        {L"../up.xml", L"http://127.0.0.1:8123/base/up.xml"},
        {L"../../../../up.xml", L"http://127.0.0.1:8123/up.xml"},
        {L"./a/./b/../c.xml?q", L"http://127.0.0.1:8123/base/windows/a/c.xml?q"},
        {L"?y=2", L"http://127.0.0.1:8123/base/windows/version.xml?y=2"},
        {L"", L""},
    };
    for (auto& c : cases) EXPECT_EQ(resolveLocation(base, c.location), c.resolved) << c.location;
    // An https base keeps its scheme for relative names.
    EXPECT_EQ(resolveLocation(L"https://h/a/b", L"c"), L"https://h/a/c");
}

TEST(LocalFileName, RefusesNamesThatLeaveTheFolderOrNameDevices) {
    // COM10 and console are not device names, so they pass.
    for (const wchar_t* ok : {L"en-fr.lxd", L"setup-1.0.10.exe", L"Fr_De 2.lxc", L"COM10.lxd", L"console.lxd"})
        EXPECT_TRUE(isSafeLocalFileName(ok)) << ok;
    // Refused are empty names and names with "..", separators or a drive colon. So are device
    // names in any case, with or without an extension, names ending in a dot or space, control
    // characters and the characters Windows forbids in names.
    for (const wchar_t* bad : {L"", L"..", L"..lxd", L"a..b", L"a\\b.lxd", L"c:x.lxd", L"a/b", L"CON", L"con.lxd",
                               L"Nul.txt", L"com1.lxd", L"LPT9", L"CONOUT$", L"aux .lxd", L"x.lxd.", L"x.lxd ",
                               L"a\tb", L"a\x01", L"a?b", L"a*b", L"a|b", L"a\"b", L"a<b>"})
        EXPECT_FALSE(isSafeLocalFileName(bad)) << bad;
    EXPECT_EQ(lastAddressPart(L"http://h/a/b/en-fr.lxd"), L"en-fr.lxd");
    // An address ending in a slash has an empty last part.
    EXPECT_EQ(lastAddressPart(L"http://h/a/"), L"");
    // The extension test ignores case and needs a name before the extension.
    EXPECT_TRUE(isModuleFileName(L"EN-FR.LXD"));
    EXPECT_TRUE(isModuleFileName(L"fr.lxc"));
    EXPECT_FALSE(isModuleFileName(L"setup.exe"));
    EXPECT_FALSE(isModuleFileName(L".lxd"));
}

// The whole body is decoded at once, so a character split across network reads survives;
// broken UTF-8 is refused rather than turned into something else.
TEST(BodyDecoding, StrictWholeBody) {
    std::wstring out;
    // A leading byte order mark is dropped, and a four-byte sequence becomes two UTF-16 units.
    ASSERT_TRUE(decodeUtf8Body("\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", out));
    EXPECT_EQ(out, (std::wstring{L'c', L'a', L'f', 0xE9, L' ', 0x20AC, L' ', 0xD83D, 0xDE00}));
    // 1022 ASCII bytes plus a two-byte character make 1024 bytes that decode to 1023 characters,
    // the last being 0xE9.
    std::string split(1022, 'a');
    split += "\xC3\xA9";
    ASSERT_TRUE(decodeUtf8Body(split, out));
    EXPECT_EQ(out.size(), 1023u);
    EXPECT_EQ(out.back(), 0xE9);
    // Each sequence here must make the whole decode fail.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "a\x80"})
        EXPECT_FALSE(decodeUtf8Body(bad, out)) << bad;
    uint64_t n;
    // Content-Length is trimmed of spaces and may exceed 32 bits.
    EXPECT_TRUE(parseContentLength(L" 10000 ", n));
    EXPECT_EQ(n, 10000u);
    EXPECT_TRUE(parseContentLength(L"999999999999", n));
    EXPECT_EQ(n, 999999999999u);
    // Empty, signed, exponent and split values are refused. So is twenty nines, which is more than
    // the largest uint64_t, 18446744073709551615.
    for (const wchar_t* bad : {L"", L"-1", L"1e5", L"12 34", L"99999999999999999999"})
        EXPECT_FALSE(parseContentLength(bad, n)) << bad;
}

}  // namespace

#include "updatertasks.h"

namespace {
TEST(UpdaterAddresses, BaseReplacesEverythingBeforeWindows) {
    // Everything before "/windows" is replaced by the base, with or without a trailing slash on
    // it. An empty base, or an address with no "/windows" part, is returned unchanged.
    const std::wstring a = L"https://update.wordmere.example/windows/modules.xml";
    EXPECT_EQ(rebasedUpdaterAddress(a, L"http://127.0.0.1:8123/base"), L"http://127.0.0.1:8123/base/windows/modules.xml");
    EXPECT_EQ(rebasedUpdaterAddress(a, L"http://127.0.0.1:8123/base/"), L"http://127.0.0.1:8123/base/windows/modules.xml");
    EXPECT_EQ(rebasedUpdaterAddress(a, L""), a);
    EXPECT_EQ(rebasedUpdaterAddress(L"http://h/other.xml", L"http://x"), L"http://h/other.xml");
    // Indexes 0 to 2 give 9008 to 9010; an index outside that, such as 7, falls back to 9008.
    EXPECT_EQ(versionFileStringId(0), 9008);
    EXPECT_EQ(versionFileStringId(1), 9009);
    EXPECT_EQ(versionFileStringId(2), 9010);
    EXPECT_EQ(versionFileStringId(7), 9008);
    std::wstring path;
    // A module name goes under the module folder and any other name under the data folder. A data
    // folder ending in a backslash gets no second separator.
    EXPECT_TRUE(downloadTarget(L"http://h/a/en-fr.lxd", L"D", L"D/dictionaries", path));
    EXPECT_EQ(path, L"D/dictionaries/en-fr.lxd");
    EXPECT_TRUE(downloadTarget(L"http://h/setup.exe", L"D\\", L"D/dictionaries", path));
    EXPECT_EQ(path, L"D\\setup.exe");
    // A refused name returns false and clears the path.
    EXPECT_FALSE(downloadTarget(L"http://h/a/..", L"D", L"D", path));
    EXPECT_EQ(path, L"");
}
}  // namespace

namespace {
// The frame's cancel (C) and the worker's downloads (N a further file begins, B and E the
// file is put in place) in every order that matters: what each call answers.
TEST(UpdaterCancelOrder, TheCancelAndTheInstallExcludeEachOther) {
    // In BCE the install has begun, so the cancel after it answers false. In BCENB that refused
    // cancel still makes the next file's beginInstall answer false. In BENC a cancel made after
    // the next file begins answers true.
    struct Case {
        const char* steps;
        const char* answers;  // one letter per step: t true, f false, - no answer
    } cases[] = {
        {"CB", "tf"},        // cancelled first: nothing is put in place
        {"BCE", "tf-"},      // too late for the file being put in place
        {"BEC", "t-f"},      // ... and for the one in place, whose task then reports itself
        {"BCENB", "tf--f"},  // the next file is not put in place
        {"BENC", "t--t"},    // a cancel during the next file's download wins
        {"BENB", "t--t"},    // no cancel: file after file
        {"NCNB", "-t-f"},
        {"CC", "tt"},
    };
    for (const Case& c : cases) {
        // Each case uses a new cancel object so no order's state carries into the next.
        UpdaterCancel cancel;
        std::string answers;
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'C') answers += cancel.request() ? 't' : 'f';
            if (*s == 'B') answers += cancel.beginInstall() ? 't' : 'f';
            if (*s == 'E') cancel.endInstall(), answers += '-';
            if (*s == 'N') cancel.nextFile(), answers += '-';
        }
        EXPECT_EQ(answers, c.answers) << c.steps;
        // requested() is true whenever any C was made, even one that answered false.
        EXPECT_EQ(cancel.requested(), std::string(c.steps).find('C') != std::string::npos) << c.steps;
    }
}

// Racing from two threads, the two never both succeed and never both fail.
TEST(UpdaterCancelOrder, RacingThreadsGetExactlyOneWinner) {
    // 200 rounds give the two calls many chances to meet.
    for (int round = 0; round < 200; ++round) {
        UpdaterCancel cancel;
        // Both threads spin on go so they start their calls at nearly the same moment.
        std::atomic<bool> go{false};
        bool installed = false, cancelled = false;
        std::thread worker([&] {
            while (!go) std::this_thread::yield();
            installed = cancel.beginInstall();
            // endInstall follows only a successful beginInstall, the same order the single-thread
            // cases use.
            if (installed) cancel.endInstall();
        });
        std::thread frame([&] {
            while (!go) std::this_thread::yield();
            cancelled = cancel.request();
        });
        go = true;
        worker.join();
        frame.join();
        // The plain bools are read after both joins, which orders each thread's write before the
        // check.
        ASSERT_NE(installed, cancelled) << round;
    }
}
}  // namespace
