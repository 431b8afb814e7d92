// The dispatch for processing's bill, line rules, stock checks and delete on the company's files.
#include "stores/DispatchProcess.h"
#include "tests/stores/DispatchCompany.h"

using namespace stores;

namespace {

class ProcessUnits : public DispatchCompany {
protected:
    ProcessUnits() {
        // Rod (three decimals, factor 2) counts kg as its second unit; nut (two decimals) nos, factor 4.
        co.exec(kMst, "UPDATE PrdMst SET Unit2Id = ? WHERE PrdId = ?", {kg, rod});
        co.exec(kMst, "UPDATE PrdMst SET Unit2Id = ?, UnitConv = 4 WHERE PrdId = ?", {nos, nut});
        Bill(3, rod, 1, {{nut, 0.333, 0}, {rod, 1.5, 20}});
    }
    struct Input {
        long prd;
        double qty, rate;
    };
    void Bill(long key, long output, double opQty, std::vector<Input> inputs) {
        co.exec(
            kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocPref, DocNo, DocDate, OPPrdId, OpQty) VALUES (?, ?, "
            "0, 'B', ?, ?, ?, ?)",
            {key, Ctx().intNewId, key, Day(6, 1), output, opQty});
        // Stored backwards: the lines come in their bill order all the same.
        for (int sr = static_cast<int>(inputs.size()); sr >= 1; --sr) {
            const Input& in = inputs[static_cast<std::size_t>(sr) - 1];
            co.exec(kMst,
                    "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (?, ?, "
                    "?, ?, ?, "
                    "?, ?)",
                    {key * 10 + sr, key, sr, in.prd, in.qty, kg, in.rate});
        }
    }
    static DispatchLine Line(long prd, double qty, double rate = 10) {
        DispatchLine l;
        l.prdId = prd;
        l.prdName = "Steel Nut";
        l.qty = qty;
        l.rate = rate;
        l.amount = qty * rate;
        l.decimals = 2;
        return l;
    }
    Dispatch Typed(std::vector<DispatchLine> lines, int docId = kDispatchProcess) {
        Dispatch d;
        d.head = {.docId = docId, .docPref = "P", .docNo = 1, .docDate = Day(6, 20), .partyId = customer};
        for (std::size_t i = 0; i < lines.size(); ++i) lines[i].srNo = static_cast<long>(i) + 1;
        d.lines = std::move(lines);
        return d;
    }
    DispatchSwitches Switches(int docId) { return ProcessSwitches(files(), Ctx().cnSys, scope(), docId); }
    double Averaged(long prd) {
        return co.value(kTrn, "SELECT COALESCE(SUM(BalQty), 0) FROM WTRate WHERE PrdId = ?", {prd})
            .ToDouble();
    }
    static bool Yes(const document::Refusal&) { return true; }
    static bool No(const document::Refusal&) { return false; }
};

TEST_F(ProcessUnits, BillInputsBecomeLinesAndFollowTheOutputQuantity) {
    Dispatch d = Typed({Line(nut, 9)});
    BomBlock block;
    ASSERT_TRUE(TakeDispatchBom(files(), 3, Day(6, 20), d, block));
    EXPECT_EQ(d.bom.bomId, 3);
    EXPECT_EQ(d.bom.prdId, rod);
    EXPECT_EQ(d.bom.unit, "1");  // an empty unit flag counts as the first unit
    EXPECT_EQ(block.bomNo, "B3");
    EXPECT_EQ(block.outputName, "Brass Rod");
    EXPECT_EQ(block.conv, 2);
    EXPECT_EQ(d.bom.qty2, 2);
    // The typed line is gone; the inputs in bill order, a rate of 0 laid in as 1.
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ(d.lines[0].prdId, nut);
    EXPECT_EQ(d.lines[0].srNo, 1);
    EXPECT_EQ(d.lines[0].rate, 1);
    EXPECT_DOUBLE_EQ(d.lines[0].amount, 0.33);
    EXPECT_EQ(d.lines[0].pending, 0.333);
    EXPECT_EQ(d.lines[0].unitConv, 4);
    EXPECT_EQ(d.lines[1].rate, 20);

    RescaleDispatch(d, block, 25);
    EXPECT_DOUBLE_EQ(d.lines[0].qty, 8.33);  // 8.325 at the nut's two decimals
    EXPECT_DOUBLE_EQ(d.lines[0].qty2, 33.32);
    EXPECT_DOUBLE_EQ(d.lines[1].qty, 37.5);
    EXPECT_DOUBLE_EQ(d.lines[1].amount, 750);
    EXPECT_DOUBLE_EQ(d.lines[1].qty2, 75);
    EXPECT_DOUBLE_EQ(d.bom.qty2, 50);

    // A second bill replaces the first; a bill of output 0 rescales nothing.
    Bill(4, nut, 0, {{rod, 2, 5}});
    ASSERT_TRUE(TakeDispatchBom(files(), 4, Day(6, 20), d, block));
    ASSERT_EQ(d.lines.size(), 1u);
    RescaleDispatch(d, block, 25);
    EXPECT_EQ(d.lines[0].qty, 2);
    EXPECT_EQ(d.bom.qty, 25);

    // A bill that is gone or has no input leaves the dispatch as it was.
    co.exec(kMst, "INSERT INTO BOM1 (BOM1Id, NewID, OPPrdId, OpQty) VALUES (5, ?, ?, 1)",
            {Ctx().intNewId, rod});
    const Dispatch before = d;
    EXPECT_FALSE(TakeDispatchBom(files(), 5, Day(6, 20), d, block));
    EXPECT_FALSE(TakeDispatchBom(files(), 99, Day(6, 20), d, block));
    EXPECT_EQ(d, before);
}

TEST_F(ProcessUnits, LineRulesInTwoUnits) {
    DispatchLine l = Line(nut, 1, 3);
    l.unitConv = 4;
    // Second unit 10 with factor 4: Yes makes the first 2.50, No leaves it.
    EXPECT_FALSE(PutProcessQty2(l, 10, true, false));
    EXPECT_EQ(l.qty, 2.5);
    EXPECT_EQ(l.amount, 7.5);
    l = Line(nut, 1, 3);
    l.unitConv = 4;
    EXPECT_FALSE(PutProcessQty2(l, 10, false, false));
    EXPECT_EQ(l.qty, 1);
    EXPECT_EQ(l.qty2, 10);
    // Factor 0: the typed second quantity stands alone.
    l.unitConv = 0;
    EXPECT_FALSE(PutProcessQty2(l, 7, true, false));
    EXPECT_EQ(l.qty, 1);
    EXPECT_EQ(l.qty2, 7);
    // A drawn line stays within its balance in either unit.
    l = Line(nut, 1, 3);
    l.unitConv = 4;
    l.pending = 2;
    const auto over = PutProcessQty2(l, 10, true, true);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->text, "Sorry, Quantity is becoming more than balance after conversion.");
    EXPECT_EQ(PutProcessQty(l, 3, true)->text, "Quantity can not be more than balance quantity.");
    EXPECT_FALSE(PutProcessQty(l, 2, true));
    EXPECT_EQ(l.qty2, 8);

