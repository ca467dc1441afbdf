/*
 * Picks one label out of a parcel's name rows at construction and then serves it by line number or
 * as one text. The stored list holds either no lines or all six.
 */
#include "taxrules/rules/names/mailing_address.h"

#include <vector>

#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "data/procedures/procedure_results.h"

TVNSMailingAddress::TVNSMailingAddress(const TQvNameGetparcelnamesResultSet& nameRows,
                                       const std::string& categoryCode) {
  const std::string category = Trim(categoryCode);
  for (int i = 0; i < nameRows.Count(); ++i) {
    const TQvNameGetparcelnamesResult& row = *nameRows.GetItem(i);
    if (Trim(row.CATEGORYCODE) != category) continue;
    // Blank lines are added too, so that label line n stays at index n - 1, which GetLine relies
    // on.
    for (const std::string* line :
         {&row.LABELLINE1, &row.LABELLINE2, &row.LABELLINE3, &row.LABELLINE4, &row.LABELLINE5, &row.LABELLINE6})
      FLines.Add(*line);
    break;
  }
}

const TPropTable& TVNSMailingAddress::PropTable() const {
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &TVNSMailingAddress::FullLabel, nullptr>("FullLabel"),
  };
  static const TPropTable table("TVNSMailingAddress", nullptr, properties);
  return table;
}

std::string TVNSMailingAddress::GetLine(int number) const {
  // The range check covers both a number outside 1 to 6 and a label for which no row matched.
  return number >= 1 && number <= FLines.Count() ? FLines[number - 1] : std::string();
}

std::string TVNSMailingAddress::FullLabel() const {
  std::vector<std::string> lines;
  for (int i = 0; i < FLines.Count(); ++i) lines.push_back(FLines[i]);
  return StrArrayConcat(lines, "\r\n");
}
