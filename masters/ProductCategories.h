#pragma once
// The five classification lists of a company (PrdMst1 to PrdMst5) as the
// category window, the product entry and the searches use them: the parts that
// have a caption, the values of a part, and a value's save and delete; the
// one writer of those tables. No box is shown here; failures come
// back as db::Error.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace masters {

struct CategoryPart {
    int part = 0;  // 1 to 5
    std::string caption;
};

// The parts whose caption is neither empty nor Null, in the order 1 to 5;
// empty when the company has no captions row.
std::vector<CategoryPart> CategoryParts(const db::Connection& cnMst, int companyId);

struct ListValue {
    long id = 0;
    std::string name;
};

// The values of classification list n (1 to 5) of the company, in name order.
std::vector<ListValue> ClassValues(const db::Connection& cnMst, int companyId, int part);
// The company's value of list n whose trimmed name equals the text trimmed, in
// any case.
std::optional<ListValue> FindClassValue(const db::Connection& cnMst, int companyId, int part,
                                        std::string_view text);
// Adds the first 40 characters of text to list n in a transaction of its own.
ListValue AddClassValue(db::Connection& cnMst, int companyId, int part, std::string_view text);

enum class CategoryFault { None, NoName, NameTaken };

// The text is refused when empty, or when another value of the same part of
// the company has that name, trimmed and in any case. id is 0 for a new value.
CategoryFault CheckCategoryValue(const db::Connection& cnMst, int companyId, int part, long id,
                                 std::string_view text);

// Writes the text as typed to the value with that id, or adds a value with a
// new key when there is none (id 0, or deleted meanwhile). Returns its id.
long SaveCategoryValue(db::Connection& cnMst, int companyId, int part, long id, const std::string& text);

// Whether any product has the value as its classification of that part.
bool CategoryValueInUse(const db::Connection& cnMst, int part, long id);
void DeleteCategoryValue(db::Connection& cnMst, int part, long id);

}  // namespace masters
