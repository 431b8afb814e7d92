#pragma once
// The older VAT computation: every line of a period added into rate blocks of
// four sections (purchase, purchase return, sales, sales return), and the
// summary with the VAT set-off that its window shows.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "shell/Notices.h"

#include "tax/TaxRun.h"

namespace print {
class Printer;
class TextPageWriter;
}  // namespace print

namespace tax {

enum VatSection { kVatPurchase, kVatPurchaseReturn, kVatSales, kVatSalesReturn };

struct VatPair {
    double basic = 0, tax = 0;
};
// Twelve working values of a section: VAT at 0, 4, 12.5 and any other rate,
// CST at 0 and CST at every rate (0 included).
struct VatBlock {
    VatPair vat0, vat4, vat125, vatOth, cst0, cstAll;
};
using VatTotals = std::array<VatBlock, 4>;

// Every line of every document of the company and year in the period, both
// days included, handed on one at a time in no particular order (a Null amount
// reads 0); gives their number. A year's lines are never held together.
long ForEachVatLine(const db::Connection& trn, int newId, int oldId, const kv::Date& from, const kv::Date& to,
                    const std::function<void(const TaxLine&)>& each);
// How many lines ForEachVatLine hands on, for the progress.
long CountVatLines(const db::Connection& trn, int newId, int oldId, const kv::Date& from, const kv::Date& to);

// The section a document kind's lines go to; -1 for a kind of none (the
// receipt and dispatch notes). A return kind goes to its return section only.
int VatSectionOf(int docId);

// Qty x Rate less the first discount, with duty and cesses.
double VatBasic(const TaxLine& l);

// Adds one line to its section's VAT or CST pair by its tax type and rate; a
// line of another type or of no section adds nothing.
void ClassifyVatLine(VatTotals& totals, const TaxLine& l);

// The set-off of one VAT bucket: sales less sales returns, less purchases
// less purchase returns.
double VatSetOff(const VatTotals& totals, VatPair VatBlock::*bucket);

struct VatCell {
    std::string text;
    bool bold = false, blue = false;
};
using VatRow = std::array<VatCell, 3>;
// The 57 rows: four sections of twelve (the sales sections with a blank row
// after them), then the set-off block.
std::vector<VatRow> FillVatSummary(const VatTotals& totals);

// The blanks before a double-width heading: (110 - 2 x length) / 4, a half to
// the even neighbour, none below 0.
int DoubleWidthLead(std::string_view text);

// The closing line of the text file.
inline constexpr const char* kVatTextFooter = "Totals of the document lines of the period.";

// The summary as a 64-line text file: the company heading, the four sections'
// VAT and CST blocks, the set-off and the footer, one line each.
void WriteVatText(print::TextPageWriter& w, const VatTotals& totals, const kv::Date& from,
                  const kv::Date& to);

// The summary drawn on the page printer: the company heading, "Tax Computation
// Report." with the period, the purchase and sales sections, the set-off and
// the footer. No window offers it; the text file and the list's print do.
void PrintVatSummary(print::Printer& prn, const VatTotals& totals, const kv::Date& from, const kv::Date& to,
                     const Tell& tell);

}  // namespace tax
