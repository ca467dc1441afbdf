#pragma once

#include <string>
#include <vector>

#include "parcels/graph_frame_registry.h"
#include "reports/parcels/jx_rpt_district_exec.h"
#include "reports/ui/qor_graph_frame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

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

  // Each visit: no summary chosen, the years reloaded, the filter dropped.
  void InializeGraph() override;
  void RefreshData() override;
  void RefreshGraph() override;
  void RefreshGrid() override;
  // Print: the chart and the totals, when charted.
  void JvButton2Click();

  // The text the chart's place shows ("" when the chart shows).
  std::string NoDataText() const;
  // Words split at blanks and commas, "TOWNSHIP" as "Twp", proper case.
  static std::string ElementCaption(const std::string& name);
  // "caption: value" in the graph values' format.
  std::string LegendText(const TElement& element) const;

  QComboBox* cmbSummary;
  QComboBox* cmbGraphValues;
  QComboBox* cbTaxYear;

  std::vector<TElement> Elements;
  std::string LastSummary;

 private:
  void ShowHideGraph();
  double GraphValue(const TJXRptDistExecResult& total) const;
  std::string CodeName(const std::string& summary, const std::string& code) const;
};

// Registers the frame by its class name for the parcel screen.
void RegisterDistrictStatisticsGraphFrame();
