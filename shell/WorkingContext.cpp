/*
 * Owns the one working context of the process and fills in its paths, passwords, status condition
 * and company heading. ResetContext sets the program folder first; InitGlobals then builds the
 * file paths from it and copies in the password and private work file, which are kept outside the
 * context and so outlast a reset. A LoadedCompany is a snapshot of the open ids that a window
 * later compares with the live context.
 */
#include "shell/WorkingContext.h"

#include <memory>

#include "platform/base/OutputFile.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"

namespace {

std::unique_ptr<WorkingContext>& Instance() {
    static std::unique_ptr<WorkingContext> ctx = std::make_unique<WorkingContext>();
    return ctx;
}

std::string& PrivateWorkFile() {
    static std::string path;
    return path;
}

std::string& DatabasePassword() {
    static std::string password;
    return password;
}

}  // namespace

// Ties the second names to the first ones before any file is opened. Assigning a separate
// connection to one name later parts the pair.
WorkingContext::WorkingContext() {
    cnSys = cnSys2;
    cnMst351 = cnMst;
    cnTrn2 = cnTrn;
    cnWork2 = cnWork;
}

std::string CompanyPhoneLine(const WorkingContext& c) {
    const std::string phone = kv::Trim(c.strCompPhone), second = kv::Trim(c.strCompExtra2);
    // With one part empty the sum is just the other part, and with both empty it is an empty text.
    if (phone.empty() || second.empty()) return phone + second;
    return phone + " / " + second;
}

WorkingContext& Ctx() { return *Instance(); }

void ResetContext(const std::filesystem::path& programFolder) {
    auto& ctx = Instance();
    // cnSys is closed beside cnSys2 because the login window may have given it a connection of its
    // own; the other second names share a listed one.
    for (db::Connection* cn : {&ctx->cnSys, &ctx->cnSys2, &ctx->cnDatSet, &ctx->cnMst, &ctx->cnTrn,
                               &ctx->cnFrmt, &ctx->cnSet, &ctx->cnSec, &ctx->cnWork})
        cn->Close();
    // In place, so that references taken earlier stay valid.
    *ctx = WorkingContext();
    ctx->strAppPath = programFolder;
}

void SetDatabasePassword(std::string password) { DatabasePassword() = std::move(password); }

void SetPrivateWorkFile(std::string path) { PrivateWorkFile() = std::move(path); }

std::string ProgramFile(const std::string& fileName) { return (Ctx().strAppPath / fileName).string(); }

std::optional<std::filesystem::path> ResolveProgramFile(std::string_view name) {
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
        name.find("..") != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    return Ctx().strAppPath / std::string(name);
}

std::optional<std::filesystem::path> ResolveOutputFile(std::string_view typed) {
    if (!kv::OutputFileProblem(Ctx().strAppPath, typed).empty()) return std::nullopt;
    return Ctx().strAppPath / kv::Trim(typed);
}

void BuildNewOldCond() {
    auto& c = Ctx();
    // The text is a snapshot, so a change of company, year or status needs another call. Ids 3 and
    // 7 with status 1 give NewId = 3 And OldId = 7 And SttsId = '1'.
    c.strNewOldCond = "NewId = " + std::to_string(c.intNewId) + " And" +
                      " OldId = " + std::to_string(c.intOldId) + " And " + "SttsId = '" + c.strSttsId + "'";
}

void InitGlobals() {
    auto& c = Ctx();
    c.strSysPath = ProgramFile("ZQSYSDB.MDB");
    c.strWorkPath = PrivateWorkFile().empty() ? ProgramFile("DataWork.mdb") : PrivateWorkFile();
    c.strDatSetPath = ProgramFile("ZQDATSet1.mdb");
    c.strSetupPath = ProgramFile("Settings.mdb");
    c.strEngnDat = "FY042003.MDB";
    c.strSttsId = "1";
    c.intRptDbMode = 4;
    c.intFormDefOn = 1;
    c.strDbPass = c.strDbPass2 = c.strDbPass3 = DatabasePassword();
    // Comes last because the condition includes strSttsId, set above.
    BuildNewOldCond();
}

void ReInitGlobals() { InitGlobals(); }

bool ReadCompanyInfo(int newId, const db::Connection& cnSys) {
    db::Recordset rs;
    rs.Open(cnSys, "Select * from NewMst where NewId = ?", {newId});
    if (rs.Eof()) return false;
    SetCompanyInfo(rs);
    return true;
}

void SetCompanyInfo(db::Recordset& rs) {
    auto& c = Ctx();
    c.strCompName = rs["NewName"].ToString();
    c.strCompAdd1 = rs["NewAdd1"].ToString();
    c.strCompAdd2 = rs["NewAdd2"].ToString();
    c.strCompCity = rs["NewCity"].ToString();
    c.strCompZip = rs["NewZip"].ToString();
    c.strCompState = rs["NewState"].ToString();
    c.strCompPhone = rs["NewPhone"].ToString();
    c.strCompFax = rs["NewFax"].ToString();
    c.strCompEMail = rs["NewEmail"].ToString();
    c.strCompURL = rs["NewURL"].ToString();
    c.strCompECCNo = rs["ECCNo"].ToString();
    c.strExRegNo = rs["ExRegNo"].ToString();
    c.strExDiv = rs["ExDiv"].ToString();
    c.strExRange = rs["ExRange"].ToString();
    c.strExComm = rs["ExComm"].ToString();
    c.strCompCSTNo = rs["CSTNo"].ToString();
    c.strCompSSTNo = rs["SSTNo"].ToString();
    // No column is read for these two, so they are cleared lest the previous company's text stay
    // in the heading.
    c.strCompExtra1.clear();
    c.strCompExtra2.clear();
}

LoadedCompany LoadedCompany::Current() { return {Ctx().intNewId, Ctx().intOldId}; }

bool LoadedCompany::StillOpen(bool yearToo) const {
    const auto& c = Ctx();
    // A window loaded with no company open holds id 0 and never counts as still open, even while
    // the context holds 0 too.
    return newId != 0 && c.intNewId == newId && (!yearToo || c.intOldId == oldId);
}
