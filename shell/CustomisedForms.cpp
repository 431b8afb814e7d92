/*
 * Writes the rows that decide how a company's entry windows look, either from the constant tables
 * below or from the template file. WriteDefaultCustomisation is the widest path: it sets the
 * option string in one database, then entry forms, flags and print formats in the other. UpFormDef
 * opens the template and lets CopyTemplateRows replace one window's rows. The writers of defaults
 * look for an existing row first and update it, so running them again resets rows instead of
 * adding more.
 */
#include "shell/CustomisedForms.h"

#include <exception>
#include <vector>

#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/PrintLookups.h"
#include "shell/WorkingContext.h"

namespace {

constexpr const char* kTemplate = "ZQDATS.MDB";

// The entry form chosen for three menus, with the form's options.
struct DefaultEntryForm {
    int menuListId;
    const char* menuName;
    int formListId;
    const char* formName;
};
// WriteDefaultEntryForms searches by all four values together. Changing one here makes it miss the
// rows written earlier, and a further row is then added beside them.
constexpr DefaultEntryForm kDefaultEntryForms[] = {
    {2, "mnuSales1", 22, "frmSalBilNew"},
    {6, "mnuDC1", 1, "frmDC"},
    {8, "mnuPurch1", 24, "FrmPurNew"},
};
constexpr const char* kDefaultFormOptions = "112221222221000020020";

// The order is tied to DefaultFlags::flags: column i receives flag i. In the row of document 8,
// for example, the fourth and sixth flags are 1, which sets GRNNo and BillNo. A new column needs a
// flag at the same place in each row of kDefaultFlags.
constexpr const char* kFlagColumns[] = {
    "DueDate",     "DocAct",        "DCNo",    "GRNNo",   "PONo",   "BillNo",     "DispDocNo", "DispThrough",
    "Destination", "TermsDelevary", "DiscVal", "STaxVal", "SurVal", "TOTVal",     "AddOthVal", "LessOthVal",
    "IssDate",     "RemvDate",      "DocRmk",  "VehNo",   "LRNo",   "FreightVal", "TPTName",   "SMan"};

struct DefaultFlags {
    int docId;
    std::array<int, 24> flags;
};
constexpr DefaultFlags kDefaultFlags[] = {
    {10, {1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0}},
    {7, {1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0}},
    {8, {1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0}},
};

// Each of these is reset to an empty text by WriteDefaultEntryForms; CapRmk1 and CapRmk2 are left
// out because they get a single blank instead.
constexpr const char* kCaptionColumns[] = {
    "CapQty1",   "CapQty2",  "CapQty3",      "CapQty4",     "CapQty5",      "CapUnit",
    "CapRate",   "CapAmt",   "CapDisc1Rate", "CapDisc1Val", "CapDisc2Rate", "CapDisc2Val",
    "CapEXRate", "CapEXVal", "CapECRate",    "CapECVal",    "CapTaxType",   "CapTaxRate",
    "CapTaxVal", "CapCol1",  "CapCol2",      "CapCol3"};

// Opens no transaction of its own, so it relies on the caller's to undo the earlier forms when a
// later one fails.
void WriteDefaultEntryForms(db::Connection& cnSet, int companyId, int yearId) {
    std::string captions;
    for (const char* c : kCaptionColumns) captions += std::string(", ") + c + " = ''";
    captions += ", CapRmk1 = ' ', CapRmk2 = ' '";
    for (const auto& f : kDefaultEntryForms) {
        // 0 stands for "no row yet". The inner block closes the recordset before anything is
        // written to the same table.
        long key = 0;
        {
            db::Recordset rs;
            rs.Open(cnSet,
                    "Select FormDefId from FormDef where NewId = ? and OldId = ? and MenuListId = ? and "
                    "MenuName = ? and FormListId = ? and FormName = ? order by FormDefId",
                    {companyId, yearId, f.menuListId, f.menuName, f.formListId, f.formName});
            if (!rs.Eof()) key = rs[0].ToLong();
        }
        if (key == 0) {
            key = db::NextKey(cnSet, "FormDef", "FormDefId");
            // Only the key, company and year go in here; the update below fills the rest, so new
            // and existing rows end up the same.
            cnSet.Execute("Insert into FormDef (FormDefId, NewID, OldId) values (?, ?, ?)",
                          {key, companyId, yearId});
        }
        cnSet.Execute(
            "Update FormDef set MenuListId = ?, MenuName = ?, FormListId = ?, FormName = ?, Ext1 = ?, "
            "Ext2 = 0" +
                captions + " where FormDefId = ?",
            {f.menuListId, f.menuName, f.formListId, f.formName, kDefaultFormOptions, key});
    }
}

}  // namespace

