#pragma once

#include <string>

#include "framework/screens/quick_search_form.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

class TQORTestCustomComboBox;

// "Tax Roll Set Up Quick Search": a season, a year and a tax unit or village
// filter the Tax Roll Setup screen's control rows.
class TQVTaxRollSetUpQuickSearchForm : public TVNSQuickSearchForm {
 public:
  explicit TQVTaxRollSetUpQuickSearchForm(QWidget* parent = nullptr);

  void CreateSQL(std::string& sql) override;
  // "All Units" first with an empty key, then every tax unit and village
  // keyed by its serialized holder; with selectDefault the user's default.
  void BuildTaxunitList(bool selectDefault);
  // The lists refilled after a tool window changed data, the choices kept
  // where they still exist, and the search run again.
  void ReloadAfterToolWindowUpdate();

  std::string Season() const;
  std::string Year() const;
  // The chosen unit or village; an empty holder for "All Units".
  TVNSTaxUnitVillage UnitVillage() const;
  // The period typed last, or the one the screen saved last (its header's).
  const std::string& RememberedPeriod() const { return FRememberedPeriod; }
  void SetRememberedPeriod(const std::string& period) { FRememberedPeriod = period; }

  TQORTestCustomComboBox* cbSeason;
  TQORTestCustomComboBox* cbYear;
  TQORTestCustomComboBox* cbTaxUnit;

 protected:
  void btnSearchClick() override;

 private:
  // Clears the screen's list; a change of season or year remembers the period.
  void CriteriaChanged(bool periodChanged);
  TVNSTaxUnitVillage FUnitVillage;
  std::string FRememberedPeriod;
};
