// The excise registers' runs on a company's files: the ledger month and its
// flags, the PLA rows, the CENVAT selection and lists, the E.R.-1 rows.
#include <gtest/gtest.h>

#include "excise/ExciseReports.h"
#include "platform/db/Recordset.h"
#include "shell/UnitBoxes.h"
#include "tests/excise/ExciseCompany.h"

using namespace excise;

namespace {

// One Ex1 row as Add stores it. The defaults make an unconsidered sale: document kind 165 with
// IsPay "2". A test therefore names just the fields it depends on, in the order they are declared
// here, as designated initializers demand. An id left at 0 is stored as 0, not as Null.
struct Line {
    long id = 0;
    int docId = 165;
    kv::Date date;
    std::string pref;
    long no = 0;
    double ex = 0, et = 0, he = 0;
    std::string isPay = "2";
    long prdId = 0, actId = 0;
    double qty = 0, assVal = 0, exRate = 0, etRate = 0;
};

// Rows go straight into the transaction file through Add and Opening, and the functions under test
// then read them back. The print and PLA tests look at the result in the work file, through
// WorkCount and WorkText.
class ExciseRegisters : public ExciseCompany {
protected:
    // The work file this desk's connection reads.
    static long long WorkCount(const std::string& sql, const db::Params& p) {
        return db::QueryValue(Ctx().cnWork2, sql, p).ToLong();
    }
    static std::string WorkText(const std::string& sql, const db::Params& p) {
        return db::QueryValue(Ctx().cnWork2, sql, p).ToString();
    }
    // DocType follows docId: 170 is stored as PURC and everything else as SALE, a debit entry of
    // kind 226 included. The caller picks the Ex1Id, so rows of one test need different ids. NewId
    // and OldId come from the current context.
    void Add(const Line& l) {
        co.exec(
            kTrn,
            "INSERT INTO Ex1 (Ex1Id, NewId, OldId, ExDocId, ExDocDate, ExDocPref, ExDocNo, ExAmt, ETAmt, "
            "HEAmt, "
            "IsPay, ExPrdId, ExActId, ExQty, AssVal, ExRate, ETRate, DocType) VALUES (?, ?, ?, ?, ?, ?, ?, "
            "?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {l.id, Ctx().intNewId, Ctx().intOldId, l.docId, l.date, l.pref, l.no, l.ex, l.et, l.he, l.isPay,
             l.prdId, l.actId, l.qty, l.assVal, l.exRate, l.etRate, l.docId == 170 ? "PURC" : "SALE"});
    }
    // The row is dated at the year start and its id is fixed at 1, so a test calls this once at
    // most.
    void Opening(double ex, double et = 0, double he = 0) {
        co.exec(kTrn,
                "INSERT INTO ExOpBal (ExOpBalId, NewId, OldId, OpDate, ExAmt, ETAmt, HECessAmt) VALUES (1, "
                "?, ?, ?, "
                "?, ?, ?)",
                {Ctx().intNewId, Ctx().intOldId, Ctx().dtYrFr, ex, et, he});
    }
    ExLedger Ledger(const kv::Date& d) {
        return LoadExLedger(Ctx().cnTrn, Ctx().cnMst, Year(), d, ShowNotice);
    }
    std::string IsPay(long id) {
        return co.value(kTrn, "SELECT IsPay FROM Ex1 WHERE Ex1Id = ?", {id}).ToString();
    }
    // The product is added first and then given its chapter heading as typed, blanks and case
    // included, so that tests can see what the return makes of an untidy heading.
    long Product(const std::string& name, const std::string& heading, long unitId) {
        const long id = co.addProduct(name, unitId);
        co.exec(kMst, "UPDATE PrdMst SET PrdChaptHead = ?, PrdUnit1Id = ? WHERE PrdId = ?",
                {heading, unitId, id});
        return id;
    }
};

// ---- the period ----

