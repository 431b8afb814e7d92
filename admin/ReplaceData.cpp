#include "admin/ReplaceData.h"

#include <array>
#include <string>

#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace admin {

namespace {

constexpr std::array<std::int16_t, 27> kSalesInvoiceKinds{2,   5,   7,   14,  87,  93,  108, 110, 112,
                                                          114, 116, 118, 120, 122, 124, 135, 141, 142,
                                                          146, 148, 162, 163, 165, 186, 210, 224, 228};

// "UPDATE table SET column = ? WHERE condition = ?", passed over for a table the file lacks.
void Move(db::Connection& cn, const char* table, const char* column, const char* condition,
          const db::Value& to, std::int64_t from) {
    if (!FileHasTable(cn, table)) return;
    cn.Execute(std::string("UPDATE ") + table + " SET " + column + " = ? WHERE " + condition + " = ?",
               {to, static_cast<long long>(from)});
}

}  // namespace

std::span<const std::int16_t> SalesInvoiceKinds() { return kSalesInvoiceKinds; }

bool FileHasTable(const db::Connection& cn, const char* table) {
    db::Recordset rs;
    rs.Open(cn, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
            {table});
    return rs[0].ToLong() > 0;
}

void ReplaceProduct(db::Connection& cnTrn, std::int64_t from, std::int64_t to, ReplaceScope scope) {
    const db::Value p2 = static_cast<long long>(to);
    db::Transaction t(cnTrn);
    if (scope == ReplaceScope::AllTransactions) {
        for (const char* table : {"SPDet", "SF2", "OpStk", "PrdEnt"})
            Move(cnTrn, table, "PrdId", "PrdId", p2, from);
        // The duty lines follow, or the bill's next edit would add a second one.
        Move(cnTrn, "Ex1", "ExPrdId", "ExPrdId", p2, from);
    } else {
        // The lines of the sales invoice kinds alone, with their duty lines.
        const auto kinds = [&](db::Params& params) {
            std::string list = "(";
            for (const std::int16_t k : SalesInvoiceKinds()) {
                list += list.size() > 1 ? ", ?" : "?";
                params.emplace_back(k);
            }
            return list + ")";
        };
        db::Params lines{p2, static_cast<long long>(from)}, stock = lines, duty = lines;
        cnTrn.Execute(
            "UPDATE SPDet SET PrdId = ? WHERE PrdId = ? AND SPId IN (SELECT SPId FROM SP WHERE DocId IN " +
                kinds(lines) + ")",
            lines);
        cnTrn.Execute(
            "UPDATE SF2 SET PrdId = ? WHERE PrdId = ? AND SF1Id IN (SELECT SF1Id FROM SF1 WHERE DocId IN " +
                kinds(stock) + ")",
            stock);
        cnTrn.Execute("UPDATE Ex1 SET ExPrdId = ? WHERE ExPrdId = ? AND ExDocId IN " + kinds(duty), duty);
    }
    t.Commit();
}

void ReplaceAccount(db::Connection& cnMst, db::Connection& cnTrn, std::int64_t from, std::int64_t to) {
    db::Value group = 0LL;
    {
        db::Recordset rs;
        rs.Open(cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {static_cast<long long>(to)});
        if (!rs.Eof()) group = rs[0].ToLong();
    }
    const db::Value a2 = static_cast<long long>(to);
    struct Step {
        const char *table, *column, *condition;
        bool isGroup;
    };
    // Groups before keys: their condition tests the old key.
    static const Step kYear[] = {
        {"SP", "Grp1Id", "Act1Id", true},
        {"SP", "Act1Id", "Act1Id", false},
        {"SP", "Grp2Id", "Act2Id", true},
        {"SP", "Act2Id", "Act2Id", false},
        {"SP", "CNTId", "CNTId", false},
        {"SF1", "PartyId", "PartyId", false},
        {"OpBal", "ActGrpId", "ActId", true},
        {"OpBal", "ActId", "ActId", false},
        {"File1", "SManId", "SManId", false},
        {"File1", "DrawnBank", "DrawnBank", false},
        {"File1", "GrpId", "ActId", true},
        {"File1", "ActId", "ActId", false},
        {"File2", "GrpId", "ActId", true},
        {"File2", "ActId", "ActId", false},
        {"File2", "DrawnBank", "DrawnBank", false},
        {"File3", "PersId", "PersId", false},
        {"File3", "DrawnBank", "DrawnBank", false},
        {"AgA1", "GrpId", "ActId", true},
        {"AgA1", "ActId", "ActId", false},
        {"AgA2", "GrpId", "ActId", true},
        {"AgA2", "ActId", "ActId", false},
        {"Ex1", "ExActId", "ExActId", false},
    };
    static const Step kMaster[] = {
        {"ActDef1", "SupActId", "SupActId", false},
        {"ActDef1", "ByDnActId", "ByDnActId", false},
        {"PrdSource", "ActId", "ActId", false},
        {"PrtyWRate", "ActId", "ActId", false},
    };
    {
        db::Transaction t(cnTrn);
        for (const Step& s : kYear) Move(cnTrn, s.table, s.column, s.condition, s.isGroup ? group : a2, from);
        t.Commit();
    }
    db::Transaction t(cnMst);
    for (const Step& s : kMaster) Move(cnMst, s.table, s.column, s.condition, a2, from);
    t.Commit();
}

}  // namespace admin
