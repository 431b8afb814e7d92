/*
 * Maps five link tables to row structs and keeps them in step with document saves and deletions.
 * WriteOffer stores a document's lines under each definition it is given; WriteDrawing later
 * follows the offer key on a drawn line back to LnkNew1 and copies that offer into LnkTrn2. Those
 * copies carry the base's DocType and TrnId, which is how IsBaseDrawn and BaseChangeRefusal
 * recognise a base already drawn on. The writers and deleters start no transaction themselves and
 * touch several tables, so the caller's transaction has to cover the whole call.
 */
#include "links/LinkRows.h"

#include <algorithm>
#include <map>

#include "links/LinkCodes.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "rules/rows/RowTable.h"
#include "rules/rows/Rows.h"

namespace rows::detail {

// The head tables, LnkNew1 and LnkTrn1, name no parent column; the three line tables add one, with
// a sort order. That is the same split as between the two operation macros further down.
template <>
const Table<LnkNew1>& TableOf<LnkNew1>() {
    // A function-local static is built once, on the first call, and the same table is returned by
    // reference afterwards.
    static const Table<LnkNew1> t{"LnkNew1",
                                  {KV_ROW_COLUMN(LnkNew1, LnkNew1Id),   KV_ROW_COLUMN(LnkNew1, NewId),
                                   KV_ROW_COLUMN(LnkNew1, OldId),       KV_ROW_COLUMN(LnkNew1, AgQDefId),
                                   KV_ROW_COLUMN(LnkNew1, LocId),       KV_ROW_COLUMN(LnkNew1, DocType),
                                   KV_ROW_COLUMN(LnkNew1, TrnId),       KV_ROW_COLUMN(LnkNew1, SF1Id),
                                   KV_ROW_COLUMN(LnkNew1, DocId),       KV_ROW_COLUMN(LnkNew1, DocPref),
                                   KV_ROW_COLUMN(LnkNew1, DocNo),       KV_ROW_COLUMN(LnkNew1, DocDate),
                                   KV_ROW_COLUMN(LnkNew1, GrpId),       KV_ROW_COLUMN(LnkNew1, ActId),
                                   KV_ROW_COLUMN(LnkNew1, DocAmt),      KV_ROW_COLUMN(LnkNew1, LnkNew1Ext),
                                   KV_ROW_COLUMN(LnkNew1, Carried),     KV_ROW_COLUMN(LnkNew1, UserId),
                                   KV_ROW_COLUMN(LnkNew1, LnkNew1FrDt), KV_ROW_COLUMN(LnkNew1, LnkNew1ToDt)}};
    return t;
}

template <>
const Table<LnkNew2>& TableOf<LnkNew2>() {
    // The last two entries are the parent column, which DeleteOf matches against an offer's key,
    // and the order of reading. LnkNew2Id breaks ties, so lines that share a SrNo still come back
    // in a fixed order.
    static const Table<LnkNew2> t{
        "LnkNew2",
        {KV_ROW_COLUMN(LnkNew2, LnkNew2Id), KV_ROW_COLUMN(LnkNew2, LnkNew1Id), KV_ROW_COLUMN(LnkNew2, SrNo),
         KV_ROW_COLUMN(LnkNew2, PrdId), KV_ROW_COLUMN(LnkNew2, Qty), KV_ROW_COLUMN(LnkNew2, Rate),
         KV_ROW_COLUMN(LnkNew2, Amt), KV_ROW_COLUMN(LnkNew2, LnkNew2Ext)},
        "LnkNew1Id",
        "SrNo, LnkNew2Id"};
    return t;
}

template <>
const Table<LnkTrn1>& TableOf<LnkTrn1>() {
    static const Table<LnkTrn1> t{
        "LnkTrn1",
        {KV_ROW_COLUMN(LnkTrn1, LnkTrn1Id), KV_ROW_COLUMN(LnkTrn1, NewId), KV_ROW_COLUMN(LnkTrn1, OldId),
         KV_ROW_COLUMN(LnkTrn1, AgQDefId), KV_ROW_COLUMN(LnkTrn1, LocId), KV_ROW_COLUMN(LnkTrn1, DocType),
         KV_ROW_COLUMN(LnkTrn1, TrnId), KV_ROW_COLUMN(LnkTrn1, DocId), KV_ROW_COLUMN(LnkTrn1, DocPref),
         KV_ROW_COLUMN(LnkTrn1, DocNo), KV_ROW_COLUMN(LnkTrn1, DocDate), KV_ROW_COLUMN(LnkTrn1, GrpId),
         KV_ROW_COLUMN(LnkTrn1, ActId), KV_ROW_COLUMN(LnkTrn1, DocAmt), KV_ROW_COLUMN(LnkTrn1, LnkTrn1Ext),
         KV_ROW_COLUMN(LnkTrn1, Carried), KV_ROW_COLUMN(LnkTrn1, UserId)}};
    return t;
}

template <>
const Table<LnkTrn2>& TableOf<LnkTrn2>() {
    // Drawn bases have no SrNo, so they are ordered by their own key, which is the order in which
    // WriteDrawing first met each offer.
    static const Table<LnkTrn2> t{
        "LnkTrn2",
        {KV_ROW_COLUMN(LnkTrn2, LnkTrn2Id), KV_ROW_COLUMN(LnkTrn2, LnkTrn1Id), KV_ROW_COLUMN(LnkTrn2, NewId),
         KV_ROW_COLUMN(LnkTrn2, OldId), KV_ROW_COLUMN(LnkTrn2, AgQDefId), KV_ROW_COLUMN(LnkTrn2, LocId),
         KV_ROW_COLUMN(LnkTrn2, DocType), KV_ROW_COLUMN(LnkTrn2, TrnId), KV_ROW_COLUMN(LnkTrn2, SF1Id),
         KV_ROW_COLUMN(LnkTrn2, DocId), KV_ROW_COLUMN(LnkTrn2, DocPref), KV_ROW_COLUMN(LnkTrn2, DocNo),
         KV_ROW_COLUMN(LnkTrn2, DocDate), KV_ROW_COLUMN(LnkTrn2, GrpId), KV_ROW_COLUMN(LnkTrn2, ActId),
         KV_ROW_COLUMN(LnkTrn2, DocAmt), KV_ROW_COLUMN(LnkTrn2, UserId), KV_ROW_COLUMN(LnkTrn2, LnkTrn2Ext)},
        "LnkTrn1Id",
        "LnkTrn2Id"};
    return t;
}

template <>
const Table<LnkTrn3>& TableOf<LnkTrn3>() {
    // A drawn line holds both its drawn base and its document, but its parent here is LnkTrn2Id.
    // Removing the lines of a whole document therefore goes through plain SQL on LnkTrn1Id.
    static const Table<LnkTrn3> t{
        "LnkTrn3",
        {KV_ROW_COLUMN(LnkTrn3, LnkTrn3Id), KV_ROW_COLUMN(LnkTrn3, LnkTrn2Id),
         KV_ROW_COLUMN(LnkTrn3, LnkTrn1Id), KV_ROW_COLUMN(LnkTrn3, SrNo), KV_ROW_COLUMN(LnkTrn3, PrdId),
         KV_ROW_COLUMN(LnkTrn3, Qty), KV_ROW_COLUMN(LnkTrn3, Rate), KV_ROW_COLUMN(LnkTrn3, Amt),
         KV_ROW_COLUMN(LnkTrn3, LnkTrn3Ext)},
        "LnkTrn2Id",
        "SrNo, LnkTrn3Id"};
    return t;
}

}  // namespace rows::detail

