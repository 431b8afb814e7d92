#pragma once
// The option windows of the pending and executed link reports, for a period
// and for one document, and of the document adjustment report.
#include <string>

#include "links/LinkReports.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

// The link, period, party and product choices the period reports and the
// document adjustment report share, with the output frame.
class LinkFilterWindow : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblLink, "Link Name");
    KV_CONTROL(ui::ComboBox, CboLink);
    KV_CONTROL(ui::Label, lblBaseMdl);
    KV_CONTROL(ui::Label, lblPend);
    KV_CONTROL(ui::Label, lblFrDt, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Frame, Frame3, "Party / Account");
    KV_CONTROL(ui::OptionButton, OptAll, "All");
    KV_CONTROL(ui::OptionButton, OptSelect, "Select");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CboParty);
    KV_CONTROL(ui::Frame, Frame1, "Product");
    KV_CONTROL(ui::OptionButton, OptAllPrd, "All");
    KV_CONTROL(ui::OptionButton, OptSelPrd, "Select");
    KV_CONTROL(ui::TextBox, TxtPrdCode);
    KV_CONTROL(ui::ComboBox, CboProduct);
    KV_CONTROL(ui::Label, lblJW, "JobWork");
    KV_CONTROL(ui::TextBox, TxtJW);
    KV_CONTROL(ui::Label, lblColor, "Color");
    KV_CONTROL(ui::TextBox, TxtColor);
    KV_CONTROL(ui::CheckBox, chkSingle, "Show report for single ducument number");
    KV_CONTROL(ui::Label, lblDocNo, "Document");
    KV_CONTROL(ui::TextBox, txtDocNo);
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::Beside}};
    KV_CONTROL(ui::CommandButton, CmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, CmdClose, "&Close");
    KV_CONTROL(ui::ProgressBar, PrgBar1);

    report::ReportControl Cr;

protected:
    explicit LinkFilterWindow(std::string name);

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // The filters as the user left them.
    long LinkId() const;
    long PartyId() const;
    long ProductId() const;
    // The year checks of the executed reports; false after the message.
    bool DatesInYear();
    // The checks every window makes on Ok, from the dates on; false after the message.
    bool CommonChecks();
    void ShowProgress(long value, long max);
    void HideProgress();

    virtual void Ok() = 0;

private:
    void CboLink_Validate(bool& Cancel);
    void CboParty_Validate(bool& Cancel);
    void TxtParty_Validate(bool& Cancel);
    void CboProduct_Validate(bool& Cancel);
    void TxtPrdCode_Validate(bool& Cancel);
    void SetPartyBoxes(bool enabled);
    void SetProductBoxes(bool enabled);
    void chkSingle_Click();
};

// "Pending Report" and "Non Pending Report": a link's base documents of a period.
class LinkPeriodReport : public LinkFilterWindow {
public:
    long RunId() const { return run_.Id(); }

protected:
    LinkPeriodReport(std::string name, links::LinkReportKind kind);
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Ok() override;

private:
    links::LinkReportKind kind_;
    report::WorkRun run_ = links::LinkWorkRun();
};

class RptPendLink : public LinkPeriodReport {
public:
    RptPendLink() : LinkPeriodReport("RptPendLink", links::LinkReportKind::Pending) {}
};
class RptNonPendLink : public LinkPeriodReport {
public:
    RptNonPendLink() : LinkPeriodReport("RptNonPendLink", links::LinkReportKind::Executed) {}
};

// The document adjustment report: every offered line of a period and the
// documents that drew on it. A receipt or dispatch window opens its own copy
// for its document with intDecide 2.
class RptDocAdj23 : public LinkFilterWindow {
public:
    RptDocAdj23();

    int intDecide = 0;
    int intLocDocId = 0;
    std::string strDocNo;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Ok() override;
};

// "Pending Report of Single Document" and "Non Pending Report of Single Document".
class LinkDocReport : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblLink, "Link Name");
    KV_CONTROL(ui::ComboBox, CboLink);
    KV_CONTROL(ui::Label, lblBaseMdl);
    KV_CONTROL(ui::Label, lblPend);
    KV_CONTROL(ui::Label, lblDocNo, "Document Number");
    KV_CONTROL(ui::TextBox, TxtDocNo);
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::Beside}};
    KV_CONTROL(ui::CommandButton, CmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, CmdClose, "&Close");
    KV_CONTROL(ui::ProgressBar, PrgBar1);

    report::ReportControl Cr;
    long RunId() const { return run_.Id(); }

protected:
    LinkDocReport(std::string name, links::LinkReportKind kind);
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void CboLink_Validate(bool& Cancel);
    void TxtDocNo_Validate(bool& Cancel);
    void CmdOk_Click();

    links::LinkReportKind kind_;
    report::WorkRun run_ = links::LinkWorkRun();
    std::string baseClass_;
    links::BaseDocument doc_;
};

class RptPendLinkDoc : public LinkDocReport {
public:
    RptPendLinkDoc() : LinkDocReport("RptPendLinkDoc", links::LinkReportKind::Pending) {}
};
class RptNonPendLinkDoc : public LinkDocReport {
public:
    RptNonPendLinkDoc() : LinkDocReport("RptNonPendLinkDoc", links::LinkReportKind::Executed) {}
};
