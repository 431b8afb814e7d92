// The database update: its data fix-ups and checks, each whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "admin/AdminForms.h"
#include "admin/BackupRestore.h"
#include "admin/DbUpgrade.h"
#include "admin/frmBackUp.h"
#include "admin/frmData.h"
#include "admin/frmUpDatabase.h"
#include "data/Upgrade.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCompany.h"

using testing_support::TestCompany;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDone = "Database updation completed.";
constexpr long kGoneAccount = 9999;

class UpgradeRun : public ::testing::Test {
protected:
    UpgradeRun() : co(TestCompany::LoggedIn, RegisterAdminForms) {}

    void trn(const std::string& sql, const db::Params& p = {}) { co.exec(TestCompany::kTrn, sql, p); }
    void mst(const std::string& sql, const db::Params& p = {}) { co.exec(TestCompany::kMst, sql, p); }
    long long n(const std::string& sql, const db::Params& p = {}) {
        return co.count(TestCompany::kTrn, sql, p);
    }
    long long nm(const std::string& sql, const db::Params& p = {}) {
        return co.count(TestCompany::kMst, sql, p);
    }

    void doc(long spId, int kind, const std::string& code = "", double tax = 0) {
        trn("Insert into SP (SPId, NewId, OldId, DocId, STaxVal) values (?, 1, 1, ?, 12.5)", {spId, kind});
        trn("Insert into SPDet (SPDetId, SPId, PrdExt5, STax1Val) values (?, ?, ?, ?)",
            {spId, spId, code, tax});
    }
    void voucher(long id, const std::string& date, long account, long lineAccount = 1) {
        trn("Insert into File1 (File1Id, NewId, OldId, DocId, DocDate, ActId) values (?, 1, 1, '62', ?, ?)",
            {id, date, account});
        trn("Insert into File2 (File2Id, File1Id, ActId) values (?, ?, ?)", {id * 10, id, lineAccount});
    }
    bool voucherThere(long id) { return n("Select count(*) from File1 where File1Id = ?", {id}) == 1; }

