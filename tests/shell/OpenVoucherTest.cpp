#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"
#include "shell/LibProc02.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

using namespace ui;
using testing_support::TestCompany;

namespace {

// A voucher window: takes lngOpenTrnId when it loads, and a key when asked
// unless it is in the middle of a voucher.
class VoucherStandIn : public Form, public EntryWindow {
public:
    explicit VoucherStandIn(std::string name) : Form(std::move(name)) {}
    bool Call(std::string_view method, long a, long) override {
        if (method != "LoadVoucher") return false;
        if (!entering) shown = a;
        return true;
    }
    long shown = 0;
    bool entering = false;

protected:
    void Form_Load() override {
        shown = Ctx().lngOpenTrnId;
        Ctx().lngOpenTrnId = 0;
    }
};

class OpenVoucher : public ::testing::Test {
protected:
    OpenVoucher()
        : co(TestCompany::LoggedIn, [] {
              for (const char* name : {"frmJVWP", "frmJVDbtWP", "frmPayVchrWP", "frmRecVchrWP"})
                  RegisterForm(name, [name] { return std::make_shared<VoucherStandIn>(name); });
          }) {}

    void Voucher(long id, int storedKind) {
        co.exec(TestCompany::kTrn, "INSERT INTO File1 (File1Id, DocId, NewId, OldId) VALUES (?, ?, 1, 1)",
                {id, std::to_string(storedKind)});
    }
    static VoucherStandIn* Open(const char* name) {
        for (Form* f : LoadedForms())
            if (f->Name() == name) return dynamic_cast<VoucherStandIn*>(f);
        return nullptr;
    }

    TestCompany co;
};

TEST_F(OpenVoucher, TheStoredKindChoosesTheWindowWhichLoadsTheVoucher) {
    Voucher(501, 70);
    OpenVoucherDoc(501, 69, Ctx().cnTrn2);
    ASSERT_TRUE(Open("frmJVDbtWP"));
    EXPECT_EQ(Open("frmJVDbtWP")->shown, 501);
    EXPECT_FALSE(Open("frmJVWP"));
    EXPECT_EQ(Ctx().lngOpenTrnId, 0);
}

TEST_F(OpenVoucher, KindsWithoutAWindowAndLinesOfNoVoucherOpenNothing) {
    Voucher(502, 64);
    Voucher(503, 165);
    OpenVoucherDoc(502, 64, Ctx().cnTrn2);
    OpenVoucherDoc(503, 165, Ctx().cnTrn2);  // a posting without its document's row
    OpenVoucherDoc(0, 0, Ctx().cnTrn2);
    for (const char* name : {"frmJVWP", "frmJVDbtWP", "frmPayVchrWP", "frmRecVchrWP"})
        EXPECT_FALSE(Open(name));
    EXPECT_EQ(Ctx().lngOpenTrnId, 0);
    // A sales bill's posting traced to the bill: the bill's window takes no key, so nothing opens.
    co.exec(TestCompany::kTrn,
            "INSERT INTO MdlsDefM (MdlDefMId, EngnId, EngnFrTrnId, MdlFrTrnId) VALUES (1, 1, 503, 9)");
    OpenVoucherDoc(503, 165, Ctx().cnTrn2);
    EXPECT_EQ(Ctx().lngOpenTrnId, 0);
}

TEST_F(OpenVoucher, AnOpenWindowLoadsTheNextVoucherButNeverOverOneBeingEntered) {
    Voucher(504, 69);
    Voucher(505, 69);
    OpenVoucherDoc(504, 69, Ctx().cnTrn2);
    VoucherStandIn* jv = Open("frmJVWP");
    ASSERT_TRUE(jv);
    OpenVoucherDoc(505, 69, Ctx().cnTrn2);
    EXPECT_EQ(jv->shown, 505);
    jv->entering = true;
    OpenVoucherDoc(504, 69, Ctx().cnTrn2);
    EXPECT_EQ(jv->shown, 505) << "the voucher being entered stays";
    EXPECT_EQ(Ctx().lngOpenTrnId, 0);
}

}  // namespace
