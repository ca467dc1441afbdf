/*
 * Binds parsed report code to what its names stand for, then runs it. The BoundCode constructor
 * walks the tree, leaves a static type and a BoundRef on its nodes, and raises ScriptError for
 * unknown names and clashing types. evaluate, condition and execute walk the same tree later and
 * follow those bindings. BinaryResultType holds the operator rules for both passes. A node marked
 * anyType has a type known only when it runs, so the checks skipped for it in binding are made on
 * the actual values.
 */
#include "platform/report/expr_eval.h"

#include <map>

#include "ground/values/text_basics.h"
#include "platform/report/pipeline.h"
#include "platform/report/script_host.h"

namespace report {

// The fields of a Record and their types.
struct RecordShape {
  std::vector<std::pair<std::string, ValueType>> fields;
  // Compares names without regard to case. The result points into fields, so it holds as long as
  // the shape is unchanged, and is null for an unknown name.
  const std::pair<std::string, ValueType>* find(std::string_view name) const {
    for (const auto& f : fields) {
      if (SameText(f.first, name)) return &f;
    }
    return nullptr;
  }
};

// The link from a tree node to its meaning. The kind tells which members count: slot for Local,
// pipeline and column for Column, object and property for Property, function for Call, object
// alone for ObjectName. A shape is set on a local or call that yields a Record with known fields.
struct BoundRef {
  enum class Kind { Local, Column, Property, Call, RecordField, ObjectName } kind = Kind::Local;
  int slot = -1;
  Pipeline* pipeline = nullptr;
  std::string column;
  std::string object;    // a component's user name, "Report", "Band" or "Self"
  std::string property;  // dotted
  const RegisteredFunction* function = nullptr;
  std::string field;                         // RecordField
  std::shared_ptr<const RecordShape> shape;  // when the value is a Record
};

namespace {

bool IsNumericType(ValueType t) {
  return t == ValueType::Integer || t == ValueType::Money || t == ValueType::Float;
}

bool IsComparison(const std::string& op) {
  return op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// Raises a plain invalid_argument, because no code position is known here; BindExpr and Eval catch
// it and add the operator's place.
[[noreturn]] void TypeMismatch(const std::string& op, ValueType a, ValueType b) {
  std::string problem = std::string("'") + op + "' cannot take " + ValueTypeName(a) + " and " + ValueTypeName(b);
  if ((a == ValueType::Money && b == ValueType::Float) || (a == ValueType::Float && b == ValueType::Money)) {
    problem += "; convert with ToMoney or ToFloat";
  } else if (op == "+" && (a == ValueType::Text || b == ValueType::Text)) {
    problem += "; '+' joins texts only, use Str or Format";
  }
  throw std::invalid_argument(problem);
}

// Whether a value of type `given` may go where `wanted` is expected.
bool Accepts(ValueType wanted, ValueType given) {
  // Null fits everywhere and Integer widens to Money or Float. Money and Float do not replace each
  // other, so code has to convert between them explicitly.
  return wanted == given || given == ValueType::Null ||
         (given == ValueType::Integer && (wanted == ValueType::Money || wanted == ValueType::Float));
}

// Carries out the widening that Accepts allows. Other combinations come back unchanged, so this is
// no type check.
Value Coerce(ValueType wanted, const Value& value) {
  if (value.Type() == ValueType::Integer && wanted == ValueType::Money)
    return Value::Money(Currency::FromUnits(value.AsInteger()));
  if (value.Type() == ValueType::Integer && wanted == ValueType::Float)
    return Value::Float(static_cast<double>(value.AsInteger()));
  return value;
}

// Takes Money or Integer; the operator rules have excluded other types before this is called.
Currency MoneyOf(const Value& v) {
  return v.Type() == ValueType::Money ? v.AsMoney() : Currency::FromUnits(v.AsInteger());
}

double FloatOf(const Value& v) {
  switch (v.Type()) {
    case ValueType::Integer:
      return static_cast<double>(v.AsInteger());
    case ValueType::Money:
      return v.AsMoney().ToDouble();
    default:
      return v.AsFloat();
  }
}

// "a Text", "an Integer".
std::string WithArticle(ValueType type) {
  std::string name = ValueTypeName(type);
  return (name[0] == 'I' ? "an " : "a ") + name;
}

// Names that stand for an object wherever the code is used; they need no entry among the
// components.
bool IsAmbient(std::string_view name) {
  return SameText(name, "Report") || SameText(name, "Band") || SameText(name, "Self");
}

}  // namespace

ScriptError::ScriptError(const std::string& where, CodePosition position, const std::string& problem)
    : std::runtime_error(where + ", line " + std::to_string(position.line) + ", column " +
                         std::to_string(position.column) + ": " + problem),
      where_(where),
      position_(position),
      problem_(problem) {}

// The result type of an operator, used in binding on static types and by ApplyBinary on actual
// ones, so both passes follow one set of rules. A Null type stands for a missing value and mostly
// yields the other operand's type.
ValueType BinaryResultType(const std::string& op, ValueType a, ValueType b) {
  if (op == "and" || op == "or") {
    if ((a != ValueType::Boolean && a != ValueType::Null) || (b != ValueType::Boolean && b != ValueType::Null)) {
      TypeMismatch(op, a, b);
    }
    return ValueType::Boolean;
  }
  // Refused before the comparison rules, where two Records would pass as equal types.
  if (a == ValueType::Record || b == ValueType::Record) TypeMismatch(op, a, b);
  if (IsComparison(op)) {
    bool comparable =
        a == ValueType::Null || b == ValueType::Null || a == b ||
        (IsNumericType(a) && IsNumericType(b) &&
         !((a == ValueType::Money && b == ValueType::Float) || (a == ValueType::Float && b == ValueType::Money)));
    if (!comparable) TypeMismatch(op, a, b);
    return ValueType::Boolean;
  }
  if (a == ValueType::Null || b == ValueType::Null) {
    ValueType other = a == ValueType::Null ? b : a;
    if (other != ValueType::Null && other != ValueType::Text && !IsNumericType(other) && other != ValueType::Date) {
      TypeMismatch(op, a, b);
    }
    // Keeps Null in line with the last rule below: Integer / Integer is Money, so Null / Integer
    // is Money too.
    if (op == "/" && other == ValueType::Integer) return ValueType::Money;
    return other;
  }
  if (op == "div" || op == "mod") {
    if (a != ValueType::Integer || b != ValueType::Integer) TypeMismatch(op, a, b);
    return ValueType::Integer;
  }
  if (op == "+" && a == ValueType::Text && b == ValueType::Text) return ValueType::Text;
  // Days can be added to a date or taken from it. A Date minus a Date matches none of these rules
  // and is refused as not numeric.
  if ((op == "+" || op == "-") && a == ValueType::Date && b == ValueType::Integer) return ValueType::Date;
  if (op == "+" && a == ValueType::Integer && b == ValueType::Date) return ValueType::Date;
  if (!IsNumericType(a) || !IsNumericType(b)) TypeMismatch(op, a, b);
  if ((a == ValueType::Money && b == ValueType::Float) || (a == ValueType::Float && b == ValueType::Money))
    TypeMismatch(op, a, b);
  if (a == ValueType::Float || b == ValueType::Float) return ValueType::Float;
  if (a == ValueType::Money || b == ValueType::Money) return ValueType::Money;
  // "/" on two Integers gives Money, so 7 / 2 is 3.50; "div" gives the Integer 3.
  return op == "/" ? ValueType::Money : ValueType::Integer;
}

// The types are checked before the values, so a mismatch raises even where the result would not
// need both operands.
Value ApplyBinary(const std::string& op, const Value& a, const Value& b) {
  ValueType result = BinaryResultType(op, a.Type(), b.Type());
  // Comparisons are settled before the Null rule for arithmetic, so they give a Boolean with Null
  // operands as well, "<>" included.
  if (IsComparison(op)) {
    if (a.IsNull() || b.IsNull()) return Value::Boolean(false);  // Null compares false
    int c = CompareValues(a, b);
    if (op == "=") return Value::Boolean(c == 0);
    if (op == "<>") return Value::Boolean(c != 0);
    if (op == "<") return Value::Boolean(c < 0);
    if (op == "<=") return Value::Boolean(c <= 0);
    if (op == ">") return Value::Boolean(c > 0);
    return Value::Boolean(c >= 0);
  }
  // Tested ahead of the divisor, so Null / 0 is Null and not an error.
  if (a.IsNull() || b.IsNull()) return Value();
  bool divides = op == "/" || op == "div" || op == "mod";
  // One test for the three operators keeps an Integer zero from reaching the machine division,
  // whose behaviour would be undefined.
  if (divides &&
      ((b.Type() == ValueType::Integer && b.AsInteger() == 0) ||
       (b.Type() == ValueType::Money && b.AsMoney().IsZero()) || (b.Type() == ValueType::Float && b.AsFloat() == 0))) {
    throw std::domain_error("division by zero");
  }
  switch (result) {
    case ValueType::Text:
      return Value::Text(a.AsText() + b.AsText());
    case ValueType::Date: {
      // The date may stand on either side of "+", but for "-" the rules above admit it on the left
      // only.
      double days = a.Type() == ValueType::Date ? a.AsDate() : b.AsDate();
      int64_t n = a.Type() == ValueType::Integer ? a.AsInteger() : b.AsInteger();
      return Value::Date(op == "-" ? days - static_cast<double>(n) : days + static_cast<double>(n));
    }
    case ValueType::Integer: {
      int64_t x = a.AsInteger(), y = b.AsInteger(), r = 0;
      bool overflow = false;
      if (op == "+")
        overflow = __builtin_add_overflow(x, y, &r);
      else if (op == "-")
        overflow = __builtin_sub_overflow(x, y, &r);
      else if (op == "*")
        overflow = __builtin_mul_overflow(x, y, &r);
      else if (op == "div") {
        // The quotient would be 2^63, one more than int64_t holds, so the division must not be
        // carried out.
        overflow = x == INT64_MIN && y == -1;
        r = overflow ? 0 : x / y;
      } else {
        // The remainder by -1 is 0 for any x. Computing it for INT64_MIN would be undefined in
        // C++, hence the shortcut.
        r = y == -1 ? 0 : x % y;
      }
      if (overflow) throw std::overflow_error("Integer overflow");
      return Value::Integer(r);
    }
    case ValueType::Float: {
      // An operand may be an Integer here; Money next to Float has been refused by
      // BinaryResultType.
      double x = FloatOf(a), y = FloatOf(b);
      if (op == "+") return Value::Float(x + y);
      if (op == "-") return Value::Float(x - y);
      if (op == "*") return Value::Float(x * y);
      return Value::Float(x / y);
    }
    case ValueType::Money: {
      if (op == "+") return Value::Money(MoneyOf(a) + MoneyOf(b));
      if (op == "-") return Value::Money(MoneyOf(a) - MoneyOf(b));
      if (op == "*") {
        // A whole-number factor is applied directly. Money times Money has more decimals than
        // Money keeps and needs the rounding below.
        if (a.Type() == ValueType::Integer) return Value::Money(b.AsMoney() * a.AsInteger());
        if (b.Type() == ValueType::Integer) return Value::Money(a.AsMoney() * b.AsInteger());
        return Value::Money(a.AsMoney().MulRate(b.AsMoney(), RoundingMode::HalfEven));
      }
      // MoneyOf lets the dividend be an Integer too, which is how 7 / 2 arrives here as an amount.
      if (b.Type() == ValueType::Integer) return Value::Money(MoneyOf(a).Div(b.AsInteger(), RoundingMode::HalfEven));
      return Value::Money(MoneyOf(a).DivBy(b.AsMoney(), RoundingMode::HalfEven));
    }
    // Boolean results do not get this far: comparisons have returned above, and Eval computes
    // "and" and "or" itself.
    default:
      TypeMismatch(op, a.Type(), b.Type());
  }
}

// ---------------------------------------------------------------------------

struct BoundCode::Impl {
  // What binding knows about a declared local. Its index in locals is the slot its value has in
  // values; shape is set when the local receives a Record with known fields.
  struct Local {
    std::string name;
    ValueType type;
    bool any;
    std::shared_ptr<const RecordShape> shape;
  };

