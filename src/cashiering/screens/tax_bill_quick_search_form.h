#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/quick_search_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TQORMaskEdit;
class TQVPropertyAddressFrame;
class TParcelFilterOptions;
class TQVTaxReceiptBatchForm;
class TTblSyTempDataBusinessRules;
struct TTaxBillSearchCriteria;

// The criteria panel beside the screens of found bills: parcel, tax period
// or year, owner or bill name, property address and a paid/unpaid status.
class TQVTaxBillQuickSearchForm : public TVNSQuickSearchForm {
 public:
  explicit TQVTaxBillQuickSearchForm(QWidget* parent = nullptr);
  ~TQVTaxBillQuickSearchForm() override;

  void CreateSQL(std::string& sql) override;
  // The related screen filters with the criteria; the pay list keeps its
  // place in the found bills, on the one after the bill selected.
  void FilterWithFocus();
  void SetShowStatus(int status) { FStatus = status; }
  int ShowStatus() const { return FStatus; }
  // Fills a status combo: "Paid" 1, "Balance Due" 2, "All Bills" 7; the
  // item at status - 1 is selected when there is one.
  void SetupStatusCombo(QComboBox* combo) const;
  void ClearControls();
  // The advanced filter's options of a tax-bill search.
  static TParcelFilterOptions AdvancedFilterOptions();
  // The system's partial parcel-number mask on the parcel edit.
  void UpdateParcelNbrEditMask();
  // "Owner as of Bill", or "TBill Name" when bills are searched by bill name.
  void UpdateOwnerNameLabel();
  void ClearFilterParameters() { ClearControls(); }
  bool Changed() const { return FChanged; }
  const std::string& WhereWithoutStatus() const { return FWhereWithoutStatus; }
  const std::string& NameAndAddress() const { return FNameAndAddress; }

  // The typed part of the parcel edit.
  std::string GetParcelNbr() const;
  void SetParcelNbr(std::string value);
  std::string GetTaxPeriod() const;
  void SetTaxPeriod(std::string value);
  std::string GetTaxPeriodSeason() const;
  void SetTaxPeriodSeason(std::string value);
  std::string GetTaxPeriodYear() const;
  void SetTaxPeriodYear(std::string value);
  std::string GetOwnerName() const;
  void SetOwnerName(std::string value);
  std::string GetPropertyAddress() const;
  void SetPropertyAddress(std::string value);
  const TPropTable& PropTable() const override;

  TQORMaskEdit* edtParcelNbr;
  QComboBox* cbSeason;
  QComboBox* cbYear;
  QLabel* lblOwnerName;
  QLineEdit* edtOwnerName;
  TQVPropertyAddressFrame* frameAddress;

 protected:
  void btnSearchClick() override;
  // The advanced filter over the last criteria lines; on OK its WHERE text
  // with the status conditions filters the related screen.
  void btnAdvancedClick();

 private:
  TTaxBillSearchCriteria Criteria() const;
  void FilterPayList(TQVTaxReceiptBatchForm& payList);
  void MarkChanged();
  // The related screen shows the bills of the WHERE text.
  void ApplyWhere(const std::string& sql);
  bool FSearchOwnerName = true;
  int FStatus = 3;
  bool FChanged = false;
  std::string FWhereWithoutStatus;
  std::string FNameAndAddress;
  TStringList FAdvancedCriteria;
  std::unique_ptr<TTblSyTempDataBusinessRules> FKeyLists;
};
