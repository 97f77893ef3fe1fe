// Drives the real tchk.dll as the program's pop-up look-up window does, against test
// targets of ours and Wine's notepad: captures at the middle of every word a target reports,
// the notifications and their order, the target's entry points after each capture, the
// activation key and click, a sleeping target, a target killed while patched, disabling and
// arming again, and the time from begin to the captured word.
//
//   tchk_driver.exe BIN_DIR WORK_DIR
//
// Prints one line per check and exits with the number of failed checks.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "target_protocol.h"

#include "tchk.h"

using namespace tchk_test;

namespace {


constexpr LPARAM kClosingPoint = 0x10001;
constexpr int kEntryBytes = 7;
constexpr int kCopyBuffer = 512;

int failures = 0;

void check(bool ok, const std::wstring& what) {
    wprintf(L"%ls %ls\n", ok ? L"ok  " : L"FAIL", what.c_str());
    fflush(stdout);
    if (!ok) ++failures;
}

double nowMs();
double g_started = 0;

// The run's slowness factor (WORDMERE_TEST_TIME_SCALE, 1 when unset): waits and time limits of
// this driver are multiplied by it where the whole Windows side runs under an emulator.
double timeScale() {
    static const double scale = [] {
        const char* v = std::getenv("WORDMERE_TEST_TIME_SCALE");
        const double s = v ? std::atof(v) : 1.0;
        return s >= 1.0 ? s : 1.0;
    }();
    return scale;
}

void phase(const wchar_t* name) {
    wprintf(L"== %ls (%.1f s)\n", name, (nowMs() - g_started) / 1000.0);
    fflush(stdout);
}

void note(const std::wstring& what) {
    wprintf(L"     %ls\n", what.c_str());
    fflush(stdout);
}

double nowMs() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(freq.QuadPart);
}

std::wstring num(double v) {
    wchar_t b[32];
    swprintf(b, 32, L"%.1f", v);
    return b;
}

// ----- the notify window -----------------------------------------------------------------

struct Notice {
    UINT msg;
    LPARAM lp;
    double at;
};

std::vector<Notice> g_notices;
std::wstring g_copied;
bool g_copyOk = false;
bool g_beginOnActivation = false;
UINT_PTR g_activationBegin = 0;
HWND g_notify = nullptr;

LRESULT CALLBACK notifyProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case TCHK_WM_TEXT_CAPTURED: {
        wchar_t buf[kCopyBuffer];
        g_copyOk = TCHKCopyCapturedText(buf, kCopyBuffer) != FALSE;
        g_copied = g_copyOk ? buf : L"";
        g_notices.push_back({msg, lp, nowMs()});
        return 0;
    }
    case TCHK_WM_CAPTURE_BY_ACCESSIBILITY:
    case WM_LBUTTONDOWN:
        g_notices.push_back({msg, lp, nowMs()});
        return 0;
    case TCHK_WM_BEGIN_CAPTURE:
        g_notices.push_back({msg, lp, nowMs()});
        if (g_beginOnActivation) {
            POINT p;
            GetCursorPos(&p);
            g_activationBegin = TCHKBeginTextCapture(&p);
        }
        return 0;
    default:
        return DefWindowProcW(w, msg, wp, lp);
    }
}

int count(UINT msg) {
    return static_cast<int>(std::count_if(g_notices.begin(), g_notices.end(), [msg](const Notice& n) { return n.msg == msg; }));
}

bool exchangeClosed() {
    bool noticed = false;
    for (const Notice& n : g_notices) {
        if (n.msg == TCHK_WM_TEXT_CAPTURED || n.msg == TCHK_WM_CAPTURE_BY_ACCESSIBILITY) noticed = true;
        if (noticed && n.msg == WM_LBUTTONDOWN && n.lp == kClosingPoint) return true;
    }
    return false;
}

template <typename Done>
void pump(double ms, Done done) {
    const double end = nowMs() + ms;
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (done()) return;
        const double left = end - nowMs();
        if (left <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left < 20 ? left + 1 : 20), QS_ALLINPUT);
    }
}

void pumpFor(double ms) {
    pump(ms, [] { return false; });
}

void resetNotices() {
    g_notices.clear();
    g_copied.clear();
    g_copyOk = false;
}

struct Outcome {
    UINT_PTR begin = 0;
    double beginMs = 0;
    UINT notice = 0;
    double noticeMs = -1;  // from begin
    int notices = 0;
    bool closed = false;
    std::wstring text;
};

