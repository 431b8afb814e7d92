// The merge of another data folder's company and year, on two folders: the
// test company as the destination and a copy of its files, taken before the
// test's own rows, as the source.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "admin/merge/MasterMerge.h"
#include "admin/merge/MergeRun.h"
#include "admin/merge/TransMerge.h"
#include "platform/base/Text.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "shell/WorkingContext.h"
#include "tests/admin/merge/SingleDeskFolder.h"
#include "tests/support/TestCompany.h"

namespace {

using testing_support::TempFolder;
using testing_support::TestCompany;

// Each test adds rows to one side or both after the copy, calls run, then reads the destination
// through dst and co.value and the log through log and logHas. Rows written through src exist only
// in the source folder, and those written through co.exec only in the open company, so a result
// shows which side it came from.
class MergeRunTest : public ::testing::Test {
protected:
    // The copying has to be done here, before a derived fixture's constructor or a test body adds
    // rows. Otherwise rows meant for the open company alone would be in the source too and would
    // match by name.
    MergeRunTest() {
        for (const char* f : {TestCompany::kSys, TestCompany::kMst, TestCompany::kTrn})
            testing_support::CopyToSqliteFile(co.path(f), source / f);
        // With its own name, the source can be told from the destination in the log header, where
        // the other name is Shree Metals.
        src(TestCompany::kSys, "UPDATE NewMst SET NewName = 'Old Desk Metals'");
        // Account 13 is made on demand; both sides have it here.
        for (const char* f : {"dst", "src"}) {
            // Key and name are the same on both sides, so the opening balance the year tests put
            // on account 13 has an account to go to without a new one being made.
            const std::string sql =
                "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (13, 'Opening "
                "Difference', 23, 1, 1)";
            if (std::string(f) == "dst")
                co.exec(TestCompany::kMst, sql);
            else
                src(TestCompany::kMst, sql);
        }
    }

    // Runs one statement on a source file through a connection that lives only for this call, so
    // none of the fixture's own connections is still open on the file when the merge reads it. The
    // SqliteMeanwhile object is declared first and is therefore destroyed after the connection.
    void src(const std::string& file, const std::string& sql, const db::Params& p = {}) {
        testing_support::SqliteMeanwhile sqlite;
        db::Connection cn;
        cn.Open(source / file);
        cn.Execute(sql, p);
    }
    // Stamps a source file with a layout number. The tests pass 999 to pose as a file from a later
    // program. Nothing else in the file changes, so a refusal can only come from the stamp.
    void srcLayout(const std::string& file, int layout) {
        testing_support::SqliteMeanwhile sqlite;
        db::Connection cn;
        cn.Open(source / file);
        db::SetLayoutVersion(cn, layout);
    }
    long long srcCount(const std::string& file, const std::string& sql, const db::Params& p = {}) {
        testing_support::SqliteMeanwhile sqlite;
        db::Connection cn;
        cn.Open(source / file);
        return db::QueryKey(cn, sql, p);
    }
    // Reads one whole number from the open company: a count, a key or an amount without decimals.
    // Fractions and text go through co.value instead. The master file is the default, so a query
    // on the year file has to give its parameters first, as {} when there are none. The tests
    // count on 0 when no row is found.
    long long dst(const std::string& sql, const db::Params& p = {}, const char* file = TestCompany::kMst) {
        return co.count(file, sql, p);
    }

    // Performs a whole merge in the order it needs: the open company is set, the source chosen,
    // the caption taken from that source, the merge run and the source closed. A refusal by
    // ChooseSource leaves as an exception, while a failure inside RunMerge comes back in the
    // outcome, so the source is still closed then. The between callback is passed on for the
    // moment between the two commits.
    merge::MergeOutcome run(merge::MergeTicks ticks, const std::function<void()>& between = {}) {
        merge::MergeRun r;
        merge::UseOpenCompany(r);
        merge::ChooseSource(r, source.path(), 1, 1);
        caption = merge::SourceCaption(r);
        // The log path is the same for each run of a test. The checks after a second run rely on
        // finding only that run's lines, so the log has to start afresh each time.
        auto out = merge::RunMerge(r, ticks, co.path("KMerge.log"), caption, Ctx().strCompName, between);
        merge::CloseSource(r);
        return out;
    }

    // Splits the log at CR LF alone. It is read in binary so that a bare line feed, as in the
    // source's caption, stays inside its line on every platform. A CR LF at the end of the text
    // adds no empty last line, and a file that cannot be read gives an empty list.
    std::vector<std::string> log() {
        std::ifstream in(co.path("KMerge.log"), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> lines;
        std::string text = all.str();
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            // When no CR LF follows, end is npos and the length is far too large. The call to
            // substr then stops at the end of the text, so an unfinished last line is kept whole.
            lines.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 2;
        }
        return lines;
    }
    // Compares whole lines, so "Cities Merged : 2" is not satisfied by "Cities Merged : 20" or by
    // a longer line that contains it.
    bool logHas(const std::string& line) {
        const auto l = log();
        return std::find(l.begin(), l.end(), line) != l.end();
    }

    // Members are built before the constructor's body runs, so the open company's files are
    // already there when the body copies them into the source folder.
    TestCompany co;
    TempFolder source;
    std::string caption;
};

// With no tick at all the run still counts as merged and writes its log: four header lines, two
// empty ones and the Accounts heading make seven. No count line follows, because nothing was asked
// for.
TEST_F(MergeRunTest, NothingTickedWritesTheHeaderAndTheAccountsLine) {
    EXPECT_EQ(run({}).kind, merge::MergeOutcome::Merged);
    const auto l = log();
    ASSERT_EQ(l.size(), 7u);
    // Date and time change from run to run, so only the fixed start of the line and the label in
    // its middle are compared. A result of 0 from rfind with position 0 means that the line starts
    // with the text.
    EXPECT_EQ(l[0].rfind("Import/Merge                Date : ", 0), 0u);
    EXPECT_NE(l[0].find("  Time : "), std::string::npos);
    // The source's caption keeps its bare line feed inside the second line.
    EXPECT_EQ(l[1], "Merged From (Source) : Old Desk Metals  \n (From 01-Apr-2024  To 31-Mar-2025)");
    EXPECT_EQ(l[2], "Current Company (Destination) : Shree Metals");
    EXPECT_EQ(l[3], "Current Financial year : From 01-Apr-2024  To 31-Mar-2025");
    EXPECT_EQ(l[4], "");
    EXPECT_EQ(l[5], "");
    EXPECT_EQ(l[6], "Accounts");
}

// Covers three refusals: a folder with no files, a folder that lacks just its master file, and
// year file names that do not fit company 1 and year 1. The second of those names has no folder
// part and is refused as well.
TEST_F(MergeRunTest, SourceFolderWithoutItsFilesIsRefused) {
    TempFolder empty;
    merge::MergeRun r;
    merge::UseOpenCompany(r);
    try {
        merge::ChooseSource(r, empty.path(), 1, 1);
        // Reached only if no exception came. FAIL ends the test here, so a source accepted by
        // mistake cannot pass unnoticed.
        FAIL();
    } catch (const merge::SourceError& e) {
        EXPECT_STREQ(e.what(), "Database files not found in the Selected path.");
    }
    {
        // Only the master file goes; the system and year files of the copy stay. One missing file
        // must be enough for the refusal.
        testing_support::SqliteMeanwhile sqlite;
        db::RemoveDatabase(source / TestCompany::kMst);
    }
    EXPECT_THROW(merge::ChooseSource(r, source.path(), 1, 1), merge::SourceError);
    // A year file name of another company is never opened.
    EXPECT_THROW(merge::SourceYearFile(source.path(), 1, 1, "../T11.sdb"), merge::SourceError);
    EXPECT_THROW(merge::SourceYearFile(source.path(), 1, 1, "M1.sdb"), merge::SourceError);
}

// Source keys are picked to clash with the open company's or to differ for the same name: city 1
// is on both sides, and Bolt is product 1 here and 10 there. A merge that carried keys over, or
// matched on them, would give wrong rows. Spelling differs in case and trailing blanks, which the
// match has to ignore.
TEST_F(MergeRunTest, MastersAreMatchedByNameAndAddedUnderNewKeys) {
    const std::string sixty(60, 'K');
    co.exec(TestCompany::kMst, "INSERT INTO CityMst (CityId, CityName) VALUES (1, 'PUNE')");
    // The source's second account has the user code "taken " in other letters and with a blank. It
    // counts as the same code, so that account must arrive without one.
    co.exec(TestCompany::kMst, "UPDATE ActMst SET ActUsrCode1 = 'TAKEN' WHERE ActId = 1");
    co.exec(TestCompany::kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) "
            "VALUES (1, 1, 'Challan to bill', '1', 164, '1', 165)");
    co.exec(TestCompany::kMst,
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdUnit1Id) VALUES (1, 1, 'Bolt', 0)");

