// Saving from the purchase invoice window: the invoice gathered from the
// controls, its checks in order, the adjustment window before anything is
// written, then the one save transaction of purchase/PurSave and its box
// after a rollback.
#include <exception>

#include "billwise/FrmBilAdjDoc.h"
#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "purchase/PurCheck.h"
#include "purchase/PurSave.h"
#include "purchase/frmPur170EX.h"
#include "rules/LockClash.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

using namespace ui;
using namespace purchase;

std::vector<PurLine> frmPur170EX::InvoiceLines() const {
    std::vector<PurLine> lines;
    // Stops before the blank entry row at the bottom: of 5 rows, rows 1 to 3 are read. A grid with
    // just the heading and the entry row gives an empty list.
    for (int r = 1; r <= Fg.Rows() - 2; ++r) lines.push_back(LineAt(r));
    return lines;
}

// Takes a snapshot of the window without changing it. Party, expense goods and GRN ids come from
// the tags, amounts from the text of boxes and captions, and what has no control from the members
// ShowDoc or the link filled.
PurDoc frmPur170EX::Doc() const {
    PurDoc d;
    d.head.isNew = docState == State::Adding;
    d.head.key = lngTrnId;
    d.keys = keys_;
    d.stamp = stamp_;
    d.head.docPref = TxtDocPrefix.Text();
    d.head.docNo = static_cast<long>(kv::Val(txtDocNo.Text()));
    d.head.docDate = dtpDate.Value();
    d.dueDate = DTPDueDate.Value();
    d.billDate = DTPBillDate.Value();
    d.lrDate = DTPLRDate.Value();
    d.orderDate = DTPOrderDate.Value();
    d.grnDate = DTPGRNDate.Value();
    d.head.partyId = TagKey(TxtParty);
    // A list without a selection has index -1, for which there is no item data, so 0 is stored.
    d.purActId = cmbPurAct.ListIndex() >= 0 ? cmbPurAct.ItemData(cmbPurAct.ListIndex()) : 0;
    d.exGoodId = TagKey(CboExGood);
    d.sTaxType = CmbSTaxType.ListIndex() >= 0 ? CmbSTaxType.ItemData(CmbSTaxType.ListIndex()) : 0;
    d.dcGrn = TagKey(TxtGRNNo);
    d.dueDays = TxtDueDays.Text();
    d.lrNo = txtLRNo.Text();
    d.orderNo = TxtOrderNo.Text();
    d.destination = TxtDestination.Text();
    d.chapterHead = cmbChptNo.Text();
    d.billNo = TxtBillNo.Text();
    d.jobName = TxtJW.Text();
    d.colour = TxtColor.Text();
    d.remark = txtRmk.Text();
    d.vehNo = txtVehNo.Text();
    d.grnNo = TxtGRNNo.Text();
    d.transport = TxtTnpt.Text();
    d.dontUpdateStock = ChkUpStk.Value() == vbChecked;
    d.head.status = strDocStts;
    d.agQDefId = lngAgQDefId;
    d.linkSteps = intLinkSteps;
    // The first digit of the bill type's item data.
    d.billType = cmbBillType.ListIndex() >= 0
                     ? std::to_string(cmbBillType.ItemData(cmbBillType.ListIndex())).front() - '0'
                     : 0;
    // Rows left without a product are dropped here, so the saved invoice can have fewer lines than
    // the grid shows.
    for (const PurLine& l : InvoiceLines())
        if (l.HasProduct()) d.lines.push_back(l);
    const PurFooter footer = FooterFromBoxes();
    // The code is the position in both arrays, so the stored footer keeps the order of the box
    // codes that ShowDoc uses to fill the boxes.
    for (int code = 0; code < box::kCount; ++code)
        d.footer[static_cast<std::size_t>(code)] = kv::Val(footer.box[static_cast<std::size_t>(code)]);
    d.discVal = kv::Val(TxtDiscVal.Text());
    d.sTaxVal = kv::Val(TxtSTaxVal.Text());
    d.etVal = kv::Val(TxtETVal.Text());
    d.addOthRate = kv::Val(txtAddOthRate.Text());
    d.addOthVal = kv::Val(txtAddOthVal.Text());
    d.lessOthRate = kv::Val(txtLessOthRate.Text());
    d.lessOthVal = kv::Val(txtLessOthVal.Text());
    d.transIns = kv::Val(txtTransIns.Text());
    d.roundOff = kv::Val(TxtRound.Text());
    d.gross = kv::Val(LblGross.Caption());
    d.dutyRate = kv::Val(txtDutyRate.Text());
    d.net = kv::Val(LblNet.Caption());
    d.tds = TdsFromBoxes();
    d.cst = optCST.Value();
    return d;
}

