/*
 * Finds, reads, writes and lists the properties of objects by name. A lookup starts at the
 * object's PropTable and climbs to the base classes; the TPropInfo it finds carries the Get and
 * Set function pointers that do the access, with Variant as the common value type. Writes go
 * through SetFoundProperty, which refuses a property without a setter. The TPropInfo pointers
 * handed out point into the tables' own arrays, so they stay valid only as long as those arrays
 * do.
 */
#include "ground/values/qor_typinfo.h"

#include <cstdint>

#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/text_basics.h"

namespace {

// The order is the ordinal: GetPropAsString indexes these names with 0 for false and 1 for true.
constexpr std::string_view BooleanNames[] = {"False", "True"};

// The longest property name a path piece may give.
constexpr size_t MaxPropNameLength = 999;

const TPropInfo& FindOrRaise(const TPersistent& object, std::string_view name) {
  const TPropInfo* property = GetPropInfo(object, name);
  if (property == nullptr) throw EPropertyError("Property " + std::string(name) + " does not exist");
  return *property;
}

void SetFoundProperty(TPersistent& object, const TPropInfo& property, const Variant& value) {
  // A read-only property has a null Set, so this test must come before the call.
  if (property.IsReadOnly()) throw EPropertyError("Property " + std::string(property.Name) + " is read-only");
  property.Set(object, value);
}

}  // namespace

const TEnumTypeInfo BooleanTypeInfo{"Boolean", BooleanNames};

const TPropTable& TPersistent::PropTable() const {
  // An empty table without a parent, in which every lookup ends with nullptr. Being local, it is
  // built on the first call and does not depend on the order in which other static objects are set
  // up.
  static const TPropTable none("TPersistent", nullptr, {});
  return none;
}

// Own properties are searched before the parent's, so a property declared again in a derived class
// hides the base's one of the same name.
const TPropInfo* TPropTable::Find(std::string_view name) const {
  for (const TPropTable* table = this; table != nullptr; table = table->parent_)
    for (const TPropInfo& property : table->properties_)
      if (SameText(property.Name, name)) return &property;
  return nullptr;
}

// The recursion lists the topmost class first. Nothing is filtered: a name declared again in a
// derived class appears twice here, though Find reaches only the derived entry.
std::vector<const TPropInfo*> TPropTable::Properties() const {
  std::vector<const TPropInfo*> list = parent_ ? parent_->Properties() : std::vector<const TPropInfo*>();
  for (const TPropInfo& property : properties_) list.push_back(&property);
  return list;
}

std::string_view DefaultTypeName(TPropKind kind) {
  switch (kind) {
    case TPropKind::String:
      return "String";
    case TPropKind::SmallInt:
      return "SmallInt";
    case TPropKind::Integer:
      return "Integer";
    case TPropKind::Int64:
      return "Int64";
    case TPropKind::Float:
      return "Double";
    case TPropKind::Currency:
      return "Currency";
    case TPropKind::Date:
      return "TDate";
    case TPropKind::DateTime:
      return "TDateTime";
    case TPropKind::Time:
      return "TTime";
    case TPropKind::Boolean:
      return "Boolean";
    case TPropKind::Enumeration:
      return "Enumeration";
    case TPropKind::Object:
      return "TObject";
  }
  // Reached only by a value outside the enumeration, as each named kind returns above.
  return "";
}

const TPropInfo* GetPropInfo(const TPersistent& object, std::string_view name) {
  return object.PropTable().Find(name);
}

// A property of the right name but another kind counts as absent; the search does not go on to a
// base class for a better match.
const TPropInfo* GetPropInfo(const TPersistent& object, std::string_view name, TPropKinds kinds) {
  const TPropInfo* property = GetPropInfo(object, name);
  return property != nullptr && kinds.Contains(property->Kind) ? property : nullptr;
}

Variant GetPropValue(const TPersistent& object, std::string_view name) {
  return FindOrRaise(object, name).Get(object);
}

void SetPropValue(TPersistent& object, std::string_view name, const Variant& value) {
  SetFoundProperty(object, FindOrRaise(object, name), value);
}

bool IsReadOnly(const TPersistent& object) {
  // Asking for the Boolean kind means that a "ReadOnly" property of another type is ignored and
  // the answer is false.
  const TPropInfo* property = GetPropInfo(object, "ReadOnly", {TPropKind::Boolean});
  return property != nullptr && property->Get(object).AsBoolean();
}

