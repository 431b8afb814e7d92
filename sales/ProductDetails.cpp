/*
 * Moves detail texts and extra field values between plain structures and the work database. Reads
 * run directly on the connection, while each save wraps its writes in one transaction and leaves
 * the row handling to the scratch functions.
 */
#include "sales/ProductDetails.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "sales/BillScratch.h"

namespace sales {

// Texts come back in the order of their row keys; a line without any gives an empty list.
std::vector<std::string> LoadLineDetails(const db::Connection& cnWork, const DetailLineKey& k) {
    std::vector<std::string> texts;
    db::Recordset rs;
    for (rs.Open(cnWork,
                 "SELECT PrdDet FROM SPPrdDet WHERE WinKey = ? AND SPId = ? AND PrdId = ? AND SrNo = ? "
                 "ORDER BY SPPrdDetId",
                 {k.winKey, k.spId, k.prdId, k.srNo});
         !rs.Eof(); rs.MoveNext())
        texts.push_back(rs[0].ToString());
    return texts;
}

void SaveLineDetails(db::Connection& cnWork, const DetailLineKey& k, const std::vector<std::string>& texts) {
    std::vector<rows::SPPrdDet> lines;
    for (const std::string& text : texts) {
        rows::SPPrdDet d;
        d.PrdDet = text;
        lines.push_back(d);
    }
    db::Transaction t(cnWork);
    // The rows carry only the text; window, bill, product and serial number go along as arguments.
    PutLineDetail(cnWork, k.winKey, k.spId, 0, k.prdId, k.srNo, lines);
    t.Commit();
}

std::vector<ExtraField> LoadExtraFields(const db::Connection& cnMst, const db::Connection& cnWork, int newId,
                                        int docId, long winKey, long spId) {
    std::vector<ExtraField> fields;
    db::Recordset rs;
    for (rs.Open(cnMst,
                 "SELECT SPFldId, SPFldName FROM SpFldMst WHERE SpFldNewId = ? AND SpFldDocId = ? ORDER BY "
                 "SPFldId",
                 {newId, docId});
         !rs.Eof(); rs.MoveNext())
        fields.push_back({static_cast<long>(rs[0].ToLong()), rs[1].ToString(), ""});
    // Definitions and values come over two connections, so they are not joined but looked up field
    // by field. A field the bill has no row for keeps its empty value and is still listed.
    for (ExtraField& f : fields) {
        db::Recordset v;
        v.Open(cnWork, "SELECT SpFldVal FROM SPFldDet WHERE WinKey = ? AND SPId = ? AND SPFldId = ?",
               {winKey, spId, f.fieldId});
        if (!v.Eof()) f.value = v[0].ToString();
    }
    return fields;
}

void SaveExtraFields(db::Connection& cnWork, long winKey, long spId, const std::vector<ExtraField>& fields) {
    db::Transaction t(cnWork);
    for (const ExtraField& f : fields) {
        // Entries without a field key are passed over.
        if (f.fieldId > 0) PutBillField(cnWork, winKey, spId, {.SPFldId = f.fieldId, .SpFldVal = f.value});
    }
    t.Commit();
}

}  // namespace sales
