/*
 * Tests a user's default choices, which are kept in an options file and not in the database. Each
 * connection text has its own section there, so the getters and setters depend on the storage
 * being open. The fixture puts a fresh options file in the global UserOptionsFile, and the tests
 * also read and write it directly to check what was stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/storage/storage.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/string_list.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

class QvUserOptionsTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    // Needs the base set-up first, because the file is named after the test database.
    UserOptionsFile = std::make_unique<TMavrelIniFile>(DatabasePath() + ".user.ini", "Usr");
  }
  void TearDown() override {
    // The options file is released before the base class takes down the database it is named
    // after.
    UserOptionsFile.reset();
    TaxRulesDatabaseTest::TearDown();
  }
  int SectionCount() {
    TStringList sections;
    UserOptionsFile->ReadSections(sections);
    return sections.Count();
  }
  TQvUserOptions Defaults;
};

TEST_F(QvUserOptionsTest, DefaultsLiveInTheSectionOfTheConnectionText) {
  Defaults.SetDefaultTaxPeriod("W24");
  Defaults.SetDefaultMYLASTOWNR("SMITH");
  Defaults.SetDefaultPaymentMethod(3);
  EXPECT_EQ(Defaults.GetDefaultTaxPeriod(), "W24");
  EXPECT_EQ(Defaults.GetDefaultMYLastOWNR(), "SMITH");
  EXPECT_EQ(Defaults.GetDefaultPaymentMethod(), 3);
  // The section name holds the path's "/" and reads back.
  EXPECT_EQ(UserOptionsFile->ReadString("Defaults-" + DatabasePath(), "TaxPeriod", ""), "W24");

  // The same database under another connection text has defaults of its own.
  Store().Close();
  const std::filesystem::path path(DatabasePath());
  // Adding "." to the path still leads to the same database file but changes the text, which is
  // enough for a separate section. The storage is closed while the name changes.
  Store().Database().SetDatabaseName((path.parent_path() / "." / path.filename()).string());
  Store().Open();
  EXPECT_EQ(Defaults.GetDefaultTaxPeriod(), "");
  Defaults.SetDefaultTaxPeriod("S25");
  EXPECT_EQ(Defaults.GetDefaultTaxPeriod(), "S25");
  EXPECT_EQ(SectionCount(), 2);
}

// With the storage closed, getters return their empty values, "" and -1, and setters do nothing.
// The unchanged section count shows that no section was made for a missing connection.
TEST_F(QvUserOptionsTest, WithoutAConnectionNothingIsReadOrWritten) {
  Defaults.SetDefaultTaxUnit("010");
  Store().Close();
  EXPECT_EQ(Defaults.GetDefaultTaxUnit(), "");
  EXPECT_EQ(Defaults.GetDefaultPaymentMethod(), -1);
  const int sections = SectionCount();
  Defaults.SetDefaultTaxPeriod("W24");
  Defaults.SetDefaultPaymentMethod(4);
  EXPECT_EQ(SectionCount(), sections);
}

// A missing entry and one that is not a number both read as -1.
TEST_F(QvUserOptionsTest, PaymentMethodThatIsNoNumberReadsMinusOne) {
  EXPECT_EQ(Defaults.GetDefaultPaymentMethod(), -1);
  UserOptionsFile->WriteString("Defaults-" + DatabasePath(), "PaymentMethod", "abc");
  EXPECT_EQ(Defaults.GetDefaultPaymentMethod(), -1);
}

TEST_F(QvUserOptionsTest, DefaultTaxUnitHolderFollowsTheStoredUnit) {
  Defaults.SetDefaultTaxUnit("010");
  TVNSTaxUnitVillage& holder = Defaults.GetDefaultTaxUnitVillage();
  EXPECT_EQ(holder.GetSerialized(), "N010");
  Defaults.SetDefaultTaxUnit("020");
  // The holder is one lasting object, and calling the getter again is what brings it up to date
  // with the stored unit, so this line must come before the next check.
  EXPECT_EQ(&Defaults.GetDefaultTaxUnitVillage(), &holder);
  EXPECT_EQ(holder.GetTaxunit(), "020");
}

}  // namespace
