// The hundi's rules on a company's files: bill amounts, the bills offered,
// numbering, the save and delete in one transaction, the listing and the
// settings of its prints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/core/DocContext.h"
#include "platform/db/Recordset.h"
#include "platform/report/Formula.h"
#include "tests/support/EveryColumn.h"
#include "tests/vouchers/HundiCompany.h"
#include "vouchers/HundiRows.h"

using namespace vouchers;

namespace {

class Hundis : public HundiCompany {
protected:
    // Returns the keys in the order the bills are offered, so comparisons check the order as well.
    std::vector<long> Offered(long actId) {
        std::vector<long> keys;
        for (const FreeBill& b : FreeBills(document::CurrentDocFiles(), document::CurrentDocScope(), actId))
            keys.push_back(b.SPId);
        return keys;
    }
    // The open year's scope under another company id.
    static document::DocScope OfCompany(int newId) {
        document::DocScope s = document::CurrentDocScope();
        s.newId = newId;
        return s;
    }
    // The setting row is filed under document kind 161, although the bills themselves are kind
    // 165.
    void SalesBillSetting(const std::string& set1) {
        co.exec(TestCompany::kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (90, 1, 161, ?)",
                {set1});
    }
    // Builds a hundi without saving it. Its line details follow from the position in the list and
    // not from the bills: the second line is always s/12 of 2 May for 201.00.
    Hundi Draft(const std::string& pref, long no, const std::vector<long>& bills) {
        Hundi h;
        h.head.docPref = pref;
        h.head.docNo = no;
        h.head.docDate = Day(6, 3);
        h.head.partyId = party;
        h.ActId2 = financer;
        int sr = 0;
        // Designated initialisers run in order, so sr has already been raised by SrNo when the
        // later fields use it.
        for (long spId : bills)
            h.lines.push_back({.SrNo = ++sr,
                               .SPid = spId,
                               .DocPref = "s/",
                               .DocNo = 10 + sr,
                               .DocDate = Day(5, sr),
                               .DocAmt = 100.5 * sr,
                               .PONo = "PO" + std::to_string(sr)});
        return h;
    }
};

TEST_F(Hundis, TheCheckNamesTheFirstMissingFieldInOrder) {
    const Hundi whole = Draft("H", 1, {1});
    // Some copies lack more than one thing: noNumber has no bills either, and noParty has no
    // financer. That is what proves the order of the checks.
    Hundi noNumber = whole, noBill = whole, noParty = whole, noFinancer = whole;
    noNumber.head.docNo = 0;
    noNumber.lines.clear();  // the number is asked for before the bills
    noBill.lines.clear();
    noParty.head.partyId = 0;
    noParty.ActId2 = 0;
    noFinancer.ActId2 = 0;
    const struct {
        const Hundi& h;
        const char* field;
        const char* text;
    } cases[] = {
        {noNumber, "TxtDocNo", "Please enter the document number."},
        {noBill, "fg", "Please select at least one Invoice."},
        {noParty, "CboParty", "Please Select the Party Name."},
        {noFinancer, "cboFinancer", "Please Select the Financer Name."},
    };
    for (const auto& c : cases) {
        const auto r = CheckHundi(c.h);
        // Stops the test when nothing was refused, since the lines below read the result.
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->field, c.field);
        EXPECT_EQ(r->text, c.text);
        EXPECT_EQ(r->title, "Validation message");
    }
    EXPECT_FALSE(CheckHundi(whole));
}

