/*
 * Turns the entry form stored for a menu into a document kind, or into the window's opening mode
 * and steps. GetEntryForm and ChosenEntryForm both go through ChosenForm, which reads FormDef with
 * intNewId and intOldId of the working context, so those must be set first. ChosenForm shows the
 * notice itself when no row matches; callers need not tell the user again. The openings come from
 * one static table, which also answers which windows may serve a menu.
 */
#include "shell/EntryFormChoice.h"

#include <string>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

namespace {

constexpr std::string_view kChoiceFirstLine = "Dorvane library detected following error.";

// Built on the first call and kept until the program ends, so the pointers ChosenEntryForm returns
// stay valid.
const std::vector<EntryFormOpening>& EntryForms() {
    static const std::vector<EntryFormOpening> forms = {
        {"mnuSal1",
         "frmSales165",
         MenuOpen::NewCopy,
         {{MenuStep::Member, "intDecide", {}, 1}, {MenuStep::Caption, {}, "Sales invoice"}}},
        {"mnuPurOrd1", "frmPO", MenuOpen::Once, {}},
        {"mnuPur1", "frmPur170EX", MenuOpen::Once, {}},
    };
    return forms;
}

// The chosen form's window name; false (after the notice) when none is chosen.
bool ChosenForm(const db::Connection& cn, std::string_view menuName, std::string& formName) {
    db::Recordset rs;
    rs.Open(cn, "Select FormName from FormDef where NewId = ? and OldId = ? and MenuName = ?",
            {Ctx().intNewId, Ctx().intOldId, std::string(menuName)}, db::Cursor::Static);
    if (rs.Eof()) {
        ui::MsgBox(NoEntryFormChosenText(), ui::vbInformation, "Informative message");
        return false;
    }
    formName = rs["FormName"].ToString();
    return true;
}

}  // namespace

std::string NoEntryFormChosenText() {
    return "You have not defined which entry form you want to work on.Please go to menu '" +
           MenuPath("mnuEntFrmSet2") + "' then start working.";
}

int GetEntryForm(const db::Connection& cnSetting, const db::Connection&, std::string_view menuName) {
    try {
        std::string formName;
        if (!ChosenForm(cnSetting, menuName, formName)) return 0;
        // Any stored name but frmSales165 gives 161, even one from another menu such as frmPO.
        return formName == "frmSales165" ? 165 : 161;
    } catch (const db::Error& e) {
        ShowLibraryErrorBox(kChoiceFirstLine, e, false, "Dorvane internal error");
        return 0;
    }
}

const EntryFormOpening* ChosenEntryForm(const db::Connection& cnSetting, std::string_view menuName) {
    std::string formName;
    if (!ChosenForm(cnSetting, menuName, formName)) return nullptr;
    // Compares the form name alone, with exact case; the menu already took part in the query.
    for (const auto& f : EntryForms())
        if (formName == f.form) return &f;
    return nullptr;
}

std::vector<std::string_view> EntryFormWindows(std::string_view menuName) {
    std::vector<std::string_view> windows;
    for (const auto& f : EntryForms())
        if (kv::IEquals(f.menu, menuName)) windows.push_back(f.form);
    return windows;
}