    void update() {
        co.expectMsg(kDone);
        co.user.click(co.open<frmUpDatabase>().cmdUpdate);
    }
    // Every row of the files the run writes, as one text.
    std::string snapshot() {
        std::string all;
        for (const char* t :
             {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM", "OpBal", "OpStk", "TaxDetails"})
            all += t + std::to_string(n(std::string("Select count(*) from ") + t));
        for (const char* t : {"PrdFld", "SpFldMst"})
            all += t + std::to_string(nm(std::string("Select count(*) from ") + t));
        return all;
    }

    TestCompany co;
};

// The masters' fix-ups: the FACTOR field once, the sales bill's eleven extra
// fields only where missing, balances on their account's group; a second run
// changes nothing.
TEST_F(UpgradeRun, MasterFixUpsWriteOnlyWhatIsMissing) {
    // A new company has the sales bill's fields, stamped with its id.
    EXPECT_EQ(nm("Select count(*) from SpFldMst where SpFldDocId = 165 and SpFldNewId = 1"), 11);
    EXPECT_EQ(co.value(TestCompany::kMst, "Select SPFldName from SpFldMst where SPFldId = 11").ToString(),
              "Marks & Nos/Container No");
    // An older master has none of them.
    mst("Delete from SpFldMst");
    mst("Delete from PrdFld where PrdFldId = 9");
    mst("Insert into SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName) values (3, 1, '1', "
        "170, "
        "'Lorry No')");
    const long account = co.addAccount("Kumar Traders");
    trn("Insert into OpBal (OpBalId, NewId, OldId, ActId, ActGrpId) values (1, 1, 1, ?, 99)", {account});
    trn("Insert into OpBal (OpBalId, NewId, OldId, ActId, ActGrpId) values (2, 1, 1, ?, 99)", {kGoneAccount});
    trn("Insert into OpStk (OpStkId, NewId, OldId, ActId) values (1, 1, 1, -3)");
    update();
    EXPECT_EQ(nm("Select count(*) from PrdFld where PrdFldId = 9 and PrdFldName = 'FACTOR'"), 1);
    EXPECT_EQ(nm("Select count(*) from SpFldMst where SpFldDocId = 165 and SpFldNewId = 1"), 11);
    EXPECT_EQ(co.value(TestCompany::kMst, "Select SPFldName from SpFldMst where SPFldId = 3").ToString(),
              "Lorry No");
    EXPECT_EQ(co.value(TestCompany::kMst,
                       "Select SPFldId from SpFldMst where SPFldName = 'Country of origin on goods'")
                  .ToLong(),
              12);
    EXPECT_EQ(co.value(TestCompany::kMst, "Select SPFldName from SpFldMst where SPFldId = 11").ToString(),
              "Marks & Nos/Container No");
    EXPECT_EQ(co.value(TestCompany::kTrn, "Select ActGrpId from OpBal where OpBalId = 1").ToLong(), 4);
    EXPECT_EQ(co.value(TestCompany::kTrn, "Select ActGrpId from OpBal where OpBalId = 2").ToLong(), 0);
    EXPECT_EQ(co.value(TestCompany::kTrn, "Select ActId from OpStk where OpStkId = 1").ToLong(), 0);

    const std::string before = snapshot();
    update();
    EXPECT_EQ(snapshot(), before);

    // A field 9 of the company's own stays as it is.
    mst("Update PrdFld set PrdFldName = 'Gauge' where PrdFldId = 9");
    update();
    EXPECT_EQ(co.value(TestCompany::kMst, "Select PrdFldName from PrdFld where PrdFldId = 9").ToString(),
              "Gauge");
}

// The bill print dialog's further reports: only those missing, a user's row
// under a default key kept, the default under the next key.
TEST_F(UpgradeRun, MissingBillReportsAreWritten) {
    co.exec(TestCompany::kSet, "Delete from DocWFrmt");
    co.exec(TestCompany::kSet,
            "Insert into DocWFrmt (DocWFrmtId, NewId, DocId, DocName, RptName) values (1, 1, 165, 'Mine', "
            "'Mine.rpt')");
    update();
    EXPECT_EQ(co.value(TestCompany::kSet, "Select RptName from DocWFrmt where DocWFrmtId = 1").ToString(),
              "Mine.rpt");
    const long long rows = co.count(TestCompany::kSet, "Select count(*) from DocWFrmt");
    EXPECT_GT(rows, 1);
    update();
    EXPECT_EQ(co.count(TestCompany::kSet, "Select count(*) from DocWFrmt"), rows);
}

// An empty TaxDetails gets one row of 1s; a row there keeps its switches and
// only the six later ones become 1 where empty.
TEST_F(UpgradeRun, TaxSwitches) {
    trn("Delete from TaxDetails");
    update();
    EXPECT_EQ(n("Select count(*) from TaxDetails"), 1);
    EXPECT_EQ(n("Select count(*) from TaxDetails where Party = 1 and TotFreeQty = 1 and BillDate = 1"), 1);

    trn("Update TaxDetails set Party = 0, BillNoNew = null, CSTNo = null, Pack = null");
    update();
    EXPECT_EQ(n("Select count(*) from TaxDetails"), 1);
    EXPECT_EQ(
        n("Select count(*) from TaxDetails where Party = 0 and BillNoNew = 1 and CSTNo = 1 and Pack is null"),
        1);
}

// Vouchers outside the year or on accounts gone from the master go whole;
// first and last day stay; a second run finds nothing.
TEST_F(UpgradeRun, VoucherRepairs) {
    voucher(1, "2024-03-31", 1);
    voucher(2, "2024-04-01", 1);
    voucher(3, "2025-03-31 10:00:00", 1);
    voucher(4, "2025-04-01", 1);
    voucher(5, "2024-06-01", kGoneAccount);
    voucher(6, "2024-06-01", 1, kGoneAccount);
    voucher(7, "2024-06-01", 0);  // a header without an account
    EXPECT_EQ(DelOutYrVchr(Ctx().cnTrn, 1, 1, Ctx().dtYrFr, Ctx().dtYrTo), 2);
    EXPECT_EQ(DelVchrNoAct(Ctx().cnTrn, Ctx().cnMst, 1), 2);
    EXPECT_EQ(DelVchrNoAct(Ctx().cnTrn, Ctx().cnMst, 1), 0);
    for (long kept : {2, 3, 7}) EXPECT_TRUE(voucherThere(kept)) << kept;
    for (long gone : {1, 4, 5, 6}) EXPECT_FALSE(voucherThere(gone)) << gone;
    EXPECT_EQ(n("Select count(*) from File2 where File1Id in (1, 4, 5, 6)"), 0);
}

// Line codes, headers without lines, automatic issues, and a bill's own tax.
TEST_F(UpgradeRun, DocumentRepairs) {
    doc(1, 165, "", 0);
    doc(2, 165, "", 0.01);
    doc(3, 170, "2", 5);
    trn("Insert into SP (SPId, NewId, OldId, DocId) values (4, 1, 1, 125)");  // no lines
    trn("Insert into SF1 (SF1Id, NewId, OldId, DocId) values (40, 1, 1, 125)");
    // Automatic issues: one whose generated document its source still links, one not.
    doc(5, 179);
    doc(6, 179);
    trn("Insert into System (SystemId, ScrType, ScrId, ScrDocId, DstType, DstId, DstDocId) values (1, '1', "
        "1, 165, "
        "'1', 5, 179)");
    for (long sf1 : {50, 60}) {
        trn("Insert into SF1 (SF1Id, NewId, OldId, DocId, DocPrefix) values (?, 1, 1, 179, 'Auto')", {sf1});
        trn("Insert into SF2 (SF2Id, SF1Id) values (?, ?)", {sf1, sf1});
        trn("Insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values (?, 19, ?, 2, "
            "?)",
            {sf1, sf1 / 10, sf1});
    }
    update();
    EXPECT_EQ(co.value(TestCompany::kTrn, "Select PrdExt5 from SPDet where SPId = 1").ToString(), "");
    EXPECT_EQ(co.value(TestCompany::kTrn, "Select PrdExt5 from SPDet where SPId = 2").ToString(), "01");
    EXPECT_EQ(co.value(TestCompany::kTrn, "Select PrdExt5 from SPDet where SPId = 3").ToString(), "2");
    EXPECT_EQ(n("Select count(*) from SP where SPId = 4") + n("Select count(*) from SF1 where SF1Id = 40"),
              0);
    EXPECT_EQ(n("Select count(*) from SF1 where SF1Id = 50") + n("Select count(*) from SF2 where SF1Id = 50"),
              2);
    EXPECT_EQ(n("Select count(*) from SF1 where SF1Id = 60") + n("Select count(*) from SF2 where SF1Id = 60"),
              0);
    EXPECT_EQ(co.value(TestCompany::kTrn, "Select STaxVal from SP where SPId = 1").ToDouble(), 12.5);

    ClrSalTaxHead(Ctx().cnTrn, 1);
    EXPECT_EQ(n("Select count(*) from SP where STaxVal = 0"), 2);
}

// A step that fails is undone whole, named in one box, and the run ends there:
// no completion notice, the window stays.
TEST_F(UpgradeRun, AFailingStepIsUndoneAndNamed) {
    voucher(5, "2024-06-01", kGoneAccount);
    voucher(6, "2024-06-01", 1, kGoneAccount);
    trn("Create trigger Refuse before delete on File2 when old.File1Id = 6 begin select raise(abort, "
        "'refused'); "
        "end");
    auto& f = co.open<frmUpDatabase>();
    co.expectMsgContaining("stopped at DelVchrNoAct");
    co.user.click(f.cmdUpdate);
    EXPECT_TRUE(voucherThere(5));
    EXPECT_TRUE(voucherThere(6));
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(n("Select count(*) from File2 where File1Id = 5"), 1);
}

// From the window: the seeded orphans are gone, the notice shown, the window closed.
TEST_F(UpgradeRun, TheWindowUpdatesAndCloses) {
    trn("Insert into SF1 (SF1Id, NewId, OldId, DocId) values (12, 1, 1, 125)");
    trn("Insert into SF2 (SF2Id, SF1Id) values (12, 12)");
    trn("Insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values (1, 19, 77, 2, 12)");
    co.user.menu(*MainWindow().Menu("mnuDatMng1"));
    co.user.click(ui::Get<frmData>("frmData").cmd7);
    auto& f = ui::Get<frmUpDatabase>("frmUpDatabase");
    ASSERT_TRUE(f.Visible());
    EXPECT_EQ(f.Label1.Caption(), "This will update the database for new changes in MERLOX / Kestravon");
    co.expectMsg(kDone);
    co.user.click(f.cmdUpdate);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(n("Select count(*) from SF1 where SF1Id = 12") + n("Select count(*) from MdlsDefM"), 0);
}

// A company made by the earlier program, brought back from a backup, chosen
// and updated: its files hold every table, column and index of today's
// scripts, and the master gains the sales bill's fields under its company.
TEST_F(UpgradeRun, AnEarlierCompanyGainsEveryTableColumnAndIndex) {
    testing_support::TempFolder earlier, backup;
    const std::pair<const char*, const char*> files[] = {{TestCompany::kMst, "ZQDATM1.MDB"},
                                                         {TestCompany::kTrn, "ZQDATF.MDB"}};
    for (const auto& [file, tmpl] : files) {
        std::ifstream in(fs::path(KV_SOURCE_DIR) / "tests/data/earlier" / (std::string(tmpl) + ".sql"),
                         std::ios::binary);
        const std::string sql((std::istreambuf_iterator<char>(in)), {});
        db::CreateDatabase(earlier.path() / file, sql,
                           static_cast<int>(kv::Val(sql.substr(sql.find("-- version:") + 11, 4))));
    }
    {
        db::Connection m;
        m.Open(earlier.path() / TestCompany::kMst);
        m.Execute("Update ActMst set NewId = 1");
    }
    // Backed up as the engine keeps a backup: the files, or the server's archive.
    admin::BackUpData(earlier.path(), backup.path());
    auto& r = co.open<frmRestore>();
    co.dialogs.expectDialog(ui::CommonDialogKind::Folder, [&backup](ui::CommonDialogRequest& q) {
        q.FileName = backup.path().string();
        return true;
    });
    co.user.click(r.cmdBrowse);
    co.expectMsgContaining("must be closed before", ui::vbYes);
    co.expectMsg("Completed restore of data");
    co.user.click(r.cmdBackUp);
    co.user.close(r);
    co.choose();
    co.expectMsg("Welcome wq");
    co.logIn();
    update();

    // Names of the tables, columns and indexes a file holds, one text each.
    const auto layout = [](const fs::path& file) {
        db::Connection cn;
        cn.Open(file);
        std::set<std::string> names;
        for (const std::string& table : db::TableNames(cn)) {
            for (const db::ColumnInfo& c : db::TableColumns(cn, table))
                names.insert(kv::ToUpper("table " + table + "." + table + "." + c.name));
            for (const db::IndexInfo& i : db::IndexesOf(cn, table))
                if (!i.statement.empty()) names.insert(kv::ToUpper("index " + table + "." + i.name + "."));
        }
        return names;
    };
    for (const auto& [file, tmpl] : files) {
        SCOPED_TRACE(file);
        const auto have = layout(co.path(file)), want = layout(co.path(tmpl));
        EXPECT_GT(want.size(), 100u);
        for (const std::string& name : want) EXPECT_TRUE(have.count(name)) << name;
    }
    EXPECT_EQ(nm("Select count(*) from SpFldMst where SpFldDocId = 165 and SpFldNewId = 1"), 11);
}

}  // namespace
