#include "admin/Recalc.h"

#include <algorithm>
#include <map>
#include <optional>

#include "billwise/BillWise.h"
#include "billwise/Plan.h"
#include "docs/VoucherPosting.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "purchase/PurHeader.h"
#include "purchase/PurLoad.h"
#include "purchase/PurSave.h"
#include "rules/Rounding.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"
#include "sales/BillLoad.h"
#include "sales/BillSave.h"
#include "sales/BillSettings.h"
#include "sales/BillVoucher.h"
#include "sales/Footer.h"
#include "trading/PurSave.h"
#include "trading/SalSave.h"

namespace admin {

namespace {

// The kinds worked by the purchase invoice's functions: the purchase group's.
bool PurchaseKind(int docId) {
    static const std::vector<int> kinds = KindsOf(kRecalcPurchaseKinds);
    return std::find(kinds.begin(), kinds.end(), docId) != kinds.end();
}

std::string NameOf(int docId, const std::string& prefix, long docNo) {
    const std::string p = kv::Trim(prefix);
    return std::to_string(docId) + " " + (p.empty() ? "" : p + " ") + std::to_string(docNo);
}

struct Worker {
    const RecalcFiles& f;
    const docs::DocScope& scope;
    const RecalcProgress& progress;
    std::map<int, sales::BillSettings> salesSettings;
    std::optional<purchase::PurSettings> purSettings;
    RecalcTotals totals;

    const docs::DocFiles& Files() const { return f.files; }

    const sales::BillSettings& SalesSettings(int docId) {
        auto it = salesSettings.find(docId);
        if (it == salesSettings.end()) {
            sales::BillSettings s;
            sales::ReadBillSettings(s, scope.newId, docId, Files().cnSet, f.cnSys);
            it = salesSettings.emplace(docId, s).first;
        }
        return it->second;
    }

    void LinesDone(long done, long total) const {
        if (progress.lines) progress.lines(done, total);
    }

    // What the run works out for one stored line.
    struct LineValues {
        double disc1, disc2, add, duty, eCess, heCess, tax;
    };

    // Each stored line, in line order, takes the values of the worked line of
    // the same place; a column the kind does not work is given what it holds.
    template <class Values>
    long WriteLineValues(long spId, std::size_t worked, Values values) const {
        const std::vector<rows::SPDet> held = rows::LoadOf<rows::SPDet>(Files().cnTrn, spId);
        const long n = static_cast<long>(std::min(held.size(), worked));
        for (long i = 0; i < n; ++i) {
            const rows::SPDet& h = held[static_cast<std::size_t>(i)];
            const LineValues v = values(static_cast<std::size_t>(i), h);
            Files().cnTrn.Execute(
                "UPDATE SPDet SET Disc1Val = ?, Disc2Val = ?, Add1Val = ?, EDVal = ?, ECessVal = ?, "
                "HECessVal = ?, "
                "STax1Val = ? WHERE SPDetId = ?",
                {v.disc1, v.disc2, v.add, v.duty, v.eCess, v.heCess, v.tax, h.SPDetId});
            LinesDone(i + 1, n);
        }
        return n;
    }

