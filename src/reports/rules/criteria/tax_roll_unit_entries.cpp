/*
 * Lists the tax units and villages that have a control row in a tax period, and recovers the code
 * from such an entry. The control rows are first gathered into one set of units and one of
 * villages; the units and villages view is then filtered through these sets to get the names.
 */
#include "reports/rules/criteria/tax_roll_unit_entries.h"

#include <algorithm>
#include <set>

#include "data/dictionary/domain_renderers.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_taxunitcontrol.h"
#include "data/models/views/view_taxunitsvillages.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"

std::vector<std::string> TaxRollUnitEntries(const std::string& taxPeriod) {
  std::vector<std::string> entries;
  TStorage* storage = Storage();
  if (storage == nullptr || Trim(taxPeriod).empty()) return entries;
  // The period's control rows read once, the period rendered as a literal.
  std::set<std::string> units;
  std::set<std::string> villages;
  TViewTaxunitcontrol* controls = storage->TViewTaxunitcontrol_ByCreateSQL(
      " from VIEW_TAXUNITCONTROL where TaxPeriod = " + TSystaxperiodDomain_AsSqlString(Trim(taxPeriod)));
  for (int i = 0; controls && i < controls->Count(); ++i) {
    const std::string village = Trim(controls->GetItem(i)->GetVillagecode());
    // A row with a village code counts for the village alone, so it does not bring its unit into
    // the list.
    if (village.empty())
      units.insert(Trim(controls->GetItem(i)->GetTaxunit()));
    else
      villages.insert(village);
  }
  TViewTaxunitsvillages* rows = storage->TViewTaxunitsvillages_ByCreateAll();
  for (int i = 0; rows && i < rows->Count(); ++i) {
    const auto& row = *rows->GetItem(i);
    const std::string village = Trim(row.GetVillagecode());
    const std::string code = village.empty() ? Trim(row.GetTaxunit()) : village;
    // Looking in the set of the row's own kind keeps a unit and a village with equal codes apart.
    if (village.empty() ? units.count(code) == 0 : villages.count(code) == 0) continue;
    entries.push_back(CodeAndText(code, 6, row.GetUnitvillagename(), 36));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string TaxRollUnitEntryCode(const std::string& entry) {
  // One or two blanks in a row stay part of the code.
  const size_t blanks = entry.find("   ");
  return Trim(blanks == std::string::npos ? entry : entry.substr(0, blanks));
}
