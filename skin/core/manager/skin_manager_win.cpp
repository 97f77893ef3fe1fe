// The skin manager (Windows).
#ifdef _WIN32
#include <windows.h>

#include <cstring>

#include "skin_classes.h"
#include "skin_definitions.h"
#include "skin_manager.h"
#include "skin_repository.h"
#include "skin_version.h"
#include "window_skinner.h"

namespace {

// The ANSI buffer in classifyWindow is twice this size in bytes, since a double-byte code page can
// need two bytes for one character.
constexpr int kClassNameChars = 100;
using Lock = std::lock_guard<std::recursive_mutex>;

// The window types findFrameSkinner accepts as frames.
bool isFrameKind(int32_t type) { return type == kSkinFrameWnd || type == kSkinShapeWnd || type == kSkinUnnamedFrame; }

// The fallback when no frame or dialog maker is registered; ownership passes to attachNew, which
// deletes it if attaching fails.
WindowSkinner *plainSkinner() { return new WindowSkinner(); }

SkinManager::SkinDeletedHook gSkinDeletedHook = nullptr;

}  // namespace

void SkinManager::setSkinDeletedHook(SkinDeletedHook hook) { gSkinDeletedHook = hook; }

SkinManager &SkinManager::instance()
{
    // Made on first use and never destroyed: windows may still go after the program's
    // static objects, and their skinners look the manager up.
    static SkinManager *manager = new SkinManager();
    return *manager;
}

// Starts with an empty skin and one empty colour set, so colorAnswers() always has a set to
// dereference, even before any skin is made current.
SkinManager::SkinManager() : current_(std::make_unique<SkinRepository>())
{
    colorAnswerSets_.push_back(std::make_unique<SkinColorAnswers>());
    colorAnswers_.store(colorAnswerSets_.back().get());
}

// Builds a fresh set instead of changing the published one, and keeps every set in
// colorAnswerSets_, so a reader still holding an older set reads intact values. A skin without a
// system colour table publishes all zeros with maps false. The release store pairs with the
// acquire load in colorAnswers().
void SkinManager::publishColorAnswers()
{
    auto answers = std::make_unique<SkinColorAnswers>();
    if (const SysColorTableDefinition *table = current_->sysColorTable()) {
        answers->maps = table->mapsSystemColors();
        for (int i = 0; i < SkinColorAnswers::kCount; ++i) {
            answers->colors[i] = table->colorFor(i);
            answers->brushes[i] = static_cast<HBRUSH>(table->brushFor(i));
        }
    }
    colorAnswers_.store(answers.get(), std::memory_order_release);
    colorAnswerSets_.push_back(std::move(answers));
}

SkinManager::~SkinManager()
{
    deleteAllSkinners();
}

// The makers are read under the same lock by the apply methods, so a replacement waits for any
// attach in progress.
void SkinManager::setMakers(const SkinnerMakers &makers)
{
    Lock hold(lock_);
    makers_ = makers;
}

SkinnerMakers SkinManager::makers()
{
    Lock hold(lock_);
    return makers_;
}

void SkinManager::setControlMaker(WindowSkinner *(*maker)(int32_t type, WindowSkinner *container))
{
    Lock hold(lock_);
    makers_.control = maker;
}

void SkinManager::setPopupTracker(PopupTracker tracker)
{
    Lock hold(lock_);
    popupTracker_ = tracker;
}

SkinManager::PopupTracker SkinManager::popupTracker()
{
    Lock hold(lock_);
    return popupTracker_;
}

void SkinManager::setMenuBarTracking(const MenuBarTracking &tracking)
{
    Lock hold(lock_);
    menuBarTracking_ = tracking;
}

SkinManager::MenuBarTracking SkinManager::menuBarTracking()
{
    Lock hold(lock_);
    return menuBarTracking_;
}

void SkinManager::setSystemMenuTracker(SystemMenuTracker tracker)
{
    Lock hold(lock_);
    systemMenuTracker_ = tracker;
}

