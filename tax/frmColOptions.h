#pragma once
// "Customize Coloumns": which columns the tax reports show, one box a switch
// of TaxDetails.
#include <array>
#include <memory>
#include <string>

#include "platform/ui/Ui.h"
#include "tax/TaxColumns.h"

class frmColOptions : public ui::Form {
public:
    frmColOptions();

    // Set by the opener; they keep their values when the window is unloaded.
    static inline std::string strReport;
    static inline int intDecide = 0;

    KV_CONTROL(ui::Frame, frameDetail);
    KV_CONTROL(ui::CheckBox, ChkAll, "Select All");
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");

    // The box of a column of TaxDetails, in the table's order.
    ui::CheckBox& Box(int column) { return *boxes_[static_cast<std::size_t>(column)]; }
    ui::CheckBox& Box(std::string_view column);

protected:
    void Form_Load() override;

private:
    void ChkAll_Click();
    void cmdOk_Click();

    std::array<std::unique_ptr<ui::CheckBox>, tax::kTaxColumnCount> boxes_;
};
