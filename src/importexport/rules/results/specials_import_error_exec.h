#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "importexport/rules/results/table_report_exec.h"

// One row of the special-levy import's findings list: the parcel (the row's
// caption) and its sub-items.
struct TSpecialsFindingRow {
  std::string ParcelNbr;
  std::string TaxID;    // sub-item 0: the levy code
  std::string Value;    // sub-item 1: money text
  std::string Message;  // sub-item 2
  std::string Flag;     // sub-item 3: "N" when the value was not created or updated
  std::string Line;     // sub-item 4: the source line
};

// The import's totals, printed in every record.
struct TSpecialsImportTotals {
  int32_t Added = 0;
  int32_t Updated = 0;
  int32_t Deleted = 0;
  int32_t Errors = 0;
  int32_t Blanks = 0;
  int32_t Read = 0;
};

// The special-levy import's findings report (template "other/ETIFAError.rtm"):
// one record per tax period, parcel, levy code and source line, the messages
// of one such key joined in its description.
class TVNSJXSpecialsImportErrorExec : public TTableReportExec {
 public:
  explicit TVNSJXSpecialsImportErrorExec(std::string templatePath);

  TSpecialsImportTotals Totals;
  // Told the number of rows before the first row taken, then each row's
  // index; a report-preparing progress window listens here.
  std::function<void(size_t total)> OnStart;
  std::function<void(size_t row)> OnStep;

  // Replaces the records by the list's findings; the count is the list's rows.
  void SaveErrors(const std::string& taxPeriod, const std::vector<TSpecialsFindingRow>& rows, bool district);

 protected:
  int UnloadedRecordCount() const override { return 50; }
};
