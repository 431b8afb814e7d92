#pragma once
// What every document save shares: who saves and when (the scope), the files
// it works on, the head every document carries, and the failure of an edit
// whose document another desk deleted meanwhile.
#include <string>

#include "platform/base/Date.h"
#include "platform/db/Error.h"

namespace db {
class Connection;
}

namespace document {

// The open company and year, the location and user, the status the rows
// carry, and the day of the save.
struct DocScope {
    int newId = 0, oldId = 0, locId = 0, userId = 0;
    std::string sttsId = "1";
    kv::Date today;
};

// The connections a save or a load works on: it writes cnTrn (and the
// window's scratch rows in cnWork under winKey) only.
struct DocFiles {
    db::Connection& cnTrn;
    const db::Connection& cnMst;
    const db::Connection& cnSet;
    db::Connection& cnWork;
    long winKey = 0;
};

// The head of every document: its kind and key, whether it is being added,
// its prefix, number and date, the party and its status ("2": built from links).
struct DocHead {
    int docId = 0;
    long key = 0;  // 0 until saved
    bool isNew = true;
    std::string docPref;
    long docNo = 0;
    kv::Date docDate;
    long partyId = 0;
    std::string status = "1";

    friend bool operator==(const DocHead&, const DocHead&) = default;
};

inline constexpr const char* kDocumentGoneText = "Can't save. Somebody else has deleted this record.";

// The edited document was deleted by another desk meanwhile.
class DocumentGone : public db::Error {
public:
    DocumentGone();
};

}  // namespace document
