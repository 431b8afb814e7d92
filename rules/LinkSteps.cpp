/*
 * Follows a document back through its stored links to the documents it was drawn from, and answers
 * small questions from the definition and settings tables. StepBack reads one link, Walk repeats
 * it and moves from document to source, and the two GetLinkSrc functions supply a callback that
 * looks up the offer at each source reached. The lookups further down are independent of the walk
 * and of each other. Connections, and the company for print formats, come from Ctx(), so the
 * working context must be set up before a call.
 */
#include "rules/LinkSteps.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportControl.h"
#include "shell/WorkingContext.h"

namespace {

// A document along the walk, as its links name it.
struct Doc {
    // docClass is kept trimmed, because the queries compare it with trim(DocType). The entry
    // points trim it, and so does StepBack for each source it reads. Its case is left as stored.
    std::int64_t key = 0;
    std::string docClass;
};

// What one step back from the document holds: the link header, its first
// link (of the product's lines when prdId is given) and the offer it drew on.
struct Step {
    // The two flags give three outcomes: no header, a header without a usable link, and a link
    // found. Walk treats each differently.
    bool made = false;    // the document was made from links
    bool linked = false;  // and drew on a source
    // This and agQDefId are filled only when linked is true.
    Doc source;
    std::int64_t agQDefId = 0;
};

// Takes the header with the lowest LnkTrn1Id, then the link with the lowest LnkTrn2Id under it, so
// the same data gives the same path each time.
Step StepBack(const db::Connection& cn, const Doc& doc, std::int64_t prdId) {
    Step step;
    db::Recordset rs;
    rs.Open(cn, "SELECT LnkTrn1Id FROM LnkTrn1 WHERE TrnId = ? AND trim(DocType) = ? ORDER BY LnkTrn1Id",
            {static_cast<long long>(doc.key), doc.docClass});
    if (rs.Eof()) return step;
    step.made = true;
    // Copied out first, because the same recordset is opened again for the next query.
    const long long trn1Id = rs[0].ToLong();
    // A prdId of 0 means any product. Both statements must select the definition, class and key in
    // this order, since the fields are read by position below.
    if (prdId)
        rs.Open(
            cn,
            "SELECT LnkTrn2.AgQDefId, LnkTrn2.DocType, LnkTrn2.TrnId FROM LnkTrn2, LnkTrn3 WHERE "
            "LnkTrn3.PrdId = ? "
            "AND LnkTrn2.LnkTrn1Id = ? AND LnkTrn3.LnkTrn2Id = LnkTrn2.LnkTrn2Id ORDER BY LnkTrn2.LnkTrn2Id, "
            "LnkTrn3.LnkTrn3Id",
            {static_cast<long long>(prdId), trn1Id});
    else
        rs.Open(cn, "SELECT AgQDefId, DocType, TrnId FROM LnkTrn2 WHERE LnkTrn1Id = ? ORDER BY LnkTrn2Id",
                {trn1Id});
    // With a product given, this is also the way out when the header has links but none of them
    // carries that product.
    if (rs.Eof()) return step;
    step.linked = true;
    step.agQDefId = rs[0].ToLong();
    step.source = {rs[2].ToLong(), kv::Trim(rs[1].ToString())};
    return step;
}

// Walks steps - 1 passes back; found gives the answer of one pass, or nothing.
template <class Found>
void Walk(int steps, Doc doc, std::int64_t prdId, Found found) {
    // Counting starts at 2, the document itself being step 1: steps of 3 makes two passes and
    // reaches at most two links back.
    if (steps < 2) return;
    const db::Connection& cn = Ctx().cnTrn;
    for (int pass = 2; pass <= steps; ++pass) {
        const Step step = StepBack(cn, doc, prdId);
        if (!step.made) continue;  // typed without links: the next pass asks the same
        if (!step.linked) return;  // no source to move to
        // The callback gets the source just reached, not the document the pass started from.
        found(cn, step);
        doc = step.source;
    }
}

}  // namespace

std::int64_t GetLinkSrc(int steps, std::int64_t docKey, std::string_view docClass) {
    std::int64_t result = 0;
    // Passing 0 as the product follows the first link whatever it carries.
    Walk(steps, {docKey, kv::Trim(docClass)}, 0, [&](const db::Connection& cn, const Step& step) {
        db::Recordset rs;
        rs.Open(
            cn,
            "SELECT LnkNew1Id FROM LnkNew1 WHERE AgQDefId = ? AND trim(DocType) = ? AND TrnId = ? ORDER BY "
            "LnkNew1Id",
            {static_cast<long long>(step.agQDefId), step.source.docClass,
             static_cast<long long>(step.source.key)});
        // An empty answer keeps the earlier one. If three passes find offer 15, nothing and offer
        // 9, the result is 9; if the last one finds nothing either, it stays 15.
        if (!rs.Eof()) result = rs[0].ToLong();
    });
    return result;
}

