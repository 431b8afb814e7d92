#pragma once
// The excisable-goods box of the sales bill and the purchase invoice: a typed
// name is looked up, and one not found is added after the question.
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"

namespace masters {

// Leaving the box: an empty box clears its tag; a known name puts its id in the
// tag; an unknown one is added when the user says Yes. Cancel keeps the focus.
void ValidateExGoodBox(ui::ComboBox& box, db::Connection& cnMst, bool& Cancel);

}  // namespace masters
