/*
 * Lays out a window's top-level menu items in rows that wrap inside the bar, and tracks which item
 * is hot or open and the state of a maximised MDI child's buttons as the mouse, the hover timer
 * and the keyboard act on them. setEntries builds the items, setMetrics supplies the margins, and
 * layout places the items through flow. The hit tests read the rectangles that layout stores, so
 * layout must run before pointer input is fed in. hot_ and open_ index items_, with -1 for none,
 * and every outward effect (popups, commands, the timer, repaints) goes through the MenuBarActions
 * reference, which must outlive the model.
 */
#include "menu_bar_model.h"

#include <algorithm>

namespace {

constexpr char16_t kMnemonicMark = u'&';
// Latin-1's upper-case letters, and the one sign among them.
constexpr char16_t kLatinUpperFirst = 0xC0;
constexpr char16_t kLatinUpperLast = 0xDE;
constexpr char16_t kMultiplicationSign = 0xD7;
// Upper and lower case differ by this amount in both ranges, e.g. 'A' (0x41) to 'a' (0x61) and
// 0xC0 to 0xE0; 0xD7 is skipped because 0xF7 is the division sign, not a letter.
constexpr char16_t kCaseOffset = 0x20;

// A nine-grid that is not set adds no margin.
SkinRect marginsOf(const SkinNineGrid &grid) { return grid.isSet() ? grid.margins : SkinRect{0, 0, 0, 0}; }

}  // namespace

MenuBarMetrics menuBarMetrics(const MenuBarDefinition &d)
{
    MenuBarMetrics m;
    m.barMargins = marginsOf(d.background);
    const SkinRect hot = marginsOf(d.hotItem);
    const SkinRect open = marginsOf(d.openItem);
    // Each side takes the larger margin so that either state's frame fits around the text, e.g.
    // hot left 3 and open left 5 give a left padding of 5.
    m.itemPadding = SkinRect{std::max(hot.left, open.left), std::max(hot.top, open.top), std::max(hot.right, open.right),
                             std::max(hot.bottom, open.bottom)};
    return m;
}

char16_t foldMenuCharacter(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + kCaseOffset);
    if (c >= kLatinUpperFirst && c <= kLatinUpperLast && c != kMultiplicationSign)
        return static_cast<char16_t>(c + kCaseOffset);
    return c;
}

char16_t menuMnemonic(const std::u16string &text)
{
    // Stopping at size-1 means a trailing '&' has no character and yields 0; e.g. "Save &&As
    // &File" skips "&&" and answers 'f'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != kMnemonicMark) continue;
        if (text[i + 1] == kMnemonicMark) {
            // Together with the loop's ++i, this steps past both ampersands.
            ++i;  // a literal ampersand
            continue;
        }
        return foldMenuCharacter(text[i + 1]);
    }
    return 0;
}

MenuBarModel::MenuBarModel(MenuBarActions &actions) : actions_(actions) { mdiStates_.fill(MdiButtonState::Normal); }

void MenuBarModel::setEntries(const std::vector<MenuBarEntry> &entries)
{
    // The open item is closed while items_ still holds it, because closeOpen indexes items_
    // through open_.
    closeOpen();
    if (hot_ >= 0) actions_.setHoverTimer(false);
    hot_ = -1;
    items_.clear();
    // position keeps the index in the full menu, separators included, while items_ is indexed
    // without them; setItemEnabled takes the items_ index.
    for (size_t position = 0; position < entries.size(); ++position) {
        if (entries[position].text.empty()) continue;
        Item item;
        item.entry = entries[position];
        item.position = static_cast<int32_t>(position);
        item.mnemonic = menuMnemonic(item.entry.text);
        items_.push_back(item);
    }
}

void MenuBarModel::setItemEnabled(size_t item, bool enabled)
{
    // An index past the end is ignored.
    if (item < items_.size()) items_[item].entry.enabled = enabled;
}

SkinSize MenuBarModel::itemSize(const Item &item) const
{
    const SkinRect &pad = metrics_.itemPadding;
    return SkinSize{item.entry.textExtent.width + pad.left + pad.right,
                    item.entry.textExtent.height + pad.top + pad.bottom};
}

