#pragma once
// "Tax Report": the list windows the VAT computation dialog opens on screen,
// a new one for every report. One frame for the bill-wise, line-wise and
// rate-wise views.
#include <string>

#include "platform/ui/Ui.h"
#include "tax/TaxView.h"
#include "tax/TaxViews.h"

class TaxListView : public ui::Form, public tax::TaxView {
public:
    KV_CONTROL(ui::Label, lblHd);
    KV_CONTROL(ui::ListView, lvwsales);
    KV_CONTROL(ui::Frame, frPrMode, "Print Mode");
    KV_CONTROL(ui::OptionButton, optText, "Text Mode (A4)");
    KV_CONTROL(ui::OptionButton, optWinMode, "Window Mode");
    KV_CONTROL(ui::Frame, frPaperMode, "Paper Mode");
    KV_CONTROL(ui::OptionButton, optPortate, "Por&trait");
    KV_CONTROL(ui::OptionButton, optLandscape, "&Landscape");
    KV_CONTROL(ui::CommandButton, cmdPrnSet, "Printer &Setting");
    KV_CONTROL(ui::CommandButton, cmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");

    void SetCriteria(const tax::TaxCriteria& criteria) override { criteria_ = criteria; }

protected:
    TaxListView(std::string name, bool printerSetting, int height, int width);

    void Form_Load() override;
    // The heading line and the list, once, while the window loads.
    virtual void Fill() = 0;
    // Company option 45, from NewRes1.
    bool ReadCompOption();
    void ShowList(const tax::TaxList& list);

    tax::TaxCriteria criteria_;

private:
    void cmdPrint_Click();

    int height_, width_;
};

// One row a bill (Standard, Summary); the RG-1 report of the excise panel too.
class RptLvTax : public TaxListView {
public:
    RptLvTax();

protected:
    void Fill() override;
};

// One row a line (Standard, Detail).
class RptLvTaxDetail : public TaxListView {
public:
    RptLvTaxDetail();

protected:
    void Fill() override;
};

// Bills of one tax type and rate (Custom).
class RptNewTax : public TaxListView {
public:
    RptNewTax();

protected:
    void Fill() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
};