Outcome readOutcome(double t0) {
    Outcome o;
    for (const Notice& n : g_notices) {
        if (n.msg != TCHK_WM_TEXT_CAPTURED && n.msg != TCHK_WM_CAPTURE_BY_ACCESSIBILITY) continue;
        if (!o.notice) {
            o.notice = n.msg;
            o.noticeMs = n.at - t0;
        }
        ++o.notices;
    }
    o.closed = exchangeClosed();
    o.text = g_copied;
    return o;
}

Outcome captureAt(POINT p, double waitMs = 3000) {
    resetNotices();
    const double t0 = nowMs();
    Outcome o;
    o.begin = TCHKBeginTextCapture(&p);
    o.beginMs = nowMs() - t0;
    pump(waitMs * timeScale(), exchangeClosed);
    Outcome r = readOutcome(t0);
    r.begin = o.begin;
    r.beginMs = o.beginMs;
    return r;
}

std::wstring describe(const Outcome& o) {
    if (o.notice == TCHK_WM_TEXT_CAPTURED) return L"\"" + o.text + L"\" after " + num(o.noticeMs) + L" ms";
    if (o.notice == TCHK_WM_CAPTURE_BY_ACCESSIBILITY) return L"no word after " + num(o.noticeMs) + L" ms";
    return L"no notice (begin answered " + std::to_wstring(o.begin) + L")";
}

// ----- targets ----------------------------------------------------------------------------

struct Probe {
    std::wstring label;
    std::wstring expected;
    POINT at;
};

struct Entry {
    std::string name;
    uintptr_t address;
    BYTE original[kEntryBytes];
};

struct Target {
    PROCESS_INFORMATION pi{};
    HWND window = nullptr;
    std::vector<Probe> probes;
    std::vector<Entry> entries;

    const Probe* probe(const std::wstring& label) const {
        for (const Probe& p : probes)
            if (p.label == label) return &p;
        return nullptr;
    }
    LRESULT counter(Counter c) const {
        DWORD_PTR r = 0;
        if (!SendMessageTimeoutW(window, kMsgCount, c, 0, SMTO_ABORTIFHUNG, 5000, &r)) return -1;
        return static_cast<LRESULT>(r);
    }
    bool readEntry(const Entry& e, BYTE* out) const {
        SIZE_T got = 0;
        return ReadProcessMemory(pi.hProcess, reinterpret_cast<LPCVOID>(e.address), out, kEntryBytes, &got) &&
               got == kEntryBytes;
    }
    bool entriesAsAtStart() const {
        for (const Entry& e : entries) {
            BYTE now[kEntryBytes];
            if (!readEntry(e, now) || memcmp(now, e.original, kEntryBytes) != 0) return false;
        }
        return !entries.empty();
    }
    bool patchedNow() const {
        for (const Entry& e : entries) {
            BYTE now[kEntryBytes];
            if (e.name == "ExtTextOutW" && readEntry(e, now)) return now[0] == 0xEA;
        }
        return false;
    }
    void kill() {
        if (!pi.hProcess) return;
        TerminateProcess(pi.hProcess, 0);
        WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        pi = {};
    }
};

std::vector<std::wstring> splitTabs(const std::wstring& line) {
    std::vector<std::wstring> out;
    size_t start = 0;
    for (;;) {
        size_t p = line.find(L'\t', start);
        out.push_back(line.substr(start, p == std::wstring::npos ? std::wstring::npos : p - start));
        if (p == std::wstring::npos) return out;
        start = p + 1;
    }
}

bool readProbes(const std::wstring& file, Target& t) {
    FILE* f = _wfopen(file.c_str(), L"r, ccs=UTF-8");
    if (!f) return false;
    wchar_t buf[2048];
    bool ready = false;
    while (fgetws(buf, 2048, f)) {
        std::wstring line = buf;
        while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
        std::vector<std::wstring> f = splitTabs(line);
        if (f[0] == L"ready") ready = true;
        if (f[0] == L"window" && f.size() == 2) t.window = reinterpret_cast<HWND>(static_cast<uintptr_t>(wcstoul(f[1].c_str(), nullptr, 10)));
        if (f[0] == L"probe" && f.size() == 5)
            t.probes.push_back({f[1], f[2], {static_cast<LONG>(wcstol(f[3].c_str(), nullptr, 10)),
                                             static_cast<LONG>(wcstol(f[4].c_str(), nullptr, 10))}});
        if (f[0] == L"entry" && f.size() == 3) {
            Entry e{};
            e.name = std::string(f[1].begin(), f[1].end());
            e.address = wcstoul(f[2].c_str(), nullptr, 10);
            t.entries.push_back(e);
        }
    }
    fclose(f);
    return ready;
}

