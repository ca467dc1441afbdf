#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/screens/vns_business_rollup_forms.h"

class QComboBox;
class QLabel;
class QPushButton;
class TParcel;
class TQVMasterFileFrame;
class TQVMasterFileQuickSearchForm;
class TQVMPRListViewForm;
class TVNSParcelViewService;
class TVNSTaxpayerHeaderframe;

// "Parcel Master": pages of parcels in the roll-out, the selected parcel's
// detail pages below (switched by the main window's views), the taxpayer
// header, the status filter and the Edit, Manage Notes and Print buttons.
// It hands a parcel to the tax-bill and denial screens.
class TQVMasterFileForm : public TVNSDevExBusinessRollupForm, public IQORParamsForm, public IVNSMasterParcelForm {
  Q_OBJECT

 public:
  explicit TQVMasterFileForm(QWidget* owner = nullptr);
  ~TQVMasterFileForm() override;

  std::string QSFormClassName() const override { return "TQVMasterFileQuickSearchForm"; }
  virtual void SetupBusinessObjects();

  // IVNSMasterParcelForm: 0 and up a detail page; -1 the parcel's tax bills,
  // -2 its denials.
  void ViewClick(int index) override;
  // 0 the district statistics graph, 1 the tax-bill statistics graph, each
  // on the whole form: no list, header, navigation or top buttons.
  void GraphSelected(int index) override;
  bool GraphShown() const { return FGraphShown; }
  std::string GetSelectedParcel() const override;
  int GetListViewCount() const override;
  void SetListViewIndex(int index) override;

  // The list filtered to the one parcel, its number in the quick search.
  void FilterForParcel(const std::string& parcelNbr);
  void SetInFilter(bool value);
  bool InFilter() const { return FInFilter; }
  // The filter's readable lines and NAME=VALUE lines; the lines set the status combo.
  void SetCurrentFilter(const std::string& english, const std::string& lines);
  const std::string& CurrentFilter() const { return FCurrentFilter; }
  // The WHERE text the list was last read with.
  const std::string& CurrentWhere() const { return Filter; }
  // The parcel of the selected row; null without one.
  TParcel* SelectedParcel() const;
  TVNSParcelViewService* ParcelViewService() const;
  TQVMPRListViewForm* ParcelListForm() const;
  // The linked quick search; null without one.
  TQVMasterFileQuickSearchForm* ParcelQuickSearch() const;
  // Edit, Manage Notes and Print by the page showing and the user's rights.
  void UpdateButtons();

  void DoViewClick(IVNSMainForm& mainForm, int viewIndex) override { ViewClick(viewIndex); }
  void SetQORParams(const QORStringParams& params) override;

  // Framework hooks.
  int InferColumnOrder(const std::string& filter) override;
  void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties,
                                 std::string& message) override;
  void InitializeFilter() override;
  void ReloadDataIntoObjects() override { DoFilter(); }
  void DisplayDataBind() override;
  void DisplayDataEmpty() override;
  void EnableControls(bool editing) override;
  // The edit-mode look of the roll-out, the top buttons and the showing
  // detail page when it is Assessment, Notes or Deeds; the other pages keep
  // their own look (the General page only shows, Images keeps its own mode).
  void EnableDetailControls(bool editing) override;
  void ListOnFocusedRecordChanged() override;
  void InternalOnAfterlistformAssigned(QWidget& listForm) override;
  void SavePosition() override;
  void GotoSavedPosition() override;
  void SaveTopItemKeyValue() override;
  void ReloadAfterToolWindowUpdate() override;
  // The storage updates of the levy exemptions being edited or of the Images page.
  void InternalApplyUpdates() override;
  void InternalCancelUpdates() override;

  TVNSTaxpayerHeaderframe* frameTaxPayerHeader;
  QWidget* pnlTopButtons;
  QPushButton* btnEdit;
  QPushButton* btnEdit2;
  QPushButton* btnPrint;
  QLabel* lblFilter;
  QComboBox* cbFilter;
  TQVMasterFileFrame* frameMasterFile;

 protected:
  void FormShow() override;
  void BeforeCollapseFromList() override;
  void BeforeCollapseByUser() override { BeforeCollapseFromList(); }

 private:
  void btnPrintClick();
  // Edit, Save and Cancel of the Images page.
  void btnEditClick();
  void ImagesSaveClick();
  void ImagesCancelClick();
  // The notes form of the selected parcel, on the note of that RECORDID (0
  // none); the screen is read again when notes changed.
  void EditNotes(int32_t recordID);
  void ParentParcelLink(const std::string& parcelNbr);
  void ChildParcelLink(const std::string& parcelNbr);
  void ShowDetailOf(TParcel* parcel);
  void ShowTentativeValuesText();
  // The list, header, navigation and top buttons back after a graph.
  void LeaveGraphLayout();

  std::string FCurrentFilter;
  // The key property of the sort column last chosen.
  std::string FKeyProperty;
  int32_t FSavedUniqueid = -1;
  bool FInFilter = false;
  bool FGraphShown = false;
  bool FRolloutShownBeforeGraph = true;
};
