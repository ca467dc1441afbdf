#pragma once

#include <functional>
#include <memory>
#include <string>

class TQorRTMProductExec;
class TStringList;
class TVNSQVReport;

// What a report class is created with: the template, and for the classes
// that ask for them the procedure word and the request's criteria.
struct TReportConstruction {
  std::string TemplateFile;
  std::string ProcedureWord;
  TStringList* Criteria = nullptr;
};

using TReportFactory = std::function<std::unique_ptr<TVNSQVReport>(const TReportConstruction&)>;

// The tax report classes by class name. The reports subsystem registers its
// classes at start-up; the dispatch creates them by the names of its table.
void RegisterReportClass(const std::string& className, TReportFactory factory);
void UnregisterReportClass(const std::string& className);
// Raises "Report printing is not available yet." when the class is not
// registered.
std::unique_ptr<TVNSQVReport> CreateReportClass(const std::string& className, const TReportConstruction& args);

// Registers a class for the life of a scope (tests, plug-ins).
class TReportClassRegistration {
 public:
  TReportClassRegistration(std::string className, TReportFactory factory);
  ~TReportClassRegistration();
  TReportClassRegistration(const TReportClassRegistration&) = delete;
  TReportClassRegistration& operator=(const TReportClassRegistration&) = delete;

 private:
  std::string className_;
};

// The two framework reports by their data module words ("VNS_RPT_PARCEL_EXEC",
// "QV_RPT_COMBINED_BILL_EXEC"), created on the template file.
using TFrameworkReportFactory = std::function<std::unique_ptr<TQorRTMProductExec>(const std::string& templateFile)>;
void RegisterFrameworkReport(const std::string& dataModuleWord, TFrameworkReportFactory factory);
void UnregisterFrameworkReport(const std::string& dataModuleWord);
// Raises "Report printing is not available yet." when the word's report is
// not registered.
std::unique_ptr<TQorRTMProductExec> CreateFrameworkReport(const std::string& dataModuleWord,
                                                          const std::string& templateFile);
