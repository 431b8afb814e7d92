// Every document window holds to one round trip: entered as a user enters it
// and saved, reloaded by its number in a fresh window, it shows what was
// typed; saved again unchanged, it leaves every row as the first save wrote
// it. A row of the table per document and per footer case.
#include <gtest/gtest.h>

#include <functional>

#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "docs/DocContext.h"
#include "links/LinksForms.h"
#include "masters/MastersForms.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "purchase/PurchaseForms.h"
#include "purchase/frmPur170EX.h"
#include "rules/RulesForms.h"
#include "sales/Repost.h"
#include "sales/SalesColumns.h"
#include "sales/SalesForms.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "tests/support/InArea.h"
#include "tests/support/RoundTrip.h"
#include "vouchers/VoucherWindow.h"
#include "vouchers/VouchersForms.h"

using namespace ui;
using testing_support::Shown;

namespace {

class RoundTrip;

struct DocCase {
    const char* name;
    // Types the document into a new window of its kind; gives the window unsaved.
    std::function<Form&(RoundTrip&)> enter;
    // Saves what the window shows, answering what the save asks.
    std::function<void(RoundTrip&, Form&)> save;
    // Closes the window and shows the saved document by its number in a new one.
    std::function<Form&(RoundTrip&, Form&)> reload;
    // Opens the shown document for editing.
    std::function<void(RoundTrip&, Form&)> edit;
    // Boxes that must show these texts after the reload (the figures the case proves).
    Shown proof;
    // Boxes that show the window's own state rather than the document.
    std::set<std::string> notTyped;
    // An invoice whose voucher the repost of saved bills writes again.
    bool reposted = false;
    // The window shows the document again after its save (a voucher window is emptied).
    bool shownAfterSave = true;
};

void PrintTo(const DocCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public testing_support::InArea<RegisterMastersForms, RegisterRulesForms, RegisterLinksForms,
                                                 RegisterBillwiseForms, RegisterPurchaseForms,
                                                 RegisterSalesForms, RegisterVouchersForms>,
                  public ::testing::WithParamInterface<DocCase> {
public:
    // The cases drive the company and its windows.
    using InArea::co;
    using InArea::dialogs;
    using InArea::user;

    // Audit stamps and the line keys a save gives anew are left out.
    testing_support::FileRows Rows() {
        static const testing_support::RowRules rules{.audit = {}, .rekeyed = {"SPDet", "SF2", "File2"}};
        return testing_support::ReadRows(co.path(kTrn), rules);
    }

    // The Edit/Delete password, answered whenever it is asked.
    void EditPassword() {
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
        dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // The bill-wise window closed by its Save & Close.
    void BillWiseSaved() {
        dialogs.onModal("FrmBilAdjDoc",
                        [this](Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    }

    // ---- the purchase invoice ----

    long unit = co.addUnit("Nos");
    long supplier = [this] {
        const long id = co.addAccount("STEEL SUPPLIERS");
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'S01' WHERE ActId = ?", {id});
        return id;
    }();

    // A product with a code and a purchase rate; excise at 16 % when asked.
    long PurProduct(const std::string& code, double rate, bool excise = false) {
        const long id = co.addProduct("Product " + code, unit);
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = ? WHERE PrdId = ?", {code, id});
        co.exec(
            kMst,
            "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, ActId, RateType, RateDate, PurRate) VALUES "
            "(?, 1, ?, 0, '1', '2024-04-01', ?)",
            {id, id, rate});
        if (excise)
            co.exec(
                kMst,
                "INSERT INTO PrdTax (PrdTaxId, NewId, PrdId, TaxId, PrdTaxDate, PrdTaxRate) VALUES (?, 1, ?, "
                "1, '2024-04-01', 16)",
                {id, id});
        return id;
    }
    // A posting definition of the kind from 1 April with a ledger for VAT.
    void VatLedger(int docId) {
        const long vat = co.addAccount("Input VAT " + std::to_string(docId), 10);
        co.exec(kSet, "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (?, 1, ?, ?, ?)",
                {docId, Ctx().intOldId, std::string("2024-04-01"), docId});
        co.exec(
            kSet,
            "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES (?, ?, 2, '1', "
            "?)",
            {docId, docId, vat});
    }
    frmPur170EX& PurWindow() {
        if (co.count(kSet, "SELECT count(*) FROM FormDef WHERE FormName = 'frmPur170EX'") == 0)
            co.exec(
                kSet,
                "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName, Ext1) VALUES (1, 1, ?, "
                "'mnuPur1', 'frmPur170EX', '0001')",
                {Ctx().intOldId});
        user.menu(*MainWindow().Menu("mnuPurBill2"));
        auto* f = dynamic_cast<frmPur170EX*>(ActiveForm());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // A new invoice of the supplier dated 1 April on the purchase account.
    frmPur170EX& NewPurInvoice() {
        frmPur170EX& f = PurWindow();
        co.expectMsg("Do you want to add new Purchase bill?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 1));
        user.focus(f.TxtParty);
        user.keys("S01");
        user.focus(f.cmbBillType);
        user.choose(f.cmbPurAct, "Purchase");
        user.date(f.DTPDueDate, kv::Date::FromYmd(2024, 4, 1));
        user.date(f.DTPBillDate, kv::Date::FromYmd(2024, 4, 1));
        return f;
    }
    void PurCell(frmPur170EX& f, int row, int col, const std::string& text) {
        user.cell(f.Fg, row, col);
        user.keys(text + "\r");
    }
    // A footer box typed and left.
    void PurBox(frmPur170EX& f, TextBox& box, const std::string& text) {
        user.type(box, text);
        user.focus(f.txtRmk);
    }

    // ---- the sales bill ----

    long customer = co.addAccount("ACME TRADERS");
    long bolt = [this] {
        const long id = co.addProduct("BOLT", unit);
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'P01' WHERE PrdId = ?", {id});
        return id;
    }();

    // A new bill of the kind the menu opens, for ACME TRADERS dated 10 April.
    frmSales165& NewSalesBill(const char* menu) {
        if (co.count(kSet, "SELECT count(*) FROM FormDef WHERE FormName = 'frmSales165'") == 0)
            co.exec(kSet,
                    "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (2, 1, ?, "
                    "'mnuSal1', 'frmSales165')",
                    {Ctx().intOldId});
        user.menu(*MainWindow().Menu(menu));
        auto& f = dynamic_cast<frmSales165&>(*ActiveForm());
        co.expectMsg("Do you want to add new Sales bill?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 10));
        user.focus(f.CboParty);
        f.CboParty.SetText("");
        user.keys("acme traders\r");
        return f;
    }
    // A line of BOLT by its code with its quantity and rate.
    void SalesLine(frmSales165& f, int row, const std::string& qty, const std::string& rate) {
        user.cell(f.Fg, row, sales::col::kPrdCode);
        user.keys("p01\r\r\r\r" + qty + "\r\r" + rate + "\r");
    }
    void SalesBox(frmSales165& f, TextBox& box, const std::string& text) {
        user.focus(box);
        box.SetText("");
        user.keys(text);
        user.focus(f.txtRmk);
    }

    // ---- the account vouchers ----

    long rent = co.addAccount("Rent", 8);
    long bank = co.addAccount("State Bank", 3);
    bool codes = [this] {
        for (const auto& [id, code] : {std::pair{customer, "C1"}, {rent, "R1"}, {bank, "B1"}})
            co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = ? WHERE ActId = ?", {std::string(code), id});
        return true;
    }();
    // The number of the voucher saved last; the window is empty after a save.
    std::string vchrPrefix, vchrNo;
};

VoucherWindow& Vchr(Form& f) { return dynamic_cast<VoucherWindow&>(f); }

// A voucher of the window the menu opens: header account and amount, then its lines.
DocCase VoucherCase(const char* name, const char* menu, const char* savedText, const char* header,
                    std::vector<std::pair<const char*, const char*>> lines, const char* amount, Shown proof,
                    std::set<std::string> alsoNotTyped = {}) {
    // Balances are the books' after the save; the hidden group kind is filled
    // by line entry alone.
    std::set<std::string> notTyped = {"txtGrid", "lblBalance", "Fg(*,3)", "Fg(*,10)"};
    notTyped.insert(alsoNotTyped.begin(), alsoNotTyped.end());
    const auto open = [menu](RoundTrip& t) -> VoucherWindow& {
        t.user.menu(*MainWindow().Menu(menu));
        return Vchr(*ActiveForm());
    };
    return {.name = name,
            .enter = [=](RoundTrip& t) -> Form& {
                VoucherWindow& f = open(t);
                t.co.expectMsg("Do you want to add new voucher?", vbYes);
                t.user.click(f.cmdVchr(0));
                t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
                t.user.type(f.txtActCode, header);
                t.user.press(vbKeyReturn);
                t.user.type(f.txtAmt, amount);
                t.user.press(vbKeyReturn);
                int row = 1;
                for (const auto& [code, value] : lines) {
                    t.user.cell(f.Fg, row, VoucherWindow::colCode);
                    t.user.keys(std::string(code) + "\r");
                    t.user.cell(f.Fg, row, VoucherWindow::colAmt);
                    t.user.keys(std::string(value) + "\r");
                    ++row;
                }
                return f;
            },
            .save =
                [savedText](RoundTrip& t, Form& f) {
                    t.vchrPrefix = Vchr(f).txtDocNo(0).Text();
                    t.vchrNo = Vchr(f).txtDocNo(1).Text();
                    t.BillWiseSaved();
                    t.co.expectMsg(savedText);
                    t.user.click(Vchr(f).cmdVchr(6));
                    ASSERT_TRUE(Vchr(f).Saved());
                },
            .reload = [open](RoundTrip& t, Form& shown) -> Form& {
                t.co.expectMsg("Are you sure to quit?", vbYes);
                t.user.click(Vchr(shown).cmdVchr(8));
                VoucherWindow& f = open(t);
                t.user.type(f.txtDocNo(0), t.vchrPrefix);
                t.user.press(vbKeyReturn);
                t.user.type(f.txtDocNo(1), t.vchrNo);
                t.user.press(vbKeyReturn);
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(Vchr(f).cmdVchr(1));
                },
            .proof = std::move(proof),
            .notTyped = std::move(notTyped),
            .shownAfterSave = false};
}

frmSales165& Sal(Form& f) { return dynamic_cast<frmSales165&>(f); }

DocCase SalesCase(const char* name, const char* menu, std::function<void(RoundTrip&, frmSales165&)> typed,
                  Shown proof, std::set<std::string> alsoNotTyped = {}) {
    // The issue and removal times are stamped by the save; the hidden rate
    // columns are filled by the load alone. The sales bill shows C.S.T. for
    // a bill saved without a VAT rate.
    std::set<std::string> notTyped = {"txtDocNo", "TxtDocPrefix", "txtGrid", "DTPIssTime", "DTPRemTime",
                                      "Fg(*,32)", "Fg(*,37)",     "optCST",  "optSTax"};
    notTyped.insert(alsoNotTyped.begin(), alsoNotTyped.end());
    return {.name = name,
            .enter = [menu, typed](RoundTrip& t) -> Form& {
                frmSales165& f = t.NewSalesBill(menu);
                typed(t, f);
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    t.BillWiseSaved();
                    t.user.click(Sal(f).CmdSave);
                    ASSERT_TRUE(Sal(f).Saved());
                },
            .reload = [menu](RoundTrip& t, Form& shown) -> Form& {
                const std::string prefix = Sal(shown).TxtDocPrefix.Text(),
                                  number = Sal(shown).txtDocNo.Text();
                t.co.expectMsg("Are you sure to Quit?", vbYes);
                t.user.click(Sal(shown).cmdClose);
                t.user.menu(*MainWindow().Menu(menu));
                auto& f = dynamic_cast<frmSales165&>(*ActiveForm());
                t.user.type(f.TxtDocPrefix, prefix);
                t.user.keys("\r");
                t.user.type(f.txtDocNo, number);
                t.user.keys("\r");
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(Sal(f).CmdEdit);
                },
            .proof = std::move(proof),
            .notTyped = std::move(notTyped),
            .reposted = true};
}

frmPur170EX& Pur(Form& f) { return dynamic_cast<frmPur170EX&>(f); }

DocCase PurCase(const char* name, std::function<void(RoundTrip&, frmPur170EX&)> typed, Shown proof) {
    return {.name = name,
            .enter = [typed](RoundTrip& t) -> Form& {
                frmPur170EX& f = t.NewPurInvoice();
                typed(t, f);
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    t.BillWiseSaved();
                    t.user.click(Pur(f).CmdSave);
                    ASSERT_TRUE(Pur(f).blnSaved);
                },
            .reload = [](RoundTrip& t, Form& shown) -> Form& {
                const std::string prefix = Pur(shown).TxtDocPrefix.Text(),
                                  number = Pur(shown).txtDocNo.Text();
                t.co.expectMsg("Are you sure to Quit?", vbYes);
                t.user.click(Pur(shown).cmdClose);
                frmPur170EX& f = t.PurWindow();
                f.txtDocNo.SetText("");
                t.user.focus(f.TxtDocPrefix);
                f.TxtDocPrefix.SetText(prefix);
                t.user.keys("\r");
                t.user.type(f.txtDocNo, number);
                t.user.keys("\r");
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(Pur(f).CmdEdit);
                },
            .proof = std::move(proof),
            // An untouched Excise/ST cell is stored, and shown again, as "ST"; the
            // duty per unit (column 15) and the rate as taken (column 32) are
            // filled by the load alone.
            .notTyped = {"txtDocNo", "TxtDocPrefix", "txtGrid", "CboPrd", "cmbPrdTax", "CmbStExc", "Fg(*,13)",
                         "Fg(*,15)", "Fg(*,32)"},
            .reposted = true};
}

std::vector<DocCase> Cases() {
    return {
        // A tax typed on a line without a tax type is in the line's amount.
        PurCase("PurchaseLineTaxWithoutTaxType",
                [](RoundTrip& t, frmPur170EX& f) {
                    t.PurProduct("T20", 100);
                    t.PurCell(f, 1, purchase::col::kPrdCode, "T20");
                    t.PurCell(f, 1, purchase::col::kQty, "10");
                    t.PurCell(f, 1, purchase::col::kTaxRate, "4");
                },
                {{"Fg(1,25)", "1040.00"}, {"LblNet", "1040.00"}}),
        // A footer VAT typed as a value: the net keeps out of it and rounds by 0.30.
        PurCase(
            "PurchaseFooterVatValueAndRoundOff",
            [](RoundTrip& t, frmPur170EX& f) {
                t.VatLedger(170);
                t.PurProduct("T21", 999.70);
                t.PurCell(f, 1, purchase::col::kPrdCode, "T21");
                t.PurCell(f, 1, purchase::col::kQty, "1");
                t.PurBox(f, f.TxtSTaxVal, "40");
            },
            {{"TxtSTaxVal", "40.00"}, {"TxtRound", "0.30"}, {"LblNet", "1000.00"}, {"optSTax", "selected"}}),
        // VAT in the lines, no footer rate: the option stays VAT.
        PurCase("PurchaseVatInTheLines",
                [](RoundTrip& t, frmPur170EX& f) {
                    t.PurProduct("T22", 100);
                    t.PurCell(f, 1, purchase::col::kPrdCode, "T22");
                    t.PurCell(f, 1, purchase::col::kQty, "10");
                    t.PurCell(f, 1, purchase::col::kTaxType, "VAT");
                    t.PurCell(f, 1, purchase::col::kTaxRate, "5");
                },
                {{"optSTax", "selected"}, {"optCST", ""}, {"LblNet", "1050.00"}}),
        // Every footer box under C.S.T.: discount, packing, CST, add and less other, insurance.
        PurCase("PurchaseEveryFooterBoxUnderCst",
                [](RoundTrip& t, frmPur170EX& f) {
                    t.PurProduct("T23", 100);
                    t.PurCell(f, 1, purchase::col::kPrdCode, "T23");
                    t.PurCell(f, 1, purchase::col::kQty, "10");
                    t.co.expectMsg("By Selecting this option will make TOT & SurCharge zero.");
                    t.user.click(f.optCST);
                    t.PurBox(f, f.TxtDiscRate, "10");
                    t.PurBox(f, f.txtPackVal, "20");
                    t.PurBox(f, f.TxtAORate, "2");
                    t.PurBox(f, f.txtAddOthRate, "5");
                    t.PurBox(f, f.txtLessOthVal, "7.5");
                    t.PurBox(f, f.txtTransIns, "3");
                },
                {{"optCST", "selected"}, {"TxtAORate", "2.00"}, {"TxtDiscVal", "100.00"}}),
        // VAT with its surcharge and turnover tax, and excise with its cess on the footer.
        PurCase("PurchaseVatSurchargeTotAndExcise",
                [](RoundTrip& t, frmPur170EX& f) {
                    t.PurProduct("T24", 100, true);
                    t.PurCell(f, 1, purchase::col::kPrdCode, "T24");
                    t.PurCell(f, 1, purchase::col::kQty, "10");
                    t.PurCell(f, 1, purchase::col::kStExc, "Excise");
                    t.PurBox(f, f.txtDutyRate, "10");
                    // The box leaves the line's amount as it was; its duty cell works the line out.
                    t.PurCell(f, 1, purchase::col::kExRate, "10");
                    t.PurBox(f, f.TxtETRate, "2");
                    t.PurBox(f, f.TxtSTaxRate, "4");
                    t.PurBox(f, f.txtSurRate, "10");
                    t.PurBox(f, f.txtTOTRate, "1");
                },
                {{"txtSurRate", "10.00"},
                 {"txtTOTRate", "1.00"},
                 {"TxtETRate", "2.00"},
                 {"txtDutyRate", "10.00"}}),
        // The four kinds of sales bill.
        SalesCase("SalesInvoice", "mnuSI2",
                  [](RoundTrip& t, frmSales165& f) { t.SalesLine(f, 1, "10", "100"); },
                  {{"LblNet", "1000.00"}}),
        SalesCase("SalesLabourCharges", "mnuSalLabour2",
                  [](RoundTrip& t, frmSales165& f) { t.SalesLine(f, 1, "10", "100"); },
                  {{"LblNet", "1000.00"}}),
        SalesCase("ProformaInvoice", "mnuPrInvoice2",
                  [](RoundTrip& t, frmSales165& f) { t.SalesLine(f, 1, "10", "100"); },
                  {{"LblNet", "1000.00"}},
                  // A new proforma invoice shows today as its due date until it is saved.
                  {"DTPDueDate"}),
        SalesCase("SalesCommercial", "mnuSalCom2",
                  [](RoundTrip& t, frmSales165& f) { t.SalesLine(f, 1, "10", "100"); },
                  {{"LblNet", "1000.00"}}),
        // 1500 less 10 % plus 5 %.
        SalesCase("SalesDiscountRateAndAddOther", "mnuSI2",
                  [](RoundTrip& t, frmSales165& f) {
                      t.SalesLine(f, 1, "15", "100");
                      t.SalesBox(f, f.TxtDiscRate, "10");
                      t.SalesBox(f, f.txtSurRate, "5");
                  },
                  {{"LblNet", "1417.50"}, {"TxtDiscVal", "150.00"}},
                  // While a footer discount is typed, the window's sub-totals stand before it.
                  {"lblSubTot1", "lblSubTot2"}),
        // A typed discount of 1.00 on a bill of 99,999.
        SalesCase("SalesTypedDiscountValue", "mnuSI2",
                  [](RoundTrip& t, frmSales165& f) {
                      t.SalesLine(f, 1, "1", "99999");
                      t.SalesBox(f, f.TxtDiscVal, "1");
                  },
                  {{"LblNet", "99998.00"}, {"TxtDiscVal", "1.00"}},
                  // While a footer discount is typed, the window's sub-totals stand before it.
                  {"lblSubTot1", "lblSubTot2"}),
        VoucherCase("JournalVoucher", "mnuJV2", "Voucher Saved.", "C1", {{"R1", "100"}}, "100",
                    {{"lblTotal", "100.00"}, {"cmbCrDr", "Credit"}}),
        // A note's side is its kind's; the side list shows it once saved.
        VoucherCase("DebitNote", "mnuDrNote2", "Debit Note Saved.", "C1", {{"R1", "100"}}, "100",
                    {{"lblTotal", "100.00"}}, {"cmbCrDr"}),
        VoucherCase("CreditNote", "mnuCrNote2", "Credit Note Saved.", "C1", {{"R1", "100"}}, "100",
                    {{"lblTotal", "100.00"}}, {"cmbCrDr"}),
    };
}

}  // namespace

TEST_P(RoundTrip, ReloadedShowsWhatWasTypedAndSavedAgainWritesTheSameRows) {
    const DocCase& c = GetParam();
    const auto empty = Rows();
    Form& typed = c.enter(*this);
    const Shown entered = testing_support::ShownBy(typed);
    c.save(*this, typed);
    if (HasFatalFailure()) return;
    const auto first = Rows();
    ASSERT_NE(testing_support::RowDiff(empty, first), "") << "the save wrote nothing";

    Form& shown = c.reload(*this, typed);
    const Shown loaded = testing_support::ShownBy(shown);
    EXPECT_EQ(testing_support::ShownDiff(entered, loaded, c.notTyped), "");
    for (const auto& [box, text] : c.proof) {
        const auto at = loaded.find(box);
        ASSERT_NE(at, loaded.end()) << box;
        EXPECT_EQ(at->second, text) << box;
    }

    c.edit(*this, shown);
    c.save(*this, shown);
    if (HasFatalFailure()) return;
    EXPECT_EQ(testing_support::RowDiff(first, Rows()), "");
    if (c.shownAfterSave) {
        EXPECT_EQ(testing_support::ShownDiff(loaded, testing_support::ShownBy(shown), c.notTyped), "");
    }

    if (c.reposted) {
        const sales::RepostRun run = sales::RepostAll(docs::CurrentDocFiles(0), docs::CurrentDocScope());
        EXPECT_FALSE(run.failure);
        EXPECT_EQ(testing_support::RowDiff(first, Rows()), "") << "reposted";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDocument, RoundTrip, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DocCase>& info) { return info.param.name; });