    // One sales-side bill: loaded and worked as its window does on opening it.
    void Sales(long spId, int docId) {
        const docs::DocFiles& files = Files();
        sales::FooterRules rules;
        const sales::BillSettings& s = SalesSettings(docId);
        rules.taxOnGiven = s.taxOnPercent == 1;
        const db::Connection& cnSys = f.cnSys;
        const int company = scope.newId;
        rules.round = [&cnSys, company](double net) {
            return RoundNet(cnSys, company, net, kCompanyRounding);
        };
        const auto loaded = sales::LoadBill(files, spId, s, rules);
        if (!loaded) return;
        const sales::SalesBill& b = loaded->bill;

        const long n = WriteLineValues(spId, b.lines.size(), [&](std::size_t i, const rows::SPDet& held) {
            using namespace sales::col;
            const sales::SalesLine& l = b.lines[i];
            return LineValues{l.Num(kDiscVal),  held.Disc2Val,     l.Num(kAddVal), l.Num(kExVal),
                              l.Num(kECessVal), l.Num(kHECessVal), l.Num(kTaxVal)};
        });
        files.cnTrn.Execute(
            "UPDATE SP SET DiscVal = ?, STaxVal = ?, AddOthVal = ?, TOTVal = ?, LessOthVal = ?, SurVal = ?, "
            "ETVal = ?, RoundUp = ? WHERE SPId = ?",
            {b.discVal, b.sTaxVal, b.aoVal, b.totVal, b.lessOthVal, b.surVal, b.etVal, b.roundOff, spId});
        totals.lines = static_cast<int>(n);
        totals.net = b.net;
        totals.roundOff = b.roundOff;

        if (b.keys.file1Id <= 0) return;
        const bool debited = PartyDebited(docId);
        docs::VoucherPlan plan = sales::PlanBillVoucher(files.cnSet, scope, b);
        if (!debited) plan.side = docs::VoucherSide::Purchase;
        ReBuildVchr(files, scope, b.keys.file1Id, b.net, plan);
        SettleBill(files, sales::BillDoc(scope, b, b.head.partyId), debited);
    }

    // One purchase-side invoice: loaded as its window loads it, its duty, cesses
    // and tax worked again from their rates, its footer boxes as stored.
    void Purchase(long spId, int docId) {
        const docs::DocFiles& files = Files();
        auto loaded = purchase::LoadPurInv(files.cnTrn, files.cnMst, spId);
        if (!loaded) return;
        if (!purSettings)
            purSettings = purchase::ReadPurSettings(f.cnSys, files.cnMst, files.cnSet, scope.newId,
                                                    scope.oldId, scope.locId);
        purchase::PurDoc& d = loaded->doc;
        d.head.docId = docId;
        const purchase::LineRules lineRules{.supplier = masters::PartyMType(files.cnMst, d.head.partyId) == 3,
                                            .linked = false};
        for (purchase::PurLine& l : d.lines)
            purchase::CommitCell(l, purchase::col::kExRate, l.Text(purchase::col::kExRate), lineRules);

        purchase::PurFooter foot;
        foot.box = loaded->box;
        foot.last = d.footer;
        foot.lastEdit = purchase::box::kAsStored;
        foot.cst = loaded->cst;
        foot.taxInProducts = purSettings->taxPos == 2;
        foot.transIns = loaded->transIns;
        purchase::CalcFooter(foot, d.lines);
        for (int code = 0; code < purchase::box::kCount; ++code)
            d.footer[static_cast<std::size_t>(code)] = kv::Val(foot.box[static_cast<std::size_t>(code)]);
        namespace box = purchase::box;
        d.discVal = d.footer[box::kDiscVal];
        d.sTaxVal = d.footer[box::kVatVal];
        d.etVal = d.footer[box::kETVal];
        d.addOthRate = d.footer[box::kAddOthRate];
        d.addOthVal = d.footer[box::kAddOthVal];
        d.lessOthRate = d.footer[box::kLessOthRate];
        d.lessOthVal = d.footer[box::kLessOthVal];
        d.roundOff = kv::Val(foot.round);
        d.net = kv::Val(foot.net);
        d.gross = kv::Val(foot.gross);

        const long n = WriteLineValues(spId, d.lines.size(), [&](std::size_t i, const rows::SPDet& held) {
            using namespace purchase::col;
            const purchase::PurLine& l = d.lines[i];
            return LineValues{l.Num(kDiscVal),  held.Disc2Val,     l.Num(kAdd),   l.Num(kDuty),
                              l.Num(kECessVal), l.Num(kHECessVal), l.Num(kTaxVal)};
        });
        // Where the invoice's save keeps each footer box.
        const auto at = [&](int code) { return d.footer[static_cast<std::size_t>(code)]; };
        files.cnTrn.Execute(
            "UPDATE SP SET DiscVal = ?, STaxVal = ?, TOTVal = ?, AddOthVal = ?, ETVal = ?, TaxSurVal = ?, "
            "SurVal = ?, LessOthVal = ?, RoundUp = ? WHERE SPId = ?",
            {at(box::kDiscVal), at(box::kVatVal), at(box::kTotVal), at(box::kCstVal), at(box::kETVal),
             at(box::kSurVal), d.addOthVal, d.lessOthVal, d.roundOff, spId});
        totals.lines = static_cast<int>(n);
        totals.net = d.net;
        totals.roundOff = d.roundOff;

        if (d.keys.file1Id <= 0) return;
        ReBuildVchr(files, scope, d.keys.file1Id, d.net,
                    purchase::PlanPurVoucher(files.cnSet, files.cnMst, scope, d));
        billwise::BwDoc bill = purchase::PurBillDoc(scope, d, d.head.partyId);
        bill.docId = static_cast<std::int16_t>(docId);
        SettleBill(files, bill, PartyDebited(docId));
    }

