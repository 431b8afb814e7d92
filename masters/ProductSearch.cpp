/*
 * Turns search criteria into bound SQL conditions and reads the matching products, along with the
 * lists the criteria are chosen from. Text typed in a box passes FilterCriterionKey key by key,
 * then BuildNameCriterion makes a condition and its parameters, which SearchByName appends to its
 * query. The other searches build their own conditions, and all of them end in ReadRows.
 * Parameters are bound by position, so each condition and its values must be added in the same
 * order.
 */
#include "masters/ProductSearch.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"

namespace masters {

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;

// Columns are fetched by name, so every query passed in must deliver PrdCode, PrdName and PrdId,
// in whatever order.
std::vector<ProductRow> ReadRows(const db::Connection& cn, const std::string& sql, const db::Params& params) {
    std::vector<ProductRow> rows;
    db::Recordset rs;
    rs.Open(cn, sql, params);
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back(
            {rs["PrdCode"].ToString(), rs["PrdName"].ToString(), static_cast<long>(rs["PrdId"].ToLong())});
    return rows;
}

// Part n's table, key and name columns; n is the code's own 1 to 5.
std::string PartName(const char* stem, int part) { return stem + std::to_string(part); }

}  // namespace

void FilterCriterionKey(const std::string& text, bool& emptyFlag, int& KeyAscii) {
    // Only sets the flag; it is cleared at the end, after the star test has used it. Backspace and
    // Enter return before that and leave it as it stands.
    if (text.empty()) emptyFlag = true;
    if (KeyAscii == '\'') KeyAscii = 0;
    if (KeyAscii == kBackspace || KeyAscii == kEnter) return;
    const bool hasStar = text.find('*') != std::string::npos;
    const bool hasQuery = text.find('?') != std::string::npos;
    // The two wildcards exclude each other, since BuildNameCriterion handles one kind per text and
    // looks for the star first.
    if (KeyAscii == '*' && hasQuery) KeyAscii = 0;
    if (KeyAscii == '?' && hasStar) KeyAscii = 0;
    // A star is accepted only as the first character: in an empty box the flag has just been set,
    // while after "A" it is false and the star is refused.
    if (KeyAscii == '*' && !emptyFlag) KeyAscii = 0;
    // Text pasted before the star: only Backspace and Enter still act.
    if (hasStar && text.find('*') > 0) KeyAscii = 0;
    emptyFlag = false;
}

// The field name is joined into the SQL and must be a column name, not user text; what was typed
// goes only into the parameters. Empty text gives a valid criterion without a condition.
NameCriterion BuildNameCriterion(std::string_view field, std::string_view typed) {
    NameCriterion c;
    const std::string f(field);
    if (typed.empty()) return c;
    if (typed.find('*') != std::string_view::npos) {
        c.condition = " And instr(trim(upper(" + f + ")), ?) > 0";
        // Drops the first character unseen, relying on the star being in front: "*bolt" searches
        // for "BOLT".
        c.params = {kv::ToUpper(kv::Trim(typed.substr(1)))};
        return c;
    }
    if (typed.find('?') != std::string_view::npos) {
        // With nothing but question marks the search finds no other character; k then becomes the
        // full length, so the rest is empty, where substr with npos would throw.
        const std::size_t k = typed.find_first_not_of('?') == std::string_view::npos
                                  ? typed.size()
                                  : typed.find_first_not_of('?');
        const std::string_view rest = typed.substr(k);
        if (rest.find('?') != std::string_view::npos) {
            c.valid = false;
            return c;
        }
        c.condition = " And trim(upper(substr(" + f + ", ?, ?))) = ?";
        c.params = {static_cast<long>(k + 1), static_cast<long>(kv::CharCount(rest)),
                    kv::ToUpper(kv::Trim(rest))};
        return c;
    }
    // The typed length counts a trailing blank, so "AB " finds only "AB".
    c.condition = " And substr(trim(upper(" + f + ")), 1, ?) = ?";
    c.params = {static_cast<long>(kv::CharCount(typed)), kv::ToUpper(kv::Trim(typed))};
    return c;
}

// Does not look at criterion.valid. A refused criterion has an empty condition and would list
// every product, so the caller must test it first.
std::vector<ProductRow> SearchByName(const db::Connection& cnMst, int companyId, SearchField field,
                                     const NameCriterion& criterion) {
    const std::string order = field == SearchField::Name ? "PrdName" : "PrdCode";
    db::Params params{companyId};
    params.insert(params.end(), criterion.params.begin(), criterion.params.end());
    return ReadRows(cnMst,
                    "Select PrdCode, PrdName, PrdId from PrdMst where NewId = ?" + criterion.condition +
                        " order by " + order,
                    params);
}