KV_ROW_OPERATIONS(rows::LnkNew1);
KV_LINE_ROW_OPERATIONS(rows::LnkNew2);
KV_LOAD_WHERE(rows::LnkNew1);
KV_LOAD_WHERE(rows::LnkNew2);
KV_ROW_OPERATIONS(rows::LnkTrn1);
KV_LINE_ROW_OPERATIONS(rows::LnkTrn2);
KV_LINE_ROW_OPERATIONS(rows::LnkTrn3);

namespace links {

namespace {

using rows::NewKey;

// Reads the first column of each row into memory and finishes with the recordset before returning,
// so callers can delete from the same table while they walk the keys. No rows gives an empty
// vector.
std::vector<long> Keys(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    std::vector<long> keys;
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext())
        keys.push_back(static_cast<long>(rs[0].ToLong()));
    return keys;
}

}  // namespace

// The key is kept as a number beside the message, so a handler can name the offer without parsing
// the text.
LinkSourceGone::LinkSourceGone(long lnkNew1Id)
    : std::runtime_error("The offer " + std::to_string(lnkNew1Id) +
                         " a line was drawn from no longer exists."),
      lnkNew1Id_(lnkNew1Id) {}

// The document's class goes through DefinitionClass before it is matched with DocType1, and a
// positive offeredAs replaces docId. With docId 1 and offeredAs 0 the search is for DocId1 = 1;
// with offeredAs 3 it is for DocId1 = 3. An empty result makes WriteOffer write nothing.
std::vector<long> OfferDefinitions(const db::Connection& cnMst, int newId, const LinkDoc& doc) {
    const std::string docType = kv::Trim(doc.docType);
    return Keys(
        cnMst,
        "SELECT AgQDefId FROM AgQDef WHERE NewId = ? AND trim(DocType1) = ? AND DocId1 = ? ORDER BY AgQDefId",
        {newId, std::string(DefinitionClass(docType)), doc.offeredAs > 0 ? doc.offeredAs : doc.docId});
}

