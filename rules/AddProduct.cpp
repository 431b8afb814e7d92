/*
 * Adds products to the product master when a typed name is not there yet. A product row points to
 * up to five name parts kept in tables of their own, so an add first finds or creates the parts
 * and then inserts the product, in one transaction. The entry points differ in whether they search
 * and ask first, how they choose the sub-group and how they split the name. They answer with the
 * product id, or 0 when nothing was added, and show the reason for a failure themselves.
 */
#include "rules/AddProduct.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "rules/LockClash.h"
#include "rules/MasterRights.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

namespace {

// Holds the one picker shared by SetProductGroupPicker and AddPrd. As a static inside the function
// it exists from the first call, whatever the order in which other files start up.
std::function<std::int64_t()>& GroupPicker() {
    static std::function<std::int64_t()> pick;
    return pick;
}

constexpr int kNameParts = 5;
constexpr std::size_t kPartChars = 40;
// Equal to five parts of 40 characters, so a name cut to this length fits the parts exactly.
constexpr std::size_t kNameChars = 200;

// Characters from (counted from 1) on, at most n of them; texts are counted
// in characters, not bytes.
std::string MidChars(std::string_view text, std::size_t from, std::size_t n) {
    // The skipped characters are measured in bytes, because substr counts bytes. For the second
    // part, from is 41 and the first 40 characters are skipped, however many bytes they take. A
    // text that ends earlier gives an empty result.
    const std::size_t skip = kv::LeftChars(text, from - 1).size();
    return std::string(kv::LeftChars(text.substr(skip), n));
}

// One character of a company option string, "" past its end. The only reader
// of the option strings in this file.
std::string OptionChar(std::string_view options, std::size_t position) {
    return MidChars(options, position, 1);
}

// Has to agree with the Trim and Ucase in the queries it is compared with, or existing names would
// be added again.
std::string Key(std::string_view text) { return kv::ToUpper(kv::Trim(text)); }

struct NewProduct {
    std::int16_t newId = 0;
    std::string name;
    std::string code;
    std::string type;
    std::int64_t prdGrpId = 0;
    std::int64_t unitId = 0;
    std::string noCtrl;
    // A part left at 0 means the name has no such part.
    std::array<std::int64_t, kNameParts> parts{};
};

// The id of name part n (1 to 5) whose trimmed capitals are key, within the
// company when ofCompany; a missing part is added as stored.
std::int64_t NamePart(db::Connection& cn, int n, const std::string& key, const std::string& stored,
                      std::int16_t newId, bool ofCompany) {
    // The table and column names are built from the part number, while the name itself goes in as
    // a parameter.
    const std::string table = "PrdMst" + std::to_string(n);
    const std::string id = "PrdId" + std::to_string(n);
    const std::string name = "PrdName" + std::to_string(n);
    db::Params params = {key};
    std::string sql = "SELECT " + id + " FROM " + table + " WHERE Ucase(Trim(" + name + ")) = ?";
    // AddPrd and AddPrd1 share parts between companies; AddNewPrd keeps to the company's own.
    if (ofCompany) {
        sql += " AND NewId = ?";
        params.emplace_back(newId);
    }
    db::Recordset rs;
    // If a part is stored more than once, the lowest id is used, so repeated calls agree.
    rs.Open(cn, sql + " ORDER BY " + id, params);
    if (!rs.Eof()) return rs[0].ToLong();
    rs.Close();
    // The key and the insert belong to the transaction the caller has opened, so a part added for
    // a product that then fails goes with it.
    const long partId = db::NextKey(cn, table, id);
    cn.Execute("INSERT INTO " + table + " (" + id + ", NewID, " + name + ") VALUES (?, ?, ?)",
               {partId, newId, stored});
    return partId;
}

std::int64_t InsertProduct(db::Connection& cn, const NewProduct& p) {
    // Expects the caller's transaction to be open and the parts to be filled already, since the
    // row stores their ids.
    const long prdId = db::NextKey(cn, "PrdMst", "PrdId");
    cn.Execute(
        "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdSpec, PrdCode, Prdtype, PrdGrpId, PrdUnit1Id, "
        "PrdMinLevel, "
        "PrdMaxLevel, PrdReOrd, PrdTerifCls, PrdIdMark, PrdChaptHead, PrdNoCtrl, PrdExt1, PrdExt2, PrdId1, "
        "PrdId2, "
        "PrdId3, PrdId4, PrdId5) VALUES (?, ?, ?, '', ?, ?, ?, ?, 0, 0, 0, '', '', '', ?, '', '', ?, ?, ?, "
        "?, ?)",
        {prdId, p.newId, p.name, p.code, p.type, static_cast<long long>(p.prdGrpId),
         static_cast<long long>(p.unitId), p.noCtrl, static_cast<long long>(p.parts[0]),
         static_cast<long long>(p.parts[1]), static_cast<long long>(p.parts[2]),
         static_cast<long long>(p.parts[3]), static_cast<long long>(p.parts[4])});
    return prdId;
}

// The box of a failed add, after the rollback.
void ShowAddFailure(const std::exception& e) {
    // A lock clash has shown its own box by now, so a second one is not wanted.
    if (ShowLockClash(e)) return;
    std::string text = "Adding product in master: ";
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        text += d->description() + " " + std::to_string(d->number()) + " " + d->source();
    else
        text += std::string(e.what()) + " 5 Kestravon";
    ui::MsgBox(text, ui::vbExclamation, "Informtive message");
}

// The company's first sub-group or unit, 0 when it has none.
std::int64_t First(const db::Connection& cn, std::string_view sql, const db::Params& params = {}) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() ? 0 : rs[0].ToLong();
}

}  // namespace

