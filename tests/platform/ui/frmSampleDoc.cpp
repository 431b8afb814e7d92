/*
 * Runs a bill window whose grid holds the lines while they are edited. A typed cell passes its
 * column's Validate, which may tidy or refuse the text, and then its Write, which stores it and,
 * for a quantity or rate, works the totals out again. For that Doc() reads the controls into a
 * struct, CalcSampleDoc does the sums, and the amounts and total go back on show. The last grid
 * row is the entry row: it has a serial number but no product, and it is not read as a line.
 */
#include "frmSampleDoc.h"

#include "platform/base/Text.h"
#include "platform/ui/LineColumns.h"

using namespace ui;

namespace {

// Two decimals, as kLines gives rates and amounts, so a figure looks the same whichever of them
// wrote it.
std::string Money(double value) { return NumberCell(value, 2); }

// What Doc() reads of each line and ShowDoc() writes: rates and amounts to the paisa.
const LineColumns<SampleLine> kLines{
    {frmSampleDoc::colPrd, &SampleLine::product},  {frmSampleDoc::colQty, &SampleLine::qty},
    {frmSampleDoc::colRate, &SampleLine::rate, 2}, {frmSampleDoc::colAmt, &SampleLine::amount, 2},
    {frmSampleDoc::colDel, &SampleLine::delivery},
};

}  // namespace

