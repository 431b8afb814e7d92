#include "admin/merge/MasterMerge.h"

#include <stdexcept>
#include <string>

#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace merge {

namespace {

enum class K {
    Cut,   // the source text cut to the column's width
    AsIs,  // the source value as stored
    Text,  // the source value as text
    Code,  // the code rule
    Ref,   // a reference translated by name
    Year,  // the open year
    Empty,
    User,
};

struct Col {
    std::string_view name;
    K kind;
    const Ref* ref = nullptr;
};

struct Table {
    std::string_view op, title, table, key, name;
    std::string_view company;  // the company column; empty for a whole-table master
    long floor;
    std::string_view label;
    std::vector<Col> cols;
};

const std::vector<Table>& Tables() {
    static const std::vector<Table> t = {
        {"MrgCountry",
         "",
         "CountryMst",
         "CountryId",
         "CountryName",
         "",
         1,
         "Countries Merged : ",
         {{"CountryCode", K::Code}, {"CountryName", K::Cut}}},
        {"MrgState",
         "",
         "StateMst",
         "StateId",
         "StateName",
         "",
         1,
         "States Merged : ",
         {{"StateCode", K::Code}, {"StateName", K::Cut}, {"CountryId", K::Ref, &kCountry}}},
        {"MrgCity",
         "",
         "CityMst",
         "CityId",
         "CityName",
         "",
         1,
         "Cities Merged : ",
         {{"CityCode", K::Code}, {"CityName", K::Cut}, {"StateId", K::Ref, &kState}}},
        {"MrgActGrp",
         "Account Group Master",
         "ActGrpMst",
         "ActGrpId",
         "ActGrpName",
         "NewID",
         masters::kFirstUserAccountId,
         "Account Groups Merged : ",
         {{"OldId", K::Year}, {"ActGrpName", K::Cut}, {"ActGrpType", K::Text}, {"ActGrpCode", K::Code}}},
        {"MrgTerm",
         "Term Master",
         "TermMst",
         "TermId",
         "TermName",
         "",
         1,
         "Terms Merged : ",
         {{"TermName", K::Cut}}},
        {"MrgUnit",
         "Unit Master",
         "UnitMst",
         "UnitId",
         "UnitName",
         "",
         1,
         "Units Merged : ",
         {{"UnitName", K::Cut}, {"UnitsName", K::Cut}}},
        {"MrgPrdFld",
         "Product Field Master",
         "PrdFld",
         "PrdFldId",
         "PrdFldName",
         "NewID",
         1,
         "Product Fields Merged : ",
         {{"PrdFldName", K::Cut}, {"PrdFldValId", K::AsIs}}},
        {"ImpLocation",
         "Location Master",
         "LocMst",
         "LocId",
         "LocName",
         "NewID",
         1,
         "Locations Merged : ",
         {{"LocCode", K::Code},
          {"LocName", K::Cut},
          {"LocAdd1", K::Cut},
          {"LocAdd2", K::Cut},
          {"LocAdd3", K::Cut},
          {"LocPin", K::Cut},
          {"LocPhone1", K::Cut},
          {"LocPhone2", K::Cut},
          {"LocFax", K::Cut},
          {"LocEmail", K::Cut},
          {"LocHead1", K::Cut},
          {"LocHead2", K::Cut},
          {"LocCityId", K::Ref, &kCity},
          {"LocStateId", K::Ref, &kState},
          {"LocCountryId", K::Ref, &kCountry},
          {"LocRmk", K::Empty}}},
        {"MrgStore",
         "",
         "StoreMst",
         "StoreId",
         "StoreName",
         "NewID",
         1,
         "Stores Merged : ",
         {{"StoreCode", K::Code},
          {"StoreName", K::Cut},
          {"StoreRmk", K::Cut},
          {"LocId", K::Ref, &kLocation}}},
        {"MrgGodown",
         "Godown Master",
         "GdnMst",
         "GdnId",
         "GdnName",
         "NewID",
         1,
         "Godowns Merged : ",
         {{"GdnCode", K::Code}, {"GdnName", K::Cut}, {"GdnRmk", K::Cut}, {"LocId", K::Ref, &kLocation}}},
        {"MrgCngeeCat",
         "",
         "CngeeCat",
         "CatId",
         "Category",
         "",
         1,
         "Consignor Catgories Merged : ",
         {{"Category", K::Cut}}},
        {"MrgNatRmv",
         "",
         "NatRmvMst",
         "NatRmvId",
         "NatOfRmv",
         "",
         1,
         "No. of Nature of Removal Merged : ",
         {{"NatOfRmv", K::Cut}}},
        {"MrgPack",
         "",
         "PackMst",
         "TypeId",
         "PackType",
         "",
         1,
         "Packing Methods Merged : ",
         {{"PackType", K::Cut}}},
        {"MrgSpFld",
         "",
         "SpFldMst",
         "SPFldId",
         "SPFldName",
         "SpFldNewId",
         1,
         "Sp Fields Merged : ",
         {{"SPFldDocType", K::Text},
          {"SpFldDocId", K::AsIs},
          {"SPFldName", K::Cut},
          {"SpFldValid", K::Text}}},
        {"MrgCost",
         "Cost Center Master",
         "CostMst",
         "CostId",
         "CostName",
         "NewID",
         1,
         "Cost Entry Merged : ",
         {{"CostCode", K::Code},
          {"CostName", K::Cut},
          {"CostRmk", K::Cut},
          {"LocId", K::Ref, &kLocation},
          {"CostExt", K::Empty},
          {"UserId", K::User}}},
    };
    return t;
}

std::string S(std::string_view v) { return std::string(v); }

// The rows of a source master: the source company's, or the whole table.
// The import leaves out the source's reserved rows (keyed 30 or less) of
// keyAbove30's table.
void OpenSource(MergeRun& run, db::Recordset& rs, std::string_view table, std::string_view company,
                std::string_view keyAbove30 = {}) {
    std::string where;
    db::Params p;
    if (!company.empty()) {
        where = " WHERE " + S(company) + " = ?";
        p.push_back(run.intSrcNewId);
    }
    if (run.importRules && !keyAbove30.empty())
        where += (where.empty() ? " WHERE " : " AND ") + S(keyAbove30) + " > 30";
    db::Recordset n;
    n.Open(run.cnSrcMst, "SELECT count(*) FROM " + S(table) + where, p);
    run.Show().Start(static_cast<long>(n.Get(0).ToLong()));
    // By the key, the first column of every table the program makes.
    rs.Open(run.cnSrcMst, "SELECT * FROM " + S(table) + where + " ORDER BY 1", p);
}

void Insert(db::Connection& cn, std::string_view table, const std::vector<std::string>& columns,
            const db::Params& values) {
    std::string names, marks;
    for (const auto& c : columns) {
        names += (names.empty() ? "" : ", ") + c;
        marks += marks.empty() ? "?" : ", ?";
    }
    cn.Execute("INSERT INTO " + S(table) + " (" + names + ") VALUES (" + marks + ")", values);
}

long NewMasterKey(MergeRun& run, std::string_view table, std::string_view key, long floor) {
    return floor > 1 ? masters::TakeMasterKey(run.cnMst, table, key, floor)
                     : db::NextKey(run.cnMst, table, key);
}

void RunTable(MergeRun& run, const Table& t) {
    run.step = S(t.op);
    run.lngCount = 0;
    if (!t.title.empty() && !run.importRules) run.Show().Title(S(t.title));
    db::Transaction tx(run.cnMst);
    if (MergeRun::HasTable(run.cnSrcMst, t.table)) {
        db::Recordset src;
        OpenSource(run, src, t.table, t.company, t.floor > 1 ? t.key : std::string_view());
        const Ref self{t.table, t.key, t.name, t.company};
        for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
            if (run.FindByName(self, SrcText(src, t.name)) > 0) continue;
            std::vector<std::string> cols{S(t.key)};
            db::Params vals{NewMasterKey(run, t.table, t.key, t.floor)};
            if (!t.company.empty()) {
                cols.push_back(S(t.company));
                vals.push_back(run.intNewId);
            }
            for (const Col& c : t.cols) {
                cols.push_back(S(c.name));
                switch (c.kind) {
                    case K::Cut:
                        vals.push_back(run.Cut(run.cnMst, t.table, c.name, SrcText(src, c.name)));
                        break;
                    case K::AsIs:
                        vals.push_back(Src(src, c.name));
                        break;
                    case K::Text:
                        vals.push_back(SrcText(src, c.name));
                        break;
                    case K::Code:
                        vals.push_back(
                            FreeCode(run, t.table, t.key, c.name, t.company, SrcText(src, c.name)));
                        break;
                    case K::Ref:
                        vals.push_back(run.Map(*c.ref, SrcKey(src, c.name)));
                        break;
                    case K::Year:
                        vals.push_back(run.intOldId);
                        break;
                    case K::Empty:
                        // The import keeps the location's remark.
                        if (run.importRules && c.name == "LocRmk")
                            vals.push_back(run.Cut(run.cnMst, t.table, c.name, SrcText(src, c.name)));
                        else
                            vals.push_back(std::string());
                        break;
                    case K::User:
                        vals.push_back(run.intUserId);
                        break;
                }
            }
            Insert(run.cnMst, t.table, cols, vals);
            ++run.lngCount;
        }
    }
    tx.Commit();
    run.tsLog.Count(t.label, run.lngCount);
}