TEST_F(ExciseRegisters, PeriodChecksInOrder) {
    // The year runs from 1 April 2024 to 31 March 2025; Day takes 2024 unless a year is given.
    const kv::Date yf = Day(4, 1), yt = Day(3, 31, 2025);
    struct Case {
        kv::Date from, to;
        const char* text;
        PeriodFocus focus;
    };
    // In the third case both dates lie past the year end and the focus goes to From, so From is
    // checked before To. The fourth has both dates inside the year but reversed, which gives the
    // other message and no field to focus.
    const Case cases[] = {
        {Day(3, 31), Day(4, 30), "Out of financial year.", PeriodFocus::From},
        {Day(4, 1), Day(4, 1, 2025), "Out of financial year.", PeriodFocus::To},
        {Day(4, 2, 2025), Day(4, 3, 2025), "Out of financial year.", PeriodFocus::From},
        {Day(4, 10), Day(4, 9), "From Date Should not be Greater than To Date", PeriodFocus::None},
    };
    for (const Case& c : cases) {
        const auto r = CheckRptPeriod(c.from, c.to, yf, yt);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->text, c.text);
        EXPECT_EQ(r->focus, c.focus);
        // The icon goes with the two out-of-year cases; the reversed period shows its text without
        // one.
        EXPECT_EQ(r->icon, c.focus != PeriodFocus::None);
    }
    // An empty result means the period is accepted. Both year bounds belong to the year, and a
    // period of a single day is allowed.
    EXPECT_FALSE(CheckRptPeriod(yf, yt, yf, yt));
    EXPECT_FALSE(CheckRptPeriod(Day(4, 9), Day(4, 9), yf, yt));
}

// ---- the excise ledger ----