    const char* m = TestCompany::kMst;
    src(m, "INSERT INTO CountryMst (CountryId, CountryCode, CountryName) VALUES (5, 'IN', 'India')");
    src(m, "INSERT INTO StateMst (StateId, StateName, CountryId) VALUES (7, 'Maharashtra', 5)");
    // Four source rows lead to two new cities. "Pune " is the open company's PUNE, Nashik and
    // NASHIK are one city, and the name of sixty letters is the second new one.
    src(m,
        "INSERT INTO CityMst (CityId, CityName, StateId) VALUES (1, 'Pune ', 7), (2, 'Nashik', 7), "
        "(3, 'NASHIK', 7), (4, ?, 7)",
        {sixty});
    src(m,
        "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, NewID) VALUES (40, 'Traders', "
        "'ASST', 'TR', 1)");
    // One account sits in a group that has to be created first, the other in group 4, which both
    // sides have from the copy. The quote in D'Souza checks that names reach the SQL intact.
    src(m,
        "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, ActType, ActUsrCode1, Mstts) VALUES "
        "(40, 'Ramesh Traders', 40, 1, '', 'R1', 1), (41, 'D''Souza Traders', 4, 1, '', 'taken ', 1)");
    src(m, "INSERT INTO ActDet (ActId, MName, MCityId) VALUES (40, 'Ramesh', 1)");
    src(m, "INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (3, 1, 'Hardware')");
    src(m, "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (4, 1, 3, 'Fasteners')");
    src(m, "INSERT INTO PrdMst1 (PrdId1, NewID, PrdName1) VALUES (6, 1, 'Nut')");
    // Three cases for references: "BOLT " is already held and is not added, Nut M8 names unit 999
    // and a real group, and Washer names group 77, which no row here defines.
    src(m,
        "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdUnit1Id, PrdGrpId, PrdId1) VALUES "
        "(10, 1, 'BOLT ', 0, 4, 0), (11, 1, 'Nut M8', 999, 4, 6), (12, 1, 'Washer', 0, 77, 0)");
    // Both suppliers point to source account 40. Only the row of the newly added product may be
    // copied, with its account changed to the new key.
    src(m,
        "INSERT INTO PrdSource (PrdSourceId, PrdId, ActId, SupplCode) VALUES (1, 10, 40, 'B'), (2, 11, 40, "
        "'N')");
    // Links are matched by their pair of document kinds and not by name. The first row has another
    // name but the same pair, 164 to 165 with a blank after the type, so it is held already; the
    // second pair is new.
    src(m,
        "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES "
        "(1, 1, 'Another name', '1', 164, '1 ', 165), (2, 1, 'Order to bill', '1', 161, '1', 165)");

    // The first value of the ticks asks for the masters, the second lists the parts of the year
    // file to merge. It is empty here, so only masters move.
    ASSERT_EQ(run({true, {}}).kind, merge::MergeOutcome::Merged);

    EXPECT_EQ(dst("SELECT count(*) FROM CityMst"), 3);  // PUNE, Nashik once, the long one
    // The name of sixty letters is stored cut to its first 50.
    EXPECT_EQ(dst("SELECT count(*) FROM CityMst WHERE CityName = ?", {sixty.substr(0, 50)}), 1);
    const long india = dst("SELECT CountryId FROM CountryMst WHERE CountryName = 'India'");
    // The state must point to the key India has in the open company, which is read back here and
    // not assumed to be the source's 5.
    EXPECT_EQ(dst("SELECT CountryId FROM StateMst WHERE StateName = 'Maharashtra'"), india);
    // The source's key 40 is not kept: the new group comes in as 31, and the new accounts below
    // get 31 and 32 in the order of their source keys.
    EXPECT_EQ(dst("SELECT ActGrpId FROM ActGrpMst WHERE ActGrpName = 'Traders'"), 31);
    EXPECT_EQ(dst("SELECT ActId FROM ActMst WHERE ActName = 'Ramesh Traders'"), 31);
    EXPECT_EQ(dst("SELECT ActGrpId FROM ActMst WHERE ActId = 31"), 31);
    EXPECT_EQ(dst("SELECT ActId FROM ActMst WHERE ActName = 'D''Souza Traders'"), 32);
    // A code already in use is dropped and the account is still added; a free code such as R1 is
    // kept.
    EXPECT_EQ(co.value(m, "SELECT ActUsrCode1 FROM ActMst WHERE ActId = 32").ToString(), "");
    EXPECT_EQ(co.value(m, "SELECT ActUsrCode1 FROM ActMst WHERE ActId = 31").ToString(), "R1");
    // The detail's city is the open company's PUNE, not the source's key.
    EXPECT_EQ(dst("SELECT MCityId FROM ActDet WHERE ActId = 31"), 1);
    EXPECT_EQ(dst("SELECT count(*) FROM AgQDef"), 2);
    // Bolt is in both: it keeps its own (no) suppliers.
    EXPECT_EQ(dst("SELECT count(*) FROM PrdSource WHERE PrdId = 1"), 0);
    const long nut = dst("SELECT PrdId FROM PrdMst WHERE PrdName = 'Nut M8'");
    // Unit 999 is not carried over; the product falls back to unit 1.
    EXPECT_EQ(dst("SELECT PrdUnit1Id FROM PrdMst WHERE PrdId = ?", {nut}), 1);
    EXPECT_EQ(dst("SELECT ActId FROM PrdSource WHERE PrdId = ?", {nut}), 31);
    const long grp = dst("SELECT PrdGrpId FROM PrdMst WHERE PrdId = ?", {nut});
    EXPECT_EQ(co.value(m, "SELECT PrdGrpName FROM PrdGrpMst WHERE PrdGrpId = ?", {grp}).ToString(),
              "Fasteners");
    // Follows the chain from product to sub group to main group by name, so both new keys have to
    // be right for Hardware to come back.
    EXPECT_EQ(
        co.value(m,
                 "SELECT m.PrdGrpMnName FROM PrdGrpMst g JOIN PrdGrpMn m ON m.PrdGrpMnId = g.PrdGrpMnId "
                 "WHERE g.PrdGrpId = ?",
                 {grp})
            .ToString(),
        "Hardware");
    // A group naming no source row adds nothing.
    EXPECT_EQ(dst("SELECT PrdGrpId FROM PrdMst WHERE PrdName = 'Washer'"), 0);
    EXPECT_EQ(dst("SELECT count(*) FROM PrdMst1 WHERE PrdName1 = 'Nut'"), 1);

    // The counts are of rows added, not of rows read: three products were offered, but Bolt was
    // held, so the line says 2. Links say 1 of 2 for the same reason.
    for (const char* line :
         {"Countries Merged : 1", "States Merged : 1", "Cities Merged : 2", "Account Groups Merged : 1",
          "Accounts Merged : 2", "Product Main Groups Merged : 1", "Product Sub Groups Merged : 1",
          "Product Part1 Merged : 1", "Products Merged : 2", "Links Merged : 1"})
        EXPECT_TRUE(logHas(line)) << line;

    // Twice: nothing more.
    ASSERT_EQ(run({true, {}}).kind, merge::MergeOutcome::Merged);
    // Each count line has to end in 0 on the second run. Comparing the last four characters, blank
    // and colon included, keeps a count such as 10 from passing.
    for (const auto& line : log()) {
        if (line.find(" Merged : ") != std::string::npos) {
            EXPECT_EQ(line.substr(line.size() - 4), " : 0") << line;
        }
    }
    EXPECT_EQ(dst("SELECT count(*) FROM PrdSource"), 1);
}

