/*
 * Reads a whole upgrade script, then runs its statements in order against one option file. Each
 * line is split into words, and a ScriptStatement picks the action by the first word and writes
 * through the file object. A counter stored in the option file itself is all that is remembered
 * between runs. A statement's number is its position in the script, so new statements belong at
 * the end: one inserted earlier shifts the numbers of those behind it.
 */
#include "foundation/services/options/option_upgrade_script.h"

#include <fstream>
#include <optional>
#include <vector>

#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/format_text.h"
#include "foundation/services/options/ini_errors.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_file_places.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/qor_strings.h"

using foundation_text::FormatText;

namespace {

constexpr const char* SchemaSection = TMavrelIniFile::SchemaManagerSection;
constexpr const char* CounterKey = TMavrelIniFile::HighestStatementKey;

// Section and optional ident of a word, split at its first ".".
struct Address {
  std::string section;
  std::optional<std::string> ident;
};

// Only the first "." splits, so an ident may hold more of them: "Fonts.Main.Size" gives section
// "Fonts" and ident "Main.Size". Without a "." the ident is absent, which the verbs take to mean
// the whole section.
Address SplitAddress(const std::string& word) {
  const size_t dot = word.find('.');
  if (dot == std::string::npos) return {word, std::nullopt};
  return {word.substr(0, dot), word.substr(dot + 1)};
}

// Words at blanks (a double-quoted word may hold blanks), "_" read as a blank.
TStringList SplitLine(const std::string& line) {
  TStringList words;
  Split(line, " ", words);
  // Done after the split, so that the new blanks do not cut a word in two: Main_Window stays one
  // word, "Main Window".
  for (int i = 0; i < words.Count(); ++i) words.SetString(i, Replace(words[i], "_", " "));
  return words;
}

std::vector<std::string> ReadScriptLines(const std::string& scriptFile) {
  std::ifstream file(scriptFile, std::ios::binary);
  if (!file) throw EIniFileError(FormatText("Unable to read %s", scriptFile.c_str()));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    // std::getline removes only the "\n"; a "\r" left behind would become part of the line's last
    // word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string WithoutHashes(const std::string& text) {
  return Replace(text, "#", "");
}

// One statement, executed once and dropped. It refers to the option file and the script name
// without owning them, so both must outlive it. The word list must not be empty, since Execute
// reads the verb from word 0.
class ScriptStatement {
 public:
  ScriptStatement(TMavrelIniFile& file, const std::string& scriptFile, int lineNumber, TStringList words)
      : file_(file), scriptFile_(scriptFile), lineNumber_(lineNumber), words_(std::move(words)) {}

  void Execute() {
    const std::string verb = LowerCase(words_[0]);
    if (verb == "assign") {
      Assign();
    } else if (verb == "copy") {
      Copy();
    } else if (verb == "del") {
      Delete(SplitAddress(Argument(1)));
    } else if (verb == "move") {
      // Copy runs first because it reads what Delete removes; a missing target throws there,
      // before anything is erased.
      Copy();
      Delete(SplitAddress(Argument(1)));
    } else if (verb == "import") {
      Import();
    } else if (verb == "impall") {
      ImportAll();
    } else {
      throw EIniFileError(FormatText("Unknown verb (%s) in %s on line %d", words_[0].c_str(),
                                     ChangeFileExt(file_.FileName(), "").c_str(), lineNumber_));
    }
  }

 private:
  const std::string& Argument(int index) const {
    if (index >= words_.Count()) MissingArgument();
    return words_[index];
  }

  [[noreturn]] void MissingArgument() const {
    throw EIniFileError(FormatText("Missing argument for verb (%s) in %s on line %d", words_[0].c_str(),
                                   scriptFile_.c_str(), lineNumber_));
  }

  void Assign() {
    const Address target = SplitAddress(Argument(1));
    // A target without "." names no key. Nothing is written, yet the statement counts as applied
    // because nothing is thrown.
    if (!target.ident) return;
    std::string value;
    // Value words start at index 2 and are joined by one blank each: "assign View.Font Sans 12"
    // writes "Sans 12". With no value words the key is written empty.
    for (int i = 2; i < words_.Count(); ++i) value += (i > 2 ? " " : "") + words_[i];
    file_.WriteString(target.section, *target.ident, value);
  }

  void Copy() {
    const Address from = SplitAddress(Argument(1));
    const std::string& to = Argument(2);
    // A whole section is copied key by key, and the target word is then a section name as it
    // stands, not split at a ".".
    if (!from.ident) {
      TStringList keys;
      file_.ReadSection(from.section, keys);
      for (int i = 0; i < keys.Count(); ++i)
        file_.WriteString(to, keys[i], file_.ReadWholeString(from.section, keys[i], ""));
      return;
    }
    const Address target = SplitAddress(to);
    // A target without an ident keeps the source's key name: "copy View.Font Print" writes Font in
    // [Print].
    file_.WriteString(target.section, target.ident.value_or(*from.ident),
                      file_.ReadWholeString(from.section, *from.ident, ""));
  }

  void Delete(const Address& address) {
    if (address.ident) {
      file_.DeleteKey(address.section, *address.ident);
    } else {
      file_.EraseSection(address.section);
    }
  }

  // The parts of the import word (blanks turned back into "_"); at least
  // product and revision.
  TStringList ImportParts() const {
    TStringList parts;
    // SplitLine has turned each "_" into a blank, but a revision in a file name needs them back:
    // "QV.4 2 0.Main View" becomes "QV", "4_2_0" and "Main_View".
    Split(Replace(Argument(1), " ", "_"), ".", parts);
    if (parts.Count() < 2) MissingArgument();
    return parts;
  }

