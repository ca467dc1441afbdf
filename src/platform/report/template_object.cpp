/*
 * Builds property values and answers questions about the objects of a template tree. Lookups go
 * through find, which compares names with SameText, and text falls back to the schema's default
 * when a property is not set; flag and integer read their result from that same text.
 */
#include "platform/report/template_object.h"

#include <cstdlib>

#include "ground/values/text_basics.h"

namespace report {

// The base class is initialised first, so file is still whole when the message is built and is
// moved into file_ only afterwards.
TemplateError::TemplateError(std::string file, int line, int column, const std::string& problem)
    : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + problem),
      file_(std::move(file)),
      line_(line),
      column_(column),
      problem_(problem) {}

PropValue PropValue::String(std::string text) {
  PropValue v;
  v.kind = Kind::String;
  v.text = std::move(text);
  return v;
}

PropValue PropValue::Number(std::string text) {
  PropValue v;
  v.kind = Kind::Number;
  v.text = std::move(text);
  return v;
}

PropValue PropValue::Boolean(bool value) {
  PropValue v;
  v.kind = Kind::Boolean;
  v.text = value ? "True" : "False";
  return v;
}

PropValue PropValue::Ident(std::string text) {
  PropValue v;
  v.kind = Kind::Ident;
  v.text = std::move(text);
  return v;
}

PropValue PropValue::List(std::vector<PropValue> items) {
  PropValue v;
  v.kind = Kind::List;
  v.items = std::move(items);
  return v;
}

PropValue PropValue::Heredoc(std::string text, std::string term) {
  PropValue v;
  v.kind = Kind::Heredoc;
  v.text = std::move(text);
  v.term = std::move(term);
  return v;
}

const Property* TemplateObject::find(std::string_view prop) const {
  for (const Property& p : props) {
    if (SameText(p.name, prop)) return &p;
  }
  return nullptr;
}

Property* TemplateObject::find(std::string_view prop) {
  return const_cast<Property*>(static_cast<const TemplateObject*>(this)->find(prop));
}

// A new property may move the whole props list, so pointers and references from earlier calls of
// find or set must not be used afterwards.
Property& TemplateObject::set(std::string_view prop, PropValue value) {
  Property* p = find(prop);
  if (!p) {
    props.emplace_back();
    p = &props.back();
    p->schema = FindProp(*kind, prop);
    p->name = p->schema ? std::string(p->schema->name) : std::string(prop);
  }
  p->value = std::move(value);
  // Parsed code belongs to the old value; without it, binding skips this property.
  p->code.reset();
  return *p;
}

std::string TemplateObject::text(std::string_view prop) const {
  if (const Property* p = find(prop)) return p->value.text;
  const PropertySchema* schema = FindProp(*kind, prop);
  return schema ? std::string(schema->defaultValue) : std::string();
}

bool TemplateObject::flag(std::string_view prop) const {
  return SameText(text(prop), "True");
}

int64_t TemplateObject::integer(std::string_view prop) const {
  // Reading stops at the first character that cannot belong to a whole number: 2.5 gives 2, and
  // empty text gives 0.
  return std::strtoll(text(prop).c_str(), nullptr, 10);
}

std::string TemplateObject::userName() const {
  const Property* p = find("UserName");
  // A UserName that is set to an empty string still wins over the object name.
  return p ? p->value.text : name;
}

bool TemplateObject::is(std::string_view kindName) const {
  return kind->name == kindName;
}

void ForEachObject(const TemplateObject& root, const std::function<void(const TemplateObject&)>& f) {
  f(root);
  for (const auto& child : root.children) ForEachObject(*child, f);
}

}  // namespace report
