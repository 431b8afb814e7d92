#pragma once
// The bill-wise part of a document save, decided before the save begins:
// which party accounts lose what the document did there (Reverse) and which
// get their open items settled (Adjust), in the order they run. Gather asks
// the user for each allocation while nothing is locked; Apply runs the steps
// inside the save's transaction once the document's number and voucher key
// are final.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "billwise/BillWise.h"

namespace billwise {

struct Step {
    enum Kind { Reverse, Adjust } kind = Adjust;
    BwDoc doc;              // with the number typed; Apply puts the final number and key in
    int status = 1;         // of an Adjust: 1 new, 2 edit
    bool negative = false;  // an edit that fell below what others adjusted: SaveNegative
    std::optional<AdjResult> result;
};
using Plan = std::vector<Step>;

// Whether the account's open items are settled bill-wise: not a cash, bank,
// income, expense, sales or purchase account.
bool TakesBillWise(const db::Connection& cnMst, std::int64_t actId);

// Adds the reversal of doc's account, once per account.
void AddReverse(Plan& plan, const BwDoc& doc);
// Adds the adjustment of doc (status 1 new, 2 edit).
void AddAdjust(Plan& plan, const BwDoc& doc, int status);

// The plan of a document on one party (a bill, an invoice): when an edit moved
// it from formerParty, that party's adjustments go first; then the party's own.
// Accounts that are not settled bill-wise take no step.
Plan PartyPlan(const db::Connection& cnMst, const BwDoc& doc, bool isNew, std::int64_t formerParty = 0);

// The plan of a caller that shows nothing: doc adjusted as listed (status 1
// new, 2 edit), the allocation pre-made from the oldest item.
Plan AsListed(const db::Connection& cnMst, const db::Connection& cnTrn, const BwDoc& doc, int status);

// The allocation the user is asked for; nothing when the listing was closed
// without accepting it.
using Ask = std::function<std::optional<AdjResult>(const Listing&)>;

// The allocation of a listing the user closed without accepting it: nothing
// against other items, the document's whole amount stays its own open item.
AdjResult OnAccount(Listing l);

// Lists every Adjust step as the save will meet it (the earlier steps applied
// and rolled back) and asks for its allocation; a closed listing keeps its
// amount on account. An edit that fell below what others adjusted is marked
// negative without asking. Reads only.
void Gather(const db::Connection& cnMst, db::Connection& cnTrn, Plan& plan, const Ask& ask);

// Runs the steps inside the caller's transaction, for the document as saved.
void Apply(const db::Connection& cnMst, db::Connection& cnTrn, const Plan& plan, std::int64_t docNo,
           std::int64_t file1Id);

}  // namespace billwise
