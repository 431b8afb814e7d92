/*
 * Builds a product's daily stock account in TmpDStock and prepares the settings of two reports.
 * BuildDailyStock reads the year's lines, carries a balance through them and writes a row for
 * each; DailyStockSettings then selects from that run by its id and the period. ExciseSettings
 * needs no run, as its selection is on the bills themselves. Both settings functions start from
 * the same company heading.
 */
#include "stock/DailyStock.h"

#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"

namespace {

// "DateTime(2024,4,1)": the parts as plain numbers.
std::string FormulaDateTime(const kv::Date& d) {
    // The parts are cut from fixed places in the ISO text, and the conversion to int drops leading
    // zeros: "2024-04-01" gives 2024, 4 and 1.
    const std::string iso = d.DateOnly().ToIso();
    return "DateTime(" + std::to_string(std::stoi(iso.substr(0, 4))) + "," +
           std::to_string(std::stoi(iso.substr(5, 2))) + "," + std::to_string(std::stoi(iso.substr(8, 2))) +
           ")";
}

// Fills formula slots 0 to 5, so a caller's own formulas start at slot 6, as the excise heading
// does.
void CompanyHeading(report::ReportSettings& s) {
    const auto& ctx = Ctx();
    s.Formulas[0] = "CompName = '" + ctx.strCompName + "'";
    s.Formulas[1] = "CompAdd1 = '" + ctx.strCompAdd1 + "'";
    s.Formulas[2] = "CompAdd2 = '" + ctx.strCompAdd2 + "'";
    s.Formulas[3] = "CompCity = '" + ctx.strCompCity + "'";
    s.Formulas[4] = "CompPin = '" + ctx.strCompZip + "'";
    s.Formulas[5] = "CompPhone = '" + ctx.strCompPhone + "," + ctx.strCompExtra2 + "'";
}

}  // namespace

