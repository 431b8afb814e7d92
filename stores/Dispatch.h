#pragma once
// The dispatch for sale and the issue to departments as a plain document: the
// head (a department takes the party's place for the issue), the buyer's
// papers, typed lines, the extra-field values and the keys its save posted.
// Numbering over the shared dispatch series, the load, the company switches
// and the rules of a line's quantity, rate, amount and stock live here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/AutoDocs.h"
#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "rules/SeriesRows.h"
#include "shell/Notices.h"
#include "stores/GoodsReceipt.h"

namespace stores {

inline constexpr int kDispatchSale = 128;
inline constexpr int kIssueToDept = 209;
inline constexpr int kDispatchProcess = 130;
inline constexpr int kVendorStock = 219;  // opening stock with a vendor
inline constexpr int kProcessReturn = 173;
inline constexpr int kRejection = 156;
inline constexpr int kReturnable = 158;
inline constexpr int kResale = 131;
inline constexpr int kChargeable = 157;
inline constexpr int kLineRejection = 152;
inline constexpr int kOnLoan = 159;

struct DispatchLine {
    long srNo = 0;
    std::string prdCode, prdName;
    double stock = 0;  // closing stock shown when the product was put on the line
    double packs = 0;  // ArtNo
    std::string packName;
    double qty = 0;
    std::string unitName;
    double rate = 0, amount = 0;
    std::string remark;  // PrdExt3
    long prdId = 0, unitId = 0, packId = 0;
    long lnkNew1Id = 0;  // the offer a line drawn from links came from
    double pending = 0;  // what that offer still had; a processing line laid from a bill: its input quantity
    double loadedRate = 0;  // the rate as loaded or linked
    std::string removal;    // reason for removal, RgEntNo
    // Processing: the quantity in the product's second unit, that unit and its
    // factor, and the product's quantity decimals.
    double qty2 = 0;
    long unit2Id = 0;
    std::string unit2Name;
    double unitConv = 0;
    long decimals = 0;
    double openedQty = 0;  // the saved quantity of a reopened line; 0 for a line entered since
    long lnkSPDetId = 0;   // process return: the source document's line it was loaded from

    friend bool operator==(const DispatchLine&, const DispatchLine&) = default;
};

struct Dispatch {
    document::DocHead head;  // partyId: the party, or the department of an issue
    std::string partyCode;   // the party's or the department's code
    std::string orderNo;
    kv::Date orderDate;
    std::string invNo;
    kv::Date invDate;
    std::string lrNo;
    kv::Date lrDate;
    std::string vehNo, transport, remark;
    // Process return and rejection: the challan quoted; the rejection's type in IssTime.
    std::string dcNo;
    kv::Date dcDate;
    std::string issTime = "00:00";
    // Dispatch for processing: the bill of material whose output comes back.
    struct Bom {
        long bomId = 0, prdId = 0;
        double qty = 0, qty2 = 0, rate = 0;
        std::string unit = "1";  // the unit the bill counts its output in: "1" first, "2" second

        friend bool operator==(const Bom&, const Bom&) = default;
    } bom;
    std::vector<DispatchLine> lines;
    std::vector<ExtraField> extras;
    long sf1Id = 0, mdlDefMId = 0, lnkTrn1Id = 0;
    // The link definition the lines were drawn under (built from links only).
    long agQDefId = 0;
    // The automatic production documents its save made: receipt (180) and issue (179).
    document::AutoDocKeys autoReceipt, autoIssue;

