/*
 * Builds a small class graph with hand-written property tables and drives the run-time property
 * functions over it. A table lists accessors by name and kind and links to its base class's table;
 * an object gives out its table through the virtual PropTable, so values can be read, converted
 * and set knowing only a name. The PropertyAccess fixture fills one TOwner pointing at one
 * TAddress, and tests may change the pair freely because gtest builds a new fixture for each test.
 */
#include "ground/values/qor_typinfo.h"

#include <gtest/gtest.h>

#include "ground/values/null_values.h"
#include "ground/values/qor_exceptions.h"
#include "string_list_lines.h"

namespace {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
// Ordinals select these names, so their order must match the enumerators: taCenter is 2 and must
// stand third.
constexpr std::string_view AlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
const TEnumTypeInfo AlignmentType{"TAlignment", AlignmentNames};

// A small object graph in the shape the generator emits: Owner -> Address.
class TAddress : public TPersistent {
 public:
  std::string GetCity() const { return city_; }
  void SetCity(const std::string& value) { city_ = value; }
  const TPropTable& PropTable() const override;

 private:
  std::string city_;
};

const TPropInfo AddressProps[] = {MakeProp<TPropKind::String, &TAddress::GetCity, &TAddress::SetCity>("City")};
// The null second argument marks a table without a base class table.
const TPropTable AddressTable("TAddress", nullptr, AddressProps);
const TPropTable& TAddress::PropTable() const {
  return AddressTable;
}

class TOwnerBase : public TPersistent {
 public:
  int32_t GetId() const noexcept { return 7; }
  const TPropTable& PropTable() const override;
};

// The null setter makes Id read-only: it can be read as text, but setting it throws
// EPropertyError.
const TPropInfo OwnerBaseProps[] = {MakeProp<TPropKind::Integer, &TOwnerBase::GetId, nullptr>("Id")};
const TPropTable OwnerBaseTable("TOwnerBase", nullptr, OwnerBaseProps);
const TPropTable& TOwnerBase::PropTable() const {
  return OwnerBaseTable;
}

class TOwner : public TOwnerBase {
 public:
  TAddress* GetAddress() const { return address_; }
  // Stores the pointer only; TOwner does not own or delete the address, so the address must
  // outlive its use here.
  void SetAddress(TAddress* value) { address_ = value; }
  Currency GetAmount() const { return amount_; }
  void SetAmount(Currency value) { amount_ = value; }
  TDateTime GetBirthDate() const { return birthDate_; }
  void SetBirthDate(TDateTime value) { birthDate_ = value; }
  TDateTime GetStamp() const { return stamp_; }
  void SetStamp(TDateTime value) { stamp_ = value; }
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment value) { alignment_ = value; }
  double GetRatio() const { return ratio_; }
  void SetRatio(double value) { ratio_ = value; }
  int16_t GetFlags() const { return flags_; }
  void SetFlags(int16_t value) { flags_ = value; }
  const TPropTable& PropTable() const override;

 private:
  TAddress* address_ = nullptr;
  Currency amount_;
  TDateTime birthDate_ = 0;
  TDateTime stamp_ = 0;
  bool readOnly_ = false;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  double ratio_ = 0;
  int16_t flags_ = 0;
};

// The order of the rows is the order in which GetPropNames lists them, after the Id of the base
// table. Address also carries its class name, and Alignment the enumeration's type information
// that translates between names and ordinals.
const TPropInfo OwnerProps[] = {
    MakeProp<TPropKind::Object, &TOwner::GetAddress, &TOwner::SetAddress>("Address", "TAddress"),
    MakeProp<TPropKind::Currency, &TOwner::GetAmount, &TOwner::SetAmount>("Amount"),
    MakeProp<TPropKind::Date, &TOwner::GetBirthDate, &TOwner::SetBirthDate>("BirthDate"),
    MakeProp<TPropKind::DateTime, &TOwner::GetStamp, &TOwner::SetStamp>("Stamp"),
    MakeProp<TPropKind::Boolean, &TOwner::GetReadOnly, &TOwner::SetReadOnly>("ReadOnly"),
    MakeProp<TPropKind::Enumeration, &TOwner::GetAlignment, &TOwner::SetAlignment>("Alignment", {}, &AlignmentType),
    MakeProp<TPropKind::Float, &TOwner::GetRatio, &TOwner::SetRatio>("Ratio"),
    MakeProp<TPropKind::SmallInt, &TOwner::GetFlags, &TOwner::SetFlags>("Flags"),
};
// The link to OwnerBaseTable is what lets a lookup on a TOwner find Id.
const TPropTable OwnerTable("TOwner", &OwnerBaseTable, OwnerProps);
const TPropTable& TOwner::PropTable() const {
  return OwnerTable;
}

