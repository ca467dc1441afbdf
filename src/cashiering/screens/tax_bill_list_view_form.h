#pragma once

#include "framework/screens/list_view.h"

class QLabel;
class QLineEdit;
class TQORMaskEdit;
class QPushButton;
class QTreeWidgetItem;
class TVNSTaxpayerHeaderframe;

// The list part of the Tax Bills screen: the selected bill's header above
// the found bills, and below them the pay-list and print commands and the
// goto edit (made hidden), whose mask follows the sort column.
class TQVTaxBillListViewForm : public TVNSListViewForm {
  Q_OBJECT

 public:
  explicit TQVTaxBillListViewForm(QWidget* owner = nullptr);

  // The column captions; the name column's follows the name-search option.
  void RefreshColumnHeadings();
  // The goto edit takes the partial parcel-number mask for the parcel,
  // period and amount columns, 40 free characters for the name and address.
  void SetSortColumn(int column);
  // The item's parcel, period, address and name in the header, with the
  // parcel's alert marker.
  void displayTBIllData(const QTreeWidgetItem* item);

  TVNSTaxpayerHeaderframe* frameHeader;
  QPushButton* btnStartPayList;
  QPushButton* btnPILTPayList;
  QPushButton* btnPrint;
  QLabel* lblGoto;
  TQORMaskEdit* edtGoto;
  QPushButton* btnGo;
};
