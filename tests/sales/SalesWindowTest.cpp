// The sales bill window walked as a user meets it: its kinds, settings,
// states, header and keys.
#include "masters/frmActMst.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "tests/sales/InSales.h"

using namespace ui;
using F = frmSales165;

class SalesWindow : public InSales {
protected:
    // A new copy through the main window's menu item.
    F& Open(const char* menu) {
        user.menu(*MainWindow().Menu(menu));
        auto* f = dynamic_cast<F*>(ActiveForm());
        EXPECT_NE(f, nullptr) << menu;
        return *f;
    }
    // The sales invoice of the company's entry-form choice.
    F& OpenInvoice() {
        co.exec(
            kSet,
            "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (1, 1, ?, 'mnuSal1', "
            "'frmSales165')",
            {Ctx().intOldId});
        return Open("mnuSI2");
    }
    void DocSet(int docId, const std::string& set1) {
        co.exec(kSet, "DELETE FROM DocSet WHERE DocId = ?", {docId});
        co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1, Set2) VALUES (?, 1, ?, ?, '')",
                {docId, docId, set1});
    }
    void AddBill(long spId, int docId, const std::string& prefix, long docNo, const std::string& date,
                 long exGoodId = 0) {
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, NatRmvId) VALUES (?, ?, "
                "?, 1, ?, "
                "?, ?, ?)",
                {spId, prefix, docNo, Ctx().intOldId, docId, date, exGoodId});
    }
    // New, and Yes to the new number: the window is Adding.
    void StartNew(F& f) {
        co.expectMsg("Do you want to add new Sales bill?", vbYes);
        user.click(f.CmdNew);
        ASSERT_EQ(f.BillState(), F::State::Adding);
        user.date(f.dtpDate, Day(2024, 4, 10));
    }
    // Types a name over what the box held.
    void Retype(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetText("");
        user.keys(text);
    }
    static std::vector<std::string> EnabledButLabels(const F& f) {
        std::vector<std::string> names;
        for (const Control* c : f.Controls())
            if (c->Kind() != ControlKind::Label && c->Enabled()) names.push_back(c->Name());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::FormDriver& user = co.user;
};

TEST_F(SalesWindow, EachMenuOpensANewCopyOfItsKind) {
    struct Case {
        const char* menu;
        int docId;
        const char* opened;
        const char* cleared;
    };
    for (const Case& c :
         {Case{"mnuSalLabour2", 228, "Sales Invoice labour charges", "Sales Invoice Labour charges"},
          Case{"mnuPrInvoice2", 221, "Proforma Invoice", "Proforma Invoice"},
          Case{"mnuSalCom2", 259, "Sales invoice Commercial", "Sales invoice Commercial"}}) {
        F& f = Open(c.menu);
        EXPECT_EQ(f.DocId(), c.docId);
        EXPECT_EQ(f.Caption(), c.opened);
        StartNew(f);
        EXPECT_EQ(f.Caption(), c.cleared) << c.menu;
        user.click(f.CmdCancel);
        EXPECT_EQ(f.Caption(), c.cleared) << c.menu;
    }
    F& invoice = OpenInvoice();
    EXPECT_EQ(invoice.DocId(), 165);
    EXPECT_EQ(invoice.Caption(), "Sales invoice");
    user.click(invoice.CmdCancel);
    EXPECT_EQ(invoice.Caption(), "Sales Invoice");
    Open("mnuSalLabour2");
    int copies = 0;
    for (const Form* f : LoadedForms()) copies += f->Name() == "frmSales165";
    EXPECT_EQ(copies, 5);
}

TEST_F(SalesWindow, DocumentSettingsSwitchTheHeaderGroups) {
    DocSet(161, std::string(20, '0'));
    F& off = Open("mnuSalLabour2");
    EXPECT_FALSE(off.Settings().exciseShown);
    for (const Control* c : std::initializer_list<const Control*>{
             &off.CboExGood, &off.cmbChptNo, &off.DTPIssDate, &off.txtLRNo, &off.TxtOrderNo, &off.TxtJW,
             &off.TxtDestination, &off.txtVehNo, &off.cboTrpt, &off.CboCnge, &off.TxtCustCode})
        EXPECT_FALSE(c->Visible()) << c->Name();
    EXPECT_TRUE(off.lblAddress.Visible());
    EXPECT_EQ(off.Fg.ColWidth(sales::col::kExRate), 0);

    DocSet(161, "");
    F& empty = Open("mnuSalLabour2");
    EXPECT_TRUE(empty.Settings().exciseShown);
    EXPECT_TRUE(empty.CboExGood.Visible());
    EXPECT_FALSE(empty.txtLRNo.Visible());

    // The kind's own row wins over the one of all sales invoices.
    DocSet(161, std::string(10, '0') + "0" + std::string(9, '1'));
    DocSet(228, std::string(10, '0') + "1" + "000000001");
    F& own = Open("mnuSalLabour2");
    EXPECT_TRUE(own.CboExGood.Visible());
    EXPECT_TRUE(own.CboCnge.Visible());
    EXPECT_FALSE(own.txtLRNo.Visible());
    F& general = Open("mnuSalCom2");
    EXPECT_FALSE(general.CboExGood.Visible());
    EXPECT_TRUE(general.txtLRNo.Visible());
}

