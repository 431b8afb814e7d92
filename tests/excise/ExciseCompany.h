/*
 * Gives the excise tests a company to work on and short ways to put rows straight into Ex1 and
 * PLA, past the save code and its checks. The seeded rows carry the year ids of the working
 * context, the same ones Year() hands out, so both describe one financial year. The constructor
 * runs before that of a derived fixture, which can therefore rely on bank being set.
 */
#pragma once
// A company with the excise windows registered, a bank account with a code,
// and the seeds of the excise records.
#include <gtest/gtest.h>

#include <string>

#include "document/core/DocContext.h"
#include "excise/ExciseForms.h"
#include "excise/ExciseOpenings.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

class ExciseCompany : public testing_support::InArea<RegisterExciseForms> {
protected:
    ExciseCompany() {
        co.dialogs.clearBoxes();
        bank = co.addAccount("State Bank", 3);
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'SBI' WHERE ActId = ?", {bank});
    }

    static kv::Date Day(int month, int day, int year = 2024) { return kv::Date::FromYmd(year, month, day); }
    excise::ExciseYear Year() const {
        return {.newId = Ctx().intNewId, .oldId = Ctx().intOldId, .locId = 0, .yearStart = Ctx().dtYrFr};
    }
    void Ex1(long id, int docId, const kv::Date& d, double ex, const std::string& isPay, double et = 0,
             double he = 0) {
        co.exec(
            kTrn,
            "INSERT INTO Ex1 (Ex1Id, NewId, OldId, ExDocId, ExDocDate, ExAmt, ETAmt, HEAmt, IsPay) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, Ctx().intNewId, Ctx().intOldId, docId, d, ex, et, he, isPay});
    }
    // The credit comes before the debit, and neither cess column is filled.
    void Pla(long id, const kv::Date& d, double crEx, double drEx) {
        co.exec(kTrn,
                "INSERT INTO PLA (PLAId, NewId, OldId, PLADate, CrAmtEX, DrAmtEX) VALUES (?, ?, ?, ?, ?, ?)",
                {id, Ctx().intNewId, Ctx().intOldId, d, crEx, drEx});
    }

    long bank = 0;
};
