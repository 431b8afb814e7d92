#pragma once
// What the production entry windows share on the stock documents' frame:
// the kind each copy keeps, the series of the kind, New locked while a
// document is shown, and Edit and Delete with their password, the refusal of
// an automatic document and the delete's link check and question.
#include <optional>
#include <string>
#include <vector>

#include "document/frames/StockDocWindow.h"

class PdnDocWindow : public StockDocWindow {
protected:
    // partyKinds: the account kinds the party list offers.
    PdnDocWindow(std::string formName, StockDocSetup setup, std::vector<std::string> partyKinds);

    // A loaded document shown by the window; false when it is gone.
    template <class W, class Doc>
    static bool ShowLoaded(W& window, const std::optional<Doc>& doc) {
        if (doc) window.ShowDoc(*doc);
        return doc.has_value();
    }

    void Form_Load() override;
    void FillLists() override;
    void ApplyState(State s) override;
    void EditDoc() override;
    void RemoveDoc() override;

    // The number, date and party of a saved document into the window.
    void ShowPdnHead(const document::DocHead& head);
    // A rate or amount typed on a line: the other worked out from the line's
    // quantity, both to the paisa, and the net shown. False for a value or a
    // quantity not above 0.
    bool PutRateOrAmount(int row, int col, int qtyCol, int rateCol, int amountCol, std::string& text);
    // The net of the lines into its label.
    void ShowNet() override = 0;

    // The shown document was made by another one.
    virtual bool ShownIsAuto() const = 0;
    // Removes the shown document in one transaction; throws on failure.
    virtual void DeleteShown() = 0;

private:
    // Edit and Delete pass an automatic document by with a notice.
    bool RefuseAutoDoc();
    void ShowStoredNumber();

    const std::vector<std::string> partyKinds_;
};
