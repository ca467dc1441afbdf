/*
 * Builds the common frame of the statistics graphs, draws their points as a pie or a bar chart and
 * prints the result. A click on Refresh goes through the derived graph's overrides, which hand
 * their points to DrawChart. The bar marks are loose items over the chart, so DrawChart,
 * PlaceMarks and ClearChart share the list of marks and the bar series they are measured against.
 * A print needs its calls in order: StartPrintRows defines the columns and keeps the county name
 * and notation, AppendPrintRow copies these into each row, and PrintGraph renders the chart and
 * runs the layout.
 */
#include "reports/screens/qor_graph_frame.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <memory>
#include <stdexcept>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "platform/report/device.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "reportframework/rules/report_engine.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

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
  // Shares the Graph page's layout with the chart. ShowChartOrText shows one and hides the other,
  // so the visible one gets the room.
  lblNoData = new QLabel(QStringLiteral("Click the Refresh button to display the graph"), tbsGraph);
  lblNoData->setObjectName(QStringLiteral("lblNoData"));
  lblNoData->setAlignment(Qt::AlignCenter);
  lblNoData->setWordWrap(true);
  lblNoData->hide();
  tbsGraph->layout()->addWidget(lblNoData);
  tbsFilter = new QWidget;
  memParcels = new QPlainTextEdit(tbsFilter);
  memParcels->setObjectName(QStringLiteral("memParcels"));
  memParcels->setReadOnly(true);
  (new QVBoxLayout(tbsFilter))->addWidget(memParcels);
  pcGraph->addTab(tbsFilter, QStringLiteral("Filter Criteria"));

  // The chart options are made without a parent. They get one when PlaceFilters adds them to the
  // layout of the "Filters" box, so a graph has to call it for them to appear and be owned.
  rdoPie = new QRadioButton(QStringLiteral("Pie Chart"));
  rdoPie->setObjectName(QStringLiteral("rdoPie"));
  rdoBar = new QRadioButton(QStringLiteral("Bar Chart"));
  rdoBar->setObjectName(QStringLiteral("rdoBar"));
  rdoBar->setChecked(true);
  chkShowLegend = new QCheckBox(QStringLiteral("Show Legend"));
  chkShowLegend->setObjectName(QStringLiteral("chkShowLegend"));
  chkShowLabels = new QCheckBox(QStringLiteral("Show Labels"));
  chkShowLabels->setObjectName(QStringLiteral("chkShowLabels"));
  chkShowLabels->setChecked(true);
  ckbShowFilterCriteria = new QCheckBox(QStringLiteral("Show Filter Criteria"));
  ckbShowFilterCriteria->setObjectName(QStringLiteral("ckbShowFilterCriteria"));
  ckbShowFilterCriteria->setChecked(true);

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
  // The chart does not lay out the marks itself, so they would stay behind when a resize or a new
  // axis range moves the plot area.
  connect(chtData->chart(), &QChart::plotAreaChanged, this, [this] { PlaceMarks(); });
  connect(JvButton1, &QPushButton::clicked, this, [this] { JvButton1Click(); });
  // Listens to clicked, not toggled: a change made in code does not redraw, and picking one radio
  // button redraws once although two buttons change state. RefreshGraph is virtual, so the click
  // reaches the derived graph.
  for (QRadioButton* shape : {rdoPie, rdoBar}) connect(shape, &QRadioButton::clicked, this, [this] { RefreshGraph(); });
  for (QCheckBox* shown : {chkShowLegend, chkShowLabels})
    connect(shown, &QCheckBox::clicked, this, [this] { RefreshGraph(); });
  connect(ckbShowFilterCriteria, &QCheckBox::toggled, this, [this](bool shown) {
    // Hiding the page while it is shown brings the Graph page forward.
    if (!shown && pcGraph->currentWidget() == tbsFilter) pcGraph->setCurrentWidget(tbsGraph);
    pcGraph->setTabVisible(pcGraph->indexOf(tbsFilter), shown);
  });
}

// Call this once per frame, as it gives GroupBox1 its layout and a widget takes one layout. The
// choices fill rows from 0 in columns 0 and 1, while the chart options keep fixed cells in columns
// 2 and 3, however many choices there are.
void TQorGraphFrame::PlaceFilters(std::initializer_list<TFilterChoice> choices) {
  auto* filters = new QGridLayout(GroupBox1);
  int row = 0;
  for (const TFilterChoice& choice : choices) {
    auto* caption = new QLabel(QString::fromLatin1(choice.Caption));
    caption->setBuddy(choice.Choice);
    filters->addWidget(caption, row, 0);
    filters->addWidget(choice.Choice, row, 1);
    ++row;
  }
  filters->addWidget(rdoPie, 0, 2);
  filters->addWidget(rdoBar, 1, 2);
  filters->addWidget(chkShowLegend, 0, 3);
  filters->addWidget(chkShowLabels, 1, 3);
  filters->addWidget(ckbShowFilterCriteria, 2, 3);
}