// Three kinds of document pass through here: an open order whose schedule is offered in its place,
// a fixed order offered itself, and a quotation. An offer is a LnkNew1 row with its lines in
// LnkNew2, made once for each link definition based on that kind of document.
TEST_F(MergeRunTest, OrdersWithTheirSchedulesAndQuotations) {
    src(TestCompany::kMst,
        "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (40, 'Party A', 4, 1)");
    src(TestCompany::kMst, "INSERT INTO UnitMst (UnitId, UnitName) VALUES (50, 'Nos')");
    src(TestCompany::kMst,
        "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdUnit1Id) VALUES (11, 1, 'Nut', 50)");
    src(TestCompany::kMst, "INSERT INTO TermMst (TermId, TermName) VALUES (90, 'Delivery in 7 days')");
    const char* t = TestCompany::kTrn;
    // Order 1 is open, order 2 is fixed, and order 3 has status 2 and must stay behind. That is
    // why the log counts two sales orders.
    src(t,
        "INSERT INTO SPOrd (SPOrdId, NewID, OldId, DocId, DocPref, DocNo, DocDate, ActId, SttsId, OrdIsOpen, "
        "DocAmt) VALUES (1, 1, 1, 1, 'SO', 1, '2024-09-01', 40, '1', '1', 0), "
        "(2, 1, 1, 1, 'SO', 2, '2024-09-02', 40, '1', '2', 300), (3, 1, 1, 1, 'SO', 3, '2024-09-03', 40, "
        "'2', '2', 0)");
    // The fixed order's lines are numbered 4 and 6, so that the renumbering from 1 shows.
    src(t,
        "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, UnitId, Rate) VALUES "
        "(1, 1, 1, 11, -1, 50, 25), (2, 2, 4, 11, 2, 50, 100), (3, 2, 6, 11, 1, 50, 100)");
    src(t, "INSERT INTO SPOrdTerm (SPOrdTermId, SPOrdId, TermId, TermVal) VALUES (1, 2, 90, 'yes')");
    // The schedule hangs on the open order and has its own period, 10 to 20 September. The offer
    // must take that period and not the order date.
    src(t,
        "INSERT INTO SPOrdSch (SpOrdSchId, SchPref, SchNo, SPOrdId, DocId, SchDate, SchFrDt, SchToDt) VALUES "
        "(1, '', 3, 1, 1, '2024-09-05', '2024-09-10', '2024-09-20')");
    src(t,
        "INSERT INTO SPOrdSchD (SpOrdSchDId, SPOrdSchId, SrNo, DetPrdId, PrdQty, PrdRate) VALUES (1, 1, 1, "
        "11, 4, 25)");
    // The product schedule names both the schedule and its line, so two keys in this row have to
    // be changed to the new ones.
    src(t,
        "INSERT INTO PrdSch (PrdSchId, SpOrdSchDId, SpOrdSchId, SchPrdId, SchQty) VALUES (1, 1, 1, 11, 4)");
    src(t,
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, SttsId) VALUES "
        "(1, 1, 1, 77, 'Q', 1, '2024-09-04', 40, '2')");
    src(t, "INSERT INTO SPTerm (SPTermId, SPId, TermId, TermVal) VALUES (1, 1, 90, 'firm')");
    // The definitions are put in the open company only, and before the run, because they decide
    // how many offers are written. Two are based on the order, so each offered document gets two.
    co.exec(TestCompany::kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) "
            "VALUES (1, 1, 'Order to challan', '2', 1, '1', 128), "
            "(2, 1, 'Order to bill', '2', 1, '1', 165)");

    ASSERT_EQ(run({true, {9, 12, 13}}).kind, merge::MergeOutcome::Merged);
    const long open = dst("SELECT SPOrdId FROM SPOrd WHERE DocNo = 1", {}, t);
    const long fixed = dst("SELECT SPOrdId FROM SPOrd WHERE DocNo = 2", {}, t);
    EXPECT_EQ(dst("SELECT count(*) FROM SPOrd", {}, t), 2);
    // The open order offers nothing itself; its schedule does, for its period.
    EXPECT_EQ(dst("SELECT count(*) FROM LnkNew1 WHERE DocType = '2' AND TrnId = ?", {open}, t), 0);
    const long sch = dst("SELECT SpOrdSchId FROM SPOrdSch WHERE SPOrdId = ?", {open}, t);
    EXPECT_EQ(
        dst("SELECT count(*) FROM LnkNew1 WHERE DocType = '3' AND TrnId = ? AND DocNo = 3 AND DocAmt = 0 AND "
            "LnkNew1FrDt = '2024-09-10' AND LnkNew1ToDt = '2024-09-20'",
            {sch}, t),
        2);
    // The line amount is quantity 4 times rate 25, which is 100. One schedule line under two
    // offers gives two rows.
    EXPECT_EQ(
        dst("SELECT count(*) FROM LnkNew2 WHERE Amt = 100 AND LnkNew1Id IN (SELECT LnkNew1Id FROM LnkNew1 "
            "WHERE DocType = '3' AND TrnId = ?)",
            {sch}, t),
        2);
    EXPECT_EQ(dst("SELECT count(*) FROM PrdSch WHERE SpOrdSchId = ?", {sch}, t), 1);
    // The fixed order: two offers, each line under both, lines from 1.
    EXPECT_EQ(dst("SELECT count(*) FROM LnkNew1 WHERE DocType = '2' AND TrnId = ?", {fixed}, t), 2);
    // Two order lines under each of two offers make four rows.
    EXPECT_EQ(dst("SELECT count(*) FROM LnkNew2 WHERE LnkNew1Id IN (SELECT LnkNew1Id FROM LnkNew1 WHERE "
                  "DocType = '2' AND TrnId = ?)",
                  {fixed}, t),
              4);
    EXPECT_EQ(co.value(t, "SELECT group_concat(SrNo) FROM SPOrdDet WHERE SPOrdId = ?", {fixed}).ToString(),
              "1,2");
    const long term = dst("SELECT TermId FROM TermMst WHERE TermName = 'Delivery in 7 days'");
    // Term 90 of the source is found again by its name, so the order's term has to carry the key
    // the open company gave it.
    EXPECT_EQ(dst("SELECT count(*) FROM SPOrdTerm WHERE SPOrdId = ? AND TermId = ?", {fixed, term}, t), 1);
    // A quotation of any status, stored as "1", with its terms.
    EXPECT_EQ(dst("SELECT count(*) FROM SP WHERE DocId = 77 AND SttsId = '1'", {}, t), 1);
    EXPECT_EQ(dst("SELECT count(*) FROM SPTerm WHERE TermId = ?", {term}, t), 1);
    // Purchase orders were ticked but the source has none. The part still writes its line, with 0.
    for (const char* line :
         {"Quotation Stock Merged : 1", "Sales Order Merged : 2", "Purchase Order Merged : 0"})
        EXPECT_TRUE(logHas(line)) << line;

    // The same documents are met again under new keys, so they can only be recognised by what they
    // are, not by their source key.
    ASSERT_EQ(run({true, {9, 12, 13}}).kind, merge::MergeOutcome::Merged);
    for (const char* line : {"Quotation Stock Merged : 0", "Sales Order Merged : 0"})
        EXPECT_TRUE(logHas(line)) << line;
}

