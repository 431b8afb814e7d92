#pragma once
// The company's preferences: the two option strings of its installation row
// (NewRes1, NewRes2), its production setting (SysSet), its text-print printer
// and folder (PrintSet) and the fixed heading lines of one document kind
// (RptHead). Reading and writing them; the preferences window only maps its
// controls to and from the struct.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"

struct CompanyPreferences {
    // NewRes1.
    bool codeEditable = false;
    bool numberControl = false;
    bool purchaseRateUpdate = false;
    bool rounding = false;
    int roundStep = 0;   // 1 "5 Paise" .. 6 "1 Rupee"; 0 none chosen
    int roundStyle = 0;  // 1 full, 2 half; 0 none chosen
    bool duplicatesInOpeningStock = false;
    // Option groups hold the character of the chosen option; none leaves the stored one.
    std::optional<char> stockControl;     // '0' allow, '1' refuse, '2' ask
    std::optional<char> salesRateSource;  // '5', '7', '8', 'B'
    std::optional<char> issueQtyControl;  // '1' ask, '2' allow, '3' refuse
    bool taxFromMaster = false;
    std::optional<char> taxOnPercentage;         // '0', '1'
    std::optional<char> salesRateProtected;      // '0', '1'
    std::optional<char> onlySalesOrderProducts;  // '0', '1'
    // NewRes2.
    std::optional<char> productByCode;  // '1' by code, '0' by name

    // SysSet.Set1.
    int autoConsume = 0;          // 1 manual, 2 by document, 3 also receive; 0 none chosen
    int autoConsumeDocument = 0;  // the document's code in the list of option 2 or 3
    bool qcOnReceipt = false;
    bool qcInProduction = false;
    bool byProduct = false;

    // PrintSet.
    std::string printer;
    std::string folder;  // as typed; empty is the program folder

    // RptHead of one document kind; 0 writes no heading.
    int headingDocId = 0;
    std::array<std::string, 5> headingLines;
};

// The options the window shows from the stored strings: a check box by its
// character, an option group only when a character matches one of its options.
void ApplyOptionStrings(std::string_view newRes1, std::string_view newRes2, CompanyPreferences& p);
// The strings with the characters the preferences own replaced; the rest kept.
std::string WriteNewRes1(std::string newRes1, const CompanyPreferences& p);
std::string WriteNewRes2(std::string newRes2, const CompanyPreferences& p);

void ApplyProductionSetting(std::string_view set1, CompanyPreferences& p);
std::string WriteProductionSetting(std::string set1, const CompanyPreferences& p);

// NewRes1 and NewRes2 of the company's installation row; none without a row.
std::optional<std::array<std::string, 2>> ReadOptionStrings(const db::Connection& cnSys, int newId);
// The company's printer and folder; none without a row.
struct PrintSetting {
    std::string printer, folder;
};
std::optional<PrintSetting> ReadPrintSetting(const db::Connection& cnSet, int newId);
// Set1 of the company's production row of the location; "" without one.
std::string ReadProductionSetting(const db::Connection& cnSet, int newId, int locId);
// The five heading lines of a document kind; empty lines without a row.
std::array<std::string, 5> ReadHeadingLines(const db::Connection& cnSet, int newId, int docId);

// The option strings, in one transaction on the installation database. A
// company without its row gets nothing written. Throws db::Error; the
// transaction is then rolled back.
void SaveOptionStrings(db::Connection& cnSys, int newId, const CompanyPreferences& p);
// Printer and folder, heading lines and production setting, in one
// transaction on the settings file. Throws db::Error, rolled back.
void SaveCompanySettings(db::Connection& cnSet, int newId, int locId, const CompanyPreferences& p);
