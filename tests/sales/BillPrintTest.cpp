// The sales bill's print buttons with stand-ins for the print windows, and the
// trading bill's own print dialog.
#include "document/print/BillPrint.h"
#include "platform/report/Document.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "sales/BillEnvelope.h"
#include "sales/RptPrnBill.h"
#include "sales/TradingBillPrint.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "shell/mdlTextPrint.h"
#include "tests/sales/InSales.h"

using namespace ui;
using Sales165 = frmSales165;

namespace {

// Stand-ins under the names of the print windows.
class RptWIPSales : public Form, public document::DocumentPrintDialog {
public:
    // Registered under the same form name as the print window, so the button code that looks the
    // form up by name gets this one.
    RptWIPSales() : Form("RptWIPSales") {}
    // Keeps a copy of what the bill hands over, so a modal handler can compare it with the figures
    // on the bill.
    void TakeShown(const document::BillShown& s) override { shown = s; }
    document::BillShown shown;
};

// The printed text stays empty until the button is clicked, which lets a test tell a label that
// was printed from a dialog that was merely opened.
class frmLabel : public Form, public document::BillLabelDialog {
public:
    frmLabel() : Form("frmLabel") {
        // The bill number is read at the click, not when the form is built, so the caller has to
        // fill strBillNo first.
        cmdOk.Click = [this] { printed = strBillNo; };
    }
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Print");
    std::string printed;
};

class BillPrint : public InSales {
protected:
    void SetUp() override {
        RegisterForm("RptWIPSales", [] { return std::make_shared<RptWIPSales>(); });
        RegisterForm("frmLabel", [] { return std::make_shared<frmLabel>(); });
    }
    // Unbinds the envelope printer after each test. One of the bound lambdas refers to a local
    // vector of its test, which must not be reached once that test has ended.
    void TearDown() override { sales::BindPrintEnvelope({}); }

    // A labour-charges bill window showing saved bill B 7 (key 10) of ACME TRADERS.
    Sales165& ShownBill() {
        // The row is kind 228 with number B 7. The print tests rely on both, because the document
        // dialog gets the bill's own kind while the trading dialog gets 165.
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate) VALUES (10, 'B', 7, 1, "
                "?, 228, "
                "'2024-07-02')",
                {Ctx().intOldId});
        user.menu(*MainWindow().Menu("mnuSalLabour2"));
        Sales165& f = *dynamic_cast<Sales165*>(ActiveForm());
        // What loading the bill shows.
        f.lngTrnId = 10;
        // The boxes deliberately disagree with the saved row: X 99 on screen, B 7 in the table. A
        // test that finds B 7 after printing therefore knows the number came from the saved bill
        // and not from the boxes.
        f.TxtDocPrefix.SetText("X");
        f.txtDocNo.SetText("99");
        f.dtpDate.SetValue(Day(2024, 7, 2));
        f.LblNet.SetCaption("1234.50");
        // Shown and enabled by hand so that the tests can click them whatever state opening the
        // form left them in.
        for (Control* c : std::initializer_list<Control*>{&f.CmdPrint, &f.cmdLabPrnt, &f.cmdActEnv,
                                                          &f.cmdCustomer, &f.cmdConsignee}) {
            c->SetVisible(true);  // the customer and consignee as the company's settings show them
            c->SetEnabled(true);
        }
        return f;
    }
    // The option is the character at index 18 of a 20-character setting, the rest being zeros. The
    // update has no WHERE clause, so it applies to whatever company rows there are.
    void LabelOption(char option) {
        std::string res2(20, '0');
        res2[18] = option;
        co.exec(TestCompany::kSys, "UPDATE NewMst SET NewRes2 = ?", {res2});
    }

    testing_support::FormDriver& user = co.user;
};

