// Saved bills in the sales bill window as a user meets them: by number, by
// the arrows and PageUp/PageDown, by the search; edited and deleted under the
// edit/delete password and the link rules.
#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "rules/LockClash.h"
#include "rules/RulesForms.h"
#include "rules/frmSearchDoc.h"
#include "sales/BillSave.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/sales/InSales.h"

using namespace ui;
using Sales165 = frmSales165;

class SavedBillWindow : public InSales {
protected:
    void SetUp() override {
        RegisterRulesForms();
        RegisterBillwiseForms();
        co.exec(kMst, "UPDATE PrdMst SET PrdName = 'BOLT', PrdCode = 'P01' WHERE PrdId = ?", {product});
        co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    }
    Sales165& Open(const char* menu = "mnuSI2") {
        if (std::string(menu) == "mnuSI2")
            co.exec(kSet,
                    "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (1, 1, ?, "
                    "'mnuSal1', 'frmSales165') ON CONFLICT DO NOTHING",
                    {Ctx().intOldId});
        user.menu(*MainWindow().Menu(menu));
        return dynamic_cast<Sales165&>(*ActiveForm());
    }
    long Saved(const std::string& prefix, long docNo, int docId = sales::kSalesInvoice) {
        auto& c = Ctx();
        sales::SalesBill b = Bill(docId, prefix, docNo);
        b.lines.push_back(Line(1, product, 2, 50));
        b.net = 100;
        const document::DocScope scope{
            .newId = 1, .oldId = c.intOldId, .userId = -1, .today = Day(2024, 4, 12)};
        return sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 99}, scope, b, {}).head.key;
    }
    static std::string Shown(const Sales165& f) { return f.TxtDocPrefix.Text() + " " + f.txtDocNo.Text(); }
    void ByNumber(Sales165& f, const std::string& prefix, const std::string& number) {
        user.type(f.TxtDocPrefix, prefix);
        user.keys("\r");
        user.type(f.txtDocNo, number);
        user.keys("\r");
    }
    void Password(const std::string& typed) {
        co.dialogs.onModal("frmEdtDelPass", [this, typed](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, typed);
            user.click(d.cmdOK);
        });
    }
    void SearchAnswers(int item) {
        co.dialogs.onModal("frmSearchDoc", [this, item](Form& form) {
            auto& s = dynamic_cast<frmSearchDoc&>(form);
            if (item > 0) {
                user.pick(s.lvwDoc.ListItems(item));
                user.click(s.cmdOk);
            } else {
                user.click(s.cmdCancel);
            }
        });
    }
    long long Rows(long spId) {
        long long n = 0;
        for (const char* sql :
             {"SELECT count(*) FROM SP WHERE SPId = ?", "SELECT count(*) FROM SPDet WHERE SPId = ?",
              "SELECT count(*) FROM Ex1 WHERE ExTrnId = ?",
              "SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?"})
            n += Count(kTrn, sql, {spId});
        return n;
    }

    testing_support::FormDriver& user = co.user;
};

TEST_F(SavedBillWindow, NumbersArrowsAndPageKeysWalkTheSeries) {
    for (long n : {1, 2, 3}) Saved("SB", n);
    Saved("X", 1);
    Sales165& f = Open();
    for (const char* typed : {"2", "002"}) {
        ByNumber(f, "sb ", typed);
        EXPECT_EQ(f.BillState(), Sales165::State::Viewing) << typed;
        EXPECT_EQ(Shown(f), "SB 2") << typed;
    }
    // Up after the series' last number starts from its first bill, without a notice.
    ByNumber(f, "SB", "3");
    user.click(f.cmdUp);
    EXPECT_EQ(Shown(f), "SB 1");
    EXPECT_TRUE(f.SeriesOpen());
    user.click(f.cmdUp);
    user.click(f.cmdUp);
    EXPECT_EQ(Shown(f), "SB 3");
    co.expectMsg("Last Bill of the series");
    user.click(f.cmdUp);
    EXPECT_EQ(Shown(f), "SB 3");
    user.focus(f.TxtDocPrefix);
    user.press(vbKeyPageDown);
    user.press(vbKeyPageDown);
    EXPECT_EQ(Shown(f), "SB 1");
    co.expectMsg("First Bill of the series");
    user.press(vbKeyPageDown);
    EXPECT_EQ(Shown(f), "SB 1");
    // Leaving the prefix box closes the series: the arrow starts again from the first bill.
    user.click(f.cmdDown);
    EXPECT_EQ(Shown(f), "SB 1");
    EXPECT_EQ(f.BillState(), Sales165::State::Viewing);

    // An empty prefix walks every bill of the kind.
    user.click(f.CmdCancel);
    EXPECT_FALSE(f.SeriesOpen());
    f.TxtDocPrefix.SetText("");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        user.press(vbKeyPageUp);
        seen.push_back(Shown(f));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"SB 1", "SB 2", "SB 3", "X 1"}));

    Sales165& labour = Open("mnuSalLabour2");
    co.expectMsg("No records");
    user.click(labour.cmdUp);
    EXPECT_EQ(labour.BillState(), Sales165::State::Idle);
}

