/*
 * Handles cash deposits into a bank account together with the count of notes that makes up the
 * amount. The count is optional: CheckDeposit compares it with the amount only when it comes to
 * something. SaveDeposit writes the transfer first and then the notes under its key, and
 * LoadDeposit reads both back. Notes are held as text, with coins under a marker of their own that
 * the caption functions translate.
 */
#include "vouchers/CashDeposit.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/AmountLimits.h"
#include "rules/Decimals.h"
#include "rules/rows/VoucherRows.h"

namespace vouchers {

namespace {

constexpr double kDepositHalfPaisa = 0.005;

// Gives 0 for text that does not start with a number. Trailing characters are ignored, so "500"
// and "500.00" have the same value.
double NoteValue(std::string_view note) {
    try {
        return std::stod(std::string(kv::Trim(note)));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

std::vector<std::string> NoteList(const db::Connection& cnMst) {
    std::vector<std::string> out;
    db::Recordset rs;
    // Sorted by value because Note is text: by number the order is 2000, 500, 100, 50, whereas as
    // text 500 and 50 would come ahead of 2000.
    rs.Open(cnMst, "SELECT Note FROM NoteMst ORDER BY CAST(Note AS REAL) DESC");
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(kv::Trim(rs[0].ToString()));
    return out;
}

std::string NoteCaption(std::string_view note) {
    return kv::Trim(note) == kCoinsNote ? std::string("Coins") : std::string(kv::Trim(note));
}

// Reverses NoteCaption, accepting "coins" in any letter case and with spaces around it.
std::string NoteOfCaption(std::string_view caption) {
    return kv::ToUpper(kv::Trim(caption)) == "COINS" ? kCoinsNote : std::string(kv::Trim(caption));
}

// A note with a positive value counts pieces: 3 of "500" make 1500. Without one, nos is itself the
// amount, so 12.5 stays 12.5.
double DenominationAmount(const Denomination& d) {
    const double value = NoteValue(d.note);
    return RoundTo(value > 0 ? d.nos * value : d.nos, 2);
}

double DenominationTotal(const CashDeposit& d) {
    double t = 0;
    for (const Denomination& n : d.notes) t += DenominationAmount(n);
    return RoundTo(t, 2);
}

std::vector<Denomination> EmptyCount(const std::vector<std::string>& notes) {
    std::vector<Denomination> out;
    for (const std::string& n : notes) out.push_back({n, 0});
    return out;
}

// Adds a zero row for each listed note the count lacks, at the end, leaving existing rows as they
// are. Notes match by value, so a stored "500.00" satisfies "500". Coins match only by their
// marker, so they are not confused with other text that has no value.
std::vector<Denomination> WithMissingNotes(std::vector<Denomination> rows,
                                           const std::vector<std::string>& notes) {
    for (const std::string& n : notes) {
        const bool coins = n == kCoinsNote;
        const bool there = std::ranges::any_of(rows, [&](const Denomination& r) {
            return coins ? r.note == kCoinsNote : r.note != kCoinsNote && NoteValue(r.note) == NoteValue(n);
        });
        if (!there) rows.push_back({n, 0});
    }
    return rows;
}

document::Check CheckDeposit(const CashDeposit& d) {
    const auto refuse = [](const char* field, std::string text) {
        return document::Refuse(field, std::move(text), ui::vbExclamation, document::kValidationCap);
    };
    if (d.bankId <= 0) return refuse("txtBnkCode", "Enter Account name.");
    if (!(d.amount > 0)) return refuse("txtAmt", "Amount can not be zero.");  // NaN too
    if (!AmountFits(d.amount)) return refuse("txtAmt", kAmountOutOfRangeText);
    // A total of 0 means no count was made and passes. Otherwise 1500 counted against an amount of
    // 1500.01 is refused.
    const double total = DenominationTotal(d);
    if (total != 0 && std::fabs(total - RoundTo(d.amount, 2)) >= kDepositHalfPaisa)
        return refuse("txtAmt", "Total Amount is not matching.");
    return std::nullopt;
}

std::optional<CashDeposit> LoadDeposit(const document::DocFiles& files, long file1Id) {
    const std::optional<rows::File1> h = rows::Load<rows::File1>(files.cnTrn, file1Id);
    if (!h) return std::nullopt;
    CashDeposit d;
    d.head.docId = static_cast<int>(kv::Val(h->DocId));
    d.head.key = h->File1Id;
    d.head.isNew = false;
    d.head.docPref = h->DocPref;
    d.head.docNo = h->DocNo;
    d.head.docDate = h->DocDate.value_or(kv::Date::Today());
    d.bankId = h->ActId;
    d.grpId = h->GrpId;
    d.amount = h->DocAmt;
    d.remark = h->DocRmk;
    // The notes are trimmed so that the exact comparison with kCoinsNote works. Only stored rows
    // come back; WithMissingNotes can fill in the others.
    for (const rows::File4& n : rows::LoadOf<rows::File4>(files.cnTrn, file1Id))
        d.notes.push_back({kv::Trim(n.Note), n.Nos});
    return d;
}

void SaveDeposit(const document::DocFiles& files, const document::DocScope& scope, CashDeposit& d) {
    // Works on a copy, so if a write throws, d keeps its old key, number and isNew flag. They are
    // updated only after the Commit.
    CashDeposit saved = d;
    db::Transaction t(files.cnTrn);
    CashTransfer x{.head = saved.head,
                   .bankId = saved.bankId,
                   .grpId = saved.grpId,
                   .bankEffect = "1",
                   .amount = saved.amount,
                   .remark = saved.remark};
    WriteCashTransfer(files, scope, x);
    // The note rows below hang on this key, so the transfer has to be written before them.
    saved.head.key = x.head.key;
    saved.head.docNo = x.head.docNo;

    rows::DeleteOf<rows::File4>(files.cnTrn, saved.head.key);
    const auto note = [&](const std::string& n, double nos) {
        rows::File4 r;
        r.File4Id = rows::NewKey<rows::File4>(files.cnTrn);
        r.File1Id = saved.head.key;
        r.Note = n;
        r.Nos = nos;
        rows::Insert(files.cnTrn, r);
    };
    // An empty count is stored as a single coins row of 0. Otherwise only notes with a positive
    // number get a row, and the delete above has already cleared those of the previous save.
    if (DenominationTotal(saved) == 0)
        note(kCoinsNote, 0);
    else
        for (const Denomination& n : saved.notes)
            if (n.nos > 0) note(n.note, n.nos);
    t.Commit();
    d.head.key = saved.head.key;
    d.head.isNew = false;
    d.head.docNo = saved.head.docNo;
}

void DeleteDeposit(const document::DocFiles& files, long file1Id) { DeleteCashTransfer(files, file1Id); }

}  // namespace vouchers
