// The updater's tasks end to end against the real test server: what each posts, what it
// leaves for the frame, and what it leaves on the disk for hostile lists and answers.
#include "http_env.h"
#include "updatertasks.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Collects every report a task makes, in call order, so a test can compare whole sequences at
// once.
struct Recorder {
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    std::vector<std::wstring> texts;
    std::vector<std::pair<int, int>> results;
    // The lambdas capture this, so they write into whichever object made them. Reassigning rec_ in
    // place, as the hostile-entry test does, keeps them pointing at the live fixture member. Only
    // progress, text and result are set; the bytes report stays empty unless a test adds it, as
    // the cancel test does.
    UpdaterReports reports() {
        UpdaterReports r;
        r.progress = [this](uint64_t p, uint64_t t) { progress.push_back({p, t}); };
        r.text = [this](const std::wstring& s) { texts.push_back(s); };
        r.result = [this](int c, int i) { results.push_back({c, i}); };
        return r;
    }
};

// Versions as the program compares them: only the pairs the cases use.
int compareForTest(const std::wstring& running, const std::wstring& published) {
    // A negative answer is what makes the check offer an update. With 1.0.9 running, a published
    // 1.0.10 gives -1 and that case expects kResultUpdateAvailable, while 1.0.9b3 gives 1 and is
    // up to date. Any other string compares equal.
    if (published == L"1.0.10") return -1;
    if (published == L"1.0.9b3") return 1;
    return 0;
}

class UpdaterTasks : public ::testing::Test {
protected:
    // Every test starts from a new data folder whose module folder already holds an installed
    // en-fr.lxd with the text "installed en-fr", so later checks can tell a kept module from a
    // replaced one.
    void SetUp() override {
        ASSERT_FALSE(serverAddress().empty()) << "run through http_test.sh: WORDMERE_TEST_SERVER is unset";
        data_ = freshFolder();
        modules_ = data_ / "dictionaries";
        fs::create_directory(modules_);
        writeBytes(modules_ / "en-fr.lxd", "installed en-fr");
        transport_ = makeTestTransport(30000);
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of teardown.
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    // The path's leading part, such as /status/404, /cut, /redirect/abs or /slow, picks how the
    // test server answers; the rest names a served file.
    std::wstring url(const std::wstring& path) { return serverAddress() + path; }
    // The list is cleared first so entries from an earlier call in the same test are not fetched
    // again. The template holds <FILE>; the module test expects "Downloading <FILE>" to come back
    // as "Downloading en-fr.lxd...", so the name is put in and three dots follow.
    void download(const std::vector<std::wstring>& paths) {
        state_.downloadList.clear();
        for (auto& p : paths) state_.downloadList.push_back(url(p));
        runModuleDownload(state_, data_.wstring(), modules_.wstring(), L"Downloading <FILE>", *transport_, cancel_,
                          rec_.reports());
    }
    // data_ holds the modules_ folder. Tests expect a listing of data_ to be just "dictionaries",
    // so nothing a task writes may be left beside it.
    fs::path data_, modules_;
    std::unique_ptr<HttpTransport> transport_;
    // One cancel object per test, shared by every task run in it; once requested it is not reset
    // here.
    UpdaterCancel cancel_;
    UpdaterState state_;
    Recorder rec_;
};

TEST_F(UpdaterTasks, VersionCheckAsksOnlyForANewerCompleteAnswer) {
    // Builds a version answer with InstallerURL before VersionString; either argument may be empty
    // to give an answer with a blank field.
    auto version = [](const std::string& v, const std::string& url) {
        return "<plist><dict><key>InstallerURL</key><string>" + url + "</string><key>VersionString</key><string>" +
               v + "</string></dict></plist>";
    };
    struct {
        std::string body;
        const wchar_t* path;
        int result;
    } cases[] = {
        {version("1.0.10", "http://h/setup.exe"), L"/files/v1.xml", kResultUpdateAvailable},
        {version("1.0.9b3", "http://h/setup.exe"), L"/files/v2.xml", kResultUpToDate},
        {version("1.0.10", ""), L"/files/v3.xml", kResultUpToDate},
        {"<plist><dict><key>InstallerURL</key><string>http://h/s.exe</string></dict></plist>", L"/files/v4.xml",
         kResultUpToDate},
        {"", L"/status/404/version.xml", kResultCheckFailed},
        {"", L"/status/500/version.xml", kResultCheckFailed},
        {"", L"/cut/files/v1.xml", kResultCheckFailed},
        {"", L"/redirect/abs/files/v1.xml", kResultUpdateAvailable},
    };
    // Only cases with a body write a file, and they come first, so the counter names them v1.xml
    // to v4.xml in the same order as their paths. The later cases reuse v1.xml through the cut and
    // redirect routes or ask only for a status.
    int n = 0;
    for (auto& c : cases) {
        if (!c.body.empty()) writeBytes(servedFile("v" + std::to_string(++n) + ".xml"), c.body);
    }
    for (auto& c : cases) {
        // A new Recorder per case keeps one case's reports out of the next, while state_ is shared
        // across all cases.
        Recorder rec;
        runVersionCheck(state_, url(c.path), L"1.0.9", compareForTest, *transport_, cancel_, rec.reports());
        EXPECT_EQ(rec.results, (std::vector<std::pair<int, int>>{{c.result, 0}})) << c.path;
        // The check reports the same three progress steps, 0, 50 and 100 of 100, for every case,
        // failed ones included.
        EXPECT_EQ(rec.progress, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 100}, {50, 100}, {100, 100}}));
    }
    // The last case, the redirect to v1.xml, offers the update, so after the loop the state holds
    // v1.xml's address and version. The third case shows that a newer version with an empty
    // InstallerURL still counts as up to date.
    EXPECT_EQ(state_.installerAddress, L"http://h/setup.exe");
    EXPECT_EQ(state_.latestVersion, L"1.0.10");
    // No server at all: the check failed, it does not answer "up to date".
    Recorder none;
    runVersionCheck(state_, L"http://127.0.0.1:1/base/windows/version.xml", L"1.0.9", compareForTest, *transport_, cancel_,
                    none.reports());
    EXPECT_EQ(none.results, (std::vector<std::pair<int, int>>{{kResultCheckFailed, 0}}));
}

