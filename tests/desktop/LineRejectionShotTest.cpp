// A line-rejection dispatch note, which no menu reaches, shown on a saved
// note and drawn by the Qt front end as a user sees it.
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

#include "desktop/render/FormView.h"
#include "desktop/render/ViewHost.h"
#include "links/LinksForms.h"
#include "masters/MastersForms.h"
#include "rules/RulesForms.h"
#include "shell/WorkingContext.h"
#include "stores/ReturnDispatchWindow.h"
#include "stores/StoresForms.h"
#include "tests/desktop/QtDrive.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

// Seeds a party, a unit, a product and one saved note with a single line straight into the
// databases, opens the form on that note and draws it through a view of its own. Data runs from
// the tables into the form's model and from there into Qt widgets, so the rows must be written
// before the form is shown. The model is checked first, then the grid widget, and a screenshot is
// saved last.
KV_QT_TEST_APP();

// Draws one form alone: no main window, nothing else shown.
class NoteHost : public desktop::ViewHost {
public:
    QWidget* MainWindow() const override { return nullptr; }
    void Flush() override {
        if (view) view->Flush();
    }
    void CommitTypedDates() override {}
    desktop::FormView* View(const ui::Form& form) const override {
        // Answers for the one form the view was made for; a different form, or a call before the
        // view is set, gets null.
        return view && &view->Form() == &form ? view.get() : nullptr;
    }
    std::unique_ptr<desktop::FormView> view;
};

class LineRejectionShot : public testing_support::InArea<RegisterRulesForms, RegisterMastersForms,
                                                         RegisterLinksForms, RegisterStoresForms> {};

TEST_F(LineRejectionShot, ASavedNoteOfTypeSC) {
    const long party = co.addAccount("Ravi Traders", 4);
    const long unit = co.addUnit("Nos");
    const long rod = co.addProduct("Brass Rod", unit);
    Ctx().cnMst.Execute("UPDATE ActMst SET ActUsrCode1 = 'R1' WHERE ActId = ?", {party});
    Ctx().cnMst.Execute("UPDATE PrdMst SET PrdCode = 'BR' WHERE PrdId = ?", {rod});
    Ctx().cnTrn.Execute(
        "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, PONo, PODate, BillNo, "
        "DCNo, "
        "DCDate, SttsId, IssTime, DocRmk) VALUES (9, 'LR', 4, ?, ?, 152, '2024-06-12', ?, 'RC-17', "
        "'2024-06-01', "
        "'INV-88', 'DC-31', '2024-06-05', '1', '2', 'cracked on arrival')",
        {Ctx().intNewId, Ctx().intOldId, party});
    Ctx().cnTrn.Execute(
        "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, PrdExt3) VALUES (91, 9, 1, ?, 12, "
        "?, 0, "
        "'bent')",
        {rod, unit});

    auto& f = dynamic_cast<ReturnDispatchWindow&>(GetForm("frmGDNLineRej"));
    // Names the seeded SP row, and must come before the show for the form to open on that note in
    // the Viewing state.
    f.SetMember("Frm_lngTrnId", 9);
    co.user.show(f);
    ASSERT_EQ(f.CurrentState(), document::DocState::Viewing);
    EXPECT_EQ(f.CboType.Text(), "SC");

    NoteHost host;
    host.view = std::make_unique<desktop::FormView>(host, f, nullptr);
    host.view->Show();
    host.view->Flush();
    testing_support::Settle();
    auto* grid = qobject_cast<QTableWidget*>(host.view->WidgetOf(f.Fg));
    ASSERT_NE(grid, nullptr);
    EXPECT_GE(grid->rowCount(), 1);
    testing_support::Screenshot(host.view->Window(), "line-rejection-note");
    // Drops the view while its host and form are still whole, rather than during the host's own
    // destruction.
    host.view.reset();
}

}  // namespace
