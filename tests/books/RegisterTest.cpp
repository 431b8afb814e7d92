// The journal and note registers' and the day books' runs, and what the
// voucher registers hand their layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "books/VoucherRegisters.h"
#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"
#include "tests/rules/OpenYear.h"

using kv::Date;
using namespace books;

namespace register_test {

// Checks the runs behind the registers and day books, and the settings and selection texts handed
// to their layouts. Tests put vouchers in the transaction database, and a builder reads them with
// the account names and writes rows to the work database under the id of a WorkRun, from which the
// rows are read back. The id is therefore of use only after a build that found something. The
// Traditional fixture adds a sales group and an opening cash balance for the condensed book. The
// settings and selection tests compare exact text, spaces included.
struct Line {
    long long actId;
    const char* effect;
    double amt;
};

// Holds the accounts, the voucher writer and the counters. Each test gets a fresh fixture, so
// voucher keys start at 1 every time and tests may name them by number.
class Registers : public OpenYear {
protected:
    // kSales has no ActMst row in this fixture; Traditional adds one because the condensing
    // depends on its group.
    static constexpr long long kCash = 1, kA = 31, kB = 32, kC = 33, kSales = 40, kSupplier = 41;

    // The base has to run first, since the statements use its connections. Account 1 is deleted
    // before it is inserted so that it is named Cash whatever was there before.
    void SetUp() override {
        OpenYear::SetUp();
        cnMst.Execute("DELETE FROM ActMst WHERE ActId = 1");
        cnMst.Execute("INSERT INTO ActMst (ActId, NewID, ActName) VALUES (1, 1, 'Cash')");
        for (const auto& [id, name] :
             std::vector<std::pair<long long, std::string>>{{kA, "Anand Steel"},
                                                            {kB, "Bharat Metals"},
                                                            {kC, "Chetan Tools"},
                                                            {kSupplier, "Ram's Supplies"}})
            cnMst.Execute("INSERT INTO ActMst (ActId, NewID, ActName) VALUES (?, 1, ?)", {id, name});
        // The apostrophe shows whether a name with a quote passes through the settings unchanged.
        Ctx().strCompName = "Ram's Traders";
    }

    // A voucher of company 1, year 1 unless told.
    long long Voucher(const char* docId, const Date& date, long long actId, const char* effect, double amt,
                      const std::vector<Line>& lines, const std::string& pref = "JV", long long no = 0,
                      const char* stts = "1", int newId = 1, int oldId = 1, const std::string& rmk = "") {
        // File1Id follows the order of the calls: the first voucher of a test is 1, the second 2.
        const long long f1 = ++next;
        // A number of 0 stands for the voucher's own key, so the third voucher with prefix JV and
        // no number is shown as JV3.
        cnTrn.Execute(
            "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, "
            "ActEffect, "
            "DocAmt, DocRmk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {f1, docId, pref, no ? no : f1, newId, oldId, stts, date, actId, effect, amt, rmk});
        // lineKey runs on over all vouchers, so no two lines share a File2Id and later lines have
        // higher ones. An empty list leaves a header without lines, which the missing-lines tests
        // need.
        for (const auto& l : lines)
            cnTrn.Execute(
                "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (?, ?, ?, ?, ?)",
                {++lineKey, f1, l.actId, l.effect, l.amt});
        return f1;
    }

    // Company 1, year 1 and status 1, the same as Voucher's defaults, so a voucher is in scope
    // unless a test changes one of them.
    RegisterScope Scope() { return {cnTrn, cnMst, Ctx().cnWork, 1, 1, "1"}; }
    static long long RunRows(long run) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM JVTempReg WHERE TempId = ?",
                {static_cast<long long>(run)});
        return rs[0].ToLong();
    }
    // Counts the rows of every run, so rows left behind under another id show up too, which
    // RunRows would not see.
    static long long AllRows(const char* table) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, std::string("SELECT COUNT(*) FROM ") + table);
        return rs[0].ToLong();
    }

    long long next = 0, lineKey = 0;
};

