/*
 * Lets tests watch a report dispatch from both ends: fake filter dialogs note that they were shown
 * and what they were given, and test reports write what happens to them into logs. SetUp swaps in
 * the dialogs, Register supplies the report classes and Template writes files for them to open.
 * The fixture owns the logs, so results stay readable after a report is gone. TearDown undoes the
 * swaps.
 */
#include "report_dispatch_fixture.h"

#include <fstream>

std::function<void(TTestReport&)> TTestReport::OnView;

TTestReport::TTestReport(const TReportConstruction& args, TReportKinds kinds, TTestReportLog& log)
    : TVNSQVRptCommonExec1(args.TemplateFile), kinds_(kinds), log_(log) {
  log_.ProcedureWord = args.ProcedureWord;
}

// The fields are copied at the last moment they exist, so the log shows their final values,
// including changes made by OnView. The log must outlive the report, since log_ is a plain
// reference.
TTestReport::~TTestReport() {
  log_.Freed = true;
  log_.PrintToPrinter = PrintToPrinter;
  log_.DesignMode = DesignMode;
  log_.EnableAutoSearch = EnableAutoSearch;
  log_.DeviceType = DeviceType;
  log_.RefilterOptions = RefilterOptions;
  log_.RefilterShowTIFA = RefilterShowTIFA;
  log_.RefilterEnabled = RefilterEnabled;
  log_.RunCriteria = RunCriteria.Text();
  log_.ShowAuthorityTab = ShowAuthorityTab;
  log_.ShowAuthoritySelections = ShowAuthoritySelections;
  log_.ShowAllLevies = ShowAllLevies;
}

void TTestReport::ViewReport() {
  ++log_.Views;
  if (OnView) OnView(*this);
}

void TTestReport::EditReport() {
  ++log_.Edits;
}

void ReportDispatchTest::SetUp() {
  ReportDbTest::SetUp();
  // The copy must be taken before the entries below are replaced, as TearDown puts it back.
  previous_ = ReportFilterDialogs();
  TReportFilterDialogs& dialogs = ReportFilterDialogs();
  // DialogLines is read when a dialog is shown, not here, so a test can fill it after SetUp. The
  // lines are added even when DialogAnswer is false.
  const auto addLines = [this](TStringList& criteria) {
    for (int i = 0; i < DialogLines.Count(); ++i) criteria.Add(DialogLines[i]);
  };
  dialogs.ShowTaxReportsFilterForm = [this, addLines](TStringList& criteria, TTaxReportFilterOptions& options) {
    DialogsShown.push_back("tax");
    TaxOptions = options;
    addLines(criteria);
    return DialogAnswer;
  };
  dialogs.ShowReceiptFilterForm = [this, addLines](TStringList& criteria, TReceiptReportFilterOptions& options, bool&) {
    DialogsShown.push_back("receipt");
    ReceiptOptions = options;
    addLines(criteria);
    return DialogAnswer;
  };
  dialogs.ShowDeliquentBillsFilterForm = [this, addLines](TDeliquentBillsFilterOptions&, TStringList& criteria) {
    DialogsShown.push_back("delinquent");
    addLines(criteria);
    return DialogAnswer;
  };
  dialogs.ShowEPaymentReportsFilterForm = [this](TEPaymentFilterOptions& options) {
    DialogsShown.push_back("epay");
    EPayOptions = options;
    for (int i = 0; i < EPayValues.Count(); ++i) options.Values.Add(EPayValues[i]);
    return DialogAnswer;
  };
  dialogs.ShowTaxGeneralFilterForm = [this](TStringList&, bool) {
    DialogsShown.push_back("general");
    return DialogAnswer;
  };
  dialogs.ShowTaxLevyFilterForm = [this](TStringList&, bool shortLong, bool) {
    DialogsShown.push_back("levy");
    LevyShortLong = shortLong;
    return DialogAnswer;
  };
  dialogs.ShowTIFAFilterForm = [this](TStringList& criteria, bool optional) {
    DialogsShown.push_back("tifa");
    TIFAOptional = optional;
    // The copy comes before the added line, so CriteriaAtTIFA holds what was gathered earlier,
    // without Filter_TIFACode=T01.
    CriteriaAtTIFA = criteria;
    criteria.Add("Filter_TIFACode=T01");
    return DialogAnswer;
  };
}

void ReportDispatchTest::TearDown() {
  // OnView is static and would otherwise carry over to the next test, along with whatever its
  // closure captured.
  TTestReport::OnView = nullptr;
  registrations_.clear();
  ReportFilterDialogs() = previous_;
  ReportDbTest::TearDown();
}

void ReportDispatchTest::Register(const std::string& className, TReportKinds kinds) {
  registrations_.push_back(std::make_unique<TReportClassRegistration>(
      className, [this, className, kinds](const TReportConstruction& args) -> std::unique_ptr<TVNSQVReport> {
        // The log lives on the heap, so the reference given to the report stays valid when Logs
        // grows for a later one.
        Logs.push_back(std::make_unique<TTestReportLog>());
        Logs.back()->ClassName = className;
        return std::make_unique<TTestReport>(args, kinds, *Logs.back());
      }));
}

std::string ReportDispatchTest::Template(const std::string& caption, const std::string& name) {
  const std::string path = Folder.File(name);
  std::ofstream file(path, std::ios::binary);
  file << "object R: Report\n  Tag = 0\n";
  if (!caption.empty())
    file << "  object B: Label\n    UserName = 'RTMDMNAME'\n    Caption = '" << caption << "'\n  end\n";
  file << "  object Detail: DetailBand\n    Height = 0.5\n  end\nend\n";
  return path;
}

std::string ReportDispatchTest::Shown() const {
  std::string shown;
  // The comma goes in front of entries after the first: "tax" then "tifa" gives "tax,tifa", and no
  // dialogs give an empty string.
  for (const std::string& dialog : DialogsShown) shown += (shown.empty() ? "" : ",") + dialog;
  return shown;
}
