// The entry grids of every area edit their cells through the one cell editor:
// what is typed reaches the cell on Enter only; Escape, another cell or another
// control drops it and the cell keeps what it had.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Forms.h"
#include "billwise/BilAdjGrid.h"
#include "billwise/FrmBilAdjDoc.h"
#include "billwise/FrmOpenBal.h"
#include "links/frmLinkDef.h"
#include "masters/FrmProductAddMaster.h"
#include "masters/FrmProductMaster.h"
#include "platform/ui/Ui.h"
#include "purchase/PurInvoice.h"
#include "purchase/frmPur170EX.h"
#include "sales/SalesColumns.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"
#include "vouchers/frmCashDep.h"
#include "vouchers/frmJVWP.h"

using namespace ui;
using testing_support::TestCompany;

namespace {

// A cell to type into, another cell to click and a control outside the grid.
struct Target {
    // Both cells belong to this grid, and the other cell must differ from the one typed into, or
    // clicking it would not leave the editor.
    FlexGrid& grid;
    int row, col;
    int otherRow, otherCol;
    Control& elsewhere;
    // Has to differ from what the cell holds, or an entry wrongly kept could not be told from one
    // dropped.
    std::string typed;
};

// Types into the cell and leaves it each way but Enter.
void LeaveEachWay(TestCompany& co, const Target& t) {
    // One pass for each way out, all on the same cell. The trace gives the way as a number: 0 is
    // Escape, 1 another cell, 2 another control.
    enum Way { Escape, OtherCell, OtherControl };
    for (Way way : {Escape, OtherCell, OtherControl}) {
        SCOPED_TRACE("way " + std::to_string(way));
        // Read again on each pass, so the comparison is with what the cell held just before this
        // typing.
        const std::string before = t.grid.TextMatrix(t.row, t.col);
        co.user.cell(t.grid, t.row, t.col);
        co.user.keys(t.typed);
        // Without an open editor the keys would have gone nowhere, and the unchanged cell below
        // would prove nothing.
        ASSERT_NE(t.grid.OpenEditor(), nullptr);
        switch (way) {
            case Escape:
                co.user.press(vbKeyEscape);
                break;
            case OtherCell:
                co.user.cell(t.grid, t.otherRow, t.otherCol);
                break;
            case OtherControl:
                co.user.focus(t.elsewhere);
                break;
        }
        // Leaving must close the editor as well as keep the old text, otherwise the next pass
        // would begin in a cell still being edited.
        EXPECT_EQ(t.grid.OpenEditor(), nullptr);
        EXPECT_EQ(t.grid.TextMatrix(t.row, t.col), before);
    }
}

// For the bill windows, where the form a menu opens depends on the FormDef row; the cast checks
// that it was the expected one.
template <class T>
T& Active() {
    auto* f = dynamic_cast<T*>(ActiveForm());
    EXPECT_NE(f, nullptr);
    return *f;
}

// Names the form that a menu entry opens for company 1 in the open year. It must be called before
// the menu is used. The ids need not differ between cases, as each case has its own company.
void ChooseEntryForm(TestCompany& co, long id, const char* menu, const char* form) {
    co.exec(TestCompany::kSet,
            "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName, Ext1) VALUES (?, 1, ?, ?, ?, "
            "'0001')",
            {id, Ctx().intOldId, std::string(menu), std::string(form)});
}

// A case brings its own window to the point of entry and then hands the grid to LeaveEachWay.
struct Case {
    const char* grid;
    std::function<void(TestCompany&)> run;
};

}  // namespace

