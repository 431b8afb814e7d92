// Another desk on the same program folder, as a process of its own, for the
// tests that run a data utility while a second program works on the files:
//   kv_second_desk FOLDER generate    the next year of company 1 with every carry
//   kv_second_desk FOLDER bills N     N sales bills, each saved whole in its own transaction
//   kv_second_desk FOLDER products N  N new products, each then billed, each in its own transaction
//   kv_second_desk FOLDER receipt P   a receipt note of product P
//   kv_second_desk FOLDER hold        holds the year file's write lock until told to go
// It writes "ready" once its connections are open, and waits for a line on
// stdin before it starts. Exit code 0 when its work was done, 3 when refused,
// 1 on a failure (printed).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <tuple>

#include <unistd.h>

#include "admin/YearGeneration.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Files.h"
#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"

namespace fs = std::filesystem;

namespace {

const kv::Date kYearFrom = kv::Date::FromYmd(2024, 4, 1), kYearTo = kv::Date::FromYmd(2025, 3, 31);

void Ready() {
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
}

// A sales bill as its save writes it in one transaction: the document with a
// line, its stock entry, its voucher with a line, and the cross-references.
void SaveBill(db::Connection& cn, int n, long prdId = 1) {
    db::Transaction t(cn);
    const long sp = db::NextKey(cn, "SP", "SPId"), det = db::NextKey(cn, "SPDet", "SPDetId");
    const long sf1 = db::NextKey(cn, "SF1", "SF1Id"), sf2 = db::NextKey(cn, "SF2", "SF2Id");
    const long f1 = db::NextKey(cn, "File1", "File1Id"), f2 = db::NextKey(cn, "File2", "File2Id");
    const long m = db::NextKeys(cn, "MdlsDefM", "MdlDefMId", 2);
    const kv::Date day = kYearFrom.AddDays(n % 300);
    cn.Execute(
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocNo, DocDate, Act1Id, SttsId) VALUES (?, 1, 1, 165, "
        "?, ?, 1, '1')",
        {sp, 9000 + n, day});
    cn.Execute("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (?, ?, 1, ?, 2, 50)",
               {det, sp, prdId});
    cn.Execute(
        "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocNo, DocDate, SttsId) VALUES (?, 1, 1, 165, ?, ?, "
        "'1')",
        {sf1, 9000 + n, day});
    cn.Execute("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, Rate) VALUES (?, ?, 1, 1, 2, 50)",
               {sf2, sf1});
    cn.Execute(
        "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocNo, DocDate, ActId, SttsId) VALUES (?, 1, 1, "
        "'165', ?, ?, 1, '1')",
        {f1, 9000 + n, day});
    cn.Execute("INSERT INTO File2 (File2Id, File1Id, ActId) VALUES (?, ?, 1)", {f2, f1});
    for (const auto& [key, engine, entry] : {std::tuple{m, 2, sf1}, std::tuple{m + 1, 1, f1}})
        cn.Execute(
            "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (?, 19, ?, ?, "
            "?)",
            {key, sp, engine, entry});
    t.Commit();
}

int Run(const fs::path& folder, const std::string& action, const std::string& arg) {
    WorkingContext& c = Ctx();
    c.strAppPath = folder;
    db::Connection trn;
    trn.Open(folder / "T11.sdb");
    if (action == "generate") {
        admin::CarrySource src{.newId = 1, .oldId = 1, .yrFr = kYearFrom, .yrTo = kYearTo, .sttsId = "1"};
        src.cnMst.Open(folder / "M1.sdb");
        src.cnTrn = trn;
        // A desk's work file is its own.
        const fs::path work = fs::temp_directory_path() / ("kv-second-desk-" + std::to_string(::getpid()));
        db::CopyDatabase(folder / "DataWork.mdb", work);
        src.cnWork.Open(work);
        db::Connection sys;
        sys.Open(folder / "ZQSYSDB.MDB");
        Ready();
        const auto g = admin::GenerateYear(src, sys,
                                           {.from = kYearTo.AddDays(1),
                                            .to = kYearTo.AddDays(365),
                                            .carryBalances = true,
                                            .carryStock = true,
                                            .carryLinks = true},
                                           {.keepExisting = [] { return false; }});
        src.cnWork.Close();
        db::RemoveDatabase(work);
        return g.ok() ? 0 : 3;
    }
    if (action == "bills") {
        Ready();
        for (int n = 1; n <= std::stoi(arg); ++n) {
            SaveBill(trn, n);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    }
    if (action == "products") {
        db::Connection mst;
        mst.Open(folder / "M1.sdb");
        Ready();
        for (int n = 1; n <= std::stoi(arg); ++n) {
            long prd = 0;
            {
                db::Transaction t(mst);
                prd = db::NextKey(mst, "PrdMst", "PrdId");
                mst.Execute(
                    "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, PrdExt1) "
                    "VALUES "
                    "(?, 1, ?, '', 0, 1, '')",
                    {prd, "Desk product " + std::to_string(n)});
                t.Commit();
            }
            SaveBill(trn, n, prd);
        }
        return 0;
    }
    if (action == "receipt") {
        Ready();
        db::Transaction t(trn);
        const long sf1 = db::NextKey(trn, "SF1", "SF1Id"), sf2 = db::NextKey(trn, "SF2", "SF2Id");
        trn.Execute(
            "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocNo, DocDate, SttsId) VALUES (?, 1, 1, 125, "
            "?, ?, '1')",
            {sf1, sf1, kYearFrom.AddDays(200)});
        trn.Execute("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, Rate) VALUES (?, ?, 1, ?, 10, 77)",
                    {sf2, sf1, std::stol(arg)});
        t.Commit();
        return 0;
    }
    if (action == "hold") {
        db::Transaction t(trn);  // the write lock, taken at once
        Ready();
        return 0;
    }
    std::cerr << "unknown action " << action << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    try {
        return Run(argv[1], argv[2], argc > 3 ? argv[3] : "");
    } catch (const db::Error& e) {
        std::cout << "failed: " << e.description() << std::endl;
    } catch (const std::exception& e) {
        std::cout << "failed: " << e.what() << std::endl;
    }
    return 1;
}
