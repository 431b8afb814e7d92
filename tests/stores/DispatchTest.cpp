// The dispatch's units: the shared number series, numbering over it, the
// switches, the load, a line's rules and the stock control.
#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "rules/Stock.h"
#include "shell/UnitBoxes.h"
#include "stores/Dispatch.h"
#include "stores/DispatchSeries.h"
#include "tests/stores/DispatchCompany.h"

namespace {

using stores::DispatchLine;

// Fixture for the dispatch rules. Doc and Of build dispatches in memory and save nothing, so a
// test hands them straight to the checks, while saved dispatches, series ticks, options and stock
// movements go into the company's databases through the inherited helpers and are read back
// through files(), scope() and Ctx().
class Dispatches : public DispatchCompany {
protected:
    // Gives a sale dispatch dated 20 June. An sf1Id of 0 stands for a dispatch not yet saved;
    // another value names the stock issue that the check before the save must give back.
    stores::Dispatch Doc(std::vector<DispatchLine> lines, long sf1Id = 0) {
        stores::Dispatch d;
        d.head.docId = stores::kDispatchSale;
        d.head.docDate = Day(6, 20);
        d.lines = std::move(lines);
        d.sf1Id = sf1Id;
        return d;
    }
    // Sets product, name and quantity alone. Rate, loaded rate, pending balance and remark keep
    // their defaults, so a test that needs them puts them in afterwards.
    static DispatchLine Of(long prd, double qty, const std::string& name = "Brass Rod") {
        DispatchLine l;
        l.prdId = prd;
        l.prdName = name;
        l.qty = qty;
        return l;
    }
    // Counts the open company's rows alone; a row stored under another NewId does not change the
    // result.
    long SeriesRows() {
        return db::QueryKey(Ctx().cnSet, "SELECT COUNT(*) FROM GDNSr WHERE NewId = ?", {Ctx().intNewId});
    }
};

TEST_F(Dispatches, SeriesConditionsByTheTickedKinds) {
    const auto& cn = Ctx().cnSet;
    EXPECT_EQ(GetGDNSrCond(128, cn), "");
    EXPECT_EQ(GetGDNSrOthers(128, cn), "");

    Tick({128});
    EXPECT_EQ(GetGDNSrCond(128, cn), "DocId = 128");
    // 130 is not ticked, so its own condition is empty although 128 is in the series. The others'
    // condition does not depend on that: two lines down it still names 128 for 130.
    EXPECT_EQ(GetGDNSrCond(130, cn), "");
    EXPECT_EQ(GetGDNSrOthers(128, cn), "");
    EXPECT_EQ(GetGDNSrOthers(130, cn), "DocId = 128");

    Tick({128, 130});
    // The own condition includes the kind asked for, joined by "or"; the others' condition leaves
    // that kind out, so for 128 it is just 130.
    EXPECT_EQ(GetGDNSrCond(130, cn), "DocId = 128 or DocId = 130");
    EXPECT_EQ(GetGDNSrOthers(128, cn), "DocId = 130");
    // The issue to departments never belongs to the series but meets its numbers.
    EXPECT_EQ(GetGDNSrCond(209, cn), "");
    EXPECT_EQ(GetGDNSrOthers(209, cn), "DocId = 128 or DocId = 130");

    // Another company's rows stay out.
    co.exec(kSet, "INSERT INTO GDNSr (GDNSrId, NewId, GDNDocId) VALUES (90, ?, 173)", {Ctx().intNewId + 1});
    EXPECT_EQ(GetGDNSrOthers(128, cn), "DocId = 130");
}

TEST_F(Dispatches, SavingTheSameTicksWritesNothing) {
    Tick({128, 130});
    // Kept to tell an untouched table from one written again: rows inserted anew under higher keys
    // would raise the maximum even though the count stayed at 2.
    const long high = db::QueryKey(Ctx().cnSet, "SELECT MAX(GDNSrId) FROM GDNSr");
    Tick({128, 130});
    EXPECT_EQ(SeriesRows(), 2);
    EXPECT_EQ(db::QueryKey(Ctx().cnSet, "SELECT MAX(GDNSrId) FROM GDNSr"), high);
    db::Recordset rs;
    rs.Open(Ctx().cnSet, "SELECT GDNExt1, GDNExt2 FROM GDNSr WHERE GDNDocId = 130");
    EXPECT_EQ(rs[0].ToDouble(), 0);
    // The second extra column holds one blank, not an empty text, so a comparison with "" would
    // not match it.
    EXPECT_EQ(rs[1].ToString(), " ");
    // The ticks given replace the earlier set: 128 loses its row and 130 keeps its own.
    Tick({130});
    EXPECT_EQ(SeriesRows(), 1);
    EXPECT_FALSE(stores::InSeries(Ctx().cnSet, Ctx().intNewId, 128));
}

TEST_F(Dispatches, NumbersRunOverTheSharedSeries) {
    const auto f = files();
    const auto s = scope();
    // Under the empty prefix kind 130 now holds number 7 and the sale, kind 128, holds 3. The
    // expected numbers below follow from these two.
    Dispatched(1, 130, "", 7, {rod});
    Dispatched(2, stores::kDispatchSale, "", 3, {rod});

    // Not ticked: each kind numbers alone and takes any number of another kind.
    EXPECT_EQ(stores::NextDispatchNo(f, s, stores::kDispatchSale, ""), 4);
    EXPECT_EQ(stores::NextDispatchNo(f, s, stores::kIssueToDept, ""), 1);
    EXPECT_FALSE(stores::NumberInOtherKind(f, s, stores::kDispatchSale, "", 7));

    Tick({128, 130});
    // With both kinds ticked the highest number is 7, so the next is 8 instead of 4. A blank
    // prefix counts as the empty one, while prefix B has no numbers and starts at 1.
    EXPECT_EQ(stores::NextDispatchNo(f, s, stores::kDispatchSale, " "), 8);
    EXPECT_EQ(stores::NextDispatchNo(f, s, stores::kDispatchSale, "B"), 1);
    EXPECT_TRUE(stores::NumberInOtherKind(f, s, stores::kDispatchSale, "", 7));
    EXPECT_FALSE(stores::NumberInOtherKind(f, s, stores::kDispatchSale, "", 8));
    // Outside the series, the issue still meets the series' numbers.
    EXPECT_EQ(stores::NextDispatchNo(f, s, stores::kIssueToDept, ""), 1);
    EXPECT_TRUE(stores::NumberInOtherKind(f, s, stores::kIssueToDept, "", 3));
    // The own kind's dispatch is found by its number, never another kind's.
    EXPECT_EQ(stores::FindDispatch(f, s, stores::kDispatchSale, "", 3), 2);
    EXPECT_EQ(stores::FindDispatch(f, s, stores::kDispatchSale, "", 7), 0);
    // Typed values stay values.
    EXPECT_FALSE(stores::NumberInOtherKind(f, s, stores::kDispatchSale, "' OR 1=1 --", 7));
}

TEST_F(Dispatches, SwitchesFromTheCompanyOptions) {
    // One set of company options and the switches expected from it; set1 is the option text, stock
    // and rate are single option characters.
    struct Case {
        std::string set1;
        char stock, rate;
        std::string prodMode, negStock;
        int rateSrc;
    };
    // In these rows a set1 of two characters ending in 2 gives its first character as production
    // mode: "32" gives "3", but "31" gives "0". An empty set1 gives an empty mode and a blank
    // gives "0". The stock character passes through as negStock, and a rate character that is no
    // digit, such as B, gives source 0.
    for (const Case& c : std::vector<Case>{{"", '1', '7', "", "1", 7},
                                           {"22", '2', 'B', "2", "2", 0},
                                           {"32", '0', '5', "3", "0", 5},
                                           {"31", '1', '5', "0", "1", 5},
                                           {" ", '1', '5', "0", "1", 5}}) {
        SCOPED_TRACE(c.set1);
        Options(c.stock, c.rate, c.set1);
        const auto sw = stores::ReadSwitches(files(), Ctx().cnSys, scope());
        EXPECT_EQ(sw.prodMode, c.prodMode);
        EXPECT_EQ(sw.negStock, c.negStock);
        EXPECT_EQ(sw.rateSrc, c.rateSrc);
    }
    // Either switch alone turns the stock check off: production mode 3 although negStock is "1",
    // or negStock "0" although the mode is "0".
    EXPECT_FALSE((stores::DispatchSwitches{"3", "1", 0}.ChecksStock()));
    EXPECT_FALSE((stores::DispatchSwitches{"0", "0", 0}.ChecksStock()));
}

TEST_F(Dispatches, LoadsTheSavedDispatchWithItsDepartment) {
    Dispatched(4, stores::kIssueToDept, "I", 2, {rod, nut}, 2.5);
    const auto d = stores::LoadDispatch(files(), scope(), 4);
    ASSERT_TRUE(d);
    // For an issue to a department the party fields carry the department's key and code.
    EXPECT_EQ(d->head.partyId, 2);
    EXPECT_EQ(d->partyCode, "D2");
    EXPECT_EQ(d->invNo, "INV-3");
    EXPECT_EQ(d->orderNo, "SO-8");
    ASSERT_EQ(d->lines.size(), 2u);
    EXPECT_EQ(d->lines[1].prdName, "Steel Nut");
    EXPECT_EQ(d->lines[0].qty, 2.5);
    // Quantity 2.5 at rate 10 gives 25. The loaded rate starts equal to the saved rate, so that a
    // later change can be told by comparing the two.
    EXPECT_EQ(d->lines[0].amount, 25);
    EXPECT_EQ(d->lines[0].loadedRate, 10);
    EXPECT_EQ(d->lines[0].remark, "fragile");
    EXPECT_EQ(d->lines[0].removal, "worn");
    EXPECT_FALSE(stores::LoadDispatch(files(), scope(), 99));
}

TEST_F(Dispatches, AReturnLineLeftNeedsAQuantityAndForAChangedRateARemark) {
    // A zero rate is accepted here. A remark is needed just when the line is linked and its rate
    // differs from the loaded one: 9 against 7 is refused without a remark, 7 against 7 is not.
    const struct {
        double qty, rate, loadedRate;
        const char* remark;
        bool linked;
        const char* refusal;
    } cases[] = {
        {0, 0, 0, "", false, "Quantity should not be zero."},
        {5, 0, 0, "", false, nullptr},
        {5, 9, 7, "", true, "Please enter the remark."},
        {5, 9, 7, "", false, nullptr},
        {5, 9, 7, "new price", true, nullptr},
        {5, 7, 7, "", true, nullptr},
    };
    for (const auto& c : cases) {
        DispatchLine l = Of(rod, c.qty);
        l.rate = c.rate;
        l.loadedRate = c.loadedRate;
        l.remark = c.remark;
        const auto refusal = stores::CheckReturnLine(l, c.linked);
        // No refusal and a null expectation both become the empty text, so one comparison covers
        // both outcomes.
        EXPECT_EQ(refusal ? refusal->text : "", c.refusal ? c.refusal : "") << c.qty << " " << c.remark;
    }
    // A default line, into which no product was put, passes even when linked.
    EXPECT_EQ(stores::CheckReturnLine(DispatchLine{}, true), std::nullopt);
}

TEST_F(Dispatches, LineRatesAmountsAndTheRowCheck) {
    DispatchLine l = Of(rod, 8);
    // Rate and amount each work out the other from the quantity: 100 / 8 gives 12.5, and then rate
    // 10 gives 8 x 10 = 80.
    EXPECT_TRUE(stores::PutDispatchAmount(l, 100) == std::nullopt);
    EXPECT_EQ(l.rate, 12.5);
    EXPECT_TRUE(stores::PutDispatchRate(l, 10) == std::nullopt);
    EXPECT_EQ(l.amount, 80);
    // A refused rate leaves the line as it was, so the rate is still 10.
    EXPECT_TRUE(stores::PutDispatchRate(l, 0).has_value());
    EXPECT_EQ(l.rate, 10);

    DispatchLine none = Of(rod, 8);
    EXPECT_EQ(stores::CheckDispatchLine(none, false)->text, "Amount should not be zero.");
    EXPECT_EQ(stores::CheckDispatchLine(DispatchLine{}, false), std::nullopt);

    // Linked: a changed rate needs a remark; more than the base line's balance is refused.
    l.loadedRate = 9;
    // The line now has quantity 8 with a balance of 8, and rate 10 against a loaded rate of 9. It
    // passes unlinked, and linked it lacks just the remark.
    l.pending = 8;
    EXPECT_EQ(stores::CheckDispatchLine(l, false), std::nullopt);
    EXPECT_EQ(stores::CheckDispatchLine(l, true)->text, "Please enter the remark.");
    l.remark = "new price";
    EXPECT_EQ(stores::CheckDispatchLine(l, true), std::nullopt);
    EXPECT_EQ(stores::PutDispatchQty(l, 9, true)->text,
              "Quantity can not be more than balance quantity of its base document.");
    EXPECT_EQ(l.qty, 8);
    // The same 9 against a balance of 8 is accepted when the line is not linked, and the amount
    // follows: 9 x 10 = 90.
    EXPECT_TRUE(stores::PutDispatchQty(l, 9, false) == std::nullopt);
    EXPECT_EQ(l.amount, 90);
}

TEST_F(Dispatches, EntryCheckByTheStockControl) {
    std::vector<std::string> asked;
    // Makes a question handler that notes the text and gives a fixed answer. It writes to asked by
    // reference, so the texts of successive calls gather in one list.
    auto answer = [&](bool yes) {
        return [&asked, yes](const document::Refusal& q) {
            asked.push_back(q.text);
            return yes;
        };
    };
    const auto refused = stores::CheckIssueQty({"0", "1", 0}, "Brass Rod", 10, 12, answer(true));
    ASSERT_TRUE(refused);
    EXPECT_EQ(
        refused->text,
        "The stock of Brass Rod is 10.00 and you are trying to issue quantity is 12.\rCan not issue more "
        "than stock?");
    EXPECT_EQ(refused->title, "Stock control message");
    // Issuing exactly the stock, 10 of 10, is allowed; the refusal starts above it.
    EXPECT_TRUE(stores::CheckIssueQty({"0", "1", 0}, "Brass Rod", 10, 10, answer(true)) == std::nullopt);

    EXPECT_TRUE(stores::CheckIssueQty({"0", "2", 0}, "Brass Rod", 10, 12, answer(true)) == std::nullopt);
    // Three calls have been made and just the one with negStock "2" asked. Under "1" the handler
    // is not called, even though it would have said yes.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0],
              "The stock of  Brass Rod is 10.00 and you are trying to issue quantity is 12.\rDo you want to "
              "issue more than stock?");
    EXPECT_TRUE(stores::CheckIssueQty({"0", "2", 0}, "Brass Rod", 10, 12, answer(false)).has_value());
    EXPECT_TRUE(stores::CheckIssueQty({"3", "1", 0}, "Brass Rod", 10, 12, answer(false)) == std::nullopt);
}

