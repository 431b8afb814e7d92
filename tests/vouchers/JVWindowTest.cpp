// The journal voucher window, its search and its print dialog, walked as a
// user works them.
#include <gtest/gtest.h>

#include "billwise/FrmBilAdjDoc.h"
#include "document/voucher/RptVoucherWP.h"
#include "document/voucher/VoucherPrints.h"
#include "document/voucher/frmSearchVchr.h"
#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/vouchers/VoucherCompany.h"
#include "vouchers/VouchersForms.h"
#include "vouchers/frmJVWP.h"

using namespace ui;
using JVForm = frmJVWP;

namespace {

// Fixture for the journal voucher tests. Vouchers come about in two ways: typed into the window by
// New, Header and Line, or stored directly by Saved when a test only needs them to exist. Messages
// and dialog handlers are queued before the click that raises them, since the dialogs run inside
// that click.
class JVWindow : public VoucherCompany {
protected:
    // The company keeps the hash of the edit and delete password, while AnswerPassword types the
    // plain text, so the two must be changed together.
    JVWindow() { co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit1")}); }

    JVForm& Open() {
        co.user.menu(*MainWindow().Menu("mnuJV2"));
        return Get<JVForm>("frmJVWP");
    }
    // Queues the answer for the password dialog. Call it before clicking Edit or Delete, not
    // after.
    void AnswerPassword() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& f) {
            auto& d = dynamic_cast<frmEdtDelPass&>(f);
            co.user.type(d.txtPassword, "Edit1");
            co.user.click(d.cmdOK);
        });
    }
    // New, and Yes to the question.
    void New(JVForm& f) {
        co.expectMsg("Do you want to add new voucher?", vbYes);
        co.user.click(f.cmdVchr(0));
        co.user.date(f.dtpDate, Day(5, 10));
    }
    void Header(JVForm& f, const std::string& code, const std::string& amount) {
        co.user.type(f.txtActCode, code);
        co.user.press(vbKeyReturn);
        co.user.type(f.txtAmt, amount);
        co.user.press(vbKeyReturn);
    }
    // Keys go to the cell made current just before, and the "\r" ends its editing. The amount's
    // cell has to be chosen explicitly because the code's Enter is not relied on to lead there.
    // Fill the rows in order, as the next entry line appears below the filled ones.
    void Line(JVForm& f, int row, const std::string& code, const std::string& amount) {
        co.user.cell(f.Fg, row, JVForm::colCode);
        co.user.keys(code + "\r");
        co.user.cell(f.Fg, row, JVForm::colAmt);
        co.user.keys(amount + "\r");
    }
    // Stores a voucher without the window and gives back its key, for LoadVoucher or for comparing
    // with lngFile1Id. The key is read only after Save.
    long Saved(const std::string& prefix, long no, long header, std::vector<vouchers::VoucherLine> lines) {
        vouchers::Voucher v = Jv(header, "2", std::move(lines), prefix, no);
        Save(v);
        return v.head.key;
    }
};

TEST_F(JVWindow, NewVoucherWithAPartyIsSavedWithItsAdjustment) {
    JVForm& f = Open();
    EXPECT_EQ(f.Caption(), "Journal Voucher (WP)");
    EXPECT_EQ(f.txtDocNo(0).Text(), "");
    // The lines stand on the side opposite to the header account. The heading therefore names the
    // other side, and it turns to "Credit Amount" when the header is set to Debit.
    EXPECT_EQ(f.Fg.TextMatrix(0, JVForm::colAmt), "Debit Amount");
    New(f);
    EXPECT_EQ(f.txtDocNo(1).Text(), "1");
    Header(f, "C4", "100");
    EXPECT_EQ(f.cmbActName.Text(), "Ravi Traders");
    Line(f, 1, "C2", "60");
    Line(f, 2, "C3", "40");
    // 60 + 40 = 100, equal to the header's amount. Save refuses a voucher whose lines don't add up
    // to it.
    EXPECT_EQ(f.lblTotal.Caption(), "100.00");
    EXPECT_EQ(f.Fg.Rows(), 4);               // two lines and the entry line
    co.user.cell(f.Fg, 3, JVForm::colName);  // Enter on the entry line's name leaves the grid
    co.user.press(vbKeyReturn);
    EXPECT_FALSE(f.Fg.HasFocus());
    int shown = 0;
    co.dialogs.onModal("FrmBilAdjDoc", [&](Form& w) {
        ++shown;
        // Nothing is in File1 while the bill adjustment is open: the voucher is written only after
        // that dialog has been closed.
        EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File1"), 0);
        co.user.click(dynamic_cast<FrmBilAdjDoc&>(w).CmdSaveClose);
    });
    co.expectMsg("Voucher Saved.");
    co.user.click(f.cmdVchr(6));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(
        co.count(TestCompany::kTrn,
                 "SELECT COUNT(*) FROM File1 WHERE DocId = '69' AND DocPref = '' AND DocNo = 1 AND ActId = ? "
                 "AND ActEffect = '2' AND DocAmt = 100",
                 {party}),
        1);
    // Both lines carry the effect opposite to the header's '2'.
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File2 WHERE ActEffect = '1'"), 2);
    // The header account is a party, so the save also leaves one AgA1 row for the whole 100.
    EXPECT_EQ(
        co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM AgA1 WHERE ActId = ? AND DocAmt = 100", {party}),
        1);
    EXPECT_EQ(f.txtDocNo(1).Text(), "");  // idle again
    // The key stays set although the window is idle and its number box is empty, so it can't be
    // used to tell whether a voucher is on display.
    EXPECT_GT(f.lngFile1Id, 0);
}

