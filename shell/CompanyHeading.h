/*
 * Gives a window the labelled text boxes of a company's heading and the means to fill and read
 * them as one CompanyHeading. A derived window builds its layout through HeadingLayout, adding its
 * own rows, then calls ShowHeading to fill the boxes and Heading to collect them. The boxes
 * themselves hold the state: no copy of the heading is kept here, and nothing is checked or
 * written to the database.
 */
#pragma once
// The boxes of a company's heading, shared by the windows that create and edit
// a company.
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"
#include "shell/Company.h"

class CompanyHeadingForm : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblName, "Name");
    KV_CONTROL(ui::TextBox, txtName);
    KV_CONTROL(ui::Label, lblSName, "Short Name");
    KV_CONTROL(ui::TextBox, txtSName);
    // This label serves both address boxes; the second stands in a row without a label. The
    // registered office address does the same.
    KV_CONTROL(ui::Label, lblAdd, "Address");
    KV_CONTROL(ui::TextBox, txtAdd1);
    KV_CONTROL(ui::TextBox, txtAdd2);
    KV_CONTROL(ui::Label, lblCity, "City");
    KV_CONTROL(ui::TextBox, txtCity);
    KV_CONTROL(ui::Label, lblZip, "Pin Code");
    KV_CONTROL(ui::TextBox, txtZip);
    KV_CONTROL(ui::Label, lblState, "State");
    KV_CONTROL(ui::TextBox, txtState);
    KV_CONTROL(ui::Label, lblPhone, "Phone");
    KV_CONTROL(ui::TextBox, txtPhone);
    KV_CONTROL(ui::Label, lblFax, "Fax");
    KV_CONTROL(ui::TextBox, txtFax);
    KV_CONTROL(ui::Label, lblEmail, "Email");
    KV_CONTROL(ui::TextBox, txtEmail);
    KV_CONTROL(ui::Label, lblURL, "URL");
    KV_CONTROL(ui::TextBox, txtURL);
    KV_CONTROL(ui::Label, lblROAdd, "Registered Office Address");
    KV_CONTROL(ui::TextBox, txtROAdd1);
    KV_CONTROL(ui::TextBox, txtROAdd2);
    KV_CONTROL(ui::Label, lblROCity, "City");
    KV_CONTROL(ui::TextBox, txtROCity);
    KV_CONTROL(ui::Label, lblROZip, "Pin Code");
    KV_CONTROL(ui::TextBox, txtROZip);
    KV_CONTROL(ui::Label, lblECCNo, "ECC No.");
    KV_CONTROL(ui::TextBox, txtECCNo);
    KV_CONTROL(ui::Label, lblExRegNo, "Excise Reg No");
    KV_CONTROL(ui::TextBox, txtExRegNo);
    KV_CONTROL(ui::Label, lblExRange, "Excise Range");
    KV_CONTROL(ui::TextBox, txtExRange);
    KV_CONTROL(ui::Label, lblExDiv, "Excise Division");
    KV_CONTROL(ui::TextBox, txtExDiv);
    KV_CONTROL(ui::Label, lblExComm, "Excise Commisionarate");
    KV_CONTROL(ui::TextBox, txtExComm);
    KV_CONTROL(ui::Label, lblCSTNo, "CST No.");
    KV_CONTROL(ui::TextBox, txtCSTNo);
    // The caption reads LST, but the box fills the heading's SSTNo field.
    KV_CONTROL(ui::Label, lblSSTNo, "LST No.");
    KV_CONTROL(ui::TextBox, txtSSTNo);

    // The boxes' texts as typed.
    CompanyHeading Heading();
    // Replaces the text of every box; an empty field clears its box, so nothing typed before
    // remains.
    void ShowHeading(const CompanyHeading& heading);

protected:
    // Protected, so the heading boxes exist only as part of a derived window, which passes its own
    // form name.
    explicit CompanyHeadingForm(std::string name);
    // The heading's rows of the window's layout, followed by the window's own.
    ui::layout::Node HeadingLayout(std::vector<ui::layout::Node> more);

private:
    // The box of each heading field, in the order of CompanyHeadingColumns.
    std::vector<ui::TextBox*> Boxes();
};
