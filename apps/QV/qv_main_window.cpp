/*
 * Keeps a centred status line in the main form's client panel in step with the database: the open
 * and close overrides each let the base form finish first and then change the text, so a base call
 * that throws leaves the old words standing.
 */
#include "qv_main_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/screens/qor_main_form_report_sync.h"
#include "ui/widgets/latin1_text.h"

TQVMainWindow::TQVMainWindow(QWidget* parent) : TQORMainForm(parent) {
  setObjectName("QVMainForm");
  OptionsSynchroniser = std::make_unique<TVNSMavrelMetadataSyncAppUserOptions>();
  FStatus = new QLabel("No database is open.", ClientPanel);
  FStatus->setObjectName("StatusLabel");
  FStatus->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(ClientPanel);
  layout->addWidget(FStatus);
}

void TQVMainWindow::InternalOpen() {
  TQORMainForm::InternalOpen();
  ShowStatus("Open: " + ConnectionParams().Values("ALIASHOSTNAME"));
}

void TQVMainWindow::InternalClose() {
  TQORMainForm::InternalClose();
  ShowStatus("No database is open.");
}

void TQVMainWindow::ShowStatus(const std::string& text) {
  FStatus->setText(ToQString(text));
}
