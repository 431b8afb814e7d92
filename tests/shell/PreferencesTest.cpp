// The company preferences window: the option strings of the company row, the
// printer and folder, the heading lines and the production setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/print/PrintSystem.h"
#include "platform/ui/Ui.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "shell/frmPrdSet.h"
#include "tests/support/TestCompany.h"

namespace fs = std::filesystem;
using namespace ui;
using testing_support::TestCompany;

namespace {

print::PrintSystem Printers() {
    print::PrintSystem s;
    s.installedPrinters = [] { return std::vector<std::string>{"OfficeLaser", "Office Laser", "Dotmatrix"}; };
    s.defaultPrinterName = [] { return std::string("OfficeLaser"); };
    return s;
}

class Preferences : public ::testing::Test {
protected:
    void SetOptions(const std::string& res1, const std::string& res2) {
        co.exec(TestCompany::kSys, "Update NewMst set NewRes1 = ?, NewRes2 = ? where NewId = 1",
                {res1, res2});
    }
    std::string Res(const char* column) {
        return co.value(TestCompany::kSys, std::string("Select ") + column + " from NewMst where NewId = 1")
            .ToString();
    }
    void StorePrinter(const std::string& name, const std::string& folder = {}) {
        co.exec(TestCompany::kSet,
                "Insert into PrintSet (PrintSetId, NewID, PrintName, LocFldr) values (1, 1, ?, ?)",
                {name, folder});
    }
    frmPrdSet& Open() { return co.open<frmPrdSet>(); }
    void Save(frmPrdSet& f) {
        co.expectMsg("Settings Saved");
        co.user.click(f.cmdSave);
        EXPECT_EQ(co.dialogs.lastBox().Title, "Product Master Settings");
        EXPECT_FALSE(f.Loaded()) << "the window closes after saving";
    }
    void ChoosePrinter(frmPrdSet& f, const std::string& name) {
        co.user.tab(f.SSTab1, frmPrdSet::Printer);
        co.user.choose(f.cboPrinter, name);
    }
    // Saving and opening again, as a user who changes nothing.
    void SaveUnchanged() {
        auto& f = Open();
        Save(f);
    }

    print::ScopedPrintSystem printers{Printers()};
    TestCompany co;
};

}  // namespace

// A new company's "00" and empty second string, saved once, hold every option
// at its own position with "0" between.
TEST_F(Preferences, ANewCompanySavedOnceHoldsEachOptionAtItsPosition) {
    ASSERT_EQ(Res("NewRes1"), "00");
    ASSERT_EQ(Res("NewRes2"), "");
    auto& f = Open();
    EXPECT_EQ(f.chkRound.Value(), vbUnchecked);
    EXPECT_FALSE(f.cboRound.Enabled());
    EXPECT_FALSE(f.cboRoundStyle.Enabled());
    EXPECT_EQ(f.cboPrinter.ListCount(), 4);
    EXPECT_EQ(f.cboPrinter.List(3), "LPT1");
    ChoosePrinter(f, "LPT1");
    co.user.tab(f.SSTab1, frmPrdSet::General);
    co.user.click(f.optStkRefuse);
    co.user.tab(f.SSTab1, frmPrdSet::Systems1);
    co.user.click(f.optRateSO);
    co.user.click(f.optSORefuse);
    Save(f);
    EXPECT_EQ(Res("NewRes1"), "0000000100000000070000000000000000001");
    EXPECT_EQ(Res("NewRes2"), std::string(17, ' ') + std::string(15, '0'));
    EXPECT_EQ(co.value(TestCompany::kSet, "Select PrintName from PrintSet where NewID = 1").ToString(),
              "LPT1");
    EXPECT_EQ(
        co.value(TestCompany::kSet, "Select Set1 || '|' || Set2 from SysSet where NewId = 1").ToString(),
        "000000| ");
}

