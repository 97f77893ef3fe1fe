/*
 * Runs the common font dialog, seeded from the caller's LOGFONTW and limited to screen fonts.
 */
#include "fontdialog.h"
#include <commdlg.h>

bool chooseListFont(HWND owner, LOGFONTW& font, int& tenthsOfPoint) {
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &font;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontW(&cf)) return false;
    tenthsOfPoint = cf.iPointSize;
    return true;
}
