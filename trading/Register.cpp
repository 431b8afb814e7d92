/*
 * Keeps the stock of duty-paid batches as movement rows: the code here stores no running balance
 * but sums PrdEntDet whenever one is asked for. WriteStockLine turns a saved document line into
 * the RegisterLine, with its new stock row's key, that WriteReceipt and WriteIssue take. Both find
 * their batch through BatchKey. A batch is matched by product, entry and page, ignoring case and
 * outer spaces, and a query that looks for one must keep to that rule.
 */
#include "trading/Register.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/RegisterRows.h"
#include "rules/rows/StockRows.h"

namespace trading {

namespace {

// Takes its parameters in the order product, entry, page. Both sides are trimmed and capitalised,
// so a typed " a12 " finds the batch stored as "A12".
constexpr const char* kBatchMatch =
    "PrdId = ? AND upper(trim(RgEntNo)) = upper(trim(?)) AND upper(trim(RgPgNo)) = upper(trim(?))";

// The day is compared as text with the first ten characters of DocDate; year, month, day order
// makes text order the same as date order.
std::string RegisterDay(const kv::Date& d) { return d.DateOnly().ToIso(); }

double FirstNumber(const db::Connection& cn, const std::string& sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    // A SUM over no rows still returns one row holding NULL, so testing for the end alone would
    // not be enough.
    if (rs.Eof() || rs[0].IsNull()) return 0;
    return rs[0].ToDouble();
}

// Leaves PrdEntDetId unset; the caller must fill it before writing the row.
rows::PrdEntDet Movement(long batch, int docId, const RegisterDoc& doc, const RegisterLine& line) {
    rows::PrdEntDet m;
    m.PrdEntId = batch;
    m.DocId = docId;
    m.SPId = doc.spId;
    m.SPDetId = line.spDetId;
    m.SF1Id = line.sf1Id;
    m.SF2Id = line.sf2Id;
    m.DocDate = doc.date.DateOnly();
    m.DocPref = doc.prefix;
    m.DocNo = doc.docNo;
    m.PrdQty = line.qty;
    m.UnitId = line.unitId;
    m.PrdRate = line.rate;
    return m;
}

}  // namespace

double GetPrdEntQty(const db::Connection& cnTrn, int kind, long prdEntId, const kv::Date& date,
                    std::string_view period) {
    const char* kinds = kind == kBalanceReceipts ? "1, 3, 174, 202"
                        : kind == kBalanceIssues ? "2, 4"
                                                 : nullptr;
    const char* compare = period == "Op" ? "<" : period == "Cl" ? "<=" : nullptr;
    // Unbatched sales lines sit under key 0, which is no batch.
    if (!kinds || !compare || prdEntId <= 0) return 0;
    // Only the fixed kind list and comparison sign are joined into the text; key and day are
    // bound. With receipts of 100 on the 1st and 40 on the 5th, asking for the 5th gives 100 for
    // "Op" and 140 for "Cl".
    return FirstNumber(cnTrn,
                       std::string("SELECT SUM(PrdEntDet.PrdQty) FROM PrdEntDet INNER JOIN SP ON SP.SPId = "
                                   "PrdEntDet.SPId WHERE PrdEntDet.DocId IN (") +
                           kinds +
                           ") AND PrdEntDet.PrdEntId = ? AND SP.UpStk = '1' AND "
                           "substr(PrdEntDet.DocDate, 1, 10) " +
                           compare + " ?",
                       {prdEntId, RegisterDay(date)});
}

long BatchKey(const db::Connection& cnTrn, long prdId, std::string_view entryNo, std::string_view pageNo) {
    db::Recordset rs;
    // Should several batches match, the lowest key wins, so receipts and issues with the same
    // texts meet in one batch.
    rs.Open(cnTrn,
            std::string("SELECT PrdEntId FROM PrdEnt WHERE ") + kBatchMatch + " ORDER BY PrdEntId LIMIT 1",
            {prdId, std::string(entryNo), std::string(pageNo)});
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToLong());
}

long WriteReceipt(db::Connection& cnTrn, const RegisterDoc& doc, const RegisterLine& line) {
    rows::PrdEnt batch;
    batch.PrdEntId = BatchKey(cnTrn, line.prdId, line.entryNo, line.pageNo);
    const bool found = batch.PrdEntId > 0;
    if (!found) batch.PrdEntId = rows::NewKey<rows::PrdEnt>(cnTrn);
    batch.PrdId = line.prdId;
    batch.RgEntNo = line.entryNo;
    batch.RgPgNo = line.pageNo;
    rows::Put(cnTrn, batch, found);

    RegisterDoc trimmed = doc;
    trimmed.prefix = kv::Trim(doc.prefix);
    rows::PrdEntDet m = Movement(batch.PrdEntId, kReceiptDoc, trimmed, line);
    db::Recordset rs;
    // A purchase line saved again finds its movement by SPDetId and overwrites it, so the receipt
    // is not counted twice.
    rs.Open(cnTrn, "SELECT PrdEntDetId FROM PrdEntDet WHERE SPDetId = ? ORDER BY PrdEntDetId LIMIT 1",
            {line.spDetId});
    const bool rewrite = !rs.Eof();
    m.PrdEntDetId = rewrite ? static_cast<long>(rs[0].ToLong()) : rows::NewKey<rows::PrdEntDet>(cnTrn);
    rs.Close();
    rows::Put(cnTrn, m, rewrite);
    return batch.PrdEntId;
}