TEST_F(UpdaterTasks, ModuleListNeedsA200Answer) {
    writeBytes(servedFile("modules.xml"), "<plist><array><dict><key>URL</key><string>x</string></dict></array></plist>");
    // The served list is fetched once, then each bad route is tried. The first call reports 5,
    // each of the three failing ones reports 6, and every result has index 0.
    runModuleListFetch(state_, url(L"/files/modules.xml"), *transport_, cancel_, rec_.reports());
    for (const wchar_t* bad : {L"/status/404/modules.xml", L"/status/500/modules.xml", L"/cut/files/modules.xml"})
        runModuleListFetch(state_, url(bad), *transport_, cancel_, rec_.reports());
    EXPECT_EQ(rec_.results, (std::vector<std::pair<int, int>>{{5, 0}, {6, 0}, {6, 0}, {6, 0}}));
}

TEST_F(UpdaterTasks, ModulesLandInTheModuleFolder) {
    // The two files differ in size, 30000 and 7000 bytes, yet the progress checked below moves in
    // equal steps.
    std::string a = patternBytes(30000), b = patternBytes(7000);
    writeBytes(servedFile("en-fr.lxd"), a);
    writeBytes(servedFile("fr.lxc"), b);
    // The second file comes through a redirect, and its reported name and target are still taken
    // from its last address part, fr.lxc.
    download({L"/files/en-fr.lxd", L"/redirect/abs/files/fr.lxc"});
    EXPECT_EQ(rec_.results, (std::vector<std::pair<int, int>>{{kResultModulesDownloaded, 0}}));
    EXPECT_EQ(rec_.texts, (std::vector<std::wstring>{L"Downloading en-fr.lxd...", L"Downloading fr.lxc..."}));
    // Progress counts 100 per file, not bytes: two files give a total of 200, with 100 after the
    // first and 200 after the second.
    EXPECT_EQ(rec_.progress, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 200}, {100, 200}, {200, 200}}));
    std::string got;
    ASSERT_TRUE(readBytes(modules_ / "en-fr.lxd", got));
    // The installed en-fr.lxd is replaced by the served bytes, so a good download overwrites a
    // module of the same name.
    EXPECT_TRUE(got == a);
    ASSERT_TRUE(readBytes(modules_ / "fr.lxc", got));
    EXPECT_TRUE(got == b);
    // One entry per file put in place.
    EXPECT_EQ(state_.downloaded.size(), 2u);
    EXPECT_EQ(folderListing(data_), "dictionaries");
}

