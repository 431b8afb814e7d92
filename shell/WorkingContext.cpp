#include "shell/WorkingContext.h"

#include <memory>

namespace {

std::unique_ptr<WorkingContext>& Instance() {
    static std::unique_ptr<WorkingContext> ctx = std::make_unique<WorkingContext>();
    return ctx;
}

std::string& DatabasePassword() {
    static std::string password;
    return password;
}

}  // namespace

WorkingContext::WorkingContext() {
    cnSys = cnSys2;
    cnMst351 = cnMst;
    cnTrn2 = cnTrn;
    cnWork2 = cnWork;
}

WorkingContext& Ctx() { return *Instance(); }

void ResetContext(const std::filesystem::path& programFolder) {
    auto& ctx = Instance();
    for (db::Connection* cn : {&ctx->cnSys, &ctx->cnSys2, &ctx->cnDatSet, &ctx->cnMst, &ctx->cnTrn, &ctx->cnFrmt,
                               &ctx->cnSet, &ctx->cnSec, &ctx->cnWork})
        cn->Close();
    // In place, so that references taken earlier stay valid.
    *ctx = WorkingContext();
    ctx->strAppPath = programFolder;
}

void SetDatabasePassword(std::string password) { DatabasePassword() = std::move(password); }

std::string ProgramFile(const std::string& fileName) { return (Ctx().strAppPath / fileName).string(); }

void BuildNewOldCond() {
    auto& c = Ctx();
    c.strNewOldCond = "NewId = " + std::to_string(c.intNewId) + " And" + " OldId = " + std::to_string(c.intOldId) +
                      " And " + "SttsId = '" + c.strSttsId + "'";
}

void InitGlobals() {
    auto& c = Ctx();
    c.strSysPath = ProgramFile("ZQSYSDB.MDB");
    c.strWorkPath = ProgramFile("DataWork.mdb");
    c.strDatSetPath = ProgramFile("ZQDATSet1.mdb");
    c.strSetupPath = ProgramFile("Settings.mdb");
    c.strEngnDat = "FY042003.MDB";
    c.strSttsId = "1";
    c.intRptDbMode = 4;
    c.intFormDefOn = 1;
    c.strDbPass = c.strDbPass2 = c.strDbPass3 = DatabasePassword();
    BuildNewOldCond();
}

void ReInitGlobals() { InitGlobals(); }
