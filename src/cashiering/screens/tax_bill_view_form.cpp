/*
 * Shows the tax bills found by the quick search in a list that rolls up into the detail of the
 * selected bill, and starts editing, splitting, fees and payment from there. The criteria live in
 * the quick-search form: its CreateSQL writes the WHERE text, SetFilter hands that to the base
 * screen, and the selected row's bill id loads the full bill into the visible detail page. The two
 * status boxes share the one status held by the search. Commands save the position first, so that
 * after a reload the same bill can be found again by its id.
 */
#include "cashiering/screens/tax_bill_view_form.h"

#include "cashiering/screens/edit_tax_bill.h"
#include "cashiering/screens/new_tax_bill.h"
#include "cashiering/screens/split_tax_bill.h"
#include "parcels/screens/update_parcel_levyxs_form.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "cashiering/screens/pay_list_host.h"
#include "cashiering/screens/tax_bill_list_view_form.h"
#include "cashiering/screens/tax_bill_parcel_owner_search.h"
#include "cashiering/screens/tax_bill_quick_search_form.h"
#include "cashiering/screens/tax_bill_quick_search_sql.h"
#include "cashiering/screens/tax_bill_view_frame.h"
#include "cashiering/screens/tax_levy_detail_frame.h"
#include "cashiering/screens/tax_period_prompt.h"
#include "data/models/views/view_taxbills.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/form_class_availability.h"
#include "framework/screens/list_view.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "reportframework/rules/form_prints.h"
#include "reportframework/rules/own_transaction.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"

namespace {

constexpr int BillAmountColumn = 4;
constexpr int UnpaidColumn = 5;

// True picks the owner's sort name for the name column and its sorting, false the bill's own sort
// name.
bool TaxBillOwnerNames() {
  TCachedSysOption options;
  return options.ReadOption("QV.TAXBILLNAME.SEARCHPREF", "O") == "O";
}

// Built during static initialization, this ties the class name to a factory, so the screen can be
// created from its name alone.
const TFormClassRegistration taxBillFormRegistration("TQVTaxBillViewForm",
                                                     [] { return std::make_unique<TQVTaxBillViewForm>(); });

// Gives null for a null row as well as for a row of another model, so callers need only the one
// test.
const TQVTaxBillParcelOwnerView* ItemBill(const TCustomModel* row) {
  return dynamic_cast<const TQVTaxBillParcelOwnerView*>(row);
}

QPushButton* BillCommand(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The program's pay list, made anew when it is of another class, else cleared.
TQVTaxReceiptPayments& FreshPayList() {
  // This is a reference to the program's own pointer, so reset and make_unique replace the list
  // for the whole program. After the two tests it can only hold a TQVTaxReceiptPayments, which is
  // what makes the static_cast at the end valid.
  auto& list = ProgramPayList();
  if (list && !dynamic_cast<TQVTaxReceiptPayments*>(list.get())) list.reset();
  if (!list) list = std::make_unique<TQVTaxReceiptPayments>();
  list->Clear();
  AskPayListQuestionsOfTheClerk(*list);
  return static_cast<TQVTaxReceiptPayments&>(*list);
}

// The parcel and period of one bill as filter parameters.
class TBillFilterParams : public IQorDefaultFilterParams {
 public:
  TBillFilterParams(std::string parcelNbr, std::string taxPeriod)
      : FParcelNbr(std::move(parcelNbr)), FTaxPeriod(std::move(taxPeriod)) {}
  int Count() const override { return 2; }
  // Any index but 0 answers with the tax period, here and in Value, so the two stay paired only as
  // long as they test the index alike.
  std::string Name(int index) const override { return index == 0 ? "parcelnbr" : "taxperiod"; }
  std::string Value(int index) const override { return index == 0 ? FParcelNbr : FTaxPeriod; }

 private:
  std::string FParcelNbr;
  std::string FTaxPeriod;
};

void OpenPayListScreen() {
  // Without a host nothing is posted, and the list just filled simply stays in ProgramPayList.
  if (IQVPayListHost* host = PayListHost()) host->PostMainWindowMessage(IQVPayListHost::TaxBillsMessage, 1);
}

}  // namespace

TQVTaxBillViewForm::TQVTaxBillViewForm(QWidget* owner) : TQORBusinessRollupForm(owner) {
  setObjectName(QStringLiteral("QVTaxBillViewForm"));
  setWindowTitle(QStringLiteral("Tax Bills"));
  ListCaption = QStringLiteral("Tax Bill List (Double Click the tax bill to view Tax Bill Detail)");
  // Needed before SetupBusinessObjects runs below, because the first sort is chosen by it.
  FOwnerNames = TaxBillOwnerNames();

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("pnlTaxBillCommands"));
  btnEdit = BillCommand(bar, "btnEdit", "E&dit Tax Bill");
  btnSplit = BillCommand(bar, "btnSplit", "Split Ta&x Bill");
  btnPay = BillCommand(bar, "btnPay", "Pa&y Tax Bill");
  btnNewBill = BillCommand(bar, "btnNewBill", "&New Tax Bill");
  cbFilter = new QComboBox(bar);
  cbFilter->setObjectName(QStringLiteral("cbFilter"));
  auto* barLayout = new QHBoxLayout(bar);
  for (QPushButton* button : {btnEdit, btnSplit, btnPay, btnNewBill})
    barLayout->addWidget(button);
  barLayout->addStretch();
  barLayout->addWidget(new QLabel(QStringLiteral("Status:"), bar));
  barLayout->addWidget(cbFilter);

