/*
 * Turns the typed parcel number, owner name and address into a filter for the linked parcel
 * screen. Criteria reads the boxes afresh at each call, and the SQL, the English wording, the
 * filter lines and the stored last search are all made from it. An edit goes through MarkChanged,
 * which flags the form and clears the related list until a search runs. The advanced filter is a
 * second route: it supplies its own WHERE and hands back the retired-classes choice that later
 * plain searches use. Both routes raise an error when the related form is not the parcel screen.
 */
#include "parcels/screens/master_file_quick_search_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/controls/mask_edit.h"
#include "ui/controls/upper_case_input.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "parcels/screens/master_file_form.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "parcels/screens/property_address_frame.h"
#include "parcels/rules/master_file_search_sql.h"
#include "ui/widgets/forms/gradients.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/search_filters.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

// The parcel screen the form is linked to; raises without one.
TQVMasterFileForm& ParcelScreen(TQVMasterFileQuickSearchForm& form) {
  form.Validate();
  // The cast gives null both for a missing related form and for one of another kind, so callers
  // can use the returned reference without a check.
  auto* screen = dynamic_cast<TQVMasterFileForm*>(form.RelatedForm());
  if (!screen) throw EAssertionFailed("The related form of the parcel quick search is not the parcel screen");
  return *screen;
}

}  // namespace

TQVMasterFileQuickSearchForm::TQVMasterFileQuickSearchForm(QWidget* parent) : TVNSQuickSearchForm(parent) {
  setObjectName(QStringLiteral("QVMasterFileQuickSearchForm"));
  setWindowTitle(QStringLiteral("Master File Quick Search"));
  Title = "Master File Quick Search";
  QWidget* panel = QuickSearchGradient;
  edtParcelNbr = NewPartialParcelNbrEdit(panel, "edtParcelNbr");
  edtOwnerName = NewUpperCaseEdit(panel, "edtOwnerName");
  frameAddress = new TQVPropertyAddressFrame(panel);
  frameAddress->setObjectName(QStringLiteral("frameAddress"));
  btnMyLastParno = new QPushButton(QStringLiteral("Last Search"), panel);
  btnMyLastParno->setObjectName(QStringLiteral("btnMyLastParno"));

  auto* layout = new QGridLayout(panel);
  auto* parcelLabel = new QLabel(QStringLiteral("Parcel Number"), panel);
  parcelLabel->setBuddy(edtParcelNbr);
  auto* ownerLabel = new QLabel(QStringLiteral("Owner Name"), panel);
  ownerLabel->setBuddy(edtOwnerName);
  layout->addWidget(parcelLabel, 0, 0);
  layout->addWidget(edtParcelNbr, 1, 0);
  layout->addWidget(ownerLabel, 2, 0);
  layout->addWidget(edtOwnerName, 3, 0);
  layout->addWidget(new QLabel(QStringLiteral("Property Address"), panel), 4, 0);
  layout->addWidget(frameAddress, 5, 0);
  layout->addWidget(btnMyLastParno, 6, 0, Qt::AlignLeft);
  layout->setRowStretch(7, 1);
  setTabOrder(edtParcelNbr, edtOwnerName);
  setTabOrder(edtOwnerName, frameAddress);

  btnSearch->setDefault(true);
  OfferAdvanced(static_cast<bool>(ParcelSearchFilter()));
  connect(btnAdvanced, &QPushButton::clicked, this, [this] { btnAdvancedClick(); });
  // QLineEdit emits textEdited for typing only, not for setText or clear. Code that fills these
  // boxes itself has to call MarkChanged if the fill counts as a change.
  for (QLineEdit* edit : {static_cast<QLineEdit*>(edtParcelNbr), edtOwnerName})
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  frameAddress->SetOnChange([this](TQVPropertyAddressFrame*) { MarkChanged(); });
  connect(btnMyLastParno, &QPushButton::clicked, this, [this] { btnMyLastParnoClick(); });
  ClearControls();
  UpdateParcelNbrEditMask();
  // Comes last, so that nothing set up above leaves a new form marked as changed.
  FChanged = false;
}

