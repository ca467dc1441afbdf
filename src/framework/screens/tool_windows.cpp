/*
 * Provides the base window for tools, a variant with a class name on top, and a progress window. A
 * tool window makes the registered host save when it is built and, if ReloadNeeded was set, reload
 * when it is destroyed. The progress window is driven by its caller: InitStatus sets the range,
 * UpdateStatus and SetSubMsg repaint it and let events through, and that is when a Cancel click
 * sets the flag the caller polls.
 */
#include "framework/screens/tool_windows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/screens/tool_window_host.h"

TQorToolWindowForm::TQorToolWindowForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  setWindowTitle(tr("  Tool Window"));
  auto* layout = new QVBoxLayout(this);
  pnlClient = new QWidget(this);
  pnlClient->setObjectName(QStringLiteral("pnlClient"));
  layout->addWidget(pnlClient, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnClose = new QPushButton(tr("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  FMainWindow = QorMainWindow();
  // This runs in the base constructor, so the host has saved before a derived tool's constructor
  // body starts.
  if (FMainWindow != nullptr) FMainWindow->SaveBeforeToolWindowOpen();
}

TQorToolWindowForm::~TQorToolWindowForm() {
  // The reload hangs on destruction, not on closing, and uses the host found at construction,
  // which must still exist then.
  if (ReloadNeeded && FMainWindow != nullptr) FMainWindow->ReloadAfterToolWindowUpdate(0);
}

TVNSToolWindowForm::TVNSToolWindowForm(const QString& className, QWidget* parent) : TQorToolWindowForm(parent) {
  lblDisplayClassName = new QLabel(className, this);
  lblDisplayClassName->setObjectName(QStringLiteral("lblDisplayClassName"));
  // The cast holds because the base constructor installed a QVBoxLayout; position 0 is above
  // pnlClient.
  static_cast<QBoxLayout*>(layout())->insertWidget(0, lblDisplayClassName);
}

TQorProgressForm::TQorProgressForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  setWindowTitle(tr("Progress"));
  // Stays above the window it belongs to.
  if (parent != nullptr) setWindowFlags(windowFlags() | Qt::Tool);
  auto* layout = new QVBoxLayout(this);
  ProgressLabel = new QLabel(this);
  ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
  ProgressLabel->setMinimumWidth(300);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setTextVisible(false);
  CancelButton = new QPushButton(tr("Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(ProgressLabel);
  layout->addWidget(ProgressBar);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(CancelButton);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(CancelButton, &QPushButton::clicked, this, [this] { FCancelled = true; });
}

void TQorProgressForm::InitStatus(int from, int to) {
  // For 0 to 5 the range is 0 to 5, and the UpdateStatus below moves it to "Step 1 of 5". A to
  // below from gives an empty range instead of a negative one.
  ProgressBar->setRange(0, std::max(0, to - from));
  ProgressBar->setValue(0);
  // Cleared before UpdateStatus, which processes events, so a click arriving there is kept.
  FCancelled = false;
  UpdateStatus();
}

void TQorProgressForm::UpdateStatus() {
  // Extra calls stay at the maximum.
  ProgressBar->setValue(std::min(ProgressBar->value() + 1, ProgressBar->maximum()));
  ShowStep(QString());
}

void TQorProgressForm::SetSubMsg(const QString& text) {
  ShowStep(text);
}

void TQorProgressForm::ShowStep(const QString& subMessage) {
  QString text = tr("Step %1 of %2").arg(ProgressBar->value()).arg(ProgressBar->maximum());
  if (!subMessage.isEmpty()) text += QStringLiteral(" (") + subMessage + QStringLiteral(")");
  ProgressLabel->setText(text);
  // The caller is busy in its own loop, so both widgets are painted at once rather than when
  // events are next handled.
  ProgressLabel->repaint();
  ProgressBar->repaint();
  // The Cancel click of the user reaches the flag between steps.
  QApplication::processEvents();
}
