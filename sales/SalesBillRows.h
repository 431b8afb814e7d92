#pragma once
// The rows a saved sales bill leaves in the year transaction file, one writer
// per table. Each writes inside the caller's transaction on cnTrn, takes new
// keys from the key marks and throws db::Error (links::LinkSourceGone for a
// drawn line whose offer is gone); the save sequences them.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "sales/SalesBill.h"

namespace db {
class Connection;
}

namespace sales {

// Who writes and when: the open company, year, location and user, and the day
// of the save.
struct SaveScope {
    int newId = 0, oldId = 0, locId = 0, userId = 0;
    kv::Date today;
};

// The edited bill was deleted by another desk meanwhile.
class BillGone : public std::runtime_error {
public:
    BillGone() : std::runtime_error("Can't save. Somebody else has deleted this record.") {}
};

// The cross-reference rows' module and the engine file name they carry.
inline constexpr int kSalesModule = 19;
inline constexpr const char* kEngineFile = "FY042003.MDB";

// SP: a new bill takes its key (into bill.spId) with its prefix and number;
// an edited bill keeps its key, prefix and number.
void WriteBillHeader(db::Connection& cnTrn, const SaveScope& scope, SalesBill& bill);

// SPDet: the bill's lines are written afresh in grid order; gives their keys.
std::vector<long> WriteBillLines(db::Connection& cnTrn, const SalesBill& bill);

// SPPrdDet of one line: its rows for (bill, product, line number) are
// replaced by the window's scratch rows of that line (those under winKey and
// workSpId, the key the bill had while it was entered).
void SaveLineDetail(db::Connection& cnTrn, const db::Connection& cnWork, long winKey, long workSpId,
                    const SalesBill& bill, std::size_t line, long spDetId);

// SF1/SF2: the stock movement of a bill that moves stock (its key into
// bill.keys.sf1Id); a bill that no longer does loses it (sf1Id 0).
void WriteBillStock(db::Connection& cnTrn, const SaveScope& scope, SalesBill& bill);

// SF1 of any document that moves stock: found by sf1Id or added (its key into
// sf1Id) with the document's prefix and number; removed with its SF2 lines, and
// sf1Id cleared, when the document no longer moves stock.
struct StockHead {
    std::string docPref;
    long docNo = 0;
    int docId = 0;
    kv::Date docDate;
    long partyId = 0;
};
void WriteStockHead(db::Connection& cnTrn, const SaveScope& scope, const StockHead& doc, bool movesStock,
                    long& sf1Id);

// Ex1: one register line per grid line, found by product and line number;
// the bill's rows that no grid line keeps are deleted first. Not for a proforma.
void WriteBillExcise(db::Connection& cnTrn, const SaveScope& scope, const SalesBill& bill);

// LnkNew1/LnkNew2 (what the bill offers) and, for a bill built from links,
// LnkTrn1-LnkTrn3 (what it drew). Not for a proforma.
void WriteBillLinks(db::Connection& cnTrn, const db::Connection& cnMst, const SaveScope& scope,
                    const SalesBill& bill);

// MdlsDefM: one cross-reference row from the document docKey to an engine's
// row (engine 1 voucher, 2 stock, 3 work in progress), rewritten in place when
// held names a row, else added; gives its key.
long WriteCrossRef(db::Connection& cnTrn, long held, long docKey, const kv::Date& docDate, int engine,
                   long engineKey);

// MdlsDefM: the voucher's and the stock movement's cross-reference rows,
// found by the bill's key or added (their keys into bill.keys).
void WriteBillCrossRefs(db::Connection& cnTrn, SalesBill& bill);

// System: the tie from the bill to an automatic document of kind dstDocId; gives its key.
long WriteAutoDocLink(db::Connection& cnTrn, const SalesBill& bill, int dstDocId, long dstId);

// SpFldDet: every scratch row of the window's extra fields, found by field or added.
void WriteBillFields(db::Connection& cnTrn, const db::Connection& cnWork, long winKey, long workSpId,
                     const SalesBill& bill);

// SPBOCI: the bill's bank information, or none when bill.bociId is 0 or less.
void WriteBillBankInfo(db::Connection& cnTrn, const SaveScope& scope, const SalesBill& bill);

}  // namespace sales
