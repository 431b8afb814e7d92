/*
 * Runs seven kinds of goods dispatch note through one window class, with their differences held as
 * rows of a table looked up by document id. The row first shapes the setup and grid handed to the
 * base window, then the constructor's boxes and labels, and later the lists, captions and line
 * display. Doc gathers the window into a stores::Dispatch and ShowDoc puts one back, so the two
 * must agree on the codes they use. A typed quantity goes through PutQuantity, whose stock test
 * works from the switches that ReadKindSettings reads, so the settings have to be read first.
 */
#include "stores/ReturnDispatchWindow.h"

#include <algorithm>

#include "document/core/RefusalBox.h"
#include "links/frmPrdOrdSel.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "rules/LinkSteps.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/DispatchEntry.h"
#include "stores/DispatchPicker.h"

using namespace ui;
using stores::DispatchLine;
using RDW = ReturnDispatchWindow;

namespace {

// What the kinds of the family differ in.
struct ReturnKindRow {
    // ReturnKind searches by this id and stops at the first match, so two rows must not share one.
    int docId;
    const char* caption;
    // After "(Linked)" is added by Load From Link, and on a saved linked note shown.
    const char* linkedSuffix;
    // ShowDoc adds this one and LinkedCaption the other, and the two may differ in blanks: the
    // rejection has two before "(Linked)" after a load and three when a saved note is shown.
    const char* shownSuffix;
    bool typeAndRcia = false;  // the type list, the order boxes as the party's RCIA
    bool dcBoxes = false;
    bool invoiceBoxes = true;
    const char* invLabel = "Invoice No";
    const char* invDateLabel = "Invoice Date";
    // The line grid: columns past the unit that show, the last Enter walks to
    // (then back to the code), and where a unit chosen from the list moves.
    std::vector<int> shownLate;
    int lastCol = RDW::colRemark;
    // Becomes the unit column's nextAfterEdit. The default goes straight back to the code, while
    // the chargeable goes on to the rate and the rejections to the remark.
    int afterUnit = RDW::colCode;
    // Column 16 has one use per kind, so set this or decimalsCol, not both: LinesOf would take the
    // source line table while ShowLine would still write decimals into the same cell.
    bool srcLineCol = false;   // column 16: the source line (process return)
    bool decimalsCol = false;  // column 16: the quantity's decimals (resale)
    bool setsWorkDate = false;
    bool partiesOfYear = false;
    int codeWidth = 25;
    // True unless a row says otherwise, so a note that a menu opens must set it to false. It
    // steers New, the up step and the number row in the setup, and the choice of failure box in
    // ShowFailure.
    bool variant = true;  // one of the notes no menu opens
};

// Initialisers must follow the order in which ReturnKindRow declares its fields, and a field left
// out takes the default given there. The on loan row, for example, names no shownLate, so the
// columns after the unit are hidden, and its lastCol of colUnit sends Enter from the unit back to
// the code.
const ReturnKindRow kReturnKindRows[] = {
    {.docId = stores::kProcessReturn,
     .caption = "GDN - Process & Return",
     .linkedSuffix = "  (Linked)",
     .shownSuffix = " (Linked)",
     .dcBoxes = true,
     .invLabel = "Linked Doc No.",
     .invDateLabel = "Date",
     .shownLate = {RDW::colSrcLine},
     .lastCol = RDW::colUnit,
     .srcLineCol = true,
     .setsWorkDate = true,
     .variant = false},
    {.docId = stores::kRejection,
     .caption = "REJECTION GOODS DISPATCH NOTE",
     .linkedSuffix = "  (Linked)",
     .shownSuffix = "   (Linked)",
     .typeAndRcia = true,
     .dcBoxes = true,
     .invLabel = "INV/57F4 No",
     .shownLate = {RDW::colRemark},
     .afterUnit = RDW::colRemark,
     .variant = false},
    {.docId = stores::kReturnable,
     .caption = "GDN - Returnable",
     .linkedSuffix = " (Linked)",
     .shownSuffix = " (Linked)",
     .shownLate = {RDW::colRemark},
     .partiesOfYear = true},
    {.docId = stores::kResale,
     .caption = "DC for ReSale",
     .linkedSuffix = "  (Linked)",
     .shownSuffix = "   (Linked)",
     .invoiceBoxes = false,
     .lastCol = RDW::colUnit,
     .decimalsCol = true},
    {.docId = stores::kChargeable,
     .caption = "CHARGEABLE GOODS DISPATCH NOTE",
     .linkedSuffix = "  (Linked)",
     .shownSuffix = "   (Linked)",
     .shownLate = {RDW::colRate, RDW::colAmount, RDW::colRemark},
     .afterUnit = RDW::colRate,
     .codeWidth = 23},
    {.docId = stores::kLineRejection,
     .caption = "LINE REJECTION GOODS DISPATCH NOTE",
     .linkedSuffix = "  (Linked)",
     .shownSuffix = "   (Linked)",
     .typeAndRcia = true,
     .dcBoxes = true,
     .invLabel = "INV/57F4 No",
     .shownLate = {RDW::colRemark},
     .afterUnit = RDW::colRemark},
    {.docId = stores::kOnLoan,
     .caption = "ON LOAN GOODS DISPATCH NOTE",
     .linkedSuffix = "  (Linked)",
     .shownSuffix = "   (Linked)",
     .lastCol = RDW::colUnit},
};

const ReturnKindRow& ReturnKind(int docId) {
    for (const ReturnKindRow& r : kReturnKindRows)
        if (r.docId == docId) return r;
    // An id without a row takes the process return's, with its caption, boxes and column 16, so a
    // new kind needs a row of its own before a window is built for it.
    return kReturnKindRows[0];
}

// Indexes 0 to 16 make 17 columns; the other kinds stop at colLoadedRate, index 15, and so have
// 16.
bool Has17Cols(const ReturnKindRow& k) { return k.srcLineCol || k.decimalsCol; }

// Most kinds end before column 16; the process return keeps its source line
// there, the resale the quantity's decimals.
#define RETURN_GRID_COLUMNS                                                                     \
    {RDW::colSr, &DispatchLine::srNo}, {RDW::colCode, &DispatchLine::prdCode},                  \
        {RDW::colName, &DispatchLine::prdName}, {RDW::colPacks, &DispatchLine::packs},          \
        {RDW::colMethod, &DispatchLine::packName}, {RDW::colQty, &DispatchLine::qty},           \
        {RDW::colUnit, &DispatchLine::unitName}, {RDW::colRate, &DispatchLine::rate, 2},        \
        {RDW::colAmount, &DispatchLine::amount, 2}, {RDW::colRemark, &DispatchLine::remark},    \
        {RDW::colPrdId, &DispatchLine::prdId}, {RDW::colUnitId, &DispatchLine::unitId},         \
        {RDW::colPackId, &DispatchLine::packId}, {RDW::colLnkNew1Id, &DispatchLine::lnkNew1Id}, \
        {RDW::colPending, &DispatchLine::pending}, {                                            \
        RDW::colLoadedRate, &DispatchLine::loadedRate, 2                                        \
    }
// Maps columns 0 to 15 and serves the five kinds without a column 16: rejection, returnable,
// chargeable, line rejection and on loan.
const LineColumns<DispatchLine> kRejectionLines{RETURN_GRID_COLUMNS};
const LineColumns<DispatchLine> kProcessReturnLines{RETURN_GRID_COLUMNS,
                                                    {RDW::colSrcLine, &DispatchLine::lnkSPDetId}};
const LineColumns<DispatchLine> kResaleLines{RETURN_GRID_COLUMNS,
                                             {RDW::colDecimals, &DispatchLine::decimals}};

// The table has to fit the grid that ReturnDispatchSetup lays out: one that maps column 16 may go
// only to a kind for which Has17Cols holds. The tables are static, so the reference stays valid
// after the call.
const LineColumns<DispatchLine>& LinesOf(const ReturnKindRow& k) {
    return k.srcLineCol ? kProcessReturnLines : k.decimalsCol ? kResaleLines : kRejectionLines;
}
#undef RETURN_GRID_COLUMNS

DispatchWindow::GridCols ReturnColumns() {
    DispatchWindow::GridCols c = DispatchWindow::ColumnsOf<RDW>();
    // This replaces the whole list, so a further column to be emptied by a blank has to be named
    // here with these two.
    c.emptiedByBlank = {RDW::colPacks, RDW::colRemark};
    return c;
}

// A heading padded with blanks to its width in characters.
std::string ReturnHeading(std::string text, std::size_t width) {
    // The test guards the subtraction: both sizes are unsigned, so a text longer than its width
    // would wrap round to a huge count. A longer text is returned uncut. ">Qty" at width 18 gets
    // 14 blanks, the ">" counting as one character.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Runs while the base class is being constructed, before the window's own members exist, so it
// must work from docId alone and not from the window.
StockDocSetup ReturnDispatchSetup(int docId) {
    const ReturnKindRow& k = ReturnKind(docId);
    // The headings here make 16 columns: ten named ones, Sr. to Remark, and six blank ones for the
    // keys and working values. Their order is that of the class's column enum, so a column added
    // or moved has to change in the enum, this text and kinds together.
    std::string format = "Sr.|" + ReturnHeading("Prod.Code", static_cast<std::size_t>(k.codeWidth)) + "|" +
                         ReturnHeading("Product Name", 98) + "|Pack Nos|" + ReturnHeading("Pack Method", 20) +
                         "|" + ReturnHeading(">Qty", 18) + "|" + ReturnHeading("Units", 18) + "|" +
                         ReturnHeading(">Rate", 26) + "|" + ReturnHeading(">Amount", 27) + "|" +
                         ReturnHeading("Remark", 23) + "|   |   |   |   |   |   ";
    //                     0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16
    std::vector<int> kinds{3, 0, 2, 1, 2, 1, 2, 1, 1, 0, 3, 3, 3, 3, 3, 3, 3};
    // Keeps the format and kinds equally long. kinds is written for 17 columns, so a 16-column
    // kind drops the last entry, and a 17-column kind gains one more heading instead.
    if (!Has17Cols(k))
        kinds.pop_back();
    else
        format += k.srcLineCol ? "|" : "|   ";
    return {.caption = k.caption,
            .kinds = {docId},
            .word = "DC",
            .searchTitle = "Search DC",
            .newQuestion = "Do you want to add new delivery challan?",
            .closeDefault = vbDefaultButton2,
            .partyGroup = 4,
            // Only the process return takes the working date; the others start from today.
            .workDateWhenIdle = k.setsWorkDate,
            .numberKeys = "",
            .gridFormat = format,
            .gridFont = "",
            .colKinds = kinds,
            // Enter on the last column shown goes back to the code of the same row.
            .lastCol = k.lastCol,
            .backToFirstAfter = RDW::colRemark,
            .firstHiddenCol = RDW::colPrdId,
            .prdListCol = RDW::colName,
            .unitListCol = RDW::colUnit,
            .packListCol = RDW::colMethod,
            .rateCol = RDW::colRate,
            .prdKeyCol = RDW::colPrdId,
            .left = 10,
            .top = 0,
            .width = 11910,
            .height = 6870,
            // The variants no menu opens mark New as new always, and an up
            // step on an empty series only clears.
            .newAlwaysMarksNew = k.variant,
            .emptyUpOnlyClears = k.variant,
            .numberRow = k.variant ? NumberRowPreset::RoundedNumber() : NumberRowPreset::Plain()};
}

}  // namespace

ReturnDispatchWindow::ReturnDispatchWindow(std::string formName, int docId)
    : DispatchWindow(std::move(formName), ReturnDispatchSetup(docId), ReturnColumns()) {
    const ReturnKindRow& k = ReturnKind(docId);
    SetPapers(PapersOf(*this));
    // The handler holds a copy of the pointer t, not a reference to the loop variable, which is
    // gone by the time the box gets the focus.
    for (TextBox* t : {&txtInvNo, &txtDCNo}) t->GotFocus = [t] { SelectAllText(*t); };
    CboType.GotFocus = [this] { CboType.SetDroppedDown(true); };
    // A label and its box are switched together, so a hidden box leaves no label standing.
    for (Control* c : std::initializer_list<Control*>{&lblType, &CboType}) c->SetVisible(k.typeAndRcia);
    for (Control* c : std::initializer_list<Control*>{&lblDCNo, &txtDCNo, &lblDCDt, &DTPDCDate})
        c->SetVisible(k.dcBoxes);
    for (Control* c : std::initializer_list<Control*>{&lblInvNo, &txtInvNo, &lblInvDt, &DtpInvDate})
        c->SetVisible(k.invoiceBoxes);
    lblInvNo.SetCaption(k.invLabel);
    lblInvDt.SetCaption(k.invDateLabel);
    // The order boxes keep their place and their fields; for these kinds they merely carry the
    // party's RCIA number and date under other labels.
    if (k.typeAndRcia) {
        lblOrdNo.SetCaption("RCIA No");
        lblOrdDt.SetCaption("RCIA Date");
        lblDCNo.SetCaption("DC No");
        lblDCDt.SetCaption("DC Date");
    }
    SetHeaderFields({&CboType, &TxtOrderNo, &DTPOrderDate, &txtInvNo, &DtpInvDate, &txtDCNo, &DTPDCDate,
                     &txtLRNo, &DTPLRDate, &txtVehNo, &txtTnpt, &txtRmk});
    // Leaves one empty line, with serial 1, below the heading row.
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    // Past the unit only the kind's own columns show; keys and working values never.
    for (int c = colRate; c < Fg.Cols(); ++c) {
        // For the chargeable, columns 7 to 9 are in shownLate and 10 to 15 get width 0. For the
        // process return, 7 to 15 get 0 and the source line at 16 gets -1. The loop runs to
        // Fg.Cols() rather than colCount, because colCount is 17 even where the grid has 16
        // columns.
        const bool shown = std::find(k.shownLate.begin(), k.shownLate.end(), c) != k.shownLate.end();
        // Rate, amount and remark keep the width their padded heading gave them; a shown column
        // from colPrdId on has a blank heading and takes -1 instead.
        if (shown && c < colPrdId) continue;
        const int width = shown ? -1 : 0;
        // The width is set both on the column's settings and on the grid, and the two must stay
        // the same.
        Fg.Column(c).width = width;
        Fg.SetColWidth(c, width);
    }
    // Enter never leaves the row.
    Fg.Column(k.lastCol).nextRow = false;
    // Set on the kind's own last column, so lastCol must name a column that is shown or Enter
    // would not come to it.
    Fg.Column(k.lastCol).next = colCode;
    Fg.Column(colUnit).nextAfterEdit = k.afterUnit;
    // One layout serves the seven kinds: it places the hidden boxes too, and their visibility was
    // settled above.
    SetLayout(layout::Column(
        {NumberRow(), layout::Row({layout::Field(lblType, CboType)}),
         layout::Row({layout::Field(lblOrdNo, TxtOrderNo), layout::Field(lblOrdDt, DTPOrderDate),
                      layout::Field(lblInvNo, txtInvNo), layout::Field(lblInvDt, DtpInvDate)}),
         layout::Row({layout::Field(lblDCNo, txtDCNo), layout::Field(lblDCDt, DTPDCDate),
                      layout::Field(lblLRNo, txtLRNo), layout::Field(lblLRDt, DTPLRDate)}),
         layout::Row({layout::Field(lblVehNo, txtVehNo), layout::Field(lblTnpt, txtTnpt)}), layout::Fill(Fg),
         layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}),
         layout::Row({layout::Field(lblNet, LblNet)}), ButtonRow({})}));
}

