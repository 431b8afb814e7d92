/*
 * Holds the rules of the processing dispatches: which settings and checks apply, how lines are
 * drawn from a BOM and rescaled, and how one typed value changes the rest of a line. The Put
 * functions work on a single DispatchLine in memory and recompute the values that hang on the
 * typed one. They and the checks answer with a Check, where an empty value means accepted.
 * TakeDispatchBom has to come before RescaleDispatch, which relies on the BOM quantities it leaves
 * in each line's pending. Deleting reverses the weighted rates and removes the dispatch under one
 * transaction.
 */
#include "stores/DispatchProcess.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/Boms.h"
#include "rules/Rates.h"
#include "rules/WeightedRates.h"
#include "rules/rows/DocumentRows.h"
#include "shell/LibFun01.h"

namespace stores {

namespace {

constexpr const char* kProcessStockTitle = "Stock control message";

// Rounds to two decimals with halves going away from zero: 0.125 becomes 12.5, then 13, then 0.13.
double RoundMoney(double v) { return std::round(v * 100) / 100; }

// A refusal without text, for an entry that is simply not taken or a question the user has just
// answered with no. It is still a value, so the caller sees the step as refused.
document::Refusal SilentRefusal() { return document::Refusal{.field = "Fg"}; }

// Decimals of a line's quantities: 2 where the product gives none.
long LineDecimals(std::string_view prdExt1) {
    // A result of zero counts as none given, so such a product gets 2 as well.
    const long d = QtyDecimals(prdExt1);
    return d > 0 ? d : 2;
}

std::string ShortUnitName(const db::Connection& cnMst, long unitId) {
    if (unitId <= 0) return {};
    return db::QueryText(cnMst, "SELECT UnitSName FROM UnitMst WHERE UnitId = ?", {unitId});
}

long SecondUnit(const db::Connection& cnMst, long prdId) {
    return db::QueryKey(cnMst, "SELECT Unit2Id FROM PrdMst WHERE PrdId = ?", {prdId});
}

// The output product's names, units, factor and decimals.
void TakeOutput(const db::Connection& cnMst, long prdId, BomBlock& b) {
    // When the product is gone from the master, the name, first unit and decimals keep what the
    // block already held.
    if (const auto p = masters::ProductById(cnMst, prdId)) {
        b.outputName = p->name;
        b.unit1 = ShortUnitName(cnMst, p->unitId);
        b.decimals = QtyDecimals(p->ext1);
    }
    b.unit2 = ShortUnitName(cnMst, SecondUnit(cnMst, prdId));
    b.conv = prdId > 0 ? UnitConvOf(cnMst, prdId) : 0;
}

void TakeSecondUnitOf(const db::Connection& cnMst, DispatchLine& l) {
    l.unit2Id = SecondUnit(cnMst, l.prdId);
    l.unit2Name = ShortUnitName(cnMst, l.unit2Id);
    l.unitConv = UnitConvOf(cnMst, l.prdId);
}

}  // namespace

int RateRequired(const document::DocFiles& files, const document::DocScope& scope, int docId) {
    // Only the first character of the setting counts. The value 2 has a meaning here:
    // ProcessChecks then drops the rate test, and PutProcessRate accepts a rate of zero.
    return static_cast<int>(kv::Val(ReadDocSet1(files, scope, docId).substr(0, 1)));
}

bool BomBlockShown(const document::DocFiles& files, const document::DocScope& scope, int docId) {
    const std::string set1 = ReadDocSet1(files, scope, docId);
    // The seventh character hides the block only when it is '0'; a setting too short to have one
    // shows it.
    return set1.size() < 7 || set1[6] != '0';
}

DispatchSwitches ProcessSwitches(const document::DocFiles& files, const db::Connection& cnSys,
                                 const document::DocScope& scope, int docId) {
    DispatchSwitches sw = ReadSwitches(files, cnSys, scope);
    sw.prodMode.clear();
    // With "0" the vendor stock kind cannot meet the outright refusal that CheckTypedIssue and
    // CheckConvertedIssue give for "1". CheckProcessStock sets the same value again, whatever
    // switches it is handed.
    if (docId == kVendorStock) sw.negStock = "0";
    return sw;
}

DispatchChecks ProcessChecks(int docId, int rateRequired) {
    // Each required entry ties a Dispatch member to the box it is typed in and the message for
    // leaving it empty. Vendor stock asks for the remark alone, other kinds for the order, LR,
    // vehicle and transport as well.
    DispatchChecks c;
    if (docId == kVendorStock) {
        c.required = {{&Dispatch::remark, "txtRmk", "Enter document remark."}};
        c.packs = false;
    } else {
        c.required = {{&Dispatch::orderNo, "TxtOrderNo", "Enter Order No."},
                      {&Dispatch::lrNo, "txtLRNo", "Enter LR No."},
                      {&Dispatch::vehNo, "txtVehNo", "Enter Vehicle No."},
                      {&Dispatch::transport, "TxtTnpt", "Enter Transport name."},
                      {&Dispatch::remark, "txtRmk", "Enter document remark."}};
    }
    c.value = rateRequired == 2 ? DispatchChecks::Value::None : DispatchChecks::Value::Rate;
    c.valueText = "Rate and Amount should not be zero";
    // CheckProcessStock checks the stock of these kinds as a step of its own.
    c.stockTest = false;
    return c;
}

BomBlock ReadBomBlock(const document::DocFiles& files, const Dispatch::Bom& bom) {
    BomBlock b;
    // The BOM and the output product are read independently, so a dispatch with an output product
    // but no BOM still gets its names, units and factor.
    if (bom.bomId > 0)
        if (const auto head = rows::Load<rows::BOM1>(files.cnMst, bom.bomId)) {
            b.bomNo = head->DocPref + std::to_string(head->DocNo);
            b.bomDate = head->DocDate.value_or(kv::Date{});
            b.refQty = head->OpQty;
        }
    if (bom.prdId > 0) TakeOutput(files.cnMst, bom.prdId, b);
    return b;
}

bool TakeDispatchBom(const document::DocFiles& files, long bomId, const kv::Date& date, Dispatch& d,
                     BomBlock& block) {
    // The BOM is tested in full before anything is changed: a missing key, head or input list
    // returns false with the dispatch and the block as they were.
    if (bomId <= 0) return false;
    const db::Connection& cnMst = files.cnMst;
    const auto head = rows::Load<rows::BOM1>(cnMst, bomId);
    if (!head) return false;
    std::vector<rows::BOM2> inputs = rows::LoadOf<rows::BOM2>(cnMst, bomId);
    if (inputs.empty()) return false;
    // A stable sort keeps inputs that share a SrNo in the order they were read.
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const rows::BOM2& a, const rows::BOM2& b) { return a.SrNo < b.SrNo; });

    d.bom = {.bomId = bomId,
             .prdId = head->OPPrdId,
             .qty = head->OpQty,
             .rate = GetPrtyRate(date, head->OPPrdId, 0, kPurchaseRate),
             .unit = head->BOM1Ext2.empty() ? "1" : head->BOM1Ext2.substr(0, 1)};
    // Read before qty2 is worked out, since the factor and decimals come from the block. Its
    // refQty is the same OpQty that bom.qty starts with, so the lines begin at a scale of one.
    block = ReadBomBlock(files, d.bom);
    d.bom.qty2 = AtDecimals(d.bom.qty * block.conv, block.decimals);

    d.lines.clear();
    for (const rows::BOM2& in : inputs) {
        DispatchLine l;
        l.srNo = in.SrNo;
        l.prdId = in.IPPrdId;
        if (const auto p = masters::ProductById(cnMst, in.IPPrdId)) {
            l.prdCode = p->code;
            l.prdName = p->name;
            l.decimals = LineDecimals(p->ext1);
        } else {
            l.decimals = 2;
        }
        // For a BOM line, pending is the input needed for refQty of output, not an open balance.
        // RescaleDispatch works from it, so it keeps the unrounded figure.
        l.pending = in.IPQty;
        l.qty = AtDecimals(in.IPQty, l.decimals);
        // A rate of zero becomes 1, as in LinesFromPicked.
        l.rate = in.Rate == 0 ? 1 : RoundMoney(in.Rate);
        l.amount = RoundMoney(in.IPQty * l.rate);
        l.unitId = in.IPUnitId;
        l.unitName = ShortUnitName(cnMst, in.IPUnitId);
        TakeSecondUnitOf(cnMst, l);
        l.qty2 = AtDecimals(l.qty * l.unitConv, l.decimals);
        d.lines.push_back(std::move(l));
    }
    return true;
}

