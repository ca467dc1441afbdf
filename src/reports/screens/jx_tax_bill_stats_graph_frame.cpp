/*
 * Shows the tax bill totals of one tax period as a chart, a grid and a printed graph, summed by
 * authority or listed by tax code. A change of summary or period marks the frame for
 * recalculation; RefreshData then runs the statistics report as a subreport and records the
 * summary it ran for in ComputedSummary. The chart, grid and print code read the result through
 * Rows(), which gives null until a run has finished. FilterLines carries the criteria: the period
 * box or the advanced dialog fills it, the engine's callback passes it on, and printing turns it
 * into captions.
 */
#include "reports/screens/jx_tax_bill_stats_graph_frame.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "data/storage/storage_access.h"
#include "ground/values/text_basics.h"
#include "platform/report/display_format.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reports/rules/criteria/tax_report_filter_criteria.h"
#include "reports/rules/taxperiod/qv_rpt_tax_stats_exec.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Appended straight to GetReportFilesPath(), with no separator put in between.
const char* const TaxBillStatsTemplate = "standard/taxbills/tbtotals/TBillSts.rtm";

// Shared by the legend, the chart marks and both grids, so an amount reads the same in all of
// them: 1234.5 becomes $1,234.50.
std::string TaxBillMoneyText(const report::Table& rows, size_t row, const char* column) {
  return report::FormatNumber(report::Value::Money(MoneyOf(rows.value(row, column))), "$#,##0.00");
}

}  // namespace

TJXTaxBillStatsGraphFrame::TJXTaxBillStatsGraphFrame(QWidget* parent) : TQorGraphFrame(parent) {
  setObjectName(QStringLiteral("TJXTaxBillStatsGraphFrame"));
  JvButton1->setText(QStringLiteral("Calc Graph"));
  cmbGraphValues = new QComboBox;
  cmbGraphValues->setObjectName(QStringLiteral("cmbGraphValues"));
  cmbGraphValues->addItems({"At-Settlement Tax Levy", "Current Tax Levy", "Original Tax Levy"});
  cmbSummary = new QComboBox;
  cmbSummary->setObjectName(QStringLiteral("cmbSummary"));
  cmbSummary->addItems({"Authority", "Detail"});
  cbTaxPeriod = new QComboBox;
  cbTaxPeriod->setObjectName(QStringLiteral("cbTaxPeriod"));
  // Has to come before lineEdit() below, which is null while a combo box is not editable.
  cbTaxPeriod->setEditable(true);
  cbTaxPeriod->setMaxCount(10000);
  cbTaxPeriod->lineEdit()->setMaxLength(4);
  PlaceFilters({{"Graph Values:", cmbGraphValues}, {"Summary:", cmbSummary}, {"Tax Period:", cbTaxPeriod}});
  chtData->chart()->setTitle(QStringLiteral("Tax Bill Statistics"));
  grdData->setHeaderLabels(
      {"Description", "+ Current Tax Levy", "WG Penalty", "WG Interest", "- Payments", "= Current Tax Due"});
  tbsDetailData = new QWidget;
  lvDetailData = new QTreeWidget(tbsDetailData);
  lvDetailData->setObjectName(QStringLiteral("lvDetailData"));
  lvDetailData->setRootIsDecorated(false);
  lvDetailData->setAlternatingRowColors(true);
  lvDetailData->setHeaderLabels({"Nbr", "Description", "Count", "+ Original Tax Levy", "+ Total Adj",
                                 "= Current Tax Levy", "WG Penalty", "WG Interest", "- Payment", "= Current Tax Due"});
  (new QVBoxLayout(tbsDetailData))->addWidget(lvDetailData);
  // Inserting at the filter tab's index pushes that tab one place to the right, which is why tabs
  // are looked up with indexOf and not by a fixed number.
  pcGraph->insertTab(pcGraph->indexOf(tbsFilter), tbsDetailData, QStringLiteral("Data"));
  pcGraph->setTabVisible(pcGraph->indexOf(tbsDetailData), false);

  // Owned by the frame; btnAdvancedClick lends the raw pointer to the options, so it has to stay
  // alive as long as they can use it.
  FKeyList = std::make_unique<TTblSyTempDataBusinessRules>();
  FOptions = std::make_unique<TTaxReportFilterOptions>();
  FOptions->ShowAuthorityTab = FOptions->ShowOrderTab = FOptions->ShowResQualAg = false;
  FOptions->HideTaxYear = FOptions->ExcludeRetiredClasses = true;
  TemplateFileName = GetReportFilesPath() + TaxBillStatsTemplate;
  // Without the template FStats stays null: RefreshData then skips the run, Rows() gives null and
  // NoDataText names the file it looked for.
  if (std::filesystem::exists(TemplateFileName)) {
    FStats = std::make_unique<TVNSQVRptTaxStatsExec>(TemplateFileName);
    // The callback reads FilterLines through the frame when it is called, so a run gets the
    // criteria as they stand then, not as they were at construction. The cast relies on the
    // callback being set on FStats alone, whose type it names.
    FStats->OnBeforeSetParameters = [this](TVNSQVRptMainCommonExec& sender) {
      auto& stats = static_cast<TVNSQVRptTaxStatsExec&>(sender);
      stats.AssignUnitProp(FilterLines);
      // The qualified name calls the version of TVNSQVRptCommonExec1 itself, without virtual
      // dispatch; the line after it calls the one found from TVNSQVRptTaxStatsExec.
      stats.TVNSQVRptCommonExec1::AssignUnitProperties(FilterLines, *FOptions);
      stats.AssignUnitProperties(FilterLines, *FOptions);
      pcGraph->setTabVisible(pcGraph->indexOf(tbsFilter), ckbShowFilterCriteria->isChecked());
    };
  }

  // Connected after the boxes are filled: adding items to an empty combo box selects the first
  // one, which would otherwise run these handlers during construction.
  connect(cmbSummary, &QComboBox::currentIndexChanged, this, [this] { SetNeedsRecalculation(true); });
  // Listens to the text and not the index, because a period can be typed that is not in the list.
  // The handler therefore runs while the user is still typing.
  connect(cbTaxPeriod, &QComboBox::currentTextChanged, this, [this] { TaxPeriodChanged(); });
  connect(cmbGraphValues, &QComboBox::currentIndexChanged, this, [this] { RefreshGraph(); });
  connect(JvButton2, &QPushButton::clicked, this, [this] { JvButton2Click(); });
  connect(btnAdvanced, &QPushButton::clicked, this, [this] { btnAdvancedClick(); });
}

