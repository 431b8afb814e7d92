#pragma once
// "BOM (Bill Of Material) Entry": one bill of material entered, looked up,
// edited, deleted, copied and printed. The bill itself is production::Bom;
// the window maps its boxes and its two line grids (inputs Fg, by-products
// Fg2) to and from it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "document/core/DocFrame.h"
#include "document/core/DocState.h"
#include "platform/ui/Ui.h"
#include "production/BomEntry.h"
#include "rules/SeriesWalk.h"

class frmBOM : public DocFrame {
public:
    frmBOM();

    // The inputs grid.
    enum {
        colSr,
        colCode,
        colName,
        colQty,
        colUnit,
        colWaste,
        colNet,
        colRate,
        colPrdId,
        colUnitId,
        colCount
    };
    // The by-products grid.
    enum { col2Sr, col2Code, col2Name, col2Qty, col2Unit, col2Rate, col2PrdId, col2UnitId, col2Count };
    static constexpr long kCurrentCell = 0xFFFFC0;  // light cyan
    static constexpr long kCell = 0xFFFFFF;

    KV_CONTROL(ui::Label, lblPrefix, "Bom No");
    KV_CONTROL(ui::Label, lblPref, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblNo, "No");
    KV_CONTROL(ui::TextBox, txtDocNo);
    KV_CONTROL(ui::CommandButton, cmdUp, "p");
    KV_CONTROL(ui::CommandButton, cmdDown, "q");
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblOutput, "Output Product :");
    KV_CONTROL(ui::TextBox, TxtPrdCode);
    KV_CONTROL(ui::ComboBox, CboProduct);
    KV_CONTROL(ui::Label, lblQty, "Quantity output");
    KV_CONTROL(ui::TextBox, TxtQty);
    KV_CONTROL(ui::Label, lblUnitCap, "Unit");
    KV_CONTROL(ui::Label, lblUnit);
    KV_CONTROL(ui::Label, lblQty2, "Quantity Conv");
    KV_CONTROL(ui::TextBox, txtQty2);
    KV_CONTROL(ui::Label, lblUnit2Cap, "Unit");
    KV_CONTROL(ui::Label, lblUnit2);
    KV_CONTROL(ui::CheckBox, chkSec, "For out put product consider second unit for pending reports");
    KV_CONTROL(ui::Label, lblRmk, "Narration / Remarks");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblCpBOMNo, "Copy BOM No :");
    KV_CONTROL(ui::TextBox, txtCpBOMNo);
    KV_CONTROL(ui::CommandButton, cmdCpBOMNo, "Copy BOM No");
    KV_CONTROL(ui::Label, lblLines, "Input Products");
    KV_CONTROL(ui::TabStrip, SSTab1);
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, CboPrd);
    KV_CONTROL(ui::FlexGrid, Fg2);
    KV_CONTROL(ui::TextBox, txtGrid2);
    KV_CONTROL(ui::ComboBox, CboPrd2);
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, CmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdsavePrint, "S&ave && Print");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    // The bill the window holds, and the window showing a bill.
    production::Bom Doc() const;
    void ShowDoc(const production::Bom& bom);

    long lngTrnId = 0;
    // The output product as chosen: its id (0 none), units, factor and decimals.
    const production::BomProduct& Output() const { return out_; }

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    document::DocControls FrameControls() override;
    void StateShown(State s) override;

private:
    // ---- header and buttons (frmBOM.cpp) ----
    void BrowseState();
    void ClearAll();
    void ForgetOutput();
    void ShowNumberOf(long key);
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    bool ShowSaved(long key) override;
    bool ShowFound(long key) override;
    void NumberEmptied() override;
    void ClearForNew() override;
    void NewStarted() override;
    void PutBackNumber() override;
    bool LoadKey(long key);
    void TakeOutput(const production::BomProduct& p);
    void ShowSecondQty();
    void PrdCode_Validate(bool& Cancel);
    void CboProduct_Validate(bool& Cancel);
    void Qty2_Validate(bool& Cancel);
    void CmdEdit_Click();
    void CmdDelete_Click();
    bool SaveBill();
    void CmdCancel_Click();
    void CmdSearch_Click();
    void CmdPrint_Click();
    void cmdCpBOMNo_Click();

    // ---- the line grids (frmBOM_grid.cpp) ----
    void SetupInputGrid();
    void SetupByProductGrid();
    void ResetGrid(ui::FlexGrid& fg);
    void WireRowCheck(ui::FlexGrid& fg, int& lastRow);
    void GridKeyPress(ui::FlexGrid& fg, int& KeyAscii);
    const production::BomProduct* ProductOf(long prdId);
    int DecimalsOf(long prdId);
    bool IsInputTaken(long prdId, int row);
    bool IsByProductTaken(long prdId, int row);
    bool RefusedProduct(ui::FlexGrid& fg, long prdId, int row);
    // A product found by the code or name typed in a grid: kept for the write
    // unless it is missing or refused there.
    bool KeepGridProduct(ui::FlexGrid& fg, int row, const std::optional<production::BomProduct>& p);
    // The product typed as the output, taken unless it is missing (its notice)
    // or an input; false keeps the focus.
    bool TakeTypedOutput(const std::optional<production::BomProduct>& p, const char* notFound);
    void FillRow(ui::FlexGrid& fg, int row, const production::BomProduct& p);
    void CodeValidate(ui::FlexGrid& fg, int row, std::string& text, bool& Cancel);
    void CodeWrite(ui::FlexGrid& fg, int row, const std::string& text);
    void NameValidate(ui::FlexGrid& fg, int row, std::string& text, bool& Cancel);
    void NameWrite(ui::FlexGrid& fg, int row, const std::string& text);
    void QtyValidate(ui::FlexGrid& fg, int row, std::string& text, bool& Cancel);
    void QtyWrite(ui::FlexGrid& fg, int row, const std::string& text);
    void WasteWrite(int row, const std::string& text);
    void RemoveGridRow(ui::FlexGrid& fg, int row);
    bool CheckRow(ui::FlexGrid& fg, int row);
    void ShowLines(const production::Bom& bom);
    void ByProductStep(const char* word, const std::function<void()>& step);

    production::BomProduct out_;
    std::map<long, production::BomProduct> products_;
    bool blnSaved = false;
    int lastRow_ = 1, lastRow2_ = 1;
};
