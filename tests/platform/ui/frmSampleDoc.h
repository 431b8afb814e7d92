#pragma once
// A document window written the way the system's document windows are: a
// header, a line grid whose cells are typed through the grid's editors, and a
// footer total. The window only maps its controls to and from the document
// struct; the amounts are the document unit's.
#include <string>

#include "SampleDoc.h"
#include "platform/ui/Ui.h"

class frmSampleDoc : public ui::Form {
public:
    frmSampleDoc();

    // The grid's columns.
    enum { colSr, colPrd, colQty, colRate, colAmt, colDel, colCount };

    KV_CONTROL(ui::Label, lblDocNo, "Bill &No");
    KV_CONTROL(ui::TextBox, txtDocNo);
    KV_CONTROL(ui::Label, lblDate, "&Date");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblParty, "&Party");
    KV_CONTROL(ui::TextBox, txtParty);
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, cboPrd);
    KV_CONTROL(ui::DatePicker, dtpGrid);
    KV_CONTROL(ui::Label, lblTotalCap, "Total");
    KV_CONTROL(ui::Label, lblTotal);
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

    // The document the window shows, and the window showing a document.
    SampleDoc Doc() const;
    void ShowDoc(const SampleDoc& doc);

    SampleDoc saved;  // what Save handed on
    int intCancels = 0;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void Fg_KeyPress(int& KeyAscii);
    void Prd_Validate(std::string& text, bool& Cancel);
    void Prd_Write(int row, const std::string& text);
    void Qty_Validate(std::string& text, bool& Cancel);
    void Rate_Validate(std::string& text, bool& Cancel);
    void WriteAndTotal(int row, int col, const std::string& text);
    void ShowTotals();
    void cmdSave_Click();
};
