#pragma once
// What the dispatch windows share on the stores' frame: the link state of a
// note built from pending lines, Edit behind its guards, Load From Link, and
// the editor's commits on the line grid with the unit and pack lists' writes.
#include <string>
#include <vector>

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
    // The line grid's columns the shared commits write; -1 for none.
    struct GridCols {
        int code = -1, name = -1, packs = -1, method = -1, qty = -1, qty2 = -1;
        int unit = -1, unitId = -1, packId = -1, rate = -1, amount = -1;
        // Columns an emptied editor empties; any other keeps its text.
        std::vector<int> emptiedByBlank;
    };

    DispatchWindow(std::string formName, StockDocSetup setup, GridCols cols)
        : StockDocWindow(std::move(formName), std::move(setup)), cols_(std::move(cols)) {}

    bool CommitCell(int row, int col, std::string& text) override;
    bool CheckListText(int row, int col, const std::string& text) override;
    void WriteListText(int row, int col, const std::string& text) override;
    // The kind's writes behind the commits: a product by code or by name, an
    // emptied product, the quantities, and the rate or amount.
    virtual void EmptyProduct(int row) = 0;
    virtual bool PutProductCode(int row, const std::string& text) = 0;
    virtual void PutProductByName(int row, const std::string& name) = 0;
    virtual bool PutQuantity(int row, std::string& text) = 0;
    virtual bool PutConvQuantity(int row, std::string& text) {
        (void)row, (void)text;
        return true;
    }
    virtual bool PutRateOrAmount(int row, int col, std::string& text) = 0;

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

private:
    const GridCols cols_;
};