// Takes a new output quantity and scales the inputs to it. Working from pending rather than the
// current qty keeps rounding from building up over repeated changes. With refQty 10, pending 4 and
// an output of 25, the line gets 25 * 4 / 10 = 10.
void RescaleDispatch(Dispatch& d, const BomBlock& block, double qty) {
    d.bom.qty = qty;
    d.bom.qty2 = AtDecimals(qty * block.conv, block.decimals);
    // Without a BOM the lines are no recipe and stay as they are; a refQty of zero would divide by
    // zero below.
    if (d.bom.bomId <= 0 || block.refQty == 0) return;
    for (DispatchLine& l : d.lines) {
        l.qty = AtDecimals(qty * l.pending / block.refQty, l.decimals);
        l.amount = RoundMoney(l.qty * l.rate);
        l.qty2 = AtDecimals(l.qty * l.unitConv, l.decimals);
    }
}

document::Check CheckTypedIssue(const DispatchSwitches& sw, double stock, double qty,
                                const document::Confirm& ask) {
    // The stock is rounded to two decimals before the test and an equal quantity passes: with a
    // stock of 10.004, issuing 10 is accepted and 10.01 is not.
    if (!sw.ChecksStock() || !(qty > RoundMoney(stock))) return std::nullopt;
    const std::string said =
        "The quantity you are issueing is more than balance Quantity " + FormatDec(stock, 2);
    // "1" refuses outright; with other values the user decides, and a yes lets the quantity
    // through.
    if (sw.negStock == "1") return document::Refuse("Fg", said, ui::vbInformation, kProcessStockTitle);
    const document::Refusal question{.field = "Fg",
                                     .text = said + "\rDo you want to allow negatie quantity?",
                                     .title = kProcessStockTitle,
                                     .icon = ui::vbYesNo + ui::vbQuestion};
    if (ask(question)) return std::nullopt;
    return SilentRefusal();
}

