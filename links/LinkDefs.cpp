/*
 * Loads the document kinds and the link definitions, and saves the definitions as a set.
 * LoadDocKinds reads the modules first, because each kind is then tied to its place in that list.
 * SaveLinkDefs runs deletes, updates and inserts in one transaction, so the stored set changes as
 * a whole or not at all.
 */
#include "links/LinkDefs.h"

#include "links/LinkCodes.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace links {

const DocKind* DocKinds::Find(const std::string& docClass, int docId) const {
    // The pointer goes into kinds, so it holds only as long as that vector is neither changed nor
    // destroyed.
    for (const DocKind& k : kinds)
        if (k.docId == docId && kv::Trim(k.docClass) == kv::Trim(docClass)) return &k;
    return nullptr;
}

const DocKind* DocKinds::FindByName(const std::string& docName) const {
    const std::string name = kv::Trim(docName);
    for (const DocKind& k : kinds)
        if (kv::IEquals(kv::Trim(k.docName), name)) return &k;
    return nullptr;
}

std::string DocKinds::ModuleNamed(const std::string& name) const {
    const std::string trimmed = kv::Trim(name);
    // Gives back the stored spelling, not the one passed in.
    for (const std::string& m : modules)
        if (kv::IEquals(kv::Trim(m), trimmed)) return m;
    return {};
}

std::vector<std::string> DocKinds::KindNamesOf(const std::string& moduleName) const {
    std::vector<std::string> names;
    const std::string module = kv::Trim(moduleName);
    for (const DocKind& k : kinds)
        if (kv::IEquals(kv::Trim(k.moduleName), module)) names.push_back(k.docName);
    return names;
}

DocKinds LoadDocKinds(const db::Connection& cnDatSet) {
    DocKinds lists;
    db::Recordset rs;
    for (rs.Open(cnDatSet, "SELECT DISTINCT ERPMdlName FROM DocIdDef WHERE MdlId = 19 ORDER BY ERPMdlName");
         !rs.Eof(); rs.MoveNext())
        lists.modules.push_back(rs[0].ToString());
    for (rs.Open(cnDatSet,
                 "SELECT DocId, ERPDocType, DocName, ERPMdlName FROM DocIdDef WHERE ERPDocType <> '3' AND "
                 "MdlId = "
                 "19 ORDER BY ERPMdlName, DocName");
         !rs.Eof(); rs.MoveNext()) {
        DocKind kind{.docId = rs["DocId"].ToInt(),
                     .docClass = kv::Trim(rs["ERPDocType"].ToString()),
                     .docName = rs["DocName"].ToString()};
        const std::string module = kv::Trim(rs["ERPMdlName"].ToString());
        for (std::size_t i = 0; i < lists.modules.size(); ++i)
            if (kv::IEquals(kv::Trim(lists.modules[i]), module)) {
                // Numbers start at 1: a match on the first module gives 1. A kind whose module
                // matches none keeps 0.
                kind.module = static_cast<int>(i) + 1;
                kind.moduleName = lists.modules[i];
            }
        lists.kinds.push_back(std::move(kind));
    }
    return lists;
}

std::vector<LinkDef> LoadLinkDefs(const db::Connection& cnMst, int newId) {
    std::vector<LinkDef> defs;
    db::Recordset rs;
    for (rs.Open(cnMst, "SELECT * FROM AgQDef WHERE NewId = ? ORDER BY AgQDefId", {newId}); !rs.Eof();
         rs.MoveNext())
        defs.push_back({.AgQDefId = static_cast<long>(rs["AgQDefId"].ToLong()),
                        .LinkName = rs["LinkName"].ToString(),
                        .DocType1 = rs["DocType1"].ToString(),
                        .DocId1 = rs["DocId1"].ToInt(),
                        .DocType2 = rs["DocType2"].ToString(),
                        .DocId2 = rs["DocId2"].ToInt(),
                        .LinkBase = rs["LinkBase"].ToInt(),
                        .BaseEdit = rs["BaseEdit"].ToInt(),
                        .nextCompulsory = IsNextCompulsory(rs["AgQDefExt1"].value())});
    return defs;
}

void SaveLinkDefs(db::Connection& cnMst, int newId, const std::vector<long>& deleted,
                  const std::vector<LinkDef>& defs) {
    db::Transaction t(cnMst);
    for (long key : deleted) cnMst.Execute("DELETE FROM AgQDef WHERE AgQDefId = ?", {key});
    for (const LinkDef& d : defs) {
        // The order must match both the SET list of the UPDATE and the columns of the INSERT after
        // AgQDefId; the literal 0 fills NextValid.
        const db::Params values = {
            newId,      d.LinkName,
            d.DocType1, d.DocId1,
            d.DocType2, d.DocId2,
            d.LinkBase, d.BaseEdit,
            0,          std::string(d.nextCompulsory ? kNextCompulsory : kNextOptional)};
        db::Params keyed = values;
        // The key goes last for the UPDATE, whose WHERE holds the final placeholder, and first for
        // the INSERT.
        keyed.push_back(d.AgQDefId);
        // An UPDATE that touches no row means the stored definition is gone, so it falls through
        // and is inserted again under a new key. A definition with key 0 goes straight there.
        if (d.AgQDefId > 0 &&
            cnMst.Execute(
                "UPDATE AgQDef SET NewId = ?, LinkName = ?, DocType1 = ?, DocId1 = ?, DocType2 = ?, "
                "DocId2 = ?, LinkBase = ?, BaseEdit = ?, NextValid = ?, AgQDefExt1 = ? WHERE AgQDefId = ?",
                keyed) > 0)
            continue;
        // Asked for inside the loop, after the earlier INSERTs, so that NextKey can take the rows
        // just added into account.
        db::Params added = {db::NextKey(cnMst, "AgQDef", "AgQDefId")};
        added.insert(added.end(), values.begin(), values.end());
        cnMst.Execute(
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "BaseEdit, "
            "NextValid, AgQDefExt1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            added);
    }
    // Without this call, as when a statement throws, nothing of the above is kept.
    t.Commit();
}

}  // namespace links
