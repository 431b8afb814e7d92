#pragma once
// The database update of the open company: its files brought to the layout of
// the step lists, then the data fix-ups and the consistency checks, each in a
// transaction of its own.
#include <stdexcept>
#include <string>

#include "admin/QAUtil03.h"
#include "platform/base/Date.h"

namespace db {
class Connection;
}

// Line tax code "01" where a line carries sales tax and has no code.
void UpLineTaxType(db::Connection& cn);
// Clears the bill-level tax and excise of every sales bill (165) of the
// company. The saves keep live values there: nothing calls it.
void ClrSalTaxHead(db::Connection& cnTrn, int newId);
// Vouchers of the year dated outside it, with their lines; a voucher without
// lines stays. Gives the number of vouchers removed.
long DelOutYrVchr(db::Connection& cnTrn, int newId, int oldId, const kv::Date& yearFrom,
                  const kv::Date& yearTo);
// The product extra field 9 "FACTOR" when the master has no field 9.
void AddPrdFldFactor(db::Connection& cnMst, int newId);
// Each opening balance of the year takes its account's group; 0 for an
// account gone from the master.
void UpOpBalGrp(db::Connection& cnTrn, const db::Connection& cnMst, int newId, int oldId);
// Automatic issues to production whose generated document has no link from
// its source any more, then document and stock headers without lines.
void DelOrphAutoIsu(db::Connection& cnTrn, int newId, int oldId);
// Whole vouchers whose header account (company newId) or any line's account
// is gone from the master. Key 0 names no account and is no missing one.
// Gives the number of vouchers removed.
long DelVchrNoAct(db::Connection& cnTrn, const db::Connection& cnMst, int newId);
// The eleven extra fields of the sales bill, each only when the company lacks
// a field of that name for the sales bill: under its own key when free, else
// under the next one.
void AddSpFldDef(db::Connection& cnMst, int newId);

// A step of the update that failed and was rolled back, by its name.
class UpgradeStepError : public std::runtime_error {
public:
    UpgradeStepError(std::string step, const std::string& what)
        : std::runtime_error(step + ": " + what), step_(std::move(step)) {}
    const std::string& step() const { return step_; }

private:
    std::string step_;
};

// The run of the update on the working context's open company and year. Ends
// at the first step that fails (UpgradeStepError); the steps before it stay.
void RunDbUpgrade(const CheckProgress& progress = {});
