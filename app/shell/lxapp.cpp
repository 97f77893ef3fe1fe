/*
 * Runs the program's start-up and shutdown around one application object, which a file-level
 * pointer makes reachable through theApp(). initInstance settles option bits from stored settings
 * and starts the skin engine. It then refuses a second copy through a named mutex, bringing the
 * running copy forward instead. Next it starts OLE and the common controls, builds the data
 * manager, and creates document, frame and view in that order, before restoring the window and
 * asking other programs about hot keys. exitInstance takes these down again and returns the exit
 * code. The About, products page, help and module download commands are answered here, the last
 * one by passing it to the frame.
 */
#include "lxapp.h"
#include "control_factory.h"
#include "lxconjugationadapter.h"
#include "lxdoc.h"
#include "lxframe.h"
#include "lxview.h"
#include "options.h"
#include "resource.h"
#include "search/lxdatamanager.h"
#include "settings.h"
#include "skin_interface.h"
#include "skin_scrollbar.h"
#include "themeapi.h"
#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>
#include <algorithm>

// Global option bits starting from kAppOptionFlagsInitial; initInstance may flip the skinning and
// show-hotkey bits from stored settings before they are tested.
uint32_t AppOptionFlags = kAppOptionFlagsInitial;

namespace {
// Set by the constructor and cleared by the destructor only while it still points to that object;
// with no application, theApp() gives null and dataFolder() an empty string.
LXApp* gApp = nullptr;
}

LXApp* theApp() { return gApp; }
std::wstring dataFolder() { return gApp ? gApp->dataFolder() : std::wstring(); }

LXApp::LXApp() {
    gApp = this;
    // Registered by name, so every program registering the same string gets the same id; the frame
    // broadcasts and answers it to find hot-key clashes, and an id of zero turns that exchange
    // off.
    conflictMessage_ = RegisterWindowMessageW(L"LXHotKeyConflicMessage");
    // The interface language starts at code 1; loadInterfaceLanguage in initInstance runs later.
    setCurrentInterfaceLanguage(1);
}

LXApp::~LXApp() {
    if (gApp == this) gApp = nullptr;
}

void LXApp::addReportedHotKeyMethod(int method) {
    // Each method is kept once, in the order first reported; a repeated answer to the broadcast
    // adds nothing.
    if (std::find(reported_.begin(), reported_.end(), method) == reported_.end()) reported_.push_back(method);
}

std::wstring LXApp::dataFolderFromPath(const std::wstring& exePath) {
    std::wstring folder = exePath;
    // Example: "C:\Prog\app.exe" is cut to "C:\Prog"; a path with no backslash keeps everything,
    // and a result of blanks only becomes an empty string.
    size_t cut = folder.rfind(L'\\');
    if (cut != std::wstring::npos) folder.resize(cut);
    folder = trimRightChars(folder, L"/\\");
    size_t start = folder.find_first_not_of(L" \t\r\n");
    return start == std::wstring::npos ? std::wstring() : folder.substr(start);
}

void LXApp::activateRunningInstance(const std::wstring& appName) {
    // In tray mode both steps run: the tray message shows the window, then the lookup below
    // restores and foregrounds it; the 5000 ms timeout with SMTO_ABORTIFHUNG keeps a hung copy
    // from stalling this one.
    if (appOption(kOptTrayMode)) {
        if (HWND tray = FindWindowW(nullptr, (appName + L"_tray").c_str())) {
            // The running copy brings its window back out of the tray itself (the window is
            // kept under the hidden tray window, where showing it alone shows nothing).
            if (HWND w = FindWindowExW(tray, nullptr, nullptr, appName.c_str()))
                SendMessageTimeoutW(w, WM_COMMAND, ID_TRAY_SHOW, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
        }
    }
    // Found by class as well as title, so a message box titled with the application name
    // is never taken for the main window.
    if (HWND w = FindWindowW(kFrameClassName, appName.c_str())) {
        if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
        SetForegroundWindow(w);
    }
}

// Called before any window exists, so the windows made later find the skinned controls installed;
// "skin.gvf" is looked for in the current directory, not the data folder.
void LXApp::startSkinEngine(HINSTANCE instance) {
    skinControlsUseScrollBars();
    skinStartup(instance);
    skinInstallControls();
    if (GetFileAttributesW(L"skin.gvf") != INVALID_FILE_ATTRIBUTES)
        skinOpenFile(L"skin.gvf");
    else
        skinOpenResource(instance, L"SKIN", L"GLOSSVANE");
}

void LXApp::skinMainWindows(HWND frame) {
    skinApplyToFrame(frame, L"MainFrame");
    skinSetDefaultDialog(L"Dialog");
}

bool LXApp::initInstance() {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    // The same string becomes the application name and the registry key, both set before any
    // setting is read below.
    std::wstring name = loadRawString(8001);
    setAppName(name);
    setRegistryKey(name);

    // Only when this option is set does the stored setting override the built-in skinning bit, in
    // either direction; it must run before the test that starts the skin engine.
    if (appOption(kOptSkinningSettingHonoured)) {
        if (getSettingInt(kSetSkinningDisabled))
            AppOptionFlags |= kOptSkinningOff;
        else
            AppOptionFlags &= ~static_cast<uint32_t>(kOptSkinningOff);
    }
    if (!appOption(kOptSkinningOff)) startSkinEngine(inst);
    if (appOption(kOptShowHotkeySettingHonoured)) {
        if (getSettingInt(kSetShowHotkey))
            AppOptionFlags |= kOptShowHotkey;
        else
            AppOptionFlags &= ~static_cast<uint32_t>(kOptShowHotkey);
    }

    // Created already owned; when the name exists another copy runs, so this handle is closed,
    // that copy brought forward and start-up failed; a failed create ends start-up too.
    mutex_ = CreateMutexW(nullptr, TRUE, L"WordmereMutex");
    if (!mutex_ || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex_) CloseHandle(mutex_);
        mutex_ = nullptr;
        activateRunningInstance(name);
        return false;
    }

    // oleStarted_ lets exitInstance call OleUninitialize only after a successful start.
    if (FAILED(OleInitialize(nullptr))) return false;
    oleStarted_ = true;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);

    loadInterfaceLanguage();

    // One element more than the size passed, so the end zero always fits; n is clamped because a
    // cut path returns the full buffer size.
    wchar_t path[MAX_PATH + 1] = L"";
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    dataFolder_ = dataFolderFromPath(std::wstring(path, std::min<DWORD>(n, MAX_PATH)));

    // Start-up fails without a data manager; the conjugation engine factory is handed over, not
    // called here.
    dataManager_ = LXDataManager::create(&LXCreateConjugationEngine);
    if (!dataManager_) return false;

    // The single-document template: document, frame (menu, accelerators, icon 500), view.
    doc_.reset(new LXDoc(dataManager_, dataFolder_));
    frame_.reset(new LXFrame());
    frame_->setDataManager(dataManager_);
    // The frame must exist and be the main frame before the view is made as its child; the view
    // handle is then given to the frame for frameView() and the layout recalculated.
    if (!frame_->createMainFrame()) return false;
    setMainFrame(frame_.get());
    view_.reset(new LXView());
    if (!view_->createView(frame_->hwnd(), dataManager_)) return false;
    frame_->setView(view_->hwnd());
    frame_->recalcLayout();
    // The name is ignored; opening loads every module, so the view's initial update already sees
    // the dictionaries.
    doc_->onOpenDocument(L"nothing.lxd");
    view_->initialUpdate();

    if (!appOption(kOptSkinningOff)) skinMainWindows(frame_->hwnd());
    frame_->setMessageText(ID_IDLE_MESSAGE);
    SetWindowTextW(frame_->hwnd(), name.c_str());
    // The window is placed and shown only after its title and idle text are set; the hot-key
    // broadcast follows, its warning timer needing the frame's window.
    frame_->restorePlacementAndCheckUpdates();
    frame_->broadcastHotKeyQuestion();
    return true;
}