// ---- the kind ----------------------------------------------------------------------

bool ReturnDispatchWindow::ReturnKindVariant() const { return ReturnKind(intDocId).variant; }

std::string ReturnDispatchWindow::Caption0() const { return ReturnKind(intDocId).caption; }

std::string ReturnDispatchWindow::LinkedCaption() const {
    return Caption0() + ReturnKind(intDocId).linkedSuffix;
}

bool ReturnDispatchWindow::SetMember(std::string_view name, long value) {
    // lngTemp belongs to this class, so it is answered here; other names go on to the base, whose
    // result tells whether the name was known.
    if (name == "lngTemp") {
        lngTemp = value;
        return true;
    }
    return DispatchWindow::SetMember(name, value);
}

void ReturnDispatchWindow::ReadKindSettings() {
    SetCaption(Caption0());
    // Must come before intNegStock, which is taken from these switches; PutQuantity later hands
    // the same switches to the stock rules.
    switches_ = stores::ReadSwitches(Files(), Ctx().cnSys, Scope());
    // Only the process return reads the option: the others always refuse above stock.
    intNegStock = intDocId == stores::kProcessReturn ? static_cast<int>(kv::Val(switches_.negStock)) : 0;
    blnHeaderRequired =
        IsDocValid(static_cast<std::int16_t>(Scope().newId), "1", static_cast<std::int16_t>(intDocId));
}