    billwise::BwDoc TradingDoc(const docs::DocHead& head, long file1Id, const kv::Date& dueDate,
                               double net) const {
        billwise::BwDoc b;
        b.newId = static_cast<std::int16_t>(scope.newId);
        b.oldId = static_cast<std::int16_t>(scope.oldId);
        b.locId = static_cast<std::int16_t>(scope.locId);
        b.actId = head.partyId;
        b.docId = static_cast<std::int16_t>(head.docId);
        b.docPref = head.docPref;
        b.docNo = head.docNo;
        b.docDate = head.docDate;
        b.dueDate = dueDate;
        b.file1Id = file1Id;
        b.amount = net;
        return b;
    }

    // The trading sales invoice: each line worked again from its quantity, the
    // totals after them. A bill of the shared series is not an invoice: passed over.
    void TradingSales(long spId) {
        const docs::DocFiles& files = Files();
        const db::Connection& cnSys = f.cnSys;
        const int company = scope.newId;
        const trading::NetRounding round = [&cnSys, company](double net) {
            return RoundNet(cnSys, company, net, kCompanyRounding);
        };
        auto shown = trading::LoadTrdSales(files.cnTrn, files.cnMst, spId, round);
        if (!shown || shown->readOnly) return;
        trading::TrdSalDoc& d = shown->doc;
        for (trading::TrdSalLine& l : d.lines) trading::CalcLine(l, trading::scol::kQty);
        d.footer.editFld = trading::sbox::kLines;
        trading::CalculatingNet(d.footer, d.lines, round);

        const long n = WriteLineValues(spId, d.lines.size(), [&](std::size_t i, const rows::SPDet& held) {
            using namespace trading::scol;
            const trading::TrdSalLine& l = d.lines[i];
            return LineValues{l.Num(kDisc1Val), l.Num(kDisc2Val),  held.Add1Val,  l.Num(kExDuty),
                              l.Num(kECessVal), l.Num(kHECessVal), l.Num(kTaxVal)};
        });
        namespace sbox = trading::sbox;
        const trading::TrdSalFooter& ft = d.footer;
        files.cnTrn.Execute(
            "UPDATE SP SET DiscVal = ?, STaxVal = ?, SurVal = ?, AddOthVal = ?, RoundUp = ? WHERE SPId = ?",
            {ft.Num(sbox::kDiscVal), ft.Num(sbox::kSTaxVal), ft.Num(sbox::kSurVal), ft.Num(sbox::kAOVal),
             kv::Val(ft.round), spId});
        const double net = kv::Val(ft.net);
        totals.lines = static_cast<int>(n);
        totals.net = net;
        totals.roundOff = kv::Val(ft.round);
        if (d.keys.file1Id <= 0) return;
        ReBuildVchr(files, scope, d.keys.file1Id, net,
                    trading::PlanTrdSales(files.cnSet, files.cnMst, scope, d));
        SettleBill(files, TradingDoc(d.head, d.keys.file1Id, d.dueDate, net), true);
    }

