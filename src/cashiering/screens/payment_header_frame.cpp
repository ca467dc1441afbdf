/*
 * Shows the tender and totals of one pay list and writes the clerk's edits back to it. Changes in
 * the list arrive through its publisher: the subscribed updater calls the frame's hooks, which
 * copy the list's values into the controls. Edits go the other way: leaving a control raises
 * FocusOut, ApplyControl picks the setter, and ApplyToList runs it or puts the list's value back.
 * SetupLayout must hand over the list first, since until then the hooks, the event filter and the
 * button do nothing. FFilling marks the times when code, not the clerk, changes the method box.
 */
#include "cashiering/screens/payment_header_frame.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "cashiering/screens/setter_refusal.h"
#include "framework/screens/qor_memo.h"
#include "ground/values/date_texts.h"
#include "taxrules/rules/payments/pay_list_publisher.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/text_entry_guard.h"

// Stands between the publisher and the frame, so the publisher holds this object and not the
// widget. Each hook tests FFrame, so once SetUI has been given null, or an object of another
// class, a notification does nothing.
class TQVTaxBillPaymentHeaderFrameUpdater : public TTaxReceiptPaymentUIUpdater {
 public:
  // Runs while the frame is still being constructed. The cast in SetUI works all the same, because
  // the frame's base classes are complete by the time its members are initialised.
  explicit TQVTaxBillPaymentHeaderFrameUpdater(TQVTaxBillPaymentHeaderFrame* frame) { SetUI(frame); }
  void SetUI(QObject* ui) override { FFrame = dynamic_cast<TQVTaxBillPaymentHeaderFrame*>(ui); }

 protected:
  void UpdateBatches() override {
    if (FFrame) FFrame->UpdateBatches();
  }
  void UpdateCashbox() override {
    if (FFrame) FFrame->UpdateCashbox();
  }
  void UpdateHeaderMisc() override {
    if (FFrame) FFrame->UpdateHeaderMisc();
  }
  void FocusCheckAmount() override {
    if (FFrame) FFrame->FocusCheckAmount();
  }

 private:
  TQVTaxBillPaymentHeaderFrame* FFrame = nullptr;
};

namespace {

template <class Control>
Control* HeaderControl(QWidget* parent, const char* name) {
  // The parent owns the control, so nothing here deletes it. The object name is what findChild and
  // style sheets can find it by.
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QLabel* HeaderLabel(QWidget* parent, const char* caption, QWidget* buddy = nullptr) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  if (buddy) label->setBuddy(buddy);
  return label;
}

// The letters a to z typed into the payer lines become capitals; any other
// character is typed as it is.
class TUpperCaseLettersFilter : public QObject {
 public:
  using QObject::QObject;
  // Swaps the key press for one with the capital letter: "q" is swallowed and "Q" is sent in its
  // place. Only a press whose text is one letter from a to z is changed, so text that is pasted or
  // set by code keeps its case.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() != 1 || text[0] < QChar('a') || text[0] > QChar('z')) return false;
    const QString capital = text.toUpper();
    // It can live on the stack because sendEvent delivers at once and does not take ownership.
    QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), capital, key->isAutoRepeat(),
                    static_cast<ushort>(key->count()));
    // The new event passes through this filter again, but its capital lies outside a to z, so it
    // goes on to the memo and there is no endless loop.
    QApplication::sendEvent(watched, &upper);
    return true;
  }
};

// The box holds an amount it takes, and it is `held`.
bool ShowsAmount(const TQORCurrencyEdit* box, Currency held) {
  try {
    box->CheckText();
  } catch (const std::exception&) {
    // A text the box refuses counts as different from the held amount, so ApplyControl goes on to
    // ApplyToList instead of returning early.
    return false;
  }
  return box->GetCurrencyValue() == held;
}

}  // namespace

