/*
 * Parses template text into a checked tree of objects in two passes. Read goes through the lines
 * with a stack of the objects still open, hangs each new object under the top one and hands
 * property values to the lexer. Check then walks the finished tree, since references, units and
 * data fields may stand below the lines that need them; it also parses expressions and scripts and
 * stores the result in the property, where the binder finds it. The first error throws, while
 * warnings gather in a list that ParseTemplate hands over at the end.
 */
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "ground/values/text_basics.h"
#include "platform/report/expr_parser.h"
#include "platform/report/template_lexer.h"
#include "platform/report/template_object.h"
#include "platform/report/units.h"

namespace report {

namespace {

// Letters, digits and underscores, not starting with a digit. A dot is refused, so object names
// have none and dotted property names are tested part by part.
bool IsIdentText(std::string_view text) {
  if (text.empty()) return false;
  for (char ch : text) {
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
  }
  return !std::isdigit(static_cast<unsigned char>(text[0]));
}

// Decides the nesting: a Report takes bands, leaves and a Label, a band takes components, and
// among components just Region and SubReport take children. A Region holds further components,
// while a SubReport holds bands and leaves.
bool MayHold(const TemplateObject& parent, const KindSpec& child) {
  switch (parent.kindClass()) {
    case KindClass::Report:
      return child.kindClass == KindClass::Band || child.kindClass == KindClass::Leaf || child.name == "Label";
    case KindClass::Band:
      return child.kindClass == KindClass::Component;
    case KindClass::Component:
      if (parent.is("Region")) return child.kindClass == KindClass::Component;
      if (parent.is("SubReport")) return child.kindClass == KindClass::Band || child.kindClass == KindClass::Leaf;
      return false;
    case KindClass::Leaf:
      return false;
  }
  return false;
}

class TemplateReader {
 public:
  TemplateReader(const std::string& text, const std::string& file, std::vector<std::string>& warnings)
      : lines_(SplitTemplateLines(text)), file_(file), warnings_(warnings) {}

  std::unique_ptr<TemplateObject> Read() {
    std::unique_ptr<TemplateObject> root;
    // Objects whose 'end' has not come yet, innermost last. The raw pointers hold because each
    // object has its own allocation, owned by root or by its parent's children.
    std::vector<TemplateObject*> open;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const TemplateLine& line = lines_[i];
      size_t indent = line.text.find_first_not_of(' ');
      if (indent == std::string::npos) continue;
      std::string_view body = std::string_view(line.text).substr(indent);
      while (!body.empty() && (body.back() == ' ' || body.back() == '\t')) body.remove_suffix(1);
      int column = static_cast<int>(indent) + 1;
      if (body.substr(0, 7) == "object ") {
        auto object = ReadHeader(line, body, column);
        TemplateObject* raw = object.get();
        if (open.empty()) {
          if (root) Fail(line.number, column, "text after the end of the report");
          if (!object->is("Report")) Fail(line.number, column + 7, "a template must start with a Report object");
          root = std::move(object);
        } else {
          TemplateObject& parent = *open.back();
          if (parent.has("DataField")) {
            Fail(line.number, column, "object '" + parent.name + "' has a DataField and cannot hold objects");
          }
          if (!MayHold(parent, *object->kind)) {
            Fail(line.number, column,
                 std::string("a ") + std::string(object->kind->name) + " cannot be placed in a " +
                     std::string(parent.kind->name));
          }
          object->parent = &parent;
          parent.children.push_back(std::move(object));
        }
        open.push_back(raw);
      } else if (body == "end") {
        if (open.empty()) Fail(line.number, column, "'end' without an object");
        // Once the root is closed the stack is empty while root is set, which is how later lines
        // are known as text after the end.
        open.pop_back();
      } else {
        if (open.empty()) Fail(line.number, column, root ? "text after the end of the report" : "'object' expected");
        // i goes by reference: a heredoc value moves it to its terminator line, and the loop goes
        // on behind that.
        ReadProperty(*open.back(), i, body, column);
      }
    }
    if (!root) Fail(lines_.empty() ? 1 : lines_.back().number, 1, "the file holds no report");
    if (!open.empty()) {
      int last = lines_.back().number;
      Fail(last, static_cast<int>(lines_.back().text.size()) + 1,
           "missing 'end' of object '" + open.back()->name + "'");
    }
    Check(*root);
    return root;
  }

