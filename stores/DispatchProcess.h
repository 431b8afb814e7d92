#pragma once
// The dispatch for processing (130) and the opening stock lying with vendors
// (219): material sent to a job worker, often the inputs of one bill of
// material, in two units. What differs from the dispatch for sale: the bill's
// block and its rescaling, the line rules in two units, the stock questions'
// wording, no stock anywhere for 219, and the rates kept after a save or a
// delete. Both kinds file their offers under the definitions of 130.
#include <optional>
#include <string>
#include <vector>

#include "document/core/Refusal.h"
#include "stores/Dispatch.h"
#include "stores/DispatchSave.h"

namespace stores {

// The kind whose link definitions both kinds are offered, checked and deleted under.
inline constexpr int kProcessBaseKind = kDispatchProcess;

// ---- settings of the kind ----

// Character 1 of the kind's DocSet.Set1: 2 lets a rate of 0 through.
int RateRequired(const document::DocFiles& files, const document::DocScope& scope, int docId);
// Character 7 of the same: the bill-of-material block shows unless it is "0".
bool BomBlockShown(const document::DocFiles& files, const document::DocScope& scope, int docId);
// The stock control of the kind: none for the opening stock with vendors;
// production modes play no part here.
DispatchSwitches ProcessSwitches(const document::DocFiles& files, const db::Connection& cnSys,
                                 const document::DocScope& scope, int docId);
// The checks of the kind. The opening stock asks for no field it hides.
DispatchChecks ProcessChecks(int docId, int rateRequired);

// ---- the bill of material ----

// What the window shows of a dispatch's bill beside what the dispatch keeps:
// its number and date, the output's name, units, factor and decimals, and
// the output quantity its inputs are given for.
struct BomBlock {
    std::string bomNo;
    kv::Date bomDate;
    std::string outputName, unit1, unit2;
    double refQty = 0, conv = 0;
    long decimals = 0;
};
BomBlock ReadBomBlock(const document::DocFiles& files, const Dispatch::Bom& bom);

// The bill and one line per input (rate 0 taken as 1, the input quantity
// kept as the line's base); false, the dispatch as it was, for a bill that is
// gone or has no input.
bool TakeDispatchBom(const document::DocFiles& files, long bomId, const kv::Date& date, Dispatch& d,
                     BomBlock& block);
// The output quantity changed: every line's quantity is its input quantity
// scaled to it, and the second units follow. A bill of output 0 scales nothing.
void RescaleDispatch(Dispatch& d, const BomBlock& block, double qty);

// ---- a line ----

// The stock question of a typed quantity, and of one worked out from the second unit.
document::Check CheckTypedIssue(const DispatchSwitches& sw, double stock, double qty,
                                const document::Confirm& ask);
document::Check CheckConvertedIssue(const DispatchSwitches& sw, double stock, double qty,
                                    const document::Confirm& ask);
// Quantity: above 0, within the pending balance of a drawn line; the second
// unit and the amount follow.
document::Check PutProcessQty(DispatchLine& l, double qty, bool linked);
// The second unit's quantity; with convert (and a factor) the first unit's
// becomes it divided by the factor, which a drawn line's balance must hold.
document::Check PutProcessQty2(DispatchLine& l, double qty2, bool convert, bool linked);
document::Check PutProcessRate(DispatchLine& l, double rate, int rateRequired);
document::Check PutProcessAmount(DispatchLine& l, double amount);
// The check when the user leaves a line: only a negative amount is refused.
document::Check CheckProcessLine(const DispatchLine& l, bool linked);

// Every line against the stock before the save (none for 219), each against
// the stock less the earlier lines of its product; a drawn line within its balance.
document::Check CheckProcessStock(const document::DocFiles& files, const document::DocScope& scope,
                                  const Dispatch& d, const DispatchSwitches& sw,
                                  const document::Confirm& ask);

// ---- delete ----

// Deletes the dispatch in one transaction, its lines' issues taken back from
// the weighted rates; a failure rolls everything back and reaches the caller.
void DeleteProcessDispatch(const document::DocFiles& files, const document::DocScope& scope, long key);

}  // namespace stores