TEST(GridEditors, LeavingTheEditorWithoutEnterDropsTheTypedTextInEveryGrid) {
    const Case cases[] = {
        {"sales bill",
         [](TestCompany& co) {
             ChooseEntryForm(co, 1, "mnuSal1", "frmSales165");
             co.user.menu(*MainWindow().Menu("mnuSI2"));
             auto& f = Active<frmSales165>();
             co.expectMsg("Do you want to add new Sales bill?", vbYes);
             co.user.click(f.CmdNew);
             co.user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 10));
             LeaveEachWay(co, {f.Fg, 1, sales::col::kPrdCode, 1, sales::col::kPrdName, f.TxtParty, "P01"});
         }},
        {"purchase invoice",
         [](TestCompany& co) {
             ChooseEntryForm(co, 2, "mnuPur1", "frmPur170EX");
             co.user.menu(*MainWindow().Menu("mnuPurBill2"));
             auto& f = Active<frmPur170EX>();
             co.expectMsg("Do you want to add new Purchase bill?", vbYes);
             co.user.click(f.CmdNew);
             LeaveEachWay(co,
                          {f.Fg, 1, purchase::col::kPrdCode, 1, purchase::col::kPrdName, f.TxtParty, "P01"});
         }},
        {"journal voucher",
         [](TestCompany& co) {
             co.user.menu(*MainWindow().Menu("mnuJV2"));
             auto& f = Get<frmJVWP>("frmJVWP");
             // A new voucher has to be begun before the grid is typed into, and the question is
             // expected before the click that raises it.
             co.expectMsg("Do you want to add new voucher?", vbYes);
             co.user.click(f.cmdVchr(0));
             co.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
             LeaveEachWay(co, {f.Fg, 1, frmJVWP::colCode, 1, frmJVWP::colName, f.txtActCode, "C2"});
         }},
        {"cash deposit",
         [](TestCompany& co) {
             co.user.menu(*MainWindow().Menu("mnuCsDepEnt2"));
             auto& f = Get<frmCashDep>("frmCashDep");
             co.expectMsg("Do you want to add new voucher?", vbYes);
             co.user.click(f.cmdVchr(0));
             co.user.date(f.dtpDate, kv::Date::FromYmd(2024, 6, 3));
             // Here the other cell is in the same column one row down, so moving between rows is
             // tried as well as moving along one.
             LeaveEachWay(co, {f.Fg, 2, frmCashDep::colNos, 3, frmCashDep::colNos, f.txtAmt, "2"});
         }},
        {"link definitions",
         [](TestCompany& co) {
             co.user.menu(*MainWindow().Menu("mnuLink2"));
             auto& f = Get<frmLinkDef>("frmLinkDef");
             LeaveEachWay(co,
                          {f.Fg, 1, frmLinkDef::colName, 1, frmLinkDef::colName + 1, f.CmdOk, "Order link"});
         }},
        {"opening balances",
         [](TestCompany& co) {
             auto& f = co.open<FrmOpenBal>();
             LeaveEachWay(co, {f.Fg, 1, FrmOpenBal::colName, 1, FrmOpenBal::colCode, f.txtOpStkVal, "Acme"});
         }},
        {"product entry",
         [](TestCompany& co) {
             co.exec(TestCompany::kMst,
                     "INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode) VALUES (1, 1, "
                     "'Steel', "
                     "'01')");
             // Rods belongs to Steel through PrdGrpMnId 1, so the main group is written first, and
             // both before the product window opens.
             co.exec(TestCompany::kMst,
                     "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) VALUES (1, "
                     "1, 1, "
                     "'Rods', '0101')");
             auto& hub = co.open<FrmProductMaster>();
             co.user.pick(hub.TView1.Nodes(NodeKey('S', 1)));
             // The handler has to be in place before the button is clicked: the window is modal,
             // so the click returns only once the window is closed, and all the work on it is done
             // in here.
             co.dialogs.onModal("FrmProductAddMaster", [&](Form& form) {
                 auto& f = dynamic_cast<FrmProductAddMaster&>(form);
                 LeaveEachWay(co, {f.Fg, 2, FrmProductAddMaster::fgValue, 3, FrmProductAddMaster::fgValue,
                                   f.TxtName, "5"});
                 // Closes the window without saving, which lets the click below return.
                 form.Unload();
             });
             co.user.click(hub.CmdPAdd);
         }},
        {"bill-wise adjustment",
         [](TestCompany& co) {
             billwise::Listing l;
             l.accountName = "Ravi Traders";
             // The total equals what the two bills already have adjusted, 400 and 200. The second
             // bill is only partly adjusted, 200 of its 500.
             l.total = l.preAmt = 600;
             l.rows = {{.date = "02-04-2024", .docNo = "P1", .amount = 400, .drCr = "Cr", .adjusted = 400},
                       {.date = "03-04-2024", .docNo = "P2", .amount = 500, .drCr = "Cr", .adjusted = 200}};
             co.dialogs.onModal("FrmBilAdjDoc", [&](Form& form) {
                 auto& f = dynamic_cast<FrmBilAdjDoc&>(form);
                 LeaveEachWay(co, {f.grid.Fg, 1, billwise::BilAdjGrid::colAdjusted, 2,
                                   billwise::BilAdjGrid::colAdjusted, f.grid.CmdAdjust, "100"});
                 // Saving makes the call below return a result, so the test can see what would be
                 // kept and not only what the grid shows.
                 co.user.click(f.CmdSaveClose);
             });
             const auto result = AdjustBillWise(l);
             ASSERT_TRUE(result);
             // Grid row 1 is the first bill: the 100 typed there three times must not have reached
             // the saved result, which still holds 400.
             EXPECT_EQ(result->rows[0].adjusted, 400);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        // A new company for each case, so that the windows, rows and expected messages of one grid
        // do not reach the next.
        TestCompany co(TestCompany::LoggedIn, app::RegisterForms);
        c.run(co);
    }
}
