/*
 * Finds, numbers and lists the stock documents of one kind, and reads and checks the extra fields
 * defined for that kind. The lookups narrow the documents by the scope's new and old ids and the
 * document id. Extra field definitions come from the master connection and their values from the
 * transaction connection, so the two are brought together in code by field id.
 */
#include "document/core/StockDocs.h"

#include "document/core/DocNumbers.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"

namespace document {

namespace {

DocKind StockDocsOf(const DocScope& scope, int docId) { return SPDocs(scope.newId, scope.oldId, docId); }

}  // namespace

std::string ProposedPrefix(const DocFiles& files, const DocScope& scope, int docId) {
    DocKind kind = StockDocsOf(scope, docId);
    // Cleared on this copy alone; the number lookups below keep the linesIn that SPDocs gives.
    kind.linesIn = {};
    const auto newest = FindNewestDoc(files.cnTrn, kind);
    return newest ? newest->prefix : std::string();
}

long NextReceiptNo(const DocFiles& files, const DocScope& scope, int docId, std::string_view prefix) {
    return NextDocNo(files.cnTrn, StockDocsOf(scope, docId), prefix);
}

long FindReceipt(const DocFiles& files, const DocScope& scope, int docId, std::string_view prefix,
                 long docNo) {
    return FindDoc(files.cnTrn, StockDocsOf(scope, docId), prefix, docNo);
}

std::vector<series::SeriesRow> ReceiptSeries(const DocFiles& files, const DocScope& scope, int docId,
                                             std::string_view prefix) {
    std::string sql = "SELECT SPId, DocNo FROM SP WHERE DocId = ? AND NewID = ? AND OldId = ?";
    db::Params p{docId, scope.newId, scope.oldId};
    // A prefix of blanks counts as none. Otherwise both sides are trimmed and upper-cased, so "
    // ab" finds documents saved as "AB"; its parameter goes last to match its place in the SQL.
    if (!kv::Trim(prefix).empty()) {
        sql += " AND upper(trim(DocPref)) = ?";
        p.emplace_back(kv::ToUpper(kv::Trim(prefix)));
    }
    return series::ReadSeriesRows(files.cnTrn, sql + " ORDER BY SPId", p);
}

std::vector<ExtraField> ExtraFields(const db::Connection& cnMst, int newId, int docId) {
    db::Recordset rs;
    rs.Open(cnMst,
            "SELECT SPFldId, SPFldName, SpFldValid FROM SpFldMst WHERE SpFldNewId = ? AND SpFldDocId = ? "
            "AND SPFldDocType = '1' ORDER BY SPFldId",
            {newId, docId});
    std::vector<ExtraField> fields;
    for (; !rs.Eof(); rs.MoveNext())
        fields.push_back(
            {static_cast<long>(rs[0].ToLong()), rs[1].ToString(), kv::Trim(rs[2].ToString()), ""});
    return fields;
}

// An unlisted code passes every value. Zero shows the difference between the last two: "0" passes
// under "2" and is refused under "3". The codes are compared exactly, which is why ExtraFields
// trims them.
std::optional<std::string> CheckExtraValue(std::string_view valid, std::string_view value) {
    if (valid == "1" && kv::Trim(value).empty()) return "Blank Value is not allowded.";
    if (valid == "2" && kv::Val(value) < 0) return "Value less than zero is not allowded.";
    if (valid == "3" && (kv::Trim(value).empty() || kv::Val(value) <= 0))
        return "Value less than or equal to zero or blank is not allowded.";
    return std::nullopt;
}

std::vector<ExtraField> SavedExtraFields(const DocFiles& files, const DocScope& scope, int docId, long key) {
    std::vector<ExtraField> extras = ExtraFields(files.cnMst, scope.newId, docId);
    for (ExtraField& f : extras)
        f.value = db::QueryText(
            files.cnTrn,
            "SELECT SpFldVal FROM SpFldDet WHERE SPId = ? AND SPFldDocType = '1' AND SPFldId = ? "
            "ORDER BY SpFldDetId",
            {key, f.fieldId});
    return extras;
}

}  // namespace document
