/*
 * Turns a window's class name and style into a skin type code, and places and shows the parts of a
 * skinned frame. Class names go through a fixed table; Button windows are first renamed by their
 * style bits, and a combo box's list counts only for a simple combo box.
 */
#include "skin_classes.h"

#include <cstring>

namespace {

// One row of the class map: an exact class name and the type code it yields.
struct ClassEntry {
    const char *name;
    int32_t code;
};

// Searched front to back by exact, case-sensitive comparison, so the first matching row wins; the
// GroupBox, Radio and CheckBox rows are reached through the names skinButtonKind returns rather
// than through a window's own class.
const ClassEntry kClassMap[] = {
    {"msctls_statusbar32", kSkinStatusBar},
    {"ToolbarWindow32", kSkinToolBar},
    {"AfxControlBar42", kSkinControlBar}, {"AfxControlBar42d", kSkinControlBar},
    {"AfxControlBar42u", kSkinControlBar}, {"AfxControlBar42ud", kSkinControlBar},
    {"AfxControlBar42s", kSkinControlBar}, {"AfxControlBar42sd", kSkinControlBar},
    {"AfxControlBar42su", kSkinControlBar}, {"AfxControlBar42sud", kSkinControlBar},
    {"AfxControlBar70", kSkinControlBar}, {"AfxControlBar70d", kSkinControlBar},
    {"AfxControlBar70u", kSkinControlBar}, {"AfxControlBar70ud", kSkinControlBar},
    {"AfxControlBar70s", kSkinControlBar}, {"AfxControlBar70sd", kSkinControlBar},
    {"AfxControlBar70su", kSkinControlBar}, {"AfxControlBar70sud", kSkinControlBar},
    {"Static", kSkinStatic},
    {"Button", kSkinButton},
    {"GroupBox", kSkinGroupBox},
    {"Radio", kSkinRadio},
    {"CheckBox", kSkinCheckBox},
    {"ScrollBar", kSkinScrollBar},
    {"msctls_progress32", kSkinProgressBar},
    {"msctls_updown32", kSkinSpin},
    {"msctls_trackbar32", kSkinSlider},
    {"ComboBox", kSkinComboBox},
    {"SysTabControl32", kSkinTab},
    {"Edit", kSkinEdit},
    {"SysListView32", kSkinListView},
    {"ListBox", kSkinListBox},
    {"SysTreeView32", kSkinTreeView},
    {"RICHEDIT", kSkinRichEdit},
    {"SysIPAddress32", kSkinScrollControl},
    {"SysHeader32", kSkinHeader},
    {"ReBarWindow32", kSkinRebar},
    {"SysAnimate32", kSkinAnimate},
    {"Link Window", kSkinLinkWnd},
    {"SysMonthCal32", kSkinMonthCalendar},
    {"SysDateTimePick32", kSkinDateTime},
};

// Bits of the owning combo box's style tested by skinClassifyClass: the list counts only when the
// first is set and the second clear, so 9 passes while 2 or 3 do not.
constexpr uint32_t kComboSimpleBit = 0x1;
constexpr uint32_t kComboDropDownBit = 0x2;

// Visibility codes of a part.
enum PartVisibility : int32_t {
    kShownAlways = 0, kShownIconic, kShownNotIconic, kShownZoomed, kShownNotZoomed,
    kShownActive, kShownInactive, kShownEnabled, kShownDisabled, kShownRestored,
};

// Anchor codes of a part.
enum PartAnchor : int32_t { kAnchorBottom = 2, kAnchorRight = 4, kAnchorBottomRight = 5, kAnchorRightAlt = 6, kAnchorBottomAlt = 8 };

}  // namespace

// Returns kSkinNone for a null name or one not in the map.
int32_t skinClassCode(const char *className)
{
    if (className == nullptr) {
        return kSkinNone;
    }
    for (const ClassEntry &e : kClassMap) {
        if (std::strcmp(e.name, className) == 0) {
            return e.code;
        }
    }
    return kSkinNone;
}

// The tests run in order, so overlapping styles go to the first match: 7 gives GroupBox, 2, 3 and
// 5 give CheckBox, 4 and 9 give Radio, and 0, 1 and 8 fall through to Button.
const char *skinButtonKind(uint32_t style)
{
    const bool b0 = (style & 0x1) != 0, b1 = (style & 0x2) != 0, b2 = (style & 0x4) != 0, b3 = (style & 0x8) != 0;
    if (b0 && b1 && b2) {
        return "GroupBox";
    }
    if (b1 || (b0 && b2)) {
        return "CheckBox";
    }
    if (b2 || (b0 && b3)) {
        return "Radio";
    }
    return "Button";
}

int32_t skinClassifyClass(const char *className, uint32_t style, uint32_t comboStyle)
{
    if (className == nullptr) {
        return kSkinNone;
    }
    if (std::strcmp(className, "Button") == 0) {
        return skinClassCode(skinButtonKind(style));
    }
    if (std::strcmp(className, "ComboLBox") == 0) {
        const bool simple = (comboStyle & kComboSimpleBit) != 0 && (comboStyle & kComboDropDownBit) == 0;
        return simple ? kSkinListBox : kSkinNone;
    }
    return skinClassCode(className);
}

// Any code outside the ten listed yields false, so the part is hidden.
bool skinPartShown(int32_t visibility, const SkinWindowState &s)
{
    switch (visibility) {
    case kShownAlways: return true;
    case kShownIconic: return s.iconic;
    case kShownNotIconic: return !s.iconic;
    case kShownZoomed: return s.zoomed;
    case kShownNotZoomed: return !s.zoomed;
    case kShownActive: return s.active;
    case kShownInactive: return !s.active;
    case kShownEnabled: return s.enabled;
    case kShownDisabled: return !s.enabled;
    // Restored means neither iconic nor zoomed.
    case kShownRestored: return !s.zoomed && !s.iconic;
    default: return false;
    }
}

// Only the bottom codes (2, 5, 8) shift vertically and only the right codes (4, 5, 6)
// horizontally, by the window size minus the reference size. For example, anchor 4 with width 300
// and reference width 200 moves left 180, right 190 to 280, 290. Other codes leave the rectangle
// in place, and a window smaller than the reference moves it up or left.
SkinRect skinPlacePart(const SkinRect &design, int32_t anchor, int32_t width, int32_t height, int32_t referenceWidth,
                       int32_t referenceHeight)
{
    int32_t dx = 0, dy = 0;
    if (anchor == kAnchorBottom || anchor == kAnchorBottomAlt || anchor == kAnchorBottomRight) {
        dy = height - referenceHeight;
    }
    if (anchor == kAnchorRight || anchor == kAnchorRightAlt || anchor == kAnchorBottomRight) {
        dx = width - referenceWidth;
    }
    return makeSkinRect(design.left + dx, design.top + dy, design.right + dx, design.bottom + dy);
}
