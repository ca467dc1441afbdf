/*
 * Tallies the parcels of one value year by a chosen category and shows the totals as chart, grid
 * and printout. InializeGraph loads the years, SetProcParams turns the year or an advanced filter
 * into ProcParams and readable criteria, and RefreshData runs the district calculator with them.
 * Its results land in Elements, with the category they belong to in LastSummary, and the chart,
 * the grid and the printout are built from these two. A new category or year marks the frame for
 * recalculation, while a new graph value just redraws the totals already held.
 */
#include "reports/screens/jx_district_statistics_graph_frame.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cctype>

#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "platform/report/display_format.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reportframework/screens/report_progress_form.h"
#include "reports/rules/criteria/tax_report_filter_criteria.h"
#include "reports/rules/parcels/district_graph_params.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// Text is both the caption in the combo and the key that GraphValue and MarkText compare with, so
// a renamed caption must be changed in those places too.
struct TGraphValues {
  const char* Text;
  const char* Format;
};
// The combo lists the choices in this order. "Taxable" is also named as the default in the
// constructor and InializeGraph, and it is what GraphValue falls back to for a text it does not
// know.
const TGraphValues GraphValueChoices[] = {{"Acres", "#0.0000"},       {"Assessed", "$#,##0.00"}, {"Count", "#,##0"},
                                          {"Equalized", "$#,##0.00"}, {"Non-PRE", "$#,##0.00"},  {"PRE", "$#,##0.00"},
                                          {"Taxable", "$#,##0.00"}};

QString Q(const std::string& text) {
  return ToQString(text);
}

}  // namespace

// Builds the controls, then the criteria table, and connects the signals last. The year combo is
// still empty here, so the parameters set up now are placeholders until InializeGraph loads the
// years.
TJXDistrictStatisticsGraphFrame::TJXDistrictStatisticsGraphFrame(QWidget* parent) : TQorGraphFrame(parent) {
  setObjectName(QStringLiteral("TJXDistrictStatisticsGraphFrame"));
  JvButton1->setText(QStringLiteral("Calc Graph"));
  cmbSummary = new QComboBox;
  cmbSummary->setObjectName(QStringLiteral("cmbSummary"));
  cmbSummary->addItems({"Class", "Parcel Type", "School", "Unit", "Village"});
  cmbGraphValues = new QComboBox;
  cmbGraphValues->setObjectName(QStringLiteral("cmbGraphValues"));
  for (const TGraphValues& choice : GraphValueChoices) cmbGraphValues->addItem(QString::fromLatin1(choice.Text));
  cmbGraphValues->setCurrentText(QStringLiteral("Taxable"));
  cbTaxYear = new QComboBox;
  cbTaxYear->setObjectName(QStringLiteral("cbTaxYear"));
  PlaceFilters({{"Summary:", cmbSummary}, {"Graph Values:", cmbGraphValues}, {"Value Year:", cbTaxYear}});
  chtData->chart()->setTitle(QStringLiteral("County-Wide Statistics"));
  grdData->setHeaderLabels({"District Name", "Count", "Assessed", "Equalized", "Taxable", "PRE", "Non-PRE", "Acres"});

  FKeyList = std::make_unique<TTblSyTempDataBusinessRules>();
  ProgressForm = new TQorReportProgressForm(this);
  ProgressForm->SetCaption("Graph Progress");
  ProgressForm->SetLabelCaption("Preparing Graph....do not disturb");
  ProgressForm->SetDisableCancel(true);
  ProgressForm->SetNbrofRecords(-1);
  ProgressForm->hide();
  // The columns must exist before SetProcParams below appends the first criteria row.
  cdsFilterCriteria.defineColumns(
      {{"FieldNames", report::ColumnType::String, 2048}, {"FieldValues", report::ColumnType::String, 4096}});
  SetProcParams(nullptr);

  // Connected after the combos are filled, so the defaults set above start no recalculation. The
  // graph value handler calls RefreshGraph directly because each element holds all its totals.
  connect(JvButton2, &QPushButton::clicked, this, [this] { JvButton2Click(); });
  connect(btnAdvanced, &QPushButton::clicked, this, [this] { btnAdvancedClick(); });
  connect(cmbSummary, &QComboBox::currentIndexChanged, this, [this] { SetNeedsRecalculation(true); });
  connect(cbTaxYear, &QComboBox::currentIndexChanged, this, [this] { cbTaxYearChange(); });
  connect(cmbGraphValues, &QComboBox::currentIndexChanged, this, [this] { RefreshGraph(); });
}

