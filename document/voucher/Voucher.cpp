/*
 * Checks, loads, saves and deletes account vouchers: a head in File1, its lines in File2 and, for
 * lines borne by a person under another account, a row in File3. A window loads a voucher with its
 * stamp, checks the typed one with CheckVoucher, builds the bill-wise steps with PlanBillWise and
 * hands both to SaveVoucher. The plan must be built before the save, because it compares the typed
 * lines with the stored ones, which the save replaces. Effects are the texts "1" for debit and "2"
 * for credit, and the lines stand on the side opposite the head. Cash transfers are written and
 * deleted by their own pair of functions, with one cash line and no bill-wise steps.
 */
#include "document/voucher/Voucher.h"

#include <algorithm>
#include <cmath>

#include "document/core/DocNumbers.h"
#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "document/core/VoucherPosting.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/AmountLimits.h"
#include "rules/Balances.h"
#include "rules/Decimals.h"
#include "rules/DocAmounts.h"
#include "rules/StoredStamp.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/VoucherRows.h"

namespace vouchers {

namespace {

// Both sides of the comparison are rounded to two decimals, so a real difference is at least 0.01.
// Half of that lets floating-point noise pass: 100.10 against 100.11 is refused, 0.1 + 0.2 against
// 0.3 is not.
constexpr double kHalfPaisa = 0.005;

// Prefixes are compared trimmed and in capitals, so " ab " and "AB" name the same series.
std::string Key(std::string_view prefix) { return kv::ToUpper(kv::Trim(prefix)); }
std::string Kind(int docId) { return std::to_string(docId); }

// The year's vouchers of the kind, for their numbers.
document::DocKind Vouchers(const document::DocScope& scope, int docId) {
    return {document::kFile1, scope.newId, scope.oldId, docId, scope.sttsId};
}

// Who writes the voucher, on the day of the save.
document::DocScope ScopeOf(const document::DocScope& scope, const kv::Date& today) {
    document::DocScope s = scope;
    s.today = today;
    return s;
}

// "AND <the year's vouchers of the kind>" with its values.
std::string OfKind(const document::DocScope& scope, int docId, db::Params& p) {
    // The values go in the order of the question marks below. A caller that adds a condition must
    // append its text and its value after this call, as VoucherSeries does with the prefix.
    p.insert(p.end(), {Kind(docId), scope.newId, scope.oldId, scope.sttsId});
    return " DocId = ? AND NewId = ? AND OldId = ? AND SttsId = ?";
}

// Describes one account's share of the voucher to the bill-wise engine. For a new voucher the key
// is not known yet and the number may still change, so SaveVoucher passes the final ones to
// billwise::Apply.
billwise::BwDoc Posting(const document::DocScope& scope, const Voucher& v, long actId, std::string ownSide,
                        double amount) {
    billwise::BwDoc d;
    d.newId = scope.newId;
    d.oldId = scope.oldId;
    d.locId = scope.locId;
    d.actId = actId;
    // Must come before ownSide is moved from on the next line.
    d.itemSide = Opposite(ownSide);
    d.ownSide = std::move(ownSide);
    d.docId = static_cast<std::int16_t>(v.head.docId);
    d.docPref = v.head.docPref;
    d.docNo = v.head.docNo;
    d.docDate = v.head.docDate;
    d.dueDate = kv::Date::Today();
    d.file1Id = v.head.key;
    d.amount = RoundTo(amount, 2);
    return d;
}

// The saved lines: the account that bears the bill-wise records, the effect and the amount.
struct SavedLine {
    long account = 0;
    std::string effect;
    double amount = 0;
};
std::vector<SavedLine> SavedLines(const db::Connection& cnTrn, long file1Id) {
    std::vector<SavedLine> out;
    const std::vector<rows::File3> persons = rows::LoadOf<rows::File3>(cnTrn, file1Id);
    for (const rows::File2& l : rows::LoadOf<rows::File2>(cnTrn, file1Id)) {
        SavedLine s{l.ActId, l.ActEffect, l.Amt};
        const auto p = std::ranges::find(persons, l.File2Id, &rows::File3::File2Id);
        // A line with a person row is posted to the account above, but its open items belong to
        // the person.
        if (p != persons.end()) s.account = p->PersId;
        out.push_back(s);
    }
    return out;
}

// What a voucher must hold whoever hands it to the save: amounts a column can
// carry, and accounts the masters still have (another desk may have deleted one).
void RequireSavable(const db::Connection& cnMst, const Voucher& v) {
    const auto refuse = [](std::string field, std::string text, int line = 0) {
        throw document::Refused(document::Refuse(std::move(field), std::move(text), ui::vbExclamation,
                                                 document::kValidationCap, line));
    };
    if (v.actId <= 0) refuse("txtActCode", "Enter Account name.");
    // A voucher below nothing posts its ledger lines but no open item. What
    // is posted is the lines' total; NaN fails too.
    if (v.amount < 0 || !(VoucherTotal(v) > 0)) refuse("txtAmt", "Amount can not be zero.");
    if (!AmountFits(v.amount)) refuse("txtAmt", kAmountOutOfRangeText);
    for (std::size_t i = 0; i < v.lines.size(); ++i) {
        // A challan's heads may stand at nothing; below nothing no line may go.
        const double amount = v.lines[i].amount;
        // Written as a negated comparison so that NaN is refused along with negative amounts. Zero
        // passes here, while CheckVoucher refuses it.
        if (!(amount >= 0))
            throw document::Refused(document::Refuse("Fg", ZeroAmountText(v.effect), ui::vbInformation,
                                                     document::kValidationCap, static_cast<int>(i) + 1));
        if (!AmountFits(amount)) refuse("Fg", kAmountOutOfRangeText, static_cast<int>(i) + 1);
    }
    const auto exists = [&](long actId) {
        // An id of zero or below is turned down without a query.
        return actId > 0 && db::QueryKey(cnMst, "SELECT ActId FROM ActMst WHERE ActId = ?", {actId}) > 0;
    };
    if (!exists(v.actId)) refuse("txtActCode", "There is no account with this code.");
    for (std::size_t i = 0; i < v.lines.size(); ++i) {
        const VoucherLine& l = v.lines[i];
        // Zero in underActId means the line has no account above it; any other value must exist
        // too.
        if (!exists(l.actId) || (l.underActId != 0 && !exists(l.underActId)))
            refuse("Fg", "There is no account with this code.", static_cast<int>(i) + 1);
    }
}

// Loads the bill, lets change edit it and writes it back. A bill that no longer exists is passed
// over, so the voucher can still be saved or deleted.
void SetTiedBill(db::Connection& cnTrn, long spId, const std::function<void(rows::SP&)>& change) {
    std::optional<rows::SP> sp = rows::Load<rows::SP>(cnTrn, spId);
    if (!sp) return;
    change(*sp);
    rows::Update(cnTrn, *sp);
}

}  // namespace

// Anything other than "2" counts as "1" here, so an empty effect gives "2".
std::string Opposite(std::string_view effect) { return effect == "2" ? "1" : "2"; }

double VoucherTotal(const Voucher& v) {
    double t = 0;
    // Rounded once after adding, so the noise of many small sums doesn't reach the comparison or
    // the stored head.
    for (const VoucherLine& l : v.lines) t += l.amount;
    return RoundTo(t, 2);
}

// Names the lines' column from the head's effect, hence the crossing: a head on "1" is a debit and
// its lines are credits.
std::string AmountHeading(std::string_view effect) {
    return effect == "1" ? "Credit Amount" : "Debit Amount";
}
std::string ZeroAmountText(std::string_view effect) { return AmountHeading(effect) + " should not be zero."; }

std::optional<VoucherRefusal> CheckVoucher(const Voucher& v) { return CheckVoucher(v, CheckTexts{}); }

// Returns the first failure found, with the field to go to, or nothing when the voucher may be
// saved. The head is checked before the lines, and a refused line is given by its number counted
// from 1. RequireSavable repeats the essential checks at the save and adds those that need the
// master file.
std::optional<VoucherRefusal> CheckVoucher(const Voucher& v, const CheckTexts& texts) {
    using R = VoucherRefusal;
    if (v.actId <= 0) return R{"txtActCode", "Enter Account name.", "Validation Message", ui::vbExclamation};
    // Written so that NaN is refused too.
    if (!(v.amount > 0))
        return R{"txtAmt", "Amount can not be zero.", "Validation Message", ui::vbExclamation};
    if (!AmountFits(v.amount))
        return R{"txtAmt", kAmountOutOfRangeText, "Validation Message", ui::vbExclamation};
    // Without a line the total can never match: say what is missing instead.
    if (v.lines.empty()) return R{"Fg", texts.noLines, "validation Message", ui::vbExclamation};
    // With 500.00 typed and lines of 300.00 and 150.00 the difference is 50.00 and the voucher is
    // refused.
    if (std::fabs(RoundTo(v.amount, 2) - VoucherTotal(v)) >= kHalfPaisa)
        return R{"txtAmt", texts.notMatching, "Validation Message", ui::vbExclamation};
    for (std::size_t i = 0; i < v.lines.size(); ++i) {
        const double amount = v.lines[i].amount;
        if (!(amount > 0))
            return R{"Fg", ZeroAmountText(v.effect), texts.zeroLineTitle, ui::vbInformation,
                     static_cast<int>(i) + 1};
        if (!AmountFits(amount))
            return R{"Fg", kAmountOutOfRangeText, texts.zeroLineTitle, ui::vbInformation,
                     static_cast<int>(i) + 1};
    }
    return std::nullopt;
}

std::string BalanceCaption(const document::DocFiles& files, const document::DocScope& scope, long actId,
                           const kv::Date& date) {
    return DrCr(GetActBal(actId, date, "Cl", files.cnTrn, scope.newId, scope.oldId));
}

std::string DefaultVoucherPrefix(const document::DocFiles& files, const document::DocScope& scope,
                                 int docId) {
    const auto newest = document::FindNewestDoc(files.cnTrn, Vouchers(scope, docId));
    // A kind without vouchers in the year starts with an empty prefix.
    return newest ? newest->prefix : std::string();
}

long NextVoucherNo(const document::DocFiles& files, const document::DocScope& scope, int docId,
                   std::string_view prefix) {
    return document::NextDocNo(files.cnTrn, Vouchers(scope, docId), Key(prefix));
}

long FindVoucher(const document::DocFiles& files, const document::DocScope& scope, int docId,
                 std::string_view prefix, long docNo) {
    return document::FindDoc(files.cnTrn, Vouchers(scope, docId), Key(prefix), docNo);
}

std::vector<series::SeriesRow> VoucherSeries(const document::DocFiles& files, const document::DocScope& scope,
                                             int docId, std::string_view prefix) {
    db::Params p;
    std::string sql = "SELECT File1Id, DocNo FROM File1 WHERE" + OfKind(scope, docId, p);
    // A blank prefix adds no condition, so the vouchers of every prefix are listed, in the order
    // of their keys.
    if (!Key(prefix).empty()) {
        sql += " AND upper(trim(DocPref)) = ?";
        p.emplace_back(Key(prefix));
    }
    return series::ReadSeriesRows(files.cnTrn, sql + " ORDER BY File1Id", p);
}

std::uint64_t VoucherStamp(const db::Connection& cnTrn, long file1Id) {
    // Covers the head, the lines and the person rows, so a change to lines alone also gives
    // another stamp.
    return StoredStamp(cnTrn, {{"File1", "File1Id"}, {"File2", "File1Id"}, {"File3", "File1Id"}}, file1Id);
}

std::optional<Voucher> LoadVoucher(const document::DocFiles& files, long file1Id) {
    // Taken before the rows are read. If another desk writes in between, the old stamp no longer
    // matches and the save is refused; taken afterwards, it would vouch for rows that were never
    // shown.
    const std::uint64_t stamp = VoucherStamp(files.cnTrn, file1Id);
    const std::optional<rows::File1> h = rows::Load<rows::File1>(files.cnTrn, file1Id);
    if (!h) return std::nullopt;
    Voucher v;
    v.head.docId = static_cast<int>(kv::Val(h->DocId));
    v.head.key = h->File1Id;
    v.head.isNew = false;
    v.head.docPref = h->DocPref;
    v.head.docNo = h->DocNo;
    v.head.docDate = h->DocDate.value_or(kv::Date::Today());
    // The saved account and effect are kept beside the editable ones, because PlanBillWise needs
    // both to see what has changed.
    v.actId = v.savedActId = h->ActId;
    v.grpId = h->GrpId;
    // Any stored value other than "1" becomes "2", so the rest of the code meets just these two.
    v.effect = v.savedEffect = h->ActEffect == "1" ? "1" : "2";
    v.amount = h->DocAmt;
    v.remark = h->DocRmk;
    v.linkId = h->LinkId;
    v.stamp = stamp;
    const std::vector<rows::File3> persons = rows::LoadOf<rows::File3>(files.cnTrn, file1Id);
    for (const rows::File2& l : rows::LoadOf<rows::File2>(files.cnTrn, file1Id)) {
        VoucherLine line{l.ActId, 0, "", l.Amt};
        // With a person row the line shows the person, and the account of the File2 row becomes
        // the one above it. SaveVoucher splits the two again in the same way. Other lines take
        // their group type from the master, which stays empty if the account is gone.
        if (const auto p = std::ranges::find(persons, l.File2Id, &rows::File3::File2Id); p != persons.end())
            line = {p->PersId, l.ActId, "PERS", p->Amt};
        else if (const auto a = masters::AccountById(files.cnMst, l.ActId))
            line.grpType = a->grpType;
        v.lines.push_back(line);
    }
    db::Recordset rs;
    rs.Open(files.cnTrn, "SELECT MdlDefMId, MdlFrTrnId FROM MdlsDefM WHERE EngnId = 1 AND EngnFrTrnId = ?",
            {file1Id});
    // Only the first cross-reference row is used. Without one the voucher has no tie, and a tied
    // bill that can't be loaded keeps its key but shows no text.
    if (!rs.Eof()) {
        v.crossRef = static_cast<long>(rs[0].ToLong());
        v.tiedBill = static_cast<long>(rs[1].ToLong());
        if (v.tiedBill > 0)
            if (const auto sp = rows::Load<rows::SP>(files.cnTrn, v.tiedBill))
                v.tiedBillText = sp->DocPref + std::to_string(sp->DocNo);
    }
    return v;
}

bool KeepsBillWise(const db::Connection& cnMst, long actId) {
    return billwise::TakesBillWise(cnMst, actId) && masters::AccountById(cnMst, actId);
}

// Lists the bill-wise steps a save will apply, without writing anything itself. A new voucher
// needs adjustments alone, with status 1. An edited one first reverses what no longer holds and
// then adjusts the present accounts with status 2. Accounts that don't keep bill-wise records are
// left out by the two helpers.
billwise::Plan PlanBillWise(const document::DocFiles& files, const document::DocScope& scope,
                            const Voucher& v, bool headerTakesPart) {
    billwise::Plan plan;
    const std::string lineEffect = Opposite(v.effect);
    const double total = VoucherTotal(v);
    // Lines of one account post as one: the engine keeps one record per account of a voucher.
    std::vector<std::pair<long, double>> byAccount;
    for (const VoucherLine& l : v.lines) {
        // Lines of 100 and 50 on one account become a single entry of 150, at the place of the
        // first.
        const auto it = std::ranges::find(byAccount, l.actId, &std::pair<long, double>::first);
        if (it != byAccount.end())
            it->second += l.amount;
        else
            byAccount.emplace_back(l.actId, l.amount);
    }
    const auto adjust = [&](long actId, const std::string& side, double amount, int status) {
        if (KeepsBillWise(files.cnMst, actId))
            billwise::AddAdjust(plan, Posting(scope, v, actId, side, amount), status);
    };
    const auto reverse = [&](long actId, const std::string& side, double amount) {
        if (KeepsBillWise(files.cnMst, actId))
            billwise::AddReverse(plan, Posting(scope, v, actId, side, amount));
    };
    if (v.head.isNew) {
        if (headerTakesPart) adjust(v.actId, v.effect, total, 1);
        for (const auto& [actId, amount] : byAccount) adjust(actId, lineEffect, amount, 1);
        return plan;
    }
    const bool effectChanged = v.effect != v.savedEffect;
    if (headerTakesPart) {
        // Either change leaves the old record on a wrong account or side, so it is reversed under
        // the saved account and effect before the new one is adjusted.
        if (v.actId != v.savedActId || effectChanged) reverse(v.savedActId, v.savedEffect, total);
        adjust(v.actId, v.effect, total, 2);
    }
    for (const SavedLine& s : SavedLines(files.cnTrn, v.head.key)) {
        const bool stays =
            std::ranges::find(byAccount, s.account, &std::pair<long, double>::first) != byAccount.end();
        // If the stored lines are on accounts 10 and 11 and the typed ones on 11 and 12, account
        // 10 is reversed and 11 and 12 are adjusted below. A changed effect moves every line to
        // the other side, so then all stored lines are reversed.
        if (effectChanged || !stays) reverse(s.account, s.effect, s.amount);
    }
    for (const auto& [actId, amount] : byAccount) adjust(actId, lineEffect, amount, 2);
    return plan;
}

// Gives the voucher's total as a percentage of the tied bill's base: the lines after their
// discount, less the bill's discount, plus its tax and other additions. A base of 199.20 goes up
// to 200, so a total of 10 gives 5.00. A missing bill gives nothing.
std::optional<double> TiedSurcharge(const db::Connection& cnTrn, long spId, double total) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT COALESCE((SELECT SUM((Rate * Qty) - Disc1Val) FROM SPDet WHERE SPId = ?), 0) - DiscVal + "
            "STaxVal + AddOthVal FROM SP WHERE SPId = ?",
            {spId, spId});
    if (rs.Eof()) return std::nullopt;
    // Rounded to two decimals first, or noise such as 200.0000001 would be lifted to 201.
    const double base = std::ceil(RoundTo(rs[0].ToDouble(), 2));
    // A bill without a base has no rate to carry; the voucher still saves.
    if (base == 0) return std::nullopt;
    return RoundTo(100 * total / base, 2);
}