// Adds a year file to the source with opening balances, opening stock, stock adjustments and cash
// withdrawals. Most kinds come as a row that must arrive beside one that must not, so a test can
// tell merging from mere copying.
class MergeYearTest : public MergeRunTest {
protected:
    MergeYearTest() {
        const char* m = TestCompany::kMst;
        src(m,
            "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (40, 'Party A', 4, 1), "
            "(41, 'Bank X', 3, 1)");
        src(m, "INSERT INTO UnitMst (UnitId, UnitName) VALUES (50, 'Nos')");
        src(m, "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdUnit1Id) VALUES (10, 1, 'Nut', 50)");
        const char* t = TestCompany::kTrn;
        // A balance is signed: the party's is -500, the bank's 1000 and account 13's 200. All
        // three are merged as balances, but only the party's also becomes an open item.
        src(t,
            "INSERT INTO OpBal (OpBalId, NewId, OldId, ActId, OpAmt) VALUES (1, 1, 1, 40, -500), "
            "(2, 1, 1, 41, 1000), (3, 1, 1, 13, 200)");
        // Both rows are for product 10. One row is expected in the open year, the one with cost
        // centre 3, basic quantity 2.5 and basic rate 40.
        src(t,
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, RefId, PrdId, Qty, UnitId, SrNo, CostId, "
            "BasQty, "
            "BasRate) VALUES (1, 1, 1, 85, 1, 10, 5, 50, 1, 3, 2.5, 40), (2, 1, 1, 85, 1, 10, 7, 50, 2, 0, "
            "0, 0)");
        src(m, "INSERT INTO CostMst (CostId, NewID, CostName) VALUES (3, 1, 'Works')");
        // The same cost centre under key 7 and in small letters. Stock rows that name 3 in the
        // source must name 7 after the merge.
        co.exec(m, "INSERT INTO CostMst (CostId, NewID, CostName) VALUES (7, 1, 'works')");
        // The document key is looked up in the definitions, so the rows below follow whatever key
        // this test company uses for an excess of stock.
        excess = static_cast<long>(
            db::QueryKey(Ctx().cnDatSet,
                         "SELECT DocId FROM DocIdDef WHERE DocType = 'EXST' AND ERPDocType = '1' LIMIT 1"));
        // The second document is dated 1 June 2023, before the open year starts on 1 April 2024,
        // so only the first may arrive.
        src(t,
            "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocPrefix, DocNo, DocDate) VALUES "
            "(1, 1, 1, ?, 'EX/', 1, '2024-06-01'), (2, 1, 1, ?, 'EX/', 2, '2023-06-01')",
            {excess, excess});
        src(t,
            "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId) VALUES (1, 1, 3, 10, 1, 50), "
            "(2, 1, 5, 10, 2, 50), (3, 1, 9, 10, 3, 50)");
        // Two withdrawals, of which only voucher 1 may be merged by itself. The cross-reference
        // row at the end of this constructor names voucher 2 as posted by another document.
        src(t,
            "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, ActId, DocAmt) VALUES "
            "(1, 1, 1, '63', 'CW', 1, '2024-05-01', 41, 300), (2, 1, 1, '63', 'CW', 2, '2024-05-02', 41, "
            "50)");
        // The lines stand on the party, account 40. The merged line is expected on cash, account 1
        // in group 2, with the drawn bank changed to its new key.
        src(t,
            "INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt, DrawnBank) VALUES "
            "(1, 1, 40, 4, '1', 300, 41), (2, 2, 40, 4, '1', 50, 41)");
        src(t, "INSERT INTO MdlsDefM (MdlDefMId, MdlId, EngnId, EngnFrTrnId) VALUES (1, 2, 1, 2)");
    }
    // Stays 0 until the constructor's lookup; the test that depends on it checks that it is above
    // 0.
    long excess = 0;
};

TEST_F(MergeYearTest, BalancesStockAdjustmentsAndWithdrawals) {
    // Checked here because a fatal assertion cannot be used in a constructor, where the value is
    // read.
    ASSERT_GT(excess, 0);
    ASSERT_EQ(run({true, {7, 8, 10, 15}}).kind, merge::MergeOutcome::Merged);
    const char* t = TestCompany::kTrn;
    const long party = dst("SELECT ActId FROM ActMst WHERE ActName = 'Party A'");
    const long bank = dst("SELECT ActId FROM ActMst WHERE ActName = 'Bank X'");
    EXPECT_EQ(co.value(t, "SELECT OpAmt FROM OpBal WHERE ActId = ?", {party}).ToDouble(), -500);
    EXPECT_EQ(dst("SELECT count(*) FROM OpBal", {}, t), 3);
    // Only the party's balance is an open item: on account, its own effect.
    EXPECT_EQ(dst("SELECT count(*) FROM AgA1", {}, t), 1);
    // The sign turns into a side: -500 becomes an item of 500 with effect 2, the credit side.
    EXPECT_EQ(dst("SELECT ActId FROM AgA1 WHERE trim(ActEffect) = '2' AND DocAmt = 500", {}, t), party);
    EXPECT_EQ(dst("SELECT count(*) FROM OpStk", {}, t), 1);
    // All three values belong to the first stock row, with cost centre 3 changed to 7, so this
    // also tells which of the two rows came in.
    EXPECT_EQ(dst("SELECT count(*) FROM OpStk WHERE CostId = 7 AND BasQty = 2.5 AND BasRate = 40", {}, t), 1);
    EXPECT_EQ(dst("SELECT count(*) FROM SF1", {}, t), 1);
    // The source numbers were 3, 5 and 9. The inner query sorts them first, since group_concat on
    // its own promises no order.
    EXPECT_EQ(co.value(t, "SELECT group_concat(SrNo) FROM (SELECT SrNo FROM SF2 ORDER BY SrNo)").ToString(),
              "1,2,3");
    EXPECT_EQ(dst("SELECT count(*) FROM File1 WHERE DocId = '63'", {}, t), 1);
    EXPECT_EQ(dst("SELECT count(*) FROM File2 WHERE ActId = 1 AND GrpId = 2 AND DrawnBank = ?", {bank}, t),
              1);
    EXPECT_EQ(dst("SELECT count(*) FROM File2", {}, t), 1);
    for (const char* line : {"Opening Balance Merged : 3", "Opening Stock Merged : 1",
                             "Excess of Stock Merged : 1", "Cash Withdrawal Merged : 1"})
        EXPECT_TRUE(logHas(line)) << line;

    // Twice: no second balance, item, stock row, document or voucher.
    ASSERT_EQ(run({true, {7, 8, 10, 15}}).kind, merge::MergeOutcome::Merged);
    for (const char* line : {"Opening Balance Merged : 0", "Opening Stock Merged : 0",
                             "Excess of Stock Merged : 0", "Cash Withdrawal Merged : 0"})
        EXPECT_TRUE(logHas(line)) << line;
    // A balance passed over on the second run must not add its open item again either.
    EXPECT_EQ(dst("SELECT count(*) FROM AgA1", {}, t), 1);
}

// Only the source's year start is moved, to 1 April 2023. Its openings then belong to another date
// than the open year's and are left out, while the adjustment dated June 2024 falls inside the
// open year and still comes in.
TEST_F(MergeYearTest, SourceYearStartingBeforeTheOpenOneMergesNoOpenings) {
    src(TestCompany::kSys, "UPDATE OldMst SET OldFrDt = '2023-04-01'");
    ASSERT_EQ(run({true, {7, 8, 10}}).kind, merge::MergeOutcome::Merged);
    EXPECT_TRUE(logHas("Opening Balance Merged : 0"));
    EXPECT_TRUE(logHas("Opening Stock Merged : 0"));
    EXPECT_TRUE(logHas("Excess of Stock Merged : 1"));
}

// With its table dropped, the opening stock step fails after the masters and the balances have
// been worked on. None of that work may remain in either file.
TEST_F(MergeYearTest, AFailureLeavesBothFilesAsTheyWere) {
    src(TestCompany::kTrn, "DROP TABLE OpStk");
    const auto accounts = dst("SELECT count(*) FROM ActMst");
    // The key marks are compared too, because keys handed out during the failed run must be given
    // back with the rows. The sum over an empty table is null, so coalesce makes it 0.
    const auto marks = dst("SELECT coalesce(sum(LastId), 0) FROM KeyMarks");
    const auto out = run({true, {7, 8}});
    EXPECT_EQ(out.kind, merge::MergeOutcome::Failed);
    EXPECT_EQ(out.step, "MrgOpStk");
    EXPECT_NE(out.Message().find("Nothing was merged."), std::string::npos);
    EXPECT_EQ(dst("SELECT count(*) FROM ActMst"), accounts);
    EXPECT_EQ(dst("SELECT coalesce(sum(LastId), 0) FROM KeyMarks"), marks);
    EXPECT_EQ(dst("SELECT count(*) FROM OpBal", {}, TestCompany::kTrn), 0);
    EXPECT_EQ(dst("SELECT count(*) FROM AgA1", {}, TestCompany::kTrn), 0);
    EXPECT_TRUE(logHas("Nothing was merged."));
    // The log ends with two lines: the step that failed with its reason, then the result. The
    // reason's wording comes from the database, so only the start of the line is compared.
    EXPECT_EQ(log()[log().size() - 2].rfind("Merge failed at MrgOpStk : ", 0), 0u);
}