    // A zero rate only where the kind does not ask for rates; only a negative amount stops the row.
    EXPECT_TRUE(PutProcessRate(l, 0, 1));
    EXPECT_FALSE(PutProcessRate(l, 0, 2));
    EXPECT_EQ(l.amount, 0);
    EXPECT_FALSE(CheckProcessLine(l, false));
    l.amount = -1;
    EXPECT_EQ(CheckProcessLine(l, false)->text, "Amount should not be zero.");
}

TEST_F(ProcessUnits, TheStockControlOfTheKind) {
    Options('1');
    Move(1, nut, 10, Day(6, 1));
    const auto typed = CheckTypedIssue(Switches(kDispatchProcess), 10, 11, No);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text, "The quantity you are issueing is more than balance Quantity 10.00");
    EXPECT_EQ(typed->title, std::string("Stock control message"));
    EXPECT_FALSE(CheckTypedIssue(Switches(kDispatchProcess), 10, 10, No));
    EXPECT_FALSE(CheckTypedIssue(Switches(kVendorStock), 10, 11, No));
    EXPECT_EQ(
        CheckConvertedIssue(Switches(kDispatchProcess), 10, 12.5, No)->text,
        "Sorry, pressently quantity in stock is 10.00 and quantity after conversion is 12.50, hence can not "
        "be issued!");

    // Before the save: each line against what the earlier lines of its product left.
    const auto beyond = CheckProcessStock(files(), scope(), Typed({Line(nut, 6), Line(nut, 5)}),
                                          Switches(kDispatchProcess), No);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->line, 2);
    EXPECT_EQ(beyond->text,
              "Sorry, In 2 row for product Steel Nut  quantity in stock is 4.00 and quantity entered is "
              "5.00, hence "
              "can not be issued!");
    EXPECT_FALSE(CheckProcessStock(files(), scope(), Typed({Line(nut, 11)}, kVendorStock),
                                   Switches(kVendorStock), No));

    // Option 2 asks, for the typed quantity and again before the save.
    Options('2');
    std::vector<std::string> asked;
    const auto yes = [&](const document::Refusal& q) {
        asked.push_back(q.text);
        return true;
    };
    EXPECT_FALSE(CheckTypedIssue(Switches(kDispatchProcess), 10, 11, yes));
    EXPECT_FALSE(
        CheckProcessStock(files(), scope(), Typed({Line(nut, 11)}), Switches(kDispatchProcess), yes));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(
        asked[0],
        "The quantity you are issueing is more than balance Quantity 10.00\rDo you want to allow negatie "
        "quantity?");
    EXPECT_EQ(asked[1].substr(0, 31), "In 1 row for product Steel Nut ");

    // An edited dispatch that took the last 10 gets its own issue back.
    Options('1');
    Dispatch all = Typed({Line(nut, 10)});
    all.head.isNew = true;
    const Dispatch saved = SaveDispatch(files(), scope(), all, Switches(kDispatchProcess));
    const auto reopened = LoadDispatch(files(), scope(), saved.head.key);
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(CheckProcessStock(files(), scope(), *reopened, Switches(kDispatchProcess), No));
}

