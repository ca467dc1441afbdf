/*
 * Checks TIniFile against real files in a temporary folder: what it reads, what a write leaves on
 * disk and what it refuses. Names of sections and keys match without regard to case, while their
 * spelling and order in the file are kept. Writes reach the disk at once, and several tests
 * compare the whole text so that a change to another line shows. Damaged files can still be read
 * but not written, and refusals arrive as EIniFileError.
 */
#include "foundation/services/options/ini_file.h"

#include <gtest/gtest.h>
#include "ini_lists.h"

#include "foundation/services/logging/log_file.h"
#include "foundation/services/options/ini_errors.h"
#include "support/foundation/services/temp_folder.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  std::string CopyOfSample() {
    const std::string name = folder_ / "sample.ini";
    WriteTextFile(name, ReadTextFile(FixtureFile("options/sample.ini")));
    return name;
  }
  TempFolder folder_;
};

TEST_F(IniFileTest, ReadsWithProfileStringRules) {
  TIniFile ini(CopyOfSample());
  EXPECT_EQ(ini.ReadString("grid columns", "WIDTH", "x"), "120");
  EXPECT_EQ(ini.ReadString("Reports/Tax Bills/Winter", "Printer", ""), "Front Desk");  // quotes and blanks go
  EXPECT_EQ(ini.ReadInteger("Reports/Tax Bills/Winter", "Last Run", 0), 31);           // hexadecimal
  EXPECT_EQ(ini.ReadInteger("Grid Columns", "Order", -5), -5);                         // no number
  EXPECT_TRUE(ini.ReadBool("Grid Columns", "Width", false));
  EXPECT_EQ(ini.ReadString("Main Window", "Missing", "default"), "default");
  EXPECT_EQ(SectionsOf(ini), (std::vector<std::string>{"Grid Columns", "Reports/Tax Bills/Winter", "main window"}));
  EXPECT_EQ(KeysOf(ini, "Grid Columns"), (std::vector<std::string>{"Width", "Order"}));
  EXPECT_EQ(ValuesOf(ini, "Grid Columns"), (std::vector<std::string>{"Width=120", "Order=Name&Parcel&Amount"}));
}

TEST_F(IniFileTest, SectionsWithSlashesRoundTripAndKeepTheirOrder) {
  const std::string name = CopyOfSample();
  {
    // The block ends this object's life, so the checks below read through a new one from disk.
    TIniFile ini(name);
    ini.WriteString("Reports/Tax Bills/Summer", "Last Run", "12");
    ini.WriteString("Reports/Tax Bills/Winter", "Copies", "2");
    ini.WriteString("MAIN WINDOW", "caption", "Treasurer");
  }
  TIniFile again(name);
  EXPECT_EQ(again.ReadString("Reports/Tax Bills/Summer", "Last Run", ""), "12");
  // Copies joins the existing section at its end, while the unknown Summer section is added after
  // the last one.
  EXPECT_EQ(KeysOf(again, "Reports/Tax Bills/Winter"), (std::vector<std::string>{"Last Run", "Printer", "Copies"}));
  EXPECT_EQ(SectionsOf(again), (std::vector<std::string>{"Grid Columns", "Reports/Tax Bills/Winter", "main window",
                                                         "Reports/Tax Bills/Summer"}));
  EXPECT_EQ(ValuesOf(again, "Main Window"), (std::vector<std::string>{"Caption=Treasurer"}));
  // The comment of the file survives the rewrite.
  EXPECT_EQ(ReadTextFile(name).rfind("; option file written by another program\n", 0), 0u);
}

TEST_F(IniFileTest, ReadAnswersAtMost2047Characters) {
  TIniFile ini(folder_ / "long.ini");
  ini.WriteString("S", "Long", std::string(3000, 'a'));
  EXPECT_EQ(ini.ReadString("S", "Long", ""), std::string(2047, 'a'));
}

