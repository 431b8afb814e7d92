/*
 * Fills a company's files with a made-up trading year and works out its account balances through
 * plain SQLite, to compare with the program's. GenerateCompanyYear writes the masters first,
 * because the year's vouchers look up account groups there, then the documents and the extras the
 * size asks for, then the stock sums and the planner's statistics. One seeded Random runs through
 * these steps, so adding, dropping or moving a draw changes the data after it. Rows go in with
 * explicit keys, and steps that share a table start at different fixed numbers. The balance
 * functions at the end only read.
 */
#include "bench/CompanyYear.h"
#include "bench/Statements.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

#include "data/Upgrade.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"

namespace bench_data {

namespace {

// Written into the generated rows and bound again by the balance queries at the end, which would
// find nothing if the two disagreed.
constexpr std::int16_t kCompany = 1;
constexpr std::int16_t kYear = 1;
constexpr long long kFirstParty = 31;  // ids below belong to the delivered accounts

const kv::Date kYearStart = kv::Date::FromYmd(2024, 4, 1);
// Day offsets run from 0 to 364, and day 364 is 31 March 2025.
constexpr int kDaysInYear = 365;

// The standard fixes the engine's sequence but not how the distributions use it, so one seed is
// sure to give the same data only with the same standard library.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // Both ends can come up, and high must not be below low; callers that work out a bound from
    // the size have to see to that.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    // Cuts to two decimals toward zero: 12.349 becomes 12.34 and -12.349 becomes -12.34.
    double Money(double low, double high) {
        const double v = std::uniform_real_distribution<double>(low, high)(engine_);
        return static_cast<double>(static_cast<long long>(v * 100)) / 100;
    }
    // Takes a draw whatever p is, 0 included, so a share set to 0 still moves the engine on.
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }

private:
    std::mt19937 engine_;
};

// The positions matter: BookVouchers picks accounts by their index here, 2 for PURC, 3 for SALE, 6
// for LIAB and 7 for ASST. A type put in anywhere but at the end shifts them.
constexpr const char* kBookGroupTypes[] = {"BANK", "CASH", "PURC", "SALE", "EXPN",
                                           "INCO", "LIAB", "ASST", "EMPY"};
constexpr long long kFirstBookGroup = 901;

// A group of every type the books read, the accounts spread over them in turn
// (the first five, banks).
void BookAccounts(db::Connection& cn, const CompanyYearSize& size) {
    long long g = kFirstBookGroup;
    for (const char* type : kBookGroupTypes) {
        cn.Execute(
            "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, OldId, NewID, ActGrpExt) "
            "VALUES (?, ?, ?, ?, 0, ?, '0')",
            {g, std::string("Books ") + type, type, std::string("B") + type, kCompany});
        ++g;
    }
    const auto groups = static_cast<long long>(std::size(kBookGroupTypes));
    // Account a goes to group 901 + a % 9, except that the first five are forced into 901. So a =
    // 5 is an INCO account, a = 9 one more bank and a = 11 a PURC account; accountOfType in
    // BookVouchers counts on this spacing of nine.
    for (long long a = 0; a < size.bookAccounts; ++a)
        cn.Execute(
            "INSERT INTO ActMst (ActId, ActName, ActUsrCode1, ActGrpId, NewID, OldId) VALUES (?, ?, ?, ?, ?, "
            "?)",
            {kFirstBookAccount + a, "Book account " + std::to_string(a + 1), "BK" + std::to_string(a + 1),
             a < 5 ? kFirstBookGroup : kFirstBookGroup + a % groups, kCompany, kYear});
}

void Masters(db::Connection& cn, const CompanyYearSize& size, Random& r) {
    // One transaction for the whole step; without it SQLite would commit every insert by itself.
    db::Transaction t(cn);
    for (int g = 1; g <= size.mainGroups; ++g)
        cn.Execute("INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode) VALUES (?, ?, ?, ?)",
                   {g, kCompany, "Main group " + std::to_string(g), "0" + std::to_string(g)});
    // Group g goes under main group 1 + g % mainGroups, so there must be a main group as soon as
    // there is a product group.
    for (int g = 1; g <= size.productGroups; ++g)
        cn.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) VALUES (?, ?, ?, ?, "
            "?)",
            {g, kCompany, 1 + g % size.mainGroups, "Group " + std::to_string(g), "G" + std::to_string(g)});
    for (int p = 1; p <= size.products; ++p) {
        // Five digits with leading zeros: product 7 gives 100007, and without its first character
        // 00007. From product 100,001 on the codes would repeat.
        const std::string code = std::to_string(100000 + p).substr(1);
        cn.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, Prdtype, PrdExt1) "
            "VALUES "
            "(?, ?, ?, ?, ?, 1, '1', '0122')",
            {p, kCompany, "Item " + code, "I" + code, 1 + p % size.productGroups});
    }
    long long sourceKey = 0;
    // Supplier k of product p is party (p + k) % parties, counted from the first. A product's
    // suppliers are therefore neighbours, and they differ as long as a product has no more of them
    // than there are parties.
    for (int p = 1; p <= size.products; ++p)
        for (int k = 0; k < size.suppliersPerProduct; ++k)
            cn.Execute("INSERT INTO PrdSource (PrdSourceId, PrdId, ActId) VALUES (?, ?, ?)",
                       {++sourceKey, p, kFirstParty + (p + k) % size.parties});
    if (size.locationField) {
        cn.Execute("INSERT INTO PrdFld (PrdFldId, NewID, PrdFldName) VALUES (100, ?, 'Location')",
                   {kCompany});
        for (int p = 1; p <= size.products; ++p)
            cn.Execute(
                "INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (?, ?, 100, ?)",
                {p, p, "Rack " + std::to_string(p % 40)});
    }
    // The minimum runs from 0 to 40 and the maximum from 100 to 160, so the maximum is above the
    // minimum for every product; each fifth product has a minimum of 0.
    if (size.stockLevels)
        for (int p = 1; p <= size.products; ++p)
            cn.Execute("UPDATE PrdMst SET PrdMinLevel = ?, PrdMaxLevel = ? WHERE PrdId = ?",
                       {10.0 * (p % 5), 100.0 + 10 * (p % 7), p});
    long long rateKey = 0;
    for (int p = 1; p <= size.products; ++p) {
        // The other two rates are worked from this one draw, so for every product the sales rate
        // is above the purchase rate and the MRP above both.
        const double purchase = r.Money(10, 500);
        cn.Execute(
            "INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, ActId, PurRate, SalRate, "
            "MRP) "
            "VALUES (?, ?, ?, '1', ?, 0, ?, ?, ?)",
            {++rateKey, kCompany, p, kYearStart, purchase, purchase * 1.2, purchase * 1.5});
        // About a tenth of the products also get a rate for one party, 5% under the general
        // purchase rate and dated somewhere in days 0 to 180. It takes the next key of the same
        // series.
        if (r.Chance(0.1))
            cn.Execute(
                "INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, ActId, PurRate, "
                "SalRate) "
                "VALUES (?, ?, ?, '2', ?, ?, ?, ?)",
                {++rateKey, kCompany, p, kYearStart.AddDays(r.Between(0, 180)),
                 kFirstParty + r.Between(0, size.parties - 1), purchase * 0.95, purchase * 1.15});
    }
    // Parties alternate between groups 5 and 4, starting with 5, so the party with key 31 is in
    // group 5 and 32 in group 4.
    for (int a = 0; a < size.parties; ++a)
        cn.Execute("INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (?, ?, ?, ?, ?)",
                   {kFirstParty + a, "Party " + std::to_string(a + 1), a % 2 ? 4 : 5, kCompany, kYear});
    if (size.bookAccounts > 0) BookAccounts(cn, size);
    t.Commit();
}

// Each document's kind, day and lines; receipts outweigh issues so that most
// products keep some stock.
struct Document {
    std::int16_t kind;
    int day;
};

bool IsReceipt(std::int16_t kind) { return kind == kReceiptNote || kind == kPurchaseInvoice; }