  // The pipelines, functions and host it points to are used again while running, so they must
  // outlive the bound code.
  BindScope scope;
  std::string where;
  std::vector<Local> locals;
  // Runs parallel to locals, one value per slot; execute sizes it.
  std::vector<Value> values;
  // Borrowed for the current run and handed to the functions called; the three entry points set it
  // before anything is evaluated.
  CallContext* context = nullptr;

  [[noreturn]] void Fail(const Expr& e, const std::string& problem) const {
    throw ScriptError(where, e.where, problem);
  }

  // The slot is written only when the name is found, so callers start it at -1.
  const Local* FindLocal(std::string_view name, int* slot = nullptr) const {
    for (size_t i = locals.size(); i-- > 0;) {
      if (SameText(locals[i].name, name)) {
        if (slot) *slot = static_cast<int>(i);
        return &locals[i];
      }
    }
    return nullptr;
  }

  Pipeline* FindPipeline(std::string_view name) const {
    return scope.pipelines ? scope.pipelines->find(name) : nullptr;
  }
  bool IsComponent(std::string_view name) const { return scope.host && scope.host->hasComponent(name); }

  static void SetType(const Expr& e, ValueType type, bool any) {
    e.type = type;
    e.anyType = any;
  }

  // Binding writes into the mutable members of the tree itself, and Eval reads them there. A tree
  // therefore carries one binding at a time: binding it again replaces the earlier one.
  std::shared_ptr<BoundRef> NewRef(const Expr& e, BoundRef::Kind kind) const {
    auto ref = std::make_shared<BoundRef>();
    ref->kind = kind;
    e.bound = ref;
    return ref;
  }