std::string GetPropAsString(const TPersistent* object, const TPropInfo* property, bool enumAsNumber) {
  if (object == nullptr || property == nullptr) return "";
  const Variant value = property->Get(*object);
  switch (property->Kind) {
    case TPropKind::String:
    case TPropKind::SmallInt:
    case TPropKind::Integer:
    case TPropKind::Int64:
      return value.AsString();
    case TPropKind::Float:
      return FormatGeneralFloat(value.AsDouble());
    case TPropKind::Currency:
      return CurToString(value.AsCurrency());
    case TPropKind::Date:
      return DateToString(value.AsDateTime());
    case TPropKind::DateTime:
    case TPropKind::Time:
      return DateandTimeToString(value.AsDateTime());
    case TPropKind::Boolean:
    case TPropKind::Enumeration: {
      const int32_t ordinal = property->Kind == TPropKind::Boolean ? (value.AsBoolean() ? 1 : 0) : value.AsInteger();
      const TEnumTypeInfo* type = property->EnumType;
      // The range is tested before the names are indexed, so an ordinal without a name is still
      // shown: 7 in a three-value enumeration gives "7".
      if (enumAsNumber || type == nullptr || ordinal < 0 || static_cast<size_t>(ordinal) >= type->Values.size())
        return std::to_string(ordinal);
      return std::string(type->Values[static_cast<size_t>(ordinal)]);
    }
    case TPropKind::Object:
      return std::to_string(reinterpret_cast<uintptr_t>(value.AsObject()));
  }
  return "";
}

void SetPropFromVariant(TPersistent& object, std::string_view propertyName, const Variant& value) {
  const TPropInfo& property = FindOrRaise(object, propertyName);
  // Only texts need the special readings below; other values go straight to the plain write at the
  // end.
  if (value.VarType() == TVarType::String) {
    const std::string text = value.AsString();
    if (property.Kind == TPropKind::Date || property.Kind == TPropKind::DateTime || property.Kind == TPropKind::Time) {
      SetFoundProperty(object, property, Variant::FromDate(StrToDateTime(text)));
      return;
    }
    // Booleans carry an EnumType too, but the test on Kind keeps them out, so their texts are left
    // to the setter's conversion.
    if (property.Kind == TPropKind::Enumeration && property.EnumType != nullptr) {
      const auto& names = property.EnumType->Values;
      for (size_t ordinal = 0; ordinal < names.size(); ++ordinal)
        if (SameText(names[ordinal], Trim(text))) {
          // Names are compared without regard to case or surrounding blanks, and the ordinal is
          // what gets stored. A text that matches no name falls through to the plain write, where
          // a setter built by MakeProp tries it as an integer.
          SetFoundProperty(object, property, Variant(static_cast<int32_t>(ordinal)));
          return;
        }
    }
  }
  SetFoundProperty(object, property, value);
}

// For "Owner_City" the first round reads the object property Owner and moves current to its value;
// the second finds no "_" and looks up City there. Since the path is split at each "_", a property
// whose own name contains one cannot be reached.
const TPropInfo* GetSubPropInfo(TPersistent*& object, std::string_view path, TPropKinds kinds) {
  TPersistent* current = object;
  while (current != nullptr) {
    const size_t underscore = path.find('_');
    if (underscore == std::string_view::npos) {
      const TPropInfo* property = GetPropInfo(*current, path.substr(0, MaxPropNameLength), kinds);
      // The caller's pointer changes only here, on success; until then the walk uses its own copy.
      if (property != nullptr) object = current;
      return property;
    }
    const TPropInfo* link = GetPropInfo(*current, path.substr(0, underscore), {TPropKind::Object});
    if (link == nullptr) return nullptr;
    // An unassigned object gives nullptr, which ends the loop.
    current = link->Get(*current).AsObject();
    path.remove_prefix(underscore + 1);
  }
  return nullptr;
}

void GetEnumNameValues(const TPropInfo& property, TStringList& list) {
  // Tested before Clear, so list keeps its content when this raises. A Boolean property made by
  // MakeProp passes, as it carries BooleanTypeInfo, and gives "False=0" and "True=1".
  if (property.EnumType == nullptr) throw EAssertionFailed("Assertion failure");
  list.Clear();
  const auto& names = property.EnumType->Values;
  for (size_t ordinal = 0; ordinal < names.size(); ++ordinal)
    list.Add(std::string(names[ordinal]) + "=" + std::to_string(ordinal));
}

void GetPropNames(const TPropTable& table, TStringList& list) {
  list.Clear();
  // Takes the order of Properties, so inherited names come before the class's own.
  for (const TPropInfo* property : table.Properties()) list.Add(std::string(property->Name));
}
