/*
 * This base form creates the period and year combos and the Print By frame and ties them to the
 * saved filters. A derived form has to place the widgets on a page, since they are made without a
 * parent. A click on the tax units reloads the value years, and saving, applying, deleting and
 * restoring a filter are passed on to the frame.
 */
#include "reports/screens/qv_print_by_filter_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

#include "reportframework/rules/criteria_lists.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reports/screens/qv_filter_period_lists.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/upper_case_input.h"

namespace {

TQORTestCustomComboBox* PeriodCombo(const char* name, int length) {
  auto* combo = new TQORTestCustomComboBox;
  combo->setObjectName(QString::fromLatin1(name));
  // Only an editable QComboBox has a line edit.
  if (combo->lineEdit()) {
    combo->lineEdit()->setMaxLength(length);
    // Period codes are upper case; a year's digits are not changed by it.
    MakeUpperCaseInput(combo->lineEdit());
  }
  return combo;
}

}  // namespace

TQVPrintByFilterForm::TQVPrintByFilterForm(const std::string& className, QWidget* parent)
    : TVNSTabbedFilterForm(className, parent) {
  cbTaxPeriod = PeriodCombo("cbTaxPeriod", 3);
  cbTaxYear = PeriodCombo("cbTaxYear", 4);
  lblTaxPeriod = new QLabel(QStringLiteral("Tax Period:"));
  lblTaxPeriod->setBuddy(cbTaxPeriod);
  lblTaxYear = new QLabel(QStringLiteral("Value Year:"));
  lblTaxYear->setBuddy(cbTaxYear);
  framePrintBy = new TQVReportPrintByFrame;
  framePrintBy->OnTaxUnitClick = [this] { ReloadValueYears(); };
}

void TQVPrintByFilterForm::ReloadValueYears() {
  if (RestoringFilter()) return;
  // Read before the reload, which clears the combo.
  const std::string year = cbTaxYear->Text();
  const std::vector<std::string> units = CriteriaListKeys(framePrintBy->GetTaxUnitsToFilter());
  // The years are narrowed only for a single unit; none or several chosen load the years of all
  // units.
  LoadFilterValueYears(cbTaxYear, units.size() == 1 ? units.front() : std::string());
  const int index = cbTaxYear->IndexOfText(year);
  // If 2023 was shown and the new list still has it, it is chosen again; otherwise the default
  // picked by the load stays.
  if (index >= 0) cbTaxYear->setCurrentIndex(index);
  UpdateUI();
}

// Signals are blocked, so the caller runs UpdateUI itself.
void TQVPrintByFilterForm::SelectTaxPeriod(const std::string& period) {
  const QSignalBlocker blocker(cbTaxPeriod);
  cbTaxPeriod->setCurrentIndex(-1);
  cbTaxPeriod->SetText("");
  const int index = period.empty() ? -1 : cbTaxPeriod->IndexOfText(period);
  if (index >= 0) cbTaxPeriod->setCurrentIndex(index);
}

void TQVPrintByFilterForm::DeleteFilter(const std::string& name) {
  TVNSTabbedFilterForm::DeleteFilter(name);
  framePrintBy->Delete();
}

void TQVPrintByFilterForm::InternalApplyFilter(int32_t filterID) { framePrintBy->ApplyFilter(filterID); }
void TQVPrintByFilterForm::InternalSaveFilter(int32_t filterID) { framePrintBy->SaveFilter(filterID); }

// The frame holds its own copy of the flag, and both have to change together.
void TQVPrintByFilterForm::SetRestoringFilter(bool value) {
  TVNSTabbedFilterForm::SetRestoringFilter(value);
  framePrintBy->RestoringFilter = value;
}
