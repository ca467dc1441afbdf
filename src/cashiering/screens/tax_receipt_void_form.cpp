/*
 * Collects the details of a receipt's void and runs it through the business rules. DisplayData has
 * to come first: it keeps a plain pointer to the rules, which must outlive the dialog's use, and
 * decides which controls show. A click on the void button then checks the reason, reads the date
 * and lets the frame call the rules. The outcome leaves as a dialog result with the new receipt's
 * id, or as a stored exception that the caller raises once the dialog has closed.
 */
#include "cashiering/screens/tax_receipt_void_form.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/list_view.h"
#include "ground/values/money_texts.h"
#include "ground/values/string_list.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/payments/accounting_date_check.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

// Counted in the memo's own characters, where a line break is one.
constexpr int VoidCommentMaxLength = 256;

const TFormClassRegistration voidFormRegistration("TQVTaxReceiptVoidForm",
                                                  [] { return std::make_unique<TQVTaxReceiptVoidForm>(); });

// The frame's wording, its disabled date and the form's button caption all hang on this one test.
// An empty number, which the frame uses when there is no receipt, counts as an ordinary receipt.
bool IsConversionReceipt(const std::string& receiptNbr) {
  return !receiptNbr.empty() && receiptNbr[0] == 'Z';
}

// The receipt's own comments, then the reversal note on a line of its own.
// The comments are cut so that the memo always holds the note whole.
QString ProposedVoidComment(const std::string& comments, const std::string& note) {
  const QString noteText = ToQString(note);
  if (comments.empty()) return noteText;
  QString own = ToQString(comments);
  // The memo counts a line break as one character, so breaks are shortened before the cut is
  // measured.
  own.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The 1 is the line break before the note: a note of 40 characters leaves 215 for the comments,
  // and 215 + 1 + 40 is 256. A note too long to leave room gives 0, not a negative length.
  own.truncate(std::max<qsizetype>(0, VoidCommentMaxLength - 1 - noteText.size()));
  return own + QLatin1Char('\n') + noteText;
}

QLabel* VoidFrameLabel(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

TQVTaxReceiptVoidFrame::TQVTaxReceiptVoidFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameVoid"));
  lblDetails = VoidFrameLabel(this, "lblDetails", "A VOID receipt will be created with the following details:");
  lblComment = VoidFrameLabel(this, "lblComment", "Comment:");
  memComment = new QPlainTextEdit(this);
  memComment->setObjectName(QStringLiteral("memComment"));
  // Tab leaves the memo instead of typing a tab character, so the tab order set below works from
  // the keyboard.
  memComment->setTabChangesFocus(true);
  SetMemoMaxLength(memComment, VoidCommentMaxLength);
  connect(memComment, &QPlainTextEdit::textChanged, this, [this] { RefuseTextBeyondMaxLength(); });
  lblAccountingDate = VoidFrameLabel(this, "lblAccountingDate", "Accounting Date:");
  edtAccountingDate = new TQORCalendarEdit(this);
  edtAccountingDate->setObjectName(QStringLiteral("edtAccountingDate"));
  lblVoidReason = VoidFrameLabel(this, "lblVoidReason", "Void Reason:");
  cbVoidReason = new TQORTestCustomComboBox(this);
  cbVoidReason->setObjectName(QStringLiteral("cbVoidReason"));
  cbVoidReason->setEditable(true);
  TStringList display;
  TStringList codes;
  LoadTaxReceiptVoidReasons(&display, &codes);
  // A reason without a matching code uses its display text as its value, so a short code list is
  // not read past its end.
  for (int i = 0; i < display.Count(); ++i) cbVoidReason->AddItemValuePair(display[i], i < codes.Count() ? codes[i] : display[i]);
  connect(cbVoidReason, &TQORTestCustomComboBox::OnBeforeExit, this,
          [this] { IsComboBoxValid(cbVoidReason, InvalidComboRecordMessage); });
  lblVoidedWith = VoidFrameLabel(this, "lblVoidedWith", "");
  lblVoidedWith->setWordWrap(true);
  lblVoidedWith->hide();
  lvVoidedWith = new TQORListView(this);
  lvVoidedWith->setObjectName(QStringLiteral("lvVoidedWith"));
  lvVoidedWith->setHeaderLabels({QStringLiteral("Receipt #"), QStringLiteral("Parcel #"), QStringLiteral("Tax Period"),
                                 QStringLiteral("Receipt Amount")});
  lvVoidedWith->setRootIsDecorated(false);
  lvVoidedWith->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lvVoidedWith->hide();
  lblComment->setBuddy(memComment);
  lblAccountingDate->setBuddy(edtAccountingDate);
  lblVoidReason->setBuddy(cbVoidReason);

  auto* layout = new QGridLayout(this);
  layout->addWidget(lblDetails, 0, 0, 1, 2);
  layout->addWidget(lblComment, 1, 0, Qt::AlignTop);
  layout->addWidget(memComment, 1, 1);
  layout->addWidget(lblAccountingDate, 2, 0);
  layout->addWidget(edtAccountingDate, 2, 1, Qt::AlignLeft);
  layout->addWidget(lblVoidReason, 3, 0);
  layout->addWidget(cbVoidReason, 3, 1);
  layout->addWidget(lblVoidedWith, 4, 0, 1, 2);
  layout->addWidget(lvVoidedWith, 5, 0, 1, 2);
  layout->setRowStretch(5, 1);
  setTabOrder(memComment, edtAccountingDate);
  setTabOrder(edtAccountingDate, cbVoidReason);
  setTabOrder(cbVoidReason, lvVoidedWith);
}

