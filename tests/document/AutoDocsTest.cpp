// The one writer of the production documents a bill, a dispatch or a
// production receipt books by itself: its series, its rows, its keys and
// what it does with a document that is gone or left without lines.
#include "document/core/AutoDocs.h"

#include <gtest/gtest.h>

#include "document/core/Refusal.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

using namespace document;
using testing_support::TestCompany;
constexpr auto kTrn = TestCompany::kTrn;
constexpr auto kMst = TestCompany::kMst;

kv::Date Day(int y, int m, int d) { return kv::Date::FromYmd(y, m, d); }

class AutoDocs : public ::testing::Test {
protected:
    // Members initialise in the order they are declared, and the products as well as the scope's
    // Ctx().intOldId need the company set up, so co has to stay first.
    TestCompany co;
    long made = co.addProduct("Bracket"), input = co.addProduct("Steel Strip"),
         other = co.addProduct("Paint");
    // The bills of material are dated 1 April, the dispatches 12 April and today is 20 April, so
    // each bill is older than the document that uses it.
    DocScope scope{.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 20)};

    // A bill of material: in of the input for out of the product.
    void Bom(long id, long prd, double out, std::initializer_list<std::pair<long, double>> ins) {
        co.exec(kMst,
                "INSERT INTO BOM1 (BOM1Id, NewID, LocId, OPPrdId, OpQty, DocDate) VALUES (?, 1, 0, ?, ?, "
                "'2024-04-01')",
                {id, prd, out});
        int sr = 0;
        // The comma joins ++sr to the insert, so both belong to the loop body without braces. Keys
        // are id * 10 + sr: bill 1 gets 10 and 11, while SrNo counts from 1. More than ten inputs
        // would run into the keys of the next bill.
        for (const auto& [p, q] : ins)
            co.exec(
                kMst,
                "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (?, ?, ?, ?, "
                "?, 7, 40)",
                {id * 10 + sr, id, sr + 1, p, q}),
                ++sr;
    }
    // With isNew false the source is an edit of the document under the same key. The tests then
    // pass the keys of the first save, or empty ones to act as a document that has no automatic
    // one yet.
    AutoSource Dispatch(long key, bool isNew = true, long party = 0, long group = 0) {
        return {.kind = 128,
                .key = key,
                .isNew = isNew,
                .date = Day(2024, 4, 12),
                .partyId = party,
                .partyGroupId = group,
                .remark = "sent"};
    }
    static constexpr AutoHeader kIssue{.kind = 179, .grp2Id = 6, .act2Id = 2};
    // The issue of the made lines by their bills, in its own transaction.
    AutoDocKeys Issue(const AutoSource& src, const std::vector<AutoLine>& madeLines, AutoDocKeys keys = {},
                      const AutoWrite& how = {}) {
        std::vector<AutoLine> lines;
        // The result is ignored on purpose: a product without a bill adds no line, which is how
        // the tests below arrive at a document without lines.
        for (const AutoLine& m : madeLines) AppendBomInputs(Ctx().cnMst, scope, src.date, m, lines);
        db::Transaction t(Ctx().cnTrn);
        // keys goes in with what the caller held and comes back with what was written. It is a
        // copy, so the caller's own keys stay as they were for comparison.
        WriteAutoDoc(Ctx().cnTrn, scope, src, kIssue, lines, how, keys);
        t.Commit();
        return keys;
    }
    long long Count(const std::string& sql, const db::Params& p = {}) { return co.count(kTrn, sql, p); }
    std::string Text(const std::string& sql, const db::Params& p = {}) {
        return co.value(kTrn, sql, p).ToString();
    }
    // Counts what is left under one set of keys. A one-line document has nine rows: one each in
    // SP, SPDet, SF1, SF2, PSF1 and PSF2, two in MdlsDefM and one in System. With n lines it would
    // be 6 + 3n, as the three line tables grow together.
    long long RowsOf(const AutoDocKeys& k) {
        return Count(
            "SELECT (SELECT count(*) FROM SP WHERE SPId = ?) + (SELECT count(*) FROM SPDet WHERE SPId = ?) "
            "+ (SELECT count(*) FROM SF1 WHERE SF1Id = ?) + (SELECT count(*) FROM SF2 WHERE SF1Id = ?) + "
            "(SELECT count(*) FROM PSF1 WHERE PSF1Id = ?) + (SELECT count(*) FROM PSF2 WHERE PSF1Id = ?) "
            "+ (SELECT count(*) FROM MdlsDefM WHERE MdlDefMId IN (?, ?)) + (SELECT count(*) FROM System "
            "WHERE SystemId = ?)",
            {k.spId, k.spId, k.sf1Id, k.sf1Id, k.psf1Id, k.psf1Id, k.mdlStockId, k.mdlWipId, k.systemId});
    }
};

