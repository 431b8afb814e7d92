/*
 * Lets the user enter, save and delete products issued to production or received from it, one grid
 * line per product. ReadKindSettings shapes the grid for the kind and reads settings_, which the
 * quantity check, the save check and the save all use. ShowDoc fills the window and keeps the
 * document in shown_; Doc() lays the controls over that copy again. Typed cells pass through
 * CommitCell, where false refuses the entry, and picked names and units arrive in WriteListText.
 */
#include "production/frmIsuRecPdn.h"

#include "document/core/DocNumbers.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "document/core/StockDocs.h"
#include "document/frames/StockLines.h"
#include "masters/Lookups.h"
#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "rules/SaveFailure.h"
#include "rules/Stock.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/MenuTable.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;
using production::PdnLine;
using F = frmIsuRecPdn;

namespace {

// One map serves both ReadLines and ShowLines, so a field shown is also read back. colStock is
// left out because the balance is looked up for display and is no part of a line; savedAcc travels
// through the hidden colLoadedOk so that it survives the round trip.
const LineColumns<PdnLine> kLines{
    {F::colSr, &PdnLine::srNo},           {F::colCode, &PdnLine::prdCode},
    {F::colName, &PdnLine::prdName},      {F::colQty, &PdnLine::qty},
    {F::colUnit, &PdnLine::unitName},     {F::colRej, &PdnLine::rejQty, 2},
    {F::colOk, &PdnLine::accQty},         {F::colRate, &PdnLine::rate, 2},
    {F::colAmount, &PdnLine::amount, 2},  {F::colRemark, &PdnLine::remark},
    {F::colPrdId, &PdnLine::prdId},       {F::colUnitId, &PdnLine::unitId},
    {F::colLoadedOk, &PdnLine::savedAcc},
};

std::string Money(double v) { return FormatDec(v, 2); }

StockDocSetup PdnSetup() {
    // The heading text and colKinds both go by column position and must keep the order of the
    // enum: 14 entries in colKinds for colCount 14.
    return {.caption = "Receive From Production",
            .kinds = {production::kReceiptFromPdn, production::kIssueToPdn},
            .word = "DC",
            .searchTitle = "Search DC",
            .newQuestion = "Do you want to add new Document?",
            .closeDefault = vbDefaultButton2,
            .numberKeys = "",
            // Padded headings set the default widths.
            .gridFormat =
                "Sr.|Prod.Code              |Product Name                                                   "
                "                                |>Bal Stk        |>Qty Produced           |Units     "
                "        |>Qty Rej      |>Qty Ok     |>Rate                    |>Amount                 "
                " |Remark                                 |   |   |",
            //            0  1  2  3  4  5  6  7  8  9 10 11 12 13
            .gridFont = "",
            .colKinds = {3, 0, 2, 3, 1, 2, 1, 1, 1, 1, 0, 3, 3, 3},
            .lastCol = F::colRemark,
            .backToFirstAfter = F::colRemark,
            .prdListCol = F::colName,
            .unitListCol = F::colUnit,
            .rateCol = F::colRate,
            .prdKeyCol = F::colPrdId,
            .height = 6870};
}

// Sets the width in the column's record and in the grid itself, so that the two agree.
void ColumnWidth(FlexGrid& fg, int col, int twips) {
    fg.Column(col).width = twips;
    fg.SetColWidth(col, twips);
}

}  // namespace

// Assets, liabilities, employees and parties; no cash account.
frmIsuRecPdn::frmIsuRecPdn() : PdnDocWindow("frmIsuRecPdn", PdnSetup(), {"ASST", "LIAB", "EMPY", "PRTY"}) {
    LblNet.SetTag("val");
    txtRmk.GotFocus = [this] { SelectAllText(txtRmk); };
    SetHeaderFields({&txtRmk});
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    // Hides colPrdId and everything after it. The cells still hold the ids that Doc() reads, and a
    // column added behind colPrdId would be hidden too.
    for (int c = colPrdId; c < colCount; ++c) ShowColumn(c, false);
    SetLayout(layout::Column({NumberRow(), layout::Fill(Fg),
                              layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}),
                              layout::Row({layout::Field(lblNet, LblNet)}), ButtonRow({})}));
}

// ---- the kind ----------------------------------------------------------------------