TEST_F(JVWindow, ChecksAndLookUps) {
    JVForm& f = Open();
    New(f);
    co.user.choose(f.cmbCrDr, "Debit");
    EXPECT_EQ(f.Fg.TextMatrix(0, JVForm::colAmt), "Credit Amount");
    Line(f, 1, "C2", "60");
    // The header account may not stand on a line.
    co.expectMsg("Account Name already selected.");
    co.user.type(f.txtActCode, "C2");
    co.user.press(vbKeyReturn);
    // The refused code is still in the box with the focus on it. Two backspaces remove "C2" before
    // C1 is typed.
    co.user.keys("\b\bC1");
    co.user.press(vbKeyReturn);
    co.user.press(vbKeyReturn);
    // A person's code on a line is unknown there; the same account twice is fine.
    co.user.cell(f.Fg, 2, JVForm::colCode);
    co.expectMsg("There is no Account with this code!");
    co.user.keys("C6\r");
    // Gives up the refused code, so that row 2 can be filled afresh with C2, an account that row 1
    // already has.
    co.user.press(vbKeyEscape);
    Line(f, 2, "C2", "40");
    // The lines now total 60 + 40 = 100 against a header of 60, so Save refuses and File1 stays
    // empty.
    co.user.type(f.txtAmt, "60");
    co.expectMsg("Total Amount is not matching with entered Amount.");
    co.user.click(f.cmdVchr(6));
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File1"), 0);
}

TEST_F(JVWindow, AfterAnAmountTheCodeOfTheSameLineAndAnEmptiedCodeTakesItsLineAway) {
    JVForm& f = Open();
    New(f);
    Line(f, 1, "C2", "60");
    // A typed amount goes back to the account code of its own line.
    EXPECT_EQ(f.Fg.Row(), 1);
    EXPECT_EQ(f.Fg.Col(), JVForm::colCode);
    Line(f, 2, "C3", "40");
    co.user.cell(f.Fg, 1, JVForm::colCode);
    co.user.keys(" ");
    // Ten backspaces are more than the cell's text is long, so Enter confirms an empty code. Row 1
    // goes away, the C3 line moves up into its place, and the total falls from 100 to 40.
    co.user.keys(std::string(10, '\b') + "\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, JVForm::colCode), "C3");
    EXPECT_EQ(f.Fg.TextMatrix(1, JVForm::colAmt), "40.00");
    EXPECT_EQ(f.lblTotal.Caption(), "40.00");
}

TEST_F(JVWindow, SeriesWalkAndDrillDown) {
    const long a = Saved("J", 1, bank, {{rent, 0, "", 10}});
    const long b = Saved("J", 2, bank, {{rent, 0, "", 20}});
    JVForm& f = Open();
    EXPECT_EQ(f.cmdUp.Caption(), ">");
    EXPECT_EQ(f.cmdDown.Caption(), "<");
    // With vouchers stored, the window opens on their prefix. On an empty company it opens with a
    // blank one.
    EXPECT_EQ(f.txtDocNo(0).Text(), "J");
    co.user.type(f.txtDocNo(1), "2");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.lngFile1Id, b);
    co.user.click(f.cmdUp);  // past the last: the first
    EXPECT_EQ(f.lngFile1Id, a);
    // From voucher 2 the clicks lead to 1, then back to 2. Only the next one tells of the end of
    // the series, and voucher 2 with its 20.00 stays on display.
    co.user.click(f.cmdUp);
    co.expectMsg("Last record of the series");
    co.user.click(f.cmdUp);
    EXPECT_EQ(f.txtAmt.Text(), "20.00");
    // A drill-down into the open window shows the voucher asked for.
    ASSERT_TRUE(dynamic_cast<EntryWindow&>(f).Call("LoadVoucher", a, 0));
    EXPECT_EQ(f.txtDocNo(1).Text(), "1");
    // but never over a voucher being entered.
    New(f);
    ASSERT_TRUE(dynamic_cast<EntryWindow&>(f).Call("LoadVoucher", b, 0));
    EXPECT_TRUE(f.cmdVchr(6).Enabled()) << "still adding";
    EXPECT_NE(f.txtAmt.Text(), "20.00");
}

