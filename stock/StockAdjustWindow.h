#pragma once
// The excess and shortage of stock windows: one window on the stock
// adjustment unit, the two kinds told apart by their setup and the grid's
// product-name hook.
#include <string>
#include <string_view>

#include "document/core/DocFrame.h"
#include "document/core/DocState.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "rules/SeriesWalk.h"
#include "shell/EntryWindow.h"
#include "stock/StockAdjust.h"

struct StockAdjustSetup {
    std::string caption;
    int kind = 0;
    std::string deleteQuestion;
    // The quantity and rate a picked product proposes: the sales rate to the paisa, else the purchase rate as
    // it is.
    bool salesRate = false;
    // Quantities shown to two decimals.
    bool qtyDecimals = false;
};

class StockAdjustWindow : public DocFrame, public EntryWindow {
public:
    enum { colSr, colCode, colName, colQty, colUnit, colRate, colAmt, colPrdId, colUnitId, colCount };

    KV_CONTROL(ui::Label, lblDoc, "Doc");
    KV_CONTROL(ui::Label, lblPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblNo, "No");
    KV_CONTROL(ui::TextBox, txtDocNo);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, cmbPrd);
    KV_CONTROL(ui::ComboBox, cmbUnit);
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, CmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdsavePrint, "S&ave&&Print");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    // The document shown (0: none), set by the search too; the one last shown or saved, for the print.
    long lngSF1Id = 0;
    long lngTemp = 0;

    bool SetMember(std::string_view name, long value) override;
    int Kind() const { return setup_.kind; }
    // The document as the controls hold it.
    stock::StockAdjust Doc() const;

protected:
    StockAdjustWindow(std::string formName, StockAdjustSetup setup);
    void Form_Load() override;

    // The product of a typed name, added where the kind offers it; 0 keeps the list open.
    virtual long ProductByName(const std::string& typed) = 0;

private:
    void BuildGrid();
    document::DocControls FrameControls() override;
    void StateShown(State s) override;
    void ResetStkAdj();
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    void NumberEmptied() override;
    bool NewRefused() override;
    void ClearForNew() override;
    void NewStarted() override { dtpDate.SetFocus(); }
    bool ShowStkAdj(long key, int kind);
    bool ShowSaved(long key) override;
    void PutBackNumber() override;
    void SaveStkAdj(bool print);
    void ShowPrint();
    void Edit_Click();
    void Delete_Click();
    void Cancel_Click();
    void Search_Click();
    void ClearGrid();
    bool HasProduct(int row) const;
    int LastRow() const { return Fg.Rows() - 1; }
    void FillRow(int row, long prdId, const std::string& name);
    void RemoveGridRow(int row);
    bool CheckLineQty(int row);
    bool CommitGridCell(int row, int col, std::string& text);
    void Grid_KeyPress(int& KeyAscii);
    void Grid_EnterCell();
    std::string Qty(double qty) const;

    const StockAdjustSetup setup_;
    int prevRow_ = 1;
    bool rowRemoved_ = false;
};

class FrmExcsStk : public StockAdjustWindow {
public:
    FrmExcsStk();

protected:
    long ProductByName(const std::string& typed) override;
};

class FrmShortStk : public StockAdjustWindow {
public:
    FrmShortStk();

protected:
    long ProductByName(const std::string& typed) override;
};

// "Search for Stock": the kind's saved documents (intCurDocId); Ok hands the
// chosen key to the window of that kind.
class frmSearchStk : public ui::Form {
public:
    frmSearchStk();
    KV_CONTROL(ui::ListView, lvwDoc);
    ui::ControlArray<ui::CommandButton> cmdDoc{this, "cmdDoc", 2};
    long chosen = 0;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void Ok();
};
