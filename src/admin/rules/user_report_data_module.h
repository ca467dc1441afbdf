#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/report/table.h"

namespace db {
class Database;
}
namespace report {
class PipelineSet;
class ReportModel;
}  // namespace report

// What the report filter asks: the user codes' range (an empty bound is
// none) and the two switches.
struct TUserReportFilter {
  std::string BeginCode;
  std::string EndCode;
  bool GroupBreakdown = true;
  bool Details = false;
};

// "User Names and Permissions Report": every user in a range with the
// user's groups, optionally the user's rights by program, and optionally the
// rights of every group, in four in-memory tables.
class TQorUserReportDataModule {
 public:
  // Asks for the filter over the user codes; false cancels.
  using TFilterAsk = std::function<bool(const std::vector<std::string>& userCodes, TUserReportFilter& filter)>;
  // Prints the filled tables; SearchData (the preview's re-filter) asks again
  // and refills, answering whether new data came.
  using TPrint = std::function<void(TQorUserReportDataModule& module, const std::function<bool()>& searchData)>;

  // Suite: the suite code of the metadata service ("vns").
  TQorUserReportDataModule(db::Database& database, std::string suite);

  // The filter, then the tables, then the print; false when cancelled.
  bool RunReport(const TFilterAsk& ask, const TPrint& print);

  // Every user but sysdba, by last name, first name and code.
  std::vector<std::string> UserCodes() const;
  // Empties the four tables and fills them for the filter.
  void Fill(const TUserReportFilter& filter);
  // The tables as the layout's pipelines: ppUsers, ppDetails (linked to the
  // user by User_Code), ppFilterInfo and ppGroupRights.
  void AddPipelines(report::PipelineSet& pipelines);
  // What the layout's code sets before printing: the details shown, the
  // group section shown and the suite's title line.
  void ApplyFilterToLayout(report::ReportModel& model) const;

  report::Table Users;
  report::Table Details;
  report::Table FilterInformation;
  report::Table GroupRights;

 private:
  void FillGroupRights();
  void FillUser(const std::string& userCode, const std::string& lastName, const std::string& firstName);

  db::Database& FDatabase;
  std::string FSuite;
  TUserReportFilter FFilter;
};

// A right code's program prefix: the text before its first "." when it has
// one, else before its first "_" (trimmed); the whole code when it has neither.
std::string RightCodePrefix(const std::string& rightCode);
