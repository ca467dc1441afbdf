/*
 * Builds a small modal question with three radio buttons and an OK button, and lets the caller
 * reshape it to two choices. The setters change texts, visibility and the checked button; after
 * they have run, AdjustFormWidth refits the window. OK merely accepts the dialog, so the caller
 * reads the answer from the getters, which look directly at the buttons.
 */
#include "reportframework/screens/detail_totals_both_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/forms/gradients.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"

namespace {

// The widget between two equal stretches: centred whatever the width.
QHBoxLayout* Centred(QWidget* widget) {
  // The row has no parent yet; adding it to the dialog's layout gives it its owner.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(widget);
  row->addStretch(1);
  return row;
}

}  // namespace

TVNSDetailTotalsBothForm::TVNSDetailTotalsBothForm(QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("VNSDetailTotalsBothForm"));
  setWindowTitle(QStringLiteral("Detail/Totals/Both"));
  lblInstr1 = new QLabel(this);
  lblInstr1->setObjectName(QStringLiteral("lblInstr1"));
  lblInstr2 = new QLabel(QStringLiteral("Do you want to print the details, totals or both?"), this);
  lblInstr2->setObjectName(QStringLiteral("lblInstr2"));
  pnlButtons = new TQorGradient(this);
  pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
  // The three buttons share pnlButtons as parent, which is what makes them mutually exclusive in
  // Qt.
  rbDetail = new TTestQorRadioButtonv3(QStringLiteral("&Detail"), pnlButtons);
  rbDetail->setObjectName(QStringLiteral("rbDetail"));
  rbTotals = new TTestQorRadioButtonv3(QStringLiteral("&Totals"), pnlButtons);
  rbTotals->setObjectName(QStringLiteral("rbTotals"));
  rbBoth = new TTestQorRadioButtonv3(QStringLiteral("&Both"), pnlButtons);
  rbBoth->setObjectName(QStringLiteral("rbBoth"));
  auto* choices = new QHBoxLayout(pnlButtons);
  for (auto* button : {rbDetail, rbTotals, rbBoth}) choices->addWidget(button);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  // Enter presses OK, so the preset choice can be taken without the mouse.
  btnOK->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblInstr1);
  layout->addWidget(lblInstr2);
  layout->addLayout(Centred(pnlButtons));
  layout->addLayout(Centred(btnOK));
  // Ties the window to its layout's size hint, so the user can't resize it and longer texts widen
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  rbDetail->setChecked(true);
}

// Only the middle button's visibility changes; rbBoth serves both shapes, so GetBoth means "Detail
// and Totals" in the two-choice one.
void TVNSDetailTotalsBothForm::SetShowTotalsSwitch(bool value) {
  rbTotals->setVisible(value);
  if (value) {
    rbBoth->setText(QStringLiteral("&Both"));
    setWindowTitle(QStringLiteral("Detail/Totals/Both"));
    lblInstr2->setText(QStringLiteral("Do you want to print the details, totals or both?"));
    return;
  }
  // The hidden choice must not stay checked, or GetTotals would answer true for a button the user
  // can't see. Qt ignores setChecked(false) on the checked button of an exclusive group, hence the
  // helper. No other button is checked here in its place.
  SetRadioChecked(rbTotals, false);
  rbBoth->setText(QStringLiteral("Detail &and Totals"));
  setWindowTitle(QStringLiteral("Detail/Detail and Totals"));
  lblInstr2->setText(QStringLiteral("Do you want to print the details or detail and totals?"));
}

void TVNSDetailTotalsBothForm::SetBoth(bool value) {
  if (value) {
    rbBoth->setChecked(true);
    return;
  }
  // Clearing needs the helper for the same reason as in SetShowTotalsSwitch, and again selects no
  // replacement.
  SetRadioChecked(rbBoth, false);
}

void TVNSDetailTotalsBothForm::SetLabel1Instr(const std::string& text) {
  lblInstr1->setText(ToQString(text));
}

void TVNSDetailTotalsBothForm::AdjustFormWidth() {
  const TScreenLockScope lock;
  // The fixed-size layout fits the widest line; the stretches centre the rest.
  layout()->activate();
  adjustSize();
}

bool TVNSDetailTotalsBothForm::GetDetails() const {
  return rbDetail->isChecked();
}

bool TVNSDetailTotalsBothForm::GetTotals() const {
  return rbTotals->isChecked();
}

bool TVNSDetailTotalsBothForm::GetBoth() const {
  return rbBoth->isChecked();
}
