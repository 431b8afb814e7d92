/*
 * Finds accounts limited to given group types, and checks, loads, saves and deletes receipts on
 * top of the shared voucher routines. SaveReceipt and DeleteReceipt each open a transaction, let
 * the shared routine handle the voucher, then write the receipt's own header fields or the tied
 * bill before committing. Whether the account's group type is BANK decides if the cheque and bank
 * fields are kept, both in the check and again in the save.
 */
#include "vouchers/Receipt.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/VoucherRows.h"

namespace vouchers {

namespace {

// Matches the upper(trim(...)) used in the SQL below, so lookups ignore case and outer blanks.
std::string Key(std::string_view s) { return kv::ToUpper(kv::Trim(s)); }

// Adds one placeholder and one parameter per type, in the same order; two types give "IN (?, ?)".
// Placeholders are positional, so p must already hold the values for the SQL before this
// condition. Only the column is normalised, so types must come trimmed and in upper case.
std::string OfTypes(std::span<const std::string> types, db::Params& p) {
    std::string sql = " AND upper(trim(ActGrpMst.ActGrpType)) IN (";
    for (std::size_t i = 0; i < types.size(); ++i) {
        sql += i ? ", ?" : "?";
        p.emplace_back(types[i]);
    }
    return sql + ")";
}

// Ends inside the WHERE clause so that callers can append further AND conditions. Its one
// placeholder makes NewId the first parameter.
const char* const kAccountSelect =
    "SELECT ActMst.ActId, ActMst.ActGrpId, ActUsrCode1, ActName, ActGrpType FROM ActMst, ActGrpMst "
    "WHERE ActMst.NewId = ? AND ActMst.ActGrpId = ActGrpMst.ActGrpId";

// Needs a row of kAccountSelect. The group type is normalised here so that it can be compared with
// plain constants.
AccountRef RefOf(db::Recordset& rs) {
    return {static_cast<long>(rs["ActId"].ToLong()), static_cast<long>(rs["ActGrpId"].ToLong()),
            rs["ActUsrCode1"].ToString(), rs["ActName"].ToString(), Key(rs["ActGrpType"].ToString())};
}

// The column name becomes part of the SQL, so it must be a name fixed in code, as both callers
// pass; the searched text is bound. Parameters go in as NewId, text, then types, following the
// placeholders. The first row found is returned.
std::optional<AccountRef> FindOfTypes(const db::Connection& cnMst, int newId, std::string_view column,
                                      std::string_view text, std::span<const std::string> types) {
    db::Params p{newId, Key(text)};
    std::string sql = std::string(kAccountSelect) + " AND upper(trim(" + std::string(column) + ")) = ?";
    sql += OfTypes(types, p);
    db::Recordset rs;
    rs.Open(cnMst, sql, p);
    if (rs.Eof()) return std::nullopt;
    return RefOf(rs);
}

// Sets the received amount outright and does not add to it: 500 replaces whatever the bill held. A
// bill that no longer exists is skipped without an error, so the receipt's own save or delete goes
// on.
void SetAmtRct(db::Connection& cnTrn, long spId, double amount) {
    std::optional<rows::SP> sp = rows::Load<rows::SP>(cnTrn, spId);
    if (!sp) return;
    sp->AmtRct = amount;
    rows::Update(cnTrn, *sp);
}

}  // namespace

// An unknown account gives an empty type, which CheckReceipt and SaveReceipt treat as not a bank.
std::string GroupTypeOf(const db::Connection& cnMst, long actId) {
    const std::optional<AccountRef> a = AccountById(cnMst, actId);
    return a ? a->grpType : std::string();
}

std::vector<AccountRef> AccountsOfTypes(const db::Connection& cnMst, int newId,
                                        std::span<const std::string> types) {
    db::Params p{newId};
    const std::string sql = kAccountSelect + OfTypes(types, p) + " ORDER BY ActName";
    std::vector<AccountRef> out;
    db::Recordset rs;
    rs.Open(cnMst, sql, p);
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(RefOf(rs));
    return out;
}

std::optional<AccountRef> FindOfTypesByCode(const db::Connection& cnMst, int newId, std::string_view code,
                                            std::span<const std::string> types) {
    return FindOfTypes(cnMst, newId, "ActUsrCode1", code, types);
}

std::optional<AccountRef> FindOfTypesByName(const db::Connection& cnMst, int newId, std::string_view name,
                                            std::span<const std::string> types) {
    return FindOfTypes(cnMst, newId, "ActName", name, types);
}

void ClearBankFields(Receipt& r) {
    r.chqNo.clear();
    r.chqDate = kv::Date::Today();
    r.drawnBank = 0;
}

// Stops at the first refusal. The bank branch demands both a cheque number and a drawn-on bank;
// the other branch changes r.
std::optional<ReceiptRefusal> CheckReceipt(const db::Connection& cnMst, Receipt& r) {
    using R = ReceiptRefusal;
    if (r.v.actId <= 0) return R{R::Account, "Enter Account name.", "Validation Message", ui::vbExclamation};
    if (GroupTypeOf(cnMst, r.v.actId) == "BANK") {
        if (kv::Trim(r.chqNo).empty())
            return R{R::ChqNo, "Enter Cheque No.", "Validation Message", ui::vbExclamation};
        if (r.drawnBank <= 0) return R{R::Bank, "Enter Bank Name.", "Validation Message", ui::vbExclamation};
    } else {
        ClearBankFields(r);
    }
    if (r.v.lines.empty())
        return R{R::Grid, "Enter atleast one credit transaction.", "validation Message", ui::vbExclamation};
    for (std::size_t i = 0; i < r.v.lines.size(); ++i)
        if (r.v.lines[i].amount <= 0)
            return R{R::Grid, "Credit Amount should not be zero.", "Validation Message", ui::vbInformation,
                     static_cast<int>(i) + 1};
    return std::nullopt;
}

std::optional<Receipt> LoadReceipt(const VoucherBooks& b, long file1Id) {
    std::optional<Voucher> v = LoadVoucher(b, file1Id);
    if (!v) return std::nullopt;
    Receipt r{*v};
    // The header of a receipt is on side "1", whatever LoadVoucher returned.
    r.v.effect = r.v.savedEffect = "1";
    if (const std::optional<rows::File1> h = rows::Load<rows::File1>(b.cnTrn, file1Id)) {
        r.chqNo = h->ChqNo;
        // A header without a cheque date shows today's date, since the receipt's date field has no
        // empty state.
        r.chqDate = h->ChqDate.value_or(kv::Date::Today());
        r.drawnBank = h->DrawnBank;
    }
    // Builds the caption from prefix and number: "A" and 12 give "A 12". If the bill is not found,
    // the text from LoadVoucher stays.
    if (r.v.tiedBill > 0)
        if (const auto sp = rows::Load<rows::SP>(b.cnTrn, r.v.tiedBill))
            r.v.tiedBillText = sp->DocPref + " " + std::to_string(sp->DocNo);
    return r;
}

billwise::Plan PlanReceiptBillWise(const VoucherBooks& b, const Receipt& r) {
    // The receiving account is cash or bank, which keeps no bill-wise records.
    return PlanBillWise(b, kReceiptVoucher, r.v);
}

void SaveReceipt(VoucherBooks& b, Receipt& r, const billwise::Plan& steps) {
    // All changes go to a copy, so a save that throws leaves the caller's receipt as it was. The
    // key and number are handed back only after the commit.
    Receipt saved = r;
    saved.v.effect = "1";
    saved.v.amount = VoucherTotal(saved.v);
    // A receipt tied to a bill carries no surcharge link; only AmtRct follows it.
    saved.v.linkId = 0;
    if (GroupTypeOf(b.cnMst, saved.v.actId) != "BANK") ClearBankFields(saved);
    // Opened before SaveVoucher so that the voucher, its cheque fields and the bill's AmtRct are
    // committed together.
    db::Transaction t(b.cnTrn);
    SaveVoucher(b, kReceiptVoucher, saved.v, steps);
    // Read again after SaveVoucher, because a new receipt gets its key there and the update must
    // start from the row just written.
    std::optional<rows::File1> h = rows::Load<rows::File1>(b.cnTrn, saved.v.file1Id);
    if (!h) throw VoucherGone();
    h->ChqNo = saved.chqNo;
    h->ChqDate = saved.chqDate;
    h->DrawnBank = saved.drawnBank;
    h->LinkId = 0;
    rows::Update(b.cnTrn, *h);
    if (saved.v.tiedBill > 0) SetAmtRct(b.cnTrn, saved.v.tiedBill, VoucherTotal(saved.v));
    t.Commit();
    r.v.file1Id = saved.v.file1Id;
    r.v.docNo = saved.v.docNo;
}

void DeleteReceipt(VoucherBooks& b, const Receipt& r) {
    Voucher v = r.v;
    // Cleared on a copy, as the save also stores receipts without a link.
    v.linkId = 0;
    db::Transaction t(b.cnTrn);
    DeleteVoucher(b, kReceiptVoucher, v);
    if (v.tiedBill > 0) SetAmtRct(b.cnTrn, v.tiedBill, 0);
    t.Commit();
}

// Index 41 is the 42nd character, so a shorter setting gives 0 before it is read. A '3' there
// gives 3; a letter or blank gives 0.
int ReceiptPrintMode(const db::Connection& cnSet, int newId) {
    db::Recordset rs;
    rs.Open(cnSet, "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId = ?", {newId, kReceiptVoucher});
    if (rs.Eof()) return 0;
    const std::string set1 = rs[0].ToString();
    if (set1.size() < 42) return 0;
    const char c = set1[41];
    // Val of one character: a digit, else 0.
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace vouchers
