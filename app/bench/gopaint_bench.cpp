// Where the time from Go to the painted list goes, measured inside the program's own
// windows under Wine, skinned as the program starts them, each Go starting from the search
// box as a user's does: the whole Go (search, layout,
// drawing and the view's bookkeeping); the same Go taken step by step as the view runs it,
// whose sum should leave little of the whole unaccounted for; the parts of those steps on the
// main list (the engine's look-up, the layout of the results into character cells, the GDI
// drawing of the cells, the scroll bar, a line's scroll and a full repaint through WM_PAINT);
// a Go and a full repaint of its results taken in turn, the yardstick of the Go; and what a
// user feels with "typing searches" on: a key pressed in the search box, to the
// list painted. The driver of the GUI test times the same Go from another process; the
// difference is the cost of the messages between the processes.
//
// Usage: wordmere_gopaint_bench DATA_FOLDER [ROUNDS]   (DATA_FOLDER holds dictionaries/)
#include "bench_app.h"
#include "bench_clock.h"
#include "lxapp.h"
#include "lxconjugationadapter.h"
#include "search/lxdatamanager.h"
#include "search/lxdmiterator.h"
#include "lxdoc.h"
#include "lxframe.h"
#include "lxview.h"
#include "lxwinlistbox.h"
#include "options.h"
#include "hotkeywnd.h"
#include "settings.h"
#include "skin_interface.h"
#include <commctrl.h>
#include <ole2.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include "resultlist/lxlistbox.h"
#include <string>
#include <vector>

namespace {

using bench::nowMs;
using bench::pump;

const wchar_t* const kWords[] = {L"house", L"water", L"dog",   L"cat",   L"tree",   L"book",  L"child",
                                 L"green", L"run",   L"table", L"window", L"light", L"bread", L"horse",
                                 L"money", L"night", L"school", L"stone", L"wind",  L"work"};
constexpr int kGoButton = 1003;
constexpr int kSearchCombo = 1001;

constexpr int kWordCount = static_cast<int>(sizeof kWords / sizeof kWords[0]);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median of `rounds` runs over the words; `step` gets each word's index, after an
// untimed `prepare` when there is one.
double medianMs(int rounds, const std::function<void(int)>& step, const std::function<void()>& prepare = nullptr) {
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r)
        for (int i = 0; i < kWordCount; ++i) {
            if (prepare) prepare();
            double t0 = nowMs();
            step(i);
            ms.push_back(nowMs() - t0);
        }
    return median(ms);
}

// Steps run one after the other for each word, each timed alone: the median of each. A step
// not counted sets the scene for the next and is left out of sums.
struct Step {
    const wchar_t* what;
    std::function<void(int)> run;
    std::vector<double> ms;
    bool counted = true;
};

void timeSteps(int rounds, std::vector<Step>& steps) {
    for (int r = 0; r < rounds; ++r)
        for (int i = 0; i < kWordCount; ++i)
            for (Step& s : steps) {
                double t0 = nowMs();
                s.run(i);
                s.ms.push_back(nowMs() - t0);
            }
}

