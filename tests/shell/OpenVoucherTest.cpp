#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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
        // The key is dropped during entry but the call still returns true, so the caller cannot
        // tell a refusal from a load; only shown reveals it.
        if (!entering) shown = a;
        return true;
    }
    long shown = 0;
    bool entering = false;

protected:
    void Form_Load() override {
        shown = Ctx().lngOpenTrnId;
        // Taking the id also clears it, so a later load cannot pick up a stale voucher. The tests
        // check for this zero after opening.
        Ctx().lngOpenTrnId = 0;
    }
};

// A document window: takes its kind and the key to show as members before it loads.
class DocStandIn : public Form, public EntryWindow {
public:
    explicit DocStandIn(std::string name) : Form(std::move(name)) {}
    bool SetMember(std::string_view name, long value) override {
        members[std::string(name)] = value;
        return true;
    }
    std::map<std::string, long> members;
    long shown = 0;

protected:
    // Reads the key once, at load, so a member set later changes the map but not shown. A key that
    // was never set reads as 0.
    void Form_Load() override { shown = members["Frm_lngTrnId"]; }
};

class OpenVoucher : public ::testing::Test {
protected:
    OpenVoucher()
        : co(TestCompany::LoggedIn, [] {
              // The inner lambda copies only the pointer, which stays valid after the loop because
              // the names are string literals.
              for (const char* name : {"frmJVWP", "frmJVDbtWP", "frmPayVchrWP", "frmRecVchrWP"})
                  RegisterForm(name, [name] { return std::make_shared<VoucherStandIn>(name); });
              for (const char* name : {"frmSales165", "frmPur170EX", "FrmPurchase", "FrmSales"})
                  RegisterForm(name, [name] { return std::make_shared<DocStandIn>(name); });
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
    static std::vector<DocStandIn*> Docs(const char* name) {
        // Keeps the order of LoadedForms, which the caller relies on when it takes the last entry
        // as the newest copy.
        std::vector<DocStandIn*> found;
        for (Form* f : LoadedForms())
            if (f->Name() == name) found.push_back(dynamic_cast<DocStandIn*>(f));
        return found;
    }
    // A document's posting: its voucher of the document's kind and the cross-reference to it.
    void Posting(long file1Id, int kind, long docKey) {
        Voucher(file1Id, kind);
        // The voucher id doubles as the row's own key, so each posting in a test needs a different
        // id.
        co.exec(TestCompany::kTrn,
                "INSERT INTO MdlsDefM (MdlDefMId, EngnId, EngnFrTrnId, MdlFrTrnId) VALUES (?, 1, ?, ?)",
                {file1Id, file1Id, docKey});
    }

    TestCompany co;
};

TEST_F(OpenVoucher, TheStoredKindChoosesTheWindowWhichLoadsTheVoucher) {
    Voucher(501, 70);
    // Passes 69 while the row holds 70, so the debit window opening proves that the stored kind
    // wins over the argument.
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
}

TEST_F(OpenVoucher, APostingOpensItsDocumentsWindowOnTheDocument) {
    struct Case {
        int kind;
        const char* window;
        const char* kindMember;
        long kindValue;
    };
    const Case cases[] = {
        {165, "frmSales165", "intDecide", 1}, {228, "frmSales165", "intDecide", 2},
        {259, "frmSales165", "intDecide", 4}, {170, "frmPur170EX", "", 0},
        {1, "FrmPurchase", "LocalDocId", 1},  {2, "FrmSales", "", 0},
    };
    long key = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ++key;
        Posting(key, c.kind, key + 1000);
        OpenVoucherDoc(static_cast<std::int32_t>(key), static_cast<std::int16_t>(c.kind), Ctx().cnTrn2);
        const auto docs = Docs(c.window);
        ASSERT_FALSE(docs.empty());
        DocStandIn* doc = docs.back();
        EXPECT_EQ(doc->shown, key + 1000);
        if (*c.kindMember) {
            // A member that was never set would read as 0, and the expected values here are 1, 2
            // or 4, so a missing one fails.
            EXPECT_EQ(doc->members[c.kindMember], c.kindValue);
        }
        EXPECT_EQ(Ctx().lngOpenTrnId, 0);
    }
    // Bills open a copy each; the one purchase invoice window, open already, keeps what it holds.
    Posting(700, 165, 1700);
    OpenVoucherDoc(700, 165, Ctx().cnTrn2);
    // Kinds 165, 228 and 259 opened three copies in the loop, and voucher 700 adds the fourth.
    EXPECT_EQ(Docs("frmSales165").size(), 4u);
    Posting(701, 170, 1701);
    OpenVoucherDoc(701, 170, Ctx().cnTrn2);
    ASSERT_EQ(Docs("frmPur170EX").size(), 1u);
    // Kind 170 was the fourth case, so its key was 604 and its document 1604; posting 701 did not
    // replace it with 1701.
    EXPECT_EQ(Docs("frmPur170EX")[0]->shown, 604 + 1000);
}

TEST_F(OpenVoucher, AnOpenWindowLoadsTheNextVoucherButNeverOverOneBeingEntered) {
    Voucher(504, 69);
    Voucher(505, 69);
    OpenVoucherDoc(504, 69, Ctx().cnTrn2);
    VoucherStandIn* jv = Open("frmJVWP");
    ASSERT_TRUE(jv);
    OpenVoucherDoc(505, 69, Ctx().cnTrn2);
    // The pointer dates from voucher 504, so seeing 505 through it shows that the same window was
    // reused.
    EXPECT_EQ(jv->shown, 505);
    jv->entering = true;
    OpenVoucherDoc(504, 69, Ctx().cnTrn2);
    EXPECT_EQ(jv->shown, 505) << "the voucher being entered stays";
    EXPECT_EQ(Ctx().lngOpenTrnId, 0);
}

}  // namespace
