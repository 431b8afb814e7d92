/*
 * Fixes the error's kind as RowGone and its text, so throwers pass nothing.
 */
#include "docs/DocScope.h"

namespace docs {

DocumentGone::DocumentGone() : db::Error(db::ErrorKind::RowGone, kDocumentGoneText, "Kestravon.Docs") {}

}  // namespace docs
