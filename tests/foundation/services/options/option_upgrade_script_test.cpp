/*
 * Runs upgrade scripts against option files in a sandbox and checks what they leave behind. A file
 * opened with schema name "App" takes its statements from App.ism in the program folder, and the
 * counter HighestStatementNumber, kept in the file itself, tells how many have run.
 * ApplySchemaUpdates runs those after the counter and moves it on. The first fixture covers the
 * counter, errors and the basic verbs; ImportScriptTest adds an older version's file as a source
 * for import and impall.
 */
#include "foundation/services/options/option_upgrade_script.h"

#include <gtest/gtest.h>
#include "ini_lists.h"

#include "foundation/services/logging/log_file.h"
#include "foundation/services/options/ini_errors.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "support/foundation/services/temp_folder.h"

namespace {

class UpgradeScriptTest : public ::testing::Test {
 protected:
  std::string OptionFile() const { return program_.Root() / "options/QV.ini"; }
  void UseScript(const std::string& text) const { WriteTextFile(program_.ProgramFolder() + "App.ism", text); }
  void UseFixtureScript(const std::string& name) const { UseScript(ReadTextFile(FixtureFile("options/" + name))); }
  // The default of -9 is a value no test expects, so a missing counter cannot pass for a real one.
  int Counter(TMavrelIniFile& ini) const { return ini.ReadInteger("INI Schema Manager", "HighestStatementNumber", -9); }
  // The message of the error the upgrade raises; a failure when it raises none.
  static std::string UpgradeError(TMavrelIniFile& ini) {
    // Only EIniFileError is caught; an exception of another type leaves the helper and fails the
    // test by itself.
    try {
      ini.ApplySchemaUpdates();
    } catch (const EIniFileError& error) {
      return error.what();
    }
    ADD_FAILURE() << "the upgrade raised no error";
    return {};
  }

