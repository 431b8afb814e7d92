#pragma once
// "Returnable GRN": goods received back from processing (126). Each line keeps
// its accepted quantity also in the product's second unit; a typed converted
// quantity may convert the first-unit quantities back by the factor.
#include "stores/ProcessWindow.h"

namespace masters {
struct ProductRef;
}

class frmGRNReturn : public ProcessWindow {
public:
    frmGRNReturn();

    enum {
        colSr,
        colCode,
        colName,
        colChlQty,
        colUnit,
        colRecQty,
        colRejQty,
        colAccQty,
        colConvQty,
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
    stores::ReceiptLine Line(int row) const override;
    std::vector<stores::ReceiptLine> Lines() const override;
    void ShowLines(const std::vector<stores::ReceiptLine>& lines) override;
    stores::ReceiptLine DrawnLine(long prdId, double pending, long lnkNew1Id) const override;
    bool CommitCell(int row, int col, std::string& text) override;
    void LineRemoved(int row) override;

private:
    void ShowLine(int row, const stores::ReceiptLine& l);
    void PutProduct(int row, const masters::ProductRef& p) override;
    bool PutCell(int row, int col, double value, std::string& text);
};
