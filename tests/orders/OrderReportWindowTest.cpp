// The order print dialog and the order period reports walked as a clerk uses them.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest-spi.h>

#include "masters/MastersForms.h"
#include "orders/OrdersForms.h"
#include "orders/RptSO.h"
#include "orders/RptSOPeriod.h"
#include "orders/frmSearchSO.h"
#include "platform/report/Document.h"
#include "rules/RulesForms.h"
#include "shell/MDIKest.h"
#include "shell/mdlDate.h"
#include "tests/orders/OrdersCompany.h"

using namespace ui;

namespace {

// Reads the bytes as they are, so a comparison also sees line ends. A file that cannot be opened
// gives an empty text and no error.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the report dialogs against a test company and catches each preview as plain text in shown,
// so a test can count the previews and search what was printed.
class OrderReports : public OrdersCompanyOf<RegisterRulesForms, RegisterMastersForms, RegisterOrdersForms> {
protected:
    OrderReports() {
        ui::Register<RptSO>();
        report::SetPreviewWindow([this](const report::Document& d, const report::WindowOptions&) {
            shown.push_back(report::ToText(d));
        });
    }
    // The preview hook holds a pointer to this fixture. It is taken out here so that a preview in
    // a later test cannot call into an object that is gone.
    ~OrderReports() override { report::SetPreviewWindow({}); }
    // Gives a document kind its print layout. A kind without such a row is refused at printing,
    // which the purchase order in the first test relies on. The key 100 + kind keeps rows for
    // different kinds apart.
    void Layout(int kind) {
        co.exec(kSet,
                "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, ERPDocType, FrmtName) VALUES (?, ?, 1, "
                "?, '2', "
                "'RptSO.rpt')",
                {100 + kind, Ctx().intNewId, kind});
    }
    // RptSO shown for the order as the order windows show it, driven by the script.
    void Print(int kind, long key, std::function<void(RptSO&)> script) {
        // The dialog takes its kind, key and amount in words from the shared context, so these are
        // set before it is shown.
        Ctx().intCurDocId = static_cast<std::int16_t>(kind);
        Ctx().lngCurSpId = static_cast<std::int32_t>(key);
        Ctx().strAmtWords = "Rupees Fifty";
        // The script has to be registered before Show, because a modal Show does not return until
        // the dialog is done. The script is captured by value, and the dialog is unloaded after
        // it, so scripts leave it open.
        co.dialogs.onModal("RptSO", [script](Form& form) {
            auto& r = dynamic_cast<RptSO&>(form);
            script(r);
            r.Unload();
        });
        GetForm("RptSO").Show(vbModal);
    }
    template <class T>
    T& Menu(const char* item, const char* form) {
        // The form is looked up by name after the menu click. If it is of another type, the cast
        // to a reference throws and the test fails at once.
        user.menu(*MainWindow().Menu(item));
        return dynamic_cast<T&>(GetForm(form));
    }
    std::vector<std::string> shown;
};

TEST_F(OrderReports, OneOrderToEachDestination) {
    Layout(1);
    Order(7, "SO", 1);
    co.exec(kTrn, "UPDATE SPOrd SET DocAmt = 50 WHERE SPOrdId = 7");
    Print(1, 7, [this](RptSO& r) {
        EXPECT_EQ(r.Caption(), "Sales Order Report");
        EXPECT_TRUE(r.output.txtFileName.Enabled());
        user.click(r.output.optFile);
        // Expected messages are announced before the click that raises them, here and in the other
        // tests.
        co.expectMsg("Please enter correct file name.");
        user.click(r.cmdOk);
        EXPECT_EQ(ActiveControl(), &r.output.txtFileName);
        user.type(r.output.txtFileName, "order.txt");
        user.click(r.cmdOk);
        user.click(r.output.optPrinter);
        // Another destination disables the file box but keeps the name typed in it.
        EXPECT_FALSE(r.output.txtFileName.Enabled());
        EXPECT_EQ(r.output.txtFileName.Text(), "order.txt");
        // The dialog stays for another run.
        user.click(r.output.optScreen);
        user.click(r.cmdOk);
        user.click(r.cmdOk);
    });
    // The bare file name typed in the dialog ends up in the company's own folder.
    const std::string printed = FileText(co.path("order.txt"));
    // The whole printout must match the stored text, so any change to the layout or its wording
    // shows here. The two searches after it make sure that the heading and the amount in words are
    // really there.
    EXPECT_EQ(printed,
              FileText(std::filesystem::path(KV_SOURCE_DIR) / "tests" / "orders" / "RptSO-walk.txt"));
    EXPECT_NE(printed.find("SALES ORDER"), std::string::npos);
    EXPECT_NE(printed.find("RUPEES FIFTY ONLY"), std::string::npos);
    // Only the two screen runs count: the run to file opened no preview, and choosing the printer
    // without OK printed nothing.
    EXPECT_EQ(shown.size(), 2u);

    // A purchase order without a layout of its kind: nothing printed.
    co.expectMsgContaining("No print format is chosen for this document.");
    co.expectMsg("Please set Report File");
    Print(2, 7, [this](RptSO& r) {
        EXPECT_EQ(r.Caption(), "Purchase Order Report");
        user.click(r.cmdOk);
    });
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(OrderReports, ScheduleReportByKindAndItsFileBox) {
    Order(41, "PO", 1, orders::kPurchaseOrder);
    co.exec(
        kTrn,
        "INSERT INTO SPOrdSch (SpOrdSchId, SchPref, SchNo, SPOrdId, DocId, SchDate) VALUES (3, '', 1, 41, 2, "
        "'2024-05-21')");
    // The line has a quantity of 0 and is still expected in the printed schedule, where the
    // product name is searched for.
    co.exec(kTrn,
            "INSERT INTO SPOrdSchD (SpOrdSchDId, SPOrdSchId, SrNo, DetPrdId, PrdQty) VALUES (31, 3, 1, ?, 0)",
            {rod});
    Ctx().intCurDocId = orders::kPurchaseOrder;
    // For this dialog the current key is that of the schedule, 3, and not that of its order, 41.
    Ctx().lngCurSpId = 3;
    co.dialogs.onModal("RptSOSch", [this](Form& form) {
        auto& r = dynamic_cast<RptSOSch&>(form);
        EXPECT_EQ(r.Caption(), "Purchase Order Schedule Report");
        // Screen at opening; the file box only with File.
        EXPECT_TRUE(r.output.optScreen.Value());
        EXPECT_FALSE(r.output.txtFileName.Enabled());
        user.click(r.output.optFile);
        EXPECT_TRUE(r.output.txtFileName.Enabled());
        co.expectMsg("Please enter correct file name.");
        user.click(r.cmdOk);
        EXPECT_EQ(co.dialogs.lastBox().Title, "Validation message");
        user.click(r.output.optScreen);
        user.click(r.cmdOk);
        // This test does not go through Print, so it has to close the dialog itself.
        r.Unload();
    });
    GetForm("RptSOSch").Show(vbModal);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("PURCHASE ORDER SCHEDULE"), std::string::npos);
    EXPECT_NE(shown[0].find("Brass Rod"), std::string::npos);
}

TEST_F(OrderReports, PeriodDialogChecksAndKeepsItsKind) {
    Order(7, "SO", 1);
    Order(8, "PO", 1, orders::kPurchaseOrder);
    auto& f = Menu<RptSODatewise>("mnuSODt2", "RptSODatewise");
    EXPECT_EQ(f.Caption(), "Sales Order Report General");
    EXPECT_EQ(f.DTPFrDt.Value(), Ctx().dtYrFr);
    // The end date opens at today only while today lies in the company's year, and otherwise at
    // the year's end. The expectation follows the same rule, so it holds on whatever day the tests
    // run.
    EXPECT_EQ(f.DTPToDt.Value(), IsInYear(kv::Date::Today()) ? kv::Date::Today() : Ctx().dtYrTo);

    user.date(f.DTPFrDt, Day(6, 2));
    user.date(f.DTPToDt, Day(6, 1));
    co.expectMsg("From Date Should not be Greater than To Date");
    user.click(f.cmdOk);
    EXPECT_EQ(co.dialogs.lastBox().Icon, 0);
    // A reversed period stops the run before anything is shown.
    EXPECT_TRUE(shown.empty());
    // A date before the year is moved to its start when left.
    co.expectMsg("Date is ealier than the selected financial year. " + Ctx().dtYrFr.Format("dd-MM-yyyy") +
                 " will be assigned.");
    user.date(f.DTPFrDt, kv::Date::FromYmd(2023, 1, 1));
    // The check on the year runs when the date box loses the focus, so moving on is what triggers
    // the message and the correction.
    user.focus(f.DTPToDt);
    EXPECT_EQ(f.DTPFrDt.Value(), Ctx().dtYrFr);

    // Another window's kind does not turn it into a purchase report.
    user.date(f.DTPToDt, Ctx().dtYrTo);
    // The period now runs to the end of the year and the shared kind is changed after the dialog
    // was opened. The report must still list the sales order and leave out the purchase order.
    Ctx().intCurDocId = 2;
    user.click(f.cmdOk);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Date Wise Sales Order report - from "), std::string::npos);
    EXPECT_NE(shown[0].find("SO 1"), std::string::npos);
    EXPECT_EQ(shown[0].find("PO 1"), std::string::npos);

    // The purchase item brings it forward for purchase orders.
    Menu<RptSODatewise>("mnuPODT2", "RptSODatewise");
    // f still refers to the form opened from the sales item: the purchase item reuses that form
    // and gives it a new kind and caption.
    EXPECT_EQ(f.Caption(), "Purchase Order Report General");
    user.click(f.cmdOk);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("PO 1"), std::string::npos);
}

