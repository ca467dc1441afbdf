/*
 * Fills a list of unit and village holders from the database or from control rows already in
 * memory. LoadAllByTaxPeriod builds one filter and reads the descriptions along with the codes.
 * The two loaders for control rows first collect code pairs, then pass them to AddEachOnce, which
 * clears the list, drops repeats and fetches the descriptions. LoadUnitsForVillage adds its units
 * directly and then fetches descriptions the same way. IndexOf, which compares both code and kind,
 * ties these steps together.
 */
#include "taxrules/rules/taxunits/vns_tax_unit_villages.h"

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/model/custom_models.h"
#include "data/models/views/view_taxunitcontrol.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

// Conditions are joined with "and" without brackets of their own, so one containing "or" must
// arrive already bracketed.
void AddTaxUnitCondition(std::string& filter, const std::string& condition) {
  if (condition.empty()) return;
  if (!filter.empty()) filter += " and ";
  filter += condition;
}

// The codes must already be rendered as SQL literals, since this only puts commas between them.
std::string JoinedTaxUnitCodes(const std::vector<std::string>& codes) {
  std::string joined;
  for (const std::string& code : codes) {
    if (code.empty()) continue;
    if (!joined.empty()) joined += ",";
    joined += code;
  }
  return joined;
}

}  // namespace

TVNSTaxUnitVillage& TVNSTaxUnitVillages::Add(std::unique_ptr<TVNSTaxUnitVillage> item) {
  FItems.push_back(std::move(item));
  // The item is held by pointer, so this reference stays valid when the vector grows, until the
  // item itself is removed.
  return *FItems.back();
}

int TVNSTaxUnitVillages::IndexOf(const std::string& code, bool taxUnit) const {
  // The search runs from the end, so the last of several equal entries is found. The kind is part
  // of the match: unit 010 and village 010 are different entries.
  for (int i = Count() - 1; i >= 0; --i)
    if (FItems[i]->GetCode() == code && !FItems[i]->GetIsVillage() == taxUnit) return i;
  return -1;
}

void TVNSTaxUnitVillages::LoadAllByTaxPeriod(const std::string& taxPeriod, bool withinPeriod, bool includeUnits,
                                             bool includeVillages) {
  Clear();
  // The list has already been cleared, so asking for neither kind gives an empty list. The same
  // holds below for "within" an empty period, while an empty period without that flag puts no
  // period condition on the rows.
  if (!includeUnits && !includeVillages) return;
  if (taxPeriod.empty() && withinPeriod) return;
  std::string filter;
  // A row is a village when it has a village code; the view gives units an
  // empty one rather than null.
  if (includeUnits != includeVillages)
    AddTaxUnitCondition(filter, includeUnits ? "(coalesce(villagecode, '') = '')" : "(coalesce(villagecode, '') <> '')");
  if (!taxPeriod.empty()) {
    // A percent sign makes the period a pattern: "W%" covers the winter periods, "W21" just the
    // one. The "not" form keeps holders that have no control row in the matching periods.
    const std::string op = taxPeriod.find('%') != std::string::npos ? "like" : "=";
    AddTaxUnitCondition(filter, std::string("unitvillagecode ") + (withinPeriod ? "" : "not ") +
                             "in (select unitvillagecode from view_taxunitcontrol where taxperiod " + op + " " +
                             TSystaxperiodDomain_AsSqlString(taxPeriod) + ")");
  }
  // The null tests are needed because in SQL a comparison with null is not true, so "<>" alone
  // would also drop rows without a code.
  AddTaxUnitCondition(filter, "((taxunit is null) or (taxunit <> " + TSystaxunitcodeDomain_AsSqlString("000") + "))");
  AddTaxUnitCondition(filter,
               "((villagecode is null) or (villagecode <> " + TSysvillagecodeDomain_AsSqlString("000") + "))");
  auto query = RequiredStorage().GetNewQuery();
  query->SetSql("select TAXUNIT, VILLAGECODE, UIDESCRIPTION from view_taxunitsvillages where " + filter +
                " order by unitvillagecode");
  for (query->Execute(); !query->Eof(); query->Next()) {
    TVNSTaxUnitVillage& item = Add(std::make_unique<TVNSTaxUnitVillage>(query->FieldByName("TAXUNIT").AsString(),
                                                                       query->FieldByName("VILLAGECODE").AsString()));
    item.UIDescription = query->FieldByName("UIDESCRIPTION").AsString();
  }
}

