#pragma once
// For windows only: the scope and files of the open company, year and user
// from the working context. The units take them as arguments.
#include "document/core/DocScope.h"

namespace document {

// The open company, year, location, user and status, and today.
DocScope CurrentDocScope();
// The open files; winKey names the window's scratch rows.
DocFiles CurrentDocFiles(long winKey = 0);

}  // namespace document
