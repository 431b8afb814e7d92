#pragma once
// The windows of the code lists: the list, the modal entry window for one
// row and the report window, each set up by its family's table.
#include <memory>
#include <vector>

#include "masters/CodeLists.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "shell/ReportWindow.h"

class CodeListWindow : public ui::Form {
public:
    explicit CodeListWindow(const masters::CodeFamily& family);

    const masters::CodeFamily& family() const { return family_; }

private:
    const masters::CodeFamily& family_;

public:
    ui::ListView lvwList;  // under the family's name (lvwUnitMst ...)
    ui::Label lblListId;   // the row the entry window edits; empty for a new one
    KV_CONTROL(ui::CommandButton, cmdNew, "&New");
    KV_CONTROL(ui::CommandButton, cmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, cmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, cmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

protected:
    void Form_Load() override;

private:
    void FillList();
    long SelectedKey() const;
    void OpenEntry(long key);
    void DeleteSelected();
    void cmdPrint_Click();
    void cmdClose_Click();
    int sortKey_ = 0;  // the column last chosen for sorting
};

class CodeEntryWindow : public ui::Form {
public:
    explicit CodeEntryWindow(const masters::CodeFamily& family);

    const masters::CodeFamily& family() const { return family_; }
    // The boxes in the family's order (txtUnit(0), txtUnit(1); txtPack ...).
    ui::TextBox& Box(std::size_t i) { return *boxes_.at(i).box; }

private:
    struct BoxRow {
        std::unique_ptr<ui::Label> caption;
        std::unique_ptr<ui::TextBox> box;
    };
    const masters::CodeFamily& family_;
    std::vector<BoxRow> boxes_;
    std::unique_ptr<ui::Label> choiceCaption_;
    std::unique_ptr<ui::ComboBox> choice_;

public:
    // The family's drop-down list (cmbFldValid); null for a family without one.
    ui::ComboBox* Choice() { return choice_.get(); }
    ui::Label lblEntryId;
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    long Key() const;
    void cmdSave_Click();
};

class CodeReportWindow : public OutputWindow {
public:
    explicit CodeReportWindow(const masters::CodeFamily& family);

protected:
    void Form_Load() override;
    void cmdOk_Click() override;

private:
    const masters::CodeFamily& family_;
};

// The families under their windows' names.
class frmUnitMaster : public CodeListWindow {
public:
    frmUnitMaster() : CodeListWindow(masters::UnitFamily()) {}
};
class frmUnitEntry : public CodeEntryWindow {
public:
    frmUnitEntry() : CodeEntryWindow(masters::UnitFamily()) {}
};
class RptUnitMst : public CodeReportWindow {
public:
    RptUnitMst() : CodeReportWindow(masters::UnitFamily()) {}
};
class frmPackMaster : public CodeListWindow {
public:
    frmPackMaster() : CodeListWindow(masters::PackFamily()) {}
};
class frmPackEntry : public CodeEntryWindow {
public:
    frmPackEntry() : CodeEntryWindow(masters::PackFamily()) {}
};
class RptPackMst : public CodeReportWindow {
public:
    RptPackMst() : CodeReportWindow(masters::PackFamily()) {}
};
class frmTermMaster : public CodeListWindow {
public:
    frmTermMaster() : CodeListWindow(masters::TermFamily()) {}
};
class frmTermEntry : public CodeEntryWindow {
public:
    frmTermEntry() : CodeEntryWindow(masters::TermFamily()) {}
};
class RptTermMst : public CodeReportWindow {
public:
    RptTermMst() : CodeReportWindow(masters::TermFamily()) {}
};
class frmFldMaster : public CodeListWindow {
public:
    frmFldMaster() : CodeListWindow(masters::FieldFamily()) {}
};
class frmFldEntry : public CodeEntryWindow {
public:
    frmFldEntry() : CodeEntryWindow(masters::FieldFamily()) {}
};
