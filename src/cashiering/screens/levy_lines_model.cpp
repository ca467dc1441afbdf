/*
 * Shows the lines of one pay-list entry as a grid whose edits are held back from the lines. Load
 * fills two parallel vectors, pointers to the lines and a working copy of their payments, and
 * index i in both is grid row i. An edit runs from setData through SetRowPay into the working
 * copy; Apply copies that to the lines and Revert refills it from them. The model doesn't own the
 * lines, so Load has to be called again before they go away.
 */
#include "cashiering/screens/levy_lines_model.h"

#include "ground/values/money_texts.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "taxrules/rules/payments/tax_receipt_payment_details.h"

TLevyLinesModel::TLevyLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

void TLevyLinesModel::Load(TTaxReceiptPayment* entry) {
  beginResetModel();
  FEntry = entry;
  FLines.clear();
  FPays.clear();
  for (int i = 0; entry && i < entry->Details().Count(); ++i) {
    TTaxReceiptPaymentDetail* line = entry->Details().GetTaxReceiptPaymentDetail(i);
    // Because of this skip a row number isn't the line's index in Details(); Line(row) is the way
    // back to the line.
    if (line->IsAdminFee()) continue;
    FLines.push_back(line);
    FPays.push_back(line->ThisPay);
  }
  endResetModel();
}

std::string TLevyLinesModel::SetRowPay(int row, Currency value) {
  const Currency balance = Line(row).LoadedPay;
  std::string refusal;
  // With a balance of 100.00 and an entry base pay of 250.00, 120.00 is refused as above the
  // balance and -300.00 as below -250.00, while -250.00 passes.
  if (value > balance) {
    refusal = "Base payment cannot exceed base balance.";
  } else if (FEntry && value < -FEntry->GetBasePay()) {
    refusal = "Negative amount cannot exceed total payment.";
  }
  // A refusal doesn't bring back the previous amount but puts in the full balance, so the cell is
  // redrawn and the callback runs in both cases.
  FPays[static_cast<size_t>(row)] = refusal.empty() ? value : balance;
  emit dataChanged(index(row, BasePayColumn), index(row, BasePayColumn));
  if (OnRowPayChanged) OnRowPayChanged(refusal);
  return refusal;
}

bool TLevyLinesModel::RowsModified() const {
  for (size_t i = 0; i < FLines.size(); ++i)
    if (FPays[i] != FLines[i]->ThisPay) return true;
  return false;
}

void TLevyLinesModel::Apply() {
  for (size_t i = 0; i < FLines.size(); ++i) FLines[i]->ThisPay = FPays[i];
}

void TLevyLinesModel::Revert() {
  for (size_t i = 0; i < FLines.size(); ++i) FPays[i] = FLines[i]->ThisPay;
  // Without rows the last index would be row -1, hence the test.
  if (!FLines.empty()) emit dataChanged(index(0, BasePayColumn), index(rowCount() - 1, BasePayColumn));
}

std::string TLevyLinesModel::BasePayList(Currency& sum) const {
  // Tax ids 12 and 15 paying 100 and 25.5 give "/12=100.00/15=25.50/" and a sum of 125.50; without
  // rows the list is a lone "/".
  std::string list = "/";
  sum = Currency();
  for (size_t i = 0; i < FLines.size(); ++i) {
    list += std::to_string(FLines[i]->TaxID) + "=" + FPays[i].ToFixed(2) + "/";
    sum += FPays[i];
  }
  return list;
}

int TLevyLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FLines.size());
}

int TLevyLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant TLevyLinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TTaxReceiptPaymentDetail& line = Line(index.row());
  if (role == Qt::TextAlignmentRole && (index.column() == 2 || index.column() == 3))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  // The editor starts from the plain two-decimal text, while the display goes through CurToString.
  if (role == Qt::EditRole && index.column() == BasePayColumn)
    return ToQString(FPays[static_cast<size_t>(index.row())].ToFixed(2));
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0: return ToQString(line.UITaxCode);
    case 1: return ToQString(line.Description);
    case 2: return ToQString(CurToString(line.LoadedPay));
    case 3: return ToQString(CurToString(FPays[static_cast<size_t>(index.row())]));
    default: return ToQString(line.SubjectToAdminFeeYN);
  }
}

QVariant TLevyLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const captions[] = {"Tax #", "Tax Description", "Levy Base Bal", "Levy Base Pymt",
                                         "Subject To AdminFee"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4) return {};
  return QString::fromLatin1(captions[section]);
}

Qt::ItemFlags TLevyLinesModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.column() == BasePayColumn) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TLevyLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != BasePayColumn) return false;
  // A text that is no amount changes nothing, never a payment of 0.
  Currency pay;
  if (!TryTypedNumberToCurrency(ToLatin1(value.toString()), false, pay)) return false;
  // A refused amount still answers true, because the row then holds the balance; the refusal
  // itself reaches the listener through OnRowPayChanged.
  SetRowPay(index.row(), pay);
  return true;
}
