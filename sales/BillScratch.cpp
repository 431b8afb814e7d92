#include "sales/BillScratch.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace sales {

long NewScratchKey() {
    // The work database is private to this program, so a count of this run suffices.
    static long last = 0;
    return ++last;
}

void ClearScratch(db::Connection& cnWork, long winKey) {
    db::Transaction t(cnWork);
    cnWork.Execute("DELETE FROM SPFldDet WHERE WinKey = ?", {winKey});
    cnWork.Execute("DELETE FROM SPPrdDet WHERE WinKey = ?", {winKey});
    t.Commit();
}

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

namespace {

void InsertBillField(db::Connection& cnWork, long winKey, long spId, const rows::SpFldDet& f) {
    cnWork.Execute(
        "INSERT INTO SPFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal, WinKey) VALUES (?, ?, ?, "
        "?, ?, "
        "?)",
        {rows::NewKey<rows::SpFldDet>(cnWork), spId, f.SPFldDocType, f.SPFldId, f.SpFldVal, winKey});
}

}  // namespace

void PutBillFields(db::Connection& cnWork, long winKey, long spId, const std::vector<rows::SpFldDet>& saved) {
    cnWork.Execute("DELETE FROM SPFldDet WHERE WinKey = ? AND SPId = ?", {winKey, spId});
    for (const rows::SpFldDet& f : saved) InsertBillField(cnWork, winKey, spId, f);
}

void PutBillField(db::Connection& cnWork, long winKey, long spId, const rows::SpFldDet& field) {
    const auto changed = cnWork.Execute(
        "UPDATE SPFldDet SET SPFldDocType = ?, SpFldVal = ? WHERE WinKey = ? AND SPId = ? AND SPFldId = ?",
        {field.SPFldDocType, field.SpFldVal, winKey, spId, field.SPFldId});
    if (changed == 0) InsertBillField(cnWork, winKey, spId, field);
}

}  // namespace sales