int GetLinkSrcPrd(int steps, std::int64_t prdId, std::int64_t docKey, std::string_view docClass) {
    int result = 0;
    // The product narrows both the walk and the offer lookup, so this path can differ from the one
    // GetLinkSrc takes from the same document.
    Walk(steps, {docKey, kv::Trim(docClass)}, prdId, [&](const db::Connection& cn, const Step& step) {
        db::Recordset rs;
        rs.Open(
            cn,
            "SELECT LnkNew2.SrNo FROM LnkNew1, LnkNew2 WHERE LnkNew2.LnkNew1Id = LnkNew1.LnkNew1Id AND "
            "LnkNew2.PrdId = ? AND LnkNew1.AgQDefId = ? AND trim(LnkNew1.DocType) = ? AND LnkNew1.TrnId = ? "
            "ORDER BY LnkNew1.LnkNew1Id, LnkNew2.LnkNew2Id",
            {static_cast<long long>(prdId), static_cast<long long>(step.agQDefId), step.source.docClass,
             static_cast<long long>(step.source.key)});
        if (!rs.Eof()) result = rs[0].ToInt();
    });
    return result;
}

bool IsDocValid(std::int16_t newId, std::string_view docType, std::int16_t docId) {
    db::Recordset rs;
    rs.Open(Ctx().cnMst, "SELECT DocValid FROM DocValid WHERE NewId = ? AND trim(DocType) = ? AND DocId = ?",
            {newId, kv::Trim(docType), docId});
    // Eof is tested before the field is read. Only the first character counts, so "10" is on as
    // well, while " 1" is off.
    return !rs.Eof() && rs[0].ToString().starts_with("1");
}

namespace {

// The column name becomes part of the SQL text, so callers must pass fixed names; the other two
// arguments are bound.
std::string DocIdDefText(std::string_view column, std::int16_t docId, std::string_view erpDocType) {
    db::Recordset rs;
    rs.Open(Ctx().cnDatSet,
            "SELECT " + std::string(column) + " FROM DocIdDef WHERE DocId = ? AND trim(ERPDocType) = ?",
            {docId, kv::Trim(erpDocType)});
    return rs.Eof() ? std::string() : rs[0].ToString();
}

}  // namespace

std::string GetDocName(std::int16_t docId, std::string_view erpDocType) {
    return DocIdDefText("DocName", docId, erpDocType);
}

std::string GetDocMdlName(std::int16_t docId, std::string_view erpDocType) {
    return DocIdDefText("ERPMdlName", docId, erpDocType);
}

std::int16_t GetDocIdByName(std::string_view docName, std::int16_t mdlId) {
    db::Recordset rs;
    // Both sides are trimmed and put in capitals; changing only one of them would lose matches.
    rs.Open(Ctx().cnDatSet, "SELECT DocId FROM DocIdDef WHERE MdlId = ? AND Ucase(trim(DocName)) = ?",
            {mdlId, kv::ToUpper(kv::Trim(docName))});
    return rs.Eof() ? 0 : static_cast<std::int16_t>(rs[0].ToInt());
}

std::string GetDocIdsOfTypes(std::string_view typeList) {
    // Each code of the list is bound on its own, quotes and blanks taken off.
    std::string sql = "SELECT DocId FROM DocIdDef WHERE Ucase(trim(DocType)) IN (";
    db::Params params;
    std::size_t start = 0;
    // The <= lets an empty list or a trailing comma yield one last empty piece, which is skipped
    // below. The loop then ends because start passes the size.
    while (start <= typeList.size()) {
        const std::size_t comma = std::min(typeList.find(',', start), typeList.size());
        std::string code = kv::Trim(typeList.substr(start, comma - start));
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (code.size() >= 2 && code.front() == '\'' && code.back() == '\'')
            code = code.substr(1, code.size() - 2);
        // Trimmed again for blanks inside the quotes: "' sale '" becomes SALE.
        code = kv::ToUpper(kv::Trim(code));
        if (!code.empty()) {
            // Placeholder and parameter are added together so that their counts agree; two codes
            // give "?, ?".
            sql += params.empty() ? "?" : ", ?";
            params.emplace_back(code);
        }
        start = comma + 1;
    }
    // Without any code the statement would end in an empty IN ().
    if (params.empty()) return {};
    db::Recordset rs;
    rs.Open(Ctx().cnDatSet, sql + ") ORDER BY DocId, ERPDocType", params);
    std::string ids;
    // Ids are not made unique: a DocId with several matching rows is repeated.
    for (; !rs.Eof(); rs.MoveNext()) ids += (ids.empty() ? "" : ",") + rs[0].ToString();
    return ids;
}

std::array<std::string, 2> GetPrnFrmt(std::int16_t docId, int mode, std::string_view erpDocType) {
    const auto& c = Ctx();
    db::Recordset rs;
    // The mode argument is compared with the OldId column; no year is involved.
    rs.Open(c.cnSet,
            "SELECT FrmtName, RptHdng FROM PrnFrmt WHERE NewId = ? AND OldId = ? AND DocId = ? AND "
            "trim(ERPDocType) = ? ORDER BY PrnFrmtId",
            {c.intNewId, mode, docId, kv::Trim(erpDocType)});
    // Only the row with the lowest PrnFrmtId is used, and no row gives two empty strings.
    if (rs.Eof()) return {};
    std::array<std::string, 2> format{rs[0].ToString(), rs[1].ToString()};
    // A stored name is only ever a bare file name of the program folder.
    if (mode == 1 && !format[0].empty() &&
        (!ResolveProgramFile(format[0]) || !report::LayoutExists(format[0])))
        format[0].clear();
    // A rejected layout name clears only the name, so the heading still comes back. Modes other
    // than 1 return the name as stored.
    return format;
}