TEST_F(OrderReports, ProductAndPartyChosenByName) {
    auto& p = Menu<RptSOPrdWse>("mnuSOPrd2", "RptSOPrdWse");
    EXPECT_EQ(p.Caption(), "Sales Order Product Wise");
    EXPECT_FALSE(p.CmbSelected.Enabled());
    user.click(p.OptSelected);
    co.expectMsg("Please Select the product.");
    user.click(p.cmdOk);
    EXPECT_EQ(ActiveControl(), &p.CmbSelected);
    user.type(p.CmbSelected, "Copper Tube");
    co.expectMsg("Product Name doesn't found");
    // Leaving the box checks the name, and an unknown product keeps the focus there, so even Close
    // cannot be clicked. The test user reports that as a failure, which is the outcome wanted here
    // and is therefore caught.
    EXPECT_NONFATAL_FAILURE(user.click(p.cmdClose), "could not click cmdClose");
    EXPECT_TRUE(p.Visible());
    EXPECT_EQ(ActiveControl(), &p.CmbSelected);
    // The name is matched without regard to case, and the product's key is put in the Tag when the
    // focus leaves the box.
    p.CmbSelected.SetText("brass rod");
    user.focus(p.cmdOk);
    EXPECT_EQ(p.CmbSelected.Tag(), std::to_string(rod));
    // All again: the key stays, the report takes every product.
    user.click(p.OptAll);
    EXPECT_EQ(p.CmbSelected.Tag(), std::to_string(rod));

    auto& party = Menu<RptSOPrtyWse>("mnuSOPrty2", "RptSOPrtyWse");
    EXPECT_EQ(party.Caption(), "Sales Order Party Wise");
    // The party list must offer employees as well as customers and suppliers; the steps below
    // choose one and expect the worker's key in the Tag.
    bool employeeListed = false;
    for (int i = 0; i < party.CmbSelected.ListCount(); ++i)
        employeeListed = employeeListed || party.CmbSelected.List(i) == "Mohan Lal";
    EXPECT_TRUE(employeeListed);
    user.click(party.OptSelected);
    user.type(party.CmbSelected, "Mohan Lal");
    user.focus(party.cmdOk);
    EXPECT_EQ(party.CmbSelected.Tag(), std::to_string(worker));
}

