/*
 * Finds tax bills on the left, by quick search or parcel number, and collects them on the shared
 * pay list shown on the right, which is then posted as receipts. The list lives outside the form,
 * in ProgramPayList(), so it may be there before the form opens and may outlast it. Every read of
 * found bills goes through ReadFoundPage, which fills the rows and works out which paging buttons
 * apply. Both ways of adding hand a parcel and period to the list and then a new entry to the
 * frame. Paying starts in the frame, which calls back into PayBills to commit, show the receipts
 * and either close or start over.
 */
#include "cashiering/screens/pay_list_form.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

#include "cashiering/screens/pay_list_frame.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "cashiering/screens/pay_list_host.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "cashiering/screens/tax_bill_parcel_owner_search.h"
#include "cashiering/screens/tax_bill_quick_search_form.h"
#include "cashiering/screens/tax_bill_quick_search_sql.h"
#include "cashiering/screens/tax_period_prompt.h"
#include "ui/controls/mask_edit.h"
#include "data/dictionary/domain_renderers.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/model/custom_models.h"
#include "foundation/services/security/permits.h"
#include "ground/values/money_texts.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/prefixed_tables/wg_taxbills_denials_totals.h"
#include "data/models/views/view_taxbills.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/list_view.h"
#include "framework/screens/navigation_frames.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"
#include "reportframework/rules/form_prints.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// Runs during static initialization, so it stores just the means of making the form. The
// constructor needs storage and options and runs when the maker is called, without an owner.
const TFormClassRegistration gPayListFormClass(
    TQVTaxReceiptBatchForm::ClassName, [] { return std::make_unique<TQVTaxReceiptBatchForm>(); },
    &TQVTaxReceiptBatchForm::Permits);

// Auto-default is off because Qt would otherwise let Enter press such a button in a dialog. Enter
// belongs to the parcel edit here, and showEvent names the default button for a one-bill list.
QPushButton* PayListButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// The row carries a bare pointer and does not own the bill, which belongs to the search's current
// models. The cast must name the same type that ShowFoundBills stored. No row gives null, so
// callers may pass the current item unchecked.
TQVTaxBillParcelOwnerView* FoundBillOfRow(QTreeWidgetItem* row) {
  return row ? static_cast<TQVTaxBillParcelOwnerView*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The bills of the parcel, of the period when one is given.
TCustomModels* ParcelBills(const std::string& parcelNbr, const std::string* taxPeriod) {
  // Denial bills are kept apart from the ordinary ones (View_TaxBills holds those only).
  if (taxPeriod && !taxPeriod->empty() && (*taxPeriod)[0] == 'D')
    return Storage()->TWgTaxbillsDenialsTotals_ByCreateFirstPage(
        100, "ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(parcelNbr) +
                 " and TaxPeriod = " + TSystaxperiodDomain_AsSqlString(*taxPeriod), "");
  // A null period and an empty one differ: null leaves the condition out and finds the parcel's
  // bills of whatever period, while empty adds "and 1=0" and finds none.
  std::string tail = "from View_TaxBills WHERE ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(parcelNbr);
  if (taxPeriod)
    tail += taxPeriod->empty() ? " and 1=0" : " and TaxPeriod = " + TSystaxperiodDomain_AsSqlString(*taxPeriod);
  return Storage()->TViewTaxbills_ByCreateSQL(tail);
}

}  // namespace