// Files a later program stamped are refused: the master file when the source
// is chosen, the year file when the run reaches it, with nothing merged.
TEST_F(MergeYearTest, FilesOfALaterProgramAreRefused) {
    const auto accounts = dst("SELECT count(*) FROM ActMst");
    // The year file is stamped first. With the master file stamped as well, ChooseSource would
    // throw and the run would never reach the year file.
    srcLayout(TestCompany::kTrn, 999);
    const auto out = run({true, {7, 8}});
    EXPECT_EQ(out.kind, merge::MergeOutcome::Failed);
    EXPECT_NE(out.Message().find("was made by a later version of the program"), std::string::npos);
    EXPECT_TRUE(logHas("Nothing was merged."));
    // The masters were ticked too, so an unchanged count of accounts shows that the refusal of the
    // year file undid them or came before they were written.
    EXPECT_EQ(dst("SELECT count(*) FROM ActMst"), accounts);
    EXPECT_EQ(dst("SELECT count(*) FROM OpBal", {}, TestCompany::kTrn), 0);

    // From here the master file is refused as well. That happens while the source is being chosen,
    // so it comes as an exception and not as a failed outcome.
    srcLayout(TestCompany::kMst, 999);
    merge::MergeRun r;
    merge::UseOpenCompany(r);
    try {
        merge::ChooseSource(r, source.path(), 1, 1);
        FAIL() << "a later master file was opened";
    } catch (const merge::SourceError& e) {
        // The message gives the bare file name without its folder.
        EXPECT_EQ(std::string(e.what()),
                  "The file " + std::string(TestCompany::kMst) +
                      " was made by a later version of the program and cannot be merged.");
    }
    EXPECT_EQ(dst("SELECT count(*) FROM ActMst"), accounts);
}

// The callback throws once the masters are committed and the year file is not. The masters cannot
// be taken back then, so the outcome has a kind of its own and the log must not claim that nothing
// was merged.
TEST_F(MergeYearTest, AFailureBetweenTheCommitsKeepsOnlyTheMasters) {
    const auto out = run({true, {7}}, [] { throw std::runtime_error("disk full"); });
    EXPECT_EQ(out.kind, merge::MergeOutcome::MastersOnly);
    EXPECT_EQ(dst("SELECT count(*) FROM ActMst WHERE ActName = 'Party A'"), 1);
    EXPECT_EQ(dst("SELECT count(*) FROM OpBal", {}, TestCompany::kTrn), 0);
    EXPECT_FALSE(logHas("Nothing was merged."));
    EXPECT_TRUE(logHas("The masters were merged; no transaction of the year file was merged."));
}

// The first merge fills the open company, which is then offered to itself. Each entry it finds is
// already there by name or number, so nothing may double.
TEST_F(MergeYearTest, OwnFolderCompanyAndYearAddNothing) {
    ASSERT_EQ(run({true, {7, 8, 10, 15}}).kind, merge::MergeOutcome::Merged);
    // The open company's own files as the source.
    merge::MergeRun r;
    merge::UseOpenCompany(r);
    // Source and destination are the same files here, and the merge must cope with reading what it
    // also has open for writing.
    merge::ChooseSource(r, co.folder.path(), 1, 1);
    ASSERT_EQ(merge::RunMerge(r, {true, {7, 8, 10, 15}}, co.path("KMerge.log"), "", "").kind,
              merge::MergeOutcome::Merged);
    merge::CloseSource(r);
    // Every entry is passed over and listed as held already.
    for (const auto& line : log()) {
        // "Not Merged : 1" also contains " Merged : ", so those lines are set aside before the
        // test for 0. They count what was passed over and are rightly above 0.
        if (line.find(" Merged : ") != std::string::npos && line.find("Not Merged") == std::string::npos) {
            EXPECT_EQ(line.substr(line.size() - 4), " : 0") << line;
        }
    }
    EXPECT_TRUE(logHas("Excess of Stock Not Merged : 1"));
    EXPECT_TRUE(logHas("Cash Withdrawal Not Merged : 1"));
}

// Every account's balance in a voucher file, by the account's name: the
// headers and lines, debits less credits.
std::map<std::string, double> Balances(const db::Connection& trn, const db::Connection& mst) {
    // Sums by account key first, then by name. Keys differ between two folders for the same
    // account, so only the names can be compared afterwards.
    std::map<long, double> byKey;
    // Both queries return key, effect and amount in that order, so one loop can read the headers
    // and the lines alike.
    for (const char* sql :
         {"SELECT ActId, ActEffect, DocAmt FROM File1", "SELECT ActId, ActEffect, Amt FROM File2"}) {
        db::Recordset rs;
        // Effect 1 counts as a debit and adds; anything else is taken as a credit and subtracts. A
        // voucher in balance adds up to zero over its header and lines.
        for (rs.Open(trn, sql); !rs.Eof(); rs.MoveNext())
            byKey[static_cast<long>(rs[0].ToLong())] +=
                (kv::Trim(rs[1].ToString()) == "1" ? 1 : -1) * rs[2].ToDouble();
    }
    std::map<std::string, double> byName;
    // Names are trimmed and put in capitals, so "Party A" and "party a" fall together. Adding with
    // += also joins two keys that carry one name.
    for (const auto& [key, amount] : byKey)
        byName[kv::ToUpper(
            kv::Trim(db::QueryText(mst, "SELECT ActName FROM ActMst WHERE ActId = ?", {key})))] += amount;
    return byName;
}

// Checks the merge by accounting and not row by row: for each account name, the balance afterwards
// must be the one before plus the source's. The source bill has its own voucher, which must come
// over as it stands.
TEST_F(MergeRunTest, ABillKeepsItsOwnVoucherAndEveryBalanceAddsUp) {
    const char* t = TestCompany::kTrn;
    // Names both sides hold under other keys, and two the merge brings.
    src(TestCompany::kMst,
        "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (40, 'Party A', 4, 1), "
        "(45, 'VAT Payable', 9, 1), (46, 'Excise Duty Payable', 9, 1), (47, 'Freight Outward', 8, 1)");
    // VAT and the party exist here under keys 60 and 61 in other letters. Excise and freight do
    // not, so the merge has to bring them.
    co.exec(TestCompany::kMst,
            "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (60, 'VAT PAYABLE', 9, 1), "
            "(61, 'party a', 4, 1)");
    const std::string roundOff =
        co.value(TestCompany::kMst, "SELECT ActName FROM ActMst WHERE ActId = 26").ToString();
    // Account 26 comes with the test company. Without a name, the look-up by name near the end
    // would mean nothing, so the test stops here.
    ASSERT_FALSE(roundOff.empty());
    // "S/" 6: sales 1,000.00, duty 100.00, VAT 110.00, freight 25.00 and
    // round-off 0.40 to the party's 1,235.40, posted by the bill's own save.
    src(t,
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, Act2Id, SttsId, UpStk, "
        "ExcVal, STaxVal, FreightVal, RoundUp) VALUES (30, 1, 1, 165, 'S/', 6, '2024-10-01', 40, 2, '1', "
        "'2', "
        "100, 110, 25, 0.4)");
    src(t, "INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate) VALUES (30, 30, 1, 10, 100)");
    src(t,
        "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, "
        "DocAmt) VALUES (50, 1, 1, '165', 'S/', 6, '2024-10-01', 40, 4, '1', 1235.4)");
    src(t,
        "INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (51, 50, 2, 6, '2', "
        "1000), "
        "(52, 50, 46, 9, '2', 100), (53, 50, 45, 9, '2', 110), (54, 50, 47, 8, '2', 25), (55, 50, 26, 8, "
        "'2', "
        "0.4)");
    // The first row ties bill 30 to its voucher 50. The second has 0 as its stock entry, because
    // the bill's UpStk is 2.
    src(t,
        "INSERT INTO MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) VALUES (1, 19, 1, 30, 50), "
        "(2, 19, 2, 30, 0)");
    // The open year's own postings on two of the names.
    co.exec(
        t,
        "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, ActId, ActEffect, DocAmt) "
        "VALUES (1, 1, 1, '64', 'JV', 1, '2024-06-01', 61, '1', 500)");
    // Together with the debit of 500 on account 61 this gives both names a balance before the
    // merge, so replacing a balance can be told from adding to it.
    co.exec(t, "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1, 1, 60, '2', 500)");

    // Has to be read before the run, since it is the starting point of the sum.
    const auto before = Balances(Ctx().cnTrn, Ctx().cnMst);
    std::map<std::string, double> fromSource;
    {
        // The block closes both source connections before the merge opens the same files.
        testing_support::SqliteMeanwhile sqlite;
        db::Connection trn, mst;
        trn.Open(source / TestCompany::kTrn);
        mst.Open(source / TestCompany::kMst);
        fromSource = Balances(trn, mst);
    }
    ASSERT_EQ(run({true, {3}}).kind, merge::MergeOutcome::Merged);
    EXPECT_TRUE(logHas("Sales Invoice Merged : 1"));
    const auto after = Balances(Ctx().cnTrn, Ctx().cnMst);

    std::map<std::string, double> expected = before;
    for (const auto& [name, amount] : fromSource) expected[name] += amount;
    // A name missing afterwards counts as 0, so an account with no net movement does not fail. The
    // tolerance of 0.005 is half of the second decimal and takes up the rounding of doubles.
    for (const auto& [name, amount] : expected) {
        const auto found = after.find(name);
        EXPECT_NEAR(found == after.end() ? 0 : found->second, amount, 0.005) << name;
    }
    // The opposite check: an amount on a name that neither side had would be a posting to the
    // wrong account.
    for (const auto& [name, amount] : after) EXPECT_TRUE(expected.count(name) || amount == 0) << name;
    // The open year's credit of 500 and the bill's 110 add to 610 on the credit side, hence the
    // minus.
    EXPECT_NEAR(after.at("VAT PAYABLE"), -610, 0.005);
    EXPECT_NEAR(after.at(kv::ToUpper(kv::Trim(roundOff))), -0.4, 0.005);
    // The voucher's lines name the open company's accounts.
    const long bill = dst("SELECT SPId FROM SP WHERE DocPref = 'S/' AND DocNo = 6", {}, t);
    // The bill's cross-reference row with EngnId 1 leads to its voucher. The document tests use
    // the same path.
    const long v = dst("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 1", {bill}, t);
    EXPECT_EQ(dst("SELECT ActId FROM File1 WHERE File1Id = ?", {v}, t), 61);
    // Five lines show that the bill's own voucher was copied. A bill without one gets a voucher
    // with a single line, as MergeDocumentTest shows.
    EXPECT_EQ(dst("SELECT count(*) FROM File2 WHERE File1Id = ?", {v}, t), 5);
    EXPECT_EQ(dst("SELECT Amt FROM File2 WHERE File1Id = ? AND ActId = 60", {v}, t), 110);
}

