/*
 * Recalculates bills by the older formulas, inside the frame of RunGroup. For each bill WipLine
 * works out every stored line, the line sums feed a footer of rates applied one upon the other,
 * and the rounded net goes to the voucher and then to the party's settlement. The amounts are
 * rounded to whole units at nearly every step, so the order of the steps is part of the result.
 * Kinds 1 and 2 differ from the rest in their base, rounding, accounts or module.
 */
#include "admin/RecalcWIP.h"

#include "billwise/BillWise.h"
#include "document/core/PostedRows.h"
#include "document/core/VoucherPosting.h"
#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/Rounding.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"
#include "shell/LibFun01.h"

namespace admin {

namespace {

// Rounds to a whole number by way of text: formatted without decimals, then read back.
double R(double v) { return kv::Val(FormatDec(v, 0)); }

// The module under which the vouchers of kinds 1 and 2 are looked up in MdlsDefM.
constexpr int kTradingModule = 3;

}  // namespace

// The discount option comes from the entry form's setting of the company and year, the other two
// from the company's own row, which knows no year.
WipOptions ReadWipOptions(const db::Connection& cnSet, const db::Connection& cnSys, int newId, int oldId) {
    WipOptions o;
    o.discount = opt::Digit(
        db::QueryText(cnSet,
                      "SELECT Ext1 FROM FormDef WHERE FormName = 'frmSalBilNew' AND NewId = ? AND OldId = ?",
                      {newId, oldId}),
        2);
    const std::string res1 = db::QueryText(cnSys, "SELECT NewRes1 FROM NewMst WHERE NewId = ?", {newId});
    o.inclusive = opt::Digit(res1, 25);
    o.excise = opt::Digit(res1, 45);
    return o;
}

// Pure arithmetic on one line. With quantity 10, rate 100, discount option 1, both discount rates
// 10 and tax rate 10, the gross is 1000, the discounts 100 and 90, the tax 81 on 810, and the
// total 891 when there is no excise or cess.
WipLineOut WipLine(const WipLineIn& in, const WipOptions& o, WipGroup group) {
    WipLineOut out;
    const double g = in.qty * in.rate;
    out.gross = g;
    switch (o.discount) {
        case 1:
            out.disc1 = R(in.disc1Rate * g / 100);
            break;
        case 2:
            out.disc1 = R(in.disc1Rate * in.qty2);
            break;
        case 3:
            out.disc1 = R(in.disc1Rate * in.qty);
            break;
        default:
            break;
    }
    // Taken on what the first discount leaves, not on the gross.
    out.disc3 = R(in.disc3Rate * (g - out.disc1) / 100);
    const double x = g - out.disc1 - out.disc3;
    // An insRate above zero switches the inclusive tax off for that line, even in the sales group.
    const bool inclusive = o.inclusive == 3 && group == WipGroup::Sales && in.insRate <= 0;
    // Inclusive tax is drawn out of the amount and left unrounded: 1120 at 12 % holds 1120 - 1120
    // / 1.12 = 120, and the total stays 1120. Otherwise the tax is rounded and added on top.
    if (inclusive)
        out.tax = in.disc2Rate > 0 ? x - x / (1 + in.disc2Rate / 100) : 0;
    else
        out.tax = R(in.disc2Rate * x / 100);
    double v = 0, c = 0, e = 0, storedEx = 0, storedEdu = 0;
    // Either the values from the rates or the stored ones enter the total, never both; the set not
    // used stays 0. The cess is a percentage of the amount with its tax, the other two are per
    // unit of quantity.
    if (o.excise == 1) {
        v = R(in.subRate * in.qty);
        c = R(in.eduRate * (x + out.tax) / 100);
        e = R(in.exRate * in.qty);
    } else {
        storedEx = in.exVal;
        storedEdu = in.eduVal;
    }
    out.total = R(x + e + c + v + storedEx + storedEdu + (inclusive ? 0 : out.tax));
    out.eduVal = o.excise == 1 ? (group == WipGroup::Sales ? c : 0) : in.eduVal;
    switch (group) {
        case WipGroup::Sales:
            // What is left of the total after the tax and insRate for each unit: 891 with tax 81,
            // rate 50 and quantity 10 gives 310. The tax is sure to be in the total here, since
            // such a line is not inclusive.
            out.insVal = in.insRate > 0 ? R(out.total - (out.tax + in.insRate * in.qty)) : 0;
            break;
        case WipGroup::Purchase:
            out.insVal = in.insVal;
            break;
        default:
            out.insVal = 0;
    }
    return out;
}

RecalcRun RecalcDocsWIP(const RecalcFiles& f, const document::DocScope& scope, const std::string& kinds,
                        WipGroup group, const RecalcProgress& progress) {
    const document::DocFiles& files = f.files;
    // Leaves before the settings are read when the list holds no kind.
    if (KindsOf(kinds).empty()) return {};
    const WipOptions o = ReadWipOptions(files.cnSet, f.cnSys, scope.newId, scope.oldId);
    return RunGroup(files.cnTrn, scope, kinds, progress, [&](long spId, int docId) {
        const auto sp = rows::Load<rows::SP>(files.cnTrn, spId);
        if (!sp) return;
        const std::vector<rows::SPDet> lines = rows::LoadOf<rows::SPDet>(files.cnTrn, spId);
        double s = 0, b = 0, taxes = 0, discounts = 0;
        long done = 0;
        for (const rows::SPDet& d : lines) {
            const WipLineOut l = WipLine({.qty = d.Qty,
                                          .qty2 = d.Qty2,
                                          .rate = d.Rate,
                                          .disc1Rate = d.Disc1Rate,
                                          .disc2Rate = d.Disc2Rate,
                                          .disc3Rate = d.Disc3Rate,
                                          .insRate = d.InsRate,
                                          .insVal = d.InsVal,
                                          .subRate = d.SubRate,
                                          .eduRate = d.EduRate,
                                          .exRate = d.ExRate,
                                          .exVal = d.ExVal,
                                          .eduVal = d.EduVal},
                                         o, group);
            files.cnTrn.Execute(
                "UPDATE SPDet SET Disc1Val = ?, Disc2Val = ?, Disc3Val = ?, EduVal = ?, InsVal = ? WHERE "
                "SPDetId = ?",
                {l.disc1, l.tax, l.disc3, l.eduVal, l.insVal, d.SPDetId});
            s += l.total;
            // The gross is rounded line by line before it is summed, so the sum can differ from
            // rounding once at the end.
            b += R(l.gross);
            taxes += l.tax;
            discounts += l.disc1 + l.disc3;
            if (progress.lines) progress.lines(++done, static_cast<long>(lines.size()));
        }
        // Kind 2 builds its tax and net on the sum of the gross, the others on the line totals.
        // The footer discount is a percentage of the line totals for both.
        const double base = docId == 2 ? b : s;
        // Each amount uses the rounded ones before it, so the order must stay. With line totals of
        // 1000 and rates of 10 for discount, tax and add-other, the discount is 100, the tax 90 on
        // 900 and add-other 99 on 990, giving 1089.
        const double disc = R(sp->DiscRate * s / 100);
        const double sTax = R(sp->STaxRate * (base - disc) / 100);
        const double ao = R(sp->AddOthRate * (s - disc + sTax) / 100);
        const double tot = R(sp->TOTRate * (s - disc + sTax) / 100);
        const double lo = R(sp->LessOthRate * (s - disc + sTax + ao + tot) / 100);
        const double n0 = base - disc + sTax + ao + tot - lo;
        // Kind 1 keeps the sum as it is, with no round-off; the other kinds follow the company's
        // rounding.
        const double net = docId == 1 ? n0
                                      : RoundNet(f.cnSys, static_cast<std::int16_t>(scope.newId), n0,
                                                 kCompanyRounding, progress.tell);
        const double roundOff = docId == 1 ? 0 : R(net - n0);
        // Stores the parts of the footer and the round-off; the net itself goes to File1 through
        // ReBuildVchr.
        files.cnTrn.Execute(
            "UPDATE SP SET DiscVal = ?, STaxVal = ?, AddOthVal = ?, TOTVal = ?, LessOthVal = ?, RoundUp = ? "
            "WHERE "
            "SPId = ?",
            {disc, sTax, ao, tot, lo, roundOff, spId});

        // Finds the bill's voucher through its cross-reference to engine 1, the lowest key first.
        const long file1Id =
            db::QueryKey(files.cnTrn,
                         "SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlId = ? AND EngnId = 1 AND MdlFrTrnId = ? "
                         "ORDER BY MdlDefMId",
                         {docId == 1 || docId == 2 ? kTradingModule : document::kInvoiceModule, spId});
        // A bill without a voucher keeps its new line and footer values and ends here.
        if (file1Id <= 0) return;
        const bool debited = PartyDebited(docId);
        document::VoucherPlan plan;
        plan.side = debited ? document::VoucherSide::Sales : document::VoucherSide::Purchase;
        // The main account is the one of the two that is not the party's: Act1Id for kind 1,
        // Act2Id for the others.
        plan.mainAct = docId == 1 ? sp->Act1Id : sp->Act2Id;
        plan.mainGrp = docId == 1 ? sp->Grp1Id : sp->Grp2Id;
        // The discounts of the lines and of the footer are posted as one amount, and so are the
        // taxes.
        plan.parts = {{Posting::Discount, "1", disc + discounts}};
        // The tax goes to the ledger of the bill's own tax type.
        if (sp->STaxType == 1)
            plan.parts.push_back({Posting::Vat, "2", sTax + taxes});
        else if (sp->STaxType == 2)
            plan.parts.push_back({Posting::Cst, "2", sTax + taxes});
        plan.parts.push_back({Posting::AddOther, "2", ao});
        plan.parts.push_back({Posting::LessOther, "1", lo});
        // Must come after the last part is added and before the lines are written, as it completes
        // the plan with the net and the round-off.
        document::SettleVoucherPlan(
            files.cnSet, scope,
            {.docId = docId, .docDate = sp->DocDate.value_or(kv::Date{}), .net = net, .roundOff = roundOff},
            plan);
        ReBuildVchr(files, scope, file1Id, net, plan);
        billwise::BwDoc doc;
        doc.newId = static_cast<std::int16_t>(scope.newId);
        doc.oldId = static_cast<std::int16_t>(scope.oldId);
        doc.locId = static_cast<std::int16_t>(scope.locId);
        // The party: Act2Id of the trading purchase voucher, Act1Id of every other kind.
        doc.actId = docId == 1 ? sp->Act2Id : sp->Act1Id;
        doc.docId = static_cast<std::int16_t>(docId);
        doc.docPref = sp->DocPref;
        doc.docNo = sp->DocNo;
        doc.docDate = sp->DocDate.value_or(kv::Date{});
        // DueDays is read as a number and cut to whole days.
        doc.dueDate = doc.docDate.AddDays(static_cast<int>(kv::Val(sp->DueDays)));
        doc.file1Id = file1Id;
        doc.amount = net;
        // Last, once the voucher carries the new net; a refusal here undoes the line and footer
        // updates of this bill too.
        SettleBill(files, doc, debited);
    });
}

}  // namespace admin