// One button leads to two dialogs, chosen by the trading bill tick at the time of the click. The
// same form is printed twice, first ticked and then unticked.
TEST_F(BillPrint, PrintHandsTheBillToTheTradingOrTheDocumentDialog) {
    Sales165& f = ShownBill();
    f.chkTradingBill.SetValue(vbChecked);
    f.lngPurBillId = 20;
    f.lngPurPrdId = 3;
    bool trading = false;
    // The handler has to be in place before the click, because the modal dialog runs inside it.
    // The handler also closes the dialog, which lets the click return.
    co.dialogs.onModal("RptPrnBill", [&](Form& d) {
        auto& r = dynamic_cast<RptPrnBill&>(d);
        trading = true;
        EXPECT_EQ(Ctx().intCurDocId, 165);  // a labour-charges bill too
        EXPECT_EQ(r.lngSalId, 10);
        EXPECT_EQ(r.lngPurBId, 20);
        EXPECT_EQ(r.lngPurPId, 3);
        co.user.click(r.cmdClose);
    });
    user.click(f.CmdPrint);
    // Without this flag a click that opened no dialog would pass, since the checks in the handler
    // would not run.
    EXPECT_TRUE(trading);
    EXPECT_EQ(f.TxtDocPrefix.Text(), "B");
    EXPECT_EQ(f.txtDocNo.Text(), "7");

    f.chkTradingBill.SetValue(vbUnchecked);
    bool document = false;
    co.dialogs.onModal("RptWIPSales", [&](Form& d) {
        document = true;
        // The kind set for the trading print must not linger: it was 165 a moment ago and is now
        // the bill's own 228.
        EXPECT_EQ(Ctx().intCurDocId, 228);
        EXPECT_EQ(Ctx().lngCurSpId, 10);
        // The words are made from the net on the form, 1234.50, and have to be ready before the
        // dialog opens.
        EXPECT_EQ(Ctx().strAmtWords, AmtInWords(1234.5, 0));
        EXPECT_EQ(dynamic_cast<RptWIPSales&>(d).shown.net, "1234.50");
        d.Unload();
    });
    user.click(f.CmdPrint);
    EXPECT_TRUE(document);
}

// The new bill has no lines, so its gross is zero and the save is refused. Printing must then stop
// too, as there is no saved bill to print.
TEST_F(BillPrint, SaveAndPrintAfterARefusedSaveOpensNothing) {
    user.menu(*MainWindow().Menu("mnuSalLabour2"));
    Sales165& f = *dynamic_cast<Sales165*>(ActiveForm());
    co.expectMsg("Do you want to add new Sales bill?", vbYes);
    user.click(f.CmdNew);
    user.date(f.dtpDate, Day(2024, 4, 10));
    co.expectMsg("Gross amount of bill can not be zero!");
    user.click(f.CmdsavePrint);  // a dialog shown without a script fails the test
    EXPECT_FALSE(f.Saved());
}

// Runs the three settings of the label option on one form: '1' prints at once, '2' prints nothing,
// '0' shows the dialog and leaves printing to the user.
TEST_F(BillPrint, LabelsByTheCompanyOption) {
    Sales165& f = ShownBill();
    LabelOption('1');
    user.click(f.cmdLabPrnt);
    // The label form is still there after the click, filled and already printed, without having
    // been shown modally.
    auto& label = Get<frmLabel>("frmLabel");
    EXPECT_EQ(label.printed, "B7");
    EXPECT_EQ(label.dtpDate.Value(), Day(2024, 7, 2));
    EXPECT_EQ(Ctx().lngCurSpId, 10);

    // The same form object is looked at again, so the B7 from the first click has to be cleared or
    // the next check could not show that nothing was printed.
    label.printed.clear();
    LabelOption('2');
    user.click(f.cmdLabPrnt);
    EXPECT_EQ(label.printed, "");

    LabelOption('0');
    bool shown = false;
    co.dialogs.onModal("frmLabel", [&](Form& d) {
        shown = true;
        // The number is already filled in when the dialog appears, so the user can print straight
        // away.
        EXPECT_EQ(dynamic_cast<frmLabel&>(d).strBillNo, "B7");
        d.Unload();
    });
    user.click(f.cmdLabPrnt);
    EXPECT_TRUE(shown);
}

// Answering No must not reach the printer. Three questions are asked but only the two answered Yes
// are recorded, giving the party's key and then 0.
TEST_F(BillPrint, EnvelopesAskFirstAndTakeTheCodeBoxKey) {
    Sales165& f = ShownBill();
    std::vector<long> asked;
    sales::BindPrintEnvelope(
        [&](long actId, int, db::Connection&, db::Connection&) { asked.push_back(actId); });
    // The text gives the name put in the question, the tag gives the account key passed to the
    // printer.
    f.CboParty.SetText("ACME TRADERS");
    f.TxtParty.SetTag(std::to_string(party));
    co.expectMsg("Are you ready to Print Envolop for ACME TRADERS.", vbNo);
    user.click(f.cmdActEnv);
    co.expectMsg("Are you ready to Print Envolop for ACME TRADERS.", vbYes);
    user.click(f.cmdActEnv);
    // No customer was chosen, so the name in the question is empty and the key is 0. The envelope
    // is still asked for and handed on.
    co.expectMsg("Are you ready to Print Envolop for .", vbYes);
    user.click(f.cmdCustomer);
    EXPECT_EQ(asked, (std::vector<long>{party, 0}));

    // An exception from the printer must end as a message to the user and not escape from the
    // click.
    sales::BindPrintEnvelope(
        [](long, int, db::Connection&, db::Connection&) { throw std::runtime_error("no printer"); });
    co.expectMsg("Are you ready to Print Envolop for .", vbYes);
    co.expectMsgContaining("Consigee Printing ");
    user.click(f.cmdConsignee);
}

