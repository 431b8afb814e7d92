#pragma once
// What the purchase invoice window reads besides its lines: its settings, the
// next number, the dealer kind of a party, the purchase accounts, and the
// products, packs and units a line names. Typed values reach SQL bound.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

namespace purchase {

inline constexpr int kPurInvoice = 170;

struct PurSettings {
    int rateKind = 0;  // NewRes1 position 21
    int linkOnly = 0;  // 2: new invoices only from links
    std::string docSet1;
    int taxPos = 0;  // 1 tax in footer, 2 tax in products
    std::optional<bool> docValid;
    std::string note;
};
PurSettings ReadPurSettings(const db::Connection& cnSys, const db::Connection& cnMst,
                            const db::Connection& cnSet, int newId, int oldId, int locId);
// A header group of the document settings shown: not "0" at the position.
bool GroupShown(const PurSettings& s, int position);

// The dealer kind of the party (ActDet.MType); 0 when there is none.
int PartyMType(const db::Connection& cnMst, long actId);
// The company's purchase accounts by name.
std::vector<std::pair<std::string, long>> PurchaseAccounts(const db::Connection& cnMst, int newId);

struct PurProduct {
    long id = 0;
    std::string name, code, ext1;
    long unitId = 0;
    std::string unitName;
};
std::optional<PurProduct> FindProductByCode(const db::Connection& cnMst, int newId, const std::string& code);
std::optional<PurProduct> ProductById(const db::Connection& cnMst, long prdId);
// A pack method or unit by name (trimmed, any case); 0 when there is none.
long FindPack(const db::Connection& cnMst, const std::string& name);
long FindUnit(const db::Connection& cnMst, const std::string& name);
std::vector<std::pair<std::string, long>> PackList(const db::Connection& cnMst);
std::vector<std::pair<std::string, long>> UnitList(const db::Connection& cnMst);

}  // namespace purchase
