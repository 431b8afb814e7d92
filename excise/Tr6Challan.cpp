/*
 * Checks, loads, saves, deletes and prints a TR-6 challan on top of the general voucher routines.
 * The duty heads are not stored with the voucher but summed from its lines by account, both for
 * the check and for the PLA row. Saving and deleting hand the voucher routines a last step that
 * writes or removes that row on their own connection. Printing gathers the company's data and the
 * amount in words, then turns them into report settings for one File1 row.
 */
#include "excise/Tr6Challan.h"

#include "document/core/DocScope.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "rules/rows/Rows.h"
#include "rules/rows/VoucherRows.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace excise {

// If several accounts carry the reserve code, the lowest ActId is taken, so repeated calls agree.
long HeCessAccount(const db::Connection& cnMst) {
    const db::Value v = db::QueryValue(
        cnMst, "SELECT ActId FROM ActMst WHERE ActReserve = ? ORDER BY ActId LIMIT 1", {kHeCessReserve});
    return v.IsNull() || v.IsEmpty() ? 0 : static_cast<long>(v.ToLong());
}

std::vector<masters::AccountRef> Tr6DefaultAccounts(const db::Connection& cnMst) {
    std::vector<masters::AccountRef> found;
    // An HE cess id of 0 is skipped, and an account that is not found drops out, so the list may
    // hold anything from no entry to four.
    for (long id : {kPlaExciseAccount, kPlaEduCessAccount, HeCessAccount(cnMst), kPlaOtherAccount})
        if (id > 0)
            if (auto a = masters::AccountById(cnMst, id)) found.push_back(std::move(*a));
    return found;
}

// Lines of the same account add up. Lines of 1000 on account 11, 20 on account 12 and 5 on account
// 24 give ex 1000, et 20 and he 0; the 5 goes into no head.
DutyHeads Tr6Heads(const vouchers::Voucher& v, long heCessAccount) {
    DutyHeads h;
    for (const vouchers::VoucherLine& l : v.lines) {
        if (l.actId == kPlaExciseAccount)
            h.ex += l.amount;
        else if (l.actId == kPlaEduCessAccount)
            h.et += l.amount;
        else if (heCessAccount > 0 && l.actId == heCessAccount)
            h.he += l.amount;
    }
    return h;
}

std::optional<document::Refusal> CheckTr6(const db::Connection& cnMst, const vouchers::Voucher& v,
                                          long heCessAccount) {
    if (v.actId <= 0)
        return document::Refuse("txtActCode", "Enter Account name.", ui::vbExclamation,
                                document::kValidationCap);
    const auto payBy = masters::AccountById(cnMst, v.actId);
    // The cheque number is demanded only when the account is found and its group type is BANK; a
    // number of blanks counts as missing.
    if (payBy && payBy->grpType == "BANK" && kv::Trim(v.chqNo).empty())
        return document::Refuse("txtChqNo", "Enter Cheque No.", ui::vbExclamation, document::kValidationCap);
    if (v.lines.empty())
        return document::Refuse("Fg", "Enter atleast one debit transaction.", ui::vbExclamation,
                                "validation Message");
    // A deposit must carry excise duty or education cess; an HE cess alone is refused.
    const DutyHeads h = Tr6Heads(v, heCessAccount);
    // The sums are tested, not the single lines: 100 and -100 on the excise account cancel to 0
    // and do not pass by themselves.
    if (!(h.ex > 0 || h.et > 0))
        return document::Refuse("Fg", "Enter amount for atleast one entry.", ui::vbInformation,
                                document::kValidationCap, 1);
    return std::nullopt;
}

std::optional<vouchers::Voucher> LoadTr6(const document::DocFiles& files, long file1Id) {
    std::optional<vouchers::Voucher> v = vouchers::LoadVoucher(files, file1Id);
    if (!v) return std::nullopt;
    // The cheque fields are read from the File1 row itself; CheckTr6 needs the number when the
    // challan is saved again.
    if (const auto h = rows::Load<rows::File1>(files.cnTrn, file1Id)) {
        v->chqNo = h->ChqNo;
        v->chqDate = h->ChqDate;
    }
    // A challan is tied to no bill, so these links are emptied before the voucher reaches the
    // caller.
    v->tiedBill = v->crossRef = 0;
    v->tiedBillText.clear();
    v->linkId = 0;
    return v;
}