int32_t MenuBarModel::tallestItem() const
{
    int32_t tallest = 0;
    for (const Item &item : items_) tallest = std::max(tallest, itemSize(item).height);
    return tallest;
}

int32_t MenuBarModel::flow(int32_t innerLeft, int32_t innerRight, bool mdiButtons,
                           std::vector<std::pair<int32_t, int32_t>> *places) const
{
    const int32_t rowStart = innerLeft + (mdiButtons ? kMenuItemsInsetWithMdi : kMenuItemsInset);
    int32_t x = rowStart;
    int32_t row = 0;
    for (const Item &item : items_) {
        const int32_t width = itemSize(item).width;
        // An item wider than the whole bar still gets a row of its own.
        if (x + width > innerRight && x > rowStart) {
            ++row;
            x = rowStart;
        }
        if (places) places->emplace_back(x, row);
        x += width;
    }
    // When the last row cannot also hold the MDI buttons' room, they get a row of their own.
    if (mdiButtons && x + kMdiButtonsRoom > innerRight) ++row;
    return row + 1;
}

int32_t MenuBarModel::heightForWidth(int32_t width, bool mdiButtons) const
{
    if (items_.empty()) return 0;
    const SkinRect &m = metrics_.barMargins;
    // Only the count of rows matters here, so the bar is measured from 0. Example: top 2, bottom
    // 3, 2 rows and a tallest item of 20 give 2 + 2*22 + 3 = 49.
    const int32_t rows = flow(m.left, width - m.right, mdiButtons, nullptr);
    return m.top + rows * (tallestItem() + kMenuRowGap) + m.bottom;
}

SkinRect MenuBarModel::layout(int32_t left, int32_t top, int32_t right, bool mdiButtons)
{
    // Without items, no MDI buttons are shown, so mdiButtonAt answers -1.
    mdiShown_ = mdiButtons && !items_.empty();
    bar_ = SkinRect{left, top, right, top + heightForWidth(right - left, mdiShown_)};
    if (items_.empty()) return bar_;
    const SkinRect &m = metrics_.barMargins;
    const int32_t innerLeft = left + m.left;
    const int32_t innerRight = right - m.right;
    const int32_t innerTop = top + m.top;
    const int32_t rowHeight = tallestItem() + kMenuRowGap;
    std::vector<std::pair<int32_t, int32_t>> places;
    const int32_t rows = flow(innerLeft, innerRight, mdiShown_, &places);
    for (size_t i = 0; i < items_.size(); ++i) {
        const int32_t rowTop = innerTop + places[i].second * rowHeight;
        // Every item spans the full row height, not its own height.
        items_[i].rect = SkinRect{places[i].first, rowTop, places[i].first + itemSize(items_[i]).width, rowTop + rowHeight};
    }
    // Cleared first so that no rectangles are left over from a layout that showed the buttons.
    mdiRects_.fill(SkinRect{0, 0, 0, 0});
    if (mdiShown_) {
        // Centres the buttons in a row, e.g. a row of 22 gives an inset of 3. The system icon goes
        // at the left of the first row; close, restore and minimise go right-aligned in the last
        // row, 18 apart.
        const int32_t inset = (rowHeight - kMdiButtonSize) / 2;
        const int32_t firstTop = innerTop + inset;
        const int32_t lastTop = innerTop + (rows - 1) * rowHeight + inset;
        const auto square = [](int32_t x, int32_t y) { return SkinRect{x, y, x + kMdiButtonSize, y + kMdiButtonSize}; };
        mdiRects_[kMdiSystemIcon] = square(innerLeft + kMdiSystemIconInset, firstTop);
        const int32_t closeLeft = innerRight - kMdiButtonSize;
        mdiRects_[kMdiClose] = square(closeLeft, lastTop);
        mdiRects_[kMdiRestore] = square(closeLeft - kMdiButtonStep, lastTop);
        mdiRects_[kMdiMinimize] = square(closeLeft - 2 * kMdiButtonStep, lastTop);
    }
    return bar_;
}

