#pragma once
// What the dispatch windows share on the stores' frame: the link state of a
// note built from pending lines, Edit behind its guards, Load From Link, and
// the editor's commits on the line grid with the unit and pack lists' writes.
#include <string>
#include <vector>

#include "docs/StockDocWindow.h"
#include "links/LinkCaller.h"
#include "stores/Dispatch.h"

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

    // A note's paper boxes, under each window's own names; null where a window has none.
    struct PaperBoxes {
        ui::TextBox* orderNo = nullptr;
        ui::DatePicker* orderDate = nullptr;
        ui::TextBox* invNo = nullptr;
        ui::DatePicker* invDate = nullptr;
        ui::TextBox* dcNo = nullptr;
        ui::DatePicker* dcDate = nullptr;
        ui::TextBox* lrNo = nullptr;
        ui::DatePicker* lrDate = nullptr;
        ui::TextBox* vehNo = nullptr;
        ui::TextBox* transport = nullptr;
        ui::TextBox* remark = nullptr;
    };

    DispatchWindow(std::string formName, StockDocSetup setup, GridCols cols)
        : StockDocWindow(std::move(formName), std::move(setup)), cols_(std::move(cols)) {}

    // Named once the window's own boxes exist.
    void SetPapers(const PaperBoxes& papers) { papers_ = papers; }
    // The note's head and papers as the window holds them, with the keys and
    // links of the note shown; who is the code box (party or department) whose tag holds the key.
    stores::Dispatch HeadFromWindow(const ui::TextBox& who) const;
    // The note's number, date, party (or department) and papers into the window.
    void ShowHead(const stores::Dispatch& d, ui::TextBox& who, ui::ComboBox& whoName);

    // Numbers and series of the kind; a number another kind of the common series holds is refused.
    std::string ProposedPrefix() const override;
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    bool RefuseNewNumber(std::string_view prefix, long docNo) override;
    std::vector<series::SeriesRow> SeriesRows(std::string_view prefix) const override;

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

    stores::Dispatch shown_;

private:
    const GridCols cols_;
    PaperBoxes papers_;
};
