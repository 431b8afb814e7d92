// Every document window holds to one round trip: entered as a user enters it
// and saved, reloaded by its number in a fresh window, it shows what was
// typed; saved again unchanged, it leaves every row as the first save wrote
// it. A row of the table per document and per footer case.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "billwise/BillWise.h"
#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "billwise/FrmOpenBal.h"
#include "billwise/frmOpBalDEt.h"
#include "document/core/DocContext.h"
#include "document/voucher/VoucherWindow.h"
#include "excise/ExciseForms.h"
#include "excise/FrmTR6Chl.h"
#include "excise/frmExDbEn.h"
#include "excise/frmExOptions.h"
#include "links/LinkRows.h"
#include "links/LinksForms.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "masters/MastersForms.h"
#include "orders/OrdersForms.h"
#include "orders/frmPO.h"
#include "orders/frmSO.h"
#include "orders/frmSchedule.h"
#include "orders/frmSearchSO.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "production/ProductionForms.h"
#include "production/frmBOM.h"
#include "production/frmIsuPdnBOM.h"
#include "purchase/PurchaseForms.h"
#include "purchase/frmPur170EX.h"
#include "rules/Boms.h"
#include "rules/RulesForms.h"
#include "sales/Repost.h"
#include "sales/SalesColumns.h"
#include "sales/SalesForms.h"
#include "sales/frmActSetKest.h"
#include "sales/frmQuatation.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stock/FrmOpStkWIP.h"
#include "stock/StockAdjustWindow.h"
#include "stock/StockForms.h"
#include "stores/FrmGRNProcess.h"
#include "stores/ReturnDispatchWindow.h"
#include "stores/StoresForms.h"
#include "stores/frmDCProcess.h"
#include "stores/frmDCSale.h"
#include "stores/frmGRNNonRet.h"
#include "stores/frmGRNReturn.h"
#include "tests/support/InArea.h"
#include "tests/support/RoundTrip.h"
#include "trading/FrmPurchase.h"
#include "trading/FrmSales.h"
#include "trading/TradingForms.h"
#include "trading/frmPrdNoQty.h"
#include "vouchers/FrmPayAdvVchr.h"
#include "vouchers/VouchersForms.h"
#include "vouchers/frmCashDep.h"
#include "vouchers/frmCashWi.h"
#include "vouchers/frmHundi.h"
#include "vouchers/frmPayVchrWP.h"
#include "vouchers/frmRecVchrWP.h"
#include "vouchers/frmSelectInv.h"

using namespace ui;
using testing_support::Shown;

