/*
 * Declares the rate window as a DatedSetWindow: the overrides answer the base class for a given
 * day, while the private methods keep the party grid in order.
 */
#pragma once
// A product's rates by effective day: one general row (purchase, sales, MRP,
// abatement) and any number of party lines.
#include "masters/DatedSetWindow.h"

class frmPrdRate : public DatedSetWindow {
public:
    frmPrdRate();

    // The values 0 to 5 are the grid's column numbers and must match the order in which the
    // constructor sets the columns. colActId has to stay last and the others without gaps, because
    // the clearing loops run from colCode to colActId.
    enum { colSr, colCode, colName, colPur, colSal, colActId };

    KV_CONTROL(ui::Label, lblPurRate, "Purchase Rate :");
    KV_CONTROL(ui::TextBox, txtPurRate);
    KV_CONTROL(ui::Label, lblSalRate, "Sales Rate :");
    KV_CONTROL(ui::TextBox, txtSalRate);
    KV_CONTROL(ui::Label, lblMRP, "MRP");
    KV_CONTROL(ui::TextBox, txtMRP);
    KV_CONTROL(ui::Label, lblAbtRate, "Abatment Rate");
    KV_CONTROL(ui::TextBox, txtAbtRate);
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, cmbAct);

protected:
    void Form_Load() override;
    bool HasSet(kv::Date day) override;
    void ShowStored() override;
    void ClearEntry() override;
    void LockEntry(bool locked) override;
    void FocusEntry() override;
    void Store(kv::Date day) override;
    void Remove(kv::Date day) override;
    void Settle() override;
    void DateChanged() override;

private:
    void ClearGrid();
    void Renumber();
    void AddEmptyLineIfFull();
    void SetParty(int row, long actId, const std::string& code, const std::string& name);
    void ClearParty(int row);
    void WriteRate(int row, int col, const std::string& text);

    long found_ = 0;  // the party the last check found
};
