#pragma once

#include <memory>
#include <string>

#include "ground/values/tdatetime.h"
#include "taxrules/rules/base/qv_business_rules.h"

class TTaxPeriodUnit;

// The rules of tax period units: checking and creating a whole tax period
// (cloned from an earlier year of its season, or from defaults) and the
// prior-year delinquent-tax message of its rows.
class TTaxPeriodUnitBusinessRules : public TQVBusinessRules {
 public:
  explicit TTaxPeriodUnitBusinessRules(TTaxPeriodUnit* row);
  static std::unique_ptr<TTaxPeriodUnitBusinessRules> CreateEmpty();

  void Validate() override {}

  // The row the rules were made over; null for empty rules.
  TTaxPeriodUnit* GetTaxPeriodUnit() const { return FRow; }
  std::string GetBillsYN() const;
  std::string GetReceiptsYN() const;
  // The values date as a short date, empty for none.
  std::string GetValuesdate() const;
  // Empties the name caches the rows share.
  static void ResetOwned();

  // A season letter and a year text: "2024" gives "24", a shorter text is
  // appended as it is.
  static std::string TaxPeriodCode(const std::string& season, const std::string& yearText);
  // Blank is valid; otherwise a season letter (upper case; D only when
  // allowed) and characters two and three forming a number.
  static bool IsValidTaxPeriod(const std::string& code, bool allowDenial);

  // Whether the period of the season and year may be created (cloned from
  // the season's period of the clone-from year when one is given). Every
  // failed check is reported together in one forwarded question with an OK
  // button, and the answer is false.
  bool CanCloneTaxPeriod(const std::string& newYear, const std::string& season, const std::string& cloneFromYear,
                         TDateTime taxRollDate, TDateTime settlementDate);

  // Creates the period with every control row and the prior-year messages,
  // all in one procedure work: whole, or (on any error, which is passed on)
  // not at all.
  void CloneTaxPeriodUnit(const std::string& newYear, const std::string& season, TDateTime taxRollDate,
                          TDateTime settlementDate, TDateTime defermentExpiresDate, const std::string& cloneFromYear);

  // The steps of a creation; each runs inside the caller's procedure work.
  // A source period that does not exist is refused with an error.
  void CloneFromTaxPeriod(const std::string& newPeriod, const std::string& sourcePeriod, TDateTime taxRollDate,
                          TDateTime settlementDate, TDateTime defermentExpiresDate);
  void CloneFromDefaults(const std::string& newPeriod, TDateTime taxRollDate, TDateTime settlementDate);
  // Writes the "WGPriorYR" message of every row of the period for the year
  // before yearText.
  void UpdateTaxUnitControlMessages(const std::string& period, const std::string& yearText);

 private:
  TTaxPeriodUnit* FRow;
};