int32_t MenuBarModel::itemAt(SkinPoint point) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (skinRectContains(items_[i].rect, point)) return static_cast<int32_t>(i);
    return -1;
}

int32_t MenuBarModel::mdiButtonAt(SkinPoint point) const
{
    if (!mdiShown_) return -1;
    for (int b = 0; b < kMdiButtonCount; ++b)
        if (skinRectContains(mdiRects_[b], point)) return b;
    return -1;
}

bool MenuBarModel::usable(int32_t item) const
{
    // Also covers -1 and out-of-range indices, so callers can pass hit-test results straight in.
    return item >= 0 && item < static_cast<int32_t>(items_.size()) && items_[item].entry.enabled;
}

void MenuBarModel::setHot(int32_t item)
{
    // The open item keeps its Open state when the hot mark leaves it.
    if (hot_ >= 0 && hot_ != open_) items_[hot_].state = MenuItemState::Normal;
    hot_ = item;
    if (hot_ >= 0) items_[hot_].state = MenuItemState::Hot;
}

void MenuBarModel::closeOpen()
{
    if (open_ < 0) return;
    const int32_t item = open_;
    // open_ is cleared before closePopup is called, so inMenuMode() already answers false during
    // that call.
    open_ = -1;
    items_[item].state = MenuItemState::Normal;
    actions_.closePopup(static_cast<size_t>(item));
}

void MenuBarModel::open(int32_t item)
{
    // The item must be a valid index; it stops being hot as it becomes open.
    setHot(-1);
    open_ = item;
    items_[item].state = MenuItemState::Open;
    actions_.setHoverTimer(false);
    if (!actions_.openPopup(static_cast<size_t>(item))) {
        // Nothing could be shown: the item stays hot instead of leaving the bar in menu mode.
        open_ = -1;
        setHot(item);
        actions_.setHoverTimer(true);
    }
    actions_.repaint();
}

void MenuBarModel::clickItem(int32_t item)
{
    // initMenu is sent only when a session starts with no item open; switching from one open item
    // to another does not send it again.
    if (open_ >= 0) {
        closeOpen();
    } else {
        actions_.initMenu();
    }
    if (items_[item].entry.hasSubmenu) {
        open(item);
        return;
    }
    // A command item is returned to Normal and repainted before its command runs.
    setHot(-1);
    items_[item].state = MenuItemState::Normal;
    actions_.setHoverTimer(false);
    actions_.repaint();
    actions_.runCommand(items_[item].entry.commandId);
}

void MenuBarModel::buttonDown(SkinPoint point)
{
    const int32_t item = itemAt(point);
    if (usable(item)) {
        // Clicking the open item closes its menu and leaves the item hot under the pointer.
        if (item == open_) {
            closeOpen();
            setHot(item);
            actions_.repaint();
            actions_.setHoverTimer(true);
        } else {
            clickItem(item);
        }
        return;
    }
    // A press on a disabled item or outside the items closes any open menu, then falls through to
    // the MDI buttons.
    if (open_ >= 0) {
        closeOpen();
        actions_.setHoverTimer(false);
        actions_.repaint();
    }
    const int32_t button = mdiButtonAt(point);
    // The system icon acts on the press; the other buttons only become Pressed here and act on
    // release.
    if (button == kMdiSystemIcon) {
        actions_.openChildSystemMenu();
    } else if (button >= 0) {
        mdiStates_[button] = MdiButtonState::Pressed;
        actions_.repaint();
    }
}

void MenuBarModel::buttonUp(SkinPoint point)
{
    const int32_t button = mdiButtonAt(point);
    // A button acts only if the release lands on the same button that is still Pressed.
    if (button < 0 || button == kMdiSystemIcon || mdiStates_[button] != MdiButtonState::Pressed) {
        // A press that ends elsewhere presses nothing.
        for (auto &s : mdiStates_)
            if (s == MdiButtonState::Pressed) s = MdiButtonState::Normal;
        return;
    }
    mdiStates_[button] = MdiButtonState::Hot;
    actions_.repaint();
    actions_.mdiButtonReleased(static_cast<MdiButtonIndex>(button));
}

