// The link rules that document saves call, on the rows they leave in the
// company's files.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "links/LinkBoxes.h"
#include "links/LinkCodes.h"
#include "rules/Links.h"
#include "tests/links/LinkCompany.h"

using namespace links;

namespace {

// Works on the link tables of the open year's file. LnkNew1 and LnkNew2 hold what a base document
// offers and its lines; LnkTrn1, LnkTrn2 and LnkTrn3 hold a drawing, its sources and its lines.
class LinkRows : public LinkCompany {
protected:
    // Reads the first column of the first row as a number, so it serves for min and max as well as
    // for count.
    long long Count(const std::string& sql, const db::Params& params = {}) {
        return Trn(sql, params).ToLong();
    }
    // The balance of one product of a sales order: offered less drawn. docNo is handed over twice,
    // once as the order's key and once as its number.
    double Pending(long agQDefId, long docNo, kv::Date date, long prdId, const char* pref = "SO/") {
        LinkYears years(Ctx().cnSys2, Ctx().cnTrn);
        // The orders here are keyed by their numbers.
        return GetLinkQty(agQDefId, 1, 1, "2", docNo, 1, pref, docNo, date, party, prdId, years);
    }
    long sheet = AddProduct("MS Sheet", "S01");
    long rod = AddProduct("MS Rod", "R01");
};

}  // namespace

TEST_F(LinkRows, AnOfferIsWrittenPerDefinitionOfTheKindAndRewrittenInPlace) {
    const long toDispatch = AddDef("Order to dispatch", "2", 1, "1", 128);
    const long toBill = AddDef("Order to bill", "2", 1, "1", 165);
    // Its base is the challan, not the order, so saving an order must write no offer under it.
    AddDef("Dispatch to bill", "1", 128, "1", 165);

    SalesOrder(7, 7, Day(2024, 5, 1), {{sheet, 10, 5}, {rod, 4, 2}});
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1"), 2);
    const long offer = OfferKey(toDispatch, "2", 7);
    // An assertion that ends the test, because the lines and the header below are loaded by this
    // key.
    ASSERT_GT(offer, 0);
    EXPECT_GT(OfferKey(toBill, "2", 7), 0);
    const auto lines = rows::LoadOf<rows::LnkNew2>(Ctx().cnTrn, offer);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].SrNo, 1);
    // The amount is worked out from the line: 10 at a rate of 5.
    EXPECT_EQ(lines[0].Amt, 50);
    EXPECT_EQ(lines[1].PrdId, rod);
    const auto head = rows::Load<rows::LnkNew1>(Ctx().cnTrn, offer);
    EXPECT_EQ(head->Carried, 0);
    EXPECT_EQ(head->LnkNew1FrDt, Day(2024, 5, 1));
    EXPECT_EQ(head->ActId, party);

    // Saved again with one line: the same offers, the lines replaced.
    Offer("2", 1, 7, 7, Day(2024, 5, 1), {{sheet, 6, 5}});
    EXPECT_EQ(OfferKey(toDispatch, "2", 7), offer);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 2);
    // The first save used keys 1 to 4, two lines under each of two definitions. The second deleted
    // those and wrote 5 and 6, so the least key left is 5.
    EXPECT_EQ(Count("SELECT min(LnkNew2Id) FROM LnkNew2"), 5);  // keys are never given twice

    // A kind that is no link's base offers nothing; a schedule offers under its order's definitions.
    links::LinkDoc issue{.docType = "1", .trnId = 9, .docId = 209, .docDate = Day(2024, 5, 2)};
    links::LinkDoc schedule{.docType = "3",
                            .trnId = 3,
                            .docId = 1,
                            .docDate = Day(2024, 5, 2),
                            .lines = {{.prdId = sheet, .qty = 2}}};
    db::Transaction t(Ctx().cnTrn);
    // The result is the number of offers written. No definition has kind 209 as its base, so it is
    // 0 and not an error.
    EXPECT_EQ(WriteOffer(Ctx().cnTrn, Ctx().cnMst, 1, 1, issue, Day(2024, 5, 2)), 0);
    // Both order definitions take the schedule, though its own type is 3 and theirs is 2.
    EXPECT_EQ(WriteOffer(Ctx().cnTrn, Ctx().cnMst, 1, 1, schedule, Day(2024, 5, 2)), 2);
    t.Commit();
    EXPECT_GT(OfferKey(toDispatch, "3", 3), 0);
}