// Every sales invoice offers its lines under both definitions.
void Offers(db::Connection& cn, CompanyYearCounts& counts) {
    // Each invoice gives two offers, keyed by its SPId and by 1,000,000 + SPId: invoice 42 becomes
    // offers 42 and 1000042. The SPIds must therefore stay under 1,000,000, or the second
    // definition's keys run into the first's.
    cn.Execute(
        "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, SF1Id, DocId, DocPref, "
        "DocNo, "
        "DocDate, GrpId, ActId, DocAmt, LnkNew1FrDt, LnkNew1ToDt) SELECT (d.Def - 1) * 1000000 + SP.SPId, "
        "SP.NewID, SP.OldId, d.Def, '1', SP.SPId, SP.SPId, SP.DocId, SP.DocPref, SP.DocNo, SP.DocDate, 4, "
        "SP.Act1Id, 0, SP.DocDate, SP.DocDate FROM SP CROSS JOIN (SELECT 1 AS Def UNION ALL SELECT 2) AS d "
        "WHERE SP.DocId = ?",
        {kSalesInvoice});
    // The link to LnkNew1 repeats the key formula of the insert above, so the two have to be
    // changed together. SQLite keeps the order of a CROSS JOIN, so it walks the lines and looks up
    // each one's header. The count covers both definitions, so every invoice line is in it twice.
    counts.offerLines = static_cast<int>(cn.Execute(
        "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty, Rate, Amt) SELECT (d.Def - 1) * "
        "10000000 "
        "+ SPDet.SPDetId, (d.Def - 1) * 1000000 + SP.SPId, SPDet.SrNo, SPDet.PrdId, SPDet.Qty, SPDet.Rate, "
        "SPDet.Qty * SPDet.Rate FROM SPDet CROSS JOIN SP CROSS JOIN (SELECT 1 AS Def UNION ALL SELECT 2) AS "
        "d "
        "WHERE SP.SPId = SPDet.SPId AND SP.DocId = ?",
        {kSalesInvoice}));
}

// Each account's group, as the masters give it: the voucher rows carry it.
using AccountGroups = std::map<long long, long long>;

// Read from the master file and held in memory, because the vouchers go into another file and ask
// for a group at every row.
AccountGroups GroupsOf(const db::Connection& cnMst) {
    AccountGroups groups;
    db::Recordset rs;
    for (rs.Open(cnMst, "SELECT ActId, ActGrpId FROM ActMst"); !rs.Eof(); rs.MoveNext())
        groups[rs[0].ToLong()] = rs[1].ToLong();
    return groups;
}

// An account the masters do not have gives group 0 instead of an error.
long long GroupOf(const AccountGroups& groups, long long actId) {
    const auto it = groups.find(actId);
    return it == groups.end() ? 0 : it->second;
}

// Journals between the parties and the delivered ledgers (ids 1 to 30), and
// the sales invoices' bill-wise items.
void Vouchers(db::Connection& cn, const CompanyYearSize& size, Random& r, const AccountGroups& groups,
              CompanyYearCounts& counts) {
    // These lines are keyed from 1 and the vouchers by their number; BookVouchers starts far
    // above, at 10,000,000 and 1,000,000, so both can write to File1 and File2 as long as these
    // stay below that.
    long long lineKey = 0;
    for (long long v = 1; v <= size.vouchers; ++v) {
        const kv::Date date = kYearStart.AddDays(r.Between(0, kDaysInYear - 1));
        const long long party = kFirstParty + r.Between(0, size.parties - 1);
        const double amount = r.Money(100, 100000);
        cn.Execute(
            "INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocNo, DocDate, GrpId, ActId, "
            "ActEffect, "
            "DocAmt) VALUES (?, '69', ?, ?, '1', ?, ?, ?, ?, ?, ?)",
            {v, kCompany, kYear, v, date, GroupOf(groups, party), party, r.Chance(0.5) ? "1" : "2", amount});
        // The amount is divided evenly without rounding to paise, and each line's side is drawn
        // apart from the header's, so these journals are not balanced entries. BookVouchers writes
        // the balanced ones.
        for (int l = 0; l < size.linesPerVoucher; ++l) {
            const long long ledger = r.Between(1, 30);
            cn.Execute(
                "INSERT INTO File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt) VALUES (?, ?, ?, ?, ?, "
                "?)",
                {++lineKey, v, GroupOf(groups, ledger), ledger, r.Chance(0.5) ? "1" : "2",
                 amount / size.linesPerVoucher});
        }
    }
    counts.voucherLines = static_cast<int>(lineKey);
    // An item takes its invoice's SPId as key, and its amount comes from that key, not from the
    // invoice's lines: invoice 42 gives 1000 + 42 = 1042. It falls due on the day of the invoice.
    counts.billItems =
        static_cast<int>(cn.Execute("INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                    "DocDate, DueDate, GrpId, ActId, "
                                    "ActEffect, DocAmt) SELECT SPId, NewID, OldId, 0, DocId, DocPref, DocNo, "
                                    "DocDate, DocDate, 4, Act1Id, "
                                    "'1', 1000 + SPId % 5000 FROM SP WHERE DocId = ?",
                                    {kSalesInvoice}));
    // Every third item is half settled by one row under the item's own key, which leaves open,
    // part-settled items beside untouched ones.
    cn.Execute(
        "INSERT INTO AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocDate, ActId, ActEffect, DocAmt, "
        "AdjAmt) SELECT AgA1Id, AgA1Id, NewId, OldId, 0, 67, DocDate, ActId, '2', DocAmt, DocAmt / 2 FROM "
        "AgA1 "
        "WHERE AgA1Id % 3 = 0");
}