// Defined here because the header only forward-declares the key list's class, and unique_ptr needs
// the complete type to delete it.
TJXDistrictStatisticsGraphFrame::~TJXDistrictStatisticsGraphFrame() = default;

// Rebuilds ProcParams, FilterLines and the printed criteria together so that they describe the
// same selection. The year is read from cbTaxYear, so a caller that changes the year must set the
// combo first.
void TJXDistrictStatisticsGraphFrame::SetProcParams(const TStringList* lines) {
  const int32_t year = WholeNumberOr0(ToLatin1(cbTaxYear->currentText()));
  if (lines != nullptr) {
    FilterLines = WithCodeLists(*lines);
    ProcParams = DistrictExecParamsFromFilter(FilterLines, year);
    TQVRptTaxReportFilterCriteria captions;
    captions.FilterLines = FilterLines;
    captions.ExecuteAndLoad(cdsFilterCriteria);
  } else {
    // Without lines the selection is the year alone: the advanced filter is dropped, and one
    // "Value Year:" row replaces the old criteria. The memo is written in this branch; with a
    // filter, btnAdvancedClick supplies its text.
    ProcParams = DistrictExecParamsForYear(year);
    FilterLines.Clear();
    cdsFilterCriteria.clear();
    cdsFilterCriteria.append()
        .set("FieldNames", report::Value::Text("Value Year:"))
        .set("FieldValues", report::Value::Text(ToLatin1(cbTaxYear->currentText())))
        .post();
    memParcels->setPlainText(QStringLiteral("Value Year: ") + cbTaxYear->currentText());
  }
  // The filter page follows the check box, applied again whenever the parameters change.
  pcGraph->setTabVisible(pcGraph->indexOf(tbsFilter), ckbShowFilterCriteria->isChecked());
}

void TJXDistrictStatisticsGraphFrame::cbTaxYearChange() {
  SetNeedsRecalculation(true);
  SetProcParams(nullptr);
}

// Cancel returns before the combo, the filter or the recalculation mark is touched. On OK the year
// goes into the combo first, because SetProcParams reads it from there.
void TJXDistrictStatisticsGraphFrame::btnAdvancedClick() {
  TTaxReportFilterOptions options;
  options.ShowAuthorityTab = options.ShowOrderTab = options.ShowTaxBillOptionsTab = false;
  options.ShowPrintAllZero = options.ShowToPrinter = false;
  options.HideTaxPeriod = true;
  options.HideTaxYear = false;
  options.ExcludeRetiredClasses = options.ShowResQualAg = true;
  options.DefaultRollTypes = "ADV&IFT";
  options.HideSwampCode = false;
  // The dialog gets a plain pointer; the key list stays owned by the frame and outlives the call.
  options.KeyList = FKeyList.get();
  options.ParcelReportMode = true;
  TStringList lines;
  if (!ShowTaxReportsFilterForm(lines, options)) return;
  {
    // Taking the dialog's year is no change of year: the filter stays.
    const QSignalBlocker blocked(cbTaxYear);
    cbTaxYear->setCurrentText(ToQString(lines.Values("CBTAXYEAR")));
  }
  SetNeedsRecalculation(true);
  SetProcParams(&lines);
  memParcels->setPlainText(ToQString(options.EnglishSQL));
}

// The calculator calls this as it works through the rows. A hidden window marks the first step of
// a run: it takes the row count and is shown, and later steps just move the bar. The cancel state
// is handed back through `cancel`.
void TJXDistrictStatisticsGraphFrame::OnStep(int row, bool& cancel, int count) {
  if (ProgressForm->isHidden()) {
    ProgressForm->SetNbrofRecords(count);
    ProgressForm->ShowProgress();
  }
  ProgressForm->StepTo(row);
  update();
  cancel = ProgressForm->CancelState() == TReportProgress::Cancelled;
}