namespace {

// Declared ahead because the functions in DocCase take the fixture, while the fixture in turn is
// parameterized on DocCase.
class RoundTrip;

// One document's script and what is expected of it. The test calls enter, save, reload, edit and
// save again, in that order, and hands the window given by enter to reload and the one given by
// reload to edit. Whatever a later step needs beyond the window, such as the number of a saved
// voucher, travels in the fixture's vchrPrefix and vchrNo.
struct DocCase {
    // The name becomes the last part of the test's name, so it must be unique among the cases and
    // made of letters, digits or underscores, as GoogleTest demands.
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
    // A saved document can be saved again (a hundi is only shown and deleted).
    bool resaved = true;
    // Tables whose rows this document writes anew at every save, compared by content.
    std::set<std::string> rekeyed;
    // The file the document is kept in; the year file when empty.
    std::string file;
};

// GoogleTest finds this by argument lookup when it prints the parameter of a failed case. Without
// it the report would show the bytes of the struct.
void PrintTo(const DocCase& c, std::ostream* os) { *os << c.name; }

// The company every case works in, built afresh for each test, with the accounts and products as
// members. Members are initialized in the order they are declared, after the base has made the
// company. A member whose initializer uses another, as bolt uses unit and codes uses customer,
// rent and bank, must therefore stay below it. The helpers are public because the case functions
// are not members.
class RoundTrip
    : public testing_support::InArea<RegisterMastersForms, RegisterRulesForms, RegisterLinksForms,
                                     RegisterBillwiseForms, RegisterPurchaseForms, RegisterSalesForms,
                                     RegisterVouchersForms, RegisterStockForms, RegisterStoresForms,
                                     RegisterProductionForms, RegisterOrdersForms, RegisterTradingForms,
                                     RegisterExciseForms>,
      public ::testing::WithParamInterface<DocCase> {
public:
    // The cases drive the company and its windows.
    using InArea::co;
    using InArea::dialogs;
    using InArea::user;

    // Audit stamps and the line keys a save gives anew are left out.
    testing_support::FileRows Rows(const std::set<std::string>& alsoRekeyed = {},
                                   const std::string& file = {}) {
        // A cheque row points at its voucher line, whose key is given anew, and
        // a register movement at its document's line.
        testing_support::RowRules rules{
            .audit = {"File3.File2Id", "PrdEntDet.SPDetId", "PrdEntDet.SF2Id", "PrdSch.SpOrdSchDId"},
            .rekeyed = {"SPDet", "SF2", "File2", "File3"}};
        // The tables a case names are added to the common ones. They lose only their first column
        // in the reading, so a changed quantity in such a row is still found.
        rules.rekeyed.insert(alsoRekeyed.begin(), alsoRekeyed.end());
        // Most documents live in the year file; a case that names a file, such as the settings for
        // a posting definition, is read from that one instead.
        return testing_support::ReadRows(co.path(file.empty() ? kTrn : file), rules);
    }

    // The Edit/Delete password, answered whenever it is asked.
    void EditPassword() {
        // The stored hash and the typed text must come from the same word, and the handler must be
        // in place before Edit is clicked, since the password window is modal and runs inside that
        // click. Each case's edit step calls this itself if its window asks for the password.
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
        dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // The base keeps these names protected, so the case functions outside the class reach them
    // through these four.
    static const char* Set() { return kSet; }
    static const char* Trn() { return kTrn; }
    static const char* Mst() { return kMst; }
    static const char* Sys() { return kSys; }
    // The bill-wise window closed by its Save & Close.
    void BillWiseSaved() {
        // Has to be called before the click that saves: the bill-wise window is modal and is
        // answered while the save is still running.
        dialogs.onModal("FrmBilAdjDoc",
                        [this](Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    }

    // ---- the purchase invoice ----

    long unit = co.addUnit("Nos");
    // The code S01 is what the purchase, receipt and trading cases type into the party box, so it
    // must be stored before a window looks it up.
    long supplier = [this] {
        const long id = co.addAccount("STEEL SUPPLIERS");
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'S01' WHERE ActId = ?", {id});
        return id;
    }();

    // A product with a code and a purchase rate; excise at 16 % when asked.
    long PurProduct(const std::string& code, double rate, bool excise = false) {
        const long id = co.addProduct("Product " + code, unit);
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = ? WHERE PrdId = ?", {code, id});
        // The product's id serves as the key of its rate row too, so several products made in one
        // case get different keys. The rate holds from 1 April 2024, the first day that the cases
        // use for an invoice.
        co.exec(
            kMst,
            "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, ActId, RateType, RateDate, PurRate) VALUES "
            "(?, 1, ?, 0, '1', '2024-04-01', ?)",
            {id, id, rate});
        // The tax row is written only on request; products made without it have no duty rate of
        // their own, which keeps the amounts of the other cases free of excise.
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
        // The kind of document is also the key of both rows, and the second row points to the
        // first by it. A second call for the same kind in one test would therefore meet an
        // existing key.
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
        // The window is opened again by the reload, so the definition is written only when it is
        // not there yet.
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
        // The answer is queued ahead of the click, because the question comes up while the click
        // is being handled. The same order holds wherever a case expects a message.
        co.expectMsg("Do you want to add new Purchase bill?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 1));
        // The code is typed as keys into the focused box, and the step to the bill type leaves
        // that box before the account and the dates are set.
        user.focus(f.TxtParty);
        user.keys("S01");
        user.focus(f.cmbBillType);
        user.choose(f.cmbPurAct, "Purchase");
        user.date(f.DTPDueDate, kv::Date::FromYmd(2024, 4, 1));
        user.date(f.DTPBillDate, kv::Date::FromYmd(2024, 4, 1));
        return f;
    }
    // Clicking the cell first makes each entry independent of where the grid's cursor went after
    // the one before. The return at the end finishes the entry.
    void PurCell(frmPur170EX& f, int row, int col, const std::string& text) {
        user.cell(f.Fg, row, col);
        user.keys(text + "\r");
    }
    // A footer box typed and left.
    void PurBox(frmPur170EX& f, TextBox& box, const std::string& text) {
        // The remark box is only a place to go: leaving the typed box lets the window take the
        // value in before the next step.
        user.type(box, text);
        user.focus(f.txtRmk);
    }

    // ---- the sales bill ----

    long customer = co.addAccount("ACME TRADERS");
    // The code is stored as P01 and several cases type p01, so those cases also rest on a lookup
    // that does not mind small letters.
    long bolt = [this] {
        const long id = co.addProduct("BOLT", unit);
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'P01' WHERE PrdId = ?", {id});
        return id;
    }();

    // A new bill of the kind the menu opens, for ACME TRADERS dated 10 April.
    frmSales165& NewSalesBill(const char* menu) {
        // Key 2 leaves key 1 to the purchase window's definition, and the count keeps a second
        // call in the same test from inserting the row twice.
        if (co.count(kSet, "SELECT count(*) FROM FormDef WHERE FormName = 'frmSales165'") == 0)
            co.exec(kSet,
                    "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (2, 1, ?, "
                    "'mnuSal1', 'frmSales165')",
                    {Ctx().intOldId});
        user.menu(*MainWindow().Menu(menu));
        // The cast to a reference throws if the menu opened some other window, so the case fails
        // here and not on a later click.
        auto& f = dynamic_cast<frmSales165&>(*ActiveForm());
        co.expectMsg("Do you want to add new Sales bill?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 10));
        user.focus(f.CboParty);
        // The party list is emptied first because keys only adds to what is there. The name is
        // typed in small letters; the comparison of shown texts ignores capitals, so the master's
        // spelling on reload still counts as the same.
        f.CboParty.SetText("");
        user.keys("acme traders\r");
        return f;
    }
    // A line of BOLT by its code with its quantity and rate.
    void SalesLine(frmSales165& f, int row, const std::string& qty, const std::string& rate) {
        // One click and then only keys: the four returns after the code lead on to the quantity
        // and the two after the quantity to the rate. The counts depend on the cells the cursor
        // stops at, so a change in the grid's order of entry would put the numbers in other
        // columns.
        user.cell(f.Fg, row, sales::col::kPrdCode);
        user.keys("p01\r\r\r\r" + qty + "\r\r" + rate + "\r");
    }
    void SalesBox(frmSales165& f, TextBox& box, const std::string& text) {
        // Unlike the purchase boxes, the box is emptied before typing, so a figure the window put
        // there cannot run together with the typed one.
        user.focus(box);
        box.SetText("");
        user.keys(text);
        user.focus(f.txtRmk);
    }

    // ---- the account vouchers ----

    long rent = co.addAccount("Rent", 8);
    long bank = co.addAccount("State Bank", 3);
    // The value is of no use; the member exists so that its initializer runs during construction.
    // It gives the customer, the expense and the bank the codes C1, R1 and B1 that the voucher
    // cases type. Cases of other areas later overwrite the customer's code with A01.
    bool codes = [this] {
        for (const auto& [id, code] : {std::pair{customer, "C1"}, {rent, "R1"}, {bank, "B1"}})
            co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = ? WHERE ActId = ?", {std::string(code), id});
        return true;
    }();
    // The number of the voucher saved last; the window is empty after a save.
    std::string vchrPrefix, vchrNo;
    // A line typed in a voucher's account grid.
    void VchrLine(VoucherWindow& f, int row, const std::string& code, const std::string& amount) {
        // Code and amount are each reached by a click of their own, so the line does not depend on
        // where a return in the code cell leads.
        user.cell(f.Fg, row, VoucherWindow::colCode);
        user.keys(code + "\r");
        user.cell(f.Fg, row, VoucherWindow::colAmt);
        user.keys(amount + "\r");
    }
    // A second bank with the code CB, so that a cheque can be drawn on a bank other than the one
    // that receives it.
    long drawnOn = [this] {
        const long id = co.addAccount("Canara Bank", 3);
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'CB' WHERE ActId = ?", {id});
        return id;
    }();

    // ---- the posting definitions ----

    long vatApril = co.addAccount("VAT APRIL", 10), vatOctober = co.addAccount("VAT OCTOBER", 10);
    long insurance = co.addAccount("INSURANCE RECEIVED", 8), cstPayable = co.addAccount("CST PAYABLE", 10);

    // ---- the hundi, the payment advice and the opening balances ----

    long financer = co.addAccount("Vijaya Finance", 8);
    // The creditor's code K1 is typed by the payment voucher, while the payment advice chooses the
    // account by its name.
    long creditor = [this] {
        const long id = co.addAccount("Kiran Steels", 5);
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'K1' WHERE ActId = ?", {id});
        return id;
    }();
    // A purchase bill of the creditor of 1 April, open to payments.
    void OpenPurchaseBill(long no, double amount) {
        // The bill is written straight into the bill-wise rows, with no purchase window and no
        // invoice behind it. Each call needs its own number, since everything else that identifies
        // the bill stays the same.
        billwise::BwDoc d;
        d.newId = Ctx().intNewId;
        d.oldId = Ctx().intOldId;
        d.locId = Ctx().intLocId;
        d.actId = creditor;
        d.ownSide = "2";
        d.itemSide = "1";
        d.docId = 170;
        d.docPref = "PB";
        d.docNo = no;
        d.docDate = d.dueDate = kv::Date::FromYmd(2024, 4, 1);
        d.amount = amount;
        // The list of what can be adjusted is drawn up and saved under one transaction on the year
        // file, which has to be committed for the bill to be there when the window is used.
        db::Transaction t(Ctx().cnTrn);
        billwise::SaveAdjustment(Ctx().cnMst, Ctx().cnTrn, d,
                                 billwise::ListAdjustment(Ctx().cnMst, Ctx().cnTrn, d, 1));
        t.Commit();
    }
    // A sales bill of 1000 for ACME TRADERS, typed and saved in its window, which is closed again.
    void SavedSalesBill() {
        // 10 at 100 make the bill of 1000. The bill-wise answer is set before the save, and the
        // window is closed at the end so that the case's own window is opened next or comes to the
        // front again.
        frmSales165& f = NewSalesBill("mnuSI2");
        SalesLine(f, 1, "10", "100");
        BillWiseSaved();
        user.click(f.CmdSave);
        // The question belongs to the close that follows, not to the save, so it is queued only
        // after the save has gone through.
        co.expectMsg("Are you sure to Quit?", vbYes);
        user.click(f.cmdClose);
    }
};

// Both casts work on references and throw on a window of another class, so a case that reaches the
// wrong window stops at once.
VoucherFrame& Frame(Form& f) { return dynamic_cast<VoucherFrame&>(f); }
VoucherWindow& Vchr(Form& f) { return dynamic_cast<VoucherWindow&>(f); }

// A document on the voucher frame, of the window the menu opens: New (asked
// or not), the date, then what the case types. savedText: the box of the save, if any.
DocCase FrameCase(const char* name, const char* menu, const char* savedText, bool asksNew,
                  std::function<void(RoundTrip&, Form&)> typed, Shown proof, std::set<std::string> notTyped,
                  std::set<std::string> rekeyed = {}) {
    // The window is found as the active one right after its menu was chosen, so nothing may be
    // shown between the two lines. Enter and reload share this step.
    const auto open = [menu](RoundTrip& t) -> VoucherFrame& {
        t.user.menu(*MainWindow().Menu(menu));
        return Frame(*ActiveForm());
    };
    // The functions capture by value, because they run long after FrameCase has returned. A
    // capture by reference would leave them with dead parameters.
    return {.name = name,
            .enter = [=](RoundTrip& t) -> Form& {
                VoucherFrame& f = open(t);
                // A window that does not ask gets no answer queued, since a message expected and
                // not shown would be left over for a later step.
                if (asksNew) t.co.expectMsg("Do you want to add new voucher?", vbYes);
                // The buttons of this frame are a control array: in these cases 0 is New, 1 Edit,
                // 6 Save and 8 Close.
                t.user.click(f.cmdVchr(0));
                t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
                typed(t, f);
                return f;
            },
            .save =
                [savedText](RoundTrip& t, Form& f) {
                    // Prefix and number are read before the save, because the window is empty
                    // afterwards and the reload has nothing else to find the voucher by. The
                    // second save reads the same number again from the reloaded voucher.
                    t.vchrPrefix = Frame(f).txtDocNo(0).Text();
                    t.vchrNo = Frame(f).txtDocNo(1).Text();
                    t.BillWiseSaved();
                    // A null text stands for a window that saves without a message.
                    if (savedText) t.co.expectMsg(savedText);
                    t.user.click(Frame(f).cmdVchr(6));
                    // A fatal failure inside this function only returns from the function. The
                    // test body asks HasFatalFailure after the save and stops there.
                    ASSERT_TRUE(Frame(f).Saved());
                },
            .reload = [open](RoundTrip& t, Form& shown) -> Form& {
                // The old window is closed before a new one is opened, so what the reload shows
                // can only come from the file and not from the controls just typed into.
                t.co.expectMsg("Are you sure to quit?", vbYes);
                t.user.click(Frame(shown).cmdVchr(8));
                VoucherFrame& f = open(t);
                // Return after the prefix moves on to the number, and Return after the number
                // loads the voucher. The order matters, as the number alone does not name a
                // voucher.
                t.user.type(f.txtDocNo(0), t.vchrPrefix);
                t.user.press(vbKeyReturn);
                t.user.type(f.txtDocNo(1), t.vchrNo);
                t.user.press(vbKeyReturn);
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    // The password must be ready before Edit is clicked; the click then leaves the
                    // voucher open for the second save.
                    t.EditPassword();
                    t.user.click(Frame(f).cmdVchr(1));
                },
            .proof = std::move(proof),
            .notTyped = std::move(notTyped),
            .shownAfterSave = false,
            .rekeyed = std::move(rekeyed)};
}

// Balances are the books' after the save.
std::set<std::string> VoucherNotTyped(std::set<std::string> also) {
    // The given names join the common ones, so a case lists only what is special to its window.
    // The star in Fg(*,3) covers the third column on all lines.
    also.insert({"txtGrid", "lblBalance", "Fg(*,3)"});
    return also;
}

// A voucher of the window the menu opens: header account and amount, then its lines.
DocCase VoucherCase(const char* name, const char* menu, const char* savedText, const char* header,
                    std::vector<std::pair<const char*, const char*>> lines, const char* amount, Shown proof,
                    std::set<std::string> alsoNotTyped = {}) {
    // Builds on FrameCase with the question for a new voucher switched on, and supplies the
    // typing: header account, header amount, then the lines. Header and lines must balance; the
    // notes and the journal use 100 on both.
    return FrameCase(
        name, menu, savedText, true,
        [=](RoundTrip& t, Form& form) {
            VoucherWindow& f = Vchr(form);
            t.user.type(f.txtActCode, header);
            t.user.press(vbKeyReturn);
            t.user.type(f.txtAmt, amount);
            t.user.press(vbKeyReturn);
            // The first line of entry in the grid is row 1.
            int row = 1;
            for (const auto& [code, value] : lines) t.VchrLine(f, row++, code, value);
        },
        std::move(proof), VoucherNotTyped(std::move(alsoNotTyped)));
}

// A TR-6 challan, opened from the excise panel: paid by cheque, amounts on the
// duty, education cess, HE cess and other deposit lines.
DocCase Tr6ChallanCase() {
    // The challan has no menu of its own: the menu opens the excise panel, and a button there
    // opens the window. This is why the opening step of FrameCase does not serve here.
    const auto open = [](RoundTrip& t) -> FrmTR6Chl& {
        t.user.menu(*MainWindow().Menu("mnuExRpts1"));
        t.user.click(Get<frmExOptions>("frmExOptions").cmdTR6Ch);
        return Get<FrmTR6Chl>("FrmTR6Chl");
    };
    // Save and edit are taken from FrameCase as they are. The empty typing function is never
    // called, because enter is replaced below, and so is reload; the menu given here is therefore
    // not used by either.
    DocCase c = FrameCase("Tr6ChallanByCheque", "mnuExRpts1", "Voucher Saved.", false, {},
                          {{"lblTotal", "1515.00"}, {"txtChqNo", "004512"}},
                          // The ready lines carry no group kind until reloaded.
                          VoucherNotTyped({"txtAmt", "Fg(*,10)"}));
    c.enter = [open](RoundTrip& t) -> Form& {
        FrmTR6Chl& f = open(t);
        t.user.type(f.txtDocNo(0), "TR");
        t.user.press(vbKeyReturn);
        // The question comes with the second Return, on the number box left empty. That is why it
        // is queued between the two and not before the prefix.
        t.co.expectMsg("Do you want to add new challan?", vbYes);
        t.user.press(vbKeyReturn);
        t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
        t.user.type(f.txtActCode, "B1");
        t.user.press(vbKeyReturn);
        t.user.type(f.txtChqNo, "004512");
        t.user.date(f.dtpCheque, kv::Date::FromYmd(2024, 5, 9));
        // The window offers its lines ready made, so only the amounts are typed. 1200 + 240 + 60 +
        // 15 make the 1515.00 expected in the total.
        for (const auto& [row, amount] : {std::pair{1, "1200"}, {2, "240"}, {3, "60"}, {4, "15"}}) {
            t.user.cell(f.Fg, row, VoucherWindow::colAmt);
            t.user.keys(std::string(amount) + "\r");
        }
        return f;
    };
    // The same steps as in FrameCase, repeated because that version would look for the window
    // behind the menu and find the panel instead.
    c.reload = [open](RoundTrip& t, Form& shown) -> Form& {
        t.co.expectMsg("Are you sure to quit?", vbYes);
        t.user.click(Frame(shown).cmdVchr(8));
        FrmTR6Chl& f = open(t);
        t.user.type(f.txtDocNo(0), t.vchrPrefix);
        t.user.press(vbKeyReturn);
        t.user.type(f.txtDocNo(1), t.vchrNo);
        t.user.press(vbKeyReturn);
        return f;
    };
    return c;
}

// An excise debit entry from the excise panel: its prefix typed with blanks,
// a prefixed range of sales, all three heads on both sides.
DocCase DebitEntryCase() {
    const auto open = [](RoundTrip& t) -> frmExDbEn& {
        // The window tells at each opening that it moved its date into the financial year. Enter
        // and reload both open it, so the answer is queued here, before the menu.
        t.co.expectMsg("Date is after the selected financial year. 31-03-2025 will be assigned.");
        t.user.menu(*MainWindow().Menu("mnuExRpts1"));
        t.user.click(Get<frmExOptions>("frmExOptions").cmdExDbEnt);
        return Get<frmExDbEn>("frmExDbEn");
    };
    // Each box is finished by Return, so the window takes in one box before the next is typed.
    const auto typed = [](RoundTrip& t, TextBox& box, const char* text) {
        t.user.type(box, text);
        t.user.press(vbKeyReturn);
    };
    return {.name = "ExciseDebitEntry",
            .enter = [=](RoundTrip& t) -> Form& {
                frmExDbEn& f = open(t);
                // Typed with blanks and in small letters, the prefix is looked up as DE after the
                // reload. The case holds only if both spellings lead to the same entry.
                t.user.type(f.TxtDocPrefix, " de ");
                t.user.click(f.CmdNew);
                t.user.date(f.DTPDate, kv::Date::FromYmd(2024, 5, 25));
                typed(t, f.txtFrDocPref, "INV/");
                typed(t, f.txtFrDocNo, "1");
                t.user.date(f.DTPFrDate, kv::Date::FromYmd(2024, 5, 1));
                typed(t, f.txtToDocPref, "INV/");
                typed(t, f.txtToDocNo, "9");
                t.user.date(f.DTPToDate, kv::Date::FromYmd(2024, 5, 24));
                // The first three figures are the heads, the next three the part of each taken
                // from the other side: 60 of 100, 1.2 of 2 and 0.6 of 1. Those three are the
                // proof, since a mix-up of the heads would change them.
                typed(t, f.txtExcise, "100");
                typed(t, f.txtEcess, "2");
                typed(t, f.txtHecess, "1");
                typed(t, f.txtPLAExd, "60");
                typed(t, f.txtPLAEcess, "1.2");
                typed(t, f.txtPLAHecess, "0.6");
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    // Nothing is asserted here about the save itself. A save that wrote nothing is
                    // caught by the test body, which compares the rows before and after.
                    t.co.expectMsg("Excise Debit Entry is Saved");
                    t.user.click(dynamic_cast<frmExDbEn&>(f).CmdSave);
                },
            .reload = [=](RoundTrip& t, Form& shown) -> Form& {
                t.co.expectMsg("Are you sure to Quit?", vbYes);
                t.user.click(dynamic_cast<frmExDbEn&>(shown).CmdClose);
                frmExDbEn& f = open(t);
                // The prefix box is emptied first, because typing into a box starts at the end of
                // the text it holds. The entry is the first one of a new company, hence the number
                // 1.
                f.TxtDocPrefix.SetText("");
                typed(t, f.TxtDocPrefix, "DE");
                typed(t, f.TxtDocNo, "1");
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(dynamic_cast<frmExDbEn&>(f).CmdEdit);
                },
            .proof = {{"txtPLAExd", "60"}, {"txtPLAEcess", "1.2"}, {"txtPLAHecess", "0.6"}},
            // The prefix box shows what was typed to find the entry.
            .notTyped = {"TxtDocPrefix"},
            .shownAfterSave = false};
}

frmSales165& Sal(Form& f) { return dynamic_cast<frmSales165&>(f); }

// seed: masters and settings written before the window opens.
DocCase SalesCase(const char* name, const char* menu, std::function<void(RoundTrip&, frmSales165&)> typed,
                  Shown proof, std::set<std::string> alsoNotTyped = {},
                  std::function<void(RoundTrip&)> seed = {}) {
    // The issue and removal times are stamped by the save; the hidden rate
    // columns are filled by the load alone.
    std::set<std::string> notTyped = {"txtDocNo",   "TxtDocPrefix", "txtGrid", "DTPIssTime",
                                      "DTPRemTime", "Fg(*,32)",     "Fg(*,37)"};
    // Names given by a single case are added to the common ones, so the common list needs no
    // case's exceptions.
    notTyped.insert(alsoNotTyped.begin(), alsoNotTyped.end());
    return {.name = name,
            .enter = [menu, typed, seed](RoundTrip& t) -> Form& {
                // The seed has to come first, so that the rates and settings are in the files when
                // the window is opened and the lines are typed.
                if (seed) seed(t);
                frmSales165& f = t.NewSalesBill(menu);
                typed(t, f);
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    t.BillWiseSaved();
                    t.user.click(Sal(f).CmdSave);
                    // Asserted here so that a refused save is reported as such, and not as a
                    // reload that shows an empty bill.
                    ASSERT_TRUE(Sal(f).Saved());
                },
            .reload = [menu](RoundTrip& t, Form& shown) -> Form& {
                // Unlike the vouchers, the bill is still shown after its save, so the number is
                // taken from the window. It has to be copied before the close, after which the old
                // window is not touched again.
                const std::string prefix = Sal(shown).TxtDocPrefix.Text(),
                                  number = Sal(shown).txtDocNo.Text();
                t.co.expectMsg("Are you sure to Quit?", vbYes);
                t.user.click(Sal(shown).cmdClose);
                t.user.menu(*MainWindow().Menu(menu));
                auto& f = dynamic_cast<frmSales165&>(*ActiveForm());
                // Prefix and number are each ended with a return; the one after the number brings
                // the saved bill up.
                t.user.type(f.TxtDocPrefix, prefix);
                t.user.keys("\r");
                t.user.type(f.txtDocNo, number);
                t.user.keys("\r");
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    // A bill found by its number is only shown. It needs Edit, and with it the
                    // password, before the second save.
                    t.EditPassword();
                    t.user.click(Sal(f).CmdEdit);
                },
            .proof = std::move(proof),
            .notTyped = std::move(notTyped),
            .reposted = true};
}

frmHundi& Hun(Form& f) { return dynamic_cast<frmHundi&>(f); }

// A hundi on ACME TRADERS' bill, picked as a user ticks it. A saved hundi is
// shown again, never saved again.
DocCase HundiCase() {
    // The window is taken as the active form straight after the menu. Both enter and reload go
    // through this step, so the reload works on a window of its own.
    const auto open = [](RoundTrip& t) -> frmHundi& {
        t.user.menu(*MainWindow().Menu("mnuHundi2"));
        return Hun(*ActiveForm());
    };
    // One helper serves both directions: with a number it finds a saved hundi, and with an empty
    // one the second Return on the blank box starts a new entry.
    const auto number = [](RoundTrip& t, frmHundi& f, const std::string& prefix, const std::string& no) {
        t.user.type(f.TxtDocPrefix, prefix);
        t.user.press(vbKeyReturn);
        if (!no.empty()) t.user.keys(no);
        t.user.press(vbKeyReturn);
    };
    return {.name = "Hundi",
            .enter = [=](RoundTrip& t) -> Form& {
                // The sales bill comes first, because the picker opened further down can offer
                // only bills already saved. Its window is closed again before the hundi's is
                // opened.
                t.SavedSalesBill();
                frmHundi& f = open(t);
                // Queued ahead of the helper, whose second Return brings the question up.
                t.co.expectMsg("Do you want to add new Hundi Entry?", vbYes);
                number(t, f, "h", "");
                t.user.date(f.DTPDate, kv::Date::FromYmd(2024, 5, 10));
                t.user.choose(f.CboParty, "ACME TRADERS");
                t.user.choose(f.cboFinancer, "Vijaya Finance");
                // The picker is modal, so its handler is set before the button that opens it is
                // clicked. List items count from 1, and the one bill saved above is the item
                // ticked.
                t.dialogs.onModal("frmSelectInv", [&t](Form& form) {
                    auto& picker = dynamic_cast<frmSelectInv&>(form);
                    t.user.check(picker.LvwPrty.ListItems(1));
                    t.user.click(picker.cmdOk);
                });
                t.user.click(f.cmbSelInv);
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    // The prefix is noted as the window shows it, not as the h that was typed, so
                    // the reload looks for the form that was saved.
                    t.vchrPrefix = Hun(f).TxtDocPrefix.Text();
                    t.vchrNo = Hun(f).TxtDocNo.Text();
                    t.user.click(Hun(f).cmdSave);
                    // The window is judged by the file: one row must be there. The exact count
                    // works because this case saves only once.
                    ASSERT_EQ(t.co.count(testing_support::TestCompany::kTrn, "SELECT COUNT(*) FROM Hundi1"),
                              1);
                },
            .reload = [=](RoundTrip& t, Form& shown) -> Form& {
                t.user.click(Hun(shown).cmdClose);
                frmHundi& f = open(t);
                number(t, f, t.vchrPrefix, t.vchrNo);
                return f;
            },
            .edit = [](RoundTrip&, Form&) {},
            .proof = {{"fg(1,3)", "1000.00"}, {"cboFinancer", "Vijaya Finance"}},
            .notTyped = {"txtGrid"},
            .shownAfterSave = false,
            .resaved = false};
}

FrmPayAdvVchr& Adv(Form& f) { return dynamic_cast<FrmPayAdvVchr&>(f); }

// A payment advice of 1000 to Kiran Steels against two open bills, paid by cheque.
DocCase PayAdviceCase() {
    // Opens the window by its menu for both enter and reload, which differ only in what they type
    // into the number boxes.
    const auto open = [](RoundTrip& t) -> FrmPayAdvVchr& {
        t.user.menu(*MainWindow().Menu("mnuPayAdvVchr2"));
        return Adv(*ActiveForm());
    };
    return {.name = "PaymentAdvice",
            .enter = [=](RoundTrip& t) -> Form& {
                // The two bills are there before the window is opened. 400 and 300 are less than
                // the 1000 paid, so all of both is adjusted: 700.00 in lblAdjust, with 300 of the
                // payment left over.
                t.OpenPurchaseBill(1, 400);
                t.OpenPurchaseBill(2, 300);
                FrmPayAdvVchr& f = open(t);
                t.user.type(f.txtDocNo(0), "PV");
                t.user.press(vbKeyReturn);
                // The question is raised by the Return on the empty number box, so the answer is
                // queued after the prefix and before that Return.
                t.co.expectMsg("Do you want to add new voucher?", vbYes);
                t.user.press(vbKeyReturn);
                t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
                t.user.choose(f.cmbAct, "Kiran Steels");
                t.user.type(f.txtAmount, "1000");
                // Show needs the party and the amount, so both are entered before it is clicked.
                t.user.click(f.cmdShow);
                // The page is changed first: the driver reports a failure for a control that is
                // not shown, and the bank list is used only after page 1 is chosen.
                t.user.tab(f.SSTab1, 1);
                t.user.choose(f.cmbActName, "State Bank");
                // The step to the remark box leaves the bank list before the cheque's number is
                // typed. The remark itself is entered last.
                t.user.focus(f.txtRmk);
                t.user.type(f.txtChqNo, "778899");
                t.user.date(f.dtpCheque, kv::Date::FromYmd(2024, 5, 9));
                t.user.type(f.txtRmk, "Against two bills");
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    t.vchrPrefix = Adv(f).txtDocNo(0).Text();
                    t.vchrNo = Adv(f).txtDocNo(1).Text();
                    t.user.click(Adv(f).cmdVchr(FrmPayAdvVchr::cmdSave));
                    // The window is taken as saved once its Save button is disabled, so the
                    // assertion looks at the button and not at a flag.
                    ASSERT_FALSE(Adv(f).cmdVchr(FrmPayAdvVchr::cmdSave).Enabled()) << "not saved";
                },
            .reload = [=](RoundTrip& t, Form& shown) -> Form& {
                t.co.expectMsg("Are you sure to quit?", vbYes);
                t.user.click(Adv(shown).cmdVchr(FrmPayAdvVchr::cmdClose));
                FrmPayAdvVchr& f = open(t);
                t.user.type(f.txtDocNo(0), t.vchrPrefix);
                t.user.press(vbKeyReturn);
                t.user.type(f.txtDocNo(1), t.vchrNo);
                t.user.press(vbKeyReturn);
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(Adv(f).cmdVchr(FrmPayAdvVchr::cmdEdit));
                },
            .proof = {{"txtAmount", "1000.00"}, {"txtChqNo", "778899"}, {"lblAdjust", "700.00"}},
            // The adjustment rows' keys and the amounts they held are the load's.
            .notTyped = {"lblBalance", "Fg(*,8)", "Fg(*,9)"},
            .shownAfterSave = false};
}

FrmOpenBal& OpBal(Form& f) { return dynamic_cast<FrmOpenBal&>(f); }

// The opening balances: a bank, a customer broken up into two old bills, and
// an expense on the other side.
DocCase OpeningBalancesCase() {
    // The sheet is opened the same way for typing and for the reload. It has no number to look up,
    // as there is one set of opening balances.
    const auto open = [](RoundTrip& t) -> FrmOpenBal& {
        t.user.menu(*MainWindow().Menu("mnuOPBal2"));
        return OpBal(*ActiveForm());
    };
    return {.name = "OpeningBalancesWithBreakUp",
            .enter = [=](RoundTrip& t) -> Form& {
                FrmOpenBal& f = open(t);
                // Enters one account line by a single click on its name and returns between
                // account, amount and side. The break-up window is answered by the given function,
                // or closed by Cancel when none is given.
                const auto balance = [&](int row, const std::string& account, const std::string& amount,
                                         const std::string& side, std::function<void(frmOpBalDEt&)> breakup) {
                    // The handler is set anew for each line, before the keys that may open the
                    // break-up, so each account gets its own answer.
                    t.dialogs.onModal("frmOpBalDEt", [&t, breakup](Form& form) {
                        auto& b = dynamic_cast<frmOpBalDEt&>(form);
                        if (breakup)
                            breakup(b);
                        else
                            t.user.click(b.cmdCancel);
                    });
                    t.user.cell(f.Fg, row, FrmOpenBal::colName);
                    t.user.keys(account + "\r" + amount + "\r" + side + "\r");
                };
                balance(1, "State Bank", "1000", "Dr", {});
                // The customer's 1000 is split into bills of 600 and 400. The two must add up to
                // the balance on the line.
                balance(2, "ACME TRADERS", "1000", "Dr", [&t](frmOpBalDEt& b) {
                    const auto bill = [&](int row, const std::string& amount) {
                        t.user.cell(b.fg, row, frmOpBalDEt::colType);
                        t.user.keys("Sales Invoice\r");
                        t.user.cell(b.fg, row, frmOpBalDEt::colAmount);
                        t.user.keys(amount + "\r");
                    };
                    bill(1, "600");
                    bill(2, "400");
                    // The second bill gets a date of the year before. A blank brings up the date
                    // editor in the cell, the date is set in it, and the return puts it into the
                    // cell; the first bill keeps the date the window gave it.
                    t.user.cell(b.fg, 2, frmOpBalDEt::colDate);
                    t.user.keys(" ");
                    t.user.date(b.DTPDocDate, kv::Date::FromYmd(2023, 3, 15));
                    t.user.keys("\r");
                    t.user.click(b.cmdOk);
                });
                // 1000 and 1000 on the debit side against 700 on the credit side leave 1300
                // missing on the credit side, which is the 1300.00 Cr expected in lblOpDiff.
                balance(3, "Rent", "700", "Cr", {});
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    // The message is queued before the click. The sheet is closed by the save, so
                    // the old window must not be used after this line.
                    t.co.expectMsg("Records Saved.");
                    t.user.click(OpBal(f).CmdSave);
                },
            // The save closes the sheet.
            .reload = [=](RoundTrip& t, Form&) -> Form& { return open(t); },
            .edit = [](RoundTrip&, Form&) {},
            .proof = {{"Fg(2,8)", "1"}, {"lblOpDiff", "1300.00 Cr"}},
            // The rows' keys are filled by the load; the lists are the cells' editors.
            .notTyped = {"txtGrid", "cmbAct", "cmbDrCr", "Fg(*,7)"},
            .shownAfterSave = false,
            // The sheet is written anew at every save.
            .rekeyed = {"OpBal"}};
}

frmActSetKest& Post(Form& f) { return dynamic_cast<frmActSetKest&>(f); }

// The sales invoice's posting definition of 1 April, typed after October's;
// found again by Show on its date, or by the search.
DocCase PostingCase(const char* name, bool bySearch) {
    // The same menu serves enter and reload, and the window is the active one after it.
    const auto open = [](RoundTrip& t) -> frmActSetKest& {
        t.user.menu(*MainWindow().Menu("mnuActPost2"));
        return Post(*ActiveForm());
    };
    return {.name = name,
            .enter = [=](RoundTrip& t) -> Form& {
                frmActSetKest& f = open(t);
                // The blank at the end belongs to the item's text. The driver compares items
                // exactly, so the name without it would not be found.
                t.user.choose(f.cboDocId, "Sales invoice ");
                t.user.date(f.DTPDate, kv::Date::FromYmd(2024, 10, 1));
                t.user.choose(f.cboVAT, "VAT OCTOBER");
                t.user.choose(f.cboCST, "CST PAYABLE");
                // October's definition is saved while the document is still being typed. The
                // reload thus has two definitions to tell apart: one that picked the later would
                // show the October ledger and the CST account instead of the proof's values.
                t.co.expectMsg("Definition saved.");
                t.user.click(f.cmdSave);
                t.user.date(f.DTPDate, kv::Date::FromYmd(2024, 4, 1));
                t.user.choose(f.cboVAT, "VAT APRIL");
                // The list still holds the account chosen for October, so it is set to None by
                // hand. Left alone, April would be saved with it.
                t.user.choose(f.cboCST, "None");
                t.user.choose(f.cmbIns, "INSURANCE RECEIVED");
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    t.co.expectMsg("Definition saved.");
                    t.user.click(Post(f).cmdSave);
                },
            .reload = [=](RoundTrip& t, Form& shown) -> Form& {
                // The window is closed without a question, so none is queued.
                t.user.click(Post(shown).cmdClose);
                frmActSetKest& f = open(t);
                if (bySearch) {
                    t.dialogs.onModal("frmSrchActSet", [&t](Form& form) {
                        auto& search = dynamic_cast<frmSrchActSet&>(form);
                        // Both definitions are in the list, so the row is found by its date and
                        // not by its place. Items count from 1.
                        for (int i = 1; i <= search.lvS.ListItems.Count(); ++i)
                            if (search.lvS.ListItems(i).Text() == "01-Apr-2024")
                                t.user.pick(search.lvS.ListItems(i));
                        t.user.click(search.cmdSelect);
                    });
                    t.user.click(f.cmdSearch);
                } else {
                    // Without the search the document and the date are chosen by hand; Show must
                    // come after both, since they name the definition to show.
                    t.user.choose(f.cboDocId, "Sales invoice ");
                    t.user.date(f.DTPDate, kv::Date::FromYmd(2024, 4, 1));
                    t.user.click(f.cmdShow);
                }
                return f;
            },
            .edit = [](RoundTrip&, Form&) {},
            .proof = {{"cboVAT", "VAT APRIL"}, {"cboCST", "None"}, {"cmbIns", "INSURANCE RECEIVED"}},
            // The key and kind the search hands over; a list left untouched
            // shows nothing, and "None" once shown.
            .notTyped = {"lblId", "lblDocId", "cboLST", "cboRST", "cboDisc", "cboTOT", "cboSur", "cboAddOth",
                         "cboLessOth", "cboST", "cboEx", "cboEC", "cboHECess"},
            .file = testing_support::TestCompany::kSet};
}

frmPur170EX& Pur(Form& f) { return dynamic_cast<frmPur170EX&>(f); }

DocCase PurCase(const char* name, std::function<void(RoundTrip&, frmPur170EX&)> typed, Shown proof,
                std::set<std::string> alsoNotTyped = {}) {
    // An untouched Excise/ST cell is stored, and shown again, as "ST"; the
    // rate as taken (column 32) is filled by the load alone.
    std::set<std::string> notTyped = {"txtDocNo",  "TxtDocPrefix", "txtGrid",  "CboPrd",
                                      "cmbPrdTax", "CmbStExc",     "Fg(*,13)", "Fg(*,32)"};
    // Adds the exceptions of the single case, such as the link columns of an invoice built from an
    // order.
    notTyped.insert(alsoNotTyped.begin(), alsoNotTyped.end());
    return {.name = name,
            .enter = [typed](RoundTrip& t) -> Form& {
                // The invoice with its supplier, account and dates is ready before the case types
                // its lines, so the cases hold only what they are about.
                frmPur170EX& f = t.NewPurInvoice();
                typed(t, f);
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    t.BillWiseSaved();
                    t.user.click(Pur(f).CmdSave);
                    // Stops the case when the save was refused; the test body sees the fatal
                    // failure and does not go on to the reload.
                    ASSERT_TRUE(Pur(f).blnSaved);
                },
            .reload = [](RoundTrip& t, Form& shown) -> Form& {
                // Copied while the invoice is still shown, since the window is closed two steps
                // further on.
                const std::string prefix = Pur(shown).TxtDocPrefix.Text(),
                                  number = Pur(shown).txtDocNo.Text();
                t.co.expectMsg("Are you sure to Quit?", vbYes);
                t.user.click(Pur(shown).cmdClose);
                frmPur170EX& f = t.PurWindow();
                // The new window may come up with a number and a prefix of its own. Both are
                // replaced, not typed after, or the lookup would be for a joined text.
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
                    // The password is prepared before the click on Edit, which opens the shown
                    // invoice for the second save.
                    t.EditPassword();
                    t.user.click(Pur(f).CmdEdit);
                },
            .proof = std::move(proof),
            .notTyped = std::move(notTyped),
            .reposted = true};
}

// An order of the party (kind 1 sales, 2 purchase) dated 1 April, offered to
// the next kind under a link definition: lines of product, quantity and rate
// under the order's duty rate.
struct OfferLine {
    long prdId;
    double qty, rate;
};
// The keys are fixed: 7 for the link definition, 70 for the order and 7001 upwards for its lines.
// It can therefore be called once in a test, before the click that loads from the link.
void OfferedOrder(RoundTrip& t, int orderKind, int nextKind, long party, const std::vector<OfferLine>& lines,
                  double dutyRate) {
    // Without a definition leading from the order's kind to the next kind, the link search would
    // have nothing to offer. The kinds are parameters, so that sales and purchase share the code.
    t.co.exec(RoundTrip::Mst(),
              "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
              "AgQDefExt1, BaseEdit) VALUES (7, 1, 'Order onwards', '2', ?, '1', ?, 1, '1', 0)",
              {orderKind, nextKind});
    t.co.exec(
        RoundTrip::Trn(),
        "INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, CNTId) VALUES "
        "(70, 'SO/', 7, 1, ?, ?, '2024-04-01', ?, ?)",
        {Ctx().intOldId, orderKind, party, party});
    // The offer describes the same order as the rows above: trnId is the order's key, and prefix,
    // number, date and party repeat its header. The two have to be kept in step by hand.
    links::LinkDoc doc{.docType = "2",
                       .trnId = 70,
                       .docId = orderKind,
                       .docPref = "SO/",
                       .docNo = 7,
                       .docDate = kv::Date::FromYmd(2024, 4, 1),
                       .actId = party};
    int sr = 0;
    for (const OfferLine& l : lines) {
        // Counts from 1 and serves three uses: the line's number, the last digits of its key and
        // the number in the offer. The second line thus has the key 7002.
        ++sr;
        t.co.exec(
            RoundTrip::Trn(),
            "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, Rate, EDRate, STax1Rate, PrdExt3) "
            "VALUES (?, 70, ?, ?, ?, ?, ?, 0, '2')",
            {7000 + sr, sr, l.prdId, l.qty, l.rate, dutyRate});
        doc.lines.push_back({.srNo = sr, .prdId = l.prdId, .qty = l.qty, .rate = l.rate});
    }
    // The offer goes through the program's own WriteOffer, inside a transaction that has to be
    // committed before the picker can list the lines.
    db::Transaction tr(Ctx().cnTrn);
    links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, 1, Ctx().intOldId, doc, kv::Date::FromYmd(2024, 4, 1));
    tr.Commit();
}

// A document that is shown again but never saved again.
DocCase NotResaved(DocCase c) {
    c.resaved = false;
    return c;
}

// Load from Link on the first definition with every pending line ticked.
void LoadEveryPendingLine(RoundTrip& t, CommandButton& link) {
    // Two modal windows follow each other inside one click: the choice of the definition, then the
    // pending lines. Both handlers must be set before the click.
    t.dialogs.onModal("frmSearchLink",
                      [&t](Form& s) { t.user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
    t.dialogs.onModal("frmPrdOrdSel", [&t](Form& s) {
        auto& p = dynamic_cast<frmPrdOrdSel&>(s);
        // Items count from 1, and the loop goes through the list as it stands, so it works for any
        // number of pending lines.
        for (int i = 1; i <= p.LvwLnkNew2.ListItems.Count(); ++i) t.user.check(p.LvwLnkNew2.ListItems(i));
        t.user.click(p.CmdDone);
    });
    t.user.click(link);
}

// A bill of material of an output with an input line and a by-product,
// shown again by its number and saved again through Edit.
DocCase BomCase() {
    // The window is fetched by its name and not as the active form.
    const auto open = [](RoundTrip& t) -> frmBOM& {
        t.user.menu(*MainWindow().Menu("mnuBOM2"));
        return Get<frmBOM>("frmBOM");
    };
    // With an empty number the second return, on the blank box, starts a new bill; with one, it
    // brings the saved bill up.
    const auto number = [](RoundTrip& t, frmBOM& f, const std::string& no) {
        t.user.type(f.TxtDocPrefix, "BM");
        t.user.keys("\r");
        if (!no.empty()) t.user.type(f.txtDocNo, no);
        t.user.keys("\r");
    };
    return {.name = "BillOfMaterial",
            .enter = [=](RoundTrip& t) -> Form& {
                // The three products are the output, the input and the by-product. The purchase
                // rate is 0, so the figures on the bill are those typed here.
                for (const char* code : {"W1", "S1", "X1"}) t.PurProduct(code, 0);
                frmBOM& f = open(t);
                t.co.expectMsg("Do you want to add new BOM Entry?", vbYes);
                number(t, f, "");
                t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 1));
                t.user.type(f.TxtPrdCode, "W1");
                t.user.keys("\r");
                t.user.type(f.TxtQty, "10");
                t.user.keys("\r");
                // The apostrophe is part of the test: a text pasted into SQL without quoting would
                // break the save or come back changed.
                t.user.type(f.txtRmk, "Ram's wheel");
                t.user.cell(f.Fg, 1, frmBOM::colCode);
                // The doubled returns step over the cells between the typed ones, so 10, 2.5 and
                // 40 land in every second cell after the code. The string has to follow the grid's
                // order of entry.
                t.user.keys("S1\r\r10\r\r2.5\r\r40\r");
                // The by-products have a grid on the second tab, so the page is changed before its
                // cell is clicked.
                t.user.tab(f.SSTab1, 1);
                t.user.cell(f.Fg2, 1, frmBOM::col2Code);
                t.user.keys("X1\r\r1.5\r");
                return f;
            },
            .save =
                [](RoundTrip& t, Form& form) {
                    auto& f = dynamic_cast<frmBOM&>(form);
                    // The number is noted only while the bill is being added. The later save of
                    // the edited bill must not change which bill the case is about.
                    if (f.CurrentState() == document::DocState::Adding) t.vchrNo = f.txtDocNo.Text();
                    t.user.click(f.CmdSave);
                    // A finished save leaves the window idle; any other state means that it was
                    // refused, and the test stops.
                    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
                },
            .reload = [=](RoundTrip& t, Form& shown) -> Form& {
                t.user.click(dynamic_cast<frmBOM&>(shown).cmdClose);
                frmBOM& f = open(t);
                number(t, f, t.vchrNo);
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(dynamic_cast<frmBOM&>(f).CmdEdit);
                },
            .proof = {{"TxtPrdCode", "W1"}, {"Fg(1,1)", "S1"}, {"Fg2(1,1)", "X1"}, {"txtRmk", "Ram's wheel"}},
            // The label over the grids names the tab shown.
            .notTyped = {"txtDocNo", "txtGrid", "lblLines"},
            .shownAfterSave = false,
            .rekeyed = {"BOM2", "BOM3"},
            .file = testing_support::TestCompany::kMst};
}

frmGRNNonRet& Grn(Form& f) { return dynamic_cast<frmGRNNonRet&>(f); }

// A goods receipt note of the kind the menu item opens: a line with packs,
// their method, a rejection and a remark, and a value in every kind of extra
// field; drawn from a dispatch's offer when linked, whose edit then changes
// its rates only.
DocCase GrnCase(const char* name, const char* menu, int docId, bool linked) {
    using G = frmGRNNonRet;
    // The kind of note depends only on the menu item, so the same steps serve the receipt from a
    // dispatch and the rejection receipt.
    const auto open = [menu](RoundTrip& t) -> G& {
        t.user.menu(*MainWindow().Menu(menu));
        return Grn(*ActiveForm());
    };
    // Clicks the cell and ends the entry with a return, for the lines and the extra fields alike;
    // the grid is therefore a parameter.
    const auto cell = [](RoundTrip& t, FlexGrid& grid, int row, int col, const std::string& keys) {
        t.user.cell(grid, row, col);
        t.user.keys(keys + "\r");
    };
    return {
        .name = name,
        .enter = [=](RoundTrip& t) -> Form& {
            t.co.exec(RoundTrip::Mst(), "INSERT INTO PackMst (TypeId, PackType) VALUES (3, 'Box')");
            // One field per code, so that each kind of extra field is written and read back once.
            // The values typed further down stand in the same order: the third field, with code 2,
            // gets 0 and the fifth, with code 4, gets -3.
            const char* codes[] = {"0", "1", "2", "3", "4"};
            t.co.exec(RoundTrip::Mst(), "DELETE FROM SpFldMst");  // the test's own fields alone
            for (long id = 1; id <= 5; ++id)
                t.co.exec(RoundTrip::Mst(),
                          "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, "
                          "SpFldValid) VALUES (?, 1, '1', ?, ?, ?)",
                          {id, docId, "Field " + std::to_string(id), std::string(codes[id - 1])});
            // A linked note needs three things before the window is opened: the definition from
            // dispatch to receipt, the dispatch itself and its offer.
            if (linked) {
                t.co.exec(
                    RoundTrip::Mst(),
                    "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, "
                    "LinkBase, AgQDefExt1, BaseEdit) VALUES (9, 1, 'Dispatch to receipt', '1', 128, '1', "
                    "?, 1, '0', '0')",
                    {docId});
                t.co.exec(RoundTrip::Trn(),
                          "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, PONo) "
                          "VALUES (50, 'D', 5, 1, ?, 128, '2024-05-01', ?, 'PO-9')",
                          {Ctx().intOldId, t.supplier});
                // The offer names the dispatch by the key 50 of the row above and repeats its
                // prefix, number, date and party. It offers 100 at 12.5, the same figures the
                // other variant types by hand.
                links::LinkDoc doc{.docType = "1",
                                   .trnId = 50,
                                   .docId = 128,
                                   .docPref = "D",
                                   .docNo = 5,
                                   .docDate = kv::Date::FromYmd(2024, 5, 1),
                                   .actId = t.supplier};
                doc.lines.push_back({.srNo = 1, .prdId = t.bolt, .qty = 100, .rate = 12.5});
                db::Transaction tr(Ctx().cnTrn);
                links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, 1, Ctx().intOldId, doc,
                                  kv::Date::FromYmd(2024, 5, 1));
                tr.Commit();
            }
            G& f = open(t);
            t.co.expectMsg("Do you want to add new GRN?", vbYes);
            t.user.click(f.CmdNew);
            t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
            t.user.focus(f.TxtParty);
            // The tab leaves the party box, so the supplier is taken in before the bill number is
            // typed.
            t.user.keys("S01\t");
            t.user.focus(f.txtBillNo);
            t.user.keys("B-77\t");
            // Either way the line ends with 100 of the product at 12.5, so what follows and the
            // proof are the same for both variants.
            if (linked) {
                t.dialogs.onModal("frmSearchLink",
                                  [&t](Form& s) { t.user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
                t.dialogs.onModal("frmPrdOrdSel", [&t](Form& s) {
                    auto& p = dynamic_cast<frmPrdOrdSel&>(s);
                    t.user.check(p.LvwLnkNew2.ListItems(1));
                    t.user.click(p.CmdDone);
                });
                t.user.click(f.CmdLink);
            } else {
                cell(t, f.Fg, 1, G::colCode, "p01");
                cell(t, f.Fg, 1, G::colChlQty, "100");
                cell(t, f.Fg, 1, G::colRecQty, "100");
                cell(t, f.Fg, 1, G::colAccQty, "100");
                cell(t, f.Fg, 1, G::colRate, "12.5");
            }
            cell(t, f.Fg, 1, G::colPack, "4");
            cell(t, f.Fg, 1, G::colMethod, "Box");
            // 10 rejected of the 100 received leave 90: the proof looks for 10.00 and 90.00 in
            // columns 9 and 10. The rejection must be typed after the quantities it is taken from.
            cell(t, f.Fg, 1, G::colRejQty, "10");
            cell(t, f.Fg, 1, G::colRemark, "dry");
            const char* values[] = {"gate 4", "G7", "0", "2.5", "-3"};
            for (int row = 1; row <= 5; ++row) cell(t, f.fgExtra, row, G::xValue, values[row - 1]);
            return f;
        },
        .save =
            [](RoundTrip& t, Form& f) {
                // In the Locked state the number is not read again, and the one noted at the first
                // save stands.
                if (Grn(f).CurrentState() != document::DocState::Locked) {
                    t.vchrPrefix = Grn(f).TxtDocPrefix.Text();
                    t.vchrNo = Grn(f).txtDocNo.Text();
                }
                t.user.click(Grn(f).CmdSave);
                ASSERT_EQ(Grn(f).CurrentState(), document::DocState::Idle);
            },
        .reload = [open](RoundTrip& t, Form& shown) -> Form& {
            t.co.expectMsg("Are you sure to Quit?", vbYes);
            t.user.click(Grn(shown).CmdClose);
            G& f = open(t);
            // A tab ends the prefix and moves on to the number, which is typed into whatever then
            // has the focus. The tab after the number loads the note.
            t.user.focus(f.TxtDocPrefix);
            t.user.keys(t.vchrPrefix + "\t");
            t.user.keys(t.vchrNo + "\t");
            return f;
        },
        .edit =
            [linked](RoundTrip& t, Form& f) {
                t.EditPassword();
                // Only the linked note is held back by the notice, so only there is one queued.
                // The save that follows is the one in the Locked state.
                if (linked)
                    t.co.expectMsg(
                        "This document has  adjusted against some other document. Hence can't Edit.\nInstead "
                        "Delete & Add New document. Instead you can only change the rates");
                t.user.click(Grn(f).CmdEdit);
            },
        .proof = {{"Fg(1,9)", "10.00"}, {"Fg(1,10)", "90.00"}, {"Fg(1,12)", "dry"}, {"fgExtra(5,2)", "-3"}},
        // The editors, the offer's balance and the acceptance as saved are the window's own.
        .notTyped = {"txtGrid", "CboPack", "Fg(1,20)", "Fg(1,22)"},
        .shownAfterSave = false,
        .rekeyed = {"SpFldDet", "LnkNew2"}};
}

// The bill picker as a user leaves it, with the first bill chosen.
class BomPicker : public Form {
public:
    // Bears the name under which the bill picker is asked for and has no controls. Cases register
    // it in place of the picker, and their handler sets the chosen bill and closes it.
    BomPicker() : Form("frmSearchBOM") {}
};

// The receipts for processing and back from processing: a bill's input
// rescaled to 25 of its output; lines drawn from a dispatch, each naming its
// product to return; a line converted into its second unit.
frmIsuPdnBOM& Batch(Form& f) { return dynamic_cast<frmIsuPdnBOM&>(f); }

// A batch drawn from a bill whose first input has a bill of its own: the
// receipt with its automatic batch issue, or the issue of the bill's inputs.
DocCase BatchCase(const char* name, bool receipt) {
    using B = frmIsuPdnBOM;
    // Receipt and issue share one window class and are told apart only by the menu that opens it.
    const char* menu = receipt ? "mnuRFPBOM1" : "mnuIsuProdBOM1";
    const auto open = [menu](RoundTrip& t) -> B& {
        t.user.menu(*MainWindow().Menu(menu));
        return Batch(*ActiveForm());
    };
    // Ends the box with a tab, so the window works out what depends on it before the next box is
    // filled.
    const auto box = [](RoundTrip& t, TextBox& b, const std::string& text) {
        t.user.focus(b);
        t.user.keys(text + "\t");
    };
    return {
        .name = name,
        .enter = [=](RoundTrip& t) -> Form& {
            t.co.exec(RoundTrip::Set(), "INSERT INTO SysSet (SysSetId, NewId, Set1) VALUES (1, 1, '2')");
            t.co.exec(RoundTrip::Mst(), "UPDATE ActMst SET ActUsrCode1 = 'A01' WHERE ActId = ?",
                      {t.customer});
            const long gear = t.co.addProduct("GEAR", t.unit), iron = t.co.addProduct("IRON", t.unit),
                       coal = t.co.addProduct("COAL", t.unit);
            // Two bills: 4 GEAR as the output of the first and 1 IRON as that of the second. The
            // first is the one the case picks; the second makes its input a product with a bill of
            // its own.
            t.co.exec(
                RoundTrip::Mst(),
                "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocPref, DocNo, OPPrdId, OpQty, OPUnitId, DocDate) "
                "VALUES (1, 1, 0, 'BM', 1, ?, 4, ?, '2024-04-01'), (2, 1, 0, 'BM', 2, ?, 1, ?, '2024-04-01')",
                {gear, t.unit, iron, t.unit});
            // For 4 GEAR go 3 IRON at 5 and 2 COAL at 0; for 1 IRON goes 0.5 COAL at 1. The
            // amounts in the proof follow from these rows.
            t.co.exec(
                RoundTrip::Mst(),
                "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (1, 1, 1, ?, "
                "3, ?, 5), (2, 1, 2, ?, 2, ?, 0), (3, 2, 1, ?, 0.5, ?, 1)",
                {iron, t.unit, coal, t.unit, coal, t.unit});
            B& f = open(t);
            t.user.type(f.TxtDocPrefix, "BP");
            t.user.keys("\r");
            t.co.expectMsg("Do you want to add new Document?", vbYes);
            t.user.keys("\r");
            t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
            t.user.focus(f.TxtParty);
            t.user.keys("A01\t");
            // The handler does what choosing a bill does for the caller: it leaves the bill's key
            // in the shared context and closes the window. Key 1 is the GEAR bill.
            t.dialogs.onModal("frmSearchBOM", [](Form& w) {
                Ctx().lngSelId = 1;
                w.Unload();
            });
            t.user.click(f.CmdBOM);
            box(t, f.txtBatchNo, "B-7");
            // 2.5 batches of 4 make 10.00 produced, and with 1 rejected 9.00 remain. The inputs
            // follow the 9: 3 / 4 x 9 is 6.75 IRON and 2 / 4 x 9 is 4.5 COAL. At 5 and at 1.00
            // they come to 33.75 + 4.50, the 38.25 in LblNet.
            box(t, f.txtBatchSize, "2.5");
            box(t, f.txtQtyRej, "1");
            box(t, f.txtRate, "12");
            // The line remark is typed only in the issue, whose proof looks for it in column 7.
            if (!receipt) {
                t.user.cell(f.Fg, 1, B::colRemark);
                t.user.keys("dry\r");
            }
            box(t, f.txtRmk, "batch");
            return f;
        },
        .save =
            [](RoundTrip& t, Form& f) {
                // Read before the save, so that the reload has the number even if the window is
                // emptied.
                t.vchrPrefix = Batch(f).TxtDocPrefix.Text();
                t.vchrNo = Batch(f).txtDocNo.Text();
                t.user.click(Batch(f).CmdSave);
                ASSERT_EQ(Batch(f).CurrentState(), document::DocState::Idle);
            },
        .reload = [open](RoundTrip& t, Form& shown) -> Form& {
            t.co.expectMsg("Are you sure to Quit?", vbYes);
            t.user.click(Batch(shown).CmdClose);
            B& f = open(t);
            // The number is typed without a focus step of its own, because the tab after the
            // prefix leads there.
            t.user.focus(f.TxtDocPrefix);
            t.user.keys(t.vchrPrefix + "\t");
            t.user.keys(t.vchrNo + "\t");
            return f;
        },
        .edit =
            [](RoundTrip& t, Form& f) {
                t.EditPassword();
                t.user.click(Batch(f).CmdEdit);
            },
        .proof = receipt ? Shown{{"TxtBomNo", "BM1"},
                                 {"txtBatchNo", "B-7"},
                                 {"txtQtyPrd", "10.00"},
                                 {"TxtQty", "9.00"},
                                 {"TxtProduct", "GEAR"}}
                         :  // Leaving the net quantity of 9 set the lines.
                     Shown{{"Fg(1,3)", "6.75"}, {"Fg(2,5)", "1.00"}, {"Fg(1,7)", "dry"}, {"LblNet", "38.25"}},
        .notTyped = {"txtGrid", "CboPrd", "CboUnit"},
        .shownAfterSave = false,
        .rekeyed = {"PSF2", "SpFldDet"}};
}

// The three ways a receipt gets its lines: from a bill of material, from the offer of a dispatch,
// or typed by code with a second unit. The last belongs to another window and another kind of
// document, 126 instead of 172; the other two share a window.
enum class Processing { ForABill, DrawnInMode2, BackWithConversion };
DocCase ProcessCase(const char* name, Processing kind) {
    // All differences between the variants hang on these two flags; with both false the receipt is
    // made for a bill.
    const bool back = kind == Processing::BackWithConversion;
    const bool linked = kind == Processing::DrawnInMode2;
    // Returns the common base of both windows, so that number, party, link button and extra fields
    // are handled alike. Columns of the lines need the window's own class.
    const auto open = [back](RoundTrip& t) -> StockDocWindow& {
        t.user.menu(*MainWindow().Menu(back ? "mnuGRNRet2" : "mnuGRNProc2"));
        return dynamic_cast<StockDocWindow&>(*ActiveForm());
    };
    const auto cell = [](RoundTrip& t, FlexGrid& grid, int row, int col, const std::string& keys) {
        t.user.cell(grid, row, col);
        t.user.keys(keys + "\r");
    };
    return {
        .name = name,
        .enter = [=](RoundTrip& t) -> Form& {
            const long frame = t.co.addProduct("FRAME", t.unit);
            // The setting is written only for the receipts for processing, and its text differs
            // between the bill and the link variant. It must be there before the window opens.
            if (!back)
                t.co.exec(RoundTrip::Set(),
                          "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (9, 1, 172, ?)",
                          {std::string(linked ? "1000002" : "1000001")});
            t.co.exec(RoundTrip::Mst(), "DELETE FROM SpFldMst");  // the test's own fields alone
            t.co.exec(
                RoundTrip::Mst(),
                "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, SpFldValid) "
                "VALUES (1, 1, '1', ?, 'Gate', '1')",
                {back ? 126 : 172});
            // A definition leading onwards makes the saved receipt offer its own lines. This
            // brings LnkNew2 into the rows compared, and its keys are new at each save.
            t.co.exec(RoundTrip::Mst(),
                      "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, "
                      "LinkBase, "
                      "AgQDefExt1, BaseEdit) VALUES (8, 1, 'Onwards', '1', ?, '1', 130, 1, '0', '0')",
                      {back ? 126 : 172});
            // Only the linked variant needs a dispatch to draw on: the definition, the document
            // with the key 50 and its offer of 100.
            if (linked) {
                t.co.exec(
                    RoundTrip::Mst(),
                    "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, "
                    "LinkBase, AgQDefExt1, BaseEdit) VALUES (9, 1, 'Dispatch to receipt', '1', 128, '1', "
                    "172, 1, '0', '0')");
                t.co.exec(RoundTrip::Trn(),
                          "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, PONo) "
                          "VALUES (50, 'D', 5, 1, ?, 128, '2024-05-01', ?, 'PO-9')",
                          {Ctx().intOldId, t.supplier});
                links::LinkDoc doc{.docType = "1",
                                   .trnId = 50,
                                   .docId = 128,
                                   .docPref = "D",
                                   .docNo = 5,
                                   .docDate = kv::Date::FromYmd(2024, 5, 1),
                                   .actId = t.supplier};
                doc.lines.push_back({.srNo = 1, .prdId = t.bolt, .qty = 100, .rate = 12.5});
                db::Transaction tr(Ctx().cnTrn);
                links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, 1, Ctx().intOldId, doc,
                                  kv::Date::FromYmd(2024, 5, 1));
                tr.Commit();
            }
            // A factor of 10 between the first and the second unit makes the window ask about the
            // conversion when the second quantity is typed. Both units are the same one here,
            // which is why the proof expects Nos.
            if (back)
                t.co.exec(RoundTrip::Mst(), "UPDATE PrdMst SET Unit2Id = ?, UnitConv = 10 WHERE PrdId = ?",
                          {t.unit, t.bolt});
            StockDocWindow& f = open(t);
            t.co.expectMsg("Do you want to add new GRN?", vbYes);
            t.user.click(f.CmdNew);
            t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
            t.user.focus(f.TxtParty);
            t.user.keys("S01\t");
            if (kind == Processing::ForABill) {
                using P = FrmGRNProcess;
                auto& p = dynamic_cast<P&>(f);
                // The bill makes 10 of the output from 4 of the input. It is written through the
                // row structs, after the window was opened but before the picker asks for it.
                rows::Insert(Ctx().cnMst, rows::BOM1{.BOM1Id = 1,
                                                     .NewID = 1,
                                                     .DocPref = "B",
                                                     .DocNo = 1,
                                                     .DocDate = kv::Date::FromYmd(2024, 4, 1),
                                                     .OPPrdId = frame,
                                                     .OpQty = 10});
                rows::Insert(Ctx().cnMst, rows::BOM2{.BOM2Id = 1,
                                                     .BOM1Id = 1,
                                                     .SrNo = 1,
                                                     .IPPrdId = t.bolt,
                                                     .IPQty = 4,
                                                     .IPUnitId = static_cast<int>(t.unit)});
                // Replaces the real picker by the empty form, so the handler alone decides which
                // bill is chosen. It has to be registered before the button is clicked.
                RegisterForm("frmSearchBOM", [] { return std::make_shared<BomPicker>(); });
                t.dialogs.onModal("frmSearchBOM", [](Form& w) {
                    Ctx().lngSelId = 1;
                    w.Unload();
                });
                t.user.click(p.CmdBOM);
                t.user.focus(p.TxtQty);
                // The bill fills in its own output quantity, so the box is emptied before 25 is
                // typed. The input is scaled with it: 4 / 10 x 25 gives the 10.00 expected in
                // column 3.
                p.TxtQty.SetText("");
                t.user.keys("25\t");
                cell(t, f.Fg, 1, P::colRate, "3");
            } else if (linked) {
                using P = FrmGRNProcess;
                t.dialogs.onModal("frmSearchLink",
                                  [&t](Form& s) { t.user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
                t.dialogs.onModal("frmPrdOrdSel", [&t](Form& s) {
                    auto& sel = dynamic_cast<frmPrdOrdSel&>(s);
                    t.user.check(sel.LvwLnkNew2.ListItems(1));
                    t.user.click(sel.CmdDone);
                });
                t.user.click(f.CmdLink);
                // 90 of the 100 offered are accepted, and at 12.5 they come to the 1125.00 in
                // column 9. The return product with its quantity and rate is typed on the same
                // line.
                cell(t, f.Fg, 1, P::colAccQty, "90");
                cell(t, f.Fg, 1, P::colRate, "12.5");
                cell(t, f.Fg, 1, P::colRetName, "FRAME");
                cell(t, f.Fg, 1, P::colRetQty, "45");
                cell(t, f.Fg, 1, P::colRetRate, "20");
            } else {
                using R = frmGRNReturn;
                cell(t, f.Fg, 1, R::colCode, "p01");
                cell(t, f.Fg, 1, R::colChlQty, "10");
                cell(t, f.Fg, 1, R::colRecQty, "10");
                // 8 accepted of 10 received leave 2.00, which the proof finds in column 6.
                cell(t, f.Fg, 1, R::colAccQty, "8");
                // By the factor, 8 would be 80 in the second unit; 75 is typed instead. With the
                // answer No the first quantity stays as it was, so both figures are stored as
                // typed and do not follow from each other.
                t.co.expectMsg("Do you want to convert first quantity as per conversion factor 10 ?", vbNo);
                cell(t, f.Fg, 1, R::colConvQty, "75");
            }
            cell(t, f.fgExtra, 1, StockDocWindow::xValue, "gate 4");
            return f;
        },
        .save =
            [](RoundTrip& t, Form& f) {
                // Works on the common base class, so one save step serves both windows.
                auto& w = dynamic_cast<StockDocWindow&>(f);
                t.vchrPrefix = w.TxtDocPrefix.Text();
                t.vchrNo = w.txtDocNo.Text();
                t.user.click(w.CmdSave);
                ASSERT_EQ(w.CurrentState(), document::DocState::Idle);
            },
        .reload = [open](RoundTrip& t, Form& shown) -> Form& {
            t.co.expectMsg("Are you sure to Quit?", vbYes);
            t.user.click(dynamic_cast<StockDocWindow&>(shown).CmdClose);
            StockDocWindow& f = open(t);
            t.user.focus(f.TxtDocPrefix);
            t.user.keys(t.vchrPrefix + "\t");
            t.user.keys(t.vchrNo + "\t");
            return f;
        },
        .edit =
            [](RoundTrip& t, Form& f) {
                // Reached by the two variants that can be saved again; the linked one ends after
                // its reload.
                t.EditPassword();
                t.user.click(dynamic_cast<StockDocWindow&>(f).CmdEdit);
            },
        .proof =
            back ? Shown{{"Fg(1,6)", "2.00"}, {"Fg(1,8)", "75.00"}, {"Fg(1,9)", "Nos"}}
            : linked
                ? Shown{{"Fg(1,10)", "FRAME"}, {"Fg(1,11)", "45"}, {"Fg(1,9)", "1125.00"}}
                : Shown{{"TxtBomNo", "B1"}, {"TxtQty", "25.00"}, {"Fg(1,3)", "10.00"}, {"Fg(1,9)", "12.00"}},
        // The editors; the bill's quantity per output or the balance drawn on are the window's own.
        .notTyped = {"txtGrid", "CboPrd", "CboUnit", "Fg(*,16)"},
        .shownAfterSave = false,
        // A receipt drawn from links is never edited: it is only shown again.
        .resaved = !linked,
        .rekeyed = {"SpFldDet", "LnkNew2"}};
}

// Throws on any other window, like the other casts of this kind.
frmDCSale& Dc(Form& f) { return dynamic_cast<frmDCSale&>(f); }

// A dispatch of the kind the menu item opens, to the customer or a
// department: a line with packs, their method and a remark, and a value in
// every kind of extra field.
DocCase DispatchCase(const char* name, const char* menu, int docId) {
    using D = frmDCSale;
    // The menu item decides between the sale and the issue to a department, which share the
    // window.
    const auto open = [menu](RoundTrip& t) -> D& {
        t.user.menu(*MainWindow().Menu(menu));
        return Dc(*ActiveForm());
    };
    const auto cell = [](RoundTrip& t, FlexGrid& grid, int row, int col, const std::string& keys) {
        t.user.cell(grid, row, col);
        t.user.keys(keys + "\r");
    };
    return {
        .name = name,
        .enter = [=](RoundTrip& t) -> Form& {
            t.co.exec(RoundTrip::Mst(), "INSERT INTO PackMst (TypeId, PackType) VALUES (3, 'Box')");
            t.co.exec(RoundTrip::Mst(), "UPDATE ActMst SET ActUsrCode1 = 'A01' WHERE ActId = ?",
                      {t.customer});
            t.co.exec(RoundTrip::Mst(),
                      "INSERT INTO DeptMst (DeptId, NewId, LocId, DeptCode, DeptName) VALUES (1, 1, 0, 'D1', "
                      "'Assembly')");
            // Stock may go negative.
            t.co.exec(RoundTrip::Sys(),
                      "UPDATE NewMst SET NewRes1 = substr(NewRes1 || '00000000', 1, 7) || '0' || "
                      "substr(NewRes1, 9)");
            // The fields get one code each and are typed in the same order below, so all kinds
            // pass through the save and the reload.
            const char* codes[] = {"0", "1", "2", "3", "4"};
            t.co.exec(RoundTrip::Mst(), "DELETE FROM SpFldMst");  // the test's own fields alone
            for (long id = 1; id <= 5; ++id)
                t.co.exec(RoundTrip::Mst(),
                          "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, "
                          "SpFldValid) VALUES (?, 1, '1', ?, ?, ?)",
                          {id, docId, "Field " + std::to_string(id), std::string(codes[id - 1])});
            D& f = open(t);
            t.co.expectMsg("Do you want to add new delivery challan?", vbYes);
            t.user.click(f.CmdNew);
            t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
            // The two branches name controls of different classes, so one is cast to the common
            // base to give the expression a single type. The kind 209 goes to a department, any
            // other to the customer.
            t.user.focus(docId == 209 ? static_cast<Control&>(f.txtDept) : f.TxtParty);
            t.user.keys(docId == 209 ? "D1\t" : "A01\t");
            t.user.focus(f.TxtOrderNo);
            t.user.keys("SO-4\t");
            cell(t, f.Fg, 1, D::colCode, "p01");
            cell(t, f.Fg, 1, D::colPacks, "4");
            cell(t, f.Fg, 1, D::colMethod, "Box");
            // 3 at 12.5 give the 37.50 expected in column 9. The 4 packs do not enter the amount.
            cell(t, f.Fg, 1, D::colQty, "3");
            cell(t, f.Fg, 1, D::colRate, "12.5");
            cell(t, f.Fg, 1, D::colRemark, "dry");
            const char* values[] = {"gate 4", "G7", "0", "2.5", "-3"};
            for (int row = 1; row <= 5; ++row) cell(t, f.fgExtra, row, D::xValue, values[row - 1]);
            return f;
        },
        .save =
            [](RoundTrip& t, Form& f) {
                // Taken before the save, as the number is the only way back to the document once
                // the window is closed.
                t.vchrPrefix = Dc(f).TxtDocPrefix.Text();
                t.vchrNo = Dc(f).txtDocNo.Text();
                t.user.click(Dc(f).CmdSave);
                ASSERT_EQ(Dc(f).CurrentState(), document::DocState::Idle);
            },
        .reload = [open](RoundTrip& t, Form& shown) -> Form& {
            t.co.expectMsg("Are you sure to Quit?", vbYes);
            t.user.click(Dc(shown).CmdClose);
            D& f = open(t);
            t.user.focus(f.TxtDocPrefix);
            t.user.keys(t.vchrPrefix + "\t");
            t.user.keys(t.vchrNo + "\t");
            return f;
        },
        .edit =
            [](RoundTrip& t, Form& f) {
                t.EditPassword();
                t.user.click(Dc(f).CmdEdit);
            },
        .proof = {{"Fg(1,4)", "4"}, {"Fg(1,9)", "37.50"}, {"Fg(1,10)", "dry"}, {"fgExtra(5,2)", "-3"}},
        // The editors, the stock shown at entry and the rate as loaded are the window's own.
        .notTyped = {"txtGrid", "CboPack", "CboPrd", "Fg(*,3)", "Fg(*,16)"},
        .shownAfterSave = false,
        .rekeyed = {"SpFldDet", "LnkNew2"}};
}

// A dispatch for processing of a bill's input in two units, or the opening
// stock with a vendor of a product chosen by name, both offered onwards.
DocCase ProcessDispatchCase(const char* name, bool vendorStock) {
    using D = frmDCProcess;
    // The opening stock with a vendor and the dispatch for processing share one window and differ
    // by their menu.
    const char* menu = vendorStock ? "mnuOpStkVend2" : "mnuGDNProc2";
    const auto open = [menu](RoundTrip& t) -> D& {
        t.user.menu(*MainWindow().Menu(menu));
        return dynamic_cast<D&>(*ActiveForm());
    };
    const auto cell = [](RoundTrip& t, FlexGrid& grid, int row, int col, const std::string& keys) {
        t.user.cell(grid, row, col);
        t.user.keys(keys + "\r");
    };
    return {
        .name = name,
        .enter = [=](RoundTrip& t) -> Form& {
            const long frame = t.co.addProduct("FRAME", t.unit);
            t.co.exec(RoundTrip::Mst(), "UPDATE ActMst SET ActUsrCode1 = 'A01' WHERE ActId = ?",
                      {t.customer});
            // The factor 10 gives the second quantity by itself: 6 become 60.00 and 10 become
            // 100.00 in column 7.
            t.co.exec(RoundTrip::Mst(), "UPDATE PrdMst SET Unit2Id = ?, UnitConv = 10 WHERE PrdId = ?",
                      {t.unit, t.bolt});
            // The same setting as for the dispatches for sale: the eighth character is set to 0,
            // so the lines can go out without stock.
            t.co.exec(RoundTrip::Sys(),
                      "UPDATE NewMst SET NewRes1 = substr(NewRes1 || '00000000', 1, 7) || '0' || "
                      "substr(NewRes1, 9)");
            t.co.exec(
                RoundTrip::Mst(),
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, "
                "LinkBase, AgQDefExt1, BaseEdit) VALUES (8, 1, 'Back', '1', 130, '1', 126, 1, '0', '0')");
            t.co.exec(RoundTrip::Mst(), "DELETE FROM SpFldMst");  // the test's own fields alone
            t.co.exec(
                RoundTrip::Mst(),
                "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, SpFldValid) "
                "VALUES (1, 1, '1', 130, 'Gate', '1')");
            // The bill is written for both variants, though only the dispatch for processing picks
            // it. It turns 4 of the input at 3 into 10 of the output.
            rows::Insert(Ctx().cnMst, rows::BOM1{.BOM1Id = 1,
                                                 .NewID = 1,
                                                 .DocPref = "B",
                                                 .DocNo = 1,
                                                 .DocDate = kv::Date::FromYmd(2024, 4, 1),
                                                 .OPPrdId = frame,
                                                 .OpQty = 10,
                                                 .BOM1Ext2 = "2"});
            rows::Insert(Ctx().cnMst, rows::BOM2{.BOM2Id = 1,
                                                 .BOM1Id = 1,
                                                 .SrNo = 1,
                                                 .IPPrdId = t.bolt,
                                                 .IPQty = 4,
                                                 .IPUnitId = static_cast<int>(t.unit),
                                                 .Rate = 3});
            D& f = open(t);
            t.co.expectMsg("Do you want to add new delivery challan?", vbYes);
            t.user.click(f.CmdNew);
            t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
            t.user.focus(f.TxtParty);
            t.user.keys("A01\t");
            if (vendorStock) {
                // The product is chosen by its name here, not by its code. 6 at 12.5 give the
                // 75.00 in column 10.
                cell(t, f.Fg, 1, D::colName, "BOLT");
                cell(t, f.Fg, 1, D::colQty, "6");
                cell(t, f.Fg, 1, D::colRate, "12.5");
            } else {
                // The empty form takes the picker's place, and the handler below answers for it
                // with the bill of key 1.
                RegisterForm("frmSearchBOM", [] { return std::make_shared<BomPicker>(); });
                t.dialogs.onModal("frmSearchBOM", [](Form& w) {
                    Ctx().lngSelId = 1;
                    w.Unload();
                });
                t.user.click(f.CmdBOM);
                t.user.focus(f.TxtQty);
                // The quantity taken from the bill is cleared before 25 is typed. 4 / 10 x 25
                // makes 10.00 of the input, and at the bill's rate of 3 that is the 30.00 in
                // column 10.
                f.TxtQty.SetText("");
                t.user.keys("25\t");
                t.user.focus(f.TxtOrderNo);
                t.user.keys("JO-4\t");
                cell(t, f.Fg, 1, D::colPacks, "2");
                cell(t, f.Fg, 1, D::colRemark, "oiled");
                cell(t, f.fgExtra, 1, D::xValue, "gate 4");
            }
            return f;
        },
        .save =
            [](RoundTrip& t, Form& f) {
                auto& w = dynamic_cast<D&>(f);
                t.vchrPrefix = w.TxtDocPrefix.Text();
                t.vchrNo = w.txtDocNo.Text();
                t.user.click(w.CmdSave);
                ASSERT_EQ(w.CurrentState(), document::DocState::Idle);
            },
        .reload = [open](RoundTrip& t, Form& shown) -> Form& {
            t.co.expectMsg("Are you sure to Quit?", vbYes);
            t.user.click(dynamic_cast<D&>(shown).CmdClose);
            D& f = open(t);
            t.user.focus(f.TxtDocPrefix);
            t.user.keys(t.vchrPrefix + "\t");
            t.user.keys(t.vchrNo + "\t");
            return f;
        },
        .edit =
            [](RoundTrip& t, Form& f) {
                t.EditPassword();
                t.user.click(dynamic_cast<D&>(f).CmdEdit);
            },
        .proof = vendorStock ? Shown{{"Fg(1,5)", "6.00"}, {"Fg(1,7)", "60.00"}, {"Fg(1,10)", "75.00"}}
                             : Shown{{"TxtBomNo", "B1"},
                                     {"TxtQty", "25"},
                                     {"Fg(1,5)", "10.00"},
                                     {"Fg(1,7)", "100.00"},
                                     {"Fg(1,10)", "30.00"}},
        // The editors, the rate and the quantity as opened, and the bill date without a bill are the window's
        // own.
        .notTyped = {"txtGrid", "CboPrd", "CboUnit", "CboPack", "Fg(*,17)", "Fg(*,21)", "DTPBomNo"},
        .shownAfterSave = false,
        .rekeyed = {"SpFldDet", "LnkNew2"}};
}

// A process return drawn from a receipt for processing, or a rejection of
// type "SC" typed by product code against stock: both keep no value.
// The line rejection, which no menu reaches, walks the rejection's steps in
// its own window, shown by name.
DocCase ReturnDispatchCase(const char* name, bool rejection, const char* window = nullptr, int kind = 0) {
    using D = ReturnDispatchWindow;
    // Chosen even when a window name is given, but used only without one.
    const char* menu = rejection ? "mnuGDNRej2" : "mnuGDNPrRet2";
    // A kind that is given wins; 0 means that the kind follows from the flag, 156 for the
    // rejection and 173 for the process return. The extra field is defined for this kind, so a
    // wrong one would leave the field grid without its row.
    const int docId = kind ? kind : rejection ? 156 : 173;
    const auto open = [menu, window](RoundTrip& t) -> D& {
        // Without a menu the window is fetched by name and shown by the driver. The later steps
        // are the same for all variants.
        if (window) {
            auto& f = dynamic_cast<D&>(GetForm(window));
            t.user.show(f);
            return f;
        }
        t.user.menu(*MainWindow().Menu(menu));
        return dynamic_cast<D&>(*ActiveForm());
    };
    const auto cell = [](RoundTrip& t, FlexGrid& grid, int row, int col, const std::string& keys) {
        t.user.cell(grid, row, col);
        t.user.keys(keys + "\r");
    };
    const auto box = [](RoundTrip& t, Control& c, const std::string& keys) {
        t.user.focus(c);
        t.user.keys(keys + "\t");
    };
    return {
        .name = name,
        .enter = [=](RoundTrip& t) -> Form& {
            t.co.exec(RoundTrip::Mst(), "INSERT INTO PackMst (TypeId, PackType) VALUES (3, 'Box')");
            t.co.exec(RoundTrip::Mst(), "UPDATE ActMst SET ActUsrCode1 = 'A01' WHERE ActId = ?",
                      {t.customer});
            t.co.exec(RoundTrip::Mst(), "DELETE FROM SpFldMst");  // the test's own fields alone
            t.co.exec(
                RoundTrip::Mst(),
                "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, SpFldValid) "
                "VALUES (1, 1, '1', ?, 'Gate', '1')",
                {docId});
            if (rejection) {
                // A rejection is checked against stock, so 100 are put there first; the 30 typed
                // below fit into them.
                t.co.exec(
                    RoundTrip::Trn(),
                    "INSERT INTO SF1 (SF1Id, NewID, OldId, SttsId, DocId, DocDate) VALUES (900, 1, ?, '1', "
                    "1, '2024-04-01')",
                    {Ctx().intOldId});
                t.co.exec(RoundTrip::Trn(),
                          "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (900, 900, 1, ?, 100)",
                          {t.bolt});
            } else {
                t.co.exec(
                    RoundTrip::Mst(),
                    "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, "
                    "LinkBase, AgQDefExt1, BaseEdit) VALUES (9, 1, 'Back to the party', '1', 172, '1', 173, "
                    "1, "
                    "'0', '0')");
                t.co.exec(
                    RoundTrip::Trn(),
                    "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id) VALUES "
                    "(50, 'R', 5, 1, ?, 172, '2024-05-01', ?)",
                    {Ctx().intOldId, t.customer});
                // The receipt's line is written with the key 501, and the proof looks for this key
                // in column 16 of the return. It shows that the line drawn from the offer still
                // knows which line it came from.
                t.co.exec(
                    RoundTrip::Trn(),
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) VALUES (501, 50, 1, "
                    "?, 100, ?, 12.5)",
                    {t.bolt, t.unit});
                // The offer repeats the receipt's header and its one line. The key 50 ties the
                // offer to the document above.
                links::LinkDoc doc{.docType = "1",
                                   .trnId = 50,
                                   .docId = 172,
                                   .docPref = "R",
                                   .docNo = 5,
                                   .docDate = kv::Date::FromYmd(2024, 5, 1),
                                   .actId = t.customer};
                doc.lines.push_back({.srNo = 1, .prdId = t.bolt, .qty = 100, .rate = 12.5});
                // The offer is written and committed before the window is opened, so that the link
                // search finds it.
                db::Transaction tr(Ctx().cnTrn);
                links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, 1, Ctx().intOldId, doc,
                                  kv::Date::FromYmd(2024, 5, 1));
                tr.Commit();
            }
            D& f = open(t);
            t.co.expectMsg("Do you want to add new delivery challan?", vbYes);
            t.user.click(f.CmdNew);
            t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
            box(t, f.TxtParty, "A01");
            if (rejection) {
                // The type is typed as text and left by a tab. The process return has no such
                // boxes filled; its product comes through the link.
                box(t, f.CboType, "SC");
                box(t, f.TxtOrderNo, "RC-1");
                box(t, f.txtInvNo, "INV-2");
                cell(t, f.Fg, 1, D::colCode, "p01");
            } else {
                // The first handler chooses the definition and the second ticks the one pending
                // line. Both are set before the click that opens the windows one after the other.
                t.dialogs.onModal("frmSearchLink",
                                  [&t](Form& s) { t.user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
                t.dialogs.onModal("frmPrdOrdSel", [&t](Form& s) {
                    auto& p = dynamic_cast<frmPrdOrdSel&>(s);
                    t.user.check(p.LvwLnkNew2.ListItems(1));
                    t.user.click(p.CmdDone);
                });
                t.user.click(f.CmdLink);
            }
            // 30 are typed in either variant, over the 100 that the link offers or as the first
            // figure of the typed line.
            cell(t, f.Fg, 1, D::colQty, "30");
            cell(t, f.Fg, 1, D::colPacks, "4");
            cell(t, f.Fg, 1, D::colMethod, "Box");
            // Only the rejection gets a remark, and only its proof looks for one.
            if (rejection) cell(t, f.Fg, 1, D::colRemark, "bent");
            box(t, f.txtDCNo, "DC-3");
            cell(t, f.fgExtra, 1, D::xValue, "gate 4");
            return f;
        },
        .save =
            [](RoundTrip& t, Form& f) {
                auto& w = dynamic_cast<D&>(f);
                t.vchrPrefix = w.TxtDocPrefix.Text();
                t.vchrNo = w.txtDocNo.Text();
                t.user.click(w.CmdSave);
                ASSERT_EQ(w.CurrentState(), document::DocState::Idle);
            },
        .reload = [open](RoundTrip& t, Form& shown) -> Form& {
            t.co.expectMsg("Are you sure to Quit?", vbYes);
            // The window is closed and opened anew, again by name or by menu, whichever the
            // variant uses.
            t.user.click(dynamic_cast<D&>(shown).CmdClose);
            D& f = open(t);
            t.user.focus(f.TxtDocPrefix);
            t.user.keys(t.vchrPrefix + "\t");
            t.user.keys(t.vchrNo + "\t");
            return f;
        },
        .edit =
            [](RoundTrip& t, Form& f) {
                t.EditPassword();
                t.user.click(dynamic_cast<D&>(f).CmdEdit);
            },
        .proof = rejection
                     ? Shown{{"CboType", "SC"}, {"Fg(1,5)", "30"}, {"Fg(1,9)", "bent"}, {"txtDCNo", "DC-3"}}
                     : Shown{{"Fg(1,5)", "30"}, {"Fg(1,16)", "501"}, {"txtDCNo", "DC-3"}},
        // The editors, the rates that live in the window only, and the balance the picker gave.
        .notTyped = {"txtGrid", "CboPrd", "CboUnit", "CboPack", "Fg(*,7)", "Fg(*,8)", "Fg(*,14)", "Fg(*,15)",
                     "LblNet"},
        .shownAfterSave = false,
        // A note built from links cannot be edited.
        .resaved = rejection,
        .rekeyed = {"SpFldDet", "LnkNew2"}};
}

FrmOpStkWIP& OpStk(Form& f) { return dynamic_cast<FrmOpStkWIP&>(f); }

// The opening stock of every product, of the store or of a party: a line with
// a second unit and one without, shown again by Show.
DocCase OpeningStockCase(const char* name, bool party) {
    // There is no number to find the sheet by: the save leaves the window open and Show reads the
    // stored rows again. Reload therefore stays in the same window, and edit has nothing to do.
    return {.name = name,
            .enter = [=](RoundTrip& t) -> Form& {
                const long kg = t.co.addUnit("Kgs");
                // The first product gets a second unit at 2.5 to the first, and the product added
                // below has none. One sheet thus covers both kinds of line.
                t.co.exec(RoundTrip::Mst(), "UPDATE PrdMst SET Unit2Id = ?, UnitConv = 2.5 WHERE PrdId = ?",
                          {kg, t.bolt});
                t.co.exec(RoundTrip::Mst(), "UPDATE ActMst SET ActUsrCode1 = 'A01' WHERE ActId = ?",
                          {t.customer});
                const long nut = t.co.addProduct("NUT", t.unit);
                t.co.exec(RoundTrip::Mst(), "UPDATE PrdMst SET PrdCode = 'P02' WHERE PrdId = ?", {nut});
                t.user.menu(*MainWindow().Menu(party ? "mnuOpStkPrty1" : "mnuOpStkStore1"));
                FrmOpStkWIP& f = OpStk(*ActiveForm());
                // For a party the account is entered and its box left before Show, which lists the
                // stock of that party. For the store there is nothing to choose.
                if (party) {
                    t.user.type(f.TxtParty, "A01");
                    t.user.focus(f.cboMnGrp);
                }
                t.user.click(f.cmdShow);
                const auto line = [&](int row, const std::string& code, const std::string& qty,
                                      const std::string& rate) {
                    t.user.cell(f.Fg, row, FrmOpStkWIP::colCode);
                    t.user.keys(code + "\r");
                    t.user.cell(f.Fg, row, FrmOpStkWIP::colQty);
                    t.user.keys(qty + "\r");
                    t.user.cell(f.Fg, row, FrmOpStkWIP::colRate);
                    t.user.keys(rate + "\r");
                };
                // 10 in the first unit are 25 in the second, and at 12.5 they come to 125.00. The
                // second line adds 3 x 2 = 6, so the total is 131.00.
                line(1, "P01", "10", "12.5");
                line(2, "P02", "3", "2");
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    t.co.expectMsg("Records Saved.");
                    t.user.click(OpStk(f).CmdSave);
                },
            .reload = [](RoundTrip& t, Form& f) -> Form& {
                // Show replaces what is on the sheet by what is in the file, so the figures
                // compared are the stored ones.
                t.user.click(OpStk(f).cmdShow);
                return f;
            },
            .edit = [](RoundTrip&, Form&) {},
            .proof = {{"Fg(1,5)", "25"}, {"Fg(1,8)", "125.00"}, {"LblTotAmt", "131.00"}},
            // The stored rows' keys are filled by Show; the lists are the cells' editors.
            .notTyped = {"txtGrid", "cmbPrd", "CmbUnit", "Fg(*,11)"},
            .shownAfterSave = false};
}

StockAdjustWindow& Adj(Form& f) { return dynamic_cast<StockAdjustWindow&>(f); }

// An excess or shortage of two lines with units and rates typed over the proposed ones.
DocCase StockAdjustCase(const char* name, const char* item) {
    // Excess and shortage are the same window behind two menu items; the item is all that differs.
    const auto open = [=](RoundTrip& t) -> StockAdjustWindow& {
        t.user.menu(*MainWindow().Menu(item));
        return Adj(*ActiveForm());
    };
    // Sets prefix and number straight into the boxes and leaves each by the Tab key. The question
    // for a new record follows the prefix, so it is queued after the text and only for a new
    // document.
    const auto number = [](RoundTrip& t, StockAdjustWindow& f, const std::string& no, bool added) {
        t.user.focus(f.TxtDocPrefix);
        f.TxtDocPrefix.SetText("AD");
        t.user.press(vbKeyTab);
        if (added) t.co.expectMsg("Do you want to add new record?", vbYes);
        t.user.focus(f.txtDocNo);
        f.txtDocNo.SetText(no);
        t.user.press(vbKeyTab);
    };
    return {.name = name,
            .enter = [=](RoundTrip& t) -> Form& {
                // The products bring the rates 12.5 and 4 that the window proposes. The first is
                // typed over by 12.75, so a line that fell back to the proposal would be noticed.
                t.PurProduct("B1", 12.5);
                t.PurProduct("N1", 4);
                t.co.addUnit("Box");
                StockAdjustWindow& f = open(t);
                number(t, f, "1", true);
                t.user.date(f.dtpDate, kv::Date::FromYmd(2024, 6, 3));
                const auto keys = [&](int row, int col, const std::string& text) {
                    t.user.cell(f.Fg, row, col);
                    t.user.keys(text);
                };
                keys(1, StockAdjustWindow::colCode, "B1\r");
                keys(1, StockAdjustWindow::colQty, "3\r");
                // 3 at 12.75 make the 38.25 expected in column 6; at the proposed rate it would be
                // 37.50.
                keys(1, StockAdjustWindow::colRate, "12.75\r");
                keys(2, StockAdjustWindow::colCode, "N1\r");
                keys(2, StockAdjustWindow::colQty, "2\r");
                // The unit is changed from the product's own to the second one made above. The
                // proof checks that the line keeps it.
                keys(2, StockAdjustWindow::colUnit, "Box\r");
                return f;
            },
            .save =
                [](RoundTrip& t, Form& f) {
                    t.co.expectMsg("Record Saved.");
                    t.user.click(Adj(f).CmdSave);
                },
            .reload = [=](RoundTrip& t, Form& shown) -> Form& {
                t.co.expectMsg("Are you sure to Quit?", vbYes);
                t.user.click(Adj(shown).cmdClose);
                StockAdjustWindow& f = open(t);
                // The same prefix and number as at entry, this time without the question, as the
                // record exists.
                number(t, f, "1", false);
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(Adj(f).CmdEdit);
                },
            .proof = {{"Fg(1,6)", "38.25"}, {"Fg(2,4)", "Box"}},
            .notTyped = {"txtGrid", "cmbPrd", "cmbUnit"},
            .shownAfterSave = false};
}

frmSO& So(Form& f) { return dynamic_cast<frmSO&>(f); }

// A sales order of two lines with duty, a term and an extra value, shown
// again by its number and saved again through Edit.
DocCase SalesOrderCase() {
    // Selects the whole text before typing, so the keys replace what the box held, and leaves it
    // by Tab. In this window the codes and the number are taken in on leaving.
    const auto leave = [](RoundTrip& t, EditBase& box, const std::string& text) {
        t.user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        t.user.keys(text);
        t.user.press(vbKeyTab);
    };
    // The window is fetched by name after the menu, not as the active form.
    const auto open = [](RoundTrip& t) -> frmSO& {
        t.user.menu(*MainWindow().Menu("mnuSO2"));
        return So(GetForm("frmSO"));
    };
    return {.name = "SalesOrder",
            .enter = [=](RoundTrip& t) -> Form& {
                t.co.exec(RoundTrip::Mst(), "UPDATE ActMst SET ActUsrCode1 = 'A01' WHERE ActId = ?",
                          {t.customer});
                // A duty of 10 % from a date well before the order, so it applies on the order's
                // day.
                t.co.exec(RoundTrip::Mst(),
                          "INSERT INTO PrdTax (PrdTaxId, NewID, PrdId, PrdTaxDate, TaxId, PrdTaxRate) VALUES "
                          "(1, 1, ?, '2020-01-01', 1, 10)",
                          {t.bolt});
                t.co.exec(RoundTrip::Mst(), "INSERT INTO TermMst (TermId, TermName) VALUES (1, 'Delivery')");
                t.co.exec(RoundTrip::Mst(), "DELETE FROM SpFldMst");  // the test's own fields alone
                // Defined for orders (type 2, kind 1); the value is typed into the one row that
                // this gives the extra grid.
                t.co.exec(RoundTrip::Mst(),
                          "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, "
                          "SpFldValid) VALUES (1, 1, '2', 1, 'Place', '0')");
                frmSO& f = open(t);
                leave(t, f.TxtDocPrefix, "SO");
                t.co.expectMsg("Do you want to add new Sales Order?", vbYes);
                leave(t, f.TxtDocNo, "1");
                // A day of the open year: one outside it would be moved, with a notice.
                t.user.date(f.DTPOrder, kv::Date::FromYmd(2024, 6, 3));
                leave(t, f.TxtParty, "A01");
                leave(t, f.CboCustomer, "ACME TRADERS");
                // No quantity is typed. The proof's net is (100 + 12.5) with 10 % duty, 123.75, so
                // each line counts as one piece; the duty on the first is 10.00.
                for (const auto& [row, rate] : {std::pair{1, "100"}, std::pair{2, "12.5"}}) {
                    t.user.cell(f.fg, row, frmSO::cCode);
                    t.user.keys("P01\r");
                    t.user.cell(f.fg, row, frmSO::cRate);
                    t.user.keys(std::string(rate) + "\r");
                }
                t.user.cell(f.fgTerm, 1, frmSO::tName);
                // The return after the term's name leads to its text, so both are typed in one
                // run.
                t.user.keys("Delivery\rex works\r");
                t.user.cell(f.fgExtra, 1, frmSO::xValue);
                t.user.keys("Pune\r");
                return f;
            },
            .save = [](RoundTrip& t, Form& f) { t.user.click(So(f).cmdSave); },
            .reload = [=](RoundTrip& t, Form& shown) -> Form& {
                t.co.expectMsg("Are you sure to Quit?", vbYes);
                t.user.click(So(shown).cmdClose);
                frmSO& f = open(t);
                // Prefix and number are entered as for a new order. Since the number exists, the
                // order is shown and no question is queued.
                leave(t, f.TxtDocPrefix, "SO");
                leave(t, f.TxtDocNo, "1");
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(So(f).cmdEdit);
                },
            .proof = {{"fg(1,12)", "10.00"}, {"LblNetAmt1", "123.75"}, {"fgTerm(1,2)", "ex works"}},
            .notTyped = {"txtGrid", "txtValue", "CboPrd", "cmbPrdCode", "CboUnit", "CboTax", "CboTerm",
                         "TxtExtra"},
            .shownAfterSave = false,
            .rekeyed = {"SPOrdDet", "SPOrdTerm", "SpFldDet", "LnkNew2"}};
}

// A delivery schedule of an open sales order of three lines under two
// definitions: a line of each type, periods on two of them, the third never
// planned; found again by the schedule search and saved again through Edit.
DocCase ScheduleCase() {
    // The window class serves more than one form, so it is fetched by the name of the one for
    // sales orders.
    const auto open = [](RoundTrip& t) -> ScheduleWindow& {
        t.user.menu(*MainWindow().Menu("mnuSOSch2"));
        return dynamic_cast<ScheduleWindow&>(GetForm("frmSOSch"));
    };
    const auto sch = [](Form& f) -> ScheduleWindow& { return dynamic_cast<ScheduleWindow&>(f); };
    return {
        .name = "SalesOrderSchedule",
        .enter = [=](RoundTrip& t) -> Form& {
            // Two definitions lead from the sales order to further kinds, 161 and 128, and differ
            // in their BaseEdit value. The schedule is offered under both.
            t.co.exec(RoundTrip::Mst(),
                      "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) "
                      "VALUES (1, 1, '2', 1, '1', 161, '1'), (2, 1, '2', 1, '1', 128, '1')");
            t.co.exec(
                RoundTrip::Trn(),
                "INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, SttsId, "
                "OrdType, OrdIsOpen) VALUES (5, 'SO', 1, 1, ?, 1, '2024-06-03', ?, '1', '1', '1')",
                {Ctx().intOldId, t.customer});
            // Three lines of the same product with different rates and the keys 51 to 53, so the
            // lines can be told apart only by their place and key.
            t.co.exec(RoundTrip::Trn(),
                      "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, Rate) VALUES "
                      "(51, 5, 1, ?, -1, 100), (52, 5, 2, ?, -1, 12.5), (53, 5, 3, ?, -1, 8)",
                      {t.bolt, t.bolt, t.bolt});
            ScheduleWindow& f = open(t);
            t.user.click(f.cmdNew);
            // The order picker is modal: its handler is set before the button is clicked and takes
            // the first order, the only one there.
            t.co.dialogs.onModal("frmSrchOrder", [&t](Form& picker) {
                t.user.click(dynamic_cast<OrderPicker&>(picker).cmdDoc(0));
            });
            t.user.click(f.CmdSO);
            t.user.date(f.DTPShedule, kv::Date::FromYmd(2024, 6, 5));
            // The range runs from the order's date to the end of August and so covers all the
            // periods entered below. These two pickers are set directly and not through the user.
            f.DTPFrDt.SetValue(kv::Date::FromYmd(2024, 6, 3));
            f.DTPToDt.SetValue(kv::Date::FromYmd(2024, 8, 31));
            for (const auto& [row, type] : {std::pair{1, "Annual"}, {2, "Monthly"}, {3, "Daily"}}) {
                t.user.cell(f.Fg, row, ScheduleWindow::cType);
                t.user.keys(std::string(type) + "\r");
            }
            // Enters one period: the month, the two dates and the quantity, going from cell to
            // cell by returns.
            const auto period = [&](int row, const char* month, kv::Date from, kv::Date to, const char* qty) {
                t.user.cell(f.fgSch, row, ScheduleWindow::pMonth);
                t.user.keys(std::string(month) + "\r");
                for (kv::Date d : {from, to}) {
                    // A key typed on the cell brings up the date editor; what is typed does not
                    // matter, because the date is then set in the picker. Return takes it over and
                    // moves on, so the loop needs no click for the second date.
                    t.user.keys("x");
                    t.user.date(f.DTPFrTo, d);
                    t.user.press(vbKeyReturn);
                }
                t.user.keys(std::string(qty) + "\r");
            };
            t.user.cell(f.Fg, 1, ScheduleWindow::cCode);
            // F3 goes from the order's line to its periods, and the same key leads back after
            // them. Each line has to be chosen before the key, as the period grid is that of the
            // current line.
            t.user.press(vbKeyF3);
            period(1, "June", kv::Date::FromYmd(2024, 6, 10), kv::Date::FromYmd(2024, 6, 30), "12");
            t.user.press(vbKeyF3);
            t.user.cell(f.Fg, 2, ScheduleWindow::cCode);
            t.user.press(vbKeyF3);
            period(1, "July", kv::Date::FromYmd(2024, 7, 1), kv::Date::FromYmd(2024, 7, 15), "4");
            // With the 4 of July this makes 10.5, the sum the proof expects on the second line.
            period(2, "August", kv::Date::FromYmd(2024, 8, 1), kv::Date::FromYmd(2024, 8, 31), "6.5");
            t.user.press(vbKeyF3);
            t.user.focus(f.txtRemarks);
            t.user.keys("by road");
            // Going back to the first line makes the period grid show that line's periods, as
            // after the reload. Otherwise the two readings would compare the periods of different
            // lines.
            t.user.cell(f.Fg, 1, ScheduleWindow::cCode);
            return f;
        },
        .save = [=](RoundTrip& t, Form& f) { t.user.click(sch(f).cmdSave); },
        .reload = [=](RoundTrip& t, Form& shown) -> Form& {
            t.co.expectMsg("Are you sure to Quit?", vbYes);
            t.user.click(sch(shown).cmdClose);
            ScheduleWindow& f = open(t);
            // The search for schedules is answered in the same way as the one for orders: its
            // window has another name but the same class.
            t.co.dialogs.onModal("frmSearchSch", [&t](Form& picker) {
                t.user.click(dynamic_cast<OrderPicker&>(picker).cmdDoc(0));
            });
            t.user.click(f.cmdSearch);
            return f;
        },
        .edit =
            [=](RoundTrip& t, Form& f) {
                t.EditPassword();
                t.user.click(sch(f).cmdEdit);
            },
        .proof = {{"Fg(1,3)", "Annual"}, {"Fg(2,4)", "10.5"}, {"Fg(3,4)", "1"}, {"fgSch(1,4)", "12"}},
        .notTyped = {"CboSch", "CboMonth", "txtSGrid", "DTPFrTo"},
        .shownAfterSave = false,
        .rekeyed = {"SPOrdSchD", "PrdSch", "LnkNew2"}};
}

// A trading purchase voucher of a dealer with both discounts, VAT, surcharge
// and turnover tax, shown again by its number and saved again through Edit.
FrmPurchase& TrdPurOpen(RoundTrip& t) {
    // Also used by the sales invoice case, which needs a saved purchase first.
    t.user.menu(*MainWindow().Menu("mnuPurExTrd2"));
    return dynamic_cast<FrmPurchase&>(*ActiveForm());
}
// Replaces the whole text of the box and leaves it, so that a figure put there by the window is
// not added to.
void TrdBox(RoundTrip& t, EditBase& box, const std::string& text) {
    t.user.focus(box);
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
    t.user.keys(text);
    t.user.press(vbKeyTab);
}
FrmPurchase& TrdPurEnter(RoundTrip& t) {
    using namespace trading::pcol;
    FrmPurchase& f = TrdPurOpen(t);
    t.user.type(f.TxtDocPrefix, "RG");
    t.co.expectMsg("Do you want to add new purchase voucher?", vbYes);
    // The prefix is typed before New is clicked; the question comes with the click.
    t.user.click(f.CmdNew);
    TrdBox(t, f.TxtParty, "S01");
    TrdBox(t, f.TxtBillNo, "B-9");
    // 10 x 25.40 is 254.00; less 10 % it is 228.60, and less 5 % of that 217.17. Excise of 3.24
    // apiece is 32.40, with the cesses of 2 % and 1 % on it 33.37. Together 250.54, and with 4 %
    // tax the 260.56 expected in column 14.
    for (const auto& [col, text] : std::initializer_list<std::pair<int, const char*>>{{kPrdCode, "T01"},
                                                                                      {kQty, "10"},
                                                                                      {kRate, "25.40"},
                                                                                      {kDisc1Rate, "10"},
                                                                                      {kDisc2Rate, "5"},
                                                                                      {kTaxRate, "4"},
                                                                                      {kExPerUnit, "3.24"},
                                                                                      {kECessRate, "2"},
                                                                                      {kHECessRate, "1"}}) {
        t.user.cell(f.Fg, 1, col);
        t.user.keys(std::string(text) + "\r");
    }
    // A tax kept needs its kind: a line without one shows no tax again.
    t.user.cell(f.Fg, 1, kTaxType);
    // The blank brings up the list in the cell, and the return puts the chosen kind into it.
    t.user.keys(" ");
    t.user.choose(f.cmbPrdTax, "URD");
    t.user.keys("\r");
    // The footer works on the line's 260.56: less 2 % it is 255.35, and 12 % of that is the 30.64
    // expected in TxtSTaxVal.
    TrdBox(t, f.TxtDiscRate, "2");
    TrdBox(t, f.TxtSTaxRate, "12");
    TrdBox(t, f.TxtSurRate, "10");
    TrdBox(t, f.TxtTOTRate, "1");
    return f;
}
DocCase TradingPurchaseCase() {
    return {.name = "TradingPurchaseVoucher",
            .enter = [](RoundTrip& t) -> Form& {
                // The rate of 0 means that the voucher's 25.40 can only be the typed one.
                t.PurProduct("T01", 0);
                return TrdPurEnter(t);
            },
            .save = [](RoundTrip& t, Form& f) { t.user.click(dynamic_cast<FrmPurchase&>(f).CmdSave); },
            .reload = [](RoundTrip& t, Form& shown) -> Form& {
                t.user.click(dynamic_cast<FrmPurchase&>(shown).cmdClose);
                FrmPurchase& f = TrdPurOpen(t);
                t.user.type(f.TxtDocPrefix, "RG");
                t.user.type(f.TxtDocNo, "1");
                // Going to the search button leaves the number box, and no click follows. Prefix
                // and number must both be in place by then.
                t.user.focus(f.CmdSearch);
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(dynamic_cast<FrmPurchase&>(f).CmdEdit);
                },
            .proof = {{"Fg(1,14)", "260.56"}, {"TxtSTaxVal", "30.64"}, {"Fg(1,11)", "URD"}},
            .notTyped = {"txtGrid", "cmbPrd", "CmbUnits", "cmbPrdTax", "cmbMfr", "CmbSalesTaxType"},
            .shownAfterSave = false};
}

// A trading sales invoice of one line drawn from that voucher's batch, with
// a discount and VAT, rounded.
DocCase TradingSalesCase() {
    // Purchase and sale have different windows with the same way of being opened; only the
    // purchase has it as a function of its own.
    const auto open = [](RoundTrip& t) -> FrmSales& {
        t.user.menu(*MainWindow().Menu("mnuSalExTrd2"));
        return dynamic_cast<FrmSales&>(*ActiveForm());
    };
    return {.name = "TradingSalesInvoice",
            .enter = [=](RoundTrip& t) -> Form& {
                using namespace trading::scol;
                // The sale draws on a batch, so a purchase voucher is entered, saved and closed
                // first. Its prefix and number, RG and 1, give the RG1 that the proof looks for on
                // the sales line.
                t.PurProduct("T01", 0);
                FrmPurchase& p = TrdPurEnter(t);
                t.user.click(p.CmdSave);
                t.user.click(p.cmdClose);
                FrmSales& f = open(t);
                t.user.type(f.TxtDocPrefix, "S");
                t.co.expectMsg("Do you want to add new sales invoice?", vbYes);
                t.user.click(f.CmdNew);
                TrdBox(t, f.TxtParty, "S01");
                // The picker of batches opens when the product's code is entered. OK takes the
                // batch it stands on; with one voucher there is only one.
                t.dialogs.onModal("frmPrdNoQty", [&t](Form& picker) {
                    t.user.click(dynamic_cast<frmPrdNoQty&>(picker).cmdOk);
                });
                t.user.cell(f.Fg, 1, kPrdCode);
                t.user.keys("T01\r");
                // 4 are sold out of the 10 bought, so the batch covers the line.
                for (const auto& [col, text] : std::initializer_list<std::pair<int, const char*>>{
                         {kQty, "4"}, {kRate, "100.3"}, {kDisc1Rate, "5"}, {kTaxRate, "4"}}) {
                    t.user.cell(f.Fg, 1, col);
                    t.user.keys(std::string(text) + "\r");
                }
                t.user.cell(f.Fg, 1, kTaxType);
                t.user.keys(" ");
                // The tax kind is chosen from the list as on the purchase line, where a tax
                // without a kind would not be shown again.
                t.user.choose(f.cmbPrdTax, "URD");
                t.user.keys("\r");
                TrdBox(t, f.TxtDiscRate, "10");
                TrdBox(t, f.TxtSTaxRate, "4");
                return f;
            },
            .save = [](RoundTrip& t, Form& f) { t.user.click(dynamic_cast<FrmSales&>(f).CmdSave); },
            .reload = [=](RoundTrip& t, Form& shown) -> Form& {
                t.user.click(dynamic_cast<FrmSales&>(shown).cmdClose);
                FrmSales& f = open(t);
                // The invoice is the first under the prefix S, and leaving the number box for the
                // search button brings it up.
                t.user.type(f.TxtDocPrefix, "S");
                t.user.type(f.TxtDocNo, "1");
                t.user.focus(f.CmdSearch);
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(dynamic_cast<FrmSales&>(f).CmdEdit);
                },
            .proof = {{"Fg(1,24)", "RG1"}},
            .notTyped = {"txtGrid", "cmbPrd", "cmbUnits", "CboPack", "cmbPrdTax", "CmbSalesTaxType",
                         "DTPIsuTime", "DTPRemTime", "Fg(1,28)"},
            .shownAfterSave = false,
            .rekeyed = {"PrdEntDet"}};
}

frmPO& Po(Form& f) { return dynamic_cast<frmPO&>(f); }

// A purchase order of two lines, one packed with cesses, duty as service tax
// and a remark, the other under CST, with a term and an extra value, offered
// under a definition; shown again by its number and saved again through Edit.
DocCase PurchaseOrderCase() {
    // Replaces the box's text and leaves it by Tab, the step on which prefix, number and party are
    // taken in.
    const auto leave = [](RoundTrip& t, EditBase& box, const std::string& text) {
        t.user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        t.user.keys(text);
        t.user.press(vbKeyTab);
    };
    const auto open = [](RoundTrip& t) -> frmPO& {
        t.user.menu(*MainWindow().Menu("mnuPO2"));
        return Po(GetForm("frmPO"));
    };
    return {
        .name = "PurchaseOrder",
        .enter = [=](RoundTrip& t) -> Form& {
            // The window's definition is written before the menu is chosen. The key 1 is free, as
            // this case does not open the purchase invoice.
            t.co.exec(RoundTrip::Set(),
                      "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (1, 1, ?, "
                      "'mnuPurOrd1', 'frmPO')",
                      {Ctx().intOldId});
            t.co.exec(RoundTrip::Mst(), "UPDATE ActMst SET ActUsrCode1 = 'A01' WHERE ActId = ?",
                      {t.customer});
            // Four taxes on the product from a date before the order, each with its own TaxId, so
            // that the window can propose rates for the line.
            t.co.exec(RoundTrip::Mst(),
                      "INSERT INTO PrdTax (PrdTaxId, NewID, PrdId, PrdTaxDate, TaxId, PrdTaxRate) VALUES "
                      "(1, 1, ?, '2020-01-01', 1, 10), (2, 1, ?, '2020-01-01', 2, 4), "
                      "(3, 1, ?, '2020-01-01', 3, 2), (4, 1, ?, '2020-01-01', 7, 2)",
                      {t.bolt, t.bolt, t.bolt, t.bolt});
            // With a definition leading onwards the saved order is offered to the next kind, which
            // adds the link rows to the comparison.
            t.co.exec(RoundTrip::Mst(),
                      "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) "
                      "VALUES (1, 1, '2', 2, '1', 128, '3')");
            t.co.exec(RoundTrip::Mst(), "INSERT INTO TermMst (TermId, TermName) VALUES (1, 'Delivery')");
            t.co.exec(RoundTrip::Mst(), "DELETE FROM SpFldMst");  // the test's own fields alone
            t.co.exec(RoundTrip::Mst(),
                      "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, "
                      "SpFldValid) VALUES (1, 1, '2', 2, 'Place', '0')");
            frmPO& f = open(t);
            leave(t, f.TxtDocPrefix, "PO");
            t.co.expectMsg("Do you want to add new Purchase Order?", vbYes);
            leave(t, f.TxtDocNo, "1");
            t.user.date(f.DTPOrder, kv::Date::FromYmd(2024, 6, 3));
            leave(t, f.TxtParty, "A01");
            const auto cell = [&](int row, int col, const std::string& text) {
                t.user.cell(f.fg, row, col);
                t.user.keys(text + "\r");
            };
            cell(1, frmPO::cCode, "P01");
            cell(1, frmPO::pRate, "100");
            cell(1, frmPO::pPackRate, "5");
            // A blank opens the list in the cell, the item is set by its index and the return
            // takes it over. The index counts from 0, so 1 is the second item.
            const auto choose = [&](int row, int col, ComboBox& list, int index) {
                t.user.cell(f.fg, row, col);
                t.user.keys(" ");
                list.SetListIndex(index);
                t.user.keys("\r");
            };
            // The second item of the duty list is the ST that the proof expects in column 11.
            choose(1, frmPO::pDutyKind, f.CmbEDST, 1);
            cell(1, frmPO::pECRate, "2");
            cell(1, frmPO::pRemark, "urgent");
            cell(2, frmPO::cCode, "P01");
            cell(2, frmPO::pRate, "12.5");
            // The second item of the tax list is the CST of column 18. Only this line has it, so a
            // kind shown on the wrong line would be noticed.
            choose(2, frmPO::pTaxType, f.CboTax, 1);
            t.user.cell(f.fgTerm, 1, frmPO::tName);
            t.user.keys("Delivery\rex works\r");
            t.user.cell(f.fgExtra, 1, frmPO::xValue);
            t.user.keys("Pune\r");
            return f;
        },
        .save = [](RoundTrip& t, Form& f) { t.user.click(Po(f).cmdSave); },
        .reload = [=](RoundTrip& t, Form& shown) -> Form& {
            t.co.expectMsg("Are you sure to Quit?", vbYes);
            t.user.click(Po(shown).cmdClose);
            frmPO& f = open(t);
            // The same two steps as for a new order. The number now exists, so the order is loaded
            // without a question.
            leave(t, f.TxtDocPrefix, "PO");
            leave(t, f.TxtDocNo, "1");
            return f;
        },
        .edit =
            [](RoundTrip& t, Form& f) {
                t.EditPassword();
                t.user.click(Po(f).cmdEdit);
            },
        .proof = {{"fg(1,9)", "5.00"},
                  {"fg(1,11)", "ST"},
                  {"fg(1,30)", "urgent"},
                  {"fg(2,18)", "CST"},
                  {"fgTerm(1,2)", "ex works"},
                  {"fgExtra(1,2)", "Pune"}},
        .notTyped = {"txtGrid", "txtValue", "CboPrd", "cmbPrdCode", "CboUnit", "CboTax", "CmbEDST", "CboTerm",
                     "TxtExtra"},
        .shownAfterSave = false,
        .rekeyed = {"SPOrdDet", "SPOrdTerm", "SpFldDet", "LnkNew2"}};
}

// A quotation with a URD line of discount and tax values, a plain line and
// three terms, shown again by its number and saved again through Edit.
DocCase QuotationCase() {
    // Selects all, types and tabs on, so a box that already holds a text gets the new one in its
    // place.
    const auto leave = [](RoundTrip& t, EditBase& box, const std::string& text) {
        t.user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        t.user.keys(text);
        t.user.press(vbKeyTab);
    };
    const auto open = [](RoundTrip& t) -> frmQuatation& {
        t.user.menu(*MainWindow().Menu("mnuQuot2"));
        return dynamic_cast<frmQuatation&>(GetForm("frmQuatation"));
    };
    return {.name = "Quotation",
            .enter = [=](RoundTrip& t) -> Form& {
                t.co.exec(RoundTrip::Mst(), "UPDATE ActMst SET ActUsrCode1 = 'A01' WHERE ActId = ?",
                          {t.customer});
                // Two terms for three rows: one of them is used twice below, so the rows cannot be
                // told apart by the term alone.
                t.co.exec(RoundTrip::Mst(),
                          "INSERT INTO TermMst (TermId, TermName) VALUES (1, 'Delivery'), (2, 'Payment')");
                frmQuatation& f = open(t);
                leave(t, f.TxtDocPrefix, "Q");
                t.co.expectMsg("Do you want to add new Quotation?", vbYes);
                leave(t, f.TxtDocNo, "1");
                leave(t, f.TxtParty, "A01");
                leave(t, f.TxtBillNo, "Enq 4");
                leave(t, f.txtRmk, "a month");
                const auto cell = [&](int row, int col, const std::string& typed) {
                    t.user.cell(f.Fg, row, col);
                    t.user.keys(typed + "\r");
                };
                // 4 x 250 less 50 is 950, and the tax of 45 on it is 4.74 %, the rate expected in
                // column 10. The tax is typed as a value, so the rate is the derived figure.
                cell(1, frmQuatation::cCode, "P01");
                cell(1, frmQuatation::cQty, "4");
                cell(1, frmQuatation::cRate, "250");
                cell(1, frmQuatation::cDiscVal, "50");
                cell(1, frmQuatation::cTaxVal, "45");
                t.user.cell(f.Fg, 1, frmQuatation::cTaxType);
                t.user.keys(" ");
                // The fifth item of the list is the URD that the proof looks for. It is set by
                // index while the list stands over the cell.
                f.cmbPrdTax.SetListIndex(4);
                t.user.keys("\r");
                cell(2, frmQuatation::cCode, "P01");
                // 2.5 x 12.5 adds 31.25 to the 995 of the first line, which gives the 1026.25 of
                // LblNet.
                cell(2, frmQuatation::cQty, "2.5");
                cell(2, frmQuatation::cRate, "12.5");
                // The same term stands on the first and the third row with different texts, and
                // the second text holds an apostrophe. Merged rows or a text pasted into SQL
                // without quoting would show here.
                for (const auto& [row, term, value] :
                     {std::tuple{1, "Delivery", "ex works"}, std::tuple{2, "Payment", "Ram's 30 days"},
                      std::tuple{3, "Delivery", "by road"}}) {
                    t.user.cell(f.fgTerm, row, frmQuatation::tName);
                    t.user.keys(std::string(term) + "\r");
                    t.user.cell(f.fgTerm, row, frmQuatation::tValue);
                    t.user.keys(std::string(value) + "\r");
                }
                return f;
            },
            .save = [](RoundTrip& t, Form& f) { t.user.click(dynamic_cast<frmQuatation&>(f).CmdSave); },
            .reload = [=](RoundTrip& t, Form& shown) -> Form& {
                t.user.click(dynamic_cast<frmQuatation&>(shown).CmdClose);
                frmQuatation& f = open(t);
                leave(t, f.TxtDocPrefix, "Q");
                leave(t, f.TxtDocNo, "1");
                return f;
            },
            .edit =
                [](RoundTrip& t, Form& f) {
                    t.EditPassword();
                    t.user.click(dynamic_cast<frmQuatation&>(f).CmdEdit);
                },
            .proof = {{"Fg(1,9)", "URD"},
                      {"Fg(1,10)", "4.74"},
                      {"Fg(2,3)", "2.5"},
                      {"LblNet", "1026.25"},
                      {"fgTerm(2,2)", "Ram's 30 days"}},
            .notTyped = {"txtGrid", "txtValue", "cmbPrd", "cmbUnit", "cmbPrdTax", "cmbTerm"},
            .shownAfterSave = false,
            .rekeyed = {"SPDet", "SPTerm"}};
}

// GoogleTest calls this when it registers the tests, before any fixture exists. The case functions
// may therefore only be built here; whatever touches the company or a window belongs inside the
// lambdas.
std::vector<DocCase> Cases() {
    return {
        OpeningStockCase("OpeningStockOfTheStore", false),
        OpeningStockCase("OpeningStockWithAParty", true),
        // A tax typed on a line without a tax type is in the line's amount.
        PurCase("PurchaseLineTaxWithoutTaxType",
                [](RoundTrip& t, frmPur170EX& f) {
                    // 10 at 100 are 1000.00, and the 4 % typed on the line make it 1040.00 in the
                    // line as in the net.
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
                // The definition is there before the footer's VAT is typed, so the tax has a
                // ledger to be posted to.
                t.VatLedger(170);
                t.PurProduct("T21", 999.70);
                t.PurCell(f, 1, purchase::col::kPrdCode, "T21");
                t.PurCell(f, 1, purchase::col::kQty, "1");
                t.PurBox(f, f.TxtSTaxVal, "40");
            },
            {{"TxtSTaxVal", "40.00"}, {"TxtRound", "0.30"}, {"LblNet", "1000.00"}, {"optSTax", "selected"}}),
        // A footer VAT rate typed: its value and the 0.30 round-off come back as saved.
        PurCase(
            "PurchaseFooterVatRateAndRoundOff",
            [](RoundTrip& t, frmPur170EX& f) {
                t.VatLedger(170);
                t.PurProduct("T26", 999.70);
                t.PurCell(f, 1, purchase::col::kPrdCode, "T26");
                t.PurCell(f, 1, purchase::col::kQty, "1");
                // 4 % of 999.70 is 39.988, shown as 39.99. As in the case before, the net is the
                // 999.70 rounded to 1000.00.
                t.PurBox(f, f.TxtSTaxRate, "4");
            },
            {{"TxtSTaxRate", "4.00"}, {"TxtSTaxVal", "39.99"}, {"TxtRound", "0.30"}, {"LblNet", "1000.00"}}),
        // VAT in the lines, no footer rate: the option stays VAT.
        PurCase("PurchaseVatInTheLines",
                [](RoundTrip& t, frmPur170EX& f) {
                    t.PurProduct("T22", 100);
                    t.PurCell(f, 1, purchase::col::kPrdCode, "T22");
                    t.PurCell(f, 1, purchase::col::kQty, "10");
                    // The kind is entered before the rate; 5 % on 1000.00 give the 1050.00.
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
                    // Choosing C.S.T. brings a notice, which is queued before the click. The
                    // option comes first, since it clears two of the footer's figures.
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
                    // The product has a duty of 16 % of its own, while the footer is given 10. The
                    // proof expects 10.00 as the line's rate and 100.00 as its duty on 1000, so
                    // the footer's rate has to win over the product's.
                    t.PurProduct("T24", 100, true);
                    t.PurCell(f, 1, purchase::col::kPrdCode, "T24");
                    t.PurCell(f, 1, purchase::col::kQty, "10");
                    t.PurCell(f, 1, purchase::col::kStExc, "Excise");
                    t.PurBox(f, f.txtDutyRate, "10");
                    t.PurBox(f, f.TxtETRate, "2");
                    t.PurBox(f, f.TxtSTaxRate, "4");
                    t.PurBox(f, f.txtSurRate, "10");
                    t.PurBox(f, f.txtTOTRate, "1");
                },
                {{"Fg(1,16)", "100.00"},
                 {"Fg(1,15)", "10.00"},
                 {"txtSurRate", "10.00"},
                 {"txtTOTRate", "1.00"},
                 {"TxtETRate", "2.00"},
                 {"txtDutyRate", "10.00"}}),
        // The four kinds of sales bill.
        // VAT at 0 %, saved and shown again as VAT.
        SalesCase("SalesInvoice", "mnuSI2",
                  [](RoundTrip& t, frmSales165& f) { t.SalesLine(f, 1, "10", "100"); },
                  {{"LblNet", "1000.00"}, {"optSTax", "selected"}, {"TxtSTaxRate", "0.00"}}),
        SalesCase("SalesLabourCharges", "mnuSalLabour2",
                  [](RoundTrip& t, frmSales165& f) { t.SalesLine(f, 1, "10", "100"); },
                  {{"LblNet", "1000.00"}}),
        SalesCase("ProformaInvoice", "mnuPrInvoice2",
                  [](RoundTrip& t, frmSales165& f) { t.SalesLine(f, 1, "10", "100"); },
                  {{"LblNet", "1000.00"}}),
        SalesCase("SalesCommercial", "mnuSalCom2",
                  [](RoundTrip& t, frmSales165& f) { t.SalesLine(f, 1, "10", "100"); },
                  {{"LblNet", "1000.00"}}),
        // 1500 less 10 % plus 5 %.
        SalesCase("SalesDiscountRateAndAddOther", "mnuSI2",
                  [](RoundTrip& t, frmSales165& f) {
                      t.SalesLine(f, 1, "15", "100");
                      t.SalesBox(f, f.TxtDiscRate, "10");
                      // The 5 % are taken on what the discount leaves: 67.50 on 1350.00, not 75.00
                      // on 1500.
                      t.SalesBox(f, f.txtSurRate, "5");
                  },
                  {{"LblNet", "1417.50"}, {"TxtDiscVal", "150.00"}, {"lblSubTot1", "1350.00"}}),
        // A typed discount of 1.00 on a bill of 99,999.
        SalesCase("SalesTypedDiscountValue", "mnuSI2",
                  [](RoundTrip& t, frmSales165& f) {
                      t.SalesLine(f, 1, "1", "99999");
                      // The value is typed and the rate follows from it. 1 in 99,999 is about
                      // 0.001 %, so a discount worked out again from a rate with two decimals
                      // would be 0.
                      t.SalesBox(f, f.TxtDiscVal, "1");
                  },
                  {{"LblNet", "99998.00"}, {"TxtDiscVal", "1.00"}}),
        // A bank payment by cheque to an expense and a creditor with an open bill.
        FrameCase(
            "PaymentByCheque", "mnuPmtVchr2", "Voucher Saved.", true,
            [](RoundTrip& t, Form& form) {
                // The creditor's bill is 400 and the voucher pays 500, so the bill-wise window has
                // something to adjust and something left over. With the 250 of the expense the
                // total is 750.00.
                t.OpenPurchaseBill(1, 400);
                auto& f = dynamic_cast<frmPayVchrWP&>(form);
                t.user.type(f.txtActCode, "B1");
                t.user.press(vbKeyReturn);
                t.user.type(f.txtChqNo, "123456");
                t.user.date(f.dtpCheque, kv::Date::FromYmd(2024, 5, 9));
                t.VchrLine(f, 1, "R1", "250");
                t.VchrLine(f, 2, "K1", "500");
            },
            // The amount box of a kind that totals its lines is not shown.
            {{"lblTotal", "750.00"}, {"txtChqNo", "123456"}}, VoucherNotTyped({"txtAmt"})),
        // A receipt by a cheque drawn on another bank, against the customer's bill.
        FrameCase(
            "ReceiptByChequeDrawnOnABank", "mnuRctVchr2", nullptr, false,
            [](RoundTrip& t, Form& form) {
                // Runs with the receipt window already open: the bill is entered and its window
                // closed before the receipt is filled in. The 250 received is only part of the
                // 1000 billed.
                t.SavedSalesBill();
                auto& f = dynamic_cast<frmRecVchrWP&>(form);
                t.user.type(f.txtActCode, "B1");
                t.user.press(vbKeyReturn);
                t.user.type(f.txtChqNo, "004512");
                t.user.type(f.txtBnkCode, "CB");
                // The code of the drawing bank is looked up on Return, and the proof checks the
                // name found for it.
                t.user.press(vbKeyReturn);
                t.VchrLine(f, 1, "C1", "250");
            },
            {{"lblTotal", "250.00"}, {"cmbBnkName", "Canara Bank"}, {"cmbCrDr", "Debit"}},
            VoucherNotTyped({"txtAmt"})),
        // Cash counted into the bank by its notes; the reload lists the notes counted.
        FrameCase("CashDepositWithNotes", "mnuCsDepEnt2", "Voucher Saved.", true,
                  [](RoundTrip& t, Form& form) {
                      auto& f = dynamic_cast<frmCashDep&>(form);
                      t.user.type(f.txtBnkCode, "B1");
                      t.user.press(vbKeyReturn);
                      t.user.type(f.txtAmt, "1312.50");
                      // Row 2 counts 2 notes of 500, row 3 makes up 300 with 3 notes, and row 10
                      // takes 12.5 in coins: 1000 + 300 + 12.50 are the 1312.50 typed as the
                      // amount. The reload shows only the counted kinds, so the coins move from
                      // row 10 to row 3 and the whole grid is left out of the comparison.
                      for (const auto& [row, nos] : {std::pair{2, "2"}, {3, "3"}, {10, "12.5"}}) {
                          t.user.cell(f.Fg, row, frmCashDep::colNos);
                          t.user.keys(std::string(nos) + "\r");
                      }
                  },
                  {{"Fg(1,1)", "500"}, {"Fg(1,3)", "1000.00"}, {"Fg(3,1)", "Coins"}, {"lblTotal", "1312.50"}},
                  {"txtGrid", "lblBalance", "Fg(*"}, {"File4"}),
        FrameCase("CashWithdrawalByCheque", "mnuCsWithEnt2", "Voucher Saved.", true,
                  [](RoundTrip& t, Form& form) {
                      auto& f = dynamic_cast<frmCashWi&>(form);
                      // The account is found by the bank's code B1, and the proof checks the name
                      // that belongs to it.
                      t.user.type(f.txtBnkCode, "B1");
                      t.user.press(vbKeyReturn);
                      t.user.type(f.txtAmt, "500");
                      t.user.type(f.txtChq, "1001");
                  },
                  {{"txtAmt", "500.00"}, {"txtChq", "1001"}, {"cmbBnkName", "State Bank"}}, {"lblBalance"}),
        HundiCase(),
        PayAdviceCase(),
        OpeningBalancesCase(),
        // 10 x 100 with add other 5 % under C.S.T.
        SalesCase("SalesAddOtherUnderCst", "mnuSI2",
                  [](RoundTrip& t, frmSales165& f) {
                      t.SalesLine(f, 1, "10", "100");
                      // The notice of this option is queued here as in the purchase case; 5 % on
                      // 1000 then give the 50.00 of txtSurVal.
                      t.co.expectMsg("By Selecting this option will make TOT & SurCharge zero.");
                      t.user.click(f.optCST);
                      t.SalesBox(f, f.txtSurRate, "5");
                  },
                  {{"LblNet", "1050.00"}, {"txtSurVal", "50.00"}, {"optCST", "selected"}}),
        // Excise on the MRP less the party's own 40 % (the settings' is 25 %):
        // 10 x 50 plus 10 % of 10 x 60.
        SalesCase(
            "SalesPartysMrpAbatement", "mnuSI2",
            [](RoundTrip& t, frmSales165& f) {
                // No sales rate is typed; the 50 comes from the rate row that the seed writes.
                // Code, quantity and duty rate are each entered by a click of their own.
                t.user.cell(f.Fg, 1, sales::col::kPrdCode);
                t.user.keys("p01\r");
                t.user.cell(f.Fg, 1, sales::col::kQty);
                t.user.keys("10\r");
                t.user.cell(f.Fg, 1, sales::col::kExRate);
                t.user.keys("10\r");
            },
            {{"LblNet", "560.00"}, {"Fg(1,13)", "600.00"}}, {},
            [](RoundTrip& t) {
                // The settings are one character each in a text of 50, counted from 0, so the last
                // one has the index 49. All others stay at 0.
                std::string set1(50, '0');
                set1[10] = '1';  // excise shown
                set1[49] = '1';  // excise on the MRP
                t.co.exec(
                    RoundTrip::Set(),
                    "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1, Set2) VALUES (165, 1, 165, ?, '25')",
                    {set1});
                // The rate of 50 and the MRP of 100 come from this row. Less 40 % the MRP is 60,
                // and 10 pieces give the 600.00 in column 13.
                t.co.exec(
                    RoundTrip::Mst(),
                    "INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, ActId, SalRate, "
                    "MRP) VALUES (1, 1, ?, '1', '2024-04-01', 0, 50, 100)",
                    {t.bolt});
                // The party's 40 has to win over the 25 of the settings. With 25 % the base would
                // be 750 and the net 575.00 instead of 560.00.
                t.co.exec(
                    RoundTrip::Mst(),
                    "INSERT INTO PrtyWEx (PrtyWExId, NewId, LocId, DefDate, ActId, MRPPer) VALUES (1, 1, 0, "
                    "'2024-04-01', ?, 40)",
                    {t.customer});
            }),
        // VAT and turnover tax on the footer, packing, less other and insurance:
        // only the less other and the insurance enter the net.
        SalesCase("SalesVatTotPackingLessOtherAndInsurance", "mnuSI2",
                  [](RoundTrip& t, frmSales165& f) {
                      // 1000 less 7.50 plus 30 is 1022.50. The packing shows in the subtotal of
                      // 1020.00 but not in the net, and the two taxes are in neither.
                      t.SalesLine(f, 1, "10", "100");
                      t.SalesBox(f, f.txtPackVal, "20");
                      t.SalesBox(f, f.TxtSTaxRate, "4");
                      t.SalesBox(f, f.txtTOTRate, "1");
                      t.SalesBox(f, f.txtLessOthVal, "7.5");
                      t.SalesBox(f, f.txtInsurence, "30");
                  },
                  {{"LblNet", "1022.50"},
                   {"TxtSTaxRate", "4.00"},
                   {"txtInsurence", "30.00"},
                   {"lblSubTot1", "1020.00"}},
                  // The load fills the transit insurance box from the insurance.
                  {"txtTransIns"}),
        // A due date moved by hand is the bill's.
        SalesCase("SalesDueDateMovedByHand", "mnuSI2",
                  [](RoundTrip& t, frmSales165& f) {
                      t.SalesLine(f, 1, "10", "100");
                      // The date is a month after the bill's 10 April. It is the only figure in
                      // the proof, since a due date worked out again on loading would replace it.
                      t.user.date(f.DTPDueDate, kv::Date::FromYmd(2024, 5, 10));
                  },
                  {{"DTPDueDate", "2024-05-10"}}),
        PostingCase("PostingDefinitionOfAprilShownBesideOctobers", false),
        PostingCase("PostingDefinitionFoundBySearchKeepsItsInsurance", true),
        VoucherCase("JournalVoucher", "mnuJV2", "Voucher Saved.", "C1", {{"R1", "100"}}, "100",
                    {{"lblTotal", "100.00"}, {"cmbCrDr", "Credit"}}),
        // A note's side is its kind's, in the side list as typed and once saved.
        VoucherCase("DebitNote", "mnuDrNote2", "Debit Note Saved.", "C1", {{"R1", "100"}}, "100",
                    {{"lblTotal", "100.00"}, {"cmbCrDr", "Debit"}}),
        VoucherCase("CreditNote", "mnuCrNote2", "Credit Note Saved.", "C1", {{"R1", "100"}}, "100",
                    {{"lblTotal", "100.00"}, {"cmbCrDr", "Credit"}}),
        StockAdjustCase("ExcessOfStock", "mnuExStk1"),
        StockAdjustCase("ShortageOfStock", "mnuShrtStk1"),
        GrnCase("GoodsReceiptFromADispatch", "mnuGRN1NonRet2", 125, true),
        GrnCase("RejectionReceipt", "mnuGRNRej2", 199, false),
        SalesOrderCase(),
        PurchaseOrderCase(),
        QuotationCase(),
        ScheduleCase(),
        DispatchCase("DispatchForSale", "mnuGDNSal2", 128),
        DispatchCase("IssueToADepartment", "mnuIsuDept1", 209),
        ProcessDispatchCase("DispatchForProcessOfABillInTwoUnits", false),
        ProcessDispatchCase("OpeningStockWithAVendor", true),
        ReturnDispatchCase("ProcessReturnDrawnFromAReceipt", false),
        ReturnDispatchCase("RejectionOfTypeSC", true),
        ReturnDispatchCase("LineRejectionOfTypeSC", true, "frmGDNLineRej", 152),
        ProcessCase("ReceiptForProcessOfABill", Processing::ForABill),
        ProcessCase("ReceiptForProcessDrawnFromLinks", Processing::DrawnInMode2),
        ProcessCase("ReceiptBackFromProcessWithConversion", Processing::BackWithConversion),
        BatchCase("BatchReceiptWithItsAutomaticIssue", true),
        BatchCase("BatchIssueOfABill", false),
        TradingPurchaseCase(),
        TradingSalesCase(),
        Tr6ChallanCase(),
        DebitEntryCase(),
        // Three lines of an order under a duty of 12 %, saved as the link loaded
        // them. A bill built from links is not edited.
        NotResaved(SalesCase(
            "SalesBillFromAnOrderSavedAsLoaded", "mnuSI2",
            [](RoundTrip& t, frmSales165& f) { LoadEveryPendingLine(t, f.CmdLink); },
            {{"LblNet", "8176.00"}, {"Fg(1,16)", "600.00"}, {"Fg(3,25)", "336.00"}},
            // The link keys and the pending quantity are the load's own.
            {"Fg(*,29)", "Fg(*,30)", "Fg(*,31)"},
            [](RoundTrip& t) {
                // The order is part of the seed and so exists before the bill's window opens. 10 x
                // 500, 20 x 100 and 6 x 50 are 7300, and with 12 % duty 8176.00; the first line's
                // duty is 600.00, and the third line comes to 336.00.
                OfferedOrder(
                    t, 1, 165, t.customer,
                    {{t.bolt, 10, 500}, {t.PurProduct("T30", 0), 20, 100}, {t.PurProduct("T31", 0), 6, 50}},
                    12);
            })),
        // Two lines drawn from a purchase order; an invoice built from links is not edited.
        NotResaved(PurCase("PurchaseInvoiceFromLinks",
                           [](RoundTrip& t, frmPur170EX& f) {
                               // The order is written after the invoice window is open but before
                               // the click on the link button. The products have no purchase rate,
                               // so the 10 x 100 and 5 x 50 that make 1250.00 come from the order.
                               OfferedOrder(
                                   t, 2, 170, t.supplier,
                                   {{t.PurProduct("T32", 0), 10, 100}, {t.PurProduct("T33", 0), 5, 50}}, 0);
                               LoadEveryPendingLine(t, f.CmdLink);
                           },
                           {{"Fg(2,0)", "2"}, {"LblNet", "1250.00"}}, {"Fg(*,29)", "Fg(*,30)", "Fg(*,31)"})),
        // C.S.T. chosen at 0 %: saved and shown again as C.S.T.
        PurCase("PurchaseCstAtZero",
                [](RoundTrip& t, frmPur170EX& f) {
                    t.PurProduct("T25", 100);
                    t.PurCell(f, 1, purchase::col::kPrdCode, "T25");
                    t.PurCell(f, 1, purchase::col::kQty, "10");
                    t.co.expectMsg("By Selecting this option will make TOT & SurCharge zero.");
                    // No rate is typed after the option, so nothing but the saved choice itself
                    // can bring C.S.T. back on the reload.
                    t.user.click(f.optCST);
                },
                {{"optCST", "selected"}, {"optSTax", ""}, {"TxtAORate", "0.00"}, {"LblNet", "1000.00"}}),
        BomCase(),
    };
}

}  // namespace

// The one test behind all cases. It takes three kinds of reading, the file's rows, the window as
// typed and the window as reloaded, and each check compares two of them. An empty difference is
// the expected result except at the first save.
TEST_P(RoundTrip, ReloadedShowsWhatWasTypedAndSavedAgainWritesTheSameRows) {
    const DocCase& c = GetParam();
    // Hides the member of the same name, so that each reading below uses the case's own tables and
    // file. Two readings with different rules could not be compared.
    const auto Rows = [&] { return RoundTrip::Rows(c.rekeyed, c.file); };
    // Read before the document is entered, so what the company starts with does not count as
    // written.
    const auto empty = Rows();
    Form& typed = c.enter(*this);
    // Read before the save, because a voucher window is empty afterwards.
    const Shown entered = testing_support::ShownBy(typed);
    c.save(*this, typed);
    // An ASSERT inside a case function ends only that function. Without this check the reload
    // would run on a document that was not saved.
    if (HasFatalFailure()) return;
    const auto first = Rows();
    // Without this a save that did nothing would pass the later checks, as two equal readings of
    // an untouched file show no difference.
    ASSERT_NE(testing_support::RowDiff(empty, first), "") << "the save wrote nothing";

    // From here on the first window may be closed, so only the one returned here is used.
    Form& shown = c.reload(*this, typed);
    const Shown loaded = testing_support::ShownBy(shown);
    EXPECT_EQ(testing_support::ShownDiff(entered, loaded, c.notTyped), "");
    // Guards against a figure that is wrong in the same way before and after the reload, which the
    // comparison above cannot see. The text must match exactly here; 1000 would not do for
    // 1000.00.
    for (const auto& [box, text] : c.proof) {
        const auto at = loaded.find(box);
        ASSERT_NE(at, loaded.end()) << box;
        EXPECT_EQ(at->second, text) << box;
    }

    // Such a document is checked once more for a reload that changes the file, and the test ends
    // before edit and the second save.
    if (!c.resaved) {
        EXPECT_EQ(testing_support::RowDiff(first, Rows()), "") << "the reload wrote";
        return;
    }
    c.edit(*this, shown);
    // The same save step as before, on the reloaded window. It has to cope with both, which is why
    // some cases look at the state before they note the number.
    c.save(*this, shown);
    if (HasFatalFailure()) return;
    // Compared with the first save and not with the empty file: the second save must neither add a
    // row nor drop or change one, apart from the stamps and keys left out of the reading.
    EXPECT_EQ(testing_support::RowDiff(first, Rows()), "");
    if (c.shownAfterSave) {
        // The window is compared with itself as it was after the reload, so a box that the save
        // refreshes wrongly shows up here.
        EXPECT_EQ(testing_support::ShownDiff(loaded, testing_support::ShownBy(shown), c.notTyped), "");
    }

    if (c.reposted) {
        // The repost runs over the saved bills of the whole company in the current files, not only
        // this one. With the invoices unchanged it must write their vouchers just as the save did.
        const sales::RepostRun run =
            sales::RepostAll(document::CurrentDocFiles(0), document::CurrentDocScope());
        // Checked on its own, since a run that failed without writing would leave the rows equal
        // and pass the next check.
        EXPECT_FALSE(run.failure);
        EXPECT_EQ(testing_support::RowDiff(first, Rows()), "") << "reposted";
    }
}

// Each entry of Cases() becomes a test of its own, named after the case, so a single document can
// be run by a filter on its name.
INSTANTIATE_TEST_SUITE_P(EveryDocument, RoundTrip, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DocCase>& info) { return info.param.name; });