void SaveTr6(const document::DocFiles& files, const document::DocScope& scope, vouchers::Voucher& v,
             long heCessAccount) {
    // Set here so that the voucher is stored under the challan's kind whatever the caller left in
    // the head.
    v.head.docId = kTr6Challan;
    vouchers::SaveVoucher(
        files, scope, v, {},
        {.zeroLinkId = true, .last = [&](db::Connection& cnTrn, const vouchers::Voucher& saved) {
             // The PLA row takes its key, date and heads from the voucher the step receives, and
             // it must be written through the step's cnTrn to share the voucher's transaction.
             WritePlaCredit(cnTrn, scope, saved.head.key, saved.head.docDate, Tr6Heads(saved, heCessAccount));
         }});
}

void DeleteTr6(const document::DocFiles& files, const document::DocScope& scope, const vouchers::Voucher& v) {
    // The closure holds its own copy of the key and so does not depend on v.
    const long key = v.head.key;
    vouchers::DeleteVoucher(files, scope, v,
                            {.last = [key](db::Connection& cnTrn) { DeletePlaOfVoucher(cnTrn, key); }});
}

std::string Tr6AmountInDigits(const db::Connection& cnTrn, long file1Id) {
    const db::Value v = db::QueryValue(cnTrn, "SELECT DocAmt FROM File1 WHERE File1Id = ?", {file1Id});
    // A missing row or an empty amount is spelt as 0.
    return DigitsInWords(v.IsNull() || v.IsEmpty() ? 0 : v.ToDouble());
}

Tr6PrintCompany CurrentTr6Company() {
    const auto& c = Ctx();
    Tr6PrintCompany company{.name = c.strCompName,
                            .add1 = c.strCompAdd1,
                            .add2 = c.strCompAdd2,
                            .city = c.strCompCity,
                            .state = c.strCompState,
                            .trnPath = c.strTrnPath,
                            .mstPath = c.strMstPath};
    db::Recordset rs;
    rs.Open(c.cnSys2, "SELECT ExComm, ExDiv, ExRange, ECCNo FROM NewMst WHERE NewId = ?", {c.intNewId});
    // Without a NewMst row the four registration texts stay empty and the challan can still be
    // printed.
    if (!rs.Eof()) {
        company.commissioner = rs[0].ToString();
        company.division = rs[1].ToString();
        company.range = rs[2].ToString();
        company.eccNo = rs[3].ToString();
    }
    return company;
}

report::ReportSettings Tr6PrintSettings(long file1Id, const Tr6PrintCompany& c,
                                        std::string_view amountInDigits) {
    report::ReportSettings s;
    s.SelectionFormula = "{File1.File1Id} = " + std::to_string(file1Id);
    // The values are data between the outer apostrophes; none is read as a formula.
    s.Formulas[1] = "CompName='" + c.name + "'";
    s.Formulas[2] = "CompAdd1= '" + c.add1 + "'";
    s.Formulas[3] = "CompAdd2= '" + c.add2 + "'";
    s.Formulas[4] = "CompCity= '" + c.city + "'";
    s.Formulas[5] = "CompState= '" + c.state + "'";
    s.Formulas[6] = "valCommissioner= '" + c.commissioner + "'";
    s.Formulas[7] = "valDivision= '" + c.division + "'";
    s.Formulas[8] = "valRange= '" + c.range + "'";
    s.Formulas[9] = "valECCNo = '" + c.eccNo + "'";
    s.Formulas[10] = "AmtInWords= '" + std::string(amountInDigits) + "'";
    // Data files go by position: 0 to 3 take the trnPath file, 4 to 7 the mstPath file.
    for (int i = 0; i <= 3; ++i) s.DataFiles[i] = c.trnPath;
    for (int i = 4; i <= 7; ++i) s.DataFiles[i] = c.mstPath;
    return s;
}

}  // namespace excise
