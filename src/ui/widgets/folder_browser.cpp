/*
 * Shows Qt's own folder dialog centred on the primary screen and answers the chosen path in
 * Latin-1. Cancelling, an empty selection and a choice that is no existing folder all give the
 * empty text.
 */
#include "ui/widgets/folder_browser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_cursor_display.h"

std::string ShowQtFolderBrowser(const TFolderBrowserRequest& request, QWidget* Parent) {
  QFileDialog browser(Parent, ToQString(request.Title));
  browser.setFileMode(QFileDialog::Directory);
  // Our own browser on every desktop, so that the New Folder button can go.
  browser.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog |
                     (request.ShowNewFolderButton ? QFileDialog::Options() : QFileDialog::ReadOnly));
  if (!request.InitialFolder.empty()) browser.setDirectory(ToQString(request.InitialFolder));

  // The size must be settled before centring: in a work area 1920 wide starting at 0, a dialog 640
  // wide goes to x = (1920 - 640) / 2 = 640.
  browser.adjustSize();
  const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
  browser.move(workArea.x() + (workArea.width() - browser.width()) / 2,
               workArea.y() + (workArea.height() - browser.height()) / 2);

  // Lives until the function returns, and so spans the whole run of the dialog.
  TModalCursorScope defaultCursor;
  if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty()) return std::string();
  const QFileInfo chosen(browser.selectedFiles().constFirst());
  return chosen.isDir() ? ToLatin1(chosen.absoluteFilePath()) : std::string();
}