// Everything the windows have left to paint, painted now.
void paintPending(HWND frame) { RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fwprintf(stderr, L"usage: %ls DATA_FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 10;
    LXApp app;
    bench::startProgram(app);
    LXApp::startSkinEngine(GetModuleHandleW(nullptr));

    LXDataManager* dm = LXDataManager::create(&LXCreateConjugationEngine);
    LXDoc doc(dm, argv[1]);
    doc.loadModules();
    if (!dm->isLanguagePairAvailable(LXEnglish, LXFrench)) {
        fwprintf(stderr, L"no English-French module below %ls\\dictionaries\n", argv[1]);
        return 1;
    }
    LXFrame frame;
    frame.setDataManager(dm);
    LXView view;
    if (!frame.createMainFrame() || !view.createView(frame.hwnd(), dm)) return 1;
    frame.setView(view.hwnd());
    view.initialUpdate();
    LXApp::skinMainWindows(frame.hwnd());
    view.selectLanguagePair(LXEnglish, LXFrench);
    view.setSearchMode(SearchMode::Standard);
    MoveWindow(frame.hwnd(), 0, 0, 720, 540, TRUE);
    ShowWindow(frame.hwnd(), SW_SHOWNOACTIVATE);
    frame.recalcLayout();
    pump();
    paintPending(frame.hwnd());

    JListBox* list = view.mainList();
    LXWinListBox* model = list->model();
    HWND combo = GetDlgItem(view.hwnd(), kSearchCombo), go = GetDlgItem(view.hwnd(), kGoButton);
    HWND lw = list->hwnd();
    auto engineWord = [](int i) {
        lxstring s;
        toEngineString(kWords[i], s);
        s.setEncoding(0);
        return s;
    };

    // A user's Go starts in the search box, where the word was typed: the search moves the
    // focus to the list. Setting that scene is not timed.
    auto focusInBox = [&] {
        SetFocus(view.searchEdit());
        paintPending(frame.hwnd());
    };
    auto goStep = [&](int i) {
        SetWindowTextW(combo, kWords[i]);
        SendMessageW(view.hwnd(), WM_COMMAND, MAKEWPARAM(kGoButton, BN_CLICKED), reinterpret_cast<LPARAM>(go));
        RedrawWindow(lw, nullptr, nullptr, RDW_UPDATENOW);
    };
    auto fullRepaint = [&] {
        InvalidateRect(lw, nullptr, TRUE);
        UpdateWindow(lw);
    };
    // The whole Go, words changing as a user's would.
    double whole = medianMs(rounds, goStep, focusInBox);
    // The view's search taken step by step, in the order it runs them (Standard mode).
    std::vector<Step> steps = {
        {L"focus in the search box (not counted)", [&](int) { focusInBox(); }, {}, false},
        {L"search box text set", [&](int i) { SetWindowTextW(combo, kWords[i]); }, {}},
        {L"list search (look-up, layout, focus)", [&](int i) { list->search(kWords[i], LXListBox::StemSearch); }, {}},
        {L"scroll bar set", [&](int) { model->resetScrollBar(); }, {}},
        {L"list drawn (nothing left to paint)", [&](int) {
             model->draw(true);
             ValidateRect(lw, nullptr);
         }, {}},
        {L"top result selected and announced", [&](int) { list->selectTopResult(); }, {}},
        {L"history recorded (box and buttons)", [&](int i) { view.recordHistory(nullptr, kWords[i]); }, {}},
        {L"pending paint of the list", [&](int) { RedrawWindow(lw, nullptr, nullptr, RDW_UPDATENOW); }, {}},
    };
    timeSteps(rounds, steps);
    double sum = 0;
    for (Step& s : steps)
        if (s.counted) sum += median(s.ms);
    // What a Go leaves the other windows to paint (the search box, the toolbar, the frame).
    std::vector<Step> goThenRest = {
        {L"focus in the search box", [&](int) { focusInBox(); }, {}, false},
        {L"Go", goStep, {}},
        {L"the other windows painted", [&](int) { paintPending(frame.hwnd()); }, {}},
    };
    timeSteps(rounds, goThenRest);
    const double othersPaint = median(goThenRest[2].ms);
    // A Go and a full repaint of its results, taken in turn for each word, so that both meet the
    // same machine state and the same results.
    std::vector<Step> goAndRepaint = {
        {L"focus in the search box", [&](int) { focusInBox(); }, {}, false},
        {L"Go", goStep, {}},
        {L"full repaint of its results", [&](int) { fullRepaint(); }, {}},
    };
    timeSteps(rounds, goAndRepaint);
    const double goInTurn = median(goAndRepaint[1].ms), repaintInTurn = median(goAndRepaint[2].ms);
    // The parts of those steps.
    double engine = medianMs(rounds, [&](int i) {
        LXDMIterator it;
        dm->find(engineWord(i), LXEnglish, LXFrench, LXProductDefault, it);
        if (!it.isAtEnd()) (void)(*it).getHeadword();
    });
    double layout = medianMs(rounds, [&](int) {
        model->clearScreenBuffer();
        model->fillScreenBuffer();
    });
    double draw = medianMs(rounds, [&](int) { model->draw(true); });
    double scrollBar = medianMs(rounds, [&](int i) {
        int32_t v, mn, mx, pg;
        model->getScrollBarInfo(v, mn, mx, pg);
        model->setScrollBarInfo(i % 2 ? mn : mx, mn, mx, pg);  // end to end: the thumb moves
    });
    // A line down and up again, as the wheel and the scroll bar's arrows scroll, to the list painted.
    list->search(kWords[0], LXListBox::StemSearch);
    list->refresh();
    double lineScroll = medianMs(rounds, [&](int i) {
        SendMessageW(lw, WM_VSCROLL, i % 2 ? SB_LINEUP : SB_LINEDOWN, 0);
        UpdateWindow(lw);
    });
    double toolbar = medianMs(rounds, [&](int) { frame.setHistoryButtons(false, true); });
    double repaint = medianMs(rounds, [&](int) { fullRepaint(); });

    // A key pressed in the search box with "typing searches" on (Browse mode kept, typing not
    // switched off): the word's last letter typed after the rest, to every window painted.
    AppOptionFlags = (AppOptionFlags | kOptBrowseMode) & ~static_cast<uint32_t>(kOptNoTypingSearch);
    view.setSearchMode(SearchMode::Browse);
    HWND edit = view.searchEdit();
    std::vector<Step> typing = {
        {L"the word but its last letter", [&](int i) {
             std::wstring w = kWords[i];
             SetWindowTextW(combo, w.substr(0, w.size() - 1).c_str());
             SendMessageW(edit, EM_SETSEL, w.size() - 1, w.size() - 1);
             paintPending(frame.hwnd());
         }, {}},
        {L"its last letter typed", [&](int i) {
             const WPARAM letter = kWords[i][wcslen(kWords[i]) - 1];
             const WPARAM vk = towupper(static_cast<wint_t>(letter));
             SendMessageW(edit, WM_KEYDOWN, vk, 1);
             SendMessageW(edit, WM_CHAR, letter, 1);
             SendMessageW(edit, WM_KEYUP, vk, 0xC0000001);
             paintPending(frame.hwnd());
         }, {}},
    };
    timeSteps(rounds, typing);
    const double keyPress = median(typing[1].ms);

    auto row = [&](const wchar_t* what, double ms) { wprintf(L"  %-46ls %7.3f ms %6.1f%%\n", what, ms, 100 * ms / whole); };
    wprintf(L"Go to painted, in-process median %.3f ms (%d rounds of %d words); %.1f full repaints\n", whole, rounds,
            kWordCount, whole / repaint);
    wprintf(L" steps of the Go, one by one as the view runs them:\n");
    for (Step& s : steps)
        if (s.counted) row(s.what, median(s.ms));
    row(L"unattributed (the Go less its steps)", whole - sum);
    wprintf(L" after the Go:\n");
    row(L"the other windows' queued paints", othersPaint);
    wprintf(L" parts:\n");
    row(L"engine look-up (find and read the term)", engine);
    row(L"layout of the results into cells", layout);
    row(L"GDI drawing of the cells", draw);
    row(L"scroll bar moved end to end", scrollBar);
    row(L"history buttons set to their state again", toolbar);
    row(L"a line scrolled, to the list painted", lineScroll);
    row(L"full repaint through WM_PAINT", repaint);
    wprintf(L"Go and a full repaint of its results taken in turn: Go %.3f ms, repaint %.3f ms; %.1f full repaints\n",
            goInTurn, repaintInTurn, goInTurn / repaintInTurn);
    wprintf(L"A key press in the search box, typing searches on (Browse), to painted: median %.3f ms; %.1f full "
            L"repaints\n", keyPress, keyPress / repaint);
    view.destroy();
    frame.destroy();
    skinShutdown();
    delete dm;
    OleUninitialize();
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\WordmereBench");
    return 0;
}