// The order matters: the list comes first because List() throws without one, then the options that
// decide captions and sorting, then the controls, and last the callbacks and reads that use all of
// these.
TQVTaxReceiptBatchForm::TQVTaxReceiptBatchForm(QWidget* owner) : TQORChildForm(owner) {
  setObjectName(QStringLiteral("QVTaxReceiptBatchForm"));
  setWindowTitle(QStringLiteral("Tax Bill Payment List"));
  // A list that is already there keeps its mode and its entries.
  if (!ProgramPayList()) {
    // Opened from the task list: the clerk's own list of bills.
    ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
    ProgramPayList()->SetMode(pay_list_mode::Cashier);
  }
  AskPayListQuestionsOfTheClerk(*ProgramPayList());
  // An empty list opens as of today, whatever date a screen that borrowed
  // it left.
  if (ProgramPayList()->GetCount() == 0) ProgramPayList()->ResetDatesToToday();
  // Kept for the destructor, which resets the list if it is still this very object.
  FOpenedList = &List();
  TCachedSysOption options;
  // A PILT list prompts for the detail of an added bill whatever the option says.
  FPopupOnAdd = List().GetPILTPayList() || options.GetPayPromptDetail();
  // A list that arrives with exactly one entry has its detail opened after the first show. With
  // none, or with two or more, the clerk chooses.
  FFirstEntryPending = FPopupOnAdd && List().GetCount() == 1;
  // One flag decides the caption, the sort and the text of the name column, so the three must keep
  // reading it together.
  FOwnerNames = options.ReadOption("QV.TAXBILLNAME.SEARCHPREF", "O") == "O";
  FReceiptUnpaidBills = options.GetReceiptEPayOnUnpaidOnly();

  edtParcelNumber = NewPartialParcelNbrEdit(this, "edtParcelNumber");
  edtParcelNumber->installEventFilter(this);
  btnContinueTaxBillPay = PayListButton(this, "btnContinueTaxBillPay", "&Prepare Receipts");
  actPayBills = new QAction(QStringLiteral("Pay Bills >>"), this);
  actPayBills->setObjectName(QStringLiteral("actPayBills"));
  btnContinueTaxBillPay->setToolTip(actPayBills->text());
  addAction(actPayBills);
  BtnEmptyList = PayListButton(this, "BtnEmptyList", "E&mpty List");
  btnCancelTaxBillPay = PayListButton(this, "btnCancelTaxBillPay", "&CANCEL");
  lvParcels = new TQORListView(this);
  lvParcels->setObjectName(QStringLiteral("lvParcels"));
  lvParcels->setRootIsDecorated(false);
  // Captions on two lines: the found bills need little room beside the pay list.
  lvParcels->setHeaderLabels({QStringLiteral("Parcel\nNumber"),
                              FOwnerNames ? QStringLiteral("Owner\nName") : QStringLiteral("TBill\nName"),
                              QStringLiteral("Property\nAddress"), QStringLiteral("Tax\nPeriod"),
                              QStringLiteral("Bill\nAmount"), QStringLiteral("Amount\nDue")});
  cbFilter = new QComboBox(this);
  cbFilter->setObjectName(QStringLiteral("cbFilter"));
  // The status travels as item data, which FilterChanged reads back, so captions and order can
  // change without touching the search.
  cbFilter->addItem(QStringLiteral("Balance Due"), TaxBillStatusBalanceDue);
  cbFilter->addItem(QStringLiteral("Paid"), TaxBillStatusPaid);
  cbFilter->addItem(QStringLiteral("All Bills"), TaxBillStatusAll);
  btnEditReport = PayListButton(this, "btnEditReport", "Edit RTM");
  if (!FormPrints()) {
    btnEditReport->setEnabled(false);
    btnEditReport->setToolTip(QString::fromLatin1(ReportPrintingUnavailable));
  }
  btnAddToList = PayListButton(this, "btnAddToList", "&Add to List");
  frameNavigation = new TQORNavigationSmallFrame(this);
  frameNavigation->setObjectName(QStringLiteral("frameNavigation"));
  framePayList = new TQVTaxReceiptBatchFrame(this);

  auto* found = new QWidget(this);
  auto* foundLayout = new QVBoxLayout(found);
  foundLayout->setContentsMargins(0, 0, 0, 0);
  // The status and the commands on two rows, so that the found bills need
  // no more room than their columns.
  auto* filter = new QHBoxLayout();
  filter->addWidget(new QLabel(QStringLiteral("Status:"), found));
  filter->addWidget(cbFilter, 1);
  auto* commands = new QHBoxLayout();
  commands->addWidget(btnAddToList);
  commands->addStretch(1);
  commands->addWidget(frameNavigation);
  foundLayout->addLayout(filter);
  foundLayout->addLayout(commands);
  foundLayout->addWidget(lvParcels, 1);
  // The names and addresses take what the other columns leave.
  lvParcels->ShareRoomAmong({1, 2});
  auto* split = new QSplitter(this);
  split->addWidget(found);
  split->addWidget(framePayList);
  // Room beyond what each side needs is shared between them.
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  split->setSizes({lvParcels->minimumWidth(), framePayList->minimumSizeHint().width()});

  auto* top = new QHBoxLayout();
  auto* parcelLabel = new QLabel(QStringLiteral("Parcel Nbr:"), this);
  parcelLabel->setBuddy(edtParcelNumber);
  top->addWidget(parcelLabel);
  top->addWidget(edtParcelNumber);
  top->addStretch(1);
  top->addWidget(btnEditReport);
  top->addWidget(btnContinueTaxBillPay);
  top->addWidget(BtnEmptyList);
  top->addWidget(btnCancelTaxBillPay);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  // Tab follows the screen: the parcel and the commands beside it, the found
  // bills, then the pay list.
  QWidget* const tabOrder[] = {edtParcelNumber, btnEditReport, btnContinueTaxBillPay, BtnEmptyList,
                               btnCancelTaxBillPay, cbFilter, btnAddToList, lvParcels, framePayList->edtPayoffDate};
  // Each call places one widget straight after the one before it, so the pairs have to run from
  // front to back.
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
  resize(1000, 520);

  FSearch = std::make_unique<TQVTaxBillParcelOwnerSearch>(*Storage());
  // This is the number of rows shown. ReadFoundPage raises it by one for the length of a read.
  FSearch->RecordsPerPage = 40;
  FViewService = std::make_unique<TQVTaxBillParcelOwnerViewService>(*FSearch);
  // The sort fields must be set before the first read below, which passes them to the search.
  TaxBillColumnSort(0, FOwnerNames, FSortFields, FSortProperties);
  List().SetAccountingDate(Storage()->CurrentDate());
  framePayList->SetPopupOnAdd(FPopupOnAdd);
  framePayList->SetOnPayBills([this] { PayBills(); });
  // "&Prepare Receipts" needs a selected entry.
  framePayList->SetOnControlsChanged([this] {
    actPayBills->setEnabled(List().AtLeastOneSelected());
    btnContinueTaxBillPay->setEnabled(actPayBills->isEnabled());
  });
  // Loaded after both callbacks are set, so that a change reported during loading already reaches
  // the buttons.
  framePayList->LoadPayments(&List());

  connect(btnAddToList, &QPushButton::clicked, this, [this] { AddToList(); });
  connect(lvParcels, &QTreeWidget::itemDoubleClicked, this, [this] { AddToList(); });
  connect(lvParcels, &QTreeWidget::currentItemChanged, this, [this] { UpdateAddButton(); });
  // This action pays nothing by itself: it leads to the first selected entry's detail. The commit
  // happens when the frame calls the handler given to SetOnPayBills.
  connect(actPayBills, &QAction::triggered, this, [this] { framePayList->GoToFirstSelectedDetail(); });
  connect(btnContinueTaxBillPay, &QPushButton::clicked, actPayBills, &QAction::trigger);
  connect(BtnEmptyList, &QPushButton::clicked, this, [this] { EmptyListClick(); });
  connect(btnCancelTaxBillPay, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(cbFilter, &QComboBox::activated, this, [this] { FilterChanged(); });
  connect(btnEditReport, &QPushButton::clicked, this, [] { TQVTaxReceiptBatchFrame::EditReport(); });
  connect(frameNavigation->sbFirst, &QToolButton::clicked, this, [this] { FirstFoundPage(); });
  connect(frameNavigation->sbPrior, &QToolButton::clicked, this, [this] { PriorFoundPage(); });
  connect(frameNavigation->sbNext, &QToolButton::clicked, this, [this] { NextFoundPage(); });
  connect(frameNavigation->sbLast, &QToolButton::clicked, this, [this] { LastFoundPage(); });
  lvParcels->header()->setSectionsClickable(true);
  connect(lvParcels->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortFoundBills(column); });
  // Uses the filter the form starts with. The first show reads again with the quick search's
  // conditions if that search is present.
  ReadFoundBills(FFilter);
}