// ---- the journal and note registers ----

TEST_F(Registers, AJournalVoucherIsItsAccountThenItsLinesUnderOneSerial) {
    // The period takes in both its ends: this voucher is on its first day and the next one on its
    // last.
    Voucher("69", Day(4, 1), kA, "1", 1000, {{kB, "2", 600}, {kC, "2", 400}}, "JV", 12, "1", 1, 1,
            "Transfer");
    Voucher("64", Day(3, 31), kC, "2", 250, {{kA, "1", 250}}, " ", 7);
    // No account 99 exists, so the line must still come out, with an empty name.
    Voucher("69", Day(6, 15), kB, "1", 75, {{99, "2", 75}});
    // Never listed: status, company, year, kind, after the period.
    Voucher("69", Day(7, 1), kA, "1", 5, {{kB, "2", 5}}, "JV", 0, "2");
    // From here each voucher differs from a listed one in a single respect: company, year, kind,
    // then a date one day past the end.
    Voucher("69", Day(7, 1), kA, "1", 5, {{kB, "2", 5}}, "JV", 0, "1", 2);
    Voucher("69", Day(7, 1), kA, "1", 5, {{kB, "2", 5}}, "JV", 0, "1", 1, 2);
    Voucher("65", Day(7, 1), kA, "1", 5, {{kB, "2", 5}});
    Voucher("69", Date::FromYmd(2025, 4, 1), kA, "1", 5, {{kB, "2", 5}});

    report::WorkRun run = RegisterWorkRun();
    EXPECT_EQ(BuildRegister(RegisterKind::Journal, Day(4, 1), Day(3, 31), run, Scope()), 3);
    const auto rows = ReadRegisterRun(Ctx().cnWork, run.Id());
    // Three headers and their lines: 3 + 2 + 2 rows.
    ASSERT_EQ(rows.size(), 7u);
    // Fields not named here compare at their defaults, so the credit side has to be unset, not 0.
    EXPECT_EQ(rows[0], (RegisterRow{.rowNo = 1,
                                    .srNo = 1,
                                    .f1Id = 1,
                                    .docDate = Day(4, 1),
                                    .docNo = "JV12",
                                    .particuler = "Anand Steel",
                                    .docRmk = "Transfer",
                                    .drAmt = 1000}));
    // A line repeats the serial, key and remark of its header but leaves date and number unset, so
    // these stand once a voucher.
    EXPECT_EQ(rows[1], (RegisterRow{.rowNo = 2,
                                    .srNo = 1,
                                    .f1Id = 1,
                                    .particuler = "Bharat Metals",
                                    .docRmk = "Transfer",
                                    .crAmt = 600}));
    EXPECT_EQ(rows[2].particuler, "Chetan Tools");
    EXPECT_EQ(rows[2].crAmt, 400);
    // The voucher has no number of its own and is the third written, hence JV3. It is dated June
    // 2024 and the other March 2025, so the order is by date and not by key.
    EXPECT_EQ(rows[3].docNo, "JV3") << "by date: June before March";
    EXPECT_EQ(rows[4].particuler, "") << "an account nobody has";
    EXPECT_EQ(rows[5].srNo, 3);
    EXPECT_EQ(rows[5].docNo, "7") << "a blank prefix trimmed away";
    EXPECT_EQ(rows[5].crAmt, 250) << "effect 2 puts the header on the credit side";
    EXPECT_FALSE(rows[5].drAmt);
    EXPECT_EQ(rows[6].drAmt, 250) << "and its lines on the debit side";
}

