/*
 * Turns the criteria of a report into the table rows its filter pipeline shows. Execute starts
 * afresh: it empties the table, gathers NAME=VALUE lines in FilterLines and posts them as one row
 * or one row per line, as SingleRow says. AddLineToFilter extends the same table, so lines added
 * before Execute are lost. The save and load pairs carry the table's rows alone; the pipeline's
 * visibility and FilterLines are not part of them.
 */
#include "reportframework/rules/report_filters.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/services/files/file_errors.h"

#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "platform/report/display_format.h"
#include "reportframework/rules/report_utils.h"

namespace {

// The width of "FieldValues"; longer value texts are cut to it.
constexpr int ValuesWidth = 2000;

report::Value ValuesText(const std::string& values) { return report::Value::Text(values.substr(0, ValuesWidth)); }

}  // namespace

// table_ is declared before pipeline_, so it is already constructed when its address is passed
// here.
TQorReportFilters::TQorReportFilters() : pipeline_("ppFilters", "Filters", &table_) {
  table_.defineColumns({{"FieldNames", report::ColumnType::Memo, 0}, {"FieldValues", report::ColumnType::String, 2000}});
  pipeline_.visible = false;
}

// "Tax_Year_In" becomes "Tax_Year", then "Tax Year:". The suffix test is case-sensitive, so "_in"
// stays. The hook gets the name with its colon, and what it leaves there is used unchanged.
std::string TQorReportFilters::DisplayName(const std::string& name) const {
  std::string display = name;
  if (display.size() >= 3 && display.compare(display.size() - 3, 3, "_In") == 0) display.resize(display.size() - 3);
  display = Trim(Replace(display, "_", " ")) + ":";
  if (OnChangeFieldName) OnChangeFieldName(display);
  return display;
}

void TQorReportFilters::Execute(const IPublishedProperties* object) {
  table_.clear();
  FilterLines.Clear();
  pipeline_.visible = true;
  if (object != nullptr) {
    for (const auto& [name, text] : object->PublishedProperties()) {
      if (!text.empty()) FilterLines.Add(name + "=" + text);
    }
  }
  if (!SingleRow) {
    for (int i = 0; i < FilterLines.Count(); ++i)
      table_.append()
          .set(0, report::Value::Text(DisplayName(FilterLines.Names(i))))
          .set(1, ValuesText(FilterLines.ValueFromIndex(i)))
          .post();
    return;
  }
  // Name n and value n sit on the same line of their cells. The row is posted even when no line
  // was gathered.
  std::string names;
  std::string values;
  for (int i = 0; i < FilterLines.Count(); ++i) {
    names += (i > 0 ? ReportLineBreak : "") + DisplayName(FilterLines.Names(i));
    values += (i > 0 ? ReportLineBreak : "") + FilterLines.ValueFromIndex(i);
  }
  table_.append().set(0, report::Value::Text(names)).set(1, ValuesText(values)).post();
}

void TQorReportFilters::AddLineToFilter(const std::string& name, const std::string& value) {
  if (Trim(name).empty() || Trim(value).empty()) return;
  if (!SingleRow || table_.size() == 0) {
    table_.append().set(0, report::Value::Text(name)).set(1, ValuesText(value)).post();
    return;
  }
  // Reads the last row's cells back and rewrites them one line longer. The name is taken as given,
  // without DisplayName, and the joined values are cut to the column width again.
  const size_t last = table_.size() - 1;
  const std::string names = table_.value(last, size_t{0}).AsText() + ReportLineBreak + name;
  const std::string values = table_.value(last, size_t{1}).AsText() + ReportLineBreak + value;
  table_.edit(last).set(0, report::Value::Text(names)).set(1, ValuesText(values)).post();
}

std::string TQorReportFilters::SaveData() const {
  std::ostringstream out;
  table_.saveTo(out);
  return out.str();
}

void TQorReportFilters::LoadData(const std::string& saved) {
  std::istringstream in(saved);
  table_.loadFrom(in);
}

void TQorReportFilters::SaveDataToFile(const std::string& fileName) const {
  if (Trim(fileName).empty()) return;
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EQorFileError("Cannot create file \"" + fileName + "\".");
  table_.saveTo(file);
  // Closing flushes the buffer, so a write that fails only then is still caught by the check
  // below.
  file.close();
  if (!file) throw EQorFileError("Cannot write file \"" + fileName + "\".");
}

void TQorReportFilters::LoadDataFromFile(const std::string& fileName) {
  std::error_code error;
  // The error_code overload makes a path that cannot be examined count as absent instead of
  // throwing.
  if (Trim(fileName).empty() || !std::filesystem::is_regular_file(fileName, error)) return;
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw EQorFileError("Cannot open file \"" + fileName + "\".");
  table_.loadFrom(file);
}

std::string TQorReportFilters::GetRange(const std::string& begin, const std::string& end) {
  if (Trim(begin).empty() && Trim(end).empty()) return {};
  return Trim(begin) + " to " + Trim(end);
}

std::string TQorReportFilters::GetRange(const std::string& format, double begin, double end) {
  // One zero bound is still shown: 0 and 5 with a blank format give "0 to 5".
  if (begin == 0 && end == 0) return {};
  auto text = [&format](double value) {
    return Trim(format).empty() ? FormatGeneralFloat(value) : report::FormatNumber(report::Value::Float(value), format);
  };
  return text(begin) + " to " + text(end);
}
