#pragma once
// What the dispatch windows share on the stores' frame: the link state of a
// note built from pending lines, Edit behind its guards, Load From Link, the
// editor's commits on the line grid with the unit and pack lists' writes, the
// product entry, the keys and edits the grid refuses, the row check, the
// checks before a save and the lines drawn from the link picker.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/frames/StockDocWindow.h"
#include "links/LinkCaller.h"
#include "platform/ui/LineColumns.h"
#include "stores/Dispatch.h"
#include "stores/DispatchEntry.h"
#include "stores/DispatchSave.h"

namespace masters {
struct ProductRef;
}

class DispatchWindow : public StockDocWindow, public LinkCaller {
public:
    bool blnHeaderRequired = false;
    // The line state: the last product looked up, the stock of the last
    // quantity check and the net.
    long lngPrdId = 0;
    double dblStockQty = 0;
    double dblTotal = 0;

    // The line grid's columns the shared commits write; -1 for none.
    struct GridCols {
        int code = -1, name = -1, packs = -1, method = -1, qty = -1, qty2 = -1;
        int unit = -1, unitId = -1, packId = -1, rate = -1, amount = -1;
        int prdId = -1;
        // The closing stock a product taken by its code shows (-1: none).
        int stock = -1;
        // Columns an emptied editor empties; any other keeps its text.
        std::vector<int> emptiedByBlank;
        // A linked note refuses keys on the product's code and name too.
        bool linkedLocksProduct = true;
        // The decimals of the net.
        int netDecimals = 0;
        // The columns a product taken by its name fills.
        ProductEntryCols entry;
    };
    // The columns of a window whose grid names them alike.
    template <class W>
    static GridCols ColumnsOf() {
        return {.code = W::colCode,
                .name = W::colName,
                .packs = W::colPacks,
                .method = W::colMethod,
                .qty = W::colQty,
                .unit = W::colUnit,
                .unitId = W::colUnitId,
                .packId = W::colPackId,
                .rate = W::colRate,
                .amount = W::colAmount,
                .prdId = W::colPrdId,
                .entry = {.code = W::colCode,
                          .prdId = W::colPrdId,
                          .unitId = W::colUnitId,
                          .unitName = W::colUnit,
                          .qty = W::colQty,
                          .rate = W::colRate,
                          .amount = W::colAmount}};
    }

