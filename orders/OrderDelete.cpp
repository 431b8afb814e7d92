/*
 * Decides whether an order may be edited, redated or deleted, and carries out the delete. The
 * checks look for a schedule, an amendment and links that have drawn on the order; they return a
 * refusal to show, or nothing when the change may go on. DeleteOrder runs the delete check itself
 * inside its transaction, so a caller's earlier check serves only to tell the user in time.
 */
#include "orders/OrderDelete.h"

#include "links/LinkRows.h"
#include "orders/SalesOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/OrderRows.h"

namespace orders {

namespace {

// One row is enough to answer, hence the LIMIT 1 in the queries; a key above 0 means that a row
// was found.
bool HasRow(const db::Connection& cnTrn, const char* sql, long key) {
    return db::QueryKey(cnTrn, sql, {key}) > 0;
}

bool HasSchedule(const db::Connection& cnTrn, long key) {
    return HasRow(cnTrn, "SELECT SpOrdSchId FROM SPOrdSch WHERE SPOrdId = ? LIMIT 1", key);
}

bool HasAmendment(const db::Connection& cnTrn, long key) {
    return HasRow(cnTrn, "SELECT SPOAId FROM SPOA WHERE SPOrdId = ? LIMIT 1", key);
}

// The first argument of Refuse stays empty; the guards differ only in text and icon.
document::Refusal Guard(std::string text, int icon) {
    return document::Refuse("", std::move(text), icon, document::kValidationCap);
}

}  // namespace

document::Check CheckEditOrder(const document::DocFiles& f, const document::DocScope& scope, int docId,
                               long key, const std::string& linkStatus) {
    // Asked first, since it needs no query: the status was read with the order.
    if (linkStatus == "2")
        return Guard(
            "This document has  adjusted against some other document. Hence can't Edit.\n"
            "Instead Delete & Add New document.",
            ui::vbInformation);
    if (HasAmendment(f.cnTrn, key))
        return Guard("Can't Edit. Amendment found for this order.", ui::vbInformation);
    // Whether drawing on the order forbids the change depends on the link definition, so the text
    // of the refusal comes from there.
    if (auto refused = links::BaseChangeRefusal(f.cnTrn, f.cnMst, scope.newId, kOrderClass, docId, key,
                                                links::BaseChange::Edit))
        return Guard(*refused, ui::vbInformation);
    return std::nullopt;
}

// Any drawing locks the date, even under a definition that still lets the order be edited.
bool OrderDateLocked(const db::Connection& cnTrn, long key) {
    return links::IsBaseDrawn(cnTrn, kOrderClass, key) || HasSchedule(cnTrn, key);
}

document::Check CheckDeleteOrder(const document::DocFiles& f, const document::DocScope& scope, int docId,
                                 long key) {
    if (HasSchedule(f.cnTrn, key))
        return Guard("Can't Delete. Schedule is defined for this order.", ui::vbCritical);
    if (HasAmendment(f.cnTrn, key))
        return Guard("Can't Delete. Amendment found for this order.", ui::vbInformation);
    if (auto refused = links::BaseChangeRefusal(f.cnTrn, f.cnMst, scope.newId, kOrderClass, docId, key,
                                                links::BaseChange::Delete))
        return Guard(*refused, ui::vbCritical);
    return std::nullopt;
}

void DeleteOrder(const document::DocFiles& f, const document::DocScope& scope, int docId, long key) {
    db::Transaction t(f.cnTrn);
    // Asked again under the write lock: another desk may have planned or drawn on it meanwhile.
    if (const document::Check refused = CheckDeleteOrder(f, scope, docId, key))
        throw document::Refused(*refused);
    rows::DeleteOf<rows::SPOrdDet>(f.cnTrn, key);
    rows::DeleteOf<rows::SPOrdTerm>(f.cnTrn, key);
    // Only the order's values: a bill of the same key keeps its own.
    for (const rows::SpFldDet& v : rows::LoadOf<rows::SpFldDet>(f.cnTrn, key))
        if (v.SPFldDocType == kOrderClass) rows::Delete<rows::SpFldDet>(f.cnTrn, v.SpFldDetId);
    links::DeleteOffer(f.cnTrn, scope.newId, scope.oldId, kOrderClass, key);
    // What it drew becomes pending again in its sources.
    links::DeleteDrawing(f.cnTrn, scope.newId, scope.oldId, kOrderClass, key);
    // The order's own row goes last, after the rows that hang on its key.
    rows::Delete<rows::SPOrd>(f.cnTrn, key);
    // Reached only when all the deletes went through; an exception on the way leaves the
    // transaction uncommitted.
    t.Commit();
}

}  // namespace orders
