/*
 * Writes a trading purchase or sale to the database in one transaction. SaveTrdDoc settles the key
 * and number first, then writes the header, stock header, lines with their register entries,
 * account voucher and cross-references, each step using keys gained in the earlier ones. A
 * purchase edit skips the lines and cross-references, while a sales edit replaces its lines.
 * DeleteTrdRows removes the same rows by the keys the save handed back.
 */
#include "trading/TrdSave.h"

#include "document/core/DocNumbers.h"
#include "document/core/PostedRows.h"
#include "document/core/Refusal.h"
#include "masters/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/rows/RegisterRows.h"
#include "rules/rows/StockRows.h"
#include "rules/rows/VoucherRows.h"
#include "trading/PurVoucher.h"
#include "trading/Register.h"
#include "trading/SalInvoice.h"

namespace trading {

TrdSave SaveTrdDoc(const document::DocFiles& f, const document::DocScope& scope, TrdSave s) {
    const bool sales = s.side == document::VoucherSide::Sales;
    const int docId = sales ? kTrdSales : kTrdPurchase;
    const document::DocKind series =
        sales ? document::SPSeriesDocs(scope.newId, scope.oldId, kTrdSales)
              : document::DocKind{document::kSP, scope.newId, scope.oldId, kTrdPurchase};
    // The number check and all the writes lie between here and the Commit, so an exception on the
    // way leaves none of them committed.
    db::Transaction t(f.cnTrn);

    std::optional<rows::SP> held;
    if (s.head.isNew) {
        s.head.key = rows::NewKey<rows::SP>(f.cnTrn);
        // The number in the head is kept while it is free. If 57 was typed and another desk has
        // saved 57 since, the document takes the next number of the series for that prefix.
        if (document::DocNoTaken(f.cnTrn, series, s.head.docPref, s.head.docNo))
            s.head.docNo = document::NextDocNo(f.cnTrn, series, s.head.docPref);
    } else {
        // A bill of the series the sales invoice shares is never rewritten as one.
        held = document::HeldHeader(f.cnTrn, s.head);
        if (!held || (sales && held->DocId != kTrdSales)) throw document::DocumentGone();
        if (!sales && (s.keys.file1Id <= 0 || !rows::Load<rows::File1>(f.cnTrn, s.keys.file1Id)))
            // The account header went meanwhile: nothing of the edit is written.
            throw document::Refused(
                {.text = kVoucherGoneText, .title = "Informative message", .icon = ui::vbExclamation});
    }
    // An edit starts from the stored row, so columns that s.header leaves alone keep their values.
    // The key, prefix and number are set just for a new row; s.header runs after them and could
    // overwrite them.
    rows::SP h = held ? *held : rows::SP{};
    if (!held) {
        h.SPId = s.head.key;
        h.DocPref = s.prefix;
        h.DocNo = s.head.docNo;
    }
    s.header(h);
    document::WriteDocHeader(f.cnTrn, h, held.has_value());
    document::StockHead stock{.docPref = s.prefix,
                              .docNo = s.head.docNo,
                              .docId = docId,
                              .docDate = s.head.docDate,
                              .partyId = s.head.partyId};
    if (sales) stock.sttsId = scope.sttsId;
    // Must come before the lines and cross-references, which use s.keys.sf1Id to point at this
    // stock header.
    document::WriteStockHead(f.cnTrn, scope, stock, true, s.keys.sf1Id);

    if (s.head.isNew || sales) {
        if (!s.head.isNew) {
            // The old register entries and stock lines go before new ones are written; otherwise
            // an edited sale would count its quantities twice.
            rows::DeleteOf<rows::PrdEntDet>(f.cnTrn, s.head.key);
            rows::DeleteOf<rows::SF2>(f.cnTrn, s.keys.sf1Id);
        }
        const std::vector<long> keys = document::WriteDocLines(f.cnTrn, s.head.key, s.lines);
        const RegisterDoc reg{
            .spId = s.head.key, .date = s.head.docDate, .prefix = s.head.docPref, .docNo = s.head.docNo};
        for (std::size_t i = 0; i < s.lines.size(); ++i) {
            // keys[i] belongs to lines[i]. The line needs its own key and the header's before
            // WriteStockLine, whose result is what the issue or receipt is written from.
            rows::SPDet& d = s.lines[i];
            d.SPDetId = keys[i];
            d.SPId = s.head.key;
            const RegisterLine line = WriteStockLine(f.cnTrn, s.keys.sf1Id, d);
            if (sales)
                WriteIssue(f.cnTrn, reg, line);
            else
                WriteReceipt(f.cnTrn, reg, line);
        }
    }

    document::VoucherHead vh{.docId = docId,
                             .docPref = s.prefix,
                             .docNo = s.head.docNo,
                             .docDate = s.head.docDate,
                             .grpId = masters::AccountGroup(f.cnMst, s.head.partyId),
                             .actId = s.head.partyId,
                             .amount = s.net,
                             .chqDate = scope.today,
                             .linkId = 0};
    s.keys.file1Id = document::PostDocument(f.cnTrn, f.cnMst, scope, vh, s.keys.file1Id, s.plan);
    // The header was written before the voucher existed, so its File1Id can be filled in only now
    // that PostDocument has returned the key.
    f.cnTrn.Execute("UPDATE SP SET File1Id = ? WHERE SPId = ?", {s.keys.file1Id, s.head.key});
    if (s.head.isNew || sales) {
        s.keys.mdlVoucherId =
            document::WriteCrossRef(f.cnTrn, s.keys.mdlVoucherId, s.head.key, s.head.docDate,
                                    document::kVoucherEngine, s.keys.file1Id, kTradingModule);
        s.keys.mdlStockId = document::WriteCrossRef(f.cnTrn, s.keys.mdlStockId, s.head.key, s.head.docDate,
                                                    document::kStockEngine, s.keys.sf1Id, kTradingModule);
    }
    t.Commit();
    // s is the function's own copy, so if anything throws the caller's document still counts as
    // new and can be saved again.
    s.head.isNew = false;
    return s;
}

void DeleteTrdRows(db::Connection& cnTrn, const document::DocScope& scope, long spId,
                   const TrdPurKeys& keys) {
    // Register entries are found by the header's key, the remaining rows by the keys passed in, so
    // keys must be those of this same voucher.
    rows::DeleteOf<rows::PrdEntDet>(cnTrn, spId);
    document::DeletePostedRows(cnTrn, scope,
                               {.spId = spId,
                                .sf1Id = keys.sf1Id,
                                .file1Id = keys.file1Id,
                                .mdlVoucherId = keys.mdlVoucherId,
                                .mdlStockId = keys.mdlStockId});
}

}  // namespace trading
