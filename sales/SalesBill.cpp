#include "sales/SalesBill.h"

#include <algorithm>
#include <cmath>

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

namespace {

// The serials of 1 January 100 and 31 December 9999.
constexpr double kFirstDay = -657434, kLastDay = 2958465;

double DueSerial(const kv::Date& docDate, std::string_view dueDays) {
    return docDate.Serial() + std::trunc(kv::Val(dueDays));
}

}  // namespace

kv::Date DueDateAfter(const kv::Date& docDate, std::string_view dueDays) {
    const double serial = std::clamp(DueSerial(docDate, dueDays), kFirstDay, kLastDay);
    return kv::Date::FromSerial(static_cast<std::int32_t>(serial));
}

bool DueDaysFit(const kv::Date& docDate, std::string_view dueDays) {
    const double serial = DueSerial(docDate, dueDays);
    return serial >= kFirstDay && serial <= kLastDay;
}

kv::Date DueDateOf(const SalesBill& bill) {
    if (bill.dueDate) return bill.dueDate->DateOnly();
    return DueDateAfter(bill.head.docDate, bill.dueDays);
}

}  // namespace sales
