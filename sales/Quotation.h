#pragma once
// A quotation: a priced offer of products to a party with its terms, kept in
// SP (kind 77), SPDet and SPTerm and printed; it moves no stock, posts
// nothing and offers nothing to later documents. Its line arithmetic, checks,
// save, load and delete.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/core/DocNumbers.h"
#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "rules/SeriesRows.h"

namespace sales {

inline constexpr int kQuotation = 77;

// A quotation line as the grid holds it: every figure to two decimals but the
// quantity, which is the plain number typed.
struct QuotLine {
    long srNo = 0;
    long prdId = 0;
    std::string prdCode, prdName;
    double qty = 0;
    long unitId = 0;
    std::string unitName;
    double rate = 0, amount = 0, discRate = 0, discVal = 0;
    long taxCode = 0;  // 0 none; see kQuotTaxTypes
    double taxRate = 0, taxVal = 0, total = 0;

    friend bool operator==(const QuotLine&, const QuotLine&) = default;
};

struct QuotTerm {
    long termId = 0;
    std::string name, value;

    friend bool operator==(const QuotTerm&, const QuotTerm&) = default;
};

struct Quotation {
    document::DocHead head{.docId = kQuotation};
    std::string billNo;  // the party's reference
    kv::Date billDate;
    std::string remark;
    std::vector<QuotLine> lines;
    std::vector<QuotTerm> terms;
    // The stored quotation's digest when it was loaded: an edit saved after
    // another desk changed it is refused (0: not checked).
    std::uint64_t stamp = 0;

    friend bool operator==(const Quotation&, const Quotation&) = default;
};

// The tax types a line may name, with the codes stored for them.
struct QuotTaxType {
    const char* name;
    long code;
};
inline constexpr QuotTaxType kQuotTaxTypes[] = {{"VAT", 1}, {"CST", 2},  {"LST", 3},
                                                {"RST", 4}, {"URD", 11}, {"S.T.", 10}};
// The type's name; empty for a code no type has.
std::string QuotTaxName(long code);

// The quotations of the company and year, found only with lines.
document::DocKind QuotationDocs(const document::DocScope& scope);

// The quotations next and previous walk: of the prefix (trimmed, any case),
// or of every prefix when it is blank, by key.
std::vector<series::SeriesRow> QuotationSeries(const document::DocFiles& files,
                                               const document::DocScope& scope, std::string_view prefix);
// The prefix of the latest quotation; empty when there is none.
std::string LatestQuotationPrefix(const document::DocFiles& files, const document::DocScope& scope);

// ---- line arithmetic ----

enum class QuotCell { Qty, Rate, Amount, DiscRate, DiscVal, TaxRate, TaxVal };

// A value committed in a cell: false when the cell refuses it (quantity, rate
// and amount must be above 0, the rest not below). Taken, the cell and the
// cells after it are worked out, each to two decimals from the ones before.
// A percentage or rate that would divide by nothing keeps what it held.
bool EnterQuotCell(QuotLine& line, QuotCell cell, double value);
// A product chosen on the line: quantity 1 at the rate given, no discount;
// the tax type and percentage stay and the tax is worked out on the new amount.
void PlaceQuotProduct(QuotLine& line, long prdId, std::string code, std::string name, long unitId,
                      std::string unitName, double rate);
// The sum of the line totals, to two decimals.
double QuotNet(const std::vector<QuotLine>& lines);

// ---- checks, save, load, delete ----

// "Amount should not be zero." for a line with a product and no amount.
document::Check CheckQuotLine(const QuotLine& line);
// The five checks before a save, in their order.
document::Check CheckQuotation(const Quotation& q);

// Writes the quotation in one transaction and gives it as saved: a new one
// with its key and, when its number was taken meanwhile, the series' next.
// An edit keeps its key, prefix and number and renews its lines and terms.
// Throws document::DocumentGone for an edited quotation deleted elsewhere and
// DocumentChanged for one another desk saved since q.stamp was taken;
// nothing is written then.
Quotation SaveQuotation(const document::DocFiles& files, const document::DocScope& scope, const Quotation& q);

// The digest of the stored quotation's header, lines and terms (Quotation::stamp).
std::uint64_t QuotationStamp(const db::Connection& cnTrn, long key);
// The quotation of the key with its codes, names, units and term names;
// none when it is gone or has no lines.
std::optional<Quotation> LoadQuotation(const document::DocFiles& files, long key);

// Removes the header, lines and terms in one transaction.
void DeleteQuotation(db::Connection& cnTrn, long key);

}  // namespace sales