std::vector<ProductRow> SearchByClassification(const db::Connection& cnMst, int companyId,
                                               const std::array<long, 5>& chosen) {
    std::string any;
    // The company comes first because its question mark stands before those of the appended
    // condition.
    db::Params params{companyId};
    for (int part = 1; part <= 5; ++part) {
        if (chosen[part - 1] <= 0) continue;
        any += (any.empty() ? "" : " Or ") + PartName("PrdMst.PrdId", part) + " = ?";
        params.emplace_back(chosen[part - 1]);
    }
    std::string sql = "Select PrdCode, PrdName, PrdId from PrdMst where PrdMst.NewId = ?";
    // The brackets are needed because And binds tighter than Or; without them the later
    // alternatives would escape the company condition. Choosing parts 2 and 5 gives
    // "(PrdMst.PrdId2 = ? Or PrdMst.PrdId5 = ?)".
    if (!any.empty()) sql += " And (" + any + ")";
    return ReadRows(cnMst, sql + " order by PrdName", params);
}

std::vector<ProductRow> SearchByExtraFields(const db::Connection& cnMst, int companyId,
                                            const std::vector<FieldValue>& values) {
    std::string any;
    db::Params params{companyId};
    for (const FieldValue& v : values) {
        // Field and value are tested as a pair on one row, so a value stored under another field
        // does not match.
        any +=
            (any.empty() ? "" : " Or ") + std::string("(PrdDetFld.PrdFldId = ? And PrdDetFld.PrdFldVal = ?)");
        params.emplace_back(v.fieldId);
        params.emplace_back(v.value);
    }
    std::string sql =
        "Select PrdMst.PrdCode, PrdMst.PrdName, PrdMst.PrdId from PrdMst, PrdDetFld where PrdMst.NewId = ? "
        "And PrdMst.PrdId = PrdDetFld.PrdId";
    if (!any.empty()) sql += " And (" + any + ")";
    return ReadRows(cnMst, sql + " order by PrdMst.PrdName", params);
}

std::vector<ProductRow> SearchBySupplier(const db::Connection& cnMst, int companyId, long actId) {
    return ReadRows(cnMst,
                    "Select PrdMst.PrdCode, PrdMst.PrdName, PrdMst.PrdId from PrdMst, PrdSource where "
                    "PrdMst.NewId = ? And PrdMst.PrdId = PrdSource.PrdId And PrdSource.ActId = ? order by "
                    "PrdMst.PrdName",
                    {companyId, actId});
}

std::optional<std::array<std::string, 5>> LoadCaptions(const db::Connection& cnMst, int companyId) {
    db::Recordset rs;
    rs.Open(cnMst, "Select Cap1, Cap2, Cap3, Cap4, Cap5 from PrdCaption where NewId = ? order by PrdCapId",
            {companyId});
    // Only the row with the lowest PrdCapId is used; further rows of the company are ignored.
    if (rs.Eof()) return std::nullopt;
    std::array<std::string, 5> caps;
    for (int i = 0; i < 5; ++i) caps[i] = rs[i].ToString();
    return caps;
}

std::vector<ExtraField> LoadExtraFields(const db::Connection& cnMst, int companyId) {
    std::vector<ExtraField> fields;
    db::Recordset rs;
    rs.Open(cnMst, "Select PrdFldId, PrdFldName, PrdFldValId from PrdFld where NewId = ? order by PrdFldId",
            {companyId});
    for (; !rs.Eof(); rs.MoveNext())
        fields.push_back({static_cast<long>(rs[0].ToLong()), rs[1].ToString(), rs[2].ToInt()});
    return fields;
}

std::vector<std::string> LoadSupplierNames(const db::Connection& cnMst, int companyId) {
    std::vector<std::string> names;
    for (const masters::AccountRef& a :
         masters::Accounts(cnMst, companyId, masters::Only(masters::kPartyKinds)))
        names.push_back(a.name);
    return names;
}

std::optional<Supplier> FindSupplier(const db::Connection& cnMst, int companyId, std::string_view text,
                                     bool byCode) {
    // Searches accounts of any kind and tests the kind afterwards, so the caller can tell an
    // unknown account (no result) from one that may not supply (eligible false).
    const auto a = byCode ? masters::FindAccountByCode(cnMst, companyId, text, masters::kAnyKind)
                          : masters::FindAccountByName(cnMst, companyId, text, masters::kAnyKind);
    if (!a) return std::nullopt;
    Supplier s{a->actId, a->name, a->code};
    s.eligible = masters::IsAccountOfKind(cnMst, a->actId, masters::kPartyKinds);
    return s;
}

std::string JoinIds(const std::vector<long>& ids) {
    std::string out;
    for (long id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

}  // namespace masters
