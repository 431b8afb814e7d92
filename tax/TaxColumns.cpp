/*
 * Keeps the table of report columns and moves their switches between memory and the single row of
 * TaxDetails. Position in the table is the shared key: the value, missing and shown arrays are all
 * indexed by it, while the reports ask by column name. Loading tolerates a table that lacks some
 * columns, whereas saving names every one of them.
 */
#include "tax/TaxColumns.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace tax {

// The number of rows must equal kTaxColumnCount. With fewer, the array's tail would hold null
// names, which the lookup and the SQL building would then read as text. A row may change its place
// as long as each array filled by position is filled from this same table.
const std::array<TaxColumn, kTaxColumnCount> kTaxColumns = {{
    {"DocDate", "chkDocDate", "DocDate", false},
    {"BillNo", "chkDocNo", "Doc No", false},
    {"Party", "chkParty", "Party", false},
    {"ExciseDBas", "chkExciseB", "Excise Duty Basic", false},
    {"ExciseDPer", "chkExciseP", "Excise Duty Percentage", false},
    {"ExciseDVal", "chkExciseV", "Excise Duty Value", false},
    {"ServiceBas", "chkServiceB", "Service Tax Basic", false},
    {"ServicePer", "chkServiceP", "Service Tax Percentage", false},
    {"ServiceVal", "chkServiceV", "Service Tax Value", false},
    {"ECessVal", "chkEcessV", "Ecess Value", false},
    {"HseVal", "chkHse", "HSE Cess Value", false},
    {"Vat0Bas", "chkVat0", "VAT 0% Basic", false},
    {"Vat4Bas", "chkVat4B", "VAT 4% Basic", false},
    {"Vat4Val", "chkVat4V", "VAT 4% Value", false},
    {"Vat12Bas", "chkVat12B", "VAT 12.5% Basic", false},
    {"Vat12Val", "chkVat12V", "VAT 12.5% Value", false},
    {"VatOthBas", "chkVatOthB", "VAT Other Basic", false},
    {"VatOthVal", "chkVatOthV", "VAT Other Value", false},
    {"CSTBas", "chkCSTB", "CST Basic", false},
    {"CSTVal", "chkCSTV", "CST  Value", false},
    {"AddAmt", "chkAdd", "Add Other", false},
    {"LessAmt", "chkLess", "Less Other", false},
    {"RoundAmt", "chkRound", "Round Amt", false},
    {"NetAmt", "chkNetAmt", "Net Amount", false},
    {"BillNoNew", "chkBillNoNew", "Bill No", false},
    {"Vat5Bas", "chkVat5B", "VAT 5% Basic", false},
    {"Vat5Val", "chkVat5V", "VAT 5% Value", false},
    {"LSTNo", "chkLstNo", "LST No.", false},
    {"CSTNo", "chkCstNo", "CST No.", false},
    {"BillDate", "chkBillDate", "Bill Date", false},
    {"Pack", "chkPack", "Pack", true},
    {"Qty", "chkQty", "Quantity", true},
    {"FreeQty", "chkFreeQty", "Free Quantity", true},
    {"Unit", "chkUnit", "Unit", true},
    {"Rate", "chkRate", "Rate", true},
    {"Disc1Rate", "chkDisc1Per", "Discount 1 Percentage", true},
    {"Disc1Val", "chkDisc1Val", "Discount 1 Value", false},
    {"Disc2Rate", "chkDisc2Per", "Discount 2 Percentage", true},
    {"Disc2Val", "chkDisc2Val", "Discount 2 Value", false},
    {"Amt", "chkAmt", "Amount", false},
    {"AddVal", "chkAddVal", "Add Value", false},
    {"TotTaxVal", "chkTotTax", "Total Tax Value", false},
    {"FooterAdd", "chkFooterAdd", "Footer Add", false},
    {"FooterLess", "chkFooterLess", "Footer Less", false},
    {"FDisc1Val", "chkFDisc1Val", "Footer Discount1 Value", false},
    {"FDisc2Val", "chkFDisc2Val", "Footer Discount2 Value", false},
    {"PrdCode", "chkPrdCode", "Product Code", true},
    {"PrdName", "chkPrdName", "Product Name", true},
    {"ECessPer", "chkEcessPer", "Ecess percentage", true},
    {"HECessPer", "chkHECessPer", "HEcess Percentage", true},
    {"TaxType", "chkTaxType", "Tax Type", true},
    {"TaxPer", "chkTaxPer", "Tax Percentage", true},
    {"TaxVal", "chkTaxVal", "Tax Value", true},
    {"AddPer", "chkAddPer", "Add Percentage", true},
    {"FDisc1Rate", "chkFDisc1Per", "Footer Discount 1 Percentage", true},
    {"FDisc2Rate", "chkFDisc2Per", "Footer Discount 2 Percentage", true},
    {"FooterAddPer", "chkFAddPer", "Footer Add Percentage", true},
    {"FooterLessPer", "chkFLessPer", "Footer  Less Percentage.", true},
    {"FTaxType", "chkFTaxType", "Footer Tax Type", true},
    {"FTaxPer", "chkFTaxPer", "Footer Tax Percentage", true},
    {"FTaxVal", "chkFTaxVal", "Footer Tax Value", true},
    {"PackChrgVal", "chkPackChrgVal", "Pack Charge Value", true},
    {"TransRate", "chkTransRate", "Transport Rate", true},
    {"TransVal", "chkTransVal", "Transport Value", true},
    {"MFee", "chkMFee", "M Fee", false},
    {"Hamali", "chkHamali", "Hamali", false},
    {"Levi", "chkLevi", "Levi", false},
    {"TotPack", "chkTotPack", "Total Pack Qty", false},
    {"TotQty", "chkTotQty", "Total Qty", false},
    {"TotFreeQty", "chkTotFreeQty", "Total Free Qty", false},
}};

