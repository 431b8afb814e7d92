/*
 * Packs and unpacks the codes that master rows hold as characters at fixed positions, and picks
 * new account ids. Readers give 0 or false for text that is too short, and writers rebuild their
 * own leading characters and carry the rest over.
 */
#include "rules/Masters.h"

#include <algorithm>

#include "platform/db/Recordset.h"

namespace {

// Numeric value of a fixed run of characters: 0 unless they are all digits.
int Digits(std::string_view text, std::size_t pos, std::size_t len) {
    // This test also keeps substr from throwing on a short string.
    if (pos + len > text.size()) return 0;
    int value = 0;
    for (char c : text.substr(pos, len)) {
        // One bad character voids the whole field: "1A" reads as 0, not 1.
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::int64_t NextAccountId(std::int64_t highestActId) {
    // A highest id of 12 gives 31, and 45 gives 46.
    return std::max(highestActId + 1, kLastReservedAccountId + 1);
}

bool IsTradingGroup(std::string_view actGrpExt) { return !actGrpExt.empty() && actGrpExt.front() == '1'; }

std::string WithTradingGroup(std::string_view actGrpExt, bool trading) {
    std::string ext(trading ? "1" : "0");
    if (!actGrpExt.empty()) ext.append(actGrpExt.substr(1));
    return ext;
}

PrdExt1Fields ReadPrdExt1(std::string_view prdExt1) {
    return {Digits(prdExt1, 0, 2), Digits(prdExt1, 2, 1), Digits(prdExt1, 3, 1)};
}

std::string WritePrdExt1(std::string_view oldPrdExt1, const PrdExt1Fields& fields) {
    // Out-of-range values are held to their width so the characters after
    // them never shift.
    const int type = std::clamp(fields.productType, 0, 99);
    // Type 7 with decimals 3 and 2 over an old "0100XY" gives "0732XY".
    std::string ext;
    ext += static_cast<char>('0' + type / 10);
    ext += static_cast<char>('0' + type % 10);
    ext += static_cast<char>('0' + std::clamp(fields.qtyDecimals, 0, 9));
    ext += static_cast<char>('0' + std::clamp(fields.rateDecimals, 0, 9));
    // An old value of four characters or fewer has no tail to keep.
    if (oldPrdExt1.size() > 4) ext.append(oldPrdExt1.substr(4));
    return ext;
}

void SetByProductQty(db::Recordset& bom3, double qty) {
    bom3["BPQty"] = 0;
    bom3["BPQty2"] = qty;
}

double ByProductQty(const db::Recordset& bom3) { return bom3.Get("BPQty2").ToDouble(); }
