/*
 * Reads and writes single facts of masters and documents with SQL on the connection the caller
 * passes. The readers bind their values by position and turn one result into a number. The two
 * writers, InsertUnit and RenumberDoc, each open a transaction and commit as their last database
 * step, so an exception on the way leaves the commit undone. GetPurCode works on text alone.
 */
#include "rules/MasterHelpers.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Masters.h"
#include "shell/WorkingContext.h"

std::optional<double> GetBOMQty(const db::Connection& cnMst, std::int64_t bom1Id, std::int64_t prdId,
                                int kind) {
    if (kind == kBOMOutputQty)
        return db::QueryValue(cnMst, "Select OpQty from BOM1 where BOM1.BOM1Id = ?",
                              {static_cast<long long>(bom1Id)})
            .ToDouble();
    if (kind == kBOMInputQty)
        return db::QueryValue(
                   cnMst,
                   "Select IPQty from BOM1, BOM2 where BOM1.BOM1Id = BOM2.BOM1Id and BOM1.BOM1Id = ? and "
                   "IPPrdId = ? and NewId = ? order by BOM2.BOM2Id",
                   {static_cast<long long>(bom1Id), static_cast<long long>(prdId), Ctx().intNewId})
            .ToDouble();
    // Nothing, unlike 0, tells the caller that the kind was unknown and no query ran.
    return std::nullopt;
}

double GetSalesValue(std::int64_t partyId, const kv::Date& fromDate, const kv::Date& toDate,
                     const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId) {
    std::string sql = "Select sum(SPDet.Qty * SPDet.Rate) from SP, SPDet where SP.SPId = SPDet.SPId";
    db::Params params;
    // The party's condition and its value are added together, ahead of the others, because values
    // bind by position. Party 7 binds 7, company, year, from, to; party 0 binds the last four and
    // sums over all parties.
    if (partyId > 0) {
        sql += " and SP.Act1Id = ?";
        params.emplace_back(static_cast<long long>(partyId));
    }
    // Only the first ten characters of DocDate are compared, so a bill stamped "2024-03-31 15:00"
    // still counts in a period ending 2024-03-31.
    sql +=
        " and SP.NewId = ? and SP.OldId = ? and SP.DocId = 165 and substr(SP.DocDate, 1, 10) >= ? and "
        "substr(SP.DocDate, 1, 10) <= ?";
    params.insert(params.end(), {newId, oldId, fromDate.DateOnly().ToIso(), toDate.DateOnly().ToIso()});
    return db::QueryValue(cnTrn, sql, params).ToDouble();
}

std::string GetPurCode(std::string_view name, double rate, int width, std::string_view alphabet) {
    // The rate rounds half to even, as the whole-number conversion does.
    const long long whole = std::llrint(rate);
    std::string initials;
    std::size_t start = 0;
    // The last word has no blank after it, so its end is held to the name's length and the next
    // start passes that length, which ends the loop. Doubled blanks make an empty word that adds
    // no initial.
    while (start <= name.size()) {
        const std::size_t blank = std::min(name.find(' ', start), name.size());
        initials += kv::LeftChars(name.substr(start, blank - start), 1);
        start = blank + 1;
    }
    // A negative width counts as 0; converted directly it would become a huge unsigned length.
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t count = kv::CharCount(initials);
    if (count > w)
        initials = std::string(kv::LeftChars(initials, w));
    else
        initials.append(w - count, '0');
    std::string code = initials;
    // With the alphabet "ABCDEFGHIJ", "Steel Pipe" at 120.4 and width 3 gives "SP0", then 1, 2, 0
    // as B, C, A: "SP0BCA". A minus sign is copied as it stands.
    for (const char ch : std::to_string(whole)) {
        if (ch < '0' || ch > '9') {
            code += ch;
            continue;
        }
        // The skip is the byte length of the first d characters, so an alphabet with multi-byte
        // characters is still cut between characters.
        const std::size_t skip = kv::LeftChars(alphabet, static_cast<std::size_t>(ch - '0')).size();
        code += kv::LeftChars(alphabet.substr(skip), 1);
    }
    return code;
}

std::int64_t InsertUnit(db::Connection& cnMst, const std::string& unitName) {
    db::Transaction t(cnMst);
    // The key is taken inside the transaction that inserts the row, so both belong to one unit of
    // work.
    const long unitId = db::NextKey(cnMst, "UnitMst", "UnitId");
    const kv::Date today = kv::Date::Today().DateOnly();
    cnMst.Execute(
        "INSERT INTO UnitMst (UnitId, UnitName, UnitsName, Unit2Id, UnitConv, MOut, WID, EDT, MDT, "
        "LocIdD, "
        "LocIdS, LocId, UnitIdOL) VALUES (?, ?, '', 0, 0, '0', 0, ?, ?, 0, 0, 0, 0)",
        {unitId, unitName, today, today});
    t.Commit();
    return unitId;
}

int GetQtyDecimals(std::int64_t prdId, const db::Connection& cnMst) {
    try {
        return ReadPrdExt1(db::QueryValue(cnMst, "Select PrdExt1 from PrdMst where PrdId = ?",
                                          {static_cast<long long>(prdId)})
                               .ToString())
            .qtyDecimals;
    } catch (const db::Error&) {
        // Only database errors become 0; another exception passes through to the caller.
        return 0;
    }
}

void RenumberDoc(db::Connection& cnTrn, std::string_view oldPref, std::int64_t oldNo,
                 std::string_view newPref, std::int64_t newNo, std::int16_t docId, std::int16_t newId,
                 std::int16_t oldId) {
    // The new prefix and number come first, for the SET part, and the old ones last, for the WHERE
    // part. One list serves both updates because the statements differ only in the table name.
    const db::Params params = {newPref, static_cast<long long>(newNo), newId, oldId, docId,
                               oldPref, static_cast<long long>(oldNo)};
    // Both tables or neither.
    db::Transaction t(cnTrn);
    for (const char* table : {"AgA1", "AgA2"})
        cnTrn.Execute(
            std::string("Update ") + table +
                " set DocPref = ?, DocNo = ? where NewId = ? and OldId = ? and DocId = ? and DocPref = ? "
                "and DocNo = ?",
            params);
    t.Commit();
}
