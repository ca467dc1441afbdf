/*
 * Lists the bill's tax lines with their parent, remaining and child amounts, and lets the clerk
 * change the child amount. The table's cells are read-only; a single line edit floats over the
 * child cell of the current row and moves with selection, scrolling and resizing. A changed amount
 * goes through ApplyAmount to the bill, and the row is then rewritten from what the bill holds.
 * The edit's modified flag decides whether there is anything to apply.
 */
#include "cashiering/screens/split_tax_bill_levy_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdio>

#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/money_texts.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "ui/controls/currency_text.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/latin1_text.h"

namespace {

QString SplitListMoney(Currency amount) { return ToQString(CurToString(amount)); }

QString SplitListMillage(double rate) {
  char text[32];
  // Five decimals throughout, so 12.5 reads 12.50000; snprintf cuts a longer text to the buffer.
  std::snprintf(text, sizeof text, "%.5f", rate);
  return QString::fromLatin1(text);
}

}  // namespace

TQVSplitLevyList::TQVSplitLevyList(QWidget* parent) : QTableWidget(0, slcCount, parent) {
  setHorizontalHeaderLabels({"Tax #", "Tax Description", "Millage", "Parent Amt", "Remaining Amt", "Child Amount"});
  verticalHeader()->setVisible(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the wizard's buttons.
  setTabKeyNavigation(false);
  setAlternatingRowColors(true);
  const TQorSetControlColors colours;
  QPalette rows = palette();
  rows.setColor(QPalette::Base, colours.EvenRowColor);
  rows.setColor(QPalette::AlternateBase, colours.OddRowColor);
  rows.setColor(QPalette::Text, Qt::black);
  setPalette(rows);
  // As a child of the viewport the edit shares the coordinates that visualRect gives and is
  // clipped with the cells.
  edtChildAmount = new QLineEdit(viewport());
  edtChildAmount->setObjectName("edtChildAmount");
  edtChildAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edtChildAmount->setFrame(false);
  edtChildAmount->setFont(font());
  edtChildAmount->hide();
  edtChildAmount->installEventFilter(this);
  connect(this, &QTableWidget::currentCellChanged, this, [this](int row) {
    ShowRowAmount(row);
    PlaceAmountEdit();
  });
}

// Rebuilds the rows and keeps the selection by position: with row 4 selected and three rows left,
// row 2 becomes current.
void TQVSplitLevyList::Load(TQVTaxBill& bill) {
  FBill = &bill;
  const int selected = std::max(currentRow(), 0);
  // Emptying and refilling the table would set off currentCellChanged on half-built rows. With
  // signals blocked, the amount edit has to be updated by hand at the end.
  const QSignalBlocker blocker(this);
  setRowCount(0);
  const TQVTaxBillDetails& details = bill.Details();
  for (int i = 0; i < details.Count(); ++i) {
    const TQVTaxBillDetail& line = *details.GetItem(i);
    // The fee has no row, so a row number is not an index into the bill's details. The tax id
    // stored in the items finds the line instead.
    if (line.IsAdminFee()) continue;
    const int row = rowCount();
    insertRow(row);
    const QString texts[slcCount] = {ToQString(line.GetUitaxcode()),
                                     ToQString(line.GetDescription()),
                                     SplitListMillage(line.GetMillagerate()),
                                     SplitListMoney(line.LevyBeforeEdit),
                                     SplitListMoney(line.GetLevycurrent()),
                                     SplitListMoney(line.GetSplitAmount())};
    for (int column = 0; column < slcCount; ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      if (column >= slcMillage) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      item->setData(Qt::UserRole, line.GetTaxid());
      setItem(row, column, item);
    }
  }
  RefitColumns();
  if (rowCount() > 0) setCurrentCell(std::min(selected, rowCount() - 1), slcTaxCode);
  ShowRowAmount(currentRow());
  PlaceAmountEdit();
}

void TQVSplitLevyList::RefitColumns() {
  resizeColumnsToContents();
  horizontalHeader()->setSectionResizeMode(slcDescription, QHeaderView::Stretch);
}

void TQVSplitLevyList::ShowRowAmount(int row) {
  // Setting the text also clears the edit's modified flag, so an amount shown from the table does
  // not count as typed.
  edtChildAmount->setText(row >= 0 && item(row, slcChild) ? item(row, slcChild)->text() : QString());
}

void TQVSplitLevyList::PlaceAmountEdit() {
  const int row = currentRow();
  QRect cell = row >= 0 ? visualRect(model()->index(row, slcChild)) : QRect();
  // A cell that is partly scrolled out hides the edit too, since it would otherwise stick out over
  // the edge.
  if (row < 0 || !cell.isValid() || !viewport()->rect().contains(cell)) {
    edtChildAmount->hide();
    return;
  }
  // Leaves the grid lines and padding free: a cell 100 wide at 400 gets an edit 90 wide at 405.
  edtChildAmount->setGeometry(cell.left() + 5, cell.top() + 1, cell.width() - 10, cell.height() - 1);
  edtChildAmount->show();
}

// Gives the typed amount to the bill and answers false when it is refused. With no bill, no row or
// a call already under way there is nothing to do, which counts as success.
bool TQVSplitLevyList::ApplyAmount() {
  const int row = currentRow();
  if (FBill == nullptr || row < 0 || FApplying) return true;
  const int32_t taxID = item(row, slcChild)->data(Qt::UserRole).toInt();
  const TQVTaxBillDetail& line = *FBill->Details().LineOfTaxID(taxID);
  // The message box below takes the focus from the edit; without this flag that FocusOut could
  // start a second attempt.
  FApplying = true;
  bool accepted = true;
  try {
    // The edit's own money reading: "($12.00)" is -12.
    FBill->EditSplit(taxID, MoneyTextToCurrency(ToLatin1(edtChildAmount->text())));
  } catch (const std::exception& error) {
    accepted = false;
    ShowRowAmount(row);
    edtChildAmount->setFocus();
    if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
  }
  if (accepted) {
    // The items are looked up afresh, because the bill's change report may have reloaded the list
    // during the edit. The texts come from the bill, not from what was typed.
    item(row, slcChild)->setText(SplitListMoney(line.GetSplitAmount()));
    item(row, slcRemaining)->setText(SplitListMoney(line.GetLevycurrent()));
    ShowRowAmount(row);
  }
  FApplying = false;
  return accepted;
}

void TQVSplitLevyList::LeaveAmountEdit(int key) {
  // After a refusal the row stays current and the edit keeps the focus.
  if (edtChildAmount->isModified() && !ApplyAmount()) return;
  edtChildAmount->setModified(false);
  const int row = currentRow();
  // At the first or last row there is nowhere to move, and the focus just returns to the list.
  if (key == Qt::Key_Up && row > 0) setCurrentCell(row - 1, slcTaxCode);
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) && row + 1 < rowCount())
    setCurrentCell(row + 1, slcTaxCode);
  setFocus();
}

