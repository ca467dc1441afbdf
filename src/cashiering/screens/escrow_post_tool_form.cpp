/*
 * Takes a collection agent's payment batch from selection through review to its receipts, on three
 * stacked pages. SwitchPage makes the moves: entering the review from the batch list loads the
 * batch through FLoader into the pay list, and returning to the list releases the claim on it.
 * Posting starts in the pay list's frame, which calls back PayBills; the new receipt ids land in
 * ReceiptIDs, which the last page displays. While the window is open its own pay list stands in
 * for the program's, and the destructor puts the former one back.
 */
#include "cashiering/screens/escrow_post_tool_form.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/epayment_error_exec.h"
#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "cashiering/screens/epayment_import_tool_form.h"
#include "cashiering/screens/escrow_agent_form.h"
#include "cashiering/screens/escrow_batch_frame.h"
#include "cashiering/screens/escrow_post_report_tool_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/list_view.h"
#include "framework/screens/tool_windows.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/form_prints.h"
#include "reportframework/rules/report_files.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Built during static initialization, it ties the class name to a factory and to the permit check,
// so the form can be created by name.
const TFormClassRegistration gPostEscrowToolFormClass(
    "TQVPostEscrowToolForm", [] { return std::make_unique<TQVPostEscrowToolForm>(); },
    &TQVPostEscrowToolForm::Permits);

// The parent owns the button and deletes it. An "&" in the caption marks the shortcut letter, so
// "Post Ba&tch" answers to Alt+T.
QPushButton* EscrowButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// Disables the choice of agent and batch and the wizard's buttons while a
// batch loads, enabling them again on every path.
class TEscrowControlsDisabled {
 public:
  explicit TEscrowControlsDisabled(TQVPostEscrowToolForm& form) : FForm(form) { FForm.DisableControls(true); }
  ~TEscrowControlsDisabled() { FForm.DisableControls(false); }
  // Not copyable, since the destructor of a copy would enable the controls while the load is still
  // running.
  TEscrowControlsDisabled(const TEscrowControlsDisabled&) = delete;
  TEscrowControlsDisabled& operator=(const TEscrowControlsDisabled&) = delete;

 private:
  // A reference, so the form must outlive the guard.
  TQVPostEscrowToolForm& FForm;
};

// Indexed by page number in SwitchPage, so a page added to pcWizard needs a caption here too.
const char* const kEscrowPageCaptions[] = {"Post Collection Tax Payments", "Post Collection Batch - Pay List",
                                           "Post Collection Tax Payments"};

}  // namespace

