#pragma once
// A product as the entry window edits it: the PrdMst row, its extra-field
// values and its dated sources, with the lists that grow while it is typed
// (classification values, allowed field values), the weight worked out from
// its dimensions, and its one-transaction save. No box is shown here.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace masters {

// Extra fields whose ids have a meaning: the dimensions and the weight.
inline constexpr long kFieldLength = 3, kFieldWidth = 4, kFieldThickness = 5, kFieldWeight = 8;

struct ProductFieldValue {
    long fieldId = 0;
    std::string name;
    std::string kind;  // the field's validation kind as text ("0" to "4")
    std::string value;
};

struct ProductSourceRow {
    kv::Date date;
    long actId = 0;
    std::string actCode, actName;  // shown, not saved
    std::string supplCode;
};

struct ProductRecord {
    long id = 0;  // 0: a new product
    std::string name, spec;
    std::string prdType;  // "1" to "4"; anything else leaves the stored one
    std::string code;
    long subGroupId = 0, unitId = 0, unit2Id = 0;
    double unitConv = 0;
    std::string tariff, chapter;
    double minLevel = 0, maxLevel = 0, reorder = 0;
    bool numberControl = false;
    long productTypeId = 0;  // characters 1-2 of PrdExt1
    int qtyDecimals = 0, rateDecimals = 0;
    std::string ext1Rest;  // characters 5 onward of PrdExt1, kept as they are
    std::array<long, 5> classIds{};
    std::vector<ProductFieldValue> fields;
    std::vector<ProductSourceRow> sources;
};

// The company's extra fields in the table's order, values empty.
std::vector<ProductFieldValue> CompanyFields(const db::Connection& cnMst, int companyId);

// The product with the company's fields (its own values where it has them)
// and its sources; nothing when the row is gone.
std::optional<ProductRecord> LoadProduct(const db::Connection& cnMst, int companyId, long prdId);

// ---- the name, PrdExt1 and the weight ----

// Box 1's text, then "-" and each later text that is not empty.
std::string ProductNameOf(const std::array<std::string, 5>& texts);

// Two digits of type (one-digit ids get a "0"), the two decimals, the rest.
std::string ComposeExt1(long productTypeId, int qtyDecimals, int rateDecimals, std::string_view rest);
struct Ext1Parts {
    long productTypeId = 0;
    int qtyDecimals = 0, rateDecimals = 0;
    std::string rest;
};
Ext1Parts SplitExt1(std::string_view ext1);

// Length x width x thickness; for type 1 the steel weight (x 7.85 / 100000),
// for type 2 the volume itself, for any other type 0.
double ProductWeight(const std::vector<ProductFieldValue>& fields, long productTypeId);
// Writes the weight into the first weight field; false when there is none.
bool PutWeight(std::vector<ProductFieldValue>& fields, long productTypeId);

// ---- extra-field kinds ----

// The refusal of a value typed into a field of the kind, on Enter and at the
// save; nullptr when it passes. Kinds other than "0" to "4" are not editable.
const char* FieldEnterFault(std::string_view kind, std::string_view text);
const char* FieldSaveFault(std::string_view kind, std::string_view text);
bool FieldKindEditable(std::string_view kind);

// ---- allowed values of an extra field, each addition committed at once ----

std::vector<std::string> AllowedValues(const db::Connection& cnMst, long fieldId);
bool AllowedValueExists(const db::Connection& cnMst, long fieldId, std::string_view text);
long AddAllowedValue(db::Connection& cnMst, long fieldId, const std::string& text);

// ---- suppliers ----

// An account of the company that may supply: its group is of type ASST,
// LIAB, EMPY, PRTY or CASH. Found by its code or by its name.
std::optional<ProductSourceRow> SupplierByCode(const db::Connection& cnMst, int companyId,
                                               std::string_view code);
std::optional<ProductSourceRow> SupplierByName(const db::Connection& cnMst, int companyId,
                                               std::string_view name);
std::vector<std::string> SupplierNames(const db::Connection& cnMst, int companyId);

// ---- checks and the save ----

bool ProductNameTaken(const db::Connection& cnMst, int companyId, std::string_view name, long exceptId);
bool ProductCodeTaken(const db::Connection& cnMst, int companyId, std::string_view code, long exceptId);

// Whether the open year's register holds entries of the product; a year file
// without the register tables holds none.
bool HasRegisterEntries(const db::Connection& cnTrn, long prdId);

// Writes the record in one transaction: the row (added for id 0), then its
// extra-field values and sources afresh with new keys. Gives the product's id.
// Throws db::Error (RowGone for an edited product deleted meanwhile).
long SaveProduct(db::Connection& cnMst, int companyId, const ProductRecord& p);

// ---- classification captions ----

// The company's captions row, after the company's further rows (kept by no
// one) are deleted; nothing when the company has none.
std::optional<std::array<std::string, 5>> TakeCaptions(db::Connection& cnMst, int companyId);
// Writes the five captions into the company's row, added when it has none.
void SaveCaptions(db::Connection& cnMst, int companyId, int yearId,
                  const std::array<std::string, 5>& captions);
bool AnyProduct(const db::Connection& cnMst);

}  // namespace masters