  ProgramSandbox program_;
};

TEST_F(UpgradeScriptTest, RunsOnlyTheStatementsAfterTheCounter) {
  // The file starts at counter 3, so of the five statements just 4 and 5 run.
  WriteTextFile(OptionFile(), ReadTextFile(FixtureFile("options/at_statement_3.ini")));
  UseFixtureScript("five_statements.ism");
  TMavrelIniFile ini(OptionFile(), "App");
  ini.ApplySchemaUpdates();

  EXPECT_EQ(Counter(ini), 5);
  EXPECT_EQ(ini.ReadString("General", "Title", ""), "Kept");  // statement 1 did not run again
  EXPECT_FALSE(ini.ValueExists("General", "Second"));
  EXPECT_EQ(ini.ReadString("Main Window", "Caption", ""), "Tax Collection Office");
  EXPECT_EQ(ini.ReadString("Backup", "Caption", ""), "Tax Collection Office");  // last line without a break

  // The counter now equals the number of statements, so a second upgrade must leave the user's own
  // value alone.
  ini.WriteString("Main Window", "Caption", "Changed by the user");
  ini.ApplySchemaUpdates();  // nothing new: nothing runs
  EXPECT_EQ(ini.ReadString("Main Window", "Caption", ""), "Changed by the user");
}

TEST_F(UpgradeScriptTest, NewFileRunsEveryStatement) {
  UseFixtureScript("five_statements.ism");
  TMavrelIniFile ini(OptionFile(), "App");
  ini.ApplySchemaUpdates();
  EXPECT_EQ(Counter(ini), 5);
  EXPECT_EQ(ini.ReadString("General", "Title", ""), "Statement 1");
  EXPECT_EQ(ini.ReadString("General", "Third", ""), "3");
}

TEST_F(UpgradeScriptTest, MissingScriptDoesNothing) {
  TMavrelIniFile ini(OptionFile(), "App");
  ini.ApplySchemaUpdates();
  EXPECT_TRUE(SectionsOf(ini).empty());
}

TEST_F(UpgradeScriptTest, UnknownVerbStopsAndRunsAgainAtTheNextStart) {
  UseFixtureScript("unknown_verb.ism");
  TMavrelIniFile ini(OptionFile(), "App");
  EXPECT_EQ(UpgradeError(ini), "Unknown verb (frobnicate) in " + (program_.Root() / "options/QV") + " on line 2");
  // The counter stays at the last statement that succeeded. Statement 2 failed, so the value of
  // statement 1 is kept and statement 3 is not reached.
  EXPECT_EQ(Counter(ini), 1);
  EXPECT_EQ(ini.ReadString("Options", "First", ""), "1");
  EXPECT_FALSE(ini.ValueExists("Options", "Third"));

  // Resuming from counter 1, the mended script runs statements 2 and 3 and ends at 3.
  UseScript("assign Options.First 1\nassign Options.Second 2\nassign Options.Third 3\n");
  ini.ApplySchemaUpdates();
  EXPECT_EQ(Counter(ini), 3);
  EXPECT_EQ(ini.ReadString("Options", "Second", ""), "2");
  EXPECT_EQ(ini.ReadString("Options", "Third", ""), "3");
}

TEST_F(UpgradeScriptTest, MissingArgumentNamesScriptAndLine) {
  UseScript("assign A.x 1\n\ncopy A.x\n");
  TMavrelIniFile ini(OptionFile(), "App");
  EXPECT_EQ(UpgradeError(ini), "Missing argument for verb (copy) in " + program_.ProgramFolder() + "App.ism on line 3");
  EXPECT_EQ(Counter(ini), 1);
}

TEST_F(UpgradeScriptTest, ADamagedCounterRunsNothing) {
  UseFixtureScript("five_statements.ism");
  // A word, a number with trailing text, an empty value and a number too large for 32 bits: each
  // must raise an error naming the key and the file, not be read as 0 and start the script afresh.
  for (const char* counter : {"three", "3x", "", "99999999999"}) {
    SCOPED_TRACE(counter);
    const std::string text = std::string("[INI Schema Manager]\nHighestStatementNumber=") + counter +
                             "\n[Main Window]\nCaption=Set by the user\n";
    WriteTextFile(OptionFile(), text);
    TMavrelIniFile ini(OptionFile(), "App");
    const std::string error = UpgradeError(ini);
    EXPECT_NE(error.find("HighestStatementNumber"), std::string::npos) << error;
    EXPECT_NE(error.find(OptionFile()), std::string::npos) << error;
    // The file must be left exactly as it was, so the user's caption is not overwritten by a
    // rerun.
    EXPECT_EQ(ReadTextFile(OptionFile()), text);
  }
  // A negative counter is a fresh start, as a missing one is.
  WriteTextFile(OptionFile(), "[INI Schema Manager]\nHighestStatementNumber=-4\n");
  TMavrelIniFile ini(OptionFile(), "App");
  ini.ApplySchemaUpdates();
  EXPECT_EQ(Counter(ini), 5);
}

TEST_F(UpgradeScriptTest, CopyAndMoveTakeALongValueWhole) {
  // 5000 characters exceed what ReadString returns, which is cut at MaxValueLength. The verbs must
  // therefore carry values whole, and ReadWholeString is needed to see it.
  const std::string longValue(5000, 'v');
  WriteTextFile(OptionFile(), "[A]\nx=" + longValue + "\ny=short\n");
  // A target without a key keeps the source's key name: y of section A arrives as y in D.
  UseScript("copy A.x B.x\ncopy A C\nmove A.y D\n");
  TMavrelIniFile ini(OptionFile(), "App");
  ini.ApplySchemaUpdates();
  EXPECT_EQ(ini.ReadWholeString("B", "x", ""), longValue);
  EXPECT_EQ(ini.ReadWholeString("C", "x", ""), longValue);
  EXPECT_EQ(ini.ReadWholeString("D", "y", ""), "short");
  EXPECT_EQ(ini.ReadString("B", "x", "").size(), TIniFile::MaxValueLength);
}

TEST_F(UpgradeScriptTest, Verbs) {
  // One statement, with the lines expected in sections A and B after it has run on x=1 and y=2 in
  // A.
  struct VerbCase {
    const char* script;
    std::vector<std::string> sectionA;
    std::vector<std::string> sectionB;
  };
  // The less obvious rules: assign without a value stores an empty one, and without a key changes
  // nothing; quotes keep a double blank and are dropped; copying a missing key still creates the
  // target, empty; del or move of a whole section leaves nothing of it.
  const VerbCase cases[] = {
      {"assign A.t", {"x=1", "y=2", "t="}, {}},
      {"assign A", {"x=1", "y=2"}, {}},
      {"assign A.x \"two  blanks\" kept", {"x=two  blanks kept", "y=2"}, {}},
      {"copy A B", {"x=1", "y=2"}, {"x=1", "y=2"}},
      {"copy A.x B", {"x=1", "y=2"}, {"x=1"}},
      {"copy A.missing B.m", {"x=1", "y=2"}, {"m="}},
      {"move A.x B.z", {"y=2"}, {"z=1"}},
      {"move A B", {}, {"x=1", "y=2"}},
      {"del A.y", {"x=1"}, {}},
      {"del A", {}, {}},
  };
  for (const auto& c : cases) {
    // A file left from the previous case would carry counter 3, and the three statements of the
    // next script would all be skipped.
    std::filesystem::remove(OptionFile());
    UseScript(std::string("assign A.x 1\nassign A.y 2\n") + c.script + "\n");
    TMavrelIniFile ini(OptionFile(), "App");
    ini.ApplySchemaUpdates();
    EXPECT_EQ(ValuesOf(ini, "A"), c.sectionA) << c.script;
    EXPECT_EQ(ValuesOf(ini, "B"), c.sectionB) << c.script;
    // Two seeding statements and the case's own make 3, also when the case's statement changed
    // nothing.
    EXPECT_EQ(Counter(ini), 3) << c.script;
  }
}

class ImportScriptTest : public UpgradeScriptTest {
 protected:
  // Plants the user file of version 4_1_0, which scripts address as QV.4_1_0. Its counter of 40 is
  // there to show that an import does not carry it over.
  void SetUp() override {
    const std::string source =
        "[INI Schema Manager]\nHighestStatementNumber=40\n"
        "[Grid Columns]\nName=120\nParcel=80\nGrid Total=7\n"
        "[Grid_Rows]\nHeight=18\n"
        "[Other]\nValue=1\n";
    WriteTextFile(program_.Root() / "config/mavrel/QV/4_1_0/QV.ini", source);
  }
  // The option file after "assign Grid_Columns.Old 1" and Statement.
  std::unique_ptr<TMavrelIniFile> Run(const std::string& statement) {
    std::filesystem::remove(OptionFile());
    // Old=1 is the marker: it disappears when an import erases the target section first and stays
    // when the import merges. The underscore in the script's section name stands for a blank, so
    // the section is "Grid Columns".
    UseScript("assign Grid_Columns.Old 1\n" + statement + "\n");
    auto ini = std::make_unique<TMavrelIniFile>(OptionFile(), "App");
    ini->ApplySchemaUpdates();
    return ini;
  }
};

TEST_F(ImportScriptTest, ImportVariants) {
  // Importing a section by name replaces it, so Old is gone.
  auto ini = Run("import QV.4_1_0.Grid_Columns");
  EXPECT_EQ(ValuesOf(*ini, "Grid Columns"), (std::vector<std::string>{"Name=120", "Parcel=80", "Grid Total=7"}));

  ini = Run("import QV.4_1_0.Missing_Section");
  EXPECT_TRUE(ValuesOf(*ini, "Missing Section").empty());

  // Text between # signs selects the sections whose names contain it: Grid Columns and Grid_Rows
  // match, Other does not. Matched sections keep the source's spelling, underscore included.
  ini = Run("import QV.4_1_0.#Grid#");
  EXPECT_EQ(ValuesOf(*ini, "Grid Columns"),
            (std::vector<std::string>{"Old=1", "Name=120", "Parcel=80", "Grid Total=7"}));  // not erased first
  EXPECT_EQ(ValuesOf(*ini, "Grid_Rows"), (std::vector<std::string>{"Height=18"}));
  EXPECT_FALSE(ini->SectionExists("Other"));

  // Naming a key imports that one value and leaves the rest of the section in place.
  ini = Run("import QV.4_1_0.Grid_Columns.Parcel");
  EXPECT_EQ(ValuesOf(*ini, "Grid Columns"), (std::vector<std::string>{"Old=1", "Parcel=80"}));

  // The # form works on keys too: of the three in the section, only Grid Total contains Grid.
  ini = Run("import QV.4_1_0.Grid_Columns.#Grid#");
  EXPECT_EQ(ValuesOf(*ini, "Grid Columns"), (std::vector<std::string>{"Old=1", "Grid Total=7"}));

  ini = Run("import QV.3_0_0.Grid_Columns");  // no such source: nothing happens
  EXPECT_EQ(ValuesOf(*ini, "Grid Columns"), (std::vector<std::string>{"Old=1"}));
  // A statement whose source is missing still counts as run, so it is not tried again at the next
  // upgrade.
  EXPECT_EQ(Counter(*ini), 2);
}

TEST_F(ImportScriptTest, ImpallCopiesEverySectionButTheCounter) {
  auto ini = Run("impall QV.4_1_0");
  EXPECT_EQ(ValuesOf(*ini, "Grid Columns"), (std::vector<std::string>{"Name=120", "Parcel=80", "Grid Total=7"}));
  // Unlike the # import, impall writes Grid_Rows as "Grid Rows".
  EXPECT_EQ(ValuesOf(*ini, "Grid Rows"), (std::vector<std::string>{"Height=18"}));
  EXPECT_EQ(ini->ReadString("Other", "Value", ""), "1");
  // 2 is this file's own count of statements; the source's 40 was left out.
  EXPECT_EQ(Counter(*ini), 2);
}

TEST_F(ImportScriptTest, FileInTheAppFolderImportsFromThere) {
  // With the option file inside AppOptionsFolder, the source is QV4_1_0.ini beside it and not the
  // user's 4_1_0 folder, which SetUp also filled.
  AppOptionsFolder = program_.Root() / "options/";
  WriteTextFile(program_.Root() / "options/QV4_1_0.ini", "[Grid Columns]\nFromApp=1\n");
  auto ini = Run("import QV.4_1_0.Grid_Columns");
  // A global: left set, it would change where later tests import from.
  AppOptionsFolder.clear();
  EXPECT_EQ(ValuesOf(*ini, "Grid Columns"), (std::vector<std::string>{"FromApp=1"}));
}

TEST_F(ImportScriptTest, ADamagedSourceIsReadAsFarAsItCanBeWithAWarningNamingItsLine) {
  const std::string source = program_.Root() / "config/mavrel/QV/4_1_0/QV.ini";
  WriteTextFile(source, "[Grid Columns]\nName=1\n[Broken\nLost=2\n");
  std::filesystem::remove(OptionFile());
  // Sends the warning to a file of this test's own; it is cleared at the end because the name is
  // global.
  LogFileName = program_.Root() / "warnings.log";
  UseScript("assign Grid_Columns.Old 1\nimport QV.4_1_0.Grid_Columns\n");
  TMavrelIniFile ini(OptionFile(), "App");
  ini.ApplySchemaUpdates();
  EXPECT_EQ(ValuesOf(ini, "Grid Columns"), (std::vector<std::string>{"Name=1"}));
  EXPECT_EQ(Counter(ini), 2);
  const std::string logged = ReadTextFile(LogFileName);
  EXPECT_NE(logged.find("\"" + source + "\", line 3"), std::string::npos) << logged;
  LogFileName.clear();
}

}  // namespace
