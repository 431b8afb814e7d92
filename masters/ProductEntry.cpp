/*
 * Loads, checks and saves a product together with its company-defined fields and its supplier
 * rows. LoadProduct builds a ProductRecord from PrdMst, PrdDetFld and PrdSource; the caller edits
 * it and hands it to SaveProduct, which writes the three tables in one transaction. The name, code
 * and field checks are separate functions that SaveProduct does not call, so they must run before
 * it. ComposeExt1 and SplitExt1 are a pair and must agree on the layout of PrdExt1. The caption
 * functions settle on the row with the lowest PrdCapId for a company.
 */
#include "masters/ProductEntry.h"

#include <cstdio>

#include "masters/Lookups.h"
#include "masters/MasterData.h"
#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/mdlTextPrint.h"

namespace masters {

namespace {

// In the order of ProductRecord::classIds, so classIds[0] belongs to PrdId1.
const char* const kClassKeys[] = {"PrdId1", "PrdId2", "PrdId3", "PrdId4", "PrdId5"};

// Searches accounts of any kind and then refuses one that is not of a party kind, so a match of
// the wrong kind gives the same empty result as no match. The date and the supplier's code keep
// their defaults for the caller to fill.
std::optional<ProductSourceRow> SupplierRow(const db::Connection& cnMst, int companyId, bool byCode,
                                            std::string_view text) {
    const auto a = byCode ? masters::FindAccountByCode(cnMst, companyId, text, masters::kAnyKind)
                          : masters::FindAccountByName(cnMst, companyId, text, masters::kAnyKind);
    if (!a || !masters::IsAccountOfKind(cnMst, a->actId, masters::kPartyKinds)) return std::nullopt;
    return ProductSourceRow{.actId = a->actId, .actCode = a->code, .actName = a->name};
}

}  // namespace

// The kind is trimmed and uppercased here because the field checks below compare it exactly.
// Values stay empty; LoadProduct fills them in.
std::vector<ProductFieldValue> CompanyFields(const db::Connection& cnMst, int companyId) {
    std::vector<ProductFieldValue> fields;
    db::Recordset rs;
    rs.Open(cnMst, "Select PrdFldId, PrdFldName, PrdFldValId from PrdFld where NewId = ? order by PrdFldId",
            {companyId});
    for (; !rs.Eof(); rs.MoveNext())
        fields.push_back({.fieldId = static_cast<long>(rs[0].ToDouble()),
                          .name = rs[1].ToString(),
                          .kind = kv::ToUpper(kv::Trim(rs[2].ToString()))});
    return fields;
}

// The product is found by its key alone; companyId decides which field definitions are attached to
// it.
std::optional<ProductRecord> LoadProduct(const db::Connection& cnMst, int companyId, long prdId) {
    db::Recordset rs;
    rs.Open(cnMst, "select * from PrdMst where PrdId = ?", {prdId});
    if (rs.Eof()) return std::nullopt;
    ProductRecord p;
    p.id = prdId;
    p.name = rs["PrdName"].ToString();
    p.spec = rs["PrdSpec"].ToString();
    p.prdType = rs["Prdtype"].ToString();
    p.code = rs["PrdCode"].ToString();
    p.subGroupId = static_cast<long>(rs["PrdGrpId"].ToDouble());
    p.unitId = static_cast<long>(rs["PrdUnit1Id"].ToDouble());
    p.unit2Id = static_cast<long>(rs["Unit2Id"].ToDouble());
    p.unitConv = rs["UnitConv"].ToDouble();
    p.tariff = rs["PrdTerifCls"].ToString();
    p.chapter = rs["PrdChaptHead"].ToString();
    p.minLevel = rs["PrdMinLevel"].ToDouble();
    p.maxLevel = rs["PrdMaxLevel"].ToDouble();
    p.reorder = rs["PrdReOrd"].ToDouble();
    p.numberControl = rs["PrdNoCtrl"].ToString() == "1";
    const Ext1Parts ext = SplitExt1(rs["PrdExt1"].ToString());
    p.productTypeId = ext.productTypeId;
    p.qtyDecimals = ext.qtyDecimals;
    p.rateDecimals = ext.rateDecimals;
    p.ext1Rest = ext.rest;
    for (int i = 0; i < 5; ++i) p.classIds[i] = static_cast<long>(rs[kClassKeys[i]].ToDouble());
    // Starts from the company's definitions, not from the stored values, so a field defined after
    // the product was last saved still appears, with an empty value. A stored value whose
    // definition is gone is not loaded.
    p.fields = CompanyFields(cnMst, companyId);
    for (ProductFieldValue& f : p.fields) {
        db::Recordset v;
        v.Open(cnMst, "Select PrdFldVal from PrdDetFld where PrdId = ? And PrdFldId = ?", {prdId, f.fieldId});
        if (!v.Eof()) f.value = v[0].ToString();
    }
    db::Recordset src;
    // The left join keeps a supplier row whose account no longer exists; it still carries its
    // ActId and SupplCode.
    src.Open(cnMst,
             "Select PrdSource.PrdSourceDt, PrdSource.ActId, PrdSource.SupplCode, ActMst.ActUsrCode1, "
             "ActMst.ActName from PrdSource left join ActMst on ActMst.ActId = PrdSource.ActId where "
             "PrdSource.PrdId = ? order by PrdSource.PrdSourceId",
             {prdId});
    for (; !src.Eof(); src.MoveNext())
        p.sources.push_back({.date = src[0].ToDate(),
                             .actId = static_cast<long>(src[1].ToDouble()),
                             .actCode = src[3].ToString(),
                             .actName = src[4].ToString(),
                             .supplCode = src[2].ToString()});
    return p;
}

// Empty parts after the first add no dash: "Bolt", "", "M8", "", "20" gives "Bolt-M8-20".
std::string ProductNameOf(const std::array<std::string, 5>& texts) {
    std::string name = texts[0];
    for (std::size_t i = 1; i < texts.size(); ++i)
        if (!texts[i].empty()) name += "-" + texts[i];
    return name;
}

// Positions are fixed: two for the type, one for each decimal count, then the rest. Type 3 with 2
// and 0 decimals and rest "X" gives "0320X". This can be split again only while the type is 0 to
// 99 and both counts are 0 to 9.
std::string ComposeExt1(long productTypeId, int qtyDecimals, int rateDecimals, std::string_view rest) {
    std::string type = std::to_string(productTypeId);
    if (type.size() < 2) type = "0" + type;
    return type + std::to_string(qtyDecimals) + std::to_string(rateDecimals) + std::string(rest);
}

// Reverses ComposeExt1: "0320X" gives type 3, decimals 2 and 0, rest "X".
Ext1Parts SplitExt1(std::string_view ext1) {
    const auto part = [&](std::size_t from, std::size_t n) {
        // string_view::substr throws when the start lies beyond the end, so a short or empty text
        // yields empty parts instead.
        return from < ext1.size() ? ext1.substr(from, n) : std::string_view();
    };
    return {.productTypeId = static_cast<long>(kv::Val(part(0, 2))),
            .qtyDecimals = static_cast<int>(kv::Val(part(2, 1))),
            .rateDecimals = static_cast<int>(kv::Val(part(3, 1))),
            .rest = std::string(part(4, std::string_view::npos))};
}

// Multiplies length, width and thickness, then scales by type. With 2000, 100 and 5 the product is
// 1000000: type 1 gives 78.5, type 2 gives 1000000 and other types give 0. A field missing from
// the list counts as 0 and makes the whole weight 0.
double ProductWeight(const std::vector<ProductFieldValue>& fields, long productTypeId) {
    const auto valueOf = [&](long id) {
        for (const ProductFieldValue& f : fields)
            if (f.fieldId == id) return kv::Val(f.value);
        return 0.0;
    };
    const double w = valueOf(kFieldLength) * valueOf(kFieldWidth) * valueOf(kFieldThickness);
    if (productTypeId == 1) return w * 7.85 / 100000;
    if (productTypeId == 2) return w;
    return 0;
}

// Overwrites whatever the weight field held, even with 0. The result tells whether the list has
// such a field, not whether the weight is above 0.
bool PutWeight(std::vector<ProductFieldValue>& fields, long productTypeId) {
    const double w = ProductWeight(fields, productTypeId);
    for (ProductFieldValue& f : fields)
        if (f.fieldId == kFieldWeight) {
            f.value = PlainNumber(w);
            return true;
        }
    return false;
}

bool FieldKindEditable(std::string_view kind) {
    return kind == "0" || kind == "1" || kind == "2" || kind == "3" || kind == "4";
}

// The lighter check of the two: for kind 1 a text of blanks alone passes here and is stopped by
// FieldSaveFault. Returns a string literal, which the caller must not free, or nullptr when there
// is no objection. Kinds other than 1, 2 and 3 are not checked.
const char* FieldEnterFault(std::string_view kind, std::string_view text) {
    if (kind == "1" && text.empty()) return "Blank Value is not allowded.";
    if (kind == "2" && kv::Val(text) < 0) return "Value less than zero is not allowded.";
    if (kind == "3" && kv::Val(text) <= 0)
        return "Value less than or equal to zero or blank is not allowded.";
    return nullptr;
}

// Kind 1 is trimmed before the test, so "  " is refused at this point. For kind 3 a value of 0 is
// refused as well as a negative one.
const char* FieldSaveFault(std::string_view kind, std::string_view text) {
    if (kind == "1" && kv::Trim(text).empty()) return "Blank Value is not allowded.";
    if (kind == "2" && kv::Val(text) < 0) return "Value can not be zero.";
    if (kind == "3" && kv::Val(text) <= 0) return "Value can not be Less than or equal to zero or blank.";
    return nullptr;
}

std::vector<std::string> AllowedValues(const db::Connection& cnMst, long fieldId) {
    std::vector<std::string> values;
    db::Recordset rs;
    rs.Open(cnMst, "Select PrdFldVal from PrdFldValMst where PrdFldId = ? order by PrdFldValId", {fieldId});
    for (; !rs.Eof(); rs.MoveNext()) values.push_back(rs[0].ToString());
    return values;
}

bool AllowedValueExists(const db::Connection& cnMst, long fieldId, std::string_view text) {
    return RowExists(cnMst,
                     "Select PrdFldValId from PrdFldValMst where PrdFldId = ? And upper(trim(PrdFldVal)) = "
                     "upper(trim(?))",
                     {fieldId, std::string(text)});
}

// Does not look for an equal value; ask AllowedValueExists first, which compares trimmed and
// without regard to case.
long AddAllowedValue(db::Connection& cnMst, long fieldId, const std::string& text) {
    db::Transaction t(cnMst);
    const long id = TakeMasterKey(cnMst, "PrdFldValMst", "PrdFldValId");
    cnMst.Execute("Insert into PrdFldValMst (PrdFldValId, PrdFldId, PrdFldVal) values (?, ?, ?)",
                  {id, fieldId, text});
    t.Commit();
    return id;
}

std::optional<ProductSourceRow> SupplierByCode(const db::Connection& cnMst, int companyId,
                                               std::string_view code) {
    return SupplierRow(cnMst, companyId, true, code);
}

std::optional<ProductSourceRow> SupplierByName(const db::Connection& cnMst, int companyId,
                                               std::string_view name) {
    return SupplierRow(cnMst, companyId, false, name);
}

// Limited to the party kinds, the same ones SupplierRow accepts.
std::vector<std::string> SupplierNames(const db::Connection& cnMst, int companyId) {
    std::vector<std::string> names;
    for (const masters::AccountRef& a :
         masters::Accounts(cnMst, companyId, masters::Only(masters::kPartyKinds)))
        names.push_back(a.name);
    return names;
}

// exceptId is the product being edited, so that it does not clash with its own stored name.
bool ProductNameTaken(const db::Connection& cnMst, int companyId, std::string_view name, long exceptId) {
    return RowExists(cnMst,
                     "select PrdId from PrdMst where upper(trim(PrdName)) = upper(trim(?)) And NewId = ? And "
                     "PrdId <> ?",
                     {std::string(name), companyId, exceptId});
}

bool ProductCodeTaken(const db::Connection& cnMst, int companyId, std::string_view code, long exceptId) {
    // Having no code is not a clash, so several products may go without one.
    if (kv::Trim(code).empty()) return false;
    return RowExists(cnMst,
                     "select PrdId from PrdMst where upper(trim(PrdCode)) = upper(trim(?)) And NewId = ? And "
                     "PrdId <> ?",
                     {std::string(code), companyId, exceptId});
}

// The savepoint lives inside the try block, so it is already destroyed when the handler runs. Only
// a missing table counts as no entries; any other error goes on to the caller, because answering
// false there would claim that the product has no entries.
bool HasRegisterEntries(const db::Connection& cnTrn, long prdId) {
    try {
        db::Savepoint sp(cnTrn);  // a year without the register goes on
        return RowExists(cnTrn,
                         "Select PrdEntDet.PrdEntDetId from PrdEntDet, PrdEnt where PrdEnt.PrdEntId = "
                         "PrdEntDet.PrdEntId And PrdEnt.PrdId = ? And PrdEntDet.PrdEntDetId > 0",
                         {prdId});
    } catch (const db::Error& e) {
        if (e.kind() == db::ErrorKind::MissingTable) return false;
        throw;
    }
}

// Id 0 adds a product, any other id must still exist. Returns the id used, which a caller adding a
// product needs for later saves.
long SaveProduct(db::Connection& cnMst, int companyId, const ProductRecord& p) {
    db::Transaction t(cnMst);
    long id = p.id;
    // Copies, because for an existing product the stored row may take precedence over the record.
    std::string prdType = p.prdType, ext1Rest = p.ext1Rest;
    if (id == 0) {
        id = TakeMasterKey(cnMst, "PrdMst", "PrdId");
        // A bare row is enough here: the Update below fills in the rest, for new and existing
        // products alike.
        cnMst.Execute("Insert into PrdMst (PrdId, NewID) values (?, ?)", {id, companyId});
    } else {
        db::Recordset rs;
        rs.Open(cnMst, "select Prdtype, PrdExt1 from PrdMst where PrdId = ?", {id});
        // Without this test the Update would match no row, and the field and supplier rows would
        // be written for a product that is gone.
        if (rs.Eof()) throw db::Error(db::ErrorKind::RowGone, "The product was deleted meanwhile.");
        // A type outside 1 to 4 does not replace the stored one: a record with "7" over a stored
        // "2" saves "2".
        if (prdType != "1" && prdType != "2" && prdType != "3" && prdType != "4") prdType = rs[0].ToString();
        // The tail of PrdExt1 comes from the row as it is now, so p.ext1Rest counts for new
        // products alone.
        ext1Rest = SplitExt1(rs[1].ToString()).rest;
    }
    // A new product has no stored type to fall back on, so an unknown one is saved empty.
    if (p.id == 0 && prdType != "1" && prdType != "2" && prdType != "3" && prdType != "4") prdType.clear();
    // A product type of 0 or less is stored as 1, so PrdExt1 then begins with "01".
    const long typeId = p.productTypeId > 0 ? p.productTypeId : 1;
    cnMst.Execute(
        "Update PrdMst set NewID = ?, PrdName = ?, PrdSpec = ?, Prdtype = ?, PrdCode = ?, PrdGrpId = ?, "
        "PrdUnit1Id = ?, PrdTerifCls = ?, PrdMinLevel = ?, PrdMaxLevel = ?, PrdReOrd = ?, PrdIdMark = '', "
        "PrdNoCtrl = ?, PrdChaptHead = ?, PrdExt1 = ?, PrdExt2 = '', PrdId1 = ?, PrdId2 = ?, PrdId3 = ?, "
        "PrdId4 = ?, PrdId5 = ?, Unit2Id = ?, UnitConv = ? where PrdId = ?",
        {companyId,     p.name,
         p.spec,        prdType,
         p.code,        p.subGroupId,
         p.unitId,      p.tariff,
         p.minLevel,    p.maxLevel,
         p.reorder,     p.numberControl ? "1" : "0",
         p.chapter,     ComposeExt1(typeId, p.qtyDecimals, p.rateDecimals, ext1Rest),
         p.classIds[0], p.classIds[1],
         p.classIds[2], p.classIds[3],
         p.classIds[4], p.unit2Id,
         p.unitConv,    id});
    // Field and supplier rows are replaced as a whole and take new keys on each save, so nothing
    // should hold on to their old ids. Fields with an empty value get a row too.
    cnMst.Execute("Delete from PrdDetFld where PrdId = ?", {id});
    cnMst.Execute("Delete from PrdSource where PrdId = ?", {id});
    for (const ProductFieldValue& f : p.fields)
        cnMst.Execute("Insert into PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) values (?, ?, ?, ?)",
                      {TakeMasterKey(cnMst, "PrdDetFld", "PrdDetFldId"), id, f.fieldId, f.value});
    for (const ProductSourceRow& s : p.sources)
        cnMst.Execute(
            "Insert into PrdSource (PrdSourceId, PrdSourceDt, PrdId, ActId, SupplCode) values (?, ?, ?, ?, "
            "?)",
            {TakeMasterKey(cnMst, "PrdSource", "PrdSourceId"), s.date, id, s.actId, s.supplCode});
    t.Commit();
    return id;
}

// Reads the row with the lowest PrdCapId and deletes the company's further ones, so this read may
// write. Gives nothing when the company has no row.
std::optional<std::array<std::string, 5>> TakeCaptions(db::Connection& cnMst, int companyId) {
    db::Recordset rs;
    rs.Open(cnMst,
            "Select PrdCapId, Cap1, Cap2, Cap3, Cap4, Cap5 from PrdCaption where NewId = ? order by PrdCapId",
            {companyId});
    if (rs.Eof()) return std::nullopt;
    std::array<std::string, 5> caps;
    // Column 0 is the key, so caption i stands in column i + 1.
    for (int i = 0; i < 5; ++i) caps[i] = rs[i + 1].ToString();
    const long first = static_cast<long>(rs[0].ToDouble());
    rs.MoveNext();
    const bool further = !rs.Eof();
    rs.Close();
    // Only a company with further rows takes the write lock.
    if (further) {
        db::Transaction t(cnMst);
        cnMst.Execute("Delete from PrdCaption where NewId = ? And PrdCapId <> ?", {companyId, first});
        t.Commit();
    }
    return caps;
}

// Picks the lowest PrdCapId, the row TakeCaptions reads and keeps. If there is none, a row with
// just a key is added first, so that one Update serves both cases.
void SaveCaptions(db::Connection& cnMst, int companyId, int yearId,
                  const std::array<std::string, 5>& captions) {
    db::Transaction t(cnMst);
    const db::Value first = db::QueryValue(
        cnMst, "Select PrdCapId from PrdCaption where NewId = ? order by PrdCapId", {companyId});
    long id = first.IsMissing() ? 0 : static_cast<long>(first.ToDouble());
    if (id == 0) {
        id = TakeMasterKey(cnMst, "PrdCaption", "PrdCapId");
        cnMst.Execute("Insert into PrdCaption (PrdCapId) values (?)", {id});
    }
    cnMst.Execute(
        "Update PrdCaption set NewID = ?, OldId = ?, Cap1 = ?, Cap2 = ?, Cap3 = ?, Cap4 = ?, Cap5 = ? "
        "where PrdCapId = ?",
        {companyId, yearId, captions[0], captions[1], captions[2], captions[3], captions[4], id});
    t.Commit();
}

// Looks across the products of all companies, as the query has no NewId condition.
bool AnyProduct(const db::Connection& cnMst) {
    return RowExists(cnMst, "Select PrdId from PrdMst where PrdId > 0");
}

}  // namespace masters