// The definitions are read in full before the first write to the year file.
int WriteOffer(db::Connection& cnTrn, const db::Connection& cnMst, int newId, int oldId, const LinkDoc& doc,
               kv::Date saveDay) {
    return WriteOffer(cnTrn, newId, oldId, doc, saveDay, OfferDefinitions(cnMst, newId, doc));
}

// Handles one definition at a time: find or create the offer, write its head, then replace its
// lines. Offers stored under definitions outside defs are not touched.
int WriteOffer(db::Connection& cnTrn, int newId, int oldId, const LinkDoc& doc, kv::Date saveDay,
               const std::vector<long>& defs) {
    const std::string docType = kv::Trim(doc.docType);
    for (long agQDefId : defs) {
        rows::LnkNew1 offer;
        // A fresh document skips the search and goes straight to a new key. Otherwise the stored
        // offer's key is reused, because drawn lines hold it as lnkNew1Id and WriteDrawing must
        // still find the offer after the base is saved again.
        offer.LnkNew1Id =
            doc.fresh
                ? 0
                : db::QueryKey(cnTrn,
                               "SELECT LnkNew1Id FROM LnkNew1 WHERE AgQDefId = ? AND trim(DocType) = ? AND "
                               "TrnId = ? AND NewId = ? AND OldId = ? ORDER BY LnkNew1Id",
                               {agQDefId, docType, doc.trnId, newId, oldId});
        const bool existing = offer.LnkNew1Id > 0;
        if (!existing) offer.LnkNew1Id = NewKey<rows::LnkNew1>(cnTrn);
        // The row is filled from the document, not loaded first, so LocId, LnkNew1Ext and Carried
        // are at their defaults when it is written.
        offer.NewId = newId;
        offer.OldId = oldId;
        offer.AgQDefId = agQDefId;
        offer.DocType = docType;
        offer.TrnId = doc.trnId;
        offer.SF1Id = doc.sf1Id;
        offer.DocId = doc.docId;
        offer.DocPref = doc.docPref;
        offer.DocNo = doc.docNo;
        offer.DocDate = doc.docDate;
        offer.GrpId = doc.grpId;
        offer.ActId = doc.actId;
        offer.DocAmt = doc.docAmt;
        offer.UserId = doc.userId;
        // Both dates fall back separately: a document with just a fromDate gets saveDay as its
        // end.
        offer.LnkNew1FrDt = doc.fromDate.value_or(saveDay);
        offer.LnkNew1ToDt = doc.toDate.value_or(saveDay);
        if (existing)
            rows::Update(cnTrn, offer);
        else
            rows::Insert(cnTrn, offer);

        // Old lines go before new ones are inserted, otherwise a second save would offer each
        // quantity twice.
        rows::DeleteOf<rows::LnkNew2>(cnTrn, offer.LnkNew1Id);
        // One call reserves keys for all the lines and returns the first. With three lines and a
        // first key of 101, the loop hands out 101, 102 and 103.
        long lineKey = rows::NewKeys<rows::LnkNew2>(cnTrn, static_cast<long>(doc.lines.size()));
        std::vector<rows::LnkNew2> lines;
        lines.reserve(doc.lines.size());
        // Amt is worked out here from rate and quantity, as LinkDoc::Line carries no amount: 4 at
        // 2.5 gives 10.
        for (const LinkDoc::Line& l : doc.lines)
            lines.push_back({.LnkNew2Id = lineKey++,
                             .LnkNew1Id = offer.LnkNew1Id,
                             .SrNo = l.srNo,
                             .PrdId = l.prdId,
                             .Qty = l.qty,
                             .Rate = l.rate,
                             .Amt = l.rate * l.qty,
                             .LnkNew2Ext = l.ext});
        rows::InsertAll<rows::LnkNew2>(cnTrn, lines);
    }
    return static_cast<int>(defs.size());
}

