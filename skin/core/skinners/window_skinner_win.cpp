// The window skinner base and skin parts (Windows).
#ifdef _WIN32
#include <windows.h>

#include "fwsubclass.h"
#include "skin_definitions.h"
#include "skin_manager.h"
#include "skin_repository.h"
#include "window_skinner.h"

const wchar_t kSkinObjectProperty[] = L"OBJECT";

namespace {

// Edits and rich edits share one skinner, whose type code is the rich edit's.
bool isEditSkinner(int32_t typeCode) { return typeCode == kSkinEdit || typeCode == kSkinRichEdit; }
// With no maker registered, buildParts still reads the caption-text flag but builds no parts.
SkinPartMaker gPartMaker = nullptr;

// Used after attaching: invalidates and erases the frame and client and repaints them at once.
constexpr UINT kRedrawFlags = RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;
// SWP_FRAMECHANGED makes the window recompute its non-client area without moving, sizing,
// reordering or activating it; detach uses it so the window's own frame comes back.
constexpr UINT kFrameChangedFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
}  // namespace

void setSkinPartMaker(SkinPartMaker maker) { gPartMaker = maker; }

namespace {
// Every hook starts null, and each use checks it, so parts show no tooltip until
// setSkinPartTooltipHooks is called.
SkinPartTooltipHooks gTooltipHooks;
}  // namespace

void setSkinPartTooltipHooks(const SkinPartTooltipHooks &hooks) { gTooltipHooks = hooks; }
const SkinPartTooltipHooks &skinPartTooltipHooks() { return gTooltipHooks; }

// ---- SkinPart

SkinPart::~SkinPart()
{
    // The tooltip window must not keep a pointer to a part that is gone.
    if (gTooltipHooks.hide) gTooltipHooks.hide(this);
}

SkinObject *SkinPart::tooltipDefinition()
{
    SkinRepository *skin = SkinManager::instance().currentSkin();
    // With no current skin, the tooltip is armed with a null look.
    return skin ? skin->findObjectByType(kSkinTooltip) : nullptr;
}

void SkinPart::hideTooltip()
{
    if (gTooltipHooks.hide) gTooltipHooks.hide(this);
}

void SkinPart::showTooltip()
{
    if (tooltip_.empty() || gTooltipHooks.show == nullptr) return;
    // The virtual tooltipText may compose the text; the temporary string lives only for this call,
    // so the hook must copy it.
    gTooltipHooks.show(this, tooltipDefinition(), tooltipText(0, 0).c_str());
}

SkinObject *SkinPart::setSkin(SkinObject *definition)
{
    SkinObject *previous = definition_;
    definition_ = definition;
    return previous;
}

std::wstring SkinPart::tooltipText(int, int) { return tooltip_; }

// A null text clears the tooltip, so showTooltip then does nothing.
void SkinPart::setTooltipText(const wchar_t *text) { tooltip_ = text ? text : L""; }

// ---- WindowSkinner

WindowSkinner::WindowSkinner() = default;

WindowSkinner::~WindowSkinner()
{
    // Neither the container nor the children may keep a pointer to a deleted skinner.
    if (container_ != nullptr) {
        // The container removes every map entry that points here, not only the one for window_.
        container_->forgetSkinner(this);
    }
    for (auto &entry : children_) {
        // Children are only unlinked, not deleted, because the manager owns them.
        if (entry.second->container_ == this) {
            entry.second->container_ = nullptr;
        }
    }
    if (region_ != nullptr) {
        DeleteObject(region_);
    }
    // Parts may outlive the skinner through other shared owners; dropParts leaves them with a null
    // owner.
    dropParts();
}

void WindowSkinner::paint(HDC dc)
{
    drawFrame(dc, false);
    eraseBackground(dc, 0);
}

int32_t WindowSkinner::typeCode() const { return definition_ ? definition_->type() : 0; }

