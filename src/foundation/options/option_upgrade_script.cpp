/*
 * Upgrades an option file by running the statements of a text script, each at most once if it
 * succeeds. Statements are numbered by their order in the script, and the number of the last one
 * done is kept in the option file itself. A later run skips up to that number, so new statements
 * belong at the end of the script. Each line becomes words, the first being a verb that edits the
 * file or imports values from the option file of another product and revision.
 */
#include "foundation/options/option_upgrade_script.h"

#include <fstream>
#include <optional>
#include <vector>

#include "foundation/files/file_names.h"
#include "foundation/files/file_system.h"
#include "foundation/files/text_helpers.h"
#include "foundation/options/ini_errors.h"
#include "foundation/options/mavrel_ini_file.h"
#include "foundation/options/option_file_places.h"
#include "foundation/options/option_files.h"

using foundation_text::FormatText;
using foundation_text::LowerCase;
using foundation_text::ReplaceChar;

namespace {

constexpr const char* SchemaSection = TMavrelIniFile::SchemaManagerSection;
constexpr const char* CounterKey = TMavrelIniFile::HighestStatementKey;

// Section and optional ident of a word, split at its first ".".
struct Address {
  std::string section;
  std::optional<std::string> ident;
};

// "Main.Window.Top" gives section "Main" and ident "Window.Top". Without a dot the ident is
// absent, which the verbs take as the whole section or handle specially.
Address SplitAddress(const std::string& word) {
  const size_t dot = word.find('.');
  if (dot == std::string::npos) return {word, std::nullopt};
  return {word.substr(0, dot), word.substr(dot + 1)};
}

// Splitting comes before the replacement, so "_" is how a script writes a blank inside a word:
// "My_Section.Key" stays one word and becomes "My Section.Key".
std::vector<std::string> SplitLine(const std::string& line) {
  auto words = foundation_text::Split(line, " ");
  for (auto& word : words) word = ReplaceChar(word, '_', ' ');
  return words;
}

std::vector<std::string> ReadScriptLines(const std::string& scriptFile) {
  std::ifstream file(scriptFile, std::ios::binary);
  if (!file) throw EIniFileError(FormatText("Unable to read %s", scriptFile.c_str()));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    // Binary mode can leave the "\r" of Windows line ends in the text; left there, it would become
    // part of the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string WithoutHashes(const std::string& text) {
  return foundation_text::ReplaceAll(text, "#", "");
}

// Splits at the first "=", so the value may hold more of them. A line without one is all name,
// with an empty value.
std::pair<std::string, std::string> SplitValueLine(const std::string& line) {
  const size_t equals = line.find('=');
  return {line.substr(0, equals), equals == std::string::npos ? std::string() : line.substr(equals + 1)};
}

// One script line, ready to run. It keeps references to the option file and the script name, so
// both must outlive it, and it needs at least one word, the verb.
class ScriptStatement {
 public:
  ScriptStatement(TMavrelIniFile& file, const std::string& scriptFile, int lineNumber, std::vector<std::string> words)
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
      // The copy must come first, since it reads what the delete removes.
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
  // Index 0 is the verb, so arguments start at 1. A missing one throws before the statement is
  // counted as done.
  const std::string& Argument(size_t index) const {
    if (index >= words_.size()) MissingArgument();
    return words_[index];
  }

  [[noreturn]] void MissingArgument() const {
    throw EIniFileError(FormatText("Missing argument for verb (%s) in %s on line %d", words_[0].c_str(),
                                   scriptFile_.c_str(), lineNumber_));
  }

  // The words after the target are joined by blanks: "assign Main.Title Hello big_world" stores
  // "Hello big world". With no such words the value is empty. A target without an ident does
  // nothing.
  void Assign() {
    const Address target = SplitAddress(Argument(1));
    if (!target.ident) return;
    // Argument(1) has already proved that there are two words, so this start is within range.
    std::vector<std::string> value(words_.begin() + 2, words_.end());
    file_.WriteString(target.section, *target.ident, foundation_text::Join(value, " "));
  }