bool TQVSplitLevyList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtChildAmount) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up ||
          key == Qt::Key_Down) {
        LeaveAmountEdit(key);
        // Consumed, so that Tab does not also leave the list and Enter does not reach the dialog.
        return true;
      }
    } else if (event->type() == QEvent::FocusOut && edtChildAmount->isModified() && !FApplying) {
      if (ApplyAmount()) edtChildAmount->setModified(false);
    }
  }
  return QTableWidget::eventFilter(watched, event);
}

void TQVSplitLevyList::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const QChar ch = text.size() == 1 ? text[0] : QChar();
  // Typing on a row starts a new amount with that character, replacing the old one. Other keys,
  // capital letters among them, stay with the table.
  if (currentRow() >= 0 && (ch == '.' || ch.isDigit() || (ch.isLetter() && ch.isLower()))) {
    edtChildAmount->show();
    edtChildAmount->setFocus();
    edtChildAmount->setText(text);
    // setText has just cleared the flag; without setting it here a single typed digit would not be
    // applied on leaving.
    edtChildAmount->setModified(true);
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void TQVSplitLevyList::mousePressEvent(QMouseEvent* event) {
  QApplication::processEvents();
  QTableWidget::mousePressEvent(event);
  // Runs after the base class has made the clicked row current, so the edit already sits on that
  // row.
  if (columnAt(event->position().toPoint().x()) == slcChild && currentRow() >= 0) edtChildAmount->setFocus();
}

void TQVSplitLevyList::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  PlaceAmountEdit();
}

// Scrolling moves the cells without changing the current row, so the edit has to be placed again
// or hidden.
void TQVSplitLevyList::scrollContentsBy(int dx, int dy) {
  QTableWidget::scrollContentsBy(dx, dy);
  PlaceAmountEdit();
}
