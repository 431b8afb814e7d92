#pragma once
// A TR-6 challan: money deposited into the PLA, kept as an account voucher of
// kind 176 (the cash or bank account credited, each line's account debited)
// and as the PLA deposit row of the voucher. The PLA heads follow the lines'
// accounts: the PLA excise duty account, the PLA education cess account and
// the account reserved for the HE cess; other lines are voucher only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/Refusal.h"
#include "document/voucher/Voucher.h"
#include "excise/Pla.h"
#include "masters/Lookups.h"
#include "platform/report/Engine.h"

namespace excise {

inline constexpr int kTr6Challan = 176;
// The delivered deposit accounts a new challan's lines start with.
inline constexpr long kPlaExciseAccount = 11, kPlaEduCessAccount = 12, kPlaOtherAccount = 24;
inline constexpr int kHeCessReserve = 31;

// The account reserved for the HE cess deposit (ActReserve 31); 0 when none.
long HeCessAccount(const db::Connection& cnMst);
// The lines of a new challan: the excise duty, education cess, HE cess and
// other deposit accounts, those that exist, in that order.
std::vector<masters::AccountRef> Tr6DefaultAccounts(const db::Connection& cnMst);

// The PLA heads of the challan's lines, by account.
DutyHeads Tr6Heads(const vouchers::Voucher& v, long heCessAccount);

// The first check the challan fails (cheque by the pay-by account's group).
std::optional<document::Refusal> CheckTr6(const db::Connection& cnMst, const vouchers::Voucher& v,
                                          long heCessAccount);

std::optional<vouchers::Voucher> LoadTr6(const document::DocFiles& files, long file1Id);
// The voucher and its PLA row in one transaction; a rewrite keeps PLAId and
// PLASrNo. Throws (document::DocumentGone for an edited challan deleted meanwhile)
// with nothing written.
void SaveTr6(const document::DocFiles& files, const document::DocScope& scope, vouchers::Voucher& v,
             long heCessAccount);
// The voucher's File1, File2, File3 and PLA rows in one transaction.
void DeleteTr6(const document::DocFiles& files, const document::DocScope& scope, const vouchers::Voucher& v);

// ---- the printed challan ----
struct Tr6PrintCompany {
    std::string name, add1, add2, city, state;
    std::string commissioner, division, range, eccNo;  // the excise registration
    std::string trnPath, mstPath;
};
// The open company's heading and registration (NewMst), and its files.
Tr6PrintCompany CurrentTr6Company();
inline constexpr const char* kTr6Layout = "RptTR6Challan.rpt";
// The stored amount of the challan spelt digit by digit ("** One Five Zero Zero **").
std::string Tr6AmountInDigits(const db::Connection& cnTrn, long file1Id);
report::ReportSettings Tr6PrintSettings(long file1Id, const Tr6PrintCompany& company,
                                        std::string_view amountInDigits);

}  // namespace excise
