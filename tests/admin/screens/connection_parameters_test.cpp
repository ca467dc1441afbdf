/*
 * Checks how database and server names resolve as a listener appears on one port. A single table
 * of names runs twice, first with the port silent and then with it listening, so both outcomes are
 * compared on the same inputs. The port number is shared state that the name functions consult, so
 * it is set before the first lookup.
 */
#include "admin/screens/connection_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/services/metadata/metadata_places.h"
#include "support/foundation/services/listening_port.h"

namespace {

// The local server's names open this computer's Firebird server when one
// listens on its port, else the path on the embedded engine; a plain path
// is always the embedded engine's, another server's name always its own.
TEST(ConnectionParametersTest, TheLocalServerIsThisComputersServerWhenOneListensElseTheEmbeddedEngine) {
  TListeningPort port;
  ASSERT_GT(port.Number(), 0);
  SetLocalServerPort(port.Number());
  // With a port set, the server part reads host/port: port 3051 would give
  // localhost/3051:/srv/tax/TAX.fdb.
  const std::string here = "localhost/" + std::to_string(port.Number());
  struct Case {
    const char* value;
    std::string embedded;
    std::string served;
  };
  const Case cases[] = {
      {"localhost:/srv/tax/TAX.fdb", "/srv/tax/TAX.fdb", here + ":/srv/tax/TAX.fdb"},
      {" LocalHost:/srv/tax/TAX.fdb ", "/srv/tax/TAX.fdb", here + ":/srv/tax/TAX.fdb"},
      {"taxsrv:/srv/tax/TAX.fdb", "taxsrv:/srv/tax/TAX.fdb", "taxsrv:/srv/tax/TAX.fdb"},
      {"127.0.0.1:/srv/tax/TAX.fdb", "127.0.0.1:/srv/tax/TAX.fdb", "127.0.0.1:/srv/tax/TAX.fdb"},
      {"/srv/tax/TAX.fdb", "/srv/tax/TAX.fdb", "/srv/tax/TAX.fdb"},
      {"localhost:", "localhost:", "localhost:"},
      {"", "", ""},
  };
  // The silent pass must come first, since nothing in the loop closes the port once it listens.
  for (const bool listening : {false, true}) {
    SCOPED_TRACE(listening ? "a server listens here" : "no server listens here");
    if (listening) {
      ASSERT_TRUE(port.Listen());
    }
    EXPECT_EQ(LocalServerRuns(), listening);
    for (const Case& test : cases)
      EXPECT_EQ(EngineDatabaseName(test.value), listening ? test.served : test.embedded) << test.value;
    for (const char* local : {"<local>", "localhost"}) {
      EXPECT_EQ(IsEmbeddedServerName(local), !listening) << local;
      EXPECT_EQ(ServerDatabaseName(local, "/d/T.fdb"), listening ? here + ":/d/T.fdb" : "/d/T.fdb") << local;
      EXPECT_EQ(MetadataDatabaseName(local),
                listening ? here + ":mavrel_metadata.fdb" : MavrelDataFolder() + "mavrel_metadata.fdb")
          << local;
    }
    EXPECT_TRUE(IsEmbeddedServerName("")) << "a plain path";
    EXPECT_FALSE(IsEmbeddedServerName("127.0.0.1"));
    EXPECT_EQ(ServerDatabaseName("", "/d/T.fdb"), "/d/T.fdb");
  }
  // The setting outlives the loop, so it ends at 0, where the address carries no port.
  SetLocalServerPort(0);
  EXPECT_EQ(LocalServerAddress(), "localhost");
}

}  // namespace
