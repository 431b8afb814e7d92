#pragma once
// Product labels of a saved sales bill: the list of its lines, the label rows
// of one print in the work table TblPrintLbl, the layout the company printed
// with last and what the report is given.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/Engine.h"

namespace db {
class Connection;
}

namespace labels {

// A row of the label window's list.
struct LabelLine {
    std::string count;  // the label count as typed; the line's quantity at first
    std::string prdName;
    long prdId = 0;
    long detId = 0;
    std::string retlCode, wsQty, wsRate;
    bool ticked = true;
};

// The bill's lines by SrNo, with their product names, in one read.
std::vector<LabelLine> ReadLabelLines(const db::Connection& cnTrn, const db::Connection& cnMst, long spId);

// A typed count: its leading number rounded half to even; 0 for none.
long LabelCount(std::string_view text);

// The company heading the labels carry.
struct LabelHeading {
    std::string compName, compAdd1, compAdd2, compCity, compPhone, compExtra2;
};

struct LabelPrint {
    std::vector<LabelLine> lines;
    std::string blanks;  // the blank-label box
    std::string billNo;
    LabelHeading heading;
};

// Empties TblPrintLbl and writes the print's rows in one transaction on
// cnWork: the blank labels, then each ticked line's count of copies of its
// row. progress is called once per list row. Gives the rows written. Throws
// db::Error; the previous print's rows stay then.
long BuildLabelRows(db::Connection& cnWork, const db::Connection& cnTrn, const db::Connection& cnMst,
                    const LabelPrint& p, const std::function<void(int done)>& progress = {});
// Empties TblPrintLbl.
void ClearLabelRows(db::Connection& cnWork);

// The VAT text of a line: "VAT " when it carries VAT, then a blank, the rate
// and "%", at most 15 characters.
std::string LabelTax(double vatRate);

struct LabelLayout {
    int code;
    const char* caption;
    const char* file;
};
// Codes 1 to 7 in order.
const std::vector<LabelLayout>& LabelLayouts();
// The company's last layout, 0 when none is kept or it is out of 1 to 7.
int RememberedLayout(const db::Connection& cnSet, int newId);
// Keeps the layout in the one LabelSet row, added when there is none.
void RememberLayout(db::Connection& cnSet, int newId, int code);

// The report's company name, master file and work file.
report::ReportSettings LabelSettings(const std::string& compName, const std::string& mstPath,
                                     const std::string& workPath);

}  // namespace labels
