#include "qv_main_window.h"

#include <QApplication>
#include <QMenuBar>

#include "admin/ibx_connect_form.h"
#include "platform/ui/latin1_text.h"

TQVMainWindow::TQVMainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("QVMainForm");
  setWindowTitle(QApplication::applicationDisplayName());
  FStatus = new QLabel("No database is open.", this);
  FStatus->setAlignment(Qt::AlignCenter);
  setCentralWidget(FStatus);
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("&Open...", QKeySequence::Open, this, [this] { FileOpen(); });
  file->addSeparator();
  file->addAction("E&xit", QKeySequence::Quit, this, &QWidget::close);
  resize(800, 600);
}

void TQVMainWindow::FileOpen() {
  TQorIbxConnectForm form(this);
  if (!form.ShowForm(FParameters)) return;
  const std::string alias = FParameters.Values("ALIASHOSTNAME");
  ShowStatus(alias.empty() ? "No database was chosen." : "Chosen: " + alias);
}

void TQVMainWindow::ShowStatus(const std::string& text) {
  FStatus->setText(ToQString(text));
}
