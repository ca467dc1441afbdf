/*
 * Builds two preference pages, one for receipts and one for parcels, and moves their values
 * between the controls and the system options. The constructors only create and lay out controls;
 * LoadOptions fills them from Options() and StoreOptions writes them back, at the moments the base
 * class chooses. On the parcels page the class combo and its check box are tied together by the
 * key "Parent", which stands in the combo as an ordinary entry. The controls built on the hidden
 * box are neither loaded nor stored.
 */
#include "admin/screens/workspace_prefs_panels.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "admin/rules/collection_option_rules.h"
#include "admin/screens/panel_helpers.h"
#include "ground/values/string_list.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/range_spin_box.h"

namespace {

// Constructed during static initialisation, under the same text that the form's constructor sets
// as its object name.
const TFormClassRegistration ReceiptsPrefsRegistration = PanelRegistration<TQVSysPrefTBRForm>("TQVSysPrefTBRForm");
const TFormClassRegistration ParcelsPrefsRegistration = PanelRegistration<TQVSysPrefMPRForm>("TQVSysPrefMPRForm");

// Serves as shown text and as stored key of the extra combo entry, and is what LoadOptions
// compares with to set the check box.
const char* const ParentClassKey = "Parent";

// Pairs the two lists by index, so codes needs at least as many entries as display. Old entries go
// first, which lets a combo be filled again.
void FillCombo(TQORTestCustomComboBox* combo, const TStringList& display, const TStringList& codes) {
  combo->Clear();
  for (int i = 0; i < display.Count(); ++i) combo->AddItemValuePair(display[i], codes[i]);
}

// The page's title above its form rows.
QFormLayout* NewTitledForm(QWidget* page, const char* title) {
  // The layout sits on the widget that ScrolledPageContent returns. Qt moves each control added to
  // a row onto that widget, which is why callers can create their controls with the page as
  // parent.
  auto* outer = new QVBoxLayout(ScrolledPageContent(page));
  outer->addWidget(NewPanelCaption(page, title));
  auto* form = new QFormLayout;
  outer->addLayout(form);
  // The stretch takes up the spare height, so the rows stay at the top.
  outer->addStretch(1);
  return form;
}

}  // namespace

TQVSysPrefTBRForm::TQVSysPrefTBRForm() {
  setObjectName("TQVSysPrefTBRForm");
  cbDefaultVoidReceiptDate = NewListCombo(this, "cbDefaultVoidReceiptDate");
  // The second argument is the key that gets stored; the first is only shown.
  cbDefaultVoidReceiptDate->AddItemValuePair("Current Date", "C");
  cbDefaultVoidReceiptDate->AddItemValuePair("Receipt Date", "R");
  auto* label = new QLabel("Default &Accounting Date for Voids:", this);
  // The shortcut marked by the ampersand works only with a buddy, the control that receives the
  // focus.
  label->setBuddy(cbDefaultVoidReceiptDate);
  NewTitledForm(this, "Receipts Workspace")->addRow(label, cbDefaultVoidReceiptDate);
}

void TQVSysPrefTBRForm::LoadOptions() {
  cbDefaultVoidReceiptDate->SetKeyValue(Options().GetReceiptVoidAccDate());
}

void TQVSysPrefTBRForm::StoreOptions() {
  Options().SetReceiptVoidAddDate(ChosenKey(cbDefaultVoidReceiptDate));
}

