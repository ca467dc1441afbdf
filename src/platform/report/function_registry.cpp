/*
 * Turns declarations written as text into signatures and keeps the callable functions under them,
 * next to a small store of answers already given. Adding a function parses its declaration, checks
 * it against the given name and only then appends it. Each entry lives in its own heap allocation,
 * so the pointers that lookups hand out stay valid while the list grows. Function names are
 * matched with SameText, categories by exact comparison.
 */
#include "platform/report/function_registry.h"

#include <cctype>
#include <stdexcept>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace report {

namespace {

// Matches the trimmed, lower-cased name against the table; the declaration serves only to make the
// error message traceable.
ArgType ArgTypeNamed(const std::string& name, std::string_view declaration) {
  static const std::pair<const char*, ArgType> Names[] = {
      {"text", ArgType::Text},         {"string", ArgType::Text},
      {"integer", ArgType::Integer},   {"int64", ArgType::Integer},
      {"money", ArgType::Money},       {"currency", ArgType::Money},
      {"float", ArgType::Float},       {"double", ArgType::Float},
      {"extended", ArgType::Float},    {"date", ArgType::Date},
      {"tdatetime", ArgType::Date},    {"boolean", ArgType::Boolean},
      {"any", ArgType::Any},           {"variant", ArgType::Any},
      {"report", ArgType::Report},     {"tppreport", ArgType::Report},
      {"band", ArgType::Band},         {"tppband", ArgType::Band},
      {"pipeline", ArgType::Pipeline}, {"tppdatapipeline", ArgType::Pipeline},
  };
  std::string lower = LowerCase(Trim(name));
  for (const auto& [n, type] : Names) {
    if (lower == n) return type;
  }
  throw std::invalid_argument("Unknown type '" + Trim(name) + "' in \"" + std::string(declaration) + "\"");
}

// Returns at least one part and keeps empty ones: "A,,B" gives "A", "" and "B". ParseSignature
// relies on this to refuse a missing name.
std::vector<std::string> SplitOn(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The word must be given in lower case, and white space must follow it in the text. A parameter
// called "Variance" is therefore not taken for the modifier "var".
bool StartsWithWord(const std::string& text, const char* word) {
  std::string lower = LowerCase(text);
  size_t n = std::char_traits<char>::length(word);
  return lower.compare(0, n, word) == 0 && text.size() > n && std::isspace(static_cast<unsigned char>(text[n]));
}

}  // namespace

// Drops var parameters from the end until one without var is met: (A; var B; var C) needs 1
// argument, (var A; B) needs 2.
size_t FunctionSignature::requiredArgs() const {
  size_t required = params.size();
  while (required > 0 && params[required - 1].isVar) --required;
  return required;
}

bool FunctionSignature::hasVarParams() const {
  for (const FunctionParam& p : params) {
    if (p.isVar) return true;
  }
  return false;
}

FunctionSignature ParseSignature(std::string_view declaration) {
  FunctionSignature sig;
  sig.text = std::string(declaration);
  std::string text = Trim(declaration);
  if (!text.empty() && text.back() == ';') text = Trim(text.substr(0, text.size() - 1));
  bool isFunction = StartsWithWord(text, "function");
  if (!isFunction && !StartsWithWord(text, "procedure")) {
    throw std::invalid_argument("A declaration starts with 'function' or 'procedure': \"" + sig.text + "\"");
  }
  // 8 and 9 are the lengths of "function" and "procedure".
  text = Trim(text.substr(isFunction ? 8 : 9));
  size_t open = text.find('(');
  size_t close = text.rfind(')');
  std::string rest;
  if (open != std::string::npos) {
    if (close == std::string::npos || close < open)
      throw std::invalid_argument("Unbalanced '(' in \"" + sig.text + "\"");
    sig.name = Trim(text.substr(0, open));
    std::string params = text.substr(open + 1, close - open - 1);
    rest = Trim(text.substr(close + 1));
    if (!Trim(params).empty()) {
      for (std::string group : SplitOn(params, ';')) {
        // A ";" left before the closing parenthesis yields an empty group, which has no colon and
        // so raises an error.
        group = Trim(group);
        bool isVar = StartsWithWord(group, "var");
        if (isVar)
          group = Trim(group.substr(3));
        else if (StartsWithWord(group, "const"))
          group = Trim(group.substr(5));
        size_t colon = group.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("A parameter needs a type in \"" + sig.text + "\"");
        ArgType type = ArgTypeNamed(group.substr(colon + 1), sig.text);
        // Names in one group share type and modifier: "var A, B: Money" adds two var parameters of
        // type Money.
        for (const std::string& name : SplitOn(group.substr(0, colon), ',')) {
          if (Trim(name).empty()) throw std::invalid_argument("A parameter needs a name in \"" + sig.text + "\"");
          sig.params.push_back({Trim(name), type, isVar});
        }
      }
    }
  } else {
    // Without parentheses the colon ends the name: "function Today: Date" leaves ": Date" in rest.
    // With no colon, substr takes the whole text as the name.
    size_t colon = text.find(':');
    sig.name = Trim(text.substr(0, colon));
    rest = colon == std::string::npos ? std::string() : text.substr(colon);
  }
  if (sig.name.empty()) throw std::invalid_argument("A declaration needs a name: \"" + sig.text + "\"");
  if (isFunction) {
    if (rest.empty() || rest[0] != ':')
      throw std::invalid_argument("A function needs a result type: \"" + sig.text + "\"");
    sig.result = ArgTypeNamed(rest.substr(1), sig.text);
  } else if (!rest.empty()) {
    throw std::invalid_argument("A procedure has no result: \"" + sig.text + "\"");
  }
  return sig;
}

// Any has no single value type, so it maps to Null; report objects travel as text.
ValueType ValueTypeOfArg(ArgType type) {
  switch (type) {
    case ArgType::Text:
      return ValueType::Text;
    case ArgType::Integer:
      return ValueType::Integer;
    case ArgType::Money:
      return ValueType::Money;
    case ArgType::Float:
      return ValueType::Float;
    case ArgType::Date:
      return ValueType::Date;
    case ArgType::Boolean:
      return ValueType::Boolean;
    case ArgType::Report:
    case ArgType::Band:
    case ArgType::Pipeline:
      return ValueType::Text;  // passed by name
    case ArgType::Any:
      return ValueType::Null;
  }
  return ValueType::Null;
}

// The test is whether the key exists, so a Null answer is remembered too. If ask throws, nothing
// is stored and the next call asks again.
Value RunState::remembered(const std::string& key, const std::function<Value()>& ask) {
  auto found = values_.find(key);
  if (found != values_.end()) return found->second;
  Value answer = ask();
  values_[key] = answer;
  return answer;
}

void RunState::forget(const std::string& key) {
  values_.erase(key);
}

void RunState::clear() {
  values_.clear();
}

// The checks come before push_back, so a refused function leaves the registry unchanged. Both a
// name differing from the declared one and a name already taken raise an error.
void FunctionRegistry::add(const std::string& name, const std::string& category, const std::string& signature,
                           NativeFunction call, TypeRule typeRule) {
  auto f = std::make_unique<RegisteredFunction>();
  f->signature = ParseSignature(signature);
  if (!SameText(f->signature.name, name)) {
    throw std::invalid_argument("Function " + name + " is declared as " + f->signature.name);
  }
  if (find(name)) throw std::invalid_argument("Function " + name + " is registered already");
  f->category = category;
  f->call = std::move(call);
  f->typeRule = std::move(typeRule);
  functions_.push_back(std::move(f));
}

// The registry keeps ownership of the result; nullptr means the name is unknown.
const RegisteredFunction* FunctionRegistry::find(std::string_view name) const {
  for (const auto& f : functions_) {
    if (SameText(f->signature.name, name)) return f.get();
  }
  return nullptr;
}

// Lists each category once, in the order in which its first function was added. Spellings that
// differ in case count as separate categories.
std::vector<std::string> FunctionRegistry::categories() const {
  std::vector<std::string> list;
  for (const auto& f : functions_) {
    bool known = false;
    for (const std::string& c : list) known = known || c == f->category;
    if (!known) list.push_back(f->category);
  }
  return list;
}

std::vector<const RegisteredFunction*> FunctionRegistry::inCategory(std::string_view category) const {
  std::vector<const RegisteredFunction*> list;
  for (const auto& f : functions_) {
    if (f->category == category) list.push_back(f.get());
  }
  return list;
}

}  // namespace report
