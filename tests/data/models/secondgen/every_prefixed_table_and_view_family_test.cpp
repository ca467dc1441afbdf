/*
 * Walks the two registries of row families, for prefixed tables and for views, and puts one row of
 * each family through the same round. Values go in and out through the row's property table, which
 * must have as many entries as the registry lists columns. A filled row is cloned and compared
 * column by column, then shares its state with a third row, and last is validated and asked for
 * its key. The order matters, because the key check reads the value that the sharing check wrote.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <numeric>
#include <string>

#include "data/models/qor_expose_pk.h"
#include "data/models/row_family_registry.h"
#include "ground/values/qor_typinfo.h"
#include "row_defaults_fixture.h"

namespace {

// A value of the property's kind that no new row holds. Seeds 13 apart give
// different values even in a column one character wide.
Variant SampleValue(const TPropInfo& property, int seed) {
  // Seeds 1 and 14 give the texts "b1" and "o14", which still differ when cut to one character.
  switch (property.Kind) {
    case TPropKind::String:
      return std::string(1, char('a' + seed % 26)) + std::to_string(seed);
    case TPropKind::SmallInt:
      return static_cast<int16_t>(seed);
    case TPropKind::Integer:
      return static_cast<int32_t>(seed);
    case TPropKind::Int64:
      // The shift puts the value above the low 32 bits, so a column that kept just those bits
      // would read back as 0.
      return static_cast<int64_t>(seed) << 40;
    case TPropKind::Float:
      return seed + 0.5;
    case TPropKind::Currency:
      return Currency::FromRaw(seed * 10001);
    case TPropKind::Date:
    case TPropKind::DateTime:
      return Variant::FromDate(40000.0 + seed);
    default:
      ADD_FAILURE() << "unexpected kind of " << property.Name;
      return Variant();
  }
}

std::unique_ptr<TCustomModels> CollectionOf(const TRowFamilyInfo& family) {
  // A family without a collection factory of its own gets the plain TCustomModels, filled with the
  // same row class.
  return family.CreateCollection ? family.CreateCollection(family.DefaultRowClass())
                                 : std::make_unique<TCustomModels>(family.DefaultRowClass());
}

int ColumnCount(std::span<const TRowFamilyInfo> families) {
  return std::accumulate(families.begin(), families.end(), 0,
                         [](int sum, const TRowFamilyInfo& family) { return sum + int(family.Columns.size()); });
}

class EveryPrefixedTableAndViewFamily : public RowDefaultsTest {};

TEST_F(EveryPrefixedTableAndViewFamily, RegistriesHoldEveryTableAndView) {
  // The next test loops over these registries, so without fixed totals a family missing from them
  // would go unnoticed.
  EXPECT_EQ(PrefixedTableFamilies().size(), 18u);
  EXPECT_EQ(ColumnCount(PrefixedTableFamilies()), 438);
  EXPECT_EQ(ViewFamilies().size(), 72u);
  EXPECT_EQ(ColumnCount(ViewFamilies()), 1050);
}

// Every family creates, fills, clones, compares, shares and validates a row.
TEST_F(EveryPrefixedTableAndViewFamily, EveryRowClonesComparesSharesAndValidates) {
  int columnsAlwaysEmpty = 0;
  for (auto families : {PrefixedTableFamilies(), ViewFamilies()}) {
    for (const TRowFamilyInfo& family : families) {
      SCOPED_TRACE(std::string(family.Name));
      auto rows = CollectionOf(family);
      TCustomModel* row = rows->Add();
      const std::vector<const TPropInfo*> properties = row->PropTable().Properties();
      ASSERT_EQ(properties.size(), family.Columns.size());
      for (std::size_t index = 0; index < properties.size(); ++index)
        properties[index]->Set(*row, SampleValue(*properties[index], int(index) + 1));

      TCustomModel* copy = rows->Add();
      EXPECT_FALSE(copy->Equals(*row));
      copy->Clone(*row);
      EXPECT_TRUE(copy->Equals(*row));
      EXPECT_TRUE(row->Equals(*copy));
      for (std::size_t index = 0; index < properties.size(); ++index) {
        const TPropInfo& property = *properties[index];
        property.Set(*copy, SampleValue(property, int(index) + 14));
        // Two different samples that read back alike mean the column kept neither, so it cannot
        // make the rows unequal and is counted instead.
        if (property.Get(*copy) == property.Get(*row)) {
          ++columnsAlwaysEmpty;
        } else {
          EXPECT_FALSE(copy->Equals(*row)) << property.Name << " counts";
        }
        // Puts the column back, so that each round differs in one column; an earlier difference
        // would otherwise hide a column that Equals skips.
        copy->Clone(*row);
      }
      EXPECT_TRUE(copy->Equals(*row));

      TCustomModel* sharing = rows->Add();
      sharing->Assign(*row);
      // The first column held sample 1 until now; a copied state would keep that value and the two
      // rows would differ.
      properties.front()->Set(*row, SampleValue(*properties.front(), 77));
      EXPECT_TRUE(sharing->Equals(*row));

      TStringList messages;
      // No verdict is fixed, since a sample may be a value the family does not allow; the result
      // and the messages just have to agree.
      const bool valid = row->Validate(&messages);
      EXPECT_EQ(valid, messages.Count() == 0);
      for (int line = 0; line < messages.Count(); ++line)
        EXPECT_EQ(std::any_cast<const TCustomModel*>(messages.Objects(line)), row);

      auto* exposed = dynamic_cast<IQorExposePK*>(row);
      EXPECT_EQ(exposed != nullptr, family.ExposesPK);
      if (exposed) {
        // The sharing check set the first column to 77, so the key must come from that column.
        EXPECT_EQ(exposed->GetPKValue(), 77);
      }
    }
  }
  EXPECT_EQ(columnsAlwaysEmpty, 5) << "the text-0 columns of the views";
}

}  // namespace
