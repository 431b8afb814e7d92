// The dispatch variants no menu opens: returnable, resale, chargeable,
// line-rejection and on-loan notes, shown and numbered.
#include "platform/ui/Form.h"
#include "shell/MDIKest.h"
#include "stores/ReturnDispatchWindow.h"
#include "tests/stores/DispatchCompany.h"

using namespace ui;
using VDW = ReturnDispatchWindow;

namespace {

class DispatchVariantWindow : public DispatchCompany {
protected:
    DispatchVariantWindow() {
        Options('0');
        co.exec(kMst, "UPDATE ActMst SET OldId = ? WHERE ActId = ?", {Ctx().intOldId, customer});
    }
    void LeaveBox(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // A saved note of the kind dated in June, status and type as given.
    long Note(long key, int docId, const std::string& prefix, long no, int day, const char* status = "1",
              const char* issTime = "00:00") {
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, DCNo, DCDate, "
                "SttsId, "
                "IssTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'DC-4', ?, ?, ?)",
                {key, prefix, no, Ctx().intNewId, Ctx().intOldId, docId, Day(6, day), customer, Day(5, 30),
                 std::string(status), std::string(issTime)});
        co.exec(
            kTrn,
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) VALUES (?, ?, 1, ?, 5, ?, 0)",
            {key * 10, key, rod, nos});
        return key;
    }
};

TEST_F(DispatchVariantWindow, TheReturnableFromTheMainWindowProposesTheLatestPrefix) {
    Note(70, stores::kReturnable, "A", 1, 1);
    Note(71, stores::kReturnable, "B", 1, 10);
    MainWindow().ShowGDNReturn();
    auto& f = dynamic_cast<frmGDNReturn&>(*ActiveForm());
    EXPECT_EQ(f.Caption(), "GDN - Returnable");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "B");
    EXPECT_EQ(f.fgExtra.Rows(), 1);
    EXPECT_FALSE(f.txtDCNo.Visible());
    EXPECT_TRUE(f.txtInvNo.Visible());
    MainWindow().ShowGDNReturn();
    EXPECT_EQ(ActiveForm(), &f);
}

TEST_F(DispatchVariantWindow, OnlyTheReturnableListsThePartiesOfTheOpenYearAlone) {
    const long old = co.addAccount("Old Traders", 4);
    co.exec(kMst, "UPDATE ActMst SET OldId = ?, ActUsrCode1 = 'OT' WHERE ActId = ?",
            {Ctx().intOldId + 7, old});
    auto listed = [](const ComboBox& c, const std::string& name) {
        for (int i = 0; i < c.ListCount(); ++i)
            if (c.List(i) == name) return true;
        return false;
    };
    auto& ret = co.open<frmGDNReturn>();
    EXPECT_FALSE(listed(ret.CboParty, "Old Traders"));
    EXPECT_TRUE(listed(ret.CboParty, "Ravi Traders"));
    auto& loan = co.open<frmGDNOnLoan>();
    EXPECT_TRUE(listed(loan.CboParty, "Old Traders"));
    // Typed, either takes it.
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(ret.CmdNew);
    LeaveBox(ret.TxtParty, "  ot ");
    EXPECT_EQ(ret.TxtParty.Tag(), std::to_string(old));
}

