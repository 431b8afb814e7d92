/*
 * Looks up what a print needs in the company's settings and writes the default rows that such
 * lookups read. The lookups query PrintSet or PrnFrmt through Ctx().cnSet, test the stored value
 * against the installed printers, the file system or the report folder, and pass problems to the
 * tell callback. A PrnFrmt row is found by company, layout kind, document kind and class, and the
 * lowest key wins. The two writers take their connection from the caller and commit once, after
 * their last row.
 */
#include "shell/PrintLookups.h"

#include <filesystem>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/print/PrintSystem.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Constants.h"
#include "shell/LibFun01.h"
#include "shell/MenuTable.h"
#include "shell/WorkingContext.h"

namespace fs = std::filesystem;

namespace {

struct DefaultFormat {
    int docId;
    const char* frmtName;
    int frmtListId;
    int formListId;
};

// One row for each document kind, written as a bill format. Kinds 77 and 8 share a layout file but
// keep different list ids, 4 and 136, so the file name does not identify a row.
const DefaultFormat kDefaultFormats[] = {
    {7, "RptSALStdVatPrd.rpt", 95, 2}, {10, "RptDCBill.rpt", 1, 1},           {11, "RptSlsRetBill.rpt", 3, 3},
    {77, "RptQuatationSR.rpt", 4, 4},  {8, "RptQuatationSR.rpt", 136, 24},    {12, "RptPurBill.rpt", 37, 7},
    {67, "RptRctVchrWP.rpt", 71, 8},   {68, "RptPayVchrWP.rpt", 72, 9},       {62, "RptCashDep.rpt", 76, 10},
    {63, "RptCashWi.rpt", 100, 11},    {70, "RptDrNoteWP.rpt", 74, 13},       {71, "RptCrNoteWP.rpt", 75, 14},
    {69, "RptJVWP.rpt", 73, 12},       {5, "RptSLStdVatPrd8X6.rpt", 101, 23},
};

// The further reports of the sales bill's print dialog, under their keys.
struct DefaultDocReport {
    long key;
    const char* name;
    const char* layout;
};
// The key is only the preferred DocWFrmtId; whether a company already has a report is decided by
// its layout name.
const DefaultDocReport kDefaultDocReports[] = {
    {1, "Shiper Let. Of Inst", "rptShipInst.rpt"},
    {2, "Packing List", "rptPackLst.rpt"},
    {3, "Form SDF", "rptFormSDF.rpt"},
    {4, "Sales Invoice", "rptSalInv.rpt"},
    {5, "Hundi", "rptHundi.rpt"},
    {6, "Hundi-Finance", "rptHundiFin.rpt"},
};
constexpr int kSalesBillKind = 165;

// The company's print setting; the first row when there are several.
std::string StoredPrintSetting(const char* column, int companyId, const Tell& tell) {
    // A column name cannot be a bound parameter, so it is joined into the SQL and must be a fixed
    // name from the code, never stored or typed text.
    return GetFieldValue(
               Ctx().cnSet,
               std::string("Select ") + column + " from PrintSet where NewId = ? order by PrintSetId",
               {companyId}, tell)
        .ToString();
}

std::string FormatName(const char* column, int docKind, int layoutKind, FormatClass c, const Tell& tell) {
    // In PrnFrmt the OldId column holds the layout kind, not a year. The class condition brings no
    // parameters of its own, so the three bound values keep their order.
    return GetFieldValue(Ctx().cnSet,
                         std::string("Select ") + column +
                             " from PrnFrmt where NewId = ? And OldId = ? And DocId = ? And " +
                             FormatClassCondition(c) + " order by PrnFrmtId",
                         {Ctx().intNewId, layoutKind, docKind}, tell)
        .ToString();
}

// A document kind the company has no print format for: a path with no file
// name would not tell the user what to do.
Notice NoFormatChosen(std::string title) {
    return {"No print format is chosen for this document. Please choose one in the menu '" +
                MenuPath("mnuDocPrnFrmtDef1") + "'.",
            ui::vbInformation, std::move(title)};
}

// The name is stored data: the report folder refuses anything but a bare file name.
bool LayoutFound(const std::string& name) { return report::LayoutExists(name); }

}  // namespace