void ReturnDispatchWindow::FillLists() {
    // Cleared for every kind, so a window without the type list has no entries to choose from.
    CboType.Clear();
    if (ReturnKind(intDocId).typeAndRcia)
        for (const char* type : {"BO", "SC"}) CboType.AddItem(type);
    // Comes before the returnable's own party list, which clears CboParty and fills it anew; the
    // other way round, the base's fill could undo it.
    StockDocWindow::FillLists();
    // The returnable lists the parties of the open year only; a code or name typed finds any.
    if (ReturnKind(intDocId).partiesOfYear) {
        CboParty.Clear();
        AddComboItems(CboParty, stores::PartiesOfYear(Files().cnMst, Scope().newId, Scope().oldId));
    }
}

void ReturnDispatchWindow::ForgetShown() {
    // Drops the copy of the note shown along with its link, caption and total. lngTemp is not
    // reset here, so it can still name the note last shown or saved.
    shown_ = {};
    ForgetLink();
    SetCaption(Caption0());
    lngPrdId = 0;
    dblTotal = 0;
    LblNet.SetCaption("");
}

// ---- the note and the window ---------------------------------------------------------

stores::Dispatch ReturnDispatchWindow::Doc() const {
    stores::Dispatch d = HeadFromWindow(TxtParty);
    // The type chosen is kept by its code; none leaves the empty time.
    const std::string type = CboType.Text();
    // ShowDoc turns "1" and "2" back into "BO" and "SC", so a new type needs its code in both
    // places and its name in FillLists.
    d.issTime = type == "BO" ? "1" : type == "SC" ? "2" : "00:00";
    d.lines = Lines();
    d.extras = Extras();
    return d;
}

