/*
 * Keeps the rows of table PLA that belong to a deposit voucher or to an excise line. Both writers
 * first look for the row of their source key, start from the stored row or a fresh one, overwrite
 * dates and amounts, and tell rows::Put whether the row existed. The deletes go by the same source
 * keys.
 */
#include "excise/Pla.h"

#include <optional>

#include "document/core/DocScope.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/rows/Rows.h"

namespace excise {
namespace {

// The column name is joined into the SQL text, so pass a literal only; the key is bound. When
// several rows match, the lowest PLAId wins.
std::optional<rows::PLA> PlaBy(const db::Connection& cnTrn, const char* column, long key) {
    const db::Value id = db::QueryValue(
        cnTrn, std::string("SELECT PLAId FROM PLA WHERE ") + column + " = ? ORDER BY PLAId LIMIT 1", {key});
    if (id.IsNull() || id.IsEmpty()) return std::nullopt;
    return rows::Load<rows::PLA>(cnTrn, static_cast<long>(id.ToLong()));
}

rows::PLA NewPla(db::Connection& cnTrn, const document::DocScope& scope) {
    rows::PLA row;
    row.PLAId = rows::NewKey<rows::PLA>(cnTrn);
    row.NewId = scope.newId;
    row.OldId = scope.oldId;
    row.LocId = scope.locId;
    return row;
}

}  // namespace

rows::PLA WritePlaCredit(db::Connection& cnTrn, const document::DocScope& scope, long file1Id,
                         const kv::Date& date, const DutyHeads& credit) {
    std::optional<rows::PLA> found = PlaBy(cnTrn, "File1Id", file1Id);
    rows::PLA row = found ? *found : NewPla(cnTrn, scope);
    if (!found) {
        // A running number of deposits, not a key: the latest deposit's number
        // comes back after its delete.
        const db::Value top = db::QueryValue(cnTrn, "SELECT max(PLASrNo) FROM PLA");
        // A highest number of 7 gives 8; an empty table has a null maximum and gives 1.
        row.PLASrNo = (top.IsNull() || top.IsEmpty() ? 0 : static_cast<long>(top.ToLong())) + 1;
    }
    row.PLADate = date;
    row.DocType.clear();
    row.CrAmtEX = credit.ex;
    row.CrAmtET = credit.et;
    row.CrAmtHe = credit.he;
    row.DrAmtEX = row.DrAmtET = row.DrAmtHe = 0;
    row.File1Id = file1Id;
    rows::Put(cnTrn, row, found.has_value());
    return row;
}

rows::PLA WritePlaDebit(db::Connection& cnTrn, const document::DocScope& scope, const PlaDebit& d) {
    std::optional<rows::PLA> found = PlaBy(cnTrn, "Ex1Id", d.ex1Id);
    rows::PLA row = found ? *found : NewPla(cnTrn, scope);
    row.Ex1Id = d.ex1Id;
    // Payments hold 0, so they never raise the maximum that WritePlaCredit numbers from.
    row.PLASrNo = 0;
    row.PLADate = d.date;
    row.DocType = "SALE";
    row.CrAmtEX = row.CrAmtET = row.CrAmtHe = 0;
    row.DrAmtEX = d.debit.ex;
    row.DrAmtET = d.debit.et;
    row.DrAmtHe = d.debit.he;
    row.File1Id = 0;
    row.FrDocPref = kv::Trim(d.frDocPref);
    row.ToDocPref = kv::Trim(d.toDocPref);
    row.FrDocNo = d.frDocNo;
    row.ToDocNo = d.toDocNo;
    row.FrDate = d.frDate;
    row.ToDate = d.toDate;
    rows::Put(cnTrn, row, found.has_value());
    return row;
}

void DeletePlaOfVoucher(db::Connection& cnTrn, long file1Id) {
    // Payment rows are stored with File1Id 0, so a delete by key 0 would take them all.
    if (file1Id <= 0) return;
    cnTrn.Execute("DELETE FROM PLA WHERE File1Id = ?", {file1Id});
}

void DeletePlaOfEx1(db::Connection& cnTrn, long ex1Id) {
    if (ex1Id <= 0) return;
    cnTrn.Execute("DELETE FROM PLA WHERE Ex1Id = ?", {ex1Id});
}

}  // namespace excise
