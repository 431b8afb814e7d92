// Showing a saved bill in the sales bill window: the load of sales/BillLoad
// mapped onto the controls, and the window left Viewing.
#include <exception>

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "sales/frmSales165.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"

using namespace ui;
using namespace sales::col;

namespace {

std::string Fmt(double v) { return FormatDec(v, 2); }

// A stored "hh:mm" as a time of the day given.
kv::Date AtTime(const kv::Date& day, const std::string& hhmm) {
    // Splits at the colon: "14:30" gives hour 14 and minute 30. Without a colon, find returns
    // npos, so substr takes the whole text as the hour and the minute is 0, and "14" gives 14:00.
    const auto colon = hhmm.find(':');
    const int h = static_cast<int>(kv::Val(hhmm.substr(0, colon)));
    const int m = colon == std::string::npos ? 0 : static_cast<int>(kv::Val(hhmm.substr(colon + 1)));
    return kv::Date::FromYmd(day.Year(), day.Month(), day.Day(), h, m);
}

}  // namespace

// Clears the window before loading, so a failed load cannot leave the previous bill on screen.
// Returns true with the bill shown and the state Viewing, or false with the window idle after the
// user has been told why.
bool frmSales165::ShowBill(long spId) {
    auto& ctx = Ctx();
    ClearForm(*this);
    ClearBill();
    std::optional<sales::LoadedBill> loaded;
    try {
        loaded = sales::LoadBill({ctx.cnTrn, ctx.cnMst, ctx.cnSet, ctx.cnWork, scratchKey_}, spId, settings_,
                                 FooterRulesNow(), &footMemory_);
    } catch (const sales::BodyLoadError& e) {
        MsgBox(std::string("(Display body) ") + e.what(), vbInformation, "Information message");
    } catch (const std::exception& e) {
        std::string text = std::string("Display doc; ") + e.what();
        // The cast gives null for errors that do not come from the database, and those show only
        // their own text. A db::Error adds its number and source.
        if (const auto* d = dynamic_cast<const db::Error*>(&e))
            text += " " + std::to_string(d->number()) + " " + d->source();
        MsgBox(text, vbExclamation, "Informative message");
    }
    // Both handlers end up here with loaded still empty, because an exception in LoadBill skips
    // the assignment.
    if (!loaded) {
        ShowIdle();
        return false;
    }
    SetState(State::Viewing);
    isNew_ = false;
    mrpPercent_ = loaded->mrpPercent;
    ShowDoc(*loaded);
    // Has to follow ShowDoc, because it reads the trading tick that ShowDoc has just set from the
    // bill.
    GatePrintButtons();
    return true;
}

