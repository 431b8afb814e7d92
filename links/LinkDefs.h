#pragma once
// The link definitions of a company (AgQDef of its master file) as the link
// definition window keeps them: loaded, checked row by row and saved together.
#include <optional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace links {

// A document kind the definitions may name, from DocIdDef: the modules and
// kinds of the link module (MdlId 19), classes "1" and "2" only.
struct DocKind {
    int module = 0;  // running number of its module, from 1
    std::string moduleName;
    int docId = 0;
    std::string docClass;
    std::string docName;
};
struct DocKinds {
    std::vector<std::string> modules;  // by name
    std::vector<DocKind> kinds;        // by module name, then kind name

    const DocKind* Find(const std::string& docClass, int docId) const;
    // The first kind of that name (trimmed, any case).
    const DocKind* FindByName(const std::string& docName) const;
    // The module of that name (trimmed, any case); empty when none.
    std::string ModuleNamed(const std::string& name) const;
    std::vector<std::string> KindNamesOf(const std::string& moduleName) const;
};
DocKinds LoadDocKinds(const db::Connection& cnDatSet);

struct LinkDef {
    long AgQDefId = 0;  // 0 for a definition not saved yet
    std::string LinkName;
    std::string DocType1;
    int DocId1 = 0;
    std::string DocType2;
    int DocId2 = 0;
    int LinkBase = 0;
    int BaseEdit = 0;
    bool nextCompulsory = false;

    friend bool operator==(const LinkDef&, const LinkDef&) = default;
};

// The company's definitions in stored order.
std::vector<LinkDef> LoadLinkDefs(const db::Connection& cnMst, int newId);

// Writes every definition and deletes the removed ones, in one transaction on
// cnMst; a new definition gets its key from db::NextKey. Throws on failure,
// after which nothing is written.
void SaveLinkDefs(db::Connection& cnMst, int newId, const std::vector<long>& deleted,
                  const std::vector<LinkDef>& defs);

}  // namespace links
