#pragma once
// The sales order as a plain document: its head, the header fields, typed
// lines, terms, extra-field values and the key of its drawn-documents header;
// its numbering, the series, the settings its window reads and its loader.
// The window only maps its controls to and from it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/core/DocNumbers.h"
#include "document/core/DocScope.h"
#include "rules/SeriesRows.h"

namespace orders {

inline constexpr int kSalesOrder = 1;
inline constexpr int kPurchaseOrder = 2;
inline constexpr document::DocTable kSPOrd{"SPOrd", "SPOrdId"};
// The class of orders in the link and extra-field tables.
inline constexpr const char* kOrderClass = "2";

struct OrderLine {
    long srNo = 0;
    std::string prdCode, prdName, unitName;
    double qty = 0;  // -1: an open line
    double rate = 0, add1Rate = 0, add1Val = 0, amount = 0, disc1Rate = 0, disc1Val = 0, edRate = 0,
           edVal = 0, subTotal = 0;
    std::string taxType;  // "VAT", "CST" or empty
    double sTaxRate = 0, sTaxVal = 0, total = 0;
    long unitId = 0, prdId = 0;
    long lnkNew2Id = 0, lnkNew1Id = 0;  // the offer a line drawn from links came from
    double pending = 0;                 // what that offer still had
    // A purchase order line's packing, cesses on the duty, duty kind and remark.
    double packRate = 0, packVal = 0, ecRate = 0, ecVal = 0, hecRate = 0, hecVal = 0;
    std::string dutyKind;  // "Excise" or "ST" as shown
    std::string dutyFlag;  // "0" excise, "1" service tax
    std::string remark;

    friend bool operator==(const OrderLine&, const OrderLine&) = default;
};

struct OrderTerm {
    long termId = 0;
    std::string name;  // empty once the term is gone from the master
    std::string value;

    friend bool operator==(const OrderTerm&, const OrderTerm&) = default;
};

// One extra field of the order kind and the order's value for it.
struct OrderExtra {
    long fieldId = 0;
    std::string name;
    std::string valid;  // the check code "0" to "4"
    std::string value;

    friend bool operator==(const OrderExtra&, const OrderExtra&) = default;
};

struct SalesOrder {
    document::DocHead head{.docId = kSalesOrder};  // partyId: the account
    long grpId = 0;
    long customerId = 0;
    std::string jobWork, colour;
    std::string ordType = "1";  // "1" BO, "2" SC
    std::optional<kv::Date> effDate;
    long exGoodsId = 0;
    std::string chapter;  // Ext1
    std::string remarks;
    bool open = false;  // OrdIsOpen "1"
    double etRate = 0, etVal = 0, docAmt = 0;
    std::vector<OrderLine> lines;
    std::vector<OrderTerm> terms;
    std::vector<OrderExtra> extras;
    long agQDefId = 0;
    long lnkTrn1Id = 0;  // the order's own drawn-documents header
    // The stored order's digest when it was loaded: an edit saved after
    // another desk changed the order is refused (0: not checked).
    std::uint64_t stamp = 0;

    friend bool operator==(const SalesOrder&, const SalesOrder&) = default;
};

// The orders of the kind in the open year; found only with lines.
document::DocKind OrderDocs(const document::DocScope& scope, int docId);

// The settings the order window reads once: Set1 of the sales invoice's
// document settings (161 before 165).
struct OrderSettings {
    bool zeroDutyAllowed = false;   // position 10 "1"
    int addMethod = 0;              // position 22: 1 % of qty, 2 % of qty x rate, 3 qty x rate
    bool noDocumentNumber = false;  // position 47 "1"
};
OrderSettings ReadOrderSettings(const db::Connection& cnSet, int newId);

// The prefix of the kind's newest order of the year; empty when there is none.
std::string LatestOrderPrefix(const document::DocFiles& files, const document::DocScope& scope, int docId);
// The series walked by the up and down buttons, ascending by key: the
// prefix's orders, or every order of the year for an empty prefix.
std::vector<series::SeriesRow> OrderSeries(const document::DocFiles& files, const document::DocScope& scope,
                                           int docId, std::string_view prefix);
// The order whose prefix followed by its number reads as the text ("so/12"),
// trimmed and in any case, among the kind's orders of the open year; 0 when none.
long FindOrderByText(const document::DocFiles& files, const document::DocScope& scope, int docId,
                     std::string_view text);
// The distinct chapter headings of the year's orders of any kind.
std::vector<std::string> ChapterHeadings(const document::DocFiles& files, const document::DocScope& scope);
// The terms of the term master by name, with their keys.
std::vector<std::pair<std::string, long>> TermList(const db::Connection& cnMst);
// The kind's extra-field definitions, values empty.
std::vector<OrderExtra> OrderExtraFields(const db::Connection& cnMst, int newId, int docId);

// The order of the key with its lines, terms, extra values and drawn header;
// nothing for an order without lines, which cannot be shown.
std::optional<SalesOrder> LoadOrder(const document::DocFiles& files, const document::DocScope& scope,
                                    long key);

// The digest of the stored order's header, lines and terms (SalesOrder::stamp).
std::uint64_t OrderStamp(const db::Connection& cnTrn, long key);

// A line's amount, subtotal and total from its stored figures; an open line's are 0.
void WorkOutShownAmounts(OrderLine& line);

}  // namespace orders
