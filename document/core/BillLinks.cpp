#include "document/core/BillLinks.h"

#include <utility>

namespace document {

void WriteBillLinkRows(db::Connection& cnTrn, const db::Connection& cnMst, const DocScope& scope,
                       const DocHead& head, const BillLinkHead& bill,
                       std::vector<links::LinkDoc::Line> lines) {
    links::LinkDoc doc;
    doc.docType = "1";
    doc.trnId = head.key;
    doc.sf1Id = bill.sf1Id;
    doc.docId = bill.docId;
    doc.docPref = head.docPref;
    doc.docNo = head.docNo;
    doc.docDate = head.docDate;
    doc.grpId = bill.grpId;
    doc.actId = head.partyId;
    doc.docAmt = bill.net;
    doc.userId = scope.userId;
    doc.lines = std::move(lines);
    links::WriteOffer(cnTrn, cnMst, scope.newId, scope.oldId, doc, scope.today);
    if (bill.draws) links::WriteDrawing(cnTrn, scope.newId, scope.oldId, bill.agQDefId, doc);
}

}  // namespace document
