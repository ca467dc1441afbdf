#pragma once

#include <QWidget>

class QChartView;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The statistics graphs' frame: a "Filters" box, Refresh, Advanced and
// Print, and pages with the chart and its data list. Refresh runs the
// graph's RefreshData, RefreshGrid and RefreshGraph in that order.
class TQorGraphFrame : public QWidget {
 public:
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

 private:
  bool FRefreshing = false;
};
