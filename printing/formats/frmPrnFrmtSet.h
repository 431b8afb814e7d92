#pragma once
// "Print Format Setting": the printer, orientation, margins, page range and
// the fonts of a report's five parts, kept per report key; the tax report
// views open it by name and leave the key at 0.
#include <array>

#include "platform/ui/Ui.h"
#include "printing/formats/ReportPrintSettings.h"

class frmPrnFrmtSet : public ui::Form {
public:
    frmPrnFrmtSet();

    // The report key of the settings row.
    long intOptTypePub = 0;

    KV_CONTROL(ui::Frame, frPrinter, "Printer Setting");
    KV_CONTROL(ui::Label, lblPrnName, "Printer Name :");
    KV_CONTROL(ui::ComboBox, cmbPrnName);
    KV_CONTROL(ui::Frame, frOrientation, "Paper Orentation");
    KV_CONTROL(ui::OptionButton, optPortait, "&Portait");
    KV_CONTROL(ui::OptionButton, optLandScape, "&Landscape");
    KV_CONTROL(ui::Frame, frMargin, "Paper Margin");
    KV_CONTROL(ui::Label, lblTopMargin, "Top Margin :");
    KV_CONTROL(ui::TextBox, txtTopMargin);
    KV_CONTROL(ui::Label, lblBotMargin, "Left Margin :");
    KV_CONTROL(ui::TextBox, txtBotMargin);
    KV_CONTROL(ui::Frame, frPage, "Page Range");
    KV_CONTROL(ui::Label, lblFrPg, "From :");
    KV_CONTROL(ui::TextBox, txtFrPg);
    KV_CONTROL(ui::Label, lblToPg, "To :");
    KV_CONTROL(ui::TextBox, txtToPg);
    // One frame per part of the report, in the order of printing::FontPart.
    ui::ControlArray<ui::Frame> frFont{this, "frFont", printing::kFontParts};
    ui::ControlArray<ui::CommandButton> cmdFont{this, "cmdFont", printing::kFontParts};
    ui::ControlArray<ui::Label> lblFntName{this, "lblFntName", printing::kFontParts};
    ui::ControlArray<ui::Label> lblFntSize{this, "lblFntSize", printing::kFontParts};
    ui::ControlArray<ui::Label> lblFntBold{this, "lblFntBold", printing::kFontParts};
    ui::ControlArray<ui::Label> lblFntItalic{this, "lblFntItalic", printing::kFontParts};
    KV_CONTROL(ui::CommonDialog, CD);
    KV_CONTROL(ui::CommandButton, cmdOk, "&OK");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void PopCombo();
    void DispInfo();
    void ShowFont(int part);
    void cmdFont_Click(int part);
    void cmdOk_Click();

    std::array<printing::FontSetting, printing::kFontParts> fonts_;
};