  void Copy() {
    const Address from = SplitAddress(Argument(1));
    const std::string& to = Argument(2);
    // Copying a whole section adds to the target: keys found only there stay. The second argument
    // is taken entire as the section name, even if it holds a dot.
    if (!from.ident) {
      for (const auto& key : file_.ReadSection(from.section)) {
        file_.WriteString(to, key, file_.ReadString(from.section, key, ""));
      }
      return;
    }
    const Address target = SplitAddress(to);
    // Without a target ident the source's is kept, so "copy A.x B" writes x in section B. A
    // missing source value is written as empty text.
    file_.WriteString(target.section, target.ident.value_or(*from.ident),
                      file_.ReadString(from.section, *from.ident, ""));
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
  std::vector<std::string> ImportParts() const {
    auto parts = foundation_text::Split(ReplaceChar(Argument(1), ' ', '_'), ".");
    if (parts.size() < 2) MissingArgument();
    return parts;
  }

  // For product "Prod" and revision "12" this gives "Prod12.ini" in the application's options
  // folder when the option file itself lies there, and otherwise "Prod/12/Prod.ini" under the user
  // folder.
  std::string SourceFileName(const std::string& product, const std::string& revision) const {
    std::string appFolder = AppOptionsFolder;
    std::string ownFolder = ExtractFilePath(file_.FileName());
    if (!appFolder.empty()) {
      EnsurePathForwardslash(appFolder);
      EnsurePathForwardslash(ownFolder);
      if (LowerCase(appFolder) == LowerCase(ownFolder)) return appFolder + product + revision + ".ini";
    }
    return DefaultUserFolder() + product + "/" + revision + "/" + product + ".ini";
  }

  // The word reads product.revision.section, with an optional ident. Any other number of parts, or
  // a source file that does not exist, ends the import without an error; the statement then counts
  // as done and is not tried again.
  void Import() {
    const auto parts = ImportParts();
    if (parts.size() != 3 && parts.size() != 4) return;
    const std::string sourceName = SourceFileName(parts[0], parts[1]);
    if (!PathExists(sourceName)) return;
    TIniFile source(sourceName);
    const std::string section = ReplaceChar(parts[2], '_', ' ');

    // Without "#" the whole section is replaced. The name is tried with blanks first; if that
    // section has no keys, the spelling with "_" is used for both reading and writing.
    if (parts.size() == 3 && parts[2].find('#') == std::string::npos) {
      if (!source.ReadSection(section).empty()) {
        file_.WriteSectionValues(section, source.ReadSectionValues(section));
      } else {
        file_.WriteSectionValues(parts[2], source.ReadSectionValues(parts[2]));
      }
    } else if (parts.size() == 3) {
      // A "#" makes the rest a pattern that may stand anywhere in the section name, with regard to
      // case: "Win#" also picks "Main Window". Values are written one by one, so other keys in the
      // target stay.
      const std::string pattern = WithoutHashes(parts[2]);
      for (const auto& name : source.ReadSections()) {
        if (name.find(pattern) == std::string::npos) continue;
        for (const auto& line : source.ReadSectionValues(name)) {
          const auto [key, value] = SplitValueLine(line);
          file_.WriteString(name, key, value);
        }
      }
    } else if (parts[3].find('#') == std::string::npos) {
      // The ident keeps its "_", while the section name has blanks instead.
      file_.WriteString(section, parts[3], source.ReadString(section, parts[3], ""));
    } else {
      const std::string pattern = WithoutHashes(parts[3]);
      for (const auto& line : source.ReadSectionValues(section)) {
        // The pattern is sought in the whole line, so text in the value can match as well as the
        // name.
        if (line.find(pattern) == std::string::npos) continue;
        const auto [key, value] = SplitValueLine(line);
        file_.WriteString(section, key, value);
      }
    }
  }

  void ImportAll() {
    const auto parts = ImportParts();
    const std::string sourceName = SourceFileName(parts[0], parts[1]);
    if (!PathExists(sourceName)) return;
    TIniFile source(sourceName);
    for (const auto& name : source.ReadSections()) {
      const std::string withBlanks = ReplaceChar(name, '_', ' ');
      // Importing this section would replace the file's own statement counter with the source's.
      if (LowerCase(foundation_text::Trim(withBlanks)) == LowerCase(SchemaSection)) continue;
      // A source section whose own name holds "_" is read under that name.
      file_.WriteSectionValues(withBlanks, source.ReadSectionValues(name));
    }
  }

  TMavrelIniFile& file_;
  const std::string& scriptFile_;
  int lineNumber_;
  std::vector<std::string> words_;
};

}  // namespace

void ApplyOptionUpgradeScript(TMavrelIniFile& file, const std::string& scriptFile) {
  if (!PathExists(scriptFile)) return;
  const std::vector<std::string> lines = ReadScriptLines(scriptFile);
  // A file without a counter, or with a negative one, starts at 0, so every statement runs.
  if (file.ReadInteger(SchemaSection, CounterKey, -1) < 0) file.WriteInteger(SchemaSection, CounterKey, 0);

  int statement = 1;
  for (size_t index = 0; index < lines.size(); ++index) {
    const int highest = file.ReadInteger(SchemaSection, CounterKey, 0);
    std::vector<std::string> words = SplitLine(lines[index]);
    // Blank and "rem" lines get no number, so they can be added without shifting the statements.
    if (words.empty() || LowerCase(words[0]) == "rem") continue;
    // With a counter of 3 and five statements, only 4 and 5 run.
    if (statement > highest) {
      // Error messages need the line's place in the script, which differs from the statement
      // number once blank or "rem" lines occur.
      ScriptStatement(file, scriptFile, static_cast<int>(index) + 1, std::move(words)).Execute();
      // Stored after each statement, not once at the end: if statement 5 throws, the counter stays
      // at 4 and the next run starts with 5 again.
      file.WriteInteger(SchemaSection, CounterKey, statement);
    }
    ++statement;
  }
}