  // --- binding ---

  void BindExpr(const Expr& e) {
    // Operands are bound before their operator, since its type follows from theirs.
    switch (e.kind) {
      case ExprKind::Literal:
        SetType(e, e.literal.Type(), false);
        return;
      case ExprKind::Name:
        BindName(e);
        return;
      case ExprKind::Member:
        BindMember(e);
        return;
      case ExprKind::Call:
        BindCall(e);
        return;
      case ExprKind::Unary: {
        BindExpr(*e.args[0]);
        const Expr& a = *e.args[0];
        ValueType t = a.type;
        // An operand of unknown type passes here and is tested in Eval. Null passes too, as its
        // result is Null.
        if (!a.anyType && ((e.op == "not" && t != ValueType::Boolean && t != ValueType::Null) ||
                           (e.op != "not" && !IsNumericType(t) && t != ValueType::Null))) {
          Fail(e, "'" + e.op + "' cannot take " + ValueTypeName(t));
        }
        SetType(e, t, a.anyType);
        return;
      }
      case ExprKind::Binary: {
        BindExpr(*e.args[0]);
        BindExpr(*e.args[1]);
        const Expr& a = *e.args[0];
        const Expr& b = *e.args[1];
        // With an operand of unknown type, a comparison or logical operator is still known to give
        // a Boolean; the type of arithmetic stays open until it runs.
        if (a.anyType || b.anyType) {
          bool logical = e.op == "and" || e.op == "or" || IsComparison(e.op);
          SetType(e, logical ? ValueType::Boolean : ValueType::Null, !logical);
          return;
        }
        // The rules raise without a position, so the operator's own place is added here.
        try {
          SetType(e, BinaryResultType(e.op, a.type, b.type), false);
        } catch (const std::invalid_argument& problem) {
          Fail(e, problem.what());
        }
        return;
      }
    }
  }