// Builds the controls and their signals with no pay list yet. What depends on the list's mode,
// such as hidden boxes and the method list, waits for SetupLayout.
TQVTaxBillPaymentHeaderFrame::TQVTaxBillPaymentHeaderFrame(QWidget* parent)
    : TQORUIFrame(parent), FUpdater(std::make_shared<TQVTaxBillPaymentHeaderFrameUpdater>(this)) {
  setObjectName(QStringLiteral("frameTaxPaymentHeader"));
  lblBatchCaption = HeaderControl<QLabel>(this, "lblBatchCaption");
  lblTaxBillPayments = HeaderControl<QLabel>(this, "lblTaxBillPayments");
  edtPayoffDate = HeaderControl<QLineEdit>(this, "edtPayoffDate");
  edtAccountingDate = HeaderControl<QLineEdit>(this, "edtAccountingDate");
  // The list's dates are shown here, never taken from here: nothing applies a
  // date typed in them, so one typed would stand beside the date the payment
  // is posted as of. Leaving them still applies the check number.
  for (QLineEdit* date : {edtPayoffDate, edtAccountingDate}) date->setReadOnly(true);
  edtListTaxBill = HeaderControl<TQORCurrencyEdit>(this, "edtListTaxBill");
  edtListOther = HeaderControl<TQORCurrencyEdit>(this, "edtListOther");
  edtListReceived = HeaderControl<TQORCurrencyEdit>(this, "edtListReceived");
  edtListOverUnder = HeaderControl<TQORCurrencyEdit>(this, "edtListOverUnder");
  edtListChangeRefund = HeaderControl<TQORCurrencyEdit>(this, "edtListChangeRefund");
  cbpaymentType = HeaderControl<TQORTestCustomComboBox>(this, "cbpaymentType");
  edtCheckNumber = HeaderControl<QLineEdit>(this, "edtCheckNumber");
  edtCheckAmount = HeaderControl<TQORCurrencyEdit>(this, "edtCheckAmount");
  edtTotalCash = HeaderControl<TQORCurrencyEdit>(this, "edtTotalCash");
  memTaxPayer = HeaderControl<TQorMemo>(this, "memTaxPayer");
  memTaxPayer->MaxLineLength = 40;
  // The memo owns the filter, so both go together.
  memTaxPayer->installEventFilter(new TUpperCaseLettersFilter(memTaxPayer));
  memComments = HeaderControl<QPlainTextEdit>(this, "memComments");
  SetMemoMaxLength(memComments, 256);
  // Tab leaves the comments and so applies them, instead of typing a tab character into the text.
  memComments->setTabChangesFocus(true);
  // The byte is the Latin-1 code of a double angle mark pointing right. It is not valid UTF-8 by
  // itself, so it has to go through fromLatin1.
  btnCopyPrevious = new QPushButton(QString::fromLatin1("\xBB"), this);
  btnCopyPrevious->setObjectName(QStringLiteral("btnCopyPrevious"));
  // The total received is left out because SetupLayout decides by mode whether it can be typed in.
  // The casts give the braced list one element type.
  for (QLineEdit* readOnly : {static_cast<QLineEdit*>(edtListTaxBill), static_cast<QLineEdit*>(edtListOther),
                              static_cast<QLineEdit*>(edtListOverUnder), static_cast<QLineEdit*>(edtListChangeRefund)})
    readOnly->setReadOnly(true);

  // These labels are kept as members because they are later hidden, shown or reworded together
  // with their boxes; the captions made inside the grid calls never change.
  lblListOther = HeaderLabel(this, "Other Payments:", edtListOther);
  lblListOverUnder = HeaderLabel(this, "Over\\Under:", edtListOverUnder);
  lblCheckNumber = HeaderLabel(this, "Check Numbers:", edtCheckNumber);
  lblCheckAmount = HeaderLabel(this, "Check(s) Amount:", edtCheckAmount);
  lblTotalCash = HeaderLabel(this, "Total Cash:", edtTotalCash);

  auto* grid = new QGridLayout(this);
  grid->addWidget(lblBatchCaption, 0, 0, 1, 2);
  grid->addWidget(lblTaxBillPayments, 0, 2, 1, 2);
  grid->addWidget(HeaderLabel(this, "Payment Date:", edtPayoffDate), 1, 0);
  grid->addWidget(edtPayoffDate, 1, 1);
  grid->addWidget(HeaderLabel(this, "Accounting Date:", edtAccountingDate), 2, 0);
  grid->addWidget(edtAccountingDate, 2, 1);
  grid->addWidget(HeaderLabel(this, "Bill Payments:", edtListTaxBill), 1, 2);
  grid->addWidget(edtListTaxBill, 1, 3);
  grid->addWidget(lblListOther, 2, 2);
  grid->addWidget(edtListOther, 2, 3);
  grid->addWidget(HeaderLabel(this, "Total Received:", edtListReceived), 3, 2);
  grid->addWidget(edtListReceived, 3, 3);
  grid->addWidget(lblListOverUnder, 4, 2);
  grid->addWidget(edtListOverUnder, 4, 3);
  grid->addWidget(HeaderLabel(this, "Change\\Refund:", edtListChangeRefund), 5, 2);
  grid->addWidget(edtListChangeRefund, 5, 3);
  grid->addWidget(HeaderLabel(this, "Payment Method:", cbpaymentType), 3, 0);
  grid->addWidget(cbpaymentType, 3, 1);
  grid->addWidget(lblCheckNumber, 4, 0);
  grid->addWidget(edtCheckNumber, 4, 1);
  grid->addWidget(lblCheckAmount, 5, 0);
  grid->addWidget(edtCheckAmount, 5, 1);
  grid->addWidget(lblTotalCash, 6, 0);
  grid->addWidget(edtTotalCash, 6, 1);
  grid->addWidget(HeaderLabel(this, "Payer's Name and Address:", memTaxPayer), 7, 0, 1, 2);
  grid->addWidget(btnCopyPrevious, 7, 3, Qt::AlignRight);
  grid->addWidget(memTaxPayer, 8, 0, 1, 4);
  grid->addWidget(HeaderLabel(this, "Receipt Comments:", memComments), 9, 0, 1, 2);
  grid->addWidget(memComments, 10, 0, 1, 4);
  // Room for four text lines plus 12 pixels for the edges: with a line spacing of 15 that is 72.
  // The comments below get two lines, 42 by the same reckoning.
  memTaxPayer->setFixedHeight(memTaxPayer->fontMetrics().lineSpacing() * 4 + 12);
  memComments->setFixedHeight(memComments->fontMetrics().lineSpacing() * 2 + 12);

  // Each call places its second control after its first, so the pairs must stay chained in this
  // order.
  setTabOrder(cbpaymentType, edtCheckNumber);
  setTabOrder(edtCheckNumber, edtCheckAmount);
  setTabOrder(edtCheckAmount, edtTotalCash);
  setTabOrder(edtTotalCash, memTaxPayer);
  setTabOrder(memTaxPayer, memComments);

  // The method box is missing here because it applies its choice through its own signal. The
  // read-only boxes are included because leaving one applies the check number or check amount, see
  // ApplyControl.
  for (QWidget* control : std::initializer_list<QWidget*>{edtPayoffDate, edtAccountingDate, edtListTaxBill, edtListOther,
                                                          edtListReceived, edtListOverUnder, edtListChangeRefund,
                                                          edtCheckNumber, edtCheckAmount, edtTotalCash, memTaxPayer,
                                                          memComments})
    control->installEventFilter(this);
  // Qt raises this signal for changes made by code too, so any code that refills or selects here
  // must set FFilling around it.
  connect(cbpaymentType, &QComboBox::currentIndexChanged, this, [this] { PaymentMethodChanged(); });
  connect(cbpaymentType, &TQORTestCustomComboBox::OnCloseUp, this, [this] { edtCheckNumber->setFocus(); });
  connect(btnCopyPrevious, &QPushButton::clicked, this, [this] {
    // Copying has no single box to put back, so the restore step is empty.
    if (FList) ApplyToList(btnCopyPrevious, [this] { FList->CopyPreviousPaymentInfo(); }, [] {});
  });
}

