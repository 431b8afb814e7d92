#include "sales/BillVoucher.h"

#include <cmath>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "rules/rows/VoucherRows.h"
#include "sales/BillHeader.h"
#include "sales/Footer.h"

namespace sales {

namespace {

// Line tax kinds of a bill line.
constexpr int kTaxVat = 1, kTaxCst = 2, kTaxSt = 9;

}  // namespace

BillVoucherPlan PlanBillVoucher(const db::Connection& cnSet, const SaveScope& scope, const SalesBill& bill) {
    BillVoucherPlan p;
    auto& parts = p.parts;
    parts[kPartDisc] = {Posting::Discount, "1"};
    parts[kPartVat] = {Posting::Vat, "2"};
    parts[kPartCst] = {Posting::Cst, "2"};
    parts[kPartSt] = {Posting::Tax5, "2"};
    parts[kPartExcise] = {Posting::ExciseDuty, "2"};
    parts[kPartECess] = {Posting::EducationCess, "2"};
    parts[kPartHECess] = {Posting::HigherEducationCess, "2"};
    parts[kPartIns] = {Posting::Insurance, "2"};
    parts[kPartAdd] = {Posting::AddOther, "2"};
    parts[kPartLess] = {Posting::LessOther, "1"};

    for (const SalesLine& l : bill.lines) {
        if (l.Key(col::kPrdId) <= 0) continue;
        parts[kPartExcise].amount += l.Num(col::kExVal);
        parts[kPartECess].amount += l.Num(col::kECessVal);
        parts[kPartHECess].amount += l.Num(col::kHECessVal);
        parts[kPartDisc].amount += l.Num(col::kDiscVal);
        parts[kPartAdd].amount += l.Num(col::kAddVal);
        const double tax = l.Num(col::kTaxVal);
        switch (static_cast<int>(kv::Val(kv::Trim(l.Text(col::kTaxCode))))) {
            case kTaxVat:
                parts[kPartVat].amount += tax;
                break;
            case kTaxCst:
                parts[kPartCst].amount += tax;
                break;
            case kTaxSt:
                parts[kPartSt].amount += tax;
                break;
            default:
                break;  // URD, RST and the rest stay in the sales line
        }
    }
    parts[kPartDisc].amount += bill.discVal;
    parts[kPartAdd].amount += bill.surVal;
    parts[kPartLess].amount = bill.lessOthVal;
    parts[kPartIns].amount = bill.insurance;
    for (VoucherPart& part : parts) part.amount = F(part.amount);

    p.sales = bill.net;
    p.roundOff = bill.roundOff;
    const double taxes = bill.sTaxVal + parts[kPartVat].amount + parts[kPartCst].amount +
                         parts[kPartSt].amount + parts[kPartECess].amount + parts[kPartHECess].amount +
                         parts[kPartExcise].amount;
    const bool anyPart = parts[kPartDisc].amount > 0 || taxes > 0 || parts[kPartAdd].amount > 0 ||
                         parts[kPartLess].amount > 0 || parts[kPartIns].amount > 0;
    if (!anyPart) return p;

    // The round-off goes to a line of its own whenever it leaves the sales line.
    p.sales -= bill.roundOff;
    p.roundOffLine = bill.roundOff != 0;
    const long def = static_cast<long>(PostingDefinitionInForce(
        cnSet, static_cast<std::int16_t>(scope.newId), static_cast<std::int16_t>(scope.oldId),
        static_cast<std::int16_t>(bill.docId), bill.docDate));
    if (def > 0) {
        for (VoucherPart& part : parts) {
            // The footer's cess on the footer excise leaves the sales line with it;
            // the excise line carries the line duty alone.
            const double tested = &part == &parts[kPartExcise] ? part.amount + bill.etVal : part.amount;
            if (tested <= 0) continue;
            part.actId = static_cast<long>(ComponentLedger(cnSet, def, part.what));
            if (part.actId <= 0) {
                part.actId = 0;
                continue;
            }
            const bool debit = std::string_view(part.effect) == "1";
            p.sales += debit ? part.amount : -part.amount;
        }
    }
    p.sales = F(p.sales);
    return p;
}

void WriteBillVoucher(db::Connection& cnTrn, const db::Connection& cnMst, const SaveScope& scope,
                      SalesBill& bill) {
    std::optional<rows::File1> held;
    if (bill.keys.file1Id > 0) held = rows::Load<rows::File1>(cnTrn, bill.keys.file1Id);
    rows::File1 h;
    if (held) {
        h = *held;
    } else {
        h.File1Id = db::NextKey(cnTrn, "File1", "File1Id");
        h.DocPref = bill.docPref;
        h.DocNo = bill.docNo;
    }
    h.NewId = scope.newId;
    h.OldId = scope.oldId;
    h.SttsId = "1";
    h.SManId = 0;
    h.LocId = scope.locId;
    h.DocDate = bill.docDate;
    h.DocTime = "00:00";
    h.DocId = std::to_string(bill.docId);
    h.GrpId = AccountGroup(cnMst, bill.partyId);
    h.ActId = bill.partyId;
    h.ActEffect = "1";
    h.DocAmt = bill.net;
    h.DocRmk.clear();
    h.ChqNo.clear();
    h.ChqDate = scope.today;
    h.DrawnBank = 0;
    h.LnId = 0;
    h.LinkId = 0;
    h.UserId = scope.userId;
    if (held)
        rows::Update(cnTrn, h);
    else
        rows::Insert(cnTrn, h);
    bill.keys.file1Id = h.File1Id;
}

void WriteBillVoucherLines(db::Connection& cnTrn, const db::Connection& cnMst, const SaveScope& scope,
                           long file1Id, const BillVoucherPlan& plan) {
    std::array<bool, 10> found{};
    bool salesFound = false;
    std::optional<rows::File2> roundLine;
    for (rows::File2 line : rows::LoadOf<rows::File2>(cnTrn, file1Id)) {
        const std::string tag = kv::Trim(line.ChqNo.substr(0, 2));
        if (tag.empty()) {
            salesFound = true;
            line.Amt = plan.sales;
            line.GrpId = kSalesGroup;
            line.ActId = kSalesAccount;
            rows::Update(cnTrn, line);
            continue;
        }
        if (line.ActId == kRoundOffAccount && !roundLine) roundLine = line;
        for (std::size_t i = 0; i < plan.parts.size(); ++i) {
            const VoucherPart& part = plan.parts[i];
            if (tag != part.what.lineCode) continue;
            found[i] = true;
            if (part.actId > 0 && part.amount > 0) {
                line.GrpId = AccountGroup(cnMst, part.actId);
                line.ActId = part.actId;
                line.Amt = part.amount;
                rows::Update(cnTrn, line);
            } else {
                rows::Delete<rows::File2>(cnTrn, line.File2Id);
            }
            break;
        }
    }
    const auto add = [&](long grpId, long actId, std::string effect, double amt, std::string_view tag) {
        rows::File2 line;
        line.File2Id = db::NextKey(cnTrn, "File2", "File2Id");
        line.File1Id = file1Id;
        line.GrpId = grpId;
        line.ActId = actId;
        line.ActEffect = std::move(effect);
        line.Amt = amt;
        line.ChqNo = std::string(tag);
        line.ChqDate = scope.today;
        line.DrawnBank = 0;
        rows::Insert(cnTrn, line);
    };
    if (!salesFound) add(kSalesGroup, kSalesAccount, "2", plan.sales, Posting::RestLineCode);
    for (std::size_t i = 0; i < plan.parts.size(); ++i) {
        const VoucherPart& part = plan.parts[i];
        if (found[i] || part.actId <= 0 || part.amount <= 0) continue;
        add(AccountGroup(cnMst, part.actId), part.actId, part.effect, part.amount, part.what.lineCode);
    }

    if (plan.roundOffLine) {
        rows::File2 line;
        if (roundLine) {
            line = *roundLine;
        } else {
            line.File2Id = db::NextKey(cnTrn, "File2", "File2Id");
            line.File1Id = file1Id;
        }
        line.GrpId = kRoundOffGroup;
        line.ActId = kRoundOffAccount;
        line.ActEffect = plan.roundOff > 0 ? "2" : "1";
        line.Amt = F(std::fabs(plan.roundOff));
        line.ChqNo = std::string(Posting::RoundOffLineCode);
        line.ChqDate = scope.today;
        line.DrawnBank = 0;
        line.DocRmk.clear();
        if (roundLine)
            rows::Update(cnTrn, line);
        else
            rows::Insert(cnTrn, line);
    } else if (roundLine) {
        rows::Delete<rows::File2>(cnTrn, roundLine->File2Id);
    }
}

}  // namespace sales
