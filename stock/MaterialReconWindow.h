/*
 * Declares the criteria window for a material reconciliation report: in house or one party, detail
 * or summary, a group choice for the output and for the input material, and a date range. The
 * group choices come as pairs of lists, a main group and its sub group, and ChosenKey turns a
 * list's entry into a key.
 */
#pragma once
// "Material Reconciliation": the goods received from a party for processing,
// or the company's own production, set against the material it consumed.
#include "masters/CriteriaWindow.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "stock/MaterialRecon.h"

class rptMR : public CriteriaWindow {
public:
    rptMR();

    KV_CONTROL(ui::Frame, fraParty, "Parties");
    KV_CONTROL(ui::OptionButton, optInHouse, "&In house");
    KV_CONTROL(ui::OptionButton, optParty, "P&arty");
    KV_CONTROL(ui::ComboBox, CboParty);
    KV_CONTROL(ui::Frame, fraType, "Report Type");
    KV_CONTROL(ui::OptionButton, optDet, "Detail");
    KV_CONTROL(ui::OptionButton, OptSum, "Summary");
    // Output and input material have separate pairs of lists. The controls whose names end in In
    // belong to the input material, the ones without it to the output.
    KV_CONTROL(ui::Frame, fraOutGrp, "Product Main Group / Sub Group for Output material");
    KV_CONTROL(ui::Label, lblMnGrp, "Maing Group");
    KV_CONTROL(ui::ComboBox, cmbMnGrp);
    KV_CONTROL(ui::Label, lblSubGrp, "Sub Group");
    KV_CONTROL(ui::ComboBox, cmbSubGrp);
    KV_CONTROL(ui::Frame, fraInGrp, "Product Main Group / Sub Group for Intput material");
    KV_CONTROL(ui::Label, lblMnGrpIn, "Maing Group");
    KV_CONTROL(ui::ComboBox, cmbMnGrpIn);
    KV_CONTROL(ui::Label, lblSubGrpIn, "Sub Group");
    KV_CONTROL(ui::ComboBox, cmbSubGrpIn);
    KV_CONTROL(ui::Label, lblFrom, "From date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblTo, "To date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::ProgressBar, Pg);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    // Held by value, so the report control lives exactly as long as the window.
    report::ReportControl cr;

protected:
    void Form_Load() override;

private:
    void ModeChanged();
    // The main list is taken as const and the sub list is the one to change. Both come as
    // arguments, so the routine is not tied to one of the two pairs.
    void FillSubGroups(const ui::ComboBox& main, ui::ComboBox& sub);
    // The chosen entry's key; 0 for none or the "All" entry.
    static std::int64_t ChosenKey(const ui::ComboBox& list);
    void cmdOk_Click();
};
