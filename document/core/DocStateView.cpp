/*
 * Walks a window's control lists and sets each control enabled or disabled from the state table.
 */
#include "document/core/DocStateView.h"

#include <utility>

#include "platform/ui/Control.h"

namespace document {

void ShowState(DocState state, const DocControls& c) {
    // The line grid is not in this list, so a window sets its own grid for Lines and LineEntry.
    const std::pair<DocPart, const DocControls::List*> parts[] = {
        {DocPart::Number, &c.number}, {DocPart::Series, &c.series},       {DocPart::New, &c.newDoc},
        {DocPart::Edit, &c.edit},     {DocPart::Delete, &c.remove},       {DocPart::Search, &c.search},
        {DocPart::Print, &c.print},   {DocPart::SavePrint, &c.savePrint}, {DocPart::Save, &c.save},
        {DocPart::Cancel, &c.cancel}, {DocPart::Close, &c.close},         {DocPart::Header, &c.header},
        {DocPart::Amount, &c.amount}};
    // An empty list is a part the window lacks and is skipped.
    for (const auto& [part, controls] : parts)
        for (ui::Control* control : *controls) control->SetEnabled(Enables(state, part));
}

}  // namespace document
