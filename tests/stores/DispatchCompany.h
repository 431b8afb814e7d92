#pragma once
// The stores' company with a customer, departments, stock moved in and
// dispatches of the sale, issue and processing kinds written as saved rows.
#include <algorithm>
#include <string>
#include <vector>

#include "stores/Dispatch.h"
#include "stores/DispatchSeries.h"
#include "tests/stores/StoresCompany.h"

class DispatchCompany : public StoresCompany {
protected:
    DispatchCompany() {
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'C1' WHERE ActId = ?", {customer});
        co.exec(kMst,
                "INSERT INTO DeptMst (DeptId, NewId, LocId, DeptCode, DeptName) VALUES (1, ?, 0, 'D1', "
                "'Assembly'), (2, ?, 0, 'D2', 'Paint Shop')",
                {Ctx().intNewId, Ctx().intNewId});
    }

    // Stock moved by a stock header of the kind: 1 brings it in, 128 takes it out.
    long Move(int docId, long prdId, double qty, const kv::Date& date) {
        const long sf1 = next_++;
        co.exec(kTrn,
                "INSERT INTO SF1 (SF1Id, NewID, OldId, SttsId, DocId, DocDate) VALUES (?, ?, ?, '1', ?, ?)",
                {sf1, Ctx().intNewId, Ctx().intOldId, docId, date});
        co.exec(kTrn, "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (?, ?, 1, ?, ?)",
                {next_++, sf1, prdId, qty});
        return sf1;
    }

    // A saved dispatch of the kind with one line (qty at rate 10) per product given.
    long Dispatched(long key, int docId, const std::string& prefix, long no, std::vector<long> products = {},
                    double qty = 5) {
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, BillNo, PONo, "
                "SttsId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'INV-3', 'SO-8', '1')",
                {key, prefix, no, Ctx().intNewId, Ctx().intOldId, docId, Day(6, 10),
                 docId == stores::kIssueToDept ? 2L : customer});
        int sr = 0;
        for (long prd : products)
            co.exec(
                kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, PrdExt3, RgEntNo) VALUES "
                "(?, ?, ?, ?, ?, ?, 10, 'fragile', 'worn')",
                {key * 10 + ++sr, key, sr, prd, qty, nos});
        return key;
    }

    void Tick(std::vector<int> kinds) {
        std::vector<stores::SeriesTick> ticks;
        for (const auto& box : stores::kSeriesBoxes)
            ticks.push_back({box.docId, std::find(kinds.begin(), kinds.end(), box.docId) != kinds.end()});
        stores::SaveSeries(Ctx().cnSet, Ctx().intNewId, ticks);
    }
    // NewRes1 with the stock control at 8 and the rate source at 18; SysSet's Set1.
    void Options(char stockControl, char rateSource = '5', const std::string& set1 = "") {
        std::string res1(40, '0');
        res1[7] = stockControl;
        res1[17] = rateSource;
        co.exec(kSys, "UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?", {res1, Ctx().intNewId});
        co.exec(kSet, "DELETE FROM SysSet WHERE NewId = ?", {Ctx().intNewId});
        if (!set1.empty())
            co.exec(kSet, "INSERT INTO SysSet (SysSetId, NewId, Set1) VALUES (1, ?, ?)",
                    {Ctx().intNewId, set1});
    }

    long customer = co.addAccount("Ravi Traders", 4);

private:
    long next_ = 500;
};
