/*
 * Builds the season and year boxes of a search and turns a typed year into the two digits a tax
 * period uses. ReadTaxPeriodYear holds the rule. The year box applies it on leaving, to tidy the
 * text or show the refusal, and TaxPeriodYearOf applies it again when the year is needed and
 * throws instead.
 */
#include "cashiering/screens/period_search_controls.h"

#include <QComboBox>
#include <QLineEdit>

#include "framework/rules/business_rule_errors.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/latin1_text.h"

namespace {

// True for an empty text as well, so callers must also check the length.
bool AllDigits(const std::string& text) {
  for (const char ch : text)
    if (!IsAsciiDigit(ch)) return false;
  return true;
}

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

bool ReadTaxPeriodYear(const std::string& typed, std::string& digits, std::string& message) {
  const std::string year = Trim(typed);
  // Cleared first, so a refused text leaves no digits from an earlier call.
  digits.clear();
  if (year.empty()) return true;
  if (AllDigits(year) && year.size() == 2) {
    digits = year;
    return true;
  }
  if (AllDigits(year) && year.size() == 4) {
    // stoi cannot fail on exactly four digits. An empty refusal means the year is accepted, and
    // "2024" gives "24".
    message = TaxPeriodYearRefusal(std::stoi(year));
    if (message.empty()) digits = year.substr(2);
    return message.empty();
  }
  message = year + " is not a tax year: type its two digits (24) or all four (2024).";
  return false;
}

std::string TaxPeriodYearOf(const QComboBox* year) {
  std::string digits, message;
  if (!ReadTaxPeriodYear(ToLatin1(year->currentText()), digits, message)) throw EVNSBRException(message);
  return digits;
}

TPeriodSearchCombos NewPeriodSearchCombos(QWidget* parent) {
  TStringList seasons;
  TStringList yearDigits;
  TStringList taxYears;
  LoadTaxPeriodYears(&seasons, &yearDigits, &taxYears);
  QComboBox* year = NewPeriodPartCombo(parent, "cbYear", 4, yearDigits);
  QObject::connect(year->lineEdit(), &QLineEdit::editingFinished, year, [year] {
    std::string digits, message;
    if (!ReadTaxPeriodYear(ToLatin1(year->currentText()), digits, message)) return ShowEntryRefusal(year, message);
    // Rewrites the box only if the text differs, as when "2024" becomes "24".
    if (ToQString(digits) != year->currentText()) year->setEditText(ToQString(digits));
  });
  return {NewPeriodPartCombo(parent, "cbSeason", 1, seasons), year};
}