// Starts the target; commandLine is what the target's command line says (its program path
// may differ from the real one).
bool startTarget(const std::wstring& exe, const std::wstring& commandLine, const std::wstring& probeFile, Target& t) {
    DeleteFileW(probeFile.c_str());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring line = commandLine;
    if (!CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &t.pi)) return false;
    const double end = nowMs() + 60000 * timeScale();  // a program start is slow under an emulator
    while (nowMs() < end) {
        Target fresh;
        if (readProbes(probeFile, fresh)) {
            fresh.pi = t.pi;
            t = fresh;
            for (Entry& e : t.entries) t.readEntry(e, e.original);
            return t.window != nullptr;
        }
        pumpFor(50);
    }
    return false;
}

bool waitFor(double ms, bool (*cond)(const Target&), const Target& t) {
    const double end = nowMs() + ms * timeScale();
    while (nowMs() < end) {
        if (cond(t)) return true;
        Sleep(20);
    }
    return cond(t);
}

bool restoredWithinASecond(const Target& t) {
    return waitFor(1000, [](const Target& x) { return x.entriesAsAtStart(); }, t);
}

// ----- the driver's own functions ---------------------------------------------------------

struct OwnEntries {
    std::vector<std::vector<BYTE>> bytes;
    static std::vector<std::vector<BYTE>> read() {
        const struct {
            const wchar_t* module;
            const char* name;
        } fns[] = {{L"gdi32.dll", "BitBlt"}, {L"gdi32.dll", "TextOutA"}, {L"gdi32.dll", "TextOutW"},
                   {L"gdi32.dll", "ExtTextOutA"}, {L"gdi32.dll", "ExtTextOutW"},
                   {L"gdi32.dll", "GetCharacterPlacementW"}, {L"gdi32.dll", "GetCharacterPlacementA"},
                   {L"user32.dll", "TabbedTextOutW"}, {L"user32.dll", "DrawTextW"}, {L"user32.dll", "DrawTextExW"},
                   {L"user32.dll", "DrawTextA"}, {L"user32.dll", "DrawTextExA"}};
        std::vector<std::vector<BYTE>> out;
        for (const auto& f : fns) {
            const BYTE* p = reinterpret_cast<const BYTE*>(GetProcAddress(GetModuleHandleW(f.module), f.name));
            out.push_back(p ? std::vector<BYTE>(p, p + kEntryBytes) : std::vector<BYTE>());
        }
        return out;
    }
};

// A window of the driver itself with a line of words, for the capture in the calling process.
UINT g_requestMessagesSeen = 0;
UINT g_requestMessage = 0;
const wchar_t kOwnText[] = L"driver own window";

LRESULT CALLBACK ownProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == g_requestMessage && msg) {
        ++g_requestMessagesSeen;
        return 0;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 5, 5, kOwnText, static_cast<int>(wcslen(kOwnText)));
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// ----- input ------------------------------------------------------------------------------

void key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

void mouseButton(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
}

void press(WORD vk) {
    key(vk, false);
    pumpFor(30);
    key(vk, true);
}

void foreground(HWND w) {
    SetForegroundWindow(w);
    pump(2000 * timeScale(), [w] { return GetForegroundWindow() == w; });
    pumpFor(150);
}

// ----- phases -------------------------------------------------------------------------------

void checkOutcome(const Probe& p, const Outcome& o, const Target& t) {
    const std::wstring where = p.label + L" (" + std::to_wstring(p.at.x) + L"," + std::to_wstring(p.at.y) + L")";
    if (p.expected == L"-") {
        // The library gives up after 200 ms, stretched by the run's slowness factor.
        const double giveUp = 200 * timeScale();
        check(o.notice == TCHK_WM_CAPTURE_BY_ACCESSIBILITY && o.noticeMs >= 0.75 * giveUp && o.noticeMs < 7.5 * giveUp,
              where + L": no word, 0x83F5 about " + num(giveUp) + L" ms after begin: " + describe(o));
    } else {
        const std::wstring want = p.expected.size() > 40 ? p.expected.substr(0, 12) + L"... (" +
                                                                std::to_wstring(p.expected.size()) + L" characters)"
                                                          : p.expected;
        check(o.notice == TCHK_WM_TEXT_CAPTURED && o.text == p.expected + L" ",
              where + L": \"" + want + L" \": " + (p.expected.size() > 40 ? L"(" + std::to_wstring(o.text.size()) + L" characters)" : describe(o)));
    }
    check(o.begin > 1 && o.notices == 1 && o.closed,
          where + L": begin answered " + std::to_wstring(o.begin) + L", one notice closed by WM_LBUTTONDOWN 0x10001");
    check(restoredWithinASecond(t), where + L": the target's twelve entry points are restored");
}