  frameHeader = new TVNSTaxpayerHeaderframe(this);
  frameHeader->SetTaxPeriodVisible(true);
  // An alert is only shown here.
  frameHeader->SetOnAlertDblClick([](QObject*) {});
  pgcTaxBills = new QStackedWidget(this);
  pgcTaxBills->setObjectName(QStringLiteral("pgcTaxBills"));
  tsTaxBillDetail = new QWidget(pgcTaxBills);
  tsTaxBillDetail->setObjectName(QStringLiteral("tsTaxBillDetail"));
  frameBill = new TQVTaxBillViewFrame(tsTaxBillDetail);
  btnRenzones = BillCommand(tsTaxBillDetail, "btnRenzones", "Levy Exemptions");
  btnPayoffCalc = BillCommand(tsTaxBillDetail, "btnPayoffCalc", "Payoff Calculator");
  auto* detailButtons = new QVBoxLayout;
  detailButtons->addWidget(btnRenzones);
  detailButtons->addWidget(btnPayoffCalc);
  detailButtons->addStretch();
  auto* detailLayout = new QHBoxLayout(tsTaxBillDetail);
  detailLayout->addWidget(frameBill, 1);
  detailLayout->addLayout(detailButtons);
  auto* tsLevyDetail = new QWidget(pgcTaxBills);
  tsLevyDetail->setObjectName(QStringLiteral("tsLevyDetail"));
  frameLevyDetail = new TQVTaxLevyDetailFrame(tsLevyDetail);
  btnManageFees = BillCommand(tsLevyDetail, "btnManageFees", "&Manage Fees");
  auto* levyLayout = new QVBoxLayout(tsLevyDetail);
  levyLayout->addWidget(frameLevyDetail, 1);
  levyLayout->addWidget(btnManageFees, 0, Qt::AlignRight);
  pgcTaxBills->addWidget(tsTaxBillDetail);
  pgcTaxBills->addWidget(tsLevyDetail);

  // The base constructor has already made this layout, and the unchecked cast requires it to be a
  // QVBoxLayout. Positions 2 to 4 put the command bar, header and pages behind the first two items
  // of the base, so a change to the order there moves these too.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(2, bar);
  layout->insertWidget(3, frameHeader);
  layout->insertWidget(4, pgcTaxBills, 1);

