#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

// The texts of a report run: its SELECT and count over one stored
// procedure, its sort fields, its packet size. No ORDER BY ever reaches the
// SQL: rows are sorted in memory.

// A sort field that is not an identifier (letters, digits, "_", "$"),
// optionally followed by " desc". Nothing has run when it is raised.
class EReportSortField : public std::runtime_error {
 public:
  explicit EReportSortField(const std::string& field);
  const std::string& Field() const { return field_; }

 private:
  std::string field_;
};

// " WHERE " and the condition as given, or empty for an empty condition.
std::string ReportWherePart(const std::string& whereSQL);
// "Select <what> from <procedure>(<parameters>) <where>", or without
// parameters "Select <what> from <procedure> <where>".
std::string ReportSelectSql(const std::string& what, const std::string& procedure, const std::string& parameterList,
                            const std::string& wherePart);

// The count of rows divided by 200, rounded half to even, at least 1.
int ReportPacketSize(int recordCount);

// The sort override trimmed and in lower case when it is not blank; else the
// order list trimmed, lower case, without a leading "order by".
std::string ReportOrderFields(const std::string& orderBy, const std::string& sortOrderOverride = "");

struct TReportOrderField {
  std::string name;  // as written, lower case when it came through OrderFields
  bool descending = false;
};
// Splits an order list at commas (a double-quoted item kept whole, blank
// items skipped); an item ending in " desc" sorts descending, and its field
// is the text before the first blank. Raises EReportSortField for an item
// that is not an identifier optionally followed by " desc" (any case).
std::vector<TReportOrderField> ParseOrderFields(const std::string& orderFields);
// Raises EReportSortField unless the text is an identifier, optionally
// followed by " desc"; an empty text passes.
void CheckSortField(const std::string& field);

// The template's money columns: the data fields whose component has a
// display format with "$".
void GetNumericColumns(const std::string& templateFileName, TStringList& columns);
// Whether the template prints from the "Totals" pipeline.
bool IsUsingcdsTotals(const std::string& templateFileName);
// The text followed by ", ", or empty for an empty text.
std::string AddComma(const std::string& text);