// Builds the three pages first, then puts a fresh pay list in the program's place, and connects
// the signals last, so that no handler of this form runs against widgets or a list not yet set up.
TQVPostEscrowToolForm::TQVPostEscrowToolForm(QWidget* parent)
    : TQorSecondaryForm(parent),
      FRules(std::make_unique<TEPaymentsBusinessRules>()),
      FLoader(std::make_unique<TEscrowPaymentLoader>()) {
  setObjectName(QStringLiteral("QVPostEscrowToolForm"));
  pcWizard = new QStackedWidget(this);

  // Page 0: agent and batch.
  auto* choose = new QWidget(pcWizard);
  frameAgent = new TQVEscrowAgentFrame(choose);
  frameBatch = new TQVEscrowBatchFrame(choose);
  btnNext = EscrowButton(choose, "btnNext", "Post Ba&tch");
  btnCancel = EscrowButton(choose, "btnCancel", "&Cancel");
  auto* chooseButtons = new QHBoxLayout;
  chooseButtons->addStretch();
  chooseButtons->addWidget(btnNext);
  chooseButtons->addWidget(btnCancel);
  auto* chooseLayout = new QVBoxLayout(choose);
  auto* frames = new QHBoxLayout;
  frames->addWidget(frameAgent, 0, Qt::AlignTop);
  frames->addWidget(frameBatch, 1);
  chooseLayout->addLayout(frames);
  chooseLayout->addLayout(chooseButtons);

  // Page 1: the pay list and the messages.
  auto* review = new QWidget(pcWizard);
  lblAgent = new QLabel(review);
  lblBatchNumber = new QLabel(review);
  pcPayList = new QTabWidget(review);
  auto* payments = new QWidget(pcPayList);
  framePayList = new TQVTaxReceiptBatchFrame(payments);
  btnSummary = EscrowButton(payments, "btnSummary", "Batch &Summary");
  btnCancelPayments = EscrowButton(payments, "btnCancelPayments", "&Cancel");
  auto* backFromPayments = EscrowButton(payments, "btnBack", "&Back");
  btnEditRTM = EscrowButton(payments, "btnEditRTM", "Edit RTM");
  btnEditRTM->hide();
  auto* paymentButtons = new QHBoxLayout;
  paymentButtons->addStretch();
  paymentButtons->addWidget(btnSummary);
  paymentButtons->addWidget(btnCancelPayments);
  paymentButtons->addWidget(backFromPayments);
  auto* paymentsLayout = new QVBoxLayout(payments);
  paymentsLayout->addWidget(framePayList, 1);
  paymentsLayout->addLayout(paymentButtons);
  auto* errors = new QWidget(pcPayList);
  lblTaxPeriod = new QLabel(errors);
  btnPrintErrors = EscrowButton(errors, "btnPrintErrors", "Prin&t Errors");
  if (!FormPrints()) {
    btnPrintErrors->setEnabled(false);
    btnPrintErrors->setToolTip(QString::fromLatin1(ReportPrintingUnavailable));
  }
  btnEditErrors = EscrowButton(errors, "btnEditErrors", "Edit Errror");
  btnEditErrors->hide();
  lvMessages = new QTreeWidget(errors);
  lvMessages->setObjectName(QStringLiteral("lvMessages"));
  lvMessages->setRootIsDecorated(false);
  lvMessages->setAlternatingRowColors(true);
  lvMessages->setHeaderLabels({QStringLiteral("Parcel Number"), QStringLiteral("Message")});
  btnCancelErrors = EscrowButton(errors, "btnCancelErrors", "&Cancel");
  auto* backFromErrors = EscrowButton(errors, "btnBackErrors", "&Back");
  auto* errorsTop = new QHBoxLayout;
  errorsTop->addWidget(new QLabel(QStringLiteral("Tax Period:"), errors));
  errorsTop->addWidget(lblTaxPeriod);
  errorsTop->addStretch();
  errorsTop->addWidget(btnPrintErrors);
  auto* errorsLayout = new QVBoxLayout(errors);
  errorsLayout->addLayout(errorsTop);
  errorsLayout->addWidget(lvMessages, 1);
  auto* errorButtons = new QHBoxLayout;
  errorButtons->addStretch();
  errorButtons->addWidget(btnCancelErrors);
  errorButtons->addWidget(backFromErrors);
  errorsLayout->addLayout(errorButtons);
  // The order of the tabs matters: LoadPaymentsToPost picks tab 0 for payments and tab 1 for
  // errors by number.
  pcPayList->addTab(payments, QStringLiteral("P&ayments"));
  pcPayList->addTab(errors, QStringLiteral("&Errors"));
  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel(QStringLiteral("Agent:"), review));
  header->addWidget(lblAgent);
  header->addSpacing(24);
  header->addWidget(new QLabel(QStringLiteral("Batch Number:"), review));
  header->addWidget(lblBatchNumber);
  header->addStretch();
  auto* reviewLayout = new QVBoxLayout(review);
  reviewLayout->addLayout(header);
  reviewLayout->addWidget(pcPayList, 1);

  // Page 2: the receipts.
  frameConfirmations = new TQVTaxReceiptConfirmationFrame(pcWizard);
  frameConfirmations->btnExport->setVisible(true);
  frameConfirmations->btnPrint->setVisible(true);
  frameConfirmations->btnPrintDirect->setText(QStringLiteral("&Print Receipts"));

  // The order of these calls gives the page numbers used throughout: 0 to choose a batch, 1 to
  // review it, 2 for its receipts.
  pcWizard->addWidget(choose);
  pcWizard->addWidget(review);
  pcWizard->addWidget(frameConfirmations);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pcWizard);
  setWindowTitle(QString::fromLatin1(kEscrowPageCaptions[0]));
  resize(900, 560);

  // The wizard's own list is the program's while the wizard is open (the
  // pay-list report prints the program's list); the counter's, bills the
  // clerk has on it among them, waits aside untouched.
  FSetAsidePayList = std::move(ProgramPayList());
  ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
  // Kept for comparison, so that the destructor can tell whether the program's list is still the
  // one lent here.
  FLentPayList = ProgramPayList().get();
  // Payoff now and accounting today, as the database tells them.
  PayList().Clear();
  // Without a storage the list keeps the dates that Clear leaves it with. The payoff date gets the
  // time of day added, the accounting date is the plain day.
  if (TStorage* storage = Storage()) {
    const TDateTime today = storage->CurrentDate();
    PayList().SetPayoffDate(today + TimeOf(storage->CurrentTimeStamp()));
    PayList().SetAccountingDate(today);
  }

  connect(frameAgent, &TQVEscrowAgentFrame::AgentChosen, this, [this] { LoadEPayments(); });
  connect(frameAgent->cbTaxPeriod, &QComboBox::currentTextChanged, this, [this] { LoadEPayments(); });
  frameAgent->OnEscrowAgentExit = [this] { EscrowAgentExit(); };
  connect(frameAgent->cbTaxPeriod, &TQORTestCustomComboBox::OnExit, this, [this] { TaxPeriodExit(); });
  connect(frameBatch, &TQVEscrowBatchFrame::BatchChanged, this, [this] { UpdateButtons(); });
  connect(frameBatch->btnNewImport, &QPushButton::clicked, this, [this] { NewImport(); });
  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  // Shares its handler with btnNext; btnNextClick tells the two apart by the current page.
  connect(btnSummary, &QPushButton::clicked, this, [this] { btnNextClick(); });
  for (QPushButton* cancel : {btnCancel, btnCancelPayments, btnCancelErrors})
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  connect(backFromPayments, &QPushButton::clicked, this, [this] { SwitchPage(-1); });
  connect(backFromErrors, &QPushButton::clicked, this, [this] { SwitchPage(-1); });
  // Closing the receipts selects the agent anew, then goes from page 2 to page 0, which also
  // releases the batch. The focus comes last, when the batch list is on the visible page.
  connect(frameConfirmations->btnClose, &QPushButton::clicked, this, [this] {
    frameAgent->cbEscrowAgentSelect();
    SwitchPage(-2);
    frameBatch->SetFocusToListView();
  });
  connect(frameConfirmations->btnExport, &QPushButton::clicked, this, [this] {
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Export File Name"), QString(),
                                                      QStringLiteral("Text Files (*.txt);;All files (*.*)"));
    if (!name.isEmpty()) ExportReturnFile(ToLatin1(name));
  });
  connect(frameConfirmations->btnPrint, &QPushButton::clicked, this,
          [this] { ShowEPaymentReportForm(BatchReportCriteria()); });
  connect(btnPrintErrors, &QPushButton::clicked, this, [this] { PrintErrors(false); });
  connect(btnEditErrors, &QPushButton::clicked, this, [this] { PrintErrors(true); });
  connect(btnEditRTM, &QPushButton::clicked, this, [] { TQVTaxReceiptBatchFrame::EditReport(true); });
  // The pay list's frame decides when to pay and calls back here; PayBills then does the posting
  // and turns the page.
  framePayList->SetOnPayBills([this] { PayBills(); });
  framePayList->TenderedAmountsReport = true;
  // The agent's batch is posted whole: no entry is left out by hand.
  framePayList->SetShowCheckBoxes(false);
  framePayList->btnAdjustThisPay->setText(QStringLiteral("&View Details"));
  framePayList->lvTaxBillBatchListView->headerItem()->setText(3, QStringLiteral("Pre Balance"));
  // The pay list's frame hands a new date here rather than re-reading the
  // batch's entries itself.
  framePayList->SetOnPayoffDateChange([this](TDateTime date) { PaymentDateChange(date); });
  // Nothing may have been chosen yet, so the buttons get their first state here rather than from a
  // signal.
  UpdateButtons();
}

