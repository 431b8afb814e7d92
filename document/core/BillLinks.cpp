/*
 * Passes a bill to the shared link code: first to find the definitions it may be offered under,
 * then to store its offer and what it drew. The definitions must be in bill.offers before the
 * write, which does not look them up.
 */
#include "document/core/BillLinks.h"

#include <utility>

namespace document {

namespace {
// Used by both the lookup and the write, so a bill is stored under the class it was searched by.
constexpr const char* kBillClass = "1";
}

std::vector<long> BillOfferDefinitions(const db::Connection& cnMst, const DocScope& scope, int docId) {
    links::LinkDoc doc;
    doc.docType = kBillClass;
    doc.docId = docId;
    return links::OfferDefinitions(cnMst, scope.newId, doc);
}

void WriteBillLinkRows(db::Connection& cnTrn, const DocScope& scope, const DocHead& head,
                       const BillLinkHead& bill, std::vector<links::LinkDoc::Line> lines) {
    links::LinkDoc doc;
    doc.docType = kBillClass;
    doc.fresh = head.isNew;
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
    links::WriteOffer(cnTrn, scope.newId, scope.oldId, doc, scope.today, bill.offers);
    // Works from the same filled document as the offer, and runs for bills built from links.
    if (bill.draws) links::WriteDrawing(cnTrn, scope.newId, scope.oldId, bill.agQDefId, doc);
}

}  // namespace document
