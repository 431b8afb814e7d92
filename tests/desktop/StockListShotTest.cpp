// The stock movement list of a company run, drawn by the Qt front end as a
// user sees it: the walk runs on the scripted dialogs of the company fixture,
// and the list window, once shown, is drawn by a form view and photographed.
#include <QColor>
#include <QFont>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

#include "desktop/render/FormView.h"
#include "desktop/render/ViewHost.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "stock/StockForms.h"
#include "stock/StockMovementWindows.h"
#include "tests/desktop/QtDrive.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

KV_QT_TEST_APP();

// Draws one form alone: no main window, nothing else shown.
class OneFormHost : public desktop::ViewHost {
public:
    QWidget* MainWindow() const override { return nullptr; }
    void Flush() override {
        if (view) view->Flush();
    }
    void CommitTypedDates() override {}
    desktop::FormView* View(const ui::Form& form) const override {
        return view && &view->Form() == &form ? view.get() : nullptr;
    }
    std::unique_ptr<desktop::FormView> view;
};

class StockListShot : public testing_support::InArea<RegisterStockForms> {
protected:
    StockListShot() {
        auto& mst = Ctx().cnMst;
        mst.Execute("INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (7001, 1, 'BARS')");
        mst.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (7101, 1, 7001, "
            "'GENERAL'), "
            "(7102, 1, 7001, 'ROUND')");
        mst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId) VALUES (7201, 1, 'Flat bar', "
            "'F1', "
            "7101), (7202, 1, 'Round bar', 'R1', 7102)");
        Ctx().cnTrn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (7501, 1, 1, 85, "
            "7201, "
            "10, 40), (7502, 1, 1, 85, 7202, 4, 25)");
        Ctx().strRctTypes.clear();
        Ctx().strIsuTypes.clear();
    }
};

TEST_F(StockListShot, TheListShowsItsHeadingsAndTotalsInColour) {
    co.user.menu(*MainWindow().Menu("mnuStkMnt2"));
    auto& f = Get<rptStkMntTree>("rptStkMntTree");
    co.user.check(f.TvwPrd.Nodes("M7001"));
    co.user.tick(f.chRate);
    co.user.click(f.output.optScreen);

    OneFormHost host;
    QTreeWidget* tree = nullptr;
    dialogs.onModal("LVWStkMnt", [&](Form& form) {
        auto& list = static_cast<LVWStkMnt&>(form);
        host.view = std::make_unique<desktop::FormView>(host, list, nullptr);
        host.view->Show();
        host.view->Flush();
        testing_support::Settle();
        tree = qobject_cast<QTreeWidget*>(host.view->WidgetOf(list.lvwLedger));
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->topLevelItemCount(), list.lvwLedger.ListItems.Count());
        // Main heading blue, sub heading magenta, the product in the list's own colour,
        // the grand total bold.
        EXPECT_EQ(tree->topLevelItem(0)->foreground(0).color(), QColor(Qt::blue));
        EXPECT_EQ(tree->topLevelItem(1)->foreground(0).color(), QColor(Qt::magenta));
        EXPECT_EQ(tree->topLevelItem(2)->text(0).trimmed(), "FLAT BAR");
        QTreeWidgetItem* grand = tree->topLevelItem(tree->topLevelItemCount() - 1);
        EXPECT_EQ(grand->text(0), "Grand Total");
        EXPECT_EQ(grand->text(8), "500.00");
        EXPECT_TRUE(grand->font(8).bold());
        testing_support::Screenshot(host.view->Window(), "stock-movement-list");
        host.view.reset();
        co.user.click(list.cmdClose);
    });
    co.user.click(f.cmdOk);
    EXPECT_NE(tree, nullptr);
}

}  // namespace