class PropertyAccess : public ::testing::Test {
 protected:
  PropertyAccess() {
    address.SetCity("Lansing");
    // The owner keeps a pointer to a sibling member, so both live until the test ends.
    owner.SetAddress(&address);
    owner.SetAmount(Currency::Parse("-1234.5"));
    // Day 38000 is January 14, 2004, the same day as the stamp below, but without a time.
    owner.SetBirthDate(38000);
    owner.SetStamp(EncodeDateTime(2004, 1, 14, 15, 4, 5, 0));
    owner.SetAlignment(TAlignment::taCenter);
    owner.SetRatio(0.25);
    owner.SetFlags(-3);
  }
  TAddress address;
  TOwner owner;
};

TEST_F(PropertyAccess, PropertiesAsTextByKind) {
  // The kind decides the format: Currency -1234.5 shows as ($1,234.50), a Date drops the time that
  // a DateTime shows, and an object shows its address as a decimal number. The enumAsNumber flag
  // turns Boolean and enumeration names into ordinals, so taCenter reads as 2. The lower-case
  // "alignment" row shows that lookup ignores case.
  const struct {
    const char* name;
    bool enumAsNumber;
    // A std::string, since the text for Address is only known at run time.
    std::string text;
  } cases[] = {
      {"Id", false, "7"},
      {"Amount", false, "($1,234.50)"},
      {"BirthDate", false, "01/14/2004"},
      {"Stamp", false, "01/14/2004 3:04:05 PM"},
      {"ReadOnly", false, "False"},
      {"ReadOnly", true, "0"},
      {"Alignment", false, "taCenter"},
      {"alignment", true, "2"},
      {"Ratio", false, "0.25"},
      {"Flags", false, "-3"},
      {"Address", false, std::to_string(reinterpret_cast<uintptr_t>(&address))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetPropAsString(&owner, GetPropInfo(owner, c.name), c.enumAsNumber), c.text);
  }
  // An unknown property and a null object both read as empty text instead of throwing.
  EXPECT_EQ(GetPropAsString(&owner, GetPropInfo(owner, "Missing"), false), "");
  EXPECT_EQ(GetPropAsString(nullptr, GetPropInfo(owner, "Id"), false), "");
}

TEST_F(PropertyAccess, NoValueDatesShowBlank) {
  // Zero is a real day, December 30, 1899, yet as a property it means no date, just as NullDate
  // does.
  owner.SetBirthDate(0);
  owner.SetStamp(NullDate);
  EXPECT_EQ(GetPropAsString(&owner, GetPropInfo(owner, "BirthDate"), false), "");
  EXPECT_EQ(GetPropAsString(&owner, GetPropInfo(owner, "Stamp"), false), "");
}

TEST_F(PropertyAccess, SetPropFromVariantConvertsToThePropertyType) {
  // Text is parsed by the property's kind, in the month/day/year order that the getters also show.
  SetPropFromVariant(owner, "BirthDate", Variant("02/29/2004"));
  EXPECT_EQ(owner.GetBirthDate(), EncodeDate(2004, 2, 29));
  SetPropFromVariant(owner, "Stamp", Variant("12/31/2004 11:30 PM"));
  EXPECT_EQ(owner.GetStamp(), EncodeDateTime(2004, 12, 31, 23, 30, 0, 0));
  SetPropFromVariant(owner, "Amount", Variant("12.34"));
  EXPECT_EQ(owner.GetAmount(), Currency::Parse("12.34"));
  SetPropFromVariant(owner, "Alignment", Variant("taRightJustify"));
  EXPECT_EQ(owner.GetAlignment(), TAlignment::taRightJustify);
  // An enumeration takes a name or an ordinal; 0 is taLeftJustify.
  SetPropFromVariant(owner, "Alignment", Variant(0));
  EXPECT_EQ(owner.GetAlignment(), TAlignment::taLeftJustify);
  SetPropFromVariant(owner, "ReadOnly", Variant("True"));
  EXPECT_TRUE(IsReadOnly(owner));
  SetPropFromVariant(owner, "Flags", Variant("12"));
  EXPECT_EQ(owner.GetFlags(), 12);
  // A Null variant clears an object property to a null pointer.
  SetPropFromVariant(owner, "Address", Variant::Null());
  EXPECT_EQ(owner.GetAddress(), nullptr);

  // The exception tells the cause: unreadable date text is EConvertError, a value that does not
  // fit the type (70000 exceeds 32767) is EVariantTypeCastError, and a missing or read-only
  // property is EPropertyError.
  EXPECT_THROW(SetPropFromVariant(owner, "BirthDate", Variant("2004-02-29")), EConvertError);
  EXPECT_THROW(SetPropFromVariant(owner, "Flags", Variant("70000")), EVariantTypeCastError);
  EXPECT_THROW(SetPropFromVariant(owner, "Nope", Variant(1)), EPropertyError);
  EXPECT_THROW(SetPropFromVariant(owner, "Id", Variant(1)), EPropertyError);
  // The object must match the class the property declares: a TOwner is no TAddress, so it is
  // refused before the setter could store a wrong pointer.
  EXPECT_THROW(SetPropFromVariant(owner, "Address", Variant(static_cast<TPersistent*>(&owner))), EVariantTypeCastError);
}

