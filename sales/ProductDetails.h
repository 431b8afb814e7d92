#pragma once
// The detail texts of a bill line and the values of the bill's extra fields,
// as the bill being entered keeps them in the work database until its save.
// Every row carries the entering window's scratch key, so two open bills
// never read or overwrite each other's rows.
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace sales {

// One line of the bill: the bill (0 when not saved yet), its product and serial number.
struct DetailLineKey {
    long winKey = 0;
    long spId = 0;
    long prdId = 0;
    int srNo = 0;
};

std::vector<std::string> LoadLineDetails(const db::Connection& cnWork, const DetailLineKey& k);
// Replaces the line's texts by these, in one transaction on the work database.
void SaveLineDetails(db::Connection& cnWork, const DetailLineKey& k, const std::vector<std::string>& texts);

struct ExtraField {
    long fieldId = 0;  // SpFldMst key
    std::string name;
    std::string value;
};

// The company's field definitions for the kind, with the values this bill holds.
std::vector<ExtraField> LoadExtraFields(const db::Connection& cnMst, const db::Connection& cnWork, int newId,
                                        int docId, long winKey, long spId);
// Sets each field's value (an empty one too), updating the bill's row of a
// field that has one; one transaction on the work database.
void SaveExtraFields(db::Connection& cnWork, long winKey, long spId, const std::vector<ExtraField>& fields);

}  // namespace sales
