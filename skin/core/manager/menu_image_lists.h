// The pictures a popup menu draws beside its commands: a normal, a highlighted and a disabled
// image list (of one icon size; not owned, the creator keeps them while the menu is shown) and
// the image of each command in them. Whoever creates a menu hands them over (a menu bar to the
// menus of its items, a menu to its submenus), and each submenu gets a copy.
#ifndef WORDMERE_SKIN_CORE_MENU_IMAGE_LISTS_H
#define WORDMERE_SKIN_CORE_MENU_IMAGE_LISTS_H

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <map>

struct MenuImageLists {
    HIMAGELIST normal = nullptr;
    HIMAGELIST hot = nullptr;
    HIMAGELIST disabled = nullptr;
    // Command id to image index (the same index in the three lists).
    std::map<uint32_t, int32_t> imageOf;
};

#endif
