/*
 * Builds expression and statement trees from tokens by recursive descent. Each expression level
 * calls the next tighter one, from "or" down to single values, so precedence lies in the call
 * chain and not in a table. Statements use the same expression methods for their conditions,
 * values and arguments. All methods share one token position: a method starts at the current token
 * and leaves the position just behind what it has read. The first mismatch raises CodeError, and
 * no partial tree is returned.
 */
#include <cerrno>
#include <cstdlib>

#include "platform/report/expr_lexer.h"
#include "platform/report/expr_parser.h"

namespace report {

namespace {

class CodeParser {
 public:
  // The whole text is tokenized before parsing starts, so a bad character late in the code is
  // reported ahead of an earlier grammar error.
  explicit CodeParser(const std::string& text) : tokens_(TokenizeCode(text)) {}

  std::unique_ptr<Expr> ParseWholeExpression() {
    auto e = ParseOr();
    ExpectEnd();
    return e;
  }

  std::vector<std::unique_ptr<Stmt>> ParseWholeStatements() {
    std::vector<std::unique_ptr<Stmt>> list = ParseStatementList();
    ExpectEnd();
    return list;
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }
  // Never moves past the closing End token, so Peek stays in range however often this is called.
  Token Take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  bool IsSymbol(const char* s) const { return Peek().kind == TokenKind::Symbol && Peek().text == s; }
  bool IsKeyword(const char* s) const { return Peek().kind == TokenKind::Keyword && Peek().text == s; }

  // Blames the current token, so call it before taking the one that does not fit.
  [[noreturn]] void Unexpected(const std::string& expected) const {
    const Token& t = Peek();
    std::string found = t.kind == TokenKind::End ? "end of code" : "'" + t.text + "'";
    if (t.kind == TokenKind::Text) found = "text \"" + t.text + "\"";
    throw CodeError(t.where, expected + " expected but " + found + " found");
  }
  void ExpectSymbol(const char* s) {
    if (!IsSymbol(s)) Unexpected(std::string("'") + s + "'");
    Take();
  }
  void ExpectKeyword(const char* s) {
    if (!IsKeyword(s)) Unexpected(std::string("'") + s + "'");
    Take();
  }
  void ExpectEnd() {
    if (Peek().kind != TokenKind::End) Unexpected("end of code");
  }

  static std::unique_ptr<Expr> Node(ExprKind kind, CodePosition where) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->where = where;
    return e;
  }

  std::unique_ptr<Expr> Binary(std::string op, CodePosition where, std::unique_ptr<Expr> a, std::unique_ptr<Expr> b) {
    auto e = Node(ExprKind::Binary, where);
    e->op = std::move(op);
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
  }

  // The loosest level: "a or b and c" becomes a or (b and c), because ParseAnd has already joined
  // b and c.
  std::unique_ptr<Expr> ParseOr() {
    auto left = ParseAnd();
    while (IsKeyword("or")) {
      CodePosition where = Take().where;
      left = Binary("or", where, std::move(left), ParseAnd());
    }
    return left;
  }

  std::unique_ptr<Expr> ParseAnd() {
    auto left = ParseNot();
    while (IsKeyword("and")) {
      CodePosition where = Take().where;
      left = Binary("and", where, std::move(left), ParseNot());
    }
    return left;
  }

  // Sits above comparison, so "not a = b" means not (a = b). Calling itself allows "not not a".
  std::unique_ptr<Expr> ParseNot() {
    if (IsKeyword("not")) {
      auto e = Node(ExprKind::Unary, Take().where);
      e->op = "not";
      e->args.push_back(ParseNot());
      return e;
    }
    return ParseComparison();
  }

  // Takes one comparison at most and does not loop: in "a < b < c" the second "<" is left over and
  // the caller rejects it. Parentheses are needed to compare a result again.
  std::unique_ptr<Expr> ParseComparison() {
    auto left = ParseAdditive();
    static const char* const Ops[] = {"=", "<>", "<", "<=", ">", ">="};
    for (const char* op : Ops) {
      if (IsSymbol(op)) {
        CodePosition where = Take().where;
        return Binary(op, where, std::move(left), ParseAdditive());
      }
    }
    return left;
  }

