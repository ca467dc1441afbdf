/*
 * Joins tax ids and caller-chosen amounts into one delimited text, such as "/7=12.5/9=3/"; without
 * lines it is just "/".
 */
#include "taxrules/rules/taxbills/tax_detail_list_text.h"

#include "taxrules/rules/taxbills/vns_tax_bill_detail.h"

std::string BuildDetailListText(const TVNSTaxBillDetails& details, const TDetailListValues& values) {
  std::string text = "/";
  for (int i = 0; i < details.Count(); ++i) {
    const TVNSTaxBillDetail& line = *details.GetItem(i);
    const std::optional<std::vector<Currency>> lineValues = values(line);
    // An empty optional drops the line, whereas an empty vector still writes its bare tax id.
    if (!lineValues) continue;
    text += std::to_string(line.GetTaxid());
    for (const Currency& value : *lineValues) text += "=" + value.ToString();
    text += "/";
  }
  return text;
}
