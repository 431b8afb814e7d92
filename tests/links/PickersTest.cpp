// Loading lines from a link as a document window does: the link picker, then
// the pending-line picker, whose Done hands the ticked lines to the window's
// ShowGrid.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "rules/Links.h"
#include "tests/links/LinkCompany.h"

using namespace ui;
using Sel = frmPrdOrdSel;

namespace {

// A document window with a "Load from Link" button, as the entry windows have.
class frmLinkedDoc : public Form, public LinkCaller {
public:
    frmLinkedDoc() : Form("frmLinkedDoc") {
        // LoadFromLink shows its pickers modally, so by the time it returns ShowGrid has already
        // run if Done was clicked. That is why linked can be worked out from taken on the next
        // statement.
        cmdLoad.Click = [this] {
            link = LoadFromLink(*this, 1, 128, party, date);
            linked = !taken.empty();
        };
        SetLayout(layout::Column({layout::Item(cmdLoad)}));
    }
    KV_CONTROL(CommandButton, cmdLoad, "Load from &Link");

    // Reads the picker's selection grid while the picker is still handing over. Row 0 is the
    // heading, so an empty grid has Rows() of 1 and the loop does nothing. seen is rebuilt on each
    // call, but taken only grows, so a test that loads twice clears taken itself in between.
    void ShowGrid(ProgressBar& Pg) override {
        (void)Pg;
        ++calls;
        const FlexGrid& sel = Get<frmPrdOrdSel>("frmPrdOrdSel").ArrSelPrd;
        seen.clear();
        for (int r = 1; r < sel.Rows(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < Sel::selCount; ++c) row.push_back(sel.TextMatrix(r, c));
            seen.push_back(row);
            if (row[Sel::selTicked] == "1") taken.push_back(row);
        }
    }

    long party = 0;
    kv::Date date;
    // Starts at -1 so that a test can tell "never asked" from 0, which is what LoadFromLink gives
    // back when no link was chosen.
    long link = -1;
    bool linked = false;
    int calls = 0;
    std::vector<std::vector<std::string>> seen, taken;  // every row of the selection grid, the ticked ones
};

class Pickers : public LinkCompany {
protected:
    // The members below are initialised before this body runs, so doc is already open here. The
    // tests rely on 10 May 2024 as the last day whose offers count, and move doc.date when they
    // need another.
    Pickers() {
        doc.party = party;
        doc.date = Day(2024, 5, 10);
    }

    // The link picker answered with Ok on its first definition.
    void TakeFirstLink() {
        // Only registers the answer; the dialog appears later, inside the click on cmdLoad. It
        // therefore has to be called before Load.
        co.dialogs.onModal("frmSearchLink",
                           [this](Form& f) { co.user.click(dynamic_cast<frmSearchLink&>(f).cmdDoc(0)); });
    }
    // Loads from the link, the pending-line picker driven by script.
    void Load(std::function<void(frmPrdOrdSel&)> script) {
        // The script is captured by value because it runs inside the click below. The click
        // returns after both pickers have closed, so checks placed after Load see the final state
        // of doc.
        co.dialogs.onModal("frmPrdOrdSel", [script](Form& f) { script(dynamic_cast<frmPrdOrdSel&>(f)); });
        co.user.click(doc.cmdLoad);
    }
    // Flattens a row into 15 cells, the item's own text followed by SubItems 1 to 14, so that one
    // comparison covers the whole row, hidden columns included.
    static std::vector<std::string> Item(const ListItem& item) {
        std::vector<std::string> cells{item.Text()};
        for (int c = 1; c <= 14; ++c) cells.push_back(item.SubItems(c));
        return cells;
    }

    // Declaration order matters: the products and the definition have to be in the company before
    // the window is opened. The definition's 128 must equal the kind that cmdLoad passes to
    // LoadFromLink, or the link picker would not list it.
    long sheet = AddProduct("MS Sheet", "S01");
    long rod = AddProduct("MS Rod", "R01");
    long def = AddDef("Order to dispatch", "2", 1, "1", 128);
    frmLinkedDoc& doc = co.open<frmLinkedDoc>();
};

}  // namespace

