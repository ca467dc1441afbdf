#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/report/value.h"

namespace report {

// A place in a piece of code, both counted from 1.
struct CodePosition {
  int line = 1;
  int column = 1;
};

// A fault in code, at its place in the code text.
class CodeError : public std::runtime_error {
 public:
  CodeError(CodePosition where, const std::string& problem)
      : std::runtime_error(problem), where_(where), problem_(problem) {}
  CodePosition Where() const { return where_; }
  const std::string& Problem() const { return problem_; }

 private:
  CodePosition where_;
  std::string problem_;
};

enum class ExprKind { Literal, Name, Member, Call, Unary, Binary };

struct BoundRef;  // what a name stands for once a run binds it (expr_eval)

struct Expr {
  ExprKind kind = ExprKind::Literal;
  CodePosition where;
  Value literal;                            // Literal
  std::string name;                         // Name, Member (the member), Call (the function)
  std::string op;                           // Unary and Binary: "+", "div", "and", "<>", "not", ...
  std::vector<std::unique_ptr<Expr>> args;  // operands; a Member's base; a Call's arguments
  // Filled by binding: the static type and what a name or member stands for.
  mutable ValueType type = ValueType::Null;
  mutable bool anyType = false;  // known only when it runs
  mutable std::shared_ptr<BoundRef> bound;
};

enum class StmtKind { Var, Assign, Call, If, Block };

struct Stmt {
  StmtKind kind = StmtKind::Block;
  CodePosition where;
  std::string name;                             // Var: the local's name
  std::unique_ptr<Expr> target;                 // Assign
  std::unique_ptr<Expr> value;                  // Var, Assign, Call (the call), If (the condition)
  std::vector<std::unique_ptr<Stmt>> body;      // Block; If: the then part (one statement)
  std::vector<std::unique_ptr<Stmt>> elseBody;  // If: the else part, when there is one
};

// Parsed code: either one expression or a list of statements (event code).
struct CodeUnit {
  std::unique_ptr<Expr> expression;
  std::vector<std::unique_ptr<Stmt>> statements;
  bool IsExpression() const { return expression != nullptr; }
};

}  // namespace report