TQVTaxReceiptBatchForm::~TQVTaxReceiptBatchForm() {
  // A list the counter leaves empty goes back to the cashier's: a PILT or
  // one-bill list prepared for this screen does not open the next Pay List
  // in its mode, with its payment method. Bills left on it wait as they are.
  auto* list = dynamic_cast<TQVTaxReceiptPayments*>(ProgramPayList().get());
  // The cast is made here instead of calling List(), which throws when there is no list, and a
  // destructor must not throw. A list put in place of the opened one is left alone.
  if (!list || list != FOpenedList || list->GetCount() > 0) return;
  try {
    list->StartAfresh();
  } catch (const std::exception&) {
    // The database went first: the next list is made afresh when it opens.
  }
}

// Either right is enough to open the form, since the list can take ordinary bills and denial
// bills.
bool TQVTaxReceiptBatchForm::Permits() {
  return Permits_PayTaxBill() || Permits_PayDenials();
}

// Throws for a missing list and for one of another type, so callers use the reference without
// checking.
TQVTaxReceiptPayments& TQVTaxReceiptBatchForm::List() const {
  auto* list = dynamic_cast<TQVTaxReceiptPayments*>(ProgramPayList().get());
  if (!list) throw std::logic_error("Payment list does not exist");
  return *list;
}

