#pragma once
// The goods receipt note as a plain document: its head and the supplier's
// papers, the lines with their ordered, challan, received, rejected and
// accepted quantities, the extra-field values and the keys of what its save
// posted. Its numbering, load and the rules of a line's quantities live here;
// the window only maps its controls to and from it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocScope.h"
#include "document/core/ExtraField.h"
#include "document/core/Refusal.h"
#include "document/core/StockDocs.h"
#include "rules/SeriesRows.h"

namespace rows {
struct SP;
}

namespace stores {

inline constexpr int kGrnNonReturnable = 125;
inline constexpr int kGrnRejection = 199;
inline constexpr int kGrnForProcess = 172;
inline constexpr int kGrnProcessReturn = 126;
// The receipts no menu opens: goods back from customers and vendors, on loan,
// for resale, and receipts of products outside the masters' own.
inline constexpr int kGrnVendorReturn = 166;
inline constexpr int kGrnOnLoan = 167;
inline constexpr int kGrnSalesReturn = 168;
inline constexpr int kGrnNonMaster = 169;
inline constexpr int kGrnReSale = 127;
bool IsReceiptVariant(int docId);

struct ReceiptLine {
    long srNo = 0;
    std::string prdCode, prdName;
    double packs = 0;  // ArtNo
    std::string packName;
    double poQty = 0, chlQty = 0;
    std::string unitName;
    double recQty = 0, rejQty = 0, accQty = 0;
    double secQty = 0;  // in the second unit
    std::string remark;
    double rate = 0, amount = 0;
    std::string qcBy, qcRemark;
    long unitId = 0, prdId = 0;
    long lnkNew1Id = 0;   // the offer a line drawn from links came from
    double pending = 0;   // what that offer still had
    long decimals = 0;    // of the product's quantities; 0 shows two
    double savedAcc = 0;  // accepted as last saved
    long packId = 0;
    // Received for processing: the product to return for the line, its
    // quantity and rate, and the bill's input quantity per reference quantity.
    long prdId2 = 0;
    std::string retName;
    double qtyPrd2 = 0, ratePrd2 = 0;
    double bomQty = 0;
    // Back from processing: the accepted quantity in the second unit.
    double convQty = 0;
    long unit2Id = 0;
    std::string unit2Name;
    double unitConv = 0;

    friend bool operator==(const ReceiptLine&, const ReceiptLine&) = default;
};

using document::ExtraField;

struct Receipt {
    document::DocHead head;
    std::string partyCode;
    std::string billNo;
    kv::Date billDate;
    std::string orderNo;
    kv::Date orderDate;
    std::string dcNo;
    kv::Date dcDate;
    std::string lrNo;
    kv::Date lrDate;
    std::string vehNo, transport, remark;
    std::vector<ReceiptLine> lines;
    std::vector<ExtraField> extras;
    // What the save posted beside the document: the stock header, its
    // cross-reference and the drawn-link header; 0 for none.
    long sf1Id = 0, mdlDefMId = 0, lnkTrn1Id = 0;
    // The link definition the lines were drawn under (built from links only).
    long agQDefId = 0;
    // Received for processing: the bill of material the lines are the inputs
    // of, its output product and the quantity of it; the reference quantity
    // the lines' bill quantities belong to.
    long bomId = 0;
    std::string bomNo;
    long outputPrdId = 0;
    std::string outputName;
    long outputDecimals = 0;
    double outputQty = 0, refQty = 0;

