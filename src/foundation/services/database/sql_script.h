#pragma once

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The SQL-script format: statements end on a line whose last character is the
// terminator ("#"); a statement whose first line begins with the loop marker
// ("?") is the loop query of the statement after it. Lines are right-trimmed
// and empty lines dropped; the lines of one statement are joined with CRLF.

// One numbered statement: a plain statement, or a loop query with its body.
struct TSqlScriptStatement {
  int Number = 0;     // from 1
  int FirstLine = 0;  // line of the file where the statement (or its loop query) begins
  int LastLine = 0;   // line that holds the statement's terminator
  bool HasLoopQuery = false;
  std::string LoopQuery;
  std::string Body;
};

// The optional last line "--++QORSCMLC+<count>-<check>".
struct TSqlScriptCountTag {
  int Count = 0;
  std::string Check;
};

struct TSqlScript {
  std::string FileName;
  std::vector<TSqlScriptStatement> Statements;
  std::optional<TSqlScriptCountTag> Tag;
};

// A script that cannot be run as written: the message names the file, the
// statement number and the line.
class ESqlScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr char DefaultScriptTerminator = '#';
inline constexpr char DefaultScriptLoopMarker = '?';

// Reads a whole script. Text after the last terminator may only be comment
// lines ("--") and the count tag; anything else, a loop query without a
// statement to run or followed by another loop query, and a statement of
// comment lines only (a comment ending in the terminator) raise
// ESqlScriptError naming the line before any statement could run.
TSqlScript ParseSqlScript(std::istream& input, const std::string& fileName, char terminator = DefaultScriptTerminator,
                          char loopMarker = DefaultScriptLoopMarker);

// Opens and parses FileName; raises EQorFileError "Unable to find \"%s\"" when it is missing.
TSqlScript LoadSqlScript(const std::string& fileName, char terminator = DefaultScriptTerminator,
                         char loopMarker = DefaultScriptLoopMarker);

// Removes trailing blanks and control characters.
std::string TrimScriptLineRight(const std::string& line);