TEST_F(IniFileTest, TypedValuesRoundTrip) {
  TIniFile ini(folder_ / "typed.ini");
  ini.WriteInteger("T", "Int", -42);
  ini.WriteBool("T", "Bool", true);
  ini.WriteFloat("T", "Float", 0.1);
  ini.WriteDate("T", "Date", EncodeDate(2004, 1, 5));
  ini.WriteDateTime("T", "DateTime", EncodeDateTime(2004, 1, 5, 13, 7, 9, 0));
  ini.WriteTime("T", "Time", EncodeTime(13, 7, 9, 0));
  ini.WriteBinaryStream("T", "Binary", {0x00, 0xAB, 0x10});
  EXPECT_EQ(ini.ReadInteger("T", "Int", 0), -42);
  EXPECT_EQ(ini.ReadString("T", "Bool", ""), "1");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "Float", 0), 0.1);
  // Month first, then day: 5 January is stored as 01/05/2004.
  EXPECT_EQ(ini.ReadString("T", "Date", ""), "01/05/2004");
  EXPECT_DOUBLE_EQ(ini.ReadDate("T", "Date", 0), EncodeDate(2004, 1, 5));
  EXPECT_DOUBLE_EQ(ini.ReadDateTime("T", "DateTime", 0), EncodeDateTime(2004, 1, 5, 13, 7, 9, 0));
  EXPECT_DOUBLE_EQ(ini.ReadTime("T", "Time", 0), EncodeTime(13, 7, 9, 0));
  EXPECT_EQ(ini.ReadBinaryStream("T", "Binary"), (std::vector<uint8_t>{0x00, 0xAB, 0x10}));
  EXPECT_DOUBLE_EQ(ini.ReadDate("T", "Int", 7), 7);  // not a date: the default
  // Texts written by hand: twelve-hour times and fractions of a second.
  const std::pair<const char*, TDateTime> times[] = {
      {"1:07 PM", EncodeTime(13, 7, 0, 0)},
      {"12:00:00 AM", EncodeTime(0, 0, 0, 0)},
      {"08:30:15.5", EncodeTime(8, 30, 15, 500)},
  };
  for (const auto& [text, expected] : times) {
    ini.WriteString("T", "Hand", text);
    EXPECT_DOUBLE_EQ(ini.ReadTime("T", "Hand", -1), expected) << text;
  }
  // An hour past 23, an hour past 12 with PM, four fraction digits and a plain word each yield the
  // default; -1 cannot be mistaken for a time, which is a fraction of a day from 0 up.
  for (const char* bad : {"25:00", "13:00 PM", "8:30:15.5000", "noon"}) {
    ini.WriteString("T", "Hand", bad);
    EXPECT_DOUBLE_EQ(ini.ReadTime("T", "Hand", -1), -1) << bad;
  }
}

TEST_F(IniFileTest, DamagedLinesAreSkippedWithOneWarningAndTheFileIsNeverRewritten) {
  const std::string log = folder_ / "warnings.log";
  // A global setting, cleared at the end so that later tests do not log into this folder once it
  // is gone.
  LogFileName = log;
  struct Damage {
    const char* text;
    int line;
  };
  const Damage cases[] = {
      {"[S]\na=1\n[Broken\nb=2\n", 3},
      {"; comment\nvalue=before any section\n[S]\na=1\n", 2},
      {"[S]\na=1\njust some words\n", 3},
      {"[S]\n=no name\na=1\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string name = folder_ / "damaged.ini";
    WriteTextFile(name, c.text);
    // Starts each case without a log; otherwise a warning from the previous case could satisfy or
    // spoil the count.
    std::filesystem::remove(log);
    TIniFile ini(name);
    // What can be read is read, twice without a second warning.
    EXPECT_EQ(ini.ReadString("S", "a", ""), "1");
    // In the first text b=2 follows the broken heading, so it must not be taken for a key of S.
    EXPECT_EQ(ini.ReadString("S", "b", "none"), "none");
    EXPECT_EQ(ini.ReadString("S", "a", ""), "1");
    const std::string warning = "\"" + name + "\", line " + std::to_string(c.line) + ":";
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        ini.WriteString("S", "a", "2");
        ADD_FAILURE() << "the damaged file was written";
      } catch (const EIniFileError& error) {
        EXPECT_NE(std::string(error.what()).find(warning), std::string::npos) << error.what();
      }
    }
    EXPECT_EQ(ReadTextFile(name), c.text);
    const std::string logged = ReadTextFile(log);
    EXPECT_NE(logged.find(warning), std::string::npos) << logged;
    // First and last occurrence are the same place, so the warning was logged exactly once despite
    // several reads and writes.
    EXPECT_EQ(logged.find(warning), logged.rfind(warning)) << logged;
  }
  LogFileName.clear();
}