    // The picker's Done: the ticked pending lines replace the grid's lines,
    // and the papers they name fill the boxes the window has.
    void ShowGrid(ui::ProgressBar& Pg) override;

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
        // The label of the net.
        ui::Label* net = nullptr;
    };
    // The paper boxes of a window whose boxes carry the notes' names: TxtOrderNo,
    // DTPOrderDate, txtLRNo, DTPLRDate, txtVehNo, TxtTnpt (or txtTnpt), txtRmk,
    // LblNet, and the invoice's (txtInvNo, DtpInvDate) and challan's (txtDCNo,
    // DTPDCDate) where the window has them.
    template <class Window>
    static PaperBoxes PapersOf(Window& w) {
        PaperBoxes p{.orderNo = &w.TxtOrderNo,
                     .orderDate = &w.DTPOrderDate,
                     .lrNo = &w.txtLRNo,
                     .lrDate = &w.DTPLRDate,
                     .vehNo = &w.txtVehNo,
                     .remark = &w.txtRmk,
                     .net = &w.LblNet};
        if constexpr (requires { w.TxtTnpt; })
            p.transport = &w.TxtTnpt;
        else
            p.transport = &w.txtTnpt;
        if constexpr (requires { w.txtInvNo; }) {
            p.invNo = &w.txtInvNo;
            p.invDate = &w.DtpInvDate;
        }
        if constexpr (requires { w.txtDCNo; }) {
            p.dcNo = &w.txtDCNo;
            p.dcDate = &w.DTPDCDate;
        }
        return p;
    }

    DispatchWindow(std::string formName, StockDocSetup setup, GridCols cols)
        : StockDocWindow(std::move(formName), std::move(setup)), cols_(std::move(cols)) {}

    // Named once the window's own boxes exist: the order, LR and vehicle
    // numbers take 20 characters, the transport 50, and these with the
    // remark select their text on focus.
    void SetPapers(const PaperBoxes& papers);
    // The note's head and papers as the window holds them, with the keys and
    // links of the note shown; who is the code box (party or department) whose tag holds the key.
    stores::Dispatch HeadFromWindow(const ui::TextBox& who) const;
    // The note's number, date, party (or department) and papers into the window.
    void ShowHead(const stores::Dispatch& d, ui::TextBox& who, ui::ComboBox& whoName);

    // Numbers over the shared dispatch series; a number another kind of the common series holds is refused.
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    bool RefuseNewNumber(std::string_view prefix, long docNo) override;

    bool CommitCell(int row, int col, std::string& text) override;
    bool CheckListText(int row, int col, const std::string& text) override;
    void WriteListText(int row, int col, const std::string& text) override;
    // The kind's writes behind the commits: the quantities, and the rate or amount.
    virtual bool PutQuantity(int row, std::string& text) = 0;
    virtual bool PutConvQuantity(int row, std::string& text) {
        (void)row, (void)text;
        return true;
    }
    // By default the rate and amount of a note with value.
    virtual bool PutRateOrAmount(int row, int col, std::string& text);

    // ---- the line grid every dispatch shares ----
    // The kind's column table, through which a row is read and a line shown.
    virtual const ui::LineColumns<stores::DispatchLine>& LineTable() const = 0;
    virtual stores::DispatchLine Line(int row) const { return LineTable().Read(Fg, row); }
    // Every row but the entry row.
    std::vector<stores::DispatchLine> Lines() const { return LineTable().ReadLines(Fg); }
    // The grid cleared to the lines, each through the table and ShowLine, a
    // numbered entry row, and the net.
    void ShowLines(const std::vector<stores::DispatchLine>& lines);
    // What the kind shows of a line besides the table (the keys and figures it has not got left empty).
    virtual void ShowLine(int row, const stores::DispatchLine& l) = 0;
    // The kind's check of a line as it is left.
    virtual document::Check CheckLine(const stores::DispatchLine& l) const = 0;
    // The net of the lines' amounts into its label.
    void ShowNet() override;
    // A product taken by code or name: the kind's own columns besides the shared ones.
    virtual void ProductTaken(int row, const masters::ProductRef& p) { (void)row, (void)p; }
    // A product's locked code and name besides a linked note's (a bill's inputs).
    virtual bool ProductLocked() const { return false; }
    // The rate source the proposed rate of a product taken by name reads.
    virtual int RateSource() const { return 0; }

    bool RefuseKeyOn(int col, int keyAscii) override;
    bool RefuseEditOn(int row, int col) override;
    bool CheckGridRow(int row) override;
    // A product taken by its code (its unit and stock only) or by its name (the whole line).
    void ProductCodeTaken(int row, const masters::ProductRef& p) override;
    void PutProductByName(int row, const std::string& name);
    bool LoadDoc(long key) override;
    virtual void ShowDoc(const stores::Dispatch& d) = 0;

    // The stock left for the product of a row at the date: the other rows'
    // quantities (only those above the row, with earlierOnly) taken, the
    // note's own saved issue back in stock.
    double StockLeft(int row, long prdId, bool earlierOnly) const;
    // The typed dispatch saved through the save runner and its number shown;
    // none after a failure, told by failed (else ShowDispatchFailure).
    std::optional<stores::Dispatch> SaveTyped(
        const stores::Dispatch& typed, const std::function<void(const std::exception&, long)>& failed = {});
    // The checks before a save under the kind's rules; a refusal is shown.
    bool PassesDispatchChecks(const stores::Dispatch& d, const stores::DispatchChecks& checks);
    // The stock check of every line before the save: a refusal is shown and
    // its row's quantity made current.
    bool PassesStockCheck(const std::function<document::Check()>& check);

    bool Linked() const { return strDocStts == "2"; }
    // The link state of a window reset or emptied.
    // Edit of the shown dispatch: one built from links is refused before
    // anything is asked, then the guard of the definitions based on
    // guardKind, then the password. A dispatch later documents drew on keeps
    // its date and party. False when refused.
    bool EditDispatch(int guardKind);
    // Load From Link for the kind: lines that came make the dispatch linked,
    // under the caption given; the focus goes to focusAfter either way.
    void LoadLinkedLines(int docId, const std::string& linkedCaption, ui::Control& focusAfter);

    stores::Dispatch shown_;
    stores::DispatchSwitches switches_;

private:
    const GridCols cols_;
    PaperBoxes papers_;
};

// A dispatch window whose opener names its kind (intLocDocId) before Show;
// the kind read again follows it.
class OpenerKindWindow : public DispatchWindow {
public:
    // The kind, set by the opener before Show.
    int intLocDocId = 0;

    bool SetMember(std::string_view name, long value) override;

protected:
    OpenerKindWindow(std::string formName, StockDocSetup setup, GridCols cols);
    void ReadKindSettings() override { intLocDocId = intDocId; }
};