// An order offers 100; a dispatch of the first year draws 30; the second year
// carries 70; a dispatch of the second year draws 50: 20 are pending.
TEST_F(Pickers, TheBalanceOfACarriedOfferIsTheFirstOfferLessTheDrawingsOfBothYears) {
    SalesOrder(7, 7, Day(2024, 6, 1), {{sheet, 100, 5}});
    // The key is read while the first year is still open, as it is needed again below to fetch the
    // same offer from that year's file.
    const long first = OfferKey(def, "2", 7);
    Dispatch(def, 20, Day(2024, 7, 1), {{sheet, 30, 5, first}});

    AddSecondYear();
    // From here Ctx().cnTrn is the second year's file, so the first year's offer has to be read
    // over a connection of its own.
    OpenYear(2);
    db::Connection firstYear;
    firstYear.Open(co.path(TestCompany::kTrn));
    // The carried offer is a copy of the first year's row with a new key and the Carried mark. Its
    // other fields stay equal, which lets the two years' rows be recognised as one offer.
    auto carried = *rows::Load<rows::LnkNew1>(firstYear, first);
    carried.LnkNew1Id = 1;
    carried.Carried = 1;
    {
        db::Transaction t(Ctx().cnTrn);
        rows::Insert(Ctx().cnTrn, carried);
        // The carried line holds what the first year left open: 100 - 30 = 70, and 70 x 5 = 350.
        rows::Insert(
            Ctx().cnTrn,
            rows::LnkNew2{
                .LnkNew2Id = 1, .LnkNew1Id = 1, .SrNo = 1, .PrdId = sheet, .Qty = 70, .Rate = 5, .Amt = 350});
        t.Commit();
    }
    // Draws on key 1, the carried offer in this year's file, not on the key the offer had in the
    // first year.
    Dispatch(def, 5, Day(2025, 5, 1), {{sheet, 50, 5, 1}});

    doc.date = Day(2025, 5, 10);
    TakeFirstLink();
    Load([&](frmPrdOrdSel& p) {
        EXPECT_EQ(p.lblCustName.Caption(), "Bharat Steels");
        ASSERT_EQ(p.LvwLnkNew2.ListItems.Count(), 1);
        // The balance cell says 20.0000 while the later quantity cell keeps the carried line's own
        // 70, so the two must not be confused. The date and number are still those of the first
        // year's order.
        EXPECT_EQ(Item(p.LvwLnkNew2.ListItems(1)),
                  (std::vector<std::string>{"1", "S01", "MS Sheet", "20.0000", "5.00", std::to_string(sheet),
                                            "1", "1", "1", "70", "01/06/2024", "SO/7", "7", "0", "0"}));
        co.user.check(p.LvwLnkNew2.ListItems(1));
        co.user.click(p.CmdDone);
    });
    EXPECT_EQ(doc.link, def);
    ASSERT_EQ(doc.taken.size(), 1u);
    EXPECT_EQ(doc.taken[0][Sel::selQty], "20.0000");
    EXPECT_EQ(doc.taken[0][Sel::selLnkNew1Id], "1");
    EXPECT_TRUE(doc.linked);

    // The set form walks both year files the same way.
    LinkYears years(Ctx().cnSys2, Ctx().cnTrn);
    // Here the balance comes back as a map from product to quantity, and it has to agree with the
    // 20 that the picker showed.
    EXPECT_EQ(GetLinkQtys(def, 1, 1, "2", 7, 1, "SO/", 7, Day(2024, 6, 1), party, years),
              (std::map<std::int64_t, double>{{sheet, 20}}));
}

TEST_F(Pickers, OffersUpToTheDateAreListedOnceAProductWithTheirBalance) {
    // Order 7 of the document's day: the sheet on two lines, the rod overdrawn.
    SalesOrder(7, 7, Day(2024, 5, 10), {{sheet, 60, 5}, {rod, 10, 9}, {sheet, 40, 6}});
    const long o7 = OfferKey(def, "2", 7);
    Dispatch(def, 20, Day(2024, 5, 10), {{sheet, 30, 5, o7}, {rod, 12, 9, o7}});
    SalesOrder(8, 8, Day(2024, 5, 11), {{sheet, 5, 5}});  // the day after

    TakeFirstLink();
    Load([&](frmPrdOrdSel& p) {
        ASSERT_EQ(p.LvwLnkNew2.ListItems.Count(), 1);
        const std::string firstLine =
            Trn("SELECT min(LnkNew2Id) FROM LnkNew2 WHERE LnkNew1Id = ?", {o7}).ToString();
        EXPECT_EQ(Item(p.LvwLnkNew2.ListItems(1)),
                  (std::vector<std::string>{"1", "S01", "MS Sheet", "70.0000", "5.00", std::to_string(sheet),
                                            firstLine, std::to_string(o7), "1", "60", "10/05/2024", "SO/7",
                                            "7", "701", "1.5"}));
        EXPECT_TRUE(p.LvwLnkNew2.Enabled());
        co.user.tick(p.ChSelAll);
        co.user.click(p.CmdDone);
    });
    EXPECT_EQ(doc.calls, 1);
    ASSERT_EQ(doc.taken.size(), 1u);
    EXPECT_EQ(doc.taken[0], (std::vector<std::string>{std::to_string(sheet), "70.0000", "5.00",
                                                      doc.taken[0][Sel::selLnkNew2Id], std::to_string(o7),
                                                      "1", "1", "60", "701", "1.5"}));
    // Done also unloads the picker, so the next use starts with an empty selection grid.
    EXPECT_FALSE(Get<frmPrdOrdSel>("frmPrdOrdSel").Loaded());
}

