#pragma once
// What the product-tree report windows read of the masters: the company's
// main groups with their sub groups, and the accounts that supply products.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace stock {

struct SubGroup {
    std::int64_t id = 0;
    std::string name;
};
struct MainGroup {
    std::int64_t id = 0;
    std::string name;
    std::vector<SubGroup> subs;  // by name
};
// The company's main groups by name, each with its sub groups, in two reads.
std::vector<MainGroup> ProductGroupTree(const db::Connection& cnMst, int newId);

// The company's products of each sub group, by name, in one read.
std::map<std::int64_t, std::vector<SubGroup>> ProductsBySubGroup(const db::Connection& cnMst, int newId);

// The company's sub groups by name, and the one of a name (trimmed, any case).
std::vector<SubGroup> SubGroupsByName(const db::Connection& cnMst, int newId);
std::optional<SubGroup> FindSubGroup(const db::Connection& cnMst, int newId, std::string_view name);

struct Source {
    std::int64_t actId = 0;
    std::string name;
};
// The company's accounts that supply a product, by name, in one read.
std::vector<Source> ProductSources(const db::Connection& cnMst, int newId);
// The company's supplying account of that name (trimmed, any case).
std::optional<Source> FindProductSource(const db::Connection& cnMst, int newId, std::string_view name);

}  // namespace stock
