#include "shell/frmCompInfo.h"

#include <filesystem>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

// The company files made from the templates, by template.
struct CompanyFile {
    const char* tmpl;
    const char* prefix;  // "" for the year file
};
const CompanyFile kCompanyFiles[] = {{"ZQDATM1.MDB", "M"}, {"ZQDATF.MDB", ""},    {"ZQDATFR.MDB", "F"},
                                     {"ZQDATS.MDB", "X"},  {"ZQDATSEC.MDB", "S"}, {"ZQDATP.MDB", "P"},
                                     {"ZQDATAT.MDB", "AT"}};

// The delivered master rows that carry the company's id.
const char* const kStampedTables[] = {"ActMst",    "ActGrpMst", "PrdCaption", "PrdFld",  "PrdMst",
                                      "PrdGrpMst", "PrdGrpMn",  "PrdMst1",    "PrdMst2", "PrdMst3",
                                      "PrdMst4",   "PrdMst5",   "PrtyWRate",  "MsgMst"};

class CreationError : public std::runtime_error {
public:
    CreationError(long number, const std::string& text) : std::runtime_error(text), number(number) {}
    long number;
};

// "T" & company & year can name the same file for two pairs (1 and 23, 12 and 3):
// a name in use gets a free variant; readers take the name from OldMst.
std::string FreeYearFileName(int newId, int oldId, const db::Connection& sys) {
    const std::string plain = "T" + std::to_string(newId) + std::to_string(oldId) + ".sdb";
    auto taken = [&](const std::string& name) {
        return fs::exists(*ResolveProgramFile(name)) ||
               RecordExists(sys, "Select OldId from OldMst where DbName = ?", {name});
    };
    if (!taken(plain)) return plain;
    for (int n = 0;; ++n) {
        const std::string name = "T" + std::to_string(newId) + "_" + std::to_string(oldId) +
                                 (n ? "_" + std::to_string(n) : std::string()) + ".sdb";
        if (!taken(name)) return name;
    }
}

}  // namespace

frmCompInfo::frmCompInfo() : CompanyHeadingForm("frmCompInfo") {
    SetCaption("Company Information");
    SetKeyPreview(true);
    dtpFinDate.SetCustomFormat("dd-MM-yyyy");
    DTPToDt.SetCustomFormat("dd-MM-yyyy");
    SetLayout(HeadingLayout({layout::Row({layout::Field(lblFrom, dtpFinDate), layout::Field(lblTo, DTPToDt)}),
                             layout::Buttons({layout::Item(cmdsave), layout::Item(cmdclose)})}));
    txtName.Change = [this] { cmdsave.SetEnabled(!txtName.Text().empty()); };
    DTPToDt.Validate = [this](bool& Cancel) { Cancel = !PeriodIsValid(); };
    cmdsave.Click = [this] { cmdsave_Click(); };
    cmdclose.Click = [this] { Unload(); };
}

void frmCompInfo::DefaultPeriod(kv::Date today, kv::Date& from, kv::Date& to) {
    const int year = today.Month() >= 4 ? today.Year() : today.Year() - 1;
    from = kv::Date::FromYmd(year, 4, 1);
    to = kv::Date::FromYmd(year + 1, 3, 31);
}

kv::Date frmCompInfo::LatestEnd(kv::Date start) { return start.AddMonths(12).AddDays(-1); }

void frmCompInfo::Form_Load() {
    kv::Date from, to;
    DefaultPeriod(kv::Date::Today(), from, to);
    dtpFinDate.SetValue(from);
    DTPToDt.SetValue(to);
    cmdsave.SetEnabled(false);
}

void frmCompInfo::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmCompInfo::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

bool frmCompInfo::PeriodIsValid() {
    const kv::Date from = dtpFinDate.Value().DateOnly(), to = DTPToDt.Value().DateOnly();
    if (to.Format("yyyymmdd") > LatestEnd(from).Format("yyyymmdd")) {
        MsgBox("The accounting period is more than one year.\nPeriod can be up to maximum of one year.",
               vbInformation, "Validation message");
        return false;
    }
    // A year of negative length would break every report.
    if (to < from) {
        MsgBox("The accounting period ends before it begins.\nThe last day must come after the first day.",
               vbInformation, "Validation message");
        return false;
    }
    return true;
}

