#pragma once
#include "platform/base/Date.h"
#include "tests/rules/InCompany.h"

// The fixture's company 1 with its year from 1 April 2024 open, and its
// scripted boxes.
class OpenYear : public InCompany {
protected:
    void SetUp() override { dialogs.clearBoxes(); }  // the login's welcome is no box of the rules
    static kv::Date Day(int month, int day) {
        return kv::Date::FromYmd(month >= 4 ? 2024 : 2025, month, day);
    }
};