void frmIsuRecPdn::ReadKindSettings() {
    SetCaption(IsReceipt() ? "Receive From Production" : "Issue To Production");
    const std::string qty = IsReceipt() ? "Qty Produced           " : "Qty Issued             ";
    // The heading goes into the grid's top row and into the column's caption, so both name the
    // quantity by kind.
    Fg.SetTextMatrix(0, colQty, qty);
    Fg.Column(colQty).caption = qty;
    // An issue has no rejection to enter. Width 0 takes both columns out of sight, and Doc() sets
    // the two quantities itself.
    for (int c : {colRej, colOk}) ColumnWidth(Fg, c, IsReceipt() ? 1500 : 0);
    const std::string set1 = db::QueryText(
        Files().cnSet,
        "SELECT Set1 FROM DocSet WHERE NewId = ? AND MdlId = 19 AND DocId = ? AND ERPDocType = '1'",
        {Scope().newId, intDocId});
    const int rateShow = opt::Digit(set1, 1);
    // With nothing defined the user is only told so; the columns stay visible, since just the
    // value 2 hides them below.
    if (rateShow <= 0)
        MsgBox("You had not defined Rate And Amount Show or Hide.Please go the menu '" +
                   MenuPath("mnuDocSet2") + "' and select 'Rate and Amount column required'",
               vbInformation, "Informative message");
    // The padded caption gives the width at 120 twips a character, so 20 characters make 2400.
    // Hidden amounts stay in the grid and still count in the net.
    for (int c : {colRate, colAmount})
        ColumnWidth(Fg, c, rateShow == 2 ? 0 : static_cast<int>(Fg.Column(c).caption.size()) * 120);
    settings_ = production::ReadPdnSettings(Files(), Ctx().cnSys, Scope());
}

bool frmIsuRecPdn::LoadDoc(long key) {
    return ShowLoaded(*this, production::LoadPdnDoc(Files(), Scope(), key));
}

void frmIsuRecPdn::ForgetShown() {
    // Doc() starts from shown_, so values left here would slip from the old document into the next
    // one.
    shown_ = {};
    LblNet.SetCaption("");
}

// ---- the document and the window -------------------------------------------------------

production::PdnDoc frmIsuRecPdn::Doc() const {
    // Starting from the loaded document keeps the fields no control shows, such as autoDoc. Head,
    // remark, lines and extras are then replaced by what the window holds. For an issue of 12 the
    // accepted quantity becomes 12 and the rejected 0, whatever the hidden cells say.
    production::PdnDoc d = shown_;
    d.head = TypedHead(TxtParty, "1");
    d.remark = txtRmk.Text();
    d.lines = kLines.ReadLines(Fg);
    // An issue accepts what it issues.
    if (!IsReceipt())
        for (PdnLine& l : d.lines) l.accQty = l.qty, l.rejQty = 0;
    d.extras = Extras();
    return d;
}

void frmIsuRecPdn::ShowDoc(const production::PdnDoc& d) {
    ShowPdnHead(d.head);
    txtRmk.SetText(d.remark);
    // An edit still open belongs to the old lines and must end before the rows are refilled.
    Fg.CancelEdit();
    kLines.ShowLines(Fg, d.lines);
    Fg.SetTextMatrix(LastRow(), colSr, std::to_string(LastRow()));
    ShowNet();
    ShowExtras(d.extras);
    // From here on Doc() merges what is typed onto this document.
    shown_ = d;
}

void frmIsuRecPdn::ShowNet() {
    double total = 0;
    // Sums the amounts as the cells show them, so the net agrees with the rounded figures on
    // screen. Row 0 is the heading.
    for (int row = 1; row < Fg.Rows(); ++row) total += kv::Val(Fg.TextMatrix(row, colAmount));
    LblNet.SetCaption(Money(total));
}

// ---- the line grid ----------------------------------------------------------------------

void frmIsuRecPdn::PutProduct(int row, long prdId) {
    // The balance stock, by code as by name: the closing stock at the document date.
    const auto& c = Ctx();
    const kv::Date date = dtpDate.Value();
    Fg.SetTextMatrix(row, colStock,
                     Money(GetStock(date, date, prdId, c.cnTrn, "CL", static_cast<std::int16_t>(c.intNewId),
                                    static_cast<std::int16_t>(c.intOldId), ShowNotice)));
    // Only a receipt has its rate proposed; on an issue the rate cell is left as it stands.
    if (IsReceipt())
        Fg.SetTextMatrix(row, colRate, Money(production::ProposedReceiptRate(Files(), Scope(), prdId)));
    AddTrailingRow();
}

void frmIsuRecPdn::ProductCodeTaken(int row, const masters::ProductRef& p) {
    // Fills what follows from a typed code and leaves quantity and amount alone, unlike a pick by
    // name, which starts the line at quantity 1.
    Fg.SetTextMatrix(row, colPrdId, std::to_string(p.id));
    Fg.SetTextMatrix(row, colName, p.name);
    Fg.SetTextMatrix(row, colUnitId, std::to_string(p.unitId));
    Fg.SetTextMatrix(row, colUnit, p.unitName);
    PutProduct(row, p.id);
}