TEST_F(ExciseRegisters, LedgerMonthListsEveryKindAndMovesTheBalanceByItsRules) {
    // The opening is negative so that the balances below show the sign being carried: -500 + 100 =
    // -400 after the purchase, then -400 - 40 = -440 after the considered sale.
    Opening(-500, 10, 1);
    const long party = co.addAccount("Ravi Traders");
    Add({.id = 1,
         .docId = 170,
         .date = Day(5, 3),
         .pref = "P",
         .no = 4,
         .ex = 100,
         .et = 2,
         .he = 1,
         .isPay = "1",
         .actId = party});
    // This sale is entered before S1 of the same date and has the lower Ex1Id, so an order by id
    // instead of by document number would show.
    Add({.id = 2, .docId = 165, .date = Day(5, 4), .pref = "S", .no = 2, .ex = 30, .et = 0.6, .he = 0.3});
    // The blanks around the 1 are deliberate: the flag has to be trimmed before it is compared, or
    // this sale would count as not considered and the balance would stay at -400.
    Add({.id = 3,
         .docId = 165,
         .date = Day(5, 4),
         .pref = "S",
         .no = 1,
         .ex = 40,
         .et = 0.8,
         .he = 0.4,
         .isPay = " 1 ",
         .actId = party});
    Add({.id = 4,
         .docId = 226,
         .date = Day(5, 9),
         .pref = "DE",
         .no = 1,
         .ex = 5,
         .et = 1,
         .he = 1,
         .isPay = "",
         .actId = 987654});  // no such account: no name
    // The first day after the month. Its amount of 999 would stand out in the totals if the end of
    // the month were taken in wrongly.
    Add({.id = 5, .docId = 165, .date = Day(6, 1), .ex = 999});

    // Any day of the month may be passed; the ledger moves it back to the 1st.
    const ExLedger l = Ledger(Day(5, 20));
    EXPECT_EQ(l.month, Day(5, 1));
    EXPECT_DOUBLE_EQ(l.opening.ex, -500);
    ASSERT_EQ(l.lines.size(), 4u);
    // Same date: by document number.
    EXPECT_EQ(l.lines[0].docNo, "P4");
    EXPECT_EQ(l.lines[0].party, "Ravi Traders");
    EXPECT_EQ(l.lines[1].docNo, "S1");
    EXPECT_EQ(l.lines[1].party, "Ravi Traders");
    EXPECT_TRUE(l.lines[1].consider);
    // This sale has account id 0 and the debit entry an id without an account. Both stay in the
    // ledger with an empty name, so the account lookup must not drop lines.
    EXPECT_EQ(l.lines[2].party, "");
    EXPECT_EQ(l.lines[3].party, "");
    EXPECT_EQ(l.lines[2].docNo, "S2");
    EXPECT_FALSE(l.lines[2].consider);
    EXPECT_EQ(l.lines[3].docId, 226);

    const auto b = RunningBalances(l);
    EXPECT_DOUBLE_EQ(b[0].ex, -400);  // the purchase adds
    EXPECT_DOUBLE_EQ(b[1].ex, -440);  // a considered sale takes away
    EXPECT_DOUBLE_EQ(b[2].ex, -440);  // one not considered moves nothing
    EXPECT_DOUBLE_EQ(b[3].ex, -440);  // nor does a debit entry
    const LedgerTotals t = TotalsOf(l);
    // The totals add up both columns whatever the flag: 100 + 5 on the credit side, 40 + 30 on the
    // debit side. The closing therefore can't be worked out from them: -500 + 105 - 70 is -465,
    // while the running balance ends at -440.
    EXPECT_DOUBLE_EQ(t.credit.ex, 105);  // purchase and debit entry on the credit side
    EXPECT_DOUBLE_EQ(t.debit.ex, 70);
    // With lines in the month and a negative opening the label shows the credit sum alone. In a
    // month without lines, further down, it shows the opening instead.
    EXPECT_DOUBLE_EQ(t.creditLabel.ex, 105);
    EXPECT_DOUBLE_EQ(t.closing.ex, -440);

    // The 1st shows what the 20th shows; a month without lines its openings.
    EXPECT_EQ(Ledger(Day(5, 1)).lines.size(), 4u);
    // July has no lines, so there is no last running balance to take the closing from; it falls
    // back to the opening.
    const ExLedger empty = Ledger(Day(7, 15));
    EXPECT_TRUE(empty.lines.empty());
    const LedgerTotals e = TotalsOf(empty);
    EXPECT_DOUBLE_EQ(e.closing.ex, empty.opening.ex);
    EXPECT_DOUBLE_EQ(e.creditLabel.ex, empty.opening.ex);
    EXPECT_DOUBLE_EQ(e.creditLabel.et, empty.opening.et);
}

TEST_F(ExciseRegisters, FlagsSavedTogetherOrNotAtAll) {
    Add({.id = 1, .docId = 170, .date = Day(5, 3), .ex = 100, .isPay = "1"});
    Add({.id = 2, .docId = 165, .date = Day(5, 4), .ex = 30});
    Add({.id = 3, .docId = 226, .date = Day(5, 5), .ex = 5, .isPay = ""});
    ExLedger l = Ledger(Day(5, 1));
    // Just the sale is ticked, but the save writes a flag for the other lines too: the purchase
    // goes from "1" to "2" and the debit entry from blank to "2".
    l.lines[1].consider = true;
    SaveConsiderFlags(Ctx().cnTrn, l);
    EXPECT_EQ(IsPay(1), "2");
    EXPECT_EQ(IsPay(2), "1");
    EXPECT_EQ(IsPay(3), "2");

    // A line that refuses its write: the rows before it keep their flags.
    l.lines[1].consider = false;
    // Ex1 row 3 has the latest date and so stands last in the ledger. The trigger refuses its
    // update, and the sale's changed flag must be taken back with it.
    co.exec(kTrn,
            "CREATE TRIGGER RefuseFlag BEFORE UPDATE ON Ex1 WHEN NEW.Ex1Id = 3 BEGIN SELECT RAISE(ABORT, "
            "'no'); END");
    // The error reaches the caller, and sale 2 still has the "1" of the first save although the
    // ledger in memory now says otherwise.
    EXPECT_THROW(SaveConsiderFlags(Ctx().cnTrn, l), db::Error);
    EXPECT_EQ(IsPay(2), "1");
}

