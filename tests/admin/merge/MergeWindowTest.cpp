// The picker of a data folder and the merge window, driven as a user would.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "admin/merge/ImportWindows.h"
#include "admin/merge/MergeWindows.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Ui.h"
#include "shell/WorkingContext.h"
#include "tests/admin/merge/SingleDeskFolder.h"
#include "tests/support/TestCompany.h"

namespace {

using testing_support::TempFolder;
using testing_support::TestCompany;

// Fixture for the merge and import windows. It holds a logged-in test company, which is the target
// of a merge, and an empty temporary folder, which plays the other desk. A test fills the folder
// with rows, queues its answers to the dialogs and messages it expects, clicks through the form,
// and then reads the target's tables and log back. The queueing comes before the click because
// dialogs and modal forms run inside the click that opens them.
class MergeWindowTest : public ::testing::Test {
protected:
    MergeWindowTest() : co(TestCompany::LoggedIn, RegisterMergeForms) {}

    // The test company's files copied as another desk's folder.
    void copySource() {
        // The source starts as a twin of the open company, with the same ids and names, so
        // whatever a test adds with src() afterwards is the difference a merge has to carry over.
        // Changes made to the open company after this call do not reach the copy.
        for (const char* f : {TestCompany::kSys, TestCompany::kMst, TestCompany::kTrn})
            testing_support::CopyToSqliteFile(co.path(f), source / f);
    }
    // Runs SQL on one database of the source folder, never on the open company. The connection
    // lives only for this call, and since it is declared after the SqliteMeanwhile object it is
    // destroyed before it.
    void src(const std::string& file, const std::string& sql) {
        testing_support::SqliteMeanwhile sqlite;
        db::Connection cn;
        cn.Open(source / file);
        cn.Execute(sql);
    }
    // The merge window with the source folder browsed to and its year picked.
    frmMergeWIP& openOnSource() {
        auto& f = co.open<frmMergeWIP>();
        co.dialogs.expectDialog(ui::CommonDialogKind::Folder, [&](ui::CommonDialogRequest& r) {
            r.FileName = source.path().string();
            return true;
        });
        co.user.click(f.Drive1);
        // This handler plays the user inside the modal picker, so it has to be registered before
        // CmdSelComp is clicked below.
        co.dialogs.onModal("frmSelCompWIP", [&](ui::Form& form) {
            auto& p = dynamic_cast<frmSelCompWIP&>(form);
            EXPECT_EQ(p.Caption(), "Select Company & Financial Year");
            // Year nodes are keyed "O" plus the OldId and company nodes "N" plus the NewId, so
            // this is the year with OldId 1.
            co.user.pick(p.TvwNewOld.Nodes("O1"));
            co.user.click(p.cmdOk);
        });
        co.user.click(f.CmdSelComp);
        return f;
    }
    frmSelCompWIP& picker(const std::string& folder) {
        // The picker reports its choice through these two globals. Clearing them first keeps an
        // earlier pick from passing for a new one, and lets a test see that Cancel left them at 0.
        intSelNewId = intSelOldId = 0;
        auto& p = ui::Get<frmSelCompWIP>("frmSelCompWIP");
        p.SetCaption("Select Company & Financial Year");
        p.OpenConnection(folder);
        return p;
    }