TEST_F(AutoDocs, IssueScalesTheBillInItsOwnSeriesAndAHandTypedAutoBelongsToIt) {
    Bom(1, made, 4, {{input, 1}});
    // The bill takes 1 of the input for 4 made, so 3 made need 3 * 1 / 4 = 0.75.
    const AutoDocKeys k = Issue(Dispatch(50), {{.srNo = 1, .prdId = made, .qty = 3, .remark = "r"}});
    // The brackets make an empty status visible in the joined text. The party is 0/0 because the
    // dispatch names none, and 6/2 comes from kIssue.
    EXPECT_EQ(
        Text("SELECT DocPref || ' ' || DocNo || ' ' || Grp1Id || '/' || Act1Id || ' ' || Grp2Id || '/' || "
             "Act2Id || ' [' || SttsId || '] ' || DocRmk FROM SP WHERE SPId = ?",
             {k.spId}),
        "Auto 1 0/0 6/2 [] sent");
    EXPECT_EQ(Text("SELECT SrNo || ' ' || PrdId || ' ' || Qty || ' ' || PrdExt3 FROM SPDet WHERE SPId = ?",
                   {k.spId}),
              "1 " + std::to_string(input) + " 0.75 r");
    EXPECT_EQ(Count("SELECT count(*) FROM PSF2 WHERE PSF1Id = ? AND Qty = 0.75", {k.psf1Id}), 1);
    EXPECT_EQ(RowsOf(k), 9);
    // The way back from the source: kind 128 and key 50, with the kind of the automatic document,
    // must give the very keys the save returned.
    EXPECT_EQ(FindAutoDoc(Ctx().cnTrn, 128, 50, 179), k);

    // ' auto' with number 5 differs from "Auto" by a space and by case only, so it counts in the
    // same series and the next number is 5 + 1 = 6. The 'MAN' row with 40 is there to show that
    // another prefix has no say.
    co.exec(kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId) VALUES (900, ' auto', 5, 1, ?, 179)",
            {scope.oldId});
    co.exec(kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId) VALUES (901, 'MAN', 40, 1, ?, 179)",
            {scope.oldId});
    const AutoDocKeys next = Issue(Dispatch(51), {{.srNo = 1, .prdId = made, .qty = 3}});
    EXPECT_EQ(Text("SELECT DocNo FROM SP WHERE SPId = ?", {next.spId}), "6");
}

// Like lines of a bill and of a dispatch: the same rows but for the header values.
TEST_F(AutoDocs, SourcesWriteLikeRowsButForTheirHeaderValues) {
    // For 2 made the bill takes 3 of one input and 1 of the other. The line of 4 gives 6 and 2,
    // the line of 1 gives 1.5 and 0.5, hence four rows in the document.
    Bom(1, made, 2, {{input, 3}, {other, 1}});
    const long party = co.addAccount("Om Traders");
    const std::vector<AutoLine> lines{{.srNo = 1, .prdId = made, .qty = 4, .remark = "a"},
                                      {.srNo = 2, .prdId = made, .qty = 1}};
    const AutoDocKeys bill = Issue({.kind = 165,
                                    .key = 7,
                                    .date = Day(2024, 4, 12),
                                    .partyId = party,
                                    .partyGroupId = 4,
                                    .remark = "sent"},
                                   lines);
    const AutoDocKeys dispatch = Issue(Dispatch(8, true, party, 4), lines);
    // Reads the first column of each row in order. The queries join their columns into one text,
    // so whole rows compare as strings.
    const auto rowsOf = [&](const char* sql, long key) {
        std::vector<std::string> out;
        db::Recordset rs;
        for (rs.Open(Ctx().cnTrn, sql, {key}); !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].ToString());
        return out;
    };
    const char* det =
        "SELECT SrNo || ' ' || PrdId || ' ' || Qty || ' ' || UnitId || ' ' || Rate || ' ' || PrdExt3 FROM "
        "SPDet "
        "WHERE SPId = ? ORDER BY SPDetId";
    const char* head =
        "SELECT DocPref || DocNo || DocDate || Grp1Id || Act1Id || Grp2Id || Act2Id || DocRmk || UpStk || "
        "UserId "
        "FROM SP WHERE SPId = ?";
    EXPECT_EQ(rowsOf(det, bill.spId), rowsOf(det, dispatch.spId));
    EXPECT_EQ(rowsOf(det, bill.spId).size(), 4u);
    // DocNo is part of the joined header, so two documents with like values still differ here.
    EXPECT_NE(rowsOf(head, bill.spId), rowsOf(head, dispatch.spId)) << "each in its number";
    // The inner query fixes the order by SystemId before group_concat joins the rows. Each row
    // names its source by kind and key.
    EXPECT_EQ(Text("SELECT group_concat(ScrDocId || '/' || ScrId) FROM (SELECT * FROM System ORDER BY "
                   "SystemId) AS s"),
              "165/7,128/8");
}

