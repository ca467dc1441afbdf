/*
 * Builds the progress window of a report run by hand at a fixed size and copies the counters and
 * captions of its TReportProgress base into the widgets. ShowState does the copying alone; Refresh
 * adds the painting and the event processing, and ShowProgress goes through Refresh once the
 * window is up. The constructor ends with ShowState, so the widgets agree with the state before
 * the window is first shown.
 */
#include "reportframework/screens/report_progress_form.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ui/widgets/forms/gradients.h"

namespace {

constexpr int FormWidth = 283;
constexpr int FormHeight = 122;

// Takes the fixed word out wherever it occurs in the application name, then the outer blanks. A
// name made of that word alone gives an empty label.
QString ApplicationTitle() {
  return QCoreApplication::applicationName().remove(QStringLiteral("Mavrel")).trimmed();
}

}  // namespace

TQorReportProgressForm::TQorReportProgressForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("TQorReportProgressForm"));
  // With CustomizeWindowHint only the hints named here apply, so the title bar gets no close
  // button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(FormWidth, FormHeight);

  DialogPanel = new QWidget(this);
  DialogPanel->setObjectName(QStringLiteral("DialogPanel"));
  DialogPanel->setGeometry(0, 0, FormWidth, FormHeight);
  DialogGradient = new TQorGradient(DialogPanel);
  DialogGradient->setObjectName(QStringLiteral("DialogGradient"));
  DialogGradient->SetColors(Qt::white, QColor(231, 222, 214));
  DialogGradient->setGeometry(0, 0, FormWidth, FormHeight);

  DialogHeaderPanel = new TQorGradient(DialogPanel);
  DialogHeaderPanel->setObjectName(QStringLiteral("DialogHeaderPanel"));
  DialogHeaderPanel->SetColors(QColor(135, 206, 235), QColor(0, 0, 128));
  DialogHeaderPanel->setGeometry(0, 0, FormWidth, 22);
  DialogHeaderGradientLabel = new QLabel(DialogHeaderPanel);
  DialogHeaderGradientLabel->setObjectName(QStringLiteral("DialogHeaderGradientLabel"));
  DialogHeaderGradientLabel->setGeometry(6, 0, FormWidth - 12, 22);
  DialogHeaderGradientLabel->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
  DialogHeaderGradientLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

  lblRecord = new QLabel(DialogPanel);
  lblRecord->setObjectName(QStringLiteral("lblRecord"));
  lblRecord->setGeometry(12, 30, 180, 16);
  lblCount = new QLabel(DialogPanel);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  lblCount->setGeometry(150, 30, FormWidth - 162, 16);
  lblCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ProgressBar = new QProgressBar(DialogPanel);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setGeometry(12, 50, FormWidth - 24, 16);
  ProgressBar->setTextVisible(false);

  CancelButton = new QPushButton(tr("Cancel"), DialogPanel);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  CancelButton->setGeometry((FormWidth - 75) / 2, 74, 75, 23);
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  OKButton = new QPushButton(tr("&OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  // Lies beyond the fixed 283 by 122 area and is hidden as well; Cancel is the button the user
  // sees.
  OKButton->setGeometry(FormWidth + 10, FormHeight + 10, 75, 23);
  OKButton->hide();

  lblMavrel = new QLabel(ApplicationTitle(), DialogPanel);
  lblMavrel->setObjectName(QStringLiteral("lblMavrel"));
  lblMavrel->setFont(QFont(QStringLiteral("Arial"), 8));
  lblMavrel->setEnabled(false);
  lblMavrel->adjustSize();
  // Needs the size that adjustSize has just set, as the label is placed from the bottom edge
  // upwards.
  lblMavrel->move(6, FormHeight - lblMavrel->height() - 2);
  // The line starts where the title ends.
  const int lineStart = std::max(6, lblMavrel->x() + lblMavrel->width() + 4);
  pnlBottomGradient = new TQorGradient(DialogPanel);
  pnlBottomGradient->setObjectName(QStringLiteral("pnlBottomGradient"));
  pnlBottomGradient->SetColors(QColor(135, 206, 235), QColor(0, 0, 128));
  // For a title 60 wide the line starts at 6 + 60 + 4 = 70 and is 283 - 70 - 6 = 207 wide, which
  // leaves 6 free on the right.
  pnlBottomGradient->setGeometry(lineStart, FormHeight - 10, FormWidth - lineStart - 6, 3);
  DialogFooterGradientLabel = new QLabel(pnlBottomGradient);
  DialogFooterGradientLabel->setObjectName(QStringLiteral("DialogFooterGradientLabel"));

  if (ControlColors() != nullptr) ControlColors()->SetStandardColors(this);
  // Must stay after the last widget is created, since it writes to the labels, the bar and the
  // button.
  ShowState();
}

TQorReportProgressForm::~TQorReportProgressForm() {
  FormDestroy();
}

void TQorReportProgressForm::ShowProgress() {
  show();
  raise();
  Refresh();
}

// Captions and counters are read as Latin-1 bytes, so text in another encoding would show wrong
// characters.
void TQorReportProgressForm::ShowState() {
  setWindowTitle(QString::fromLatin1(GetCaption()));
  DialogHeaderGradientLabel->setText(QString::fromLatin1(GetLabelCaption()));
  lblRecord->setVisible(LabelsVisible());
  lblCount->setVisible(LabelsVisible());
  lblRecord->setText(QString::fromLatin1(RecordLabel()));
  lblCount->setText(QString::fromLatin1(CountLabel()));
  // A count not yet known keeps the bar still: a range of 0..0 would draw
  // Qt's moving busy bar.
  ProgressBar->setRange(0, std::max(Maximum(), 1));
  // Position 120 of 100 shows as a full bar, and a maximum of 0 shows an empty one.
  ProgressBar->setValue(Maximum() > 0 ? std::min(Position(), Maximum()) : 0);
  CancelButton->setEnabled(!GetDisableCancel());
}

// The new state is set first, painted at once, and only then are events processed. Handlers such
// as CancelButtonClick can run inside this call, so a caller must expect the run's state to have
// changed when it returns.
void TQorReportProgressForm::Refresh() {
  ShowState();
  if (isVisible()) {
    raise();
    repaint();
  }
  QApplication::processEvents();
}

void TQorReportProgressForm::reject() {
  CancelButtonClick();
}