TEST_F(Hundis, BillAmountFromItsLinesToThePaiseAndItsFooter) {
    // 10 at 100, discount 50, excise 95, tax 52.28; footer round-off 0.72.
    const BillLine line{.qty = 10, .rate = 100, .disc = 50, .excise = 95, .tax = 52.28};
    // 10 x 100 - 50 + 95 + 52.28 = 1097.28, and the round-off of 0.72 brings it to 1098.00.
    const long plain = Bill("S", 1, party, {line}, {.roundUp = 0.72});
    BillLine withAdd1 = line;
    withAdd1.add1 = 10;
    const long added = Bill("S", 2, party, {withAdd1}, {.roundUp = 0.72});
    // Each line is taken to the paise before the lines are added.
    const long split =
        Bill("S", 3, party, {{.qty = 1, .rate = 0.333}, {.qty = 1, .rate = 0.333}}, {.disc = 0.5});

    // The last argument leaves Add1Val out. The bill with 10 added comes to 1108.00 with it and to
    // 1098.00 without.
    EXPECT_NEAR(GetInvAmt(document::CurrentDocFiles(), plain, false), 1098.00, 1e-9);
    EXPECT_NEAR(GetInvAmt(document::CurrentDocFiles(), added, false), 1108.00, 1e-9);
    EXPECT_NEAR(GetInvAmt(document::CurrentDocFiles(), added, true), 1098.00, 1e-9);
    // Each 0.333 becomes 0.33, so 0.66 less the footer discount of 0.50 gives 0.16. Rounding only
    // the sum, 0.666, would give 0.17.
    EXPECT_NEAR(GetInvAmt(document::CurrentDocFiles(), split, false), 0.16, 1e-9);
    // A key with no bill behind it yields 0 and does not throw.
    EXPECT_EQ(GetInvAmt(document::CurrentDocFiles(), 999, false), 0);
}

TEST_F(Hundis, CharacterFortyNineOfTheSalesBillSettingLeavesAdd1Out) {
    const long bill = Bill("S", 1, party, {{.qty = 10, .rate = 100, .add1 = 10}});
    EXPECT_FALSE(Add1ValLeftOut(document::CurrentDocFiles(), document::CurrentDocScope()))
        << "no setting row";
    // 10 x 100 plus the added 10. Without a setting row the added value counts.
    EXPECT_EQ(FreeBills(document::CurrentDocFiles(), OfCompany(1), party).at(0).amount, 1010);

    // 48 zeros put the "1" at the 49th character. The same call then gives 1000 although the bill
    // did not change, so the setting is read again for each list.
    SalesBillSetting(std::string(48, '0') + "1");
    EXPECT_TRUE(Add1ValLeftOut(document::CurrentDocFiles(), document::CurrentDocScope()));
    EXPECT_EQ(FreeBills(document::CurrentDocFiles(), OfCompany(1), party).at(0).amount, 1000);
    (void)bill;
}

TEST_F(Hundis, OffersThePartysSalesBillsThatNoHundiHolds) {
    // The three bills differ in their Ext1 text alone, and all are offered: that text does not
    // decide whether a bill is free.
    const long empty = Bill("S", 1, 100, party);
    const long zero = Bill("S", 2, 100, party, "0X2");
    const long balance = Bill("S", 3, 100, party, "12");  // a balance quantity, not a mark
    Bill("S", 4, 100, otherParty);
    Bill("S", 5, party, {{.rate = 100}}, {}, "", "", 164);  // not a sales bill
    EXPECT_EQ(Offered(party), (std::vector<long>{empty, zero, balance}));

    // What takes a bill off the list is a stored hundi line. Deleting the hundi puts both bills
    // back in their old places.
    const long held = Stored("H", 1, {zero, balance});
    EXPECT_EQ(Offered(party), (std::vector<long>{empty}));
    DeleteHundi(document::CurrentDocFiles(), held);
    EXPECT_EQ(Offered(party), (std::vector<long>{empty, zero, balance}));
}

TEST_F(Hundis, NumbersFollowTheHighestOfTheYearWhateverThePrefix) {
    EXPECT_EQ(NextHundiNo(document::CurrentDocFiles()), 1);
    // Odd numbers go to prefix A and even ones to B, so neither prefix holds the whole run.
    for (long no = 1; no <= 7; ++no) Stored(no % 2 ? "A" : "B", no, {});
    EXPECT_EQ(NextHundiNo(document::CurrentDocFiles()), 8) << "a prefix C proposes 8";

    // The prefix is trimmed and its case ignored, so "b " finds B4. The number alone is not
    // enough: 4 belongs to B, and A4 is not found.
    const auto b = FindHundi(document::CurrentDocFiles(), document::CurrentDocScope(), "b ", 4);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->head.docPref, "B");
    EXPECT_FALSE(FindHundi(document::CurrentDocFiles(), document::CurrentDocScope(), "A", 4));
    EXPECT_FALSE(FindHundi(document::CurrentDocFiles(), OfCompany(Ctx().intNewId + 1), "b", 4))
        << "another company's";
}

