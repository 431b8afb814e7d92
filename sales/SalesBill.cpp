/*
 * Turns the sales window's choice into a document kind and settles a bill's due date, leaving the
 * day arithmetic to the shared document code.
 */
#include "sales/SalesBill.h"

#include "document/core/DueDays.h"
#include "platform/base/Text.h"

namespace sales {

int KindOfDecide(int intDecide) {
    switch (intDecide) {
        case 1:
            return kSalesInvoice;
        case 2:
            return kLabourCharges;
        case 3:
            return kProforma;
        case 4:
            return kCommercial;
        default:
            return 0;
    }
}

kv::Date DueDateAfter(const kv::Date& docDate, std::string_view dueDays) {
    return document::DueDateAfter(docDate, dueDays);
}

bool DueDaysFit(const kv::Date& docDate, std::string_view dueDays) {
    return document::DueDaysFit(docDate, dueDays);
}

kv::Date DueDateOf(const SalesBill& bill) {
    // A shown date wins even where it disagrees with the due days.
    if (bill.dueDate) return bill.dueDate->DateOnly();
    return DueDateAfter(bill.head.docDate, bill.dueDays);
}

}  // namespace sales