TEST_F(Registers, EveryLineStandsOnItsOwnSideSoBothSidesAgree) {
    // A bill of 1,000.30 rounded down to 1,000.00: the party and the round-off
    // on the debit side, the sales on the credit side.
    Voucher("69", Day(5, 2), kA, "1", 1000, {{kSales, "2", 1000.30}, {kB, "1", 0.30}}, "JV", 1);
    struct Case {
        const char* book;
        std::function<void(report::WorkRun&)> build;
    };
    // Both builders have to read the effect of each line, so the same voucher goes through each.
    const Case cases[] = {{"journal register",
                           [&](report::WorkRun& run) {
                               BuildRegister(RegisterKind::Journal, Day(4, 1), Day(3, 31), run, Scope());
                           }},
                          {"day book", [&](report::WorkRun& run) {
                               BuildDayBook({.from = Day(4, 1), .to = Day(3, 31)}, run, Scope());
                           }}};
    for (const Case& c : cases) {
        report::WorkRun run = RegisterWorkRun();
        c.build(run);
        const auto rows = ReadRegisterRun(Ctx().cnWork, run.Id());
        ASSERT_EQ(rows.size(), 3u) << c.book;
        double dr = 0, cr = 0;
        // The journal register leaves the other side unset while the day book writes 0; value_or
        // lets one check serve both.
        for (const auto& r : rows) dr += r.drAmt.value_or(0), cr += r.crAmt.value_or(0);
        EXPECT_NEAR(dr, 1000.30, 1e-9) << c.book;
        EXPECT_NEAR(cr, 1000.30, 1e-9) << c.book;
        EXPECT_NEAR(rows[2].drAmt.value_or(0), 0.30, 1e-9) << c.book << ": the round-off beside its header";
        EXPECT_EQ(rows[2].crAmt.value_or(0), 0) << c.book;
    }
}

TEST_F(Registers, EachRunIsKeptUntilItsOwnerDeletesIt) {
    Voucher("70", Day(5, 1), kA, "1", 10, {{kB, "2", 10}});
    // Two runs over the same voucher get ids of their own, so they can stand side by side in
    // JVTempReg.
    report::WorkRun first = RegisterWorkRun(), second = RegisterWorkRun();
    EXPECT_EQ(BuildRegister(RegisterKind::DebitNote, Day(4, 1), Day(3, 31), first, Scope()), 1);
    EXPECT_EQ(BuildRegister(RegisterKind::DebitNote, Day(4, 1), Day(3, 31), second, Scope()), 1);
    EXPECT_NE(first.Id(), second.Id());
    EXPECT_FALSE(ReadRegisterRun(Ctx().cnWork, first.Id())[0].srNo) << "note registers number nothing";
    second.Delete(Ctx().cnWork);
    // One header and one line. The equal count over all runs shows that nothing of the second is
    // left.
    EXPECT_EQ(RunRows(first.Id()), 2);
    EXPECT_EQ(AllRows("JVTempReg"), 2);

    // With no voucher found the run never gets an id, so an id of 0 tells a caller that there is
    // nothing to print or delete.
    report::WorkRun none = RegisterWorkRun();
    EXPECT_EQ(BuildRegister(RegisterKind::CreditNote, Day(4, 1), Day(3, 31), none, Scope()), 0);
    EXPECT_EQ(none.Id(), 0) << "no vouchers, no run";
}

TEST_F(Registers, AVoucherWithoutLinesKeepsNothingOfTheRun) {
    // Kinds 66 and 71 both belong to the credit note register. This one is whole and comes a day
    // earlier, so its rows are written before the bare voucher is met and have to be undone.
    Voucher("66", Day(5, 1), kA, "1", 10, {{kB, "2", 10}});
    const long long bare = Voucher("71", Day(5, 2), kA, "1", 10, {});
    report::WorkRun run = RegisterWorkRun();
    try {
        BuildRegister(RegisterKind::CreditNote, Day(4, 1), Day(3, 31), run, Scope());
        FAIL() << "a voucher without lines passed";
    } catch (const MissingLines& e) {
        EXPECT_EQ(e.f1Id, bare);
        EXPECT_STREQ(e.what(), "Missing records in File2");
    }
    // The failed build leaves neither an id nor rows, not even those of the good voucher.
    EXPECT_EQ(run.Id(), 0);
    EXPECT_EQ(AllRows("JVTempReg"), 0);

    // The rows are written as they are read: a run made before stays whole.
    EXPECT_EQ(BuildRegister(RegisterKind::CreditNote, Day(4, 1), Day(5, 1), run, Scope()), 1);
    const long before = run.Id();
    // Building again into a run that already has an id must not replace it on failure: the id and
    // its two rows stay, and nothing of the new attempt is added.
    EXPECT_THROW(BuildRegister(RegisterKind::CreditNote, Day(4, 1), Day(3, 31), run, Scope()), MissingLines);
    EXPECT_EQ(run.Id(), before);
    EXPECT_EQ(RunRows(before), 2);
    EXPECT_EQ(AllRows("JVTempReg"), 2);
}

