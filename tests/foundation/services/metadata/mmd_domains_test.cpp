/*
 * Checks the rules of the metadata columns and rows in memory, with no database. Validators are
 * run from a table of cases and the SQL literals compared as text. The row tests then build
 * collections from a table description and a factory, and watch what setters, defaults, key
 * searches, Validate, Clone and Assign do to the rows. The rows in a collection belong to it, so
 * the pointers kept here last only as long as their collection.
 */
#include <gtest/gtest.h>

#include <any>

#include "foundation/services/metadata/mmd_domains.h"
#include "foundation/services/metadata/mmd_table_rows.h"
#include "ground/values/tdatetime.h"

using namespace mmd;

namespace {

// The validators of the text columns share one signature, so a plain function pointer lets one
// loop run them all. An empty message stands for the answer true.
struct ValidationCase {
  const char* name;
  bool (*validate)(const std::string&, const std::string&, TStringList*, const TCustomModel*);
  std::string value;
  std::string caption;
  std::string message;  // empty: valid
};

TEST(MetadataDomainTest, ValidatorsAnswerAndWriteTheirOneLine) {
  // Blanks and control characters alone count as no value at all. The two flags accept small
  // letters only, and a capital is reported as not allowed, not as missing.
  const ValidationCase cases[] = {
      {"alias name", IsValid_TDbAliasNameDomain, "TAX2010", "AliasName", ""},
      {"empty alias name", IsValid_TDbAliasNameDomain, "", "AliasName", "AliasName value required."},
      {"blank value", IsValid_TOptValueStringDomain, "   ", "OptValue", "OptValue value required."},
      {"control characters only", IsValid_TSyAppSuiteDomain, "\t\r\n", "OptSuite", "OptSuite value required."},
      {"lower y", IsValid_TOsEolUsesLfDomain, "y", "EolUsesLf", ""},
      {"lower n", IsValid_TOsEolUsesCrDomain, "n", "EolUsesCr", ""},
      {"upper Y", IsValid_TOsEolUsesLfDomain, "Y", "EolUsesLf", "'Y' is not in the list of allowed EolUsesLf values."},
      {"upper N", IsValid_TOsEolUsesCrDomain, "N", "EolUsesCr", "'N' is not in the list of allowed EolUsesCr values."},
  };
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The list starts with a stale line: a validator has to clear it even when the value is valid,
    // and otherwise leave exactly its own line.
    TStringList messages{"left over"};
    EXPECT_EQ(c.validate(c.value, c.caption, &messages, nullptr), c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(messages.IsEmpty());
    } else {
      ASSERT_EQ(messages.Count(), 1);
      EXPECT_EQ(messages[0], c.message);
    }
    // The list may be null; the answer must not depend on whether anyone collects the message.
    EXPECT_EQ(c.validate(c.value, c.caption, nullptr, nullptr), c.message.empty());
  }
  // A zero stamp is valid: this domain does not treat zero as a missing value. It takes no text
  // and so stands outside the table.
  EXPECT_TRUE(IsValid_TSyDtStampDomain(0, "ArchiveStamp"));
}

TEST(MetadataDomainTest, LiteralsAreAlwaysQuotedNeverNull) {
  EXPECT_EQ(TSyAppSuiteDomain_AsSqlString(""), "''");
  EXPECT_EQ(TOptValueStringDomain_AsSqlString("it's"), "'it''s'");
  EXPECT_EQ(TDbAliasPathDomain_AsSqlString(" spaced "), "' spaced '");
  // The 876 milliseconds are cut off, not rounded: 14:07:09.876 becomes 14:07:09.
  const TDateTime stamp = EncodeDateTime(2007, 3, 5, 14, 7, 9, 876);
  EXPECT_EQ(TSyDtStampDomain_AsSqlString(stamp), "'2007-03-05 14:07:09'");
}

TEST(MetadataRowTest, SettersCutToWidthAndDefaultsAreSet) {
  TUserOptions rows(UserOptionsTable(), [] { return std::make_unique<TUserOption>(); });
  TUserOption* row = rows.Add();
  row->SetOptUser(std::string(35, 'u'));
  EXPECT_EQ(row->GetOptUser(), std::string(31, 'u'));
  row->SetOptSuite("vns");
  row->SetOptApp("qv");
  row->SetOptSection("S");
  row->SetOptIdent("I");
  // The search is given all 35 characters although the row holds 31, and still finds it, so
  // callers need not cut a key themselves.
  EXPECT_EQ(rows.FindItemPK("vns", "qv", std::string(35, 'u'), "S", "I"), row);

  TOsOptions osRows(OsOptionsTable(), [] { return std::make_unique<TOsOption>(); });
  // This table is searched without key values: the answer is the first row, or null while there is
  // none.
  EXPECT_EQ(osRows.FindItemPK(), nullptr);
  TOsOption* first = osRows.Add();
  osRows.Add();
  EXPECT_EQ(first->GetTagProperty(), "tag");
  EXPECT_EQ(osRows.FindItemPK(), first);

  TDbArchives archives(DbArchivesTable(), [] { return std::make_unique<TDbArchive>(); });
  EXPECT_GT(archives.Add()->GetArchiveStamp(), EncodeDate(2020, 1, 1));

  // A row made to be filled before it joins carries its defaults too.
  EXPECT_EQ(static_cast<TOsOption&>(*osRows.CreateItem()).GetTagProperty(), "tag");
  EXPECT_GT(static_cast<TDbArchive&>(*archives.CreateItem()).GetArchiveStamp(), EncodeDate(2020, 1, 1));
}

TEST(MetadataRowTest, ValidateListsEachBadColumnWithTheRow) {
  TOsOptions rows(OsOptionsTable(), [] { return std::make_unique<TOsOption>(); });
  // Every column but one gets a valid value, so the single message can only come from the capital
  // Y.
  TOsOption* row = rows.Add();
  row->SetPathSeparator(":");
  row->SetFolderSeparator("/");
  row->SetEolUsesCr("Y");
  row->SetEolUsesLf("y");
  row->SetCommonDocsFolder("/d");
  row->SetCommonAppdataFolder("/a");
  row->SetFirebirdHomeFolder("/f");
  row->SetFirebirdSysdbaPassword("x");
  TStringList messages;
  EXPECT_FALSE(row->Validate(&messages));
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages[0], "'Y' is not in the list of allowed EolUsesCr values.");
  // any_cast wants the exact type stored, so the row has to be attached as a const TCustomModel
  // pointer and not as its own class.
  EXPECT_EQ(std::any_cast<const TCustomModel*>(messages.Objects(0)), row);
}

TEST(MetadataRowTest, AssignSharesStateCloneCopiesAndEqualsComparesValues) {
  TAppOptions rows(AppOptionsTable(), [] { return std::make_unique<TAppOption>(); });
  TAppOption* a = rows.Add();
  TAppOption* b = rows.Add();
  a->SetOptValue("one");
  // Clone copies the values once, so "two" in b leaves a at "one". After Assign both rows use one
  // state, and "three" written through b is read through a. Each row still keeps its own sync key.
  b->Clone(*a);
  EXPECT_TRUE(b->Equals(*a));
  b->SetOptValue("two");
  EXPECT_EQ(a->GetOptValue(), "one");
  EXPECT_FALSE(b->Equals(*a));
  b->Assign(*a);
  b->SetOptValue("three");
  EXPECT_EQ(a->GetOptValue(), "three");
  EXPECT_NE(a->SyncKeyId, b->SyncKeyId);
}

}  // namespace
