// The result list window: owns one renderer-model (LXWinListBox) and turns paint, size,
// scroll, wheel, key and mouse messages into calls of the model; offers search, captions,
// fonts, clipboard copy and dragging of the selected entry. The same class serves the main
// list, the reverse list and the list of the pop-up window (pop-up mode, which sends its
// parent none of the view's notifications).
#pragma once
#include "framework/fwwindow.h"
#include "resultlist/lxlistbox.h"
#include <memory>
#include <string>

class LXWinListBox;
class LXDataManager;
struct LXDMRegexOptions;

// Messages between the advanced-search worker and the view.
constexpr UINT WM_REGEX_SEARCH_DONE = 0x80C8;
constexpr UINT WM_REGEX_SEARCH_STEP = 0x80C9;
constexpr COLORREF kListBackground = RGB(255, 255, 255);
// What the skin engine sends a list when the skin changes.
constexpr UINT WM_LIST_SKIN_CHANGED = 0x8035;

// What a list tells the window that owns it (the main view); the pop-up window needs none.
class JListBoxOwner {
public:
    virtual ~JListBoxOwner() = default;
    virtual void onListSelectionChanged(int controlId, const std::wstring& text, bool inTranslation) {}
    virtual void onListContextMenu(int controlId, POINT inOwner) {}
    virtual void onListEntryActivated(int controlId, const std::wstring& text, bool inTranslation) {}
    virtual void onListRecordHistory(const std::wstring& text) {}
};

class JListBox : public FwWindow {
public:
    explicit JListBox(bool popupMode = false);
    ~JListBox() override;

    // Creates the child window and its model; without a parent no model is made.
    bool create(HWND parent, int controlId, LXDataManager* dm, bool popupMode);
    void setOwner(JListBoxOwner* owner) { owner_ = owner; }
    LXWinListBox* model() const { return model_.get(); }
    bool popupMode() const { return popup_; }

    // Searches the text with the given search type (the advanced search goes on in steps).
    void search(const std::wstring& text, LXListBox::SearchType type);
    // How many searches the model was given (the tests count them per user action).
    int searchesRun() const { return searchesRun_; }
    void setLanguages(int searchLanguage, int translationLanguage, int product, bool redraw);
    void setSearchType(LXListBox::SearchType type);
    // The model's type; stem search without a model.
    LXListBox::SearchType getSearchType() const;
    void setMaxLinesPerTerm(int n);
    void setFont(int tenthsOfPoint, const std::wstring& face);
    HFONT font();
    void setCaptions(int interfaceLanguage, bool withCaption0);
    bool deleteSelectedDefinition();
    bool isSelectedDefinitionModifiable();
    int getSelectionLanguage();
    std::wstring getSelectedText();
    // The headword of the result that holds the selection (the word of a not-found or
    // suggestion line); empty without a selection.
    std::wstring getPickedText();
    // The text of the cells in view (also the window's text, WM_GETTEXT).
    std::wstring visibleText() const;
    bool isSelectionInATranslation();
    void selectTopResult();
    void copyToClipboard();
    void suspendPainting();
    void resumePainting();
    void applyBackground();
    void refresh();
    // After the data manager's module set changed: the results found before are dropped and
    // the search runs again over the modules there are now; the list is redrawn.
    void followModuleSet();
    void setRegexOptions(const LXDMRegexOptions& options);
    bool continueRegexSearch();
    void cancelRegexSearch();
    bool regexSearchPosition(uint32_t& minimum, uint32_t& maximum, uint32_t& position);
    void enableApproximateSearch(bool on);

    bool preTranslateMessage(MSG& msg) override;

    // The advanced-search worker's two shared values.
    static HWND workerTarget();
    static void stopWorker();

protected:
    LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    int onCreate(CREATESTRUCTW& cs) override;
    void onDestroy() override;
    bool onPaint() override;
    bool onEraseBackground(HDC) override { return true; }
    bool onSize(UINT kind, int cx, int cy) override;
    bool onVScroll(int code, HWND bar) override;
    bool onMouseWheel(int delta, UINT keys, POINT at) override;
    bool onKeyDown(UINT key, UINT flags) override;
    bool onGetDlgCode(LRESULT& code) override;
    bool onLButtonDown(POINT at, UINT keys) override;
    bool onMouseMove(POINT at, UINT keys) override;
    bool onLButtonUp(POINT at, UINT keys) override;
    bool onCaptureChanged(HWND newCapture) override;
    bool onLButtonDblClk(POINT at, UINT keys) override;
    bool onRButtonDown(POINT at, UINT keys) override;
    bool onSetFocus(HWND previous) override;
    bool onKillFocus(HWND next) override;

private:
    // The list shows the keyboard's focus as the platform's lists do: a dotted rectangle in a
    // band along its edge, where the model's drawing is clipped off (the model keeps the whole
    // client area as its rectangle; its layout leaves a margin there).
    static constexpr int kFocusBand = 2;
    RECT drawingArea() const;
    void clipToDrawingArea(HDC dc) const;
    // Paints the band: the background, and the dotted rectangle while the list has the focus.
    void drawFocusMark(HDC dc) const;
    void redrawFocusMark();
    void onScroll(int code);
    // A line up or down (LXLEventLineUp or LXLEventLineDown), drawn by moving what is shown.
    void scrollLine(int type);
    void notifySelection();
    void activateEntry();
    void activateEntry(const std::wstring& text, bool inTranslation);
    // A click or Enter in a stem-search result: the list browses to the result's headword,
    // which goes, whole, into the owner's history (a suggestion's word for a suggestion).
    void browseToPick(bool notify);
    void penUp(int x, int y);
    void showClipboardError(const wchar_t* text);
    void beginDragWatch();
    void dragSelection();

    std::unique_ptr<LXWinListBox> model_;
    int searchesRun_ = 0;
    JListBoxOwner* owner_ = nullptr;
    bool paintingSuspended_ = false;
    bool penDown_ = false;
    bool dragWatch_ = false;  // pressed inside the selected entry: a drag starts on leaving it
    RECT dragStart_{};
    // What the last click picked in a stem-search result before the list browsed away from it:
    // the double click that click began activates it.
    std::wstring stemPick_;
    bool stemPickInTranslation_ = false;
    bool popup_ = false;
    COLORREF background_ = kListBackground;
};
