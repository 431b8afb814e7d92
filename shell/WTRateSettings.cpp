/*
 * Keeps the table of document kinds behind the settings boxes and moves tick marks between those
 * boxes and the rows of WTRateDocSet. Reading and saving both walk the same static table, and a
 * box's index in it ties it to its tick in the array. A row is matched by DocId together with the
 * trimmed ERPDocType.
 */
#include "shell/WTRateSettings.h"

#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace {

bool Stored(const db::Connection& cnSet, int kind, const char* docClass) {
    db::Recordset rs;
    rs.Open(cnSet,
            "Select WTRateDocSetID from WTRateDocSet where DocId = ? and trim(ERPDocType) = ? order by "
            "WTRateDocSetID",
            {kind, docClass});
    return !rs.Eof() && rs[0].ToDouble() > 0;
}

}  // namespace

const std::array<WTRateBox, kWTRateBoxes>& WTRateBoxes() {
    // Order and docClass both matter: kind 2 stands in a "2" box and in a "3" box, so only the
    // class tells their rows apart. An entry left out would leave the last box with null texts.
    static const std::array<WTRateBox, kWTRateBoxes> boxes = {{
        {"Buying requision", {5}, "2"},
        {"Purchase Voucher", {170}, "1"},
        {"(GRN) Goods Received Note", {172, 169, 125, 167, 126, 127, 168, 166, 177}, "1"},
        {"Sales Order", {1}, "2"},
        {"Sales Invoice", {161, 165}, "1"},
        {"(GDN) Goods Gispatch Note", {157, 130, 152, 159, 173, 156, 131, 158, 128, 178}, "1"},
        {"Purchase Order", {2}, "2"},
        {"Purchase Order Shedule", {2}, "3"},
        {"Receipt From Production", {180, 182}, "1"},
        {"Issue To Production", {181, 179}, "1"},
        {"Sales Order Schedule", {1}, "3"},
    }};
    return boxes;
}

std::array<bool, kWTRateBoxes> ReadWTRateBoxes(const db::Connection& cnSet) {
    // For Sales Invoice, a row for 165 alone reads as ticked and one for 161 alone as clear.
    std::array<bool, kWTRateBoxes> ticked{};
    for (int i = 0; i < kWTRateBoxes; ++i)
        for (int kind : WTRateBoxes()[i].kinds) ticked[i] = Stored(cnSet, kind, WTRateBoxes()[i].docClass);
    return ticked;
}

void SaveWTRateBoxes(db::Connection& cnSet, const std::array<bool, kWTRateBoxes>& ticked) {
    db::Transaction t(cnSet);
    for (int i = 0; i < kWTRateBoxes; ++i) {
        const WTRateBox& box = WTRateBoxes()[i];
        for (int kind : box.kinds) {
            // Testing Stored before an insert keeps existing rows and their keys, so saving the
            // same ticks twice adds nothing.
            if (!ticked[i]) {
                cnSet.Execute("Delete from WTRateDocSet where DocId = ? and trim(ERPDocType) = ?",
                              {kind, box.docClass});
            } else if (!Stored(cnSet, kind, box.docClass)) {
                const long id = db::NextKey(cnSet, "WTRateDocSet", "WTRateDocSetID");
                cnSet.Execute("Insert into WTRateDocSet (WTRateDocSetID, DocId, ERPDocType) values (?, ?, ?)",
                              {id, kind, box.docClass});
            }
        }
    }
    t.Commit();
}
