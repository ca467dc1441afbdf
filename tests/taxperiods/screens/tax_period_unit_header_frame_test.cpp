/*
 * Checks how the header names the period and the unit or village of a control row. One frame shows
 * a village row, a unit row and then null in turn, so each display must replace what the one
 * before left. The expected names are read from the database views instead of being written out
 * here.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "support/taxperiods/rules/tax_period_fixture.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxperiods/screens/tax_period_unit_header_frame.h"

namespace {

class TaxPeriodUnitHeaderFrameTest : public TaxPeriodFixture {};

TEST_F(TaxPeriodUnitHeaderFrameTest, AVillageRowReadsVillageAndAUnitRowTaxUnit) {
  TVNSTaxPeriodUnitHeaderFrame frame;
  struct Case {
    const char* unit;
    const char* village;
    const char* caption;
    std::string name;
  };
  const Case cases[] = {
      {"", "121", "Village:", Text("select UIDESCRIPTION from VIEW_VILLAGES where VILLAGECODE = '121'")},
      {"010", "", "Tax Unit:", Text("select UIDESCRIPTION from VIEW_TAXUNITS where TAXUNIT = '010'")},
  };
  for (const Case& c : cases) {
    TTaxPeriodUnit row;
    row.SetTaxperiod("V23");
    row.SetTaxunit(c.unit);
    row.SetVillagecode(c.village);
    frame.DisplayData(&row);
    EXPECT_EQ(frame.lblTaxPeriod->text().toStdString(), "V23");
    EXPECT_EQ(frame.lblTaxUnitCaption->text().toStdString(), c.caption);
    EXPECT_EQ(frame.lblTaxUnit->text().toStdString(), c.name);
  }
  // Null must clear the period and name left by the unit row.
  frame.DisplayData(nullptr);
  EXPECT_EQ(frame.lblTaxPeriod->text().toStdString() + frame.lblTaxUnit->text().toStdString(), "");
}

}  // namespace