// Gives the source four vouchers, one for each of the kinds payment, journal, receipt and cash
// deposit, to show which are merged by themselves and which of their lines leave open items.
class MergeVoucherTest : public MergeRunTest {
protected:
    MergeVoucherTest() {
        src(TestCompany::kMst,
            "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (40, 'Party A', 4, 1), "
            "(41, 'Bank X', 3, 1), (42, 'Supplier S', 5, 1), (43, 'Rent', 8, 1)");
        const char* t = TestCompany::kTrn;
        // A payment from the bank to the supplier; a journal of two lines of one
        // party on one side; a receipt a bill posted; a cash deposit with notes.
        src(t,
            "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, ActId, ActEffect, "
            "DocAmt) "
            "VALUES (1, 1, 1, '16', 'PV', 1, '2024-07-01', 41, '2', 400), "
            "(2, 1, 1, '64', 'JV', 1, '2024-07-02', 43, '2', 500), "
            "(3, 1, 1, '15', 'RV', 1, '2024-07-03', 40, '2', 90), "
            "(4, 1, 1, '62', 'CD', 1, '2024-07-04', 41, '1', 1000)");
        // The deposit's line stands on the Rent account in the source, with the bank only in
        // DrawnBank. After the merge the line must be on cash and the bank must still be named.
        src(t,
            "INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt, DrawnBank) VALUES "
            "(1, 1, 42, 5, '1', 400, 0), (2, 2, 40, 4, '1', 300, 0), (3, 2, 40, 4, '1', 200, 0), "
            "(4, 3, 1, 2, '1', 90, 0), (5, 4, 43, 8, '2', 1000, 41)");
        src(t, "INSERT INTO File4 (File4Id, File1Id, Note, Nos) VALUES (1, 4, '500', 2)");
        // Marks receipt 3 as posted by another document. Merged by itself as well, it could be
        // posted twice.
        src(t, "INSERT INTO MdlsDefM (MdlDefMId, MdlId, EngnId, EngnFrTrnId) VALUES (1, 2, 1, 3)");
    }
};

TEST_F(MergeVoucherTest, VouchersGiveTheirPartiesOneOpenItemEach) {
    ASSERT_EQ(run({true, {14, 16, 17, 18}}).kind, merge::MergeOutcome::Merged);
    const char* t = TestCompany::kTrn;
    const long party = dst("SELECT ActId FROM ActMst WHERE ActName = 'Party A'");
    const long supplier = dst("SELECT ActId FROM ActMst WHERE ActName = 'Supplier S'");
    const long bank = dst("SELECT ActId FROM ActMst WHERE ActName = 'Bank X'");
    // Four vouchers less the receipt that belongs to a bill.
    EXPECT_EQ(dst("SELECT count(*) FROM File1", {}, t), 3);
    // The supplier's line: its full amount, its own side, the voucher's date, due today.
    EXPECT_EQ(dst("SELECT count(*) FROM AgA1 WHERE ActId = ? AND trim(ActEffect) = '1' AND DocAmt = 400 AND "
                  "DocDate = '2024-07-01' AND DueDate = ?",
                  {supplier, kv::Date::Today().ToIso()}, t),
              1);
    // The bank heads the payment and the deposit, yet gets no open item: items are kept for
    // parties such as customers and suppliers.
    EXPECT_EQ(dst("SELECT count(*) FROM AgA1 WHERE ActId = ?", {bank}, t), 0);
    // Two lines of one party on one side: one item of their sum.
    EXPECT_EQ(dst("SELECT count(*) FROM AgA1 WHERE ActId = ?", {party}, t), 1);
    // The journal's two lines of 300 and 200 make one item of 500.
    EXPECT_EQ(co.value(t, "SELECT DocAmt FROM AgA1 WHERE ActId = ?", {party}).ToDouble(), 500);
    // The deposit: lines on cash, the bank kept by name, the notes copied.
    const long deposit = dst("SELECT File1Id FROM File1 WHERE DocId = '62'", {}, t);
    EXPECT_EQ(
        dst("SELECT count(*) FROM File2 WHERE File1Id = ? AND ActId = 1 AND GrpId = 2 AND DrawnBank = ?",
            {deposit, bank}, t),
        1);
    EXPECT_EQ(dst("SELECT count(*) FROM File4 WHERE File1Id = ? AND Note = '500' AND Nos = 2", {deposit}, t),
              1);
    for (const char* line : {"Cash Deposit Merged : 1", "Receipt Voucher Merged : 0",
                             "Payment Voucher Merged : 1", "JV Merged : 1"})
        EXPECT_TRUE(logHas(line)) << line;

    ASSERT_EQ(run({true, {14, 16, 17, 18}}).kind, merge::MergeOutcome::Merged);
    EXPECT_TRUE(logHas("JV Merged : 0"));
    // One item for the party and one for the supplier, as after the first run. Open items are not
    // added again for vouchers already held.
    EXPECT_EQ(dst("SELECT count(*) FROM AgA1", {}, t), 2);
    EXPECT_EQ(dst("SELECT count(*) FROM File1", {}, t), 3);
}