  connect(btnPay, &QPushButton::clicked, this, [this] { btnPayClick(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
  connect(btnSplit, &QPushButton::clicked, this, [this] { btnSplitClick(); });
  connect(btnRenzones, &QPushButton::clicked, this, [this] { btnRenzonesClick(); });
  connect(btnNewBill, &QPushButton::clicked, this, [this] { btnNewBillClick(); });
  connect(btnPayoffCalc, &QPushButton::clicked, this, [this] { btnPayoffCalcClick(); });
  connect(btnManageFees, &QPushButton::clicked, this, [this] { actManageFeesExecute(); });
  // The activated signal comes only from a choice by the user, not from filling the box in code.
  // ShowStatusChoice can therefore refill both boxes from within StatusChosen without starting it
  // again.
  connect(cbFilter, &QComboBox::activated, this, [this] { StatusChosen(cbFilter->currentData().toInt()); });
  CreateListStatusRow();
  CollapsedCaption = QStringLiteral("Tax Bill Detail (click here to view Tax Bill List)");
  ProportionalColumns = true;
  if (ProgramPayList()) AskPayListQuestionsOfTheClerk(*ProgramPayList());
  SetupBusinessObjects();
  UpdateButtons();
}

TQVTaxBillViewForm::~TQVTaxBillViewForm() = default;

void TQVTaxBillViewForm::SetupBusinessObjects() {
  // The service is built on the search object, so the search comes first. Moving the unique_ptrs
  // hands over ownership but leaves both objects at their addresses, so a reference taken by the
  // service stays good.
  auto search = std::make_unique<TQVTaxBillParcelOwnerSearch>(*Storage());
  auto service = std::make_unique<TQVTaxBillParcelOwnerViewService>(*search);
  SetBusinessObjects(std::move(search), std::move(service));
  TaxBillColumnSort(0, FOwnerNames, SortFields, SortProperties);
}

void TQVTaxBillViewForm::InitializeFilter() {
  Filter = "1=1";
  auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm());
  if (!search) {
    // With no quick search there are no criteria to build from; this keeps the list to one literal
    // period, where "1=1" would read every bill.
    Filter = "taxperiod='xxx'";
    return;
  }
  const std::string period = Trim(TQvUserOptions().GetDefaultTaxPeriod());
  // The first character is the season and the rest the year: "S24" becomes "S" and "24". An empty
  // default period leaves both empty, and the search then has no period condition.
  search->SetTaxPeriodSeason(period.substr(0, 1));
  search->SetTaxPeriodYear(period.size() > 1 ? period.substr(1) : std::string());
  search->SetShowStatus(2);
  search->SetupStatusCombo(cbFilter);
  // Parameters given before the list existed take the place of the user's default period. The
  // clearing must come before SetFilterParameters, which would otherwise be wiped, and status 7
  // lets a bill be found whether it is paid or not.
  if (GetDefaultFilterParams()) {
    search->ClearFilterParameters();
    search->SetShowStatus(7);
    cbFilter->setCurrentIndex(2);
    search->SetFilterParameters(*GetDefaultFilterParams());
  }
  ShowStatusChoice();
  // Comes last because it reads the criteria and the status set above.
  search->CreateSQL(Filter);
}

// Both boxes are set up from the status held by the search, so neither keeps a choice of its own.
void TQVTaxBillViewForm::ShowStatusChoice() {
  auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm());
  if (!search) return;
  search->SetupStatusCombo(cbFilter);
  search->SetupStatusCombo(cbListStatus);
}

void TQVTaxBillViewForm::CreateListStatusRow() {
  lblNoBillsFound = new QLabel(pnlFooter);
  lblNoBillsFound->setObjectName(QStringLiteral("lblNoBillsFound"));
  lblNoBillsFound->setWordWrap(true);
  lblNoBillsFound->hide();
  cbListStatus = new QComboBox(pnlFooter);
  cbListStatus->setObjectName(QStringLiteral("cbListStatus"));
  auto* label = new QLabel(QStringLiteral("Stat&us:"), pnlFooter);
  label->setBuddy(cbListStatus);
  auto* row = new QHBoxLayout(pnlFooter);
  row->setContentsMargins(2, 2, 2, 2);
  row->addWidget(lblNoBillsFound, 1);
  row->addStretch();
  row->addWidget(label);
  row->addWidget(cbListStatus);
  connect(cbListStatus, &QComboBox::activated, this, [this] { StatusChosen(cbListStatus->currentData().toInt()); });
  // The detail's own status box stands above it.
  connect(Rollout, &TQORRollout::OnCollapse, pnlFooter, &QWidget::hide);
  connect(Rollout, &TQORRollout::OnExpand, pnlFooter, &QWidget::show);
  // The two signals tell only of later changes, so the state at the start is set by hand.
  pnlFooter->setVisible(!Rollout->Collapsed());
}

void TQVTaxBillViewForm::StatusChosen(int status) {
  auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm());
  if (!search) return;
  // Stored before CreateSQL runs, since the WHERE text is built with the search's status and not
  // with the argument.
  search->SetShowStatus(status);
  ShowStatusChoice();
  std::string where;
  search->CreateSQL(where);
  SetFilter(where);
}

// Fills the criteria only. The list does not change until the caller passes the text of CreateSQL
// to SetFilter, as SetBillToFilter and SetQORParams do.
void TQVTaxBillViewForm::SetFilterParameters(const IQorDefaultFilterParams& params) {
  if (auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm())) {
    search->SetShowStatus(TaxBillStatusAll);
    ShowStatusChoice();
    search->SetFilterParameters(params);
  }
}