// Every option is read from its position, and a save writes back what the
// window owns: the positions of no option become "0", the rest stay.
TEST_F(Preferences, OptionsAreShownFromTheirPositionsAndTheRestIsKept) {
    const std::string res1 = "001626122111012105101201111112200020000000010101X";
    const std::string res2 = std::string(15, ' ') + "ab" + std::string(14, 'x') + "1keepMe";
    SetOptions(res1, res2);
    StorePrinter("OfficeLaser");
    auto& f = Open();
    EXPECT_EQ(f.chkPrdCodeEdt.Value(), vbChecked);
    EXPECT_EQ(f.chkNoCtrl.Value(), vbUnchecked);
    EXPECT_EQ(f.chkPurRate.Value(), vbChecked);
    EXPECT_EQ(f.chkRound.Value(), vbChecked);
    EXPECT_EQ(f.cboRound.Text(), "1 Rupee");
    EXPECT_EQ(f.cboRoundStyle.Text(), "Half Rounding");
    EXPECT_EQ(f.chkDupOpStk.Value(), vbUnchecked);
    EXPECT_TRUE(f.optStkAsk.Value());
    EXPECT_TRUE(f.optRateMaster.Value());
    EXPECT_TRUE(f.optIsuAsk.Value());
    EXPECT_EQ(f.chkTaxMaster.Value(), vbChecked);
    EXPECT_TRUE(f.optTaxTotal.Value());
    EXPECT_TRUE(f.optRateOpen.Value());
    EXPECT_TRUE(f.optSOAllow.Value());
    EXPECT_TRUE(f.optByCode.Value());
    EXPECT_EQ(f.cboPrinter.Text(), "OfficeLaser");
    EXPECT_EQ(f.chkDefPrinter.Value(), vbChecked) << "the stored printer is the default one";
    Save(f);
    const std::string once = Res("NewRes1");
    EXPECT_EQ(once, "001626120000000005100000100000000000000000010101X");
    EXPECT_EQ(Res("NewRes2"), std::string(15, ' ') + "ab" + std::string(14, '0') + "1keepMe");
    for (int i = 0; i < 2; ++i) SaveUnchanged();
    EXPECT_EQ(Res("NewRes1"), once);
    EXPECT_EQ(Res("NewRes1").substr(37), res1.substr(37));
    EXPECT_EQ(Res("NewRes2").substr(32), res2.substr(32));
}

TEST_F(Preferences, RoundingNeedsAStepAndAStyle) {
    // A clear rounding box writes "00".
    SetOptions("00062", "");
    StorePrinter("LPT1");
    auto& f = Open();
    ASSERT_EQ(f.chkRound.Value(), vbChecked);
    co.user.tick(f.chkRound, false);
    EXPECT_FALSE(f.cboRound.Enabled());
    EXPECT_EQ(f.cboRoundStyle.ListIndex(), -1);
    Save(f);
    EXPECT_EQ(Res("NewRes1").substr(3, 2), "00");

    // A style of no meaning shows the box ticked and the style empty and off.
    SetOptions("00037", "");
    auto& g = Open();
    EXPECT_EQ(g.chkRound.Value(), vbChecked);
    EXPECT_EQ(g.cboRound.Text(), "20 Paise");
    EXPECT_EQ(g.cboRoundStyle.ListIndex(), -1);
    EXPECT_FALSE(g.cboRoundStyle.Enabled());
    co.expectMsg("Please select the method of rounding.");
    co.user.click(g.cmdSave);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Message");
    EXPECT_EQ(g.SSTab1.Tab(), frmPrdSet::General);
    // Cleared and ticked again, the box proposes a step and a style.
    co.user.tick(g.chkRound, false);
    co.user.tick(g.chkRound, true);
    EXPECT_EQ(g.cboRound.Text(), "5 Paise");
    EXPECT_EQ(g.cboRoundStyle.Text(), "Full Rounding");
    // A ticked box that lost its step is refused like a missing style.
    g.cboRound.SetListIndex(-1);
    co.expectMsg("Please select the method of rounding.");
    co.user.click(g.cmdSave);
    EXPECT_EQ(Res("NewRes1"), "00037");
}

TEST_F(Preferences, PrinterChecks) {
    struct Case {
        const char* stored;   // nullptr: no PrintSet row
        const char* loadMsg;  // the box at load, if any
        const char* choose;   // the printer chosen before saving, if any
        const char* saveMsg;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "Select Printer Nmae"},
        {"OldLaser", "Printer OldLaser not found in the collection.", nullptr, "Select Printer Nmae"},
        {nullptr, nullptr, "Office Laser",
         "Printer Name contains spaces. \nSelect another printer OR Change name of printer using printer "
         "properties."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saveMsg);
        co.exec(TestCompany::kSet, "Delete from PrintSet");
        if (c.stored) StorePrinter(c.stored);
        if (c.loadMsg) co.expectMsg(c.loadMsg);
        auto& f = Open();
        EXPECT_EQ(f.cboPrinter.ListIndex(), -1);
        if (c.choose) ChoosePrinter(f, c.choose);
        co.user.tab(f.SSTab1, frmPrdSet::General);
        co.expectMsg(c.saveMsg);
        co.user.click(f.cmdSave);
        EXPECT_EQ(co.dialogs.lastBox().Title, "Message");
        EXPECT_EQ(f.SSTab1.Tab(), frmPrdSet::Printer);
        EXPECT_TRUE(f.cboPrinter.HasFocus());
        EXPECT_EQ(Res("NewRes1"), "00") << "nothing is saved";
        co.user.close(f);
    }
}

