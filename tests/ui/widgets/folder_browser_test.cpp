/*
 * Runs the folder picker against a temporary folder, with scripted answers standing in for the
 * user. Three calls open three dialogs, answered in order: the first accepts a folder, the other
 * two cancel and must give an empty string.
 */
#include "ui/widgets/folder_browser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include "foundation/services/dialogs/message_dialogs.h"
#include "support/ui/widgets/qt_test_support.h"

namespace {

using FolderBrowser = QtUiTest;

TEST_F(FolderBrowser, GivesTheChosenFolderOrNothing) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("images")));
  const std::string images = QDir(root.path()).absoluteFilePath(QStringLiteral("images")).toStdString();

  QString title;
  QString startedIn;
  // Starts as the opposite of what is expected, so the later check also shows that the first
  // answer ran.
  bool readOnly = true;
  TModalAnswerer answerer({[&](QWidget* dialog) {
                             auto* browser = qobject_cast<QFileDialog*>(dialog);
                             ASSERT_NE(browser, nullptr);
                             title = browser->windowTitle();
                             startedIn = browser->directory().absolutePath();
                             // The last argument of BrowseForFolder decides this option: true
                             // allows new folders and leaves ReadOnly off, false turns it on.
                             readOnly = browser->testOption(QFileDialog::ReadOnly);
                             EXPECT_EQ(browser->fileMode(), QFileDialog::Directory);
                             browser->selectFile(QString::fromStdString(images));
                             // Called by name because accept is protected in QFileDialog.
                             QMetaObject::invokeMethod(browser, "accept");
                           },
                           [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); },
                           [&](QWidget* dialog) {
                             EXPECT_TRUE(qobject_cast<QFileDialog*>(dialog)->testOption(QFileDialog::ReadOnly));
                             qobject_cast<QDialog*>(dialog)->reject();
                           }});
  EXPECT_EQ(BrowseForFolder("Select the image folder", root.path().toStdString(), true), images);
  EXPECT_EQ(title.toStdString(), "Select the image folder");
  // Both sides go through QDir, so they are compared in the same path form.
  EXPECT_EQ(startedIn, QDir(root.path()).absolutePath());
  EXPECT_FALSE(readOnly);

  EXPECT_EQ(BrowseForFolder("Select the image folder", images, true), "");
  EXPECT_EQ(BrowseForFolder("No new folders here", images, false), "");
  EXPECT_TRUE(answerer.Done());
}

}  // namespace
