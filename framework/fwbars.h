// Control bars: the toolbar (loaded from a toolbar resource: version, image width and height,
// button count, then one command id per button, 0 for a separator) and the status bar.
#pragma once
#include "fwwindow.h"
#include <commctrl.h>
#include <vector>

constexpr WORD kFwToolBarResourceType = 241;
// The space a toolbar keeps below its buttons.
constexpr LONG kToolBarBottomBorder = 2;

class FwToolBar : public FwWindow {
public:
    bool create(HWND parent, DWORD style, int id);
    // Adds the buttons of the resource; false when it is missing or malformed.
    bool loadToolBar(int resourceId);
    void setImageList(HIMAGELIST list);
    // Sizes the toolbar to its parent's width and, wrapping (TBSTYLE_WRAPABLE), to the rows its
    // shown buttons take at that width.
    void autoSize();
    void hideButton(int commandId, bool hide);
    bool isButtonHidden(int commandId) const;
    const std::vector<int>& commandIds() const { return ids_; }
    HWND tooltips() const;
    int height() const;

protected:
    LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    std::vector<int> ids_;
    LONG fittedHeight_ = 0;  // the window height autoSize gave a wrapped toolbar, 0 for none
};

class FwStatusBar : public FwWindow {
public:
    bool create(HWND parent, DWORD style, int id);
    void setText(const std::wstring& text);
    std::wstring text() const { return fwWindowText(hwnd_); }
    int height() const;
};
