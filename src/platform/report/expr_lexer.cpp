/*
 * Turns code text into a flat list of tokens in one pass from left to right. The first character
 * of a token picks the branch that reads it: letter, digit, quote, bracket or symbol. A branch
 * finds where the token stops, then moves the offset and the line and column together, so a token
 * carries the position of its first character. The list closes with an End token, which the parser
 * uses as its stop mark; bad input raises CodeError instead.
 */
#include "platform/report/expr_lexer.h"

#include <cctype>

#include "ground/values/qor_strings_chars.h"

namespace report {

namespace {

const char* const CodeKeywords[] = {"and",  "or",    "not", "div", "mod",  "if",    "then",
                                    "else", "begin", "end", "var", "true", "false", "null"};

// Takes an unsigned char because std::isalpha is undefined for the negative values a plain char
// can hold.
bool IsIdentStart(unsigned char ch) {
  return std::isalpha(ch) || ch == '_';
}

bool IsIdentChar(unsigned char ch) {
  return std::isalnum(ch) || ch == '_';
}

}  // namespace

std::vector<Token> TokenizeCode(const std::string& text) {
  std::vector<Token> tokens;
  CodePosition at;
  size_t i = 0;
  // The scan moves i only through here, which keeps the offset in step with the line and column.
  auto advance = [&](size_t n) {
    for (size_t k = 0; k < n && i < text.size(); ++k, ++i) {
      if (text[i] == '\n') {
        ++at.line;
        at.column = 1;
      } else {
        ++at.column;
      }
    }
  };
  while (i < text.size()) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '\r' || ch == '\n' || ch == ' ' || ch == '\t') {
      advance(1);
      continue;
    }
    // Tested before the symbols, or "//" would come out as two divisions. The newline stays for
    // the outer loop.
    if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') advance(1);
      continue;
    }
    Token token;
    token.where = at;
    if (IsIdentStart(ch)) {
      size_t end = i;
      while (end < text.size() && IsIdentChar(static_cast<unsigned char>(text[end]))) ++end;
      token.text = text.substr(i, end - i);
      token.kind = TokenKind::Ident;
      std::string lower = LowerCase(token.text);
      // Keywords are stored in lower case so the parser can compare them exactly; other
      // identifiers keep their case.
      for (const char* keyword : CodeKeywords) {
        if (lower == keyword) {
          token.kind = TokenKind::Keyword;
          token.text = lower;
        }
      }
      advance(end - i);
    } else if (std::isdigit(ch)) {
      size_t end = i;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      token.kind = TokenKind::Integer;
      // A digit must follow the point: "1.5" is Money, but "1.x" gives Integer 1, "." and x.
      if (end + 1 < text.size() && text[end] == '.' && std::isdigit(static_cast<unsigned char>(text[end + 1]))) {
        token.kind = TokenKind::Money;
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      }
      // An exponent counts only with a digit in it: "2e3" is Float, while "2e" is Integer 2 and
      // then the name e.
      if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t exp = end + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
        if (exp < text.size() && std::isdigit(static_cast<unsigned char>(text[exp]))) {
          token.kind = TokenKind::Float;
          end = exp;
          while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        }
      }
      token.text = text.substr(i, end - i);
      advance(end - i);
    } else if (ch == '"') {
      token.kind = TokenKind::Text;
      advance(1);
      for (;;) {
        if (i >= text.size() || text[i] == '\n') throw CodeError(token.where, "unterminated text");
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            token.text += '"';
            advance(2);
            continue;
          }
          advance(1);
          break;
        }
        token.text += text[i];
        advance(1);
      }
    } else if (ch == '[') {
      size_t end = text.find(']', i);
      size_t newline = text.find('\n', i);
      // A name must close on its own line. For [Net Sum] at offset 0, end is 8: seven characters
      // are kept and nine skipped.
      if (end == std::string::npos || (newline != std::string::npos && newline < end)) {
        throw CodeError(token.where, "unterminated name in brackets");
      }
      token.kind = TokenKind::BracketName;
      token.text = text.substr(i + 1, end - i - 1);
      if (token.text.empty()) throw CodeError(token.where, "empty name in brackets");
      advance(end + 1 - i);
    } else {
      static const char* const TwoCharSymbols[] = {":=", "<>", "<=", ">="};
      token.kind = TokenKind::Symbol;
      // Pairs go first, so "<=" is not split into "<" and "=". A lone ":" matches neither set and
      // raises.
      for (const char* symbol : TwoCharSymbols) {
        if (text.compare(i, 2, symbol) == 0) token.text = symbol;
      }
      if (token.text.empty()) {
        if (std::string_view("+-*/=<>(),.;").find(static_cast<char>(ch)) == std::string_view::npos) {
          throw CodeError(token.where, std::string("unexpected character '") + static_cast<char>(ch) + "'");
        }
        token.text = std::string(1, static_cast<char>(ch));
      }
      advance(token.text.size());
    }
    tokens.push_back(std::move(token));
  }
  // Added even for empty text, so the list is never empty.
  Token end;
  end.where = at;
  tokens.push_back(end);
  return tokens;
}

}  // namespace report