// Link definitions match on their two kinds, whatever their names.
void MrgLinkDef(MergeRun& run) {
    run.step = "MrgLinkDef";
    run.lngCount = 0;
    run.Show().Title("Link Definition");
    db::Transaction tx(run.cnMst);
    db::Recordset src;
    OpenSource(run, src, "AgQDef", "NewId");
    for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
        const long found =
            db::QueryKey(run.cnMst,
                         "SELECT AgQDefId FROM AgQDef WHERE NewId = ? AND DocId1 = ? AND trim(DocType1) = ? "
                         "COLLATE NOCASE "
                         "AND trim(DocType2) = ? COLLATE NOCASE AND DocId2 = ? LIMIT 1",
                         {run.intNewId, SrcKey(src, "DocId1"), kv::Trim(SrcText(src, "DocType1")),
                          kv::Trim(SrcText(src, "DocType2")), SrcKey(src, "DocId2")});
        if (found > 0) continue;
        Insert(run.cnMst, "AgQDef",
               {"AgQDefId", "NewId", "LinkName", "DocType1", "DocId1", "DocType2", "DocId2", "LinkBase",
                "BaseEdit", "NextValid"},
               {db::NextKey(run.cnMst, "AgQDef", "AgQDefId"), run.intNewId, Src(src, "LinkName"),
                Src(src, "DocType1"), Src(src, "DocId1"), Src(src, "DocType2"), Src(src, "DocId2"),
                Src(src, "LinkBase"), Src(src, "BaseEdit"), Src(src, "NextValid")});
        ++run.lngCount;
    }
    tx.Commit();
    run.tsLog.Count("Links Merged : ", run.lngCount);
}