// The search for an earlier row leaves out the definition, so saving again under another agQDefId
// changes the document's existing LnkTrn1 row and adds no second one. That row is written even
// when no line was drawn from an offer.
void WriteDrawing(db::Connection& cnTrn, int newId, int oldId, long agQDefId, const LinkDoc& doc) {
    const std::string docType = kv::Trim(doc.docType);
    rows::LnkTrn1 drawing;
    drawing.LnkTrn1Id =
        db::QueryKey(cnTrn,
                     "SELECT LnkTrn1Id FROM LnkTrn1 WHERE trim(DocType) = ? AND TrnId = ? AND NewId = ? "
                     "AND OldId = ? ORDER BY LnkTrn1Id",
                     {docType, doc.trnId, newId, oldId});
    const bool existing = drawing.LnkTrn1Id > 0;
    if (existing) {
        // A re-save draws afresh: what it drew before must not count twice.
        cnTrn.Execute("DELETE FROM LnkTrn3 WHERE LnkTrn1Id = ?", {drawing.LnkTrn1Id});
        cnTrn.Execute("DELETE FROM LnkTrn2 WHERE LnkTrn1Id = ?", {drawing.LnkTrn1Id});
    } else {
        drawing.LnkTrn1Id = NewKey<rows::LnkTrn1>(cnTrn);
    }
    drawing.NewId = newId;
    drawing.OldId = oldId;
    drawing.AgQDefId = agQDefId;
    drawing.DocType = docType;
    drawing.TrnId = doc.trnId;
    drawing.DocId = doc.docId;
    drawing.DocPref = doc.docPref;
    drawing.DocNo = doc.docNo;
    drawing.DocDate = doc.docDate;
    drawing.GrpId = doc.grpId;
    drawing.ActId = doc.actId;
    drawing.DocAmt = doc.docAmt;
    drawing.UserId = doc.userId;
    if (existing)
        rows::Update(cnTrn, drawing);
    else
        rows::Insert(cnTrn, drawing);

    // Lets several lines from one offer share a single LnkTrn2 row. Lines with offers 7, 0, 7 and
    // 9 give two LnkTrn2 rows and three LnkTrn3 rows.
    std::map<long, long> drawnBase;  // LnkNew1Id -> its LnkTrn2Id
    // This count must use the same test as the skip in the loop below, or the reserved keys would
    // not match the lines inserted.
    const auto drawnLines = std::count_if(doc.lines.begin(), doc.lines.end(),
                                          [](const LinkDoc::Line& l) { return l.lnkNew1Id > 0; });
    long lineKey = rows::NewKeys<rows::LnkTrn3>(cnTrn, static_cast<long>(drawnLines));
    for (const LinkDoc::Line& l : doc.lines) {
        if (l.lnkNew1Id <= 0) continue;
        auto it = drawnBase.find(l.lnkNew1Id);
        if (it == drawnBase.end()) {
            const auto offer = rows::Load<rows::LnkNew1>(cnTrn, l.lnkNew1Id);
            // By now the earlier drawn rows are deleted and some new ones may be in, so the caller
            // has to roll back when this is thrown.
            if (!offer) throw LinkSourceGone(l.lnkNew1Id);
            const long key = NewKey<rows::LnkTrn2>(cnTrn);
            // The identity, party and amount are those of the base, while NewId and OldId are the
            // caller's. AgQDefId comes from the offer too and may differ from the one on the
            // LnkTrn1 row.
            rows::Insert(cnTrn, rows::LnkTrn2{.LnkTrn2Id = key,
                                              .LnkTrn1Id = drawing.LnkTrn1Id,
                                              .NewId = newId,
                                              .OldId = oldId,
                                              .AgQDefId = offer->AgQDefId,
                                              .LocId = offer->LocId,
                                              .DocType = offer->DocType,
                                              .TrnId = offer->TrnId,
                                              .SF1Id = offer->SF1Id,
                                              .DocId = offer->DocId,
                                              .DocPref = offer->DocPref,
                                              .DocNo = offer->DocNo,
                                              .DocDate = offer->DocDate,
                                              .GrpId = offer->GrpId,
                                              .ActId = offer->ActId,
                                              .DocAmt = offer->DocAmt,
                                              .UserId = offer->UserId});
            it = drawnBase.emplace(l.lnkNew1Id, key).first;
        }
        // LnkTrn1Id is stored on the line as well, which lets a later save or deletion clear a
        // document's lines without going through LnkTrn2.
        rows::Insert(cnTrn, rows::LnkTrn3{.LnkTrn3Id = lineKey++,
                                          .LnkTrn2Id = it->second,
                                          .LnkTrn1Id = drawing.LnkTrn1Id,
                                          .SrNo = l.srNo,
                                          .PrdId = l.prdId,
                                          .Qty = l.qty,
                                          .Rate = l.rate,
                                          .Amt = l.rate * l.qty,
                                          .LnkTrn3Ext = l.ext});
    }
}