// The series buttons read "<" then ">" on every voucher window, as on the bill and invoice.
TEST_F(JVWindow, SeriesButtonsReadBackThenOn) {
    // The forms have different types, so each is opened by its menu and then found by name among
    // the open windows.
    for (const auto& [menu, form] :
         std::initializer_list<std::pair<const char*, const char*>>{{"mnuJV2", "frmJVWP"},
                                                                    {"mnuDrNote2", "frmJVDbtWP"},
                                                                    {"mnuCrNote2", "frmJVCdtWP"},
                                                                    {"mnuPmtVchr2", "frmPayVchrWP"},
                                                                    {"mnuRctVchr2", "frmRecVchrWP"},
                                                                    {"mnuCsDepEnt2", "frmCashDep"},
                                                                    {"mnuPayAdvVchr2", "FrmPayAdvVchr"}}) {
        SCOPED_TRACE(form);
        co.user.menu(*MainWindow().Menu(menu));
        Form* f = nullptr;
        for (Form* w : WindowList())
            if (w->Name() == form) f = w;
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->Layout(), nullptr);
        std::vector<std::string> series;
        // Collects the captions in the order the layout places the buttons, whatever their names.
        // On the journal voucher cmdUp reads ">" and cmdDown reads "<", so a check by name would
        // not show which comes first.
        for (Control* c : layout::Placed(*f->Layout()))
            if (c->Name() == "cmdUp" || c->Name() == "cmdDown")
                series.push_back(dynamic_cast<CommandButton&>(*c).Caption());
        EXPECT_EQ(series, (std::vector<std::string>{"<", ">"}));
    }
}

TEST_F(JVWindow, EmptySeriesSaysSo) {
    JVForm& f = Open();
    // No voucher has this prefix, so there is nothing to step to in either direction.
    co.user.type(f.txtDocNo(0), "Z");
    co.expectMsg("No records");
    co.user.click(f.cmdDown);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Search Cash Deposit");
}

TEST_F(JVWindow, DeleteAsksTwiceAndReversesTheParty) {
    // The header is a party rather than the bank, so there is an AgA1 row for the deletion to take
    // back along with File1 and File2.
    const long key = Saved("J", 1, party, {{rent, 0, "", 10}});
    JVForm& f = Open();
    f.LoadVoucher(key);
    // Both the password and the question must be answered before the voucher is deleted.
    AnswerPassword();
    co.expectMsg("Are you sure to delete this Voucher?", vbYes);
    co.expectMsg("Voucher Deleted.");
    co.user.click(f.cmdVchr(2));
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File1") +
                  co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File2") +
                  co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM AgA1"),
              0);
    EXPECT_FALSE(f.cmdVchr(2).Enabled());
}

