/*
 * Writes the rows a material requirement run starts from and reads back what the run leaves. Order
 * and Offer put a sales order and its open line in the transaction database, Draw records a
 * quantity taken from it, and Bill stores what a product is made of. Show then calls
 * production::BuildRqmtRun, and Inputs lists the TrnDet2 rows kept under the same run id, so
 * Inputs belongs after Show. The rows hang together by the keys the caller passes: Offer and Draw
 * must name the same trnId as the order they concern.
 */
#pragma once
// A company with a sales-order link, the party ACME and three products for
// the material requirement: offers, drawings and bills written straight in.
#include <functional>
#include <utility>
#include <vector>

#include "platform/db/Recordset.h"
#include "production/MaterialRequirement.h"
#include "tests/production/InProduction.h"

template <auto... Registers>
class InRequirementOf : public InProductionOf<Registers...> {
protected:
    using Base = InProductionOf<Registers...>;
    using Base::co;
    using Base::Product;
    static constexpr const char* kMst = Base::kMst;
    static constexpr const char* kTrn = testing_support::TestCompany::kTrn;

    // Link 1 leads from type '2', document 1, to type '1', document 128; Draw writes the same
    // pairs. The party is added here, before a test body can call Offer or Order, which store its
    // id.
    InRequirementOf() {
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES "
                "(1, 1, 'Order to challan', '2', 1, '1', 128)");
        party = co.addAccount("ACME");
    }
    // An order (or a schedule of order 12) offered under link 1, with one line.
    void Offer(long key, const char* type, long trnId, const char* pref, long no, const char* date, long prd,
               double qty) {
        co.exec(
            kTrn,
            "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo, "
            "DocDate, ActId) VALUES (?, 1, 1, 1, ?, ?, 1, ?, ?, ?, ?)",
            {key, type, trnId, pref, no, date, party});
        // One key numbers both the head and its line, so a key serves a single offer.
        co.exec(
            kTrn,
            "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty, Rate) VALUES (?, ?, 1, ?, ?, 7)",
            {key, key, prd, qty});
    }
    // The key is also the document number, and the date is fixed, whatever date Offer is given.
    void Order(long key) {
        co.exec(kTrn,
                "INSERT INTO SPOrd (SPOrdId, NewID, OldId, DocId, DocPref, DocNo, DocDate, CNTId) VALUES (?, "
                "1, 1, "
                "1, 'SO', ?, '2024-04-10', ?)",
                {key, key, party});
    }
    // A drawing of qty of the product from order trnId by a challan dated date.
    void Draw(long key, long trnId, const char* date, long prd, double qty) {
        // Three levels: the challan with its date, the order it drew from, then the product and
        // quantity. The challan is 70 for each drawing.
        co.exec(
            kTrn,
            "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocDate) VALUES "
            "(?, 1, 1, 1, '1', 70, 128, ?)",
            {key, date});
        co.exec(kTrn,
                "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId) VALUES "
                "(?, ?, "
                "1, 1, 1, '2', ?)",
                {key, key, trnId});
        co.exec(kTrn,
                "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, PrdId, Qty) VALUES (?, ?, ?, ?, ?)",
                {key, key, key, prd, qty});
    }
    // A bill dated date: opQty of out made from each (input, quantity).
    void Bill(long key, long out, double opQty, std::vector<std::pair<long, double>> inputs,
              const char* date = "2024-04-01") {
        // Stores no units, unlike the inherited Bill, which this one hides.
        co.exec(kMst,
                "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocPref, DocNo, OPPrdId, OpQty, DocDate) VALUES (?, "
                "1, 0, "
                "'B', ?, ?, ?, ?)",
                {key, key, out, opQty, date});
        int sr = 0;
        // Line keys are key * 100 plus the serial, so bill 2 has 201, 202 and so on. The braces
        // are evaluated left to right, so the serial stored is the one already raised.
        for (const auto& [in, qty] : inputs)
            co.exec(kMst,
                    "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, Rate) VALUES (?, ?, ?, ?, ?, 3)",
                    {key * 100 + ++sr, key, sr, in, qty});
    }
    // The date must parse, as the result is dereferenced unchecked.
    std::vector<production::RqmtDocument> Show(const char* asOn = "2024-05-31") {
        return production::BuildRqmtRun(
            {.agQDefId = 1, .from = Ctx().dtYrFr, .asOn = *kv::Date::ParseIso(asOn)}, run);
    }
    // TrnDet2 of the run: "product qty" in key order, with the root's product.
    std::vector<std::string> Inputs() {
        // Product 5 needing 12 of product 6 reads "5>6 12"; S(6, 12) builds the part after the
        // sign.
        std::vector<std::string> rows;
        db::Recordset rs;
        for (rs.Open(
                 Ctx().cnWork,
                 "SELECT TrnDetTmp.PrdId, TrnDet2.PrdId, TrnDet2.Qty FROM TrnDet2 INNER JOIN TrnDetTmp ON "
                 "TrnDetTmp.TrnDetTmpId = TrnDet2.TrnDetTmpId WHERE TrnDet2.TmpId = ? ORDER BY TrnDet2Id",
                 {run.Id()});
             !rs.Eof(); rs.MoveNext())
            rows.push_back(std::to_string(rs[0].ToLong()) + ">" + std::to_string(rs[1].ToLong()) + " " +
                           std::to_string(rs[2].ToLong()));
        return rows;
    }
    std::string S(long prd, long qty) { return std::to_string(prd) + " " + std::to_string(qty); }

    long party = 0;
    long a = Product("Assembly", "A1"), b = Product("Bracket", "B1"), c = Product("Casting", "C1");
    report::WorkRun run = production::RqmtWorkRun();
};