// Removes the document's offers under all definitions, since the search does not name one. It does
// not look at draws: LnkTrn2 copies of these offers stay, so a caller that must protect a drawn
// base asks BaseChangeRefusal first.
void DeleteOffer(db::Connection& cnTrn, int newId, int oldId, std::string_view docType, long trnId) {
    for (long key :
         Keys(cnTrn,
              "SELECT LnkNew1Id FROM LnkNew1 WHERE trim(DocType) = ? AND TrnId = ? AND NewId = ? AND "
              "OldId = ?",
              {kv::Trim(docType), trnId, newId, oldId})) {
        // Lines go first, while the offer they belong to still exists.
        rows::DeleteOf<rows::LnkNew2>(cnTrn, key);
        rows::Delete<rows::LnkNew1>(cnTrn, key);
    }
}

// The offers drawn from are left alone; the draw disappears with its own rows. With no matching
// LnkTrn1 row nothing happens.
void DeleteDrawing(db::Connection& cnTrn, int newId, int oldId, std::string_view docType, long trnId) {
    for (long key :
         Keys(cnTrn,
              "SELECT LnkTrn1Id FROM LnkTrn1 WHERE trim(DocType) = ? AND TrnId = ? AND NewId = ? AND "
              "OldId = ?",
              {kv::Trim(docType), trnId, newId, oldId})) {
        cnTrn.Execute("DELETE FROM LnkTrn3 WHERE LnkTrn1Id = ?", {key});
        cnTrn.Execute("DELETE FROM LnkTrn2 WHERE LnkTrn1Id = ?", {key});
        rows::Delete<rows::LnkTrn1>(cnTrn, key);
    }
}

// Looks for a LnkTrn2 copy with the base's own class and key. Both sides are trimmed, so padding
// in the stored DocType does not hide a match.
bool IsBaseDrawn(const db::Connection& cnTrn, std::string_view docType, long trnId) {
    return db::QueryKey(cnTrn, "SELECT LnkTrn2Id FROM LnkTrn2 WHERE trim(DocType) = ? AND TrnId = ? LIMIT 1",
                        {kv::Trim(docType), trnId}) > 0;
}

// The draw test comes first, so an undrawn base is allowed without reading the masters.
std::optional<std::string> BaseChangeRefusal(const db::Connection& cnTrn, const db::Connection& cnMst,
                                             int newId, std::string_view docType, int docId, long trnId,
                                             BaseChange change) {
    if (!IsBaseDrawn(cnTrn, docType, trnId)) return std::nullopt;
    db::Recordset rs;
    rs.Open(cnMst, "SELECT BaseEdit FROM AgQDef WHERE NewId = ? AND trim(DocType1) = ? AND DocId1 = ?",
            {newId, std::string(DefinitionClass(kv::Trim(docType))), docId});
    // One forbidding definition is enough, whatever the others say: if the first allows editing
    // and the second does not, the edit is refused. A kind with no definition is allowed.
    for (; !rs.Eof(); rs.MoveNext()) {
        const int code = rs[0].ToInt();
        if (change == BaseChange::Edit && !BaseEditAllowsEdit(code))
            return "In Link defination it is defined that it can not be Edited.";
        if (change == BaseChange::Delete && !BaseEditAllowsDelete(code))
            return "In Link defination it is defined that it can not be Deleted.";
    }
    return std::nullopt;
}

