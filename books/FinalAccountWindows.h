#pragma once
// The profit and loss account and the balance sheet: their option windows on
// the books' option window, and their one list window class. The rows come
// from books/FinalAccounts.h; the lists read the option window's run once,
// when they load.
#include <string>

#include "books/BookOptionWindow.h"
#include "books/FinalAccounts.h"
#include "platform/ui/Ui.h"

// What the two option windows share: the stock boxes, their calculation, the
// detail box and the run.
class FinalAccountOptions : public BookOptionWindow {
public:
    KV_CONTROL(ui::Label, lblOpStk, "Opening Stock Value");
    KV_CONTROL(ui::TextBox, TxtOpStk);
    KV_CONTROL(ui::Label, lblClStk, "Cosing Stock Value");
    KV_CONTROL(ui::TextBox, TxtClStk);
    KV_CONTROL(ui::CommandButton, cmdCal, "C&alculate Stock Values");
    ui::CheckBox chkDet;
    KV_CONTROL(ui::Label, picMsg);

    long lngPLStdId() const { return run_.Id(); }

protected:
    FinalAccountOptions(std::string name, BookOptionLook look, std::string detailCaption);
    void Form_Unload(int& Cancel) override;
    // The step text and the bar while a statement is worked out.
    books::StatementProgress StepProgress();
    // Screen, printer (text or the layout) or file; false when a destination
    // check refused, the Ok button then staying enabled. profit: the balance
    // sheet's, for its layout.
    bool Output(books::StatementKind kind, const std::string& textFile, const std::string& layout,
                const kv::Date& from, const kv::Date& to, double profit = 0);
    // OK's box for what failed, by its number.
    void ShowOkError(const std::exception& e);
    virtual void Calculate() = 0;

    report::WorkRun run_ = books::StatementWorkRun();
    bool tellsTextFile_ = false;  // OK's error box is followed by whether "PNL.txt" exists
    bool textBegun_ = false;
};

// "Profit & Loss Report".
class RptPNL : public FinalAccountOptions {
public:
    RptPNL();

protected:
    void Form_Load() override;
    void Ok() override;
    void Calculate() override;
};

// "Balance Sheet".
class RptBS : public FinalAccountOptions {
public:
    RptBS();
    KV_CONTROL(ui::TextBox, txtHidPNL);

protected:
    void Form_Load() override;
    void Ok() override;
    void Calculate() override;
};

// The statement of the option window's run: "PNL" (FrmPNL) or "BS" (FrmBS).
// Enter or a double-click on a line lists its group and account in lstAct;
// choosing one opens the drill-down browser there.
class FinalAccountList : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblHdng);
    KV_CONTROL(ui::ListView, LvwPNL);
    KV_CONTROL(ui::ListBox, lstAct);
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");
    std::string strPLBS;

protected:
    FinalAccountList(std::string name, std::string kind);
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void FillStatement();
    void ShowActPopup();
    void OpenDrillDown();
    bool filling_ = false;
};

class FrmPNL : public FinalAccountList {
public:
    FrmPNL() : FinalAccountList("FrmPNL", "PNL") {}
};

class FrmBS : public FinalAccountList {
public:
    FrmBS() : FinalAccountList("FrmBS", "BS") {}
};
