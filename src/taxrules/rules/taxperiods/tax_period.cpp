/*
 * Reads a tax period's levies and control rows, and copies a period into another of the same
 * season. The lookups build their SQL conditions as text and run them through RequiredStorage(),
 * with codes rendered by the domain functions before they are joined in. The single-row lookup has
 * a member form, which fills in this object's period, and a static form, which holds the matching
 * rule. Cloning is split the same way: the outer method opens and applies the procedure work, and
 * the inner one checks the season, runs the copy and counts the rows.
 */
#include "taxrules/rules/taxperiods/tax_period.h"

#include <cctype>
#include <stdexcept>

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/logging/trace.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_taxes.h"
#include "data/models/views/view_taxes_detail.h"
#include "data/models/views/view_taxunitcontrol.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

namespace {

std::string PeriodLiteral(const std::string& period) {
  return TSystaxperiodDomain_AsSqlString(period);
}

std::string FlagYN(bool value) {
  return value ? "Y" : "N";
}

}  // namespace

TViewTaxunitcontrol* TTaxPeriod::GetTaxUnitControls() const {
  // The finder writes the select list itself: the tail starts at "from".
  return RequiredStorage().TViewTaxunitcontrol_ByCreateSQL(" from VIEW_TAXUNITCONTROL where TAXPERIOD=" +
                                                            PeriodLiteral(GetTaxperiod()));
}

TViewTaxes* TTaxPeriod::GetTaxes() const {
  return RequiredStorage().TViewTaxes_ByCreateSQL(" from VIEW_TAXES where TAXPERIOD=" + PeriodLiteral(GetTaxperiod()));
}

TTaxUnitControlBO* TTaxPeriod::GetTaxUnitControl(const std::string& taxUnit, const std::string& villageCode) const {
  return GetTaxUnitControl(GetTaxperiod(), taxUnit, villageCode);
}

TTaxUnitControlBO* TTaxPeriod::GetTaxUnitControl(const std::string& taxPeriod, const std::string& taxUnit,
                                                 const std::string& villageCode) {
  // The three literals are rendered once because the village condition below uses the period and
  // the village code twice each.
  const std::string p = PeriodLiteral(taxPeriod);
  const std::string u = TSystaxunitcodeDomain_AsSqlString(taxUnit);
  const std::string v = TSysvillagecodeDomain_AsSqlString(villageCode);
  std::string tail = " from VIEW_TAXUNITCONTROL where TAXPERIOD=" + p;
  // The cast matters because toupper is undefined for negative char values.
  const bool villagePeriod = !taxPeriod.empty() && std::toupper(static_cast<unsigned char>(taxPeriod[0])) == 'V';
  // In a village period the village's own row wins, and the unit's row answers only when the
  // village has none. For V21, unit 010 and village 001, a V21 row with village 001 is taken;
  // without one, the "not exists" half becomes true and the row of unit 010 is taken. In other
  // seasons, or with a blank village code, the unit alone decides.
  if (villagePeriod && !Trim(villageCode).empty())
    tail += " and ((VILLAGECODE=" + v + ")" + " or ((not exists (select * from VIEW_TAXUNITCONTROL where" +
            " TAXPERIOD=" + p + " and VILLAGECODE=" + v + "))" + " and (TAXUNIT=" + u + ")))";
  else
    tail += " and TAXUNIT=" + u;
  TViewTaxunitcontrol* rows = RequiredStorage().TViewTaxunitcontrol_ByCreateSQL(tail);
  if (rows == nullptr || rows->Count() == 0) {
    TraceFmt("TUC Match for u=%s v=%s no match", taxUnit.c_str(), villageCode.c_str());
    return nullptr;
  }
  // Callers get one row or none, so an ambiguous match stops here instead of settling on whichever
  // row comes first.
  if (rows->Count() > 1) throw EAssertionFailed("Multiple taxunitcontrol found for a period/taxunit");
  auto* row = dynamic_cast<TTaxUnitControlBO*>(rows->GetItem(0));
  if (row == nullptr)
    throw std::logic_error("Control rows are read as TTaxUnitControlBO once the rules are registered");
  TraceFmt("TUC Match for u=%s v=%s matched for U=%s,V=%s", taxUnit.c_str(), villageCode.c_str(),
           row->GetTaxunit().c_str(), row->GetVillagecode().c_str());
  return row;
}

void TTaxPeriod::CloneToNewPeriod(const std::string& newPeriod, bool copyTaxPeriod, bool copyTaxes,
                                  bool copyTaxUnitControl) const {
  // An exception from the copy leaves this method before Apply is reached, so a failed copy is not
  // applied.
  TProcedureWork work(RequiredStorage());
  CloneToNewPeriodInWork(newPeriod, copyTaxPeriod, copyTaxes, copyTaxUnitControl);
  work.Apply();
}

void TTaxPeriod::CloneToNewPeriodInWork(const std::string& newPeriod, bool copyTaxPeriod, bool copyTaxes,
                                        bool copyTaxUnitControl) const {
  const std::string period = GetTaxperiod();
  // Comparing one-character substrings also works for an empty code, where indexing would need a
  // check of its own. W20 to W21 passes, W20 to S21 is refused before the database is called.
  if (period.substr(0, 1) != newPeriod.substr(0, 1))
    throw std::runtime_error("New tax period must be of same season as existing tax period.");
  TJxTbillCloneExecResultSet* results = RequiredStorage().JxTbillCloneExec(
      period, newPeriod, FlagYN(copyTaxPeriod), FlagYN(copyTaxes), FlagYN(copyTaxUnitControl));
  // The procedure reports its copied rows in one or more result rows, so the counts are added up.
  // A null result counts as zero and ends in the same error as a copy that found nothing to do.
  int64_t copied = 0;
  if (results != nullptr)
    for (int i = 0; i < results->Count(); ++i) copied += results->GetItem(i)->NUMBEROFROWSCOPIED;
  if (copied == 0) throw std::runtime_error("No tax Period data was cloned (already exists).");
}

std::string TTaxPeriod::DefaultDescription(const std::string& taxPeriod) {
  std::string season;
  switch (taxPeriod.empty() ? '\0' : taxPeriod[0]) {
    case 'S':
      season = "Summer";
      break;
    case 'V':
      season = "Village";
      break;
    case 'W':
      season = "Winter";
      break;
    default:
      break;
  }
  return season + " " + std::to_string(TaxPeriodToYear(taxPeriod));
}

std::string TTaxPeriod::PeriodNameWithDenialFlag(const std::string& parcelNbr, const std::string& taxPeriod) {
  std::string name = taxPeriod;
  // A denial period is itself the target of the lookup below, so its name is returned without a
  // query.
  if (!taxPeriod.empty() && taxPeriod[0] == 'D') return name;
  TViewTaxesDetail* rows = RequiredStorage().TViewTaxesDetail_ByCreateFirstPage(
      1,
      "parcelnbr = " + TSysparcelnbrDomain_AsSqlString(parcelNbr) + " and taxperiod starting with 'D'" +
          " and origperiod = " + PeriodLiteral(taxPeriod),
      "");
  // With W18 and a matching levy in D19 the name becomes "W18 (Denial 19)". The filter admits only
  // periods starting with D, so position 1 is within the string for substr.
  if (rows != nullptr && rows->Count() > 0) name += " (Denial " + rows->GetItem(0)->GetTaxperiod().substr(1, 2) + ")";
  return name;
}
