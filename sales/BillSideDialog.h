#pragma once
// What a bill window hands the dialogs it opens beside a bill (line details,
// extra fields, bank information): itself, and the key its scratch rows carry.
namespace ui {
class Form;
class FlexGrid;
class TextBox;
}  // namespace ui

class BillSideDialog {
public:
    virtual ~BillSideDialog() = default;
    ui::Form* frmParent = nullptr;
    long lngWinKey = 0;

protected:
    // The detail grids' look: no Enter moves of the form, the current cell cyan.
    static void SetDetailGridLook(ui::FlexGrid& Fg, ui::TextBox& txtGrid);
};
