#pragma once
// "Search for BOM Entry": picks one bill of material of the open company. The
// choice comes back in lngSelId: the bill's key, or 0 on Cancel and when the
// window is closed.
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "rules/DocPicker.h"

namespace production {
struct BomListRow;
}

// Where a bill's picker keeps its key and its sortable date.
inline constexpr int kBomKeyColumn = 2;
inline constexpr int kBomDateAscColumn = 3;

// The bills (or the automatic issues) into a picker's list: number, date, the
// hidden key and sortable date, the output's code and name.
void ShowBomRows(ui::ListView& list, const std::vector<production::BomListRow>& rows);

class frmSearchBOM : public DocPicker {
public:
    frmSearchBOM();

    KV_CONTROL(ui::ListView, lvwBOM);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_Activate() override;

private:
    bool filled_ = false;
};