// The list is held by a plain pointer and is used here, so it must still exist when the frame is
// destroyed. The updater is shared and may outlive the frame, hence it is both unsubscribed and
// detached.
TQVTaxBillPaymentHeaderFrame::~TQVTaxBillPaymentHeaderFrame() {
  if (FList) FList->GetPublisher().UnSubscribe(FUpdater.get());
  FUpdater->DetachUI();
}

void TQVTaxBillPaymentHeaderFrame::SetupLayout(TTaxReceiptPayments& list) {
  // Moving to another list must end the old subscription, or the old list would go on redrawing
  // this frame.
  if (FList && FList != &list) FList->GetPublisher().UnSubscribe(FUpdater.get());
  FList = &list;
  list.GetPublisher().Subscribe(FUpdater);
  const uint8_t mode = list.GetMode();
  const bool agent = pay_list_mode::IsAgent(mode);
  lblListOther->setVisible(!agent);
  edtListOther->setVisible(!agent);
  // In the other modes the over and under amount stays hidden, though UpdateBatches still fills
  // its box.
  const bool overUnder = mode == pay_list_mode::OneBill || mode == pay_list_mode::Cashier ||
                         mode == pay_list_mode::AgentPerBill;
  lblListOverUnder->setVisible(overUnder);
  edtListOverUnder->setVisible(overUnder);
  // Only a batch takes a typed total. ApplyControl reads this same flag before it writes the total
  // back.
  edtListReceived->setReadOnly(!pay_list_mode::IsBatch(mode));
  FillPaymentMethods();
}