// Fills the controls and the members that have no control of their own, such as the keys, the
// stamp and the status, which SaveBill later puts back into the bill. writingFooter_ stays true
// from here until the option buttons are set, so the line that clears it must stay last.
void frmSales165::ShowDoc(const sales::LoadedBill& loaded) {
    const sales::SalesBill& b = loaded.bill;
    writingFooter_ = true;
    lngTrnId = b.head.key;
    keys_ = b.keys;
    stamp_ = b.stamp;
    lngBociId = b.bociId;
    lngBankActId = b.bankActId;
    TxtDocPrefix.SetText(b.head.docPref);
    txtDocNo.SetText(std::to_string(b.head.docNo));
    dtpDate.SetValue(b.head.docDate);
    // Both as saved: the due date may have been moved away from the days.
    followingDue_ = true;
    TxtDueDays.SetText(b.dueDays);
    DTPDueDate.SetValue(sales::DueDateOf(b));
    followingDue_ = false;
    TxtParty.SetText(loaded.partyCode);
    TxtParty.SetTag(std::to_string(b.head.partyId));
    CboParty.SetText(loaded.partyName);
    // The party as stored. SaveBill passes it to the adjustment plan beside the party then in the
    // window, so it must not follow later edits of the party box.
    savedParty_ = b.head.partyId;
    // The Tag holds the account key and the text only the visible code. Doc reads the key back
    // through TagKey, so the two must be set together.
    TxtCnge.SetTag(std::to_string(b.consigneeId));
    TxtCnge.SetText(loaded.consigneeCode);
    CboCnge.SetText(loaded.consigneeName);
    TxtCustCode.SetTag(std::to_string(b.customerId));
    TxtCustCode.SetText(loaded.customerCode);
    CboCustName.SetText(loaded.customerName);
    CboExGood.SetText(loaded.exGoodName);
    CboExGood.SetTag(std::to_string(b.exGoodId));
    TxtJW.SetText(b.jobName);
    TxtColor.SetText(b.colour);
    cmbChptNo.SetText(b.chapterHead);
    cboTrpt.SetText(b.transport);
    TxtDestination.SetText(b.destination);
    TxtDcNo.SetTag(std::to_string(b.dcKey));
    TxtDcNo.SetText(b.dcNo);
    PutDate(DTPDCDate, b.dcDate);
    TxtOrderNo.SetText(b.poNo);
    PutDate(DTPOrderDate, b.poDate);
    txtLRNo.SetText(b.lrNo);
    PutDate(DTPLRDate, b.lrDate);
    txtVehNo.SetText(b.vehNo);
    PutDate(DTPRemDate, b.remvDate);
    // The bill date only carries the time here, since Doc reads nothing but "hh:mm" back from the
    // time boxes.
    DTPRemTime.SetValue(AtTime(b.head.docDate, b.remvTime));
    PutDate(DTPIssDate, b.issDate);
    DTPIssTime.SetValue(AtTime(b.head.docDate, b.issTime));
    txtAddRmk.SetText(b.addRemark);
    txtBooking.SetText(b.booking);
    txtNewDocNo.SetText(b.newDocNo);
    txtHundi.SetText(b.hundi);
    txtRmk.SetText(b.remark);
    // Selects by the stored item data, not by position in the list. If no entry matches, the
    // selection stays as it was before the loop.
    for (int i = 0; i < CmbSTaxType.ListCount(); ++i)
        if (CmbSTaxType.ItemData(i) == b.sTaxType) CmbSTaxType.SetListIndex(i);

    if (loaded.exciseHidden)
        MsgBox(
            "This invoice was saved with excise duty, now your setting is without excise duty.\nYou must "
            "edit and "
            "save this invoice to correct this invoice.",
            vbExclamation, "You must resave");
    txtDutyRate.SetText(Fmt(b.dutyRate));
    TxtETRate.SetText(Fmt(b.etRate));
    TxtETVal.SetText(Fmt(b.etVal));
    lblExcVal.SetCaption(Fmt(b.exciseVal));
    // One stored insurance value feeds both boxes, so they agree after a load.
    txtTransIns.SetText(Fmt(b.insurance));
    txtInsurence.SetText(Fmt(b.insurance));
    txtTaxOn.SetText(Fmt(b.taxOn));
    txtBalQty.SetText(Fmt(b.balQty));
    chkTradingBill.SetValue(b.tradingBill ? vbChecked : vbUnchecked);
    // The purchase bill link lives in these members only. Restoring them lets Doc save the link
    // again, and PrintTradingBill use it, without the user picking the purchase bill anew.
    lngPurBillId = b.purBillId;
    lngPurPrdId = b.purPrdId;
    lblSelPurBill.SetCaption(loaded.purBillText);
    ChkUpStk.SetValue(b.dontUpdateStock ? vbChecked : vbUnchecked);

    status_ = b.head.status;
    // Status "2" marks a linked bill. Here it only changes the title, and only for the two
    // document ids tested below; with another id the title is left alone.
    linked_ = b.head.status == "2";
    if (docId_ == sales::kSalesInvoice)
        SetCaption(linked_ ? "Sales Invoice   (Linked)" : "Sales Invoice");
    else if (docId_ == sales::kLabourCharges)
        SetCaption(linked_ ? "Sales Invoice Labour Charges (Linked)" : "Sales Invoice Labour charges");

    PutLoadedLines(b);
    // The box appears once per affected line, so three such lines give three boxes.
    for (int i = 0; i < loaded.linesWithLostColumn; ++i)
        MsgBox(
            "This entry was saved with one more column before taxes, and now you are not having that column. "
            "Therefore calculation may not be correct.",
            vbExclamation, "This was saved in different setting");

    // The footer as the load worked it out.
    for (const FooterBox& f : FooterBoxes()) f.box->SetText(Fmt(sales::FooterValue(b, f.code)));
    LblGross.SetCaption(Fmt(b.gross));
    lblAdColVal.SetCaption(Fmt(b.addedTotal));
    lblSubTot1.SetCaption(Fmt(b.subTot1));
    lblSubTot2.SetCaption(Fmt(b.subTot2));
    TxtRound.SetText(Fmt(b.roundOff));
    LblNet.SetCaption(Fmt(b.net));
    lngTemp = b.head.key;
    Fg.SetEnabled(true);
    discByValue_ = b.discByValue;
    // The option of a viewed bill is shown, not applied.
    if (b.cst)
        optCST.SetValue(true);
    else
        optSTax.SetValue(true);
    writingFooter_ = false;
}

// Row 0 is the heading, so line r comes from index r - 1. Cutting the grid to one row first drops
// the rows of the former bill. Three lines then give 3 + 2 = 5 rows: the heading, rows 1 to 3, and
// row 4 as the empty entry row, numbered 4. Doc leaves that row out again because it has no
// product.
void frmSales165::PutLoadedLines(const sales::SalesBill& b) {
    const int lines = static_cast<int>(b.lines.size());
    Fg.SetRows(1);
    Fg.SetRows(lines + 2);
    for (int r = 1; r <= lines; ++r) PutLine(r, b.lines[static_cast<std::size_t>(r - 1)]);
    Fg.SetTextMatrix(lines + 1, kSrNo, std::to_string(lines + 1));
}
