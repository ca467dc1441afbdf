#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/dictionary/domain_catalogue.h"
#include "data/models/table_model_registry.h"
#include "ground/values/qor_typinfo.h"
#include "test_cache_owner.h"

namespace {

// A value of the property's kind, different for each `seed`.
Variant SampleValue(TPropKind kind, int seed) {
  switch (kind) {
    case TPropKind::String:
      return std::string(1, static_cast<char>('A' + seed % 26)) + std::to_string(seed);
    case TPropKind::SmallInt:
      return static_cast<int16_t>(100 + seed);
    case TPropKind::Integer:
      return static_cast<int32_t>(100 + seed);
    case TPropKind::Int64:
      return (int64_t{1} << 40) + seed;
    case TPropKind::Currency:
      return Currency::FromRaw(123456 + seed);
    case TPropKind::Float:
      return 1.5 + seed;
    default:
      return Variant::FromDate(45000 + seed);
  }
}

// The validation caption of a column: each _-separated part capitalised.
std::string Caption(std::string_view column) {
  std::string caption;
  bool wordStart = true;
  for (char c : column) {
    if (c == '_') {
      wordStart = true;
      continue;
    }
    caption += wordStart ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    wordStart = false;
  }
  return caption;
}

bool Allowed(const TDomainInfo& domain, const std::string& value) {
  return std::find(domain.AllowedValues.begin(), domain.AllowedValues.end(), value) != domain.AllowedValues.end();
}

TEST(EveryFamily, CreatesClonesComparesAndValidatesARow) {
  TTestCacheOwner owner;
  ASSERT_EQ(TableModelRegistry().size(), 63u);
  for (const TTableModelInfo& table : TableModelRegistry()) {
    SCOPED_TRACE(std::string(table.Table));
    std::unique_ptr<TTableModels> rows = table.CreateCollection(table.DefaultRowClass());
    ASSERT_EQ(rows->TableName(), table.Table);
    TCustomModel* row = rows->Add();
    TPersistent& published = *row;
    const std::vector<const TPropInfo*> properties = published.PropTable().Properties();
    ASSERT_EQ(properties.size(), table.Columns.size());

    // The first column holds a temporary key exactly where the table draws one.
    const double firstValue = properties[0]->Kind == TPropKind::String ? 0 : properties[0]->Get(published).AsDouble();
    EXPECT_EQ(firstValue < 0, table.DrawsTemporaryId);

    for (std::size_t i = 0; i < properties.size(); ++i) {
      properties[i]->Set(published, SampleValue(properties[i]->Kind, static_cast<int>(i)));
    }
    TCustomModel* copy = rows->Add();
    copy->Clone(*row);
    EXPECT_TRUE(copy->Equals(*row));
    EXPECT_TRUE(row->Equals(*copy));
    TPersistent& copied = *copy;
    for (std::size_t i = 0; i < properties.size(); ++i) {
      SCOPED_TRACE(std::string(properties[i]->Name));
      const Variant kept = properties[i]->Get(copied);
      properties[i]->Set(copied, SampleValue(properties[i]->Kind, static_cast<int>(i) + 7));
      EXPECT_FALSE(copy->Equals(*row)) << "a difference in this column goes unnoticed";
      properties[i]->Set(copied, kept);
    }
    EXPECT_TRUE(copy->Equals(*row));

    // One message per list column whose value is not allowed, in column order;
    // none once every such column holds its first allowed value.
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < table.Columns.size(); ++i) {
      const TDomainInfo* domain = FindDomainInfo(table.Columns[i].Domain);
      ASSERT_NE(domain, nullptr);
      const std::string value = properties[i]->Get(published).AsString();
      if (domain->Check == TDomainCheck::AllowedList && !Allowed(*domain, value)) {
        expected.push_back("'" + value + "' is not in the list of allowed " + Caption(table.Columns[i].Name) +
                           " values.");
        properties[i]->Set(published, std::string(domain->AllowedValues.front()));
      }
    }
    TStringList messages;
    EXPECT_EQ(copy->Validate(&messages), expected.empty());
    std::vector<std::string> lines;
    for (int i = 0; i < messages.Count(); ++i) lines.push_back(messages[i]);
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(row->Validate(&messages));
    EXPECT_EQ(messages.Count(), 0);

    // A mirroring collection pairs its new row with a working-cache twin.
    std::unique_ptr<TTableModels> mirrored = table.CreateCollection(table.DefaultRowClass());
    mirrored->SyncCache = true;
    TCustomModel* added = mirrored->Add();
    TCustomModel* twin = owner.WorkingCache(table.Table)->FindSyncKeyId(*added);
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->Equals(*added));
    mirrored->Delete(0);
    EXPECT_EQ(owner.WorkingCache(table.Table)->Count(), 0);
  }
}

// Every date column keeps whole days, whatever its domain; a setter compares
// the given value with the kept one, so a time of day, or a text longer than
// a column of four characters or more keeps, is a change every time.
TEST(EveryFamily, KeepsWholeDaysAndComparesTheGivenValue) {
  TTestCacheOwner owner;
  const TDateTime afternoon = 45000.75;
  int dates = 0;
  for (const TTableModelInfo& table : TableModelRegistry()) {
    SCOPED_TRACE(std::string(table.Table));
    std::unique_ptr<TTableModels> rows = table.CreateCollection(table.DefaultRowClass());
    TPersistent& row = *rows->Add();
    int changes = 0;
    rows->OnChangeItem = [&changes](TCustomModels&, TCustomModel* item) {
      if (item) ++changes;
    };
    for (const TPropInfo* property : row.PropTable().Properties()) {
      SCOPED_TRACE(std::string(property->Name));
      const int before = changes;
      if (property->Kind == TPropKind::Date || property->Kind == TPropKind::DateTime) {
        ++dates;
        property->Set(row, Variant::FromDate(afternoon));
        EXPECT_EQ(property->Get(row).AsDouble(), 45000.0);
        property->Set(row, Variant::FromDate(afternoon));
        property->Set(row, Variant::FromDate(45000.0));
        EXPECT_EQ(changes - before, 2);
      } else if (property->Kind == TPropKind::String && property->MaxLength > 0) {
        const int width = property->MaxLength;
        const std::string longer = std::string(width, 'x') + "yz";
        property->Set(row, longer);
        EXPECT_EQ(property->Get(row).AsString(), std::string(width, 'x'));
        property->Set(row, longer);
        property->Set(row, std::string(width, 'x'));
        // A text accessor takes at most 255 characters.
        EXPECT_EQ(changes - before, width <= 3 || width >= 255 ? 1 : 2);
      }
    }
  }
  EXPECT_GT(dates, 30);
}

}  // namespace
