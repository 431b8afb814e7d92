/*
 * Fits the shared order frame to purchase orders. A setup record gives the frame its texts, its
 * column layout and the table that binds grid columns to OrderLine members; the constructor adds
 * the header fields, the order number check and the layout. The overridden frame methods then fill
 * and clear the lists, carry the header between the boxes and the order record, and shape lines
 * taken from links. Form_Load reads the excise setting, which the grid calculations later receive
 * through Rules.
 */
#include "orders/frmPO.h"

#include <limits>

#include "document/core/DocContext.h"
#include "orders/OrderFromLinks.h"
#include "orders/PurchaseOrder.h"
#include "platform/base/Text.h"
#include "platform/ui/LineColumns.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using orders::OrderLine;

namespace {

using enum frmPO::PoCol;

// The quantity column is not bound: it reads "Open" on an open line.
const LineColumns<OrderLine> kPoLines{
    {OrderFrame::cSr, &OrderLine::srNo},
    {OrderFrame::cCode, &OrderLine::prdCode},
    {OrderFrame::cName, &OrderLine::prdName},
    {OrderFrame::cUnit, &OrderLine::unitName},
    {pRate, &OrderLine::rate, 2},
    {pAmount, &OrderLine::amount, 2},
    {pDiscRate, &OrderLine::disc1Rate, 2},
    {pDiscVal, &OrderLine::disc1Val, 2},
    {pPackRate, &OrderLine::packRate, 2},
    {pPackVal, &OrderLine::packVal, 2},
    {pDutyKind, &OrderLine::dutyKind},
    {pEDRate, &OrderLine::edRate, 2},
    {pEDVal, &OrderLine::edVal, 2},
    {pECRate, &OrderLine::ecRate, 2},
    {pECVal, &OrderLine::ecVal, 2},
    {pHECRate, &OrderLine::hecRate, 2},
    {pHECVal, &OrderLine::hecVal, 2},
    {pTaxType, &OrderLine::taxType},
    {pTaxRate, &OrderLine::sTaxRate, 2},
    {pTaxVal, &OrderLine::sTaxVal, 2},
    {pTotal, &OrderLine::total, 2},
    {pUnitId, &OrderLine::unitId},
    {pPrdId, &OrderLine::prdId},
    {pLnkNew2, &OrderLine::lnkNew2Id},
    {pLnkNew1, &OrderLine::lnkNew1Id},
    {pPending, &OrderLine::pending},
    {pDutyFlag, &OrderLine::dutyFlag},
    {pRemark, &OrderLine::remark},
};

// The caption string, the kind list and the PoCol numbers describe the same 31 columns, 0 to 30,
// by position, so a column added to one has to be added to the others at the same place. The
// hidden block runs from pUnitId to pDutyFlag; the remark at 30 lies beyond it and stays in view.
OrderSetup PurchaseOrderSetup() {
    return {
        .docId = orders::kPurchaseOrder,
        .caption = "Purchase Order",
        .linkedCaption = "Purchase Order  (Linked)",
        .newQuestion = "Do you want to add new Purchase Order?",
        .searchTitle = "Search Purchase Order",
        .partyNoun = "vendor",
        .gridFormat =
            "Sr.No|Item Code                |Descrprion                                                      "
            "        "
            "|Unit         |Qty        |Rate          |Amount        |Disc Rate   |DiscVal   |Pack Chrg %    "
            "| "
            "Pack Chrg Val    "
            "|ED/ST     |ED/ST%     |ED Val          |Edu Cess %|Edu Cess Val |HE Cess %|HE Cess Val |Tax "
            "Type|S.Tax%    |STax Val      "
            "|Total Amount    |   |   |   |   |   |   |   |   |Remark                            ",
        //            0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29
        //            30
        .colKinds = {3, 0, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                     1, 1, 2, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0},
        .firstHiddenCol = pUnitId,
        .lastHiddenCol = pDutyFlag,
        .nameColWidth = 0,
        .width = 11900,
        .height = 7275,
        .lines = &kPoLines,
        .keyCols = {pUnitId, pPrdId, pLnkNew2, pLnkNew1, pPending},
        .salesSettings = false,
        .emptyOnNo = true,
        .deleteQuestion = "Are you sure to delete the Purchase Order?",
        .noPartyText = "Select Vendor name.",
        .clearUnreadOnSearch = false,
        .prefixAfterDelete = false,
        .gridFocusAfterLink = false,
        .printCode = "(CmdPrint click) ",
        .keyDownCode = "(Fg KeyDown) "};
}

}  // namespace