TEST_F(LinkRows, ADrawingCopiesEachSourceOnceAndAReSaveDrawsAfresh) {
    const long def = AddDef("Order to dispatch", "2", 1, "1", 128);
    SalesOrder(7, 7, Day(2024, 5, 1), {{sheet, 10, 5}, {rod, 4, 2}});
    SalesOrder(8, 8, Day(2024, 5, 1), {{sheet, 5, 5}});
    // Both keys are fetched up front, so the lines below can name the order each of them draws
    // from.
    const long o7 = OfferKey(def, "2", 7), o8 = OfferKey(def, "2", 8);

    // Four lines from two orders: two draw on order 7, one on order 8, and the last names no
    // source.
    Dispatch(def, 20, Day(2024, 5, 3), {{sheet, 3, 5, o7}, {rod, 4, 2, o7}, {sheet, 5, 5, o8}, {rod, 1, 2}});
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE AgQDefId = ? AND TrnId = 20", {def}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3"), 3);  // the line of its own draws nothing
    // Key 1 is the copy of the first source drawn on, order 7. The copy repeats the order's type,
    // prefix and year.
    const auto copy = rows::Load<rows::LnkTrn2>(Ctx().cnTrn, 1);
    EXPECT_EQ(copy->TrnId, 7);
    EXPECT_EQ(copy->DocType, "2");
    EXPECT_EQ(copy->DocPref, "SO/");
    EXPECT_EQ(copy->OldId, 1);
    // Order 7 offered 10 of the sheet and 3 are drawn, so 7 remain; order 8 offered 5 and all are
    // drawn.
    EXPECT_EQ(Pending(def, 7, Day(2024, 5, 1), sheet), 7);
    EXPECT_EQ(Pending(def, 8, Day(2024, 5, 1), sheet), 0);

    // The same challan key again, now with one line. The rows of the first save must go, or its 3
    // and 5 would be counted on top of the new 2.
    Dispatch(def, 20, Day(2024, 5, 3), {{sheet, 2, 5, o7}});
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3"), 1);
    EXPECT_EQ(Pending(def, 7, Day(2024, 5, 1), sheet), 8);
    // Order 8 is no longer named by the challan, so its full 5 are pending again.
    EXPECT_EQ(Pending(def, 8, Day(2024, 5, 1), sheet), 5);
}

TEST_F(LinkRows, AVanishedSourceStopsTheSaveWhichShowsItsBoxAfterTheRollback) {
    const long def = AddDef("Order to dispatch", "2", 1, "1", 128);
    SalesOrder(7, 7, Day(2024, 5, 1), {{sheet, 10, 5}});
    const long o7 = OfferKey(def, "2", 7);
    // A save as the document windows write theirs: the box after the guard is gone.
    auto save = [&](long source) {
        links::LinkDoc doc{.docType = "1", .trnId = 20, .docId = 128, .docNo = 1, .docDate = Day(2024, 5, 3)};
        // The first line has a good source and the second the one passed in. A bad second source
        // must undo the whole drawing, not just its own line.
        doc.lines = {{.srNo = 1, .prdId = sheet, .qty = 1, .lnkNew1Id = o7},
                     {.srNo = 2, .prdId = sheet, .qty = 1, .lnkNew1Id = source}};
        try {
            // The guard lives inside the try block, so a throw destroys it, and rolls back, before
            // the catch is entered.
            db::Transaction t(Ctx().cnTrn);
            WriteDrawing(Ctx().cnTrn, 1, 1, def, doc);
            t.Commit();
            return true;
        } catch (const LinkSourceGone&) {
        }
        // Reached only after a failed save. The transaction has ended by now, so the file is not
        // held while the box waits for the user.
        ShowLinkSaveError();
        return false;
    };
    co.expectMsg("Can't Save. Some problem occured while saving.");
    // No offer has this key, so the second line's source counts as vanished.
    EXPECT_FALSE(save(o7 + 50));
    EXPECT_EQ(co.dialogs.lastBox().Title, "Save Error");
    // All three drawing tables are empty, so nothing of the good first line stayed either.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1") + Count("SELECT count(*) FROM LnkTrn2") +
                  Count("SELECT count(*) FROM LnkTrn3"),
              0);
    EXPECT_TRUE(save(o7));
    EXPECT_EQ(Count("SELECT max(LnkTrn1Id) FROM LnkTrn1"), 1);  // the failed save gave its key back
}