const std::array<CustomisedWindow, 4>& CustomisedWindows() {
    static const std::array<CustomisedWindow, 4> windows = {{
        {1, "frmSales165", 165, "Sales Invoice"},
        {2, "frmPur170EX", 170, "Purchase bill"},
        {3, "frmSO", 1, "Sales order"},
        {4, "frmPO", 2, "Purchase order"},
    }};
    return windows;
}

std::string MissingCustomisationText() {
    return "This is new release of 'Talvessa'. Please make X1, X2 files for this company. For assistance "
           "please contact\n\n"
           "your software supplier\n"
           "or the person who set up this program,\n"
           "by telephone\n"
           "or by e-mail.";
}

// The ids are fixed, 1 to 4, and rows are looked up by id alone. An existing row is therefore
// taken over: its company, form name and document are rewritten and FormDef1Ext is emptied.
void WriteCustomisedWindows(db::Connection& cnSet, int companyId) {
    db::Transaction t(cnSet);
    for (const auto& w : CustomisedWindows()) {
        db::Recordset rs;
        rs.Open(cnSet, "Select FormDef1Id from FormDef1 where FormDef1Id = ?", {w.formDef1Id});
        const bool there = !rs.Eof();
        rs.Close();
        if (!there) cnSet.Execute("Insert into FormDef1 (FormDef1Id) values (?)", {w.formDef1Id});
        cnSet.Execute(
            "Update FormDef1 set NewId = ?, FormName = ?, DocId = ?, FormDef1Ext = '' where FormDef1Id = ?",
            {companyId, w.formName, w.docId, w.formDef1Id});
    }
    t.Commit();
}

// Reads the template's rows into memory, then deletes and inserts in one transaction. If the
// template has no rows for the window, the delete still takes place and the window ends up with
// none.
void CopyTemplateRows(db::Connection& cnSet, const db::Connection& templ, int formDef1Id) {
    // One list serves both the select and the insert, so values and columns keep the same order.
    // It names 15 columns; with the two keys in front that makes the 17 placeholders of the
    // insert, which must grow along with the list.
    static constexpr const char* kCopied =
        "CtrlType, CtrlName, CtrlName2, CtrlLblName, Required, FontName, CtrlCaption, CtrlAlign, CtrlTop, "
        "CtrlLeft, CtrlWidth, CtrlTabStop, CtrlDefault, CtrlValidation, CtrlCompulsory";
    // Read whole before the write lock is taken.
    std::vector<db::Params> rows;
    {
        db::Recordset rs;
        rs.Open(templ,
                std::string("Select ") + kCopied + " from FormDef2 where FormDef1Id = ? order by FormDef2Id",
                {formDef1Id});
        for (; !rs.Eof(); rs.MoveNext()) {
            db::Params row;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                db::Value v = rs.Get(i);
                // The texts of the layout and its top position read as empty and 0
                // when missing; everything else is copied as the template holds it.
                if (v.IsNull()) {
                    const std::string name = rs.FieldName(i);
                    if (name == "CtrlTop")
                        v = 0;
                    else if (name == "FontName" || name == "CtrlDefault" || name == "CtrlValidation" ||
                             name == "CtrlCompulsory")
                        v = std::string();
                }
                row.push_back(std::move(v));
            }
            rows.push_back(std::move(row));
        }
    }
    db::Transaction t(cnSet);
    cnSet.Execute("Delete from FormDef2 where FormDef1Id = ?", {formDef1Id});
    for (auto& row : rows) {
        // Asked for inside the loop, after the preceding row has been inserted, so that row is
        // already in the table.
        const long key = db::NextKey(cnSet, "FormDef2", "FormDef2Id");
        // Puts the two keys before the copied values, matching the column order of the insert.
        row.insert(row.begin(), {key, formDef1Id});
        cnSet.Execute(std::string("Insert into FormDef2 (FormDef2Id, FormDef1Id, ") + kCopied +
                          ") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      row);
    }
    t.Commit();
}

