#pragma once
// What the product tax and rate windows share: a product's sets by effective
// day, the date box with its question for a day without a set, the Viewing
// and Entering states, and the picker of the days that hold a set.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

// Paints the grid's current cell light cyan while the grid has the focus.
void PaintCurrentCell(ui::FlexGrid& grid);

class DatedSetWindow : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblPrdCap, "Product Name :");
    KV_CONTROL(ui::Label, lblPrdName);
    KV_CONTROL(ui::Label, lblDate, "Date :");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, cmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, cmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

    bool Entering() const { return entering_; }
    long ProductId() const { return prdId_; }

protected:
    struct Texts {
        const char* addQuestion;
        const char* deleteQuestion;
        const char* picker;
    };
    DatedSetWindow(std::string name, std::string caption, Texts texts);

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // The stored set of the day in the date box, its absence, and the entry.
    virtual bool HasSet(kv::Date day) = 0;
    virtual void ShowStored() = 0;  // fills the entry from the day's rows
    virtual void ClearEntry() = 0;  // an empty set
    virtual void LockEntry(bool locked) = 0;
    virtual void FocusEntry() = 0;
    virtual void Store(kv::Date day) = 0;   // throws db::Error
    virtual void Remove(kv::Date day) = 0;  // throws db::Error
    // Where the window goes after a load, a save and a delete.
    virtual void Settle() { ShowSet(); }
    virtual void DateChanged();

    // Shows the day's set and returns to Viewing.
    void ShowSet();
    void SetViewing(bool editable);
    void SetEntering();

    long prdId_ = 0;
    kv::Date lastShown_;

private:
    void DateEntered();
    void CmdSearch_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    Texts texts_;
    bool entering_ = false;
};

// The modal list of the days on which a product has a set, oldest first.
class frmSearchDated : public ui::Form {
public:
    KV_CONTROL(ui::ListView, lvwDoc);
    KV_CONTROL(ui::ControlArray<ui::CommandButton>, cmdDoc, 2);  // 0 Ok, 1 Cancel

    void PopListView(long lngPrdId);
    // The day chosen with OK; none after Cancel or the close box.
    std::optional<kv::Date> Chosen() const { return result_; }

protected:
    frmSearchDated(std::string name, std::string caption, std::string column, std::string none);
    virtual std::vector<kv::Date> Dates(long prdId) = 0;

private:
    void Choose();
    std::string column_, none_;
    std::optional<kv::Date> chosen_, result_;
};

class frmSearchTax : public frmSearchDated {
public:
    frmSearchTax();

protected:
    std::vector<kv::Date> Dates(long prdId) override;
};

class frmSearchRate : public frmSearchDated {
public:
    frmSearchRate();

protected:
    std::vector<kv::Date> Dates(long prdId) override;
};
