#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ground/values/persistent.h"
#include "ground/values/qor_variant.h"
#include "ground/values/string_list.h"

// Properties by name: each class that publishes properties describes them in
// a TPropTable (emitted by the code generator for row models and written by
// hand for a few business classes), and the binder, searches and report
// filters read and write them through the functions below.

// The kind of a property, which decides how it converts to and from texts.
enum class TPropKind {
  String,
  SmallInt,
  Integer,
  Int64,
  Float,
  Currency,
  Date,
  DateTime,
  Time,
  Boolean,
  Enumeration,
  Object
};

// A set of property kinds.
class TPropKinds {
 public:
  constexpr TPropKinds(std::initializer_list<TPropKind> kinds) {
    for (TPropKind kind : kinds) bits_ |= Bit(kind);
  }
  static constexpr TPropKinds All() {
    TPropKinds all{};
    all.bits_ = ~0u;
    return all;
  }
  constexpr bool Contains(TPropKind kind) const { return (bits_ & Bit(kind)) != 0; }

 private:
  static constexpr uint32_t Bit(TPropKind kind) { return 1u << static_cast<unsigned>(kind); }
  uint32_t bits_ = 0;
};

// The names of an enumeration type's values, in ordinal order from 0.
struct TEnumTypeInfo {
  std::string_view Name;
  std::span<const std::string_view> Values;
};

// The enumeration behind every Boolean property: False, True.
extern const TEnumTypeInfo BooleanTypeInfo;

// One published property. Get and Set read and write it on an object of the
// owning class; a property without Set is read-only.
struct TPropInfo {
  std::string_view Name;
  TPropKind Kind = TPropKind::String;
  // The type's name: "String", "Integer", "TDate", "Currency", the enumeration
  // or the class name.
  std::string_view TypeName;
  const TEnumTypeInfo* EnumType = nullptr;  // Enumeration and Boolean only
  Variant (*Get)(const TPersistent& object) = nullptr;
  void (*Set)(TPersistent& object, const Variant& value) = nullptr;
  int MaxLength = 0;  // the declared length of a text; 0 when it has none

  bool IsReadOnly() const { return Set == nullptr; }
};

// The published properties of one class, after those of its base class.
class TPropTable {
 public:
  TPropTable(std::string_view className, const TPropTable* parent, std::span<const TPropInfo> properties)
      : className_(className), parent_(parent), properties_(properties) {}

  std::string_view ClassName() const { return className_; }
  const TPropTable* Parent() const { return parent_; }
  // The property of that name (without regard to case), own or inherited; nullptr when absent.
  const TPropInfo* Find(std::string_view name) const;
  // Every property, the base class's first, each class's in declaration order.
  std::vector<const TPropInfo*> Properties() const;

 private:
  std::string_view className_;
  const TPropTable* parent_;
  std::span<const TPropInfo> properties_;
};

// Raised for an unknown property name and for writing a read-only property.
class EPropertyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform routines the functions below stand on.
const TPropInfo* GetPropInfo(const TPersistent& object, std::string_view name);
const TPropInfo* GetPropInfo(const TPersistent& object, std::string_view name, TPropKinds kinds);
// Raise EPropertyError for an unknown name; SetPropValue also for a read-only
// property, and the conversion errors of Variant for a value that does not fit.
Variant GetPropValue(const TPersistent& object, std::string_view name);
void SetPropValue(TPersistent& object, std::string_view name, const Variant& value);

// The value of the object's Boolean property "ReadOnly"; false when it has none.
bool IsReadOnly(const TPersistent& object);

// The property's value as text: dates, date-times and money as the screens
// show them, enumerations (Booleans included) by value name or, with
// enumAsNumber, by ordinal, objects as their address in decimal. The empty
// text for a missing object or property.
std::string GetPropAsString(const TPersistent* object, const TPropInfo* property, bool enumAsNumber);

// Sets a property from a variant. A text given to a date, date-time or time
// property is read as a date and time first; an enumeration also takes the
// name of one of its values.
void SetPropFromVariant(TPersistent& object, std::string_view propertyName, const Variant& value);

// The property at the end of a path of property names joined by "_"
// ("Owner_Address_City"): each piece but the last names an object property
// whose value becomes the current object. nullptr when a piece is missing, an
// object on the way is not assigned, or the last piece is not of one of
// kinds; on success object becomes the owner of the property found.
const TPropInfo* GetSubPropInfo(TPersistent*& object, std::string_view path, TPropKinds kinds = TPropKinds::All());

