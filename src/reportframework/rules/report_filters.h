#pragma once

#include <functional>
#include <string>

#include "ground/values/string_list.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"
#include "reportframework/rules/published_properties.h"

// What a report prints about the criteria that produced it: rows of
// "FieldNames" (memo) and "FieldValues" (text of 2000) behind the pipeline
// "Filters" ("ppFilters"), which stays invisible until Execute runs. Names
// show without a trailing "_In", with "_" as a blank and a colon after them.
class TQorReportFilters {
 public:
  TQorReportFilters();
  TQorReportFilters(const TQorReportFilters&) = delete;
  TQorReportFilters& operator=(const TQorReportFilters&) = delete;

  report::Pipeline& FiltersPipeline() { return pipeline_; }
  report::Table& FilterTable() { return table_; }

  // Records the object's published properties whose text is not empty
  // (none for a null object) and makes the pipeline visible.
  void Execute(const IPublishedProperties* object);
  // Adds a line when neither name nor value is blank.
  void AddLineToFilter(const std::string& name, const std::string& value);

  // The rows kept while a report is filtered again, and put back when that fails.
  std::string SaveData() const;
  void LoadData(const std::string& saved);
  // The rows kept in a file (nothing for a blank name) and put back from it
  // (nothing when it does not exist).
  void SaveDataToFile(const std::string& fileName) const;
  void LoadDataFromFile(const std::string& fileName);

  bool GetIsVisible() const { return pipeline_.visible; }

  // "begin to end", trimmed; empty when both are blank.
  static std::string GetRange(const std::string& begin, const std::string& end);
  // Both numbers in the display format (the shortest plain form when it is
  // blank) joined by " to "; empty when both are 0.
  static std::string GetRange(const std::string& format, double begin, double end);

  // The lines Execute gathered, NAME=VALUE.
  TStringList FilterLines;
  // One row for all lines (names and values joined by CR LF), or one per line.
  bool SingleRow = true;
  // May rename each display name.
  std::function<void(std::string& displayName)> OnChangeFieldName;

 private:
  std::string DisplayName(const std::string& name) const;

  report::Table table_;
  report::Pipeline pipeline_;
};
