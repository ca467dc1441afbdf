#pragma once

#include <string>

class TMavrelIniFile;

// Brings an option file up to date from an upgrade script (".ism").
//
// Each line is one statement, except blank lines and lines whose first word
// is "rem". Words are separated by blanks (a double-quoted word may hold
// blanks) and every "_" in a word stands for a blank. "[INI Schema Manager]
// HighestStatementNumber" in the option file counts the statements already
// applied; only the statements after it run, and the counter is written after
// each one, so a statement that fails runs again at the next start.
//
//   assign Section.Ident value words...   writes the words joined by blanks
//   copy From To                          a whole section, or one key
//   del Section[.Ident]                   erases the section or the key
//   move From To                          copy, then del From
//   import Product.Revision.Section[.Ident]
//   import Product.Revision.#Pattern#     sections whose name holds Pattern
//   import Product.Revision.Section.#Pattern#  lines of the section holding Pattern
//   impall Product.Revision               every section but the counter's
//
// "import" and "impall" read the per-revision User file of that product and
// revision, or, for a file in the App folder, AppOptionsFolder + product +
// revision + ".ini"; a missing source does nothing.
//
// A missing script does nothing. An unknown verb raises
// "Unknown verb (%s) in %s on line %d"; a statement without the arguments of
// its verb raises an error naming the script and line.
void ApplyOptionUpgradeScript(TMavrelIniFile& file, const std::string& scriptFile);
