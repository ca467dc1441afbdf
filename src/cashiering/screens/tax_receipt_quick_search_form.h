#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/quick_search_form.h"

class QComboBox;
class QLineEdit;
class TQORCalendarEdit;
class TQORMaskEdit;
class TTblSyTempDataBusinessRules;
struct TTaxReceiptSearchCriteria;

// The criteria panel of the Tax Receipts screen: accounting dates, receipt
// numbers, parcel and tax period.
class TQVTaxReceiptsQuickSearchForm : public TVNSQuickSearchForm {
 public:
  explicit TQVTaxReceiptsQuickSearchForm(QWidget* parent = nullptr);
  ~TQVTaxReceiptsQuickSearchForm() override;

  // The WHERE text with the receipt type; raises EConvertError for a date
  // that is no date.
  void CreateSQL(std::string& sql) override;
  // Packs both receipt numbers as leaving their edits does.
  void RunOnExitevents();
  void SetReceiptType(const std::string& type) { FReceiptType = type; }
  // The Tax Receipts screen filters with the last search's criteria and the
  // current receipt type; the focus stays where it is.
  void FilterWithoutFocus();
  // The system's partial parcel-number mask on the parcel edit.
  void UpdateParcelNbrEditMask();
  // Empties the parcel and the tax period.
  void ClearFilterParameters();
  void SetParcelNbrtoFilter(const std::string& parcelNbr) { SetParcelNbr(parcelNbr); }
  void SetTaxPeriodtoFilter(const std::string& taxPeriod) { SetTaxPeriod(taxPeriod); }
  const std::string& LastWhereWithoutType() const { return FLastWhere; }
  bool Changed() const { return FChanged; }

  // The typed part of the parcel edit.
  std::string GetParcelNbr() const;
  void SetParcelNbr(std::string value);
  std::string GetTaxPeriod() const;
  void SetTaxPeriod(std::string value);
  std::string GetBeginAcntDate() const;
  void SetBeginAcntDate(std::string value);
  std::string GetEndAcntDate() const;
  void SetEndAcntDate(std::string value);
  const TPropTable& PropTable() const override;

  TQORCalendarEdit* edtBeginAcntDate;
  TQORCalendarEdit* edtEndAcntDate;
  QLineEdit* edtBeginReceiptNbr;
  QLineEdit* edtEndReceiptNbr;
  TQORMaskEdit* edtParcelNbr;
  QComboBox* cbSeason;
  QComboBox* cbYear;

 protected:
  // Gives the Tax Receipts screen the criteria; a date that is no date is
  // said and nothing is searched.
  void btnSearchClick() override;
  // The receipt reports dialog as the filter: its dates, receipt numbers and
  // period come back into the criteria and its WHERE clause is searched.
  void btnAdvancedClick();

 private:
  TTaxReceiptSearchCriteria Criteria() const;
  void MarkChanged();
  std::string FReceiptType = "A";
  std::string FLastWhere;
  TStringList FAdvancedCriteria;
  std::unique_ptr<TTblSyTempDataBusinessRules> FKeyLists;
  bool FChanged = false;
};

