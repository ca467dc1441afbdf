#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ground/values/tdatetime.h"
#include "platform/report/value.h"

class IDialogService;

namespace report {

class ScriptHost;

// A declared argument type: a value type, Any, or an object of the report.
enum class ArgType { Text, Integer, Money, Float, Date, Boolean, Any, Report, Band, Pipeline };

struct FunctionParam {
  std::string name;
  ArgType type = ArgType::Any;
  bool isVar = false;
};

// A declaration as templates see it:
//   procedure GetReceiptCheckNbr(TaxReceiptID: Integer; var CheckNbr: Text; var CheckAmount: Money)
//   function Trim(S: Text): Text
struct FunctionSignature {
  std::string name;
  std::vector<FunctionParam> params;
  std::optional<ArgType> result;  // none for a procedure
  std::string text;               // as declared

  size_t requiredArgs() const;  // trailing var arguments may be left out
  bool hasVarParams() const;
};

// Reads a declaration; raises std::invalid_argument. Type names read
// case-insensitively, with the aliases string, currency, double, TDateTime,
// TppReport, TppBand and TppDataPipeline.
FunctionSignature ParseSignature(std::string_view declaration);

// State of one report request that lasts both passes and survives a
// re-filter: the answers to questions asked once.
class RunState {
 public:
  // The remembered value of the key, asking (once) when there is none.
  Value remembered(const std::string& key, const std::function<Value()>& ask);
  void forget(const std::string& key);
  void clear();

 private:
  std::map<std::string, Value> values_;
};

// What a C++ function gets besides its arguments.
struct CallContext {
  ScriptHost* host = nullptr;
  std::string band;  // the band whose event runs
  int pass = 1;      // 1 or 2
  RunState* runState = nullptr;
  IDialogService* dialogs = nullptr;
  std::function<void(const std::string&)> trace;
  TDateTime printDate = 0;  // fixed when the run starts
  // What functions keep for the length of one run (both passes): prepared
  // statements and the like, by a key of their own; freed when the run ends.
  std::map<std::string, std::shared_ptr<void>>* runResources = nullptr;
};

// Arguments in declaration order; a var argument may be replaced.
class CallArgs {
 public:
  explicit CallArgs(std::vector<Value> values) : values_(std::move(values)) {}
  size_t size() const { return values_.size(); }
  const Value& operator[](size_t i) const { return values_.at(i); }
  void setVar(size_t i, Value value) { values_.at(i) = std::move(value); }
  std::vector<Value>& values() { return values_; }

 private:
  std::vector<Value> values_;
};

using NativeFunction = std::function<Value(CallArgs& args, CallContext& context)>;
// Works out a result type from the argument types, for functions whose
// result follows their arguments (IIf, Coalesce, Round); raises
// std::invalid_argument for a mismatch.
using TypeRule = std::function<ValueType(const std::vector<ValueType>& argTypes)>;

struct RegisteredFunction {
  FunctionSignature signature;
  std::string category;
  NativeFunction call;
  TypeRule typeRule;
};

// The functions templates may call, by name (case-insensitive) and category.
class FunctionRegistry {
 public:
  // Raises std::invalid_argument for a bad declaration or a name taken.
  void add(const std::string& name, const std::string& category, const std::string& signature, NativeFunction call,
           TypeRule typeRule = {});
  const RegisteredFunction* find(std::string_view name) const;
  std::vector<std::string> categories() const;
  // The functions of a category in the order they were added.
  std::vector<const RegisteredFunction*> inCategory(std::string_view category) const;

 private:
  std::vector<std::unique_ptr<RegisteredFunction>> functions_;
};

ValueType ValueTypeOfArg(ArgType type);

}  // namespace report
