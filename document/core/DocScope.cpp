/*
 * Gives DocumentGone its fixed error kind, message text and source name.
 */
#include "document/core/DocScope.h"

namespace document {

DocumentGone::DocumentGone() : db::Error(db::ErrorKind::RowGone, kDocumentGoneText, "Kestravon.Docs") {}

}  // namespace document