bool frmPur170EX::ValidatePurInv() {
    return Passes(*this,
                  CheckPurInv(Ctx().cnTrn, document::CurrentDocScope(), Doc(), blnDocValid, AskQuestion));
}

// Checks the window, gathers the invoice, settles the bill-wise adjustments and writes everything
// through RunSave, then reads the invoice back. The members take the saved values inside the save
// step, so a refusal or an error before that leaves them as they were.
bool frmPur170EX::SavePurInv() {
    auto& ctx = Ctx();
    // Lowered before the checks, because CmdsavePrint_Click reads it to decide whether there is
    // something to print.
    blnSaved = false;
    txtGrid.SetVisible(false);
    if (!ValidatePurInv()) return false;

    // Gathered after the checks have passed and fixed from then on: the adjustment window and the
    // save both work from this copy and not from the controls.
    const PurDoc doc = Doc();
    const document::DocScope scope = document::CurrentDocScope();
    // The adjustment window shows before anything is locked; the save applies
    // what it left once the number and voucher are final.
    const bool wrote =
        RunSave(*this, "(Saving): ", lngTrnId,
                [&] {
                    // Given both the party in the invoice and the one it was last saved under,
                    // since an edit may have moved it to another party.
                    billwise::Plan plan = billwise::PartyPlan(
                        ctx.cnMst, PurBillDoc(scope, doc, doc.head.partyId), doc.head.isNew, savedParty_);
                    billwise::Gather(ctx.cnMst, ctx.cnTrn, plan, AdjustBillWise);
                    const PurDoc saved = purchase::SavePurInv(
                        {ctx.cnTrn, ctx.cnMst, ctx.cnSet, ctx.cnWork, 0}, scope, doc, plan);
                    keys_ = saved.keys;
                    // A new invoice gets its key in the save, so the window takes it from the
                    // result. The number box is rewritten for the same reason, as the final number
                    // may differ from the one shown.
                    lngTrnId = lngTemp = saved.head.key;
                    savedParty_ = saved.head.partyId;
                    txtDocNo.SetText(std::to_string(saved.head.docNo));
                    blnSaved = true;
                    ctx.lngCurSpId = static_cast<std::int32_t>(saved.head.key);
                    ctx.strAmtWords = AmtInWords(saved.net, 0);
                },
                {.onGone = [&] { ctx.dtWorkDate = doc.head.docDate; }});
    // The controls are not reset on this path, so what the user entered is still there for another
    // try.
    if (!wrote) return false;
    // The saved invoice shown again as stored, read-only.
    ctx.dtWorkDate = doc.head.docDate;
    walk_.Close();
    // Copied before ShowIdle, which may clear the member while LoadPurInv still needs the key.
    const long saved = lngTrnId;
    ShowIdle();
    // Its result does not change the answer: the invoice is already written, so the method returns
    // true even if showing it again fails.
    LoadPurInv(saved);
    if (TxtDocPrefix.Visible() && TxtDocPrefix.Enabled()) TxtDocPrefix.SetFocus();
    return true;
}
