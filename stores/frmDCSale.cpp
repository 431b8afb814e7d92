/*
 * Runs the dispatch window for sales and, as a second kind, for issues to a department. The kind
 * decides which pair of boxes names the receiver, and Doc and ShowDoc both follow that choice, so
 * a dispatch is read from the same boxes it was shown in. ReadKindSettings has to come first, as
 * it sets the caption, the visible columns and the stock switches the later steps use. Typed
 * quantities are checked against stock line by line, and the whole dispatch again before the save.
 */
#include "stores/frmDCSale.h"

#include "document/core/RefusalBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "rules/LinkSteps.h"
#include "rules/Stock.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/DispatchEntry.h"

using namespace ui;
using stores::DispatchLine;
using F = frmDCSale;

namespace {

// Ties the grid columns to the fields of a line; LineTable hands it to the frame. The hidden
// columns are listed as well, since the link id, the pending balance and the other keys travel
// with the line through the grid.
const LineColumns<DispatchLine> kLines{
    {F::colSr, &DispatchLine::srNo},
    {F::colCode, &DispatchLine::prdCode},
    {F::colName, &DispatchLine::prdName},
    {F::colStock, &DispatchLine::stock},
    {F::colPacks, &DispatchLine::packs},
    {F::colMethod, &DispatchLine::packName},
    {F::colQty, &DispatchLine::qty},
    {F::colUnit, &DispatchLine::unitName},
    {F::colRate, &DispatchLine::rate, 2},
    {F::colAmount, &DispatchLine::amount, 2},
    {F::colRemark, &DispatchLine::remark},
    {F::colPrdId, &DispatchLine::prdId},
    {F::colUnitId, &DispatchLine::unitId},
    {F::colPackId, &DispatchLine::packId},
    {F::colLnkNew1Id, &DispatchLine::lnkNew1Id},
    {F::colPending, &DispatchLine::pending},
    {F::colLoadedRate, &DispatchLine::loadedRate},
    {F::colRemoval, &DispatchLine::removal},
};

// Adds the balance stock column to the common dispatch columns, once for the frame's map and once
// for the entry map nested in it. The link flag is turned off so that a linked line does not lock
// its product in this window.
DispatchWindow::GridCols SaleColumns() {
    DispatchWindow::GridCols c = DispatchWindow::ColumnsOf<F>();
    c.stock = c.entry.stock = F::colStock;
    c.linkedLocksProduct = false;
    return c;
}

// Both kinds share this setup, and its caption stands only until ReadKindSettings puts in the one
// for the kind. The entries of colKinds go by column position, so they must move together with the
// grid format and the column enum.
StockDocSetup DispatchSetup() {
    return {.caption = "DC For Sale",
            .kinds = {stores::kDispatchSale, stores::kIssueToDept},
            .word = "DC",
            .searchTitle = "Search DC",
            .newQuestion = "Do you want to add new delivery challan?",
            .closeDefault = vbDefaultButton2,
            .partyGroup = 4,
            .workDateWhenIdle = false,
            .numberKeys = "",
            .gridFormat =
                "Sr.|Prod.Code              |Product Name                                                   "
                "                               |Bal Stk       |Pack Nos|Pack Method         |>Qty      "
                "       |Units             |>Rate                    |>Amount                   |Remark  "
                "               |   |   |   |   |   |",
            //            0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17
            .colKinds = {3, 0, 2, 3, 1, 2, 1, 2, 1, 1, 0, 3, 3, 3, 3, 3, 3, 0},
            .lastCol = F::colRemark,
            .backToFirstAfter = F::colRemoval,
            .prdListCol = F::colName,
            .unitListCol = F::colUnit,
            .packListCol = F::colMethod,
            .rateCol = F::colRate,
            .prdKeyCol = F::colPrdId,
            .height = 6870};
}

}  // namespace

