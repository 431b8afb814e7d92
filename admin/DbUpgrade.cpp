/*
 * Brings the open company's files to the current layout and then repairs their data. RunDbUpgrade
 * drives it: the layout upgrade comes first, because later steps name columns that it may add,
 * then each repair runs through Step in a transaction on the connection it writes to. The repairs
 * work in place on vouchers, documents, balances and master rows. They can be run again after a
 * failure, since finished steps stay committed. Masters and transactions sit on separate
 * connections, so comparisons between them go through lists held in memory.
 */
#include "admin/DbUpgrade.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/Upgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "shell/PrintLookups.h"
#include "shell/WorkingContext.h"

namespace {

// Year-month-day text sorts like the dates themselves, which lets SQL compare it with the first
// ten characters of a stored date.
std::string IsoDay(const kv::Date& d) { return d.Format("yyyy-MM-dd"); }

// The account keys are held in memory because the vouchers checked against them are read over
// another connection.
std::set<long> AccountsOf(const db::Connection& cnMst) {
    std::set<long> ids;
    db::Recordset rs;
    rs.Open(cnMst, "Select ActId from ActMst");
    for (; !rs.Eof(); rs.MoveNext()) ids.insert(rs[0].ToLong());
    return ids;
}

// Opens no transaction: the caller must hold one, or a failure could leave a voucher's header
// without its lines.
void DeleteVouchers(db::Connection& cnTrn, const std::set<long>& ids) {
    for (long id : ids) {
        cnTrn.Execute("Delete from File2 where File1Id = ?", {id});
        cnTrn.Execute("Delete from File1 where File1Id = ?", {id});
    }
}

// The extra fields of the sales bill's export papers.
constexpr std::array<const char*, 11> kSalesBillFields = {"Pre carriage by",
                                                          "Place of rct of pre carriage",
                                                          "Country of origin on goods",
                                                          "Country of final destination",
                                                          "Vessel flight No.",
                                                          "Port of loading",
                                                          "Port of discharge",
                                                          "Final destination",
                                                          "Gross weight",
                                                          "Net weight",
                                                          "Marks & Nos/Container No"};
constexpr int kSalesBill = 165;

// The switches of the tax report columns added to TaxDetails after its first layout.
constexpr const char* kLaterTaxSwitches[] = {"BillNoNew", "Vat5Bas", "Vat5Val", "LSTNo", "CSTNo", "BillDate"};

void TaxDetailsSwitches(db::Connection& cnTrn) {
    long rows = 0;
    {
        db::Recordset rs;
        // Counts the rows whose DocDate is not null. An aggregate gives one row even for an empty
        // table, so the value is read without an Eof test.
        rs.Open(cnTrn, "Select count(DocDate) from TaxDetails");
        rows = rs[0].ToLong();
    }
    if (rows == 0) {
        std::string names, ones;
        // The column list comes from the table itself, so columns added by later layouts are
        // switched on too. For columns A and B the texts become "A", "B" and 1, 1.
        for (const db::ColumnInfo& c : db::TableColumns(cnTrn, "TaxDetails")) {
            names += (names.empty() ? "" : ", ") + ("\"" + c.name + "\"");
            ones += ones.empty() ? "1" : ", 1";
        }
        cnTrn.Execute("Insert into TaxDetails (" + names + ") values (" + ones + ")");
        return;
    }
    // Only nulls are filled: a switch the user has set to 0 stays off.
    for (const char* column : kLaterTaxSwitches)
        cnTrn.Execute(std::string("Update TaxDetails set ") + column + " = 1 where " + column + " is null");
}

// One step of the run in a transaction of its own on cn.
void Step(const char* name, db::Connection& cn, const std::function<void()>& work) {
    try {
        // Some works open a Transaction of their own on the same connection inside this one, so
        // db::Transaction must go on allowing that nesting.
        db::Transaction t(cn);
        work();
        t.Commit();
    } catch (const db::Error& e) {
        // Caught ahead of std::exception so that the database's own description is the one passed
        // on.
        throw UpgradeStepError(name, e.description());
    } catch (const std::exception& e) {
        throw UpgradeStepError(name, e.what());
    }
}

}  // namespace

void UpLineTaxType(db::Connection& cn) {
    db::Transaction t(cn);
    // Codes already entered are left alone. A changed line no longer has an empty code, so a
    // second run finds nothing to do.
    cn.Execute("Update SPDet set PrdExt5 = '01' where PrdExt5 = '' and STax1Val > 0");
    t.Commit();
}

// Selects by document type and company, not by year, and leaves the transaction to the caller.
void ClrSalTaxHead(db::Connection& cnTrn, int newId) {
    cnTrn.Execute(
        "Update SP set STaxType = '0', STaxRate = 0, STaxVal = 0, ExcRate = 0, ExcVal = 0, ETRate = 0, ETVal "
        "= 0 "
        "where DocId = ? and NewId = ?",
        {kSalesBill, newId});
}

