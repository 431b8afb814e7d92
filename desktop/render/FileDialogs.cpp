#include "desktop/render/FileDialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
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

}  // namespace desktop
