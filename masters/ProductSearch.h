#pragma once
// The product searches' rows: the name and code criteria with their typing
// rule, the four kinds of search, and the criteria lists the windows offer.
// No box is shown here; failures come back as db::Error.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace masters {

// The typing rule of the name and code boxes, applied to a key about to be
// typed into a box holding `text`. Sets KeyAscii to 0 for a refused key.
// `emptyFlag` is the box's "was empty at the last key" state, kept by the caller.
void FilterCriterionKey(const std::string& text, bool& emptyFlag, int& KeyAscii);

// A condition on one field of PrdMst, made from what was typed in a box.
struct NameCriterion {
    bool valid = true;      // false: a "?" after the leading ones
    std::string condition;  // " And ..." with the text bound; empty lists every product
    db::Params params;
};

// Nothing special: the trimmed, capitalised field begins with the trimmed,
// capitalised text, over the typed length blanks included. Leading "?": the
// stretch of the stored field from character k + 1 equals the rest. Leading
// "*": the rest occurs anywhere in the field.
NameCriterion BuildNameCriterion(std::string_view field, std::string_view typed);

struct ProductRow {
    std::string code, name;
    long id = 0;
};

enum class SearchField { Name, Code };

// The company's products matching the criterion, in the order of the field.
std::vector<ProductRow> SearchByName(const db::Connection& cnMst, int companyId, SearchField field,
                                     const NameCriterion& criterion);
// Products having any of the chosen classifications (ids > 0, by part 1 to 5);
// every product of the company when none is chosen. In name order.
std::vector<ProductRow> SearchByClassification(const db::Connection& cnMst, int companyId,
                                               const std::array<long, 5>& chosen);
// One row per extra-field value of a product that equals one of the given
// values of its field; with no value given, one row per extra-field value.
struct FieldValue {
    long fieldId = 0;
    std::string value;
};
std::vector<ProductRow> SearchByExtraFields(const db::Connection& cnMst, int companyId,
                                            const std::vector<FieldValue>& values);
// One row per source row of a product with that account, in name order.
std::vector<ProductRow> SearchBySupplier(const db::Connection& cnMst, int companyId, long actId);

// ---- what the windows offer ----

// Cap1 to Cap5 of the company's captions row (Null as ""); none without a row,
// or when the file has no captions table.
std::optional<std::array<std::string, 5>> LoadCaptions(const db::Connection& cnMst, int companyId);

struct ExtraField {
    long id = 0;
    std::string name;
    int validation = 0;
};
std::vector<ExtraField> LoadExtraFields(const db::Connection& cnMst, int companyId);

// Accounts that may supply products: their group is of type ASST, LIAB, EMPY,
// PRTY or CASH. Names in name order.
std::vector<std::string> LoadSupplierNames(const db::Connection& cnMst, int companyId);

struct Supplier {
    long id = 0;
    std::string name, code;
    bool eligible = false;  // of one of the supplier group types
};
// The company's account whose name (byCode false) or user code equals the text
// trimmed, in any case.
std::optional<Supplier> FindSupplier(const db::Connection& cnMst, int companyId, std::string_view text,
                                     bool byCode);

// "12,5,40": the ids in the order given, no blanks, no comma at either end.
std::string JoinIds(const std::vector<long>& ids);

}  // namespace masters
