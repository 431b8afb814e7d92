/*
 * Shows the lines of one run and opens the voucher behind a line. A derived class says which two
 * columns hold the voucher key and kind, calls SetUpList for its columns and then AddLine for its
 * rows. A click or Enter ends in OpenLine, which reads both numbers back from the texts of the
 * selected line.
 */
#include "books/BookListWindow.h"

#include <cstdint>
#include <exception>

#include "platform/base/Text.h"
#include "shell/LibProc01.h"
#include "shell/LibProc02.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
// The low byte is the red part of the colour.
constexpr long kListRed = 0x0000FF;
}  // namespace

BookListWindow::BookListWindow(std::string name, std::string caption, int trnCol, int docCol)
    : Form(std::move(name)), trnCol_(trnCol), docCol_(docCol) {
    SetCaption(std::move(caption));
    SetMDIChild(true);
    SetLayout(layout::Column(
        {layout::Item(lblHdng), layout::Fill(lvwLedger), layout::Buttons({layout::Item(cmdClose)})}));
    cmdClose.Click = [this] { Unload(); };
    lvwLedger.ItemClick = [this](ListItem&) { OpenLine(); };
    lvwLedger.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn) OpenLine();
    };
}

void BookListWindow::SetUpList(const std::vector<Column>& columns) {
    Move(10, 10, 11880, 7200);
    SetKeyPreview(true);
    lvwLedger.SetView(lvwReport);
    lvwLedger.SetMultiSelect(false);
    lvwLedger.SetHideSelection(false);
    lvwLedger.SetLabelEdit(false);
    lvwLedger.ColumnHeaders.Clear();
    lvwLedger.ListItems.Clear();
    for (const Column& c : columns) lvwLedger.ColumnHeaders.Add(c.title, c.width, c.alignment);
}

ListItem& BookListWindow::AddLine(const std::vector<std::string>& cells, std::span<const int> bold,
                                  std::span<const int> red) {
    return AddLine(
        static_cast<int>(cells.size()), [&](int k) { return cells[static_cast<std::size_t>(k)]; }, bold, red);
}

// cell(0) becomes the line's own text and the later cells its sub-items, so four columns give one
// text and three sub-items. With no columns an empty line is still added.
ListItem& BookListWindow::AddLine(int columns, const std::function<std::string(int)>& cell,
                                  std::span<const int> bold, std::span<const int> red) {
    ListItem& item = lvwLedger.ListItems.Add(columns > 0 ? cell(0) : std::string());
    for (int k = 1; k < columns; ++k) item.SetSubItems(k, cell(k));
    for (int k : bold) item.SetSubItemBold(k, true);
    for (int k : red) item.SetSubItemForeColor(k, kListRed);
    return item;
}

void BookListWindow::OpenLine() {
    const ListItem* item = lvwLedger.SelectedItem();
    if (!item) return;
    // Both numbers stand in the list as text, so AddLine must have filled these two columns.
    const auto key = static_cast<std::int32_t>(kv::Val(item->SubItems(trnCol_)));
    const auto kind = static_cast<std::int16_t>(kv::Val(item->SubItems(docCol_)));
    // A voucher that fails to open is told in a box; the exception must not leave the event
    // handler.
    try {
        OpenVoucherDoc(key, kind, Ctx().cnTrn2);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Working) ", e);
    }
}
