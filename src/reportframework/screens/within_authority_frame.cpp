/*
 * Lets the user pick a tax authority and then all or some of its taxes, and turns the choice into
 * criteria lines and back. LoadTaxAuthoritiesListBox fills lbTaxes and the parallel string lists
 * together, and State and the restore rely on row n of the box matching entry n of shTaxes. The
 * setters for units, period and years store a value and reload through SettingChanged.
 * RestoringFilter holds back the steps that would reset the radio buttons and the selection.
 */
#include "reportframework/screens/within_authority_frame.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ground/values/text_basics.h"
#include "framework/screens/control_routines.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

TQVReportWithinAuthorityFrame::TQVReportWithinAuthorityFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameWithinAuthority"));
  cbTaxAuthorities = new TTestQORComboBox(this);
  cbTaxAuthorities->setObjectName(QStringLiteral("cbTaxAuthorities"));
  cbTaxAuthorities->setEditable(true);
  auto* label = new QLabel(QStringLiteral("Tax &Authority:"), this);
  label->setBuddy(cbTaxAuthorities);
  rbAllTaxes = new TTestQorRadioButtonv3(QStringLiteral("All Taxes"), this);
  rbAllTaxes->setObjectName(QStringLiteral("rbAllTaxes"));
  rbSelTaxes = new TTestQorRadioButtonv3(QStringLiteral("Selected Taxes"), this);
  rbSelTaxes->setObjectName(QStringLiteral("rbSelTaxes"));
  lbTaxes = new QListWidget(this);
  lbTaxes->setObjectName(QStringLiteral("lbTaxes"));
  lbTaxes->setSelectionMode(QAbstractItemView::MultiSelection);
  lbTaxes->setFont(QFont(QStringLiteral("Monospace")));

  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(cbTaxAuthorities, 0, 1);
  layout->addWidget(rbAllTaxes, 1, 0);
  layout->addWidget(rbSelTaxes, 1, 1);
  layout->addWidget(lbTaxes, 2, 0, 1, 3);
  layout->setColumnStretch(2, 1);
  layout->setRowStretch(2, 1);

  TStringList codes;
  LoadTaxAuthorities(nullptr, &codes, false);
  for (int i = 0; i < codes.Count(); ++i) cbTaxAuthorities->AddItemValuePair(codes[i], codes[i]);
  cbTaxAuthorities->setCurrentIndex(-1);

  // activated comes only from the user's choice, so setting the index in code does not reload the
  // taxes.
  QObject::connect(cbTaxAuthorities, &QComboBox::activated, this, [this] { cbTaxAuthoritiesSelect(); });
  QObject::connect(cbTaxAuthorities, &TQorKeyValueComboBase::OnExit, this, [this] { cbTaxAuthoritiesExit(); });
  // clicked is not sent by setChecked, which is why methods that check a button in code then call
  // rbTaxesClick or enable the list themselves.
  for (auto* button : {rbAllTaxes, rbSelTaxes})
    QObject::connect(button, &QRadioButton::clicked, this, [this] { rbTaxesClick(); });
  SetInitialStates();
}

std::string TQVReportWithinAuthorityFrame::Authority() const {
  return Trim(cbTaxAuthorities->Text());
}

void TQVReportWithinAuthorityFrame::LoadTaxAuthoritiesListBox(const std::string& authority, bool all) {
  lbTaxes->clear();
  // No authority and no request for all means nothing to load; the ID list is emptied with the
  // box, or State would still report the earlier taxes.
  if (Trim(authority).empty() && !all) {
    shTaxes.Clear();
    shCodeandDesc.Clear();
    shCodeYearDesc.Clear();
    shDesc.Clear();
    return;
  }
  // The year bounds are passed as 0 unless ByTaxYears is set, which also decides which captions
  // are shown.
  LoadTaxesForAuthority(Trim(authority), FTaxUnitsToFilter, &shDesc, &shTaxes, &shCodeandDesc, all, FTaxPeriod, true,
                        &shCodeYearDesc, ByTaxYears ? FBeginTaxYear : 0, ByTaxYears ? FEndTaxYear : 0);
  const TStringList& captions = ByTaxYears ? shCodeYearDesc : shCodeandDesc;
  for (int i = 0; i < captions.Count(); ++i) lbTaxes->addItem(ToQString(captions[i]));
}

// A new authority starts with all its taxes, except during a restore. rbTaxesClick comes last to
// bring the list's enabled state in line with the buttons.
void TQVReportWithinAuthorityFrame::cbTaxAuthoritiesSelect() {
  if (!RestoringFilter) rbAllTaxes->setChecked(true);
  LoadTaxAuthoritiesListBox(Authority(), false);
  rbTaxesClick();
}

