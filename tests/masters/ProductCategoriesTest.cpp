// The product categories window over the five classification lists, and the
// product master report's window.
#include "masters/ProductReport.h"
#include "masters/RptPrdMst.h"
#include "masters/frmPrdMst.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/masters/InMasters.h"

using namespace masters;

using namespace ui;

namespace {

// Drives the product categories window through its combo, list, name box and buttons, then reads
// the numbered PrdMst tables to see what was stored. Captions and values are written by SQL before
// the window opens, and a message is announced before the step that raises it. A second fixture
// covers the product master report: it checks the settings handed to the report, then runs the
// window to file, screen and printer with recorders in place of the real preview and printer.
class ProductCategories : public InMasters {
protected:
    // The part number picks both the table and its columns: part 3 writes PrdId3 and PrdName3 in
    // PrdMst3. Names cannot be bound as parameters, so they are joined into the text while the
    // values are bound.
    void Value(int part, long id, const std::string& name, int company = 1) {
        const std::string n = std::to_string(part);
        co.exec(kMst,
                "Insert into PrdMst" + n + " (PrdId" + n + ", NewID, PrdName" + n + ") values (?, ?, ?)",
                {id, company, name});
    }
    // ListItems counts from 1. The key is K followed by the value's id, so id 4 named Bright reads
    // "K4 Bright".
    static std::vector<std::string> Items(const ListView& list) {
        std::vector<std::string> items;
        for (int i = 1; i <= list.ListItems.Count(); ++i)
            items.push_back(list.ListItems(i).Key() + " " + list.ListItems(i).Text());
        return items;
    }
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(ProductCategories, WithoutCaptionsOnlyCloseActs) {
    co.exec(kMst, "Delete from PrdCaption");
    co.expectMsg("Please defince product parts then proceed.");
    auto& f = co.open<frmPrdMst>();
    EXPECT_EQ(f.Caption(), "Product Category");
    EXPECT_EQ(f.cmbPrdCat.ListCount(), 0);
    // Everything that could change a value is disabled, since there is no part to work on.
    for (Control* c :
         std::initializer_list<Control*>{&f.lvwPrd, &f.cmdNew, &f.cmdDelete, &f.cmdSave, &f.txtName})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    user.press(vbKeyEscape);
    EXPECT_FALSE(f.Loaded());
}

TEST_F(ProductCategories, OnlyCaptionedPartsAreOfferedAndEachWorksOnItsOwnList) {
    // An empty caption and a Null one both leave the part out, so two of the five remain. The
    // combo index is then not the part number: index 1 is Size, which is part 3.
    co.exec(kMst, "Update PrdCaption set Cap1 = 'Finish', Cap2 = '', Cap3 = 'Size', Cap4 = Null, Cap5 = ''");
    Value(1, 4, "Bright");
    Value(3, 7, "12 mm");
    Value(3, 2, "10 mm");
    // Belongs to company 2 and must not show in the list, but its key 9 still counts when a new
    // key is given out.
    Value(3, 9, "8 mm", 2);
    auto& f = co.open<frmPrdMst>();
    ASSERT_EQ(f.cmbPrdCat.ListCount(), 2);
    EXPECT_EQ(f.cmbPrdCat.List(1), "Size");
    EXPECT_EQ(Items(f.lvwPrd), (V{"K4 Bright"}));
    user.choose(f.cmbPrdCat, 1);
    EXPECT_EQ(f.lvwPrd.ColumnHeaders(1).Text, "Size");
    EXPECT_EQ(Items(f.lvwPrd), (V{"K2 10 mm", "K7 12 mm"}));
    EXPECT_EQ(f.txtName.Text(), "10 mm");

    // A new value takes the next key of its list; the first value is selected after.
    user.click(f.cmdNew);
    user.type(f.txtName, "O'Neil 6 mm");
    co.expectMsg("Product Record saved.");
    user.click(f.cmdSave);
    // The keys in use are 2, 7 and company 2's 9, so the new value gets 10: numbering runs over
    // the whole table. The apostrophe is stored as typed.
    EXPECT_EQ(co.value(kMst, "Select PrdName3 from PrdMst3 where PrdId3 = 10").ToString(), "O'Neil 6 mm");
    EXPECT_EQ(f.lvwPrd.SelectedItem()->Text(), "10 mm");
    EXPECT_EQ(f.txtName.Text(), "10 mm");
    // The same name in another part is no clash.
    user.choose(f.cmbPrdCat, 0);
    user.click(f.cmdNew);
    user.type(f.txtName, "12 MM");
    co.expectMsg("Product Record saved.");
    user.click(f.cmdSave);
    // Bright and the new 12 MM; the 12 mm in part 3 did not block it.
    EXPECT_EQ(co.count(kMst, "Select count(*) from PrdMst1 where NewID = 1"), 2);
}

// Another desk holds the master file: the new value is not written and the
// one lock notice says why.
TEST_F(ProductCategories, ALockClashShowsTheOneNoticeAndWritesNothing) {
    co.exec(kMst, "Update PrdCaption set Cap1 = 'Finish'");
    auto& f = co.open<frmPrdMst>();
    user.click(f.cmdNew);
    user.type(f.txtName, "Matt");

    // The lock is taken after the window is open and the name typed, so the save is the step that
    // meets it.
    testing_support::AnotherDesk otherDesk(co, kMst, &Ctx().cnMst);
    user.click(f.cmdSave);
    // Released before the count below reads the table.
    otherDesk.release();
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message - Save bill after some time");
    EXPECT_EQ(co.count(kMst, "Select count(*) from PrdMst1 where PrdName1 = 'Matt'"), 0);
}

TEST_F(ProductCategories, ARenameToAnotherValuesNameIsRefusedAndTheOldNameComesBack) {
    Value(1, 1, "Black");
    Value(1, 2, "Bright");
    auto& f = co.open<frmPrdMst>();
    user.pick(f.lvwPrd.ListItems(2));
    EXPECT_EQ(f.txtName.Text(), "Bright");
    f.txtName.SetText("");
    // Differs from Black in case and outer spaces alone, and still counts as the same name.
    user.type(f.txtName, " BLACK ");
    co.expectMsg("Product Name already entered.");
    user.click(f.cmdSave);
    EXPECT_EQ(f.txtName.Text(), "Bright");
    EXPECT_EQ(co.value(kMst, "Select PrdName1 from PrdMst1 where PrdId1 = 2").ToString(), "Bright");

    // Renaming keeps the key; an empty name is refused.
    f.txtName.SetText("");
    co.expectMsg("Enter name of Product.");
    user.click(f.cmdSave);
    user.type(f.txtName, "Bright Drawn");
    co.expectMsg("Product Record saved.");
    user.click(f.cmdSave);
    // Reading by PrdId1 = 2 shows that the rename changed the row in place.
    EXPECT_EQ(co.value(kMst, "Select PrdName1 from PrdMst1 where PrdId1 = 2").ToString(), "Bright Drawn");
}

TEST_F(ProductCategories, AValueInUseIsNotDeleted) {
    Value(1, 1, "Black");
    Value(1, 2, "Bright");
    // The product refers to value 1, Black, which is the one selected when the window opens.
    co.exec(kMst, "Insert into PrdMst (PrdId, NewID, PrdName, PrdId1) values (1, 1, 'Black Bar', 1)");
    auto& f = co.open<frmPrdMst>();
    // A value in use is refused at once, without the question asked for Bright below.
    co.expectMsg("Can't Delete. Products found for this category.");
    user.click(f.cmdDelete);
    EXPECT_EQ(co.count(kMst, "Select count(*) from PrdMst1"), 2);

    user.pick(f.lvwPrd.ListItems(2));
    co.expectMsg("Are you sure to delete \nBright", vbNo);
    user.click(f.cmdDelete);
    // Answering No leaves both rows.
    EXPECT_EQ(co.count(kMst, "Select count(*) from PrdMst1"), 2);
    co.expectMsg("Are you sure to delete \nBright", vbYes);
    user.click(f.cmdDelete);
    EXPECT_EQ(Items(f.lvwPrd), (V{"K1 Black"}));
    EXPECT_EQ(co.count(kMst, "Select count(*) from PrdMst1"), 1);
}

TEST_F(ProductCategories, TheMenuOpensTheCategories) {
    co.exec(kMst, "Delete from PrdCaption");
    MenuItem* m = MainWindow().Menu("mnuPrdPrtMst2");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Caption(), "Products Parts Master");
    co.expectMsg("Please defince product parts then proceed.");
    user.menu(*m);
    EXPECT_TRUE(GetForm("frmPrdMst").MDIChild());
}

namespace {

// Stores each preview as text together with its window options, so the tests can read what would
// have been shown.
class ProductReport : public InMasters {
protected:
    ProductReport() {
        report::SetPreviewWindow([this](const report::Document& d, const report::WindowOptions& o) {
            previews.push_back(report::ToText(d));
            options.push_back(o);
        });
    }
    // The preview callback holds this fixture's address, so it has to be removed before the
    // fixture is gone.
    ~ProductReport() override { report::SetPreviewWindow({}); }

