// The loaders of levies.
#include <any>
#include <string>
#include <vector>

#include "data/dictionary/domain_renderers.h"
#include "ground/values/qor_classes.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_taxesdistricts.h"
#include "data/models/views/view_taxes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

namespace {

// The levies of view_taxes, by UI code and description.
TViewTaxes* ReadLevies(bool includeMethodA, bool specialOnly, const std::string& taxPeriod) {
  // Conditions are gathered first so that the first gets WHERE and the later ones "and", whichever
  // are present. With includeMethodA false and specialOnly true, the tail tests for not 'A' and
  // then for 'S'; with includeMethodA true and neither of the others, there is no WHERE at all.
  std::vector<std::string> conditions;
  if (!includeMethodA) conditions.push_back(" CalculationMethod <> 'A'");
  if (specialOnly) conditions.push_back(" CalculationMethod = 'S'");
  if (!taxPeriod.empty()) conditions.push_back(" TaxPeriod = " + TSystaxperiodDomain_AsSqlString(taxPeriod));
  std::string tail = " from view_taxes";
  for (std::size_t i = 0; i < conditions.size(); ++i) tail += (i == 0 ? " WHERE " : " and ") + conditions[i];
  return RequiredStorage().TViewTaxes_ByCreateSQL(tail + " order by uitaxcode,description");
}

std::string LevyDisplay(const TCustomViewTax& levy) {
  // Code and blanks take at most 11 characters and the whole 36. An 8-character code keeps all
  // three blanks and leaves 25 characters for the description; a longer code loses blanks first.
  return CodeAndText(levy.GetUitaxcode(), 11, levy.GetDescription(), 36);
}

// Steps 1 and 2 of both forms: the levies of the authority (or all), or
// none when neither is asked for. `extra` is appended to the SQL.
TViewTaxes* ReadAuthorityLevies(const std::string& authorityCode, bool allAuthorities, const std::string& taxPeriod,
                                bool includeSpecial, const std::string& extra) {
  // Null means that no query was run, which differs from a query without rows; both callers test
  // for it in their loop condition.
  if (!allAuthorities && authorityCode.empty()) return nullptr;
  // The method test is always present, so each later condition, `extra` included, can start with "
  // and". No ORDER BY is added, so the rows come in whatever order the database gives.
  std::string tail = " from view_taxes where (CalculationMethod <> 'A')";
  if (!includeSpecial) tail += " and (CalculationMethod <> 'S')";
  if (!allAuthorities) tail += " and AuthorityCode = " + TSysauthoritycodeDomain_AsSqlString(authorityCode);
  if (!taxPeriod.empty()) tail += " and TaxPeriod=" + TSystaxperiodDomain_AsSqlString(taxPeriod);
  return RequiredStorage().TViewTaxes_ByCreateSQL(tail + extra);
}

// Whether the levy's TAXUNIT district rows let it reach the districts named
// in districtCode.
bool ReachesDistricts(const TCustomViewTax& levy, const std::string& districtCode) {
  // A blank districtCode asks for no district test, and the query is saved.
  if (Trim(districtCode).empty()) return true;
  TQvTaxesdistricts* rows = RequiredStorage().TQvTaxesdistricts_ByCreateSQL(
      " from qv_taxesdistricts where TaxID = " + std::to_string(levy.GetTaxid()) + " and Category = 'TAXUNIT'");
  // A levy without TAXUNIT rows is not restricted to districts, so it reaches all of them.
  if (rows->Count() == 0) return true;
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomQvTaxesdistrict& row = *rows->GetItem(i);
    // The row's code is searched for anywhere in districtCode, so one string can name several
    // districts, such as "101,205".
    const bool named = districtCode.find(Trim(row.GetDistrictcode())) != std::string::npos;
    // One row that lets the levy in is enough: an "I" row whose district is named or an "E" row
    // whose district is not. With districtCode "101", an "I" row for 205 decides nothing and the
    // loop goes on to the next row.
    if ((row.GetIncludeorexclude() == "I" && named) || (row.GetIncludeorexclude() == "E" && !named)) return true;
  }
  return false;
}

void AddLevyTextOnce(TStringList* list, const std::string& text) {
  if (list && list->IndexOf(text) < 0) list->Add(text);
}

// Step 5: each list gets the levy's text unless it holds it already.
void AddAuthorityLevy(const TCustomViewTax& levy, TStringList* descriptions, TStringList* taxIDs, TStringList* display,
                      TStringList* displayWithPeriod) {
  AddLevyTextOnce(descriptions, levy.GetDescription());
  AddLevyTextOnce(taxIDs, std::to_string(levy.GetTaxid()));
  AddLevyTextOnce(display, LevyDisplay(levy));
  if (displayWithPeriod) {
    // The text is built in two cuts, code with period first and then the description. Code
    // "ABCDEFGH" and period "W24" give "ABCDEFGH   W24" (14 characters), three blanks bring it to
    // 17, and 25 characters remain for the description.
    std::string text = CodeColumnText(levy.GetUitaxcode(), "   ", 11, levy.GetTaxperiod(), 14);
    text = CodeColumnText(text, "   ", 17, levy.GetDescription(), 42);
    // The text alone decides whether the item is new, so the object holds the TAXID of the levy
    // that first gave that text.
    if (displayWithPeriod->IndexOf(text) < 0) displayWithPeriod->AddObject(text, TInteger(levy.GetTaxid()));
  }
}

}  // namespace

