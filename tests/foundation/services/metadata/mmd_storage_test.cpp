/*
 * Exercises the metadata storage against a real local database, from cached rows to the SQL that
 * writes them. Changes are made on cached rows and reach the database when updates are applied;
 * the mutator builds the statements by comparing a row with its snapshot. A successful apply
 * empties the caches, so row pointers taken before it must be fetched again. StoredValue asks the
 * database directly, which lets the tests tell a pending change from a written one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/services/files/local_clock.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "support/foundation/services/metadata_fixture.h"

using namespace mmd;

namespace {

// The storage open on the local server's metadata database, with two options
// of the suite "vns" and the program "qv" in it.
class MetadataStorageTest : public MetadataTest {
 protected:
  // The alias service has to be set up before Storage() is used. The closing ApplyUpdates writes
  // both options and empties the cache, so each test starts with stored rows and no cached ones.
  void SetUp() override {
    MetadataTest::SetUp();
    DbAliasService->SetSuite("vns");
    DbAliasService->SetServerName("<local>");
    DbAliasService->Setup();
    AddOption("Mail", "Host", "smtp.example.com");
    AddOption("Mail", "Port", "25");
    Storage()->ApplyUpdates();
  }
  void TearDown() override {
    DbAliasService->TearDown();
    MetadataTest::TearDown();
  }

  // Adds the row to the cache only; it stays pending until updates are applied. The returned
  // pointer belongs to the cache and ends with its row.
  static TAppOption* AddOption(const std::string& section, const std::string& ident, const std::string& value) {
    TAppOption* row = Storage()->AppOptions().Add();
    row->SetOptSuite("vns");
    row->SetOptApp("qv");
    row->SetOptSection(section);
    row->SetOptIdent(ident);
    row->SetOptValue(value);
    return row;
  }
  // What the database holds, read past the caches.
  static std::string StoredValue(const std::string& ident) {
    db::Statement query(Storage()->Database(), "select OPT_VALUE from APP_OPTIONS where OPT_IDENT = :ident");
    query.ParamByName("ident").SetString(ident);
    query.Execute();
    return query.Eof() ? "<none>" : query.FieldByName("OPT_VALUE").AsString();
  }
  static TAppOptionsMutator& Mutator() { return *Storage()->Block(AppOptionsTable()).Mutator; }
};

// Answers false to the base fixture's question, so setting up the storage meets no metadata
// database and has to create one.
class FreshMetadataStorageTest : public MetadataStorageTest {
  bool StartsWithMetadataDatabase() const override { return false; }
};

TEST_F(FreshMetadataStorageTest, FirstUseOfTheLocalServerCreatesTheMetadataDatabase) {
  // The creation has already happened in SetUp, when the storage was first used; the test only
  // looks at the result.
  EXPECT_TRUE(std::filesystem::exists(DataFolder() + "mavrel_metadata.fdb"));
  EXPECT_EQ(Storage()->Database().DatabaseName(), DataFolder() + "mavrel_metadata.fdb");
  const TOsOption* os = Storage()->TCustomOsOption_ByPK();
  ASSERT_NE(os, nullptr);
  EXPECT_EQ(os->GetFolderSeparator(), "/");
  EXPECT_EQ(os->GetCommonAppdataFolder(), DataFolder());
  EXPECT_EQ(Storage()->CurrentDate(), DateOf(foundation_clock::LocalNow()));
}

TEST_F(MetadataStorageTest, ReadingTwiceDeliversTheSameCachedRows) {
  TAppOptions& first = Storage()->TAppOptions_All();
  ASSERT_EQ(first.Count(), 2);
  TAppOption* host = first.FindItemPK("vns", "qv", "Mail", "Host");
  // Changes the stored value behind the cache's back. The second read must return the same list,
  // the same row and the old value, so pointers held by callers stay good and their edits are not
  // overwritten.
  Storage()->Database().ExecuteImmediate("update APP_OPTIONS set OPT_VALUE = 'changed' where OPT_IDENT = 'Host'");
  TAppOptions& second = Storage()->TAppOptions_All();
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(second.FindItemPK("vns", "qv", "Mail", "Host"), host);
  EXPECT_EQ(host->GetOptValue(), "smtp.example.com");
}

TEST_F(MetadataStorageTest, AChangedValueIsOneUpdateBuiltFromTheOldKey) {
  TAppOption* port = Storage()->TAppOptions_All().FindItemPK("vns", "qv", "Mail", "Port");
  // The snapshot holds the row as it was read. It is found by key, which works here because only
  // the value is about to change.
  const TMetadataRow* old = Storage()->Block(AppOptionsTable()).Snapshot->FindByKeyOf(*port);
  port->SetOptValue("it's 587");
  // Only the changed column is set, while all four key columns go into the condition. The spacing
  // is part of the expected text.
  EXPECT_EQ(Mutator().GenUpdateSQL(old, port),
            "update APP_OPTIONS    set OPT_VALUE = 'it''s 587'  where  OPT_SUITE = 'vns' and OPT_APP = 'qv' and "
            "OPT_SECTION = 'Mail' and OPT_IDENT = 'Port'");
  // A row compared with itself has no difference, and an empty text means there is nothing to run.
  EXPECT_EQ(Mutator().GenUpdateSQL(old, old), "");
  Storage()->ApplyUpdates();
  EXPECT_EQ(StoredValue("Port"), "it's 587");
  // The cache is empty after the apply, so port and old must not be used from here on; the next
  // line reads the row anew.
  EXPECT_EQ(Storage()->AppOptions().Count(), 0);
  EXPECT_EQ(Storage()->TAppOptions_All().FindItemPK("vns", "qv", "Mail", "Port")->GetOptValue(), "it's 587");
}

TEST_F(MetadataStorageTest, InsertAndDeleteTextsFollowTheColumnOrder) {
  // An empty value is written as '' and not as null. The row is never applied: this test looks at
  // texts only.
  TAppOption* row = AddOption("S", "I", "");
  EXPECT_EQ(
      Mutator().GenInsertSQL(row),
      "insert into APP_OPTIONS     (OPT_SUITE,OPT_APP,OPT_SECTION,OPT_IDENT,OPT_VALUE)values ('vns','qv','S','I','')");
  EXPECT_EQ(Mutator().GenDeleteSQL(row),
            "delete   from APP_OPTIONS  where  OPT_SUITE = 'vns' and OPT_APP = 'qv' and OPT_SECTION = 'S' and "
            "OPT_IDENT = 'I'");
  EXPECT_EQ(Mutator().GenInsertSQL(nullptr), "");

  TDbAliase* alias = Storage()->DbAliases().Add();
  alias->SetAliasSuite("vns");
  alias->SetAliasName("O'Hare");
  EXPECT_EQ(Storage()->Block(DbAliasesTable()).Mutator->GenDeleteSQL(alias),
            "delete   from DB_ALIASES  where  ALIAS_SUITE = 'vns' and ALIAS_NAME = 'O''Hare'");
  // OS_OPTIONS has no key columns, so its update carries no condition at all.
  TOsOption* os = Storage()->TCustomOsOption_ByPK();
  const TMetadataRow* oldOs = Storage()->Block(OsOptionsTable()).Snapshot->FindByKeyOf(*os);
  os->SetEolUsesCr("y");
  EXPECT_EQ(Storage()->Block(OsOptionsTable()).Mutator->GenUpdateSQL(oldOs, os),
            "update OS_OPTIONS    set EOL_USES_CR = 'y' ");
}

TEST_F(MetadataStorageTest, AChangedKeyBecomesAnInsertAndADeleteOfTheOldKey) {
  // The identifier is part of the key, so the row no longer matches its snapshot: SmtpPort looks
  // new and Port looks deleted.
  Storage()->TAppOptions_All().FindItemPK("vns", "qv", "Mail", "Port")->SetOptIdent("SmtpPort");
  Storage()->ApplyUpdates();
  EXPECT_EQ(StoredValue("SmtpPort"), "25");
  EXPECT_EQ(StoredValue("Port"), "<none>");
}

TEST_F(MetadataStorageTest, AFailedUnitOfWorkRollsBackAndKeepsItsChanges) {
  // The changed row comes from a query of its own, yet its change takes part in the apply.
  Storage()->TAppOptions_ByCreateSQL(" from APP_OPTIONS  where OPT_IDENT='Port'").GetItem(0)->SetOptValue("2525");
  // A row the caches never read: its insert meets the stored key.
  AddOption("Mail", "Host", "other");
  EXPECT_THROW(Storage()->ApplyUpdates(), db::EDatabaseError);
  // Port still reads 25 because its update shared the transaction with the failed insert. Both
  // changes stay cached: the Port row and the added Host row make 2.
  EXPECT_EQ(StoredValue("Port"), "25");
  EXPECT_EQ(Storage()->AppOptions().Count(), 2);
  // The last row is the clashing Host. Without it the same pending change to Port goes through on
  // the second try.
  Storage()->AppOptions().Delete(Storage()->AppOptions().Count() - 1);
  Storage()->ApplyUpdates();
  EXPECT_EQ(StoredValue("Port"), "2525");
  EXPECT_EQ(StoredValue("Host"), "smtp.example.com");
}

TEST_F(MetadataStorageTest, HeapRowsShareStateAndOnlyTheirOptionCachesClearOnApplyUserAndAppOptions) {
  // The returned list is separate from the cache but its rows share state with the cached ones, so
  // a value set here is written. After the apply the list keeps its row while the option cache is
  // empty.
  TAppOptions& heap = Storage()->TAppOptions_ByCreateSQL(" from APP_OPTIONS  where OPT_IDENT='Host'");
  ASSERT_EQ(heap.Count(), 1);
  TDbAliases& aliases = Storage()->TDbAliases_All();
  TDbAliase* alias = aliases.Add();
  alias->SetAliasSuite("vns");
  alias->SetAliasName("Pending");
  heap.GetItem(0)->SetOptValue("mail.example.com");
  Storage()->ApplyUserAndAppOptions();
  EXPECT_EQ(StoredValue("Host"), "mail.example.com");
  EXPECT_EQ(heap.Count(), 1);
  // The pending alias is still cached, since this apply covers the option tables and leaves the
  // others alone.
  EXPECT_EQ(Storage()->DbAliases().Count(), 1);
  EXPECT_EQ(Storage()->AppOptions().Count(), 0);
}

TEST_F(MetadataStorageTest, OpenAndCloseFollowTheConnection) {
  AddOption("New", "Key", "v");
  Storage()->Open();
  EXPECT_TRUE(Storage()->GetActive());
  // Opening drops the cached rows, so the option added just before is lost without being written.
  EXPECT_EQ(Storage()->AppOptions().Count(), 0);
  Storage()->Close();
  EXPECT_FALSE(Storage()->GetActive());
  // Closing twice is allowed and changes nothing.
  Storage()->Close();
  // The name is changed while the storage is closed; the failed opening must then leave it
  // inactive.
  Storage()->Database().SetDatabaseName(DataFolder() + "missing.fdb");
  EXPECT_THROW(Storage()->Open(), db::EDatabaseError);
  EXPECT_FALSE(Storage()->GetActive());
}

}  // namespace
