#pragma once
// What the sales bill's print buttons hand over, and to whom. The print
// windows arrive with the printing area and are opened by name; these are the
// parts of them the bill sets before showing them.
#include <functional>
#include <string>

namespace db {
class Connection;
}

namespace sales {

// The label dialog takes the bill's prefix and number joined; its date
// picker dtpDate takes the bill date and its cmdOk prints.
class BillLabelDialog {
public:
    virtual ~BillLabelDialog() = default;
    std::string strBillNo;
};

// Prints the envelope of an account: account, company, master and settings files.
using EnvelopePrinter =
    std::function<void(long actId, int newId, db::Connection& cnMst, db::Connection& cnSet)>;
void BindPrintEnvelope(EnvelopePrinter printer);
// Empty until the program binds one.
const EnvelopePrinter& PrintEnvelope();

// The company's label option: character 19 of NewMst.NewRes2 as a number; 0
// when the company row or the character is missing.
int LabelPrintOption(const db::Connection& cnSys, int newId);

}  // namespace sales