TEST_F(SalesWindow, TheSalesInvoiceCustomisationGovernsEveryKind) {
    // A new company starts as after a reset: the footer taxes show.
    DocSet(161, std::string(20, '0'));
    F& standard = Open("mnuSalLabour2");
    for (const Control* c :
         std::initializer_list<const Control*>{&standard.optSTax, &standard.TxtSTaxRate, &standard.TxtSTaxVal,
                                               &standard.optCST, &standard.TxtAORate, &standard.TxtAOVal})
        EXPECT_TRUE(c->Visible()) << c->Name();
    EXPECT_FALSE(standard.txtLRNo.Visible());
    EXPECT_GT(standard.Fg.ColWidth(sales::col::kRemark), 0);

    co.exec(kSet,
            "UPDATE FormDef2 SET Required = 0 WHERE FormDef1Id = 1 AND CtrlType = 'FG' AND CtrlName2 = '26'");
    co.exec(kMst, "DELETE FROM DocValid WHERE DocType = '1' AND DocId IN (165, 228)");
    co.exec(kMst,
            "INSERT INTO DocValid (NewId, DocType, DocId, DocValid, DocNote) VALUES (1, '1', 165, '1', "
            "'Check the party first')");
    F& customised = Open("mnuSalLabour2");
    EXPECT_EQ(customised.Fg.ColWidth(sales::col::kRemark), 0);
    EXPECT_TRUE(customised.Settings().compulsoryFields);
    EXPECT_EQ(customised.lblNote.Caption(), "Check the party first");
}

TEST_F(SalesWindow, TheGridStartsWithItsHeadingsAndOneEntryRow) {
    F& f = Open("mnuSalCom2");
    EXPECT_EQ(f.Fg.Rows(), 2);
    EXPECT_EQ(f.Fg.Cols(), 38);
    EXPECT_EQ(f.Fg.TextMatrix(1, 0), "1");
    EXPECT_EQ(kv::Trim(f.Fg.TextMatrix(0, sales::col::kPrdName)), "Product Name");
    EXPECT_EQ(kv::Trim(f.Fg.TextMatrix(0, sales::col::kPrdId)), "PackId");
    EXPECT_EQ(f.Fg.ColWidth(sales::col::kPrdName), 5000);
    EXPECT_EQ(f.Fg.ColWidth(sales::col::kUnitFactor), 0);
    EXPECT_EQ(f.Fg.Tag(), "NOENTER");
}

TEST_F(SalesWindow, StatesEnableTheirOwnControls) {
    F& f = Open("mnuSalLabour2");
    EXPECT_EQ(EnabledButLabels(f),
              (std::vector<std::string>{"CmdCancel", "CmdNew", "CmdSearch", "TxtDocPrefix", "cmdClose",
                                        "cmdDown", "cmdUp", "txtDocNo"}));
    StartNew(f);
    const auto adding = EnabledButLabels(f);
    for (const char* off : {"cmdUp", "cmdDown", "TxtDocPrefix", "txtDocNo", "CmdNew", "CmdEdit", "cmdLabPrnt",
                            "cmdActEnv", "cmdConsignee", "cmdCustomer", "CmdDelete", "CmdSearch", "CmdPrint",
                            "cmdSelPurBill", "cmdPrnTrBill"})
        EXPECT_EQ(std::count(adding.begin(), adding.end(), off), 0) << off;
    for (const char* on : {"CmdSave", "CmdsavePrint", "CmdCancel", "cmdClose", "dtpDate", "CboParty", "Fg",
                           "cmdFields", "cmdExtra", "cmdBnkInfo", "CmdLink"})
        EXPECT_EQ(std::count(adding.begin(), adding.end(), on), 1) << on;
    EXPECT_EQ(ActiveControl(), &f.dtpDate);

    // Cancel asks nothing and validates nothing.
    Retype(f.CboParty, "nobody at all");
    user.click(f.CmdCancel);
    EXPECT_EQ(f.BillState(), F::State::Idle);
    EXPECT_EQ(f.CboParty.Text(), "");
    EXPECT_EQ(ActiveControl(), &f.TxtDocPrefix);

    co.expectMsg("Are you sure to Quit?", vbNo);
    user.click(f.cmdClose);
    EXPECT_TRUE(f.Loaded());
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(f.cmdClose);
    EXPECT_FALSE(f.Loaded());
}

