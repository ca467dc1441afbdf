/*
 * Makes the combo boxes of the tax roll screens, reads their text and fills the season and year
 * lists from the loaded periods.
 */
#include "taxperiods/screens/tax_roll_combos.h"

#include <QLineEdit>

#include "ui/controls/key_value_combo.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

TQORTestCustomComboBox* NewTaxRollCombo(QWidget* parent, const char* name, int maxLength, bool typed) {
  auto* combo = new TQORTestCustomComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(typed);
  // Only an editable combo has a line edit, so maxLength has no effect on the other kind.
  if (typed) {
    combo->lineEdit()->setMaxLength(maxLength);
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& text) {
      // setText does not emit textEdited, so the change to upper case does not call this again.
      if (text != text.toUpper()) combo->lineEdit()->setText(text.toUpper());
    });
  }
  return combo;
}

std::string ComboText(const QComboBox* combo) {
  return Trim(ToLatin1(combo->currentText()));
}

void LoadSeasonAndYearCombos(TQORTestCustomComboBox* season, TQORTestCustomComboBox* year) {
  TStringList seasons, yearDigits;
  LoadTaxPeriodYears(&seasons, &yearDigits, nullptr);
  season->Clear();
  year->Clear();
  for (int i = 0; i < seasons.Count(); ++i) season->AddItemValuePair(seasons[i], seasons[i]);
  for (int i = 0; i < yearDigits.Count(); ++i) year->AddItemValuePair(yearDigits[i], yearDigits[i]);
  // Index -1 leaves both lists without a choice instead of on their first entry.
  season->setCurrentIndex(-1);
  year->setCurrentIndex(-1);
}