  // The loop makes the tree lean left: 10 - 4 - 3 is (10 - 4) - 3 = 3, where recursion on the
  // right side would give 9.
  std::unique_ptr<Expr> ParseAdditive() {
    auto left = ParseMultiplicative();
    while (IsSymbol("+") || IsSymbol("-")) {
      Token op = Take();
      left = Binary(op.text, op.where, std::move(left), ParseMultiplicative());
    }
    return left;
  }

  std::unique_ptr<Expr> ParseMultiplicative() {
    auto left = ParseUnary();
    while (IsSymbol("*") || IsSymbol("/") || IsKeyword("div") || IsKeyword("mod")) {
      Token op = Take();
      left = Binary(op.text, op.where, std::move(left), ParseUnary());
    }
    return left;
  }

  // A sign binds tighter than "*" but looser than ".": "-a.b * c" negates a.b, then multiplies.
  std::unique_ptr<Expr> ParseUnary() {
    if (IsSymbol("-") || IsSymbol("+")) {
      Token op = Take();
      auto e = Node(ExprKind::Unary, op.where);
      e->op = op.text;
      e->args.push_back(ParseUnary());
      return e;
    }
    return ParsePostfix();
  }

  // Wraps what has been read so far in a new node on each round: in a.b.c the outer node is Member
  // c, its only argument is Member b, and that one holds Name a.
  std::unique_ptr<Expr> ParsePostfix() {
    auto e = ParsePrimary();
    for (;;) {
      if (IsSymbol(".")) {
        Take();
        if (Peek().kind != TokenKind::Ident && Peek().kind != TokenKind::BracketName) Unexpected("a name");
        Token member = Take();
        auto m = Node(ExprKind::Member, member.where);
        m->name = member.text;
        m->args.push_back(std::move(e));
        e = std::move(m);
      } else if (IsSymbol("(")) {
        // Only a name can be called, so a.b(1) and f(1)(2) both raise here.
        if (e->kind != ExprKind::Name) Unexpected("an operator");
        Take();
        auto call = Node(ExprKind::Call, e->where);
        call->name = e->name;
        // An empty argument list is handled apart because ParseOr insists on a value; for the same
        // reason "f(1,)" raises.
        if (!IsSymbol(")")) {
          for (;;) {
            call->args.push_back(ParseOr());
            if (!IsSymbol(",")) break;
            Take();
          }
        }
        ExpectSymbol(")");
        e = std::move(call);
      } else {
        return e;
      }
    }
  }

  std::unique_ptr<Expr> ParsePrimary() {
    const Token& t = Peek();
    switch (t.kind) {
      case TokenKind::Ident:
      case TokenKind::BracketName: {
        auto e = Node(ExprKind::Name, t.where);
        e->name = Take().text;
        return e;
      }
      case TokenKind::Integer: {
        auto e = Node(ExprKind::Literal, t.where);
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good number. The token holds digits only; a sign is a separate Unary node.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(t.text.c_str(), &end, 10);
        if (errno == ERANGE) throw CodeError(t.where, "integer " + t.text + " is too large");
        e->literal = Value::Integer(v);
        Take();
        return e;
      }
      case TokenKind::Money: {
        auto e = Node(ExprKind::Literal, t.where);
        auto money = Currency::TryParse(t.text);
        if (!money) throw CodeError(t.where, "money " + t.text + " has more than 4 decimals or is too large");
        e->literal = Value::Money(*money);
        Take();
        return e;
      }
      case TokenKind::Float: {
        auto e = Node(ExprKind::Literal, t.where);
        e->literal = Value::Float(std::strtod(t.text.c_str(), nullptr));
        Take();
        return e;
      }
      case TokenKind::Text: {
        auto e = Node(ExprKind::Literal, t.where);
        e->literal = Value::Text(Take().text);
        return e;
      }
      case TokenKind::Keyword:
        if (t.text == "true" || t.text == "false" || t.text == "null") {
          auto e = Node(ExprKind::Literal, t.where);
          // For null the literal keeps the value a new node starts with.
          if (t.text != "null") e->literal = Value::Boolean(t.text == "true");
          Take();
          return e;
        }
        break;
      case TokenKind::Symbol:
        if (t.text == "(") {
          Take();
          // Parentheses get no node of their own; they show only in the shape of the tree.
          auto e = ParseOr();
          ExpectSymbol(")");
          return e;
        }
        break;
      default:
        break;
    }
    Unexpected("a value");
  }

