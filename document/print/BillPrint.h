#pragma once
#include <string>

namespace db {
class Connection;
}

// The bill print dialog ("RptPrnBill") as the documents that open it see it:
// it is opened by name and handed its keys through this face, so an area
// that prints a bill never includes the area that owns the dialog.
namespace document {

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

// The document print dialog ("Report View") of the sales bill and the
// purchase invoice: the opener hands it what the bill shows before it is shown.
inline constexpr const char* kDocumentPrintDialog = "RptWIPSales";

struct BillShown {
    std::string net, gross;  // the net and gross amount captions
    std::string remarks;
};

class DocumentPrintDialog {
public:
    virtual void TakeShown(const BillShown& shown) = 0;

protected:
    ~DocumentPrintDialog() = default;
};

// The label dialog ("frmLabel") takes the bill's prefix and number joined;
// its date picker dtpDate takes the bill date and its cmdOk prints.
class BillLabelDialog {
public:
    virtual ~BillLabelDialog() = default;
    std::string strBillNo;
};

// The company's label option: character 19 of NewMst.NewRes2 as a number; 0
// when the company row or the character is missing.
int LabelPrintOption(const db::Connection& cnSys, int newId);

}  // namespace document
