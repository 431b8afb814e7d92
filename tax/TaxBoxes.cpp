/*
 * Shows a caught exception in an information box; an exception that is not a database error shows
 * number 0 and its what() text.
 */
#include "tax/TaxBoxes.h"

#include <string>

#include "platform/db/Error.h"
#include "platform/ui/Ui.h"

void TaxStepBox(std::string_view code, const std::exception& e, std::string_view joint,
                std::string_view title) {
    const auto* d = dynamic_cast<const db::Error*>(&e);
    ui::MsgBox(std::string(code) + std::to_string(d ? d->number() : 0) + std::string(joint) +
                   (d ? d->description() : std::string(e.what())),
               ui::vbInformation, std::string(title));
}