TEST_F(Registers, RegisterSettingsCarryTheTitleAndTheCompanyAsValues) {
    const auto s = RegisterSettings(RegisterKind::Journal, Day(4, 1), Day(3, 31), 7);
    EXPECT_EQ(s.SelectionFormula, "{JVTempReg.TempId} = 7");
    // The apostrophe is neither doubled nor escaped in the formula text.
    EXPECT_EQ(s.Formulas.at(1), "CompName= 'Ram's Traders'");
    EXPECT_EQ(s.Formulas.at(5), "RptTitle= 'J  V  Register  From  01/04/2024 to 31/03/2025'");
    EXPECT_EQ(s.DataFiles.at(0), Ctx().strWorkPath);
    EXPECT_TRUE(s.Password.empty());
    // A period of one day still names both dates.
    EXPECT_EQ(RegisterSettings(RegisterKind::CreditNote, Day(5, 1), Day(5, 1), 1).Formulas.at(5),
              "RptTitle= 'Credit Note Register  From  01/05/2024 to 01/05/2024'");
}

// ---- the day book ----

TEST_F(Registers, TheDayBookListsEveryVoucherWithItsLinesOnTheOtherSide) {
    // Written first but numbered 10, to be compared with number 9 under the same prefix in small
    // letters.
    Voucher("67", Day(5, 2), kCash, "1", 1000, {{kA, "2", 600}, {kB, "2", 400}}, "BR", 10, "1", 1, 1,
            "Two pay");
    Voucher("67", Day(5, 2), kCash, "1", 50, {{kA, "2", 50}}, "br", 9, "2");
    Voucher("165", Day(5, 1), kA, "1", 70, {{kC, "2", 70}}, "", 1);
    // The day book reports a voucher without lines in its result and goes on, where the registers
    // throw MissingLines.
    const long long bare = Voucher("68", Day(5, 3), kCash, "2", 30, {}, "BP", 1);
    Voucher("68", Day(6, 1), kCash, "2", 30, {{kC, "1", 30}}, "BP", 2);

    report::WorkRun run = RegisterWorkRun();
    const auto r = BuildDayBook({.from = Day(5, 1), .to = Day(5, 31)}, run, Scope());
    // The fifth voucher, of 1 June, lies outside the period. The bare one counts as a voucher and
    // is also named in missing.
    EXPECT_EQ(r.vouchers, 4);
    EXPECT_EQ(r.missing, std::vector<std::int64_t>{bare});
    const auto rows = ReadRegisterRun(Ctx().cnWork, run.Id());
    // 2 rows for the voucher of 1 May, 2 for br9, 3 for BR10 and 1 for the bare voucher.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].docNo, "1") << "the 1st before the 2nd";
    // Order is by date, then prefix without regard to case, then number as a number. Compared as
    // text, 10 would come before 9, and BR before br.
    EXPECT_EQ(rows[2].docNo, "br9") << "status 2 listed; prefixes in either case together, 9 before 10";
    // Row 5 follows two vouchers of two rows each, while the serial counts vouchers and is 3.
    // Unlike the journal register, the unused side is 0 and the kind is filled in.
    EXPECT_EQ(rows[4], (RegisterRow{.rowNo = 5,
                                    .srNo = 3,
                                    .f1Id = 1,
                                    .docDate = Day(5, 2),
                                    .docNo = "BR10",
                                    .docId = 67,
                                    .particuler = "Cash",
                                    .docRmk = "Two pay",
                                    .drAmt = 1000,
                                    .crAmt = 0,
                                    .opAmt = 0}));
    EXPECT_EQ(rows[5].docDate, Day(5, 2)) << "a line keeps its header's date, kind and number";
    EXPECT_EQ(rows[5].docId, 67);
    EXPECT_EQ(rows[5].particuler, "Anand Steel");
    EXPECT_EQ(rows[5].drAmt, 0);
    EXPECT_EQ(rows[5].crAmt, 600);
    EXPECT_EQ(rows[6].crAmt, 400);
    EXPECT_EQ(rows[7].f1Id, bare) << "a voucher without lines keeps its own row";
    EXPECT_EQ(rows[7].crAmt, 30);
}

