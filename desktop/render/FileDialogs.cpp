#include "desktop/render/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeDatabase>

namespace desktop {
namespace {

// Qt's own provider reads a file whose ending it does not know to guess its
// type and icon; this one goes by the name only.
class NameOnlyIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (!info.isFile()) return QFileIconProvider::type(info);
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

}  // namespace

void ListWithoutReading(QFileDialog& dialog) {
    // A native dialog lists with its own provider, out of reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    static NameOnlyIcons icons;
    dialog.setIconProvider(&icons);
}

void MakeFolderDialog(QFileDialog& dialog) {
    ListWithoutReading(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
}

QString ChosenFolder(const QFileDialog& dialog) {
    // The dialog's own choice falls back to the folder listed when it cannot
    // place what was typed: a backup would then go one folder up.
    if (const auto* line = dialog.findChild<QLineEdit*>("fileNameEdit")) {
        QString typed = line->text().trimmed();
        if (!typed.isEmpty()) {
            if (typed == "~" || typed.startsWith("~/")) typed = QDir::homePath() + typed.mid(1);
            const QFileInfo folder(dialog.directory().absoluteFilePath(typed));
            return folder.isDir() ? QDir::cleanPath(folder.absoluteFilePath()) : QString();
        }
    }
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace desktop