long DelOutYrVchr(db::Connection& cnTrn, int newId, int oldId, const kv::Date& yearFrom,
                  const kv::Date& yearTo) {
    db::Transaction t(cnTrn);
    std::set<long> ids;
    {
        db::Recordset rs;
        // The first and last day of the year belong to it and are kept. The join gives a row per
        // voucher line, hence distinct, and it is also what leaves vouchers without lines out.
        rs.Open(cnTrn,
                "Select distinct File1.File1Id from File1 join File2 on File2.File1Id = File1.File1Id where "
                "File1.NewId = ? and File1.OldId = ? and (substr(File1.DocDate, 1, 10) < ? or "
                "substr(File1.DocDate, 1, 10) > ?)",
                {newId, oldId, IsoDay(yearFrom), IsoDay(yearTo)});
        for (; !rs.Eof(); rs.MoveNext()) ids.insert(rs[0].ToLong());
    }
    DeleteVouchers(cnTrn, ids);
    t.Commit();
    return static_cast<long>(ids.size());
}

void AddPrdFldFactor(db::Connection& cnMst, int newId) {
    db::Recordset rs;
    // Looks at key 9 alone: a field 9 of another name or company also keeps the row from being
    // added.
    rs.Open(cnMst, "Select PrdFldId from PrdFld where PrdFldId = 9");
    if (!rs.Eof()) return;
    // The query is closed before the same connection writes to the table it was reading.
    rs.Close();
    cnMst.Execute("Insert into PrdFld (PrdFldId, NewID, PrdFldName, PrdFldValId) values (9, ?, 'FACTOR', 0)",
                  {newId});
}

void UpOpBalGrp(db::Connection& cnTrn, const db::Connection& cnMst, int newId, int oldId) {
    std::vector<std::pair<long, long>> groups;  // account, group
    {
        db::Recordset rs;
        rs.Open(cnMst, "Select ActId, ActGrpId from ActMst");
        for (; !rs.Eof(); rs.MoveNext()) groups.push_back({rs[0].ToLong(), rs[1].ToLong()});
    }
    // The reset to 0 and the refill belong together; stopping between them would leave balances
    // without their groups.
    db::Transaction t(cnTrn);
    // Accounts gone from the master first: their balances name no group.
    cnTrn.Execute("Update OpBal set ActGrpId = 0 where NewId = ? and OldId = ?", {newId, oldId});
    // Group 0 needs no statement after the reset. A balance of an account in group 7 goes to 0 and
    // then to 7, while one whose account is gone stays at 0.
    for (const auto& [account, group] : groups)
        if (group != 0)
            cnTrn.Execute("Update OpBal set ActGrpId = ? where NewId = ? and OldId = ? and ActId = ?",
                          {group, newId, oldId, account});
    t.Commit();
}

void DelOrphAutoIsu(db::Connection& cnTrn, int newId, int oldId) {
    {
        db::Transaction t(cnTrn);
        std::vector<long> orphans;
        {
            // An automatic issue is tied to its generated document only through
            // its stock cross-reference; the document to its source through System.
            db::Recordset rs;
            // An issue is kept when one of its stock cross-references (engine 2) names a document
            // that System still lists as a generated one of type 179. If either link of that chain
            // is missing, the issue is an orphan.
            rs.Open(
                cnTrn,
                "Select s.SF1Id from SF1 s where s.NewId = ? and s.OldId = ? and s.DocPrefix = 'Auto' and "
                "s.DocId = 179 and not exists (Select 1 from MdlsDefM m join System y on y.DstId = "
                "m.MdlFrTrnId and y.DstType = '1' and y.DstDocId = 179 where m.EngnFrTrnId = s.SF1Id and "
                "m.EngnId = 2)",
                {newId, oldId});
            for (; !rs.Eof(); rs.MoveNext()) orphans.push_back(rs[0].ToLong());
        }
        // The keys were gathered beforehand, so the deletes do not run under an open query on SF1.
        for (long id : orphans) {
            cnTrn.Execute("Delete from SF2 where SF1Id = ?", {id});
            cnTrn.Execute("Delete from SF1 where SF1Id = ?", {id});
        }
        t.Commit();
    }
    db::Transaction t(cnTrn);
    // This sweep and the next take the whole file, without regard to company or year. A header is
    // judged only by having no lines, so one saved ahead of its lines would go too.
    cnTrn.Execute("Delete from SP where not exists (Select 1 from SPDet where SPDet.SPId = SP.SPId)");
    cnTrn.Execute("Delete from SF1 where not exists (Select 1 from SF2 where SF2.SF1Id = SF1.SF1Id)");
    t.Commit();
}

long DelVchrNoAct(db::Connection& cnTrn, const db::Connection& cnMst, int newId) {
    const std::set<long> accounts = AccountsOf(cnMst);
    // Key 0 means no account was named and must not condemn a voucher.
    auto missing = [&accounts](long id) { return id != 0 && accounts.count(id) == 0; };
    db::Transaction t(cnTrn);
    // A set, because one voucher can be found several times: with a missing header account and two
    // missing line accounts it is still deleted and counted once.
    std::set<long> ids;
    {
        db::Recordset rs;
        rs.Open(cnTrn, "Select File1Id, ActId from File1 where NewId = ?", {newId});
        for (; !rs.Eof(); rs.MoveNext())
            if (missing(rs[1].ToLong())) ids.insert(rs[0].ToLong());
    }
    {
        db::Recordset rs;
        // Lines are read for the whole file; the company filter applies to headers alone.
        rs.Open(cnTrn, "Select File1Id, ActId from File2");
        for (; !rs.Eof(); rs.MoveNext())
            if (missing(rs[1].ToLong())) ids.insert(rs[0].ToLong());
    }
    DeleteVouchers(cnTrn, ids);
    t.Commit();
    return static_cast<long>(ids.size());
}

