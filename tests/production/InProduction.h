/*
 * Seeds the master database of a test company with two units and four products, then offers
 * helpers that put bills there by two routes. NewBom fills a bill in memory and Save passes it to
 * production::SaveBOM, while Bill inserts the BOM1 and BOM2 rows directly, so a test can start
 * from stored rows without a save. Both routes use the ids held in the fields at the end.
 */
#pragma once
// A company with products for bills of material: codes, units, a second unit
// with its factor and the quantity decimals in PrdExt1.
#include "platform/db/Recordset.h"
#include "production/BomEntry.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

template <auto... Registers>
class InProductionOf : public testing_support::InArea<Registers...> {
protected:
    using Base = testing_support::InArea<Registers...>;
    using Base::co;
    static constexpr const char* kMst = Base::kMst;

    long Product(const std::string& name, const std::string& code, int decimals = 3, long unit2 = 0,
                 double conv = 0) {
        const long id = co.addProduct(name, kg);
        // The decimals become the third character of PrdExt1: 3 gives "0132" and 0 gives "0102".
        // They must stay one digit, or the closing 2 moves along.
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = ?, PrdExt1 = ?, Unit2Id = ?, UnitConv = ? WHERE PrdId = ?",
                {code, "01" + std::to_string(decimals) + "2", unit2, conv, id});
        return id;
    }
    static kv::Date Day(int y, int m, int d) { return kv::Date::FromYmd(y, m, d); }

    // A new bill of the output with one input line per product given.
    production::Bom NewBom(std::string prefix, long docNo, const kv::Date& date, long out,
                           std::vector<long> inputs) {
        production::Bom b{
            .prefix = std::move(prefix), .docNo = docNo, .date = date, .outPrdId = out, .opQty = 10};
        int sr = 0;
        for (long in : inputs)
            b.inputs.push_back(
                {.srNo = ++sr, .prdId = in, .unitId = static_cast<int>(kg), .gross = 5, .net = 5});
        return b;
    }
    // A bill of the output: inputs (product, IPQty) with serials from 1 unless given.
    void Bill(long id, long out, double opQty, const std::string& date,
              std::vector<std::pair<long, double>> ins, std::vector<int> serials = {}, double rate = 3) {
        co.exec(kMst,
                "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocPref, DocNo, OPPrdId, OpQty, OPUnitId, DocDate) "
                "VALUES (?, 1, 0, 'BM', ?, ?, ?, ?, ?)",
                {id, id, out, opQty, pcs, date});
        // Line keys are id * 10 plus the index, so bill 1 has ten keys, 10 to 19, before it runs
        // into those of bill 2. Serials, when given, need an entry for each input.
        for (std::size_t i = 0; i < ins.size(); ++i)
            co.exec(
                kMst,
                "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate) VALUES (?, ?, ?, "
                "?, ?, ?, ?)",
                {id * 10 + static_cast<long>(i), id, serials.empty() ? static_cast<int>(i) + 1 : serials[i],
                 ins[i].first, ins[i].second, kg, rate});
    }
    production::Bom Save(const production::Bom& b) { return production::SaveBOM(Ctx().cnMst, 1, b); }

    // The units come first because members are initialised in declaration order and Product reads
    // kg.
    long kg = co.addUnit("Kg");
    long pcs = co.addUnit("Pcs");
    long wheel = Product("Wheel", "W1", 3, pcs, 2.5);
    long steel = Product("Steel", "S1");
    long rubber = Product("Rubber", "R1", 0);
    long scrap = Product("Scrap", "X1");
};

using InProduction = InProductionOf<>;
