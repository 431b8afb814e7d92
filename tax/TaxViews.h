#pragma once
// What the tax list views show, worked out without a window: the heading,
// the columns from the switch row, the sub-heading row, the rows and the
// Total row. The windows map these to their list.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tax/TaxColumns.h"
#include "tax/TaxRun.h"

namespace tax {

struct ListColumn {
    std::string heading;
    int width = 0;      // twips
    int alignment = 0;  // 0 left, 1 right, 2 centred
};
struct ListCell {
    std::string text;
    bool bold = false;
};
struct ListRow {
    std::string text;  // under the hidden "Sr.No." column
    bool bold = false;
    std::vector<ListCell> cells;
};
struct TaxList {
    std::vector<ListColumn> columns;  // the first is "Sr.No." at width 0
    std::vector<ListRow> rows;        // the sub-heading row first, the Total row last
    long bills = 0;
};

// The name a heading gives a report option; "" for none.
const char* ViewName(int option);
// "Tax Summery Report of ..." or, for the RG-1 report, "RG-1 Report From :- ...".
std::string TaxViewHeading(const TaxCriteria& c);
// Company option 45 of NewRes1: the market fee, hamali and levy columns.
bool ShowsMarketCharges(const std::string& newRes1);
// The RG-1 report's own columns; the stored choice stays as the user left it.
TaxSwitches Rg1Switches();

struct BillViewOptions {
    int option = 1;
    bool rg1 = false;
    bool marketCharges = false;  // company option 45
};
// The bill-wise view: one row a bill, in the order of the lines.
TaxList BillWiseList(const BillSource& bills, const TaxSwitches& switches, const BillViewOptions& o,
                     const PartyBook& parties, const std::function<void(long, long)>& progress = {});
inline TaxList BillWiseList(const std::vector<TaxLine>& lines, const TaxSwitches& switches,
                            const BillViewOptions& o, const PartyBook& parties,
                            const std::function<void(long, long)>& progress = {}) {
    return BillWiseList(BillsOf(lines), switches, o, parties, progress);
}

// The line-wise view's columns and sub-heading row from the switches, and its
// Total row from the running totals of its numeric columns by column key (a
// key without a total shows 0.00; Hamali and TransVal share one place and one
// total, under "Hamali").
TaxList LineWiseFrame(const TaxSwitches& switches, const BillViewOptions& o);
ListRow LineWiseTotalRow(const TaxSwitches& switches, const BillViewOptions& o,
                         const std::map<std::string, double>& totals);
// The line-wise view: one row a line, a bill's footer and net on its first.
TaxList LineWiseList(const BillSource& bills, const TaxSwitches& switches, const BillViewOptions& o,
                     const PartyBook& parties, const LineMasters& masters,
                     const std::function<void(long, long)>& progress = {});
inline TaxList LineWiseList(const std::vector<TaxLine>& lines, const TaxSwitches& switches,
                            const BillViewOptions& o, const PartyBook& parties, const LineMasters& masters,
                            const std::function<void(long, long)>& progress = {}) {
    return LineWiseList(BillsOf(lines), switches, o, parties, masters, progress);
}
// Whether it shows the product's code or name, so that the run reads the products.
bool LineWiseShowsProducts(const TaxSwitches& switches);

}  // namespace tax