void TJXTaxBillStatsGraphFrame::btnAdvancedClick() {
  TTaxReportFilterOptions& options = *FOptions;
  options.ShowAuthorityTab = options.ShowOrderTab = options.ShowPrintAllZero = options.ShowToPrinter = false;
  options.ShowResQualAg = false;
  options.ShowTaxBillOptionsTab = options.HideTaxYear = options.ExcludeRetiredClasses = true;
  options.HideSwampCode = options.ParcelReportMode = true;
  options.KeyList = FKeyList.get();
  // Has to be copied before the Clear below, as the dialog is handed an empty list and this copy
  // is all that Cancel can go back to.
  const TStringList before = FilterLines;
  FilterLines.Clear();
  if (!ShowTaxReportsFilterForm(FilterLines, options)) {
    // Cancel puts back the lines the frame had.
    FilterLines = before;
    return;
  }
  // Called directly because the period box is blocked below and so cannot trigger it through
  // TaxPeriodChanged.
  SetNeedsRecalculation(true);
  const std::string period = FilterLines.Values("CBTAXPERIOD");
  {
    // Unblocked, the new text would run TaxPeriodChanged, which clears FilterLines and keeps just
    // the period, losing the rest of the filter chosen in the dialog.
    const QSignalBlocker blocked(cbTaxPeriod);
    cbTaxPeriod->setCurrentText(ToQString(period));
  }
  // The frame filters by tax period, so a tax year entry is taken out before the lines reach the
  // engine. A negative index means there is none.
  const int year = FilterLines.IndexOfName("CBTAXYEAR");
  if (year >= 0) FilterLines.Delete(year);
  memParcels->setPlainText(ToQString(options.EnglishSQL));
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
TJXTaxBillStatsGraphFrame::~TJXTaxBillStatsGraphFrame() = default;

void TJXTaxBillStatsGraphFrame::InializeGraph() {
  {
    // Clearing and refilling the boxes would otherwise fire their handlers, marking the frame for
    // recalculation, rewriting FilterLines and redrawing the chart halfway through the reset.
    const QSignalBlocker summary(cmbSummary);
    const QSignalBlocker period(cbTaxPeriod);
    const QSignalBlocker values(cmbGraphValues);
    cmbSummary->setCurrentIndex(-1);
    cmbGraphValues->setCurrentText(QStringLiteral("Current Tax Levy"));
    cbTaxPeriod->clear();
    if (Storage() != nullptr) {
      TSysOption options;
      CountyName = options.GetCountyName();
      TStringList periods;
      LoadTaxPeriods(nullptr, &periods);
      for (int i = 0; i < periods.Count(); ++i) cbTaxPeriod->addItem(ToQString(periods[i]));
    }
    // Loading selected the first period by itself; this empties the box again, so NoDataText asks
    // for a period instead of one being taken silently.
    cbTaxPeriod->setCurrentIndex(-1);
  }
  pcGraph->setCurrentWidget(tbsGraph);
  ShowHideGraph();
}

// Typing 2023 leaves the single line CBTAXPERIOD=2023 in FilterLines.
void TJXTaxBillStatsGraphFrame::TaxPeriodChanged() {
  SetNeedsRecalculation(true);
  // A chosen period drops any advanced filter.
  FilterLines.Clear();
  FilterLines.Add("CBTAXPERIOD=" + ToLatin1(cbTaxPeriod->currentText()));
  memParcels->setPlainText(QStringLiteral("Tax Period = ") + cbTaxPeriod->currentText());
}

// Goes by the summary of the last run, not by the combo box, so rows already computed keep their
// own layout when the user picks another summary. Before the first run the text is empty and
// counts as detail.
bool TJXTaxBillStatsGraphFrame::DoAuthorityReport() const {
  return UpperCase(Trim(ComputedSummary)) == "AUTHORITY";
}

// Points into a table that belongs to FStats, so callers must not keep it past another run.
// Authority rows are captioned by Description, detail rows by UITaxCode.
const report::Table* TJXTaxBillStatsGraphFrame::Rows() const {
  if (!FStats || !FCalculated) return nullptr;
  return DoAuthorityReport() ? &FStats->SummaryTotalsTable : &FStats->DM().tblParcels();
}

// The first cause that applies wins: missing template, both choices missing, period missing,
// summary missing, no rows. The choices are read from the boxes as they are now, so emptying the
// period brings the prompt back even after a calculation. An empty result means there is nothing
// to tell.
std::string TJXTaxBillStatsGraphFrame::NoDataText() const {
  if (!FStats) return "Unable to locate report " + TemplateFileName;
  const bool summary = !Trim(ToLatin1(cmbSummary->currentText())).empty();
  const bool period = !Trim(ToLatin1(cbTaxPeriod->currentText())).empty();
  if (!summary && !period) return "Select a summary category and a tax period for graph reporting";
  if (!period) return "Select a tax period for graph reporting";
  if (!summary) return "Select a summary category for graph reporting";
  const report::Table* rows = Rows();
  // Before a calculation only the authority summary reports no data.
  if (rows == nullptr) return DoAuthorityReport() || ComputedSummary.empty() ? "No data found to graph" : "";
  return rows->size() == 0 ? "No data found to graph" : "";
}

void TJXTaxBillStatsGraphFrame::ShowHideGraph() {
  // Comes first so that the hide below has the last word on the chart.
  ShowChartOrText(NoDataText());
  // The detail rows not yet computed: neither chart nor message.
  if (Rows() == nullptr) chtData->hide();
}

void TJXTaxBillStatsGraphFrame::RefreshData() {
  const std::string summary = Trim(ToLatin1(cmbSummary->currentText()));
  if (FStats && !summary.empty() && !Trim(ToLatin1(cbTaxPeriod->currentText())).empty()) {
    // The engine is not given the summary here; it is stored to decide which of the engine's
    // tables Rows() returns.
    ComputedSummary = summary;
    FStats->ProgressCaption = "Graph Progress";
    FStats->ProgressLabel = "Preparing graph, please wait...";
    FStats->ExecuteAsSubReport();
    // Set after the run returns, so if the first run throws, Rows() still gives null.
    FCalculated = true;
  }
  ShowHideGraph();
}

// Needs a non-null Rows() and a row within it, as neither is checked here. A caption of Library
// with 1234.5 gives "Library: $1,234.50".
std::string TJXTaxBillStatsGraphFrame::LegendText(size_t row) const {
  const report::Table& rows = *Rows();
  const std::string caption = Trim(rows.value(row, DoAuthorityReport() ? "Description" : "UITaxCode").AsText());
  const std::string choice = UpperCase(ToLatin1(cmbGraphValues->currentText()));
  const char* column = choice == "ORIGINAL TAX LEVY"        ? "Levy_Original"
                       : choice == "AT-SETTLEMENT TAX LEVY" ? "Levy_Settlement"
                                                             : "Levy_Current";
  return caption + ": " + TaxBillMoneyText(rows, row, column);
}

// Another graph value needs a redraw but no new run, because the computed rows already hold all
// three levy columns. Without rows the chart is drawn with no points.
void TJXTaxBillStatsGraphFrame::RefreshGraph() {
  std::vector<TChartPoint> points;
  if (const report::Table* rows = Rows()) {
    const std::string choice = UpperCase(ToLatin1(cmbGraphValues->currentText()));
    // Null when the box holds none of the three choices; the loop then uses zero instead of
    // looking up a column.
    const char* column = choice == "ORIGINAL TAX LEVY"        ? "Levy_Original"
                         : choice == "AT-SETTLEMENT TAX LEVY" ? "Levy_Settlement"
                         : choice == "CURRENT TAX LEVY"       ? "Levy_Current"
                                                               : nullptr;
    const char* caption = DoAuthorityReport() ? "Description" : "UITaxCode";
    for (size_t row = 0; row < rows->size(); ++row) {
      const double value = column == nullptr ? 0.0 : MoneyOf(rows->value(row, column)).ToDouble();
      const std::string mark = column == nullptr ? report::FormatNumber(report::Value::Money(Currency()), "$#,##0.00")
                                                 : TaxBillMoneyText(*rows, row, column);
      points.push_back(
          {ToQString(Trim(rows->value(row, caption).AsText())), ToQString(LegendText(row)), ToQString(mark), value});
    }
  }
  DrawChart(points, QStringLiteral("Tax Bill Statistics<br>Selection for: ") + ToQString(ComputedSummary) +
                        QStringLiteral(", by ") + cmbGraphValues->currentText());
}

void TJXTaxBillStatsGraphFrame::RefreshGrid() {
  grdData->clear();
  lvDetailData->clear();
  pcGraph->setTabVisible(pcGraph->indexOf(tbsData), false);
  pcGraph->setTabVisible(pcGraph->indexOf(tbsDetailData), false);
  const report::Table* rows = Rows();
  // Before the first run this leaves both data tabs hidden.
  if (rows == nullptr && !DoAuthorityReport()) return;
  const bool authority = DoAuthorityReport();
  pcGraph->setTabVisible(pcGraph->indexOf(authority ? tbsData : tbsDetailData), true);
  if (rows == nullptr) return;
  QTreeWidget* list = authority ? grdData : lvDetailData;
  for (size_t at = 0; at < rows->size(); ++at) {
    // The texts must follow the header labels set in the constructor: 1 + 5 = 6 for authority, 2 +
    // 1 + 2 + 5 = 10 for detail.
    std::vector<std::string> texts;
    if (authority) {
      texts.push_back(Trim(rows->value(at, "Description").AsText()));
    } else {
      texts.push_back(Trim(rows->value(at, "UITaxCode").AsText()));
      texts.push_back(Trim(rows->value(at, "Description").AsText()));
      texts.push_back(report::FormatNumber(rows->value(at, "ACount"), "#,0"));
      for (const char* column : {"Levy_Original", "Adjust_Total"}) texts.push_back(TaxBillMoneyText(*rows, at, column));
    }
    for (const char* column : {"Levy_Current", "Penalty_Current", "Interest_Current", "Paid_Current", "Due_Current"})
      texts.push_back(TaxBillMoneyText(*rows, at, column));
    auto* item = new QTreeWidgetItem(list);
    // Numbers are right-aligned from here on, after one text column for authority or two for
    // detail.
    const int first = authority ? 1 : 2;
    for (int column = 0; column < static_cast<int>(texts.size()); ++column) {
      item->setText(column, ToQString(texts[column]));
      if (column >= first) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
}

// Copies the computed rows into a table shaped for the print template. Does nothing without a
// drawn series or computed rows.
void TJXTaxBillStatsGraphFrame::JvButton2Click() {
  const report::Table* source = Rows();
  if (!HasSeries() || source == nullptr) return;
  const bool authority = DoAuthorityReport();
  using report::ColumnType;
  std::vector<report::ColumnDef> columns;
  if (!authority) columns.push_back({"UITaxCode", ColumnType::String, 8});
  columns.push_back({"Description", ColumnType::String, authority ? 50 : 25});
  if (!authority) columns.push_back({"ACount", ColumnType::Integer, 0});
  const std::vector<const char*> money =
      authority ? std::vector<const char*>{"Levy_Current", "Paid_Current", "Penalty_Current", "Interest_Current",
                                           "Due_Current", "Levy_Settlement", "Levy_Original"}
                : std::vector<const char*>{"Levy_Original", "Adjust_Total", "Levy_Current", "Penalty_Current",
                                           "Interest_Current", "Paid_Current", "Due_Current", "Levy_Settlement"};
  for (const char* column : money) columns.push_back({column, ColumnType::Currency, 0});
  report::Table rows;
  StartPrintRows(rows, columns);
  // Compares names without regard to case. A column the source lacks is printed as zero instead of
  // being read.
  auto has = [source](const char* column) {
    for (const report::ColumnDef& def : source->columns())
      if (UpperCase(def.name) == UpperCase(column)) return true;
    return false;
  };
  for (size_t at = 0; at < source->size(); ++at) {
    report::RowRef row = AppendPrintRow(rows);
    if (!authority) {
      // Cut to the width declared for the column above, so a 10-character code keeps its first 8.
      // The description is cut the same way at 50 or 25; change width and cut together.
      row.set("UITaxCode", report::Value::Text(Trim(source->value(at, "UITaxCode").AsText()).substr(0, 8)));
      // A missing column and a null count both end up as 0.
      const report::Value count = has("ACount") ? source->value(at, "ACount") : report::Value();
      row.set("ACount", report::Value::Integer(count.IsNull() ? 0 : count.AsInteger()));
    }
    row.set("Description", report::Value::Text(Trim(source->value(at, "Description").AsText()).substr(0, authority ? 50 : 25)));
    for (const char* column : money)
      row.set(column, report::Value::Money(has(column) ? MoneyOf(source->value(at, column)) : Currency()));
    row.post();
  }
  // The criteria captions come from FilterLines as it stands when printing, one name and value
  // pair of text columns per row.
  report::Table criteria;
  criteria.defineColumns({{"FieldNames", ColumnType::String, 2048}, {"FieldValues", ColumnType::String, 4096}});
  TQVRptTaxReportFilterCriteria captions;
  captions.FilterLines = FilterLines;
  captions.ExecuteAndLoad(criteria);
  // The template hangs on the same flag as the column list above, so a column changed there has to
  // suit the matching template.
  PrintGraph(authority ? "TaxBillGraphAuthority.rtm" : "TaxBillGraphDetail.rtm",
             QStringLiteral("Selection for: ") + ToQString(ComputedSummary) + QStringLiteral(", by ") +
                 cmbGraphValues->currentText(),
             rows, criteria);
}

// The factory builds a new frame on every call and leaves it to its Qt parent to delete.
void RegisterTaxBillStatsGraphFrame() {
  RegisterGraphFrame("TJXTaxBillStatsGraphFrame",
                     [](QWidget* parent) -> QWidget* { return new TJXTaxBillStatsGraphFrame(parent); });
}