void SayNoPrdSubGroup() {
    ui::MsgBox(
        "There is no product sub group. Add a sub group in the product master first; the product is not "
        "added.",
        ui::vbInformation, "Informtive message");
}

// Until a picker is set here, AddPrd adds nothing and returns 0.
void SetProductGroupPicker(std::function<std::int64_t()> pick) { GroupPicker() = std::move(pick); }

// A result of 0 covers a blank name, a missing right, a declined question and a failed add alike,
// so a caller can tell that there is no product but not why.
std::int64_t FindOrAddPrd(const std::string& typed, db::Connection& cnMst) {
    if (kv::Trim(typed).empty()) return 0;
    const std::int64_t found =
        GetFieldValue(cnMst,
                      "Select PrdId from PrdMst where NewId = ? And Trim(Ucase(PrdName)) = ? order by PrdId",
                      {Ctx().intNewId, Key(typed)})
            .ToLong();
    if (found) return found;
    // The right is tested before the question, so that a user who may not add products is not
    // asked. AddPrd tests it again because it can be called directly.
    if (!MayAddProduct()) return 0;
    if (ui::MsgBox(
            "The following product not found in master.\n" + typed + "\n\nDo you want to add in master?",
            ui::vbYesNo + ui::vbQuestion, "Confirmation question") != ui::vbYes)
        return 0;
    return AddPrd(typed, Ctx().intNewId, Ctx().intOldId, cnMst);
}