// Narrows the list to a bill by its parcel number and tax period, not by its id. Before the list
// form exists the two values are kept as default parameters, which InitializeFilter applies;
// afterwards the criteria are replaced and the filter is set at once. An id that finds no bill
// leaves the screen as it was.
void TQVTaxBillViewForm::SetBillToFilter(int taxBillId) {
  const TCustomViewTaxbill* bill = Storage()->TViewTaxbills_ByPK(taxBillId);
  if (!bill) return;
  if (!ListForm()) {
    // The list reads its first page with them when the screen shows.
    SetDefaultFilterParams(std::make_shared<TBillFilterParams>(bill->GetParcelnbr(), bill->GetTaxperiod()));
    return;
  }
  auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm());
  if (!search) return;
  // The bill alone: criteria typed before would hide it.
  search->ClearFilterParameters();
  SetFilterParameters(TBillFilterParams(bill->GetParcelnbr(), bill->GetTaxperiod()));
  std::string where;
  search->CreateSQL(where);
  SetFilter(where);
}

void TQVTaxBillViewForm::SetQORParams(const QORStringParams& params) {
  // Moved from only in the branch that returns, so the pointer is still valid for the
  // SetFilterParameters call further down.
  auto filterParams = std::make_shared<TQorParamListFilterParams>(params);
  if (!ListForm()) {
    // The list reads its first page with them when the screen shows.
    SetDefaultFilterParams(std::move(filterParams));
    return;
  }
  auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm());
  if (!search) return;
  search->ClearFilterParameters();
  SetFilterParameters(*filterParams);
  std::string where;
  search->CreateSQL(where);
  SetFilter(where);
}

void TQVTaxBillViewForm::SetVNSMainForm(IVNSMainForm* mainForm) {
  FVNSMainForm = mainForm;
}

void TQVTaxBillViewForm::DoViewClick(IVNSMainForm&, int viewIndex) {
  ViewClick(viewIndex);
}

bool TQVTaxBillViewForm::ViewPermits(int viewIndex) {
  // View 2 is the receipt screen, as ViewClick shows. It is refused when Permits_OnlyPublic holds;
  // the other indexes are allowed to everyone.
  return viewIndex != 2 || !Permits_OnlyPublic();
}

void TQVTaxBillViewForm::FormShow() {
  // The class name has to be in place before the base FormShow runs. A list form that is already
  // there is kept.
  if (!ListForm()) SetListFormClassName("TQVTaxBillListViewForm");
  TQORBusinessRollupForm::FormShow();
}

TQVTaxBillListViewForm* TQVTaxBillViewForm::BillListForm() const {
  return dynamic_cast<TQVTaxBillListViewForm*>(ListForm());
}

void TQVTaxBillViewForm::TakeOverListForm(QWidget& listForm) {
  // The buttons belong to the list form but act on this screen's selection. Passing this as the
  // context ends the connections when the screen is destroyed. A list form of another class gets
  // none of this wiring and goes straight to the base.
  if (auto* list = dynamic_cast<TQVTaxBillListViewForm*>(&listForm)) {
    list->btnPrint->setVisible(Permits_TBCPrint());
    if (!FormPrints()) list->btnPrint->setToolTip(QString::fromLatin1(ReportPrintingUnavailable));
    connect(list->btnPrint, &QPushButton::clicked, this, [this] {
      SavePosition();
      const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill();
      if (FormPrints() && bill) FormPrints()->ViewTaxBillSingleRecordReport(bill->GetTaxperiod(), bill->GetParcelnbr());
    });
    connect(list->btnStartPayList, &QPushButton::clicked, this, [this] { btnStartPayListorBatchClick(false); });
    connect(list->btnPILTPayList, &QPushButton::clicked, this, [this] { btnStartPayListorBatchClick(true); });
    list->btnStartPayList->setEnabled(Permits_PayTaxBill());
    list->btnPILTPayList->setEnabled(Permits_PayTaxBill());
  }
  TQORBusinessRollupForm::TakeOverListForm(listForm);
}

