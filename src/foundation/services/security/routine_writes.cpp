#include "foundation/services/security/routine_writes.h"

#include <cctype>

namespace {

struct TToken {
  std::string Text;  // identifiers upper-cased (quoted ones as written), symbols as they are
  bool Word = false;
};

bool IsWordStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsWordPart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

// The words, symbols, numbers and string literals (with their opening
// quote) of a PSQL text; comments left out.
std::vector<TToken> Tokens(const std::string& text) {
  std::vector<TToken> tokens;
  const size_t size = text.size();
  size_t at = 0;
  while (at < size) {
    const char c = text[at];
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      ++at;
    } else if (c == '-' && at + 1 < size && text[at + 1] == '-') {
      at = text.find('\n', at);
      if (at == std::string::npos) at = size;
    } else if (c == '/' && at + 1 < size && text[at + 1] == '*') {
      at = text.find("*/", at + 2);
      at = at == std::string::npos ? size : at + 2;
    } else if ((c == 'q' || c == 'Q') && at + 2 < size && text[at + 1] == '\'') {
      // Q'<x>...<y>': the text ends at the closing delimiter before a quote.
      const char open = text[at + 2];
      const char close = open == '(' ? ')' : open == '{' ? '}' : open == '[' ? ']' : open == '<' ? '>' : open;
      at = text.find(std::string(1, close) + "'", at + 3);
      at = at == std::string::npos ? size : at + 2;
    } else if (c == '\'') {
      std::string literal = "'";
      ++at;
      while (at < size) {
        if (text[at] == '\'' && at + 1 < size && text[at + 1] == '\'') {
          literal += '\'';
          at += 2;
        } else if (text[at] == '\'') {
          ++at;
          break;
        } else {
          literal += text[at++];
        }
      }
      tokens.push_back({literal, false});
    } else if (c == '"') {
      std::string name;
      ++at;
      while (at < size) {
        if (text[at] == '"' && at + 1 < size && text[at + 1] == '"') {
          name += '"';
          at += 2;
        } else if (text[at] == '"') {
          ++at;
          break;
        } else {
          name += text[at++];
        }
      }
      tokens.push_back({name, true});
    } else if (IsWordStart(c)) {
      std::string word;
      while (at < size && IsWordPart(text[at]))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[at++])));
      tokens.push_back({word, true});
    } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      std::string number;
      while (at < size && (std::isalnum(static_cast<unsigned char>(text[at])) != 0 || text[at] == '.'))
        number += text[at++];
      tokens.push_back({number, false});
    } else {
      tokens.push_back({std::string(1, c), false});
      ++at;
    }
  }
  return tokens;
}

// One routine's own words: a procedure or function of its own, or one of a
// package's (its local routines included).
struct TUnit {
  std::string Name;     // "ROUTINE" or "PACKAGE.ROUTINE"
  std::string Package;  // empty for a routine of its own
  std::string Granted;  // whose own privileges it acts with
  std::vector<TToken> Words;
};

// The routines of a package body: each starts with PROCEDURE or FUNCTION
// at the body's own level (a local one is declared with DECLARE).
std::vector<TUnit> PackageUnits(const TStoredRoutine& package) {
  std::vector<TUnit> units;
  const std::vector<TToken> tokens = Tokens(package.Source);
  int depth = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TToken& token = tokens[i];
    if (token.Word && (token.Text == "BEGIN" || token.Text == "CASE")) ++depth;
    if (token.Word && token.Text == "END") --depth;
    const bool declared = i > 0 && tokens[i - 1].Word && tokens[i - 1].Text == "DECLARE";
    if (depth <= 1 && token.Word && (token.Text == "PROCEDURE" || token.Text == "FUNCTION") && !declared &&
        i + 1 < tokens.size() && tokens[i + 1].Word) {
      units.push_back({package.Name + "." + tokens[i + 1].Text, package.Name, package.Name, {}});
      ++i;
      continue;
    }
    if (!units.empty()) units.back().Words.push_back(token);
  }
  return units;
}