// The filter is kept so that the same bills can be read again after a payment. Passing FFilter
// itself, as PayBills does, is harmless self-assignment.
void TQVTaxReceiptBatchForm::ReadFoundBills(const std::string& filter) {
  FFilter = filter;
  ReadFoundPage(TFoundPage::First, [this] { FSearch->Filter(FFilter, FSortFields); });
}

void TQVTaxReceiptBatchForm::FirstFoundPage() {
  ReadFoundPage(TFoundPage::First, [this] { FSearch->FirstPage(FSortFields); });
}

void TQVTaxReceiptBatchForm::LastFoundPage() {
  ReadFoundPage(TFoundPage::Last, [this] { FSearch->LastPage(FSortFields); });
}

// Starts from the last row shown, not the last row read. After a read of 41 rows the list shows
// 40, and the next page must begin with the row held back. An empty list gives row -1, hence null,
// and nothing is read.
void TQVTaxReceiptBatchForm::NextFoundPage() {
  TCustomModel* last = FoundBillModel(lvParcels->topLevelItemCount() - 1);
  if (!last) return;
  ReadFoundPage(TFoundPage::Next, [&] { FSearch->NextPage(*last, FSortProperties, FSortFields); });
}

void TQVTaxReceiptBatchForm::PriorFoundPage() {
  TCustomModel* first = FoundBillModel(0);
  if (!first) return;
  ReadFoundPage(TFoundPage::Prior, [&] { FSearch->PriorPage(*first, FSortProperties, FSortFields); });
}

// Columns 1 and 2 sort by themselves, while 0, 3, 4 and 5 all map to 0. The first page is read
// because a position in the old order means nothing in the new one.
void TQVTaxReceiptBatchForm::SortFoundBills(int column) {
  // Amounts and periods keep the parcel order.
  TaxBillColumnSort(column == 1 || column == 2 ? column : 0, FOwnerNames, FSortFields, FSortProperties);
  FirstFoundPage();
}

TCustomModel* TQVTaxReceiptBatchForm::FoundBillModel(int row) const {
  return row >= 0 ? FoundBillOfRow(lvParcels->topLevelItem(row)) : nullptr;
}

