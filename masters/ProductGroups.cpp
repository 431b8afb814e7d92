/*
 * Proposes codes for, checks, saves, loads and deletes the rows of the product tree in PrdGrpMn,
 * PrdGrpMst and PrdMst. A proposal gathers the numeric tails of the existing codes under one
 * prefix and passes them, sorted, to NextSerial. Checks and writes are separate calls: a save does
 * not run CheckMainGroup or CheckSubGroup, and a deletion asks neither the tests for rows below it
 * nor FindProductUse, so the caller has to ask first. Saves and deletions each open and commit a
 * transaction of their own.
 */
#include "masters/ProductGroups.h"

#include <algorithm>

#include "masters/MasterData.h"
#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"

namespace masters {

// Starts one above the lowest serial and climbs while the next entry equals the candidate: 1, 2, 4
// tries 2, then 3, and stops at the 4, which gives "03" for two digits. Numbers below the lowest
// serial are not offered, so 5, 6 gives "07". An empty list gives serial 1.
std::string NextSerial(const std::vector<long>& serials, int digits) {
    long modulus = 1;
    for (int i = 0; i < digits; ++i) modulus *= 10;
    long n = 1;
    if (!serials.empty()) {
        n = serials.front() + 1;
        for (std::size_t i = 1; i < serials.size() && serials[i] == n; ++i) ++n;
    }
    std::string code = std::to_string(n % modulus);
    // The padding length is an unsigned difference; std::min holds it at zero, since a text longer
    // than the width would otherwise wrap round to a huge count.
    return std::string(
               static_cast<std::size_t>(digits) - std::min(code.size(), static_cast<std::size_t>(digits)),
               '0') +
           code;
}

namespace {

// The prefix is the number of leading characters to skip in each stored code, and has to agree
// with the length the query's substr compares. With prefix 2, "0307" counts as serial 7.
std::string CodeAfter(const db::Connection& cnMst, const std::string& sql, const db::Params& params,
                      std::size_t prefix, int digits) {
    std::vector<long> serials;
    db::Recordset rs;
    rs.Open(cnMst, sql, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string code = kv::Trim(rs[0].ToString());
        // substr throws when its start lies past the end, so a code shorter than the prefix is
        // given an empty tail instead.
        serials.push_back(static_cast<long>(kv::Val(code.size() > prefix ? code.substr(prefix) : "")));
    }
    // The queries set no order and NextSerial relies on ascending numbers. Sorting has to follow
    // the conversion, because as text "10" comes before "9".
    std::sort(serials.begin(), serials.end());
    return NextSerial(serials, digits);
}

}  // namespace

std::string NextMainCode(const db::Connection& cnMst, int companyId) {
    return CodeAfter(cnMst, "Select PrdGrpMnCode from PrdGrpMn where NewId = ?", {companyId}, 0, 2);
}

// The main code is compared with exactly two characters of the stored codes, so it should be two
// characters long. With "0301" and "0302" stored, main code "03" gives "0303".
std::string NextSubCode(const db::Connection& cnMst, int companyId, std::string_view mainCode) {
    const std::string m(mainCode);
    return m + CodeAfter(cnMst,
                         "Select PrdGrpCode from PrdGrpMst where substr(PrdGrpCode, 1, 2) = ? And NewId = ?",
                         {m, companyId}, 2, 2);
}

std::string NextProductCode(const db::Connection& cnMst, int companyId, std::string_view subCode) {
    // Cut to the four characters the query compares, so that prefix, filter and result agree:
    // "0302" with products "0302001" and "0302003" gives "0302002".
    const std::string s(kv::LeftChars(subCode, 4));
    return s + CodeAfter(cnMst, "Select PrdCode from PrdMst where substr(PrdCode, 1, 4) = ? And NewId = ?",
                         {s, companyId}, 4, 3);
}

ProductTreeRows ReadProductTree(const db::Connection& cnMst, int companyId) {
    // Reads columns by position as id, parent and name, so all three queries must keep that order.
    // Main groups have no parent and select a constant 0 in its place.
    const auto read = [&](const char* sql) {
        std::vector<TreeRow> rows;
        db::Recordset rs;
        rs.Open(cnMst, sql, {companyId});
        for (; !rs.Eof(); rs.MoveNext())
            rows.push_back({.id = static_cast<long>(rs[0].ToDouble()),
                            .parentId = static_cast<long>(rs[1].ToDouble()),
                            .name = rs[2].ToString()});
        return rows;
    };
    return {.mains = read(
                "Select PrdGrpMnId, 0, PrdGrpMnName from PrdGrpMn where NewId = ? order by PrdGrpMnName"),
            .subs = read(
                "Select PrdGrpId, PrdGrpMnId, PrdGrpName from PrdGrpMst where NewId = ? order by PrdGrpName"),
            .products = read("Select PrdId, PrdGrpId, PrdName from PrdMst where NewId = ? order by PrdName")};
}

namespace {

// Table and column names are joined into the SQL text and must come from literals, as in both
// callers; the user's texts are bound. The first fault found is returned, so the order of the
// tests decides which one the user sees.
PrdGroupFault CheckGroup(const db::Connection& cnMst, int companyId, const ProductGroup& g, const char* table,
                         const char* key, const char* nameCol, const char* codeCol) {
    if (kv::Trim(g.name).empty()) return PrdGroupFault::NoName;
    const auto taken = [&](const char* column, const std::string& value) {
        // Both sides are trimmed and capitalised, so " steel" clashes with "Steel". The last
        // condition leaves out the group's own row, which would otherwise make every unchanged
        // edit a clash.
        return RowExists(cnMst,
                         std::string("select ") + key + " from " + table + " where upper(trim(" + column +
                             ")) = upper(trim(?)) And NewId = ? And " + key + " <> ?",
                         {value, companyId, g.id});
    };
    if (taken(nameCol, g.name)) return PrdGroupFault::NameTaken;
    // A blank code is allowed and not compared, so several groups may go without one.
    if (!kv::Trim(g.code).empty() && taken(codeCol, g.code)) return PrdGroupFault::CodeTaken;
    return PrdGroupFault::None;
}

}  // namespace

PrdGroupFault CheckMainGroup(const db::Connection& cnMst, int companyId, const ProductGroup& g) {
    return CheckGroup(cnMst, companyId, g, "PrdGrpMn", "PrdGrpMnId", "PrdGrpMnName", "PrdGrpMnCode");
}

PrdGroupFault CheckSubGroup(const db::Connection& cnMst, int companyId, const ProductGroup& g) {
    const PrdGroupFault fault =
        CheckGroup(cnMst, companyId, g, "PrdGrpMst", "PrdGrpId", "PrdGrpName", "PrdGrpCode");
    if (fault != PrdGroupFault::None) return fault;
    // Tests only that a main group was chosen, not that its row still exists.
    return g.mainId > 0 ? PrdGroupFault::None : PrdGroupFault::NoMain;
}

std::optional<ProductGroup> LoadMainGroup(const db::Connection& cnMst, long id) {
    db::Recordset rs;
    rs.Open(cnMst, "select PrdGrpMnName, PrdGrpMnCode, PrdGrpMnRmk from PrdGrpMn where PrdGrpMnId = ?", {id});
    if (rs.Eof()) return std::nullopt;
    return ProductGroup{
        .id = id, .name = rs[0].ToString(), .code = rs[1].ToString(), .remark = rs[2].ToString()};
}

std::optional<ProductGroup> LoadSubGroup(const db::Connection& cnMst, long id) {
    db::Recordset rs;
    rs.Open(cnMst, "select PrdGrpMnId, PrdGrpName, PrdGrpCode, PrdGrpRmk from PrdGrpMst where PrdGrpId = ?",
            {id});
    if (rs.Eof()) return std::nullopt;
    return ProductGroup{.id = id,
                        .mainId = static_cast<long>(rs[0].ToDouble()),
                        .name = rs[1].ToString(),
                        .code = rs[2].ToString(),
                        .remark = rs[3].ToString()};
}

namespace {

// The row is read afresh inside the transaction: nothing read at the
// window's load is held while the user types.
void RequireRow(const db::Connection& cn, const char* sql, long id) {
    // An Update that matches no row is no error in SQL, so without this test the save would return
    // the id of a row that is not there.
    if (!RowExists(cn, sql, {id})) throw db::Error(db::ErrorKind::RowGone, "The row was deleted meanwhile.");
}

}  // namespace

long SaveMainGroup(db::Connection& cnMst, int companyId, const ProductGroup& g) {
    db::Transaction t(cnMst);
    long id = g.id;
    if (id == 0) {
        // The key is taken inside the transaction that inserts the row, so both belong to the same
        // commit.
        id = TakeMasterKey(cnMst, "PrdGrpMn", "PrdGrpMnId");
        cnMst.Execute(
            "Insert into PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode, PrdGrpMnRmk) values (?, ?, "
            "?, ?, "
            "?)",
            {id, companyId, g.name, g.code, g.remark});
    } else {
        RequireRow(cnMst, "select PrdGrpMnId from PrdGrpMn where PrdGrpMnId = ?", id);
        cnMst.Execute(
            "Update PrdGrpMn set NewID = ?, PrdGrpMnName = ?, PrdGrpMnCode = ?, PrdGrpMnRmk = ? where "
            "PrdGrpMnId "
            "= ?",
            {companyId, g.name, g.code, g.remark, id});
    }
    t.Commit();
    return id;
}

long SaveSubGroup(db::Connection& cnMst, int companyId, const ProductGroup& g) {
    // The texts are cut to 200, 20 and 50 characters before either statement uses them, so insert
    // and update store the same lengths. SaveMainGroup stores its texts as given.
    const std::string name(kv::LeftChars(g.name, 200)), code(kv::LeftChars(g.code, 20)),
        remark(kv::LeftChars(g.remark, 50));
    db::Transaction t(cnMst);
    long id = g.id;
    if (id == 0) {
        id = TakeMasterKey(cnMst, "PrdGrpMst", "PrdGrpId");
        cnMst.Execute(
            "Insert into PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode, PrdGrpRmk) values "
            "(?, ?, "
            "?, ?, ?, ?)",
            {id, companyId, g.mainId, name, code, remark});
    } else {
        RequireRow(cnMst, "select PrdGrpId from PrdGrpMst where PrdGrpId = ?", id);
        cnMst.Execute(
            "Update PrdGrpMst set NewID = ?, PrdGrpMnId = ?, PrdGrpName = ?, PrdGrpCode = ?, PrdGrpRmk = ? "
            "where "
            "PrdGrpId = ?",
            {companyId, g.mainId, name, code, remark, id});
    }
    t.Commit();
    return id;
}

bool MainGroupHasSubGroups(const db::Connection& cnMst, long mainId) {
    return RowExists(cnMst, "select PrdGrpMnId from PrdGrpMst where PrdGrpMnId = ?", {mainId});
}

bool SubGroupHasProducts(const db::Connection& cnMst, long subId) {
    return RowExists(cnMst, "select PrdGrpId from PrdMst where PrdGrpId = ?", {subId});
}

void DeleteMainGroup(db::Connection& cnMst, long mainId) {
    db::Transaction t(cnMst);
    cnMst.Execute("Delete from PrdGrpMn where PrdGrpMnId = ?", {mainId});
    t.Commit();
}

void DeleteSubGroup(db::Connection& cnMst, long subId) {
    db::Transaction t(cnMst);
    cnMst.Execute("Delete from PrdGrpMst where PrdGrpId = ?", {subId});
    t.Commit();
}

YearWalkResult FindProductUse(long prdId) {
    const int companyId = Ctx().intNewId;
    // The values follow the order of the question marks in the probes: company, year, product. The
    // ids are captured by value, so the probes do not depend on this function's variables.
    const auto inYear = [=](const CompanyYear& y) { return db::Params{companyId, y.OldId, prdId}; };
    const auto used = [](db::Recordset&, const CompanyYear&) {
        return std::string("There are some transactions for this product, therefore it can not be deleted.");
    };
    // Each probe looks for the product in one kind of entry. Detail tables such as SpDet are
    // joined to their header, because the query finds company and year there. PrdEnt is searched
    // by product alone and so needs its own parameter list.
    const std::vector<YearProbe> probes{
        {.sql = "select SpDet.PrdId from SpDet inner join Sp on Sp.SpId = SpDet.SpId where Sp.NewId = ? And "
                "Sp.OldId = ? And SpDet.PrdId = ?",
         .params = inYear,
         .message = used},
        {.sql = "select SF2.PrdId from SF2 inner join SF1 on SF1.SF1Id = SF2.SF1Id where SF1.NewId = ? And "
                "SF1.OldId = ? And SF2.PrdId = ?",
         .params = inYear,
         .message = used},
        {.sql = "select PrdId from OPStk where NewId = ? And OldId = ? And PrdId = ?",
         .params = inYear,
         .message = used},
        {.sql = "select PrdId from PrdEnt where PrdId = ?",
         .params = [=](const CompanyYear&) { return db::Params{prdId}; },
         .message = used},
        {.sql = "select Book2.PrdId from Book2 inner join Book1 on Book1.Book1Id = Book2.Book1Id where "
                "Book1.NewId = ? And Book1.OldId = ? And Book2.PrdId = ?",
         .params = inYear,
         .message = used},
    };
    return FindUseInYears(probes);
}

// The dependent rows go before the product row, and the single commit keeps a failure halfway from
// leaving a product stripped of its field values or sources.
void DeleteProduct(db::Connection& cnMst, long prdId) {
    db::Transaction t(cnMst);
    cnMst.Execute("Delete from PrdDetFld where PrdId = ?", {prdId});
    cnMst.Execute("Delete from PrdSource where PrdId = ?", {prdId});
    cnMst.Execute("Delete from PrdMst where PrdId = ?", {prdId});
    t.Commit();
}

}  // namespace masters
