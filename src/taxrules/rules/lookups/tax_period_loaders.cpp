// The loaders of tax periods and their years.
#include <string>

#include "data/dictionary/domain_renderers.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_taxperiods.h"
#include "data/models/views/view_taxunitcontrol.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

namespace {

// The year must lead: a period starts with its season letter, so sorting by the period alone would
// group by season and not by age.
constexpr const char* kNewestPeriodsFirst = "TaxYear desc, Taxperiod desc";

void AddPeriodPartOnce(TStringList* list, const std::string& text) {
  // Keeping the first occurrence preserves the order of the rows, so the newest value stays on
  // top.
  if (list && list->IndexOf(text) < 0) list->Add(text);
}

}  // namespace

void LoadTaxPeriods(TStringList* display, TStringList* codes, const std::string& onlySeason,
                    const std::string& excludeSeason, bool currentYearOnly) {
  ClearLoaderLists({display, codes});
  if (!TaxDatabaseOpen()) return;
  TStorage& storage = RequiredStorage();
  std::string filter;
  // The season filters exclude each other: when both are given, onlySeason wins and excludeSeason
  // is ignored.
  if (!onlySeason.empty())
    filter = "substr255(taxperiod, 1, 1) = " + SeasonLetterLiteral(onlySeason);
  else if (!excludeSeason.empty())
    filter = "substr255(taxperiod, 1, 1) <> " + TSystaxperiodDomain_AsSqlString(UpperCase(excludeSeason));
  // The year comes from the storage's date, and " and " is added only when a season condition
  // stands before it.
  if (currentYearOnly) {
    if (!filter.empty()) filter += " and ";
    filter += "TaxYear = " + std::to_string(DecodeDate(storage.CurrentDate()).year);
  }
  TViewTaxperiods* rows = storage.TViewTaxperiods_ByCreateFirstPage(LoaderEveryRow, filter, kNewestPeriodsFirst);
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxperiod& row = *rows->GetItem(i);
    // A three-character period such as "S24" fills the 6-character column with its three blanks,
    // which leaves 30 characters for the description.
    AddToList(display, CodeAndText(row.GetTaxperiod(), 6, row.GetDescription(), 36));
    AddToList(codes, row.GetTaxperiod());
  }
}

void LoadTaxPeriodsForUnit(const std::string& taxUnit, const std::string& season, TStringList* list) {
  // The roll date is compared with the database's own current_date, so periods whose roll is still
  // to come are left out.
  std::string filter = "(TaxRollDate <= current_date) and TaxUnit=" + TSystaxunitcodeDomain_AsSqlString(taxUnit);
  if (!season.empty()) filter += " and substr255(taxperiod, 1, 1) = " + SeasonLetterLiteral(season);
  TViewTaxunitcontrol* rows =
      RequiredStorage().TViewTaxunitcontrol_ByCreateFirstPage(LoaderEveryRow, filter, "TaxPeriod desc");
  for (int i = 0; i < rows->Count(); ++i) AddToList(list, rows->GetItem(i)->GetTaxperiod());
}

void LoadTaxPeriodYears(TStringList* seasons, TStringList* yearDigits, TStringList* taxYears,
                        const std::string& season) {
  ClearLoaderLists({seasons, yearDigits, taxYears});
  if (!TaxDatabaseOpen()) return;
  std::string tail = " from view_taxperiods";
  // The optional condition must be added before the ORDER BY that follows.
  if (!season.empty()) tail += " where substr255(taxperiod,1,1) = " + SeasonLetterLiteral(season);
  tail += std::string(" order by ") + kNewestPeriodsFirst;
  TViewTaxperiods* rows = RequiredStorage().TViewTaxperiods_ByCreateSQL(tail);
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxperiod& row = *rows->GetItem(i);
    const std::string period = row.GetTaxperiod();
    // Each list drops duplicates on its own, so their lengths can differ and item n of one need
    // not belong to item n of another. Periods S24, W23 and S23 give seasons S, W, digits 24, 23
    // and two tax years.
    AddPeriodPartOnce(seasons, period.substr(0, 1));
    // The size test guards an empty period, for which substr(1, 2) would throw; a period without
    // digits adds one empty item.
    AddPeriodPartOnce(yearDigits, period.size() > 1 ? period.substr(1, 2) : std::string());
    AddPeriodPartOnce(taxYears, std::to_string(row.GetTaxyear()));
  }
}