    TestCompany co;
    TempFolder source;
};

TEST_F(MergeWindowTest, PickerListsCompaniesWithTheirYearsByDate) {
    // The added year has the higher id, 3, but the earlier dates, so an order by date (O3, O1) can
    // be told from an order by id (O1, O3).
    co.exec(TestCompany::kSys,
            "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt) VALUES "
            "(3, 1, '2004-04-01', '2005-03-31')");
    // Account 29 is taken out so the test can see that using the picker on this folder puts it
    // back.
    co.exec(TestCompany::kMst, "DELETE FROM ActMst WHERE ActId = 29");
    auto& p = picker(co.folder.path().string());
    co.dialogs.onModal("frmSelCompWIP", [&](ui::Form&) {
        ui::Node& company = p.TvwNewOld.Nodes("N1");
        EXPECT_EQ(company.Text(), "Shree Metals");
        // ASSERT rather than EXPECT, because the next lines index both children. It leaves only
        // this lambda, not the test.
        ASSERT_EQ(company.Children(), 2);
        EXPECT_EQ(company.ChildNodes()[0]->Key(), "O3");
        EXPECT_EQ(company.ChildNodes()[0]->Text(), "From   01/Apr/2004  To  31/Mar/2005");
        EXPECT_EQ(company.ChildNodes()[1]->Key(), "O1");
        // A company, or a company collapsed after its year, is no choice.
        co.user.click(p.cmdOk);
        co.user.pick(company);
        co.user.click(p.cmdOk);
        co.user.pick(*company.ChildNodes()[0]);
        co.user.toggle(company);
        co.user.click(p.cmdOk);
        co.user.click(p.cmdCancel);
    });
    // One message for each refused OK in the handler: nothing selected, the company selected, the
    // year hidden by the collapse. The picker stays open after each of them, until Cancel. They
    // are queued here because the clicks happen inside show().
    for (int i = 0; i < 3; ++i) co.expectMsg("Please select year.");
    co.user.show(p, ui::vbModal);
    EXPECT_EQ(intSelNewId, 0);
    EXPECT_EQ(intSelOldId, 0);
    EXPECT_EQ(co.count(TestCompany::kMst,
                       "SELECT count(*) FROM ActMst WHERE ActId = 29 AND ActName = 'TDS' AND "
                       "ActType = 'LIAB' AND ActGrpId = 24 AND Mstts = 2"),
              1);

    // The second round uses the same folder with account 29 already present, so the final count of
    // 1 shows that it is not inserted twice.
    auto& again = picker(co.folder.path().string());
    co.dialogs.onModal("frmSelCompWIP", [&](ui::Form&) {
        co.user.pick(again.TvwNewOld.Nodes("O3"));
        co.user.click(again.cmdOk);
    });
    co.user.show(again, ui::vbModal);
    // A valid pick sets both ids: 1 from the parent company N1 and 3 from the year O3.
    EXPECT_EQ(intSelNewId, 1);
    EXPECT_EQ(intSelOldId, 3);
    EXPECT_EQ(co.count(TestCompany::kMst, "SELECT count(*) FROM ActMst WHERE ActId = 29"), 1);
}

TEST_F(MergeWindowTest, OkWithoutASourceLeavesTheLogAlone) {
    {
        // The inner block closes the stream, so the text is on disk before the window runs.
        std::ofstream old(co.path("KMerge.log"));
        old << "earlier run";
    }
    auto& f = co.open<frmMergeWIP>();
    EXPECT_EQ(f.Label1.Caption(), "Seelct Path of Source Data :");
    co.expectMsg("No Company to import data.");
    co.user.click(f.CmdOk);
    EXPECT_EQ(co.dialogs.boxes().back().Title, "validation Message");
    std::ifstream in(co.path("KMerge.log"));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "earlier run");

    // A folder without an installation database.
    co.dialogs.expectDialog(ui::CommonDialogKind::Folder, [&](ui::CommonDialogRequest& r) {
        // The folder is still empty here. Browsing to it raises no message; the missing files are
        // reported only when CmdSelComp is clicked.
        r.FileName = source.path().string();
        return true;
    });
    co.user.click(f.Drive1);
    co.expectMsg("Database files not found in the Selected path.");
    co.user.click(f.CmdSelComp);
}

TEST_F(MergeWindowTest, TransactionsTicksTheMastersAndEveryClass) {
    auto& f = co.open<frmMergeWIP>();
    co.user.tick(f.ChTrans);
    EXPECT_EQ(f.ChMaster.Value(), ui::vbChecked);
    EXPECT_EQ(f.ChOpBal.Value(), ui::vbChecked);
    EXPECT_EQ(f.ChCashWi.Value(), ui::vbChecked);
    EXPECT_EQ(f.ChSale.Value(), ui::vbChecked);
    // The link is not symmetrical: unticking transactions clears the opening balance again but
    // leaves the masters ticked.
    co.user.tick(f.ChTrans, false);
    EXPECT_EQ(f.ChMaster.Value(), ui::vbChecked);
    EXPECT_EQ(f.ChOpBal.Value(), ui::vbUnchecked);
}

