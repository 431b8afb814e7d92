/*
 * Writes rows straight into the open year's databases with SQL, generates the next year from them
 * and opens the result. The offer helpers form a chain: LinkDef returns the key that Offer needs,
 * and Offer returns the key that Offered needs. NextYear works on what has been seeded by then, so
 * seeding comes first, and Target then opens the database whose name the generation returned. Keys
 * come from counters kept in the fixture, so repeated calls get fresh ones.
 */
#pragma once
// A company of the program whose open year (1 Apr 2024 - 31 Mar 2025) is
// seeded with opening balances, stock and link offers for the year windows.
#include <gtest/gtest.h>

#include <string>

#include "admin/AdminForms.h"
#include "admin/YearCarries.h"
#include "admin/YearGeneration.h"
#include "platform/base/Date.h"
#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

class YearCompany : public testing_support::InArea<RegisterAdminForms> {
protected:
    static kv::Date Day(int year, int month, int day) { return kv::Date::FromYmd(year, month, day); }

    // Dated on the first day of the open year, with the amount stored sign and all. A second call
    // for the same account adds another row instead of changing the first.
    void OpBal(long actId, double amount) {
        co.exec(
            kTrn,
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, OpAmt) VALUES "
            "(?, 1, 1, '1', '', 0, ?, ?, ?)",
            {++opBalId, Day(2024, 4, 1), actId, amount});
    }
    // The new key doubles as SrNo. A braced list is evaluated from left to right, so the second
    // opStkId already holds the raised value: the first call writes 101 in both places.
    void OpStk(long prdId, double qty, double rate, int docId = 85) {
        co.exec(
            kTrn,
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, SrNo, PrdId, Qty, Rate) VALUES (?, 1, 1, ?, ?, "
            "?, ?, ?)",
            {++opStkId, docId, opStkId, prdId, qty, rate});
    }
    // A stock line of a document kind; with a rate, also its SP line.
    void Moved(int docId, const kv::Date& d, long prdId, double qty, double rate = -1) {
        // One key serves the header and the line in both table pairs, which is what ties them
        // together.
        ++docKey;
        co.exec(kTrn,
                "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, SttsId) VALUES (?, 1, 1, ?, ?, '1')",
                {docKey, docId, d});
        co.exec(kTrn, "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, Rate) VALUES (?, ?, 1, ?, ?, ?)",
                {docKey, docKey, prdId, qty, rate < 0 ? 0 : rate});
        // A negative rate stops here, with the stock line stored at rate 0. A rate of exactly 0
        // goes on and writes the SP pair too.
        if (rate < 0) return;
        co.exec(kTrn, "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocNo) VALUES (?, 1, 1, ?, ?, ?)",
                {docKey, docId, d, docKey});
        co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (?, ?, 1, ?, ?, ?)",
                {docKey, docKey, prdId, qty, rate});
    }
    long LinkDef(const std::string& name) {
        co.exec(kMst, "INSERT INTO AgQDef (AgQDefId, NewId, LinkName) VALUES (?, 1, ?)", {++defId, name});
        return defId;
    }
    // An offer of a base document (class "SO", key trnId) dated d.
    long Offer(long def, long trnId, const kv::Date& d, long docNo, int oldId = 1) {
        // DocAmt stays 100 whatever lines Offered adds later; oldId files the offer under another
        // year.
        co.exec(
            kTrn,
            "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo, "
            "DocDate, ActId, DocAmt) VALUES (?, 1, ?, ?, 'SO', ?, 5, 'SO', ?, ?, 40, 100)",
            {++offerId, oldId, def, trnId, docNo, d});
        return offerId;
    }
    void Offered(long offer, long prdId, double qty, double rate, int srNo) {
        co.exec(kTrn,
                "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty, Rate, Amt, LnkNew2Ext) VALUES "
                "(?, ?, "
                "?, ?, ?, ?, ?, 'x')",
                {++offerLine, offer, srNo, prdId, qty, rate, qty * rate});
    }
    // A document dated d drawing qty of the product from the base trnId.
    void Drawn(long def, long trnId, const std::string& docType, const kv::Date& d, long prdId, double qty) {
        // The same key is used at all three levels. The middle row names the base by docType and
        // trnId, the pair that Offer also records.
        ++drawId;
        co.exec(kTrn,
                "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocDate) VALUES (?, 1, 1, ?, ?)",
                {drawId, def, d});
        co.exec(kTrn,
                "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId) VALUES "
                "(?, ?, "
                "1, 1, ?, ?, ?)",
                {drawId, drawId, def, docType, trnId});
        co.exec(kTrn,
                "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty) VALUES (?, ?, ?, 1, "
                "?, ?)",
                {drawId, drawId, drawId, prdId, qty});
    }

    // The next year (1 Apr 2025 - 31 Mar 2026), generated with nothing carried.
    admin::Generated NextYear(admin::GeneratePlan plan = {}) {
        // Only the start date is tested, so a plan that sets from must set to as well. Carry flags
        // given by the caller are kept.
        if (plan.from == kv::Date()) plan.from = Day(2025, 4, 1), plan.to = Day(2026, 3, 31);
        db::Connection sys;
        sys.Open(co.path(kSys));
        return admin::GenerateYear(admin::ContextCarrySource(), sys, plan, hooks);
    }
    admin::CarryTarget Target(const admin::Generated& g) {
        admin::CarryTarget t;
        t.cn.Open(co.path(g.dbName));
        t.oldId = g.oldId;
        return t;
    }
    long long Count(const std::string& file, const std::string& sql, const db::Params& p = {}) {
        return co.count(file, sql, p);
    }

    // Handed to GenerateYear by NextYear, so a test has to set them before that call.
    admin::GenerateHooks hooks;
    long opBalId = 100, opStkId = 100, docKey = 100, defId = 0, offerId = 100, offerLine = 100, drawId = 100;
};
