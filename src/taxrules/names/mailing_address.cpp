/*
 * Picks the label of one category out of a set of name rows and serves it line by line or as one
 * text. The constructor copies the lines into FLines, and the other methods read only that list,
 * so the rows are not needed afterwards.
 */
#include "taxrules/names/mailing_address.h"

#include <vector>

#include "foundation/model/custom_models.h"
#include "foundation/values/qor_strings_lists.h"
#include "foundation/values/qor_typinfo.h"
#include "foundation/values/text_basics.h"

namespace {

std::string NameRowColumnText(const TCustomModel& row, const std::string& column) {
  return GetPropAsString(&row, GetPropInfo(row, column), false);
}

}  // namespace

TVNSMailingAddress::TVNSMailingAddress(const TCustomModels& nameRows, const std::string& categoryCode) {
  const std::string category = Trim(categoryCode);
  // The first row with the category wins. FLines then holds six entries, blank ones included, so
  // line numbers stay fixed; with no match it stays empty.
  for (int i = 0; i < nameRows.Count(); ++i) {
    const TCustomModel& row = *nameRows.GetItem(i);
    if (Trim(NameRowColumnText(row, "CATEGORYCODE")) != category) continue;
    for (int line = 1; line <= 6; ++line) FLines.Add(NameRowColumnText(row, "LABELLINE" + std::to_string(line)));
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
  return number >= 1 && number <= FLines.Count() ? FLines[number - 1] : std::string();
}

std::string TVNSMailingAddress::FullLabel() const {
  std::vector<std::string> lines;
  for (int i = 0; i < FLines.Count(); ++i) lines.push_back(FLines[i]);
  return StrArrayConcat(lines, "\r\n");
}