// Opening balances that balance and a year over the books' accounts: account
// vouchers, and sales bills and purchase invoices as their saves post them
// (the party's header, the sales or purchase accounts' lines), every row with
// its account's group.
void BookVouchers(db::Connection& cn, const CompanyYearSize& size, Random& r, const AccountGroups& groups,
                  CompanyYearCounts& counts) {
    double opening = 0;
    for (long long a = 0; a < size.bookAccounts; ++a) {
        const long long actId = kFirstBookAccount + a;
        // The last account takes what the others leave, so debits equal credits.
        const double amount = a + 1 < size.bookAccounts
                                  ? r.Money(-50000, 50000)
                                  : static_cast<double>(std::llround(-opening * 100)) / 100;
        // Added after the amount is fixed, so the last account sees the total of the others alone:
        // if they come to 123.45 it gets -123.45. The rounding there removes what adding doubles
        // leaves in the last digits.
        opening += amount;
        cn.Execute(
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActGrpId, ActId, OpAmt) VALUES (?, ?, ?, '1', "
            "?, "
            "?, ?)",
            {1000000 + a, kCompany, kYear, GroupOf(groups, actId), actId, amount});
    }
    const auto account = [&] { return kFirstBookAccount + r.Between(0, size.bookAccounts - 1); };
    const auto groupCount = static_cast<int>(std::size(kBookGroupTypes));
    // An account of the book group of that type (kBookGroupTypes' order).
    const auto accountOfType = [&](int type) {
        // With 1,000 accounts this is (1000 - 5) / 9 = 110, and a sale's party is offset 7 + 9 x
        // (1 to 109), at most 988. Counting from 1 steps over the five banks at the start. The max
        // keeps the draw's range valid for a small size, but an offset of 7 + 9 = 16 still needs
        // at least 17 accounts.
        const int perType = (size.bookAccounts - 5) / groupCount;
        return kFirstBookAccount + type + groupCount * r.Between(1, std::max(1, perType - 1));
    };
    long long lineKey = 10000000;
    int bills = 0;
    // The l-th of n lines of an amount, in paise: the last takes what the others leave.
    const auto share = [](double amount, int l, int n) {
        // For example, 100.00 over three lines is 10,000 paise at 3,333 each: 33.33, 33.33 and,
        // for the last, 10,000 - 2 x 3,333 = 3,334, so 33.34. The lines thus add up to the header
        // to the paisa.
        const long long paise = std::llround(amount * 100), each = paise / n;
        return static_cast<double>(l + 1 < n ? each : paise - each * (n - 1)) / 100;
    };
    for (long long v = 0; v < size.bookVouchers; ++v) {
        const long long key = 1000000 + v;
        const kv::Date date = kYearStart.AddDays(r.Between(0, kDaysInYear - 1));
        // Of ten values 0 is a sales bill, 1 a purchase invoice and the other eight are account
        // vouchers, so about a fifth of the vouchers are bills.
        const int kind = r.Between(0, 9);
        const int lines = r.Between(1, 3);
        const double amount = r.Money(100, 100000);
        if (kind < 2) {
            // A sales bill (165) or a purchase invoice (170): the party owes or
            // is owed the whole, the sales or purchase accounts take the lines.
            // The bill stands behind its voucher as a save leaves it: a header
            // without stock, tied to its voucher and to no stock header.
            const bool sale = kind == 0;
            const long long party = accountOfType(sale ? 7 : 6);  // an asset or a liability
            // The ++bills in this list numbers the bill; a braced list is evaluated from left to
            // right, so the remark after it and the SP insert below already read the new number.
            // Sales and purchases share one series and differ by prefix.
            cn.Execute(
                "INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, GrpId, "
                "ActId, ActEffect, DocAmt, DocRmk) VALUES (?, ?, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?, ?)",
                {key, sale ? "165" : "170", kCompany, kYear, sale ? "S" : "P", ++bills, date,
                 GroupOf(groups, party), party, sale ? "1" : "2", amount,
                 (sale ? "Bill " : "Invoice ") + std::to_string(bills)});
            // bills has been raised already, hence the - 1: the first bill gets kFirstBookBill
            // itself.
            const long long bill = kFirstBookBill + bills - 1;
            cn.Execute(
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Grp1Id, UpStk, "
                "SttsId, DocRmk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '2', '1', ?)",
                {bill, sale ? "S" : "P", bills, kCompany, kYear, sale ? kSalesInvoice : kPurchaseInvoice,
                 date, party, GroupOf(groups, party), (sale ? "Bill " : "Invoice ") + std::to_string(bills)});
            const char* crossRef =
                "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
                "MdlToTrnId, EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) VALUES (?, 19, '1', ?, "
                "?, "
                "?, ?, ?, 'FY042003.MDB', '1', ?, ?)";
            // The bill's two cross-references: the first, with engine 1, names the File1 voucher,
            // the second, with engine 2, names 0 because there is no stock header.
            // kBookBillStockRefs sets the second's key apart, so it has to be larger than the
            // number of bills.
            cn.Execute(crossRef, {bill, date, date, bill, bill, 1, key, key});
            cn.Execute(crossRef, {bill + kBookBillStockRefs, date, date, bill, bill, 2, 0, 0});
            for (int l = 0; l < lines; ++l) {
                const long long line = accountOfType(sale ? 3 : 2);
                // The lines take the side opposite to the header's and share its whole amount, so
                // the bill balances.
                cn.Execute(
                    "INSERT INTO File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, DocRmk) VALUES (?, "
                    "?, "
                    "?, ?, ?, ?, ?)",
                    {++lineKey, key, GroupOf(groups, line), line, sale ? "2" : "1", share(amount, l, lines),
                     "Line " + std::to_string(l + 1)});
            }
            continue;
        }
        // A fifth on the cash account or a bank.
        const long long header =
            r.Chance(0.2) ? (r.Chance(0.5) ? kCashAccount : kFirstBookAccount + r.Between(0, 4)) : account();
        // One draw sets the header's side, and the lines below all take the other, which keeps the
        // voucher balanced.
        const bool debit = r.Chance(0.5);
        // Cheque number and bank are drawn separately, so a voucher may have either without the
        // other; a missing bank is 0 and a missing number an empty text.
        cn.Execute(
            "INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, GrpId, ActId, "
            "ActEffect, "
            "DocAmt, DocRmk, ChqNo, DrawnBank) VALUES (?, ?, ?, ?, '1', 'B', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {key, std::to_string(r.Between(62, 71)), kCompany, kYear, v + 1, date, GroupOf(groups, header),
             header, debit ? "1" : "2", amount, "Voucher " + std::to_string(v + 1),
             r.Chance(0.3) ? std::to_string(100000 + v) : "",
             r.Chance(0.3) ? kFirstBookAccount + r.Between(0, 4) : 0});
        for (int l = 0; l < lines; ++l) {
            const long long line = account();
            cn.Execute(
                "INSERT INTO File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, DocRmk) VALUES (?, ?, ?, "
                "?, "
                "?, ?, ?)",
                {++lineKey, key, GroupOf(groups, line), line, debit ? "2" : "1", share(amount, l, lines),
                 "Line " + std::to_string(l + 1)});
        }
    }
    // The line keys began at 10,000,000, so the difference is the number of lines written.
    counts.bookVoucherLines = static_cast<int>(lineKey - 10000000);
}