const Table& TableOf(std::string_view op) {
    for (const Table& t : Tables())
        if (t.op == op) return t;
    throw std::logic_error("no master step " + S(op));
}

// The source row of a key, or nothing when the source has none.
bool SourceRow(MergeRun& run, db::Recordset& rs, std::string_view table, std::string_view key, long id) {
    if (id <= 0 || !MergeRun::HasTable(run.cnSrcMst, table)) return false;
    rs.Open(run.cnSrcMst, "SELECT * FROM " + S(table) + " WHERE " + S(key) + " = ?", {id});
    return !rs.Eof();
}

void CopyAccountDetails(MergeRun& run, long srcId, long actId) {
    db::Recordset src;
    if (!SourceRow(run, src, "ActDet", "ActId", srcId)) return;
    if (db::QueryKey(run.cnMst, "SELECT count(*) FROM ActDet WHERE ActId = ?", {actId}) > 0) return;
    static const char* const kTexts[] = {
        "MName",   "MSirName", "MAdd1",    "MAdd2",    "MAdd3",    "MCity", "MPin",  "MState",  "MCountry",
        "MPhoneO", "MPhoneO1", "MPhoneO2", "MPhoneO3", "MPhoneO4", "MWLL",  "MFax",  "MPhoneR", "MMobile",
        "MEmail",  "MURL",     "CSTNo",    "BSTNo",    "ExRegNo",  "ECCNo", "ExRng", "ExCom",   "ExDiv"};
    std::vector<std::string> cols{"ActId"};
    db::Params vals{actId};
    for (const char* c : kTexts) {
        cols.push_back(c);
        vals.push_back(run.Cut(run.cnMst, "ActDet", c, SrcText(src, c)));
    }
    cols.insert(cols.end(), {"MType", "MCityId", "MStateId", "MCountryId"});
    vals.push_back(SrcKey(src, "MType"));
    // The place keys are another file's: translated by name like every reference.
    vals.push_back(run.Map(kCity, SrcKey(src, "MCityId")));
    vals.push_back(run.Map(kState, SrcKey(src, "MStateId")));
    vals.push_back(run.Map(kCountry, SrcKey(src, "MCountryId")));
    Insert(run.cnMst, "ActDet", cols, vals);
}

}  // namespace

