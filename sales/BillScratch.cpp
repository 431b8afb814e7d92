/*
 * Holds a bill's line detail texts (SPPrdDet) and extra-field values (SPFldDet) in the work
 * database, each row marked with the window's key and the bill's. The Put functions replace rows,
 * mostly by deleting what stands in their place and inserting the new, and ReadScratch gives both
 * kinds back together. Only ClearScratch opens a transaction of its own; elsewhere a delete and
 * its inserts hold together only inside the caller's.
 */
#include "sales/BillScratch.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/db/BatchInsert.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace sales {

long NewScratchKey() {
    // The work database is private to this program, so a count of this run suffices.
    static long last = 0;
    // Counts up before returning, so the first key is 1 and 0 is never handed out.
    return ++last;
}

// Filters on the window alone, so the rows of every bill it worked on go.
void ClearScratch(db::Connection& cnWork, long winKey) {
    db::Transaction t(cnWork);
    cnWork.Execute("DELETE FROM SPFldDet WHERE WinKey = ?", {winKey});
    cnWork.Execute("DELETE FROM SPPrdDet WHERE WinKey = ?", {winKey});
    t.Commit();
}

// A line's place is its product and line number; spDetId is not part of the match, so texts put
// there under another line key go too. From the saved rows only PrdDet is taken. An empty list
// just removes the texts.
void PutLineDetail(db::Connection& cnWork, long winKey, long spId, long spDetId, long prdId, int srNo,
                   const std::vector<rows::SPPrdDet>& saved) {
    cnWork.Execute("DELETE FROM SPPrdDet WHERE WinKey = ? AND SPId = ? AND PrdId = ? AND SrNo = ?",
                   {winKey, spId, prdId, srNo});
    for (const rows::SPPrdDet& d : saved)
        cnWork.Execute(
            "INSERT INTO SPPrdDet (SPPrdDetId, SPId, SPDetId, PrdId, PrdDet, SrNo, WinKey) VALUES (?, ?, ?, "
            "?, ?, "
            "?, ?)",
            {rows::NewKey<rows::SPPrdDet>(cnWork), spId, spDetId, prdId, d.PrdDet, srNo, winKey});
}

// Deletes go out in groups of 100 places: 250 lines make three statements, the last with 50 places
// and 102 parameters. The texts are then inserted under one block of new keys.
void PutLineDetails(db::Connection& cnWork, long winKey, long spId, const std::vector<LineDetail>& lines) {
    constexpr std::size_t kPerStatement = 100;
    for (std::size_t from = 0; from < lines.size(); from += kPerStatement) {
        // The places stand in brackets because AND binds tighter than OR; without them, every
        // place after the first would match rows of other windows and bills.
        std::string sql = "DELETE FROM SPPrdDet WHERE WinKey = ? AND SPId = ? AND (";
        db::Params params{winKey, spId};
        for (std::size_t i = from; i < std::min(lines.size(), from + kPerStatement); ++i) {
            sql += i == from ? "(PrdId = ? AND SrNo = ?)" : " OR (PrdId = ? AND SrNo = ?)";
            params.emplace_back(lines[i].prdId);
            params.emplace_back(lines[i].srNo);
        }
        cnWork.ExecuteUnread(sql + ")", params);
    }
    // Of two lines in one place, the later one's texts stand, as one line after another leaves them.
    std::map<std::pair<long, int>, std::size_t> last;
    for (std::size_t i = 0; i < lines.size(); ++i) last[{lines[i].prdId, lines[i].srNo}] = i;
    // Counts only the lines that stand, so the keys reserved are exactly as many as the insert
    // loop uses up.
    long texts = 0;
    for (const auto& [place, i] : last) texts += static_cast<long>(lines[i].saved.size());
    // The deletes have already run, so lines without texts still end up cleared.
    if (texts == 0) return;
    long key = rows::NewKeys<rows::SPPrdDet>(cnWork, texts);
    db::BatchInsert out(cnWork,
                        "INSERT INTO SPPrdDet (SPPrdDetId, SPId, SPDetId, PrdId, PrdDet, SrNo, WinKey)", 7);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineDetail& l = lines[i];
        if (last.at({l.prdId, l.srNo}) != i) continue;
        for (const rows::SPPrdDet& d : l.saved) {
            // The values must follow the column order of the INSERT above, seven to a row.
            db::Params row;
            row.reserve(7);
            row.emplace_back(key++);
            row.emplace_back(spId);
            row.emplace_back(l.spDetId);
            row.emplace_back(l.prdId);
            row.emplace_back(d.PrdDet);
            row.emplace_back(l.srNo);
            row.emplace_back(winKey);
            out.Add(row);
        }
    }
    out.Flush();
}

namespace {

void InsertBillField(db::Connection& cnWork, long winKey, long spId, const rows::SpFldDet& f) {
    cnWork.Execute(
        "INSERT INTO SPFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal, WinKey) VALUES (?, ?, ?, "
        "?, ?, "
        "?)",
        {rows::NewKey<rows::SpFldDet>(cnWork), spId, f.SPFldDocType, f.SPFldId, f.SpFldVal, winKey});
}

}  // namespace

// Replaces the bill's whole set, so a field missing from saved is gone afterwards.
void PutBillFields(db::Connection& cnWork, long winKey, long spId, const std::vector<rows::SpFldDet>& saved) {
    cnWork.ExecuteUnread("DELETE FROM SPFldDet WHERE WinKey = ? AND SPId = ?", {winKey, spId});
    for (const rows::SpFldDet& f : saved) InsertBillField(cnWork, winKey, spId, f);
}

// The leading 1 or 2 tells which table a row came from and sorts the texts before the fields. The
// second column orders each part: texts by their key, so in the order they were inserted, and
// fields by field id.
ScratchRows ReadScratch(const db::Connection& cnWork, long winKey, long spId) {
    ScratchRows out;
    db::Recordset rs;
    for (rs.Open(cnWork,
                 "SELECT 1, SPPrdDetId, PrdId, SrNo, PrdDet, '' FROM SPPrdDet WHERE WinKey = ? AND SPId = ? "
                 "UNION ALL SELECT 2, SPFldId, SPFldId, 0, SPFldDocType, SpFldVal FROM SPFldDet "
                 "WHERE WinKey = ? AND SPId = ? ORDER BY 1, 2",
                 {winKey, spId, winKey, spId});
         !rs.Eof(); rs.MoveNext()) {
        // The shared columns change meaning with the table: this one is the product or the field
        // id, and column 4 the text or the field's document type.
        const long id = static_cast<long>(rs[2].ToLong());
        if (rs[0].ToInt() == 1)
            out.details.push_back(
                {.PrdId = id, .PrdDet = rs[4].ToString(), .SrNo = static_cast<int>(rs[3].ToLong())});
        else
            out.fields.push_back(
                {.SPFldDocType = rs[4].ToString(), .SPFldId = id, .SpFldVal = rs[5].ToString()});
    }
    return out;
}

// Touches one field and leaves the bill's others alone, unlike PutBillFields.
void PutBillField(db::Connection& cnWork, long winKey, long spId, const rows::SpFldDet& field) {
    const auto changed = cnWork.Execute(
        "UPDATE SPFldDet SET SPFldDocType = ?, SpFldVal = ? WHERE WinKey = ? AND SPId = ? AND SPFldId = ?",
        {field.SPFldDocType, field.SpFldVal, winKey, spId, field.SPFldId});
    // No row took the update, so the field has none yet and gets one under a new key.
    if (changed == 0) InsertBillField(cnWork, winKey, spId, field);
}

}  // namespace sales
