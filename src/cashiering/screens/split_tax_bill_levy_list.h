#pragma once

#include <QTableWidget>

class QLineEdit;
class TQVTaxBill;

// The split's levy lines with the amount that moves to the child, typed in
// an edit that lies over the selected row's "Child Amount" cell.
class TQVSplitLevyList : public QTableWidget {
 public:
  enum Column { slcTaxCode, slcDescription, slcMillage, slcParent, slcRemaining, slcChild, slcCount };

  explicit TQVSplitLevyList(QWidget* parent = nullptr);

  // One row per levy line of the bill but the admin fee.
  void Load(TQVTaxBill& bill);
  // Sets the typed amount as the selected row's child amount; a refusal
  // shows the row's amount again, keeps the focus in the edit and is shown.
  bool ApplyAmount();
  // Puts the edit over the selected row's child cell, or hides it.
  void PlaceAmountEdit();

  QLineEdit* edtChildAmount;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void ShowRowAmount(int row);
  void RefitColumns();
  // After Tab, Enter, Up or Down in the edit.
  void LeaveAmountEdit(int key);

  TQVTaxBill* FBill = nullptr;
  bool FApplying = false;
};
