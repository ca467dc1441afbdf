/*
 * Turns the dialog's choices into a nested WHERE text and holds the entry point of that dialog.
 * Class conditions are gathered first, wrapped into the value conditions, and these in turn into
 * the parcel condition.
 */
#include "reports/rules/criteria/cert_exemptions_criteria.h"

#include "foundation/services/logging/trace.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/criteria_lists.h"

namespace {

// Puts " and " between a non-empty text and the condition.
void AndJoin(std::string& text, const std::string& condition) {
  if (!text.empty()) text += " and ";
  text += condition;
}

}  // namespace

void TQVCertExemptionsSearchCriteria::Clear() {
  TaxYear = 0;
  TaxUnitList.clear();
  RollTypeList.clear();
  ExcludeRetired = true;
}

// Builds from the inside out, and each level is added only if it has content. A unit list alone,
// with ExcludeRetired off, gives just the taxunit condition; with all choices blank the result is
// empty.
std::string TQVCertExemptionsSearchCriteria::GetWhere(const std::string& alias) const {
  const std::string year = std::to_string(TaxYear);
  std::string where;
  std::string values;
  std::string classes;
  if (TaxYear != 0) values = " TaxYear = " + year;
  const std::string units = CriteriaSqlList(TaxUnitList, TCriteriaListKind::TaxUnit);
  if (!units.empty()) AndJoin(where, " " + (alias.empty() ? "" : alias + ".") + "taxunit in ( " + units + ") ");
  const std::string rollTypes = CriteriaSqlList(RollTypeList, TCriteriaListKind::RollType);
  if (!rollTypes.empty()) AndJoin(classes, " taxrollcode in ( " + rollTypes + ") ");
  if (ExcludeRetired) AndJoin(classes, " retiredyn = 'N'");
  if (!classes.empty())
    AndJoin(values, " (PropertyClass in (select PropertyClass from View_Classes WHERE " + classes + ")) ");
  if (!Trim(values).empty()) {
    // ParcelValues can hold several dates for a parcel in one year; this keeps only the latest.
    AndJoin(values, " (AsOfDate = (select max(AsOfDate) from ParcelValues pv where pv.TaxYear = " + year +
                        " and pv.Parcelnbr = parcels.parcelnbr) ) ");
    AndJoin(where, " (Parcels.ParcelNbr in (select ParcelNbr from ParcelValues WHERE " + values + ")) ");
  }
  Trace(where);
  return where;
}

namespace cert_exemptions {

// Returns a reference so that the windows' layer can assign the dialog. Callers must test it
// first, since calling an empty std::function throws.
std::function<bool(const TInputOptions&, TOutputOptions&)>& FilterDialog() {
  static std::function<bool(const TInputOptions&, TOutputOptions&)> dialog;
  return dialog;
}

}  // namespace cert_exemptions