// Prepares the page for a visit without calculating anything. Both combos are blocked because a
// year change would run cbTaxYearChange, which clears the very filter lines that are to be kept.
void TJXDistrictStatisticsGraphFrame::InializeGraph() {
  bool keepFilter = false;
  {
    const QSignalBlocker summary(cmbSummary);
    const QSignalBlocker year(cbTaxYear);
    cmbSummary->setCurrentIndex(-1);
    cmbGraphValues->setCurrentText(QStringLiteral("Taxable"));
    cbTaxYear->clear();
    TStringList years;
    if (Storage() != nullptr) LoadAssessmentYears(years, nullptr, "", false, false, true, true);
    for (int i = 0; i < years.Count(); ++i) cbTaxYear->addItem(Q(years[i]));
    // An advanced filter stays while its year may still be chosen.
    const int filterYear = cbTaxYear->findText(Q(FilterLines.Values("CBTAXYEAR")));
    // Both tests are needed: without a filter there are no lines, and findText gives -1 when the
    // filter's year is no longer listed.
    keepFilter = FilterLines.Count() > 0 && filterYear >= 0;
    if (keepFilter) cbTaxYear->setCurrentIndex(filterYear);
  }
  // The year signals were blocked, so the parameters for the newly selected year must be set by
  // hand. A kept filter still has its ProcParams and criteria from before.
  if (!keepFilter) SetProcParams(nullptr);
  pcGraph->setCurrentWidget(tbsGraph);
  SetNeedsRecalculation(false);
  ShowHideGraph();
}

// The missing choices are tested before the empty result, so "No data found" appears once both are
// made. With "Class" chosen and no year loaded, the text asks for a value year.
std::string TJXDistrictStatisticsGraphFrame::NoDataText() const {
  const bool summary = cmbSummary->currentIndex() >= 0;
  const bool year = !cbTaxYear->currentText().isEmpty();
  if (!summary && !year) return "Select a summary category and a value year for graph reporting";
  if (!year) return "Select a value year for graph reporting";
  if (!summary) return "Select a summary category for graph reporting";
  if (Elements.empty()) return "No data found to graph";
  return {};
}

void TJXDistrictStatisticsGraphFrame::ShowHideGraph() {
  ShowChartOrText(NoDataText());
}