// Reads one row more than a page holds, to learn whether another page follows without counting the
// bills. With 40 a page, 41 rows back mean there is more in the direction of reading, and 40 or
// fewer mean that end is reached.
void TQVTaxReceiptBatchForm::ReadFoundPage(TFoundPage page, const std::function<void()>& read) {
  const int size = FSearch->RecordsPerPage;
  // The rows go before the read, because they point into models that the read may replace.
  lvParcels->clear();
  FSearch->RecordsPerPage = size + 1;
  try {
    read();
  } catch (...) {
    // The size must go back on failure too, or the next read would take the enlarged size as its
    // page and grow from there.
    FSearch->RecordsPerPage = size;
    FOnFirstPage = FOnLastPage = true;
    UpdateAddButton();
    throw;
  }
  FSearch->RecordsPerPage = size;
  const int rows = FSearch->Models ? FSearch->Models->Count() : 0;
  const bool more = rows > size;
  const bool backwards = page == TFoundPage::Prior || page == TFoundPage::Last;
  // The end being read towards is judged by the extra row, the other by the kind of read. First
  // with 12 rows sets both flags and leaves no paging; Prior with 41 rows sets neither; Next with
  // 12 rows sets just the last.
  FOnFirstPage = page == TFoundPage::First || (backwards && !more);
  FOnLastPage = page == TFoundPage::Last || (!backwards && !more);
  // The extra row stands after a page read forwards and before one read backwards.
  if (more)
    ShowFoundBills(backwards ? 1 : 0, backwards ? rows : size);
  else
    ShowFoundBills(0, rows);
}

// Shows the models from "from" up to but not including "to". Of 41 rows, a forward read shows 0 to
// 39 and a backward read 1 to 40, so the extra row never appears.
void TQVTaxReceiptBatchForm::ShowFoundBills(int from, int to) {
  for (int i = from; i < to; ++i) {
    auto* bill = static_cast<TQVTaxBillParcelOwnerView*>(FSearch->Models->GetItem(i));
    auto* row = new QTreeWidgetItem(lvParcels);
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(bill)));
    row->setText(0, ToQString(bill->GetParcelnbr()));
    row->setText(1, ToQString(FOwnerNames ? bill->GetOwnersortname() : bill->GetTbillsortname()));
    // A blank property address falls back to the sort address, so the column still tells the
    // parcels apart.
    const std::string address = bill->GetPropertyAddress();
    row->setText(2, ToQString(Trim(address).empty() ? bill->GetPropsortaddr() : address));
    row->setText(3, ToQString(bill->GetTaxperiod()));
    row->setText(4, ToQString(CurToString(bill->GetBillAmount())));
    // The word replaces the amount on screen only; UpdateAddButton takes the amount due from the
    // bill itself.
    row->setText(5, bill->GetIsOnWGBill() ? QStringLiteral("WGBILL") : ToQString(CurToString(bill->GetAmountDue())));
  }
  lvParcels->FitToColumns();
  frameNavigation->sbFirst->setEnabled(!FOnFirstPage);
  frameNavigation->sbPrior->setEnabled(!FOnFirstPage);
  frameNavigation->sbNext->setEnabled(!FOnLastPage);
  frameNavigation->sbLast->setEnabled(!FOnLastPage);
  UpdateAddButton();
}

// Null when no quick search is open or it is one of another kind; callers then skip the search or
// ask for what they need.
TQVTaxBillQuickSearchForm* TQVTaxReceiptBatchForm::BillSearch() const {
  return dynamic_cast<TQVTaxBillQuickSearchForm*>(QuickSearchForm());
}

void TQVTaxReceiptBatchForm::SearchFoundBills() {
  TQVTaxBillQuickSearchForm* search = BillSearch();
  if (!search) return;
  std::string where;
  search->CreateSQL(where);
  ReadFoundBills(where);
}

// The status goes into the quick search first, because the conditions are built from it. The
// combo's activated signal fires on the clerk's choice, so filling it in showEvent does not start
// a second read.
void TQVTaxReceiptBatchForm::FilterChanged() {
  TQVTaxBillQuickSearchForm* search = BillSearch();
  if (!search) return;
  search->SetShowStatus(cbFilter->currentData().toInt());
  SearchFoundBills();
}

void TQVTaxReceiptBatchForm::UpdateAddButton() {
  const TQVTaxBillParcelOwnerView* bill = FoundBillOfRow(lvParcels->currentItem());
  btnAddToList->setEnabled(bill && (bill->GetAmountDue() > Currency() || !FReceiptUnpaidBills));
}