SkinManager::SystemMenuTracker SkinManager::systemMenuTracker()
{
    Lock hold(lock_);
    return systemMenuTracker_;
}

WindowSkinner *SkinManager::makeControlSkinner(int32_t type, WindowSkinner *container)
{
    Lock hold(lock_);
    return makers_.control ? makers_.control(type, container) : nullptr;
}

// A class name of 100 characters or more is cut to 99; a window whose class cannot be read is
// kSkinNone.
int32_t SkinManager::classifyWindow(HWND window)
{
    wchar_t wide[kClassNameChars] = L"";
    if (GetClassNameW(window, wide, kClassNameChars) == 0) {
        return kSkinNone;
    }
    char name[kClassNameChars * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, wide, -1, name, sizeof name, nullptr, nullptr);
    const uint32_t style = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
    uint32_t comboStyle = 0;
    // Only a combo box's drop-down list passes a combo style; every other class gets 0, as does a
    // list whose combo cannot be found.
    if (std::strcmp(name, "ComboLBox") == 0) {
        HWND combo = GetParent(window);
        // A drop-down list belongs to the desktop; its combo box is its owner.
        if (combo == nullptr || combo == GetDesktopWindow()) combo = GetWindow(window, GW_OWNER);
        comboStyle = combo ? static_cast<uint32_t>(GetWindowLongW(combo, GWL_STYLE)) : 0;
    }
    return skinClassifyClass(name, style, comboStyle);
}

WindowSkinner *SkinManager::findSkinner(HWND window)
{
    Lock hold(lock_);
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second;
}

// Walks from the window up through its parents. A skinned window wins if it has no definition or a
// frame-kind one; a skinned non-frame is passed over without the style check. An unskinned window
// that is top-level or an MDI child ends the walk with null. Example: a skinned button in an
// unskinned child dialog inside a skinned frame returns the frame's skinner.
WindowSkinner *SkinManager::findFrameSkinner(HWND window)
{
    Lock hold(lock_);
    for (HWND w = window; w != nullptr; w = GetParent(w)) {
        auto found = windows_.find(w);
        if (found != windows_.end()) {
            SkinObject *definition = found->second->definition();
            if (definition == nullptr || isFrameKind(definition->type())) {
                return found->second;
            }
            continue;
        }
        const LONG style = GetWindowLongW(w, GWL_STYLE), exStyle = GetWindowLongW(w, GWL_EXSTYLE);
        if ((style & WS_CHILD) == 0 || (exStyle & WS_EX_MDICHILD) != 0) {
            return nullptr;
        }
    }
    return nullptr;
}

// Only enters the skinner in the map; nothing is attached. False when the window already has one,
// and then the map has not taken the skinner.
bool SkinManager::registerSkinner(WindowSkinner *skinner, HWND window)
{
    Lock hold(lock_);
    return windows_.emplace(window, skinner).second;
}

// With no name the current skin's frame-type object is used; a named object must itself be a
// frame.
bool SkinManager::applyFrameSkin(HWND window, const char *name)
{
    HWND top = nullptr;
    {
        Lock hold(lock_);
        if (window == nullptr || windows_.count(window) != 0) {
            return false;
        }
        SkinObject *object = name ? findObjectLocked(name) : current_->findObjectByType(kSkinFrameWnd);
        if (object == nullptr || object->type() != kSkinFrameWnd) {
            return false;
        }
        if (!attachNew(window, makers_.frame ? makers_.frame() : plainSkinner(), object)) {
            return false;
        }
        top = GetAncestor(window, GA_ROOT);
    }
    // Sent to the root window after the lock is released, as in makeCurrent.
    SendMessageW(top ? top : window, WM_SYSCOLORCHANGE, 0, 0);
    return true;
}

// A name is required, and the object's type is not checked against a dialog.
bool SkinManager::applyDialogSkin(HWND window, const char *name)
{
    Lock hold(lock_);
    if (window == nullptr || name == nullptr || windows_.count(window) != 0) {
        return false;
    }
    SkinObject *object = findObjectLocked(name);
    if (object == nullptr) {
        return false;
    }
    return attachNew(window, makers_.dialog ? makers_.dialog() : plainSkinner(), object);
}

