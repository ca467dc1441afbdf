/*
 * Builds the common parts of small dialogs: the OK and Cancel row, a framed dialog using that row,
 * and a Yes or No form. The row is laid out by Qt, whereas the Yes or No form places its controls
 * by coordinates. Its callers therefore set the instruction texts first and then call
 * AdjustFormWidth, which measures the labels and centres the rest.
 */
#include "framework/screens/small_dialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "ui/widgets/screen_lock.h"

namespace {

QFrame* DialogBevel(QWidget* parent, const char* name) {
  auto* bevel = new QFrame(parent);
  bevel->setObjectName(QString::fromLatin1(name));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  return bevel;
}

// Gives the left edge that centres inner within outer. Halves round away from zero: 420 and 75
// give 172.5, so 173.
int YesNoCentredLeft(int outer, int inner) {
  return static_cast<int>(std::lround((outer - inner) / 2.0));
}

}  // namespace

QHBoxLayout* NewOKCancelRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel,
                            const TOKCancelRowOptions& options) {
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  ok = new QPushButton(QString::fromLatin1(options.OkCaption), &dialog);
  ok->setObjectName(QString::fromLatin1(options.OkName));
  if (options.OkDefault) {
    ok->setDefault(true);
  } else {
    // Push buttons in a QDialog are auto-default, so Enter could still press OK if this were left
    // on.
    ok->setAutoDefault(false);
  }
  cancel = new QPushButton(QString::fromLatin1(options.CancelCaption), &dialog);
  cancel->setObjectName(QString::fromLatin1(options.CancelName));
  row->addWidget(ok);
  row->addWidget(cancel);
  // OnOk replaces accept, so the dialog stays open after OK unless OnOk closes it itself.
  if (options.OnOk) {
    QObject::connect(ok, &QPushButton::clicked, &dialog, options.OnOk);
  } else {
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  }
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return row;
}

QHBoxLayout* NewOKCancelRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel, const char* okName,
                            const char* cancelName) {
  TOKCancelRowOptions options;
  options.OkName = okName;
  options.CancelName = cancelName;
  return NewOKCancelRow(dialog, ok, cancel, options);
}

TQorCustomDialogForm::TQorCustomDialogForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QHBoxLayout();
  SectionLabel = new QLabel(tr("SectionLabel"), this);
  SectionLabel->setObjectName(QStringLiteral("SectionLabel"));
  SectionBevel = DialogBevel(this, "SectionBevel");
  heading->addWidget(SectionLabel);
  heading->addWidget(SectionBevel, 1);
  layout->addLayout(heading);
  pnlClient = new QWidget(this);
  pnlClient->setObjectName(QStringLiteral("pnlClient"));
  // The stretch gives pnlClient the spare height and keeps the buttons at the bottom. It has no
  // layout here; the dialog's own controls are placed in it.
  layout->addWidget(pnlClient, 1);
  Bevel1 = DialogBevel(this, "Bevel1");
  layout->addWidget(Bevel1);
  layout->addLayout(NewOKCancelRow(*this, OkButton, CancelButton, "OkButton", "CancelButton"));
}

TVNSYesNoDialogForm::TVNSYesNoDialogForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  setWindowTitle(tr("Yes or No"));
  // Fixed places: the width follows the instructions (AdjustFormWidth).
  const QString designText = tr("If you would like to add a notation to this report, please enter it now.");
  lblInstr1 = new QLabel(designText, this);
  lblInstr1->setObjectName(QStringLiteral("lblInstr1"));
  lblInstr2 = new QLabel(designText, this);
  lblInstr2->setObjectName(QStringLiteral("lblInstr2"));
  pnlButtons = new QWidget(this);
  pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
  // Both radio buttons share pnlButtons as parent, which makes them exclude each other. Neither is
  // checked at first.
  auto* choice = new QHBoxLayout(pnlButtons);
  rbYes = new QRadioButton(tr("Yes"), pnlButtons);
  rbYes->setObjectName(QStringLiteral("rbYes"));
  rbNo = new QRadioButton(tr("No"), pnlButtons);
  rbNo->setObjectName(QStringLiteral("rbNo"));
  choice->addWidget(rbYes);
  choice->addWidget(rbNo);
  btnOK = new QPushButton(tr("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  lblInstr1->move(16, 12);
  lblInstr2->move(16, 32);
  lblInstr1->adjustSize();
  lblInstr2->adjustSize();
  pnlButtons->resize(130, 30);
  btnOK->resize(75, 25);
  // Kept so that AdjustFormWidth can start again from the same width.
  FDesignWidth = 420;
  resize(FDesignWidth, 130);
  // With the form 420 wide, the 130 wide panel starts at 145 and the 75 wide OK button at 173.
  pnlButtons->move(YesNoCentredLeft(width(), pnlButtons->width()), 56);
  btnOK->move(YesNoCentredLeft(width(), btnOK->width()), 94);
  setTabOrder(rbYes, rbNo);
  setTabOrder(rbNo, btnOK);
}

// False means either that No is chosen or that nothing is chosen yet.
bool TVNSYesNoDialogForm::GetYes() const {
  return rbYes->isChecked();
}

void TVNSYesNoDialogForm::SetNo(bool checked) {
  // Passing false does not clear a checked No: Qt keeps the checked button of an exclusive group
  // until another is checked.
  rbNo->setChecked(checked);
}

// Only the label is resized to its text; the form keeps its width until AdjustFormWidth runs.
void TVNSYesNoDialogForm::SetLabel1Instr(const QString& text) {
  lblInstr1->setText(text);
  lblInstr1->adjustSize();
}

void TVNSYesNoDialogForm::SetLabel2Instr(const QString& text) {
  lblInstr2->setText(text);
  lblInstr2->adjustSize();
}

// Works from the labels' current widths, so it must follow the last SetLabel1Instr or
// SetLabel2Instr. It may also make the form narrower than before.
void TVNSYesNoDialogForm::AdjustFormWidth() {
  TScreenLockScope lock;
  // An earlier call fixed the width, which set a minimum; it is lifted before resizing.
  setMinimumWidth(0);
  resize(FDesignWidth, height());
  const int widest = std::max(lblInstr1->width(), lblInstr2->width());
  // The left margin is the label's x of 16 and the right one 13: a widest label of 300 gives 329,
  // putting OK at 127 and the panel at 100.
  const int formWidth = widest + lblInstr1->x() + 13;
  setFixedWidth(formWidth);
  btnOK->move(YesNoCentredLeft(formWidth, btnOK->width()), btnOK->y());
  pnlButtons->move(YesNoCentredLeft(formWidth, pnlButtons->width()), pnlButtons->y());
}
