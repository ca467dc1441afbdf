/*
 * Feeds the fixture's currentUser and now to new rows; both are read at each call, so a test may
 * change them midway.
 */
#include "models/secondgen/row_defaults_fixture.h"

#include "models/second_generation_base.h"

void RowDefaultsTest::SetUp() {
  SetRowDefaultsSource({[this] { return currentUser; }, [this] { return now; }});
}

void RowDefaultsTest::TearDown() {
  // The lambdas hold this, so they must go before the fixture does.
  SetRowDefaultsSource({});
}
