#pragma once
// The rows a document posts beside its own, one writer each: the stock
// movement's header, the cross-references from the document to the engines'
// rows and the tie to an automatic document; and one delete of everything an
// invoice posted. Each writes inside the caller's transaction on cnTrn and
// takes new keys from the key marks.
#include <optional>
#include <string>
#include <vector>

#include "document/core/DocScope.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"

namespace db {
class Connection;
}

namespace document {

// A row by its key, and a header with its lines; a key of 0 or less is none.
template <class Row>
void DeleteKey(db::Connection& cn, long key) {
    if (key > 0) rows::Delete<Row>(cn, key);
}

template <class Lines, class Header>
void DeleteWithLines(db::Connection& cn, long key) {
    if (key <= 0) return;
    rows::DeleteOf<Lines>(cn, key);
    rows::Delete<Header>(cn, key);
}

// ---- the document's own rows (SP, SPDet) ----

// The stored header of a document being edited, which its save rewrites (the
// columns the save does not set keep their values); none for a new document
// or one whose row is gone.
std::optional<rows::SP> HeldHeader(const db::Connection& cnTrn, const DocHead& head);

// The one writer of a document's rows. The header is rewritten when it was
// held, else added. The lines, in their order, replace the stored lines of
// the header's key under new keys (their SPDetId and SPId are set here);
// gives those keys.
void WriteDocHeader(db::Connection& cnTrn, const rows::SP& header, bool held);
std::vector<long> WriteDocLines(db::Connection& cnTrn, long spId, std::vector<rows::SPDet> lines);

// The cross-reference rows' module and the engine file name they carry.
inline constexpr int kInvoiceModule = 19;
inline constexpr const char* kEngineFile = "FY042003.MDB";
// The engines a cross-reference points into.
inline constexpr int kVoucherEngine = 1, kStockEngine = 2, kWipEngine = 3;

// SF1 of any document that moves stock: found by sf1Id or added (its key into
// sf1Id) with the document's prefix and number; removed with its SF2 lines, and
// sf1Id cleared, when the document no longer moves stock. A held row keeps
// its cost centre and link when they are not given (an added row has them 0).
struct StockHead {
    std::string docPref;
    long docNo = 0;
    int docId = 0;
    kv::Date docDate;
    long partyId = 0;
    std::string sttsId = "1";
    int sManId = 0, gdnId = 0;
    std::optional<int> costId, linkId;
};
void WriteStockHead(db::Connection& cnTrn, const DocScope& scope, const StockHead& doc, bool movesStock,
                    long& sf1Id);

// MdlsDefM: one cross-reference row from the document docKey to an engine's
// row, rewritten in place when held names a row, else added; gives its key.
// The module is the invoices' unless the document has its own.
long WriteCrossRef(db::Connection& cnTrn, long held, long docKey, const kv::Date& docDate, int engine,
                   long engineKey, int module = kInvoiceModule);

// System: the tie from the document srcId of kind srcDocId to an automatic
// document of kind dstDocId, found by the pair of kinds or added; gives its key.
long WriteAutoDocLink(db::Connection& cnTrn, long srcId, int srcDocId, int dstDocId, long dstId);

// What an invoice posted in SP and the engines' files, by key (0: none).
struct PostedDoc {
    long spId = 0;
    long sf1Id = 0, file1Id = 0, mdlVoucherId = 0, mdlStockId = 0;
    bool drewLinks = false;  // built from links: what it drew goes too
};
// Its lines and header, stock movement, voucher, cross-references, excise
// register rows and the link rows it offered and drew.
void DeletePostedRows(db::Connection& cnTrn, const DocScope& scope, const PostedDoc& doc);

}  // namespace document
