// A saved sales bill's label and envelope buttons, walked as a user would.
#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Menu.h"
#include "printing/labels/Envelopes.h"
#include "printing/labels/frmLabel.h"
#include "sales/BillEnvelope.h"
#include "sales/BillSave.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "tests/sales/InSales.h"

using namespace ui;

namespace {

// Drives a saved sales bill's window through its two print buttons and checks what reaches the
// label table, the preview and the printer. SetUp routes the envelope call to
// labels::PrintEnvelope and keeps the last previewed report in preview; SavedBill then stores a
// bill and gives the test a window pointing at it. The label form is modal, so its steps are
// registered with onModal before the button is clicked and have run by the time that click
// returns.
class LabelWalk : public InSales {
protected:
    void SetUp() override {
        Register<frmLabel>();
        sales::BindPrintEnvelope(labels::PrintEnvelope);
        report::SetPreviewWindow(
            [this](const report::Document& d, const report::WindowOptions&) { preview = d; });
    }
    void TearDown() override {
        sales::BindPrintEnvelope({});
        // The preview callback captures this fixture, so it has to go before the fixture does.
        report::SetPreviewWindow(nullptr);
    }

    // Bill B 7 of two lines saved, then shown in the bill window as its load shows it.
    frmSales165& SavedBill() {
        sales::SalesBill b = Bill(sales::kSalesInvoice, "B", 7);
        b.lines = {Line(1, product, 2, 45.5), Line(2, product, 5, 10)};
        // The net must agree with the lines above: 2 x 45.5 + 5 x 10 = 91 + 50 = 141.
        b.net = 141;
        const document::DocScope scope{
            .newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 12)};
        auto& c = Ctx();
        const sales::SalesBill saved =
            sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, scope, b, {});
        user.menu(*MainWindow().Menu("mnuSalLabour2"));
        auto& f = *dynamic_cast<frmSales165*>(ActiveForm());
        f.lngTrnId = saved.head.key;
        f.dtpDate.SetValue(Day(2024, 4, 10));
        f.CboParty.SetText("ACME TRADERS");
        // The party's key travels as text in the box's Tag, beside the name that is shown.
        f.TxtParty.SetTag(std::to_string(party));
        // The window is filled by hand here, so both buttons are made clickable by hand as well.
        for (Control* c : std::initializer_list<Control*>{&f.cmdLabPrnt, &f.cmdActEnv}) {
            c->SetVisible(true);
            c->SetEnabled(true);
        }
        return f;
    }

    report::Document preview;
};

TEST_F(LabelWalk, LabelButtonShowsTheLinesAndPrintsTheTickedOnes) {
    frmSales165& f = SavedBill();
    bool shown = false;
    co.dialogs.onModal("frmLabel", [&](Form& d) {
        auto& w = dynamic_cast<frmLabel&>(d);
        shown = true;
        EXPECT_EQ(w.strBillNo, "B7");
        // A failed ASSERT leaves just this handler, not the test; it guards the ListItems(1) and
        // (2) used below.
        ASSERT_EQ(w.lvwPrd.ListItems.Count(), 2);
        EXPECT_TRUE(w.lvwPrd.ListItems(1).Checked() && w.lvwPrd.ListItems(2).Checked());
        user.check(w.lvwPrd.ListItems(1), false);
        user.pick(w.lvwPrd.ListItems(2));
        // The digit starts an edit of the picked line's count and Return accepts it, so this line
        // of quantity 5 gives 3 labels.
        user.keys("3\r");
        user.click(w.cmdOk);
        // Three rows with a least Qty of 5.0: the unticked line of quantity 2 left none, and the
        // typed count did not change Qty. This is read before Cancel because closing the window
        // empties the table.
        EXPECT_EQ(
            db::QueryValue(Ctx().cnWork, "SELECT COUNT(*) || ' ' || MIN(Qty) FROM TblPrintLbl").ToString(),
            "3 5.0");
        user.click(w.cmdCancel);
    });
    user.click(f.cmdLabPrnt);
    EXPECT_TRUE(shown);
    ASSERT_EQ(preview.pages.size(), 1u);
    EXPECT_NE(report::ToText(preview).find("Steel Tubes"), std::string::npos);
}

TEST_F(LabelWalk, SpaceUnticksAndTicksTheChosenLine) {
    frmSales165& f = SavedBill();
    co.dialogs.onModal("frmLabel", [&](Form& d) {
        auto& w = dynamic_cast<frmLabel&>(d);
        user.pick(w.lvwPrd.ListItems(2));
        user.keys(" ");
        EXPECT_TRUE(w.lvwPrd.ListItems(1).Checked());
        EXPECT_FALSE(w.lvwPrd.ListItems(2).Checked());
        user.keys(" ");
        EXPECT_TRUE(w.lvwPrd.ListItems(2).Checked());
        user.click(w.cmdCancel);
    });
    user.click(f.cmdLabPrnt);
}

TEST_F(LabelWalk, PartyEnvelopeButtonPrintsOnePage) {
    co.exec(
        kMst,
        "INSERT INTO ActDet (ActId, MAdd1, MAdd2, MCity, MPin) VALUES (?, '12 Mill Road', 'Kothrud', 'Pune', "
        "'411001')",
        {party});
    co.exec(kSet,
            "INSERT INTO EnvlopSet (EnlopSetId, NewId, FontSize, TopMargin, LeftMargin) VALUES (1, 1, '10', "
            "1, 1)");
    // Declared before the print system and the printers that write to it, so it outlives them.
    std::vector<print::RecordingPrinter::Op> ops;
    struct Keeper : print::RecordingPrinter {
        std::vector<Op>* sink = nullptr;
        // The printing code owns the printer and destroys it when done, so the recorded operations
        // are copied out at that last moment. Inside Keeper, ops() is the recorder's method, not
        // the vector of the test.
        ~Keeper() override { *sink = ops(); }
    };
    print::PrintSystem system;
    system.openPrinter = [&ops] {
        auto p = std::make_unique<Keeper>();
        p->sink = &ops;
        return std::unique_ptr<print::Printer>(std::move(p));
    };
    print::ScopedPrintSystem scoped(system);
    frmSales165& f = SavedBill();
    // The question and its answer are queued before the click that raises the box.
    co.expectMsg("Are you ready to Print Envolop for ACME TRADERS.", vbYes);
    user.click(f.cmdActEnv);
    using Kind = print::RecordingPrinter::Op::Kind;
    int texts = 0, pages = 0, ends = 0;
    for (const auto& op : ops) {
        // Each comparison adds 1 when the kind matches and 0 when it does not.
        texts += op.kind == Kind::Text;
        pages += op.kind == Kind::NewPage;
        ends += op.kind == Kind::EndDoc;
    }
    EXPECT_EQ(texts, 7);  // "To," and six lines: no third address line
    // One page needs no NewPage; the single EndDoc closes it.
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(ends, 1);
}

}  // namespace