// Offers the payment methods that fit this pay list and then selects the list's own. FList must be
// set, as it is not tested here.
void TQVTaxBillPaymentHeaderFrame::FillPaymentMethods() {
  // Clearing the box and adding its first entry both move the current index. Without the flag,
  // PaymentMethodChanged would write those passing selections into the list.
  FFilling = true;
  cbpaymentType->Clear();
  const bool agent = pay_list_mode::IsAgent(FList->GetMode());
  TTblPaymentMethods* methods = gPaymentMethods();
  // With no method table the loop does not run and the box stays empty.
  for (int i = 0; methods && i < methods->Count(); ++i) {
    const TTblPaymentMethod* method = methods->GetItem(i);
    // An agent's list offers no method that is marked for the cash drawer.
    if (agent && method->GetCashdrawer()) continue;
    if (method->GetWGCleanUpMethod()) continue;
    if (FList->GetPILTPayList() && !method->GetPILTPIF()) continue;
    // The key is the method's id as text, which PaymentMethodChanged turns back into a number: id
    // 7 is stored as "7".
    cbpaymentType->AddItemValuePair(method->GetPaymentMethodCodeAndDesc(),
                                    std::to_string(method->GetPaymentmethodid()));
  }
  cbpaymentType->SetKeyValue(std::to_string(FList->GetPaymentMethodID()));
  FFilling = false;
}

