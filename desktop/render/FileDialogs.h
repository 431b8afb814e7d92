#pragma once
// The file and folder dialogs of the program, which must never open a file
// they list: POSIX locks belong to the process, so opening and closing a
// company file here drops the locks SQLite holds on it, and another desk or
// tool closing that file could then take its write-ahead log away.
class QFileDialog;

namespace desktop {

// The dialog's own widgets, naming and drawing files by their names alone.
void ListWithoutReading(QFileDialog& dialog);

}  // namespace desktop