TEST_F(BillPrint, AButtonWithoutItsWindowStaysDisabled) {
    Sales165& f = ShownBill();
    // The label button stays enabled because its form is registered in SetUp. The envelope buttons
    // were enabled by ShownBill and are switched off here.
    f.GatePrintButtons();
    EXPECT_TRUE(f.cmdLabPrnt.Enabled());
    EXPECT_FALSE(f.cmdActEnv.Enabled());  // no envelope printer bound
    EXPECT_FALSE(f.cmdCustomer.Enabled());
    sales::BindPrintEnvelope([](long, int, db::Connection&, db::Connection&) {});
    // Enabled by hand first, so this shows only that gating leaves an enabled button alone once a
    // printer is bound.
    f.cmdActEnv.SetEnabled(true);
    f.GatePrintButtons();
    EXPECT_TRUE(f.cmdActEnv.Enabled());
}

// ---- the trading bill's dialog ----

class TradingPrint : public InSales {
protected:
    // Purchase bill 20 of three lines; sales bill 10 whose voucher's amount is 6670.
    void SetUp() override {
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocId, DocPref, DocNo, NewID, OldId, DocDate) VALUES (10, 165, 'B', "
                "7, 1, 1, "
                "'2024-07-02'), (20, 170, 'P', 31, 1, 1, '2024-06-20')");
        co.exec(kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, ExPUnit, ECessVal) VALUES (4, 20, 1, 1, "
                "10, 4.5, "
                "1), (5, 20, 2, 2, 200, 4.12, 2), (6, 20, 3, 3, 30, 3, 0.5), (7, 10, 1, 2, 100, 0, 0)");
        co.exec(kTrn, "INSERT INTO File1 (File1Id, DocAmt) VALUES (3, 6670)");
        // Both links start from bill 10 under module 19, but only the one with EngnId 1 leads to
        // voucher 3. Taking the other would look for voucher 9, which has no row.
        co.exec(kTrn,
                "INSERT INTO MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) VALUES (1, 19, 2, "
                "10, 9), "
                "(2, 19, 1, 10, 3)");
    }
    // Varies only the kind and the copy; sales bill 10, purchase bill 20 and product 2 are fixed.
    // The short paths t, m and s make it plain which database a report table was pointed at.
    sales::TradingPrint Settings(int docId, int copy) {
        return sales::TradingBillSettings(Ctx().cnTrn, Ctx().cnSet, 1, {docId, 10, 20, 2, copy},
                                          {"t", "m", "s"}, {.name = "Ram's Traders"});
    }
};

TEST_F(TradingPrint, SettingsCarryTheDutyTheNetAndTheCopy) {
    // Duty is quantity times rate for each purchase line: 10 x 4.5 = 45, 200 x 4.12 = 824 and 30 x
    // 3 = 90, together 959.
    EXPECT_DOUBLE_EQ(sales::PurchaseDutyTotal(Ctx().cnTrn, 20), 45 + 824 + 90);
    const auto p = Settings(165, 0);
    EXPECT_EQ(p.layout, "RptMirkBill.rpt");
    EXPECT_EQ(p.main.SelectionFormula, "{SP.SPId} = 10");
    EXPECT_EQ(p.main.Formulas.at(1), "CompName= 'Ram's Traders'");
    EXPECT_EQ(p.main.Formulas.at(6), "InWordsTotDuty= '" + AmtInWords(959, 0) + "'");
    // The cess is the plain sum of the purchase lines, 1 + 2 + 0.5 = 3.5, not multiplied by
    // quantity.
    EXPECT_EQ(p.main.Formulas.at(10), "TotECInWords= '" + AmtInWords(3.5, 0) + "'");
    EXPECT_EQ(p.main.Formulas.at(11), "InWordsNet= '" + AmtInWords(6670, 0) + "'");
    EXPECT_FALSE(p.main.Formulas.contains(9));
    // Copy 0 sets no caption, while copy 2 further down fills this same formula.
    EXPECT_FALSE(p.main.Formulas.contains(12));
    EXPECT_TRUE(p.main.Password.empty());
    EXPECT_EQ(p.main.DataFiles.at(1), "t");
    EXPECT_EQ(p.main.DataFiles.at(10), "m");
    EXPECT_EQ(p.main.DataFiles.at(11), "s");
    // The sub-report reads the purchase bill, narrowed to the one product that was sold.
    EXPECT_EQ(p.sub.SelectionFormula, "{SP.SPId} = 20 and {SPDet.PrdId} in [2]");
    EXPECT_EQ(p.sub.DataFiles.at(5), "m");
    EXPECT_EQ(Settings(165, 2).main.Formulas.at(12), "Copies = 'Duplicate for transport'");
    // Bill 20 has no link to a voucher, and the net is then 0 instead of an error.
    EXPECT_EQ(sales::BillNetAmount(Ctx().cnTrn, 20), 0);
}

