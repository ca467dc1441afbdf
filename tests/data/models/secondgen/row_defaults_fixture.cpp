/*
 * Swaps the process-wide cache owner for the fixture's own before a test and puts the earlier one
 * back afterwards.
 */
#include "row_defaults_fixture.h"

#include <stdexcept>

int32_t TRowDefaultsOwner::NextTemporaryId(std::string_view table) {
  throw std::logic_error("no temporary keys for " + std::string(table));
}

void RowDefaultsTest::SetUp() {
  previous = TableCacheOwner();
  SetTableCacheOwner(&owner);
}

void RowDefaultsTest::TearDown() {
  SetTableCacheOwner(previous);
}
