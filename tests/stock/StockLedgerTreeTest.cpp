/*
 * Tests the ledgers built for a choice of products, groups or a text list of keys, and the
 * printable list lines made from their rows. The first half writes documents into the books, runs
 * one of the builds into the work table StkLdgr and reads the run back. The second half needs no
 * database: it makes rows by hand and checks how StkLdgrListLines groups them under headings and
 * totals. The builds differ in how they write names and which columns they fill, and the tests pin
 * those differences down.
 */
#include "stock/StockLedgerTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"
#include "tests/stock/StockYear.h"

using kv::Date;
using namespace stock;

namespace {

// Accounts, departments, documents and lines draw their keys from one counter, so a party key
// looked up in the wrong master finds no name instead of a wrong one.
class TreeLedgerBuild : public StockYear {
protected:
    long long Account(const std::string& name) {
        const long long id = key_++;
        cnMst.Execute("INSERT INTO ActMst (ActId, ActName, NewID) VALUES (?, ?, 1)", {id, name});
        return id;
    }
    long long Dept(const std::string& name) {
        const long long id = key_++;
        cnMst.Execute("INSERT INTO DeptMst (DeptId, NewId, DeptName) VALUES (?, 1, ?)", {id, name});
        return id;
    }
    // Writes a document with a single line. The key in party may be an account or a department,
    // depending on the kind of document; the unit is always 3, which the rows hand back as
    // docUnitId.
    void Move(int docId, const Date& day, long long prd, double qty, double rate = 0, long long party = 0) {
        const long long sf1 = key_++;
        cnTrn.Execute(
            "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, DocPrefix, DocNo, PartyId) VALUES (?, 1, "
            "1, "
            "?, ?, 'D', ?, ?)",
            {sf1, docId, day, sf1, party});
        cnTrn.Execute(
            "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, Rate, UnitId) VALUES (?, ?, 1, ?, ?, ?, 3)",
            {key_++, sf1, prd, qty, rate});
    }
    std::vector<TreeLedgerRow> Rows() { return StkLdgrTreeRows(Ctx().cnWork, run.Id()); }
    // Counts all rows of the table whatever their run, to show that an empty build also cleared
    // the previous one.
    static long long RunRows() {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM StkLdgr");
        return rs[0].ToLong();
    }

    report::WorkRun run = StkLdgrWorkRun();
    long long key_ = 9000;
};

TEST_F(TreeLedgerBuild, SelectionRowsCarryGroupsKindsAndTheRunningBalance) {
    const long long g = Group("Metals", "Bars");
    // The spaces around the name are there to be trimmed: this build returns it, like the group
    // names, trimmed or in capitals.
    const long long bar = Product(" Flat bar ", g), idle = Product("Idle", g);
    const long long ravi = Account("Ravi Traders");
    Opening(bar, 10, 5);
    Move(170, Day(4, 5), bar, 4, 6, ravi);
    Move(165, Day(4, 6), bar, 3, 9, ravi);
    Move(147, Day(4, 7), bar, 2);
    Move(219, Day(4, 8), bar, 1, 0, ravi);
    BuildStkLdgrSel(Day(4, 1), Day(3, 31), {bar, idle}, run);

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);  // no 147, nothing of the idle product
    const TreeLedgerRow& op = rows[0];
    EXPECT_EQ(op.docType, "OPST");
    EXPECT_EQ(op.partyName, "Opening Stock");
    EXPECT_EQ(op.prdName, "FLAT BAR");
    EXPECT_EQ(op.mainGroup, "METALS");
    EXPECT_EQ(op.subGroup, "BARS");
    EXPECT_EQ(op.unit, "Kg");
    EXPECT_EQ(op.rate, 5);
    EXPECT_EQ(op.clStk, 10);
    // The opening has no document behind it, so it carries the key -1 and the kind 85.
    EXPECT_EQ(op.trnId, -1);
    EXPECT_EQ(op.docId, 85);
    struct Want {
        const char* type;
        double rct, isu;
        std::optional<double> bal;
    };
    // From the opening 10: +4 = 14, -3 = 11. The 219 line appears but has neither quantities nor a
    // balance.
    const Want want[] = {{"PURC", 4, 0, 14}, {"SALE", 0, 3, 11}, {"", 0, 0, std::nullopt}};
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const TreeLedgerRow& r = rows[i + 1];
        EXPECT_EQ(r.docType, want[i].type);
        EXPECT_EQ(r.rctQty, want[i].rct);
        EXPECT_EQ(r.isuQty, want[i].isu);
        EXPECT_EQ(r.clStk, want[i].bal);
        EXPECT_EQ(r.opQty, 10);
        EXPECT_EQ(r.partyName, "Ravi Traders");
        EXPECT_GT(r.trnId, 0);
        EXPECT_EQ(r.docUnitId, 3);
    }
    EXPECT_EQ(rows[2].rate, 9);
}

