#pragma once
// The process-out reconciliation lists: a row per chosen material with what
// the party held, was sent and consumed, and one material at a time with the
// receipt lines that consumed it. Each takes the tree window's choice when it
// opens and never reads that window again.
#include <cstdint>
#include <vector>

#include "platform/ui/Ui.h"
#include "stock/JobWork.h"
#include "stock/StockLedgerTreeWindows.h"

// What both lists share: the heading, the list, the print modes and Close.
class ProcOutListWindow : public ui::Form, public ProcOutList {
public:
    KV_CONTROL(ui::Label, lblHdng);
    KV_CONTROL(ui::ListView, lvwLedger);
    KV_CONTROL(ui::OptionButton, optText, "Text Mode (A4)");
    KV_CONTROL(ui::OptionButton, optWindow, "Window Mode");
    KV_CONTROL(ui::CommandButton, cmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    void TakeChoice(const stock::ProcOutChoice& choice) override { choice_ = choice; }
    const stock::ProcOutChoice& Choice() const { return choice_; }

protected:
    ProcOutListWindow(std::string name, const char* caption);
    void Form_KeyPress(int& KeyAscii) override;
    // The list's Tag: the heading lines the print puts above the rows.
    virtual std::string PrintHeading() const = 0;

    stock::ProcOutChoice choice_;

private:
    void cmdPrint_Click();
};

// "Material Reconsilation Report".
class LvwStkMntNew : public ProcOutListWindow {
public:
    LvwStkMntNew();

protected:
    void Form_Load() override;
    std::string PrintHeading() const override;

private:
    void OpenDetail();
};

// "Material Reconsilation Detail Report".
class LvwStkMntNewDet : public ProcOutListWindow {
public:
    LvwStkMntNewDet();

    KV_CONTROL(ui::Label, lblProducts, "Products");
    KV_CONTROL(ui::Label, lblPos);
    KV_CONTROL(ui::Label, lblOpening, "Opening");
    KV_CONTROL(ui::Label, lblOpVal);
    KV_CONTROL(ui::Label, lblDispatched, "Dispatched");
    KV_CONTROL(ui::Label, lblDspVal);
    KV_CONTROL(ui::Label, lblConsume, "Consume");
    KV_CONTROL(ui::Label, lblConsVal);
    KV_CONTROL(ui::Label, lblBalance, "Balance");
    KV_CONTROL(ui::Label, lblBalVal);
    KV_CONTROL(ui::Label, lblCaption);
    KV_CONTROL(ui::CommandButton, cmdNext, "&Next");
    KV_CONTROL(ui::CommandButton, cmdPrevious, "P&revious");
    KV_CONTROL(ui::ProgressBar, Pg);

protected:
    void Form_Load() override;
    std::string PrintHeading() const override;

private:
    void ShowMaterial();
    void Step(int by);

    std::size_t at_ = 0;
    stock::ProcOutRow totals_;
};
