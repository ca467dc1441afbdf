#include "admin/rules/patch_finder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "admin/screens/patch_status_form.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/options/option_file_places.h"
#include "foundation/services/options/update_settings.h"
#include "ground/values/qor_exceptions.h"
#include "support/platform/mail/support_tools_fixture.h"
#include "support/platform/net/loopback_http_server.h"

namespace fs = std::filesystem;

namespace {

// The status window as the finder drives it, recorded.
class RecordedStatus : public IPatchStatus {
 public:
  void SetStatus(const std::string& text) override { Statuses.push_back(text); }
  void SetProgressDisplay(bool on) override { ProgressOn = on; }
  void ShowProgress(int percent, std::int64_t, std::int64_t) override { Percents.push_back(percent); }
  bool Cancelled() override { return false; }

  std::vector<std::string> Statuses;
  std::vector<int> Percents;
  bool ProgressOn = false;
};

std::string DigestOfText(const std::string& text, const TempFolder& folder) {
  const std::string file = folder / "digest-input";
  std::ofstream(file, std::ios::binary) << text;
  return FileSha256(file);
}

std::string FileBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sandboxed program QV is build 4.2.0.17; the updates server runs on
// this computer, its folder "/updates/".
class PatchFinderTest : public SupportToolsTest {
 protected:
  void SetUp() override {
    SupportToolsTest::SetUp();
    UserOptionsFile->WriteString("Internet", "UpdatesServerAddress", Server.Address("/updates"));
    for (int i = 0; i < 20000; ++i) Patch += static_cast<char>('a' + i % 23);
    Server.Serve("/updates/qv-4.2.0.200.exe", Patch);
  }

  // A revision list offering build 4.2.0.200 for this one, published with
  // Digest (none when empty).
  void PublishList(const std::string& patchAddress, const std::string& digest) {
    std::string list = "[REVISIONS]\nLatestRevision=4.2.0.200\n4.2.0.17=" + patchAddress + "\n";
    if (!digest.empty()) list += "[SHA256]\n4.2.0.17=" + digest + "\n";
    Server.Serve("/updates/qvrevs.ini", list);
  }
  std::string PatchAddress() const { return Server.Address("/updates/qv-4.2.0.200.exe"); }
  std::string PatchDigest() const { return DigestOfText(Patch, Temp); }
  std::string Downloaded() const { return DefaultUserFolder() + "Patch.exe"; }

  // Runs the whole check, answering Yes to the update question.
  std::string Check() {
    Dialogs.QueueMessageAnswer(mrYes);
    return CheckForPatchHTTP(Status);
  }

  // Writes a revision list as the finder keeps it, for ParsePatchList.
  void KeepList(const std::string& revisions) {
    fs::create_directories(RevisionedUserPath());
    std::ofstream(TQORPatchFinderDataModule::PatchListFile()) << "[REVISIONS]\n" << revisions;
  }