TQVPostEscrowToolForm::~TQVPostEscrowToolForm() {
  // The pay list frame leaves the list's subscribers before the list goes
  // (given back below, or with the members), not after it with the children.
  delete framePayList;
  // A deleted QWidget takes itself off its parent's list of children, so Qt does not delete the
  // frame a second time.
  framePayList = nullptr;
  // The counter gets its own list back: nothing of the batch stays with it.
  if (ProgramPayList() || FOwnPayList) PayList().StartAfresh();
  // Only the list lent by this form is replaced, and the assignment destroys it. Had another list
  // been put in its place meanwhile, that one would stay and the set-aside list would go with the
  // members.
  if (FLentPayList && ProgramPayList().get() == FLentPayList) ProgramPayList() = std::move(FSetAsidePayList);
}

// A spontaneous show comes from the window system, for instance when a minimized window is
// restored; the focus is then left where it was.
void TQVPostEscrowToolForm::showEvent(QShowEvent* event) {
  TQorSecondaryForm::showEvent(event);
  if (!event->spontaneous() && pcWizard->currentIndex() == 0) frameAgent->cbEscrowAgent->setFocus();
}

bool TQVPostEscrowToolForm::Permits() {
  return Permits_PayTaxBill();
}

// Gives the program's list when it is of the right type, otherwise a list of the form's own,
// created on first use. The cast yields null both for no list and for one of another type, so
// callers get a valid reference either way. The choice is made anew at each call, so a reference
// should not be kept across a change of the program's list.
TQVTaxReceiptPayments& TQVPostEscrowToolForm::PayList() {
  if (auto* program = dynamic_cast<TQVTaxReceiptPayments*>(ProgramPayList().get())) return *program;
  if (!FOwnPayList) FOwnPayList = std::make_unique<TQVTaxReceiptPayments>();
  return *FOwnPayList;
}