long WriteIssue(db::Connection& cnTrn, const RegisterDoc& doc, const RegisterLine& line) {
    const long batch = BatchKey(cnTrn, line.prdId, line.entryNo, line.pageNo);
    rows::PrdEntDet m = Movement(batch, kIssueDoc, doc, line);
    // Unlike a receipt, an issue is a new row at each call: a line saved again needs its earlier
    // movement removed first, or its quantity leaves the batch twice.
    m.PrdEntDetId = rows::NewKey<rows::PrdEntDet>(cnTrn);
    rows::Insert(cnTrn, m);
    return batch;
}

bool PurchaseDrawnOn(const db::Connection& cnTrn, long spId) {
    db::Recordset rs;
    // Starts from the voucher's lines rather than its receipt movements, and does not look at
    // UpStk. An issue counts even when another voucher also received into the same batch.
    rs.Open(cnTrn,
            "SELECT Issue.PrdEntDetId FROM SPDet INNER JOIN PrdEnt ON PrdEnt.PrdId = SPDet.PrdId AND "
            "upper(trim(PrdEnt.RgEntNo)) = upper(trim(SPDet.RgEntNo)) AND upper(trim(PrdEnt.RgPgNo)) = "
            "upper(trim(SPDet.RgPgNo)) INNER JOIN PrdEntDet AS Issue ON Issue.PrdEntId = PrdEnt.PrdEntId "
            "WHERE SPDet.SPId = ? AND Issue.DocId IN (2, 4) AND Issue.PrdEntDetId > 0 LIMIT 1",
            {spId});
    return !rs.Eof();
}

double AvailableQty(const db::Connection& cnTrn, long prdEntId, const kv::Date& date, double lineQty) {
    // With 100 received and 60 issued, 20 of them by this saved line, the result is 100 - 60 + 20
    // = 60. A line not yet saved should pass 0.
    return GetPrdEntQty(cnTrn, kBalanceReceipts, prdEntId, date, "Cl") -
           GetPrdEntQty(cnTrn, kBalanceIssues, prdEntId, date, "Cl") + lineQty;
}

double AgainstRegisterBalance(const db::Connection& cnTrn, int newId, int oldId, std::string_view entryNo,
                              long prdId, long finYrId) {
    db::Recordset rs;
    // Without COALESCE an entry nobody has drawn on would give NULL instead of its full quantity.
    // An entry of 50 with draws of 20 and 10 leaves 20.
    rs.Open(
        cnTrn,
        "SELECT RGAgnst.Qty - COALESCE((SELECT SUM(RGAgnstD.Qty) FROM RGAgnstD WHERE RGAgnstD.RgAgnstId = "
        "RGAgnst.RgAgnstId), 0) FROM RGAgnst WHERE RGAgnst.NewId = ? AND RGAgnst.OldId = ? AND "
        "upper(trim(RGAgnst.RgEntNo)) = upper(trim(?)) AND RGAgnst.PrdId = ? AND RGAgnst.FinYrId = ? "
        "ORDER BY RGAgnst.RgAgnstId LIMIT 1",
        {newId, oldId, std::string(entryNo), prdId, finYrId});
    return rs.Eof() ? 0 : rs[0].ToDouble();
}

RegisterLine WriteStockLine(db::Connection& cnTrn, long sf1Id, const rows::SPDet& line) {
    rows::SF2 s;
    s.SF2Id = rows::NewKey<rows::SF2>(cnTrn);
    s.SF1Id = sf1Id;
    s.PrdId = line.PrdId;
    s.Qty = line.Qty;
    s.UnitId = line.UnitId;
    s.Rate = line.Rate;
    rows::Insert(cnTrn, s);
    // The new SF2Id travels with the line so that the register movement can point at this stock
    // row.
    return {.prdId = line.PrdId,
            .entryNo = line.RgEntNo,
            .pageNo = line.RgPgNo,
            .spDetId = line.SPDetId,
            .sf1Id = sf1Id,
            .sf2Id = s.SF2Id,
            .qty = line.Qty,
            .unitId = line.UnitId,
            .rate = line.Rate};
}

}  // namespace trading
