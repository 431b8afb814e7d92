#pragma once
// The first step of loading lines from a link: the definitions whose next kind
// is the calling document's kind; the key of the one chosen goes to lngSelId,
// 0 when none is chosen.
#include <string>

#include "platform/ui/Ui.h"

class frmSearchLink : public ui::Form {
public:
    frmSearchLink();

    // Fills the list for the next kind of class ZQDocType and kind ZQDocId.
    void PopLinks(int ZQDocType, int ZQDocId);

    KV_CONTROL(ui::ListView, lvwDoc);
    KV_CONTROL(ui::ControlArray<ui::CommandButton>, cmdDoc, 2);  // 0 Ok, 1 Cancel

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Choose();
    long current_ = 0;  // the AgQDefId of the item last selected
};

// The label of a base kind in the list, by its DocId alone; empty when it has none.
std::string BaseDocLabel(int docId);