// Importing needs only an agent, while going on needs a period, an agent and a selected batch.
// Batch number 0 counts as selected, since only the -1 for "none" falls below the limit. The
// posted state is 0 for a posted batch, so both 1 (awaiting) and 2 (nothing selected) show the
// caption for posting.
void TQVPostEscrowToolForm::UpdateButtons() {
  const bool periodAndAgent =
      !Trim(frameAgent->GetTaxperiod()).empty() && !Trim(ToLatin1(frameAgent->cbEscrowAgent->currentText())).empty();
  frameBatch->btnNewImport->setEnabled(!Trim(ToLatin1(frameAgent->cbEscrowAgent->currentText())).empty());
  btnNext->setEnabled(periodAndAgent && frameBatch->GetBatchnbr() >= 0);
  btnNext->setText(frameBatch->GetBatchHasBeenPosted() == 0 ? QStringLiteral("View Receip&ts")
                                                            : QStringLiteral("Post Ba&tch"));
}

void TQVPostEscrowToolForm::DisableControls(bool disable) {
  for (QWidget* control : {static_cast<QWidget*>(frameAgent), static_cast<QWidget*>(frameBatch),
                           static_cast<QWidget*>(btnCancel), static_cast<QWidget*>(btnNext)})
    control->setEnabled(!disable);
  // The loop has just enabled btnNext whatever is selected; UpdateButtons brings it back in line
  // with the period, agent and batch.
  if (!disable) UpdateButtons();
}