TEST_F(ExciseRegisters, LedgerPrintRowsLiveUnderTheirRunUntilDeleted) {
    // The purchase keeps the default flag "2" and still raises the balance to 100: the flag
    // decides about sales, not about purchases.
    Add({.id = 1, .docId = 170, .date = Day(5, 3), .pref = "P", .no = 4, .ex = 100, .et = 2, .he = 1});
    Add({.id = 2, .docId = 165, .date = Day(5, 4), .pref = "S", .no = 1, .ex = 30, .isPay = "1"});
    const ExLedger l = Ledger(Day(5, 1));
    // Two runs over the same ledger stand for two desks printing at once. The rows share one table
    // and are told apart by RunId.
    report::WorkRun mine = ExLedgerWorkRun(), theirs = ExLedgerWorkRun();
    WriteExLedgerPrint(Ctx().cnWork2, theirs, l);
    const long run = WriteExLedgerPrint(Ctx().cnWork2, mine, l);
    EXPECT_NE(run, theirs.Id());
    const auto rows = "SELECT COUNT(*) FROM TempExLedger WHERE RunId = ?";
    EXPECT_EQ(WorkCount(rows, {run}), 2);
    // The purchase prints an empty Consider, not a Null, since a Null would make the whole joined
    // text Null. The amounts read 100.0 because the database writes real numbers that way.
    EXPECT_EQ(WorkText("SELECT Consider || '/' || ExCrAmt || '/' || ExBal FROM TempExLedger WHERE RunId = ? "
                       "AND SrNo = 1",
                       {run}),
              "/100.0/100.0");
    // The considered sale prints YES and takes its 30 from the 100 before it, leaving 70.
    EXPECT_EQ(WorkText("SELECT Consider || '/' || ExDrAmt || '/' || ExBal FROM TempExLedger WHERE RunId = ? "
                       "AND SrNo = 2",
                       {run}),
              "YES/30.0/70.0");
    // Deleting one run must leave the other desk's rows in place.
    mine.Delete(Ctx().cnWork2);
    EXPECT_EQ(WorkCount(rows, {run}), 0);
    EXPECT_EQ(WorkCount(rows, {theirs.Id()}), 2);

    // Formulas are found by position, so a formula added in between would move these numbers. No
    // openings row was entered, hence 0.00.
    const auto s = ExLedgerSettings(CurrentExciseHeading(), l, 7);
    EXPECT_EQ(s.Formulas.at(10), "Daterange = 'Report For the Month May-2024'");
    EXPECT_EQ(s.Formulas.at(7), "OpBal= '0.00'");
}

// ---- the PLA report ----