TEST_F(Preferences, DefaultPrinterBoxFollowsThePrinterList) {
    auto& f = Open();
    co.user.tab(f.SSTab1, frmPrdSet::Printer);
    co.user.tick(f.chkDefPrinter);
    EXPECT_EQ(f.cboPrinter.Text(), "OfficeLaser");
    co.user.choose(f.cboPrinter, "Dotmatrix");
    co.user.focus(f.txtFolder);
    EXPECT_EQ(f.chkDefPrinter.Value(), vbUnchecked);
}

// The folder is created when missing; one that cannot be made stops the save.
TEST_F(Preferences, PrintFolderIsMadeOrTheSaveStops) {
    const fs::path made = co.folder / "prints";
    const fs::path impossible = co.folder / "no" / "such" / "prints";
    auto& f = Open();
    ChoosePrinter(f, "LPT1");
    co.dialogs.expectDialog(CommonDialogKind::Folder, [&](CommonDialogRequest& r) {
        r.FileName = impossible.string();
        return true;
    });
    co.user.click(f.cmdFolder);
    EXPECT_EQ(f.txtFolder.Text(), impossible.string());
    co.expectMsgContaining("could not be created");
    co.user.click(f.cmdSave);
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(co.count(TestCompany::kSet, "Select count(*) from PrintSet"), 0);
    EXPECT_EQ(Res("NewRes1"), "00");

    f.txtFolder.SetText(made.string());
    Save(f);
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(Ctx().strLocFldr, made.string());
    EXPECT_EQ(co.value(TestCompany::kSet, "Select LocFldr from PrintSet").ToString(), made.string());
}

// The lines of one document are written to its own row only.
TEST_F(Preferences, HeadingLinesOfOneDocumentLeaveTheOthersAlone) {
    StorePrinter("LPT1");
    co.exec(TestCompany::kSet,
            "Insert into RptHead (RptHeadId, DocId, NewID, Line1) values (1, 170, 1, 'Purchase heading')");
    auto& f = Open();
    co.user.tab(f.SSTab1, frmPrdSet::FixedHeading);
    co.user.choose(f.cboDoc, "Purchase Invoice");
    co.user.focus(f.txtLine(0));
    EXPECT_EQ(f.txtLine(0).Text(), "Purchase heading");
    co.user.choose(f.cboDoc, "Sales Invoice");
    co.user.focus(f.txtLine(1));
    EXPECT_EQ(f.txtLine(0).Text(), "") << "the lines typed for the other document are dropped";
    co.user.type(f.txtLine(1), "Subject to Pune jurisdiction");
    Save(f);
    EXPECT_EQ(co.value(TestCompany::kSet, "Select Line1 from RptHead where DocId = 170").ToString(),
              "Purchase heading");
    EXPECT_EQ(
        co.value(TestCompany::kSet, "Select Line2 from RptHead where DocId = 165 and NewID = 1").ToString(),
        "Subject to Pune jurisdiction");

    // With no document chosen no heading row is written.
    co.exec(TestCompany::kSet, "Delete from RptHead");
    SaveUnchanged();
    EXPECT_EQ(co.count(TestCompany::kSet, "Select count(*) from RptHead"), 0);
}

TEST_F(Preferences, AutoConsumptionNeedsItsDocument) {
    StorePrinter("LPT1");
    auto& f = Open();
    co.user.tab(f.SSTab1, frmPrdSet::Systems1);
    EXPECT_FALSE(f.cboRMDoc2.Visible());
    co.user.click(f.optRM2);
    EXPECT_TRUE(f.cboRMDoc2.Visible());
    EXPECT_FALSE(f.cboRMDoc3.Visible());
    co.expectMsg("Please select the document for auto consumption.");
    co.user.click(f.cmdSave);
    EXPECT_EQ(co.count(TestCompany::kSet, "Select count(*) from SysSet"), 0);
    co.user.choose(f.cboRMDoc2, "GDN - Sales");
    co.user.tick(f.chkQCRec);
    co.user.tick(f.chkByProduct);
    Save(f);
    EXPECT_EQ(co.value(TestCompany::kSet, "Select Set1 from SysSet where NewId = 1 and LocId = 0").ToString(),
              "221001");

    auto& g = Open();
    EXPECT_TRUE(g.optRM2.Value());
    EXPECT_EQ(g.cboRMDoc2.Text(), "GDN - Sales");
    EXPECT_EQ(g.chkQCRec.Value(), vbChecked);
    EXPECT_EQ(g.chkQCPdn.Value(), vbUnchecked);
    EXPECT_EQ(g.chkByProduct.Value(), vbChecked);
}

