#pragma once

#include <string>

#include "tax_rules_fixture.h"

// A tax database with the few code rows the parcel rules look up: district
// codes "MULT" (takes a multiplier), "NOMUL" (refuses one) and "ANY"
// (either); levy-exemption methods "XNPHP" and "ENDYR" (final year required,
// label "Ends") and "OPEN"; codes "NPHP" (XNPHP), "ABC" and "abc" (OPEN) and
// "END" (ENDYR).
class ParcelRulesTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override;

  // A PARCELS row committed by the other connection; uniqueID 0 marks none.
  void AddParcel(const std::string& parcelNbr, const std::string& taxUnit = "01",
                 const std::string& schoolDistrict = "33020", int uniqueID = 1);
  void AddParcelLevyX(const std::string& parcelNbr, const std::string& code, int startYear, int finalYear);
  void AddDelinquentBill(const std::string& parcelNbr, int taxYear);
  void AddLegal(const std::string& parcelNbr, const std::string& isoDate, const std::string& text);
  void AddParcelDistrict(const std::string& parcelNbr, const std::string& code, const std::string& multiplier);
  // A tax period of the year and a bill of the parcel in it; a non-empty
  // levy-exemption code is recorded for the bill.
  void AddTaxBill(const std::string& parcelNbr, const std::string& period, int taxYear,
                  const std::string& levyXCode = "", const std::string& legalIsoDate = "2000-01-01");
  // A contact ("SMITH JOHN", 12 Main St) linked to the parcel in the category.
  void AddContact(const std::string& parcelNbr, const std::string& category, int contactID,
                  const std::string& issecureYN = "N");
  // A parcel whose property address ("ADDR") is 12 Main St.
  void AddQvParcel(const std::string& parcelNbr, const std::string& addrSecureYN);
};