// Works on the settings connection of the current working context, not on one passed in. The
// template connection is local and lasts only for the copy.
void UpFormDef(int formDef1Id) {
    db::Connection templ;
    templ.Open(ProgramFile(kTemplate));
    // The delivered template is only ever read.
    templ.Execute("PRAGMA query_only = ON");
    CopyTemplateRows(Ctx().cnSet, templ, formDef1Id);
}

// Its own transaction makes it usable alone; called from WriteDefaultCustomisation it runs inside
// the one already open there.
void WriteDefaultEntryFlags(db::Connection& cnSet, int companyId) {
    std::string sets;
    // Only column names from the constant table enter the SQL text; the values are bound. The
    // first name gets no comma.
    for (const char* c : kFlagColumns) sets += std::string(sets.empty() ? "" : ", ") + c + " = ?";
    db::Transaction t(cnSet);
    for (const auto& d : kDefaultFlags) {
        long key = 0;
        {
            db::Recordset rs;
            rs.Open(cnSet,
                    "Select EntFrmDefId from EntFrmDef where NewId = ? and DocId = ? order by EntFrmDefId",
                    {companyId, d.docId});
            if (!rs.Eof()) key = rs[0].ToLong();
        }
        if (key == 0) {
            key = db::NextKey(cnSet, "EntFrmDef", "EntFrmDefId");
            cnSet.Execute("Insert into EntFrmDef (EntFrmDefId) values (?)", {key});
        }
        // The order follows the placeholders: 24 flags, then company, document and row key, 27
        // values in all.
        db::Params values;
        for (int f : d.flags) values.emplace_back(f);
        values.emplace_back(companyId);
        values.emplace_back(d.docId);
        values.emplace_back(key);
        cnSet.Execute("Update EntFrmDef set " + sets + ", NewID = ?, DocId = ? where EntFrmDefId = ?",
                      values);
    }
    t.Commit();
}

// The two databases cannot share a transaction, so each has its own try block. A failure in the
// first is kept and the second is still attempted; the result holds at most two exceptions, the
// one for cnSys first.
std::vector<std::exception_ptr> WriteDefaultCustomisation(int companyId, int yearId, db::Connection& cnSys,
                                                          db::Connection& cnSet) {
    std::vector<std::exception_ptr> failed;
    try {
        db::Transaction t(cnSys);
        cnSys.Execute("Update NewMst set NewRes1 = ? where NewId = ?", {kDefaultCompanyOptions, companyId});
        t.Commit();
    } catch (const std::exception&) {
        failed.push_back(std::current_exception());
    }
    try {
        // Covers all three writers: if the print formats fail, the entry forms and flags just
        // written are undone as well.
        db::Transaction t(cnSet);
        WriteDefaultEntryForms(cnSet, companyId, yearId);
        WriteDefaultEntryFlags(cnSet, companyId);
        WriteDefaultPrintFormats(cnSet, companyId);
        t.Commit();
    } catch (const std::exception&) {
        failed.push_back(std::current_exception());
    }
    return failed;
}