TEST_F(Pickers, OnlyLinesTickedWhenDoneReachTheWindowAndCloseReachesNothing) {
    SalesOrder(7, 7, Day(2024, 5, 1), {{sheet, 60, 5}, {rod, 10, 9}});

    // Ticked, left, unticked: its row stays with 0 and the window skips it.
    TakeFirstLink();
    Load([&](frmPrdOrdSel& p) {
        co.user.check(p.LvwLnkNew2.ListItems(1));
        // Moving the focus away must neither add nor drop a gathered row: the grid still holds its
        // heading and the sheet.
        co.user.focus(p.CmdReset);
        EXPECT_EQ(p.ArrSelPrd.Rows(), 2);
        co.user.check(p.LvwLnkNew2.ListItems(1), false);
        co.user.check(p.LvwLnkNew2.ListItems(2));
        co.user.click(p.CmdDone);
    });
    // Two rows arrive, the sheet marked 0 and the rod marked 1. A window that ignored the mark
    // would load the unticked sheet as well.
    ASSERT_EQ(doc.seen.size(), 2u);
    EXPECT_EQ(doc.seen[0][Sel::selPrdId], std::to_string(sheet));
    EXPECT_EQ(doc.seen[0][Sel::selTicked], "0");
    ASSERT_EQ(doc.taken.size(), 1u);
    EXPECT_EQ(doc.taken[0][Sel::selPrdId], std::to_string(rod));
    EXPECT_EQ(Get<frmPrdOrdSel>("frmPrdOrdSel").Loaded(), false);

    // Reset, then Done: called with nothing ticked.
    doc.taken.clear();
    TakeFirstLink();
    Load([&](frmPrdOrdSel& p) {
        EXPECT_EQ(p.ArrSelPrd.Rows(), 1);  // each use starts afresh
        co.user.tick(p.ChSelAll);
        // The heading plus one row for each of the two products.
        EXPECT_EQ(p.ArrSelPrd.Rows(), 3);
        co.user.click(p.CmdReset);
        EXPECT_FALSE(p.LvwLnkNew2.ListItems(1).Checked());
        co.user.click(p.CmdDone);
    });
    // Done calls the window even with nothing selected. seen is empty rather than holding unticked
    // rows, because Reset clears the grid where unticking merely marks the row 0.
    EXPECT_EQ(doc.calls, 2);
    EXPECT_TRUE(doc.seen.empty());
    EXPECT_TRUE(doc.taken.empty());
    EXPECT_FALSE(doc.linked);

    // Close, or the close box: no call.
    for (bool closeBox : {false, true}) {
        // Both answers have to be registered again for each round, as every load shows both
        // pickers anew.
        TakeFirstLink();
        Load([&](frmPrdOrdSel& p) {
            co.user.check(p.LvwLnkNew2.ListItems(1));
            if (closeBox)
                co.user.close(p);
            else
                co.user.click(p.CmdClose);
        });
        EXPECT_EQ(doc.calls, 2);
    }
}

// An order saved before its definition existed wrote no offer: the picker says
// why it is not offered and what to do, counting only the party's orders up
// to the document's date.
TEST_F(Pickers, OrdersSavedBeforeTheirDefinitionAreToldWhyTheyAreNotOffered) {
    // The last argument, false, saves the order without writing an offer for it, as if the
    // definition had not been there yet.
    SalesOrder(7, 7, Day(2024, 5, 1), {{sheet, 60, 5}}, false);
    SalesOrder(8, 8, Day(2024, 6, 1), {{sheet, 60, 5}}, false);  // after the document's date
    // With 10 May only order 7 counts, giving the wording for one document. With 10 June order 8
    // of 1 June joins it, giving the plural wording with its count.
    for (const auto& [date, text] : std::vector<std::pair<kv::Date, std::string>>{
             {Day(2024, 5, 10),
              "No record found.\r\nOne document of this party was saved before this link was defined and "
              "is not offered. Open it and save it again to offer it."},
             {Day(2024, 6, 10),
              "No record found.\r\n2 documents of this party were saved before this link was defined and are "
              "not offered. Open each one and save it again to offer them."}}) {
        doc.date = date;
        TakeFirstLink();
        co.expectMsg(text);
        Load([&](frmPrdOrdSel& p) { co.user.click(p.CmdClose); });
    }
    EXPECT_EQ(doc.calls, 0);
}

