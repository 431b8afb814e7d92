#pragma once
// The settings a sales bill window reads once when it loads and keeps for its
// whole life: the production mode, the company options and the document
// settings of its kind.
#include <string>

namespace db {
class Connection;
}

namespace sales {

struct BillSettings {
    std::string productionMode;  // "2", "3", "0", or empty without a row
    int negativeStock = 0;       // 0 allow, 1 refuse, 2 ask
    std::string rateSource;      // "5", "7", "8", "B"
    int taxesFromMaster = 0, taxOnPercent = 0, protectRate = 0, orderProductsOnly = 0;

    bool exciseShown = true;
    int lrShown = 0, orderShown = 0, jobShown = 0, destinationShown = 0, vehicleShown = 0, transportShown = 0;
    int taxConfirm = 0, consigneeShown = 0, addedColumn = 0, addedMode = 0;
    std::string addedHeading;  // 15 characters as stored
    int roundExcise = 0, taxDecimals = 0, addedNotInExcise = 0, addedNotInTax = 0, exciseOnMrp = 0;
    double mrpPercent = 0;

    bool compulsoryFields = false;
    std::string note;
};

// One character of an option string, 1-based; empty past its end.
std::string OptionAt(const std::string& options, int position);
// That character read as a digit: 0 when blank, missing or no digit.
int DigitAt(const std::string& options, int position);

// Reads the settings into s as of the kind docId (0 before the kind is known,
// when only the row under 161 can match). Of the document settings the row
// of the kind itself is taken before the one under 161. Excise changes only
// on a "0" or "1". Reads cnSet, cnSys and cnMst; errors go to the caller.
void ReadBillSettings(BillSettings& s, int companyId, int docId, const db::Connection& cnSet,
                      const db::Connection& cnSys);
// The compulsory-field switch and the note of the sales bill (kind 165) from DocValid.
void ReadBillValidity(BillSettings& s, int companyId, const db::Connection& cnMst);

}  // namespace sales
