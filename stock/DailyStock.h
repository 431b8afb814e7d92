#pragma once
// The daily stock account of a finished product for excise: its production
// receipts and sales of the year in date order with the running balance, and
// each sale's value, duty and cesses (TmpDStock); and the excise duty report
// of sales or purchase bills, which reads the year file itself.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"
#include "stock/StockMovement.h"

namespace db {
class Connection;
}

namespace stock {

// A window's run of TmpDStock; id: one already written.
report::WorkRun DailyStockWorkRun(long id = 0);

// Renews run: a row per line of the product's production receipts (180,
// 182) and sales (161, 165) of the year, the balance starting from 0; the
// education cess is 2 per cent of the duty. Gives the run id.
long BuildDailyStock(std::int64_t prdId, report::WorkRun& run, const RunProgress& progress = {});

struct DailyStockRow {
    kv::Date date;
    double balance = 0, qty1 = 0, qty2 = 0, tQty1 = 0, tQty2 = 0, amt1 = 0, exRate = 0, exAmt = 0, amt2 = 0;
    std::string remark;
};
// The run's rows in the order written.
std::vector<DailyStockRow> TmpDStockRows(const db::Connection& cnWork, long runId);

// The company formulas in slots 0-5 and the selection of the run's rows with
// duty in the period; data files 0 the work file, 1 the master file.
report::ReportSettings DailyStockSettings(const kv::Date& from, const kv::Date& to, long runId);
// The excise duty report of sales (161, 165) or purchases (170) bills of the
// period; the year file in slot 2.
report::ReportSettings ExciseSettings(bool sales, const kv::Date& from, const kv::Date& to);

inline constexpr const char* kDailyStockLayout = "RptDStoct1.rpt";
inline constexpr const char* kExciseLayout = "RptSales.rpt";

}  // namespace stock
