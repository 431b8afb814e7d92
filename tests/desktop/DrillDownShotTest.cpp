// The drill-down browser at an account's months, drawn by the Qt front end
// with its chart, and photographed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "books/BooksForms.h"
#include "books/frmActTally.h"
#include "desktop/render/FormView.h"
#include "desktop/render/ViewHost.h"
#include "desktop/render/Widgets.h"
#include "shell/WorkingContext.h"
#include "tests/desktop/QtDrive.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

// Posts a year of cash entries, opens the form on that account and checks its chart twice: first
// as the form's own data, then as a visible Qt widget. The form is loaded and filled before any
// view exists. DrillHost then owns the one FormView, which draws the form as it already stands.
KV_QT_TEST_APP();

class DrillHost : public desktop::ViewHost {
public:
    QWidget* MainWindow() const override { return nullptr; }
    void Flush() override {
        if (view) view->Flush();
    }
    void CommitTypedDates() override {}
    // Matches by address, so another form, or a call before the view is assigned, gets null.
    desktop::FormView* View(const ui::Form& form) const override {
        return view && &view->Form() == &form ? view.get() : nullptr;
    }
    std::unique_ptr<desktop::FormView> view;
};

class DrillDownShot : public testing_support::InArea<RegisterBooksForms> {};

TEST_F(DrillDownShot, TheMonthsLevelDrawsItsChart) {
    const auto& c = Ctx();
    const long cash = co.addAccount("Cash In Hand", 4);
    const long sales = co.addAccount("Sales Account", 4);
    co.exec(kTrn,
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, ActGrpId, OpAmt) VALUES (1, ?, ?, '1', "
            "?, 4, "
            "500)",
            {c.intNewId, c.intOldId, cash});
    long f1 = 10;
    for (int m = 0; m < 12; ++m) {
        // Every third entry is negative: m = 2, 5, 8 and 11 give -400, the other eight 150. The
        // sign is stored only as ActEffect, "1" or "2", beside the absolute amount.
        const double amt = m % 3 == 2 ? -400 : 150;
        co.exec(
            kTrn,
            "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, GrpId, ActId, "
            "ActEffect, DocAmt) VALUES (?, '64', 'JV', ?, ?, ?, '1', ?, 4, ?, ?, ?)",
            {f1, f1, c.intNewId, c.intOldId, c.dtYrFr.AddDays(m * 30 + 3), cash, amt > 0 ? "1" : "2",
             std::abs(amt)});
        // The sales line takes the opposite effect to its cash document, for the same amount.
        co.exec(
            kTrn,
            "INSERT INTO File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt) VALUES (?, ?, 4, ?, ?, ?)",
            {f1 * 10, f1, sales, amt > 0 ? "2" : "1", std::abs(amt)});
        ++f1;
    }
    auto& f = dynamic_cast<frmActTally&>(GetForm("frmActTally"));
    input::Run([&] {
        f.Show();
        f.txtAct(0).SetText("YER");
        f.txtAct(1).SetText(std::to_string(cash));
        f.txtActGrp.SetText("4");
        f.DecideDisp();
    });
    ASSERT_EQ(f.chrt.Points().size(), 12u);
    DrillHost host;
    host.view = std::make_unique<desktop::FormView>(host, f, nullptr);
    host.view->Show();
    host.view->Flush();
    testing_support::Settle();
    auto* chart = dynamic_cast<desktop::ChartWidget*>(host.view->WidgetOf(f.chrt));
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    testing_support::Screenshot(host.view->Window(), "drill-down-months");
    // reset() nulls the pointer before deleting the view, so calls back into the host during
    // teardown find none.
    host.view.reset();
}

}  // namespace
