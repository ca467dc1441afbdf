/*
 * Checks when a downloaded update program may be started: its SHA-256 must match the published
 * one, and the place it lies in must not be writable by other users. The updates are small shell
 * scripts that leave a marker file, so a start is seen by the marker and a refusal by its absence.
 * The refused cases therefore run before the accepted one in the same test: once the marker
 * exists, its absence can no longer prove anything.
 */
#include "framework/screens/update_hand_over.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "foundation/services/files/file_checksum.h"
#include "ground/dbtesting/temp_folder.h"

namespace {

// Writes an update program that creates Marker; answers its SHA-256.
std::string WriteMarkingUpdate(const std::string& program, const std::string& marker) {
  const std::string text = "#!/bin/sh\ntouch '" + marker + "'\n";
  // The stream is a temporary and closes at the end of this statement, so the whole text is on
  // disk before the file is made executable and started.
  std::ofstream(program) << text;
  // Execute permission is needed for the start. Leaving group and others without any access also
  // matters, since an update that others may write is refused.
  chmod(program.c_str(), 0700);
  return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().toStdString();
}

// Waits a little while for the started update to create Marker.
bool Marked(const std::string& marker) {
  // The update runs as a process of its own, so the marker may come late. The wait is at most 200
  // times 10 ms, about two seconds, and ends as soon as the file is there.
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(marker);
}

TEST(UpdateHandOverTest, OnlyAnUpdateMatchingItsPublishedChecksumIsStarted) {
  db::testing::TempFolder folder;
  const std::string marker = folder.File("started");
  const std::string program = folder.File("update.sh");
  const std::string sha = WriteMarkingUpdate(program, marker);

  struct Case {
    std::string fileName;
    std::string sha256;
  };
  // In order: a digest of the right length that does not match, no digest, a file that does not
  // exist, and no file name.
  const Case refused[] = {{program, std::string(64, '0')}, {program, ""}, {folder.File("missing"), sha}, {"", sha}};
  for (const Case& test : refused) EXPECT_FALSE(StartVerifiedUpdate({test.fileName, test.sha256})) << test.fileName;
  EXPECT_FALSE(std::filesystem::exists(marker));

  // Digests may be published in either case. The helper answers lower-case hex, so the upper-case
  // copy shows that the comparison ignores case.
  std::string upper = sha;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(StartVerifiedUpdate({program, upper}));
  EXPECT_TRUE(Marked(marker));
  EXPECT_FALSE(StartedAvailableUpdate(program));
}

TEST(UpdateHandOverTest, AtStartUpTheNewestVerifiedUpdateOfTheFolderIsStarted) {
  db::testing::TempFolder folder;
  const std::string program = folder.File("QV");
  std::ofstream(program) << "program";
  const std::string marker = folder.File("started");
  // The name the update finder saves, in upper case; the program is build 0.0.0.0.
  const std::string update = folder.File("QV-1.0.14.200.EXE");
  const std::string sha = WriteMarkingUpdate(update, marker);

  // Without its checksum file, or with one that does not match, it is not run.
  EXPECT_FALSE(StartedAvailableUpdateIn(program, folder.Path()));
  // The digest has the proper 64 characters, so the refusal comes from the mismatch and not from
  // its form. Below, replacing it with the right one is the single change that lets the update
  // start.
  WriteChecksumFile(update, std::string(64, 'b'), 0644);
  EXPECT_FALSE(StartedAvailableUpdateIn(program, folder.Path()));
  EXPECT_FALSE(std::filesystem::exists(marker));

  WriteChecksumFile(update, sha, 0644);
  EXPECT_TRUE(StartedAvailableUpdateIn(program, folder.Path()));
  EXPECT_TRUE(Marked(marker));
}

// The set-up is one that would be accepted. Each case spoils one thing and then puts it back, so a
// refusal has a single cause, and the accepted start at the end shows that the set-up was good all
// along.
TEST(UpdateHandOverTest, AnUpdateStartsOnlyFromAPlaceNoOtherUserCanWrite) {
  db::testing::TempFolder base;
  const std::string above = base.Path();
  const std::string folder = base.File("updates");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string program = base.File("QV");
  std::ofstream(program) << "program";
  const std::string marker = base.File("started");
  const std::string update = folder + "/QV-1.0.14.200.EXE";
  WriteChecksumFile(update, WriteMarkingUpdate(update, marker), 0644);
  const std::string checksum = ChecksumFileName(update);
  const std::string elsewhere = base.File("elsewhere.EXE");

  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<void()> undo;
  };
  // Builds a case from two modes of one path. For example, 0775 adds write permission for the
  // group to 0755, and 0757 adds it for all others. The lambdas capture copies because they run
  // long after this call has returned.
  const auto mode = [](const std::string& path, mode_t changed, mode_t kept) {
    return Case{"", [=] { chmod(path.c_str(), changed); }, [=] { chmod(path.c_str(), kept); }};
  };
  std::vector<Case> refused = {
      mode(folder, 0775, 0755),   mode(folder, 0757, 0755),   mode(update, 0770, 0700), mode(update, 0702, 0700),
      mode(checksum, 0664, 0644), mode(checksum, 0646, 0644), mode(above, 0777, 0700),
  };
  const char* what[] = {"folder written by its group", "folder written by all",         "program written by its group",
                        "program written by all",      "checksum written by its group", "checksum written by all",
                        "folder above written by all"};
  // The names are matched to the cases by position, so both lists must keep the same order and
  // length.
  for (std::size_t i = 0; i < refused.size(); ++i) refused[i].what = what[i];
  refused.push_back({"program a link to a file elsewhere",
                     [&] {
                       // The file moves away first, because a link can't be created under a name
                       // still in use. The link leads to the same bytes, so the checksum still
                       // matches and the link itself is the reason for the refusal.
                       std::filesystem::rename(update, elsewhere);
                       std::filesystem::create_symlink(elsewhere, update);
                     },
                     [&] {
                       std::filesystem::remove(update);
                       std::filesystem::rename(elsewhere, update);
                     }});
  // Another user's file (only root may give one away).
  if (geteuid() == 0)
    refused.push_back({"program another user's", [&] { ASSERT_EQ(chown(update.c_str(), 65534, 65534), 0); },
                       [&] { ASSERT_EQ(chown(update.c_str(), 0, 0), 0); }});