TEST_F(AutoDocs, AnEditRewritesUnderItsKeysAndAGoneOneIsRefusedOrMadeAgain) {
    Bom(1, made, 1, {{input, 2}});
    const AutoDocKeys k = Issue(Dispatch(50), {{.srNo = 1, .prdId = made, .qty = 3}});
    // The edit passes k, so the same rows are rewritten: 5 made at 2 each is 10. A leftover line
    // of the first save would show up as a second value beside "10.0".
    const AutoDocKeys again = Issue(Dispatch(50, false), {{.srNo = 1, .prdId = made, .qty = 5}}, k);
    EXPECT_EQ(again, k);
    EXPECT_EQ(Text("SELECT group_concat(Qty) FROM SF2 WHERE SF1Id = ?", {k.sf1Id}), "10.0");

    // Stock and work-in-progress headers gone: made again under new keys.
    co.exec(kTrn, "DELETE FROM SF1");
    co.exec(kTrn, "DELETE FROM PSF1");
    // SP is still there and keeps its key, while SF1 gets a higher one. The MdlsDefM row stays
    // under its old key and must be pointed at the new SF1 row, or it would name one that no
    // longer exists.
    const AutoDocKeys remade = Issue(Dispatch(50, false), {{.srNo = 1, .prdId = made, .qty = 5}}, k);
    EXPECT_EQ(remade.spId, k.spId);
    EXPECT_GT(remade.sf1Id, k.sf1Id);
    EXPECT_EQ(Text("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlDefMId = ?", {k.mdlStockId}),
              std::to_string(remade.sf1Id));

    // The header gone while the tie names it: refused, the held keys untouched.
    co.exec(kTrn, "DELETE FROM SP");
    AutoDocKeys held = remade;
    std::vector<AutoLine> lines;
    AppendBomInputs(Ctx().cnMst, scope, Day(2024, 4, 12), {.srNo = 1, .prdId = made, .qty = 1}, lines);
    {
        // The block ends the transaction without a commit before the next Issue opens one on the
        // same connection.
        db::Transaction t(Ctx().cnTrn);
        EXPECT_THROW(WriteAutoDoc(Ctx().cnTrn, scope, Dispatch(50, false), kIssue, lines,
                                  {.gone = WhenGone::Refuse}, held),
                     DocumentGone);
    }
    EXPECT_EQ(held, remade);
    // No tie at all (saved before the setting): made as new.
    const AutoDocKeys fresh =
        Issue(Dispatch(60, false), {{.srNo = 1, .prdId = made, .qty = 1}}, {}, {.gone = WhenGone::Refuse});
    EXPECT_EQ(RowsOf(fresh), 9);
}

TEST_F(AutoDocs, WhatADocumentWithoutLinesLeaves) {
    Bom(1, made, 1, {{input, 2}});
    struct Case {
        WhenEmpty empty;
        // Three is what remains when the six document rows go and the two MdlsDefM rows and the
        // System row stay. Six is the full nine less the line in each of SPDet, SF2 and PSF2.
        long long rowsLeft;  // of the nine a one-line document has
        bool keysKept;
    };
    long key = 50;
    for (const Case& c : {Case{WhenEmpty::DropKeepTies, 3, true}, Case{WhenEmpty::RemoveAll, 0, false},
                          Case{WhenEmpty::WriteHeader, 6, true}}) {
        const AutoDocKeys k = Issue(Dispatch(++key), {{.srNo = 1, .prdId = made, .qty = 3}});
        // other has no bill of material, so the edit ends up with no lines at all and the
        // WhenEmpty choice decides.
        const AutoDocKeys after =
            Issue(Dispatch(key, false), {{.srNo = 1, .prdId = other, .qty = 3}}, k, {.empty = c.empty});
        EXPECT_EQ(RowsOf(k), c.rowsLeft) << static_cast<int>(c.empty);
        EXPECT_EQ(after == k, c.keysKept) << static_cast<int>(c.empty);
        if (!c.keysKept) {
            EXPECT_EQ(after, AutoDocKeys{});
        }
    }
    // A header without lines from the start: every row but the lines.
    const AutoDocKeys bare = Issue(Dispatch(99), {}, {}, {.empty = WhenEmpty::WriteHeader});
    EXPECT_EQ(RowsOf(bare), 6);
    // The first two cases each took number 1 and freed it with their header. The third took 1
    // again and kept its header, so this one gets 2.
    EXPECT_EQ(Text("SELECT DocNo FROM SP WHERE SPId = ?", {bare.spId}), "2")
        << "the dropped ones gave theirs back";
}