bool Is(const std::vector<TToken>& words, size_t at, const char* text) {
  return at < words.size() && words[at].Word && words[at].Text == text;
}

bool IsSymbol(const std::vector<TToken>& words, size_t at, const char* text) {
  return at < words.size() && !words[at].Word && words[at].Text == text;
}

// What one unit does itself: whether it changes data without a privilege of
// its own, and the routines it calls.
struct TUnitFacts {
  bool Writes = false;
  std::set<std::string> Calls;
};

// Whether the dynamic statement at Words[At] (just after EXECUTE STATEMENT)
// is a query: its text starts with a literal that starts with SELECT.
bool DynamicQuery(const std::vector<TToken>& words, size_t at) {
  if (IsSymbol(words, at, "(")) ++at;
  if (at >= words.size() || words[at].Word || words[at].Text.empty() || words[at].Text[0] != '\'') return false;
  std::string text = words[at].Text.substr(1);
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  text = text.substr(first, 7);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text == "SELECT " || text == "SELECT\t" || text == "SELECT\n" || text == "SELECT\r";
}

// Whether the dynamic statement at Words[At] acts with more than the
// caller's own privileges: with the routine's (WITH CALLER PRIVILEGES) or
// on another database (ON EXTERNAL), before the statement's end.
bool ActsForTheRoutine(const std::vector<TToken>& words, size_t at) {
  int depth = 0;
  for (; at < words.size(); ++at) {
    if (IsSymbol(words, at, "(")) ++depth;
    if (IsSymbol(words, at, ")")) --depth;
    if (depth == 0 && (IsSymbol(words, at, ";") || Is(words, at, "DO"))) return false;
    if (depth == 0 && ((Is(words, at, "CALLER") && Is(words, at + 1, "PRIVILEGES")) ||
                       (Is(words, at, "ON") && Is(words, at + 1, "EXTERNAL"))))
      return true;
  }
  return false;
}

class TClassifier {
 public:
  TClassifier(const std::vector<TStoredRoutine>& routines, const TWriteAllowances& allowances)
      : FAllowances(allowances) {
    for (const TStoredRoutine& routine : routines) {
      if (routine.Kind == 'K') {
        FPackageRoutines[routine.Name];
        for (TUnit& unit : PackageUnits(routine)) {
          FPackageRoutines[routine.Name].insert(unit.Name.substr(routine.Name.size() + 1));
          FUnits.push_back(std::move(unit));
        }
      } else {
        FOwnRoutines.insert(routine.Name);
        FUnits.push_back({routine.Name, {}, routine.Name, Tokens(routine.Source)});
      }
    }
  }