TEST_F(MergeWindowTest, AWalkFromTheFolderToTheLog) {
    copySource();
    // The rename lets the caption check below tell the source company from the open one, which
    // otherwise has the same name.
    src(TestCompany::kSys, "UPDATE NewMst SET NewName = 'Old Desk Metals'");
    src(TestCompany::kMst,
        "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (40, 'Party A', 4, 1)");
    src(TestCompany::kTrn,
        "INSERT INTO OpBal (OpBalId, NewId, OldId, ActId, OpAmt) VALUES (1, 1, 1, 40, 750)");

    auto& f = openOnSource();
    EXPECT_EQ(f.Dir1.Text(), source.path().string());
    EXPECT_EQ(f.lblCompName.Caption(), "Old Desk Metals  \n (From 01-Apr-2024  To 31-Mar-2025)");
    // The open company's own id is left out of the other companies.
    f.PopCompCombo();
    EXPECT_EQ(f.CboCompName.ListCount(), 0);
    co.user.tick(f.ChMaster);
    co.user.tick(f.ChOpBal);
    co.user.click(f.CmdOk);
    EXPECT_FALSE(f.Loaded());

    // The account is found by name because the merge may give it another id than the source's 40.
    // The opening balance has to follow to that new id, so the later queries use it too.
    const long party = static_cast<long>(
        co.value(TestCompany::kMst, "SELECT ActId FROM ActMst WHERE ActName = 'Party A'").ToLong());
    EXPECT_GE(party, 31);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT OpAmt FROM OpBal WHERE ActId = ?", {party}).ToDouble(),
              750);
    // The merged balance must also appear as one AgA1 row of the same amount, not only in OpBal.
    EXPECT_EQ(
        co.count(TestCompany::kTrn, "SELECT count(*) FROM AgA1 WHERE ActId = ? AND DocAmt = 750", {party}),
        1);
    // Binary mode keeps the "\r\n" pairs as written, since text mode on Windows would turn them
    // into "\n".
    std::ifstream in(co.path("KMerge.log"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    // The line breaks on both sides force a whole-line match, so a count of 10 would not pass for
    // 1.
    EXPECT_NE(all.str().find("\r\nAccounts Merged : 1\r\n"), std::string::npos);
    EXPECT_NE(all.str().find("\r\nOpening Balance Merged : 1\r\n"), std::string::npos);
}

// A source year holding one document of every class, "Transactions" ticked
// (the masters and every class with it), OK: one of each in the open year.
TEST_F(MergeWindowTest, AWalkWithOneDocumentOfEveryClass) {
    copySource();
    // Accounts 40, 41 and 42 serve as party, bank and supplier in the documents below, and the
    // only item, 10, is counted in unit 50 throughout.
    src(TestCompany::kMst,
        "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (40, 'Party A', 4, 1), (41, 'Bank X', "
        "3, 1), "
        "(42, 'Supplier S', 5, 1)");
    src(TestCompany::kMst, "INSERT INTO UnitMst (UnitId, UnitName) VALUES (50, 'Nos')");
    src(TestCompany::kMst,
        "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdUnit1Id) VALUES (10, 1, 'Bolt', 50)");
    // The delivered kinds have no returns: the installation's own are taken.
    co.exec(
        "ZQDATSet1.mdb",
        "INSERT INTO DocIdDef (DocId, ERPDocType, DocName, ERPMdlName, DocType, DocStkType, MdlId) VALUES "
        "(301, '1', 'Sales Return', 'Sales', 'SLRT', 'IN', 19), "
        "(302, '1', 'Purchase Return', 'Purchase', 'PRRT', 'OUT', 19)");
    // Looks up the document id in the open installation instead of fixing it in the test; the
    // lowest id wins if several match. It must be called after the insert above, which makes
    // "SLRT" give 301 and "PRRT" 302.
    const auto kind = [](const char* docType) {
        return std::to_string(
            db::QueryKey(Ctx().cnDatSet,
                         "SELECT DocId FROM DocIdDef WHERE trim(DocType) = ? AND MdlId IN (2, 6, "
                         "19) AND ERPDocType = '1' ORDER BY DocId LIMIT 1",
                         {std::string(docType)}));
    };
    const char* t = TestCompany::kTrn;
    int sp = 0;
    // The counter serves as document id, document number and line id, so DLCH becomes 1 and PRRT
    // 6. Each document has one line of 2 at 100.
    for (const char* docType : {"DLCH", "MRNS", "SALE", "PURC", "SLRT", "PRRT"}) {
        ++sp;
        const std::string n = std::to_string(sp);
        src(t,
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, Act2Id, SttsId, "
            "UpStk) "
            "VALUES (" +
                n + ", 1, 1, " + kind(docType) + ", 'W', " + n + ", '2024-08-01', 40, 42, '1', '1')");
        src(t, "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) VALUES (" + n + ", " + n +
                   ", 1, 10, 2, 50, 100)");
    }
    // The quotation takes id 9, clear of the loop's 1 to 6. It adds an SP row but no stock, as the
    // SF1 count at the end shows.
    src(t,
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, SttsId) VALUES "
        "(9, 1, 1, 77, 'Q', 1, '2024-09-04', 40, '2')");
    src(t,
        "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) VALUES (9, 9, 1, 10, 1, 50, 90)");
    src(t, "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocPrefix, DocNo, DocDate) VALUES (1, 1, 1, " +
               kind("EXST") + ", 'EX', 1, '2024-06-01'), (2, 1, 1, " + kind("SHST") +
               ", 'SH', 1, '2024-06-02')");
    src(t,
        "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId) VALUES (1, 1, 1, 10, 1, 50), (2, 2, 1, 10, "
        "1, 50)");
    src(t, "INSERT INTO OpBal (OpBalId, NewId, OldId, ActId, OpAmt) VALUES (1, 1, 1, 40, -500)");
    src(t,
        "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, RefId, PrdId, Qty, UnitId, SrNo) VALUES "
        "(1, 1, 1, 85, 1, 10, 5, 50, 1)");
    // The order totals agree with their lines below: 2 x 100 = 200 and 1 x 100 = 100.
    src(t,
        "INSERT INTO SPOrd (SPOrdId, NewID, OldId, DocId, DocPref, DocNo, DocDate, ActId, SttsId, OrdIsOpen, "
        "DocAmt) VALUES (1, 1, 1, 1, 'SO', 1, '2024-09-01', 40, '1', '2', 200), "
        "(2, 1, 1, 2, 'PO', 1, '2024-09-02', 42, '1', '2', 100)");
    src(t,
        "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, UnitId, Rate) VALUES "
        "(1, 1, 1, 10, 2, 50, 100), (2, 2, 1, 10, 1, 50, 100)");
    src(t,
        "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, ActId, ActEffect, DocAmt) "
        "VALUES (1, 1, 1, '62', 'CD', 1, '2024-07-01', 41, '1', 1000), "
        "(2, 1, 1, '63', 'CW', 1, '2024-07-02', 41, '2', 300), (3, 1, 1, '15', 'RV', 1, '2024-07-03', 1, "
        "'1', 90), "
        "(4, 1, 1, '16', 'PV', 1, '2024-07-04', 41, '2', 400), (5, 1, 1, '64', 'JV', 1, '2024-07-05', 40, "
        "'1', 50), "
        "(6, 1, 1, '65', 'DN', 1, '2024-07-06', 42, '1', 20), (7, 1, 1, '66', 'CN', 1, '2024-07-07', 40, "
        "'2', 30)");
    // Each line balances its voucher with the same amount and the opposite effect: voucher 1 has
    // effect '1' for 1000, its line '2' for 1000.
    src(t,
        "INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (1, 1, 1, 2, '2', 1000), "
        "(2, 2, 1, 2, '1', 300), (3, 3, 40, 4, '2', 90), (4, 4, 42, 5, '1', 400), (5, 5, 42, 5, '2', 50), "
        "(6, 6, 40, 4, '2', 20), (7, 7, 2, 6, '1', 30)");

    // A journal of the next year: the end message names it.
    src(t,
        "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, ActId, ActEffect, DocAmt) "
        "VALUES (8, 1, 1, '64', 'JV', 9, '2025-06-01', 40, '1', 10)");

    auto& f = openOnSource();
    co.user.tick(f.ChTrans);
    // The source year ends on 31 March 2025, so the June journal is refused. The text gives its
    // class, prefix and number, date, account, amount and reason.
    co.expectMsg(
        "1 entry of the source could not be merged:\nJournal Voucher JV9, 01-Jun-2025, Party A, 10.00 : "
        "outside "
        "the open year\nEvery one of them is listed in KMerge.log.");
    co.user.click(f.CmdOk);
    EXPECT_FALSE(f.Loaded());

    std::ifstream in(co.path("KMerge.log"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    // Every class counts exactly one. For JV this also shows that the refused journal is not
    // counted as merged.
    for (const char* line : {"Delivery Challan Merged : 1",   "GRN Merged : 1",
                             "Sales Invoice Merged : 1",      "Purchase Voucher Merged : 1",
                             "Sales Return Merged : 1",       "Purchase Return Merged : 1",
                             "Opening Balance Merged : 1",    "Opening Stock Merged : 1",
                             "Quotation Stock Merged : 1",    "Excess of Stock Merged : 1",
                             "Shortage of Stock Merged : 1",  "Sales Order Merged : 1",
                             "Purchase Order Merged : 1",     "Cash Deposit Merged : 1",
                             "Cash Withdrawal Merged : 1",    "Receipt Voucher Merged : 1",
                             "Payment Voucher Merged : 1",    "JV Merged : 1",
                             "Debit Note Voucher Merged : 1", "Credit Note Merged : 1"})
        EXPECT_NE(all.str().find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line;
    const auto rows = [&](const std::string& sql) { return co.count(t, sql); };
    // Six documents and the quotation; their stock with the two adjustments;
    // four bill vouchers beside the seven account vouchers.
    EXPECT_EQ(rows("SELECT count(*) FROM SP"), 7);
    EXPECT_EQ(rows("SELECT count(*) FROM SPDet"), 7);
    EXPECT_EQ(rows("SELECT count(*) FROM SPOrd"), 2);
    EXPECT_EQ(rows("SELECT count(*) FROM SPOrdDet"), 2);
    // 7 + 4 = 11; the refused journal would make it 12.
    EXPECT_EQ(rows("SELECT count(*) FROM File1"), 11);
    EXPECT_EQ(rows("SELECT count(*) FROM OpBal"), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM OpStk"), 1);
    // MdlsDefM ties a stock header to the document it came from. Six of the eight SF1 rows are
    // tied this way, and the other two are the excess and shortage entered directly.
    EXPECT_EQ(
        rows("SELECT count(*) FROM SF1 WHERE SF1Id IN (SELECT EngnFrTrnId FROM MdlsDefM WHERE EngnId = 2)"),
        6);
    EXPECT_EQ(rows("SELECT count(*) FROM SF1"), 8);
    EXPECT_EQ(rows("SELECT count(*) FROM SF2"), 8);
    EXPECT_EQ(rows("SELECT count(*) FROM File4"), 0);
}

TEST_F(MergeWindowTest, ImportOfAnotherCompanysMasters) {
    copySource();
    src(TestCompany::kMst,
        "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (40, 'Party A', 4, 1)");
    auto& f = co.open<frmImport>();
    co.dialogs.expectDialog(ui::CommonDialogKind::Folder, [&](ui::CommonDialogRequest& r) {
        r.FileName = source.path().string();
        return true;
    });
    co.user.click(f.Drive1);
    co.dialogs.onModal("frmSelCompWIP", [&](ui::Form& form) {
        auto& p = dynamic_cast<frmSelCompWIP&>(form);
        co.user.pick(p.TvwNewOld.Nodes("O1"));
        co.user.click(p.cmdOk);
    });
    co.user.click(f.CmdSelComp);
    EXPECT_FALSE(f.ChCurrent.Enabled());
    co.user.tick(f.ChMaster);
    co.user.click(f.CmdOk);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(co.count(TestCompany::kMst, "SELECT count(*) FROM ActMst WHERE ActName = 'Party A'"), 1);
    std::ifstream in(co.path("KImport.log"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    // The source also holds copies of the open company's accounts, yet only the new one is
    // counted.
    EXPECT_NE(all.str().find("\r\nAccounts Merged : 1\r\n"), std::string::npos);
}

TEST_F(MergeWindowTest, ImportOfCustomersFromAnImportDatabase) {
    auto& f = co.open<FrmImpPrd>();
    // The form opens with optPrd chosen, so the test has to switch to optCust before importing
    // customers.
    EXPECT_TRUE(f.optPrd.Value());
    co.dialogs.expectDialog(ui::CommonDialogKind::Folder, [&](ui::CommonDialogRequest& r) {
        r.FileName = source.path().string();
        return true;
    });
    co.user.click(f.Drive1);
    // The file is looked for on OK, not while browsing. The form stays open after the message, so
    // the test can create the file in the same folder and click again without a new browse.
    co.expectMsg("Database 'Import.mdb' not found in the Selected path.");
    co.user.click(f.CmdOk);

    {
        testing_support::SqliteMeanwhile sqlite;
        // The row fills only Name, Code and City, so the import also has to cope with 14 empty
        // columns.
        db::CreateDatabase(
            source / "Import.mdb",
            "CREATE TABLE Customers (Name, Code, Address1, Address2, City, PIN, phone1, Phone2, Phone3, "
            "Phone4, LST, CST, ExRegNo, ECCNo, ExRange, ExCommissionerate, ExDivision);"
            "INSERT INTO Customers (Name, Code, City) VALUES ('Acme Tools', 'C1', 'Pune');",
            1);
    }
    co.user.click(f.optCust);
    co.expectMsg("Data Imported succesfully.");
    co.user.click(f.CmdOk);
    // Imported customers land in account group 4, the group the other tests use for Party A.
    EXPECT_EQ(co.count(TestCompany::kMst,
                       "SELECT count(*) FROM ActMst WHERE ActName = 'Acme Tools' AND ActGrpId = 4"),
              1);
    // Suppliers: the file has no such table; the box names it and no success follows.
    co.user.click(f.optSupp);
    // Only the table name is matched, so the rest of the error text may vary. The same form is
    // used again, as a successful import does not close it.
    co.expectMsgContaining("Suppliers");
    co.user.click(f.CmdOk);
}

}  // namespace