void ReturnDispatchWindow::ShowDoc(const stores::Dispatch& d) {
    ShowHead(d, TxtParty, CboParty);
    if (ReturnKind(intDocId).typeAndRcia) {
        // Any other stored value, such as "00:00", leaves the type box as it was before this call.
        if (d.issTime == "1") CboType.SetText("BO");
        if (d.issTime == "2") CboType.SetText("SC");
    }
    strDocStts = d.head.status;
    blnLinked = Linked();
    SetCaption(blnLinked ? Caption0() + ReturnKind(intDocId).shownSuffix : Caption0());
    ShowLines(d.lines);
    ShowExtras(d.extras);
    // Keeps the note as it was handed in, not as the window's boxes would give it back through
    // Doc.
    shown_ = d;
    lngTemp = d.head.key;
}

// ---- the line grid -----------------------------------------------------------------

const LineColumns<DispatchLine>& ReturnDispatchWindow::LineTable() const {
    return LinesOf(ReturnKind(intDocId));
}

void ReturnDispatchWindow::ShowLine(int row, const DispatchLine& l) {
    const ReturnKindRow& k = ReturnKind(intDocId);
    // Zero stands for "none" in these columns, so the cell is blanked instead of showing a 0.
    if (l.packs == 0) Fg.SetTextMatrix(row, colPacks, "");
    if (l.packId == 0) Fg.SetTextMatrix(row, colPackId, "");
    if (l.lnkNew1Id == 0) Fg.SetTextMatrix(row, colLnkNew1Id, "");
    if (l.pending == 0) Fg.SetTextMatrix(row, colPending, "");
    // The flag is tested first because index 16 holds the decimals on the resale and does not
    // exist on the other kinds.
    if (k.srcLineCol && l.lnkSPDetId == 0) Fg.SetTextMatrix(row, colSrcLine, "");
    // The resale shows a quantity at the product's decimals.
    if (k.decimalsCol) {
        // The product is looked up for each line shown. One that is not found counts as 0
        // decimals, and 0 or less becomes 2; a setting of 3 is used as it is.
        const auto p = masters::ProductById(Files().cnMst, l.prdId);
        long decimals = p ? stores::QtyDecimals(p->ext1) : 0;
        if (decimals <= 0) decimals = 2;
        Fg.SetTextMatrix(row, colDecimals, std::to_string(decimals));
        Fg.SetTextMatrix(row, colQty, FormatDec(l.qty, static_cast<int>(decimals)));
    }
}

