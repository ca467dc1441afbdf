#pragma once

#include <string>
#include <vector>

#include "platform/report/expr_ast.h"

namespace report {

enum class TokenKind { Ident, BracketName, Integer, Money, Float, Text, Symbol, Keyword, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // the identifier, the decoded text, the symbol, the lower-case keyword
  CodePosition where;
};

// Splits code into tokens. Texts are "..." with "" for a quote; names in
// brackets keep what is inside; "//" starts a comment to the end of the line.
// Keywords are read case-insensitively. Raises CodeError.
std::vector<Token> TokenizeCode(const std::string& text);

}  // namespace report