TEST_F(LinkRows, DeletingADrawingMakesItPendingAgainAndDeletingABaseTakesItsOffers) {
    const long def = AddDef("Order to dispatch", "2", 1, "1", 128);
    AddDef("Order to bill", "2", 1, "1", 165);
    SalesOrder(7, 7, Day(2024, 5, 1), {{sheet, 10, 5}, {rod, 4, 2}});
    SalesOrder(8, 8, Day(2024, 5, 1), {{sheet, 5, 5}});
    Dispatch(def, 20, Day(2024, 5, 3), {{sheet, 3, 5, OfferKey(def, "2", 7)}});
    // An offer carried from an earlier year whose order had the same key.
    Ctx().cnTrn.Execute(
        "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, Carried) VALUES (90, "
        "1, 9, ?, "
        "'2', 7, 1, 1)",
        {def});

    // The rules do not commit by themselves; the caller opens the transaction and commits it, as a
    // document save would.
    db::Transaction t(Ctx().cnTrn);
    DeleteDrawing(Ctx().cnTrn, 1, 1, "1", 20);
    t.Commit();
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1") + Count("SELECT count(*) FROM LnkTrn2") +
                  Count("SELECT count(*) FROM LnkTrn3"),
              0);
    // The 3 that were drawn are back, so the full 10 are pending.
    EXPECT_EQ(Pending(def, 7, Day(2024, 5, 1), sheet), 10);

    db::Transaction t2(Ctx().cnTrn);
    // The offers are picked by year as well as by type and key. Row 90 has the same type and key
    // but OldId 9, so it must stay.
    DeleteOffer(Ctx().cnTrn, 1, 1, "2", 7);
    t2.Commit();
    // Order 7 had an offer under each of the two definitions, and both must go.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE OldId = 1 AND TrnId = 7"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE LnkNew1Id = 90"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE TrnId = 8"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 2);  // order 8's line under each definition
}

// The balance counts only drawings dated on or after the base, and finds the
// base by its prefix in any case and blanks, its number and its date.
TEST_F(LinkRows, PendingFindsItsBaseAndCountsOnlyLaterDrawings) {
    const long def = AddDef("Order to dispatch", "2", 1, "1", 128);
    // The three challans that follow are dated a day before the order, on its day and a day after,
    // which puts the limit to the test.
    SalesOrder(7, 7, Day(2024, 5, 10), {{sheet, 100, 5}});
    const long o7 = OfferKey(def, "2", 7);
    Dispatch(def, 20, Day(2024, 5, 9), {{sheet, 10, 5, o7}});
    Dispatch(def, 21, Day(2024, 5, 10), {{sheet, 20, 5, o7}});
    Dispatch(def, 22, Day(2024, 5, 11), {{sheet, 95, 5, o7}});
    // 100 less 20 and 95 is -15. The 10 dated before the order are left out, or it would be -25,
    // and the balance is not cut off at zero.
    EXPECT_EQ(Pending(def, 7, Day(2024, 5, 10), sheet), -15);  // more drawn than offered
    EXPECT_EQ(Pending(def, 7, Day(2024, 5, 10), sheet, "  so/ "), -15);
    // A base that is not found gives 0, the same answer as for one drawn in full. The next two
    // lines show this for a date one day off and for a product that was not offered.
    EXPECT_EQ(Pending(def, 8, Day(2024, 5, 10), sheet), 0);
    EXPECT_EQ(Pending(def, 7, Day(2024, 5, 9), sheet), 0);
    EXPECT_EQ(Pending(def, 7, Day(2024, 5, 10), rod), 0);
}

