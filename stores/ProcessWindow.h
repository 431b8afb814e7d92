#pragma once
// What the receipt windows (non-returnable, for processing and back from
// processing) share on the stores' frame: the supplier's papers, the receipt
// they map to and from, its save, edit and delete, and lines loaded from
// links. Each window brings its grid's columns and rules.
#include <optional>
#include <string>
#include <vector>

#include "document/StockDocWindow.h"
#include "links/LinkCaller.h"
#include "stores/GoodsReceipt.h"
#include "stores/ProcessReceipt.h"

namespace masters {
struct ProductRef;
}

class ProcessWindow : public StockDocWindow, public LinkCaller {
public:
    KV_CONTROL(ui::Label, lblOrderNo, "Order No");
    KV_CONTROL(ui::TextBox, TxtOrderNo);
    KV_CONTROL(ui::Label, lblOrderDate, "Order Date");
    KV_CONTROL(ui::DatePicker, DTPOrderDate);
    KV_CONTROL(ui::Label, lblDCNo, "DC No.");
    KV_CONTROL(ui::TextBox, txtDCNo);
    KV_CONTROL(ui::Label, lblDCDate, "DC Date");
    KV_CONTROL(ui::DatePicker, dtpDCDate);
    KV_CONTROL(ui::Label, lblLRNo, "LR No.");
    KV_CONTROL(ui::TextBox, txtLRNo);
    KV_CONTROL(ui::Label, lblLRDate, "LR Date");
    KV_CONTROL(ui::DatePicker, DTPLRDate);
    KV_CONTROL(ui::Label, lblVehNo, "Vehicle No.");
    KV_CONTROL(ui::TextBox, txtVehNo);
    KV_CONTROL(ui::Label, lblTnpt, "Transport Name");
    KV_CONTROL(ui::TextBox, txtTnpt);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);

    // "1" entered directly, "2" built from links.
    std::string strDocStts = "1";
    // The link definition the lines were loaded under.
    long lngAgQDefId = 0;
    bool blnHeaderRequired = false;

    // The receipt as the window holds it, and the window filled from one.
    stores::Receipt Doc() const;
    void ShowDoc(const stores::Receipt& r);

    // The picker's Done: the ticked pending lines replace the grid.
    void ShowGrid(ui::ProgressBar& Pg) override;

protected:
    // The line grid's product and quantity columns, under each window's own numbers.
    struct ProductCols {
        int code, name, prdId, decimals, unit, unitId;
        // The challan, received, rejected and accepted quantities.
        int chlQty, recQty, rejQty, accQty;
        // The pack method's list and its key (-1: none).
        int method = -1, packId = -1;
    };

    ProcessWindow(std::string formName, StockDocSetup setup, std::string editErrorTitle, ProductCols cols);

    // A product into its row: key, code, name, decimals and first unit; a
    // kind adds the columns the product fills besides.
    virtual void PutProduct(int row, const masters::ProductRef& p);
    // After a product was put by its code or chosen by its name: the rate
    // or the returned product that comes with each.
    virtual void ProductByCode(int row, const masters::ProductRef& p) { (void)row, (void)p; }
    virtual void ProductByName(int row, const masters::ProductRef& p) { (void)row, (void)p; }
    // An emptied product removes its line; the entry row only loses the product.
    void EmptyProduct(int row);
    // The code typed in its column: the product and a new entry row; an
    // emptied code empties the line. False for a code the masters do not know.
    bool PutProductCode(int row, const std::string& text);
    // The quantity a column holds; none for another column.
    std::optional<stores::QtyCol> QtyColOf(int col) const;
    // A typed quantity of a note that keeps to its challan: received,
    // rejected and accepted, the split in units of conv where it has one.
    static document::Check PutNoteQty(stores::ReceiptLine& l, stores::QtyCol q, double value, bool linked,
                                      double conv);

    const stores::EntryRules& Rules() const { return rules_; }
    ui::layout::Node PaperRows();
    void ShowPapers(const stores::Receipt& r);
    // "(Linked)" after two blanks when lines came from links, three when shown.
    void ShowCaption(bool linked, const char* blanks);

    // ---- the kind's lines ----
    virtual stores::ReceiptLine Line(int row) const = 0;
    virtual std::vector<stores::ReceiptLine> Lines() const = 0;
    virtual void ShowLines(const std::vector<stores::ReceiptLine>& lines) = 0;
    // The line for a ticked row of the picker; by default DrawnLine of its product and pending quantity.
    virtual stores::ReceiptLine PickedLine(const ui::FlexGrid& sel, int row) const;
    // A pending line the picker hands over, without the offer's rate.
    virtual stores::ReceiptLine DrawnLine(long prdId, double pending, long lnkNew1Id) const;
    // The kind's own header beside the papers.
    // Whether an emptied window shows its own caption again; one that keeps the
    // caption its opener gave changes it only for a linked or shown note.
    virtual bool ResetsCaption() const { return true; }
    virtual void TakeBlock(stores::Receipt& r) const { (void)r; }
    virtual void ShowBlock(const stores::Receipt& r) { (void)r; }
    // Lines checked with the quality split.
    virtual bool QcOnLines() const { return false; }
    virtual bool PasswordOnDelete() const { return false; }
    // Writes the typed receipt; the key saved, 0 for none.
    virtual long SaveDoc(const stores::Receipt& r);
    // Opens the shown receipt for editing once its password and links allow it.
    void EditSaved();

    void ReadKindSettings() override;
    std::string ProposedPrefix() const override;
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    std::vector<series::SeriesRow> SeriesRows(std::string_view prefix) const override;
    bool LoadDoc(long key) override;
    void ForgetShown() override;
    bool CheckGridRow(int row) override;
    // A product first, then a challan quantity, before the columns after them.
    bool RefuseEditOn(int row, int col) override;
    // The product by name, the unit and the pack method from their lists.
    void WriteListText(int row, int col, const std::string& text) override;
    bool CheckDoc() override;
    long WriteDoc() override;
    void EditDoc() override;
    void RemoveDoc() override;
    void LoadFromLink() override;

    stores::Receipt shown_;

private:
    const ProductCols productCols_;
    stores::EntryRules rules_;
    std::string editErrorTitle_;
    bool blnLinesFromLink_ = false;
};
