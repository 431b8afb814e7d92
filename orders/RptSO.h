#pragma once
// The order print dialogs: one order (RptSO) or one amendment (RptSOA) of
// the kind in intCurDocId, the key in lngCurSpId and the words of its amount
// in strAmtWords, on the layout the company's print formats name; and one
// delivery schedule (RptSOSch) on its own layout. The dialog stays open for
// another destination until Close.
#include "shell/ReportWindow.h"

class OrderPrintWindow : public OutputWindow {
protected:
    explicit OrderPrintWindow(std::string name);
    void Form_Load() override;
    void Form_Activate() override;
    virtual std::string CaptionOf(int docId) const = 0;
    // The layout of the kind with its heading; an empty name stops the print.
    virtual std::pair<std::string, std::string> Layout(int docId) = 0;
    virtual void SetUp(int docId, const std::string& heading) = 0;

private:
    void cmdOk_Click() override;
};

class RptSO : public OrderPrintWindow {
public:
    RptSO();

protected:
    std::string CaptionOf(int docId) const override;
    std::pair<std::string, std::string> Layout(int docId) override;
    void SetUp(int docId, const std::string& heading) override;
};

class RptSOA : public OrderPrintWindow {
public:
    RptSOA();

protected:
    std::string CaptionOf(int docId) const override;
    std::pair<std::string, std::string> Layout(int docId) override;
    void SetUp(int docId, const std::string& heading) override;
};

class RptSOSch : public OutputWindow {
public:
    RptSOSch();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmdOk_Click() override;
};
