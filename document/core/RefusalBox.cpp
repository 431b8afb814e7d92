/*
 * Shows a refusal to the user and moves the focus to the field it names, or puts a check's
 * question. Passes ties a check to its box: a window can test it and stop on false.
 */
#include "document/core/RefusalBox.h"

#include <string>
#include <string_view>

#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace {

// "txtDocNo(0)" names a member of a control array.
ui::Control* FieldOf(const ui::Form& form, const std::string& field) {
    if (field.empty()) return nullptr;
    const auto open = field.find('(');
    // For "txtDocNo(0)" the bracket is at 8 of 11 characters, leaving the name "txtDocNo" and the
    // one-character index 0.
    if (open == std::string::npos || field.back() != ')') return form.FindControl(field);
    return form.FindControl(std::string_view(field).substr(0, open),
                            std::stoi(field.substr(open + 1, field.size() - open - 2)));
}

}  // namespace

bool ShowRefusal(ui::Form& form, const document::Refusal& refusal) {
    // No text: a question the user declined, nothing more to say.
    if (!refusal.text.empty()) {
        if (refusal.title.empty())
            ui::MsgBox(refusal.text, refusal.icon);
        else
            ui::MsgBox(refusal.text, refusal.icon, refusal.title);
    }
    ui::Control* field = FieldOf(form, refusal.field);
    if (!field) return false;
    // The row is set before the focus moves, so the grid is already on the refused line.
    if (refusal.line > 0)
        if (auto* grid = dynamic_cast<ui::FlexGrid*>(field)) grid->SetRow(refusal.line);
    if (field->Visible() && field->Enabled()) field->SetFocus();
    // False on every path, which lets Passes return the call directly.
    return false;
}

bool AskQuestion(const document::Refusal& question) {
    return ui::MsgBox(question.text, question.icon, question.title) == ui::vbYes;
}

bool Passes(ui::Form& form, const document::Check& check) { return !check || ShowRefusal(form, *check); }