 private:
  [[noreturn]] void Fail(int line, int column, const std::string& problem) const {
    throw TemplateError(file_, line, column, problem);
  }
  void Warn(int line, int column, const std::string& text) {
    warnings_.push_back(file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + text);
  }

  std::unique_ptr<TemplateObject> ReadHeader(const TemplateLine& line, std::string_view body, int column) {
    size_t colon = body.find(':');
    std::string_view name = body.substr(7, colon == std::string_view::npos ? std::string_view::npos : colon - 7);
    if (colon == std::string_view::npos || !IsIdentText(name) || body.substr(colon, 2) != ": ") {
      Fail(line.number, column, "object header must read 'object Name: Kind'");
    }
    std::string kindName(body.substr(colon + 2));
    auto object = std::make_unique<TemplateObject>();
    object->name = std::string(name);
    object->line = line.number;
    object->kind = FindKind(kindName);
    // The kind starts two past the colon: in '  object Foot: Label' column is 3 and colon 11, so
    // the error points at column 16.
    if (!object->kind) Fail(line.number, column + static_cast<int>(colon) + 2, "unknown kind '" + kindName + "'");
    // Names are unique over the whole template, not just among siblings, because references look
    // them up in one flat map.
    std::string key = UpperCase(object->name);
    if (!names_.insert(key).second) Fail(line.number, column + 7, "duplicate name '" + object->name + "'");
    return object;
  }