void TQVTaxBillViewForm::DisplayItemInList(QTreeWidgetItem* item) {
  const TQVTaxBillParcelOwnerView* bill = ItemBill(ItemRow(item));
  if (!bill) return;
  const std::string address = bill->GetPropertyAddress();
  item->setText(0, ToQString(bill->GetParcelnbr()));
  item->setText(1, ToQString(FOwnerNames ? bill->GetOwnersortname() : bill->GetTbillsortname()));
  // A blank property address falls back to the sort address, so the column still shows something
  // to identify the parcel by.
  item->setText(2, ToQString(Trim(address).empty() ? bill->GetPropsortaddr() : address));
  item->setText(3, ToQString(bill->GetTaxperiod()));
  item->setText(BillAmountColumn, ToQString(CurToString(bill->GetLevyCurrent())));
  // The text takes the place of the unpaid amount for these bills; UpdateButtons also keeps the
  // pay button off for them.
  item->setText(UnpaidColumn, bill->GetIsOnWGBill() ? QStringLiteral("WGBILL") : ToQString(CurToString(bill->GetDueCurrent())));
  item->setTextAlignment(BillAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(UnpaidColumn, Qt::AlignRight | Qt::AlignVCenter);
}

// Null when there is no list, no current item, or a row of another model. The row belongs to the
// page that was read, so take what is needed from it before anything that reloads the list.
const TQVTaxBillParcelOwnerView* TQVTaxBillViewForm::GetSelectedTaxBill() const {
  QTreeWidget* list = ListView();
  return list && list->currentItem() ? ItemBill(ItemRow(list->currentItem())) : nullptr;
}

void TQVTaxBillViewForm::LoadActivePage() {
  const TQVTaxBillParcelOwnerView* row = GetSelectedTaxBill();
  if (!row) return;
  // The list row is only a view record, so the full bill is read by its id. Only the page now
  // showing is filled, which is why ViewClick changes the page before it calls DisplayData. If no
  // TQVTaxBill comes back, header and page keep their previous contents.
  auto* bill = dynamic_cast<TQVTaxBill*>(Storage()->TViewTaxbillsDenials_ByPK(row->GetTaxbillid()));
  if (!bill) return;
  frameHeader->DisplayData(row);
  frameHeader->SetAlertsIndicator(row->GetParcelnbr());
  if (pgcTaxBills->currentIndex() == 0)
    frameBill->DisplayData(*bill);
  else
    frameLevyDetail->DisplayData(*bill);
}

void TQVTaxBillViewForm::DisplayDataBind() {
  LoadActivePage();
  UpdateButtons();
}

void TQVTaxBillViewForm::DisplayDataEmpty() {
  frameHeader->ClearFields();
  if (TQVTaxBillListViewForm* list = BillListForm()) list->frameHeader->ClearFields();
  UpdateButtons();
}

void TQVTaxBillViewForm::EnableControls(bool editing) {
  TQORBusinessRollupForm::EnableControls(editing);
  // The status filter works whatever the mode.
  cbFilter->setEnabled(true);
}

void TQVTaxBillViewForm::FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) {
  if (TQVTaxBillListViewForm* list = BillListForm()) list->SetSortColumn(column);
  TaxBillColumnSort(column, FOwnerNames, sortFields, sortProperties);
}

int TQVTaxBillViewForm::InferColumnOrder(const std::string& filter) {
  return TaxBillColumnOfFilter(filter);
}

void TQVTaxBillViewForm::SavePosition() {
  TQORBusinessRollupForm::SavePosition();
  const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill();
  // With no bill selected, -1 is kept, and GotoSavedPosition then goes to the first row unless a
  // bill has that id.
  FSavedTaxBillID = bill ? bill->GetTaxbillid() : -1;
}

void TQVTaxBillViewForm::SaveTopItemKeyValue(QTreeWidgetItem* item) {
  TQORBusinessRollupForm::SaveTopItemKeyValue(item);
  // In insert mode the row comes from the service's current item and not from the list item passed
  // in.
  const TCustomModel* row = Mode() == ModeInsert ? ViewService()->GetCurrentItem() : (item ? ItemRow(item) : nullptr);
  const auto* bill = dynamic_cast<const TQVTaxBillParcelOwnerView*>(row);
  if (!bill) return;
  // The page's rows go with the next read: the reload starts from a copy.
  auto copy = std::make_unique<TQVTaxBillParcelOwnerView>();
  copy->Clone(*bill);
  SavedTopRow = std::move(copy);
}