// A hostile entry after a good one: the good one lands, the hostile one fails with its index,
// nothing is written outside the folders and the installed module is kept.
TEST_F(UpdaterTasks, HostileEntriesFailWithTheirIndexAndWriteNothing) {
    std::string good = patternBytes(5000);
    writeBytes(servedFile("de-en.lxd"), good);
    // The served en-fr.lxd differs from the installed text, so the kept-text check below shows
    // that no hostile route replaced it.
    writeBytes(servedFile("en-fr.lxd"), patternBytes(9000));
    // The first entries are names that leave the folder, name a drive or a device, or are empty.
    // The later ones are good names whose answer the server shapes by route prefix. Each sits
    // second in the list, so the expected failure index is 1.
    const wchar_t* hostile[] = {
        L"/files/..",           L"/files/a\\..\\b.lxd", L"/files/c:evil.lxd", L"/files/CON.lxd",
        L"/files/nul",          L"/files/",             L"/files/a%5c.lxd\\x", L"/cut/files/en-fr.lxd",
        L"/huge/files/en-fr.lxd", L"/long/files/en-fr.lxd", L"/status/404/en-fr.lxd", L"/status/500/en-fr.lxd",
        L"/loop/en-fr.lxd",
    };
    for (const wchar_t* h : hostile) {
        // Reset per entry so each run's results are compared alone; de-en.lxd lands again each
        // time, over the copy from the previous round.
        rec_ = Recorder();
        download({L"/files/de-en.lxd", h});
        EXPECT_EQ(rec_.results, (std::vector<std::pair<int, int>>{{kResultModuleDownloadFailed, 1}})) << h;
        EXPECT_EQ(folderListing(data_), "dictionaries") << h;
        // The listing is the folder's names joined with commas; only the good file and the
        // installed one may be there.
        EXPECT_EQ(folderListing(modules_), "de-en.lxd,en-fr.lxd") << h;
        std::string kept;
        ASSERT_TRUE(readBytes(modules_ / "en-fr.lxd", kept));
        EXPECT_EQ(kept, "installed en-fr") << h;
    }
}

TEST_F(UpdaterTasks, CancelMidDownloadLeavesNoPartialFile) {
    // The slow route and a 300000-byte file give the cancel time to arrive while bytes are still
    // coming in.
    writeBytes(servedFile("big.lxd"), patternBytes(300000));
    // r is a copy of the recorder's reports with bytes added, so results still reach rec_.
    UpdaterReports r = rec_.reports();
    // The bytes report gets a running total. Past 20000 bytes it asks to cancel, so the download
    // stops part way and must leave no partial file.
    r.bytes = [this](uint64_t sum, uint64_t) {
        if (sum > 20000) cancel_.request();
    };
    state_.downloadList = {url(L"/slow/files/big.lxd")};
    runModuleDownload(state_, data_.wstring(), modules_.wstring(), L"<FILE>", *transport_, cancel_, r);
    // A cancel counts as a failure of the file in progress, index 0.
    EXPECT_EQ(rec_.results, (std::vector<std::pair<int, int>>{{kResultModuleDownloadFailed, 0}}));
    EXPECT_EQ(folderListing(modules_), "en-fr.lxd");
}

