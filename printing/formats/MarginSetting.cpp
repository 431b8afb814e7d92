/*
 * Keeps the top and bottom margins of text prints, one Frmt1 row for each document kind. The
 * margin window fills its list from kMarginDocuments, reads the row of the chosen kind, turns the
 * typed boxes into numbers with MarginLines and saves the result. The kind number is the only link
 * between the list and the table.
 */
#include "printing/formats/MarginSetting.h"

#include <cctype>

#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace printing {

// Since the kind is the key, the two entries with 87 read and change the same row: margins saved
// under one appear under the other.
const std::array<MarginDocument, 30> kMarginDocuments = {{
    {"Pelmo - Sales Invoice - Cash(Retail)", 135},
    {"Pelmo - Sales Invoice - Credit(Retail)", 141},
    {"Pelmo - Sales Return (Retail)", 142},
    {"Cash Deposit", 62},
    {"Cash Withdrawal", 63},
    {"Rceipt Voucher", 67},
    {"Payment Voucher", 68},
    {"JV", 69},
    {"Debit Note", 70},
    {"Credit Note", 71},
    {"Sales Invoice (Appliances)", 87},
    {"JV - Mfg Buy Down", 138},
    {"JV - Dealer Buy Down", 139},
    {"Sales Invoice (Manufacturing)", 146},
    {"Sales Invoice (Cash/Card/Credit)", 148},
    {"Sales Invoice - Standard", 7},
    {"Goods Received Note Standard (6x6 Text)", 9},
    {"Delivery Challan Standard ", 10},
    {"Sales Return (6x6 Text)", 11},
    {"Sales Invoice Excise(Kestravon/MERLOX) ", 165},
    {"Sales Invoice Excise(Velmaro) 2", 161},
    {"Quotation 6X6 Text mode", 77},
    {"Delivery Challan Prd Disc ", 171},
    {"Sales Invoice excise(Dealers)", 2},
    {"Sales Invoice Pharma", 93},
    {"Delivery challan Pharma", 95},
    {"Sales Invoice (PrdNos)", 87},
    {"Restaurant Bill (KOT)", 104},
    {"GDN For process", 130},
    {"KOT Entry", 256},
}};

namespace {
constexpr int kMostLines = 32767;  // the margin columns are small integers
}

std::optional<MarginSetting> ReadMarginSetting(const db::Connection& cnFrmt, int docId) {
    db::Recordset rs;
    rs.Open(cnFrmt, "Select FrmtName, TopMargin, BotMargin from Frmt1 where DocId = ? order by FrmtId",
            {docId});
    // No row is a normal answer, distinct from a row with margins of 0.
    if (rs.Eof()) return std::nullopt;
    return MarginSetting{rs[0].ToString(), rs[1].ToInt(), rs[2].ToInt()};
}

void SaveMarginSetting(db::Connection& cnFrmt, int docId, const MarginSetting& m) {
    // The write lock comes first, so two desks saving one kind find each other's row.
    db::Transaction t(cnFrmt);
    // Uses the same order as ReadMarginSetting, so the row changed is the row shown.
    long key = db::QueryKey(cnFrmt, "Select FrmtId from Frmt1 where DocId = ? order by FrmtId", {docId});
    if (key == 0) {
        key = db::NextKey(cnFrmt, "Frmt1", "FrmtId");
        // Only the keys go in here; the update below writes name and margins in both cases.
        cnFrmt.Execute("Insert into Frmt1 (FrmtId, DocId) values (?, ?)", {key, docId});
    }
    cnFrmt.Execute("Update Frmt1 set DocId = ?, FrmtName = ?, TopMargin = ?, BotMargin = ? where FrmtId = ?",
                   {docId, m.name, m.top, m.bottom, key});
    t.Commit();
}

int MarginLines(std::string_view typed) {
    // Reading stops at the first character that is no digit: "12a" gives 12, "-5" gives 0.
    long lines = 0;
    for (const char c : typed) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        lines = lines * 10 + (c - '0');
        // Checking after each digit keeps the sum from overflowing however long the text is:
        // "40000" passes 4000, reaches 40000 and returns 32767.
        if (lines > kMostLines) return kMostLines;
    }
    return static_cast<int>(lines);
}

}  // namespace printing
