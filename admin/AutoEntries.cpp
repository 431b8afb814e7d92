/*
 * Removes the documents that were generated from source documents of one kind within a date range.
 * DelAutoEnt collects the source keys first, then has FindAutoDoc look up the generated document
 * of each, clears its further postings and leaves the rest to DeleteAutoDoc. One transaction spans
 * the run, and its Commit comes after the last source.
 */
#include "admin/AutoEntries.h"

#include <vector>

#include "document/core/AutoDocs.h"
#include "document/core/PostedRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace {

bool DocumentThere(const db::Connection& cnTrn, long spId) {
    db::Recordset rs;
    rs.Open(cnTrn, "Select SPId from SP where SPId = ?", {spId});
    return !rs.Eof();
}

// The postings beyond the first stock and work-in-progress ones the writer
// knows of, with their cross-references.
void DeleteFurtherPostings(db::Connection& cnTrn, const document::AutoDocKeys& k) {
    struct Further {
        long crossRef, entry;
        int engine;
    };
    std::vector<Further> further;
    {
        db::Recordset rs;
        // Engine 2 rows lead to stock postings (SF1, SF2), engine 3 rows to work-in-progress ones
        // (PSF1, PSF2). The two keys in k are left out because DeleteAutoDoc handles them.
        rs.Open(
            cnTrn,
            "Select MdlDefMId, EngnFrTrnId, EngnId from MdlsDefM where MdlId = ? and EngnId in (2, 3) and "
            "MdlFrTrnId = ? and MdlDefMId not in (?, ?)",
            {document::kInvoiceModule, k.spId, k.mdlStockId, k.mdlWipId});
        for (; !rs.Eof(); rs.MoveNext()) further.push_back({rs[0].ToLong(), rs[1].ToLong(), rs[2].ToInt()});
    }
    for (const Further& f : further) {
        const bool stock = f.engine == 2;
        // Lines go before their header, and the cross-reference last.
        cnTrn.Execute(stock ? "Delete from SF2 where SF1Id = ?" : "Delete from PSF2 where PSF1Id = ?",
                      {f.entry});
        cnTrn.Execute(stock ? "Delete from SF1 where SF1Id = ?" : "Delete from PSF1 where PSF1Id = ?",
                      {f.entry});
        cnTrn.Execute("Delete from MdlsDefM where MdlDefMId = ?", {f.crossRef});
    }
}

}  // namespace

long DelAutoEnt(db::Connection& cnTrn, int newId, int oldId, int srcKind, int genKind, const kv::Date& from,
                const kv::Date& to, const CheckProgress& progress) {
    db::Transaction t(cnTrn);
    std::vector<long> sources;
    {
        db::Recordset rs;
        // Cutting DocDate to ten characters drops a time of day, so documents of the last day
        // count too.
        rs.Open(
            cnTrn,
            "Select SPId from SP where NewId = ? and OldId = ? and DocId = ? and substr(DocDate, 1, 10) >= ? "
            "and substr(DocDate, 1, 10) <= ? order by SPId",
            {newId, oldId, srcKind, from.Format("yyyy-MM-dd"), to.Format("yyyy-MM-dd")});
        for (; !rs.Eof(); rs.MoveNext()) sources.push_back(rs[0].ToLong());
    }
    if (sources.empty()) return 0;
    const long total = static_cast<long>(sources.size());
    if (progress) progress(0, total);
    long removed = 0;
    for (long source : sources) {
        const document::AutoDocKeys k = document::FindAutoDoc(cnTrn, srcKind, source, genKind);
        // A source without a generated document, or whose link names a document already gone, is
        // skipped and not counted.
        if (k.systemId == 0 || !DocumentThere(cnTrn, k.spId)) continue;
        DeleteFurtherPostings(cnTrn, k);
        document::DeleteAutoDoc(cnTrn, k);
        ++removed;
    }
    t.Commit();
    if (progress) progress(total, total);
    return removed;
}
