/*
 * Keeps two separate tables of factories, one for tax report classes and one for framework
 * reports, and creates reports from them by name. Names are upper-cased on every access, so
 * lookups ignore case. Registration has to come before creation; a name without a usable factory
 * raises an error.
 */
#include "reportframework/rules/report_class_registry.h"

#include <map>
#include <stdexcept>

#include "ground/values/text_basics.h"
#include "reportframework/rules/qor_rtm_main_common_exec.h"
#include "reportframework/rules/qv_report.h"
#include "reportframework/rules/form_prints.h"

namespace {

std::map<std::string, TReportFactory>& ReportClasses() {
  // Built on first use, so a static object in another source file can register before this file's
  // own statics would be ready.
  static std::map<std::string, TReportFactory> classes;
  return classes;
}

std::map<std::string, TFrameworkReportFactory>& FrameworkReports() {
  static std::map<std::string, TFrameworkReportFactory> reports;
  return reports;
}

}  // namespace

void RegisterReportClass(const std::string& className, TReportFactory factory) {
  // A second registration under the same name replaces the first.
  ReportClasses()[UpperCase(className)] = std::move(factory);
}

void UnregisterReportClass(const std::string& className) {
  // Removing a name that isn't registered does nothing.
  ReportClasses().erase(UpperCase(className));
}

std::unique_ptr<TVNSQVReport> CreateReportClass(const std::string& className, const TReportConstruction& args) {
  const auto found = ReportClasses().find(UpperCase(className));
  // Uses find so that a failed lookup adds no entry. An empty factory counts as unregistered,
  // since calling it would throw a different error.
  if (found == ReportClasses().end() || !found->second) throw std::runtime_error(ReportPrintingUnavailable);
  return found->second(args);
}

TReportClassRegistration::TReportClassRegistration(std::string className, TReportFactory factory)
    : className_(std::move(className)) {
  // Uses the member, because the parameter has already been moved from. The table is created
  // during this constructor at the latest, so it outlives even a static registration object.
  RegisterReportClass(className_, std::move(factory));
}

TReportClassRegistration::~TReportClassRegistration() {
  UnregisterReportClass(className_);
}

void RegisterFrameworkReport(const std::string& dataModuleWord, TFrameworkReportFactory factory) {
  // A word here can't clash with a report class name, as the tables are separate.
  FrameworkReports()[UpperCase(dataModuleWord)] = std::move(factory);
}

void UnregisterFrameworkReport(const std::string& dataModuleWord) {
  FrameworkReports().erase(UpperCase(dataModuleWord));
}

std::unique_ptr<TQorRTMProductExec> CreateFrameworkReport(const std::string& dataModuleWord,
                                                          const std::string& templateFile) {
  const auto found = FrameworkReports().find(UpperCase(dataModuleWord));
  if (found == FrameworkReports().end() || !found->second) throw std::runtime_error(ReportPrintingUnavailable);
  return found->second(templateFile);
}
