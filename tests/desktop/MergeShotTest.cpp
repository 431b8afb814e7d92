// The merge window with a source chosen and every class ticked, drawn by the
// Qt front end as a user sees it.
#include <gtest/gtest.h>

#include <memory>

#include "admin/merge/MergeWindows.h"
#include "desktop/render/FormView.h"
#include "desktop/render/ViewHost.h"
#include "tests/desktop/QtDrive.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

KV_QT_TEST_APP();

// Draws one form alone: no main window, nothing else shown.
class MergeHost : public desktop::ViewHost {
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

class MergeShot : public testing_support::InArea<RegisterMergeForms> {};

TEST_F(MergeShot, ASourceChosenAndEveryClassTicked) {
    auto& f = dynamic_cast<frmMergeWIP&>(GetForm("frmMergeWIP"));
    co.user.show(f);
    co.dialogs.onModal("frmSelCompWIP", [&](ui::Form& form) {
        auto& p = dynamic_cast<frmSelCompWIP&>(form);
        co.user.pick(p.TvwNewOld.Nodes("O1"));
        co.user.click(p.cmdOk);
    });
    // The open company's own folder as the source: nothing would be added.
    co.user.click(f.CmdSelComp);
    co.user.tick(f.ChTrans);
    EXPECT_EQ(f.ChMaster.Value(), vbChecked);

    MergeHost host;
    host.view = std::make_unique<desktop::FormView>(host, f, nullptr);
    host.view->Show();
    host.view->Flush();
    testing_support::Settle();
    testing_support::Screenshot(host.view->Window(), "merge-window");
    host.view.reset();
}

}  // namespace
