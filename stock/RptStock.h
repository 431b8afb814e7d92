#pragma once
// "Report View": the opening stock list of the store or of a party, or one
// excess or shortage of stock document, by intCurDocId (85, 83, 82), to the
// preview, the printer or a file. Its callers set the public members and show
// it modally.
#include <string>

#include "shell/EntryWindow.h"
#include "shell/ReportWindow.h"
#include "stock/StockPrint.h"

class RptStock : public OutputWindow, public EntryWindow {
public:
    RptStock();

    // 85: the product list of the opening stock window's last Show and its party (0 the store).
    std::string strPrdIds;
    long lngPrtyId = 0;
    // 82, 83: the key (SF1Id) of the caller's document.
    long lngTemp = 0;
    bool SetMember(std::string_view name, long value) override;

    // What Ok hands the report, from the members and the working context.
    stock::StockPrint Print() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void cmdOk_Click() override;
};
