/*
 * Lets the user choose which parcels a report covers, by range, explicit list, tax unit, village
 * or district, and turns the choice into criteria, SQL and readable text. The base frame builds
 * the controls, and State() copies them into one TPrintByState that the output methods pass on to
 * rule functions. The two derived frames fill the list boxes in their constructors and add their
 * own fields to that state. The parcel-list controls work only after SetTempData has supplied a
 * temp-data object, and SetInitialStates puts the whole frame back to its defaults.
 * RestoringFilter, while set, keeps handlers from opening dialogs or dropping selections.
 */
#include "reportframework/screens/report_print_by_frames.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/qor_panel.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/controls/upper_case_input.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_districtcodes.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "reportframework/screens/parcel_pick_list_form.h"
#include "reportframework/screens/print_by_file_form.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/control_routines.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/search_criteria.h"
#include "reportframework/rules/report_filter_business_rules.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reportframework/screens/combo_view_codes_union.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

// Each text serves as caption and key alike. None is longer than two letters, which is the limit
// set on the combo's editor.
constexpr const char* Directions[] = {"N", "S", "E", "W", "NE", "NW", "SE", "SW"};
const char* const DirectionMessage = "This is not a valid direction. Please enter a valid direction from the drop down.";

QLineEdit* UpperEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  MakeUpperCaseInput(edit);
  return edit;
}

TQORTestCustomComboBox* DirectionCombo(QWidget* parent, const char* name) {
  auto* combo = new TTestQORComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  combo->lineEdit()->setMaxLength(2);
  MakeUpperCaseInput(combo->lineEdit());
  for (const char* direction : Directions) combo->AddItemValuePair(direction, direction);
  // Adding the first item to an empty combo box selects it, so without this the direction would
  // start as N instead of blank.
  combo->setCurrentIndex(-1);
  combo->setMaximumWidth(70);
  return combo;
}

QPushButton* EllipsisButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setObjectName(QString::fromLatin1(name));
  // Push buttons in a dialog are auto-default, so without this pressing Enter in the frame could
  // open one of the list dialogs.
  button->setAutoDefault(false);
  button->setMaximumWidth(32);
  return button;
}

// Reads the options anew at each call, so SQL and text built later follow the current settings. Of
// the parcel number format, only the length is passed on.
TParcelNbrSettings ParcelNbrSettings() {
  TCachedSysOption options;
  return {options.GetBlankParcelNbr(), options.GetParcelNbrFormat().size()};
}

}  // namespace

