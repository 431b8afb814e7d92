#pragma once
// The voucher text prints of the printing area, reached by name ("PrintVch8X6",
// "PrintVch5X6"): app/ registers them, so the vouchers never include that area.
// Each prints the voucher of the key, of the kind, from its own reading.
#include <functional>
#include <string>
#include <string_view>

#include "platform/report/Engine.h"

namespace vouchers {

using VoucherTextPrint = std::function<void(int docKind, long file1Id, int option)>;
void RegisterVoucherTextPrint(std::string name, VoucherTextPrint print);
// The print of that name; null when none is registered.
const VoucherTextPrint* FindVoucherTextPrint(std::string_view name);

// The text print a text layout name asks for: "PrintVch8X6" for "8" and "55",
// "PrintVch5X6" for "9", "" for any other.
std::string TextPrintFor(std::string_view layout);

// The open company as a print's heading shows it, and the files the report
// reads; the window hands them in.
struct PrintCompany {
    std::string name, add1, add2, city, zip, state, phone;
    std::string trnPath, mstPath;
};

// The report control's settings for printing the voucher: its selection, the
// company heading and the amount in words as named formulas, and the files.
report::ReportSettings VoucherReportSettings(int docKind, long file1Id, const PrintCompany& company,
                                             std::string_view amountInWords);

}  // namespace vouchers
