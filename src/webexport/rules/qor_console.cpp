/*
 * Turns a console program's arguments into a list of options, answers lookups in it, prints the
 * banner and usage line, and passes the log-in to the database. ParseOptions has to fill the list
 * before anything is looked up. A missing option and an empty one look the same to callers: empty
 * text, or 0 as a number.
 */
#include "webexport/rules/qor_console.h"

#include <strings.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/services/files/build_numbers.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/program_info.h"
#include "ground/values/number_texts.h"
#include "ground/db/database.h"

namespace {

void ReadOptionFile(const std::string& fileName, TStringList& options) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw EQorFileError("Unable to read the option file \"" + fileName + "\": " + std::strerror(errno));
  // Cleared only once the file is open, so a name that cannot be opened leaves the list as it was.
  options.Clear();
  std::string line;
  while (std::getline(file, line)) {
    // Binary mode keeps the carriage return of a CRLF line end, which would otherwise become part
    // of the option's value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    options.Add(line);
  }
  // getline stops both at the end of the file and on a read error; only bad() tells them apart.
  if (file.bad()) throw EQorFileError("Unable to read the option file \"" + fileName + "\"");
}

}  // namespace

// Order matters: "a=1 @f b=2" leaves the lines of f and then b=2, with a=1 gone. As lookups take
// the first match, b=2 does not override a b= line in f.
void ParseOptions(const std::vector<std::string>& arguments, TStringList& options) {
  options.Clear();
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    if (argument[0] == '@')
      ReadOptionFile(argument.substr(1), options);
    else
      options.Add(argument);
  }
}

std::string OptionValue(const TStringList& options, const std::string& name) {
  for (int i = 0; i < options.Count(); ++i) {
    const std::string& line = options[i];
    const auto separator = line.find('=');
    // The name has to fill everything before the first "=": asking for "user" passes over
    // "username=x", whose "=" is at 8 and not 4. Later "=" signs belong to the value.
    if (separator == std::string::npos || separator != name.size()) continue;
    if (strncasecmp(line.c_str(), name.c_str(), separator) == 0) return line.substr(separator + 1);
  }
  return {};
}

int OptionInteger(const TStringList& options, const std::string& name) {
  int64_t value = 0;
  // The range is tested before the cast: 3000000000 fits the 64-bit value but not an int, and so
  // counts as 0.
  if (!TryParseInteger(OptionValue(options, name), value) || value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<int>(value);
}

void DisplayProgramCopyright(std::ostream& out) {
  const std::string program = ProgramFileName();
  out << ResourcePropertyValue(program, "FileDescription") << ", Build " << BuildNumber(program) << '\n'
      << ResourcePropertyValue(program, "LegalCopyright") << '\n'
      << '\n';
}

void Usage(std::ostream& out, const std::string& tail) {
  out << "Usage: " << std::filesystem::path(ProgramFileName()).filename().string() << tail << '\n';
}

bool SetDBParams(const TStringList& options, db::Database& database) {
  const std::string name = OptionValue(options, "database");
  if (name.empty()) return false;
  database.SetDatabaseName(name);
  const std::string user = OptionValue(options, "user");
  if (user.empty()) return false;
  const std::string password = OptionValue(options, "password");
  if (password.empty()) return false;
  database.SetParam("user_name", user);
  database.SetParam("password", password);
  return true;
}