TReportPrintByFrameBase::TReportPrintByFrameBase(bool twin, QWidget* parent) : TQORFrame(parent), FTwin(twin) {
  setObjectName(twin ? QStringLiteral("frameVNSPrintBy") : QStringLiteral("frameQVPrintBy"));
  // The range: parcel numbers, names or addresses.
  auto* range = new QGroupBox(QStringLiteral("Print By"), this);
  range->setObjectName(QStringLiteral("gbRange"));
  rbParcels = new TTestQorRadioButtonv3(QStringLiteral("Parcel Number"), range);
  rbParcels->setObjectName(QStringLiteral("rbParcels"));
  edtBeginParcelNbr = NewPartialParcelNbrEdit(range, "edtBeginParcelNbr");
  edtEndParcelNbr = NewPartialParcelNbrEdit(range, "edtEndParcelNbr");
  rbOwners = new TTestQorRadioButtonv3(QString(), range);
  rbOwners->setObjectName(QStringLiteral("rbOwners"));
  cbNameCat = new TTestQORComboBox(range);
  cbNameCat->setObjectName(QStringLiteral("cbNameCat"));
  cbNameCat->SetStyle(csDropDownList);
  // The order matters: DefaultNameCategory() is used as an index into these items, 0 for OWNER and
  // 1 for TBILL.
  cbNameCat->AddItemValuePair("Owner Name", "OWNER");
  cbNameCat->AddItemValuePair("TBill Name", "TBILL");
  edtBeginOwnerName = UpperEdit(range, "edtBeginOwnerName", 40);
  edtEndOwnerName = UpperEdit(range, "edtEndOwnerName", 40);
  rbPropAddr = new TTestQorRadioButtonv3(QStringLiteral("Property Address"), range);
  rbPropAddr->setObjectName(QStringLiteral("rbPropAddr"));
  edtBeginPropStreetNbr = UpperEdit(range, "edtBeginPropStreetNbr", 8);
  cbBeginPropDirection = DirectionCombo(range, "cbBeginPropDirection");
  edtBeginPropStreetName = UpperEdit(range, "edtBeginPropStreetName", 40);
  edtEndPropStreetNbr = UpperEdit(range, "edtEndPropStreetNbr", 8);
  cbEndPropDirection = DirectionCombo(range, "cbEndPropDirection");
  edtEndPropStreetName = UpperEdit(range, "edtEndPropStreetName", 40);
  auto* rangeGrid = new QGridLayout(range);
  rangeGrid->addWidget(new QLabel(QStringLiteral("Begin"), range), 0, 2);
  rangeGrid->addWidget(new QLabel(QStringLiteral("End"), range), 0, 3);
  rangeGrid->addWidget(rbParcels, 1, 0, 1, 2);
  rangeGrid->addWidget(edtBeginParcelNbr, 1, 2);
  rangeGrid->addWidget(edtEndParcelNbr, 1, 3);
  rangeGrid->addWidget(rbOwners, 2, 0);
  rangeGrid->addWidget(cbNameCat, 2, 1);
  rangeGrid->addWidget(edtBeginOwnerName, 2, 2);
  rangeGrid->addWidget(edtEndOwnerName, 2, 3);
  rangeGrid->addWidget(rbPropAddr, 3, 0, 1, 2);
  const auto addressRow = [](QLineEdit* nbr, QComboBox* dir, QLineEdit* name) {
    auto* row = new QHBoxLayout;
    nbr->setMaximumWidth(80);
    row->addWidget(nbr);
    row->addWidget(dir);
    row->addWidget(name, 1);
    return row;
  };
  rangeGrid->addLayout(addressRow(edtBeginPropStreetNbr, cbBeginPropDirection, edtBeginPropStreetName), 3, 2);
  rangeGrid->addLayout(addressRow(edtEndPropStreetNbr, cbEndPropDirection, edtEndPropStreetName), 3, 3);

  // The explicit parcel lists.
  pnlProcess = new TQorPanel(this);
  pnlProcess->setObjectName(QStringLiteral("pnlProcess"));
  ckbPickList = new TTestQorCheckBoxv3(twin ? QStringLiteral("List of Parcels") : QStringLiteral("Select List of Parcels"),
                                       pnlProcess);
  ckbPickList->setObjectName(QStringLiteral("ckbPickList"));
  btnSelectList = EllipsisButton(pnlProcess, "btnSelectList");
  ckbEditList = new TTestQorCheckBoxv3(twin ? QStringLiteral("Load from File") : QStringLiteral("Load Parcel List from Ascii"),
                                       pnlProcess);
  ckbEditList->setObjectName(QStringLiteral("ckbEditList"));
  btnUpdateLocation = EllipsisButton(pnlProcess, "btnUpdateLocation");
  auto* lists = new QHBoxLayout(pnlProcess);
  lists->addWidget(ckbPickList);
  lists->addWidget(btnSelectList);
  lists->addSpacing(24);
  lists->addWidget(ckbEditList);
  lists->addWidget(btnUpdateLocation);
  lists->addStretch(1);

  // Tax units, villages and districts.
  frameTaxUnits = new TQorListBoxFilterTopFrame(this);
  frameTaxUnits->setObjectName(QStringLiteral("frameTaxUnits"));
  frameTaxUnits->rbAll->setText(QStringLiteral("All Tax Units"));
  frameTaxUnits->rbSelected->setText(QStringLiteral("Selected Tax Units"));
  frameVillages = new TQorListBoxFilterTopFrame(this);
  frameVillages->setObjectName(QStringLiteral("frameVillages"));
  frameVillages->rbAll->setText(QStringLiteral("All Villages"));
  frameVillages->rbSelected->setText(QStringLiteral("Selected VIllages"));
  FDistrictsPanel = new QWidget(this);
  FDistrictsPanel->setObjectName(QStringLiteral("pnlDistricts"));
  rbAnySelDistricts = new TTestQorRadioButtonv3(QStringLiteral("Any Selected"), FDistrictsPanel);
  rbAnySelDistricts->setObjectName(QStringLiteral("rbAnySelDistricts"));
  rbAllSelDistricts = new TTestQorRadioButtonv3(QStringLiteral("All Selected"), FDistrictsPanel);
  rbAllSelDistricts->setObjectName(QStringLiteral("rbAllSelDistricts"));
  rbAllDistricts = new TTestQorRadioButtonv3(QStringLiteral("All Districts"), FDistrictsPanel);
  rbAllDistricts->setObjectName(QStringLiteral("rbAllDistricts"));
  // Checked before the signals are connected, so rbDistrictsClick does not run while lbDistricts
  // is still to be made.
  rbAllDistricts->setChecked(true);
  lbDistricts = new QListWidget(FDistrictsPanel);
  lbDistricts->setObjectName(QStringLiteral("lbDistricts"));
  // In this mode a plain click switches one row on or off and leaves the others alone, so several
  // districts can be chosen without holding a key.
  lbDistricts->setSelectionMode(QAbstractItemView::MultiSelection);
  auto* districts = new QVBoxLayout(FDistrictsPanel);
  districts->setContentsMargins(0, 0, 0, 0);
  auto* districtButtons = new QHBoxLayout;
  districtButtons->addWidget(rbAnySelDistricts);
  districtButtons->addWidget(rbAllSelDistricts);
  districtButtons->addWidget(rbAllDistricts);
  districts->addLayout(districtButtons);
  districts->addWidget(lbDistricts, 1);
  auto* codes = new QHBoxLayout;
  codes->addWidget(frameTaxUnits);
  codes->addWidget(frameVillages);
  codes->addWidget(FDistrictsPanel, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(range);
  layout->addWidget(pnlProcess);
  layout->addLayout(codes, 1);

  // A change of mode toggles two buttons, the one going off and the one going on. Acting on the
  // second alone runs UpdateUI once, when the new mode is already set.
  for (TTestQorRadioButtonv3* mode : {rbParcels, rbOwners, rbPropAddr})
    QObject::connect(mode, &QRadioButton::toggled, this, [this](bool on) {
      if (on) UpdateUI();
    });
  for (TTestQorRadioButtonv3* button : {rbAnySelDistricts, rbAllSelDistricts, rbAllDistricts})
    QObject::connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) rbDistrictsClick();
    });
  // The check boxes are connected to clicked, which setChecked does not emit. With toggled, the
  // check that btnSelectListClick sets after its dialog could open that dialog again.
  QObject::connect(btnSelectList, &QPushButton::clicked, this, [this] { btnSelectListClick(); });
  QObject::connect(ckbPickList, &QCheckBox::clicked, this, [this] { ckbPickListClick(); });
  QObject::connect(btnUpdateLocation, &QPushButton::clicked, this, [this] { btnUpdateLocationClick(); });
  QObject::connect(ckbEditList, &QCheckBox::clicked, this, [this] { ckbEditListClick(); });
  for (TQORTestCustomComboBox* direction : {cbBeginPropDirection, cbEndPropDirection})
    QObject::connect(direction, &TQORTestCustomComboBox::OnExit, this,
                     [direction] { IsComboBoxValid(direction, DirectionMessage); });
  QObject::connect(cbNameCat, &TQORTestCustomComboBox::OnExit, this, [this] { cbNameCatExit(); });
  // The End fields are watched so that entering an empty one can copy its Begin value, see
  // EndFieldEnter.
  for (QWidget* endField : std::initializer_list<QWidget*>{edtEndParcelNbr, edtEndOwnerName, edtEndPropStreetNbr,
                                                           cbEndPropDirection, edtEndPropStreetName})
    endField->installEventFilter(this);
  SetMaxLengths();
  // Kept last because it runs UpdateUI, which touches controls from all the groups above. No range
  // button is checked yet, so the range fields stay locked until a mode is chosen.
  SetTempData(nullptr);
}