void frmCompInfo::cmdsave_Click() {
    if (!PeriodIsValid()) {
        DTPToDt.SetFocus();
        return;
    }
    if (!Save()) return;
    Unload();
    Ctx().intNewId = 0;
    Ctx().intOldId = 0;
}

bool frmCompInfo::Save() {
    auto& ctx = Ctx();
    db::Connection sys, setup;
    std::vector<fs::path> made;
    try {
        sys.Open(ctx.strSysPath);
        setup.Open(ctx.strSetupPath);
        sys.BeginTrans();

        const auto newId = GetNextId(sys, "Select Max(NewId) from NewMst");
        if (newId <= 0) throw CreationError(0, "The next company id could not be read.");
        ctx.intNewId = static_cast<std::int16_t>(newId);
        // The company starts with a blank edit/delete password, kept as a hash.
        std::string columns = "NewId", marks = "?";
        for (const char* col : HeadingColumns()) columns += std::string(", ") + col, marks += ", ?";
        db::Params values{newId};
        for (auto& v : HeadingValues()) values.push_back(std::move(v));
        values.emplace_back(HashPassword(""));
        sys.Execute("Insert into NewMst (" + columns +
                        ", NewCoType, NewBType, NewRes1, NewRes2, EdtDelPass) values (" + marks +
                        ", '', '', '', '', ?)",
                    values);

        const auto oldId = GetNextId(sys, "Select Max(OldId) from OldMst");
        if (oldId <= 0) throw CreationError(0, "The next year id could not be read.");
        ctx.intOldId = static_cast<std::int16_t>(oldId);
        const std::string yearFile = FreeYearFileName(ctx.intNewId, ctx.intOldId, sys);
        sys.Execute(
            "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) values (?, ?, ?, ?, ?, '')",
            {oldId, newId, dtpFinDate.Value().DateOnly(), DTPToDt.Value().DateOnly(), yearFile});

        db::Recordset rs;
        rs.Open(setup, "Select FrFile from Files where MdlId = 12 and FileType = '1'", {},
                db::Cursor::Static);
        if (rs.Eof()) {
            sys.RollbackTrans();
            MsgBox(
                "Software has encountered a sever error of settings!\n"
                "Either you install the software once more or contact the vendor of software.",
                vbCritical, "Critical message");
            End();
            return false;
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string tmpl = kv::ToUpper(kv::Trim(rs["FrFile"].ToString()));
            for (const auto& f : kCompanyFiles) {
                if (tmpl != f.tmpl) continue;
                const auto from = ResolveProgramFile(f.tmpl);
                const std::string name = *f.prefix ? f.prefix + std::to_string(newId) + ".sdb" : yearFile;
                const auto to = ResolveProgramFile(name);
                if (!fs::exists(*from)) throw CreationError(53, "File not found: " + std::string(f.tmpl));
                fs::copy_file(*from, *to, fs::copy_options::overwrite_existing);
                made.push_back(*to);
            }
        }

        // The master rows are stamped before the company is registered, so a
        // failure leaves neither a company with foreign rows nor stray files.
        db::Connection mst;
        mst.Open(*ResolveProgramFile("M" + std::to_string(newId) + ".sdb"));
        mst.BeginTrans();
        for (const char* table : kStampedTables)
            mst.Execute(std::string("Update ") + table + " set NewId = ?", {newId});
        mst.CommitTrans();
        mst.Close();

        sys.CommitTrans();
        return true;
    } catch (const std::exception& e) {
        if (sys.IsOpen() && sys.TransLevel() > 0) sys.RollbackTrans();
        std::error_code ec;
        for (const auto& p : made) fs::remove(p, ec);
        long number = 0;
        if (auto* d = dynamic_cast<const db::Error*>(&e)) number = d->number();
        if (auto* c = dynamic_cast<const CreationError*>(&e)) number = c->number;
        MsgBox(
            "Following error occured while creating new company, Try again or else install once more.\n\n" +
                std::to_string(number) + " " + e.what(),
            vbCritical, "Critical error");
        Unload();
        ctx.intNewId = 0;
        ctx.intOldId = 0;
        return false;
    }
}