  TRoutineWrites Classify() {
    std::map<std::string, TUnitFacts> facts;
    for (const TUnit& unit : FUnits) facts[unit.Name] = Facts(unit);
    std::set<std::string> writing;
    for (const auto& [name, fact] : facts)
      if (fact.Writes) writing.insert(name);
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& [name, fact] : facts) {
        if (writing.count(name) != 0) continue;
        for (const std::string& callee : fact.Calls) {
          if (writing.count(callee) == 0) continue;
          writing.insert(name);
          grew = true;
          break;
        }
      }
    }
    TRoutineWrites result;
    result.Writing = writing;
    for (const TUnit& unit : FUnits)
      if (!unit.Package.empty() && writing.count(unit.Name) != 0) result.Writing.insert(unit.Package);
    // A routine or package that changes nothing but calls a routine of a
    // package that does needs the package of its own.
    for (const TUnit& unit : FUnits) {
      const std::string& holder = unit.Granted;
      if (result.Writing.count(holder) != 0) continue;
      for (const std::string& callee : facts[unit.Name].Calls) {
        const size_t dot = callee.find('.');
        if (dot == std::string::npos) continue;
        const std::string package = callee.substr(0, dot);
        if (package != holder && result.Writing.count(package) != 0) result.PackagesNeeded[holder].insert(package);
      }
    }
    return result;
  }

 private:
  bool Owns(const TUnit& unit, const std::string& object) const {
    const auto own = FAllowances.OwnPrivileges.find(unit.Granted);
    return own != FAllowances.OwnPrivileges.end() && own->second.count(object) != 0;
  }

  // Whether writing Table (inserting only when InsertOnly) changes data.
  bool ChangesData(const TUnit& unit, const std::string& table, bool insertOnly) const {
    if (FAllowances.FreeTables.count(table) != 0) return false;
    if (insertOnly && FAllowances.InsertOnlyTables.count(table) != 0) return false;
    if (FAllowances.KeptTables.count(table) != 0) return true;
    return !Owns(unit, table);
  }

  TUnitFacts Facts(const TUnit& unit) const {
    TUnitFacts facts;
    const std::vector<TToken>& w = unit.Words;
    for (size_t i = 0; i < w.size(); ++i) {
      if (!w[i].Word) continue;
      const std::string& word = w[i].Text;
      const bool qualified = i > 0 && IsSymbol(w, i - 1, ".");
      if (word == "INSERT" && Is(w, i + 1, "INTO") && i + 2 < w.size()) {
        facts.Writes |= ChangesData(unit, w[i + 2].Text, true);
      } else if (word == "UPDATE" && Is(w, i + 1, "OR") && Is(w, i + 2, "INSERT") && Is(w, i + 3, "INTO") &&
                 i + 4 < w.size()) {
        facts.Writes |= ChangesData(unit, w[i + 4].Text, false);
      } else if (word == "UPDATE" && i + 1 < w.size() && w[i + 1].Word && !Is(w, i + 1, "OF") &&
                 (Is(w, i + 2, "SET") || Is(w, i + 3, "SET") || (Is(w, i + 2, "AS") && Is(w, i + 4, "SET")))) {
        facts.Writes |= ChangesData(unit, w[i + 1].Text, false);
      } else if ((word == "DELETE" && Is(w, i + 1, "FROM")) || (word == "MERGE" && Is(w, i + 1, "INTO"))) {
        if (i + 2 < w.size()) facts.Writes |= ChangesData(unit, w[i + 2].Text, false);
      } else if (word == "EXECUTE" && Is(w, i + 1, "STATEMENT")) {
        facts.Writes |= ActsForTheRoutine(w, i + 2) && !DynamicQuery(w, i + 2);
      } else if (word == "GEN_ID" && IsSymbol(w, i + 1, "(") && i + 2 < w.size()) {
        // gen_id(g, 0) only reads.
        const bool reads =
            i + 5 < w.size() && IsSymbol(w, i + 3, ",") && w[i + 4].Text == "0" && IsSymbol(w, i + 5, ")");
        if (!reads) facts.Writes |= !Owns(unit, w[i + 2].Text);
      } else if (word == "NEXT" && Is(w, i + 1, "VALUE") && Is(w, i + 2, "FOR") && i + 3 < w.size()) {
        facts.Writes |= !Owns(unit, w[i + 3].Text);
      } else if (!qualified && FPackageRoutines.count(word) != 0 && IsSymbol(w, i + 1, ".") && i + 2 < w.size()) {
        facts.Calls.insert(word + "." + w[i + 2].Text);
      } else if (!qualified && !unit.Package.empty() && FPackageRoutines.at(unit.Package).count(word) != 0) {
        facts.Calls.insert(unit.Package + "." + word);
      } else if (!qualified && FOwnRoutines.count(word) != 0 && word != unit.Name) {
        facts.Calls.insert(word);
      }
    }
    return facts;
  }

  const TWriteAllowances& FAllowances;
  std::vector<TUnit> FUnits;
  std::set<std::string> FOwnRoutines;
  std::map<std::string, std::set<std::string>> FPackageRoutines;
};

}  // namespace

TRoutineWrites ClassifyRoutines(const std::vector<TStoredRoutine>& routines, const TWriteAllowances& allowances) {
  return TClassifier(routines, allowances).Classify();
}
