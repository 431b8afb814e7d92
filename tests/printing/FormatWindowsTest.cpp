// The print format definition, margin and print setting windows as the
// administrator uses them, and the report mail window through SendMail.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/office/Mail.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Input.h"
#include "printing/PrintingForms.h"
#include "printing/dialogs/FrmEmail.h"
#include "printing/dialogs/StockDocReport.h"
#include "printing/formats/frmPrnFrmt.h"
#include "printing/formats/frmPrnFrmtSet.h"
#include "printing/formats/frmPrntFrmt.h"
#include "shell/MDIKest.h"
#include "shell/PrintLookups.h"
#include "shell/UnitBoxes.h"
#include "tax/RptLvTax.h"
#include "tax/TaxForms.h"
#include "tax/rptTaxReportNew.h"
#include "tests/printing/PrintingCompany.h"

namespace fs = std::filesystem;
using namespace printing_tests;
using namespace ui;

namespace {

constexpr const char* kDat = "ZQDATSet1.mdb";
// Compared with the text of the box as it stands, so the spelling has to match the window's.
constexpr const char* kMarginSaved = "Print Format Setting for selected doument saved.";

// The set file's rows of a query, fields joined by "|", rows ended by ";".
std::string Rows(testing_support::TestCompany& co, const char* file, const std::string& sql) {
    // A query without rows gives an empty string, which tests use to show that nothing was stored.
    std::string out;
    db::Connection cn;
    cn.Open(co.path(file).string());
    db::Recordset rs;
    rs.Open(cn, sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        // The bar goes before every field but the first, so an empty last field leaves a bar at
        // the end, as in "2|57|206|104|;".
        for (int i = 0; i < rs.FieldCount(); ++i) out += (i ? "|" : "") + rs.Get(i).ToString();
        out += ";";
    }
    return out;
}

// The windows the menu opens: registered before the main window builds its menu.
class FormatWindows : public testing_support::InArea<RegisterPrintingForms> {
protected:
    static constexpr const char* kFrmt = "F1.sdb";
    // The leading :: is needed because this member hides the free function of the same name inside
    // the class.
    std::string Rows(const std::string& sql) { return ::Rows(co, kSet, sql); }
};

// ---- the definition window ----

class Definition : public FormatWindows {
protected:
    // Goes through the menu entry as the administrator does, then fetches the form that the click
    // loaded.
    frmPrntFrmt& Open() {
        user.menu(*MainWindow().Menu("mnuDocPrnFrmtDef1"));
        return Get<frmPrntFrmt>("frmPrntFrmt");
    }
    // Picks by the shown name rather than a fixed index, so a new entry in the list does not shift
    // the tests. A failed ASSERT_TRUE leaves only this helper, and the calling test carries on.
    void Document(frmPrntFrmt& f, const std::string& name) {
        for (int i = 0; i < f.lstPrnt.ListCount(); ++i)
            if (f.lstPrnt.List(i) == name) {
                ASSERT_TRUE(input::Choose(f.lstPrnt, i));
                return;
            }
        ADD_FAILURE() << "no document " << name;
    }
    // The box has to be expected before the click, because it comes up while the click is still
    // running.
    void Save(frmPrntFrmt& f) {
        co.expectMsg("Record saved");
        user.click(f.cmdsave);
    }
    // Sorted by OldId, so the report layout's row (1) comes before the text layout's (2) in the
    // expected strings.
    std::string Formats(int kind) {
        return Rows("SELECT OldId, FrmtName, FrmtListId, FormListId, RptHdng FROM PrnFrmt WHERE DocId = " +
                    std::to_string(kind) + " ORDER BY OldId");
    }
};

TEST_F(Definition, ADocumentGetsItsReportAndTextLayoutAndLosesTheTextLayoutWhenCleared) {
    frmPrntFrmt& f = Open();
    EXPECT_EQ(f.Caption(), "Document Print Format Definition");
    Document(f, "GDN - For Process");
    EXPECT_EQ(f.cboPrnt.ListCount(), 1);
    EXPECT_EQ(f.cboText.ListCount(), 3);
    // The choice is made by the shown name. The label then gives the layout's file and txtPrnt its
    // description.
    user.choose(f.cboPrnt, "Stock Document");
    EXPECT_EQ(f.Label4.Caption(), "RptStkDoc.rpt");
    EXPECT_EQ(f.txtPrnt.Text(), "Stock document with its lines and the amount in words.");
    // Longer than the heading may be: it is cut after 30 characters, at the C of "Copy", as the
    // saved row below shows.
    user.type(f.txtNewName, "Challan For Processing - Our Copy!");  // 35 characters
    user.choose(f.cboText, "Processing Challan");
    Save(f);
    // Row 1 holds the report layout with its list id 314 and the heading. Row 2 holds the text
    // code 64 with list id 203 and no heading. Both carry 122, the id of the chosen document's
    // entry.
    EXPECT_EQ(Formats(130), "1|RptStkDoc.rpt|314|122|Challan For Processing - Our C;2|64|203|122|;");

    // Shown again as saved; a typed text that is no layout is none.
    Document(f, "GDN - Resale");
    // Going to another document and back makes the window fill its boxes from the stored rows
    // instead of showing what was left in them.
    Document(f, "GDN - For Process");
    EXPECT_EQ(f.cboPrnt.Text(), "Stock Document");
    EXPECT_EQ(f.txtNewName.Text(), "Challan For Processing - Our C");
    EXPECT_EQ(f.cboText.Text(), "Processing Challan");
    // The text no longer matches an entry in the list, so the save removes row 2 and leaves row 1
    // as it was.
    user.type(f.cboText, " (old)");
    Save(f);
    EXPECT_EQ(Formats(130), "1|RptStkDoc.rpt|314|122|Challan For Processing - Our C;");
}

TEST_F(Definition, ADocumentWithoutReportLayoutsWritesItsTextLayoutOnly) {
    frmPrntFrmt& f = Open();
    Document(f, "Sales Invoice Labour Charges");
    // With no report layout to choose, the save must still go through and must not write a row 1.
    EXPECT_EQ(f.cboPrnt.ListCount(), 0);
    user.choose(f.cboText, "Labour Charges Invoice");
    Save(f);
    EXPECT_EQ(Formats(228), "2|57|206|104|;");
}

TEST_F(Definition, VoucherTextLayoutsSharingANameKeepTheirOwnCode) {
    // Removes whatever text layout the kind has, so that the row inserted next is the only one the
    // window can find.
    co.exec(kSet, "DELETE FROM PrnFrmt WHERE OldId = 2 AND DocId = 62");
    co.exec(kSet,
            "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName) VALUES (900, 1, 2, 62, '55')");
    // Ties the row to list entry 208, which is what tells this layout apart from the other one
    // with the same shown name.
    co.exec(kSet, "UPDATE PrnFrmt SET FrmtListId = 208 WHERE OldId = 2 AND DocId = 62");
    frmPrntFrmt& f = Open();
    Document(f, "Cash Deposit");
    // The index is checked because the text would be the same for either layout.
    EXPECT_EQ(f.cboText.ListIndex(), 1);
    Save(f);
    // Saving without a change must write the code of the chosen entry back. A lookup by shown name
    // could store the other layout's code.
    EXPECT_EQ(co.value(kSet, "SELECT FrmtName FROM PrnFrmt WHERE OldId = 2 AND DocId = 62").ToString(), "55");
}

// Kind 2 is the purchase order and the trading invoice: each keeps its own layout.
TEST_F(Definition, AnOrderAndTheTradingInvoiceOfOneKindKeepTheirOwnLayouts) {
    frmPrntFrmt& f = Open();
    Document(f, "Purchase Order");
    ASSERT_EQ(f.cboPrnt.ListCount(), 1);
    user.choose(f.cboPrnt, "Purchase Order");
    user.type(f.txtNewName, "PURCHASE ORDER");
    Save(f);
    Document(f, "Trading Sales Invoice");
    // The purchase order's layout was just saved under the same kind 2. It must not turn up here
    // as the invoice's choice or heading.
    EXPECT_EQ(f.cboPrnt.ListIndex(), -1);
    EXPECT_EQ(f.txtNewName.Text(), "");
    user.choose(f.cboPrnt, "Trading Sales Invoice");
    user.type(f.txtNewName, "TAX INVOICE");
    Save(f);
    // Back to the order after the invoice was saved, to show that the second save did not replace
    // the first row.
    Document(f, "Purchase Order");
    EXPECT_EQ(f.cboPrnt.Text(), "Purchase Order");
    EXPECT_EQ(f.txtNewName.Text(), "PURCHASE ORDER");

    using Format = std::array<std::string, 2>;
    // Readers have to pass FormatClass::Order to get the order's layout. The same kind without it
    // gives the trading invoice's.
    EXPECT_EQ(GetRptFileHdng(2, kReportLayout, FormatClass::Order), (Format{"RptSO.rpt", "PURCHASE ORDER"}));
    EXPECT_EQ(GetRptFileHdng(2, kReportLayout), (Format{"RptTrdInv.rpt", "TAX INVOICE"}));
    EXPECT_EQ(GetRptFile(2, FormatClass::Order), "RptSO.rpt");
    EXPECT_EQ(GetRptFile(2), "RptTrdInv.rpt");
}

TEST_F(Definition, AnEmptyListSaysSo) {
    // The list is emptied before the window opens, as the first box is raised during opening.
    co.exec(kDat, "DELETE FROM FormList");
    co.expectMsg("Sorry no records");
    frmPrntFrmt& f = Open();
    // With nothing to select, the save ends in this second box instead of writing a row.
    co.expectMsg("Select one item form list ");
    user.click(f.cmdsave);
}

TEST_F(Definition, TheEntryFormChoiceStillListsItsOwnFormsOnly) {
    // The print documents share FormList with the entry forms. Their rows carry no form name,
    // which keeps them apart from entries that open a form.
    EXPECT_EQ(co.count(kDat, "SELECT COUNT(*) FROM FormList WHERE DocType = 'PRN' AND FormName <> ''"), 0);
    // Joining on a smaller id counts each pair of equal names once and never a row with itself.
    // Names count as equal regardless of case and outer blanks.
    EXPECT_EQ(co.count(kDat,
                       "SELECT COUNT(*) FROM FormList a, FormList b WHERE a.FormListId < b.FormListId AND "
                       "upper(trim(a.FormUsrName)) = upper(trim(b.FormUsrName))"),
              0);
}

// ---- the margin window ----

class MarginWindow : public FormatWindows {
protected:
    frmPrnFrmt& Open() {
        user.menu(*MainWindow().Menu("mnuMrgnSet2"));
        return Get<frmPrnFrmt>("frmPrnFrmt");
    }
    // Fills the boxes by keyboard: the top and bottom values go to whichever box has the focus, so
    // they land correctly only if Return moves from name to top and from top to bottom.
    void Enter(frmPrnFrmt& f, const std::string& doc, const std::string& name, const std::string& top,
               const std::string& bottom) {
        user.choose(f.cmbDocName, doc);
        user.type(f.txtFrmtName, name);
        user.press(vbKeyReturn);
        user.keys(top);
        user.press(vbKeyReturn);
        user.keys(bottom);
        co.expectMsg(kMarginSaved);
        user.click(f.cmdSave);
    }
    // Reads the margin file directly, past the window, so the tests see what was stored and not
    // what the boxes show.
    std::string Margins(int kind) {
        db::Connection cn;
        cn.Open(co.path(kFrmt).string());
        db::Recordset rs;
        rs.Open(cn, "SELECT FrmtId, FrmtName, TopMargin, BotMargin FROM Frmt1 WHERE DocId = ?", {kind});
        std::string out;
        for (; !rs.Eof(); rs.MoveNext())
            out += rs[0].ToString() + "|" + rs[1].ToString() + "|" + rs[2].ToString() + "|" +
                   rs[3].ToString() + ";";
        return out;
    }
};

TEST_F(MarginWindow, ACashDepositsMarginsAreTypedAndSaved) {
    frmPrnFrmt& f = Open();
    EXPECT_EQ(f.Caption(), "Document Print Margin Setting");
    // The count guards the fixed positions checked next. It is an ASSERT because an index up to 29
    // makes no sense on a shorter list.
    ASSERT_EQ(f.cmbDocName.ListCount(), 30);
    EXPECT_EQ(f.cmbDocName.List(0), "Pelmo - Sales Invoice - Cash(Retail)");
    EXPECT_EQ(f.cmbDocName.List(19), "Sales Invoice Excise(Kestravon/MERLOX) ");
    EXPECT_EQ(f.cmbDocName.List(29), "KOT Entry");
    // Nothing can be saved before a document is picked. The JV test shows the button enabled once
    // that is done and a box has the focus.
    EXPECT_FALSE(f.cmdSave.Enabled());
    Enter(f, "Cash Deposit", "CD8X6", "3", "2");
    EXPECT_EQ(Margins(62), "1|CD8X6|3|2;");
    // After a save the focus is back on the document list, ready for the next entry.
    EXPECT_TRUE(f.cmbDocName.HasFocus());
}

TEST_F(MarginWindow, TwoEntriesOfOneKindShareTheRowAndASecondSaveChangesIt) {
    frmPrnFrmt& f = Open();
    Enter(f, "Sales Invoice (Appliances)", "APP", "4", "");
    EXPECT_EQ(Margins(87), "1|APP|4|0;");
    user.choose(f.cmbDocName, "Sales Invoice (PrdNos)");
    // Moving the focus into a box comes after the choice as it would for a user, and the stored
    // values are expected to be there by then.
    user.focus(f.txtFrmtName);
    EXPECT_EQ(f.txtFrmtName.Text(), "APP");
    EXPECT_EQ(f.txtTop.Text(), "4");
    EXPECT_EQ(f.txtBottom.Text(), "0");
    user.type(f.txtTop, "1x2");  // the letter is dropped
    co.expectMsg(kMarginSaved);
    user.click(f.cmdSave);
    // The id is still 1 and there is one row only, so the second entry changed the row that the
    // first one made. "1x2" became 12.
    EXPECT_EQ(Margins(87), "1|APP|12|0;");
}

TEST_F(MarginWindow, ANameIsRequiredAndAKindWithoutARowShowsEmptyBoxes) {
    frmPrnFrmt& f = Open();
    user.choose(f.cmbDocName, "JV");
    user.focus(f.txtTop);
    EXPECT_EQ(f.txtFrmtName.Text(), "");
    EXPECT_TRUE(f.cmdSave.Enabled());
    co.expectMsg("Enter format name.");
    // The document is chosen but the name box is empty, so the save stops at the box, puts the
    // focus on the name and stores nothing.
    user.click(f.cmdSave);
    EXPECT_TRUE(f.txtFrmtName.HasFocus());
    EXPECT_EQ(dialogs.boxes().back().Title, "validation Message");
    EXPECT_EQ(Margins(69), "");
}

// ---- the print setting window ----

class PrintSettingWindow : public PrintingCompany {
protected:
    // Shown directly by form name, without a menu. The tax view tests further down reach the same
    // window through its callers.
    frmPrnFrmtSet& Open() {
        GetForm("frmPrnFrmtSet").Show();
        return Get<frmPrnFrmtSet>("frmPrnFrmtSet");
    }
    // The base class sets up the company first and the forms are registered afterwards. That is
    // enough here, as no menu is used to open the window.
    PrintSettingWindow() { RegisterPrintingForms(); }
    std::string Rows(const std::string& sql) { return ::Rows(co, kSet, sql); }
    // Replaces all settings with one row of key 0. Only the report heading's font is given, so the
    // other parts show what the window does with fonts that were never stored.
    void Stored(int orientation) {
        co.exec(kSet, "DELETE FROM RptPrnSet");
        co.exec(kSet,
                "INSERT INTO RptPrnSet (ReportId, prnname, Orientaion, TopMargin, LeftMargin, RptFntName, "
                "RptFntSize, RptFntBold, FrPage, ToPage) VALUES (0, 'Office_Epson', ?, 2, 1.5, 'Courier "
                "New', 12, "
                "1, 3, 9)",
                {orientation});
    }
};

TEST_F(PrintSettingWindow, OpensOnTheDefaultsWithTheInstalledPrinters) {
    frmPrnFrmtSet& f = Open();
    EXPECT_EQ(f.Caption(), "Print Format Setting");
    ASSERT_EQ(f.cmbPrnName.ListCount(), 1);
    EXPECT_EQ(f.cmbPrnName.List(0), "Office_Epson");
    EXPECT_EQ(f.cmbPrnName.Text(), "");
    EXPECT_TRUE(f.optPortait.Value());
    for (int part = 0; part < printing::kFontParts; ++part) {
        EXPECT_EQ(f.lblFntName(part).Caption(), "Arial");
        EXPECT_EQ(f.lblFntSize(part).Caption(), "10");
        EXPECT_EQ(f.lblFntBold(part).Caption(), "No");
    }
    // Empty boxes store 0.
    user.click(f.cmdOk);
    // Orientation 1 is portrait, matching the option that is set on opening. The row has key 0 and
    // keeps the default font, Arial 10.
    EXPECT_EQ(Rows("SELECT ReportId, prnname, Orientaion, TopMargin, FrPage, ToPage, CompFntName, "
                   "CompFntSize FROM RptPrnSet"),
              "0||1|0|0|0|Arial|10;");
}

TEST_F(PrintSettingWindow, AStoredOrientationOtherThanPortraitShowsLandscape) {
    // Only 1 is portrait. The 7 stands for a value the window itself does not write and must still
    // be shown as landscape.
    for (const auto& [stored, landscape] : {std::pair{1, false}, {2, true}, {7, true}}) {
        Stored(stored);
        frmPrnFrmtSet& f = Open();
        EXPECT_EQ(f.optLandScape.Value(), landscape) << stored;
        EXPECT_EQ(f.cmbPrnName.Text(), "Office_Epson");
        // The box named txtBotMargin shows the LeftMargin column, which Stored fills with 1.5.
        EXPECT_EQ(f.txtBotMargin.Text(), "1.5");
        EXPECT_EQ(f.lblFntName(printing::ReportHeading).Caption(), "Courier New");
        EXPECT_EQ(f.lblFntBold(printing::ReportHeading).Caption(), "Yes");
        // This part has no stored font and falls back to the default.
        EXPECT_EQ(f.lblFntName(printing::ColumnBody).Caption(), "Arial");
        // Closes the window without saving, so the next round opens it again and reads the newly
        // stored row.
        user.click(f.cmdCancel);
    }
}

TEST_F(PrintSettingWindow, AFontIsTakenFromTheDialogAndACancelKeepsIt) {
    frmPrnFrmtSet& f = Open();
    // The callback plays the user: it receives the request filled with the current font, edits it
    // and returns true for OK or false for Cancel.
    dialogs.expectDialog(CommonDialogKind::Font, [](CommonDialogRequest& r) {
        EXPECT_EQ(r.FontName, "Arial");
        r.FontName = "Ravi's Serif";
        r.FontSize = 14;
        r.FontItalic = true;
        return true;
    });
    user.click(f.cmdFont(printing::CompanyName));
    EXPECT_EQ(f.lblFntItalic(printing::CompanyName).Caption(), "Yes");
    // Changes the font in the request and then cancels, so the window must ignore what the request
    // holds when the answer is false.
    dialogs.expectDialog(CommonDialogKind::Font, [](CommonDialogRequest& r) {
        r.FontName = "Wingdings";
        return false;
    });
    user.click(f.cmdFont(printing::CompanyName));
    EXPECT_EQ(f.lblFntName(printing::CompanyName).Caption(), "Ravi's Serif");
    user.click(f.optLandScape);
    user.type(f.txtFrPg, "2");
    user.click(f.cmdOk);
    // Landscape is stored as 2 and italic as 1. The last page was never typed and ends up as 0.
    EXPECT_EQ(Rows("SELECT Orientaion, CompFntName, CompFntSize, CompFntitlc, FrPage, ToPage FROM RptPrnSet"),
              "2|Ravi's Serif|14|1|2|0;");
}

TEST_F(PrintSettingWindow, AFailedSaveKeepsTheOldRowAndTheWindow) {
    // The row has to be stored before the trigger exists, which would refuse this insert as well.
    Stored(2);
    co.exec(kSet,
            "CREATE TRIGGER Refuse BEFORE INSERT ON RptPrnSet BEGIN SELECT RAISE(ABORT, 'refused'); END");
    frmPrnFrmtSet& f = Open();
    user.click(f.optPortait);
    co.expectMsgContaining("Ok Click ");
    user.click(f.cmdOk);
    EXPECT_TRUE(f.Visible());
    // The old row still has landscape although portrait was clicked, so the refused save left no
    // trace of the new settings.
    EXPECT_EQ(Rows("SELECT Orientaion, RptFntName FROM RptPrnSet"), "2|Courier New;");
}

TEST_F(PrintSettingWindow, APrinterListThatFailsIsOneBoxAndTheWindowOpens) {
    // Starts from a copy of the current print system, so only the printer list fails and
    // everything else behaves as before.
    print::PrintSystem failing = print::CurrentPrintSystem();
    failing.installedPrinters = []() -> std::vector<std::string> {
        throw print::Error(print::ErrorKind::Unreachable, "The print service does not answer.");
    };
    // Must be in place before the window opens, because the list is filled during opening. It
    // lasts until the end of the test.
    print::ScopedPrintSystem scoped(failing);
    co.expectMsgContaining("PopCombo ");
    frmPrnFrmtSet& f = Open();
    EXPECT_EQ(f.cmbPrnName.ListCount(), 0);
    // Filling the printer list failed, yet the fonts have their defaults, so the error did not
    // stop the rest of the opening.
    EXPECT_EQ(f.lblFntName(0).Caption(), "Arial");
}

// ---- the print settings as the tax views open them ----

class TaxViewSettings : public testing_support::InArea<RegisterPrintingForms, RegisterTaxForms> {
protected:
    TaxViewSettings() {
        print::PrintSystem system = print::CurrentPrintSystem();
        system.installedPrinters = [] { return std::vector<std::string>{"Office_Epson"}; };
        // The system has to be changed before it can be put in force, hence the optional filled
        // here. It then holds for the fixture's whole life.
        scoped_.emplace(system);
    }
    // The VAT computation dialog's view of one shape on screen, and its printer setting.
    frmPrnFrmtSet& SettingsFrom(bool detail) {
        user.menu(*MainWindow().Menu("mnuTAXSALPrd2"));
        auto& dialog = Get<rptTaxReportNew>();
        user.click(detail ? dialog.optDetail : dialog.optSummary);
        user.click(dialog.cmdOk);
        // The summary and detail views have different form names but share the TaxListView type,
        // so one pointer serves both. The cast is needed because the list gives plain Form
        // pointers.
        TaxListView* view = nullptr;
        for (Form* form : LoadedForms())
            if (form->Name() == (detail ? "RptLvTaxDetail" : "RptLvTax"))
                view = dynamic_cast<TaxListView*>(form);
        EXPECT_NE(view, nullptr);
        user.click(view->cmdPrnSet);
        return Get<frmPrnFrmtSet>("frmPrnFrmtSet");
    }

private:
    std::optional<print::ScopedPrintSystem> scoped_;
};

TEST_F(TaxViewSettings, BothTaxViewsKeepTheOneRowOfKeyZero) {
    frmPrnFrmtSet& fromSummary = SettingsFrom(false);
    user.choose(fromSummary.cmbPrnName, "Office_Epson");
    user.click(fromSummary.optLandScape);
    user.type(fromSummary.txtTopMargin, "4");
    user.click(fromSummary.cmdOk);
    // Opened from the other view after the first one saved. It must show the printer, orientation
    // and margin stored there.
    frmPrnFrmtSet& fromDetail = SettingsFrom(true);
    EXPECT_EQ(fromDetail.cmbPrnName.Text(), "Office_Epson");
    EXPECT_TRUE(fromDetail.optLandScape.Value());
    EXPECT_EQ(fromDetail.txtTopMargin.Text(), "4");
    user.type(fromDetail.txtFrPg, "2");
    user.click(fromDetail.cmdOk);
    // One row with values from both windows: the printer, landscape and margin 4 from the summary
    // view, first page 2 from the detail view.
    EXPECT_EQ(::Rows(co, kSet, "SELECT ReportId, prnname, Orientaion, TopMargin, FrPage FROM RptPrnSet"),
              "0|Office_Epson|2|4|2;");
}

// ---- the mail window ----

class MailWindow : public PrintingCompany {
protected:
    MailWindow() {
        const long nos = co.addUnit("NOS");
        const long party = Party("Ramesh Job Works", "Plot 7", "MIDC", "Pune");
        const long rod = Product("Brass Rod", "BR");
        key = Document(130, party, {{rod, 5, 10, nos, 0, 0, ""}});
        // Assigns through the base class, so only the settings part of the control is replaced and
        // the rest of it stays.
        static_cast<report::ReportSettings&>(cr) =
            printing::StockDocSettings(130, key, "", "Rupees Fifty", printing::CurrentStockDocCompany());
        // Comes after the assignment, so nothing copied there can take the place of this name.
        cr.ReportFileName = "RptStkDoc.rpt";
        // Stands in for the desktop's mail program. Both callbacks read the fixture's members when
        // they run, so a test can change the handler or a flag between two clicks.
        launcher_.emplace(office::MailLauncher{[this] {
                                                   if (!handlerWorks) throw office::MailError("no xdg-mime");
                                                   return handler;
                                               },
                                               [this](const office::MailMessage& m) {
                                                   // Throws before the message is recorded, so sent
                                                   // holds only messages whose launch succeeded.
                                                   if (!launchWorks)
                                                       throw office::MailError("xdg-email failed");
                                                   sent.push_back(m);
                                               }});
    }
    FrmEmail& Open() {
        FrmEmail& f = co.open<FrmEmail>();
        f.SendMail(cr);
        return f;
    }
    // The blanks around address, subject and message are deliberate: the sending test expects them
    // gone.
    void Fill(FrmEmail& f, const std::string& file) {
        user.type(f.TxtTo, " a@b.in ");
        user.type(f.TxtCc, "accounts@b.in");
        user.type(f.TxtSubject, "Challan ");
        user.type(f.TxtMessage, " Please find the challan.");
        user.type(f.TxtFileName, file);
    }