void TQVTaxReceiptBatchForm::ParcelNumberEntered() {
  const std::string parcel = Trim(ToLatin1(edtParcelNumber->MaskedText()));
  // Enter on an untouched mask does nothing, whether it trims to empty or to the blank parcel
  // number.
  if (parcel.empty() || parcel == Trim(TCachedSysOption().GetBlankParcelNbr())) return;
  // The ends are trimmed, so a space still inside, as in "12 4", marks a place that was not filled
  // in.
  if (parcel.find(' ') != std::string::npos) throw EVNSBRException("Parcel number is incomplete.");
  TQVTaxBillQuickSearchForm* search = BillSearch();
  std::string period = search ? Trim(search->GetTaxPeriod()) : std::string();
  // A season or a year left alone in the quick search chooses no bills: the period is asked for.
  if (period.size() != 3) period = PromptForTaxPeriod();
  TCustomModels* bills = ParcelBills(parcel, &period);
  // AddPayment gets parcel and period, not the bill, so several bills may lead to the same entry.
  // A row is added when the entry is new and the list has grown since before the loop, which keeps
  // the frame from showing it twice.
  const int countBefore = List().GetCount();
  for (int i = 0; i < bills->Count(); ++i) {
    bool already = false;
    TTaxReceiptPayment* entry = List().AddPayment(parcel, period, already);
    if (entry && !already && List().GetCount() > countBefore) framePayList->AddPaymenttoList(*entry, true);
  }
  if (bills->Count() == 0) {
    // Asks again without a period, to tell a parcel billed in other periods from one without a
    // bill for the period. The edit is cleared further down, so a refused number stays for
    // correction.
    if (ParcelBills(parcel, nullptr)->Count() > 0)
      throw EVNSBRException("Parcel # " + parcel +
                            " is not from the correct tax period.  Only bills from the selected tax period can be "
                            "paid in this batch");
    throw EVNSBRException("Parcel # " + parcel + " has no tax bill for " + period + ".");
  }
  edtParcelNumber->clear();
  edtParcelNumber->setCursorPosition(0);
  edtParcelNumber->setFocus();
}

void TQVTaxReceiptBatchForm::AddToList() {
  QTreeWidgetItem* found = lvParcels->currentItem();
  TQVTaxBillParcelOwnerView* bill = FoundBillOfRow(found);
  if (!bill) return;
  // The index in the list serves as the row number in the frame, so both must keep the same order.
  // A bill already listed is ticked again instead of being added twice.
  const int existing = List().IndexOf(bill->GetTaxbillid());
  if (existing >= 0 && existing < framePayList->lvTaxBillBatchListView->topLevelItemCount()) {
    framePayList->lvTaxBillBatchListView->topLevelItem(existing)->setCheckState(0, Qt::Checked);
  } else {
    bool already = false;
    if (TTaxReceiptPayment* entry = List().AddPayment(bill->GetParcelnbr(), bill->GetTaxperiod(), already))
      if (!already) framePayList->AddPaymenttoList(*entry, true);
  }
  // Moves on to the next bill so that repeated adding walks down the page. On the last row the
  // selection stays.
  const int next = lvParcels->indexOfTopLevelItem(found) + 1;
  if (next < lvParcels->topLevelItemCount()) lvParcels->setCurrentItem(lvParcels->topLevelItem(next));
  lvParcels->setFocus();
}

