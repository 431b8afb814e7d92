#pragma once
// Option strings: one option per character at a fixed position counted from 1.
// A reader takes the character or its digit; a writer replaces only the
// characters it owns and keeps every other one. Header-only, below every area,
// so that the shell's settings and the rules read them alike.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace opt {

// The character at the position; "" beyond the end of the string.
inline std::string Char(std::string_view options, int position) {
    if (position < 1 || static_cast<std::size_t>(position) > options.size()) return {};
    return std::string(1, options[position - 1]);
}

// The digit at the position; 0 when the character is missing, blank or not a digit.
inline int Digit(std::string_view options, int position) {
    const std::string c = Char(options, position);
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0;
}

// What a short string is extended with before a later position is written.
inline constexpr char kZeroFill = '0';   // NewRes1
inline constexpr char kBlankFill = ' ';  // NewRes2 up to position 17

// Writes text from the position on. A string shorter than position - 1 is
// first extended with fill; the characters after the written ones stay.
inline void Put(std::string& options, int position, std::string_view text, char fill) {
    if (position < 1) return;
    const std::size_t at = static_cast<std::size_t>(position) - 1;
    if (options.size() < at) options.append(at - options.size(), fill);
    const std::size_t overlap = std::min(text.size(), options.size() - at);
    options.replace(at, overlap, text);
}

// Positions of the company's first option string, NewMst.NewRes1.
namespace res1 {
inline constexpr int ProductCodeLocked = 1;  // "1" the product code cannot be edited
inline constexpr int NumberControl = 2;      // new products under number control
inline constexpr int PurchaseRateUpdate = 3;
inline constexpr int RoundStep = 4;   // "0" none, "1" 5 paise ... "6" one rupee
inline constexpr int RoundStyle = 5;  // "1" full, "2" half
inline constexpr int DuplicatesRefusedInOpeningStock = 7;
inline constexpr int StockControl = 8;      // "0" allow negative, "1" refuse, "2" ask
inline constexpr int SalesRateSource = 18;  // "5" product, "7" sales order, "8" links, "B" latest party rate
inline constexpr int IssueQtyControl = 19;  // "1" ask, "2" allow, "3" refuse more than the minimum
inline constexpr int TaxFromMaster = 25;
inline constexpr int TaxOnPercentage = 34;
inline constexpr int SalesRateProtected = 36;
inline constexpr int OnlySalesOrderProducts = 37;
inline constexpr int TaxMarks = 45;
inline constexpr int KeptFrom = 38;  // this and later positions belong to no preference
}  // namespace res1

// Positions of the company's second option string, NewMst.NewRes2.
namespace res2 {
inline constexpr int BlanksUpTo = 17;
inline constexpr int LabelsPrintedAtOnce = 19;
inline constexpr int ProductByCode = 32;
inline constexpr int KeptFrom = 33;
}  // namespace res2

// Positions of the production setting, SysSet.Set1.
namespace sysset {
inline constexpr int AutoConsume = 1;  // "1" manual, "2" by document, "3" also receive the finished goods
inline constexpr int AutoConsumeDocument =
    2;  // "1" sales invoice, "2" GDN sales, "3" GDN chargeable, "4" receipt
inline constexpr int QcOnReceipt = 3;
inline constexpr int QcInProduction = 4;
inline constexpr int ByProduct = 6;
}  // namespace sysset

// Positions of a document kind's settings, DocSet.Set1.
namespace docset {
inline constexpr int RateAmountColumns = 1;  // "1" shown, "2" hidden
inline constexpr int BomOption = 7;
inline constexpr int PendingQtyOption = 8;
inline constexpr int ExciseManual = 9;
inline constexpr int ExciseNotCompulsory = 10;
inline constexpr int ExciseRequired = 11;
inline constexpr int GrnNoDate = 12;
inline constexpr int LrNoDate = 13;
inline constexpr int OrderNoDate = 14;
inline constexpr int JobColour = 15;
inline constexpr int Destination = 16;
inline constexpr int Vehicle = 17;
inline constexpr int Transport = 18;
inline constexpr int TaxConfirmation = 19;
inline constexpr int ConsigneeShown = 20;
inline constexpr int AddedColumn = 21;
inline constexpr int AddedFormula = 22;
inline constexpr int AddedCaption = 23;  // 15 characters read, 17 stored
inline constexpr int AddedCaptionRead = 15;
inline constexpr int AddedCaptionStored = 17;
inline constexpr int ExciseRounded = 45;
inline constexpr int TaxDecimals = 46;
inline constexpr int NoDocumentNumber = 47;
inline constexpr int AddedNotInExcise = 48;
inline constexpr int AddedNotInTax = 49;
inline constexpr int ExciseOnMrp = 50;
inline constexpr int Length = 50;
}  // namespace docset

}  // namespace opt
