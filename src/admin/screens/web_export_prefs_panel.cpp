/*
 * Shows and stores the web export's settings, and can run the export on the spot. The constructor
 * builds the controls, lays them out and wires them, but fills in no values. LoadValues copies the
 * stored options into the controls and StoreOptions copies them back, so a new setting needs a
 * line in both. UpdateEnabling derives which boxes are open from the check boxes and radio
 * buttons, after each load and each relevant click. TestClick chains these steps: check the page,
 * apply it, export, then load again.
 */
#include "admin/screens/web_export_prefs_panel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/rules/collection_option_rules.h"
#include "admin/rules/folder_option_rules.h"
#include "admin/rules/web_export_option_rules.h"
#include "admin/screens/panel_helpers.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "webexport/rules/jx_web_export.h"

namespace {

// Kept for what its initialisation does; nothing below reads it.
const TFormClassRegistration WebExportConfigRegistration =
    PanelRegistration<TJXWebExportConfigPanelForm>("TJXWebExportConfigPanelForm");

// The longest text, in characters, that the four list boxes hold. QLineEdit cuts anything longer,
// including text set by code.
constexpr int ListLength = 512;

TQORCalendarEdit* NewDateEdit(QWidget* parent, const char* name) {
  auto* edit = new TQORCalendarEdit(parent);
  edit->setObjectName(name);
  return edit;
}

QLabel* NewLastLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}

// The name is set here for both kinds of box, since a plain QLineEdit is created without one.
QLineEdit* NewLimitedEdit(QWidget* parent, const char* name, int maxLength, bool upperCase) {
  QLineEdit* edit = upperCase ? NewUpperCaseEdit(parent, name) : new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  return edit;
}

// A year or a district index: a count, blank for none.
TQORTestCurrencyEditv3* NewYearOrIndexEdit(QWidget* parent, const char* name, int digits) {
  TQORTestCurrencyEditv3* edit = NewCountEdit(parent, name, digits);
  edit->SetBlankIfZero(true);
  // Four digits, a year, give a limit of 60 pixels; two digits, a district index, give 50.
  edit->setMaximumWidth(digits > 2 ? 60 : 50);
  return edit;
}

// A year's number; a text that is no number is refused with its message.
int EditYear(const TQORTestCurrencyEditv3* edit) {
  edit->CheckText();
  return edit->IntegerValue();
}

// An empty text hides the label, caption included, so the row shows nothing where no last value is
// stored.
void ShowLast(QLabel* label, const std::string& text) {
  label->setText(ToQString(LastRunCaption(text)));
  label->setVisible(!text.empty());
}

// The stretch at the end packs the widgets to the left. The row has no parent yet: the layout it
// is added to takes ownership, so a row that is never added would leak.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : widgets) row->addWidget(widget);
  row->addStretch(1);
  return row;
}

}  // namespace

