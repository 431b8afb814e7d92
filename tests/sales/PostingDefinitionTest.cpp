// Posting definitions kept per kind and effective date, and the one in force
// for an invoice's day.
#include "rules/Accounts.h"
#include "sales/PostingDefinition.h"
#include "tests/sales/InSales.h"

using namespace sales;

// Checks that posting definitions saved in the settings file are found again by document kind and
// day, first through direct calls and then through the frmActSetKest window. Saving yields the key
// of a TaxSet1 header whose accounts lie in TaxSet2. InForce picks a header for a day, and
// ComponentLedger reads one account under that key. In the window tests each expected message and
// each handler for a modal form has to be set up before the click that brings it up.
class PostingDefinitions : public InSales {
protected:
    DefinitionScope Scope() const { return {1, Ctx().intOldId}; }
    long Save(int docId, const kv::Date& day, const DefinitionChoice& c) {
        return SaveDefinition(Ctx().cnSet, Scope(), docId, day, c);
    }
    // Positions in a DefinitionChoice. ComponentLedger takes Posting values instead, so the two
    // must not be mixed.
    static constexpr std::size_t kVat = 0, kCst = 1, kIns = 13;
    // Gives the header's key, or 0 when no definition has started by that day. The old id and the
    // kind are narrowed to 16 bits and must fit.
    long InForce(const kv::Date& day, int docId = kSalesInvoice) {
        return static_cast<long>(PostingDefinitionInForce(Ctx().cnSet, 1,
                                                          static_cast<std::int16_t>(Ctx().intOldId),
                                                          static_cast<std::int16_t>(docId), day));
    }
};

TEST_F(PostingDefinitions, TheLatestOnOrBeforeTheDayIsInForce) {
    DefinitionChoice c{};
    c[kVat] = 31;
    const long april = Save(kSalesInvoice, Day(2024, 4, 1), c);
    c[kVat] = 32;
    const long october = Save(kSalesInvoice, Day(2024, 10, 1), c);
    // Dated before the April definition on purpose: if kinds were mixed, the lookup for 31 March
    // below would find this one instead of 0.
    Save(170, Day(2024, 3, 1), c);  // another kind is never used
    EXPECT_EQ(InForce(Day(2024, 9, 30)), april);
    EXPECT_EQ(InForce(Day(2024, 10, 1)), october);
    EXPECT_EQ(InForce(Day(2024, 3, 31)), 0);
    EXPECT_EQ(ComponentLedger(Ctx().cnSet, april, Posting::Vat), 31);
    // Insurance is kept and read under its one code.
    c[kIns] = 40;
    // The same kind and day as the October save, so its header is used again: the insurance is
    // read under the old key and the count of headers stays at 2.
    Save(kSalesInvoice, Day(2024, 10, 1), c);
    EXPECT_EQ(ComponentLedger(Ctx().cnSet, october, Posting::Insurance), 40);
    EXPECT_EQ(Count(kSet, "SELECT count(*) FROM TaxSet1 WHERE DocId = 165"), 2);
}

TEST_F(PostingDefinitions, NoneDeletesVatButKeepsCstAndAllNoneLeavesAHeaderOnly) {
    DefinitionChoice c{};
    c[kVat] = 31;
    c[kCst] = 33;
    const long def = Save(kSalesInvoice, Day(2024, 4, 1), c);
    // Zero stands for "None" chosen in the list. Saved over the same day, it removes the VAT
    // account but leaves the CST account at 33.
    c[kVat] = 0;
    c[kCst] = 0;
    Save(kSalesInvoice, Day(2024, 4, 1), c);
    EXPECT_EQ(ComponentLedger(Ctx().cnSet, def, Posting::Vat), 0);
    EXPECT_EQ(ComponentLedger(Ctx().cnSet, def, Posting::Cst), 33);
    const auto shown = DefinitionOfDay(Ctx().cnSet, Scope(), kSalesInvoice, Day(2024, 4, 1));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->accounts[kCst], 33);
    EXPECT_FALSE(shown->accounts[kVat]);
    // DefinitionOfDay wants the exact day, so 2 April finds nothing, although the definition of 1
    // April is in force then.
    EXPECT_FALSE(DefinitionOfDay(Ctx().cnSet, Scope(), kSalesInvoice, Day(2024, 4, 2)));

    DefinitionChoice none{};
    none[kVat] = 0;
    const long bare = Save(kSalesInvoice, Day(2024, 5, 1), none);
    // A header without accounts counts as no definition for DefinitionOfDay, yet InForce still
    // returns it. From 1 May on, the accounts of 1 April therefore no longer apply.
    EXPECT_EQ(Count(kSet, "SELECT count(*) FROM TaxSet2 WHERE TaxSet1Id = ?", {bare}), 0);
    EXPECT_FALSE(DefinitionOfDay(Ctx().cnSet, Scope(), kSalesInvoice, Day(2024, 5, 1)));
    EXPECT_EQ(InForce(Day(2024, 6, 1)), bare);  // hides the older one
    EXPECT_EQ(ListDefinitions(Ctx().cnSet, Scope()).size(), 2u);
}