void TQVTaxReceiptVoidFrame::RefuseTextBeyondMaxLength() {
  // A full memo takes no more: what was just typed or pasted beyond the
  // limit is dropped, the rest of the text stays as it was.
  const int length = int(memComment->toPlainText().size());
  // The cursor stands just after what was typed or pasted, so the excess is taken from the text
  // before it. Pasting 10 characters at position 100 into a text of 250 gives length 260 and
  // cursor 110: characters 106 to 110 go. Text set by code leaves the cursor at the start, and
  // then the tail is cut.
  const int excess = length - VoidCommentMaxLength;
  if (excess <= 0) return;
  QTextCursor cursor = memComment->textCursor();
  const int end = cursor.position() >= excess ? cursor.position() : length;
  cursor.setPosition(end - excess);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  // This fires textChanged again; the nested call finds no excess and returns at once.
  cursor.removeSelectedText();
}

void TQVTaxReceiptVoidFrame::DisplayData(TTaxReceiptBusinessRules& rules) {
  FRules = &rules;
  // Forgets the id of an earlier void, so a reused frame does not report it for this receipt.
  FReturnedReceiptID = -1;
  const TTaxReceipt* receipt = rules.Receipt();
  const std::string receiptNbr = receipt ? receipt->GetUireceiptnbr() : std::string();
  const bool conversion = IsConversionReceipt(receiptNbr);
  if (conversion) {
    memComment->setPlainText(ToQString("Deleting temporary " + receiptNbr + " conversion receipt."));
    lblDetails->setText(QStringLiteral("Receipt will be DELETED with following system log comment:"));
    // With no proposal kept, VoidComment sees the deletion text as different and hands it on, so
    // it reaches the rules even when the clerk leaves it untouched.
    FProposedComment.clear();
  } else {
    memComment->setPlainText(
        ProposedVoidComment(receipt ? receipt->GetComments() : std::string(), rules.GetDefaultComment()));
    lblDetails->setText(QStringLiteral("A VOID receipt will be created with the following details:"));
    // Read back from the memo, not from the string put in, because VoidComment compares it with
    // the memo's text and the memo may have changed breaks or length.
    FProposedComment = memComment->toPlainText();
  }
  edtAccountingDate->setEnabled(!conversion);
  // The combo is editable, so both its selection and its text are cleared. The void passes this
  // text on even when the combo is hidden; a reason left from an earlier receipt would go with it.
  cbVoidReason->setCurrentIndex(-1);
  cbVoidReason->setEditText(QString());
  // Set for a conversion receipt too: its edit is disabled, but VoidClick still reads a date from
  // it.
  edtAccountingDate->SetDate(rules.GetDefaultVoidAccountingDate());
  const bool asksReason = !receiptNbr.empty() && receiptNbr[0] == 'H';
  lblVoidReason->setVisible(asksReason);
  cbVoidReason->setVisible(asksReason);
  const std::vector<TReversedReceipt> reversed = rules.ReceiptsReversed();
  // A single reversed receipt is the one on display, so the sentence and the list appear only from
  // two upwards.
  const bool list = reversed.size() > 1;
  lblVoidedWith->setText(ToQString("This receipt's list was paid as one amount: the void reverses all " +
                                   std::to_string(reversed.size()) + " of its receipts."));
  lvVoidedWith->clear();
  if (list)
    for (const TReversedReceipt& receipt : reversed) {
      auto* row = new QTreeWidgetItem(lvVoidedWith);
      row->setText(0, ToQString(receipt.UIReceiptNbr));
      row->setText(1, ToQString(receipt.ParcelNbr));
      row->setText(2, ToQString(receipt.TaxPeriod));
      row->setText(3, ToQString(CurToString(receipt.TaxBillPaid)));
      row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
  if (list) {
    lvVoidedWith->setCurrentItem(lvVoidedWith->topLevelItem(0));
    lvVoidedWith->WidenColumnsToContents();
  }
  lblVoidedWith->setVisible(list);
  lvVoidedWith->setVisible(list);
}

bool TQVTaxReceiptVoidFrame::CanVoid() {
  // isHidden tells what DisplayData chose for the combo. isVisible would also be false while the
  // dialog itself is not shown, and the reason would then not be asked for. Blanks alone are no
  // reason.
  if (cbVoidReason->isHidden() || !cbVoidReason->currentText().trimmed().isEmpty()) return true;
  MsgDlg("You must enter a Void Reason before you may void this receipt.", mtError, TMsgDlgButtons{mbOK}, 0);
  return false;
}

std::string TQVTaxReceiptVoidFrame::VoidComment() const {
  // Untouched, the void writes its own reversal note; else the memo, line
  // breaks as the receipt stores them.
  const QString text = memComment->toPlainText();
  if (text == FProposedComment) return {};
  std::string comment = ToLatin1(text);
  std::string stored;
  // The memo's breaks are a bare line feed, so a carriage return is put before each: "a\nb" is
  // stored as "a\r\nb".
  for (char c : comment) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

// On failure the caller's date is left unset and the focus goes back to the edit, so the caller
// has only to stop.
bool TQVTaxReceiptVoidFrame::ReadAccountingDate(TDateTime& date) {
  try {
    date = edtAccountingDate->GetDate();
    return true;
  } catch (const std::runtime_error& error) {
    MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    edtAccountingDate->setFocus();
    return false;
  }
}

void TQVTaxReceiptVoidFrame::btnVoidClick(TDateTime accountingDate) {
  if (!FRules) throw std::logic_error("No receipt to void");
  // The id is assigned only when VoidReceipt returns; if it throws, the id stays -1.
  FReturnedReceiptID = FRules->VoidReceipt(VoidComment(), ToLatin1(cbVoidReason->currentText()), accountingDate);
}

TQVTaxReceiptVoidForm::TQVTaxReceiptVoidForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName(QStringLiteral("QVTaxReceiptVoidForm"));
  setWindowTitle(QStringLiteral("Void a Tax Bill Receipt"));
  frameVoid = new TQVTaxReceiptVoidFrame(this);
  btnVoid = new QPushButton(QStringLiteral("&Void Receipt"), this);
  btnVoid->setObjectName(QStringLiteral("btnVoid"));
  btnVoid->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(btnVoid, &QPushButton::clicked, this, [this] { VoidClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnVoid);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frameVoid);
  layout->addLayout(buttons);
  // Continues the chain the frame's constructor ended at its list, so the frame has to be built
  // before this.
  setTabOrder(frameVoid->lvVoidedWith, btnVoid);
  setTabOrder(btnVoid, btnCancel);
  resize(460, 260);
}

void TQVTaxReceiptVoidForm::DisplayData(TTaxReceiptBusinessRules& rules) {
  frameVoid->DisplayData(rules);
  const TTaxReceipt* receipt = rules.Receipt();
  const bool conversion = receipt && IsConversionReceipt(receipt->GetUireceiptnbr());
  btnVoid->setText(conversion ? QStringLiteral("&Delete Receipt") : QStringLiteral("&Void Receipt"));
  // Room for a list's receipts, which scroll beyond a dozen.
  if (!frameVoid->lvVoidedWith->isHidden()) resize(std::max(width(), 560), std::max(height(), 520));
}

void TQVTaxReceiptVoidForm::VoidClick() {
  if (!frameVoid->CanVoid()) return;
  TDateTime accountingDate = 0;
  if (!frameVoid->ReadAccountingDate(accountingDate)) return;
  // Drops the error of an earlier attempt, so VoidFailed speaks of this one only.
  FVoidError = nullptr;
  try {
    frameVoid->btnVoidClick(accountingDate);
  } catch (const EAccountingDateRefused& refusal) {
    // The clerk puts the date right: the dialog stays open on it.
    if (!refusal.Declined()) MsgDlg(refusal.what(), mtWarning, TMsgDlgButtons{mbOK}, 0);
    frameVoid->edtAccountingDate->setFocus();
    return;
  } catch (...) {
    // Kept instead of thrown on, since an exception must not pass through Qt's event loop. The
    // dialog result equals that of Cancel; VoidFailed tells the two apart.
    FVoidError = std::current_exception();
    done(QDialog::Rejected);
    return;
  }
  done(QDialog::Accepted);
}

// Meant for after the dialog's loop has ended, where the caller can catch the original exception
// with its type intact.
void TQVTaxReceiptVoidForm::RaiseVoidError() const {
  if (FVoidError) std::rethrow_exception(FVoidError);
}
