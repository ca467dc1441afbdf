/*
 * Checks the list of import formats offered to the user and the importer class registered for
 * each. Captions and keys are parallel lists, so a caption's index finds its key, and the key
 * finds the importer.
 */
#include "importexport/rules/importer/import_types.h"

#include <gtest/gtest.h>

#include "ground/values/string_list.h"
#include "importexport/rules/importer/importer_registry.h"

namespace {

TEST(ImportTypes, OfferedInOrderWithTheirImporters) {
  TStringList captions;
  TStringList keys;
  // This entry must be gone afterwards: the lists are refilled, not appended to, which the count
  // of 7 confirms.
  captions.Add("left over");
  ImportTypes(captions, keys);
  struct Row {
    const char* caption;
    int key;
    const char* importer;  // empty: none registered by this library
  };
  const Row rows[] = {{"Standard ASCII Format", 10, "TVNSQORCountyImportBills"},
                      {"QOR-DOS", 1, "TVNSQOR2CountyImportBills"},
                      {"Mavrel Format", 6, "TVNSQOR2XCountyImportBills"},
                      {"Halvern County", 2, "TVNSHalvernCountyImportBills"},
                      {"Brenn County", 4, "TVNSBrennCountyImportBills"},
                      {"BS&A", 5, "TVNSQORCountyImportBills"},
                      {"Partial Tax Roll", 3, ""}};
  ASSERT_EQ(captions.Count(), 7);
  ASSERT_EQ(keys.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    const Row& row = rows[i];
    EXPECT_EQ(captions[i], row.caption);
    EXPECT_EQ(keys[i], std::to_string(row.key));
    // Key 3 is offered although no importer is found for it, so the null result is tested before
    // the class name is read.
    const TImporterClass* found = FindImporterClass(row.key);
    EXPECT_EQ(found != nullptr ? found->ClassName : "", row.importer) << row.caption;
  }
}

}  // namespace
