/*
 * Writes the account voucher behind a document: one File1 header, its File2 lines and File3
 * persons. For an invoice, amounts are gathered on the parts of a VoucherPlan, SettleVoucherPlan
 * then rounds them, finds their ledgers and works out the main line, and PostDocument writes
 * header and lines and checks that debits equal credits. Settling has to come after the last
 * amount is added and before posting, since the writer takes the plan's figures as given. A stored
 * line is matched to its part by the tag in the first two characters of ChqNo, so a repeated save
 * updates rows.
 */
#include "document/core/VoucherPosting.h"

#include <algorithm>
#include <cmath>

#include "document/core/DocNumbers.h"
#include "document/core/Refusal.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/rows/VoucherRows.h"
#include "shell/LibFun01.h"

namespace document {

namespace {

// Line tax kinds that have a part of their own.
constexpr int kTaxVat = 1, kTaxCst = 2, kTaxSt = 9;

// The amount as a voucher line carries it: two decimals.
double F(double value) { return kv::Val(FormatDec(value, 2)); }

// A sales-side effect as the plan's side writes it.
std::string SideEffect(VoucherSide side, std::string_view salesEffect) {
    if (side == VoucherSide::Sales) return std::string(salesEffect);
    return salesEffect == "1" ? "2" : "1";
}

// A blank result marks the main line, so text in the first two characters of ChqNo decides how
// WriteLines treats a row.
std::string Tag(const rows::File2& line) { return kv::Trim(line.ChqNo.substr(0, 2)); }

}  // namespace

long WriteVoucherHead(db::Connection& cnTrn, const DocScope& scope, VoucherHead& head, long file1Id,
                      const HeadRules& rules) {
    std::optional<rows::File1> held;
    if (file1Id > 0) held = rows::Load<rows::File1>(cnTrn, file1Id);
    // Without refuseGone a key whose row is gone falls through to the branch for a new voucher.
    // The key returned can then differ from file1Id, and callers have to go on with the returned
    // one.
    if (file1Id > 0 && !held && rules.refuseGone) throw DocumentGone();
    rows::File1 h;
    if (held) {
        // Starting from the held row keeps its prefix, number and any optional field the caller
        // leaves out, because the update below writes the whole row.
        h = *held;
    } else {
        h.File1Id = rows::NewKey<rows::File1>(cnTrn);
        if (rules.freeNumber) {
            // The number is tested among vouchers of the same scope, status and document id. A
            // replacement is put in head first, so the row and the caller get the same number.
            const DocKind kind{kFile1, scope.newId, scope.oldId, head.docId, scope.sttsId};
            if (DocNoTaken(cnTrn, kind, head.docPref, head.docNo))
                head.docNo = NextDocNo(cnTrn, kind, head.docPref);
        }
        h.DocPref = head.docPref;
        h.DocNo = head.docNo;
        h.DocId = std::to_string(head.docId);
    }
    h.NewId = scope.newId;
    h.OldId = scope.oldId;
    h.SttsId = scope.sttsId;
    h.SManId = head.sManId;
    if (head.locId) h.LocId = *head.locId;
    h.DocDate = head.docDate;
    h.DocTime = head.docTime;
    h.GrpId = head.grpId;
    h.ActId = head.actId;
    h.ActEffect = head.effect;
    h.DocAmt = head.amount;
    h.DocRmk = head.remark;
    h.ChqNo = head.chqNo;
    h.ChqDate = head.chqDate;
    h.DrawnBank = head.drawnBank;
    h.LnId = 0;
    if (head.linkId) h.LinkId = *head.linkId;
    if (head.userId) h.UserId = *head.userId;
    if (head.costId) h.CostId = *head.costId;
    if (held)
        rows::Update(cnTrn, h);
    else
        rows::Insert(cnTrn, h);
    return h.File1Id;
}

long AddVoucherLine(db::Connection& cnTrn, long file1Id, const VoucherLine& line) {
    rows::File2 r;
    r.File2Id = rows::NewKey<rows::File2>(cnTrn);
    r.File1Id = file1Id;
    r.GrpId = line.grpId;
    r.ActId = line.actId;
    r.ActEffect = line.effect;
    r.Amt = line.amount;
    r.ChqDate = line.chqDate;
    r.DocRmk = line.remark;
    rows::Insert(cnTrn, r);
    if (line.personId > 0) {
        rows::File3 p;
        // The person row repeats the line's effect and amount and points to both the line and the
        // header, so the line's key must be drawn before it.
        p.File3Id = rows::NewKey<rows::File3>(cnTrn);
        p.File2Id = r.File2Id;
        p.File1Id = file1Id;
        p.PersId = line.personId;
        p.ActEffect = line.effect;
        p.Amt = line.amount;
        p.ChqDate = line.chqDate;
        rows::Insert(cnTrn, p);
    }
    return r.File2Id;
}

void DeleteVoucherLines(db::Connection& cnTrn, long file1Id) {
    // Persons go first, so that no File3 row points to a line already deleted.
    rows::DeleteOf<rows::File3>(cnTrn, file1Id);
    rows::DeleteOf<rows::File2>(cnTrn, file1Id);
}

// Parts are matched on valType and sTaxType alone. Adding a part can move the vector's storage, so
// a reference from an earlier call must not be kept across a call that may add one.
VoucherPart& VoucherPlan::Part(const PostingComponent& what) {
    for (VoucherPart& p : parts)
        if (p.what.valType == what.valType && p.what.sTaxType == what.sTaxType) return p;
    return parts.emplace_back(VoucherPart{what});
}

double VoucherPlan::Amount(const PostingComponent& what) const {
    for (const VoucherPart& p : parts)
        if (p.what.valType == what.valType && p.what.sTaxType == what.sTaxType) return p.amount;
    return 0;
}

std::vector<VoucherPart> InvoiceParts() {
    // Discount and less-other carry "1", so settling adds them back to the main line; the parts
    // with "2" are taken out of it.
    return {{Posting::Discount, "1"},
            {Posting::Vat, "2"},
            {Posting::Cst, "2"},
            {Posting::Tax5, "2"},
            {Posting::ExciseDuty, "2"},
            {Posting::EducationCess, "2"},
            {Posting::HigherEducationCess, "2"},
            {Posting::Insurance, "2"},
            {Posting::AddOther, "2"},
            {Posting::LessOther, "1"}};
}

void AddLineTax(VoucherPlan& plan, int taxKind, double amount) {
    switch (taxKind) {
        case kTaxVat:
            plan.Part(Posting::Vat).amount += amount;
            break;
        case kTaxCst:
            plan.Part(Posting::Cst).amount += amount;
            break;
        case kTaxSt:
            plan.Part(Posting::Tax5).amount += amount;
            break;
        default:
            break;  // URD, RST and the rest stay in the main line
    }
}

void SettleVoucherPlan(const db::Connection& cnSet, const DocScope& scope, const VoucherDoc& doc,
                       VoucherPlan& p) {
    // Rounded before the sums, so that what leaves the main line is exactly what the part's own
    // line will carry.
    for (VoucherPart& part : p.parts) part.amount = F(part.amount);

    p.main = doc.net;
    p.roundOff = doc.roundOff;
    double taxes = doc.sTaxVal;
    for (const PostingComponent& c : {Posting::Vat, Posting::Cst, Posting::Tax5, Posting::EducationCess,
                                      Posting::HigherEducationCess, Posting::ExciseDuty})
        taxes += p.Amount(c);
    bool anyPart = p.Amount(Posting::Discount) > 0 || taxes > 0 || p.Amount(Posting::AddOther) > 0 ||
                   p.Amount(Posting::LessOther) > 0 || p.Amount(Posting::Insurance) > 0;
    // A document may post parts of its own (a surcharge, a turnover tax).
    for (const VoucherPart& part : p.parts) anyPart = anyPart || part.amount > 0;
    // The main line then keeps the whole net with its round-off: a net of 118 with a round-off of
    // -0.50 posts 118 and needs no round-off line.
    if (!anyPart) return;

    // The round-off goes to a line of its own whenever it leaves the main line.
    p.main -= doc.roundOff;
    p.roundOffLine = doc.roundOff != 0;
    const long def = static_cast<long>(PostingDefinitionInForce(
        cnSet, static_cast<std::int16_t>(scope.newId), static_cast<std::int16_t>(scope.oldId),
        static_cast<std::int16_t>(doc.docId), doc.docDate));
    // With no definition in force the loop finds no ledgers, and only the round-off has left the
    // main line.
    if (def > 0) {
        for (VoucherPart& part : p.parts) {
            // The footer's cess on the footer excise leaves the main line with it;
            // the excise line carries the line duty alone.
            const bool excise = part.what.valType == Posting::ExciseDuty.valType &&
                                part.what.sTaxType == Posting::ExciseDuty.sTaxType;
            const double tested = excise ? part.amount + doc.etVal : part.amount;
            if (tested <= 0) continue;
            part.actId = static_cast<long>(ComponentLedger(cnSet, def, part.what));
            if (part.actId <= 0) {
                // Zero keeps the amount in the main line. WriteLines reads it the same way: it
                // adds no line for the part and deletes one stored earlier.
                part.actId = 0;
                continue;
            }
            // Parts on the main line's side leave it; the others are added back.
            const bool opposite = std::string_view(part.effect) == "1";
            // For a sales net of 118 with round-off -0.50, discount 10 and VAT 18.50, main goes
            // 118.50, 128.50, 110. Debits of 118, 10 and 0.50 then meet credits of 110 and 18.50.
            p.main += opposite ? part.amount : -part.amount;
        }
    }
    // Clears the binary residue that adding and subtracting decimals leaves.
    p.main = F(p.main);
}

namespace {

// WriteVoucherLines, giving the voucher's lines as it leaves them stored. A
// voucher added by this save (fresh) has no line stored yet.
std::vector<rows::File2> WriteLines(db::Connection& cnTrn, const db::Connection& cnMst, const DocScope& scope,
                                    long file1Id, const VoucherPlan& plan, bool fresh) {
    std::vector<rows::File2> stored =
        fresh ? std::vector<rows::File2>{} : rows::LoadOf<rows::File2>(cnTrn, file1Id);
    // kept runs parallel to stored and found to plan.parts. Rows are marked here rather than
    // erased, so that the indexes stay valid to the end.
    std::vector<bool> kept(stored.size(), true);
    std::vector<bool> found(plan.parts.size(), false);
    bool mainFound = false;
    // The first round-off line as it was read, and where it stands.
    std::optional<std::pair<std::size_t, rows::File2>> roundLine;
    for (std::size_t k = 0; k < stored.size(); ++k) {
        rows::File2& line = stored[k];
        const std::string tag = Tag(line);
        if (tag.empty()) {
            mainFound = true;
            // Only amount and account are renewed; the stored effect of the main line stays as it
            // is.
            line.Amt = plan.main;
            line.GrpId = plan.mainGrp;
            line.ActId = plan.mainAct;
            rows::Update(cnTrn, line);
            continue;
        }
        // The round-off line is known by its account, not its tag. Copy and index are taken before
        // the part loop can change the row.
        if (line.ActId == kRoundOffAccount && !roundLine) roundLine = {k, line};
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
                // The part has lost its amount or its ledger since the last save, so its line goes
                // and the main line carries whatever is left.
                rows::Delete<rows::File2>(cnTrn, line.File2Id);
                kept[k] = false;
            }
            break;
        }
    }
    // New lines are gathered apart from stored, whose indexes are still needed by the round-off
    // step.
    std::vector<rows::File2> added;
    const auto add = [&](long grpId, long actId, std::string effect, double amt, std::string_view tag) {
        rows::File2 line;
        line.File2Id = rows::NewKey<rows::File2>(cnTrn);
        line.File1Id = file1Id;
        line.GrpId = grpId;
        line.ActId = actId;
        line.ActEffect = std::move(effect);
        line.Amt = amt;
        line.ChqNo = std::string(tag);
        line.ChqDate = scope.today;
        line.DrawnBank = 0;
        rows::Insert(cnTrn, line);
        added.push_back(std::move(line));
    };
    // The next save finds this line again by the blank tag; if its first two characters were not
    // blank, a second main line would be added.
    if (!mainFound)
        add(plan.mainGrp, plan.mainAct, SideEffect(plan.side, "2"), plan.main, Posting::RestLineCode);
    for (std::size_t i = 0; i < plan.parts.size(); ++i) {
        const VoucherPart& part = plan.parts[i];
        // A part found above has already been updated or deleted, so adding it here would post it
        // twice.
        if (found[i] || part.actId <= 0 || part.amount <= 0) continue;
        add(masters::AccountGroup(cnMst, part.actId), part.actId, SideEffect(plan.side, part.effect),
            part.amount, part.what.lineCode);
    }

