#pragma once
// Bills of material (BOM1 head, BOM2 inputs, BOM3 by-products) of the company
// master file, and the one reader of the bill a product is made by on a day.
// Every line quantity belongs to the head's OpQty of the output.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace db {
class Connection;
}

namespace rows {

struct BOM1 {
    long BOM1Id = 0;
    int NewID = 0;
    std::string DocPref;
    long DocNo = 0;
    std::optional<kv::Date> DocDate;
    long OPPrdId = 0;
    double OpQty = 0;
    int OPUnitId = 0;
    std::string Remark;
    double OPQty1 = 0;
    int OPUnit2Id = 0;
    std::string BOM1Ext2;  // "2": pending reports count the output in its second unit
    double OPQty2 = 0, OPQty3 = 0, OPQty4 = 0, OPQty5 = 0, BOM1Ext1 = 0;
    std::string BOM1Ext3;
    int LocId = 0;

    friend bool operator==(const BOM1&, const BOM1&) = default;
};

// An input: IPQty net, IPQty1 waste, IPQty2 gross.
struct BOM2 {
    long BOM2Id = 0, BOM1Id = 0;
    int SrNo = 0;
    long IPPrdId = 0;
    double IPQty = 0;
    int IPUnitId = 0;
    double Rate = 0, IPQty1 = 0, IPQty2 = 0, IPQty3 = 0, IPQty4 = 0, IPQty5 = 0, BOM2Ext1 = 0;
    std::string BOM2Ext2;
    int Unit2Id = 0;

    friend bool operator==(const BOM2&, const BOM2&) = default;
};

// A by-product: its quantity in BPQty2 (BPQty holds whole numbers only).
struct BOM3 {
    long BOM3Id = 0, BOM1Id = 0;
    int SrNo = 0;
    long BPPrdId = 0;
    long BPQty = 0;
    int BPUnitId = 0;
    double Rate = 0, BPQty1 = 0, BPQty2 = 0, BPQty3 = 0, BPQty4 = 0, BPQty5 = 0, BOM3Ext1 = 0;
    std::string BOM3Ext2;
    int BPUnit2Id = 0;

    friend bool operator==(const BOM3&, const BOM3&) = default;
};

}  // namespace rows

namespace boms {

struct BomBill {
    rows::BOM1 head;
    std::vector<rows::BOM2> inputs;  // by SrNo
};

// The product's bill in force on the day: the newest of the company and
// location dated on or before it that has an input line (the later key on one
// day). Automatic documents, dispatch and reconciliation read bills here.
std::optional<BomBill> BomInForce(const db::Connection& cnMst, int newId, int locId, long prdId,
                                  kv::Date day);

// What an explosion reads of the bill in force of an output.
struct BillLines {
    long bom1Id = 0;
    double opQty = 0;
    struct Input {
        long prdId = 0;
        double ipQty = 0, rate = 0;
    };
    std::vector<Input> inputs;  // by SrNo
};
// The bill BomInForce gives of every output of the company and location at
// once, in two reads: output -> its bill.
std::map<long, BillLines> BillsInForce(const db::Connection& cnMst, int newId, int locId, kv::Date day);

// The bill in force on the day that takes the product as an input: the newest
// of the company dated on or before it (the later key on one day).
std::optional<BomBill> BomWithInput(const db::Connection& cnMst, int newId, long inputPrdId, kv::Date day);

// An input line of a bill with its head: OpQty of output needs IPQty of input.
struct PairLine {
    long bom1Id = 0;
    kv::Date date;
    long output = 0, input = 0;
    double opQty = 0, ipQty = 0;
};
// The first input line (by SrNo) of each dated bill of the company for each of
// the inputs, in one read.
std::vector<PairLine> PairLines(const db::Connection& cnMst, int newId, const std::vector<long>& inputs);
// The same for the bills of the company and location whose output is one of
// the outputs, whatever their inputs, in one read.
std::vector<PairLine> OutputPairLines(const db::Connection& cnMst, int newId, int locId,
                                      const std::vector<long>& outputs);
// The pair's line of its newest bill dated on or before the day (the later
// key on one day); nullptr when there is none.
const PairLine* PairLineOn(const std::vector<PairLine>& lines, long output, long input, const kv::Date& day);

}  // namespace boms
