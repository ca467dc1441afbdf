#include "cashiering/screens/period_search_controls.h"

#include <QComboBox>
#include <QLineEdit>

#include "ui/controls/upper_case_input.h"
#include "ground/values/string_list.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

namespace {

QComboBox* NewPeriodPartCombo(QWidget* parent, const char* name, int maxLength, const TStringList& entries) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  combo->lineEdit()->setMaxLength(maxLength);
  MakeUpperCaseInput(combo->lineEdit());
  combo->addItem(QString());
  for (int i = 0; i < entries.Count(); ++i) combo->addItem(ToQString(entries[i]));
  combo->setCurrentIndex(0);
  return combo;
}

}  // namespace

TPeriodSearchCombos NewPeriodSearchCombos(QWidget* parent) {
  TStringList seasons;
  TStringList yearDigits;
  TStringList taxYears;
  LoadTaxPeriodYears(&seasons, &yearDigits, &taxYears);
  return {NewPeriodPartCombo(parent, "cbSeason", 1, seasons), NewPeriodPartCombo(parent, "cbYear", 2, yearDigits)};
}
