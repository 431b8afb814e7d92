#pragma once
// What the production entry windows share on the stock documents' frame:
// the kind each copy keeps, the series of the kind, New locked while a
// document is shown, and Edit and Delete with their password, the refusal of
// an automatic document and the delete's link check and question.
#include "docs/StockDocWindow.h"

class PdnDocWindow : public StockDocWindow {
protected:
    PdnDocWindow(std::string formName, StockDocSetup setup);

    void Form_Load() override;
    std::string ProposedPrefix() const override;
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    std::vector<series::SeriesRow> SeriesRows(std::string_view prefix) const override;
    void ApplyState(State s) override;
    void EditDoc() override;
    void RemoveDoc() override;

    // The shown document was made by another one.
    virtual bool ShownIsAuto() const = 0;
    // Removes the shown document in one transaction; throws on failure.
    virtual void DeleteShown() = 0;

private:
    // Edit and Delete pass an automatic document by with a notice.
    bool RefuseAutoDoc();
    void ShowStoredNumber();
};
