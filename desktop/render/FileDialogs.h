#pragma once
// The file and folder dialogs of the program, which must never open a file
// they list: POSIX locks belong to the process, so opening and closing a
// company file here drops the locks SQLite holds on it, and another desk or
// tool closing that file could then take its write-ahead log away.
class QFileDialog;
class QString;

namespace desktop {

// The dialog's own widgets, naming and drawing files by their names alone.
void ListWithoutReading(QFileDialog& dialog);
// The program's folder dialog: folders only, listed as above.
void MakeFolderDialog(QFileDialog& dialog);

// The folder an accepted folder dialog was closed on: the one its "Directory:"
// line names (whole, or under the folder listed) where that is a folder, else
// the dialog's own choice.
QString ChosenFolder(const QFileDialog& dialog);

}  // namespace desktop