void TQVTaxBillPaymentHeaderFrame::UpdateBatches() {
  if (!FList) return;
  const uint8_t mode = FList->GetMode();
  lblBatchCaption->setText(pay_list_mode::IsAgent(mode)
                               ? ToQString("Batch Number " + std::to_string(FList->GetBatchNumber()))
                               : QStringLiteral("Summary"));
  const int count = FList->CountSelected();
  // Only a count of one drops the "s": "0 Tax Bills:", "1 Tax Bill:", "3 Tax Bills:".
  lblTaxBillPayments->setText(ToQString(std::to_string(count) + " Tax Bill" + (count == 1 ? "" : "s") + ":"));
  // The list's payoff date, or the shown entry's own date when it is paid as
  // of one whatever the list's date is.
  const TTaxReceiptPayment* shown = FList->GetBatchPayReceipt();
  const bool ownDate = shown && shown->HasOwnPayoffDate();
  edtPayoffDate->setText(ToQString(DateToString(ownDate ? shown->GetPayoffDate() : FList->GetPayoffDate())));
  edtAccountingDate->setText(ToQString(DateToString(FList->GetAccountingDate())));
  edtListTaxBill->SetCurrencyValue(FList->GetTotalDuePay());
  edtListOther->SetCurrencyValue(FList->GetTotalOtherPay());
  edtListReceived->SetCurrencyValue(FList->GetTotalAmountReceived());
  edtListOverUnder->SetCurrencyValue(FList->GetTotalAdjustments());
  edtListChangeRefund->SetCurrencyValue(FList->GetTotalChangeAndRefund());
}

void TQVTaxBillPaymentHeaderFrame::UpdateCashbox() {
  if (!FList) return;
  edtCheckNumber->setText(ToQString(FList->GetCheckNumber()));
  edtCheckAmount->SetCurrencyValue(FList->GetCheckAmount());
  edtTotalCash->SetCurrencyValue(FList->GetCashAmount());
  // The selection comes from the list, so it must not be written back to it as a choice of the
  // clerk.
  FFilling = true;
  cbpaymentType->SetKeyValue(std::to_string(FList->GetPaymentMethodID()));
  FFilling = false;
  TTaxReceiptPayment* header = FList->GetBatchPayReceipt();
  // The clerk has this receipt's method and money before him: posting names
  // the receipts whose tender was never shown.
  if (header) header->MarkTenderShown();
  // With no receipt to show, this is false as well: the cash and check amount boxes are hidden and
  // the number box is captioned "Reference:".
  const bool cash = header && header->GetCashAllowed();
  for (QWidget* control : std::initializer_list<QWidget*>{lblTotalCash, edtTotalCash, lblCheckAmount, edtCheckAmount})
    control->setVisible(cash);
  lblCheckNumber->setText(cash ? QStringLiteral("Check Numbers:") : QStringLiteral("Reference:"));
  btnCopyPrevious->setEnabled(FList->GetCopyFromPreviousPaymentAllowed());
}

void TQVTaxBillPaymentHeaderFrame::UpdateHeaderMisc() {
  if (!FList) return;
  memTaxPayer->setPlainText(ToQString(FList->GetPayerNameAddress()));
  // Starts the view at the payer's first line.
  memTaxPayer->moveCursor(QTextCursor::Start);
  memComments->setPlainText(ToQString(FList->GetComments()));
}

void TQVTaxBillPaymentHeaderFrame::FocusCheckAmount() {
  // The box is hidden while the method takes no cash, and a window in the background should not
  // move its focus. When the focus does move, the control that had it gets FocusOut and is
  // applied.
  if (window()->isActiveWindow() && edtCheckAmount->isVisible() && edtCheckAmount->isEnabled())
    edtCheckAmount->setFocus();
}

bool TQVTaxBillPaymentHeaderFrame::eventFilter(QObject* watched, QEvent* event) {
  // FocusOut also comes when the whole window loses activation, so a setter can run again with an
  // unchanged value. The event is then passed on, so the control still handles it itself.
  if (event->type() == QEvent::FocusOut && FList) ApplyControl(watched);
  return TQORUIFrame::eventFilter(watched, event);
}

