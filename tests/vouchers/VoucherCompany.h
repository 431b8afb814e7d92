/*
 * Fixture for the receipt and voucher tests: it builds a voucher in memory, takes it through plan,
 * gather and save, loads it back and counts rows in the transaction file. The accounts come from
 * the member initializers at the bottom, and the constructor body then gives them the codes that
 * look-ups use. Tests follow the order Jv, Save, Load, because the save fills in the key that Load
 * needs.
 */
#pragma once
// A company with a bank, two expense accounts, two parties and a person under
// an account, and journal vouchers made as the window makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "billwise/BillwiseForms.h"
#include "document/core/DocContext.h"
#include "document/voucher/Voucher.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "vouchers/VouchersForms.h"

class VoucherCompany : public testing_support::InArea<RegisterVouchersForms, RegisterBillwiseForms> {
protected:
    VoucherCompany() {
        co.dialogs.clearBoxes();
        // The members below are initialized before this body runs, so the person already refers to
        // group 40; this row supplies the group and its PERS type.
        co.exec(
            TestCompany::kMst,
            "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, OldId, NewID, ActGrpExt) "
            "VALUES (40, 'Persons', 'PERS', 'PERS', 0, 1, '0')");
        int n = 0;
        // Codes follow the order of this list: bank is C1, rent C2, and so on to loans, C7.
        for (long id : {bank, rent, wages, party, party2, person, loans})
            co.exec(TestCompany::kMst, "UPDATE ActMst SET ActUsrCode1 = ? WHERE ActId = ?",
                    {std::string("C") + std::to_string(++n), id});
    }

    static kv::Date Day(int month, int day) { return kv::Date::FromYmd(2024, month, day); }

    // The header takes the side given by effect, "1" debit or "2" credit, and the lines take the
    // other. The header has to be an existing account because its group is read from the masters,
    // and the lines have to be in place before the total is taken.
    vouchers::Voucher Jv(long header, const std::string& effect, std::vector<vouchers::VoucherLine> lines,
                         const std::string& prefix = "J", long no = 1) {
        vouchers::Voucher v;
        v.head.docId = vouchers::kJournalVoucher;
        v.head.docPref = prefix;
        v.head.docNo = no;
        v.head.docDate = Day(5, 10);
        v.actId = header;
        v.grpId = static_cast<long>(
            co.value(TestCompany::kMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {header}).ToLong());
        v.effect = effect;
        v.lines = std::move(lines);
        v.amount = vouchers::VoucherTotal(v);
        return v;
    }
    // The under-account is 0 and the group type empty; a load brings the type back filled, such as
    // "EXPN" for rent.
    static vouchers::VoucherLine Line(long act, double amount) { return {act, 0, "", amount}; }

    // Saves as the window does, every adjustment accepted as listed.
    void Save(vouchers::Voucher& v, int* asked = nullptr) {
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        auto steps = vouchers::PlanBillWise(files, scope, v);
        billwise::Gather(files.cnMst, files.cnTrn, steps, [&](const billwise::Listing& l) {
            if (asked) ++*asked;
            return std::optional<billwise::AdjResult>(l);
        });
        // Writes the key and the final number back into v, and the tests query by them.
        vouchers::SaveVoucher(files, scope, v, steps);
    }
    // Reports a missing voucher as a failure, then carries on with an empty one.
    vouchers::Voucher Load(long key) {
        auto v = vouchers::LoadVoucher(document::CurrentDocFiles(), key);
        EXPECT_TRUE(v);
        return v ? *v : vouchers::Voucher{};
    }
    long long Count(const std::string& sql, db::Params p = {}) { return co.count(TestCompany::kTrn, sql, p); }

    // The second argument is the account's group, and it decides how an account is treated: banks
    // and expenses bring no bill-wise steps, parties and the person do.
    long bank = co.addAccount("State Bank", 3);
    long rent = co.addAccount("Rent", 8);
    long wages = co.addAccount("Wages", 9);
    long party = co.addAccount("Ravi Traders");
    long party2 = co.addAccount("Mohan Steels", 5);
    long person = co.addAccount("Suresh", 40);
    long loans = co.addAccount("Staff Loans", 14);
};