// Gives the source bills, a challan and a purchase without any vouchers or cross-references, so
// the merge has to build these itself. Several bills are there only to be left out.
class MergeDocumentTest : public MergeRunTest {
protected:
    MergeDocumentTest() {
        src(TestCompany::kMst,
            "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (40, 'Party A', 4, 1), "
            "(42, 'Supplier S', 5, 1), (44, 'Ravi', 4, 1)");
        src(TestCompany::kMst, "INSERT INTO UnitMst (UnitId, UnitName) VALUES (50, 'Nos')");
        src(TestCompany::kMst,
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdUnit1Id) VALUES (10, 1, 'Bolt', 50), "
            "(11, 1, 'Nut', 50)");
        // The bill's godown and cost centre, under other keys in the open company.
        src(TestCompany::kMst, "INSERT INTO GdnMst (GdnId, NewID, GdnName) VALUES (5, 1, 'Back Store')");
        src(TestCompany::kMst, "INSERT INTO CostMst (CostId, NewID, CostName) VALUES (3, 1, 'Works')");
        co.exec(TestCompany::kMst, "INSERT INTO GdnMst (GdnId, NewID, GdnName) VALUES (2, 1, 'BACK STORE')");
        co.exec(TestCompany::kMst, "INSERT INTO CostMst (CostId, NewID, CostName) VALUES (7, 1, 'works')");
        const char* t = TestCompany::kTrn;
        // Bill 3 has status 2, bill 4 is dated before the open year, and bill 5 has a number the
        // open year already uses. Bills 1 and 2, the challan and the purchase are the ones to
        // arrive.
        src(t,
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, Act2Id, SttsId, "
            "UpStk, "
            "DiscVal, PackChrgVal, RoundUp) VALUES "
            "(1, 1, 1, 165, 'S/', 7, '2024-08-01', 40, 2, '1', '1', 4, 10, 0.4), "
            "(2, 1, 1, 165, 'S/', 8, '2024-08-02', 40, 2, '1', '2', 0, 0, 0), "
            "(3, 1, 1, 165, 'S/', 9, '2024-08-03', 40, 2, '2', '1', 0, 0, 0), "
            "(4, 1, 1, 165, 'S/', 10, '2023-08-03', 40, 2, '1', '1', 0, 0, 0), "
            "(5, 1, 1, 165, 'S/', 11, '2024-08-04', 40, 2, '1', '1', 0, 0, 0), "
            "(6, 1, 1, 128, 'DC/', 5, '2024-08-05', 40, 0, '1', '2', 0, 0, 0), "
            "(7, 1, 1, 1, 'PV', 1, '2024-08-06', 3, 42, '1', '1', 0, 0, 0)");
        // The first bill's lines come to 10 x 50 - 20 + 24 = 504 and 2 x 100 = 200, so 704 in all.
        // The challan's lines are numbered 3, 5 and 9 to show the renumbering.
        src(t,
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val, STax1Val) VALUES "
            "(1, 1, 1, 10, 10, 50, 50, 20, 24), (2, 1, 2, 11, 2, 50, 100, 0, 0), (3, 2, 1, 10, 1, 50, 5, 0, "
            "0), "
            "(4, 6, 3, 10, 1, 50, 0, 0, 0), (5, 6, 5, 11, 1, 50, 0, 0, 0), (6, 6, 9, 10, 4, 50, 0, 0, 0), "
            "(7, 7, 1, 11, 3, 50, 10, 0, 0)");
        src(t,
            "UPDATE SP SET SManId = 44, GdnId = 5, CostId = 3, LinkId = 2, DocRmk = 'Urgent' WHERE SPId = 1");
        // The open year already has " s/" 11; two definitions are based on the sales bill.
        co.exec(TestCompany::kTrn,
                "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, SttsId) "
                "VALUES (1, 1, 1, 165, ' s/', 11, '2024-08-04', '1')");
        // Both definitions start from the sales bill, so each merged bill is offered twice. They
        // must be in the open company before the run.
        co.exec(TestCompany::kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) "
                "VALUES (1, 1, 'Bill to challan', '1', 165, '1', 128), "
                "(2, 1, 'Bill to return', '1', 165, '1', 168)");
    }
    // Finds a merged document's new key by its exact prefix and number, and gives 0 when it did
    // not arrive. The open year's own " s/" 11 is not found under "S/".
    long spOf(const std::string& pref, long no) {
        return dst("SELECT SPId FROM SP WHERE DocPref = ? AND DocNo = ?", {pref, no}, TestCompany::kTrn);
    }
};

TEST_F(MergeDocumentTest, BillsAndChallansWithTheirStockVouchersAndOffers) {
    ASSERT_EQ(run({true, {1, 3, 4, 5}}).kind, merge::MergeOutcome::Merged);
    const char* t = TestCompany::kTrn;
    const long party = dst("SELECT ActId FROM ActMst WHERE ActName = 'Party A'");
    const long supplier = dst("SELECT ActId FROM ActMst WHERE ActName = 'Supplier S'");
    const long bill = spOf("S/", 7);
    ASSERT_GT(bill, 0);
    EXPECT_EQ(spOf("S/", 9), 0);   // built from links
    EXPECT_EQ(spOf("S/", 10), 0);  // outside the open year
    // Still one document: " s/" and "S/" count as the same prefix, so the source's bill 11 is held
    // already.
    EXPECT_EQ(dst("SELECT count(*) FROM SP WHERE DocNo = 11", {}, t), 1);

    // Lines less the bill's discount plus packing: 710.00, RoundUp left out.
    const long v = dst("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 1", {bill}, t);
    // The lines' 704 less the discount of 4 plus packing of 10 make 710. With RoundUp it would be
    // 710.40.
    EXPECT_EQ(co.value(t, "SELECT DocAmt FROM File1 WHERE File1Id = ?", {v}).ToDouble(), 710);
    EXPECT_EQ(dst("SELECT ActId FROM File1 WHERE File1Id = ? AND ActEffect = '1'", {v}, t), party);
    EXPECT_EQ(
        dst("SELECT count(*) FROM File2 WHERE File1Id = ? AND ActId = 2 AND GrpId = 6 AND ActEffect = '2' "
            "AND Amt = 710",
            {v}, t),
        1);
    EXPECT_EQ(co.value(t,
                       "SELECT group_concat(EngnId) FROM (SELECT EngnId FROM MdlsDefM WHERE MdlFrTrnId = ? "
                       "ORDER BY MdlDefMId)",
                       {bill})
                  .ToString(),
              "1,2");
    const long sf1 = dst("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 2", {bill}, t);
    EXPECT_EQ(co.value(t, "SELECT group_concat(SrNo) FROM SF2 WHERE SF1Id = ?", {sf1}).ToString(), "1,2");
    // Salesman, godown, cost centre and link in the stock head, the cost
    // centre in the voucher head and the remark on its line, all mapped.
    const long ravi = dst("SELECT ActId FROM ActMst WHERE ActName = 'Ravi'");
    ASSERT_GT(ravi, 0);
    // Joining the four fields into one text lets one comparison cover them. Godown 5 has become 2
    // and cost centre 3 has become 7, each found by name.
    EXPECT_EQ(
        co.value(t,
                 "SELECT SManId || ',' || GdnId || ',' || CostId || ',' || LinkId FROM SF1 WHERE SF1Id = ?",
                 {sf1})
            .ToString(),
        std::to_string(ravi) + ",2,7,2");
    EXPECT_EQ(dst("SELECT CostId FROM File1 WHERE File1Id = ?", {v}, t), 7);
    EXPECT_EQ(co.value(t, "SELECT DocRmk FROM File2 WHERE File1Id = ?", {v}).ToString(), "Urgent");
    // Two definitions on the bill's kind: two offers, each line under both.
    EXPECT_EQ(dst("SELECT count(*) FROM LnkNew1 WHERE TrnId = ? AND DocType = '1'", {bill}, t), 2);
    // An offered line is worth quantity times rate alone: 500 for the first line and not the 504
    // that its discount and tax give in the voucher.
    EXPECT_EQ(
        dst("SELECT count(*) FROM LnkNew2 WHERE LnkNew1Id IN (SELECT LnkNew1Id FROM LnkNew1 WHERE TrnId = ?) "
            "AND Amt = Qty * Rate",
            {bill}, t),
        4);

    // UpStk "2": no stock, stock key 0 in the offers and the cross-reference.
    const long noStock = spOf("S/", 8);
    EXPECT_EQ(dst("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 2", {noStock}, t), 0);
    EXPECT_EQ(dst("SELECT count(*) FROM LnkNew1 WHERE TrnId = ? AND SF1Id = 0", {noStock}, t), 2);

    // A challan: stock whatever UpStk says, no voucher, lines from 1.
    const long challan = spOf("DC/", 5);
    // A challan has no money side, so the cross-reference row for a voucher must be absent
    // altogether.
    EXPECT_EQ(dst("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 1", {challan}, t), 0);
    const long challanStock =
        dst("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 2", {challan}, t);
    EXPECT_EQ(co.value(t, "SELECT group_concat(SrNo) FROM SF2 WHERE SF1Id = ?", {challanStock}).ToString(),
              "1,2,3");

    // The trading purchase posts its second account, the supplier.
    const long pv = spOf("PV", 1);
    const long pvVoucher =
        dst("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 1", {pv}, t);
    // On a purchase the supplier comes from Act2Id, while a sales bill takes its party from
    // Act1Id. The supplier is credited here and account 3 is debited on the line below.
    EXPECT_EQ(dst("SELECT ActId FROM File1 WHERE File1Id = ? AND ActEffect = '2'", {pvVoucher}, t), supplier);
    EXPECT_EQ(
        dst("SELECT count(*) FROM File2 WHERE File1Id = ? AND ActId = 3 AND GrpId = 7 AND ActEffect = '1'",
            {pvVoucher}, t),
        1);

    // Two invoices of five are counted, 7 and 8. Sales returns were ticked without any in the
    // source and still get their line.
    for (const char* line : {"Delivery Challan Merged : 1", "Sales Invoice Merged : 2",
                             "Purchase Voucher Merged : 1", "Sales Return Merged : 0"})
        EXPECT_TRUE(logHas(line)) << line;

    ASSERT_EQ(run({true, {1, 3, 4, 5}}).kind, merge::MergeOutcome::Merged);
    for (const char* line :
         {"Delivery Challan Merged : 0", "Sales Invoice Merged : 0", "Purchase Voucher Merged : 0"})
        EXPECT_TRUE(logHas(line)) << line;
}

