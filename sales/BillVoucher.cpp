#include "sales/BillVoucher.h"

#include <cmath>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "rules/TaxType.h"
#include "rules/rows/VoucherRows.h"
#include "sales/BillHeader.h"
#include "sales/Footer.h"

namespace sales {

namespace {

// Line tax kinds of a bill line.
constexpr int kTaxVat = 1, kTaxCst = 2, kTaxSt = 9;

// A sales-side effect as the plan's side writes it.
std::string SideEffect(VoucherSide side, std::string_view salesEffect) {
    if (side == VoucherSide::Sales) return std::string(salesEffect);
    return salesEffect == "1" ? "2" : "1";
}

}  // namespace

std::array<VoucherPart, 10> VoucherParts() {
    std::array<VoucherPart, 10> parts;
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
    return parts;
}

void SettleVoucherPlan(const db::Connection& cnSet, const SaveScope& scope, const VoucherDoc& doc,
                       BillVoucherPlan& p) {
    auto& parts = p.parts;
    for (VoucherPart& part : parts) part.amount = F(part.amount);

    p.sales = doc.net;
    p.roundOff = doc.roundOff;
    const double taxes = doc.sTaxVal + parts[kPartVat].amount + parts[kPartCst].amount +
                         parts[kPartSt].amount + parts[kPartECess].amount + parts[kPartHECess].amount +
                         parts[kPartExcise].amount;
    const bool anyPart = parts[kPartDisc].amount > 0 || taxes > 0 || parts[kPartAdd].amount > 0 ||
                         parts[kPartLess].amount > 0 || parts[kPartIns].amount > 0;
    if (!anyPart) return;

    // The round-off goes to a line of its own whenever it leaves the main line.
    p.sales -= doc.roundOff;
    p.roundOffLine = doc.roundOff != 0;
    const long def = static_cast<long>(PostingDefinitionInForce(
        cnSet, static_cast<std::int16_t>(scope.newId), static_cast<std::int16_t>(scope.oldId),
        static_cast<std::int16_t>(doc.docId), doc.docDate));
    if (def > 0) {
        for (VoucherPart& part : parts) {
            // The footer's cess on the footer excise leaves the main line with it;
            // the excise line carries the line duty alone.
            const double tested = &part == &parts[kPartExcise] ? part.amount + doc.etVal : part.amount;
            if (tested <= 0) continue;
            part.actId = static_cast<long>(ComponentLedger(cnSet, def, part.what));
            if (part.actId <= 0) {
                part.actId = 0;
                continue;
            }
            // Parts on the main line's side leave it; the others are added back.
            const bool opposite = std::string_view(part.effect) == "1";
            p.sales += opposite ? part.amount : -part.amount;
        }
    }
    p.sales = F(p.sales);
}

BillVoucherPlan PlanBillVoucher(const db::Connection& cnSet, const SaveScope& scope, const SalesBill& bill) {
    BillVoucherPlan p;
    auto& parts = p.parts;
    parts = VoucherParts();

    for (const SalesLine& l : bill.lines) {
        if (l.Key(col::kPrdId) <= 0) continue;
        parts[kPartExcise].amount += l.Num(col::kExVal);
        parts[kPartECess].amount += l.Num(col::kECessVal);
        parts[kPartHECess].amount += l.Num(col::kHECessVal);
        parts[kPartDisc].amount += l.Num(col::kDiscVal);
        parts[kPartAdd].amount += l.Num(col::kAddVal);
        const double tax = l.Num(col::kTaxVal);
        switch (LineTaxType(l.Text(col::kTaxCode), TaxCodeKind::WholeCode)) {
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

    VoucherDoc doc;
    doc.docId = bill.docId;
    doc.docDate = bill.docDate;
    doc.net = bill.net;
    doc.roundOff = bill.roundOff;
    doc.sTaxVal = bill.sTaxVal;
    doc.etVal = bill.etVal;
    SettleVoucherPlan(cnSet, scope, doc, p);
    return p;
}

long WriteVoucherHead(db::Connection& cnTrn, const db::Connection& cnMst, const SaveScope& scope,
                      const VoucherHead& head, long file1Id) {
    std::optional<rows::File1> held;
    if (file1Id > 0) held = rows::Load<rows::File1>(cnTrn, file1Id);
    rows::File1 h;
    if (held) {
        h = *held;
    } else {
        h.File1Id = db::NextKey(cnTrn, "File1", "File1Id");
        h.DocPref = head.docPref;
        h.DocNo = head.docNo;
    }
    h.NewId = scope.newId;
    h.OldId = scope.oldId;
    h.SttsId = "1";
    h.SManId = 0;
    h.LocId = scope.locId;
    h.DocDate = head.docDate;
    h.DocTime = "00:00";
    h.DocId = std::to_string(head.docId);
    h.GrpId = masters::AccountGroup(cnMst, head.partyId);
    h.ActId = head.partyId;
    h.ActEffect = head.side == VoucherSide::Sales ? "1" : "2";
    h.DocAmt = head.net;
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
    return h.File1Id;
}

void WriteBillVoucher(db::Connection& cnTrn, const db::Connection& cnMst, const SaveScope& scope,
                      SalesBill& bill) {
    VoucherHead head;
    head.docId = bill.docId;
    head.docPref = bill.docPref;
    head.docNo = bill.docNo;
    head.docDate = bill.docDate;
    head.partyId = bill.partyId;
    head.net = bill.net;
    bill.keys.file1Id = WriteVoucherHead(cnTrn, cnMst, scope, head, bill.keys.file1Id);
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
            line.GrpId = plan.mainGrp;
            line.ActId = plan.mainAct;
            rows::Update(cnTrn, line);
            continue;
        }
        if (line.ActId == kRoundOffAccount && !roundLine) roundLine = line;
        for (std::size_t i = 0; i < plan.parts.size(); ++i) {
            const VoucherPart& part = plan.parts[i];
            if (tag != part.what.lineCode) continue;
            found[i] = true;
            if (part.actId > 0 && part.amount > 0) {
                line.GrpId = masters::AccountGroup(cnMst, part.actId);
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
    if (!salesFound)
        add(plan.mainGrp, plan.mainAct, SideEffect(plan.side, "2"), plan.sales, Posting::RestLineCode);
    for (std::size_t i = 0; i < plan.parts.size(); ++i) {
        const VoucherPart& part = plan.parts[i];
        if (found[i] || part.actId <= 0 || part.amount <= 0) continue;
        add(masters::AccountGroup(cnMst, part.actId), part.actId, SideEffect(plan.side, part.effect),
            part.amount, part.what.lineCode);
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
        line.ActEffect = SideEffect(plan.side, plan.roundOff > 0 ? "2" : "1");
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
