#include "taxrules/rules/reference/exemption_rows.h"

#include "ground/values/currency.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_flags.h"
#include "taxrules/rules/reference/classe.h"

bool TTblExemptionCode::GetFullAssessedBool() const { return StrYNToBoolean(GetFullassessedyn()); }

void TTblExemptionCode::SetFullAssessedBool(bool value) { SetFullassessedyn(BooleanToStrYN(value)); }

std::string TTblExemptionCode::GetExemptionCodeAndDesc() const {
  return CodeAndDescription(GetExemptioncode(), " - ", GetExemptiondescription(), 8, 48);
}

std::string TTblExemptionAllowance::GetExemptionAllowanceStr() const {
  return CurToString(Currency::FromUnits(GetExemptionallowance()));
}

bool TTblTaxesExemption::GetActive() const { return StrYNToBoolean(GetActiveyn()); }

void TTblTaxesExemption::SetActive(bool value) { SetActiveyn(BooleanToStrYN(value)); }

bool TTblTaxesExemption::GetInherent() const { return StrYNToBoolean(GetInherentyn()); }
