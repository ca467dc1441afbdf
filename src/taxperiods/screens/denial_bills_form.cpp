/*
 * Shows denial bills in a filtered list, with the selected bill's header and two read-only pages
 * below. The quick search form builds the SQL condition and hands it to this screen; the view
 * service then holds the current row. That row feeds the headers and the button states, while the
 * full bill from the same service feeds the pages. New, edit and delete run in tool windows, after
 * which the list is read again. Callers may set a parcel before the screen is shown; it is stored
 * and applied in FormShow.
 */
#include "taxperiods/screens/denial_bills_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/dictionary/sql_literals.h"
#include "data/models/prefixed_tables/qv_taxbill_parcel_owners.h"
#include "data/models/prefixed_tables/wg_taxbills_denials_totals.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/security/permits.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "taxperiods/rules/denial_bill_search.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/screens/denial_bill_pages.h"
#include "taxperiods/screens/denial_bills_list_view_form.h"
#include "taxperiods/screens/denial_bills_quick_search_form.h"
#include "taxperiods/screens/denial_delete_tool_form.h"
#include "taxperiods/screens/denial_wizard_form.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// A static object, so the class name is registered before the screen is first asked for by that
// string.
const TFormClassRegistration gDenialsFormClass("TVNSManagePAForm",
                                               [] { return std::make_unique<TVNSManagePAForm>(); });

// Indexed by page number, so the order must follow the addWidget calls on pcPA and the TView
// values. SelectView checks its index against the page count, not against this array: a further
// page needs a further name here.
const char* const ViewNames[] = {"General Information", "Tax Period Summary"};

struct TColumnSort {
  const char* Fields;
  const char* Properties;
};

// Indexed by list column, in the order of the captions in the list form. The second column shows
// only the year but sorts by the whole denial date and then by parcel, so bills of one year still
// come in date order.
const TColumnSort ColumnSorts[] = {
    {"ParcelNbr", "Parcelnbr"},
    {"DenialDate,ParcelNbr", "Denialdate,Parcelnbr"},
    {"BillTotal", "Billtotal"},
    {"BillBalance", "Billbalance"},
    {"EndofGrace", "Endofgrace"},
};

// Null for a null row as well as for a row of another model type, so callers need a single null
// check.
const TCustomWgTaxbillsDenialsTotal* DenialRow(const TCustomModel* row) {
  return dynamic_cast<const TCustomWgTaxbillsDenialsTotal*>(row);
}

}  // namespace

