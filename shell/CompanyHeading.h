#pragma once
// The boxes of a company's heading, shared by the windows that create and edit
// a company, with the NewMst column of each.
#include <vector>

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"

namespace db {
class Recordset;
}

class CompanyHeadingForm : public ui::Form {
public:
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

    // The heading columns of NewMst, in the order of HeadingValues.
    static const std::vector<const char*>& HeadingColumns();
    // The boxes' texts as typed.
    db::Params HeadingValues();
    // Fills the boxes from a NewMst row (null as empty).
    void ShowHeading(db::Recordset& rs);

protected:
    explicit CompanyHeadingForm(std::string name);
    // The heading's rows of the window's layout, followed by the window's own.
    ui::layout::Node HeadingLayout(std::vector<ui::layout::Node> more);

private:
    std::vector<ui::TextBox*> Boxes();
};