  LoopbackHttpServer Server;
  RecordedStatus Status;
  std::string Patch;
};

TEST_F(PatchFinderTest, TheAddressesFollowTheSettings) {
  EXPECT_EQ(EnsureEndingSlash(""), "/");
  EXPECT_EQ(EnsureEndingSlash("a/"), "a/");
  // The maker's address names the program and its revision; its home page is
  // never the updates address.
  EXPECT_EQ(DefaultUpdatesServer(), "https://updates.mavrel.invalid/qv/4_2_0/");
  UserOptionsFile->WriteString("Internet", "UpdatesServerAddress", "HTTPS://Mavrel.invalid/");
  EXPECT_EQ(GetUpdatesServerAddress(), "https://updates.mavrel.invalid/qv/4_2_0/");
  AppOptionsFile->WriteString("Internet", "DefaultUpdatesServerURL", "https://example.test/My Updates");
  EXPECT_EQ(DefaultUpdatesServer(), "https://example.test/My_Updates/");
  UserOptionsFile->WriteString("Internet", "UpdatesServerAddress", "https://example.test/Other");
  EXPECT_EQ(GetUpdatesServerAddress(), "https://example.test/Other/");
  AppOptionsFile->WriteString("Internet", "UpdateLocation", "/srv/updates");
  EXPECT_EQ(AutoUpdateLocation(), "/srv/updates/");

  // The list's address gets its "/" and is lower-cased whole.
  UserOptionsFile->WriteString("Internet", "UpdatesServerAddress", Server.Address("/UPDATES"));
  Dialogs.QueueMessageAnswer(mrOk);
  PublishList("", "");
  Server.Serve("/updates/qvrevs.ini", "[REVISIONS]\nLatestRevision=4.2.0.17\n4.2.0.16=old\n");
  EXPECT_THROW(CheckForPatchHTTP(Status), EAbort);
  ASSERT_EQ(Server.Requests().size(), 1u);
  EXPECT_EQ(Server.Requests()[0].Path, "/updates/qvrevs.ini");
  EXPECT_NE(Server.Requests()[0].Headers.find("Cache-Control: no-cache"), std::string::npos);
  EXPECT_EQ(Status.Statuses.at(0), "Checking " + Server.Address("/updates/"));
}

TEST_F(PatchFinderTest, TheRevisionListDecidesWhatIsOffered) {
  struct Case {
    const char* name;
    std::string running;
    std::string revisions;
    std::string address;  // offered, or empty
    std::string error;    // raised, or empty
  };
  const Case cases[] = {
      {"numeric order", "1.0.14.9", "LatestRevision=1.0.14.10\n1.0.14.10=ten\n", "ten", ""},
      {"own line though latest", "1.0.14.10", "LatestRevision=1.0.14.10\n1.0.14.10=own\n", "own", ""},
      {"older last line", "1.0.14.10", "LatestRevision=1.0.14.12\n1.0.14.10=own\n1.0.14.9=old\n", "own", ""},
      {"nothing for it", "1.0.14.10", "LatestRevision=1.0.14.12\n1.0.14.9=old\n", "",
       "There are no updates available."},
      {"undecodable latest", "1.0.14.10", "LatestRevision=one\n1.0.14.9=old\n", "",
       "The version information was not found for your program, cannot update."},
  };
  for (const Case& c : cases) {
    KeepList(c.revisions);
    TQORPatchFinderDataModule module(Status);
    module.RunningBuild = c.running;
    if (!c.error.empty()) {
      try {
        module.ParsePatchList();
        ADD_FAILURE() << c.name;
      } catch (const ENoDownloadAvailable& error) {
        EXPECT_EQ(error.what(), c.error) << c.name;
      }
      continue;
    }
    EXPECT_TRUE(module.ParsePatchList()) << c.name;
    EXPECT_EQ(module.Entry().PatchAddress, c.address) << c.name;
  }

  TQORPatchFinderDataModule module(Status);
  module.RunningBuild = "1.0.14.10";
  // The last line is read as a build line, so a list without one fails.
  KeepList("LatestRevision=1.0.14.10\n");
  EXPECT_THROW(module.ParsePatchList(), EPatchFinerError);

  // Up to date: said, then a silent end.
  KeepList("LatestRevision=1.0.14.10\n1.0.14.9=old\n");
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_THROW(module.ParsePatchList(), EAbort);
  EXPECT_EQ(Dialogs.Messages().back().Message, "Your program does not need any updates.");
}

TEST_F(PatchFinderTest, AVerifiedPatchIsDownloadedAndSavedByEitherDownloader) {
  for (const char* component : {"inet", ""}) {
    AppOptionsFile->WriteString("Internet", "DownloadComponent", component);
    const auto module = TQorPatchFinderDataModuleFactory::Create(Status);
    EXPECT_EQ(dynamic_cast<TQORPatchFinderIndyDataModule*>(module.get()) != nullptr, std::string(component).empty())
        << component;

    PublishList(PatchAddress(), PatchDigest());
    const std::string patch = Check();
    EXPECT_EQ(Dialogs.Messages().back().Message,
              "Your program can be updated from 4.2.0.17 to 4.2.0.200.  Would you like to update your program now?");
    ASSERT_EQ(patch, Downloaded()) << component;
    EXPECT_EQ(FileBytes(patch), Patch);
    EXPECT_EQ(Status.Percents.back(), 100);

    const std::string updates = Temp / "updates";
    const std::string saved = TQORPatchFinderDataModule::SavePatchFile(patch, updates);
    EXPECT_EQ(saved, updates + "/QV-4.2.0.200.EXE");
    EXPECT_EQ(FileBytes(saved), Patch);
    EXPECT_EQ(ReadChecksumFile(saved), PatchDigest());
    EXPECT_NE(fs::status(saved).permissions() & fs::perms::owner_exec, fs::perms::none);
  }
}

TEST_F(PatchFinderTest, AnUnverifiedPatchIsRefusedAndNothingIsSaved) {
  struct Case {
    const char* name;
    std::string address;
    std::string digest;
    std::string message;
    size_t requests;  // list and patch requests made
  };
  const Case cases[] = {
      {"wrong digest", PatchAddress(), std::string(64, 'a'),
       "The downloaded update does not match its published checksum and was deleted.", 2},
      {"no digest", PatchAddress(), "", "The update to 4.2.0.200 has no published checksum and cannot be installed.",
       1},
      {"plain http elsewhere", "http://updates.example.test/qv.exe", PatchDigest(),
       "Updates are downloaded only over https.", 1},
  };
  for (const Case& c : cases) {
    const size_t before = Server.Requests().size();
    PublishList(c.address, c.digest);
    Dialogs.QueueMessageAnswer(mrYes);
    try {
      CheckForPatchHTTP(Status);
      ADD_FAILURE() << c.name;
    } catch (const EPatchFinerError& error) {
      EXPECT_EQ(error.what(), c.message) << c.name;
    }
    EXPECT_EQ(Server.Requests().size() - before, c.requests) << c.name;
    EXPECT_FALSE(fs::exists(Downloaded())) << c.name;
  }

  // A list elsewhere over plain http is not even asked for.
  UserOptionsFile->WriteString("Internet", "UpdatesServerAddress", "http://updates.example.test/");
  EXPECT_THROW(CheckForPatchHTTP(Status), EPatchFinerError);

  // A patch altered after its download is not copied.
  UserOptionsFile->WriteString("Internet", "UpdatesServerAddress", Server.Address("/updates"));
  PublishList(PatchAddress(), PatchDigest());
  const std::string patch = Check();
  std::ofstream(patch, std::ios::app) << "tampered";
  EXPECT_THROW(TQORPatchFinderDataModule::SavePatchFile(patch, Temp / "updates"), EPatchFinerError);
  EXPECT_FALSE(fs::exists(Temp / "updates/QV-4.2.0.200.EXE"));
  EXPECT_FALSE(fs::exists(patch));
}

TEST_F(PatchFinderTest, AListTheServerRefusesIsReportedWithItsHeaders) {
  Server.Fail("/updates/qvrevs.ini", 404, "Not Found");
  try {
    CheckForPatchHTTP(Status);
    ADD_FAILURE();
  } catch (const EQorSimpleOrDetailException& error) {
    EXPECT_EQ(error.ShortMessage(), "Patch information not found.");
    const std::string detail = error.what();
    EXPECT_NE(detail.find("Error from server:"), std::string::npos) << detail;
    EXPECT_NE(detail.find("Not Found (404) - " + Server.Address("/updates/qvrevs.ini")), std::string::npos) << detail;
    EXPECT_NE(detail.find("GET /updates/qvrevs.ini"), std::string::npos) << detail;
    EXPECT_NE(detail.find("HTTP/1.1 404 Not Found"), std::string::npos) << detail;
  }
}

// The report of a refused list shows the request's headers and address, but
// never a password of the proxy or of the address, nor the headers that
// carry them, whatever the passwords hold.
TEST_F(PatchFinderTest, TheReportOfARefusedListShowsNoPasswordOfTheProxyOrTheAddress) {
  const std::string port = Server.Address("").substr(Server.Address("").rfind(':') + 1);
  UserOptionsFile->WriteBool("Internet", "UseProxyServer", true);
  UserOptionsFile->WriteString("Internet", "ProxyAddress", "http://proxyclerk:pr0xy-s3cret@127.0.0.1");
  UserOptionsFile->WriteString("Internet", "ProxyPort", port);
  UserOptionsFile->WriteString("Internet", "UpdatesServerAddress",
                               "http://webclerk:w3b%40s3cret@127.0.0.1:" + port + "/updates");
  try {
    CheckForPatchHTTP(Status);
    ADD_FAILURE();
  } catch (const EQorSimpleOrDetailException& error) {
    const std::string detail = error.what();
    ASSERT_EQ(Server.Requests().size(), 1u);
    EXPECT_NE(Server.Requests()[0].Headers.find("Proxy-Authorization: Basic"), std::string::npos)
        << "the proxy was asked with the password";
    EXPECT_NE(detail.find("Proxy-Authorization: ***"), std::string::npos) << detail;
    EXPECT_NE(detail.find("- http://***@127.0.0.1:" + port + "/updates/qvrevs.ini"), std::string::npos) << detail;
    for (const std::string& secret :
         {std::string("s3cret"), QByteArray("proxyclerk:pr0xy-s3cret").toBase64().toStdString(),
          QByteArray("webclerk:w3b@s3cret").toBase64().toStdString()})
      EXPECT_EQ(detail.find(secret), std::string::npos) << secret << "\n" << detail;
  }
  for (const std::string& status : Status.Statuses) EXPECT_EQ(status.find("s3cret"), std::string::npos) << status;
}

TEST_F(PatchFinderTest, AShortTransferResumesTenPercentBelowTheBytesOnDisk) {
  PublishList(PatchAddress(), PatchDigest());
  Server.CutShort("/updates/qv-4.2.0.200.exe", 10000, 1);
  EXPECT_EQ(Check(), Downloaded());
  EXPECT_EQ(FileBytes(Downloaded()), Patch);
  const auto requests = Server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].RangeStart, -1);
  EXPECT_EQ(requests[2].RangeStart, 9000);

  // Cut short every time: the fourth short transfer asks, and No ends quietly.
  Server.CutShort("/updates/qv-4.2.0.200.exe", 1000, -1);
  Dialogs.QueueMessageAnswer(mrYes);
  Dialogs.QueueMessageAnswer(mrNo);
  EXPECT_THROW(CheckForPatchHTTP(Status), EAbort);
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "File may not have completed download, would you like to try to resume the download?");
  EXPECT_EQ(Server.Requests().size() - requests.size(), 1u + 4u);
}

