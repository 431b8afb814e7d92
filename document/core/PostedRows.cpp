/*
 * Writes and deletes the rows a document leaves in the transaction database, all on the caller's
 * connection. Most writers follow one pattern: find the held row, take a new key if there is none,
 * set the columns, and let Put rewrite or add according to that finding. The keys they hand back
 * are what a later save needs to find the same rows again, and what DeletePostedRows takes to
 * remove them.
 */
#include "document/core/PostedRows.h"

#include "links/LinkRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/Rows.h"
#include "rules/rows/StockRows.h"
#include "rules/rows/VoucherRows.h"

namespace document {

std::optional<rows::SP> HeldHeader(const db::Connection& cnTrn, const DocHead& head) {
    if (head.isNew || head.key <= 0) return std::nullopt;
    return rows::Load<rows::SP>(cnTrn, head.key);
}

void WriteDocHeader(db::Connection& cnTrn, const rows::SP& header, bool held) {
    rows::Put(cnTrn, header, held);
}

std::vector<long> WriteDocLines(db::Connection& cnTrn, long spId, std::vector<rows::SPDet> lines) {
    // Runs even when no lines are given, so a document left without lines keeps none of its old
    // ones.
    rows::DeleteOf<rows::SPDet>(cnTrn, spId);
    std::vector<long> keys;
    if (lines.empty()) return keys;
    // One call takes a key for every line, numbered on from the first: three lines from 101 get
    // 101, 102 and 103.
    long key = rows::NewKeys<rows::SPDet>(cnTrn, static_cast<long>(lines.size()));
    for (rows::SPDet& d : lines) {
        d.SPDetId = key++;
        d.SPId = spId;
        keys.push_back(d.SPDetId);
    }
    rows::InsertAll<rows::SPDet>(cnTrn, lines);
    return keys;
}

void WriteStockHead(db::Connection& cnTrn, const DocScope& scope, const StockHead& doc, bool movesStock,
                    long& sf1Id) {
    std::optional<rows::SF1> held;
    // A key whose row is gone leaves held empty, and the movement is then added under a new key.
    if (sf1Id > 0) held = rows::Load<rows::SF1>(cnTrn, sf1Id);
    if (!movesStock) {
        // Only a row actually found is deleted, with its SF2 lines, but the caller's key is
        // cleared either way.
        if (held) DeleteWithLines<rows::SF2, rows::SF1>(cnTrn, held->SF1Id);
        sf1Id = 0;
        return;
    }
    rows::SF1 h;
    if (held) {
        // Starting from the stored row keeps the columns not set below. The prefix and number are
        // set only on an added row, so a rewrite leaves them as stored.
        h = *held;
    } else {
        h.SF1Id = rows::NewKey<rows::SF1>(cnTrn);
        h.DocPrefix = doc.docPref;
        h.DocNo = doc.docNo;
    }
    h.NewID = scope.newId;
    h.OldId = scope.oldId;
    h.LocId = scope.locId;
    h.SManId = doc.sManId;
    h.GdnId = doc.gdnId;
    if (doc.costId) h.CostId = *doc.costId;
    if (doc.linkId) h.LinkId = *doc.linkId;
    h.SttsId = doc.sttsId;
    h.DocId = doc.docId;
    h.DocDate = doc.docDate;
    h.PartyId = doc.partyId;
    h.UserId = scope.userId;
    rows::Put(cnTrn, h, held.has_value());
    sf1Id = h.SF1Id;
}

long WriteCrossRef(db::Connection& cnTrn, long held, long docKey, const kv::Date& docDate, int engine,
                   long engineKey, int module) {
    rows::MdlsDefM m;
    // The held row is read only to learn whether it exists; its columns are not carried into m.
    const bool existing = held > 0 && rows::Load<rows::MdlsDefM>(cnTrn, held).has_value();
    m.MdlDefMId = existing ? held : rows::NewKey<rows::MdlsDefM>(cnTrn);
    m.MdlId = module;
    m.MdlEntType = "1";
    m.MdlFrDate = docDate;
    // From and to are given the same value, so the range covers just this one document, and
    // likewise one engine row below.
    m.MdlToDate = docDate;
    m.MdlFrTrnId = docKey;
    m.MdlToTrnId = docKey;
    m.EngnId = engine;
    m.EngnDat = kEngineFile;
    m.EngnEntType = "1";
    m.EngnFrTrnId = engineKey;
    m.EngnToTrnId = engineKey;
    rows::Put(cnTrn, m, existing);
    return m.MdlDefMId;
}

long WriteAutoDocLink(db::Connection& cnTrn, long srcId, int srcDocId, int dstDocId, long dstId) {
    rows::System s;
    // The destination document's key is not part of the search, so a tie already there is pointed
    // at the new dstId instead of a second one being added.
    s.SystemId =
        db::QueryKey(cnTrn,
                     "SELECT SystemId FROM System WHERE ScrType = '1' AND ScrId = ? AND ScrDocId = ? AND "
                     "DstType = '1' AND DstDocId = ? ORDER BY SystemId",
                     {srcId, srcDocId, dstDocId});
    const bool existing = s.SystemId > 0;
    if (!existing) s.SystemId = rows::NewKey<rows::System>(cnTrn);
    s.ScrType = "1";
    s.ScrId = srcId;
    s.ScrDocId = srcDocId;
    s.DstType = "1";
    s.DstId = dstId;
    s.DstDocId = dstDocId;
    s.SysExt = " ";
    rows::Put(cnTrn, s, existing);
    return s.SystemId;
}

void DeletePostedRows(db::Connection& cnTrn, const DocScope& scope, const PostedDoc& d) {
    // In each pair the lines go before their header, and a key of 0 skips the pair.
    DeleteWithLines<rows::SPDet, rows::SP>(cnTrn, d.spId);
    DeleteWithLines<rows::SF2, rows::SF1>(cnTrn, d.sf1Id);
    DeleteWithLines<rows::File2, rows::File1>(cnTrn, d.file1Id);
    DeleteKey<rows::MdlsDefM>(cnTrn, d.mdlVoucherId);
    DeleteKey<rows::MdlsDefM>(cnTrn, d.mdlStockId);
    rows::DeleteOf<rows::Ex1>(cnTrn, d.spId);
    links::DeleteOffer(cnTrn, scope.newId, scope.oldId, "1", d.spId);
    if (d.drewLinks) links::DeleteDrawing(cnTrn, scope.newId, scope.oldId, "1", d.spId);
}

}  // namespace document
