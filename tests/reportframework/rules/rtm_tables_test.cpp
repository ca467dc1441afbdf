/*
 * Checks the set of tables a report prints from: how a table is found again, and how a query fills
 * one. A table is added to TQORRtmTables, which shares the caller's database and transaction, and
 * SQLAdd then runs a query whose rows are read through Data. The query test starts the transaction
 * before SQLAdd and commits only after the last read.
 */
#include <gtest/gtest.h>

#include "data/storage/storage.h"
#include "ground/db/transaction.h"
#include "reportframework/rules/rtm_tables.h"
#include "support/reportframework/rules/report_db_fixture.h"

namespace {

class RtmTablesTest : public ReportDbTest {};

TEST_F(RtmTablesTest, TablesAreFoundByTheirNameInAnyCase) {
  db::Transaction transaction(Store().Database());
  TQORRtmTables tables(Store().Database(), transaction);
  tables.AddMemTable("ReportMessages");
  TQORRtmTable& parcels = tables.Add("Parcels");
  EXPECT_EQ(tables.GetTableCount(), 2);
  // Comparing addresses shows that the look-up hands out the stored table itself, not a copy.
  EXPECT_EQ(&tables.GetTableByName(" reportmessages "), &tables.GetTable(0));
  EXPECT_EQ(parcels.Pipeline().componentName(), "ppDBParcels");
  EXPECT_FALSE(parcels.Pipeline().skipWhenNoRecords) << "printed also when empty";
  try {
    tables.GetTableByName("Totals");
    FAIL() << "found a table never added";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Report Table Totals not found");
  }
}

TEST_F(RtmTablesTest, AQueryTableRunsItsSqlWithItsParametersAndShows) {
  AddParcel("P-1", "ADAMS");
  AddParcel("P-2", "BAKER");
  db::Transaction transaction(Store().Database());
  transaction.Start();
  TQORRtmTables tables(Store().Database(), transaction);
  TQORRtmTable& parcels = tables.Add("Parcels");
  // Hidden on purpose, so that the check below proves SQLAdd makes the table visible again.
  parcels.SetVisible(false);
  parcels.SQLAdd("select PARCELNBR, OWNERSORTNAME from PARCELS where OWNERSORTNAME = :OWNER",
                 {{"OWNER", report::Value::Text("BAKER")}});
  EXPECT_TRUE(parcels.GetVisible());
  ASSERT_EQ(parcels.Data().size(), 1u);
  EXPECT_EQ(parcels.Data().value(0, "PARCELNBR").AsText(), "P-2");
  parcels.SQLAdd("select count(*) as N from PARCELS");
  EXPECT_EQ(parcels.Data().columns().size(), 1u) << "a new query brings its own columns";
  transaction.Commit();
}

}  // namespace
