#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "parcels/screens/graph_frame_registry.h"
#include "platform/report/table.h"
#include "reports/rules/parcels/jx_rpt_district_exec.h"
#include "reports/screens/qor_graph_frame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class TQorReportProgressForm;
class TTblSyTempDataBusinessRules;

// The parcel screen's "District Statistics" page: the parcels of a value
// year counted and summed by one summary category through the district
// totals calculator, drawn as a pie or bar chart and listed.
class TJXDistrictStatisticsGraphFrame : public TQorGraphFrame, public IGraphFrame {
 public:
  // One charted total.
  struct TElement {
    std::string Caption;
    TJXRptDistExecResult Total;
  };

  explicit TJXDistrictStatisticsGraphFrame(QWidget* parent = nullptr);
  ~TJXDistrictStatisticsGraphFrame() override;

  // Each visit: no summary chosen, the years reloaded; an advanced filter
  // kept with its year, else only the year.
  void InializeGraph() override;
  void RefreshData() override;
  void RefreshGraph() override;
  void RefreshGrid() override;
  // Print: the chart and the totals, when charted.
  void JvButton2Click();
  // Advanced: the tax report filter dialog; OK takes its year and lines,
  // Cancel changes nothing.
  void btnAdvancedClick();
  // A new value year drops the advanced filter.
  void cbTaxYearChange();
  // The calculator's parameters from the filter lines, or from only the
  // value year when `lines` is null; the filter criteria reloaded.
  void SetProcParams(const TStringList* lines);
  // The calculator's progress: the window shown at the first row, the bar
  // at `row` of `count`.
  void OnStep(int row, bool& cancel, int count);

  // The text the chart's place shows ("" when the chart shows).
  std::string NoDataText() const;
  // Words split at blanks and commas, "TOWNSHIP" as "Twp", proper case.
  static std::string ElementCaption(const std::string& name);
  // The value charted for the element in the graph values' format.
  std::string MarkText(const TElement& element) const;
  // "caption: value" in the graph values' format.
  std::string LegendText(const TElement& element) const;

  QComboBox* cmbSummary;
  QComboBox* cmbGraphValues;
  QComboBox* cbTaxYear;

  std::vector<TElement> Elements;
  std::string LastSummary;
  TJXRptDistrictExecParams ProcParams;
  // The advanced filter's lines; empty without one.
  TStringList FilterLines;
  // FieldNames, FieldValues: the readable filter, printed under the chart.
  report::Table cdsFilterCriteria;
  TQorReportProgressForm* ProgressForm;

 private:
  void ShowHideGraph();
  double GraphValue(const TJXRptDistExecResult& total) const;
  std::string CodeName(const std::string& summary, const std::string& code) const;

  std::unique_ptr<TTblSyTempDataBusinessRules> FKeyList;
};

// Registers the frame by its class name for the parcel screen.
void RegisterDistrictStatisticsGraphFrame();