// JvButton1Click resets this after a refresh that succeeded; one that throws leaves the flag and
// the bold caption as they were.
void TQorGraphFrame::SetNeedsRecalculation(bool value) {
  NeedsRecalculation = value;
  JvButton1->setText(value ? QStringLiteral("Refresh Graph") : QStringLiteral("Calc Graph"));
  QFont font = JvButton1->font();
  font.setBold(value);
  JvButton1->setFont(font);
}

void TQorGraphFrame::ShowChartOrText(const std::string& text) {
  lblNoData->setText(QString::fromLatin1(text.c_str()));
  chtData->setVisible(text.empty());
  lblNoData->setVisible(!text.empty());
}

void TQorGraphFrame::DrawChart(const std::vector<TChartPoint>& points, const QString& title) {
  // Old marks, series and axes go first, also when there are no points, so an empty result leaves
  // a titled but blank chart and HasSeries answers false.
  ClearChart();
  QChart* chart = chtData->chart();
  chart->setTitle(title);
  chart->legend()->setVisible(chkShowLegend->isChecked());
  chart->legend()->setAlignment(Qt::AlignRight);
  // Nothing loaded: no series (an empty bar series would leave its axes).
  if (points.empty()) return;
  if (rdoPie->isChecked()) {
    auto* pie = new QPieSeries;
    for (const TChartPoint& point : points)
      pie->append(point.Legend, point.Value)->setLabelVisible(chkShowLabels->isChecked());
    chart->addSeries(pie);
    // FMarkedBars stays null for a pie, so PlaceMarks has nothing to do; the slices carry their
    // own labels.
    return;
  }
  // A bar per point in its own colour and legend entry: each point is a set
  // holding its value in its own category only.
  auto* bars = new QStackedBarSeries;
  QStringList categories;
  for (size_t at = 0; at < points.size(); ++at) {
    auto* set = new QBarSet(points[at].Legend);
    // Values 5, 7 and 9 give the sets (5, 0, 0), (0, 7, 0) and (0, 0, 9). Stacked, the zeros add
    // no height, so each category shows one full-width bar.
    for (size_t other = 0; other < points.size(); ++other) set->append(other == at ? points[at].Value : 0.0);
    bars->append(set);
    // The axis reads its labels as rich text. Escaping has to come before the line breaks go in,
    // or the break tags would be escaped too and show as text. "Tax & Fee" ends up on three lines
    // with its ampersand intact.
    QString label = points[at].Label.toHtmlEscaped();
    label.replace(QLatin1Char(' '), QStringLiteral("<br>"));
    // Equal captions stay apart (the axis keeps one category per text);
    // trailing blanks do not show.
    while (categories.contains(label)) label += QLatin1Char(' ');
    categories << label;
  }
  chart->addSeries(bars);
  // Needs the series to be in the chart already, since the axis types follow from it. The default
  // category names are then replaced by the captions, in the order of the points.
  chart->createDefaultAxes();
  if (auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0)))
    axis->setCategories(categories);
  // Room above the tallest bar for its mark.
  if (auto* values = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0))) values->applyNiceNumbers();
  FMarkedBars = bars;
  if (chkShowLabels->isChecked()) {
    for (size_t at = 0; at < points.size(); ++at) {
      // As a child of the chart the mark uses the chart's coordinates, which mapToPosition also
      // returns, and is rendered with it in a print.
      auto* mark = new QGraphicsSimpleTextItem(points[at].Mark, chart);
      mark->setZValue(100);
      // A category's centre lies at its index on the axis, so the third point with value 9 is
      // anchored at (2, 9).
      FMarks.emplace_back(mark, QPointF(static_cast<qreal>(at), points[at].Value));
    }
  }
  PlaceMarks();
}

// Centres each mark on its bar's end, 2 pixels away: above for zero or more, below for a negative
// value. With the end at (200, 100) and a mark 40 wide and 12 high, the mark goes to (180, 86), or
// to (180, 102) when the value is negative.
void TQorGraphFrame::PlaceMarks() {
  if (FMarkedBars == nullptr) return;
  QChart* chart = chtData->chart();
  for (const auto& [mark, at] : FMarks) {
    const QPointF top = chart->mapToPosition(at, FMarkedBars);
    const QRectF box = mark->boundingRect();
    const qreal above = at.y() < 0 ? 2 : -box.height() - 2;
    mark->setPos(top.x() - box.width() / 2, top.y() + above);
  }
}

