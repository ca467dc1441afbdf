/*
 * Opens a report template for viewing or editing by reading its binding and choosing the report
 * object that can run it. Templates bound to JXPARCELDM go through the dispatch table: the
 * procedure word finds a row, the row names the class, and the filter step runs before the report
 * is shown. Other templates are offered to the two framework reports in turn, and each accepts
 * only its own data module word. On both paths the report's properties are set first, and a
 * declined filter or property step ends the work without an error.
 */
#include "reportframework/rules/report_dispatch.h"

#include <memory>

#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/qor_rtm_main_common_exec.h"
#include "reportframework/rules/qv_report.h"
#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_binding.h"
#include "reportframework/rules/report_class_registry.h"
#include "reportframework/rules/report_dispatch_table.h"
#include "reportframework/rules/report_filter_hooks.h"
#include "reportframework/rules/report_filter_step.h"
#include "reportframework/rules/report_refilter.h"
#include "reportframework/rules/template_scans.h"

namespace {

// The set-up some rows give their report before the filter step.
void SetUpRow(const TDispatchRow& row, TVNSQVReport& report, const std::string& procedureWord,
              const std::string& options) {
  // Null when the report is of another class; the authority settings are then skipped.
  auto* common = dynamic_cast<TVNSQVRptCommonExec1*>(&report);
  switch (row.SetUp) {
    case TDispatchSetUp::TIFAParcel:
      if (auto* hooks = dynamic_cast<TReportFilterHooks*>(&report)) hooks->SetReportFilterOptions(procedureWord, options);
      break;
    case TDispatchSetUp::WithinAuthority:
      if (common) common->ShowAuthorityTab = common->ShowAuthoritySelections = true;
      break;
    case TDispatchSetUp::LeviedWithinList:
      if (common) {
        // Both flags are assigned, so the selections are switched off whatever the report's class
        // set before.
        common->ShowAuthorityTab = true;
        common->ShowAuthoritySelections = false;
      }
      break;
    case TDispatchSetUp::UserSelected:
      if (common) common->ShowAuthorityTab = common->ShowAuthoritySelections = common->ShowAllLevies = true;
      break;
    default:
      break;
  }
}

}  // namespace

void EditViewExistingReport(const std::string& templateFile, const std::string& modeWord, TStringList* criteria,
                            bool printToPrinter, bool noDialog, const TStringList* keyList) {
  TReportBinding binding;
  // A template without a binding caption is passed over silently.
  if (!ReadReportBinding(templateFile, binding)) return;
  if (UpperCase(binding.DataModule) == "JXPARCELDM") {
    // Stands in when the caller gives no criteria; declared at this level because the call works
    // on it by reference.
    TStringList ownCriteria;
    EditViewParcelDM(templateFile, modeWord, binding.ProcedureWord, binding.Options, criteria ? *criteria : ownCriteria,
                     printToPrinter, noDialog, keyList);
    return;
  }
  // The second framework report is tried only if the first doesn't recognise the template.
  if (!EditViewExistingVNSRTM(templateFile, modeWord)) EditViewExistingQVRTM(templateFile, modeWord);
}