frmSampleDoc::frmSampleDoc() : Form("frmSampleDoc") {
    SetKeyPreview(true);
    Fg.KeyPress = [this](int& KeyAscii) { Fg_KeyPress(KeyAscii); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdCancel.SetCancel(true);
    cmdCancel.Click = [this] { ++intCancels; };

    // Makes the Write handler for a figure column. The column number is captured by copy, because
    // the handler runs long after this constructor has returned.
    auto write = [this](int col) {
        return [this, col](int row, const std::string& text) { WriteAndTotal(row, col, text); };
    };
    // The entries must stand in the order of the column enum, since the handlers and kLines go by
    // those numbers. Delivery leads on to the product of the next row.
    Fg.SetColumns(
        {
            {.caption = "Sr.", .width = 500},
            {.caption = "Product",
             .width = 2600,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Combo,
             .combo = &cboPrd,
             .Validate = [this](int, std::string& text, bool& Cancel) { Prd_Validate(text, Cancel); },
             .Write = [this](int row, const std::string& text) { Prd_Write(row, text); }},
            {.caption = "Qty",
             .width = 900,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .keys = CellKeys::Number,
             .Validate = [this](int, std::string& text, bool& Cancel) { Qty_Validate(text, Cancel); },
             .Write = write(colQty)},
            {.caption = "Rate",
             .width = 1100,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .keys = CellKeys::Number,
             .next = colDel,  // past the amount, which is worked out
             .Validate = [this](int, std::string& text, bool& Cancel) { Rate_Validate(text, Cancel); },
             .Write = write(colRate)},
            {.caption = "Amount", .width = 1300, .alignment = flexAlignRightCenter},
            {.caption = "Delivery",
             .width = 1300,
             .alignment = flexAlignCenterCenter,
             .editor = CellEditor::Date,
             .picker = &dtpGrid,
             .next = colPrd,
             .nextRow = true,
             .nextRowAfterEdit = true},
        },
        &txtGrid);

    using namespace layout;
    SetLayout(Column({
        Row({Field(lblDocNo, txtDocNo), Field(lblDate, dtpDate), Field(lblParty, txtParty)}),
        Fill(Fg),
        Row({Stretch(), Field(lblTotalCap, lblTotal)}),
        Buttons({Item(cmdSave), Item(cmdCancel)}),
    }));
}

void frmSampleDoc::Form_Load() {
    Move(0, 0, 9600, 5400);
    SetCaption("Sample Bill");
    for (const char* product : {"Bolt", "Nut", "Washer"}) cboPrd.AddItem(product);
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    lblTotal.SetCaption(Money(0));
}

void frmSampleDoc::Form_KeyPress(int& KeyAscii) { MoveOnEnter(ActiveControl(), KeyAscii); }

void frmSampleDoc::Fg_KeyPress(int& KeyAscii) {
    // The amount takes no keys anyway; every other column needs the product.
    if (KeyAscii == vbKeyReturn || Fg.Col() <= colPrd || Fg.Col() == colAmt) return;
    // Dropping the key keeps an editor from opening on a line without a product. Enter was let
    // through above, so the user can still move along the row.
    if (Fg.TextMatrix(Fg.Row(), colPrd).empty()) {
        MsgBox("Please select the product first.", vbInformation, "Validation message");
        KeyAscii = 0;
    }
}

// Hands back the list's own spelling, so " bolt " is stored as Bolt.
void frmSampleDoc::Prd_Validate(std::string& text, bool& Cancel) {
    for (int i = 0; i < cboPrd.ListCount(); ++i)
        if (kv::IEquals(kv::Trim(text), cboPrd.List(i))) {
            text = cboPrd.List(i);
            return;
        }
    MsgBox("Product not found.", vbInformation, "Validation Message");
    Cancel = true;
}

void frmSampleDoc::Prd_Write(int row, const std::string& text) {
    const int last = Fg.Rows() - 1;
    if (text.empty()) {
        // An emptied product removes its line; the entry row stays.
        if (row == last) return;
        // The rows below move up, so the serial numbers are written again from 1 and the total is
        // worked out without this line.
        Fg.RemoveItem(row);
        for (int r = 1; r < Fg.Rows(); ++r) Fg.SetTextMatrix(r, colSr, std::to_string(r));
        ShowTotals();
        return;
    }
    Fg.SetTextMatrix(row, colPrd, text);
    // A product in the entry row makes it a line, so a new entry row is added: with 2 rows last is
    // 1, the grid grows to 3 and row 2 gets serial 2. Without it the new line would still be the
    // last row and be left out of Doc().
    if (row == last) {
        Fg.SetRows(last + 2);
        Fg.SetTextMatrix(last + 1, colSr, std::to_string(last + 1));
    }
}

void frmSampleDoc::Qty_Validate(std::string& text, bool& Cancel) {
    double qty = kv::Val(text);
    if (qty <= 0) {
        MsgBox("Quantity can not be zero.", vbExclamation, "Validation Message");
        Cancel = true;
        return;
    }
    // Writes back the number as it was understood, so the cell shows what the sums will use.
    text = kv::NumberToText(qty);
}

void frmSampleDoc::Rate_Validate(std::string& text, bool& Cancel) {
    double rate = kv::Val(text);
    if (rate <= 0) {
        // A rate of 0 or less is refused without a message.
        Cancel = true;
        return;
    }
    // Rounded before it is stored, so the amount follows the rate on show: 1.234 becomes 1.23, and
    // 10 pieces come to 12.30.
    text = Money(rate);
}

void frmSampleDoc::WriteAndTotal(int row, int col, const std::string& text) {
    // Empty text leaves the old figure standing.
    if (text.empty()) return;
    Fg.SetTextMatrix(row, col, text);
    ShowTotals();
}

void frmSampleDoc::ShowTotals() {
    SampleDoc doc = Doc();
    CalcSampleDoc(doc);
    // Line i belongs in row i + 1, below the fixed row, which relies on Doc() returning the lines
    // in grid order.
    for (size_t i = 0; i < doc.lines.size(); ++i)
        Fg.SetTextMatrix(static_cast<int>(i) + 1, colAmt, Money(doc.lines[i].amount));
    lblTotal.SetCaption(Money(doc.total));
}

SampleDoc frmSampleDoc::Doc() const {
    SampleDoc doc;
    doc.docNo = txtDocNo.Text();
    doc.date = dtpDate.Value();
    doc.party = txtParty.Text();
    doc.lines = kLines.ReadLines(Fg);
    // Taken as shown, not summed here; ShowTotals and cmdSave_Click run CalcSampleDoc on the
    // result.
    doc.total = kv::Val(lblTotal.Caption());
    return doc;
}

void frmSampleDoc::ShowDoc(const SampleDoc& doc) {
    txtDocNo.SetText(doc.docNo);
    dtpDate.SetValue(doc.date);
    txtParty.SetText(doc.party);
    kLines.ShowLines(Fg, doc.lines);
    // ShowLines has set the number of rows by now, and kLines has no serial column, so the numbers
    // are filled in here, the entry row's included.
    for (int r = 1; r < Fg.Rows(); ++r) Fg.SetTextMatrix(r, colSr, std::to_string(r));
    lblTotal.SetCaption(Money(doc.total));
}

void frmSampleDoc::cmdSave_Click() {
    saved = Doc();
    // Works the amounts out again from quantities and rates, so the saved document does not depend
    // on the amounts on show.
    CalcSampleDoc(saved);
}