    std::vector<std::string> previews;
    std::vector<report::WindowOptions> options;
};

}  // namespace

// The heading goes as values, with the three data files and no password.
TEST_F(ProductReport, SettingsNameTheCompanysRows) {
    auto& c = Ctx();
    c.strCompName = "Sai's Works";
    c.strCompAdd1 = "Plot 14";
    c.strCompAdd2 = "MIDC";
    c.strCompCity = "Pune";
    c.strCompZip = "411019";
    const report::ReportSettings s = ProductMasterReportSettings();
    EXPECT_EQ(s.SelectionFormula, "{PrdGrpMn.NewId} = 1 And {PrdGrpMst.NewId} = 1 And {PrdMst.NewId} = 1");
    // The two address lines are joined by a comma and city and zip by a dash. Slot 3 is not set.
    EXPECT_EQ(s.Formulas, (std::map<int, std::string>{{1, "CompName= 'Sai's Works'"},
                                                      {2, "Address= 'Plot 14, MIDC'"},
                                                      {4, "City= 'Pune - 411019'"}}));
    // Slots 0 to 2 all point to the same master file.
    for (int slot = 0; slot <= 2; ++slot) EXPECT_EQ(s.DataFiles.at(slot), co.path(kMst).string());
    EXPECT_TRUE(s.Password.empty());
}

TEST_F(ProductReport, TheWindowRunsAgainWithAnotherDestination) {
    // The selection formula asks for company 1 in the main group, group and product tables, so the
    // product is given a row in each with NewID 1.
    co.exec(
        kMst,
        "Insert into PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode) values (1, 1, 'Steel', '01')");
    co.exec(kMst,
            "Insert into PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) values (1, 1, 1, "
            "'Rods', "
            "'0101')");
    co.exec(kMst,
            "Insert into PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId) values (1, 1, 'Bright Rod', "
            "'0101001', 1)");
    int printed = 0;
    print::PrintSystem system;
    // Counts how often a printer is opened and hands out one that records, so nothing reaches a
    // real printer.
    system.openPrinter = [&printed]() -> std::unique_ptr<print::Printer> {
        ++printed;
        return std::make_unique<print::RecordingPrinter>();
    };
    print::ScopedPrintSystem scoped(system);

    auto& f = co.open<RptPrdMst>();
    EXPECT_TRUE(f.output.optScreen.Value());
    user.click(f.output.optFile);
    co.expectMsg("Please enter correct file name.");
    user.click(f.cmdOk);
    // A file run without a name stops and puts the focus in the box that needs filling.
    EXPECT_EQ(ActiveControl(), &f.output.txtFileName);
    EXPECT_TRUE(previews.empty());

    user.click(f.output.optScreen);
    user.click(f.cmdOk);
    // Stops the test here if there is no preview, since the next lines index the first one.
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(options[0].state, 2);
    EXPECT_NE(previews[0].find("Bright Rod"), std::string::npos);
    EXPECT_NE(previews[0].find("Shree Metals"), std::string::npos);
    user.click(f.output.optPrinter);
    user.click(f.cmdOk);
    EXPECT_EQ(printed, 1);
    // The window stays open after a run, which is what lets the user choose another destination.
    EXPECT_TRUE(f.Loaded());
    user.press(vbKeyEscape);
    EXPECT_FALSE(f.Loaded());
}
