/*
 * Holds the option pages for settlement, tax-roll import and export, and the import extract
 * folder. The settlement and extract pages fill their controls in LoadOptions, check their folders
 * in ValidateUpdates and write in StoreOptions. The tax-roll pages leave LoadOptions empty and
 * read in LoadValues at each show event, while their StoreOptions goes on to SaveValues; the
 * derived page extends both with its two type lists. Several options, among them the zip folders,
 * e-mail and parcel prefix, are edited on more than one page, so a change to how one is stored
 * must be made in each.
 */
#include "admin/screens/import_export_prefs_panels.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/rules/folder_option_rules.h"
#include "admin/screens/folder_option_field.h"
#include "admin/screens/panel_helpers.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/upper_case_input.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration SettlementConfigRegistration =
    PanelRegistration<TQVSettlementConfigPanelForm>("TQVSettlementConfigPanelForm");
const TFormClassRegistration VNSImportExportTaxRollRegistration =
    PanelRegistration<TVNSSysPrefsImportExportTaxRollPanelForm>("TVNSSysPrefsImportExportTaxRollPanelForm");
const TFormClassRegistration QVImportExportTaxRollRegistration =
    PanelRegistration<TQVSysPrefsImportExportTaxRollPanelForm>("TQVSysPrefsImportExportTaxRollPanelForm");
const TFormClassRegistration ImportExtractRegistration =
    PanelRegistration<TVNSSysPrefsImportExportPanelForm>("TVNSSysPrefsImportExportPanelForm");

// One entry of a type list: text is shown, key is what the option stores. The two may differ, as
// in STANDARD TAX ROLL with the key QOR-DOS.
struct TKeyedItem {
  const char* text;
  const char* key;
};

// Clears first, so a list can be filled again each time a page shows without doubling its entries.
// The entries keep the order given here, which need not follow the keys.
void FillTypes(TQORTestCustomComboBox* combo, std::initializer_list<TKeyedItem> items) {
  combo->Clear();
  for (const TKeyedItem& item : items) combo->AddItemValuePair(item.text, item.key);
}

QLineEdit* NewEmailAddress(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName("edtEmailAddr");
  // The limit also holds for text set by code: QLineEdit cuts a stored address after 50
  // characters.
  edit->setMaxLength(50);
  return edit;
}

QLineEdit* NewParcelPrefix(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName("edtImpParcelPrefix");
  // Text set by code is cut too, the county number included: 123456 would show as 12345.
  edit->setMaxLength(5);
  edit->setMaximumWidth(70);
  return edit;
}

// "County &ID": the prefix takes the county number.
QPushButton* NewCountyIdButton(QWidget* parent, QLineEdit* prefix, TSysOption& options) {
  auto* button = new QPushButton("County &ID", parent);
  button->setObjectName("btnSetPrefix");
  // The options are captured by reference and must outlive the connection, which ends with the
  // prefix edit, its context object. The county number is read at the click, not when the button
  // is made.
  QObject::connect(button, &QPushButton::clicked, prefix,
                   [prefix, &options] { prefix->setText(ToQString(options.GetCountyNumber())); });
  return button;
}

// Both buttons share the group as parent, so checking one clears the other. They come back through
// the reference parameters, and the load methods need them set.
QGroupBox* NewAddressGroup(QWidget* parent, QRadioButton*& never, QRadioButton*& match) {
  // The doubled ampersand shows as one; a single one would mark an Alt key.
  auto* group = new QGroupBox("Names && Address Updates", parent);
  group->setObjectName("gbNameAddr");
  auto* layout = new QVBoxLayout(group);
  never = NewRadioButton(group, "rbNeverUpdate", "Never Update Address - Match NAME on Full Label");
  match = NewRadioButton(group, "rbMatchName", "Match NAME on first two Label Lines and allow address update");
  layout->addWidget(never);
  layout->addWidget(match);
  return group;
}

// Only M selects the name match; N, an empty value or other text leaves the never-update choice.
// Checking the second button clears the first, so a page loaded before cannot keep its old choice.
void LoadAddressPreference(const std::string& preference, QRadioButton* never, QRadioButton* match) {
  never->setChecked(true);
  if (preference == "M") match->setChecked(true);
}

// The row has no parent yet; it has to be put into a form to be managed and freed with it.
QHBoxLayout* PrefixRow(QLineEdit* prefix, QPushButton* button) {
  auto* row = new QHBoxLayout;
  row->addWidget(prefix);
  row->addWidget(button);
  row->addStretch(1);
  return row;
}

}  // namespace