TEST_F(PropertyAccess, IsReadOnlyNeedsABooleanReadOnlyProperty) {
  EXPECT_FALSE(IsReadOnly(owner));
  owner.SetReadOnly(true);
  EXPECT_TRUE(IsReadOnly(owner));
  // TAddress has no ReadOnly property, which counts as not read-only rather than as an error.
  EXPECT_FALSE(IsReadOnly(address));
}

TEST_F(PropertyAccess, SubPropertyPathsWalkObjectProperties) {
  // The pointer is both input and output: on success GetSubPropInfo moves it to the object that
  // holds the final property, so it has to be reset before another lookup.
  TPersistent* object = &owner;
  const TPropInfo* city = GetSubPropInfo(object, "Address_City");
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->Name, "City");
  EXPECT_EQ(object, &address);
  EXPECT_EQ(GetPropAsString(object, city, false), "Lansing");

  object = &owner;
  // A path without an underscore stays on the starting object. The list of kinds limits which
  // final property is accepted.
  EXPECT_EQ(GetSubPropInfo(object, "Amount", {TPropKind::Currency}), GetPropInfo(owner, "Amount"));
  EXPECT_EQ(object, &owner);

  // The paths fail at different points: Zip is missing on the address, Nothing on the owner,
  // Amount is no object to step into, and City belongs to TAddress alone. The object pointer must
  // stay at the owner even when the first step succeeded, as with Address_Zip.
  const char* missing[] = {"Address_Zip", "Nothing_City", "Amount_City", "City"};
  for (const char* path : missing) {
    SCOPED_TRACE(path);
    object = &owner;
    EXPECT_EQ(GetSubPropInfo(object, path), nullptr);
    EXPECT_EQ(object, &owner);
  }
  object = &owner;
  // The filter applies to the last property: City is a String, so asking for Integer finds
  // nothing.
  EXPECT_EQ(GetSubPropInfo(object, "Address_City", {TPropKind::Integer}), nullptr);

  // A null object on the way ends the walk with a null result.
  owner.SetAddress(nullptr);
  object = &owner;
  EXPECT_EQ(GetSubPropInfo(object, "Address_City"), nullptr);
}

TEST_F(PropertyAccess, NamesAndEnumerationValuesInTableOrder) {
  // The old line must vanish, because the functions replace the list's content instead of
  // appending.
  TStringList list{"stale"};
  GetPropNames(OwnerTable, list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Id", "Address", "Amount", "BirthDate", "Stamp", "ReadOnly",
                                                   "Alignment", "Ratio", "Flags"}));
  GetEnumNameValues(*GetPropInfo(owner, "Alignment"), list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"taLeftJustify=0", "taRightJustify=1", "taCenter=2"}));
  // A Boolean counts as an enumeration of two values; a Currency has no names to list and fails
  // the assertion below.
  GetEnumNameValues(*GetPropInfo(owner, "ReadOnly"), list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"False=0", "True=1"}));
  EXPECT_THROW(GetEnumNameValues(*GetPropInfo(owner, "Amount"), list), EAssertionFailed);
  EXPECT_EQ(GetPropInfo(owner, "Alignment")->TypeName, "TAlignment");
  EXPECT_EQ(GetPropInfo(owner, "BirthDate")->TypeName, "TDate");
}

}  // namespace
