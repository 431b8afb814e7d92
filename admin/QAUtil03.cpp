#include "admin/QAUtil03.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace {

// The kinds whose stock headers the stock check examines: inward, then outward.
constexpr const char* kStockKinds =
    "3,9,78,88,94,125,126,127,132,166,167,168,169,172,177,199,"
    "4,10,79,89,95,128,129,130,131,133,149,152,156,157,158,159,171,173,178";
// The kinds whose vouchers the accounts check examines (File1.DocId is text).
constexpr const char* kAccountKinds =
    "'2','5','7','14','87','93','108','110','112','114','116','118','120','122','124','135','141','142','146'"
    ","
    "'148','162','163','165','186','210','224','228','1','6','8','13','86','92','107','109','111','113','115'"
    ","
    "'117','119','121','123','134','150','151','170','225','229','11','80','90','96','12','81','91','97'";
// Only cross-references of the modules whose documents live in SP are
// followed: another module's document may carry the same key.
constexpr const char* kSpModules = "19,3";

constexpr int kAccounts = 1, kStock = 2;

struct Engine {
    int id;
    const char* header;  // SF1 or File1
    const char* key;     // SF1Id or File1Id
    const char* lines;   // SF2 or File2
    const char* kinds;
};
constexpr Engine kStockEngine{kStock, "SF1", "SF1Id", "SF2", kStockKinds};
constexpr Engine kAccountsEngine{kAccounts, "File1", "File1Id", "File2", kAccountKinds};

struct Orphan {
    long entry;     // the header's key
    long crossRef;  // 0: none to remove
};

long CountExamined(const db::Connection& cn, const Engine& e, int newId, int oldId) {
    db::Recordset rs;
    rs.Open(cn,
            std::string("Select count(*) from ") + e.header +
                " where NewId = ? and OldId = ? and DocId in (" + e.kinds + ")",
            {newId, oldId});
    return rs[0].ToLong();
}

// The headers whose first cross-reference of the engine names a document gone
// from SP; with withoutRef, also those that have none at all.
std::vector<Orphan> FindOrphans(const db::Connection& cn, const Engine& e, int newId, int oldId,
                                bool withoutRef) {
    const std::string engine = std::to_string(e.id);
    // The first cross-reference looked up per examined header through the
    // engine's index: grouping every cross-reference of the engine first
    // costs more than the examined headers' lookups.
    const std::string sql = std::string("Select h.") + e.key + ", m.MdlDefMId, p.SPId from " + e.header +
                            " h left join MdlsDefM m on m.MdlDefMId = (Select min(x.MdlDefMId) from MdlsDefM "
                            "x where x.EngnId = " +
                            engine + " and x.EngnFrTrnId = h." + e.key + " and x.MdlId in (" + kSpModules +
                            ")) left join SP p on p.SPId = m.MdlFrTrnId" +
                            " where h.NewId = ? and h.OldId = ? and h.DocId in (" + e.kinds + ") and " +
                            (withoutRef ? "(m.MdlDefMId is null or p.SPId is null)"
                                        : "m.MdlDefMId is not null and p.SPId is null");
    std::vector<Orphan> found;
    db::Recordset rs;
    rs.Open(cn, sql, {newId, oldId});
    for (; !rs.Eof(); rs.MoveNext()) found.push_back({rs[0].ToLong(), rs[1].IsNull() ? 0 : rs[1].ToLong()});
    return found;
}

// Deletes the entries (lines, then headers) and cross-references in a few
// statements of bound key lists, not three statements a row.
void RemoveEntries(db::Connection& cn, const Engine& e, const std::vector<Orphan>& found) {
    constexpr std::size_t kChunk = 500;
    const auto run = [&cn](const std::string& head, const std::vector<long>& keys) {
        for (std::size_t at = 0; at < keys.size(); at += kChunk) {
            std::string marks;
            db::Params params;
            for (std::size_t i = at; i < std::min(keys.size(), at + kChunk); ++i) {
                marks += marks.empty() ? "?" : ", ?";
                params.emplace_back(keys[i]);
            }
            cn.Execute(head + " in (" + marks + ")", params);
        }
    };
    std::vector<long> entries, crossRefs;
    for (const Orphan& o : found) {
        if (o.entry) entries.push_back(o.entry);
        if (o.crossRef) crossRefs.push_back(o.crossRef);
    }
    run(std::string("Delete from ") + e.lines + " where " + e.key, entries);
    run(std::string("Delete from ") + e.header + " where " + e.key, entries);
    run("Delete from MdlsDefM where MdlDefMId", crossRefs);
}