// Clears list and adds "Name=ordinal" for each value of the property's
// enumeration in ordinal order. Raises EAssertionFailed for a property that
// is not an enumeration.
void GetEnumNameValues(const TPropInfo& property, TStringList& list);

// Clears list and adds the names of every property of the table, in its order.
void GetPropNames(const TPropTable& table, TStringList& list);

// The type name a kind has unless the property names another.
std::string_view DefaultTypeName(TPropKind kind);

// Builds the TPropInfo of a property from its getter and setter member
// functions; the generator emits one call per property:
//   MakeProp<TPropKind::Currency, &TParcel::GetAmount, &TParcel::SetAmount>("Amount")
// A read-only property passes nullptr as its setter.
namespace prop_detail {

template <class>
struct MemberOf;
template <class C, class R>
struct MemberOf<R (C::*)() const> {
  using Class = C;
  using Value = std::decay_t<R>;
};
template <class C, class A>
struct MemberOf<void (C::*)(A)> {
  using Class = C;
  using Value = std::decay_t<A>;
};
template <class C, class R>
struct MemberOf<R (C::*)() const noexcept> : MemberOf<R (C::*)() const> {};
template <class C, class A>
struct MemberOf<void (C::*)(A) noexcept> : MemberOf<void (C::*)(A)> {};

template <TPropKind Kind, class T>
Variant ToVariant(const T& value) {
  if constexpr (Kind == TPropKind::Date || Kind == TPropKind::DateTime || Kind == TPropKind::Time) {
    return Variant::FromDate(value);
  } else if constexpr (Kind == TPropKind::Enumeration) {
    return Variant(static_cast<int32_t>(value));
  } else if constexpr (Kind == TPropKind::Object) {
    return Variant(static_cast<TPersistent*>(value));
  } else {
    return Variant(value);
  }
}

template <TPropKind Kind, class T>
T FromVariant(const Variant& value) {
  if constexpr (Kind == TPropKind::String) return value.AsString();
  if constexpr (Kind == TPropKind::SmallInt) return value.AsSmallInt();
  if constexpr (Kind == TPropKind::Integer) return value.AsInteger();
  if constexpr (Kind == TPropKind::Int64) return value.AsInt64();
  if constexpr (Kind == TPropKind::Float) return value.AsDouble();
  if constexpr (Kind == TPropKind::Currency) return value.AsCurrency();
  if constexpr (Kind == TPropKind::Date || Kind == TPropKind::DateTime || Kind == TPropKind::Time)
    return value.AsDateTime();
  if constexpr (Kind == TPropKind::Boolean) return value.AsBoolean();
  if constexpr (Kind == TPropKind::Enumeration) return static_cast<T>(value.AsInteger());
  if constexpr (Kind == TPropKind::Object) {
    TPersistent* object = value.AsObject();
    T typed = dynamic_cast<T>(object);
    if (object != nullptr && typed == nullptr)
      throw EVariantTypeCastError("Could not convert variant of type (Object) into the property's class");
    return typed;
  }
}

template <TPropKind Kind, auto Getter>
Variant Get(const TPersistent& object) {
  using Class = typename MemberOf<decltype(Getter)>::Class;
  return ToVariant<Kind>((static_cast<const Class&>(object).*Getter)());
}

template <TPropKind Kind, auto Setter>
void Set(TPersistent& object, const Variant& value) {
  using Class = typename MemberOf<decltype(Setter)>::Class;
  using Value = typename MemberOf<decltype(Setter)>::Value;
  (static_cast<Class&>(object).*Setter)(FromVariant<Kind, Value>(value));
}

}  // namespace prop_detail

template <TPropKind Kind, auto Getter, auto Setter>
constexpr TPropInfo MakeProp(std::string_view name, std::string_view typeName = {},
                             const TEnumTypeInfo* enumType = nullptr, int maxLength = 0) {
  TPropInfo info;
  info.Name = name;
  info.MaxLength = maxLength;
  info.Kind = Kind;
  info.TypeName = typeName.empty() ? (enumType ? enumType->Name : DefaultTypeName(Kind)) : typeName;
  info.EnumType = Kind == TPropKind::Boolean ? &BooleanTypeInfo : enumType;
  info.Get = &prop_detail::Get<Kind, Getter>;
  if constexpr (!std::is_same_v<decltype(Setter), std::nullptr_t>) info.Set = &prop_detail::Set<Kind, Setter>;
  return info;
}
