// A tooltip control over a window's child controls: each control gets its text, shown when
// the pointer rests on it. Each control's mouse messages reach the tooltip through a link
// of the control's subclass chain (beside any other subclasser).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <map>
#include <string>

class FwToolTip {
public:
    FwToolTip() = default;
    ~FwToolTip();
    FwToolTip(const FwToolTip&) = delete;
    FwToolTip& operator=(const FwToolTip&) = delete;

    // Creates the tooltip window, owned by `owner` (the window whose controls get tips).
    bool create(HWND owner);
    void destroy();
    HWND hwnd() const { return hwnd_; }
    // Gives the control its text (adding it the first time); an empty text removes it.
    bool setText(HWND control, const std::wstring& text);
    // The text the control has now, empty when it has none.
    std::wstring text(HWND control) const;
    int toolCount() const;

    // Quiet tips: a quiet control's tip hides and does not come, not even one whose delay
    // began before (the control shows an empty text meanwhile, and an empty tip never shows).
    // A control is quiet while a mouse button pressed on it is held: from pressed() until
    // released(), or until the pointer moves over another window of the owner.
    void pressed(HWND control);
    void released();
    // A key typed into the control: it is quiet (a tip that came up while the pointer rested
    // there would cover what the user looks at) until the pointer moves.
    void typedInto(HWND control);
    void pointerOver(HWND window);
    // Every control is quiet from suspend() until resume() (while a menu is open).
    void suspend();
    void resume();

private:
    static LRESULT relayMouse(HWND window, UINT msg, WPARAM wp, LPARAM lp, void* data);
    static LRESULT ownerNotify(HWND window, UINT msg, WPARAM wp, LPARAM lp, void* data);
    TTTOOLINFOW toolFor(HWND control) const;
    bool quiet(HWND control) const { return suspended_ || control == pressed_; }
    // Gives the control's tool its text, or an empty one while it is quiet.
    void showText(HWND control);
    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    std::map<HWND, std::wstring> texts_;  // each control's text, kept while it is quiet
    HWND pressed_ = nullptr;              // the control a held mouse button was pressed on
    bool typed_ = false;                  // pressed_ was typed into, the pointer then at typedAt_
    POINT typedAt_{};
    bool suspended_ = false;
};
