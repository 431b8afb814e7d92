/*
 * Computes opening balances per duty head by summing dated rows before a given day, and reads and
 * writes the hand-entered opening row. GetExOpBal and GetExOpBals start from that row through
 * LoadExOpBal and apply the same rule, one head at a time or three in one query, so a change to
 * one has to be made in the other. GetPLAOp and GetCenvatOp use no hand-entered opening. A failed
 * read is reported through Tell and the computation goes on with what it has, so a returned figure
 * may be partial.
 */
#include "excise/ExciseOpenings.h"

#include <array>
#include <string>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/rows/Rows.h"

namespace excise {
namespace {

// The first ten characters of the ISO form, yyyy-mm-dd, so bounds compare by day.
std::string Day(const kv::Date& d) { return d.ToIso().substr(0, 10); }

// A sum over no rows, or of Null amounts only, is 0.
double Sum(const db::Connection& cn, const std::string& sql, const db::Params& p) {
    const db::Value v = db::QueryValue(cn, sql, p);
    return v.IsNull() || v.IsEmpty() ? 0 : v.ToDouble();
}

std::string ErrorText(const std::exception& e, bool numberFirst) {
    // With numberFirst the number leads and the source is left out; otherwise description, number
    // and source follow each other. Other exceptions give their text alone.
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return numberFirst ? std::to_string(d->number()) + " - " + d->description()
                           : d->description() + " " + std::to_string(d->number()) + " " + d->source();
    return e.what();
}

}  // namespace

std::optional<rows::ExOpBal> LoadExOpBal(const db::Connection& cnTrn, const ExciseYear& y) {
    // The lowest key wins if several rows exist, so reading and saving settle on the same row.
    const db::Value key = db::QueryValue(
        cnTrn, "SELECT ExOpBalId FROM ExOpBal WHERE NewId = ? AND OldId = ? ORDER BY ExOpBalId LIMIT 1",
        {y.newId, y.oldId});
    if (key.IsNull() || key.IsEmpty()) return std::nullopt;
    return rows::Load<rows::ExOpBal>(cnTrn, static_cast<long>(key.ToLong()));
}

double GetExOpBal(const db::Connection& cnTrn, const ExciseYear& y, const kv::Date& date,
                  std::string_view kind, const Tell& tell) {
    const std::string k = kv::ToUpper(kv::Trim(kind));
    // The name is pasted into the SQL, so it comes from this fixed set alone. The head HEC is
    // HEAmt in Ex1 but HECessAmt in the opening row.
    const char* column = k == "EX" ? "ExAmt" : k == "ET" ? "ETAmt" : k == "HEC" ? "HEAmt" : nullptr;
    if (!column) return 0;
    double opening = 0;
    kv::Date start = y.yearStart;
    try {
        if (const auto row = LoadExOpBal(cnTrn, y)) {
            opening = k == "EX" ? row->ExAmt : k == "ET" ? row->ETAmt : row->HECessAmt;
            // Lines dated before the hand-entered opening are left out; without an OpDate counting
            // starts at the year's start.
            if (row->OpDate) start = *row->OpDate;
        }
    } catch (const std::exception& e) {
        TellTo(tell, {"(GetExOpBal )" + ErrorText(e, true), ui::vbInformation, "Information"});
    }
    const std::string from = std::string("SELECT sum(") + column +
                             ") FROM Ex1 WHERE NewId = ? AND OldId = ? AND ExDocId = ? AND ExDocDate < ? AND "
                             "ExDocDate >= ?";
    double sales = 0, purchases = 0;
    try {
        // Sales lines (165) count with IsPay '1' only, purchase lines (170) regardless. Opening
        // 1000, sales 300 and purchases 200 give 900. If the sales sum throws, the purchases are
        // not read either and both count 0.
        sales = Sum(cnTrn, from + " AND IsPay = '1'", {y.newId, y.oldId, 165, Day(date), Day(start)});
        purchases = Sum(cnTrn, from, {y.newId, y.oldId, 170, Day(date), Day(start)});
    } catch (const std::exception& e) {
        TellTo(tell, {"(GetExOpBal )" + ErrorText(e, true), ui::vbInformation, "Information"});
    }
    return opening - sales + purchases;
}

std::array<double, 3> GetExOpBals(const db::Connection& cnTrn, const ExciseYear& y, const kv::Date& date,
                                  const Tell& tell) {
    std::array<double, 3> opening{};
    kv::Date start = y.yearStart;
    try {
        if (const auto row = LoadExOpBal(cnTrn, y)) {
            opening = {row->ExAmt, row->ETAmt, row->HECessAmt};
            if (row->OpDate) start = *row->OpDate;
        }
    } catch (const std::exception& e) {
        TellTo(tell, {"(GetExOpBal )" + ErrorText(e, true), ui::vbInformation, "Information"});
    }
    // Each kind's lines in the date index, as the single sums read them.
    try {
        db::Recordset rs;
        // A CASE without ELSE yields Null, which sum skips, so each column adds its own kind.
        // Columns 0 to 2 are sales and 3 to 5 purchases, in the order EX, ET, HEC.
        rs.Open(
            cnTrn,
            "SELECT sum(CASE WHEN ExDocId = ? AND IsPay = '1' THEN ExAmt END), sum(CASE WHEN ExDocId = ? "
            "AND IsPay = '1' THEN ETAmt END), sum(CASE WHEN ExDocId = ? AND IsPay = '1' THEN HEAmt END), "
            "sum(CASE WHEN ExDocId = ? THEN ExAmt END), sum(CASE WHEN ExDocId = ? THEN ETAmt END), "
            "sum(CASE WHEN ExDocId = ? THEN HEAmt END) FROM Ex1 WHERE NewId = ? AND OldId = ? AND ExDocId "
            "IN (?, ?) AND ExDocDate < ? AND ExDocDate >= ?",
            {165, 165, 165, 170, 170, 170, y.newId, y.oldId, 165, 170, Day(date), Day(start)});
        const auto num = [&](int i) {
            const db::Value v = rs[i].value();
            return v.IsNull() || v.IsEmpty() ? 0 : v.ToDouble();
        };
        // For ET, i = 1: opening less column 1 plus column 4.
        for (int i = 0; i < 3; ++i) opening[i] = opening[i] - num(i) + num(i + 3);
    } catch (const std::exception& e) {
        TellTo(tell, {"(GetExOpBal )" + ErrorText(e, true), ui::vbInformation, "Information"});
    }
    return opening;
}

double GetPLAOp(const db::Connection& cnTrn, const ExciseYear& y, int kind, const kv::Date& date,
                const Tell& tell) {
    static const char* const kCr[] = {"CrAmtEX", "CrAmtET", "CrAmtHe"};
    static const char* const kDr[] = {"DrAmtEX", "DrAmtET", "DrAmtHe"};
    static const char* const kTag[] = {"(Op Bal PLA Ex) ", "(Op Bal PLA ECess) ", "(Op Bal PLA HECess) "};
    if (kind < 1 || kind > 3) return 0;
    const auto sum = [&](const char* column) {
        try {
            return Sum(cnTrn,
                       std::string("SELECT sum(") + column +
                           ") FROM PLA WHERE NewId = ? AND OldId = ? AND PLADate < ?",
                       {y.newId, y.oldId, Day(date)});
        } catch (const std::exception& e) {
            TellTo(tell, {kTag[kind - 1] + ErrorText(e, false), ui::vbInformation, "Information message"});
            return 0.0;
        }
    };
    // Each side fails on its own: if the debits cannot be read, the credits still count.
    return sum(kCr[kind - 1]) - sum(kDr[kind - 1]);
}

double GetCenvatOp(const db::Connection& cnTrn, const ExciseYear& y, int kind, const kv::Date& date,
                   const Tell& tell) {
    static const char* const kCol[] = {"ExAmt", "ETAmt", "HEAmt"};
    static const char* const kTag[] = {"(Op Bal Excise) ", "(Op Bal ECess) ", "(Op Bal HECess) "};
    if (kind < 1 || kind > 3) return 0;
    // Kind 225 adds and 226, the debit entries, takes away; IsPay plays no part.
    const auto sum = [&](int docId) {
        try {
            return Sum(cnTrn,
                       std::string("SELECT sum(") + kCol[kind - 1] +
                           ") FROM Ex1 WHERE NewId = ? AND OldId = ? AND ExDocId = ? AND ExDocDate < ?",
                       {y.newId, y.oldId, docId, Day(date)});
        } catch (const std::exception& e) {
            TellTo(tell, {kTag[kind - 1] + ErrorText(e, false), ui::vbInformation, "Information message"});
            return 0.0;
        }
    };
    return sum(225) - sum(226);
}

rows::ExOpBal SaveExOpBal(db::Connection& cnTrn, const ExciseYear& y, const ExOpening& o) {
    db::Transaction t(cnTrn);
    // Read inside the transaction, so the choice between new and existing row and the write belong
    // together.
    std::optional<rows::ExOpBal> found = LoadExOpBal(cnTrn, y);
    rows::ExOpBal row;
    if (found) {
        row = *found;
    } else {
        row.ExOpBalId = rows::NewKey<rows::ExOpBal>(cnTrn);
        row.NewId = y.newId;
        row.OldId = y.oldId;
    }
    // Set on both paths, while the key, NewId and OldId of an existing row stay.
    row.LocId = y.locId;
    row.CostId = 0;
    row.OpDate = o.opDate;
    row.ExAmt = o.ex;
    row.ETAmt = o.et;
    row.HECessAmt = o.he;
    rows::Put(cnTrn, row, found.has_value());
    t.Commit();
    return row;
}

}  // namespace excise
