/*
 * Loads, checks, saves and deletes accounts, whose data is spread over ActMst, ActLimit and
 * ActDet. SaveAccount writes these in one master transaction and, when an existing account changes
 * group, also rewrites the group ids held in the year file through RepointAccountGroup. The list
 * from DetailColumns drives the loading, the test for emptiness and the writing of the detail
 * fields alike. Callers need to run CheckAccount before saving and FindAccountUse before deleting,
 * since SaveAccount repeats its check only for a changed id and DeleteAccount looks for no
 * postings.
 */
#include "masters/AccountMaster.h"

#include <limits>

#include "masters/MasterData.h"
#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/DocType.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/VoucherRows.h"
#include "shell/WorkingContext.h"

namespace masters {

namespace {

const char* const kGeneralUse =
    " There are some transactions posted to this account, therefore it can't be delete";

std::string Cut(const std::string& text, std::size_t width) {
    return std::string(kv::LeftChars(text, width));
}

// Tests just the columns in DetailColumns. MType is not one of them, so an MType alone does not
// keep an ActDet row.
bool NoDetails(const AccountDetails& d) {
    for (const DetailColumn& c : DetailColumns())
        if (!(d.*c.field).empty()) return false;
    return true;
}

// An account without details has no ActDet row: emptying the fields deletes it. Otherwise a
// missing row is first inserted with fillers, so that one Update serves both new and existing
// rows.
void WriteDetails(db::Connection& cnMst, long actId, const AccountDetails& d) {
    if (NoDetails(d)) {
        cnMst.Execute("Delete from ActDet where ActId = ?", {actId});
        return;
    }
    if (!RowExists(cnMst, "select ActId from ActDet where ActId = ?", {actId}))
        cnMst.Execute(
            "Insert into ActDet (MCityId, MStateId, MCountryId, MPhoneO1, MPhoneO2, MPhoneO3, MPhoneO4, "
            "MFax, "
            "ActId) values (0, 0, 0, '', '', '', '', '', ?)",
            {actId});
    std::string sql = "Update ActDet set MName = '', MSirName = '', MWLL = ''";
    db::Params values;
    // Names and values are added in the same order, since the placeholders are matched by
    // position; ActId therefore comes last.
    for (const DetailColumn& c : DetailColumns()) {
        sql += std::string(", ") + c.name + " = ?";
        // Longer text is cut to the column's width without a message: twelve characters in MPin
        // are stored as the first ten.
        values.push_back(Cut(d.*c.field, c.width));
    }
    // An MType of 0 or below leaves the stored value as it is.
    if (d.MType > 0) {
        sql += ", MType = ?";
        values.push_back(d.MType);
    }
    sql += " where ActId = ?";
    values.push_back(actId);
    cnMst.Execute(sql, values);
}

void WriteCreditLimit(db::Connection& cnMst, int companyId, long actId, const Account& a) {
    const db::Params values{companyId, a.ActLimitDr, a.ActLimitDays, actId};
    // The update's row count tells whether the account already has a limit row. A key is taken
    // from TakeMasterKey only when no row was changed.
    if (cnMst.Execute("Update ActLimit set NewId = ?, ActLimitDr = ?, ActLimitDays = ?, ActLimitExt1 = 0, "
                      "ActLimitExt2 = ' ' where ActId = ?",
                      values) > 0)
        return;
    cnMst.Execute(
        "Insert into ActLimit (ActLimitId, NewId, ActLimitDr, ActLimitDays, ActLimitExt1, ActLimitExt2, "
        "ActId) "
        "values (?, ?, ?, ?, 0, ' ', ?)",
        {TakeMasterKey(cnMst, "ActLimit", "ActLimitId"), companyId, a.ActLimitDr, a.ActLimitDays, actId});
}

// A shared table's rows are rewritten through their one writer.
template <class Row, class SetGroup>
void RepointRows(db::Connection& cnTrn, const std::string& keysSql, long actId, SetGroup setGroup) {
    // The keys are collected and the recordset closed before the first write, so the updates do
    // not disturb the query they come from.
    std::vector<long> keys;
    db::Recordset rs;
    rs.Open(cnTrn, keysSql, {actId});
    for (; !rs.Eof(); rs.MoveNext()) keys.push_back(static_cast<long>(rs[0].ToLong()));
    rs.Close();
    for (long key : keys) {
        auto row = rows::Load<Row>(cnTrn, key);
        if (!row) continue;
        setGroup(*row);
        rows::Update(cnTrn, *row);
    }
}

// Needs DocId, DocPref and DocNo in the row, which is why the SF1 probe renames DocPrefix.
std::string DocumentUse(db::Recordset& row, const CompanyYear& year) {
    const auto docId = static_cast<std::int16_t>(kv::Val(row["DocId"].ToString()));
    return GetDocType(docId).code() + " prefix " + row["DocPref"].ToString() + " number " +
           std::to_string(row["DocNo"].ToLong()) + " contains this account in financial year " + year.Text() +
           " , therefore it can't be delete";
}

std::string GeneralUse(db::Recordset&, const CompanyYear&) { return kGeneralUse; }

}  // namespace

// Each entry ties an ActDet column to its member and to the width it is cut to. An entry added
// here is loaded, tested and saved without further code, provided ActDet has the column.
const std::vector<DetailColumn>& DetailColumns() {
    using D = AccountDetails;
    static const std::vector<DetailColumn> columns{
        {"MAdd1", &D::MAdd1, 50},       {"MAdd2", &D::MAdd2, 50},     {"MAdd3", &D::MAdd3, 100},
        {"MCity", &D::MCity, 50},       {"MPin", &D::MPin, 10},       {"MState", &D::MState, 50},
        {"MCountry", &D::MCountry, 50}, {"MPhoneR", &D::MPhoneR, 30}, {"MPhoneO", &D::MPhoneO, 30},
        {"MMobile", &D::MMobile, 15},   {"MEmail", &D::MEmail, 50},   {"MURL", &D::MURL, 50},
        {"CSTNo", &D::CSTNo, 50},       {"ExRegNo", &D::ExRegNo, 20}, {"BSTNo", &D::BSTNo, 50},
        {"ECCNo", &D::ECCNo, 20},       {"ExRng", &D::ExRng, 30},     {"ExCom", &D::ExCom, 30},
        {"ExDiv", &D::ExDiv, 30},
    };
    return columns;
}

std::optional<Account> LoadAccount(const db::Connection& cnMst, long actId) {
    db::Recordset rs;
    rs.Open(cnMst, "Select * from ActMst where ActId = ?", {actId});
    if (rs.Eof()) return std::nullopt;
    Account a{.ActId = actId,
              .ActName = rs["ActName"].ToString(),
              .ActUsrCode1 = rs["ActUsrCode1"].ToString(),
              .ActGrpId = static_cast<long>(rs["ActGrpId"].ToLong()),
              .Mstts = rs["Mstts"].ToInt()};
    db::Recordset limit;
    limit.Open(cnMst, "Select ActLimitDr, ActLimitDays From ActLimit Where ActId = ?", {actId});
    if (!limit.Eof()) {
        a.ActLimitDr = limit[0].ToDouble();
        a.ActLimitDays = static_cast<long>(limit[1].ToLong());
    }
    db::Recordset det;
    det.Open(cnMst, "Select * from ActDet where ActId = ?", {actId});
    if (!det.Eof()) {
        for (const DetailColumn& c : DetailColumns()) a.Details.*c.field = det[c.name].ToString();
        a.Details.MType = det["MType"].ToInt();
    }
    return a;
}

const char* AccountFaultText(AccountFault fault) {
    switch (fault) {
        case AccountFault::NoName:
            return "Please enter Account name";
        case AccountFault::NoGroup:
            return "Please select account group.";
        case AccountFault::NameTaken:
            return "This account name already exists.";
        case AccountFault::CodeTaken:
            return "This code already exists.";
        case AccountFault::CreditDaysTooMany:
            return "Credit days can not be more than 32767.";
        case AccountFault::None:
            break;
    }
    return "";
}

AccountFault CheckAccount(const db::Connection& cnMst, int companyId, const Account& a) {
    if (kv::Trim(a.ActName).empty()) return AccountFault::NoName;
    if (a.ActGrpId <= 0) return AccountFault::NoGroup;
    const auto taken = [&](const char* column, const std::string& value) {
        return RowExists(cnMst,
                         std::string("select ActId from ActMst where upper(") + column +
                             ") = upper(?) and NewId = ? and ActId <> ?",
                         {value, companyId, a.ActId});
    };
    if (taken("ActName", a.ActName)) return AccountFault::NameTaken;
    // A blank code is not compared, so many accounts can go without one, unlike groups.
    if (!a.ActUsrCode1.empty() && taken("ActUsrCode1", a.ActUsrCode1)) return AccountFault::CodeTaken;
    // The limit is that of a 16-bit integer: 32767 passes, 32768 does not.
    if (a.ActLimitDays > std::numeric_limits<std::int16_t>::max()) return AccountFault::CreditDaysTooMany;
    return AccountFault::None;
}

long SaveAccount(db::Connection& cnMst, db::Connection& cnTrn, int companyId, int yearId, const Account& a,
                 const AccountSave& how) {
    // The year file is touched only when an existing account moves to a group other than
    // groupAtEdit. A new account has nothing to repoint, and a changed name alone needs no second
    // transaction.
    const bool repoint = !how.isNew && how.groupAtEdit != a.ActGrpId;
    // Both write locks first: a clash on either stops the save before it writes.
    db::Transaction master(cnMst);
    std::optional<db::Transaction> year;
    if (repoint) year.emplace(cnTrn);

    long id = a.ActId;
    if (how.isNew) {
        id = TakeMasterKey(cnMst, "ActMst", "ActId", kFirstUserAccountId);
        // The shown id was taken by another account. CheckAccount leaves out the row with the id
        // it is given, so a check under the shown id could not see that account; it is run again
        // under the new one.
        if (id != a.ActId) {
            Account again = a;
            again.ActId = id;
            if (const AccountFault f = CheckAccount(cnMst, companyId, again); f != AccountFault::None)
                throw AccountRefused(f);
        }
        cnMst.Execute(
            "Insert into ActMst (ActId, ActName, ActGrpId, NewId, OldId, ActType, ActUsrCode1, ActUsrCode2, "
            "Mstts) values (?, ?, ?, ?, ?, '', ?, 0, ?)",
            {id, a.ActName, a.ActGrpId, companyId, yearId, a.ActUsrCode1, a.Mstts});
    } else if (cnMst.Execute(
                   "Update ActMst set ActName = ?, ActGrpId = ?, NewId = ?, OldId = ?, ActType = '', "
                   "ActUsrCode1 = ?, ActUsrCode2 = 0, Mstts = ? where ActId = ?",
                   {a.ActName, a.ActGrpId, companyId, yearId, a.ActUsrCode1, a.Mstts, id}) == 0) {
        // No row changed means the account is gone since it was loaded. Throwing here keeps a
        // limit or detail row from being written for it.
        throw db::Error(db::ErrorKind::RowGone, "The account " + std::to_string(id) + " is no longer there.");
    }
    WriteCreditLimit(cnMst, companyId, id, a);
    if (how.shares) {
        std::vector<ProfitShare> shares = *how.shares;
        // The shares were entered under the shown id. If 310 was shown and 311 taken, the entry
        // for 310 is moved to 311.
        for (ProfitShare& s : shares)
            if (s.ActId == a.ActId) s.ActId = id;
        WriteProfitShares(cnMst, shares);
    }
    WriteDetails(cnMst, id, a.Details);
    if (repoint) {
        RepointAccountGroup(cnTrn, id, a.ActGrpId);
        year->Commit();
    }
    master.Commit();
    return id;
}

// Adds an account under a fixed id instead of taking the next key. If the id exists, in whatever
// company, it gives false and changes nothing; the existing row is not brought up to date.
bool AddReservedAccount(db::Connection& cnMst, long actId, const std::string& name,
                        const std::string& actType, long grpId, const std::string& code, int companyId,
                        int yearId) {
    db::Transaction t(cnMst);
    db::Recordset rs;
    rs.Open(cnMst, "Select ActId from ActMst where ActId = ?", {actId});
    if (!rs.Eof()) return false;
    rs.Close();
    cnMst.Execute(
        "Insert into ActMst (ActId, NewId, OldId, ActName, ActType, ActGrpId, ActUsrCode1, ActUsrCode2, "
        "Mstts) "
        "values (?, ?, ?, ?, ?, ?, ?, 0, 0)",
        {actId, companyId, yearId, name, actType, grpId, code});
    t.Commit();
    return true;
}

// Commits nothing itself: the writes belong to the caller's transaction on cnTrn. A missing table
// skips its step, while another kind of error ends the run and reaches the caller.
void RepointAccountGroup(db::Connection& cnTrn, long actId, long grpId) {
    const auto step = [&cnTrn](auto&& write) {
        try {
            db::Savepoint sp(cnTrn);  // a year without the table goes on
            write();
        } catch (const db::Error& e) {
            if (e.kind() != db::ErrorKind::MissingTable) throw;
        }
    };
    // The group is bound before the account, so a statement passed here must have its placeholders
    // in that order.
    const auto update = [&](const char* sql) { step([&] { cnTrn.Execute(sql, {grpId, actId}); }); };
    update("Update AgA1 set GrpId = ? where ActId = ?");
    update("Update AgA2 set GrpId = ? where ActId = ?");
    step([&] {
        RepointRows<rows::File1>(cnTrn, "select File1Id from File1 where ActId = ?", actId,
                                 [&](rows::File1& r) { r.GrpId = grpId; });
    });
    step([&] {
        RepointRows<rows::File2>(cnTrn, "select File2Id from File2 where ActId = ?", actId,
                                 [&](rows::File2& r) { r.GrpId = grpId; });
    });
    update("Update OpBal set ActGrpId = ? where ActId = ?");
    // An SP row holds two accounts, each with its own group. A row with this account on both sides
    // is handled twice, and the second pass loads it again with the first change already in it.
    step([&] {
        RepointRows<rows::SP>(cnTrn, "select SPId from SP where Act1Id = ?", actId,
                              [&](rows::SP& r) { r.Grp1Id = grpId; });
    });
    step([&] {
        RepointRows<rows::SP>(cnTrn, "select SPId from SP where Act2Id = ?", actId,
                              [&](rows::SP& r) { r.Grp2Id = grpId; });
    });
    update("Update SPOrd set Grp1Id = ? where Act1Id = ?");
    update("Update SPOrd set Grp2Id = ? where Act2Id = ?");
    // Orders also keep their party's group beside the party itself.
    update("Update SPOrd set GrpId = ? where ActId = ?");
}

YearWalkResult FindAccountUse(long actId) {
    // Repeats the account for as many placeholders as the query has: 2 gives {actId, actId}. The
    // round brackets matter, since braces would make a list of times and actId instead.
    const auto byAccount = [actId](int times) {
        return
            [actId, times](const CompanyYear&) { return db::Params(static_cast<std::size_t>(times), actId); };
    };
    // Read once and copied into the probes, so they do not depend on the context when they run.
    const int companyId = Ctx().intNewId;
    const std::vector<YearProbe> probes{
        {.sql = "select DocId, DocPref, DocNo from SP where NewId = ? And OldId = ? And (Act1Id = ? or "
                "Act2Id = ? "
                "or CNTId = ?)",
         .params =
             [=](const CompanyYear& y) {
                 // Five values for five placeholders: company, year, then the account for Act1Id,
                 // Act2Id and CNTId.
                 return db::Params{companyId, y.OldId, actId, actId, actId};
             },
         .message = DocumentUse},
        {.sql = "select DocId, DocPref, DocNo from File1 where ActId = ? or SManId = ?",
         .params = byAccount(2),
         .message = DocumentUse},
        {.sql =
             "select File1.DocId, File1.DocPref, File1.DocNo from File2 inner join File1 on File1.File1Id = "
             "File2.File1Id where File2.ActId = ?",
         .params = byAccount(1),
         .message = DocumentUse},
        {.sql =
             "select File1.DocId, File1.DocPref, File1.DocNo from File3 inner join File1 on File1.File1Id = "
             "File3.File1Id where File3.PersId = ?",
         .params = byAccount(1),
         .message = DocumentUse},
        {.sql = "select DocId, DocPrefix as DocPref, DocNo from SF1 where PartyId = ?",
         .params = byAccount(1),
         .message = DocumentUse},
        {.sql = "select ActId from Book1 where ActId = ?", .params = byAccount(1), .message = GeneralUse},
        {.sql = "select NewId from ActDef1 where NewId = ? And (SupActId = ? or ByDnActId = ?)",
         .params =
             [=](const CompanyYear&) {
                 return db::Params{companyId, actId, actId};
             },
         .message = GeneralUse,
         .onMaster = true},
        {.sql = "select NewId from ActDef2 where CrdActId1 = ? or CrdActId2 = ?",
         .params = byAccount(2),
         .message = GeneralUse,
         .onMaster = true},
    };
    return FindUseInYears(probes);
}

void DeleteAccount(db::Connection& cnMst, long actId) {
    db::Transaction t(cnMst);
    // The group is read from the ActMst row, so this test has to run before that row is deleted.
    // ActExt is cleared just for accounts in the group kCapitalGroupId.
    if (RowExists(cnMst, "select ActId from ActMst where ActId = ? and ActGrpId = ?",
                  {actId, kCapitalGroupId}))
        cnMst.Execute("Delete from ActExt where ActId = ?", {actId});
    cnMst.Execute("Delete from ActMst where ActId = ?", {actId});
    cnMst.Execute("Delete from ActDet where ActId = ?", {actId});
    t.Commit();
}

}  // namespace masters
