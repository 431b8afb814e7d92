/*
 * Takes apart and builds the tax code text of document lines, where the document kind decides
 * whether the last digit belongs to the type. LineTaxType holds the reading rule, and
 * LineTaxTypeText and the SQL function taxtype go through it. The server body states the same rule
 * again in SQL, so a change to one needs the same change in the other.
 */
#include "rules/TaxType.h"

#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/JetFunctions.h"

namespace {
constexpr int kPurchaseInvoice = 170;
}  // namespace

TaxCodeKind TaxCodeKindOf(int docId) {
    return docId == kPurchaseInvoice ? TaxCodeKind::TypeAndMark : TaxCodeKind::WholeCode;
}

int LineTaxType(std::string_view stored, TaxCodeKind kind) {
    const std::string text = kv::Trim(stored);
    if (text.empty()) return 0;
    if (kind == TaxCodeKind::WholeCode) return static_cast<int>(kv::Val(text));
    // A lone character is taken to hold no type: "121" gives 12, "1" gives 0.
    return text.size() < 2 ? 0 : static_cast<int>(kv::Val(text.substr(0, text.size() - 1)));
}

std::string LineTaxTypeText(int docId, std::string_view stored) {
    const int type = LineTaxType(stored, TaxCodeKindOf(docId));
    return type == 0 ? std::string() : std::to_string(type);
}

void AddTaxTypeFunction() {
    // On the server: the same reading of the code, Val's truncated to a whole number.
    static const std::string serverBody =
        "SELECT CASE WHEN n = 0 THEN '' ELSE n::text END FROM ("
        "SELECT CASE WHEN trunc(kvfn.val($1)) <> " +
        std::to_string(kPurchaseInvoice) +
        " THEN trunc(kvfn.val(t))::bigint "
        "WHEN pg_catalog.length(t) < 2 THEN 0 "
        "ELSE trunc(kvfn.val(pg_catalog.substr(t, 1, pg_catalog.length(t) - 1)))::bigint END AS n "
        "FROM (SELECT pg_catalog.btrim($2, ' ') AS t) c) n";
    // Arguments arrive as text, so the document kind goes through Val first.
    db::AddTextFunction(
        "taxtype", 2,
        [](const std::vector<std::string>& a) {
            return LineTaxTypeText(static_cast<int>(kv::Val(a[0])), a[1]);
        },
        serverBody.c_str());
}

// A result of 0 can also mean a code too short to hold a mark.
int LineExciseMark(std::string_view stored) {
    const std::string text = kv::Trim(stored);
    return text.size() < 2 ? 0 : static_cast<int>(kv::Val(text.substr(text.size() - 1)));
}

const char* LineTaxKindName(long code) {
    for (const auto& [text, c] : kLineTaxKinds)
        if (c == code) return text;
    return "";
}

std::string PurLineTaxCode(int type, bool excise) {
    // Type 12 under sales tax gives "121"; a negative type is written as 0.
    return std::to_string(type > 0 ? type : 0) + (excise ? "0" : "1");
}
