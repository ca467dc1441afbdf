#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/quick_search_form.h"

class QLineEdit;
class QPushButton;
class TQORMaskEdit;
class TQVPropertyAddressFrame;
class TParcelFilterOptions;
class TTblSyTempDataBusinessRules;
struct TMasterFileSearchCriteria;

// "Master File Quick Search": the parcel screen's criteria panel, the start
// of a parcel number, the start of an owner name and a property address.
// The last search is kept in the user options.
class TQVMasterFileQuickSearchForm : public TVNSQuickSearchForm, public IVNSFilterCriteria {
  Q_OBJECT

 public:
  explicit TQVMasterFileQuickSearchForm(QWidget* parent = nullptr);
  ~TQVMasterFileQuickSearchForm() override;

  // IVNSFilterCriteria: "1=1" when nothing is entered.
  void CreateSQL(std::string& sql) override;
  void ClearFilterParameters() override { SetParcelNbrtoFilter(""); }
  void SetFilterParameters(const IQorDefaultFilterParams& params) override {
    TVNSQuickSearchForm::SetFilterParameters(params);
  }
  std::string GetFilterParameter(const std::string& name) override {
    return TVNSQuickSearchForm::GetFilterParameter(name);
  }
  std::string CreateEnglishSQL() const;
  std::string CreateCurrentFilter() const;

  // The published ParcelNbr.
  std::string GetParcelNbr() const { return FParcelNbr; }
  // The typed part of the parcel box; empty for the blank mask.
  std::string TypedParcelNbr() const;
  void SetParcelNbrtoFilter(std::string value);
  // The parcel screen filters with the criteria, the focus staying put.
  void FilterWithoutFocus();
  void UpdateParcelNbrEditMask();
  void ClearControls();
  // 1 leaves retired property classes out.
  void SetExcludeRetired(int value) { FExcludeRetired = value; }
  int ExcludeRetired() const { return FExcludeRetired; }
  bool Changed() const { return FChanged; }
  bool ParamsChanged() const { return FParamsChanged; }

  void btnMyLastParnoClick();
  // The parcel filter over the last advanced choice; on OK its WHERE is the
  // screen's filter and the boxes are emptied.
  void btnAdvancedClick();
  // The advanced filter's options of a parcel search.
  static TParcelFilterOptions AdvancedFilterOptions(bool excludeRetired);
  const TPropTable& PropTable() const override;

  TQORMaskEdit* edtParcelNbr;
  QLineEdit* edtOwnerName;
  TQVPropertyAddressFrame* frameAddress;
  QPushButton* btnMyLastParno;

 protected:
  void btnSearchClick() override;

 private:
  TMasterFileSearchCriteria Criteria() const;
  void MarkChanged();
  void StoreLastSearch() const;

  std::string FParcelNbr;
  int FExcludeRetired = 0;
  bool FChanged = false;
  bool FParamsChanged = false;
  // The advanced filter's last lines and its key lists.
  TStringList shFilters;
  std::unique_ptr<TTblSyTempDataBusinessRules> FKeyLists;
};
