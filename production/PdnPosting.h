#pragma once
// What the production saves share between the line-by-line documents and the
// batch documents: the header row, the work-in-progress header, the extra
// values' checks and the cross-references a save left, the start and end of
// a save, and what a load reads besides its lines.
#include <optional>
#include <string>
#include <vector>

#include "document/core/AutoDocs.h"
#include "document/core/DocScope.h"
#include "document/core/ExtraField.h"
#include "document/core/Refusal.h"
#include "document/core/StockDocs.h"
#include "rules/rows/DocumentRows.h"

namespace db {
class Connection;
}

namespace production {

// The SP header as every production save writes it; the caller sets what its
// kind keeps apart and puts it. held: the row as saved, for an edit.
rows::SP PdnHeaderRow(const db::Connection& cnMst, const document::DocScope& scope,
                      const document::DocHead& head, const std::string& remark,
                      const std::optional<rows::SP>& held);

// The work-in-progress header under the held key, or a new one.
void WriteWipHead(db::Connection& cnTrn, const document::DocScope& scope, const document::DocHead& head,
                  long partyId, long& psf1Id);

// The first extra value its rule refuses.
document::Check CheckPdnExtras(const std::vector<document::ExtraField>& extras);

// The stock and work-in-progress movements a document's save posted, read afresh.
struct PdnPosted {
    long sf1Id = 0, psf1Id = 0, mdlStockId = 0, mdlWipId = 0;
};
PdnPosted ReadPdnPosted(const db::Connection& cnTrn, long key);

// Made by another document: the destination of a System tie of its kind.
bool IsAutoDoc(const db::Connection& cnTrn, int docId, long key);

// Removes the document with every row its save wrote and the automatic issue
// a receipt of the kind made; gives its header and lines as they were, none
// when it was gone. Inside the caller's transaction.
struct PdnRemoved {
    rows::SP sp;
    std::vector<rows::SPDet> lines;
};
std::optional<PdnRemoved> RemovePdnRows(db::Connection& cnTrn, long key, int receiptKind, int autoKind);

// ---- the save's start and end ----

// Inside the save's transaction: a new document takes a key, and the next
// number when its own was taken meanwhile (none is held); an edit gives the
// header row as saved. Throws document::DocumentGone for an edit of a document
// deleted meanwhile.
std::optional<rows::SP> HeldPdnHeader(db::Connection& cnTrn, const document::DocScope& scope,
                                      document::DocHead& head);

// The save's first step: a new document forgets the keys a failed attempt
// left behind, then its header is held as HeldPdnHeader holds it.
template <class Doc>
std::optional<rows::SP> StartPdnSave(db::Connection& cnTrn, const document::DocScope& scope, Doc& d) {
    if (d.head.isNew) {
        d.sf1Id = d.psf1Id = d.mdlStockId = d.mdlWipId = 0;
        d.autoIssue = {};
    }
    return HeldPdnHeader(cnTrn, scope, d.head);
}

// The stock and work-in-progress headers (partyId on both) under the held
// keys or new ones, and the lines a previous save wrote under them and the
// header removed.
void WritePdnHeads(db::Connection& cnTrn, const document::DocScope& scope, const document::DocHead& head,
                   long partyId, long& sf1Id, long& psf1Id);

// The extra values written again, and the cross-references of the stock and
// work-in-progress movements; a document without work in progress loses its reference.
void WritePdnExtrasAndRefs(db::Connection& cnTrn, const document::DocHead& head,
                           const std::vector<document::ExtraField>& extras, long sf1Id, long psf1Id,
                           long& mdlStockId, long& mdlWipId);

// ---- the load ----

// The head of a saved document from its header row.
document::DocHead SavedPdnHead(const rows::SP& sp, long key);

// A saved line's product code and name, left empty for a product the masters lost.
void ReadLineProduct(const db::Connection& cnMst, long prdId, std::string& code, std::string& name);

// What a load reads after the lines: the extra values, the keys the save
// posted, a receipt's automatic issue and whether another document made it.
template <class Doc>
void LoadPdnPosted(const document::DocFiles& files, const document::DocScope& scope, long key,
                   int receiptKind, int autoKind, Doc& d) {
    d.extras = document::SavedExtraFields(files, scope, d.head.docId, key);
    const PdnPosted posted = ReadPdnPosted(files.cnTrn, key);
    d.sf1Id = posted.sf1Id, d.psf1Id = posted.psf1Id;
    d.mdlStockId = posted.mdlStockId, d.mdlWipId = posted.mdlWipId;
    if (d.head.docId == receiptKind)
        d.autoIssue = document::FindAutoDoc(files.cnTrn, receiptKind, key, autoKind);
    d.autoDoc = IsAutoDoc(files.cnTrn, d.head.docId, key);
}

}  // namespace production