void WindowSkinner::repaintNonClient(const RECT &rect)
{
    if (window_ == nullptr) {
        return;
    }
    RECT w{};
    GetWindowRect(window_, &w);
    // The part's rectangle is in window coordinates and WM_NCPAINT takes a screen region, so the
    // window's top-left is added: a window at (100,50) and a rect (0,0,200,30) give
    // (100,50,300,80).
    HRGN region = CreateRectRgn(rect.left + w.left, rect.top + w.top, rect.right + w.left, rect.bottom + w.top);
    SendMessageW(window_, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    // SendMessageW has returned, so the handler is done with the region.
    DeleteObject(region);
}

void WindowSkinner::dropParts()
{
    // A part still held elsewhere, for example during its notification, can see through a null
    // owner that it was let go.
    for (auto &part : parts_) part->owner = nullptr;
    parts_.clear();
}

void WindowSkinner::buildParts()
{
    dropParts();
    if (definition_ == nullptr) {
        return;
    }
    for (auto &entry : definition_->children()) {
        SkinObject *child = entry.second.get();
        if (child->type() == kSkinCaptionStatic && static_cast<CaptionStaticDefinition *>(child)->kind ==
                                                        CaptionStaticDefinition::kWindowText) {
            // A caption static that draws the window text means the skinner itself draws no
            // caption text; setSkin resets the flag before each build.
            captionText_ = false;
        }
        if (gPartMaker == nullptr) {
            continue;
        }
        // The maker answers null for definitions that have no part, and the owner and definition
        // are set here rather than by the maker.
        std::shared_ptr<SkinPart> part = gPartMaker(this, child);
        if (part) {
            part->owner = this;
            part->setSkin(child);
            parts_.push_back(std::move(part));
        }
    }
}

SkinObject *WindowSkinner::setSkin(SkinObject *definition)
{
    SkinObject *previous = SkinPart::setSkin(definition);
    // Parts go before the flags are re-read; with a null definition the previous region flag, key
    // colour and caption flag are kept and no parts are built.
    dropParts();
    if (definition != nullptr) {
        const ApplicationDefinition *app = definition->owner() ? definition->owner()->application() : nullptr;
        regionFlag_ = app != nullptr && app->regions != 0;
        keyColor_ = app != nullptr ? app->skinKeyColor() : 0x00FF00FF;
        captionText_ = true;
        buildParts();
    }
    SetRectEmpty(&textRect_);
    if (window_ != nullptr) {
        // Children are re-skinned against the new definition; with a null container, skinChild
        // falls back to the skin's first object of each type.
        skinChildren(window_, definition);
    }
    return previous;
}

bool WindowSkinner::attach(HWND window)
{
    // A second attach fails while the first is still in place.
    if (window == nullptr || !IsWindow(window) || attached_) {
        return false;
    }
    window_ = window;
    // Children are skinned before this skinner joins the window's subclass links.
    skinChildren(window, definition_);
    SetPropW(window, kSkinObjectProperty, this);
    // If joining the links fails, the property and window_ are undone, but children already
    // skinned stay in children_.
    if (!fwAddSubclass(window, &WindowSkinner::subclassProc, this)) {
        RemovePropW(window, kSkinObjectProperty);
        window_ = nullptr;
        return false;
    }
    attached_ = true;
    if (definition_ != nullptr) {
        // Without a definition the window is not redrawn, yet it still gets WM_SYSCOLORCHANGE.
        RedrawWindow(window, nullptr, nullptr, kRedrawFlags);
    }
    SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
    return true;
}

void WindowSkinner::detach()
{
    if (window_ == nullptr) {
        return;
    }
    HWND window = window_;
    unskinChildren(window);
    // Children the walk did not reach (no longer children of the window) go too.
    while (!children_.empty()) {
        HWND child = children_.begin()->first;
        children_.erase(children_.begin());
        SkinManager::instance().detachWindow(child, false);
    }
    // A skinner that never attached, or was released, only forgets its window.
    if (!attached_) {
        window_ = nullptr;
        return;
    }
    // A destroyed window's region is not touched.
    if (!destroyed_ && region_ != nullptr) {
        SetWindowRgn(window, nullptr, FALSE);
        DeleteObject(region_);
        region_ = nullptr;
    }
    fwRemoveSubclass(window, &WindowSkinner::subclassProc, this);
    attached_ = false;
    if (!destroyed_) {
        SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
    }
    // The property is removed only while it still names this skinner, so another skinner's
    // property stays.
    if (GetPropW(window, kSkinObjectProperty) == this) {
        RemovePropW(window, kSkinObjectProperty);
    }
    window_ = nullptr;
}

void WindowSkinner::release()
{
    // Set first, so a later detach makes no calls on the dying window.
    destroyed_ = true;
    if (window_ != nullptr && attached_) {
        fwRemoveSubclass(window_, &WindowSkinner::subclassProc, this);
        if (GetPropW(window_, kSkinObjectProperty) == this) {
            RemovePropW(window_, kSkinObjectProperty);
        }
    }
    attached_ = false;
    // The children are destroyed with the window; their own clean-up forgets them here.
    for (auto &entry : children_) {
        if (entry.second->container_ == this) {
            entry.second->container_ = nullptr;
        }
    }
    // The children are cleared without being detached, because their own clean-up runs with the
    // window's destruction.
    children_.clear();
    window_ = nullptr;
}

LRESULT WindowSkinner::callPrevious(UINT message, WPARAM wp, LPARAM lp)
{
    // Also called outside this window's messages (detaching, repainting on a skin change).
    return fwCallBelow(window_, &WindowSkinner::subclassProc, this, message, wp, lp);
}

LRESULT WindowSkinner::subclassProc(HWND window, UINT message, WPARAM wp, LPARAM lp, void *data)
{
    auto *self = static_cast<WindowSkinner *>(data);
    // A message for a window other than the one this skinner now holds passes straight down.
    if (self->window_ != window) {
        return fwDefSubclassProc(window, message, wp, lp);
    }
    return self->windowProc(message, wp, lp);
}

void WindowSkinner::onNcDestroy()
{
    destroyed_ = true;
    // The manager releases and deletes this skinner: nothing of it is touched afterwards.
    HWND window = window_;
    SkinManager::instance().detachWindow(window, true);
    fwDefSubclassProc(window, WM_NCDESTROY, 0, 0);
}

LRESULT WindowSkinner::windowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_SHOWWINDOW:
        onShowWindow(wp != 0, static_cast<int>(lp));
        return callPrevious(message, wp, lp);
    case WM_NCDESTROY:
        onNcDestroy();
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        // lp is the control's handle; only an edit or list box that this skinner skinned answers
        // its own colours.
        auto found = children_.find(reinterpret_cast<HWND>(lp));
        const bool ours = found != children_.end() &&
                          (message == WM_CTLCOLOREDIT ? isEditSkinner(found->second->typeCode())
                                                      : found->second->typeCode() == kSkinListBox);
        if (ours) {
            // The message goes to the control itself, whose skinner handles it.
            return SendMessageW(found->first, message, wp, lp);
        }
        return callPrevious(message, wp, lp);
    }
    case WM_SKIN_CONTROL_DESTROYED:
        // wParam carries the handle of the destroyed control.
        forgetChild(reinterpret_cast<HWND>(wp));
        return 0;
    case WM_SKIN_MENU_RELAY:
        return onMenuRelay(wp, lp);
    default:
        return callPrevious(message, wp, lp);
    }
}

