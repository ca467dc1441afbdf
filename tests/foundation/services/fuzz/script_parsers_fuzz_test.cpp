/*
 * Feeds random sequences of syntax fragments to the parsers of option files, upgrade scripts and
 * SQL scripts. Each may refuse a text only with its own error type; any other exception escapes
 * the handler and fails the test. Option files must moreover survive a round trip. The text of
 * each round is put in the trace, so a failure shows its input.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/services/database/sql_script.h"
#include "foundation/services/options/ini_errors.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_upgrade_script.h"
#include "foundation/services/options/profile_document.h"
#include "random_texts.h"
#include "support/foundation/services/temp_folder.h"

namespace {

TEST(ScriptParsersFuzz, AnOptionFileReadsBackAsWrittenAndTakesAValue) {
  // The zero character needs a string with an explicit length, since a literal "\0" would convert
  // to an empty string.
  TRandomTexts texts({"[", "]", "s", "S", "=", "a", "A", "1", " ", ";", "#", "\n", "\r\n", std::string(1, '\0'),
                      "\xEF\xBB\xBF", "\"", "[s]\n", "a=1\n"});
  for (int round = 0; round < FuzzRounds; ++round) {
    const std::string text = texts.Next(20);
    SCOPED_TRACE(::testing::PrintToString(text));
    TProfileDocument document = TProfileDocument::Parse(text);
    // Every line is kept as written; only a last line gets its line break.
    const std::string bom = "\xEF\xBB\xBF";
    // A byte order mark alone counts as an empty text and gets no line break, whereas "a=1"
    // becomes "a=1\n".
    const size_t start = text.starts_with(bom) ? bom.size() : 0;
    std::string expected = text;
    if (expected.size() > start && expected.back() != '\n') expected += '\n';
    EXPECT_EQ(document.Text(), expected);
    // No piece can form this section name, so the value goes into a new section behind whatever
    // came before, however malformed.
    document.SetValue("fuzz", "key", "value");
    const TProfileDocument written = TProfileDocument::Parse(document.Text());
    // Looked up in capitals although written in small letters, as names are matched without regard
    // to case.
    const TProfileEntry* entry = written.FindValue("FUZZ", "KEY");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Value, "value");
  }
}

TEST(ScriptParsersFuzz, UpgradeScriptsRunOrStopWithTheirError) {
  TempFolder folder;
  TRandomTexts texts({"assign ", "copy ", "del ", "move ", "import ", "impall ", "rem ", "frob ", "A.x ", "B ", "C.y ",
                      "QV.4_1_0.G#", "\"a b\" ", "_", ".", " ", "\n", "\r\n", "1 "});
  // Every statement writes the option file through to the disk: fewer rounds.
  for (int round = 0; round < FuzzRounds / 50; ++round) {
    // 20000 / 50 gives 400 rounds. They share one option file, so later scripts also meet the
    // values earlier ones left in it.
    const std::string script = texts.Next(24);
    SCOPED_TRACE(::testing::PrintToString(script));
    WriteTextFile(folder / "fuzz.ism", script);
    TMavrelIniFile file(folder / "fuzz.ini", "Fuzz");
    try {
      ApplyOptionUpgradeScript(file, folder / "fuzz.ism");
    } catch (const EIniFileError&) {
    }
  }
}

TEST(ScriptParsersFuzz, SqlScriptsParseOrStopWithTheirError) {
  TRandomTexts texts({"select 1 from t", "#", "?", "--", "-- c #", "%loopvar%", " ", "\n", "\r\n", "\t", "x",
                      "--++QORSCMLC+", "3-", "7"});
  for (int round = 0; round < FuzzRounds; ++round) {
    const std::string text = texts.Next(20);
    SCOPED_TRACE(::testing::PrintToString(text));
    std::istringstream input(text);
    try {
      const TSqlScript script = ParseSqlScript(input, "fuzz.sql");
      // A statement may fill a single line, so both numbers can be equal, but it can never end
      // before it begins.
      for (const auto& statement : script.Statements) EXPECT_LE(statement.FirstLine, statement.LastLine);
    } catch (const ESqlScriptError&) {
    }
  }
}

}  // namespace