    long key = 0;
    report::ReportControl cr;
    std::string handler = "thunderbird.desktop";
    bool handlerWorks = true, launchWorks = true;
    std::vector<office::MailMessage> sent;

private:
    // Declared last and so destroyed first, while the members its callbacks use still exist.
    std::optional<office::ScopedMailLauncher> launcher_;
};

TEST_F(MailWindow, TheReportIsWrittenAndHandedOverTrimmedAndASecondSendOverwritesIt) {
    FrmEmail& f = Open();
    EXPECT_EQ(f.Caption(), "Send Report");
    Fill(f, "bill");
    user.click(f.CmdSend);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, "a@b.in");
    EXPECT_EQ(sent[0].cc, "accounts@b.in");
    EXPECT_EQ(sent[0].subject, "Challan");
    EXPECT_EQ(sent[0].body, "Please find the challan.");
    // "bill" was typed without an extension; the window adds .rtf and writes into the company's
    // folder.
    EXPECT_EQ(sent[0].attachment, co.folder.path() / "bill.rtf");
    // Sending sets the destination on the caller's own control, so the window does not work on a
    // copy.
    EXPECT_EQ(cr.Destination, report::Destination::File);
    const std::string first = ReadBytes(co.folder.path() / "bill.rtf");
    EXPECT_NE(first.find("Brass Rod"), std::string::npos);

