/*
 * Offers season, year and township combos and turns the choice into the filter the Tax Roll Setup
 * screen loads its list with. A changed combo clears the related list, and the search button
 * builds the filter and hands it to the screen. After an update in a tool window the combos are
 * rebuilt around the former choice and the search runs again. Signals are connected late or
 * blocked so that filling the combos does not count as a change by the user.
 */
#include "taxperiods/screens/tax_roll_setup_quick_search_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/gradients.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/combo_routines.h"
#include "taxperiods/rules/tax_period_unit_search.h"
#include "taxperiods/screens/tax_roll_combos.h"
#include "taxperiods/screens/tax_roll_setup_form.h"
#include "taxrules/rules/taxunits/vns_tax_unit_villages.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

// The name must equal what the screen's QSFormClassName returns.
const TFormClassRegistration gTaxRollSetUpQuickSearchClass(
    "TQVTaxRollSetUpQuickSearchForm", [] { return std::make_unique<TQVTaxRollSetUpQuickSearchForm>(); });

// Selects the item of the text when the list has it; answers whether it did.
bool SelectText(TQORTestCustomComboBox* combo, const std::string& text) {
  // An empty text counts as not found, and then the combo's selection is left alone.
  const int index = text.empty() ? -1 : combo->IndexOfText(text);
  if (index >= 0) combo->setCurrentIndex(index);
  return index >= 0;
}

}  // namespace

TQVTaxRollSetUpQuickSearchForm::TQVTaxRollSetUpQuickSearchForm(QWidget* parent) : TVNSQuickSearchForm(parent) {
  setObjectName(QStringLiteral("QVTaxRollSetUpQuickSearchForm"));
  setWindowTitle(QStringLiteral("Tax Roll Set Up Quick Search"));
  QWidget* panel = QuickSearchGradient;
  cbSeason = NewTaxRollCombo(panel, "cbSeason", 1, true);
  cbYear = NewTaxRollCombo(panel, "cbYear", 2, true);
  cbTaxUnit = NewTaxRollCombo(panel, "cbTaxUnit", 0, false);
  auto* layout = new QGridLayout(panel);
  layout->addWidget(new QLabel(QStringLiteral("Tax Period"), panel), 0, 0, 1, 2);
  layout->addWidget(cbSeason, 1, 0);
  layout->addWidget(cbYear, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("Township/City Number and Name"), panel), 2, 0, 1, 2);
  layout->addWidget(cbTaxUnit, 3, 0, 1, 2);
  layout->setRowStretch(4, 1);
  // The search takes the place of the advanced filters, which this screen has none of.
  btnAdvanced->hide();
  btnSearch->setDefault(true);

  TQvUserOptions options;
  LoadSeasonAndYearCombos(cbSeason, cbYear);
  BuildTaxunitList(true);
  // The first character is the season and the next two the year: "S24" fills "S" and "24". The
  // size test matters because substr(1, 2) throws on an empty string.
  const std::string period = Trim(options.GetDefaultTaxPeriod());
  cbSeason->setEditText(QString::fromLatin1(Trim(period.substr(0, 1)).c_str()));
  cbYear->setEditText(QString::fromLatin1(Trim(period.size() > 1 ? period.substr(1, 2) : "").c_str()));

  // Connected after the defaults are in place, so that setting them neither clears the list nor
  // touches FRememberedPeriod.
  connect(cbSeason, &QComboBox::editTextChanged, this, [this] { CriteriaChanged(true); });
  connect(cbYear, &QComboBox::editTextChanged, this, [this] { CriteriaChanged(true); });
  connect(cbTaxUnit, &QComboBox::currentIndexChanged, this, [this] { CriteriaChanged(false); });
}

// The listed rows belong to the old criteria, so they go at once. The period is remembered in
// upper case, "s" and "24" as "S24"; a change of unit leaves it as it was.
void TQVTaxRollSetUpQuickSearchForm::CriteriaChanged(bool periodChanged) {
  ClearRelatedFormListView();
  if (periodChanged) FRememberedPeriod = Season() + Year();
}

std::string TQVTaxRollSetUpQuickSearchForm::Season() const {
  return UpperCase(ComboText(cbSeason));
}