std::string FreeCode(MergeRun& run, std::string_view table, std::string_view key, std::string_view codeColumn,
                     std::string_view companyColumn, std::string_view code) {
    const Ref codes{table, key, codeColumn, companyColumn};
    if (run.FindByName(codes, code) > 0) return {};
    return run.Cut(run.cnMst, table, codeColumn, code);
}

const std::vector<std::string_view>& MasterSteps() {
    static const std::vector<std::string_view> steps = {
        "MrgCountry",  "MrgState",  "MrgCity",     "MrgActGrp",   "ImpAccounts", "MrgTerm",
        "MrgUnit",     "MrgPrdFld", "ImpProducts", "ImpLocation", "MrgStore",    "MrgGodown",
        "MrgCngeeCat", "MrgNatRmv", "MrgPack",     "MrgSpFld",    "MrgLinkDef"};
    return steps;
}

void RunMasterStep(MergeRun& run, std::string_view op) {
    if (op == "ImpAccounts") return ImpAccounts(run);
    if (op == "ImpProducts") return ImpProducts(run);
    if (op == "MrgLinkDef") return MrgLinkDef(run);
    RunTable(run, TableOf(op));
}

void MergeMasters(MergeRun& run) {
    for (const std::string_view op : MasterSteps()) {
        // The import brings no link definitions, and no PrdSpec text of its products.
        if (run.importRules && op == "MrgLinkDef") continue;
        if (run.importRules && op == "ImpProducts")
            ImpProductsWithout(run, false);
        else
            RunMasterStep(run, op);
    }
    run.tsLog.Line("");
}

void MrgCost(MergeRun& run) { RunTable(run, TableOf("MrgCost")); }

void ImpAccounts(MergeRun& run) {
    run.step = "ImpAccounts";
    run.lngCount = 0;
    if (!run.importRules) run.Show().Title("Account Master");
    db::Transaction tx(run.cnMst);
    db::Recordset src;
    OpenSource(run, src, "ActMst", "NewId", "ActId");
    for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
        const long srcId = SrcKey(src, "ActId");
        long actId = run.FindByName(kAccount, SrcText(src, "ActName"));
        if (actId <= 0) {
            const long grp = run.Map(kAccountGroup, SrcKey(src, "ActGrpId"));
            actId = masters::TakeMasterKey(run.cnMst, "ActMst", "ActId", masters::kFirstUserAccountId);
            Insert(run.cnMst, "ActMst",
                   {"ActId", "NewID", "OldId", "ActName", "ActType", "ActGrpId", "ActUsrCode1", "ActUsrCode2",
                    "Mstts"},
                   {actId, run.intNewId, run.intOldId,
                    run.Cut(run.cnMst, "ActMst", "ActName", SrcText(src, "ActName")),
                    run.Cut(run.cnMst, "ActMst", "ActType", SrcText(src, "ActType")), grp,
                    FreeCode(run, "ActMst", "ActId", "ActUsrCode1", "NewId", SrcText(src, "ActUsrCode1")),
                    SrcKey(src, "ActUsrCode2"), SrcKey(src, "Mstts")});
            ++run.lngCount;
        }
        if (!run.importRules) CopyAccountDetails(run, srcId, actId);
    }
    tx.Commit();
    run.tsLog.Count("Accounts Merged : ", run.lngCount);
}

void ImpProducts(MergeRun& run) { ImpProductsWithout(run, true); }