    // The stream is a temporary and closes at the end of the statement, so "stale" is on disk
    // before the second click. Equal bytes afterwards then prove that the report was written anew.
    std::ofstream(co.folder.path() / "bill.rtf") << "stale";
    user.click(f.CmdSend);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(ReadBytes(co.folder.path() / "bill.rtf"), first);
    EXPECT_TRUE(f.Visible());
}

TEST_F(MailWindow, ARefusedFileNameAsksForAName) {
    FrmEmail& f = Open();
    // "../x" would leave the folder and "a/b" would need a folder below it, so both are refused
    // like a missing name.
    for (const char* name : {"", "../x", "a/b"}) {
        f.TxtFileName.SetText(name);
        co.expectMsg("Enter File Name");
        user.click(f.CmdSend);
    }
    EXPECT_TRUE(sent.empty());
    // This is where "../x" would have ended up with the extension added.
    EXPECT_FALSE(fs::exists(co.folder.path().parent_path() / "x.rtf"));
}

TEST_F(MailWindow, WithoutAMailClientTheBoxNamesTheFileToAttach) {
    for (const char* h : {"", "firefox.desktop"}) {
        handler = h;
        FrmEmail& f = Open();
        Fill(f, "bill");
        // The expected text holds the full path, so the user can find the file. The report must
        // therefore be written even when it cannot be attached.
        co.expectMsgContaining((co.folder.path() / "bill.rtf").string() + " to the message by hand");
        user.click(f.CmdSend);
        user.click(f.CmdCancel);
    }
    // One message per round: the launch still happens, and the box comes on top of it.
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(MailWindow, AFailedRunCheckOrLaunchIsOneBoxAndNoMail) {
    FrmEmail& f = Open();
    Fill(f, "bill");
    // Changed after SendMail was given the control, and the next click already fails on it, so the
    // window reads the caller's control at each send.
    cr.ReportFileName = "Missing.rpt";
    co.expectMsgContaining("(Report) ");
    user.click(f.CmdSend);
    // Each fault is put right before the next one is set, so every click meets exactly one and its
    // box can be told from the others.
    cr.ReportFileName = "RptStkDoc.rpt";
    handlerWorks = false;
    co.expectMsgContaining("no xdg-mime");
    user.click(f.CmdSend);
    handlerWorks = true;
    launchWorks = false;
    co.expectMsgContaining("xdg-email failed");
    user.click(f.CmdSend);
    EXPECT_TRUE(sent.empty());
    // The window stays open with its boxes filled, so the user can try again.
    EXPECT_TRUE(f.Visible());
}

}  // namespace
