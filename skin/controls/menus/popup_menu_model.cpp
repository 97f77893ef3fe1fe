/*
 * Holds the window-free logic of the skinned popup menus. It reads mnemonics and splits texts at
 * the tab, moves the keyboard selection over items while skipping separators, and chooses the
 * picture list for an item. It also computes item and window sizes and places menus, submenus and
 * menu-bar menus inside a work area. MenuBand keeps the scrolled window of items: layout must run
 * first and resets the scroll to the top, after which scrollUp, scrollDown and ensureVisible move
 * the first shown item and itemAt reads it back.
 */
#include "popup_menu_model.h"

#include <algorithm>
#include <cwctype>

namespace {
// When fewer spare pixels than this remain for the arrows, one item fewer is shown.
constexpr int32_t kMinimumArrowArea = 10;
constexpr int32_t kTabBlanks = 4;
constexpr wchar_t kTab = L'\t';
}  // namespace

// A "&" in the last position is never examined. For example, "Save && &Exit" skips "&&" and gives
// 'E'.
wchar_t menuMnemonic(const std::wstring &text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] == L'&') {
            ++i;  // "&&" is a plain ampersand
            continue;
        }
        return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[i + 1])));
    }
    return 0;
}

// Cuts only at the first tab, so later tabs stay in the shortcut; without a tab the whole text is
// the name and the shortcut is empty.
MenuTextParts splitMenuText(const std::wstring &text)
{
    MenuTextParts parts;
    const size_t tab = text.find(kTab);
    parts.name = text.substr(0, tab);
    if (tab != std::wstring::npos) parts.shortcut = text.substr(tab + 1);
    return parts;
}

// An out-of-range `from` starts just past the end, so the first step lands on item 0 going down or
// on n-1 going up. The double modulo keeps the index non-negative, so 0 going up gives n-1. At
// most n steps are taken, so all separators give -1.
int nextMenuItem(const std::vector<MenuItem> &items, int from, int direction)
{
    const int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    int at = from;
    if (at < 0 || at >= n) at = direction > 0 ? -1 : n;
    for (int step = 0; step < n; ++step) {
        at = ((at + (direction > 0 ? 1 : -1)) % n + n) % n;
        if (!items[static_cast<size_t>(at)].separator()) return at;
    }
    return -1;
}

// The key is upper-cased like the stored mnemonics, and key 0 returns at once, so items without a
// mnemonic never match; the first match wins.
int findMnemonicItem(const std::vector<MenuItem> &items, wchar_t key, bool enabledOnly)
{
    const wchar_t wanted = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(key)));
    if (wanted == 0) return -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].mnemonic == wanted && (!enabledOnly || items[i].enabled())) return static_cast<int>(i);
    }
    return -1;
}

MenuImageKind menuImageKind(const MenuItem &item, bool hot)
{
    // A checked item shows no picture even when it is hot, because the check mark takes its
    // square.
    if (item.separator() || item.checked()) return MenuImageKind::kNone;
    if (hot) return MenuImageKind::kHot;
    return item.enabled() ? MenuImageKind::kNormal : MenuImageKind::kDisabled;
}

int32_t menuItemHeight(int32_t textHeight, int32_t iconSide, int32_t marginTop, int32_t marginBottom)
{
    // For example, text 16, icon 16 and margins 2 and 2 give 22.
    return std::max(textHeight, iconSide) + marginTop + marginBottom + 2;
}

SkinRect menuWindowSize(const std::vector<int32_t> &textWidths, int32_t blankWidth, const std::vector<bool> &hasTab,
                        const MenuMetrics &m)
{
    int32_t widest = 0;
    for (size_t i = 0; i < textWidths.size(); ++i) {
        // Missing hasTab entries count as no tab.
        const bool tab = i < hasTab.size() && hasTab[i];
        widest = std::max(widest, textWidths[i] + (tab ? kTabBlanks * blankWidth : 0));
    }
    // For example, widest 96, frame 1+1, margins 3+3 and item height 22 give 96+2+6+44+1 = 149;
    // five items give a height of 5 × 22 + 2 = 112.
    const int32_t width = widest + m.frameLeft + m.frameRight + m.marginLeft + m.marginRight + 2 * m.itemHeight + 1;
    const int32_t height = m.itemHeight * static_cast<int32_t>(textWidths.size()) + m.frameTop + m.frameBottom;
    return SkinRect{0, 0, width, height};
}