void frmIsuRecPdn::WriteListText(int row, int col, const std::string& text) {
    if (col == colUnit) {
        Fg.SetTextMatrix(row, colUnit, text);
        // The id changes together with the name, and an emptied unit empties it, so no id of the
        // former unit stays behind.
        Fg.SetTextMatrix(row, colUnitId,
                         text.empty() ? "" : std::to_string(masters::FindUnit(Files().cnMst, text)));
        return;
    }
    if (col != colName) return;
    if (text.empty()) {
        EmptyProduct(row);
        return;
    }
    const auto p = masters::FindProductByName(Files().cnMst, Scope().newId, text);
    // A name that finds no product leaves the row as it was, the name cell included.
    if (!p) return;
    Fg.SetTextMatrix(row, colName, text);
    Fg.SetTextMatrix(row, colPrdId, std::to_string(p->id));
    Fg.SetTextMatrix(row, colCode, p->code);
    Fg.SetTextMatrix(row, colUnitId, std::to_string(p->unitId));
    Fg.SetTextMatrix(row, colUnit, p->unitName);
    Fg.SetTextMatrix(row, colQty, "1");
    PutProduct(row, p->id);
    // The quantity was just set to 1, so the amount equals the rate: 45.50 gives 45.50. This must
    // follow PutProduct, which may have put a new rate into the row.
    Fg.SetTextMatrix(row, colAmount, Money(kv::Val(Fg.TextMatrix(row, colRate))));
    ShowNet();
}

bool frmIsuRecPdn::PutQuantity(int row, std::string& text) {
    const double qty = kv::Val(text);
    // The grid still holds the old quantity here; the new one goes to the check separately as qty.
    // Grid row 1 is lines[0], and a row with no line behind it is refused.
    production::PdnDoc d = Doc();
    const std::size_t line = static_cast<std::size_t>(row - 1);
    if (line >= d.lines.size()) return false;
    document::Check refusal;
    // When the figures cannot be worked out the entry is refused, and no cell of the row has been
    // changed yet.
    try {
        const production::IssueFigures f = production::LineFigures(Files(), Scope(), d, line);
        refusal = production::CheckIssueQty(f, intDocId, qty, settings_, AskQuestion);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Validating) ", e, "Informative message");
        return false;
    }
    if (refusal) {
        // A refusal without text still refuses, only without a box.
        if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
        return false;
    }
    // Works on a copy of the line: AcceptQty settles its rejected and accepted quantities and
    // amount, which are then written to the row. The net comes after them because it adds up the
    // amount cells.
    PdnLine l = d.lines[line];
    production::AcceptQty(l, qty);
    Fg.SetTextMatrix(row, colRej, Money(l.rejQty));
    Fg.SetTextMatrix(row, colOk, kv::NumberToText(l.accQty));
    Fg.SetTextMatrix(row, colAmount, Money(l.amount));
    ShowNet();
    // The quantity cell is not written here; the tidied number goes back to the caller through
    // text.
    text = kv::NumberToText(qty);
    return true;
}

bool frmIsuRecPdn::PutOk(int row, std::string& text) {
    // One method serves both columns, and the grid's current column tells which was typed in.
    const bool rejected = Fg.Col() == colRej;
    const double value = kv::Val(text), qty = kv::Val(Fg.TextMatrix(row, colQty));
    if (value < 0) return false;
    if (value > qty) {
        MsgBox(rejected ? "The quantity rejected is more than quantity produced!"
                        : "The OK quantity is more than quantity produced!",
               vbInformation, "Validation message");
        return false;
    }
    text = Money(value);
    // The other column takes the rest, so the two add up to the quantity: 10 produced with 3
    // rejected leaves 7.00 OK. A negative entry or one above the quantity never gets this far.
    Fg.SetTextMatrix(row, rejected ? colOk : colRej, Money(qty - value));
    return true;
}

bool frmIsuRecPdn::CommitCell(int row, int col, std::string& text) {
    switch (col) {
        case colCode:
            // Blanks alone empty the line as an emptied code does.
            return PutProductCode(row, kv::Trim(text).empty() ? std::string() : text);
        case colQty:
            // Clearing the cell is no change: the quantity still in the grid is put back and
            // accepted, without running the checks.
            if (text.empty()) {
                text = Fg.TextMatrix(row, col);
                return true;
            }
            return PutQuantity(row, text);
        case colRej:
        case colOk:
            return PutOk(row, text);
        case colRate:
        case colAmount:
            return PutRateOrAmount(row, col, colQty, colRate, colAmount, text);
        default:
            return true;
    }
}

// ---- the save ---------------------------------------------------------------------------

bool frmIsuRecPdn::CheckDoc() { return PassesSaveChecks(*this, production::CheckPdnDoc(Doc(), settings_)); }

long frmIsuRecPdn::WriteDoc() {
    // The document is gathered before the save begins. The key stays 0 until SavePdnDoc has
    // returned, so 0 tells the caller that no key was obtained.
    const production::PdnDoc typed = Doc();
    long key = 0;
    RunSave(*this, "(Saving): ", lngTrnId,
            [&] { key = production::SavePdnDoc(Files(), Scope(), typed, settings_.pdnSet1).head.key; });
    return key;
}

// ---- delete ---------------------------------------------------------------------------

void frmIsuRecPdn::DeleteShown() { production::DeletePdnDoc(Files(), Scope(), lngTrnId); }