std::int64_t AddPrd(const std::string& name, std::int16_t newId, std::int16_t /*oldId*/,
                    db::Connection& cnMst) {
    if (!MayAddProduct()) return 0;
    NewProduct p{
        .newId = newId, .name = std::string(kv::LeftChars(name, kNameChars)), .type = "3", .unitId = 1};
    p.noCtrl =
        OptionChar(GetFieldValue(Ctx().cnSys2, "Select NewRes1 from NewMst where NewId = ?", {Ctx().intNewId})
                       .ToString(),
                   2);
    // Covers an option string shorter than two characters: "1" has no second character and gives
    // "0".
    if (p.noCtrl.empty()) p.noCtrl = "0";
    // The choice first: nothing is written while the user picks.
    p.prdGrpId = GroupPicker() ? GroupPicker()() : 0;
    // Reached with 0 when no picker is set or the user chose nothing; the transaction has not
    // begun, so nothing needs undoing.
    if (p.prdGrpId == 0) return 0;

    const std::size_t length = kv::CharCount(name);
    const std::string key = Key(name);
    try {
        db::Transaction t(cnMst);
        for (int n = 1; n <= kNameParts; ++n) {
            const std::size_t from = (n - 1) * kPartChars + 1;
            // Parts start at characters 1, 41, 81, 121 and 161. A name of 95 characters fills
            // three parts and stops at the fourth, since 95 is less than 121; one of exactly 40
            // fills one. The first part is exempt from the test, so a product has at least that
            // one.
            if (n > 1 && length < from) break;
            p.parts[n - 1] = NamePart(cnMst, n, MidChars(key, from, kPartChars),
                                      MidChars(name, from, kPartChars), newId, false);
        }
        const std::int64_t prdId = InsertProduct(cnMst, p);
        t.Commit();
        return prdId;
    } catch (const std::exception& e) {
        // The transaction object went out of scope without a commit before this handler runs, so
        // the work is rolled back before the box waits for the user.
        ShowAddFailure(e);
        return 0;
    }
}

// Looks for the name first and asks before adding, like FindOrAddPrd, but takes a product code as
// well, uses the first sub-group of the company without a picker, and keeps the whole name as one
// part.
std::int64_t AddNewPrd(db::Connection& cnMst, std::int16_t newId, const std::string& code,
                       const std::string& name, ui::ComboBox& products) {
    const std::int64_t found =
        GetFieldValue(cnMst,
                      "Select PrdId from PrdMst where NewId = ? And Trim(Ucase(PrdName)) = ? order by PrdId",
                      {Ctx().intNewId, Key(name)})
            .ToLong();
    if (found) return found;
    if (!MayAddProduct()) return 0;
    if (ui::MsgBox("Product not found in the master.\nDo you want to add new product?",
                   ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
        return 0;
    std::int64_t prdId = 0;
    try {
        NewProduct p{.newId = newId, .name = name, .code = code, .type = "1", .noCtrl = "0"};
        p.prdGrpId =
            First(cnMst, "Select PrdGrpId from PrdGrpMst where NewId = ? Order by PrdGrpId", {newId});
        if (p.prdGrpId == 0) {
            SayNoPrdSubGroup();
            return 0;
        }
        p.unitId = First(cnMst, "Select UnitId from UnitMst Order by UnitId");
        db::Transaction t(cnMst);
        p.parts[0] = NamePart(cnMst, 1, Key(name), name, newId, true);
        prdId = InsertProduct(cnMst, p);
        t.Commit();
    } catch (const std::exception& e) {
        ShowAddFailure(e);
        return 0;
    }
    // Comes after the commit, so the list does not offer a product whose insert failed.
    products.AddItem(name);
    return prdId;
}

// Adds at once, without looking for a product of that name and without asking. It takes the first
// sub-group and does not split the name into 40-character parts as AddPrd does.
std::int64_t AddPrd1(const std::string& name, std::int16_t newId, std::int16_t /*oldId*/,
                     db::Connection& cnMst) {
    if (!MayAddProduct()) return 0;
    try {
        NewProduct p{.newId = newId,
                     .name = std::string(kv::LeftChars(name, kNameChars)),
                     .type = "3",
                     .unitId = 1,
                     .noCtrl = "0"};
        p.prdGrpId =
            First(cnMst, "Select PrdGrpId from PrdGrpMst where NewId = ? Order by PrdGrpId", {newId});
        // Checked before the transaction opens, so the message does not wait on the user while a
        // transaction is pending.
        if (p.prdGrpId == 0) {
            SayNoPrdSubGroup();
            return 0;
        }
        db::Transaction t(cnMst);
        p.parts[0] = NamePart(cnMst, 1, Key(name), name, newId, false);
        const std::int64_t prdId = InsertProduct(cnMst, p);
        t.Commit();
        return prdId;
    } catch (const std::exception& e) {
        ShowSaveFailure("(Util-01/05) ", e, std::nullopt, LibraryBox("Informative message"));
        return 0;
    }
}