// With a container, the name is looked up among that container's children only.
bool SkinManager::applyControlSkin(HWND window, const char *name, const char *container)
{
    Lock hold(lock_);
    if (window == nullptr || name == nullptr) {
        return false;
    }
    SkinObject *object = nullptr;
    if (container != nullptr) {
        SkinObject *outer = findObjectLocked(container);
        object = outer ? outer->findChild(name) : nullptr;
    } else {
        object = findObjectLocked(name);
    }
    if (object == nullptr) {
        return false;
    }
    auto found = windows_.find(window);
    if (found == windows_.end()) {
        // Without a control maker the skinner is null and attachNew fails.
        WindowSkinner *skinner = makers_.control ? makers_.control(object->type(), nullptr) : nullptr;
        if (!attachNew(window, skinner, object)) {
            return false;
        }
        skinner->setSkin(object);
        return true;
    }
    WindowSkinner *skinner = found->second;
    const int32_t have = skinner->typeCode();
    // An existing skinner only takes a definition of its own type, except that a check box or
    // radio skinner also takes a button definition; a button skinner given a check box definition
    // answers false.
    if (object->type() == have || ((have == kSkinCheckBox || have == kSkinRadio) && object->type() == kSkinButton)) {
        skinner->setSkin(object);
        return true;
    }
    return false;
}

bool SkinManager::skinToolbar(HWND window)
{
    Lock hold(lock_);
    if (makers_.toolbar == nullptr || windows_.count(window) != 0) {
        return false;
    }
    SkinObject *object = current_->findObjectByType(kSkinToolBar);
    if (object == nullptr) {
        return false;
    }
    return attachNew(window, makers_.toolbar(), object);
}

// The entry is erased first, so during release or detach findSkinner no longer finds this skinner
// for the window. Either way the skinner is deleted.
bool SkinManager::detachWindow(HWND window, bool keep)
{
    Lock hold(lock_);
    auto found = windows_.find(window);
    if (found == windows_.end()) {
        return false;
    }
    WindowSkinner *skinner = found->second;
    windows_.erase(found);
    if (keep) {
        skinner->release();
    } else {
        skinner->detach();
    }
    delete skinner;
    return true;
}

// The entry exists before attach runs, so the skinner is found for its window while attaching.
// operator[] overwrites an entry, so callers check the window is unskinned first.
bool SkinManager::attachNew(HWND window, WindowSkinner *skinner, SkinObject *definition)
{
    if (skinner == nullptr) {
        return false;
    }
    windows_[window] = skinner;
    skinner->setSkin(definition);
    if (!skinner->attach(window)) {
        windows_.erase(window);
        delete skinner;
        return false;
    }
    return true;
}

SkinObject *SkinManager::findObjectLocked(const char *name) { return name ? current_->findObject(name) : nullptr; }

SkinObject *SkinManager::findObject(const char *name)
{
    Lock hold(lock_);
    return findObjectLocked(name);
}

SkinRepository *SkinManager::currentSkin()
{
    Lock hold(lock_);
    return current_.get();
}

size_t SkinManager::skinnedCount()
{
    Lock hold(lock_);
    return windows_.size();
}