TEST_F(ExciseRegisters, PlaRowsCarryTheirBalancesChallansAndRanges) {
    // The challan that PLA row 2 points to through File1Id 9. Its prefix and number give the TR5
    // expected in the DocNo column.
    co.exec(
        kTrn,
        "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate) VALUES (9, ?, ?, '176', "
        "'TR', 5, ?)",
        {Ctx().intNewId, Ctx().intOldId, Day(4, 10)});
    Pla(1, Day(4, 5), 1000, 0);  // before the period: the opening
    // The HE cess is Null on purpose: it has to count as 0, or the running balance of that head
    // would be lost for the rows after it.
    co.exec(kTrn,
            "INSERT INTO PLA (PLAId, NewId, OldId, PLADate, CrAmtEX, CrAmtET, CrAmtHe, File1Id) VALUES (2, "
            "?, ?, ?, "
            "500, 10, NULL, 9)",
            {Ctx().intNewId, Ctx().intOldId, Day(4, 10)});
    // A debit on the same day as the credit, with a document and date range instead of a challan.
    // Its balances follow on from row 2: 1500 - 200 = 1300, 10 - 4 = 6 and 0 - 2 = -2.
    co.exec(kTrn,
            "INSERT INTO PLA (PLAId, Ex1Id, NewId, OldId, PLADate, DocType, DrAmtEX, DrAmtET, DrAmtHe, "
            "FrDocPref, "
            "FrDocNo, ToDocPref, ToDocNo, FrDate, ToDate) VALUES (3, 4, ?, ?, ?, 'SALE', 200, 4, 2, 'A', 1, "
            "'A', 9, ?, "
            "?)",
            {Ctx().intNewId, Ctx().intOldId, Day(4, 10), Day(4, 1), Day(4, 30)});
    Pla(4, Day(5, 1), 50, 0);  // after it

    report::WorkRun run = PlaWorkRun();
    // The return value is the opening of the three heads; the rows themselves go to TPLA under the
    // run's id.
    const DutyHeads o = FillTPLA(Ctx().cnTrn2, Ctx().cnWork2, run, Year(), Day(4, 6), Day(4, 30), ShowNotice);
    EXPECT_DOUBLE_EQ(o.ex, 1000);
    db::Recordset rs;
    // The indexes of rs below follow this column list: 1 is DocName, 2 DocNo, 3 the basic credit,
    // 4 the basic debit and 5 to 7 the balances.
    rs.Open(Ctx().cnWork2,
            "SELECT SrNo, DocName, DocNo, BasCrExd, BasDbExd, BasBalExd, EduBal, SHeBal FROM TPLA WHERE "
            "PLAId = ? "
            "ORDER BY SrNo",
            {run.Id()});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[1].ToString(), "Opening Balance");
    // The opening row has a balance but no credit, so it isn't mistaken for an entry of the
    // period.
    EXPECT_TRUE(rs[3].IsNull());
    EXPECT_DOUBLE_EQ(rs[5].ToDouble(), 1000);
    rs.MoveNext();
    EXPECT_EQ(rs[1].ToString(), "");
    EXPECT_EQ(rs[2].ToString(), "TR5");
    EXPECT_DOUBLE_EQ(rs[5].ToDouble(), 1500);
    EXPECT_DOUBLE_EQ(rs[6].ToDouble(), 10);
    rs.MoveNext();
    // The description is put together from the stored range, with the dates as day-month-year;
    // DocNo stays empty because this entry has no challan.
    EXPECT_EQ(rs[1].ToString(), "Debited against from A1 to A9 from date 01-04-2024 to 30-04-2024");
    EXPECT_EQ(rs[2].ToString(), "");
    EXPECT_DOUBLE_EQ(rs[4].ToDouble(), 200);
    EXPECT_DOUBLE_EQ(rs[5].ToDouble(), 1300);
    EXPECT_DOUBLE_EQ(rs[6].ToDouble(), 6);
    EXPECT_DOUBLE_EQ(rs[7].ToDouble(), -2);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());

    // A period without entries: its opening row alone; the previous run is gone.
    const long first = run.Id();
    // Filling with the same run replaces its rows and gives it a new id, which is why the old id
    // is kept beforehand.
    FillTPLA(Ctx().cnTrn2, Ctx().cnWork2, run, Year(), Day(6, 1), Day(6, 30), ShowNotice);
    EXPECT_EQ(WorkCount("SELECT COUNT(*) FROM TPLA WHERE PLAId = ?", {first}), 0);
    EXPECT_EQ(WorkCount("SELECT COUNT(*) FROM TPLA WHERE PLAId = ?", {run.Id()}), 1);

    // The month text comes from the one date passed in. The opening figures go in as plain
    // numbers, 1250.5 and -3, without the two decimals and the quotes of the ledger's OpBal.
    const auto s =
        PlaSettings(CurrentExciseHeading(), kv::Date::FromYmd(2004, 4, 1), {1250.5, 0, -3}, run.Id());
    EXPECT_EQ(s.Formulas.at(10), "Daterange = 'For the month of Apr - 2004 .'");
    EXPECT_EQ(s.Formulas.at(11), "OpExcise = 1250.5");
    EXPECT_EQ(s.Formulas.at(13), "OpHe= -3");
}

