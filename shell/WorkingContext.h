#pragma once
// The one set of process-wide values every window and helper reads: the open
// company and year, the user, the file paths and connections, the company
// heading and the fields through which windows hand values to each other.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "shell/ClassCode.h"

namespace db {
class Recordset;
}

struct WorkingContext {
    WorkingContext();

    // The program folder, where every database file lives.
    std::filesystem::path strAppPath;

    // Constants of the installation (InitGlobals).
    std::string strSysPath;
    std::string strWorkPath;
    std::string strDatSetPath;
    std::string strSetupPath;
    std::string strEngnDat;
    std::string strSttsId;
    std::int16_t intRptDbMode = 0;
    std::int16_t intFormDefOn = 0;
    std::string strDbPass, strDbPass2, strDbPass3;
    std::string strNewOldCond;

    // Company, year and user.
    std::int16_t intNewId = 0;
    std::int16_t intOldId = 0;
    kv::Date dtYrFr, dtYrTo;
    std::int16_t intUserId = 0;  // 0 nobody, -1 the super user
    std::int16_t intPrdByCode = 0;

    // Files of the open company.
    std::string strMstPath, strTrnPath, strFrmtPath, strSetPath, strSecPath;

    // Connections. Copies of a db::Connection designate one open file, so the
    // second names below are the same connection as the first.
    db::Connection cnSys2;
    db::Connection cnSys;  // cnSys2 until the login window opens its own
    db::Connection cnDatSet;
    db::Connection cnMst;
    db::Connection cnMst351;  // cnMst: a second connection would lock the first out during a save
    db::Connection cnTrn;
    db::Connection cnTrn2;  // cnTrn
    db::Connection cnFrmt;
    db::Connection cnSet;
    db::Connection cnSec;
    db::Connection cnWork;
    db::Connection cnWork2;  // cnWork

    // Company heading.
    std::string strCompName, strCompAdd1, strCompAdd2, strCompCity, strCompZip, strCompState, strCompPhone,
        strCompFax, strCompEMail, strCompURL, strCompECCNo, strExRegNo, strExDiv, strExRange, strExComm,
        strCompCSTNo, strCompSSTNo, strCompExtra1, strCompExtra2;

    // Hand-over fields.
    std::int16_t intCurDocId = 0;
    std::int16_t intPdnDocId = 0;
    std::int32_t lngCurSpId = 0;
    std::int32_t lngSelId = 0;
    std::int32_t lngSelPrdId = 0;
    std::string strSelPrdIds;
    std::int32_t lngOpenTrnId = 0;
    std::string strAmtWords;
    std::int16_t intTaxRegKind = 0;
    kv::Date dtWorkDate;  // the zero date until a save sets it
    std::string strLocFldr;
    std::array<std::int32_t, 2> lngTallyPath{};
    std::int16_t intLocId = 0;
    std::string strIconPath;
    bool blnEdtDelOk = false;
    // The classes a stock movement run counts as receipts and as issues; they
    // outlive its window.
    std::vector<DocIdDefType> strRctTypes, strIsuTypes;
};

// The heading's phone line: the phone and the second heading text joined by
// " / ", so an empty one leaves no lone separator.
std::string CompanyPhoneLine(const WorkingContext& c);

// The process's working context.
WorkingContext& Ctx();

// A fresh context for the program folder (start-up and tests); closes the
// connections of the previous one.
void ResetContext(const std::filesystem::path& programFolder = {});

// The database password, read from the setup database at start; kept out of
// the code. The files themselves carry no password.
void SetDatabasePassword(std::string password);
// The program's own copy of the work-table database, used in place of the
// program folder's one.
void SetPrivateWorkFile(std::string path);

// The full path of a file of the program folder.
std::string ProgramFile(const std::string& fileName);
// The path of a file named by stored data: only a bare file name inside the
// program folder is accepted, never a path or "..".
std::optional<std::filesystem::path> ResolveProgramFile(std::string_view bareName);
// The file a typed output name writes: a bare name inside the program folder
// that is neither a database of the program, nor one's side file, nor a layout.
std::optional<std::filesystem::path> ResolveOutputFile(std::string_view typedName);

void InitGlobals();
// Fills the company heading from the company's NewMst row; false, with
// nothing changed, when there is none (LoadCompanyInfo says so).
bool ReadCompanyInfo(int newId, const db::Connection& cnSys);
// The same from the NewMst row the recordset stands on.
void SetCompanyInfo(db::Recordset& rs);
void ReInitGlobals();
// "NewId = <company> And OldId = <year> And SttsId = '<status>'".
void BuildNewOldCond();

// The company and year a window loaded with. Its saves belong to them alone:
// once the working context holds another company or year they are refused.
struct LoadedCompany {
    std::int16_t newId = 0;
    std::int16_t oldId = 0;
    static LoadedCompany Current();
    // True when the working context still holds them; the year counts only with yearToo.
    bool StillOpen(bool yearToo) const;
};
// CanSaveFor (shell/ContextNotices.h) refuses a save with a notice when the
// working context has moved on from the window's company.