TEST_F(Hundis, SaveWritesTheHundiAndItsBillsAndLeavesTheBillsAlone) {
    const std::vector<long> bills = {Bill("s/", 11, 100, party, "12"), Bill("s/", 12, 100, party, "0X2"),
                                     Bill("s/", 13, 100, party)};
    // The prefix is given in small letters with blanks around it; the row below has to hold a
    // plain 'A'.
    Hundi h = Draft(" a ", 1, bills);
    SaveHundi(document::CurrentDocFiles(), {.newId = Ctx().intNewId, .oldId = Ctx().intOldId}, h);

    EXPECT_GT(h.head.key, 0);
    EXPECT_EQ(
        co.count(
            TestCompany::kTrn,
            "SELECT COUNT(*) FROM Hundi1 WHERE Hundi1Id = ? AND DocPref = 'A' AND DocNo = 1 AND NewId = 1 "
            "AND ActId1 = ? AND ActId2 = ? AND DocDate = '2024-06-03'",
            {h.head.key, party, financer}),
        1);
    db::Recordset rs;
    rs.Open(Ctx().cnTrn, "SELECT * FROM Hundi2 WHERE Hundi1Id = ? ORDER BY SrNo", {h.head.key});
    // Rows and expected lines advance together, and the check for the end after the loop proves
    // there is no fourth row.
    for (int sr = 1; sr <= 3; ++sr, rs.MoveNext()) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs["SrNo"].ToInt(), sr);
        // The draft's lines set no document kind; the save supplies the sales bill's.
        EXPECT_EQ(rs["DocId"].ToInt(), 165);
        EXPECT_EQ(rs["DocPref"].ToString(), "S/");
        EXPECT_EQ(rs["SPid"].ToLong(), bills[sr - 1]);
        EXPECT_EQ(rs["DocDate"].ToString(), Day(5, sr).Format("yyyy-mm-dd"));
        EXPECT_EQ(rs["PONo"].ToString(), "PO" + std::to_string(sr));
    }
    EXPECT_TRUE(rs.Eof());
    // The bills' own marks read the same after the save, and again after the delete further down.
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT group_concat(Ext1, ',') FROM SP").ToString(), "12,0X2,");

    // The object keeps the line prefix as typed, "s/", while the files hold "S/", so the expected
    // lines are raised to capitals before comparing.
    std::vector<HundiLine> stored = h.lines;
    for (HundiLine& l : stored) l.DocPref = "S/";
    EXPECT_EQ(LoadHundi(document::CurrentDocFiles(), h.head.key)->lines, stored);
    DeleteHundi(document::CurrentDocFiles(), h.head.key);
    EXPECT_EQ(Rows("Hundi1") + Rows("Hundi2"), 0);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT group_concat(Ext1, ',') FROM SP").ToString(), "12,0X2,");
}

TEST_F(Hundis, AFailedSaveWritesNothingAndKeepsTheHundiAsItWas) {
    const std::vector<long> bills = {Bill("S", 1, 100, party), Bill("S", 2, 100, party)};
    // Fails on the second line, when the header and the first line are already written, so there
    // is something to roll back.
    co.exec(TestCompany::kTrn,
            "CREATE TRIGGER Fail AFTER INSERT ON Hundi2 WHEN NEW.SrNo = 2 BEGIN SELECT RAISE(ABORT, 'disk "
            "full'); "
            "END");
    Hundi h = Draft("A", 3, bills);
    EXPECT_THROW(
        SaveHundi(document::CurrentDocFiles(), {.newId = Ctx().intNewId, .oldId = Ctx().intOldId}, h),
        db::Error);
    EXPECT_EQ(Rows("Hundi1") + Rows("Hundi2"), 0);
    // The key stays 0, so a further try is again a new hundi and not an edit of one that was never
    // stored.
    EXPECT_EQ(h.head.key, 0);
    EXPECT_EQ(h.head.docNo, 3);
    // The failed save must also leave no transaction open on the shared connection.
    EXPECT_EQ(Ctx().cnTrn.TransLevel(), 0);
}

