#pragma once
// The hundi: a bill of exchange drawn on a party for some of its sales bills
// and handed to a financer. Its header (Hundi1) and one row per bill (Hundi2)
// are read, numbered, saved and deleted here; a sales bill is on a hundi while
// a Hundi2 row names it, so the bills themselves are never written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "document/voucher/VoucherPrints.h"
#include "platform/base/Date.h"
#include "platform/report/Engine.h"

namespace db {
class Connection;
}

namespace vouchers {

inline constexpr int kSalesBill = 165;

struct HundiLine {
    int SrNo = 0;
    long SPid = 0;
    std::string DocPref;  // the bill's
    long DocNo = 0;
    std::optional<kv::Date> DocDate;
    double DocAmt = 0;
    std::string PONo;
    friend bool operator==(const HundiLine&, const HundiLine&) = default;
};

struct Hundi {
    document::DocHead head;  // key: Hundi1Id; party: the drawee
    long ActId2 = 0;         // the financer
    std::vector<HundiLine> lines;
};

// The first thing that keeps the hundi from being saved, deleted or printed.
document::Check CheckHundi(const Hundi& h);

// The prefix as it is stored and looked up: trimmed and in capitals.
std::string HundiPrefix(std::string_view typed);

// The highest number of the year file's hundis, whatever their prefix, plus one.
long NextHundiNo(const document::DocFiles& files);

// The company's hundi of that prefix and number, with its lines.
std::optional<Hundi> FindHundi(const document::DocFiles& files, const document::DocScope& scope,
                               std::string_view prefix, long docNo);
std::optional<Hundi> LoadHundi(const document::DocFiles& files, long hundi1Id);
// The hundi's bills in the order they were saved.
std::vector<HundiLine> LoadHundiLines(const document::DocFiles& files, long hundi1Id);

// Saves a new hundi and its bills in one transaction, under new keys. A number
// another desk took meanwhile gives way to the next number of the year. Sets
// the hundi's key and number; on failure (db::Error; document::DocumentGone for a
// bill another desk deleted) nothing is written and the hundi keeps its key
// and number.
void SaveHundi(const document::DocFiles& files, const document::DocScope& scope, Hundi& hundi);
// Removes the hundi and its bills in one transaction; the bills become free.
void DeleteHundi(const document::DocFiles& files, long hundi1Id);

// ---- the bills a hundi can hold ----

// Whether character 49 of the company's sales bill setting (the first DocSet
// row of kind 161 or 0) leaves a line's Add1Val out of a bill's amount.
bool Add1ValLeftOut(const document::DocFiles& files, const document::DocScope& scope);

// The amount of a sales bill from its lines, each to the paise, and its
// footer; 0 when the bill is missing.
double GetInvAmt(const document::DocFiles& files, long spId, bool leaveOutAdd1);

struct FreeBill {
    long SPId = 0;
    std::string DocPref;
    long DocNo = 0;
    std::optional<kv::Date> DocDate;
    double amount = 0;
    std::string PONo;
};
// The party's sales bills of the year that no hundi holds, with their amounts.
std::vector<FreeBill> FreeBills(const document::DocFiles& files, const document::DocScope& scope,
                                long partyId);

// A stored hundi as the search lists it: "A7", its date, and its first and
// last bill ("A12 to A15"; empty for a hundi without bills).
struct HundiListing {
    long Hundi1Id = 0;
    std::string docNo;
    std::optional<kv::Date> DocDate;
    std::string bills;
};
std::vector<HundiListing> ListHundis(const document::DocFiles& files);

// ---- printing ----

inline constexpr int kLetterToFinancer = 1;
inline constexpr int kLetterToParty = 2;
inline constexpr int kInvoiceDetail = 3;

// The layout of a hundi print; "" for a kind that has none.
std::string HundiLayout(int decideReport);
// The selection, the company heading and the data files of a hundi print of
// the party's hundi of that prefix (as typed) and number. The prefix goes in
// as a text literal, which the engine binds.
report::ReportSettings HundiReportSettings(int decideReport, long partyId, std::string_view typedPrefix,
                                           long docNo, const PrintCompany& company);

}  // namespace vouchers