// A failing write rolls back its own transaction, is shown, and the window
// stays without "Settings Saved".
TEST_F(Preferences, AFailedWriteIsRolledBackAndShown) {
    co.exec(
        TestCompany::kSet,
        "Create trigger RefuseSysSet before insert on SysSet begin select raise(abort, 'disk refused'); end");
    auto& f = Open();
    ChoosePrinter(f, "LPT1");
    co.expectMsgContaining("disk refused");
    co.user.click(f.cmdSave);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Notable message");
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(co.count(TestCompany::kSet, "Select count(*) from PrintSet"), 0) << "rolled back";
    EXPECT_EQ(Ctx().cnSet.TransLevel(), 0);
    EXPECT_EQ(Ctx().strLocFldr, "");
}

// The envelope settings button appears once its window exists and opens it outside the main window.
TEST_F(Preferences, EnvelopeButtonOpensItsWindowOnceRegistered) {
    auto& f = Open();
    EXPECT_FALSE(f.cmdEnvelope.Visible());
    co.user.close(f);
    RegisterForm("frmEvlopSet", [] { return std::make_shared<Form>("frmEvlopSet"); });
    auto& g = Open();
    co.user.tab(g.SSTab1, frmPrdSet::Printer);
    co.user.click(g.cmdEnvelope);
    Form& envelope = GetForm("frmEvlopSet");
    EXPECT_TRUE(envelope.Visible());
    EXPECT_FALSE(envelope.MDIChild());
}

TEST_F(Preferences, MenuItemsOpenTheSettingsWindows) {
    for (const char* item : {"mnuPref2", "mnuDocSet2", "mnuWTSet1"}) {
        MenuItem* m = MainWindow().Menu(item);
        ASSERT_NE(m, nullptr) << item;
        co.user.menu(*m);
    }
    for (const char* name : {"frmPrdSet", "frmWIPDocSet", "frmWTDocSet"}) {
        Form& f = GetForm(name);
        EXPECT_TRUE(f.Visible()) << name;
        EXPECT_TRUE(f.MDIChild()) << name;
    }
}

// A machine without a printer: the list holds "LPT1" alone, opens when it gets
// the keys, and Enter on the open list takes its highlighted item, so the
// preferences save by the keyboard alone.
TEST_F(Preferences, WithoutAPrinterTheKeyboardChoosesLpt1AndSaves) {
    print::PrintSystem none;
    none.installedPrinters = [] { return std::vector<std::string>{}; };
    none.defaultPrinterName = [] { return std::string(); };
    print::ScopedPrintSystem noPrinters{none};
    auto& f = Open();
    ASSERT_EQ(f.cboPrinter.ListCount(), 1);
    EXPECT_EQ(f.cboPrinter.List(0), "LPT1");
    co.user.tab(f.SSTab1, frmPrdSet::Printer);
    co.user.focus(f.cboPrinter);
    EXPECT_TRUE(f.cboPrinter.DroppedDown()) << "the list opens on focus";
    co.user.press(vbKeyReturn);
    EXPECT_FALSE(f.cboPrinter.DroppedDown());
    EXPECT_EQ(f.cboPrinter.Text(), "LPT1");
    co.expectMsg("Settings Saved");
    EXPECT_TRUE(input::AccessKey(f, 'S'));
    EXPECT_EQ(co.value(TestCompany::kSet, "Select PrintName from PrintSet where NewID = 1").ToString(),
              "LPT1");
}

// Alt+Down opens the list of the box with the keys; Enter then takes the item the
// list shows highlighted, the current one, or the first when none is chosen.
TEST_F(Preferences, EnterOnTheOpenListTakesItsHighlightedItem) {
    auto& f = Open();
    co.user.tab(f.SSTab1, frmPrdSet::Printer);
    co.user.focus(f.cboPrinter);
    co.user.press(vbKeyEscape);
    EXPECT_FALSE(f.cboPrinter.DroppedDown());
    co.user.press(vbKeyDown, vbAltMask);
    ASSERT_TRUE(f.cboPrinter.DroppedDown());
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cboPrinter.Text(), "OfficeLaser");
    co.user.focus(f.cboPrinter);
    co.user.press(vbKeyDown);
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cboPrinter.Text(), "Office Laser") << "the open list's current item stays chosen";
}