std::unique_ptr<TVNSQVReport> FilteredParcelDMReport(const std::string& templateFile, const std::string& modeWord,
                                                     const std::string& procedureWord, const std::string& options,
                                                     TStringList& criteria, bool printToPrinter, bool noDialog,
                                                     const TStringList* keyList) {
  const TDispatchRow* row = FindDispatchRow(procedureWord);
  // An unknown procedure word stops here, before a report object or the re-filter step is set up.
  if (!row) throw EAssertionFailed("Unknown report " + procedureWord);
  // A re-filter from the preview runs the same filter step again.
  SetReportRefilterStep(RunReportFilterStep);
  // The report is given a pointer to criteria, so the caller should keep that list alive as long
  // as the returned report.
  std::unique_ptr<TVNSQVReport> report =
      CreateReportClass(row->ClassName, TReportConstruction{templateFile, procedureWord, &criteria});
  // Has to come before the filter step, which works with the report as configured here.
  SetUpRow(*row, *report, procedureWord, options);
  report->PrintToPrinter = printToPrinter;
  // The mode word is compared exactly, so callers pass it in upper case.
  report->DesignMode = modeWord == "EDIT";
  // A pay list report never shows the dialog, even when the caller allows it.
  const bool showDialog = !noDialog && row->SetUp != TDispatchSetUp::PayList;
  // Without a dialog the engine's own search must not ask for criteria either.
  if (!showDialog) report->SetEnableAutoSearch(false);
  // The search is for bare text, so "LANDBANK" inside a longer option word also turns the TIFA
  // dialog off.
  const bool showTIFADialog = row->SetUp == TDispatchSetUp::TIFAParcel && options.find("LANDBANK") == std::string::npos;
  if (!RunReportFilterStep(*report, criteria, showDialog, showTIFADialog, options, keyList)) return nullptr;
  return report;
}

void EditViewParcelDM(const std::string& templateFile, const std::string& modeWord, const std::string& procedureWord,
                      const std::string& options, TStringList& criteria, bool printToPrinter, bool noDialog,
                      const TStringList* keyList) {
  const std::unique_ptr<TVNSQVReport> report = FilteredParcelDMReport(templateFile, modeWord, procedureWord, options,
                                                                      criteria, printToPrinter, noDialog, keyList);
  // No report means the filter step returned false; there is nothing to show.
  if (!report) return;
  if (modeWord == "VIEW")
    report->ViewReport();
  else
    report->EditReport();
}

// noDialog comes before printToPrinter here, while EditViewParcelDM takes them the other way
// round. Both are bool, so swapped arguments would still compile.
bool EditViewReportDM(const std::string& unitWord, const std::string& dataModule, const std::string& templateFile,
                      const std::string& modeWord, bool noDialog, bool printToPrinter, const std::string& options) {
  // False means the template belongs to another report, so the caller may try the next one. The
  // comparison is case-sensitive.
  if (dataModule != unitWord) return false;
  const std::unique_ptr<TQorRTMProductExec> report = CreateFrameworkReport(unitWord, templateFile);
  report->PrintToPrinter = printToPrinter;
  report->DesignMode = modeWord == "EDIT";
  // Options and NoDialog are set before AssignReportProperties so that it can take them into
  // account.
  report->SetOtherOpt(options);
  report->NoDialog = noDialog;
  // Still true, because the template was recognised; false would make the caller offer it to the
  // next framework report.
  if (!report->AssignReportProperties()) return true;
  if (modeWord == "VIEW")
    report->ViewReport();
  else
    report->EditReport();
  return true;
}

namespace {

bool EditViewFrameworkRTM(const std::string& unitWord, const std::string& templateFile, const std::string& modeWord) {
  // The caption is read again here because these functions can also be called directly with just a
  // template.
  const std::string caption = Trim(GetDataModuleName(templateFile, "RTMDMNAME"));
  if (caption.empty()) return false;
  TStringList pieces;
  URLSplit(caption, pieces);
  std::string options;
  OtherOptionsAre(templateFile, pieces, options);
  // A caption that yields no pieces is passed on as an empty data module word. The two false
  // values leave the dialog allowed and direct printing off.
  return EditViewReportDM(unitWord, pieces.Count() > 0 ? pieces[0] : "", templateFile, modeWord, false, false, options);
}

}  // namespace

bool EditViewExistingVNSRTM(const std::string& templateFile, const std::string& modeWord) {
  return EditViewFrameworkRTM(VNSDataModuleWord, templateFile, modeWord);
}

bool EditViewExistingQVRTM(const std::string& templateFile, const std::string& modeWord) {
  return EditViewFrameworkRTM(QVDataModuleWord, templateFile, modeWord);
}