void AddSpFldDef(db::Connection& cnMst, int newId) {
    db::Transaction t(cnMst);
    // The fields the company lacks; those whose own key is taken go after the
    // others, so one taken key moves only its own field.
    std::vector<std::pair<long, std::string>> missing;
    // A field's own key is its place in the list plus one: "Pre carriage by" has 1, "Marks &
    // Nos/Container No" has 11. Reordering the list would change the keys handed out.
    for (std::size_t i = 0; i < kSalesBillFields.size(); ++i) {
        db::Recordset have;
        have.Open(
            cnMst,
            "Select SPFldId from SpFldMst where SpFldNewId = ? and SPFldDocType = '1' and SpFldDocId = ? "
            "and SPFldName = ?",
            {newId, kSalesBill, kSalesBillFields[i]});
        if (have.Eof()) missing.push_back({static_cast<long>(i) + 1, kSalesBillFields[i]});
    }
    auto add = [&](long id, const std::string& name) {
        cnMst.Execute(
            "Insert into SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, SpFldValid) "
            "values "
            "(?, ?, '1', ?, ?, '0')",
            {id, newId, kSalesBill, name});
    };
    std::vector<std::string> moved;
    // If key 3 is taken, "Country of origin on goods" waits while the others get their own keys.
    // Given a new key at once, it might receive one that a later field still needs.
    for (const auto& [id, name] : missing) {
        db::Recordset taken;
        taken.Open(cnMst, "Select SPFldId from SpFldMst where SPFldId = ?", {id});
        if (taken.Eof())
            add(id, name);
        else
            moved.push_back(name);
    }
    // The next key is asked for anew each time, after the previous field has been inserted.
    for (const std::string& name : moved) add(db::NextKey(cnMst, "SpFldMst", "SPFldId"), name);
    t.Commit();
}

void RunDbUpgrade(const CheckProgress& progress) {
    auto& c = Ctx();
    const int newId = c.intNewId, oldId = c.intOldId;
    try {
        // Runs outside Step, yet its errors are turned into the same exception, so callers have
        // one type to catch.
        data::UpgradeCompanyFiles({c.strMstPath, c.strTrnPath, c.strFrmtPath, c.strSetPath, c.strSecPath});
    } catch (const std::exception& e) {
        throw UpgradeStepError("Layout of the company's files", e.what());
    }
    // Gives opening stock without a usable account the key 0, which the other steps read as no
    // account.
    Step("OpStk", c.cnTrn,
         [&] { c.cnTrn.Execute("Update OpStk set ActId = 0 where ActId is null or ActId < 0"); });
    Step("TaxDetails", c.cnTrn, [&] { TaxDetailsSwitches(c.cnTrn); });
    Step("UpOpBalGrp", c.cnTrn, [&] { UpOpBalGrp(c.cnTrn, c.cnMst, newId, oldId); });
    // The connection given to Step must be the one the work writes to, here the settings file;
    // with another, the transaction would not cover the writes.
    Step("WriteMissingDocWFrmt", c.cnSet, [&] { WriteMissingDocWFrmt(c.cnSet, newId); });
    Step("DelOrphAutoIsu", c.cnTrn, [&] { DelOrphAutoIsu(c.cnTrn, newId, oldId); });
    Step("AddSpFldDef", c.cnMst, [&] { AddSpFldDef(c.cnMst, newId); });
    Step("DelOutYrVchr", c.cnTrn, [&] { DelOutYrVchr(c.cnTrn, newId, oldId, c.dtYrFr, c.dtYrTo); });
    // Twice, as the run always had it: the second finds nothing more.
    Step("DelVchrNoAct", c.cnTrn, [&] { DelVchrNoAct(c.cnTrn, c.cnMst, newId); });
    Step("DelVchrNoAct", c.cnTrn, [&] { DelVchrNoAct(c.cnTrn, c.cnMst, newId); });
    // The checks follow the deletions, so they look at what those left.
    Step("ChkStkEntries", c.cnTrn, [&] { ChkStkEntries(c.cnTrn, newId, oldId, progress); });
    Step("ChkActEntries", c.cnTrn, [&] { ChkActEntries(c.cnTrn, newId, oldId, progress); });
    Step("ChkDupEntries", c.cnTrn, [&] { ChkDupEntries(c.cnTrn, progress); });
    Step("AddPrdFldFactor", c.cnMst, [&] { AddPrdFldFactor(c.cnMst, newId); });
    Step("UpLineTaxType", c.cnTrn, [&] { UpLineTaxType(c.cnTrn); });
}
