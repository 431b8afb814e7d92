#include "sales/Repost.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/TaxType.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/VoucherRows.h"
#include "sales/Footer.h"

namespace sales {

namespace {

std::string Cell(double value) { return kv::NumberToText(F(value)); }

long VoucherOf(const db::Connection& cnTrn, long spId) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlId = ? AND EngnId = 1 AND MdlFrTrnId = ? "
            "ORDER BY MdlDefMId",
            {kSalesModule, spId});
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToLong());
}

struct Invoice {
    long spId = 0;
    std::string name;
};

std::vector<Invoice> InvoicesOf(const db::Connection& cnTrn, const SaveScope& scope, int docId) {
    const char* kind = docId == kPurchaseInvoice ? "Purchase invoice " : "Sales invoice ";
    std::vector<Invoice> out;
    db::Recordset rs;
    for (rs.Open(
             cnTrn,
             "SELECT SPId, DocPref, DocNo FROM SP WHERE NewID = ? AND OldId = ? AND DocId = ? ORDER BY SPId",
             {scope.newId, scope.oldId, docId});
         !rs.Eof(); rs.MoveNext()) {
        const std::string prefix = kv::Trim(rs[1].ToString());
        out.push_back({static_cast<long>(rs[0].ToLong()),
                       kind + (prefix.empty() ? "" : prefix + " ") + std::to_string(rs[2].ToLong())});
    }
    return out;
}

}  // namespace

double VoucherFooterDiscount(const db::Connection& cnTrn, long file1Id, double lineDiscounts) {
    for (const rows::File2& line : rows::LoadOf<rows::File2>(cnTrn, file1Id))
        if (kv::Trim(line.ChqNo.substr(0, 2)) == Posting::Discount.lineCode)
            return std::max(0.0, F(line.Amt - lineDiscounts));
    return 0;
}

std::optional<SalesBill> StoredInvoice(const db::Connection& cnTrn, long spId, long file1Id) {
    const auto sp = rows::Load<rows::SP>(cnTrn, spId);
    if (!sp) return std::nullopt;
    const std::vector<rows::SPDet> details = rows::LoadOf<rows::SPDet>(cnTrn, spId);
    if (details.empty()) return std::nullopt;
    const bool purchase = sp->DocId == kPurchaseInvoice;
    const TaxCodeKind codes = purchase ? TaxCodeKind::TypeAndMark : TaxCodeKind::WholeCode;

    SalesBill b;
    b.docId = sp->DocId;
    b.spId = spId;
    b.isNew = false;
    b.docPref = sp->DocPref;
    b.docNo = sp->DocNo;
    b.docDate = sp->DocDate.value_or(kv::Date{});
    b.partyId = sp->Act1Id;
    double lineDiscounts = 0;
    for (const rows::SPDet& d : details) {
        SalesLine l;
        l.Set(col::kPrdId, std::to_string(d.PrdId));
        l.Set(col::kExVal, Cell(d.EDVal));
        l.Set(col::kECessVal, Cell(d.ECessVal));
        l.Set(col::kHECessVal, Cell(d.HECessVal));
        l.Set(col::kDiscVal, Cell(d.Disc1Val + d.Disc2Val));
        l.Set(col::kAddVal, Cell(d.Add1Val));
        l.Set(col::kTaxVal, Cell(d.STax1Val));
        l.Set(col::kTaxCode, std::to_string(LineTaxType(d.PrdExt5, codes)));
        lineDiscounts += d.Disc1Val + d.Disc2Val;
        b.lines.push_back(std::move(l));
    }
    // The purchase invoice keeps its footer discount in the voucher only.
    b.discVal = purchase ? VoucherFooterDiscount(cnTrn, file1Id, lineDiscounts) : sp->DiscVal;
    b.sTaxVal = sp->STaxVal;
    b.etVal = sp->ETVal;
    b.surVal = sp->SurVal;
    b.lessOthVal = sp->LessOthVal;
    b.insurance = sp->TransIns;
    b.roundOff = sp->RoundUp;
    // The voucher's net, which the footer-only amounts (footer VAT, A.O., TOT,
    // packing, E.T.) are already part of: the lines always balance it.
    const auto header = rows::Load<rows::File1>(cnTrn, file1Id);
    b.net = header ? header->DocAmt : 0;
    b.keys.file1Id = file1Id;
    return b;
}

std::vector<std::string> RepostInvoices(const RepostFiles& files, const SaveScope& scope, int docId) {
    std::vector<std::string> skipped;
    db::Transaction t(files.cnTrn);
    for (const Invoice& inv : InvoicesOf(files.cnTrn, scope, docId)) {
        const long file1Id = VoucherOf(files.cnTrn, inv.spId);
        // Without its voucher the lines would land under no header.
        if (file1Id <= 0 || !rows::Load<rows::File1>(files.cnTrn, file1Id)) {
            skipped.push_back(inv.name);
            continue;
        }
        const std::optional<SalesBill> bill = StoredInvoice(files.cnTrn, inv.spId, file1Id);
        if (!bill) continue;
        WriteBillVoucherLines(files.cnTrn, files.cnMst, scope, file1Id,
                              PlanBillVoucher(files.cnSet, scope, *bill));
    }
    t.Commit();
    return skipped;
}

RepostRun RepostAll(const RepostFiles& files, const SaveScope& scope) {
    RepostRun run;
    // The purchase pass waits for the voucher writer's purchase side.
    for (const int docId : {kSalesInvoice}) {
        try {
            const std::vector<std::string> skipped = RepostInvoices(files, scope, docId);
            run.skipped.insert(run.skipped.end(), skipped.begin(), skipped.end());
        } catch (...) {
            run.failure = std::current_exception();
            break;
        }
    }
    return run;
}

}  // namespace sales
