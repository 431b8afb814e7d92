/*
 * Drives the document search window the way an entry window would. The fixture writes four
 * documents and sets the kind to look for in the shared context; search then shows the form
 * modally, runs a script of clicks and keys inside it and returns the key the form left in that
 * context. A result of 0 means nothing was chosen. The tests cover which documents are listed, how
 * the columns sort, and which actions count as a choice.
 */
#include "rules/frmSearchDoc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Constants.h"
#include "rules/RulesForms.h"
#include "tests/rules/OpenYear.h"

namespace {

class SearchDoc : public OpenYear {
protected:
    void SetUp() override {
        OpenYear::SetUp();
        // The form is fetched by its name later, so it has to be registered before the first
        // search.
        RegisterRulesForms();
        const long party = co.addAccount("Ram Traders");
        // Numbers 10 and 9 of one prefix, 10 dated later; one of another
        // kind and one of another year.
        cnTrn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id) VALUES "
            "(1, 1, 1, 165, 'A', 10, '2024-05-01', ?), (2, 1, 1, 165, 'A', 9, '2024-04-15', 999), "
            "(3, 1, 1, 170, 'A', 1, '2024-04-02', ?), (4, 1, 2, 165, 'A', 1, '2025-04-02', ?)",
            {party, party, party});
        Ctx().intCurDocId = 165;
    }

    // Shows the search as an entry window does and gives what it answered.
    std::int32_t search(std::function<void(frmSearchDoc&)> script) {
        dialogs.onModal("frmSearchDoc", [script](ui::Form& f) { script(dynamic_cast<frmSearchDoc&>(f)); });
        co.user.show(ui::GetForm("frmSearchDoc"), ui::vbModal);
        return Ctx().lngSelId;
    }
    // List items count from 1. Subitem 0 stands for the item's own text, so column c of the list
    // is subitem c - 1.
    static std::vector<std::string> shown(const frmSearchDoc& f, int subItem) {
        std::vector<std::string> texts;
        for (int i = 1; i <= f.lvwDoc.ListItems.Count(); ++i) {
            const ui::ListItem& item = f.lvwDoc.ListItems(i);
            texts.push_back(subItem == 0 ? item.Text() : item.SubItems(subItem));
        }
        return texts;
    }
    using Texts = std::vector<std::string>;
};

// No document of kind 7 exists, so the list and OK are disabled. The 3 left by an earlier search
// must turn into 0, or the caller would open a document nobody chose.
TEST_F(SearchDoc, NoDocumentLeavesOnlyCancel) {
    Ctx().intCurDocId = 7;
    Ctx().lngSelId = 3;
    co.expectMsg("There is no Document.");
    EXPECT_EQ(search([this](frmSearchDoc& f) {
                  EXPECT_FALSE(f.lvwDoc.Enabled());
                  EXPECT_FALSE(f.cmdOk.Enabled());
                  co.user.click(f.cmdCancel);
              }),
              0);
    EXPECT_EQ(dialogs.lastBox().Title, "Search for Document");
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbInformation);
}

TEST_F(SearchDoc, ListsTheKindOfTheYearAndSortsByTheClickedColumn) {
    EXPECT_EQ(search([this](frmSearchDoc& f) {
                  EXPECT_EQ(f.Caption(), "Search for Document");
                  // The last two columns have no width and stay out of sight; subitem 3 carries
                  // the document's key, SPId.
                  const int widths[] = {1200, 1500, 4000, 0, 0};
                  for (int c = 1; c <= 5; ++c) EXPECT_EQ(f.lvwDoc.ColumnHeaders(c).Width, widths[c - 1]) << c;
                  EXPECT_EQ(shown(f, 0), (Texts{"A  9", "A  10"}));  // the numbers as numbers
                  EXPECT_EQ(shown(f, 1), (Texts{"15/Apr/2024", "01/May/2024"}));
                  EXPECT_EQ(shown(f, 2), (Texts{"", "Ram Traders"}));  // a party gone from the master
                  EXPECT_EQ(shown(f, 3), (Texts{"2", "1"}));

                  co.user.clickColumn(f.lvwDoc, 1);
                  // Compared as text, "A  10" comes before "A  9" because 1 sorts before 9.
                  EXPECT_EQ(shown(f, 0), (Texts{"A  10", "A  9"}));  // as text
                  // Sorting by party puts the document without a name first, which is number 9.
                  co.user.clickColumn(f.lvwDoc, 3);
                  EXPECT_EQ(shown(f, 0), (Texts{"A  9", "A  10"}));
                  co.user.clickColumn(f.lvwDoc, 1);
                  // "01/May" reads before "15/Apr", but the dates sort as dates.
                  co.user.clickColumn(f.lvwDoc, 2);
                  EXPECT_EQ(shown(f, 1), (Texts{"15/Apr/2024", "01/May/2024"}));
                  // This leaves number 10, key 1, at the top. OK still answers 2, the key of the
                  // document listed first when the window opened.
                  co.user.clickColumn(f.lvwDoc, 1);
                  co.user.click(f.cmdOk);
              }),
              2)
        << "OK without a click gives the first document listed, whatever the sorting since";
}

// For this kind the party comes from Act2Id. Act1Id holds 3 here, so a list that read that column
// would not show the supplier.
TEST_F(SearchDoc, TradingPurchaseVouchersListTheirSupplier) {
    const long supplier = co.addAccount("Shyam Suppliers", 5);
    cnTrn.Execute(
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, Act2Id) VALUES "
        "(5, 1, 1, 1, 'RG', 1, '2024-05-01', 3, ?)",
        {supplier});
    Ctx().intCurDocId = 1;
    search([this](frmSearchDoc& f) {
        EXPECT_EQ(shown(f, 2), (Texts{"Shyam Suppliers"}));
        co.user.click(f.cmdCancel);
    });
}

// Item 1 has key 2 and item 2 has key 1. Picking the first and pressing Down therefore answers 1,
// and picking the second and pressing Home answers 2.
TEST_F(SearchDoc, OnlyAClickOrAMovingKeyChooses) {
    EXPECT_EQ(search([this](frmSearchDoc& f) {
                  co.user.pick(f.lvwDoc.ListItems(1));
                  co.user.press(ui::vbKeyDown);
                  co.user.click(f.cmdOk);
              }),
              1);
    EXPECT_EQ(search([this](frmSearchDoc& f) {
                  co.user.pick(f.lvwDoc.ListItems(2));
                  co.user.press(ui::vbKeyHome);
                  co.user.press('A');  // may move the selection, chooses nothing
                  co.user.click(f.cmdOk);
              }),
              2);
    EXPECT_EQ(search([this](frmSearchDoc& f) {
                  co.user.pick(f.lvwDoc.ListItems(2));
                  co.user.click(f.cmdCancel);
              }),
              0);
    // Esc presses Cancel.
    Ctx().lngSelId = 42;
    EXPECT_EQ(search([this](frmSearchDoc& f) {
                  co.user.pick(f.lvwDoc.ListItems(2));
                  co.user.press(ui::vbKeyEscape);
                  EXPECT_FALSE(f.Loaded());
              }),
              0);
    // The close box cancels too: no caller acts on an earlier choice.
    Ctx().lngSelId = 42;
    EXPECT_EQ(search([this](frmSearchDoc& f) {
                  co.user.pick(f.lvwDoc.ListItems(2));
                  co.user.close(f);
              }),
              0);
    EXPECT_TRUE(dialogs.boxes().empty());
}

}  // namespace