void Year(db::Connection& cn, const CompanyYearSize& size, Random& r, const AccountGroups& groups,
          CompanyYearCounts& counts) {
    // Offers, Vouchers and BookVouchers are called from here and open no transaction of their own;
    // their rows are committed with the rest of the year.
    db::Transaction t(cn);
    long long opKey = 0;
    for (int p = 1; p <= size.products; ++p) {
        if (!r.Chance(size.openingShare)) continue;
        // A braced list is evaluated from left to right, so opKey is raised before SrNo reads it,
        // and the quantity is drawn before the rate.
        cn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, SrNo, ActId, PrdId, Qty, UnitId, Rate, RefId) "
            "VALUES "
            "(?, ?, ?, 85, ?, 0, ?, ?, 1, ?, 1)",
            {++opKey, kCompany, kYear, static_cast<int>(opKey), p, r.Between(10, 200), r.Money(10, 500)});
    }
    counts.openingLines = static_cast<int>(opKey);

    std::vector<Document> docs(static_cast<std::size_t>(size.documents));
    for (auto& d : docs) {
        // Out of 100 values 27 are receipt notes, 18 purchase invoices, 38 sales invoices and 17
        // dispatches. Receipts are only 45 in 100, and it is their larger quantities further down
        // that let them outweigh the issues.
        const int k = r.Between(0, 99);
        d.kind = k < 27   ? kReceiptNote
                 : k < 45 ? kPurchaseInvoice
                 : k < 83 ? kSalesInvoice
                          : kDispatchForProcess;
        d.day = r.Between(0, kDaysInYear - 1);
    }
    // Sorted before any key is given, so that keys and numbers rise with the date as in a year
    // entered day by day. The stable sort keeps the drawn order within a day, which keeps the
    // result the same from run to run.
    std::stable_sort(docs.begin(), docs.end(),
                     [](const Document& a, const Document& b) { return a.day < b.day; });

    // Each kind has its own number series; a kind not met before starts from the map's 0 and so
    // gets number 1.
    std::map<std::int16_t, long long> numbers;
    long long lineKey = 0;
    long long spId = 0;
    for (const auto& d : docs) {
        ++spId;
        const kv::Date date = kYearStart.AddDays(d.day);
        const long long party = kFirstParty + r.Between(0, size.parties - 1);
        const long long docNo = ++numbers[d.kind];
        const bool receipt = IsReceipt(d.kind);
        const double sTaxRate = d.kind == kPurchaseInvoice || d.kind == kSalesInvoice ? 4 : 0;
        cn.Execute(
            "INSERT INTO SP (SPId, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Grp2Id, Act2Id, STaxRate, "
            "UpStk, "
            "SttsId) VALUES (?, ?, ?, ?, ?, ?, ?, 6, 2, ?, '1', '1')",
            {spId, docNo, kCompany, kYear, d.kind, date, party, sTaxRate});
        // One stock header per document, under the same key.
        cn.Execute(
            "INSERT INTO SF1 (SF1Id, DocNo, NewID, OldId, SttsId, DocId, DocDate, PartyId) VALUES (?, ?, ?, "
            "?, "
            "'1', ?, ?, ?)",
            {spId, docNo, kCompany, kYear, d.kind, date, party});
        // Ties the bill to its stock header. Both have the same key here, so the from and to
        // columns on both sides hold spId.
        cn.Execute(
            "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
            "MdlToTrnId, "
            "EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) VALUES (?, 19, '1', ?, ?, ?, ?, 2, "
            "'FY042003.MDB', '1', ?, ?)",
            {spId, date, date, spId, spId, spId, spId});
        // The set keeps a product from coming twice in a document and puts the lines in product
        // order. The loop ends only when it is full, so the size must have at least
        // linesPerDocument products.
        std::set<int> products;
        while (static_cast<int>(products.size()) < size.linesPerDocument)
            products.insert(r.Between(1, size.products));
        int srNo = 0;
        for (const int p : products) {
            ++lineKey;
            ++srNo;
            // Receipts bring 20 to 120 of a product and issues take 5 to 60.
            const double qty = receipt ? r.Between(20, 120) : r.Between(5, 60);
            const double rate = r.Money(10, 500);
            // The chance is drawn for receipts alone, since && stops at an issue. An example of
            // the value: 20 at a rate of 50 with 10% gives 20 x 50 x 10 / 100 = 100.
            const double edRate = receipt && r.Chance(0.3) ? 10 : 0;
            cn.Execute(
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, EDRate, EDVal, Qty3, "
                "Qty4) "
                "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)",
                {lineKey, spId, srNo, p, qty, rate, edRate, qty * rate * edRate / 100, receipt ? qty : 0.0,
                 qty});
            // The stock line has the bill line's key, as the stock header has the bill's.
            cn.Execute(
                "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate) VALUES (?, ?, ?, ?, ?, 1, ?)",
                {lineKey, spId, srNo, p, qty, rate});
        }
    }
    counts.documents = static_cast<int>(spId);
    counts.stockLines = static_cast<int>(lineKey);
    // Excess and shortage carry stock lines and no bill.
    for (int a = 0; a < 2 * size.adjustments; ++a) {
        // Excess and shortage take turns, and a / 2 + 1 numbers each kind by itself: a = 0 is
        // excess 1, a = 1 shortage 1, a = 2 excess 2. The keys follow the last document's.
        const std::int16_t kind = a % 2 ? kShortage : kExcess;
        const long long key = spId + 1 + a;
        cn.Execute(
            "INSERT INTO SF1 (SF1Id, DocNo, NewID, OldId, SttsId, DocId, DocDate, PartyId) VALUES (?, ?, ?, "
            "?, "
            "'0', ?, ?, 0)",
            {key, a / 2 + 1, kCompany, kYear, kind, kYearStart.AddDays(r.Between(0, kDaysInYear - 1))});
        std::set<int> products;
        while (static_cast<int>(products.size()) < size.linesPerDocument)
            products.insert(r.Between(1, size.products));
        int srNo = 0;
        // lineKey stays where it is and the counter in the list serves as the offset, so
        // adjustment lines are keyed after the stock lines but are not part of counts.stockLines.
        for (const int p : products)
            cn.Execute(
                "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate) VALUES (?, ?, ?, ?, ?, 1, ?)",
                {lineKey + ++counts.adjustmentLines, key, ++srNo, p, r.Between(1, 10), r.Money(10, 500)});
    }
    // Offers and Vouchers select every sales invoice in SP, so they run before BookVouchers, which
    // adds sales invoices of its own. Moved after it, they would make offers and bill items for
    // those as well.
    if (size.offers) Offers(cn, counts);
    if (size.vouchers > 0) Vouchers(cn, size, r, groups, counts);
    if (size.bookAccounts > 0) BookVouchers(cn, size, r, groups, counts);

    // Days are drawn and sorted first, so that the orders' keys and numbers rise with the date.
    std::vector<int> orderDays(static_cast<std::size_t>(size.purchaseOrders));
    for (auto& day : orderDays) day = r.Between(0, kDaysInYear - 1);
    std::sort(orderDays.begin(), orderDays.end());
    long long orderLine = 0;
    long long ordId = 0;
    for (const int day : orderDays) {
        ++ordId;
        cn.Execute(
            "INSERT INTO SPOrd (SPOrdId, DocNo, NewID, OldId, DocId, DocDate, ActId, GrpId, ETRate, "
            "PackChrgRate, "
            "STaxRate, SttsId, OrdIsOpen) VALUES (?, ?, ?, ?, ?, ?, ?, 5, 2, 1, 4, '1', '2')",
            {ordId, ordId, kCompany, kYear, kPurchaseOrder, kYearStart.AddDays(day),
             kFirstParty + r.Between(0, size.parties - 1)});
        std::set<int> products;
        while (static_cast<int>(products.size()) < size.linesPerOrder)
            products.insert(r.Between(1, size.products));
        int srNo = 0;
        // ordId serves as key and number, and a set again keeps the products of one order
        // distinct, so there must be at least linesPerOrder products.
        for (const int p : products)
            cn.Execute(
                "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, UnitId, Rate, EDRate) VALUES "
                "(?, ?, "
                "?, ?, ?, 1, ?, ?)",
                {++orderLine, ordId, ++srNo, p, r.Between(50, 500), r.Money(10, 500),
                 r.Chance(0.5) ? 10 : 0});
    }
    // Sales orders "SO" 1, 2, ... by date, after the purchase orders' keys.
    std::vector<int> salesDays(static_cast<std::size_t>(size.salesOrders));
    for (auto& day : salesDays) day = r.Between(0, kDaysInYear - 1);
    std::sort(salesDays.begin(), salesDays.end());
    long long salesNo = 0;
    for (const int day : salesDays) {
        // Goes on from the last purchase order's key, since both kinds are in SPOrd; the sales
        // orders' number is counted separately from 1.
        ++ordId;
        cn.Execute(
            "INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, GrpId, ETRate, "
            "DocAmt, SttsId, OrdIsOpen) VALUES (?, 'SO', ?, ?, ?, ?, ?, ?, 5, 2, 1000, '1', '2')",
            {ordId, ++salesNo, kCompany, kYear, kSalesOrder, kYearStart.AddDays(day),
             kFirstParty + r.Between(0, size.parties - 1)});
        // Products are drawn for each line without a set, so a sales order, unlike a purchase
        // order, may have the same product twice.
        for (int srNo = 1; srNo <= size.linesPerOrder; ++srNo)
            cn.Execute(
                "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, UnitId, Rate, EDRate, PrdExt3) "
                "VALUES (?, ?, ?, ?, ?, 1, ?, 16, '1')",
                {++orderLine, ordId, srNo, r.Between(1, size.products), r.Between(1, 100), r.Money(10, 500)});
    }
    // Both counts cover purchase and sales orders together.
    counts.orders = static_cast<int>(ordId);
    counts.orderLines = static_cast<int>(orderLine);
    t.Commit();
}

// The bills: each output of the last products made of inputs from the rest.
void Bills(db::Connection& cn, const CompanyYearSize& size, Random& r) {
    db::Transaction t(cn);
    // With 1,000 products and 100 outputs this is 901: products 901 to 1000 are made, 1 to 900 are
    // inputs, and bill n makes product 900 + n. JobWork and Production work out the same border
    // and have to agree with it.
    const int firstOutput = size.products - size.bomOutputs + 1;
    long long lineKey = 0;
    for (int o = firstOutput; o <= size.products; ++o) {
        const long long bill = o - firstOutput + 1;
        cn.Execute(
            "INSERT INTO BOM1 (BOM1Id, NewID, DocNo, DocDate, OPPrdId, OpQty, OPUnitId, LocId) VALUES (?, ?, "
            "?, ?, "
            "?, ?, 1, 0)",
            {bill, kCompany, bill, kYearStart, o, r.Between(1, 10)});
        // With 10 deep bills, bills 1 to 10 use what bills 11 to 20 make, and those what 21 to 30
        // make, so a bill goes three levels down; this needs at least 30 outputs. The set sorts by
        // product, so the made input comes last, after those drawn below firstOutput.
        std::set<int> inputs;
        // A deep bill's first input is made by the bill deepBills further on.
        if (bill <= 2LL * size.deepBills) inputs.insert(o + size.deepBills);
        while (static_cast<int>(inputs.size()) < size.bomInputs) inputs.insert(r.Between(1, firstOutput - 1));
        int srNo = 0;
        for (const int i : inputs)
            cn.Execute(
                "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId) VALUES (?, ?, ?, ?, ?, 1)",
                {++lineKey, bill, ++srNo, i, r.Between(1, 20)});
    }
    // The chains: the first output's bill takes the second output, the second's the third.
    for (int chain = 0; chain < size.bomChains && 3 * chain + 2 < size.bomOutputs; ++chain)
        for (int step = 0; step < 2; ++step) {
            // The input firstOutput + bill is what the next bill makes. Chain 0 puts the output of
            // bill 2 into bill 1 and that of bill 3 into bill 2; chain 1 does the same with bills
            // 4 to 6. The line comes on top of the drawn inputs, hence its SrNo.
            const long long bill = 3 * chain + step + 1;
            cn.Execute(
                "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId) VALUES (?, ?, ?, ?, ?, 1)",
                {++lineKey, bill, size.bomInputs + 1, firstOutput + bill, r.Between(1, 5)});
        }
    t.Commit();
}

