#pragma once
// The link rows of the year transaction file and the rules by which document
// saves write them: a base document offers its lines under every definition
// whose base is its kind, a document built from links records what it drew,
// deleting either takes its rows with it. Also the checks the document windows
// make against the link definitions. Read and written through rules/rows/Rows.h.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace db {
class Connection;
}

namespace rows {

// The offer of one base document under one definition.
struct LnkNew1 {
    long LnkNew1Id = 0;
    int NewId = 0, OldId = 0;
    long AgQDefId = 0;
    int LocId = 0;
    std::string DocType;
    long TrnId = 0, SF1Id = 0;
    int DocId = 0;
    std::string DocPref;
    long DocNo = 0;
    std::optional<kv::Date> DocDate;
    long GrpId = 0, ActId = 0;
    double DocAmt = 0;
    std::string LnkNew1Ext;
    int Carried = 0, UserId = 0;
    std::optional<kv::Date> LnkNew1FrDt, LnkNew1ToDt;

    friend bool operator==(const LnkNew1&, const LnkNew1&) = default;
};

// An offered line; LoadOf gives those of an offer by SrNo.
struct LnkNew2 {
    long LnkNew2Id = 0, LnkNew1Id = 0;
    int SrNo = 0;
    long PrdId = 0;
    double Qty = 0, Rate = 0, Amt = 0;
    std::string LnkNew2Ext;

    friend bool operator==(const LnkNew2&, const LnkNew2&) = default;
};

// A document built from links.
struct LnkTrn1 {
    long LnkTrn1Id = 0;
    int NewId = 0, OldId = 0;
    long AgQDefId = 0;
    int LocId = 0;
    std::string DocType;
    long TrnId = 0;
    int DocId = 0;
    std::string DocPref;
    long DocNo = 0;
    std::optional<kv::Date> DocDate;
    long GrpId = 0, ActId = 0;
    double DocAmt = 0;
    std::string LnkTrn1Ext;
    int Carried = 0, UserId = 0;

    friend bool operator==(const LnkTrn1&, const LnkTrn1&) = default;
};

// One base document drawn on by a document of LnkTrn1: a copy of the base's offer.
struct LnkTrn2 {
    long LnkTrn2Id = 0, LnkTrn1Id = 0;
    int NewId = 0, OldId = 0;
    long AgQDefId = 0;
    int LocId = 0;
    std::string DocType;
    long TrnId = 0, SF1Id = 0;
    int DocId = 0;
    std::string DocPref;
    long DocNo = 0;
    std::optional<kv::Date> DocDate;
    long GrpId = 0, ActId = 0;
    double DocAmt = 0;
    int UserId = 0;
    std::string LnkTrn2Ext;

    friend bool operator==(const LnkTrn2&, const LnkTrn2&) = default;
};

// A drawn line; LoadOf gives those of a drawn base (LnkTrn2Id).
struct LnkTrn3 {
    long LnkTrn3Id = 0, LnkTrn2Id = 0, LnkTrn1Id = 0;
    int SrNo = 0;
    long PrdId = 0;
    double Qty = 0, Rate = 0, Amt = 0;
    std::string LnkTrn3Ext;

    friend bool operator==(const LnkTrn3&, const LnkTrn3&) = default;
};

}  // namespace rows

namespace links {

// What a document's save hands to the link rules: its identity, party and lines.
struct LinkDoc {
    std::string docType;  // class "1", "2" or "3"
    long trnId = 0;       // SPId, SPOrdId or SPOrdSchId
    long sf1Id = 0;
    int docId = 0;  // the kind; for a schedule the kind of its order (1 sales, 2 purchase)
    // The kind whose definitions offer the document, when not its own.
    int offeredAs = 0;
    std::string docPref;
    long docNo = 0;
    kv::Date docDate;
    long grpId = 0, actId = 0;
    double docAmt = 0;
    int userId = 0;
    // LnkNew1FrDt and LnkNew1ToDt: the schedule's period, else the day of the save.
    std::optional<kv::Date> fromDate, toDate;
    // The key trnId was taken by this save: no offer of it is stored yet.
    bool fresh = false;