TEST_F(SavedBillWindow, NewAnsweredNoAndACancelledSearchKeepTheBill) {
    Saved("SB", 1);
    const long second = Saved("SB", 2);
    Sales165& f = Open();
    ByNumber(f, "SB", "1");
    co.expectMsg("Do you want to add new Sales bill?", vbNo);
    user.click(f.CmdNew);
    EXPECT_EQ(f.BillState(), Sales165::State::Viewing);
    EXPECT_EQ(Shown(f), "SB 1");
    EXPECT_FALSE(f.CmdSave.Enabled());

    SearchAnswers(0);
    user.click(f.CmdSearch);
    EXPECT_EQ(Shown(f), "SB 1");
    SearchAnswers(2);
    user.click(f.cmdUp);  // the search closes the series it finds a bill in
    user.click(f.CmdSearch);
    EXPECT_EQ(f.lngTrnId, second);
    EXPECT_FALSE(f.SeriesOpen());
}

TEST_F(SavedBillWindow, ALinkedBillIsNotEditedAndADrawnOnBillFollowsItsLinkRules) {
    const long linked = Saved("SB", 1);
    co.exec(kTrn, "UPDATE SP SET SttsId = '2' WHERE SPId = ?", {linked});
    Sales165& f = Open();
    ByNumber(f, "SB", "1");
    EXPECT_EQ(f.Caption(), "Sales Invoice   (Linked)");
    co.expectMsg(
        "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & Add "
        "New "
        "document.");
    user.click(f.CmdEdit);  // no password is asked
    EXPECT_EQ(f.BillState(), Sales165::State::Viewing);
    user.click(f.CmdCancel);
    EXPECT_EQ(f.Caption(), "Sales Invoice");

    // Drawn on, under definitions "3" and "1": delete refused, edit allowed with date and party kept.
    const long drawn = Saved("SB", 2);
    co.exec(
        kMst,
        "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, BaseEdit) VALUES (1, 1, '1', 165, 3), (2, 1, "
        "'1', 165, 1)");
    co.exec(kTrn, "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, DocType, TrnId) VALUES (1, 1, '1', ?)",
            {drawn});
    ByNumber(f, "SB", "2");
    Password("Edit#1");
    co.expectMsg("In Link defination it is defined that it can not be Deleted.");
    user.click(f.CmdDelete);
    EXPECT_EQ(Rows(drawn), 1 + 1 + 1 + 2);

    Password("wrong");
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    user.click(f.CmdEdit);
    EXPECT_EQ(f.BillState(), Sales165::State::Viewing);
    EXPECT_FALSE(f.CmdSave.Enabled());

    Password("Edit#1");
    user.click(f.CmdEdit);
    EXPECT_EQ(f.BillState(), Sales165::State::Editing);
    EXPECT_TRUE(f.CmdSave.Enabled());
    for (const Control* c : std::initializer_list<const Control*>{
             &f.dtpDate, &f.TxtParty, &f.CboParty, &f.cmdUp, &f.TxtDocPrefix, &f.txtDocNo, &f.CmdDelete})
        EXPECT_FALSE(c->Enabled()) << c->Name();
}