void TQVTaxBillViewForm::GotoSavedPosition() {
  QTreeWidget* list = ListView();
  if (list && list->topLevelItemCount() > 0) {
    // The saved index is worked out anew from the bill id, because a reload can move rows. A bill
    // that was on row 7 and is now on row 3 gives 3; one no longer on the page gives 0. With an
    // empty list the index stays as it was.
    SavedRowIndex = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const TQVTaxBillParcelOwnerView* bill = ItemBill(ItemRow(list->topLevelItem(i)));
      if (bill && bill->GetTaxbillid() == FSavedTaxBillID) {
        SavedRowIndex = i;
        break;
      }
    }
  }
  TQORBusinessRollupForm::GotoSavedPosition();
}

void TQVTaxBillViewForm::SetFilter(const std::string& filter) {
  TQORBusinessRollupForm::SetFilter(filter);
  UpdateButtons();
}

void TQVTaxBillViewForm::FillList() {
  TQORBusinessRollupForm::FillList();
  // Runs after the base has filled the list, as the hint depends on the number of items in it.
  UpdateNoBillsFoundHint();
}

void TQVTaxBillViewForm::UpdateNoBillsFoundHint() {
  auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm());
  const bool empty = ListView() && ListView()->topLevelItemCount() == 0;
  const int status = search ? search->ShowStatus() : TaxBillStatusAll;
  std::string hint;
  // The count is worth a query only when the list is empty and exactly one of the two statuses is
  // chosen. A missing search form counts as TaxBillStatusAll, so this test fails before search is
  // dereferenced.
  if (empty && (status == TaxBillStatusPaid || status == TaxBillStatusBalanceDue) &&
      !search->WhereWithoutStatus().empty()) {
    int others = 0;
    InOwnTransaction(*Storage(), [&](db::Statement& query) {
      // These are the same criteria without the status. Since the list for the chosen status is
      // empty, the bills counted here are those of the other status.
      query.SetSql("select count(*) from QV_TAXBILL_PARCEL_OWNERS where " + search->WhereWithoutStatus());
      query.Execute();
      others = query.Eof() ? 0 : static_cast<int>(query.Fields(0).AsInteger());
    });
    hint = NoBillsOfTheStatusHint(status, others);
  }
  lblNoBillsFound->setText(ToQString(hint));
  lblNoBillsFound->setVisible(!hint.empty());
}

void TQVTaxBillViewForm::ClearListForNewCriteria() {
  lblNoBillsFound->hide();
  const bool listShown = ListView() && !Rollout->Collapsed();
  TQORBusinessRollupForm::ClearListForNewCriteria();
  // With the list rolled up the commands act on the bill in the detail, so they are left as they
  // are. The disabled ones come back through UpdateButtons, which SetFilter calls on the next
  // search.
  if (!listShown) return;
  // Until the next search the bill and pay-list commands wait for it.
  for (QPushButton* button : {btnPay, btnEdit, btnSplit}) button->setEnabled(false);
  if (TQVTaxBillListViewForm* list = BillListForm()) {
    list->btnStartPayList->setEnabled(false);
    list->btnPILTPayList->setEnabled(false);
  }
}

void TQVTaxBillViewForm::ReloadAfterToolWindowUpdate() {
  // Held until the method returns, so that the reload, the new mask and the headings appear as one
  // change.
  TScreenLockScope lock;
  TQORBusinessRollupForm::ReloadAfterToolWindowUpdate();
  if (auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm())) {
    search->UpdateParcelNbrEditMask();
    search->UpdateOwnerNameLabel();
  }
  if (TQVTaxBillListViewForm* list = BillListForm()) list->RefreshColumnHeadings();
  UpdateButtons();
}

std::string TQVTaxBillViewForm::ParcelNbrForViews() const {
  if (const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill()) return bill->GetParcelnbr();
  // With no bill selected, the parcel number typed in the criteria is used, so the parcel and
  // denials screens can open even from an empty list.
  auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm());
  return search ? search->GetParcelNbr() : std::string();
}

