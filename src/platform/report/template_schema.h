#pragma once

#include <string_view>
#include <vector>

namespace report {

// How a property's value is written and checked.
enum class PropType {
  String,      // 'text'
  Number,      // exact decimal
  Length,      // exact decimal in the report's Units
  Lengths,     // [left, top, width, height] or [top, bottom, left, right]
  Boolean,     // True / False
  Choice,      // one identifier of a fixed list
  Idents,      // [Bold, Italic]
  Ident,       // a bare identifier (a pipeline's component name)
  Ref,         // the name of another object of the template
  Target,      // Object.Event
  Expression,  // code that yields a value, in a string
  Code,        // event code, in a heredoc or a string
  Memo,        // text in a string or a heredoc
};

struct PropertySchema {
  std::string_view name;
  PropType type;
  std::string_view defaultValue;  // as written in a template; empty: none
  std::vector<std::string_view> choices;
};

enum class KindClass { Report, Band, Component, Leaf };

struct KindSpec {
  std::string_view name;
  KindClass kindClass;
  std::vector<PropertySchema> props;  // in the one canonical order
  int rank;                     // canonical place among the children of a report
};

// The kind of that name (case-insensitive), or nullptr.
const KindSpec* FindKind(std::string_view name);
// The property of that name (case-insensitive), or nullptr.
const PropertySchema* FindProp(const KindSpec& kind, std::string_view name);
// Its place in the kind's canonical order.
size_t PropOrder(const KindSpec& kind, const PropertySchema& prop);

}  // namespace report
