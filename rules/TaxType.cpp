#include "rules/TaxType.h"

#include <string>

#include "platform/base/Text.h"

TaxCodeKind TaxCodeKindOf(int docId) {
    constexpr int kPurchaseInvoice = 170;
    return docId == kPurchaseInvoice ? TaxCodeKind::TypeAndMark : TaxCodeKind::WholeCode;
}

int LineTaxType(std::string_view stored, TaxCodeKind kind) {
    const std::string text = kv::Trim(stored);
    if (text.empty()) return 0;
    if (kind == TaxCodeKind::WholeCode) return static_cast<int>(kv::Val(text));
    return text.size() < 2 ? 0 : static_cast<int>(kv::Val(text.substr(0, text.size() - 1)));
}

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
    return std::to_string(type > 0 ? type : 0) + (excise ? "0" : "1");
}
