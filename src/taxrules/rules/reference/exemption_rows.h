#pragma once

#include <string>

#include "data/models/rows/exemptionallowance.h"
#include "data/models/rows/exemptioncodes.h"
#include "data/models/rows/taxesexemptions.h"
#include "data/models/rows/taxreceiptvoidreasons.h"

// An exemption code: it exempts the full assessed value (FULLASSESSEDYN) or
// grants only the allowance.
class TTblExemptionCode : public TCustomExemptioncode {
 public:
  // The columns with the flag's readings between them, in list order.
  const TPropTable& PropTable() const override;

  bool GetFullAssessedBool() const;
  void SetFullAssessedBool(bool value);
  bool GetAllowanceOnlyBool() const { return !GetFullAssessedBool(); }
  void SetAllowanceOnlyBool(bool value) { SetFullAssessedBool(!value); }
  // "Yes" only for exactly "Y".
  std::string GetFullAssessedYesNo() const { return GetFullassessedyn() == "Y" ? "Yes" : "No"; }
  // Code + " - " cut to 8, then the description, all cut to 48.
  std::string GetExemptionCodeAndDesc() const;
};

class TTblExemptionAllowance : public TCustomExemptionallowance {
 public:
  const TPropTable& PropTable() const override;

  std::string GetTaxYearStr() const { return std::to_string(GetTaxyear()); }
  // Dollars with two decimals ("$1,250.00").
  std::string GetExemptionAllowanceStr() const;
};

class TTblTaxreceiptvoidreason : public TCustomTaxreceiptvoidreason {};

// A levy exemption with its flags read as yes/no.
class TTblTaxesExemption : public TCustomTaxesexemption {
 public:
  bool GetActive() const;
  void SetActive(bool value);
  bool GetInherent() const;
};
