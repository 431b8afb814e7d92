#pragma once
// One save for both trading documents, the side a parameter: the purchase
// voucher receives its batches and credits the supplier, the sales invoice
// issues from batches and debits the buyer. Each document gathers what is
// its own (header columns, lines, voucher plan) and this writes it in one
// transaction through the document core's writers.
#include <functional>
#include <string>
#include <vector>

#include "document/core/DocScope.h"
#include "document/core/VoucherPosting.h"
#include "rules/rows/DocumentRows.h"

namespace trading {

// The module the trading documents' cross-references carry.
inline constexpr int kTradingModule = 3;

// The keys of the rows a trading document owns besides its header.
struct TrdPurKeys {
    long sf1Id = 0, file1Id = 0, mdlVoucherId = 0, mdlStockId = 0;
    friend bool operator==(const TrdPurKeys&, const TrdPurKeys&) = default;
};

inline constexpr const char* kVoucherGoneText = "There is some problem in data. Voucher is not saved.";

struct TrdSave {
    document::VoucherSide side = document::VoucherSide::Purchase;
    document::DocHead head;  // isNew, key of an edit, number, date, party
    std::string prefix;      // the prefix as the header, stock and voucher rows store it
    TrdPurKeys keys;
    // The document's own columns onto its header row (the stored row on an edit).
    std::function<void(rows::SP&)> header;
    std::vector<rows::SPDet> lines;  // in order, numbered from 1; each a stock line and a register entry
    document::VoucherPlan plan;
    double net = 0;  // what the party's voucher header carries
};

// A purchase or sales line's columns that both store alike, numbered srNo.
template <class Line>
rows::SPDet TrdLineRow(const Line& l, int srNo) {
    rows::SPDet d;
    d.SrNo = srNo;
    d.PrdId = l.prdId;
    d.Qty = l.qty;
    d.UnitId = l.unitId;
    d.Rate = l.rate;
    d.Disc1Rate = l.disc1Rate;
    d.Disc1Val = l.disc1Val;
    d.Disc2Rate = l.disc2Rate;
    d.Disc2Val = l.disc2Val;
    d.ECessRate = l.eCessRate;
    d.ECessVal = l.eCessVal;
    d.ExRate = l.exRate;
    d.ExPUnit = l.exPerUnit;
    d.EDVal = l.exDuty;
    d.HECessRate = l.heCessRate;
    d.HECessVal = l.heCessVal;
    d.STax1Rate = l.taxRate;
    d.STax1Val = l.taxVal;
    d.RgEntNo = l.entryNo;
    d.RgPgNo = l.pageNo;
    // The whole code: "11" (URD) must come back as itself, not as "1".
    d.PrdExt5 = std::to_string(l.taxTypeId);
    return d;
}

// Numbers a new document in its side's series (the next of it when another
// desk took the number meanwhile); an edited one must still be stored as its
// side's kind: DocumentGone. A purchase edit rewrites only the header, stock
// header and voucher (its batches may be drawn on), and is refused with
// kVoucherGoneText when its account header is gone; a sales edit writes its
// lines, stock lines and issues afresh. Gives the head and keys as saved.
TrdSave SaveTrdDoc(const document::DocFiles& f, const document::DocScope& scope, TrdSave s);

// Removes a trading document's register entries and its posted rows (header,
// stock, voucher), inside the caller's transaction.
void DeleteTrdRows(db::Connection& cnTrn, const document::DocScope& scope, long spId, const TrdPurKeys& keys);

}  // namespace trading