// Defined here because FKeyLists is a unique_ptr to a type the header only declares; deleting it
// needs the full type.
TQVMasterFileQuickSearchForm::~TQVMasterFileQuickSearchForm() = default;

TMasterFileSearchCriteria TQVMasterFileQuickSearchForm::Criteria() const {
  TMasterFileSearchCriteria criteria;
  // With an input mask, displayText keeps the blank characters that text() strips. The system's
  // blank number goes along, so that an untouched box can be told from a typed one.
  criteria.ParcelNbr = ToLatin1(edtParcelNbr->displayText());
  criteria.BlankParcelNbr = gGlobalSysOption.GetBlankParcelNbr();
  criteria.OwnerName = ToLatin1(edtOwnerName->text());
  // Filled by position: number, direction, name.
  criteria.Address = {frameAddress->GetstreetNbr(), frameAddress->Getstreetdir(), frameAddress->GetStreetname()};
  criteria.AddressWhere = frameAddress->GetSQL();
  // Only the value 1 excludes classes; any other value leaves ExcludedClasses as it was created.
  if (FExcludeRetired == 1) criteria.ExcludedClasses = RetiredPropertyClasses();
  return criteria;
}

void TQVMasterFileQuickSearchForm::CreateSQL(std::string& sql) { sql = MasterFileSearchSql(Criteria()); }

std::string TQVMasterFileQuickSearchForm::CreateEnglishSQL() const { return MasterFileSearchEnglish(Criteria()); }

std::string TQVMasterFileQuickSearchForm::CreateCurrentFilter() const {
  return MasterFileSearchFilterLines(Criteria());
}

// The rows in the related list belong to the previous criteria, so they go as soon as the criteria
// change.
void TQVMasterFileQuickSearchForm::MarkChanged() {
  FChanged = true;
  ClearRelatedFormListView();
}

// The in-filter mark is set before the SQL is built and taken off on both ways out. FChanged is
// cleared only after the screen has accepted the filter and its description, so a failed search
// leaves an edit marked as changed.
void TQVMasterFileQuickSearchForm::btnSearchClick() {
  TQVMasterFileForm& screen = ParcelScreen(*this);
  screen.SetInFilter(true);
  // The last search is kept whether the search runs or fails.
  try {
    std::string sql;
    CreateSQL(sql);
    screen.SetFilterAndFocusList(sql);
    screen.SetCurrentFilter(CreateEnglishSQL(), CreateCurrentFilter());
    FChanged = false;
  } catch (...) {
    screen.SetInFilter(false);
    StoreLastSearch();
    throw;
  }
  screen.SetInFilter(false);
  StoreLastSearch();
}

// Leaves more alone than btnSearchClick does: the in-filter mark, FChanged and the stored last
// search stay as they are.
void TQVMasterFileQuickSearchForm::FilterWithoutFocus() {
  TQVMasterFileForm& screen = ParcelScreen(*this);
  std::string sql;
  CreateSQL(sql);
  screen.SetFilter(sql);
  screen.SetCurrentFilter(CreateEnglishSQL(), CreateCurrentFilter());
}

void TQVMasterFileQuickSearchForm::btnAdvancedClick() {
  TQVMasterFileForm& screen = ParcelScreen(*this);
  const TParcelSearchFilter& filter = ParcelSearchFilter();
  if (!filter) return;
  // Made at the first use and kept for later clicks. The options only borrow the pointer, so the
  // form must keep the object while the filter runs.
  if (!FKeyLists) FKeyLists = std::make_unique<TTblSyTempDataBusinessRules>();
  TParcelFilterOptions options = AdvancedFilterOptions(FExcludeRetired == 1);
  options.KeyList = FKeyLists.get();
  // The lines of the last advanced choice go back in as the starting point.
  options.FilterLines = shFilters.Text();
  std::string where;
  std::string english;
  std::string whereNoPeriod;
  bool filtersChanged = false;
  if (filter(shFilters, options, where, filtersChanged, english, whereNoPeriod)) {
    ClearControls();
    where = Trim(where);
    // An accepted filter without conditions still needs a valid WHERE, so blank text becomes
    // "1=1", which selects every row.
    screen.SetFilterAndFocusList(where.empty() ? "1=1" : where);
    screen.SetCurrentFilter(english, shFilters.Text());
    // Read back from the accepted lines, since the choice may have changed in the filter. It then
    // applies to the next plain search through Criteria and to the next advanced one through its
    // options.
    FExcludeRetired = FilterLinesExcludeRetired(shFilters.Text()) ? 1 : 0;
    FChanged = false;
  } else if (filtersChanged) {
    // A saved filter was saved or deleted: the list is read again as it was.
    screen.SetFilter(screen.CurrentWhere());
  }
}

