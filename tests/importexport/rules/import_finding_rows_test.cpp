/*
 * Checks how logged findings are read back for display and which parts of them are printed for a
 * view. Entries are written through a storage logger and committed, then read in a separate
 * transaction by process and view key. The print flags are worked out from the view key alone and
 * need no database.
 */
#include "importexport/rules/findings/import_finding_rows.h"

#include <gtest/gtest.h>

#include "foundation/services/eventlog/storage_trx_logger.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_schema.h"

namespace {

class ImportFindingRowsTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
};

TEST_F(ImportFindingRowsTest, EntriesOfOneProcessByViewErrorsFirstSplitAtTheFirstColon) {
  TStorageTrxLogger logger(Db());
  logger.LogWarningMsg("12-345-001: Parcel not found");
  logger.LogInfoMsg("Start of parse");
  logger.LogErrorMsg("No import data found matching selected options");
  logger.LogCriticalWarningMsg("12-345-002: Class: unknown");
  logger.Commit();
  // A second logger has its own process, so its error must not appear in any of the lists below.
  TStorageTrxLogger other(Db());
  other.LogErrorMsg("another run's error");
  other.Commit();

  auto shown = [&](const std::string& view) {
    db::Transaction transaction(Db());
    std::vector<std::string> rows;
    for (const TImportFindingRow& row : ReadImportFindings(Db(), transaction, logger.GetProcess(), view))
      rows.push_back(std::string(1, row.EntryType) + (row.Highlighted() ? "!" : " ") + row.Parcel + "|" +
                     row.Description);
    return rows;
  };
  // Errors come first, then critical warnings, then warnings, whatever the order of logging; the
  // info entry is left out. Only the first colon splits: "12-345-002: Class: unknown" keeps its
  // second colon, and the blank after the first one stays in the description. Text without a colon
  // has an empty parcel.
  EXPECT_EQ(shown("A"), (std::vector<std::string>{"E!|No import data found matching selected options",
                                                  "C!12-345-002| Class: unknown", "W 12-345-001| Parcel not found"}));
  EXPECT_EQ(shown("E"), (std::vector<std::string>{"E!|No import data found matching selected options"}));
  EXPECT_EQ(shown("W"), (std::vector<std::string>{"C!12-345-002| Class: unknown", "W 12-345-001| Parcel not found"}));
  // An unknown key gives the same three rows as "A".
  EXPECT_EQ(shown("x' or 1=1 --").size(), 3u) << "a view key is never SQL";
}

TEST(ImportFindingPrint, FlagsFollowTheView) {
  struct Case {
    const char* view;
    TFindingPrintFlags flags;
  };
  // An empty view prints the same as "A".
  const Case cases[] = {{"", {true, true, true, false}},
                        {"A", {true, true, true, false}},
                        {"E", {true, false, false, false}},
                        {"W", {false, true, true, false}}};
  for (const Case& c : cases) EXPECT_TRUE(FindingPrintFlags(c.view) == c.flags) << c.view;
}

}  // namespace
