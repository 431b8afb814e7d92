#pragma once
// Companies and their financial years without a window: creating a company with
// its first year, opening a company's year for work, and naming year files.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace db {
class Recordset;
}

// A company's heading as NewMst keeps it.
struct CompanyHeading {
    std::string NewName, NewSName, NewAdd1, NewAdd2, NewCity, NewZip, NewState, NewPhone, NewFax, NewEmail,
        NewURL, NewROAdd1, NewROAdd2, NewROCity, NewROZip, ECCNo, ExRegNo, ExRange, ExDiv, ExComm, CSTNo,
        SSTNo;
};

// Each heading field with its NewMst column, in the order the windows show them.
struct CompanyHeadingColumn {
    const char* column;
    std::string CompanyHeading::*field;
};
const std::vector<CompanyHeadingColumn>& CompanyHeadingColumns();
// The heading of the NewMst row the recordset stands on (null as empty).
CompanyHeading ReadCompanyHeading(db::Recordset& rs);

// A company creation that could not go on, with the number its message shows.
class CompanyError : public std::runtime_error {
public:
    CompanyError(long number, const std::string& text) : std::runtime_error(text), number_(number) {}
    long number() const { return number_; }

private:
    long number_;
};

struct CreatedCompany {
    int newId = 0;
    int oldId = 0;
    std::string yearFile;
};

// Creates a company with its first year from the program folder's templates:
// the NewMst and OldMst rows, the company's files copied from the templates
// that Settings.mdb lists, the delivered master rows stamped with the company's
// id. A file that is open in the working context, or has a write-ahead log or
// journal beside it, is never overwritten: the creation is refused
// (CompanyError) before anything is copied. All or nothing: on a failure the
// rows are rolled back, the files copied so far removed and the error thrown
// (db::Error, CompanyError or a file system error); no box is shown. nullopt, with nothing written, when
// Settings.mdb lists no template. The working context's company and year stay as they were.
std::optional<CreatedCompany> CreateCompany(const CompanyHeading& heading, kv::Date from, kv::Date to);

// The file name of a year: "T" & company & year & ".sdb", or a free variant
// when that names a file or a year in use (company 1 with year 23 and company
// 12 with year 3 give the same). Readers take the name from OldMst.DbName.
// Throws db::Error.
std::string YearFileName(int newId, int oldId, const db::Connection& sys);

// Whether the name is one the creation gives a file of that company and year:
// "T" & company & year & ".sdb" or a free variant of it ("T1_23.sdb",
// "T1_23_2.sdb"). An installation, template, setup or work file, another
// company's file or a fixed-name file of a company never is.
bool IsYearFileName(std::string_view name, int newId, int oldId);
// The year's file in the program folder from OldMst.DbName (trimmed); nullopt
// when the name is not a year file name of that company and year. Every
// reader of a year's file takes its path from here.
std::optional<std::filesystem::path> YearFilePath(int newId, int oldId, std::string_view dbName);

// Deletes a whole company (oldId 0) with its years, or one year of it: the
// OldMst and NewMst rows in one transaction on sys, then the files. The working
// context's connections to those files are closed first; a company's
// fixed-name files (M, F, X, S, P, AT) go with its year files, each with its
// write-ahead log and shared-memory file. Throws db::Error, with nothing
// deleted, when a year's stored file name is not a year file of the company.
void DeleteCompanyOrYear(db::Connection& sys, int newId, int oldId);

// A database file copied from a template (from, a path) under its name (to):
// refused (CompanyError) when the destination is open in the working context
// or has a log or journal beside it. A failure leaves no partial file.
void CopyDatabaseFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a database file with its side files; a file that is not there is no error.
void RemoveDatabaseFile(const std::filesystem::path& file);
// Whether a copy must not replace the file: open here, or with a log beside it.
bool DatabaseFileInUse(const std::filesystem::path& file);

// Opens a company's year for work. First, on the given connection to the
// installation database, the company's first two options are made sure of and
// the year read; then the seven company connections are opened; only when all
// of it succeeded are the company and year keys, the year's dates, the file
// paths, the connections, the heading, the product-by-code option and the
// company-year condition put into the working context. False when the company
// no longer exists; db::Error when the year or one of its files cannot be
// opened. In both cases the working context is unchanged.
bool OpenCompanyYear(int newId, int oldId, db::Connection& sys);

// Writes the company's heading (the company edit). Throws db::Error.
void SaveCompanyHeading(db::Connection& sys, int newId, const CompanyHeading& heading);
