#pragma once
// The link definitions of the open company in one grid: which next document
// kind may be built from which base kind, counted on what, what may still be
// done to a drawn base and whether the next document must come from a link.
// Everything stays in the grid until Ok saves it in one go.
#include <string>
#include <vector>

#include "links/LinkDefs.h"
#include "platform/ui/Ui.h"

class frmLinkDef : public ui::Form {
public:
    frmLinkDef();

    // The grid's columns; 9 to 15 are hidden and hold the codes and the key.
    enum {
        colSrNo,
        colName,
        colBaseModule,
        colBaseDoc,
        colNextModule,
        colNextDoc,
        colLinkOn,
        colEditDelete,
        colCompulsory,
        colDocType1,
        colDocId1,
        colDocType2,
        colDocId2,
        colLinkBase,
        colKey,
        colBaseEdit,
        colCount
    };

    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, TxtGrid);
    KV_CONTROL(ui::ComboBox, CboType1);
    KV_CONTROL(ui::ComboBox, CboId1);
    KV_CONTROL(ui::ComboBox, CboType2);
    KV_CONTROL(ui::ComboBox, CboId2);
    KV_CONTROL(ui::ComboBox, CboLink);
    KV_CONTROL(ui::ComboBox, CboEDelete);
    KV_CONTROL(ui::CommandButton, CmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

    // The definitions the grid holds now, the empty last row left out.
    std::vector<links::LinkDef> Defs() const;

protected:
    void Form_Load() override;

private:
    void Fg_KeyPress(int& KeyAscii);
    void Fg_KeyDown(int& KeyCode, int Shift);
    void Fg_EnterCell();
    void Fg_Validate(bool& Cancel);
    void Name_Validate(int row, std::string& text, bool& Cancel);
    void Name_Write(int row, const std::string& text);
    void Module_Write(int row, const std::string& text, bool base);
    void Doc_Validate(int row, const std::string& text, bool base, bool& Cancel);
    void Doc_Write(int row, const std::string& text, bool base);
    void LinkOn_Write(int row, const std::string& text);
    void EditDelete_Write(int row, const std::string& text);
    void CmdOk_Click();

    void AddRow(const links::LinkDef& def);
    void AddEmptyRow();
    void DeleteRow(int row, bool askPassword);
    bool RowCheck(int row);
    bool InUse(int row) const;
    void ShowInUse() const;
    int LastRow() const { return Fg.Rows() - 1; }
    void Paint(long color);

    links::DocKinds kinds_;
    std::vector<long> deleted_;  // keys of the saved definitions removed from the grid
    int lastRow_ = 1;            // the row the cursor was last on, for the row check
    bool checking_ = false;
};
