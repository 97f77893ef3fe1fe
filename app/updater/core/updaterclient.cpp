/*
 * Implements the updater's HTTP requests on the abstract transport. openUpdaterRequest sends the
 * GET and follows at most one redirect, and readBody streams a body in fixed-size reads under a
 * byte limit and the cancel flag. The two entry points feed readBody either into a string or into
 * a temporary file beside the target. A download is checked by the optional accept callback and
 * moved over the target only through install, whose beginInstall/endInstall bracket keeps the move
 * and a cancel from both winning. Once the temporary file is open, any failing code removes it.
 */
#include "updaterclient.h"
#include "plist.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

const wchar_t kUpdaterHeaders[] = L"Accept: text/*\r\nUser-Agent: Lexifold Updater\r\n";

namespace {
// Only these three statuses are followed; any other status, 307 and 308 included, comes back as an
// ordinary answer.
bool isRedirect(int status) { return status == 301 || status == 302 || status == 303; }

// The announced length (0 when there is none); false when it is malformed or too large.
bool announcedLength(HttpResponse& r, uint64_t limit, uint64_t& length) {
    length = 0;
    std::wstring text;
    // A missing Content-Length is no error: length stays 0, which readBody takes as unknown and
    // checks only against the limit.
    if (!r.header(L"Content-Length", text)) return true;
    return parseContentLength(text, length) && length <= limit;
}

// Reads the body into `sink` one read at a time; the code of the first failure.
template <class Sink>
int readBody(HttpResponse& r, uint64_t announced, uint64_t limit, const UpdaterCancel& cancel, Sink sink) {
    char buf[kUpdaterReadSize];
    uint64_t sum = 0;
    for (;;) {
        if (cancel.requested()) return kUpdaterCancelled;
        uint32_t got = 0;
        // The frame's abort makes a pending read fail, so a failure after a cancel is reported as
        // the cancel.
        if (!r.read(buf, sizeof buf, got)) return cancel.requested() ? kUpdaterCancelled : kUpdaterNetworkError;
        if (got == 0) break;
        sum += got;
        // Checked before the sink sees the bytes. For example, with 2000 announced, reads of 1023
        // give sums of 1023 and then 2046, which exceeds 2000, so the second chunk never reaches
        // the sink.
        if (sum > limit || (announced && sum > announced)) return kUpdaterIncomplete;
        int code = sink(buf, got, sum);
        if (code != kUpdaterOk) return code;
    }
    if (cancel.requested()) return kUpdaterCancelled;
    // A body cut short ends with got 0 below the announced length and is caught here.
    if (announced && sum != announced) return kUpdaterIncomplete;
    return kUpdaterOk;
}

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    std::random_device rd;
    char suffix[32];
    // A random hex suffix makes a clash with a leftover .part file unlikely, and the file stays in
    // the target's folder.
    std::snprintf(suffix, sizeof suffix, ".%08x.part", static_cast<unsigned>(rd()));
    std::filesystem::path p = target;
    p += suffix;
    return p;
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
    return MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}
// Puts the complete file in place unless the user cancelled first; a cancel that comes while
// it is moved is too late for it.
int install(const std::filesystem::path& from, const std::filesystem::path& to, UpdaterCancel& cancel) {
    if (!cancel.beginInstall()) return kUpdaterCancelled;
    const bool moved = replaceFile(from, to);
    // Runs whether or not the move worked, so the state leaves kInstalling and the next nextFile
    // can reset it.
    cancel.endInstall();
    return moved ? kUpdaterOk : kUpdaterCannotCreateFile;
}
}  // namespace

