#pragma once
// Creating a company with its first financial year and its files.
#include "shell/CompanyHeading.h"

class frmCompInfo : public CompanyHeadingForm {
public:
    frmCompInfo();

    KV_CONTROL(ui::Label, lblFrom, "Period From");
    KV_CONTROL(ui::DatePicker, dtpFinDate);
    KV_CONTROL(ui::Label, lblTo, "To");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::CommandButton, cmdsave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdclose, "C&lose");

    // The first year proposed for a new company on the given day.
    static void DefaultPeriod(kv::Date today, kv::Date& from, kv::Date& to);
    // The last day a year starting on start may end on.
    static kv::Date LatestEnd(kv::Date start);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    bool PeriodIsValid();
    void cmdsave_Click();
    bool Save();
};
