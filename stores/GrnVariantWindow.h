#pragma once
// The receipt notes no menu opens: goods back from customers ("Sales Return
// GRN", 168) and vendors ("Vendor Return GRN", 166), on loan (167), for
// resale (127) and of products outside the masters' own ("Non Master GRN",
// 169). One design on the receipt frame; the kinds differ in caption and in
// whether Edit asks the edit/delete password. Each line splits the challan
// quantity into received, rejected and accepted; only the accepted goes into
// stock and is offered on.
#include <string>
#include <vector>

#include "stores/ProcessWindow.h"

namespace masters {
struct ProductRef;
}

class GrnVariantWindow : public ProcessWindow, public NoteColumns {
public:
    enum { colUnitId = colNoteEnd, colPrdId, colLnkNew1Id, colPending, colDecimals, colCount };

    void ShowGrid(ui::ProgressBar& Pg) override;

protected:
    GrnVariantWindow(std::string formName, int docId);

    const ui::LineColumns<stores::ReceiptLine>& LineTable() const override;
    void ShowLine(int row, const stores::ReceiptLine& l) override;
    bool LoadDoc(long key) override;
    long SaveDoc(const stores::Receipt& r) override;
    void EditDoc() override;
    bool PutValue(int row, int col, std::string& text) override;
    void PutProduct(int row, const masters::ProductRef& p) override;

private:
    bool PutQuantity(int row, int col, std::string& text);
};

class frmGRNNonMst final : public GrnVariantWindow {
public:
    frmGRNNonMst();
};

class frmGRNOnLoan final : public GrnVariantWindow {
public:
    frmGRNOnLoan();
};

class frmGRNReSale final : public GrnVariantWindow {
public:
    frmGRNReSale();
};

class frmGRNSalRet final : public GrnVariantWindow {
public:
    frmGRNSalRet();
};

class frmGRNVendor final : public GrnVariantWindow {
public:
    frmGRNVendor();
};
