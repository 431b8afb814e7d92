/*
 * Builds the error raised when a document's row is gone, with fixed kind and text.
 */
#include "document/DocScope.h"

namespace document {

DocumentGone::DocumentGone() : db::Error(db::ErrorKind::RowGone, kDocumentGoneText, "Kestravon.Docs") {}

}  // namespace document
