/*
 * Holds the skin file signature and maps type codes 0 to 44 to their names through a fixed table.
 */
#include "skin_codes.h"

// Sized one past kSkinSignatureBytes so the literal's terminator fits.
const char kSkinSignature[kSkinSignatureBytes + 1] = "GLOSSVANE_SKIN_FILE";

namespace {
// Indexed by type code, so the order must follow SkinTypeCode.
const char *const kTypeNames[kSkinTypeNameCount] = {
    "NONE",          "FrameWnd",  "ShapeWnd",      "CaptionButton", "Button",   "CheckBox",      "ComboBox",
    "Edit",          "GroupBox",  "ListBox",       "ProgressBar",   "Radio",    "ScrollBar",     "Slider",
    "Static",        "StatusBar", "Tab",           "PopupMenu",     "Image",    "Voice",         "MenuBar",
    "MenuItem",      "Area",      "ToolBar",       "ControlBar",    "Application", "ScrollControl", "Spin",
    "ListView",      "TreeView",  "RichEdit",      "DateTime",      "IPAddress", "ComboBoxEx",   "HotKey",
    "MonthCalendar", "Rebar",     "Header",        "CaptionStatic", "ImageList", "Animate",      "LinkWnd",
    "Tooltip",       "TooltipAnchor", "SysColorTable",
};
}  // namespace

const char *skinTypeName(int32_t code)
{
    // Codes 45 and 100 have no name here.
    if (code < 0 || code >= kSkinTypeNameCount) {
        return nullptr;
    }
    return kTypeNames[code];
}
