/*
 * Gives the order tests a small company to work on and short ways to write rows into it. The
 * accounts, the unit and the products are created by the member initialisers, and the constructor
 * then adds codes, terms and excisable goods using their keys. Order, Extra, Set1 and SeedSo12
 * write their rows with plain SQL, past the saving code, so a test can choose its own keys,
 * numbers and odd states. Tests then read through files() and scope(), which follow the current
 * working context that the inserted NewID and OldId also come from.
 */
#pragma once
// A company with a customer, an employee, an income account, products with
// codes, units, terms and excisable goods, and sales orders written as saved rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/core/DocContext.h"
#include "orders/SalesOrder.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

// The registers are handed on to InArea unchanged. The base depends on them, so its members are
// not found by bare name in this template; the using line and the three constants below bring them
// into reach.
template <auto... Registers>
class OrdersCompanyOf : public testing_support::InArea<Registers...> {
protected:
    using Base = testing_support::InArea<Registers...>;
    using Base::co;
    static constexpr const char* kMst = Base::kMst;
    static constexpr const char* kTrn = Base::kTrn;
    static constexpr const char* kSet = Base::kSet;

    // By the time this body runs, the members at the end of the class have been initialised, so
    // acme, ravi, interest and rod already hold their keys.
    OrdersCompanyOf() {
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'AC1' WHERE ActId = ?", {acme});
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'RV' WHERE ActId = ?", {ravi});
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'INC' WHERE ActId = ?", {interest});
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'BR' WHERE PrdId = ?", {rod});
        co.exec(kMst, "INSERT INTO TermMst (TermId, TermName) VALUES (1, 'Delivery'), (2, 'Payment')");
        co.exec(kMst, "INSERT INTO ExGood (ExGoodId, ExGoodName) VALUES (3, 'Copper Wire')");
    }

    // Fixes the year at 2024, so tests give only month and day.
    static kv::Date Day(int month, int day) { return kv::Date::FromYmd(2024, month, day); }
    // The current files and scope are asked for on each call and not kept, so a change of the
    // working context shows in the next call.
    document::DocFiles files() const { return document::CurrentDocFiles(); }
    document::DocScope scope() const { return document::CurrentDocScope(); }

    // A saved order of the kind with one line of the rod, or none.
    long Order(long key, const std::string& prefix, long no, int docId = orders::kSalesOrder, int oldId = 0,
               bool withLine = true) {
        // The day comes from the key and stays within 1 to 28: key 5 gives 6 May, key 28 gives 1
        // May. An oldId of 0 stands for the current one.
        co.exec(kTrn,
                "INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, SttsId, "
                "OrdType, OrdIsOpen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1', '1', '2')",
                {key, prefix, no, Ctx().intNewId, oldId ? oldId : Ctx().intOldId, docId,
                 Day(5, static_cast<int>(key % 28) + 1), acme});
        if (withLine)
            co.exec(kTrn,
                    "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, UnitId, Rate) "
                    "VALUES (?, ?, 1, ?, 10, ?, 5)",
                    {key * 10, key, rod, nos});
        return key;
    }
    // The id alone decides what is replaced, so one id cannot serve two kinds of document in the
    // same test: the later call wins.
    void Extra(long id, const std::string& name, const std::string& valid, int docId = orders::kSalesOrder) {
        // The test's own field in place of a delivered one under its key.
        co.exec(kMst, "DELETE FROM SpFldMst WHERE SPFldId = ?", {id});
        co.exec(kMst,
                "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, SpFldValid) "
                "VALUES (?, ?, '2', ?, ?, ?)",
                {id, Ctx().intNewId, docId, name, valid});
    }
    // The document's id also serves as the row's key, so 161 sorts before 165 whichever was
    // written first.
    void Set1(int docId, const std::string& set1) {
        co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (?, ?, ?, ?)",
                {docId, Ctx().intNewId, docId, set1});
    }

    // SO/12: an open line and a priced one, two terms (the second's term since
    // deleted), two extra values, type SC, built from links, with a sales bill
    // of key 12 holding extra values of its own.
    long SeedSo12() {
        // The definitions come with the order, so that its extra values have names and valid codes
        // to be loaded with.
        Extra(1, "Delivery Place", "1");
        Extra(2, "Tolerance", "3");
        co.exec(
            kTrn,
            "INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, GrpId, CNTId, "
            "IdMark1, IdMark2, OrdType, EffDate, ETRate, ETVal, DocAmt, DocRmk, SttsId, OrdIsOpen, Ext1, "
            "ChptNo, ExGoodsId) VALUES (12, 'SO/', 12, ?, ?, 1, ?, ?, 4, ?, 'Job A', 'Red', '2', ?, 2, "
            "3.5, 1234, 'urgent', '2', '2', '7408', '7408 ', 3)",
            {Ctx().intNewId, Ctx().intOldId, Day(6, 3), acme, ravi, Day(6, 10)});
        co.exec(
            kTrn,
            "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, UnitId, Rate, Add1Rate, Add1Val, "
            "Disc1Rate, Disc1Val, EDRate, EDVal, PrdExt3, STax1Rate, STax1Val) VALUES "
            "(121, 12, 1, ?, -1, ?, 50, 0, 0, 0, 0, 16, 0, '1', 4, 0), "
            "(122, 12, 2, ?, 4, 0, 25, 1, 2, 10, 10, 8, 7.2, '2', 2, 1.99)",
            {rod, nos, nut});
        // Row 5 is inserted before row 4, so a test can tell key order from insertion order.
        co.exec(kTrn,
                "INSERT INTO SPOrdTerm (SPOrdTermId, SPOrdId, TermId, TermVal) VALUES (5, 12, 2, '30 days'), "
                "(4, 12, 9, 'old wording')");
        // The third value hangs on the same key 12 but has document type '1', as the bill does;
        // only the type separates the two.
        co.exec(kTrn,
                "INSERT INTO SpFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal) VALUES "
                "(1, 12, '2', 1, 'Pune'), (2, 12, '2', 2, '5'), (3, 12, '1', 1, 'Bill place')");
        // The bill repeats the order's key, prefix and number in its own table, so a lookup that
        // mixes the two tables would find the wrong document.
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate) VALUES (12, 'SO/', 12, "
                "?, ?, "
                "161, ?)",
                {Ctx().intNewId, Ctx().intOldId, Day(6, 4)});
        co.exec(kTrn, "INSERT INTO LnkTrn1 (LnkTrn1Id, DocType, TrnId) VALUES (8, '1', 12), (9, '2', 12)");
        return 12;
    }

    // Members are initialised in the order they are declared. The unit must stay above the
    // products, whose creation takes its key.
    long acme = co.addAccount("ACME TRADERS", 4);
    long ravi = co.addAccount("Ravi Stores", 4);
    long worker = co.addAccount("Mohan Lal", 22);
    long interest = co.addAccount("Interest Received", 10);
    long nos = co.addUnit("Nos");
    long rod = co.addProduct("Brass Rod", nos);
    long nut = co.addProduct("Steel Nut", nos);
};

using OrdersCompany = OrdersCompanyOf<>;