const char* FormatClassCode(FormatClass c) { return c == FormatClass::Order ? "2" : "1"; }

const char* FormatClassCondition(FormatClass c) {
    // A bare condition without a leading "And", for joining into a where clause. The bill class
    // also takes blank values, so the older rows are still found.
    return c == FormatClass::Order ? "trim(ERPDocType) = '2'" : "trim(ERPDocType) in ('', '1')";
}

std::string GetPrinterName(int companyId, const Tell& tell) {
    const std::string stored = StoredPrintSetting("PrintName", companyId, tell);
    const std::string wanted = kv::ToUpper(kv::Trim(stored));
    // LPT1 is accepted without a look at the installed printers; any other name must be among
    // them.
    if (wanted == "LPT1") return stored;
    if (wanted.empty()) return {};
    // Only the comparison is normalised. With "office " stored and "Office" installed the names
    // match, and "office " is returned as stored.
    for (const std::string& installed : print::InstalledPrinters())
        if (kv::ToUpper(kv::Trim(installed)) == wanted) return stored;
    return {};
}

void SetLocalFolder(int companyId, const Tell& tell) {
    auto& c = Ctx();
    c.strLocFldr = StoredPrintSetting("LocFldr", companyId, tell);
    if (kv::Trim(c.strLocFldr).empty()) {
        // A blank setting falls back to the program folder, which is neither tested nor created
        // here.
        c.strLocFldr = c.strAppPath.string();
        return;
    }
    std::error_code ec;
    // The error_code overloads report failure through ec instead of throwing. create_directory
    // also gives false without an error when the folder is already there, which is why ec is
    // tested as well. The context keeps the stored folder even when it could not be made.
    if (fs::is_directory(c.strLocFldr, ec)) return;
    // One level only: a folder whose parent is missing is reported, not made.
    if (!fs::create_directory(c.strLocFldr, ec) && ec)
        TellTo(tell, LibraryInfoNotice("(Get local folder) ", 76, "Path not found: " + ec.message(),
                                       "Kestravon", "Informative message"));
}

std::string GetRptFile(int docKind, FormatClass c, const Tell& tell) {
    const std::string name = FormatName("FrmtName", docKind, kReportLayout, c, tell);
    // The layout is tried first, so the code below only has to tell the two failures apart: no
    // format chosen at all, or a chosen file that is not there. Both return an empty name, which
    // the caller must take as "do not print".
    if (LayoutFound(name)) return name;
    if (kv::Trim(name).empty()) {
        TellTo(tell, NoFormatChosen("Information message"));
        return {};
    }
    const std::string path =
        report::ReportFolder().string() + std::string(1, fs::path::preferred_separator) + name;
    TellTo(tell, {"The file " + path + " does not exsits", ui::vbInformation, "Information message"});
    return {};
}

std::array<std::string, 2> GetRptFileHdng(int docKind, int layoutKind, FormatClass c, const Tell& tell) {
    // Both reads use the same conditions and the same order, so the name and the heading come from
    // the same row.
    std::array<std::string, 2> format{FormatName("FrmtName", docKind, layoutKind, c, tell),
                                      FormatName("RptHdng", docKind, layoutKind, c, tell)};
    // Only report layouts are looked for in the report folder; a text layout's name is returned
    // unchecked. When the check fails the name alone is cleared and the heading still goes back.
    if (layoutKind == kReportLayout && !LayoutFound(format[0])) {
        if (kv::Trim(format[0]).empty())
            TellTo(tell, NoFormatChosen("Informative message"));
        else
            TellTo(tell,
                   {"The file " + format[0] + " does not exists", ui::vbInformation, "Informative message"});
        format[0].clear();
    }
    return format;
}