TParcelFilterOptions TQVMasterFileQuickSearchForm::AdvancedFilterOptions(bool excludeRetired) {
  TParcelFilterOptions options;
  options.ShowChangedDeferred = false;
  options.ShowTaxPeriod = false;
  options.ShowNotesTab = true;
  options.HideSwampCode = false;
  options.HideValueOptions = false;
  options.LoadViewCodesUnion = true;
  options.ExcludeRetiredClasses = excludeRetired;
  return options;
}

void TQVMasterFileQuickSearchForm::StoreLastSearch() const {
  const TMasterFileSearchCriteria criteria = Criteria();
  // A search with nothing entered does not overwrite the stored one.
  if (!HasSearchCriteria(criteria)) return;
  TQvUserOptions options;
  options.SetDefaultMYLASTPARNO(criteria.ParcelNbr);
  options.SetDefaultMYLASTOWNR(Trim(criteria.OwnerName));
  options.SetDefaultMYLASTADDR(criteria.Address.StreetName);
  options.SetDefaultMyLastADDRDir(criteria.Address.StreetDir);
  options.SetDefaultMyLastADDRNbr(criteria.Address.StreetNbr);
}

// Only fills the boxes; the user still has to start the search. MarkChanged is called by hand
// because setting the owner name from code emits no textEdited.
void TQVMasterFileQuickSearchForm::btnMyLastParnoClick() {
  TQvUserOptions options;
  ShowParcelNbr(*edtParcelNbr, options.GetDefaultMYLastPARNO());
  edtOwnerName->setText(ToQString(options.GetDefaultMYLastOWNR()));
  frameAddress->SetStreetname(options.GetDefaultMYLastADDR());
  frameAddress->SetStreetDir(options.GetDefaultMyLastADDRDir());
  frameAddress->SetStreetNbr(options.GetDefaultMyLastADDRNbr());
  MarkChanged();
}

// The comparison and the display both need the value before it is moved into FParcelNbr. Setting
// the same number again does not raise FParamsChanged: with FParcelNbr empty,
// ClearFilterParameters leaves the flag alone. Typing in the box does not update FParcelNbr;
// TypedParcelNbr reads that text.
void TQVMasterFileQuickSearchForm::SetParcelNbrtoFilter(std::string value) {
  if (value != FParcelNbr) FParamsChanged = true;
  ShowParcelNbr(*edtParcelNbr, value);
  FParcelNbr = std::move(value);
}

std::string TQVMasterFileQuickSearchForm::TypedParcelNbr() const {
  const TMasterFileSearchCriteria criteria = Criteria();
  return HasParcelNbr(criteria) ? GetPartialParcelNbr(criteria.ParcelNbr, criteria.BlankParcelNbr) : std::string();
}

void TQVMasterFileQuickSearchForm::UpdateParcelNbrEditMask() { SetPartialParcelNbrMask(edtParcelNbr); }

void TQVMasterFileQuickSearchForm::ClearControls() {
  edtParcelNbr->clear();
  edtOwnerName->clear();
  frameAddress->Clear();
}

const TPropTable& TQVMasterFileQuickSearchForm::PropTable() const {
  using Form = TQVMasterFileQuickSearchForm;
  // Both tables are static, so they are built at the first call and the returned reference stays
  // valid. Writing the property by name runs SetParcelNbrtoFilter, so the box and FParamsChanged
  // follow.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &Form::GetParcelNbr, &Form::SetParcelNbrtoFilter>("ParcelNbr"),
  };
  static const TPropTable table("TQVMasterFileQuickSearchForm", nullptr, properties);
  return table;
}