// ---- the CENVAT register ----

TEST_F(ExciseRegisters, CenvatSelectionAndConsideredSales) {
    // The text is compared to the letter, with its double blanks and the blank at its end. Months
    // and days are padded to two digits.
    EXPECT_EQ(CenvatSelection(kv::Date::FromYmd(2004, 4, 1), kv::Date::FromYmd(2004, 6, 30), 1, 2),
              "{EX1.EXDocDate} >= date(2004,04,01) and {EX1.EXDocdate} <= date(2004,06,30)  and {EX1.NewId} "
              "= 1 and "
              "{EX1.OldId} = 2  And {Ex1.Examt} > 0 And ({Ex1.ExDocId} = 170 or ({Ex1.ExDocId} = 165 And "
              "{Ex1.IsPay} = '1')) ");
    // A purchase is in the register but not in the list of considered sales, so the list is still
    // empty.
    Add({.id = 1, .docId = 170, .date = Day(4, 3), .ex = 100});
    EXPECT_EQ(GetConsideredSalNos(Ctx().cnTrn, Year(), Day(4, 1), Day(6, 30)), "");
    const auto none = CenvatSettings(CurrentExciseHeading(), Day(4, 1), Day(6, 30), {}, {}, "", Year());
    // The brackets stay even when there are no sale numbers.
    EXPECT_EQ(none.Formulas.at(11), "SalNo = '()'");
    EXPECT_EQ(none.Formulas.at(10), "Daterange = 'From 01-04-2024  To 30-06-2024'");

    // Sales 2 and 3 share the number S1 and are both listed, so the list isn't reduced to distinct
    // numbers. Sale 4 is not considered and sale 5 falls a day after the period.
    Add({.id = 2, .docId = 165, .date = Day(4, 4), .pref = "S", .no = 1, .ex = 10, .isPay = "1"});
    Add({.id = 3, .docId = 165, .date = Day(4, 4), .pref = "S", .no = 1, .ex = 10, .isPay = "1"});
    Add({.id = 4, .docId = 165, .date = Day(4, 5), .pref = "S", .no = 2, .ex = 10, .isPay = "2"});
    Add({.id = 5, .docId = 165, .date = Day(7, 1), .pref = "S", .no = 3, .ex = 10, .isPay = "1"});
    EXPECT_EQ(GetConsideredSalNos(Ctx().cnTrn, Year(), Day(4, 1), Day(6, 30)), "S1, S1");

    // The list is cut to 255 characters before the brackets go round it, so the closing bracket
    // survives.
    const std::string many(300, '9');
    const auto cut = CenvatSettings(CurrentExciseHeading(), Day(4, 1), Day(6, 30), {}, {}, many, Year());
    EXPECT_EQ(cut.Formulas.at(11), "SalNo = '(" + std::string(255, '9') + ")'");
    // The data files also go by position: slot 3 takes the transaction file, slot 6 the master
    // file.
    EXPECT_EQ(cut.DataFiles.at(3), Ctx().strTrnPath);
    EXPECT_EQ(cut.DataFiles.at(6), Ctx().strMstPath);
}

// ---- the E.R.-1 return ----

