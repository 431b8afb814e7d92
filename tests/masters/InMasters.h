#pragma once
// A company with its masters' windows registered, the super user logged in,
// and the helpers the master tests share.
#include <gtest/gtest.h>

#include <string>

#include "masters/MastersForms.h"
#include "platform/db/Files.h"
#include "platform/ui/Ui.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/support/InArea.h"

class InMasters : public testing_support::InArea<RegisterMastersForms> {
protected:
    static constexpr const char* kEditPassword = "Edit#Delete1";

    InMasters() { co.exec(kSys, "Update NewMst set EdtDelPass = ?", {HashPassword(kEditPassword)}); }

    // The next edit/delete password asked is answered with this text.
    void AnswerPassword(const std::string& typed = kEditPassword) {
        dialogs.onModal("frmEdtDelPass", [this, typed](ui::Form& f) {
            auto& d = dynamic_cast<frmEdtDelPass&>(f);
            user.type(d.txtPassword, typed);
            user.click(d.cmdOK);
        });
    }

    // An earlier financial year of the company, 2003-04, with a year file of
    // its own made from the template.
    std::string AddEarlierYear(const std::string& dbName = "T12.sdb") {
        co.exec(kSys,
                "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values (2, 1, '2003-04-01', "
                "'2004-03-31', ?)",
                {dbName});
        db::CopyDatabase(co.path("ZQDATF.MDB"), co.path(dbName));
        return dbName;
    }
};
