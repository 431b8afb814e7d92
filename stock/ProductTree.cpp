/*
 * Reads product groups, products and their suppliers from the master tables, as lists ordered by
 * name or as a look-up by typed name. The lists add the key as a second sort term, so equal names
 * come in a fixed order. The look-ups return the key with the name as stored.
 */
#include "stock/ProductTree.h"

#include <map>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"

namespace stock {

// Joins two reads in memory: main groups first, then sub groups placed under them. The sub groups
// arrive sorted by name over the whole company, so appending them leaves each main group's own
// list sorted too.
std::vector<MainGroup> ProductGroupTree(const db::Connection& cnMst, int newId) {
    std::vector<MainGroup> mains;
    std::map<std::int64_t, std::size_t> at;
    db::Recordset rs;
    for (rs.Open(cnMst,
                 "SELECT PrdGrpMnId, PrdGrpMnName FROM PrdGrpMn WHERE NewId = ? ORDER BY PrdGrpMnName, "
                 "PrdGrpMnId",
                 {newId});
         !rs.Eof(); rs.MoveNext()) {
        // The map holds positions and not pointers, because the vector may move its elements as it
        // grows.
        at[rs[0].ToLong()] = mains.size();
        mains.push_back({rs[0].ToLong(), rs[1].ToString(), {}});
    }
    db::Recordset subs;
    for (subs.Open(cnMst,
                   "SELECT PrdGrpMnId, PrdGrpId, PrdGrpName FROM PrdGrpMst WHERE NewId = ? ORDER BY "
                   "PrdGrpName, PrdGrpId",
                   {newId});
         !subs.Eof(); subs.MoveNext())
        if (const auto it = at.find(subs[0].ToLong()); it != at.end())
            mains[it->second].subs.push_back({subs[1].ToLong(), subs[2].ToString()});
    return mains;
}

// SubGroup serves here as a plain pair of key and name, holding a product. A sub group without
// products has no entry in the map, so a caller must allow for a missing key.
std::map<std::int64_t, std::vector<SubGroup>> ProductsBySubGroup(const db::Connection& cnMst, int newId) {
    std::map<std::int64_t, std::vector<SubGroup>> products;
    db::Recordset rs;
    for (rs.Open(cnMst, "SELECT PrdGrpId, PrdId, PrdName FROM PrdMst WHERE NewId = ? ORDER BY PrdName, PrdId",
                 {newId});
         !rs.Eof(); rs.MoveNext())
        products[rs[0].ToLong()].push_back({rs[1].ToLong(), rs[2].ToString()});
    return products;
}

// Does not ask for a matching main group, so it can list sub groups that ProductGroupTree leaves
// out.
std::vector<SubGroup> SubGroupsByName(const db::Connection& cnMst, int newId) {
    std::vector<SubGroup> groups;
    db::Recordset rs;
    for (rs.Open(cnMst,
                 "SELECT PrdGrpId, PrdGrpName FROM PrdGrpMst WHERE NewId = ? ORDER BY PrdGrpName, PrdGrpId",
                 {newId});
         !rs.Eof(); rs.MoveNext())
        groups.push_back({rs[0].ToLong(), rs[1].ToString()});
    return groups;
}

std::optional<SubGroup> FindSubGroup(const db::Connection& cnMst, int newId, std::string_view name) {
    db::Recordset rs;
    // Both sides are trimmed and put in capitals, so " steel " finds "Steel". If several names
    // match, the lowest PrdGrpId is taken.
    rs.Open(
        cnMst,
        "SELECT PrdGrpId, PrdGrpName FROM PrdGrpMst WHERE NewId = ? AND upper(trim(PrdGrpName)) = ? ORDER BY "
        "PrdGrpId",
        {newId, kv::ToUpper(kv::Trim(name))});
    if (rs.Eof()) return std::nullopt;
    return SubGroup{rs[0].ToLong(), rs[1].ToString()};
}

std::vector<Source> ProductSources(const db::Connection& cnMst, int newId) {
    std::vector<Source> sources;
    db::Recordset rs;
    // The accounts are filtered with IN and not joined, so one that supplies many products is
    // listed once.
    for (rs.Open(cnMst,
                 "SELECT ActId, ActName FROM ActMst WHERE NewId = ? AND ActId IN (SELECT ActId FROM "
                 "PrdSource) ORDER BY "
                 "ActName, ActId",
                 {newId});
         !rs.Eof(); rs.MoveNext())
        sources.push_back({rs[0].ToLong(), rs[1].ToString()});
    return sources;
}

std::optional<Source> FindProductSource(const db::Connection& cnMst, int newId, std::string_view name) {
    db::Recordset rs;
    // Keeps the same PrdSource condition as the list, so an account that supplies no product is
    // not found even if its name matches.
    rs.Open(cnMst,
            "SELECT ActId, ActName FROM ActMst WHERE NewId = ? AND upper(trim(ActName)) = ? AND ActId IN "
            "(SELECT ActId "
            "FROM PrdSource) ORDER BY ActId",
            {newId, kv::ToUpper(kv::Trim(name))});
    if (rs.Eof()) return std::nullopt;
    return Source{rs[0].ToLong(), rs[1].ToString()};
}

}  // namespace stock
