#pragma once
// The product tree's rows: main groups, sub groups and products of a company,
// their proposed codes, the group saves and the three deletions. No box is
// shown here; faults come back as values and failures as db::Error.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "masters/YearWalk.h"
#include "platform/db/Connection.h"

namespace masters {

// The code after the lowest one that is not taken: the run of serials from the
// lowest upwards, the first gap filled. `serials` are the codes' numeric values
// sorted up; `digits` wide, so 100 gives "00" and 1000 "000".
std::string NextSerial(const std::vector<long>& serials, int digits);

// Main group: two digits. Sub group: the main code and two digits, counted
// among the sub groups whose code starts with the main code. Product: the sub
// group code and three digits.
std::string NextMainCode(const db::Connection& cnMst, int companyId);
std::string NextSubCode(const db::Connection& cnMst, int companyId, std::string_view mainCode);
std::string NextProductCode(const db::Connection& cnMst, int companyId, std::string_view subCode);

struct TreeRow {
    long id = 0;
    long parentId = 0;  // the main group of a sub group, the sub group of a product
    std::string name;
};

struct ProductTreeRows {
    std::vector<TreeRow> mains, subs, products;  // each in name order
};

// The company's three tables, each read once.
ProductTreeRows ReadProductTree(const db::Connection& cnMst, int companyId);

struct ProductGroup {
    long id = 0;      // 0 for a new row
    long mainId = 0;  // sub groups only
    std::string name, code, remark;
};

enum class PrdGroupFault { None, NoName, NameTaken, CodeTaken, NoMain };

// Checks in the windows' order: name, name taken, code taken, main group.
PrdGroupFault CheckMainGroup(const db::Connection& cnMst, int companyId, const ProductGroup& g);
PrdGroupFault CheckSubGroup(const db::Connection& cnMst, int companyId, const ProductGroup& g);

std::optional<ProductGroup> LoadMainGroup(const db::Connection& cnMst, long id);
std::optional<ProductGroup> LoadSubGroup(const db::Connection& cnMst, long id);

// Adds (id 0) or updates the row in one transaction and returns its id. An
// update of a row gone meanwhile throws db::Error RowGone.
long SaveMainGroup(db::Connection& cnMst, int companyId, const ProductGroup& g);
long SaveSubGroup(db::Connection& cnMst, int companyId, const ProductGroup& g);

bool MainGroupHasSubGroups(const db::Connection& cnMst, long mainId);
bool SubGroupHasProducts(const db::Connection& cnMst, long subId);
void DeleteMainGroup(db::Connection& cnMst, long mainId);
void DeleteSubGroup(db::Connection& cnMst, long subId);

// Whether any year of the company has a transaction of the product.
YearWalkResult FindProductUse(long prdId);

// The product with its extra-field values and sources, in one transaction.
// Its dated taxes and rates stay: the id is never given again.
void DeleteProduct(db::Connection& cnMst, long prdId);

}  // namespace masters