TEST_F(IniFileTest, AWriteChangesOnlyTheLineOfItsKey) {
  const std::string name = folder_ / "twice.ini";
  // Holds the awkward cases together: key a twice, section s in two blocks of different case, and
  // comments and a blank line to preserve.
  const std::string text = "; kept\n[s]\na=1\na=2\n\n[t]\nx=1\n[S]\nb=3\n# also kept\n";
  WriteTextFile(name, text);
  TIniFile ini(name);
  // A section written twice reads as one; a key written twice reads its first value.
  EXPECT_EQ(ini.ReadString("s", "a", ""), "1");
  EXPECT_EQ(ini.ReadString("s", "b", ""), "3");
  EXPECT_EQ(KeysOf(ini, "s"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SectionsOf(ini), (std::vector<std::string>{"s", "t"}));

  ini.WriteString("s", "a", "9");
  EXPECT_EQ(ReadTextFile(name), "; kept\n[s]\na=9\na=2\n\n[t]\nx=1\n[S]\nb=3\n# also kept\n");
  ini.WriteString("S", "b", "4");
  // The new key goes after the last key of the first block, ahead of its blank line, and not into
  // [S] at the end.
  ini.WriteString("s", "c", "5");
  EXPECT_EQ(ReadTextFile(name), "; kept\n[s]\na=9\na=2\nc=5\n\n[t]\nx=1\n[S]\nb=4\n# also kept\n");
  // Both a lines go; were only a=9 removed, a=2 would come to light as the value.
  ini.DeleteKey("s", "a");
  EXPECT_EQ(ReadTextFile(name), "; kept\n[s]\nc=5\n\n[t]\nx=1\n[S]\nb=4\n# also kept\n");
  // Both blocks go, with the blank line and the comment inside them.
  ini.EraseSection("s");
  EXPECT_EQ(ReadTextFile(name), "; kept\n[t]\nx=1\n");

  // Line ends written with carriage returns stay so.
  WriteTextFile(name, "[s]\r\na=1\r\n");
  // The same object writes after the file was replaced behind it, so it must start from the text
  // now on disk.
  ini.WriteString("s", "b", "2");
  EXPECT_EQ(ReadTextFile(name), "[s]\r\na=1\r\nb=2\r\n");
}

TEST_F(IniFileTest, ANewFileIsPrivateAndAnOversizedFileIsRefused) {
  namespace fs = std::filesystem;
  const std::string name = folder_ / "new.ini";
  TIniFile ini(name);
  ini.WriteString("Metadata", "Password", "secret");
  EXPECT_EQ(fs::status(name).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
  // An existing file keeps its permissions.
  fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ini.WriteString("Metadata", "Password", "other");
  EXPECT_EQ(fs::status(name).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const std::string huge = folder_ / "huge.ini";
  WriteTextFile(huge, "[s]\na=1\n");
  // One byte over the limit; the message is checked below so that another error does not pass for
  // this one.
  fs::resize_file(huge, TIniFile::MaxFileSize + 1);
  TIniFile big(huge);
  try {
    big.ReadString("s", "a", "");
    FAIL() << "an oversized file was read";
  } catch (const EIniFileError& error) {
    EXPECT_NE(std::string(error.what()).find("at most"), std::string::npos) << error.what();
  }
}

TEST_F(IniFileTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
  const std::string name = CopyOfSample();
  const std::string before = ReadTextFile(name);
  TIniFile ini(name);
  // A line break would turn one value into further lines; below, ] would end the section name
  // early, = would split the key in the wrong place, and an empty key would leave a line the
  // reader counts as damaged.
  EXPECT_THROW(ini.WriteString("S", "Key", "one\n[Injected]\nx=1"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S]x", "Key", "v"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S", "a=b", "v"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S", "", "v"), EIniFileError);
  EXPECT_EQ(ReadTextFile(name), before);
}

TEST_F(IniFileTest, UnwritableFileRaisesUnableToWrite) {
  // The constructor does not need the file or its folder to exist; the error comes with the write.
  TIniFile ini(folder_ / "missing-folder/x.ini");
  try {
    ini.WriteString("S", "a", "1");
    FAIL();
  } catch (const EIniFileError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + (folder_ / "missing-folder/x.ini"));
  }
}

TEST_F(IniFileTest, WriteKeepsALinkAndReadsBackAsAFreshReaderDoes) {
  const std::string target = CopyOfSample();
  const std::string link = folder_ / "link.ini";
  std::filesystem::create_symlink(target, link);
  TIniFile ini(link);
  ini.WriteString("S", "Padded", "  spaced out  ");
  // The link must not be replaced by a plain file; the text goes to its target, as the last check
  // confirms.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // The writing object drops the outer blanks too, so it agrees with one that reads the file anew.
  EXPECT_EQ(ini.ReadString("S", "Padded", ""), "spaced out");
  EXPECT_EQ(TIniFile(target).ReadString("S", "Padded", ""), "spaced out");
}

TEST_F(IniFileTest, EraseAndDelete) {
  TIniFile ini(CopyOfSample());
  // Written in another case than the file has, to show that deletion matches names as reading
  // does.
  ini.DeleteKey("Grid Columns", "width");
  ini.EraseSection("MAIN WINDOW");
  EXPECT_EQ(KeysOf(ini, "Grid Columns"), (std::vector<std::string>{"Order"}));
  EXPECT_FALSE(ini.SectionExists("Main Window"));
  EXPECT_TRUE(ini.ValueExists("grid columns", "ORDER"));
}

}  // namespace