TEST_F(TreeLedgerBuild, GroupTreeTakesStoredNamesDepartmentsAndProductionTexts) {
    const long long bars = Group("Metals", "Bars"), pipes = Group("Metals", "Pipes");
    const long long bar = Product("Flat bar", bars), pipe = Product("Pipe", pipes);
    const long long stores = Dept("Stores");
    // The party key of a 209 document is a department's, and the row takes its name from DeptMst.
    Move(209, Day(4, 5), bar, 2, 0, stores);
    Move(180, Day(4, 6), bar, 5);
    Move(179, Day(4, 7), bar, 1);
    Move(170, Day(4, 8), pipe, 1);
    // Only the bars group is ticked, so the pipe bought on 8 April must not show.
    BuildStkLdgrGrp(Day(4, 1), Day(3, 31), {bars}, run);

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].partyName, "Stores");
    EXPECT_EQ(rows[1].partyName, "Receive from production");
    EXPECT_EQ(rows[2].partyName, "Issue to production");
    for (const auto& r : rows) {
        // Unlike the selection build, this one keeps the name as stored and leaves main group,
        // document key and kind unfilled.
        EXPECT_EQ(r.prdName, "Flat bar");
        EXPECT_EQ(r.mainGroup, "");
        EXPECT_EQ(r.trnId, 0);
        EXPECT_EQ(r.docId, 0);
    }
    // The 209 line takes stock out: 0 - 2 + 5 - 1 = 2.
    EXPECT_EQ(rows[2].clStk, 2);

    BuildStkLdgrGrp(Day(4, 1), Day(3, 31), {}, run);
    EXPECT_EQ(RunRows(), 0);
}

TEST_F(TreeLedgerBuild, OpeningClassTakesThePartyOnlyInTheProductTree) {
    const long long bar = Product("Bar", Group("Metals", "Bars"));
    Move(85, Day(4, 5), bar, 2, 0, Account("Ravi Traders"));
    BuildStkLdgrSel(Day(4, 1), Day(3, 31), {bar}, run);
    // Same document, two builds: the selection writes the fixed opening text, the product tree the
    // name of the account.
    EXPECT_EQ(Rows().at(0).partyName, "Opening Stock");
    BuildStkLdgrPrd(Day(4, 1), Day(3, 31), {bar}, run);
    EXPECT_EQ(Rows().at(0).partyName, "Ravi Traders");
}

TEST_F(TreeLedgerBuild, ListBuildsARepeatedKeyTwiceAndSkipsWhatIsNoNumber) {
    const long long g = Group("Metals", "Bars");
    const long long a = Product("A", g), b = Product("B", g);
    Move(170, Day(4, 5), a, 4);
    Move(170, Day(4, 5), b, 1);
    // The first key stands twice and "x" is no number. The repeated key is built twice and its
    // rows come out together, before the second product.
    const std::string list = std::to_string(a) + "," + std::to_string(b) + ",x," + std::to_string(a);
    BuildStkLdgrList(Day(4, 1), Day(3, 31), list, run);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].prdId, a);
    EXPECT_EQ(rows[1].prdId, a);
    EXPECT_EQ(rows[2].prdId, b);
    // The text is not taken as a condition: it names no product, so no rows result.
    BuildStkLdgrList(Day(4, 1), Day(3, 31), "0 or 1=1", run);
    EXPECT_EQ(RunRows(), 0);
}

// ---- the list lines ----

TreeLedgerRow LdgRow(const char* main, const char* sub, std::int64_t prd, const char* type, double rct,
                     double isu, double bal, double op = 0, double rate = 0) {
    // The names of the products follow from their keys, so key 1 appears as "P1" in the captions.
    // Designated fields have to stay in the order in which the struct declares them.
    return {.prdId = prd,
            .prdName = "P" + std::to_string(prd),
            .subGroup = sub,
            .mainGroup = main,
            .docDate = Date::FromYmd(2024, 4, 1),
            .docType = type,
            .opQty = op,
            .rctQty = rct,
            .isuQty = isu,
            .rate = rate,
            .clStk = bal};
}

