/*
 * Splits an SQL script into numbered statements, each with an optional loop query that supplies
 * the rows its body runs for. LoadSqlScript opens the file and hands the stream to ParseSqlScript,
 * which gathers lines in a pending statement until one ends in the terminator. A finished loop
 * query is held back until its body follows, and the pair becomes one entry. Malformed scripts
 * raise ESqlScriptError with the statement and line, so a caller gets a whole script or none.
 */
#include "foundation/services/database/sql_script.h"

#include <fstream>

#include "foundation/services/database/sql_script_count_tag.h"
#include "foundation/services/files/file_system.h"

namespace {

bool IsCommentLine(const std::string& line) {
  const auto first = line.find_first_not_of(" \t");
  return first != std::string::npos && line.compare(first, 2, "--") == 0;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Accumulates the lines of the statement being read.
struct TPendingStatement {
  std::string Text;
  int FirstLine = 0;
  bool IsLoopQuery = false;
  bool OnlyComments = true;

  bool Empty() const { return Text.empty(); }
  void Clear() { *this = TPendingStatement{}; }
};

}  // namespace

std::string TrimScriptLineRight(const std::string& line) {
  // Control characters go along with blanks, including the carriage return that getline leaves on
  // Windows line ends. The cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as
  // negative and being cut off.
  auto end = line.size();
  while (end > 0 && static_cast<unsigned char>(line[end - 1]) <= ' ') --end;
  return line.substr(0, end);
}

TSqlScript ParseSqlScript(std::istream& input, const std::string& fileName, char terminator, char loopMarker) {
  TSqlScript script;
  script.FileName = fileName;

  TPendingStatement pending;
  TSqlScriptStatement statement;  // holds a complete loop query while its body is read
  bool readingBody = false;
  std::string lastLine;
  int lineNumber = 0;

  std::string raw;
  while (std::getline(input, raw)) {
    ++lineNumber;
    std::string line = TrimScriptLineRight(raw);
    // Blank lines are dropped inside statements too, but they have been counted, so reported line
    // numbers still match the file.
    if (line.empty()) continue;
    lastLine = line;

    if (pending.Empty()) {
      pending.FirstLine = lineNumber;
      if (line.front() == loopMarker && readingBody)
        throw ESqlScriptError("The script " + Quoted(fileName) + " has two loop queries in a row at statement " +
                              std::to_string(script.Statements.size() + 1) + " (line " + std::to_string(lineNumber) +
                              "): a loop query is followed by the statement it runs.");
      // The marker counts just at the very start of a statement's first line. After a comment line
      // the pending text is no longer empty, and the same character is ordinary text.
      if (line.front() == loopMarker) {
        line.erase(0, 1);
        pending.IsLoopQuery = true;
      }
    }
    // The terminator ends a statement only as the last character of a line; one in the middle
    // stays in the text. The test for empty is needed because removing a lone loop marker can
    // leave nothing for back() to read.
    const bool complete = !line.empty() && line.back() == terminator;
    if (complete) line.back() = ' ';
    if (!IsCommentLine(line)) pending.OnlyComments = false;
    if (!pending.Text.empty()) pending.Text += "\r\n";
    pending.Text += line;
    if (!complete) continue;

    // Only bodies are added to the list, so a loop query and its body share a number: after three
    // statements both are number 4.
    const int number = static_cast<int>(script.Statements.size()) + 1;
    if (pending.OnlyComments)
      throw ESqlScriptError("The script " + Quoted(fileName) + " has a statement of comments only at statement " +
                            std::to_string(number) + " (line " + std::to_string(lineNumber) +
                            "): a comment line ends in the terminator \"" + std::string(1, terminator) + "\".");
    if (pending.IsLoopQuery) {
      if (TrimScriptLineRight(pending.Text).find_first_not_of(" \t") == std::string::npos)
        throw ESqlScriptError("The script " + Quoted(fileName) + " has a loop marker without a query at statement " +
                              std::to_string(number) + " (line " + std::to_string(pending.FirstLine) + ").");
      statement = TSqlScriptStatement{};
      statement.HasLoopQuery = true;
      statement.LoopQuery = pending.Text;
      statement.FirstLine = pending.FirstLine;
      readingBody = true;
    } else {
      // After a loop query the entry already holds the query and its first line, and resetting it
      // here would lose both.
      if (!readingBody) {
        statement = TSqlScriptStatement{};
        statement.FirstLine = pending.FirstLine;
      }
      statement.Number = number;
      statement.Body = pending.Text;
      statement.LastLine = lineNumber;
      script.Statements.push_back(statement);
      readingBody = false;
    }
    pending.Clear();
  }
  // A read error also ends the loop, so it is tested first; otherwise it could be reported as a
  // missing terminator.
  if (input.bad()) throw ESqlScriptError("The script " + Quoted(fileName) + " could not be read.");

  const int number = static_cast<int>(script.Statements.size()) + 1;
  // Comments after the last statement are allowed, but they cannot serve as the body that a loop
  // query is waiting for.
  if (readingBody && (pending.Empty() || pending.OnlyComments))
    throw ESqlScriptError("The script " + Quoted(fileName) + " has a loop query at statement " +
                          std::to_string(number) + " (line " + std::to_string(statement.FirstLine) +
                          ") without a statement to run.");
  if (!pending.Empty() && !pending.OnlyComments)
    throw ESqlScriptError("The script " + Quoted(fileName) + " ends in statement " + std::to_string(number) +
                          " (line " + std::to_string(pending.FirstLine) + ") that has no terminator \"" +
                          std::string(1, terminator) + "\".");

  // The tag is sought in the last line that is not blank, taken as it stood before the marker and
  // terminator were removed.
  script.Tag = ParseScriptCountTag(lastLine);
  return script;
}

TSqlScript LoadSqlScript(const std::string& fileName, char terminator, char loopMarker) {
  CheckFileExists(fileName);
  std::ifstream input(fileName, std::ios::binary);
  if (!input) throw ESqlScriptError("The script " + Quoted(fileName) + " could not be opened.");
  return ParseSqlScript(input, fileName, terminator, loopMarker);
}