TEST_F(LinkRows, ADrawnBaseIsEditedAndDeletedAsItsDefinitionsAllow) {
    const long def = AddDef("Order to dispatch", "2", 1, "1", 128);
    // It forbids both changes, so if it were wrongly asked about the order, the cases that allow a
    // change would fail.
    AddDef("Dispatch to bill", "1", 128, "1", 165, kNoEditNoDelete);  // another base kind
    SalesOrder(7, 7, Day(2024, 5, 1), {{sheet, 10, 5}});
    const std::string noEdit = "In Link defination it is defined that it can not be Edited.";
    const std::string noDelete = "In Link defination it is defined that it can not be Deleted.";
    // The BaseEdit value and the refusal expected for each change; nullopt means that the change
    // is allowed.
    struct Case {
        int baseEdit;
        std::optional<std::string> edit, del;
    };
    // The last case, 0, allows both changes just as kEditDelete does.
    const Case cases[] = {{kEditableNoDelete, std::nullopt, noDelete},
                          {kDeletableNoEdit, noEdit, std::nullopt},
                          {kEditDelete, std::nullopt, std::nullopt},
                          {kNoEditNoDelete, noEdit, noDelete},
                          {0, std::nullopt, std::nullopt}};
    auto refusal = [&](const char* docType, long trnId, BaseChange change) {
        return BaseChangeRefusal(Ctx().cnTrn, Ctx().cnMst, 1, docType, 1, trnId, change);
    };
    for (const Case& c : cases) {
        co.exec(TestCompany::kMst, "UPDATE AgQDef SET BaseEdit = ? WHERE AgQDefId = ?", {c.baseEdit, def});
        // Nothing drew on it yet: never checked.
        EXPECT_EQ(refusal("2", 7, BaseChange::Edit), std::nullopt);
        EXPECT_EQ(refusal("2", 7, BaseChange::Delete), std::nullopt);
    }
    // From here on the order is drawn on, and the same five settings are run again, now with
    // effect.
    Dispatch(def, 20, Day(2024, 5, 3), {{sheet, 3, 5, OfferKey(def, "2", 7)}});
    for (const Case& c : cases) {
        co.exec(TestCompany::kMst, "UPDATE AgQDef SET BaseEdit = ? WHERE AgQDefId = ?", {c.baseEdit, def});
        EXPECT_EQ(refusal("2", 7, BaseChange::Edit), c.edit) << c.baseEdit;
        EXPECT_EQ(refusal("2", 7, BaseChange::Delete), c.del) << c.baseEdit;
    }

    // The loop ended on 0, which allows everything, so the strictest setting is put back for the
    // message boxes.
    co.exec(TestCompany::kMst, "UPDATE AgQDef SET BaseEdit = ? WHERE AgQDefId = ?", {kNoEditNoDelete, def});
    co.expectMsg(noEdit);
    EXPECT_FALSE(CheckBaseChange(Ctx().cnTrn, Ctx().cnMst, 1, "2", 1, 7, BaseChange::Edit));
    // The two refusals differ in their icon: information for an edit, critical for a deletion.
    EXPECT_EQ(co.dialogs.lastBox().Icon, ui::vbInformation);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation Message");
    co.expectMsg(noDelete);
    EXPECT_FALSE(CheckBaseChange(Ctx().cnTrn, Ctx().cnMst, 1, "2", 1, 7, BaseChange::Delete));
    EXPECT_EQ(co.dialogs.lastBox().Icon, ui::vbCritical);

    // A schedule drawn on is held by its order's definitions.
    Ctx().cnTrn.Execute(
        "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (50, 1, ?, '3', 4)",
        {def});
    // The row was inserted directly with type 3, while the definition is for type 2. The refusal
    // shows that a schedule is looked up under its order's type.
    EXPECT_EQ(refusal("3", 4, BaseChange::Edit), noEdit);
}

