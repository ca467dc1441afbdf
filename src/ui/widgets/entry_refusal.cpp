/*
 * Tells the clerk why an entry was refused, either at once in a tip or later in a message box. The
 * tip goes through one listener shared by the whole program, while the message box shares its
 * state with the caller.
 */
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

// The caller and the timer both hold the state, so it outlives whichever lets go first.
std::shared_ptr<TRefusalInWords> RefuseInWords(QWidget* box, const std::string& message) {
  const QPointer<QWidget> guarded(box);
  auto refusal = std::make_shared<TRefusalInWords>();
  refusal->Message = message;
  // Not tied to the box: a box gone before the message shows still has its refusal told.
  QTimer::singleShot(0, QCoreApplication::instance(), [guarded, refusal] {
    if (guarded) guarded->setFocus(Qt::OtherFocusReason);
    if (!refusal->Told) {
      // Set before the message shows, since events run while it is open and a reader could
      // otherwise raise the same words again.
      refusal->Told = true;
      MsgDlg(refusal->Message, mtError, {mbOK}, 0);
    }
    if (guarded) guarded->setFocus(Qt::OtherFocusReason);
    refusal->Answered = true;
  });
  return refusal;
}