// Applies the same test as CheckTypedIssue to a quantity that came out of a unit conversion. The
// wording differs because the user typed the second unit and has to be shown the converted figure.
document::Check CheckConvertedIssue(const DispatchSwitches& sw, double stock, double qty,
                                    const document::Confirm& ask) {
    if (!sw.ChecksStock() || !(qty > RoundMoney(stock))) return std::nullopt;
    const std::string s = FormatDec(stock, 2);
    if (sw.negStock == "1")
        return document::Refuse("Fg",
                                "Sorry, pressently quantity in stock is " + s +
                                    " and quantity after conversion is " + FormatDec(qty, 2) +
                                    ", hence can not be issued!",
                                ui::vbInformation, kProcessStockTitle);
    const document::Refusal question{.field = "Fg",
                                     .text = "Pressently quantity in stock is " + s +
                                             " and quantity after conversion is " + kv::NumberToText(qty) +
                                             ".\rDo you want to issue more than stock?",
                                     .title = kProcessStockTitle,
                                     .icon = ui::vbYesNo + ui::vbQuestion};
    if (ask(question)) return std::nullopt;
    return SilentRefusal();
}

document::Check PutProcessQty(DispatchLine& l, double qty, bool linked) {
    // Written as a negated comparison so that zero and negative entries are both turned away
    // before the line changes.
    if (!(qty > 0)) return SilentRefusal();
    if (linked && qty > l.pending)
        return document::Refuse("Fg", "Quantity can not be more than balance quantity.", ui::vbInformation,
                                document::kValidationCap);
    // The first unit leads here: a quantity of 3 with a factor of 2.5 and a rate of 10 gives a
    // qty2 of 7.5 and an amount of 30.
    l.qty = AtDecimals(qty, l.decimals > 0 ? l.decimals : 2);
    l.qty2 = AtDecimals(l.qty * l.unitConv, l.decimals > 0 ? l.decimals : 2);
    l.amount = RoundMoney(qty * l.rate);
    return std::nullopt;
}