long CheckEngine(db::Connection& cn, const Engine& e, int newId, int oldId, bool withoutRef,
                 const CheckProgress& progress) {
    db::Transaction t(cn);
    const long examined = CountExamined(cn, e, newId, oldId);
    if (examined == 0) return 0;
    if (progress) progress(0, examined);
    const std::vector<Orphan> orphans = FindOrphans(cn, e, newId, oldId, withoutRef);
    RemoveEntries(cn, e, orphans);
    t.Commit();
    if (progress) progress(examined, examined);
    return static_cast<long>(orphans.size());
}

}  // namespace

long ChkStkEntries(db::Connection& cnTrn, int newId, int oldId, const CheckProgress& progress) {
    return CheckEngine(cnTrn, kStockEngine, newId, oldId, false, progress);
}

long ChkActEntries(db::Connection& cnTrn, int newId, int oldId, const CheckProgress& progress) {
    return CheckEngine(cnTrn, kAccountsEngine, newId, oldId, false, progress);
}

long ChkStkEntriesAll(db::Connection& cnTrn, int newId, int oldId, const CheckProgress& progress) {
    return CheckEngine(cnTrn, kStockEngine, newId, oldId, true, progress);
}

long ChkActEntriesAll(db::Connection& cnTrn, int newId, int oldId, const CheckProgress& progress) {
    return CheckEngine(cnTrn, kAccountsEngine, newId, oldId, true, progress);
}

long ChkDupEntries(db::Connection& cnTrn, const CheckProgress& progress) {
    db::Transaction t(cnTrn);
    long total = 0;
    {
        db::Recordset rs;
        rs.Open(cnTrn, "Select count(*) from MdlsDefM");
        total = rs[0].ToLong();
    }
    if (total == 0) return 0;
    if (progress) progress(0, total);
    // Every cross-reference of a document and engine but its first, grouped by
    // module too: two modules' documents may share a key.
    std::vector<std::pair<int, Orphan>> twins;
    {
        db::Recordset rs;
        rs.Open(
            cnTrn,
            "Select m.EngnId, m.EngnFrTrnId, m.MdlDefMId, k.EngnFrTrnId from MdlsDefM m join (Select MdlId, "
            "MdlFrTrnId, EngnId, min(MdlDefMId) as FirstRef from MdlsDefM where EngnId in (1, 2) group by "
            "MdlId, MdlFrTrnId, EngnId having count(*) > 1) d on d.MdlId = m.MdlId and d.MdlFrTrnId = "
            "m.MdlFrTrnId and d.EngnId = m.EngnId join MdlsDefM k on k.MdlDefMId = d.FirstRef "
            "where m.MdlDefMId <> d.FirstRef");
        for (; !rs.Eof(); rs.MoveNext()) {
            // A twin naming the very entry the first one keeps takes only itself away.
            const long entry = rs[1].ToLong() == rs[3].ToLong() ? 0 : rs[1].ToLong();
            twins.push_back({rs[0].ToInt(), {entry, rs[2].ToLong()}});
        }
    }
    std::vector<Orphan> ofEngine[2];
    for (const auto& [engine, o] : twins) ofEngine[engine == kAccounts ? 0 : 1].push_back(o);
    RemoveEntries(cnTrn, kAccountsEngine, ofEngine[0]);
    RemoveEntries(cnTrn, kStockEngine, ofEngine[1]);
    t.Commit();
    if (progress) progress(total, total);
    return static_cast<long>(twins.size());
}