// The sales orders' offers under the sales-order link, half of them partly drawn.
void SalesOrderOffers(db::Connection& cn) {
    db::Transaction t(cn);
    // The offers take the orders' own keys, a low range like the one Offers fills from the
    // invoices, so a size that asks for both has to keep the two ranges apart.
    cn.Execute(
        "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo, "
        "DocDate, "
        "ActId) SELECT SPOrdId, NewID, OldId, ?, '2', SPOrdId, DocId, DocPref, DocNo, DocDate, ActId FROM "
        "SPOrd "
        "WHERE DocId = ?",
        {kSalesOrderLink, kSalesOrder});
    // A line's LnkNew1Id is its order's key, which is also the key its offer was given above.
    cn.Execute(
        "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty, Rate) SELECT SPOrdDetId, "
        "SPOrdDet.SPOrdId, "
        "SrNo, PrdId, Qty, Rate FROM SPOrdDet INNER JOIN SPOrd ON SPOrd.SPOrdId = SPOrdDet.SPOrdId WHERE "
        "SPOrd.DocId = ?",
        {kSalesOrder});
    // Both tables get the same row under the same key for every order with an even key; the
    // document that draws them is of kind 128, dated as the order.
    for (const char* table : {"LnkTrn1", "LnkTrn2"})
        cn.Execute(
            std::string("INSERT INTO ") + table + " (" + table +
                "Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocDate) SELECT SPOrdId, NewID, OldId, "
                "?, '2', SPOrdId, 128, DocDate FROM SPOrd WHERE DocId = ? AND SPOrdId % 2 = 0",
            {kSalesOrderLink, kSalesOrder});
    // The loop wrote no link between the two tables; as their keys are equal, a row's own key is
    // also its parent's.
    cn.Execute("UPDATE LnkTrn2 SET LnkTrn1Id = LnkTrn2Id WHERE AgQDefId = ?", {kSalesOrderLink});
    // Only the first line of each drawn order is touched, for half its quantity, and the other
    // lines stay open. The drawn orders are found through LnkTrn2, so this has to follow the
    // inserts above.
    cn.Execute(
        "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty) SELECT SPOrdDetId, SPOrdId, "
        "SPOrdId, 1, PrdId, Qty / 2 FROM SPOrdDet WHERE SrNo = 1 AND SPOrdId IN (SELECT LnkTrn2Id FROM "
        "LnkTrn2)");
    t.Commit();
}

// The first party's job work and the company's production receipts, keyed
// above every other document.
void JobWork(db::Connection& cn, const CompanyYearSize& size, Random& r) {
    db::Transaction t(cn);
    const int firstOutput = size.products - size.bomOutputs + 1;
    const std::int16_t kinds[] = {219, 130, 172, 165, 199, 180};
    long long key = 3000000, lineKey = 30000000;
    for (const std::int16_t kind : kinds) {
        // Kinds 219 and 130 carry products that serve as inputs, the other four products that are
        // made from a bill.
        const bool ofInputs = kind == 219 || kind == 130;
        const long long party = kind == 180 ? 0 : kFirstParty;
        for (int n = 1; n <= size.jobWorkDocuments; ++n) {
            ++key;
            // Kind 219 is dated the first day of the year and takes no draw for it; the others
            // fall anywhere in the year.
            const kv::Date date =
                kind == 219 ? kYearStart : kYearStart.AddDays(r.Between(0, kDaysInYear - 1));
            cn.Execute(
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, UpStk, SttsId) "
                "VALUES (?, 'J', ?, ?, ?, ?, ?, ?, '1', '1')",
                {key, n, kCompany, kYear, kind, date, party});
            cn.Execute(
                "INSERT INTO SF1 (SF1Id, DocNo, NewID, OldId, SttsId, DocId, DocDate, PartyId) VALUES (?, ?, "
                "?, "
                "?, '1', ?, ?, ?)",
                {key, n, kCompany, kYear, kind, date, party});
            // For the kinds that carry made products there are only bomOutputs to choose from, so
            // bomOutputs must be at least linesPerDocument or this loop does not end.
            std::set<int> products;
            while (static_cast<int>(products.size()) < size.linesPerDocument)
                products.insert(ofInputs ? r.Between(1, firstOutput - 1)
                                         : r.Between(firstOutput, size.products));
            int srNo = 0;
            for (const int p : products) {
                const double qty = r.Between(5, 60);
                cn.Execute(
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty2, Qty3, UnitId, Rate) VALUES "
                    "(?, ?, ?, "
                    "?, ?, ?, ?, 1, ?)",
                    {++lineKey, key, ++srNo, p, qty, kind == 180 ? r.Between(0, 3) : 0, qty,
                     r.Money(10, 500)});
                // lineKey and srNo were raised by the insert above and are used again here, so the
                // order of the two inserts matters.
                cn.Execute(
                    "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate) VALUES (?, ?, ?, ?, ?, "
                    "1, 0)",
                    {lineKey, key, srNo, p, qty});
            }
        }
    }
    t.Commit();
}

// The production documents, keyed above every other document, the register's too.
constexpr long long kWipCrossRefs = 500000;  // added to the document's key
void Production(db::Connection& cn, const CompanyYearSize& size, Random& r) {
    db::Transaction t(cn);
    const int firstOutput = size.products - size.bomOutputs + 1;
    const std::int16_t kinds[] = {179, 180, 181, 182};
    // The work-in-progress cross-references add 500,000 to a document's key, so there have to be
    // fewer production documents than that.
    long long key = 6000000, lineKey = 60000000;
    for (int n = 1; n <= size.productionDocuments; ++n) {
        const std::int16_t kind = kinds[(n - 1) % 4];
        // The four kinds take turns: 179 issue, 180 receipt, 181 issue for a batch, 182 receipt of
        // a batch.
        const bool receipt = kind == 180 || kind == 182, batch = kind == 181 || kind == 182;
        // Every fifth document has the first party. As five and four share no factor, this reaches
        // each of the four kinds in time.
        const long long party = n % 5 == 0 ? kFirstParty : 0;
        const kv::Date date = kYearStart.AddDays(r.Between(0, kDaysInYear - 1));
        // A batch document draws the bill of one output.
        const int output = r.Between(firstOutput, size.products);
        // The same numbering as in Bills: with a first output of 901, product 905 is made by bill
        // 5. It goes into File1Id; the other kinds have 0 there.
        const long long bill = batch ? output - firstOutput + 1 : 0;
        // A batch issue and the receipt after it share a number: n = 3 gives (3 + 1) / 2 = 2 and n
        // = 4 gives 5 / 2 = 2, both B-2.
        const std::string batchNo = batch ? "B-" + std::to_string((n + 1) / 2) : std::string();
        ++key;
        cn.Execute(
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, File1Id, UpStk, "
            "SttsId) VALUES (?, 'P', ?, ?, ?, ?, ?, ?, ?, '1', '1')",
            {key, n, kCompany, kYear, kind, date, party, bill});
        cn.Execute(
            "INSERT INTO SF1 (SF1Id, DocNo, NewID, OldId, SttsId, DocId, DocDate, PartyId) VALUES (?, ?, ?, "
            "?, "
            "'1', ?, ?, ?)",
            {key, n, kCompany, kYear, kind, date, party});
        // As the save writes them: the stock header's cross-reference, and an
        // issue's lines put into work in progress under a second header.
        const bool issue = !receipt;
        const char* crossRef =
            "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
            "MdlToTrnId, "
            "EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) VALUES (?, 19, '1', ?, ?, ?, ?, ?, "
            "'FY042003.MDB', '1', ?, ?)";
        // The same statement serves both headers: engine 2 is the stock header, and engine 3
        // further down the second one that only an issue has.
        cn.Execute(crossRef, {key, date, date, key, key, 2, key, key});
        if (issue) {
            cn.Execute(
                "INSERT INTO PSF1 (PSF1Id, DocNo, NewID, OldId, SttsId, DocId, DocDate, PartyId) VALUES (?, "
                "?, "
                "?, ?, '1', ?, ?, ?)",
                {key, n, kCompany, kYear, kind, date, party});
            cn.Execute(crossRef, {key + kWipCrossRefs, date, date, key, key, 3, key, key});
        }
        std::set<int> products;
        // The output whose bill the batch receipt names is put in first, so it is sure to be among
        // the lines.
        if (kind == 182) products.insert(output);
        while (static_cast<int>(products.size()) < size.linesPerDocument)
            products.insert(receipt ? r.Between(firstOutput, size.products) : r.Between(1, firstOutput - 1));
        int srNo = 0;
        for (const int p : products) {
            const double produced = r.Between(5, 60), rejected = receipt ? r.Between(0, 3) : 0;
            // A receipt's quantity is what was produced less what was rejected, say 40 - 2 = 38,
            // and at least 5 - 3 = 2. An issue has a draw of its own, and its produced figure is
            // stored only for a batch.
            const double qty = receipt ? produced - rejected : r.Between(5, 60);
            cn.Execute(
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty1, Qty2, Qty3, UnitId, Rate, "
                "SPDetExt) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)",
                {++lineKey, key, ++srNo, p, qty, batch ? produced : 0.0, rejected, kind == 180 ? qty : 0.0,
                 r.Money(10, 500), batchNo});
            cn.Execute(
                "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate) VALUES (?, ?, ?, ?, ?, 1, 0)",
                {lineKey, key, srNo, p, qty});
            // The issued lines appear a second time under the work-in-progress header, with the
            // keys of the stock lines.
            if (issue)
                cn.Execute(
                    "INSERT INTO PSF2 (PSF2Id, PSF1Id, SrNo, PrdId, Qty, UnitId, Rate) VALUES (?, ?, ?, ?, "
                    "?, 1, "
                    "0)",
                    {lineKey, key, srNo, p, qty});
        }
    }
    t.Commit();
}

