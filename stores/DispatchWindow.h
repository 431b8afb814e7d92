#pragma once
// What the dispatch windows share on the stores' frame: the link state of a
// note built from pending lines, Edit behind its guards, Load From Link, and
// the unit and pack lists' writes.
#include <string>

#include "docs/StockDocWindow.h"
#include "links/LinkCaller.h"

class DispatchWindow : public StockDocWindow, public LinkCaller {
public:
    // "1" entered directly, "2" built from links.
    std::string strDocStts = "1";
    // The link definition chosen in Load From Link; whether its picker gave lines.
    long lngAgQDefId = 0;
    bool blnLinesFromLink = false;
    bool blnHeaderRequired = false;

protected:
    using StockDocWindow::StockDocWindow;

    bool Linked() const { return strDocStts == "2"; }
    // The link state of a window reset or emptied.
    void ForgetLink();
    // Edit of the shown dispatch: one built from links is refused before
    // anything is asked, then the guard of the definitions based on
    // guardKind, then the password. A dispatch later documents drew on keeps
    // its date and party. False when refused.
    bool EditDispatch(int guardKind);
    // Load From Link for the kind: lines that came make the dispatch linked,
    // under the caption given; the focus goes to focusAfter either way.
    void LoadLinkedLines(int docId, const std::string& linkedCaption, ui::Control& focusAfter);
    // A unit or pack method from its list: the name and its key, both empty for none.
    void PutUnit(int row, int col, int keyCol, const std::string& text);
    void PutPack(int row, int col, int keyCol, const std::string& text);
};