TEST_F(SavedBillWindow, AUserSavesFindsEditsAndDeletesABill) {
    Sales165& f = Open();
    co.dialogs.onModal("FrmBilAdjDoc",
                       [this](Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    co.expectMsg("Do you want to add new Sales bill?", vbYes);
    user.click(f.CmdNew);
    user.date(f.dtpDate, Day(2024, 4, 10));
    user.focus(f.CboParty);
    f.CboParty.SetText("");
    user.keys("acme traders\r");
    user.cell(f.Fg, 1, sales::col::kPrdCode);
    user.keys("p01\r\r\r\r10\r\r100\r");
    const std::string prefix = f.TxtDocPrefix.Text(), number = f.txtDocNo.Text();
    user.click(f.CmdSave);
    ASSERT_TRUE(f.Saved());
    const long spId = f.lngTrnId;

    user.click(f.CmdCancel);
    EXPECT_EQ(f.BillState(), Sales165::State::Idle);
    ByNumber(f, prefix, number);
    EXPECT_EQ(f.BillState(), Sales165::State::Viewing);
    EXPECT_EQ(f.LblGross.Caption(), "1000.00");

    Password("Edit#1");
    user.click(f.CmdEdit);
    user.cell(f.Fg, 1, sales::col::kQty);
    user.keys("12\r");
    user.click(f.CmdSave);
    ASSERT_TRUE(f.Saved());
    EXPECT_EQ(f.lngTrnId, spId);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(co.value(kTrn, "SELECT Qty FROM SPDet WHERE SPId = ?", {spId}).ToDouble(), 12);
    EXPECT_EQ(co.value(kTrn, "SELECT ExQty FROM Ex1 WHERE ExTrnId = ?", {spId}).ToDouble(), 12);
    EXPECT_EQ(
        co.value(kTrn,
                 "SELECT SF2.Qty FROM SF2 JOIN MdlsDefM m ON m.EngnFrTrnId = SF2.SF1Id AND m.EngnId = 2 "
                 "WHERE m.MdlFrTrnId = ?",
                 {spId})
            .ToDouble(),
        12);

    Password("Edit#1");
    co.expectMsg("Are you sure to delete the bill?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(f.BillState(), Sales165::State::Idle);
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "Ex1", "File1", "File2", "MdlsDefM", "AgA1"})
        EXPECT_EQ(Count(kTrn, std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(SavedBillWindow, AnEditOvertakenByAnotherDeskIsRefusedAndTheWindowKeepsItsText) {
    const long spId = Saved("SB", 1);
    Sales165& f = Open();
    ByNumber(f, "SB", "1");
    Password("Edit#1");
    user.click(f.CmdEdit);
    user.type(f.txtRmk, "typed on desk A");
    // Desk B saves its own edit of the bill meanwhile.
    co.exec(kTrn, "UPDATE SP SET DocRmk = 'desk B' WHERE SPId = ?", {spId});
    co.dialogs.onModal("FrmBilAdjDoc",
                       [this](Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    co.expectMsg(kDocumentChangedText);  // waiting cannot help: the copy must be shown again
    user.click(f.CmdSave);
    EXPECT_FALSE(f.Saved());
    EXPECT_EQ(f.BillState(), Sales165::State::Editing);
    EXPECT_EQ(f.txtRmk.Text(), "typed on desk A");
    EXPECT_EQ(co.value(kTrn, "SELECT DocRmk FROM SP WHERE SPId = ?", {spId}).ToString(), "desk B");
}

TEST_F(SavedBillWindow, ABillDrawnOnAHundiIsNotDeleted) {
    const long spId = Saved("SB", 1);
    co.exec(kTrn, "INSERT INTO Hundi1 (Hundi1Id, DocPref, DocNo) VALUES (3, 'H', 4)");
    co.exec(kTrn, "INSERT INTO Hundi2 (Hundi2Id, Hundi1Id, DocAmt, SPid) VALUES (1, 3, 100, ?)", {spId});
    Sales165& f = Open();
    ByNumber(f, "SB", "1");
    Password("Edit#1");
    co.expectMsg("Are you sure to delete the bill?", vbYes);
    co.expectMsg("This bill is drawn on Hundi No. H4. Hence can't change or delete it.");
    user.click(f.CmdDelete);
    EXPECT_GT(Rows(spId), 0);
}

TEST_F(SavedBillWindow, ALineThatCannotBeReadIsReportedAsTheBodys) {
    Saved("SB", 1);
    Sales165& f = Open();
    co.exec(kMst, "DROP TABLE PackMst");
    co.expectMsgContaining("(Display body) ");
    ByNumber(f, "SB", "1");
    EXPECT_EQ(f.BillState(), Sales165::State::Idle);
}
