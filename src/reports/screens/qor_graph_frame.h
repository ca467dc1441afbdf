#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/table.h"

class QAbstractSeries;
class QChartView;
class QGraphicsSimpleTextItem;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

// The statistics graphs' frame: a "Filters" box, Refresh, Advanced and
// Print, and pages with the chart and its data list. Refresh runs the
// graph's RefreshData, RefreshGrid and RefreshGraph in that order. The
// chart options (pie or bar, legend, labels, filter page) are the base's;
// a graph places them in its "Filters" box.
class TQorGraphFrame : public QWidget {
 public:
  // One charted point: its caption (the bar's axis label), its legend text,
  // its mark (the value in the graph's value format) and its value.
  struct TChartPoint {
    QString Label;
    QString Legend;
    QString Mark;
    double Value = 0;
  };

  explicit TQorGraphFrame(QWidget* parent = nullptr);

  virtual void ClearChart();
  virtual void RefreshData() {}
  virtual void RefreshGraph() {}
  virtual void RefreshGrid() {}
  virtual void InializeGraph() {}
  virtual void JvButton1Click();

  bool Refreshing() const { return FRefreshing; }

  QGroupBox* GroupBox1;
  QPushButton* JvButton1;
  QPushButton* btnAdvanced;
  QPushButton* JvButton2;
  QTabWidget* pcGraph;
  QWidget* tbsGraph;
  QWidget* tbsData;
  QChartView* chtData;
  QTreeWidget* grdData;
  QRadioButton* rdoPie;
  QRadioButton* rdoBar;
  QCheckBox* chkShowLegend;
  QCheckBox* chkShowLabels;
  QCheckBox* ckbShowFilterCriteria;
  QLabel* lblNoData;
  QWidget* tbsFilter;
  QPlainTextEdit* memParcels;

  bool NeedsRecalculation = false;

 protected:
  // One captioned choice of the "Filters" box.
  struct TFilterChoice {
    const char* Caption;
    QWidget* Choice;
  };
  // The "Filters" box: the graph's choices down its first two columns, each
  // after its caption, and the chart options beside them.
  void PlaceFilters(std::initializer_list<TFilterChoice> choices);
  // "Refresh Graph" in bold while set, "Calc Graph" otherwise.
  void SetNeedsRecalculation(bool value);
  // The chart when `text` is empty, else `text` in its place.
  void ShowChartOrText(const std::string& text);
  // The points as a pie (marks: the legend text) or a bar chart per the
  // options; a bar per point, its caption on the bottom axis broken into
  // lines at its blanks and its mark above it.
  void DrawChart(const std::vector<TChartPoint>& points, const QString& title);
  bool HasSeries() const;

  // The print rows: "OrganizationName" and "ReportNotation", `columns`,
  // "ShowFilterCriteria"; the notation asked once, with the county name.
  void StartPrintRows(report::Table& rows, std::vector<report::ColumnDef> columns);
  // A print row with the common columns set; the caller sets the others.
  report::RowRef AppendPrintRow(report::Table& rows);
  // The chart with `title` as the image "Chart" of the built-in layout
  // `layout`, the rows as "Graph", `criteria` (FieldNames, FieldValues) as
  // "FilterCriteria" and its summary printed when "Show Filter Criteria".
  void PrintGraph(const char* layout, const QString& title, report::Table& rows, report::Table& criteria);

 private:
  // The bar marks drawn over the chart, placed when its plot area moves.
  void PlaceMarks();

  bool FRefreshing = false;
  QAbstractSeries* FMarkedBars = nullptr;
  std::vector<std::pair<QGraphicsSimpleTextItem*, QPointF>> FMarks;
  std::string FCountyName, FNotation;
};
