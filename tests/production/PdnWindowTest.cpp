// The production issue and receipt window walked from the menu as a store
// keeper types into it.
#include "platform/ui/Input.h"
#include "production/ProductionForms.h"
#include "production/frmIsuRecPdn.h"
#include "shell/MDIKest.h"
#include "tests/production/InProduction.h"

using namespace ui;
using F = frmIsuRecPdn;
using State = docs::DocState;

namespace {

class PdnWindow : public InProductionOf<RegisterProductionForms> {
protected:
    static constexpr const char* kTrn = testing_support::TestCompany::kTrn;

    PdnWindow() {
        for (int kind : {179, 180})
            co.exec(
                kSet,
                "INSERT INTO DocSet (DocSetId, NewId, MdlId, DocId, ERPDocType, Set1) VALUES (?, 1, 19, ?, "
                "'1', '1')",
                {9000 + kind, kind});
    }
    F& Open(const char* item) {
        user.menu(*MainWindow().Menu(item));
        F* last = nullptr;
        for (Form* f : LoadedForms())
            if (auto* w = dynamic_cast<F*>(f)) last = w;
        return *last;
    }
    // A new document of the prefix, started as a user does.
    F& Adding(const char* item) {
        F& f = Open(item);
        user.type(f.TxtDocPrefix, "PD");
        user.keys("\r");
        co.expectMsg("Do you want to add new Document?", vbYes);
        user.keys("\r");
        EXPECT_EQ(f.CurrentState(), State::Adding);
        return f;
    }
    void Keys(F& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
    long long Count(const std::string& sql, const db::Params& p = {}) { return co.count(kTrn, sql, p); }
};

TEST_F(PdnWindow, ReceiptLinesAndTheirSave) {
    co.exec(kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, OPPrdId, OpQty, DocDate) VALUES (1, 1, 0, ?, 4, ?)",
            {wheel, Ctx().dtYrFr.ToIso()});
    co.exec(kMst,
            "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (1, 1, 1, ?, 3, "
            "?, 5)",
            {steel, kg});
    F& f = Adding("mnuRecProd1");
    EXPECT_EQ(f.Caption(), "Receive From Production");
    EXPECT_GT(f.Fg.ColWidth(F::colRej), 0);

    Keys(f, 1, F::colCode, "W1\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colName), "Wheel");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "0.00") << "never ordered";
    EXPECT_EQ(f.Fg.Rows(), 3);
    co.expectMsg("There is no product with this code!");
    Keys(f, 2, F::colCode, "P09\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colPrdId), "");

    struct Case {
        int col;
        std::string keys, box;  // box: the refusal shown, empty for none
        std::string rej, ok, rate, amount;
    };
    const Case cases[] = {
        {F::colQty, "10\r", "", "0.00", "10", "0.00", "0.00"},
        {F::colRej, "4\r", "", "4.00", "6.00", "0.00", "0.00"},
        {F::colOk, "12\r", "The OK quantity is more than quantity produced!", "4.00", "6.00", "0.00", "0.00"},
        {F::colRate, "2.5\r", "", "4.00", "6.00", "2.50", "25.00"},
        {F::colAmount, "30\r", "", "4.00", "6.00", "3.00", "30.00"},
    };
    for (const Case& c : cases) {
        if (!c.box.empty()) co.expectMsg(c.box);
        Keys(f, 1, c.col, c.keys);
        if (!c.box.empty()) f.Fg.CancelEdit();
        EXPECT_EQ(f.Fg.TextMatrix(1, F::colRej), c.rej) << c.keys;
        EXPECT_EQ(kv::Val(f.Fg.TextMatrix(1, F::colOk)), kv::Val(c.ok)) << c.keys;
        EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), c.rate) << c.keys;
        EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmount), c.amount) << c.keys;
    }
    EXPECT_EQ(f.LblNet.Caption(), "30.00");

    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(co.value(kTrn, "SELECT Qty || '/' || Qty2 || '/' || Qty3 FROM SPDet").ToString(),
              "10.0/4.0/6.0");
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Qty = 6"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM PSF2 WHERE PrdId = ? AND Qty = 7.5", {steel}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM"), 2);
    EXPECT_EQ(f.TxtDocPrefix.Text(), "PD") << "proposed again";
}

TEST_F(PdnWindow, AnIssueAboveStockIsRefusedUnderStockControl) {
    co.exec(testing_support::TestCompany::kSys,
            "UPDATE NewMst SET NewRes1 = '00000001000000000000' WHERE NewId = 1");
    F& f = Adding("mnuIsuProd1");
    EXPECT_EQ(f.Caption(), "Issue To Production");
    EXPECT_EQ(f.Fg.ColWidth(F::colRej), 0);
    EXPECT_EQ(f.Fg.TextMatrix(0, F::colQty), ">Qty Issued             ");
    Keys(f, 1, F::colCode, "S1\r");
    co.expectMsg("The quantity you are issueing is more than balance Quantity 0.00");
    Keys(f, 1, F::colQty, "5\r");
    EXPECT_NE(f.Fg.OpenEditor(), nullptr) << "the editor stays open";
}

}  // namespace