  // A local hides a function of the same name. Components, pipelines and the ambient names are
  // looked up last, and then just for a clearer message, because they have no value of their own.
  void BindName(const Expr& e) {
    int slot = -1;
    if (const Local* local = FindLocal(e.name, &slot)) {
      auto ref = NewRef(e, BoundRef::Kind::Local);
      ref->slot = slot;
      ref->shape = local->shape;
      SetType(e, local->type, local->any);
      return;
    }
    if (scope.functions && scope.functions->find(e.name)) {
      // The node stays a Name but its reference becomes a Call, which Eval checks before it reads
      // a slot.
      BindCall(e);  // a function called without arguments
      return;
    }
    if (IsAmbient(e.name) || IsComponent(e.name) || FindPipeline(e.name))
      Fail(e, "'" + e.name + "' needs a property or field");
    Fail(e, "unknown name '" + e.name + "'");
  }

  // Follows nested members down to their base and joins the names into a dotted path: for
  // Report.A.B the base is Report and the path "A.B". The base then decides between a record
  // field, a property and a pipeline column.
  void BindMember(const Expr& e) {
    std::vector<const Expr*> chain;  // outermost first
    const Expr* base = &e;
    while (base->kind == ExprKind::Member) {
      chain.push_back(base);
      base = base->args[0].get();
    }
    std::string path;
    for (size_t i = chain.size(); i-- > 0;) path += (path.empty() ? "" : ".") + chain[i]->name;
    // Locals and functions come first here as well, so a local hides a component or pipeline with
    // its name.
    if (base->kind != ExprKind::Name || FindLocal(base->name) ||
        (scope.functions && scope.functions->find(base->name))) {
      // A member of a Record: a local or a function result.
      BindExpr(*base);
      if (!base->bound || !base->bound->shape) Fail(e, WithArticle(base->type) + " has no member '" + path + "'");
      if (chain.size() != 1) Fail(e, "a record has no member '" + path + "'");
      const auto* field = base->bound->shape->find(e.name);
      if (!field) Fail(e, "the record has no field '" + e.name + "'");
      auto ref = NewRef(e, BoundRef::Kind::RecordField);
      // Stored in the declared spelling, the key under which Call files the value, whatever case
      // the code used.
      ref->field = field->first;
      SetType(e, field->second, field->second == ValueType::Null);
      return;
    }
    const std::string& name = base->name;
    bool component = IsComponent(name);
    Pipeline* pipeline = FindPipeline(name);
    // Neither meaning is preferred, so a name shared by both is an error instead of a silent
    // choice.
    if (component && pipeline) Fail(*base, "'" + name + "' is both a component and a pipeline");
    if (IsAmbient(name) || component) {
      // The host resolves the whole path, so nested properties need no handling here. A type of
      // Null from it means that the type is known only when it runs.
      std::optional<ValueType> type = scope.host ? scope.host->propertyType(name, path) : std::nullopt;
      if (!type) Fail(e, "'" + name + "' has no property '" + path + "'");
      auto ref = NewRef(e, BoundRef::Kind::Property);
      ref->object = name;
      ref->property = path;
      SetType(e, *type, *type == ValueType::Null);
      return;
    }
    if (pipeline) {
      if (chain.size() != 1) Fail(e, "pipeline '" + name + "' has no field '" + path + "'");
      auto ref = NewRef(e, BoundRef::Kind::Column);
      ref->pipeline = pipeline;
      // Kept as a name, not an index, because the columns may not exist yet; EvalMember looks it
      // up again on reading.
      ref->column = e.name;
      // A parameter-linked detail has its rows (and columns) only once the run queries it.
      Table* table = pipeline->linkedByParameters() ? nullptr : pipeline->table();
      if (table && !table->columns().empty()) {
        int col = table->findColumn(e.name);
        if (col < 0) Fail(e, "pipeline '" + name + "' has no field '" + e.name + "'");
        SetType(e, ValueTypeOf(table->columns()[static_cast<size_t>(col)].type), false);
      } else {
        // Without columns to check against, a misspelt field is reported when it is read.
        SetType(e, ValueType::Null, true);  // a detail whose rows come with the run
      }
      return;
    }
    Fail(*base, "unknown name '" + name + "'");
  }