// The header, the pages and the footer are built first, because SetupStatusCombo and UpdateButtons
// at the end work on those widgets.
TVNSManagePAForm::TVNSManagePAForm(QWidget* owner) : TQVBusinessRollupForm(owner) {
  setObjectName(QStringLiteral("VNSManagePAForm"));
  setWindowTitle(QStringLiteral("Manage Denial Tax Bills"));
  ListCaption = ListCaption.arg(QStringLiteral("Denial Bills"), QStringLiteral("Denial Bill"));

  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("pnlTop"));
  // Sets the four label members through reference parameters; they must not be used before this
  // call.
  AddDenialHeader(top, lblParcelNbr, lblOwnerName, lblDenialDate, lblDenialYear);
  pcPA = new QStackedWidget(this);
  pcPA->setObjectName(QStringLiteral("pcPA"));
  frameGeneral = new TVNSManagePADenialGeneralFrame(pcPA);
  frameSummary = new TVNSManagePADenialTaxBillsSummaryFrame(pcPA);
  // The order of adding fixes the page numbers: general is 0 and summary is 1, as in TView.
  pcPA->addWidget(frameGeneral);
  pcPA->addWidget(frameSummary);
  auto* detail = new QWidget(this);
  auto* detailLayout = new QVBoxLayout(detail);
  detailLayout->setContentsMargins(0, 0, 0, 0);
  detailLayout->addWidget(top);
  detailLayout->addWidget(pcPA, 1);
  // Relies on the base form's layout being a QVBoxLayout with at least two items already in it;
  // the stretch of 1 lets the detail area grow.
  static_cast<QVBoxLayout*>(layout())->insertWidget(2, detail, 1);

  auto* footer = new QHBoxLayout(pnlFooter);
  footer->setContentsMargins(0, 4, 0, 4);
  auto* status = new QLabel(QStringLiteral("Status:"), pnlFooter);
  cbFilter = new QComboBox(pnlFooter);
  cbFilter->setObjectName(QStringLiteral("cbFilter"));
  status->setBuddy(cbFilter);
  footer->addWidget(status);
  footer->addWidget(cbFilter);
  footer->addStretch(1);
  btnEditDQ = new QPushButton(QStringLiteral("E&dit Denial"), pnlFooter);
  btnEditDQ->setObjectName(QStringLiteral("btnEditDQ"));
  btnNew = new QPushButton(QStringLiteral("New Denial"), pnlFooter);
  btnNew->setObjectName(QStringLiteral("btnNew"));
  btnDelete = new QPushButton(QStringLiteral("Delete Denial"), pnlFooter);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  for (QPushButton* button : {btnEditDQ, btnNew, btnDelete}) footer->addWidget(button);
  connect(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(); });
  connect(btnEditDQ, &QPushButton::clicked, this, [this] { btnEditDQClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  SetupStatusCombo();
  // The activated signal comes from a user's choice only, so setting the index in code starts no
  // search.
  connect(cbFilter, &QComboBox::activated, this, [this] { cbFilterSelect(); });

  // ViewCaption stays a template: arg returns a new string, so SelectView can fill it again for
  // another page.
  CollapsedCaption = ViewCaption.arg(QString::fromLatin1(ViewNames[0]));
  SetupBusinessObjects();
  UpdateButtons();
}

TVNSManagePAForm::~TVNSManagePAForm() = default;

// The service gets a reference to the search before the search is moved. Moving the unique_ptr
// hands over ownership but leaves the object at its address, so that reference stays good.
void TVNSManagePAForm::SetupBusinessObjects() {
  auto search = std::make_unique<TVNSManagePASearch>(*Storage());
  auto service = std::make_unique<TVNSManagePAFromListViewService>(*search);
  SetBusinessObjects(std::move(search), std::move(service));
}

// Runs in the constructor, where a missing quick search means All Bills, and again in FormShow to
// match the quick search's status. Signals are blocked because clearing and filling a combo box
// changes its index. The index is looked up by the stored status value, so the order of items can
// change freely.
void TVNSManagePAForm::SetupStatusCombo() {
  const QSignalBlocker blocker(cbFilter);
  cbFilter->clear();
  cbFilter->addItem(QStringLiteral("Paid"), dsPaid);
  cbFilter->addItem(QStringLiteral("Balance Due"), dsBalanceDue);
  cbFilter->addItem(QStringLiteral("All Bills"), dsAllBills);
  const int status = DenialQuickSearch() ? DenialQuickSearch()->Status() : dsAllBills;
  cbFilter->setCurrentIndex(cbFilter->findData(status));
}

// The list form's class name has to be set before the base call, and only when no list form is
// there yet. The status goes to the quick search before the combo box is refilled, since the combo
// box reads it from there. A parcel stored by SetParcelToFilter is then put in the edit, so the
// closing search takes it in and focuses the list.
void TVNSManagePAForm::FormShow() {
  if (!ListForm()) SetListFormClassName("TVNSManagePAListViewForm");
  TQVBusinessRollupForm::FormShow();
  TVNSManagePAQuickSearchForm* search = DenialQuickSearch();
  if (search == nullptr) return;
  search->SetStatus(dsAllBills);
  SetupStatusCombo();
  if (!FParcelToFilter.empty()) ShowParcelNbr(*search->edtParcelNbr, FParcelToFilter);
  search->Search(true);
}

TVNSManagePAQuickSearchForm* TVNSManagePAForm::DenialQuickSearch() const {
  return dynamic_cast<TVNSManagePAQuickSearchForm*>(QuickSearchForm());
}

TVNSManagePAListViewForm* TVNSManagePAForm::DenialListForm() const {
  return dynamic_cast<TVNSManagePAListViewForm*>(ListForm());
}

// Lets the header above the list follow the current item at once. A null current item, as when the
// list is cleared, is skipped here; DisplayDataEmpty clears those labels.
void TVNSManagePAForm::TakeOverListForm(QWidget& listForm) {
  if (auto* list = dynamic_cast<TVNSManagePAListViewForm*>(&listForm))
    connect(list->lvDisplay, &QTreeWidget::currentItemChanged, this, [list](QTreeWidgetItem* current) {
      if (current) list->DisplayData(DenialRow(ItemRow(current)));
    });
  TQVBusinessRollupForm::TakeOverListForm(listForm);
}

// Null params or an empty parcel number leave the present filter alone.
void TVNSManagePAForm::SetQORParams(const QORStringParams& params) {
  const std::string parcel = params ? params->GetValue("parcelnbr") : std::string();
  if (!parcel.empty()) SetParcelToFilter(parcel);
}

// Works before and after the screen is shown. Without a quick search or list form the parcel and
// filter are only stored, and FormShow applies the parcel later. With both present the parcel goes
// into the edit and is searched for at once, without moving the focus.
void TVNSManagePAForm::SetParcelToFilter(const std::string& parcelNbr) {
  FParcelToFilter = parcelNbr;
  Filter = "ParcelNbr = " + QuotedSqlText(parcelNbr, 25);
  TVNSManagePAQuickSearchForm* search = DenialQuickSearch();
  if (search == nullptr || !ListForm()) return;
  ShowParcelNbr(*search->edtParcelNbr, parcelNbr);
  search->Search(false);
}

// The assignment follows the base call so that this condition is the one left standing.
void TVNSManagePAForm::InitializeFilter() {
  TQVBusinessRollupForm::InitializeFilter();
  // An empty list until a search runs.
  Filter = "parcelnbr='xxx'";
}

// After filtering, the service is put on its first row, so that CurrentListRow and CurrentBill
// refer to the new result.
void TVNSManagePAForm::ReloadDataIntoObjects() {
  DoFilter();
  ViewService()->First();
}

// The quick search keeps the status, so the choice is passed to it before searching. Search reads
// parcel, owner and year from its inputs again, so the new status is combined with them.
void TVNSManagePAForm::cbFilterSelect() {
  TVNSManagePAQuickSearchForm* search = DenialQuickSearch();
  if (search == nullptr) return;
  search->SetStatus(cbFilter->currentData().toInt());
  search->Search(false);
}

void TVNSManagePAForm::DisplayItemInList(QTreeWidgetItem* item) {
  const TCustomWgTaxbillsDenialsTotal* row = DenialRow(ItemRow(item));
  if (!row) return;
  const TDateTime denialDate = row->GetDenialdate();
  item->setText(0, ToQString(row->GetParcelnbr()));
  // A date of 0 counts as no date and leaves the year blank instead of showing a decoded one.
  item->setText(1, denialDate > 0 ? QString::number(DecodeDate(denialDate).year) : QString());
  item->setText(2, ToQString(CurToString(row->GetBilltotal())));
  // A bill with a delinquent id of 1 or more shows the mask text in place of its balance.
  // UpdateButtons uses the same test to bar editing and deleting.
  item->setText(3, ToQString(row->GetDelinquentid() >= 1 ? std::string(WGBillMask)
                                                          : CurToString(row->GetBillbalance())));
  item->setText(4, ToQString(DateToString(row->GetEndofgrace())));
  item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
}

// Both strings are emptied first, so a column outside 0 to 4 gives no sort order. Column 1, for
// example, gives "DenialDate,ParcelNbr" and "Denialdate,Parcelnbr".
void TVNSManagePAForm::FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) {
  sortFields.clear();
  sortProperties.clear();
  if (column < 0 || column >= static_cast<int>(std::size(ColumnSorts))) return;
  sortFields = ColumnSorts[column].Fields;
  sortProperties = ColumnSorts[column].Properties;
}

