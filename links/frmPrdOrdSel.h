#pragma once
// The second step of loading lines from a link: the lines still pending for
// the party on the base documents of the chosen link dated up to the
// document's date. The ticked lines gather in the hidden selection grid
// ArrSelPrd, which the caller's ShowGrid reads when Done is chosen.
#include <string>

#include "links/LinkCaller.h"
#include "platform/base/Date.h"
#include "platform/ui/Ui.h"

class frmPrdOrdSel : public ui::Form {
public:
    frmPrdOrdSel();

    // The list columns (sub-items) and the selection grid's columns.
    enum {
        lvCode = 1,
        lvName,
        lvBalQty,
        lvRate,
        lvPrdId,
        lvLnkNew2Id,
        lvLnkNew1Id,
        lvPOSrNo,
        lvDocQty,
        lvDocDate,
        lvDocNo,
        lvTrnId,
        lvSpDetId,
        lvAdd1Rate
    };
    enum {
        selPrdId,
        selQty,
        selRate,
        selLnkNew2Id,
        selLnkNew1Id,
        selTicked,
        selSrNo,
        selDocQty,
        selBaseLineId,
        selAdd1Rate,
        selCount
    };

    // Fills the list for link ZQAgQDefId, company ZQNewId, the party in the Tag
    // of lblCustName and base documents dated on or before ZQDate; ZQFormName is
    // called back by Done.
    void PopListView(long ZQAgQDefId, int ZQNewId, int ZQOldId, kv::Date ZQDate, LinkCaller& ZQFormName);

    KV_CONTROL(ui::Label, lblCust, "Customer Name");
    KV_CONTROL(ui::Label, lblCustName);
    KV_CONTROL(ui::ListView, LvwLnkNew2);
    KV_CONTROL(ui::FlexGrid, ArrSelPrd);
    KV_CONTROL(ui::CheckBox, ChSelAll, "Select All");
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::CommandButton, CmdDone, "&Done");
    KV_CONTROL(ui::CommandButton, CmdReset, "&Reset");
    KV_CONTROL(ui::CommandButton, CmdClose, "&Close");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    // The ticks into the selection grid, the progress bar advancing per item when asked.
    void CommitTicks(bool progress = false);
    int SelectionRow(const ui::ListItem& item) const;
    void ChSelAll_Click();
    void CmdReset_Click();
    void CmdDone_Click();

    LinkCaller* caller_ = nullptr;
    long agQDefId_ = 0;
    int nextRow_ = 1;  // the selection grid's next row
};

// Loads lines from a link into the caller, as every "Load from Link" button
// does: the link picker for the caller's class and kind, then, for the link
// chosen, the pending-line picker for the party and the document's date, whose
// Done calls the caller's ShowGrid. Gives the link chosen, 0 when none was.
// The party's check and the linked state stay with the caller.
long LoadFromLink(LinkCaller& caller, int docType, int docId, long actId, kv::Date docDate);
