#pragma once
// What the receipt windows (non-returnable, for processing and back from
// processing) share on the stores' frame: the supplier's papers, the receipt
// they map to and from, its save, edit and delete, and lines loaded from
// links. Each window brings its grid's columns and rules.
#include <optional>
#include <string>
#include <vector>

#include "document/frames/StockDocWindow.h"
#include "links/LinkCaller.h"
#include "platform/ui/LineColumns.h"
#include "stores/GoodsReceipt.h"
#include "stores/ProcessReceipt.h"

namespace masters {
struct ProductRef;
}

// The columns the grid of every receipt note but the non-returnable one begins with.
struct NoteColumns {
    enum { colSr, colCode, colName, colChlQty, colUnit, colRecQty, colRejQty, colAccQty, colNoteEnd };
};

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

    bool blnHeaderRequired = false;

    // The receipt as the window holds it, and the window filled from one.
    stores::Receipt Doc() const;
    void ShowDoc(const stores::Receipt& r);

    // The picker's Done: the ticked pending lines replace the grid.
    void ShowGrid(ui::ProgressBar& Pg) override;

    // The line grid's product and quantity columns, under each window's own numbers.
    struct ProductCols {
        int code, name, prdId, decimals, unit, unitId;
        // The challan, received, rejected and accepted quantities.
        int chlQty, recQty, rejQty, accQty;
        // The pack method's list and its key (-1: none).
        int method = -1, packId = -1;
        // The drawn line's key.
        int lnkNew1Id = -1;
        // The columns whose typed value goes to PutValue, the columns shown as
        // typed to two decimals, and a count of packages kept whole (-1: none).
        std::vector<int> values, twoDecimals;
        int packages = -1;

        // The columns of a window whose grid names them alike.
        template <class W>
        static ProductCols Of(std::vector<int> values, std::vector<int> twoDecimals = {}) {
            return {.code = W::colCode,
                    .name = W::colName,
                    .prdId = W::colPrdId,
                    .decimals = W::colDecimals,
                    .unit = W::colUnit,
                    .unitId = W::colUnitId,
                    .chlQty = W::colChlQty,
                    .recQty = W::colRecQty,
                    .rejQty = W::colRejQty,
                    .accQty = W::colAccQty,
                    .lnkNew1Id = W::colLnkNew1Id,
                    .values = std::move(values),
                    .twoDecimals = std::move(twoDecimals)};
        }
        // The fields every receipt's column table binds, the kind's own after them.
        std::vector<ui::LineField<stores::ReceiptLine>> Fields(
            std::initializer_list<ui::LineField<stores::ReceiptLine>> own) const;
    };

protected:
    ProcessWindow(std::string formName, StockDocSetup setup, std::string editErrorTitle, ProductCols cols);

    // A product into its row: key, code, name, decimals and first unit; a
    // kind adds the columns the product fills besides.
    virtual void PutProduct(int row, const masters::ProductRef& p);
    // After a product was put by its code or chosen by its name: the rate
    // or the returned product that comes with each.
    virtual void ProductByCode(int row, const masters::ProductRef& p) { (void)row, (void)p; }
    virtual void ProductByName(int row, const masters::ProductRef& p) { (void)row, (void)p; }
    // The code typed in its column: the product and a new entry row.
    void ProductCodeTaken(int row, const masters::ProductRef& p) override;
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
    // The kind's column table, through which a row is read and a line shown.
    virtual const ui::LineColumns<stores::ReceiptLine>& LineTable() const = 0;
    virtual stores::ReceiptLine Line(int row) const { return LineTable().Read(Fg, row); }
    // Every row but the entry row.
    std::vector<stores::ReceiptLine> Lines() const;
    // The grid cleared to the lines, each through the table and ShowLine, and a numbered entry row.
    void ShowLines(const std::vector<stores::ReceiptLine>& lines);
    // The line's figures as the kind shows them; by default its four quantities.
    virtual void ShowLine(int row, const stores::ReceiptLine& l) { ShowQuantities(row, l); }
    // The challan, received, rejected and accepted quantities at the line's decimals.
    void ShowQuantities(int row, const stores::ReceiptLine& l);
    // A typed value in one of the columns given as values: checked onto the line and shown.
    virtual bool PutValue(int row, int col, std::string& text) = 0;
    // A refusal's box, where it has a text; true for a refusal.
    bool Refused(const document::Check& refusal) const;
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
    bool LoadDoc(long key) override;
    void ForgetShown() override;
    bool CheckGridRow(int row) override;
    // The code, the value columns, the figures kept to two decimals or whole.
    bool CommitCell(int row, int col, std::string& text) override;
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
};