class ER1Return : public ExciseRegisters {
protected:
    void SetUp() override {
        // The return shows UnitsName, so it's set apart from the unit's own name: KG must appear,
        // not Kilogram.
        kg = co.addUnit("Kilogram");
        co.exec(kMst, "UPDATE UnitMst SET UnitsName = 'KG' WHERE UnitId = ?", {kg});
        nos = co.addUnit("Numbers");
        co.exec(kMst, "UPDATE UnitMst SET UnitsName = 'NOS' WHERE UnitId = ?", {nos});
        // Bolt and Nut have one heading once the blanks are trimmed, but different units. Washer
        // has a lower-case heading and no sales, and Loose has no heading at all.
        bolt = Product("Bolt", " 7318.15 ", kg);
        nut = Product("Nut", "7318.15", nos);
        washer = Product("Washer", "zz-idle", kg);
        loose = Product("Loose", "", kg);
        Add({.id = 1,
             .date = Day(4, 2),
             .pref = "S",
             .no = 1,
             .ex = 16,
             .et = 0.32,
             .prdId = bolt,
             .qty = 10,
             .assVal = 100,
             .exRate = 16,
             .etRate = 2});
        // This sale is considered and the one before it is not. Both are charged at 16 and 2 and
        // have to end up in one row.
        Add({.id = 2,
             .date = Day(4, 20),
             .pref = "S",
             .no = 2,
             .ex = 8,
             .et = 0.16,
             .isPay = "1",
             .prdId = nut,
             .qty = 5,
             .assVal = 50,
             .exRate = 16,
             .etRate = 2});
        // The same heading at another pair of rates, which calls for a row of its own.
        Add({.id = 3,
             .date = Day(4, 25),
             .pref = "S",
             .no = 3,
             .ex = 4,
             .prdId = nut,
             .qty = 1,
             .assVal = 25,
             .exRate = 12,
             .etRate = 3});
        // A May sale without rates. It stays out of the April builds and turns up once the period
        // reaches into May.
        Add({.id = 4,
             .date = Day(5, 2),
             .pref = "S",
             .no = 4,
             .ex = 1,
             .prdId = loose,
             .qty = 2,
             .assVal = 10});
        // A purchase of Bolt inside April. Its quantity of 99 would show at once if the return
        // took in more than sales.
        Add({.id = 5, .docId = 170, .date = Day(4, 2), .ex = 50, .prdId = bolt, .qty = 99});
    }
    // The rows are written to ER1 in the transaction file, and the returned id is what picks them
    // out there.
    long Build(report::WorkRun& run, const kv::Date& from, const kv::Date& to) {
        return BuildER1Rows(Ctx().cnTrn, Ctx().cnMst, run, Year(), from, to);
    }
    // The heading's rows by rate, joined by " | ".
    std::string Row(long run, const std::string& heading) {
        // Ordering by ExRate and then ETRate gives the joined text one fixed form. A heading
        // without rows would give an empty string.
        db::Recordset rs;
        rs.Open(Ctx().cnTrn,
                "SELECT Unit || '/' || TotQty || '/' || TotAssVal || '/' || ExRate || '/' || ExVal || '/' || "
                "ETRate || '/' || ETVal FROM ER1 WHERE ER1Id = ? AND ChptHdNo = ? ORDER BY ExRate, ETRate",
                {run, heading});
        std::string rows;
        for (; !rs.Eof(); rs.MoveNext()) rows += (rows.empty() ? "" : " | ") + rs[0].ToString();
        return rows;
    }
    long kg = 0, nos = 0, bolt = 0, nut = 0, washer = 0, loose = 0;
};

