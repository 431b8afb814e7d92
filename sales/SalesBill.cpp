#include "sales/SalesBill.h"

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

double SalesLine::Num(int c) const { return kv::Val(Text(c)); }

double SalesLine::UnitRate() const {
    const double factor = Num(col::kUnitFactor);
    return factor > 0 ? Num(col::kRate) / factor : Num(col::kRate);
}

kv::Date DueDateOf(const SalesBill& bill) {
    if (bill.dueDate) return bill.dueDate->DateOnly();
    return bill.head.docDate.DateOnly().AddDays(static_cast<int>(kv::Val(bill.dueDays)));
}

}  // namespace sales
