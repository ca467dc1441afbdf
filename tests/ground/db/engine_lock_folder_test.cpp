/*
 * Checks which folder is chosen for the engine's lock files, given the places known to the caller.
 * The choice works on plain values alone, so the cases need no real folders.
 */
#include "ground/db/engine_lock_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineLockFolderTest, AUserWhoMayNotWriteTheSharedFolderGetsOneOfTheirOwn) {
  struct Case {
    const char* name;
    bool sharedUsable;
    const char* configured;
    const char* runtime;
    const char* state;
    const char* expected;
  };
  // An empty result means that no folder of one's own is chosen. The runtime folder comes before
  // the state folder, but only if its path is absolute: "run" is passed over. A trailing slash is
  // not doubled: "/run/user/1000/" gives "/run/user/1000/firebird".
  const Case cases[] = {
      {"shared folder usable", true, "", "/run/user/1000", "/home/ann/.local/state", ""},
      {"configured wins", false, "/srv/locks", "/run/user/1000", "/home/ann/.local/state", ""},
      {"runtime folder", false, "", "/run/user/1000/", "/home/ann/.local/state", "/run/user/1000/firebird"},
      {"no runtime folder", false, "", "", "/home/ann/.local/state/", "/home/ann/.local/state/mavrel/firebird-lock"},
      {"relative runtime folder", false, "", "run", "/home/ann/.local/state",
       "/home/ann/.local/state/mavrel/firebird-lock"},
      {"nowhere of its own", false, "", "", "", ""},
  };
  for (const Case& c : cases) {
    db::TEngineLockPlaces places;
    places.SharedUsable = c.sharedUsable;
    places.Configured = c.configured;
    places.RuntimeDir = c.runtime;
    places.StateHome = c.state;
    EXPECT_EQ(db::ChooseEngineLockFolder(places), c.expected) << c.name;
  }
}

}  // namespace
