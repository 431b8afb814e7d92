/*
 * Stores and reads posting definitions as one TaxSet1 header with a TaxSet2 row per component.
 * Saving and showing both walk kDefinitionSlots, and position i in a choice or in the shown
 * accounts means slot i, so the arrays and the slot table must keep the same order. Both also find
 * a day's header through HeaderOfDay, so what was saved for a day is what is shown for it.
 */
#include "sales/PostingDefinition.h"

#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace sales {

namespace {

// The row's key, or 0 when the header has none for the component. Value type and tax type together
// identify a component; trim lets a stored tax type with blanks around it match.
long RowOf(const db::Connection& cnSet, long taxSet1Id, const PostingComponent& c) {
    db::Recordset rs;
    rs.Open(cnSet,
            "SELECT TaxSet2Id FROM TaxSet2 WHERE TaxSet1Id = ? AND ValType = ? AND trim(COALESCE(STaxType, "
            "'')) = ?",
            {taxSet1Id, c.valType, std::string(c.sTaxType)});
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToLong());
}

std::optional<ShownDefinition> Shown(const db::Connection& cnSet, long taxSet1Id) {
    db::Recordset h;
    h.Open(cnSet, "SELECT DocId, substr(TaxDt, 1, 10) FROM TaxSet1 WHERE TaxSet1Id = ?", {taxSet1Id});
    if (h.Eof()) return std::nullopt;
    ShownDefinition d;
    d.taxSet1Id = taxSet1Id;
    d.docId = static_cast<int>(h[0].ToLong());
    d.day = h[1].ToDate().DateOnly();
    bool any = false;
    for (std::size_t i = 0; i < kDefinitionSlots.size(); ++i) {
        const PostingComponent& c = kDefinitionSlots[i].code;
        db::Recordset rs;
        rs.Open(cnSet,
                "SELECT ValActId FROM TaxSet2 WHERE TaxSet1Id = ? AND ValType = ? AND "
                "trim(COALESCE(STaxType, '')) = ?",
                {taxSet1Id, c.valType, std::string(c.sTaxType)});
        // A missing row leaves the slot empty. A row whose account is 0 still sets the slot to 0
        // and counts as a row, so the definition is shown.
        if (rs.Eof()) continue;
        d.accounts[i] = static_cast<long>(rs[0].ToLong());
        any = true;
    }
    if (!any) return std::nullopt;
    return d;
}

// Should a day have several headers, the one with the lowest key is taken each time. Gives 0 when
// there is none.
long HeaderOfDay(const db::Connection& cnSet, const DefinitionScope& s, int docId, const kv::Date& day) {
    db::Recordset rs;
    rs.Open(cnSet,
            "SELECT TaxSet1Id FROM TaxSet1 WHERE NewId = ? AND OldId = ? AND DocId = ? AND substr(TaxDt, 1, "
            "10) = ? "
            "ORDER BY TaxSet1Id",
            {s.newId, s.oldId, docId, day.DateOnly().ToIso()});
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToLong());
}

}  // namespace

long SaveDefinition(db::Connection& cnSet, const DefinitionScope& s, int docId, const kv::Date& day,
                    const DefinitionChoice& choice) {
    // Opened before the header is looked up, so that the lookup, the new keys and all the writes
    // belong to one transaction.
    db::Transaction t(cnSet);
    long head = HeaderOfDay(cnSet, s, docId, day);
    if (head == 0) {
        head = static_cast<long>(db::NextKey(cnSet, "TaxSet1", "TaxSet1Id"));
        cnSet.Execute(
            "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId, TaxRmk, TaxExt) VALUES (?, ?, ?, ?, "
            "?, '', '')",
            {head, s.newId, s.oldId, day.DateOnly().ToIso(), docId});
    }
    for (std::size_t i = 0; i < kDefinitionSlots.size(); ++i) {
        const DefinitionSlot& slot = kDefinitionSlots[i];
        const long row = RowOf(cnSet, head, slot.code);
        // Nothing selected and "None" both become 0 here and are treated alike. What happens then
        // depends on the slot: for VAT the row is deleted, for CST it stays with its old account.
        // Where there is no row, nothing is written.
        const long account = choice[i].value_or(0);
        if (account > 0) {
            if (row > 0) {
                cnSet.Execute("UPDATE TaxSet2 SET ValActId = ? WHERE TaxSet2Id = ?", {account, row});
            } else {
                // The key is taken anew for each insert, after the rows before it have been
                // written.
                cnSet.Execute(
                    "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId, TaxSet2Ext1, "
                    "TaxSet2Ext2) VALUES (?, ?, ?, ?, ?, 0, '')",
                    {static_cast<long>(db::NextKey(cnSet, "TaxSet2", "TaxSet2Id")), head, slot.code.valType,
                     std::string(slot.code.sTaxType), account});
            }
        } else if (row > 0 && slot.noneDeletes) {
            cnSet.Execute("DELETE FROM TaxSet2 WHERE TaxSet2Id = ?", {row});
        }
    }
    t.Commit();
    return head;
}

std::optional<ShownDefinition> DefinitionOfDay(const db::Connection& cnSet, const DefinitionScope& s,
                                               int docId, const kv::Date& day) {
    const long head = HeaderOfDay(cnSet, s, docId, day);
    return head > 0 ? Shown(cnSet, head) : std::nullopt;
}

std::optional<ShownDefinition> DefinitionByKey(const db::Connection& cnSet, const DefinitionScope& s,
                                               long taxSet1Id) {
    db::Recordset rs;
    // Shown reads by key alone, so the company and year are checked here; a key belonging to
    // another scope gives nothing.
    rs.Open(cnSet, "SELECT 1 FROM TaxSet1 WHERE TaxSet1Id = ? AND NewId = ? AND OldId = ?",
            {taxSet1Id, s.newId, s.oldId});
    return rs.Eof() ? std::nullopt : Shown(cnSet, taxSet1Id);
}

std::vector<DefinitionItem> ListDefinitions(const db::Connection& cnSet, const DefinitionScope& s) {
    db::Recordset rs;
    // Lists headers without looking at their rows. A header that has no component rows appears
    // here, yet DefinitionByKey gives nothing for it.
    rs.Open(
        cnSet,
        "SELECT TaxSet1Id, DocId, substr(TaxDt, 1, 10) FROM TaxSet1 WHERE NewId = ? AND OldId = ? ORDER BY "
        "substr(TaxDt, 1, 10), TaxSet1Id",
        {s.newId, s.oldId});
    std::vector<DefinitionItem> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back(
            {static_cast<long>(rs[0].ToLong()), static_cast<int>(rs[1].ToLong()), rs[2].ToDate().DateOnly()});
    return out;
}

}  // namespace sales
