#pragma once
// The company's entry-form customisation: which fields and grid columns of the
// entry windows show, the standard rows a reset copies from the delivered
// settings template, and the ready-made settings of a new company.
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "platform/db/Connection.h"

// One entry window whose fields may be hidden; its FormDef1Id is the same in
// the company's file and in the template.
struct CustomisedWindow {
    int formDef1Id;
    const char* formName;
    int docId;
    const char* shownAs;
};
const std::array<CustomisedWindow, 4>& CustomisedWindows();

// The text of the box shown when the settings file lacks the customisation
// tables (ShowMissingCustomisationTables).
std::string MissingCustomisationText();

// Makes sure the four window rows exist with the company's id, in one
// transaction (a savepoint inside the caller's). Throws db::Error.
void WriteCustomisedWindows(db::Connection& cnSet, int companyId);

// Replaces the company's rows of one window by the template's, all or nothing:
// the old rows stay when any row cannot be copied. The template is the
// settings template of the program folder, opened for reading only. Throws
// db::Error: nothing has changed then.
void UpFormDef(int formDef1Id);
// The same from a given template connection.
void CopyTemplateRows(db::Connection& cnSet, const db::Connection& templ, int formDef1Id);

// The header and footer flags a new company starts with, per document kind
// (rows already there are set back to them). Throws db::Error.
void WriteDefaultEntryFlags(db::Connection& cnSet, int companyId);

// The default option string, entry forms, header and footer flags and report
// layouts of a company and year. Each file is written all or nothing; the
// errors of the files that were not, in order (none when all was written).
std::vector<std::exception_ptr> WriteDefaultCustomisation(int companyId, int yearId, db::Connection& cnSys,
                                                          db::Connection& cnSet);

inline constexpr const char* kDefaultCompanyOptions = "001626122111012105101201111112200020000000010101";
