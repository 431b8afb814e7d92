#pragma once
// The one reader and writer of the bill-wise rows: open items (AgA1) and
// adjustments (AgA2), found by a document's identity or by key. Writers run
// inside the caller's transaction; new keys come from rows::NewKey.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "rules/rows/Rows.h"

namespace rows {

// An open item of a party: a bill, or what is left of a payment or receipt.
// ActEffect is "1" debit, "2" credit.
struct AgA1 {
    long AgA1Id = 0;
    int NewId = 0, OldId = 0, LocId = 0, DocId = 0;
    std::string DocPref;
    long DocNo = 0;
    std::optional<kv::Date> DocDate, DueDate;
    long File1Id = 0, GrpId = 0, ActId = 0;
    std::string ActEffect;
    double DocAmt = 0;
    std::string DocRmk, AgA1Ext;

    friend bool operator==(const AgA1&, const AgA1&) = default;
};

// An adjustment of a document against an open item; LoadOf gives those of an
// item (AgA1Id), oldest first.
struct AgA2 {
    long AgA2Id = 0, AgA1Id = 0;
    int NewId = 0, OldId = 0, LocId = 0, DocId = 0;
    std::string DocPref;
    long DocNo = 0;
    std::optional<kv::Date> DocDate, DueDate;
    long File1Id = 0, GrpId = 0, ActId = 0;
    std::string ActEffect;
    double DocAmt = 0, AdjAmt = 0;
    std::string DocRmk, AgA2Ext;

    friend bool operator==(const AgA2&, const AgA2&) = default;
};

}  // namespace rows

namespace billwise {

// Another desk changed what the listing showed: nothing of the save stays.
class SaveClash : public db::Error {
public:
    SaveClash();
};
// The clash notice of a bill-wise save: the one notice behind its own prefix.
std::string SaveClashText();

// Who a document is on one party account: its rows carry these, the prefix
// compared trimmed and without regard to case.
struct DocKey {
    std::int16_t newId = 0, oldId = 0, locId = 0, docId = 0;
    std::string docPref;
    std::int64_t docNo = 0;
    std::int64_t actId = 0;
};

struct OpenItem {
    std::int64_t aga1Id = 0;  // 0: a new row
    DocKey key;
    std::string side;
    std::optional<kv::Date> docDate, dueDate;
    std::int64_t file1Id = 0, grpId = 0;
    double docAmt = 0;
    std::string ext;  // AgA1Ext as it is to be stored
};

struct Adjustment {
    std::int64_t aga2Id = 0;  // 0: a new row
    std::int64_t aga1Id = 0;
    DocKey key;  // the settling document
    std::string side;
    std::optional<kv::Date> docDate, dueDate;
    std::int64_t file1Id = 0, grpId = 0;
    double docAmt = 0, adjAmt = 0;
    std::string ext;
};

// The first eight characters of a reference, trimmed and blank-padded to eight.
std::string Ref8(const std::string& ext);
// A break-up bill carries its account's id in the first eight characters of AgA1Ext.
bool IsBreakupExt(const std::string& ext, std::int64_t actId);

// The document's own open item on its side (0 when none), and all its own
// items on either side. Break-up bills are never a document's own item: last
// year's bill may share kind, prefix and number with this year's.
std::int64_t FindOwnItem(const db::Connection& cn, const DocKey& key, const std::string& side);
std::vector<std::int64_t> OwnItems(const db::Connection& cn, const DocKey& key);
std::optional<OpenItem> LoadItem(const db::Connection& cn, std::int64_t aga1Id);
double ItemAmount(const db::Connection& cn, std::int64_t aga1Id);
std::string ItemExt(const db::Connection& cn, std::int64_t aga1Id);
// What other documents adjusted against the item.
double AdjustedAgainst(const db::Connection& cn, std::int64_t aga1Id);

// The document's adjustments (of one side, or of both when side is empty), and
// the adjustments made against an item, oldest first.
std::vector<Adjustment> DocAdjustments(const db::Connection& cn, const DocKey& key, const std::string& side);
std::vector<Adjustment> AdjustmentsAgainst(const db::Connection& cn, std::int64_t aga1Id);
double AdjustmentAmount(const db::Connection& cn, std::int64_t aga2Id);

// Adds (aga2Id 0, given its new key) or rewrites the row; SaveClash when the
// row named is gone (another desk removed it since it was read).
void WriteAdjustment(db::Connection& cn, Adjustment& a);
void SetAdjustmentAmount(db::Connection& cn, std::int64_t aga2Id, double adjAmt);
void DeleteAdjustment(db::Connection& cn, std::int64_t aga2Id);
// Drops the adjustments against the item that no longer adjust anything.
void DeleteSpentAdjustments(db::Connection& cn, std::int64_t aga1Id);
void DeleteDocAdjustments(db::Connection& cn, const DocKey& key, const std::string& side);
// Adds (aga1Id 0, given its new key) or rewrites the item; SaveClash when the
// item named is gone.
void WriteItem(db::Connection& cn, OpenItem& item);
void SetItemAmount(db::Connection& cn, std::int64_t aga1Id, double docAmt);
void DeleteItem(db::Connection& cn, std::int64_t aga1Id);

// Hands amount of the adjustment back to the document that made it: onto its
// own item (of the adjustment's side when bySide), or a new item of it whose
// AgA1Ext is ext.
void GiveBack(db::Connection& cn, const Adjustment& a, double amount, const std::string& ext, bool bySide);
// Hands every adjustment against the item back to its document whole, then
// deletes the item.
void RemoveItem(db::Connection& cn, std::int64_t aga1Id);

// The break-up bills of an account, in stored order.
std::vector<OpenItem> BreakupItems(const db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                   std::int16_t locId, std::int64_t actId);
// Sum of an account's break-up bills, of any company and year in the file.
double BreakupTotal(const db::Connection& cn, std::int64_t actId);

// The data management's replacement and deletion (inside the caller's
// transaction): an account's open items and adjustments move to another, the
// group column stamped first; or every row goes.
void MoveBillWiseAccount(db::Connection& cnTrn, long long from, long long to, const db::Value& group);
void EmptyBillWise(db::Connection& cnTrn);

}  // namespace billwise