// The pointers must not be null. The check ends at the first refusal: if the second of three
// folders is refused, the third is not tried until the next Apply.
bool EnsureOptionFolders(std::initializer_list<const TFolderOptionField*> folders) {
  for (const TFolderOptionField* folder : folders) {
    const std::string refusal = EnsureFolderRefusal(folder->Text());
    // An empty refusal means the folder can be used.
    if (refusal.empty()) continue;
    MsgDlg(refusal, mtWarning, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  return true;
}

// ---- Settlement

TQVSettlementConfigPanelForm::TQVSettlementConfigPanelForm() {
  setObjectName("TQVSettlementConfigPanelForm");
  cbExportType = NewListCombo(this, "cbExportType");
  // These keys are the stored values, so a caption may be reworded freely, but a changed key no
  // longer matches options already saved.
  FillTypes(cbExportType, {{"STANDARD TAX ROLL", "QOR-DOS"}, {"HALVERN COUNTY", "HALVERN COUNTY"}, {"BS&A", "BS&A"}});
  edtZipFileDir = new TFolderOptionField(this, "edtZipFileDir", "btnZipFileDialog", true, false);
  ckbEmail = NewCheckBox(this, "ckbEmail", "Email When Done");
  edtEmailAddr = NewEmailAddress(this);
  cbImportType = NewListCombo(this, "cbImportType");
  // The import type is a number in the options and text in the list. A stored 4 is looked up as
  // "4" and shows BRENN COUNTY; StoreOptions turns the key back into a number.
  FillTypes(cbImportType,
            {{"QOR-DOS", "1"}, {"HALVERN COUNTY", "2"}, {"BRENN COUNTY", "4"}, {"STANDARD TAX ROLL", "5"}});
  edtImpZipFileDir = new TFolderOptionField(this, "edtImpZipFileDir", "btnImpZipDialog", false, false);
  edtImpExtractDir = new TFolderOptionField(this, "edtImpExtractDir", "btnImpExtractDialog", true, true);
  edtImpParcelPrefix = NewParcelPrefix(this);
  // Options() is used while the page is still being constructed, so the base class must have it
  // ready before this body runs.
  btnSetPrefix = NewCountyIdButton(this, edtImpParcelPrefix, Options());

  auto* settlement = new QGroupBox("Settlement", this);
  auto* settlementForm = new QFormLayout(settlement);
  settlementForm->addRow("Default E&xport:", cbExportType);
  AddLabelledRow(settlementForm, "Export &Directory:", edtZipFileDir->Row, edtZipFileDir->Edit);
  settlementForm->addRow(ckbEmail);
  settlementForm->addRow("Email &Address:", edtEmailAddr);
  auto* import = new QGroupBox("Import", this);
  auto* importForm = new QFormLayout(import);
  importForm->addRow("Default I&mport:", cbImportType);
  AddLabelledRow(importForm, "&Zip File Directory:", edtImpZipFileDir->Row, edtImpZipFileDir->Edit);
  AddLabelledRow(importForm, "Ex&tract Directory:", edtImpExtractDir->Row, edtImpExtractDir->Edit);
  AddLabelledRow(importForm, "&Prefix Parcels:", PrefixRow(edtImpParcelPrefix, btnSetPrefix), edtImpParcelPrefix);
  // This call sets rbNeverUpdate and rbMatchName, which LoadOptions and StoreOptions use.
  importForm->addRow(NewAddressGroup(this, rbNeverUpdate, rbMatchName));
  auto* layout = new QVBoxLayout(ScrolledPageContent(this));
  layout->addWidget(NewPanelCaption(this, "Settlement"));
  layout->addWidget(settlement);
  layout->addWidget(import);
  layout->addStretch(1);
  ConnectEmailWhenDone(ckbEmail, edtEmailAddr);
}

void TQVSettlementConfigPanelForm::LoadOptions() {
  TSysOption& options = Options();
  cbExportType->SetKeyValue(options.GetSettlementExportType());
  edtZipFileDir->Load(options.GetSettlementZipFileDir());
  ckbEmail->setChecked(options.GetSettlementEmailWhenDone());
  edtEmailAddr->setText(ToQString(options.GetSettlementEMAilAddress()));
  cbImportType->SetKeyValue(std::to_string(options.GetImporttype()));
  edtImpZipFileDir->Load(options.GetImportZipFileDir());
  edtImpExtractDir->Load(options.GetImportExtractDir());
  edtImpParcelPrefix->setText(ToQString(options.GetImportParcelPrefix()));
  LoadAddressPreference(options.GetImportAddressPref(), rbNeverUpdate, rbMatchName);
  // Comes after the check box has its loaded value. A check box sends no toggled signal when its
  // state stays the same, so the address edit is brought into line by a direct call.
  UpdateEmailWhenDone(ckbEmail, edtEmailAddr);
}

bool TQVSettlementConfigPanelForm::ValidateUpdates() {
  // The order here decides which refusal the user sees first: export folder, import zip folder,
  // then extract folder.
  return EnsureOptionFolders({edtZipFileDir, edtImpZipFileDir, edtImpExtractDir});
}

void TQVSettlementConfigPanelForm::StoreOptions() {
  TSysOption& options = Options();
  options.SetSettlementExportType(ChosenKey(cbExportType));
  options.SetSettlementZipFileDir(edtZipFileDir->Text());
  options.SetSettlementEmailWhenDone(ckbEmail->isChecked());
  options.SetSettlementEMailAddress(ToLatin1(edtEmailAddr->text()));
  // With nothing chosen the first entry, key 1, is taken. Otherwise stoi could be given empty
  // text, on which it throws.
  if (cbImportType->ItemIndex() < 0) cbImportType->setCurrentIndex(0);
  options.SetImporttype(std::stoi(cbImportType->GetKeyValue()));
  options.SetImportZipFileDir(edtImpZipFileDir->Text());
  options.SetImportExtractDir(edtImpExtractDir->Text());
  options.SetImportParcelPrefix(ToLatin1(edtImpParcelPrefix->text()));
  // Writes only N or M, so a stored value that was neither is loaded as never update and saved as
  // N.
  options.SetImportAddressPref(rbNeverUpdate->isChecked() ? "N" : "M");
}

// ---- Import and export of the tax roll

TVNSSysPrefsImportExportTaxRollPanelForm::TVNSSysPrefsImportExportTaxRollPanelForm() {
  setObjectName("TVNSSysPrefsImportExportTaxRollPanelForm");
  cbDefaultExport = NewListCombo(this, "cbDefaultExport");
  edtExportDir = new TFolderOptionField(this, "edtExportDir", "btnExportDirDialog", true, true);
  ckbEmail = NewCheckBox(this, "ckbEmail", "Email When Done");
  edtEmailAddr = NewEmailAddress(this);
  cbDefaultImport = NewListCombo(this, "cbDefaultImport");
  edtImpZipFileDir = new TFolderOptionField(this, "edtImpZipFileDir", "btnImpZipDialog", true, true);
  edtImpParcelPrefix = NewParcelPrefix(this);
  btnSetPrefix = NewCountyIdButton(this, edtImpParcelPrefix, Options());

  // Kept as a member because the derived page gives this group another title.
  gbExport = new QGroupBox("Export", this);
  auto* exportForm = new QFormLayout(gbExport);
  exportForm->addRow("Default E&xport:", cbDefaultExport);
  AddLabelledRow(exportForm, "Export &Directory:", edtExportDir->Row, edtExportDir->Edit);
  exportForm->addRow(ckbEmail);
  exportForm->addRow("Email &Address:", edtEmailAddr);
  auto* import = new QGroupBox("Import", this);
  auto* importForm = new QFormLayout(import);
  importForm->addRow("Default I&mport:", cbDefaultImport);
  AddLabelledRow(importForm, "&File Location:", edtImpZipFileDir->Row, edtImpZipFileDir->Edit);
  AddLabelledRow(importForm, "&Prefix Parcels:", PrefixRow(edtImpParcelPrefix, btnSetPrefix), edtImpParcelPrefix);
  // Kept as a member because SaveValues asks whether the group is hidden.
  gbNameAddr = NewAddressGroup(this, rbNeverUpdate, rbMatchName);
  importForm->addRow(gbNameAddr);
  auto* layout = new QVBoxLayout(ScrolledPageContent(this));
  layout->addWidget(NewPanelCaption(this, "Import and Export"));
  layout->addWidget(gbExport);
  layout->addWidget(import);
  layout->addStretch(1);
  ConnectEmailWhenDone(ckbEmail, edtEmailAddr);
  // Sets the first state of the address edit; the stored values arrive only with the first show
  // event.
  UpdateEmailWhenDone(ckbEmail, edtEmailAddr);
}

// Each show reads the options again over what the controls hold. LoadValues is virtual, so the
// derived page's lists are filled from here as well.
void TVNSSysPrefsImportExportTaxRollPanelForm::showEvent(QShowEvent* event) {
  TQVSysOptionPanelForm::showEvent(event);
  LoadValues();
}

void TVNSSysPrefsImportExportTaxRollPanelForm::LoadValues() {
  TSysOption& options = Options();
  // This class leaves both type lists empty; the derived page fills them after this method
  // returns.
  cbDefaultExport->Clear();
  cbDefaultImport->Clear();
  // The export folder here is the same option as the Settlement page's export directory, and the
  // e-mail options are shared too.
  edtExportDir->Load(options.GetSettlementZipFileDir());
  ckbEmail->setChecked(options.GetSettlementEmailWhenDone());
  edtEmailAddr->setText(ToQString(options.GetSettlementEMAilAddress()));
  edtImpParcelPrefix->setText(ToQString(options.GetImportParcelPrefix()));
  edtImpZipFileDir->Load(options.GetImportZipFileDir());
  LoadAddressPreference(options.GetImportAddressPref(), rbNeverUpdate, rbMatchName);
  UpdateEmailWhenDone(ckbEmail, edtEmailAddr);
}

void TVNSSysPrefsImportExportTaxRollPanelForm::SaveValues() {
  TSysOption& options = Options();
  options.SetSettlementZipFileDir(edtExportDir->Text());
  options.SetSettlementEmailWhenDone(ckbEmail->isChecked());
  options.SetSettlementEMailAddress(ToLatin1(edtEmailAddr->text()));
  options.SetImportZipFileDir(edtImpZipFileDir->Text());
  options.SetImportParcelPrefix(ToLatin1(edtImpParcelPrefix->text()));
  // A hidden group leaves the stored preference alone. isHidden asks about the group itself;
  // isVisible would also be false while the page around it is not showing, and the choice would
  // then be lost.
  if (!gbNameAddr->isHidden()) options.SetImportAddressPref(rbNeverUpdate->isChecked() ? "N" : "M");
}

TQVSysPrefsImportExportTaxRollPanelForm::TQVSysPrefsImportExportTaxRollPanelForm() {
  setObjectName("TQVSysPrefsImportExportTaxRollPanelForm");
  // The base constructor has already made the group, so only its title changes.
  gbExport->setTitle("Settlement");
}

// A static method cannot override; this one hides the base page's Permits, which returns true, and
// goes back to the rule of TQVSysOptionPanelForm.
bool TQVSysPrefsImportExportTaxRollPanelForm::Permits() {
  return TQVSysOptionPanelForm::Permits();
}

void TQVSysPrefsImportExportTaxRollPanelForm::LoadValues() {
  // Must run first, because it clears the two lists filled below.
  TVNSSysPrefsImportExportTaxRollPanelForm::LoadValues();
  FillTypes(cbDefaultExport, {{"Standard Settlement", "QOR-DOS"},
                              {"Halvern County", "HALVERN COUNTY"},
                              {"BS&A", "BS&A"},
                              {"Mavrel Format", "XML"}});
  // The numbers are the stored import types and the order is only for display: type 6 selects
  // Mavrel Format, third in the list.
  FillTypes(cbDefaultImport, {{"Standard ASCII Format", "10"},
                              {"QOR-DOS", "1"},
                              {"Mavrel Format", "6"},
                              {"Halvern County", "2"},
                              {"Brenn County", "4"},
                              {"BS&A", "5"},
                              {"Partial Tax Roll", "3"}});
  TSysOption& options = Options();
  // The keys can be selected only once the lists are filled, so these two calls stay last.
  cbDefaultExport->SetKeyValue(options.GetSettlementExportType());
  cbDefaultImport->SetKeyValue(std::to_string(options.GetImporttype()));
}

void TQVSysPrefsImportExportTaxRollPanelForm::SaveValues() {
  TVNSSysPrefsImportExportTaxRollPanelForm::SaveValues();
  TSysOption& options = Options();
  options.SetSettlementExportType(ChosenKey(cbDefaultExport));
  const std::string import = ChosenKey(cbDefaultImport);
  // No choice is stored as type 0, and the test also keeps empty text away from stoi. The
  // Settlement page falls back to its first entry instead.
  options.SetImporttype(import.empty() ? 0 : std::stoi(import));
}

// ---- Import extract folder

TVNSSysPrefsImportExportPanelForm::TVNSSysPrefsImportExportPanelForm() {
  setObjectName("TVNSSysPrefsImportExportPanelForm");
  edtImpExtractDir = new TFolderOptionField(this, "edtImpExtractDir", "btnImpExtractDialog", true, true);
  // The form gets its parent at addLayout below, which also moves its widgets into the scrolled
  // content.
  auto* form = new QFormLayout;
  AddLabelledRow(form, "Ex&tract Directory:", edtImpExtractDir->Row, edtImpExtractDir->Edit);
  auto* layout = new QVBoxLayout(ScrolledPageContent(this));
  layout->addWidget(NewPanelCaption(this, "Import Extract Folder"));
  layout->addLayout(form);
  layout->addStretch(1);
}

bool TVNSSysPrefsImportExportPanelForm::Permits() {
  return TQVSysOptionPanelForm::Permits() && !Permits_SysAdmin();
}

void TVNSSysPrefsImportExportPanelForm::LoadOptions() {
  // The same option as the extract directory of the Settlement page.
  edtImpExtractDir->Load(Options().GetImportExtractDir());
}

bool TVNSSysPrefsImportExportPanelForm::ValidateUpdates() {
  return EnsureOptionFolders({edtImpExtractDir});
}

void TVNSSysPrefsImportExportPanelForm::StoreOptions() {
  Options().SetImportExtractDir(edtImpExtractDir->Text());
}