std::string TQVTaxRollSetUpQuickSearchForm::Year() const {
  return UpperCase(ComboText(cbYear));
}

// "All Units" has an empty key and gives a default holder. The description is taken from the
// combo's text.
TVNSTaxUnitVillage TQVTaxRollSetUpQuickSearchForm::UnitVillage() const {
  const std::string key = KeyValueForComboBox(cbTaxUnit);
  TVNSTaxUnitVillage unitVillage;
  if (!key.empty()) {
    unitVillage.SetSerialized(key);
    unitVillage.UIDescription = ComboText(cbTaxUnit);
  }
  return unitVillage;
}

// Refills the combo with "All Units" first, at index 0, and selects it. With selectDefault off the
// caller picks the item afterwards. The blocker keeps the clearing and refilling from reaching
// CriteriaChanged.
void TQVTaxRollSetUpQuickSearchForm::BuildTaxunitList(bool selectDefault) {
  const QSignalBlocker blocker(cbTaxUnit);
  cbTaxUnit->Clear();
  cbTaxUnit->AddItemValuePair("All Units", "");
  TVNSTaxUnitVillages list;
  list.LoadAllExceptTaxPeriod("", true, true);
  for (int i = 0; i < list.Count(); ++i)
    cbTaxUnit->AddItemValuePair(list.GetVNSItem(i).UIDescription, list.GetVNSItem(i).GetSerialized(),
                                list.GetVNSItem(i).GetCode());
  cbTaxUnit->setCurrentIndex(0);
  if (!selectDefault) return;
  TQvUserOptions options;
  const std::string key = options.GetDefaultTaxUnitVillage().GetSerialized();
  if (!Trim(options.GetDefaultTaxUnit()).empty()) SetComboKeyValue(cbTaxUnit, key);
}

// No key means no unit, passed on as a null pointer, so only season and year go into the filter.
void TQVTaxRollSetUpQuickSearchForm::CreateSQL(std::string& sql) {
  const std::string key = KeyValueForComboBox(cbTaxUnit);
  if (key.empty()) {
    sql = TaxRollSetUpFilter(Season(), Year(), nullptr);
    return;
  }
  FUnitVillage.SetSerialized(key);
  sql = TaxRollSetUpFilter(Season(), Year(), &FUnitVillage);
}

// Validation comes before anything is sent. A related form of another class, or none, raises an
// error instead of being ignored.
void TQVTaxRollSetUpQuickSearchForm::btnSearchClick() {
  Validate();
  auto* screen = dynamic_cast<TQVTaxRollSetUpForm*>(RelatedForm());
  if (!screen) throw EAssertionFailed("The related form of the tax roll quick search is not the Tax Roll Setup screen");
  std::string sql;
  CreateSQL(sql);
  screen->SetFilterAndFocusList(sql);
  // The screen keeps an empty holder: its Edit button follows its own rules.
  FUnitVillage = TVNSTaxUnitVillage();
  screen->SetTaxUnitVillageToFilter(FUnitVillage);
}

void TQVTaxRollSetUpQuickSearchForm::ReloadAfterToolWindowUpdate() {
  // The choices are read before the lists are rebuilt, since the rebuild would lose them.
  const std::string season = ComboText(cbSeason), year = ComboText(cbYear);
  const std::string unit = KeyValueForComboBox(cbTaxUnit);
  {
    // Blocking both combos keeps FRememberedPeriod unchanged during the rebuild. A season or year
    // no longer listed is not selected again.
    const QSignalBlocker seasonSignals(cbSeason), yearSignals(cbYear);
    LoadSeasonAndYearCombos(cbSeason, cbYear);
    SelectText(cbSeason, season);
    SelectText(cbYear, year);
    BuildTaxunitList(false);
    if (!unit.empty()) SetComboKeyValue(cbTaxUnit, unit);
    // With no item selected, the combo falls back to "All Units".
    if (cbTaxUnit->currentIndex() < 0) cbTaxUnit->setCurrentIndex(0);
  }
  // Searching again brings the list in line with the rebuilt combos.
  btnSearchClick();
}
