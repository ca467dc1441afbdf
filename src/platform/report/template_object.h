#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/expr_ast.h"
#include "platform/report/template_schema.h"

namespace report {

// Bad template input: "file:line:column: problem".
class TemplateError : public std::runtime_error {
 public:
  TemplateError(std::string file, int line, int column, const std::string& problem);
  const std::string& File() const { return file_; }
  int Line() const { return line_; }
  int Column() const { return column_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string file_;
  int line_;
  int column_;
  std::string problem_;
};

// A property value as written: kept in its written form so that saving
// gives it back.
struct PropValue {
  enum class Kind { String, Number, Boolean, Ident, List, Heredoc };
  Kind kind = Kind::String;
  std::string text;              // decoded string, number or identifier text, heredoc body (lines joined by "\n")
  std::vector<PropValue> items;  // List
  std::string term;              // Heredoc terminator
  int line = 0;                  // where the value starts in its file
  int column = 0;
  std::vector<int> charColumns;  // String: the file column of each decoded character

  static PropValue String(std::string text);
  static PropValue Number(std::string text);
  static PropValue Boolean(bool value);
  static PropValue Ident(std::string text);
  static PropValue List(std::vector<PropValue> items);
  static PropValue Heredoc(std::string text, std::string term = "END_CODE");
};

struct Property {
  std::string name;
  PropValue value;
  int line = 0;
  int column = 0;
  const PropertySchema* schema = nullptr;        // nullptr for a property the schema does not know
  std::shared_ptr<const CodeUnit> code;  // parsed Expression and Code values
};

struct TemplateObject {
  std::string name;
  const KindSpec* kind = nullptr;
  int line = 0;
  TemplateObject* parent = nullptr;
  std::vector<Property> props;
  std::vector<std::unique_ptr<TemplateObject>> children;

  const Property* find(std::string_view prop) const;
  Property* find(std::string_view prop);
  // Sets a value, replacing one already there.
  Property& set(std::string_view prop, PropValue value);
  bool has(std::string_view prop) const { return find(prop) != nullptr; }
  // The written text of a string, number or identifier property, or the
  // schema's default when it is not set.
  std::string text(std::string_view prop) const;
  bool flag(std::string_view prop) const;
  int64_t integer(std::string_view prop) const;
  // The user name: UserName when set, else the object name.
  std::string userName() const;
  bool is(std::string_view kindName) const;
  KindClass kindClass() const { return kind->kindClass; }
};

// Parses and checks a template; warnings are "file:line:column: text".
// Raises TemplateError; nothing is returned then.
std::unique_ptr<TemplateObject> ParseTemplate(const std::string& text, const std::string& fileName,
                                              std::vector<std::string>& warnings);

// Writes the canonical text of a template (LF line ends).
std::string WriteTemplate(const TemplateObject& root);

// A text as a template string: quoted parts with quotes doubled, control
// characters as #nn ('a'#13#10'b'); '' for the empty text.
std::string QuoteTemplateString(std::string_view text);

// Walks an object and everything below it, parents first.
void ForEachObject(const TemplateObject& root, const std::function<void(const TemplateObject&)>& f);

}  // namespace report