void ImpProductsWithout(MergeRun& run, bool withSpec) {
    run.step = "ImpProducts";
    run.lngCount = 0;
    run.grpMnCount = run.grpCount = 0;
    for (long& c : run.partCount) c = 0;
    db::Transaction tx(run.cnMst);
    db::Recordset src;
    OpenSource(run, src, "PrdMst", "NewId");
    auto& show = run.Show();
    for (; !src.Eof(); src.MoveNext(), show.Step()) {
        if (run.FindByName(kProduct, SrcText(src, "PrdName")) > 0) continue;
        const long srcId = SrcKey(src, "PrdId");
        show.Part(0);
        const long grp = MapPrdGrp(run, SrcKey(src, "PrdGrpId"));
        show.Part(2);
        long parts[5];
        for (int i = 0; i < 5; ++i) {
            parts[i] = MapPrdPart(run, SrcKey(src, "PrdId" + std::to_string(i + 1)), i + 1);
            show.Part(3 + i);
        }
        const long prdId = db::NextKey(run.cnMst, "PrdMst", "PrdId");
        long unit = run.Map(kUnit, SrcKey(src, "PrdUnit1Id"));
        if (unit <= 0) unit = 1;
        std::vector<std::string> cols{"PrdId",     "NewID",      "PrdCode", "Prdtype",
                                      "PrdNoCtrl", "PrdUnit1Id", "PrdGrpId"};
        db::Params vals{prdId,
                        run.intNewId,
                        FreeCode(run, "PrdMst", "PrdId", "PrdCode", "NewId", SrcText(src, "PrdCode")),
                        run.Cut(run.cnMst, "PrdMst", "Prdtype", SrcText(src, "Prdtype")),
                        run.Cut(run.cnMst, "PrdMst", "PrdNoCtrl", SrcText(src, "PrdNoCtrl")),
                        unit,
                        grp};
        for (int i = 0; i < 5; ++i) {
            cols.push_back("PrdId" + std::to_string(i + 1));
            vals.push_back(parts[i]);
        }
        for (const char* c :
             {"PrdName", "PrdSpec", "PrdTerifCls", "PrdIdMark", "PrdChaptHead", "PrdExt1", "PrdExt2"}) {
            if (!withSpec && std::string_view(c) == "PrdSpec") continue;
            cols.push_back(c);
            vals.push_back(run.Cut(run.cnMst, "PrdMst", c, SrcText(src, c)));
        }
        for (const char* c : {"PrdMinLevel", "PrdMaxLevel", "PrdReOrd"}) {
            cols.push_back(c);
            vals.push_back(Src(src, c).IsMissing() ? db::Value(0) : Src(src, c));
        }
        Insert(run.cnMst, "PrdMst", cols, vals);

        db::Recordset rows;
        if (MergeRun::HasTable(run.cnSrcMst, "PrdSource")) {
            rows.Open(run.cnSrcMst, "SELECT * FROM PrdSource WHERE PrdId = ? ORDER BY PrdSourceId", {srcId});
            for (; !rows.Eof(); rows.MoveNext())
                Insert(run.cnMst, "PrdSource", {"PrdSourceId", "PrdSourceDt", "PrdId", "ActId", "SupplCode"},
                       {db::NextKey(run.cnMst, "PrdSource", "PrdSourceId"), Src(rows, "PrdSourceDt"), prdId,
                        run.Map(kAccount, SrcKey(rows, "ActId")),
                        run.Cut(run.cnMst, "PrdSource", "SupplCode", SrcText(rows, "SupplCode"))});
        }
        show.Part(8);
        if (MergeRun::HasTable(run.cnSrcMst, "PrtyWRate")) {
            rows.Open(run.cnSrcMst, "SELECT * FROM PrtyWRate WHERE PrdId = ? ORDER BY PrtyWRateId", {srcId});
            for (; !rows.Eof(); rows.MoveNext())
                Insert(
                    run.cnMst, "PrtyWRate",
                    {"PrtyWRateId", "NewID", "PrdId", "RateType", "RateDate", "ActId", "PurRate", "SalRate"},
                    {db::NextKey(run.cnMst, "PrtyWRate", "PrtyWRateId"), run.intNewId, prdId,
                     run.Cut(run.cnMst, "PrtyWRate", "RateType", SrcText(rows, "RateType")),
                     Src(rows, "RateDate"), run.Map(kAccount, SrcKey(rows, "ActId")),
                     Src(rows, "PurRate").ToDouble(), Src(rows, "SalRate").ToDouble()});
        }
        show.Part(9);
        if (MergeRun::HasTable(run.cnSrcMst, "PrdDetFld")) {
            rows.Open(run.cnSrcMst, "SELECT * FROM PrdDetFld WHERE PrdId = ? ORDER BY PrdDetFldId", {srcId});
            for (; !rows.Eof(); rows.MoveNext())
                Insert(run.cnMst, "PrdDetFld", {"PrdDetFldId", "PrdId", "PrdFldId", "PrdFldVal"},
                       {db::NextKey(run.cnMst, "PrdDetFld", "PrdDetFldId"), prdId,
                        run.Map(kProductField, SrcKey(rows, "PrdFldId")),
                        run.Cut(run.cnMst, "PrdDetFld", "PrdFldVal", SrcText(rows, "PrdFldVal"))});
        }
        show.Part(10);
        ++run.lngCount;
        show.Part(-1);
    }
    tx.Commit();
    run.tsLog.Count("Product Main Groups Merged : ", run.grpMnCount);
    run.tsLog.Count("Product Sub Groups Merged : ", run.grpCount);
    for (int i = 0; i < 5; ++i)
        run.tsLog.Count("Product Part" + std::to_string(i + 1) + " Merged : ", run.partCount[i]);
    run.tsLog.Count("Products Merged : ", run.lngCount);
}

