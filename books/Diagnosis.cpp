/*
 * Checks each voucher's header amount against the signed sum of its lines. The account names are
 * read whole into a map first, because they come over another connection than the vouchers. One
 * grouped query then gives a row per voucher, and the loop compares, marks and totals as it goes,
 * so the list and the totals come from the same single read.
 */
#include "books/Diagnosis.h"

#include <cmath>

#include "books/Ledger.h"
#include "platform/db/Recordset.h"
#include "rules/DocType.h"
#include "shell/LibFun01.h"

namespace books {

bool AmountsAgree(double a, double b) { return std::abs(a - b) < 0.00005; }

TallyResult TallyVoucherAmts(const db::Connection& cnTrn, const db::Connection& cnMst, std::int16_t newId,
                             std::int16_t oldId) {
    const AccountNameMap names = ReadAccountNames(cnMst);
    TallyResult t;
    db::Recordset rs;
    // The LEFT JOIN with COALESCE keeps a voucher that has no lines: a header of 500 without lines
    // has a net of 0 and a difference of -500. The order by date and then File1Id keeps vouchers
    // of one day in a fixed order.
    for (rs.Open(cnTrn,
                 "SELECT File1.File1Id, File1.DocDate, File1.DocPref, File1.DocNo, File1.DocId, File1.ActId, "
                 "File1.DocAmt, COALESCE(SUM(CASE WHEN trim(File2.ActEffect) = trim(File1.ActEffect) THEN "
                 "-File2.Amt ELSE File2.Amt END), 0) FROM File1 LEFT JOIN File2 ON File2.File1Id = "
                 "File1.File1Id WHERE File1.NewId = ? AND File1.OldId = ? GROUP BY File1.File1Id, "
                 "File1.DocDate, File1.DocPref, File1.DocNo, File1.DocId, File1.ActId, File1.DocAmt ORDER BY "
                 "File1.DocDate, File1.File1Id",
                 {newId, oldId});
         !rs.Eof(); rs.MoveNext()) {
        VoucherTally v;
        v.f1Id = rs[0].ToLong();
        v.docDate = rs[1].ToDate();
        v.docNo = rs[2].ToString() + rs[3].ToString();
        v.docType = GetDocType(static_cast<std::int16_t>(rs[4].ToInt())).code();
        const auto name = names.find(rs[5].ToLong());
        // An account missing from the map leaves the name empty; the voucher is listed and
        // totalled all the same.
        if (name != names.end()) v.accountName = name->second;
        v.docAmt = rs[6].ToDouble();
        v.lineNet = rs[7].ToDouble();
        v.agrees = AmountsAgree(v.lineNet, v.docAmt);
        if (!v.agrees) {
            // At the currency's precision, so the float residue does not show.
            v.difference = std::round((v.lineNet - v.docAmt) * 10000) / 10000;
            // The sum is signed, so +5 on one voucher and -5 on another give 0 here while both
            // stay marked.
            t.differences += v.difference;
        }
        t.voucherTotal += v.docAmt;
        t.lineTotal += v.lineNet;
        t.vouchers.push_back(std::move(v));
    }
    // The line nets against the voucher total as shown, to two decimals.
    t.totalsAgree = AmountsAgree(t.lineTotal, std::stod(FormatDec(t.voucherTotal, 2)));
    return t;
}

}  // namespace books
