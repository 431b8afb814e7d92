#pragma once
// Production documents drawn from a bill of material for one batch: the issue
// of the bill's inputs scaled to the batch (181) and the receipt of what the
// batch gave (182), with the batch values the production reports read back.
// The checks, the save, the receipt's automatic batch issue, the load and the
// delete live here; the window only maps its controls to and from the document.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/core/AutoDocs.h"
#include "document/core/DocScope.h"
#include "document/core/ExtraField.h"
#include "document/core/Refusal.h"

namespace db {
class Connection;
}

namespace production {

inline constexpr int kIssueBom = 181;
inline constexpr int kReceiptBom = 182;
// The batch number's columns hold this much.
inline constexpr std::size_t kBatchNoWidth = 20;

// An issue line: an input of the drawn bill.
struct BatchLine {
    long srNo = 0;
    std::string prdCode, prdName;
    double qty = 0;
    std::string unitName;
    double rate = 0, amount = 0;
    std::string remark;
    long prdId = 0, unitId = 0;
    double ipQty = 0;  // the input's quantity in the bill, for its OpQty

    friend bool operator==(const BatchLine&, const BatchLine&) = default;
};

struct BatchDoc {
    document::DocHead head;
    std::string remark;
    // The drawn bill: its key, prefix and number as shown, output and its quantity.
    long bomId = 0;
    std::string bomText;
    long productId = 0;
    std::string productName;
    double opQty = 0;
    int qtyDec = 0;  // the output's quantity decimals
    long unitId = 0;
    std::string unitName;
    std::string batchNo;
    double batchSize = 0, qtyPrd = 0, qtyRej = 0, qty = 0, rate = 0;
    std::vector<BatchLine> lines;  // the issue's; a receipt has none
    std::vector<document::ExtraField> extras;
    // What the save posted, and a receipt's automatic batch issue.
    long sf1Id = 0, psf1Id = 0, mdlStockId = 0, mdlWipId = 0;
    document::AutoDocKeys autoIssue;
    bool autoDoc = false;  // made by a receipt: neither edited nor deleted here

    bool IsReceipt() const { return head.docId == kReceiptBom; }
    friend bool operator==(const BatchDoc&, const BatchDoc&) = default;
};

// ---- drawing a bill and the batch figures ----

// The bill with its inputs by serial (a line each, rate 0 taken as 1) and its
// output's name, unit and decimals; none for a bill without inputs.
std::optional<BatchDoc> DrawBom(const document::DocFiles& files, const BatchDoc& doc, long bomId);
// The net quantity: produced less rejected.
void SetProduced(BatchDoc& doc, double qtyPrd, double qtyRej);
// The batch size: produced is the size × OpQty; an issue's lines (and its
// empty last line's 0) become IPQty × size.
void ApplyBatchSize(BatchDoc& doc, double batchSize);
// Leaving the net quantity: each line IPQty × net / OpQty.
void ApplyNetQty(BatchDoc& doc);
double BatchTotal(const BatchDoc& doc);

// ---- checks and save ----

inline constexpr const char* kBatchNoText = "Please Enter Batch No!";

// The checks before a save, in order, the batch number's question through
// confirm (a new document only); the date is fitted to the year beforehand.
document::Check CheckBatchNo(const document::DocFiles& files, const BatchDoc& doc, bool unitRequired,
                             const document::Confirm& confirm);

// A bill of material that leads back to a product on its own path, or
// nests too deep, cannot be exploded.
class BomCycle : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The inputs a batch of the bill consumes, level by level: the bill's inputs
// × size, then each input's own bill in force on the day × the input's
// quantity rounded whole (halves to even), on serial 1 with the batch number.
std::vector<document::AutoLine> ExplodeBatch(const db::Connection& cnMst, const document::DocScope& scope,
                                             const kv::Date& day, long bomId, double batchSize,
                                             const std::string& batchNo);

// The receipt's automatic issue (181, "Auto" series) of the explosion of
// its batch, inside the caller's transaction; an existing one is rewritten
// under its key and number.
void MakeAutoIssueBOM(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                      const BatchDoc& receipt, document::AutoDocKeys& keys);

// Saves the batch document in one transaction (no weighted average moves); a
// receipt under production setting "2" first also writes its automatic batch
// issue. Gives it as saved; the caller's copy stays as typed. Throws
// document::DocumentGone, document::ZeroDefinitionQty, BomCycle.
BatchDoc SaveIssueBOM(const document::DocFiles& files, const document::DocScope& scope,
                      const BatchDoc& typed);
BatchDoc SaveReceiptBOM(const document::DocFiles& files, const document::DocScope& scope,
                        const BatchDoc& typed, const std::string& pdnSet1);

// ---- load and delete ----

std::optional<BatchDoc> LoadPrdDocBOM(const document::DocFiles& files, const document::DocScope& scope,
                                      long key);
// Removes the document with every row its save wrote and a receipt's
// automatic issue; one transaction. A document already gone deletes nothing.
void DeletePrdDocBOM(const document::DocFiles& files, long key);

}  // namespace production