// Collects words, joins them with one blank, then sets the case over the whole text. "BIG  RIVER
// TOWNSHIP, NORTH" becomes "BIG RIVER Twp NORTH" and then "Big River Twp North". Runs of
// separators collapse because an empty word is skipped.
std::string TJXDistrictStatisticsGraphFrame::ElementCaption(const std::string& name) {
  std::string text;
  std::string word;
  auto flush = [&] {
    if (word.empty()) return;
    // The whole word must match: "TOWNSHIPS" is not shortened and ends as "Townships".
    if (UpperCase(word) == "TOWNSHIP") word = "Twp";
    text += (text.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : Trim(name)) {
    if (c == ' ' || c == ',') {
      flush();
    } else {
      word += c;
    }
  }
  // The trimmed name has no separator after its last word, so that word is still waiting here.
  flush();
  bool start = true;
  for (char& c : text) {
    // Latin-1 letters above 127 can be negative as plain char, which toupper and tolower do not
    // accept; hence the casts. A capital follows a blank only, so "O'NEIL" becomes "O'neil".
    c = static_cast<char>(start ? std::toupper(static_cast<unsigned char>(c))
                                : std::tolower(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return text;
}

// Looks a code up in the table of its category. Empty comes back for a category without a table,
// no storage, no matching row or a null name, and RefreshData then keeps the total's description.
// Each call runs one query in its own transaction.
std::string TJXDistrictStatisticsGraphFrame::CodeName(const std::string& summary, const std::string& code) const {
  const char* sql = nullptr;
  if (summary == "UNIT") sql = "select UNITNAME from TAXUNITS where TAXUNIT = :code";
  if (summary == "VILLAGE") sql = "select VILLAGENAME from VILLAGES where VILLAGECODE = :code";
  if (summary == "SCHOOL") sql = "select SCHOOLNAME from SCHOOLS where SCHOOLDISTRICT = :code";
  if (sql == nullptr || Storage() == nullptr) return {};
  db::Database& database = Storage()->Database();
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement query(database, sql, &transaction);
  query.ParamByName("code").SetString(code);
  query.Execute();
  // Eof is tested first, so no field is read from an empty result.
  const std::string name = query.Eof() || query.Fields(0).IsNull() ? std::string() : query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  return name;
}

// Runs the calculator when a category, a year and storage are all there, and otherwise leaves the
// previous totals in place. ShowHideGraph runs in either case to choose between chart and message.
void TJXDistrictStatisticsGraphFrame::RefreshData() {
  const std::string summary = UpperCase(ToLatin1(cmbSummary->currentText()));
  const std::string year = ToLatin1(cbTaxYear->currentText());
  if (cmbSummary->currentIndex() >= 0 && !year.empty() && Storage() != nullptr) {
    db::Database& database = Storage()->Database();
    db::Transaction transaction(database);
    transaction.Start();
    TJXRptDistrictExec calculator(database, transaction);
    calculator.BlankParcelNbr = TSysOption().GetBlankParcelNbr();
    calculator.OnStep = [this](TJXRptDistrictExec&, int row, bool& cancel, int count) { OnStep(row, cancel, count); };
    // The flags come from the upper-cased combo caption, so one category is tallied per run. A
    // caption added to cmbSummary needs its own comparison here, or the run tallies nothing for
    // it.
    calculator.TallyUnits = summary == "UNIT";
    calculator.TallyVillages = summary == "VILLAGE";
    calculator.TallySchools = summary == "SCHOOL";
    calculator.TallyParcelTypes = summary == "PARCEL TYPE";
    calculator.TallyClasses = summary == "CLASS";
    calculator.TallyDebtSchools = calculator.TallyDistricts = calculator.TallyTIFA = calculator.TallyRenZones = false;
    // The combo's year overrides whatever the filter put into the parameters.
    ProcParams.Filter_TaxYear = WholeNumberOr0(year);
    // OnStep recognises the start of a run by the hidden window, so it must be hidden before
    // Execute.
    ProgressForm->hide();
    ProgressForm->SetStepPos(1);
    try {
      calculator.Execute(ProcParams);
    } catch (...) {
      // A failed run must not leave the progress window standing. Elements and LastSummary are
      // assigned after this point, so they still hold the previous result when the exception goes
      // on.
      ProgressForm->SetNbrofRecords(-1);
      ProgressForm->hide();
      throw;
    }
    ProgressForm->SetNbrofRecords(-1);
    ProgressForm->hide();
    transaction.Commit();
    // Remembered because the combo may be changed before the next calculation; the titles must
    // name the category these totals were made for.
    LastSummary = ToLatin1(cmbSummary->currentText());
    Elements.clear();
    for (const auto& total : calculator.Items) {
      std::string caption = Trim(total->UIDescription);
      if (!Trim(total->TallyFor).empty()) {
        // For classes and parcel types the tallied value is itself the caption; units, villages
        // and schools carry a code that CodeName turns into a name.
        const std::string name = summary == "CLASS" || summary == "PARCEL TYPE"
                                     ? Trim(total->TallyFor)
                                     : CodeName(summary, Trim(total->TallyFor));
        // A code without a row in its code table keeps its description.
        if (!Trim(name).empty()) caption = name;
      }
      // The total is copied, because the calculator that holds the items ends with this block.
      Elements.push_back({ElementCaption(caption), *total});
    }
  }
  ShowHideGraph();
}

// Reads the current choice on each call, so the same totals can be charted by another value. PRE
// and Non-PRE are the homestead and nonhomestead sums.
double TJXDistrictStatisticsGraphFrame::GraphValue(const TJXRptDistExecResult& total) const {
  const std::string choice = ToLatin1(cmbGraphValues->currentText());
  if (choice == "Acres") return total.Acres;
  if (choice == "Assessed") return static_cast<double>(total.Assessed);
  if (choice == "Count") return total.ParcelCount;
  if (choice == "Equalized") return static_cast<double>(total.Equalized);
  if (choice == "Non-PRE") return static_cast<double>(total.Nonhomestead);
  if (choice == "PRE") return static_cast<double>(total.Homestead);
  return static_cast<double>(total.Taxable);
}

// Acres stay a fraction, so 12.5 shows as 12.5000. The other values are whole numbers and are
// formatted as integers, so a taxable 150000 shows as $150,000.00 and a count has no decimals.
std::string TJXDistrictStatisticsGraphFrame::MarkText(const TElement& element) const {
  const std::string choice = ToLatin1(cmbGraphValues->currentText());
  const char* format = "$#,##0.00";
  for (const TGraphValues& values : GraphValueChoices)
    if (choice == values.Text) format = values.Format;
  const double value = GraphValue(element.Total);
  const report::Value shown =
      choice == "Acres" ? report::Value::Float(value) : report::Value::Integer(static_cast<int64_t>(value));
  return report::FormatNumber(shown, format);
}

std::string TJXDistrictStatisticsGraphFrame::LegendText(const TElement& element) const {
  return element.Caption + ": " + MarkText(element);
}

void TJXDistrictStatisticsGraphFrame::RefreshGraph() {
  std::vector<TChartPoint> points;
  for (const TElement& element : Elements)
    points.push_back({Q(element.Caption), Q(LegendText(element)), Q(MarkText(element)), GraphValue(element.Total)});
  // The category is the one calculated, while the graph value is the one chosen now, matching the
  // values just put into the points.
  DrawChart(points, QStringLiteral("District Statistics<br>Selection for: ") + Q(LastSummary) +
                        QStringLiteral(", by ") + cmbGraphValues->currentText());
}

// Lists the description from the calculator, not the shortened chart caption, and shows every sum
// whatever value is charted. Each row is owned by the tree, so clear() also deletes the old ones.
void TJXDistrictStatisticsGraphFrame::RefreshGrid() {
  grdData->clear();
  auto money = [](int64_t value) { return report::FormatNumber(report::Value::Integer(value), "$#,0"); };
  for (const TElement& element : Elements) {
    const TJXRptDistExecResult& t = element.Total;
    auto* row = new QTreeWidgetItem(grdData);
    // The order must match the header labels set in the constructor, and the loop below counts on
    // exactly eight texts.
    const std::string texts[] = {
        Trim(t.UIDescription), report::FormatNumber(report::Value::Integer(t.ParcelCount), "#,0"),
        money(t.Assessed),     money(t.Equalized),
        money(t.Taxable),      money(t.Homestead),
        money(t.Nonhomestead), report::FormatNumber(report::Value::Float(t.Acres), "#,0.00")};
    for (int column = 0; column < 8; ++column) {
      row->setText(column, Q(texts[column]));
      if (column > 0) row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
}

// Prints from the totals in memory without recalculating, and does nothing when no series is
// drawn.
void TJXDistrictStatisticsGraphFrame::JvButton2Click() {
  if (!HasSeries()) return;
  using report::ColumnType;
  report::Table rows;
  StartPrintRows(rows, {{"DistrictName", ColumnType::String, 50},
                        {"Count", ColumnType::Integer, 0},
                        {"Assessed", ColumnType::Currency, 0},
                        {"Equalized", ColumnType::Currency, 0},
                        {"Taxable", ColumnType::Currency, 0},
                        {"Homestead", ColumnType::Currency, 0},
                        {"NonHomestead", ColumnType::Currency, 0},
                        {"Acres", ColumnType::Float, 0}});
  auto money = [](int64_t dollars) { return report::Value::Money(Currency::FromUnits(dollars)); };
  for (const TElement& element : Elements) {
    const TJXRptDistExecResult& t = element.Total;
    // The name is cut to 50 characters, the width declared for DistrictName above. The column
    // names here must match that declaration.
    AppendPrintRow(rows)
        .set("DistrictName", report::Value::Text(Trim(t.UIDescription).substr(0, 50)))
        .set("Count", report::Value::Integer(t.ParcelCount))
        .set("Assessed", money(t.Assessed))
        .set("Equalized", money(t.Equalized))
        .set("Taxable", money(t.Taxable))
        .set("Homestead", money(t.Homestead))
        .set("NonHomestead", money(t.Nonhomestead))
        .set("Acres", report::Value::Float(t.Acres))
        .post();
  }
  PrintGraph(
      "DistrictGraph.rtm",
      QStringLiteral("Selection for: ") + Q(LastSummary) + QStringLiteral(", by ") + cmbGraphValues->currentText(),
      rows, cdsFilterCriteria);
}

// The name is the key under which the factory is found, and a new frame belongs to the parent it
// is given.
void RegisterDistrictStatisticsGraphFrame() {
  RegisterGraphFrame("TJXDistrictStatisticsGraphFrame",
                     [](QWidget* parent) -> QWidget* { return new TJXDistrictStatisticsGraphFrame(parent); });
}
