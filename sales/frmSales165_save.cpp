// Saving from the sales bill window: the bill gathered from the controls, its
// checks, the adjustment window before anything is written, then the one
// save transaction of sales/BillSave and its box after a rollback.
#include <exception>

#include "billwise/FrmBilAdjDoc.h"
#include "docs/DocContext.h"
#include "docs/RefusalBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "rules/SaveFailure.h"
#include "sales/BillHeader.h"
#include "sales/BillSave.h"
#include "sales/BillWindowSave.h"
#include "sales/LineDefaults.h"
#include "sales/frmSales165.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

using namespace ui;
using namespace sales::col;

namespace {

constexpr const char* kValidation = "Validation message";
constexpr const char* kValidationCap = "Validation Message";

long TagKey(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }

}  // namespace

sales::SalesBill frmSales165::GatherBill() const {
    sales::SalesBill b = FooterBill();
    // The entry row and rows without a product are no lines; a challan's
    // summary line (product -1) is.
    std::erase_if(b.lines, [](const sales::SalesLine& l) { return l.Key(kPrdId) == 0; });
    b.spId = lngTrnId;
    b.productionMode = settings_.productionMode;
    b.docPref = TxtDocPrefix.Text();
    b.docNo = static_cast<long>(kv::Val(txtDocNo.Text()));
    b.partyGroupId = masters::AccountGroup(Ctx().cnMst, b.partyId);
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
    b.sTaxType = CmbSTaxType.ListIndex() >= 0 ? CmbSTaxType.ItemData(CmbSTaxType.ListIndex()) : 0;
    b.issDate = DTPIssDate.Value();
    b.remvDate = DTPRemDate.Value();
    b.lrDate = DTPLRDate.Value();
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
    const auto refuse = [](Control* focus, const std::string& text, int icon, const char* title) {
        MsgBox(text, icon, title);
        if (focus && focus->Visible() && focus->Enabled()) focus->SetFocus();
        return false;
    };
    if (kv::Val(LblGross.Caption()) <= 0)
        return refuse(nullptr, "Gross amount of bill can not be zero!", vbExclamation, kValidation);
    if (kv::Val(LblNet.Caption()) <= 0)
        return refuse(nullptr, "Net amount of bill can not be zero!", vbExclamation, kValidation);
    if (settings_.taxConfirm == 1 &&
        MsgBox("You had given tax on " + txtTaxOn.Text() + " % amount,\rAnd tax is " + TxtSTaxRate.Text() +
                   "\rDo you want to continue?",
               vbYesNo | vbQuestion, "Confirmation message") != vbYes)
        return false;
    const kv::Date fitted = FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpDate.Value());
    if (fitted != dtpDate.Value()) dtpDate.SetValue(fitted);
    if (PartyKey() == 0) return refuse(&TxtParty, "Please select the Account.", vbInformation, kValidation);
    if (settings_.exciseShown && settings_.consigneeShown == 1 && TagKey(TxtCustCode) == 0)
        return refuse(&TxtCustCode, "Please select the Customer.", vbInformation, kValidation);
    if (kv::Trim(txtDocNo.Text()).empty())
        return refuse(&txtDocNo, "Please enter the document number.", vbInformation, kValidation);
    if (settings_.compulsoryFields) {
        const sales::MissingField m =
            sales::FirstMissingField({TxtDcNo, TxtOrderNo, TxtJW, TxtColor, txtLRNo, cmbChptNo, txtVehNo,
                                      txtDutyRate, CboExGood, txtRmk});
        if (m.box) return refuse(m.box, m.text, vbInformation, kValidationCap);
    }
    const sales::SalesBill bill = GatherBill();
    if (bill.lines.empty())
        return refuse(&Fg, "Please select at least one product.", vbInformation, kValidation);
    // One stock query for every product of the bill.
    const int stockOption = settings_.negativeStock;
    const std::vector<double> stocks = stockOption == 1 || stockOption == 2
                                           ? sales::StockFigures(ctx.cnTrn, ctx.intNewId, ctx.intOldId, bill)
                                           : std::vector<double>();
    for (std::size_t i = 0; i < bill.lines.size(); ++i) {
        const sales::SalesLine& l = bill.lines[i];
        const int row = static_cast<int>(i) + 1;
        if (settings_.compulsoryFields) {
            const char* missing = l.Num(kNos) == 0      ? "Enter Packing Nos."
                                  : l.Key(kPackId) == 0 ? "Enter Packing Method."
                                  : l.Num(kExVal) == 0  ? "Enter Excise Rate."
                                                        : nullptr;
            if (missing) {
                Fg.SetRow(row);
                return refuse(&Fg, missing, vbInformation, kValidationCap);
            }
        }
        const int option = stockOption;
        if ((option != 1 && option != 2) || l.Key(kPrdId) < 0) continue;
        const double stock = stocks[i];
        const double issued = l.Num(kQty);
        if (stock >= issued) continue;
        const std::string text = sales::StockText(l.Text(kPrdName), stock, issued);
        if (option == 1) {
            MsgBox(text, vbExclamation, "Stock Control Message");
            return false;
        }
        if (MsgBox(text + "\r\rDo you want to issue more than balance stock?",
                   vbYesNo | vbQuestion | vbDefaultButton2, "Stock Contyrol Message") != vbYes)
            return false;
    }
    if (DTPDueDate.Value().Format("yyyyMMdd") < dtpDate.Value().Format("yyyyMMdd"))
        return refuse(&DTPDueDate, "The due date should be greather than or equal to document date",
                      vbInformation, kValidation);
    const std::string day = dtpDate.Value().Format("yyyyMMdd");
    for (DatePicker* p : {&DTPIssDate, &DTPRemDate})
        if (p->Visible() && p->Value().Format("yyyyMMdd") != day)
            return refuse(p, "Document Date, Invoice Preparation Date, Date of Removal should be same.",
                          vbInformation, kValidationCap);
    if (DTPIssTime.Value().Format("HHmm") > DTPRemTime.Value().Format("HHmm"))
        return refuse(&DTPRemTime, "Time of invoice can not be greater than time of Removal.", vbInformation,
                      kValidationCap);
    return true;
}

