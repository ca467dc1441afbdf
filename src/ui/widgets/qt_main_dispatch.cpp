/*
 * Queues DispatchPending() on the application object at each wake-up, so the work runs in that
 * object's thread, not inside the waking call.
 */
#include "ui/widgets/qt_main_dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "ground/db/event_dispatcher.h"

void DeliverMainDispatchOnQtLoop() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  db::MainDispatcher().SetWakeUp([] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { db::MainDispatcher().DispatchPending(); }, Qt::QueuedConnection);
  });
}
