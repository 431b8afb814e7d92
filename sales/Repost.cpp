#include "sales/Repost.h"

#include <algorithm>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/TaxType.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/VoucherRows.h"
#include "sales/BillHeader.h"
#include "sales/Footer.h"

namespace sales {

namespace {

// Line tax kinds that have a component of their own.
constexpr int kTaxVat = 1, kTaxCst = 2, kTaxSt = 9;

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

std::optional<BillVoucherPlan> StoredInvoicePlan(const RepostFiles& files, const SaveScope& scope, long spId,
                                                 const rows::File1& voucher) {
    const auto sp = rows::Load<rows::SP>(files.cnTrn, spId);
    if (!sp) return std::nullopt;
    const std::vector<rows::SPDet> details = rows::LoadOf<rows::SPDet>(files.cnTrn, spId);
    if (details.empty()) return std::nullopt;
    const bool purchase = sp->DocId == kPurchaseInvoice;
    const TaxCodeKind codes = TaxCodeKindOf(sp->DocId);

    BillVoucherPlan plan;
    auto& parts = plan.parts;
    parts = VoucherParts();
    double lineDiscounts = 0;
    for (const rows::SPDet& d : details) {
        parts[kPartExcise].amount += d.EDVal;
        parts[kPartECess].amount += d.ECessVal;
        parts[kPartHECess].amount += d.HECessVal;
        lineDiscounts += d.Disc1Val + d.Disc2Val;
        parts[kPartAdd].amount += d.Add1Val;
        switch (LineTaxType(d.PrdExt5, codes)) {
            case kTaxVat:
                parts[kPartVat].amount += d.STax1Val;
                break;
            case kTaxCst:
                parts[kPartCst].amount += d.STax1Val;
                break;
            case kTaxSt:
                parts[kPartSt].amount += d.STax1Val;
                break;
            default:
                break;  // URD, RST and the rest stay in the main line
        }
    }
    // The purchase invoice stores its footer discount as 0: its voucher keeps it.
    const double footerDiscount = purchase && sp->DiscVal == 0
                                      ? VoucherFooterDiscount(files.cnTrn, voucher.File1Id, lineDiscounts)
                                      : sp->DiscVal;
    parts[kPartDisc].amount = lineDiscounts + footerDiscount;
    parts[kPartAdd].amount += sp->SurVal;
    parts[kPartLess].amount = sp->LessOthVal;
    parts[kPartIns].amount = sp->TransIns;

    if (purchase) {
        plan.side = VoucherSide::Purchase;
        plan.mainAct = sp->Act2Id > 0 ? sp->Act2Id : kPurchaseAccount;
        plan.mainGrp = sp->Act2Id > 0 ? masters::AccountGroup(files.cnMst, sp->Act2Id) : kPurchaseGroup;
    }
    // The voucher's net already holds the footer-only amounts (footer VAT,
    // A.O., TOT, packing, E.T.), so the lines always balance the header.
    VoucherDoc doc;
    doc.docId = sp->DocId;
    doc.docDate = sp->DocDate.value_or(kv::Date{});
    doc.net = voucher.DocAmt;
    doc.roundOff = sp->RoundUp;
    doc.sTaxVal = sp->STaxVal;
    doc.etVal = sp->ETVal;
    SettleVoucherPlan(files.cnSet, scope, doc, plan);
    return plan;
}

std::vector<std::string> RepostInvoices(const RepostFiles& files, const SaveScope& scope, int docId) {
    std::vector<std::string> skipped;
    db::Transaction t(files.cnTrn);
    for (const Invoice& inv : InvoicesOf(files.cnTrn, scope, docId)) {
        const long file1Id = VoucherOf(files.cnTrn, inv.spId);
        // Without its voucher the lines would land under no header.
        const auto voucher = file1Id > 0 ? rows::Load<rows::File1>(files.cnTrn, file1Id) : std::nullopt;
        if (!voucher) {
            skipped.push_back(inv.name);
            continue;
        }
        if (const auto plan = StoredInvoicePlan(files, scope, inv.spId, *voucher))
            WriteBillVoucherLines(files.cnTrn, files.cnMst, scope, file1Id, *plan);
    }
    t.Commit();
    return skipped;
}

RepostRun RepostAll(const RepostFiles& files, const SaveScope& scope) {
    RepostRun run;
    for (const int docId : {kSalesInvoice, kPurchaseInvoice}) {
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