    // The trading purchase voucher: each line worked again from its quantity by
    // the supplier's duty mode, the totals after them; settled on the supplier.
    void TradingPurchase(long spId) {
        const docs::DocFiles& files = Files();
        const int rateDec = trading::TrdRateDecimals(files.cnSet, scope.newId, scope.oldId);
        auto loaded = trading::LoadTrdPurchase(files.cnTrn, files.cnMst, spId, rateDec);
        if (!loaded) return;
        trading::TrdPurDoc& d = *loaded;
        const trading::DutyMode mode = trading::DutyModeOf(masters::PartyMType(files.cnMst, d.head.partyId));
        for (trading::TrdPurLine& l : d.lines)
            trading::ValidateCell(l, trading::pcol::kQty, l.Text(trading::pcol::kQty), mode, rateDec);
        d.footer.editFld = trading::pbox::kLines;
        trading::CalculatingNet(d.footer, d.lines);

        const long n = WriteLineValues(spId, d.lines.size(), [&](std::size_t i, const rows::SPDet& held) {
            using namespace trading::pcol;
            const trading::TrdPurLine& l = d.lines[i];
            return LineValues{l.Num(kDisc1Val), l.Num(kDisc2Val),  held.Add1Val,  l.Num(kExDuty),
                              l.Num(kECessVal), l.Num(kHECessVal), l.Num(kTaxVal)};
        });
        namespace pbox = trading::pbox;
        const trading::TrdPurFooter& ft = d.footer;
        // The voucher is not rounded: no round-off.
        files.cnTrn.Execute(
            "UPDATE SP SET DiscVal = ?, LessOthVal = ?, STaxVal = ?, SurVal = ?, TOTVal = ?, RoundUp = 0 "
            "WHERE SPId = ?",
            {ft.Num(pbox::kDiscVal), ft.Num(pbox::kLOVal), ft.Num(pbox::kSTaxVal), ft.Num(pbox::kSurVal),
             ft.Num(pbox::kTOTVal), spId});
        const double net = kv::Val(ft.net);
        totals.lines = static_cast<int>(n);
        totals.net = net;
        if (d.keys.file1Id <= 0) return;
        ReBuildVchr(files, scope, d.keys.file1Id, net,
                    trading::PlanTrdPurchase(files.cnSet, files.cnMst, scope, d));
        // The supplier is the party (Act2Id); the purchase account (Act1Id) is not settled.
        SettleBill(files, TradingDoc(d.head, d.keys.file1Id, d.dueDate, net), false);
    }
};

struct Selected {
    long spId = 0;
    int docId = 0;
    std::string name;
};

std::vector<Selected> Select(const db::Connection& cnTrn, const docs::DocScope& scope,
                             const std::vector<int>& kinds) {
    std::string marks;
    db::Params params{scope.newId, scope.oldId};
    for (const int k : kinds) {
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(k);
    }
    std::vector<Selected> out;
    db::Recordset rs;
    for (rs.Open(cnTrn,
                 "SELECT SPId, DocId, DocPref, DocNo FROM SP WHERE NewID = ? AND OldId = ? AND DocId IN (" +
                     marks + ") AND EXISTS (SELECT 1 FROM SPDet WHERE SPDet.SPId = SP.SPId) ORDER BY SPId",
                 params);
         !rs.Eof(); rs.MoveNext())
        out.push_back(
            {static_cast<long>(rs[0].ToLong()), static_cast<int>(rs[1].ToLong()),
             NameOf(static_cast<int>(rs[1].ToLong()), rs[2].ToString(), static_cast<long>(rs[3].ToLong()))});
    return out;
}

}  // namespace

std::vector<int> KindsOf(const std::string& list) {
    std::vector<int> out;
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string item = kv::Trim(list.substr(from, comma - from));
        if (!item.empty() &&
            std::all_of(item.begin(), item.end(), [](unsigned char c) { return std::isdigit(c); }))
            out.push_back(std::stoi(item));
        from = comma + 1;
    }
    return out;
}

bool PartyDebited(int docId) {
    // The returns of sales credit the party as a purchase does.
    return docId != 142 && !PurchaseKind(docId) && docId != 1;
}