void TQorGraphFrame::ClearChart() {
  QChart* chart = chtData->chart();
  for (const auto& mark : FMarks) delete mark.first;
  FMarks.clear();
  // Cleared before the series is deleted, because removing series and axes can move the plot area
  // and so call PlaceMarks, which must not map through a deleted series.
  FMarkedBars = nullptr;
  const auto series = chart->series();
  for (auto at = series.size(); at > 0; --at) {
    QAbstractSeries* one = series[at - 1];
    // Removing a series or an axis hands its ownership back to the caller, hence the delete that
    // follows.
    chart->removeSeries(one);
    delete one;
  }
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
}

// FRefreshing is set while the three steps run and is reset on both ways out, so an exception
// cannot leave Refreshing() answering true. The exception itself goes on to the caller.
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
  SetNeedsRecalculation(false);
}

bool TQorGraphFrame::HasSeries() const {
  return !chtData->chart()->series().isEmpty();
}

void TQorGraphFrame::StartPrintRows(report::Table& rows, std::vector<report::ColumnDef> columns) {
  // Caller columns Code and Levy give OrganizationName, ReportNotation, Code, Levy,
  // ShowFilterCriteria. The list is taken by value, so the caller's own stays unchanged.
  columns.insert(columns.begin(), {{"OrganizationName", report::ColumnType::String, 50},
                                   {"ReportNotation", report::ColumnType::String, 100}});
  columns.push_back({"ShowFilterCriteria", report::ColumnType::String, 1});
  rows.defineColumns(columns);
  FCountyName = Storage() != nullptr ? TSysOption().GetCountyName() : std::string();
  TInputBoxRequest request;
  request.Caption = "Report Notation";
  request.Prompt = "If you would like to add a notation to this report, please enter it now.";
  request.Buttons = {mbOK};
  const TInputBoxAnswer answer = DialogService().ShowInputBox(request);
  // Cut to the 100 characters of the ReportNotation column. Closing the box without OK prints with
  // an empty notation; it does not stop the print.
  FNotation = answer.Result == mrOk ? answer.Text.substr(0, 100) : std::string();
}

// Relies on StartPrintRows having run for this table: it defined the columns set here and filled
// the name and notation. The name is cut to its column's 50 characters.
report::RowRef TQorGraphFrame::AppendPrintRow(report::Table& rows) {
  report::RowRef row = rows.append();
  row.set("OrganizationName", report::Value::Text(FCountyName.substr(0, 50)))
      .set("ReportNotation", report::Value::Text(FNotation))
      .set("ShowFilterCriteria", report::Value::Text(ckbShowFilterCriteria->isChecked() ? "Y" : "N"));
  return row;
}

void TQorGraphFrame::PrintGraph(const char* layout, const QString& title, report::Table& rows,
                                report::Table& criteria) {
  QFile file(QStringLiteral(":/reports/builtin/") + QString::fromLatin1(layout));
  // Checked before the chart is touched, so a missing layout leaves the screen as it was.
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("The graph print ") + layout + " is missing.");
  const QByteArray text = file.readAll();
  std::unique_ptr<report::ReportModel> model =
      report::ReportModel::loadText(std::string(text.constData(), static_cast<size_t>(text.size())), layout);
  // A layout without an object named "Summary" is printed unchanged.
  if (auto* summary = const_cast<report::TemplateObject*>(model->find("Summary")))
    model->setFlag(*summary, "Visible", ckbShowFilterCriteria->isChecked());

  // The chart drawn at print size with the one-line title.
  QChart* chart = chtData->chart();
  // The print borrows the chart on the screen, so its title and size are kept and put back after
  // the rendering.
  const QString screenTitle = chart->title();
  const QSizeF screenSize = chart->size();
  chart->setTitle(title);
  chart->resize(QSizeF(1500, 900));
  PlaceMarks();
  QImage picture(1500, 900, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is filled before painting.
  picture.fill(Qt::white);
  {
    // The inner block ends the painter before the picture is saved.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source and target are both 1500 by 900, so the chart is copied unscaled from its place in
    // the scene.
    chart->scene()->render(&painter, QRectF(0, 0, 1500, 900), QRectF(chart->pos(), QSizeF(1500, 900)));
  }
  chart->setTitle(screenTitle);
  chart->resize(screenSize);
  // The marks were moved for the print size and have to return to the restored one.
  PlaceMarks();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");

  report::PipelineSet pipelines;
  pipelines.add("ppGraph", "Graph", &rows);
  pipelines.add("ppFilterCriteria", "FilterCriteria", &criteria);
  report::ReportRunOptions options;
  options.device = report::ScreenDeviceName;
  options.runtimeImages["CHART"] = std::string(png.constData(), static_cast<size_t>(png.size()));
  rows.first();
  criteria.first();
  report::ReportRun(*model, pipelines, ReportFunctions(), ReportDevices(), options).print();
}
