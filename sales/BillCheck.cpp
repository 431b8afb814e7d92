/*
 * Decides whether a gathered sales bill may be saved and returns the first reason it may not.
 * CheckBill goes through header fields, lines and stock, then dates and times, asking the user
 * where the settings call for a question, and ends in CheckBillValues. That last part needs
 * neither database nor settings, so the save can repeat it on its own. Because the first refusal
 * ends the run, the order of the checks decides which message the user sees.
 */
#include "sales/BillCheck.h"

#include <vector>

#include "document/core/Compulsory.h"
#include "platform/base/Text.h"
#include "platform/ui/Constants.h"
#include "rules/AmountLimits.h"
#include "sales/LineCalc.h"
#include "shell/LibFun01.h"

namespace sales {

namespace {

using document::kValidation;
using document::kValidationCap;
using document::Refuse;

}  // namespace

// Tests due days, then the net, then the header figures, then the lines. A net of 0.004 passes the
// plain test in CheckBill but rounds to 0.00 here and is refused.
document::Check CheckBillValues(const SalesBill& bill) {
    const auto refusal = [](std::string field, std::string text, int line = 0) {
        return document::Refusal{.field = std::move(field),
                                 .text = std::move(text),
                                 .title = "Validation message",
                                 .icon = ui::vbInformation,
                                 .line = line};
    };
    if (!DueDaysFit(bill.head.docDate, bill.dueDays))
        return refusal("TxtDueDays", "The due days take the due date beyond the calendar.");
    // A bill below nothing would post its ledger lines but leave no open item;
    // the window shows the net to the paisa, so less than one is none.
    if (!(Round2(bill.net) > 0))
        return document::Refusal{
            .field = "", .text = "Net amount of bill can not be zero!", .icon = ui::vbExclamation};
    // Rates and the balance quantity are tested along with the amounts. A new numeric header field
    // has to be added to this list to be covered.
    for (const double v :
         {bill.gross,    bill.addedTotal, bill.subTot1,     bill.subTot2,    bill.discRate,  bill.discVal,
          bill.packRate, bill.packVal,    bill.exciseVal,   bill.etRate,     bill.etVal,     bill.sTaxRate,
          bill.sTaxVal,  bill.aoRate,     bill.aoVal,       bill.taxOn,      bill.totRate,   bill.totVal,
          bill.surRate,  bill.surVal,     bill.lessOthRate, bill.lessOthVal, bill.insurance, bill.dutyRate,
          bill.roundOff, bill.net,        bill.balQty})
        if (!AmountFits(v)) return refusal("", kAmountOutOfRangeText);
    for (std::size_t i = 0; i < bill.lines.size(); ++i) {
        const SalesLine& l = bill.lines[i];
        for (const double v :
             {l.qty, l.rate, l.amount, l.discVal, l.exVal, l.taxVal, l.addVal, l.assVal, l.packFwd, l.mrp})
            if (!AmountFits(v)) return refusal("Fg", kAmountOutOfRangeText, static_cast<int>(i) + 1);
    }
    return std::nullopt;
}

document::Check CheckBill(const db::Connection& cnTrn, const document::DocScope& scope, const SalesBill& bill,
                          const BillSettings& settings, const document::Confirm& ask) {
    using namespace col;
    if (bill.gross <= 0) return Refuse("", "Gross amount of bill can not be zero!", ui::vbExclamation);
    if (bill.net <= 0) return Refuse("", "Net amount of bill can not be zero!", ui::vbExclamation);
    if (settings.taxConfirm == 1 &&
        !ask(Refuse("",
                    "You had given tax on " + FormatDec(bill.taxOn, 2) + " % amount,\rAnd tax is " +
                        FormatDec(bill.sTaxRate, 2) + "\rDo you want to continue?",
                    ui::vbYesNo | ui::vbQuestion, "Confirmation message")))
        return document::Refusal{};
    if (bill.head.partyId == 0) return Refuse("TxtParty", "Please select the Account.");
    // The customer is demanded only when both the excise details and the consignee are shown.
    if (settings.exciseShown && settings.consigneeShown == 1 && bill.customerId == 0)
        return Refuse("TxtCustCode", "Please select the Customer.");
    if (bill.head.docNo <= 0) return Refuse("txtDocNo", "Please enter the document number.");
    if (settings.compulsoryFields)
        if (document::Check missing = document::FirstMissingField(
                {"TxtDcNo", bill.dcNo, bill.poNo, bill.jobName, bill.colour, bill.lrNo, bill.chapterHead,
                 bill.vehNo, bill.dutyRate, bill.exGoodId, bill.remark}))
            return missing;
    if (bill.lines.empty()) return Refuse("Fg", "Please select at least one product.");
    // One stock query for every product of the bill.
    const int stockOption = settings.negativeStock;
    // Option 1 refuses a line short of stock, option 2 asks the user, and another value skips the
    // stock query altogether.
    const bool stockControlled = stockOption == 1 || stockOption == 2;
    // One figure per bill line, in the order of the lines. It stays empty when stock is not
    // controlled, so it may be indexed only behind the stockControlled test in the loop.
    const std::vector<double> stocks =
        stockControlled ? StockFigures(cnTrn, scope.newId, scope.oldId, bill) : std::vector<double>();
    for (std::size_t i = 0; i < bill.lines.size(); ++i) {
        const SalesLine& l = bill.lines[i];
        if (settings.compulsoryFields) {
            // Tested in this order, so a line lacking several of them reports the packing count
            // first.
            const char* missing = l.nos == 0      ? "Enter Packing Nos."
                                  : l.packId == 0 ? "Enter Packing Method."
                                  : l.exVal == 0  ? "Enter Excise Rate."
                                                  : nullptr;
            if (missing) {
                document::Refusal r = Refuse("Fg", missing, ui::vbInformation, kValidationCap);
                r.line = static_cast<int>(i) + 1;
                return r;
            }
        }
        // A line with a negative product key is not measured against stock.
        if (!stockControlled || l.prdId < 0) continue;
        const double stock = stocks[i];
        const double issued = l.qty;
        // Issuing exactly the stock is allowed: 10 in stock and 10 issued passes, 9.5 in stock
        // does not. Under option 2 the question comes up once per short line, and the first No
        // ends the check.
        if (stock >= issued) continue;
        const std::string text = StockText(l.prdName, stock, issued);
        if (stockOption == 1) return Refuse("", text, ui::vbExclamation, "Stock Control Message");
        if (!ask(Refuse("", text + "\r\rDo you want to issue more than balance stock?",
                        ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, "Stock Contyrol Message")))
            return document::Refusal{};
    }
    // As yyyyMMdd text the dates compare in calendar order and without a time of day: "20240331"
    // is less than "20240401". A due date on the document date passes.
    const std::string day = bill.head.docDate.Format("yyyyMMdd");
    if (DueDateOf(bill).Format("yyyyMMdd") < day)
        return Refuse("DTPDueDate", "The due date should be greather than or equal to document date");
    // The issue and removal dates are shown with the excise details only.
    if (settings.exciseShown) {
        // A date left unset passes; one that is set must fall on the document's day.
        const std::pair<const char*, const std::optional<kv::Date>&> dates[] = {
            {"DTPIssDate", bill.issDate}, {"DTPRemDate", bill.remvDate}};
        for (const auto& [field, date] : dates)
            if (date && date->Format("yyyyMMdd") != day)
                return Refuse(field,
                              "Document Date, Invoice Preparation Date, Date of Removal should be same.",
                              ui::vbInformation, kValidationCap);
    }
    // Equal times pass; only a removal earlier than the issue is refused.
    if (bill.issTime > bill.remvTime)
        return Refuse("DTPRemTime", "Time of invoice can not be greater than time of Removal.",
                      ui::vbInformation, kValidationCap);
    return CheckBillValues(bill);
}

}  // namespace sales
