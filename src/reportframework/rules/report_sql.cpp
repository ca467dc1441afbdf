/*
 * Builds the SELECT texts of a report run, checks and splits its sort fields, and reads facts
 * about columns and pipelines from the template's text. An order list goes through
 * ReportOrderFields for cleaning and then ParseOrderFields, which raises on anything but plain
 * field names. The functions share no state, and the template readers treat a missing file as
 * having nothing to report.
 */
#include "reportframework/rules/report_sql.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/services/files/file_system.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

bool IsIdentifierChar(char c) {
  // Plain ASCII ranges keep the test independent of the locale; accented letters fail it.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool IsIdentifier(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsIdentifierChar(c)) return false;
  }
  return true;
}

bool EndsWithDesc(const std::string& item) {
  // The blank is part of the match, so a field named just "desc" is a name and not a direction.
  return item.size() >= 5 && LowerCase(item.substr(item.size() - 5)) == " desc";
}

// The items of an order list, trimmed; commas inside double quotes do not split.
std::vector<std::string> SplitOrderItems(const std::string& list) {
  std::vector<std::string> items;
  std::string item;
  bool quoted = false;
  for (char c : list) {
    // The quotes stay in the item, so a quoted item arrives whole at CheckSortField and is refused
    // there, a quote being no identifier character.
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      items.push_back(Trim(item));
      item.clear();
    } else {
      item += c;
    }
  }
  items.push_back(Trim(item));
  std::erase_if(items, [](const std::string& text) { return text.empty(); });
  return items;
}

}  // namespace

EReportSortField::EReportSortField(const std::string& field)
    : std::runtime_error("The sort field \"" + field + "\" is not a field name. The report was not run."),
      field_(field) {}

std::string ReportWherePart(const std::string& whereSQL) {
  return whereSQL.empty() ? "" : " WHERE " + whereSQL;
}

std::string ReportSelectSql(const std::string& what, const std::string& procedure, const std::string& parameterList,
                            const std::string& wherePart) {
  // Without parameters the parentheses are left out too.
  if (Trim(parameterList).empty()) return "Select " + what + " from " + procedure + " " + wherePart;
  return "Select " + what + " from " + procedure + "(" + parameterList + ") " + wherePart;
}

int ReportPacketSize(int recordCount) {
  // 500 rows give 2.5 and so 2 packets, 700 give 3.5 and so 4; 0 rows give 0, which the next line
  // raises to 1.
  const double packets = std::nearbyint(static_cast<double>(recordCount) / 200.0);  // half to even
  return std::max(1, static_cast<int>(packets));
}

std::string ReportOrderFields(const std::string& orderBy, const std::string& sortOrderOverride) {
  if (!Trim(sortOrderOverride).empty()) return LowerCase(Trim(sortOrderOverride));
  std::string fields = LowerCase(Trim(orderBy));
  // The 8 is the length of "order by": "order by lastname desc" becomes "lastname desc".
  if (fields.find("order by") != std::string::npos) fields = Trim(fields.substr(std::min<size_t>(8, fields.size())));
  return fields;
}

void CheckSortField(const std::string& field) {
  std::string name = Trim(field);
  if (name.empty()) return;
  // Only one direction word is taken off, so "lastname desc" passes while "lastname asc" still
  // holds a blank and raises.
  if (EndsWithDesc(name)) name = Trim(name.substr(0, name.size() - 5));
  if (!IsIdentifier(name)) throw EReportSortField(Trim(field));
}

std::vector<TReportOrderField> ParseOrderFields(const std::string& orderFields) {
  std::vector<TReportOrderField> fields;
  for (const std::string& item : SplitOrderItems(orderFields)) {
    // The whole item is checked before the name is cut at its first blank; otherwise trailing
    // words would be dropped silently. One bad item raises and no list is returned.
    CheckSortField(item);
    TReportOrderField field;
    field.descending = EndsWithDesc(item);
    field.name = item.substr(0, item.find(' '));
    fields.push_back(field);
  }
  return fields;
}

void GetNumericColumns(const std::string& templateFileName, TStringList& columns) {
  if (!std::filesystem::exists(templateFileName)) return;
  std::string field;
  bool inComponent = false;
  // The field name is carried from its DataField line to a later DisplayFormat line of the same
  // component. "DataField = 'Amount'" is remembered as "amount", so the columns come out in lower
  // case. An "end" line or a hit closes the component, and the lines up to the next DataField are
  // ignored.
  ForEachFileLine(templateFileName, [&](const std::string& line) {
    const std::string lowered = LowerCase(line);
    const size_t at = lowered.find("datafield =");
    if (at != std::string::npos) {
      field = Trim(Replace(lowered.substr(at + 11), "'", ""));
      inComponent = true;
      return true;
    }
    if (!inComponent) return true;
    if (Trim(line) == "end") {
      inComponent = false;
    } else if (line.find("DisplayFormat") != std::string::npos && line.find('$') != std::string::npos) {
      if (columns.IndexOf(field) < 0) columns.Add(field);
      inComponent = false;
    }
    return true;
  });
}

bool IsUsingcdsTotals(const std::string& templateFileName) {
  bool found = false;
  if (!std::filesystem::exists(templateFileName)) return false;
  ForEachFileLine(templateFileName, [&](const std::string& line) {
    // Each line overwrites the result, so reading has to stop at the first hit.
    found = LowerCase(line).find("datapipeline = ppdbtotals") != std::string::npos;
    return !found;
  });
  return found;
}

std::string AddComma(const std::string& text) {
  return text.empty() ? "" : text + ", ";
}