  // Stops in front of "end" without taking it: a block takes it itself, and at the top level
  // ExpectEnd rejects a stray one. The last statement may lack its ";" and several in a row count
  // as one, but a leading ";" raises.
  std::vector<std::unique_ptr<Stmt>> ParseStatementList() {
    std::vector<std::unique_ptr<Stmt>> list;
    while (Peek().kind != TokenKind::End && !IsKeyword("end")) {
      list.push_back(ParseStatement());
      if (IsSymbol(";")) {
        while (IsSymbol(";")) Take();
      } else if (Peek().kind != TokenKind::End && !IsKeyword("end")) {
        Unexpected("';'");
      }
    }
    return list;
  }

  std::unique_ptr<Stmt> ParseStatement() {
    auto s = std::make_unique<Stmt>();
    s->where = Peek().where;
    if (IsKeyword("var")) {
      Take();
      if (Peek().kind != TokenKind::Ident) Unexpected("a name");
      s->kind = StmtKind::Var;
      s->name = Take().text;
      ExpectSymbol(":=");
      s->value = ParseOr();
    } else if (IsKeyword("begin")) {
      Take();
      s->kind = StmtKind::Block;
      s->body = ParseStatementList();
      ExpectKeyword("end");
    } else if (IsKeyword("if")) {
      Take();
      s->kind = StmtKind::If;
      s->value = ParseOr();
      ExpectKeyword("then");
      s->body.push_back(ParseStatement());
      // The ";" is dropped only when "else" follows; otherwise ParseStatementList needs it as
      // separator. Looking one token ahead stays in range, since the current token is ";" and End
      // comes last.
      if (IsSymbol(";") && tokens_[pos_ + 1].kind == TokenKind::Keyword && tokens_[pos_ + 1].text == "else") Take();
      // With nested ifs the inner one looks for "else" first, so it belongs to the nearest "if".
      if (IsKeyword("else")) {
        Take();
        s->elseBody.push_back(ParseStatement());
      }
    } else {
      // Read as postfix, not as a full expression, so an operator cannot be part of a target. What
      // comes back must be assigned to or be a call; a bare value such as "a" raises.
      auto e = ParsePostfix();
      if (IsSymbol(":=")) {
        if (e->kind != ExprKind::Name && e->kind != ExprKind::Member) {
          throw CodeError(e->where, "only a name or a property can be assigned");
        }
        Take();
        s->kind = StmtKind::Assign;
        s->target = std::move(e);
        s->value = ParseOr();
      } else if (e->kind == ExprKind::Call) {
        s->kind = StmtKind::Call;
        s->value = std::move(e);
      } else {
        Unexpected("':='");
      }
    }
    return s;
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
};

// Parents come before their arguments: for "a + b" f sees the Binary node, then a, then b.
void VisitExpr(const Expr& e, const std::function<void(const Expr&)>& f) {
  f(e);
  for (const auto& a : e.args) VisitExpr(*a, f);
}

// A "var" name is a plain string and not an Expr, so f sees only its value. Blocks have neither
// target nor value, hence the null checks.
void VisitStmts(const std::vector<std::unique_ptr<Stmt>>& list, const std::function<void(const Expr&)>& f) {
  for (const auto& s : list) {
    if (s->target) VisitExpr(*s->target, f);
    if (s->value) VisitExpr(*s->value, f);
    VisitStmts(s->body, f);
    VisitStmts(s->elseBody, f);
  }
}

}  // namespace

// Nodes own copies of their token text, so the unit outlives the temporary parser. Empty text
// raises, as a value is required.
std::shared_ptr<CodeUnit> ParseExpression(const std::string& text) {
  auto unit = std::make_shared<CodeUnit>();
  unit->expression = CodeParser(text).ParseWholeExpression();
  return unit;
}

// Empty text is accepted here and gives a unit with no statements.
std::shared_ptr<CodeUnit> ParseStatements(const std::string& text) {
  auto unit = std::make_shared<CodeUnit>();
  unit->statements = CodeParser(text).ParseWholeStatements();
  return unit;
}

// A unit from either parse function has only one of the two parts filled; the other adds no calls.
void VisitExpressions(const CodeUnit& unit, const std::function<void(const Expr&)>& f) {
  if (unit.expression) VisitExpr(*unit.expression, f);
  VisitStmts(unit.statements, f);
}

}  // namespace report
