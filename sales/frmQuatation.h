#pragma once
// "Quotation": a priced offer to a party with its lines and terms, kept,
// shown, edited, deleted and printed. The arithmetic, checks and storage are
// sales/Quotation.h; this window maps its controls to and from them.
#include <optional>
#include <string>

#include "document/core/DocState.h"
#include "document/frames/OrderKindFrame.h"
#include "document/frames/TermsGrid.h"
#include "platform/ui/Ui.h"
#include "rules/SeriesWalk.h"
#include "sales/Quotation.h"

class frmQuatation : public OrderKindFrame {
public:
    frmQuatation();

    // Fg columns.
    enum Col {
        cSr,
        cCode,
        cName,
        cQty,
        cUnit,
        cRate,
        cAmount,
        cDiscRate,
        cDiscVal,
        cTaxType,
        cTaxRate,
        cTaxVal,
        cTotal,
        cPrdId,
        cUnitId,
        cTaxCode,
        cCount
    };
    // fgTerm columns.
    enum {
        tSr = TermsGrid::tSr,
        tName = TermsGrid::tName,
        tValue = TermsGrid::tValue,
        tId = TermsGrid::tId,
        tCount = TermsGrid::tCount
    };

    KV_CONTROL(ui::Label, lblPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblNo, "No");
    KV_CONTROL(ui::TextBox, TxtDocNo);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, DTPDate);
    KV_CONTROL(ui::Label, lblParty, "Party");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CmbParty);
    KV_CONTROL(ui::Label, lblBillNo, "Your Ref No.");
    KV_CONTROL(ui::TextBox, TxtBillNo);
    KV_CONTROL(ui::Label, lblBillDate, "Bill Date");
    KV_CONTROL(ui::DatePicker, DTPBillDate);
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, cmbPrd);
    KV_CONTROL(ui::ComboBox, cmbUnit);
    KV_CONTROL(ui::ComboBox, cmbPrdTax);
    KV_CONTROL(ui::FlexGrid, fgTerm);
    KV_CONTROL(ui::ComboBox, cmbTerm);
    KV_CONTROL(ui::TextBox, txtValue);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblNetCap, "Net");
    KV_CONTROL(ui::Label, LblNet);
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, CmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdsavePrint, "S&ave&&Print");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, CmdClose, "C&lose");

    // The quotation as the controls hold it.
    sales::Quotation Doc() const;

protected:
    void Form_Load() override;

private:
    // The shown quotation's key and digest as loaded.
    long stampKey_ = 0;
    std::uint64_t stamp_ = 0;

    void BuildGrids();
    // The figure a typed number cell enters; none for the other columns.
    static std::optional<sales::QuotCell> NumberCellOf(int col);
    // Quantity, rate and amount must be above 0, the other figures not below.
    static bool NumberAccepted(int col, double v);
    void FillLists();
    void SetIdleState();
    document::DocKind Docs() const override;
    bool ShowDocOf(long key) override;
    void SetDefaults() override { SetIdleState(); }
    void ClearControls() override { ClearQuiet(); }
    void ClearDisable() override { ClearDisableQuiet(); }
    void KindStateShown(State s) override;
    void ClearForNew() override;
    void ShowLines(const sales::Quotation& q);
    void Search();
    void Edit();
    void Delete();
    void Print(double net);
    // Checks and saves; true when saved (the window then idle).
    bool Save();
    void HideEditors() override;
    // The window's own clearing puts dates in without the year's notice.
    void ClearQuiet();
    void ClearDisableQuiet();

    // ---- the lines grid ----
    sales::QuotLine LineAt(int row) const;
    void ShowLine(int row, const sales::QuotLine& line);
    void CalNet();
    void ZQGridRemRow(ui::FlexGrid& grid, int first, int last, int lastCol);
    bool ZQGridRowValid(int row);
    void AppendEntryRow(ui::FlexGrid& grid, int idCol);
    void Fg_KeyPress(int& KeyAscii);
    void NumberCell_Write(int col, int row, const std::string& text);
    void Code_Validate(int row, std::string& text, bool& Cancel);
    void Code_Write(int row, const std::string& text);
    void Name_Write(int row, const std::string& text);
    void CmbPrd_Left(bool& Cancel);
    void PlaceProduct(int row, long prdId, const std::string& name);
    void Unit_Validate(int row, std::string& text, bool& Cancel);
    void Unit_Write(int row, const std::string& text);
    void Tax_Write(int row, const std::string& text);
    void EmptiedProduct(int row, bool codeToo);

    // ---- the terms grid: the orders' piece ----
    void WireTerms();
    TermsGrid terms_{fgTerm, cmbTerm};

    bool blnEnterDone = false;
    bool blnSaved = false;
    bool committing_ = false;
    bool quietDate_ = false;
    int lngRowLeft = 0;
    long foundId_ = 0, unitFound_ = 0;
};