void TQVTaxBillViewForm::ViewClick(int view) {
  // Views from 0 up need a bill in the list. Negative ones leave for another screen and work
  // without one.
  if (view >= 0 && (!ListView() || ListView()->topLevelItemCount() == 0)) return;
  if (view == 2 || view < 0) {
    // These views replace this screen in the main window: nothing of it is
    // used after the switch.
    IVNSMainForm* mainForm = FVNSMainForm;
    if (!mainForm) return;
    // View 2 opens the receipts, -1 the parcel and -2 the denials; -3 does nothing, and anything
    // lower loads this screen's class again.
    const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill();
    if (view == 2)
      mainForm->SwitchToReceiptViewForm(bill ? bill->GetParcelnbr() : std::string(),
                                        bill ? bill->GetTaxperiod() : std::string());
    else if (view == -1)
      mainForm->SwitchToMasterParcelForm(ParcelNbrForViews());
    else if (view == -2)
      mainForm->SwitchToDenialsViewForm(ParcelNbrForViews());
    else if (view != -3)
      mainForm->LoadFormClassName("TQVTaxBillViewForm", false, false);
    return;
  }
  CollapsedCaption = view == 1 ? QStringLiteral("Tax Levy Detail (click here to view Tax Bill List)")
                               : QStringLiteral("Tax Bill Detail (click here to view Tax Bill List)");
  // Taken before the roll-up and selected again after it, so that DisplayData shows the bill the
  // user was on.
  const int selected = SelectedIndex();
  // Only views 0 and 1 have a page in the stack; a higher number leaves the current page showing.
  if (view < pgcTaxBills->count()) pgcTaxBills->setCurrentIndex(view);
  // When already rolled up there is no collapse to bring in the new caption, so the header text is
  // set directly.
  if (Rollout->Collapsed()) {
    Rollout->Header()->setText(CollapsedCaption);
  } else {
    Rollout->SetCollapsed(true);
  }
  if (selected >= 0) SelectListViewItemByIndex(selected);
  DisplayData();
}

void TQVTaxBillViewForm::BeforeCollapseFromList() {
  // Rolled up by hand, the list shows the bill's values and the main
  // window's View list follows once the roll-up is done.
  pgcTaxBills->setCurrentIndex(0);
  CollapsedCaption = QStringLiteral("Tax Bill Detail (click here to view Tax Bill List)");
  // The pointer is tested again inside the call because it runs later, when the main form may have
  // been reset. With this as the context, Qt drops the call if the screen is gone by then.
  if (FVNSMainForm && GetSelectedTaxBill())
    QMetaObject::invokeMethod(
        this, [this] { if (FVNSMainForm) FVNSMainForm->SwitchToView(0); }, Qt::QueuedConnection);
}

void TQVTaxBillViewForm::BeforeCollapseByUser() {
  BeforeCollapseFromList();
}

void TQVTaxBillViewForm::btnEditClick() {
  SavePosition();
  const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill();
  // The list is reloaded only when the dialog reports a change; btnSplitClick and btnNewBillClick
  // follow the same rule.
  if (bill && EditTaxBill(bill->GetTaxbillid())) ReloadAfterToolWindowUpdate();
}

void TQVTaxBillViewForm::btnSplitClick() {
  SavePosition();
  const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill();
  if (bill && SplitTaxBill(bill->GetTaxbillid())) ReloadAfterToolWindowUpdate();
}

void TQVTaxBillViewForm::btnNewBillClick() {
  SavePosition();
  if (NewTaxBill()) ReloadAfterToolWindowUpdate();
}

void TQVTaxBillViewForm::btnRenzonesClick() {
  SavePosition();
  const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill();
  if (!bill) return;
  // No result is checked here, so the reload follows whatever was done in the exemptions screen.
  UpdateParcelLevyXs(bill->GetParcelnbr());
  ReloadAfterToolWindowUpdate();
}

void TQVTaxBillViewForm::btnPayoffCalcClick() {
  SavePosition();
  // The tool is created by its class name. If none can be made nothing opens, and no reload
  // follows in either case.
  if (std::unique_ptr<QDialog> tool = CreateFormOfClass("TQVEstimateCalcToolForm")) tool->exec();
}

void TQVTaxBillViewForm::actManageFeesExecute() {
  SavePosition();
  // The list is narrowed to this bill before the fee tool opens. The id is passed by value, and
  // bill is not used afterwards because the new filter can replace the rows it points into.
  if (const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill()) SetBillToFilter(bill->GetTaxbillid());
  SaveBeforeToolWindowOpen();
  if (FVNSMainForm) FVNSMainForm->LoadFormClassName("TJXFeesApplyRmvToolForm", true, true);
  ReloadAfterToolWindowUpdate();
}

