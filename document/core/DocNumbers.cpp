/*
 * Builds parameterised SQL for document numbers, mostly on one shared WHERE clause. OfKind writes
 * the conditions for company, year, kind and status and appends their values; NextDocNo, FindDoc
 * and FindNewestDoc put their own parts around it. Placeholders are filled by position, so values
 * must be added in the order their question marks appear. Nothing here reserves a number:
 * NextDocNo gives the same answer until a document is saved under it.
 */
#include "document/core/DocNumbers.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace document {

namespace {

// " FROM <table> WHERE <the kind's documents>" with its values; table and
// column names are the code's own.
std::string OfKind(const DocKind& k, db::Params& p) {
    std::string sql =
        " FROM " + std::string(k.table.table) + " WHERE NewId = ? AND OldId = ? AND DocId IN (?";
    p.insert(p.end(), {k.newId, k.oldId});
    // A kind kept as text is bound as text, 165 as "165", to match the column.
    auto kind = [&](int docId) {
        if (k.table.kindAsText)
            p.emplace_back(std::to_string(docId));
        else
            p.emplace_back(docId);
    };
    kind(k.docId);
    // For kind 165 with alsoKinds {2} the list grows to IN (?, ?) with the values 165 and 2.
    for (int also : k.alsoKinds) {
        sql += ", ?";
        kind(also);
    }
    sql += ")";
    if (!k.status.empty()) {
        sql += " AND SttsId = ?";
        p.emplace_back(k.status);
    }
    return sql;
}

std::string SamePrefix(const DocKind& k) {
    return " AND upper(trim(" + std::string(k.table.prefix) + ")) = upper(trim(?))";
}

}  // namespace

long NextDocNo(const db::Connection& cn, const DocKind& kind, std::string_view prefix) {
    db::Params p;
    const std::string sql = "SELECT max(DocNo)" + OfKind(kind, p) + SamePrefix(kind);
    p.emplace_back(std::string(prefix));
    const db::Value v = db::QueryValue(cn, sql, p);
    // max over no rows is NULL, which starts the series at 1; with numbers 3 and 7 the answer is
    // 8, the gap left open.
    return v.IsNull() || v.IsMissing() ? 1 : static_cast<long>(v.ToLong()) + 1;
}

long FindDoc(const db::Connection& cn, const DocKind& kind, std::string_view prefix, long docNo) {
    db::Params p;
    const std::string table(kind.table.table), key(kind.table.key);
    std::string sql = "SELECT " + key + OfKind(kind, p) + SamePrefix(kind) + " AND DocNo = ?";
    p.insert(p.end(), {std::string(prefix), docNo});
    // A header without lines is passed over, so FindDoc can answer 0 for a number DocNoTaken
    // reports as used.
    if (!kind.linesIn.empty()) {
        const std::string lines(kind.linesIn);
        sql += " AND EXISTS (SELECT 1 FROM " + lines + " WHERE " + lines + "." + key + " = " + table + "." +
               key + ")";
    }
    return db::QueryKey(cn, sql + " ORDER BY " + key, p);
}

bool DocNoTaken(const db::Connection& cn, const DocKind& kind, std::string_view prefix, long docNo) {
    DocKind any = kind;
    any.linesIn = {};
    return FindDoc(cn, any, prefix, docNo) != 0;
}

std::optional<NewestDoc> FindNewestDoc(const db::Connection& cn, const DocKind& kind) {
    db::Params p;
    const std::string key(kind.table.key);
    db::Recordset rs;
    rs.Open(cn,
            "SELECT " + key + ", " + std::string(kind.table.prefix) + OfKind(kind, p) +
                " ORDER BY DocDate DESC, " + key + " DESC LIMIT 1",
            p);
    if (rs.Eof()) return std::nullopt;
    return NewestDoc{static_cast<long>(rs[0].ToLong()), rs[1].ToString()};
}

SavedNumber SavedDocNumber(const db::Connection& cn, const DocTable& table, long key) {
    db::Recordset rs;
    rs.Open(cn,
            "SELECT " + std::string(table.prefix) + ", DocNo FROM " + std::string(table.table) + " WHERE " +
                std::string(table.key) + " = ?",
            {key});
    if (rs.Eof()) return {};
    return {rs[0].ToString(), static_cast<long>(rs[1].ToLong())};
}

// column is joined into the SQL as it stands, so it must be a column name fixed in the code.
std::vector<std::string> DocTexts(const db::Connection& cnTrn, int newId, int oldId, const char* column) {
    std::vector<std::string> texts;
    db::Recordset rs;
    for (rs.Open(cnTrn,
                 std::string("SELECT DISTINCT ") + column + " FROM SP WHERE NewID = ? AND OldId = ? AND " +
                     column + " IS NOT NULL ORDER BY 1",
                 {newId, oldId});
         !rs.Eof(); rs.MoveNext())
        texts.push_back(rs[0].ToString());
    return texts;
}

long FindByJoinedNo(const db::Connection& cn, const DocTable& table, int newId, int oldId, int docId,
                    std::string_view typed) {
    const std::string key(table.key);
    // The trim works on the joined text, so spaces between prefix and number count: a stored "SO/
    // " with 12 matches the typed "SO/ 12", not "SO/12".
    return db::QueryKey(cn,
                        "SELECT " + key + " FROM " + std::string(table.table) +
                            " WHERE NewId = ? AND OldId = ? AND DocId = ? AND upper(trim(" +
                            std::string(table.prefix) + " || CAST(DocNo AS INTEGER))) = ? ORDER BY " + key +
                            " LIMIT 1",
                        {newId, oldId, docId, kv::ToUpper(kv::Trim(typed))});
}

}  // namespace document
