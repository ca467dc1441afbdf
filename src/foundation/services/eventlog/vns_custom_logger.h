#pragma once

#include <string>

#include "foundation/services/eventlog/event_entry.h"
#include "foundation/services/eventlog/qor_custom_logger.h"

// A logger of the tax database's event log: adds the sub-data stamped on the
// following entries, and the commit and counting points of loggers that
// write in a transaction of their own.
class TVNSCustomLogger : public TQorCustomLogger {
 public:
  std::string GetSubData() const { return FSubData; }
  void SetSubData(const std::string& value) { FSubData = value; }

  // Makes the entries logged so far permanent; nothing here.
  virtual void Commit() {}
  // The number of entries of each type logged under `process` (the logger's
  // own when empty). Without `keep` the counts start at 0; with it a type
  // that has no entries keeps the caller's count. Nothing here.
  virtual void CountsByProcess(int& infos, int& errors, int& warnings, int& criticals, const std::string& process,
                               bool keep) {}
  // CountsByProcess with keep.
  virtual void AddCountsByProcess(int& infos, int& errors, int& warnings, int& criticals, const std::string& process);

 protected:
  // An entry of the given type stamped with this logger's values.
  TEventEntry NewEntry(char entryType, const std::string& description) const;

 private:
  std::string FSubData;
};
