#pragma once

#include <memory>
#include <string>

#include "framework/screens/vns_business_rollup_forms.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

class QPushButton;
class QStackedWidget;
class QTabWidget;
class TCustomModels;
class TQVTaxLevyDefinitionsView;
class TQVTaxRollSetUpListViewForm;
class TQVTaxRollSetUpPages;
class TQVTaxRollSetUpQuickSearchForm;
class TTaxPeriodUnit;
class TTaxUnitControlBO;

// "Tax Roll Setup": the control rows of the tax periods (one per period and
// tax unit or village) in a list, the selected one below in view 0 (its six
// pages) or view 1 (the levies of its period).
class TQVTaxRollSetUpForm : public TQVBusinessRollupForm {
 public:
  enum TView { ViewGeneralInfo = 0, ViewLevies = 1 };

  explicit TQVTaxRollSetUpForm(QWidget* owner = nullptr);
  ~TQVTaxRollSetUpForm() override;

  // The right QV_Tax_Roll_Setup, and not a public-only user.
  static bool Permits();
  std::string QSFormClassName() const override { return "TQVTaxRollSetUpQuickSearchForm"; }

  void SetupBusinessObjects();
  void InitializeFilter() override;
  void ReloadDataIntoObjects() override;
  void SetQuickSearchForm(TQORQuickSearchForm* form) override;
  bool AddDatatoList() override;
  // Keeps a copy of the quick search's holder and shows the row again.
  void SetTaxUnitVillageToFilter(const TVNSTaxUnitVillage& holder);
  void DisplayItemInList(QTreeWidgetItem* item) override;
  void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) override;
  void DisplayDataBind() override;
  void DisplayDetail() override;
  void DisplayDataEmpty() override;
  void SavePosition() override;
  void GotoSavedPosition() override;
  void UpdateData() override;
  void BeforeSave() override;
  void AfterSave() override;
  void InternalApplyUpdates() override;
  void InternalCancelUpdates() override;
  void EnableControls(bool editing) override;
  void ReloadAfterToolWindowUpdate() override;
  void BeforeCollapseFromList() override;

  // 0 the control row's pages, 1 its levies.
  void ViewClick(int view);
  int CurrentView() const { return FView; }
  // The Edit button by the rules of the view and page (-1: the current ones).
  void EnableEditButton(bool enable, int view = -1, int page = -1);

  // The commands of the footer.
  void btnNewClick();
  void btnEditClick();
  void btnSaveClick();
  void btnCancelClick();
  void btnDeleteClick();
  void CloneMessageToALLTUC(const std::string& messageType);
  void CloneGLAcntsToALLTUC();
  void CloneTaxRollDateToALLTUC();

  // The row shown (the new one while adding); null when none.
  TTaxPeriodUnit* CurrentRow() const;
  TQVTaxRollSetUpQuickSearchForm* QuickSearch() const;
  TQVTaxRollSetUpListViewForm* SetUpListForm() const;

  QStackedWidget* pgcViews;
  TQVTaxRollSetUpPages* pages;
  TQVTaxLevyDefinitionsView* levies;
  QPushButton* btnNew;
  QPushButton* btnEdit;
  QPushButton* btnSave;
  QPushButton* btnCancel;
  QPushButton* btnDelete;
  QPushButton* btnFirstLevy;
  QPushButton* btnPriorLevy;
  QPushButton* btnNextLevy;
  QPushButton* btnLastLevy;

 protected:
  void FormShow() override;
  void TakeOverListForm(QWidget& listForm) override;
  // Escape while editing presses Cancel.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LoadTaxUnitControl();
  // Refuses a page change while editing; otherwise the Edit button follows the page.
  void GuardPageChanges(QTabWidget* pageControl, int view);
  bool PageChangePermitted();
  void SaveTaxUnitControl();
  void ReloadAtPosition();
  void UpdateFooterButtons();
  void EndEdit();

  TVNSTaxUnitVillage FUnitVillage;
  TVNSTaxUnitVillage FNewUnitVillage;
  std::string FNewPeriod;
  std::unique_ptr<TCustomModels> FNewUnitControls;
  TTaxUnitControlBO* FNewUnitControl = nullptr;
  std::string FSavedPeriod, FSavedUnitVillageCode;
  int FSavedYear = 0;
  int FView = ViewGeneralInfo;
};
