// Leaves a program folder as a user has it after the first start: the super
// user's password given and one company with its first year. The program's own
// start and windows do the work, headless, with a user's answers scripted here.
//   kv_bench_prepare FOLDER
// Exits non-zero, saying why, when a window asks anything unexpected.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/StartProgram.h"
#include "data/DeliveredFiles.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Ui.h"
#include "shell/WorkingContext.h"
#include "shell/frmCompInfo.h"
#include "shell/frmSuperUserPwd.h"

namespace {

// Nobody logs in to a benchmark's folder: the password is thrown away.
std::string RandomPassword() {
    static const char kChars[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device rd;
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    std::string s;
    for (int i = 0; i < 20; ++i) s += kChars[pick(rd)];
    return s;
}

bool Type(ui::Control& box, const std::string& text) {
    return ui::input::Focus(box) && ui::input::Type(text);
}

class ScriptedUser : public ui::Platform {
public:
    std::vector<std::string> problems;

    int MsgBox(const ui::MsgBoxRequest& r) override {
        problems.push_back("message box \"" + r.Title + "\": " + r.Prompt);
        return r.Buttons == ui::vbYesNo ? ui::vbNo : r.Buttons == ui::vbOKOnly ? ui::vbOK : ui::vbCancel;
    }
    bool InputBox(const ui::InputBoxRequest& r, std::string&) override {
        problems.push_back("input box: " + r.Prompt);
        return false;
    }
    bool CommonDialog(ui::CommonDialogRequest& r) override {
        problems.push_back("common dialog: " + r.DialogTitle);
        return false;
    }
    void RunModal(ui::Form& form) override {
        if (auto* pwd = dynamic_cast<frmSuperUserPwd*>(&form)) {
            const std::string password = RandomPassword();
            if (!Type(pwd->txtPassword, password) || !Type(pwd->txtConfirm, password) ||
                !ui::input::Click(pwd->cmdOK))
                problems.push_back("the super user's password could not be typed");
        } else {
            problems.push_back("window \"" + form.Caption() + "\"");
        }
        if (form.Loaded() && form.Visible() && !form.Unload(ui::vbFormControlMenu)) form.Hide();
    }
};

long long Count(const std::filesystem::path& file, const std::string& sql) {
    db::Connection cn;
    cn.Open(file);
    db::Recordset rs;
    rs.Open(cn, sql);
    return rs[0].ToLong();
}

int Prepare(const std::filesystem::path& folder) {
    data::EnsureDeliveredFiles(folder);
    ScriptedUser user;
    ui::SetPlatform(&user);
    app::StartProgram(folder);
    // With no company yet the main window opens the company window.
    if (ui::Ended() || !ui::IsFormRegistered("frmCompInfo")) user.problems.push_back("the program ended");
    if (user.problems.empty()) {
        auto& f = ui::Get<frmCompInfo>("frmCompInfo");
        if (!f.Visible() || !Type(f.txtName, "Bench Traders") || !ui::input::Click(f.cmdsave))
            user.problems.push_back("the company window could not be filled in");
    }
    app::EndProgram();
    ui::ResetForms();
    ui::SetPlatform(nullptr);

    const auto sys = folder / "ZQSYSDB.MDB";
    if (Count(sys, "Select Count(*) from NewMst") != 1 || Count(sys, "Select Count(*) from OldMst") != 1)
        user.problems.push_back("the folder does not hold one company with one year");
    for (const auto& p : user.problems) std::fprintf(stderr, "kv_bench_prepare: %s\n", p.c_str());
    return user.problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv_bench_prepare FOLDER\n");
        return 2;
    }
    try {
        return Prepare(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_bench_prepare: %s\n", e.what());
        return 1;
    }
}