TEST_F(Registers, ThePrefixFilterMatchesTheTrimmedPrefixInAnyCase) {
    // The stored prefix has a trailing blank and the typed one a leading blank, so both have to be
    // trimmed to match.
    Voucher("67", Day(5, 2), kCash, "1", 10, {{kA, "2", 10}}, "BR ", 1);
    Voucher("67", Day(5, 2), kCash, "1", 20, {{kA, "2", 20}}, "br", 2);
    Voucher("67", Day(5, 2), kCash, "1", 30, {{kA, "2", 30}}, "", 3);
    Voucher("67", Day(5, 2), kCash, "1", 40, {{kA, "2", 40}}, "O'N", 4);
    struct Case {
        std::string typed;
        std::vector<long long> keys;
    };
    // With the filter on, an empty prefix picks only vouchers without one, not all of them. For
    // br, voucher 2 comes before voucher 1 despite its higher number: the match trims, but the
    // order follows the prefix as stored, and br sorts before BR with a blank. The prefix with an
    // apostrophe has to reach the query intact.
    for (const Case& c : {Case{" br", {2, 1}}, Case{"", {3}}, Case{"o'n", {4}}, Case{"XX", {}}}) {
        report::WorkRun run = RegisterWorkRun();
        const auto r = BuildDayBook(
            {.from = Day(5, 1), .to = Day(5, 31), .prefixFilter = true, .prefix = c.typed}, run, Scope());
        std::vector<long long> keys;
        // A voucher's rows stand together, so comparing with the last key is enough to list each
        // voucher once.
        for (const auto& row : ReadRegisterRun(Ctx().cnWork, run.Id()))
            if (keys.empty() || keys.back() != row.f1Id) keys.push_back(row.f1Id);
        EXPECT_EQ(keys, c.keys) << "prefix '" << c.typed << "'";
        EXPECT_EQ(r.vouchers, static_cast<long>(c.keys.size()));
    }
}

TEST_F(Registers, DayBookSettingsTitleThePeriod) {
    const auto s = DayBookSettings(Day(5, 1), Day(5, 31), 3);
    EXPECT_EQ(s.SelectionFormula, "{JVTempReg.TempId} = 3");
    EXPECT_EQ(s.Formulas.at(5), "RptTitle= 'Day Book  From  01/05/2024 to 31/05/2024'");
}

// ---- the traditional day book ----