TEST_F(JVWindow, VoucherLockedToABillCannotBeEdited) {
    const long key = Saved("J", 1, bank, {{rent, 0, "", 10}});
    {
        auto& cn = Ctx().cnTrn;
        db::Transaction t(cn);
        // A bill to stand as the voucher's source. The refusal names it by prefix and number
        // joined, A and 12 giving 'A12'.
        rows::SP sp;
        sp.SPId = rows::NewKey<rows::SP>(cn);
        sp.DocPref = "A";
        sp.DocNo = 12;
        sp.NewID = 1;
        sp.OldId = Ctx().intOldId;
        sp.DocId = 165;
        rows::Insert(cn, sp);
        rows::MdlsDefM m;
        m.MdlDefMId = rows::NewKey<rows::MdlsDefM>(cn);
        // This row ties the two together: the bill's key on one side and the voucher's key on the
        // other. File1 gets a LinkId as well, and all of it is committed before the window opens.
        m.MdlFrTrnId = sp.SPId;
        m.EngnId = 1;
        m.EngnFrTrnId = key;
        rows::Insert(cn, m);
        cn.Execute("UPDATE File1 SET LinkId = 5");
        t.Commit();
    }
    JVForm& f = Open();
    f.LoadVoucher(key);
    AnswerPassword();
    co.expectMsg("Can't Edit. This voucher is entered from Sales Bill 'A12'");
    co.user.click(f.cmdVchr(1));
    EXPECT_EQ(co.dialogs.lastBox().Title, "Edit Message");
    // The refusal comes after the password was accepted, and the window stays on the voucher
    // without going into editing.
    EXPECT_TRUE(f.cmdVchr(1).Enabled());
}

TEST_F(JVWindow, SearchHandsBackTheChoice) {
    JVForm& f = Open();
    co.dialogs.onModal("frmSearchVchrWP", [&](Form& w) {
        auto& s = dynamic_cast<frmSearchVchr&>(w);
        // With no vouchers the list and the Ok button are disabled, which leaves Cancel,
        // cmdDoc(1), as the way out.
        EXPECT_FALSE(s.lvwDoc.Enabled());
        EXPECT_FALSE(s.cmdDoc(0).Enabled());
        co.user.click(s.cmdDoc(1));
    });
    co.expectMsg("There is no Journal Voucher (WP).");
    co.user.click(f.cmdVchr(3));
    EXPECT_EQ(f.lngFile1Id, 0);

    const long nine = Saved("J", 9, bank, {{rent, 0, "", 10}});
    const long ten = Saved("J", 10, bank, {{rent, 0, "", 20}});
    Saved("K", 1, bank, {{rent, 0, "", 30}});
    std::vector<std::string> listed;
    co.dialogs.onModal("frmSearchVchrWP", [&](Form& w) {
        auto& s = dynamic_cast<frmSearchVchr&>(w);
        for (int i = 1; i <= s.lvwDoc.ListItems.Count(); ++i) listed.push_back(s.lvwDoc.ListItems(i).Text());
        co.user.click(s.cmdDoc(0));  // at once: the lowest prefix and number
    });
    co.user.click(f.cmdVchr(3));
    // The list is sorted as text, so "J  10" stands before "J  9". The choice offered at once goes
    // by the number instead: Ok without picking gives 9, the second entry in the list.
    EXPECT_EQ(listed, (std::vector<std::string>{"J  10", "J  9", "K  1"}));
    EXPECT_EQ(f.lngFile1Id, nine);
    // Cancel shows the voucher shown before again.
    co.dialogs.onModal("frmSearchVchrWP",
                       [&](Form& w) { co.user.click(dynamic_cast<frmSearchVchr&>(w).cmdDoc(1)); });
    co.user.click(f.cmdVchr(3));
    EXPECT_EQ(f.txtDocNo(1).Text(), "9");
    // So does its close box, whatever was picked in it.
    co.dialogs.onModal("frmSearchVchrWP", [&](Form& w) {
        // The third entry is K 1. It is picked but not confirmed, so voucher 9 must still be the
        // one shown.
        co.user.pick(dynamic_cast<frmSearchVchr&>(w).lvwDoc.ListItems(3));
        co.user.close(w);
    });
    co.user.click(f.cmdVchr(3));
    EXPECT_EQ(f.lngFile1Id, nine);
    EXPECT_EQ(f.txtDocNo(1).Text(), "9");
    (void)ten;
}

