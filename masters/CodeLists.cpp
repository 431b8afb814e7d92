/*
 * Describes each code master as one constant table and holds the functions that check, save and
 * delete a row of any of them. The SQL is put together from the table and column names in the
 * family, while texts and keys are passed as parameters. SaveCode does not look for duplicates and
 * DeleteCode does not look for uses, so a caller runs CodeTaken or CodeInUse first, as the windows
 * do. A new family needs only a table that keeps the rules on columns and boxes, and its window
 * classes.
 */
#include "masters/CodeLists.h"

#include "masters/MasterData.h"
#include "masters/MasterKeys.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"

namespace masters {

// The windows keep a reference to the family, and their handlers refer to its boxes, so it must
// outlive them; the function's static object does.
const CodeFamily& UnitFamily() {
    // The columns must match what the list fills in: one for the number if numbered, one for each
    // box, one for a choice, and the key last with width 0. Here that is 0 + 2 + 0 + 1 = 3. A
    // miscount makes the list read the key from the wrong cell.
    static const CodeFamily family{
        .listName = "frmUnitMaster",
        .listCaption = "Unit Master",
        .listLeft = 3000,
        .listTop = 1000,
        .listWidth = 6105,
        .listHeight = 6135,
        .listViewName = "lvwUnitMst",
        .listIdLabel = "lblUnitId",
        .numbered = false,
        .columns = {{"Unit Name", 3400}, {"Unit's Short Name", 2000}, {"Unit Id", 0}},
        .table = "UnitMst",
        .keyColumn = "UnitId",
        .listSql = "select * from UnitMst order by UnitId",
        .emptyListText = "There is no record in the Unit master",
        .askPassword = false,
        .inUseSql = {"select UnitId from SPDet where UnitId = ?", "select UnitId from SF2 where UnitId = ?"},
        .entryName = "frmUnitEntry",
        .entryCaption = "Add/Edit Unit Entry",
        .entryLeft = 3200,
        .entryTop = 3500,
        .entryWidth = 5520,
        .entryHeight = 1875,
        .entryIdLabel = "lblUnit1Id",
        .boxes = {{"txtUnit", 0, "Unit Name :", "UnitName", "Enter Unit Name.", "Unit Name already exist",
                   "Unit Name already exist"},
                  {"txtUnit", 1, "Unit's Short Name :", "UnitsName", "Enter Unit's Short Name.",
                   "Unit's Short Name already exist", "Unit's Short Name already exist"}},
        .emptyTakenBox = true,
        .savedText = "Unit Entry Saved.",
        .reportName = "RptUnitMst",
        .reportCaption = "Unit Master Report",
        .reportLeft = 1000,
        .reportTop = 1000,
        .reportModal = false,
        .closeTakesReport = true,
    };
    return family;
}

// With no inUseSql, CodeInUse answers false without a query, and a delete depends on the password
// and the confirmation. The report is modal, so the list cannot be closed while it is open and
// closeTakesReport is not needed. A name already taken stays in the box to be corrected.
const CodeFamily& PackFamily() {
    static const CodeFamily family{
        .listName = "frmPackMaster",
        .listCaption = "Pack Master",
        .listLeft = 3000,
        .listTop = 500,
        .listWidth = 5340,
        .listHeight = 6135,
        .listViewName = "lvwTermMst",
        .listIdLabel = "lblTermId",
        .numbered = true,
        .columns = {{"Sr. No.", 1000}, {"Pack Method Name", 3500}, {"Type Id", 0}},
        .table = "PackMst",
        .keyColumn = "TypeId",
        .listSql = "select * from PackMst order by PackType",
        .emptyListText = "There is no record in the Pack Type master",
        .askPassword = true,
        .inUseSql = {},
        .entryName = "frmPackEntry",
        .entryCaption = "Add/Edit Pack Method",
        .entryLeft = 3500,
        .entryTop = 3500,
        .entryWidth = 5115,
        .entryHeight = 2040,
        .entryIdLabel = "lblTerm1Id",
        .boxes = {{"txtPack", -1, "Pack Method Type :", "PackType", "Enter Pack Method Name.",
                   "Pack Method already exist", "Pack Method Name already exist"}},
        .emptyTakenBox = false,
        .savedText = "Pack Type Entry Saved.",
        .reportName = "RptPackMst",
        .reportCaption = "Pack Master Report",
        .reportLeft = 3000,
        .reportTop = 2500,
        .reportModal = true,
        .closeTakesReport = false,
    };
    return family;
}

// The list is numbered in TermId order, but the number shown is not the key: when term 2 of 1, 2
// and 3 is deleted, term 3 is shown as number 2. The report is modeless, so closing the list
// closes it too.
const CodeFamily& TermFamily() {
    static const CodeFamily family{
        .listName = "frmTermMaster",
        .listCaption = "Term Master",
        .listLeft = 3000,
        .listTop = 1000,
        .listWidth = 5580,
        .listHeight = 6135,
        .listViewName = "lvwTermMst",
        .listIdLabel = "lblTermId",
        .numbered = true,
        .columns = {{"Sr. No.", 1000}, {"Term Name", 3900}, {"Term Id", 0}},
        .table = "TermMst",
        .keyColumn = "TermId",
        .listSql = "select * from TermMst order by TermId",
        .emptyListText = "There is no record in the Term master",
        .askPassword = false,
        .inUseSql = {"select TermId from SPTerm where TermId = ?"},
        .entryName = "frmTermEntry",
        .entryCaption = "Add/Edit Term Entry",
        .entryLeft = 3200,
        .entryTop = 3500,
        .entryWidth = 5115,
        .entryHeight = 1875,
        .entryIdLabel = "lblTerm1Id",
        .boxes = {{"txtTerm", -1, "Term Name :", "TermName", "Enter Term Name.", "Term Name already exist",
                   "Term Name already exist"}},
        .emptyTakenBox = true,
        .savedText = "Term Entry Saved.",
        .reportName = "RptTermMst",
        .reportCaption = "Term Master Report",
        .reportLeft = 1000,
        .reportTop = 1000,
        .reportModal = false,
        .closeTakesReport = true,
    };
    return family;
}

// Rows belong to a company: companyColumn makes SaveCode write the company's id, and it goes with
// the ? in listSql, so the two must be changed together. The uses are looked up in the master
// file, not the transaction file.
const CodeFamily& FieldFamily() {
    // The position of a text in entryTexts is the number stored in PrdFldValId, and listTexts is
    // read by the same number. Both lists must therefore keep the same order, and a new text
    // belongs at the end, or existing rows change their meaning.
    static const CodeFamily family{
        .listName = "frmFldMaster",
        .listCaption = "Extra Field Master",
        .listLeft = 2500,
        .listTop = 100,
        .listWidth = 6225,
        .listHeight = 6255,
        .listViewName = "lvwFldMst",
        .listIdLabel = "lblFldId",
        .numbered = false,
        .columns = {{"Extra Field Name", 2000}, {"Field Validation", 3400}, {"Field Id", 0}},
        .table = "PrdFld",
        .keyColumn = "PrdFldId",
        .listSql = "select * from PrdFld where NewId = ? order by PrdFldName",
        .emptyListText = "There is no record in the Field Master",
        .askPassword = true,
        .inUseSql = {"Select PrdDetFldId from PrdDetFld where PrdFldId = ?"},
        .entryName = "frmFldEntry",
        .entryCaption = "Add/Edit Field Entry",
        .entryLeft = 3000,
        .entryTop = 3000,
        .entryWidth = 4965,
        .entryHeight = 1980,
        .entryIdLabel = "lblPrdFldId",
        .boxes = {{"txtFld", -1, "Field Name :", "PrdFldName", "Enter Field Name.", "Name already exist.",
                   "Name already exist.", 30}},
        .emptyTakenBox = true,
        .savedText = "Field Entry Saved.",
        .reportName = nullptr,
        .reportCaption = nullptr,
        .reportLeft = 0,
        .reportTop = 0,
        .reportModal = false,
        .closeTakesReport = false,
        .companyColumn = "NewID",
        .inUseInMasterFile = true,
        .choice = CodeChoice{.name = "cmbFldValid",
                             .caption = "Field Validation :",
                             .column = "PrdFldValId",
                             .entryTexts = {"No Validation", "No Blank & AplphaNumeric",
                                            "Non Negative Numeric, can be zero.",
                                            "Numeric value greater than zero.", "Any numeric value"},
                             .listTexts = {"No Validation", "No Blank & Aplphanumeric",
                                           "Non Negative Numeric, can be zero.",
                                           "Numeric value greater than zero.", "Any numeric value"}},
        .sortAfterFill = true,
        .printWithoutReport = true,
    };
    return family;
}

bool CodeTaken(const db::Connection& cnMst, const CodeFamily& family, const CodeBox& box,
               const std::string& text, long key) {
    // Case and outer spaces do not count, so " kg " is taken when KG exists. The row under the
    // given key is left out, which lets an edited row keep its own name; a new row comes with key
    // 0.
    return RowExists(cnMst,
                     std::string("select ") + family.keyColumn + " from " + family.table +
                         " where upper(trim(" + box.column + ")) = upper(trim(?)) and " + family.keyColumn +
                         " <> ?",
                     {text, key});
}

bool CodeInUse(const db::Connection& cn, const CodeFamily& family, long key) {
    // Each query takes the key as its single parameter, and the first one that finds a row settles
    // the answer.
    for (const char* sql : family.inUseSql)
        if (RowExists(cn, sql, {key})) return true;
    return false;
}

long SaveCode(db::Connection& cnMst, const CodeFamily& family, long key,
              const std::vector<std::string>& texts, long choice, int companyId) {
    // Covers taking the key as well as writing the row. An error thrown on the way leaves before
    // Commit.
    db::Transaction t(cnMst);
    db::Params values;
    std::string columns, marks, sets;
    // Adds one column to the value list and to the text of both statements, so the marks and
    // values stay in the same order. The insert lists start with a comma because the key column
    // goes before them; the set list has none at its start. For a unit they become ", UnitName,
    // UnitsName", ", ?, ?" and "UnitName = ?, UnitsName = ?".
    const auto add = [&](const char* column, db::Value value) {
        values.push_back(std::move(value));
        columns += std::string(", ") + column;
        marks += ", ?";
        sets += std::string(sets.empty() ? "" : ", ") + column + " = ?";
    };
    if (family.companyColumn) add(family.companyColumn, companyId);
    // Texts are paired with boxes by position, and the shorter of the two lists ends the loop.
    for (std::size_t i = 0; i < family.boxes.size() && i < texts.size(); ++i)
        add(family.boxes[i].column, texts[i]);
    if (family.choice) add(family.choice->column, choice);
    if (key <= 0) {
        key = TakeMasterKey(cnMst, family.table, family.keyColumn);
        // The key is the first mark of the insert, so its value goes to the front.
        values.insert(values.begin(), key);
        cnMst.Execute(std::string("Insert into ") + family.table + " (" + family.keyColumn + columns +
                          ") values (?" + marks + ")",
                      values);
    } else {
        // In the update the key is the last mark, after the set list, so its value goes to the
        // end.
        values.push_back(key);
        // No row changed means the edited row was deleted meanwhile. Throwing RowGone keeps the
        // user from being told that it was saved.
        if (cnMst.Execute(std::string("Update ") + family.table + " set " + sets + " where " +
                              family.keyColumn + " = ?",
                          values) == 0)
            throw db::Error(db::ErrorKind::RowGone, std::string("The row ") + std::to_string(key) + " of " +
                                                        family.table + " is gone.");
    }
    t.Commit();
    // For a new row this is the key just taken, which the entry window then shows as its own.
    return key;
}

void DeleteCode(db::Connection& cnMst, const CodeFamily& family, long key) {
    db::Transaction t(cnMst);
    // The count of deleted rows is not looked at, so a row that is already gone is no error,
    // unlike in SaveCode.
    cnMst.Execute(std::string("Delete from ") + family.table + " where " + family.keyColumn + " = ?", {key});
    t.Commit();
}

report::ReportSettings CodeListReportSettings() {
    const auto& c = Ctx();
    report::ReportSettings s;
    // The order here decides the formula slot of each heading, starting at 1. The pointers refer
    // to strings in the working context and are used only within this function.
    const std::pair<const char*, const std::string*> heading[] = {{"CompName", &c.strCompName},
                                                                  {"CompAdd1", &c.strCompAdd1},
                                                                  {"CompAdd2", &c.strCompAdd2},
                                                                  {"CompCity", &c.strCompCity},
                                                                  {"CompPin", &c.strCompZip}};
    int slot = 1;
    // Each formula is a name and a quoted text: a city of Delhi gives CompCity= 'Delhi' in slot 4.
    for (auto [name, value] : heading) s.Formulas[slot++] = std::string(name) + "= '" + *value + "'";
    // Data files count from 0, unlike the formulas. The lists live in the master file, so it is
    // the one file the report is given.
    s.DataFiles[0] = c.strMstPath;
    return s;
}

}  // namespace masters