  for (const Case& test : refused) {
    test.make();
    EXPECT_FALSE(StartedAvailableUpdateIn(program, folder)) << test.what;
    // A false answer from the start could have other causes, such as a wrong checksum. A text
    // here, where empty means no objection, ties the refusal to the place.
    EXPECT_NE(UpdatePlaceRefusal(update, checksum), "") << test.what;
    test.undo();
  }
  EXPECT_FALSE(std::filesystem::exists(marker));

  // A folder above that all may write but none may rename in (as /tmp) is no danger.
  chmod(above.c_str(), 01777);
  EXPECT_EQ(UpdatePlaceRefusal(update, checksum), "");
  EXPECT_TRUE(StartedAvailableUpdateIn(program, folder));
  EXPECT_TRUE(Marked(marker));
  chmod(above.c_str(), 0700);
}

TEST(UpdateHandOverTest, AnUpdateFoundThroughALinkIsStartedFromWhereItWasChecked) {
  db::testing::TempFolder base;
  const std::string folder = base.File("updates");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string link = base.File("link");
  std::filesystem::create_directory_symlink(folder, link);
  const std::string program = base.File("QV");
  std::ofstream(program) << "program";
  // The update tells the name it was started by.
  const std::string marker = base.File("started");
  const std::string update = folder + "/QV-1.0.14.200.EXE";
  // The name is written to a .part file and then moved, so the marker appears with its content
  // complete. Marked waits for existence alone and could otherwise let the test read an empty
  // file.
  const std::string text =
      "#!/bin/sh\necho \"$0\" > '" + marker + ".part' && mv '" + marker + ".part' '" + marker + "'\n";
  std::ofstream(update) << text;
  chmod(update.c_str(), 0700);
  WriteChecksumFile(
      update,
      QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().toStdString(),
      0644);

  // A link changed after the check would choose what is read and started.
  EXPECT_TRUE(StartedAvailableUpdateIn(program, link));
  ASSERT_TRUE(Marked(marker));
  std::string started;
  std::getline(std::ifstream(marker), started);
  // The start was asked for through the link, but the script must see the resolved path, with no
  // link left in it.
  EXPECT_EQ(started, std::filesystem::canonical(update).string());
}

// Help > "Check for Updates..." starts the patch it kept in the updates
// folder with the digest it read there.
TEST(UpdateHandOverTest, AVerifiedUpdateStartsOnlyFromAPlaceNoOtherUserCanWrite) {
  db::testing::TempFolder base;
  const std::string folder = base.File("updates");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string marker = base.File("started");
  const std::string update = folder + "/QV-1.0.14.200.EXE";
  const std::string sha = WriteMarkingUpdate(update, marker);

  struct Case {
    const char* what;
    std::string path;
    mode_t changed;
    mode_t kept;
  };
  // The digest is passed in directly, so there is no checksum file to spoil here, and the cases
  // cover the folder, the program and the folder above.
  const Case refused[] = {{"folder written by its group", folder, 0775, 0755},
                          {"folder written by all", folder, 0757, 0755},
                          {"program written by its group", update, 0770, 0700},
                          {"folder above written by all", base.Path(), 0777, 0700}};
  for (const Case& test : refused) {
    chmod(test.path.c_str(), test.changed);
    EXPECT_FALSE(StartVerifiedUpdate({update, sha})) << test.what;
    chmod(test.path.c_str(), test.kept);
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_TRUE(StartVerifiedUpdate({update, sha}));
  EXPECT_TRUE(Marked(marker));
}

}  // namespace