// Just the definition with the lowest AgQDefId is consulted, so a later one cannot change the
// answer. With no definition the result is false.
bool IsNextDocCompulsory(const db::Connection& cnMst, int newId, std::string_view docType, int docId) {
    db::Recordset rs;
    rs.Open(cnMst,
            "SELECT AgQDefExt1 FROM AgQDef WHERE NewId = ? AND trim(DocType2) = ? AND DocId2 = ? ORDER BY "
            "AgQDefId "
            "LIMIT 1",
            {newId, kv::Trim(docType), docId});
    return !rs.Eof() && IsNextCompulsory(rs[0].value());
}

// LnkTrn2 is checked as well as LnkTrn1 because its rows keep the definition of the offer, not
// that of the drawing document. A key of 0 or less counts as unused without a query.
bool IsLinkDefInUse(const db::Connection& cnTrn, long agQDefId) {
    if (agQDefId <= 0) return false;
    for (const char* sql : {"SELECT LnkNew1Id FROM LnkNew1 WHERE AgQDefId = ? LIMIT 1",
                            "SELECT LnkTrn1Id FROM LnkTrn1 WHERE AgQDefId = ? LIMIT 1",
                            "SELECT LnkTrn2Id FROM LnkTrn2 WHERE AgQDefId = ? LIMIT 1"})
        if (db::QueryKey(cnTrn, sql, {agQDefId}) > 0) return true;
    return false;
}

// Each step selects its rows through tables that later steps empty, so the order matters: offered
// lines before offers, then LnkTrn3, LnkTrn2 and LnkTrn1.
void DeleteLinksOfDocuments(db::Connection& cnTrn) {
    // Offers carried from an earlier year name that year's documents.
    const std::string offered = "trim(DocType) = '1' AND coalesce(Carried, 0) <> 1";
    // A null Carried counts as 0, so such an offer is treated as this year's and goes.
    cnTrn.Execute("DELETE FROM LnkNew2 WHERE LnkNew1Id IN (SELECT LnkNew1Id FROM LnkNew1 WHERE " + offered +
                  ")");
    cnTrn.Execute("DELETE FROM LnkNew1 WHERE " + offered);
    // A document's draws, and the draws of orders that name a document of the
    // year (not one whose offer was carried from an earlier year).
    const std::string draws =
        "SELECT LnkTrn2Id FROM LnkTrn2 WHERE LnkTrn1Id IN (SELECT LnkTrn1Id FROM LnkTrn1 WHERE trim(DocType) "
        "= "
        "'1') OR (trim(DocType) = '1' AND NOT EXISTS (SELECT 1 FROM LnkNew1 c WHERE coalesce(c.Carried, 0) = "
        "1 "
        "AND trim(c.DocType) = '1' AND c.TrnId = LnkTrn2.TrnId AND c.AgQDefId = LnkTrn2.AgQDefId))";
    // Must run while LnkTrn2 and LnkTrn1 are still filled, as both subqueries read them. The NOT
    // EXISTS test still works after the offers were deleted, because it looks for carried ones,
    // which were kept.
    cnTrn.Execute("DELETE FROM LnkTrn3 WHERE LnkTrn2Id IN (" + draws +
                  ") OR LnkTrn1Id IN (SELECT LnkTrn1Id FROM LnkTrn1 WHERE trim(DocType) = '1')");
    cnTrn.Execute("DELETE FROM LnkTrn2 WHERE LnkTrn2Id IN (" + draws + ")");
    // An order's LnkTrn1 row stays even when its draws on a class 1 document were removed above.
    cnTrn.Execute("DELETE FROM LnkTrn1 WHERE trim(DocType) = '1'");
}

}  // namespace links
