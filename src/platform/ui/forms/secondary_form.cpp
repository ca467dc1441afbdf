/*
 * Recolours the dialog's controls at each show, provided FormCreate has made the colour map, and
 * defers the start-up action.
 */
#include "platform/ui/forms/secondary_form.h"

#include <QTimer>

TQorSecondaryForm::TQorSecondaryForm(QWidget* parent) : QDialog(parent) {}

TQorSecondaryForm::~TQorSecondaryForm() = default;

void TQorSecondaryForm::FormCreate() {
  FControlColors = std::make_unique<TQorSetControlColors>();
}

void TQorSecondaryForm::FormDestroy() {
  FControlColors.reset();
}

void TQorSecondaryForm::FormUpdateUIAction() {
  FormUpdateUI();
}

void TQorSecondaryForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FControlColors) FControlColors->SetStandardColors(this);
  if (FStarted) return;
  FStarted = true;
  // The zero timer fires from the event loop, after showEvent has returned.
  QTimer::singleShot(0, this, [this] { FormStartupActionExecute(); });
}