document::Check ReturnDispatchWindow::CheckLine(const DispatchLine& l) const {
    // The last argument is true for the chargeable alone, the kind whose grid shows rate and
    // amount.
    return stores::CheckReturnLine(l, Linked(), intDocId == stores::kChargeable);
}

void ReturnDispatchWindow::ProductTaken(int row, const masters::ProductRef& p) {
    if (!ReturnKind(intDocId).decimalsCol) return;
    // Uses the same fallback to 2 as ShowLine, so a new line and a saved one format alike.
    // PutQuantity reads the cell filled here when the quantity is typed.
    long decimals = stores::QtyDecimals(p.ext1);
    if (decimals <= 0) decimals = 2;
    Fg.SetTextMatrix(row, colDecimals, std::to_string(decimals));
}

bool ReturnDispatchWindow::PutQuantity(int row, std::string& text) {
    const double qty = kv::Val(text);
    // Written as a negation so that a NaN is refused as well as zero and negative numbers. No box
    // is shown for these.
    if (!(qty > 0)) return false;
    DispatchLine l = Line(row);
    document::Check refusal;
    try {
        // Where the kind and switches need no stock, nothing is read and dblStockQty goes into the
        // next call with the value it already had.
        if (stores::ReturnReadsStock(intDocId, switches_)) dblStockQty = StockLeft(row, l.prdId, true);
        refusal = stores::PutReturnQty(l, intDocId, switches_, dblStockQty, qty, Linked(), AskQuestion);
    } catch (const std::exception& e) {
        // A stock figure that cannot be read refuses the quantity rather than letting it through
        // unchecked.
        ShowLibraryInfoBox("(Stock check) ", e, "Information Message");
        return false;
    }
    if (refusal) {
        // A refusal may come without text; the quantity is then turned down with no box.
        if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
        return false;
    }
    // l is a local copy of the row, so the amount worked out in it has to be written back. The
    // quantity itself goes back to the caller through text.
    Fg.SetTextMatrix(row, colAmount, FormatDec(l.amount, 2));
    ShowNet();
    // The resale shows the quantity at the product's decimals.
    text = ReturnKind(intDocId).decimalsCol
               ? FormatDec(qty, static_cast<int>(kv::Val(Fg.TextMatrix(row, colDecimals))))
               : kv::NumberToText(qty);
    return true;
}