  // Also serves a bare Name, which has no arguments. It checks the number of arguments, binds them
  // one by one, and derives the type from the var parameters, the function's type rule or its
  // declared result, in that order.
  void BindCall(const Expr& e) {
    const RegisteredFunction* f = scope.functions ? scope.functions->find(e.name) : nullptr;
    if (!f) Fail(e, "unknown function '" + e.name + "'");
    const FunctionSignature& sig = f->signature;
    size_t given = e.args.size();
    if (given < sig.requiredArgs() || given > sig.params.size()) {
      std::string expected = sig.requiredArgs() == sig.params.size()
                                 ? std::to_string(sig.params.size())
                                 : std::to_string(sig.requiredArgs()) + " to " + std::to_string(sig.params.size());
      Fail(e, sig.name + " takes " + expected + " argument" + (sig.params.size() == 1 ? "" : "s") + ", not " +
                  std::to_string(given));
    }
    std::vector<ValueType> argTypes;
    for (size_t i = 0; i < given; ++i) {
      const Expr& arg = *e.args[i];
      const FunctionParam& param = sig.params[i];
      // These parameters take the name of an object, not a value. They must not go through
      // BindExpr, which refuses a bare Report or pipeline name for lack of a property or field.
      if (param.type == ArgType::Report || param.type == ArgType::Band || param.type == ArgType::Pipeline) {
        bool named = arg.kind == ExprKind::Name &&
                     (param.type == ArgType::Pipeline
                          ? FindPipeline(arg.name) != nullptr
                          : (param.type == ArgType::Report ? SameText(arg.name, "Report")
                                                           : SameText(arg.name, "Band") || SameText(arg.name, "Self")));
        if (!named)
          Fail(arg, "argument " + param.name + " of " + sig.name + " must name a " +
                        (param.type == ArgType::Report ? "Report"
                         : param.type == ArgType::Band ? "Band"
                                                       : "Pipeline"));
        auto ref = NewRef(arg, BoundRef::Kind::ObjectName);
        // A pipeline is passed on by its component name, not by the name written in the code.
        ref->object = param.type == ArgType::Pipeline ? FindPipeline(arg.name)->componentName() : arg.name;
        SetType(arg, ValueType::Text, false);
        argTypes.push_back(ValueType::Text);
        continue;
      }
      BindExpr(arg);
      // The type rule sees an argument of unknown type as Null, the same as a literal Null.
      argTypes.push_back(arg.anyType ? ValueType::Null : arg.type);
      if (param.type != ArgType::Any && !arg.anyType && !Accepts(ValueTypeOfArg(param.type), arg.type)) {
        Fail(arg, "argument " + param.name + " of " + sig.name + " must be " +
                      ValueTypeName(ValueTypeOfArg(param.type)) + ", not " + ValueTypeName(arg.type));
      }
    }
    auto ref = NewRef(e, BoundRef::Kind::Call);
    ref->function = f;
    // A function with var parameters returns a Record: a field for each var parameter and, if it
    // has a result, one named "Result". With the shape known here, a misspelt field is caught in
    // binding.
    if (sig.hasVarParams()) {
      auto shape = std::make_shared<RecordShape>();
      for (const FunctionParam& p : sig.params) {
        if (p.isVar) shape->fields.emplace_back(p.name, ValueTypeOfArg(p.type));
      }
      if (sig.result) shape->fields.emplace_back("Result", ValueTypeOfArg(*sig.result));
      ref->shape = shape;
      SetType(e, ValueType::Record, false);
      return;
    }
    if (f->typeRule) {
      try {
        ValueType t = f->typeRule(argTypes);
        // A rule that answers Null cannot tell the type yet, so the node is left to the checks
        // made while running.
        SetType(e, t, t == ValueType::Null);
      } catch (const std::invalid_argument& problem) {
        Fail(e, problem.what());
      }
      return;
    }
    ValueType t = sig.result ? ValueTypeOfArg(*sig.result) : ValueType::Null;
    // A function without a result has the known type Null; one declared Any has an unknown type.
    SetType(e, t, sig.result == ArgType::Any);
  }