void TQVTaxReceiptBatchForm::PayBills() {
  ScreenLock().ForceUnlock();
  // With nothing selected the clerk is taken to the detail and nothing is committed.
  if (List().GetCount() == 0 || !List().AtLeastOneSelected()) {
    framePayList->GoToFirstSelectedDetail();
    return;
  }
  try {
    List().CommitPayments();
  } catch (const EPostingDeclined&) {
    // The clerk chose to look at the receipts first: the list stays.
    return;
  }
  {
    TQVTaxReceiptConfirmationForm confirmation(this);
    // The receipt numbers are read before the list is emptied below. The dialog sits in its own
    // block so that it is gone before the form closes.
    confirmation.DisplayData(List().GetReceiptIDs());
    confirmation.exec();
  }
  // A one-bill list has done its work and closes the form. Other lists are emptied for the next
  // customer, and the found bills are read again because the payment changed what is due.
  if (List().GetMode() == pay_list_mode::OneBill) {
    CloseForm();
  } else {
    framePayList->EmptyList();
    ReadFoundBills(FFilter);
  }
  // CloseForm may have hidden the form by now, so the focus moves only while the edit is on
  // screen.
  if (edtParcelNumber->isVisible()) edtParcelNumber->setFocus();
}

// Closing empties the list in any case. The question comes from two entries up; a single bill is
// dropped without asking.
void TQVTaxReceiptBatchForm::CancelClick() {
  if (List().GetCount() >= 2 &&
      MsgDlg("All Tax Bills in the Payment List will be removed.  Do you wish to continue?", mtConfirmation,
             TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  CloseForm();
}

void TQVTaxReceiptBatchForm::EmptyListClick() {
  if (MsgDlg("All Tax Bills in the Payment List will be removed.  Do you wish to continue?", mtConfirmation,
             TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  framePayList->EmptyList();
  lvParcels->setFocus();
}

void TQVTaxReceiptBatchForm::CloseForm() {
  // Read before the list is emptied, so that it describes the list being closed whatever emptying
  // does to its mode.
  const bool pilt = List().GetPILTPayList();
  framePayList->EmptyList();
  int param = IQVPayListHost::ShowTaxBills;
  if (pilt) {
    TMessageDialogRequest question;
    question.Message = "Would you like to post PILT Payment Adjustments for Partial Payments?";
    question.DialogType = mtWarning;
    question.Buttons = TMsgDlgButtons{mbYes, mbNo};
    question.Caption = "Inquiry";
    question.DefaultButton = mbNo;
    if (DialogService().ShowMessageDialog(question).Result == mrYes)
      param = IQVPayListHost::ShowTaxBillsAndPILTAdjustments;
  }
  // The message is posted before the form closes. Without a host the form just closes.
  if (IQVPayListHost* host = PayListHost()) host->PostMainWindowMessage(IQVPayListHost::TaxBillsMessage, param);
  close();
}

void TQVTaxReceiptBatchForm::showEvent(QShowEvent* event) {
  TQORChildForm::showEvent(event);
  if (!FFirstShow) return;
  // Cleared before the search, so that a later show keeps the clerk's filter and focus and a
  // failed search is not repeated by showing again.
  FFirstShow = false;
  if (TQVTaxBillQuickSearchForm* search = BillSearch()) {
    // Set before the combo is set up from the quick search and before the search runs, so all
    // three start at balance due.
    search->SetShowStatus(TaxBillStatusBalanceDue);
    search->SetupStatusCombo(cbFilter);
    SearchFoundBills();
  }
  if (List().GetMode() == pay_list_mode::OneBill) {
    framePayList->edtPayoffDate->setFocus();
    framePayList->edtPayoffDate->selectAll();
    btnContinueTaxBillPay->setDefault(true);
  } else {
    edtParcelNumber->setFocus();
  }
  // Opened after the first show, once the screen is up.
  QMetaObject::invokeMethod(this, [this] { FirstEntryPending(); }, Qt::QueuedConnection);
}

void TQVTaxReceiptBatchForm::FirstEntryPending() {
  if (!FFirstEntryPending) return;
  // Cleared before events are processed, since those may bring this call in again, and the detail
  // must open once. Processing them lets the screen finish drawing first.
  FFirstEntryPending = false;
  QCoreApplication::processEvents();
  framePayList->GoToFirstSelectedDetail();
}

bool TQVTaxReceiptBatchForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtParcelNumber && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ParcelNumberEntered();
      // Stops Enter here, so that it does not also press the default button.
      return true;
    }
  }
  return TQORChildForm::eventFilter(watched, event);
}