// Writes the voucher, its bill-wise steps, its lines and the tied bill's rate in one transaction.
// The work is done on a copy, and v gets its key, number and stamp after the commit, so a save
// that throws leaves the caller's voucher as it was and it can be tried again.
void SaveVoucher(const document::DocFiles& files, const document::DocScope& scope, Voucher& v,
                 const billwise::Plan& plan, const SaveExtras& extras) {
    RequireSavable(files.cnMst, v);
    Voucher saved = v;
    const double total = VoucherTotal(v);
    const kv::Date today = kv::Date::Today();
    db::Transaction t(files.cnTrn);
    if (!v.head.isNew && v.head.key <= 0) throw document::DocumentGone();
    // A stamp of zero skips the comparison. A head that is already gone also passes here, because
    // refuseGone below deals with it and the user isn't told of a mere change.
    if (!v.head.isNew && v.stamp != 0 && rows::Load<rows::File1>(files.cnTrn, v.head.key) &&
        VoucherStamp(files.cnTrn, v.head.key) != v.stamp)
        throw DocumentChanged();
    // Runs inside the transaction and before the head is built, so what it sets on the copy goes
    // into the fields read below.
    if (extras.first) extras.first(files.cnTrn, saved);
    document::VoucherHead h;
    h.docId = saved.head.docId;
    h.docPref = saved.head.docPref;
    h.docNo = saved.head.docNo;
    h.docDate = saved.head.docDate;
    h.grpId = saved.grpId;
    h.actId = saved.actId;
    h.effect = saved.effect;
    h.amount = total;
    h.remark = saved.remark;
    h.chqNo = saved.chqNo;
    h.chqDate = saved.chqDate.value_or(today);
    // An edited voucher's link is otherwise not set here; the notes ask for zero on each save.
    if (extras.zeroLinkId || v.head.isNew) h.linkId = 0;
    saved.head.key =
        document::WriteVoucherHead(files.cnTrn, ScopeOf(scope, today), h, v.head.isNew ? 0 : saved.head.key,
                                   {.refuseGone = true, .freeNumber = true});
    // The number is read back from the head, as the write may settle on another one than was asked
    // for, and the bill-wise records must carry the same.
    saved.head.docNo = h.docNo;

    billwise::Apply(files.cnMst, files.cnTrn, plan, saved.head.docNo, saved.head.key);

    // The lines are replaced as a whole rather than matched one by one, so their File2 keys don't
    // last from one save to the next.
    if (!v.head.isNew) document::DeleteVoucherLines(files.cnTrn, saved.head.key);
    const std::string lineEffect = Opposite(saved.effect);
    for (const VoucherLine& l : saved.lines) {
        const std::optional<masters::AccountRef> posting =
            masters::AccountById(files.cnMst, l.PostingAccount());
        document::AddVoucherLine(files.cnTrn, saved.head.key,
                                 {.grpId = posting ? posting->grpId : 0,
                                  .actId = l.PostingAccount(),
                                  .effect = lineEffect,
                                  .amount = RoundTo(l.amount, 2),
                                  .chqDate = today,
                                  .personId = l.underActId > 0 ? l.actId : 0});
    }

    if (saved.tiedBill > 0 && (saved.linkId == 3 || saved.linkId == 4))
        if (const std::optional<double> rate = TiedSurcharge(files.cnTrn, saved.tiedBill, total))
            SetTiedBill(files.cnTrn, saved.tiedBill,
                        [&](rows::SP& sp) { (saved.linkId == 3 ? sp.SurRate : sp.SurVal) = *rate; });
    if (extras.last) extras.last(files.cnTrn, saved);
    // Taken before the commit, so it describes the rows of this save and not what another desk
    // writes right after it. With it in v, the same window can save again.
    const std::uint64_t stamp = VoucherStamp(files.cnTrn, saved.head.key);
    t.Commit();
    v.head.key = saved.head.key;
    v.head.isNew = false;
    v.head.docNo = saved.head.docNo;
    v.stamp = stamp;
}