// Repeats the limits given when the fields were made, 40 for names, 8 for street numbers and 2 for
// directions, so a new limit has to be entered in both places.
void TReportPrintByFrameBase::SetMaxLengths() {
  for (QLineEdit* edit : {edtBeginOwnerName, edtEndOwnerName, edtBeginPropStreetName, edtEndPropStreetName})
    edit->setMaxLength(40);
  for (QLineEdit* edit : {edtBeginPropStreetNbr, edtEndPropStreetNbr}) edit->setMaxLength(8);
  for (TQORTestCustomComboBox* direction : {cbBeginPropDirection, cbEndPropDirection})
    direction->lineEdit()->setMaxLength(2);
}

TReportPrintByFrameBase::~TReportPrintByFrameBase() = default;

// The object is borrowed: the frame keeps the bare pointer and does not delete it, so the caller
// must keep it alive or pass nullptr first. UpdateUI then switches the parcel-list controls to
// match.
void TReportPrintByFrameBase::SetTempData(TTblSyTempDataBusinessRules* tempData) {
  FTempData = tempData;
  UpdateUI();
}

bool TReportPrintByFrameBase::eventFilter(QObject* watched, QEvent* event) {
  // The cast relies on the filter being installed on widgets only. The event still goes on to the
  // base class, so the field receives its focus as usual.
  if (event->type() == QEvent::FocusIn) EndFieldEnter(static_cast<QWidget*>(watched));
  return TQORFrame::eventFilter(watched, event);
}

