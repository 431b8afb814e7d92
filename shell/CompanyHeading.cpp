#include "shell/CompanyHeading.h"

#include "platform/db/Recordset.h"

using namespace ui;

CompanyHeadingForm::CompanyHeadingForm(std::string name) : Form(std::move(name)) {}

const std::vector<const char*>& CompanyHeadingForm::HeadingColumns() {
    static const std::vector<const char*> columns = {
        "NewName", "NewSName", "NewAdd1", "NewAdd2",   "NewCity",   "NewZip",    "NewState", "NewPhone",
        "NewFax",  "NewEmail", "NewURL",  "NewROAdd1", "NewROAdd2", "NewROCity", "NewROZip", "ECCNo",
        "ExRegNo", "ExRange",  "ExDiv",   "ExComm",    "CSTNo",     "SSTNo"};
    return columns;
}

std::vector<TextBox*> CompanyHeadingForm::Boxes() {
    return {&txtName,    &txtSName,   &txtAdd1,  &txtAdd2,   &txtCity,   &txtZip,    &txtState, &txtPhone,
            &txtFax,     &txtEmail,   &txtURL,   &txtROAdd1, &txtROAdd2, &txtROCity, &txtROZip, &txtECCNo,
            &txtExRegNo, &txtExRange, &txtExDiv, &txtExComm, &txtCSTNo,  &txtSSTNo};
}

db::Params CompanyHeadingForm::HeadingValues() {
    db::Params values;
    for (TextBox* box : Boxes()) values.emplace_back(box->Text());
    return values;
}

void CompanyHeadingForm::ShowHeading(db::Recordset& rs) {
    const auto boxes = Boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetText(rs[HeadingColumns()[i]].ToString());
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
    for (auto& node : more) column.children.push_back(std::move(node));
    return column;
}