frmDCSale::frmDCSale() : OpenerKindWindow("frmDCSale", DispatchSetup(), SaleColumns()) {
    SetPapers(PapersOf(*this));
    // The result of the lookups is dropped and Cancel is never set, so an unknown department does
    // not hold the focus in the box.
    txtDept.Validate = [this](bool&) { DeptByCode(); };
    cboDept.GotFocus = [this] { cboDept.SetDroppedDown(true); };
    cboDept.Validate = [this](bool&) { DeptByName(); };
    SetHeaderFields({&txtDept, &cboDept, &TxtOrderNo, &DTPOrderDate, &txtInvNo, &DtpInvDate, &txtLRNo,
                     &DTPLRDate, &txtVehNo, &TxtTnpt, &txtRmk});
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    // Keys and working values stay out of sight; the reason for removal shows after them.
    for (int c = colPrdId; c < colRemoval; ++c) ShowColumn(c, false);
    // The grid format has no heading for this column, so it is set here. The cell text and the
    // column's own caption are kept alike, and so are the two widths.
    Fg.SetTextMatrix(0, colRemoval, " Resone for Removal                         ");
    Fg.Column(colRemoval).caption = Fg.TextMatrix(0, colRemoval);
    Fg.Column(colRemoval).width = 3000;
    Fg.SetColWidth(colRemoval, 3000);
    SetLayout(layout::Column(
        {NumberRow(), layout::Row({layout::Item(txtDept), layout::Item(cboDept)}),
         layout::Row({layout::Field(lblOrderNo, TxtOrderNo), layout::Field(lblOrderDate, DTPOrderDate),
                      layout::Field(lblInvNo, txtInvNo), layout::Field(lblInvDate, DtpInvDate)}),
         layout::Row({layout::Field(lblLRNo, txtLRNo), layout::Field(lblLRDate, DTPLRDate),
                      layout::Field(lblVehNo, txtVehNo), layout::Field(lblTnpt, TxtTnpt)}),
         layout::Fill(Fg), layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}),
         layout::Row({layout::Field(lblNet, LblNet)}), ButtonRow({})}));
}

// ---- the kind ----------------------------------------------------------------------

void frmDCSale::ReadKindSettings() {
    OpenerKindWindow::ReadKindSettings();
    // ShowDoc adds the linked mark to strCaption and ForgetShown puts the plain caption back, so
    // it must hold the kind's caption before either runs.
    strCaption = stores::DispatchCaption(intDocId);
    SetCaption(strCaption);
    // Rate and amount show or hide together, as a setting of the document kind. The columns stay
    // in the grid either way, so the column positions do not shift.
    const bool rates = stores::RateColumnsShown(Files(), Scope(), intDocId);
    for (int c : {colRate, colAmount}) ShowColumn(c, rates);
    deside_Screen();
    switches_ = stores::ReadSwitches(Files(), Ctx().cnSys, Scope());
    strProdMode = switches_.prodMode;
    strNegStock = switches_.negStock;
    intRateSrc = switches_.rateSrc;
    blnHeaderRequired =
        IsDocValid(static_cast<std::int16_t>(Scope().newId), "1", static_cast<std::int16_t>(intDocId));
}

// The party boxes and the department boxes take turns under one label, so exactly one pair is
// visible.
void frmDCSale::deside_Screen() {
    const bool issue = IsIssue();
    TxtParty.SetVisible(!issue);
    CboParty.SetVisible(!issue);
    txtDept.SetVisible(issue);
    cboDept.SetVisible(issue);
    lblParty.SetCaption(issue ? "Department" : "Party");
}

// Clearing before adding keeps a second fill from listing each department twice.
void frmDCSale::FillLists() {
    StockDocWindow::FillLists();
    cboDept.Clear();
    AddComboItems(cboDept, masters::Departments(Files().cnMst, Scope().newId, Scope().locId));
}

// ---- the department ------------------------------------------------------------------

bool frmDCSale::DeptByCode() {
    // An empty code is no error and changes nothing here; the department is cleared through the
    // name box in DeptByName.
    if (kv::Trim(txtDept.Text()).empty()) return true;
    const auto d = masters::FindDeptByCode(Files().cnMst, Scope().newId, txtDept.Text());
    if (!d) {
        // The department chosen before stays chosen.
        MsgBox("There is no Dept with this code.", vbOKOnly, "");
        return true;
    }
    // The id goes into both lngDeptId and the tag of txtDept, and the name box follows, so that
    // code, name and id speak of the same department. DeptByName does the same from the other
    // side.
    lngDeptId = d->id;
    txtDept.SetTag(std::to_string(d->id));
    cboDept.SetText(d->name);
    return true;
}

// Finds the department by its typed name. An empty name clears the code and its tag, and also
// drops a pending wish to add a department.
bool frmDCSale::DeptByName() {
    const std::string typed = cboDept.Text();
    if (kv::Trim(typed).empty()) {
        txtDept.SetText("");
        txtDept.SetTag("");
        blnAddDept = false;
        return true;
    }
    const auto d = masters::FindDeptByName(Files().cnMst, Scope().newId, typed);
    if (d) {
        lngDeptId = d->id;
        // The user agreed earlier to add a name that was then unknown. Now that it is found, it
        // joins the list, which was filled without it, in capitals.
        if (blnAddDept) AddComboItem(cboDept, kv::ToUpper(typed), d->id);
        blnAddDept = false;
        txtDept.SetText(d->code);
        txtDept.SetTag(std::to_string(d->id));
        return true;
    }
    lngDeptId = 0;
    // The answer is kept beyond this call, so that a later lookup that finds the name can add it
    // to the list.
    blnAddDept = MsgBox("There is no Dept with this name.\n Do you want to add new one?",
                        vbYesNo + vbQuestion, "") == vbYes;
    // No window adds a department: the name stays without one, and the save refuses it.
    if (blnAddDept) {
        txtDept.SetText("");
        txtDept.SetTag("");
    }
    return true;
}