frmPO::frmPO() : OrderFrame("frmPO", PurchaseOrderSetup()) {
    lblParty.SetCaption("Vendor");
    lblET.SetCaption("Education Tax");
    lblEDCap.SetCaption("Excise Duty");
    lblNetCap.SetCaption("Net Amount");
    TxtDocNo.SetMaxLength(20);
    for (Label* l : {&lblECess, &lblHECess, &lblPack}) l->SetTag("val");
    SetGridColumns();
    SetHeaderFields({&CboType, &DTPEffective, &TxtJW, &TxtColor});
    SetNotInEdit({&CmdLink});
    CboType.GotFocus = [this] { CboType.SetDroppedDown(true); };
    // An order number beyond the whole numbers the order is kept under is refused here.
    const auto lookUp = TxtDocNo.Validate;
    // The handler that was set before is held in lookUp and runs after the size check, and only if
    // that check passes. Assigning a new handler without calling the old one would lose it.
    TxtDocNo.Validate = [this, lookUp](bool& Cancel) {
        DocNo_Validate(Cancel);
        if (!Cancel && lookUp) lookUp(Cancel);
    };

    using namespace layout;
    // CmbEDST has no place in the layout because the grid uses it as the cell editor of the
    // duty-kind column.
    SetLayout(Column(
        {NumberRow(), Row({Field(lblParty, TxtParty), Item(CboParty), Stretch()}),
         Row({Field(lblType, CboType), Field(lblEffective, DTPEffective), Item(ChOpen), Item(CmdLink)}),
         Row({Field(lblJW, TxtJW), Field(lblColor, TxtColor)}), Fill(fg),
         Row({Column({Item(lblTerm), Item(fgTerm)}), Item(fgExtra)}),
         Row({Field(lblRemarks, txtRemarks), Field(lblET, TxtETRate), Item(TxtETVal)}),
         Row({Field(lblQtyCap, lblTotQty), Field(lblAmtCap, lblTotAmt), Field(lblDiscCap, lblTotDisc),
              Field(lblEDCap, lblTotED), Field(lblECessCap, lblECess), Field(lblHECessCap, lblHECess),
              Field(lblPackCap, lblPack), Field(lblStaxCap, lblTotStax), Field(lblNetCap, LblNetAmt),
              Field(lblNet1Cap, LblNetAmt1)}),
         ButtonRow()}));
}

// A failed read shows a message and leaves exManual_ at its initial true, and the frame still
// loads. The setting is read ahead of the frame's own load, so it is in place for anything that
// load works out.
void frmPO::Form_Load() {
    try {
        exManual_ =
            orders::ReadPoExciseManual(document::CurrentDocFiles().cnSet, Ctx().intNewId, Ctx().intLocId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Form Load) ", e);
    }
    OrderFrame::Form_Load();
}

void frmPO::FillKindLists() {
    CboType.Clear();
    // The order of these two entries matters: ShowKindHeader picks them by index, BO as 0 and SC
    // as 1.
    CboType.AddItem("BO");
    CboType.AddItem("SC");
    CboType.SetListIndex(-1);
    CboTax.SetListIndex(-1);
    CmbEDST.Clear();
    AddComboItem(CmbEDST, "Excise", 0);
    AddComboItem(CmbEDST, "ST", 1);
}

void frmPO::ClearKind() {
    CmbEDST.SetVisible(false);
    CboType.SetListIndex(-1);
}

void frmPO::ShowKindHeader(const orders::SalesOrder& o) {
    TxtJW.SetText(o.jobWork);
    TxtColor.SetText(o.colour);
    // Another type than the two shows empty.
    CboType.SetListIndex(o.ordType == "1" ? 0 : o.ordType == "2" ? 1 : -1);
    // An order without an effective date leaves the date box as it was.
    if (o.effDate) DTPEffective.SetValue(*o.effDate);
}

void frmPO::ReadKindHeader(orders::SalesOrder& o) const {
    o.jobWork = TxtJW.Text();
    o.colour = TxtColor.Text();
    // The reverse of ShowKindHeader: SC is kept as "2" and BO as "1". With nothing chosen the type
    // is kept empty, and it shows as no choice again when the order is read back.
    o.ordType = CboType.Text() == "SC" ? "2" : CboType.Text() == "BO" ? "1" : "";
    o.effDate = DTPEffective.Value();
}

void frmPO::DocNo_Validate(bool& Cancel) {
    const std::string typed = kv::Trim(TxtDocNo.Text());
    // The limit is the largest 32-bit signed number: 2147483647 passes and 2147483648 is refused.
    // An empty box passes too, as there is no number to check.
    if (typed.empty() || kv::Val(typed) <= std::numeric_limits<std::int32_t>::max()) return;
    MsgBox("Order No is too large.", vbInformation, "Validation Message");
    TxtDocNo.SetFocus();
    Cancel = true;
}

// Wraps the product's tax function so that duty is answered with 0 while the other kinds go
// through to the product's own rates. The wrapper holds tax by reference, and tax ends with this
// method, so the wrapper may be used only during the LineFromPick call.
orders::OrderLine frmPO::PickedLine(const orders::LinkPick& pick) const {
    const orders::TaxRateOf tax = TaxesOf(pick.prdId);
    return orders::LineFromPick(Ctx().cnMst, pick, [&tax](int kind, double amount) {
        return kind == orders::kDutyTax ? 0.0 : tax(kind, amount);
    });
}

// Writes straight to the grid cells of a row loaded from a link: the quantity text goes into the
// hidden pending column, and packing, duty kind and both cesses are blanked. The duty rate and
// value are not among the blanked cells.
void frmPO::PickedCells(int row, const std::string& qtyText) {
    fg.SetTextMatrix(row, pPending, qtyText);
    for (int c : {pPackRate, pPackVal, pDutyKind, pECRate, pECVal, pHECRate, pHECVal, pDutyFlag})
        fg.SetTextMatrix(row, c, "");
}