SkinRect placePopupMenu(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags, const SkinRect &area,
                        bool rightToLeft)
{
    using namespace track_flags;
    int32_t left = x;
    if ((flags & kCenterAlign) != 0) {
        left = x - width / 2;
    } else if (((flags & kRightAlign) != 0) != rightToLeft) {
        left = x - width;
    }
    int32_t top = y;
    if ((flags & kVCenterAlign) != 0) {
        top = y - height / 2;
    } else if ((flags & kBottomAlign) != 0) {
        top = y - height;
    }
    width = std::min(width, area.width());
    height = std::min(height, area.height());
    // A menu at x 1000 with width 200 in an area ending at 1024 moves to 824.
    left = std::max(area.left, std::min(left, area.right - width));
    top = std::max(area.top, std::min(top, area.bottom - height));
    return SkinRect{left, top, left + width, top + height};
}

SkinRect placeSubmenu(const SkinRect &item, int32_t width, int32_t height, const SkinRect &area, bool rightToLeft)
{
    int32_t left = rightToLeft ? item.left - width : item.right;
    int32_t top = item.top;
    // The height is capped at the area less two pixels, and the top is moved up so the bottom
    // stays one pixel inside the area, but not above area.top + 1.
    height = std::min(height, area.height() - 2);
    if (top + height > area.bottom - 1) {
        top = std::max(area.bottom - 1 - height, area.top + 1);
    }
    // A submenu passing the right edge flips to the item's other side, and the last clamp still
    // keeps it inside the area.
    if (!rightToLeft && left + width > area.right) {
        left = item.left - width;
    } else if (rightToLeft && left < area.left) {
        left = item.right;
    }
    width = std::min(width, area.width());
    left = std::max(area.left, std::min(left, area.right - width));
    return SkinRect{left, top, left + width, top + height};
}

SkinRect placeMenuBarPopup(const SkinRect &item, int32_t width, int32_t height, const SkinRect &area, bool rightToLeft)
{
    width = std::max(0, std::min(width, area.width() - 2));
    height = std::max(0, std::min(height, area.height() - 2));
    int32_t left = rightToLeft ? item.right - width : item.left;
    if (!rightToLeft && left + width > area.right) left = item.right - width;
    int32_t top = item.bottom;
    // For example, an item with bottom 700 and a 200-pixel menu in an area ending at 768 opens
    // above the item, at item.top - 200.
    if (top + height > area.bottom) top = item.top - height;
    left = std::max(left, area.left + 1);
    top = std::max(top, area.top + 1);
    return SkinRect{left, top, left + width, top + height};
}

// Resets the scroll to the first item. For example, 10 items of 20 pixels in 150 pixels show 7,
// and the 10 spare pixels give arrows of 5 and 5. In 145 pixels only 5 would be spare, so 6 items
// show with arrows of 12 and 13.
void MenuBand::layout(int32_t count, int32_t itemHeight, int32_t areaHeight)
{
    count_ = std::max(count, 0);
    itemHeight_ = std::max(itemHeight, 1);
    area_ = std::max(areaHeight, 0);
    first_ = 0;
    up_ = down_ = 0;
    if (area_ >= itemHeight_ * count_) {
        scrolling_ = false;
        visible_ = count_;
        return;
    }
    scrolling_ = true;
    visible_ = area_ / itemHeight_;
    if (visible_ > 0 && area_ % itemHeight_ < kMinimumArrowArea) --visible_;
    const int32_t leftover = area_ - visible_ * itemHeight_;
    up_ = leftover / 2;
    down_ = leftover - up_;
}

int32_t MenuBand::itemAt(int32_t y) const
{
    if (count_ == 0 || y < up_ || y >= up_ + visible_ * itemHeight_ || y >= area_) {
        return -1;
    }
    // The row under y is offset by the first shown item, and rows past the last item give -1.
    const int32_t index = (y - up_) / itemHeight_ + first_;
    return index < count_ ? index : -1;
}

bool MenuBand::scrollUp()
{
    if (!scrolling_ || first_ == 0) return false;
    --first_;
    return true;
}

bool MenuBand::scrollDown()
{
    if (!scrolling_ || first_ + visible_ >= count_) return false;
    ++first_;
    return true;
}

// The band moves the least: up to make the item first, or down to make it last.
void MenuBand::ensureVisible(int32_t index)
{
    if (!scrolling_ || index < 0 || index >= count_) return;
    if (index < first_) first_ = index;
    if (index >= first_ + visible_) first_ = index - visible_ + 1;
}
