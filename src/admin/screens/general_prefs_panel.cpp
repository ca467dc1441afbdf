/*
 * Lets a user choose a default tax unit, tax period and payment method from lists read from the
 * open database. The constructor builds empty boxes and their exit checks; the first
 * SetupAsPreferenceForm() fills them and selects the stored defaults. ApplyUpdates() writes the
 * choices back through the same options object, and does nothing if that setup never ran. FLoaded
 * ties the two together.
 */
#include "admin/screens/general_prefs_panel.h"

#include <QCompleter>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "admin/rules/general_prefs_rules.h"
#include "admin/screens/panel_helpers.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/upper_case_input.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/string_list.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/preference_panels.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

TQORTestCustomComboBox* GeneralCombo(QWidget* parent, const char* name) {
  auto* combo = new TQORTestCustomComboBox(parent);
  combo->setObjectName(name);
  combo->SetStyle(csDropDown);
  combo->setMinimumWidth(260);
  // Completion in the box itself: a completion list would take the focus.
  if (QCompleter* completer = combo->completer()) completer->setCompletionMode(QCompleter::InlineCompletion);
  return combo;
}

const TFormClassRegistration GeneralPrefsRegistration =
    PanelRegistration<TQVGeneralPrefsPanelForm>("TQVGeneralPrefsPanelForm");

}  // namespace

TQVGeneralPrefsPanelForm::TQVGeneralPrefsPanelForm() {
  setObjectName("TQVGeneralPrefsPanelForm");
  auto* layout = new QFormLayout(this);
  cbTaxUnit = GeneralCombo(this, "cbTaxUnit");
  cbTaxPeriod = GeneralCombo(this, "cbTaxPeriod");
  cbPaymentMethod = GeneralCombo(this, "cbPaymentMethod");
  // lineEdit() is null for a box that is not editable, hence the test.
  if (QLineEdit* edit = cbTaxPeriod->lineEdit()) {
    edit->setMaxLength(3);
    MakeUpperCaseInput(edit);
  }
  lblTaxUnit = new QLabel("Default Tax Unit:", this);
  lblTaxPeriod = new QLabel("Default Tax Period:", this);
  lblPaymentMethod = new QLabel("Default Pay Method:", this);
  layout->addRow(lblTaxUnit, cbTaxUnit);
  layout->addRow(lblTaxPeriod, cbTaxPeriod);
  layout->addRow(lblPaymentMethod, cbPaymentMethod);
  lblTaxUnit->setBuddy(cbTaxUnit);
  lblTaxPeriod->setBuddy(cbTaxPeriod);
  lblPaymentMethod->setBuddy(cbPaymentMethod);
  // Label and box are both hidden so that no half-empty row remains. The box is still filled,
  // selected and stored along with the other two.
  lblPaymentMethod->hide();
  cbPaymentMethod->hide();
  CheckOnExit(cbTaxUnit, "This is not a valid tax unit record. Please enter a valid record from the drop down.");
  CheckOnExit(cbTaxPeriod, "This is not a valid tax period. Please enter a valid record from the drop down.");
  CheckOnExit(cbPaymentMethod, "This is not a valid payment method. Please enter a valid record from the drop down.");
}

TQVGeneralPrefsPanelForm::~TQVGeneralPrefsPanelForm() = default;

bool TQVGeneralPrefsPanelForm::Permits() {
  return TaxDatabaseOpen();
}

void TQVGeneralPrefsPanelForm::CheckOnExit(TQORTestCustomComboBox* combo, const char* message) {
  connect(combo, &TQORTestCustomComboBox::OnBeforeExit, this, [combo, message] {
    // The letter case of an item is completed.
    const int index = combo->IndexOfText(ToLatin1(combo->currentText()));
    // With an item "ABC" and the typed text "abc", a match that ignores case gives a valid index
    // but the texts differ, so the item is selected before the validity check runs.
    if (index >= 0 && combo->currentText() != combo->itemText(index)) combo->setCurrentIndex(index);
    // The check reports a refusal by throwing. It is caught here and shown as a message, because
    // an exception must not escape from a slot into Qt's event handling.
    try {
      IsComboBoxValid(combo, message);
    } catch (const std::exception& error) {
      MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    }
  });
}

void TQVGeneralPrefsPanelForm::SetupAsPreferenceForm() {
  if (TQorSetControlColors* colors = ControlColors()) colors->SetStandardColors(this);
  // Setup may be called again; loading once avoids adding the items twice and overwriting choices
  // not yet applied.
  if (!FLoaded) LoadDefaults();
}

void TQVGeneralPrefsPanelForm::LoadDefaults() {
  FLoaded = true;
  FUserOptions = std::make_unique<TQvUserOptions>();
  TStringList display, codes;
  LoadTaxUnits(&display, &codes);
  // The two lists run in parallel: line i of one is the text shown and line i of the other is its
  // code, which becomes the item's key.
  for (int i = 0; i < display.Count(); ++i) cbTaxUnit->AddItemValuePair(display[i], codes[i]);
  LoadTaxPeriods(&display, &codes);
  // Periods show their bare code, so text and key are the same. That is why the default period can
  // be set as text below, while the unit and payment method are selected by key.
  for (int i = 0; i < codes.Count(); ++i) cbTaxPeriod->AddItemValuePair(codes[i], codes[i]);
  // With no payment method table the box simply stays empty.
  if (TTblPaymentMethods* methods = gPaymentMethods())
    for (int i = 0; i < methods->Count(); ++i) {
      const TTblPaymentMethod* method = methods->GetItem(i);
      cbPaymentMethod->AddItemValuePair(method->GetPaymentMethodCodeAndDesc(),
                                        std::to_string(method->GetPaymentmethodid()));
    }
  cbTaxUnit->SetKeyValue(FUserOptions->GetDefaultTaxUnit());
  cbTaxPeriod->SetText(FUserOptions->GetDefaultTaxPeriod());
  cbPaymentMethod->SetKeyValue(std::to_string(FUserOptions->GetDefaultPaymentMethod()));
}

bool TQVGeneralPrefsPanelForm::SetFocustoFirstControl() {
  cbTaxUnit->setFocus();
  return true;
}

void TQVGeneralPrefsPanelForm::ApplyUpdates() {
  if (!FLoaded) return;
  FUserOptions->SetDefaultTaxPeriod(ToLatin1(cbTaxPeriod->currentText()));
  // The box shows a descriptive line, so the unit's code is taken out of that text before it is
  // stored.
  FUserOptions->SetDefaultTaxUnit(TaxUnitCodeOfLine(ToLatin1(cbTaxUnit->currentText())));
  // With no item selected there is no key to look up, so an empty string is passed on for
  // conversion instead.
  FUserOptions->SetDefaultPaymentMethod(
      PaymentMethodToStore(cbPaymentMethod->currentIndex() < 0 ? std::string() : KeyValueForComboBox(cbPaymentMethod)));
}