void TQVPostEscrowToolForm::EscrowAgentExit() {
  TQORTestCustomComboBox* agents = frameAgent->cbEscrowAgent;
  IsComboBoxValid(agents,
                  "This is not a valid escrow agent code. Please enter a valid record from the drop down or add a new "
                  "one with the new agent button.");
  // Text typed into an editable QComboBox does not move its current index. If entry 2 was selected
  // and the text of entry 5 is typed, findText gives 5, the indexes differ, and the agent is
  // selected as if picked from the list. With equal indexes nothing is reloaded.
  const int index = agents->findText(agents->currentText(), Qt::MatchExactly);
  if (index != agents->currentIndex()) {
    agents->setCurrentIndex(index);
    frameAgent->cbEscrowAgentSelect();
  }
}

// Reloads the batch only for a real change of day: a read-only field, an empty date (0) or the
// same day does nothing. The days are compared without their times, because the payoff date set at
// the start carries the time of day and would otherwise differ from a plain date.
void TQVPostEscrowToolForm::PaymentDateExit() {
  if (framePayList->edtPayoffDate->isReadOnly()) return;
  const TDateTime date = framePayList->edtPayoffDate->GetDate();
  if (date == 0 || DateOf(date) == DateOf(PayList().GetPayoffDate())) return;
  PaymentDateChange(date);
}

// The entries depend on the payoff date, so the list is emptied, given the new date and filled
// again from the batch. If the date is refused, the batch is loaded again before the exception
// goes on to the caller, so the user is not left with an empty list.
void TQVPostEscrowToolForm::PaymentDateChange(TDateTime date) {
  PayList().Clear();
  try {
    PayList().SetPayoffDate(date);
  } catch (...) {
    // The batch is shown again as of the date it had.
    LoadPaymentsToPost(false);
    throw;
  }
  LoadPaymentsToPost(false);
}

void TQVPostEscrowToolForm::TaxPeriodExit() {
  IsComboBoxValid(frameAgent->cbTaxPeriod,
                  "This is not a valid tax period. Please enter a valid record from the drop down.");
}

// The period and agent must be in frameBatch before LoadBatch, which fills its list by them. The
// buttons follow last, since the reload can change the selected batch.
void TQVPostEscrowToolForm::LoadEPayments() {
  lblAgent->setText(frameAgent->cbEscrowAgent->currentText());
  frameBatch->TaxPeriod = frameAgent->GetTaxperiod();
  frameBatch->AgentCode = frameAgent->GetEscrowAgent();
  frameBatch->LoadBatch();
  UpdateButtons();
}

// Moves by a number of pages, held within 0 to 2: step 1 from page 1 gives 2, step -2 from page 2
// gives 0, and step -1 from page 0 stays at 0. Only the move from 0 to 1 loads the batch; when the
// load fails the page and title stay unchanged.
void TQVPostEscrowToolForm::SwitchPage(int step) {
  const int from = pcWizard->currentIndex();
  const int to = std::clamp(from + step, 0, pcWizard->count() - 1);
  if (to == 1 && from == 0 && !LoadPaymentsToPost(true)) return;
  // Back on the batch list the batch is left for any workstation.
  if (to == 0) FLoader->Claim.Release();
  // ReceiptIDs must be filled before this point, as btnNextClick does for a posted batch and
  // PayBills for one just posted.
  if (to == 2) {
    frameConfirmations->Label1->setText(
        frameBatch->GetBatchHasBeenPosted() == 0
            ? QStringLiteral("Receipts created for batch number ") + QString::number(frameBatch->GetBatchnbr())
            : QStringLiteral("Receipts have been created successfully"));
    THourglassScope busy;
    frameConfirmations->DisplayData(ReceiptIDs);
  }
  pcWizard->setCurrentIndex(to);
  setWindowTitle(QString::fromLatin1(kEscrowPageCaptions[to]));
}

