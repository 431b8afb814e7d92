// The trading purchase voucher window as a user meets it: opened by the menu,
// numbered, a supplier by code and by name, lines typed, saved and shown.
#include <gtest/gtest.h>

#include "masters/MastersForms.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "rules/RulesForms.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "trading/FrmPurchase.h"
#include "trading/TradingForms.h"

using namespace ui;
using namespace trading::pcol;
using FP = FrmPurchase;

namespace {

class TrdPurWindow
    : public testing_support::InArea<RegisterMastersForms, RegisterRulesForms, RegisterTradingForms> {
protected:
    FP& Open() {
        user.menu(*MainWindow().Menu("mnuPurExTrd2"));
        auto* f = dynamic_cast<FP*>(ActiveForm());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    FP& NewVoucher(const std::string& prefix = "RG") {
        FP& f = Open();
        user.type(f.TxtDocPrefix, prefix);
        co.expectMsg("Do you want to add new purchase voucher?", vbYes);
        user.click(f.CmdNew);
        return f;
    }
    long unit = co.addUnit("NOS");
    long supplier = Supplier("Dealer One", "S01");
    long product = Product("Bolt", "P01");

    long Supplier(const std::string& name, const std::string& code, int mType = 3) {
        const long id = co.addAccount(name);
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = ? WHERE ActId = ?", {code, id});
        co.exec(kMst, "INSERT INTO ActDet (ActId, MType) VALUES (?, ?)", {id, mType});
        return id;
    }
    long Product(const std::string& name, const std::string& code) {
        const long id = co.addProduct(name, unit);
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = ? WHERE PrdId = ?", {code, id});
        return id;
    }
};

TEST_F(TrdPurWindow, MenuCopiesKeepTheirOwnVouchers) {
    FP& first = NewVoucher();
    EXPECT_EQ(first.docState, docs::DocState::Adding);
    EXPECT_EQ(first.TxtDocNo.Text(), "1");
    EXPECT_EQ(first.Caption(), "Purchase voucher excise");
    FP& second = Open();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(second.docState, docs::DocState::Idle);
    EXPECT_EQ(second.TxtDocPrefix.Text(), "");
    EXPECT_EQ(first.docState, docs::DocState::Adding);
}

TEST_F(TrdPurWindow, ALineTypedIsSavedAndShown) {
    FP& f = NewVoucher();
    user.focus(f.TxtParty);
    user.keys("s01");
    user.focus(f.TxtOrderNo);
    EXPECT_EQ(f.CmbParty.Text(), "Dealer One");
    user.cell(f.Fg, 1, kPrdCode);
    user.keys("p01\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdName), "Bolt");
    EXPECT_EQ(f.Fg.TextMatrix(1, kEntryNo), "RG1");
    EXPECT_EQ(f.Fg.Rows(), 3);
    user.cell(f.Fg, 1, kQty);
    user.keys("10\r");
    user.cell(f.Fg, 1, kRate);
    user.keys("25.40\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "254.00");
    EXPECT_EQ(f.LblNet.Caption(), "254.00");
    user.click(f.CmdSave);
    EXPECT_EQ(f.docState, docs::DocState::Idle);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP WHERE DocId = 1 AND DocPref = 'RG' AND DocNo = 1"), 1);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PrdEntDet WHERE DocId = 1"), 1);

    user.type(f.TxtDocPrefix, "RG");
    user.type(f.TxtDocNo, "1");
    user.focus(f.CmdSearch);
    EXPECT_EQ(f.docState, docs::DocState::Viewing);
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdCode), "P01");
    EXPECT_EQ(f.LblNet.Caption(), "254.00");
}

}  // namespace