// Trading purchase vouchers "RG" open every batch and top batches up;
// trading sales invoices "TS" issue from them, a tenth of a receipt at most.
void Register(db::Connection& cn, const CompanyYearSize& size, Random& r, CompanyYearCounts& counts) {
    db::Transaction t(cn);
    const int batches = size.registerBatches;
    // With 100 batches and 250 movements there are 150 extra, 75 of them issues, and 100 + 150 -
    // 75 = 175 receipts. With fewer movements than batches the extra is 0 and every batch still
    // gets its opening receipt.
    const int extra = std::max(0, size.registerMovements - batches);
    const int issues = extra / 2;
    const int receipts = batches + extra - issues;
    // Batch b belongs to product (b - 1) % products + 1, with entry number E and b, on page b % 50
    // + 1. The documents below work these out again from the batch, so the formulas have to stay
    // alike.
    for (long long b = 1; b <= batches; ++b)
        cn.Execute("INSERT INTO PrdEnt (PrdEntId, PrdId, RgEntNo, RgPgNo) VALUES (?, ?, ?, ?)",
                   {b, (b - 1) % size.products + 1, "E" + std::to_string(b), std::to_string(b % 50 + 1)});
    struct Move {
        int batch;
        int day;
    };
    std::vector<Move> in, out;
    // The first receipts go through the batches one by one, so each is opened, and the rest top up
    // batches at random. Receipts fall on days 0 to 182 and issues on days 182 to 364, so nothing
    // is issued on a day before its batch came in.
    for (int m = 0; m < receipts; ++m)
        in.push_back({m < batches ? m + 1 : r.Between(1, batches), r.Between(0, kDaysInYear / 2)});
    for (int m = 0; m < issues; ++m)
        out.push_back({r.Between(1, batches), r.Between(kDaysInYear / 2, kDaysInYear - 1)});
    const auto byDay = [](const Move& a, const Move& b) { return a.day < b.day; };
    std::stable_sort(in.begin(), in.end(), byDay);
    std::stable_sort(out.begin(), out.end(), byDay);

    long long key = kFirstRegisterDoc - 1, lineKey = 10 * kFirstRegisterDoc - 1, moveKey = 0;
    // Cuts the sorted moves into documents of linesPerDocument each. key, lineKey and moveKey are
    // held by reference and run on from the first call to the second, while the document number
    // starts again from 1.
    const auto documents = [&](const std::vector<Move>& moves, std::int16_t kind) {
        const bool receipt = kind == kTradingPurchase;
        const char* prefix = receipt ? "RG" : "TS";
        // At least 1, as the loop steps by it and would not move on with 0.
        const std::size_t per = static_cast<std::size_t>(std::max(1, size.linesPerDocument));
        long long docNo = 0;
        for (std::size_t first = 0; first < moves.size(); first += per) {
            const long long spId = ++key;
            // The whole document is dated as its first move, the earliest of the group, so the
            // days of the others are not kept.
            const kv::Date date = kYearStart.AddDays(moves[first].day);
            const long long party = kFirstParty + r.Between(0, size.parties - 1);
            // The two accounts change places: a purchase has account 3 first and the party second,
            // a sale the party first and account 2 second.
            cn.Execute(
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id, UpStk, "
                "SttsId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '1', '1')",
                {spId, prefix, ++docNo, kCompany, kYear, kind, date, receipt ? 3 : party,
                 receipt ? party : 2});
            cn.Execute(
                "INSERT INTO SF1 (SF1Id, DocNo, NewID, OldId, SttsId, DocId, DocDate, PartyId) VALUES (?, ?, "
                "?, ?, '1', ?, ?, ?)",
                {spId, docNo, kCompany, kYear, kind, date, party});
            int srNo = 0;
            for (std::size_t m = first; m < std::min(moves.size(), first + per); ++m) {
                const long long batch = moves[m].batch;
                const long long prdId = (batch - 1) % size.products + 1;
                const double qty = receipt ? r.Between(50, 200) : r.Between(1, 5);
                const double rate = r.Money(10, 500);
                ++lineKey;
                cn.Execute(
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, RgEntNo, RgPgNo, "
                    "ExRate, "
                    "ExPUnit) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, 16, ?)",
                    {lineKey, spId, ++srNo, prdId, qty, rate, "E" + std::to_string(batch),
                     std::to_string(batch % 50 + 1), rate * 0.16});
                cn.Execute(
                    "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate) VALUES (?, ?, ?, ?, ?, "
                    "1, ?)",
                    {lineKey, spId, srNo, prdId, qty, rate});
                // Ties a batch to bill and stock line alike; lineKey appears twice because the two
                // lines share it.
                cn.Execute(
                    "INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, DocId, SPId, SPDetId, SF1Id, SF2Id, "
                    "DocDate, "
                    "DocPref, DocNo, PrdQty, UnitId, PrdRate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)",
                    {++moveKey, batch, receipt ? 1 : 2, spId, lineKey, spId, lineKey, date, prefix, docNo,
                     qty, rate});
            }
        }
    };
    documents(in, kTradingPurchase);
    documents(out, kTradingSale);
    // key began one below kFirstRegisterDoc, so the last key less the first, plus 1, is the number
    // of documents.
    counts.registerDocuments = static_cast<int>(key - kFirstRegisterDoc + 1);
    counts.registerMovements = static_cast<int>(moveKey);
    t.Commit();
}

void Settings(db::Connection& cn) {
    db::Transaction t(cn);
    const std::pair<std::int16_t, const char*> kinds[] = {{kReceiptNote, "1"},
                                                          {kPurchaseInvoice, "1"},
                                                          {kSalesInvoice, "1"},
                                                          {kDispatchForProcess, "1"},
                                                          {kPurchaseOrder, "2"}};
    long long key = 0;
    for (const auto& [docId, type] : kinds)
        cn.Execute("INSERT INTO WTRateDocSet (WTRateDocSetID, DocId, ERPDocType) VALUES (?, ?, ?)",
                   {++key, docId, type});
    t.Commit();
}

// Bills with their tax: the lines' tax code as each document keeps it, the
// purchase invoice's with its sales-tax mark.
void TaxedBills(db::Connection& cnMst, db::Connection& cn, const CompanyYearSize& size, Random& r,
                CompanyYearCounts& counts) {
    {
        // The parties' tax numbers are in the master file, so they have a transaction of their
        // own, committed before the bills' begins on the other connection.
        db::Transaction t(cnMst);
        for (int a = 0; a < size.parties; ++a)
            cnMst.Execute("INSERT INTO ActDet (ActId, BSTNo, CSTNo) VALUES (?, ?, ?)",
                          {kFirstParty + a, "LST/" + std::to_string(a + 1), "CST/" + std::to_string(a + 1)});
        t.Commit();
    }
    struct Tax {
        int type;
        double rate;
    };
    // The draw of a tax below runs from 0 to 8, so its upper end has to follow the length of this
    // list.
    const Tax taxes[] = {{1, 0}, {1, 4}, {1, 5}, {1, 12.5}, {1, 13.5}, {2, 2}, {2, 4}, {10, 4}, {11, 0}};
    db::Transaction t(cn);
    long long key = kFirstTaxedDoc, lineKey = kFirstTaxedDoc * 10;
    // Sales come first, then purchases, in one series of keys and numbers.
    for (int b = 0; b < size.taxedSales + size.taxedPurchases; ++b, ++key) {
        const bool purchase = b >= size.taxedSales;
        const std::int16_t kind = purchase ? kPurchaseInvoice : kSalesInvoice;
        // Drawn once for the bill, so either all of its lines carry excise or none do.
        const bool excise = r.Chance(0.5);
        cn.Execute(
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, BillNo, BillDate, "
            "AddOthVal, LessOthVal, DiscVal, RoundUp, SurVal, TransIns, SttsId) VALUES (?, 'TX', ?, ?, ?, ?, "
            "?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, '1')",
            {key, b + 1, kCompany, kYear, kind, kYearStart.AddDays(r.Between(0, kDaysInYear - 1)),
             kFirstParty + r.Between(0, size.parties - 1), "P" + std::to_string(b), kYearStart,
             r.Money(0, 50), r.Money(0, 20), r.Money(0, 20), 0.25, r.Money(0, 30), 0.0});
        const int lines = r.Between(1, 12);
        for (int l = 1; l <= lines; ++l) {
            const Tax& tax = taxes[r.Between(0, 8)];
            const double qty = r.Between(1, 50), rate = r.Money(10, 500);
            // On a value of 1,000 the excise is 100 and its cesses 2 and 1. The tax is taken on
            // value and excise, so at 12.5% it is 1,100 x 12.5 / 100 = 137.50.
            const double base = qty * rate, ed = excise ? base * 0.1 : 0;
            // A purchase line has a 1 after the type: type 2 is stored as 21 on a purchase and 2
            // on a sale, type 10 as 101 and 10.
            const std::string code = purchase ? std::to_string(tax.type) + "1" : std::to_string(tax.type);
            cn.Execute(
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc1Val, EDRate, EDVal, "
                "ECessVal, "
                "HECessVal, STax1Rate, STax1Val, PackChrgVal, Add1Val, Qty3, PrdExt5) VALUES (?, ?, ?, ?, ?, "
                "?, "
                "?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)",
                {++lineKey, key, l, r.Between(1, size.products), qty, rate, base * 0.02, excise ? 10.0 : 0.0,
                 ed, ed * 0.02, ed * 0.01, tax.rate, (base + ed) * tax.rate / 100, 0.0, code});
            ++counts.taxedLines;
        }
    }
    t.Commit();
}