bool TQVTaxBillViewForm::event(QEvent* event) {
  if (event->type() == static_cast<QEvent::Type>(OpenParcelMessage)) {
    if (FVNSMainForm) {
      // The switch replaces this screen: it runs once this event is done.
      IVNSMainForm* mainForm = FVNSMainForm;
      const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill();
      const std::string parcelNbr = bill ? bill->GetParcelnbr() : std::string();
      // The main window is the context here, not this screen, so the queued call still runs after
      // the screen is destroyed. For the same reason the lambda holds its own copy of the parcel
      // number and does not capture this.
      if (auto* window = dynamic_cast<QObject*>(mainForm))
        QMetaObject::invokeMethod(window, [mainForm, parcelNbr] { mainForm->SwitchToMasterParcelForm(parcelNbr); },
                                  Qt::QueuedConnection);
    }
    // The message counts as handled even without a main form, so it does not go on to the base.
    return true;
  }
  return TQORBusinessRollupForm::event(event);
}

void TQVTaxBillViewForm::UpdateButtons() {
  const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill();
  const bool editable = bill && bill->GetIsTBCEditable();
  // A default Currency is zero, so a bill that is settled or in credit is not due. Splitting needs
  // a bill that is both editable and due.
  const bool due = bill && bill->GetAmountDue() > Currency();
  btnEdit->setEnabled(editable && Permits_EditTaxBill());
  btnSplit->setEnabled(editable && due && Permits_SplitTaxBill());
  btnNewBill->setEnabled(bill != nullptr && Permits_EditTaxBill());
  btnRenzones->setEnabled(editable && Permits_EditTaxBill());
  EnableForFormClass(*btnPayoffCalc, "TQVEstimateCalcToolForm", "The payoff calculator", editable);
  EnableForFormClass(*btnManageFees, "TJXFeesApplyRmvToolForm", "The fee tool", bill != nullptr);
  // When due is true there is a bill, so the order of the tests keeps bill from being dereferenced
  // when null.
  btnPay->setEnabled(due && Permits_PayTaxBill() && !bill->GetIsOnWGBill());
  if (TQVTaxBillListViewForm* list = BillListForm()) {
    list->btnStartPayList->setEnabled(Permits_PayTaxBill());
    list->btnPILTPayList->setEnabled(Permits_PayTaxBill());
    list->btnPrint->setEnabled(bill && FormPrints());
  }
}

void TQVTaxBillViewForm::btnPayClick() {
  SavePosition();
  if (const TQVTaxBillParcelOwnerView* bill = GetSelectedTaxBill()) {
    // Copied out of the row so that the values no longer depend on the list while the pay list is
    // rebuilt.
    const std::string parcelNbr = bill->GetParcelnbr();
    const std::string taxPeriod = bill->GetTaxperiod();
    TQVTaxReceiptPayments& list = FreshPayList();
    // Mode 0 is used for paying a single bill; btnStartPayListorBatchClick uses 1 and 2.
    list.SetMode(0);
    list.SetPayoffDate(Storage()->CurrentDate());
    list.SetAccountingDate(Storage()->CurrentDate());
    list.SetPILTPayList(false);
    bool alreadyInList = false;
    TQVTaxReceiptPayment* payment = list.AddPayment(parcelNbr, taxPeriod, alreadyInList);
    if (payment && !payment->GetWarnings().empty())
      QMessageBox::warning(this, windowTitle(), ToQString(payment->GetWarnings()));
    // Set once more after the bill is added, so the list ends on the storage's date even if adding
    // changed it.
    list.SetPayoffDate(Storage()->CurrentDate());
  }
  // Reached without a selected bill too; the screen then opens on the program's pay list as it
  // stands.
  OpenPayListScreen();
}

void TQVTaxBillViewForm::btnStartPayListorBatchClick(bool pilt) {
  SavePosition();
  TQVTaxReceiptPayments& list = FreshPayList();
  list.SetPILTPayList(pilt);
  list.SetMode(pilt ? 2 : 1);
  // The storage's date, not the workstation's.
  list.SetPayoffDate(Storage()->CurrentDate());
  list.SetAccountingDate(Storage()->CurrentDate());
  if (auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm())) {
    const bool missing = Trim(search->GetTaxPeriodSeason()).empty() || Trim(search->GetTaxPeriodYear()).empty();
    // An ordinary pay list needs both season and year, so one of them alone still brings up the
    // prompt. A PILT list goes ahead without a period. An empty answer stops here and the pay list
    // screen does not open.
    if (!pilt && missing) {
      const std::string period = PromptForTaxPeriod();
      if (period.empty()) return;
      search->SetTaxPeriod(period);
    }
  }
  OpenPayListScreen();
}
