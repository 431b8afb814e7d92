#pragma once
// What the excise windows take from the working context.
#include "excise/ExciseOpenings.h"

namespace excise {

// The open company and year.
ExciseYear CurrentExciseYear();

}  // namespace excise