  // Locals share one flat scope. One declared inside a block or branch stays visible in the
  // statements after it, and its name cannot be declared again in another branch.
  void BindStatements(const std::vector<std::unique_ptr<Stmt>>& list) {
    for (const auto& s : list) {
      switch (s->kind) {
        case StmtKind::Var: {
          // Bound before the local is added, so an initial value cannot refer to the local it
          // initializes.
          BindExpr(*s->value);
          if (FindLocal(s->name)) throw ScriptError(where, s->where, "'" + s->name + "' is declared twice");
          locals.push_back(
              {s->name, s->value->type, s->value->anyType, s->value->bound ? s->value->bound->shape : nullptr});
          break;
        }
        case StmtKind::Assign:
          BindAssign(*s);
          break;
        case StmtKind::Call:
          BindExpr(*s->value);
          break;
        case StmtKind::If:
          BindExpr(*s->value);
          if (!s->value->anyType && s->value->type != ValueType::Boolean && s->value->type != ValueType::Null) {
            Fail(*s->value, std::string("a condition must be Boolean, not ") + ValueTypeName(s->value->type));
          }
          BindStatements(s->body);
          // Both branches are bound, so a fault in the one not taken still shows before the code
          // runs.
          BindStatements(s->elseBody);
          break;
        case StmtKind::Block:
          BindStatements(s->body);
          break;
      }
    }
  }

  void BindAssign(const Stmt& s) {
    BindExpr(*s.value);
    const Expr& target = *s.target;
    ValueType wanted;
    bool wantedAny;
    if (target.kind == ExprKind::Name) {
      int slot = -1;
      const Local* local = FindLocal(target.name, &slot);
      if (!local) Fail(target, "'" + target.name + "' is not a local; declare it with var");
      auto ref = NewRef(target, BoundRef::Kind::Local);
      ref->slot = slot;
      wanted = local->type;
      wantedAny = local->any;
    } else {
      BindMember(target);
      // Columns and record fields can be read but not assigned. A Property reference exists only
      // if the host gave its type, so the host is not null here.
      if (target.bound->kind != BoundRef::Kind::Property ||
          !scope.host->isPropertyWritable(target.bound->object, target.bound->property)) {
        Fail(target, "this cannot be assigned");
      }
      wanted = target.type;
      wantedAny = target.anyType;
    }
    // Where either side has an unknown type the check is skipped, and the host receives the value
    // as it comes.
    if (!wantedAny && !s.value->anyType && !Accepts(wanted, s.value->type)) {
      Fail(*s.value, WithArticle(wanted) + " cannot take " + WithArticle(s.value->type));
    }
  }

  // --- running ---

