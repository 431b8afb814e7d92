/*
 * Runs the dispatch window for material sent for processing and, as a second kind, the opening
 * stock lying with vendors. A bill picked in Bom_Click fills the block above the grid and turns
 * its inputs into the lines; a new output quantity rescales them through Qty_Change. Doc reads the
 * window into a stores::Dispatch and ShowDoc writes one back, with ids kept in the tags of the
 * text boxes. ReadKindSettings has to run before quantities are typed, because it loads the stock
 * switches and the rate rule.
 */
#include "stores/frmDCProcess.h"

#include "document/core/RefusalBox.h"
#include "links/LinkReportWindows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "rules/LinkSteps.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/DispatchEntry.h"

using namespace ui;
using DCP = frmDCProcess;

namespace {

constexpr const char* kProcessCaption = "DC for Processing";
// Both kinds share this setup. The grid format, colKinds and the class's column enum run in the
// same order, 22 entries from colSr (0) to colOpenedQty (21), so a column added to one must be
// added to the others at the same place.
StockDocSetup ProcessDispatchSetup() {
    return {.caption = kProcessCaption,
            .kinds = {stores::kDispatchProcess, stores::kVendorStock},
            .word = "DC",
            .searchTitle = "Search DC",
            .newQuestion = "Do you want to add new delivery challan?",
            .closeDefault = vbDefaultButton2,
            .partyGroup = 4,
            .workDateWhenIdle = true,
            .numberKeys = "",
            .gridFormat =
                "Sr.|Prod.Code              |Product Name                                              "
                "                                        |Pack Nos|Pack Method         |>Qty       "
                "      |Units             |>Conv Qty          |Conv Unit         |>Rate             "
                "       |>Amount                   |Remark                 |   |   |   |   |   |   "
                "|   |   |   |   ",
            //            0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21
            .colKinds = {3, 0, 2, 1, 2, 1, 2, 1, 3, 1, 1, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
            .lastCol = DCP::colRemark,
            .backToFirstAfter = DCP::colRemark,
            .firstHiddenCol = DCP::colPrdId,
            .prdListCol = DCP::colName,
            .unitListCol = DCP::colUnit,
            .packListCol = DCP::colMethod,
            .rateCol = DCP::colRate,
            .prdKeyCol = DCP::colPrdId,
            .left = 300,
            .top = 360,
            .width = 11910,
            .height = 6855};
}

// The quantity boxes take a number only.
void NumberKeysOnly(int& KeyAscii) {
    // Setting KeyAscii to 0 drops the key. Backspace and Return lie outside the range and are let
    // through by name, while a minus sign (45) falls just below it and is dropped.
    if (!(KeyAscii >= 46 && KeyAscii <= 57) && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn) KeyAscii = 0;
}

std::string Dec(double v, long decimals) { return FormatDec(v, static_cast<int>(decimals)); }

// Starts from the columns the dispatch windows have in common and adds those of the second unit.
// The second quantity is set twice because the frame's map and its nested entry map each hold the
// position.
DispatchWindow::GridCols ProcessColumns() {
    DispatchWindow::GridCols c = DispatchWindow::ColumnsOf<DCP>();
    c.qty2 = c.entry.qty2 = DCP::colQty2;
    c.entry.unit2Id = DCP::colUnit2Id;
    c.entry.unitConv = DCP::colConv;
    c.entry.unit2Name = DCP::colUnit2;
    c.entry.decimals = DCP::colDecimals;
    c.netDecimals = 2;
    return c;
}

}  // namespace

frmDCProcess::frmDCProcess() : OpenerKindWindow("frmDCProcess", ProcessDispatchSetup(), ProcessColumns()) {
    SetPapers(PapersOf(*this));
    // The lambda copies the pointer t, not the loop variable by reference, so each box selects its
    // own text. The boxes are members and live as long as their handlers.
    for (TextBox* t : {&TxtQty, &txtQty2}) t->GotFocus = [t] { SelectAllText(*t); };
    // The bill number and its product come only from a picked or loaded bill. Typing over them
    // would part the text from the id in the tag, which is what Doc saves.
    TxtBomNo.SetLocked(true);
    TxtProduct.SetLocked(true);
    TxtQty.KeyPress = NumberKeysOnly;
    txtQty2.KeyPress = NumberKeysOnly;
    TxtQty.Change = [this] { Qty_Change(); };
    TxtQty.Validate = [this](bool& Cancel) { Qty_Validate(Cancel); };
    txtQty2.Validate = [this](bool& Cancel) { Qty2_Validate(Cancel); };
    CmdBOM.Click = [this] { Bom_Click(); };
    cmdDocAdj.Click = [this] { DocAdj_Click(); };
    SetHeaderFields({&TxtOrderNo, &DTPOrderDate, &txtLRNo, &DTPLRDate, &txtVehNo, &TxtTnpt, &txtRmk, &CmdBOM,
                     &TxtQty, &txtQty2, &txtRate});
    SetPrintLike({&cmdDocAdj});
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    // The hidden columns still carry the ids, the conversion factor, the decimals and the base
    // quantities of each line, so they are hidden and not removed.
    for (int c = colPrdId; c < colCount; ++c) ShowColumn(c, false);
    SetLayout(layout::Column(
        {NumberRow(),
         layout::Row({layout::Field(lblOrdNo, TxtOrderNo), layout::Field(lblOrdDt, DTPOrderDate),
                      layout::Field(lblLRNo, txtLRNo), layout::Field(lblLRDt, DTPLRDate)}),
         layout::Row({layout::Field(lblVehNo, txtVehNo), layout::Field(lblTnpt, TxtTnpt)}),
         layout::Row({layout::Field(lblBom, TxtBomNo), layout::Item(CmdBOM),
                      layout::Field(lblBomDate, DTPBomNo), layout::Item(TxtProduct)}),
         layout::Row({layout::Field(lblQty, TxtQty), layout::Item(lblUnit1), layout::Field(lblQty2, txtQty2),
                      layout::Item(lblUnit2), layout::Field(lblRate, txtRate)}),
         layout::Fill(Fg), layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}),
         layout::Row({layout::Field(lblNet, LblNet)}), ButtonRow({&cmdDocAdj})}));
}