void phaseWords(const Target& t, double& maxBegin) {
    for (const Probe& p : t.probes) {
        Outcome o = captureAt(p.at);
        maxBegin = std::max(maxBegin, o.beginMs);
        checkOutcome(p, o, t);
    }
}

void phaseResultAndFileName(const Target& t, const std::wstring& exe) {
    const Probe* longWord = t.probe(L"300-character word");
    if (!longWord) return check(false, L"the long word probe exists");
    Outcome o = captureAt(longWord->at);
    check(o.text.size() == 256 && o.text.back() == L' ', L"a 300-character word comes back as 255 characters and a blank");
    wchar_t buf[600];
    check(!TCHKCopyCapturedText(buf, 256), L"a buffer of 256 characters is too small for it");
    check(TCHKCopyCapturedText(buf, 257) && std::wstring(buf) == o.text, L"257 characters take it");
    check(!TCHKCopyCapturedText(nullptr, 600), L"no buffer: false");
    wchar_t path[260] = L"?";
    TCHKGetProcessFileName(path);
    check(lstrcmpiW(path, exe.c_str()) == 0, L"the target's program path without its quotes: " + std::wstring(path));
}

void phaseSecondBegin(HWND fly, const Target& t) {
    const Probe* p = t.probe(L"TextOutW");
    resetNotices();
    const double t0 = nowMs();
    UINT_PTR first = TCHKBeginTextCapture(&p->at);
    RECT before{}, after{};
    GetWindowRect(fly, &before);
    POINT elsewhere{p->at.x + 300, p->at.y + 200};
    UINT_PTR second = TCHKBeginTextCapture(&elsewhere);
    GetWindowRect(fly, &after);
    check(first > 1 && second == 1, L"a second begin while one runs answers 1 (first " + std::to_wstring(first) + L")");
    check(EqualRect(&before, &after), L"and leaves the fly window where it was");
    pump(3000 * timeScale(), exchangeClosed);
    Outcome o = readOutcome(t0);
    check(o.text == p->expected + L" " && o.notices == 1, L"the running capture goes on: " + describe(o));
    pumpFor(400 * timeScale());
    check(readOutcome(t0).notices == 1, L"no second notice follows for the same capture");
}

