// Saving from the sales bill window: the bill gathered from the controls, its
// checks, the adjustment window before anything is written, then the one
// save transaction of sales/BillSave and its box after a rollback.
#include <exception>

#include "billwise/FrmBilAdjDoc.h"
#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "rules/SaveFailure.h"
#include "sales/BillCheck.h"
#include "sales/BillHeader.h"
#include "sales/BillSave.h"
#include "sales/LineDefaults.h"
#include "sales/frmSales165.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlTextPrint.h"

using namespace ui;
using namespace sales::col;

// Builds the bill from the controls without changing the window. It starts from FooterBill, which
// must already supply head.partyId, since the account group is looked up from it below. The new
// flag, status, keys and stamp are not set here; SaveBill adds them.
sales::SalesBill frmSales165::Doc() const {
    sales::SalesBill b = FooterBill();
    // The entry row and rows without a product are no lines; a challan's
    // summary line (product -1) is.
    std::erase_if(b.lines, [](const sales::SalesLine& l) { return l.prdId == 0; });
    b.head.key = lngTrnId;
    b.productionMode = settings_.productionMode;
    b.head.docPref = TxtDocPrefix.Text();
    b.head.docNo = static_cast<long>(kv::Val(txtDocNo.Text()));
    b.partyGroupId = masters::AccountGroup(Ctx().cnMst, b.head.partyId);
    b.consigneeId = TagKey(TxtCnge);
    b.customerId = TagKey(TxtCustCode);
    b.exGoodId = TagKey(CboExGood);
    b.dueDays = TxtDueDays.Text();
    b.dueDate = DTPDueDate.Value();
    b.dcNo = TxtDcNo.Text();
    b.dcDate = DTPDCDate.Value();
    b.poNo = TxtOrderNo.Text();
    b.poDate = DTPOrderDate.Value();
    b.booking = txtBooking.Text();
    b.newDocNo = txtNewDocNo.Text();
    b.destination = TxtDestination.Text();
    b.chapterHead = cmbChptNo.Text();
    b.hundi = txtHundi.Text();
    // With nothing selected the list index is negative and has no item data, so the type is saved
    // as 0.
    b.sTaxType = CmbSTaxType.ListIndex() >= 0 ? CmbSTaxType.ItemData(CmbSTaxType.ListIndex()) : 0;
    b.issDate = DTPIssDate.Value();
    b.remvDate = DTPRemDate.Value();
    b.lrDate = DTPLRDate.Value();
    // Only hours and minutes are kept, in the "hh:mm" form that AtTime splits again when the bill
    // is shown.
    b.issTime = DTPIssTime.Value().Format("hh:mm");
    b.remvTime = DTPRemTime.Value().Format("hh:mm");
    b.remark = txtRmk.Text();
    b.addRemark = txtAddRmk.Text();
    b.vehNo = txtVehNo.Text();
    b.lrNo = txtLRNo.Text();
    b.transport = cboTrpt.Text();
    b.jobName = TxtJW.Text();
    b.colour = TxtColor.Text();
    b.dontUpdateStock = ChkUpStk.Value() == vbChecked;
    b.tradingBill = chkTradingBill.Value() == vbChecked;
    b.balQty = kv::Val(txtBalQty.Text());
    b.purBillId = lngPurBillId;
    b.purPrdId = lngPurPrdId;
    b.bociId = lngBociId;
    b.bankActId = lngBankActId;
    return b;
}

bool frmSales165::CheckBill() {
    auto& ctx = Ctx();
    const kv::Date fitted = FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpDate.Value());
    // The date is fitted to the working year and written back before Doc reads the controls, so
    // the checks and the later save both see the fitted date.
    if (fitted != dtpDate.Value()) dtpDate.SetValue(fitted);
    return Passes(*this,
                  sales::CheckBill(ctx.cnTrn, document::CurrentDocScope(), Doc(), settings_, AskQuestion));
}

// Returns true only when the bill was written. saved_ is cleared first, so a save that stops early
// cannot leave the mark of a former one for CmdsavePrint_Click.
bool frmSales165::SaveBill() {
    auto& ctx = Ctx();
    saved_ = false;
    txtGrid.SetVisible(false);
    if (!CheckBill()) return false;

    // Gathered only after CheckBill, which may have changed the date. The four values added below
    // come from the last load or from the start of a new bill, not from the controls.
    sales::SalesBill bill = Doc();
    bill.head.isNew = isNew_;
    bill.head.status = status_;
    bill.keys = keys_;
    bill.stamp = stamp_;
    const document::DocScope scope = document::CurrentDocScope();

    // The adjustment window shows before anything is locked; the save applies
    // what it left once the number and voucher are final.
    const bool wrote =
        RunSave(*this, "(Saving): ", std::nullopt,
                [&] {
                    // A proforma skips the adjustment window and goes to the save with this plan
                    // still empty.
                    billwise::Plan plan;
                    if (!bill.IsProforma()) {
                        // Takes both the party now in the bill and the party it was stored with,
                        // as an edit may have moved the bill from one to the other.
                        plan = billwise::PartyPlan(ctx.cnMst, sales::BillDoc(scope, bill, bill.head.partyId),
                                                   bill.head.isNew, savedParty_);
                        billwise::Gather(ctx.cnMst, ctx.cnTrn, plan, AdjustBillWise);
                    }
                    const sales::SalesBill saved = sales::SaveBill(
                        {ctx.cnTrn, ctx.cnMst, ctx.cnSet, ctx.cnWork, scratchKey_}, scope, bill, plan);
                    // Reached only when sales::SaveBill has returned. If it throws, the key, the
                    // keys_ and the number in the window stay as they were before the attempt.
                    lngTemp = saved.head.key;
                    lngTrnId = saved.head.key;
                    keys_ = saved.keys;
                    txtDocNo.SetText(std::to_string(saved.head.docNo));
                    saved_ = true;
                    ctx.lngCurSpId = static_cast<std::int32_t>(saved.head.key);
                    ctx.strAmtWords = AmtInWords(saved.net, 0);
                },
                {.billWiseClash = true});
    if (!wrote) return false;
    // The saved bill comes back as a viewed one.
    const long spId = lngTemp;
    // The key was copied to a local first, so resetting the window cannot disturb it.
    ShowIdle();
    // Reads the bill back from the database, so the window shows what was stored. A failure here
    // does not change the result, because the bill is already written.
    ShowBill(spId);
    return true;
}

void frmSales165::CmdSave_Click() { SaveBill(); }

void frmSales165::CmdsavePrint_Click() {
    // SaveBill has already put the key and the amount in words into the context, so only the
    // document id is missing. Unlike CmdPrint_Click, this goes to the document print window for a
    // trading bill too.
    if (!SaveBill() || !saved_) return;
    Ctx().intCurDocId = static_cast<std::int16_t>(docId_);
    ShowDocumentPrint();
}