// Serves two pages. On the review page it shows the details and stays there, because the move to
// the receipts is made by PayBills after posting. On the first page an unposted batch goes one
// step to the review, while a posted one fetches its receipt ids and goes two steps, from 0 to 2,
// without loading any payments.
void TQVPostEscrowToolForm::btnNextClick() {
  if (pcWizard->currentIndex() == 1) {
    ReceiptIDs = PayList().GetReceiptIDs();
    if (PayList().GetCount() == 0)
      MsgDlg("You do not have any payments to post", mtInformation, TMsgDlgButtons{mbOK}, 0);
    framePayList->GoToFirstSelectedDetail();
    return;
  }
  int step = 1;
  if (frameBatch->GetBatchHasBeenPosted() == 0) {
    ReceiptIDs = GetPostedReceiptList(frameAgent->GetTaxperiod(), frameAgent->GetEscrowAgent(), frameBatch->GetBatchnbr());
    step = 2;
  }
  SwitchPage(step);
}

// Fills the review page from the selected batch and returns whether the load succeeded, which
// decides whether SwitchPage may turn the page. Without a selected batch it returns true and
// changes nothing. A date change calls it again with firstLoad false, as the batch is already open
// then.
bool TQVPostEscrowToolForm::LoadPaymentsToPost(bool firstLoad) {
  const int32_t batchNbr = frameBatch->GetBatchnbr();
  if (batchNbr < 0) return true;
  lvMessages->clear();
  lblBatchNumber->setText(QString::number(batchNbr));
  TEscrowLoadRequest request;
  request.TaxPeriod = frameAgent->GetTaxperiod();
  request.AgentCode = frameAgent->GetEscrowAgent();
  request.BatchNbr = batchNbr;
  request.PaymentMethodID = frameAgent->PaymentMethodID;
  request.RefundPerBill = frameAgent->RefundPerBill;
  request.AgentNameAddress = ToLatin1(frameAgent->memName->toPlainText());
  request.FirstLoad = firstLoad;
  bool loaded = false;
  {
    // Declared first in this block and so destroyed last, after the progress window and the
    // hourglass. All three are gone before the messages below are shown, and also when Load
    // throws.
    const TEscrowControlsDisabled disabled(*this);
    THourglassScope busy;
    TQorProgressForm progress(this);
    progress.setWindowTitle(QStringLiteral("Loading Payments"));
    progress.ProgressLabel->setText(QStringLiteral("Loading Payments..."));
    bool started = false;
    // The count is known only when the loader first reports, so the progress window is set up and
    // shown then; a load that reports nothing shows no window. The return value passes the user's
    // cancel back to the loader.
    loaded = FLoader->Load(PayList(), request, [&](int, int count) {
      if (!started) {
        started = true;
        progress.InitStatus(0, count);
        progress.show();
      }
      progress.UpdateStatus();
      return progress.Cancelled();
    });
  }
  // Listed whether or not the load succeeded, so the reasons for a failure can be read too.
  for (const TEscrowMessageRow& row : FLoader->Messages) {
    auto* item = new QTreeWidgetItem(lvMessages);
    item->setText(0, ToQString(row.ParcelNbr));
    item->setText(1, ToQString(row.Message));
  }
  // After a failed load the frame is not given the list again. The frame receives a pointer to the
  // list, which therefore has to outlive it; the destructor deletes the frame first for that
  // reason. The tendered amounts are cleared before filling, or a reload would show the lines
  // twice.
  if (loaded) {
    lblTaxPeriod->setText(ToQString(request.TaxPeriod));
    framePayList->LoadPayments(&PayList());
    framePayList->shTenderedAmts.Clear();
    for (const std::string& line : FLoader->TenderedAmounts) framePayList->shTenderedAmts.Add(line);
  }
  // Any message brings the errors tab to the front, so the user sees it before paying.
  pcPayList->setCurrentIndex(lvMessages->topLevelItemCount() > 0 ? 1 : 0);
  if (!FLoader->BatchError.empty()) MsgDlg(FLoader->BatchError, mtError, TMsgDlgButtons{mbOK}, 0);
  return loaded;
}

