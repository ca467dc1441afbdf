/*
 * Checks the small functions on codes, names and statement texts that the security code relies on,
 * and the width of a list's last column. They work on plain values, so no test here needs a
 * database.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/services/security/privilege_statement.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "foundation/services/security/qor_ibx_auth_utils.h"
#include "ground/values/string_holder.h"

namespace {

// Blanks around a code are ignored but blanks within it are not, a code of blanks alone counts as
// empty, and a letter outside ASCII is refused.
TEST(SecurityCodesTest, ValidCodesHoldOnlyLettersDigitsAndUnderscores) {
  struct Case {
    const char* code;
    bool valid;
  } cases[] = {{"QV_Clerk1", true}, {"  QV_CLERKS  ", true}, {"QV Clerk", false}, {"QV-CLERKS", false}, {"   ", false},
               {"", false},         {"QV_Ä", false},         {"_1", true}};
  for (const Case& c : cases) EXPECT_EQ(IsValidCode(c.code), c.valid) << c.code;
}

TEST(SecurityCodesTest, RestrictedUsersAreKnownWhateverTheirCase) {
  for (const char* user : {"sysdba", " SYSDBA ", "Mavrel_Metadata", "MAVREL_OPERATOR", "public"})
    EXPECT_TRUE(IsRestrictedUser(user)) << user;
  for (const char* user : {"CLERK1", "sysdba2", ""}) EXPECT_FALSE(IsRestrictedUser(user)) << user;
  // The names stand quoted and in lower case for use in SQL, so a user code compared with them has
  // to be put in lower case first.
  EXPECT_EQ(RestrictedUserClause(), "'sysdba','mavrel_metadata','public','mavrel_operator'");
}

TEST(SecurityCodesTest, CodesBelongToTheProgramByTheirFirstLetters) {
  EXPECT_TRUE(BelongsToApp("QV_CLERKS", "qv"));
  EXPECT_TRUE(BelongsToApp("qv.denials_payment", "qv"));
  EXPECT_FALSE(BelongsToApp("AB_STAFF", "qv"));
  EXPECT_FALSE(BelongsToApp("sy_admins", "qv"));
  // A code shorter than the program's letters is simply not its own.
  EXPECT_FALSE(BelongsToApp("Q", "qv"));
}

// The first word must be GRANT or REVOKE in full, followed by white space, and a semicolon with a
// second statement refuses the whole text.
TEST(SecurityCodesTest, OnlyOneGrantOrRevokeIsAPrivilegeStatement) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"GRANT ALL ON \"PARCELS\" TO USER \"CLERK1\"", true},
      {"  revoke all on all from user \"GONE\"", true},
      {"GRANT\tSELECT ON X TO USER Y", true},
      {"DELETE FROM SY_ATH_USERS", false},
      {"DROP TABLE PARCELS", false},
      {"GRANTX ALL ON PARCELS TO PUBLIC", false},
      {"GRANT SELECT ON X TO USER Y; DROP TABLE PARCELS", false},
      {"EXECUTE BLOCK AS BEGIN END", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPrivilegeStatement(c.text), c.accepted) << c.text;
}

TEST(SecurityCodesTest, DeleteFromStrHolderRemovesEveryExactMatchOfNameOrValue) {
  TQorStringHolder holder;
  holder.GetStrings().SetText("CLERK1=QV_CLERKS\nclerk1=QV_STAFF\nCLERK2=QV_CLERKS\nCLERK1=QV_STAFF\n");
  // Takes out the first and last lines; clerk1 stays because case counts.
  DeleteFromStrHolder(holder, "CLERK1", "NAME");
  EXPECT_EQ(holder.GetStrings().Text(), "clerk1=QV_STAFF\r\nCLERK2=QV_CLERKS\r\n");
  DeleteFromStrHolder(holder, "QV_CLERKS", "VALUE");
  EXPECT_EQ(holder.GetStrings().Text(), "clerk1=QV_STAFF\r\n");
}

TEST(ListViewColumnsTest, TheLastColumnTakesWhatTheOthersLeave) {
  struct WidthCase {
    int view;
    std::vector<int> columns;
    bool scrollBar;
    int last;
  };
  // The last column's own width is not counted: 300 - 50 - 60 leaves 190, less 4 gives 186, and a
  // scroll bar takes 17 more, giving 169. With no columns the answer is 0.
  const WidthCase cases[] = {
      {300, {50, 60, 10}, false, 186},
      {300, {50, 60, 10}, true, 169},
      {300, {500}, false, 296},
      {300, {}, false, 0},
  };
  for (const WidthCase& c : cases) EXPECT_EQ(LastColumnFillWidth(c.view, c.columns, c.scrollBar), c.last) << c.view;
}

}  // namespace