void MenuBarModel::setMdiStates(int32_t hotButton)
{
    for (int b = 0; b < kMdiButtonCount; ++b) {
        // A pressed button stays pressed while the pointer is over it; every other button,
        // including a pressed one the pointer has left, becomes Normal.
        if (b == hotButton && mdiStates_[b] == MdiButtonState::Pressed) continue;
        mdiStates_[b] = b == hotButton ? MdiButtonState::Hot : MdiButtonState::Normal;
    }
}

void MenuBarModel::pointerMove(SkinPoint point)
{
    const int32_t item = itemAt(point);
    if (usable(item)) {
        if (item == open_) return;
        // With a menu open, moving onto another item switches menus: a submenu item opens, while a
        // command item just becomes hot.
        if (open_ >= 0) {
            closeOpen();
            if (items_[item].entry.hasSubmenu) {
                open(item);
                return;
            }
        } else if (item == hot_) {
            return;
        }
        setHot(item);
        setMdiStates(-1);
        actions_.setHoverTimer(true);
        actions_.repaint();
        return;
    }
    // While a menu is open, moving off the items changes nothing.
    if (open_ >= 0) return;
    setHot(-1);
    const int32_t button = mdiButtonAt(point);
    setMdiStates(button);
    actions_.setHoverTimer(button >= 0);
    actions_.repaint();
}

void MenuBarModel::hoverTick(SkinPoint pointer)
{
    // The timer keeps ticking while the pointer is over an item or an MDI button; once it is off
    // both, the hot marks clear and the timer stops.
    if (itemAt(pointer) >= 0 || mdiButtonAt(pointer) >= 0) return;
    setHot(-1);
    setMdiStates(-1);
    actions_.setHoverTimer(false);
    actions_.repaint();
}

int32_t MenuBarModel::step(int32_t from, int32_t direction) const
{
    const int32_t count = static_cast<int32_t>(items_.size());
    int32_t at = from;
    for (int32_t tried = 0; tried < count; ++tried) {
        if (at < 0) {
            at = direction > 0 ? 0 : count - 1;
        } else {
            // Adding count keeps the remainder non-negative going left: from 0 with direction -1
            // gives (0-1+4)%4 = 3 for four items; from 3 going right gives 0.
            at = (at + direction + count) % count;
        }
        if (usable(at)) return at;
    }
    // No item is usable.
    return -1;
}

bool MenuBarModel::key(MenuBarKey key, char16_t character, bool alt)
{
    switch (key) {
    // F10 is taken without changing any state.
    case MenuBarKey::F10: return true;
    case MenuBarKey::Left:
    case MenuBarKey::Right: {
        const int32_t from = open_ >= 0 ? open_ : hot_;
        const int32_t to = step(from, key == MenuBarKey::Right ? 1 : -1);
        // to == from means the current item is the only usable one; the key is still taken.
        if (to < 0 || to == from) return to >= 0;
        if (items_[to].entry.hasSubmenu) {
            clickItem(to);
        } else {
            // Moving onto a command item shows it; only a click or its mnemonic runs it.
            closeOpen();
            setHot(to);
            actions_.setHoverTimer(false);
            actions_.repaint();
        }
        return true;
    }
    case MenuBarKey::Character: {
        if (!alt) return false;
        const char16_t wanted = foldMenuCharacter(character);
        for (size_t i = 0; i < items_.size(); ++i) {
            // Checking for a mnemonic of 0 stops a 0 character from matching items that have none.
            // The first enabled match wins, and the mnemonic of the item that is already open is
            // taken without clicking it again.
            if (items_[i].mnemonic == 0 || items_[i].mnemonic != wanted || !items_[i].entry.enabled) continue;
            if (static_cast<int32_t>(i) != open_) clickItem(static_cast<int32_t>(i));
            return true;
        }
        return false;
    }
    }
    return false;
}

void MenuBarModel::endMenuMode()
{
    // Nothing happens when no item is open.
    if (open_ < 0) return;
    closeOpen();
    actions_.repaint();
}