// Undoes the bill-wise records and removes the voucher in one transaction. The accounts and
// amounts come from the stored rows, so edits typed but not saved have no effect on what is
// reversed.
void DeleteVoucher(const document::DocFiles& files, const document::DocScope& scope, const Voucher& shown,
                   const DeleteExtras& extras) {
    db::Transaction t(files.cnTrn);
    std::optional<Voucher> stored = shown.head.key > 0 ? LoadVoucher(files, shown.head.key) : std::nullopt;
    if (!stored) throw document::DocumentGone();
    // The tie and link are the kind's to give; the rest is as stored.
    stored->tiedBill = shown.tiedBill;
    stored->crossRef = shown.crossRef;
    stored->linkId = shown.linkId;
    const Voucher& v = *stored;
    const double total = VoucherTotal(v);
    std::vector<long> reversed;
    const auto reverse = [&](long actId, const std::string& side, double amount) {
        // One record is kept per account of a voucher, so an account that occurs in several lines
        // is reversed once.
        if (std::ranges::find(reversed, actId) != reversed.end() || !KeepsBillWise(files.cnMst, actId))
            return;
        reversed.push_back(actId);
        billwise::ReverseAdjustment(files.cnTrn, Posting(scope, v, actId, side, amount));
    };
    if (extras.reverseHeader) reverse(v.savedActId, v.savedEffect, total);
    // The stored lines must be read before the deletes below remove them.
    for (const SavedLine& s : SavedLines(files.cnTrn, v.head.key)) reverse(s.account, s.effect, s.amount);
    // The rows that refer to the head go first and the head last.
    rows::DeleteOf<rows::File3>(files.cnTrn, v.head.key);
    rows::DeleteOf<rows::File2>(files.cnTrn, v.head.key);
    rows::Delete<rows::File1>(files.cnTrn, v.head.key);
    if (v.crossRef > 0) rows::Delete<rows::MdlsDefM>(files.cnTrn, v.crossRef);
    // The link says which field of the bill this voucher had filled; that one is cleared and the
    // rest of the bill stays. Other links leave the bill untouched.
    if (v.tiedBill > 0) {
        if (v.linkId == 3) SetTiedBill(files.cnTrn, v.tiedBill, [](rows::SP& sp) { sp.SurRate = 0; });
        if (v.linkId == 4) SetTiedBill(files.cnTrn, v.tiedBill, [](rows::SP& sp) { sp.SurVal = 0; });
        if (v.linkId == 5) SetTiedBill(files.cnTrn, v.tiedBill, [](rows::SP& sp) { sp.LinkId = 0; });
    }
    if (extras.last) extras.last(files.cnTrn);
    t.Commit();
}

