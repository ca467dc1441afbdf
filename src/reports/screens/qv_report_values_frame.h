#pragma once

#include <string>

#include "ui/controls/edit_mode_setter.h"
#include "reportframework/screens/report_values_frame.h"

class QLabel;
class TQVRptTaxReportSearchCriteria;

// The "&Values" page of the tax report and advanced filters: the tax-system
// page's ranges, swamp letters and value choice, with this program's lines,
// readable text and parcel-values condition. Both panels start hidden.
class TQVReportValuesFrame : public TVNSReportValuesFrame {
 public:
  explicit TQVReportValuesFrame(QWidget* parent = nullptr);

  bool ForceMBORToFinal = false;

  void SetHideValueOptions(bool value);
  void SetHideSwampCodeFilter(bool value);
  bool HideValueOptions() const { return FHideValueOptions; }
  // "Swamp Exemption:" or the advanced filter's "SWAMP Exemption:".
  void SetSwampCaption(const std::string& caption);
  // On: cleared and read-only (the value choice keeps its state), acreage
  // empty in the read-only colour; off: the acreage writable again.
  void DisableControls(bool value);
  void SetInitialStates();
  void GetSpecificControlsValues(TStringList& lines) const;
  void EnglishSQL(const std::string& year, std::string& text) const;
  // The parcel-values condition for the year with the extra condition; with
  // the value choice shown its FILTER_GETMBOR line is added to lines.
  void GetSQLForView(const std::string& year, const std::string& extra, std::string& sql, TStringList& lines) const;
  void AssignSearchCriteriaInfo(TQVRptTaxReportSearchCriteria& criteria) const;
  TValuesState QVState() const;

  QWidget* pnlSwamp;
  QLabel* lblSwamp;

 private:
  bool FHideValueOptions = true;
  TQorSetControlEditMode FEditModes;
};