// The end test comes before the current item is asked for, so an empty list gives null.
const TCustomWgTaxbillsDenialsTotal* TVNSManagePAForm::CurrentListRow() const {
  return ViewService() && !ViewService()->GetEOF() ? DenialRow(ViewService()->GetCurrentItem()) : nullptr;
}

// The row is owned by a mutable member so that this const method can replace it. Each successful
// call frees the row returned before, even when nothing is selected now; callers must not keep the
// pointer across calls.
const TCustomQvTaxbillParcelOwner* TVNSManagePAForm::GetSelectedTaxBill() const {
  const TCustomWgTaxbillsDenialsTotal* row = CurrentListRow();
  FSelectedTaxBill = row != nullptr ? DenialBillParcelOwnerRow(*Storage(), row->GetTaxbillid()) : nullptr;
  return FSelectedTaxBill.get();
}

// Gives the full bill rather than the list row. The cast succeeds for the service made in
// SetupBusinessObjects; with another service, or at the end of the list, the result is null.
TWGDenialBill* TVNSManagePAForm::CurrentBill() const {
  auto* service = dynamic_cast<TVNSManagePAFromListViewService*>(ViewService());
  return service != nullptr && !service->GetEOF() ? service->GetDenialBill() : nullptr;
}

// One row fills both headers, the one on this screen and the one in the list form, so they agree.
// The buttons follow because their state depends on that row.
void TVNSManagePAForm::DisplayDataBind() {
  const TCustomWgTaxbillsDenialsTotal* row = CurrentListRow();
  ShowDenialHeader(row, lblParcelNbr, lblOwnerName, lblDenialDate, lblDenialYear);
  if (TVNSManagePAListViewForm* list = DenialListForm()) list->DisplayData(row);
  UpdateButtons();
}