long MapPrdGrpMn(MergeRun& run, long srcId) {
    db::Recordset src;
    if (!SourceRow(run, src, "PrdGrpMn", "PrdGrpMnId", srcId)) return 0;
    const std::string name = SrcText(src, "PrdGrpMnName");
    const Ref ref{"PrdGrpMn", "PrdGrpMnId", "PrdGrpMnName", "NewId"};
    if (const long found = run.FindByName(ref, name); found > 0) return found;
    const long id = db::NextKey(run.cnMst, "PrdGrpMn", "PrdGrpMnId");
    Insert(run.cnMst, "PrdGrpMn", {"PrdGrpMnId", "NewID", "PrdGrpMnName", "PrdGrpMnCode", "PrdGrpMnRmk"},
           {id, run.intNewId, run.Cut(run.cnMst, "PrdGrpMn", "PrdGrpMnName", name),
            FreeCode(run, "PrdGrpMn", "PrdGrpMnId", "PrdGrpMnCode", "NewId", SrcText(src, "PrdGrpMnCode")),
            std::string()});
    ++run.grpMnCount;
    return id;
}

long MapPrdGrp(MergeRun& run, long srcId) {
    db::Recordset src;
    if (!SourceRow(run, src, "PrdGrpMst", "PrdGrpId", srcId)) return 0;
    const std::string name = SrcText(src, "PrdGrpName");
    const Ref ref{"PrdGrpMst", "PrdGrpId", "PrdGrpName", "NewId"};
    if (const long found = run.FindByName(ref, name); found > 0) return found;
    const long mainGroup = MapPrdGrpMn(run, SrcKey(src, "PrdGrpMnId"));
    run.Show().Part(1);
    const long id = db::NextKey(run.cnMst, "PrdGrpMst", "PrdGrpId");
    Insert(run.cnMst, "PrdGrpMst",
           {"PrdGrpId", "NewID", "PrdGrpName", "PrdGrpMnId", "PrdGrpCode", "PrdGrpRmk"},
           {id, run.intNewId, run.Cut(run.cnMst, "PrdGrpMst", "PrdGrpName", name), mainGroup,
            FreeCode(run, "PrdGrpMst", "PrdGrpId", "PrdGrpCode", "NewId", SrcText(src, "PrdGrpCode")),
            run.Cut(run.cnMst, "PrdGrpMst", "PrdGrpRmk", SrcText(src, "PrdGrpRmk"))});
    ++run.grpCount;
    return id;
}

long MapPrdPart(MergeRun& run, long srcId, int part) {
    if (part < 1 || part > 5) return 0;
    const std::string n = std::to_string(part);
    const std::string table = "PrdMst" + n, key = "PrdId" + n, nameCol = "PrdName" + n;
    db::Recordset src;
    if (!SourceRow(run, src, table, key, srcId)) return 0;
    const std::string name = SrcText(src, nameCol);
    const Ref ref{table, key, nameCol, "NewId"};
    if (const long found = run.FindByName(ref, name); found > 0) return found;
    const long id = db::NextKey(run.cnMst, table, key);
    Insert(run.cnMst, table, {key, "NewID", nameCol},
           {id, run.intNewId, run.Cut(run.cnMst, table, nameCol, name)});
    ++run.partCount[part - 1];
    return id;
}

}  // namespace merge
