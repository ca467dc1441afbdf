/*
 * Lists the group codes of the test database that begin with QV_, then stores a user and makes it
 * a member of one of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_schema.h"

namespace {

class ProgramGroupsTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
};

TEST_F(ProgramGroupsTest, TheProgramsGroupsExistForMembershipsToReferTo) {
  std::vector<std::string> codes;
  // STARTING WITH takes the underscore literally, where LIKE would read it as any one character.
  db::Statement query(Db(), "select GROUP_CODE from SY_ATH_GROUPS where GROUP_CODE starting with 'QV_' order by 1");
  for (query.Execute(); !query.Eof(); query.Next()) codes.push_back(query.FieldByName("GROUP_CODE").AsString());
  EXPECT_EQ(codes, (std::vector<std::string>{"QV_ADMINS", "QV_PUBLIC", "QV_STAFF"}));
  // The user goes in before the membership that names it.
  Db().ExecuteImmediate("insert into SY_ATH_USERS (USER_CODE, FIRST_NAME, LAST_NAME) values ('CLERK', 'A', 'B')");
  Db().ExecuteImmediate("insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('QV_ADMINS', 'CLERK')");
}

}  // namespace
