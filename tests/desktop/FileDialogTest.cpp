// A file dialog opened on a company's folder while the program holds its
// files: listing them must leave the program's SQLite locks in place, or
// another process closing a company file takes the live write-ahead log away.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/render/FileDialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "tests/desktop/QtTestApp.h"
#include "tests/support/TempFolder.h"

KV_QT_TEST_APP();

namespace fs = std::filesystem;

namespace {

// Every row of the dialog's list, its name, type and icon asked for as the view draws them.
void ListAndDraw(QFileDialog& dialog, const fs::path& folder) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex root = model->index(QString::fromStdString(folder.string()));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (model->rowCount(root) >= 2 && waited.elapsed() > 500) break;
    }
    ASSERT_GE(model->rowCount(root), 2);
    for (int row = 0; row < model->rowCount(root); ++row)
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex cell = model->index(row, column, root);
            (void)model->data(cell, Qt::DisplayRole);
            (void)model->data(cell, Qt::DecorationRole);
        }
    for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A folder typed in the folder dialog's "Directory:" line, whole or by its
// name under the folder listed, comes back as that folder, not the listed one.
TEST(FileDialogs, AFolderTypedInTheDirectoryLineIsTheOneChosen) {
    testing_support::TempFolder folder;
    const fs::path listed = folder / "backups", monday = listed / "monday";
    fs::create_directories(monday);
    fs::create_directories(listed / "tuesday");
    const QString want = QString::fromStdString(monday.string());
    for (const QString& typed : {want, QString("monday"), want + "/"}) {
        QFileDialog dialog(nullptr, "Choose", QString::fromStdString(listed.string()));
        desktop::MakeFolderDialog(dialog);
        dialog.show();
        ListAndDraw(dialog, listed);
        auto* line = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(line, nullptr);
        line->setFocus();
        QTest::keyClicks(line, typed);
        for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::keyClick(line, Qt::Key_Return);
        testing_support::Settle();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << typed.toStdString();
        EXPECT_EQ(desktop::ChosenFolder(dialog), want) << typed.toStdString();
    }
    // Nothing typed: the folder listed.
    QFileDialog dialog(nullptr, "Choose", QString::fromStdString(listed.string()));
    desktop::MakeFolderDialog(dialog);
    dialog.show();
    ListAndDraw(dialog, listed);
    QMetaObject::invokeMethod(&dialog, "accept");
    testing_support::Settle();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(desktop::ChosenFolder(dialog), QString::fromStdString(listed.string()));
}

bool HasSqliteShell() { return std::system("sqlite3 -version >/dev/null 2>&1") == 0; }

TEST(FileDialogs, ListingACompanyFolderKeepsTheProgramsLocks) {
    if (!HasSqliteShell()) GTEST_SKIP() << "no sqlite3 program";
    testing_support::TempFolder folder;
    const fs::path file = folder / "M1.sdb";
    const std::string create = "sqlite3 '" + file.string() + "' 'CREATE TABLE Rows (Id INTEGER)'";
    ASSERT_EQ(std::system(create.c_str()), 0);
    db::Connection cn;
    cn.Open(file.string());
    cn.Execute("INSERT INTO Rows VALUES (1)");
    ASSERT_TRUE(fs::exists(folder / "M1.sdb-wal"));

    for (const bool folderOnly : {false, true}) {
        QFileDialog dialog(nullptr, "Choose", QString::fromStdString(folder.path().string()));
        desktop::ListWithoutReading(dialog);
        if (folderOnly) dialog.setFileMode(QFileDialog::Directory);
        dialog.show();
        ListAndDraw(dialog, folder.path());
        dialog.close();
    }

    // Another process reads and closes the file: while the program's locks
    // hold, it leaves the log alone.
    const std::string shell = "sqlite3 '" + file.string() + "' 'SELECT count(*) FROM Rows' >/dev/null";
    ASSERT_EQ(std::system(shell.c_str()), 0);
    EXPECT_TRUE(fs::exists(folder / "M1.sdb-wal"));
    cn.Execute("INSERT INTO Rows VALUES (2)");
    cn.Close();
    db::Connection again;
    again.Open(file.string());
    EXPECT_EQ(db::QueryKey(again, "SELECT count(*) FROM Rows"), 2);
}

}  // namespace