  std::string SourceFileName(const std::string& product, const std::string& revision) const {
    std::string appFolder = AppOptionsFolder;
    std::string ownFolder = ExtractFilePath(file_.FileName());
    if (!appFolder.empty()) {
      EnsurePathForwardslash(appFolder);
      // Both folders get the same ending, as the comparison below would otherwise fail on a
      // missing "/" alone.
      EnsurePathForwardslash(ownFolder);
      if (LowerCase(appFolder) == LowerCase(ownFolder)) return appFolder + product + revision + ".ini";
    }
    return DefaultUserFolder() + product + "/" + revision + "/" + product + ".ini";
  }

  // Writes every name=value line of Lines into Section, keeping what is there.
  void WriteLines(const std::string& section, const TStringList& lines) {
    for (int i = 0; i < lines.Count(); ++i) file_.WriteString(section, lines.Names(i), lines.ValueFromIndex(i));
  }

  void Import() {
    const TStringList parts = ImportParts();
    if (parts.Count() != 3 && parts.Count() != 4) return;
    const std::string sourceName = SourceFileName(parts[0], parts[1]);
    // The statement still counts as applied, so a source that turns up later is not imported by
    // it.
    if (!PathExists(sourceName)) return;
    TIniFile source(sourceName);
    const std::string section = Replace(parts[2], "_", " ");
    TStringList lines;

    // Three parts name a section, four a section and a key; a "#" in the last part makes it a
    // pattern.
    if (parts.Count() == 3 && parts[2].find('#') == std::string::npos) {
      TStringList keys;
      source.ReadSection(section, keys);
      // The name with blanks is tried first; if it has no keys, the form with "_" is used, for
      // reading and writing alike.
      const std::string& name = keys.IsEmpty() ? parts[2] : section;
      source.ReadSectionValues(name, lines);
      file_.WriteSectionValues(name, lines);  // a section missing in the source goes here too
    } else if (parts.Count() == 3) {
      // The hashes only mark a pattern; the rest is looked for as plain, case-sensitive text.
      // "#Col#" takes the sections "Columns" and "MyColors" but not "colors".
      const std::string pattern = WithoutHashes(parts[2]);
      TStringList sections;
      source.ReadSections(sections);
      for (int i = 0; i < sections.Count(); ++i) {
        if (sections[i].find(pattern) == std::string::npos) continue;
        source.ReadSectionValues(sections[i], lines);
        WriteLines(sections[i], lines);
      }
    } else if (parts[3].find('#') == std::string::npos) {
      file_.WriteString(section, parts[3], source.ReadString(section, parts[3], ""));
    } else {
      const std::string pattern = WithoutHashes(parts[3]);
      source.ReadSectionValues(section, lines);
      TStringList matching;
      for (int i = 0; i < lines.Count(); ++i) {
        // The whole name=value line is searched, so a match in the value is enough.
        if (lines[i].find(pattern) != std::string::npos) matching.Add(lines[i]);
      }
      WriteLines(section, matching);
    }
  }

  void ImportAll() {
    const TStringList parts = ImportParts();
    const std::string sourceName = SourceFileName(parts[0], parts[1]);
    if (!PathExists(sourceName)) return;
    TIniFile source(sourceName);
    TStringList sections;
    TStringList lines;
    source.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
      const std::string withBlanks = Replace(sections[i], "_", " ");
      // The source's own counter must not overwrite the one in this file, which decides what
      // statements still run.
      if (LowerCase(Trim(withBlanks)) == LowerCase(SchemaSection)) continue;
      // A source section whose own name holds "_" is read under that name.
      source.ReadSectionValues(sections[i], lines);
      file_.WriteSectionValues(withBlanks, lines);
    }
  }

  TMavrelIniFile& file_;
  const std::string& scriptFile_;
  int lineNumber_;
  TStringList words_;
};

// The number of the last statement applied; -1 when the file has none. A
// counter that is no number raises: running the script again from its first
// statement would undo what the user has changed since.
int ReadStatementCounter(TMavrelIniFile& file, const std::string& scriptFile) {
  if (!file.ValueExists(SchemaSection, CounterKey)) return -1;
  const std::string text = file.ReadString(SchemaSection, CounterKey, "");
  if (const std::optional<int> counter = ParseIniInteger(text)) return *counter;
  throw EIniFileError(FormatText("The value %s of [%s] in %s is \"%s\", not a statement number: no statement of %s "
                                 "runs until it is mended",
                                 CounterKey, SchemaSection, file.FileName().c_str(), text.c_str(),
                                 scriptFile.c_str()));
}

}  // namespace

void ApplyOptionUpgradeScript(TMavrelIniFile& file, const std::string& scriptFile) {
  if (!PathExists(scriptFile)) return;
  const std::vector<std::string> lines = ReadScriptLines(scriptFile);
  // A negative number in the file is treated like a missing counter: both start at 0.
  if (ReadStatementCounter(file, scriptFile) < 0) file.WriteInteger(SchemaSection, CounterKey, 0);

  int statement = 1;
  for (size_t index = 0; index < lines.size(); ++index) {
    const int highest = ReadStatementCounter(file, scriptFile);
    TStringList words = SplitLine(lines[index]);
    // Blank and "rem" lines take no number, so they can be added anywhere without shifting the
    // statements.
    if (words.IsEmpty() || LowerCase(words[0]) == "rem") continue;
    // With a counter of 3, a script of five statements runs only 4 and 5.
    if (statement > highest) {
      ScriptStatement(file, scriptFile, static_cast<int>(index) + 1, std::move(words)).Execute();
      // An exception from Execute skips this write and ends the run, so later statements wait
      // until the failing one succeeds.
      file.WriteInteger(SchemaSection, CounterKey, statement);
    }
    ++statement;
  }
}
