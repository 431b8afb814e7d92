/*
 * Checks reading and saving opening stock directly against the database, and the settings built
 * for printing it. Product groups in the master file give a product list, Show turns that list
 * into lines, and Save takes the same Shown value back with the edited lines and the removed keys.
 * Save therefore depends on a Show before it: rows that changed in between make it fail as a
 * whole. Store lines live in OpStk and party lines in OpStkPrty, and the helpers read both tables
 * back to compare rows. The print checks at the end only build values and read no tables.
 */
#include "stock/OpeningStock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "document/core/DocContext.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Stock.h"
#include "rules/StoredStamp.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "stock/StockPrint.h"
#include "tests/stock/StockYear.h"

using namespace opening_stock;

namespace {

class OpeningStock : public StockYear {
protected:
    void SetUp() override {
        StockYear::SetUp();
        sheets = Group("Metals", "Sheets");
        rods = Group("Metals", "Rods");
        steel = Product("Steel Sheet", sheets, "S1");
        brass = Product("Brass Sheet", sheets, "B1");
        rod = Product("Copper Rod", rods, "R1");
        cnMst.Execute("INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (90, 'Pieces', 'Pcs')");
        // One steel sheet counts as 2.5 pieces in the second unit. Brass and rod keep no second
        // unit, so a line of theirs has none to show.
        cnMst.Execute("UPDATE PrdMst SET Unit2Id = 90, UnitConv = 2.5 WHERE PrdId = ?", {steel});
    }
    document::DocFiles Files() { return document::CurrentDocFiles(); }
    document::DocScope Scope() { return document::CurrentDocScope(); }
    // Without a party flag this reads the store's lines. The flag with party 0 also gives the
    // store's lines, as a later test relies on.
    Shown Show(const std::string& list, bool party = false, long partyId = 0) {
        auto files = Files();
        return ShowOpeningStock(files, Scope(), party, partyId, list);
    }
    // Main group 0 leaves the choice to the sub group alone. The false flag asks for the
    // written-out keys; with true the result is the word NOT, which stands for no product filter.
    std::string List(long long subGrp) { return ProductList(GroupProducts(cnMst, 1, 0, subGrp), false); }
    void Save(const Shown& s, bool party, long partyId, const std::vector<Line>& lines,
              const std::vector<long>& removed = {}) {
        auto files = Files();
        SaveOpeningStock(files, Scope(), s, party, partyId, lines, removed);
    }
    // Builds a line without a key, which Save takes as a new one. The product must exist, since
    // the lookup result is used unchecked. The second quantity is taken as given and not worked
    // out from the conversion factor, so a test can pass 4 with a second quantity of 1.
    Line NewLine(long long prdId, double qty, double rate, double qty2 = 0, long unit2 = 0) {
        const auto p = ProductById(cnMst, static_cast<long>(prdId));
        return {
            .prdId = p->id, .qty = qty, .unitId = p->unitId, .qty2 = qty2, .unit2Id = unit2, .rate = rate};
    }
    // Reads just the first column of the first row, so the query has to return one, as a count
    // does.
    long long Count(const std::string& sql, const db::Params& params = {}) {
        db::Recordset rs;
        rs.Open(cnTrn, sql, params);
        return rs[0].ToLong();
    }
    // key:SrNo:ActId:PrdId:Qty:Rate:Qty4:UnitId1 of every row of the table, by key.
    std::string Rows(const std::string& table) {
        // The two tables name their key column differently, and the key also sets the order of the
        // rows in the result.
        const std::string key = table == "OpStk" ? "OpStkId" : "OpStkPrtyId";
        db::Recordset rs;
        std::string out;
        for (rs.Open(cnTrn, "SELECT " + key + ", SrNo, ActId, PrdId, Qty, Rate, Qty4, UnitId1 FROM " + table +
                                " ORDER BY " + key);
             !rs.Eof(); rs.MoveNext()) {
            // The loop bound must match the eight selected columns. A colon goes before each field
            // but the first and a space after each row, so expected texts end in a space.
            for (int i = 0; i < 8; ++i) out += (i ? ":" : "") + rs[i].ToString();
            out += " ";
        }
        return out;
    }
    long long sheets = 0, rods = 0, steel = 0, brass = 0, rod = 0;
};

TEST_F(OpeningStock, GroupsGiveTheirProductListsAndShowReadsOnlyKind85OfRefOne) {
    EXPECT_EQ(List(sheets), std::to_string(brass) + "," + std::to_string(steel)) << "by name";
    EXPECT_EQ(ProductList(GroupProducts(cnMst, 1, 0, 0), true), "NOT");
    EXPECT_EQ(GroupProducts(cnMst, 1, 0, 0).size(), 3u);
    // A sub group without products gives an empty list and does not fall back to the whole main
    // group.
    const long long mainOnly = Group("Metals", "Empty");
    EXPECT_EQ(GroupProducts(cnMst, 1, 0, mainOnly).size(), 0u);
    db::Recordset rs;
    rs.Open(cnMst, "SELECT PrdGrpMnId FROM PrdGrpMst WHERE PrdGrpId = ?", {sheets});
    // With sub group 0 the main group decides, so the products of both Sheets and Rods are
    // counted: two and one make 3.
    EXPECT_EQ(GroupProducts(cnMst, 1, static_cast<long>(rs[0].ToLong()), 0).size(), 3u) << "every sub group";

    // Only row 1 passes every filter. Row 2 has kind 84, row 3 has RefId 2, row 4 is a rod outside
    // the sub group, and row 5 has OldId 2.
    cnTrn.Execute(
        "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, RefId, PrdId, Qty, UnitId, Rate, Qty4, UnitId1) "
        "VALUES (1, 1, 1, 85, 1, ?, 12.345, 0, 50, 30, 90), (2, 1, 1, 84, 1, ?, 7, 0, 40, 0, 0), "
        "(3, 1, 1, 85, 2, ?, 9, 0, 40, 0, 0), (4, 1, 1, 85, 1, ?, 3, 0, 10, 0, 0), "
        "(5, 1, 2, 85, 1, ?, 3, 0, 10, 0, 0)",
        {steel, brass, brass, rod, steel});
    const Shown s = Show(List(sheets));
    ASSERT_EQ(s.lines.size(), 1u);
    const Line& l = s.lines[0];
    EXPECT_EQ(l.key, 1);
    EXPECT_EQ(l.code, "S1");
    EXPECT_EQ(l.name, "Steel Sheet");
    // The quantity arrives unrounded here; three decimals survive the read.
    EXPECT_DOUBLE_EQ(l.qty, 12.345);
    EXPECT_EQ(l.unit2, "Pcs");
    EXPECT_DOUBLE_EQ(l.qty2, 30);
    // NOT drops the product filter only. Rows 1 and 4 come back, while kind, RefId and OldId still
    // keep out the other three.
    EXPECT_EQ(Show("NOT").lines.size(), 2u) << "the rod's line too";
    // An empty list means no products, so it must not be mistaken for NOT, which means all of
    // them.
    EXPECT_TRUE(Show("").lines.empty());
    EXPECT_DOUBLE_EQ(GetStock(Day(4, 1), Day(4, 1), brass, cnTrn, "OP", 1, 1, ShowNotice), 7 + 9)
        << "rows Show leaves out still count";
}

TEST_F(OpeningStock, SaveUpdatesAddsUnderNewKeysAndDeletesRemovedLines) {
    // Row 2 carries values in CostId, BasQty and BasRate so that the checks below can tell whether
    // an update overwrites them.
    cnTrn.Execute(
        "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, RefId, SrNo, PrdId, Qty, Rate, CostId, BasQty, "
        "BasRate) VALUES (1, 1, 1, 85, 1, 1, ?, 5, 50, 0, 0, 0), (2, 1, 1, 85, 1, 2, ?, 6, 60, 4, 3, 20)",
        {steel, brass});
    {
        // Keys 1 and 2 are in the table and this uses up the next one. The line added below
        // therefore gets 4, not 3.
        db::Transaction t(cnTrn);
        db::NextKey(cnTrn, "OpStk", "OpStkId");  // a key given once is never given again
        t.Commit();
    }
    const Shown s = Show(List(sheets));
    ASSERT_EQ(s.lines.size(), 2u);
    std::vector<Line> lines = {s.lines[1], NewLine(rod, 4, 12.5, 1, 90)};
    lines[0].qty = 12.35;
    // Steel is left out of the lines and its key is passed as removed, brass is updated, and the
    // rod is added although it lies outside the group shown.
    Save(s, false, 0, lines, {s.lines[0].key});
    // SrNo follows the position in the saved lines: brass keeps key 2 but moves from 2 to 1, and
    // the rod takes 2.
    EXPECT_EQ(Rows("OpStk"), "2:1:0:" + std::to_string(brass) + ":12.35:60:0:0 4:2:0:" + std::to_string(rod) +
                                 ":4:12.5:1:90 ");
    db::Recordset rs;
    rs.Open(cnTrn, "SELECT NewID, OldId, DocId, RefId, UserId, UnitId FROM OpStk WHERE OpStkId = 4");
    EXPECT_EQ(rs[0].ToInt(), 1);
    EXPECT_EQ(rs[2].ToInt(), 85);
    EXPECT_EQ(rs[3].ToInt(), 1);
    EXPECT_EQ(rs[4].ToInt(), Ctx().intUserId);
    EXPECT_EQ(rs[5].ToLong(), ProductById(cnMst, static_cast<long>(rod))->unitId);
    // Columns the window does not show keep what another writer (a merge) put there.
    rs.Open(cnTrn, "SELECT CostId, BasQty, BasRate FROM OpStk WHERE OpStkId = 2");
    EXPECT_EQ(rs[0].ToInt(), 4);
    EXPECT_DOUBLE_EQ(rs[1].ToDouble(), 3);
    EXPECT_DOUBLE_EQ(rs[2].ToDouble(), 20);

    // Only the trailing line: nothing written, a removal still deleted.
    const Shown again = Show("NOT");
    // The other row is neither among the lines nor among the removed keys, and it stays. Leaving a
    // line out does not delete it; only its key in the removed list does.
    Save(again, false, 0, {}, {again.lines[0].key});
    EXPECT_EQ(Count("SELECT count(*) FROM OpStk"), 1);
}

TEST_F(OpeningStock, PartyLinesAreKeptApartFromTheStore) {
    Save(Show(List(sheets)), false, 0, {NewLine(steel, 10, 50)});
    const Shown none = Show(List(sheets), true, 7);
    EXPECT_TRUE(none.lines.empty()) << "party 7 holds nothing yet";
    // The second quantity is 5 times 2.5, worked out here by hand.
    Save(none, true, 7, {NewLine(steel, 5, 50, 12.5, 90)});
    EXPECT_EQ(Rows("OpStkPrty"), "1:1:7:" + std::to_string(steel) + ":5:50:12.5:90 ");
    // Party stock is not added to the store's: the store stays at 10, not 15, and the 5 shows up
    // only when asked for party 7.
    EXPECT_DOUBLE_EQ(GetStock(Day(4, 1), Day(4, 1), steel, cnTrn, "OP", 1, 1, ShowNotice), 10);
    EXPECT_DOUBLE_EQ(GetPrtyStock(Day(4, 1), Day(4, 1), steel, cnTrn, "OP", 1, 1, 7), 5);
    EXPECT_EQ(Show(List(sheets), true, 7).lines.size(), 1u);
    EXPECT_EQ(Show(List(sheets), true, 8).lines.size(), 0u);

    // Another party chosen after Show takes every shown line.
    const Shown of7 = Show(List(sheets), true, 7);
    // The party passed to Save wins over the one Show read for. The existing row is moved to party
    // 9 rather than copied, so party 7 ends with none.
    Save(of7, true, 9, {of7.lines[0], NewLine(brass, 1, 1)});
    EXPECT_EQ(Count("SELECT count(*) FROM OpStkPrty WHERE ActId = 9"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM OpStkPrty WHERE ActId = 7"), 0);
}

TEST_F(OpeningStock, APartySaveWithoutItsPartyIsRefusedAndWritesNothing) {
    Save(Show(List(sheets)), false, 0, {NewLine(steel, 10, 50)});
    const Shown store = Show(List(sheets), true, 0);
    ASSERT_EQ(store.lines.size(), 1u) << "the store's lines while no party is chosen";
    // Party 7 is refused as well as 0, because the lines were read with no party chosen. They are
    // OpStk rows, whose keys mean nothing in OpStkPrty.
    for (long party : {0L, 7L}) {
        // The check hands back its refusal as a value so that a caller can show the text, while
        // Save raises document::Refused for the same case.
        const auto refusal = CheckOpeningSave(store, true, party);
        ASSERT_TRUE(refusal) << party;
        EXPECT_EQ(refusal->text, "Please select the party.");
        EXPECT_THROW(Save(store, true, party, store.lines), document::Refused);
    }
    EXPECT_EQ(Rows("OpStk"), "1:1:0:" + std::to_string(steel) + ":10:50:0:0 ");
    EXPECT_EQ(Count("SELECT count(*) FROM OpStkPrty"), 0);
}

TEST_F(OpeningStock, ASecondWindowsSaveFailsWholeOnceAShownRowChanged) {
    Save(Show(List(sheets), true, 7), true, 7, {NewLine(steel, 5, 50), NewLine(brass, 6, 60)});
    // Both values are read before either save, so the second still describes the rows as they were
    // before the first changed them.
    const Shown first = Show(List(sheets), true, 7), second = Show(List(sheets), true, 7);
    std::vector<Line> changed = first.lines;
    changed[0].qty = 8;
    Save(first, true, 7, changed);
    const std::string after = Rows("OpStkPrty");
    // An unchanged line of the second window was changed by the first; so was a removed one.
    EXPECT_THROW(Save(second, true, 7, {second.lines[1], NewLine(rod, 1, 1)}, {second.lines[0].key}),
                 DocumentChanged);
    EXPECT_THROW(Save(second, true, 7, second.lines), DocumentChanged);
    EXPECT_EQ(Rows("OpStkPrty"), after);
    // A failed save must also close its transaction, or later writes on this connection would stay
    // inside it.
    EXPECT_EQ(Ctx().cnTrn.TransLevel(), 0);

    // A row deleted since Show fails the save as well.
    const Shown third = Show(List(sheets), true, 7);
    cnTrn.Execute("DELETE FROM OpStkPrty WHERE OpStkPrtyId = ?", {third.lines[1].key});
    EXPECT_THROW(Save(third, true, 7, third.lines), DocumentChanged);
}

// Two desks each saving 200 new lines at once: every line once, every key once.
TEST_F(OpeningStock, TwoDesksSavingNewLinesAtOnceTakeKeysApart) {
    constexpr int kEach = 200;
    // Saves one batch from an empty Shown, so every line counts as new. A lock clash repeats the
    // whole save, which works only because a failed save leaves no lines behind; otherwise the
    // total would pass 400. Other errors go to the caller.
    const auto desk = [&](db::Connection& trn) {
        std::vector<Line> lines(kEach, NewLine(steel, 1, 1));
        db::Connection mst = cnMst, set = cnSet, work = Ctx().cnWork;
        document::DocFiles files{trn, mst, set, work};
        Shown s;
        for (;;) {
            try {
                SaveOpeningStock(files, Scope(), s, false, 0, lines, {});
                return;
            } catch (const db::Error& e) {
                if (e.kind() != db::ErrorKind::LockClash) throw;
            }
        }
    };
    // A second process plays the second desk. It opens the year file itself, so the two desks
    // write through separate connections and really compete for the lock.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            db::Connection trn;
            trn.Open(co.path(TestCompany::kTrn));
            // A short wait lets a clash come up as an error soon, so the repeat loop gets used.
            // The parent sets the same and goes back to 5000 afterwards.
            trn.SetBusyTimeout(50);
            desk(trn);
        } catch (...) {
            // A failed check in the child would not reach the parent's test result, so any
            // exception becomes exit code 1.
            code = 1;
        }
        // Ends the child at once, without running exit handlers or flushing output buffers copied
        // from the parent, and keeps it from going on with the remaining tests.
        _exit(code);
    }
    cnTrn.SetBusyTimeout(50);
    // An exception is recorded here instead of leaving the test, so the child is still waited for.
    EXPECT_NO_THROW(desk(cnTrn));
    int status = 0;
    waitpid(pid, &status, 0);
    cnTrn.SetBusyTimeout(5000);
    // The exit code means something only if the child ended normally and was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Count("SELECT count(*) FROM OpStk"), 400);
    EXPECT_EQ(Count("SELECT count(DISTINCT OpStkId) FROM OpStk"), 400);
}

}  // namespace