// The full bill is asked for here and not in DisplayDataBind, which needs only the list row. A
// null bill clears both pages.
void TVNSManagePAForm::DisplayDetail() {
  TQVBusinessRollupForm::DisplayDetail();
  const TWGDenialBill* bill = CurrentBill();
  frameGeneral->ShowBill(bill);
  frameSummary->ShowBill(bill);
}

// Clears the same places that DisplayDataBind and DisplayDetail fill, so nothing of the last bill
// stays visible when the list is empty.
void TVNSManagePAForm::DisplayDataEmpty() {
  ShowDenialHeader(nullptr, lblParcelNbr, lblOwnerName, lblDenialDate, lblDenialYear);
  if (TVNSManagePAListViewForm* list = DenialListForm()) list->DisplayData(nullptr);
  frameGeneral->ShowBill(nullptr);
  frameSummary->ShowBill(nullptr);
  UpdateButtons();
}

// Must run after each change of the current row or of the rollout state. With the edit right, a
// row with delinquent id 0 can be edited and deleted; with id 7 both are off, while New stays on.
void TVNSManagePAForm::UpdateButtons() {
  // A transferred bill is edited on the delinquent-tax side only.
  const TCustomWgTaxbillsDenialsTotal* row = CurrentListRow();
  const bool transferred = row != nullptr && row->GetDelinquentid() >= 1;
  // Denial bills are tax bills: raising, editing and deleting them asks the
  // tax-bill edit right.
  const bool edits = Permits_EditTaxBill();
  btnEditDQ->setEnabled(edits && row != nullptr && !transferred);
  btnDelete->setEnabled(edits && row != nullptr && !transferred);
  btnNew->setEnabled(edits);
  // New and Delete take turns: New shows while the rollout is expanded, Delete while it is
  // collapsed. A null Rollout counts as expanded.
  btnNew->setVisible(Rollout == nullptr || !Rollout->Collapsed());
  btnDelete->setVisible(Rollout != nullptr && Rollout->Collapsed());
}

