#pragma once
// The account voucher a document posts: its header (File1) and lines (File2,
// with File3 for a person behind a line), written inside the document's save
// transaction. One writer of voucher headers for every document; an invoice's
// lines come from a plan of tagged parts, each found again by its tag when
// the voucher is written anew.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocScope.h"
#include "rules/Accounts.h"

namespace db {
class Connection;
}

namespace document {

inline constexpr long kRoundOffAccount = 26, kRoundOffGroup = 8;

// ---- the header ----

// File1 of a document's voucher. The kept fields stay as the held row has
// them when not given (an added row has them 0).
struct VoucherHead {
    int docId = 0;
    std::string docPref;
    long docNo = 0;
    kv::Date docDate;
    std::string docTime = "00:00";
    long grpId = 0, actId = 0;
    std::string effect;  // the header account's: "1" debit, "2" credit
    double amount = 0;
    std::string remark, chqNo;
    std::optional<kv::Date> chqDate;
    long drawnBank = 0;
    std::optional<int> locId, linkId, costId;
    std::optional<long> userId;
    int sManId = 0;
};

// What a header writer does with a key whose row is gone, and with a new
// voucher's number that another desk took meanwhile.
struct HeadRules {
    bool refuseGone = false;  // DocumentGone instead of adding the row afresh
    bool freeNumber = false;  // a taken number gives way to the next of the prefix
};

// Found by file1Id or added with a new key (prefix and number only then);
// gives its key. The number an added voucher was saved under comes back in head.
long WriteVoucherHead(db::Connection& cnTrn, const DocScope& scope, VoucherHead& head, long file1Id,
                      const HeadRules& rules = {});

// ---- plain lines ----

// One File2 line; with a person, the File3 row behind it.
struct VoucherLine {
    long grpId = 0, actId = 0;
    std::string effect;
    double amount = 0;
    std::optional<kv::Date> chqDate;
    long personId = 0;
    std::string remark;  // the line's own, not the person's
};
// Adds the line; gives its File2 key.
long AddVoucherLine(db::Connection& cnTrn, long file1Id, const VoucherLine& line);
// Removes the voucher's lines and the persons behind them.
void DeleteVoucherLines(db::Connection& cnTrn, long file1Id);

// ---- an invoice's lines from tagged parts ----

// Which side the party is on: a sales bill debits it, a purchase invoice
// credits it and mirrors every other effect.
enum class VoucherSide { Sales, Purchase };

struct VoucherPart {
    PostingComponent what{};
    const char* effect = "2";  // as on a sales bill
    double amount = 0;
    long actId = 0;  // 0: the amount stays in the main line
};

struct VoucherPlan {
    VoucherSide side = VoucherSide::Sales;
    long mainAct = 0, mainGrp = 0;  // the account of the untagged line
    double main = 0;                // what the main line carries
    double roundOff = 0;            // the document's round-off
    bool roundOffLine = false;
    std::vector<VoucherPart> parts;  // in the order new lines are added

    // The part of that component; added (sales effect "2") when the plan has none.
    VoucherPart& Part(const PostingComponent& what);
    double Amount(const PostingComponent& what) const;
};

// The parts of an invoice with their sales-side effects and no amounts:
// discount, VAT, C.S.T., tax 5, excise, education cess, higher education cess,
// insurance, add-other and less-other.
std::vector<VoucherPart> InvoiceParts();

// A line's sales tax onto its part by the line's tax kind (VAT, C.S.T. or
// tax 5); the other kinds stay in the main line.
void AddLineTax(VoucherPlan& plan, int taxKind, double amount);

// What the document adds to the parts' amounts (already summed from its lines).
struct VoucherDoc {
    int docId = 0;
    kv::Date docDate;
    double net = 0, roundOff = 0;
    double sTaxVal = 0;  // footer tax counted as a component
    double etVal = 0;    // footer cess on the footer excise
};

// Rounds the parts, then takes the round-off and every part the definition in
// force names a ledger for out of the main line (the net).
void SettleVoucherPlan(const db::Connection& cnSet, const DocScope& scope, const VoucherDoc& doc,
                       VoucherPlan& plan);

// File2: the lines, each found again by its tag and updated, deleted or added.
void WriteVoucherLines(db::Connection& cnTrn, const db::Connection& cnMst, const DocScope& scope,
                       long file1Id, const VoucherPlan& plan);

// ---- a document's voucher ----

inline constexpr const char* kUnbalancedVoucherText =
    "The debit and credit of the voucher do not agree. The document is not saved.";

// What the voucher of file1Id as stored debits more than it credits: its
// header's amount on the header's effect and every line's on its own; 0 when
// it balances.
double VoucherDifference(const db::Connection& cnTrn, long file1Id);

// The one posting of a document: its voucher header (the party debited on
// the sales side, credited on the purchase side) and its lines from the
// parts, in the caller's transaction; gives the voucher's key. Refused with
// kUnbalancedVoucherText when the voucher as written does not balance to the
// paisa: the caller's transaction then rolls it back with the rest.
long PostDocument(db::Connection& cnTrn, const db::Connection& cnMst, const DocScope& scope, VoucherHead head,
                  long file1Id, const VoucherPlan& parts);

// The amount of the voucher's line of that tag (its first); none without one.
std::optional<double> TaggedLineAmount(const db::Connection& cnTrn, long file1Id, std::string_view tag);

// The footer discount a purchase invoice keeps only in its voucher: its
// discount line less the lines' own discounts; 0 without that line.
double VoucherFooterDiscount(const db::Connection& cnTrn, long file1Id, double lineDiscounts);

}  // namespace document
