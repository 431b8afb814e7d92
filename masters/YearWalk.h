#pragma once
// Whether any financial year of the open company still uses a master row: the
// check a deletion makes in every year's transaction file. Written once for
// every master whose rows the years' documents name.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace masters {

struct CompanyYear {
    int OldId = 0;
    kv::Date OldFrDt, OldToDt;
    std::string DbName;
    // "01-04-2003 - 31-03-2004"
    std::string Text() const;
};

// One look for rows that use the record. The SQL is the program's own; the
// record's id and the year's keys go in as parameters.
struct YearProbe {
    std::string sql;
    std::function<db::Params(const CompanyYear&)> params;
    // What the refusal says of the row found.
    std::function<std::string(db::Recordset& row, const CompanyYear&)> message;
    // Looks into the company master file instead of the year's file.
    bool onMaster = false;
};

struct YearWalkResult {
    enum Outcome {
        Free,          // no year uses the record
        InUse,         // message: what the probe said
        FileNotFound,  // message: the year file's name as OldMst holds it
        Failed,        // message: the error's description, with its number and source
    };
    Outcome outcome = Free;
    std::string message;
    long number = 0;
    std::string source;
};

// The company's years from OldMst in the order read; each year's file is a
// year file name of the company and that year in the program folder, the open
// year read through cnTrn. The
// probes run in order on each year and the first row found ends the walk. A
// table missing from a file skips that probe; a file that is missing, refused
// or not a database, and any other error, ends the walk as well, so a check
// that could not look never allows. Reads the working context's company,
// year and connections.
YearWalkResult FindUseInYears(const std::vector<YearProbe>& probes);

}  // namespace masters