TEST_F(JVWindow, SearchForAPaymentReachesItsParent) {
    Saved("P", 1, bank, {{rent, 0, "", 10}});
    // Turns the stored journal voucher into one of kind 68, matching the intCurDocId set below, so
    // that the search has something to list.
    co.exec(TestCompany::kTrn, "UPDATE File1 SET DocId = '68'");
    JVForm& parent = Open();  // any entry window stands in for the payment advice
    Ctx().intCurDocId = 68;
    auto& s = Get<frmSearchVchrWP>("frmSearchVchrWP");
    // Parent is set before the dialog is shown, because the choice is handed to that window. Enter
    // on the list is enough to choose.
    s.Parent = &parent;
    co.dialogs.onModal("frmSearchVchrWP", [&](Form& w) {
        auto& d = dynamic_cast<frmSearchVchr&>(w);
        co.user.focus(d.lvwDoc);
        co.user.press(vbKeyReturn);
    });
    co.user.show(s, vbModal);
    EXPECT_GT(parent.lngFile1Id, 0);
}

// Puts recorders in place of the two text prints. Each notes its own name in asked, so a test can
// tell which print the dialog went for without printing anything.
class VoucherPrint : public JVWindow {
protected:
    std::vector<std::string> asked;
    VoucherPrint() {
        for (const char* name : {"PrintVch8X6", "PrintVch5X6"})
            vouchers::RegisterVoucherTextPrint(name, [this, name](int kind, long, int) {
                EXPECT_EQ(kind, 69);
                asked.push_back(name);
            });
    }
    // Clears the layouts of the company first, so at most one is defined at a time and the fixed
    // key 900 can be used again. An empty name leaves none defined.
    void TextLayout(const std::string& name) {
        co.exec(TestCompany::kSet, "DELETE FROM PrnFrmt WHERE OldId = 2");
        if (!name.empty())
            co.exec(TestCompany::kSet,
                    "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName, RptHdng) VALUES (900, 1, "
                    "2, 69, ?, '')",
                    {name});
    }
};

TEST_F(VoucherPrint, TextModeAsksForTheLayoutsPrint) {
    Ctx().intCurDocId = 69;
    // The dialog is told what to print through the context: the kind in intCurDocId and the
    // voucher's key in lngCurSpId.
    Ctx().lngCurSpId = Saved("J", 1, bank, {{rent, 0, "", 10}});
    struct Case {
        std::string layout, print;
    };
    // Layout 9 leads to the 5X6 print and 8 to the 8X6 one. The name 55 also ends at 8X6, while no
    // layout at all gives a message and no print.
    for (const Case& c :
         {Case{"9", "PrintVch5X6"}, Case{"8", "PrintVch8X6"}, Case{"55", "PrintVch8X6"}, Case{"", ""}}) {
        TextLayout(c.layout);
        // Emptied for each case, or the prints of earlier cases would be counted again.
        asked.clear();
        co.dialogs.onModal("RptVoucherWP", [&](Form& w) {
            auto& d = dynamic_cast<RptVoucherWP&>(w);
            EXPECT_EQ(d.Caption(), "Jernal Voucher Report");
            co.user.click(d.output.optPrinter);
            EXPECT_TRUE(d.frPrMode.Enabled());
            if (c.print.empty()) co.expectMsg("Printing format is not defined.");
            co.user.click(d.cmdOk);
            co.user.click(d.cmdClose);
        });
        co.user.show(GetForm("RptVoucherWP"), vbModal);
        EXPECT_EQ(asked, c.print.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.print})
            << c.layout;
    }
}

// Needs no company or window, as the settings are worked out from the arguments alone. The kind
// decides which line table is joined: File2 for 69, File4 for 62 and none for 63.
TEST(VoucherReport, SelectionAndHeading) {
    const vouchers::PrintCompany company{.name = "Shree's Metals", .trnPath = "T.sdb", .mstPath = "M.sdb"};
    const auto jv = vouchers::VoucherReportSettings(69, 123, company, "Rupees Ten Only");
    EXPECT_EQ(jv.SelectionFormula, "{File1.File1Id} = 123 and {File1.File1Id} = {File2.File1Id}");
    EXPECT_EQ(jv.Formulas.at(1), "CompName= 'Shree's Metals'");
    EXPECT_EQ(jv.Formulas.at(4), "RIW= 'Rupees Ten Only'");
    EXPECT_EQ(vouchers::VoucherReportSettings(62, 5, company, "").SelectionFormula,
              "{File1.File1Id} = 5 and {File1.File1Id} = {File4.File1Id}");
    EXPECT_EQ(vouchers::VoucherReportSettings(63, 5, company, "").SelectionFormula, "{File1.File1Id} = 5");
}

}  // namespace
