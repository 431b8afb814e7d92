#pragma once
// Rows for the rate, weighted-rate and stock-value tests, written straight
// into the open company's files: rate rows, taxes, documents with one line of
// a product, orders, opening stock, stock movements and the kinds chosen for
// the weighted average.
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "tests/rules/OpenYear.h"

class RateData : public OpenYear {
protected:
    using Cols = std::vector<std::pair<std::string, db::Value>>;

    void SetUp() override {
        OpenYear::SetUp();
        // The settings file gains the table with the weighted-average settings window.
        cnSet.Execute(
            "CREATE TABLE IF NOT EXISTS WTRateDocSet (WTRateDocSetID INTEGER NOT NULL UNIQUE, DocId SMALLINT "
            "DEFAULT 0, ERPDocType VARCHAR(2) COLLATE NOCASE DEFAULT '')");
    }

    static void Insert(db::Connection& cn, const std::string& table, Cols cols) {
        std::string names, marks;
        db::Params values;
        for (auto& [name, value] : cols) {
            names += (names.empty() ? "" : ", ") + name;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(std::move(value));
        }
        cn.Execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", values);
    }
    static Cols With(Cols cols, const Cols& more) {
        cols.insert(cols.end(), more.begin(), more.end());
        return cols;
    }

    long long Key() { return next++; }

    void Tax(long long prdId, int taxId, const kv::Date& date, double rate, double value) {
        Insert(cnMst, "PrdTax",
               {{"PrdTaxId", Key()},
                {"NewID", 1},
                {"PrdId", prdId},
                {"PrdTaxDate", date},
                {"TaxId", taxId},
                {"PrdTaxRate", rate},
                {"PrdTaxVal", value}});
    }
    // A general rate row (party 0) or a party row.
    long long Rate(long long prdId, long long partyId, const kv::Date& date, Cols rates) {
        const long long key = Key();
        Insert(cnMst, "PrtyWRate",
               With({{"PrtyWRateId", key},
                     {"NewID", 1},
                     {"PrdId", prdId},
                     {"RateType", partyId > 0 ? "2" : "1"},
                     {"ActId", partyId},
                     {"RateDate", date}},
                    rates));
        return key;
    }

    // A document of the kind with one line of the product; gives its SPId.
    long long Doc(int docId, const kv::Date& date, long long prdId, Cols line, Cols header = {}) {
        const long long sp = Key();
        Insert(cnTrn, "SP",
               With({{"SPId", sp}, {"NewID", 1}, {"OldId", 1}, {"DocId", docId}, {"DocDate", date}}, header));
        Line(sp, prdId, std::move(line));
        return sp;
    }
    void Line(long long sp, long long prdId, Cols line) {
        Insert(cnTrn, "SPDet", With({{"SPDetId", Key()}, {"SPId", sp}, {"PrdId", prdId}}, line));
    }
    // An order of the kind with one line of the product; gives its SPOrdId.
    long long Order(int docId, const kv::Date& date, long long prdId, Cols line, Cols header = {}) {
        const long long ord = Key();
        Insert(cnTrn, "SPOrd",
               With({{"SPOrdId", ord}, {"NewID", 1}, {"OldId", 1}, {"DocId", docId}, {"DocDate", date}},
                    header));
        Insert(cnTrn, "SPOrdDet", With({{"SPOrdDetId", Key()}, {"SPOrdId", ord}, {"PrdId", prdId}}, line));
        return ord;
    }
    void Opening(long long prdId, double qty, double rate, int docId = 85) {
        Insert(cnTrn, "OpStk",
               {{"OpStkId", Key()},
                {"NewID", 1},
                {"OldId", 1},
                {"DocId", docId},
                {"PrdId", prdId},
                {"Qty", qty},
                {"Rate", rate}});
    }
    // A stock movement of the kind.
    void Stock(int docId, const kv::Date& date, long long prdId, double qty) {
        const long long sf1 = Key();
        Insert(cnTrn, "SF1",
               {{"SF1Id", sf1}, {"NewID", 1}, {"OldId", 1}, {"DocId", docId}, {"DocDate", date}});
        Insert(cnTrn, "SF2", {{"SF2Id", Key()}, {"SF1Id", sf1}, {"PrdId", prdId}, {"Qty", qty}});
    }
    // The kinds the weighted average replays, as (DocId, class) in order.
    void Choose(const std::vector<std::pair<int, const char*>>& kinds) {
        for (const auto& [docId, type] : kinds)
            Insert(cnSet, "WTRateDocSet",
                   {{"WTRateDocSetID", Key()}, {"DocId", docId}, {"ERPDocType", type}});
    }

    long long next = 1000;
};
