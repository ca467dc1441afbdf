#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/report/expr_ast.h"
#include "platform/report/function_registry.h"

namespace report {

class PipelineSet;
class ScriptHost;

// A fault found when code is bound or run, naming the component and the
// event (or property) it belongs to: "ReceiptFoot.BeforePrint, line 2,
// column 7: division by zero".
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& where, CodePosition position, const std::string& problem);
  const std::string& Where() const { return where_; }
  CodePosition Position() const { return position_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string where_;
  CodePosition position_;
  std::string problem_;
};

// What names in code may stand for when a run binds its code.
struct BindScope {
  PipelineSet* pipelines = nullptr;
  ScriptHost* host = nullptr;
  const FunctionRegistry* functions = nullptr;
};

// The result type of a binary operator ("+", "div", "<>", ...) on two
// types; raises std::invalid_argument naming the mismatch. Shared by the
// binder and by values whose type is known only when they are read.
ValueType BinaryResultType(const std::string& op, ValueType a, ValueType b);
// Applies an arithmetic or comparison operator (not "and"/"or").
Value ApplyBinary(const std::string& op, const Value& a, const Value& b);

// Code bound for one run: every name, argument count and type is checked
// by the constructor, before anything prints.
class BoundCode {
 public:
  // `where` names the component and event or property ("Detail.PrintWhen").
  // Raises ScriptError.
  BoundCode(std::shared_ptr<const CodeUnit> code, std::string where, const BindScope& scope);
  ~BoundCode();

  // The value of an expression; Null prints empty.
  Value evaluate(CallContext& context);
  // An expression as a condition: Null is false.
  bool condition(CallContext& context);
  // Runs event code.
  void execute(CallContext& context);
  // The static type of an expression (Null when it is known only at run time).
  ValueType type() const;
  const std::string& where() const { return where_; }

 private:
  struct Impl;
  std::shared_ptr<const CodeUnit> code_;
  std::string where_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace report
