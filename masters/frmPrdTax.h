#pragma once
// A product's taxes by effective day: per kind of the tax master a rate in
// per cent or a fixed value.
#include "masters/DatedSetWindow.h"

class frmPrdTax : public DatedSetWindow {
public:
    frmPrdTax();

    enum { colSr, colName, colRate, colValue, colTaxId };

    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);

protected:
    void Form_Load() override;
    bool HasSet(kv::Date day) override;
    void ShowStored() override;
    void ClearEntry() override;
    void LockEntry(bool locked) override;
    void FocusEntry() override;
    void Store(kv::Date day) override;
    void Remove(kv::Date day) override;

private:
    void Fill(bool stored);
    void WriteAmount(int row, int col, const std::string& text);
};