  void ReadProperty(TemplateObject& object, size_t& index, std::string_view body, int column) {
    const TemplateLine& line = lines_[index];
    size_t eq = body.find('=');
    int number = line.number;
    if (eq == std::string_view::npos) Fail(number, column, "property line expected ('Name = value')");
    // The bounds are tested before the characters they guard, so 'A =' fails here without a read
    // past the body.
    bool oneBlank = eq >= 2 && body[eq - 1] == ' ' && body[eq - 2] != ' ' && eq + 2 < body.size() &&
                    body[eq + 1] == ' ' && body[eq + 2] != ' ';
    if (!oneBlank) Fail(number, column + static_cast<int>(eq), "one blank must stand on each side of '='");
    std::string name(body.substr(0, eq - 1));
    // The loop runs up to and including the size, so that a trailing dot yields an empty last part
    // and is refused, as in 'Font.'.
    for (size_t start = 0; start <= name.size();) {
      size_t dot = name.find('.', start);
      if (!IsIdentText(
              std::string_view(name).substr(start, dot == std::string::npos ? std::string::npos : dot - start))) {
        Fail(number, column, "bad property name '" + name + "'");
      }
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    if (object.find(name)) Fail(number, column, "property '" + name + "' is set twice");
    Property p;
    p.line = number;
    p.column = column;
    p.schema = FindProp(*object.kind, name);
    p.name = p.schema ? std::string(p.schema->name) : name;
    // The value starts two past '=': for '  Width = 12' column is 3 and eq is 6, which gives
    // column 11. A heredoc moves index here.
    p.value = LexPropValue(lines_, index, column + static_cast<int>(eq) + 2, file_);
    if (!p.schema)
      Warn(number, column, "unknown property '" + name + "' of a " + std::string(object.kind->name) + " is kept");
    object.props.push_back(std::move(p));
  }

  // Checks every value against the schema once the whole file is read (the
  // report's Units may come after the first length).
  void Check(TemplateObject& root) {
    // Set before the walk, since CheckLength judges each length by these units. A text other than
    // Millimeters means inches.
    units_ = SameText(root.text("Units"), "Millimeters") ? LengthUnit::Millimeters : LengthUnit::Inches;
    std::map<std::string, const TemplateObject*> byName;
    ForEachObject(root, [&](const TemplateObject& o) { byName[UpperCase(o.name)] = &o; });
    bool multiColumn = root.integer("Columns") > 1;
    std::set<std::string> dataFields;
    // Gathered from the whole tree, so a field counts for code standing above it in the file too.
    ForEachObject(root, [&](const TemplateObject& o) {
      if (const Property* f = o.find("DataField")) dataFields.insert(UpperCase(f->value.text));
    });
    // Warnings about code wait until the walk has checked the values. The pointers hold because
    // nothing adds properties during the walk.
    std::vector<std::pair<const Property*, const TemplateObject*>> codeProps;
    std::function<void(TemplateObject&)> walk = [&](TemplateObject& o) {
      if (multiColumn && (o.is("GroupHeaderBand") || o.is("GroupFooterBand"))) {
        Fail(o.line, 1 + static_cast<int>(lines_[o.line - 1].text.find_first_not_of(' ')),
             "group bands are not allowed in a multi-column template");
      }
      for (Property& p : o.props) {
        if (!p.schema) continue;
        CheckValue(p, byName);
        if (p.code) codeProps.emplace_back(&p, &o);
      }
      for (auto& child : o.children) walk(*child);
    };
    walk(root);
    for (auto [p, o] : codeProps) WarnCodeOnlyColumns(*p, byName, dataFields);
  }

  [[noreturn]] void BadValue(const Property& p, const std::string& expected) const {
    Fail(p.value.line, p.value.column, p.name + " expects " + expected);
  }

  void CheckValue(Property& p, const std::map<std::string, const TemplateObject*>& byName) {
    using K = PropValue::Kind;
    const PropValue& v = p.value;
    switch (p.schema->type) {
      case PropType::String:
        if (v.kind != K::String) BadValue(p, "a quoted string");
        break;
      case PropType::Number:
        if (v.kind != K::Number) BadValue(p, "a number");
        break;
      case PropType::Length:
        if (v.kind != K::Number) BadValue(p, "a length");
        CheckLength(v);
        break;
      case PropType::Lengths:
        if (v.kind != K::List || v.items.size() != 4) BadValue(p, "a list of 4 lengths");
        for (const PropValue& item : v.items) {
          if (item.kind != K::Number) BadValue(p, "a list of 4 lengths");
          CheckLength(item);
        }
        break;
      case PropType::Boolean:
        if (v.kind != K::Boolean) BadValue(p, "True or False");
        break;
      case PropType::Choice: {
        if (v.kind != K::Ident) BadValue(p, "one of its names");
        bool known = false;
        for (std::string_view choice : p.schema->choices) {
          if (SameText(choice, v.text)) {
            // The schema's spelling replaces the written one, so later readers meet one form. v
            // refers to p.value and changes with it.
            p.value.text = std::string(choice);
            known = true;
          }
        }
        if (!known) Fail(v.line, v.column, "unknown value '" + v.text + "' of " + p.name);
        break;
      }
      case PropType::Idents:
        if (v.kind != K::List) BadValue(p, "a list of names");
        for (const PropValue& item : v.items) {
          if (item.kind != K::Ident) BadValue(p, "a list of names");
        }
        break;
      case PropType::Ident:
        if (v.kind != K::Ident) BadValue(p, "a name");
        break;
      case PropType::Ref:
        if (v.kind != K::Ident) BadValue(p, "the name of an object");
        {
          auto target = byName.find(UpperCase(v.text));
          if (target == byName.end()) Fail(v.line, v.column, "unknown reference '" + v.text + "'");
          const TemplateObject& named = *target->second;
          // Only the names listed below limit the kind; a reference property of another name takes
          // any object.
          bool fits = true;
          std::string wanted;
          if (p.name == "Group" || p.name == "ResetGroup") {
            fits = named.is("Group");
            wanted = "a Group";
          } else if (p.name == "DrillDown") {
            fits = named.is("Region") || named.is("SubReport");
            wanted = "a Region or a SubReport";
          } else if (p.name == "ShiftRelativeTo") {
            fits = named.kindClass() == KindClass::Component;
            wanted = "a component";
          }
          if (!fits) Fail(v.line, v.column, "'" + v.text + "' is not " + wanted);
        }
        break;
      case PropType::Target: {
        // Splits at the last dot. Object names hold no dots, so in A.B.BeforePrint the object
        // would be A.B and the lookup fails.
        size_t dot = v.text.rfind('.');
        if (v.kind != K::Ident || dot == std::string::npos) BadValue(p, "Object.Event");
        std::string objectName = v.text.substr(0, dot);
        std::string event = v.text.substr(dot + 1);
        if (!byName.count(UpperCase(objectName))) Fail(v.line, v.column, "unknown reference '" + objectName + "'");
        if (!SameText(event, "BeforePrint") && !SameText(event, "AfterPrint")) {
          // Points at the event itself: for Detail.BeforePrint at column 12 the dot is at 6, so
          // column 19.
          Fail(v.line, v.column + static_cast<int>(dot) + 1, "unknown event '" + event + "'");
        }
        break;
      }
      case PropType::Expression:
        if (v.kind != K::String) BadValue(p, "an expression in quotes");
        // An empty expression leaves code unset, and BindTemplateCode passes over it. Script code
        // is parsed even when empty.
        if (!v.text.empty()) p.code = ParseCode(v, false);
        break;
      case PropType::Code:
        if (v.kind != K::String && v.kind != K::Heredoc) BadValue(p, "code in a heredoc or in quotes");
        p.code = ParseCode(v, true);
        break;
      case PropType::Memo:
        if (v.kind != K::String && v.kind != K::Heredoc) BadValue(p, "text in a heredoc or in quotes");
        break;
    }
  }

  void CheckLength(const PropValue& v) const {
    Length length;
    bool tooMany = false;
    if (!ParseLength(v.text, units_, length, tooMany)) {
      Fail(v.line, v.column,
           tooMany ? "too many decimals in '" + v.text + "' (at most " + std::to_string(MaxLengthDecimals(units_)) +
                         (units_ == LengthUnit::Inches ? " for inches)" : " for millimeters)")
                   : "bad length '" + v.text + "'");
    }
  }

  // Parses code and reports its errors at their place in the file.
  std::shared_ptr<const CodeUnit> ParseCode(const PropValue& v, bool statements) const {
    try {
      return statements ? ParseStatements(v.text) : ParseExpression(v.text);
    } catch (const CodeError& e) {
      int line = v.line;
      int column = v.column;
      if (v.kind == PropValue::Kind::Heredoc) {
        line = v.line + e.Where().line;
        column = e.Where().column;
      } else {
        size_t offset = 0;
        for (int l = 1; l < e.Where().line; ++l) offset = v.text.find('\n', offset) + 1;
        offset += static_cast<size_t>(e.Where().column - 1);
        // An offset past the end takes the last entry, the extra one that ReadString adds.
        column = v.charColumns[std::min(offset, v.charColumns.size() - 1)];
      }
      Fail(line, column, e.Problem());
    }
  }

  // A column reached only from code is not fetched by a run that selects the
  // template's data fields: it needs a FieldRef.
  void WarnCodeOnlyColumns(const Property& p, const std::map<std::string, const TemplateObject*>& byName,
                           const std::set<std::string>& dataFields) {
    VisitExpressions(*p.code, [&](const Expr& e) {
      if (e.kind != ExprKind::Member || e.args[0]->kind != ExprKind::Name) return;
      std::string base = UpperCase(e.args[0]->name);
      if (byName.count(base) || base == "REPORT" || base == "BAND" || base == "SELF") return;
      // Just the field name is compared, not the base, so a DataField of this name on any object
      // is enough.
      if (dataFields.count(UpperCase(e.name))) return;
      bool local = false;  // a var of the same code
      // Looks through nested bodies and else branches as well. A var counts wherever it stands in
      // the code, even after the use or in another branch.
      std::function<void(const std::vector<std::unique_ptr<Stmt>>&)> scan = [&](const auto& list) {
        for (const auto& s : list) {
          if (s->kind == StmtKind::Var && UpperCase(s->name) == base) local = true;
          scan(s->body);
          scan(s->elseBody);
        }
      };
      scan(p.code->statements);
      if (local) return;
      // User names are no keys of byName, so they need this pass over the objects.
      for (const auto& [key, object] : byName) {
        if (UpperCase(object->userName()) == base) return;
      }
      Warn(p.line, p.column, "column '" + e.name + "' is used only in code; add a FieldRef so that it is fetched");
    });
  }

  std::vector<TemplateLine> lines_;
  const std::string& file_;
  std::vector<std::string>& warnings_;
  std::set<std::string> names_;
  LengthUnit units_ = LengthUnit::Inches;
};

}  // namespace

std::unique_ptr<TemplateObject> ParseTemplate(const std::string& text, const std::string& fileName,
                                              std::vector<std::string>& warnings) {
  // Warnings go to a local list first, so when the read throws the caller's list stays as it was.
  std::vector<std::string> found;
  auto root = TemplateReader(text, fileName, found).Read();
  warnings.insert(warnings.end(), found.begin(), found.end());
  return root;
}

}  // namespace report
