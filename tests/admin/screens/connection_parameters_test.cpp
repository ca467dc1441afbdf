#include "admin/screens/connection_parameters.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectionParametersTest, TheLocalServerOpensThePathOnTheEmbeddedEngine) {
  struct Case {
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"localhost:/srv/tax/TAX.fdb", "/srv/tax/TAX.fdb"},
      {" LocalHost:/srv/tax/TAX.fdb ", "/srv/tax/TAX.fdb"},
      {"taxsrv:/srv/tax/TAX.fdb", "taxsrv:/srv/tax/TAX.fdb"},
      {"/srv/tax/TAX.fdb", "/srv/tax/TAX.fdb"},
      {"localhost:", "localhost:"},
      {"", ""},
  };
  for (const Case& test : cases) EXPECT_EQ(EngineDatabaseName(test.value), test.expected) << test.value;
}

}  // namespace
