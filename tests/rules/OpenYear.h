#pragma once
#include "platform/base/Date.h"
#include "shell/WorkingContext.h"
#include "tests/rules/CompanyFiles.h"
#include "tests/support/ScriptedDialogs.h"

// Fresh company files with company 1 and its year from 1 April 2024 open in
// the working context, and scripted boxes.
class OpenYear : public CompanyFiles {
protected:
    void SetUp() override {
        CompanyFiles::SetUp();
        ResetContext(folder.path());
        Ctx().intNewId = 1;
        Ctx().intOldId = 1;
        Ctx().dtYrFr = kv::Date::FromYmd(2024, 4, 1);
        Ctx().dtYrTo = kv::Date::FromYmd(2025, 3, 31);
    }
    void TearDown() override { ResetContext(); }

    static kv::Date Day(int month, int day) {
        return kv::Date::FromYmd(month >= 4 ? 2024 : 2025, month, day);
    }

    testing_support::ScriptedDialogs dialogs;
};