TEST_F(Pickers, WithoutADefinitionOrAnOfferNothingCanBeLoaded) {
    SalesOrder(7, 7, Day(2024, 5, 1), {{sheet, 60, 5}});
    // Replaces the party on the window only. The order above still belongs to the fixture's party,
    // so this one has neither an offer nor an order to be told about.
    doc.party = co.addAccount("Laxmi Traders");  // has no offer
    TakeFirstLink();
    co.expectMsg("No record found.");
    Load([&](frmPrdOrdSel& p) {
        EXPECT_FALSE(p.LvwLnkNew2.Enabled());
        EXPECT_FALSE(p.CmdDone.Enabled());
        EXPECT_FALSE(p.CmdReset.Enabled());
        EXPECT_FALSE(p.ChSelAll.Enabled());
        co.user.click(p.CmdClose);
    });
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation Message");
    // The chosen link is reported even though nothing could be loaded from it. A caller has to
    // look at the lines it received, not at the link, to know whether anything was taken.
    EXPECT_EQ(doc.link, def);
    EXPECT_EQ(doc.calls, 0);

    // With no definitions left the link picker still opens after its message, with just the way
    // out usable. The pending-line picker never follows, so no answer for it is registered.
    co.exec(TestCompany::kMst, "DELETE FROM AgQDef");
    co.expectMsg("There is no Link defined for this document.");
    co.dialogs.onModal("frmSearchLink", [&](Form& f) {
        auto& s = dynamic_cast<frmSearchLink&>(f);
        EXPECT_FALSE(s.lvwDoc.Enabled());
        EXPECT_FALSE(s.cmdDoc(0).Enabled());
        co.user.click(s.cmdDoc(1));
    });
    co.user.click(doc.cmdLoad);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Search for Document");
    EXPECT_EQ(doc.link, 0);
    EXPECT_EQ(Ctx().lngSelId, 0);
}

TEST_F(Pickers, TheLinkPickerListsTheDefinitionsOfTheKindByNameAndClosingItChoosesNone) {
    const long beta = AddDef("Beta", "1", 1, "1", 128);
    // No document kind has the number 999, so this definition is listed with an empty second
    // column.
    const long alpha = AddDef("Alpha", "1", 999, "1", 128);
    AddDef("Aardvark", "2", 1, "1", 165);  // another next kind
    const long zeta = def;
    // Renaming the oldest definition to Zeta makes the order of creation Zeta, Beta, Alpha, the
    // reverse of the order by name.
    co.exec(TestCompany::kMst, "UPDATE AgQDef SET LinkName = 'Zeta' WHERE AgQDefId = ?", {zeta});
    auto run = [&](std::function<void(frmSearchLink&)> script) {
        // Starts from -1 so that a result of 0 shows the picker itself wrote "none chosen", and is
        // not a leftover.
        Ctx().lngSelId = -1;
        co.dialogs.onModal("frmSearchLink", [script](Form& f) { script(dynamic_cast<frmSearchLink&>(f)); });
        input::Run([] {
            auto& s = Get<frmSearchLink>("frmSearchLink");
            // The list is filled before Show, because a modal Show does not return until the
            // picker has closed.
            s.PopLinks(1, 128);
            s.Show(vbModal);
        });
        return Ctx().lngSelId;
    };
    auto names = [](const frmSearchLink& s) {
        std::string all;
        for (int i = 1; i <= s.lvwDoc.ListItems.Count(); ++i)
            all += s.lvwDoc.ListItems(i).Text() + "/" + s.lvwDoc.ListItems(i).SubItems(1) + ";";
        return all;
    };

    EXPECT_EQ(run([&](frmSearchLink& s) {
                  EXPECT_EQ(s.Caption(), "Select Link");
                  EXPECT_EQ(names(s), "Alpha/;Beta/Sales Order;Zeta/Sales Order;");
                  co.user.press(vbKeyReturn);  // Ok at once
              }),
              alpha);
    EXPECT_EQ(run([&](frmSearchLink& s) {
                  // Down moves the choice from Alpha to Beta. Sorting by the second column puts
                  // the blank first and leaves the two equal labels in place, so Ok must still
                  // give Beta.
                  co.user.pick(s.lvwDoc.ListItems(1));
                  co.user.press(vbKeyDown);
                  co.user.clickColumn(s.lvwDoc, 2);  // sorts; the choice stays
                  EXPECT_EQ(names(s), "Alpha/;Beta/Sales Order;Zeta/Sales Order;");
                  co.user.click(s.cmdDoc(0));
              }),
              beta);
    EXPECT_EQ(run([&](frmSearchLink& s) {
                  // A row is picked first, so that 0 can only mean that closing discards the
                  // choice.
                  co.user.pick(s.lvwDoc.ListItems(3));
                  co.user.close(s);
              }),
              0);
    EXPECT_EQ(run([&](frmSearchLink& s) {
                  co.user.pick(s.lvwDoc.ListItems(3));
                  co.user.press(vbKeyEscape);
              }),
              0);
    EXPECT_EQ(BaseDocLabel(172), "GRN for Process ");
}

