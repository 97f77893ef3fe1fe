#include "fontdialog.h"
#include "options.h"
#include "skin_interface.h"
#include <commdlg.h>

namespace {
// The dialog's "Sample" group box. The dialog draws the sample into its own window inside
// that box; the skinned group box fills its inside and would cover it, so it keeps the
// system's look.
constexpr int kSampleGroup = 1073;

UINT_PTR CALLBACK fontDialogHook(HWND dialog, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG && !appOption(kOptSkinningOff)) skinDetachWindow(GetDlgItem(dialog, kSampleGroup));
    return 0;  // the dialog's own handling follows
}
}  // namespace

bool chooseListFont(HWND owner, LOGFONTW& font, int& tenthsOfPoint) {
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &font;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK;
    cf.lpfnHook = fontDialogHook;
    if (!ChooseFontW(&cf)) return false;
    tenthsOfPoint = cf.iPointSize;
    return true;
}