// The window walked from its menu item.
#include "platform/ui/Menu.h"
#include "sales/frmActSetKest.h"
#include "shell/MDIKest.h"

TEST_F(PostingDefinitions, TheWindowSavesShowsAndFindsADefinition) {
    auto& user = co.user;
    user.menu(*MainWindow().Menu("mnuActPost2"));
    auto* f = dynamic_cast<frmActSetKest*>(ui::ActiveForm());
    // Stops the test here if the menu opened some other form, since f is used from now on.
    ASSERT_NE(f, nullptr);
    co.expectMsg(
        "You had not select and of the above accounts. Pleas select the accounts then click 'Save' button");
    user.click(f->cmdSave);
    co.expectMsg("Please select any of the document.");
    user.click(f->cmdShow);

    // The trailing blank belongs to the text of the list entry.
    user.choose(f->cboDocId, "Sales invoice ");
    user.date(f->DTPDate, Day(2024, 4, 1));
    user.choose(f->cboVAT, "ACME TRADERS");
    co.expectMsg("Definition saved.");
    user.click(f->cmdSave);
    EXPECT_EQ(ComponentLedger(Ctx().cnSet, InForce(Day(2024, 4, 2)), Posting::Vat), party);

    // One day after the saved definition: it is in force on this day, but Show looks for the day
    // itself, so the account list is emptied.
    user.date(f->DTPDate, Day(2024, 4, 2));
    co.expectMsg("Definition Not found for this date.");
    user.click(f->cmdShow);
    EXPECT_EQ(f->cboVAT.ListIndex(), -1);

    // Found again through the search: its date and kind come back.
    co.dialogs.onModal("frmSrchActSet", [&](ui::Form& form) {
        // Runs while the search form is open, inside the click on cmdSearch below.
        auto& s = dynamic_cast<frmSrchActSet&>(form);
        ASSERT_EQ(s.lvS.ListItems.Count(), 1);
        user.pick(s.lvS.ListItems(1));
        user.click(s.cmdSelect);
    });
    user.click(f->cmdSearch);
    // The box stood at 2 April, so this date can only have come from the definition picked.
    EXPECT_EQ(f->DTPDate.Value().DateOnly(), Day(2024, 4, 1));
    EXPECT_EQ(f->cboVAT.Text(), "ACME TRADERS");

    // Closed by Close or by its close box: no definition is held or shown,
    // not even the one found before.
    for (bool closeBox : {false, true}) {
        // Each round first finds the definition again. Otherwise the empty boxes checked at the
        // end could be left over from the round before.
        co.dialogs.onModal("frmSrchActSet", [&](ui::Form& form) {
            auto& s = dynamic_cast<frmSrchActSet&>(form);
            user.pick(s.lvS.ListItems(1));
            user.click(s.cmdSelect);
        });
        user.click(f->cmdSearch);
        ASSERT_EQ(f->cboVAT.Text(), "ACME TRADERS");
        co.dialogs.onModal("frmSrchActSet", [&](ui::Form& form) {
            auto& s = dynamic_cast<frmSrchActSet&>(form);
            if (closeBox)
                user.close(s);
            else
                user.click(s.cmdClose);
        });
        user.click(f->cmdSearch);
        EXPECT_EQ(f->lblId.Caption(), "") << closeBox;
        EXPECT_EQ(f->cboVAT.ListIndex(), -1) << closeBox;
    }
}