    friend bool operator==(const Dispatch&, const Dispatch&) = default;
};

// "GDN For Sales" and the captions of the kinds that carry their own.
std::string DispatchCaption(int docId);

// ---- numbering over the shared series ----

// The next number of the prefix: over every kind of the series when the kind
// is in it, else over the kind alone.
long NextDispatchNo(const document::DocFiles& files, const document::DocScope& scope, int docId,
                    std::string_view prefix);
// The dispatch of the kind, prefix and number with lines; 0 when none.
long FindDispatch(const document::DocFiles& files, const document::DocScope& scope, int docId,
                  std::string_view prefix, long docNo);
// Whether another ticked kind already carries the prefix and number.
bool NumberInOtherKind(const document::DocFiles& files, const document::DocScope& scope, int docId,
                       std::string_view prefix, long docNo);

// The names of the parties whose accounts belong to the open year.
std::vector<std::pair<std::string, long>> PartiesOfYear(const db::Connection& cnMst, int newId, int oldId);

// ---- the company's switches ----

struct DispatchSwitches {
    std::string prodMode;  // "2" automatic issue, "3" also automatic receipt; "0" or "" none
    std::string negStock;  // "0" allow negative stock, "1" refuse, "2" ask
    int rateSrc = 0;       // the rate source of the product lists ("7" sales order)
    // Production mode "3" checks no stock anywhere.
    bool ChecksStock() const { return prodMode != "3" && (negStock == "1" || negStock == "2"); }
};
DispatchSwitches ReadSwitches(const document::DocFiles& files, const db::Connection& cnSys,
                              const document::DocScope& scope);

// Rate and amount columns shown: Set1 of the kind's document settings does not start with "2".
bool RateColumnsShown(const document::DocFiles& files, const document::DocScope& scope, int docId);

// ---- the load ----

std::optional<Dispatch> LoadDispatch(const document::DocFiles& files, const document::DocScope& scope,
                                     long key);

// ---- a line ----
// Each takes a typed value into the line and works out the amount or rate; a
// refusal leaves the line as it was (without text: refused silently).

document::Check PutDispatchQty(DispatchLine& l, double qty, bool linked);
document::Check PutDispatchRate(DispatchLine& l, double rate);
document::Check PutDispatchAmount(DispatchLine& l, double amount);
// The process return (173) and the notes of its design: whether a typed
// quantity is held against the stock (the return by the stock control, the
// others always), and the quantity taken: above that stock the return
// refuses ("1") or asks ("2"), the others always refuse; then a linked line's
// pending balance. Rates stay as they are.
bool ReturnReadsStock(int docId, const DispatchSwitches& sw);
document::Check PutReturnQty(DispatchLine& l, int docId, const DispatchSwitches& sw, double stock, double qty,
                             bool linked, const document::Confirm& ask);
// The check when the user leaves a line.
document::Check CheckDispatchLine(const DispatchLine& l, bool linked);
// The process return's and the rejection's check of a line left: a product
// needs a quantity (the chargeable note: an amount), and a linked line whose
// rate changed a remark.
document::Check CheckReturnLine(const DispatchLine& l, bool linked, bool byAmount = false);

// ---- stock ----

// The stock a line of the dispatch may issue of the product: closing stock at
// the date less otherQty, with the dispatch's own saved issue given back.
double DispatchStock(const document::DocFiles& files, const document::DocScope& scope, const Dispatch& d,
                     long prdId, double otherQty);
// The check of a typed quantity against that stock; a question goes to ask.
document::Check CheckIssueQty(const DispatchSwitches& sw, const std::string& prdName, double stock,
                              double qty, const document::Confirm& ask);
// Every line before the save, each against the stock less the earlier lines
// of its product; the refusal names its line.
// overBalance ends the refusal of a drawn line beyond its balance.
document::Check CheckStockBeforeSave(
    const document::DocFiles& files, const document::DocScope& scope, const Dispatch& d,
    const DispatchSwitches& sw, const document::Confirm& ask,
    std::string_view overBalance = " Quantity is becoming more than balance quantity of based document.");

// ---- product entry ----

// The rate a line proposes for a product put on it by name: with rate source
// 7 and Enter the latest sales order's rate, else the party's sales rate.
double ProposedRate(const document::DocFiles& files, const document::DocScope& scope, const kv::Date& date,
                    long prdId, long partyId, int rateSrc, bool byEnter, const Tell& tell);

}  // namespace stores
