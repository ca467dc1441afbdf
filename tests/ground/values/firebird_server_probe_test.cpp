/*
 * Checks the detection of an installed or running database server against a made-up file system.
 * The probes take the root folder as an argument, so each test writes the few files that matter
 * below its own temporary root and asks the probe about them. No real server or /proc entry takes
 * part in those checks.
 */
#include "ground/values/firebird_server_probe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// A throw-away file-system root to build installations and /proc in.
class FirebirdServerProbe : public ::testing::Test {
 protected:
  // The process id and the test name keep parallel runs apart. Leftovers from an earlier run under
  // the same name are removed first, because a stray file would count as an installation.
  FirebirdServerProbe() {
    root = fs::temp_directory_path() / ("fb_probe_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "proc/net");
  }
  ~FirebirdServerProbe() override { fs::remove_all(root); }

  // The path must be relative, since joining an absolute one would discard the root. Parent
  // folders are created first because ofstream does not make them, and the temporary stream closes
  // at the end of its statement, so the probe reads a complete file.
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }

  fs::path root;
};

constexpr char TcpHeading[] =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";

// Port 0BEA is 3050 in hexadecimal, but state 01 is an established connection and not a listening
// one (0A), so this row must not count as a server.
TEST_F(FirebirdServerProbe, NothingInstalledOrRunning) {
  Write("proc/1/comm", "systemd\n");
  Write("proc/net/tcp", std::string(TcpHeading) + "   0: 0100007F:0BEA 0100007F:A000 01 0 0\n");
  EXPECT_FALSE(InterbaseRunning(root));
  EXPECT_EQ(FirebirdServerFolder("DefaultInstance", root), "");
  EXPECT_FALSE(FirebirdServerInstalled("DefaultInstance", root));
  EXPECT_EQ(GetFirebird15GuardianFile(root), "");
  EXPECT_FALSE(GetDoesFirebird15GuardianFileExists(root));
  EXPECT_EQ(GetInterbaseGuardianFile(root), "");
}

TEST_F(FirebirdServerProbe, RunningServerIsSeenByProcessOrListeningPort) {
  const struct {
    const char* file;
    std::string text;
  } cases[] = {
      {"proc/812/comm", "firebird\n"},
      {"proc/813/comm", "fbguard\n"},
      {"proc/net/tcp", std::string(TcpHeading) + "   0: 0100007F:0BEA 00000000:0000 0A 0 0\n"},
      {"proc/net/tcp6", std::string(TcpHeading) + "   0: 00000000000000000000000001000000:0BEA 0:0 0A 0 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Clearing proc leaves each case with a single sign of the server, so every sign has to be
    // enough by itself, even when the other files are absent.
    fs::remove_all(root / "proc");
    Write(c.file, c.text);
    EXPECT_TRUE(InterbaseRunning(root));
  }
}

TEST_F(FirebirdServerProbe, InstalledServerFolderAndGuardianByLayout) {
  const struct {
    const char* server;
    const char* guardian;
    const char* folder;
    const char* guardianFile;
  } cases[] = {
      {"usr/sbin/firebird", "usr/sbin/fbguard", "usr/sbin/", "usr/sbin/fbguard"},
      {"opt/firebird/bin/fbserver", "opt/firebird/bin/fbguard", "opt/firebird/", "opt/firebird/bin/fbguard"},
      {"opt/firebird/bin/fb_inet_server", nullptr, "opt/firebird/", "opt/firebird/bin/fbguard"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server);
    // The layout of the previous case must go, or its files could answer for this one.
    fs::remove_all(root / "usr");
    fs::remove_all(root / "opt");
    Write(c.server, "");
    if (c.guardian) Write(c.guardian, "");
    EXPECT_EQ(FirebirdServerFolder("DefaultInstance", root), (root / c.folder).string());
    EXPECT_TRUE(FirebirdServerInstalled("DefaultInstance", root));
    EXPECT_FALSE(FirebirdServerInstalled("Other", root));
    // The guardian's path follows from the layout alone. In the third case no such file was
    // written, so the path is still returned and only the existence check is false.
    EXPECT_EQ(GetFirebird15GuardianFile(root), (root / c.guardianFile).string());
    EXPECT_EQ(GetDoesFirebird15GuardianFileExists(root), c.guardian != nullptr);
  }
}

// The bin folder is enough for a path to be returned; no ibguard file is created here.
TEST_F(FirebirdServerProbe, InterbaseGuardianNeedsAnInterbaseInstallation) {
  fs::create_directories(root / "opt/interbase/bin");
  EXPECT_EQ(GetInterbaseGuardianFile(root), (root / "opt/interbase/bin/ibguard").string());
  StartInterbase();  // nothing to start on this platform
}

}  // namespace
