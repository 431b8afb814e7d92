#pragma once
// Issues of material to production (179) and receipts of products from
// production (180) as plain documents: lines with produced, rejected and
// accepted quantities, extra-field values and the keys of what the save
// posted. The quantity control, the checks before a save and the save live
// here; the window only maps its controls to and from the document.
#include <optional>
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

inline constexpr int kIssueToPdn = 179;
inline constexpr int kReceiptFromPdn = 180;

struct PdnLine {
    long srNo = 0;
    std::string prdCode, prdName;
    double qty = 0;  // issued or produced
    std::string unitName;
    double rejQty = 0, accQty = 0;  // a receipt's; an issue accepts what it issues
    double rate = 0, amount = 0;
    std::string remark;
    long prdId = 0, unitId = 0;
    double savedAcc = 0;  // accepted as last saved

    friend bool operator==(const PdnLine&, const PdnLine&) = default;
};

struct PdnDoc {
    document::DocHead head;
    std::string remark;
    std::vector<PdnLine> lines;
    std::vector<document::ExtraField> extras;
    // What the save posted: stock and work-in-progress headers with their
    // cross-references (0: none), and a receipt's automatic issue.
    long sf1Id = 0, psf1Id = 0, mdlStockId = 0, mdlWipId = 0;
    document::AutoDocKeys autoIssue;
    // Made by another document (the destination of a System tie of its kind):
    // neither edited nor deleted here.
    bool autoDoc = false;

    bool IsReceipt() const { return head.docId == kReceiptFromPdn; }
    friend bool operator==(const PdnDoc&, const PdnDoc&) = default;
};

// The company's switches the window reads at load.
struct PdnSettings {
    bool unitRequired = false;
    std::string pdnSet1;    // Set1 of SysSet: production system, ...
    char stockCheck = '0';  // NewRes1 character 8
    char quotaCheck = '0';  // NewRes1 character 19
};
PdnSettings ReadPdnSettings(const document::DocFiles& files, const db::Connection& cnSys,
                            const document::DocScope& scope);

// ---- quantity control of a line ----

// What a line's quantity is held to: the stock it may issue and the month's
// issues of its product against its monthly allowance (PrdMinLevel), both
// with the document's own saved quantities given back and its earlier lines
// of the product taken off.
struct IssueFigures {
    double balance = 0;  // to two decimals
    double allowed = 0, issued = 0;
};
IssueFigures LineFigures(const document::DocFiles& files, const document::DocScope& scope, const PdnDoc& doc,
                         std::size_t line);

// The stock check (issues only), the refusal of a quantity not above 0, then
// the monthly quota, each as the settings say; questions go to confirm. A
// declined question is a refusal without text.
document::Check CheckIssueQty(const IssueFigures& f, int docId, double qty, const PdnSettings& s,
                              const document::Confirm& confirm);
// The line after an accepted quantity: rejected at least 0, accepted and amount.
void AcceptQty(PdnLine& l, double qty);
double DocTotal(const PdnDoc& doc);

// A receipt line's proposed rate: the net rate of the product's newest
// purchase order or requisition line; 0 when it was never ordered.
double ProposedReceiptRate(const document::DocFiles& files, const document::DocScope& scope, long prdId);

// ---- checks and save ----

// The checks before a save, in order: the first refusal, or none. The date is
// fitted to the year by the window beforehand.
document::Check CheckPdnDoc(const PdnDoc& doc, const PdnSettings& s);

// Saves the document in one transaction: header and lines, stock and
// work-in-progress movements (a receipt consumes the inputs of its products'
// bills in force for what it produced), extra values, cross-references, a
// receipt's automatic issue when the production setting asks for it, and the
// weighted average rates. Gives it as saved; the caller's copy stays as
// typed. A taken number moves to the series' next. Throws document::DocumentGone
// for an edit of a document deleted meanwhile, document::ZeroDefinitionQty for a
// bill without an output quantity.
PdnDoc SavePdnDoc(const document::DocFiles& files, const document::DocScope& scope, const PdnDoc& typed,
                  const std::string& pdnSet1 = {});

// ---- the automatic issue of a receipt ----

// Set1 asks a receipt for its automatic issue: inputs consumed automatically
// ("2" first) or the automatic by-product option ("1" sixth).
bool ReceiptMakesAutoIssue(const std::string& pdnSet1);
// Writes the issue (179, "Auto" series, no party) of the inputs the bills in
// force on the receipt's date call for, for all each line produced, under the
// line's serial and remark; without any, a header without lines. An existing
// issue is rewritten under its key and number. Inside the caller's transaction.
void MakeReceiptAutoIssue(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                          const PdnDoc& receipt, document::AutoDocKeys& keys);

// ---- load and delete ----

inline constexpr const char* kAutoDocText =
    "This is automatic generated entry, hence can not be edited or deleted manually.";

// The saved document of the key with its lines in serial order, extra values
// and the keys its save and delete need; none when it is gone. An issue's
// accepted quantity is what it issued.
std::optional<PdnDoc> LoadPdnDoc(const document::DocFiles& files, const document::DocScope& scope, long key);

// The refusal of a delete by the link definitions of the kind; none when allowed.
std::optional<std::string> PdnDeleteRefusal(const document::DocFiles& files, const document::DocScope& scope,
                                            int docId, long key);

// Removes the document with every row its save wrote, a receipt's automatic
// issue with it, and takes its quantities back out of the weighted average
// rates; one transaction. A document already gone deletes nothing.
void DeletePdnDoc(const document::DocFiles& files, const document::DocScope& scope, long key);

}  // namespace production