namespace stock {

report::WorkRun DailyStockWorkRun(long id) { return report::WorkRun("TmpDStock", "TmpId", {}, id); }

long BuildDailyStock(std::int64_t prdId, report::WorkRun& run, const RunProgress& progress) {
    auto& ctx = Ctx();
    struct DailyLine {
        int docId = 0;
        kv::Date date;
        double qty = 0, rate = 0, exRate = 0, eCessRate = 0, eCessVal = 0, heCessRate = 0, heCessVal = 0;
        std::string remark;
    };
    std::vector<DailyLine> lines;
    db::Recordset rs;
    // The sort order decides the running balance: by day without the time, then by bill and by
    // line within the bill. The lines are all read before the run is renewed, which also gives the
    // progress its total.
    for (rs.Open(ctx.cnTrn,
                 "SELECT SP.DocId, SP.DocDate, SPDet.Qty, SPDet.Rate, SPDet.ExRate, SPDet.ECessRate, "
                 "SPDet.ECessVal, SPDet.HECessRate, SPDet.HECessVal, SP.DocPref, SP.DocNo FROM SP INNER JOIN "
                 "SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = ? AND SP.OldId = ? AND SPDet.PrdId = ? AND "
                 "SP.DocId IN (180, 182, 161, 165) ORDER BY substr(SP.DocDate, 1, 10), SP.SPId, SPDet.SrNo, "
                 "SPDet.SPDetId",
                 {ctx.intNewId, ctx.intOldId, static_cast<long long>(prdId)});
         !rs.Eof(); rs.MoveNext())
        lines.push_back({static_cast<int>(rs[0].ToLong()), rs[1].ToDate().DateOnly(), rs[2].ToDouble(),
                         rs[3].ToDouble(), rs[4].ToDouble(), rs[5].ToDouble(), rs[6].ToDouble(),
                         rs[7].ToDouble(), rs[8].ToDouble(), rs[9].ToString() + rs[10].ToString()});
    return run.Renew(ctx.cnWork, [&](long runId) {
        // The values given to Add follow this column list by position, and 17 is its length; a new
        // column means changing all three.
        db::BatchInsert out(
            ctx.cnWork,
            "INSERT INTO TmpDStock (TmpId, PrdId, DocDate, Balance, Qty1, Qty2, TQty1, TQty2, Amt1, "
            "ExRate, ExAmt, Amt2, ETRate, ETAmt, HERate, HEAmt, Remark)",
            17);
        double balance = 0;
        long step = 0;
        for (const auto& l : lines) {
            // The query lets through four kinds only, so a line that is not 180 or 182 is a sale.
            const bool receipt = l.docId == 180 || l.docId == 182;
            const double received = receipt ? l.qty : 0, sold = receipt ? 0 : l.qty;
            const double value = receipt ? 0 : l.rate * l.qty;
            // Single-precision columns hold what they held.
            const float exRate = sold > 0 ? static_cast<float>(l.exRate) : 0.0F;
            // With a balance of 100, a sale of 30 at rate 50 and duty of 8 per cent gives value
            // 1500, duty 120 and Amt2 2.40. TQty1 is then 100, the stock before the sale, and
            // TQty2 is 70, the stock after it. A receipt has value 0 and so no duty.
            const double exAmt = value * exRate / 100;
            const double before = balance;
            balance = balance + received - sold;
            out.Add({runId, static_cast<long long>(prdId), l.date, before,
                     static_cast<double>(static_cast<float>(received)),
                     static_cast<double>(static_cast<float>(sold)),
                     static_cast<double>(static_cast<float>(before + received)), balance, value,
                     static_cast<double>(exRate), exAmt, exAmt * 2 / 100, l.eCessRate, l.eCessVal,
                     l.heCessRate, l.heCessVal, l.remark});
            // The total is one more than the number of lines, so the bar is not yet full when the
            // last line is added.
            if (progress) progress(++step, static_cast<long>(lines.size()) + 1);
        }
        out.Flush();
    });
}

std::vector<DailyStockRow> TmpDStockRows(const db::Connection& cnWork, long runId) {
    std::vector<DailyStockRow> rows;
    db::Recordset rs;
    // The columns are selected in the order of DailyStockRow's fields, which are filled by
    // position.
    for (rs.Open(cnWork,
                 "SELECT DocDate, Balance, Qty1, Qty2, TQty1, TQty2, Amt1, ExRate, ExAmt, Amt2, Remark FROM "
                 "TmpDStock WHERE TmpId = ? ORDER BY DocDate, Remark",
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({rs[0].ToDate(), rs[1].ToDouble(), rs[2].ToDouble(), rs[3].ToDouble(),
                        rs[4].ToDouble(), rs[5].ToDouble(), rs[6].ToDouble(), rs[7].ToDouble(),
                        rs[8].ToDouble(), rs[9].ToDouble(), rs[10].ToString()});
    return rows;
}

report::ReportSettings DailyStockSettings(const kv::Date& from, const kv::Date& to, long runId) {
    const auto& ctx = Ctx();
    report::ReportSettings s;
    CompanyHeading(s);
    // The period is applied here and not while building, so a balance printed for a later month
    // still counts the year's earlier lines. The test on ExAmt leaves out receipts and sales
    // without duty, though their quantities are already in the balances of the rows that follow.
    s.SelectionFormula = "{TmpDStock.TmpId} = " + std::to_string(runId) +
                         " and {TmpDStock.DocDate} >= " + FormulaDateTime(from) +
                         " and {TmpDStock.DocDate} <= " + FormulaDateTime(to) +
                         " and {TMPDSTOCK.PRDID}={PRDMST.PRDID} And {TMPDSTOCK.ExAmt}>0 ";
    s.DataFiles[0] = ctx.strWorkPath;
    s.DataFiles[1] = ctx.strMstPath;
    return s;
}

report::ReportSettings ExciseSettings(bool sales, const kv::Date& from, const kv::Date& to) {
    const auto& ctx = Ctx();
    report::ReportSettings s;
    CompanyHeading(s);
    s.Formulas[6] = std::string("RptHdng = 'Excise duty and education cess report for ") +
                    (sales ? "Sales" : "Purchase") + " from " + from.Format("dd-MMM-yyyy") + " to " +
                    to.Format("dd-MMM-yyyy") + "'";
    // The brackets around the two sales kinds keep the period applying to both of them.
    s.SelectionFormula =
        std::string(sales ? "({SP.DocId} = 161 or {SP.DocId} = 165) " : "({SP.DocId} = 170) ") +
        " and {SP.DocDate} >= " + FormulaDateTime(from) + " and {SP.DocDate} <= " + FormulaDateTime(to) + " ";
    s.DataFiles[0] = ctx.strWorkPath;
    s.DataFiles[1] = ctx.strMstPath;
    s.DataFiles[2] = ctx.strTrnPath;
    return s;
}

}  // namespace stock