namespace {

TEST(StockPrint, SelectionsByKindListAndParty) {
    stock::StockPrint p{.kind = 85, .prdIds = "4,7", .newId = 1, .oldId = 2, .mstPath = "M", .trnPath = "T"};
    const std::string store =
        "{OpStk.DocId} = 85 And {OpStk.NewId} = 1 and {OpStk.OldId} = 2 and {OpStk.RefId} = 1";
    struct Case {
        std::string prdIds;
        long party;
        std::string layout, selection;
    } cases[] = {
        {"4,7", 0, "RptOpStk23.rpt", store + " and {OpStk.PrdId} in [4,7]"},
        {"NOT", 0, "RptOpStk23.rpt", store},
        {"", 0, "RptOpStk23.rpt", store + " and {OpStk.PrdId} in []"},
        {"NOT", 7, "RptOpStkPrty.rpt",
         "{OpStkPrty.DocId} = 85 And {OpStkPrty.NewId} = 1 and {OpStkPrty.OldId} = 2 and {OpStkPrty.RefId} = "
         "1 "
         "and {OpStkPrty.ActId} = 7"},
    };
    for (const Case& c : cases) {
        p.prdIds = c.prdIds;
        p.partyId = c.party;
        EXPECT_EQ(stock::StockPrintLayout(p), c.layout) << c.prdIds;
        const auto s = stock::StockPrintSettings(p);
        EXPECT_EQ(s.SelectionFormula, c.selection);
        EXPECT_EQ(s.DataFiles, (std::map<int, std::string>{{0, "M"}, {1, "T"}, {2, "M"}, {3, "M"}}));
        // Formula 6 carries the report heading and is set for kinds 82 and 83 below, not for
        // opening stock.
        EXPECT_FALSE(s.Formulas.count(6));
    }
    p.compName = "Om's Metals";
    // Party 7 and the list NOT are still set from the last case. For this kind they have no
    // effect: the document key alone makes the selection.
    p.kind = 82;
    p.docKey = 21;
    const auto s = stock::StockPrintSettings(p);
    EXPECT_EQ(stock::StockPrintLayout(p), "RptShortStk.rpt");
    EXPECT_EQ(s.SelectionFormula, "{SF1.SF1Id} = 21");
    EXPECT_EQ(s.Formulas.at(1), "CompName= 'Om's Metals'");
    EXPECT_EQ(s.Formulas.at(6), "RptHdng='Shortage Of Stock'");
    // File 0 is the year file here, whereas opening stock takes the master file in that place.
    EXPECT_EQ(s.DataFiles, (std::map<int, std::string>{{0, "T"}, {1, "T"}, {2, "M"}, {3, "M"}}));
    p.kind = 83;
    EXPECT_EQ(stock::StockPrintSettings(p).Formulas.at(6), "RptHdng='Excess Of Stock'");
    EXPECT_EQ(stock::StockPrintTitle(83), "Excess Of Stock");
    // A kind without a title of its own gets the general one.
    EXPECT_EQ(stock::StockPrintTitle(12), "Report View");
}

}  // namespace
