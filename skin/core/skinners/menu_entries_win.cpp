/*
 * Reads a menu's top-level items by position into MenuBarEntry records for the bar's model: each
 * record holds the text, whether the item opens a submenu, its command id, its enabled state and
 * the size of its drawn text. readMenuBarEntries selects the given font into the context for the
 * whole walk and restores the previous object afterwards. refreshMenuBarEnabled later re-reads
 * only the enabled flag at each model item's stored position, so those positions must still match
 * the menu.
 */
#include "menu_entries.h"

std::wstring menuItemText(HMENU menu, int position)
{
    wchar_t buffer[kMenuTextCapacity + 1] = {};
    // The buffer has room for the terminator; longer texts come back cut to kMenuTextCapacity
    // characters, and a separator returns 0, giving an empty string.
    const int length = GetMenuStringW(menu, static_cast<UINT>(position), buffer, kMenuTextCapacity + 1, MF_BYPOSITION);
    return length > 0 ? std::wstring(buffer, static_cast<size_t>(length)) : std::wstring();
}

bool menuItemEnabled(HMENU menu, int position)
{
    const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // GetMenuState answers -1 when no item is at the position; that case counts as disabled.
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

SkinSize menuTextExtent(HDC dc, const std::wstring &text)
{
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only measures, growing the empty rectangle to the text's size; without
    // DT_NOPREFIX a mnemonic's ampersand is not measured.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return SkinSize{r.right - r.left, r.bottom - r.top};
}

std::vector<MenuBarEntry> readMenuBarEntries(HMENU menu, HDC dc, HFONT font)
{
    std::vector<MenuBarEntry> entries;
    const int count = menu ? GetMenuItemCount(menu) : 0;
    // A null menu or a failed count (-1) gives no entries and leaves the context's font alone.
    if (count <= 0) return entries;
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    for (int position = 0; position < count; ++position) {
        MenuBarEntry e;
        const std::wstring text = menuItemText(menu, position);
        e.text.assign(text.begin(), text.end());
        HMENU submenu = GetSubMenu(menu, position);
        e.hasSubmenu = submenu != nullptr;
        e.commandId = submenu ? 0 : GetMenuItemID(menu, position);
        e.enabled = menuItemEnabled(menu, position);
        // Separators keep the default extent.
        if (!text.empty()) e.textExtent = menuTextExtent(dc, text);
        entries.push_back(e);
    }
    if (previous) SelectObject(dc, previous);
    return entries;
}

void refreshMenuBarEnabled(MenuBarModel &model, HMENU menu)
{
    const auto &items = model.items();
    for (size_t i = 0; i < items.size(); ++i) model.setItemEnabled(i, menuItemEnabled(menu, items[i].position));
}
