// The excise debit entry's unit: its checks, numbering, the line and PLA row
// a save writes, an edit, a delete, and two desks saving at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "excise/DebitEntry.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/ExciseRows.h"
#include "rules/rows/Rows.h"
#include "tests/excise/ExciseCompany.h"

namespace {

// The tests start from one entry that passes the checks and change just the fields they are about.
// A save writes the key, the PLA row's id and the number really taken back into the entry, so the
// same object serves for the lookups that follow.
class DebitEntries : public ExciseCompany {
protected:
    excise::DebitEntry Entry(const std::string& prefix, long no) {
        excise::DebitEntry e;
        e.head.docPref = prefix;
        e.head.docNo = no;
        e.head.docDate = Day(5, 5);
        // The spaces are deliberate: the line must keep them and the PLA row must drop them.
        e.frDocPref = " INV ";
        e.toDocPref = "INV";
        e.frDocNo = 1;
        e.toDocNo = 9;
        e.frDate = Day(4, 1);
        e.toDate = Day(4, 30);
        // Duty, education cess and higher education cess, in that order. The PLA amounts differ
        // from these and from each other, so a value stored under the wrong head would show.
        e.excise = {100, 2, 1};
        e.pla = {60, 1.2, 0.6};
        return e;
    }
    void Save(excise::DebitEntry& e) { excise::SaveDebitEntry(Ctx().cnTrn, document::CurrentDocScope(), e); }
    long Next(const std::string& prefix) {
        return excise::NextDebitEntryNo(Ctx().cnTrn, Ctx().intNewId, Ctx().intOldId, prefix);
    }
};

TEST_F(DebitEntries, ChecksInOrder) {
    const auto with = [&](auto change) {
        excise::DebitEntry e = Entry("DE", 1);
        change(e);
        const auto r = excise::CheckDebitEntry(e);
        return r ? r->text : std::string("passes");
    };
    // Breaks two fields at once, so the text returned proves which check comes first: with both
    // the document number and the From number at 0, the document number is reported.
    EXPECT_EQ(with([](auto& e) { e.head.docNo = 0, e.frDocNo = 0; }), "Please enter the document number.");
    EXPECT_EQ(with([](auto& e) { e.frDocNo = 0, e.toDocNo = 0; }), "Please enter the From document number.");
    EXPECT_EQ(with([](auto& e) { e.toDocNo = 0, e.excise.ex = 0; }), "Please enter the To document number.");
    EXPECT_EQ(with([](auto& e) { e.excise = {}; }), "Please enter the Excise Duty.");
    EXPECT_EQ(with([](auto& e) { e.excise.et = 0; }), "Please enter the Education Cess.");
    EXPECT_EQ(with([](auto& e) { e.excise.he = 0; }),
              "Please enter the Secondary & Higher Secondary Education Cess.");
    // PLA amounts may all be 0; negative amounts pass.
    EXPECT_EQ(with([](auto& e) { e.pla = {}, e.excise.ex = -5; }), "passes");
}

TEST_F(DebitEntries, SaveWritesTheLineAndItsPlaDebit) {
    EXPECT_EQ(Next(""), 1);
    excise::DebitEntry e = Entry(" de ", 1);
    // An entry without PLA amounts still gets its PLA row, holding zeros.
    e.pla = {};
    Save(e);
    const auto line = rows::Load<rows::Ex1>(Ctx().cnTrn, e.head.key);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->ExDocId, 226);
    EXPECT_EQ(line->ExDocPref, " de ");
    EXPECT_EQ(line->DocType, "SALE");
    EXPECT_EQ(line->FrDocPref, " INV ");
    EXPECT_DOUBLE_EQ(line->HEAmt, 1);
    const auto pla = rows::Load<rows::PLA>(Ctx().cnTrn, e.plaId);
    ASSERT_TRUE(pla);
    EXPECT_EQ(pla->Ex1Id, e.head.key);
    EXPECT_EQ(pla->FrDocPref, "INV");  // trimmed in the PLA alone
    EXPECT_EQ(pla->PLASrNo, 0);
    EXPECT_EQ(pla->DocType, "SALE");
    EXPECT_DOUBLE_EQ(pla->DrAmtEX + pla->DrAmtET + pla->DrAmtHe + pla->CrAmtEX, 0);

    // " de " and "DE" are one series; a taken number gives way to the next.
    EXPECT_EQ(Next("DE"), 2);
    // The stored prefix comes back exactly as it was typed, spaces and lower case included.
    EXPECT_EQ(excise::DefaultDebitPrefix(Ctx().cnTrn, Ctx().intNewId, Ctx().intOldId), " de ");
    // Asks for number 1, which " de " already holds in the same series, so the save moves it to 2
    // and reports that in head.docNo.
    excise::DebitEntry again = Entry("DE", 1);
    Save(again);
    EXPECT_EQ(again.head.docNo, 2);
    EXPECT_EQ(excise::FindDebitEntry(Ctx().cnTrn, Ctx().intNewId, Ctx().intOldId, "de", 2), again.head.key);
}