void TVNSTaxUnitVillages::LoadByTaxPeriod(const std::string& taxPeriod, bool onlyOpenRolls) {
  auto query = RequiredStorage().GetNewQuery();
  query->SetSql("select TAXUNIT, VILLAGECODE from VIEW_TAXUNITCONTROL where TaxPeriod=" +
                TSystaxperiodDomain_AsSqlString(taxPeriod) +
                (onlyOpenRolls ? " and ((TaxRollDate is null) or (TaxRollDate >= current_date))" : "") +
                " order by TaxPeriod");
  // The pairs are gathered before the list is touched, because AddEachOnce clears it.
  std::vector<TCodePair> pairs;
  for (query->Execute(); !query->Eof(); query->Next())
    pairs.push_back({query->FieldByName("TAXUNIT").AsString(), query->FieldByName("VILLAGECODE").AsString()});
  AddEachOnce(pairs);
}

void TVNSTaxUnitVillages::LoadFromTUCs(const TCustomModels& rows) {
  std::vector<TCodePair> pairs;
  for (int i = 0; i < rows.Count(); ++i) {
    // The cast is unchecked, so the caller must pass a collection whose rows are control rows.
    const auto* row = static_cast<const TCustomViewTaxunitcontrol*>(rows.GetItem(i));
    pairs.push_back({row->GetTaxunit(), row->GetVillagecode()});
  }
  AddEachOnce(pairs);
}

void TVNSTaxUnitVillages::AddEachOnce(const std::vector<TCodePair>& pairs) {
  Clear();
  for (const TCodePair& pair : pairs) {
    // A pair is skipped if its unit is already listed, and only then is its village code looked
    // up. From ("010", ""), ("010", "") and ("", "001") the list gets unit 010 once and village
    // 001.
    if (IndexOf(pair.TaxUnit, true) >= 0) continue;
    if (IndexOf(pair.VillageCode, false) < 0) Add(std::make_unique<TVNSTaxUnitVillage>(pair.TaxUnit, pair.VillageCode));
  }
  GetUIDescriptions();
}

void TVNSTaxUnitVillages::LoadUnitsForVillage(const std::string& villageCode) {
  auto query = RequiredStorage().GetNewQuery();
  query->SetSql(
      "select TAXUNIT from VIEW_TAXUNITS where taxunit in (select p.taxunit from parcels p where "
      "p.villagecode = " +
      TSysvillagecodeDomain_AsSqlString(villageCode) + " group by p.taxunit) order by taxunit");
  // There is no Clear here, so the units are added after whatever the list already holds.
  for (query->Execute(); !query->Eof(); query->Next())
    Add(std::make_unique<TVNSTaxUnitVillage>(query->FieldByName("TAXUNIT").AsString(), ""));
  GetUIDescriptions();
}

void TVNSTaxUnitVillages::GetUIDescriptions() {
  std::vector<std::string> units, villages;
  for (const auto& item : FItems) {
    // An item reports a code for its own kind only, so it lands in one of the two lists, or in
    // neither when its code is empty.
    if (!item->GetTaxunit().empty()) units.push_back(TSystaxunitcodeDomain_AsSqlString(item->GetTaxunit()));
    if (!item->GetVillagecode().empty())
      villages.push_back(TSysvillagecodeDomain_AsSqlString(item->GetVillagecode()));
  }
  const struct {
    std::string list;
    const char* sql;
    const char* column;
    bool taxUnit;
  } reads[] = {
      {JoinedTaxUnitCodes(units), "select TAXUNIT, UIDESCRIPTION from VIEW_TAXUNITS where taxunit in (", "TAXUNIT", true},
      {JoinedTaxUnitCodes(villages), "select VILLAGECODE, UIDESCRIPTION from VIEW_VILLAGES where villagecode in (",
       "VILLAGECODE", false},
  };
  for (const auto& read : reads) {
    // An empty list would produce "in ()", which is not valid SQL, so that read is left out.
    if (read.list.empty()) continue;
    auto query = RequiredStorage().GetNewQuery();
    query->SetSql(read.sql + read.list + ")");
    for (query->Execute(); !query->Eof(); query->Next()) {
      // Rows come back in no set order, so each is matched to its item by code and kind. An item
      // without a returned row keeps the description it had.
      const int at = IndexOf(query->FieldByName(read.column).AsString(), read.taxUnit);
      if (at >= 0) FItems[at]->UIDescription = query->FieldByName("UIDESCRIPTION").AsString();
    }
  }
}
