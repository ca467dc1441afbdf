#pragma once

#include <string>

#include "framework/screens/grid_utils.h"
#include "framework/screens/list_view.h"

class QMenu;
class QStandardItemModel;
class TCustomModel;
class TParcel;
class TQVParcelValuePanel;
class TQorBandedTableView;
class TVNSTaxpayerHeaderframe;

// The columns of the parcel list grid: how a parcel fills a record, which
// column sorts by which field, which columns show by default.
class TQVMPRListViewExec {
 public:
  enum TColumn { Data, ParcelNbr, OwnerName, OwnerAddr, PropAddr, TBillName, ColumnCount };

  explicit TQVMPRListViewExec(TQorBandedTableView* view) : FView(view) {}

  // Record `index`: column 0 keeps the row object, the others its texts.
  void DevExDisplayItem(TParcel& parcel, int index) const;
  // The ORDER BY field and key property of a column; the message is always
  // emptied. Column 0 leaves both as they were; column 3 empties both.
  static void FieldAndPropertyForColumn(int column, std::string& field, std::string& message,
                                        std::string& keyProperty);
  // Parcel Number, Owner Name and Property Address shown, the rest hidden.
  void SetDefaultListViewColumnHeadings() const;

 private:
  TQorBandedTableView* FView;
};

// The parcel screen's list: the taxpayer header, the grid of parcels and the
// selected parcel's values. The widths and visibility of the columns are
// kept in the user option file.
class TQVMPRListViewForm : public TVNSDevExListViewForm {
  Q_OBJECT

 public:
  // The option file section's prefix.
  static constexpr const char* GridSection = "QVMPRListViewForm";

  explicit TQVMPRListViewForm(QWidget* owner = nullptr);
  ~TQVMPRListViewForm() override;

  void DisplayParcelDetail(TParcel* parcel);
  void ClearParcelDetail();
  // The default headings, then the stored widths and visibility.
  void SetListViewColumnHeadings();
  void ResetGridtoDefault1Click();
  TQVMPRListViewExec& Exec() { return FExec; }

  TVNSTaxpayerHeaderframe* frameTaxPayerHeader;
  TQVParcelValuePanel* pnlValues;
  QMenu* pmGrid;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void KeepMinimumWidth(int column, int width);

  QStandardItemModel* FModel;
  TQVMPRListViewExec FExec;
  TQorDevExGridUtils FGridUtils;
};