// A schedule's key names the schedule: the base line is its order's line of the product.
TEST_F(Pickers, AScheduleOffersWithTheLineOfItsOrder) {
    // Order 3 shares its key with the schedule added below, which belongs to order 7. Taking the
    // schedule's key for an order's key would find this order's lines instead.
    SalesOrder(3, 3, Day(2024, 4, 20), {{rod, 5, 9}, {sheet, 1, 5}},
               false);  // an order with the schedule's key
    SalesOrder(7, 7, Day(2024, 5, 1), {{rod, 2, 9}, {sheet, 60, 5}}, false);
    Ctx().cnTrn.Execute(
        "INSERT INTO SPOrdSch (SpOrdSchId, SchNo, SPOrdId, DocId, SchDate) VALUES (3, 1, 7, 1, "
        "'2024-05-02')");
    Offer("3", 1, 3, 1, Day(2024, 5, 2), {{sheet, 25, 5}});

    TakeFirstLink();
    Load([&](frmPrdOrdSel& p) {
        ASSERT_EQ(p.LvwLnkNew2.ListItems.Count(), 1);
        EXPECT_EQ(p.LvwLnkNew2.ListItems(1).SubItems(Sel::lvBalQty), "25.0000");
        // The sheet is the second line of order 7, hence 702 and the rate 3, where a first line
        // gives 701 and 1.5.
        EXPECT_EQ(p.LvwLnkNew2.ListItems(1).SubItems(Sel::lvSpDetId), "702");
        EXPECT_EQ(p.LvwLnkNew2.ListItems(1).SubItems(Sel::lvAdd1Rate), "3");
        co.user.click(p.CmdClose);
    });
}

// A product whose balance cannot be worked out is left out with its box.
TEST_F(Pickers, AnUnknownBalanceIsNeverOffered) {
    SalesOrder(7, 7, Day(2024, 5, 1), {{sheet, 60, 5}});
    for (const char* year : {"../T19.sdb", "T19.sdb"}) {
        // Removes the row of the previous round, so that each file name is tried as the sole year
        // with this key.
        co.exec(TestCompany::kSys, "DELETE FROM OldMst WHERE OldId = 9");
        co.exec(TestCompany::kSys,
                "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) VALUES (9, 1, '2023-04-01', "
                "'2024-03-31', "
                "?)",
                {year});
        TakeFirstLink();
        co.expectMsgContaining("(Populating) ");
        Load([&](frmPrdOrdSel& p) {
            // The order has 60 open in the current year, yet nothing is listed: drawings in the
            // unreadable year might have used it up.
            EXPECT_EQ(p.LvwLnkNew2.ListItems.Count(), 0) << year;
            co.user.click(p.CmdClose);
        });
        EXPECT_EQ(co.dialogs.lastBox().Title, "Information message");
    }
}

TEST_F(Pickers, AnOfferWithoutLinesLeavesTheOthersLinesUsable) {
    SalesOrder(7, 7, Day(2024, 5, 1), {{sheet, 60, 5}});
    // An offer row with no lines under it. The picker has to pass over it and still list the sheet
    // of order 7.
    Offer("2", 1, 8, 8, Day(2024, 5, 2), {});
    TakeFirstLink();
    Load([&](frmPrdOrdSel& p) {
        ASSERT_EQ(p.LvwLnkNew2.ListItems.Count(), 1);
        co.user.check(p.LvwLnkNew2.ListItems(1));
        co.user.click(p.CmdDone);
    });
    EXPECT_EQ(doc.taken.size(), 1u);
}
