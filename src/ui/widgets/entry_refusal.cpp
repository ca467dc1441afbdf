#include "ui/widgets/entry_refusal.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include "foundation/services/dialogs/message_dialogs.h"
#include "ui/widgets/latin1_text.h"

namespace {

TEntryRefusalListener& Listener() {
  static TEntryRefusalListener listener;
  return listener;
}

}  // namespace

void ShowEntryRefusal(QWidget* box, const std::string& words) {
  if (box != nullptr && box->isVisible())
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), ToQString(words), box);
  if (Listener()) Listener()(box, words);
}

TEntryRefusalListener SetEntryRefusalListener(TEntryRefusalListener listener) {
  TEntryRefusalListener previous = std::move(Listener());
  Listener() = std::move(listener);
  return previous;
}

void RefuseInWords(QWidget* box, const std::string& message) {
  const QPointer<QWidget> guarded(box);
  // Not tied to the box: a box gone before the message shows still has its refusal told.
  QTimer::singleShot(0, QCoreApplication::instance(), [guarded, message] {
    if (guarded) guarded->setFocus(Qt::OtherFocusReason);
    MsgDlg(message, mtError, {mbOK}, 0);
    if (guarded) guarded->setFocus(Qt::OtherFocusReason);
  });
}