TEST_F(Dispatches, StockBeforeTheSaveTakesOffEarlierLinesAndGivesBackItsOwnIssue) {
    Move(1, rod, 10, Day(6, 1));
    Move(1, nut, 3, Day(6, 1));
    const stores::DispatchSwitches refuse{"0", "1", 0}, ask{"0", "2", 0};
    // Handler for calls that must refuse or pass without asking; being called at all fails the
    // test.
    auto never = [](const document::Refusal&) -> bool {
        ADD_FAILURE() << "no question expected";
        return false;
    };
    EXPECT_EQ(stores::CheckStockBeforeSave(files(), scope(), Doc({Of(rod, 10)}), refuse, never),
              std::nullopt);

    // Two lines of 6 against 10: the second sees only 4.
    auto r = stores::CheckStockBeforeSave(files(), scope(), Doc({Of(rod, 6), Of(rod, 6)}), refuse, never);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->line, 2);
    EXPECT_EQ(
        r->text,
        "Sorry, In 2 row for product Brass Rod  quantity in stock is 4.00 and quantity entered is 6.00, "
        "hence can not be issued!");

    // An edited dispatch that took the last 10: its own issue is given back.
    const long sf1 = Move(stores::kDispatchSale, rod, 10, Day(6, 15));
    // The closing stock is 0 after the issue of 10, so the next check can pass only by adding that
    // issue back. Without the issue's key, the same line is refused further down.
    EXPECT_EQ(
        GetStock(Day(6, 20), Day(6, 20), rod, Ctx().cnTrn, "CL", static_cast<std::int16_t>(Ctx().intNewId),
                 static_cast<std::int16_t>(Ctx().intOldId), ShowNotice),
        0);
    EXPECT_EQ(stores::CheckStockBeforeSave(files(), scope(), Doc({Of(rod, 10)}, sf1), refuse, never),
              std::nullopt);
    EXPECT_TRUE(stores::CheckStockBeforeSave(files(), scope(), Doc({Of(rod, 10)}), refuse, never));

    // Asked per row over stock; No on the second stops there.
    std::vector<int> rows;
    // Notes the row asked about and says yes to the first question and no to the second, since the
    // list has one entry at the first call.
    auto yesThenNo = [&](const document::Refusal& q) {
        rows.push_back(q.line);
        return rows.size() == 1;
    };
    // With its own issue given back there are 10 rods. Row 1 takes 4 without a question, row 2
    // wants 5 nuts of 3 and is asked, and row 3 wants 7 rods of the 6 left and is asked. The No
    // returns row 3 with an empty text.
    r = stores::CheckStockBeforeSave(
        files(), scope(), Doc({Of(rod, 4), Of(nut, 5, "Steel Nut"), Of(rod, 7)}, sf1), ask, yesThenNo);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->line, 3);
    EXPECT_TRUE(r->text.empty());
    EXPECT_EQ(rows, (std::vector<int>{2, 3}));
    // Production mode 3 checks nothing.
    EXPECT_EQ(stores::CheckStockBeforeSave(files(), scope(), Doc({Of(rod, 60)}), {"3", "1", 0}, never),
              std::nullopt);
}

}  // namespace
