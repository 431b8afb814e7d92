/*
 * Keeps a company's five classification lists, which live in five tables of the same shape. The
 * part number picks the table and its columns, so one set of queries serves all five. A caller
 * takes the parts from CategoryParts, reads or looks up values, and runs CheckCategoryValue before
 * a save and CategoryValueInUse before a delete, since the writing functions do neither check.
 */
#include "masters/ProductCategories.h"

#include "masters/ProductSearch.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace masters {

namespace {

// Part n's table and columns; n is the code's own 1 to 5.
std::string Table(int part) { return "PrdMst" + std::to_string(part); }
// Identifiers cannot be bound as SQL parameters, so they are joined into the text; part must never
// come from user input.
std::string IdCol(int part) { return "PrdId" + std::to_string(part); }
std::string NameCol(int part) { return "PrdName" + std::to_string(part); }

}  // namespace

// Captions count from 0 and parts from 1: captions "Size", "", "Grade", "", "" give parts 1 and 3.
std::vector<CategoryPart> CategoryParts(const db::Connection& cnMst, int companyId) {
    std::vector<CategoryPart> parts;
    if (const auto caps = LoadCaptions(cnMst, companyId))
        for (int part = 1; part <= 5; ++part)
            if (!(*caps)[part - 1].empty()) parts.push_back({part, (*caps)[part - 1]});
    return parts;
}

std::vector<ListValue> ClassValues(const db::Connection& cnMst, int companyId, int part) {
    std::vector<ListValue> list;
    db::Recordset rs;
    rs.Open(cnMst,
            "Select " + IdCol(part) + ", " + NameCol(part) + " from " + Table(part) +
                " where NewId = ? order by " + NameCol(part),
            {companyId});
    for (; !rs.Eof(); rs.MoveNext()) list.push_back({static_cast<long>(rs[0].ToLong()), rs[1].ToString()});
    return list;
}

// The text is trimmed and uppercased here and the column in SQL, so " red " finds "Red".
std::optional<ListValue> FindClassValue(const db::Connection& cnMst, int companyId, int part,
                                        std::string_view text) {
    db::Recordset rs;
    rs.Open(cnMst,
            "Select " + IdCol(part) + ", " + NameCol(part) + " from " + Table(part) + " where trim(upper(" +
                NameCol(part) + ")) = ? And NewId = ?",
            {kv::ToUpper(kv::Trim(text)), companyId});
    if (rs.Eof()) return std::nullopt;
    return ListValue{static_cast<long>(rs[0].ToLong()), rs[1].ToString()};
}

// Passes id 0 to force a new value, and returns the name as cut to 40 characters, so the caller
// holds what was stored.
ListValue AddClassValue(db::Connection& cnMst, int companyId, int part, std::string_view text) {
    constexpr std::size_t kClassWidth = 40;
    std::string name(kv::LeftChars(text, kClassWidth));
    const long id = SaveCategoryValue(cnMst, companyId, part, 0, name);
    return {id, name};
}

// The value's own id is left out of the search, so saving it again under its old name is no clash.
CategoryFault CheckCategoryValue(const db::Connection& cnMst, int companyId, int part, long id,
                                 std::string_view text) {
    if (kv::Trim(text).empty()) return CategoryFault::NoName;
    db::Recordset rs;
    rs.Open(cnMst,
            "Select " + IdCol(part) + " from " + Table(part) + " where trim(upper(" + NameCol(part) +
                ")) = ? And NewId = ? And " + IdCol(part) + " <> ?",
            {kv::ToUpper(kv::Trim(text)), companyId, id});
    return rs.Eof() ? CategoryFault::None : CategoryFault::NameTaken;
}

// The look-up, the new key and the write share one transaction. Callers must go on with the
// returned id: saving id 7 after its row was deleted inserts the text under another key.
long SaveCategoryValue(db::Connection& cnMst, int companyId, int part, long id, const std::string& text) {
    db::Transaction t(cnMst);
    db::Recordset rs;
    rs.Open(cnMst, "Select " + IdCol(part) + " from " + Table(part) + " where " + IdCol(part) + " = ?", {id});
    if (id > 0 && !rs.Eof()) {
        cnMst.Execute("Update " + Table(part) + " set NewID = ?, " + NameCol(part) + " = ? where " +
                          IdCol(part) + " = ?",
                      {companyId, text, id});
    } else {
        id = db::NextKey(cnMst, Table(part), IdCol(part));
        cnMst.Execute("Insert into " + Table(part) + " (" + IdCol(part) + ", NewID, " + NameCol(part) +
                          ") values (?, ?, ?)",
                      {id, companyId, text});
    }
    t.Commit();
    return id;
}

bool CategoryValueInUse(const db::Connection& cnMst, int part, long id) {
    db::Recordset rs;
    rs.Open(cnMst, "Select PrdId from PrdMst where " + IdCol(part) + " = ?", {id});
    return !rs.Eof();
}

void DeleteCategoryValue(db::Connection& cnMst, int part, long id) {
    db::Transaction t(cnMst);
    cnMst.Execute("Delete from " + Table(part) + " where " + IdCol(part) + " = ?", {id});
    t.Commit();
}

}  // namespace masters