class Traditional : public Registers {
protected:
    // The group type SALE, not the account's name, marks account 40 as sales. The opening balance
    // of 5000 belongs to account 1, the cash account.
    void SetUp() override {
        Registers::SetUp();
        cnMst.Execute(
            "INSERT INTO ActGrpMst (ActGrpId, NewId, ActGrpName, ActGrpType) VALUES (90, 1, 'Sales', "
            "'SALE')");
        cnMst.Execute("INSERT INTO ActMst (ActId, NewID, ActName, ActGrpId) VALUES (?, 1, 'Sales', 90)",
                      {kSales});
        cnTrn.Execute(
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (1, 1, 1, '1', 1, 5000)");
    }
    // Builds a run for one day and reads back only that run, so a test may call it for several
    // days without mixing their rows.
    std::vector<DayBookRow> Book(const Date& day) {
        report::WorkRun run = TraditionalWorkRun();
        BuildTraditionalDayBook(day, run, Scope());
        return ReadTraditionalRun(Ctx().cnWork, run.Id());
    }
};

TEST_F(Traditional, SalesAreCondensedAndEveryOtherEntryStandsOnItsOwnSide) {
    // A cash sale of the day before: it has no row in the day's book but raises the opening cash
    // from 5000 to 5200.
    Voucher("165", Day(6, 9), kCash, "1", 200, {{kSales, "2", 200}});
    Voucher("165", Day(6, 10), kA, "1", 1000, {{kSales, "2", 1000}}, "S", 2);
    Voucher("165", Day(6, 10), kCash, "1", 2000, {{kSales, "2", 2000}}, "S", 3);
    // Sales on the header side and status 2: it is still listed, and its 500 joins the condensed
    // sales.
    Voucher("69", Day(6, 10), kSales, "2", 500, {{kA, "1", 500}}, "JV", 4, "2");
    Voucher("68", Day(6, 10), kCash, "2", 700, {{kSupplier, "1", 700}}, "CP", 1);

    const auto rows = Book(Day(6, 10));
    // Only entries on the cash account move the balance: 5200 + 2000 - 700 = 6500. The credit sale
    // of 1000 to account 31 leaves it alone.
    const double op = 5200, cl = 5200 + 2000 - 700;
    // The condensed sales row comes first with 1000 + 2000 + 500 = 3500, then the remaining header
    // entries, then the remaining lines. CP 1 therefore appears twice, once for cash and once for
    // the supplier. Every row carries the same opening and closing cash.
    const std::vector<DayBookRow> expected = {
        {"", "", kSales, 0, 3500, op, cl},       {"S 2", "SALE", kA, 1000, 0, op, cl},
        {"S 3", "SALE", kCash, 2000, 0, op, cl}, {"CP 1", "PMNT", kCash, 0, 700, op, cl},
        {"JV 4", "JV", kA, 500, 0, op, cl},      {"CP 1", "PMNT", kSupplier, 700, 0, op, cl},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(Traditional, WithoutSalesOrPurchaseAccountsEveryEntryIsARow) {
    // Without such a group nothing is condensed, so the two vouchers give two header rows followed
    // by two sales rows.
    cnMst.Execute("DELETE FROM ActGrpMst WHERE ActGrpType IN ('SALE', 'PURC')");
    Voucher("165", Day(6, 10), kA, "1", 1000, {{kSales, "2", 1000}}, "S", 2);
    Voucher("165", Day(6, 10), kB, "1", 300, {{kSales, "2", 300}}, "S", 3);
    const auto rows = Book(Day(6, 10));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].actId, kSales);
    EXPECT_EQ(rows[3].cdtAmt, 300);
    EXPECT_TRUE(Book(Day(6, 11)).empty()) << "a day without entries still runs";
}

TEST_F(Traditional, SettingsNameTheDay) {
    const auto s = TraditionalSettings(Day(6, 10), 4);
    EXPECT_EQ(s.SelectionFormula, "{DayBook.DBId} = 4");
    // An entry at 7 among seven shows that the formulas are keyed by number and not counted from
    // 0. The day is written with dashes, unlike the slashes in the other titles.
    EXPECT_EQ(s.Formulas.at(7), "DateRange = '10-06-2024'");
    EXPECT_EQ(s.Formulas.size(), 7u);
    EXPECT_EQ(s.DataFiles.at(1), Ctx().strMstPath);
}

// ---- the receipt, payment and cash deposit registers ----

TEST(VoucherRegisters, TheSelectionNamesTheVouchersOwnFields) {
    // No fixture is needed, since the selection is text made from the criteria alone.
    VoucherRegisterCriteria c{.kind = VoucherRegisterKind::Receipt,
                              .from = Date::FromYmd(2024, 4, 1),
                              .to = Date::FromYmd(2025, 3, 31),
                              .oneAccount = true,
                              .accountId = 5,
                              .oneLineAccount = true,
                              .lineAccountId = 40};
    // Company 3 and year 2 differ so that a swap of the two would show. A receipt covers two
    // kinds, which need the brackets because and binds tighter than or. The line account adds the
    // only condition on File2.
    EXPECT_EQ(
        VoucherRegisterSelection(c, 3, 2, "1"),
        "{File1.DocDate} >= date(2024,04,01) and {File1.DocDate} <= date(2025,03,31) and {File1.ActId} = 5 "
        "and ({File1.DocId}='15' OR {File1.DocId}='67') and {File1.NewId}=3 and {File1.OldId}=2 and "
        "{File1.SttsId}='1' and {File2.ActId}=40");
    // A cheque list adds a condition on the first character of File1Ext, here 2, and the File2
    // condition goes once the line account is switched off.
    c.chequeList = 2;
    c.oneLineAccount = false;
    EXPECT_EQ(
        VoucherRegisterSelection(c, 3, 2, "1"),
        "{File1.DocDate} >= date(2024,04,01) and {File1.DocDate} <= date(2025,03,31) and {File1.ActId} = 5 "
        "and ({File1.DocId}='15' OR {File1.DocId}='67') and {File1.NewId}=3 and {File1.OldId}=2 and "
        "{File1.SttsId}='1' and Left( Trim({File1.File1Ext}),1 ) = '2'");
    // oneAccount is left at its default, yet the account condition appears. Month and day are
    // padded to two digits.
    const VoucherRegisterCriteria w{.kind = VoucherRegisterKind::CashWithdrawal,
                                    .from = Date::FromYmd(2024, 4, 1),
                                    .to = Date::FromYmd(2024, 4, 9),
                                    .accountId = 6};
    EXPECT_EQ(
        VoucherRegisterSelection(w, 1, 1, "1"),
        "{File1.DocDate} >= date(2024,04,01) and {File1.DocDate} <= date(2024,04,09) and {File1.ActId} = 6 "
        "and {File1.DocId}='63' and {File1.NewId}=1 and {File1.OldId}=1 and {File1.SttsId}='1'");
}

TEST_F(Registers, ChequeListsTakeTheirOwnLayoutAndTitleWhateverTheSort) {
    VoucherRegisterCriteria c{.kind = VoucherRegisterKind::Receipt,
                              .from = Day(4, 1),
                              .to = Day(4, 30),
                              .accountName = "All",
                              .byNumber = true};
    auto h = VoucherRegisterSettings(c);
    EXPECT_EQ(h.layout, "RptRcptRegNo.rpt");
    EXPECT_EQ(h.settings.Formulas.at(5),
              "RptTitle= 'Receipt Register for  All  From  01/04/2024 to 30/04/2024'");
    EXPECT_EQ(h.settings.DataFiles.size(), 3u);
    // byNumber is still set, but the cheque list decides the layout. It also changes the title's
    // date form and needs the master database as a fourth data file.
    c.chequeList = 3;
    h = VoucherRegisterSettings(c);
    EXPECT_EQ(h.layout, "RptChqDep1.rpt");
    EXPECT_EQ(h.settings.Formulas.at(5),
              "RptTitle= 'Cheque deposit list - 3  All  From  01-Apr-2024 to 30-Apr-2024'");
    EXPECT_EQ(h.settings.DataFiles.at(3), Ctx().strMstPath);
    // Assigning the whole struct puts byNumber and chequeList back to their defaults, so neither
    // carries over into this case.
    c = {.kind = VoucherRegisterKind::CashWithdrawal,
         .from = Day(4, 1),
         .to = Day(4, 1),
         .accountName = "State Bank"};
    h = VoucherRegisterSettings(c);
    EXPECT_EQ(h.layout, "RptCshDepReg.rpt");
    EXPECT_EQ(h.settings.Formulas.at(5),
              "RptTitle= 'Cash Withdrawal Register for  State Bank  From  01/04/2024 to 01/04/2024'");
}

}  // namespace register_test
