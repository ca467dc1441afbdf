/*
 * Lays out the common frame of the statistics graphs and runs their refresh. The base class
 * supplies the widgets and the order of the steps, while derived graphs override the data, grid
 * and chart steps. A flag tells them whether a refresh is under way.
 */
#include "reports/ui/qor_graph_frame.h"

#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/dialogs/cursor_stack.h"

TQorGraphFrame::TQorGraphFrame(QWidget* parent) : QWidget(parent) {
  GroupBox1 = new QGroupBox(QStringLiteral("Filters"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  JvButton1 = new QPushButton(QStringLiteral("Refresh"), this);
  JvButton1->setObjectName(QStringLiteral("JvButton1"));
  btnAdvanced = new QPushButton(QStringLiteral("Advanced"), this);
  btnAdvanced->setObjectName(QStringLiteral("btnAdvanced"));
  JvButton2 = new QPushButton(QStringLiteral("Print"), this);
  JvButton2->setObjectName(QStringLiteral("JvButton2"));
  pcGraph = new QTabWidget(this);
  pcGraph->setObjectName(QStringLiteral("pcGraph"));
  // The two pages are made without a parent because addTab gives them to the tab widget, which
  // then owns them.
  tbsGraph = new QWidget;
  tbsData = new QWidget;
  pcGraph->addTab(tbsGraph, QStringLiteral("Graph"));
  pcGraph->addTab(tbsData, QStringLiteral("Data"));
  chtData = new QChartView(tbsGraph);
  chtData->setObjectName(QStringLiteral("chtData"));
  chtData->chart()->setTitle(QStringLiteral("Set Title"));
  (new QVBoxLayout(tbsGraph))->addWidget(chtData);
  grdData = new QTreeWidget(tbsData);
  grdData->setObjectName(QStringLiteral("grdData"));
  grdData->setRootIsDecorated(false);
  grdData->setAlternatingRowColors(true);
  grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
  (new QVBoxLayout(tbsData))->addWidget(grdData);
  pcGraph->setCurrentWidget(tbsData);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(JvButton1);
  buttons->addWidget(btnAdvanced);
  buttons->addWidget(JvButton2);
  buttons->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(GroupBox1, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(pcGraph, 1);
  // Only Refresh is connected here; the lambda makes a virtual call, so an override of
  // JvButton1Click is the one that runs.
  connect(JvButton1, &QPushButton::clicked, this, [this] { JvButton1Click(); });
}

// Removing a series or an axis from a QChart hands its ownership back, so each is deleted here.
// The series go first, so no axis is taken away while a series still uses it.
void TQorGraphFrame::ClearChart() {
  QChart* chart = chtData->chart();
  const auto series = chart->series();
  for (auto at = series.size(); at > 0; --at) {
    QAbstractSeries* one = series[at - 1];
    chart->removeSeries(one);
    delete one;
  }
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
}

// The data step comes first because the list and the chart are drawn from it. The flag is lowered
// on the exception path as well, otherwise Refreshing() would stay true after a failed refresh.
void TQorGraphFrame::JvButton1Click() {
  THourglassScope hourglass;
  FRefreshing = true;
  try {
    RefreshData();
    RefreshGrid();
    RefreshGraph();
  } catch (...) {
    FRefreshing = false;
    throw;
  }
  FRefreshing = false;
}
