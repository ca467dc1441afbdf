#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/screens/business_rollup_form.h"
#include "framework/screens/vns_main_form_interfaces.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"

class QComboBox;
class QPushButton;
class QStackedWidget;
class IQorDefaultFilterParams;
class TQVTaxBillListViewForm;
class TQVTaxBillParcelOwnerView;
class TQVTaxBillParcelOwnerViewService;
class TQVTaxBillViewFrame;
class TQVTaxLevyDetailFrame;
class TVNSTaxpayerHeaderframe;

// "Tax Bills": pages of found bills, the selected one below on two pages
// (values; levies), and the commands that edit, pay and start pay lists.
// The main window hands itself over, switches its views and opens it for
// one bill or with a parcel and period.
class TQVTaxBillViewForm : public TQORBusinessRollupForm,
                           public IVNSMainFormClient,
                           public IVNSViewClickForm,
                           public IQVTaxBillFocusForm,
                           public IQORParamsForm,
                           public IQVSelectedTaxBillForm {
 public:
  // Asks the screen to open the parcel screen of the selected bill.
  static constexpr int OpenParcelMessage = 1024 + 119;

  explicit TQVTaxBillViewForm(QWidget* owner = nullptr);
  ~TQVTaxBillViewForm() override;

  std::string QSFormClassName() const override { return "TQVTaxBillQuickSearchForm"; }
  virtual void SetupBusinessObjects();
  // View 2 (the bill's receipts) is not for users who hold the public right only.
  static bool ViewPermits(int viewIndex);

  void InitializeFilter() override;
  void ReloadDataIntoObjects() override { DoFilter(); }
  void DisplayItemInList(QTreeWidgetItem* item) override;
  void DisplayDataBind() override;
  void DisplayDataEmpty() override;
  void EnableControls(bool editing) override;
  void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) override;
  int InferColumnOrder(const std::string& filter) override;
  void SavePosition() override;
  void SaveTopItemKeyValue(QTreeWidgetItem* item) override;
  void GotoSavedPosition() override;
  void SetFilter(const std::string& filter) override;
  void FillList() override;
  void ClearListForNewCriteria() override;
  void ReloadAfterToolWindowUpdate() override;
  void InternalApplyUpdates() override {}
  void InternalCancelUpdates() override {}

  // The quick search shows all bills and takes the parameters.
  void SetFilterParameters(const IQorDefaultFilterParams& params);
  // Filters the screen to the bill's parcel and period; nothing for an
  // unknown key.
  void SetBillToFilter(int taxBillId) override;
  // 0 the bill's values, 1 its levies, 2 its receipts; -1 its parcel, -2
  // its denials, -3 nothing; other negative views a new Tax Bills screen.
  void ViewClick(int view);
  // The bill's values.
  void ViewClick() override { ViewClick(0); }
  const TQVTaxBillParcelOwnerView* GetSelectedTaxBill() const override;
  TQVTaxBillListViewForm* BillListForm() const;
  void UpdateButtons();
  // The bills of that status (1 paid, 2 balance due, 7 all), chosen in
  // either status box; both show it.
  void StatusChosen(int status);

  void btnPayClick();
  // The payoff calculator, which reads the selected bill.
  void btnEditClick();
  void btnSplitClick();
  void btnRenzonesClick();
  void btnNewBillClick();
  void btnPayoffCalcClick();
  // The fee tool over the selected bill, the list reloaded afterwards.
  void actManageFeesExecute();
  // pilt: "PILT Pay List", else "S&tart Pay List".
  void btnStartPayListorBatchClick(bool pilt);

  // IVNSMainFormClient, IVNSViewClickForm, IQORParamsForm.
  IVNSMainForm* GetVNSMainForm() const override { return FVNSMainForm; }
  void SetVNSMainForm(IVNSMainForm* mainForm) override;
  void DoViewClick(IVNSMainForm& mainForm, int viewIndex) override;
  bool ViewPermitted(int viewIndex) const override { return ViewPermits(viewIndex); }
  void SetQORParams(const QORStringParams& params) override;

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
  QComboBox* cbFilter;
  // Under the list while it shows: the status of the bills found, with a
  // word on what an empty list leaves out.
  QLabel* lblNoBillsFound;
  QComboBox* cbListStatus;

 protected:
  void FormShow() override;
  void TakeOverListForm(QWidget& listForm) override;
  void BeforeCollapseFromList() override;
  void BeforeCollapseByUser() override;
  bool event(QEvent* event) override;

 private:
  void LoadActivePage();
  // Both status boxes show the quick search's status.
  void ShowStatusChoice();
  // The list's status row, shown with the list.
  void CreateListStatusRow();
  // An empty list of one status says how many bills the other holds.
  void UpdateNoBillsFoundHint();
  // The parcel of the selected bill, else the one typed in the quick search.
  std::string ParcelNbrForViews() const;
  bool FOwnerNames = false;
  int32_t FSavedTaxBillID = -1;
  IVNSMainForm* FVNSMainForm = nullptr;
};
