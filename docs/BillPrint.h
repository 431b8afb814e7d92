#pragma once
// The bill print dialog ("RptPrnBill") as the documents that open it see it:
// it is opened by name and handed its keys through this face, so an area
// that prints a bill never includes the area that owns the dialog.
namespace docs {

inline constexpr const char* kBillPrintDialog = "RptPrnBill";

struct BillPrintKeys {
    long salId = 0;   // the bill or invoice printed
    long purBId = 0;  // the purchase bill a resold line comes from
    long purPId = 0;  // and that line's product
};

class BillPrintDialog {
public:
    virtual void TakeKeys(const BillPrintKeys& keys) = 0;

protected:
    ~BillPrintDialog() = default;
};

}  // namespace docs