TEST_F(DispatchVariantWindow, SavedNotesShowAsTheirKindsHaveThem) {
    co.exec(kMst, "UPDATE PrdMst SET PrdExt1 = '103' WHERE PrdId = ?", {rod});
    const struct {
        int docId;
        const char* window;
        const char* status;
        const char* issTime;
        const char* caption;
        const char* qty;
    } cases[] = {
        {stores::kLineRejection, "frmGDNLineRej", "1", "2", "LINE REJECTION GOODS DISPATCH NOTE", "5"},
        {stores::kResale, "frmDCReSale", "1", "00:00", "DC for ReSale", "5.000"},
        {stores::kReturnable, "frmGDNReturn", "2", "00:00", "GDN - Returnable (Linked)", "5"},
        {stores::kOnLoan, "frmGDNOnLoan", "2", "00:00", "ON LOAN GOODS DISPATCH NOTE   (Linked)", "5"},
        {stores::kChargeable, "frmGDNCharge", "1", "00:00", "CHARGEABLE GOODS DISPATCH NOTE", "5"},
    };
    long key = 80;
    for (const auto& c : cases) {
        Note(++key, c.docId, "", 1, 3, c.status, c.issTime);
        auto& f = dynamic_cast<VDW&>(GetForm(c.window));
        // A key without lines leaves the window idle; the opener's key is used once.
        f.SetMember("Frm_lngTrnId", c.docId == stores::kChargeable ? 999 : key);
        user.show(f);
        EXPECT_EQ(f.Frm_lngTrnId, 0) << c.window;
        if (c.docId == stores::kChargeable) {
            EXPECT_EQ(f.CurrentState(), docs::DocState::Idle);
            continue;
        }
        ASSERT_EQ(f.CurrentState(), docs::DocState::Viewing) << c.window;
        EXPECT_TRUE(f.CmdEdit.Enabled() && f.CmdDelete.Enabled()) << c.window;
        EXPECT_EQ(f.Caption(), c.caption);
        EXPECT_EQ(f.Fg.TextMatrix(1, VDW::colQty), c.qty) << c.window;
        EXPECT_EQ(f.LblNet.Caption(), "0.00") << c.window;
        EXPECT_EQ(f.lngTemp, key);
        if (c.docId == stores::kLineRejection) {
            EXPECT_EQ(f.CboType.Text(), "SC");
            EXPECT_EQ(f.txtDCNo.Text(), "DC-4");
            EXPECT_EQ(f.DTPDCDate.Value(), Day(5, 30));
            EXPECT_EQ(f.lblOrdNo.Caption(), "RCIA No");
        }
        // The note gathered back is the note loaded.
        EXPECT_EQ(f.Doc().lines.size(), 1U) << c.window;
        EXPECT_EQ(f.Doc().head.partyId, customer) << c.window;
    }
}

TEST_F(DispatchVariantWindow, NumbersOverTheSharedSeries) {
    Tick({157, 158});
    Note(90, stores::kChargeable, "A", 7, 2);
    Note(91, stores::kOnLoan, "A", 3, 2);
    auto& f = co.open<frmGDNReturn>();
    LeaveBox(f.TxtDocPrefix, " a ");
    EXPECT_EQ(f.txtDocNo.Text(), "8");
    EXPECT_EQ(f.TxtDocPrefix.Text(), " a ");
    co.expectMsg("This number is found in other document with common series.");
    LeaveBox(f.txtDocNo, "7");
    EXPECT_EQ(f.CurrentState(), docs::DocState::Idle);
    // The on-loan note is outside the series: its own numbers.
    auto& loan = co.open<frmGDNOnLoan>();
    LeaveBox(loan.TxtDocPrefix, "A");
    EXPECT_EQ(loan.txtDocNo.Text(), "4");
}

TEST_F(DispatchVariantWindow, LinesByKindTheResalesDecimalsAndTheChargeablesAmount) {
    co.exec(kMst, "UPDATE PrdMst SET PrdExt1 = '103' WHERE PrdId = ?", {rod});
    Move(1, rod, 50, Day(6, 1));
    auto& resale = co.open<frmDCReSale>();
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(resale.CmdNew);
    user.cell(resale.Fg, 1, VDW::colCode);
    user.keys("BR\r");
    user.cell(resale.Fg, 1, VDW::colQty);
    user.keys("2.5\r");
    EXPECT_EQ(resale.Fg.TextMatrix(1, VDW::colQty), "2.500");
    // Above stock is refused whatever the option.
    co.expectMsg("The quantity you are issueing is more than balance Quantity 50.00");
    user.cell(resale.Fg, 1, VDW::colQty);
    user.keys("51\r");
    user.click(resale.CmdCancel);

    auto& charge = co.open<frmGDNCharge>();
    EXPECT_GT(charge.Fg.ColWidth(VDW::colAmount), 0);
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(charge.CmdNew);
    user.cell(charge.Fg, 1, VDW::colCode);
    user.keys("BR\r");
    user.cell(charge.Fg, 1, VDW::colQty);
    user.keys("4\r");
    // Leaving a line without an amount is refused.
    co.expectMsg("Amount should not be zero.");
    user.cell(charge.Fg, 2, VDW::colCode);
    EXPECT_EQ(charge.Fg.Row(), 1);
    user.cell(charge.Fg, 1, VDW::colRate);
    user.keys("12.5\r");
    EXPECT_EQ(charge.Fg.TextMatrix(1, VDW::colAmount), "50.00");
    EXPECT_EQ(charge.LblNet.Caption(), "50.00");
    user.click(charge.CmdCancel);
}

}  // namespace
