/*
 * Writes the smallest rows that the stock rules need, straight into the master and transaction
 * tables. A test makes a group first, then products in it, then openings, rates and documents for
 * those products, passing on the keys that Group and Product return. A document writes both its
 * priced line and its stock posting, while a posting can also be made alone. The keys for all
 * tables come from one counter, so a row entered later has the higher key, and the tests rely on
 * this when two documents share a day.
 */
#pragma once
// A company year with product groups, products and documents seeded by SQL
// under keys of their own, for the stock movement tests.
#include <string>

#include "platform/base/Date.h"
#include "tests/rules/OpenYear.h"

class StockYear : public OpenYear {
protected:
    // A sub group under a main group of that name (made once).
    long long Group(const std::string& mainName, const std::string& subName) {
        // Here 0 means not found, which is free for this use because the keys start at 5000.
        long long mainId = 0;
        for (const auto& [name, id] : mains_)
            if (name == mainName) mainId = id;
        if (!mainId) {
            mainId = next_++;
            mains_.emplace_back(mainName, mainId);
            cnMst.Execute("INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (?, 1, ?)",
                          {mainId, mainName});
        }
        // Sub groups are not looked up, so the same name given twice makes two groups.
        const long long subId = next_++;
        cnMst.Execute("INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (?, 1, ?, ?)",
                      {subId, mainId, subName});
        return subId;
    }
    long long Product(const std::string& name, long long groupId, const std::string& code = "") {
        const long long id = next_++;
        // The unit is made with the first product and shared by the later ones.
        if (!unit_) {
            unit_ = next_++;
            cnMst.Execute("INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (?, 'Kilogram', 'Kg')",
                          {unit_});
        }
        cnMst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) VALUES (?, 1, ?, ?, "
            "?, ?)",
            {id, name, code, groupId, unit_});
        return id;
    }
    void Supplier(long long prdId, long long actId) {
        cnMst.Execute("INSERT INTO PrdSource (PrdSourceId, PrdId, ActId) VALUES (?, ?, ?)",
                      {next_++, prdId, actId});
    }
    // A second call for the same day adds a second row and does not replace the first.
    void MasterRate(long long prdId, const kv::Date& day, double pur, double sal) {
        cnMst.Execute(
            "INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, PurRate, SalRate) VALUES "
            "(?, 1, "
            "?, '1', ?, ?, ?)",
            {next_++, prdId, day, pur, sal});
    }
    // An opening row has no date; the kind is 85 unless another is given.
    void Opening(long long prdId, double qty, double rate, int docId = 85) {
        cnTrn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (?, 1, 1, ?, ?, ?, ?)",
            {next_++, docId, prdId, qty, rate});
    }
    // A document of one line with its stock posting; the line's charges as given.
    void Doc(int docId, const kv::Date& day, long long prdId, double qty, double rate, double disc1Val = 0,
             double taxRate = 0) {
        // Both header keys are taken here, so that the posting below can be given its own.
        const long long sp = next_++, sf1 = next_++;
        cnTrn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, STaxRate) VALUES (?, 1, 1, ?, ?, ?)",
            {sp, docId, day, taxRate});
        cnTrn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc1Val) VALUES (?, ?, 1, ?, ?, ?, "
            "?)",
            {next_++, sp, prdId, qty, rate, disc1Val});
        // The quantity is posted as given, without a sign, for receipts and issues alike; the kind
        // of document decides the direction.
        Stock(docId, day, prdId, qty, sf1);
    }
    // A stock posting alone, as excess and shortage are kept.
    void Stock(int docId, const kv::Date& day, long long prdId, double qty, long long sf1 = 0) {
        // A key of 0 asks for a new one; Doc passes the key it has already taken.
        if (!sf1) sf1 = next_++;
        cnTrn.Execute("INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (?, 1, 1, ?, ?)",
                      {sf1, docId, day});
        cnTrn.Execute("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (?, ?, 1, ?, ?)",
                      {next_++, sf1, prdId, qty});
    }

private:
    long long next_ = 5000, unit_ = 0;
    std::vector<std::pair<std::string, long long>> mains_;
};
