/*
 * Checks the ways a message leaves the program: as a mailto link, as a draft file opened with
 * xdg-open, and as an argument vector for xdg-email. Each test prepares files or parameters, calls
 * one hand-off function, and compares what the fixture collected in Links, Started and Dialogs. A
 * missing attachment turns both file routes into the same kind of mailto message. The error box
 * has its own switch in the call, apart from the false result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "foundation/services/files/file_system.h"
#include "support/platform/mail/support_tools_fixture.h"

namespace {

using MailHandOffTest = SupportToolsTest;

TEST_F(MailHandOffTest, TheSupportPacketNamesTheFileAndItsSizeOrSaysItIsMissing) {
  const std::string packet = Sandbox.Root() / "packet.zip";
  // The size goes into the subject, so the file is large enough to need two separators: 1234567
  // bytes read as 1,234,567.
  WriteTextFile(packet, std::string(1234567, 'x'));
  const std::string missing = Sandbox.Root() / "gone.zip";
  MailAttachmentViaBrowser("help@mavrel.invalid", packet);
  // Nothing was written under this name, so subject and body change to the failure text, and the
  // empty recipient is passed on as it is.
  MailAttachmentViaBrowser("", missing);
  EXPECT_EQ(Links, (std::vector<std::string>{
                       MailToLink("help@mavrel.invalid", "SUPPORT: Client Data Packet (1,234,567 Bytes)",
                                  "Attach (" + packet +
                                      ") to this message using the Insert Menu (Outlook) or the File Menu (Netscape).",
                                  "", ""),
                       MailToLink("", "SUPPORT: Unable to generate client data packet.",
                                  "Attachment (" + missing + ") does not exist.", "", "")}));
  // 999 and 1000 stand on either side of the first comma, and the minus sign does not count as a
  // digit: -1234 gives -1,234.
  for (const auto& [count, text] : std::vector<std::pair<int64_t, std::string>>{
           {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"}})
    EXPECT_EQ(GroupedCount(count), text);
}

TEST_F(MailHandOffTest, TheDraftIsAPrivateNewFileWithItsEqualsSignsEncodedAndIsOpened) {
  const std::string file = Sandbox.Root() / "QV.log";
  // One line ends in a bare line feed and one in CR LF; the draft below must end both with CR LF
  // and write each = as =3d.
  WriteTextFile(file, "a=b=c\nplain\r\n");
  const std::string draftName = WindowsTempDirectory() + "QV.eml";
  // A link planted where the draft goes is replaced, never written through.
  const std::string target = Sandbox.Root() / "target.txt";
  WriteTextFile(target, "untouched");
  // create_symlink throws if the name exists, so a draft left from an earlier run has to go first.
  std::filesystem::remove(draftName);
  std::filesystem::create_symlink(target, draftName);

  const std::string draft = MailAttachmentViaEml("", file, "");
  EXPECT_EQ(draft, draftName);
  EXPECT_EQ(ReadTextFile(draft),
            "Subject: QV.log\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=\"iso-8859-1\"\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\nX-Unsent: 1\r\n\r\na=3db=3dc\r\nplain\r\n");
  EXPECT_EQ(ReadTextFile(target), "untouched");
  struct stat info {};
  // lstat looks at the name itself; stat would follow a link and report on its target.
  ASSERT_EQ(::lstat(draft.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  // The mask drops the file type bits and leaves the permissions: read and write for the owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Started, (std::vector<std::vector<std::string>>{{"xdg-open", draft}}));

  EXPECT_TRUE(EmlDraftText("help@mavrel.invalid", "Application - QV.INI", "")
                  .starts_with("To: help@mavrel.invalid\r\nSubject: Application - QV.INI\r\n"));
  std::filesystem::remove(draft);

  // A missing file gives the mailto message instead of a draft.
  EXPECT_EQ(MailAttachmentViaEml("", Sandbox.Root() / "none.log", ""), "");
  // The draft calls above added no link, so this one comes from the missing file.
  EXPECT_EQ(Links.size(), 1u);
  EXPECT_NE(Links[0].find("Unable%20to%20generate"), std::string::npos);
}

TEST_F(MailHandOffTest, TheMailProgramGetsAnArgumentVectorOfTheParameterList) {
  // Numbered attachments are read from 0 until a number is absent, so attachment2 is not reached
  // without attachment1. Address lists split at commas and semicolons, empty entries vanish, and a
  // recipient beginning with a dash is dropped. Recipients come last.
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> arguments;
  } cases[] = {
      {"everything",
       {"to=clerk@example.test", "subject=Run SQL Script Error", "body=See the file.", "attachment0=/tmp/a b.txt",
        "attachment1=/tmp/c.txt"},
       {"xdg-email", "--subject", "Run SQL Script Error", "--body", "See the file.", "--attach", "/tmp/a b.txt",
        "--attach", "/tmp/c.txt", "clerk@example.test"}},
      {"attachments up to the first missing number",
       {"attachment0=/tmp/a", "attachment2=/tmp/c"},
       {"xdg-email", "--attach", "/tmp/a"}},
      {"a recipient that would read as an option",
       {"to=--utf8", "subject=x; rm -rf ~"},
       {"xdg-email", "--subject", "x; rm -rf ~"}},
      {"address lists",
       {"to=a@example.test, -x@y; b@example.test", "cc=c@example.test", "bcc=me@example.test;"},
       {"xdg-email", "--cc", "c@example.test", "--bcc", "me@example.test", "a@example.test", "b@example.test"}},
  };
  for (const auto& c : cases) {
    TStringList parameters;
    for (const std::string& line : c.lines) parameters.Add(line);
    EXPECT_EQ(MailProgramArguments(parameters), c.arguments) << c.what;
  }
}

TEST_F(MailHandOffTest, AMailProgramThatCannotStartAnswersFalseWithTheErrorBoxOnlyWhenAsked) {
  TStringList parameters;
  parameters.Add("subject=Log");
  EXPECT_TRUE(SendEMailViaMapi(parameters, true));
  EXPECT_TRUE(Dialogs.Messages().empty());
  MailProgramMissing = true;
  // The second argument decides about the box only; the result is false either way.
  EXPECT_FALSE(SendEMailViaMapi(parameters, false));
  EXPECT_TRUE(Dialogs.Messages().empty());
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(SendEMailViaMapi(parameters, true));
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "Error while trying to send email");
  EXPECT_EQ(Dialogs.Messages()[0].Caption, "Error");
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtError);
  // The two failing calls are recorded as starts too: one success and two failures make three.
  EXPECT_EQ(Started.size(), 3u);
}

}  // namespace