// Set after the base call, so the status filter stays usable whatever the base does to the
// controls.
void TVNSManagePAForm::EnableControls(bool editing) {
  TQVBusinessRollupForm::EnableControls(editing);
  cbFilter->setEnabled(true);
}

// The base call goes first because UpdateButtons reads the rollout's state.
void TVNSManagePAForm::RolloutExpand() {
  TQVBusinessRollupForm::RolloutExpand();
  UpdateButtons();
}

// The range is checked before the index is used on ViewNames. Only the stored caption changes
// here; ViewClick puts it on the rollout header.
int TVNSManagePAForm::SelectView(int index) {
  if (index < 0 || index >= pcPA->count()) throw EAssertionFailed("Page out of range");
  pcPA->setCurrentIndex(index);
  CollapsedCaption = ViewCaption.arg(QString::fromLatin1(ViewNames[index]));
  return index;
}

// Negative views leave for another screen, the others choose a page. The parcel comes from the
// selected row or, without one, from the quick search, where it may be only the typed part of a
// number.
void TVNSManagePAForm::ViewClick(int view, IVNSMainForm* mainForm) {
  if (view < 0) {
    const TCustomWgTaxbillsDenialsTotal* row = CurrentListRow();
    std::string parcel = row != nullptr ? row->GetParcelnbr() : std::string();
    if (parcel.empty() && DenialQuickSearch()) parcel = DenialQuickSearch()->ParcelNbr();
    parcel = Trim(parcel);
    if (mainForm == nullptr || parcel.empty()) return;
    // These views replace this screen in the main window.
    if (view == -1) mainForm->SwitchToTaxBillViewForm(parcel);
    if (view == -2) mainForm->SwitchToMasterParcelForm(parcel);
    if (view == -3) mainForm->SwitchToReceiptViewForm(parcel, "");
    return;
  }
  // An empty list or too high a page number is ignored quietly, so SelectView does not raise from
  // here.
  if (List().GetItemCount() == 0 || view >= pcPA->count()) return;
  SelectView(view);
  // When the rollout is already collapsed there is no change of state to react to, so the display
  // is asked for directly.
  if (!Rollout->Collapsed())
    Rollout->SetCollapsed(true);
  else
    DoDisplayData();
  // Needs SelectView to have run, since that sets CollapsedCaption for the chosen page.
  Rollout->Header()->setText(CollapsedCaption);
  UpdateButtons();
}

void TVNSManagePAForm::btnNewClick() {
  if (NewDenialBillForm(this)) ReloadAfterToolWindowUpdate();
}

// The list is read again whatever the editor's outcome, even when it throws: the exception is
// passed on only after the reload.
void TVNSManagePAForm::btnEditDQClick() {
  TWGDenialBill* bill = CurrentBill();
  if (bill == nullptr) return;
  try {
    EditDenialBillForm(*bill, this);
  } catch (...) {
    ReloadAfterToolWindowUpdate();
    throw;
  }
  ReloadAfterToolWindowUpdate();
}

// Rules are asked for only when the service stands on a row. A refused, cancelled or closed delete
// tool returns false and leaves the list as it is.
void TVNSManagePAForm::btnDeleteClick() {
  auto* service = dynamic_cast<TVNSManagePAFromListViewService*>(ViewService());
  TWGDenialBillBusinessRules* rules = service != nullptr && !service->GetEOF() ? service->GetDenialRules() : nullptr;
  if (rules == nullptr) return;
  if (!DeleteDenialBillForm(*rules, this)) return;
  ReloadAfterToolWindowUpdate();
}
