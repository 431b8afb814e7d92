#pragma once
// Companies and their financial years without a window: creating a company with
// its first year, opening a company's year for work, and naming year files.
#include <optional>
#include <stdexcept>
#include <string>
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
// id. All or nothing: on a failure the rows are rolled back, the files copied
// so far removed and the error thrown (db::Error, CompanyError or a file system
// error); no box is shown. nullopt, with nothing written, when Settings.mdb
// lists no template. The working context's company and year stay as they were.
std::optional<CreatedCompany> CreateCompany(const CompanyHeading& heading, kv::Date from, kv::Date to);

// The file name of a year: "T" & company & year & ".sdb", or a free variant
// when that names a file or a year in use (company 1 with year 23 and company
// 12 with year 3 give the same). Readers take the name from OldMst.DbName.
// Throws db::Error.
std::string YearFileName(int newId, int oldId, const db::Connection& sys);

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
