/*
 * Stores an excise debit entry as two rows, an Ex1 line of kind 226 and a PLA row tied to it by
 * Ex1Id, and reads, numbers, checks, lists and deletes such entries. LoadDebitEntry joins both
 * rows into one DebitEntry, and SaveDebitEntry splits it again inside a transaction, using
 * FindDebitEntry and NextDebitEntryNo to settle the number of a new entry. CheckDebitEntry is not
 * called by the save, so the caller has to run it first. A head.key above 0 marks an edit, 0 a new
 * entry.
 */
#include "excise/DebitEntry.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/Rows.h"

namespace excise {
namespace {

// Has to match the upper(trim(ExDocPref)) of the queries, so that " ab" and "AB" share one number
// series.
std::string Key(std::string_view prefix) { return kv::ToUpper(kv::Trim(prefix)); }

// Its two placeholders come first, so a parameter list built on it starts with newId and oldId.
constexpr const char* kOfYear = " FROM Ex1 WHERE NewId = ? AND OldId = ? AND ExDocId = 226";

// An aggregate over no rows gives Null; as 0 it means no entry found, or makes the next number 1.
long Number(const db::Value& v) { return v.IsNull() || v.IsEmpty() ? 0 : static_cast<long>(v.ToLong()); }

}  // namespace

std::string DefaultDebitPrefix(const db::Connection& cnTrn, int newId, int oldId) {
    const db::Value v = db::QueryValue(
        cnTrn, std::string("SELECT ExDocPref") + kOfYear + " ORDER BY Ex1Id LIMIT 1", {newId, oldId});
    return v.IsNull() || v.IsEmpty() ? std::string() : v.ToString();
}

long NextDebitEntryNo(const db::Connection& cnTrn, int newId, int oldId, std::string_view prefix) {
    // Gaps are not refilled: with 1, 2 and 7 in use the result is 8.
    return Number(db::QueryValue(
               cnTrn, std::string("SELECT max(ExDocNo)") + kOfYear + " AND upper(trim(ExDocPref)) = ?",
               {newId, oldId, Key(prefix)})) +
           1;
}

long FindDebitEntry(const db::Connection& cnTrn, int newId, int oldId, std::string_view prefix, long docNo) {
    return Number(db::QueryValue(
        cnTrn, std::string("SELECT min(Ex1Id)") + kOfYear + " AND upper(trim(ExDocPref)) = ? AND ExDocNo = ?",
        {newId, oldId, Key(prefix), docNo}));
}

std::optional<DebitEntry> LoadDebitEntry(const db::Connection& cnTrn, long ex1Id) {
    const std::optional<rows::Ex1> line = rows::Load<rows::Ex1>(cnTrn, ex1Id);
    // Ex1 holds lines of other kinds as well, and the key alone does not tell them apart.
    if (!line || line->ExDocId != kDebitEntry) return std::nullopt;
    DebitEntry e;
    e.head.docId = kDebitEntry;
    e.head.key = line->Ex1Id;
    e.head.isNew = false;
    e.head.docPref = line->ExDocPref;
    e.head.docNo = line->ExDocNo;
    e.head.docDate = line->ExDocDate.value_or(kv::Date());
    e.frDocPref = line->FrDocPref;
    e.toDocPref = line->ToDocPref;
    e.frDocNo = line->FrDocNo;
    e.toDocNo = line->ToDocNo;
    e.frDate = line->FrDate.value_or(kv::Date());
    e.toDate = line->ToDate.value_or(kv::Date());
    e.excise = {line->ExAmt, line->ETAmt, line->HEAmt};
    db::Recordset rs;
    rs.Open(cnTrn, "SELECT PLAId, DrAmtEX, DrAmtET, DrAmtHe FROM PLA WHERE Ex1Id = ? ORDER BY PLAId",
            {ex1Id});
    // Just the first PLA row by key is read; without one plaId stays 0.
    if (!rs.Eof()) {
        // Each head in its own box.
        e.plaId = Number(rs[0].value());
        e.pla = {rs[1].value().ToDouble(), rs[2].value().ToDouble(), rs[3].value().ToDouble()};
    }
    return e;
}

std::optional<document::Refusal> CheckDebitEntry(const DebitEntry& e) {
    const auto refuse = [](const char* field, const char* text) {
        return document::Refuse(field, text, ui::vbInformation, document::kValidation);
    };
    // The order decides which message comes first when several fields are empty. The PLA heads may
    // stay 0.
    if (e.head.docNo == 0) return refuse("TxtDocNo", "Please enter the document number.");
    if (e.frDocNo == 0) return refuse("txtFrDocNo", "Please enter the From document number.");
    if (e.toDocNo == 0) return refuse("txtToDocNo", "Please enter the To document number.");
    if (e.excise.ex == 0) return refuse("txtExcise", "Please enter the Excise Duty.");
    if (e.excise.et == 0) return refuse("txtEcess", "Please enter the Education Cess.");
    if (e.excise.he == 0)
        return refuse("txtHecess", "Please enter the Secondary & Higher Secondary Education Cess.");
    return std::nullopt;
}

void SaveDebitEntry(db::Connection& cnTrn, const document::DocScope& scope, DebitEntry& e) {
    // Renumbering works on a copy, so a failed save leaves the caller's entry as it was.
    DebitEntry saved = e;
    db::Transaction t(cnTrn);
    rows::Ex1 line;
    const bool existing = e.head.key > 0;
    if (existing) {
        const std::optional<rows::Ex1> stored = rows::Load<rows::Ex1>(cnTrn, e.head.key);
        if (!stored) throw document::DocumentGone();
        // Starting from the stored row keeps its key, prefix, number, NewId and OldId, whatever
        // the caller passes.
        line = *stored;
    } else {
        line.Ex1Id = rows::NewKey<rows::Ex1>(cnTrn);
        line.ExDocPref = saved.head.docPref;
        // Looked up inside the transaction: if 12 is taken and 15 is the highest, the entry
        // becomes 16.
        if (FindDebitEntry(cnTrn, scope.newId, scope.oldId, saved.head.docPref, saved.head.docNo) > 0)
            saved.head.docNo = NextDebitEntryNo(cnTrn, scope.newId, scope.oldId, saved.head.docPref);
        line.ExDocNo = saved.head.docNo;
        line.NewId = scope.newId;
        line.OldId = scope.oldId;
    }
    line.ExDocId = kDebitEntry;
    line.ExDocDate = saved.head.docDate;
    line.LocId = scope.locId;
    line.CostId = 0;
    line.DocType = "SALE";
    // These columns are not part of a DebitEntry; they are set on edits too, so none keeps an old
    // value.
    line.ExSrNo = line.ExTrnId = line.ExActId = line.ExPrdId = line.ExUnitId = 0;
    line.ExQty = line.Rate = line.AssVal = line.ExRate = line.ETRate = line.HERate = 0;
    line.ExAmt = saved.excise.ex;
    line.ETAmt = saved.excise.et;
    line.HEAmt = saved.excise.he;
    line.IsPay.clear();
    line.ExExt.clear();
    line.FrDocPref = saved.frDocPref;
    line.ToDocPref = saved.toDocPref;
    line.FrDocNo = saved.frDocNo;
    line.ToDocNo = saved.toDocNo;
    line.FrDate = saved.frDate;
    line.ToDate = saved.toDate;
    rows::Put(cnTrn, line, existing);
    // Comes after the line's key is settled, since the PLA row is tied to it.
    const rows::PLA pla = WritePlaDebit(cnTrn, scope,
                                        {.ex1Id = line.Ex1Id,
                                         .date = saved.head.docDate,
                                         .debit = saved.pla,
                                         .frDocPref = saved.frDocPref,
                                         .toDocPref = saved.toDocPref,
                                         .frDocNo = saved.frDocNo,
                                         .toDocNo = saved.toDocNo,
                                         .frDate = saved.frDate,
                                         .toDate = saved.toDate});
    t.Commit();
    // The caller's entry changes after the commit only, taking the prefix and number as stored.
    e.head.key = line.Ex1Id;
    e.head.isNew = false;
    e.head.docPref = line.ExDocPref;
    e.head.docNo = line.ExDocNo;
    e.plaId = pla.PLAId;
}

void DeleteDebitEntry(db::Connection& cnTrn, long ex1Id) {
    db::Transaction t(cnTrn);
    if (!rows::Load<rows::Ex1>(cnTrn, ex1Id)) throw document::DocumentGone();
    rows::Delete<rows::Ex1>(cnTrn, ex1Id);
    // Within the same transaction, so the line does not go without its PLA row.
    DeletePlaOfEx1(cnTrn, ex1Id);
    t.Commit();
}

std::vector<DebitEntryItem> DebitEntries(const db::Connection& cnTrn, int newId, int oldId) {
    db::Recordset rs;
    rs.Open(cnTrn, std::string("SELECT Ex1Id, ExDocPref, ExDocNo, ExDocDate") + kOfYear + " ORDER BY Ex1Id",
            {newId, oldId});
    std::vector<DebitEntryItem> items;
    // Prefix AB and number 12 list as AB12, with nothing put between.
    for (; !rs.Eof(); rs.MoveNext())
        items.push_back({Number(rs[0].value()), rs[1].value().ToString() + rs[2].value().ToString(),
                         rs[3].value().IsNull() ? kv::Date() : rs[3].value().ToDate()});
    return items;
}

}  // namespace excise