// Writes one value to the list, not always that of the control just left: the date boxes apply the
// check number, and the read-only totals apply the check amount. FList must be set, which
// eventFilter has tested.
void TQVTaxBillPaymentHeaderFrame::ApplyControl(QObject* control) {
  TTaxReceiptPayments& list = *FList;
  // A tender is the clerk's once typed: leaving a box that shows the list's
  // amount as it was types nothing.
  if (control == edtTotalCash) {
    // With 25.00 in the list and 25.00 in the box, tabbing through ends here. A box showing 30.00,
    // or a text it refuses, goes on to the setter.
    if (ShowsAmount(edtTotalCash, list.GetCashAmount())) return;
    ApplyToList(edtTotalCash, [&] { list.SetCashAmount(edtTotalCash->GetCurrencyValue()); },
                [&] { edtTotalCash->SetCurrencyValue(list.GetCashAmount()); });
  } else if (control == edtCheckNumber || control == edtPayoffDate || control == edtAccountingDate) {
    // There is no comparison here as there is for the amounts, so the number is set on each
    // leaving, changed or not.
    ApplyToList(edtCheckNumber, [&] { list.SetCheckNumber(ToLatin1(edtCheckNumber->text())); },
                [&] { edtCheckNumber->setText(ToQString(list.GetCheckNumber())); });
  } else if (control == edtCheckAmount || control == edtListTaxBill || control == edtListOther ||
             control == edtListOverUnder || control == edtListChangeRefund) {
    if (ShowsAmount(edtCheckAmount, list.GetCheckAmount())) return;
    ApplyToList(edtCheckAmount, [&] { list.SetCheckAmount(edtCheckAmount->GetCurrencyValue()); },
                [&] { edtCheckAmount->SetCurrencyValue(list.GetCheckAmount()); });
  } else if (control == edtListReceived) {
    // Outside a batch the box only displays the list's total, so there is nothing to apply.
    if (edtListReceived->isReadOnly()) return;
    ApplyToList(edtListReceived, [&] { list.SetTotalAmountReceived(edtListReceived->GetCurrencyValue()); },
                [&] { edtListReceived->SetCurrencyValue(list.GetTotalAmountReceived()); });
  } else if (control == memTaxPayer) {
    ApplyToList(memTaxPayer, [&] { list.SetPayerNameAddress(ToLatin1(memTaxPayer->toPlainText())); },
                [&] { memTaxPayer->setPlainText(ToQString(list.GetPayerNameAddress())); });
  } else if (control == memComments) {
    ApplyToList(
        memComments, [&] { list.SetComments(ToLatin1(memComments->toPlainText())); },
        [&] { memComments->setPlainText(ToQString(list.GetComments())); });
  }
}

void TQVTaxBillPaymentHeaderFrame::PaymentMethodChanged() {
  // Ends here for selections made by FillPaymentMethods, by UpdateCashbox and by the restore step
  // below.
  if (FFilling || !FList) return;
  ApplyToList(
      cbpaymentType,
      [this] {
        // With no entry selected the key is empty and the id becomes -1. A key that is no number,
        // or too large for an int, ends as -1 too.
        const std::string key = cbpaymentType->currentIndex() >= 0 ? cbpaymentType->GetKeyValue() : "";
        int32_t id = -1;
        try {
          id = key.empty() ? -1 : std::stoi(key);
        } catch (const std::exception&) {
          id = -1;
        }
        FList->SetPaymentMethodID(id);
      },
      [this] {
        // Going back to the list's method changes the index again; without the flag this would
        // call PaymentMethodChanged from within itself.
        FFilling = true;
        cbpaymentType->SetKeyValue(std::to_string(FList->GetPaymentMethodID()));
        FFilling = false;
      });
}

void TQVTaxBillPaymentHeaderFrame::ApplyToList(QWidget* control, const std::function<void()>& apply,
                                               const std::function<void()>& restore) {
  ApplyOrRestore(control, apply, restore, mtWarning);
  // Comes after the setter whether it was accepted or refused, as long as ApplyOrRestore returns
  // normally.
  if (FList) TellMovedTenders(*FList);
}
