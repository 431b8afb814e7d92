/*
 * Carries a company's heading between the window's boxes and a CompanyHeading, and arranges the
 * boxes in rows. Reading and showing both walk Boxes() and CompanyHeadingColumns() by the same
 * index, so the two lists must agree in length and order. The layout names its controls directly
 * and does not depend on that order.
 */
#include "shell/CompanyHeading.h"

using namespace ui;

CompanyHeadingForm::CompanyHeadingForm(std::string name) : Form(std::move(name)) {}

std::vector<TextBox*> CompanyHeadingForm::Boxes() {
    // Entry i belongs to column i: index 3 is txtAdd2 for NewAdd2, index 21 is txtSSTNo for SSTNo.
    // Two entries swapped here alone would exchange their texts in the saved row without any
    // error.
    return {&txtName,    &txtSName,   &txtAdd1,  &txtAdd2,   &txtCity,   &txtZip,    &txtState, &txtPhone,
            &txtFax,     &txtEmail,   &txtURL,   &txtROAdd1, &txtROAdd2, &txtROCity, &txtROZip, &txtECCNo,
            &txtExRegNo, &txtExRange, &txtExDiv, &txtExComm, &txtCSTNo,  &txtSSTNo};
}

CompanyHeading CompanyHeadingForm::Heading() {
    CompanyHeading h;
    const auto boxes = Boxes();
    // The number of boxes bounds the loop and the column list is indexed unchecked, so a new box
    // needs its column too.
    for (std::size_t i = 0; i < boxes.size(); ++i) h.*CompanyHeadingColumns()[i].field = boxes[i]->Text();
    return h;
}

void CompanyHeadingForm::ShowHeading(const CompanyHeading& heading) {
    const auto boxes = Boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->SetText(heading.*CompanyHeadingColumns()[i].field);
}

layout::Node CompanyHeadingForm::HeadingLayout(std::vector<layout::Node> more) {
    layout::Node column = layout::Column({
        layout::Field(lblName, txtName),
        layout::Field(lblSName, txtSName),
        layout::Row({layout::Field(lblAdd, txtAdd1)}),
        layout::Row({layout::Item(txtAdd2)}),
        layout::Row({layout::Field(lblCity, txtCity), layout::Field(lblZip, txtZip),
                     layout::Field(lblState, txtState)}),
        layout::Row({layout::Field(lblPhone, txtPhone), layout::Field(lblFax, txtFax)}),
        layout::Row({layout::Field(lblEmail, txtEmail), layout::Field(lblURL, txtURL)}),
        layout::Row({layout::Field(lblROAdd, txtROAdd1)}),
        layout::Row({layout::Item(txtROAdd2)}),
        layout::Row({layout::Field(lblROCity, txtROCity), layout::Field(lblROZip, txtROZip)}),
        layout::Row({layout::Field(lblECCNo, txtECCNo), layout::Field(lblExRegNo, txtExRegNo)}),
        layout::Row({layout::Field(lblExRange, txtExRange), layout::Field(lblExDiv, txtExDiv)}),
        layout::Row({layout::Field(lblExComm, txtExComm)}),
        layout::Row({layout::Field(lblCSTNo, txtCSTNo), layout::Field(lblSSTNo, txtSSTNo)}),
    });
    // The window's own rows join the same column, below the heading, in the order given.
    for (auto& node : more) column.children.push_back(std::move(node));
    return column;
}
