/*
 * Sets up the receipt window for five document kinds and adjusts how it loads, saves, edits and
 * takes quantities. Each small form class passes its document id to one shared constructor, which
 * takes the caption and grid layout from GrnVariantSetup. Between steps the grid itself holds the
 * lines: a typed quantity goes from PutValue to PutQuantity, which reads the row into a
 * ReceiptLine, applies the quantity rule and writes the four quantity cells back. Whatever is not
 * overridden here runs in ProcessWindow.
 */
#include "stores/GrnVariantWindow.h"

#include "document/core/RefusalBox.h"
#include "document/frames/StockLines.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/LineColumns.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/frmEdtDelPass.h"
#include "stores/ReceiptSave.h"

using namespace ui;
using stores::ReceiptLine;
using GVW = GrnVariantWindow;

namespace {

struct GrnVariantKind {
    int docId;
    const char* caption;
    // Asked by EditDoc alone; whether a delete wants the password is decided by the base window's
    // PasswordOnDelete.
    bool editPassword;
};

// The order matters in one place: GrnVariantKindOf falls back to the first entry, so a new kind
// goes after it.
const GrnVariantKind kGrnVariantKinds[] = {
    {stores::kGrnNonMaster, "Non Master GRN", false},
    {stores::kGrnOnLoan, "On Loan GRN", true},
    {stores::kGrnReSale, "ReSale GRN", true},
    {stores::kGrnSalesReturn, "Sales Return GRN", true},
    {stores::kGrnVendorReturn, "Vendor Return GRN", true},
};

// An id missing from the table gets the first entry, and with it the "Non Master GRN" caption and
// an Edit without password.
const GrnVariantKind& GrnVariantKindOf(int docId) {
    for (const GrnVariantKind& k : kGrnVariantKinds)
        if (k.docId == docId) return k;
    return kGrnVariantKinds[0];
}

ProcessWindow::ProductCols VariantCols() {
    return ProcessWindow::ProductCols::Of<GVW>(
        {GVW::colChlQty, GVW::colRecQty, GVW::colRejQty, GVW::colAccQty});
}

// Adds the pending quantity to the fields shared by the process windows, so what an offer still
// had stays with the line while the grid holds it.
const LineColumns<ReceiptLine> kGrnVariantLines{
    VariantCols().Fields({{GVW::colPending, &ReceiptLine::pending}})};

// The heading string and colKinds both describe 13 columns, 0 to 12, in the order of the column
// enum: eight visible ones, then the five hidden ones from colUnitId on. A column added to the
// enum has to be added to both.
StockDocSetup GrnVariantSetup(int docId) {
    return {.caption = GrnVariantKindOf(docId).caption,
            .kinds = {docId},
            .closeDefault = vbDefaultButton2,
            // A new receipt starts from today; the working date is neither read nor set.
            .workDateWhenIdle = false,
            .gridFormat =
                "Sr.|Prod.Code              |Product Name                                        "
                "                |Chl_Qty     |Unit        |>Qty Received|>Qty Rejected|>Qty "
                "Accepted|   |   |   |   |",
            //           0  1  2  3  4  5  6  7  8  9 10 11 12
            .colKinds = {3, 0, 2, 1, 2, 1, 1, 1, 3, 3, 3, 3, 3},
            .lastCol = GVW::colAccQty,
            .backToFirstAfter = GVW::colAccQty,
            .firstHiddenCol = GVW::colUnitId,
            .prdListCol = GVW::colName,
            .unitListCol = GVW::colUnit,
            .prdKeyCol = GVW::colPrdId,
            .emptyUpOnlyClears = true,
            .numberRow = NumberRowPreset::RoundedNumber()};
}

}  // namespace

GrnVariantWindow::GrnVariantWindow(std::string formName, int docId)
    : ProcessWindow(std::move(formName), GrnVariantSetup(docId), "Informative message", VariantCols()) {
    // Enter on the last column goes back to the code of the same row.
    Fg.Column(colAccQty).nextRow = false;
    Fg.Column(colAccQty).next = colCode;
    SetLayout(
        layout::Column({NumberRow(), PaperRows(), layout::Fill(Fg),
                        layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}), ButtonRow({})}));
}

frmGRNNonMst::frmGRNNonMst() : GrnVariantWindow("frmGRNNonMst", stores::kGrnNonMaster) {}
frmGRNOnLoan::frmGRNOnLoan() : GrnVariantWindow("frmGRNOnLoan", stores::kGrnOnLoan) {}
frmGRNReSale::frmGRNReSale() : GrnVariantWindow("frmGRNReSale", stores::kGrnReSale) {}
frmGRNSalRet::frmGRNSalRet() : GrnVariantWindow("frmGRNSalRet", stores::kGrnSalesReturn) {}
frmGRNVendor::frmGRNVendor() : GrnVariantWindow("frmGRNVendor", stores::kGrnVendorReturn) {}