void LoadTaxLevyUICodes(TStringList* list, bool includeMethodA, bool specialOnly, const std::string& taxPeriod) {
  if (!list) return;
  list->Clear();
  // The test comes after the clearing, so a closed database leaves an empty list and not the items
  // of an earlier load.
  if (!TaxDatabaseOpen()) return;
  TViewTaxes* levies = ReadLevies(includeMethodA, specialOnly, taxPeriod);
  for (int i = 0; i < levies->Count(); ++i) list->Add(levies->GetItem(i)->GetUitaxcode());
}

void LoadTaxes(TStringList* display, TStringList* taxIDs, bool includeMethodA, bool specialOnly,
               TStringList* descriptions, const std::string& taxPeriod) {
  ClearLoaderLists({display, taxIDs, descriptions});
  if (!TaxDatabaseOpen()) return;
  TViewTaxes* levies = ReadLevies(includeMethodA, specialOnly, taxPeriod);
  // Each row adds one item to every list given, without a duplicate test, which keeps item n of
  // each list on the same levy.
  for (int i = 0; i < levies->Count(); ++i) {
    const TCustomViewTax& levy = *levies->GetItem(i);
    AddToList(display, LevyDisplay(levy));
    AddToList(taxIDs, std::to_string(levy.GetTaxid()));
    AddToList(descriptions, levy.GetDescription());
  }
}

void LoadTaxesForAuthority(const std::string& authorityCode, const std::string& districtCode, TStringList* descriptions,
                           TStringList* taxIDs, TStringList* display, bool allAuthorities, const std::string& taxPeriod,
                           bool includeSpecial, TStringList* displayWithPeriod, int32_t fromYear, int32_t toYear) {
  ClearLoaderLists({descriptions, taxIDs, display, displayWithPeriod});
  if (!TaxDatabaseOpen()) return;
  // No extra SQL is passed, because this form tests districts and years row by row below.
  TViewTaxes* levies = ReadAuthorityLevies(authorityCode, allAuthorities, taxPeriod, includeSpecial, "");
  for (int i = 0; levies && i < levies->Count(); ++i) {
    const TCustomViewTax& levy = *levies->GetItem(i);
    // This runs a query of its own for each levy when districtCode is not blank, so the cost grows
    // with the number of levies read.
    if (!ReachesDistricts(levy, districtCode)) continue;
    const int year = TaxPeriodToYear(levy.GetTaxperiod());
    // Both bounds are inclusive and 0 leaves that side open: fromYear 2020 with toYear 0 skips
    // 2019 and keeps 2020 and everything later.
    if ((fromYear != 0 && year < fromYear) || (toYear != 0 && year > toYear)) continue;
    AddAuthorityLevy(levy, descriptions, taxIDs, display, displayWithPeriod);
  }
}

void LoadTaxesForAuthority(const std::string& authorityCode, const TVNSTaxUnitVillage* taxUnitVillage,
                           TStringList* descriptions, TStringList* taxIDs, TStringList* display, bool allAuthorities,
                           const std::string& taxPeriod, bool includeSpecial, const std::string& parcelNbr) {
  ClearLoaderLists({descriptions, taxIDs, display});
  if (!TaxDatabaseOpen()) return;
  // Stays empty when there is no parcel number, unit or village, and then the levies are not
  // narrowed by reach.
  std::string reach;
  // Only the first of parcel, unit and village that is filled is used; a parcel number makes
  // taxUnitVillage irrelevant.
  if (!Trim(parcelNbr).empty()) {
    // The procedure is asked about each levy through view_taxes.taxid, inside the one query. A
    // levy is dropped when an answer is 'N'; one for which the procedure returns no row stays,
    // since NOT IN over an empty set is true.
    reach = " and ('N' not in (select doit from tax_levy_reach.jx_tbill_tax_doestaxapply(" +
            TSysparcelnbrDomain_AsSqlString(parcelNbr) + ",view_taxes.taxid)))";
  } else if (taxUnitVillage && !taxUnitVillage->GetTaxunit().empty()) {
    // The arguments are positional: the unit goes second and the village is null here, while the
    // village branch passes a null unit and puts the village third.
    reach = " and ('N' not in (select doit from tax_levy_reach.jx_tbill_tax_codes(view_taxes.taxid," +
            TSystaxunitcodeDomain_AsSqlString(taxUnitVillage->GetTaxunit()) + ",null)))";
  } else if (taxUnitVillage && !taxUnitVillage->GetVillagecode().empty()) {
    reach = " and ('N' not in (select doit from tax_levy_reach.jx_tbill_tax_codes(view_taxes.taxid,null," +
            TSysvillagecodeDomain_AsSqlString(taxUnitVillage->GetVillagecode()) + ")))";
  }
  TViewTaxes* levies = ReadAuthorityLevies(authorityCode, allAuthorities, taxPeriod, includeSpecial, reach);
  // Reach was already decided in the SQL, so every row read is added. This form has no list with
  // periods and passes null for it.
  for (int i = 0; levies && i < levies->Count(); ++i)
    AddAuthorityLevy(*levies->GetItem(i), descriptions, taxIDs, display, nullptr);
}
