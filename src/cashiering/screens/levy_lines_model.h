#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "ground/values/currency.h"

class TTaxReceiptPayment;
class TTaxReceiptPaymentDetail;

// The levy lines of a pay-list entry (admin-fee lines left out) as grid rows:
// "Tax #", "Tax Description", "Levy Base Bal", "Levy Base Pymt" and
// "Subject To AdminFee". Only the base payment is edited; the edits stay in
// the rows until Apply writes them to the lines.
class TLevyLinesModel : public QAbstractTableModel {
 public:
  static constexpr int BasePayColumn = 3;

  explicit TLevyLinesModel(QObject* parent = nullptr);

  // Rebuilds the rows from the entry's lines; null empties the grid.
  void Load(TTaxReceiptPayment* entry);
  Currency RowPay(int row) const { return FPays.at(static_cast<size_t>(row)); }
  TTaxReceiptPaymentDetail& Line(int row) const { return *FLines.at(static_cast<size_t>(row)); }
  // Validates and stores a row's base payment. A value above the base
  // balance, or below minus the entry's base pay, is refused: the row takes
  // the base balance and the refusal's message is answered (else empty).
  std::string SetRowPay(int row, Currency value);
  // Some row differs from its line's payment.
  bool RowsModified() const;
  // Every row's payment written to its line.
  void Apply();
  // Every row back to its line's payment.
  void Revert();
  // "/taxid=pay/..." over the rows with two decimals and "." always, and
  // their sum.
  std::string BasePayList(Currency& sum) const;

  // Called after a row's payment changed (also when refused).
  std::function<void(const std::string& refusal)> OnRowPayChanged;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  TTaxReceiptPayment* FEntry = nullptr;
  std::vector<TTaxReceiptPaymentDetail*> FLines;
  std::vector<Currency> FPays;
};
