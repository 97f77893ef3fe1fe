// The search box: a drop-down combo box whose edit is subclassed the first time it asks for
// its colours, so the edit can remember its selection when it loses the focus.
#pragma once
#include "framework/fwwindow.h"

class LXSearchTextEdit : public FwWindow {
public:
    DWORD selStart = 0, selEnd = 0;
    // Gives the edit back the selection stored when it last lost the focus; nothing is sent
    // while the edit has received nothing since that could have changed it. Without the focus
    // the edit shows no selection: the one it has shows with the focus.
    void restoreSelection();
    // Selects the whole text, and keeps that as the selection to give back: text the view has
    // just put in the box is replaced by the next word typed, whatever was selected before.
    void selectAll();

protected:
    LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool onKillFocus(HWND next) override;

private:
    // A combo box's edit keeps its selection highlighted without the focus (the platform
    // makes it so), which shows the box as the place of the keyboard. Without the focus the
    // shown selection is cut down to the caret; the edit's selection is kept aside meanwhile
    // (EM_GETSEL answers it, and anything that acts on it finds it in place) and shows again
    // with the focus.
    void conceal();
    void reveal();
    bool selectionAsStored_ = false;
    bool concealed_ = false;
    bool concealing_ = false;  // our own messages to the edit are on their way
    DWORD keptStart_ = 0, keptEnd_ = 0;
};

class LXSearchTextComboBox : public FwWindow {
public:
    LXSearchTextEdit& edit() { return edit_; }
    HWND editWindow() const { return edit_.hwnd(); }

    // The box's entries, reached in the box's own list: the box only passes each of these
    // messages on to it, and every message costs a trip through the thread's hooks. Each
    // answers as its CB_ message would.
    int selectedEntry();
    LPARAM entryData(int index);
    // Inserts an entry with its data (0 for none) at `index`; false when the list refused it.
    bool insertEntry(int index, const std::wstring& text, LPARAM data);
    void deleteEntry(int index);
    // Selects the entry without showing its text in the edit (the caller's text stays). A
    // dropped-down list is left to the box, which keeps it and the edit in step.
    void selectEntryKeepingText(int index);

protected:
    LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void onDestroy() override;

private:
    HWND list();
    LXSearchTextEdit edit_;
    HWND list_ = nullptr;
};
