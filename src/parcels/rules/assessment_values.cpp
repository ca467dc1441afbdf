/*
 * Copies the value procedure's result rows into plain TAssessmentValue records, so the history
 * rules work without the result set type.
 */
#include "parcels/rules/assessment_values.h"

#include "data/procedures/procedure_results.h"

std::vector<TAssessmentValue> AssessmentValues(TQvBorparcelvalueForparcelnbrResultSet& rows) {
  std::vector<TAssessmentValue> values;
  values.reserve(rows.Count());
  for (int i = 0; i < rows.Count(); ++i) {
    // Walking by index keeps the procedure's order, which BuildAssessmentHistory relies on when it
    // reads from the back to get the newest first.
    const auto* row = rows.GetItem(i);
    TAssessmentValue value;
    value.TaxYear = row->TAXYEAR;
    value.AsOfDate = row->ASOFDATE;
    value.ChangeReason = row->CHANGEREASONNAME;
    value.Assessed = row->ASSESSED;
    value.EqualizationFactor = row->EQUALIZATIONFACTOR;
    value.Equalized = row->EQUALIZED;
    value.Taxable = row->TAXABLE;
    value.HomesteadPercent = row->HOMESTEADPERCENT;
    value.TaxExemptionCode = row->TAXEXEMPTIONCODE;
    value.HomesteadDate = row->HOMESTEADDATE;
    value.TransferDate = row->TRANSFERDATEFORCAPPED;
    value.TransferPercent = row->TRANSFEREDPERCENT;
    value.PropertyClass = row->PROPERTYCLASS;
    value.School = row->SCHOOLDISTRICT;
    value.DescribedAcres = row->DESCRIBEDACRES;
    value.AdminFee = row->ADMINFEEYN;
    value.SwampCode = row->SWAMPCODE;
    value.SwampExemption = row->SWAMPEXEMPTION;
    // The record is built anew in each pass, so its strings can be moved out.
    values.push_back(std::move(value));
  }
  return values;
}
