/*
 * Runs the dialog that picks the season, year and tax unit or village of a new control row.
 * ShowNewTaxRollForm drives it: it preselects what the caller passed, opens the dialog only if
 * that choice is incomplete, then checks the result and writes it back. The unit list depends on
 * the two period lists, so a change in either one's text refills it. Leaving a list checks its
 * entry, and closing with OK repeats those checks before asking for all three entries.
 */
#include "taxperiods/screens/new_tax_roll_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/small_dialogs.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxperiods/screens/tax_roll_combos.h"
#include "taxrules/rules/taxunits/vns_tax_unit_villages.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"

TQVNewTaxRollForm::TQVNewTaxRollForm(QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("QVNewTaxRollForm"));
  setWindowTitle(QStringLiteral("New Control Record"));
  cbTaxPeriodSeason = NewTaxRollCombo(this, "cbTaxPeriodSeason", 1, true);
  cbTaxPeriodYear = NewTaxRollCombo(this, "cbTaxPeriodYear", 2, true);
  cbTaxUnit = NewTaxRollCombo(this, "cbTaxUnit", 0, false);
  cbTaxUnit->setMinimumWidth(260);
  QHBoxLayout* buttons = NewOKCancelRow(*this, btnOK, btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Enter the Tax Period and Tax Unit"), this));
  layout->addWidget(new QLabel(QStringLiteral("for which you are adding a record."), this));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Tax Period"), this), 0, 0);
  auto* period = new QHBoxLayout;
  period->addWidget(cbTaxPeriodSeason);
  period->addWidget(cbTaxPeriodYear);
  period->addStretch(1);
  grid->addLayout(period, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Township/City Number and Name"), this), 1, 0);
  grid->addWidget(cbTaxUnit, 1, 1);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  QLinearGradient gradient(0, 0, 0, 1);
  gradient.setCoordinateMode(QGradient::ObjectMode);
  gradient.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  gradient.setColorAt(1, QColor(0xC8, 0xD0, 0xE0));
  QPalette background = palette();
  background.setBrush(QPalette::Window, gradient);
  setPalette(background);
  setAutoFillBackground(true);

  // The lists are filled before the handlers below are connected, so filling them does not set off
  // a refill of the units for each change. Season and year come first because LoadTownships reads
  // their text.
  LoadSeasonAndYearCombos(cbTaxPeriodSeason, cbTaxPeriodYear);
  LoadTownships();

  // The refill blocks the unit list's signals, so a selection lost in it would go unnoticed; the
  // OK button is therefore updated here, after the refill.
  const auto periodChanged = [this] {
    LoadTownships();
    FormUpdateUIActionExecute();
  };
  connect(cbTaxPeriodSeason, &QComboBox::editTextChanged, this, periodChanged);
  connect(cbTaxPeriodYear, &QComboBox::editTextChanged, this, periodChanged);
  connect(cbTaxUnit, &QComboBox::currentIndexChanged, this, [this] { FormUpdateUIActionExecute(); });
  for (TQORTestCustomComboBox* combo : {cbTaxPeriodSeason, cbTaxPeriodYear, cbTaxUnit})
    connect(combo, &TQORTestCustomComboBox::OnExit, this, [this, combo] {
      // Qt does not support exceptions that leave a slot, so a refused entry has to be caught and
      // shown here.
      try {
        OnComboBoxExit(combo);
      } catch (const std::exception& error) {
        HandleApplicationException(error);
      }
    });
  FormUpdateUIActionExecute();
}

void TQVNewTaxRollForm::SetDefaults(const std::string& season, const std::string& year,
                                    const TVNSTaxUnitVillage& unitVillage, bool& complete) {
  // With both lists silenced, preselecting season and year does not refill the units twice; the
  // single LoadTownships below does it once both are set.
  const QSignalBlocker seasonSignals(cbTaxPeriodSeason);
  const QSignalBlocker yearSignals(cbTaxPeriodYear);
  // A season or year not among the existing ones is not taken, and then the
  // choice is not complete: the dialog asks.
  const auto preselect = [](TQORTestCustomComboBox* combo, const std::string& text) {
    // A blank or unlisted text gives -1 and leaves the list's current choice alone.
    const int index = Trim(text).empty() ? -1 : combo->IndexOfText(Trim(text));
    if (index >= 0) combo->setCurrentIndex(index);
    return index >= 0;
  };
  const bool seasonListed = preselect(cbTaxPeriodSeason, season);
  const bool yearListed = preselect(cbTaxPeriodYear, year);
  LoadTownships();
  // The unit is chosen after the refill, which would otherwise clear it. A unit that is not
  // offered for this period leaves the list without a selection, so complete becomes false.
  SetComboKeyValue(cbTaxUnit, unitVillage.GetSerialized());
  complete = cbTaxUnit->currentIndex() >= 0 && seasonListed && yearListed;
  FormUpdateUIActionExecute();
}

void TQVNewTaxRollForm::LoadTownships() {
  // The season comes first in the joined text, so its first letter decides what is offered:
  // "S2024" or "W2024" lists units, "V2024" lists villages, and an empty text lists both. With a
  // year but no season the text is "2024", its first character matches nothing, and the list stays
  // empty.
  const std::string period = UpperCase(ComboText(cbTaxPeriodSeason) + ComboText(cbTaxPeriodYear));
  // The selected key is read before Clear and looked up again at the end, so a unit still offered
  // in the new period stays selected.
  const std::string shown = KeyValueForComboBox(cbTaxUnit);
  TScreenLockScope lock;
  THourglassScope hourglass;
  const QSignalBlocker unitSignals(cbTaxUnit);
  cbTaxUnit->Clear();
  const char kind = period.empty() ? '\0' : period[0];
  const bool units = kind == '\0' || kind == 'S' || kind == 'W';
  const bool villages = kind == '\0' || kind == 'V';
  if (units || villages) {
    TVNSTaxUnitVillages list;
    list.LoadAllExceptTaxPeriod(period, units, villages);
    for (int i = 0; i < list.Count(); ++i)
      cbTaxUnit->AddItemValuePair(list.GetVNSItem(i).UIDescription, list.GetVNSItem(i).GetSerialized(),
                                  list.GetVNSItem(i).GetCode());
  }
  // A Qt combo box can select the first item added to an empty list; this makes sure no unit is
  // chosen that the user did not pick.
  cbTaxUnit->setCurrentIndex(-1);
  if (!Trim(shown).empty()) SetComboKeyValue(cbTaxUnit, shown);
}

void TQVNewTaxRollForm::FormUpdateUIActionExecute() {
  // Only the presence of text counts here. Whether it is a listed item is checked on leaving the
  // list and again on OK.
  btnOK->setEnabled(!ComboText(cbTaxPeriodSeason).empty() && !ComboText(cbTaxPeriodYear).empty() &&
                    !ComboText(cbTaxUnit).empty());
}

void TQVNewTaxRollForm::OnComboBoxExit(TQORTestCustomComboBox* combo) {
  // An exception from this check skips the button update and goes to the caller; both callers hand
  // it to HandleApplicationException.
  IsComboBoxValid(combo, "");
  FormUpdateUIActionExecute();
}

bool TQVNewTaxRollForm::FormCloseQuery(int result) {
  // Cancelling needs no entries, so it passes at once.
  if (result != QDialog::Accepted) return true;
  struct TRequired {
    TQORTestCustomComboBox* Combo;
    const char* Message;
  };
  for (const TRequired& required :
       {TRequired{cbTaxPeriodSeason, "You must enter a tax period season before you may continue."},
        TRequired{cbTaxPeriodYear, "You must enter a tax period year before you may continue."},
        TRequired{cbTaxUnit, "You must enter a Township/City Number before you may continue."}}) {
    // The entries are checked in screen order and only the first missing one is reported.
    if (!ComboText(required.Combo).empty()) continue;
    MsgDlg(required.Message, mtWarning, TMsgDlgButtons{mbOK}, 0);
    if (required.Combo->isEnabled()) required.Combo->setFocus();
    return false;
  }
  return true;
}

void TQVNewTaxRollForm::done(int result) {
  // OK pressed from inside a list (Enter) has not left it: its entry is
  // checked as on leaving.
  if (result == QDialog::Accepted)
    for (TQORTestCustomComboBox* combo : {cbTaxPeriodSeason, cbTaxPeriodYear, cbTaxUnit}) try {
        OnComboBoxExit(combo);
      } catch (const std::exception& error) {
        HandleApplicationException(error);
        // Returning without the base call keeps the dialog open, so the user can correct the
        // entry.
        return;
      }
  if (FormCloseQuery(result)) TVNSSecondaryForm::done(result);
}

bool ShowNewTaxRollForm(std::string& season, std::string& year, TVNSTaxUnitVillage& unitVillage) {
  TQVNewTaxRollForm form;
  bool complete = false;
  form.SetDefaults(season, year, unitVillage, complete);
  if (!complete && form.exec() != QDialog::Accepted) return false;
  // The form is a local object, so its lists can still be read after exec has returned.
  // FormCloseQuery looked only for text; the test below also requires each entry to be a list
  // item.
  const std::string chosenSeason = UpperCase(ComboText(form.cbTaxPeriodSeason));
  const std::string chosenYear = UpperCase(ComboText(form.cbTaxPeriodYear));
  // Never a blank or partial period or a period that does not exist.
  if (form.cbTaxPeriodSeason->IndexOfText(chosenSeason) < 0 || form.cbTaxPeriodYear->IndexOfText(chosenYear) < 0 ||
      form.cbTaxUnit->currentIndex() < 0)
    return false;
  // The caller's arguments are written only after the last check, which keeps them unchanged on
  // every false return.
  season = chosenSeason;
  year = chosenYear;
  unitVillage.SetSerialized(KeyValueForComboBox(form.cbTaxUnit));
  unitVillage.UIDescription = ToLatin1(form.cbTaxUnit->currentText());
  return true;
}