// A kind without a print format gives an empty layout name, which the dialog has to handle; kind 2
// has a layout of its own to fall back on.
TEST_F(TradingPrint, OtherKindsTakeTheirPrintFormatAsABareName) {
    EXPECT_EQ(Settings(3, 2).layout, "");
    // The trading invoice falls back to its own layout.
    EXPECT_EQ(Settings(2, 2).layout, "RptTrdInv.rpt");
    co.exec(kSet,
            "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName) VALUES (90, 1, 1, 2, "
            "'RptSalEx2.rpt')");
    EXPECT_EQ(Settings(2, 2).layout, "RptSalEx2.rpt");
    EXPECT_FALSE(Settings(2, 2).main.Formulas.contains(12));  // the copy caption is the trading layout's
    co.exec(kSet, "UPDATE PrnFrmt SET FrmtName = '../../etc/x.rpt' WHERE PrnFrmtId = 90");
    // A format name with folders in it is not used, and the invoice returns to its own layout.
    EXPECT_EQ(Settings(2, 0).layout, "RptTrdInv.rpt");
}

TEST_F(TradingPrint, TheTradingInvoicePrintsItsOwnDutyAndVoucher) {
    // Invoice 10 as kind 2: its own line's duty, its voucher under module 3.
    co.exec(kTrn, "UPDATE SP SET DocId = 2 WHERE SPId = 10");
    co.exec(kTrn, "UPDATE SPDet SET ExPUnit = 2.5, ECessVal = 5 WHERE SPDetId = 7");
    co.exec(kTrn, "INSERT INTO File1 (File1Id, DocAmt) VALUES (8, 1250)");
    co.exec(
        kTrn,
        "INSERT INTO MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) VALUES (3, 3, 1, 10, 8)");
    // The links under module 19 are still there, so a net of 1250 and not 6670 shows that the
    // voucher is chosen by the module of the kind.
    const auto p = Settings(2, 0);
    EXPECT_EQ(p.main.SelectionFormula, "{SP.SPId} = 10");
    EXPECT_EQ(p.main.Formulas.at(6), "InWordsTotDuty= '" + AmtInWords(250, 0) + "'");
    EXPECT_EQ(p.main.Formulas.at(10), "TotECInWords= '" + AmtInWords(5, 0) + "'");
    EXPECT_EQ(p.main.Formulas.at(11), "InWordsNet= '" + AmtInWords(1250, 0) + "'");
    EXPECT_FALSE(p.hasSub);
}

// The dialog reads the kind from the shared context at each OK, so changing it while the dialog is
// open changes what the next click prints.
TEST_F(TradingPrint, TheDialogChecksThenPrints) {
    Ctx().intCurDocId = 165;
    auto& d = co.open<RptPrnBill>();
    EXPECT_EQ(d.Caption(), "Sales Bill/Invoice");
    d.lngSalId = 10;
    d.lngPurBId = 20;
    d.lngPurPId = 2;
    // File output without a name must stop before printing: a message, the focus on the name box,
    // and no pages made.
    co.user.click(d.output.optFile);
    co.expectMsg("Please enter correct file name.");
    co.user.click(d.cmdOk);
    EXPECT_EQ(ActiveControl(), &d.output.txtFileName);
    EXPECT_TRUE(d.Cr.LastDocument().pages.empty());

    std::string shown;
    // The preview is caught as text through a reference to a local string, so the hook is taken
    // off again right after the print.
    report::SetPreviewWindow(
        [&](const report::Document& doc, const report::WindowOptions&) { shown = ToText(doc); });
    co.user.click(d.output.optScreen);
    // The second copy option corresponds to copy 2 of the settings, hence the transport caption in
    // the text.
    co.user.click(d.opt2);
    co.user.click(d.cmdOk);
    report::SetPreviewWindow(nullptr);
    EXPECT_NE(shown.find("Shree Metals"), std::string::npos);
    EXPECT_NE(shown.find("Duplicate for transport"), std::string::npos);
    EXPECT_TRUE(d.Cr.Password.empty());

    // Another kind without a print format; one whose layout is missing.
    Ctx().intCurDocId = 3;
    co.expectMsg("Report file name not found");
    co.user.click(d.cmdOk);
    // Now the kind has a format, but no such layout exists, so the message changes from no name to
    // the name of the missing file.
    co.exec(
        kSet,
        "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName) VALUES (90, 1, 1, 3, 'NoSuch.rpt')");
    co.expectMsg("Following file is missing.\r\rNoSuch.rpt");
    co.user.click(d.cmdOk);
}

}  // namespace