TJXWebExportConfigPanelForm::TJXWebExportConfigPanelForm() {
  setObjectName("TJXWebExportConfigPanelForm");
  ckbParcels = NewCheckBox(this, "ckbParcels", "Export &Parcels");
  ckbLegals = NewCheckBox(this, "ckbLegals", "Export &Legals");
  ckbTaxes = NewCheckBox(this, "ckbTaxes", "Export Ta&xes");
  ckbTaxDetail = NewCheckBox(this, "ckbTaxDetail", "Tax &Detail File");
  edtExpSince = NewDateEdit(this, "edtExpSince");
  lblLastMaint = NewLastLabel(this, "lblLastMaint");
  rbFullOn = NewRadioButton(this, "rbFullOn", "on");
  edtNextFull1 = NewDateEdit(this, "edtNextFull1");
  edtNextFull2 = NewDateEdit(this, "edtNextFull2");
  rbFullAlways = NewRadioButton(this, "rbFullAlways", "always");
  lblLastFull = NewLastLabel(this, "lblLastFull");
  edtSettleDate1 = NewDateEdit(this, "edtSettleDate1");
  edtSettleDate2 = NewDateEdit(this, "edtSettleDate2");
  lblLastSettle = NewLastLabel(this, "lblLastSettle");
  edtTaxSinceYear = NewYearOrIndexEdit(this, "edtTaxSinceYear", 4);
  lblLastTaxPeriod = NewLastLabel(this, "lblLastTaxPeriod");
  ckbSummer = NewCheckBox(this, "ckbSummer", "Summer");
  ckbWinter = NewCheckBox(this, "ckbWinter", "Winter");
  ckbV = NewCheckBox(this, "ckbV", "V");
  edtDestinationPath = new TQorComboEdit(this);
  edtDestinationPath->setObjectName("edtDestinationPath");
  edtDestinationPath->SetMaxLength(255);
  edtDestinationPath->setMinimumWidth(200);
  edtExcludeUnits = NewLimitedEdit(this, "edtExcludeUnits", ListLength, true);
  edtExcludeClasses = NewLimitedEdit(this, "edtExcludeClasses", ListLength, true);
  edtExcludeDistricts = NewLimitedEdit(this, "edtExcludeDistricts", ListLength, true);
  edtSaleRecordings = NewLimitedEdit(this, "edtSaleRecordings", ListLength, true);
  edtValueYear = NewYearOrIndexEdit(this, "edtValueYear", 4);
  ckbPreDist = NewCheckBox(this, "ckbPreDist", "Tax Ex");
  edtPreDistIndex = NewYearOrIndexEdit(this, "edtPreDistIndex", 2);
  ckbIFTDist = NewCheckBox(this, "ckbIFTDist", "IFT");
  edtIFTDistIndex = NewYearOrIndexEdit(this, "edtIFTDistIndex", 2);
  ckbTIFADist = NewCheckBox(this, "ckbTIFADist", "TIFA");
  edtTIFADistIndex = NewYearOrIndexEdit(this, "edtTIFADistIndex", 2);
  btnTest = new QPushButton("&Test", this);
  btnTest->setObjectName("btnTest");

  auto* form = new QFormLayout;
  // A narrow page puts each field under its caption.
  form->setRowWrapPolicy(QFormLayout::WrapLongRows);
  form->addRow(Row({ckbParcels, ckbLegals}));
  form->addRow(Row({ckbTaxes, ckbTaxDetail}));
  // Where the field is a row of widgets, the control is named as well: QFormLayout by itself ties
  // a caption's shortcut letter to a field only when that field is a single widget.
  AddLabelledRow(form, "Export Data &Modified Since:", Row({edtExpSince, lblLastMaint}), edtExpSince);
  form->addRow("Force Full Export:", Row({rbFullOn, edtNextFull1, edtNextFull2}));
  // The empty caption keeps "always" in the field column, directly under "on".
  form->addRow("", Row({rbFullAlways, lblLastFull}));
  AddLabelledRow(form, "Tax &Settlement Dates:", Row({edtSettleDate1, edtSettleDate2, lblLastSettle}),
                 edtSettleDate1);
  AddLabelledRow(form, "Export Taxes S&ince:", Row({edtTaxSinceYear, lblLastTaxPeriod}), edtTaxSinceYear);
  form->addRow("Tax Periods to Export:", Row({ckbSummer, ckbWinter, ckbV}));
  AddLabelledRow(form, "Destination P&ath", Row({edtDestinationPath}), edtDestinationPath);
  form->addRow("Exclude &Units:", edtExcludeUnits);
  form->addRow("Exclude &Classes:", edtExcludeClasses);
  form->addRow("Exclude Dist&ricts:", edtExcludeDistricts);
  form->addRow("Purch Rec&ording Types:", edtSaleRecordings);
  AddLabelledRow(form, "&Val Year:", Row({edtValueYear}), edtValueYear);
  form->addRow("Pseudo District Codes:", Row({ckbPreDist, edtPreDistIndex, ckbIFTDist, edtIFTDistIndex, ckbTIFADist,
                                              edtTIFADistIndex}));
  // The controls were created as children of the panel, but Qt moves them to the widget that
  // carries the layout they end up in.
  auto* layout = new QVBoxLayout(ScrolledPageContent(this));
  layout->addWidget(NewPanelCaption(this, "Web Export"));
  layout->addLayout(form);
  layout->addLayout(Row({btnTest}));
  layout->addStretch(1);

  // The clicked signal comes from the user's clicks and not from setChecked, so these connections
  // stay quiet during loading and LoadValues has to call UpdateEnabling itself.
  connect(rbFullOn, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
  connect(rbFullAlways, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
  ConnectDistrict(ckbPreDist, edtPreDistIndex);
  ConnectDistrict(ckbIFTDist, edtIFTDistIndex);
  ConnectDistrict(ckbTIFADist, edtTIFADistIndex);
  connect(edtDestinationPath, &TQorComboEdit::OnButtonClick, this, [this] {
    const std::string folder = BrowseForFolder("", edtDestinationPath->Text(), true);
    // An empty answer from the folder dialog keeps the path already in the box.
    if (!folder.empty()) edtDestinationPath->SetText(folder);
  });
  connect(btnTest, &QPushButton::clicked, this, [this] { TestClick(); });
}

bool TJXWebExportConfigPanelForm::Permits() {
  return Permits_Setup() || Permits_SysAdmin();
}

// Ties a district's check box to its index box. A click blanks the index whichever way the box
// turns: with 12 entered, unchecking and checking again leaves an empty box, not 12. Loading sets
// the box with setChecked, which emits no clicked, so a loaded index is not wiped.
void TJXWebExportConfigPanelForm::ConnectDistrict(QCheckBox* check, TQORTestCurrencyEditv3* index) {
  connect(check, &QCheckBox::clicked, this, [this, index] {
    index->SetText("");
    UpdateEnabling();
  });
  // The text is judged on leaving the box, not at each key. A refused text stays in place, and the
  // focus is sent back before the message shows.
  connect(index, &TQorComboEdit::OnExit, this, [index] {
    if (DistrictIndexAllowed(index->Text())) return;
    index->setFocus();
    MsgDlg(SDistrictIndexRefusal, mtError, TMsgDlgButtons{mbOK}, 0);
  });
}

// Works only from the current state of the buttons, so it can be called at any time and
// repeatedly. Disabling a box does not clear it: with "always" chosen, the two full export dates
// are greyed but keep their values, and StoreOptions still stores them.
void TJXWebExportConfigPanelForm::UpdateEnabling() {
  edtNextFull1->setEnabled(rbFullOn->isChecked());
  edtNextFull2->setEnabled(rbFullOn->isChecked());
  edtPreDistIndex->setEnabled(ckbPreDist->isChecked());
  edtIFTDistIndex->setEnabled(ckbIFTDist->isChecked());
  edtTIFADistIndex->setEnabled(ckbTIFADist->isChecked());
}

// Overwrites every setting on the page, so edits that were not stored are lost.
void TJXWebExportConfigPanelForm::LoadValues() {
  TSysOption& options = Options();
  ckbParcels->setChecked(options.GetWebExpParcels());
  ckbLegals->setChecked(options.GetWebExpLegals());
  ckbTaxes->setChecked(options.GetWebExpTaxes());
  ckbTaxDetail->setChecked(options.GetWebExpTaxDetails());
  edtDestinationPath->SetText(options.GetWebDestPath());
  edtExcludeUnits->setText(ToQString(options.GetExcludeUnits()));
  edtExcludeClasses->setText(ToQString(options.GetExcludeClasses()));
  edtExcludeDistricts->setText(ToQString(options.GetExcludeDistricts()));
  edtSaleRecordings->setText(ToQString(options.GetWebSaleRecordings()));
  edtExpSince->SetDate(options.GetWebExpSince());
  edtNextFull1->SetDate(options.GetNextFull1());
  edtNextFull2->SetDate(options.GetNextFull2());
  edtSettleDate1->SetDate(options.GetSettleDate1());
  edtSettleDate2->SetDate(options.GetSettleDate2());
  // The four "last" values are for display only; StoreOptions does not write them back.
  ShowLast(lblLastMaint, DateToString(options.GetLastMaint()));
  ShowLast(lblLastFull, DateToString(options.GetLastFull()));
  ShowLast(lblLastSettle, DateToString(options.GetLastSettleDate()));
  ShowLast(lblLastTaxPeriod, options.GetLastTaxPeriod());
  const bool always = options.GetForceFullAlways();
  // Both calls are needed. Qt does not let the checked button of an exclusive pair be unchecked
  // directly, so going from "always" to "on" takes effect only when rbFullOn is checked.
  rbFullAlways->setChecked(always);
  rbFullOn->setChecked(!always);
  edtTaxSinceYear->SetIntegerValue(options.GetTaxSinceYear());
  edtValueYear->SetIntegerValue(options.GetWebExpValueYear());
  // Each period is one letter and the order does not matter: "SW" or "WS" checks Summer and Winter
  // and leaves V unchecked.
  const std::string periods = options.GetPeriodsToExport();
  ckbSummer->setChecked(periods.find('S') != std::string::npos);
  ckbWinter->setChecked(periods.find('W') != std::string::npos);
  ckbV->setChecked(periods.find('V') != std::string::npos);
  // The stored number carries both the check box and the index. 3 gives a checked box with "3", 0
  // an unchecked box with a blank index, and a negative number a checked box with a blank index.
  const auto loadDistrict = [](QCheckBox* check, TQORTestCurrencyEditv3* edit, int index) {
    check->setChecked(index != 0);
    edit->SetText(index > 0 ? std::to_string(index) : std::string());
  };
  loadDistrict(ckbPreDist, edtPreDistIndex, options.GetWebPREDistIndex());
  loadDistrict(ckbIFTDist, edtIFTDistIndex, options.GetWebIFTDistIndex());
  loadDistrict(ckbTIFADist, edtTIFADistIndex, options.GetWebTIFADistIndex());
  // Has to follow the setting of the radio buttons and check boxes above, because it reads them.
  UpdateEnabling();
}

// An empty refusal text means the folder can be used. Otherwise the text is shown as a warning,
// and the false answer keeps TestClick from applying the page.
bool TJXWebExportConfigPanelForm::ValidateUpdates() {
  const std::string refusal = EnsureFolderRefusal(edtDestinationPath->Text());
  if (refusal.empty()) return true;
  MsgDlg(refusal, mtWarning, TMsgDlgButtons{mbOK}, 0);
  return false;
}

void TJXWebExportConfigPanelForm::StoreOptions() {
  TSysOption& options = Options();
  options.SetWebExpParcels(ckbParcels->isChecked());
  options.SetWebExpLegals(ckbLegals->isChecked());
  options.SetWebExpTaxes(ckbTaxes->isChecked());
  options.SetWebExpTaxDetails(ckbTaxDetail->isChecked());
  options.SetWebExpSince(edtExpSince->GetDate());
  // The choice is stored from one radio button alone; LoadValues derives the other as its
  // opposite.
  options.SetForceFullAlways(rbFullAlways->isChecked());
  options.SetNextFull1(edtNextFull1->GetDate());
  options.SetNextFull2(edtNextFull2->GetDate());
  options.SetSettleDate1(edtSettleDate1->GetDate());
  options.SetSettleDate2(edtSettleDate2->GetDate());
  options.SetTaxSinceYear(EditYear(edtTaxSinceYear));
  options.SetWebExpValueYear(EditYear(edtValueYear));
  options.SetWebDestPath(Trim(edtDestinationPath->Text()));
  options.SetExcludeUnits(ToLatin1(edtExcludeUnits->text()));
  options.SetExcludeClasses(ToLatin1(edtExcludeClasses->text()));
  options.SetExcludeDistricts(ToLatin1(edtExcludeDistricts->text()));
  options.SetWebSaleRecordings(ToLatin1(edtSaleRecordings->text()));
  // Builds the text that LoadValues searches for the letters S, W and V.
  options.SetPeriodsToExport(PeriodsToExportText(ckbSummer->isChecked(), ckbWinter->isChecked(), ckbV->isChecked()));
  // The check box goes along with the text because a blank index alone is ambiguous: it appears
  // both with an unchecked box and with a checked one that has no index yet.
  options.SetWebPREDistIndex(DistrictIndexToStore(ckbPreDist->isChecked(), edtPreDistIndex->Text()));
  options.SetWebIFTDistIndex(DistrictIndexToStore(ckbIFTDist->isChecked(), edtIFTDistIndex->Text()));
  options.SetWebTIFADistIndex(DistrictIndexToStore(ckbTIFADist->isChecked(), edtTIFADistIndex->Text()));
}

// The button is disabled for the length of the run so that a second click cannot start another.
// Enabling it again relies on RunHandlingErrors returning after an error as well.
void TJXWebExportConfigPanelForm::TestClick() {
  btnTest->setEnabled(false);
  RunHandlingErrors([this] {
    // The page is applied before the engine loads its configuration, since the engine reads the
    // stored options and not the controls.
    if (ValidateUpdates()) ApplyUpdates();
    // Starts only after the check, so a refusal message is not shown under an hourglass. The scope
    // ends with the function, also when the export raises an error.
    THourglassScope hourglass;
    TJXWebExport engine;
    engine.LoadConfigDB();
    engine.OutputFiles();
  });
  btnTest->setEnabled(true);
  // Wrapped separately from the export, so the page is loaded again even after a failed run, and
  // an error in loading is handled on its own.
  RunHandlingErrors([this] { LoadValues(); });
}
