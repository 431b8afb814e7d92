#pragma once
// A company of the program with the sales windows registered, a party, a
// product and helpers for gathered bills.
#include <gtest/gtest.h>

#include <string>

#include "masters/MastersForms.h"
#include "platform/db/Recordset.h"
#include "sales/SalesBill.h"
#include "sales/SalesForms.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

class InSales : public testing_support::InArea<RegisterMastersForms, RegisterSalesForms> {
protected:
    static kv::Date Day(int year, int month, int day) { return kv::Date::FromYmd(year, month, day); }

    // A line of the grid with the cells a save reads.
    static sales::SalesLine Line(int srNo, long prdId, double qty, double rate, double factor = 0) {
        using namespace sales::col;
        sales::SalesLine l;
        l.srNo = srNo;
        l.prdId = prdId;
        l.qty = qty;
        l.rate = rate;
        l.unitFactor = factor;
        l.amount = qty * (factor > 0 ? rate / factor : rate);
        return l;
    }

    sales::SalesBill Bill(int docId, const std::string& prefix, long docNo) const {
        sales::SalesBill b;
        b.head.docId = docId;
        b.head.docPref = prefix;
        b.head.docNo = docNo;
        b.head.docDate = Day(2024, 4, 10);
        b.head.partyId = party;
        b.partyGroupId = 4;
        return b;
    }

    long long Count(const std::string& file, const std::string& sql, const db::Params& params = {}) {
        return co.count(file, sql, params);
    }

    static constexpr const char* kClashText =
        "Someone else on network is working on same bill OR same data. Please save this bill after some "
        "time. ";
    // Another desk holds the file's write lock until the clash notice shows;
    // ours waits for no lock.
    void AnotherDeskHolds(const std::string& file, db::Connection& ours) {
        otherDesk.Open(co.path(file));
        otherDesk.BeginTrans();
        ours.SetBusyTimeout(0);
        co.dialogs.onEveryBox([this](const ui::MsgBoxRequest& box) {
            if (box.Prompt == kClashText && otherDesk.TransLevel() > 0) otherDesk.RollbackTrans();
        });
    }

    long party = co.addAccount("ACME TRADERS");
    long product = co.addProduct("Steel Tubes");
    db::Connection otherDesk;
};
