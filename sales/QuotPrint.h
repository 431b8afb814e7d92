#pragma once
// What the quotation's print dialog hands on: the text prints on 6 x 6 and
// 8 x 6 stationery, reached by name so that sales never includes the printing
// area, and the report control's settings for the company's layout with the
// terms' subreport.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/report/Engine.h"

namespace db {
class Connection;
}

namespace sales {

inline constexpr const char* kQuotTermsSubreport = "subRptTerm";
// The layouts with settings of their own.
inline constexpr const char* kQuotWordsLayout = "RPTQTNNEW.RPT";
inline constexpr const char* kQuotPartsLayout = "RPTQTN3PART.RPT";
inline constexpr const char* kQuotWipLayout = "RPTQUOTWIP.RPT";

// "PrintBill6X6", "PrintBill8X6": each prints the document of the key, of the kind.
using QuotTextPrint = std::function<void(int docKind, long spId)>;
void RegisterQuotTextPrint(std::string name, QuotTextPrint print);
// The print of that name; null when none is registered.
const QuotTextPrint* FindQuotTextPrint(std::string_view name);

// The report layout the company's print formats name for the kind; empty when none.
std::string QuotPrintFormat(const db::Connection& cnSet, int newId, int docId);

// The captions of the five product name parts; none without a row.
using QuotPartCaptions = std::array<std::string, 5>;
std::optional<QuotPartCaptions> ReadQuotPartCaptions(const db::Connection& cnMst, int newId);

// Selection, formulas 1-9 (the company heading), 10 the net in words on the
// words layout or 10-14 the part captions on the parts layout, and the data
// files by layout. Layout names are compared trimmed, in any case.
report::ReportSettings QuotPrintSettings(std::string_view layout, long spId, double net,
                                         const std::optional<QuotPartCaptions>& captions);
report::ReportSettings QuotTermsSettings(long spId);

}  // namespace sales
