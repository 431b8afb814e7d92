#pragma once
// What the production saves share between the line-by-line documents and the
// batch documents: the header row, the work-in-progress header, the extra
// values' checks and the cross-references a save left.
#include <optional>
#include <vector>

#include "docs/DocScope.h"
#include "docs/ExtraField.h"
#include "docs/Refusal.h"
#include "rules/rows/DocumentRows.h"

namespace db {
class Connection;
}

namespace production {

// The SP header as every production save writes it; the caller sets what its
// kind keeps apart and puts it. held: the row as saved, for an edit.
rows::SP PdnHeaderRow(const db::Connection& cnMst, const docs::DocScope& scope, const docs::DocHead& head,
                      const std::string& remark, const std::optional<rows::SP>& held);

// The work-in-progress header under the held key, or a new one.
void WriteWipHead(db::Connection& cnTrn, const docs::DocScope& scope, const docs::DocHead& head, long partyId,
                  long& psf1Id);

// The first extra value its rule refuses.
docs::Check CheckPdnExtras(const std::vector<docs::ExtraField>& extras);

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

}  // namespace production
