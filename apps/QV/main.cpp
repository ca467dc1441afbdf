// The treasurer's office program. Start-up is still minimal: it opens the
// main window and runs until the window is closed.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("QV");
  QApplication::setApplicationVersion(TAX_BUILD_NUMBER);

  QMainWindow window;
  window.setObjectName("QVMainForm");
  window.setWindowTitle("Tax Collection");
  auto* label = new QLabel("No database is open.", &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(800, 600);
  window.show();

  // QV_EXIT_AFTER_START=1 closes the window as soon as the event loop runs,
  // so scripts can check that the program starts.
  if (qEnvironmentVariableIntValue("QV_EXIT_AFTER_START") == 1)
    QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection);
  return app.exec();
}