    if (plan.roundOffLine) {
        rows::File2 line;
        if (roundLine) {
            line = roundLine->second;
        } else {
            line.File2Id = rows::NewKey<rows::File2>(cnTrn);
            line.File1Id = file1Id;
        }
        line.GrpId = kRoundOffGroup;
        line.ActId = kRoundOffAccount;
        // The sign goes into the effect and the amount is stored positive: -0.50 becomes 0.50 with
        // effect "1" on a sales bill and "2" on a purchase.
        line.ActEffect = SideEffect(plan.side, plan.roundOff > 0 ? "2" : "1");
        line.Amt = F(std::fabs(plan.roundOff));
        line.ChqNo = std::string(Posting::RoundOffLineCode);
        line.ChqDate = scope.today;
        line.DrawnBank = 0;
        // A reused row may still hold a remark from its earlier save.
        line.DocRmk.clear();
        if (roundLine) {
            rows::Update(cnTrn, line);
            stored[roundLine->first] = line;
        } else {
            rows::Insert(cnTrn, line);
            added.push_back(std::move(line));
        }
    } else if (roundLine) {
        // The document no longer needs a separate round-off line, and one left behind would
        // unbalance the voucher.
        rows::Delete<rows::File2>(cnTrn, roundLine->second.File2Id);
        kept[roundLine->first] = false;
    }
    std::vector<rows::File2> lines;
    // Surviving rows come first, then the added ones, so the caller can total the voucher without
    // reading it again.
    for (std::size_t k = 0; k < stored.size(); ++k)
        if (kept[k]) lines.push_back(std::move(stored[k]));
    for (rows::File2& l : added) lines.push_back(std::move(l));
    return lines;
}