TEST_F(Hundis, ABillAlreadyOnAHundiIsNotSavedOnASecond) {
    const long bill = Bill("S", 1, 100, party);
    Hundi first = Draft("A", 1, {bill});
    // Both drafts are made while the bill is still free, so the list of free bills cannot prevent
    // the clash; the save has to refuse it.
    Hundi second = Draft("A", 2, {bill});  // picked before the first was saved
    SaveHundi(document::CurrentDocFiles(), {.newId = 1, .oldId = Ctx().intOldId}, first);
    EXPECT_THROW(SaveHundi(document::CurrentDocFiles(), {.newId = 1, .oldId = Ctx().intOldId}, second),
                 db::Error);
    EXPECT_EQ(Rows("Hundi1"), 1);
}

TEST_F(Hundis, ABillDeletedOnAnotherDeskAfterItWasPickedIsNotDrawnOn) {
    const long kept = Bill("S", 1, 100, party);
    const long gone = Bill("S", 2, 200, party);
    Hundi h = Draft("A", 1, {kept, gone});
    // Removed after the draft was made, so the hundi carries a key that no longer leads to a bill.
    co.exec(TestCompany::kTrn, "DELETE FROM SP WHERE SPId = ?", {gone});
    EXPECT_THROW(SaveHundi(document::CurrentDocFiles(), {.newId = 1, .oldId = Ctx().intOldId}, h),
                 document::DocumentGone);
    // One missing bill stops the whole hundi; the line for the bill that still exists is not
    // written either.
    EXPECT_EQ(Rows("Hundi1") + Rows("Hundi2"), 0);
    EXPECT_EQ(h.head.key, 0);
}

TEST_F(Hundis, ANumberTakenMeanwhileGivesWayToTheNextOfTheYear) {
    Hundi mine = Draft("a", 1, {Bill("S", 1, 100, party)});
    Stored("A", 1, {});  // another desk saved A1 meanwhile
    Stored("B", 5, {});
    SaveHundi(document::CurrentDocFiles(), {.newId = 1, .oldId = Ctx().intOldId}, mine);
    // Numbers run across prefixes, so the next one follows B5 and is 6, even though A2 is free.
    EXPECT_EQ(mine.head.docNo, 6);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM Hundi1 WHERE DocPref = 'A' AND DocNo = 6"),
              1);
}

// Two programs propose the same number and save at once; each hundi gets a number of its own.
TEST_F(Hundis, TwoProcessesSavingAtOnceGetTwoNumbers) {
    // Written before the fork, so both processes find the bills in the file.
    const long b1 = Bill("S", 1, 100, party), b2 = Bill("S", 2, 100, party);
    const std::string file = co.path(TestCompany::kTrn).string();
    // The pipe is a starting gate: each process waits to read one byte, and the parent writes two
    // at once after the fork.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const auto save = [&](long bill) {
        // Each process opens its own connection once it is running, because a SQLite connection
        // must not be carried across a fork.
        db::Connection cn;
        cn.Open(file);
        const document::DocFiles own{cn, cn, cn, cn};
        char c;
        if (read(go[0], &c, 1) != 1) return false;
        // The proposed number is read before the save begins, so both processes may arrive with 1.
        // The save itself has to move one of them to 2.
        Hundi h = Draft("A", NextHundiNo(own), {bill});
        SaveHundi(own, {.newId = 1, .oldId = 1}, h);
        return true;
    };
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // _exit ends the child at once. A normal return would run the rest of the tests and tear down
    // the company's files a second time.
    if (pid == 0) _exit(save(b1) ? 0 : 1);
    ASSERT_EQ(write(go[1], "xx", 2), 2);
    EXPECT_TRUE(save(b2));
    int status = 0;
    // The child must have finished before its row is looked for.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(co.value(TestCompany::kTrn,
                       "SELECT group_concat(DocNo, ',') FROM (SELECT DocNo FROM Hundi1 ORDER BY "
                       "DocNo)")
                  .ToString(),
              "1,2");
}

