/*
 * Keeps windows alive around long work, either by moving the job to a thread while a local event
 * loop runs, or by pumping events until a window is exposed.
 */
#include "framework/screens/serving_events.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <thread>

void RunServingEvents(const std::function<void()>& job) {
  QEventLoop loop;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    // Queued: delivered once the loop runs, even when the job ends first.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  // Joining first ensures the worker has finished with the captured locals and its write to
  // failure is visible here.
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

void ShowPainted(QWidget& window) {
  window.show();
  window.raise();
  QElapsedTimer waited;
  waited.start();
  while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 500)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  window.repaint();
  QApplication::processEvents();
}