// Debits count as positive and every other effect as negative, so a balanced voucher sums to zero.
double Debit(const std::string& effect, double amount) { return kv::Trim(effect) == "1" ? amount : -amount; }

}  // namespace

void WriteVoucherLines(db::Connection& cnTrn, const db::Connection& cnMst, const DocScope& scope,
                       long file1Id, const VoucherPlan& plan) {
    WriteLines(cnTrn, cnMst, scope, file1Id, plan, false);
}

double VoucherDifference(const db::Connection& cnTrn, long file1Id) {
    const std::optional<rows::File1> head = rows::Load<rows::File1>(cnTrn, file1Id);
    // A missing header counts as zero, which leaves the sum of whatever lines are stored.
    double difference = head ? Debit(head->ActEffect, head->DocAmt) : 0;
    for (const rows::File2& line : rows::LoadOf<rows::File2>(cnTrn, file1Id))
        difference += Debit(line.ActEffect, line.Amt);
    return difference;
}

long PostDocument(db::Connection& cnTrn, const db::Connection& cnMst, const DocScope& scope, VoucherHead head,
                  long file1Id, const VoucherPlan& parts) {
    head.effect = SideEffect(parts.side, "1");
    const long held = file1Id;
    // A returned key unlike the one passed in means the header was just added, also when an old
    // key's row was gone. That comparison tells WriteLines whether there are stored lines to read.
    file1Id = WriteVoucherHead(cnTrn, scope, head, file1Id);
    // The voucher as written is known here: its difference needs no read back.
    double difference = Debit(head.effect, head.amount);
    for (const rows::File2& line : WriteLines(cnTrn, cnMst, scope, file1Id, parts, file1Id != held))
        difference += Debit(line.ActEffect, line.Amt);
    // Half a paisa absorbs floating-point noise while a real difference of 0.01 is still refused.
    // The rows are already written by now, so the caller must let the exception end its
    // transaction.
    if (std::fabs(difference) >= 0.005)
        throw Refused({.text = kUnbalancedVoucherText, .title = "Save Error", .icon = ui::vbCritical});
    return file1Id;
}

std::optional<double> TaggedLineAmount(const db::Connection& cnTrn, long file1Id, std::string_view tag) {
    for (const rows::File2& line : rows::LoadOf<rows::File2>(cnTrn, file1Id))
        if (Tag(line) == tag) return line.Amt;
    // None is kept apart from zero, so a caller can tell a missing line from an empty amount.
    return std::nullopt;
}

double VoucherFooterDiscount(const db::Connection& cnTrn, long file1Id, double lineDiscounts) {
    const std::optional<double> amt = TaggedLineAmount(cnTrn, file1Id, Posting::Discount.lineCode);
    // With 100 on the discount line, line discounts of 80 leave 20 for the footer; line discounts
    // of 120 give 0 rather than a negative discount.
    return amt ? std::max(0.0, F(*amt - lineDiscounts)) : 0;
}

}  // namespace document
