/*
 * Rewrites SQL with named markers into the positional form, recording a name for each "?" it
 * emits. ToPositionalSql first looks at the leading words to decide whether the text is a routine
 * definition, which is returned as it came, or an EXECUTE BLOCK, which is rewritten only up to its
 * body. Otherwise one SqlScanner walks the text from start to end: quotes and comments are copied
 * as blocks, markers are replaced, and everything else passes through. The scanner only measures;
 * its caller has to Advance by the measured length.
 */
#include "ground/db/named_parameters.h"

#include "ground/values/text_basics.h"

namespace db {

namespace {

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$';
}

// Reads the SQL text piece by piece, skipping quotes and comments.
class SqlScanner {
 public:
  explicit SqlScanner(std::string_view sql) : sql_(sql) {}

  bool AtEnd() const { return pos_ >= sql_.size(); }
  size_t Position() const { return pos_; }

  // Length of the quoted text or comment starting here; 0 when none.
  size_t OpaqueLength() const {
    // Reads the current character without a bounds check, so callers test AtEnd() first. At the
    // last character `next` becomes '\0', which starts no comment.
    char c = sql_[pos_];
    char next = pos_ + 1 < sql_.size() ? sql_[pos_ + 1] : '\0';
    if (c == '\'' || c == '"') {
      size_t end = pos_ + 1;
      // A doubled quote does not close the text: 'it''s' is measured as one piece of 7 characters.
      while (end < sql_.size()) {
        if (sql_[end] == c) {
          if (end + 1 < sql_.size() && sql_[end + 1] == c) {
            end += 2;  // doubled quote inside
            continue;
          }
          return end + 1 - pos_;
        }
        ++end;
      }
      // Without a closing quote the rest of the text counts as quoted and no marker in it is
      // replaced.
      return sql_.size() - pos_;
    }
    if (c == '-' && next == '-') {
      // The line break stays outside the comment and is handled as an ordinary character.
      size_t end = sql_.find('\n', pos_);
      return (end == std::string_view::npos ? sql_.size() : end) - pos_;
    }
    if (c == '/' && next == '*') {
      size_t end = sql_.find("*/", pos_ + 2);
      return (end == std::string_view::npos ? sql_.size() : end + 2) - pos_;
    }
    return 0;
  }

  // Answers 0 when the character at `from` cannot start a name, so ":1" is not taken for a marker.
  size_t NameLength(size_t from) const {
    size_t end = from;
    if (end < sql_.size() && IsNameStart(sql_[end])) {
      while (end < sql_.size() && IsNameChar(sql_[end])) ++end;
    }
    return end - from;
  }

  void Advance(size_t n) { pos_ += n; }
  char Current() const { return sql_[pos_]; }
  std::string_view Slice(size_t from, size_t length) const { return sql_.substr(from, length); }

 private:
  std::string_view sql_;
  size_t pos_ = 0;
};

// The first few words of the statement, upper-cased, outside comments.
std::vector<std::string> LeadingWords(std::string_view sql, size_t count) {
  std::vector<std::string> words;
  SqlScanner scan(sql);
  while (!scan.AtEnd() && words.size() < count) {
    if (size_t opaque = scan.OpaqueLength()) {
      if (scan.Current() == '\'' || scan.Current() == '"') break;
      scan.Advance(opaque);
    } else if (size_t name = scan.NameLength(scan.Position())) {
      words.push_back(UpperCase(scan.Slice(scan.Position(), name)));
      scan.Advance(name);
    } else if (scan.Current() == ' ' || scan.Current() == '\t' || scan.Current() == '\r' || scan.Current() == '\n') {
      scan.Advance(1);
    } else {
      break;
    }
  }
  return words;
}

bool IsRoutineDefinition(const std::vector<std::string>& words) {
  size_t i = 0;
  if (i < words.size() && (words[i] == "CREATE" || words[i] == "ALTER" || words[i] == "RECREATE")) {
    ++i;
    if (i + 1 < words.size() && words[i] == "OR" && words[i + 1] == "ALTER") i += 2;
    if (i < words.size()) {
      const std::string& kind = words[i];
      return kind == "PROCEDURE" || kind == "TRIGGER" || kind == "FUNCTION" || kind == "PACKAGE";
    }
  }
  return false;
}

}  // namespace

PositionalSql ToPositionalSql(std::string_view sql) {
  PositionalSql result;
  // Four words cover the longest prefix tested, CREATE OR ALTER PROCEDURE.
  std::vector<std::string> words = LeadingWords(sql, 4);
  if (IsRoutineDefinition(words)) {
    result.sql = std::string(sql);
    return result;
  }
  const bool executeBlock = words.size() >= 2 && words[0] == "EXECUTE" && words[1] == "BLOCK";

  result.sql.reserve(sql.size());
  SqlScanner scan(sql);
  int depth = 0;
  while (!scan.AtEnd()) {
    size_t start = scan.Position();
    if (size_t opaque = scan.OpaqueLength()) {
      result.sql.append(scan.Slice(start, opaque));
      scan.Advance(opaque);
      continue;
    }
    char c = scan.Current();
    // Each occurrence gets its own entry: "A = :id or B = :ID" becomes "A = ? or B = ?" with the
    // names ID, ID.
    if (c == ':' && scan.NameLength(start + 1) > 0) {
      size_t length = scan.NameLength(start + 1);
      result.names.push_back(UpperCase(scan.Slice(start + 1, length)));
      result.sql.push_back('?');
      scan.Advance(1 + length);
      continue;
    }
    if (c == '?') {
      result.names.emplace_back();
      result.sql.push_back('?');
      scan.Advance(1);
      continue;
    }
    if (size_t length = scan.NameLength(start)) {
      // Words are compared whole, so BASE does not match, and the depth test passes over an AS
      // inside parentheses, as in CAST(X AS INTEGER).
      if (executeBlock && depth == 0 && SameText(scan.Slice(start, length), "AS")) {
        result.sql.append(sql.substr(start));  // the block's body names its own variables
        return result;
      }
      result.sql.append(scan.Slice(start, length));
      scan.Advance(length);
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    result.sql.push_back(c);
    scan.Advance(1);
  }
  return result;
}

}  // namespace db
