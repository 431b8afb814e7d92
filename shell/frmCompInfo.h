#pragma once
// Creating a company with its first financial year and its files.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmCompInfo : public ui::Form {
public:
    frmCompInfo();

    ui::Label lblName{this, "lblName", "Name"};
    ui::TextBox txtName{this, "txtName"};
    ui::Label lblSName{this, "lblSName", "Short Name"};
    ui::TextBox txtSName{this, "txtSName"};
    ui::Label lblAdd{this, "lblAdd", "Address"};
    ui::TextBox txtAdd1{this, "txtAdd1"};
    ui::TextBox txtAdd2{this, "txtAdd2"};
    ui::Label lblCity{this, "lblCity", "City"};
    ui::TextBox txtCity{this, "txtCity"};
    ui::Label lblZip{this, "lblZip", "Pin Code"};
    ui::TextBox txtZip{this, "txtZip"};
    ui::Label lblState{this, "lblState", "State"};
    ui::TextBox txtState{this, "txtState"};
    ui::Label lblPhone{this, "lblPhone", "Phone"};
    ui::TextBox txtPhone{this, "txtPhone"};
    ui::Label lblFax{this, "lblFax", "Fax"};
    ui::TextBox txtFax{this, "txtFax"};
    ui::Label lblEmail{this, "lblEmail", "Email"};
    ui::TextBox txtEmail{this, "txtEmail"};
    ui::Label lblURL{this, "lblURL", "URL"};
    ui::TextBox txtURL{this, "txtURL"};
    ui::Label lblROAdd{this, "lblROAdd", "Registered Office Address"};
    ui::TextBox txtROAdd1{this, "txtROAdd1"};
    ui::TextBox txtROAdd2{this, "txtROAdd2"};
    ui::Label lblROCity{this, "lblROCity", "City"};
    ui::TextBox txtROCity{this, "txtROCity"};
    ui::Label lblROZip{this, "lblROZip", "Pin Code"};
    ui::TextBox txtROZip{this, "txtROZip"};
    ui::Label lblECCNo{this, "lblECCNo", "ECC No."};
    ui::TextBox txtECCNo{this, "txtECCNo"};
    ui::Label lblExRegNo{this, "lblExRegNo", "Excise Reg No"};
    ui::TextBox txtExRegNo{this, "txtExRegNo"};
    ui::Label lblExRange{this, "lblExRange", "Excise Range"};
    ui::TextBox txtExRange{this, "txtExRange"};
    ui::Label lblExDiv{this, "lblExDiv", "Excise Division"};
    ui::TextBox txtExDiv{this, "txtExDiv"};
    ui::Label lblExComm{this, "lblExComm", "Excise Commisionarate"};
    ui::TextBox txtExComm{this, "txtExComm"};
    ui::Label lblCSTNo{this, "lblCSTNo", "CST No."};
    ui::TextBox txtCSTNo{this, "txtCSTNo"};
    ui::Label lblSSTNo{this, "lblSSTNo", "LST No."};
    ui::TextBox txtSSTNo{this, "txtSSTNo"};
    ui::Label lblFrom{this, "lblFrom", "Period From"};
    ui::DatePicker dtpFinDate{this, "dtpFinDate"};
    ui::Label lblTo{this, "lblTo", "To"};
    ui::DatePicker DTPToDt{this, "DTPToDt"};
    ui::CommandButton cmdsave{this, "cmdsave", "&Save"};
    ui::CommandButton cmdclose{this, "cmdclose", "C&lose"};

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