TEST_F(SalesWindow, NumbersFollowTheirOwnSeries) {
    AddBill(1, 165, "inv ", 1, "2024-04-02");
    AddBill(2, 165, "INV", 2, "2024-04-03");
    F& invoice = OpenInvoice();
    EXPECT_EQ(invoice.TxtDocPrefix.Text(), "INV");  // the newest bill's prefix
    struct Case {
        const char* prefix;
        const char* proposed;
    };
    for (const Case& c : {Case{"Inv", "3"}, Case{" inv", "3"}, Case{"EXP", "1"}}) {
        user.type(invoice.TxtDocPrefix, c.prefix);
        user.keys("\r");
        EXPECT_EQ(invoice.txtDocNo.Text(), c.proposed) << c.prefix;
        user.click(invoice.CmdCancel);
    }
    F& labour = Open("mnuSalLabour2");
    user.type(labour.TxtDocPrefix, "INV");
    user.keys("\r");
    EXPECT_EQ(labour.txtDocNo.Text(), "1");
    EXPECT_EQ(ActiveControl(), &labour.txtDocNo);

    // A number that is not there asks; No leaves the window as it was.
    user.type(labour.txtDocNo, "7x");
    EXPECT_EQ(labour.txtDocNo.Text(), "7");
    co.expectMsg("Do you want to add new Sales bill?", vbNo);
    user.keys("\r");
    EXPECT_EQ(labour.BillState(), F::State::Idle);
    EXPECT_EQ(ActiveControl(), &labour.txtDocNo);
    // An emptied number clears the window back to the newest prefix.
    user.type(labour.txtDocNo, "");
    user.press(vbKeyBack);
    user.focus(labour.TxtDocPrefix);
    EXPECT_EQ(labour.TxtDocPrefix.Text(), "");
    EXPECT_EQ(labour.BillState(), F::State::Idle);
}

TEST_F(SalesWindow, DueDaysAndDueDateFollowEachOther) {
    F& f = Open("mnuSalLabour2");
    StartNew(f);
    user.date(f.dtpDate, Day(2024, 4, 1));
    user.type(f.TxtDueDays, "30");
    EXPECT_EQ(f.DTPDueDate.Value(), Day(2024, 5, 1));
    user.date(f.dtpDate, Day(2024, 4, 5));
    EXPECT_EQ(f.DTPDueDate.Value(), Day(2024, 5, 1));
    EXPECT_EQ(f.DTPIssDate.Value(), Day(2024, 4, 5));
    user.date(f.dtpDate, Day(2024, 4, 1));
    user.date(f.DTPDueDate, Day(2024, 3, 25));
    EXPECT_EQ(f.TxtDueDays.Text(), "-7");

    user.date(f.dtpDate, Day(2025, 4, 10));
    co.expectMsgContaining("Date is after the selected financial year. ");
    user.focus(f.TxtDueDays);
    EXPECT_EQ(f.dtpDate.Value(), Day(2025, 3, 31));
    EXPECT_NE(co.dialogs.boxes().back().Prompt.find(" will be assigned."), std::string::npos);
}

