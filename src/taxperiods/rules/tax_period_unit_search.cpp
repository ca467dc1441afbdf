/*
 * Provides paged searching over tax period units, the service that pairs a row with its rules
 * object, and the filter text of the quick search. The search only hands its base class the
 * finders for the four page directions and the row's key. The service owns the row it makes for an
 * insert while the rules merely point at it, so rows must be released after their rules.
 */
#include "taxperiods/rules/tax_period_unit_search.h"

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "data/storage/storage.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxperiods/rules/tax_period_unit_business_rules.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

namespace {

TQorPageFinders TaxPeriodUnitFinders(TStorage& storage) {
  return StoragePageFinders(storage, &TStorage::TViewTaxperiodsUnits_ByCreateFirstPage,
                            &TStorage::TViewTaxperiodsUnits_ByCreateLastPage,
                            &TStorage::TViewTaxperiodsUnits_ByCreateNextPage,
                            &TStorage::TViewTaxperiodsUnits_ByCreatePriorPage,
                            [](const TCustomModel& row) -> int32_t {
                              // The cast is unchecked and relies on these finders returning rows
                              // of this view only.
                              return static_cast<const TCustomViewTaxperiodsUnit&>(row).GetRecordID();
                            });
}

}  // namespace

TVNSTaxPeriodUnitSearch::TVNSTaxPeriodUnitSearch(TStorage& storage)
    : TQORKeyedSearch(storage, TaxPeriodUnitFinders(storage)) {}

// Without the reset, FInsertRow would be destroyed with this class's members while the base still
// held rules pointing at it.
TVNSTaxPeriodUnitViewService::~TVNSTaxPeriodUnitViewService() {
  // The rules point at the insert row: they go first.
  FBusinessRules.reset();
}

std::unique_ptr<TQORBusinessRules> TVNSTaxPeriodUnitViewService::GenerateBusinessRules(TCustomModel* model) {
  if (model == nullptr) {
    // The rules held until now may still point at the former insert row.
    FFormerInsertRow = std::move(FInsertRow);
    // One earlier row is kept back: the second insert parks the first row, and the third frees it.
    FInsertRow = std::make_unique<TTaxPeriodUnit>();
    return std::make_unique<TTaxPeriodUnitBusinessRules>(FInsertRow.get());
  }
  // A model of another class throws std::bad_cast.
  return std::make_unique<TTaxPeriodUnitBusinessRules>(&dynamic_cast<TTaxPeriodUnit&>(*model));
}

TTaxPeriodUnitBusinessRules* TVNSTaxPeriodUnitViewService::GetTaxPeriodUnitBusinessRules() const {
  return dynamic_cast<TTaxPeriodUnitBusinessRules*>(GetBusinessRules());
}

std::string TaxRollSetUpFilter(const std::string& season, const std::string& year,
                               const TVNSTaxUnitVillage* unitVillage) {
  // A condition that holds for every row, so each later part can begin with " and " whether or not
  // others precede it.
  std::string where = "1=1";
  // The year is appended as given, without TaxPeriodCode, so it must already be in the code's
  // short form: "S" and "24" search for S24.
  if (!season.empty() && !year.empty())
    where += " and TaxPeriod = " + TSystaxperiodDomain_AsSqlString(season + year);
  else if (!year.empty())
    where += " and SubStr255(TaxPeriod, 2, 3) = " + QuotedSqlText(year, 2);
  else if (!season.empty())
    where += " and SubStr255(TaxPeriod, 1, 1) = " + QuotedSqlText(season, 1);
  if (unitVillage != nullptr)
    where += " and " + unitVillage->GetColumnName() + " = " + QuotedSqlText(unitVillage->GetCode(), 3);
  return where;
}