bool SkinManager::makeCurrent(std::unique_ptr<SkinRepository> repository)
{
    if (!repository) {
        return false;
    }
    std::vector<HWND> topLevel;
    bool locked = false;
    {
        Lock hold(lock_);
        const bool hadSkin = !windows_.empty() || !current_->objects().empty();
        // Drawing is locked only when something was skinned or the old skin had objects, and is
        // unlocked only if locking succeeded.
        locked = hadSkin && LockWindowUpdate(GetDesktopWindow()) != FALSE;
        // The old skin stays alive (retired) until reset: objects found in it, open menus
        // and tooltips and brushes handed out never point into freed memory.
        retired_.push_back(std::move(current_));
        current_ = std::move(repository);
        publishColorAnswers();
        std::vector<HWND> orphans;
        for (auto &entry : windows_) {
            WindowSkinner *skinner = entry.second;
            SkinObject *old = skinner->definition();
            SkinObject *replacement = nullptr;
            if (old != nullptr) {
                // A definition is matched by name first, then by type: a frame defined by an
                // object the new skin lacks takes the new skin's frame-type object.
                replacement = current_->findObject(old->name());
                if (replacement == nullptr) replacement = current_->findObjectByType(old->type());
            }
            if (GetParent(entry.first) == nullptr) topLevel.push_back(entry.first);
            // Orphans are detached after the loop, since detachWindow erases from windows_ while
            // it is being iterated.
            if (replacement == nullptr && !skinner->keepWithoutSkin()) {
                orphans.push_back(entry.first);
            } else {
                skinner->setSkin(replacement);
            }
        }
        for (HWND w : orphans) {
            detachWindow(w, false);
        }
        // Any entry whose skinner no longer reports that window is deleted without being detached.
        for (auto it = windows_.begin(); it != windows_.end();) {
            if (it->second->window() != it->first) {
                delete it->second;
                it = windows_.erase(it);
            } else {
                ++it;
            }
        }
        setSkinFileVersion(current_->majorVersion(), current_->minorVersion());
    }
    // Messages go out with the lock free.
    for (HWND w : topLevel) {
        if (IsWindow(w)) SendMessageW(w, WM_SYSCOLORCHANGE, 0, 0);
    }
    sendToWatchers();
    if (locked) {
        LockWindowUpdate(nullptr);
    }
    return true;
}

// The map is emptied before any delete, and every container link is cleared before any skinner is
// deleted, so no skinner is left pointing at a container already gone. Windows are not detached
// here.
void SkinManager::deleteAllSkinners()
{
    Lock hold(lock_);
    std::map<HWND, WindowSkinner *> all;
    all.swap(windows_);
    for (auto &entry : all) {
        entry.second->setContainer(nullptr);
    }
    for (auto &entry : all) {
        delete entry.second;
    }
}

void SkinManager::reset()
{
    Lock hold(lock_);
    // Containers first take their children with them; whatever remains goes one by one.
    while (!windows_.empty()) {
        // Detaching a container can remove its children's entries, so the loop always takes the
        // current first entry.
        detachWindow(windows_.begin()->first, false);
    }
    deleteAllSkinners();
    // The empty answers go out before the old skins (and the brushes they answered) go: a
    // thread asking for a colour meanwhile never gets a deleted brush.
    retired_.push_back(std::move(current_));
    current_ = std::make_unique<SkinRepository>();
    publishColorAnswers();
    // Retired skins go newest first, each shown to the test hook before it is freed.
    while (!retired_.empty()) {
        if (gSkinDeletedHook) gSkinDeletedHook(*retired_.back());
        retired_.pop_back();
    }
    std::lock_guard<std::mutex> watchHold(watchLock_);
    // Watchers are dropped without being sent anything.
    watched_.clear();
}

void SkinManager::watch(HWND window, UINT message)
{
    {
        std::lock_guard<std::mutex> hold(watchLock_);
        watched_[window] = message;
    }
    // Sent once at once so the window starts from the current skin; watching again replaces the
    // message.
    SendMessageW(window, message, 0, 0);
}

void SkinManager::unwatch(HWND window)
{
    std::lock_guard<std::mutex> hold(watchLock_);
    watched_.erase(window);
}

void SkinManager::sendToWatchers()
{
    // The copy lets handlers call watch or unwatch, which would otherwise deadlock on the
    // non-recursive watchLock_.
    std::map<HWND, UINT> copy;
    {
        std::lock_guard<std::mutex> hold(watchLock_);
        copy = watched_;
    }
    for (auto &entry : copy) {
        if (IsWindow(entry.first)) SendMessageW(entry.first, entry.second, 0, 0);
    }
}

#endif