void WriteDefaultPrintFormats(db::Connection& cnSet, int companyId) {
    db::Transaction t(cnSet);
    for (const auto& f : kDefaultFormats) {
        // 0 stands for "no row yet" and chooses between insert and update below.
        long key = 0;
        {
            // The inner block ends the recordset before the same table is written.
            db::Recordset rs;
            rs.Open(cnSet,
                    std::string("Select PrnFrmtId from PrnFrmt where NewId = ? And OldId = 1 And DocId = ? "
                                "And ") +
                        FormatClassCondition(FormatClass::Bill) + " order by PrnFrmtId",
                    {companyId, f.docId});
            // With several bill rows for a kind only the lowest key is set back, the same row that
            // FormatName reads.
            if (!rs.Eof()) key = rs[0].ToLong();
        }
        if (key == 0) {
            // The key is asked for right before its insert, so the next missing kind is numbered
            // with this row already in the table.
            key = db::NextKey(cnSet, "PrnFrmt", "PrnFrmtId");
            cnSet.Execute(
                "Insert into PrnFrmt (PrnFrmtId, NewID, OldId, DocId, ERPDocType, FrmtName, FrmtListId, "
                "FormListId, RptHdng) "
                "values (?, ?, 1, ?, ?, ?, ?, ?, '')",
                {key, companyId, f.docId, FormatClassCode(FormatClass::Bill), f.frmtName, f.frmtListId,
                 f.formListId});
        } else {
            // ERPDocType is left alone: a bill row stored with "" stays that way and still meets
            // the bill condition. A heading the user entered is emptied.
            cnSet.Execute(
                "Update PrnFrmt set NewID = ?, OldId = 1, DocId = ?, FrmtName = ?, FrmtListId = ?, "
                "FormListId = ?, RptHdng = '' where PrnFrmtId = ?",
                {companyId, f.docId, f.frmtName, f.frmtListId, f.formListId, key});
        }
    }
    t.Commit();
}

void WriteMissingDocWFrmt(db::Connection& cnSet, int companyId) {
    db::Transaction t(cnSet);
    // Holds pointers into the constant table, which outlives the call.
    std::vector<const DefaultDocReport*> displaced;
    const auto add = [&](long key, const DefaultDocReport& r) {
        cnSet.Execute(
            "Insert into DocWFrmt (DocWFrmtId, NewId, DocId, DocName, RptName) values (?, ?, ?, ?, ?)",
            {key, companyId, kSalesBillKind, std::string(r.name), std::string(r.layout)});
    };
    for (const auto& r : kDefaultDocReports) {
        db::Recordset there;
        there.Open(cnSet, "Select DocWFrmtId from DocWFrmt where NewId = ? and DocId = ? and RptName = ?",
                   {companyId, kSalesBillKind, std::string(r.layout)});
        // The company already has this layout, under whatever key or name, and its row is not
        // touched.
        if (!there.Eof()) continue;
        db::Recordset taken;
        // Asked without the company, because the key must be unique in the whole table. If a
        // user's row holds key 1, the first report waits; numbering it at once could use up 2, the
        // key of "Packing List".
        taken.Open(cnSet, "Select DocWFrmtId from DocWFrmt where DocWFrmtId = ?", {r.key});
        if (taken.Eof())
            add(r.key, r);
        else
            displaced.push_back(&r);
    }
    // Those whose own key a user's row holds come after, so none takes another's key.
    for (const DefaultDocReport* r : displaced) add(db::NextKey(cnSet, "DocWFrmt", "DocWFrmtId"), *r);
    t.Commit();
}

Notice CopyErrorNotice(long number, std::string_view description) {
    // The numbers with fixed words drop the description; any other failure shows its number and,
    // on the next line, the description.
    if (number == 13 || number == 76) return {"Network Error.", ui::vbCritical, "Message"};
    if (number == 52) return {"Invalid Printer Name.", ui::vbCritical, "Message"};
    return {std::to_string(number) + "\n" + std::string(description), ui::vbCritical, "Error"};
}