TEST_F(SalesWindow, APartyIsFoundByNameOrCodeOrAdded) {
    co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'AC01' WHERE ActId = ?", {party});
    co.exec(
        kMst,
        "INSERT INTO ActDet (ActId, MAdd1, MAdd2, MAdd3, MCity) VALUES (?, '4 Mill Road', 'Sion', 'East', "
        "'Mumbai')",
        {party});
    const long clerk = co.addAccount("RAM CLERK", 22);
    co.addAccount("COMMISSION RECEIVED", 10);
    F& f = Open("mnuSalLabour2");
    bool listed = false;
    for (int i = 0; i < f.CboParty.ListCount(); ++i) listed = listed || f.CboParty.ItemData(i) == clerk;
    EXPECT_TRUE(listed) << "employees are offered";
    StartNew(f);

    Retype(f.CboParty, " acme' traders");  // the apostrophe is never taken
    user.keys("\r");
    EXPECT_EQ(f.TxtParty.Text(), "AC01");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(party));
    EXPECT_EQ(f.lblAddress.Caption(), "4 Mill Road Sion East Mumbai");
    EXPECT_NE(ActiveControl(), &f.CboParty);

    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbNo);
    Retype(f.CboParty, "commission received");
    user.keys("\r");
    EXPECT_EQ(ActiveControl(), &f.CboParty);
    EXPECT_EQ(f.TxtParty.Tag(), "");

    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbYes);
    Retype(f.CboParty, "new buyer");
    user.keys("\r");
    auto& master = Get<frmActMst>("frmActMst");
    ASSERT_TRUE(master.Visible());
    EXPECT_EQ(master.txtActName.Text(), "NEW BUYER");
    EXPECT_EQ(master.cmbGrp.Text(), "Sundry Debtors");
    EXPECT_TRUE(f.PartyBeingAdded());
    master.Unload();
    const long added = co.addAccount("NEW BUYER");  // as the account master saves it
    user.focus(f.CboParty);
    user.keys("\r");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(added));
    EXPECT_FALSE(f.PartyBeingAdded());
    EXPECT_EQ(f.CboParty.List(f.CboParty.NewIndex()), "NEW BUYER");

    co.expectMsg("There is no party with this code.");
    user.type(f.TxtParty, "ZZ9");
    user.keys("\r");
    EXPECT_EQ(ActiveControl(), &f.TxtParty);
    Retype(f.TxtParty, "ac01");
    user.keys("\r");
    EXPECT_EQ(f.CboParty.Text(), "ACME TRADERS");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(party));
}

TEST_F(SalesWindow, ExcisableGoodsAreFoundAddedAndProposed) {
    co.exec(kMst, "INSERT INTO ExGood (ExGoodId, ExGoodName) VALUES (4, 'Steel Tubes')");
    F& f = Open("mnuSalLabour2");
    StartNew(f);
    Retype(f.CboExGood, " steel tubes ");
    user.keys("\r");
    EXPECT_EQ(f.CboExGood.Tag(), "4");

    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbNo);
    Retype(f.CboExGood, "Brass  Rods");
    user.keys("\r");
    EXPECT_EQ(ActiveControl(), &f.CboExGood);
    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbYes);
    user.keys("\r");
    EXPECT_EQ(co.value(kMst, "SELECT ExGoodName FROM ExGood WHERE ExGoodId = 5").ToString(), "Brass  Rods");
    EXPECT_EQ(f.CboExGood.Tag(), "5");

    // A new bill proposes the goods of the kind's newest bill, while they exist.
    AddBill(1, 228, "LC", 1, "2024-04-02", 4);
    AddBill(2, 228, "LC", 2, "2024-04-05", 5);
    AddBill(3, 165, "LC", 3, "2024-04-09", 4);
    user.click(f.CmdCancel);
    EXPECT_EQ(f.CboExGood.Text(), "Brass  Rods");
    EXPECT_EQ(f.CboExGood.Tag(), "5");
    co.exec(kMst, "DELETE FROM ExGood WHERE ExGoodId = 5");
    user.click(f.CmdCancel);
    EXPECT_EQ(f.CboExGood.Text(), "");
    EXPECT_EQ(f.CboExGood.Tag(), "");
    // Goods added elsewhere after the window filled its list.
    co.exec(kMst, "INSERT INTO ExGood (ExGoodId, ExGoodName) VALUES (6, 'Zinc Ingots')");
    AddBill(4, 228, "LC", 4, "2024-04-20", 6);
    user.click(f.CmdCancel);
    EXPECT_EQ(f.CboExGood.Text(), "Zinc Ingots");
    EXPECT_EQ(f.CboExGood.Tag(), "6");
}

