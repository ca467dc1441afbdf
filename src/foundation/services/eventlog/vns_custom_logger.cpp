/*
 * Builds event entries from the logger's current process, source, category and sub-data, and
 * forwards counting requests with keep set, so a caller can add up the counts of several loggers.
 */
#include "foundation/services/eventlog/vns_custom_logger.h"

void TVNSCustomLogger::AddCountsByProcess(int& infos, int& errors, int& warnings, int& criticals,
                                          const std::string& process) {
  CountsByProcess(infos, errors, warnings, criticals, process, true);
}

TEventEntry TVNSCustomLogger::NewEntry(char entryType, const std::string& description) const {
  TEventEntry entry;
  entry.Process = GetProcess();
  entry.EntryType = entryType;
  entry.Source = GetSource();
  entry.Category = GetCategory();
  entry.SubCategory = GetSubCategory();
  entry.Description = description;
  entry.SubData = FSubData;
  return entry;
}