int LXApp::exitInstance() {
    // The windows go first, while the skin engine that skins them still runs and before the
    // data manager they show: the view takes the pop-up look-up window with it, the frame
    // its tray icon.
    view_.reset();
    // The main-frame pointer is cleared before the frame object is deleted.
    setMainFrame(nullptr);
    frame_.reset();
    doc_.reset();
    if (!appOption(kOptSkinningOff)) skinShutdown();
    // Releasing the mutex lets a new copy start.
    if (mutex_) {
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
        mutex_ = nullptr;
    }
    // Deleted after the document and windows that hold its pointer are gone.
    delete dataManager_;
    dataManager_ = nullptr;
    if (oleStarted_) OleUninitialize();
    oleStarted_ = false;
    return exitCode_;
}

std::wstring aboutText(LXDataManager* dm) {
    std::wstring text = applicationName() + L" " + currentVersionString() + L"\n\n" + loadLocalizedString(16600) +
                        L"\n\n" + loadLocalizedString(16610);
    LXList<LXModuleType> list;
    // With no data manager or no dictionaries, the text ends with a space and one localised line
    // instead of titles.
    if (dm) dm->getDictionaryList(list);
    std::wstring titles;
    for (auto it = list.begin(); it != list.end(); ++it)
        titles += L"\n" + dictionaryTitle((*it).language1, (*it).language2, static_cast<int>((*it).product));
    return text + (titles.empty() ? L" " + loadLocalizedString(16620) : titles);
}

void LXApp::openWithShell(const std::wstring& path) {
    ShellExecuteW(mainWindow(), L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool LXApp::onRoutedCommand(int id) {
    switch (id) {
    case ID_DOWNLOAD_MODULES:
        if (frame_) frame_->onRoutedCommand(ID_DOWNLOAD_MODULES);
        return true;
    case ID_PRODUCTS_PAGE:
        openWithShell(loadRawString(9005));
        return true;
    case ID_APP_ABOUT_CMD:
        showMessage(aboutText(dataManager_));
        return true;
    // These two ids are taken as handled without any action.
    case 57600:
    case 57601:
        return true;
    }
    // Both commands open the same manual topic.
    if (id == ID_MANUAL || id == ID_HELP_TOPICS) {
        openHelpTopic(ID_HELP_MANUAL_TOPIC);
        return true;
    }
    // Any id in the topic range counts as handled; with reduced features nothing opens.
    if (id >= ID_HELP_TOPIC_FIRST && id <= ID_HELP_TOPIC_LAST) {
        if (!appOption(kOptReducedFeatures)) openHelpTopic(id);
        return true;
    }
    return false;
}

bool LXApp::onUpdateCommandUI(FwCmdUI& ui) {
    // Other ids return false, so another handler may update them.
    if (ui.id() == ID_APP_ABOUT_CMD) {
        ui.setText(loadLocalizedString(16500));
        return true;
    }
    if (ui.id() == ID_PRODUCTS_PAGE) {
        ui.enable(true);
        return true;
    }
    return false;
}