  Value Eval(const Expr& e) {
    switch (e.kind) {
      case ExprKind::Literal:
        return e.literal;
      case ExprKind::Name:
        // A Name is either a local or a function called without arguments; BindName admits nothing
        // else.
        if (e.bound->kind == BoundRef::Kind::Call) return Call(e);
        return values[static_cast<size_t>(e.bound->slot)];
      case ExprKind::Member:
        return EvalMember(e);
      case ExprKind::Call:
        return Call(e);
      case ExprKind::Unary: {
        Value a = Eval(*e.args[0]);
        // Null passes through "not", "+" and "-" unchanged, before the type is looked at.
        if (a.IsNull()) return a;
        if (e.op == "not") {
          if (a.Type() != ValueType::Boolean) Fail(e, std::string("'not' cannot take ") + ValueTypeName(a.Type()));
          return Value::Boolean(!a.AsBoolean());
        }
        if (e.op == "+") return a;
        switch (a.Type()) {
          case ValueType::Integer:
            // Its positive counterpart does not fit in int64_t.
            if (a.AsInteger() == INT64_MIN) Fail(e, "Integer overflow");
            return Value::Integer(-a.AsInteger());
          case ValueType::Money:
            return Value::Money(-a.AsMoney());
          case ValueType::Float:
            return Value::Float(-a.AsFloat());
          default:
            Fail(e, std::string("'-' cannot take ") + ValueTypeName(a.Type()));
        }
      }
      case ExprKind::Binary: {
        // The right side is evaluated only if the left leaves the result open, so "n <> 0 and 10
        // div n > 1" does not divide when n is 0. Truth turns Null into false, so the result is a
        // Boolean even then.
        if (e.op == "and" || e.op == "or") {
          bool left = Truth(*e.args[0]);
          if (e.op == "and" ? !left : left) return Value::Boolean(left);
          return Value::Boolean(Truth(*e.args[1]));
        }
        Value a = Eval(*e.args[0]);
        Value b = Eval(*e.args[1]);
        // The operands are evaluated before the try, so their errors keep their own positions;
        // errors of the operation itself get the operator's.
        try {
          return ApplyBinary(e.op, a, b);
        } catch (const std::exception& problem) {
          Fail(e, problem.what());
        }
      }
    }
    return Value();
  }

  // A condition: Null is false.
  bool Truth(const Expr& e) {
    Value v = Eval(e);
    if (v.IsNull()) return false;
    // Needed in spite of the checks in binding, which let conditions of unknown type through.
    if (v.Type() != ValueType::Boolean)
      Fail(e, std::string("a condition must be Boolean, not ") + ValueTypeName(v.Type()));
    return v.AsBoolean();
  }

  Value EvalMember(const Expr& e) {
    const BoundRef& ref = *e.bound;
    switch (ref.kind) {
      case BoundRef::Kind::Column: {
        // Fetched anew for each read, as the table may appear or change after binding. Without a
        // table the field reads as Null.
        Table* table = ref.pipeline->table();
        if (!table) return Value();
        // Binding could not make this check for a pipeline whose columns were still unknown.
        if (table->findColumn(ref.column) < 0)
          Fail(e, "pipeline '" + ref.pipeline->userName() + "' has no field '" + ref.column + "'");
        return table->current(ref.column);
      }
      case BoundRef::Kind::Property:
        try {
          return scope.host->getProperty(ref.object, ref.property);
        } catch (const ScriptError&) {
          // Passed on as it is, so an error from code run inside the property keeps the place
          // where it arose.
          throw;
        } catch (const std::exception& problem) {
          Fail(e, problem.what());
        }
      case BoundRef::Kind::RecordField: {
        // The base is evaluated for each field read, so two fields taken straight from a call run
        // the function twice; a local holding the record avoids that.
        Value record = Eval(*e.args[0]);
        if (record.IsNull()) return Value();
        auto found = record.AsRecord().find(ref.field);
        return found == record.AsRecord().end() ? Value() : found->second;
      }
      default:
        return Value();
    }
  }

  Value Call(const Expr& e) {
    const RegisteredFunction& f = *e.bound->function;
    const FunctionSignature& sig = f.signature;
    if (SameText(sig.name, "IIf")) {  // lazy: only the branch taken is evaluated
      Value taken = Truth(*e.args[0]) ? Eval(*e.args[1]) : Eval(*e.args[2]);
      // If the call's type is Money or Float, an Integer from the branch taken is widened to it,
      // so both branches yield the same type.
      return e.anyType ? taken : Coerce(e.type, taken);
    }
    std::vector<Value> args;
    for (size_t i = 0; i < sig.params.size(); ++i) {
      if (i >= e.args.size()) {
        args.emplace_back();  // a var argument left out starts Null
        continue;
      }
      const Expr& arg = *e.args[i];
      if (arg.bound && arg.bound->kind == BoundRef::Kind::ObjectName) {
        // The object was settled in binding; the function receives its name as Text.
        args.push_back(Value::Text(arg.bound->object));
        continue;
      }
      Value v = Eval(arg);
      ArgType type = sig.params[i].type;
      // Repeats the check of BindCall for arguments whose type was unknown there. Null is
      // accepted, so functions have to expect it.
      if (type != ArgType::Any && !Accepts(ValueTypeOfArg(type), v.Type())) {
        Fail(arg, "argument " + sig.params[i].name + " of " + sig.name + " must be " +
                      ValueTypeName(ValueTypeOfArg(type)) + ", not " + ValueTypeName(v.Type()));
      }
      args.push_back(type == ArgType::Any ? v : Coerce(ValueTypeOfArg(type), v));
    }
    // Kept by name because the function may change its var arguments, which are read back from
    // here after the call.
    CallArgs callArgs(std::move(args));
    Value result;
    try {
      result = f.call(callArgs, *context);
    } catch (const ScriptError&) {
      throw;
    } catch (const std::exception& problem) {
      Fail(e, sig.name + ": " + problem.what());
    }
    if (sig.result && *sig.result != ArgType::Any) result = Coerce(ValueTypeOfArg(*sig.result), result);
    // The type rule can give a more exact type than the signature, so the result is widened once
    // more to the type the node was bound with.
    if (!sig.hasVarParams()) return e.anyType ? result : Coerce(e.type, result);
    RecordFields fields;
    for (size_t i = 0; i < sig.params.size(); ++i) {
      // Uses the declared parameter names, the same ones BindCall put in the shape.
      if (sig.params[i].isVar) fields[sig.params[i].name] = callArgs[i];
    }
    if (sig.result) fields["Result"] = result;
    return Value::Record(std::move(fields));
  }