TEST_F(AutoDocs, ABillWithoutOutputQuantityEndsTheSave) {
    Bom(1, made, 0, {{input, 2}});
    std::vector<AutoLine> lines;
    // The input is scaled by made quantity over output quantity, and an output of 0 leaves nothing
    // to divide by. The save is stopped by the exception rather than skipping the line.
    EXPECT_THROW(AppendBomInputs(Ctx().cnMst, scope, Day(2024, 4, 12), {.prdId = made, .qty = 1}, lines),
                 ZeroDefinitionQty);
    // A product without a bill is no error: the call returns false and the caller goes on.
    EXPECT_FALSE(AppendBomInputs(Ctx().cnMst, scope, Day(2024, 4, 12), {.prdId = other, .qty = 1}, lines));
}

// Two lines sharing an input: the second's check sees the first line's issue.
TEST_F(AutoDocs, TheStockCheckOfALineCountsTheEarlierLines) {
    Bom(1, made, 1, {{input, 1}});
    co.exec(
        kTrn,
        "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, ActId, PrdId, Qty) VALUES (1, 1, ?, 85, 0, ?, 5)",
        {scope.oldId, input});
    std::vector<Shortfall> found;
    // The hook runs before its line is written but after the earlier ones are, so ShortOf reads a
    // stock already reduced by them.
    const AutoWrite how{.beforeLine = [&](const AutoLine& l) {
        if (auto s = ShortOf(Ctx().cnTrn, scope, Day(2024, 4, 12), l)) found.push_back(*s);
    }};
    Issue(Dispatch(50), {{.srNo = 1, .prdId = made, .qty = 3}, {.srNo = 2, .prdId = made, .qty = 3}}, {},
          how);
    // The opening stock is 5. The first line takes 3 and passes; the second finds 5 - 3 = 2, which
    // is less than its 3.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].stock, 2);
    // The stock is shown with two decimals and the quantity as it is. The last argument picks the
    // closing sentence: false tells the user it cannot be done, true asks whether to go on.
    EXPECT_EQ(ShortfallText(Ctx().cnMst, found[0], false),
              "The stock of raw material Steel Strip is 2.00 and you are trying to issue quantity is 3.\r"
              "Can not issue more than stock?");
    EXPECT_TRUE(
        ShortfallText(Ctx().cnMst, found[0], true).ends_with("\rDo you want to issue more than stock?"));
}

class DispatchAutoDocs : public AutoDocs {
protected:
    // Works as Issue does, but leaves it to the setting in mode which documents are written. The
    // commit comes last, so an exception on the way leaves nothing saved.
    DispatchAutoKeys Save(const AutoSource& src, const std::vector<AutoLine>& lines, const std::string& mode,
                          DispatchAutoKeys keys = {}, std::vector<Shortfall>* shortfalls = nullptr) {
        db::Transaction t(Ctx().cnTrn);
        SaveDispatchAutoDocs(Ctx().cnTrn, Ctx().cnMst, scope, src, lines, mode, keys, shortfalls);
        t.Commit();
        return keys;
    }
    // The join gives one row per line, so n is the number of lines, and a header without lines
    // would not appear. With no documents the result is the empty text.
    std::string Kinds() {
        return Text(
            "SELECT group_concat(DocId || ':' || n) FROM (SELECT DocId, count(*) n FROM SP "
            "JOIN SPDet USING (SPId) GROUP BY DocId ORDER BY DocId)");
    }
};