void ExciseLines(db::Connection& cn) {
    db::Transaction t(cn);
    // One excise row for every line of kinds 165 and 170 in SP at this moment, under the line's
    // key, so steps that add such bills have to run before. On a value of 1,000 it writes 100, 2
    // and 1. IsPay is empty for purchases, 1 for sales lines whose key divides by three and 2 for
    // the others.
    cn.Execute(
        "INSERT INTO Ex1 (Ex1Id, NewId, OldId, DocType, ExDocId, ExSrNo, ExTrnId, ExDocPref, ExDocNo, "
        "ExDocDate, "
        "ExPrdId, IsPay, ExActId, ExQty, ExUnitId, Rate, AssVal, ExRate, ExAmt, ETRate, ETAmt, HERate, "
        "HEAmt) "
        "SELECT d.SPDetId, s.NewID, s.OldId, CASE s.DocId WHEN 165 THEN 'SALE' ELSE 'PURC' END, s.DocId, "
        "d.SrNo, "
        "s.SPId, s.DocPref, s.DocNo, s.DocDate, d.PrdId, CASE WHEN s.DocId = 170 THEN '' WHEN d.SPDetId % 3 "
        "= 0 "
        "THEN '1' ELSE '2' END, s.Act1Id, d.Qty, d.UnitId, d.Rate, d.Qty * d.Rate, 10, d.Qty * d.Rate / 10, "
        "2, "
        "d.Qty * d.Rate / 500, 1, d.Qty * d.Rate / 1000 FROM SP s JOIN SPDet d ON d.SPId = s.SPId "
        "WHERE s.DocId IN (165, 170)");
    for (int i = 1; i <= 300; ++i) {
        // Odd rows are deposits and even ones debits. Row 1 credits 1001, 20.02 and 10.01, and row
        // 2 debits 501, 10.02 and 5.01. Only deposits are numbered, row 1 as 1 and row 3 as 2. The
        // product i * 364 is formed before the whole-number division, so the dates spread over the
        // year and row 300 falls on day 364.
        const bool deposit = i % 2 == 1;
        const double amount = 1000.0 + i;
        cn.Execute(
            "INSERT INTO PLA (PLAId, NewId, OldId, PLASrNo, PLADate, DocType, CrAmtEX, CrAmtET, CrAmtHe, "
            "DrAmtEX, "
            "DrAmtET, DrAmtHe, FrDocPref, FrDocNo, ToDocPref, ToDocNo, FrDate, ToDate) VALUES (?, ?, ?, ?, "
            "?, ?, ?, "
            "?, ?, ?, ?, ?, 'S', 1, 'S', 9, ?, ?)",
            {i, kCompany, kYear, deposit ? (i + 1) / 2 : 0, kYearStart.AddDays(i * 364 / 300),
             deposit ? "" : "SALE", deposit ? amount : 0.0, deposit ? amount / 50 : 0.0,
             deposit ? amount / 100 : 0.0, deposit ? 0.0 : amount / 2, deposit ? 0.0 : amount / 100,
             deposit ? 0.0 : amount / 200, kYearStart, kYearStart.AddDays(30)});
    }
    t.Commit();
}

void TaxDefinitions(db::Connection& cn, const CompanyYearSize& size) {
    // Masters numbers its rates from 1 in the same table, so these start far above them.
    constexpr long long kFirstTaxDefinition = 50'000'000;
    long long key = kFirstTaxDefinition;
    db::Transaction t(cn);
    // The PrdId column takes the key of whatever the level names: a main group for 3, a product
    // group for 2, a product for 1.
    const auto define = [&](long long id, const char* level, kv::Date date, double rate) {
        cn.Execute(
            "INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, ActId, TaxType, TaxRate, "
            "DefType) VALUES (?, ?, ?, '1', ?, 0, 1, ?, ?)",
            {++key, kCompany, id, date, rate, level});
    };
    for (int g = 1; g <= size.mainGroups; ++g) define(g, "3", kYearStart.AddDays(-365), 4);
    // Every second group has two rates, so the date decides: 12.5 holds when the year begins and
    // 13.5 from 1 May 2024.
    for (int g = 2; g <= size.productGroups; g += 2) {
        define(g, "2", kYearStart.AddDays(-100), 12.5);
        define(g, "2", kYearStart.AddDays(30), 13.5);
    }
    for (int p = 5; p <= size.products; p += 5) {
        define(p, "1", kYearStart.AddDays(-400), 4);
        define(p, "1", kYearStart.AddDays(-10), 5);
    }
    // Some products are in both loops: product 35 has 4 from 400 days before the year, 0 from 20
    // days before and 5 from 10 days before.
    for (int p = 7; p <= size.products; p += 7) define(p, "1", kYearStart.AddDays(-20), 0);
    t.Commit();
}

}  // namespace

CompanyYearCounts GenerateCompanyYear(db::Connection& cnMst, db::Connection& cnTrn, db::Connection& cnSet,
                                      const CompanyYearSize& size) {
    Random r(size.seed);
    CompanyYearCounts counts;
    counts.products = size.products;
    Masters(cnMst, size, r);
    // The stock lines go in without the triggers that keep the stock sums;
    // the year file's upgrade step then fills the sums in one pass and makes
    // the triggers again, as for a file that had none.
    {
        for (const char* table : {"SF1", "SF2"})
            for (const db::TriggerInfo& t : db::TriggersOf(cnTrn, table))
                cnTrn.Execute("DROP TRIGGER \"" + t.name + "\"");
    }
    // The groups are read after Masters has written the accounts; read earlier, the generated
    // accounts would get group 0.
    Year(cnTrn, size, r, GroupsOf(cnMst), counts);
    // Every tenth product is counted on the last day, 31 March 2025, at 5 x (p % 9): product 10 at
    // 5, product 90 at 0.
    if (size.lastDayCounts) {
        db::Transaction t(cnTrn);
        for (int p = 10; p <= size.products; p += 10)
            cnTrn.Execute(
                "INSERT INTO PhysStk (PhysStkId, NewID, OldID, DocId, DocDate, PrdId, Qty) VALUES (?, ?, ?, "
                "198, ?, ?, "
                "?)",
                {p / 10, kCompany, kYear, kYearStart.AddDays(364), p, 5.0 * (p % 9)});
        t.Commit();
    }
    if (size.bomOutputs > 0) Bills(cnMst, size, r);
    if (size.salesOrderOffers) SalesOrderOffers(cnTrn);
    // Both this step and the next need made products; with bomOutputs at 0 the range they draw
    // outputs from would begin above its end.
    if (size.jobWorkDocuments > 0 && size.bomOutputs > 0) JobWork(cnTrn, size, r);
    if (size.productionDocuments > 0 && size.bomOutputs > 0) Production(cnTrn, size, r);
    if (size.registerBatches > 0) Register(cnTrn, size, r, counts);
    if (size.taxedSales + size.taxedPurchases > 0) TaxedBills(cnMst, cnTrn, size, r, counts);
    // Follows TaxedBills so that those bills get their excise rows too.
    if (size.exciseLines) ExciseLines(cnTrn);
    if (size.taxDefinitions) TaxDefinitions(cnMst, size);
    Settings(cnSet);
    const auto sums = std::chrono::steady_clock::now();
    // Picks the one step out of the file's upgrade steps. It comes after the last stock line is
    // in, because with the triggers gone nothing else would bring the sums up to date.
    for (const auto& step : data::StepsOf("ZQDATF.MDB").steps)
        if (step.number == kStockSumsStep) {
            db::Transaction t(cnTrn);
            step.apply(cnTrn, "ZQDATF.MDB");
            t.Commit();
        }
    counts.stockSumsMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sums).count();
    // The statistics are taken once the files are full, so that SQLite plans for the data the
    // benchmarks will read, and this time is kept apart from that of the sums.
    const auto start = std::chrono::steady_clock::now();
    db::Optimize(cnMst);
    db::Optimize(cnTrn);
    counts.analyseMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return counts;
}