void WindowSkinner::forgetChild(HWND child) { children_.erase(child); }

void WindowSkinner::forgetSkinner(const WindowSkinner *child)
{
    for (auto it = children_.begin(); it != children_.end();) {
        // Removes every entry that maps to that skinner.
        it = it->second == child ? children_.erase(it) : std::next(it);
    }
}

SkinObject *WindowSkinner::findControlObject(SkinObject *container, int32_t controlId, int32_t type)
{
    return container ? container->findChildByTypeAndId(type, controlId) : nullptr;
}

bool WindowSkinner::skinChild(HWND child, SkinObject *container)
{
    // Descendants are handled first and recorded in this skinner's map, not in the child's.
    for (HWND grandchild = GetWindow(child, GW_CHILD); grandchild != nullptr; grandchild = GetWindow(grandchild, GW_HWNDNEXT)) {
        skinChild(grandchild, container);
    }
    SkinManager &manager = SkinManager::instance();
    const int32_t type = manager.classifyWindow(child);
    if (type == kSkinNone) {
        return false;
    }
    // A link window has a skinner of its own but is drawn from a Static definition.
    const int32_t code = type == kSkinLinkWnd ? kSkinStatic : type;
    // The container's object with this type and control id wins; otherwise the skin's first object
    // of the type is used.
    SkinObject *object = findControlObject(container, GetDlgCtrlID(child), code);
    if (object == nullptr && manager.currentSkin() != nullptr) {
        object = manager.currentSkin()->findObjectByType(code);
    }
    auto known = children_.find(child);
    if (known == children_.end()) {
        // A control type with no object in the skin stays unskinned, yet still answers true.
        if (object != nullptr) {
            WindowSkinner *skinner = manager.makeControlSkinner(type, this);
            if (skinner != nullptr) {
                if (manager.registerSkinner(skinner, child)) {
                    // The definition and container are set before attach, so attach skins and
                    // redraws the control with its definition.
                    skinner->setSkin(object);
                    skinner->setContainer(this);
                    children_[child] = skinner;
                    // A control that stays unskinned (excluded by its parent, or a style the
                    // skinner leaves alone) keeps no skinner.
                    if (!skinner->attach(child)) {
                        children_.erase(child);
                        manager.detachWindow(child, false);
                    }
                } else {
                    delete skinner;
                }
            }
        }
        return true;
    }
    // A known child whose skinner still has this window takes the new definition; otherwise the
    // entry is dropped, and the child is detached only when the skin has no object for it.
    if (object != nullptr && known->second->window() == child) {
        known->second->setSkin(object);
    } else {
        children_.erase(known);
        if (object == nullptr) {
            manager.detachWindow(child, false);
        }
    }
    return true;
}

void WindowSkinner::skinChildren(HWND window, SkinObject *container)
{
    // Only direct children are walked; skinChild reaches deeper levels.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        skinChild(child, container);
    }
}

void WindowSkinner::unskinChildren(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        // Depth-first: each descendant is forgotten and detached before its parent.
        unskinChildren(child);
        children_.erase(child);
        SkinManager::instance().detachWindow(child, false);
    }
}

LRESULT WindowSkinner::ctlColorStatic(HDC dc, HWND control)
{
    WindowSkinner *skinner = SkinManager::instance().findSkinner(control);
    if (skinner == nullptr) {
        // An unskinned static gets a transparent background and the null brush, so the parent's
        // background shows through.
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    if (skinner->typeCode() == kSkinStatic) {
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    if (isEditSkinner(skinner->typeCode())) {
        // A skinned edit answers its own static colour.
        return SendMessageW(control, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    }
    return callPrevious(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
}

#endif