// Posts the reviewed batch and shows its receipts. repaint draws the window at once, before the
// posting keeps the program busy. If PostEscrowBatch throws, the page is not turned and ReceiptIDs
// keeps its former content.
void TQVPostEscrowToolForm::PayBills() {
  repaint();
  THourglassScope busy;
  const int32_t batchNbr = frameBatch->GetBatchnbr();
  const QTreeWidgetItem* item = frameBatch->lvBatches->currentItem();
  if (batchNbr < 0 || !item) return;
  TEscrowBatchHeader batch;
  batch.BatchNbr = batchNbr;
  // The header is read from the cells of the batch list, so columns 3, 6 and 7 must keep their
  // meaning there. A cell that holds no number gives 0 parcels.
  batch.NbrOfParcels = item->text(3).toInt();
  batch.DateImported = frameBatch->SelectedDateImported();
  batch.ImportedBy = ToLatin1(item->text(6));
  batch.FileNamePath = ToLatin1(item->text(7));
  ReceiptIDs = PostEscrowBatch(PayList(), batch, frameAgent->GetTaxperiod(), frameBatch->AgentCode, FLoader.get());
  // Called from page 1, so this goes to page 2, which displays the ids assigned just above.
  SwitchPage(1);
}

// Without an agent there is nothing to import for. After an import the list is read again, which
// selects its first batch, and SwitchPage(1) then loads that batch for review. A cancelled import
// leaves the list as it was.
void TQVPostEscrowToolForm::NewImport() {
  if (Trim(frameAgent->GetEscrowAgent()).empty()) return;
  if (!ShowImportPaymentsForm(*FRules, frameAgent->GetTaxperiod(), frameAgent->GetEscrowAgent(), frameAgent->FileFormat,
                              frameAgent->PaymentMethodText, ToLatin1(frameAgent->cbEscrowAgent->currentText()))) {
    frameBatch->SetFocusToListView();
    return;
  }
  LoadEPayments();
  SwitchPage(1);
}

void TQVPostEscrowToolForm::ExportReturnFile(const std::string& fileName) {
  try {
    THourglassScope busy;
    FRules->ExportEPayments(frameAgent->GetTaxperiod(), frameAgent->GetEscrowAgent(), fileName,
                            frameBatch->GetBatchnbr(), frameAgent->FileFormat);
  } catch (const std::exception& error) {
    // The hourglass ended with the try block, so no message appears under it. A lost connection
    // that has been handled already gets no second message here, and after any failure the message
    // of success is skipped.
    if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  MsgDlg("The export is done.", mtInformation, TMsgDlgButtons{mbOK}, 0);
}

// The first three names are the ones SetCriteria of the report dialog looks up to find the batch's
// receipts, so they must match on both sides. Batch 12 becomes "EDTBATCHNUMBER=12".
TStringList TQVPostEscrowToolForm::BatchReportCriteria() const {
  return {"CBTAXPERIOD=" + frameAgent->GetTaxperiod(), "CBESCROWAGENT=" + frameAgent->GetEscrowAgent(),
          "EDTBATCHNUMBER=" + std::to_string(frameBatch->GetBatchnbr()),
          "ACCNTDATE=" + DateToString(Storage()->CurrentDate()), "REGULARPAY=Y"};
}

// Prints the messages of the loader's latest load, not a fresh check of the batch. They are saved
// first, since the report is opened on the saved rows, either for editing or for viewing.
void TQVPostEscrowToolForm::PrintErrors(bool edit) {
  TVNSQVEPayErrorExec run(GetReportFilesPath() + "other/EPayError.rtm");
  run.SaveErrors(frameAgent->GetTaxperiod(), ToLatin1(frameAgent->cbEscrowAgent->currentText()),
                 FLoader->Messages, frameBatch->GetBatchnbr());
  if (edit)
    run.EditReport();
  else
    run.ViewReport();
}
