/*
 * Classifies document kinds through a fixed table and checks DocIdDef codes against a fixed list.
 * The two sets of codes are separate and not interchangeable: JV stands in the table alone, JVCH
 * in the list alone.
 */
#include "rules/DocType.h"

#include <array>
#include <initializer_list>

#include "platform/base/Text.h"

namespace {

// The kinds point into arrays that live as long as kClasses because the table is initialised in
// place; assigning a braced list to a row later would leave it dangling.
struct ClassKinds {
    std::string_view code;
    std::initializer_list<std::int16_t> kinds;
};

// No kind stands in two rows.
const ClassKinds kClasses[] = {
    {"PURC", {1, 6, 8, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 143, 150, 151, 170}},
    {"SALE", {2,   5,   7,   87,  93,  104, 105, 106, 108, 110, 112, 114,
              116, 118, 120, 122, 124, 135, 141, 146, 148, 165, 186, 228}},
    {"GRN", {3, 9, 78, 88, 94, 125, 126, 127, 132, 166, 167, 168, 169, 172, 177}},
    {"GDN", {4, 10, 79, 89, 95, 128, 129, 130, 131, 133, 149, 156, 157, 158, 159, 164, 171, 173, 178}},
    {"SLRT", {11, 80, 90, 96, 142}},
    {"PRRT", {12, 81, 91, 97}},
    {"RCPT", {15, 67}},
    {"PMNT", {16, 68}},
    {"EXST", {52, 83, 101, 103}},
    {"SHST", {53, 82, 100, 102}},
    {"CSDP", {62}},
    {"CSWT", {63}},
    {"JV", {64, 69, 138, 139}},
    {"DRNT", {65, 70}},
    {"CRNT", {66, 71}},
    {"GDM", {72, 73}},
    {"BILL", {75, 76}},
    {"QTN", {77}},
    {"OPST", {84, 85, 98, 99}},
    {"IPRD", {179, 181}},
    {"RPRD", {180, 182}},
    {"ISSUE", {209}},
};

}  // namespace

// The first match ends the search: 67 gives RCPT, while 74 stands in no row and gives the empty
// class.
DocClass GetDocType(std::int16_t docId) {
    for (const auto& c : kClasses)
        for (auto kind : c.kinds)
            if (kind == docId) return DocClass(c.code);
    return DocClass();
}

bool IsKnownDocIdDefType(std::string_view code) {
    using namespace DocIdDefTypes;
    const std::string wanted = kv::Trim(code);
    // A constant added to DocIdDefTypes must be added here too, or its code counts as unknown.
    for (const auto* t :
         {&Sale, &Purchase, &SalesReturn, &PurchaseReturn, &ExcessStock, &ShortStock, &IssueToProduction,
          &ReceiptFromProduction, &DeliveryChallan, &GoodsReceipt, &Issue, &DebitNote, &CreditNote,
          &DebitNoteVoucher, &CreditNoteVoucher, &ReceiptVoucher, &PaymentVoucher, &JournalVoucher})
        if (kv::IEquals(t->code(), wanted)) return true;
    return false;
}