TEST_F(ProcessUnits, ChecksAskOnlyForWhatTheKindShows) {
    Dispatch d = Typed({Line(nut, 1, 0)});
    d.lines[0].amount = 0;
    EXPECT_EQ(CheckDispatch(files(), scope(), d, ProcessChecks(kDispatchProcess, 1), true, {}, No)->text,
              "Enter Order No.");
    d.orderNo = d.lrNo = d.vehNo = d.transport = d.remark = "x";
    EXPECT_EQ(CheckDispatch(files(), scope(), d, ProcessChecks(kDispatchProcess, 1), true, {}, No)->text,
              "Enter Packing Nos.");
    d.lines[0].unitId = nos;
    // The opening stock hides the papers and the packs: only the rate is left to refuse.
    Dispatch v = d;
    v.head.docId = kVendorStock;
    v.orderNo = v.lrNo = v.vehNo = v.transport = "";
    EXPECT_EQ(CheckDispatch(files(), scope(), v, ProcessChecks(kVendorStock, 1), true, {}, No)->text,
              "Rate and Amount should not be zero");
    EXPECT_FALSE(CheckDispatch(files(), scope(), v, ProcessChecks(kVendorStock, 2), true, {}, No));
    v.remark.clear();
    EXPECT_EQ(CheckDispatch(files(), scope(), v, ProcessChecks(kVendorStock, 2), true, {}, No)->text,
              "Enter document remark.");
}

TEST_F(ProcessUnits, AnEditOrADeleteGivesTheIssueBackToTheAverages) {
    Move(1, nut, 20, Day(6, 1));
    Move(1, rod, 20, Day(6, 1));
    const double nutBefore = Averaged(nut), rodBefore = Averaged(rod);
    Dispatch d = Typed({Line(nut, 4), Line(rod, 3)});
    d.head.isNew = true;
    const Dispatch saved = SaveDispatch(files(), scope(), d, Switches(kDispatchProcess));
    EXPECT_EQ(Averaged(nut), nutBefore - 4);

    // A line removed while editing goes back at the save.
    auto edited = LoadDispatch(files(), scope(), saved.head.key);
    ASSERT_TRUE(edited);
    edited->lines.pop_back();
    SaveDispatch(files(), scope(), *edited, Switches(kDispatchProcess));
    EXPECT_EQ(Averaged(rod), rodBefore);
    EXPECT_EQ(Averaged(nut), nutBefore - 4);

    // A failing delete leaves everything; a delete gives the day its balance back.
    co.exec(kTrn, "ALTER TABLE WTRate RENAME TO WTRateAway");
    EXPECT_ANY_THROW(DeleteProcessDispatch(files(), scope(), saved.head.key));
    co.exec(kTrn, "ALTER TABLE WTRateAway RENAME TO WTRate");
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SPDet WHERE SPId = " + std::to_string(saved.head.key)), 1);
    DeleteProcessDispatch(files(), scope(), saved.head.key);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP"), 0);
    EXPECT_EQ(Averaged(nut), nutBefore);
}

}  // namespace
