#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "data/procedures/procedure_shape.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/qor_rtm_main_common_exec.h"
#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_class_registry.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_dispatch_table.h"
#include "reports/rules/install_tax_reports.h"
#include "support/reports/rules/report_forms_fixture.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The names of a parameter list's markers, in their order, upper case.
std::vector<std::string> Markers(const std::string& list) {
  std::vector<std::string> names;
  for (size_t at = list.find(':'); at != std::string::npos; at = list.find(':', at + 1)) {
    size_t end = at + 1;
    while (end < list.size() && (std::isalnum(static_cast<unsigned char>(list[end])) || list[end] == '_')) ++end;
    names.push_back(Upper(list.substr(at + 1, end - at - 1)));
  }
  return names;
}

const TProcedureShape* Shape(const std::string& procedure) {
  for (std::span<const TProcedureShape> shapes : {ReportProcedureCatalogue(), ProcedureCatalogue()})
    for (const TProcedureShape& shape : shapes)
      if (Upper(procedure) == shape.Name) return &shape;
  return nullptr;
}

// "" when the list's markers are the procedure's inputs in its order; else
// what differs. The select passes its values by position, so a marker in
// another place hands its value to another input whatever its name says.
std::string Mismatch(const std::string& report, const std::string& procedure, const std::string& list) {
  const TProcedureShape* shape = Shape(procedure);
  if (shape == nullptr) return report + ": no procedure " + procedure + " in the catalogue";
  const std::vector<std::string> markers = Markers(list);
  std::string found;
  for (size_t i = 0; i < std::max(markers.size(), shape->Inputs.size()); ++i) {
    const std::string marker = i < markers.size() ? markers[i] : "(none)";
    const std::string input = i < shape->Inputs.size() ? shape->Inputs[i].Name : "(none)";
    if (marker != input) found += " #" + std::to_string(i + 1) + " " + marker + " for " + input;
  }
  return found.empty() ? "" : report + " (" + procedure + "):" + found;
}

class ReportParameterOrderTest : public ReportFormsTest {};

TEST_F(ReportParameterOrderTest, EveryReportSelectPassesItsValuesInTheProcedureOrder) {
  InstallTaxReports();
  const std::string file = Program->Write("REPORTS/order.rtm", "object R: Report\nend\n");
  std::vector<std::string> mismatches;
  int checked = 0;
  for (const TDispatchRow& row : ReportDispatchTable()) {
    TStringList criteria;
    const std::unique_ptr<TVNSQVReport> made = CreateReportClass(row.ClassName, {file, row.ProcedureWord, &criteria});
    const auto* report = dynamic_cast<const TVNSQVRptMainCommonExec*>(made.get());
    // The system-table listing and the pay list select from no procedure.
    if (report == nullptr || Trim(report->ParameterList).empty()) continue;
    ++checked;
    const std::string found = Mismatch(row.ClassName, report->ProcedureName, report->ParameterList);
    if (!found.empty()) mismatches.push_back(found);
  }
  for (const char* word : {VNSDataModuleWord, QVDataModuleWord}) {
    const std::unique_ptr<TQorRTMProductExec> report = CreateFrameworkReport(word, file);
    ++checked;
    const std::string found = Mismatch(word, report->ProcedureName, report->ParameterList);
    if (!found.empty()) mismatches.push_back(found);
  }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
  // Every class of the dispatch but the two without a procedure, and the two framework reports.
  EXPECT_EQ(checked, static_cast<int>(ReportDispatchTable().size()));
}

}  // namespace