// Makes a range of one value quick to enter: with SMITH in Begin and End empty, entering End fills
// in SMITH and selects it, so typing replaces it. An End field that already holds text is left
// alone.
void TReportPrintByFrameBase::EndFieldEnter(QWidget* endField) {
  if (endField == edtEndParcelNbr) {
    if (!TypedParcelNbr(*edtEndParcelNbr).empty() || TypedParcelNbr(*edtBeginParcelNbr).empty()) return;
    ShowParcelNbr(*edtEndParcelNbr, TypedParcelNbr(*edtBeginParcelNbr));
    edtEndParcelNbr->selectAll();
    return;
  }
  const std::pair<QWidget*, QWidget*> pairs[] = {{edtEndOwnerName, edtBeginOwnerName},
                                                 {edtEndPropStreetNbr, edtBeginPropStreetNbr},
                                                 {edtEndPropStreetName, edtBeginPropStreetName}};
  for (const auto& [end, begin] : pairs) {
    auto* endEdit = static_cast<QLineEdit*>(end);
    auto* beginEdit = static_cast<QLineEdit*>(begin);
    // Read-only fields are skipped, so focus landing in a group whose mode is off does not fill
    // it.
    if (end != endField || endEdit->isReadOnly() || !endEdit->text().isEmpty()) continue;
    endEdit->setText(beginEdit->text());
    endEdit->selectAll();
  }
  // The direction is a combo box, not a line edit, so it cannot join the table above and goes
  // through its own read and write calls.
  if (endField == cbEndPropDirection && !cbEndPropDirection->ReadOnly() && cbEndPropDirection->currentText().isEmpty()) {
    cbEndPropDirection->SetText(cbBeginPropDirection->Text());
    cbEndPropDirection->lineEdit()->selectAll();
  }
}