TEST_F(OrderReports, AmendmentPickerListsTheKindsAmendments) {
    ui::Register<frmSearchSPOA>();
    Ctx().intCurDocId = 1;
    // With no amendments the message comes first, but the picker still opens. It is closed with
    // its second button, and the selected key stays 0.
    co.expectMsg("There is no Amendment.");
    co.dialogs.onModal("frmSearchSPOA", [this](Form& form) {
        auto& p = dynamic_cast<OrderPicker&>(form);
        EXPECT_EQ(p.Caption(), "Search for Order Amendment");
        user.click(p.cmdDoc(1));
    });
    GetForm("frmSearchSPOA").Show(vbModal);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Search for Amendment");
    EXPECT_EQ(Ctx().lngSelId, 0);

    // One amendment for sales and one for purchase orders. With the current kind at 1 only the
    // first may be listed.
    co.exec(kTrn,
            "INSERT INTO SPOA (SPOAId, SPOrdId, DocId, AmdPref, AmdNo, AmdDate) VALUES (4, 1, 1, 'AM', 2, "
            "'2024-06-01'), (5, 1, 2, 'AM', 1, NULL)");
    co.dialogs.onModal("frmSearchSPOA", [this](Form& form) {
        auto& p = dynamic_cast<OrderPicker&>(form);
        ASSERT_EQ(p.lvwDoc.ListItems.Count(), 1);
        EXPECT_EQ(p.lvwDoc.ListItems(1).Text(), "AM  2");
        EXPECT_EQ(p.lvwDoc.ListItems(1).SubItems(1), "01/Jun/2024");
        // No row is clicked first: the single entry is already the one taken, and its key 4 is
        // handed back through lngSelId.
        user.click(p.cmdDoc(0));
    });
    GetForm("frmSearchSPOA").Show(vbModal);
    EXPECT_EQ(Ctx().lngSelId, 4);
}

}  // namespace
