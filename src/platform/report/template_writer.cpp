/*
 * Writes a tree of template objects as template text, depth first, into one buffer that is moved
 * out at the end. Properties follow the schema's order and the children of a report or subreport
 * follow their rank, whatever order the tree holds them in. The units are read once from the root
 * and apply to every length below it.
 */
#include <algorithm>

#include "ground/values/text_basics.h"
#include "platform/report/template_object.h"
#include "platform/report/units.h"

namespace report {

// Control characters leave the quotes and become #code, and a quote inside the text is doubled:
// it's gives 'it''s', and a, line feed, b gives 'a'#10'b'.
std::string QuoteTemplateString(std::string_view text) {
  std::string out;
  bool inQuotes = false;
  for (char ch : text) {
    // As a signed char, a byte from 128 up would be negative and pass for a control character in
    // the test below.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32) {
      if (inQuotes) out += '\'';
      inQuotes = false;
      out += '#' + std::to_string(c);
      continue;
    }
    if (!inQuotes) out += '\'';
    inQuotes = true;
    out += ch;
    if (ch == '\'') out += '\'';
  }
  if (inQuotes) out += '\'';
  return out.empty() ? "''" : out;
}

namespace {

// Compares trimmed lines, so an indented copy of the terminator counts as well.
bool HasLine(const std::string& text, const std::string& line) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (Trim(std::string_view(text).substr(start, end - start)) == line) return true;
    start = end + 1;
  }
  return false;
}

class TemplateWriter {
 public:
  explicit TemplateWriter(const TemplateObject& root)
      : units_(SameText(root.text("Units"), "Millimeters") ? LengthUnit::Millimeters : LengthUnit::Inches) {}

  void WriteObject(const TemplateObject& o, int depth) {
    std::string indent(2 * depth, ' ');
    out_ += indent + "object " + o.name + ": " + std::string(o.kind->name) + "\n";
    std::vector<const Property*> props;
    for (const Property& p : o.props) props.push_back(&p);
    // The folder order reads Tag near the top of every template: it is always written.
    Property tag;
    // The added property lives in a local outside this block, because props keeps a pointer to it
    // until the loop below has written it.
    if (o.is("Report") && !o.has("Tag")) {
      tag.name = "Tag";
      tag.schema = FindProp(*o.kind, "Tag");
      tag.value = PropValue::Number("0");
      props.push_back(&tag);
    }
    // Properties without a schema get the position after the last known one, so they come at the
    // end in their original order.
    std::stable_sort(props.begin(), props.end(), [&](const Property* a, const Property* b) {
      size_t ra = a->schema ? PropOrder(*o.kind, *a->schema) : o.kind->props.size();
      size_t rb = b->schema ? PropOrder(*o.kind, *b->schema) : o.kind->props.size();
      return ra < rb;
    });
    for (const Property* p : props) {
      out_ += indent + "  " + p->name + " = ";
      WriteValue(*p, p->value, indent + "  ");
      out_ += "\n";
    }
    std::vector<const TemplateObject*> children;
    for (const auto& child : o.children) children.push_back(child.get());
    // Only pointers are sorted, so the tree stays as it is. Children of other objects keep the
    // order of the tree.
    if (o.kindClass() == KindClass::Report || o.is("SubReport")) {
      std::stable_sort(children.begin(), children.end(),
                       [](const TemplateObject* a, const TemplateObject* b) { return a->kind->rank < b->kind->rank; });
    }
    for (const TemplateObject* child : children) WriteObject(*child, depth + 1);
    out_ += indent + "end\n";
  }

  // Empties the writer's buffer, so it is called once, after the root is written.
  std::string Take() { return std::move(out_); }

 private:
  void WriteValue(const Property& p, const PropValue& v, const std::string& indent) {
    using K = PropValue::Kind;
    bool isLength = p.schema && (p.schema->type == PropType::Length || p.schema->type == PropType::Lengths);
    switch (v.kind) {
      case K::String:
        out_ += QuoteTemplateString(v.text);
        break;
      case K::Number: {
        Length length;
        bool tooMany = false;
        // A length is rewritten in its shortest form, 7.5000 as 7.5; one that does not parse keeps
        // its text.
        out_ += isLength && ParseLength(v.text, units_, length, tooMany) ? FormatLength(length, units_) : v.text;
        break;
      }
      case K::Boolean:
        out_ += SameText(v.text, "True") ? "True" : "False";
        break;
      case K::Ident:
        out_ += v.text;
        break;
      case K::List:
        out_ += "[";
        for (size_t i = 0; i < v.items.size(); ++i) {
          if (i) out_ += ", ";
          // Passing the same property down lets each number of a Lengths list be formatted as a
          // length.
          WriteValue(p, v.items[i], indent);
        }
        out_ += "]";
        break;
      case K::Heredoc: {
        // A body line that reads as the terminator would end the text early.
        std::string term = v.term.empty() ? "END_CODE" : v.term;
        while (HasLine(v.text, term)) term += "_";
        out_ += "<<" + term + "\n";
        if (!v.text.empty()) out_ += v.text + "\n";
        // The body goes out without added indentation; only the terminator is indented.
        out_ += indent + term;
        break;
      }
    }
  }

  LengthUnit units_;
  std::string out_;
};

}  // namespace

std::string WriteTemplate(const TemplateObject& root) {
  TemplateWriter writer(root);
  writer.WriteObject(root, 0);
  return writer.Take();
}

}  // namespace report