    friend bool operator==(const Receipt&, const Receipt&) = default;
};

// ---- numbering, the series and the extra fields: the document core's ----

using document::CheckExtraValue;
using document::ExtraFields;
using document::FindReceipt;
using document::kExtraTitle;
using document::NextReceiptNo;
using document::ProposedPrefix;
using document::ReceiptSeries;
using document::SavedExtraFields;

// ---- settings of the kind ----

struct EntryRules {
    bool linkOnly = false;  // a new receipt is made from links only
    bool qcSystem = false;  // quality control enters rejected and accepted quantities
    std::string docSet1;    // Set1 of the kind's document settings
    bool RateColumns() const { return docSet1.empty() || docSet1[0] != '2'; }
    int ProcMode() const;
};
// The processing receipts follow no link-only rule and have no quality split.
EntryRules ReadEntryRules(const document::DocFiles& files, const document::DocScope& scope, int docId);
std::string ReadDocSet1(const document::DocFiles& files, const document::DocScope& scope, int docId);
// Receipts for processing: 1 a bill of material is picked, 2 each line names
// the product to return; character 7 of Set1.
int ProcMode(std::string_view docSet1);

// ---- the load ----

// What a stock document's save posted beside it: its stock header, the
// cross-reference row and the drawn-link header; 0 for none.
struct PostedKeys {
    long sf1Id = 0, mdlDefMId = 0, lnkTrn1Id = 0;
};
PostedKeys LoadPostedKeys(const db::Connection& cnTrn, long key);
// The link definition a drawn note's link was made under; 0 when none.
long LinkDefinitionOf(const db::Connection& cnTrn, long lnkTrn1Id);
// What a saved note's save posted, and the definition of its link, onto the note.
template <class Note>
void LoadNotePosted(const db::Connection& cnTrn, long key, Note& n) {
    const PostedKeys posted = LoadPostedKeys(cnTrn, key);
    n.sf1Id = posted.sf1Id;
    n.mdlDefMId = posted.mdlDefMId;
    n.lnkTrn1Id = posted.lnkTrn1Id;
    if (n.lnkTrn1Id > 0) n.agQDefId = LinkDefinitionOf(cnTrn, n.lnkTrn1Id);
}
// A saved note's head from its header row.
document::DocHead SavedNoteHead(const rows::SP& sp);
// The offer the line at srNo of a drawn document (lnkTrn1Id) came from; 0 when none.
long DrawnOffer(const db::Connection& cnTrn, long lnkTrn1Id, long srNo);
std::optional<Receipt> LoadReceipt(const document::DocFiles& files, const document::DocScope& scope,
                                   long key);

// ---- lines from links ----

// A pending line chosen in the picker: all that is pending comes in, received
// and accepted, at the offer's rate.
ReceiptLine LinkedLine(const db::Connection& cnMst, long prdId, double pending, double rate, double offered,
                       long lnkNew1Id);
// The header fields a receipt takes from the document behind an offer
// (lnkNew1Id), by that document's class (from cnDatSet); nothing for an offer that is gone.
void TakeSourceHeader(const document::DocFiles& files, const db::Connection& cnDatSet, long lnkNew1Id,
                      Receipt& r);

// ---- rates ----

// The product's rate on the newest purchase order or buying requisition of
// the year; 0 when it was never ordered. Landed: with the order's duty,
// taxes and charges.
double OrderRate(const document::DocFiles& files, const document::DocScope& scope, long prdId);
double LandedOrderRate(const document::DocFiles& files, const document::DocScope& scope, long prdId);

// ---- a line's quantities ----
// Each takes a typed value into the line and works out what follows from
// it; a refusal leaves the line as it was (a refusal without text: the value
// is refused silently).

document::Check PutChallanQty(ReceiptLine& l, double qty, bool fromLinks);
document::Check PutReceivedQty(ReceiptLine& l, double qty);
document::Check PutRejectedQty(ReceiptLine& l, double qty, double unitConv);
document::Check PutAcceptedQty(ReceiptLine& l, double qty, double unitConv);
document::Check PutRate(ReceiptLine& l, double rate, bool qcSystem);
document::Check PutAmount(ReceiptLine& l, double amount, bool qcSystem);
// The check when the user leaves a line.
document::Check CheckReceiptLine(const ReceiptLine& l, bool qcSystem);

// The product's quantity decimals from its PrdExt1 (character 3); 0 shows two.
long QtyDecimals(std::string_view prdExt1);
// Second-unit quantity per first-unit quantity; 0 when none.
double UnitConvOf(const db::Connection& cnMst, long prdId);

// A quantity at the line's decimals, as the grid shows it.
double AtDecimals(double qty, long decimals);

}  // namespace stores
