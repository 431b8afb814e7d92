/*
 * Reads and changes two linked tables: items holding an open amount, and adjustments that point at
 * an item by AgA1Id while carrying the identity of the settling document. Document lookups share
 * one identity condition, and result rows become OpenItem or Adjustment through common helpers.
 * Whole rows are written through the typed operations of rows::, single amounts through plain
 * UPDATE statements, and both paths round to kAmountDecimals. Removing an item joins these parts:
 * each adjustment's amount goes back to its document, then the adjustment is deleted, and the item
 * goes last. Nothing here opens a transaction, so such steps hold together only inside the
 * caller's.
 */
#include "billwise/BillWiseRows.h"
#include "rules/rows/Rekeying.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/Decimals.h"
#include "rules/rows/RowTable.h"
#include "shell/mdlTextPrint.h"

namespace rows::detail {

// A specialisation must be declared before anything would instantiate the general template, so
// both tables stand ahead of the row operations below.
template <>
const Table<AgA1>& TableOf<AgA1>() {
    static const Table<AgA1> t{
        "AgA1",
        {KV_ROW_COLUMN(AgA1, AgA1Id), KV_ROW_COLUMN(AgA1, NewId), KV_ROW_COLUMN(AgA1, OldId),
         KV_ROW_COLUMN(AgA1, LocId), KV_ROW_COLUMN(AgA1, DocId), KV_ROW_COLUMN(AgA1, DocPref),
         KV_ROW_COLUMN(AgA1, DocNo), KV_ROW_COLUMN(AgA1, DocDate), KV_ROW_COLUMN(AgA1, DueDate),
         KV_ROW_COLUMN(AgA1, File1Id), KV_ROW_COLUMN(AgA1, GrpId), KV_ROW_COLUMN(AgA1, ActId),
         KV_ROW_COLUMN(AgA1, ActEffect), KV_ROW_COLUMN(AgA1, DocAmt), KV_ROW_COLUMN(AgA1, DocRmk),
         KV_ROW_COLUMN(AgA1, AgA1Ext)}};
    return t;
}

// The two names after the column list are the parent key and the sort key: the lines of one item
// are found by AgA1Id and come in AgA2Id order.
template <>
const Table<AgA2>& TableOf<AgA2>() {
    static const Table<AgA2> t{
        "AgA2",
        {KV_ROW_COLUMN(AgA2, AgA2Id), KV_ROW_COLUMN(AgA2, AgA1Id), KV_ROW_COLUMN(AgA2, NewId),
         KV_ROW_COLUMN(AgA2, OldId), KV_ROW_COLUMN(AgA2, LocId), KV_ROW_COLUMN(AgA2, DocId),
         KV_ROW_COLUMN(AgA2, DocPref), KV_ROW_COLUMN(AgA2, DocNo), KV_ROW_COLUMN(AgA2, DocDate),
         KV_ROW_COLUMN(AgA2, DueDate), KV_ROW_COLUMN(AgA2, File1Id), KV_ROW_COLUMN(AgA2, GrpId),
         KV_ROW_COLUMN(AgA2, ActId), KV_ROW_COLUMN(AgA2, ActEffect), KV_ROW_COLUMN(AgA2, DocAmt),
         KV_ROW_COLUMN(AgA2, AdjAmt), KV_ROW_COLUMN(AgA2, DocRmk), KV_ROW_COLUMN(AgA2, AgA2Ext)},
        "AgA1Id",
        "AgA2Id"};
    return t;
}

}  // namespace rows::detail

KV_ROW_OPERATIONS(rows::AgA1);
// AgA2 takes the line variant because its rows belong to a parent, the AgA1 item.
KV_LINE_ROW_OPERATIONS(rows::AgA2);