TEST_F(Hundis, TheListingNamesEachHundiByItsFirstAndLastBill) {
    std::vector<long> bills;
    for (long no = 12; no <= 15; ++no) bills.push_back(Bill("A", no, 100, party));
    // Four bills, but the listing names only the two ends, A12 and A15.
    Stored("A", 7, bills);
    Stored("B", 8, {});
    const auto list = ListHundis(document::CurrentDocFiles());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].docNo, "A7");
    EXPECT_EQ(list[0].DocDate, Day(6, 1));
    EXPECT_EQ(list[0].bills, "A12 to A15");
    EXPECT_EQ(list[1].bills, "") << "a hundi without bills";
}

TEST_F(Hundis, PrintSettingsSelectTheHundiWithItsValuesAsData) {
    const PrintCompany company{.name = "Sai's Works", .trnPath = "T.sdb", .mstPath = "M.sdb"};
    // The prefix "a " is trimmed and put in capitals in the formula, in line with how the hundi is
    // stored.
    const report::ReportSettings letter = HundiReportSettings(kLetterToFinancer, 57, "a ", 12, company);
    EXPECT_EQ(letter.SelectionFormula,
              "{Hundi1.ActId1} = 57 and Ucase({Hundi1.DocPref}) = 'A' and {Hundi1.DocNo} = 12");
    // The invoice detail also reads the bill lines, so its formula adds the join between Hundi1
    // and Hundi2.
    EXPECT_EQ(HundiReportSettings(kInvoiceDetail, 57, "a ", 12, company).SelectionFormula,
              letter.SelectionFormula + " and {Hundi1.Hundi1Id} = {Hundi2.Hundi1Id}");
    EXPECT_EQ(HundiReportSettings(4, 57, "a", 12, company).SelectionFormula, "");
    EXPECT_EQ(HundiLayout(2), "RptPartyLetter.rpt");

    // A typed apostrophe stays inside the text literal, which is bound.
    const report::ReportSettings odd = HundiReportSettings(kLetterToParty, 57, "o'n", 12, company);
    // Compiling needs something to translate field names; this one hands them back unchanged,
    // since the test looks only at where the typed prefix ends up.
    struct Names : report::Resolver {
        report::Sql Field(const std::string& t, const std::string& f) override { return {t + "." + f, {}}; }
        report::Sql Name(const std::string& n) override { return {n, {}}; }
        report::Sql Formula(const std::string& n) override { return {n, {}}; }
    } names;
    const report::Sql sql = report::Compile(*report::ParseFormula(odd.SelectionFormula), names);
    // The prefix is a bound parameter, in capitals and with its single apostrophe, and the SQL
    // text does not contain it.
    EXPECT_EQ(std::count(sql.params.begin(), sql.params.end(), db::Value("O'N")), 1);
    EXPECT_EQ(sql.text.find("O'N"), std::string::npos);

    // The name's apostrophe is not doubled in the formula, and reading it back must still give the
    // whole name and not stop at "Sai".
    EXPECT_EQ(letter.Formulas.at(1), "CompName= 'Sai's Works'");
    EXPECT_EQ(report::ParseNamedFormula(letter.Formulas.at(1)).value, "Sai's Works");
    // Searching from position 0 with rfind tests just the beginning, so the phone number itself
    // does not matter.
    EXPECT_EQ(letter.Formulas.at(7).rfind("CompPhone='", 0), 0u);
    // The positions matter: entry 3 has to be the master file and entry 5 the year file.
    EXPECT_EQ(letter.DataFiles.at(3), "M.sdb");
    EXPECT_EQ(letter.DataFiles.at(5), "T.sdb");
    EXPECT_EQ(letter.Password, "") << "no password reaches the report engine";
}

}  // namespace

namespace {

// Runs the same test once for each row type in the list. In a typed test, members inherited from
// the company have to be reached through this->.
template <class Row>
class HundiRow : public HundiCompany {};
using HundiRowTypes = ::testing::Types<rows::Hundi1, rows::Hundi2>;
TYPED_TEST_SUITE(HundiRow, HundiRowTypes);

// Writes and reads back a row of the type on the year file, so a column missing from the row's
// mapping shows up here.
TYPED_TEST(HundiRow, HoldsEveryColumn) {
    testing_support::ExpectEveryColumnComesBack<TypeParam>(Ctx().cnTrn);
}

}  // namespace