// The user cancels while the first module of two is checked: it is not put in place, the
// second is not asked for, and the task reports the first as failed, as the frame has already.
TEST_F(UpdaterTasks, ACancelWhileAModuleIsCheckedInstallsNothing) {
    writeBytes(servedFile("de-en.lxd"), "new de-en");
    writeBytes(servedFile("en-fr.lxd"), "new en-fr");
    int checks = 0;
    // The check runs on the downloaded temporary file and asks to cancel before accepting. The
    // expectations show that a cancel made during the check outweighs the true it returns.
    ModuleAccept cancelling = [&](const std::wstring&, bool) {
        ++checks;
        cancel_.request();
        return true;
    };
    state_.downloadList = {url(L"/files/de-en.lxd"), url(L"/files/en-fr.lxd")};
    runModuleDownload(state_, data_.wstring(), modules_.wstring(), L"<FILE>", *transport_, cancel_, rec_.reports(),
                      cancelling);
    // Only one check ran, so the second file was never checked.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(rec_.results, (std::vector<std::pair<int, int>>{{kResultModuleDownloadFailed, 0}}));
    EXPECT_TRUE(state_.downloaded.empty());
    // The served de-en.lxd was not put in place, and the installed en-fr.lxd keeps its text.
    EXPECT_EQ(folderListing(modules_), "en-fr.lxd");
    std::string kept;
    ASSERT_TRUE(readBytes(modules_ / "en-fr.lxd", kept));
    EXPECT_EQ(kept, "installed en-fr");
}

TEST_F(UpdaterTasks, InstallerDownloadReportsBothOutcomes) {
    std::string setup = patternBytes(20000);
    writeBytes(servedFile("setup-1.0.10.exe"), setup);
    // An address ending in a slash has no file name and must fail like a cut or missing answer.
    // The good case is last, so the checks after the loop read its result.
    struct {
        const wchar_t* path;
        int result;
    } cases[] = {
        {L"/cut/files/setup-1.0.10.exe", kResultInstallerFailed},
        {L"/status/404/setup.exe", kResultInstallerFailed},
        {L"/files/", kResultInstallerFailed},
        {L"/files/setup-1.0.10.exe", kResultInstallerDownloaded},
    };
    for (auto& c : cases) {
        Recorder rec;
        state_.installerAddress = url(c.path);
        runInstallerDownload(state_, data_.wstring(), *transport_, cancel_, rec.reports());
        EXPECT_EQ(rec.results, (std::vector<std::pair<int, int>>{{c.result, 0}})) << c.path;
        // A failed installer download must leave no file in the data folder and no path in the
        // state.
        if (c.result == kResultInstallerFailed) {
            EXPECT_EQ(folderListing(data_), "dictionaries") << c.path;
            EXPECT_EQ(state_.installerPath, L"");
        }
    }
    // The installer is stored in the data folder under its address's last part, not in the module
    // folder.
    EXPECT_EQ(fs::path(state_.installerPath), data_ / "setup-1.0.10.exe");
    std::string got;
    ASSERT_TRUE(readBytes(data_ / "setup-1.0.10.exe", got));
    EXPECT_TRUE(got == setup);
}

}  // namespace

#include "format/lxcompressor.h"
#include "format/lxdwriter.h"
#include "model/lxtokenizer.h"
#include "modulecheck.h"