// Cell 3 holds the caption of headings and totals; on a ledger line it is a single space.
std::vector<std::string> Captions(const std::vector<LedgerLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.cells[3]);
    return out;
}

TEST(StkLdgrList, TotalsLeaveTheOpeningOutAndShowItUnderReceipts) {
    const auto lines = StkLdgrListLines({LdgRow("M", "S", 1, "OPST", 0, 0, 10, 10, 5),
                                         LdgRow("M", "S", 1, "PURC", 4, 0, 14, 10, 6),
                                         LdgRow("M", "S", 1, "SALE", 0, 3, 11, 10, 9)});
    ASSERT_EQ(lines.size(), 9u);  // three headings, three lines, three totals
    EXPECT_EQ(lines[0].kind, LedgerLineKind::MainHeading);
    EXPECT_EQ(lines[3].cells[4], "10.00");  // the opening under "Rec Qty"
    EXPECT_EQ(lines[3].cells[5], "5.00");
    EXPECT_EQ(lines[3].cells[6], " ");
    EXPECT_EQ(lines[5].cells[5], " ");  // an issue's rate under "Isu Rate"
    EXPECT_EQ(lines[5].cells[7], "9.00");
    EXPECT_EQ(lines[6].kind, LedgerLineKind::ProductTotal);
    // Only the purchase of 4 counts as received; adding the opening shown in the same column would
    // give 14.
    EXPECT_EQ(lines[6].cells[4], "4.00");
    EXPECT_EQ(lines[6].cells[6], "3.00");

    const auto only = StkLdgrListLines({LdgRow("M", "S", 1, "OPST", 0, 0, 10, 10)});
    // Index 4 is the product total here, after three headings and the one opening line. The
    // opening of 10 is shown but the total stays 0.00.
    EXPECT_EQ(only[4].cells[4], "0.00");
    EXPECT_EQ(only[4].cells[6], "0.00");
    EXPECT_TRUE(StkLdgrListLines({}).empty());
}

TEST(StkLdgrList, ANewMainGroupClosesASubGroupOfTheSameName) {
    const auto lines = StkLdgrListLines(
        {LdgRow("IRON", "PIPES", 1, "PURC", 4, 0, 4), LdgRow("STEEL", "PIPES", 2, "PURC", 2, 0, 2)});
    // Totals close from the inside out, product, sub group, main group, before the next main group
    // starts. The blank line stands between two main groups and does not follow the last.
    const std::vector<std::string> want = {
        "IRON",  "PIPES", "P1", " ", "Product Total", "Sub Group Total", "Main Group Total", " ",
        "STEEL", "PIPES", "P2", " ", "Product Total", "Sub Group Total", "Main Group Total"};
    EXPECT_EQ(Captions(lines), want);
    EXPECT_EQ(lines[5].cells[4], "4.00");
    EXPECT_EQ(lines[13].cells[4], "2.00");  // the second sub group starts from 0
    EXPECT_EQ(lines[7].kind, LedgerLineKind::Blank);
}

TEST(StkLdgrList, ARunOfFortyThousandRowsFills) {
    std::vector<TreeLedgerRow> rows;
    // A hundred rows to a product: i / 100 runs from 0 to 399, giving the keys 1 to 400. Each row
    // receives 1, so the main total must be 40000, more than a 16-bit signed count can hold.
    for (int i = 0; i < 40000; ++i) rows.push_back(LdgRow("M", "S", 1 + i / 100, "PURC", 1, 0, 1));
    const auto lines = StkLdgrListLines(rows);
    EXPECT_EQ(lines.back().cells[3], "Main Group Total");
    EXPECT_EQ(lines.back().cells[4], "40000.00");
}

TEST(StkLdgrList, HeadingAndSettings) {
    // The dates print as day/month/year, and the spaces at both ends belong to the text.
    EXPECT_EQ(StkLdgrHeading(Date::FromYmd(2024, 4, 1), Date::FromYmd(2025, 3, 31)),
              " Stock Ledger  From : 01/04/2024 To : 31/03/2025  ");
}

}  // namespace