// Each save has two lines, the second always without a bill. The issue therefore has one line at
// most, while the receipt, which needs no bill, takes both.
TEST_F(DispatchAutoDocs, TheSettingAndTheBillsDecideWhatIsWritten) {
    Bom(1, made, 4, {{input, 1}});
    struct Case {
        const char* what;
        std::string mode;
        long prd;
        std::string kinds;  // kind:lines of what was written
    };
    long key = 50;
    for (const Case& c :
         {Case{"issue only", "2", made, "179:1"}, Case{"no bill under 2", "2", other, ""},
          Case{"both", "3", made, "179:1,180:2"}, Case{"receipt only without bills", "3", other, "180:2"},
          Case{"a sales bill drives it", "0", made, ""}}) {
        // Emptied before each case, because Kinds looks at the whole SP table and not at one
        // document.
        for (const char* t : {"SP", "SPDet", "SF1", "SF2", "PSF1", "PSF2", "System", "MdlsDefM"})
            co.exec(kTrn, std::string("DELETE FROM ") + t);
        Save(Dispatch(++key), {{.srNo = 1, .prdId = c.prd, .qty = 3}, {.srNo = 2, .prdId = other, .qty = 1}},
             c.mode);
        EXPECT_EQ(Kinds(), c.kinds) << c.what;
    }
    // An issue to a department carries no party.
    const DispatchAutoKeys dept =
        Save({.kind = 209, .key = 70, .date = Day(2024, 4, 12)}, {{.srNo = 1, .prdId = made, .qty = 3}}, "3");
    // Two entries in the result also prove that both the issue and the receipt were written.
    EXPECT_EQ(Text("SELECT group_concat(Grp1Id || '/' || Act1Id) FROM SP WHERE SPId IN (?, ?)",
                   {dept.issue.spId, dept.receipt.spId}),
              "0/0,0/0");
}

TEST_F(DispatchAutoDocs, AnEditWithoutBillLinesRemovesTheIssueAndOneWithoutAnyMakesItAsNew) {
    Bom(1, made, 4, {{input, 1}});
    const DispatchAutoKeys saved = Save(Dispatch(50), {{.srNo = 1, .prdId = made, .qty = 3}}, "2");
    // The only line has lost its bill, so the issue goes with all its nine rows and the keys come
    // back empty. The next save starts from these empty keys.
    const DispatchAutoKeys without =
        Save(Dispatch(50, false), {{.srNo = 1, .prdId = other, .qty = 3}}, "2", saved);
    EXPECT_EQ(without, DispatchAutoKeys{});
    EXPECT_EQ(RowsOf(saved.issue), 0);
    // Gaining a bill line again (or saved before the setting): made as new.
    const DispatchAutoKeys regained =
        Save(Dispatch(50, false), {{.srNo = 1, .prdId = made, .qty = 3}}, "2", without);
    EXPECT_EQ(RowsOf(regained.issue), 9);

    // A tie naming a vanished document: refused with the not-found text.
    co.exec(kTrn, "DELETE FROM SP");
    // Caught by hand because the text of the refusal is checked. ADD_FAILURE covers the case where
    // Save returns without throwing.
    try {
        Save(Dispatch(50, false), {{.srNo = 1, .prdId = made, .qty = 3}}, "2", regained);
        ADD_FAILURE() << "saved";
    } catch (const Refused& r) {
        EXPECT_EQ(r.refusal().text, kAutoIssueGoneText);
    }
}

// The dry run: two lines sharing an input, the second's shortfall counting the first.
TEST_F(DispatchAutoDocs, ADryRunGathersTheShortfallsOfTheIssue) {
    Bom(1, made, 1, {{input, 1}});
    co.exec(
        kTrn,
        "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, ActId, PrdId, Qty) VALUES (1, 1, ?, 85, 0, ?, 5)",
        {scope.oldId, input});
    std::vector<Shortfall> found;
    {
        // Calls the save directly, since Save would commit. The transaction leaves the block
        // uncommitted, which undoes the rows written to work out the stock.
        db::Transaction t(Ctx().cnTrn);
        DispatchAutoKeys keys;
        SaveDispatchAutoDocs(Ctx().cnTrn, Ctx().cnMst, scope, Dispatch(50),
                             {{.srNo = 1, .prdId = made, .qty = 4}, {.srNo = 2, .prdId = made, .qty = 3}},
                             "2", keys, &found);
    }
    // Of 5 in stock the first line takes 4, which leaves 1 against the 3 of the second. Passing
    // the list gathers the shortfall and lets the save run on.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].stock, 1);
    EXPECT_DOUBLE_EQ(found[0].qty, 3);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0) << "rolled back";
}

}  // namespace