TEST_F(PatchFinderTest, TheStatusWindowShowsProgressAndCancels) {
  TQORPatchStatusForm form;
  EXPECT_EQ(form.windowTitle().toStdString(), "Downloading Patches");
  EXPECT_EQ(form.StatusLabel->text().toStdString(), "Initializing");
  form.ShowProgress(50, 1, 2);
  EXPECT_EQ(form.StatusLabel->text().toStdString(), "Initializing");
  form.SetProgressDisplay(true);
  form.ShowProgress(41, 1234567, 3000000);
  EXPECT_EQ(form.StatusLabel->text().toStdString(), "Downloading patch... 1,234,567 of 3,000,000 bytes downloaded.");
  EXPECT_EQ(form.PctDoneLabel->text().toStdString(), "41 Percent done.");
  EXPECT_EQ(form.DownloadProgressBar->value(), 41);
  form.show();
  SaveScreenshot(&form, "patch_status_form");
  form.ShowProgress(0, 1234, -1);
  EXPECT_EQ(form.StatusLabel->text().toStdString(), "Downloading patch... 1,234 bytes downloaded.");
  EXPECT_FALSE(form.Cancelled());
  form.CancelButton->click();
  EXPECT_TRUE(form.Cancelled());

  // Once cancelled, the check ends quietly.
  PublishList(PatchAddress(), PatchDigest());
  Dialogs.QueueMessageAnswer(mrYes);
  EXPECT_THROW(form.CheckForPatchHTTP(), EAbort);
  EXPECT_FALSE(fs::exists(Downloaded()));
}

}  // namespace
