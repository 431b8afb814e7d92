#pragma once
// The dispatch's checks before a save, its save, and its delete. The save and
// the delete each write in one transaction on cnTrn and throw on failure,
// leaving nothing behind; the window shows the one box of the outcome.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/Refusal.h"
#include "stores/Dispatch.h"

namespace stores {

// What the dispatch windows' checks differ in: who the document goes to, the
// header fields document validation asks for, and the line value that must
// be above zero.
struct DispatchChecks {
    std::string partyField = "TxtParty";
    std::string partyText = "Please select the party.";
    struct Required {
        std::string Dispatch::*field;
        const char* box;
        const char* text;
    };
    std::vector<Required> required;
    enum class Value { Amount, Rate, Qty, None };
    Value value = Value::Amount;
    const char* valueText = "Amount can not be zero.";
    // Pack count and method asked with the header fields (not where they are hidden).
    bool packs = true;
    // The line's quantity against the stock (the dispatch for sale only).
    bool stockTest = true;
};
// The checks of the dispatch for sale and of the issue to departments.
DispatchChecks SaleChecks(int docId);
// The checks of the process return (173), the rejection (156) and the
// variants of their design: the quantity is the line's value (the
// chargeable note's: its amount), no stock test.
DispatchChecks ReturnChecks(int docId);

// The checks before a save, in order; the first refusal ends them. A question
// of the stock control goes to ask. The date is fitted to the year beforehand.
document::Check CheckDispatch(const document::DocFiles& files, const document::DocScope& scope,
                              const Dispatch& d, const DispatchChecks& checks, bool headerRequired,
                              const DispatchSwitches& sw, const document::Confirm& ask);

// What the dispatch kinds' saves differ in; everything else they write alike.
struct DispatchSaveRule {
    int offeredAs = 0;           // the kind whose link definitions offer the dispatch
    bool department = false;     // the party is a department: no account groups
    bool stock = true;           // SF1/SF2, extra values and the cross-reference
    bool rates = true;           // else every rate and amount is stored as 0
    bool challan = false;        // DCNo and DCDate as typed, else empty and today
    bool process = false;        // the bill of material in the header, second units, SF2 without units
    bool returnLines = false;    // the process return's line columns, the source line among them
    bool stockUnitless = false;  // SF2 without units
    bool invoice = true;         // else BillNo empty and BillDate today
    bool typeInIssTime = false;
    bool rateUpdate = false;  // the weighted averages take the issue
    bool autoDocs = false;    // automatic production documents by the company's mode
    bool setsWorkDate = false;
};
DispatchSaveRule SaveRule(int docId);

// The automatic production documents a save makes, by the production mode
// and whether a line's product has a bill of material in force: none, the
// issue (179), the receipt (180) or both, issue first.
std::vector<int> AutoDocKinds(std::string_view prodMode, bool hasBom);
// Writes those documents of the dispatch inside the save's transaction; called
// under modes "2" and "3" even with no kinds, so that an earlier issue goes.
using AutoDocWriter =
    std::function<void(db::Connection& cnTrn, const document::DocFiles& files,
                       const document::DocScope& scope, Dispatch& d, const std::vector<int>& kinds)>;
// The shared writer of the automatic production documents.
void WriteDispatchAutoDocs(db::Connection& cnTrn, const document::DocFiles& files,
                           const document::DocScope& scope, Dispatch& d, const std::vector<int>& kinds);

// The automatic issue's stock question, asked with nothing held: a save run
// and rolled back finds the inputs the issue would take beyond stock; stock
// control "1" refuses the first, "2" asks each and No refuses. None where the
// kind makes no automatic documents or the company checks no stock.
document::Check CheckAutoIssueStock(const document::DocFiles& files, const document::DocScope& scope,
                                    const Dispatch& typed, const DispatchSwitches& sw,
                                    const document::Confirm& ask);

// Saves the dispatch as typed: header and lines, stock, offers, drawn links,
// extra values, its cross-reference and the automatic documents. A new
// dispatch whose number its series already holds takes the series' highest
// plus one. Gives it as saved (key, number, posted keys); the caller's copy
// stays as typed. Throws document::DocumentGone for an edit of a dispatch deleted
// meanwhile and links::LinkSourceGone for a drawn line whose offer is gone.
Dispatch SaveDispatch(const document::DocFiles& files, const document::DocScope& scope, const Dispatch& typed,
                      const DispatchSwitches& sw, const AutoDocWriter& autoDocs = WriteDispatchAutoDocs);

// The refusal of a later document's link definition to let the dispatch go.
std::optional<std::string> CanDeleteDispatch(const document::DocFiles& files, const document::DocScope& scope,
                                             int docId, long key);
// Deletes the saved dispatch with everything its save posted, its automatic
// documents included; nothing for a dispatch already gone.
void DeleteDispatch(const document::DocFiles& files, const document::DocScope& scope, long key);

}  // namespace stores
