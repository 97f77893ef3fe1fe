/*
 * Runs each updater task as one straight sequence on the worker: fetch or download through the
 * client, fill UpdaterState, report progress and end with exactly one call to reports.result.
 * Progress goes through report, which skips a missing callback. The helpers turn server addresses
 * into local paths and rebase addresses onto another base.
 */
#include "updatertasks.h"
#include "plist.h"

namespace {
constexpr int kStringVersion = 9008, kStringVersionBeta = 9009, kStringVersionAlpha = 9010;
// Module download progress counts 100 steps per file: 3 files give a total of 300, reported as 0,
// 100, 200 and 300 as each file lands.
constexpr uint64_t kStepsPerFile = 100;

std::wstring joinPath(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) return name;
    wchar_t last = folder.back();
    return last == L'/' || last == L'\\' ? folder + name : folder + L"/" + name;
}

void report(const UpdaterReports& r, uint64_t position, uint64_t total) {
    if (r.progress) r.progress(position, total);
}

std::wstring replaced(std::wstring text, const std::wstring& what, const std::wstring& with) {
    // The search resumes after the inserted text, so a replacement that contains `what` is not
    // expanded again.
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}
}  // namespace

int versionFileStringId(int useBetaUpdater) {
    return useBetaUpdater == 2 ? kStringVersionAlpha : useBetaUpdater == 1 ? kStringVersionBeta : kStringVersion;
}

std::wstring rebasedUpdaterAddress(const std::wstring& address, const std::wstring& base) {
    size_t at = address.find(L"/windows/");
    if (base.empty() || at == std::wstring::npos) return address;
    std::wstring b = base;
    while (!b.empty() && b.back() == L'/') b.pop_back();
    return b + address.substr(at);
}

bool downloadTarget(const std::wstring& address, const std::wstring& dataFolder, const std::wstring& moduleFolder,
                    std::wstring& path) {
    std::wstring name = lastAddressPart(address);
    path.clear();
    // The name comes from the server's address, so it must pass isSafeLocalFileName before it is
    // joined to a folder; path stays empty on refusal.
    if (!isSafeLocalFileName(name)) return false;
    path = joinPath(isModuleFileName(name) ? moduleFolder : dataFolder, name);
    return true;
}

void runVersionCheck(UpdaterState& state, const std::wstring& address, const std::wstring& runningVersion,
                     const VersionComparison& compare, HttpTransport& transport, const UpdaterCancel& cancel,
                     const UpdaterReports& reports) {
    // Progress jumps to 50 before the single request, since the fetch reports no progress of its
    // own.
    report(reports, 0, 100);
    report(reports, 50, 100);
    // Cleared first, so a failed check never leaves the findings of an earlier one.
    state.installerAddress.clear();
    state.latestVersion.clear();
    std::wstring text;
    bool newer = false;
    const bool fetched = fetchUpdaterText(address, transport, cancel, text) == kUpdaterOk;
    if (fetched) {
        readPlistValue(text, L"InstallerURL", L"string", state.installerAddress);
        readPlistValue(text, L"VersionString", L"string", state.latestVersion);
        // Newer only when both keys are present and compare answers -1; 0 or 1 counts as up to
        // date.
        newer = !state.installerAddress.empty() && !state.latestVersion.empty() &&
                compare(runningVersion, state.latestVersion) == -1;
    }
    report(reports, 100, 100);
    // A check that could not reach the version file does not claim the program is up to date.
    reports.result(!fetched ? kResultCheckFailed : newer ? kResultUpdateAvailable : kResultUpToDate, 0);
}

void runModuleListFetch(UpdaterState& state, const std::wstring& address, HttpTransport& transport,
                        const UpdaterCancel& cancel, const UpdaterReports& reports) {
    report(reports, 0, 100);
    report(reports, 50, 100);
    // fetchUpdaterText clears the text first, so a failed fetch leaves it empty rather than stale.
    int code = fetchUpdaterText(address, transport, cancel, state.moduleListText);
    report(reports, 100, 100);
    reports.result(code == kUpdaterOk ? kResultModuleListFetched : kResultModuleListFailed, 0);
}

void runModuleDownload(UpdaterState& state, const std::wstring& dataFolder, const std::wstring& moduleFolder,
                       const std::wstring& downloadingText, HttpTransport& transport, UpdaterCancel& cancel,
                       const UpdaterReports& reports, const ModuleAccept& acceptModule) {
    // Rebuilt on each run; after a failure it holds the files already put in place, in order.
    state.downloaded.clear();
    const size_t n = state.downloadList.size();
    const uint64_t total = kStepsPerFile * n;
    report(reports, 0, total);
    for (size_t i = 0; i < n; ++i) {
        // A cancel that came too late for the file before stops the task here.
        if (cancel.requested()) {
            // The index is i, the entry not yet begun.
            reports.result(kResultModuleDownloadFailed, static_cast<int>(i));
            return;
        }
        const std::wstring& address = state.downloadList[i];
        std::wstring path;
        bool safe = downloadTarget(address, dataFolder, moduleFolder, path);
        const std::wstring name = lastAddressPart(address);
        if (reports.text) reports.text(replaced(downloadingText, L"<FILE>", name) + L"...");
        UpdaterAccept accept;
        if (acceptModule && isModuleFileName(name)) {
            // A module name ending in c or C passes the conjugation flag; names shorter than four
            // characters never do.
            const bool conjugation = name.size() >= 4 && (name.back() == L'c' || name.back() == L'C');
            accept = [&acceptModule, conjugation](const std::wstring& temp) { return acceptModule(temp, conjugation); };
        }
        // Non-module files get an empty accept, so no check runs for them; an unsafe name is
        // reported only after its text has been shown.
        if (!safe || downloadUpdaterFile(address, path, transport, cancel, reports.bytes, accept) != kUpdaterOk) {
            reports.result(kResultModuleDownloadFailed, static_cast<int>(i));
            return;
        }
        state.downloaded.push_back(path);
        report(reports, kStepsPerFile * (i + 1), total);
    }
    reports.result(kResultModulesDownloaded, 0);
}

void runInstallerDownload(UpdaterState& state, const std::wstring& dataFolder, HttpTransport& transport,
                          UpdaterCancel& cancel, const UpdaterReports& reports) {
    std::wstring path;
    // Cleared first, so a failed download leaves no path from an earlier one.
    state.installerPath.clear();
    // An installer is never a module: it stays in the program's folder whatever its name.
    bool ok = downloadTarget(state.installerAddress, dataFolder, dataFolder, path) &&
              downloadUpdaterFile(state.installerAddress, path, transport, cancel, reports.bytes) == kUpdaterOk;
    if (ok) state.installerPath = path;
    reports.result(ok ? kResultInstallerDownloaded : kResultInstallerFailed, 0);
}