TQVSysPrefMPRForm::TQVSysPrefMPRForm() {
  setObjectName("TQVSysPrefMPRForm");
  edtParcelValueStartYear = NewCountEdit(this, "edtParcelValueStartYear", 4);
  edtParcelValueStartYear->setMaximumWidth(60);
  edtRecipient = NewUpperCaseEdit(this, "edtRecipient");
  // The limit also holds for text set by LoadOptions, so StoreOptions writes back at most 40
  // characters.
  edtRecipient->setMaxLength(40);
  ckNewParcelClassIsParent = NewCheckBox(this, "ckNewParcelClassIsParent", "Use &Parent Class");
  cbChildPropClass = NewListCombo(this, "cbChildPropClass");
  ckbRemoveNamePunct = NewCheckBox(this, "ckbRemoveNamePunct", "&Remove punctuation from names");
  ckbBackupPriorToIPV = NewCheckBox(this, "ckbBackupPriorToIPV", "Backup prior to posting IPV changes");
  // Hidden but still in use: LoadOptions and StoreOptions carry its value, so a save keeps the
  // stored setting.
  ckbBackupPriorToIPV->hide();
  cbSRSID = NewListCombo(this, "cbSRSID");
  // Hidden too, yet LoadOptions must still fill it and set its key, because StoreOptions writes 0
  // when no key is chosen.
  cbSRSID->hide();
  // In a hidden box of their own, so that they leave no gap on the page.
  auto* unused = new QWidget(this);
  unused->setObjectName("pnlUnused");
  // Hiding the parent hides whatever is built on it, so the controls below need no hide() of their
  // own.
  unused->hide();
  auto* unusedForm = new QFormLayout(unused);
  edtGISMapURL = new QLineEdit(unused);
  edtGISMapURL->setObjectName("edtGISMapURL");
  edtGISMapURL->setMaxLength(512);
  unusedForm->addRow("GIS Map URL", edtGISMapURL);
  // Both spin boxes start at 1 and the caller gives the top: 12 for the month, and 31 for the day
  // whatever the month is.
  const auto newSpin = [unused](const char* name, int highest) {
    auto* spin = new TQorSpinBox(unused);
    spin->setObjectName(name);
    spin->setRange(1, highest);
    return spin;
  };
  edtTentativeMonth = newSpin("edtTentativeMonth", 12);
  edtTentativeDay = newSpin("edtTentativeDay", 31);
  auto* tentative = new QHBoxLayout;
  tentative->addWidget(edtTentativeMonth);
  tentative->addWidget(edtTentativeDay);
  unusedForm->addRow("Start displaying Tentative Values", tentative);
  ckbVerifyPropAddress = NewCheckBox(unused, "ckbVerifyPropAddress",
                                     "Verify Property Addresses; street address must be in the  County Street Index ");
  unusedForm->addRow(ckbVerifyPropAddress);
  ckbAllowBlankStreetNbr = NewCheckBox(unused, "ckbAllowBlankStreetNbr", "Allow Blank Street Number");
  unusedForm->addRow(ckbAllowBlankStreetNbr);
  auto* parcelDefaults = new QGroupBox("New ParcelDefaults", unused);
  auto* parcelDefaultsForm = new QFormLayout(parcelDefaults);
  // The edits are children of the group box, so it has to exist before this helper runs.
  const auto newShortEdit = [parcelDefaults](const char* name) {
    auto* edit = new QLineEdit(parcelDefaults);
    edit->setObjectName(name);
    edit->setMaxLength(3);
    return edit;
  };
  edtNewParcelTown = newShortEdit("edtNewParcelTown");
  edtNewParcelRange = newShortEdit("edtNewParcelRange");
  parcelDefaultsForm->addRow("Town", edtNewParcelTown);
  parcelDefaultsForm->addRow("Range", edtNewParcelRange);
  unusedForm->addRow(parcelDefaults);
  ckbMDSExcludePreSettlement = NewCheckBox(unused, "ckbMDSExcludePreSettlement",
                                           "Master Data Sheet also excludes Tax Bills prior to Settlement Date");
  unusedForm->addRow(ckbMDSExcludePreSettlement);

  QFormLayout* form = NewTitledForm(this, "Parcels Workspace");
  auto* yearLabel = new QLabel("&Values Starting Year", this);
  yearLabel->setBuddy(edtParcelValueStartYear);
  form->addRow(yearLabel, edtParcelValueStartYear);
  auto* nameLabel = new QLabel("Property Address &Label Name", this);
  nameLabel->setBuddy(edtRecipient);
  form->addRow(nameLabel, edtRecipient);

  auto* newClass = new QGroupBox("New Parcel Default Class", this);
  auto* classForm = new QFormLayout(newClass);
  // Moves both controls from the page into the group box, so that they show, hide and are deleted
  // with it.
  ckNewParcelClassIsParent->setParent(newClass);
  cbChildPropClass->setParent(newClass);
  classForm->addRow(ckNewParcelClassIsParent);
  auto* classLabel = new QLabel("Use This &Class (Blank Allowed):", newClass);
  classLabel->setBuddy(cbChildPropClass);
  classForm->addRow(classLabel, cbChildPropClass);
  form->addRow(newClass);

  auto* names = new QGroupBox("Name Management", this);
  auto* namesLayout = new QVBoxLayout(names);
  ckbRemoveNamePunct->setParent(names);
  namesLayout->addWidget(ckbRemoveNamePunct);
  form->addRow(names);

  // Qt does not emit clicked for setChecked, so ticking the box in LoadOptions leaves the class
  // just loaded alone. The link runs one way: this page has no handler that changes the box when a
  // class is picked in the combo.
  connect(ckNewParcelClassIsParent, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) {
      cbChildPropClass->SetKeyValue(ParentClassKey);
    } else {
      // Index -1 leaves nothing chosen, the blank that the label allows.
      cbChildPropClass->setCurrentIndex(-1);
    }
  });
}

// Fills both combos before setting any key, so that each key has entries to match.
void TQVSysPrefMPRForm::LoadOptions() {
  TStringList display;
  TStringList codes;
  LoadPropertyClass(&display, &codes);
  // Added to both lists, which keeps the pairing by index and puts the entry last.
  display.Add(ParentClassKey);
  codes.Add(ParentClassKey);
  FillCombo(cbChildPropClass, display, codes);
  LoadSRSIDs(&display, &codes);
  FillCombo(cbSRSID, display, codes);

  TSysOption& options = Options();
  edtParcelValueStartYear->SetIntegerValue(options.GetDefaultParcelValueStartYear());
  edtRecipient->setText(ToQString(options.GetDefaultName()));
  const std::string newClass = options.GetDefaultNewClass();
  cbChildPropClass->SetKeyValue(newClass);
  // Derived, not stored: the box is ticked just when the stored class is "Parent".
  ckNewParcelClassIsParent->setChecked(newClass == ParentClassKey);
  ckbRemoveNamePunct->setChecked(options.GetRemoveNamePunctuation());
  ckbBackupPriorToIPV->setChecked(options.GetBackupPriorToIPV());
  // The option is a number and the combo keys are text, hence the conversion here and the way back
  // through IntegerTextOr.
  cbSRSID->SetKeyValue(std::to_string(options.GetSRSUsed()));
}

void TQVSysPrefMPRForm::StoreOptions() {
  TSysOption& options = Options();
  options.SetRemoveNamePunctuation(ckbRemoveNamePunct->isChecked());
  edtParcelValueStartYear->CheckText();
  options.SetDefaultParcelValueStartYear(edtParcelValueStartYear->IntegerValue());
  options.SetDefaultName(ToLatin1(edtRecipient->text()));
  // The combo alone decides the class. The "Parent" box needs no storing, since LoadOptions works
  // it out from this key.
  options.SetDefaultNewClass(ChosenKey(cbChildPropClass));
  // No chosen co-ordinate system stores 0.
  options.SetSRSUsed(IntegerTextOr(ChosenKey(cbSRSID), 0));
  options.SetBackupPriorToIPV(ckbBackupPriorToIPV->isChecked());
}
