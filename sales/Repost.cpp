/*
 * Rebuilds the voucher lines of stored sales and purchase invoices from the invoice rows. For each
 * invoice the linked voucher is found and loaded, a posting plan is summed from the invoice's
 * lines and footer, and the voucher's lines are written from that plan. The voucher header is read
 * for its net amount and is not written here. Each kind of invoice runs in its own transaction,
 * and invoices whose voucher cannot be found are collected by name for the caller.
 */
#include "sales/Repost.h"

#include <algorithm>

#include "document/core/PostedRows.h"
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

// Gives 0 when no link row exists. With several links the one with the lowest MdlDefMId is taken,
// so repeated runs choose the same voucher.
long VoucherOf(const db::Connection& cnTrn, long spId) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlId = ? AND EngnId = 1 AND MdlFrTrnId = ? "
            "ORDER BY MdlDefMId",
            {document::kInvoiceModule, spId});
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToLong());
}

struct Invoice {
    long spId = 0;
    std::string name;
};

// The list is read to its end before any voucher is rewritten, so no recordset stays open over the
// writes. The names are meant for the user: prefix AB and number 12 give "Sales invoice AB 12",
// and a blank prefix leaves no double space.
std::vector<Invoice> InvoicesOf(const db::Connection& cnTrn, const document::DocScope& scope, int docId) {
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

// Gives none when the invoice is gone or has no lines. The voucher must be the invoice's own,
// since the net and, on some purchases, the footer discount come from it.
std::optional<document::VoucherPlan> StoredInvoicePlan(const document::DocFiles& files,
                                                       const document::DocScope& scope, long spId,
                                                       const rows::File1& voucher) {
    const auto sp = rows::Load<rows::SP>(files.cnTrn, spId);
    if (!sp) return std::nullopt;
    const std::vector<rows::SPDet> details = rows::LoadOf<rows::SPDet>(files.cnTrn, spId);
    if (details.empty()) return std::nullopt;
    const bool purchase = sp->DocId == kPurchaseInvoice;
    const TaxCodeKind codes = TaxCodeKindOf(sp->DocId);

    document::VoucherPlan plan;
    // Sales accounts are the starting values; the purchase branch further down replaces both,
    // along with the side.
    plan.mainAct = kSalesAccount;
    plan.mainGrp = kSalesGroup;
    plan.parts = document::InvoiceParts();
    double lineDiscounts = 0;
    for (const rows::SPDet& d : details) {
        plan.Part(Posting::ExciseDuty).amount += d.EDVal;
        plan.Part(Posting::EducationCess).amount += d.ECessVal;
        plan.Part(Posting::HigherEducationCess).amount += d.HECessVal;
        lineDiscounts += d.Disc1Val + d.Disc2Val;
        plan.Part(Posting::AddOther).amount += d.Add1Val;
        // The tax is gathered by the type named in PrdExt5, whose codes are read according to the
        // kind of document.
        document::AddLineTax(plan, LineTaxType(d.PrdExt5, codes), d.STax1Val);
    }
    // The purchase invoice stores its footer discount as 0: its voucher keeps it.
    const double footerDiscount =
        purchase && sp->DiscVal == 0
            ? document::VoucherFooterDiscount(files.cnTrn, voucher.File1Id, lineDiscounts)
            : sp->DiscVal;
    // Line and footer discounts post as one figure: 30 on the lines and 20 in the footer give 50.
    plan.Part(Posting::Discount).amount = lineDiscounts + footerDiscount;
    // Added, not assigned, because the loop has already put the lines' own additions into this
    // part.
    plan.Part(Posting::AddOther).amount += sp->SurVal;
    plan.Part(Posting::LessOther).amount = sp->LessOthVal;
    plan.Part(Posting::Insurance).amount = sp->TransIns;

    if (purchase) {
        plan.side = document::VoucherSide::Purchase;
        // A purchase without an account of its own falls back to the standard purchase account and
        // group; account and group must come from the same choice.
        plan.mainAct = sp->Act2Id > 0 ? sp->Act2Id : kPurchaseAccount;
        plan.mainGrp = sp->Act2Id > 0 ? masters::AccountGroup(files.cnMst, sp->Act2Id) : kPurchaseGroup;
    }
    // The voucher's net already holds the footer-only amounts (footer VAT,
    // A.O., TOT, packing, E.T.), so the lines always balance the header.
    document::VoucherDoc doc;
    doc.docId = sp->DocId;
    doc.docDate = sp->DocDate.value_or(kv::Date{});
    doc.net = voucher.DocAmt;
    doc.roundOff = sp->RoundUp;
    doc.sTaxVal = sp->STaxVal;
    doc.etVal = sp->ETVal;
    // Comes last, as it is handed the finished parts together with the net, round-off and footer
    // taxes.
    document::SettleVoucherPlan(files.cnSet, scope, doc, plan);
    return plan;
}

// The whole kind is one transaction: an exception on any invoice leaves before the commit, and the
// names gathered so far are lost with it. An invoice that gives no plan has its voucher left as it
// stands.
std::vector<std::string> RepostInvoices(const document::DocFiles& files, const document::DocScope& scope,
                                        int docId) {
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
            document::WriteVoucherLines(files.cnTrn, files.cnMst, scope, file1Id, *plan);
    }
    t.Commit();
    return skipped;
}

// Sales invoices go first and are committed before purchases begin, so a failure in purchases does
// not undo them, while a failure in sales means purchases are not tried.
RepostRun RepostAll(const document::DocFiles& files, const document::DocScope& scope) {
    RepostRun run;
    for (const int docId : {kSalesInvoice, kPurchaseInvoice}) {
        try {
            const std::vector<std::string> skipped = RepostInvoices(files, scope, docId);
            run.skipped.insert(run.skipped.end(), skipped.begin(), skipped.end());
        } catch (...) {
            // The exception is kept, not thrown on, so the caller still receives the skipped names
            // of a kind that finished earlier. The caller has to look at failure to learn that the
            // run stopped.
            run.failure = std::current_exception();
            break;
        }
    }
    return run;
}

}  // namespace sales