namespace billwise {

namespace {

using LL = long long;

// Rows of one document: the condition and its parameters. The kind is kept
// off the index (+DocId): the party's index finds the document among its few
// items, where the kind's would walk every bill of the kind in the year.
constexpr const char* kIdentity =
    " NewId = ? AND OldId = ? AND LocId = ? AND +DocId = ? AND upper(trim(DocPref)) = ? AND DocNo = ?"
    " AND ActId = ?";
// Break-up bills hold the account id in AgA1Ext; a document's own items never do.
constexpr const char* kNotBreakup = " AND Val(substr(COALESCE(AgA1Ext, ''), 1, 8)) <> ActId";

// The order must match the seven placeholders of kIdentity. The prefix is trimmed and uppercased
// here because the SQL does the same to the column; " ab " therefore finds a stored "AB". A caller
// with a further placeholder appends its value after these.
db::Params IdentityParams(const DocKey& k) {
    return {k.newId,
            k.oldId,
            k.locId,
            k.docId,
            kv::ToUpper(kv::Trim(k.docPref)),
            static_cast<LL>(k.docNo),
            static_cast<LL>(k.actId)};
}

// A missing column value stays an empty optional, so an undated row is written back undated.
std::optional<kv::Date> DateOf(const db::Value& v) {
    if (v.IsMissing()) return std::nullopt;
    return v.ToDate();
}

// Serves rows of both tables, since the identity columns have the same names in each. The four
// small ids are narrowed to 16 bits.
DocKey KeyOfRow(db::Recordset& rs) {
    DocKey k;
    k.newId = static_cast<std::int16_t>(rs["NewId"].ToInt());
    k.oldId = static_cast<std::int16_t>(rs["OldId"].ToInt());
    k.locId = static_cast<std::int16_t>(rs["LocId"].ToInt());
    k.docId = static_cast<std::int16_t>(rs["DocId"].ToInt());
    k.docPref = rs["DocPref"].ToString();
    k.docNo = rs["DocNo"].ToLong();
    k.actId = rs["ActId"].ToLong();
    return k;
}

OpenItem ItemOfRow(db::Recordset& rs) {
    OpenItem i;
    i.aga1Id = rs["AgA1Id"].ToLong();
    i.key = KeyOfRow(rs);
    i.side = kv::Trim(rs["ActEffect"].ToString());
    i.docDate = DateOf(rs["DocDate"].value());
    i.dueDate = DateOf(rs["DueDate"].value());
    i.file1Id = rs["File1Id"].ToLong();
    i.grpId = rs["GrpId"].ToLong();
    i.docAmt = rs["DocAmt"].ToDouble();
    i.ext = rs["AgA1Ext"].ToString();
    return i;
}

// The where text is pasted into the statement, so it must be fixed SQL with every value passed in
// p. The whole result is copied out before returning, which lets a caller delete the rows while
// looping over the list.
std::vector<Adjustment> ReadAdjustments(const db::Connection& cn, const std::string& where,
                                        const db::Params& p) {
    std::vector<Adjustment> out;
    db::Recordset rs;
    rs.Open(cn, "SELECT * FROM AgA2 WHERE " + where + " ORDER BY AgA2Id", p);
    for (; !rs.Eof(); rs.MoveNext()) {
        Adjustment a;
        a.aga2Id = rs["AgA2Id"].ToLong();
        a.aga1Id = rs["AgA1Id"].ToLong();
        a.key = KeyOfRow(rs);
        a.side = kv::Trim(rs["ActEffect"].ToString());
        a.docDate = DateOf(rs["DocDate"].value());
        a.dueDate = DateOf(rs["DueDate"].value());
        a.file1Id = rs["File1Id"].ToLong();
        a.grpId = rs["GrpId"].ToLong();
        a.docAmt = rs["DocAmt"].ToDouble();
        a.adjAmt = rs["AdjAmt"].ToDouble();
        a.ext = rs["AgA2Ext"].ToString();
        out.push_back(std::move(a));
    }
    return out;
}

// No row gives 0, the same as a stored zero, so a caller cannot tell a missing row from an empty
// amount.
double Number(const db::Connection& cn, const char* sql, std::int64_t id) {
    db::Recordset rs;
    rs.Open(cn, sql, {static_cast<LL>(id)});
    return rs.Eof() ? 0 : rs[0].ToDouble();
}

}  // namespace

// A reference "42" comes back as "42" and six blanks. The fixed width lets more text be appended
// while the reference still fills exactly the first eight characters.
std::string Ref8(const std::string& ext) { return AlignText(8, kv::Trim(kv::LeftChars(ext, 8)), kAlignLeft); }

bool IsBreakupExt(const std::string& ext, std::int64_t actId) {
    const std::string ref = kv::Trim(kv::LeftChars(ext, 8));
    // With actId 1205, an ext starting "1205    " matches. A blank reference is refused before the
    // number is compared, so it cannot pass as account 0.
    return !ref.empty() && static_cast<std::int64_t>(kv::Val(ref)) == actId;
}

std::int64_t FindOwnItem(const db::Connection& cn, const DocKey& key, const std::string& side) {
    db::Params p = IdentityParams(key);
    // The side is the eighth value, because its placeholder follows the identity condition;
    // kNotBreakup takes no parameter. If several items match, the lowest AgA1Id wins.
    p.emplace_back(kv::Trim(side));
    db::Recordset rs;
    rs.Open(cn,
            std::string("SELECT AgA1Id FROM AgA1 WHERE") + kIdentity + " AND trim(ActEffect) = ?" +
                kNotBreakup + " ORDER BY AgA1Id LIMIT 1",
            p);
    return rs.Eof() ? 0 : rs[0].ToLong();
}

std::vector<std::int64_t> OwnItems(const db::Connection& cn, const DocKey& key) {
    std::vector<std::int64_t> ids;
    db::Recordset rs;
    rs.Open(cn, std::string("SELECT AgA1Id FROM AgA1 WHERE") + kIdentity + kNotBreakup + " ORDER BY AgA1Id",
            IdentityParams(key));
    for (; !rs.Eof(); rs.MoveNext()) ids.push_back(rs[0].ToLong());
    return ids;
}

std::optional<OpenItem> LoadItem(const db::Connection& cn, std::int64_t aga1Id) {
    db::Recordset rs;
    rs.Open(cn, "SELECT * FROM AgA1 WHERE AgA1Id = ?", {static_cast<LL>(aga1Id)});
    if (rs.Eof()) return std::nullopt;
    return ItemOfRow(rs);
}

double ItemAmount(const db::Connection& cn, std::int64_t aga1Id) {
    return Number(cn, "SELECT DocAmt FROM AgA1 WHERE AgA1Id = ?", aga1Id);
}

std::string ItemExt(const db::Connection& cn, std::int64_t aga1Id) {
    db::Recordset rs;
    rs.Open(cn, "SELECT AgA1Ext FROM AgA1 WHERE AgA1Id = ?", {static_cast<LL>(aga1Id)});
    return rs.Eof() ? std::string() : rs[0].ToString();
}

double AdjustedAgainst(const db::Connection& cn, std::int64_t aga1Id) {
    // SUM over no rows is NULL, hence the COALESCE. Rounding the total drops the binary residue of
    // adding doubles, as in 0.1 + 0.2, so it can be compared with stored amounts.
    return RoundTo(Number(cn, "SELECT COALESCE(SUM(AdjAmt), 0) FROM AgA2 WHERE AgA1Id = ?", aga1Id),
                   kAmountDecimals);
}

std::vector<Adjustment> DocAdjustments(const db::Connection& cn, const DocKey& key, const std::string& side) {
    db::Params p = IdentityParams(key);
    std::string where = kIdentity;
    // The condition and its parameter are added together; one without the other would leave the
    // placeholders and values out of step.
    if (!side.empty()) {
        where += " AND trim(ActEffect) = ?";
        p.emplace_back(kv::Trim(side));
    }
    return ReadAdjustments(cn, where, p);
}

std::vector<Adjustment> AdjustmentsAgainst(const db::Connection& cn, std::int64_t aga1Id) {
    return ReadAdjustments(cn, "AgA1Id = ?", {static_cast<LL>(aga1Id)});
}

double AdjustmentAmount(const db::Connection& cn, std::int64_t aga2Id) {
    return Number(cn, "SELECT AdjAmt FROM AgA2 WHERE AgA2Id = ?", aga2Id);
}

namespace {

// The document an open item or an adjustment belongs to, the same columns in AgA1 and AgA2.
template <class Row, class From>
void PutDocFields(Row& row, const From& from) {
    row.LocId = from.key.locId;
    row.DocId = from.key.docId;
    row.DocPref = from.key.docPref;
    row.DocNo = static_cast<long>(from.key.docNo);
    row.DocDate = from.docDate;
    row.DueDate = from.dueDate;
    row.File1Id = static_cast<long>(from.file1Id);
    row.GrpId = static_cast<long>(from.grpId);
    row.ActId = static_cast<long>(from.key.actId);
    row.ActEffect = from.side;
}

}  // namespace

void WriteAdjustment(db::Connection& cn, Adjustment& a) {
    const std::optional<rows::AgA2> held = a.aga2Id ? rows::Load<rows::AgA2>(cn, a.aga2Id) : std::nullopt;
    rows::AgA2 row;
    // A listed adjustment another desk removed meanwhile: the listing is stale.
    if (a.aga2Id && !held) throw SaveClash();
    if (held) {
        // Starting from the stored row keeps the columns not set below, such as DocRmk and the
        // AgA1Id link. A changed aga1Id in the caller's struct therefore does not move an existing
        // adjustment to another item.
        row = *held;
    } else {
        row.AgA2Id = rows::NewKey<rows::AgA2>(cn);
        row.AgA1Id = static_cast<long>(a.aga1Id);
        row.NewId = a.key.newId;
        row.OldId = a.key.oldId;
    }
    PutDocFields(row, a);
    row.AgA2Ext = a.ext;
    row.DocAmt = RoundTo(a.docAmt, kAmountDecimals);
    row.AdjAmt = RoundTo(a.adjAmt, kAmountDecimals);
    rows::Put(cn, row, held.has_value());
    // Hands a new key back to the caller, so that writing the same struct again rewrites the row
    // instead of adding a second one.
    a.aga2Id = row.AgA2Id;
}

void SetAdjustmentAmount(db::Connection& cn, std::int64_t aga2Id, double adjAmt) {
    cn.Execute("UPDATE AgA2 SET AdjAmt = ? WHERE AgA2Id = ?",
               {RoundTo(adjAmt, kAmountDecimals), static_cast<LL>(aga2Id)});
}

void DeleteAdjustment(db::Connection& cn, std::int64_t aga2Id) {
    rows::Delete<rows::AgA2>(cn, static_cast<long>(aga2Id));
}

void DeleteSpentAdjustments(db::Connection& cn, std::int64_t aga1Id) {
    cn.Execute("DELETE FROM AgA2 WHERE AgA1Id = ? AND AdjAmt <= 0", {static_cast<LL>(aga1Id)});
}

// Removes only the adjustment rows; no item amount changes here. A caller that wants the amounts
// handed back must do so before this, while the rows can still be read.
void DeleteDocAdjustments(db::Connection& cn, const DocKey& key, const std::string& side) {
    db::Params p = IdentityParams(key);
    std::string sql = std::string("DELETE FROM AgA2 WHERE") + kIdentity;
    if (!side.empty()) {
        sql += " AND trim(ActEffect) = ?";
        p.emplace_back(kv::Trim(side));
    }
    cn.Execute(sql, p);
}

void WriteItem(db::Connection& cn, OpenItem& item) {
    rows::AgA1 row;
    if (item.aga1Id == 0) {
        row.AgA1Id = rows::NewKey<rows::AgA1>(cn);
        row.NewId = item.key.newId;
        row.OldId = item.key.oldId;
    } else if (const auto held = rows::Load<rows::AgA1>(cn, item.aga1Id)) {
        row = *held;
    } else {
        throw SaveClash();  // gone meanwhile: the caller's copy is stale
    }
    PutDocFields(row, item);
    row.DocAmt = RoundTo(item.docAmt, kAmountDecimals);
    // The remark is blanked on every write, also when an existing item is rewritten.
    row.DocRmk.clear();
    row.AgA1Ext = item.ext;
    rows::Put(cn, row, item.aga1Id != 0);
    item.aga1Id = row.AgA1Id;
}

void SetItemAmount(db::Connection& cn, std::int64_t aga1Id, double docAmt) {
    cn.Execute("UPDATE AgA1 SET DocAmt = ? WHERE AgA1Id = ?",
               {RoundTo(docAmt, kAmountDecimals), static_cast<LL>(aga1Id)});
}

void DeleteItem(db::Connection& cn, std::int64_t aga1Id) {
    rows::Delete<rows::AgA1>(cn, static_cast<long>(aga1Id));
}

void GiveBack(db::Connection& cn, const Adjustment& a, double amount, const std::string& ext, bool bySide) {
    // Without bySide the lowest-numbered own item is taken, whichever side it is on. An id of 0
    // means that the document has none.
    const std::int64_t own = bySide ? FindOwnItem(cn, a.key, a.side) : [&] {
        const std::vector<std::int64_t> items = OwnItems(cn, a.key);
        return items.empty() ? std::int64_t{0} : items.front();
    }();
    if (own) {
        // Handing 200 back to an own item of 300 leaves it at 500. The item keeps its stored ext;
        // the ext argument matters only for a new item.
        SetItemAmount(cn, own, ItemAmount(cn, own) + amount);
        return;
    }
    OpenItem item;
    item.key = a.key;
    item.side = a.side;
    item.docDate = a.docDate;
    item.dueDate = a.dueDate;
    item.file1Id = a.file1Id;
    item.grpId = a.grpId;
    item.docAmt = amount;
    item.ext = ext;
    // The item's aga1Id is still 0, so this adds a row under a new key.
    WriteItem(cn, item);
}

void RemoveItem(db::Connection& cn, std::int64_t aga1Id) {
    const std::optional<OpenItem> item = LoadItem(cn, aga1Id);
    // An item already gone is no clash here, unlike in WriteItem: there is nothing left to hand
    // back.
    if (!item) return;
    // A break-up bill's reference is its account, not the settling document's.
    const std::string ref = IsBreakupExt(item->ext, item->key.actId) ? Ref8("") : Ref8(item->ext);
    for (const Adjustment& a : AdjustmentsAgainst(cn, aga1Id)) {
        // Two adjustments of one document, 100 and 50, end on one item: if it had none, the first
        // call creates it with 100 and the second finds it and makes it 150.
        GiveBack(cn, a, a.adjAmt, ref + a.ext, false);
        DeleteAdjustment(cn, a.aga2Id);
    }
    DeleteItem(cn, aga1Id);
}

std::vector<OpenItem> BreakupItems(const db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                   std::int16_t locId, std::int64_t actId) {
    std::vector<OpenItem> out;
    db::Recordset rs;
    rs.Open(
        cn,
        "SELECT * FROM AgA1 WHERE Val(substr(COALESCE(AgA1Ext, ''), 1, 8)) = ? AND NewId = ? AND OldId = ? "
        "AND LocId = ? ORDER BY AgA1Id",
        {static_cast<LL>(actId), newId, oldId, locId});
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(ItemOfRow(rs));
    return out;
}

// Unlike BreakupItems this does not filter on NewId, OldId or LocId, and the sum is returned
// unrounded.
double BreakupTotal(const db::Connection& cn, std::int64_t actId) {
    return Number(
        cn,
        "SELECT COALESCE(SUM(DocAmt), 0) FROM AgA1 WHERE Val(trim(substr(COALESCE(AgA1Ext, ''), 1, 8))) = ?",
        actId);
}

void MoveBillWiseAccount(db::Connection& cnTrn, long long from, long long to, const db::Value& group) {
    for (const char* t : {"AgA1", "AgA2"}) {
        // Both moves pick their rows by the old ActId, so the group has to be stamped first; once
        // ActId has changed, the rows would no longer be found under from.
        rows::MoveKey(cnTrn, t, "GrpId", "ActId", group, from);
        rows::MoveKey(cnTrn, t, "ActId", "ActId", to, from);
    }
}

// Both tables are emptied together, since an adjustment left behind would point at an item that no
// longer exists.
void EmptyBillWise(db::Connection& cnTrn) {
    rows::EmptyTable(cnTrn, "AgA1");
    rows::EmptyTable(cnTrn, "AgA2");
}

}  // namespace billwise