// ---- the receipt and the window ------------------------------------------------------

const LineColumns<ReceiptLine>& GrnVariantWindow::LineTable() const { return kGrnVariantLines; }

// Runs after the column table has written the line, so it only corrects cells: quantities at the
// product's decimals, and an empty cell instead of 0 for a line that came from no offer or has
// nothing pending.
void GrnVariantWindow::ShowLine(int row, const ReceiptLine& l) {
    ShowQuantities(row, l);
    if (l.lnkNew1Id == 0) Fg.SetTextMatrix(row, colLnkNew1Id, "");
    if (l.pending == 0) Fg.SetTextMatrix(row, colPending, "");
}

bool GrnVariantWindow::LoadDoc(long key) {
    // A receipt without lines is not shown: the walk passes over it.
    const auto r = stores::LoadReceipt(Files(), Scope(), key);
    // Tested before ShowDoc, so a receipt that is passed over leaves the window as it was.
    if (!r || r->lines.empty()) return false;
    ShowDoc(*r);
    return true;
}

void GrnVariantWindow::ShowGrid(ProgressBar& Pg) {
    ProcessWindow::ShowGrid(Pg);
    // The on-loan receipt shows the quantities the picker handed over as they came.
    if (intDocId != stores::kGrnOnLoan) return;
    // The base has already filled the grid from the picker. The last row is the empty one for the
    // next entry and is left out.
    for (int row = 1; row < LastRow(); ++row) {
        const ReceiptLine l = Line(row);
        for (auto [col, qty] : {std::pair{colChlQty, l.chlQty}, std::pair{colRecQty, l.recQty},
                                std::pair{colRejQty, l.rejQty}, std::pair{colAccQty, l.accQty}})
            Fg.SetTextMatrix(row, col, kv::NumberToText(qty));
    }
}

// Differs from the base version in leaving the working date alone. The number shown is the one
// SaveReceipt returned, not the one typed.
long GrnVariantWindow::SaveDoc(const stores::Receipt& r) {
    const stores::Receipt saved = stores::SaveReceipt(Files(), Scope(), r);
    txtDocNo.SetText(std::to_string(saved.head.docNo));
    return saved.head.key;
}

// The link test comes first, so nobody is asked for a password for a receipt that can't be edited
// anyway.
void GrnVariantWindow::EditDoc() {
    if (RefuseLinkedEdit(strDocStts == "2")) return;
    if (GrnVariantKindOf(intDocId).editPassword && !AskEditDelPassword(Scope().userId)) return;
    EditSaved();
}

// ---- the line grid -----------------------------------------------------------------

void GrnVariantWindow::PutProduct(int row, const masters::ProductRef& p) {
    ProcessWindow::PutProduct(row, p);
    // The quantities typed stay, at the product's decimals.
    const int decimals = static_cast<int>(stores::QtyDecimals(p.ext1));
    // Empty cells stay empty instead of turning into zeros. With three decimals a typed 2.5
    // becomes 2.500.
    for (int col : {colChlQty, colRecQty, colRejQty, colAccQty})
        if (!Fg.TextMatrix(row, col).empty())
            Fg.SetTextMatrix(row, col, FormatDec(kv::Val(Fg.TextMatrix(row, col)), decimals));
}

// Works on a copy of the row, so a refused value leaves the grid untouched. On success all four
// quantities are rewritten, since one entry can move the others, and text takes the formatted
// cell. A column that is no quantity is accepted unchanged.
bool GrnVariantWindow::PutQuantity(int row, int col, std::string& text) {
    ReceiptLine l = Line(row);
    const auto q = QtyColOf(col);
    if (!q) return true;
    // The last argument, 0, means no second-unit factor plays a part in these receipts. After a
    // received quantity the rejected one is worked out again: 10 received with 8 accepted gives 2
    // rejected.
    const document::Check refusal = PutNoteQty(l, *q, kv::Val(text), strDocStts == "2", 0);
    // What is not accepted of the received is rejected.
    if (!refusal && *q == stores::QtyCol::Received)
        l.rejQty = stores::AtDecimals(l.recQty - l.accQty, l.decimals);
    if (Refused(refusal)) return false;
    ShowQuantities(row, l);
    text = Fg.TextMatrix(row, col);
    return true;
}

bool GrnVariantWindow::PutValue(int row, int col, std::string& text) {
    if (!text.empty()) return PutQuantity(row, col, text);
    // An emptied rejected quantity accepts the whole received; any other keeps its cell.
    if (col == colRejQty) {
        // The zero goes through the same rule as a typed one. Its result is not needed, because
        // the text is read back from the cell below whether the zero was taken or refused.
        std::string none = "0";
        PutQuantity(row, col, none);
    }
    text = Fg.TextMatrix(row, col);
    return true;
}