std::map<long long, double> AccountBalances(const db::Connection& cnTrn, const std::string& ids,
                                            const kv::Date& to) {
    // For a caller with no statements of its own; these last for this one call.
    RawStatements raw(cnTrn);
    return AccountBalances(raw, ids, to);
}

std::map<long long, double> AccountBalances(RawStatements& raw, const std::string& ids, const kv::Date& to) {
    // ids is a comma-separated list of account keys that goes into the SQL text as it stands, and
    // an empty one means every account.
    const auto only = [&](const char* column) {
        return ids.empty() ? std::string() : std::string(" AND ") + column + " IN (" + ids + ")";
    };
    // Each part summed by account in its covering index; the headers' year
    // kept out of the index choice, the lines reaching their headers through
    // the set of the year's headers (all accounts) or each by key (some).
    // ?1 the company, ?2 the year, ?3 the day after the last.
    const std::string lines =
        ids.empty() ? "FROM File2 WHERE +File2.File1Id IN (SELECT File1Id FROM File1 WHERE +NewId = ?1 AND "
                      "+OldId = ?2 AND DocDate < ?3)"
                    : "FROM File2 CROSS JOIN File1 WHERE File1.File1Id = File2.File1Id AND +File1.NewId = ?1 "
                      "AND +File1.OldId = ?2 AND File1.DocDate < ?3" +
                          only("File2.ActId");
    // Side 1 adds, side 2 subtracts and anything else counts as 0. Each branch gives at most one
    // row per account and the outer SUM joins them. A unary + before a column stops SQLite from
    // using an index for that condition.
    const std::string sql =
        "SELECT Id, SUM(Amt) FROM (SELECT ActId AS Id, SUM(OpAmt) AS Amt FROM OpBal WHERE NewId = ?1 AND "
        "OldId = ?2" +
        only("ActId") +
        " GROUP BY ActId UNION ALL SELECT ActId, SUM(CASE ActEffect WHEN '1' THEN DocAmt WHEN '2' THEN "
        "-DocAmt ELSE 0 END) FROM File1 WHERE +NewId = ?1 AND +OldId = ?2 AND DocDate < ?3" +
        only("ActId") +
        " GROUP BY ActId UNION ALL SELECT File2.ActId, SUM(CASE File2.ActEffect WHEN '1' THEN File2.Amt "
        "WHEN '2' THEN -File2.Amt ELSE 0 END) " +
        lines + " GROUP BY File2.ActId) GROUP BY Id";
    // The limit is the day after, compared with <, so entries on the last day count even if their
    // date has a time of day. Opening balances have no such limit.
    sqlite3_stmt* stmt = raw.Bound(sql, {kCompany, kYear, to.AddDays(1).ToIso()});
    std::map<long long, double> balances;
    while (RawStep(raw.Handle(), stmt))
        balances[sqlite3_column_int64(stmt, 0)] = sqlite3_column_double(stmt, 1);
    return balances;
}

// The balances of every account to `to`, opening balances included: each part read once in its covering index
// (named: the planner would reach the headers' amounts through the table) with
// no grouping in SQL, the lines kept to the year's headers by a bit for
// each header key, and every sum made in memory.
std::map<long long, double> SummedAccountBalances(RawStatements& raw, const kv::Date& to) {
    const db::Params year = {kCompany, kYear, to.AddDays(1).ToIso()};
    std::unordered_map<long long, double> sums;
    // Does what the CASE does in AccountBalances: only a side of exactly 1 or 2 counts, and a null
    // or a longer text gives 0. The two functions agree only while these rules match.
    const auto signedAmount = [](sqlite3_stmt* stmt, int effect, int amount) {
        const unsigned char* e = sqlite3_column_text(stmt, effect);
        if (!e || e[1] != 0) return 0.0;
        return e[0] == '1'   ? sqlite3_column_double(stmt, amount)
               : e[0] == '2' ? -sqlite3_column_double(stmt, amount)
                             : 0.0;
    };
    // The opening balances are still grouped by SQL; headers and lines are added up in the map.
    sqlite3_stmt* stmt =
        raw.Bound("SELECT ActId, SUM(OpAmt) FROM OpBal WHERE NewId = ? AND OldId = ? GROUP BY ActId",
                  {kCompany, kYear});
    while (RawStep(raw.Handle(), stmt)) sums[sqlite3_column_int64(stmt, 0)] += sqlite3_column_double(stmt, 1);
    std::vector<bool> inYear;
    // INDEXED BY makes the statement fail if the index is missing, so renaming or dropping
    // File1_Key, File1_Act or File2_Act means changing this function.
    stmt = raw.Bound(
        "SELECT File1Id FROM File1 INDEXED BY File1_Key WHERE NewId = ? AND OldId = ? AND DocDate < ?", year);
    while (RawStep(raw.Handle(), stmt)) {
        const auto key = static_cast<std::size_t>(sqlite3_column_int64(stmt, 0));
        // Grows to twice what is needed, so rising keys cause few resizes: key 1,000,000 makes
        // room for 2,000,001 bits. The new ones start as false.
        if (key >= inYear.size()) inYear.resize(key * 2 + 1);
        inYear[key] = true;
    }
    stmt = raw.Bound(
        "SELECT ActId, ActEffect, DocAmt FROM File1 INDEXED BY File1_Act WHERE NewId = ? AND OldId = ? AND "
        "DocDate < ?",
        year);
    while (RawStep(raw.Handle(), stmt)) sums[sqlite3_column_int64(stmt, 0)] += signedAmount(stmt, 1, 2);
    stmt = raw.Bound("SELECT ActId, File1Id, ActEffect, Amt FROM File2 INDEXED BY File2_Act");
    while (RawStep(raw.Handle(), stmt)) {
        // File2 is read whole, other years included. A key past the end of the bits belongs to no
        // header of the year, so its size is tested before the bit is read.
        const auto key = static_cast<std::size_t>(sqlite3_column_int64(stmt, 1));
        if (key < inYear.size() && inYear[key])
            sums[sqlite3_column_int64(stmt, 0)] += signedAmount(stmt, 2, 3);
    }
    return {sums.begin(), sums.end()};
}

bool SameBalances(const std::map<long long, double>& ours, const std::map<std::int64_t, double>& program) {
    const auto nonZero = [](double v) { return std::fabs(v) >= 0.005; };
    std::size_t n = 0;
    for (const auto& [id, v] : program) {
        if (!nonZero(v)) continue;
        ++n;
        const auto it = ours.find(id);
        if (it == ours.end() || std::fabs(it->second - v) >= 0.005) return false;
    }
    for (const auto& [id, v] : ours) n -= nonZero(v) ? 1 : 0;
    return n == 0;
}

// VACUUM INTO writes a compact copy of each open database under its own file name. SQLite refuses
// it inside a transaction or onto a file that already has content, so call it after the commits,
// with a folder that exists and does not hold these files yet.
void WriteSourceFolder(db::Connection& cnSys, db::Connection& cnMst, db::Connection& cnTrn,
                       const std::string& folder) {
    for (db::Connection* cn : {&cnSys, &cnMst, &cnTrn}) {
        const std::string name = std::filesystem::path(cn->Path()).filename().string();
        cn->Execute("VACUUM INTO ?", {folder + "/" + name});
    }
}

}  // namespace bench_data
