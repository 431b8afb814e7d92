#pragma once
// What the purchase invoice window reads besides its lines: its settings
// (the dealer kind of a party is masters::PartyMType). The masters a line names are looked up through
// masters/Lookups.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Date.h"
#include "purchase/PurInvoice.h"

namespace db {
class Connection;
}

namespace purchase {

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

}  // namespace purchase
