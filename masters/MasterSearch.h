#pragma once
// The search of the masters with a search window: a modal list of the
// company's rows that writes the chosen row's key into its master window's id
// label. One window, set up per master.
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

struct MasterSearchKind {
    const char* name;
    const char* caption;
    int left, top;
    const char* nameColumn;  // captions of the three columns; the third is hidden
    const char* codeColumn;
    const char* keyColumn;
    const char* sql;  // the company's rows; its one parameter the company
    const char* nameField;
    const char* codeField;
    const char* keyField;
};

class MasterSearch : public ui::Form {
public:
    explicit MasterSearch(const MasterSearchKind& kind);

    KV_CONTROL(ui::ListView, lvS);
    KV_CONTROL(ui::CommandButton, cmdSelect, "&Select");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    // Where the choice goes: the master window's id label, and the boxes that
    // Close (or the close box) empties with it. Set before showing.
    void SetTarget(ui::Label& id, std::vector<ui::EditBase*> emptiedOnClose);

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Choose();
    void Dismiss();

    const MasterSearchKind& kind_;
    ui::Label* target_ = nullptr;
    std::vector<ui::EditBase*> emptied_;
};

class frmSrchAct : public MasterSearch {
public:
    frmSrchAct();
};

class frmSrchActGrp : public MasterSearch {
public:
    frmSrchActGrp();
};