// What is left out must not vanish silently: each such entry is listed with its number, date,
// party, amount and reason, followed by a count for each class.
TEST_F(MergeDocumentTest, EveryEntryLeftOutIsListedWithItsReason) {
    const char* t = TestCompany::kTrn;
    // A second "S/" 7 in the source; journals: one number twice, one the open
    // year holds, one dated after it.
    src(t,
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, Act2Id, SttsId, UpStk) "
        "VALUES (8, 1, 1, 165, 'S/', 7, '2024-08-07', 40, 2, '1', '1')");
    src(t,
        "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) VALUES (8, 8, 1, 10, 1, 50, 100)");
    src(t,
        "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, ActId, ActEffect, DocAmt) "
        "VALUES (1, 1, 1, '64', 'JV', 1, '2024-07-01', 40, '1', 75), (2, 1, 1, '64', 'JV', 1, '2024-07-02', "
        "40, "
        "'1', 80), (3, 1, 1, '64', 'jv ', 2, '2024-07-03', 40, '1', 85), (4, 1, 1, '64', 'JV', 3, "
        "'2025-05-01', 40, '1', 90)");
    // Each journal has its one balancing line, so the check at the end can tell whose line came
    // over with the merged journal.
    src(t,
        "INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (1, 1, 2, 6, '2', 75), "
        "(2, 2, 2, 6, '2', 80), (3, 3, 2, 6, '2', 85), (4, 4, 2, 6, '2', 90)");
    co.exec(
        t,
        "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, ActId, ActEffect, DocAmt) "
        "VALUES (1, 1, 1, '64', 'JV', 2, '2024-06-01', 2, '1', 5)");
    ASSERT_EQ(run({true, {3, 18}}).kind, merge::MergeOutcome::Merged);

    // The Parts' lines first, then the list and a count per class.
    const auto l = log();
    // Gives a line's position in the log, or the log's length when it is missing, so a position
    // below the length proves that the line is there.
    const auto at = [&](const std::string& line) { return std::find(l.begin(), l.end(), line) - l.begin(); };
    EXPECT_LT(at("Sales Invoice Merged : 2"), at("JV Merged : 1"));
    // Seven entries are left out: four bills and three journals.
    EXPECT_LT(at("JV Merged : 1"), at("Entries Not Merged : 7"));
    // The amounts follow from the lines: bills without any show 0.00, and the second S/7 shows 1 x
    // 100. The reason "number twice" falls on the later entry, since the first takes the number.
    // The prefix "jv " is listed without its blank but in its own letters.
    for (const char* line : {
             "Sales Bill S/11, 04-Aug-2024, Party A, 0.00 : number already used in the open year",
             "Sales Bill S/7, 07-Aug-2024, Party A, 100.00 : number twice in the source",
             "Sales Bill S/9, 03-Aug-2024, Party A, 0.00 : built from a link",
             "Sales Bill S/10, 03-Aug-2023, Party A, 0.00 : outside the open year",
             "Journal Voucher JV1, 02-Jul-2024, Party A, 80.00 : number twice in the source",
             "Journal Voucher jv2, 03-Jul-2024, Party A, 85.00 : number already used in the open year",
             "Journal Voucher JV3, 01-May-2025, Party A, 90.00 : outside the open year",
         })
        EXPECT_LT(at(line), static_cast<long>(l.size())) << line;
    EXPECT_EQ(l[l.size() - 2], "Sales Bill Not Merged : 4");
    EXPECT_EQ(l.back(), "Journal Voucher Not Merged : 3");

    // The first of each number arrives whole: the bill with both its lines, the journal with its line.
    const long bill = spOf("S/", 7);
    // Two lines, not three: the line of the second S/7 has not ended up under the first.
    EXPECT_EQ(dst("SELECT count(*) FROM SPDet WHERE SPId = ?", {bill}, t), 2);
    EXPECT_EQ(co.value(t, "SELECT DocDate FROM SP WHERE SPId = ?", {bill}).ToDate().ToIso(), "2024-08-01");
    const long jv = dst("SELECT File1Id FROM File1 WHERE DocId = '64' AND DocNo = 1", {}, t);
    EXPECT_EQ(co.value(t, "SELECT DocAmt FROM File1 WHERE File1Id = ?", {jv}).ToDouble(), 75);
    EXPECT_EQ(dst("SELECT count(*) FROM File2 WHERE File1Id = ? AND Amt = 75", {jv}, t), 1);
    // The open year's own journal 2 and the merged journal 1.
    EXPECT_EQ(dst("SELECT count(*) FROM File1 WHERE DocId = '64'", {}, t), 2);
}

// The source returns have no vouchers, so both are built by the merge. The sides are the reverse
// of a sale's and a purchase's.
TEST_F(MergeDocumentTest, SalesAndPurchaseReturnsMergeWithTheirVouchers) {
    const char* t = TestCompany::kTrn;
    src(t,
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, SttsId, UpStk) VALUES "
        "(20, 1, 1, 11, 'SR/', 1, '2024-09-01', 40, '1', '1'), "
        "(21, 1, 1, 12, 'PR/', 1, '2024-09-02', 42, '1', '1')");
    // The amounts to post are 2 x 30 = 60 for the sales return and 1 x 45 = 45 for the purchase
    // return.
    src(t,
        "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) VALUES (20, 20, 1, 10, 2, 50, "
        "30), "
        "(21, 21, 1, 11, 1, 50, 45)");
    ASSERT_EQ(run({true, {5, 6}}).kind, merge::MergeOutcome::Merged);
    EXPECT_TRUE(logHas("Sales Return Merged : 1"));
    EXPECT_TRUE(logHas("Purchase Return Merged : 1"));
    const long party = dst("SELECT ActId FROM ActMst WHERE ActName = 'Party A'");
    const long supplier = dst("SELECT ActId FROM ActMst WHERE ActName = 'Supplier S'");
    // What to expect of one return's voucher: the account and side of its header, then the account
    // and amount of its line. The line's side is 2 in both cases and is written into the query.
    struct Side {
        const char* pref;
        long headAct;
        const char* headEffect;
        long lineAct;
        double amount;
    };
    // A sales return debits the sales account; a purchase return credits the purchase account.
    for (const Side& c : {Side{"SR/", 2, "1", party, 60}, Side{"PR/", supplier, "1", 3, 45}}) {
        // Adds the prefix to a failure message, since both returns go through the same checks.
        SCOPED_TRACE(c.pref);
        const long doc = spOf(c.pref, 1);
        ASSERT_GT(doc, 0);
        const long v = dst("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 1", {doc}, t);
        EXPECT_EQ(dst("SELECT ActId FROM File1 WHERE File1Id = ? AND ActEffect = ?",
                      {v, std::string(c.headEffect)}, t),
                  c.headAct);
        EXPECT_EQ(
            dst("SELECT count(*) FROM File2 WHERE File1Id = ? AND ActId = ? AND ActEffect = '2' AND Amt = ?",
                {v, c.lineAct, c.amount}, t),
            1);
        // Both returns have UpStk 1, so each must have a stock entry behind its cross-reference as
        // well.
        EXPECT_GT(dst("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 2", {doc}, t), 0);
    }
}

}  // namespace
