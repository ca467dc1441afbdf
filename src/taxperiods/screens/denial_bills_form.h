#pragma once

#include <memory>
#include <string>

#include "framework/screens/vns_business_rollup_forms.h"
#include "framework/screens/vns_main_form_interfaces.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TCustomQvTaxbillParcelOwner;
class TCustomWgTaxbillsDenialsTotal;
class TVNSManagePADenialGeneralFrame;
class TVNSManagePADenialTaxBillsSummaryFrame;
class TVNSManagePAListViewForm;
class TVNSManagePAQuickSearchForm;
class TWGDenialBill;

// "Manage Denial Tax Bills": the denial bills in a list filtered by parcel,
// owner, denial year and status; the selected bill below, read-only, on its
// general and tax period summary pages.
class TVNSManagePAForm : public TQVBusinessRollupForm, public IQORParamsForm, public IQVSelectedTaxBillForm {
 public:
  enum TView { ViewGeneral = 0, ViewSummary = 1 };

  explicit TVNSManagePAForm(QWidget* owner = nullptr);
  ~TVNSManagePAForm() override;

  std::string QSFormClassName() const override { return "TVNSManagePAQuickSearchForm"; }
  // "parcelnbr" lists the denials of that parcel.
  void SetQORParams(const QORStringParams& params) override;
  void SetParcelToFilter(const std::string& parcelNbr);

  void SetupBusinessObjects();
  void InitializeFilter() override;
  void ReloadDataIntoObjects() override;
  void DisplayItemInList(QTreeWidgetItem* item) override;
  void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) override;
  void DisplayDataBind() override;
  void DisplayDetail() override;
  void DisplayDataEmpty() override;
  void EnableControls(bool editing) override;
  void InternalApplyUpdates() override {}
  void InternalCancelUpdates() override {}

  // 0 general, 1 summary; through the main window -1 the parcel's tax bills,
  // -2 the parcel, -3 its receipts.
  void ViewClick(int view, IVNSMainForm* mainForm = nullptr);
  void DoViewClick(IVNSMainForm& mainForm, int viewIndex) override { ViewClick(viewIndex, &mainForm); }
  // Raises EAssertionFailed "Page out of range" outside the pages.
  int SelectView(int index);
  // The wizard for a new bill, or over the bill shown; the list is read again afterwards.
  void btnNewClick();
  void btnEditDQClick();
  // The delete tool over the bill shown; the list is read again after a deletion.
  void btnDeleteClick();
  // The status chosen refilters the list without taking the focus.
  void cbFilterSelect();

  // The selected bill read anew as a QV_TAXBILL_PARCEL_OWNERS row (kept until
  // the next call); nullptr without a selected row. Raises EAssertionFailed
  // "Tax bill deleted unexpectedly" for a bill gone since the list was read.
  const TCustomQvTaxbillParcelOwner* GetSelectedTaxBill() const override;

  // The selected list row and the bill shown; null when none.
  const TCustomWgTaxbillsDenialsTotal* CurrentListRow() const;
  TWGDenialBill* CurrentBill() const;
  TVNSManagePAQuickSearchForm* DenialQuickSearch() const;
  TVNSManagePAListViewForm* DenialListForm() const;

  QPushButton* btnEditDQ;
  QPushButton* btnNew;
  QPushButton* btnDelete;
  QComboBox* cbFilter;
  QLabel* lblParcelNbr;
  QLabel* lblOwnerName;
  QLabel* lblDenialDate;
  QLabel* lblDenialYear;
  QStackedWidget* pcPA;
  TVNSManagePADenialGeneralFrame* frameGeneral;
  TVNSManagePADenialTaxBillsSummaryFrame* frameSummary;

 protected:
  void FormShow() override;
  void TakeOverListForm(QWidget& listForm) override;
  void RolloutExpand() override;

 private:
  void SetupStatusCombo();
  void UpdateButtons();
  std::string FParcelToFilter;
  mutable std::unique_ptr<TCustomQvTaxbillParcelOwner> FSelectedTaxBill;
};