// Writes the bank side as the head and the cash side as its single line. No transaction is opened
// here, so the caller must hold one for the two to be stored together. The key, number and state
// in t change at once, before any commit.
void WriteCashTransfer(const document::DocFiles& files, const document::DocScope& scope, CashTransfer& t) {
    const kv::Date today = kv::Date::Today();
    if (!(t.amount > 0))
        throw document::Refused(document::Refuse("txtAmt", "Amount can not be zero.", ui::vbExclamation,
                                                 document::kValidationCap));
    if (!t.head.isNew && t.head.key <= 0) throw document::DocumentGone();
    document::VoucherHead h;
    h.docId = t.head.docId;
    h.docPref = t.head.docPref;
    h.docNo = t.head.docNo;
    h.docDate = t.head.docDate;
    h.grpId = t.grpId;
    h.actId = t.bankId;
    h.effect = t.bankEffect;
    // The cash line below takes this same rounded amount, so both sides agree to the paisa.
    h.amount = RoundTo(t.amount, 2);
    h.remark = t.remark;
    h.chqNo = t.chqNo;
    h.chqDate = today;
    h.linkId = 0;
    t.head.key =
        document::WriteVoucherHead(files.cnTrn, ScopeOf(scope, today), h, t.head.isNew ? 0 : t.head.key,
                                   {.refuseGone = true, .freeNumber = true});
    t.head.docNo = h.docNo;
    t.head.isNew = false;

    // Clears the earlier cash line of an edited transfer, which would otherwise stay beside the
    // new one.
    rows::DeleteOf<rows::File2>(files.cnTrn, t.head.key);
    document::AddVoucherLine(files.cnTrn, t.head.key,
                             {.grpId = kCashGroup,
                              .actId = kCashAccount,
                              .effect = t.bankEffect == "1" ? "2" : "1",
                              .amount = h.amount,
                              .chqDate = today});
}

void DeleteCashTransfer(const document::DocFiles& files, long file1Id) {
    db::Transaction t(files.cnTrn);
    // Transfers also have their rows in File4 removed, and the head goes last.
    rows::DeleteOf<rows::File4>(files.cnTrn, file1Id);
    rows::DeleteOf<rows::File2>(files.cnTrn, file1Id);
    rows::Delete<rows::File1>(files.cnTrn, file1Id);
    t.Commit();
}

}  // namespace vouchers
