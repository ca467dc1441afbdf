/*
 * Splits template text into numbered lines and reads the single value of a property line by
 * recursive descent. LexPropValue builds a reader for one line; Read picks the form of the value
 * from its first character, and a list calls Read again for its items. The readers share one
 * position, pos_, and leave it just past what they took. A heredoc also moves the caller's line
 * index, so the caller goes on below the terminator.
 */
#include "platform/report/template_lexer.h"

#include <cctype>

#include "ground/values/text_basics.h"

namespace report {

namespace {

class ValueReader {
 public:
  // Works on the line at index, whose text and number are taken here once; line_ stays on that
  // line even after a heredoc moves index_. The vector must not change while the reader lives, as
  // line_ refers into it.
  ValueReader(const std::vector<TemplateLine>& lines, size_t& index, const std::string& file)
      : lines_(lines), index_(index), file_(file), line_(lines[index].text), number_(lines[index].number) {}

  PropValue ReadWhole(size_t at) {
    pos_ = at;
    PropValue v = Read();
    while (At(' ') || At('\t')) ++pos_;
    if (pos_ != line_.size()) Fail(pos_, "unexpected text after the value");
    return v;
  }

 private:
  [[noreturn]] void Fail(size_t at, const std::string& problem) const {
    throw TemplateError(file_, number_, static_cast<int>(at) + 1, problem);
  }

  bool At(char ch) const { return pos_ < line_.size() && line_[pos_] == ch; }

  PropValue Read() {
    size_t start = pos_;
    PropValue v;
    if (pos_ >= line_.size()) Fail(pos_, "value expected");
    unsigned char ch = static_cast<unsigned char>(line_[pos_]);
    if (ch == '\'' || ch == '#') {
      v = ReadString();
    } else if (ch == '[') {
      v = ReadList();
    } else if (ch == '<' && line_.compare(pos_, 2, "<<") == 0) {
      v = ReadHeredoc();
    } else if (std::isdigit(ch) || ch == '-') {
      v = ReadNumber();
    } else if (std::isalpha(ch) || ch == '_') {
      v = ReadIdent();
    } else {
      Fail(pos_, "value expected");
    }
    if (v.line == 0) v.line = number_;
    v.column = static_cast<int>(start) + 1;
    return v;
  }

