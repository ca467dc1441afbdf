#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/string_list.h"
#include "taxrules/rules/base/qv_business_rules.h"

class TTax;

// What the levy screen saves.
struct TLevyDefinition {
  int TaxID = -1;  // -1: a new levy
  std::string UITaxCode, TaxPeriod, AlternateUITaxCode, Description, ReportTitle, CalculationMethod;
  double MillageRate = 0;
  Currency FlatRate;
  std::string SubjectToAdminFeeYN, AuthorityCode, IFTCFTFullRateYN, SubjectToTIFAYN, DisburseTo,
      UseDistrictMultiplierYN, DistrictForMultiplier, SubjectToDiscountYN, SubjectToRenZoneYN, SubjectToPenalty,
      SubjectToInterest, LevyNotes;
};

// The rules of levy definitions. Every write runs inside the caller's
// procedure transaction unless said otherwise.
class TTaxBusinessRules : public TQVBusinessRules {
 public:
  using TFocusHandler = std::function<void(TTaxBusinessRules& sender, const std::string& column)>;

  TTaxBusinessRules();
  ~TTaxBusinessRules() override;

  // Saves the levy (a new one gets the next "jx_taxes_id"); answers whether
  // its rates or rules changed. A missing required value focuses its column
  // and raises std::runtime_error; so does a millage or flat rate below zero.
  bool ValidateAndSave(TLevyDefinition levy);
  // Unique unless another levy of the period has the code.
  void IsUITaxCodeUnique(bool& unique, std::string& message, const std::string& uiTaxCode,
                         const std::string& taxPeriod, int taxID);
  // Makes the levy's district rows of the category exactly the includes
  // ("I", operation "A" when all must match, else "O") and excludes ("E",
  // "O"). True when any row was read or inserted.
  bool SaveCategoryRestrictions(int taxID, const std::string& category, TStringList includes, TStringList excludes,
                                bool allMustMatch);
  // Makes the levy's ranges exactly the lines "begin=end" (object: RECORDID, 0 new).
  bool SaveParcelRanges(int taxID, TStringList includes, TStringList excludes);
  void SaveTaxGLAccts(int taxID, const std::string& taxAccount, const std::string& penaltyAccount,
                      const std::string& interestAccount, const std::string& discountAccount);
  // Starts a procedure transaction and deletes the levy; the caller commits.
  // On error the transaction is cancelled.
  void DeleteLevy(int taxID);
  // Writes Tax; an error becomes EBusinessRulesException with the server's text as detail.
  void Save() override;
  virtual void SetFocusCntrlOnError(const std::string& column);

  TTax* Tax = nullptr;
  TFocusHandler OnSetFocusCntrlOnError;

 private:
  std::unique_ptr<TTax> FTax;
};

// Why no levy may have these rates ("The Millage Rate may not be less than
// zero." and the like); empty when both are 0 or more.
std::string LevyRateRefusal(double millageRate, Currency flatRate);

// The VIEW_TAXES row of the levy; null when there is none.
std::unique_ptr<TTax> ReadLevy(int taxID);
