// The popup menus' window-free rules: mnemonics and drawn texts, keyboard moves over
// separators, the image list of each item state, sizes, placement against the work area, and
// the scrolled band of a long menu with the item at a point (none in the arrow areas).
#include <gtest/gtest.h>

#include "popup_menu_model.h"

namespace {

// Builds a MenuItem the way the model sees real items: the mnemonic comes from menuMnemonic on the
// same text, so each case below checks the parsing rule rather than a hand-set value.
MenuItem item(const wchar_t *text, uint32_t state = 0, bool submenu = false)
{
    MenuItem m;
    m.text = text;
    m.state = state;
    m.mnemonic = menuMnemonic(text);
    m.hasSubmenu = submenu;
    return m;
}

TEST(PopupMenuText, MnemonicsAndDrawnParts)
{
    // The mnemonic is the character after a single "&", in upper case ("Save &as" gives 'A'). "&&"
    // stands for a literal ampersand, so "&&x &y" gives 'Y' and "&&&z" gives 'Z'. A trailing "&"
    // or no "&" gives 0.
    struct {
        const wchar_t *text;
        wchar_t mnemonic;
    } cases[] = {{L"&File", L'F'},        {L"Save &as", L'A'}, {L"Fish && Chips", 0}, {L"&&x &y", L'Y'},
                 {L"a&", 0},             {L"&&&z", L'Z'},     {L"plain", 0},        {L"", 0}};
    for (const auto &c : cases) {
        // Each wide character is narrowed one by one for the failure message, which reads
        // correctly only because every case text is ASCII.
        EXPECT_EQ(menuMnemonic(c.text), c.mnemonic) << std::string(c.text, c.text + wcslen(c.text));
    }
    // The name keeps its ampersands; only the tab separates it from the shortcut.
    const MenuTextParts parts = splitMenuText(L"&Copy\tCtrl+C");
    EXPECT_EQ(parts.name, L"&Copy");
    EXPECT_EQ(parts.shortcut, L"Ctrl+C");
    EXPECT_TRUE(splitMenuText(L"Exit").shortcut.empty());
}

TEST(PopupMenuItems, KindsKeyboardMovesAndMnemonics)
{
    using namespace menu_state;
    const std::vector<MenuItem> items = {item(L"&Open"), item(L"", kSeparator), item(L"&Print", kGrayed),
                                         item(L"&More", kPopup, true), item(L"", kSeparator), item(L"E&xit")};
    EXPECT_TRUE(items[1].separator());
    EXPECT_FALSE(items[3].separator()) << "a submenu header is no separator";
    EXPECT_FALSE(items[2].givesCommand());
    EXPECT_FALSE(items[3].givesCommand());
    EXPECT_TRUE(items[5].givesCommand());

    // A current index of -1 means nothing is selected: forward starts at the first item, backward
    // at the last.
    EXPECT_EQ(nextMenuItem(items, -1, +1), 0);
    EXPECT_EQ(nextMenuItem(items, -1, -1), 5);
    // From item 0, item 1 is a separator and is passed over; the greyed item 2 can still be
    // selected.
    EXPECT_EQ(nextMenuItem(items, 0, +1), 2) << "separators are skipped, disabled items are not";
    EXPECT_EQ(nextMenuItem(items, 5, +1), 0) << "wraps at the end";
    EXPECT_EQ(nextMenuItem(items, 0, -1), 5) << "wraps at the start";
    // With no item that can be selected, the answer is -1, whether the list holds only separators
    // or is empty.
    EXPECT_EQ(nextMenuItem({item(L"", kSeparator)}, -1, +1), -1);
    EXPECT_EQ(nextMenuItem({}, -1, +1), -1);

    // Lower-case 'x' finds "E&xit", whose mnemonic is stored as 'X'. With the third argument true,
    // disabled items are not matched.
    EXPECT_EQ(findMnemonicItem(items, L'x', true), 5);
    EXPECT_EQ(findMnemonicItem(items, L'P', true), -1) << "disabled";
    EXPECT_EQ(findMnemonicItem(items, L'P', false), 2);
    EXPECT_EQ(findMnemonicItem(items, L'Q', false), -1);
}

// The list a command's picture comes from: a hot disabled item still shows the highlighted
// one; a checked item shows its check mark instead.
TEST(PopupMenuItems, ImageListOfEachItemState)
{
    using namespace menu_state;
    struct {
        const char *name;
        uint32_t state;
        bool hot;
        MenuImageKind expected;
    } cases[] = {
        {"normal", 0, false, MenuImageKind::kNormal},
        {"hot", 0, true, MenuImageKind::kHot},
        {"greyed", kGrayed, false, MenuImageKind::kDisabled},
        {"disabled", kDisabled, false, MenuImageKind::kDisabled},
        {"hot and greyed", kGrayed, true, MenuImageKind::kHot},
        {"checked", kChecked, false, MenuImageKind::kNone},
        {"checked and hot", kChecked, true, MenuImageKind::kNone},
        {"separator", kSeparator, false, MenuImageKind::kNone},
        {"submenu header", kPopup, false, MenuImageKind::kNormal},
    };
    for (const auto &c : cases) {
        // hasSubmenu follows the kPopup bit, so the submenu-header case looks like a real header.
        EXPECT_EQ(menuImageKind(item(L"x", c.state, (c.state & kPopup) != 0), c.hot), c.expected) << c.name;
    }
}

TEST(PopupMenuGeometry, SizeAndPlacement)
{
    // Height is the taller of text and icon, plus both margins, plus 2: 16 + 3 + 3 + 2 = 24. With
    // no icon, 14 + 3 + 3 + 2 = 22.
    EXPECT_EQ(menuItemHeight(14, 16, 3, 3), 24);
    EXPECT_EQ(menuItemHeight(14, 0, 3, 3), 22);
    const MenuMetrics m{2, 2, 2, 2, 4, 4, 20};
    // Widest: 60, or 50 + 4 blanks of 5 with a tab = 70.
    EXPECT_EQ(menuWindowSize({60, 50, 30}, 5, {false, true, false}, m), (SkinRect{0, 0, 70 + 4 + 8 + 40 + 1, 64}));

    // The work area that every placement below is kept inside.
    const SkinRect area{0, 0, 1000, 700};
    using namespace track_flags;
    struct Case {
        const char *name;
        int32_t x, y, w, h;
        uint32_t flags;
        bool rtl;
        SkinRect expected;
    } cases[] = {
        {"left top", 100, 100, 80, 60, 0, false, {100, 100, 180, 160}},
        {"right align", 100, 100, 80, 60, kRightAlign, false, {20, 100, 100, 160}},
        {"right-to-left mirrors", 100, 100, 80, 60, 0, true, {20, 100, 100, 160}},
        {"centre, vertical centre", 100, 100, 80, 60, kCenterAlign | kVCenterAlign, false, {60, 70, 140, 130}},
        {"bottom align", 100, 100, 80, 60, kBottomAlign, false, {100, 40, 180, 100}},
        {"pushed back in at the corner", 980, 690, 80, 60, 0, false, {920, 640, 1000, 700}},
        {"taller than the area", 100, 100, 80, 900, 0, false, {100, 0, 180, 700}},
    };
    // For example, "pushed back in": 980 + 80 passes 1000, so x becomes 920; 690 + 60 passes 700,
    // so y becomes 640. Right align puts the right edge at x: 100 - 80 = 20.
    for (const Case &c : cases) {
        EXPECT_EQ(placePopupMenu(c.x, c.y, c.w, c.h, c.flags, area, c.rtl), c.expected) << c.name;
    }
    const SkinRect row{100, 200, 180, 220};
    // The submenu starts at the row's right edge, level with its top. Right to left, it ends at
    // the row's left edge instead: 100 - 90 = 10.
    EXPECT_EQ(placeSubmenu(row, 90, 100, area, false), (SkinRect{180, 200, 270, 300}));
    EXPECT_EQ(placeSubmenu(row, 90, 100, area, true), (SkinRect{10, 200, 100, 300}));
    // 980 + 90 passes 1000, so the submenu goes to the item's left: 900 - 90 = 810. 650 + 100
    // passes 700, so the bottom is pulled to 699, one pixel inside the area.
    EXPECT_EQ(placeSubmenu(SkinRect{900, 650, 980, 670}, 90, 100, area, false), (SkinRect{810, 599, 900, 699}))
        << "moved up above the bottom and to the item's left";
}

TEST(PopupMenuGeometry, MenuBarItemsOpenBelowThemselvesAndStayOnTheWorkArea)
{
    const SkinRect area{0, 0, 1000, 700};
    const SkinRect item{100, 30, 150, 50};
    // The popup opens at the item's bottom (y 50). If it would pass the right edge, it ends at the
    // item's right: 990 - 120 = 870. If it would pass the bottom, it ends at the item's top: 620 -
    // 200 = 400. Right to left, -110 is pushed in to 1.
    struct Case {
        const char *name;
        SkinRect item;
        int32_t w, h;
        bool rtl;
        SkinRect expected;
    } cases[] = {
        {"below, left edges together", item, 120, 200, false, {100, 50, 220, 250}},
        {"right-to-left: right edges together", item, 120, 200, true, {30, 50, 150, 250}},
        {"ends at the item's right near the area's right", {950, 30, 990, 50}, 120, 200, false, {870, 50, 990, 250}},
        {"above the item near the bottom", {100, 600, 150, 620}, 120, 200, false, {100, 400, 220, 600}},
        {"one pixel inside the left and top", {-40, 30, 10, 50}, 120, 200, true, {1, 50, 121, 250}},
        {"taller than the area: cut, one pixel inside the top", item, 120, 900, false, {100, 1, 220, 699}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(placeMenuBarPopup(c.item, c.w, c.h, area, c.rtl), c.expected) << c.name;
    }
}

TEST(PopupMenuBand, LongMenuShowsWholeItemsAndScrollsByOne)
{
    MenuBand band;
    // 205 pixels for 50 items of 20: ten would fit with 5 left over, too little for the
    // arrows, so nine show and 25 pixels are split 12 above and 13 below.
    band.layout(50, 20, 205);
    // ASSERT stops the test here, so the arrow and index checks never run on a band that does not
    // scroll.
    ASSERT_TRUE(band.scrolling());
    EXPECT_EQ(band.visibleCount(), 9);
    EXPECT_EQ(band.upArrowHeight(), 12);
    EXPECT_EQ(band.downArrowHeight(), 13);
    EXPECT_TRUE(band.inUpArrow(0));
    EXPECT_TRUE(band.inDownArrow(204));
    EXPECT_EQ(band.itemAt(0), -1) << "up arrow";
    EXPECT_EQ(band.itemAt(11), -1);
    EXPECT_EQ(band.itemAt(12), 0);
    EXPECT_EQ(band.itemAt(12 + 9 * 20 - 1), 8);
    // The nine rows end at 12 + 180 = 192. Points from 192 to 204 belong to the down arrow.
    EXPECT_EQ(band.itemAt(12 + 9 * 20), -1) << "down arrow, though (y - 12) / 20 + 0 would be item 9";
    EXPECT_EQ(band.itemAt(-3), -1);
    EXPECT_EQ(band.itemAt(205), -1);

    // scrollUp and scrollDown report whether they moved, so the loop below counts only real steps.
    EXPECT_FALSE(band.scrollUp()) << "the first item is shown";
    int steps = 0;
    while (band.scrollDown()) ++steps;
    // 50 items minus 9 shown gives 41 steps. The last view shows items 41 to 49.
    EXPECT_EQ(steps, 41);
    EXPECT_EQ(band.firstVisible(), 41);
    EXPECT_EQ(band.itemAt(12), 41);
    EXPECT_EQ(band.itemAt(12 + 8 * 20), 49);
    EXPECT_TRUE(band.scrollUp());
    EXPECT_EQ(band.firstVisible(), 40);
    // Item 3 lies above the shown rows, 40 to 48, so it becomes the first one shown.
    band.ensureVisible(3);
    EXPECT_EQ(band.firstVisible(), 3);
    // Item 20 lies below the shown rows, 3 to 11, so the band moves just far enough to show it
    // last: 20 - 9 + 1 = 12.
    band.ensureVisible(20);
    EXPECT_EQ(band.firstVisible(), 12);
    // An item's top is measured in the band's own pixels, and the first shown row starts below the
    // 12-pixel up arrow.
    EXPECT_EQ(band.itemTop(12), 12);

    // Ten items of 20 with 15 pixels over: ten show, arrows of 7 and 8.
    band.layout(50, 20, 215);
    // 15 spare pixels are kept for the arrows here, where 5 were not. The odd pixel goes to the
    // lower arrow, just as 25 split into 12 and 13.
    EXPECT_EQ(band.visibleCount(), 10);
    EXPECT_EQ(band.upArrowHeight(), 7);
    EXPECT_EQ(band.downArrowHeight(), 8);
}

TEST(PopupMenuBand, ShortMenuHasNoArrows)
{
    MenuBand band;
    // Three rows of 20 fill the 60 pixels exactly, so there are no arrows and the rows start at 0.
    // The point 60 lies past the last row.
    band.layout(3, 20, 60);
    EXPECT_FALSE(band.scrolling());
    EXPECT_EQ(band.visibleCount(), 3);
    EXPECT_EQ(band.itemAt(0), 0);
    EXPECT_EQ(band.itemAt(59), 2);
    EXPECT_EQ(band.itemAt(60), -1);
    EXPECT_FALSE(band.scrollDown());
    // With no items, no point finds an item.
    band.layout(0, 20, 60);
    EXPECT_EQ(band.itemAt(10), -1);
}

}  // namespace
