/*
 * Sets up a company whose data the stores tests can count on, and helpers that write rows straight
 * into its tables without going through a window or a save. The accounts, units and products are
 * created first, by the member initialisers, and the constructor then gives them the codes the
 * tests type and expect. Seed, Order and Extra add what a single test needs, under the current
 * company and year of Ctx(). files() and scope() pass that same context to the functions under
 * test.
 */
#pragma once
// A company with a supplier, a sales account, two products (one counted to
// three decimals), units, a pack method, and receipts written as saved rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/core/DocContext.h"
#include "links/LinksForms.h"
#include "masters/MastersForms.h"
#include "rules/RulesForms.h"
#include "shell/WorkingContext.h"
#include "stores/GoodsReceipt.h"
#include "stores/StoresForms.h"
#include "tests/support/InArea.h"

class StoresCompany : public testing_support::InArea<RegisterRulesForms, RegisterMastersForms,
                                                     RegisterLinksForms, RegisterStoresForms> {
protected:
    // The members at the end of the class are initialised before this body runs, so their keys are
    // valid here. Pack type 3 is the one Seed puts on its lines.
    StoresCompany() {
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'S1' WHERE ActId = ?", {supplier});
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'X1' WHERE ActId = ?", {sales});
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'BR', PrdExt1 = '003', UnitConv = 2 WHERE PrdId = ?",
                {rod});
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'SN', PrdExt1 = '000' WHERE PrdId = ?", {nut});
        co.exec(kMst, "INSERT INTO PackMst (TypeId, PackType) VALUES (3, 'Box')");
    }

    // The year is fixed, so expected dates do not depend on the day of the run.
    static kv::Date Day(int month, int day) { return kv::Date::FromYmd(2024, month, day); }

    // A saved receipt of the kind with one line per product given.
    long Seed(long key, const std::string& prefix, long no, std::vector<long> products = {},
              const std::string& status = "1", int docId = stores::kGrnNonReturnable) {
        // The date follows from the number and stays within 1 to 28 June: number 41 gives 41 % 28
        // + 1 = 14. From 28 on the days start over, so a higher number is not always a later date.
        co.exec(
            kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, BillNo, BillDate, "
            "PONo, "
            "PODate, DCNo, DCDate, LRNo, LRDate, VehNo, TPTName, DocRmk, SttsId) VALUES (?, ?, ?, ?, ?, ?, "
            "?, ?, "
            "'B-9', ?, 'PO-4', ?, 'DC-2', ?, 'LR-1', ?, 'MH 12', 'Fast Lines', 'first lot', ?)",
            {key, prefix, no, Ctx().intNewId, Ctx().intOldId, docId, Day(6, static_cast<int>(no % 28) + 1),
             supplier, Day(6, 1), Day(5, 20), Day(6, 1), Day(6, 2), status});
        int sr = 0;
        for (long prd : products) {
            ++sr;
            co.exec(kTrn,
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty6, Qty, UnitId, Qty1, Qty2, Qty3, "
                    "Qty4, Rate, "
                    "ArtNo, PackId, DRemark, PrdExt4, PrdExt3) VALUES (?, ?, ?, ?, 100, 100, ?, 100, 10, 90, "
                    "180, "
                    "12.5, 4, 3, 'dry', 'Ravi', 'ok')",
                    {key * 10 + sr, key, sr, prd, nos});
        }
        return key;
    }
    // A purchase order (kind 2) or another order kind with one line of the product.
    void Order(long key, int docId, long prd, double rate, const kv::Date& date, double edRate = 0,
               double sTaxRate = 0) {
        // The tax rate belongs to the order's header and the excise rate to its line, so a landed
        // rate needs both rows.
        co.exec(kTrn,
                "INSERT INTO SPOrd (SPOrdId, NewID, OldId, DocId, DocDate, ActId, STaxRate) VALUES (?, ?, ?, "
                "?, ?, ?, "
                "?)",
                {key, Ctx().intNewId, Ctx().intOldId, docId, date, supplier, sTaxRate});
        co.exec(
            kTrn,
            "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Rate, EDRate) VALUES (?, ?, 1, ?, ?, ?)",
            {key, key, prd, rate, edRate});
    }
    void Extra(long id, const std::string& name, const std::string& valid,
               int docId = stores::kGrnNonReturnable) {
        // The test's own field in place of a delivered one under its key.
        co.exec(kMst, "DELETE FROM SpFldMst WHERE SPFldId = ?", {id});
        co.exec(kMst,
                "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, SpFldValid) "
                "VALUES "
                "(?, ?, '1', ?, ?, ?)",
                {id, Ctx().intNewId, docId, name, valid});
    }

    document::DocFiles files() const { return document::CurrentDocFiles(); }
    document::DocScope scope() const { return document::CurrentDocScope(); }

    // The order of these members matters: the units have to exist before the products that take
    // their keys.
    long supplier = co.addAccount("Metal Mart", 5);
    long sales = co.addAccount("Counter Sales", 6);
    long nos = co.addUnit("Nos");
    long kg = co.addUnit("Kg");
    long rod = co.addProduct("Brass Rod", nos);
    long nut = co.addProduct("Steel Nut", kg);
};
