/*
 * Turns the clerk's entries for parcel, period, name and address into a filter on the found bills
 * and applies it to the related form, which is either the pay list or a list-and-detail screen. A
 * plain search gathers the controls into criteria and builds the SQL from them; the advanced
 * search gets its condition from a registered filter function and empties the controls. Both paths
 * also keep the filter without its paid or due condition, and the name and address part by itself.
 * FChanged records that the entries have moved on since the last search.
 */
#include "cashiering/screens/tax_bill_quick_search_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "cashiering/screens/pay_list_form.h"
#include "framework/screens/list_view.h"
#include "parcels/screens/property_address_frame.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "ui/controls/mask_edit.h"
#include "cashiering/screens/tax_bill_quick_search_sql.h"
#include "cashiering/screens/tax_receipt_quick_search_form.h"
#include "ui/controls/upper_case_input.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/search_filters.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "cashiering/screens/period_search_controls.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/forms/gradients.h"
#include "framework/screens/business_rollup_form.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

const TFormClassRegistration billQuickSearchRegistration(
    "TQVTaxBillQuickSearchForm", [] { return std::make_unique<TQVTaxBillQuickSearchForm>(); });

}  // namespace

TQVTaxBillQuickSearchForm::TQVTaxBillQuickSearchForm(QWidget* parent) : TVNSQuickSearchForm(parent) {
  setObjectName(QStringLiteral("QVTaxBillQuickSearchForm"));
  QWidget* panel = QuickSearchGradient;
  edtParcelNbr = NewPartialParcelNbrEdit(panel, "edtParcelNbr");
  const TPeriodSearchCombos periodCombos = NewPeriodSearchCombos(panel);
  cbSeason = periodCombos.Season;
  cbYear = periodCombos.Year;
  lblOwnerName = new QLabel(panel);
  lblOwnerName->setObjectName(QStringLiteral("lblOwnerName"));
  // Sets the label's text and also FSearchOwnerName, which later decides the name the search looks
  // in; the label must exist first.
  UpdateOwnerNameLabel();
  edtOwnerName = NewUpperCaseEdit(panel, "edtOwnerName");
  frameAddress = new TQVPropertyAddressFrame(panel);

  auto* layout = new QGridLayout(panel);
  layout->addWidget(new QLabel(QStringLiteral("Parcel Number"), panel), 0, 0, 1, 2);
  layout->addWidget(edtParcelNbr, 1, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Tax Period"), panel), 2, 0, 1, 2);
  layout->addWidget(cbSeason, 3, 0);
  layout->addWidget(cbYear, 3, 1);
  layout->addWidget(lblOwnerName, 4, 0, 1, 2);
  layout->addWidget(edtOwnerName, 5, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Property Address"), panel), 6, 0, 1, 2);
  layout->addWidget(frameAddress, 7, 0, 1, 2);
  layout->setRowStretch(8, 1);
  setTabOrder(edtParcelNbr, cbSeason);
  setTabOrder(cbSeason, cbYear);
  setTabOrder(cbYear, edtOwnerName);

  btnSearch->setDefault(true);
  // The advanced button is offered only if a filter function is registered when the form is built.
  OfferAdvanced(static_cast<bool>(ParcelSearchFilter()));
  connect(btnAdvanced, &QPushButton::clicked, this, [this] { btnAdvancedClick(); });
  // textEdited fires for typing but not for setText, so filling these edits from code does not
  // empty the related list.
  for (QLineEdit* edit : {static_cast<QLineEdit*>(edtParcelNbr), edtOwnerName})
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  // Unlike textEdited, this signal also fires when code changes the text, so setting a season or
  // year from code empties the related list as well.
  for (QComboBox* combo : {cbSeason, cbYear})
    connect(combo, &QComboBox::editTextChanged, this, [this] { MarkChanged(); });
  frameAddress->SetOnChange([this](TQVPropertyAddressFrame*) { MarkChanged(); });
  UpdateParcelNbrEditMask();
  // Building the form does not count as a change by the clerk.
  FChanged = false;
}

TQVTaxBillQuickSearchForm::~TQVTaxBillQuickSearchForm() = default;

void TQVTaxBillQuickSearchForm::btnAdvancedClick() {
  Validate();
  const TParcelSearchFilter& filter = ParcelSearchFilter();
  if (!filter) return;
  // Created on first use and kept with the form, so later advanced searches work with the same key
  // lists.
  if (!FKeyLists) FKeyLists = std::make_unique<TTblSyTempDataBusinessRules>();
  TParcelFilterOptions options = AdvancedFilterOptions();
  options.KeyList = FKeyLists.get();
  // The criteria of the previous advanced search go back in, so the clerk can continue from them.
  options.FilterLines = FAdvancedCriteria.Text();
  std::string where;
  std::string english;
  std::string whereNoPeriod;
  bool filtersChanged = false;
  // When the filter function returns false, nothing has been applied: controls, stored conditions
  // and the related list stay as they were.
  if (!filter(FAdvancedCriteria, options, where, filtersChanged, english, whereNoPeriod)) return;
  // Has to come before the new condition is applied, since emptying the season or year marks a
  // change and clears the related list. The advanced condition replaces the entries; only the
  // period is shown again below.
  ClearControls();
  const std::string period = Trim(FAdvancedCriteria.Values("CBTAXPERIOD"));
  // The first character is the season and the rest the year: "S24" puts "S" and "24" in the
  // combos, and an empty period leaves both blank.
  cbSeason->setEditText(ToQString(period.substr(0, 1)));
  cbYear->setEditText(ToQString(period.size() > 1 ? period.substr(1) : std::string()));
  std::string sql = Trim(where);
  // Always added, so an empty condition becomes just the receipt test, while "a=1" becomes "a=1
  // and lastreceiptnbr <> 'PRELEVY'".
  sql += std::string(sql.empty() ? "" : " and ") + "lastreceiptnbr <> 'PRELEVY'";
  // Stored before the State condition is appended, so the status can later be changed without
  // repeating the search.
  FWhereWithoutStatus = sql;
  FNameAndAddress = Trim(whereNoPeriod);
  const bool paid = (FStatus & TaxBillStatusPaid) != 0;
  const bool due = (FStatus & TaxBillStatusBalanceDue) != 0;
  // With both status bits set, or neither, no State condition is added and bills of either state
  // are found.
  if (!(paid && due)) {
    if (paid) sql += " and State=1 ";
    if (due) sql += " and State=0 ";
  }
  ApplyWhere(sql);
  // Reset last, because setting the combos above has marked the form as changed.
  FChanged = false;
}

TParcelFilterOptions TQVTaxBillQuickSearchForm::AdvancedFilterOptions() {
  TParcelFilterOptions options;
  options.TableName = "QV_TAXBILL_PARCEL_OWNERS";
  options.ShowValuesTab = false;
  options.ParcelActivitiesOnly = false;
  options.ShowResQualAg = false;
  options.TaxPeriodRequired = false;
  options.LoadViewCodesUnion = true;
  return options;
}

void TQVTaxBillQuickSearchForm::ApplyWhere(const std::string& sql) {
  // The pay list reads the bills itself; any other related form must be a list-and-detail screen,
  // or the assertion is raised.
  if (auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(RelatedForm())) return payList->ReadFoundBills(sql);
  auto* screen = dynamic_cast<TQORBusinessRollupForm*>(RelatedForm());
  if (!screen) throw EAssertionFailed("The related form of the tax-bill quick search is not a list-and-detail form");
  screen->SetFilterAndFocusList(sql);
}

void TQVTaxBillQuickSearchForm::MarkChanged() {
  // The bills on show no longer answer to the entries, so the related list is emptied until the
  // next search.
  FChanged = true;
  ClearRelatedFormListView();
}

TTaxBillSearchCriteria TQVTaxBillQuickSearchForm::Criteria() const {
  TTaxBillSearchCriteria criteria;
  // The displayed text is taken, with the mask's fixed characters and blanks, and the blank parcel
  // number goes along so that the two can be compared.
  criteria.ParcelNbr = ToLatin1(edtParcelNbr->displayText());
  criteria.BlankParcelNbr = gGlobalSysOption.GetBlankParcelNbr();
  criteria.Season = ToLatin1(cbSeason->currentText());
  criteria.Year = TaxPeriodYearOf(cbYear);
  criteria.Name = ToLatin1(edtOwnerName->text());
  criteria.SearchOwnerName = FSearchOwnerName;
  criteria.AddressWhere = frameAddress->GetSQL();
  criteria.Status = FStatus;
  return criteria;
}

// Besides returning the full condition, this refreshes the two stored parts, so they match the
// condition last built.
void TQVTaxBillQuickSearchForm::CreateSQL(std::string& sql) {
  const TTaxBillSearchSql built = BuildTaxBillSearchSql(Criteria());
  FWhereWithoutStatus = built.WhereWithoutStatus;
  FNameAndAddress = built.NameAndAddress;
  sql = built.Where;
}

void TQVTaxBillQuickSearchForm::FilterWithFocus() {
  Validate();
  if (auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(RelatedForm())) return FilterPayList(*payList);
  auto* screen = dynamic_cast<TQORBusinessRollupForm*>(RelatedForm());
  if (!screen) throw EAssertionFailed("The related form of the tax-bill quick search is not a list-and-detail form");
  std::string sql;
  CreateSQL(sql);
  // Unlike the search button, this sets the filter without asking for focus on the list, and it
  // leaves FChanged as it is.
  screen->SetFilter(sql);
}

void TQVTaxBillQuickSearchForm::FilterPayList(TQVTaxReceiptBatchForm& payList) {
  TQORListView* found = payList.lvParcels;
  // The position is taken before the bills are read again, because reading replaces the rows and
  // an item pointer would not survive; -1 means no row was current.
  const int selected = found->currentItem() ? found->indexOfTopLevelItem(found->currentItem()) : -1;
  // Focus goes to the add button first and stays there if no row was current or no bills are
  // found.
  payList.btnAddToList->setFocus();
  std::string sql;
  CreateSQL(sql);
  payList.ReadFoundBills(sql);
  // The clerk goes on with the bill after the one just added.
  if (selected < 0 || found->topLevelItemCount() == 0) return;
  // Row 4 of ten leads to row 5; if only three bills come back, min(5, 2) selects the last one,
  // row 2.
  QTreeWidgetItem* next = found->topLevelItem(std::min(selected + 1, found->topLevelItemCount() - 1));
  found->setCurrentItem(next);
  found->scrollToItem(next);
  // The list takes the focus only if it can receive it; otherwise it stays on the add button.
  if (found->isVisible() && found->isEnabled() && found->focusPolicy() != Qt::NoFocus) found->setFocus();
}

void TQVTaxBillQuickSearchForm::btnSearchClick() {
  Validate();
  if (auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(RelatedForm())) {
    FilterPayList(*payList);
    // Reset only after the bills have been read, so a search that throws leaves the form marked as
    // changed.
    FChanged = false;
    return;
  }
  auto* screen = dynamic_cast<TQORBusinessRollupForm*>(RelatedForm());
  if (!screen) throw EAssertionFailed("The related form of the tax-bill quick search is not a list-and-detail form");
  std::string sql;
  CreateSQL(sql);
  screen->SetFilterAndFocusList(sql);
  FChanged = false;
}

void TQVTaxBillQuickSearchForm::SetupStatusCombo(QComboBox* combo) const {
  combo->clear();
  combo->addItem(QStringLiteral("Paid"), TaxBillStatusPaid);
  combo->addItem(QStringLiteral("Balance Due"), TaxBillStatusBalanceDue);
  combo->addItem(QStringLiteral("All Bills"), TaxBillStatusAll);
  // The current status is looked up by the value stored with each entry, not by position; if no
  // entry holds it, the combo's own selection stands.
  const int index = combo->findData(FStatus);
  if (index >= 0) combo->setCurrentIndex(index);
}

void TQVTaxBillQuickSearchForm::ClearControls() {
  edtParcelNbr->clear();
  // Emptying a combo that held text runs MarkChanged and so clears the related list; emptying the
  // two line edits does not.
  cbSeason->setEditText(QString());
  cbYear->setEditText(QString());
  edtOwnerName->clear();
  frameAddress->Clear();
}

void TQVTaxBillQuickSearchForm::UpdateParcelNbrEditMask() {
  SetPartialParcelNbrMask(edtParcelNbr);
}

void TQVTaxBillQuickSearchForm::UpdateOwnerNameLabel() {
  // Caption and search field are set from the same option, so the label names what is searched;
  // "O" is also the default passed for the option.
  FSearchOwnerName = gGlobalSysOption.ReadOption("QV.TAXBILLNAME.SEARCHPREF", "O") == "O";
  lblOwnerName->setText(FSearchOwnerName ? QStringLiteral("Owner as of Bill") : QStringLiteral("TBill Name"));
}

std::string TQVTaxBillQuickSearchForm::GetParcelNbr() const {
  return GetPartialParcelNbr(ToLatin1(edtParcelNbr->displayText()), gGlobalSysOption.GetBlankParcelNbr());
}
void TQVTaxBillQuickSearchForm::SetParcelNbr(std::string value) {
  // setText does not reach MarkChanged, so the change is recorded here, and only when the value
  // differs; the related list keeps its rows.
  if (value != GetParcelNbr()) FChanged = true;
  edtParcelNbr->setText(ToQString(value));
}
std::string TQVTaxBillQuickSearchForm::GetTaxPeriod() const {
  return Trim(GetTaxPeriodSeason() + GetTaxPeriodYear());
}
void TQVTaxBillQuickSearchForm::SetTaxPeriod(std::string value) {
  SetTaxPeriodSeason(value.substr(0, 1));
  // The year is at most the two characters after the season: "S24" gives "S" and "24", and a lone
  // "S" empties the year.
  SetTaxPeriodYear(value.size() > 1 ? value.substr(1, 2) : std::string());
}
std::string TQVTaxBillQuickSearchForm::GetTaxPeriodSeason() const {
  return ToLatin1(cbSeason->currentText());
}
void TQVTaxBillQuickSearchForm::SetTaxPeriodSeason(std::string value) {
  if (value != GetTaxPeriodSeason()) FChanged = true;
  cbSeason->setEditText(ToQString(value));
}
std::string TQVTaxBillQuickSearchForm::GetTaxPeriodYear() const {
  return TaxPeriodYearOf(cbYear);
}
void TQVTaxBillQuickSearchForm::SetTaxPeriodYear(std::string value) {
  // Compared with the combo's own text and not with the year the getter derives from it, so a
  // different spelling of the same year counts as a change.
  if (ToQString(value) != cbYear->currentText()) FChanged = true;
  cbYear->setEditText(ToQString(value));
}
std::string TQVTaxBillQuickSearchForm::GetOwnerName() const {
  return ToLatin1(edtOwnerName->text());
}
void TQVTaxBillQuickSearchForm::SetOwnerName(std::string value) {
  if (value != GetOwnerName()) FChanged = true;
  edtOwnerName->setText(ToQString(value));
}
std::string TQVTaxBillQuickSearchForm::GetPropertyAddress() const {
  return frameAddress->GetStreetname();
}
void TQVTaxBillQuickSearchForm::SetPropertyAddress(std::string value) {
  // Only the street name is read and written here; the other parts of the address frame are not
  // reached through this property.
  if (value != GetPropertyAddress()) FChanged = true;
  frameAddress->SetStreetname(value);
}

const TPropTable& TQVTaxBillQuickSearchForm::PropTable() const {
  using Form = TQVTaxBillQuickSearchForm;
  // The table lets the search entries be read and set by name; setting goes through the setters
  // above, so it marks changes just as they do. Both statics are built on the first call and
  // shared by all instances, so they may hold nothing that belongs to one form.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &Form::GetParcelNbr, &Form::SetParcelNbr>("parcelnbr"),
      MakeProp<TPropKind::String, &Form::GetTaxPeriod, &Form::SetTaxPeriod>("taxperiod"),
      MakeProp<TPropKind::String, &Form::GetTaxPeriodSeason, &Form::SetTaxPeriodSeason>("taxperiodseason"),
      MakeProp<TPropKind::String, &Form::GetTaxPeriodYear, &Form::SetTaxPeriodYear>("taxperiodyear"),
      MakeProp<TPropKind::String, &Form::GetOwnerName, &Form::SetOwnerName>("ownername"),
      MakeProp<TPropKind::String, &Form::GetPropertyAddress, &Form::SetPropertyAddress>("propertyaddress"),
  };
  static const TPropTable table("TQVTaxBillQuickSearchForm", nullptr, properties);
  return table;
}
