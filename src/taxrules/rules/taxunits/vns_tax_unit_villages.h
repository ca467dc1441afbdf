#pragma once

#include <memory>
#include <string>
#include <vector>

#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

class TCustomModels;

// An owning list of tax units and villages with the loads of the screens.
// Codes reach SQL only through the code domains' literal functions.
class TVNSTaxUnitVillages {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises std::out_of_range outside the list.
  TVNSTaxUnitVillage& GetVNSItem(int index) const { return *FItems.at(index); }
  TVNSTaxUnitVillage& Add(std::unique_ptr<TVNSTaxUnitVillage> item);
  void Clear() { FItems.clear(); }

  // Searched from the last item: the index of the item of exactly that code
  // and kind (true: tax unit), or -1.
  int IndexOf(const std::string& code, bool taxUnit) const;

  // The units and villages that have (within) or have not a tax-unit control
  // row in the period ("%" in the period matches like), never code 000.
  void LoadAllByTaxPeriod(const std::string& taxPeriod, bool withinPeriod, bool includeUnits,
                          bool includeVillages);
  void LoadAllExceptTaxPeriod(const std::string& taxPeriod, bool includeUnits, bool includeVillages) {
    LoadAllByTaxPeriod(taxPeriod, false, includeUnits, includeVillages);
  }
  // The units and villages of the period's control rows (only open rolls:
  // no tax-roll date or one not yet past).
  void LoadByTaxPeriod(const std::string& taxPeriod, bool onlyOpenRolls);
  // The units and villages of rows of VIEW_TAXUNITCONTROL, each listed once.
  void LoadFromTUCs(const TCustomModels& rows);
  // Appends the units that have parcels in the village.
  void LoadUnitsForVillage(const std::string& villageCode);
  // Fills every item's description in at most two reads.
  void GetUIDescriptions();

 private:
  struct TCodePair {
    std::string TaxUnit, VillageCode;
  };
  // Clears, adds each unit or village not yet listed, then the descriptions.
  void AddEachOnce(const std::vector<TCodePair>& pairs);

  std::vector<std::unique_ptr<TVNSTaxUnitVillage>> FItems;
};