document::Check PutProcessQty2(DispatchLine& l, double qty2, bool convert, bool linked) {
    if (!(qty2 > 0)) return SilentRefusal();
    l.qty2 = AtDecimals(qty2, l.decimals > 0 ? l.decimals : 2);
    // Without a factor there is nothing to work the first unit out from.
    if (!convert || l.unitConv == 0) return std::nullopt;
    // The way back from the second unit: a qty2 of 10 with a factor of 4 gives a quantity of 2.5,
    // and at a rate of 8 an amount of 20. For a linked line the unrounded result is held against
    // the balance.
    const double qty = qty2 / l.unitConv;
    if (linked && l.pending < qty)
        return document::Refuse("Fg", "Sorry, Quantity is becoming more than balance after conversion.",
                                ui::vbInformation, kProcessStockTitle);
    l.qty = RoundMoney(qty);
    l.amount = RoundMoney(l.qty * l.rate);
    return std::nullopt;
}

document::Check PutProcessRate(DispatchLine& l, double rate, int rateRequired) {
    if (!(rate > 0) && rateRequired != 2) return SilentRefusal();
    l.rate = RoundMoney(rate);
    l.amount = RoundMoney(rate * l.qty);
    return std::nullopt;
}

document::Check PutProcessAmount(DispatchLine& l, double amount) {
    // The quantity must be above zero because the rate is found by dividing by it.
    if (!(amount > 0) || !(l.qty > 0)) return SilentRefusal();
    // The amount stays as typed and the rate absorbs the rounding: 100 over a quantity of 3 gives
    // a rate of 33.33, though 3 * 33.33 is only 99.99.
    l.rate = RoundMoney(amount / l.qty);
    l.amount = RoundMoney(amount);
    return std::nullopt;
}

document::Check CheckProcessLine(const DispatchLine& l, bool linked) {
    // A line without a product is an unused grid row and passes.
    if (l.prdId <= 0) return std::nullopt;
    if (l.amount < 0) return document::Refuse("Fg", "Amount should not be zero.");
    // The rate may also have moved through PutProcessAmount. A remark of blanks alone does not
    // count, because it is trimmed first.
    if (linked && l.rate != l.loadedRate && kv::Trim(l.remark).empty())
        return document::Refuse("Fg", "Please enter the remark.", ui::vbInformation,
                                document::kValidationCap);
    return std::nullopt;
}

document::Check CheckProcessStock(const document::DocFiles& files, const document::DocScope& scope,
                                  const Dispatch& d, const DispatchSwitches& sw,
                                  const document::Confirm& ask) {
    // Works on a copy, so the caller's switches stay as they were.
    DispatchSwitches kindSw = sw;
    if (d.head.docId == kVendorStock) kindSw.negStock = "0";
    return CheckStockBeforeSave(files, scope, d, kindSw, ask, " Quantity is becoming more than balance.");
}

void DeleteProcessDispatch(const document::DocFiles& files, const document::DocScope& scope, long key) {
    db::Connection& cn = files.cnTrn;
    db::Transaction t(cn);
    const auto sp = key > 0 ? rows::Load<rows::SP>(cn, key) : std::nullopt;
    if (!sp) return;
    // The moves are gathered first, because the detail rows they are built from go with
    // DeleteDispatch.
    std::vector<WTLine> moves;
    // Only these kinds put their quantities into the weighted rates.
    if (sp->DocId == kDispatchProcess || sp->DocId == kVendorStock)
        for (const rows::SPDet& l : rows::LoadOf<rows::SPDet>(cn, key))
            if (l.Qty > 0)
                moves.push_back({sp->DocDate.value_or(kv::Date{}), l.PrdId, WTMove::IssueUndone, l.Qty});
    DeleteDispatch(files, scope, key);
    // Comes before the Commit so that the reversed rates and the removed dispatch are stored
    // together.
    if (!moves.empty()) UpWTRates(cn, moves);
    t.Commit();
}

}  // namespace stores