  void Run(const std::vector<std::unique_ptr<Stmt>>& list) {
    for (const auto& s : list) {
      switch (s->kind) {
        case StmtKind::Var:
          values[static_cast<size_t>(LocalSlot(*s))] = Eval(*s->value);
          break;
        case StmtKind::Assign: {
          // Evaluated in full before the target is written, so "n := n + 1" reads the old value.
          Value v = Eval(*s->value);
          const Expr& target = *s->target;
          if (target.bound->kind == BoundRef::Kind::Local) {
            values[static_cast<size_t>(target.bound->slot)] = v;
          } else {
            try {
              scope.host->setProperty(target.bound->object, target.bound->property, v);
            } catch (const ScriptError&) {
              throw;
            } catch (const std::exception& problem) {
              Fail(target, problem.what());
            }
          }
          break;
        }
        case StmtKind::Call:
          Eval(*s->value);
          break;
        case StmtKind::If:
          if (Truth(*s->value))
            Run(s->body);
          else
            Run(s->elseBody);
          break;
        case StmtKind::Block:
          Run(s->body);
          break;
      }
    }
  }

  // Keyed by the address of the statement, which holds because code_ keeps the tree alive and
  // unchanged in structure.
  std::map<const Stmt*, int> varSlots;
  int LocalSlot(const Stmt& s) const { return varSlots.at(&s); }

  // Must visit the declarations in the order BindStatements adds them to locals, then part before
  // else part, or values land in the wrong slots. One local at the top, one in the then part and
  // one in the else part get 0, 1 and 2.
  void NumberVars(const std::vector<std::unique_ptr<Stmt>>& list, int& next) {
    for (const auto& s : list) {
      if (s->kind == StmtKind::Var) varSlots[s.get()] = next++;
      NumberVars(s->body, next);
      NumberVars(s->elseBody, next);
    }
  }
};

// Binds at once, so a ScriptError leaves no object behind and a finished one is ready to run.
BoundCode::BoundCode(std::shared_ptr<const CodeUnit> code, std::string where, const BindScope& scope)
    : code_(std::move(code)), where_(std::move(where)), impl_(std::make_unique<Impl>()) {
  impl_->scope = scope;
  impl_->where = where_;
  if (code_->IsExpression()) {
    impl_->BindExpr(*code_->expression);
  } else {
    int next = 0;
    impl_->NumberVars(code_->statements, next);
    impl_->BindStatements(code_->statements);
  }
}

BoundCode::~BoundCode() = default;

Value BoundCode::evaluate(CallContext& context) {
  if (!code_->IsExpression()) throw std::logic_error(where_ + " holds statements, not an expression");
  // The values stay untouched here, since an expression declares no locals.
  impl_->context = &context;
  return impl_->Eval(*code_->expression);
}

bool BoundCode::condition(CallContext& context) {
  if (!code_->IsExpression()) throw std::logic_error(where_ + " holds statements, not an expression");
  impl_->context = &context;
  // Unlike evaluate, this turns Null into false and raises for a value that is not a Boolean.
  return impl_->Truth(*code_->expression);
}

void BoundCode::execute(CallContext& context) {
  if (code_->IsExpression()) throw std::logic_error(where_ + " holds an expression, not statements");
  impl_->context = &context;
  // Starts a run with Null in every slot, so nothing carries over from the last one and a local
  // whose declaration was skipped by a branch reads as Null.
  impl_->values.assign(impl_->locals.size(), Value());
  impl_->Run(code_->statements);
}

// Null has several meanings here: statements, an expression whose type is known only when it runs,
// or one that is Null by type.
ValueType BoundCode::type() const {
  return code_->expression && !code_->expression->anyType ? code_->expression->type : ValueType::Null;
}

}  // namespace report