bool frmSales165::SaveBill() {
    auto& ctx = Ctx();
    saved_ = false;
    txtGrid.SetVisible(false);
    if (!CheckBill()) return false;

    sales::SalesBill bill = GatherBill();
    bill.isNew = isNew_;
    bill.status = status_;
    bill.keys = keys_;
    bill.stamp = stamp_;
    const docs::DocScope scope = docs::CurrentDocScope();

    // The adjustment window shows before anything is locked; the save applies
    // what it left once the number and voucher are final.
    try {
        billwise::Plan plan;
        if (!bill.IsProforma()) {
            plan = billwise::PartyPlan(ctx.cnMst, sales::BillDoc(scope, bill, bill.partyId), bill.isNew,
                                       savedParty_);
            billwise::Gather(ctx.cnMst, ctx.cnTrn, plan, AdjustBillWise);
        }
        const sales::SalesBill saved =
            sales::SaveBill({ctx.cnTrn, ctx.cnMst, ctx.cnSet, ctx.cnWork, scratchKey_}, scope, bill, plan);
        lngTemp = saved.spId;
        lngTrnId = saved.spId;
        keys_ = saved.keys;
        txtDocNo.SetText(std::to_string(saved.docNo));
        saved_ = true;
        ctx.lngCurSpId = static_cast<std::int32_t>(saved.spId);
        ctx.strAmtWords = AmtInWords(saved.net, 0);
    } catch (const docs::DocumentGone& e) {
        MsgBox(e.what(), vbExclamation);
        return false;
    } catch (const docs::Refused& e) {
        return ShowRefusal(*this, e.refusal());
    } catch (const billwise::SaveClash& e) {
        billwise::ShowBillWiseFailure(e);
        return false;
    } catch (const std::exception& e) {
        ShowSaveFailure("(Saving): ", e);
        return false;
    }
    // The saved bill comes back as a viewed one.
    const long spId = lngTemp;
    ShowIdle();
    ShowBill(spId);
    return true;
}

void frmSales165::CmdSave_Click() { SaveBill(); }

void frmSales165::CmdsavePrint_Click() {
    if (!SaveBill() || !saved_) return;
    Ctx().intCurDocId = static_cast<std::int16_t>(docId_);
    ShowDocumentPrint();
}