namespace {

// Engine calls are given the path as UTF-8.
lxstring enginePath(const fs::path& p) { return lxstring(p.u8string().c_str(), LXEncodingUtf8); }

// Builds a term with a single definition in the given language.
LXTerm term(LXLanguage language, const char* headword, const char* translation) {
    LXTerm t;
    t.setLanguage(language);
    t.setHeadword(lxstring(headword, LXEncodingUtf8));
    LXDefinition d;
    d.setText(lxstring(translation, LXEncodingUtf8));
    t.addDefinition(d);
    return t;
}

// The bytes of a small English-French module of product 10, as our module writer writes it.
std::string englishFrenchModule(const fs::path& scratch) {
    // The module is written to a scratch file, read back as bytes and the file removed, so only
    // the served copy and what the task installs remain. EXPECT failures here count against the
    // calling test.
    std::unique_ptr<LXCompressor> compressor(LXCompressor::create());
    std::unique_ptr<LXTokenizer> tokenizer(LXTokenizer::create());
    // The writer is given English and French as its pair; one of the three terms has a French
    // headword.
    LXDWriter w(compressor.get(), tokenizer.get(), LXEnglish, LXFrench);
    w.setProduct(10);
    std::string why;
    for (auto& t : {term(LXEnglish, "house", "maison"), term(LXEnglish, "tree", "arbre"),
                    term(LXFrench, "maison", "house")})
        EXPECT_TRUE(w.addTerm(t, why)) << why;
    fs::path path = scratch / "written.lxd";
    EXPECT_TRUE(w.write(path.u8string(), why)) << why;
    std::string bytes;
    readBytes(path, bytes);
    fs::remove(path);
    return bytes;
}

// A served module lands only when it opens, and a look-up in its pair then finds its words;
// a complete file that is no module keeps the installed one.
TEST_F(UpdaterTasks, OnlyModulesThatOpenTakeTheirPlace) {
    // The served en-fr.lxd is a real module; the served de-en.lxd is an HTML page, a complete
    // answer that is not a module.
    writeBytes(servedFile("en-fr.lxd"), englishFrenchModule(data_));
    writeBytes(servedFile("de-en.lxd"), "<html>a portal's login page, served as the module</html>");
    writeBytes(modules_ / "de-en.lxd", "installed de-en");
    // Product 10, the one the module is written with, is among the accepted products.
    const std::vector<uint32_t> products = {10, 8, 9};
    // Accepts a temporary file only when isUsableModuleFile opens it, passing on the conjugation
    // flag and the product list.
    ModuleAccept opens = [&](const std::wstring& temp, bool conjugation) {
        return isUsableModuleFile(enginePath(fs::path(temp)), conjugation, products);
    };
    state_.downloadList = {url(L"/files/en-fr.lxd"), url(L"/files/de-en.lxd")};
    runModuleDownload(state_, data_.wstring(), modules_.wstring(), L"<FILE>", *transport_, cancel_, rec_.reports(),
                      opens);
    // Only the second entry fails; en-fr.lxd takes its place.
    EXPECT_EQ(rec_.results, (std::vector<std::pair<int, int>>{{kResultModuleDownloadFailed, 1}}));
    EXPECT_EQ(folderListing(modules_), "de-en.lxd,en-fr.lxd");
    std::string kept;
    ASSERT_TRUE(readBytes(modules_ / "de-en.lxd", kept));
    EXPECT_EQ(kept, "installed de-en");

    // Opening the installed file through a data manager and finding "house" shows the bytes put in
    // place are a working module, not only a file with the right name.
    std::unique_ptr<LXDataManager> dm(LXDataManager::create());
    ASSERT_TRUE(dm);
    // Product 10 is allowed before the module is added.
    dm->addAllowedProduct(10);
    ASSERT_EQ(dm->addDictionaryModule(enginePath(modules_ / "en-fr.lxd")), LXDataManager::ModuleAdded);
    EXPECT_TRUE(dm->isLanguagePairAvailable(LXEnglish, LXFrench));
    LXDMIterator it;
    dm->find(lxstring("house", LXEncodingUtf8), LXEnglish, LXFrench, 10, it);
    ASSERT_FALSE(it.isAtEnd());
    lxstring headword = it->getHeadword();
    // Setting UTF-8 before c_str lets the headword be compared with a narrow literal.
    headword.setEncoding(LXEncodingUtf8);
    EXPECT_EQ(std::string(headword.c_str()), "house");
}

}  // namespace
