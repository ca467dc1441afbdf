/*
 * Checks how a database address is split into protocol, server and path, and how the three are
 * joined again. The protocol travels either as a short name or as a number, and both forms must
 * agree.
 */
#include "ground/values/db_url.h"

#include <gtest/gtest.h>

namespace {

TEST(DbUrl, SplitsEveryProtocolAndJoinsBack) {
  const struct {
    const char* url;
    const char* protocol;
    int code;
    const char* server;
    const char* path;
  } cases[] = {
      {R"(\\srv\data\tax.fdb)", "net", 2, "srv", R"(data\tax.fdb)"},
      {"srv@vol:tax.fdb", "spx", 1, "srv", "vol:tax.fdb"},
      {"srv@vol@x.fdb", "spx", 1, "srv", "vol@x.fdb"},
      {R"(C:\data\tax.fdb)", "loc", 3, "", R"(C:\data\tax.fdb)"},
      {R"(srv:C:\data\tax.fdb)", "tcp", 0, "srv", R"(C:\data\tax.fdb)"},
      {"localhost:/var/lib/mavrel/tax.fdb", "tcp", 0, "localhost", "/var/lib/mavrel/tax.fdb"},
      {"srv/3051:/data/tax.fdb", "tcp", 0, "srv/3051", "/data/tax.fdb"},
      {"/var/lib/mavrel/tax.fdb", "loc", 3, "", "/var/lib/mavrel/tax.fdb"},
      {":tax.fdb", "loc", 3, "", ":tax.fdb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // The outputs start as "x" so that a local address has to clear the server rather than leave
    // it untouched.
    std::string protocol = "x", server = "x", path = "x";
    SplitIbUrl(c.url, protocol, server, path);
    EXPECT_EQ(protocol, c.protocol);
    EXPECT_EQ(server, c.server);
    EXPECT_EQ(path, c.path);
    int code = -1;
    SplitIbUrl(c.url, code, server, path);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(JoinIbUrl(std::string_view(c.protocol), c.server, c.path), c.url);
    EXPECT_EQ(JoinIbUrl(c.code, c.server, c.path), c.url);
  }
}

// A server name of one letter cannot be told from a drive, so "s:C:\x.fdb" is local as a whole.
// These addresses are only split, since a trimmed one would not join back to the same text.
TEST(DbUrl, SplitTakesTheDriveColonForLocalAndTrimsTheUrl) {
  const struct {
    const char* url;
    const char* protocol;
    const char* server;
    const char* path;
  } cases[] = {
      {R"(s:C:\x.fdb)", "loc", "", R"(s:C:\x.fdb)"},
      {"  srv:tax.fdb  ", "tcp", "srv", "tax.fdb"},
      {R"(\\srv)", "net", "srv", ""},
      {"", "loc", "", ""},
      // An absolute path stays on this computer whatever its folders hold.
      {"/var/a:b/x.fdb", "loc", "", "/var/a:b/x.fdb"},
      {"/var/a@b/x.fdb", "loc", "", "/var/a@b/x.fdb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    std::string protocol, server, path;
    SplitIbUrl(c.url, protocol, server, path);
    EXPECT_EQ(protocol, c.protocol);
    EXPECT_EQ(server, c.server);
    EXPECT_EQ(path, c.path);
  }
}

// Longer protocol names such as "TCP/IP" and "NetBEUI" are accepted as well. A local address drops
// the server, and an unknown or empty name gives an empty result.
TEST(DbUrl, JoinNormalisesTheNameAndTrimsItsParts) {
  const struct {
    const char* protocol;
    const char* server;
    const char* path;
    const char* url;
  } cases[] = {
      {"TCP/IP", " srv ", " /data/tax.fdb ", "srv:/data/tax.fdb"},
      {"NetBEUI", "srv", "tax.fdb", R"(\\srv\tax.fdb)"},
      {"Local", "ignored", "tax.fdb", "tax.fdb"},
      {"ipx", "srv", "tax.fdb", ""},
      {"", "srv", "tax.fdb", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.protocol);
    EXPECT_EQ(JoinIbUrl(std::string_view(c.protocol), c.server, c.path), c.url);
  }
  EXPECT_EQ(JoinIbUrl(3, "srv", "tax.fdb"), "tax.fdb");
  // An unknown number is treated as local and yields the path, whereas an unknown name yields
  // nothing.
  EXPECT_EQ(JoinIbUrl(17, "srv", "tax.fdb"), "tax.fdb");
}

}  // namespace