// Contents are cleared only when the control is being locked and the caller asks for it; unlocking
// keeps what is there. Line edits also lose their focus policy, so Tab passes over locked ones.
void TReportPrintByFrameBase::SetEditable(QWidget* control, bool editable, bool empty) {
  TQorSetControlEditMode setter;
  if (!editable && empty) setter.ClearControls(control);
  setter.SetControls(control, editable);
  if (qobject_cast<QLineEdit*>(control)) control->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

// Opens the fields of the checked mode and empties and locks those of the other two. State() reads
// all range fields without recording the mode, so this emptying is what keeps a leftover name or
// address range out of a report printed by parcel number.
void TReportPrintByFrameBase::UpdateUI() {
  const bool parcels = rbParcels->isChecked();
  const bool names = rbOwners->isChecked();
  const bool addresses = rbPropAddr->isChecked();
  for (QWidget* edit : std::initializer_list<QWidget*>{edtBeginParcelNbr, edtEndParcelNbr})
    SetEditable(edit, parcels, true);
  for (QWidget* control : std::initializer_list<QWidget*>{cbNameCat, edtBeginOwnerName, edtEndOwnerName})
    SetEditable(control, names, true);
  // Locking the group clears the category, so on return to names the user's default is chosen
  // again; a category that is still selected stays.
  if (names && cbNameCat->currentIndex() < 0) cbNameCat->setCurrentIndex(DefaultNameCategory());
  for (QWidget* control : std::initializer_list<QWidget*>{edtBeginPropStreetNbr, cbBeginPropDirection,
                                                          edtBeginPropStreetName, edtEndPropStreetNbr,
                                                          cbEndPropDirection, edtEndPropStreetName})
    SetEditable(control, addresses, true);
  // Tab stops at the checked mode alone, while the other two can still be reached with the mouse.
  for (TTestQorRadioButtonv3* mode : {rbParcels, rbOwners, rbPropAddr})
    mode->setFocusPolicy(mode->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  for (QWidget* control : std::initializer_list<QWidget*>{ckbPickList, btnSelectList, ckbEditList, btnUpdateLocation})
    control->setEnabled(FTempData != nullptr);
}

void TReportPrintByFrameBase::rbDistrictsClick() {
  lbDistricts->setEnabled(rbAnySelDistricts->isChecked() || rbAllSelDistricts->isChecked());
  // Changing the district option drops the selected rows, even between Any Selected and All
  // Selected. During a filter restore they are kept, since the option and the rows are then being
  // set by code.
  if (!RestoringFilter) UnSelectListBox(lbDistricts);
}

void TReportPrintByFrameBase::cbNameCatExit() {
  // The last argument is the key of the user's default category, with index 1 standing for TBILL
  // as in the order the items were added.
  IsComboBoxValid(cbNameCat, "", DefaultNameCategory() == 1 ? "TBILL" : "OWNER");
}

void TReportPrintByFrameBase::CheckDisarmed(TTestQorCheckBoxv3* box, bool checked) {
  // The handlers answer clicks only; a check by code opens nothing.
  box->setChecked(checked);
}

// Shows the pick list and checks the box when the form answers true; on false the box stays as it
// was. ClearPickList is reset either way, so a request to start with an empty list applies to one
// opening.
void TReportPrintByFrameBase::btnSelectListClick() {
  if (!FTempData) return;
  if (ShowParcelPickListForm(*FTempData, ClearPickList)) CheckDisarmed(ckbPickList, true);
  ClearPickList = false;
}

void TReportPrintByFrameBase::ckbPickListClick() {
  if (RestoringFilter) return;
  if (!ckbPickList->isChecked()) {
    // Unchecking erases nothing at this point. It leaves a request that the form receives the next
    // time it opens.
    ClearPickList = true;
    return;
  }
  btnSelectListClick();
}

void TReportPrintByFrameBase::btnUpdateLocationClick() {
  if (!FTempData) return;
  if (ShowParcelPrintByFileForm(*FTempData, PrintFileName, PrintFileBegPos, PrintFileEndPos))
    CheckDisarmed(ckbEditList, true);
}

void TReportPrintByFrameBase::ckbEditListClick() {
  // Unchecking needs no work here: in the QV frame, GetSQL erases list 1 whenever this box is
  // clear.
  if (RestoringFilter || !ckbEditList->isChecked()) return;
  btnUpdateLocationClick();
}

// With full set, tax units and villages are reloaded too; otherwise only the districts are, and
// the selections in the other two lists survive. For units and villages the loaded text is both
// caption and key.
void TReportPrintByFrameBase::LoadListBoxes(bool full) {
  if (full) {
    frameTaxUnits->Clear();
    TStringList units;
    LoadTaxUnits(nullptr, &units);
    for (int i = 0; i < units.Count(); ++i) frameTaxUnits->AddItemValuePair(units[i], units[i]);
    frameVillages->Clear();
    TStringList villages;
    LoadVillageCode(nullptr, &villages);
    for (int i = 0; i < villages.Count(); ++i) frameVillages->AddItemValuePair(villages[i], villages[i]);
  }
  // Emptied before the database check, so with the database closed both end up empty and no rows
  // from an earlier load remain.
  lbDistricts->clear();
  DistrictKeys.Clear();
  if (!TaxDatabaseOpen()) return;
  TStorage& storage = RequiredStorage();
  const TModelFrame frame(storage);
  TViewDistrictcodes* rows = storage.TViewDistrictcodes_ByCreateSQL("from View_DistrictCodes Order by DistrictCode");
  for (int i = 0; i < rows->Count(); ++i) {
    // Row i of the list box and entry i of DistrictKeys describe the same district. State() finds
    // keys by row number, so the two must be filled in the same order, and sorting the list box
    // alone would pair rows with wrong keys.
    lbDistricts->addItem(ToQString(rows->GetItem(i)->GetUidescription()));
    DistrictKeys.Add(rows->GetItem(i)->GetDistrictcode());
  }
}

void TReportPrintByFrameBase::SetInitialStates() {
  PrintFileName.clear();
  PrintFileBegPos = 1;
  PrintFileEndPos = 18;
  frameTaxUnits->SetInitialStates();
  frameVillages->SetInitialStates();
  rbAllDistricts->setChecked(true);
  // Called directly because setChecked sends no signal when All Districts was already checked, and
  // the list box would then keep its selection.
  rbDistrictsClick();
  // Has to read the box before the next line clears it. A list picked earlier is then dropped at
  // the next opening, except during a filter restore.
  if (ckbPickList->isChecked() && !RestoringFilter) ClearPickList = true;
  CheckDisarmed(ckbPickList, false);
  CheckDisarmed(ckbEditList, false);
  rbParcels->setChecked(true);
  // Needed for the case where Parcel Number was already checked and no signal came. UpdateUI
  // leaves the active mode's fields filled, so all range fields are cleared explicitly afterwards.
  UpdateUI();
  for (QLineEdit* edit : {static_cast<QLineEdit*>(edtBeginParcelNbr), static_cast<QLineEdit*>(edtEndParcelNbr),
                          edtBeginOwnerName, edtEndOwnerName, edtBeginPropStreetNbr, edtBeginPropStreetName,
                          edtEndPropStreetNbr, edtEndPropStreetName})
    edit->clear();
  cbBeginPropDirection->SetText("");
  cbEndPropDirection->SetText("");
  cbNameCat->setCurrentIndex(DefaultNameCategory());
  // Comes after the tax-unit frame's own reset above, which would otherwise undo the user's
  // default unit. A blank default leaves the frame in its initial state.
  const std::string taxUnit = Trim(TQvUserOptions().GetDefaultTaxUnit());
  if (!taxUnit.empty()) frameTaxUnits->SetSelectedKeyValues(taxUnit);
}

std::string TReportPrintByFrameBase::GetNameRangeCatCode() const {
  return KeyValueForComboBox(cbNameCat);
}

// Takes one snapshot of the controls, so that saved lines, criteria, SQL and text are all built
// from the same reading and new fields need adding in one place.
TPrintByState TReportPrintByFrameBase::State() const {
  TPrintByState state;
  state.Twin = FTwin;
  state.BeginParcelNbr = ToLatin1(edtBeginParcelNbr->MaskedText());
  state.EndParcelNbr = ToLatin1(edtEndParcelNbr->MaskedText());
  state.NameCategory = GetNameRangeCatCode();
  state.BeginName = ToLatin1(edtBeginOwnerName->text());
  state.EndName = ToLatin1(edtEndOwnerName->text());
  state.BeginStreetNbr = ToLatin1(edtBeginPropStreetNbr->text());
  state.BeginDirection = cbBeginPropDirection->Text();
  state.BeginStreetName = ToLatin1(edtBeginPropStreetName->text());
  state.EndStreetNbr = ToLatin1(edtEndPropStreetNbr->text());
  state.EndDirection = cbEndPropDirection->Text();
  state.EndStreetName = ToLatin1(edtEndPropStreetName->text());
  state.TaxUnits = frameTaxUnits->GetSelectedKeysList().Texts();
  state.Villages = frameVillages->GetSelectedKeysList().Texts();
  // Rows are translated to keys by position: with rows 0 and 2 selected, DistrictKeys[0] and
  // DistrictKeys[2] are stored. The second bound guards against a key list shorter than the list
  // box.
  for (int i = 0; i < lbDistricts->count() && i < DistrictKeys.Count(); ++i)
    if (lbDistricts->item(i)->isSelected()) state.Districts.push_back(DistrictKeys[i]);
  // Both flags are false when All Districts is checked.
  state.AnyDistricts = rbAnySelDistricts->isChecked();
  state.AllDistricts = rbAllSelDistricts->isChecked();
  state.PickList = ckbPickList->isChecked();
  state.EditList = ckbEditList->isChecked();
  state.HasKeyLists = FTempData != nullptr;
  // The two IDs are filled in only when temp data is present; HasKeyLists tells the reader of the
  // state whether they count.
  if (FTempData) {
    state.TempDataID1 = FTempData->TempDataID1;
    state.TempDataID2 = FTempData->TempDataID2;
  }
  state.ParcelList = shParcelList;
  state.PrintFileName = PrintFileName;
  state.PrintFileBegPos = PrintFileBegPos;
  state.PrintFileEndPos = PrintFileEndPos;
  return state;
}

void TReportPrintByFrameBase::GetSpecificControlsValues(TStringList& lines) {
  AddPrintByLines(State(), lines);
}

void TReportPrintByFrameBase::SetSpecificControlsValues(const TStringList& lines) {
  ShowParcelNbr(*edtBeginParcelNbr, lines.Values("EDTBEGINPARCELNBR"));
  ShowParcelNbr(*edtEndParcelNbr, lines.Values("EDTENDPARCELNBR"));
  CheckDisarmed(ckbEditList, false);
  SetComboKeyValue(cbNameCat, lines.Values("RPT_NAMECATEGORY"));
  // Both check lists received the first scraped list's captions: each
  // starts again from its own line.
  const auto restore = [&lines](TQorListBoxFilterTopFrame* frame, const std::string& single) {
    // The single line is preferred and the List line is read only when it is blank, for example
    // Filter_TaxUnit and then Filter_TaxUnitList. If both are blank, the frame gets an empty value
    // after its reset.
    std::string value = Trim(lines.Values(single));
    if (value.empty()) value = Trim(lines.Values(single + "List"));
    frame->SetInitialStates();
    frame->SetSelectedKeyValues(value);
  };
  restore(frameTaxUnits, "Filter_TaxUnit");
  restore(frameVillages, "Filter_Village");
}

void TReportPrintByFrameBase::AssignSearchCriteriaInfo(TParcelSearchCriteria& criteria) {
  AssignPrintByCriteria(State(), criteria);
}

// Forgets the parcels held in memory and asks for an empty pick list at the next opening. The
// stored temp data is not touched here.
void TReportPrintByFrameBase::Delete() {
  shParcelList.Clear();
  ClearPickList = true;
}

void TReportPrintByFrameBase::ApplyFilter(int32_t filterID) {
  // Unchecked first, so the box stays clear when there is no temp data or the filter brings no
  // parcels.
  CheckDisarmed(ckbPickList, false);
  if (!FTempData) return;
  TVNSReportFilterBusinessRules filters;
  filters.ApplyTheFilter(*FTempData, filterID, shParcelList);
  if (shParcelList.Count() > 0) {
    CheckDisarmed(ckbPickList, true);
    // Cancels a pending request to clear, which would otherwise have the next opening of the pick
    // list discard the parcels just loaded.
    ClearPickList = false;
  }
}

void TReportPrintByFrameBase::SaveFilter(int32_t filterID) {
  if (!FTempData) return;
  TVNSReportFilterBusinessRules().SaveTheFilter(*FTempData, filterID);
}

// ---- TQVReportPrintByFrame ----

TQVReportPrintByFrame::TQVReportPrintByFrame(QWidget* parent) : TReportPrintByFrameBase(false, parent) {
  // The lists are loaded before OnSelectionChange is assigned, so filling them does not call the
  // owner's OnTaxUnitClick.
  LoadListBoxes(true);
  frameTaxUnits->OnSelectionChange = [this](QObject*) { OnTaxUnitSelected(); };
}

void TQVReportPrintByFrame::OnTaxUnitSelected() {
  if (OnTaxUnitClick) OnTaxUnitClick();
}

TPrintByState TQVReportPrintByFrame::State() const {
  TPrintByState state = TReportPrintByFrameBase::State();
  state.UnquotedLists = UnquotedLists;
  return state;
}

// In union mode the districts come from ComboViewCodesUnion instead of the district view. A full
// load still runs the base version for tax units and villages, and its district rows are then
// replaced.
void TQVReportPrintByFrame::LoadListBoxes(bool full) {
  if (!FLoadViewCodesUnion) {
    TReportPrintByFrameBase::LoadListBoxes(full);
    return;
  }
  if (full) TReportPrintByFrameBase::LoadListBoxes(true);
  TStringList captions;
  // The captions and DistrictKeys are filled together and must match row by row, because State()
  // pairs them by position.
  ComboViewCodesUnion().Configure(captions, DistrictKeys);
  lbDistricts->clear();
  for (int i = 0; i < captions.Count(); ++i) lbDistricts->addItem(ToQString(captions[i]));
}

// The defaults go in after the base reset, which clears both parcel fields. Of the stored lines
// only the two parcel numbers are used here.
void TQVReportPrintByFrame::SetInitialStates() {
  TReportPrintByFrameBase::SetInitialStates();
  if (FDefaultValues.Count() == 0) return;
  ShowParcelNbr(*edtBeginParcelNbr, FDefaultValues.Values("EDTBEGINPARCELNBR"));
  ShowParcelNbr(*edtEndParcelNbr, FDefaultValues.Values("EDTENDPARCELNBR"));
}

// Pins the report to DefaultTaxUnits: the units are shown as selected, but All is disabled and the
// list is locked. With no default units the controls stay as they are.
void TQVReportPrintByFrame::EnableControls() {
  if (DefaultTaxUnits.empty()) return;
  frameTaxUnits->rbAll->setEnabled(false);
  frameTaxUnits->rbSelected->setEnabled(true);
  frameTaxUnits->SetSelectedKeyValues(DefaultTaxUnits);
  EnableTaxUnitListBox(false);
}

// This changes data as well as building text: it erases temp list 2 when the pick list box is
// clear and list 1 when the file box is clear, so that parcels from an earlier choice cannot enter
// the report. Calling it just to look at the SQL therefore discards those lists.
std::string TQVReportPrintByFrame::GetSQL(const TStringList& criteria, const std::string& columnPrefix,
                                          const std::string& parcelPrefix) {
  const TPrintByState state = State();
  if (TempData() && !state.PickList) TempData()->EraseData(2);
  if (TempData() && !state.EditList) TempData()->EraseData(1);
  return PrintBySQL(state, criteria, columnPrefix, parcelPrefix, SubParcelSearch, ParcelNbrSettings());
}

std::string TQVReportPrintByFrame::EnglishSQL(const TStringList& criteria) {
  const TPrintByState state = State();
  // List 2 holds the picked parcels, the same number GetSQL erases. It is read only when the box
  // is checked, and nothing is erased here.
  const std::string pickList = TempData() && state.PickList ? TempData()->ParcelNbrsAre(2) : std::string();
  return PrintByEnglish(state, criteria, pickList, ParcelNbrSettings());
}

// One unit comes back without quotes, several come back in the form GetSelectedKeyValues gives.
// The delimiter in the unquoted text tells the cases apart, so a key containing that delimiter
// would count as several.
std::string TQVReportPrintByFrame::GetTaxUnitsToFilter() const {
  const std::string single = frameTaxUnits->GetSelectedKeyValuesNoQuote();
  return single.find(frameTaxUnits->Delimiter) == std::string::npos ? single : frameTaxUnits->GetSelectedKeyValues();
}

void TQVReportPrintByFrame::SetAllowMultiSelectTaxUnit(bool value) {
  AllowMultiSelectTaxUnit = value;
  frameTaxUnits->SetSingleSelection(!value);
}

void TQVReportPrintByFrame::SetAllowMultiSelectVillage(bool value) {
  AllowMultiSelectVillage = value;
  frameVillages->SetSingleSelection(!value);
}

// Only hides the panel: boxes already checked stay checked, and State() goes on reporting them.
void TQVReportPrintByFrame::SetHideParcelLists(bool value) {
  FHideParcelLists = value;
  pnlProcess->setVisible(!value);
}

// Reloads the districts alone, since their keys come from another source after the switch; tax
// unit and village selections are kept.
void TQVReportPrintByFrame::SetLoadViewCodesUnion(bool value) {
  FLoadViewCodesUnion = value;
  LoadListBoxes(false);
}

// Lines are added to those of earlier calls, not put in their place, and show up in the fields at
// the next SetInitialStates.
void TQVReportPrintByFrame::SetDefaultFilterValues(const TStringList& lines) {
  for (int i = 0; i < lines.Count(); ++i) FDefaultValues.Add(lines[i]);
}

// Ties the list to the Selected button again. Called after EnableControls has pinned the units, it
// unlocks the list if that button is checked.
void TQVReportPrintByFrame::CheckIfTaxUnitSelected() {
  EnableTaxUnitListBox(frameTaxUnits->rbSelected->isChecked());
}

void TQVReportPrintByFrame::EnableTaxUnitListBox(bool enabled) {
  frameTaxUnits->lbItems->setEnabled(enabled);
}

// ---- TVNSReportPrintByFrame ----

TVNSReportPrintByFrame::TVNSReportPrintByFrame(QWidget* parent) : TReportPrintByFrameBase(true, parent) {
  Label1 = new QLabel(QStringLiteral("Multipliers:"), DistrictsPanel());
  edtMultipliers = new QLineEdit(DistrictsPanel());
  edtMultipliers->setObjectName(QStringLiteral("edtMultipliers"));
  Label1->setBuddy(edtMultipliers);
  auto* row = new QHBoxLayout;
  row->addWidget(Label1);
  row->addWidget(edtMultipliers, 1);
  // Puts the multipliers under the district list. The cast depends on the base constructor giving
  // this panel a QVBoxLayout, so changing that layout's type means changing this line.
  static_cast<QVBoxLayout*>(DistrictsPanel()->layout())->addLayout(row);
  QObject::connect(edtMultipliers, &QLineEdit::editingFinished, this, [this] { edtMultipliersExit(); });
  LoadListBoxes(true);
}

TPrintByState TVNSReportPrintByFrame::State() const {
  TPrintByState state = TReportPrintByFrameBase::State();
  state.Multipliers = ToLatin1(edtMultipliers->text());
  return state;
}

void TVNSReportPrintByFrame::SetSpecificControlsValues(const TStringList& lines) {
  TReportPrintByFrameBase::SetSpecificControlsValues(lines);
  // Setting text by code does not emit editingFinished, so a restored value is not checked until
  // the user edits or leaves the field.
  edtMultipliers->setText(ToQString(lines.Values("MULTIPLIERS")));
}

// Runs on Enter or when the focus leaves. The text is first rewritten in the form
// MultiplierRangeText gives, then checked twice: for its general shape and by actually parsing it.
// On failure the text stays in the field, which gets the focus back for correction.
void TVNSReportPrintByFrame::edtMultipliersExit() {
  const std::string text = MultiplierRangeText(ToLatin1(edtMultipliers->text()));
  edtMultipliers->setText(ToQString(text));
  std::string message;
  if (!IsValidMultiplierRange(text)) {
    message = text + " is not a valid multiplier range.";
  } else {
    try {
      // The parsed numbers are not used; the call is made for the exception it raises on numbers
      // it cannot accept, whose text becomes the message.
      ParseNbrs(text);
      return;
    } catch (const EReportCriteriaError& e) {
      message = e.what();
    }
  }
  edtMultipliers->setFocus();
  MsgDlg(message, mtError, TMsgDlgButtons{mbOK}, 0);
}
