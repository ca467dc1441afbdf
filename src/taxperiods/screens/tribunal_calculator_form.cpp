/*
 * Computes interest for a tool window in which leaving the principal edit starts the work. The
 * exit handler decides whether anything has to be computed, then Compute checks the dates, fills
 * the rules object, runs it and copies its results to the read-only edits. The last principal is
 * the state that links these steps: the date edits reset it, and the exit handler compares with
 * it.
 */
#include "taxperiods/screens/tribunal_calculator_form.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/currency_text.h"
#include "foundation/services/security/permits.h"
#include "ground/values/money_texts.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Runs during static initialisation and registers the class name with its factory and its
// permission check, so no other code in this file has to refer to it.
const TFormClassRegistration gTribunalCalculatorFormClass(
    TQVTBCTribunalCalculatorForm::ClassName, [] { return std::make_unique<TQVTBCTribunalCalculatorForm>(); },
    &TQVTBCTribunalCalculatorForm::Permits);

// Nothing has been computed for it yet.
const Currency NoPrincipal = Currency::Parse("-999999.00");

// Makes an output edit. Without a focus policy Tab passes it by, so the focus moves only among the
// entries and the buttons.
QLineEdit* Result(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

}  // namespace

// The last principal starts at the marker value and not at zero, so that a first amount of 0.00 is
// computed too.
TQVTBCTribunalCalculatorForm::TQVTBCTribunalCalculatorForm(QWidget* parent)
    : TQorToolWindowForm(parent), FLastPrincipal(NoPrincipal) {
  setObjectName(QStringLiteral("QVTBCTribunalCalculatorForm"));
  setWindowTitle(QStringLiteral("Tribunal Calculator"));
  auto* layout = new QFormLayout(pnlClient);
  edtBeginDate = new TQORCalendarEdit(pnlClient);
  edtBeginDate->setObjectName(QStringLiteral("edtBeginDate"));
  edtEndDate = new TQORCalendarEdit(pnlClient);
  edtEndDate->setObjectName(QStringLiteral("edtEndDate"));
  edtPrinAmount = new TQORCurrencyEdit(pnlClient);
  edtPrinAmount->setObjectName(QStringLiteral("edtPrinAmount"));
  edtPrinAmount->SetMaxLength(13);
  edtIntAmount = Result(pnlClient, "edtIntAmount");
  edtTotalAmount = Result(pnlClient, "edtTotalAmount");
  edtEffRate = Result(pnlClient, "edtEffRate");
  edtNbrDays = Result(pnlClient, "edtNbrDays");
  layout->addRow(QStringLiteral("Beginning Date:"), edtBeginDate);
  layout->addRow(QStringLiteral("Ending Date:"), edtEndDate);
  layout->addRow(QStringLiteral("Principal Amount:"), edtPrinAmount);
  layout->addRow(QStringLiteral("Interest Amount:"), edtIntAmount);
  layout->addRow(QStringLiteral("Total Amount:"), edtTotalAmount);
  layout->addRow(QStringLiteral("Effective Interest Rate:"), edtEffRate);
  layout->addRow(QStringLiteral("Number of Interest Days:"), edtNbrDays);
  // Only the marker is reset here; the old results stay on display until the principal is left
  // again.
  for (TQORCalendarEdit* date : {edtBeginDate, edtEndDate})
    connect(date, &QLineEdit::textChanged, this, [this] { FLastPrincipal = NoPrincipal; });
  // Compute raises exceptions for bad dates, and Qt does not support exceptions that leave a slot,
  // so the handler is wrapped.
  connect(edtPrinAmount, &TQorComboEdit::OnExit, this, [this] { RunHandlingErrors([this] { edtPrinAmountExit(); }); });
  // In a Qt dialog Enter can press an auto-default button; switching this off keeps Enter in an
  // edit from closing the window.
  btnClose->setAutoDefault(false);
  edtBeginDate->setFocus();
}

bool TQVTBCTribunalCalculatorForm::Permits() {
  return Permits_MTTCalc();
}

void TQVTBCTribunalCalculatorForm::edtPrinAmountExit() {
  const Currency principal = MoneyTextToCurrency(edtPrinAmount->Text());
  if (principal == FLastPrincipal) return;
  // Stored before the focus moves and before Compute can raise. With a blank ending date the
  // message therefore comes once, and leaving again with the same amount returns at once; entering
  // the date resets the marker, and the next leave computes.
  FLastPrincipal = principal;
  edtPrinAmount->setFocus();
  Compute(principal);
}

void TQVTBCTribunalCalculatorForm::Compute(Currency principal) {
  // A blank beginning date is allowed and becomes 0, which also skips the order check below. The
  // ending date is required, and both dates may be the same day.
  const TDateTime begin = Trim(edtBeginDate->Text()).empty() ? 0 : edtBeginDate->GetDate();
  if (Trim(edtEndDate->Text()).empty()) throw EVNSBRException("The Ending Date may not be blank.");
  const TDateTime end = edtEndDate->GetDate();
  if (begin != 0 && end < begin)
    throw EVNSBRException("The Ending Date may not be less than the Beginning Date.");
  FRules.BeginDate = begin;
  FRules.EndDate = end;
  FRules.Principal = principal;
  // The three inputs must be set before this call, and the results are read only after it. An
  // exception up to here leaves the earlier results on display.
  FRules.Execute();
  edtIntAmount->setText(ToQString(CurToString(FRules.Interest)));
  edtTotalAmount->setText(ToQString(CurToString(FRules.Total)));
  char rate[32];
  // Five decimals are always shown: 4.25 appears as 4.25000.
  std::snprintf(rate, sizeof rate, "%.5f", FRules.AverageRate);
  edtEffRate->setText(QString::fromLatin1(rate));
  edtNbrDays->setText(QString::number(static_cast<long long>(FRules.TotalDays)));
}
