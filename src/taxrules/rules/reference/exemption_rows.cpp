/*
 * Turns stored exemption columns into booleans and display texts, and publishes some of them by
 * name through property tables. For an exemption code, the full-assessed and allowance-only
 * readings are opposites drawn from one stored column, so setting either changes both.
 */
#include "taxrules/rules/reference/exemption_rows.h"

#include "ground/values/currency.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_typinfo.h"
#include "taxrules/rules/reference/classe.h"

const TPropTable& TTblExemptionCode::PropTable() const {
  using T = TTblExemptionCode;
  // The qualified call reaches the base table; an unqualified one would call this override again.
  const TPropTable& columns = TCustomExemptioncode::PropTable();
  // Base columns are picked one by one to place the derived readings between them. Each Find
  // result is dereferenced, so the names must exist in the base table.
  static const TPropInfo properties[] = {
      *columns.Find("Exemptioncode"),
      *columns.Find("Fullassessedyn"),
      MakeProp<TPropKind::Boolean, &T::GetFullAssessedBool, &T::SetFullAssessedBool>("FullAssessedBool"),
      MakeProp<TPropKind::Boolean, &T::GetAllowanceOnlyBool, &T::SetAllowanceOnlyBool>("AllowanceOnlyBool"),
      *columns.Find("Exemptiondescription"),
      MakeProp<TPropKind::String, &T::GetFullAssessedYesNo, nullptr>("FullAssessedYesNo"),
      MakeProp<TPropKind::String, &T::GetExemptionCodeAndDesc, nullptr>("ExemptionCodeAndDesc"),
  };
  // The null parent leaves just the entries above, in that order; chaining to the base would bring
  // in its columns as well.
  static const TPropTable table("TTblExemptionCode", nullptr, properties);
  return table;
}

const TPropTable& TTblExemptionAllowance::PropTable() const {
  using T = TTblExemptionAllowance;
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &T::GetTaxYearStr, nullptr>("TaxYearStr"),
      MakeProp<TPropKind::String, &T::GetExemptionAllowanceStr, nullptr>("ExemptionAllowanceStr"),
  };
  static const TPropTable table("TTblExemptionAllowance", &TCustomExemptionallowance::PropTable(), properties);
  return table;
}

bool TTblExemptionCode::GetFullAssessedBool() const { return StrYNToBoolean(GetFullassessedyn()); }

void TTblExemptionCode::SetFullAssessedBool(bool value) { SetFullassessedyn(BooleanToStrYN(value)); }

std::string TTblExemptionCode::GetExemptionCodeAndDesc() const {
  // A five-character code with " - " fills the 8 exactly, leaving 40 characters for the
  // description.
  return CodeAndDescription(GetExemptioncode(), " - ", GetExemptiondescription(), 8, 48);
}

std::string TTblExemptionAllowance::GetExemptionAllowanceStr() const {
  // FromUnits takes the column as whole dollars, so a stored 1250 is shown with .00 and not as
  // cents.
  return CurToString(Currency::FromUnits(GetExemptionallowance()));
}

bool TTblTaxesExemption::GetActive() const { return StrYNToBoolean(GetActiveyn()); }

// Writes the flag back to its stored yes/no text, so GetActive reads the same column that is
// saved.
void TTblTaxesExemption::SetActive(bool value) { SetActiveyn(BooleanToStrYN(value)); }

bool TTblTaxesExemption::GetInherent() const { return StrYNToBoolean(GetInherentyn()); }