int openUpdaterRequest(const std::wstring& address, HttpTransport& transport, std::unique_ptr<HttpResponse>& out) {
    // out is empty on every failing return, so callers need only test the code.
    out.reset();
    if (!transport.ready()) return kUpdaterNoStatusCallback;
    HttpAddress a;
    if (!parseHttpAddress(address, a)) return kUpdaterNotHttp;
    int code = transport.get(a, kUpdaterHeaders, out, kUpdaterNoConnection, kUpdaterNoRequest);
    if (code != kUpdaterOk) {
        out.reset();
        return code;
    }
    int status = out->status();
    if (isRedirect(status)) {
        std::wstring location;
        out->header(L"Location", location);
        out.reset();
        location = trimPlistText(location);
        if (location.empty()) return kUpdaterRedirectWithoutLocation;
        HttpAddress target;
        if (!parseHttpAddress(resolveLocation(address, location), target)) return kUpdaterRedirectNotHttp;
        code = transport.get(target, kUpdaterHeaders, out, kUpdaterRedirectNoConnection, kUpdaterRedirectNoRequest);
        // The redirected answer must itself be 200; a second redirect fails instead of being
        // followed.
        if (code == kUpdaterOk && out->status() != kHttpOk) code = kUpdaterRedirectFailed;
        if (code != kUpdaterOk) out.reset();
        return code;
    }
    if (status == kHttpDenied) {
        out.reset();
        return kUpdaterUnauthorized;
    }
    return kUpdaterOk;
}

int fetchUpdaterText(const std::wstring& address, HttpTransport& transport, const UpdaterCancel& cancel,
                     std::wstring& text) {
    text.clear();
    std::unique_ptr<HttpResponse> r;
    int code = openUpdaterRequest(address, transport, r);
    if (code != kUpdaterOk) return code;
    if (r->status() != kHttpOk) return kUpdaterNotOk;
    uint64_t announced;
    // The announced length is checked against the limit before any byte is read.
    if (!announcedLength(*r, kUpdaterMaxText, announced)) return kUpdaterIncomplete;
    std::string body;
    code = readBody(*r, announced, kUpdaterMaxText, cancel, [&](const char* p, uint32_t n, uint64_t) {
        body.append(p, n);
        return kUpdaterOk;
    });
    if (code != kUpdaterOk) return code;
    return decodeUtf8Body(body, text) ? kUpdaterOk : kUpdaterBadText;
}

int downloadUpdaterFile(const std::wstring& address, const std::wstring& localPath, HttpTransport& transport,
                        UpdaterCancel& cancel, const UpdaterProgress& progress,
                        const UpdaterAccept& accept) {
    // Resets the kInstalled state left by the previous file, so a cancel can win again for this
    // one.
    cancel.nextFile();
    std::filesystem::path target, temp;
    try {
        target = std::filesystem::path(localPath);
        temp = temporaryBeside(target);
    } catch (...) {
        return kUpdaterCannotCreateFile;
    }
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) return kUpdaterCannotCreateFile;
    int code;
    {
        std::unique_ptr<HttpResponse> r;
        code = openUpdaterRequest(address, transport, r);
        uint64_t total = 0;
        // Each step runs only while code is still kUpdaterOk, so the first failure is the one
        // returned.
        if (code == kUpdaterOk && r->status() != kHttpOk) code = kUpdaterNotOk;
        if (code == kUpdaterOk && !announcedLength(*r, kUpdaterMaxDownload, total)) code = kUpdaterIncomplete;
        if (code == kUpdaterOk)
            code = readBody(*r, total, kUpdaterMaxDownload, cancel, [&](const char* p, uint32_t n, uint64_t sum) {
                if (!file.write(p, n)) return kUpdaterCannotCreateFile;
                if (progress) progress(sum, total);
                return kUpdaterOk;
            });
    }
    file.close();
    // close flushes buffered data, so a write error can appear only here.
    if (code == kUpdaterOk && file.fail()) code = kUpdaterCannotCreateFile;
    if (code == kUpdaterOk && accept && !accept(temp.wstring())) code = kUpdaterUnusableFile;
    if (code == kUpdaterOk) code = install(temp, target, cancel);
    // This also covers a failed install (cancelled or not moved); errors from remove are ignored.
    if (code != kUpdaterOk) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
    }
    return code;
}
