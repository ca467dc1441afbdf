#pragma once

#include <string>

#include "support/taxrules/rules/tax_rules_fixture.h"

// Tax units 010, 020 (summer settlement) and 040 (default admin rate 1.0 and
// treasurer lines, no W23 row), the county unit 000, villages 121 and 122 of
// unit 010; period W23 with rows for 010 and 020, two levies with
// restrictions and parcel ranges, and the prior-year messages
// "2022 taxes were ..." (010) and "See the treasurer" (020).
class TaxPeriodFixture : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override;

  std::string Text(const std::string& sql) { return Lookup(sql).value_or("<null>"); }
  int Count(const std::string& table, const std::string& where) {
    return std::stoi(Text("select count(*) from " + table + " where " + where));
  }
  // The prior-year message of a control row of a period.
  std::string PriorYearMessage(const std::string& period, const std::string& unitColumn, const std::string& code);
  // A control row of a tax unit (or, with the column VILLAGECODE, a village);
  // collectAuth is an SQL date, "'1899-12-30'" for none.
  void AddControlRow(const std::string& period, const std::string& unit, const std::string& collectAuth,
                     const std::string& unitColumn = "TAXUNIT");
  // While refused, the engine refuses every new control row of the unit
  // ("unit 040 refused"), as a constraint of the database would.
  void RefuseNewControlRows(const std::string& unit, bool refused);
  void AddMessage(const std::string& period, const std::string& unit, const std::string& type, const std::string& text);

 private:
  bool FRefusalTrigger = false;
};