// ---- the kind ----------------------------------------------------------------------

void frmDCProcess::ReadKindSettings() {
    OpenerKindWindow::ReadKindSettings();
    SetCaption(kProcessCaption);
    // The opening stock has no packs.
    for (int c : {colPacks, colMethod}) ShowColumn(c, !IsVendorStock());
    // The typed checks, the conversion checks and the check before the save all work from this one
    // set of switches.
    switches_ = stores::ProcessSwitches(Files(), Ctx().cnSys, Scope(), intDocId);
    strNegStock = switches_.negStock;
    intRateReq = stores::RateRequired(Files(), Scope(), intDocId);
    blnHeaderRequired =
        IsDocValid(static_cast<std::int16_t>(Scope().newId), "1", static_cast<std::int16_t>(intDocId));
    ShowBomControls();
    if (IsVendorStock()) HideForVendorStock();
}

void frmDCProcess::ShowBomControls() {
    // If the setting cannot be read, the message appears and the block stays visible, so a bill
    // can still be picked.
    bool shown = true;
    try {
        shown = stores::BomBlockShown(Files(), Scope(), intDocId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(BOM) ", e, "Information message");
    }
    // The whole block goes with the setting, not only the part the number row needs.
    for (Control* c : std::initializer_list<Control*>{&lblBom, &TxtBomNo, &CmdBOM, &lblBomDate, &DTPBomNo,
                                                      &TxtProduct, &lblQty, &TxtQty, &lblUnit1, &lblQty2,
                                                      &txtQty2, &lblUnit2, &lblRate, &txtRate})
        c->SetVisible(shown);
}

// The opening stock has no order, transport, link or extra values to enter. Doc and ShowDoc leave
// the extras out for the same kind, in step with the hidden fgExtra.
void frmDCProcess::HideForVendorStock() {
    for (Control* c : std::initializer_list<Control*>{&lblOrdNo, &TxtOrderNo, &lblOrdDt, &DTPOrderDate,
                                                      &CmdLink, &lblLRNo, &txtLRNo, &lblLRDt, &DTPLRDate,
                                                      &lblVehNo, &txtVehNo, &lblTnpt, &TxtTnpt, &fgExtra})
        c->SetVisible(false);
    Fg.SetTop(1400);
    Fg.SetHeight(3025);
}

void frmDCProcess::ApplyState(State s) {
    // A new dispatch takes its output quantity once a bill is picked; an
    // edited one keeps its bill.
    if (s == State::Adding) TxtQty.SetEnabled(BomChosen());
    // A bill and linked lines are the two ways to replace the lines as a whole, and both are
    // closed while a saved dispatch is edited.
    if (s == State::Editing) {
        CmdBOM.SetEnabled(false);
        CmdLink.SetEnabled(false);
    }
}

void frmDCProcess::ForgetShown() {
    shown_ = {};
    bom_ = {};
    block_ = {};
    ForgetLink();
    SetCaption(kProcessCaption);
    // BomChosen looks only at the tag of TxtBomNo. A tag left from the last dispatch would make
    // the next one count as made from a bill, with its products locked and its lines not
    // removable.
    for (TextBox* t : {&TxtProduct, &TxtQty, &TxtBomNo, &txtQty2}) t->SetTag("");
    lblUnit1.SetCaption("");
    lblUnit2.SetCaption("");
    lngPrdId = 0;
    dblTotal = 0;
    LblNet.SetCaption("");
    ShowBomControls();
    if (IsVendorStock()) HideForVendorStock();
}

// ---- the dispatch and the window -----------------------------------------------------

stores::Dispatch frmDCProcess::Doc() const {
    // Builds a fresh dispatch from what the window shows: the head, the grid lines, the extras and
    // the bill block. Callers may change the result freely, as the window follows only when it is
    // shown again.
    stores::Dispatch d = HeadFromWindow(TxtParty);
    d.lines = Lines();
    // The opening stock keeps no extra values.
    if (!IsVendorStock()) d.extras = Extras();
    // The ids come from the tags, where an empty tag counts as 0, meaning no bill or product. No
    // box holds the unit, so it is taken from bom_ as ShowBlock last stored it.
    d.bom = {.bomId = static_cast<long>(kv::Val(TxtBomNo.Tag())),
             .prdId = static_cast<long>(kv::Val(TxtProduct.Tag())),
             .qty = kv::Val(TxtQty.Text()),
             .qty2 = kv::Val(txtQty2.Text()),
             .rate = kv::Val(txtRate.Text()),
             .unit = bom_.unit};
    return d;
}

// Writes the bill block and remembers it for later rescaling. The quantity, second quantity and
// rate stay empty, not 0, when there is neither a bill nor a product. With bill 12 for product 7
// the tags become "12" and "7", and BomChosen turns true.
void frmDCProcess::ShowBlock(const stores::Dispatch::Bom& b, const stores::BomBlock& block) {
    bom_ = b;
    block_ = block;
    // Setting TxtQty fires its Change handler. Without this flag Qty_Change would rescale the
    // lines halfway through, from a block only partly written.
    fillingBlock_ = true;
    const bool any = b.bomId > 0 || b.prdId > 0;
    TxtBomNo.SetText(block.bomNo);
    TxtBomNo.SetTag(b.bomId > 0 ? std::to_string(b.bomId) : "");
    // A bill without a date leaves the picker at its present value.
    if (block.bomDate != kv::Date{}) DTPBomNo.SetValue(block.bomDate);
    TxtProduct.SetText(block.outputName);
    TxtProduct.SetTag(b.prdId > 0 ? std::to_string(b.prdId) : "");
    TxtQty.SetText(any ? kv::NumberToText(b.qty) : "");
    TxtQty.SetTag(b.bomId > 0 ? kv::NumberToText(block.refQty) : "");
    lblUnit1.SetCaption(block.unit1);
    lblUnit2.SetCaption(block.unit2);
    txtQty2.SetTag(std::to_string(block.decimals));
    txtQty2.SetText(any ? Dec(b.qty2, block.decimals) : "");
    txtRate.SetText(any ? kv::NumberToText(b.rate) : "");
    fillingBlock_ = false;
}

void frmDCProcess::ShowDoc(const stores::Dispatch& d) {
    ShowHead(d, TxtParty, CboParty);
    strDocStts = d.head.status;
    blnLinked = Linked();
    SetCaption(blnLinked ? std::string(kProcessCaption) + "   (Linked)" : kProcessCaption);
    // The dispatch keeps only the ids and figures of its bill; the number, date, names, units and
    // conversion factor are read again from the files for display.
    ShowBlock(d.bom, stores::ReadBomBlock(Files(), d.bom));
    ShowLines(d.lines);
    if (!IsVendorStock()) ShowExtras(d.extras);
    shown_ = d;
}

// Decides whether the lines belong to a bill, and with that whether they may be removed, whether
// their product is locked and whether the quantity handlers act.
bool frmDCProcess::BomChosen() const { return kv::Val(TxtBomNo.Tag()) > 0; }

// ---- the bill of material --------------------------------------------------------------

void frmDCProcess::Bom_Click() {
    // The search window hands back its choice through the shared context. Clearing it first makes
    // a closed search read as 0, not as the id some earlier search left there.
    Ctx().lngSelId = 0;
    GetForm("frmSearchBOM").Show(vbModal);
    const long bomId = Ctx().lngSelId;
    if (bomId < 1) return;
    // The bill is taken into a copy. If it is turned down or the read fails, the method returns
    // before anything on the screen has changed.
    stores::Dispatch d = Doc();
    stores::BomBlock block;
    try {
        if (!stores::TakeDispatchBom(Files(), bomId, dtpDate.Value(), d, block)) return;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(BOM) ", e, "Information message");
        return;
    }
    ShowBlock(d.bom, block);
    ShowLines(d.lines);
    // The lines are now the bill's inputs, so drawing lines from a link is closed. TxtQty, which
    // ApplyState kept disabled for want of a bill, opens for the output quantity.
    CmdLink.SetEnabled(false);
    TxtQty.SetEnabled(true);
    TxtQty.SetFocus();
}

void frmDCProcess::Qty_Change() {
    // Runs at each change of the text, so the lines follow while the user types. It stands aside
    // when ShowBlock does the writing, when no bill is chosen and when the window is neither
    // adding nor editing.
    if (fillingBlock_ || !BomChosen()) return;
    if (CurrentState() != State::Adding && CurrentState() != State::Editing) return;
    stores::Dispatch d = Doc();
    // Doc has already read the new quantity from the box; block_ supplies the bill's reference
    // figures that the lines are scaled against.
    stores::RescaleDispatch(d, block_, kv::Val(TxtQty.Text()));
    fillingBlock_ = true;
    txtQty2.SetText(Dec(d.bom.qty2, block_.decimals));
    fillingBlock_ = false;
    ShowLines(d.lines);
}

// Cancel keeps the focus in the box. An empty box counts as 0 and is held back too, but only once
// a bill is chosen.
void frmDCProcess::Qty_Validate(bool& Cancel) {
    if (!BomChosen()) return;
    if (kv::Val(TxtQty.Text()) == 0) {
        MsgBox("Quantity can not be zero.", vbInformation, "Validation Message");
        Cancel = true;
    }
}

// Offers to work the first quantity back from the second. It never cancels, so declining or being
// refused leaves both boxes as typed and lets the focus move on.
void frmDCProcess::Qty2_Validate(bool&) {
    const double qty2 = kv::Val(txtQty2.Text());
    const double conv = block_.conv;
    // A factor of 0 has no first quantity to work out.
    if (!(qty2 > 0) || conv == 0) return;
    // Both sides are compared as rounded text, so tiny floating-point differences raise no
    // question. With a factor of 2.5 and 2 decimals, a first quantity of 5 gives 12.50, and a
    // typed 12.5 passes without asking.
    if (Dec(qty2, block_.decimals) == Dec(kv::Val(TxtQty.Text()) * conv, block_.decimals)) return;
    if (MsgBox(
            "Do you want to convert first quantity as per conversion factor " + kv::NumberToText(conv) + " ?",
            vbYesNo + vbQuestion, "Confirmation question") != vbYes)
        return;
    const double qty = qty2 / conv;
    try {
        // The output product stands in the block and not on a grid line, hence row 0, the heading
        // row, in place of a line's row.
        const auto refusal = stores::CheckConvertedIssue(
            switches_, StockLeft(0, static_cast<long>(kv::Val(TxtProduct.Tag())), true), qty, AskQuestion);
        if (refusal) {
            if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
            return;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock check) ", e, "Information Message");
        return;
    }
    // This fires Qty_Change, which rescales the lines and writes the second quantity again from
    // the new first one.
    TxtQty.SetText(FormatDec(qty, 0));
}

void frmDCProcess::DocAdj_Click() {
    rptDocAdj = std::make_shared<RptDocAdj23>();
    rptDocAdj->intDecide = 2;
    // Both kinds are reported as the dispatch for processing.
    rptDocAdj->intLocDocId = stores::kProcessBaseKind;
    // Prefix and number are joined as one document number, so "DC/" and "15" give "DC/15". The
    // report's fields are all set before Show.
    rptDocAdj->strDocNo = kv::Trim(TxtDocPrefix.Text() + txtDocNo.Text());
    rptDocAdj->Show();
}