// Searches from the top and returns the first match. Callers test for a negative result before
// turning it into an array index, because -1 converted to size_t would point far outside the
// arrays.
int TaxColumnIndex(std::string_view column) {
    for (int i = 0; i < kTaxColumnCount; ++i)
        if (kv::IEquals(kTaxColumns[static_cast<std::size_t>(i)].column, column)) return i;
    return -1;
}

// A name outside the table is off, while a known column the file lacks is on. For a stored value
// only exactly 1 shows the column, so 0, 2 and -1 all hide it.
bool TaxSwitches::On(std::string_view column) const {
    const int i = TaxColumnIndex(column);
    if (i < 0) return false;
    const auto at = static_cast<std::size_t>(i);
    return missing[at] || value[at] == 1;
}

// After a load, true means that TaxDetails lacks at least one column of the table. SaveTaxDetails
// names all of them in its INSERT, so that statement needs the columns to be there first.
bool TaxSwitches::AnyMissing() const {
    for (const bool m : missing)
        if (m) return true;
    return false;
}

// Clearing the missing mark matters: with it left set, On would go on answering true whatever
// value was stored. A name outside the table changes nothing.
void TaxSwitches::Set(std::string_view column, long v) {
    const int i = TaxColumnIndex(column);
    if (i < 0) return;
    value[static_cast<std::size_t>(i)] = v;
    missing[static_cast<std::size_t>(i)] = false;
}

std::optional<TaxSwitches> LoadTaxDetails(const db::Connection& cn) {
    db::Recordset rs;
    // The star lets a table without some of the columns still open; naming an absent column would
    // make the whole query fail. Only the first row is read.
    rs.Open(cn, "SELECT * FROM TaxDetails");
    if (rs.Eof()) return std::nullopt;
    TaxSwitches s;
    for (int i = 0; i < kTaxColumnCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int field = rs.FieldIndex(kTaxColumns[at].column);
        if (field < 0) {
            s.missing[at] = true;
            continue;
        }
        // A value that is missing in an existing column becomes 0 and hides the column, unlike a
        // column that is itself absent. Fractions are cut off by the cast.
        const db::Value v = rs.Get(field);
        // A date column of an older file holds its switch as a number too.
        s.value[at] = v.IsMissing() ? 0 : static_cast<long>(v.ToDouble());
    }
    return s;
}

// Expects the shown flags in table order and stores them as 1 or 0. The old row is deleted rather
// than updated, so the result is one row however many there were before.
void SaveTaxDetails(db::Connection& cn, const std::array<bool, kTaxColumnCount>& shown) {
    std::string names, marks;
    db::Params values;
    for (int i = 0; i < kTaxColumnCount; ++i) {
        // Names, marks and values grow in step, so the mark at each place binds the flag of the
        // column at that place: the first turn gives "DocDate" and "?", the second adds ", BillNo"
        // and ", ?".
        names += (i ? ", " : "") + std::string(kTaxColumns[static_cast<std::size_t>(i)].column);
        marks += i ? ", ?" : "?";
        values.push_back(shown[static_cast<std::size_t>(i)] ? 1 : 0);
    }
    db::Transaction t(cn);
    cn.Execute("DELETE FROM TaxDetails");
    cn.Execute("INSERT INTO TaxDetails (" + names + ") VALUES (" + marks + ")", values);
    t.Commit();
}

}  // namespace tax
