/*
 * Tests a purchase invoice step by step and returns the first refusal, naming the control it
 * concerns where there is one. It goes from the header through the lines and totals to the dates,
 * then asks the database about the bill number, and ends with the purchase account. The order
 * decides which message the user sees when several things are wrong, and later steps may count on
 * earlier ones.
 */
#include "purchase/PurCheck.h"

#include <exception>

#include "document/core/Compulsory.h"
#include "document/core/DueDays.h"
#include "platform/ui/Constants.h"
#include "purchase/PurSave.h"

namespace purchase {

namespace {

using document::kValidation;
using document::kValidationCap;
using document::Refuse;

}  // namespace

document::Check CheckPurInv(const db::Connection& cnTrn, const document::DocScope& scope, const PurDoc& doc,
                            bool docValid, const document::Confirm& ask) {
    const document::DocHead& h = doc.head;
    if (h.partyId == 0) return Refuse("TxtParty", "Please select the Account.");
    if (h.docNo <= 0) return Refuse("txtDocNo", "Please enter the document number.");
    // The first value belongs to the control named beside it; the rest of the header fields are
    // tested only when docValid asks for them.
    if (docValid)
        if (document::Check missing = document::FirstMissingField(
                {"TxtGRNNo", doc.grnNo, doc.orderNo, doc.jobName, doc.colour, doc.lrNo, doc.chapterHead,
                 doc.vehNo, doc.dutyRate, doc.exGoodId, doc.remark}))
            return missing;
    if (doc.lines.empty()) return Refuse("Fg", "Please select at least one product.");
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const PurLine& l = doc.lines[i];
        const auto refuseLine = [&](const char* text, int icon) {
            document::Refusal r = Refuse("Fg", text, icon, kValidationCap);
            r.line = static_cast<int>(i) + 1;
            return r;
        };
        if (docValid) {
            // Only the first gap is reported: a line lacking both packing numbers and duty is
            // refused for the numbers.
            const char* missing = kv::Val(l.nos) == 0 ? "Enter Packing Nos."
                                  : l.packId == 0     ? "Enter Packing Method."
                                  : l.duty == 0       ? "Enter Excise Rate."
                                                      : nullptr;
            if (missing) return refuseLine(missing, ui::vbInformation);
        }
        if (l.amount <= 0) return refuseLine("Total Amount can not be zero.", ui::vbInformation);
        // The duty per unit divides by the quantity.
        if (l.qty == 0) return refuseLine("Quantity can not be zero.", ui::vbExclamation);
    }
    if (doc.gross <= 0) return Refuse("Fg", "The gross value of voucher is zero.");
    if (doc.net <= 0) return Refuse("Fg", "The net value is zero.");
    if (!document::DueDaysFit(h.docDate, doc.dueDays))
        return Refuse("TxtDueDays", document::kDueDaysBeyondCalendar);
    // Comparing days as yyyyMMdd text leaves the time of day out, so a due date or bill date on
    // the document's own day passes.
    const std::string day = h.docDate.Format("yyyyMMdd");
    if (doc.dueDate.Format("yyyyMMdd") < day)
        return Refuse("DTPDueDate", "The due date should be greather than or equal to document date");
    // An untitled box.
    if (day < doc.billDate.Format("yyyyMMdd"))
        return Refuse("dtpDate", "The bill recieved date should not be earlier than bill date.", 0, "");
    if (!doc.billNo.empty()) {
        try {
            // A saved invoice passes its own key so that it does not count as its own duplicate; a
            // new one passes 0.
            const std::string found =
                DuplicateBillNo(cnTrn, scope.newId, scope.oldId, h.partyId, doc.billNo, h.isNew ? 0 : h.key);
            if (!found.empty())
                return Refuse("",
                              "Bill No. " + doc.billNo + " has already entered in purchase Doc No. " + found,
                              ui::vbExclamation);
        } catch (const std::exception& e) {
            // A failed look-up is only reported, so it does not block the save by itself.
            ask(Refuse("", std::string("(Validating) ") + e.what(), ui::vbInformation,
                       "Information message"));
        }
    }
    if (doc.purActId == 0) return Refuse("", "Please select purchase accout.");
    return std::nullopt;
}

}  // namespace purchase