RecalcOptions GetRecalcOptions(const db::Connection& cnSet, int newId, int oldId) {
    RecalcOptions o;
    const std::string ext1 = db::QueryText(
        cnSet, "SELECT Ext1 FROM FormDef WHERE FormName = 'frmSalBilNew' AND NewId = ? AND OldId = ?",
        {newId, oldId});
    const auto at = [&](int position) { return sales::DigitAt(ext1, position); };
    if (at(2) <= 0)
        o.messages.push_back(
            "You have not defined that how the discount is to be calculated.Please go the menu "
            "'Utilities\\Entry "
            "Form Settings' and select 'Discount options'");
    if (at(4) <= 0) o.messages.push_back("You had not defined where you want tax, in footer or in products.");
    if (at(5) == 0)
        o.messages.push_back(
            "You have not defined Free Qty should be given or not.Please go the menu 'Utilities\\Entry Form "
            "Settings' and select 'Free Qty Option'");
    if (at(10) == 0)
        o.messages.push_back(
            "You have not defined Exempted Rate should be or not.Please go the menu 'Utlities\\Entry Form "
            "Settings' and select 'Exempted Rate Option'");
    const std::string set1 =
        db::QueryText(cnSet, "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId IN (161, 165)", {newId});
    o.addedMode = sales::DigitAt(set1, 22);
    o.roundExcise = sales::DigitAt(set1, 45);
    return o;
}

void SettleBill(const docs::DocFiles& f, const billwise::BwDoc& bill, bool partyDebited) {
    billwise::BwDoc doc = bill;
    if (doc.file1Id <= 0 || doc.actId <= 0 || !billwise::TakesBillWise(f.cnMst, doc.actId)) return;
    doc.ownSide = partyDebited ? "1" : "2";
    doc.itemSide = partyDebited ? "2" : "1";
    billwise::Listing listing = billwise::ListAdjustment(f.cnMst, f.cnTrn, doc, 2);
    if (billwise::NeedsGiveBack(listing)) {
        billwise::SaveNegative(f.cnTrn, doc);
        return;
    }
    billwise::AutoAdjust(listing);
    if (const auto refusal = billwise::CheckAdjustment(listing)) throw SettlementRefused(refusal->text);
    try {
        billwise::SaveAdjustment(f.cnMst, f.cnTrn, doc, listing);
    } catch (const billwise::SaveClash& e) {
        throw SettlementRefused(e.what());
    }
}

void ClrRecalcTotals(RecalcTotals& t) { t = RecalcTotals{}; }

void ReBuildVchr(const docs::DocFiles& files, const docs::DocScope& scope, long file1Id, double net,
                 const docs::VoucherPlan& plan) {
    files.cnTrn.Execute("UPDATE File1 SET DocAmt = ? WHERE File1Id = ?", {net, file1Id});
    docs::WriteVoucherLines(files.cnTrn, files.cnMst, scope, file1Id, plan);
}

RecalcRun RunGroup(db::Connection& cnTrn, const docs::DocScope& scope, const std::string& kinds,
                   const RecalcProgress& progress, const BillWork& work) {
    RecalcRun run;
    const std::vector<int> list = KindsOf(kinds);
    if (list.empty()) return run;
    db::Transaction group(cnTrn);
    const std::vector<Selected> bills = Select(cnTrn, scope, list);
    run.found = !bills.empty();
    long done = 0;
    for (const Selected& b : bills) {
        db::Transaction one(cnTrn);
        try {
            work(b.spId, b.docId);
            one.Commit();
            ++run.worked;
        } catch (const SettlementRefused&) {
            one.Rollback();
            run.refused.push_back(b.name);
        }
        if (progress.documents) progress.documents(++done, static_cast<long>(bills.size()));
    }
    group.Commit();
    return run;
}

RecalcRun ReCalcDocs(const RecalcFiles& f, const docs::DocScope& scope, const std::string& kinds,
                     const RecalcProgress& progress) {
    Worker w{f, scope, progress, {}, {}, {}};
    RecalcRun run = RunGroup(f.files.cnTrn, scope, kinds, progress, [&w](long spId, int docId) {
        ClrRecalcTotals(w.totals);
        w.totals.spId = spId;
        if (docId == trading::kTrdSales)
            w.TradingSales(spId);
        else if (docId == trading::kTrdPurchase)
            w.TradingPurchase(spId);
        else if (PurchaseKind(docId))
            w.Purchase(spId, docId);
        else
            w.Sales(spId, docId);
    });
    ClrRecalcTotals(w.totals);
    return run;
}

}  // namespace admin
