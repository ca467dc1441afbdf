#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ground/dbtesting/temp_folder.h"
#include "ground/values/string_list.h"
#include "report_db_fixture.h"
#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_class_registry.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_hooks.h"
#include "reportframework/rules/report_filter_options.h"

// What a test report saw, kept after the dispatch freed it.
struct TTestReportLog {
  std::string ClassName;
  std::string ProcedureWord;
  int Views = 0;
  int Edits = 0;
  bool Freed = false;
  // Fields as the report held them when it was freed.
  bool PrintToPrinter = false;
  bool DesignMode = false;
  bool EnableAutoSearch = true;
  std::string DeviceType;
  std::string RefilterOptions;
  bool RefilterShowTIFA = false;
  bool RefilterEnabled = false;
  std::string RunCriteria;
  bool ShowAuthorityTab = false;
  bool ShowAuthoritySelections = false;
  bool ShowAllLevies = false;
  // Hooks the filter step called, with what they were given.
  std::string MailingAddressSource = "<unset>";
  bool DoParcelDistricts = false;
  std::string PostingState;
  std::string SkipNullAfter;
  std::string TaxPeriod;
  std::string TIFACode = "<unset>";
  std::string LandBankOptions;
  std::string PriorYearOnly;
};

// A report class of the tests, registered under a class name of the
// dispatch table with the kinds it declares; View and Edit only count, or
// run what the test gives them.
class TTestReport : public TVNSQVRptCommonExec1, public TReportFilterHooks, public TEPaymentReportHooks {
 public:
  TTestReport(const TReportConstruction& args, TReportKinds kinds, TTestReportLog& log);
  ~TTestReport() override;

  TReportKinds ReportKinds() const override { return kinds_; }
  void ViewReport() override;
  void EditReport() override;

  void SetMailingAddressSource(const std::string& source) override { log_.MailingAddressSource = source; }
  void SetDoParcelDistricts(bool flag) override { log_.DoParcelDistricts = flag; }
  void SetTIFACode(const std::string& code) override { log_.TIFACode = code; }
  void SetReportFilterOptions(const std::string&, const std::string& options) override {
    log_.LandBankOptions = options;
  }
  void SetPriorYearOnly(const std::string& yesNo) override { log_.PriorYearOnly = yesNo; }
  void SetPostingState(const std::string& state) override { log_.PostingState = state; }
  void SetSkipNullAfter(const std::string& yes) override { log_.SkipNullAfter = yes; }
  void SetTaxPeriod(const std::string& period) override { log_.TaxPeriod = period; }

  // Run in place of counting, by ViewReport.
  static std::function<void(TTestReport&)> OnView;

 private:
  TReportKinds kinds_;
  TTestReportLog& log_;
};

// The storage open, fake dialogs installed in every entry, test classes
// registered for one test, and templates written in a folder of its own.
class ReportDispatchTest : public ReportDbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers a test class under className with kinds.
  void Register(const std::string& className, TReportKinds kinds = {});
  // A template whose "RTMDMNAME" label has the caption (none when empty).
  std::string Template(const std::string& caption, const std::string& name = "t.rtm");
  // The dialogs shown, by entry name, in order.
  std::string Shown() const;

  std::vector<std::unique_ptr<TTestReportLog>> Logs;
  TTestReportLog& LastLog() { return *Logs.back(); }
  std::vector<std::string> DialogsShown;
  bool DialogAnswer = true;
  TTaxReportFilterOptions TaxOptions;  // as the tax reports dialog got them
  TReceiptReportFilterOptions ReceiptOptions;
  TEPaymentFilterOptions EPayOptions;
  bool LevyShortLong = false;
  bool TIFAOptional = false;
  TStringList CriteriaAtTIFA;
  // Lines the fake dialogs add to the criteria.
  TStringList DialogLines;
  // The fake EPay dialog's values on OK.
  TStringList EPayValues;
  db::testing::TempFolder Folder;

 private:
  std::vector<std::unique_ptr<TReportClassRegistration>> registrations_;
  TReportFilterDialogs previous_;
};
