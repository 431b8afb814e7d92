#pragma once
// "Returnable GRN": goods received back from processing (126). Each line keeps
// its accepted quantity also in the product's second unit; a typed converted
// quantity may convert the first-unit quantities back by the factor.
#include "stores/ProcessWindow.h"

namespace masters {
struct ProductRef;
}

class frmGRNReturn : public ProcessWindow, public NoteColumns {
public:
    frmGRNReturn();

    enum {
        colConvQty = colNoteEnd,
        colUnit2,
        colUnitId,
        colPrdId,
        colLnkNew1Id,
        colPending,
        colDecimals,
        colUnit2Id,
        colFactor,
        colCount
    };

protected:
    const ui::LineColumns<stores::ReceiptLine>& LineTable() const override;
    void ShowLine(int row, const stores::ReceiptLine& l) override;
    stores::ReceiptLine DrawnLine(long prdId, double pending, long lnkNew1Id) const override;
    bool PutValue(int row, int col, std::string& text) override;
    void LineRemoved(int row) override;

private:
    void PutProduct(int row, const masters::ProductRef& p) override;
};