    struct Line {
        int srNo = 0;
        long prdId = 0;
        double qty = 0, rate = 0;
        std::string ext;
        long lnkNew1Id = 0;  // the offer a drawn line came from; 0 for a line of its own
    };
    std::vector<Line> lines;
};

// A drawn line whose offer is gone: the save must stop and roll back.
class LinkSourceGone : public std::runtime_error {
public:
    explicit LinkSourceGone(long lnkNew1Id);
    long lnkNew1Id() const { return lnkNew1Id_; }

private:
    long lnkNew1Id_;
};
inline constexpr const char* kSaveErrorText = "Can't Save. Some problem occured while saving.";
inline constexpr const char* kSaveErrorTitle = "Save Error";

// Offering: writes (or rewrites in place) the document's offer under every
// definition of the company whose base is its kind, and replaces the offered
// lines. Inside the caller's transaction on cnTrn; nothing for a kind that is
// no link's base. Gives the number of offers written.
int WriteOffer(db::Connection& cnTrn, const db::Connection& cnMst, int newId, int oldId, const LinkDoc& doc,
               kv::Date saveDay);
// The definitions WriteOffer writes the document's offers under: a read of
// the masters, which a save may make before it takes the year file's lock.
std::vector<long> OfferDefinitions(const db::Connection& cnMst, int newId, const LinkDoc& doc);
// WriteOffer under definitions read already.
int WriteOffer(db::Connection& cnTrn, int newId, int oldId, const LinkDoc& doc, kv::Date saveDay,
               const std::vector<long>& definitions);

// Drawing: the document's LnkTrn1 row under the chosen definition (the same
// row again on a re-save, its earlier drawn rows replaced), then per source
// offer one LnkTrn2 copy and per line one LnkTrn3. Throws LinkSourceGone when
// an offer no longer exists. Inside the caller's transaction on cnTrn.
void WriteDrawing(db::Connection& cnTrn, int newId, int oldId, long agQDefId, const LinkDoc& doc);

// Deleting a base document: its offers of the open year and their lines.
void DeleteOffer(db::Connection& cnTrn, int newId, int oldId, std::string_view docType, long trnId);
// Deleting a document built from links: its LnkTrn1 row and every row drawn with it.
void DeleteDrawing(db::Connection& cnTrn, int newId, int oldId, std::string_view docType, long trnId);

// Rule 1: a base document of the open year's file that a later document drew on.
bool IsBaseDrawn(const db::Connection& cnTrn, std::string_view docType, long trnId);
enum class BaseChange { Edit, Delete };
// The refusal text when a definition of the company whose base is the
// document's kind forbids the change; nullopt when allowed. Not asked for a
// base nothing has drawn on.
std::optional<std::string> BaseChangeRefusal(const db::Connection& cnTrn, const db::Connection& cnMst,
                                             int newId, std::string_view docType, int docId, long trnId,
                                             BaseChange change);

// Rule 2: whether a document of this class and kind must be made from a link,
// by the first definition whose next kind it is.
bool IsNextDocCompulsory(const db::Connection& cnMst, int newId, std::string_view docType, int docId);

// Rule 3: a definition with rows in LnkNew1, LnkTrn1 or LnkTrn2 of the open
// year's file; such a definition can be neither deleted nor given other kinds.
bool IsLinkDefInUse(const db::Connection& cnTrn, long agQDefId);

// What the year's documents (class "1") offered and drew, and the draws that
// name them, for the deletion of a company's transactions (caller's
// transaction). Orders' offers and offers carried from an earlier year stay.
void DeleteLinksOfDocuments(db::Connection& cnTrn);

}  // namespace links