TEST_F(LinkRows, TheFirstDefinitionOfTheNextKindSaysWhetherItMustComeFromALink) {
    // With no definition leading to the kind, nothing can be demanded.
    EXPECT_FALSE(IsNextDocCompulsory(Ctx().cnMst, 1, "1", 128));
    const long first = AddDef("Order to dispatch", "2", 1, "1", 128);
    // A second definition for the same next kind, also given "2". The cases that expect false hold
    // only because the first definition alone is asked.
    AddDef("Quotation to dispatch", "1", 77, "1", 128, 0, "2");
    // Only the leading 2 makes the link compulsory, whatever text follows it. Empty text and Null
    // both count as not compulsory.
    const struct {
        const char* ext1;
        bool compulsory;
    } cases[] = {{"2", true}, {"2 from a link", true}, {"1", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        // A null pointer has to be bound as a database Null, which is a different value from the
        // empty text of the case before.
        co.exec(TestCompany::kMst, "UPDATE AgQDef SET AgQDefExt1 = ? WHERE AgQDefId = ?",
                {c.ext1 ? db::Value(c.ext1) : db::Value(db::null), first});
        EXPECT_EQ(IsNextDocCompulsory(Ctx().cnMst, 1, "1", 128), c.compulsory) << (c.ext1 ? c.ext1 : "Null");
    }
    EXPECT_TRUE(IsNextDocCompulsory(Ctx().cnMst, 1, " 1", 128) ==
                IsNextDocCompulsory(Ctx().cnMst, 1, "1", 128));
}

TEST_F(LinkRows, ADefinitionIsInUseWhileTheOpenYearsFileHoldsItsRows) {
    const long def = AddDef("Order to dispatch", "2", 1, "1", 128);
    EXPECT_FALSE(IsLinkDefInUse(Ctx().cnTrn, def));
    EXPECT_FALSE(IsLinkDefInUse(Ctx().cnTrn, 0));
    // A row in any one of these tables is enough, so each is tried alone.
    for (const char* sql : {"INSERT INTO LnkNew1 (LnkNew1Id, AgQDefId) VALUES (1, ?)",
                            "INSERT INTO LnkTrn1 (LnkTrn1Id, AgQDefId) VALUES (1, ?)",
                            "INSERT INTO LnkTrn2 (LnkTrn2Id, AgQDefId) VALUES (1, ?)"}) {
        Ctx().cnTrn.Execute(sql, {def});
        EXPECT_TRUE(IsLinkDefInUse(Ctx().cnTrn, def)) << sql;
        // Emptied after every round, or the row of an earlier table would answer for the next one.
        for (const char* table : {"LnkNew1", "LnkTrn1", "LnkTrn2"})
            Ctx().cnTrn.Execute(std::string("DELETE FROM ") + table);
    }
    // Rows in another year's file do not hold it.
    AddSecondYear();
    OpenYear(2);
    Ctx().cnTrn.Execute("INSERT INTO LnkTrn2 (LnkTrn2Id, AgQDefId) VALUES (1, ?)", {def});
    EXPECT_TRUE(IsLinkDefInUse(Ctx().cnTrn, def));
    OpenYear(1);
    // The row written in year 2 is still there, but cnTrn now means the file of year 1, whose
    // tables were emptied above.
    EXPECT_FALSE(IsLinkDefInUse(Ctx().cnTrn, def));
}
