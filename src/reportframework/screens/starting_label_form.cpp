/*
 * Asks for the label position at which printing starts and holds it within the sheet. CheckValue
 * does the range work for both edits; it runs when an edit loses the focus and again in done, so
 * the dialog closes with two checked numbers. Text that is no whole number travels as an exception
 * from WholeNumberOf to those two callers, which show it as a message.
 */
#include "reportframework/screens/starting_label_form.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/number_texts.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The edit's whole number; other text is the conversion error.
int WholeNumberOf(const QLineEdit* edit) {
  const std::string text = ToLatin1(edit->text());
  int64_t value = 0;
  // Parsing into 64 bits lets the range test see large numbers: 3000000000 parses, is above
  // 2147483647 and is refused, where a plain cast would have changed its value.
  if (!TryParseInteger(text, value) || value < INT32_MIN || value > INT32_MAX)
    throw std::invalid_argument("'" + text + "' is not a valid integer value");
  return static_cast<int>(value);
}

}  // namespace

// Both counts must be at least 1, since CheckValue accepts nothing below 1 or above the count. The
// edits start at 1, so OK can be pressed at once.
TQorStartingLabelForm::TQorStartingLabelForm(int rows, int columns, QWidget* parent)
    : QDialog(parent), FRows(rows), FColumns(columns) {
  setObjectName(QStringLiteral("QorStartingLabelForm"));
  setWindowTitle(QStringLiteral("Starting Label"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  edtRowNbr = new QLineEdit(QStringLiteral("1"), this);
  edtRowNbr->setObjectName(QStringLiteral("edtRowNbr"));
  edtColumnNbr = new QLineEdit(QStringLiteral("1"), this);
  edtColumnNbr->setObjectName(QStringLiteral("edtColumnNbr"));
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  auto* values = new QFormLayout;
  values->addRow(QStringLiteral("Row Number:"), edtRowNbr);
  values->addRow(QStringLiteral("Column Number:"), edtColumnNbr);
  layout->addLayout(values);
  for (const char* line : {"Enter the position you wish the first page", "of the labels to print at.  Note, the labels",
                           "will print from top to bottom not left to right."})
    layout->addWidget(new QLabel(QString::fromLatin1(line), this));
  layout->addWidget(btnOK, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (QLineEdit* edit : {edtRowNbr, edtColumnNbr}) edit->installEventFilter(this);
  edtRowNbr->setFocus();
}

// Throws std::invalid_argument while the edit holds no whole number. The range is left to
// CheckValue.
int TQorStartingLabelForm::Row() const {
  return WholeNumberOf(edtRowNbr);
}

int TQorStartingLabelForm::Column() const {
  return WholeNumberOf(edtColumnNbr);
}

// With 10 rows, an entry of 12 becomes "10" and one of 0 becomes "1", each with a message and a
// false result. Text that is no number throws before the edit is touched, so the user finds it
// unchanged.
bool TQorStartingLabelForm::CheckValue(QLineEdit* edit) {
  const bool row = edit == edtRowNbr;
  const char* name = row ? "Row Number" : "Column Number";
  const int maximum = row ? FRows : FColumns;
  const int value = row ? Row() : Column();
  std::string message;
  if (value <= 0) {
    edit->setText(QStringLiteral("1"));
    message = std::string(name) + " may not be less than one";
  } else if (value > maximum) {
    edit->setText(QString::number(maximum));
    message = std::string(name) + " may not be greater than " + std::to_string(maximum);
  }
  if (message.empty()) return true;
  MsgDlg(message, mtError, TMsgDlgButtons{mbOK}, 0);
  return false;
}

bool TQorStartingLabelForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == edtRowNbr || watched == edtColumnNbr)) {
    // The error is caught here because exceptions must not pass through Qt's event handling.
    try {
      CheckValue(static_cast<QLineEdit*>(watched));
    } catch (const std::exception& error) {
      MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// accept and reject both end here, so leaving with Escape is checked as well. After a correction
// the dialog stays open with the new value in view, and a second OK closes it.
void TQorStartingLabelForm::done(int result) {
  try {
    // The column is not looked at until the row passes, so the user gets one message at a time.
    if (!CheckValue(edtRowNbr) || !CheckValue(edtColumnNbr)) return;
  } catch (const std::exception& error) {
    MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  QDialog::done(result);
}

// row and column are pure outputs; their values on entry are not shown in the dialog. Reading them
// after exec is possible because done lets the dialog close with valid numbers alone.
void ShowStartingLabelForm(int rows, int columns, int& row, int& column) {
  TQorStartingLabelForm form(rows, columns, QApplication::activeWindow());
  form.exec();
  row = form.Row();
  column = form.Column();
}
