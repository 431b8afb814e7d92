#pragma once
// "Opening Stock": the opening stock of the store (intDecide 1) or lying with
// one party (intDecide 2), one product group at a time. Show reads the saved
// lines into the grid, Save writes the grid back; the lines themselves are
// opening_stock's, the window maps them to and from its grid.
#include <optional>
#include <string>
#include <vector>

#include "document/core/DocFrame.h"
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"
#include "stock/OpeningStock.h"

class FrmOpStkWIP : public DocFrame, public EntryWindow {
public:
    FrmOpStkWIP();

    enum {
        colSr,
        colCode,
        colName,
        colQty,
        colUnit,
        colQty2,
        colUnit2,
        colRate,
        colAmt,
        colPrdId,
        colUnitId,
        colKey,
        colUnit2Id,
        colCount
    };
    static constexpr long kCurrentCell = 0xFFFFC0;
    static constexpr long kCell = 0xFFFFFF;

    KV_CONTROL(ui::Label, lblMnGrp, "Product Main Group");
    KV_CONTROL(ui::ComboBox, cboMnGrp);
    KV_CONTROL(ui::Label, lblSubGrp, "Product Sub Group");
    KV_CONTROL(ui::ComboBox, cboSubGrp);
    KV_CONTROL(ui::Label, lblParty, "Party ");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CboParty);
    KV_CONTROL(ui::CommandButton, cmdShow, "S&how");
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, cmbPrd);
    KV_CONTROL(ui::ComboBox, CmbUnit);
    KV_CONTROL(ui::Label, lblTot, "Total Qty :");
    KV_CONTROL(ui::Label, lblTotQty);
    KV_CONTROL(ui::Label, LblTotAmt);
    KV_CONTROL(ui::ComboBox, CboSrchPrd);
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::Label, pic);
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, CmdClose, "C&lose");

    // 1 the store, 2 a party; set by the menu after the window is shown.
    int intDecide = 0;
    bool SetMember(std::string_view name, long value) override;

    // The grid's lines, every row but the trailing one, and the grid showing lines.
    std::vector<opening_stock::Line> Doc() const;
    void ShowDoc(const std::vector<opening_stock::Line>& lines);
    // The product list of the last Show: "NOT", ids, or "" (none, or no Show yet).
    const std::string& ProductList() const { return productList_; }
    // Keys of the shown rows removed from the grid since Show.
    const std::vector<long>& RemovedKeys() const { return removed_; }

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    // ---- the window (FrmOpStkWIP.cpp) ----
    void Reset();
    long PartyId() const;
    void cmdShow_Click();
    void CmdSave_Click();
    void CmdPrint_Click();
    void CmdClose_Click();
    void cboMnGrp_Validate();

    // ---- the grid (FrmOpStkWIP_grid.cpp) ----
    void SetupGrid();
    void ResetGrid();
    void GridKeyPress(int& KeyAscii);
    void CodeValidate(int row, std::string& text, bool& Cancel);
    void CodeWrite(int row, const std::string& text);
    void NameValidate(int row, std::string& text, bool& Cancel);
    void NameWrite(int row, const std::string& text);
    void UnitValidate(std::string& text, bool& Cancel);
    void UnitWrite(int row, int col, const std::string& text);
    void QtyValidate(int row, std::string& text, bool& Cancel);
    void Qty2Validate(int row, std::string& text, bool& Cancel);
    void RateWrite(int row, const std::string& text);
    void AmountWrite(int row, const std::string& text);
    bool Refused(long prdId, int row);
    void FillLine(int row, const opening_stock::Product& p);
    void RemoveLine(int row);
    void ShowTotals();
    void FillSearchList();
    void CboSrchPrd_Validate(bool& Cancel);
    void CmdSearch_Click();
    long PrdIdAt(int row) const;
    bool Trailing(int row) const { return row == Fg.Rows() - 1; }
    double FactorOf(long prdId);

    // Any account of the company is a party here; one added goes under the
    // sundry debtors' group (4) and into the list, trimmed, once found.
    PartyBoxes party_{.code = &TxtParty,
                      .name = &CboParty,
                      .kinds = nullptr,
                      .preset = PartyPreset::ListedTrimmed(),
                      .noticeTitle = ""};
    std::optional<opening_stock::Shown> shown_;
    std::string productList_;
    std::vector<long> removed_;
    std::optional<opening_stock::Product> pending_;  // the product a cell check found, for its write
};