TEST_F(DebitEntries, EditKeepsKeysAndNumberAndSavedUnchangedWritesTheSameRows) {
    excise::DebitEntry e = Entry("DE", 1);
    Save(e);
    // Sets the flag directly in the table, to show further down that saving an edit clears it.
    co.exec(kTrn, "UPDATE Ex1 SET IsPay = '1' WHERE Ex1Id = ?", {e.head.key});
    const auto before = *rows::Load<rows::PLA>(Ctx().cnTrn, e.plaId);

    excise::DebitEntry loaded = *excise::LoadDebitEntry(Ctx().cnTrn, e.head.key);
    EXPECT_DOUBLE_EQ(loaded.pla.ex, 60);  // each head in its own place
    EXPECT_DOUBLE_EQ(loaded.pla.he, 0.6);
    // Neither value may reach the file: the line still reads DE and 1 after the save.
    loaded.head.docPref = "XX";  // an edit keeps prefix and number
    loaded.head.docNo = 7;
    Save(loaded);
    const auto line = *rows::Load<rows::Ex1>(Ctx().cnTrn, e.head.key);
    EXPECT_EQ(line.ExDocPref, "DE");
    EXPECT_EQ(line.ExDocNo, 1);
    EXPECT_EQ(line.IsPay, "");
    EXPECT_EQ(*rows::Load<rows::PLA>(Ctx().cnTrn, e.plaId), before);

    // Whole rows are compared here, so a save that altered even one column of an untouched entry
    // would fail.
    excise::DebitEntry unchanged = *excise::LoadDebitEntry(Ctx().cnTrn, e.head.key);
    Save(unchanged);
    EXPECT_EQ(*rows::Load<rows::Ex1>(Ctx().cnTrn, e.head.key), line);
    EXPECT_EQ(*rows::Load<rows::PLA>(Ctx().cnTrn, e.plaId), before);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM Ex1"), 1);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PLA"), 1);
}

TEST_F(DebitEntries, DeleteTakesBothRowsAndAnEntryGoneMeanwhileIsRefused) {
    excise::DebitEntry e = Entry("DE", 1);
    Save(e);
    // Loaded before the delete, this copy still carries the key of a row that is about to vanish.
    // Saving it must throw and must not bring the entry back as a new one.
    excise::DebitEntry edited = *excise::LoadDebitEntry(Ctx().cnTrn, e.head.key);
    excise::DeleteDebitEntry(Ctx().cnTrn, e.head.key);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM Ex1"), 0);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PLA"), 0);
    EXPECT_THROW(Save(edited), document::DocumentGone);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM Ex1"), 0);
    EXPECT_THROW(excise::DeleteDebitEntry(Ctx().cnTrn, e.head.key), document::DocumentGone);
}

// Two desks save 25 entries each at once: numbers 1 to 50 once each, each line with its PLA row.
TEST_F(DebitEntries, TwoDesksSavingAtOnceNumberEachEntryOnce) {
    // Both desks ask for 1 to 25, so the numbers 26 to 50 can come only from entries that found
    // theirs taken.
    const auto desk = [&](db::Connection& trn) {
        const document::DocScope scope = document::CurrentDocScope();
        for (int i = 0; i < 25; ++i) {
            excise::DebitEntry e = Entry("DE", i + 1);
            // A lock clash submits the same entry again until it goes in; any other database error
            // leaves the loop and fails that desk.
            for (;;) {
                try {
                    excise::SaveDebitEntry(trn, scope, e);
                    break;
                } catch (const db::Error& err) {
                    if (err.kind() != db::ErrorKind::LockClash) throw;
                }
            }
        }
    };
    // The second desk is a real process with a connection it opens itself, because an SQLite
    // connection must not be used across a fork.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            db::Connection trn;
            trn.Open(co.path(kTrn).string());
            trn.SetBusyTimeout(2000);
            desk(trn);
        } catch (...) {
            code = 1;
        }
        // Leaves without running the exit handlers or the destructors of the test state copied
        // from the parent; the code alone tells the parent how the desk fared.
        _exit(code);
    }
    Ctx().cnTrn.SetBusyTimeout(2000);
    // Caught here so that a failure in this desk does not skip the wait for the child below.
    EXPECT_NO_THROW(desk(Ctx().cnTrn));
    int status = 0;
    // Must come before the counts, which need the child's 25 entries to be in the file.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Rows, distinct numbers, lowest and highest: 50 different numbers between 1 and 50 leave no
    // gap and no duplicate.
    EXPECT_EQ(co.value(kTrn,
                       "SELECT count(*) || '/' || count(DISTINCT ExDocNo) || '/' || min(ExDocNo) || '/' || "
                       "max(ExDocNo) FROM Ex1 WHERE ExDocId = 226")
                  .ToString(),
              "50/50/1/50");
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM Ex1 e JOIN PLA p ON p.Ex1Id = e.Ex1Id"), 50);
}

}  // namespace
