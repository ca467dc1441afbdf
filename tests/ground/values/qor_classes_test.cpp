/*
 * Checks small list classes: a boxed integer attached to a text line, a list of integers, and a
 * text list that carries a variant beside each line. What matters throughout is that a value stays
 * with its index or line while lines are added, sorted, deleted or cleared.
 */
#include "ground/values/qor_classes.h"

#include <gtest/gtest.h>

#include "string_list_lines.h"

namespace {

TEST(QorClasses, IntegerTravelsAsAListObject) {
  TStringList list;
  // The list is given the address of this local, so the object must live for as long as it is read
  // through the list.
  TInteger id(42);
  list.AddObject("Cash", &id);
  EXPECT_EQ(std::any_cast<TInteger*>(list.Objects(0))->Value, 42);
}

// Add returns the new index and keeps duplicates, and IndexOf finds the first of them. With three
// entries, -1 and 3 are the nearest bad indexes on either side.
TEST(QorClasses, IntegerListAddsFindsAndRefusesBadIndexes) {
  TIntegerList list;
  EXPECT_EQ(list.Add(5), 0);
  EXPECT_EQ(list.Add(-7), 1);
  EXPECT_EQ(list.Add(5), 2);
  EXPECT_EQ(list.Get(1), -7);
  EXPECT_EQ(list.IndexOf(5), 0);
  EXPECT_EQ(list.IndexOf(99), -1);
  for (int index : {-1, 3}) {
    SCOPED_TRACE(index);
    try {
      list.Get(index);
      ADD_FAILURE() << "no error";
    } catch (const EStringListError& error) {
      EXPECT_EQ(std::string(error.what()), "List index out of bounds (" + std::to_string(index) + ")");
    }
  }
}

TEST(QorClasses, NamedVariantListKeepsAVariantPerLine) {
  TNamedVariantList list;
  EXPECT_EQ(list.AddVariant("Amount", Variant(Currency::Parse("12.5"))), 0);
  EXPECT_EQ(list.AddVariant("Name", Variant("Smith")), 1);
  // A line added without a variant still has an empty one, which SetVariant can fill later.
  list.Add("Plain");
  EXPECT_EQ(list.GetVariant(0), Variant(Currency::Parse("12.5")));
  EXPECT_EQ(list.GetVariant(1).AsString(), "Smith");
  EXPECT_TRUE(list.GetVariant(2).IsEmpty());
  list.SetVariant(2, Variant(true));
  EXPECT_TRUE(list.GetVariant(2).AsBoolean());
  EXPECT_THROW(list.GetVariant(3), EStringListError);
  EXPECT_THROW(list.SetVariant(-1, Variant(1)), EStringListError);

  // A line's variant goes with it.
  list.Delete(0);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Name", "Plain"}));
  EXPECT_EQ(list.GetVariant(0).AsString(), "Smith");
  list.Clear();
  // If Clear left the old variants behind, this new first line would inherit "Smith".
  list.Add("Fresh");
  EXPECT_TRUE(list.GetVariant(0).IsEmpty());
}

// Each number matches its letter's place in the alphabet, so a variant left at its insertion
// position would show up as a wrong number.
TEST(QorClasses, SortedNamedVariantListMovesVariantsWithTheirLines) {
  TNamedVariantList list;
  list.SetSorted(true);
  list.AddVariant("b", Variant(2));
  list.AddVariant("a", Variant(1));
  list.AddVariant("c", Variant(3));
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "c"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetVariant(i).AsInteger(), i + 1);
}

}  // namespace
