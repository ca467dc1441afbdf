#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "parcels/screens/graph_frame_registry.h"
#include "reports/screens/qor_graph_frame.h"

class QComboBox;
class QTreeWidget;
class TTaxReportFilterOptions;
class TTblSyTempDataBusinessRules;
class TVNSQVRptTaxStatsExec;
namespace report {
class Table;
}

// The parcel screen's tax-bill statistics page: the levies of one tax
// period by authority or by tax code, from the tax statistics report run on
// its standard template, drawn as a pie or bar chart and listed.
class TJXTaxBillStatsGraphFrame : public TQorGraphFrame, public IGraphFrame {
 public:
  explicit TJXTaxBillStatsGraphFrame(QWidget* parent = nullptr);
  ~TJXTaxBillStatsGraphFrame() override;

  // Each visit: no summary chosen, "Current Tax Levy", the periods reloaded.
  void InializeGraph() override;
  void RefreshData() override;
  void RefreshGraph() override;
  void RefreshGrid() override;
  // Print: the chart and the rows of the computed summary, when charted.
  void JvButton2Click();
  // Advanced: the tax report filter dialog on emptied lines; OK takes its
  // period and lines (no CBTAXYEAR), Cancel keeps the lines as they were.
  void btnAdvancedClick();

  // The text the chart's place shows ("" when the chart shows).
  std::string NoDataText() const;
  bool DoAuthorityReport() const;
  // The rows of the computed summary, null before a calculation.
  const report::Table* Rows() const;
  // "caption: $value" of a row of the computed summary.
  std::string LegendText(size_t row) const;

  QComboBox* cmbGraphValues;
  QComboBox* cmbSummary;
  QComboBox* cbTaxPeriod;
  QWidget* tbsDetailData;
  QTreeWidget* lvDetailData;

  std::string ComputedSummary;
  std::string CountyName;
  std::string TemplateFileName;
  TStringList FilterLines;

 private:
  void ShowHideGraph();
  void TaxPeriodChanged();

  std::unique_ptr<TTaxReportFilterOptions> FOptions;
  // The parcel lists the Advanced dialog picks into; they live with the frame.
  std::unique_ptr<TTblSyTempDataBusinessRules> FKeyList;
  std::unique_ptr<TVNSQVRptTaxStatsExec> FStats;
  bool FCalculated = false;
};

// Registers the frame by its class name for the parcel screen.
void RegisterTaxBillStatsGraphFrame();