void phaseOwnWindow(HINSTANCE inst) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ownProc;
    wc.hInstance = inst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"TchkDriverOwn";
    RegisterClassExW(&wc);
    HWND own = CreateWindowExW(WS_EX_TOPMOST, L"TchkDriverOwn", L"own", WS_POPUP | WS_VISIBLE, 300, 715, 300, 30,
                               nullptr, nullptr, inst, nullptr);
    UpdateWindow(own);
    pumpFor(200);
    HDC dc = GetDC(own);
    SIZE before{}, word{};
    GetTextExtentPoint32W(dc, L"driver ", 7, &before);
    GetTextExtentPoint32W(dc, L"own", 3, &word);
    ReleaseDC(own, dc);
    POINT p{5 + before.cx + word.cx / 2, 5 + word.cy / 2};
    ClientToScreen(own, &p);
    const std::vector<std::vector<BYTE>> ownBefore = OwnEntries::read();
    g_requestMessagesSeen = 0;
    Outcome o = captureAt(p);
    check(o.notice == TCHK_WM_TEXT_CAPTURED && o.text == L"own ", L"a word in a window of the calling process: " + describe(o));
    check(g_requestMessagesSeen == 0, L"captured without any message to that window");
    check(OwnEntries::read() == ownBefore, L"the calling process's entry points are restored at once");
    DestroyWindow(own);
    pumpFor(100);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void phaseLatency(const Target& t) {
    std::vector<const Probe*> words;
    for (const Probe& p : t.probes)
        if (p.expected != L"-" && p.expected.size() < 40) words.push_back(&p);
    std::vector<double> captures, repaints;
    int wrong = 0;
    for (int i = 0; i < 60; ++i) {
        const Probe* p = words[i % words.size()];
        Outcome o = captureAt(p->at);
        if (o.notice == TCHK_WM_TEXT_CAPTURED && o.text == p->expected + L" ") {
            captures.push_back(o.noticeMs);
        } else {
            ++wrong;
            note(p->label + L": " + describe(o));
        }
    }
    // The baseline: the same strip repainted without capture, until the target says it painted.
    for (int i = 0; i < 60; ++i) {
        const Probe* p = words[i % words.size()];
        const LRESULT paints = t.counter(kPaints);
        const double t0 = nowMs();
        RECT r{p->at.x - 150, p->at.y, p->at.x + 150, p->at.y + 1};
        MapWindowPoints(nullptr, t.window, reinterpret_cast<POINT*>(&r), 2);
        RedrawWindow(t.window, &r, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        while (t.counter(kPaints) == paints && nowMs() - t0 < 2000) {
        }
        repaints.push_back(nowMs() - t0);
    }
    check(wrong == 0, L"60 captures in a row give their words (" + std::to_wstring(wrong) + L" wrong)");
    const double m = median(captures), b = median(repaints);
    note(L"latency: median " + num(m) + L" ms from begin to 0x83F3 over " + std::to_wstring(captures.size()) +
         L" captures (max " + num(captures.empty() ? 0 : *std::max_element(captures.begin(), captures.end())) +
         L" ms); a plain repaint of the strip: median " + num(b) + L" ms; ratio " + num(b > 0 ? m / b : 0));
    // The latency is a figure to report (the target is under 50 ms natively), not a pass mark.
}

void phaseActivation(const Target& t) {
    const Probe* bravo = t.probe(L"TextOutW");
    SetCursorPos(bravo->at.x, bravo->at.y);
    foreground(t.window);

    struct KeyCase {
        const wchar_t* what;
        int vk, button;
        BOOL swallow;
        int activations;
        bool seenByTarget;
    } keys[] = {
        {L"F2 (swallowed)", VK_F2, 0, TRUE, 1, false},
        {L"F2 (passed on)", VK_F2, 0, FALSE, 1, true},
        {L"no key and no button", 0, 0, TRUE, 0, true},
    };
    for (const KeyCase& k : keys) {
        TCHKSetActivationMethod(k.vk, k.button, k.swallow);
        const LRESULT seen = t.counter(kF2Presses);
        resetNotices();
        g_beginOnActivation = k.activations > 0;
        g_activationBegin = 0;
        press(VK_F2);
        pump(2000 * timeScale(), [&] { return k.activations ? exchangeClosed() : false; });
        if (!k.activations) pumpFor(300 * timeScale());
        g_beginOnActivation = false;
        check(count(TCHK_WM_BEGIN_CAPTURE) == k.activations,
              std::wstring(k.what) + L": " + std::to_wstring(count(TCHK_WM_BEGIN_CAPTURE)) + L" activation(s) for one press");
        check((t.counter(kF2Presses) == seen + 1) == k.seenByTarget,
              std::wstring(k.what) + (k.seenByTarget ? L": the target gets the key" : L": the target does not get the key"));
        if (k.activations)
            check(g_activationBegin > 1 && g_copied == L"bravo ", std::wstring(k.what) + L": the word under the pointer: " + g_copied);
    }

    struct ClickCase {
        const wchar_t* what;
        int vk, button;
        bool withCtrl;
        int activations;
    } clicks[] = {
        {L"Ctrl + right-click", VK_CONTROL, 3, true, 1},
        {L"right-click without Ctrl", VK_CONTROL, 3, false, 0},
        {L"right-click, no key set", 0, 3, false, 1},
    };
    for (const ClickCase& c : clicks) {
        TCHKSetActivationMethod(c.vk, c.button, TRUE);
        const LRESULT seen = t.counter(kRightClicks), menus = t.counter(kContextMenus);
        resetNotices();
        if (c.withCtrl) key(VK_CONTROL, false);
        pumpFor(30);
        mouseButton(MOUSEEVENTF_RIGHTDOWN);
        pumpFor(30);
        mouseButton(MOUSEEVENTF_RIGHTUP);
        pumpFor(30);
        if (c.withCtrl) key(VK_CONTROL, true);
        pumpFor(400 * timeScale());
        check(count(TCHK_WM_BEGIN_CAPTURE) == c.activations,
              std::wstring(c.what) + L": " + std::to_wstring(count(TCHK_WM_BEGIN_CAPTURE)) + L" activation(s)");
        check((t.counter(kRightClicks) == seen) == (c.activations > 0),
              std::wstring(c.what) + (c.activations ? L": the click is swallowed" : L": the target gets the click"));
        check((t.counter(kContextMenus) == menus) == (c.activations > 0),
              std::wstring(c.what) + (c.activations ? L": no context menu follows" : L": the context menu is asked for"));
    }
    TCHKSetActivationMethod(0, 0, FALSE);
}

void phaseSleepingTarget(const Target& t) {
    const Probe* p = t.probe(L"ExtTextOutW");
    const double scale = timeScale();
    PostMessageW(t.window, kMsgSleep, static_cast<WPARAM>(2500 * scale), 0);
    Sleep(150);
    Outcome o = captureAt(p->at, 4500);
    check(o.beginMs < 2000 * scale, L"over a sleeping target begin returns in " + num(o.beginMs) + L" ms");
    check(o.notice == TCHK_WM_CAPTURE_BY_ACCESSIBILITY && o.noticeMs < 4000 * scale && o.closed,
          L"and 0x83F5 comes: " + describe(o));
    DWORD_PTR r;
    SendMessageTimeoutW(t.window, WM_NULL, 0, 0, 0, static_cast<UINT>(5000 * scale), &r);
    pumpFor(200);
    Outcome again = captureAt(p->at);
    check(again.text == p->expected + L" ", L"once awake, the target's words are captured again: " + describe(again));
    check(restoredWithinASecond(t), L"and its entry points restored");
}

// A target that draws 350 ms after the request: the library gives up 200 ms after begin, and the
// word the target draws later is reported neither then nor by the next capture.
void phaseLateTarget(const Target& t) {
    const Probe* late = t.probe(L"TextOutW");
    const Probe* next = t.probe(L"ExtTextOutW");
    if (!late || !next) return check(false, L"the late target's probes exist");
    const double scale = timeScale();
    DWORD_PTR r = 0;
    SendMessageTimeoutW(t.window, kMsgDrawLate, static_cast<WPARAM>(350 * scale), 0, SMTO_ABORTIFHUNG, 5000, &r);
    const LRESULT paints = t.counter(kPaints);
    resetNotices();
    const double t0 = nowMs();
    const UINT_PTR begin = TCHKBeginTextCapture(&late->at);
    const double beginMs = nowMs() - t0;
    pump(3000 * scale, exchangeClosed);
    const Outcome o = readOutcome(t0);
    check(begin > 1 && beginMs < 50 * scale, L"begin over the late target returns at once (" + num(beginMs) + L" ms)");
    check(o.notice == TCHK_WM_CAPTURE_BY_ACCESSIBILITY && o.noticeMs >= 150 * scale && o.noticeMs < 300 * scale &&
              o.notices == 1 && o.closed,
          L"a target that draws 350 ms after the request: 0x83F5 at about 200 ms: " + describe(o));
    // The late drawing comes, and nothing follows from it.
    const double end = nowMs() + 2000 * scale;
    while (t.counter(kPaints) == paints && nowMs() < end) pumpFor(20);
    check(t.counter(kPaints) > paints, L"the late target drew");
    pumpFor(300 * scale);
    check(readOutcome(t0).notices == 1 && count(TCHK_WM_TEXT_CAPTURED) == 0, L"the late word is not reported afterwards");
    Outcome o2 = captureAt(next->at);
    check(o2.notice == TCHK_WM_TEXT_CAPTURED && o2.text == next->expected + L" ",
          L"the next capture gives its own word, not the late one: " + describe(o2));
    check(restoredWithinASecond(t), L"and the target's entry points are restored");
    Outcome o3 = captureAt(late->at);
    check(o3.text == late->expected + L" ", L"the late target's word, drawn in time, is captured: " + describe(o3));
}

HWND phaseDisableWhilePatched(HWND fly, const Target& t) {
    const Probe* p = t.probe(L"DrawTextW");
    resetNotices();
    TCHKBeginTextCapture(&p->at);
    const bool patched = waitFor(1000, [](const Target& x) { return x.patchedNow(); }, t);
    check(patched, L"the target is patched while the capture runs");
    TCHKDisableTextCapture();
    check(restoredWithinASecond(t), L"disabled while the target was patched: its entry points are restored");
    check(!IsWindow(fly), L"the fly window is gone");
    pumpFor(300);
    check(count(TCHK_WM_TEXT_CAPTURED) + count(TCHK_WM_CAPTURE_BY_ACCESSIBILITY) == 0, L"a disabled capture sends no notice");
    HWND again = TCHKInitTextCapture(nullptr, g_notify);
    check(again != nullptr && IsWindow(again), L"init works again after disable");
    Outcome o = captureAt(p->at);
    check(o.text == p->expected + L" ", L"and captures: " + describe(o));
    return again;
}

void phaseKilledTarget(const std::wstring& exe, const std::wstring& work, const Target& a) {
    Target dying;
    const std::wstring probes = work + L"\\dying.txt";
    if (!startTarget(exe, L"\"" + exe + L"\" \"" + probes + L"\" --die-when-patched", probes, dying))
        return check(false, L"the dying target starts");
    pumpFor(300);
    const Probe* p = dying.probe(L"TextOutW");
    Outcome o = captureAt(p->at);
    const bool died = WaitForSingleObject(dying.pi.hProcess, static_cast<DWORD>(3000 * timeScale())) == WAIT_OBJECT_0;
    check(died && o.notice == TCHK_WM_CAPTURE_BY_ACCESSIBILITY, L"a target killed while patched: " + describe(o));
    dying.kill();
    pumpFor(500);
    Outcome next = captureAt(a.probe(L"TextOutW")->at);
    check(next.begin > 1 && next.text == L"bravo ", L"the next capture works: " + describe(next));
}

void phaseLongCommandLine(const std::wstring& exe, const std::wstring& work) {
    Target t;
    const std::wstring probes = work + L"\\long.txt";
    const std::wstring fake = L"C:\\" + std::wstring(300, L'L') + L".exe";
    if (!startTarget(exe, fake + L" \"" + probes + L"\"", probes, t)) return check(false, L"the target with a long command line starts");
    pumpFor(300);
    const POINT at = t.probe(L"TextOutA")->at;
    DWORD owner = 0;
    GetWindowThreadProcessId(WindowFromPoint(at), &owner);
    note(L"window at the point belongs to " + std::to_wstring(owner) + L", target " + std::to_wstring(t.pi.dwProcessId));
    Outcome o = captureAt(at);
    wchar_t path[260] = L"?";
    TCHKGetProcessFileName(path);
    note(path);
    check(o.text == L"echo " && std::wstring(path) == fake.substr(0, 259),
          L"a command line longer than 259 characters gives its first 259 (" + std::to_wstring(wcslen(path)) + L")");
    t.kill();
    pumpFor(300);
}

void phaseNotepad(const std::wstring& work) {
    const std::wstring file = work + L"\\notes.txt";
    FILE* f = _wfopen(file.c_str(), L"wb");
    if (!f) return check(false, L"the notepad file is written");
    fputs("hello notepad world\r\nsecond line here\r\n", f);
    fclose(f);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring line = L"notepad.exe \"" + file + L"\"";
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return check(false, L"notepad starts");
    HWND edit = nullptr, frame = nullptr;
    const double end = nowMs() + 60000 * timeScale();
    while (!edit && nowMs() < end) {
        frame = FindWindowW(L"Notepad", nullptr);
        if (frame) edit = FindWindowExW(frame, nullptr, L"Edit", nullptr);
        pumpFor(100);
    }
    check(edit != nullptr, L"notepad's EDIT is found");
    if (edit) {
        pumpFor(500 * timeScale());
        DWORD_PTR a = 0, b = 0, c = 0;
        SendMessageTimeoutW(edit, EM_POSFROMCHAR, 6, 0, SMTO_ABORTIFHUNG, 2000, &a);   // "notepad" is 6..12
        SendMessageTimeoutW(edit, EM_POSFROMCHAR, 13, 0, SMTO_ABORTIFHUNG, 2000, &b);
        SendMessageTimeoutW(edit, EM_POSFROMCHAR, 21, 0, SMTO_ABORTIFHUNG, 2000, &c);  // line 2
        const int top = static_cast<short>(HIWORD(a));
        const int lineHeight = static_cast<short>(HIWORD(c)) - top;
        POINT p{(static_cast<short>(LOWORD(a)) + static_cast<short>(LOWORD(b))) / 2, top + (lineHeight > 0 ? lineHeight / 2 : 6)};
        ClientToScreen(edit, &p);
        Outcome o = captureAt(p);
        check(o.text == L"notepad ", L"a word in notepad: " + describe(o));

        TCHKSetActivationMethod(VK_F2, 0, TRUE);
        foreground(frame);
        resetNotices();
        press(VK_F2);
        pumpFor(600 * timeScale());
        check(count(TCHK_WM_BEGIN_CAPTURE) == 1,
              L"F2 in notepad (which peeks before it takes): " + std::to_wstring(count(TCHK_WM_BEGIN_CAPTURE)) + L" activation(s)");

        // Ctrl + right-click on the word, the activation swallowed (the default): the capture
        // runs and notepad never sees the click, so its context menu does not open.
        TCHKSetActivationMethod(VK_CONTROL, 3, TRUE);
        SetCursorPos(p.x, p.y);
        foreground(frame);
        resetNotices();
        g_beginOnActivation = true;
        key(VK_CONTROL, false);
        pumpFor(30);
        mouseButton(MOUSEEVENTF_RIGHTDOWN);
        pumpFor(30);
        mouseButton(MOUSEEVENTF_RIGHTUP);
        pumpFor(30);
        key(VK_CONTROL, true);
        pump(2000 * timeScale(), exchangeClosed);
        pumpFor(500 * timeScale());
        g_beginOnActivation = false;
        DWORD notepadThread = GetWindowThreadProcessId(frame, nullptr);
        HWND menu = nullptr;
        for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w; w = FindWindowExW(nullptr, w, L"#32768", nullptr))
            if (IsWindowVisible(w) && GetWindowThreadProcessId(w, nullptr) == notepadThread) menu = w;
        check(count(TCHK_WM_BEGIN_CAPTURE) == 1 && g_copied == L"notepad ",
              L"Ctrl + right-click in notepad captures the word: " + std::to_wstring(count(TCHK_WM_BEGIN_CAPTURE)) +
                  L" activation(s), \"" + g_copied + L"\"");
        check(menu == nullptr, L"and notepad's context menu does not open");
        if (menu) press(VK_ESCAPE);
        TCHKSetActivationMethod(0, 0, FALSE);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        fwprintf(stderr, L"usage: tchk_driver BIN_DIR WORK_DIR\n");
        return 100;
    }
    const std::wstring bin = argv[1], work = argv[2];
    const std::wstring exe = bin + L"\\tchk_target.exe";
    HINSTANCE inst = GetModuleHandleW(nullptr);
    g_started = nowMs();
    g_requestMessage = RegisterWindowMessageW(L"TCHK");

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = notifyProc;
    wc.hInstance = inst;
    wc.lpszClassName = L"TchkDriverNotify";
    RegisterClassExW(&wc);
    g_notify = CreateWindowExW(0, L"TchkDriverNotify", L"wordmerehotkey", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                               nullptr, inst, nullptr);

    // No activation until the activation checks: keys typed elsewhere stay where they go.
    TCHKSetActivationMethod(0, 0, FALSE);
    HWND fly = TCHKInitTextCapture(nullptr, g_notify);
    wchar_t cls[32] = L"";
    if (fly) GetClassNameW(fly, cls, 32);
    check(fly && std::wstring(cls) == L"TCHK_FLYWIN", L"init answers the fly window");
    check(fly && !IsWindowVisible(fly), L"the fly window starts hidden");

    const std::vector<std::vector<BYTE>> ownAtStart = OwnEntries::read();
    phase(L"target start");
    Target a;
    const std::wstring probes = work + L"\\probes.txt";
    if (!startTarget(exe, L"\"" + exe + L"\" \"" + probes + L"\"", probes, a)) {
        check(false, L"the target starts and reports its words");
        return failures;
    }
    check(a.probes.size() >= 30 && a.entries.size() == 12,
          L"the target reports " + std::to_wstring(a.probes.size()) + L" words and its twelve entry points");
    pumpFor(300);

    double maxBegin = 0;
    const LRESULT patchedBefore = a.counter(kPatchedPaints);
    phase(L"words");
    phaseWords(a, maxBegin);
    note(L"the longest begin took " + num(maxBegin) + L" ms");
    check(maxBegin < 250 * timeScale(), L"begin returns within 250 ms");
    check(a.counter(kPatchedPaints) > patchedBefore, L"the target painted through its patched functions");
    check(OwnEntries::read() == ownAtStart, L"captures in the target never touch the driver's own entry points");
    phase(L"result and program path");
    phaseResultAndFileName(a, exe);
    phase(L"second begin");
    phaseSecondBegin(fly, a);
    phase(L"a window of the driver");
    phaseOwnWindow(inst);
    phase(L"latency");
    phaseLatency(a);
    phase(L"activation");
    phaseActivation(a);
    phase(L"sleeping target");
    phaseSleepingTarget(a);
    phase(L"late-drawing target");
    phaseLateTarget(a);
    phase(L"disable while patched");
    fly = phaseDisableWhilePatched(fly, a);
    phase(L"target killed while patched");
    phaseKilledTarget(exe, work, a);
    phase(L"long command line");
    phaseLongCommandLine(exe, work);
    a.kill();
    pumpFor(300);
    phase(L"notepad");
    phaseNotepad(work);

    TCHKDisableTextCapture();
    check(OwnEntries::read() == ownAtStart, L"after disable the driver's entry points are as at the start");
    wprintf(L"%d failed\n", failures);
    return failures;
}