// Show puts each definition's own accounts in the lists, "None" where it has
// none, and a definition saved as shown keeps its insurance.
TEST_F(PostingDefinitions, ShowPutsTheDefinitionsOwnAccountsAndASaveKeepsThem) {
    const long vatApril = co.addAccount("VAT APRIL"), vatOctober = co.addAccount("VAT OCTOBER");
    const long insurance = co.addAccount("INSURANCE RECEIVED"), cst = co.addAccount("CST PAYABLE");
    DefinitionChoice april{};
    april[kVat] = vatApril;
    april[kIns] = insurance;
    // April has insurance but no CST, and October has CST but no insurance, so showing one after
    // the other must change both lists, each to or from "None".
    const long aprilKey = Save(kSalesInvoice, Day(2024, 4, 1), april);
    DefinitionChoice october{};
    october[kVat] = vatOctober;
    october[kCst] = cst;
    Save(kSalesInvoice, Day(2024, 10, 1), october);
    const long late = co.addAccount("ADDED LATER");  // after the window filled its lists
    DefinitionChoice may{};
    may[kVat] = late;
    Save(kSalesInvoice, Day(2024, 5, 1), may);

    auto& user = co.user;
    auto& f = co.open<frmActSetKest>();
    user.choose(f.cboDocId, "Sales invoice ");
    user.date(f.DTPDate, Day(2024, 10, 1));
    user.click(f.cmdShow);
    EXPECT_EQ(f.cboVAT.Text(), "VAT OCTOBER");
    EXPECT_EQ(f.cboCST.Text(), "CST PAYABLE");
    EXPECT_EQ(f.cmbIns.Text(), "None");

    user.date(f.DTPDate, Day(2024, 4, 1));
    user.click(f.cmdShow);
    EXPECT_EQ(f.cboVAT.Text(), "VAT APRIL");
    EXPECT_EQ(f.cboCST.Text(), "None") << "October's account is not April's";
    EXPECT_EQ(f.cmbIns.Text(), "INSURANCE RECEIVED");
    co.expectMsg("Definition saved.");
    // Saves exactly what Show put in the lists. A CST account left over from October would be
    // written into April's definition here, which the check for 0 below would catch.
    user.click(f.cmdSave);
    EXPECT_EQ(ComponentLedger(Ctx().cnSet, aprilKey, Posting::Vat), vatApril);
    EXPECT_EQ(ComponentLedger(Ctx().cnSet, aprilKey, Posting::Insurance), insurance);
    EXPECT_EQ(ComponentLedger(Ctx().cnSet, aprilKey, Posting::Cst), 0);

    user.date(f.DTPDate, Day(2024, 5, 1));
    user.click(f.cmdShow);
    EXPECT_EQ(f.cboVAT.Text(), "ADDED LATER");
}

TEST_F(PostingDefinitions, ASaveMeetingAnotherDesksLockShowsTheClashNoticeAndSavesOnRetry) {
    auto& user = co.user;
    user.menu(*MainWindow().Menu("mnuActPost2"));
    auto* f = dynamic_cast<frmActSetKest*>(ui::ActiveForm());
    ASSERT_NE(f, nullptr);
    user.choose(f->cboDocId, "Sales invoice ");
    user.date(f->DTPDate, Day(2024, 4, 1));
    user.choose(f->cboVAT, "ACME TRADERS");
    // Taken before the other desk locks the file, as the figure the failed save must leave
    // unchanged.
    const long long before = Count(kSet, "SELECT count(*) FROM TaxSet1");
    // Our connection now fails at once instead of waiting. The other desk rolls back when the
    // clash notice appears, so the lock is gone by the second click.
    AnotherDeskHolds(kSet, Ctx().cnSet);
    co.expectMsg(kClashText);
    user.click(f->cmdSave);
    EXPECT_EQ(Count(kSet, "SELECT count(*) FROM TaxSet1"), before);
    co.expectMsg("Definition saved.");
    // Nothing is chosen again: the window must have kept its kind, date and account through the
    // failed save.
    user.click(f->cmdSave);
    EXPECT_EQ(ComponentLedger(Ctx().cnSet, InForce(Day(2024, 4, 2)), Posting::Vat), party);
}
