#pragma once

#include <string>
#include <vector>

#include "support/taxrules/rules/tax_rules_fixture.h"

// The tax rules' database fixture with what the report framework's stores need.
class ReportDbTest : public TaxRulesDatabaseTest {
 protected:
  // A PARCELS row committed by the other connection.
  void AddParcel(const std::string& parcelNbr, const std::string& ownerSortName = "OWNER");
  void DeleteParcel(const std::string& parcelNbr);
  // The count a "select count(*) ..." answers on the other connection.
  int Count(const std::string& sql);
  // The first column of every row of a query on the other connection, sorted.
  std::vector<std::string> SortedColumn(const std::string& sql);
};
