#pragma once

#include <map>
#include <string>
#include <vector>

// A trigger the schema's scripts make.
struct TSchemaTrigger {
  // Every body a script gave it, as the engine keeps it (from AS to the
  // end), white space folded as FoldedWhiteSpace does.
  std::vector<std::string> Bodies;
  // The last statement that made it, as CREATE OR ALTER TRIGGER.
  std::string Statement;
  // Its table; empty for a trigger of the database.
  std::string Table;
  // What it fires on (the engine's trigger type) and its position.
  int Type = 0;
  int Position = 0;
};

// The triggers of the schema's scripts by name, in upper case: any other
// trigger of a tax database was planted.
const std::map<std::string, TSchemaTrigger>& SchemaTriggers();

// Text with its white space folded, trimmed: each run of blanks to one line
// break when it holds one, else to one blank.
std::string FoldedWhiteSpace(const std::string& text);
