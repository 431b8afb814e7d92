// The bill of material window, its grids, picker and print window, walked as
// a user types into them.
#include "platform/ui/ListView.h"
#include "production/ProductionForms.h"
#include "production/RptBom.h"
#include "production/frmBOM.h"
#include "production/frmSearchBOM.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/production/InProduction.h"

using namespace ui;
using F = frmBOM;

namespace {

class BomWindow : public InProductionOf<RegisterProductionForms> {
protected:
    F& Open() {
        co.user.menu(*MainWindow().Menu("mnuBOM2"));
        return Get<F>("frmBOM");
    }
    // A new bill of the prefix and number, started as a user does.
    F& Start(const std::string& prefix = "BM", const std::string& number = "") {
        F& f = Open();
        co.user.type(f.TxtDocPrefix, prefix);
        co.user.keys("\r");
        if (!number.empty()) co.user.type(f.txtDocNo, number);
        co.expectMsg("Do you want to add new BOM Entry?", vbYes);
        co.user.keys("\r");
        return f;
    }
    void Type(F& f, FlexGrid& fg, int row, int col, const std::string& keys) {
        (void)f;
        co.user.cell(fg, row, col);
        co.user.keys(keys);
    }
    void Output(F& f, const std::string& code, const std::string& qty) {
        co.user.type(f.TxtPrdCode, code);
        co.user.keys("\r");
        co.user.type(f.TxtQty, qty);
        co.user.keys("\r");
    }
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& w) {
            auto& d = dynamic_cast<frmEdtDelPass&>(w);
            co.user.type(d.txtPassword, "Edit1");
            co.user.click(d.cmdOK);
        });
    }
    std::string Title() const { return co.dialogs.lastBox().Title; }
    long Count(const std::string& sql) { return static_cast<long>(co.count(kMst, sql)); }
};

TEST_F(BomWindow, WalkFromTheMenuToTheSavedRowsAndBack) {
    F& f = Start();
    EXPECT_EQ(f.txtDocNo.Text(), "1");
    EXPECT_EQ(f.State(), docs::DocState::Adding);
    co.user.date(f.dtpDate, Day(2024, 5, 1));
    Output(f, "W1", "10");
    EXPECT_EQ(f.TxtQty.Text(), "10.000");
    EXPECT_EQ(f.CboProduct.Text(), "Wheel");
    // An input by code with its waste and rate, one by name.
    Type(f, f.Fg, 1, F::colCode, "S1\r\r10\r\r2.5\r\r40\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colNet), "7.500");
    EXPECT_EQ(f.Fg.Col(), F::colCode) << "Enter on Rate goes back to the line's code";
    EXPECT_EQ(f.Fg.Row(), 1);
    Type(f, f.Fg, 2, F::colName, "rubber\r4\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colCode), "R1");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colQty), "4.00");
    EXPECT_EQ(f.Fg.Rows(), 4);
    co.user.tab(f.SSTab1, 1);
    Type(f, f.Fg2, 1, F::col2Code, "X1\r\r1.5\r");
    co.user.click(f.CmdSave);
    EXPECT_EQ(f.State(), docs::DocState::Idle);
    EXPECT_EQ(f.Output().id, 0);

    EXPECT_EQ(
        co.value(kMst, "SELECT DocPref || DocNo || ' ' || OPPrdId || ' ' || OpQty FROM BOM1").ToString(),
        "BM1 " + std::to_string(wheel) + " 10.0");
    EXPECT_EQ(co.value(kMst,
                       "SELECT group_concat(IPPrdId || ':' || IPQty2 || '-' || IPQty1 || '=' || IPQty, ' ') "
                       "FROM (SELECT * FROM BOM2 ORDER BY SrNo)")
                  .ToString(),
              std::to_string(steel) + ":10.0-2.5=7.5 " + std::to_string(rubber) + ":4.0-0.0=4.0");
    EXPECT_EQ(co.value(kMst, "SELECT BPPrdId || ':' || BPQty2 FROM BOM3").ToString(),
              std::to_string(scrap) + ":1.5");

    // The number typed loads it.
    co.user.type(f.TxtDocPrefix, "bm");
    co.user.keys("\r");
    co.user.type(f.txtDocNo, "1");
    co.user.keys("\r");
    EXPECT_EQ(f.State(), docs::DocState::Viewing);
    EXPECT_EQ(f.TxtPrdCode.Text(), "W1");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colWaste), "2.500");
    EXPECT_EQ(f.Fg2.TextMatrix(1, F::col2Name), "Scrap");
    EXPECT_TRUE(f.CmdEdit.Enabled() && f.CmdDelete.Enabled() && f.CmdPrint.Enabled());
}

}  // namespace
