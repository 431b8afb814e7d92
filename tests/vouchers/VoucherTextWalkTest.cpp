// A saved journal voucher printed as a cashier prints it on the dot-matrix
// forms: Print, the printer in text mode, Ok; the voucher kind's text layout
// chooses the 5 x 6 or the 8 x 6 form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/Forms.h"
#include "document/voucher/RptVoucherWP.h"
#include "platform/print/PrintSystem.h"
#include "shell/MDIKest.h"
#include "tests/vouchers/VoucherCompany.h"
#include "vouchers/frmJVWP.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

const fs::path kWalk = fs::path(KV_SOURCE_DIR) / "tests" / "printing" / "walk";

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sales of the printing path are caught here instead of reaching a device: the print system
// installed for the test reports no printers and appends each raw job, as queue name and bytes, to
// jobs.
class VoucherTextWalk : public VoucherCompany {
protected:
    VoucherTextWalk() {
        app::RegisterTextPrints();
        system_.installedPrinters = [] { return std::vector<std::string>{}; };
        // The bytes are read while the job is being sent, so jobs keeps its own copy even if a
        // later print writes the same file again.
        system_.sendRaw = [this](const fs::path& file, const std::string& queue) {
            jobs.emplace_back(queue, Bytes(file));
        };
        // Both hooks are set before the system is put in force. Because scoped_ is declared after
        // system_, it is destroyed first, while system_ still exists.
        scoped_.emplace(system_);
        Ctx().strLocFldr.clear();
        Ctx().strCompName = "Shree Metals & Alloys";
        Ctx().strCompAdd1 = "Gat 112, Chakan";
        Ctx().strCompAdd2 = "MIDC Phase II";
        Ctx().strCompCity = "Pune";
        Ctx().strCompZip = "410501";
        Ctx().strCompState = "Maharashtra";
        Ctx().strCompPhone = "020-27654321";
        co.exec(
            "F1.sdb",
            "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (1, 69, 'JV', 1, 1)");
    }
    void TextLayout(const std::string& name) {
        // The row of the previous round has to go first: both rounds insert the key 900 for the
        // same document, and one layout row must remain.
        co.exec(TestCompany::kSet, "DELETE FROM PrnFrmt WHERE OldId = 2 AND DocId = 69");
        co.exec(
            TestCompany::kSet,
            "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName, RptHdng) VALUES (900, ?, 2, 69, "
            "?, '')",
            {Ctx().intNewId, name});
    }
    // A difference is a non-fatal failure, so the loop still tries the other layout. The bytes
    // received are written under the golden name plus ".actual" for comparison.
    void Expect(const std::string& got, const char* golden) {
        if (got != Bytes(kWalk / golden)) {
            std::ofstream(fs::path(KV_BINARY_DIR) / (std::string(golden) + ".actual"), std::ios::binary)
                << got;
            ADD_FAILURE() << golden << " differs; what was printed is beside the test program";
        }
    }

    std::vector<std::pair<std::string, std::string>> jobs;

private:
    print::PrintSystem system_;
    std::optional<print::ScopedPrintSystem> scoped_;
};

TEST_F(VoucherTextWalk, AJournalPrintsOnTheFormOfItsTextLayout) {
    vouchers::Voucher v = Jv(bank, "2", {Line(rent, 60), Line(wages, 40)});
    Save(v);
    const long key = v.head.key;
    // Counted after the save and compared at the end, so a print that adds or removes File2 rows
    // fails the test.
    const long rows = co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File2");
    co.user.menu(*MainWindow().Menu("mnuJV2"));
    auto& f = Get<frmJVWP>("frmJVWP");
    co.user.type(f.txtDocNo(1), "1");
    co.user.press(vbKeyReturn);
    // Without this the prints below could be of a voucher other than the one just saved.
    ASSERT_EQ(f.lngFile1Id, key);

    struct Case {
        const char *layout, *golden, *file;
    };
    for (const Case& c :
         {Case{"9", "RptJVWP5.prn", "RptJVWP5.txt"}, Case{"8", "RptJVWP.prn", "RptJVWP.txt"}}) {
        TextLayout(c.layout);
        jobs.clear();
        // The answers are registered before the button is clicked, because the dialog is opened
        // and closed within that click.
        co.dialogs.onModal("RptVoucherWP", [&](Form& w) {
            auto& d = dynamic_cast<RptVoucherWP&>(w);
            co.user.click(d.output.optPrinter);
            co.user.click(d.optTextMode);
            co.user.click(d.cmdOk);
            co.user.click(d.cmdClose);
        });
        co.user.click(f.cmdVchr(4));
        ASSERT_EQ(jobs.size(), 1u) << c.layout;
        EXPECT_EQ(jobs[0].first, "");
        Expect(jobs[0].second, c.golden);
        // The text file left in the local folder must hold the same bytes as the job that was
        // sent.
        EXPECT_EQ(Bytes(fs::path(Ctx().strLocFldr) / c.file), jobs[0].second);
    }
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File2"), rows);
}

}  // namespace