// ---- the dispatch and the window -------------------------------------------------------

stores::Dispatch frmDCSale::Doc() const {
    // The head is read through the box of the current kind, the department's for an issue and the
    // party's for a sale.
    stores::Dispatch d = HeadFromWindow(IsIssue() ? txtDept : TxtParty);
    d.lines = Lines();
    d.extras = Extras();
    // No control shows these two values, so they are carried over from the dispatch last shown.
    // Without this, saving an edited dispatch would lose them. ForgetShown empties shown_, so a
    // new dispatch does not inherit them.
    d.autoReceipt = shown_.autoReceipt;
    d.autoIssue = shown_.autoIssue;
    return d;
}

void frmDCSale::ShowDoc(const stores::Dispatch& d) {
    // This choice must match the one in Doc, or the receiver would be shown in one box and read
    // back from the other.
    if (IsIssue())
        ShowHead(d, txtDept, cboDept);
    else
        ShowHead(d, TxtParty, CboParty);
    strDocStts = d.head.status;
    blnLinked = Linked();
    SetCaption(blnLinked ? strCaption + "   (Linked)" : strCaption);

    ShowLines(d.lines);
    ShowExtras(d.extras);
    // Doc takes the automatic receipt and issue values from here, so shown_ has to follow each
    // dispatch put on the screen.
    shown_ = d;
}

// Blanks the cells whose figure is 0, so that a line without stock, link or pending balance does
// not show a zero. It writes no other cell.
void frmDCSale::ShowLine(int row, const DispatchLine& l) {
    if (l.stock == 0) Fg.SetTextMatrix(row, colStock, "");
    if (l.lnkNew1Id == 0) Fg.SetTextMatrix(row, colLnkNew1Id, "");
    if (l.pending == 0) Fg.SetTextMatrix(row, colPending, "");
}

// Returns the window to no dispatch: the stored one, the link, the linked mark in the caption, the
// department and the total all go. The department's id is cleared in both places that hold it, so
// that it cannot pass to the next issue.
void frmDCSale::ForgetShown() {
    shown_ = {};
    ForgetLink();
    SetCaption(strCaption);
    txtDept.SetTag("");
    lngDeptId = 0;
    blnAddDept = false;
    lngPrdId = 0;
    dblTotal = 0;
    LblNet.SetCaption("");
}

// ---- the line grid -----------------------------------------------------------------

const LineColumns<DispatchLine>& frmDCSale::LineTable() const { return kLines; }

document::Check frmDCSale::CheckLine(const DispatchLine& l) const {
    return stores::CheckDispatchLine(l, Linked());
}

bool frmDCSale::PutQuantity(int row, std::string& text) {
    // Takes a typed quantity above 0; anything else is turned down without a message. The changes
    // are made on a copy of the line, so a refusal leaves the row as it was.
    const double qty = kv::Val(text);
    if (!(qty > 0)) return false;
    DispatchLine l = Line(row);
    dblStockQty = StockLeft(row, l.prdId, false);
    // The stock rule comes first and may ask the user; the line's own rules, which also depend on
    // the link, run only if it lets the quantity through.
    auto refusal = stores::CheckIssueQty(switches_, l.prdName, dblStockQty, qty, AskQuestion);
    if (!refusal) refusal = stores::PutDispatchQty(l, qty, Linked());
    if (refusal) {
        if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
        return false;
    }
    // Only the amount is written here, as it follows from the quantity, and it must be in the grid
    // before ShowNet runs. The quantity goes back to the caller in text.
    Fg.SetTextMatrix(row, colAmount, FormatDec(l.amount, 2));
    ShowNet();
    text = kv::NumberToText(qty);
    return true;
}

// ---- before the save ---------------------------------------------------------------

bool frmDCSale::CheckStockBeforeSave() {
    // Doc is built when the check runs, so the stock is measured against the lines as they stand
    // at the save. Several lines can have changed since each was checked on entry.
    return PassesStockCheck(
        [this] { return stores::CheckStockBeforeSave(Files(), Scope(), Doc(), switches_, AskQuestion); });
}
