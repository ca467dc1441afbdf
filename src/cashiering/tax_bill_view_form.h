#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/framework/business_rollup_form.h"

class QComboBox;
class QPushButton;
class QStackedWidget;
class TQVTaxBillParcelOwnerView;
class TQVTaxBillParcelOwnerViewService;
class TQVTaxBillViewFrame;
class TQVTaxLevyDetailFrame;
class TVNSTaxpayerHeaderframe;

// "Tax Bills": pages of found bills, the selected one below on two pages
// (values; levies), and the commands that edit, pay and start pay lists.
class TQVTaxBillViewForm : public TQORBusinessRollupForm {
 public:
  explicit TQVTaxBillViewForm(QWidget* owner = nullptr);
  ~TQVTaxBillViewForm() override;

  std::string QSFormClassName() const { return "TQVTaxBillQuickSearchForm"; }
  virtual void SetupBusinessObjects();

  void InitializeFilter() override;
  void ReloadDataIntoObjects() override { DoFilter(); }
  void DisplayItemInList(QTreeWidgetItem* item) override;
  void DisplayDataBind() override;
  void DisplayDataEmpty() override;
  void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) override;
  int InferColumnOrder(const std::string& filter) override;
  void SavePosition() override;
  void GotoSavedPosition() override;
  void InternalApplyUpdates() override {}
  void InternalCancelUpdates() override {}

  // Filters the screen to the bill's parcel and period; nothing for an
  // unknown key.
  void SetBillToFilter(int32_t taxBillId);
  // 0 the bill's values, 1 its levies.
  void ViewClick(int view);
  const TQVTaxBillParcelOwnerView* GetSelectedTaxBill() const;
  void UpdateButtons();

  void btnPayClick();
  // pilt: "PILT Pay List", else "S&tart Pay List".
  void btnStartPayListorBatchClick(bool pilt);

  TVNSTaxpayerHeaderframe* frameHeader;
  QStackedWidget* pgcTaxBills;
  QWidget* tsTaxBillDetail;
  TQVTaxBillViewFrame* frameBill;
  TQVTaxLevyDetailFrame* frameLevyDetail;
  QPushButton* btnEdit;
  QPushButton* btnSplit;
  QPushButton* btnPay;
  QPushButton* btnNewBill;
  QPushButton* btnRenzones;
  QPushButton* btnPayoffCalc;
  QPushButton* btnManageFees;
  QPushButton* btnStartPayList;
  QPushButton* btnPILTPayList;
  QPushButton* btnPrint;
  QComboBox* cbFilter;

 private:
  void LoadActivePage();
  bool FOwnerNames = false;
  int32_t FSavedTaxBillID = -1;
};