// Acts only when the authority was left empty: the old taxes go, and with FShowAllLevies the
// levies of all authorities take their place.
void TQVReportWithinAuthorityFrame::cbTaxAuthoritiesExit() {
  if (!Authority().empty()) return;
  lbTaxes->clear();
  shTaxes.Clear();
  if (!FShowAllLevies) return;
  LoadTaxAuthoritiesListBox("", true);
  rbAllTaxes->setChecked(true);
  rbTaxesClick();
}

// Outside a restore, a click on either button drops the selection, so going back to All Taxes
// forgets the picked rows.
void TQVReportWithinAuthorityFrame::rbTaxesClick() {
  lbTaxes->setEnabled(rbSelTaxes->isChecked());
  if (!RestoringFilter) UnSelectListBox(lbTaxes);
}

// The reload rebuilds the list and loses the picked rows, so the choice falls back to All Taxes
// first.
void TQVReportWithinAuthorityFrame::SettingChanged() {
  if (!RestoringFilter) rbAllTaxes->setChecked(true);
  rbTaxesClick();
  cbTaxAuthoritiesSelect();
}

void TQVReportWithinAuthorityFrame::SetTaxUnitsToFilter(const std::string& value) {
  // Setting the same value again returns early, which keeps the user's selection; the three
  // setters below do the same.
  if (value == FTaxUnitsToFilter) return;
  FTaxUnitsToFilter = value;
  SettingChanged();
}

void TQVReportWithinAuthorityFrame::SetTaxperiod(const std::string& value) {
  if (value == FTaxPeriod) return;
  FTaxPeriod = value;
  SettingChanged();
}

void TQVReportWithinAuthorityFrame::SetBeginTaxYear(int32_t value) {
  if (value == FBeginTaxYear) return;
  FBeginTaxYear = value;
  SettingChanged();
}

void TQVReportWithinAuthorityFrame::SetEndTaxYear(int32_t value) {
  if (value == FEndTaxYear) return;
  FEndTaxYear = value;
  SettingChanged();
}

// The first call reloads the chosen authority's taxes; the second does something only when there
// is no authority, and then loads all levies if value is true.
void TQVReportWithinAuthorityFrame::SetShowAllLevies(bool value) {
  FShowAllLevies = value;
  cbTaxAuthoritiesSelect();
  cbTaxAuthoritiesExit();
}

void TQVReportWithinAuthorityFrame::SetInitialStates() {
  cbTaxAuthorities->setCurrentIndex(-1);
  cbTaxAuthorities->SetText("");
  rbAllTaxes->setChecked(true);
  lbTaxes->clear();
  rbTaxesClick();
  // Cleared directly and not through SetTaxperiod, so nothing reloads here, and setting the former
  // period again counts as a change.
  FTaxPeriod.clear();
}

TWithinAuthorityState TQVReportWithinAuthorityFrame::State() const {
  TWithinAuthorityState state;
  state.Authority = Authority();
  state.AllTaxes = rbAllTaxes->isChecked();
  state.ShowAllLevies = FShowAllLevies;
  // Every levy of every authority is the whole ID list, else the listed items.
  const int listed = state.Authority.empty() ? shTaxes.Count() : std::min(lbTaxes->count(), shTaxes.Count());
  // With an authority, 5 IDs and 4 rows list 4 taxes. Without one all IDs count, so the row test
  // below keeps item(i) from being asked for a row that does not exist.
  for (int i = 0; i < listed; ++i) {
    state.ListedTaxIDs.push_back(shTaxes[i]);
    if (i < lbTaxes->count() && lbTaxes->item(i)->isSelected()) state.SelectedTaxIDs.push_back(shTaxes[i]);
  }
  return state;
}

void TQVReportWithinAuthorityFrame::GetSpecificControlsValues(TStringList& lines) {
  AddWithinAuthorityLines(State(), lines);
}

// Reads the authority from the combo, so that must be restored before this runs. The list is
// loaded first because the saved IDs are looked up in shTaxes and their positions serve as row
// numbers.
void TQVReportWithinAuthorityFrame::SetSpecificControlsValues(const TStringList& lines) {
  LoadTaxAuthoritiesListBox(Authority(), false);
  const std::string value = Trim(lines.Values("TaxIDList_In"));
  if (!value.empty()) {
    rbSelTaxes->setChecked(true);
    lbTaxes->setEnabled(true);
    std::vector<std::string> ids;
    for (int i = 0; i < shTaxes.Count(); ++i) ids.push_back(shTaxes[i]);
    for (int position : TaxIDListPositions(value, ids))
      if (position < lbTaxes->count()) lbTaxes->item(position)->setSelected(true);
  }
  // The load at the top empties the lists when there is no authority, so all levies are loaded
  // here. This comes last and leaves All Taxes checked and the list disabled.
  if (FShowAllLevies && Authority().empty()) {
    LoadTaxAuthoritiesListBox("", true);
    rbAllTaxes->setChecked(true);
    rbTaxesClick();
  }
}
