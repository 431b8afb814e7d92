// The data utilities while another program works on the same company files:
// a second process (kv_second_desk) saves, generates or holds the write lock
// while the utility runs. Nothing is lost or half-written either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "admin/BackupRestore.h"
#include "admin/DbUpgrade.h"
#include "admin/StockRates.h"
#include "admin/YearGeneration.h"
#include "admin/frmData.h"
#include "admin/frmDelDat.h"
#include "platform/base/Text.h"
#include "platform/db/Files.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/admin/YearCompany.h"
#include "tests/support/TempFolder.h"

using namespace ui;

namespace {

// The other program: started with its action, it opens its connections,
// says "ready" and waits for go() before it works.
class SecondDesk {
public:
    SecondDesk(const std::filesystem::path& folder, const std::string& action, const std::string& arg = "") {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            const std::string f = folder.string();
            ::execl(KV_SECOND_DESK, KV_SECOND_DESK, f.c_str(), action.c_str(), arg.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toDesk_ = in[1];
        fromDesk_ = ::fdopen(out[0], "r");
        EXPECT_EQ(line(), "ready");
    }
    ~SecondDesk() { wait(); }

    void go() {
        if (toDesk_ < 0) return;
        (void)!::write(toDesk_, "go\n", 3);
        ::close(toDesk_);
        toDesk_ = -1;
    }
    // Its exit code; what it printed goes to the test's output.
    int wait() {
        go();
        if (pid_ <= 0) return status_;
        for (std::string l = line(); !l.empty(); l = line()) std::printf("second desk: %s\n", l.c_str());
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = 0;
        if (fromDesk_) std::fclose(fromDesk_);
        fromDesk_ = nullptr;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }

private:
    std::string line() {
        char buf[512];
        if (!fromDesk_ || !std::fgets(buf, sizeof buf, fromDesk_)) return {};
        std::string s(buf);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }

    pid_t pid_ = 0;
    int toDesk_ = -1;
    FILE* fromDesk_ = nullptr;
    int status_ = -1;
};

class TwoDesks : public YearCompany {};

// Two programs generate the same next year at once: one row, one file, and
// no part file left of the one that lost.
TEST_F(TwoDesks, GeneratingTheSameYearAtOnceLeavesOneYear) {
    const long party = co.addAccount("Steel Traders", 5);
    OpBal(party, 300);
    SecondDesk other(co.folder.path(), "generate");
    other.go();
    admin::Generated ours;
    try {
        ours = admin::GenerateYear(admin::ContextCarrySource(), Ctx().cnSys,
                                   {.from = Day(2025, 4, 1),
                                    .to = Day(2026, 3, 31),
                                    .carryBalances = true,
                                    .carryStock = true,
                                    .carryLinks = true},
                                   {.keepExisting = [] { return false; }});
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    const int theirs = other.wait();
    EXPECT_TRUE(ours.ok() != (theirs == 0))
        << "exactly one generates: ours " << ours.ok() << ", theirs " << theirs;
    const std::string next =
        "SELECT DbName FROM OldMst WHERE NewId = 1 AND substr(OldFrDt, 1, 10) = '2025-04-01'";
    EXPECT_EQ(Count(kSys, "SELECT COUNT(*) FROM (" + next + ")"), 1);
    const std::string name = co.value(kSys, next).ToString();
    // The folder's files and the database files of it (on the server its
    // schemas), each name in lower case with '_' for a dot, as the server keeps it.
    const auto kept = [](const std::filesystem::path& file) {
        std::string name = kv::ToLower(file.filename().string());
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    };
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(co.folder.path())) names.insert(kept(e.path()));
    for (const auto& file : db::FolderDatabases(co.folder.path())) names.insert(kept(file));
    const auto ends = [](const std::string& name, const std::string& end) {
        return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    int years = 0, parts = 0;
    for (const std::string& f : names) {
        if (f.rfind("t1", 0) == 0 && f != kept(kTrn) && ends(f, "_sdb")) ++years;
        if (ends(f, "_part")) ++parts;
    }
    EXPECT_EQ(years, 1);
    EXPECT_EQ(parts, 0);
    EXPECT_DOUBLE_EQ(co.value(name, "SELECT OpAmt FROM OpBal WHERE ActId = ?", {party}).ToDouble(), 300);
}

// Bills saved by another program while the database update runs: each bill
// stays whole, its stock entry and its voucher kept.
TEST_F(TwoDesks, BillsSavedDuringTheDatabaseUpdateStayWhole) {
    constexpr int kBills = 40;
    SecondDesk other(co.folder.path(), "bills", std::to_string(kBills));
    other.go();
    for (int run = 0; run < 3; ++run) RunDbUpgrade();
    EXPECT_EQ(other.wait(), 0);
    RunDbUpgrade();
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM SP WHERE DocId = 165 AND DocNo > 9000"), kBills);
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM SPDet d JOIN SP p ON p.SPId = d.SPId WHERE p.DocNo > 9000"),
              kBills);
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM SF2 d JOIN SF1 h ON h.SF1Id = d.SF1Id WHERE h.DocNo > 9000"),
              kBills);
    EXPECT_EQ(
        Count(kTrn,
              "SELECT COUNT(*) FROM File2 d JOIN File1 h ON h.File1Id = d.File1Id WHERE h.DocNo > 9000"),
        kBills);
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM MdlsDefM"), 2 * kBills);
}

// Backups taken while another program adds products and bills each at once:
// every backup is one moment of the folder, so each bill line's product is in
// the backup's masters; the desk's saves wait for the copy and none fails.
TEST_F(TwoDesks, BackupsTakenWhileADeskBillsNewProductsAreOneMomentEach) {
    if (db::UsesServer()) GTEST_SKIP() << "the server's backup is one snapshot of the server";
    constexpr int kProducts = 400;
    SecondDesk other(co.folder.path(), "products", std::to_string(kProducts));
    other.go();
    const auto ids = [](const std::filesystem::path& file, const char* sql) {
        std::set<long> found;
        db::Connection cn;
        cn.Open(file);
        db::Recordset rs;
        for (rs.Open(cn, sql); !rs.Eof(); rs.MoveNext()) found.insert(static_cast<long>(rs[0].ToLong()));
        return found;
    };
    std::size_t linesSeen = 0;
    for (int backup = 1; backup <= 10; ++backup) {
        testing_support::TempFolder target;
        ASSERT_NO_THROW(admin::BackUpData(co.folder.path(), target.path()));
        const std::set<long> products = ids(target / "M1.sdb", "SELECT PrdId FROM PrdMst");
        const std::set<long> billed =
            ids(target / "T11.sdb",
                "SELECT d.PrdId FROM SPDet d JOIN SP p ON p.SPId = d.SPId WHERE p.DocNo > 9000");
        std::vector<long> missing;
        std::set_difference(billed.begin(), billed.end(), products.begin(), products.end(),
                            std::back_inserter(missing));
        EXPECT_TRUE(missing.empty()) << "backup " << backup << ": " << missing.size()
                                     << " billed products not in its masters";
        linesSeen += billed.size();
    }
    EXPECT_EQ(other.wait(), 0);
    EXPECT_GT(linesSeen, 0u) << "no backup was taken while the desk billed";
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM SP WHERE DocId = 165 AND DocNo > 9000"), kProducts);
}

// A receipt saved by another program while the rates are rebuilt lands before
// or after the rebuild's commit, never inside it; the next rebuild has its rate.
TEST_F(TwoDesks, AReceiptSavedDuringTheRebuildHasItsRateAfterTheNext) {
    const long product = co.addProduct("Copper Rod");
    for (int d = 0; d < 100; ++d) Moved(125, Day(2024, 4, 1).AddDays(d), product, 5, 60 + d % 7);
    WorkingContext& c = Ctx();
    const auto rebuild = [&c] {
        admin::RebuildWeightedRates(c.cnTrn, c.intNewId, admin::RebuildLines(c.cnTrn, c.cnDatSet, 1, 1));
    };
    const long other = co.addProduct("Brass Rod");
    SecondDesk desk(co.folder.path(), "receipt", std::to_string(other));
    desk.go();
    rebuild();
    EXPECT_EQ(desk.wait(), 0);
    rebuild();
    EXPECT_GT(Count(kTrn, "SELECT COUNT(*) FROM WTRate WHERE PrdId = ?", {other}), 0);
    EXPECT_GT(Count(kTrn, "SELECT COUNT(*) FROM WTRate WHERE PrdId = ?", {product}), 0);
}

// Another program holding the year file's write lock: the deletion deletes
// nothing and says so in one box, the window left open.
TEST_F(TwoDesks, AnotherProgramsLockDeletesNothing) {
    Moved(125, Day(2024, 5, 1), co.addProduct("Bolt"), 4, 6);
    frmDelDat& f = co.open<frmDelDat>();
    user.click(f.optTrn);
    SecondDesk other(co.folder.path(), "hold");
    Ctx().cnTrn.SetBusyTimeout(50);
    co.dialogs.onEveryBox([](const MsgBoxRequest&) {});  // the lock is meant to be there
    co.expectMsgContaining("Are you sure you want to delete data?", vbYes);
    co.expectMsgContaining("Someone else on network is working on same bill OR same data.");
    user.click(f.cmdYes);
    EXPECT_EQ(other.wait(), 0);
    EXPECT_EQ(Count(kTrn, "SELECT COUNT(*) FROM SF1"), 1);
    EXPECT_TRUE(f.Loaded());
}

}  // namespace