TEST_F(SalesWindow, EachOpenBillKeepsItsOwnScratchRows) {
    F& first = Open("mnuSalLabour2");
    F& second = Open("mnuSalLabour2");
    ASSERT_NE(first.ScratchKey(), second.ScratchKey());
    for (const F* f : {&first, &second})
        Ctx().cnWork.Execute(
            "INSERT INTO SPPrdDet (SPPrdDetId, SPId, PrdId, SrNo, PrdDet, WinKey) VALUES (?, 0, ?, 1, "
            "'text', ?)",
            {f->ScratchKey(), product, f->ScratchKey()});
    user.click(first.CmdCancel);
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT WinKey FROM SPPrdDet");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].ToLong(), second.ScratchKey());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(SalesWindow, SideDialogsThatAreNotThereReportAndGoOn) {
    F& f = Open("mnuSalCom2");
    StartNew(f);
    co.expectMsg("Please select proper product from product list.");
    user.click(f.cmdFields);
    co.expectMsgContaining("Extra click ");
    user.click(f.cmdExtra);
    co.expectMsgContaining("Bank Info ");
    user.click(f.cmdBnkInfo);
    EXPECT_EQ(f.BillState(), F::State::Adding);
}

TEST_F(SalesWindow, AUserWalksThroughANewBill) {
    F& f = OpenInvoice();
    co.expectMsg("Do you want to add new Sales bill?", vbYes);
    user.click(f.CmdNew);
    EXPECT_EQ(f.txtDocNo.Text(), "1");
    EXPECT_EQ(ActiveControl(), &f.dtpDate);
    user.date(f.dtpDate, Day(2024, 6, 1));
    user.type(f.TxtDueDays, "15");
    user.focus(f.CboParty);
    EXPECT_TRUE(f.CboParty.DroppedDown());
    user.focus(f.TxtDueDays);
    EXPECT_EQ(f.TxtDueDays.SelLength(), 2);
    Retype(f.CboParty, "acme traders");
    user.keys("\r");
    EXPECT_NE(ActiveControl(), &f.CboParty);
    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbYes);
    Retype(f.CboExGood, "Copper Wire");
    user.keys("\r");
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM ExGood WHERE ExGoodName = 'Copper Wire'"), 1);
    user.click(f.CmdCancel);
    EXPECT_EQ(f.BillState(), F::State::Idle);
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(f.cmdClose);
    EXPECT_FALSE(f.Loaded());
}

TEST_F(SalesWindow, AUserWithoutTheAccountsRightAddsNoParty) {
    F& f = Open("mnuSalCom2");
    StartNew(f);
    Ctx().intUserId = 7;
    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbYes);
    co.expectMsg("You have no rights for Accounts Master, so the party can not be added.");
    Retype(f.CboParty, "new buyer");
    user.keys("\r");
    EXPECT_FALSE(GetForm("frmActMst").Loaded());
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM ActMst WHERE ActName = 'NEW BUYER'"), 0);
}

TEST_F(SalesWindow, ConsigneeAndCustomerTakeTheirOwnAccountsAndLeaveTheParty) {
    DocSet(161, std::string(19, '0') + "1");
    const long supplier = co.addAccount("STEEL SUPPLIERS", 5);
    co.exec(kMst, "UPDATE ActGrpMst SET ActGrpType = 'SUPL' WHERE ActGrpId = 5");
    co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'SS1' WHERE ActId = ?", {supplier});
    F& f = Open("mnuSalLabour2");
    ASSERT_TRUE(f.CboCnge.Visible());
    EXPECT_FALSE(f.lblAddress.Visible());
    StartNew(f);
    struct Box {
        ComboBox& names;
        TextBox& code;
        const char* who;
    };
    for (const Box& b :
         {Box{f.CboCnge, f.TxtCnge, "consignee"}, Box{f.CboCustName, f.TxtCustCode, "customer"}}) {
        Retype(b.names, "steel suppliers");
        user.keys("\r");
        EXPECT_EQ(b.code.Text(), "SS1") << b.who;
        EXPECT_EQ(b.code.Tag(), std::to_string(supplier)) << b.who;

        co.expectMsg(std::string("There is no ") + b.who + " with this name.\n Do you want to add new one?",
                     vbNo);
        Retype(b.names, "nobody");
        user.keys("\r");
        EXPECT_EQ(ActiveControl(), &b.names) << b.who;
        EXPECT_EQ(b.code.Tag(), "") << b.who;
        Retype(b.names, "");

        co.expectMsg(std::string("There is no ") + b.who + " with this code.");
        Retype(b.code, "ZZ");
        user.keys("\r");
        EXPECT_EQ(ActiveControl(), &b.code) << b.who;
        Retype(b.code, "ss1");
        user.keys("\r");
        EXPECT_EQ(b.names.Text(), "STEEL SUPPLIERS") << b.who;
    }
    EXPECT_EQ(f.TxtParty.Tag(), "");
    // A supplier is no party of a bill.
    co.expectMsg("There is no party with this code.");
    Retype(f.TxtParty, "SS1");
    user.keys("\r");
}