  PropValue ReadString() {
    PropValue v = PropValue::String({});
    // Quoted parts and character codes that touch form one string: 'a'#13'b' gives three
    // characters.
    while (At('\'') || At('#')) {
      if (At('#')) {
        size_t start = pos_++;
        int code = 0;
        size_t digits = 0;
        while (pos_ < line_.size() && std::isdigit(static_cast<unsigned char>(line_[pos_]))) {
          code = code * 10 + (line_[pos_++] - '0');
          // Tested after each digit, so #256 fails at its third digit and #0065 at its fourth,
          // long before code could overflow.
          if (++digits > 3 || code > 255) Fail(start, "character code out of range");
        }
        if (digits == 0) Fail(start, "character code expected after '#'");
        v.text += static_cast<char>(code);
        v.charColumns.push_back(static_cast<int>(start) + 1);
        continue;
      }
      size_t open = pos_++;
      for (;;) {
        if (pos_ >= line_.size()) Fail(open, "unterminated string");
        if (line_[pos_] == '\'') {
          // A doubled quote stands for one character, so it gets one column entry, that of the
          // first quote.
          if (pos_ + 1 < line_.size() && line_[pos_ + 1] == '\'') {
            v.text += '\'';
            v.charColumns.push_back(static_cast<int>(pos_) + 1);
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        v.text += line_[pos_];
        v.charColumns.push_back(static_cast<int>(pos_) + 1);
        ++pos_;
      }
    }
    // The extra entry gives a place to an error just past the last character and keeps the list
    // from being empty for ''.
    v.charColumns.push_back(static_cast<int>(pos_));  // the closing quote
    return v;
  }

  PropValue ReadList() {
    size_t open = pos_++;
    PropValue v = PropValue::List({});
    while (At(' ')) ++pos_;
    if (At(']')) {
      ++pos_;
      return v;
    }
    // A comma must be followed by a value: [] is accepted above, while [1,] fails in Read.
    for (;;) {
      if (At('<')) Fail(pos_, "a heredoc cannot be a list item");
      v.items.push_back(Read());
      while (At(' ')) ++pos_;
      if (At(']')) {
        ++pos_;
        return v;
      }
      if (!At(','))
        Fail(pos_ < line_.size() ? pos_ : open, pos_ < line_.size() ? "',' or ']' expected" : "unterminated list");
      ++pos_;
      while (At(' ')) ++pos_;
    }
  }

  PropValue ReadNumber() {
    size_t start = pos_;
    if (At('-')) ++pos_;
    size_t digits = pos_;
    while (pos_ < line_.size() && std::isdigit(static_cast<unsigned char>(line_[pos_]))) ++pos_;
    if (pos_ == digits) Fail(start, "number expected");
    if (At('.')) {
      size_t point = ++pos_;
      while (pos_ < line_.size() && std::isdigit(static_cast<unsigned char>(line_[pos_]))) ++pos_;
      if (pos_ == point) Fail(start, "digits expected after '.'");
    }
    return PropValue::Number(line_.substr(start, pos_ - start));
  }

  PropValue ReadIdent() {
    size_t start = pos_;
    for (;;) {
      while (pos_ < line_.size() && (std::isalnum(static_cast<unsigned char>(line_[pos_])) || line_[pos_] == '_'))
        ++pos_;
      // A dot joins two words only when a letter or underscore follows, so Detail.BeforePrint is
      // one identifier.
      if (At('.') && pos_ + 1 < line_.size() &&
          (std::isalpha(static_cast<unsigned char>(line_[pos_ + 1])) || line_[pos_ + 1] == '_')) {
        ++pos_;
        continue;
      }
      break;
    }
    std::string word = line_.substr(start, pos_ - start);
    if (SameText(word, "True") || SameText(word, "False")) return PropValue::Boolean(SameText(word, "True"));
    return PropValue::Ident(word);
  }

  PropValue ReadHeredoc() {
    size_t start = pos_;
    pos_ += 2;
    std::string term = Trim(line_.substr(pos_));
    if (term.empty() || term.find_first_of(" '\t") != std::string::npos)
      Fail(start, "heredoc terminator expected after '<<'");
    pos_ = line_.size();
    PropValue v = PropValue::Heredoc({}, term);
    v.line = number_;
    bool first = true;
    for (size_t i = index_ + 1;; ++i) {
      if (i >= lines_.size()) {
        throw TemplateError(file_, number_, static_cast<int>(start) + 1,
                            "unterminated heredoc, '" + term + "' expected");
      }
      if (Trim(lines_[i].text) == term) {
        index_ = i;
        return v;
      }
      // Tested by a flag and not by empty text, so that a blank first line keeps its line break: a
      // blank line and then 'a' give a break followed by a.
      if (!first) v.text += '\n';
      v.text += lines_[i].text;
      first = false;
    }
  }

  const std::vector<TemplateLine>& lines_;
  size_t& index_;
  const std::string& file_;
  const std::string& line_;
  int number_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<TemplateLine> SplitTemplateLines(std::string_view text) {
  std::vector<TemplateLine> lines;
  size_t start = 0;
  int number = 1;
  // A line end at the very end of the text opens no further line, and an empty text gives no
  // lines.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Numbers run from 1 without gaps, so line n stands at position n - 1; the parser's group band
    // check relies on this.
    lines.push_back({number++, std::string(line)});
    start = end + 1;
  }
  return lines;
}

PropValue LexPropValue(const std::vector<TemplateLine>& lines, size_t& index, int column, const std::string& file) {
  return ValueReader(lines, index, file).ReadWhole(static_cast<size_t>(column - 1));
}

}  // namespace report