TEST_F(ER1Return, RowPerHeadingAndRateWithItsLastProductsUnit) {
    report::WorkRun run = ER1WorkRun();
    // At 16 and 2 the sums are 10 + 5 = 15 in quantity, 100 + 50 = 150 in value, 16 + 8 = 24 in
    // duty and 0.32 + 0.16 = 0.48 in cess. The sale of the 2nd is in them although the period
    // asked for starts on the 15th.
    const long id = Build(run, Day(4, 15), Day(4, 30));
    // Sums whatever the flag, a row for each rate the duty was charged at; the
    // unit of the heading's last product (Nut).
    EXPECT_EQ(Row(id, "7318.15"), "NOS/1.0/25.0/12.0/4.0/3.0/0.0 | NOS/15.0/150.0/16.0/24.0/2.0/0.48");
    // A heading without sales still gets a row of zeros, and its text is put in upper case.
    EXPECT_EQ(Row(id, "ZZ-IDLE"), "KG/0.0/0.0/0.0/0.0/0.0/0.0");
    EXPECT_EQ(Row(id, ""), "KG/0.0/0.0/0.0/0.0/0.0/0.0");
    // The 15th gives what the 1st gives.
    report::WorkRun other = ER1WorkRun();
    const long second = Build(other, Day(4, 1), Day(4, 30));
    EXPECT_NE(second, id);
    EXPECT_EQ(Row(second, "7318.15"), Row(id, "7318.15"));
    // Two desks: each its own rows; April to May gathers the loose product.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM ER1 WHERE ER1Id = ?", {id}),
              co.count(kTrn, "SELECT COUNT(*) FROM ER1 WHERE ER1Id = ?", {second}));
    // Building again with the same run replaces the rows of its previous id and leaves the other
    // run's alone.
    const long third = Build(run, Day(4, 1), Day(5, 31));
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM ER1 WHERE ER1Id = ?", {id}), 0);
    EXPECT_GT(co.count(kTrn, "SELECT COUNT(*) FROM ER1 WHERE ER1Id = ?", {second}), 0);
    // The May sale now fills the row of the empty heading: 2 in quantity, 10 in value, 1 in duty,
    // at rates of 0.
    EXPECT_EQ(Row(third, ""), "KG/2.0/10.0/0.0/1.0/0.0/0.0");

    // A failed build rolls back whole: the previous rows stay the run.
    co.exec(kTrn, "CREATE TRIGGER RefuseER1 BEFORE INSERT ON ER1 BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The run may move to its new id only when the new rows are in; otherwise it would point at
    // nothing after the failure.
    EXPECT_THROW(Build(run, Day(4, 1), Day(4, 30)), db::Error);
    EXPECT_EQ(run.Id(), third);
    EXPECT_GT(co.count(kTrn, "SELECT COUNT(*) FROM ER1 WHERE ER1Id = ?", {third}), 0);
}

TEST_F(ER1Return, UnconsideredSalesNamedUpTo255Characters) {
    // The two days asked for are widened to the whole of April: S1 is of the 2nd and S3 of the
    // 25th. S2 is considered and left out.
    EXPECT_EQ(GetUnconsideredSalNos(Ctx().cnTrn, Year(), Day(4, 15), Day(4, 16)), "S1, S3");
    // Sixty numbers of eight characters with their separators come to 598 characters, well over
    // the limit.
    for (long i = 0; i < 60; ++i)
        Add({.id = 100 + i, .date = Day(6, 1), .pref = "LONG", .no = 1000 + i, .ex = 1});
    const std::string list = GetUnconsideredSalNos(Ctx().cnTrn, Year(), Day(6, 1), Day(6, 30));
    // The cut is by length, not at a separator: 25 numbers with separators take 250 characters,
    // and the last five are the start of the next number.
    EXPECT_EQ(list.size(), 255u);
    EXPECT_EQ(list.substr(0, 20), "LONG1000, LONG1001, ");

    // The main report picks its rows by run id, while the sub report reads Ex1 by date. The period
    // of 15 April to 2 May becomes 1 April up to, but not including, 1 June.
    const auto p = ER1Settings(CurrentExciseHeading(), Day(4, 15), Day(5, 2), {12, 3, 0}, "S1", Year(), 7);
    EXPECT_EQ(p.main.SelectionFormula, "{ER1.ER1Id} = 7");
    EXPECT_EQ(p.main.Formulas.at(7), "DateRange = 'From Apr-2024  To May-2024'");
    EXPECT_EQ(p.main.Formulas.at(8), "SalNo = 'S1'");
    EXPECT_EQ(p.sub.Formulas.at(0), "OpBalEX= '12.00'");
    EXPECT_NE(p.sub.SelectionFormula.find("{Ex1.ExDocDate} >= date(2024,04,01)"), std::string::npos);
    EXPECT_NE(p.sub.SelectionFormula.find("{Ex1.ExDocDate} < date(2024,06,01)"), std::string::npos);
}

}  // namespace
