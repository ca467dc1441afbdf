#pragma once

#include <string>
#include <vector>

#include "reportframework/screens/report_select_by_frame.h"
#include "reports/rules/criteria/select_by_criteria.h"

// The "Se&lection" page of the receipt, tax, delinquent-bill and denial
// report dialogs: the tax-system page's controls with this program's lines,
// its receipt conditions and the exemption-percent panel shown on demand.
class TQVReportSelectByFrame : public TVNSReportSelectByFrame {
 public:
  explicit TQVReportSelectByFrame(QWidget* parent = nullptr);

  // Set by the owning dialog before the initial states.
  std::string ReportOptionWords;
  bool ParcelReportMode = false;
  bool DefaultPrintZeroChecked = false;
  // Roll-type codes joined by "&".
  std::string DefaultRollTypes;
  bool RetiredOnly = false;
  std::string TableName = "qv_parcels";
  bool UseCodesUnion = false;

  // Shows or hides the exemption-percent panel with the tax exemptions.
  void SetShowResQualAg(bool value);
  // "All" and the five percent buttons read-only.
  void DisablePreResQAg();
  // Property type "P" or "R" from the option words (real wins).
  void SetPropertyTypeDefault();
  // The owning dialog's tax period, handed over on every enabling pass; a
  // period newly set brings the property-type default back.
  void SetTaxPeriod(const std::string& period);
  const std::string& TaxPeriod() const { return FTaxPeriod; }
  void SetShowBLLLHIs(bool value);
  void SetDefaultBLLLHIsFalse(bool value);
  // The class list limited to the classes of the chosen roll types.
  void OnRollTypeChange() override;

  void SetInitialStates() override;
  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  TQVSelectByState QVState() const;
  // The readable text of the lines (the roll types as the page shows them).
  std::string EnglishSQL(const TStringList& lines) const;
  // Hides the tax-system page's: the classes are those of this page's lines.
  void AssignSearchCriteriaInfo(TParcelSearchCriteria& criteria) const;

  // The parcel and tax-bill conditions of the lines over TableName.
  std::string GetSQL(const TStringList& lines, const std::string& valueFlag, const std::string& valueYear) const {
    return SelectByParcelSQL(lines, {TableName, UseCodesUnion, valueYear, valueFlag});
  }
  static std::string GetReceiptSQL(const TStringList& lines) { return SelectByReceiptSQL(lines); }
  static std::string GetDTReceiptSQL(const TStringList& lines) { return SelectByDTReceiptSQL(lines); }
  std::string GetPreQAgSQL(const std::string& percentColumn, const std::string& exemptionColumn) const;

 protected:
  // This page's exclude-mode line already lists the classes that remain.
  std::vector<std::string> RemainingClasses(const std::string& classesLine) const override;

 private:
  TExemptionPercent Percent() const;
  std::string FTaxPeriod;
};
