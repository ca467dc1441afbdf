#pragma once

#include <memory>
#include <string>

#include "framework/rules/keyed_search.h"
#include "framework/rules/view_service.h"

class TStorage;
class TTaxPeriodUnit;
class TTaxPeriodUnitBusinessRules;
class TVNSTaxUnitVillage;

// The keyed pages of tax period units (VIEW_TAXPERIODS_UNITS), paged by the
// control row's key after the sort fields.
class TVNSTaxPeriodUnitSearch : public TQORKeyedSearch {
 public:
  explicit TVNSTaxPeriodUnitSearch(TStorage& storage);
};

// One rules object over the tax period unit at the position; an insert gets
// a new empty row of the service's own.
class TVNSTaxPeriodUnitViewService : public TQORViewService {
 public:
  using TQORViewService::TQORViewService;
  ~TVNSTaxPeriodUnitViewService() override;

  std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) override;
  // Null when the service is empty.
  TTaxPeriodUnitBusinessRules* GetTaxPeriodUnitBusinessRules() const;

 private:
  std::unique_ptr<TTaxPeriodUnit> FInsertRow;
  std::unique_ptr<TTaxPeriodUnit> FFormerInsertRow;
};

// The quick search's filter: "1=1", then the period (season and year), the
// year alone or the season alone, then the unit or village when one is given.
std::string TaxRollSetUpFilter(const std::string& season, const std::string& year,
                               const TVNSTaxUnitVillage* unitVillage);
