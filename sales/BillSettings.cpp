/*
 * Fills a BillSettings from option strings in which a setting is one character at a fixed 1-based
 * place. ReadBillSettings fetches the strings through FirstText and picks them apart with OptionAt
 * and DigitAt; ReadBillValidity adds the compulsory switch and the note from a table of its own.
 * Digit settings fall to 0 without a row, while productionMode, exciseShown and compulsoryFields
 * then keep what s already held.
 */
#include "sales/BillSettings.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "sales/SalesBill.h"

namespace sales {

namespace {

// Settings are filed under this kind by the document settings window.
constexpr int kSettingsKind = 161;

// No row and a null in the first row both come back empty. Rows after the first are not looked at,
// so the ORDER BY of the query decides which one counts.
std::string FirstText(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() || rs[0].IsNull() ? std::string() : rs[0].ToString();
}

}  // namespace

std::string OptionAt(const std::string& options, int position) {
    if (position < 1 || static_cast<std::size_t>(position) > options.size()) return {};
    return options.substr(static_cast<std::size_t>(position) - 1, 1);
}

int DigitAt(const std::string& options, int position) {
    const std::string c = OptionAt(options, position);
    return !c.empty() && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0;
}

void ReadBillSettings(BillSettings& s, int companyId, int docId, const db::Connection& cnSet,
                      const db::Connection& cnSys) {
    const std::string sys =
        FirstText(cnSet, "SELECT Set1 FROM SysSet WHERE NewId = ? ORDER BY SysSetId", {companyId});
    // The second character switches the mode on and the first names it: "31" gives "3", "30" gives
    // "0".
    if (!sys.empty()) s.productionMode = OptionAt(sys, 2) == "1" ? OptionAt(sys, 1) : "0";

    const std::string res1 = FirstText(cnSys, "SELECT NewRes1 FROM NewMst WHERE NewId = ?", {companyId});
    s.taxesFromMaster = DigitAt(res1, 25);

    // The kind's own row, when there is one, before the row of all sales invoices.
    const char* docSetSql =
        "SELECT {} FROM DocSet WHERE NewId = ? AND DocId IN (?, ?) "
        "ORDER BY CASE WHEN DocId = ? THEN 0 ELSE 1 END, DocSetId";
    // A column name cannot be bound as a parameter, so it is put into the text; pass literals
    // here. The last docId feeds the ordering, the two before it the IN list.
    const auto docSet = [&](const std::string& column) {
        std::string sql = docSetSql;
        sql.replace(sql.find("{}"), 2, column);
        return FirstText(cnSet, sql, {companyId, kSettingsKind, docId, docId});
    };
    const std::string set1 = docSet("Set1");
    if (OptionAt(set1, 11) == "0") s.exciseShown = false;
    if (OptionAt(set1, 11) == "1") s.exciseShown = true;
    s.taxConfirm = DigitAt(set1, 19);
    s.consigneeShown = DigitAt(set1, 20);
    s.addedColumn = DigitAt(set1, 21);
    s.addedMode = DigitAt(set1, 22);
    // Places 23 to 37. The size test comes first because substr throws when its start lies past
    // the end.
    s.addedHeading = set1.size() > 22 ? set1.substr(22, 15) : std::string();
    s.lrShown = DigitAt(set1, 13);
    s.orderShown = DigitAt(set1, 14);
    s.jobShown = DigitAt(set1, 15);
    s.destinationShown = DigitAt(set1, 16);
    s.vehicleShown = DigitAt(set1, 17);
    s.transportShown = DigitAt(set1, 18);
    s.roundExcise = DigitAt(set1, 45);
    s.taxDecimals = DigitAt(set1, 46);
    s.addedNotInExcise = DigitAt(set1, 48);
    s.addedNotInTax = DigitAt(set1, 49);
    s.exciseOnMrp = DigitAt(set1, 50);
    s.mrpPercent = kv::Val(docSet("Set2").substr(0, 5));

    s.taxOnPercent = DigitAt(res1, 34);
    s.rateSource = OptionAt(res1, 18);
    s.protectRate = DigitAt(res1, 36);
    s.negativeStock = DigitAt(res1, 8);
    s.orderProductsOnly = DigitAt(res1, 37);
}

void ReadBillValidity(BillSettings& s, int companyId, const db::Connection& cnMst) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT DocValid, DocNote FROM DocValid WHERE NewId = ? AND DocType = '1' AND DocId = ?",
            {companyId, kSalesInvoice});
    // Without a row both the switch and the note stay as they were.
    if (rs.Eof()) return;
    const std::string valid = OptionAt(rs[0].ToString(), 1);
    if (valid == "1") s.compulsoryFields = true;
    if (valid == "0") s.compulsoryFields = false;
    s.note = rs[1].ToString();
}

}  // namespace sales
