#pragma once
// What the list windows of the ledger, bank book and cash book share: the
// heading, the list of a run's lines and Close; a click or Enter on a line
// opens the voucher behind it.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/Ui.h"

class BookListWindow : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblHdng);
    KV_CONTROL(ui::ListView, lvwLedger);
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    struct Column {
        const char* title;
        int width, alignment;
    };
    // trnCol, docCol: the hidden columns of a line's voucher key and kind.
    BookListWindow(std::string name, std::string caption, int trnCol, int docCol);

    // Empties the list and sets its columns; the window at its place and size.
    void SetUpList(const std::vector<Column>& columns);
    // A line of the run: its cells, the bold ones and those in red.
    ui::ListItem& AddLine(const std::vector<std::string>& cells, std::span<const int> bold,
                          std::span<const int> red);
    // The same with columns cells, each made by cell(k) as it goes in: a
    // year's list holds no line's texts but the grid's own.
    ui::ListItem& AddLine(int columns, const std::function<std::string(int)>& cell, std::span<const int> bold,
                          std::span<const int> red);

private:
    void OpenLine();
    int trnCol_, docCol_;
};
