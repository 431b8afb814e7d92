#pragma once
// What the stock-document print dialog hands over: the report control's
// settings for a document kind's report layout, and the text layout its
// format code chooses.
#include <string>

#include "platform/report/Engine.h"
#include "shell/Notices.h"

namespace printing {

// The company heading and files a stock document's report is given.
struct StockDocCompany {
    std::string name, add1, add2, city, zip, state, phone, extra2, sstNo, cstNo;
    std::string trnPath, mstPath;
};
StockDocCompany CurrentStockDocCompany();

// The selection, the eleven named formulas by slot and the data files: four
// for the production kinds 179 and 180, seven for every other kind. Formulas
// are values, so nothing of a stored name is read as a formula.
report::ReportSettings StockDocSettings(int docKind, long spId, const std::string& heading,
                                        const std::string& amountInWords, const StockDocCompany& company);

// The text layout of a format code; false for a code that has none.
bool PrintStockDocText(int formatCode, const Tell& tell);

}  // namespace printing
